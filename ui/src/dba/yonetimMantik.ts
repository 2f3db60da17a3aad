// What the administration tabs decide without drawing: which users are locked, how an audited
// object is named, which rows are problems, and the figures the Resource Manager shows.
import type { SozlukSatiri } from '../api/komutlar';
import { yuzdeYaz } from '../dil/bicim';
import { hucre } from './mantik';

/** Locked in any of its forms: LOCKED, LOCKED(TIMED), EXPIRED & LOCKED… ("EXPIRED" alone is not). */
export const kilitliMi = (r: SozlukSatiri): boolean => hucre(r, 'ACCOUNT_STATUS').includes('LOCKED');

/** The audited object as owner.name, an empty part left out with its dot. */
export const denetimObjesi = (r: SozlukSatiri): string =>
  [hucre(r, 'OWNER'), hucre(r, 'OBJ_NAME')].filter((x) => x !== '').join('.');

/** A record whose return code is not 0 is a failed action. */
export const denetimSorunlu = (r: SozlukSatiri): boolean => hucre(r, 'RETURNCODE') !== '0';

/** A backup job that did not complete. */
export const rmanSorunlu = (r: SozlukSatiri): boolean => hucre(r, 'STATUS') !== 'COMPLETED';

/** A data file backup marked corrupt. */
export const yedekBozuk = (r: SozlukSatiri): boolean => hucre(r, 'MARKED_CORRUPT') === 'Y';

/** The level-1 CPU share with its percent sign, empty when the directive has none. */
export const cpuPayi = (r: SozlukSatiri): string => {
  const v = hucre(r, 'MGMT_P1');
  const n = Number(v);
  return v === '' ? '' : Number.isFinite(n) ? yuzdeYaz(n) : v;
};

/** The row counts the audit trail offers, and the one the panel starts with. */
export const AUDIT_SATIRLARI = [50, 200, 500, 1000] as const;
export const AUDIT_VARSAYILAN = 200;

/** A name as a quoted identifier: trimmed, inner double quotes doubled. */
export const tirnakliAd = (ad: string): string => `"${ad.trim().replace(/"/g, '""')}"`;

/** ALTER USER … ACCOUNT UNLOCK for the user. */
export const kilidiAcIfadesi = (kullanici: string): string => `ALTER USER ${tirnakliAd(kullanici)} ACCOUNT UNLOCK`;

/**
 * ALTER USER … IDENTIFIED BY for the user, the password quoted exactly as typed: a password is
 * no name, so its blanks stay and nothing in it is doubled (one holding a double quote or a
 * control character is refused before this is run, see `sifreHatasi`).
 */
export const sifreIfadesi = (kullanici: string, sifre: string): string => `ALTER USER ${tirnakliAd(kullanici)} IDENTIFIED BY "${sifre}"`;

/** Why a password cannot be set as typed: a double quote ends the quoted password, a control character cannot be in one. */
export function sifreHatasi(sifre: string): string | null {
  if (sifre.includes('"')) return 'yeniobje.sifre-tirnak';
  // eslint-disable-next-line no-control-regex
  if (/[\u0000-\u001f\u007f]/.test(sifre)) return 'dba.k-sifre-kontrol';
  return null;
}

/** A queue whose expired messages, or an exception queue whose ready messages, need a look. */
export function kuyrukSorunlu(r: SozlukSatiri): boolean {
  const sayi = (ad: string) => Number(hucre(r, ad)) || 0;
  return sayi('SURESI_GECMIS') > 0 || (istisnaKuyrugu(r) && sayi('HAZIR') > 0);
}
export const istisnaKuyrugu = (r: SozlukSatiri): boolean => hucre(r, 'QUEUE_TYPE') === 'EXCEPTION_QUEUE';

/**
 * The parameters shown: with `sapanlar` only those changed from their default; with a search,
 * those whose name holds it lower-cased (names arrive in lower case, the comparison keeps case).
 */
export function parametreSuz(satirlar: readonly SozlukSatiri[], sapanlar: boolean, arama: string): SozlukSatiri[] {
  const a = arama.trim().toLowerCase();
  return satirlar.filter((r) => (!sapanlar || hucre(r, 'ISDEFAULT') === 'FALSE') && (a === '' || hucre(r, 'NAME').includes(a)));
}

/** The invalid objects shown for a schema choice ('' for all), and the owners to choose from, sorted. */
export function invalidSuz(satirlar: readonly SozlukSatiri[], sema: string): SozlukSatiri[] {
  return sema === '' ? [...satirlar] : satirlar.filter((r) => hucre(r, 'OWNER') === sema);
}
export const invalidSemalari = (satirlar: readonly SozlukSatiri[]): string[] => [...new Set(satirlar.map((r) => hucre(r, 'OWNER')))].sort();

/** The owners a compile reaches, in order of first appearance: at most eight, then " …". */
export function derlemeKapsami(satirlar: readonly SozlukSatiri[]): string {
  const sahipler = [...new Set(satirlar.map((r) => hucre(r, 'OWNER')))];
  return sahipler.slice(0, 8).join(', ') + (sahipler.length > 8 ? ' …' : '');
}

export interface TopluSonuc {
  basarili: number;
  toplam: number;
  basarisiz: readonly { owner: string; ad: string; tip?: string; hata?: string }[];
  dogrulandi: boolean;
}

/**
 * What a bulk compile leaves in the message list: the first 50 failures, a line for the rest, a
 * note when the outcome could not be read back; and the summary, " 🎉" at its end when nothing
 * failed. `metin` writes a text key with its arguments, `tipGoster` an object type.
 */
export function derlemeMesajlari(
  s: TopluSonuc,
  metin: (anahtar: string, ...argumanlar: string[]) => string,
  tipGoster: (tip: string) => string,
): { hatalar: string[]; ozet: string } {
  const hatalar = s.basarisiz
    .slice(0, 50)
    .map((b) => metin('dba.toplu-hata-satiri', `${b.owner}.${b.ad}`, b.tip ? tipGoster(b.tip) : '', b.hata ? b.hata : metin('dba.toplu-hata-yok')));
  if (s.basarisiz.length > 50) hatalar.push(metin('dba.toplu-fazla', String(s.basarisiz.length - 50)));
  if (!s.dogrulandi) hatalar.push(metin('dba.toplu-dogrulanamadi'));
  const ozet = metin('dba.toplu-derleme', String(s.basarili), String(s.toplam)) + (s.basarisiz.length > 0 ? metin('dba.toplu-kalan', String(s.basarisiz.length)) : ' 🎉');
  return { hatalar, ozet };
}
