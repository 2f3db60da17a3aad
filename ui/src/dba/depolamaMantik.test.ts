import { describe, expect, it } from 'vitest';
import { adKullanimdaMi, buyumeHucresi, copBoyutu, yeniAdOnerisi } from './depolamaMantik';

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

describe('the size of a dropped table', () => {
  it.each([
    [{ MB: '.5' }, '512 KB'],
    [{ MB: '0.0625' }, '64 KB'],
    [{ MB: '1.4' }, '1 MB'],
    [{ MB: '1' }, '1 MB'],
    [{ MB: '2048.6' }, '2,049 MB'],
    [{ MB: 0.5 }, '512 KB'],
    [{}, ''],
    [{ MB: null }, ''],
    [{ MB: 'yok' }, ''],
  ])('%j', (satir, beklenen) => {
    expect(copBoyutu(satir as never)).toBe(beklenen);
  });
});

describe('the new name offered when the old one is taken', () => {
  it.each([
    ['EMP', 'EMP_ESKI'],
    ['A'.repeat(126), `${'A'.repeat(126)}_E`],
    ['B'.repeat(128), 'B'.repeat(128)],
  ])('%s', (ad, beklenen) => {
    const oneri = yeniAdOnerisi(ad);
    expect(oneri).toBe(beklenen);
    expect(oneri.length).toBeLessThanOrEqual(128);
  });

  it('only the name-taken error opens it', () => {
    expect(adKullanimdaMi('ORA-38312: original name is used by an existing object')).toBe(true);
    expect(adKullanimdaMi('ORA-38305: object not in RECYCLE BIN')).toBe(false);
  });
});
