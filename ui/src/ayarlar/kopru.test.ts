// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

let kopru: SahteKopru;
let depo: typeof import('./depo');
let birak: () => void;

const gidenler = () =>
  kopru.slotlar
    .filter((s) => s.slot === 'olayYay' && s.argumanlar[0] === 'tsvdl-ayar-koprusu')
    .map((s) => JSON.parse(s.argumanlar[1] as string) as Record<string, unknown>);

const baskaPenceredenGelsin = (mesaj: object) => kopru.olay.yay('tsvdl-ayar-koprusu', JSON.stringify(mesaj));

beforeEach(async () => {
  vi.resetModules();
  localStorage.clear();
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  depo = await import('./depo');
  birak = (await import('./kopru')).ayarKoprusunuKur();
  await bekleyenleriIlerlet();
});

afterEach(() => birak());

describe('settings bridge', () => {
  it('announces a change made here, under this window\'s identifier', async () => {
    depo.ayarlariGuncelle({ vurguRengi: 'mor' });
    window.dispatchEvent(new CustomEvent('tsvdl-zoom', { detail: 130 }));
    window.dispatchEvent(new Event('tsvdl-tema-modu'));
    await bekleyenleriIlerlet();
    const [ayar, zoom, tema] = gidenler();
    expect(ayar).toEqual({ tur: 'ayarlar', kayit: depo.ayarlar(), kaynak: expect.any(String) });
    expect((ayar.kayit as { vurguRengi: string }).vurguRengi).toBe('mor');
    expect(zoom).toEqual({ tur: 'olay', ad: 'tsvdl-zoom', detay: 130, kaynak: ayar.kaynak });
    expect(tema).toEqual({ tur: 'olay', ad: 'tsvdl-tema-modu', detay: null, kaynak: ayar.kaynak });
  });

  it('takes another window\'s record from its message, also while storage here still shows the old one', async () => {
    const dinleyici = vi.fn();
    depo.ayarDinle(dinleyici);
    localStorage.setItem('ayarlar', JSON.stringify({ vurguRengi: 'amber', editorGirinti: 2 }));
    const gonderen = { ...depo.ayarlar(), vurguRengi: 'mor', editorGirinti: 6 };
    baskaPenceredenGelsin({ tur: 'ayarlar', kayit: gonderen, kaynak: 'baska' });
    await bekleyenleriIlerlet();
    expect(dinleyici).toHaveBeenCalledTimes(1);
    expect(depo.ayarlar()).toMatchObject({ vurguRengi: 'mor', editorGirinti: 6 });
    expect(document.documentElement.getAttribute('data-vurgu')).toBe('mor');
    expect(gidenler()).toEqual([]);
  });

  it.each([
    { ad: 'no record', kayit: undefined },
    { ad: 'a list', kayit: [1, 2] },
    { ad: 'a text', kayit: 'mor' },
  ])('a settings message with $ad takes the record from storage instead', async ({ kayit }) => {
    depo.ayarlariGuncelle({ vurguRengi: 'yesil' });
    await bekleyenleriIlerlet();
    const dinleyici = vi.fn();
    depo.ayarDinle(dinleyici);
    localStorage.setItem('ayarlar', JSON.stringify({ vurguRengi: 'mor' }));
    baskaPenceredenGelsin({ tur: 'ayarlar', kayit, kaynak: 'baska' });
    await bekleyenleriIlerlet();
    expect(dinleyici).toHaveBeenCalledTimes(1);
    expect(depo.ayarlar().vurguRengi).toBe('mor');
  });

  it.each([
    { gelen: 99, olan: 8 },
    { gelen: 'x', olan: 3 },
  ])('a sent indent of $gelen is taken as $olan', async ({ gelen, olan }) => {
    baskaPenceredenGelsin({ tur: 'ayarlar', kayit: { ...depo.ayarlar(), editorGirinti: gelen }, kaynak: 'baska' });
    await bekleyenleriIlerlet();
    expect(depo.ayarlar().editorGirinti).toBe(olan);
  });

  it('re-raises another window\'s event here without echoing it', async () => {
    const zoom = vi.fn((e: Event) => (e as CustomEvent).detail);
    window.addEventListener('tsvdl-zoom-degisti', zoom);
    baskaPenceredenGelsin({ tur: 'olay', ad: 'tsvdl-zoom-degisti', detay: 150, kaynak: 'baska' });
    await bekleyenleriIlerlet();
    window.removeEventListener('tsvdl-zoom-degisti', zoom);
    expect(zoom.mock.results.map((r) => r.value)).toEqual([150]);
    expect(gidenler()).toEqual([]);
  });

  it('ignores its own messages coming back', async () => {
    depo.ayarlariGuncelle({ vurguRengi: 'yesil' });
    await bekleyenleriIlerlet();
    const [kendi] = gidenler();
    baskaPenceredenGelsin({ ...kendi, kayit: { ...depo.ayarlar(), vurguRengi: 'mor' } });
    await bekleyenleriIlerlet();
    expect(depo.ayarlar().vurguRengi).toBe('yesil');
  });
});
