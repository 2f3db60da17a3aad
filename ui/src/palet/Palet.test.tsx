// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { KaynakEslesmesi, PaletSonucu } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { Palet, type PaletKomutlari, type PaletOzellikleri } from './Palet';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

/** A call the palette made, answered when the test says so. */
interface Bekleyen {
  ad: keyof PaletKomutlari;
  arg: unknown[];
  coz(v: unknown): void;
  red(e: unknown): void;
}

function sahteKomutlar() {
  const cagrilar: Bekleyen[] = [];
  const bekle = (ad: keyof PaletKomutlari) => (...arg: unknown[]) =>
    new Promise<never>((coz, red) => cagrilar.push({ ad, arg, coz: coz as (v: unknown) => void, red }));
  const k = { paletAra: bekle('paletAra'), kaynakAra: bekle('kaynakAra'), kaynakAraDb: bekle('kaynakAraDb') } as unknown as PaletKomutlari;
  return { k, cagrilar };
}

const obje = (id: number, ad: string, tip = 'TABLE', durum = 'VALID'): PaletSonucu => ({ id, owner: 'HR', tip, ad, durum, skor: 0 });
const kaynak = (id: number, ad: string, parca = '…'): KaynakEslesmesi => ({ id, owner: 'HR', ad, parca });

let kok: Root;
let kap: HTMLDivElement;
let k: ReturnType<typeof sahteKomutlar>;
function geriCagrilar() {
  return {
    onKapat: vi.fn<() => void>(),
    onObjeSec: vi.fn<PaletOzellikleri['onObjeSec']>(),
    onKaynakSec: vi.fn<PaletOzellikleri['onKaynakSec']>(),
    onOlcum: vi.fn<PaletOzellikleri['onOlcum']>(),
  };
}
let ozellik: ReturnType<typeof geriCagrilar>;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
  k = sahteKomutlar();
  ozellik = geriCagrilar();
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

function ac(p: Partial<PaletOzellikleri> = {}) {
  act(() => kok.render(<Palet baglanti="DEV" bagliMi {...ozellik} komutlar={k.k} {...p} />));
}
const girdi = () => kap.querySelector<HTMLInputElement>('.palet-girdi')!;
function yaz(metin: string) {
  act(() => {
    const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    ayarla.call(girdi(), metin);
    girdi().dispatchEvent(new Event('input', { bubbles: true }));
  });
}
function tus(key: string) {
  act(() => {
    girdi().dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
  });
}
async function yanitla(i: number, v: unknown, hata = false) {
  await act(async () => {
    if (hata) k.cagrilar[i].red(v);
    else k.cagrilar[i].coz(v);
  });
}
const satirlar = () => [...kap.querySelectorAll('.palet-satir .palet-ad')].map((e) => e.textContent);
const notlar = () => [...kap.querySelectorAll('.palet-not')].map((e) => e.textContent);
const baslik = () => kap.querySelector('.palet-baslik')?.textContent ?? null;

