// The UI's own XLSX: one sheet of inline strings and numbers in a stored (uncompressed) ZIP, for
// the rows the grid displays. No styles, no shared strings.
import { sayisalTipMi } from './hucre';
import { aktarimMetni, JSON_SAYISI, noktaTamamla, type AktarimDegeri } from './disaAktar';

export const HUCRE_SINIRI = 32767;

const BILDIRIM = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>';

const CRC_TABLOSU = (() => {
  const t = new Uint32Array(256);
  for (let i = 0; i < 256; i++) {
    let c = i;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[i] = c >>> 0;
  }
  return t;
})();

/** The CRC-32 of the pieces one after another, as of their concatenation. */
export function crc32(...parcalar: Uint8Array[]): number {
  let c = 0xffffffff;
  for (const b of parcalar) for (let i = 0; i < b.length; i++) c = CRC_TABLOSU[(c ^ b[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** Column letters of a 0-based position: A … Z, AA, AB, … */
export function kolonHarfleri(p: number): string {
  let s = '';
  for (let n = p; ; n = Math.floor(n / 26) - 1) {
    s = String.fromCharCode(65 + (n % 26)) + s;
    if (n <= 25) break;
  }
  return s;
}

const OZEL = /[&<>"\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|_(?=x)/g;

/**
 * &, <, >, " as entities; what XML 1.0 cannot hold (C0 controls but tab, LF, CR; U+FFFE, U+FFFF)
 * as _xHHHH_, and a literal "_x" as "_x005F_x", so the workbook opens and reads back the same text.
 */
export function xmlKacis(m: string): string {
  return m.replace(OZEL, (c) => {
    switch (c) {
      case '&':
        return '&amp;';
      case '<':
        return '&lt;';
      case '>':
        return '&gt;';
      case '"':
        return '&quot;';
      default:
        return `_x${c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}_`;
    }
  });
}

/** The first n code points (a surrogate pair is never split). */
export function kodNoktasiKes(m: string, n: number): string {
  if (m.length <= n) return m;
  let sayi = 0;
  for (let i = 0; i < m.length; i++) {
    const c = m.charCodeAt(i);
    if (c >= 0xdc00 && c <= 0xdfff && i > 0) {
      const o = m.charCodeAt(i - 1);
      if (o >= 0xd800 && o <= 0xdbff) continue;  // the second half of a pair
    }
    if (sayi === n) return m.slice(0, i);
    sayi++;
  }
  return m;
}

export function sayfaAdi(ad: string): string {
  const s = ad.replace(/[:\\/?*[\]]/g, ' ').trim();
  return Array.from(s === '' ? 'Sheet1' : s).slice(0, 31).join('');
}

const TIPSIZ_SAYI = /^-?\d+(?:\.\d+)?$/;

export interface XlsxSonucu {
  baytlar: Uint8Array;
  kesilen: number;
}

/** The file as byte pieces in order: their concatenation is the workbook. */
export interface XlsxParcalari {
  parcalar: Uint8Array[];
  boyut: number;
  kesilen: number;
}

// Rows encoded together into one piece of the sheet: a few megabytes of text at most, so a
// million rows never make one string past the engine's limit.
export const PARCA_SATIRI = 5000;

function sayfaXml(
  kolonlar: readonly string[],
  tipler: readonly string[] | undefined,
  satirlar: readonly AktarimDegeri[][],
  parcaSatiri: number,
): { parcalar: Uint8Array[]; kesilen: number } {
  const kodla = new TextEncoder();
  const harfler = kolonlar.map((_, i) => kolonHarfleri(i));
  const sayisal = kolonlar.map((_, i) => sayisalTipMi(tipler?.[i]));
  const tipsiz = kolonlar.map((_, i) => (tipler?.[i] ?? '').trim() === '');
  let kesilen = 0;
  const parcalar: Uint8Array[] = [];
  let metin: string[] = [
    `${BILDIRIM}<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">`,
  ];
  const bosalt = () => {
    parcalar.push(kodla.encode(metin.join('')));
    metin = [];
  };
  kolonlar.forEach((k, i) => metin.push(`<c r="${harfler[i]}1" t="inlineStr"><is><t xml:space="preserve">${xmlKacis(k)}</t></is></c>`));
  metin.push('</row>');
  satirlar.forEach((s, r) => {
    const no = r + 2;
    let satir = `<row r="${no}">`;
    for (let i = 0; i < kolonlar.length; i++) {
      const d = s[i];
      if (d === null || d === undefined) continue;
      let m = aktarimMetni(d);
      if (m.length > HUCRE_SINIRI) {
        const kesik = kodNoktasiKes(m, HUCRE_SINIRI);
        if (kesik !== m) kesilen++;
        m = kesik;
      }
      const tamam = noktaTamamla(m);
      if ((sayisal[i] && JSON_SAYISI.test(tamam)) || (tipsiz[i] && TIPSIZ_SAYI.test(m))) {
        satir += `<c r="${harfler[i]}${no}"><v>${sayisal[i] ? tamam : m}</v></c>`;
      } else {
        satir += `<c r="${harfler[i]}${no}" t="inlineStr"><is><t xml:space="preserve">${xmlKacis(m)}</t></is></c>`;
      }
    }
    metin.push(satir + '</row>');
    if ((r + 1) % parcaSatiri === 0) bosalt();
  });
  metin.push('</sheetData></worksheet>');
  bosalt();
  return { parcalar, kesilen };
}

function u16(v: DataView, o: number, n: number) {
  v.setUint16(o, n, true);
}
function u32(v: DataView, o: number, n: number) {
  v.setUint32(o, n >>> 0, true);
}

/**
 * A stored ZIP of the parts in order, as pieces: each part's header, then its own pieces as they
 * are, then the central directory. Sizes past 4 GiB cannot be written without ZIP64: refused.
 */
export function zipParcalari(parcalar: readonly { ad: string; veri: readonly Uint8Array[] }[]): Uint8Array[] {
  const kodla = new TextEncoder();
  const cikti: Uint8Array[] = [];
  const merkez: Uint8Array[] = [];
  let o = 0;
  for (const p of parcalar) {
    const ad = kodla.encode(p.ad);
    const boy = p.veri.reduce((t, b) => t + b.length, 0);
    if (o + 30 + ad.length + boy > 0xffffffff) throw new RangeError('xlsx: 4 GiB');
    const crc = crc32(...p.veri);
    const yerel = new Uint8Array(30 + ad.length);
    const v = new DataView(yerel.buffer);
    u32(v, 0, 0x04034b50);
    u16(v, 4, 20);
    u32(v, 14, crc);
    u32(v, 18, boy);
    u32(v, 22, boy);
    u16(v, 26, ad.length);
    yerel.set(ad, 30);
    const m = new Uint8Array(46 + ad.length);
    const w = new DataView(m.buffer);
    u32(w, 0, 0x02014b50);
    u16(w, 4, 20);
    u16(w, 6, 20);
    u32(w, 16, crc);
    u32(w, 20, boy);
    u32(w, 24, boy);
    u16(w, 28, ad.length);
    u32(w, 42, o);
    m.set(ad, 46);
    merkez.push(m);
    cikti.push(yerel, ...p.veri);
    o += yerel.length + boy;
  }
  const merkezBoyu = merkez.reduce((t, m) => t + m.length, 0);
  const son = new Uint8Array(22);
  const v = new DataView(son.buffer);
  u32(v, 0, 0x06054b50);
  u16(v, 8, parcalar.length);
  u16(v, 10, parcalar.length);
  u32(v, 12, merkezBoyu);
  u32(v, 16, o);
  cikti.push(...merkez, son);
  return cikti;
}

/** The pieces as one buffer. */
export function birlestir(parcalar: readonly Uint8Array[]): Uint8Array {
  const cikti = new Uint8Array(parcalar.reduce((t, p) => t + p.length, 0));
  let o = 0;
  for (const p of parcalar) {
    cikti.set(p, o);
    o += p.length;
  }
  return cikti;
}

/** A stored ZIP of the parts in order. */
export function zipPaketle(parcalar: readonly { ad: string; veri: Uint8Array }[]): Uint8Array {
  return birlestir(zipParcalari(parcalar.map((p) => ({ ad: p.ad, veri: [p.veri] }))));
}

export function xlsxParcalariOlustur(
  kolonlar: readonly string[],
  tipler: readonly string[] | undefined,
  satirlar: readonly AktarimDegeri[][],
  sayfa: string,
  parcaSatiri = PARCA_SATIRI,
): XlsxParcalari {
  const kodla = new TextEncoder();
  const { parcalar: sayfaParcalari, kesilen } = sayfaXml(kolonlar, tipler, satirlar, Math.max(1, parcaSatiri));
  const metinler: [string, string][] = [
    [
      '[Content_Types].xml',
      `${BILDIRIM}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>`,
    ],
    [
      '_rels/.rels',
      `${BILDIRIM}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>`,
    ],
    [
      'xl/workbook.xml',
      `${BILDIRIM}<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="${xmlKacis(sayfaAdi(sayfa))}" sheetId="1" r:id="rId1"/></sheets></workbook>`,
    ],
    [
      'xl/_rels/workbook.xml.rels',
      `${BILDIRIM}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>`,
    ],
  ];
  const parcalar = zipParcalari([
    ...metinler.map(([ad, m]) => ({ ad, veri: [kodla.encode(m)] })),
    { ad: 'xl/worksheets/sheet1.xml', veri: sayfaParcalari },
  ]);
  return { parcalar, boyut: parcalar.reduce((t, p) => t + p.length, 0), kesilen };
}

export function xlsxOlustur(
  kolonlar: readonly string[],
  tipler: readonly string[] | undefined,
  satirlar: readonly AktarimDegeri[][],
  sayfa: string,
): XlsxSonucu {
  const { parcalar, kesilen } = xlsxParcalariOlustur(kolonlar, tipler, satirlar, sayfa);
  return { baytlar: birlestir(parcalar), kesilen };
}
