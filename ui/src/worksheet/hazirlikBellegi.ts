// What the variables dialog remembers between runs, in the page's local storage, keyed by the
// dialog's names (":x", "&y"): the last value of every name, the five most recent distinct values
// and the last chosen type. A damaged entry reads as empty; the dialog must always open.
import type { BindTipi } from './hazirlik';

export const BIND_GECMISI = 'bind-gecmisi';
export const BIND_SON_DEGERLER = 'bind-son-degerler';
export const BIND_TIPLERI = 'bind-tipleri';

/** Recent values kept per name. */
export const SON_DEGER_SAYISI = 5;

const TIPLER: readonly BindTipi[] = ['metin', 'sayi', 'cursor'];

function nesneOku(anahtar: string): Record<string, unknown> {
  try {
    const deger: unknown = JSON.parse(globalThis.localStorage?.getItem(anahtar) ?? '{}');
    return typeof deger === 'object' && deger !== null && !Array.isArray(deger) ? (deger as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

function yaz(anahtar: string, deger: unknown): void {
  try {
    globalThis.localStorage?.setItem(anahtar, JSON.stringify(deger));
  } catch {
    // A full or missing storage only costs the memory, never the run.
  }
}

export interface DiyalogBellegi {
  gecmis: Record<string, string>;
  sonDegerler: Record<string, string[]>;
  tipler: Record<string, BindTipi>;
}

export function bellegiOku(): DiyalogBellegi {
  const gecmis: Record<string, string> = {};
  for (const [ad, d] of Object.entries(nesneOku(BIND_GECMISI))) if (typeof d === 'string') gecmis[ad] = d;
  const sonDegerler: Record<string, string[]> = {};
  for (const [ad, d] of Object.entries(nesneOku(BIND_SON_DEGERLER))) {
    if (Array.isArray(d)) sonDegerler[ad] = d.filter((x): x is string => typeof x === 'string' && x !== '').slice(0, SON_DEGER_SAYISI);
  }
  const tipler: Record<string, BindTipi> = {};
  for (const [ad, d] of Object.entries(nesneOku(BIND_TIPLERI))) {
    if (TIPLER.includes(d as BindTipi)) tipler[ad] = d as BindTipi;
  }
  return { gecmis, sonDegerler, tipler };
}

/** Merges a confirmed dialog's values and types over what is stored. */
export function bellegeYaz(degerler: Readonly<Record<string, string>>, tipler: Readonly<Record<string, BindTipi>>): void {
  const eski = bellegiOku();
  yaz(BIND_GECMISI, { ...eski.gecmis, ...degerler });
  yaz(BIND_TIPLERI, { ...eski.tipler, ...tipler });
  const son = { ...eski.sonDegerler };
  for (const [ad, deger] of Object.entries(degerler)) {
    if (deger === '' || tipler[ad] === 'cursor') continue;
    son[ad] = [deger, ...(son[ad] ?? []).filter((d) => d !== deger)].slice(0, SON_DEGER_SAYISI);
  }
  yaz(BIND_SON_DEGERLER, son);
}
