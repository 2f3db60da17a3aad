// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ayiriciTusuBoyutu } from './Ayirici';
import { bolumYukseklikleri } from './BolumAyirici';
import { BOYUTLAR, kayitliBoyutOku, kayitliBoyutYaz } from './boyut';
import { escKaydet } from './escYigini';
import { yaziIleSec, yaziIleSecBaslangic } from './yaziIleSec';

const escape = () => {
  const e = new KeyboardEvent('keydown', { key: 'Escape', cancelable: true });
  window.dispatchEvent(e);
  return e;
};

describe('Escape stack', () => {
  it('closes only the newest dialog, however the others came and went', () => {
    const eski = vi.fn();
    const yeni = vi.fn();
    const birakEski = escKaydet(eski);
    const birakYeni = escKaydet(yeni);
    const arada = escKaydet(vi.fn());
    arada();
    expect(escape().defaultPrevented).toBe(true);
    expect([eski.mock.calls.length, yeni.mock.calls.length]).toEqual([0, 1]);
    birakYeni();
    escape();
    expect(eski).toHaveBeenCalledTimes(1);
    birakEski();
    expect(escape().defaultPrevented).toBe(false);
  });

  it('takes a dialog off the stack from the middle', () => {
    const alt = vi.fn();
    const orta = vi.fn();
    const ust = vi.fn();
    const b1 = escKaydet(alt);
    const b2 = escKaydet(orta);
    const b3 = escKaydet(ust);
    b2();
    escape();
    b3();
    escape();
    b1();
    expect([alt.mock.calls.length, orta.mock.calls.length, ust.mock.calls.length]).toEqual([1, 0, 1]);
  });
});

describe('type-ahead', () => {
  const liste = ['ALPHA', 'ADMIN', 'BETA', 'İNDEKS'];

  it('steps through entries with the same letter and builds a prefix when typed quickly', () => {
    const durum = yaziIleSecBaslangic();
    let secili = 0;
    secili = yaziIleSec(liste, secili, 'a', durum, 1000);
    expect(secili).toBe(1);
    secili = yaziIleSec(liste, secili, 'a', durum, 1500);
    expect(secili).toBe(0);
    const hizli = yaziIleSecBaslangic();
    secili = yaziIleSec(liste, 0, 'a', hizli, 1000);
    secili = yaziIleSec(liste, secili, 'd', hizli, 1100);
    expect(secili).toBe(1);
  });

  it('starts afresh after a pause and keeps the selection when nothing begins with the text', () => {
    const durum = yaziIleSecBaslangic();
    expect(yaziIleSec(liste, 0, 'b', durum, 1000)).toBe(2);
    expect(yaziIleSec(liste, 2, 'x', durum, 1100)).toBe(-1);
    expect(yaziIleSec(liste, 2, 'a', durum, 5000)).toBe(0);
  });

  it('lower-cases with Turkish rules', () => {
    expect(yaziIleSec(liste, 0, 'İ', yaziIleSecBaslangic(), 0)).toBe(3);
  });
});

describe('stored splitter sizes', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => localStorage.clear());

  it('ignores a stored size outside the bounds and clamps a new one', () => {
    localStorage.setItem('boyut:altpanel', '50');
    expect(kayitliBoyutOku('altpanel', BOYUTLAR.altpanel)).toBe(180);
    expect(kayitliBoyutYaz('altpanel', BOYUTLAR.altpanel, 1000)).toBe(400);
    expect(localStorage.getItem('boyut:altpanel')).toBe('400');
    expect(kayitliBoyutOku('altpanel', BOYUTLAR.altpanel)).toBe(400);
    localStorage.setItem('boyut:solpanel', 'geniş');
    expect(kayitliBoyutOku('solpanel', BOYUTLAR.solpanel)).toBe(260);
  });

  it.each([
    ['End', false, false, 'dikey', BOYUTLAR.solpanel.max],
    ['Home', false, false, 'dikey', BOYUTLAR.solpanel.min],
    ['ArrowRight', true, false, 'dikey', 324],
    ['ArrowRight', false, true, 'dikey', 244],
    ['ArrowDown', false, false, 'yatay', 276],
    ['ArrowUp', true, false, 'yatay', 196],
  ] as const)('%s (shift %s, reversed %s) on a %s bar from 260 px gives %s px', (tus, shift, ters, yon, beklenen) => {
    const yeni = ayiriciTusuBoyutu(yon, tus, shift, ters, 260);
    expect(kayitliBoyutYaz('solpanel', BOYUTLAR.solpanel, yeni!)).toBe(beklenen);
  });

  it('leaves other keys and the cross axis alone', () => {
    expect(ayiriciTusuBoyutu('dikey', 'ArrowDown', false, false, 260)).toBeNull();
    expect(ayiriciTusuBoyutu('yatay', 'ArrowRight', false, false, 260)).toBeNull();
    expect(ayiriciTusuBoyutu('dikey', 'a', false, false, 260)).toBeNull();
  });
});

describe('section splitter', () => {
  it.each([
    [0, [80, 120]],
    [200, [120, 80]],
    [100, [100, 100]],
  ])('between 100 and 100 px with minimum 80, asking %s gives %j', (istenen, beklenen) => {
    expect(bolumYukseklikleri(istenen, 200, 80)).toEqual(beklenen);
  });

  it('moves nothing when the sections are too small', () => {
    expect(bolumYukseklikleri(50, 160, 80)).toBeNull();
  });
});
