// The source view's rules, apart from React: tab identities and titles, drafts in local storage,
// the outline of procedures and functions, the definition line of a name, the DDL text and the
// decision after a fresh read of the database.

/** Where a source tab opens: its object and its mode. */
export interface KaynakGirdisi {
  owner: string;
  tip: string;
  obje: string;
  /** Member to show first (the cursor goes to its definition). */
  hedef?: string;
  /** Line to show first, marked as where a run-time error happened. */
  satir?: number;
  /** A word to show selected (a source search's hit); the view opens at its first occurrence. */
  aranan?: string;
  ddl?: boolean;
  /** Member tab of a package body: that member's name. */
  uye?: string;
}

export type KaynakModu = 'normal' | 'ddl' | 'uye';

export function modu(g: Pick<KaynakGirdisi, 'ddl' | 'uye'>): KaynakModu {
  if (g.ddl) return 'ddl';
  if (g.uye) return 'uye';
  return 'normal';
}

/** Types a normal tab opens, and DDL tabs. */
export const NORMAL_TIPLER = new Set(['PACKAGE', 'PACKAGE BODY', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'VIEW', 'TYPE', 'TYPE BODY', 'TABLE',
  'SEQUENCE', 'DATABASE LINK', 'MATERIALIZED VIEW', 'INDEX', 'SYNONYM']);
export const DDL_TIPLERI = new Set(['TABLE', 'VIEW', 'MATERIALIZED VIEW', 'SEQUENCE', 'TRIGGER', 'TYPE', 'TYPE BODY', 'PROCEDURE', 'FUNCTION',
  'PACKAGE', 'PACKAGE BODY', 'DATABASE LINK']);
/** Types whose source can be edited (and compiled). */
export const DUZENLENEBILIR = new Set(['PACKAGE', 'PACKAGE BODY', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'TYPE', 'TYPE BODY', 'VIEW']);

export function sekmeKimligi(g: KaynakGirdisi): string {
  const ad = `${g.owner}.${g.tip}.${g.obje}`;
  switch (modu(g)) {
    case 'ddl':
      return `k-ddl-${ad}`;
    case 'uye':
      return `k-uye-${ad}.${(g.uye ?? '').toUpperCase()}`;
    default:
      return `k-${ad}`;
  }
}

/** The tab's title; `ek` gives the texts of the package parts (spec, body). */
export function sekmeBasligi(g: KaynakGirdisi, ek: { tanim: string; govde: string }): string {
  switch (modu(g)) {
    case 'ddl':
      return `${g.obje} (DDL)`;
    case 'uye':
      return `${g.obje}.${g.uye}`;
    default:
      if (g.tip === 'PACKAGE') return `${g.obje}${ek.tanim}`;
      if (g.tip === 'PACKAGE BODY') return `${g.obje}${ek.govde}`;
      return g.obje;
  }
}

// ---- drafts

export const TASLAK_ANAHTARI = 'kaynak-taslaklar';
export const TASLAK_SINIRI = 50;

export interface Taslak {
  metin: string;
  zaman: number;
}

export type Depo = Pick<Storage, 'getItem' | 'setItem'>;

/** A member tab keeps its drafts under the key of its package body's normal tab. */
export function taslakAnahtari(baglanti: string | null | undefined, owner: string, tip: string, obje: string): string {
  return `${baglanti ?? ''}::${owner}.${tip}.${obje}`;
}

