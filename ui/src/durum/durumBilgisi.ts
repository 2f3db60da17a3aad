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

export interface SenkronOlayi {
  baglanti?: string | null;
  alinan?: number;
  toplam?: number;
  bitti?: boolean;
}

// The main window re-raises these back-end events in its page, for the views that follow them.
declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    'tsvdl-senkron': SenkronOlayi | null;
    'tsvdl-indeks-degisti': unknown;
  }
}

/** A progress record replaces the counter; a finished one clears it unless it shows another connection. */
export function senkronGuncelle(onceki: SenkronSayaci | null, olay: SenkronOlayi): SenkronSayaci | null {
  const baglanti = olay.baglanti ?? null;
  if (olay.bitti) return onceki && onceki.baglanti !== baglanti ? onceki : null;
  return { baglanti, alinan: Number(olay.alinan ?? 0), toplam: Number(olay.toplam ?? 0) };
}

/** The counter goes when its connection is no longer open (or when nothing is open and it names none). */
export function senkronAcikKalsin(sayac: SenkronSayaci | null, acikBaglantilar: readonly string[]): SenkronSayaci | null {
  if (!sayac) return null;
  if (sayac.baglanti === null) return acikBaglantilar.length === 0 ? null : sayac;
  return acikBaglantilar.includes(sayac.baglanti) ? sayac : null;
}
