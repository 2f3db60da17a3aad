// The import readers against hostile and unlucky files: columns past XFD, tags left unclosed,
// one enormous field, byte-order marks, a quote left open; and seeded property runs of both
// readers against a plain model of their rules.
import { describe, expect, it } from 'vitest';
import { ayiracBul, CSV_AZAMI_ALAN, csvCoz, csvOku } from './csvOku';
import { kolonNo, XLSX_AZAMI_KOLON, xlsxOku } from './xlsxOku';
import { bomKodlamasi, metneCevir } from './VeriAktarDiyalogu';
import { sayfaXml, zipOlustur } from '../test/zipOlustur';

const sayfa = async (xml: string, yontem = 8) => zipOlustur([{ ad: 'xl/worksheets/sheet1.xml', metin: xml, yontem }]);

/** A small seeded generator (an LCG), so that every run sees the same cases. */
function uretec(tohum: number) {
  let s = tohum >>> 0;
  const sayi = (n: number) => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s % n;
  };
  return { sayi, sec: <T>(l: readonly T[]): T => l[sayi(l.length)] };
}

describe('xlsxOku refuses a sheet wider than a spreadsheet', () => {
  it.each<[string, string, string | null]>([
    ['the last column', '<c r="XFD1" t="inlineStr"><is><t>son</t></is></c>', null],
    ['one column past it', '<c r="XFE1"><v>1</v></c>', 'xlsx: cell XFE1 is past the last column (XFD) in row 1'],
    ['a seven-letter column', '<c r="ZZZZZZZ1"><v>1</v></c>', 'xlsx: cell ZZZZZZZ1 is past the last column (XFD) in row 1'],
    ['a reference of a million letters', `<c r="${'Z'.repeat(1_000_000)}1"><v>1</v></c>`, `xlsx: cell ${'Z'.repeat(20)}… is past the last column (XFD) in row 1`],
  ])('%s', async (_, hucre, hata) => {
    const okunan = xlsxOku(await sayfa(sayfaXml([hucre])));
    if (hata === null) {
      const [satir] = await okunan;
      expect(satir.length).toBe(XLSX_AZAMI_KOLON);
      expect(satir[XLSX_AZAMI_KOLON - 1]).toBe('son');
    } else await expect(okunan).rejects.toThrow(hata);
  });

  it('counts cells without a reference against the same bound', async () => {
    const tam = '<c><v>1</v></c>'.repeat(XLSX_AZAMI_KOLON);
    expect((await xlsxOku(await sayfa(sayfaXml([tam]))))[0].length).toBe(XLSX_AZAMI_KOLON);
    await expect(xlsxOku(await sayfa(sayfaXml([`${tam}<c><v>2</v></c>`])))).rejects.toThrow('xlsx: cell #16385 is past the last column (XFD) in row 1');
  });

  it('stops counting letters once past the last column', () => {
    expect([kolonNo('A1'), kolonNo('XFD7'), kolonNo('xfd')]).toEqual([0, XLSX_AZAMI_KOLON - 1, XLSX_AZAMI_KOLON - 1]);
    expect(kolonNo('ZZZZZZZZZZZZZZZZZZZZ1')).toBeGreaterThanOrEqual(XLSX_AZAMI_KOLON);
    expect(kolonNo('1')).toBe(-1);
  });
});

