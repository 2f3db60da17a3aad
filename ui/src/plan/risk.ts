// What the plan view reads from a plan row: its numbers, its risk, its cost bar and whether the
// actual rows are far from the estimate.

export type PlanSatiri = Record<string, unknown>;

export interface RiskKurali {
  desen: RegExp;
  rozet: string;
  ipucu: string;
}

/** Tried in order on OPERATION + " " + OPTIONS; the first match marks the row. */
export const RISK_KURALLARI: readonly RiskKurali[] = [
  { desen: /TABLE ACCESS.*FULL/i, rozet: 'FULL SCAN', ipucu: 'plan.risk-full' },
  { desen: /MERGE JOIN CARTESIAN/i, rozet: 'CARTESIAN', ipucu: 'plan.risk-cartesian' },
  { desen: /INDEX.*FULL SCAN/i, rozet: 'INDEX FULL', ipucu: 'plan.risk-index-full' },
  { desen: /SORT.*ORDER BY|SORT.*GROUP BY/i, rozet: 'SORT', ipucu: 'plan.risk-sort' },
];

const metinOf = (v: unknown): string => (typeof v === 'string' ? v : v === null || v === undefined ? '' : String(v));

export function riskBul(satir: PlanSatiri): RiskKurali | null {
  const metin = `${metinOf(satir.OPERATION)} ${metinOf(satir.OPTIONS)}`;
  return RISK_KURALLARI.find((k) => k.desen.test(metin)) ?? null;
}

/** The number a value denotes, 0 when it is missing or not finite. */
export function sayiOf(v: unknown): number {
  if (v === null || v === undefined || v === '') return 0;
  const n = typeof v === 'number' ? v : Number(v);
  return Number.isFinite(n) ? n : 0;
}

/** Actual rows more than ten times above or below a positive estimate. */
export function uyumsuzMu(tahmin: number, gercek: number): boolean {
  if (!(tahmin > 0)) return false;
  if (gercek <= 0) return true;
  return gercek / tahmin > 10 || tahmin / gercek > 10;
}

/** The bar of a cost against the plan's largest: whole percent, and the warning above 60 %. */
export function maliyetCubugu(maliyet: number, enBuyuk: number): { yuzde: number; uyari: boolean } {
  const tavan = Math.max(1, enBuyuk);
  const oran = maliyet / tavan;
  return { yuzde: Math.round(oran * 100), uyari: oran > 0.6 };
}
