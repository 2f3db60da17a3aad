import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, bekleyenleriIlerlet, type SahteKopru } from '../test/sahteKopru';
import { dinleyenSayisi, kopruAyarla } from '../cerceve/kopru';
import { aboneligiBirak, bekleyenDosyaDinle, dinle } from './olay';

let kopru: SahteKopru;

beforeEach(() => {
  kopru = sahteKopruOlustur();
  kopruAyarla(kopru);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('dinle', () => {
  it('hands the payload to the handler once registered, until unsubscribed', async () => {
    const isleyici = vi.fn();
    const abonelik = dinle('eski-oturum', isleyici);
    await expect(abonelik.hazir).resolves.toBe(true);
    kopru.olay.yay('eski-oturum', '{"mesaj":"oturum kapandı"}');
    abonelik();
    kopru.olay.yay('eski-oturum', '{"mesaj":"ikinci"}');
    expect(isleyici.mock.calls).toEqual([[{ mesaj: 'oturum kapandı' }]]);
    expect(dinleyenSayisi('eski-oturum')).toBe(0);
  });

  it('leaves no listener behind when unsubscribed before its registration completed', async () => {
    const isleyici = vi.fn();
    const abonelik = dinle('senkron', isleyici);
    abonelik(); // the owner went away at once
    await abonelik.hazir;
    await bekleyenleriIlerlet();
    expect(dinleyenSayisi('senkron')).toBe(0);
    kopru.olay.yay('senkron', '{}');
    expect(isleyici).not.toHaveBeenCalled();
  });

  it('releases only its own registration', async () => {
    const kalan = vi.fn();
    const kalanAbonelik = dinle('x', kalan);
    const giden = dinle('x', vi.fn());
    giden();
    await Promise.all([kalanAbonelik.hazir, giden.hazir]);
    await bekleyenleriIlerlet();
    expect(dinleyenSayisi('x')).toBe(1);
    kopru.olay.yay('x', '5');
    expect(kalan).toHaveBeenCalledWith(5);
  });

  it('reports a failed registration through hazir and unsubscribes quietly', async () => {
    kopruAyarla(undefined);
    const abonelik = dinle('x', vi.fn());
    await expect(abonelik.hazir).resolves.toBe(false);
    expect(() => abonelik()).not.toThrow();
  });

  it('bekleyenDosyaDinle calls its handler without the payload', async () => {
    const isleyici = vi.fn();
    await bekleyenDosyaDinle(isleyici).hazir;
    kopru.olay.yay('bekleyen-dosyalar', '["/tmp/a.sql"]');
    expect(isleyici).toHaveBeenCalledTimes(1);
    expect(isleyici.mock.calls[0]).toEqual([]);
  });
});

describe('aboneligiBirak', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  });

  it.each([
    ['throws', () => () => { throw new Error('pencere kapanıyor'); }],
    ['rejects', () => () => Promise.reject(new Error('pencere kapanıyor'))],
  ])('retries 50 ms apart while unlisten %s, until it succeeds', async (_ad, basarisizlik) => {
    let kalanHata = 3;
    const hatali = basarisizlik();
    const birak = vi.fn(() => (kalanHata-- > 0 ? hatali() : undefined));
    aboneligiBirak(birak);
    await vi.advanceTimersByTimeAsync(0);
    expect(birak).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(49);
    expect(birak).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(birak).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(1000);
    expect(birak).toHaveBeenCalledTimes(4);
  });

  it('gives up silently after 10 tries', async () => {
    const birak = vi.fn(() => {
      throw new Error('her seferinde');
    });
    aboneligiBirak(birak);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(birak).toHaveBeenCalledTimes(10);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('calls a working unlisten exactly once', async () => {
    const birak = vi.fn();
    aboneligiBirak(birak);
    await vi.advanceTimersByTimeAsync(1000);
    expect(birak).toHaveBeenCalledTimes(1);
  });
});
