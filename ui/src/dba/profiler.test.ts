import { afterEach, describe, expect, it, vi } from 'vitest';
import { depoOlustur } from '../test/depoSahte';
import { agacKur, enPahali, payYazisi, satirCevir, zamanYazisi, type ProfilSatiri } from './profiler';

afterEach(() => vi.unstubAllGlobals());

const s = (id: number, ust: number, ad: string, altCagri = 1, selfUs = 0, totalUs = 0): ProfilSatiri => ({ id, ust, ad, tip: '', sema: '', altCagri, selfUs, totalUs });
const cizgi = (liste: { ad: string; derinlik: number; altCagri: number }[]) => liste.map((d) => `${'  '.repeat(d.derinlik)}${d.ad} ×${d.altCagri}`);

describe('the call tree', () => {
  it('a subprogram of two callers sits under each with that caller\'s count', () => {
    const { liste, kokler } = agacKur([s(1, 0, 'VM', 1, 5, 100), s(2, 1, 'A', 1, 10, 60), s(3, 1, 'B', 1, 10, 30), s(4, 2, 'C', 3), s(4, 3, 'C', 1), s(5, 4, 'D', 2)]);
    expect(cizgi(liste)).toEqual(['VM ×1', '  A ×1', '    C ×3', '      D ×2', '  B ×1', '    C ×1', '      D ×2']);
    expect(kokler.map((k) => k.ad)).toEqual(['VM']);
  });

  it('a cycle is cut at a subprogram already on the path', () => {
    const { liste } = agacKur([s(1, 0, 'ROOT'), s(2, 1, 'PING'), s(3, 2, 'PONG'), s(2, 3, 'PING', 4)]);
    expect(cizgi(liste)).toEqual(['ROOT ×1', '  PING ×1', '    PONG ×1']);
  });

  it("rows of no known caller, or of themselves, are roots in the back end's order", () => {
    const { liste, kokler } = agacKur([s(7, 0, 'X'), s(3, 99, 'Y'), s(5, 5, 'Z')]);
    expect(cizgi(liste)).toEqual(['X ×1', 'Y ×1', 'Z ×1']);
    expect(kokler).toHaveLength(3);
    expect(agacKur([]).liste).toEqual([]);
  });

  it('a deep chain does not exhaust the stack', () => {
    const satirlar = Array.from({ length: 5000 }, (_, i) => s(i + 1, i, `P${i}`));
    const { liste } = agacKur(satirlar);
    expect(liste).toHaveLength(5000);
    expect(liste[4999].derinlik).toBe(4999);
  });

  it('the hottest row is the first of the greatest own time', () => {
    expect(enPahali([s(1, 0, 'A', 1, 5), s(2, 1, 'B', 1, 9), s(3, 1, 'C', 1, 9)])).toBe(2);
    expect(enPahali([])).toBeNull();
  });

  it('rows convert from texts and numbers', () => {
    expect(satirCevir({ ID: '3', UST: 0, AD: 'PKG.F', TIP: 'PACKAGE BODY', SEMA: 'HR', ALT_CAGRI: '12', SELF_US: '4.5', TOTAL_US: null })).toEqual({
      id: 3, ust: 0, ad: 'PKG.F', tip: 'PACKAGE BODY', sema: 'HR', altCagri: 12, selfUs: 4.5, totalUs: 0,
    });
    expect(satirCevir({}).ad).toBe('');
  });
});

describe('times and shares', () => {
  it.each([
    ['en', 0, '0 µs'],
    ['en', 999.4, '999 µs'],
    ['en', 999.6, '1000 µs'],
    ['en', 1500, '1.5 ms'],
    ['en', 999_949, '999.9 ms'],
    ['en', 2_500_000, '2.50 s'],
    ['tr', 999.6, '1000 µs'],
    ['tr', 1500, '1,5 ms'],
    ['tr', 999_949, '999,9 ms'],
    ['tr', 2_500_000, '2,50 s'],
    ['tr', 12_345_678_900, '12345,68 s'],
  ] as const)('in %s, %d µs reads %s', async (dil, us, metin) => {
    vi.resetModules();
    vi.stubGlobal('localStorage', depoOlustur({ ayarlar: JSON.stringify({ dil }) }));
    const m = await import('./profiler');
    expect(m.zamanYazisi(us)).toBe(metin);
  });

  it.each([
    ['en', 1, 3, '33%'],
    ['en', 79, 100, '79%'],
    ['tr', 79, 100, '%79'],
    ['en', 5, 0, '0%'],
    ['tr', 0, 0, '%0'],
    ['en', 123_456, 100, '123,456%'],
    ['tr', 123_456, 100, '%123.456'],
  ] as const)('in %s, %d of %d is %s', async (dil, deger, toplam, beklenen) => {
    vi.resetModules();
    vi.stubGlobal('localStorage', depoOlustur({ ayarlar: JSON.stringify({ dil }) }));
    const m = await import('./profiler');
    expect(m.payYazisi(deger, toplam)).toBe(beklenen);
  });
  it('the module reads the share without a language', () => expect(payYazisi(1, 2)).toMatch(/^(50%|%50)$/));
  it('the default language writes the times it always did', () => expect(zamanYazisi(1500)).toMatch(/^1[.,]5 ms$/));
});
