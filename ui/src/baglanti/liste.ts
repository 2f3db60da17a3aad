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

/** A list grouped and sorted once, with what the search compares kept lower-cased. */
export interface AramaDizini<T> {
  gruplar: { grup: string | null; uyeler: { t: T; anahtar: string }[] }[];
  yerel: string;
}

export function aramaDiziniKur<T extends Pick<BaglantiTanim, 'ad' | 'grup'>>(liste: readonly T[], yerel: string = dilYereli()): AramaDizini<T> {
  return {
    yerel,
    gruplar: grupla(liste, yerel).map((g) => ({
      grup: g.grup,
      uyeler: g.uyeler.map((t) => ({ t, anahtar: `${t.ad.toLocaleLowerCase(yerel)}\u0000${(t.grup ?? '').toLocaleLowerCase(yerel)}` })),
    })),
  };
}

/**
 * The groups of the index whose members match the search (name or group, case-blind), in the
 * same order as grupla gives; `ek` (an unsaved row) is put at its place in the sort order.
 */
export function dizindeAra<T extends Pick<BaglantiTanim, 'ad' | 'grup'>>(dizin: AramaDizini<T>, aranan: string, ek?: T): ListeGrubu<T>[] {
  const a = aranan.trim().toLocaleLowerCase(dizin.yerel);
  const sonuc: ListeGrubu<T>[] = [];
  for (const g of dizin.gruplar) {
    const uyeler = a === '' ? g.uyeler.map((u) => u.t) : g.uyeler.filter((u) => u.anahtar.includes(a)).map((u) => u.t);
    if (uyeler.length) sonuc.push({ grup: g.grup, uyeler });
  }
  if (ek === undefined) return sonuc;
  const kars = karsilastirici(dizin.yerel);
  const grup = grupAdi(ek.grup);
  let hedef = sonuc.find((g) => g.grup === grup);
  if (!hedef) {
    hedef = { grup, uyeler: [] };
    const i = grup === null ? sonuc.length : sonuc.findIndex((g) => g.grup === null || kars(g.grup, grup) > 0);
    sonuc.splice(i < 0 ? sonuc.length : i, 0, hedef);
  }
  const j = hedef.uyeler.findIndex((u) => kars(u.ad, ek.ad) > 0);
  hedef.uyeler.splice(j < 0 ? hedef.uyeler.length : j, 0, ek);
  return sonuc;
}
