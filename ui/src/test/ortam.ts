// Page stand-ins shared by the component tests.
export interface SahteMedya {
  koyu: boolean;
  degistir(koyu: boolean): void;
}

/** A `matchMedia` whose "(prefers-color-scheme: dark)" the test switches. */
export function sistemTemasiKur(koyu: boolean): SahteMedya {
  const dinleyiciler = new Set<() => void>();
  const durum = {
    koyu,
    degistir(yeni: boolean) {
      durum.koyu = yeni;
      for (const d of [...dinleyiciler]) d();
    },
  };
  window.matchMedia = ((sorgu: string) => ({
    get matches() {
      return sorgu.includes('dark') && durum.koyu;
    },
    media: sorgu,
    addEventListener: (_tur: string, d: () => void) => dinleyiciler.add(d),
    removeEventListener: (_tur: string, d: () => void) => dinleyiciler.delete(d),
  })) as unknown as typeof window.matchMedia;
  return durum;
}
