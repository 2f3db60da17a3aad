// @vitest-environment jsdom
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { KolonSecici, secimiDegistir, siraDegistir } from './KolonSecici';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

describe('the column order', () => {
  it.each<[string, string[], string, boolean, string[]]>([
    ['ticking appends', ['B'], 'A', true, ['B', 'A']],
    ['unticking removes', ['A', 'B', 'C'], 'B', false, ['A', 'C']],
    ['ticking twice keeps one', ['A'], 'A', true, ['A']],
  ])('%s', (_ad, secili, kolon, isaretli, beklenen) => {
    expect(secimiDegistir(secili, kolon, isaretli)).toEqual(beklenen);
  });

  it.each<[string, number, -1 | 1, string[]]>([
    ['up swaps with the one above', 1, -1, ['B', 'A', 'C']],
    ['down swaps with the one below', 1, 1, ['A', 'C', 'B']],
    ['the first stays on up', 0, -1, ['A', 'B', 'C']],
    ['the last stays on down', 2, 1, ['A', 'B', 'C']],
  ])('%s', (_ad, i, yon, beklenen) => {
    expect(siraDegistir(['A', 'B', 'C'], i, yon)).toEqual(beklenen);
  });
});

describe('the column picker', () => {
  let kok: Root;
  let kap: HTMLDivElement;
  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    kap = document.body.appendChild(document.createElement('div'));
    kok = createRoot(kap);
  });
  afterEach(() => {
    act(() => kok.unmount());
    document.body.innerHTML = '';
  });

  function Sayfa() {
    const [secili, seciliAyarla] = useState<string[]>([]);
    return <KolonSecici baslik="cols" siraBasligi="order" kolonlar={['ID', 'NAME', 'CITY']} secili={secili} degisti={seciliAyarla} />;
  }
  const sira = () => [...kap.querySelectorAll('[data-sira-kolon]')].map((x) => x.getAttribute('data-sira-kolon'));
  const tikla = (secici: string) => act(() => kap.querySelector<HTMLElement>(secici)!.click());

  it('numbers the ticked columns in ticking order and moves them with the end buttons disabled', () => {
    act(() => kok.render(<Sayfa />));
    expect(kap.textContent).toContain('Choose at least one column');
    tikla('[data-kolon="CITY"]');
    tikla('[data-kolon="ID"]');
    expect(sira()).toEqual(['CITY', 'ID']);
    const ilk = kap.querySelector('[data-sira-kolon="CITY"]')!;
    expect(ilk.querySelector<HTMLButtonElement>('.kolon-yukari')!.disabled).toBe(true);
    expect(kap.querySelector<HTMLButtonElement>('[data-sira-kolon="ID"] .kolon-asagi')!.disabled).toBe(true);
    tikla('[data-sira-kolon="ID"] .kolon-yukari');
    expect(sira()).toEqual(['ID', 'CITY']);
    tikla('[data-kolon="ID"]');
    expect(sira()).toEqual(['CITY']);
  });
});
