// The trigger dialog: a trigger header with an empty body, opened in the source view afterwards.
import { useEffect, useRef, useState } from 'react';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { normalAd, varsayilanAd } from './adlandirma';
import { Alan, OwnerSecici, TabloAlani, varsayilanCalistir, YuklemeHatasi, useTabloYukleme, type DiyalogGirdisi } from './diyalogOrtak';
import { secimiDegistir } from './KolonSecici';
import { SemaCercevesi, hedefMetni } from './SemaCercevesi';
import {
  OLAYLAR, tetikleyiciHazir, tetikleyiciKomutu, tetikleyiciOnizlemesi, type Olay, type TetikleyiciFormu, type Zamanlama,
} from './tetikleyiciKomutu';

export interface TetikleyiciDiyaloguGirdisi extends DiyalogGirdisi {
  tablo?: string;
  kolonlar?: readonly string[];
  /** Trigger names already in use. */
  kullanilan?: readonly string[];
  /** Opens the new trigger's source (owner, type, name). */
  kaynakAc?(owner: string, tip: string, ad: string): void;
}

const ZAMANLAMALAR: Zamanlama[] = ['BEFORE', 'AFTER', 'INSTEAD OF'];

/** The table field: OWNER.TABLE or TABLE, each part normalised, at most two parts. */
export function tabloAlaniYaz(metin: string): string {
  return metin.split('.').slice(0, 2).map(normalAd).join('.');
}

