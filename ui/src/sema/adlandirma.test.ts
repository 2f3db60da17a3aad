import { describe, expect, it } from 'vitest';
import { metinSabiti, nitelikliAd, normalAd, tirnakliAd, varsayilanAd, type AdTuru } from './adlandirma';

describe('quoting', () => {
  it.each([
    ['EMPLOYEES', '"EMPLOYEES"'],
    ['  Mixed Case ', '"Mixed Case"'],
    ['A"B', '"A""B"'],
    ['"', '""""'],
    ['x"; DROP TABLE T; --', '"x""; DROP TABLE T; --"'],
  ])('quoted name of %j', (ad, beklenen) => {
    expect(tirnakliAd(ad)).toBe(beklenen);
  });

  it('qualifies an owner and a name, quoting each part on its own', () => {
    expect(nitelikliAd(' HR', 'EMP"S ')).toBe('"HR"."EMP""S"');
  });

  it.each([
    ['abc', "'abc'"],
    ["O'Brien", "'O''Brien'"],
    ["''", "''''''"],
    ['  kept  ', "'  kept  '"],
    ['', "''"],
  ])('text literal of %j', (metin, beklenen) => {
    expect(metinSabiti(metin)).toBe(beklenen);
  });
});

describe('normalised name', () => {
  it.each([
    ['order_line', 'ORDER_LINE'],
    ['a b-c.d', 'A_B_C_D'],
    ['keep$#_9', 'KEEP$#_9'],
    ['çalışan', '_ALI_AN'],
    ['x😀y', 'X_Y'],
    ['"HR"', '_HR_'],
    ['A'.repeat(35), 'A'.repeat(30)],
    ['', ''],
  ])('%j becomes %j', (metin, beklenen) => {
    expect(normalAd(metin)).toBe(beklenen);
  });
});

describe('default object names', () => {
  const kirk = 'T'.repeat(40);
  const kesik = (n: number) => 'T'.repeat(n);
  const tablo: [string, string, AdTuru, string[], string][] = [
    ['first free index', 'ORDER_LINE_TAB', 'indeks', [], 'ORDER_LINE_IX1'],
    ['next index after a used one', 'ORDER_LINE_TAB', 'indeks', ['ORDER_LINE_IX1'], 'ORDER_LINE_IX2'],
    ['used names compare upper-case', 'order_line_tab', 'indeks', ['order_line_ix1'], 'ORDER_LINE_IX2'],
    ['a gap is filled', 'ORDER_LINE', 'indeks', ['ORDER_LINE_IX1', 'ORDER_LINE_IX3'], 'ORDER_LINE_IX2'],
    ['primary key without a number', 'ORDER_LINE_TAB', 'primary', [], 'ORDER_LINE_PK'],
    ['primary key numbered once taken', 'ORDER_LINE_TAB', 'primary', ['ORDER_LINE_PK'], 'ORDER_LINE_PK1'],
    ['trigger', 'EMP', 'trigger', [], 'EMP_TRG1'],
    ['unique key', 'EMP', 'unique', [], 'EMP_UK1'],
    ['foreign key', 'EMP', 'foreign', [], 'EMP_FK1'],
    ['check', 'EMP', 'check', [], 'EMP_CHK1'],
    ['_TAB is removed only at the end', 'TAB_TABLE', 'indeks', [], 'TAB_TABLE_IX1'],
    ['40-character table, index', kirk, 'indeks', [], kesik(26) + '_IX1'],
    ['40-character table, trigger', kirk, 'trigger', [], kesik(25) + '_TRG1'],
    ['40-character table, primary key', kirk, 'primary', [], kesik(27) + '_PK'],
    ['40-character table, two-digit number', kirk, 'indeks',
      Array.from({ length: 9 }, (_, i) => kesik(26) + '_IX' + (i + 1)), kesik(25) + '_IX10'],
  ];
  it.each(tablo)('%s', (_ad, t, tur, kullanilan, beklenen) => {
    const ad = varsayilanAd(t, tur, kullanilan);
    expect(ad).toBe(beklenen);
    expect(ad.length).toBeLessThanOrEqual(30);
  });

  it('falls back to number 0 when all 99 are taken', () => {
    const hepsi = Array.from({ length: 99 }, (_, i) => `EMP_IX${i + 1}`);
    expect(varsayilanAd('EMP', 'indeks', hepsi)).toBe('EMP_IX0');
    const uzun = Array.from({ length: 99 }, (_, i) => {
      const s = String(i + 1);
      return kesik(30 - 3 - s.length) + '_IX' + s;
    });
    expect(varsayilanAd(kirk, 'indeks', uzun)).toBe(kesik(26) + '_IX0');
  });
});
