// @vitest-environment jsdom
// The worksheet's Debug button follows the connection's capability: asked once when the
// connection is set, refused with what is missing, offered with its key, never in a detached window.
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

const baglantilar: BaglantiDurumu = {
  tanimlar: [{ ad: 'DEV', tip: 'dev' } as BaglantiDurumu['tanimlar'][number]],
  yuklendi: true,
  acik: ['DEV'],
  aktif: 'DEV',
  baglaniyor: new Set(),
  hatalar: {},
  kimlikler: {},
};
const Editor = () => null;
const TAM = { dbmsDebug: true, dbmsHprof: true, debugConnectSession: true, debugAnyProcedure: true, hprofTablolari: true, surum: '19', eksikler: [] };

beforeAll(async () => {
  await import('./Worksheet');
}, 60000);

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  vi.stubGlobal('navigator', { platform: 'Win32', language: 'en-US', clipboard: undefined });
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
  vi.unstubAllGlobals();
});

async function goster(ayrik = false) {
  const { Worksheet } = await import('./Worksheet');
  await act(async () => {
    kok.render(<Worksheet no={2} tema="acik" baglantilar={baglantilar} Editor={Editor} icerik="BEGIN NULL; END;" ilkBaglanti="DEV" ayrik={ayrik} />);
    await bekleyenleriIlerlet();
  });
}

const dugme = () => kap.querySelector<HTMLButtonElement>('[data-eylem="ws-debug"]')!;

async function yetenekYanitla(yanit: unknown, basarisiz = false) {
  const no = kopru.noBul('debug_yetenek');
  await act(async () => {
    if (basarisiz) kopru.basarisiz(no, yanit);
    else kopru.basarili(no, yanit);
    await bekleyenleriIlerlet();
  });
}

describe('the Debug button', () => {
  it.each([
    ['every right', TAM, false, false, 'Debug (Ctrl+Shift+F9)'],
    ['no DEBUG CONNECT SESSION', { ...TAM, debugConnectSession: false, dbmsHprof: false, eksikler: ['DEBUG CONNECT SESSION', 'EXECUTE ON SYS.DBMS_HPROF'] }, false, true, 'Debugging is not available: DEBUG CONNECT SESSION'],
    ['the probe failed', 'ORA-03113: end-of-file on communication channel', true, true, /^Debugging is not available: ORA-03113/],
  ])('%s', async (_ad, yanit, basarisiz, kapali, ipucu) => {
    await goster();
    expect(kopru.komutlar.filter((k) => k.komut === 'debug_yetenek').map((k) => k.arguman)).toEqual([{ baglanti: 'DEV' }]);
    // while the answer is out, nothing can start
    expect(dugme().disabled).toBe(true);
    await yetenekYanitla(yanit, basarisiz);
    expect(dugme().disabled).toBe(kapali);
    if (typeof ipucu === 'string') expect(dugme().title).toBe(ipucu);
    else expect(dugme().title).toMatch(ipucu);
  });

  it('opens the start form on a press and asks for the warm sessions', async () => {
    await goster();
    await yetenekYanitla(TAM);
    await act(async () => {
      dugme().click();
      await bekleyenleriIlerlet();
    });
    expect(kopru.komutlar.filter((k) => k.komut === 'debug_hazirla').map((k) => k.arguman)).toEqual([{ baglanti: 'DEV' }]);
    const { debugDenetcisi } = await import('../debug');
    expect(debugDenetcisi().durum.form).toMatchObject({ wsId: 2, baglanti: 'DEV', blok: 'BEGIN NULL; END;', blokSatiri: 1 });
    // a second press while the form is open does nothing
    expect(dugme().disabled).toBe(true);
  });

  it('in a detached window stays refused and asks nothing', async () => {
    await goster(true);
    expect(kopru.komutlar.some((k) => k.komut === 'debug_yetenek')).toBe(false);
    expect(dugme().disabled).toBe(true);
    expect(dugme().title).toBe('Debugging is not available: debugging runs in the main window; move the worksheet back first');
  });
});
