// Prepares the statements of a worksheet run before anything is sent: the bind (:x) and
// substitution (&x, &&x) variables of the whole run, substitution into the text, the SQL that
// replaces SHOW, EXEC and DESC, the SQL*Plus commands the worksheet handles itself (PROMPT, SET,
// VAR, PRINT), and the arguments of ws_calistir. All of it is plain text work: nothing here fails.
import { komut } from '../api/komutlar';
import { ayarlar } from '../ayarlar';

export type BindTipi = 'metin' | 'sayi' | 'cursor';

/** A bind value: the text typed, or the text and its type when the type is not "metin". */
export type BindDegeri = string | { deger: string; tip: Exclude<BindTipi, 'metin'> };

/** What `ws_calistir` binds for one statement; empty, never absent, when there is nothing to bind. */
export type Degiskenler = Record<string, BindDegeri>;

export type YerelKomut =
  | { tur: 'prompt'; metin: string }
  | { tur: 'serverout'; acik: boolean }
  | { tur: 'set-desteklenmiyor'; komut: string }
  | { tur: 'bind-desteklenmiyor'; komut: string };

const AD_BASI = /[\p{L}_]/u;
const AD_KARAKTERI = /[\p{L}\p{Nd}_$#]/u;

/** The end of a name that starts at `i` (the first character already known to start one). */
function adSonu(metin: string, i: number): number {
  let j = i + 1;
  while (j < metin.length && AD_KARAKTERI.test(metin[j])) j++;
  return j;
}

/** Where the comment starting at `i` ends, or -1 when none starts there. */
function yorumSonu(metin: string, i: number): number {
  if (metin.startsWith('--', i)) {
    const j = metin.indexOf('\n', i + 2);
    return j < 0 ? metin.length : j;
  }
  if (metin.startsWith('/*', i)) {
    const j = metin.indexOf('*/', i + 2);
    return j < 0 ? metin.length : j + 2;
  }
  return -1;
}

// Stored code: its ":new", ":old" and other colons belong to the code, never to the worksheet.
const SAKLI_KOD = /^create\s+(?:or\s+replace\s+)?(?:(?:editionable|noneditionable)\s+)?(?:trigger|procedure|function|package|type|library|java)(?![\p{L}\p{Nd}_$#])/iu;

function yorumlariAtla(metin: string): string {
  let i = 0;
  for (;;) {
    while (i < metin.length && /\s/.test(metin[i])) i++;
    const j = yorumSonu(metin, i);
    if (j < 0) return metin.slice(i);
    i = j;
  }
}

/** Bind names of one statement, in order of first appearance, without ":". */
export function bindAdlari(metin: string): string[] {
  if (SAKLI_KOD.test(yorumlariAtla(metin))) return [];
  const adlar: string[] = [];
  let i = 0;
  while (i < metin.length) {
    const yorum = yorumSonu(metin, i);
    if (yorum >= 0) {
      i = yorum;
      continue;
    }
    const c = metin[i];
    const q = qMetniSonu(metin, i);
    if (q >= 0) {
      i = q;
      continue;
    }
    if (c === "'") {
      i = tekTirnakSonu(metin, i);
      continue;
    }
    if (c === ':' && i + 1 < metin.length && AD_BASI.test(metin[i + 1])) {
      const son = adSonu(metin, i + 1);
      const ad = metin.slice(i + 1, son);
      if (!adlar.includes(ad)) adlar.push(ad);
      i = son;
      continue;
    }
    // ":=" and every other colon pass.
    i++;
  }
  return adlar;
}

const Q_KAPANIS: Record<string, string> = { '[': ']', '(': ')', '{': '}', '<': '>' };

/**
 * Where the alternative-quoted literal (q'[…]', Q'{…}', nq'<…>', q'!…!') starting at `i` ends,
 * or -1 when none starts there: its text may hold quotes and colons that are no binds.
 */
function qMetniSonu(metin: string, i: number): number {
  const c = metin[i];
  if ((c !== 'q' && c !== 'Q') || metin[i + 1] !== "'" || i + 2 >= metin.length) return -1;
  // the q is a word of its own, or the q of nq
  let bas = i;
  if (bas > 0 && (metin[bas - 1] === 'n' || metin[bas - 1] === 'N')) bas--;
  if (bas > 0 && AD_KARAKTERI.test(metin[bas - 1])) return -1;
  const ac = metin[i + 2];
  if (/\s/.test(ac)) return -1;
  const kapa = Q_KAPANIS[ac] ?? ac;
  const j = metin.indexOf(kapa + "'", i + 3);
  return j < 0 ? metin.length : j + 2;
}

function tekTirnakSonu(metin: string, i: number): number {
  let j = i + 1;
  for (;;) {
    const k = metin.indexOf("'", j);
    if (k < 0) return metin.length;
    if (metin[k + 1] === "'") {
      j = k + 2;
      continue;
    }
    return k + 1;
  }
}

/** Substitution names of one statement, in order of first appearance, without "&". */
export function ikameAdlari(metin: string): string[] {
  const adlar: string[] = [];
  let metinde = false;
  let i = 0;
  while (i < metin.length) {
    if (!metinde) {
      const yorum = yorumSonu(metin, i);
      if (yorum >= 0) {
        i = yorum;
        continue;
      }
    }
    const c = metin[i];
    if (c === "'") {
      // "''" inside a literal closes and reopens it at once: the literal goes on.
      metinde = !metinde;
      i++;
      continue;
    }
    if (c === '&') {
      const bas = metin[i + 1] === '&' ? i + 2 : i + 1;
      if (bas < metin.length && AD_BASI.test(metin[bas])) {
        const son = adSonu(metin, bas);
        const ad = metin.slice(bas, son);
        if (!adlar.includes(ad)) adlar.push(ad);
        i = son;
        continue;
      }
      i = bas;
      continue;
    }
    i++;
  }
  return adlar;
}

function kacisli(s: string): string {
  return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/**
 * Every "&name" and "&&name" of a given variable, where the name is not followed by a letter,
 * digit or "_", becomes its value exactly as typed, comments and literals included. One pass:
 * a value is never searched again, so a value holding "&y" stays as typed.
 */
export function ikameUygula(metin: string, degerler: Readonly<Record<string, string>>): string {
  const adlar = Object.keys(degerler).filter((a) => a !== '');
  if (adlar.length === 0) return metin;
  // Longer names first, so that &ab is not taken for &a followed by "b".
  adlar.sort((a, b) => b.length - a.length);
  const desen = new RegExp(`&&?(${adlar.map(kacisli).join('|')})(?![\\p{L}\\p{Nd}_])`, 'gu');
  return metin.replace(desen, (_, ad: string) => degerler[ad]);
}

const tirnakKatla = (s: string) => s.replace(/'/g, "''");

/** The SQL that answers SHOW USER, SHOW PDBS or SHOW PARAMETER[S] x; null for any other text. */
export function showCevir(metin: string): string | null {
  const m = /^show\s+([^\s;]+)(?:\s+([^\s;]+))?\s*;?$/i.exec(metin.trim());
  if (!m) return null;
  const birinci = m[1].toLowerCase();
  if (birinci === 'user') return 'SELECT USER AS "USER" FROM dual';
  if (birinci === 'pdbs') return 'SELECT con_id, name, open_mode FROM v$pdbs ORDER BY con_id';
  if ((birinci === 'parameter' || birinci === 'parameters') && m[2] !== undefined) {
    return `SELECT name, value FROM v$parameter WHERE LOWER(name) LIKE LOWER('%${tirnakKatla(m[2])}%') ORDER BY name`;
  }
  return null;
}

/** EXEC body as an anonymous block; null when the text is not EXEC/EXECUTE with a body. */
export function execCevir(metin: string): string | null {
  const m = /^exec(?:ute)?\s+([\s\S]*)$/i.exec(metin.trim());
  if (!m) return null;
  const govde = m[1]
    .replace(/\s*;?\s*$/, '')
    .trim()
    .split('\n')
    .map((satir) => satir.replace(/-\s*$/, ''))
    .join('\n');
  if (govde.trim() === '') return null;
  return `BEGIN\n  ${govde};\nEND;`;
}

const DESC_ADI = '("[^"]+"|[\\p{L}_][\\p{L}\\p{Nd}_$#]*)';
const DESC_DESENI = new RegExp(`^desc(?:ribe)?\\s+${DESC_ADI}(?:\\.${DESC_ADI})?\\s*;?$`, 'iu');

function descAdi(ad: string): string {
  return tirnakKatla(ad.startsWith('"') ? ad.slice(1, -1) : ad.toUpperCase());
}

function descHedefi(owner: string | null, ad: string): string {
  if (owner !== null) return `SELECT '${owner}' AS owner, '${ad}' AS table_name FROM dual`;
  return `SELECT owner, table_name FROM (
         SELECT o.owner, o.object_name AS table_name,
                CASE WHEN o.owner = SYS_CONTEXT('USERENV','CURRENT_SCHEMA') THEN 0 WHEN s.synonym_name IS NOT NULL THEN 1 ELSE 2 END AS oncelik
           FROM all_objects o
           LEFT JOIN all_synonyms s
             ON s.synonym_name = '${ad}' AND s.owner IN (SYS_CONTEXT('USERENV','CURRENT_SCHEMA'), 'PUBLIC')
            AND s.table_owner = o.owner AND s.table_name = o.object_name
          WHERE o.object_type IN ('TABLE', 'VIEW', 'MATERIALIZED VIEW')
            AND ((o.object_name = '${ad}' AND (o.owner = SYS_CONTEXT('USERENV','CURRENT_SCHEMA') OR o.owner IN ('SYS', 'SYSTEM')))
                 OR s.synonym_name IS NOT NULL)
          ORDER BY oncelik)
        WHERE ROWNUM = 1`;
}

/** The column query that describes a table, view or materialized view; null for another text. */
export function descCevir(metin: string): string | null {
  const m = DESC_DESENI.exec(metin.trim());
  if (!m) return null;
  const hedef = m[2] !== undefined ? descHedefi(descAdi(m[1]), descAdi(m[2])) : descHedefi(null, descAdi(m[1]));
  return `SELECT t.column_name AS "Name",
       CASE t.nullable WHEN 'N' THEN 'NOT NULL' ELSE '' END AS "Null?",
       t.data_type || CASE
         WHEN t.data_type IN ('VARCHAR2','NVARCHAR2','CHAR','NCHAR','RAW') THEN '(' || t.char_length || ')'
         WHEN t.data_type = 'NUMBER' AND t.data_precision IS NOT NULL THEN '(' || t.data_precision || CASE WHEN t.data_scale > 0 THEN ',' || t.data_scale END || ')'
         ELSE '' END AS "Type",
       t.data_default AS "Default"
  FROM all_tab_columns t
 WHERE (t.owner, t.table_name) IN (${hedef})
 ORDER BY t.column_id`;
}

/** The SQL*Plus command the worksheet answers itself, or null when the text goes to the database. */
export function yerelKomut(metin: string): YerelKomut | null {
  const t = metin.trim();
  const komutMetni = () => t.replace(/;$/, '');
  const prompt = /^prompt(?:\s([\s\S]*))?$/i.exec(t);
  if (prompt) return { tur: 'prompt', metin: (prompt[1] ?? '').trim() };
  const serverout = /^set\s+serverout(?:put)?\s+(on|off)(?![\p{L}\p{Nd}_$#])/iu.exec(t);
  if (serverout) return { tur: 'serverout', acik: serverout[1].toLowerCase() === 'on' };
  if (/^set\s/i.test(t) && !/^set\s+(?:transaction|role|constraints?)(?![\p{L}\p{Nd}_$#])/iu.test(t)) {
    return { tur: 'set-desteklenmiyor', komut: komutMetni() };
  }
  if (/^(?:var|variable|print)(?:\s|$)/i.test(t)) return { tur: 'bind-desteklenmiyor', komut: komutMetni() };
  return null;
}

/** The bind values a statement uses: those whose names its own text holds. */
export function bindDegerleriniSec(metin: string, degerler: Readonly<Degiskenler>): Degiskenler {
  const secilen: Degiskenler = {};
  for (const ad of bindAdlari(metin)) if (Object.hasOwn(degerler, ad)) secilen[ad] = degerler[ad];
  return secilen;
}

export interface KosuDegiskenleri {
  bindler: string[];
  ikameler: string[];
  /** What the variables dialog shows: ":" + each bind name, then "&" + each substitution name. */
  diyalogAdlari: string[];
}

/** The variables of a whole run, read from the statements as split, before any substitution. */
export function kosuDegiskenleri(ifadeler: readonly string[]): KosuDegiskenleri {
  const bindler: string[] = [];
  const ikameler: string[] = [];
  for (const sql of ifadeler) {
    for (const b of bindAdlari(sql)) if (!bindler.includes(b)) bindler.push(b);
    for (const i of ikameAdlari(sql)) if (!ikameler.includes(i)) ikameler.push(i);
  }
  return { bindler, ikameler, diyalogAdlari: [...bindler.map((b) => `:${b}`), ...ikameler.map((i) => `&${i}`)] };
}

/** The answer of the variables dialog, by dialog name (":x", "&y"). */
export interface DegiskenCevabi {
  degerler: Record<string, string>;
  tipler: Record<string, BindTipi>;
}

export interface KosuDegerleri {
  bindDegerleri: Degiskenler;
  ikameDegerleri: Record<string, string>;
}

/** The dialog's answer as bind values (typed where not text) and substitution values. */
export function kosuDegerleri(degiskenler: KosuDegiskenleri, cevap: DegiskenCevabi | null): KosuDegerleri {
  const bindDegerleri: Degiskenler = {};
  const ikameDegerleri: Record<string, string> = {};
  if (cevap === null) return { bindDegerleri, ikameDegerleri };
  for (const b of degiskenler.bindler) {
    const deger = cevap.degerler[`:${b}`] ?? '';
    const tip = cevap.tipler[`:${b}`] ?? 'metin';
    bindDegerleri[b] = tip === 'metin' ? deger : { deger, tip };
  }
  for (const i of degiskenler.ikameler) ikameDegerleri[i] = cevap.degerler[`&${i}`] ?? '';
  return { bindDegerleri, ikameDegerleri };
}

export interface HazirIfade {
  /** The statement as split. */
  sql: string;
  /** After substitution and translation: what is classified, sent, and recorded. */
  son: string;
  /** Set when the worksheet answers the statement itself; nothing is sent then. */
  yerel: YerelKomut | null;
}

/** Substitution, then the first translation that applies, then the local-command test. */
export function ifadeyiHazirla(sql: string, ikameDegerleri: Readonly<Record<string, string>>): HazirIfade {
  const ikameli = ikameUygula(sql, ikameDegerleri);
  const son = showCevir(ikameli) ?? execCevir(ikameli) ?? descCevir(ikameli) ?? ikameli;
  return { sql, son, yerel: yerelKomut(son) };
}

/** Rows the back end keeps of one result at most. */
export const AZAMI_SATIR = 5000;

/**
 * Runs one prepared statement. The page sizes are read from the settings at every call, so a
 * change applies to the next statement.
 */
export function wsCalistir<T = unknown>(
  baglanti: string,
  ws: number,
  sql: string,
  degiskenler: Degiskenler,
  onayli: boolean,
  /** False for the program's own statements, which stay out of the user's history. */
  gecmis = true,
): Promise<T> {
  const a = ayarlar();
  return komut<'ws_calistir', T>('ws_calistir', {
    baglanti,
    ws,
    sql,
    degiskenler,
    maxSatir: AZAMI_SATIR,
    ilk: a.ilkSayfaSatir,
    tampon: a.fetchTampon,
    onayli,
    ...(gecmis ? {} : { gecmis: false }),
  });
}

export { ddlHedefleri, type DdlHedefi } from '../api/ddlHedefleri';
