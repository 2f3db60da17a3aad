// The window's Output list (DBMS_OUTPUT and PROMPT lines of every worksheet) and what its
// toolbar reads from the lines: timestamps, the gap of each stamped line, the span and the
// longest gap.
import { depoOlustur } from '../ortak/depo';

export const ciktiDeposu = depoOlustur<readonly string[]>([]);

export function ciktiEkle(satirlar: readonly string[]): void {
  if (satirlar.length > 0) ciktiDeposu.ayarla([...ciktiDeposu.al(), ...satirlar]);
}

export function ciktiTemizle(): void {
  ciktiDeposu.ayarla([]);
}

const GUN_MS = 86_400_000;

function kesirMs(kesir: string | undefined): number {
  return kesir ? Math.round(Number(`0.${kesir}`) * 1000) : 0;
}

const ON_EK = /^[\s[(>*#-]*/;
const ISO = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})(?:[.,](\d{1,9}))?/;
const GAY = /^(\d{2})[./](\d{2})[./](\d{4})[ T](\d{2}):(\d{2}):(\d{2})(?:[.,](\d{1,9}))?/;
const EPOK = /^(\d{13}|\d{10})(?!\d)/;
const SAAT = /^(\d{1,2}):(\d{2}):(\d{2})(?:[.,](\d{1,9}))?(?![\d:])/;

export interface Damga {
  ms: number;
  /** A time of day only (no date): a negative gap between two of them crosses midnight. */
  gunIci: boolean;
}

/** The timestamp a line starts with, or null. */
export function satirDamgasi(satir: string): Damga | null {
  const s = satir.slice(ON_EK.exec(satir)?.[0].length ?? 0);
  let m = ISO.exec(s);
  if (m) return { ms: Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]) + kesirMs(m[7]), gunIci: false };
  m = GAY.exec(s);
  if (m) return { ms: Date.UTC(+m[3], +m[2] - 1, +m[1], +m[4], +m[5], +m[6]) + kesirMs(m[7]), gunIci: false };
  m = EPOK.exec(s);
  if (m) return { ms: m[1].length === 13 ? Number(m[1]) : Number(m[1]) * 1000, gunIci: false };
  m = SAAT.exec(s);
  if (m) {
    const [sa, dk, sn] = [+m[1], +m[2], +m[3]];
    if (sa > 23 || dk > 59 || sn > 59) return null;
    return { ms: ((sa * 60 + dk) * 60 + sn) * 1000 + kesirMs(m[4]), gunIci: true };
  }
  return null;
}

function fark(onceki: Damga, simdiki: Damga): number {
  const f = simdiki.ms - onceki.ms;
  return f < 0 && onceki.gunIci && simdiki.gunIci && onceki.ms < GUN_MS && simdiki.ms < GUN_MS ? f + GUN_MS : f;
}

export interface CiktiCozumu {
  /** Per line: its gap to the previous stamped line, when both are stamped. */
  farklar: (number | null)[];
  damgali: number;
  toplam: number | null;
  enUzun: number | null;
  /** The line whose gap is the longest positive one, or -1. */
  enUzunSatir: number;
  damgaliMi: boolean[];
}

export function ciktiCozumle(satirlar: readonly string[]): CiktiCozumu {
  const farklar: (number | null)[] = [];
  const damgaliMi: boolean[] = [];
  let ilk: Damga | null = null;
  let onceki: Damga | null = null;
  let damgali = 0;
  let enUzun: number | null = null;
  let enUzunSatir = -1;
  satirlar.forEach((satir, i) => {
    const d = satirDamgasi(satir);
    damgaliMi.push(d !== null);
    if (!d) {
      farklar.push(null);
      return;
    }
    damgali++;
    if (onceki) {
      const f = fark(onceki, d);
      farklar.push(f);
      if (f > 0 && (enUzun === null || f > enUzun)) {
        enUzun = f;
        enUzunSatir = i;
      }
    } else {
      farklar.push(null);
      ilk = d;
    }
    onceki = d;
  });
  const toplam = damgali >= 2 && ilk && onceki ? fark(ilk, onceki) : null;
  return { farklar, damgali, toplam, enUzun, enUzunSatir, damgaliMi };
}

/** A duration as the panel shows it: "850 ms", "12.35 s", "1:05.3". */
export function sureYaz(ms: number): string {
  if (ms < 1000) return `${Math.round(ms)} ms`;
  if (ms < 60_000) return `${(ms / 1000).toFixed(2)} s`;
  // Rounded in tenths first, so 1:59.96 becomes 2:00.0 rather than 1:60.0.
  const onda = Math.round(ms / 100);
  const dk = Math.floor(onda / 600);
  const sn = ((onda % 600) / 10).toFixed(1).padStart(4, '0');
  return `${dk}:${sn}`;
}

export const YAVAS_FARK_MS = 1000;
