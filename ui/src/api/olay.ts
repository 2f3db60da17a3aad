// Subscribing to events. Registration finishes later than the caller's code
// runs on, and the owner (usually a component) may be gone by then; the
// subscription remembers that and lets go of the registration as soon as it
// arrives.

type Cekirdek = typeof import('../cerceve/cekirdek');

const BIRAKMA_DENEMESI = 10;
const BIRAKMA_ARALIGI_MS = 50;

let cekirdekYukleniyor: Promise<Cekirdek> | null = null;

export function cekirdekAl(): Promise<Cekirdek> {
  cekirdekYukleniyor ??= import('../cerceve/cekirdek');
  return cekirdekYukleniyor;
}

/** Unsubscribes the event; `hazir` settles once the registration is in place (true) or failed (false). */
export type Abonelik = (() => void) & { readonly hazir: Promise<boolean> };

/**
 * Calls an unlisten function; when it fails, tries again 50 ms later, 10 tries
 * in all, then gives up without a word (the window may be going away).
 */
export function aboneligiBirak(birak: () => unknown, deneme = 1): void {
  const yeniden = () => {
    if (deneme < BIRAKMA_DENEMESI) setTimeout(() => aboneligiBirak(birak, deneme + 1), BIRAKMA_ARALIGI_MS);
  };
  try {
    const sonuc = birak();
    if (sonuc && typeof (sonuc as PromiseLike<unknown>).then === 'function') {
      (sonuc as PromiseLike<unknown>).then(undefined, yeniden);
    }
  } catch {
    yeniden();
  }
}

/** Subscribes `isleyici` to the payloads of event `ad`. */
export function dinle<T = unknown>(ad: string, isleyici: (yuk: T) => void): Abonelik {
  let iptal = false;
  let birak: (() => unknown) | null = null;

  const hazir = cekirdekAl()
    .then((c) =>
      c.listen<T>(ad, (olay) => {
        if (!iptal) isleyici(olay.yuk);
      }),
    )
    .then(
      (gelen) => {
        if (iptal) aboneligiBirak(gelen);
        else birak = gelen;
        return true;
      },
      () => false,
    );

  const abonelik = () => {
    if (iptal) return;
    iptal = true;
    const b = birak;
    birak = null;
    if (b) aboneligiBirak(b);
  };
  return Object.assign(abonelik, { hazir });
}

/** The back end has files waiting to be opened (the handler fetches them). */
export function bekleyenDosyaDinle(isleyici: () => void): Abonelik {
  return dinle('bekleyen-dosyalar', () => isleyici());
}

/** Every payload on a store entry's channel: its download's progress, verification or failure. */
export function magazaOlayDinle(id: string, isleyici: (yuk: unknown) => void): Abonelik {
  return dinle(`magaza://${id}/ilerleme`, isleyici);
}

/** Every payload on a plug-in's channel: its own output, its end and its model downloads. */
export function eklentiOlayDinle(id: string, isleyici: (yuk: unknown) => void): Abonelik {
  return dinle(`eklenti://${id}/ilerleme`, isleyici);
}
