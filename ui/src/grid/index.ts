// The result grid and the cell forms it reads.
export { SonucIzgarasi, type SonucIzgarasiOzellikleri, type IzgaraDisKontrol, type IzgaraKilidi, type IzgaraDuzenlemesi } from './SonucIzgarasi';
export { DUZENLEME_TAKMA_ADI, ikiliMi, hucreMetni, type IkiliDeger, type Satir } from './hucre';
export { TumunuAktarDiyalogu, tumunuAktar, type TumunuAktarDurumu } from './TumunuAktarDiyalogu';
export { aktarimDosyaAdi, tekTabloAdi } from './disaAktar';
export { pdfOlustur } from './pdf';
export { IzgaraDuzenlemeOnayi, type IzgaraDuzenlemeOnayiOzellikleri } from './IzgaraDuzenlemeOnayi';
