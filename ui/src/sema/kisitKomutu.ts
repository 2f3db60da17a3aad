// ALTER TABLE … ADD CONSTRAINT from the constraint form.
import { nitelikliAd, tirnakliAd } from './adlandirma';
import { bos, eksik, type Eksik } from './eksik';

export type KisitTuru = 'P' | 'U' | 'R' | 'C';
export type SilmeKurali = '' | 'CASCADE' | 'SET NULL';

export interface KisitFormu {
  owner: string;
  tablo: string;
  ad: string;
  tur: KisitTuru;
  kolonlar: readonly string[];
  /** As typed: OWNER.TABLE or a table of the dialog's owner. */
  refTablo: string;
  /** The table the lookup found for `refTablo`, its names as the dictionary holds them. */
  refHedef?: RefTablo | null;
  refKolonlar: readonly string[];
  silme: SilmeKurali;
  kosul: string;
  novalidate: boolean;
}

/** A name that can stand without quotes: a letter, then letters, digits, _, $ or #. */
const DUZ_AD = /^\p{L}[\p{L}\p{N}_$#]*$/u;

/**
 * One part of a typed name: a part in double quotes is the name inside them, its case kept; a
 * plain part (one that could stand unquoted in SQL) is upper-cased, as the database stores an
 * unquoted name; any other part can only be a quoted name and is taken as typed. No character is
 * replaced: "T;X" names the table T;X, not another one.
 */
function adParcasi(p: string): string {
  const t = p.trim();
  if (t.length >= 2 && t.startsWith('"') && t.endsWith('"')) return t.slice(1, -1);
  return DUZ_AD.test(t) ? t.toUpperCase() : t;
}

/** The part as the user typed it, quotes taken off: the name the tree shows them. */
function yaziliParca(p: string): string {
  const t = p.trim();
  return t.length >= 2 && t.startsWith('"') && t.endsWith('"') ? t.slice(1, -1) : t;
}

export interface RefTablo {
  owner: string;
  tablo: string;
}

/** Where the owner ends: the first full stop outside double quotes, or -1. */
function noktaYeri(t: string): number {
  let tirnakta = false;
  for (let i = 0; i < t.length; i++) {
    if (t[i] === '"') tirnakta = !tirnakta;
    else if (t[i] === '.' && !tirnakta) return i;
  }
  return -1;
}

/** The referenced table's owner and name as typed; null while the field is blank. */
export function refTabloCoz(metin: string, owner: string): RefTablo | null {
  const t = metin.trim();
  if (t === '') return null;
  const nokta = noktaYeri(t);
  if (nokta < 0) return { owner, tablo: adParcasi(t) };
  return { owner: adParcasi(t.slice(0, nokta)), tablo: adParcasi(t.slice(nokta + 1)) };
}

/**
 * The tables the typed text may name, in the order they are looked up: first as the database
 * reads it (plain parts upper-cased), then, when that differs, with the parts exactly as typed.
 * A user who types the name the tree shows (HR.MixedCase, çalışan_İş) means that table, which
 * the database can only reach quoted.
 */
export function refTabloAdaylari(metin: string, owner: string): RefTablo[] {
  const ilk = refTabloCoz(metin, owner);
  if (!ilk) return [];
  const t = metin.trim();
  const nokta = noktaYeri(t);
  const yazili = nokta < 0 ? { owner, tablo: yaziliParca(t) } : { owner: yaziliParca(t.slice(0, nokta)), tablo: yaziliParca(t.slice(nokta + 1)) };
  return yazili.owner === ilk.owner && yazili.tablo === ilk.tablo ? [ilk] : [ilk, yazili];
}

const liste = (kolonlar: readonly string[]) => `(${kolonlar.map(tirnakliAd).join(', ')})`;

export function kisitKomutu(f: KisitFormu): string {
  let govde = `ALTER TABLE ${nitelikliAd(f.owner, f.tablo)}\n    ADD CONSTRAINT ${tirnakliAd(f.ad)}`;
  if (f.tur === 'P') govde += ` PRIMARY KEY ${liste(f.kolonlar)}`;
  else if (f.tur === 'U') govde += ` UNIQUE ${liste(f.kolonlar)}`;
  else if (f.tur === 'C') govde += ` CHECK (${f.kosul.trim()})`;
  else {
    const ref = f.refHedef ?? refTabloCoz(f.refTablo, f.owner) ?? { owner: f.owner, tablo: '' };
    govde += ` FOREIGN KEY ${liste(f.kolonlar)}\n        REFERENCES ${nitelikliAd(ref.owner, ref.tablo)} (${f.refKolonlar.map(tirnakliAd).join(', ')})`;
    if (f.silme !== '') govde += `\n        ON DELETE ${f.silme}`;
  }
  if (f.novalidate) govde += '\n        ENABLE NOVALIDATE';
  return govde;
}

/**
 * Why the form cannot run yet, as the line under the preview: null when it can, or when what
 * is missing needs no words (a blank name). `hazir` tells the two apart.
 */
export function kisitEksigi(f: KisitFormu): { eksik: Eksik | null; hazir: boolean } {
  if (bos(f.ad)) return { eksik: null, hazir: false };
  if (f.tur === 'C') return bos(f.kosul) ? { eksik: eksik('kisit.kosul-bos'), hazir: false } : { eksik: null, hazir: true };
  if (f.kolonlar.length === 0) return { eksik: eksik('indeks.kolon-secilmedi'), hazir: false };
  if (f.tur === 'R') {
    if (f.refKolonlar.length === 0) return { eksik: eksik('kisit.ref-secilmedi'), hazir: false };
    if (f.refKolonlar.length !== f.kolonlar.length) {
      return { eksik: eksik('kisit.ref-kolon-sayisi', f.kolonlar.length, f.refKolonlar.length), hazir: false };
    }
  }
  return { eksik: null, hazir: true };
}

/**
 * The referenced columns to preselect: the referenced table's primary-key columns in key
 * order, those among its columns. `kisitlar` are the rows of its description.
 */
export function birincilAnahtarKolonlari(kolonlar: readonly string[], kisitlar: readonly Record<string, unknown>[]): string[] {
  const p = kisitlar.find((k) => k.CONSTRAINT_TYPE === 'P');
  if (!p || typeof p.KOLONLAR !== 'string') return [];
  return p.KOLONLAR.split(',').map((k) => k.trim()).filter((k) => kolonlar.includes(k));
}
