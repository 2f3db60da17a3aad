// What the Jobs tab derives from its rows: the filters, the problem rows, the late ones, the term
// the alert log is searched for, and the server-time note.
import type { SozlukSatiri } from '../api/komutlar';
import { hucre } from './mantik';

const sayi = (v: string) => {
  const n = Number(v);
  return Number.isFinite(n) ? n : 0;
};

/** A job that broke or failed. */
export const sorunluJob = (r: SozlukSatiri): boolean => hucre(r, 'STATE') === 'BROKEN' || sayi(hucre(r, 'FAILURE_COUNT')) > 0;

/** Enabled and past its next run by more than ten minutes, as the database judged it. */
export const gecikmisJob = (r: SozlukSatiri): boolean => sayi(hucre(r, 'GECIKMIS')) === 1;

// Case is folded the same in every UI language: in Turkish "i" upper-cases to "İ", and "sys.b"
// would never find SYS.B1.
const katla = (s: string) => s.toUpperCase();

/** The rows the tool row keeps: failed or broken only when asked, and those holding the text. */
export function jobSuz(satirlar: readonly SozlukSatiri[], filtre: string, yalnizHatali: boolean): SozlukSatiri[] {
  const aranan = katla(filtre.trim());
  return satirlar.filter((r) => {
    if (yalnizHatali && !sorunluJob(r)) return false;
    if (aranan === '') return true;
    return jobMetni(r).includes(aranan);
  });
}

// A job's searched text, folded once per row: a reply's rows are never changed.
const jobMetinleri = new WeakMap<SozlukSatiri, string>();
function jobMetni(r: SozlukSatiri): string {
  let m = jobMetinleri.get(r);
  if (m === undefined) {
    m = katla(`${hucre(r, 'OWNER')}.${hucre(r, 'JOB_NAME')} ${hucre(r, 'STATE')}`);
    jobMetinleri.set(r, m);
  }
  return m;
}

/** The first ORA- code of the runs' texts, run by run in list order; else the job's name. */
export function alertTerimi(calismalar: readonly SozlukSatiri[], job: string): string {
  for (const c of calismalar) {
    const m = /ORA-\d{5}/.exec(hucre(c, 'BILGI'));
    if (m) return m[0];
  }
  return job;
}

/** The error number of a run when it is one, else nothing. */
export function hataNo(r: SozlukSatiri): string {
  const v = hucre(r, 'HATA_NO').trim();
  return v !== '' && Number.isFinite(Number(v)) && Number(v) !== 0 ? v : '';
}

/** The machine's own UTC offset, as the server gives its own ("+03:00"). */
export function yerelDilim(dk = -new Date().getTimezoneOffset()): string {
  const m = Math.abs(dk);
  return `${dk < 0 ? '-' : '+'}${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}`;
}
