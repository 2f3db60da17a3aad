// The left panel's box order, fixed heights and weights as local storage keeps them. Stored
// text that cannot be read counts as nothing stored; the panel then lays out by its defaults.
import type { KutuBoyutlari } from './yerlesim';

export const SIRA_ANAHTARI = 'solpanel-panel-sirasi';
export const BOYLAR_ANAHTARI = 'solpanel-panel-boylari';
export const AGIRLIKLAR_ANAHTARI = 'solpanel-panel-agirliklari';

function oku(anahtar: string): unknown {
  try {
    return JSON.parse(globalThis.localStorage?.getItem(anahtar) ?? 'null');
  } catch {
    return null;
  }
}

function yaz(anahtar: string, deger: unknown): void {
  try {
    globalThis.localStorage?.setItem(anahtar, JSON.stringify(deger));
  } catch {
    // the layout holds for this page
  }
}

/** The stored order, or null when none can be read. */
export function siraOku(): string[] | null {
  const d = oku(SIRA_ANAHTARI);
  return Array.isArray(d) ? d.filter((x): x is string => typeof x === 'string') : null;
}

export function siraYaz(sira: readonly string[]): void {
  yaz(SIRA_ANAHTARI, sira);
}

/** Positive finite numbers by id; anything else stored is left out. */
function sayilar(anahtar: string): Record<string, number> {
  const d = oku(anahtar);
  if (d === null || typeof d !== 'object' || Array.isArray(d)) return {};
  const sonuc: Record<string, number> = {};
  for (const [id, n] of Object.entries(d as Record<string, unknown>)) {
    if (typeof n === 'number' && Number.isFinite(n) && n > 0) sonuc[id] = n;
  }
  return sonuc;
}

export function boyutlariOku(): KutuBoyutlari {
  return { boylar: sayilar(BOYLAR_ANAHTARI), agirliklar: sayilar(AGIRLIKLAR_ANAHTARI) };
}

export function boyutlariYaz(b: KutuBoyutlari): void {
  yaz(BOYLAR_ANAHTARI, b.boylar);
  yaz(AGIRLIKLAR_ANAHTARI, b.agirliklar);
}
