// ALTER TABLE … ADD CONSTRAINT from the constraint form.
import { nitelikliAd, normalAd, tirnakliAd } from './adlandirma';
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

/** The referenced table's owner and name, each part normalised; null while the field is blank. */
export function refTabloCoz(metin: string, owner: string): { owner: string; tablo: string } | null {
  const t = metin.trim();
  if (t === '') return null;
  const nokta = t.indexOf('.');
  if (nokta < 0) return { owner, tablo: normalAd(t.trim()) };
  return { owner: normalAd(t.slice(0, nokta).trim()), tablo: normalAd(t.slice(nokta + 1).trim()) };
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
