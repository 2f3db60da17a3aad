// The object tree's items that belong to a table's description: opening a table (also on its
// dependencies), and the one-statement actions that go through the run dialog: rename, truncate
// and drop of a table, refresh of a materialized view, drop of a sequence.
import type { ReactElement } from 'react';
import type { AgacGeriCagrilari } from '../agac/AgacGorunumu';
import { sonAcilanaEkle } from '../agac/listeler';
import { sayfadaAc } from '../sema/acicilar';
import { sonSurumu } from '../solpanel/agacCagrilari';
import { CalistirDiyalogu } from './CalistirDiyalogu';
import * as E from './eylemler';
import { tanimSekmesiAc, type TanimAcici } from './acilis';

export interface TanimAgacOrtami {
  acici: TanimAcici;
  /** The window's active connection when it is open, and whether it is tagged as production. */
  baglanti(): { ad: string | null; prodMu: boolean };
  mesaj(metin: string): void;
  /** Mounts a dialog over the page; `kapat` takes it down. Returns what closes it from outside. */
  diyalogAc?(ciz: (kapat: () => void) => ReactElement): () => void;
}

/**
 * Wraps the tree's callbacks: a TABLE opens (or shows again) its description tab and goes into
 * Recent; every other type goes on to `ic`. The table, materialized-view and sequence actions
 * open the run dialog on the active connection.
 */
export function tanimAgacCagrilari(o: TanimAgacOrtami, ic: AgacGeriCagrilari): AgacGeriCagrilari {
  const ac = o.diyalogAc ?? sayfadaAc;
  const calistir = (e: E.Eylem, sonra?: (girdi: string) => void) => {
    const { ad, prodMu } = o.baglanti();
    ac((kapat) => (
      <CalistirDiyalogu
        eylem={e}
        baglanti={ad}
        prodMu={prodMu}
        kapat={kapat}
        tamam={(sonuc, girdi) => {
          o.mesaj(sonuc);
          sonra?.(girdi);
        }}
      />
    ));
  };
  const tabloAc = (owner: string, ad: string, bolum?: string) => {
    tanimSekmesiAc(o.acici, owner, ad, bolum);
    sonAcilanaEkle({ owner, tip: 'TABLE', ad });
    sonSurumu.ayarla(sonSurumu.al() + 1);
  };
  return {
    ...ic,
    onObjeAc: (owner, tip, ad, bolum) => (tip === 'TABLE' ? tabloAc(owner, ad, bolum) : ic.onObjeAc?.(owner, tip, ad, bolum)),
    onTabloRename: (owner, ad) => calistir(E.tabloYenidenAdlandir(owner, ad), (yeni) => yeni && tabloAc(owner, yeni)),
    onTabloTruncate: (owner, ad) => calistir(E.tabloBosalt(owner, ad)),
    onTabloSil: (owner, ad) => calistir(E.tabloSil(owner, ad)),
    onMviewRefresh: (owner, ad) => calistir(E.mviewTazele(owner, ad)),
    onSequenceSil: (owner, ad) => calistir(E.sequenceSil(owner, ad)),
  };
}
