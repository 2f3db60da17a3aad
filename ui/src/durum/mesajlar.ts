// The main window's messages. An error becomes a notification card; anything else a note in the
// status bar. The list itself is kept for the messages panel and error reports.
import { depoOlustur } from '../ortak/depo';
import { bildirimGoster } from './bildirimler';
import { durumNotuGoster } from './notlar';

export type MesajSeviyesi = 'bilgi' | 'uyari' | 'hata' | 'durum';

export interface Mesaj {
  id: number;
  metin: string;
  seviye: Exclude<MesajSeviyesi, 'durum'>;
  zaman: number;
  adet: number;
}

const EN_COK = 2000;
const HATA_GIBI = /(?:ORA-|DPI-|NJS-)\d|hata|error|başarısız|failed|kapatılmadı|not connected/i;

export const mesajDeposu = depoOlustur<readonly Mesaj[]>([]);
let sonId = 0;

/** Where the details of an error card lead; without one the card offers no such button. */
let ayrintiGosterici: (() => void) | null = null;

export function mesajAyrintisiniAyarla(goster: (() => void) | null): void {
  ayrintiGosterici = goster;
}

/** The level of a message posted without one. */
export function mesajSeviyesi(metin: string): 'hata' | 'bilgi' {
  return HATA_GIBI.test(metin) ? 'hata' : 'bilgi';
}

export function mesajEkle(metin: string, seviye?: MesajSeviyesi): void {
  if (seviye === 'durum') {
    durumNotuGoster(metin);
    return;
  }
  const s = seviye ?? mesajSeviyesi(metin);
  const liste = mesajDeposu.al();
  const son = liste.at(-1);
  if (son && son.metin === metin && son.seviye === s) {
    mesajDeposu.ayarla([...liste.slice(0, -1), { ...son, adet: son.adet + 1, zaman: Date.now() }]);
  } else {
    mesajDeposu.ayarla([...liste, { id: ++sonId, metin, seviye: s, zaman: Date.now(), adet: 1 }].slice(-EN_COK));
  }
  if (s === 'hata') {
    bildirimGoster({ seviye: 'hata', metin });
  } else {
    durumNotuGoster(metin);
  }
}

export function mesajAyrintisiGoster(): (() => void) | null {
  return ayrintiGosterici;
}
