import { beforeEach, describe, expect, it, vi } from 'vitest';
import { depoOlustur } from '../test/depoSahte';
import { kisayolHaritasi } from '../ayarlar/kisayollar';
import { VARSAYILAN } from '../ayarlar/varsayilan';
import { degismisMi, dilOnayMaddeleri, kisayolAtamasiDenetle, sayiAdimla, sayiGirdisiniCoz, vurgula, zoomSecenekleri } from './mantik';

beforeEach(() => {
  vi.stubGlobal('localStorage', depoOlustur());
});

const GIRINTI = { min: 1, max: 8, tamsayi: true, yedek: 3 };
const FONT = { min: 10, max: 18, tamsayi: false, yedek: 12.5 };
const BOSTA = { min: 0, max: 120, tamsayi: true, yedek: 0 };

describe('typed numbers', () => {
  it.each([
    ['4', GIRINTI, { deger: 4, uyari: null }],
    ['12', GIRINTI, { deger: 8, uyari: 'aralik' }],
    ['0', GIRINTI, { deger: 1, uyari: 'aralik' }],
    ['2,5', GIRINTI, { deger: 3, uyari: 'tamsayi' }],
    ['abc', GIRINTI, { deger: 3, uyari: 'aralik' }],
    ['', BOSTA, { deger: 0, uyari: 'aralik' }],
    ['  ', BOSTA, { deger: 0, uyari: 'aralik' }],
    ['13,5', FONT, { deger: 13.5, uyari: null }],
    ['25.5', FONT, { deger: 18, uyari: 'aralik' }],
    ['1e2', BOSTA, { deger: 100, uyari: null }],
    ['-7.6', BOSTA, { deger: 0, uyari: 'aralik' }],
  ] as const)('"%s" gives %j', (taslak, kural, beklenen) => {
    expect(sayiGirdisiniCoz(taslak, kural)).toEqual(beklenen);
  });

  it.each([
    [3, 1, 4],
    [8, 1, 8],
    [10, -0.5, 10],
    [12.5, 0.5, 13],
  ])('an arrow step from %s by %s gives %s', (deger, adim, beklenen) => {
    expect(sayiAdimla(deger, adim, deger >= 10 ? FONT : GIRINTI)).toBe(beklenen);
  });
});

describe('shortcut assignment', () => {
  const harita = kisayolHaritasi('standart', {}, false);

  it.each([
    ['palet', 'cmd+shift+t', { tur: 'cakisma', eylem: 'sekmeGeriAc' }],
    ['debugCik', 'shift+f8', { tur: 'tamam' }],
    ['debugAtla', 'f8', { tur: 'cakisma', eylem: 'debugDevam' }],
    ['palet', 'cmd+a', { tur: 'sabit' }],
    ['palet', 'cmd+0', { tur: 'sabit' }],
    ['palet', 'cmd+k', { tur: 'tamam' }],
    ['palet', 'cmd+p', { tur: 'tamam' }],
  ] as const)('%s ← %s', (eylem, kombo, beklenen) => {
    expect(kisayolAtamasiDenetle(eylem, kombo, harita)).toEqual(beklenen);
  });
});

describe('changed marks', () => {
  it('compares objects as JSON and never counts the language', () => {
    const kayit = { ...VARSAYILAN, dil: 'tr' as const, kisayolOzel: {}, editorGirinti: 4 };
    expect([degismisMi(kayit, 'dil'), degismisMi(kayit, 'kisayolOzel'), degismisMi(kayit, 'editorGirinti')]).toEqual([false, false, true]);
    expect(degismisMi({ ...kayit, kisayolOzel: { palet: 'cmd+k' } }, 'kisayolOzel')).toBe(true);
  });
});

describe('language-change confirmation', () => {
  it.each([
    [0, { kosan: 0, debugVar: false }, []],
    [1, { kosan: 0, debugVar: false }, ['1 session(s) with an uncommitted transaction']],
    [0, { kosan: 2, debugVar: true }, ['2 running statement(s)', 'an active debug session']],
  ])('%s open transactions and %j', (islemli, durum, beklenen) => {
    expect(dilOnayMaddeleri(islemli, durum)).toEqual(beklenen);
  });
});

describe('zoom choices and search', () => {
  it('puts a zoom reached with the keys between its neighbours', () => {
    expect(zoomSecenekleri(130)).toEqual([80, 90, 100, 110, 125, 130, 150, 175, 200]);
    expect(zoomSecenekleri(100)).toEqual([80, 90, 100, 110, 125, 150, 175, 200]);
  });

  it('marks the first match regardless of case', () => {
    expect(vurgula('Query timeout', 'TIME', 'en-US')).toEqual(['Query ', 'time', 'out']);
    expect(vurgula('Query timeout', '  ', 'en-US')).toBeNull();
    expect(vurgula('Query timeout', 'zoom', 'en-US')).toBeNull();
  });
});
