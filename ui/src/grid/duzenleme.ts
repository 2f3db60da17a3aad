// Grid edits: the ROWID query, the statements that write the pending changes, the literal of an
// edited text, and the rows a pasted text becomes.
import { JSON_SAYISI } from './disaAktar';
import { kolonAdi, sqlLiterali } from './insertBetigi';
import { DUZENLEME_TAKMA_ADI } from './hucre';

/** Pending changes: row key → column → new text ("" is NULL). */
export type Degisenler = Readonly<Record<string, Readonly<Record<string, string>>>>;

export const YENI_ONEKI = '__yeni:';

function tirnak(m: string): string {
  return `'${m.replaceAll("'", "''")}'`;
}

const YILDIZ = /^(\s*SELECT\s+)(?:(?:"[^"]+"|[A-Za-z_][A-Za-z0-9_$#]*)\s*\.\s*)?\*/i;

/** The statement with the row's ROWID as the first column; null when it does not select the star. */
export function rowidEkle(sql: string, sonEk: string): string | null {
  const m = YILDIZ.exec(sql);
  if (!m) return null;
  return `SELECT ROWID AS "${DUZENLEME_TAKMA_ADI}", ${sonEk}.*${sql.slice(m[0].length)}`;
}

const TARIH = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/;
const ZAMAN = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{1,9}$/;

/**
 * The literal of an edited text. Typed columns take the export's typed literal (a NUMBER-like
 * column's text goes bare only when it is a number: a pasted "0 WHERE 1=1 --" stays a quoted
 * text and cannot turn the statement into one that changes every row).
 */
export function duzenlemeDegeri(metin: string | null, tip: string | undefined): string {
  if (metin === null || metin === '') return 'NULL';
  if (tip !== undefined && tip.trim() !== '') return sqlLiterali(metin, tip);
  if (JSON_SAYISI.test(metin)) return metin;
  if (TARIH.test(metin)) return `TO_DATE(${tirnak(metin)}, 'YYYY-MM-DD HH24:MI:SS')`;
  if (ZAMAN.test(metin)) return `TO_TIMESTAMP(${tirnak(metin)}, 'YYYY-MM-DD HH24:MI:SS.FF9')`;
  return tirnak(metin);
}

export type Tipler = Readonly<Record<string, string | undefined>>;

export function updateOlustur(tablo: string, degisen: Readonly<Record<string, string>>, tipler: Tipler, anahtar: string): string {
  const atamalar = Object.entries(degisen).map(([k, v]) => `    ${kolonAdi(k)} = ${duzenlemeDegeri(v, tipler[k])}`);
  return `UPDATE ${tablo} SET\n${atamalar.join(',\n')}\nWHERE ROWID = ${tirnak(anahtar)}`;
}

export function insertOlustur(tablo: string, degisen: Readonly<Record<string, string>>, tipler: Tipler): string {
  const e = Object.entries(degisen);
  return `INSERT INTO ${tablo} (${e.map(([k]) => kolonAdi(k)).join(', ')})\nVALUES (${e.map(([k, v]) => duzenlemeDegeri(v, tipler[k])).join(', ')})`;
}

export function deleteOlustur(tablo: string, anahtar: string): string {
  return `DELETE FROM ${tablo}\nWHERE ROWID = ${tirnak(anahtar)}`;
}

/** A column the user may edit: not the ROWID (in any case, or as the edit alias), not a binary one. */
export function duzenlenebilirKolonMu(kolon: string, tip: string | undefined, deger: unknown): boolean {
  if (kolon === DUZENLEME_TAKMA_ADI || kolon.trim().toUpperCase() === 'ROWID') return false;
  const t = (tip ?? '').trim().toUpperCase();
  // Its text in the grid is a summary, not the value: written back it would destroy the value.
  if (t === 'BLOB' || t === 'RAW' || t === 'LONG RAW' || t === 'BFILE') return false;
  return !(typeof deger === 'object' && deger !== null && (deger as { __ikili?: unknown }).__ikili === true);
}

/** The pending changes after one edit: a text equal to the loaded one (null as "") is dropped. */
export function degisiklikUygula(d: Degisenler, anahtar: string, kolon: string, metin: string, ilk: unknown): Degisenler {
  const yuklenen = ilk === null || ilk === undefined ? '' : typeof ilk === 'string' ? ilk : String(ilk);
  const satir = { ...(d[anahtar] ?? {}) };
  if (metin === yuklenen) delete satir[kolon];
  else satir[kolon] = metin;
  const sonuc = { ...d };
  if (Object.keys(satir).length === 0) delete sonuc[anahtar];
  else sonuc[anahtar] = satir;
  return sonuc;
}

export function degisenSayisi(d: Degisenler): number {
  return Object.values(d).reduce((t, s) => t + Object.keys(s).length, 0);
}

/** The statements for the rows in order: INSERT for a new row, UPDATE for a ROWID key. */
export function uygulamaIfadeleri(
  tablo: string,
  anahtarlar: readonly string[],
  d: Degisenler,
  tipler: Tipler,
): { ifadeler: string[]; kaynaklar: string[]; insertSayisi: number } {
  const ifadeler: string[] = [];
  const kaynaklar: string[] = [];
  let insertSayisi = 0;
  for (const a of anahtarlar) {
    const s = d[a];
    if (a === '' || !s || Object.keys(s).length === 0) continue;
    kaynaklar.push(a);
    if (a.startsWith(YENI_ONEKI)) {
      ifadeler.push(insertOlustur(tablo, s, tipler));
      insertSayisi++;
    } else {
      ifadeler.push(updateOlustur(tablo, s, tipler, a));
    }
  }
  return { ifadeler, kaynaklar, insertSayisi };
}

/**
 * Tab-separated lines as the grid copies them: a field in double quotes may hold tabs, line
 * breaks and doubled quotes. CR LF is LF, one final LF is dropped.
 */
export function tsvOku(metin: string): string[][] {
  let m = metin.replace(/\r\n/g, '\n');
  if (m.endsWith('\n')) m = m.slice(0, -1);
  if (m === '') return [];
  const satirlar: string[][] = [];
  let satir: string[] = [];
  let alan = '';
  let tirnakta = false;
  let alanBasi = true;
  for (let i = 0; i < m.length; i++) {
    const c = m[i];
    if (tirnakta) {
      if (c !== '"') alan += c;
      else if (m[i + 1] === '"') {
        alan += '"';
        i++;
      } else tirnakta = false;
      continue;
    }
    if (c === '"' && alanBasi) {
      tirnakta = true;
      alanBasi = false;
      continue;
    }
    alanBasi = c === '\t' || c === '\n';
    if (c === '\t') {
      satir.push(alan);
      alan = '';
    } else if (c === '\n') {
      satir.push(alan);
      satirlar.push(satir);
      satir = [];
      alan = '';
    } else alan += c;
  }
  satir.push(alan);
  satirlar.push(satir);
  return satirlar;
}

/**
 * The new rows a pasted text makes: a header line equal to the displayed columns is dropped;
 * fields start at column 0 when the widest line covers every column or nothing is selected,
 * else at the selection's first column; fields past the last column, empty ones and those on a
 * ROWID column are dropped.
 */
export function yapistirmaSatirlari(metin: string, kolonlar: readonly string[], secimKolonu: number | null): Record<string, string>[] {
  let satirlar = tsvOku(metin);
  if (satirlar.length > 0 && satirlar[0].length > 1 && satirlar[0].length === kolonlar.length && satirlar[0].every((a, i) => a === kolonlar[i])) {
    satirlar = satirlar.slice(1);
  }
  if (satirlar.length === 0) return [];
  const genis = Math.max(...satirlar.map((s) => s.length));
  const bas = genis >= kolonlar.length || secimKolonu === null ? 0 : secimKolonu;
  return satirlar.map((s) => {
    const r: Record<string, string> = {};
    s.forEach((a, i) => {
      const k = kolonlar[bas + i];
      if (k === undefined || a === '' || k === DUZENLEME_TAKMA_ADI || k.trim().toUpperCase() === 'ROWID') return;
      r[k] = a;
    });
    return r;
  });
}


/**
 * The displayed order in edit mode: rows added in the grid come last, in the order they were
 * added, whatever the sort or the filter does with the loaded rows, so the grid always ends with
 * the row waiting to be filled in.
 */
export function yeniSatirlarSonda<S extends ArrayLike<number>>(sira: S, satirlar: readonly Record<string, unknown>[]): S | number[] {
  const yeniMi = (i: number) => {
    const a = satirlar[i]?.[DUZENLEME_TAKMA_ADI];
    return typeof a === 'string' && a.startsWith(YENI_ONEKI);
  };
  const yeniler: number[] = [];
  for (let i = 0; i < satirlar.length; i++) if (yeniMi(i)) yeniler.push(i);
  if (yeniler.length === 0) return sira;
  return [...Array.from(sira).filter((i) => !yeniMi(i)), ...yeniler];
}
