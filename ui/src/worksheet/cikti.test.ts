import { describe, expect, it } from 'vitest';
import { ciktiCozumle, satirDamgasi, sureYaz } from './cikti';

const utc = (...p: [number, number, number, number, number, number, number?]) => Date.UTC(p[0], p[1] - 1, p[2], p[3], p[4], p[5], p[6] ?? 0);

describe('timestamps at the start of an output line', () => {
  it.each([
    ['2026-01-02 03:04:05 start', { ms: utc(2026, 1, 2, 3, 4, 5), gunIci: false }],
    ['[2026-01-02T03:04:05.5] x', { ms: utc(2026, 1, 2, 3, 4, 5, 500), gunIci: false }],
    ['2026-01-02 03:04:05,123456789', { ms: utc(2026, 1, 2, 3, 4, 5, 123), gunIci: false }],
    ['  -> 02.01.2026 03:04:05 y', { ms: utc(2026, 1, 2, 3, 4, 5), gunIci: false }],
    ['# 02/01/2026T03:04:05.25', { ms: utc(2026, 1, 2, 3, 4, 5, 250), gunIci: false }],
    ['1767323045123 ms', { ms: 1767323045123, gunIci: false }],
    ['1767323045 s', { ms: 1767323045000, gunIci: false }],
    ['*(12:00:01) a', { ms: 43_201_000, gunIci: true }],
    ['9:05:07.1', { ms: 32_707_100, gunIci: true }],
  ])('%j', (satir, beklenen) => {
    expect(satirDamgasi(satir)).toEqual(beklenen);
  });

  it.each([
    ['no stamp here'],
    ['24:00:00 hour too large'],
    ['12:60:00 minutes too large'],
    ['12:00:61'],
    ['12:00:01:02 a fourth field'],
    ['12345678901234 fourteen digits'],
    ['123456789 nine digits'],
    ['x 12:00:01 not at the start'],
  ])('%j has none', (satir) => {
    expect(satirDamgasi(satir)).toBeNull();
  });
});

describe('gaps between stamped lines', () => {
  it('crosses midnight between two times of day and marks only the longest gap', () => {
    const c = ciktiCozumle(['12:00:01 a', '12:00:03 b', 'plain', '23:59:59 c', '00:00:01 d']);
    expect(c.farklar).toEqual([null, 2000, null, 43_196_000, 2000]);
    expect([c.damgali, c.toplam, c.enUzun, c.enUzunSatir]).toEqual([4, 43_200_000, 43_196_000, 3]);
  });

  it('a negative gap between dated stamps stays negative and is never the longest', () => {
    const c = ciktiCozumle(['2026-01-02 10:00:00', '2026-01-02 09:59:00', '2026-01-02 10:00:30']);
    expect(c.farklar).toEqual([null, -60_000, 90_000]);
    expect([c.enUzun, c.enUzunSatir, c.toplam]).toEqual([90_000, 2, 30_000]);
  });

  it.each([
    ['no stamped line', ['a', 'b'], { damgali: 0, toplam: null, enUzun: null, enUzunSatir: -1 }],
    ['one stamped line', ['12:00:00 a', 'b'], { damgali: 1, toplam: null, enUzun: null, enUzunSatir: -1 }],
    ['equal stamps', ['12:00:00 a', '12:00:00 b'], { damgali: 2, toplam: 0, enUzun: null, enUzunSatir: -1 }],
  ])('%s: no span or longest gap where there is none', (_ad, satirlar, beklenen) => {
    const { damgali, toplam, enUzun, enUzunSatir } = ciktiCozumle(satirlar);
    expect({ damgali, toplam, enUzun, enUzunSatir }).toEqual(beklenen);
  });
});

describe('durations in the panel', () => {
  it.each([
    [0, '0 ms'],
    [999.4, '999 ms'],
    [1000, '1.00 s'],
    [12_345, '12.35 s'],
    [59_999, '60.00 s'],
    [60_000, '1:00.0'],
    [65_300, '1:05.3'],
    [119_960, '2:00.0'],
    [3_725_000, '62:05.0'],
  ])('%d ms → %j', (ms, beklenen) => {
    expect(sureYaz(ms)).toBe(beklenen);
  });
});
