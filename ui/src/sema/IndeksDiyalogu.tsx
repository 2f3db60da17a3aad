// The index dialog: CREATE INDEX on a table the caller knows (the description view) or one the
// user names (the tree).
import { useEffect, useState } from 'react';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { normalAd, varsayilanAd } from './adlandirma';
import { Alan, OwnerSecici, TabloAlani, varsayilanCalistir, YuklemeHatasi, useTabloYukleme, type DiyalogGirdisi } from './diyalogOrtak';
import { indeksHazir, indeksKomutu, YENI_INDEKS, type IndeksFormu, type IndeksTuru } from './indeksKomutu';
import { KolonSecici } from './KolonSecici';
import { SemaCercevesi, hedefMetni } from './SemaCercevesi';

export interface IndeksDiyaloguGirdisi extends DiyalogGirdisi {
  /** The table, when the caller knows it; else the dialog asks for it. */
  tablo?: string;
  kolonlar?: readonly string[];
  /** Index names already in use. */
  kullanilan?: readonly string[];
}

const TURLER: IndeksTuru[] = ['normal', 'unique', 'bitmap', 'reverse'];
const SECENEKLER = [
  ['local', 'LOCAL'],
  ['invisible', 'INVISIBLE'],
  ['compress', 'COMPRESS'],
  ['online', 'ONLINE'],
  ['parallel', 'PARALLEL'],
] as const;

export function IndeksDiyalogu(g: IndeksDiyaloguGirdisi) {
  const verilen = g.tablo && g.kolonlar ? { tablo: g.tablo, kolonlar: [...g.kolonlar], kullanilan: [...(g.kullanilan ?? [])] } : null;
  const { tablo, yukleniyor, hata, yukle } = useTabloYukleme(g, 'indeksler', verilen);
  const [tabloAlani, setTabloAlani] = useState(g.tablo ?? '');
  const [ad, setAd] = useState(() => (verilen ? varsayilanAd(verilen.tablo, 'indeks', verilen.kullanilan) : ''));
  const [adElle, setAdElle] = useState(false);
  const [f, setF] = useState(YENI_INDEKS);
  // a table loaded anew brings its own columns: the choice starts again, the name follows
  useEffect(() => {
    if (!tablo) return;
    setF((x) => ({ ...x, kolonlar: [] }));
    if (!adElle) setAd(varsayilanAd(tablo.tablo, 'indeks', tablo.kullanilan));
  }, [tablo]);
  // the table given by a caller is loaded when its columns were not given
  useEffect(() => {
    if (g.tablo && !g.kolonlar) yukle(g.owner, g.tablo);
  }, []);

  const form: IndeksFormu = { ...f, owner: g.owner, tablo: tablo?.tablo ?? '', ad };
  const yukleIstek = () => yukle(g.owner, tabloAlani);
  return (
    <SemaCercevesi
      baslik={
        <>
          {cevir('yeniobje.baslik', objeTipiEtiketi('INDEX'))}
          <OwnerSecici owner={g.owner} ownerlar={g.ownerlar} degisti={g.ownerDegisti} />
        </>
      }
      hedef={hedefMetni(g.owner, tablo?.tablo)}
      baglanti={g.baglanti}
      prodMu={g.prodMu}
      ifade={indeksKomutu(form)}
      hazir={indeksHazir(form)}
      calistir={g.calistir ?? varsayilanCalistir}
      tamam={g.tamam}
      kapat={g.kapat}
      calistirEtiketi={cevir('indeks.olustur')}
      sinif="indeks-diyalogu"
    >
      {!g.tablo && (
        <TabloAlani
          sinif="indeks-tablo"
          ipucu={cevir('indeks.tablo-ipucu')}
          deger={tabloAlani}
          degisti={(m) => setTabloAlani(normalAd(m))}
          yukle={yukleIstek}
          bagli={g.baglanti !== null}
        />
      )}
      <YuklemeHatasi hata={hata} />
      <Alan etiket={cevir('indeks.ad')}>
        <input
          className="indeks-ad"
          value={ad}
          onChange={(e) => {
            setAd(normalAd(e.currentTarget.value));
            setAdElle(true);
          }}
        />
      </Alan>
      <Alan etiket={cevir('indeks.tablespace')}>
        <input
          className="indeks-tablespace"
          value={f.tablespace}
          placeholder={cevir('indeks.tablespace-ipucu')}
          onChange={(e) => setF({ ...f, tablespace: normalAd(e.currentTarget.value) })}
        />
      </Alan>
      <Alan etiket={cevir('indeks.tur')}>
        <select className="indeks-tur" value={f.tur} onChange={(e) => setF({ ...f, tur: e.currentTarget.value as IndeksTuru })}>
          {TURLER.map((t) => (
            <option key={t} value={t}>
              {cevir(`indeks.tur-${t}`)}
            </option>
          ))}
        </select>
      </Alan>
      <Alan etiket={cevir('indeks.ifade')}>
        <input className="indeks-ifade" value={f.ifade} placeholder={cevir('indeks.ifade-ipucu')} onChange={(e) => setF({ ...f, ifade: e.currentTarget.value })} />
      </Alan>
      <div className="sema-kutular">
        <label>
          <input
            type="checkbox"
            className="indeks-unique"
            checked={f.tur === 'unique'}
            onChange={(e) => setF({ ...f, tur: e.currentTarget.checked ? 'unique' : 'normal' })}
          />
          UNIQUE
        </label>
        {SECENEKLER.map(([alan, etiket]) => (
          <label key={alan}>
            <input type="checkbox" className={`indeks-${alan}`} checked={f[alan]} onChange={(e) => setF({ ...f, [alan]: e.currentTarget.checked })} />
            {etiket}
          </label>
        ))}
      </div>
      <KolonSecici
        baslik={cevir('indeks.kolonlar')}
        siraBasligi={cevir('indeks.sira')}
        kolonlar={tablo?.kolonlar ?? []}
        secili={f.kolonlar}
        degisti={(kolonlar) => setF({ ...f, kolonlar })}
        yukleniyor={yukleniyor}
      />
    </SemaCercevesi>
  );
}
