// What the storage tab derives from its rows: the growth cell of a tablespace.
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import type { SozlukSatiri } from '../api/komutlar';
import { hucre } from './mantik';

export interface Buyume {
  metin: string;
  ipucu: string;
  /** No trend yet: drawn muted. */
  yok: boolean;
}

/** "↑ 12.5 MB/day" for a growing tablespace, the figure alone otherwise, "—" without a trend. */
export function buyumeHucresi(r: SozlukSatiri): Buyume {
  if (r.TREND_MB_GUN === undefined || r.TREND_MB_GUN === null) return { metin: '—', ipucu: cevir('dba.ts-trend-yok'), yok: true };
  const n = Number(hucre(r, 'TREND_MB_GUN'));
  const deger = Number.isFinite(n) ? n : 0;
  const yazi = cevir('dba.ts-mb-gun', sayiYaz(deger, { minimumFractionDigits: 1, maximumFractionDigits: 1 }));
  return { metin: deger > 0 ? `↑ ${yazi}` : yazi, ipucu: cevir('dba.ts-trend-kaynak', hucre(r, 'TREND_GUN')), yok: false };
}

/** A dropped table's size: below 1 MB in KB, else in MB, both rounded; empty without a size. */
export function copBoyutu(r: SozlukSatiri): string {
  if (r.MB === undefined || r.MB === null || hucre(r, 'MB').trim() === '') return '';
  const mb = Number(hucre(r, 'MB'));
  if (!Number.isFinite(mb)) return '';
  return mb < 1 ? `${sayiYaz(Math.round(mb * 1024))} KB` : `${sayiYaz(Math.round(mb))} MB`;
}

/** The name offered when the name before the drop is taken: "_ESKI" after it, 128 characters at most. */
export function yeniAdOnerisi(orijinal: string): string {
  return Array.from(`${orijinal}_ESKI`).slice(0, 128).join('');
}

/** The restore could not take the old name back: the new-name dialog follows instead of a message. */
export const adKullanimdaMi = (hata: string): boolean => hata.includes('ORA-38312');
