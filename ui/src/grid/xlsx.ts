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

export function crc32(b: Uint8Array): number {
  let c = 0xffffffff;
  for (let i = 0; i < b.length; i++) c = CRC_TABLOSU[(c ^ b[i]) & 0xff] ^ (c >>> 8);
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

function sayfaXml(kolonlar: readonly string[], tipler: readonly string[] | undefined, satirlar: readonly AktarimDegeri[][]) {
  const harfler = kolonlar.map((_, i) => kolonHarfleri(i));
  const sayisal = kolonlar.map((_, i) => sayisalTipMi(tipler?.[i]));
  const tipsiz = kolonlar.map((_, i) => (tipler?.[i] ?? '').trim() === '');
  let kesilen = 0;
  const parcalar: string[] = [
    `${BILDIRIM}<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">`,
  ];
  kolonlar.forEach((k, i) => parcalar.push(`<c r="${harfler[i]}1" t="inlineStr"><is><t xml:space="preserve">${xmlKacis(k)}</t></is></c>`));
  parcalar.push('</row>');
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
    parcalar.push(satir + '</row>');
  });
  parcalar.push('</sheetData></worksheet>');
  return { xml: parcalar.join(''), kesilen };
}

function u16(v: DataView, o: number, n: number) {
  v.setUint16(o, n, true);
}
function u32(v: DataView, o: number, n: number) {
  v.setUint32(o, n >>> 0, true);
}

/** A stored ZIP of the parts in order. */
export function zipPaketle(parcalar: readonly { ad: string; veri: Uint8Array }[]): Uint8Array {
  const kodla = new TextEncoder();
  const adlar = parcalar.map((p) => kodla.encode(p.ad));
  const crclar = parcalar.map((p) => crc32(p.veri));
  const yerelBoyu = parcalar.reduce((t, p, i) => t + 30 + adlar[i].length + p.veri.length, 0);
  const merkezBoyu = adlar.reduce((t, a) => t + 46 + a.length, 0);
  const cikti = new Uint8Array(yerelBoyu + merkezBoyu + 22);
  const v = new DataView(cikti.buffer);
  const yerler: number[] = [];
  let o = 0;
  parcalar.forEach((p, i) => {
    yerler.push(o);
    u32(v, o, 0x04034b50);
    u16(v, o + 4, 20);
    u32(v, o + 14, crclar[i]);
    u32(v, o + 18, p.veri.length);
    u32(v, o + 22, p.veri.length);
    u16(v, o + 26, adlar[i].length);
    cikti.set(adlar[i], o + 30);
    cikti.set(p.veri, o + 30 + adlar[i].length);
    o += 30 + adlar[i].length + p.veri.length;
  });
  const merkezYeri = o;
  parcalar.forEach((p, i) => {
    u32(v, o, 0x02014b50);
    u16(v, o + 4, 20);
    u16(v, o + 6, 20);
    u32(v, o + 16, crclar[i]);
    u32(v, o + 20, p.veri.length);
    u32(v, o + 24, p.veri.length);
    u16(v, o + 28, adlar[i].length);
    u32(v, o + 42, yerler[i]);
    cikti.set(adlar[i], o + 46);
    o += 46 + adlar[i].length;
  });
  u32(v, o, 0x06054b50);
  u16(v, o + 8, parcalar.length);
  u16(v, o + 10, parcalar.length);
  u32(v, o + 12, merkezBoyu);
  u32(v, o + 16, merkezYeri);
  return cikti;
}

export function xlsxOlustur(
  kolonlar: readonly string[],
  tipler: readonly string[] | undefined,
  satirlar: readonly AktarimDegeri[][],
  sayfa: string,
): XlsxSonucu {
  const kodla = new TextEncoder();
  const { xml, kesilen } = sayfaXml(kolonlar, tipler, satirlar);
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
    ['xl/worksheets/sheet1.xml', xml],
  ];
  return { baytlar: zipPaketle(metinler.map(([ad, m]) => ({ ad, veri: kodla.encode(m) }))), kesilen };
}
