// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let kok: Root;
let kap: HTMLDivElement;

const baglantilar = (acik: string[]): BaglantiDurumu => ({
  tanimlar: [{ ad: 'DEV', tip: 'dev' } as BaglantiDurumu['tanimlar'][number]],
  yuklendi: true,
  acik,
  aktif: acik[0] ?? null,
  baglaniyor: new Set(),
  hatalar: {},
  kimlikler: {},
});

const Editor = () => null;

beforeAll(async () => {
  await import('./Worksheet');
  await import('../plan/PlanGorunumu');
}, 60000);

beforeEach(async () => {
  vi.resetModules();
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
});

type Oto = { otoKos?: string; otoEylem?: 'plan' | 'tuning' };

async function goster(acik: string[], oto: Oto) {
  const { Worksheet } = await import('./Worksheet');
  const { durumNotuDeposu } = await import('../durum/notlar');
  const ciz = async (a: string[]) =>
    act(async () => {
      kok.render(<Worksheet no={4} tema="acik" baglantilar={baglantilar(a)} Editor={Editor} icerik={'select 1 from dual;\nselect 2 from dual;'} ilkBaglanti="DEV" {...oto} />);
      await bekleyenleriIlerlet();
    });
  await ciz(acik);
  return { ciz, durumNotu: () => durumNotuDeposu.al()?.metin ?? null };
}

/** Answers every command sent so far, and those the answers bring, until none waits. */
async function hepsiniYanitla() {
  const yanitlanan = new Set<number>();
  for (let tur = 0; tur < 20; tur++) {
    const bekleyen = kopru.komutlar.filter((k) => !yanitlanan.has(k.no));
    if (bekleyen.length === 0) return;
    for (const k of bekleyen) {
      yanitlanan.add(k.no);
      await act(async () => {
        kopru.basarili(k.no, k.komut === 'ws_calistir' ? { kolonlar: [], satirlar: [], bitti: true, sureMs: 1 } : []);
        await bekleyenleriIlerlet();
      });
    }
  }
}

const kosulanlar = () => kopru.komutlar.filter((k) => k.komut === 'ws_calistir').map((k) => (k.arguman as { sql: string }).sql);

describe('a worksheet opened to act once connected', () => {
  it.each([
    ['"script" runs every statement', { otoKos: 'script' }, ['select 1 from dual', 'select 2 from dual']],
    ['any other run mode runs the statement under the cursor', { otoKos: 'statement' }, ['select 1 from dual']],
  ] as const)('%s, once, as soon as its connection is open', async (_ad, oto, beklenen) => {
    const { ciz } = await goster([], oto);
    expect(kosulanlar()).toEqual([]);
    await ciz(['DEV']);
    await hepsiniYanitla();
    expect(kosulanlar()).toEqual(beklenen);
    // the run is over; the connection closing and opening again runs nothing more
    await ciz([]);
    await ciz(['DEV']);
    await hepsiniYanitla();
    expect(kosulanlar()).toEqual(beklenen);
  });

  it('the tuning action tunes the statement after the leading comments, once, 300 ms after it has a connection', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      const { Worksheet } = await import('./Worksheet');
      const metin = '-- from the monitor\nselect 2 from dual ;\nselect 3 from dual';
      const ciz = async (a: string[]) =>
        act(async () => {
          kok.render(<Worksheet no={4} tema="acik" baglantilar={baglantilar(a)} Editor={Editor} icerik={metin} ilkBaglanti="DEV" otoEylem="tuning" />);
          await bekleyenleriIlerlet();
        });
      const kosular = () => kopru.komutlar.filter((k) => k.komut === 'tuning_kos').map((k) => k.arguman);
      await ciz(['DEV']);
      const yoklama = kopru.komutlar.filter((k) => k.komut === 'tuning_yetenek');
      expect(yoklama.map((k) => k.arguman)).toEqual([{ baglanti: 'DEV' }]);
      await act(async () => {
        kopru.basarili(yoklama[0].no, { paket: true, advisorYetkisi: true, tuningPack: true, eksikler: [] });
        vi.advanceTimersByTime(299);
        await bekleyenleriIlerlet();
      });
      expect(kosular()).toEqual([]);
      await act(async () => { vi.advanceTimersByTime(1); await bekleyenleriIlerlet(); });
      // the statement after the comments, as the splitter gives it (without its semicolon)
      expect(kosular()).toEqual([{ baglanti: 'DEV', sql: 'select 2 from dual' }]);
      await ciz([]);
      await ciz(['DEV']);
      await act(async () => { vi.advanceTimersByTime(1000); await bekleyenleriIlerlet(); });
      expect(kosular()).toHaveLength(1);
      expect(kosulanlar()).toEqual([]);
    } finally {
      vi.useRealTimers();
    }
  });

  it('the plan action explains the statement after the leading comments, once, 300 ms after it has a connection', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      const { Worksheet } = await import('./Worksheet');
      const metin = '-- from the monitor\n-- top statement\nselect 2 from dual;\nselect 3 from dual';
      const ciz = async (a: string[]) =>
        act(async () => {
          kok.render(<Worksheet no={4} tema="acik" baglantilar={baglantilar(a)} Editor={Editor} icerik={metin} ilkBaglanti="DEV" otoEylem="plan" />);
          await bekleyenleriIlerlet();
        });
      const planlar = () => kopru.komutlar.filter((k) => k.komut === 'plan_al').map((k) => k.arguman);
      await ciz([]);
      await act(async () => { vi.advanceTimersByTime(1000); await bekleyenleriIlerlet(); });
      expect(planlar()).toEqual([]);
      await ciz(['DEV']);
      await act(async () => { vi.advanceTimersByTime(299); await bekleyenleriIlerlet(); });
      expect(planlar()).toEqual([]);
      await act(async () => { vi.advanceTimersByTime(1); await bekleyenleriIlerlet(); });
      // the plan tab's view is loaded on first use
      await vi.waitFor(() => expect(planlar()).toEqual([{ baglanti: 'DEV', sql: 'select 2 from dual' }]));
      await ciz([]);
      await ciz(['DEV']);
      await act(async () => { vi.advanceTimersByTime(1000); await bekleyenleriIlerlet(); });
      // one plan tab: the view asks again for its new connection, no second action
      expect(kap.textContent?.match(/plan · /g)).toHaveLength(1);
      expect(new Set(planlar().map((p) => JSON.stringify(p)))).toEqual(new Set([JSON.stringify({ baglanti: 'DEV', sql: 'select 2 from dual' })]));
      expect(kosulanlar()).toEqual([]);
    } finally {
      vi.useRealTimers();
    }
  });
});
