// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { Gorunum } from './gorunum';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

// The main view that fails on its first render, as a fault deep inside it would.
vi.mock('../ana/AnaUygulama', () => ({
  AnaUygulama: () => {
    throw new TypeError('x is undefined');
  },
}));

// A detached worksheet's chunk that cannot be loaded.
vi.mock('../sekmeler/AyrikPencere', () => {
  throw new Error('parça yok');
});

let kopru: SahteKopru;

// The registry imports every window's view; on a busy machine transforming them the first time
// can take longer than one test may, so it is done once before them.
beforeAll(async () => {
  await import('./pencereler');
}, 60_000);

beforeEach(async () => {
  vi.resetModules();
  localStorage.clear();
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
});

describe('window registry', () => {
  it.each<[string, Gorunum, string, string, boolean]>([
    ['the main window', { tur: 'ana' }, 'Main window', 'Ana pencere', true],
    ['the settings', { tur: 'ikincil', etiket: 'ayarlar' }, 'Settings', 'Ayarlar', true],
    ['the connections', { tur: 'ikincil', etiket: 'baglantilar' }, 'Connections', 'Bağlantılar', true],
    ['the export', { tur: 'ikincil', etiket: 'export' }, 'Export', 'Dışa aktar', true],
    ['the git settings', { tur: 'ikincil', etiket: 'git-ayarlar' }, 'Git settings', 'Git ayarları', true],
    ['the tracked objects', { tur: 'ikincil', etiket: 'git-izlenen' }, 'Tracked objects', 'İzlenen objeler', true],
    ['the error report', { tur: 'ikincil', etiket: 'hata-bildir' }, 'Report a problem', 'Hata bildir', true],
    ['a detached worksheet', { tur: 'ikincil', etiket: 'ws-3' }, 'Worksheet 3', 'Worksheet 3', true],
    ['a label of no window', { tur: 'ikincil', etiket: 'bilinmeyen' }, 'bilinmeyen', 'bilinmeyen', false],
  ])('names %s in both languages and knows whether it has a view', async (_ad, gorunum, en, tr, gorunumVar) => {
    const { pencereTanimi } = await import('./pencereler');
    const { ayarlariGuncelle } = await import('../ayarlar/depo');
    const { etiket, tanim } = pencereTanimi(gorunum);
    ayarlariGuncelle({ dil: 'en' });
    expect(tanim.ad(etiket)).toBe(en);
    ayarlariGuncelle({ dil: 'tr' });
    expect(tanim.ad(etiket)).toBe(tr);
    expect(tanim.Gorunum !== null).toBe(gorunumVar);
  });
});

describe('root view', () => {
  let kok: Root;
  let kap: HTMLDivElement;
  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    kap = document.body.appendChild(document.createElement('div'));
    kok = createRoot(kap);
  });
  afterEach(() => {
    act(() => kok.unmount());
    kap.remove();
  });

  async function goster(gorunum: Gorunum) {
    const { Kok } = await import('./Kok');
    await act(async () => {
      kok.render(<Kok gorunum={gorunum} />);
      await bekleyenleriIlerlet();
    });
  }

  it('says a window of no view is not available, by the only name it has', async () => {
    localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
    await goster({ tur: 'ikincil', etiket: 'bilinmeyen' });
    expect(kap.querySelector('.ikincil-yok')?.textContent).toBe('The view “bilinmeyen” is not available in this version.');
  });

  it('a window whose view cannot be loaded says so and shows itself', async () => {
    localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
    await goster({ tur: 'ikincil', etiket: 'ws-3' });
    expect(kap.querySelector('[role="alert"]')?.textContent).toMatch(/^This view could not be loaded: ./);
    await act(async () => {
      await new Promise((coz) => requestAnimationFrame(() => requestAnimationFrame(coz)));
      await bekleyenleriIlerlet();
    });
    expect(kopru.slotlar.filter((s) => s.slot === 'pencereIslem').map((s) => s.argumanlar[0])).toContain('goster');
  });

  it('opens the report window from the crash card that replaced the main view', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    (await import('../ortak/pencereEtiketi')).pencereEtiketiAyarla('main');
    (await import('./kosullar')).kabulEt((await import('./kosullar')).kosullar().surum);
    await goster({ tur: 'ana' });
    expect(kap.querySelector('.cokme-karti pre')?.textContent).toBe('TypeError: x is undefined');
    await act(async () => {
      (kap.querySelector('.hata-bildir-dugmesi') as HTMLButtonElement).click();
      await bekleyenleriIlerlet();
      kopru.basarili(kopru.noBul('ekran_goruntusu'), 'iVBORw0K');
      await bekleyenleriIlerlet();
    });
    const acilan = kopru.komutlar.filter((k) => k.komut === 'ek_pencere_ac').map((k) => k.arguman as { etiket: string; istek: { olay: { baglam: string } } });
    expect(acilan.map((a) => a.etiket)).toEqual(['hata-bildir']);
    expect(acilan[0].istek.olay.baglam).toMatch(/^TypeError: x is undefined\n/);
    const istek = acilan[0].istek as unknown as { olay: { baglam: string; ekran: string }; girdi: { baglam: string; ekran: string; arayuz: { uygulama_acik: boolean } } };
    expect(istek.olay.ekran).toBe('data:image/png;base64,iVBORw0K');
    expect([istek.girdi.baglam, istek.girdi.ekran, istek.girdi.arayuz.uygulama_acik]).toEqual([istek.olay.baglam, istek.olay.ekran, true]);
    vi.restoreAllMocks();
  });
});
