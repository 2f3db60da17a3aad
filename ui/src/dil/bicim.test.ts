import { afterEach, describe, expect, it, vi } from 'vitest';
import { depoOlustur } from '../test/depoSahte';

async function dilIle(dil: 'en' | 'tr', aktarAyrac = 'otomatik') {
  vi.resetModules();
  vi.stubGlobal('localStorage', depoOlustur({ ayarlar: JSON.stringify({ dil, aktarAyrac }) }));
  return import('./bicim');
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('sureYaz', () => {
  it.each([
    [0, '0 s'],
    [-3, '0 s'],
    [44.6, '45 s'],
    [59.4, '59 s'],
    [60, '1 min'],
    [200, '3 min 20 s'],
    [600, '10 min'],
    [659, '10 min'],
    [3600, '1 h'],
    [3600 + 5 * 60 + 30, '1 h 5 min'],
    [86400, '1 d'],
    [3 * 86400 + 4 * 3600, '3 d 4 h'],
    [12 * 86400 + 4 * 3600, '12 d'],
    [1234 * 86400, '1,234 d'],
  ])('%s s in English is "%s"', async (saniye, beklenen) => {
    const { sureYaz } = await dilIle('en');
    expect(sureYaz(saniye)).toBe(beklenen);
  });

  it('writes Turkish units and digit groups', async () => {
    const { sureYaz, sayiYaz } = await dilIle('tr');
    expect(sureYaz(200)).toBe('3 dk 20 sn');
    expect(sureYaz(1234 * 86400)).toBe('1.234 g');
    expect(sayiYaz(1234.5)).toBe('1.234,5');
  });
});

describe('percentages and decimals', () => {
  it.each([
    ['en', 79, 0, '79%', [['79', false], ['%', true]]],
    ['tr', 79, 0, '%79', [['%', true], ['79', false]]],
    ['en', 86.64, 1, '86.6%', [['86.6', false], ['%', true]]],
    ['tr', 86.64, 1, '%86,6', [['%', true], ['86,6', false]]],
    ['en', 1234, 0, '1,234%', [['1,234', false], ['%', true]]],
    ['tr', 0, 0, '%0', [['%', true], ['0', false]]],
  ] as const)('%s %s with %s decimals is "%s"', async (dil, yuzde, basamak, metin, parcalar) => {
    const { yuzdeYaz, yuzdeParcalari } = await dilIle(dil);
    expect(yuzdeYaz(yuzde, basamak)).toBe(metin);
    expect(yuzdeParcalari(yuzde, basamak).map((p) => [p.metin, p.isaret])).toEqual(parcalar);
  });

  it.each([
    ['en', '1.5', '1.5'],
    ['tr', '1.5', '1,5'],
    ['tr', '2.5M', '2,5M'],
    ['tr', '950', '950'],
  ] as const)('%s writes %s as %s', async (dil, metin, beklenen) => {
    const { ondalikIsaretiyle } = await dilIle(dil);
    expect(ondalikIsaretiyle(metin)).toBe(beklenen);
  });
});

describe('csvAyraci', () => {
  it.each([
    ['en', 'otomatik', ','],
    ['tr', 'otomatik', ';'],
    ['tr', 'tab', '\t'],
    ['en', '|', '|'],
  ] as const)('%s with %s gives %j', async (dil, secim, beklenen) => {
    const { csvAyraci } = await dilIle(dil, secim);
    expect(csvAyraci()).toBe(beklenen);
  });
});

describe('yuzdeYaz', () => {
  it.each([
    [79, '79%', '%79'],
    [0, '0%', '%0'],
    [100, '100%', '%100'],
    [79.43, '79.43%', '%79,43'],
    [84.9, '84.9%', '%84,9'],
    [1234.5, '1,234.5%', '%1.234,5'],
  ])('%s per cent is "%s" in English and "%s" in Turkish', async (yuzde, en, tr) => {
    expect((await dilIle('en')).yuzdeYaz(yuzde)).toBe(en);
    expect((await dilIle('tr')).yuzdeYaz(yuzde)).toBe(tr);
  });
});
