// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sistemTemasiKur, type SahteMedya } from '../test/ortam';
import { temaDurumu, temaModu, temaModuAyarla, type TemaDurumu } from './mod';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let sistem: SahteMedya;
let son: TemaDurumu;

function Tanik() {
  son = temaDurumu();
  return null;
}

const koyuMu = () => document.documentElement.getAttribute('data-tema') === 'koyu';

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  document.documentElement.removeAttribute('data-tema');
  document.documentElement.style.background = '#171a20';
  sistem = sistemTemasiKur(true);
  kok = createRoot(document.createElement('div'));
});

afterEach(() => {
  act(() => kok.unmount());
  vi.useRealTimers();
});

describe('temaDurumu', () => {
  it('follows the system while nothing is stored, and hands the background to the stylesheet', () => {
    act(() => kok.render(<Tanik />));
    expect([son.koyu, koyuMu(), document.documentElement.style.background]).toEqual([true, true, '']);
    act(() => sistem.degistir(false));
    expect([son.koyu, koyuMu()]).toEqual([false, false]);
  });

  it('ignores the system once a mode is chosen', () => {
    act(() => kok.render(<Tanik />));
    act(() => temaModuAyarla('koyu'));
    act(() => sistem.degistir(false));
    expect([son.koyu, koyuMu(), temaModu()]).toEqual([true, true, 'koyu']);
    act(() => temaModuAyarla('sistem'));
    expect([son.koyu, localStorage.getItem('tema')]).toEqual([false, null]);
  });

  it('toggles to the opposite of what shows and tells the page after the current event', () => {
    vi.useFakeTimers();
    act(() => kok.render(<Tanik />));
    const duyulan = vi.fn();
    window.addEventListener('tsvdl-tema-modu', duyulan);
    act(() => son.degistir());
    expect([localStorage.getItem('tema'), koyuMu()]).toEqual(['acik', false]);
    expect(duyulan).not.toHaveBeenCalled();
    act(() => vi.runAllTimers());
    window.removeEventListener('tsvdl-tema-modu', duyulan);
    expect(duyulan).toHaveBeenCalledTimes(1);
    expect((duyulan.mock.calls[0][0] as CustomEvent).detail).toBe('acik');
  });
});
