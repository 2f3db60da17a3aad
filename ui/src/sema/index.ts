// What the dialogs and the wizard that build DDL share.
export { AD_EKLERI, AD_UZUNLUGU, metinSabiti, nitelikliAd, normalAd, tirnakliAd, varsayilanAd } from './adlandirma';
export type { AdTuru } from './adlandirma';
export { SemaCercevesi, ddlOturumu, hedefMetni, KOPYALANDI_SURESI_MS } from './SemaCercevesi';
export type { SemaCercevesiOzellikleri } from './SemaCercevesi';
export { UzunIslemCubugu } from './UzunIslemCubugu';
export { useUzunIslemler } from './useUzunIslemler';
export { gercekSaat, komutKaynagi, sonrakiSatirlar, uzunIslemIzle, SID_GECIKMESI_MS, YOKLAMA_ARALIGI_MS } from './uzunIslem';
export type { Saat, UzunIslemKaynagi } from './uzunIslem';
