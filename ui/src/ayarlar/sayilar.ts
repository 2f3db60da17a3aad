// Bounds of the numeric settings. The record travels through local storage, the clipboard and
// other windows, and a value that no control could have produced (a fractional row count, a
// negative time-out) would otherwise reach every later statement run; so numbers are brought
// within these bounds whenever a record is read or built, and refused on import.
import type { ArayuzAyarlari } from './varsayilan';

export interface SayiKurali {
  min: number;
  max: number;
  /** Counts, columns and durations are whole numbers. */
  tamsayi: boolean;
  /** Settings offered as a fixed list take only these values. */
  secenekler?: readonly number[];
}

type SayiAdlari = { [K in keyof ArayuzAyarlari]: ArayuzAyarlari[K] extends number ? K : never }[keyof ArayuzAyarlari];

export const SAYI_KURALLARI: Readonly<Record<SayiAdlari, SayiKurali>> = {
  editorFontBoyu: { min: 10, max: 18, tamsayi: false },
  editorSagKenar: { min: 0, max: 300, tamsayi: true },
  editorGirinti: { min: 1, max: 8, tamsayi: true },
  editorOneriGecikmeMs: { min: 0, max: 2000, tamsayi: true },
  iceAktarOnizlemeSatir: { min: 1, max: 100, tamsayi: true },
  plsqlOptimizasyon: { min: 0, max: 3, tamsayi: true, secenekler: [0, 1, 2, 3] },
  ilkSayfaSatir: { min: 50, max: 5000, tamsayi: true },
  fetchTampon: { min: 100, max: 10000, tamsayi: true },
  senkronAralikDk: { min: 0, max: 60, tamsayi: true, secenekler: [0, 15, 30, 60] },
  bostaOturumDk: { min: 0, max: 120, tamsayi: true },
  sorguZamanAsimiSn: { min: 0, max: 86400, tamsayi: true },
  izlemeAralikSn: { min: 2, max: 3600, tamsayi: true },
  izlemeSaklamaGun: { min: 1, max: 365, tamsayi: true },
};

export function sayiAyariMi(ad: string): ad is SayiAdlari {
  return Object.hasOwn(SAYI_KURALLARI, ad);
}

/** True when the value is one the setting may hold as it stands. */
export function sayiGecerliMi(kural: SayiKurali, deger: unknown): deger is number {
  if (typeof deger !== 'number' || !Number.isFinite(deger)) return false;
  if (kural.secenekler) return kural.secenekler.includes(deger);
  if (kural.tamsayi && !Number.isInteger(deger)) return false;
  return deger >= kural.min && deger <= kural.max;
}

/**
 * The nearest value the setting may hold: whole-number settings are rounded, then the value is
 * clamped; a list setting takes its nearest choice. Anything that is not a finite number gets
 * the fallback.
 */
export function sayiDuzelt(kural: SayiKurali, deger: unknown, yedek: number): number {
  if (typeof deger !== 'number' || !Number.isFinite(deger)) return yedek;
  if (kural.secenekler) {
    return kural.secenekler.reduce((en, s) => (Math.abs(s - deger) < Math.abs(en - deger) ? s : en));
  }
  const yuvarlak = kural.tamsayi ? Math.round(deger) : deger;
  return Math.min(kural.max, Math.max(kural.min, yuvarlak));
}
