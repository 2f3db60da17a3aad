// What the dialogs and the wizard that build DDL share.
export { AD_EKLERI, AD_UZUNLUGU, metinSabiti, nitelikliAd, normalAd, tirnakliAd, varsayilanAd } from './adlandirma';
export type { AdTuru } from './adlandirma';
export { SemaCercevesi, ddlOturumu, hedefMetni, KOPYALANDI_SURESI_MS } from './SemaCercevesi';
export type { SemaCercevesiOzellikleri } from './SemaCercevesi';
export { UzunIslemCubugu } from './UzunIslemCubugu';
export { useUzunIslemler } from './useUzunIslemler';
export { gercekSaat, komutKaynagi, sonrakiSatirlar, uzunIslemIzle, SID_GECIKMESI_MS, YOKLAMA_ARALIGI_MS } from './uzunIslem';
export type { Saat, UzunIslemKaynagi } from './uzunIslem';
// The table object dialogs, the table creation dialog and the sequence dialog, with their openers.
export {
  grantDiyalogunuAc, indeksDiyalogunuAc, kisitDiyalogunuAc, kolonDiyalogunuAc, sayfadaAc, sequenceDiyalogunuAc, tabloDiyalogunuAc, tetikleyiciDiyalogunuAc,
} from './acicilar';
export { GrantDiyalogu } from './GrantDiyalogu';
export { IndeksDiyalogu } from './IndeksDiyalogu';
export { KisitDiyalogu } from './KisitDiyalogu';
export { KolonDiyalogu } from './KolonDiyalogu';
export { SequenceDiyalogu } from './SequenceDiyalogu';
export { TabloOlusturDiyalogu } from './TabloOlusturDiyalogu';
export { TetikleyiciDiyalogu } from './TetikleyiciDiyalogu';
export { KolonSecici } from './KolonSecici';
export type { DiyalogGirdisi } from './diyalogOrtak';
// The new-object wizard, its opener and the top bar's menu.
export { yeniObjeAc } from './yeniObjeAc';
export type { YeniObjeOrtami } from './yeniObjeAc';
export { YeniObjeMenusu } from './YeniObjeMenusu';
export { YeniObjeSihirbazi, VARLIK_GECIKMESI_MS } from './YeniObjeSihirbazi';
export type { SihirbazKomutlari, YeniObjeSihirbaziGirdisi } from './YeniObjeSihirbazi';
export type { YeniObjeTuru } from './yeniObje';
export { kolonSatirindan, tabloEylemleri } from './tabloEylemleri';
