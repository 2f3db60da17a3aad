// A long list drawn only where it can be seen: fixed-height items, the visible slice and a few
// beyond it, with spacers standing in for the rest.
import { useCallback, useLayoutEffect, useState, type RefObject, type UIEvent } from 'react';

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

/** The slice of `adet` items of height `h` that a box of height `kutu` scrolled to `kaydirma` shows. */
export function dilimHesapla(adet: number, h: number, kaydirma: number, kutu: number): Dilim {
  const bas = Math.max(0, Math.min(adet, Math.floor(kaydirma / h) - PAYLAR));
  const son = Math.max(bas, Math.min(adet, Math.ceil((kaydirma + kutu) / h) + PAYLAR));
  return { bas, son, ustBosluk: bas * h, altBosluk: (adet - son) * h };
}

export function useSanalListe(kap: RefObject<HTMLElement | null>, adet: number, h: number) {
  const [konum, konumAyarla] = useState({ kaydirma: 0, kutu: VARSAYILAN_YUKSEKLIK });
  useLayoutEffect(() => {
    const el = kap.current;
    if (!el) return undefined;
    const olc = () => konumAyarla({ kaydirma: el.scrollTop, kutu: el.clientHeight || VARSAYILAN_YUKSEKLIK });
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
  return { dilim: dilimHesapla(adet, h, konum.kaydirma, konum.kutu), kaydirildi, goster };
}
