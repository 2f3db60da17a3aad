// Go to definition: the worksheet turns a table alias into its table, the main window finds the
// object in the catalogue and opens its source (a package body at the member, when the name
// is a member of a package).
import { tanimBul } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { imlectekiIfade } from '../editor/ifadeBolucu';
import { tabloReferanslari } from '../editor/metinCozumleme';

export interface TanimIstegi {
  kelime: string;
  /** The qualifier before the word, or null. */
  onceki: string | null;
}

/** What to look up for the word at `konum` of the worksheet text: an alias becomes its table. */
export function tanimHedefi(metin: string, konum: number, kelime: string, onceki: string | null): TanimIstegi {
  const ifade = imlectekiIfade(metin, konum);
  const refler = ifade ? tabloReferanslari(ifade.sql) : [];
  const ad = (onceki ?? kelime).replace(/"/g, '').toUpperCase();
  const ref = refler.find((r) => r.alias === ad);
  if (ref && ref.tablo !== ref.alias) return { kelime: ref.tablo, onceki: ref.owner ?? null };
  return { kelime, onceki };
}

/** Opens an object's source; `uye` is the member to start at. */
export type KaynakAcici = (owner: string, tip: string, ad: string, uye?: string) => void | Promise<void>;

/**
 * Finds the definition and opens it; with none found, the "Definition not found" text.
 * Names are looked up in upper case: the catalogue holds them as the database stores them.
 */
export async function tanimAc(
  baglanti: string | null,
  istek: TanimIstegi,
  ac: KaynakAcici,
): Promise<string | undefined> {
  const { kelime, onceki } = istek;
  const bul = (s: string) => tanimBul(baglanti, s.replace(/"/g, '').toUpperCase()).catch(() => []);
  if (onceki) {
    const sahip = onceki.replace(/"/g, '').toUpperCase();
    const aday = (await bul(kelime)).find((a) => a.owner.toUpperCase() === sahip);
    if (aday) {
      await ac(aday.owner, aday.tip, aday.ad);
      return undefined;
    }
    const paket = (await bul(onceki))[0];
    if (paket) {
      await ac(paket.owner, 'PACKAGE BODY', paket.ad, kelime.replace(/"/g, '').toUpperCase());
      return undefined;
    }
    return cevir('mesaj.tanim-yok', `${onceki}.${kelime}`);
  }
  const aday = (await bul(kelime))[0];
  if (!aday) return cevir('mesaj.tanim-yok', kelime);
  await ac(aday.owner, aday.tip, aday.ad);
  return undefined;
}
