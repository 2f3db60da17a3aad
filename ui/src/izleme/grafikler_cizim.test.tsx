// @vitest-environment jsdom
// The charts as the page holds them: where their pieces put every point once the group's
// transform is applied, and which paths a new series sets again.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dogrusal, degerIsaretleri, type Seri } from './grafik';
import { AlanGrafigi, Kivilcim, kivilcimNoktalari } from './grafikler';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
const GENISLIK = 400;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width: GENISLIK, height: 200, left: 0, top: 0, right: GENISLIK, bottom: 200, x: 0, y: 0, toJSON: () => ({}) });
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.restoreAllMocks();
});

const ciz = (el: React.ReactElement) => act(() => kok.render(el));

/** The group's matrix(1 0 0 a e f) as [a, e, f]. */
function donusum(g: Element): [number, number, number] {
  const m = /^matrix\(1 0 0 (\S+) (\S+) (\S+)\)$/.exec(g.getAttribute('transform') ?? '');
  expect(m).not.toBeNull();
  return [Number(m![1]), Number(m![2]), Number(m![3])];
}

/** The points a line's pieces pass through, in order, as drawn on the page. */
function cizgiNoktalari(grup: Element): { x: number; y: number }[] {
  const [a, e, f] = donusum(grup.closest('g[transform]')!);
  const noktalar: { x: number; y: number }[] = [];
  for (const yol of grup.querySelectorAll('path')) {
    const d = yol.getAttribute('d') ?? '';
    for (const k of d.match(/[MC][^MC]*/g) ?? []) {
      const sayilar = k.slice(1).trim().split(' ').map(Number);
      const [x, y] = sayilar.slice(-2);
      // a later piece starts where the one before ended
      if (k[0] === 'M' && noktalar.length) continue;
      noktalar.push({ x: x + e, y: a * y + f });
    }
  }
  return noktalar;
}

const dalga = (n: number, kay: number, olcek: number) => Array.from({ length: n }, (_, i) => Math.round(Math.abs(Math.sin((i + kay) / 7)) * olcek * 100) / 100);
const seriler = (n: number, kay: number, olcek = 3): Seri[] => [
  { ad: 'ON CPU', renk: 'red', degerler: dalga(n, kay, olcek) },
  { ad: 'User I/O', renk: 'blue', degerler: dalga(n, kay + 13, olcek) },
];
const zaman = (n: number) => Array.from({ length: n }, (_, i) => 1000 + i * 72);

/** The top line of a stacked chart as its scales place it (the SVG 30 px in on the left, 6 on the right). */
function yiginUstu(s: Seri[], maks = 0) {
  const n = s[0].degerler.length;
  const toplam = s[0].degerler.map((v, i) => v + s[1].degerler[i]);
  const { tepe } = degerIsaretleri(Math.max(maks, 1, ...toplam));
  const x = dogrusal(0, n - 1, 30, GENISLIK - 6);
  const y = dogrusal(0, tepe, 180 - 16, 6);
  return toplam.map((v, i) => ({ x: x(i), y: y(v) }));
}

function yakin(gercek: { x: number; y: number }[], beklenen: { x: number; y: number }[]) {
  expect(gercek).toHaveLength(beklenen.length);
  // one decimal written, then moved: within a tenth of a pixel
  gercek.forEach((p, i) => {
    expect(Math.abs(p.x - beklenen[i].x)).toBeLessThanOrEqual(0.1);
    expect(Math.abs(p.y - beklenen[i].y)).toBeLessThanOrEqual(0.1);
  });
}

const yollar = () => [...kap.querySelectorAll('path')];

