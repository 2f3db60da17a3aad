// ALTER TABLE … ADD / MODIFY of one column, and the type text the table creation grid shares.
import { nitelikliAd, tirnakliAd } from './adlandirma';
import { bos, eksik, type Eksik } from './eksik';

export const KOLON_TIPLERI = ['VARCHAR2', 'NUMBER', 'DATE', 'TIMESTAMP', 'CHAR', 'CLOB', 'BLOB', 'RAW', 'FLOAT'] as const;
export type Birim = 'CHAR' | 'BYTE';

const UZUNLUKLU = new Set(['VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR', 'RAW', 'NUMBER']);
const UZUNLUK_ZORUNLU = new Set(['VARCHAR2', 'NVARCHAR2', 'RAW']);
const BIRIMLI = new Set(['VARCHAR2', 'CHAR']);

export const uzunlukAlir = (tip: string): boolean => UZUNLUKLU.has(tip);
export const uzunlukZorunlu = (tip: string): boolean => UZUNLUK_ZORUNLU.has(tip);
export const birimAlir = (tip: string): boolean => BIRIMLI.has(tip);
export const olcekAlir = (tip: string): boolean => tip === 'NUMBER';

/** The largest length or precision of a type: 38 digits for NUMBER, 32767 otherwise. */
export const uzunlukSiniri = (tip: string): number => (tip === 'NUMBER' ? 38 : 32767);

/** Digits only, a number over the type's cap replaced by the cap. */
export function uzunlukGirdisi(metin: string, tip: string): string {
  const rakam = metin.replace(/\D/g, '');
  if (rakam === '') return '';
  return Number(rakam) > uzunlukSiniri(tip) ? String(uzunlukSiniri(tip)) : rakam;
}

/** Digits with an optional leading minus; anything else keeps the previous text. */
export function olcekGirdisi(metin: string, onceki: string): string {
  return /^-?\d*$/.test(metin) ? metin : onceki;
}

export function tipMetni(tip: string, uzunluk: string, olcek: string, birim: Birim): string {
  if (uzunluk === '' || !uzunlukAlir(tip)) return tip;
  if (tip === 'NUMBER') return olcek === '' ? `NUMBER(${uzunluk})` : `NUMBER(${uzunluk}, ${olcek})`;
  return birimAlir(tip) ? `${tip}(${uzunluk} ${birim})` : `${tip}(${uzunluk})`;
}

export interface KolonFormu {
  owner: string;
  tablo: string;
  ad: string;
  tip: string;
  uzunluk: string;
  olcek: string;
  birim: Birim;
  varsayilan: string;
  notNull: boolean;
  /** Modify only: write the nullability at all. */
  nullYaz: boolean;
  degistir: boolean;
}

export function kolonKomutu(f: KolonFormu): string {
  const olcek = olcekAlir(f.tip) ? f.olcek : '';
  const parcalar = [tirnakliAd(f.ad), tipMetni(f.tip, f.uzunluk, olcek, f.birim)];
  if (!bos(f.varsayilan)) parcalar.push(`DEFAULT ${f.varsayilan.trim()}`);
  if (!f.degistir) {
    if (f.notNull) parcalar.push('NOT NULL');
  } else if (f.nullYaz) {
    // without the box the column keeps whatever nullability it has
    parcalar.push(f.notNull ? 'NOT NULL' : 'NULL');
  }
  return `ALTER TABLE ${nitelikliAd(f.owner, f.tablo)}\n    ${f.degistir ? 'MODIFY' : 'ADD'} (${parcalar.join(' ')})`;
}

export function kolonEksigi(f: KolonFormu): { eksik: Eksik | null; hazir: boolean } {
  if (bos(f.ad) || bos(f.tip)) return { eksik: null, hazir: false };
  if (uzunlukZorunlu(f.tip) && f.uzunluk === '') return { eksik: eksik('tablo.uzunluk-zorunlu', f.ad, f.tip), hazir: false };
  return { eksik: null, hazir: true };
}
