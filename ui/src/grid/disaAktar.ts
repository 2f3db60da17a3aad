// The grid's exports of what it displays: the file name, the single-table name of a query, the
// export value of a cell with binary values resolved in full, and the CSV and JSON texts.
import { oracleRpc } from '../api/komutlar';
import { hucreMetni, ikiliMi, sayisalTipMi, type IkiliDeger, type Satir } from './hucre';

/** A cell as exported: null, the full upper-case hex of a binary value, or the raw value. */
export type AktarimDegeri = null | { hex: string } | string | number | boolean | object;

const KIRPILACAK = /[^A-Za-z0-9_$#-]+/g;

function iki(n: number): string {
  return String(n).padStart(2, '0');
}

/** EMP_2026-12-14_0915.csv: the last part of the name, the local date and time, the extension. */
export function aktarimDosyaAdi(ad: string | null | undefined, uzanti: string, simdi: Date = new Date()): string {
  let taban = (ad ?? '').slice((ad ?? '').lastIndexOf('.') + 1).replaceAll('"', '').trim();
  if (taban === '') taban = 'result';
  taban = taban.replace(KIRPILACAK, '_');
  const tarih = `${simdi.getFullYear()}-${iki(simdi.getMonth() + 1)}-${iki(simdi.getDate())}`;
  return `${taban}_${tarih}_${iki(simdi.getHours())}${iki(simdi.getMinutes())}.${uzanti}`;
}

const TAKMA_AD_OLMAYAN = new Set(['WHERE', 'ORDER', 'GROUP', 'CONNECT', 'START', 'FETCH', 'FOR', 'HAVING', 'UNION', 'MINUS', 'INTERSECT']);
const SONRAKI = new Set(['WHERE', 'ORDER', 'GROUP', 'CONNECT', 'START', 'FETCH', 'FOR', 'HAVING']);

/** Comments become a blank and string literals empty literals, so neither can fake a keyword. */
function sade(sql: string): string {
  let c = '';
  let i = 0;
  while (i < sql.length) {
    const s = sql[i];
    if (s === '-' && sql[i + 1] === '-') {
      const son = sql.indexOf('\n', i);
      i = son < 0 ? sql.length : son;
      c += ' ';
    } else if (s === '/' && sql[i + 1] === '*') {
      const son = sql.indexOf('*/', i + 2);
      i = son < 0 ? sql.length : son + 2;
      c += ' ';
    } else if (s === "'") {
      let j = i + 1;
      for (;;) {
        if (j >= sql.length) break;
        if (sql[j] === "'" && sql[j + 1] === "'") j += 2;
        else if (sql[j] === "'") break;
        else j++;
      }
      i = j + 1;
      c += "''";
    } else {
      c += s;
      i++;
    }
  }
  return c;
}

const AD_PARCASI = String.raw`(?:"[^"]+"|[A-Za-z_][A-Za-z0-9_$#]*)`;
const TABLO = new RegExp(String.raw`^\s+(${AD_PARCASI}(?:\s*\.\s*${AD_PARCASI})?)`);
const KELIME = /^\s*([A-Za-z_][A-Za-z0-9_$#]*)/;

/** The one table a plain SELECT reads, as written, or null. */
export function tekTabloAdi(sql: string): string | null {
  const m = sade(sql);
  if (!/^\s*SELECT\b/i.test(m)) return null;
  // A compound query reads more than one table even when its last branch looks plain.
  if (/\b(UNION|MINUS|INTERSECT)\b/i.test(m)) return null;
  const from = /\bFROM\b/gi;
  for (let f = from.exec(m); f; f = from.exec(m)) {
    const t = TABLO.exec(m.slice(f.index + 4));
    if (!t) continue;
    let kalan = m.slice(f.index + 4 + t[0].length);
    const k = KELIME.exec(kalan);
    if (k && !TAKMA_AD_OLMAYAN.has(k[1].toUpperCase())) kalan = kalan.slice(k[0].length);
    const duz = kalan.trimStart();
    const sonraki = KELIME.exec(duz);
    const sonMu = duz === '' || duz.startsWith(';') || (sonraki !== null && SONRAKI.has(sonraki[1].toUpperCase()));
    if (!sonMu) continue;
    if (/\b(JOIN|FROM)\b/i.test(kalan) || /\(\s*SELECT\b/i.test(m.slice(0, f.index))) return null;
    return t[1];
  }
  return null;
}

function bytesHex(b64: string): string {
  const ikili = atob(b64);
  let h = '';
  for (let i = 0; i < ikili.length; i++) h += ikili.charCodeAt(i).toString(16).padStart(2, '0');
  return h.toUpperCase();
}

export type IkiliOkuyucu = (token: string) => Promise<string>;

const ikiliTamOku: IkiliOkuyucu = async (token) => {
  const r = await oracleRpc<{ taban64?: unknown }>('ikiliTamOku', { token });
  if (typeof r?.taban64 !== 'string') throw new Error('ikiliTamOku');
  return r.taban64;
};

/** The full hex of a binary value: as delivered, its Base64, read by its token, else the part at hand. */
export async function ikiliHex(d: IkiliDeger, oku: IkiliOkuyucu = ikiliTamOku): Promise<string> {
  if (!d.kesildi) return d.hex.toUpperCase();
  if (typeof d.taban64 === 'string') return bytesHex(d.taban64);
  if (typeof d.token === 'string') {
    try {
      return bytesHex(await oku(d.token));
    } catch {
      // what was delivered is exported rather than nothing
    }
  }
  return d.hex.toUpperCase();
}

/** The displayed columns of the displayed rows, binary cells resolved to their full hex. */
export async function aktarimSatirlari(
  kolonlar: readonly string[],
  satirlar: readonly Satir[],
  oku: IkiliOkuyucu = ikiliTamOku,
): Promise<AktarimDegeri[][]> {
  const sonuc: AktarimDegeri[][] = [];
  for (const s of satirlar) {
    const satir: AktarimDegeri[] = [];
    for (const k of kolonlar) {
      const d = s[k];
      if (d === null || d === undefined) satir.push(null);
      else if (ikiliMi(d)) satir.push({ hex: await ikiliHex(d, oku) });
      else satir.push(d as AktarimDegeri);
    }
    sonuc.push(satir);
  }
  return sonuc;
}

/** The same rows without reading anything: truncated binary values keep the part at hand (preview). */
export function onizlemeSatirlari(kolonlar: readonly string[], satirlar: readonly Satir[]): AktarimDegeri[][] {
  return satirlar.map((s) =>
    kolonlar.map((k) => {
      const d = s[k];
      if (d === null || d === undefined) return null;
      if (ikiliMi(d)) return { hex: d.hex.toUpperCase() };
      return d as AktarimDegeri;
    }),
  );
}

export function ikiliHucreMi(d: AktarimDegeri): d is { hex: string } {
  return typeof d === 'object' && d !== null && !Array.isArray(d) && Object.keys(d).length === 1 && typeof (d as { hex?: unknown }).hex === 'string';
}

/** The text of an export value: null empty, binary its hex, else the grid's cell text. */
export function aktarimMetni(d: AktarimDegeri): string {
  if (d === null) return '';
  if (ikiliHucreMi(d)) return d.hex;
  return hucreMetni(d);
}

export interface CsvAyarlari {
  ayrac: string;
  sarmalayici: string | null;
  satirSonu: string;
  baslik: boolean;
}

export function csvMetni(kolonlar: readonly string[], satirlar: readonly AktarimDegeri[][], a: CsvAyarlari): string {
  const alan = (m: string): string => {
    const q = a.sarmalayici;
    if (!q) return m;
    if (m.includes(a.ayrac) || m.includes(q) || m.includes('\r') || m.includes('\n')) return q + m.replaceAll(q, q + q) + q;
    return m;
  };
  const satirlarMetni: string[] = [];
  if (a.baslik) satirlarMetni.push(kolonlar.map(alan).join(a.ayrac));
  for (const s of satirlar) satirlarMetni.push(s.map((d) => alan(aktarimMetni(d))).join(a.ayrac));
  return satirlarMetni.join(a.satirSonu);
}

export const JSON_SAYISI = /^-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?$/;

/** A leading "." or "-." completed to "0." or "-0.". */
export function noktaTamamla(m: string): string {
  if (m.startsWith('-.')) return '-0.' + m.slice(2);
  if (m.startsWith('.')) return '0.' + m.slice(1);
  return m;
}

function jsonDegeri(d: AktarimDegeri, tip: string | undefined): string {
  if (d === null) return 'null';
  if (ikiliHucreMi(d)) return JSON.stringify(d.hex);
  if (typeof d === 'number') return Number.isFinite(d) ? String(d) : JSON.stringify(String(d));
  const metin = aktarimMetni(d);
  if (typeof d === 'string' && sayisalTipMi(tip)) {
    const t = noktaTamamla(metin.trim());
    if (JSON_SAYISI.test(t)) return t;
  }
  return JSON.stringify(metin);
}

export function jsonMetni(kolonlar: readonly string[], tipler: readonly string[] | undefined, satirlar: readonly AktarimDegeri[][]): string {
  if (satirlar.length === 0) return '[]';
  const nesneler = satirlar.map((s) => {
    const uyeler = kolonlar.map((k, i) => `    ${JSON.stringify(k)}: ${jsonDegeri(s[i], tipler?.[i])}`);
    return `  {\n${uyeler.join(',\n')}\n  }`;
  });
  return `[\n${nesneler.join(',\n')}\n]`;
}
