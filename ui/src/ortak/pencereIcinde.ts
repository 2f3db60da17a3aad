// Places menus and popovers inside the window. A menu opens at a point (a right click) or under
// a control (a toolbar button); where it would cross the window's edge it flips to the other side
// of that point or control, and where neither side has room it is shifted to the edge.
import { useLayoutEffect, type RefObject } from 'react';

/** The place a menu opens from, in window coordinates: a point has sol = sag and ust = alt. */
export interface Capa {
  sol: number;
  ust: number;
  sag: number;
  alt: number;
}

export interface Boyut {
  genislik: number;
  yukseklik: number;
}

/** Room kept between a menu and the window's edge. */
export const PENCERE_KENARI = 4;

export function noktaCapasi(x: number, y: number): Capa {
  return { sol: x, ust: y, sag: x, alt: y };
}

export function kutuCapasi(r: Pick<DOMRect, 'left' | 'top' | 'right' | 'bottom'>): Capa {
  return { sol: r.left, ust: r.top, sag: r.right, alt: r.bottom };
}

function eksen(tercih: number, cevrik: number, boy: number, pencere: number, kenar: number): number {
  const sigar = (bas: number) => bas >= kenar && bas + boy <= pencere - kenar;
  if (sigar(tercih)) return tercih;
  if (tercih < kenar) return Math.max(kenar, Math.min(tercih, pencere - kenar - boy));
  if (sigar(cevrik)) return cevrik;
  // Neither side has room: as close to the preferred side as the window lets it be.
  return Math.max(kenar, pencere - kenar - boy);
}

/**
 * The top-left corner of a box opened from an anchor: right of and below it by preference, else
 * flipped to end at the anchor's other edge, else shifted inside; a box larger than the window
 * starts at its top-left margin.
 */
export function menuYeri(capa: Capa, boyut: Boyut, pencere: Boyut, kenar: number = PENCERE_KENARI): { sol: number; ust: number } {
  return {
    sol: eksen(capa.sol, capa.sag - boyut.genislik, boyut.genislik, pencere.genislik, kenar),
    ust: eksen(capa.alt, capa.ust - boyut.yukseklik, boyut.yukseklik, pencere.yukseklik, kenar),
  };
}

/** A box as it stands shifted the least distance that brings it inside the window. */
export function iceKaydir(kutu: { sol: number; ust: number } & Boyut, pencere: Boyut, kenar: number = PENCERE_KENARI): { sol: number; ust: number } {
  const kaydir = (bas: number, boy: number, alan: number) => Math.max(kenar, Math.min(bas, alan - kenar - boy));
  return { sol: kaydir(kutu.sol, kutu.genislik, pencere.genislik), ust: kaydir(kutu.ust, kutu.yukseklik, pencere.yukseklik) };
}

/**
 * Keeps the element inside the window after each render: opened from `capa` when it is given,
 * else moved in from wherever its style put it. Its left and top are written in the coordinates
 * it is placed in, so this serves fixed and absolutely placed menus alike.
 */
export function usePencereIcinde(ref: RefObject<HTMLElement | null>, capa?: Capa | null): void {
  const { sol, ust, sag, alt } = capa ?? { sol: NaN, ust: NaN, sag: NaN, alt: NaN };
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const r = el.getBoundingClientRect();
    const pencere = { genislik: window.innerWidth, yukseklik: window.innerHeight };
    const boyut = { genislik: r.width, yukseklik: r.height };
    const hedef = Number.isNaN(sol) ? iceKaydir({ sol: r.left, ust: r.top, ...boyut }, pencere) : menuYeri({ sol, ust, sag, alt }, boyut, pencere);
    const dx = hedef.sol - r.left;
    const dy = hedef.ust - r.top;
    if (Math.abs(dx) < 0.5 && Math.abs(dy) < 0.5) return;
    // A positioned element's computed left and top are its used values, in the coordinates of
    // whatever it is placed in.
    const cs = getComputedStyle(el);
    el.style.left = `${(Number.parseFloat(cs.left) || 0) + dx}px`;
    el.style.top = `${(Number.parseFloat(cs.top) || 0) + dy}px`;
    el.style.right = 'auto';
    el.style.bottom = 'auto';
  });
}