describe('xlsxOku reads tags left open in one pass', () => {
  // Each of these took a pattern of the old reader a time growing with the square of the count.
  it.each<[string, string, string[][]]>([
    ['unclosed cells', `<row>${'<c '.repeat(200_000)}</row>`, [[]]],
    ['unclosed cells, then a good one', `<row>${'<c r="A1" '.repeat(50_000)}><v>1</v></c></row><row><c r="B2"><v>2</v></c></row>`, [['1'], ['', '2']]],
    ['cells without an end tag', `<row>${'<c r="A1">x'.repeat(100_000)}</row>`, [[]]],
    ['unclosed rows', `${'<row '.repeat(200_000)}`, []],
    ['rows without an end tag', `${'<row>'.repeat(100_000)}<row r="9"/>`, [[]]],
    ['unclosed texts', `<row><c t="inlineStr"><is>${'<t '.repeat(100_000)}</is></c></row>`, [['']]],
  ])('%s', async (_, govde, beklenen) => {
    const xml = `<worksheet><sheetData>${govde}</sheetData></worksheet>`;
    expect(await xlsxOku(await sayfa(xml))).toEqual(beklenen);
  });

  it('reads shared strings and styles whose tags are left open', async () => {
    const b = await zipOlustur([
      { ad: 'xl/worksheets/sheet1.xml', metin: sayfaXml(['<c r="A1" t="s"><v>0</v></c><c r="B1" s="0"><v>45000</v></c>']) },
      { ad: 'xl/sharedStrings.xml', metin: `<sst><si><t>ilk</t></si>${'<si '.repeat(100_000)}</sst>` },
      { ad: 'xl/styles.xml', metin: `<styleSheet><numFmt numFmtId="164" formatCode="dd.mm.yyyy"/>${'<numFmt numFmtId="1'.repeat(50_000)}<cellXfs><xf numFmtId="164"/></cellXfs></styleSheet>` },
    ]);
    expect(await xlsxOku(b)).toEqual([['ilk', '2023-03-15 00:00:00']]);
  });
});

describe('csvOku on large and unusual text', () => {
  it('reads one line of 20 million characters as one cell', () => {
    const uzun = 'x'.repeat(20_000_000);
    const [satir] = csvOku(`${uzun},"${uzun}"`);
    expect(satir.map((h) => h.length)).toEqual([20_000_000, 20_000_000]);
  });

  it.each<[string, string, string[][], boolean]>([
    ['a quote left open at the end', 'a,b\n1,"iki\n3,4', [['a', 'b'], ['1', 'iki\n3,4']], true],
    ['a quote opened by the last character', 'a,"', [['a', '']], true],
    ['a doubled quote at the end of a closed field', 'a,"x"""', [['a', 'x"']], false],
    ['a quote after text', 'a,b"c', [['a', 'b"c']], false],
    ['text after a closed quote', 'a,"x"y', [['a', 'xy']], false],
    ['a second quote after a blank quoted section opens again', 'a," " "b;c"', [['a', '  b;c']], false],
  ])('%s', (_, metin, satirlar, acik) => {
    expect(csvCoz(metin)).toEqual({ satirlar, acikTirnak: acik });
  });

  it('refuses a row wider than a spreadsheet', () => {
    expect(csvOku(`${'a,'.repeat(CSV_AZAMI_ALAN - 1)}a`)[0].length).toBe(CSV_AZAMI_ALAN);
    expect(() => csvOku(`a\n${','.repeat(CSV_AZAMI_ALAN)}`)).toThrow('csv: more than 16384 fields in row 2');
  });
});

describe('the text of the bytes', () => {
  const kodla16 = (s: string, be: boolean) => {
    const b = new Uint8Array(2 + s.length * 2);
    b.set(be ? [0xfe, 0xff] : [0xff, 0xfe]);
    for (let i = 0; i < s.length; i++) {
      const k = s.charCodeAt(i);
      b[2 + i * 2 + (be ? 1 : 0)] = k & 0xff;
      b[2 + i * 2 + (be ? 0 : 1)] = k >> 8;
    }
    return b;
  };
  const metin = 'ad;şehir\nAyşe;İzmir 😀';
  it.each<[string, Uint8Array, string, string | undefined]>([
    ['UTF-16LE with its mark, whatever the setting', kodla16(metin, false), 'windows-1254', 'utf-16le'],
    ['UTF-16BE with its mark', kodla16(metin, true), 'utf-8', 'utf-16be'],
    ['UTF-8 with its mark, the setting Windows-1254', new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode(metin)]), 'windows-1254', 'utf-8'],
    ['UTF-8 without a mark in the setting', new TextEncoder().encode(metin), 'utf-8', undefined],
  ])('%s', (_, bayt, ayar, bom) => {
    expect(bomKodlamasi(bayt)).toBe(bom);
    expect(csvOku(metneCevir(bayt, ayar))).toEqual([['ad', 'şehir'], ['Ayşe', 'İzmir 😀']]);
  });
  it('reads bytes without a mark in the chosen encoding', () => {
    expect(metneCevir(new Uint8Array([0x41, 0xde, 0xfd]), 'windows-1254')).toBe('AŞı');
  });
});

