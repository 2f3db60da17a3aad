// Writing the open tabs to local storage: 300 ms after the last change, or at once when the page
// goes away. The page's storage holds only a few million characters in one value; a write that
// fails leaves the list stored before in place and warns once, rather than dropping every open
// worksheet at the next start. Writing a list costs as much when it is the one stored already
// (a text typed and taken back, a tab record replaced by an equal one): such a write is left out.

export const KAYIT_GECIKMESI_MS = 300;

/** Leaves the last duration of a step in the page's performance timeline (for the benchmark). */
export function olcumYaz(ad: string, bas: number): void {
  try {
    performance.clearMeasures(ad);
    performance.measure(ad, { start: bas, end: performance.now() });
  } catch {
    // A timeline that does not take measures costs nothing.
  }
}

export interface KaydediciOrtami {
  depo: Pick<Storage, 'setItem'> | null;
  zamanla(f: () => void, ms: number): () => void;
  uyar(): void;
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
  let uyarildi = false;
  let yazilan: string | null = null;
  const yaz = () => {
    iptal = null;
    if (!ortam.depo) return;
    const bas = performance.now();
    try {
      const metin = uret();
      olcumYaz('sekme-kayit-metin', bas);
      if (metin !== yazilan) {
        ortam.depo.setItem(anahtar, metin);
        yazilan = metin;
      }
      uyarildi = false;
    } catch {
      if (!uyarildi) ortam.uyar();
      uyarildi = true;
    }
    olcumYaz('sekme-kayit', bas);
  };
  return {
    planla() {
      iptal?.();
      iptal = ortam.zamanla(yaz, KAYIT_GECIKMESI_MS);
    },
    bosalt() {
      if (!iptal) return;
      iptal();
      yaz();
    },
    birak() {
      iptal?.();
      iptal = null;
    },
  };
}
