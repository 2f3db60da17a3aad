// Splitter sizes kept in local storage under "boyut:" and the splitter's name.
import { useCallback, useState } from 'react';

export interface BoyutSinirlari {
  varsayilan: number;
  min: number;
  max: number;
}

/** The splitters whose sizes are kept, with their bounds. */
export const BOYUTLAR = {
  solpanel: { varsayilan: 260, min: 180, max: 500 },
  altpanel: { varsayilan: 180, min: 100, max: 400 },
  'ws-sonuc': { varsayilan: 240, min: 100, max: 600 },
  'wsp-alt': { varsayilan: 140, min: 80, max: 600 },
} as const satisfies Record<string, BoyutSinirlari>;

const anahtar = (ad: string) => `boyut:${ad}`;

/** The stored size when it lies within the bounds, else the default. */
export function kayitliBoyutOku(ad: string, { varsayilan, min, max }: BoyutSinirlari): number {
  try {
    const metin = globalThis.localStorage?.getItem(anahtar(ad));
    if (metin === null || metin === undefined || metin.trim() === '') return varsayilan;
    const deger = Number(metin);
    return Number.isFinite(deger) && deger >= min && deger <= max ? deger : varsayilan;
  } catch {
    return varsayilan;
  }
}

/** Clamps, stores and returns the size. */
export function kayitliBoyutYaz(ad: string, { min, max }: BoyutSinirlari, deger: number): number {
  const sinirli = Math.min(max, Math.max(min, Number.isFinite(deger) ? deger : min));
  try {
    globalThis.localStorage?.setItem(anahtar(ad), String(sinirli));
  } catch {
    // the size still holds for this page
  }
  return sinirli;
}

export function useKayitliBoyut(ad: string, sinirlar: BoyutSinirlari): [number, (yeni: number) => void] {
  const [boyut, boyutAyarla] = useState(() => kayitliBoyutOku(ad, sinirlar));
  const { min, max, varsayilan } = sinirlar;
  const ayarla = useCallback(
    (yeni: number) => boyutAyarla(kayitliBoyutYaz(ad, { min, max, varsayilan }, yeni)),
    [ad, min, max, varsayilan],
  );
  return [boyut, ayarla];
}
