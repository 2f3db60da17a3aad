// The plug-in panel: a tab of its own with a tool bar (Installed / Store) over its two views.
// The Installed view lists the installed plug-ins, shows one plug-in's details, downloads,
// pauses and resumes its model, and removes it; the Store view is MagazaGorunumu.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  eklentiKaldir,
  eklentiListele,
  eklentiModelDurumu,
  eklentiModelIndir,
  eklentiModelIndirDuraklat,
  eklentiOlayDinle,
  type EklentiGirdisi,
  type ModelDurumu,
} from '../api';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import { MagazaGorunumu } from './MagazaGorunumu';
import { megabayt } from './megabayt';
import './eklentiler.css';

export const LISTE_ARALIGI_MS = 4000;
export const DURUM_ARALIGI_MS = 3000;

export interface EklentilerPaneliOzellikleri {
  onMesaj: (metin: string) => void;
}

type Gorunum = 'kurulu' | 'magaza';

export function EklentilerPaneli({ onMesaj }: EklentilerPaneliOzellikleri) {
  const [gorunum, gorunumAyarla] = useState<Gorunum>('kurulu');
  const dugme = (g: Gorunum, anahtar: string) => (
    <button
      type="button"
      className={gorunum === g ? 'dugme aktif-buton' : 'dugme'}
      data-eylem={`eklentiler-${g}`}
      aria-pressed={gorunum === g}
      onClick={() => gorunumAyarla(g)}
    >
      {cevir(anahtar)}
    </button>
  );
  return (
    <div className="eklentiler-paneli">
      <div className="eklentiler-arac-cubugu" role="toolbar">
        {dugme('kurulu', 'eklentiler.gorunum-kurulu')}
        {dugme('magaza', 'eklentiler.gorunum-magaza')}
      </div>
      {gorunum === 'kurulu' && <KuruluGorunum onMesaj={onMesaj} magazayiAc={() => gorunumAyarla('magaza')} />}
      {/* Kept while the panel is open: the loaded catalogue and the chosen entry outlive a switch. */}
      <MagazaGorunumu etkin={gorunum === 'magaza'} onMesaj={onMesaj} />
    </div>
  );
}

export { megabayt } from './megabayt';

interface Takip {
  id: string;
  dosya: string;
}

const BOS_DURUM: ModelDurumu = { var: false, boyut: null };

