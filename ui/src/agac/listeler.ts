// The Recent and Favorites lists in the page's local storage: reading them leniently, the
// equality of two entries, adding to Recent (newest first, 30 at most) and toggling a favourite.
// The tree toggles favourites and passes them to its page requests; the left panel lists both.
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';

export interface ListeGirdisi {
  owner: string;
  tip: string;
  ad: string;
  sql?: string;
}

export const SON_ANAHTARI = 'son-acilanlar';
export const FAVORI_ANAHTARI = 'favoriler';
export const SON_SINIRI = 30;

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    'tsvdl-favori-degisti': undefined;
  }
}

type Depo = Pick<Storage, 'getItem' | 'setItem'>;
const yerelDepo = (): Depo | null => globalThis.localStorage ?? null;

/** Statement entries match on connection and statement; the others on owner, type and name. */
export function girdilerEsit(a: ListeGirdisi, b: ListeGirdisi): boolean {
  if (a.sql !== undefined || b.sql !== undefined) return a.owner === b.owner && a.sql === b.sql;
  return a.owner === b.owner && a.tip === b.tip && a.ad === b.ad;
}

/** A stored list; unreadable text is an empty list, entries without their three texts are skipped. */
export function listeOku(anahtar: string, depo: Depo | null = yerelDepo()): ListeGirdisi[] {
  try {
    const v: unknown = JSON.parse(depo?.getItem(anahtar) ?? '[]');
    if (!Array.isArray(v)) return [];
    return v.filter(
      (g): g is ListeGirdisi =>
        typeof g === 'object' && g !== null && typeof g.owner === 'string' && typeof g.tip === 'string' && typeof g.ad === 'string',
    );
  } catch {
    return [];
  }
}

export function listeYaz(anahtar: string, liste: readonly ListeGirdisi[], depo: Depo | null = yerelDepo()): void {
  try {
    depo?.setItem(anahtar, JSON.stringify(liste));
  } catch {
    // a full storage keeps the old list
  }
}

export function sonaEkle(liste: readonly ListeGirdisi[], g: ListeGirdisi): ListeGirdisi[] {
  return [g, ...liste.filter((x) => !girdilerEsit(x, g))].slice(0, SON_SINIRI);
}

export function favoriDegistir(liste: readonly ListeGirdisi[], g: ListeGirdisi): ListeGirdisi[] {
  return liste.some((x) => girdilerEsit(x, g)) ? liste.filter((x) => !girdilerEsit(x, g)) : [...liste, g];
}

export const favoriMi = (g: ListeGirdisi, depo: Depo | null = yerelDepo()) => listeOku(FAVORI_ANAHTARI, depo).some((x) => girdilerEsit(x, g));

/** Toggles the entry in the stored favourites and tells the page; true when it is now a favourite. */
export function favoriyiDegistir(g: ListeGirdisi, depo: Depo | null = yerelDepo()): boolean {
  const yeni = favoriDegistir(listeOku(FAVORI_ANAHTARI, depo), g);
  listeYaz(FAVORI_ANAHTARI, yeni, depo);
  sayfaOlayiYay('tsvdl-favori-degisti', undefined);
  return yeni.some((x) => girdilerEsit(x, g));
}

/** Records an opened object at the top of Recent. */
export function sonAcilanaEkle(g: ListeGirdisi, depo: Depo | null = yerelDepo()): void {
  listeYaz(SON_ANAHTARI, sonaEkle(listeOku(SON_ANAHTARI, depo), g), depo);
}

/** The names of the favourites of one owner and type, for the tree's page requests. */
export function tipFavorileri(owner: string, tip: string, depo: Depo | null = yerelDepo()): string[] {
  return listeOku(FAVORI_ANAHTARI, depo)
    .filter((g) => g.sql === undefined && g.owner === owner && g.tip === tip)
    .map((g) => g.ad);
}
