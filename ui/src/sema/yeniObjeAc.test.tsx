// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { elSaatiOlustur } from '../test/elSaati';
import { bekleyenleriIlerlet, sahteKopruOlustur } from '../test/sahteKopru';
import type { YeniObjeOrtami } from './yeniObjeAc';
import type { YeniObjeTuru } from './yeniObje';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

beforeEach(async () => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  (await import('../cerceve/kopru')).kopruAyarla(sahteKopruOlustur('main'));
  await import('../cerceve/cekirdek');
});

afterEach(() => {
  for (const k of document.querySelectorAll('.sema-diyalog-kabi')) k.remove();
});

const durum = (alanlar: Partial<BaglantiDurumu>): BaglantiDurumu =>
  ({
    tanimlar: [{ ad: 'yerel', host: 'h', port: 1521, servis: 's', kullanici: 'scott', tip: 'prod' }],
    yuklendi: true,
    acik: ['yerel'],
    aktif: 'yerel',
    kimlikler: {},
    baglaniyor: new Set(),
    ...alanlar,
  }) as unknown as BaglantiDurumu;

async function ac(tur: YeniObjeTuru, owner: string | null, d: BaglantiDurumu, katalog: string[] | Error = ['SYS', 'SCOTT', 'HR']) {
  const { yeniObjeAc } = await import('./yeniObjeAc');
  const mesajlar: string[] = [];
  const o: YeniObjeOrtami = {
    mesaj: (m) => mesajlar.push(m),
    objeAc: () => undefined,
    durum: () => d,
    katalogOwnerlari: () => (katalog instanceof Error ? Promise.reject(katalog) : Promise.resolve(katalog)),
    saat: elSaatiOlustur(),
    komutlar: { ddl: () => Promise.resolve(''), dba: () => Promise.resolve(''), varMi: () => Promise.resolve(false) },
  };
  await act(async () => yeniObjeAc(tur, owner, o));
  return mesajlar;
}

const secenekler = (alan: string) => [...document.querySelectorAll<HTMLOptionElement>(`[data-alan="${alan}"] option`)].map((x) => x.value);

describe('opening a new object', () => {
  it('asks to connect first when no connection is active, and opens nothing', async () => {
    for (const d of [durum({ aktif: null }), durum({ acik: [] })]) {
      expect(await ac('view', null, d)).toEqual(['Connect first — new objects are created in the connected schema.']);
    }
    expect(document.querySelector('.sema-diyalog-kabi')).toBeNull();
  });

  it('offers the given owner, the session user and the catalogue owners once each', async () => {
    await ac('view', 'HR', durum({ kimlikler: { yerel: { db: 'X', kul: 'SYSTEM' } } }));
    expect(secenekler('owner')).toEqual(['HR', 'SYSTEM', 'SYS', 'SCOTT']);
    expect(document.querySelector<HTMLSelectElement>('[data-alan="owner"]')!.value).toBe('HR');
    // a production connection asks for the acceptance
    expect(document.querySelector('.sema-prod-kabul')).not.toBeNull();
  });

  it('falls back to the saved user upper-cased, and to it alone when the catalogue cannot be read', async () => {
    await ac('procedure', null, durum({}), new Error('indeks-yok'));
    expect(secenekler('owner')).toEqual(['SCOTT']);
    expect(document.querySelector('.sema-hedef')?.textContent).toBe('SCOTT');
  });

  it.each([
    ['table', '.tablo-olustur-diyalogu'],
    ['sequence', '.sequence-diyalogu'],
    ['index', '.indeks-diyalogu'],
    ['trigger', '.trigger-diyalogu'],
    ['mview', '.yeniobje-sihirbazi'],
    ['role', '.yeniobje-sihirbazi'],
  ] as [YeniObjeTuru, string][])('routes %s to its dialog', async (tur, sinif) => {
    await ac(tur, 'HR', durum({}));
    await act(async () => bekleyenleriIlerlet());
    expect(document.querySelectorAll('.sema-diyalog-kabi')).toHaveLength(1);
    expect(document.querySelector(`.sema-diyalog-kabi ${sinif}`)).not.toBeNull();
  });
});

describe('the top bar menu', () => {
  let kok: Root;
  let kap: HTMLDivElement;
  beforeEach(() => {
    kap = document.body.appendChild(document.createElement('div'));
    kok = createRoot(kap);
  });
  afterEach(() => {
    act(() => kok.unmount());
    kap.remove();
  });

  async function menu(bagli: boolean) {
    const { YeniObjeMenusu } = await import('./YeniObjeMenusu');
    const secilen: string[] = [];
    act(() => kok.render(<YeniObjeMenusu bagli={bagli} worksheet={() => secilen.push('worksheet')} sec={(t) => secilen.push(t)} />));
    const dugme = kap.querySelector<HTMLButtonElement>('[data-eylem="yeni-obje"]')!;
    return { secilen, ac: () => act(() => dugme.click()), liste: () => kap.querySelector('.yeniobje-menu-liste') };
  }

  it('lists a worksheet, a separator and the sixteen kinds, the kinds disabled without a connection', async () => {
    const m = await menu(false);
    m.ac();
    const maddeler = [...kap.querySelectorAll<HTMLButtonElement>('[role="menuitem"]')];
    expect(maddeler).toHaveLength(17);
    expect(maddeler[0].disabled).toBe(false);
    expect(maddeler.slice(1).every((b) => b.disabled)).toBe(true);
    expect(kap.querySelector('.yeniobje-menu-liste > hr')).not.toBeNull();
    act(() => maddeler[0].click());
    expect([m.secilen, m.liste()]).toEqual([['worksheet'], null]);
  });

  it('sends the chosen kind, and closes on Escape and on a click outside', async () => {
    const m = await menu(true);
    m.ac();
    act(() => kap.querySelector<HTMLButtonElement>('[data-eylem="yeni-dblink"]')!.click());
    expect(m.secilen).toEqual(['dblink']);
    m.ac();
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(m.liste()).toBeNull();
    m.ac();
    act(() => void document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(m.liste()).toBeNull();
    m.ac();
    act(() => void m.liste()!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(m.liste()).not.toBeNull();
  });
});
