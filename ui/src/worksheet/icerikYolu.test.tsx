// @vitest-environment jsdom
import { act, useEffect } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import type { KodEditoruKontrolu, KodEditoruOzellikleri } from '../editor/KodEditoru';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let kok: Root;
let kap: HTMLDivElement;

const BAGLANTILAR: BaglantiDurumu = {
  tanimlar: [],
  yuklendi: true,
  acik: ['DEV'],
  aktif: 'DEV',
  baglaniyor: new Set(),
  hatalar: {},
  kimlikler: {},
};

// The code editor as far as the worksheet sees it: it starts from its text when made, and a
// change of its text (typed, or put in through its control) comes back as a change, a tick later.
const yapilan: string[] = [];
let yaz: (metin: string) => void = () => undefined;
function SahteEditor(p: KodEditoruOzellikleri) {
  useEffect(() => {
    let metin = p.icerik ?? '';
    yapilan.push(metin);
    const degisti = (m: string) => {
      metin = m;
      queueMicrotask(() => p.onDegisim?.(m, m.length, null));
    };
    yaz = degisti;
    const k: KodEditoruKontrolu = {
      icerikDegistir: degisti,
      durum: () => ({ metin, imlec: 0, secim: null }),
      araligiSec: () => undefined,
      satiraGit: () => undefined,
      komut: () => undefined,
      bicimlendir: () => undefined,
      bul: () => undefined,
      kirliSifirla: () => undefined,
    };
    p.disKontrol?.(k);
    // made once; later props are not its business
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return null;
}

beforeAll(async () => {
  await import('./Worksheet');
}, 60000);

beforeEach(async () => {
  vi.resetModules();
  yapilan.length = 0;
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

async function goster() {
  const { Worksheet } = await import('./Worksheet');
  const metinler: string[] = [];
  await act(async () => {
    kok.render(<Worksheet no={2} tema="acik" baglantilar={BAGLANTILAR} Editor={SahteEditor} icerik="select 1 from dual" ilkBaglanti="DEV" onIcerik={(m) => metinler.push(m)} />);
    await bekleyenleriIlerlet();
  });
  return metinler;
}

const tikla = async (secici: string, olay: 'click' | 'dblclick' = 'click') =>
  act(async () => {
    kap.querySelector(secici)!.dispatchEvent(new MouseEvent(olay, { bubbles: true }));
    await bekleyenleriIlerlet();
  });

async function yanitla(komut: string, govde: unknown) {
  const k = kopru.komutlar.filter((x) => x.komut === komut).at(-1);
  expect(k, komut).toBeDefined();
  await act(async () => {
    kopru.basarili(k!.no, govde);
    await bekleyenleriIlerlet();
  });
}

describe('the worksheet text on its way to the host', () => {
  it('a statement picked from the history reaches the host as the new text', async () => {
    const metinler = await goster();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await tikla('[data-eylem="ws-gecmis"]');
    const { ARAMA_BEKLEMESI_MS } = await import('./GecmisPenceresi');
    await act(async () => {
      vi.advanceTimersByTime(ARAMA_BEKLEMESI_MS);
      await bekleyenleriIlerlet();
    });
    await yanitla('gecmis_listesi', [{ id: 7, baglanti: 'DEV', sql_metin: 'select 42 from dual', zaman: '2026-01-01 10:00:00', sure_ms: 3, durum: 'basarili', hata: null }]);
    await tikla('.gecmis-satiri', 'dblclick');
    await act(() => bekleyenleriIlerlet());
    expect(kap.querySelector('.gecmis-satiri')).toBeNull();
    expect(metinler).toEqual(['select 1 from dual;\n\nselect 42 from dual']);
  });

  it('the editor made again after the results had the whole view starts from the latest text', async () => {
    const metinler = await goster();
    await act(async () => {
      yaz('select 7 from dual');
      await bekleyenleriIlerlet();
    });
    await tikla('[data-eylem="ws-calistir"]');
    await yanitla('ws_calistir', { kolonlar: [], satirlar: [], bitti: true, sureMs: 1 });
    // normal, then the editor alone, then the results alone (the editor goes), then normal again
    for (let i = 0; i < 3; i++) await tikla('[data-eylem="ws-buyut"]');
    expect(yapilan).toEqual(['select 1 from dual', 'select 7 from dual']);
    expect(metinler).toEqual(['select 7 from dual']);
  });
});

describe("the worksheet menu's Export All Rows…", () => {
  it('opens the export of every row for the shown result, as the grid\'s own Export all does', async () => {
    const { Worksheet } = await import('./Worksheet');
    const { aktifWorksheet } = await import('./aktifWorksheet');
    // The grid and the export dialog come in chunks of their own, loaded here ahead of time.
    await import('./DuzenlenebilirSonuc');
    await import('../grid/TumunuAktarDiyalogu');
    await act(async () => {
      kok.render(<Worksheet no={3} tema="acik" baglantilar={BAGLANTILAR} Editor={SahteEditor} icerik="select * from emp" ilkBaglanti="DEV" aktif />);
      await bekleyenleriIlerlet();
    });
    await tikla('[data-eylem="ws-calistir"]');
    await yanitla('ws_calistir', { kolonlar: ['A'], satirlar: [{ A: 1 }], bitti: false, sureMs: 1 });
    await vi.waitFor(async () => {
      await act(() => bekleyenleriIlerlet());
      expect(kap.querySelector('.ws-sonuc-govde .izgara-satir')).not.toBeNull();
    });
    await act(async () => {
      aktifWorksheet()!.aktar('tumu');
      await bekleyenleriIlerlet();
    });
    const sorulan = () => kopru.komutlar.filter((k) => k.komut === 'dosya_yolu_sor');
    await vi.waitFor(async () => {
      await act(() => bekleyenleriIlerlet());
      expect(sorulan()).toHaveLength(1);
    });
    expect(sorulan()).toHaveLength(1);
    expect((sorulan()[0].arguman as { onerilenAd: string }).onerilenAd).toMatch(/^emp_.*\.xlsx$/);
    expect(kap.textContent).not.toContain('Exporting all rows is not available');
  });
});
