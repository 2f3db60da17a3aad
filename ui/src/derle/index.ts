export { DerleDugmesi, type DerleDugmesiOzellikleri } from './DerleDugmesi';
export { agacDerle } from './agacDerle';
