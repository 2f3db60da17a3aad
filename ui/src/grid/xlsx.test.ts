import { describe, expect, it } from 'vitest';
import { dosyaylaCalistir, KAYNAK_KOKU } from '../test/disAraclar.mjs';
import { birlestir, crc32, kodNoktasiKes, kolonHarfleri, sayfaAdi, xlsxOlustur, xlsxParcalariOlustur, xmlKacis } from './xlsx';

const kodla = new TextEncoder();

/** The workbook as openpyxl reads it: the sheet title and each row's cells as [type, value]. */
function openpyxl(baytlar: Uint8Array): { ad: string; satirlar: Record<string, [string, unknown]>[] } {
  return JSON.parse(dosyaylaCalistir(baytlar, 'k.xlsx', '/usr/bin/python3', [`${KAYNAK_KOKU}tests/export/xlsx_oku.py`]));
}

describe('XLSX parts', () => {
  it.each([
    [0, 'A'],
    [25, 'Z'],
    [26, 'AA'],
    [701, 'ZZ'],
    [702, 'AAA'],
  ])('column %i is %s', (p, h) => expect(kolonHarfleri(p)).toBe(h));

  it('computes the ZIP CRC-32', () => {
    expect(crc32(new Uint8Array())).toBe(0);
    expect(crc32(kodla.encode('123456789'))).toBe(0xcbf43926);
    expect(crc32(kodla.encode('1234'), new Uint8Array(), kodla.encode('56789'))).toBe(0xcbf43926);
  });

  it.each([
    ['Q1/Q2*', 'Q1 Q2'],
    ['  ', 'Sheet1'],
    ['[a]:b\\c?', 'a  b c'],
    ['x'.repeat(40), 'x'.repeat(31)],
  ])('sheet name %j → %j', (g, c) => expect(sayfaAdi(g)).toBe(c));

  it.each([
    ['x<y&"', 'x&lt;y&amp;&quot;'],
    ["it's\t\n", "it's\t\n"],
    ['a\u0001b\u001f', 'a_x0001_b_x001F_'],
    ['_x0041_', '_x005F_x0041_'],
    ['\uFFFE', '_xFFFE_'],
  ])('escapes %j', (g, c) => expect(xmlKacis(g)).toBe(c));

  it('cuts on a code point boundary', () => {
    expect(kodNoktasiKes('a😀b', 2)).toBe('a😀');
    expect(kodNoktasiKes('abc', 5)).toBe('abc');
  });
});

describe('XLSX read back by openpyxl', () => {
  it('writes numbers by column type, strings inline, nulls as gaps and cuts long texts', () => {
    const uzun = 'q'.repeat(32766) + '😀😀';
    const { baytlar, kesilen } = xlsxOlustur(
      ['N', 'S', 'T', 'B'],
      ['NUMBER', 'VARCHAR2', '', 'BLOB'],
      [
        ['.5', '007', '12', { hex: '0AFF' }],
        ['-.5', 'x<y', '1e3', null],
        [null, uzun, '-3.25', 'ctl\u0001'],
      ],
      'Q1/Q2*',
    );
    expect(kesilen).toBe(1);
    const o = openpyxl(baytlar);
    expect(o.ad).toBe('Q1 Q2');
    expect(o.satirlar).toEqual([
      { A1: ['s', 'N'], B1: ['s', 'S'], C1: ['s', 'T'], D1: ['s', 'B'] },
      { A2: ['n', 0.5], B2: ['s', '007'], C2: ['n', 12], D2: ['s', '0AFF'] },
      { A3: ['n', -0.5], B3: ['s', 'x<y'], C3: ['s', '1e3'] },
      // openpyxl hands the _xHHHH_ escape back as written (spreadsheet programs decode it); a raw
      // control character would have made the sheet unreadable to it.
      { B4: ['s', 'q'.repeat(32766) + '😀'], C4: ['n', -3.25], D4: ['s', 'ctl_x0001_'] },
    ]);
  });

  it('opens with no rows and passes unzip -t', () => {
    const { baytlar } = xlsxOlustur(['A'], undefined, [], '');
    expect(openpyxl(baytlar).satirlar).toEqual([{ A1: ['s', 'A'] }]);
    expect(dosyaylaCalistir(baytlar, 'b.xlsx', 'unzip', ['-t'])).toContain('No errors detected');
  });
});

describe('XLSX in pieces', () => {
  const kolonlar = ['ID', 'AD', 'NOT'];
  const tipler = ['NUMBER', 'VARCHAR2', 'CLOB'];
  const satirlar = Array.from({ length: 23 }, (_, i) => [String(i), `ad ${i} <${'ş'.repeat(i % 4)}>`, i % 5 ? `😀 ${i}` : null]);
  const butun = xlsxOlustur(kolonlar, tipler, satirlar, 'Sonuç').baytlar;

  it.each([1, 2, 7, 22, 23, 24, 5000])('gives the same bytes with %i rows a piece', (n) => {
    const { parcalar, boyut } = xlsxParcalariOlustur(kolonlar, tipler, satirlar, 'Sonuç', n);
    expect(boyut).toBe(butun.length);
    expect(birlestir(parcalar)).toEqual(butun);
    // four small parts (header and text each), the sheet's header and its pieces, five directory
    // entries and the end record
    expect(parcalar.length).toBe(8 + 1 + (Math.floor(satirlar.length / n) + 1) + 5 + 1);
  });

  it('reads back row for row when written in pieces', () => {
    const { parcalar } = xlsxParcalariOlustur(kolonlar, tipler, satirlar, 'Sonuç', 4);
    const o = openpyxl(birlestir(parcalar));
    expect(o.satirlar).toHaveLength(24);
    expect(o.satirlar[23]).toEqual({ A24: ['n', 22], B24: ['s', 'ad 22 <şş>'], C24: ['s', '😀 22'] });
    expect(dosyaylaCalistir(birlestir(parcalar), 'p.xlsx', 'unzip', ['-t'])).toContain('No errors detected');
  });
});
