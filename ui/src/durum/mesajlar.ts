// The window's messages. In the main window an error becomes a notification card and anything else
// a note in the status bar; a detached worksheet window only lists them, in a shorter list of its
// own. The list itself is kept for the messages panel and error reports.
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
const AYRIK_EN_COK = 500;
const HATA_GIBI = /(?:ORA-|DPI-|NJS-)\d|hata|error|başarısız|failed|kapatılmadı|not connected/i;

export const mesajDeposu = depoOlustur<readonly Mesaj[]>([]);
let sonId = 0;
let enCok = EN_COK;
let gosterilir = true;

/**
 * The page is a detached worksheet window: messages go to its own list of the newest 500 and
 * nowhere else (it has neither cards nor a status bar for notes).
 */
export function ayrikPencereMesajlari(): void {
  enCok = AYRIK_EN_COK;
  gosterilir = false;
}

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
    if (gosterilir) durumNotuGoster(metin);
    return;
  }
  const s = seviye ?? mesajSeviyesi(metin);
  const liste = mesajDeposu.al();
  const son = liste.at(-1);
  if (son && son.metin === metin && son.seviye === s) {
    mesajDeposu.ayarla([...liste.slice(0, -1), { ...son, adet: son.adet + 1, zaman: Date.now() }]);
  } else {
    mesajDeposu.ayarla([...liste, { id: ++sonId, metin, seviye: s, zaman: Date.now(), adet: 1 }].slice(-enCok));
  }
  if (!gosterilir) return;
  if (s === 'hata') {
    bildirimGoster({ seviye: 'hata', metin });
  } else {
    durumNotuGoster(metin);
  }
}

export function mesajAyrintisiGoster(): (() => void) | null {
  return ayrintiGosterici;
}