function taslaklariOku(depo: Depo): Record<string, unknown> {
  try {
    const ham = depo.getItem(TASLAK_ANAHTARI);
    const d: unknown = ham === null ? null : JSON.parse(ham);
    return d !== null && typeof d === 'object' && !Array.isArray(d) ? (d as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

function yaz(depo: Depo, d: Record<string, unknown>): void {
  try {
    depo.setItem(TASLAK_ANAHTARI, JSON.stringify(d));
  } catch {
    // a full or unavailable storage loses the draft, never the edit itself
  }
}

export function taslakAl(depo: Depo, anahtar: string): string | null {
  const t = taslaklariOku(depo)[anahtar];
  if (t === null || typeof t !== 'object') return null;
  const metin = (t as { metin?: unknown }).metin;
  return typeof metin === 'string' ? metin : null;
}

/**
 * Saves one draft; beyond the limit the oldest others by `zaman` go. The draft being saved is
 * never one of them, even when the clock has gone back behind the others' times.
 */
export function taslakKaydet(depo: Depo, anahtar: string, metin: string, zaman: number): void {
  const d = taslaklariOku(depo);
  d[anahtar] = { metin, zaman } satisfies Taslak;
  const digerleri = Object.keys(d).filter((k) => k !== anahtar);
  if (digerleri.length >= TASLAK_SINIRI) {
    const zamani = (k: string) => {
      const z = (d[k] as { zaman?: unknown } | null)?.zaman;
      return typeof z === 'number' && !Number.isNaN(z) ? z : -Infinity;
    };
    const eskiden = digerleri.sort((a, b) => (zamani(a) === zamani(b) ? 0 : zamani(a) < zamani(b) ? -1 : 1));
    for (const k of eskiden.slice(0, digerleri.length - TASLAK_SINIRI + 1)) delete d[k];
  }
  yaz(depo, d);
}

export function taslakSil(depo: Depo, anahtar: string): void {
  const d = taslaklariOku(depo);
  if (!(anahtar in d)) return;
  delete d[anahtar];
  yaz(depo, d);
}

// ---- outline and definitions

export interface Uye {
  tur: 'PROCEDURE' | 'FUNCTION';
  ad: string;
  /** 1-based. */
  satir: number;
}

export const UYE_TAVANI = 500;
const AD = '[A-Za-z0-9_#$]+';
const UYE_SATIRI = new RegExp(`^[ \\t]*(PROCEDURE|FUNCTION)[ \\t]+(${AD})`, 'i');

/** The procedures and functions of a text, in source order, at most 500. */
export function uyeleriCikar(metin: string): { uyeler: Uye[]; tavan: boolean } {
  const uyeler: Uye[] = [];
  let bas = 0;
  let no = 0;
  while (bas <= metin.length) {
    let son = metin.indexOf('\n', bas);
    if (son < 0) son = metin.length;
    no++;
    const m = UYE_SATIRI.exec(metin.slice(bas, son));
    if (m) {
      uyeler.push({ tur: m[1].toUpperCase() as Uye['tur'], ad: m[2], satir: no });
      if (uyeler.length === UYE_TAVANI) return { uyeler, tavan: true };
    }
    bas = son + 1;
  }
  return { uyeler, tavan: false };
}

const TANIM_ILERISI = 4000;

/**
 * The line where `ad` is defined: the first PROCEDURE or FUNCTION line of that name whose next
 * 4000 characters (comments removed) reach a whole-word IS or AS before the first ";"; else the
 * first such line (a forward declaration); null when there is none or the name is not plain.
 */
export function tanimSatiri(metin: string, ad: string): number | null {
  if (!new RegExp(`^${AD}$`).test(ad)) return null;
  const kacisli = ad.replace(/\$/g, '\\$');
  const satirKalibi = new RegExp(`^[ \\t]*(?:PROCEDURE|FUNCTION)[ \\t]+${kacisli}(?![A-Za-z0-9_#$])`, 'i');
  let ilk: number | null = null;
  let bas = 0;
  let no = 0;
  while (bas <= metin.length) {
    let son = metin.indexOf('\n', bas);
    if (son < 0) son = metin.length;
    no++;
    const satir = metin.slice(bas, son);
    const m = satirKalibi.exec(satir);
    if (m) {
      ilk ??= no;
      const ileri = metin.slice(bas + m[0].length, bas + m[0].length + TANIM_ILERISI).replace(/--[^\n]*/g, '');
      const noktali = ileri.indexOf(';');
      const oncesi = noktali < 0 ? ileri : ileri.slice(0, noktali);
      if (/\b(IS|AS)\b/i.test(oncesi)) return no;
    }
    bas = son + 1;
  }
  return ilk;
}

/** The member that holds a line: the last one starting at or before it. */
export function icerenUye(uyeler: readonly Uye[], satir: number): Uye | null {
  let bulunan: Uye | null = null;
  for (const u of uyeler) if (u.satir <= satir && (!bulunan || u.satir >= bulunan.satir)) bulunan = u;
  return bulunan;
}

export type UyeSirasi = 'kaynak' | 'ad' | 'tur';
export const UYE_SIRA_ANAHTARI = 'kaynak-uye-sira';

export function uyeSirasiOku(depo: Depo): UyeSirasi {
  try {
    const v = depo.getItem(UYE_SIRA_ANAHTARI);
    return v === 'ad' || v === 'tur' ? v : 'kaynak';
  } catch {
    return 'kaynak';
  }
}

const HARMAN = new Intl.Collator('en', { sensitivity: 'base' });

/** Members in the chosen order; "ad" and "tur" by name (case and accents aside), then line. */
export function uyeleriSirala(uyeler: readonly Uye[], sira: UyeSirasi): Uye[] {
  const ada = (a: Uye, b: Uye) => HARMAN.compare(a.ad, b.ad) || a.satir - b.satir;
  if (sira === 'ad') return [...uyeler].sort(ada);
  if (sira === 'tur') return [...uyeler].sort((a, b) => (a.tur === b.tur ? ada(a, b) : a.tur === 'PROCEDURE' ? -1 : 1));
  return [...uyeler];
}

/** The line shown first: the given line, else the member's definition, else 1. */
export function ilkSatir(g: Pick<KaynakGirdisi, 'satir' | 'hedef' | 'uye'>, metin: string): number {
  if (g.satir !== undefined && g.satir > 0) return g.satir;
  const ad = g.hedef ?? g.uye;
  if (ad) return tanimSatiri(metin, ad) ?? 1;
  return 1;
}

/**
 * Where a searched word first stands in the text, as offsets, case ignored: the first occurrence
 * that begins a word, as the source search matches word prefixes, else the first one anywhere;
 * null when the word is blank or absent.
 */
export function arananKonumu(metin: string, aranan: string | undefined): { bas: number; son: number } | null {
  const kelime = (aranan ?? '').trim();
  if (kelime === '') return null;
  const kucuk = metin.toLowerCase();
  const k = kelime.toLowerCase();
  // Lower-casing keeps the length of the text for the letters PL/SQL names use; where it would
  // not, offsets into the lower-cased copy would point elsewhere, so nothing is selected.
  if (kucuk.length !== metin.length) return null;
  let ilk = -1;
  for (let i = kucuk.indexOf(k); i >= 0; i = kucuk.indexOf(k, i + 1)) {
    if (ilk < 0) ilk = i;
    if (i === 0 || !/[\p{L}\p{N}_$#]/u.test(kucuk[i - 1])) return { bas: i, son: i + k.length };
  }
  return ilk < 0 ? null : { bas: ilk, son: ilk + k.length };
}

// ---- DDL and freshness

/** The parts of a DDL answer joined by one empty line, trimmed. */
export function ddlBirlestir(ddl: string, ek: string): string {
  return [ddl, ek].filter((x) => x.trim() !== '').join('\n\n').trim();
}

export type TazelikKarari = 'ayni' | 'yenile' | 'afis' | 'yok';

/**
 * What a fresh database text means for the view: the same as the base text, a silent replace
 * (no unsaved edits), the banner (edits that differ from it), or nothing (the edits already are it).
 */
export function tazelikKarari(db: string, taban: string, simdiki: string): TazelikKarari {
  if (db === taban) return 'ayni';
  if (simdiki === taban) return 'yenile';
  if (db !== simdiki) return 'afis';
  return 'yok';
}
