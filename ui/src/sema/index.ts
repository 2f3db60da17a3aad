// What the dialogs and the wizard that build DDL share.
export { AD_EKLERI, AD_UZUNLUGU, metinSabiti, nitelikliAd, normalAd, tirnakliAd, varsayilanAd } from './adlandirma';
export type { AdTuru } from './adlandirma';
