// The grid's four exports of what it displays, their outcome texts, and the INSERT dialog.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { ayarlar } from '../ayarlar/depo';
import { cevir } from '../dil/cevir';
import { csvAyraci } from '../dil/bicim';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import { aktarimDosyaAdi, aktarimSatirlari, csvMetni, jsonMetni, onizlemeSatirlari } from './disaAktar';
import { metniKaydet, parcaliKaydet, type KaydedilenDosya } from './dosyalar';
import type { Satir } from './hucre';
import type { SiraDizisi } from './izgaraMantik';
import { guvensizAd, guvensizAdMetni, insertBetigi, insertIfadeleri, ONIZLEME_SINIRI } from './insertBetigi';
import { xlsxParcalariOlustur } from './xlsx';

export interface AktarimGirdisi {
  kolonlar: readonly string[];
  tipler: readonly (string | undefined)[];
  satirlar: readonly Satir[];
  sira: SiraDizisi;
  aktarimAdi?: string | null;
  insertTablo?: string | null;
  onMesaj?: (metin: string, seviye?: 'bilgi' | 'uyari' | 'hata') => void;
}

export function useIzgaraAktarim(g: AktarimGirdisi) {
  const [durum, setDurum] = useState<{ metin: string; seviye: 'bilgi' | 'hata' } | null>(null);
  const [insertAcik, setInsertAcik] = useState(false);
  const zamanlayici = useRef<ReturnType<typeof setTimeout> | null>(null);
  const girdi = useRef(g);
  girdi.current = g;

  const goster = useCallback((metin: string, ms: number, seviye: 'bilgi' | 'hata' = 'bilgi') => {
    if (zamanlayici.current) clearTimeout(zamanlayici.current);
    setDurum({ metin, seviye });
    zamanlayici.current = setTimeout(() => setDurum(null), ms);
  }, []);
  useEffect(() => () => {
    if (zamanlayici.current) clearTimeout(zamanlayici.current);
  }, []);

  const gorunen = useCallback(() => {
    const { satirlar, sira } = girdi.current;
    return Array.from(sira, (i) => satirlar[i]);
  }, []);

  /** Builds and saves one export; the outcome shows in the status and goes to the host. */
  const aktar = useCallback(
    async (uret: () => Promise<{ kaydet: (ad: string) => Promise<KaydedilenDosya | null>; sonra?: (d: KaydedilenDosya) => void }>, uzanti: string) => {
      const { aktarimAdi, insertTablo, onMesaj } = girdi.current;
      try {
        const { kaydet, sonra } = await uret();
        const d = await kaydet(aktarimDosyaAdi(aktarimAdi ?? insertTablo, uzanti));
        if (!d) {
          goster(cevir('grid.aktar-iptal'), 3000);
          return;
        }
        goster(cevir('grid.aktar-tamam', d.ad), 3000);
        onMesaj?.(cevir('grid.aktar-tamam', d.yol), 'bilgi');
        sonra?.(d);
      } catch (e) {
        const metin = cevir('grid.aktar-hata', hataMetni(e));
        goster(metin, 8000, 'hata');
        onMesaj?.(metin, 'hata');
      }
    },
    [goster],
  );

  const csv = useCallback(() => {
    void aktar(async () => {
      const { kolonlar } = girdi.current;
      const a = ayarlar();
      const icerik = csvMetni(kolonlar, await aktarimSatirlari(kolonlar, gorunen()), {
        ayrac: csvAyraci(),
        sarmalayici: a.aktarSarmalayici === 'yok' ? null : a.aktarSarmalayici,
        satirSonu: a.aktarSatirSonu === 'crlf' ? '\r\n' : '\n',
        baslik: a.aktarBaslikSatiri,
      });
      return { kaydet: (ad) => metniKaydet(icerik, ad) };
    }, 'csv');
  }, [aktar, gorunen]);

  const json = useCallback(() => {
    void aktar(async () => {
      const { kolonlar, tipler } = girdi.current;
      const icerik = jsonMetni(kolonlar, tipler as string[], await aktarimSatirlari(kolonlar, gorunen()));
      return { kaydet: (ad) => metniKaydet(icerik, ad) };
    }, 'json');
  }, [aktar, gorunen]);

  const xlsx = useCallback(() => {
    void aktar(async () => {
      const { kolonlar, tipler } = girdi.current;
      // A million rows make a workbook past the longest string the engine holds: it is built and
      // sent in pieces.
      const { parcalar, kesilen } = xlsxParcalariOlustur(kolonlar, tipler as string[], await aktarimSatirlari(kolonlar, gorunen()), ayarlar().aktarXlsxSayfaAdi);
      return {
        kaydet: (ad) => parcaliKaydet(parcalar, ad),
        sonra: (d) => {
          if (kesilen > 0) goster(cevir('grid.aktar-xlsx-kesildi', d.ad, kesilen), 6000);
        },
      };
    }, 'xlsx');
  }, [aktar, gorunen, goster]);

  const insertKaydet = useCallback(
    (tablo: string) => {
      void aktar(async () => {
        const { kolonlar, tipler } = girdi.current;
        const icerik = insertBetigi(tablo, kolonlar, tipler as string[], await aktarimSatirlari(kolonlar, gorunen()));
        return {
          kaydet: (ad) => metniKaydet(icerik, ad),
          sonra: () => setInsertAcik(false),
        };
      }, 'sql');
    },
    [aktar, gorunen],
  );

  const diyalog: ReactNode = insertAcik ? (
    <InsertDiyalogu
      baslangic={g.insertTablo ?? ''}
      kolonlar={g.kolonlar}
      tipler={g.tipler}
      satirlar={gorunen()}
      kaydet={insertKaydet}
      kapat={() => setInsertAcik(false)}
    />
  ) : null;

  return { csv, json, xlsx, insert: () => setInsertAcik(true), durum, diyalog };
}

