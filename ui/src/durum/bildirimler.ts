// Notification cards in the main window's top right corner: at most three, newest last; the
// same text at the same level arriving again raises the count of its card instead of stacking.
import { depoOlustur } from '../ortak/depo';

export type BildirimSeviyesi = 'hata' | 'bilgi';

export interface BildirimEylemi {
  etiket: string;
  yap: () => void;
}

export interface Bildirim {
  id: number;
  seviye: BildirimSeviyesi;
  metin: string;
  adet: number;
  eylem?: BildirimEylemi;
  sureMs: number;
}

export interface BildirimIstegi {
  seviye: BildirimSeviyesi;
  metin: string;
  eylem?: BildirimEylemi;
  sureMs?: number;
}

const EN_COK = 3;
const HATA_SURESI_MS = 10_000;
const BILGI_SURESI_MS = 5_000;

export const bildirimDeposu = depoOlustur<readonly Bildirim[]>([]);
let sonId = 0;

/** Shows a card (or counts up the one with the same text and level); returns its id. */
export function bildirimGoster({ seviye, metin, eylem, sureMs }: BildirimIstegi): number {
  const id = ++sonId;
  const sure = sureMs ?? (seviye === 'hata' ? HATA_SURESI_MS : BILGI_SURESI_MS);
  const liste = bildirimDeposu.al();
  const ayni = liste.findIndex((b) => b.metin === metin && b.seviye === seviye);
  if (ayni >= 0) {
    const eski = liste[ayni];
    const yeni: Bildirim = { ...eski, id, adet: eski.adet + 1, eylem: eylem ?? eski.eylem, sureMs: sure };
    bildirimDeposu.ayarla(liste.map((b, i) => (i === ayni ? yeni : b)));
  } else {
    bildirimDeposu.ayarla([...liste, { id, seviye, metin, adet: 1, eylem, sureMs: sure }].slice(-EN_COK));
  }
  return id;
}

export function bildirimKapat(id: number): void {
  const liste = bildirimDeposu.al();
  if (liste.some((b) => b.id === id)) bildirimDeposu.ayarla(liste.filter((b) => b.id !== id));
}
