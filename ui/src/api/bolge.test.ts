import { describe, expect, it } from 'vitest';
import { bolgeIsaretle, bolgeIsaretliMi } from './bolge';

const sonucu = (bolgeAdli: unknown, satirSayisi = 2) => ({
  satirlar: Array.from({ length: satirSayisi }, (_, i) => ({ T: `t${i}`, U: `u${i}` })),
  bolgeAdli,
});

const isaretliHucreler = (satirlar: object[]) =>
  satirlar.flatMap((satir, i) => ['T', 'U'].filter((k) => bolgeIsaretliMi(satir, k)).map((k) => `${i}:${k}`));

describe('time-zone region marks', () => {
  it('[[0,"T"]] marks row 0 column T and nothing else', () => {
    const sonuc = bolgeIsaretle(sonucu([[0, 'T']]));
    expect(isaretliHucreler(sonuc.satirlar)).toEqual(['0:T']);
  });

  it('never shows the mark to JSON, so a row sent back carries nothing extra', () => {
    const sonuc = bolgeIsaretle(sonucu([[0, 'T'], [0, 'U']]));
    expect(JSON.stringify(sonuc.satirlar[0])).toBe('{"T":"t0","U":"u0"}');
    expect(Object.keys(sonuc.satirlar[0])).toEqual(['T', 'U']);
    expect({ ...sonuc.satirlar[0] }).toEqual({ T: 't0', U: 'u0' });
    expect(isaretliHucreler(sonuc.satirlar)).toEqual(['0:T', '0:U']);
  });

  it.each([
    ['a pair that is not an array', ['0', 'T'], []],
    ['an index past the rows', [[5, 'T']], []],
    ['a negative index', [[-1, 'T']], []],
    ['an index that is not a whole number', [[0.5, 'T'], ['1', 'T']], []],
    ['a column that is not text', [[0, 7]], []],
    ['an empty pair', [[]], []],
    ['bad pairs among good ones', [null, [1, 'U'], 'x', [9, 'T'], [0, 'T']], ['0:T', '1:U']],
  ])('skips %s', (_ad, bolgeAdli, beklenen) => {
    const sonuc = bolgeIsaretle(sonucu(bolgeAdli));
    expect(isaretliHucreler(sonuc.satirlar)).toEqual(beklenen);
  });

  it('skips pairs pointing at a row that is not an object', () => {
    const sonuc = bolgeIsaretle({ satirlar: [null, 'metin', 3], bolgeAdli: [[0, 'T'], [1, 'T'], [2, 'T']] });
    expect(sonuc.satirlar).toEqual([null, 'metin', 3]);
  });

  it.each([
    ['no bolgeAdli', { satirlar: [{ T: 1 }] }],
    ['bolgeAdli not an array', { satirlar: [{ T: 1 }], bolgeAdli: { 0: 'T' } }],
    ['satirlar not an array', { satirlar: { 0: { T: 1 } }, bolgeAdli: [[0, 'T']] }],
  ])('leaves a result with %s alone', (_ad, sonuc) => {
    bolgeIsaretle(sonuc);
    const satir = Array.isArray(sonuc.satirlar) ? sonuc.satirlar[0] : sonuc.satirlar[0];
    expect(bolgeIsaretliMi(satir, 'T')).toBe(false);
  });

  it.each([null, 'metin', 42, [[0, 'T']]])('returns %j unchanged', (deger) => {
    expect(bolgeIsaretle(deger)).toBe(deger);
  });

  it('adds to the marks a row already carries', () => {
    const sonuc = sonucu([[0, 'T']]);
    bolgeIsaretle(sonuc);
    bolgeIsaretle({ satirlar: sonuc.satirlar, bolgeAdli: [[0, 'U']] });
    expect(isaretliHucreler(sonuc.satirlar)).toEqual(['0:T', '0:U']);
  });
});
