// Toolbar labels: as a toolbar narrows it drops its labels by priority (4 first, 1 last),
// trying compact spacing before each drop. Once it has dropped a level it does not rise again
// until it is 24 px wider than where it dropped, so a width on the edge does not flicker.
import { useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { ayarlar, ayarDinle } from '../ayarlar/depo';

const GERI_ALMA_PAYI_PX = 24;
const SATIR_TOLERANSI_PX = 14;

export interface CubukSeviyesi {
  /** Labels of priority ≤ seviye are shown; 0 = none. */
  seviye: number;
  sik: boolean;
}

export interface CubukHafizasi {
  /** The level the toolbar dropped to, and the width at which it did. */
  dusus: { seviye: number; genislik: number } | null;
  onceki: number | null;
}

export const bosHafiza = (): CubukHafizasi => ({ dusus: null, onceki: null });

/**
 * Picks the level for a width. `sigar(seviye, sik)` says whether that try keeps the toolbar on
 * one line. The memory is updated in place.
 */
export function cubukSeviyesiSec(
  enYuksek: number,
  genislik: number,
  sigar: (seviye: number, sik: boolean) => boolean,
  hafiza: CubukHafizasi,
): CubukSeviyesi {
  if (hafiza.dusus && genislik >= hafiza.dusus.genislik + GERI_ALMA_PAYI_PX) hafiza.dusus = null;
  const tavan = hafiza.dusus ? Math.min(enYuksek, hafiza.dusus.seviye) : enYuksek;
  let secilen: CubukSeviyesi | null = null;
  for (let seviye = tavan; seviye >= 1 && !secilen; seviye--) {
    if (sigar(seviye, false)) secilen = { seviye, sik: false };
    else if (sigar(seviye, true)) secilen = { seviye, sik: true };
  }
  secilen ??= sigar(0, false) ? { seviye: 0, sik: false } : { seviye: 0, sik: true };
  if (hafiza.onceki !== null && secilen.seviye < hafiza.onceki) {
    hafiza.dusus = { seviye: secilen.seviye, genislik };
  }
  hafiza.onceki = secilen.seviye;
  return secilen;
}

/** True when the visible children of the element stand on one line. */
export function tekSatirMi(eleman: HTMLElement): boolean {
  const ustler = [...eleman.children]
    .filter((c): c is HTMLElement => c instanceof HTMLElement && c.offsetParent !== null)
    .map((c) => c.getBoundingClientRect().top);
  if (ustler.length === 0) return true;
  return Math.max(...ustler) - Math.min(...ustler) <= SATIR_TOLERANSI_PX;
}

/**
 * Keeps a toolbar's label level fitted to its width. The toolbar shows a label when its
 * `data-seviye` is at least the label's priority (the stylesheet reads the attribute).
 */
export function useAracCubuguSeviyesi(ref: RefObject<HTMLElement | null>, enYuksek: number): CubukSeviyesi {
  const [stil, stilAyarla] = useState(() => ayarlar().aracCubuguStili);
  const [sonuc, sonucAyarla] = useState<CubukSeviyesi>({ seviye: enYuksek, sik: false });
  const hafiza = useRef<CubukHafizasi>(bosHafiza());

  useLayoutEffect(
    () =>
      ayarDinle((a) => {
        if (a.aracCubuguStili === stil) return;
        hafiza.current = bosHafiza();
        stilAyarla(a.aracCubuguStili);
      }),
    [stil],
  );

  // Fitted again only when something that decides the level changes size: the toolbar (its
  // width, or its height when its contents grow onto a second line) or one of its items (a
  // button appears, a count grows). Not on every render of its owner, nor on every text or
  // attribute change inside it: each fit forces layouts, a worksheet running a script renders
  // once per statement, and the running time ticks in the toolbar. Size changes are delivered
  // after the page's own layout, so one that changes nothing costs no layout of its own.
  useLayoutEffect(() => {
    const eleman = ref.current;
    if (!eleman) return undefined;
    const uygula = ({ seviye, sik }: CubukSeviyesi) => {
      const s = String(seviye);
      if (eleman.dataset.seviye !== s) eleman.dataset.seviye = s;
      if (sik && eleman.dataset.sik !== '1') eleman.dataset.sik = '1';
      else if (!sik && eleman.dataset.sik !== undefined) delete eleman.dataset.sik;
    };
    const sigdir = () => {
      if (stil === 'ikon') {
        const s = { seviye: 0, sik: false };
        uygula(s);
        sonucAyarla((o) => (o.seviye === 0 && !o.sik ? o : s));
        return;
      }
      // A toolbar in a hidden tab has nothing to measure; it is fitted when it shows again.
      if (!eleman.isConnected || eleman.getClientRects().length === 0) return;
      const genislik = eleman.getBoundingClientRect().width;
      const s = cubukSeviyesiSec(enYuksek, genislik, (seviye, sik) => {
        uygula({ seviye, sik });
        return tekSatirMi(eleman);
      }, hafiza.current);
      uygula(s);
      sonucAyarla((o) => (o.seviye === s.seviye && o.sik === s.sik ? o : s));
    };
    sigdir();
    const boyut = typeof ResizeObserver === 'function' ? new ResizeObserver(sigdir) : null;
    const izlenen = new Set<Element>();
    const ogeleriIzle = () => {
      if (!boyut) return;
      const simdiki = new Set<Element>(eleman.children);
      for (const c of izlenen) if (!simdiki.has(c)) (boyut.unobserve(c), izlenen.delete(c));
      // a newly observed item reports its size once, which fits the toolbar again
      for (const c of simdiki) if (!izlenen.has(c)) (boyut.observe(c), izlenen.add(c));
    };
    boyut?.observe(eleman);
    ogeleriIzle();
    const ogeler = typeof MutationObserver === 'function' ? new MutationObserver(ogeleriIzle) : null;
    ogeler?.observe(eleman, { childList: true });
    return () => {
      boyut?.disconnect();
      ogeler?.disconnect();
    };
  }, [ref, enYuksek, stil]);

  return sonuc;
}
