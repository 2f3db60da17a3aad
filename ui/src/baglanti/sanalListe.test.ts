// @vitest-environment jsdom
import { act, createElement, useRef } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { dilimHesapla, olculuDilimHesapla, useSanalListe, type Dilim } from './sanalListe';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

describe('visible slice of a long list', () => {
  it.each<[string, number, number, number, { bas: number; son: number }]>([
    ['at the top', 2000, 0, 240, { bas: 0, son: 20 }],
    ['scrolled into the middle', 2000, 24 * 500, 240, { bas: 490, son: 520 }],
    ['at the end', 2000, 24 * 1990, 240, { bas: 1980, son: 2000 }],
    ['a list shorter than the box', 5, 0, 240, { bas: 0, son: 5 }],
    ['an empty list', 0, 0, 240, { bas: 0, son: 0 }],
    ['scrolled past the end (a list that just shrank)', 10, 24 * 500, 240, { bas: 10, son: 10 }],
  ])('%s', (_ad, adet, kaydirma, kutu, beklenen) => {
    const d = dilimHesapla(adet, 24, kaydirma, kutu);
    expect({ bas: d.bas, son: d.son }).toEqual(beklenen);
    // The spacers and the drawn items always add up to the whole list's height.
    expect(d.ustBosluk + (d.son - d.bas) * 24 + d.altBosluk).toBe(adet * 24);
  });
  it.each<[string, number, number, { bas: number; son: number }]>([
    ['a narrower margin in the middle', 24 * 500, 5, { bas: 495, son: 515 }],
    ['a narrower margin at the top', 0, 5, { bas: 0, son: 15 }],
    ['no margin', 24 * 500 + 12, 0, { bas: 500, son: 511 }],
  ])('%s', (_ad, kaydirma, pay, beklenen) => {
    const d = dilimHesapla(2000, 24, kaydirma, 240, pay);
    expect({ bas: d.bas, son: d.son }).toEqual(beklenen);
    expect(d.ustBosluk + (d.son - d.bas) * 24 + d.altBosluk).toBe(2000 * 24);
  });
});

describe('visible slice of a list with measured items', () => {
  // 100 rows of 24 px; row 50 holds an open tree of 600 px (it spans 1200 to 1800).
  const boy = (i: number) => (i === 50 ? 600 : 24);
  const toplam = 99 * 24 + 600;
  it.each<[string, number, { bas: number; son: number }]>([
    ['at the top', 0, { bas: 0, son: 20 }],
    ['just above the tall row', 1000, { bas: 31, son: 61 }],
    ['inside the tall row', 1500, { bas: 40, son: 61 }],
    ['its last pixels in view', 1790, { bas: 40, son: 71 }],
    ['past it', 1900, { bas: 45, son: 76 }],
    ['at the end', toplam - 240, { bas: 80, son: 100 }],
  ])('%s', (_ad, kaydirma, beklenen) => {
    const d = olculuDilimHesapla(100, boy, kaydirma, 240);
    expect({ bas: d.bas, son: d.son }).toEqual(beklenen);
    let cizilen = 0;
    for (let i = d.bas; i < d.son; i++) cizilen += boy(i);
    expect(d.ustBosluk + cizilen + d.altBosluk).toBe(toplam);
  });

  it('gives what the fixed slice gives when every item has the same height', () => {
    for (const kaydirma of [0, 24 * 37 + 5, 24 * 1990])
      expect(olculuDilimHesapla(2000, () => 24, kaydirma, 240)).toEqual(dilimHesapla(2000, 24, kaydirma, 240));
  });
});

describe('the slice of a box whose owner sets its height', () => {
  const yukseklik = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'clientHeight');
  afterEach(() => {
    if (yukseklik) Object.defineProperty(HTMLElement.prototype, 'clientHeight', yukseklik);
  });
  /** The slice the hook gives for 200 items of 22 px in a box that reads `olculen` px tall (0: not laid out). */
  function dilimi(olculen: number, kutuSiniri?: number): Dilim {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    Object.defineProperty(HTMLElement.prototype, 'clientHeight', { configurable: true, get: () => olculen });
    let son: Dilim | null = null;
    function Liste() {
      const kap = useRef<HTMLDivElement>(null);
      son = useSanalListe(kap, 200, 22, undefined, kutuSiniri).dilim;
      return createElement('div', { ref: kap });
    }
    const yer = document.createElement('div');
    const kok = createRoot(yer);
    act(() => kok.render(createElement(Liste)));
    act(() => kok.unmount());
    return son!;
  }
  it.each<[string, number, number | undefined, number]>([
    // [the case, the box's measured height, the owner's height, the end of the slice]
    ['not laid out, no height given: a tall box is assumed', 0, undefined, 65],
    ['not laid out, its height given: that height', 0, 332, 26],
    ['laid out smaller than the height given: what it measures', 110, 332, 15],
    ['laid out, no height given: what it measures', 332, undefined, 26],
  ])('%s', (_ad, olculen, kutuSiniri, son) => {
    const d = dilimi(olculen, kutuSiniri);
    expect({ bas: d.bas, son: d.son }).toEqual({ bas: 0, son });
    expect(d.ustBosluk + (d.son - d.bas) * 22 + d.altBosluk).toBe(200 * 22);
  });
});