// The reading rules, one character at a time, as a model to compare the reader with.
function csvModeli(girdi: string, ayirac: string): { satirlar: string[][]; acikTirnak: boolean } {
  const metin = girdi.charCodeAt(0) === 0xfeff ? girdi.slice(1) : girdi;
  const satirlar: string[][] = [];
  let satir: string[] = [];
  let alan = '';
  let alanVar = false;
  let icerde = false;
  for (let i = 0; i < metin.length; i++) {
    const k = metin[i];
    if (icerde) {
      if (k === '"') {
        if (metin[i + 1] === '"') {
          alan += '"';
          i++;
        } else icerde = false;
      } else alan += k;
      continue;
    }
    if (k === '"' && alan.trim() === '') {
      icerde = true;
      alanVar = true;
    } else if (k === ayirac) {
      satir.push(alan);
      alan = '';
      alanVar = true;
    } else if (k === '\n' || k === '\r') {
      if (k === '\r' && metin[i + 1] === '\n') i++;
      satir.push(alan);
      satirlar.push(satir);
      satir = [];
      alan = '';
      alanVar = false;
    } else {
      alan += k;
      alanVar = true;
    }
  }
  if (alanVar || satir.length > 0) {
    satir.push(alan);
    satirlar.push(satir);
  }
  while (satirlar.length > 0 && satirlar[satirlar.length - 1].every((h) => h === '')) satirlar.pop();
  return { satirlar, acikTirnak: icerde };
}

describe('csvOku, seeded property runs', () => {
  const PARCALAR = ['a', 'b', ' ', '"', '""', ';', ',', '\t', '\n', '\r', '\r\n', 'ş', '😀', '\uFEFF', '\u00a0'];

  it('reads any text as the character-by-character rules do', () => {
    const u = uretec(73);
    for (let tur = 0; tur < 3000; tur++) {
      const metin = Array.from({ length: u.sayi(40) }, () => u.sec(PARCALAR)).join('');
      // The delimiter is the reader's own choice; the model reads with the same one.
      const ayirac = ayiracBul(metin.charCodeAt(0) === 0xfeff ? metin.slice(1) : metin);
      expect(csvCoz(metin), JSON.stringify(metin)).toEqual(csvModeli(metin, ayirac));
    }
  });

  it('reads back the rows a writer quoted, whatever they hold', () => {
    const u = uretec(1307);
    const HARFLER = ['x', 'Y', ' ', '"', ';', ',', '\t', '\n', '\r\n', 'ç', '€', '😀', "'"];
    for (let tur = 0; tur < 500; tur++) {
      const kolon = 2 + u.sayi(5);
      const satirlar = Array.from({ length: 1 + u.sayi(15) }, (_, r) =>
        Array.from({ length: kolon }, () =>
          Array.from({ length: u.sayi(6) }, () => u.sec(HARFLER))
            // Line breaks only below the ten lines the delimiter is guessed from.
            .filter((h) => r >= 10 || (h !== '\n' && h !== '\r\n'))
            .join(''),
        ),
      );
      satirlar[satirlar.length - 1][0] = 'son';
      const yaz = (h: string) => (/[";,\t\r\n]|^\s|\s$/.test(h) ? `"${h.replaceAll('"', '""')}"` : h);
      const metin = satirlar.map((s) => s.map(yaz).join(';')).join(u.sayi(2) ? '\r\n' : '\n');
      expect(csvCoz(metin), JSON.stringify(metin)).toEqual({ satirlar, acikTirnak: false });
    }
  });
});

// The sheet's rows and cells by the patterns of the first reader, as a model for small sheets.
function sayfaModeli(xml: string): string[][] {
  const satirlar: string[][] = [];
  for (const sm of xml.matchAll(/<row\b[^>]*?(?:\/>|>([\s\S]*?)<\/row>)/g)) {
    const satir: string[] = [];
    for (const hm of (sm[1] ?? '').matchAll(/<c\b([^>]*?)(?:\/>|>([\s\S]*?)<\/c>)/g)) {
      const oz = hm[1];
      const govde = hm[2] ?? '';
      const r = /(?:^|\s)r="([^"]*)"/.exec(oz);
      const kolon = r ? kolonNo(r[1]) : -1;
      if (kolon >= 0) while (satir.length < kolon) satir.push('');
      const tur = /(?:^|\s)t="([^"]*)"/.exec(oz)?.[1] ?? 'n';
      const v = /<v\b[^>]*?(?:\/>|>([\s\S]*?)<\/v>)/.exec(govde)?.[1] ?? '';
      if (tur === 'inlineStr') {
        let s = '';
        for (const t of govde.matchAll(/<t\b[^>]*?(?:\/>|>([\s\S]*?)<\/t>)/g)) s += t[1] ?? '';
        satir.push(s);
      } else if (tur === 'b') satir.push(v === '1' ? '1' : '0');
      else satir.push(v);
    }
    satirlar.push(satir);
  }
  return satirlar;
}

