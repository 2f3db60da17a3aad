// The left panel's "Bookmarks" box: every bookmark of every editor, grouped by the editor it
// belongs to (a worksheet by its title, an object source by owner and name), each row the line
// and its text. A worksheet row shows that worksheet at the line; a source row opens the source
// tab there. The list follows the bookmark store, also when another window of the program
// (a detached worksheet) changed it.
import { useEffect, useState } from 'react';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { useDepo } from '../ortak/depo';
import { tumYerImleri, YER_IMI_DEPO_ANAHTARI, yerImleriDinle, type YerImi, type YerImiHaritasi } from '../editor/yerImleri';
import { bolmedekiEditoreGit, bolmedekiSatir } from './editoreGit';
import type { SekmeYoneticisi } from './yonetici';

/** An object source a bookmark key names ("kaynak:" or "kaynak-ddl:", owner, type and name). */
export interface YerImiKaynagi {
  owner: string;
  tip: string;
  obje: string;
  ddl: boolean;
}

export type YerImiGrubu =
  | { tur: 'ws'; anahtar: string; baslik: string; no: number; satirlar: YerImi[] }
  | {
      tur: 'kaynak';
      anahtar: string;
      baslik: string;
      kaynak: YerImiKaynagi;
      /** The connection of the tab the bookmarks were set in; undefined for a list kept without it. */
      baglanti: string | undefined;
      satirlar: YerImi[];
    };

const WS_ANAHTARI = /^ws:(\d+)$/;
// Types hold no dots ("PACKAGE BODY"); the owner is what comes before the first one.
const KAYNAK_ANAHTARI = /^(kaynak|kaynak-ddl):([^.]+)\.([^.]+)\.(.+)$/;

/** The source a bookmark key names, or null for any other key. */
export function kaynakAnahtariCoz(anahtar: string): YerImiKaynagi | null {
  const m = KAYNAK_ANAHTARI.exec(anahtar);
  return m ? { owner: m[2], tip: m[3], obje: m[4], ddl: m[1] === 'kaynak-ddl' } : null;
}

/**
 * The store's bookmarks as groups: the worksheets first, in the order the tab area lists them
 * (a number no open worksheet has is named as a new worksheet would be), then the sources by
 * name. Keys of neither kind are left out: nothing could go to them.
 */
export function yerImiGruplari(harita: YerImiHaritasi, worksheetler: readonly { wsId?: number; baslik: string }[]): YerImiGrubu[] {
  const sira = new Map<number, number>();
  worksheetler.forEach((w, i) => w.wsId !== undefined && !sira.has(w.wsId) && sira.set(w.wsId, i));
  const wsler: Extract<YerImiGrubu, { tur: 'ws' }>[] = [];
  const kaynaklar: Extract<YerImiGrubu, { tur: 'kaynak' }>[] = [];
  for (const [anahtar, satirlar] of Object.entries(harita)) {
    if (satirlar.length === 0) continue;
    const ws = WS_ANAHTARI.exec(anahtar);
    if (ws) {
      const no = Number(ws[1]);
      const i = sira.get(no);
      wsler.push({ tur: 'ws', anahtar, no, baslik: i !== undefined ? worksheetler[i].baslik : cevir('ws.baslik', no), satirlar });
      continue;
    }
    const kaynak = kaynakAnahtariCoz(anahtar);
    // an editor writes its whole list at once, each line with the editor's connection
    const baglanti = satirlar.find((y) => y.baglanti !== undefined)?.baglanti;
    if (kaynak) kaynaklar.push({ tur: 'kaynak', anahtar, kaynak, baglanti, baslik: `${kaynak.owner}.${kaynak.obje}`, satirlar });
  }
  const wsSirasi = (g: { no: number }) => sira.get(g.no) ?? Number.MAX_SAFE_INTEGER;
  wsler.sort((a, b) => wsSirasi(a) - wsSirasi(b) || a.no - b.no);
  kaynaklar.sort((a, b) => a.baslik.localeCompare(b.baslik) || a.anahtar.localeCompare(b.anahtar));
  return [...wsler, ...kaynaklar];
}

/** The store, read again whenever it changes here or in another window of the program. */
function useYerImleri(): YerImiHaritasi {
  const [harita, haritaAyarla] = useState(tumYerImleri);
  useEffect(() => {
    const oku = () => haritaAyarla(tumYerImleri());
    const baskaPencere = (e: StorageEvent) => (e.key === YER_IMI_DEPO_ANAHTARI || e.key === null) && oku();
    window.addEventListener('storage', baskaPencere);
    const birak = yerImleriDinle(oku);
    // a change between the first render and the listening would otherwise be missed
    oku();
    return () => {
      birak();
      window.removeEventListener('storage', baskaPencere);
    };
  }, []);
  return harita;
}

export interface YerImleriKutusuOzellikleri {
  yonetici: Pick<SekmeYoneticisi, 'depo' | 'worksheetListesi' | 'yerImineGit' | 'al' | 'satiraGidildi'>;
  /**
   * Opens (or shows) the source tab of a bookmark on the connection it was set on (undefined: a
   * bookmark kept without one); its tab id, or null when none opened.
   */
  kaynakAc: (k: YerImiKaynagi, baglanti: string | undefined) => string | null;
}

export function YerImleriKutusu({ yonetici, kaynakAc }: YerImleriKutusuOzellikleri) {
  // the worksheets' titles follow renames and new numbers
  useDepo(yonetici.depo);
  const harita = useYerImleri();
  const gruplar = yerImiGruplari(harita, yonetici.worksheetListesi());
  if (gruplar.length === 0) return <p className="sp-bos">{cevir('solpanel.yer-imi-yok')}</p>;
  const git = (g: YerImiGrubu, satir: number) => {
    if (g.tur === 'ws') return void yonetici.yerImineGit(g.anahtar, satir);
    const onceki = yonetici.al().aktif;
    const onceSatir = bolmedekiSatir(onceki);
    const id = kaynakAc(g.kaynak, g.baglanti);
    if (id === null) return;
    yonetici.satiraGidildi(id, satir, id === onceki ? onceSatir : null);
    bolmedekiEditoreGit(id, satir);
  };
  return (
    <ul className="sp-yer-imleri" role="list">
      {gruplar.map((g) => (
        <li key={g.anahtar} data-yer-imi-anahtari={g.anahtar}>
          <div className="sp-yer-imi-grup" title={g.tur === 'kaynak' ? `${g.baslik} · ${objeTipiEtiketi(g.kaynak.tip)}` : g.baslik}>
            <span className="sp-worksheet-ad">{g.baslik}</span>
            {g.tur === 'kaynak' && (
              <span className="sp-worksheet-ayrik">
                {' '}
                {objeTipiEtiketi(g.kaynak.tip)}
                {g.kaynak.ddl ? ' · DDL' : ''}
              </span>
            )}
          </div>
          <ul role="list">
            {g.satirlar.map((y) => (
              <li key={y.satir}>
                <button type="button" className="sp-worksheet sp-yer-imi" data-satir={y.satir} title={y.metin} onClick={() => git(g, y.satir)}>
                  <span className="sp-yer-imi-satir">{y.satir}</span>
                  <span className="sp-worksheet-ad">{y.metin}</span>
                </button>
              </li>
            ))}
          </ul>
        </li>
      ))}
    </ul>
  );
}
