// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur } from '../test/sahteKopru';
import { DUZENLEME_TAKMA_ADI as R } from './hucre';
import type { IzgaraDuzenlemesi, SonucIzgarasiOzellikleri } from './SonucIzgarasi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
  (await import('../cerceve/kopru')).kopruAyarla(sahteKopruOlustur('main'));
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const KOLONLAR = [R, 'N', 'AD', 'B'];
const TIPLER = ['ROWID', 'NUMBER', 'VARCHAR2', 'BLOB'];
const SATIRLAR = [
  { [R]: 'AAA1', N: 1, AD: 'bir', B: { __ikili: true, hex: '00', uzunluk: 1 } },
  { [R]: 'AAA2', N: 2, AD: null, B: null },
  { [R]: '__yeni:1', N: null, AD: null, B: null },
];

async function ciz(degisenler: IzgaraDuzenlemesi['degisenler'] = {}) {
  const duzenleme = {
    degisenler,
    onDegis: vi.fn(),
    onUygula: vi.fn(),
    onVazgec: vi.fn(),
    onSatirSil: vi.fn(),
    onSatirEkle: vi.fn(() => ['__yeni:9']),
  };
  const { SonucIzgarasi } = await import('./SonucIzgarasi');
  const o: SonucIzgarasiOzellikleri = {
    kolonlar: KOLONLAR,
    tipler: TIPLER,
    satirlar: SATIRLAR,
    kilit: { acik: true, duzenlenebilir: true, onAc: vi.fn(), onKapat: vi.fn() },
    duzenleme,
  };
  act(() => kok.render(<SonucIzgarasi {...o} />));
  return duzenleme;
}

// Displayed columns: N 0, AD 1, B 2 (the ROWID alias is hidden).
const hucre = (s: number, k: number) => kap.querySelector<HTMLElement>(`[role="gridcell"][data-satir="${s}"][data-kolon="${k}"]`)!;
const editor = () => kap.querySelector<HTMLInputElement>('[data-alan="hucre-editoru"]');
const fare = (el: Element, tur: string, o: MouseEventInit = {}) => act(() => void el.dispatchEvent(new MouseEvent(tur, { bubbles: true, button: 0, buttons: 1, ...o })));
const yaz = (metin: string) =>
  act(() => {
    const e = editor()!;
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(e, metin);
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
const tus = (el: Element, key: string, o: KeyboardEventInit = {}) => act(() => void el.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, ...o })));
const secili = () => [...kap.querySelectorAll('[role="gridcell"][aria-selected="true"]')].map((h) => `${h.getAttribute('data-satir')}:${h.getAttribute('data-kolon')}`);

describe('inline cell editor', () => {
  it('opens with the pending text, else the cell text; never on a binary cell', async () => {
    await ciz({ AAA1: { AD: 'yeni' } });
    expect(hucre(0, 1).textContent).toBe('yeni');
    expect(hucre(0, 1).className).toContain('degisti');
    fare(hucre(0, 1), 'dblclick');
    expect(editor()?.value).toBe('yeni');
    tus(editor()!, 'Escape');
    fare(hucre(0, 0), 'dblclick');
    expect(editor()?.value).toBe('1');
    tus(editor()!, 'Escape');
    fare(hucre(0, 2), 'dblclick');
    expect(editor()).toBeNull();
  });

  it.each([
    ['Enter stores and stays', 'Enter', {}, 1, ['0:1']],
    ['Tab stores and moves to the next cell', 'Tab', {}, 1, ['0:2']],
    ['Shift+Tab stores and moves back', 'Tab', { shiftKey: true }, 1, ['0:0']],
    ['Escape discards', 'Escape', {}, 0, ['0:1']],
  ] as const)('%s', async (_ad, key, o, cagri, secim) => {
    const d = await ciz();
    fare(hucre(0, 1), 'mousedown');
    fare(hucre(0, 1), 'dblclick');
    yaz('iki');
    tus(editor()!, key, o);
    expect(editor()).toBeNull();
    expect(d.onDegis).toHaveBeenCalledTimes(cagri);
    if (cagri) expect(d.onDegis).toHaveBeenCalledWith('AAA1', 'AD', 'iki');
    expect(secili()).toEqual(secim);
  });

  it('leaving the editor stores; Shift+Tab from the first column goes back to the row before', async () => {
    const d = await ciz();
    fare(hucre(0, 1), 'dblclick');
    act(() => editor()!.blur());
    expect(d.onDegis).toHaveBeenCalledWith('AAA1', 'AD', 'bir');
    fare(hucre(1, 0), 'dblclick');
    tus(editor()!, 'Tab', { shiftKey: true });
    expect(d.onDegis).toHaveBeenLastCalledWith('AAA2', 'N', '2');
    expect(secili()).toEqual(['0:2']);
  });
});

describe('rows', () => {
  it('pasted text with a header line becomes rows placed from the selected column', async () => {
    const d = await ciz();
    fare(hucre(0, 1), 'mousedown');
    act(() => kap.querySelector<HTMLElement>('[role="grid"]')!.focus());
    const olay = new Event('paste', { bubbles: true, cancelable: true }) as ClipboardEvent;
    Object.defineProperty(olay, 'clipboardData', { value: { getData: () => 'x\ty\n"a\tb"\tc\n' } });
    act(() => void document.body.dispatchEvent(olay));
    expect(d.onSatirEkle).toHaveBeenCalledWith([{ AD: 'x', B: 'y' }, { AD: 'a\tb', B: 'c' }]);
    expect(olay.defaultPrevented).toBe(true);
  });

  it('a paste while the focus is elsewhere is not the grid\'s', async () => {
    const d = await ciz();
    const olay = new Event('paste', { bubbles: true, cancelable: true }) as ClipboardEvent;
    Object.defineProperty(olay, 'clipboardData', { value: { getData: () => '1\t2\t3' } });
    act(() => void document.body.dispatchEvent(olay));
    expect(d.onSatirEkle).not.toHaveBeenCalled();
  });

  it('the delete menu item hands over the keys of the selected rows', async () => {
    const d = await ciz();
    fare(hucre(0, 0), 'mousedown');
    fare(hucre(2, 1), 'mousedown', { shiftKey: true });
    fare(hucre(1, 0), 'contextmenu');
    const oge = [...kap.querySelectorAll<HTMLButtonElement>('.izgara-menu button')].find((b) => b.textContent === 'Delete rows (3)')!;
    act(() => oge.click());
    expect(d.onSatirSil).toHaveBeenCalledWith(['AAA1', 'AAA2', '__yeni:1']);
  });

  it('the apply button counts the changed cells', async () => {
    await ciz({ AAA1: { AD: 'a', N: '5' }, '__yeni:1': { AD: 'b' } });
    expect(kap.querySelector('[data-eylem="duzenleme-uygula"]')?.textContent).toBe('Apply (3)');
    expect(kap.querySelector('[role="row"].yeni')).not.toBeNull();
  });
});
