// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { bosHafiza, CubukOlcusu, cubukSeviyesiSec } from './aracCubugu';

// A toolbar whose labels need `gerek[seviye]` px at normal spacing and 20 px less when compact.
function sigdirici(genislik: number) {
  const gerek = [300, 420, 520, 640, 760];
  return (seviye: number, sik: boolean) => gerek[seviye] - (sik ? 20 : 0) <= genislik;
}

describe('toolbar label levels', () => {
  it.each([
    [800, { seviye: 4, sik: false }],
    [750, { seviye: 4, sik: true }],
    [630, { seviye: 3, sik: true }],
    [600, { seviye: 2, sik: false }],
    [510, { seviye: 2, sik: true }],
    [290, { seviye: 0, sik: true }],
  ])('at %s px picks %j', (genislik, beklenen) => {
    expect(cubukSeviyesiSec(4, genislik, sigdirici(genislik), bosHafiza())).toEqual(beklenen);
  });

  it('does not rise again until it is 24 px wider than where it dropped', () => {
    const hafiza = bosHafiza();
    expect(cubukSeviyesiSec(4, 700, sigdirici(700), hafiza).seviye).toBe(3);
    expect(cubukSeviyesiSec(4, 610, sigdirici(610), hafiza).seviye).toBe(2);
    // Level 3 would fit at 625 px, but the toolbar dropped to 2 at 610.
    expect(cubukSeviyesiSec(4, 625, sigdirici(625), hafiza).seviye).toBe(2);
    expect(cubukSeviyesiSec(4, 633, sigdirici(633), hafiza).seviye).toBe(2);
    expect(cubukSeviyesiSec(4, 634, sigdirici(634), hafiza).seviye).toBe(3);
  });
});

// A toolbar element with a stand-in layout: set to the width of its contents it is as wide as
// `gerek[seviye]` (20 px less when compact), otherwise 500 px; every read is counted as a layout.
function cubukOlustur(gerek = [100, 200, 300, 400]) {
  const e = document.createElement('div');
  e.style.width = '50%';
  e.dataset.seviye = '3';
  document.body.append(e);
  const oge = document.createElement('span');
  e.append(oge);
  const sayac = { okuma: 0 };
  e.getBoundingClientRect = () => {
    sayac.okuma += 1;
    const g = e.style.width === 'max-content' ? gerek[Number(e.dataset.seviye)] - (e.dataset.sik ? 20 : 0) : 500;
    return { width: g, height: 30 } as DOMRect;
  };
  e.getClientRects = () => ({ length: 1 }) as DOMRectList;
  return { e, oge, sayac, olcu: new CubukOlcusu(e) };
}
const girdi = (target: Element, genislik: number) => ({ target, borderBoxSize: [{ inlineSize: genislik, blockSize: 20 }], contentRect: { width: genislik } }) as unknown as ResizeObserverEntry;

describe('measuring a toolbar level', () => {
  it('reads each level once, keeps it, and puts the toolbar back as it was', () => {
    const { e, sayac, olcu } = cubukOlustur();
    expect([olcu.gerek(2, false), olcu.gerek(2, true), olcu.gerek(0, false)]).toEqual([300, 280, 100]);
    olcu.olcumuBitir();
    expect([e.style.width, e.style.height, e.style.flexWrap, e.dataset.seviye, e.dataset.sik]).toEqual(['50%', '', '', '3', undefined]);
    const okunan = sayac.okuma;
    expect(olcu.gerek(2, true)).toBe(280);
    olcu.olcumuBitir();
    expect(sayac.okuma).toBe(okunan);
  });

  it.each([
    // what happened between two looks at the items, and whether the needs are measured again
    ['an item grows at the same level', (t: ReturnType<typeof cubukOlustur>) => t.olcu.ogeleriGor([girdi(t.oge, 90)]), true],
    ['an item changes only because the level changed', (t: ReturnType<typeof cubukOlustur>) => {
      t.e.dataset.seviye = '2';
      return t.olcu.ogeleriGor([girdi(t.oge, 60)]);
    }, false],
    ['a new item comes', (t: ReturnType<typeof cubukOlustur>) => {
      const yeni = document.createElement('b');
      t.e.append(yeni);
      return t.olcu.ogeleriGor([girdi(yeni, 30)]);
    }, true],
    ['the toolbar itself and the box it stands in change size', (t: ReturnType<typeof cubukOlustur>) =>
      t.olcu.ogeleriGor([girdi(t.e, 400), girdi(t.e.parentElement as Element, 700)]), false],
    ['the toolbar is hidden and its items read zero', (t: ReturnType<typeof cubukOlustur>) => {
      t.e.getClientRects = () => ({ length: 0 }) as DOMRectList;
      return t.olcu.ogeleriGor([girdi(t.oge, 0)]);
    }, false],
  ])('%s', (_ad, olay, unutulur) => {
    const t = cubukOlustur();
    t.olcu.ogeleriGor([girdi(t.oge, 80)]);
    t.olcu.gerek(3, false);
    t.olcu.olcumuBitir();
    const okunan = t.sayac.okuma;
    expect(olay(t)).toBe(unutulur);
    t.e.dataset.seviye = '3';
    t.olcu.gerek(3, false);
    t.olcu.olcumuBitir();
    expect(t.sayac.okuma > okunan).toBe(unutulur);
  });

  it('a change back at a level seen before is the level’s, and a later growth there is the item’s', () => {
    const t = cubukOlustur();
    t.olcu.ogeleriGor([girdi(t.oge, 80)]);
    t.e.dataset.seviye = '2';
    expect(t.olcu.ogeleriGor([girdi(t.oge, 60)])).toBe(false);
    t.e.dataset.seviye = '3';
    expect(t.olcu.ogeleriGor([girdi(t.oge, 80)])).toBe(false);
    expect(t.olcu.ogeleriGor([girdi(t.oge, 95)])).toBe(true);
  });
});