function KuruluGorunum({ onMesaj, magazayiAc }: { onMesaj: (m: string) => void; magazayiAc: () => void }) {
  const [liste, listeAyarla] = useState<EklentiGirdisi[] | null>(null);
  const [secili, seciliAyarla] = useState<string | null>(null);
  const [modelDurumu, modelDurumuAyarla] = useState<ModelDurumu | null>(null);
  const [takip, takipAyarla] = useState<Takip | null>(null);
  const [ilerleme, ilerlemeAyarla] = useState({ alinan: 0, toplam: 0 });
  const [duraklatiliyor, duraklatiliyorAyarla] = useState(false);
  const [kaldirilacak, kaldirilacakAyarla] = useState<string | null>(null);
  const [kaldiriliyor, kaldiriliyorAyarla] = useState(false);
  const seciliRef = useRef(secili);
  seciliRef.current = secili;
  const mesaj = useRef(onMesaj);
  mesaj.current = onMesaj;

  const listeyiAl = useCallback(() => {
    eklentiListele().then(
      (l) => listeAyarla(Array.isArray(l) ? l : []),
      (e: unknown) => mesaj.current(hataMetni(e)),
    );
  }, []);

  useEffect(() => {
    listeyiAl();
    const z = setInterval(listeyiAl, LISTE_ARALIGI_MS);
    return () => clearInterval(z);
  }, [listeyiAl]);

  const secilen = liste?.find((e) => e.id === secili) ?? null;
  const modelDosyasi = secilen?.llm_sunucu?.model_dosyasi ?? null;

  // The state of the selected plug-in's model, applied only while that plug-in is still selected.
  const durumuAl = useCallback((id: string, dosya: string) => {
    eklentiModelDurumu(id, dosya).then(
      (d) => seciliRef.current === id && modelDurumuAyarla(d ?? BOS_DURUM),
      () => seciliRef.current === id && modelDurumuAyarla(BOS_DURUM),
    );
  }, []);

  useEffect(() => {
    modelDurumuAyarla(null);
    ilerlemeAyarla({ alinan: 0, toplam: 0 });
    if (secili !== null && modelDosyasi !== null) durumuAl(secili, modelDosyasi);
  }, [secili, modelDosyasi, durumuAl]);

  // While a download this view started runs: its events, and a poll that covers missed ones.
  useEffect(() => {
    if (!takip) return;
    const { id, dosya } = takip;
    const bitir = () => {
      takipAyarla((t) => (t === takip ? null : t));
      duraklatiliyorAyarla(false);
    };
    const dur = eklentiOlayDinle(id, (yuk) => {
      if (typeof yuk !== 'object' || yuk === null) return;
      const o = yuk as { ev?: unknown; alinan?: unknown; toplam?: unknown; error?: unknown };
      if (o.ev === 'indirme-ilerleme') {
        ilerlemeAyarla({ alinan: typeof o.alinan === 'number' ? o.alinan : 0, toplam: typeof o.toplam === 'number' ? o.toplam : 0 });
      } else if (o.ev === 'indirme-tamam' || o.ev === 'indirme-duraklatildi') {
        bitir();
        durumuAl(id, dosya);
      } else if (o.ev === 'indirme-hata') {
        bitir();
        mesaj.current(cevir('eklentiler.indirme-hata', typeof o.error === 'string' ? o.error : String(o.error)));
        durumuAl(id, dosya);
      }
    });
    const z = setInterval(() => {
      eklentiModelDurumu(id, dosya).then(
        (d) => {
          if (d?.indiriliyor) return;
          bitir();
          if (seciliRef.current === id) modelDurumuAyarla(d ?? BOS_DURUM);
        },
        () => undefined,
      );
    }, DURUM_ARALIGI_MS);
    return () => {
      dur();
      clearInterval(z);
    };
  }, [takip, durumuAl]);

  const indir = (e: EklentiGirdisi) => {
    const l = e.llm_sunucu;
    if (!l?.model_url) return;
    const t = { id: e.id, dosya: l.model_dosyasi };
    takipAyarla(t);
    ilerlemeAyarla({ alinan: 0, toplam: 0 });
    eklentiModelIndir(e.id, l.model_url, l.model_dosyasi, l.model_url_basliklar ?? null).catch((h: unknown) => {
      mesaj.current(hataMetni(h));
      takipAyarla((s) => (s === t ? null : s));
    });
  };

  const duraklat = (t: Takip) => {
    duraklatiliyorAyarla(true);
    eklentiModelIndirDuraklat(t.id, t.dosya)
      .catch((h: unknown) => mesaj.current(hataMetni(h)))
      .finally(() => duraklatiliyorAyarla(false));
  };

  const kaldir = (id: string) => {
    kaldiriliyorAyarla(true);
    eklentiKaldir(id).then(
      () => {
        kaldiriliyorAyarla(false);
        kaldirilacakAyarla(null);
        if (seciliRef.current === id) seciliAyarla(null);
        listeyiAl();
      },
      (h: unknown) => {
        kaldiriliyorAyarla(false);
        mesaj.current(hataMetni(h));
      },
    );
  };

  if (liste === null) return <div className="eklentiler-kurulu" />;
  if (liste.length === 0) {
    return (
      <div className="eklentiler-kurulu eklentiler-bos">
        <p className="eklentiler-bos-baslik">{cevir('eklentiler.bos-liste')}</p>
        <p>{cevir('eklentiler.bos-aciklama')}</p>
        <button type="button" className="dugme birincil" data-eylem="eklentiler-magazayi-ac" onClick={magazayiAc}>
          {cevir('eklentiler.bos-magaza')}
        </button>
      </div>
    );
  }
  const onaylanan = liste.find((e) => e.id === kaldirilacak) ?? null;
  return (
    <div className="eklentiler-kurulu">
      <table className="eklentiler-tablo">
        <thead>
          <tr>
            <th>{cevir('eklentiler.kolon-ad')}</th>
            <th>{cevir('eklentiler.kolon-surum')}</th>
            <th>{cevir('ortak.durum')}</th>
          </tr>
        </thead>
        <tbody>
          {liste.map((e) => (
            <tr
              key={e.id}
              data-eklenti={e.id}
              className={e.id === secili ? 'secili' : undefined}
              aria-selected={e.id === secili}
              onClick={() => seciliAyarla(e.id)}
            >
              <td>{e.ad}</td>
              <td>{e.surum}</td>
              <td>
                <span className={e.calisiyor ? 'rozet rozet-calisiyor' : 'rozet'}>
                  {cevir(e.calisiyor ? 'eklentiler.durum-calisiyor' : e.baslatiliyor ? 'eklentiler.durum-baslatiliyor' : 'eklentiler.durum-durdu')}
                </span>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <section className="eklentiler-detay">
        {secilen === null ? (
          <p className="eklentiler-detay-sec">{cevir('eklentiler.detay-sec')}</p>
        ) : (
          <>
            <h3>{secilen.ad}</h3>
            <p className="eklentiler-surum">
              {cevir('eklentiler.kolon-surum')} {secilen.surum}
            </p>
            <div className="eklentiler-model">
              {secilen.llm_sunucu ? (
                <ModelBlogu
                  eklenti={secilen}
                  durum={modelDurumu}
                  izleniyor={takip?.id === secilen.id}
                  herhangiIzleniyor={takip !== null}
                  ilerleme={ilerleme}
                  duraklatiliyor={duraklatiliyor}
                  indir={() => indir(secilen)}
                  duraklat={() => takip && duraklat(takip)}
                />
              ) : (
                <span className="rozet rozet-hazir">{cevir('eklentiler.kurulum-tamam')}</span>
              )}
            </div>
            <p className="eklentiler-ipucu">{cevir('eklentiler.dba-yonlendirme')}</p>
            <button type="button" className="dugme tehlikeli" data-eylem="eklenti-kaldir" onClick={() => kaldirilacakAyarla(secilen.id)}>
              {cevir('eklentiler.kaldir-buton')}
            </button>
          </>
        )}
      </section>
      {onaylanan && (
        <Diyalog
          baslik={cevir('eklentiler.kaldir-buton')}
          kapat={() => kaldirilacakAyarla(null)}
          kilitli={kaldiriliyor}
          rol="alertdialog"
          sinif="eklentiler-kaldir-onay"
          altlik={
            <button
              type="button"
              className="dugme tehlikeli"
              data-eylem="eklenti-kaldir-onayla"
              disabled={kaldiriliyor}
              onClick={() => kaldir(onaylanan.id)}
            >
              {cevir('ortak.sil')}
            </button>
          }
        >
          <p>
            {cevir('eklentiler.kaldir-onay', onaylanan.ad)}
            {onaylanan.calisiyor ? ` ${cevir('eklentiler.kaldir-onay-calisiyor-not')}` : ''}
          </p>
        </Diyalog>
      )}
    </div>
  );
}

function ModelBlogu(p: {
  eklenti: EklentiGirdisi;
  durum: ModelDurumu | null;
  izleniyor: boolean;
  herhangiIzleniyor: boolean;
  ilerleme: { alinan: number; toplam: number };
  duraklatiliyor: boolean;
  indir: () => void;
  duraklat: () => void;
}) {
  if (p.durum?.var) return <span className="rozet rozet-hazir">{cevir('eklentiler.model-hazir')}</span>;
  if (p.izleniyor) {
    const { alinan, toplam } = p.ilerleme;
    const oran = toplam > 0 ? Math.min(1, alinan / toplam) : 0;
    return (
      <div className="eklentiler-indiriliyor">
        <span>{cevir('eklentiler.indiriliyor-etiket')}</span>
        <button type="button" className="dugme" data-eylem="eklenti-duraklat" disabled={p.duraklatiliyor} onClick={p.duraklat}>
          {cevir(p.duraklatiliyor ? 'eklentiler.duraklatiliyor-etiket' : 'eklentiler.duraklat-buton')}
        </button>
        {toplam > 0 && (
          <div
            className="eklentiler-cubuk"
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(oran * 100)}
            title={cevir('eklentiler.indirme-ilerleme', megabayt(alinan), megabayt(toplam))}
          >
            <div className="eklentiler-cubuk-dolu" style={{ width: `${oran * 100}%` }} />
          </div>
        )}
      </div>
    );
  }
  if (p.durum?.duraklatilmis) {
    return (
      <div className="eklentiler-duraklatildi">
        <p>{cevir('eklentiler.model-duraklatildi')}</p>
        <button type="button" className="dugme birincil" data-eylem="eklenti-devam" onClick={p.indir}>
          {cevir('eklentiler.devam-et-buton')}
        </button>
      </div>
    );
  }
  return (
    <div className="eklentiler-model-eksik">
      <p>{cevir('eklentiler.model-eksik-kisa')}</p>
      <button type="button" className="dugme birincil" data-eylem="eklenti-model-indir" disabled={p.herhangiIzleniyor} onClick={p.indir}>
        {cevir('eklentiler.model-indir')}
      </button>
    </div>
  );
}
