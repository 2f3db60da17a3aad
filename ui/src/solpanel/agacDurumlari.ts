// What each connection's tree looked like when it was last drawn, kept outside the tree: the
// connection box draws only the rows near its view, so a tree scrolled out of them is unmounted
// and, scrolled back, must come back as the user left it. An entry belongs to one tree version;
// a resync or a change of the active connection raises the version, and a tree of the new
// catalogue must never open with the owners and offsets of the old one.
import { useEffect, useRef } from 'react';
import type { AgacGorunumDurumu, AgacGorunumSaklayici } from '../agac/AgacGorunumu';

const durumlar = new Map<string, { surum: number; durum: AgacGorunumDurumu }>();

/** The kept state of the tree of `baglanti` at `surum`; one of another version is dropped. */
export function agacDurumuOku(baglanti: string, surum: number): AgacGorunumDurumu | null {
  const k = durumlar.get(baglanti);
  if (!k) return null;
  if (k.surum !== surum) {
    durumlar.delete(baglanti);
    return null;
  }
  return k.durum;
}

export function agacDurumuYaz(baglanti: string, surum: number, durum: AgacGorunumDurumu): void {
  durumlar.set(baglanti, { surum, durum });
}

/** Drops every entry of another version than `surum`, and those of the connections in `kapanan`. */
export function agacDurumlariniBuda(surum: number, kapanan: Iterable<string>): void {
  for (const [ad, k] of durumlar) if (k.surum !== surum) durumlar.delete(ad);
  for (const ad of kapanan) durumlar.delete(ad);
}

/** The connections whose trees have a kept state (for tests). */
export const saklananAgaclar = (): string[] => [...durumlar.keys()];

/** The tree of one connection at one version reads and writes its kept state here. */
export function agacSaklayicisi(baglanti: string, surum: number): AgacGorunumSaklayici {
  return {
    oku: () => agacDurumuOku(baglanti, surum),
    yaz: (d) => agacDurumuYaz(baglanti, surum, d),
  };
}

/**
 * Keeps the kept states to the trees that can still be shown: drops those of older versions
 * whenever the version changes, and a connection's own when it is closed.
 */
export function useAgacDurumlariniBuda(surum: number, acikBaglantilar: readonly string[]): void {
  const onceki = useRef<readonly string[]>(acikBaglantilar);
  useEffect(() => {
    const kapanan = onceki.current.filter((ad) => !acikBaglantilar.includes(ad));
    onceki.current = acikBaglantilar;
    agacDurumlariniBuda(surum, kapanan);
  }, [surum, acikBaglantilar]);
}
