export { SekmeAlani } from './SekmeAlani';
export { WorksheetKutusu } from './WorksheetKutusu';
export { sekmeYoneticisi, worksheetAc } from './sayfa';
export type { SekmeYoneticisi } from './yonetici';
