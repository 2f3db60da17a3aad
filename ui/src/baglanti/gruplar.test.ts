// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { grupOnayIster, grupOnayiAyarla, grupRengi, grupRengiAyarla, otomatikRenk } from './gruplar';

beforeEach(() => localStorage.clear());

describe('group colours', () => {
  it.each<[string, number]>([
    ['', 1],
    ['A', (65 % 6) + 1],
    ['ab', ((97 * 31 + 98) % 6) + 1],
    // Past 2^32 the hash wraps: the string is long enough to overflow many times.
    ['Üretim sunucuları — İstanbul 😀', 0],
  ])('%j always gets the same automatic colour', (grup, beklenen) => {
    const renk = otomatikRenk(grup);
    let h = 0n;
    for (const ch of grup) h = (h * 31n + BigInt(ch.codePointAt(0)!)) % 2n ** 32n;
    expect(renk).toBe(Number(h % 6n) + 1);
    if (beklenen) expect(renk).toBe(beklenen);
    expect(otomatikRenk(grup)).toBe(renk);
  });

  it('a chosen colour overrides the automatic one, "automatic" removes the override', () => {
    const otomatik = otomatikRenk('Ekip');
    const secilen = (otomatik % 6) + 1;
    grupRengiAyarla('Ekip', secilen);
    expect(grupRengi('Ekip')).toBe(secilen);
    expect(JSON.parse(localStorage.getItem('grup-renkleri')!)).toEqual({ Ekip: secilen });
    grupRengiAyarla('Ekip', null);
    expect(grupRengi('Ekip')).toBe(otomatik);
  });

  it.each([['"7"'], ['{"Ekip": 7}'], ['{"Ekip": "2"}'], ['{"Ekip": 1.5}'], ['not json']])('treats stored %s as unset', (ham) => {
    localStorage.setItem('grup-renkleri', ham);
    expect(grupRengi('Ekip')).toBe(otomatikRenk('Ekip'));
  });

  it('announces every change in the page', () => {
    let sayi = 0;
    const birak = sayfaOlayiDinle('tsvdl-grup-renk', () => (sayi += 1));
    grupRengiAyarla('A', 2);
    grupOnayiAyarla('A', true);
    birak();
    expect(sayi).toBe(2);
  });
});

describe('groups that ask before connecting', () => {
  it('adds and removes, ignoring other entries and unreadable storage', () => {
    localStorage.setItem('grup-baglanma-onayi', JSON.stringify([3, 'B', null]));
    expect(grupOnayIster('B')).toBe(true);
    grupOnayiAyarla('A', true);
    expect(grupOnayIster('A')).toBe(true);
    grupOnayiAyarla('B', false);
    expect(JSON.parse(localStorage.getItem('grup-baglanma-onayi')!)).toEqual(['A']);
    localStorage.setItem('grup-baglanma-onayi', '[');
    expect(grupOnayIster('A')).toBe(false);
    expect(grupOnayIster(null)).toBe(false);
  });
});
