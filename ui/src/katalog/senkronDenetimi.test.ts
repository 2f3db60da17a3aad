import { describe, expect, it } from 'vitest';
import {
  acikBaglantilarDegisti,
  acilistaSenkron,
  periyodikAralikMs,
  periyodikTikBaslatsinMi,
  senkronOlayiniIsle,
  type SenkronIlerleme,
  type SenkronOlayi,
} from './senkronDenetimi';

// Feeds the events in order and returns the progress after each.
function oynat(olaylar: SenkronOlayi[], bas: SenkronIlerleme | null = null) {
  const izler: (SenkronIlerleme | null)[] = [];
  let p = bas;
  for (const o of olaylar) izler.push((p = senkronOlayiniIsle(p, o)));
  return izler;
}

describe('senkron progress', () => {
  it('shows the connection whose event came last; the other one closing does not clear it', () => {
    const izler = oynat([
      { alinan: 25000, toplam: 30000, baglanti: 'A' },
      { alinan: 100, toplam: 200, baglanti: 'B' },
      { alinan: 0, toplam: 0, baglanti: 'A', bitti: true },
      { alinan: 200, toplam: 200, baglanti: 'B', bitti: true },
    ]);
    expect(izler).toEqual([
      { alinan: 25000, toplam: 30000, baglanti: 'A' },
      { alinan: 100, toplam: 200, baglanti: 'B' },
      { alinan: 100, toplam: 200, baglanti: 'B' },
      null,
    ]);
  });

  it('a closing event without a name clears whatever is shown', () => {
    expect(oynat([{ alinan: 0, toplam: 0, bitti: true }], { alinan: 1, toplam: 2, baglanti: 'A' })).toEqual([null]);
  });

  it('closing the active connection mid-sync clears it; its later events set it again until it closes', () => {
    let p = senkronOlayiniIsle(null, { alinan: 25000, toplam: 60000, baglanti: 'A' });
    p = acikBaglantilarDegisti(p, ['B']);
    expect(p).toBeNull();
    p = senkronOlayiniIsle(p, { alinan: 50000, toplam: 60000, baglanti: 'A' });
    expect(p).toEqual({ alinan: 50000, toplam: 60000, baglanti: 'A' });
    expect(senkronOlayiniIsle(p, { alinan: 60000, toplam: 60000, baglanti: 'A', bitti: true })).toBeNull();
  });

  it.each([
    { acik: ['A', 'B'], kalir: true },
    { acik: ['B'], kalir: false },
    { acik: [], kalir: false },
  ])('open connections $acik keep the progress of A: $kalir', ({ acik, kalir }) => {
    const p = { alinan: 1, toplam: 2, baglanti: 'A' };
    expect(acikBaglantilarDegisti(p, acik)).toEqual(kalir ? p : null);
  });

  it('progress without a name is dropped only when no connection is open', () => {
    const p = { alinan: 1, toplam: 2, baglanti: '' };
    expect(acikBaglantilarDegisti(p, ['A'])).toEqual(p);
    expect(acikBaglantilarDegisti(p, [])).toBeNull();
  });
});

describe('starting a sync', () => {
  it('after connecting syncs, or with automatic sync off only tells so', () => {
    expect(acilistaSenkron('DEV', true)).toEqual({ tur: 'senkronla', baglanti: 'DEV' });
    expect(acilistaSenkron('DEV', false)).toEqual({ tur: 'mesaj', anahtar: 'mesaj.senkron-kapali' });
  });

  it.each([
    { aktif: 'DEV', dk: 15, ms: 900000 },
    { aktif: 'DEV', dk: 60, ms: 3600000 },
    { aktif: 'DEV', dk: 0, ms: null },
    { aktif: null, dk: 30, ms: null },
    { aktif: '', dk: 30, ms: null },
  ])('interval for $aktif every $dk min: $ms', ({ aktif, dk, ms }) => {
    expect(periyodikAralikMs(aktif, dk)).toBe(ms);
  });

  it('a periodic tick is skipped while any progress is held', () => {
    expect(periyodikTikBaslatsinMi({ alinan: 1, toplam: 9, baglanti: 'OTHER' })).toBe(false);
    expect(periyodikTikBaslatsinMi(null)).toBe(true);
  });
});