describe('object mode', () => {
  it('searches the empty text on opening and shows only the footer', async () => {
    ac();
    expect(k.cagrilar.map((c) => [c.ad, ...c.arg])).toEqual([['paletAra', 'DEV', '', null]]);
    await yanitla(0, []);
    expect(baslik()).toBeNull();
    expect(notlar()).toEqual([]);
    expect(kap.querySelector('.palet-rehber')?.textContent).toBe(cevir('palet.rehber'));
    expect(ozellik.onOlcum).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(girdi());
  });

  it.each([
    ['P:emp', 'emp', 'PACKAGE'],
    ['t:emp', 'emp', 'TABLE'],
    ['v: x ', ' x ', 'VIEW'],
    ['f:', '', 'FUNCTION'],
    ['s:a', 'a', 'SYNONYM'],
    ['K:emp', 'K:emp', null],
    ['x:emp', 'x:emp', null],
  ])('%s sends %j with type %s', (metin, aranan, tip) => {
    ac();
    yaz(metin);
    expect(k.cagrilar[1].arg).toEqual(['DEV', aranan, tip]);
  });

  it('drops a reply to an older text, success or failure', async () => {
    ac();
    yaz('e');
    yaz('em');
    await yanitla(2, [obje(1, 'EMP')]);
    await yanitla(1, [obje(2, 'EXPIRED')]);
    await yanitla(0, 'indeks-yok', true);
    expect(satirlar()).toEqual(['EMP']);
    expect(notlar()).toEqual([]);
    expect(ozellik.onOlcum).toHaveBeenCalledTimes(1);
    expect(ozellik.onOlcum.mock.calls[0][0]).toBe('palet_ara');
    expect(ozellik.onOlcum.mock.calls[0][2]).toBe('aranan=em sonuc=1');
  });

  it('"p:" alone shows the header with no rows and "No results"', async () => {
    ac();
    yaz('p:');
    await yanitla(1, []);
    expect(baslik()).toBe(`${cevir('palet.mod-obje')} · ${cevir('palet.sonuc-sayisi', 0)} · ${cevir('palet.acilacagi-baglanti', 'DEV')}`);
    expect(notlar()).toEqual([cevir('palet.bos')]);
    expect(ozellik.onOlcum).not.toHaveBeenCalled();
  });

  it('a hit shows its type, so a specification and its body of one name are two rows told apart', async () => {
    ac({ baglanti: 'SYSTEM-DEV' });
    yaz('pkg_dongu');
    await yanitla(1, [{ ...obje(1, 'PKG_DONGU', 'PACKAGE'), owner: 'HR' }, { ...obje(2, 'PKG_DONGU', 'PACKAGE BODY'), owner: 'HR' }]);
    const satir = [...kap.querySelectorAll('.palet-satir')].map((e) => [e.querySelector('.palet-ad')?.textContent, e.querySelector('.palet-tip')?.textContent, e.querySelector('.palet-owner')?.textContent]);
    expect(satir).toEqual([
      ['PKG_DONGU', 'PACKAGE', 'HR'],
      ['PKG_DONGU', 'PACKAGE BODY', 'HR'],
    ]);
  });

  it.each([
    ['names the connection a hit opens on, which need not be its owner', 'SYSTEM-DEV', ` · ${cevir('palet.acilacagi-baglanti', 'SYSTEM-DEV')}`],
    ['names no connection without one', null, ''],
  ])('the header %s', async (_ad, baglanti, ek) => {
    ac({ baglanti, bagliMi: baglanti !== null });
    yaz('t:emp');
    await yanitla(1, [obje(1, 'EMP')]);
    expect(baslik()).toBe(`${cevir('palet.mod-obje')} · ${cevir('palet.sonuc-sayisi', 1)}${ek}`);
  });

  it('moves the selection with the arrows, opens with Enter and closes', async () => {
    ac();
    yaz('emp');
    await yanitla(1, [obje(1, 'EMP'), obje(2, 'EMP_V', 'VIEW', 'INVALID'), obje(3, 'EMPS')]);
    tus('ArrowUp');
    tus('ArrowDown');
    tus('ArrowDown');
    tus('ArrowDown');
    tus('ArrowDown');
    expect(kap.querySelector('.palet-satir.secili .palet-ad')?.textContent).toBe('EMPS');
    tus('ArrowUp');
    expect(kap.querySelector('.palet-satir.secili .palet-ad.gecersiz')?.textContent).toBe('EMP_V');
    tus('Enter');
    expect(ozellik.onObjeSec).toHaveBeenCalledWith({ owner: 'HR', tip: 'VIEW', ad: 'EMP_V' });
    expect(ozellik.onKapat).toHaveBeenCalledTimes(1);
  });

  it('selects a row under the mouse and opens it on a click; a click outside closes', async () => {
    ac();
    yaz('emp');
    await yanitla(1, [obje(1, 'EMP'), obje(2, 'EMPS')]);
    const ikinci = kap.querySelectorAll('.palet-satir')[1];
    act(() => {
      ikinci.dispatchEvent(new MouseEvent('mousemove', { bubbles: true }));
    });
    expect(ikinci.classList.contains('secili')).toBe(true);
    act(() => {
      ikinci.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    });
    expect(ozellik.onObjeSec).toHaveBeenCalledWith({ owner: 'HR', tip: 'TABLE', ad: 'EMPS' });
    act(() => {
      kap.querySelector('.palet-perde')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    });
    expect(ozellik.onKapat).toHaveBeenCalledTimes(2);
  });

  it('Enter with no rows keeps the palette open; Escape closes it', async () => {
    ac();
    yaz('zzz');
    await yanitla(1, []);
    tus('Enter');
    expect(ozellik.onObjeSec).not.toHaveBeenCalled();
    expect(ozellik.onKapat).not.toHaveBeenCalled();
    act(() => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    });
    expect(ozellik.onKapat).toHaveBeenCalledTimes(1);
  });
});

describe('failures', () => {
  it.each([
    ['indeks-yok', true, 'palet.indeks-yok'],
    ['indeks-yok', false, 'palet.baglanti-yok'],
    ['database is locked', true, 'palet.arama-hatasi'],
  ])('%s (connected %s) shows %s and empties the list', async (hata, bagliMi, anahtar) => {
    ac({ bagliMi, baglanti: bagliMi ? 'DEV' : null });
    yaz('em');
    await yanitla(1, [obje(1, 'EMP')]);
    yaz('emp');
    await yanitla(2, new Error(hata), true);
    expect(satirlar()).toEqual([]);
    expect(notlar()).toEqual([cevir(anahtar)]);
    const son = ozellik.onOlcum.mock.calls.at(-1)!;
    expect([son[0], son[2]]).toEqual(['palet_ara_hata', hata]);
  });

  it('without a connection the search sent on opening already shows "Connect first"', async () => {
    ac({ baglanti: null, bagliMi: false });
    expect(k.cagrilar[0].arg).toEqual([null, '', null]);
    await yanitla(0, 'indeks-yok', true);
    expect(notlar()).toEqual([cevir('palet.baglanti-yok')]);
  });

  it('cuts the logged error text at 120 characters', async () => {
    ac();
    await yanitla(0, 'x'.repeat(300), true);
    expect(ozellik.onOlcum.mock.calls[0][2]).toBe('x'.repeat(120));
  });
});