export function TetikleyiciDiyalogu(g: TetikleyiciDiyaloguGirdisi) {
  const verilen = g.tablo && g.kolonlar ? { tablo: g.tablo, kolonlar: [...g.kolonlar], kullanilan: [...(g.kullanilan ?? [])] } : null;
  const { tablo, yukleniyor, hata, yukle } = useTabloYukleme(g, 'triggerlar', verilen);
  const [tabloAlani, setTabloAlani] = useState(g.tablo ?? '');
  const [tabloOwner, setTabloOwner] = useState<string | null>(null);
  const [ad, setAd] = useState(() => (verilen ? varsayilanAd(verilen.tablo, 'trigger', verilen.kullanilan) : ''));
  const oncekiVarsayilan = useRef(ad);
  const [zamanlama, setZamanlama] = useState<Zamanlama>('BEFORE');
  const [olaylar, setOlaylar] = useState<ReadonlySet<Olay>>(new Set<Olay>(['INSERT']));
  const [satirDuzeyi, setSatirDuzeyi] = useState(true);
  const [updateKolonlari, setUpdateKolonlari] = useState<string[]>([]);
  const [kosul, setKosul] = useState('');

  // after a load the name follows the table unless the user has made it their own
  useEffect(() => {
    if (!tablo) return;
    setUpdateKolonlari([]);
    const yeni = varsayilanAd(tablo.tablo, 'trigger', tablo.kullanilan);
    setAd((simdiki) => (simdiki === '' || simdiki === oncekiVarsayilan.current ? yeni : simdiki));
    oncekiVarsayilan.current = yeni;
  }, [tablo]);
  useEffect(() => {
    if (g.tablo && !g.kolonlar) yukle(g.owner, g.tablo);
  }, []);

  const insteadOf = zamanlama === 'INSTEAD OF';
  const form: TetikleyiciFormu = {
    owner: g.owner,
    tabloOwner,
    tablo: tablo?.tablo ?? '',
    ad,
    zamanlama,
    olaylar,
    satirDuzeyi,
    updateKolonlari: olaylar.has('UPDATE') ? updateKolonlari : [],
    kosul,
  };
  const yukleIstek = () => {
    const [a, b] = tabloAlani.split('.');
    const owner = b !== undefined ? a : null;
    setTabloOwner(owner);
    yukle(owner ?? g.owner, b ?? a);
  };
  const olayDegistir = (o: Olay, secili: boolean) => {
    const yeni = new Set(olaylar);
    if (secili) yeni.add(o);
    else yeni.delete(o);
    setOlaylar(yeni);
  };
  return (
    <SemaCercevesi
      baslik={
        <>
          {cevir('yeniobje.baslik', objeTipiEtiketi('TRIGGER'))}
          <OwnerSecici owner={g.owner} ownerlar={g.ownerlar} degisti={g.ownerDegisti} />
        </>
      }
      hedef={hedefMetni(tabloOwner ?? g.owner, tablo?.tablo)}
      baglanti={g.baglanti}
      prodMu={g.prodMu}
      ifade={tetikleyiciKomutu(form)}
      onizleme={tetikleyiciOnizlemesi(form)}
      hazir={tetikleyiciHazir(form)}
      calistir={g.calistir ?? varsayilanCalistir}
      tamam={(sonuc) => {
        g.tamam(sonuc);
        g.kaynakAc?.(g.owner, 'TRIGGER', ad);
      }}
      kapat={g.kapat}
      calistirEtiketi={cevir('trigger.olustur')}
      sinif="trigger-diyalogu"
    >
      {!g.tablo && (
        <TabloAlani
          sinif="trigger-tablo"
          ipucu={cevir('trigger.tablo-ipucu')}
          deger={tabloAlani}
          degisti={(m) => setTabloAlani(tabloAlaniYaz(m))}
          yukle={yukleIstek}
          bagli={g.baglanti !== null}
        />
      )}
      <YuklemeHatasi hata={hata} />
      {yukleniyor && <div className="sema-not">{cevir('ortak.yukleniyor')}</div>}
      <Alan etiket={cevir('trigger.ad')}>
        <input className="trigger-ad" value={ad} onChange={(e) => setAd(normalAd(e.currentTarget.value))} />
      </Alan>
      <Alan etiket={cevir('trigger.zamanlama')}>
        <select className="trigger-zamanlama" value={zamanlama} onChange={(e) => setZamanlama(e.currentTarget.value as Zamanlama)}>
          {ZAMANLAMALAR.map((z) => (
            <option key={z} value={z}>
              {z}
            </option>
          ))}
        </select>
      </Alan>
      <fieldset className="sema-kutular">
        <legend>{cevir('trigger.olaylar')}</legend>
        {OLAYLAR.map((o) => (
          <label key={o}>
            <input type="checkbox" className={`trigger-olay-${o.toLowerCase()}`} checked={olaylar.has(o)} onChange={(e) => olayDegistir(o, e.currentTarget.checked)} />
            {o}
          </label>
        ))}
        <label>
          <input
            type="checkbox"
            className="trigger-satir"
            checked={satirDuzeyi || insteadOf}
            disabled={insteadOf}
            onChange={(e) => setSatirDuzeyi(e.currentTarget.checked)}
          />
          FOR EACH ROW
        </label>
      </fieldset>
      {olaylar.size === 0 && <div className="sema-eksik">{cevir('trigger.olay-secilmedi')}</div>}
      <fieldset className="trigger-update-kolonlari" disabled={!olaylar.has('UPDATE')}>
        <legend>{cevir('trigger.update-kolonlari')}</legend>
        {(tablo?.kolonlar ?? []).map((k) => (
          <label key={k}>
            <input type="checkbox" data-update-kolon={k} checked={updateKolonlari.includes(k)}
              onChange={(e) => setUpdateKolonlari(secimiDegistir(updateKolonlari, k, e.currentTarget.checked))} />
            {k}
          </label>
        ))}
        <div className="sema-not">{cevir('trigger.update-kolon-ipucu')}</div>
      </fieldset>
      <Alan etiket={cevir('trigger.kosul')}>
        <input
          className="trigger-kosul"
          value={kosul}
          placeholder={cevir('trigger.kosul-ipucu')}
          disabled={insteadOf || !satirDuzeyi}
          onChange={(e) => setKosul(e.currentTarget.value)}
        />
      </Alan>
      <div className="sema-not">{cevir(insteadOf ? 'trigger.instead-of-notu' : 'trigger.kosul-notu')}</div>
      <div className="sema-not">{cevir('trigger.govde-notu')}</div>
    </SemaCercevesi>
  );
}
