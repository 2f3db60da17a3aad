// Typed Oracle literals of export values, and the INSERT script of the displayed rows, with a
// PL/SQL block that appends a large BLOB in pieces where one literal cannot hold it.
import { cevir } from '../dil/cevir';
import { sayisalTipMi } from './hucre';
import { aktarimMetni, ikiliHucreMi, JSON_SAYISI, noktaTamamla, type AktarimDegeri } from './disaAktar';

export const ONIZLEME_SINIRI = 20;
export const CLOB_PARCASI = 1000;
export const HEX_PARCASI = 4000;

function tirnak(m: string): string {
  return `'${m.replaceAll("'", "''")}'`;
}

function tipAdi(tip: string | undefined): string {
  return (tip ?? '').trim().toUpperCase();
}

/** The sidecar sends IEEE specials of BINARY_FLOAT and BINARY_DOUBLE as these words. */
const OZEL_SAYILAR: Record<string, string> = { Infinity: 'INFINITY', '-Infinity': '-INFINITY', NaN: 'NAN' };

/**
 * A number column's text goes into SQL bare only when it is a number; anything else is quoted,
 * so a pasted "0 WHERE 1=1 --" is a text Oracle refuses to convert, never part of the statement.
 */
function sayiLiterali(metin: string, tip: string): string {
  const t = metin.trim();
  const ozel = OZEL_SAYILAR[t];
  if (ozel !== undefined && (tip === 'BINARY_FLOAT' || tip === 'BINARY_DOUBLE')) {
    const sabit = `${tip}_${ozel.replace('-', '')}`;
    return ozel.startsWith('-') ? `-${sabit}` : sabit;
  }
  if (JSON_SAYISI.test(noktaTamamla(t))) return t;
  return tirnak(metin);
}

/**
 * Pieces of at most `boy` UTF-16 units, cut between characters: a piece that would end inside
 * a surrogate pair ends before it, so that every piece is well-formed text on its own.
 */
export function parcala(m: string, boy: number): string[] {
  const p: string[] = [];
  for (let i = 0; i < m.length; ) {
    let son = Math.min(i + boy, m.length);
    const once = m.charCodeAt(son - 1);
    if (son < m.length && son - 1 > i && once >= 0xd800 && once <= 0xdbff) {
      const sonraki = m.charCodeAt(son);
      if (sonraki >= 0xdc00 && sonraki <= 0xdfff) son--;
    }
    p.push(m.slice(i, son));
    i = son;
  }
  return p;
}

/** The literal of one value by its column's type. */
export function sqlLiterali(d: AktarimDegeri, tipHam: string | undefined): string {
  if (d === null) return 'NULL';
  const tip = tipAdi(tipHam);
  if (ikiliHucreMi(d)) {
    if (tip === 'RAW' || tip === 'LONG RAW') return `HEXTORAW('${d.hex}')`;
    if (d.hex.length > HEX_PARCASI || d.hex === '') return 'EMPTY_BLOB()';
    return `TO_BLOB(HEXTORAW('${d.hex}'))`;
  }
  const metin = aktarimMetni(d);
  if (sayisalTipMi(tip)) return sayiLiterali(metin, tip);
  if (tip === 'DATE') return `TO_DATE(${tirnak(metin)}, 'YYYY-MM-DD HH24:MI:SS')`;
  if (tip.startsWith('TIMESTAMP') && tip.includes('WITH TIME ZONE') && !tip.includes('LOCAL')) {
    return `TO_TIMESTAMP_TZ(${tirnak(metin)}, 'YYYY-MM-DD HH24:MI:SS${metin.includes('.') ? '.FF9' : ''} TZH:TZM')`;
  }
  if (tip.startsWith('TIMESTAMP')) return `TO_TIMESTAMP(${tirnak(metin)}, 'YYYY-MM-DD HH24:MI:SS${metin.includes('.') ? '.FF9' : ''}')`;
  if (tip.startsWith('INTERVAL DAY')) return `TO_DSINTERVAL(${tirnak(metin)})`;
  if (tip.startsWith('INTERVAL YEAR')) return `TO_YMINTERVAL(${tirnak(metin)})`;
  if ((tip === 'CLOB' || tip === 'NCLOB') && metin.length > CLOB_PARCASI) {
    const islev = tip === 'NCLOB' ? 'TO_NCLOB' : 'TO_CLOB';
    return parcala(metin, CLOB_PARCASI).map((p) => `${islev}(${tirnak(p)})`).join('\n    || ');
  }
  if (tip === 'NVARCHAR2' || tip === 'NCHAR' || tip === 'NCLOB') return `N${tirnak(metin)}`;
  if (tip === '' && typeof d !== 'object' && JSON_SAYISI.test(metin)) return metin;
  return tirnak(metin);
}

/** A column name in double quotes (inner quotes doubled). */
export function kolonAdi(k: string): string {
  return `"${k.trim().replaceAll('"', '""')}"`;
}

