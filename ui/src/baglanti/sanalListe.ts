// A long list drawn only where it can be seen: the visible slice and a few items beyond it, with
// spacers standing in for the rest. Items are of one height, or measured where some grow (a
// connection row with its object tree open is far taller than a bare row).
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject, type UIEvent } from 'react';

/** Items drawn above and below the visible ones, so that scrolling shows no gap. */
const PAYLAR = 10;
/** The height assumed before the box has been laid out (and where there is no layout at all). */
const VARSAYILAN_YUKSEKLIK = 1200;

export interface Dilim {
  bas: number;
  son: number;
  ustBosluk: number;
  altBosluk: number;
}

/**
 * The slice of `adet` items of height `h` that a box of height `kutu` scrolled to `kaydirma` shows,
 * with `pay` items more on each side.
 */
export function dilimHesapla(adet: number, h: number, kaydirma: number, kutu: number, pay = PAYLAR): Dilim {
  const bas = Math.max(0, Math.min(adet, Math.floor(kaydirma / h) - pay));
  const son = Math.max(bas, Math.min(adet, Math.ceil((kaydirma + kutu) / h) + pay));
  return { bas, son, ustBosluk: bas * h, altBosluk: (adet - son) * h };
}

/** The box's scroll offset and height, followed through scrolling and resizing. */
function useKutuKonumu(kap: RefObject<HTMLElement | null>) {
  const [konum, konumAyarla] = useState({ kaydirma: 0, kutu: VARSAYILAN_YUKSEKLIK });
  useLayoutEffect(() => {
    const el = kap.current;
    if (!el) return undefined;
    // a change of width alone (the panel resized) leaves the slice as it was: no render for it
    const olc = () => {
      const yeni = { kaydirma: el.scrollTop, kutu: el.clientHeight || VARSAYILAN_YUKSEKLIK };
      konumAyarla((o) => (o.kaydirma === yeni.kaydirma && o.kutu === yeni.kutu ? o : yeni));
    };
    olc();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const g = new ResizeObserver(olc);
    g.observe(el);
    return () => g.disconnect();
  }, [kap]);
  const kaydirildi = useCallback((e: UIEvent<HTMLElement>) => {
    const el = e.currentTarget;
    konumAyarla({ kaydirma: el.scrollTop, kutu: el.clientHeight || VARSAYILAN_YUKSEKLIK });
  }, []);
  return { konum, konumAyarla, kaydirildi };
}

/**
 * The slice when item i is `yukseklik(i)` tall: every item whose box meets the band from
 * `kaydirma` to `kaydirma + kutu`, and PAYLAR more on each side.
 */
export function olculuDilimHesapla(adet: number, yukseklik: (i: number) => number, kaydirma: number, kutu: number): Dilim {
  let ust = 0;
  let ilk = adet;
  let sonGorunen = adet;
  for (let i = 0; i < adet; i++) {
    const alt = ust + yukseklik(i);
    if (ilk === adet && alt > kaydirma) ilk = i;
    if (ust >= kaydirma + kutu) {
      sonGorunen = i;
      break;
    }
    ust = alt;
  }
  const bas = Math.max(0, Math.min(ilk, sonGorunen) - PAYLAR);
  const son = Math.min(adet, sonGorunen + PAYLAR);
  let ustBosluk = 0;
  let altBosluk = 0;
  for (let i = 0; i < adet; i++) {
    if (i < bas) ustBosluk += yukseklik(i);
    else if (i >= son) altBosluk += yukseklik(i);
  }
  return { bas, son, ustBosluk, altBosluk };
}

/**
 * A virtual list whose drawn items report their real height: `olc(anahtar)` is the ref of the
 * item with that key. Items never measured count `h`; an item scrolled away keeps its last
 * height, the best guess for when it comes back.
 */
export function useOlculuSanalListe(kap: RefObject<HTMLElement | null>, anahtarlar: readonly string[], h: number) {
  const { konum, kaydirildi } = useKutuKonumu(kap);
  const [surum, surumAyarla] = useState(0);
  const olculen = useRef(new Map<string, number>());
  const gozcu = useRef<ResizeObserver | null>(null);
  const elemanlar = useRef(new Map<string, Element>());
  const guncelle = useCallback((anahtar: string, el: Element) => {
    const y = (el as HTMLElement).offsetHeight;
    if (!y || olculen.current.get(anahtar) === y) return;
    olculen.current.set(anahtar, y);
    surumAyarla((n) => n + 1);
  }, []);
  useEffect(() => {
    if (typeof ResizeObserver === 'undefined') return undefined;
    const g = new ResizeObserver((girdiler) => {
      for (const e of girdiler) {
        const anahtar = (e.target as HTMLElement).dataset.olcuAnahtari;
        if (anahtar !== undefined) guncelle(anahtar, e.target);
      }
    });
    gozcu.current = g;
    for (const el of elemanlar.current.values()) g.observe(el);
    return () => {
      g.disconnect();
      gozcu.current = null;
    };
  }, [guncelle]);
  const refler = useRef(new Map<string, (el: HTMLElement | null) => void>());
  const olc = useCallback(
    (anahtar: string) => {
      let r = refler.current.get(anahtar);
      if (!r) {
        r = (el: HTMLElement | null) => {
          const eski = elemanlar.current.get(anahtar);
          if (eski) gozcu.current?.unobserve(eski);
          if (!el) {
            elemanlar.current.delete(anahtar);
            return;
          }
          el.dataset.olcuAnahtari = anahtar;
          elemanlar.current.set(anahtar, el);
          gozcu.current?.observe(el);
          guncelle(anahtar, el);
        };
        refler.current.set(anahtar, r);
      }
      return r;
    },
    [guncelle],
  );
  const dilim = useMemo(
    () => olculuDilimHesapla(anahtarlar.length, (i) => olculen.current.get(anahtarlar[i]) ?? h, konum.kaydirma, konum.kutu),
    // `surum` counts the measurements, which live in a ref
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [anahtarlar, h, konum, surum],
  );
  return { dilim, kaydirildi, olc };
}

/**
 * `pay`: the items drawn beyond each edge of the box (a list of heavy rows draws fewer).
 * `kutuSiniri`: the most the box shows, where its owner sets its height. The slice never assumes
 * more: before the box is laid out, or while it is empty (0 tall, which reads as no layout), it
 * would assume a tall box and draw the first rows to come several times over.
 */
export function useSanalListe(kap: RefObject<HTMLElement | null>, adet: number, h: number, pay = PAYLAR, kutuSiniri = Infinity) {
  const { konum, konumAyarla, kaydirildi } = useKutuKonumu(kap);
  /** Scrolls the box so that item `i` is in view. */
  const goster = useCallback(
    (i: number) => {
      const el = kap.current;
      if (!el) return;
      const ust = i * h;
      if (ust < el.scrollTop) el.scrollTop = ust;
      else if (ust + h > el.scrollTop + el.clientHeight) el.scrollTop = ust + h - el.clientHeight;
      konumAyarla({ kaydirma: el.scrollTop, kutu: el.clientHeight || VARSAYILAN_YUKSEKLIK });
    },
    [kap, h],
  );
  return { dilim: dilimHesapla(adet, h, konum.kaydirma, Math.min(konum.kutu, kutuSiniri), pay), kaydirildi, goster };
}
