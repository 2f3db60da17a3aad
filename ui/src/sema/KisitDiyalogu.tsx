// The constraint dialog: a primary, unique or foreign key or a check added to a table. For a
// foreign key the referenced table is looked up a moment after the user stops typing, and its
// primary key's columns are offered first.
import { useEffect, useRef, useState } from 'react';
import { cevir } from '../dil/cevir';
import { normalAd, varsayilanAd, type AdTuru } from './adlandirma';
import { Alan, EksikSatiri, varsayilanCalistir, varsayilanTabloGetir, YuklemeHatasi, useTabloYukleme, type DiyalogGirdisi } from './diyalogOrtak';
import { birincilAnahtarKolonlari, kisitEksigi, kisitKomutu, refTabloAdaylari, type KisitFormu, type KisitTuru, type RefTablo, type SilmeKurali } from './kisitKomutu';
import { KolonSecici } from './KolonSecici';
import { SemaCercevesi, hedefMetni } from './SemaCercevesi';
import { gercekSaat, type Saat } from './uzunIslem';

/** How long after the last keystroke the referenced table is looked up. */
export const REF_ARAMA_GECIKMESI_MS = 400;

export interface KisitDiyaloguGirdisi extends DiyalogGirdisi {
  tablo: string;
  kolonlar?: readonly string[];
  /** Constraint names already in use. */
  kullanilan?: readonly string[];
  /** The type the dialog opens with. */
  tur?: KisitTuru;
  saat?: Saat;
}

const TURLER: [KisitTuru, string][] = [
  ['P', 'PRIMARY KEY'],
  ['U', 'UNIQUE'],
  ['R', 'FOREIGN KEY'],
  ['C', 'CHECK'],
];
const AD_TURU: Record<KisitTuru, AdTuru> = { P: 'primary', U: 'unique', R: 'foreign', C: 'check' };

type RefDurumu = { tur: 'bos' } | { tur: 'araniyor' } | { tur: 'bulunamadi'; metin: string } | { tur: 'bulundu'; kolonlar: string[]; hedef: RefTablo };