describe('xlsxOku, seeded property runs', () => {
  it('reads sheets of random tags as the patterns of the first reader did', async () => {
    const PARCALAR = [
      '<row>', '</row>', '<row r="2"/>', '<row ', '<rows>', '<c r="B1">', '<c r="A7" t="b">', '<c t="inlineStr">', '<c>', '<c ',
      '<col>', '</c>', '<c/>', '<v>', '</v>', '<v/>', '1', 'x', '<is><t>', '</t></is>', '<t>', '</t>', '>', '/>', ' ', '"', 'r="C3"',
    ];
    const u = uretec(2024);
    for (let tur = 0; tur < 300; tur++) {
      const govde = Array.from({ length: u.sayi(30) }, () => u.sec(PARCALAR)).join('');
      const xml = `<worksheet><sheetData>${govde}</sheetData></worksheet>`;
      expect(await xlsxOku(await sayfa(xml, 0)), govde).toEqual(sayfaModeli(xml));
    }
  });

  it('reads back what a writer put in random places', async () => {
    const u = uretec(99);
    const harf = (k: number): string => (k >= 26 ? harf(Math.floor(k / 26) - 1) : '') + String.fromCharCode(65 + (k % 26));
    for (let tur = 0; tur < 40; tur++) {
      const beklenen: string[][] = [];
      const satirXml: string[] = [];
      for (let r = 0; r < 1 + u.sayi(8); r++) {
        const satir: string[] = [];
        let xml = '';
        for (let k = u.sayi(3); k < 40 && satir.length < 30; k += 1 + u.sayi(4)) {
          while (satir.length < k) satir.push('');
          const deger = Array.from({ length: u.sayi(5) }, () => u.sec(['a', '<', '&', '"', "'", 'ş', '😀', ' '])).join('');
          const kacis = deger.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('"', '&quot;');
          xml += `<c r="${harf(k)}${r + 1}" t="inlineStr"><is><t xml:space="preserve">${kacis}</t></is></c>`;
          satir.push(deger);
        }
        beklenen.push(satir);
        satirXml.push(xml);
      }
      expect(await xlsxOku(await sayfa(sayfaXml(satirXml)))).toEqual(beklenen);
    }
  });
});
