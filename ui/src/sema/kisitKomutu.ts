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
  refKolonlar: readonly string[];
  silme: SilmeKurali;
  kosul: string;
  novalidate: boolean;
}

/**
 * One part of a typed name: a part in double quotes is the name inside them, its case kept;
 * any other part is the name upper-cased, as the database stores an unquoted name. No
 * character is replaced: "T;X" names the table T;X, not another one.
 */
function adParcasi(p: string): string {
  const t = p.trim();
  if (t.length >= 2 && t.startsWith('"') && t.endsWith('"')) return t.slice(1, -1);
  return t.toUpperCase();
}

/** The referenced table's owner and name as typed; null while the field is blank. */
export function refTabloCoz(metin: string, owner: string): { owner: string; tablo: string } | null {
  const t = metin.trim();
  if (t === '') return null;
  // The owner ends at the first full stop outside double quotes.
  let tirnakta = false;
  let nokta = -1;
  for (let i = 0; i < t.length && nokta < 0; i++) {
    if (t[i] === '"') tirnakta = !tirnakta;
    else if (t[i] === '.' && !tirnakta) nokta = i;
  }
  if (nokta < 0) return { owner, tablo: adParcasi(t) };
  return { owner: adParcasi(t.slice(0, nokta)), tablo: adParcasi(t.slice(nokta + 1)) };
}

const liste = (kolonlar: readonly string[]) => `(${kolonlar.map(tirnakliAd).join(', ')})`;

export function kisitKomutu(f: KisitFormu): string {
  let govde = `ALTER TABLE ${nitelikliAd(f.owner, f.tablo)}\n    ADD CONSTRAINT ${tirnakliAd(f.ad)}`;
  if (f.tur === 'P') govde += ` PRIMARY KEY ${liste(f.kolonlar)}`;
  else if (f.tur === 'U') govde += ` UNIQUE ${liste(f.kolonlar)}`;
  else if (f.tur === 'C') govde += ` CHECK (${f.kosul.trim()})`;
  else {
    const ref = refTabloCoz(f.refTablo, f.owner) ?? { owner: f.owner, tablo: '' };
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
