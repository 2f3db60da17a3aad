// Toolbar labels: as a toolbar narrows it drops its labels by priority (4 first, 1 last),
// trying compact spacing before each drop. Once it has dropped a level it does not rise again
// until it is 24 px wider than where it dropped, so a width on the edge does not flicker.
import { useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { ayarlar, ayarDinle } from '../ayarlar/depo';

const GERI_ALMA_PAYI_PX = 24;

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

/** A need this close to the toolbar's width still fits: both are read in the engine's layout units. */
const SIGMA_PAYI_PX = 0.5;

const durumAnahtari = (seviye: string | number | undefined, sik: boolean) => `${seviye ?? ''}:${sik ? 1 : 0}`;

function girdiGenisligi(g: ResizeObserverEntry): number {
  const kutu = g.borderBoxSize as ReadonlyArray<ResizeObserverSize> | ResizeObserverSize | undefined;
  const ilk = Array.isArray(kutu) ? kutu[0] : (kutu as ResizeObserverSize | undefined);
  return ilk?.inlineSize ?? g.contentRect.width;
}

/**
 * What a toolbar needs at each level to stand on one line, measured when first asked and kept.
 * A wrapping toolbar stands on one line when its items at their own widths, with the gaps and
 * its padding, are no wider than it is. That width is read with the toolbar set to the width of
 * its contents, unwrapped, and its height held where it was, so that the page around it keeps its
 * layout and only the toolbar is laid out again for each level measured.
 */
export class CubukOlcusu {
  private readonly ihtiyac = new Map<string, number>();
  /** Each item's width as last seen at each applied level, to tell its own changes from the level's. */
  private readonly boylar = new Map<string, WeakMap<Element, number>>();
  private readonly bilinen = new WeakSet<Element>();
  private olcum: { seviye: string | undefined; sik: string | undefined; stil: string[] } | null = null;

  constructor(private readonly eleman: HTMLElement) {}

  /** The toolbar's width on one line at a level, in pixels. */
  gerek(seviye: number, sik: boolean): number {
    const anahtar = durumAnahtari(seviye, sik);
    const kayitli = this.ihtiyac.get(anahtar);
    if (kayitli !== undefined) return kayitli;
    const e = this.eleman;
    if (!this.olcum) {
      const s = e.style;
      this.olcum = { seviye: e.dataset.seviye, sik: e.dataset.sik, stil: [s.width, s.maxWidth, s.height, s.boxSizing, s.flexWrap] };
      const yukseklik = e.getBoundingClientRect().height;
      s.boxSizing = 'border-box';
      s.height = `${yukseklik}px`;
      s.maxWidth = 'none';
      s.width = 'max-content';
      s.flexWrap = 'nowrap';
    }
    e.dataset.seviye = String(seviye);
    if (sik) e.dataset.sik = '1';
    else delete e.dataset.sik;
    const genislik = e.getBoundingClientRect().width;
    this.ihtiyac.set(anahtar, genislik);
    return genislik;
  }

  /** Puts the toolbar back as it was before the measurements of this fit. */
  olcumuBitir(): void {
    const o = this.olcum;
    if (!o) return;
    this.olcum = null;
    const e = this.eleman;
    const s = e.style;
    [s.width, s.maxWidth, s.height, s.boxSizing, s.flexWrap] = o.stil as [string, string, string, string, string];
    if (o.seviye === undefined) delete e.dataset.seviye;
    else e.dataset.seviye = o.seviye;
    if (o.sik === undefined) delete e.dataset.sik;
    else e.dataset.sik = o.sik;
  }

  /** Forgets every level's need: the items are not what they were. */
  unut(): void {
    this.ihtiyac.clear();
    this.boylar.clear();
  }

  /**
   * Reads the items' size changes: one that an item made by itself (its text, a new button)
   * makes every level's need stale; one that follows a change of level is expected. True when
   * the needs were forgotten.
   */
  ogeleriGor(girdiler: readonly ResizeObserverEntry[]): boolean {
    const e = this.eleman;
    // hidden, every item reads zero: nothing is learned
    if (!e.isConnected || e.getClientRects().length === 0) return false;
    const anahtar = durumAnahtari(e.dataset.seviye, e.dataset.sik !== undefined);
    let tablo = this.boylar.get(anahtar);
    const yeni = new Map<Element, number>();
    let degisti = false;
    for (const g of girdiler) {
      // the toolbar itself, or the box it stands in, is not one of its items
      if (g.target.parentElement !== e) continue;
      const genislik = girdiGenisligi(g);
      const once = tablo?.get(g.target);
      // an item never seen before is new: the first look after the toolbar is made counts too,
      // since a font or a text may have come between the first fit and that look
      if (once === undefined ? !this.bilinen.has(g.target) : Math.abs(once - genislik) > SIGMA_PAYI_PX) degisti = true;
      yeni.set(g.target, genislik);
      this.bilinen.add(g.target);
    }
    if (degisti) {
      this.unut();
      tablo = undefined;
    }
    if (yeni.size > 0) {
      if (!tablo) {
        tablo = new WeakMap();
        this.boylar.set(anahtar, tablo);
      }
      for (const [oge, genislik] of yeni) tablo.set(oge, genislik);
    }
    return degisti;
  }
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
  // attribute change inside it. Size changes are delivered after the page's own layout, so one
  // that changes nothing costs no layout of its own. What each level needs is measured once and
  // kept until an item changes size by itself, so a resize of the window or panel is arithmetic
  // and a single change of the toolbar's attributes, not one layout of the page per level tried.
  useLayoutEffect(() => {
    const eleman = ref.current;
    if (!eleman) return undefined;
    const olcu = new CubukOlcusu(eleman);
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
      let s: CubukSeviyesi;
      try {
        s = cubukSeviyesiSec(enYuksek, genislik, (seviye, sik) => olcu.gerek(seviye, sik) <= genislik + SIGMA_PAYI_PX, hafiza.current);
      } finally {
        olcu.olcumuBitir();
      }
      uygula(s);
      sonucAyarla((o) => (o.seviye === s.seviye && o.sik === s.sik ? o : s));
    };
    sigdir();
    const kap = eleman.parentElement;
    const boyut =
      typeof ResizeObserver === 'function'
        ? new ResizeObserver((girdiler) => {
            // an item that changed size by itself (a label, a count, a new button) makes every
            // level's need stale; one that changed because the level did is what was expected,
            // and fitting again for it would only set the level it has. Fitted again then, in
            // the same delivery, the toolbar could change its own size once more: a change the
            // engine can no longer deliver in that frame, and reports as a loop.
            const unutuldu = olcu.ogeleriGor(girdiler);
            // A drop remembered for other contents (a run's timer, say) would keep the labels
            // off although the toolbar's contents now fit: the level is chosen afresh for them.
            if (unutuldu) hafiza.current = bosHafiza();
            if (unutuldu || girdiler.some((g) => g.target === eleman || g.target === kap)) sigdir();
          })
        : null;
    const izlenen = new Set<Element>();
    // an item that leaves may leave the toolbar's size as it was, so no size change would tell
    let kare = 0;
    const kareSonraSigdir = () => {
      if (kare === 0 && typeof requestAnimationFrame === 'function') kare = requestAnimationFrame(() => ((kare = 0), sigdir()));
    };
    const ogeleriIzle = () => {
      if (!boyut) return;
      const simdiki = new Set<Element>(eleman.children);
      let giden = false;
      for (const c of izlenen) if (!simdiki.has(c)) (boyut.unobserve(c), izlenen.delete(c), (giden = true));
      if (giden) {
        olcu.unut();
        hafiza.current = bosHafiza();
        kareSonraSigdir();
      }
      // a newly observed item reports its size once, which fits the toolbar again
      for (const c of simdiki) if (!izlenen.has(c)) (boyut.observe(c), izlenen.add(c));
    };
    boyut?.observe(eleman);
    // The box the toolbar stands in is watched as well: a resize reaches it first, so the size
    // change that the new level makes to the toolbar itself (a line more or less when it wraps) is
    // delivered in the same frame, rather than left over as an undelivered notification, reported
    // as an error and fitted again a frame later.
    if (kap) boyut?.observe(kap);
    ogeleriIzle();
    const ogeler = typeof MutationObserver === 'function' ? new MutationObserver(ogeleriIzle) : null;
    ogeler?.observe(eleman, { childList: true });
    return () => {
      if (kare !== 0) cancelAnimationFrame(kare);
      boyut?.disconnect();
      ogeler?.disconnect();
    };
  }, [ref, enYuksek, stil]);

  return sonuc;
}
