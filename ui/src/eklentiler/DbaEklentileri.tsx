// The DBA panel's plug-in tabs: the PLUGINS group of its view bar, one button per installed
// plug-in, and the work area of the selected one, where it is started and stopped. The panel
// keeps the selection; this file keeps the list and everything drawn of it.
import { useCallback, useEffect, useRef, useState } from 'react';
import { eklentiBaslat, eklentiDurdur, eklentiListele, type EklentiGirdisi } from '../api';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { Ikon } from '../ortak/Ikon';
import { formAlanlari, modelUyarisi } from './dbaEklentileri';
import { TuningGorunumu } from './TuningGorunumu';
import './eklentiler.css';

const YENILEME_MS = 4000;

/** The plug-in list while the panel is shown: at once, then every 4 s; an error keeps the old list. */
export function useDbaEklentiListesi(gorunur: boolean): { liste: EklentiGirdisi[]; yenile: () => void } {
  const [liste, listeAyarla] = useState<EklentiGirdisi[]>([]);
  const canli = useRef(true);
  const yenile = useCallback(() => {
    eklentiListele().then(
      (l) => {
        if (canli.current && Array.isArray(l)) listeAyarla(l);
      },
      () => {},
    );
  }, []);
  useEffect(() => {
    canli.current = true;
    return () => {
      canli.current = false;
    };
  }, []);
  useEffect(() => {
    if (!gorunur) return undefined;
    yenile();
    const t = setInterval(yenile, YENILEME_MS);
    return () => clearInterval(t);
  }, [gorunur, yenile]);
  return { liste, yenile };
}

/** The PLUGINS group of the view bar; nothing while no plug-in is installed. */
export function DbaEklentiGrubu(p: { liste: EklentiGirdisi[]; secili: string | null; sec: (id: string) => void }) {
  if (p.liste.length === 0) return null;
  return (
    <div className="dba-grup" data-grup="eklentiler">
      <span className="dba-grup-baslik">{cevir('dba.grup-eklenti')}</span>
      {p.liste.map((e) => (
        <button
          key={e.id}
          type="button"
          data-eklenti={e.id}
          className={e.id === p.secili ? 'dba-sekme secili' : 'dba-sekme'}
          aria-pressed={e.id === p.secili}
          title={e.ad}
          onClick={() => p.sec(e.id)}
        >
          <Ikon ad="eklenti" boyut={14} />
          <span className="dba-kisa" data-oncelik={1}>
            {e.ad}
          </span>
          {e.calisiyor && <span className="eklenti-calisiyor-nokta" title={cevir('eklentiler.durum-calisiyor')} />}
        </button>
      ))}
    </div>
  );
}

export interface DbaEklentiAlaniOzellikleri {
  eklenti: EklentiGirdisi | undefined;
  baglanti: string | null;
  onMesaj: (metin: string, hata?: boolean) => void;
  yenile: () => void;
}

// Plug-ins whose start the user gave up with Stop. That start ends in an error the user asked
// for, which is not shown; kept outside the work area, which goes when another plug-in is picked
// while a start still runs.
const durdurulanBaslangiclar = new Set<string>();

/** The work area of the selected plug-in: its badge, Start or Stop, and its tuning view. */
export function DbaEklentiAlani(p: DbaEklentiAlaniOzellikleri) {
  const [basliyor, basliyorAyarla] = useState(false);
  const e = p.eklenti;
  if (!e) return <div className="dba-eklenti-alani" data-eklenti-alani="" />;
  const uyari = e.calisiyor ? null : modelUyarisi(e);
  // While its LLM server comes up the plug-in is starting, here or from another window: Stop
  // gives that start up.
  const baslatiliyor = !e.calisiyor && (basliyor || e.baslatiliyor === true);
  const baslat = () => {
    const id = e.id;
    basliyorAyarla(true);
    durdurulanBaslangiclar.delete(id);
    eklentiBaslat(id).then(
      () => {
        basliyorAyarla(false);
        durdurulanBaslangiclar.delete(id);
        p.yenile();
      },
      (h: unknown) => {
        basliyorAyarla(false);
        if (!durdurulanBaslangiclar.delete(id)) p.onMesaj(hataMetni(h), true);
      },
    );
  };
  const durdur = () => {
    if (baslatiliyor) durdurulanBaslangiclar.add(e.id);
    eklentiDurdur(e.id).then(
      () => p.yenile(),
      (h: unknown) => {
        p.onMesaj(hataMetni(h), true);
        p.yenile();
      },
    );
  };
  const durdurDugmesi = (
    <button type="button" data-eylem="eklenti-durdur" title={cevir('eklentiler.durdur-buton')} aria-label={cevir('eklentiler.durdur-buton')} onClick={durdur}>
      <Ikon ad="durdur" boyut={14} />
    </button>
  );
  return (
    <div className="dba-eklenti-alani" data-eklenti-alani={e.id}>
      <div className="dba-eklenti-baslik">
        <Ikon ad="eklenti" boyut={16} />
        <b>{e.ad}</b>
        <span className={e.calisiyor ? 'rozet rozet-calisiyor' : 'rozet'} data-alan="eklenti-durum">
          {cevir(e.calisiyor ? 'eklentiler.durum-calisiyor' : baslatiliyor ? 'eklentiler.durum-baslatiliyor' : 'eklentiler.durum-durdu')}
        </span>
        {e.calisiyor ? (
          durdurDugmesi
        ) : (
          <>
            <button type="button" data-eylem="eklenti-baslat" disabled={baslatiliyor || uyari !== null} onClick={baslat}>
              {cevir('eklentiler.baslat')}
            </button>
            {baslatiliyor && durdurDugmesi}
          </>
        )}
      </div>
      {uyari && (
        <p className="eklenti-uyari" role="status" data-alan="eklenti-uyari" data-anahtar={uyari}>
          {cevir(uyari)}
        </p>
      )}
      {e.calisiyor && (
        <div className="dba-eklenti-gorunum" data-form-alanlari={formAlanlari(e).join(',')}>
          <TuningGorunumu eklentiId={e.id} eklentiAd={e.ad} baglanti={p.baglanti} formAlanlari={formAlanlari(e)} onMesaj={p.onMesaj} />
        </div>
      )}
    </div>
  );
}
