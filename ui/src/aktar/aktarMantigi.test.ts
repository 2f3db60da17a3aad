import { describe, expect, it } from 'vitest';
import {
  aktarEtkinMi,
  ekleIfadesi,
  gonderilecekSatirlar,
  hedefKolonlari,
  kaynakTablo,
  ondalikAlgila,
  otomatikEsleme,
  satirSorunlari,
  sayiNormallestir,
  sayisalKolonMu,
  zorunluEslenmemis,
  type EtkinlikDurumu,
} from './aktarMantigi';

const KOLONLAR = hedefKolonlari([
  { COLUMN_NAME: 'ID', DATA_TYPE: 'NUMBER', NULLABLE: 'N', DATA_DEFAULT: null, DATA_LENGTH: 22, CHAR_LENGTH: 0 },
  { COLUMN_NAME: 'AD', DATA_TYPE: 'VARCHAR2', NULLABLE: 'N', DATA_DEFAULT: null, DATA_LENGTH: 12, CHAR_LENGTH: 3 },
  { COLUMN_NAME: 'MAAS', DATA_TYPE: 'NUMBER', NULLABLE: 'Y', DATA_DEFAULT: null, DATA_LENGTH: 22 },
  { COLUMN_NAME: 'DURUM', DATA_TYPE: 'CHAR', NULLABLE: 'N', DATA_DEFAULT: "'A'  ", DATA_LENGTH: 1, CHAR_LENGTH: 1 },
  { COLUMN_NAME: 'Not"lar', DATA_TYPE: 'CLOB', NULLABLE: 'Y', DATA_DEFAULT: null, DATA_LENGTH: 4000, CHAR_LENGTH: 0 },
]);
const kolonN = (n: number) => `Column ${n}`;

describe('target columns and source titles', () => {
  it('reads required and length from the description', () => {
    expect(KOLONLAR.map((k) => [k.ad, k.zorunlu, k.uzunluk])).toEqual([
      ['ID', true, 22],
      ['AD', true, 3],
      ['MAAS', false, 22],
      ['DURUM', false, 1],
      ['Not"lar', false, 4000],
    ]);
  });

  it.each([
    ['NUMBER(10,2)', true],
    [' float ', true],
    ['INT', true],
    ['double precision', true],
    ['BINARY_DOUBLE', true],
    ['INTERVAL DAY(2) TO SECOND(6)', false],
    ['NUMBERS', false],
    ['VARCHAR2', false],
    ['DATE', false],
  ])('numeric type %s: %s', (tip, beklenen) => {
    expect(sayisalKolonMu(tip)).toBe(beklenen);
  });

  it('takes titles from the header row, or numbers every column without one', () => {
    const satirlar = [[' id ', '', 'Maaş'], ['1', 'a', '2']];
    expect(kaynakTablo(satirlar, true, kolonN)).toEqual({ basliklar: ['id', 'Column 2', 'Maaş'], veri: [['1', 'a', '2']] });
    expect(kaynakTablo(satirlar, false, kolonN)).toEqual({ basliklar: ['Column 1', 'Column 2', 'Column 3'], veri: satirlar });
  });

  it('maps by name without case and punctuation, the later of two alike titles winning', () => {
    expect(otomatikEsleme(['id', 'a_d', 'A-D', 'maaş', 'durum '], KOLONLAR)).toEqual({ ID: 0, AD: 2, MAAS: -1, DURUM: 4, 'Not"lar': -1 });
  });
});

