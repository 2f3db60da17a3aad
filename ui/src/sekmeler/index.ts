export { SekmeAlani } from './SekmeAlani';
export { sekmeYoneticisi, worksheetAc } from './sayfa';
export type { SekmeYoneticisi } from './yonetici';
