import { describe, expect, it } from 'vitest';
import { baglamMenusuOgeleri, kombinasyonSembolu, type BaglamDurumu } from './baglamMenusu';

const HARITA = { statement: 'f9', script: 'f5', plan: 'f10', bicimlendir: 'shift+alt+f', yerImi: 'cmd+f2', bul: 'cmd+f' };
const DUZ: BaglamDurumu = { saltOkunur: false, calistirMenusu: false, arkaPlan: undefined, tanimGit: false, testEt: false };

/** Item actions in order, a separator written "|". */
const sira = (d: Partial<BaglamDurumu>, ozel: Record<string, string> = {}) =>
  baglamMenusuOgeleri({ ...DUZ, ...d }, HARITA, ozel).map((o) => (o.tur === 'ayrac' ? '|' : o.eylem)).join(' ');

describe('editor context menu', () => {
  it.each([
    [{}, 'bicimlendir yer-imi yorum-satir yorum-blok | bul degistir | kes kopyala yapistir tumunu-sec'],
    [{ saltOkunur: true }, 'yer-imi | bul | kopyala tumunu-sec'],
    [{ saltOkunur: true, calistirMenusu: true, tanimGit: true }, 'tanim-git yer-imi | bul | kopyala tumunu-sec'],
    [
      { calistirMenusu: true, arkaPlan: null, tanimGit: true, testEt: true },
      'calistir script plan arka-plan | tanim-git bicimlendir test-et yer-imi yorum-satir yorum-blok | bul degistir | kes kopyala yapistir tumunu-sec',
    ],
    [{ calistirMenusu: true }, 'calistir script plan | bicimlendir yer-imi yorum-satir yorum-blok | bul degistir | kes kopyala yapistir tumunu-sec'],
  ])('for %j shows %s', (d, beklenen) => {
    expect(sira(d)).toBe(beklenen);
  });

  it('disables the background item when its handler is null, and enables it when given', () => {
    const bul = (arkaPlan: BaglamDurumu['arkaPlan']) =>
      baglamMenusuOgeleri({ ...DUZ, calistirMenusu: true, arkaPlan }, HARITA, {}).find((o) => o.tur === 'oge' && o.eylem === 'arka-plan');
    expect(bul(null)).toMatchObject({ devreDisi: true });
    expect(bul(() => undefined)).not.toHaveProperty('devreDisi');
  });

  it('hints the current combinations, and the user\'s own replace combination when there is one', () => {
    const ipuclari = (ozel: Record<string, string>) =>
      Object.fromEntries(
        baglamMenusuOgeleri({ ...DUZ, calistirMenusu: true }, HARITA, ozel).flatMap((o) => (o.tur === 'oge' ? [[o.eylem, o.ipucu]] : [])),
      );
    expect(ipuclari({})).toMatchObject({ calistir: 'F9', script: 'F5', plan: 'F10', bicimlendir: '⇧⌥F', 'yer-imi': '⌘F2', bul: '⌘F', degistir: '⌥⌘F' });
    expect(ipuclari({ degistir: 'Cmd+Shift+R' })).toMatchObject({ degistir: '⌘⇧R' });
  });

  it.each([
    ['shift+alt+f', '⇧⌥F'],
    ['cmd+shift+k', '⌘⇧K'],
    ['f9', 'F9'],
    ['shift+f10', '⇧F10'],
    ['cmd+/', '⌘/'],
    ['', ''],
  ])('writes %s as %s', (kombo, sembol) => {
    expect(kombinasyonSembolu(kombo)).toBe(sembol);
  });
});
