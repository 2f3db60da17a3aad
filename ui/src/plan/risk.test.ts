import { describe, expect, it } from 'vitest';
import { maliyetCubugu, riskBul, sayiOf, uyumsuzMu } from './risk';

describe('risk badges', () => {
  it.each([
    ['TABLE ACCESS', 'FULL', 'FULL SCAN'],
    ['INDEX', 'FULL SCAN', 'INDEX FULL'],
    ['INDEX', 'FAST FULL SCAN', 'INDEX FULL'],
    ['SORT', 'ORDER BY', 'SORT'],
    ['SORT', 'GROUP BY', 'SORT'],
    ['SORT', 'AGGREGATE', null],
    ['MERGE JOIN', 'CARTESIAN', 'CARTESIAN'],
    ['  table access', 'full', 'FULL SCAN'],
    ['TABLE ACCESS', 'BY INDEX ROWID', null],
    ['HASH', 'GROUP BY', null],
    ['INDEX', null, null],
  ])('%s %s → %s', (op, secenek, rozet) => {
    expect(riskBul({ OPERATION: op, OPTIONS: secenek })?.rozet ?? null).toBe(rozet);
  });
});

describe('cost bars', () => {
  it.each([
    [100, 100, 100, true],
    [60, 100, 60, false],
    [61, 100, 61, true],
    [1, 3, 33, false],
    // the largest cost counts as at least 1
    [0.5, 0, 50, false],
  ])('cost %s of largest %s: %s %%, warning %s', (maliyet, enBuyuk, yuzde, uyari) => {
    expect(maliyetCubugu(maliyet, enBuyuk)).toEqual({ yuzde, uyari });
  });
});

describe('estimated against actual rows', () => {
  it.each([
    [100, 1001, true],
    [100, 1000, false],
    [100, 9, true],
    [100, 10, false],
    [100, 0, true],
    [0, 5000, false],
  ])('estimate %s, actual %s: mismatch %s', (tahmin, gercek, beklenen) => {
    expect(uyumsuzMu(tahmin, gercek)).toBe(beklenen);
  });

  it('numbers come as text, numbers, or nothing', () => {
    expect([sayiOf('12'), sayiOf(7), sayiOf(null), sayiOf(undefined), sayiOf('x'), sayiOf(''), sayiOf(Infinity)]).toEqual([12, 7, 0, 0, 0, 0, 0]);
  });
});
