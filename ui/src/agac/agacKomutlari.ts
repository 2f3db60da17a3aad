// The catalogue commands the tree sends, typed by their rows.
import { komut, sozlukAdi } from '../api/komutlar';
import type { AgacObjesi, AramaSonucu, OwnerSayisi, TipSayisi } from './agacMantigi';

export interface AgacKomutlari {
  ownerlar(baglanti: string | null): Promise<OwnerSayisi[]>;
  tipler(baglanti: string | null, owner: string): Promise<TipSayisi[]>;
  objeler(baglanti: string | null, owner: string, tip: string, offset: number, limit: number, favoriler: string[]): Promise<AgacObjesi[]>;
  ara(baglanti: string | null, aranan: string): Promise<AramaSonucu[]>;
  araToplam(baglanti: string | null, aranan: string): Promise<number>;
  ddlAl(baglanti: string, owner: string, tip: string, obje: string): Promise<{ ddl?: string; ek?: string; hata?: string | null } | null>;
}

export const AGAC_KOMUTLARI: AgacKomutlari = {
  ownerlar: (baglanti) => komut<'agac_ownerlar', OwnerSayisi[]>('agac_ownerlar', { baglanti }),
  tipler: (baglanti, owner) => komut<'agac_tipler', TipSayisi[]>('agac_tipler', { baglanti, owner }),
  objeler: (baglanti, owner, tip, offset, limit, favoriler) =>
    komut<'agac_objeler', AgacObjesi[]>('agac_objeler', { baglanti, owner, tip, offset, limit, favoriler }),
  ara: (baglanti, aranan) => komut<'agac_ara', AramaSonucu[]>('agac_ara', { baglanti, aranan }),
  araToplam: (baglanti, aranan) => komut<'agac_ara_toplam', number>('agac_ara_toplam', { baglanti, aranan }),
  ddlAl: (baglanti, owner, tip, obje) =>
    komut<'ddl_al', { ddl?: string; ek?: string; hata?: string | null } | null>('ddl_al', {
      baglanti,
      owner: sozlukAdi(owner),
      tip,
      obje: sozlukAdi(obje),
    }),
};
