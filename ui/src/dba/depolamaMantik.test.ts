import { describe, expect, it } from 'vitest';
import { buyumeHucresi } from './depolamaMantik';

describe('the growth cell of a tablespace', () => {
  it.each([
    [{ TREND_MB_GUN: '12.5', TREND_GUN: '3.0' }, '↑ 12.5 MB/day', 'from 3.0 days of snapshots', false],
    [{ TREND_MB_GUN: '0.0', TREND_GUN: '1.0' }, '0.0 MB/day', 'from 1.0 days of snapshots', false],
    [{ TREND_MB_GUN: '-0.0', TREND_GUN: '2.0' }, '-0.0 MB/day', 'from 2.0 days of snapshots', false],
    [{ TREND_MB_GUN: '1234.0', TREND_GUN: '9.5' }, '↑ 1,234.0 MB/day', 'from 9.5 days of snapshots', false],
    [{}, '—', 'A trend needs at least two snapshots', true],
  ])('%j', (satir, metin, ipucu, yok) => {
    expect(buyumeHucresi(satir)).toEqual({ metin, ipucu, yok });
  });
});
