// The zoom factor of the page: a whole percentage kept apart from the settings record.
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** A zoom asked for (by the settings window); the main window clamps and applies it. */
    'tsvdl-zoom': unknown;
    /** The zoom percentage this page shows now. */
    'tsvdl-zoom-degisti': number;
  }
}
export const ZOOM_ANAHTARI = 'zoom';
export const ZOOM_EN_AZ = 50;
export const ZOOM_EN_COK = 200;
const ADIM = 10;

/** A percentage within 50..200; anything that is not a number is 100. */
export function zoomSinirla(deger: unknown): number {
  if (typeof deger !== 'number' || !Number.isFinite(deger)) return 100;
  return Math.min(ZOOM_EN_COK, Math.max(ZOOM_EN_AZ, Math.round(deger)));
}

export function zoomOku(): number {
  try {
    const metin = globalThis.localStorage?.getItem(ZOOM_ANAHTARI);
    if (metin === null || metin === undefined || metin.trim() === '') return 100;
    return zoomSinirla(Number(metin));
  } catch {
    return 100;
  }
}

export function zoomKaydet(yuzde: number): void {
  try {
    globalThis.localStorage?.setItem(ZOOM_ANAHTARI, String(yuzde));
  } catch {
    // storage switched off: the zoom still applies to this page
  }
}

/** Sets the page's zoom and tells the page ("tsvdl-zoom-degisti"). */
export function zoomUygula(yuzde: number): void {
  const kok = document.documentElement;
  kok.style.setProperty('zoom', `${yuzde}%`);
  kok.style.setProperty('--zoom-oran', String(yuzde / 100));
  sayfaOlayiYay('tsvdl-zoom-degisti', yuzde);
}

export type ZoomYonu = 'buyut' | 'kucult' | 'sifirla';

/** The zoom combinations and what each does. */
export const ZOOM_KOMBOLARI: Readonly<Record<string, ZoomYonu>> = {
  'cmd+=': 'buyut',
  'cmd+shift+=': 'buyut',
  'cmd++': 'buyut',
  'cmd+shift++': 'buyut',
  'cmd+-': 'kucult',
  'cmd+0': 'sifirla',
};

/** The percentage one zoom key gives from the stored one. */
export function zoomAdimi(simdiki: number, yon: ZoomYonu): number {
  if (yon === 'sifirla') return 100;
  return zoomSinirla(simdiki + (yon === 'buyut' ? ADIM : -ADIM));
}
