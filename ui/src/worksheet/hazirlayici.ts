// The window's run preparation: the run's variables asked in one dialog, substitution and the
// SHOW / EXEC / DESC translations, the confirmation of dangerous statements, and which results
// hold row locks. The dialogs are opened by the view; this module only asks for them.
import {
  bindDegerleriniSec,
  ikameUygula,
  kosuDegerleri,
  kosuDegiskenleri,
  descCevir,
  execCevir,
  showCevir,
  yerelKomut,
  type DegiskenCevabi,
  type Degiskenler,
} from './hazirlik';
import type { Hazirlayici } from './kosucu';
import { forUpdateSorgusu, onayOgeleri, type OnayOgesi } from './siniflandirma';

export interface DiyalogAcici {
  /** Opens the variables dialog; null when cancelled. */
  degiskenler(adlar: readonly string[]): Promise<DegiskenCevabi | null>;
  /** Opens the dangerous-statement dialog; true when confirmed. */
  tehlike(ogeler: readonly OnayOgesi[], ifadeSayisi: number, uretim: boolean): Promise<boolean>;
}

export function pencereHazirlayicisi(acici: DiyalogAcici): Hazirlayici {
  return {
    async degiskenleriSor(ifadeler) {
      const d = kosuDegiskenleri(ifadeler);
      if (d.diyalogAdlari.length === 0) return { bind: {}, ikame: {} };
      const cevap = await acici.degiskenler(d.diyalogAdlari);
      if (cevap === null) return null;
      const { bindDegerleri, ikameDegerleri } = kosuDegerleri(d, cevap);
      return { bind: bindDegerleri, ikame: ikameDegerleri };
    },
    sonMetin(sql, ikame) {
      const ikameli = ikameUygula(sql, ikame);
      return showCevir(ikameli) ?? execCevir(ikameli) ?? descCevir(ikameli) ?? ikameli;
    },
    yerelKomut,
    bindSec: (sql, bind) => bindDegerleriniSec(sql, bind as Degiskenler),
    async onayla(sonMetinler, prod) {
      const ogeler = onayOgeleri(sonMetinler, prod);
      if (ogeler.length === 0) return 'gerekmez';
      return (await acici.tehlike(ogeler, sonMetinler.length, prod)) ? 'onaylandi' : 'vazgecildi';
    },
    forUpdateMu: (sql) => forUpdateSorgusu(sql) !== null,
  };
}
