// The terms-of-use gate's record: which version of the terms was accepted, and when.
import { KOSULLAR_BELGESI } from './kosullarMetni';

export const KABUL_ANAHTARI = 'kosullar-kabul';

export interface KosullarBelgesi {
  /** The HTML of the terms text shown in the gate. */
  html: string;
  /** The "Last updated" date: accepting one version says nothing about the next. */
  surum: string;
}

/** Reads the text and version out of a terms document. */
export function kosullariAyristir(belge: string): KosullarBelgesi {
  const dom = new DOMParser().parseFromString(belge, 'text/html');
  const yasal = dom.querySelector('.legal');
  const meta = dom.querySelector('.legal .meta');
  const metaMetni = meta?.textContent ?? '';
  const iki = metaMetni.indexOf(':');
  return {
    html: yasal?.innerHTML ?? '',
    surum: (iki >= 0 ? metaMetni.slice(iki + 1) : metaMetni).trim(),
  };
}

let ayrismis: KosullarBelgesi | null = null;

/** The shipped terms, parsed once. */
export function kosullar(): KosullarBelgesi {
  ayrismis ??= kosullariAyristir(KOSULLAR_BELGESI);
  return ayrismis;
}

/** True only when the stored record parses and names this version. */
export function kabulEdildiMi(surum: string): boolean {
  try {
    const kayit: unknown = JSON.parse(globalThis.localStorage?.getItem(KABUL_ANAHTARI) ?? '');
    return typeof kayit === 'object' && kayit !== null && (kayit as { surum?: unknown }).surum === surum;
  } catch {
    return false;
  }
}

/** Stores the acceptance; returns the time it was stored as ISO-8601 UTC. */
export function kabulEt(surum: string, simdi: Date = new Date()): string {
  const zaman = simdi.toISOString();
  try {
    globalThis.localStorage?.setItem(KABUL_ANAHTARI, JSON.stringify({ surum, zaman }));
  } catch {
    // not stored: the gate asks again next start
  }
  return zaman;
}
