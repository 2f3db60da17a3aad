// The callbacks a connection's tree gets: the main window's, six of them first making that
// connection the active one, and the main window's side of the actions built in this version
// (worksheets for data, dependencies and MView logs; Recent for an opened object).
import type { AgacGeriCagrilari } from '../agac/AgacGorunumu';
import { bagimlilikSorgusu, mviewLogSorgusu, veriSorgusu } from '../agac/agacMantigi';
import { sonAcilanaEkle } from '../agac/listeler';
import { cevir } from '../dil/cevir';
import { depoOlustur } from '../ortak/depo';

export interface WorksheetIstegi {
  metin: string;
  baglanti?: string | null;
  baslik?: string;
}

/** Raised whenever the main window opened an object; the Recent panel reads its list again. */
export const sonSurumu = depoOlustur(0);

export interface AnaPencereCagrilari {
  onWorksheetAc(istek: WorksheetIstegi): void;
  onMesaj(metin: string): void;
  onOlcum(etiket: string, ms: number, detay: string): void;
}

/** The main window's callbacks for the trees, from what it can do today. */
export function anaAgacCagrilari(ana: AnaPencereCagrilari, aktif: () => string | null): AgacGeriCagrilari {
  return {
    onMesaj: ana.onMesaj,
    onOlcum: ana.onOlcum,
    onObjeAc: (owner, tip, ad) => {
      sonAcilanaEkle({ owner, tip, ad });
      sonSurumu.ayarla(sonSurumu.al() + 1);
      // This version has no object views yet: the open is recorded in Recent and said so.
      ana.onMesaj(cevir('uygulama.eylem-yok'));
    },
    onVeriSorgula: (owner, ad) => ana.onWorksheetAc({ metin: veriSorgusu(owner, ad), baglanti: aktif(), baslik: cevir('agac.veri-baslik', ad) }),
    onBagimliliklar: (owner, _tip, ad) =>
      ana.onWorksheetAc({ metin: bagimlilikSorgusu(owner, ad), baglanti: aktif(), baslik: cevir('agac.bagimlilik-baslik', `${owner}.${ad}`) }),
    onMviewLog: (owner) => ana.onWorksheetAc({ metin: mviewLogSorgusu(owner), baglanti: aktif(), baslik: cevir('mview.log-baslik', owner) }),
  };
}

export interface AgacBaglami {
  baglanti: string;
  acik: boolean;
  aktif: string | null;
  aktifYap(ad: string): void;
}

/**
 * The tree of an open connection that is not the active one makes it active before opening,
 * querying, compiling, testing, listing dependencies or opening DDL; compile and test get the
 * connection they act on.
 */
export function agacCagrilariniSar(ana: AgacGeriCagrilari, b: AgacBaglami): AgacGeriCagrilari {
  const oncesi = () => {
    if (b.acik && b.aktif !== b.baglanti) b.aktifYap(b.baglanti);
  };
  const hedef = b.acik ? b.baglanti : (b.aktif ?? b.baglanti);
  const sar = <A extends unknown[]>(f: ((...a: A) => void) | undefined) =>
    f &&
    ((...a: A) => {
      oncesi();
      f(...a);
    });
  return {
    ...ana,
    onObjeAc: sar(ana.onObjeAc),
    onVeriSorgula: sar(ana.onVeriSorgula),
    onBagimliliklar: sar(ana.onBagimliliklar),
    onDdlAc: sar(ana.onDdlAc),
    onVeriAktar: sar(ana.onVeriAktar),
    onDisaAktar: sar(ana.onDisaAktar),
    onDerle: ana.onDerle && ((_b, owner, tip, ad) => (oncesi(), ana.onDerle?.(hedef, owner, tip, ad))),
    onTestBlogu: ana.onTestBlogu && ((_b, owner, tip, ad) => (oncesi(), ana.onTestBlogu?.(hedef, owner, tip, ad))),
  };
}
