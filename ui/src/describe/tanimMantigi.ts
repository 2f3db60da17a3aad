// What the description view derives from a description: tab counts, the checks shown, the
// "table is gone" decision and the header text.
import type { SozlukSatiri, TabloTanimi } from '../api/komutlar';
import { sistemNotNullMu } from './eylemler';
import { sayiliCevir, cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';

export type TanimSekmesi =
  | 'kolonlar' | 'veri' | 'anahtarlar' | 'kontroller' | 'indeksler' | 'partitionlar' | 'triggerlar' | 'grantlar' | 'bagimliliklar' | 'ddl';

export const SEKME_SIRASI: readonly TanimSekmesi[] = [
  'kolonlar', 'veri', 'anahtarlar', 'kontroller', 'indeksler', 'partitionlar', 'triggerlar', 'grantlar', 'bagimliliklar', 'ddl',
];

const metin = (d: unknown) => (d === null || d === undefined ? '' : String(d));

export const anahtarKisitlari = (t: TabloTanimi) =>
  t.kisitlar.filter((k) => ['P', 'U', 'R'].includes(metin(k.CONSTRAINT_TYPE)));

/** The checks of the checks tab: the system NOT NULL ones only when asked for. */
export function kontroller(t: TabloTanimi, sistemleriGoster: boolean): { gosterilen: SozlukSatiri[]; gizliSayisi: number } {
  const hepsi = t.kisitlar.filter((k) => metin(k.CONSTRAINT_TYPE) === 'C');
  const sistem = hepsi.filter(sistemNotNullMu);
  return { gosterilen: sistemleriGoster ? hepsi : hepsi.filter((k) => !sistemNotNullMu(k)), gizliSayisi: sistem.length };
}

/**
 * The tabs shown, in order: the partitions tab only for a partitioned table, the data tab only
 * when the view has a session to read the rows in.
 */
export const gorunenSekmeler = (t: TabloTanimi, veriVar = true) =>
  SEKME_SIRASI.filter((s) => (s !== 'partitionlar' || t.partitionlar.length > 0) && (s !== 'veri' || veriVar));

/**
 * A description that says the table is not there: the dictionary answers a vanished table
 * with empty lists rather than an error, so no columns means gone; an error naming ORA-04043 or
 * ORA-00942 means the same.
 */
export function yokMu(t: TabloTanimi | null, hata: string | null): boolean {
  if (hata !== null) return /\bORA-(04043|00942)\b/.test(hata);
  return t !== null && t.kolonlar.length === 0;
}

export const anahtarTuru = (k: SozlukSatiri) => ({ P: 'PK', U: 'UNIQUE', R: 'FK' })[metin(k.CONSTRAINT_TYPE)] ?? metin(k.CONSTRAINT_TYPE);

export function referans(k: SozlukSatiri): string {
  if (metin(k.CONSTRAINT_TYPE) !== 'R') return '';
  const r = metin(k.R_KOLONLAR);
  return `${metin(k.R_OWNER)}.${metin(k.R_TABLO)}${r ? ` (${r})` : ''}`;
}

/**
 * The header's statistics text: the row count and the last analysis. A table never analysed has
 * no row count; it is unknown then, not zero.
 */
export function istatistikMetni(numRows: string, sonAnaliz: string): string {
  const analiz = sonAnaliz === '' ? '—' : sonAnaliz;
  const sayi = numRows.trim() === '' ? Number.NaN : Number(numRows);
  if (!Number.isFinite(sayi)) return cevir('desc.istatistik-yok', analiz);
  return sayiliCevir('desc.istatistik', sayi, sayiYaz(sayi), analiz);
}
