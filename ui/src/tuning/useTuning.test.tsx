// @vitest-environment jsdom
// The advisor is licensed: no entry point (the menu or shortcut action, the automatic action of a
// worksheet opened to tune, the toolbar's click) runs it before the readiness probe said yes.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { useTuning, type TuningDurumu } from './useTuning';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const api = vi.hoisted(() => ({
  kosular: [] as string[],
  mesajlar: [] as [string, string | undefined][],
  yetenekCoz: null as null | ((v: unknown) => void),
  yetenekReddet: null as null | ((e: unknown) => void),
}));

vi.mock('../api/komutlar', () => ({
  tuningYetenek: () =>
    new Promise((coz, reddet) => {
      api.yetenekCoz = coz;
      api.yetenekReddet = reddet;
    }),
  tuningKos: (_b: string, sql: string) => {
    api.kosular.push(sql);
    return new Promise(() => undefined);
  },
}));
vi.mock('../durum/mesajlar', () => ({
  mesajEkle: (metin: string, seviye?: string) => api.mesajlar.push([metin, seviye]),
}));

const HAZIR = { paket: true, advisorYetkisi: true, tuningPack: true, eksikler: [] };
const EKSIK = { paket: true, advisorYetkisi: false, tuningPack: true, eksikler: ['ADVISOR'] };
const SQL = 'select * from employees';

let kok: Root;
let kap: HTMLElement;
let t: TuningDurumu;

function Deneme() {
  t = useTuning(
    { baglanti: 'DEV', anlik: () => ({ metin: SQL, imlec: 0, secim: null }), kosuyor: false, baglantisiz: () => undefined },
    SQL,
  );
  return null;
}

beforeEach(async () => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  api.kosular = [];
  api.mesajlar = [];
  kap = document.createElement('div');
  kok = createRoot(kap);
  await act(async () => kok.render(<Deneme />));
});
afterEach(() => act(() => kok.unmount()));

const cevapla = (v: unknown) => act(async () => api.yetenekCoz?.(v));
const reddet = (e: unknown) => act(async () => api.yetenekReddet?.(e));

describe('the advisor before its readiness is known', () => {
  it('the action asked for while the probe is pending waits for it, then runs once on yes', async () => {
    expect(t.kapali).toBe(true);
    expect(t.ipucu).toBe(cevir('tuning.yetenek-bekleniyor'));
    act(() => t.eylem());
    act(() => t.eylem());
    act(() => t.kos());
    expect(api.kosular).toEqual([]);
    expect(api.mesajlar).toEqual([
      [cevir('tuning.yetenek-bekleniyor'), 'bilgi'],
      [cevir('tuning.yetenek-bekleniyor'), 'bilgi'],
    ]);
    await cevapla(HAZIR);
    expect(api.kosular).toEqual([SQL]);
    expect(t.kapali).toBe(true);
    expect(t.calisiyor).toBe(true);
  });

  it.each([
    ['a failed probe', () => reddet('ORA-00942: table or view does not exist'), cevir('tuning.yetenek-okunamadi', hataMetni('ORA-00942: table or view does not exist'))],
    ['an answer of another shape', () => cevapla(null), cevir('tuning.yetenek-okunamadi', cevir('tuning.yetenek-anlasilmadi'))],
    ['a readiness with something missing', () => cevapla(EKSIK), cevir('tuning.yetenek-yok', 'ADVISOR')],
  ])('%s runs nothing, by any path, and says why', async (_ad, yanit, metin) => {
    act(() => t.eylem());
    await yanit();
    expect(api.mesajlar.at(-1)).toEqual([metin, 'uyari']);
    act(() => t.eylem());
    act(() => t.kos());
    expect(api.kosular).toEqual([]);
    expect(t.kapali).toBe(true);
    expect(t.ipucu).toBe(metin);
  });

  it('once ready, the toolbar click and the action run at once', async () => {
    await cevapla(HAZIR);
    expect(t.kapali).toBe(false);
    expect(t.ipucu).toBe(cevir('ws.tuning'));
    act(() => t.kos());
    expect(api.kosular).toEqual([SQL]);
    expect(api.mesajlar).toEqual([]);
  });
});
