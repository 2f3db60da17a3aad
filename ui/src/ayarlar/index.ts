// The UI settings: the record, its storage and bridge between windows, the language, the zoom
// factor and the shortcut map.
export * from './varsayilan';
export { SAYI_KURALLARI, sayiDuzelt, sayiGecerliMi, type SayiKurali } from './sayilar';
export {
  AYAR_ANAHTARI,
  ayarlar,
  ayarlariGuncelle,
  ayarlariSifirla,
  ayarlariDepodanYukle,
  ayarDinle,
  ayarlariDogrula,
  uygula,
} from './depo';
export { etkinDil, dilYereli, type Dil } from './etkinDil';
export * from './zoom';
export * from './yenidenYukleme';
export { ayarKoprusunuKur, AYAR_KOPRUSU_OLAYI } from './kopru';
export * from './kisayollar';
export { ayarlariArkaUcaGonder, arkaUcAyarlariniIzle, periyodikSenkronKur, plsqlUyariMetni, plscopeMetni } from './arkaUc';
