// @vitest-environment jsdom
// The script in the page head that paints the theme before anything else loads.
import { beforeEach, describe, expect, it } from 'vitest';
import sayfa from '../../index.html?raw';
import { sistemTemasiKur } from '../test/ortam';

const betik = new DOMParser().parseFromString(sayfa, 'text/html').getElementById('tema-baslangic')?.textContent ?? '';

function calistir(): { tema: string | null; stil: string | null; vurgu: string | null; zemin: string } {
  new Function(betik)();
  const kok = document.documentElement;
  return {
    tema: kok.getAttribute('data-tema'),
    stil: kok.getAttribute('data-koyu-stil'),
    vurgu: kok.getAttribute('data-vurgu'),
    zemin: kok.style.background,
  };
}

beforeEach(() => {
  localStorage.clear();
  for (const a of ['data-tema', 'data-koyu-stil', 'data-vurgu', 'style']) document.documentElement.removeAttribute(a);
});

describe('theme before the first paint', () => {
  it('runs in the head before the stylesheet and the application', () => {
    const bas = new DOMParser().parseFromString(sayfa, 'text/html').head;
    const ogeler = [...bas.children].map((e) => e.id || e.tagName.toLowerCase());
    expect(betik).not.toBe('');
    expect(ogeler.indexOf('tema-baslangic')).toBeGreaterThanOrEqual(0);
    expect(bas.querySelectorAll('link[rel="stylesheet"], script[type="module"]')).toHaveLength(0);
  });

  it.each([
    ['nothing stored, dark system', null, true, { tema: 'koyu', zemin: 'rgb(23, 26, 32)' }],
    ['nothing stored, light system', null, false, { tema: null, zemin: 'rgb(245, 246, 248)' }],
    ['light chosen, dark system', 'acik', true, { tema: null, zemin: 'rgb(245, 246, 248)' }],
    ['dark chosen, light system', 'koyu', false, { tema: 'koyu', zemin: 'rgb(23, 26, 32)' }],
    ['an unknown mode follows the system', 'mavi', true, { tema: 'koyu', zemin: 'rgb(23, 26, 32)' }],
  ])('%s', (_ad, mod, sistemKoyu, beklenen) => {
    sistemTemasiKur(sistemKoyu);
    if (mod) localStorage.setItem('tema', mod);
    expect(calistir()).toMatchObject(beklenen);
  });

  it('sets palette and accent from the stored settings, except the defaults', () => {
    sistemTemasiKur(false);
    localStorage.setItem('ayarlar', JSON.stringify({ koyuStil: 'solarized', vurguRengi: 'mor' }));
    expect(calistir()).toMatchObject({ stil: 'solarized', vurgu: 'mor' });
    for (const a of ['data-koyu-stil', 'data-vurgu']) document.documentElement.removeAttribute(a);
    localStorage.setItem('ayarlar', JSON.stringify({ koyuStil: 'tessaravondel', vurguRengi: 'amber' }));
    expect(calistir()).toMatchObject({ stil: null, vurgu: null });
  });

  it('keeps the mode and paints the background when the settings are not JSON', () => {
    sistemTemasiKur(false);
    localStorage.setItem('tema', 'koyu');
    localStorage.setItem('ayarlar', '{bozuk');
    expect(calistir()).toEqual({ tema: 'koyu', stil: null, vurgu: null, zemin: 'rgb(23, 26, 32)' });
  });
});
