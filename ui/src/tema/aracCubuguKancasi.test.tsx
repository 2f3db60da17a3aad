// @vitest-environment jsdom
// The level hook on a toolbar whose layout is played by the test: its width, what each level
// needs, and the size changes the engine would deliver.
import { act, useRef } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useAracCubuguSeviyesi } from './aracCubugu';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

type Teslim = (girdiler: ResizeObserverEntry[]) => void;
let teslimler: Teslim[] = [];
const asilGozcu = globalThis.ResizeObserver;

class OyunGozcusu {
  constructor(cb: (g: ResizeObserverEntry[], o: unknown) => void) {
    teslimler.push((g) => cb(g, this));
  }
  observe() {}
  unobserve() {}
  disconnect() {}
}

const girdi = (target: Element, genislik: number) => ({ target, borderBoxSize: [{ inlineSize: genislik, blockSize: 20 }], contentRect: { width: genislik } }) as unknown as ResizeObserverEntry;

function Cubuk() {
  const ref = useRef<HTMLDivElement>(null);
  useAracCubuguSeviyesi(ref, 4);
  return (
    <div ref={ref} className="cubuk">
      <span className="grup" />
    </div>
  );
}

let kap: HTMLDivElement;
let kok: Root;
// 500 px wide; each level needs 300 px, 40 more per label level, and what the items add now
const GENISLIK = 500;
let ek = 0;

beforeEach(() => {
  teslimler = [];
  globalThis.ResizeObserver = OyunGozcusu as unknown as typeof ResizeObserver;
  kap = document.createElement('div');
  document.body.append(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  globalThis.ResizeObserver = asilGozcu;
  HTMLElement.prototype.getBoundingClientRect = asilDikdortgen;
  HTMLElement.prototype.getClientRects = asilDikdortgenler;
  ek = 0;
});

// The engine's layout of the toolbar, from its first render on: its width, or, while the fit
// measures it at its contents' width, what the level it has been given needs.
const asilDikdortgen = HTMLElement.prototype.getBoundingClientRect;
const asilDikdortgenler = HTMLElement.prototype.getClientRects;
function duzenKur() {
  HTMLElement.prototype.getClientRects = function (this: HTMLElement) {
    return (this.classList.contains('cubuk') ? [{}] : asilDikdortgenler.call(this)) as DOMRectList;
  };
  HTMLElement.prototype.getBoundingClientRect = function (this: HTMLElement) {
    if (!this.classList.contains('cubuk')) return asilDikdortgen.call(this);
    const olcumde = this.style.maxWidth === 'none';
    const seviye = Number(this.dataset.seviye ?? 4);
    const sik = this.dataset.sik !== undefined;
    return { width: olcumde ? 300 + 40 * seviye + ek - (sik ? 10 : 0) : GENISLIK, height: 30 } as DOMRect;
  };
}

function ciz(): { cubuk: HTMLDivElement; grup: HTMLElement } {
  duzenKur();
  act(() => kok.render(<Cubuk />));
  return { cubuk: kap.querySelector<HTMLDivElement>('.cubuk')!, grup: kap.querySelector<HTMLElement>('.grup')! };
}

const teslimEt = (g: ResizeObserverEntry[]) => act(() => teslimler.forEach((t) => t(g)));

describe('toolbar level hook', () => {
  it('after items grew and shrank by themselves, the labels come back where they fit: the drop was for other contents', () => {
    const { cubuk, grup } = ciz();
    // the first delivery: the toolbar, and the item seen for the first time
    teslimEt([girdi(cubuk, GENISLIK), girdi(grup, 100)]);
    expect(cubuk.dataset.seviye).toBe('4');
    // a running timer widens the group: only two label levels fit
    ek = 100;
    teslimEt([girdi(grup, 200)]);
    expect(cubuk.dataset.seviye).toBe('2');
    // the group's answer to the new level
    teslimEt([girdi(grup, 150)]);
    expect(cubuk.dataset.seviye).toBe('2');
    // the run ends, the transaction badge shows: 490 px at every label, in 500
    ek = 30;
    teslimEt([girdi(grup, 130)]);
    expect(cubuk.dataset.seviye).toBe('4');
  });

  it("an item's answer to the level it was given is not fitted again", () => {
    const { cubuk, grup } = ciz();
    teslimEt([girdi(cubuk, GENISLIK), girdi(grup, 100)]);
    let olcumler = 0;
    const asil = cubuk.getBoundingClientRect.bind(cubuk);
    cubuk.getBoundingClientRect = () => (olcumler++, asil());
    teslimEt([girdi(grup, 100)]);
    expect(olcumler).toBe(0);
  });
});