describe('a stacked chart in pieces', () => {
  const grafik = (s: Seri[], maks?: number) => (
    <AlanGrafigi testid="g" zaman={zaman(s[0].degerler.length)} seriler={s} {...(maks === undefined ? {} : { maks })} />
  );
  const ustCizgi = () => kap.querySelector('[data-testid="g-bant-User I/O"] .grafik-cizgi')!;

  it.each([
    ['first drawn', [seriler(300, 0)]],
    ['after the window slid on by one bucket', [seriler(300, 0), seriler(300, 1)]],
    ['after a scale twice as tall', [seriler(300, 0), seriler(300, 1, 6)]],
    ['after a scale much taller, written anew', [seriler(300, 0), seriler(300, 1, 20)]],
  ])('puts every point of the top line where the scales put it, %s', (_ad, cizimler) => {
    for (const s of cizimler) ciz(grafik(s));
    yakin(cizgiNoktalari(ustCizgi()), yiginUstu(cizimler[cizimler.length - 1]));
  });

  it('sets again only the pieces at both ends when the window slid on by one bucket', () => {
    ciz(grafik(seriler(300, 0)));
    const once = yollar();
    const ayarlanan = new Set<Node>();
    const g = new MutationObserver((l) => l.forEach((m) => ayarlanan.add(m.target)));
    g.observe(kap, { subtree: true, attributes: true, attributeFilter: ['d'] });
    ciz(grafik(seriler(300, 1)));
    g.takeRecords().forEach((m) => ayarlanan.add(m.target));
    g.disconnect();
    expect(yollar()).toEqual(once);
    // two bands, an area and a line each: at most three pieces of each at the ends
    expect(ayarlanan.size).toBeGreaterThan(0);
    expect(ayarlanan.size).toBeLessThanOrEqual(4 * 3);
    expect(once.length).toBeGreaterThan(4 * 12);
  });

  it('on a taller axis moves the pieces and sets none of them again', () => {
    ciz(grafik(seriler(300, 0)));
    const [a0] = donusum(kap.querySelector('g[transform]')!);
    const metinler = yollar().map((y) => y.getAttribute('d'));
    ciz(grafik(seriler(300, 0), 9));
    const [a1] = donusum(kap.querySelector('g[transform]')!);
    expect(a1).not.toBe(a0);
    expect(yollar().map((y) => y.getAttribute('d'))).toEqual(metinler);
    yakin(cizgiNoktalari(ustCizgi()), yiginUstu(seriler(300, 0), 9));
  });
});

describe('a sparkline in pieces', () => {
  const egri = (d: number[], aralik?: [number, number]) => <Kivilcim testid="k" degerler={d} renk="red" yukseklik={46} {...(aralik ? { aralik } : {})} />;
  const cizgi = () => kap.querySelector('[data-testid="k"] .grafik-cizgi')!;
  const sayilar = (n: number, kay: number, olcek: number, taban = 0) => dalga(n, kay, olcek).map((v) => v + taban);

  it.each([
    ['first drawn', [sayilar(120, 0, 1000)]],
    ['after it moved on by one value', [sayilar(120, 0, 1000), sayilar(120, 1, 1000)]],
    ['after its range grew by half', [sayilar(120, 0, 1000), sayilar(120, 1, 1500)]],
    ['after its range moved up', [sayilar(120, 0, 1000), sayilar(120, 1, 1000, 800)]],
    ['after its range shrank to a tenth, written anew', [sayilar(120, 0, 1000), sayilar(120, 1, 100)]],
  ])('puts every point where kivilcimNoktalari places it, %s', (_ad, cizimler) => {
    for (const d of cizimler) ciz(egri(d));
    yakin(cizgiNoktalari(cizgi()), kivilcimNoktalari(cizimler[cizimler.length - 1], GENISLIK, 46));
  });

  it('keeps its area down to the bottom of the drawing under any kept scale', () => {
    ciz(egri(sayilar(120, 0, 1000)));
    ciz(egri(sayilar(120, 0, 1000), [-2000, 3000]));
    const [a, , f] = donusum(kap.querySelector('[data-testid="k"] g[transform]')!);
    // every area piece closes at one y, which must lie below the 46-pixel drawing
    const tabanlar = new Set(
      [...kap.querySelectorAll('[data-testid="k"] g[opacity] path')].filter((y) => y.getAttribute('d')).map((y) => /L\S+ (\S+)Z$/.exec(y.getAttribute('d')!)![1]),
    );
    expect(tabanlar.size).toBe(1);
    expect(a * Number([...tabanlar][0]) + f).toBeGreaterThan(46);
  });

  it('under a given range that changed sets no piece again', () => {
    const d = sayilar(120, 0, 1000);
    ciz(egri(d, [0, 1200]));
    const metinler = yollar().map((y) => y.getAttribute('d'));
    ciz(egri(d, [-100, 1500]));
    expect(yollar().map((y) => y.getAttribute('d'))).toEqual(metinler);
    yakin(cizgiNoktalari(cizgi()), kivilcimNoktalari(d, GENISLIK, 46, [-100, 1500]));
  });
});
