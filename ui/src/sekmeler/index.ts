export { SekmeAlani } from './SekmeAlani';
export { WorksheetKutusu } from './WorksheetKutusu';
export { YerImleriKutusu } from './YerImleriKutusu';
export { sekmeYoneticisi, worksheetAc } from './sayfa';
export type { SekmeYoneticisi } from './yonetici';
export { satiraGitKutusunuAc } from './satiraGit';
