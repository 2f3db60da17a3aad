// The profiler tab's tree: the run's rows (one per subprogram and caller) placed under their
// callers, each placement with its own call count, and the times and shares it shows.
import { sayiYaz } from '../dil/bicim';

export interface ProfilSatiri {
  id: number;
  ust: number;
  ad: string;
  tip: string;
  sema: string;
  altCagri: number;
  selfUs: number;
  totalUs: number;
}

export interface ProfilDugumu extends ProfilSatiri {
  derinlik: number;
}

/** Beyond this many lines a tree of many shared callers is cut (its rows are all shown once). */
export const EN_COK_SATIR = 20_000;

const sayi = (v: unknown): number => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  return Number.isFinite(n) ? n : 0;
};
const metin = (v: unknown): string => (v === null || v === undefined ? '' : String(v));

export function satirCevir(r: Record<string, unknown>): ProfilSatiri {
  return {
    id: sayi(r.ID),
    ust: sayi(r.UST),
    ad: metin(r.AD),
    tip: metin(r.TIP),
    sema: metin(r.SEMA),
    altCagri: sayi(r.ALT_CAGRI),
    selfUs: sayi(r.SELF_US),
    totalUs: sayi(r.TOTAL_US),
  };
}

/**
 * The display list in pre-order. A subprogram called from several callers is placed under each
 * with that caller's count; a row whose caller is 0, unknown or itself is a root; a call that
 * would reach a subprogram already on the path (a cycle) is not followed.
 */
export function agacKur(satirlar: readonly ProfilSatiri[]): { liste: ProfilDugumu[]; kokler: ProfilSatiri[] } {
  const idler = new Set(satirlar.map((s) => s.id));
  const cocuklar = new Map<number, ProfilSatiri[]>();
  const kokler: ProfilSatiri[] = [];
  for (const s of satirlar) {
    if (s.ust === s.id || !idler.has(s.ust)) {
      kokler.push(s);
      continue;
    }
    const liste = cocuklar.get(s.ust) ?? [];
    liste.push(s);
    cocuklar.set(s.ust, liste);
  }
  const liste: ProfilDugumu[] = [];
  const yol = new Set<number>();
  // iterative, so that a deep chain of calls does not exhaust the stack
  const yigin: { s: ProfilSatiri; derinlik: number; cik?: true }[] = [];
  for (let i = kokler.length - 1; i >= 0; i--) yigin.push({ s: kokler[i], derinlik: 0 });
  while (yigin.length && liste.length < EN_COK_SATIR) {
    const x = yigin.pop()!;
    if (x.cik) {
      yol.delete(x.s.id);
      continue;
    }
    liste.push({ ...x.s, derinlik: x.derinlik });
    yol.add(x.s.id);
    yigin.push({ s: x.s, derinlik: x.derinlik, cik: true });
    const alt = cocuklar.get(x.s.id) ?? [];
    for (let i = alt.length - 1; i >= 0; i--) if (!yol.has(alt[i].id)) yigin.push({ s: alt[i], derinlik: x.derinlik + 1 });
  }
  return { liste, kokler };
}

/** The id of the row with the greatest own time (the first of equals); null without rows. */
export function enPahali(satirlar: readonly ProfilSatiri[]): number | null {
  let en: ProfilSatiri | null = null;
  for (const s of satirlar) if (en === null || s.selfUs > en.selfUs) en = s;
  return en ? en.id : null;
}

const kesirli = (n: number, basamak: number) =>
  sayiYaz(n, { minimumFractionDigits: basamak, maximumFractionDigits: basamak, useGrouping: false });

/** 999.6 µs → "1000 µs", 1500 → "1.5 ms", 2500000 → "2.50 s", with the UI language's decimal mark. */
export function zamanYazisi(us: number): string {
  if (us < 1000) return `${kesirli(Math.round(us), 0)} µs`;
  if (us < 1_000_000) return `${kesirli(Math.round(us / 100) / 10, 1)} ms`;
  return `${kesirli(us / 1_000_000, 2)} s`;
}

/** A value's share of the total in whole percent as the UI language writes one ("79%", "%79"); 0 of a zero total. */
export function payYazisi(deger: number, toplam: number): string {
  const yuzde = toplam > 0 ? Math.round((deger / toplam) * 100) : 0;
  return sayiYaz(yuzde / 100, { style: 'percent', maximumFractionDigits: 0 });
}