describe('decimal separator', () => {
  const esleme = { MAAS: 0 };
  it.each<[string, string[], boolean, ',' | '.']>([
    ['1.234,50 votes for a comma', ['1.234,50'], true, ','],
    ['1,234 alone votes for nothing: the English tie', ['1,234'], true, '.'],
    ['1,234 alone votes for nothing: the Turkish tie', ['1,234'], false, ','],
    ['12,5 votes for a comma', ['12,5'], true, ','],
    ['1.234.567 votes for nothing', ['1.234.567'], false, ','],
    ['1,234.5 votes for a point', ['1,234.5', "1'000.25"], false, '.'],
    ['four or more digits after a lone point vote', ['3.1415'], false, '.'],
    ['texts and non-numbers do not vote', ['abc', '12,5x', '1 234,5'], true, ','],
  ])('%s', (_, hucreler, ingilizce, beklenen) => {
    expect(ondalikAlgila(hucreler.map((h) => [h]), esleme, KOLONLAR, ingilizce)).toBe(beklenen);
  });

  it('looks only at mapped numeric columns and the first 500 rows', () => {
    const veri = [...Array.from({ length: 500 }, () => ['x', '12,5']), ...Array.from({ length: 600 }, () => ['1.5', '1.5'])];
    // AD is a text column: its cells never vote, whatever they hold.
    expect(ondalikAlgila(veri, { AD: 1, MAAS: 0 }, KOLONLAR, true)).toBe('.');
    expect(ondalikAlgila(veri, { MAAS: 1 }, KOLONLAR, true)).toBe(',');
  });

  it.each<[string, ',' | '.', string | undefined]>([
    ['1.234,50', ',', '1234.50'],
    [' 1 234,5 ', ',', '1234.5'],
    ['1\u00A0234\u202F567', '.', '1234567'],
    ['-1,5e3', ',', '-1.5e3'],
    ['.5', '.', '.5'],
    ['   ', '.', ''],
    ['1,2,3', ',', undefined],
    ['12a', '.', undefined],
    ['+', '.', undefined],
  ])('normalises %j with %s to %j', (hucre, ayirac, beklenen) => {
    expect(sayiNormallestir(hucre, ayirac)).toBe(beklenen);
  });
});

describe('row checks, statement and rows sent', () => {
  const esleme = { ID: 0, AD: 1, MAAS: 2, DURUM: -1, 'Not"lar': -1 };
  const veri = [
    ['1', 'Ali', '1.234,50'],
    ['2', 'Çağ', '12x'],
    ['', 'Uzun', ''],
    ['4', '  '],
  ];

  it('marks the first problem of each cell; characters, not bytes, count for length', () => {
    const sorunlar = satirSorunlari(veri, esleme, KOLONLAR, ',');
    expect([...sorunlar.entries()].map(([n, m]) => [n, Object.fromEntries(m)])).toEqual([
      [1, { MAAS: { anahtar: 'import.sorun-sayi' } }],
      [2, { ID: { anahtar: 'import.sorun-bos' }, AD: { anahtar: 'import.sorun-uzun', uzunluk: 3 } }],
      [3, { AD: { anahtar: 'import.sorun-bos' } }],
    ]);
  });

  it('quotes every identifier and binds in target-column order', () => {
    expect(ekleIfadesi('hr', ' EMP"X ', KOLONLAR, { MAAS: 0, 'Not"lar': 1, ID: 2 })).toBe(
      'INSERT INTO "hr"."EMP""X" ("ID", "MAAS", "Not""lar") VALUES (:1, :2, :3)',
    );
    expect(ekleIfadesi('HR', 'EMP', KOLONLAR, { ID: -1 })).toBeUndefined();
  });

  it('sends normalised numbers, null for empty or missing cells, text untouched; skips bad rows when asked', () => {
    const sorunlar = satirSorunlari(veri, esleme, KOLONLAR, ',');
    expect(gonderilecekSatirlar(veri, esleme, KOLONLAR, ',', sorunlar, false)).toEqual([
      ['1', 'Ali', '1234.50'],
      ['2', 'Çağ', '12x'],
      [null, 'Uzun', null],
      ['4', '  ', null],
    ]);
    expect(gonderilecekSatirlar(veri, esleme, KOLONLAR, ',', sorunlar, true)).toEqual([['1', 'Ali', '1234.50']]);
  });

  it('names required columns left unmapped', () => {
    expect(zorunluEslenmemis(KOLONLAR, { ID: -1, AD: 0, DURUM: -1 })).toEqual(['ID']);
  });

  const TAMAM: EtkinlikDurumu = { mesgul: false, hedefler: KOLONLAR, esleme, veriSatiri: 4, hataliSatir: 0, hatalilariAtla: false, prod: false, prodOnay: false };
  it.each<[string, Partial<EtkinlikDurumu>, boolean]>([
    ['all conditions hold', {}, true],
    ['busy', { mesgul: true }, false],
    ['nothing mapped', { esleme: { ID: -1, AD: -1 } }, false],
    ['no data rows', { veriSatiri: 0 }, false],
    ['a required column unmapped', { esleme: { ID: 0, AD: -1 } }, false],
    ['bad rows', { hataliSatir: 2 }, false],
    ['bad rows skipped', { hataliSatir: 2, hatalilariAtla: true }, true],
    ['production without the confirmation', { prod: true }, false],
    ['production confirmed', { prod: true, prodOnay: true }, true],
  ])('Import when %s: %s', (_, degisen, beklenen) => {
    expect(aktarEtkinMi({ ...TAMAM, ...degisen })).toBe(beklenen);
  });
});

