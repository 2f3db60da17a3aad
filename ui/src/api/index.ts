// The API module: every command and event of the back end that the UI uses.
export { komutCagir, dilAyarla } from './komut';
export * from './komutlar';
export { bolgeIsaretliMi } from './bolge';
export { dinle, bekleyenDosyaDinle, eklentiOlayDinle, magazaOlayDinle, type Abonelik } from './olay';
export { useOlay } from './useOlay';
export {
  aktifBaglantiAyarla,
  aktifBaglantiGetir,
  aktifKullaniciAyarla,
  aktifKullaniciAdiGetir,
  aktifKullaniciSysMu,
} from './aktif';
export { HAVUZ_SAYFA_BOYUTU, VARSAYILAN_KULLANICI } from './sabitler';
export {
  istekKanaliOlustur,
  istekleriYanitla,
  ayDurumSor,
  byBaglan,
  type AyDurumu,
  type ByBaglanSonucu,
  type IstekKanali,
} from './pencereArasi';
