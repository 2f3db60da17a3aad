// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { cevir } from '../dil/cevir';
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

  it.each(['plan', 'tuning'] as const)('the %s action says it is not available yet, and runs nothing', async (eylem) => {
    const { durumNotu } = await goster(['DEV'], { otoEylem: eylem });
    expect(kosulanlar()).toEqual([]);
    expect(durumNotu()).toBe(cevir('uygulama.eylem-yok'));
  });
});
