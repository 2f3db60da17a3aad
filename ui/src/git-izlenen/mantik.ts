// The tracked-objects window's rules apart from the view: row keys, the filter and its count,
// the add panel's grouping, the latest-search-wins counter and the one-after-another tracking.
import type { GitTrackedObject } from '../api/komutlar';
import type { AramaSonucu } from '../agac/agacMantigi';
import { cevir, objeTipiEtiketi } from '../dil/cevir';

/** The types the add panel's type list offers, in this order. */
export const IZLENEN_TIPLERI = ['PACKAGE', 'PACKAGE BODY', 'PROCEDURE', 'FUNCTION', 'VIEW', 'TRIGGER', 'TYPE', 'TYPE BODY'] as const;

export interface ObjeAnahtari {
  owner: string;
  tip: string;
  ad: string;
}

export const satirAnahtari = (o: ObjeAnahtari) => `${o.owner}|${o.tip}|${o.ad}`;

/** The rows whose name, owner or type label holds the trimmed, lower-cased filter text. */
export function suz<T extends ObjeAnahtari>(liste: readonly T[], filtre: string): T[] {
  const f = filtre.trim().toLowerCase();
  if (f === '') return [...liste];
  return liste.filter(
    (o) => o.ad.toLowerCase().includes(f) || o.owner.toLowerCase().includes(f) || objeTipiEtiketi(o.tip).toLowerCase().includes(f),
  );
}

/** "shown/all" while a filter is active, else the plain count. */
export function sayacMetni(gosterilen: number, tumu: number, filtre: string): string {
  return filtre.trim() === '' ? String(tumu) : `${gosterilen}/${tumu}`;
}

export function eslesmeYokMetni(filtre: string): string {
  return cevir('git.g1-izlenen-ara-yok', filtre.trim());
}

/** The text cut around every case-insensitive occurrence of the filter, for highlighting. */
export function vurgula(metin: string, filtre: string): { parca: string; eslesme: boolean }[] {
  const f = filtre.trim().toLowerCase();
  if (f === '') return [{ parca: metin, eslesme: false }];
  const alt = metin.toLowerCase();
  const c: { parca: string; eslesme: boolean }[] = [];
  let i = 0;
  for (let j = alt.indexOf(f); j >= 0 && f.length > 0; j = alt.indexOf(f, i)) {
    if (j > i) c.push({ parca: metin.slice(i, j), eslesme: false });
    c.push({ parca: metin.slice(j, j + f.length), eslesme: true });
    i = j + f.length;
  }
  if (i < metin.length) c.push({ parca: metin.slice(i), eslesme: false });
  return c;
}

/** A pick of the add panel, with where it was listed: the search it came from and its row there. */
export interface Secim<T> {
  aday: T;
  sira: readonly [arama: number, satir: number];
}

/**
 * The add panel's picks, kept by key with the row they came from: a pick stays when a new search
 * no longer shows it, so the Track button counts and tracks the same objects. Picking again drops it.
 */
export function secimDegistir<T extends ObjeAnahtari>(
  secimler: ReadonlyMap<string, Secim<T>>,
  s: T,
  sira: readonly [number, number],
): Map<string, Secim<T>> {
  const y = new Map(secimler);
  const k = satirAnahtari(s);
  if (y.has(k)) y.delete(k);
  else y.set(k, { aday: s, sira });
  return y;
}

/** The picks in the order they were listed: an earlier search's first, each search's in its order. */
export function secimSirasi<T>(secimler: ReadonlyMap<string, Secim<T>>): T[] {
  return [...secimler.values()]
    .sort((a, b) => a.sira[0] - b.sira[0] || a.sira[1] - b.sira[1])
    .map((s) => s.aday);
}

export interface TipGrubu {
  tip: string;
  satirlar: AramaSonucu[];
}

/** Rows by type in answer order: the offered types first in their order, the others alphabetically. */
export function grupla(satirlar: readonly AramaSonucu[]): TipGrubu[] {
  const gruplar = new Map<string, AramaSonucu[]>();
  for (const s of satirlar) {
    const g = gruplar.get(s.tip);
    if (g) g.push(s);
    else gruplar.set(s.tip, [s]);
  }
  const sira = (t: string) => {
    const i = (IZLENEN_TIPLERI as readonly string[]).indexOf(t);
    return i < 0 ? IZLENEN_TIPLERI.length : i;
  };
  return [...gruplar.entries()]
    .sort(([a], [b]) => sira(a) - sira(b) || (sira(a) === IZLENEN_TIPLERI.length ? a.localeCompare(b) : 0))
    .map(([tip, s]) => ({ tip, satirlar: s }));
}

/** Counts searches; an answer is taken only when no later search has started. */
export class AramaSayaci {
  private son = 0;
  baslat(): number {
    return ++this.son;
  }
  gecerli(n: number): boolean {
    return n === this.son;
  }
}

export type TakipSonucu =
  | { tamam: true; liste: GitTrackedObject[]; adet: number }
  | { tamam: false; hata: unknown; eklenen: number };

/**
 * Adds the objects one after another, each call waiting for the previous; the first failure
 * stops the loop (those already added stay added).
 */
export async function sirayla<T>(
  secilenler: readonly T[],
  ekle: (o: T) => Promise<GitTrackedObject[]>,
): Promise<TakipSonucu> {
  let liste: GitTrackedObject[] | null = null;
  let eklenen = 0;
  for (const o of secilenler) {
    try {
      liste = await ekle(o);
      eklenen++;
    } catch (hata) {
      return { tamam: false, hata, eklenen };
    }
  }
  return { tamam: true, liste: liste ?? [], adet: eklenen };
}
