import { afterEach, describe, expect, it, vi } from 'vitest';
import { depoOlustur } from '../test/depoSahte';

type DepoModulu = typeof import('./depo');

/** Loads the settings module afresh over a storage holding `ayarlar` (or nothing). */
async function yukle(ayarlar?: string | null, dil = 'en-US'): Promise<DepoModulu & { depo: Storage }> {
  vi.resetModules();
  const depo = depoOlustur(ayarlar === undefined || ayarlar === null ? {} : { ayarlar });
  vi.stubGlobal('localStorage', depo);
  vi.stubGlobal('navigator', { language: dil, platform: 'Linux x86_64' });
  return { ...(await import('./depo')), depo };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('loading', () => {
  it('gives members the record lacks their defaults and keeps members it does not know', async () => {
    const { ayarlar, ayarlariGuncelle, depo } = await yukle(JSON.stringify({ editorGirinti: 4, gelecekAyar: { a: 1 } }));
    expect(ayarlar()).toMatchObject({ editorGirinti: 4, ilkSayfaSatir: 500, vurguRengi: 'amber', gelecekAyar: { a: 1 } });
    ayarlariGuncelle({ editorMinimap: false });
    expect(JSON.parse(depo.getItem('ayarlar')!)).toMatchObject({ editorGirinti: 4, editorMinimap: false, gelecekAyar: { a: 1 } });
  });

  it('replaces the earlier default font list with the current one, and only that list', async () => {
    let m = await yukle(JSON.stringify({ editorFontAilesi: 'SF Mono, ui-monospace, Menlo, monospace' }));
    expect(m.ayarlar().editorFontAilesi).toBe('SF Mono, ui-monospace, Menlo, Cascadia Mono, Consolas, monospace');
    m = await yukle(JSON.stringify({ editorFontAilesi: 'Courier New, monospace' }));
    expect(m.ayarlar().editorFontAilesi).toBe('Courier New, monospace');
  });

  it.each([
    ['text that is not JSON', '{bozuk'],
    ['a list', '[1,2]'],
    ['null', 'null'],
    ['nothing stored', null],
  ])('falls back on the defaults for %s and leaves the stored text alone', async (_ad, metin) => {
    const { ayarlar, depo } = await yukle(metin);
    const { VARSAYILAN } = await import('./varsayilan');
    expect(ayarlar()).toEqual(VARSAYILAN);
    expect(depo.getItem('ayarlar')).toBe(metin);
  });

  it('takes a stored shortcut map whole instead of merging it', async () => {
    const { ayarlar } = await yukle(JSON.stringify({ kisayolOzel: { palet: 'cmd+k' } }));
    expect(ayarlar().kisayolOzel).toEqual({ palet: 'cmd+k' });
  });
});

describe('numbers that no control could have produced', () => {
  it.each([
    ['a fractional row count', { ilkSayfaSatir: 120.5 }, { ilkSayfaSatir: 121 }],
    ['a negative row count', { ilkSayfaSatir: -5 }, { ilkSayfaSatir: 50 }],
    ['a huge buffer', { fetchTampon: 1e9 }, { fetchTampon: 10000 }],
    ['a negative time-out', { sorguZamanAsimiSn: -1 }, { sorguZamanAsimiSn: 0 }],
    ['a number stored as text', { editorGirinti: '4' }, { editorGirinti: 3 }],
    ['a sync interval that is not offered', { senkronAralikDk: 20 }, { senkronAralikDk: 15 }],
    ['a fractional font size within range', { editorFontBoyu: 13.25 }, { editorFontBoyu: 13.25 }],
    ['overrides that are not a map of texts', { kisayolOzel: ['f9'] }, { kisayolOzel: {} }],
  ])('brings %s into bounds when read', async (_ad, kayit, beklenen) => {
    const { ayarlar } = await yukle(JSON.stringify(kayit));
    expect(ayarlar()).toMatchObject(beklenen);
  });

  it('brings an update into bounds too, so every later run sees a usable value', async () => {
    const { ayarlar, ayarlariGuncelle } = await yukle();
    ayarlariGuncelle({ ilkSayfaSatir: 0.5, bostaOturumDk: 500 });
    expect(ayarlar()).toMatchObject({ ilkSayfaSatir: 50, bostaOturumDk: 120 });
  });
});

describe('changing', () => {
  it('replaces the record, saves it whole and tells every listener in order', async () => {
    const { ayarlar, ayarlariGuncelle, ayarDinle, depo } = await yukle();
    const onceki = ayarlar();
    const sira: string[] = [];
    ayarDinle((a) => sira.push(`bir:${a.vurguRengi}`));
    const birak = ayarDinle((a) => sira.push(`iki:${a.vurguRengi}`));
    ayarlariGuncelle({ vurguRengi: 'mor' });
    birak();
    ayarlariGuncelle({ vurguRengi: 'mavi' });
    expect(sira).toEqual(['bir:mor', 'iki:mor', 'bir:mavi']);
    expect(ayarlar()).not.toBe(onceki);
    expect(onceki.vurguRengi).toBe('amber');
    expect(Object.keys(JSON.parse(depo.getItem('ayarlar')!))).toEqual(Object.keys(onceki));
  });

  it('resets to the defaults but keeps the language', async () => {
    const { ayarlar, ayarlariSifirla } = await yukle(JSON.stringify({ dil: 'tr', editorGirinti: 6, vurguRengi: 'mor' }));
    ayarlariSifirla();
    expect(ayarlar()).toMatchObject({ dil: 'tr', editorGirinti: 3, vurguRengi: 'amber' });
    const { etkinDil } = await import('./etkinDil');
    expect(etkinDil()).toBe('tr');
  });

  it('re-reads the storage another window wrote', async () => {
    const { ayarlar, ayarlariDepodanYukle, ayarDinle, depo } = await yukle();
    const dinleyici = vi.fn();
    ayarDinle(dinleyici);
    depo.setItem('ayarlar', JSON.stringify({ koyuStil: 'neon' }));
    ayarlariDepodanYukle();
    expect(ayarlar().koyuStil).toBe('neon');
    expect(dinleyici).toHaveBeenCalledWith(expect.objectContaining({ koyuStil: 'neon' }));
  });
});

describe('import validation', () => {
  it.each([
    ['text where a number is expected', { editorFontBoyu: '14' }, null],
    ['a shortcut override that is not text', { kisayolOzel: { palet: 5 } }, null],
    ['overrides given as a list', { kisayolOzel: ['cmd+k'] }, null],
    ['a fractional row count', { ilkSayfaSatir: 100.5 }, null],
    ['a row count out of range', { ilkSayfaSatir: 10 }, null],
    ['a list', [1], null],
    ['null', null, null],
    ['a text', 'ayarlar', null],
    ['unknown members only', { bilinmeyen: 1 }, {}],
    ['an unknown and a known member', { bilinmeyen: 1, editorGirinti: 4 }, { editorGirinti: 4 }],
    ['a language and a shortcut map', { dil: 'tr', kisayolOzel: { palet: 'cmd+k' } }, { dil: 'tr', kisayolOzel: { palet: 'cmd+k' } }],
  ])('%s', async (_ad, deger, beklenen) => {
    const { ayarlariDogrula } = await yukle();
    expect(ayarlariDogrula(deger)).toEqual(beklenen);
  });
});

describe('language', () => {
  it.each([
    ['sistem', 'tr-TR', 'tr', 'tr-TR'],
    ['sistem', 'de-DE', 'en', 'en-US'],
    ['en', 'tr-TR', 'en', 'en-US'],
    ['tr', 'en-GB', 'tr', 'tr-TR'],
  ])('dil %s with a %s browser gives %s', async (dil, tarayici, beklenen, yerel) => {
    await yukle(JSON.stringify({ dil }), tarayici);
    const { etkinDil, dilYereli } = await import('./etkinDil');
    expect([etkinDil(), dilYereli()]).toEqual([beklenen, yerel]);
  });
});
