// CREATE TRIGGER from the trigger form: a header with an empty body for the user to fill in
// the source view.
import { nitelikliAd, tirnakliAd } from './adlandirma';
import { bos } from './eksik';

export type Zamanlama = 'BEFORE' | 'AFTER' | 'INSTEAD OF';
export type Olay = 'INSERT' | 'UPDATE' | 'DELETE';
export const OLAYLAR: readonly Olay[] = ['INSERT', 'UPDATE', 'DELETE'];

export interface TetikleyiciFormu {
  owner: string;
  /** The owner typed with the table, when one was. */
  tabloOwner: string | null;
  tablo: string;
  ad: string;
  zamanlama: Zamanlama;
  olaylar: ReadonlySet<Olay>;
  satirDuzeyi: boolean;
  updateKolonlari: readonly string[];
  kosul: string;
}

/**
 * The condition as the WHEN clause needs it: the row values are named new. and old. there,
 * without the colon the body uses.
 */
export function kosulYaz(kosul: string): string {
  return kosul.trim().replace(/:\s*(new|old)\s*\./gi, (_m, ad: string) => `${ad.toLowerCase()}.`);
}

export function tetikleyiciKomutu(f: TetikleyiciFormu): string {
  const insteadOf = f.zamanlama === 'INSTEAD OF';
  const olaylar = OLAYLAR.filter((o) => f.olaylar.has(o)).map((o) =>
    o === 'UPDATE' && f.updateKolonlari.length > 0 ? `UPDATE OF ${f.updateKolonlari.map(tirnakliAd).join(', ')}` : o,
  );
  const satirlar = [
    `CREATE TRIGGER ${nitelikliAd(f.owner, f.ad)}`,
    `    ${f.zamanlama} ${olaylar.join(' OR ')} ON ${nitelikliAd(f.tabloOwner ?? f.owner, f.tablo)}`,
  ];
  if (f.satirDuzeyi || insteadOf) satirlar.push('    FOR EACH ROW');
  if (f.satirDuzeyi && !insteadOf && !bos(f.kosul)) satirlar.push(`    WHEN (${kosulYaz(f.kosul)})`);
  satirlar.push('BEGIN', '    NULL;', 'END;');
  return satirlar.join('\n');
}

/** The preview ends with the line that ends a PL/SQL unit in a script; the run sends no "/". */
export const tetikleyiciOnizlemesi = (f: TetikleyiciFormu): string => `${tetikleyiciKomutu(f)}\n/`;

export function tetikleyiciHazir(f: TetikleyiciFormu): boolean {
  return !bos(f.tablo) && !bos(f.ad) && f.olaylar.size > 0;
}
