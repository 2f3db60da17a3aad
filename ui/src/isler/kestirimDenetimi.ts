// The estimate check before a single statement runs: a statement on a table of 1000 MB or more
// is not sent before the user has seen how long it may take and chosen how to run it.
import { hedefTablo, kestir, type Kestirim } from './kestirim';

export interface KestirimBilgisi {
  sql: string;
  /** "OWNER.TABLE", or the table alone when the statement names no owner. */
  tablo: string;
  mb: number;
  satir: number;
  kestirim: Kestirim;
}

export type KestirimSecimi = { tur: 'vazgec' } | { tur: 'calistir'; sql: string } | { tur: 'arka-plan'; sql: string };

export interface KestirimOrtami {
  olc(owner: string, tablo: string): Promise<{ mb: number | null; satir: number | null }>;
  /** Opens the estimate dialog; the user's choice. */
  sor(bilgi: KestirimBilgisi): Promise<KestirimSecimi>;
}

/**
 * The statement's text to run (the original, or the dialog's rewrite), or null when it does not
 * run here (cancelled, or handed to a background job by the dialog's caller).
 */
export async function kestirimDenetle(sql: string, o: KestirimOrtami): Promise<KestirimSecimi> {
  const hedef = hedefTablo(sql);
  if (!hedef) return { tur: 'calistir', sql };
  let mb = 0;
  let satir = 0;
  try {
    const r = await o.olc(hedef.owner, hedef.tablo);
    mb = Number(r?.mb) || 0;
    satir = Number(r?.satir) || 0;
  } catch {
    // a size that cannot be asked does not hold the run back
  }
  const kestirim = kestir(sql, mb);
  if (!kestirim.uyar) return { tur: 'calistir', sql };
  return o.sor({ sql, tablo: hedef.owner ? `${hedef.owner}.${hedef.tablo}` : hedef.tablo, mb, satir, kestirim });
}
