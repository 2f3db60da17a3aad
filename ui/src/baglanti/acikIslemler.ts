// The window's open-transaction registry: every worksheet view with an open transaction reports
// its connection, pending rows and whether it is the active one; the production strip reads the
// summary of the connection in view.
import { depoOlustur, useDepo } from '../ortak/depo';

export interface AcikIslem {
  baglanti: string;
  satir: number;
  aktif: boolean;
}

export interface AcikIslemOzeti {
  adet: number;
  satir: number;
  aktifte: boolean;
}

type Kayit = ReadonlyMap<string, AcikIslem>;

export const acikIslemDeposu = depoOlustur<Kayit>(new Map());

function esit(a: AcikIslem, b: AcikIslem): boolean {
  return a.baglanti === b.baglanti && a.satir === b.satir && a.aktif === b.aktif;
}

/** Reports one worksheet's entry (null: it holds no transaction any more, or is gone). */
export function acikIslemBildir(anahtar: string, giris: AcikIslem | null): void {
  const simdiki = acikIslemDeposu.al();
  const onceki = simdiki.get(anahtar);
  if (giris === null) {
    if (!onceki) return;
    const yeni = new Map(simdiki);
    yeni.delete(anahtar);
    acikIslemDeposu.ayarla(yeni);
    return;
  }
  if (onceki && esit(onceki, giris)) return;
  acikIslemDeposu.ayarla(new Map(simdiki).set(anahtar, { ...giris }));
}

export function acikIslemOzeti(baglanti: string | null, kayit: Kayit = acikIslemDeposu.al()): AcikIslemOzeti {
  const ozet: AcikIslemOzeti = { adet: 0, satir: 0, aktifte: false };
  if (baglanti === null) return ozet;
  for (const g of kayit.values()) {
    if (g.baglanti !== baglanti) continue;
    ozet.adet += 1;
    ozet.satir += g.satir;
    ozet.aktifte ||= g.aktif;
  }
  return ozet;
}

export function useAcikIslemOzeti(baglanti: string | null): AcikIslemOzeti {
  return acikIslemOzeti(baglanti, useDepo(acikIslemDeposu));
}
