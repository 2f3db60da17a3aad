// Writing the open tabs: 300 ms after the last change, or at once when the page goes away. A
// write that fails leaves the list stored before in place and warns once, rather than dropping
// every open worksheet at the next start. Writing a list costs as much when it is the one stored already
// (a text typed and taken back, a tab record replaced by an equal one): such a write is left out.
//
// A save is two tasks of the page: the list's text is made in one and written in the next, so
// that a key pressed in between is served after half the work rather than after all of it (for
// a list of a few megabytes each half takes the engine some ten milliseconds and more). When the
// page goes away, whatever is due is done at once.

export const KAYIT_GECIKMESI_MS = 300;

/** Leaves the last duration of a step in the page's performance timeline (for the benchmark). */
export function olcumYaz(ad: string, bas: number, sure?: number): void {
  try {
    performance.clearMeasures(ad);
    performance.measure(ad, sure === undefined ? { start: bas, end: performance.now() } : { start: bas, duration: sure });
  } catch {
    // A timeline that does not take measures costs nothing.
  }
}

/** Where the list goes: a write may throw at once or, handed on elsewhere, reject later. */
export interface KayitYeri {
  setItem(anahtar: string, deger: string): unknown;
}

export interface KaydediciOrtami {
  depo: KayitYeri | null;
  zamanla(f: () => void, ms: number): () => void;
  /** A write failed (with what rejected it, when it failed on its way). */
  uyar(neden?: unknown): void;
}

export interface Kaydedici {
  /** A change: the write happens 300 ms after the last one. */
  planla(): void;
  /** Writes now, when a write is due. */
  bosalt(): void;
  birak(): void;
}

export function kaydediciOlustur(anahtar: string, uret: () => string, ortam: KaydediciOrtami): Kaydedici {
  let iptal: (() => void) | null = null;
  // The text made and not yet written, with the start and page time of its making.
  let bekleyen: { metin: string; bas: number; sure: number; iptal: () => void } | null = null;
  let uyarildi = false;
  let yazilan: string | null = null;
  const basarisiz = (neden?: unknown) => {
    if (!uyarildi) ortam.uyar(neden);
    uyarildi = true;
  };
  const yaz = (metin: string) => {
    try {
      const sonuc = ortam.depo!.setItem(anahtar, metin);
      yazilan = metin;
      // A write that fails on its way leaves the list to be written again with the next change;
      // one warning stands for a run of failures until a write gets through.
      if (sonuc instanceof Promise)
        sonuc.then(
          () => void (uyarildi = false),
          (e: unknown) => {
            if (yazilan === metin) yazilan = null;
            basarisiz(e);
          },
        );
      else uyarildi = false;
    } catch {
      basarisiz();
    }
  };
  const bekleyeniYaz = () => {
    const b = bekleyen!;
    bekleyen = null;
    const bas = performance.now();
    yaz(b.metin);
    olcumYaz('sekme-kayit-yazma', bas);
    olcumYaz('sekme-kayit', b.bas, b.sure + performance.now() - bas);
  };
  /** Makes the list's text; the write follows in a task of its own, or at once with `simdi`. */
  const hazirla = (simdi: boolean) => {
    iptal = null;
    bekleyen?.iptal();
    bekleyen = null;
    if (!ortam.depo) return;
    const bas = performance.now();
    let metin: string;
    try {
      metin = uret();
    } catch {
      basarisiz();
      return;
    }
    olcumYaz('sekme-kayit-metin', bas);
    if (metin === yazilan) {
      uyarildi = false;
      olcumYaz('sekme-kayit', bas);
      return;
    }
    bekleyen = { metin, bas, sure: performance.now() - bas, iptal: () => undefined };
    if (simdi) bekleyeniYaz();
    else bekleyen.iptal = ortam.zamanla(bekleyeniYaz, 0);
  };
  return {
    planla() {
      iptal?.();
      // a text made for an older list is not written: the next save comes with the change
      bekleyen?.iptal();
      bekleyen = null;
      iptal = ortam.zamanla(() => hazirla(false), KAYIT_GECIKMESI_MS);
    },
    bosalt() {
      if (iptal) {
        iptal();
        hazirla(true);
      } else if (bekleyen) {
        bekleyen.iptal();
        bekleyeniYaz();
      }
    },
    birak() {
      iptal?.();
      iptal = null;
      bekleyen?.iptal();
      bekleyen = null;
    },
  };
}
