// What the tuning view decides without drawing: the statement a run sends, whether it is a
// query, the kind of a finding from its heading, and how durations and benefits read.
import { imlectekiIfade } from '../editor/ifadeBolucu';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import type { TuningSonucu } from '../api/komutlar';

export interface EditorKopyasi {
  metin: string;
  imlec: number;
  secim: { bas: number; son: number } | null;
}

/** The selection when there is one, else the statement under the cursor ("" when none). */
export function gecerliIfade(an: EditorKopyasi): string {
  if (an.secim && an.secim.son > an.secim.bas) return an.metin.slice(an.secim.bas, an.secim.son);
  return imlectekiIfade(an.metin, an.imlec)?.sql ?? '';
}

/** SELECT or WITH as the first whole word, in any case. */
export function sorguMu(sql: string): boolean {
  return /^(select|with)\b/i.test(sql.trim());
}

/** Trimmed, one final semicolon removed (a blank before it stays). */
export function gonderilecek(sql: string): string {
  const k = sql.trim();
  return k.endsWith(';') ? k.slice(0, -1) : k;
}

const TURLER: readonly [string, string][] = [
  ['STATISTICS', 'tuning.tur-istatistik'],
  ['INDEX', 'tuning.tur-indeks'],
  ['SQL PROFILE', 'tuning.tur-profil'],
  ['RESTRUCTURE', 'tuning.tur-yeniden-yaz'],
  ['ALTERNATIVE', 'tuning.tur-alternatif'],
  ['ERROR', 'tuning.tur-hata'],
];

/** The message key of a finding's kind, from its heading; null when it has none. */
export function bulguTuru(baslik: string): string | null {
  let b = baslik;
  const ac = b.indexOf('(');
  const kapa = b.lastIndexOf(')');
  if (ac >= 0 && kapa > ac) b = b.slice(0, ac) + b.slice(kapa + 1);
  b = b.replace(/\bfinding\b/i, '').trim().toUpperCase();
  return TURLER.find(([on]) => b.startsWith(on))?.[1] ?? null;
}

/** 850 ms, 12.34 s, 2:05.0 */
export function sureYazisi(ms: number): string {
  if (ms < 1000) return `${Math.round(ms)} ms`;
  if (ms < 60_000) return `${(ms / 1000).toFixed(2)} s`;
  const dk = Math.floor(ms / 60_000);
  const sn = ((ms - dk * 60_000) / 1000).toFixed(1).padStart(4, '0');
  return `${dk}:${sn}`;
}

/** The benefit badge's text in the UI's number format, at most two fraction digits. */
export function kazancYazisi(kazanc: number): string {
  return cevir('tuning.etki', sayiYaz(kazanc, { maximumFractionDigits: 2 }));
}

export interface TuningGirdisi {
  baslik: string;
  mesaj: string;
  kazanc: number | null;
  ifadeler: string[];
}

/** The parsed findings; without any, one entry per dictionary finding (its type and message). */
export function girdiler(sonuc: TuningSonucu): TuningGirdisi[] {
  if (sonuc.oneriler.length > 0) return sonuc.oneriler;
  if (!Array.isArray(sonuc.bulgular)) return [];
  const metin = (v: unknown) => (v === null || v === undefined ? '' : String(v));
  return sonuc.bulgular.map((b) => ({ baslik: metin(b.TIP), mesaj: metin(b.MESAJ), kazanc: null, ifadeler: [] }));
}

const metinMi = (v: unknown): string => (typeof v === 'string' ? v : '');

/** A run's reply in the shape the panel reads; members of another type count as missing. */
export function sonucDuzelt(x: unknown): TuningSonucu {
  const o = (x && typeof x === 'object' ? x : {}) as Record<string, unknown>;
  const satirlar = (v: unknown) => (Array.isArray(v) ? v.filter((r): r is Record<string, unknown> => !!r && typeof r === 'object') : null);
  const oneriler = Array.isArray(o.oneriler) ? o.oneriler : [];
  return {
    rapor: metinMi(o.rapor),
    bulgular: satirlar(o.bulgular),
    eylemler: satirlar(o.eylemler),
    oneriler: oneriler
      .filter((b): b is Record<string, unknown> => !!b && typeof b === 'object')
      .map((b) => ({
        baslik: metinMi(b.baslik),
        mesaj: metinMi(b.mesaj),
        kazanc: typeof b.kazanc === 'number' && Number.isFinite(b.kazanc) ? b.kazanc : null,
        ifadeler: Array.isArray(b.ifadeler) ? b.ifadeler.filter((i): i is string => typeof i === 'string') : [],
      })),
    korunanGorev: typeof o.korunanGorev === 'string' && o.korunanGorev ? o.korunanGorev : null,
    sureMs: typeof o.sureMs === 'number' && Number.isFinite(o.sureMs) ? o.sureMs : 0,
  };
}