const BASTAKI_BOSLUK = /^[ \t\v\f]+/;
const SONDAKI_BOSLUK = /[ \t\v\f]+$/;

/**
 * Does SQL*Plus read a statement that holds this text (the table as typed, a column's name inside
 * its quotes) as that one statement? SQL*Plus reads a script line by line and acts on some lines
 * even in the middle of a statement: a blank line ends it, "." or "/" alone ends or runs it, a
 * line that starts with "#" runs as a command of its own, a line that ends with ";" runs what came
 * before; what follows would be read as commands. A text that would put such a line into the
 * script, or that holds NUL or a CR, is not safe. A line break is LF, CR LF or a CR alone (as SQLcl reads).
 */
export function sqlplusMetniGuvenli(m: string): boolean {
  // SQL*Plus drops a CR at a line's end and SQLcl ends a line at one: the statement would name
  // another object.
  if (m.includes('\0') || m.includes('\r')) return false;
  const satirlar = m.split(/\r\n|\r|\n/);
  for (let i = 0; i < satirlar.length; i++) {
    const s = satirlar[i];
    const sonuncu = i === satirlar.length - 1;
    if (i > 0) {
      const sol = s.replace(BASTAKI_BOSLUK, '');
      if (sol.startsWith('#')) return false;
      const k = sol.replace(SONDAKI_BOSLUK, '');
      if (!sonuncu && (k === '' || k === '.' || k === '/')) return false;
    }
    if (!sonuncu && s.replace(SONDAKI_BOSLUK, '').endsWith(';')) return false;
  }
  return true;
}

/** The text for one line of a message: control characters, line separators and "\\" escaped. */
export function satirIciMetin(m: string): string {
  return m.replace(/[\u0000-\u001f\u007f-\u009f\u2028\u2029\\]/g, (c) => {
    const kisa: Record<string, string> = { '\n': '\\n', '\r': '\\r', '\t': '\\t', '\\': '\\\\' };
    return kisa[c] ?? `\\u${c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
  });
}

/** The first of the table text and the column names (as written) that is not safe, or null. */
export function guvensizAd(tablo: string, kolonlar: readonly string[]): string | null {
  for (const ad of [tablo, ...kolonlar.map((k) => k.trim())]) if (!sqlplusMetniGuvenli(ad)) return ad;
  return null;
}

/** The message that the script is not written for this name. */
export function guvensizAdMetni(ad: string): string {
  return cevir('grid.insert-ad-sqlplus', satirIciMetin(ad));
}

function buyukIkiliMi(d: AktarimDegeri, tip: string | undefined): d is { hex: string } {
  const t = tipAdi(tip);
  return ikiliHucreMi(d) && d.hex.length > HEX_PARCASI && t !== 'RAW' && t !== 'LONG RAW';
}

/** One statement (or block) per row; refused for a name SQL*Plus would not read inside it. */
export function insertIfadeleri(
  tablo: string,
  kolonlar: readonly string[],
  tipler: readonly string[] | undefined,
  satirlar: readonly AktarimDegeri[][],
): string[] {
  const guvensiz = guvensizAd(tablo, kolonlar);
  if (guvensiz !== null) throw new Error(guvensizAdMetni(guvensiz));
  const adlar = kolonlar.map(kolonAdi).join(', ');
  return satirlar.map((s) => {
    const degerler = s.map((d, i) => sqlLiterali(d, tipler?.[i])).join(', ');
    const insert = `INSERT INTO ${tablo} (${adlar}) VALUES (${degerler})`;
    const buyukler = s.flatMap((d, i) => (buyukIkiliMi(d, tipler?.[i]) ? [{ i, hex: d.hex }] : []));
    if (buyukler.length === 0) return `${insert};`;
    const satirlarB = ['DECLARE'];
    buyukler.forEach((_, n) => satirlarB.push(`  l${n + 1} BLOB;`));
    satirlarB.push('BEGIN', `  ${insert}`);
    satirlarB.push(`  RETURNING ${buyukler.map((b) => kolonAdi(kolonlar[b.i])).join(', ')} INTO ${buyukler.map((_, n) => `l${n + 1}`).join(', ')};`);
    buyukler.forEach((b, n) => {
      for (const p of parcala(b.hex, HEX_PARCASI)) satirlarB.push(`  DBMS_LOB.WRITEAPPEND(l${n + 1}, ${p.length / 2}, HEXTORAW('${p}'));`);
    });
    satirlarB.push('END;', '/');
    return satirlarB.join('\n');
  });
}

export function insertBetigi(
  tablo: string,
  kolonlar: readonly string[],
  tipler: readonly string[] | undefined,
  satirlar: readonly AktarimDegeri[][],
): string {
  return insertIfadeleri(tablo, kolonlar, tipler, satirlar).join('\n');
}
