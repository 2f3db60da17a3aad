// The grouped, filtered and sorted list of connections that both the connections window and the
// left panel show.
import { dilYereli } from '../ayarlar/etkinDil';
import { grupAdi } from './gruplar';
import type { BaglantiTanim } from './tanim';

export interface ListeGrubu<T> {
  /** null: the connections without a group, which come last. */
  grup: string | null;
  uyeler: T[];
}

let harmanlayici: { yerel: string; c: Intl.Collator } | null = null;

/** Case- and accent-blind comparison in the UI language's locale, digits by their number. */
export function karsilastirici(yerel: string = dilYereli()): (a: string, b: string) => number {
  if (harmanlayici?.yerel !== yerel) {
    harmanlayici = { yerel, c: new Intl.Collator(yerel, { sensitivity: 'base', numeric: true }) };
  }
  return harmanlayici.c.compare;
}

/** Whether the search text (case-blind, anywhere) is in the name or the group. */
export function aramayaUyar(t: Pick<BaglantiTanim, 'ad' | 'grup'>, aranan: string, yerel: string = dilYereli()): boolean {
  const a = aranan.trim().toLocaleLowerCase(yerel);
  if (a === '') return true;
  return t.ad.toLocaleLowerCase(yerel).includes(a) || (t.grup ?? '').toLocaleLowerCase(yerel).includes(a);
}

export function grupla<T extends Pick<BaglantiTanim, 'ad' | 'grup'>>(liste: readonly T[], yerel: string = dilYereli()): ListeGrubu<T>[] {
  const kars = karsilastirici(yerel);
  const gruplar = new Map<string | null, T[]>();
  for (const t of liste) {
    const g = grupAdi(t.grup);
    const uyeler = gruplar.get(g);
    if (uyeler) uyeler.push(t);
    else gruplar.set(g, [t]);
  }
  const sonuc = [...gruplar.entries()]
    .map(([grup, uyeler]) => ({ grup, uyeler: uyeler.sort((a, b) => kars(a.ad, b.ad)) }))
    .sort((a, b) => (a.grup === null ? 1 : b.grup === null ? -1 : kars(a.grup, b.grup)));
  return sonuc;
}

/** The distinct group names, sorted: suggestions for group fields. */
export function grupAdlari(liste: readonly Pick<BaglantiTanim, 'grup'>[], yerel: string = dilYereli()): string[] {
  const adlar = new Set<string>();
  for (const t of liste) {
    const g = grupAdi(t.grup);
    if (g) adlar.add(g);
  }
  return [...adlar].sort(karsilastirici(yerel));
}
