// The Store view of the plug-in panel: the maker's catalogue and, for the chosen entry, its
// download, the verification result, setup after a confirmation, or "Show in folder" for a file
// that could not be verified. It keeps nothing: its state lives as long as the panel.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  magazaIndir,
  magazaKatalogGetir,
  magazaKlasordeGoster,
  magazaKur,
  magazaOlayDinle,
  type KatalogGirdisi,
} from '../api';
import { etkinDil } from '../ayarlar/etkinDil';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import { megabayt } from './megabayt';

interface Ilerleme {
  alinan: number;
  toplam: number;
}
interface Dogrulama {
  dogrulandi: boolean;
  sha256: string;
  imza: string;
}
type Kurulum = { tur: 'basladi' } | { tur: 'hata'; metin: string } | null;

const sayi = (v: unknown) => {
  const n = Number(v ?? 0);
  return Number.isFinite(n) ? n : 0;
};
const metin = (v: unknown) => (v === null || v === undefined ? '' : String(v));

export function MagazaGorunumu({ etkin, onMesaj }: { etkin: boolean; onMesaj: (m: string) => void }) {
  const [liste, listeAyarla] = useState<KatalogGirdisi[] | null>(null);
  const [yukleniyor, yukleniyorAyarla] = useState(false);
  const [yuklemeHatasi, yuklemeHatasiAyarla] = useState<string | null>(null);
  const [secili, seciliAyarla] = useState<string | null>(null);
  const [ilerleme, ilerlemeAyarla] = useState<Ilerleme | null>(null);
  const [indiriliyor, indiriliyorAyarla] = useState(false);
  const [dosya, dosyaAyarla] = useState<string | null>(null);
  const [dogrulama, dogrulamaAyarla] = useState<Dogrulama | null>(null);
  const [kurulum, kurulumAyarla] = useState<Kurulum>(null);
  const [diyalogAcik, diyalogAcikAyarla] = useState(false);
  const mesaj = useRef(onMesaj);
  mesaj.current = onMesaj;
  const yukleniyorRef = useRef(false);
  const dinlemeyiBitir = useRef<(() => void) | null>(null);

  // Each switch to this view while there is no list (none loaded, or the last load failed).
  useEffect(() => {
    if (!etkin || liste !== null || yukleniyorRef.current) return;
    yukleniyorRef.current = true;
    yukleniyorAyarla(true);
    yuklemeHatasiAyarla(null);
    magazaKatalogGetir()
      .then(
        (l) => listeAyarla(Array.isArray(l) ? l : []),
        (h: unknown) => yuklemeHatasiAyarla(hataMetni(h)),
      )
      .finally(() => {
        yukleniyorRef.current = false;
        yukleniyorAyarla(false);
      });
  }, [etkin, liste]);

  useEffect(() => () => dinlemeyiBitir.current?.(), []);

  const olay = useCallback((yuk: unknown) => {
    if (typeof yuk !== 'object' || yuk === null) return;
    const o = yuk as Record<string, unknown>;
    if (o.ev === 'indirme-ilerleme') {
      ilerlemeAyarla({ alinan: sayi(o.alinan), toplam: sayi(o.toplam) });
    } else if (o.ev === 'indirme-dogrulandi' || o.ev === 'indirme-dogrulanamadi') {
      indiriliyorAyarla(false);
      ilerlemeAyarla(null);
      dosyaAyarla(metin(o.dosya));
      dogrulamaAyarla({ dogrulandi: o.ev === 'indirme-dogrulandi', sha256: metin(o.sha256), imza: metin(o.imza) });
    } else if (o.ev === 'indirme-hata') {
      indiriliyorAyarla(false);
      mesaj.current(cevir('eklentiler.magaza-indirme-hata', metin(o.error)));
    }
  }, []);

  const sec = (id: string) => {
    if (id === secili) return;
    ilerlemeAyarla(null);
    dosyaAyarla(null);
    indiriliyorAyarla(false);
    kurulumAyarla(null);
    dogrulamaAyarla(null);
    diyalogAcikAyarla(false);
    dinlemeyiBitir.current?.();
    dinlemeyiBitir.current = magazaOlayDinle(id, olay);
    seciliAyarla(id);
  };

  const indir = (id: string) => {
    indiriliyorAyarla(true);
    dosyaAyarla(null);
    kurulumAyarla(null);
    ilerlemeAyarla({ alinan: 0, toplam: 0 });
    magazaIndir(id).catch((h: unknown) => {
      mesaj.current(hataMetni(h));
      indiriliyorAyarla(false);
    });
  };

  const kur = (id: string) => {
    diyalogAcikAyarla(false);
    magazaKur(id).then(
      () => kurulumAyarla({ tur: 'basladi' }),
      (h: unknown) => kurulumAyarla({ tur: 'hata', metin: hataMetni(h) }),
    );
  };

  const klasordeGoster = (id: string) => {
    magazaKlasordeGoster(id).catch((h: unknown) => mesaj.current(hataMetni(h)));
  };

  const secilen = liste?.find((g) => g.id === secili) ?? null;

  const listePani = () => {
    if (yukleniyor) return <p>{cevir('eklentiler.magaza-yukleniyor')}</p>;
    if (yuklemeHatasi !== null)
      return (
        <span className="rozet rozet-uyari" data-durum="magaza-erisilemiyor">
          {cevir('eklentiler.magaza-erisilemiyor')}: {yuklemeHatasi}
        </span>
      );
    if (liste === null || liste.length === 0) return <p>{cevir('eklentiler.magaza-bos')}</p>;
    return (
      <table className="desc-tablo">
        <thead>
          <tr>
            <th>{cevir('eklentiler.kolon-ad')}</th>
            <th>{cevir('eklentiler.kolon-surum')}</th>
          </tr>
        </thead>
        <tbody>
          {liste.map((g, i) => (
            <tr
              key={`${i}:${g.id}`}
              data-magaza={g.id}
              className={g.id === secili ? 'dba-satir secili' : 'dba-satir'}
              aria-selected={g.id === secili}
              onClick={() => sec(g.id)}
            >
              <td>{g.ad}</td>
              <td className="soluk">{g.surum}</td>
            </tr>
          ))}
        </tbody>
      </table>
    );
  };

  const eylemler = (g: KatalogGirdisi) => {
    if (dosya !== null && kurulum?.tur === 'basladi')
      return <span className="rozet rozet-valid">{cevir('eklentiler.magaza-kurulum-baslatildi')}</span>;
    if (dosya !== null && kurulum?.tur === 'hata')
      return <span className="rozet rozet-uyari">{cevir('eklentiler.magaza-kurulum-hata', kurulum.metin, dosya)}</span>;
    if (dosya !== null && dogrulama?.dogrulandi)
      return (
        <>
          <span className="rozet rozet-valid">{cevir('eklentiler.magaza-dogrulandi', dosya)}</span>
          <button type="button" className="dugme birincil" data-eylem="magaza-kur" onClick={() => diyalogAcikAyarla(true)}>
            {cevir('eklentiler.magaza-kur')}
          </button>
        </>
      );
    if (dosya !== null && dogrulama)
      return (
        <>
          <span className="rozet rozet-uyari">{cevir('eklentiler.magaza-dogrulanamadi', dosya)}</span>
          {dogrulama.imza !== '' && (
            <p className="soluk" data-alan="magaza-imza-nedeni">
              {cevir('eklentiler.magaza-imza')}: {dogrulama.imza}
            </p>
          )}
          <button type="button" className="dugme" data-eylem="magaza-klasorde-goster" onClick={() => klasordeGoster(g.id)}>
            {cevir('eklentiler.magaza-klasorde-goster')}
          </button>
        </>
      );
    const { alinan, toplam } = ilerleme ?? { alinan: 0, toplam: 0 };
    return (
      <>
        <button type="button" className="dugme birincil" data-eylem="magaza-indir" disabled={indiriliyor} onClick={() => indir(g.id)}>
          {cevir(indiriliyor ? 'eklentiler.indiriliyor-etiket' : 'eklentiler.magaza-indir')}
        </button>
        {ilerleme !== null && toplam > 0 && (
          <div
            className="ilerleme-cubuk"
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(Math.min(100, (alinan / toplam) * 100))}
            title={cevir('eklentiler.indirme-ilerleme', megabayt(alinan), megabayt(toplam))}
          >
            <div className="ilerleme-dolu" style={{ width: `${Math.min(100, (alinan / toplam) * 100)}%` }} />
          </div>
        )}
      </>
    );
  };

  const detayPani = () => {
    if (secilen === null) return <p>{cevir('eklentiler.detay-sec')}</p>;
    const aciklama = etkinDil() === 'tr' && secilen.aciklama_tr ? secilen.aciklama_tr : secilen.aciklama;
    return (
      <>
        <h3>{secilen.ad}</h3>
        <p className="soluk">
          {cevir('eklentiler.kolon-surum')}: {secilen.surum}
        </p>
        {aciklama !== '' && <p className="magaza-aciklama">{aciklama}</p>}
        {secilen.boyut_mb !== null && (
          <p className="soluk" data-alan="magaza-boyut">
            {cevir('eklentiler.magaza-boyut', Math.round(secilen.boyut_mb))}
          </p>
        )}
        <div className="magaza-eylemler">{eylemler(secilen)}</div>
        <p className="soluk">{cevir('eklentiler.magaza-kurulum-not')}</p>
      </>
    );
  };

  return (
    <div className="magaza-gorunumu" hidden={!etkin}>
      <div className="dba-liste">{listePani()}</div>
      <section className="dba-detay">{detayPani()}</section>
      {diyalogAcik && secilen && dogrulama && (
        <Diyalog
          baslik={cevir('eklentiler.magaza-kur-baslik', secilen.ad)}
          kapat={() => diyalogAcikAyarla(false)}
          rol="alertdialog"
          sinif="magaza-kur-onay"
          altlik={
            <>
              <button type="button" className="dugme" data-eylem="magaza-kur-vazgec" onClick={() => diyalogAcikAyarla(false)}>
                {cevir('ortak.vazgec')}
              </button>
              <button type="button" className="dugme birincil" data-eylem="magaza-kur-onayla" onClick={() => kur(secilen.id)}>
                {cevir('eklentiler.magaza-kur')}
              </button>
            </>
          }
        >
          <p>{cevir('eklentiler.magaza-kur-aciklama')}</p>
          <p>
            <b>{cevir('eklentiler.magaza-yayinci')}</b>: {secilen.yayinci || '—'} · <b>{cevir('eklentiler.kolon-surum')}</b>:{' '}
            {secilen.surum}
            {secilen.boyut_mb !== null && ` · ${cevir('eklentiler.magaza-boyut', Math.round(secilen.boyut_mb))}`}
          </p>
          <p>
            <b>SHA-256</b>: <code>{dogrulama.sha256}</code> ✓
          </p>
          {dogrulama.imza !== '' && (
            <p data-alan="magaza-imza">
              <b>{cevir('eklentiler.magaza-imza')}</b>: {dogrulama.imza}
            </p>
          )}
        </Diyalog>
      )}
    </div>
  );
}
