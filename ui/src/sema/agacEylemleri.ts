// The object tree's items that open these dialogs: add index, trigger, column, key or check on a
// table; create a table or a sequence on a schema or its folder; change a sequence. Each works
// on the active connection and reports the result as a message.
import { AGAC_KOMUTLARI } from '../agac/agacKomutlari';
import type { AgacGeriCagrilari } from '../agac/AgacGorunumu';
import { baglantiYoneticisi } from '../baglanti/anaDurum';
import {
  indeksDiyalogunuAc, kisitDiyalogunuAc, kolonDiyalogunuAc, sequenceDiyalogunuAc, tabloDiyalogunuAc, tetikleyiciDiyalogunuAc,
} from './acicilar';

export interface SemaOrtami {
  /** Opens an object in the main window (a table's description, a source). */
  objeAc(owner: string, tip: string, ad: string): void;
  mesaj(metin: string): void;
}

function etkin() {
  const d = baglantiYoneticisi().al();
  const baglanti = d.aktif !== null && d.acik.includes(d.aktif) ? d.aktif : null;
  const prodMu = d.tanimlar.find((t) => t.ad === baglanti)?.tip === 'prod';
  return { baglanti, prodMu };
}

async function ownerlar(baglanti: string | null): Promise<string[]> {
  if (baglanti === null) return [];
  return (await AGAC_KOMUTLARI.ownerlar(baglanti).catch(() => [])).map((o) => o.owner);
}

/**
 * Opens a dialog that offers the owners of the tree, once their list is read; choosing another
 * owner opens the dialog again for that owner.
 */
function ownerliAc(ac: (owner: string, liste: string[], degisti: (o: string) => void) => () => void, owner: string) {
  void ownerlar(etkin().baglanti).then((liste) => {
    let kapat: () => void = () => undefined;
    const yeniden = (o: string) => {
      kapat();
      kapat = ac(o, liste, yeniden);
    };
    yeniden(owner);
  });
}

export function semaAgacCagrilari(o: SemaOrtami): AgacGeriCagrilari {
  const ortak = () => ({ ...etkin(), tamam: o.mesaj });
  return {
    onIndeksEkle: (owner, tablo) => void indeksDiyalogunuAc({ ...ortak(), owner, tablo }),
    onTriggerEkle: (owner, tablo) => void tetikleyiciDiyalogunuAc({ ...ortak(), owner, tablo, kaynakAc: o.objeAc }),
    onKolonEkle: (owner, tablo) => void kolonDiyalogunuAc({ ...ortak(), owner, tablo }),
    onKisitEkle: (owner, tablo, tur) => void kisitDiyalogunuAc({ ...ortak(), owner, tablo, tur }),
    onTabloOlustur: (owner) =>
      ownerliAc(
        (ow, liste, degisti) => tabloDiyalogunuAc({ ...ortak(), owner: ow, ownerlar: liste, ownerDegisti: degisti, tabloAc: (x, ad) => o.objeAc(x, 'TABLE', ad) }),
        owner,
      ),
    onSequenceOlustur: (owner) =>
      ownerliAc((ow, liste, degisti) => sequenceDiyalogunuAc({ ...ortak(), owner: ow, ownerlar: liste, ownerDegisti: degisti, kaynakAc: o.objeAc }), owner),
    onSequenceDegistir: (owner, ad) => void sequenceDiyalogunuAc({ ...ortak(), owner, ad }),
  };
}
