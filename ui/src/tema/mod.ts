// Light or dark: stored under "tema" ("acik", "koyu"); anything else follows the system.
import { useCallback, useEffect, useLayoutEffect, useState } from 'react';
import { sayfaOlayiDinle, sayfaOlayiYay } from '../cerceve/sayfaOlayi';

export const TEMA_ANAHTARI = 'tema';
export const TEMA_MODU_OLAYI = 'tsvdl-tema-modu' as const;
const SISTEM_KOYU = '(prefers-color-scheme: dark)';

export type TemaModu = 'sistem' | 'acik' | 'koyu';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** The mode just chosen (from another window without one: read the stored mode). */
    'tsvdl-tema-modu': TemaModu;
  }
}

/** The stored mode, or "sistem" when the page follows the system. */
export function temaModu(): TemaModu {
  try {
    const deger = globalThis.localStorage?.getItem(TEMA_ANAHTARI);
    return deger === 'acik' || deger === 'koyu' ? deger : 'sistem';
  } catch {
    return 'sistem';
  }
}

/** Stores the mode and tells the page (the settings bridge carries it to the other windows). */
export function temaModuAyarla(mod: TemaModu): void {
  try {
    if (mod === 'sistem') globalThis.localStorage?.removeItem(TEMA_ANAHTARI);
    else globalThis.localStorage?.setItem(TEMA_ANAHTARI, mod);
  } catch {
    // storage switched off: the event still switches this window
  }
  sayfaOlayiYay(TEMA_MODU_OLAYI, mod);
}

export function sistemKoyuMu(): boolean {
  return globalThis.matchMedia?.(SISTEM_KOYU).matches ?? false;
}

/** True when the page shows dark: the stored mode, else the system's. */
export function koyuMu(): boolean {
  const mod = temaModu();
  return mod === 'sistem' ? sistemKoyuMu() : mod === 'koyu';
}

/**
 * Sets the root attribute. The start-up script painted the root's background inline so that
 * nothing flashes before the stylesheet arrives; from here on the stylesheet owns it.
 */
export function temayiKokeUygula(koyu: boolean): void {
  const kok = document.documentElement;
  if (koyu) kok.setAttribute('data-tema', 'koyu');
  else kok.removeAttribute('data-tema');
  kok.style.removeProperty('background');
  kok.style.removeProperty('background-color');
}

export interface TemaDurumu {
  koyu: boolean;
  /** Stores the opposite of the mode shown now. */
  degistir: () => void;
}

/** The root view's hold on the theme: applies it, follows the system and the other windows. */
export function temaDurumu(): TemaDurumu {
  const [koyu, koyuDurumu] = useState(koyuMu);
  // The root attribute changes at once, before any view renders for the new mode: an editor that
  // redraws its theme reads the page's colours of the new mode.
  const koyuAyarla = useCallback((yeni: boolean) => {
    temayiKokeUygula(yeni);
    koyuDurumu(yeni);
  }, []);

  useEffect(() => {
    const yenidenOku = () => koyuAyarla(koyuMu());
    const modBirak = sayfaOlayiDinle(TEMA_MODU_OLAYI, yenidenOku);
    const sorgu = globalThis.matchMedia?.(SISTEM_KOYU);
    sorgu?.addEventListener?.('change', yenidenOku);
    yenidenOku();
    return () => {
      modBirak();
      sorgu?.removeEventListener?.('change', yenidenOku);
    };
  }, [koyuAyarla]);

  useLayoutEffect(() => temayiKokeUygula(koyu), [koyu]);

  const degistir = useCallback(() => {
    const yeni: TemaModu = koyuMu() ? 'acik' : 'koyu';
    try {
      globalThis.localStorage?.setItem(TEMA_ANAHTARI, yeni);
    } catch {
      // as above
    }
    koyuAyarla(yeni === 'koyu');
    // Raised once the click that asked for it has finished, so that its own handlers see the
    // old mode to the end.
    setTimeout(() => sayfaOlayiYay(TEMA_MODU_OLAYI, yeni), 0);
  }, [koyuAyarla]);

  return { koyu, degistir };
}
