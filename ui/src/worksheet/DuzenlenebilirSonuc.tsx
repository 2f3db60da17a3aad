// A worksheet result in the grid with its edit mode: the ROWID query, the pending changes, new and
// deleted rows, and the confirmation that runs the statements in the worksheet's own session,
// where they stay in its open transaction until the worksheet commits or rolls back.
import { useEffect, useRef, useState } from 'react';
import { cevir, sayiliCevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { mesajEkle } from '../durum/mesajlar';
import { hataMetni } from '../hata/hataMetni';
import { IzgaraDuzenlemeOnayi, SonucIzgarasi, type IzgaraDuzenlemesi, type IzgaraKilidi, type SonucIzgarasiOzellikleri } from '../grid';
import { deleteOlustur, degisenSayisi, rowidEkle, uygulamaIfadeleri, type Degisenler } from '../grid/duzenleme';
import {
  YeniSayaci,
  anahtarOf,
  bosSatirla,
  degistir,
  guncellenenleriYaz,
  satirEkle,
  satirSil,
  silinenleriAt,
  uygulananlariYaz,
  yenileriAt,
  type DuzenlemeHali,
} from '../grid/duzenlemeDurumu';
import type { WorksheetKosucu, SonucGirdisi } from './kosucu';
import type { DuzenlenebilirlikKaydi } from './siniflandirma';

type Basari = Extract<SonucGirdisi, { tur: 'basari' }>;

/** What the confirmation shows and what follows a successful run. */
interface BekleyenIfadeler {
  anahtar: string;
  ifadeler: string[];
  /** The row key of each statement, in order. */
  kaynaklar: string[];
  silinen: string[] | null;
  insertSayisi: number;
  kapat: boolean;
}

// New-row keys only grow within a worksheet, whichever of its results is edited.
const sayaclar = new WeakMap<WorksheetKosucu, YeniSayaci>();
function sayacOf(k: WorksheetKosucu): YeniSayaci {
  let s = sayaclar.get(k);
  if (!s) sayaclar.set(k, (s = new YeniSayaci()));
  return s;
}

export interface DuzenlenebilirSonucOzellikleri extends Omit<SonucIzgarasiOzellikleri, 'kilit' | 'duzenleme' | 'satirlar' | 'kolonlar' | 'tipler'> {
  girdi: Basari;
  sira: number;
  kosucu: WorksheetKosucu;
  duzen: DuzenlenebilirlikKaydi | null;
}

export function DuzenlenebilirSonuc({ girdi, sira, kosucu, duzen, ...izgara }: DuzenlenebilirSonucOzellikleri) {
  const kolonlar = girdi.sonuc.kolonlar ?? [];
  const tipler = girdi.sonuc.tipler;
  // Pending changes belong to one result of one run: a new run or another tab starts empty.
  const anahtar = `${kosucu.durum.nesil}:${sira}`;
  const [ek, setEk] = useState<{ anahtar: string; degisenler: Degisenler; verilen: string | null }>({ anahtar, degisenler: {}, verilen: null });
  const ekRef = useRef(ek);
  if (ekRef.current.anahtar !== anahtar) ekRef.current = { anahtar, degisenler: {}, verilen: null };
  const [bekleyen, setBekleyen] = useState<BekleyenIfadeler | null>(null);
  const calisan = useRef(0);
  const acik = girdi.kilitAcik === true;

  // Always the newest rows and changes: several hooks may run before React renders again.
  const hal = (): DuzenlemeHali => {
    const g = kosucu.durum.sonuclar[sira];
    return { satirlar: g?.tur === 'basari' ? g.satirlar : [], degisenler: ekRef.current.degisenler, verilen: ekRef.current.verilen };
  };
  const yaz = (h: DuzenlemeHali, kilitAcik: boolean) => {
    const son = kilitAcik ? bosSatirla(h, kolonlar, sayacOf(kosucu)) : h;
    ekRef.current = { anahtar, degisenler: son.degisenler, verilen: son.verilen };
    setEk(ekRef.current);
    const g = kosucu.durum.sonuclar[sira];
    if (g?.tur === 'basari' && (g.satirlar !== son.satirlar || g.kilitAcik !== kilitAcik)) kosucu.duzenlemeAyarla(sira, son.satirlar, kilitAcik);
  };

  // Edit mode always ends with one empty row to fill in (also after the ROWID query's rows).
  useEffect(() => {
    if (acik) yaz(hal(), true);
  }, [acik, girdi.satirlar]);

  const ac = async (): Promise<boolean> => {
    const rowid = duzen?.duzenlenebilir ? rowidEkle(girdi.sql, duzen.sonEk) : null;
    if (!rowid || !kosucu.baglantiBilgisi.baglanti) return false;
    try {
      const oldu = await kosucu.duzenlemeSorgusu(sira, rowid);
      if (oldu) {
        ekRef.current = { anahtar, degisenler: {}, verilen: null };
        setEk(ekRef.current);
      }
      return oldu;
    } catch (e) {
      mesajEkle(cevir('ws.kilit-acilamadi', hataMetni(e)), 'hata');
      return false;
    }
  };

  const tipHaritasi = () => Object.fromEntries(kolonlar.map((k, i) => [k, tipler?.[i]]));
  const uygula = (kapat: boolean) => {
    if (!duzen) return;
    const h = hal();
    const { ifadeler, kaynaklar, insertSayisi } = uygulamaIfadeleri(duzen.tablo, h.satirlar.map(anahtarOf), h.degisenler, tipHaritasi());
    if (ifadeler.length > 0) setBekleyen({ anahtar, ifadeler, kaynaklar, silinen: null, insertSayisi, kapat });
  };

  const kilit: IzgaraKilidi | undefined = duzen
    ? {
        acik,
        duzenlenebilir: duzen.duzenlenebilir,
        onAc: () => void ac(),
        onKapat: () => {
          if (degisenSayisi(ekRef.current.degisenler) > 0) uygula(true);
          else yaz(yenileriAt(hal()), false);
        },
      }
    : undefined;

  const duzenleme: IzgaraDuzenlemesi | undefined =
    acik && duzen
      ? {
          degisenler: ek.anahtar === anahtar ? ek.degisenler : {},
          onDegis: (a, kolon, metin) => yaz(degistir(hal(), a, kolon, metin), true),
          onUygula: () => uygula(false),
          onVazgec: () => yaz(yenileriAt(hal()), true),
          onSatirSil: (anahtarlar) => {
            const { hal: h, silinecek } = satirSil(hal(), anahtarlar);
            yaz(h, true);
            if (silinecek.length > 0) {
              setBekleyen({ anahtar, ifadeler: silinecek.map((a) => deleteOlustur(duzen.tablo, a)), kaynaklar: silinecek, silinen: silinecek, insertSayisi: 0, kapat: false });
            }
          },
          onSatirEkle: (satirlar) => {
            const { hal: h, anahtarlar } = satirEkle(hal(), kolonlar, sayacOf(kosucu), satirlar);
            yaz(h, true);
            return anahtarlar;
          },
        }
      : undefined;

  const bitti = async (b: BekleyenIfadeler) => {
    setBekleyen(null);
    calisan.current = 0;
    kosucu.duzenlemeUygulandi(b.ifadeler.length);
    if (b.silinen) {
      yaz(silinenleriAt(hal(), b.silinen), true);
      mesajEkle(sayiliCevir('ws.silindi', b.ifadeler.length, sayiYaz(b.ifadeler.length)), 'bilgi');
      return;
    }
    if (b.insertSayisi > 0) {
      // The new rows come back from the database with their ROWIDs.
      if ((await ac()) && b.kapat) yaz(yenileriAt(hal()), false);
    } else {
      const h = guncellenenleriYaz(hal());
      yaz(b.kapat ? yenileriAt(h) : h, !b.kapat);
    }
    mesajEkle(cevir('ws.guncellendi'), 'bilgi');
  };

  const { baglanti, uretim } = kosucu.baglantiBilgisi;
  return (
    <>
      <SonucIzgarasi {...izgara} kolonlar={kolonlar} tipler={tipler} satirlar={girdi.satirlar} kilit={kilit} duzenleme={duzenleme} />
      {bekleyen && bekleyen.anahtar === anahtar && baglanti && (
        <IzgaraDuzenlemeOnayi
          baglanti={baglanti}
          ifadeler={bekleyen.ifadeler}
          uretim={uretim}
          calistir={async (i) => {
            await kosucu.duzenlemeIfadesi(i);
            calisan.current += 1;
          }}
          bitti={() => void bitti(bekleyen)}
          kapat={() => {
            // Statements that ran before a failure stay in the open transaction: their rows are
            // settled here, so that applying again runs only the rest.
            const n = calisan.current;
            calisan.current = 0;
            setBekleyen(null);
            if (n === 0) return;
            kosucu.duzenlemeUygulandi(n);
            const ran = bekleyen.kaynaklar.slice(0, n);
            yaz(bekleyen.silinen ? silinenleriAt(hal(), ran) : uygulananlariYaz(hal(), ran), true);
          }}
        />
      )}
    </>
  );
}