describe('source mode', () => {
  it('"k:" alone shows the source header with 0 results and "No results"', async () => {
    ac();
    yaz('k:');
    expect(k.cagrilar[1].ad).toBe('kaynakAra');
    expect(k.cagrilar[1].arg).toEqual(['DEV', '']);
    await yanitla(1, []);
    expect(baslik()).toBe(`${cevir('palet.mod-kaynak')} · ${cevir('palet.sonuc-sayisi', 0)} · ${cevir('palet.acilacagi-baglanti', 'DEV')}`);
    expect(notlar()).toEqual([cevir('palet.bos')]);
    expect(k.cagrilar).toHaveLength(2);
  });

  it('k:ab searches only locally; k:abc the database too, after the local hits', async () => {
    ac();
    yaz('k: ab ');
    await yanitla(1, [kaynak(5, 'PK_AB')]);
    expect(k.cagrilar.map((c) => c.ad)).toEqual(['paletAra', 'kaynakAra']);
    const [etiket, , detay] = ozellik.onOlcum.mock.calls.at(-1)!;
    expect([etiket, detay]).toEqual(['kaynak_ara', 'aranan=ab sonuc=1']);
    yaz('k:abc');
    expect(k.cagrilar.map((c) => c.ad)).toEqual(['paletAra', 'kaynakAra', 'kaynakAra']);
    await yanitla(2, [kaynak(5, 'PK_AB')]);
    expect(k.cagrilar[3].ad).toBe('kaynakAraDb');
    expect(k.cagrilar[3].arg).toEqual(['DEV', 'abc']);
    expect(notlar()).toEqual([cevir('palet.db-ariyor')]);
    // The object already found locally is listed once, at its local place.
    await yanitla(3, [kaynak(-1, 'OTHER'), kaynak(-2, 'PK_AB')]);
    expect(satirlar()).toEqual(['PK_AB', 'OTHER']);
    expect(notlar()).toEqual([]);
  });

  it('never asks the database without a connected one', async () => {
    ac({ bagliMi: false });
    yaz('k:abc');
    await yanitla(1, []);
    expect(k.cagrilar.map((c) => c.ad)).toEqual(['paletAra', 'kaynakAra']);
    expect(notlar()).toEqual([cevir('palet.bos')]);
  });

  it.each([
    ['kaynak-ara-zaman-asimi:30', cevir('palet.db-zaman-asimi', '30')],
    ['ORA-00942: table or view does not exist', null],
  ])('a database failure %s keeps the local rows', async (hata, beklenen) => {
    ac();
    yaz('k:abc');
    await yanitla(1, [kaynak(5, 'PK_AB')]);
    await yanitla(2, new Error(hata), true);
    expect(satirlar()).toEqual(['PK_AB']);
    const not = notlar();
    expect(not).toHaveLength(1);
    if (beklenen) expect(not[0]).toBe(beklenen);
    else expect(not[0]!.startsWith(cevir('palet.db-hata', 'ORA-00942: table or view does not exist'))).toBe(true);
  });

  it('a database reply of an older text changes nothing', async () => {
    ac();
    yaz('k:abc');
    await yanitla(1, []);
    yaz('k:abcd');
    await yanitla(2, 'kaynak-ara-zaman-asimi:30', true);
    await yanitla(3, []);
    expect(notlar()).toEqual([cevir('palet.db-ariyor')]);
    expect(k.cagrilar[4].ad).toBe('kaynakAraDb');
  });

  it('a shorter text drops the notice of the longer one\'s database search', async () => {
    ac();
    yaz('k:abc');
    await yanitla(1, []);
    expect(notlar()).toEqual([cevir('palet.db-ariyor')]);
    yaz('k:ab');
    await yanitla(3, [kaynak(5, 'PK_AB')]);
    await yanitla(2, []);
    expect(notlar()).toEqual([]);
    expect(satirlar()).toEqual(['PK_AB']);
  });

  it('Enter opens the match with the first word of the text', async () => {
    ac();
    yaz('k:  put_line  x ');
    await yanitla(1, [kaynak(5, 'LOGGER')]);
    await yanitla(2, []);
    tus('Enter');
    expect(ozellik.onKaynakSec).toHaveBeenCalledWith({ owner: 'HR', ad: 'LOGGER', aranan: 'put_line' }, kaynak(5, 'LOGGER'));
    expect(ozellik.onKapat).toHaveBeenCalled();
  });
});