export function KisitDiyalogu(g: KisitDiyaloguGirdisi) {
  const saat = g.saat ?? gercekSaat;
  const verilen = g.kolonlar ? { tablo: g.tablo, kolonlar: [...g.kolonlar], kullanilan: [...(g.kullanilan ?? [])] } : null;
  const { tablo, yukleniyor, hata, yukle } = useTabloYukleme(g, 'kisitlar', verilen);
  const [tur, setTur] = useState<KisitTuru>(g.tur ?? 'P');
  const kullanilan = tablo?.kullanilan ?? [];
  const [ad, setAd] = useState(() => varsayilanAd(g.tablo, AD_TURU[g.tur ?? 'P'], g.kullanilan ?? []));
  const [kolonlar, setKolonlar] = useState<string[]>([]);
  const [refTablo, setRefTablo] = useState('');
  const [ref, setRef] = useState<RefDurumu>({ tur: 'bos' });
  const [refKolonlar, setRefKolonlar] = useState<string[]>([]);
  const [silme, setSilme] = useState<SilmeKurali>('');
  const [kosul, setKosul] = useState('');
  const [novalidate, setNovalidate] = useState(false);
  const aramaNo = useRef(0);

  useEffect(() => {
    if (!g.kolonlar) yukle(g.owner, g.tablo);
  }, []);
  useEffect(() => {
    if (tablo) setAd(varsayilanAd(tablo.tablo, AD_TURU[tur], tablo.kullanilan));
  }, [tablo]);

  // the lookup of the referenced table, once the field has been still for a moment: the name as
  // the database reads it, else as typed (the name the tree shows)
  useEffect(() => {
    const no = ++aramaNo.current;
    const adaylar = refTabloAdaylari(refTablo, g.owner);
    if (tur !== 'R' || adaylar.length === 0 || g.baglanti === null) {
      setRef({ tur: 'bos' });
      return;
    }
    const baglanti = g.baglanti;
    const getir = g.tabloGetir ?? varsayilanTabloGetir;
    return saat.sonra(REF_ARAMA_GECIKMESI_MS, () => {
      setRef({ tur: 'araniyor' });
      void (async () => {
        for (const hedef of adaylar) {
          let t: Awaited<ReturnType<typeof getir>>;
          try {
            t = await getir(baglanti, hedef.owner, hedef.tablo);
          } catch {
            continue;
          }
          if (no !== aramaNo.current) return;
          const adlar = t.kolonlar.map((k) => String(k.COLUMN_NAME ?? '')).filter((x) => x !== '');
          if (adlar.length === 0) continue;
          setRef({ tur: 'bulundu', kolonlar: adlar, hedef });
          setRefKolonlar(birincilAnahtarKolonlari(adlar, t.kisitlar));
          return;
        }
        if (no === aramaNo.current) setRef({ tur: 'bulunamadi', metin: refTablo });
      })();
    });
  }, [refTablo, tur, g.baglanti, g.owner]);

  const turDegistir = (t: KisitTuru) => {
    setTur(t);
    setAd(varsayilanAd(g.tablo, AD_TURU[t], kullanilan));
  };

  const form: KisitFormu = {
    owner: g.owner, tablo: g.tablo, ad, tur, kolonlar, refTablo, refHedef: ref.tur === 'bulundu' ? ref.hedef : null,
    refKolonlar: ref.tur === 'bulundu' ? refKolonlar : [], silme, kosul, novalidate,
  };
  const { eksik, hazir } = kisitEksigi(form);
  return (
    <SemaCercevesi
      baslik={cevir('kisit.baslik')}
      hedef={hedefMetni(g.owner, g.tablo)}
      baglanti={g.baglanti}
      prodMu={g.prodMu}
      ifade={kisitKomutu(form)}
      hazir={hazir}
      calistir={g.calistir ?? varsayilanCalistir}
      tamam={g.tamam}
      kapat={g.kapat}
      calistirEtiketi={cevir('kisit.olustur')}
      sinif="kisit-diyalogu"
    >
      <YuklemeHatasi hata={hata} />
      <Alan etiket={cevir('kisit.ad')}>
        <input className="kisit-ad" value={ad} onChange={(e) => setAd(normalAd(e.currentTarget.value))} />
      </Alan>
      <Alan etiket={cevir('kisit.tur')}>
        <select className="kisit-tur" value={tur} onChange={(e) => turDegistir(e.currentTarget.value as KisitTuru)}>
          {TURLER.map(([t, etiket]) => (
            <option key={t} value={t}>
              {etiket}
            </option>
          ))}
        </select>
      </Alan>
      {tur !== 'C' && (
        <KolonSecici
          baslik={cevir('kisit.kolonlar')}
          siraBasligi={cevir('kisit.sira')}
          kolonlar={tablo?.kolonlar ?? []}
          secili={kolonlar}
          degisti={setKolonlar}
          yukleniyor={yukleniyor}
        />
      )}
      {tur === 'R' && (
        <>
          <Alan etiket={cevir('kisit.ref-tablo')}>
            <input className="kisit-ref-tablo" value={refTablo} placeholder={cevir('kisit.ref-ipucu')} onChange={(e) => setRefTablo(e.currentTarget.value)} />
          </Alan>
          {ref.tur === 'bos' && <div className="sema-not">{cevir('kisit.ref-ipucu')}</div>}
          {ref.tur === 'bulunamadi' && (
            <div className="hata-satiri kisit-ref-bulunamadi" role="alert">
              {cevir('kisit.ref-bulunamadi', ref.metin)}
            </div>
          )}
          <Alan etiket={cevir('kisit.silme-kurali')}>
            <select className="kisit-silme" value={silme} onChange={(e) => setSilme(e.currentTarget.value as SilmeKurali)}>
              <option value="">{cevir('kisit.silme-yok')}</option>
              <option value="CASCADE">CASCADE</option>
              <option value="SET NULL">SET NULL</option>
            </select>
          </Alan>
          <div className="kisit-ref-kolonlar">
            <KolonSecici
              baslik={cevir('kisit.ref-kolonlar')}
              siraBasligi={cevir('kisit.ref-sira')}
              kolonlar={ref.tur === 'bulundu' ? ref.kolonlar : []}
              secili={ref.tur === 'bulundu' ? refKolonlar : []}
              degisti={setRefKolonlar}
              yukleniyor={ref.tur === 'araniyor'}
            />
          </div>
        </>
      )}
      {tur === 'C' && (
        <Alan etiket={cevir('kisit.kosul')}>
          <input className="kisit-kosul" value={kosul} placeholder={cevir('kisit.kosul-ipucu')} onChange={(e) => setKosul(e.currentTarget.value)} />
        </Alan>
      )}
      <label className="sema-kutu">
        <input type="checkbox" className="kisit-novalidate" checked={novalidate} onChange={(e) => setNovalidate(e.currentTarget.checked)} />
        {cevir('kisit.novalidate')}
      </label>
      <div className="sema-not">{cevir('kisit.novalidate-notu')}</div>
      <EksikSatiri eksik={eksik} />
    </SemaCercevesi>
  );
}
