// What the palette decides without the screen: the mode and type a text asks for, which
// database hits are new, and which message a failure shows.
import type { KaynakEslesmesi, PaletSonucu } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';

/** Type prefixes of object mode, compared without regard to case. */
export const TIP_ONEKLERI: Readonly<Record<string, string>> = {
  'p:': 'PACKAGE',
  't:': 'TABLE',
  'v:': 'VIEW',
  'f:': 'FUNCTION',
  's:': 'SYNONYM',
};

/** Texts of at least this many characters are searched in the database's sources too. */
export const DB_ARAMA_EN_AZ = 3;

export type PaletIstegi =
  | { mod: 'obje'; aranan: string; tip: string | null }
  | { mod: 'kaynak'; aranan: string };

/** Source mode only for a lower-case "k:"; an upper-case K is a name like any other. */
export function istegiCoz(metin: string): PaletIstegi {
  if (metin.startsWith('k:')) return { mod: 'kaynak', aranan: metin.slice(2).trim() };
  const tip = TIP_ONEKLERI[metin.slice(0, 2).toLowerCase()];
  return tip ? { mod: 'obje', aranan: metin.slice(2), tip } : { mod: 'obje', aranan: metin, tip: null };
}

export const karakterSayisi = (metin: string) => [...metin].length;

/** The first word of a source search: what the opened source is searched for. */
export const ilkKelime = (aranan: string) => aranan.split(/\s+/).find((k) => k !== '') ?? '';

/** The database's rows not already found locally, by owner and name. */
export function yeniDbSatirlari(yerel: readonly KaynakEslesmesi[], db: readonly KaynakEslesmesi[]): KaynakEslesmesi[] {
  const bilinen = new Set(yerel.map((s) => `${s.owner}.${s.ad}`));
  return db.filter((s) => !bilinen.has(`${s.owner}.${s.ad}`));
}

// Of the objects that share an owner and a name, the one whose source a hit opens: a package's
// body before its specification (the body holds the code), then the other kinds with a source.
const KAYNAK_TIPLERI = ['PACKAGE BODY', 'PACKAGE', 'TYPE BODY', 'TYPE', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'VIEW'];

/**
 * The object type a source hit opens: from the catalogue's objects of that owner and name when
 * it lists any (`objeler`, the palette's answer for the name; null when that failed), else from
 * the kind a database hit names at the head of its excerpt ("PROCEDURE · 3: …"), else the
 * package body.
 */
export function kaynakTipi(isabet: Pick<KaynakEslesmesi, 'owner' | 'ad' | 'parca'>, objeler: readonly PaletSonucu[] | null): string {
  const tipler = (objeler ?? []).filter((o) => o.owner === isabet.owner && o.ad === isabet.ad).map((o) => o.tip);
  const bilinen = KAYNAK_TIPLERI.find((t) => tipler.includes(t));
  if (bilinen) return bilinen;
  const dbTipi = /^([A-Z]+(?: [A-Z]+)*) · \d+: /.exec(isabet.parca)?.[1];
  if (dbTipi && KAYNAK_TIPLERI.includes(dbTipi)) return dbTipi === 'PACKAGE' ? 'PACKAGE BODY' : dbTipi;
  return 'PACKAGE BODY';
}

/** The text of a rejection, unchanged (the back end's code texts are looked for in it). */
export function hataYazisi(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  if (typeof e === 'object' && e !== null && typeof (e as { message?: unknown }).message === 'string') {
    return (e as { message: string }).message;
  }
  return String(e);
}

/** What a failed local search shows. */
export function aramaHataMesaji(yazi: string, bagli: boolean): string {
  if (yazi.includes('indeks-yok')) return cevir(bagli ? 'palet.indeks-yok' : 'palet.baglanti-yok');
  return cevir('palet.arama-hatasi');
}

/** What a failed database search shows below the local hits. */
export function dbHataMesaji(e: unknown): string {
  const yazi = hataYazisi(e);
  const zaman = /kaynak-ara-zaman-asimi:(\d+)/.exec(yazi);
  if (zaman) return cevir('palet.db-zaman-asimi', zaman[1]);
  return cevir('palet.db-hata', hataMetni(e));
}