function InsertDiyalogu({
  baslangic,
  kolonlar,
  tipler,
  satirlar,
  kaydet,
  kapat,
}: {
  baslangic: string;
  kolonlar: readonly string[];
  tipler: readonly (string | undefined)[];
  satirlar: readonly Satir[];
  kaydet: (tablo: string) => void;
  kapat: () => void;
}) {
  const [tablo, setTablo] = useState(baslangic);
  const [kopyalandi, setKopyalandi] = useState(false);
  const ad = tablo.trim();
  // A name SQL*Plus would read as lines of their own makes no script: the dialog says which.
  const guvensiz = useMemo(() => guvensizAd(ad || 'SCHEMA.TABLE', kolonlar), [ad, kolonlar]);
  const onizleme = useMemo(
    () =>
      guvensiz !== null
        ? ''
        : insertIfadeleri(ad || 'SCHEMA.TABLE', kolonlar, tipler as string[], onizlemeSatirlari(kolonlar, satirlar.slice(0, ONIZLEME_SINIRI))).join('\n'),
    [guvensiz, ad, kolonlar, tipler, satirlar],
  );
  useEffect(() => {
    if (!kopyalandi) return;
    const z = setTimeout(() => setKopyalandi(false), 1500);
    return () => clearTimeout(z);
  }, [kopyalandi]);
  const kopyala = async () => {
    try {
      const tam = insertBetigi(ad || 'SCHEMA.TABLE', kolonlar, tipler as string[], await aktarimSatirlari(kolonlar, satirlar));
      await navigator.clipboard.writeText(tam);
      setKopyalandi(true);
    } catch {
      // the clipboard refused: nothing to show beyond the button staying as it was
    }
  };
  const toplam = satirlar.length;
  return (
    <Diyalog
      baslik={cevir('grid.insert-baslik')}
      kapat={kapat}
      sinif="insert-diyalogu"
      altlik={
        <button type="button" data-eylem="insert-kaydet" disabled={ad === '' || toplam === 0 || guvensiz !== null} onClick={() => kaydet(ad)}>
          {cevir('grid.insert-kaydet')}
        </button>
      }
    >
      <label>
        {cevir('grid.insert-tablo')}
        <input data-alan="insert-tablo" value={tablo} placeholder="SCHEMA.TABLE" autoFocus onChange={(e) => setTablo(e.target.value)} />
      </label>
      <p>{cevir('grid.insert-ipucu', toplam)}</p>
      {guvensiz !== null && (
        <p className="hata" role="alert" data-alan="insert-guvensiz">
          {guvensizAdMetni(guvensiz)}
        </p>
      )}
      <div className="sema-onizleme" aria-label={cevir('sema.onizleme')}>
        <div className="sema-onizleme-baslik">
          <span>
            {toplam > ONIZLEME_SINIRI ? cevir('grid.insert-onizleme-kismi', toplam, ONIZLEME_SINIRI) : cevir('grid.insert-onizleme-tam', toplam)}
          </span>
          <button type="button" data-eylem="insert-kopyala" disabled={guvensiz !== null} onClick={() => void kopyala()}>
            {cevir(kopyalandi ? 'sema.kopyalandi' : 'sema.kopyala')}
          </button>
        </div>
        <pre data-alan="insert-onizleme">{onizleme}</pre>
      </div>
    </Diyalog>
  );
}
