// What the status bar says about the connection and the catalogue synchronisation.
import { cevir } from '../dil/cevir';

export type NoktaDurumu = 'bagli' | 'baglaniyor' | 'kapali';

export interface BaglantiGorunumu {
  /** The connection being opened right now, if any. */
  baglaniyor: string | null;
  /** The active tab's own connection, if it has one. */
  sekmeBaglantisi: string | null;
  /** Whether the connection shown is open. */
  bagli: boolean;
  /** The main window's active connection. */
  aktifBaglanti: string | null;
}

export function baglantiEtiketi(g: BaglantiGorunumu): { metin: string; nokta: NoktaDurumu } {
  if (g.baglaniyor) return { metin: cevir('durum.baglaniyor', g.baglaniyor), nokta: 'baglaniyor' };
  if (g.sekmeBaglantisi && !g.bagli) return { metin: cevir('durum.sekme-bagsiz'), nokta: 'kapali' };
  const ad = g.sekmeBaglantisi ?? g.aktifBaglanti;
  if (ad) return { metin: ad, nokta: g.bagli ? 'bagli' : 'kapali' };
  return { metin: cevir('ustbar.baglanti-yok'), nokta: 'kapali' };
}

export interface SenkronSayaci {
  baglanti: string | null;
  alinan: number;
  toplam: number;
}

// The main window re-raises these back-end events in its page, for the views that follow them:
// the sync progress after each `senkron` event (null once none is known to run), and the
// payload of `indeks-degisti` unchanged.
declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    'tsvdl-senkron': SenkronSayaci | null;
    'tsvdl-indeks-degisti': unknown;
  }
}
