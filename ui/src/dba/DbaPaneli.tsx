// The DBA panel: the active connection's database as a DBA sees it. One view at a time, chosen
// in a tab bar whose labels give way by priority as it narrows; one loader per panel, so a burst
// of triggers costs one further load and a slow reply never shows under another connection.
import { memo, useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import {
  dbaAlertLog, dbaKill, dbaKilitler, dbaOturumDetay, dbaOturumlar, dbaOzet, dbaRedoUndoTemp,
  type Kilitler, type OturumDetayi, type SozlukSatiri,
} from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz, sureYaz } from '../dil/bicim';
import { dilYereli } from '../ayarlar/etkinDil';
import { hataMetni } from '../hata/hataMetni';
import { Ikon, type IkonAdi } from '../ortak/Ikon';
import { useEscKapat } from '../ortak/escYigini';
import { usePencereIcinde, noktaCapasi, type Capa } from '../ortak/pencereIcinde';
import { useAracCubuguSeviyesi } from '../tema/aracCubugu';
import { ayarlar } from '../ayarlar/depo';
import { DbaEklentiAlani, DbaEklentiGrubu, useDbaEklentiListesi } from '../eklentiler/DbaEklentileri';
import type { EklentiGirdisi } from '../api';
import { KillDiyalogu } from './diyaloglar';
import { AwrSekmesi } from './AwrSekmesi';
import { RaporlarSekmesi } from './RaporlarSekmesi';
import type { SekmeSatiri } from './sekmeSatiri';
import { YONETIM_SEKMELERI } from './yonetimSekmeleri';
import { DEPOLAMA_SEKMELERI } from './depolamaSekmeleri';
import { JOB_SEKMELERI } from './joblarSekmesi';
import { DolumCubugu } from './DolumCubugu';
import { OzetSekmesi } from './OzetSekmesi';
import { useSanalListe } from '../baglanti/sanalListe';
import {
  GRUPLAR, HAZIR_SEKMELER, YUKLEMESIZ, aktifSayisi, alertSinifi, bloklayan, gorununceYukle, hucre, kilitAgaci, oturumAra, yukleyiciKur,
  type DbaSekmesi, type KilitDugumu,
} from './mantik';
import './dba.css';
import './raporlar.css';
import { ProfilerSekmesi } from './ProfilerSekmesi';
import { IzlemeGoruntusu } from '../izleme/IzlemeGoruntusu';

export interface DbaPaneliOzellikleri {
  baglanti: string | null;
  prod: boolean;
  /** "prod", "test", "dev" or "yok". */
  ortam: string;
  kimlik: { db?: string; kullanici?: string } | null;
  onMesaj: (metin: string, hata?: boolean) => void;
  onOlcum: (etiket: string, ms: number, detay: string) => void;
  istek: { sekme: DbaSekmesi; sayac: number } | null;
  gorunur: boolean;
  /** Opens SQL text in a new worksheet of the panel's connection, with an automatic action. */
  onSqlAc?: (metin: string, baslik: string, eylem?: 'plan' | 'tuning') => void;
}

type Veri = Partial<Record<DbaSekmesi, unknown>>;

// The tab host's rows for tabs drawn by modules of their own; a module adds its row here.
const SEKME_SATIRLARI: Partial<Record<DbaSekmesi, SekmeSatiri>> = {
  ...YONETIM_SEKMELERI,
  ...DEPOLAMA_SEKMELERI,
  ...JOB_SEKMELERI,
};
// what of the hosted tabs' state belongs to a connection
const BAGLANTIYA_BAGLI = Object.values(SEKME_SATIRLARI).flatMap((s) => s?.baglantiyaBagli ?? []);
const hazirMi = (s: DbaSekmesi) => HAZIR_SEKMELER.has(s) || SEKME_SATIRLARI[s] !== undefined;

const ALERT_SATIRLARI = [50, 200, 500, 1000];
// how far back the alert log is read; the back end takes 7 when none is given
const ALERT_GUNLERI = [1, 7, 30, 90, 365];
const BOS_LISTE: readonly SozlukSatiri[] = [];
// kept mounted while hidden: drawn again only when what they are handed changes
const AwrSekmesiKutusu = memo(AwrSekmesi);
const RaporlarSekmesiKutusu = memo(RaporlarSekmesi);
const OTO_ARALIKLAR = [0, 5, 15, 60];

export function DbaPaneli(p: DbaPaneliOzellikleri) {
  const [sekme, sekmeAyarla] = useState<DbaSekmesi>('ozet');
  const [veri, veriAyarla] = useState<Veri>({});
  const [hata, hataAyarla] = useState<string | null>(null);
  const [sonYenileme, sonYenilemeAyarla] = useState<number | null>(null);
  const [oto, otoAyarla] = useState(0);
  const [yalnizAktif, yalnizAktifAyarla] = useState(true);
  const [arama, aramaAyarla] = useState('');
  const [alertYazilan, alertYazilanAyarla] = useState('');
  const [alertArama, alertAramaAyarla] = useState('');
  const [alertSatir, alertSatirAyarla] = useState(200);
  const [alertGun, alertGunAyarla] = useState(7);
  const [secili, seciliAyarla] = useState<SozlukSatiri | null>(null);
  const [kill, killAyarla] = useState<SozlukSatiri | null>(null);
  const [raporYukleme, raporYuklemeAyarla] = useState(0);
  // the controls of the hosted tabs: kept across tab switches and connection changes
  const [sekmeDurumu, sekmeDurumuAyarla] = useState<Readonly<Record<string, unknown>>>({});
  const sekmeDurumuDegistir = useMemo(() => (anahtar: string, deger: unknown) => sekmeDurumuAyarla((d) => ({ ...d, [anahtar]: deger })), []);
  // the plug-in whose tab is shown instead of a DBA view, or none
  const [eklentiSecili, eklentiSeciliAyarla] = useState<string | null>(null);
  const eklentiler = useDbaEklentiListesi(p.gorunur);

  // what the loader reads at the moment it runs, not when it was made
  const guncel = useRef({ baglanti: p.baglanti, sekme, yalnizAktif, alertArama, alertSatir, alertGun, sekmeDurumu });
  guncel.current = { baglanti: p.baglanti, sekme, yalnizAktif, alertArama, alertSatir, alertGun, sekmeDurumu };
  const sonYenilemeRef = useRef<number | null>(null);
  sonYenilemeRef.current = sonYenileme;
  const olcum = useRef(p.onOlcum);
  olcum.current = p.onOlcum;

  const yukle = useMemo(
    () =>
      yukleyiciKur<{ sekme: DbaSekmesi; deger: unknown }>({
        baglanti: () => guncel.current.baglanti,
        yukle: async (b) => {
          const g = guncel.current;
          if (YUKLEMESIZ.has(g.sekme) || !hazirMi(g.sekme)) return { sekme: g.sekme, deger: null };
          const satir = SEKME_SATIRLARI[g.sekme];
          const deger = satir ? await satir.yukle(b, g.sekmeDurumu) : await sekmeYukle(g.sekme, b, g);
          return { sekme: g.sekme, deger };
        },
        basarili: (_b, { sekme: s, deger }, ms) => {
          if (YUKLEMESIZ.has(s) || !hazirMi(s)) {
            hataAyarla(null);
            return;
          }
          veriAyarla((v) => ({ ...v, [s]: deger }));
          olcum.current(`dba_${s}_ui`, ms, '');
          sonYenilemeAyarla(Date.now());
          hataAyarla(null);
        },
        basarisiz: (_b, e) => {
          const s = guncel.current.sekme;
          hataAyarla(hataMetni(e));
          veriAyarla((v) => ({ ...v, [s]: undefined }));
        },
      }),
    [],
  );

  const sekmeAnahtari = SEKME_SATIRLARI[sekme]?.anahtar?.(sekmeDurumu) ?? '';
  // a change of connection empties what belonged to the old one
  const oncekiBaglanti = useRef(p.baglanti);
  useEffect(() => {
    if (oncekiBaglanti.current !== p.baglanti) {
      oncekiBaglanti.current = p.baglanti;
      veriAyarla({});
      hataAyarla(null);
      seciliAyarla(null);
      killAyarla(null);
      if (BAGLANTIYA_BAGLI.length) {
        sekmeDurumuAyarla((d) => {
          const y = { ...d };
          for (const k of BAGLANTIYA_BAGLI) delete y[k];
          return y;
        });
      }
    }
    sonYenilemeAyarla(null);
    if (sekme === 'raporlar') raporYuklemeAyarla((n) => n + 1);
    yukle();
  }, [p.baglanti, sekme, yalnizAktif, alertArama, alertSatir, alertGun, sekmeAnahtari, yukle]);

  useEffect(() => {
    if (oto === 0 || !p.baglanti) return undefined;
    const t = setInterval(yukle, oto * 1000);
    return () => clearInterval(t);
  }, [oto, p.baglanti, yukle]);

  const gorunurdu = useRef(p.gorunur);
  useEffect(() => {
    if (p.gorunur && !gorunurdu.current && gorununceYukle(guncel.current.sekme, sonYenilemeRef.current, Date.now())) yukle();
    gorunurdu.current = p.gorunur;
  }, [p.gorunur, yukle]);

  const sonIstek = useRef(0);
  useEffect(() => {
    if (!p.istek || p.istek.sayac === sonIstek.current) return;
    sonIstek.current = p.istek.sayac;
    eklentiSeciliAyarla(null);
    if (p.istek.sekme === guncel.current.sekme) yukle();
    else sekmeAyarla(p.istek.sekme);
  }, [p.istek, yukle]);

  // one unchanging action for the tab bar, reading the tab at the moment it runs, so that a
  // keystroke in a tab does not draw the bar again
  const sekmeSec = useCallback(
    (s: DbaSekmesi) => {
      eklentiSeciliAyarla(null);
      if (s === guncel.current.sekme) yukle();
      else sekmeAyarla(s);
    },
    [yukle],
  );

  const killYap = (satir: SozlukSatiri, hemen: boolean) => {
    const b = p.baglanti;
    killAyarla(null);
    if (!b) return;
    dbaKill(b, Number(hucre(satir, 'SID')), Number(hucre(satir, 'SERIAL_NO')), hemen).then(
      (m) => {
        p.onMesaj(m);
        seciliAyarla(null);
        yukle();
      },
      (e: unknown) => p.onMesaj(cevir('dba.kill-hatasi', hataMetni(e)), true),
    );
  };

  const oturumlar = (Array.isArray(veri.oturumlar) ? veri.oturumlar : BOS_LISTE) as SozlukSatiri[];
  const gosterilen = useMemo(() => oturumAra(oturumlar, arama), [oturumlar, arama]);
  const aktifOturum = useMemo(() => aktifSayisi(oturumlar), [oturumlar]);

  // the refresh time's texts, made once per refresh rather than on every keystroke
  const yerel = dilYereli();
  const saat = useMemo(() => {
    if (sonYenileme === null) return null;
    const d = new Date(sonYenileme);
    return { saat: d.toLocaleTimeString(yerel), tam: d.toLocaleString(yerel) };
  }, [sonYenileme, yerel]);

  if (!p.baglanti) return <div className="dba-paneli dba-bos">{cevir('dba.baglanti')}</div>;

  const kimlik = p.kimlik?.db ? (p.kimlik.kullanici ? `${p.kimlik.kullanici}@${p.kimlik.db}` : p.kimlik.db) : '';
  return (
    <div className={`dba-paneli ortam-${p.ortam}`} data-sekme={sekme}>
      <SekmeCubugu sekme={eklentiSecili === null ? sekme : null} sec={sekmeSec} eklentiler={eklentiler.liste} eklentiSecili={eklentiSecili} eklentiSec={eklentiSeciliAyarla} />
      <div className="dba-baslik">
        <b>{p.baglanti}</b>
        {kimlik && <span className="soluk">{kimlik}</span>}
        {p.ortam !== 'yok' && <span className={`ortam-rozeti ortam-${p.ortam}`}>{cevir(`ortam.${p.ortam}`)}</span>}
        {p.prod && <span className="dba-prod-uyari">{cevir('dba.prod-uyari')}</span>}
        <span className="esnek" />
        <button
          type="button"
          data-eylem="dba-yenile"
          title={saat ? `${cevir('ortak.yenile')} · ${cevir('dba.son-yenileme', saat.saat)}` : cevir('ortak.yenile')}
          onClick={yukle}
        >
          {cevir('ortak.yenile')}
        </button>
        {saat && (
          <span className="soluk dba-son-yenileme" title={saat.tam}>
            {cevir('dba.son-yenileme', saat.saat)}
          </span>
        )}
        {sekme === 'oturumlar' && (
          <>
            <label className="dba-onay-kutusu">
              <input type="checkbox" data-alan="yalniz-aktif" checked={yalnizAktif} onChange={(e) => yalnizAktifAyarla(e.target.checked)} />
              {cevir('dba.yalniz-aktif')}
            </label>
            <input className="dba-ara" data-alan="oturum-ara" placeholder={cevir('dba.ara')} value={arama} onChange={(e) => aramaAyarla(e.target.value)} />
            <span className="soluk" data-alan="oturum-sayi">
              {gosterilen.length === oturumlar.length
                ? cevir('dba.oturum-sayi', sayiYaz(oturumlar.length), sayiYaz(aktifOturum))
                : cevir('dba.oturum-sayi-suzulen', sayiYaz(gosterilen.length), sayiYaz(oturumlar.length), sayiYaz(aktifOturum))}
            </span>
          </>
        )}
        <select data-alan="oto-yenile" value={oto} onChange={(e) => otoAyarla(Number(e.target.value))}>
          {OTO_ARALIKLAR.map((n) => (
            <option key={n} value={n}>
              {n === 0 ? cevir('dba.otoyenile-yok') : cevir('dba.otoyenile-sn', n)}
            </option>
          ))}
        </select>
      </div>
      {hata && <div className="dba-hata" role="alert">{hata}</div>}
      <div className="dba-icerik">
        {eklentiSecili !== null && (
          <DbaEklentiAlani
            key={eklentiSecili}
            eklenti={eklentiler.liste.find((e) => e.id === eklentiSecili)}
            baglanti={p.baglanti}
            onMesaj={p.onMesaj}
            yenile={eklentiler.yenile}
          />
        )}
        {eklentiSecili === null && <>
        {!hazirMi(sekme) && <p className="soluk">{cevir('dba.sekme-yok')}</p>}
        {sekme === 'ozet' && <OzetSekmesi veri={veri.ozet} hata={hata !== null} />}
        {sekme === 'oturumlar' && (
          <OturumlarSekmesi
            baglanti={p.baglanti}
            satirlar={gosterilen}
            secili={secili}
            sec={seciliAyarla}
            kill={killAyarla}
          />
        )}
        {sekme === 'kilitler' && <KilitlerSekmesi veri={veri.kilitler as Kilitler | undefined} />}
        {sekme === 'alert' && (
          <AlertSekmesi
            satirlar={(Array.isArray(veri.alert) ? veri.alert : []) as SozlukSatiri[]}
            yazilan={alertYazilan}
            yaz={alertYazilanAyarla}
            uygula={() => (alertYazilan === alertArama ? yukle() : alertAramaAyarla(alertYazilan))}
            satir={alertSatir}
            satirSec={alertSatirAyarla}
            gun={alertGun}
            gunSec={alertGunAyarla}
          />
        )}
        {sekme === 'profiler' && <ProfilerSekmesi baglanti={p.baglanti} />}
        {sekme === 'izleme' && (
          <IzlemeGoruntusu
            aktifBaglanti={p.baglanti}
            prodMu={p.prod}
            onMesaj={(m) => p.onMesaj(m)}
            onGorunum={(s) => sekmeSec(s as DbaSekmesi)}
            {...(p.onSqlAc ? { onSqlAc: p.onSqlAc } : {})}
          />
        )}
        {sekme === 'redoundo' && <RedoSekmesi veri={veri.redoundo as Record<string, SozlukSatiri[] | null> | undefined} />}
        {/* kept mounted: their choices, results and reports survive a switch of tabs */}
        <div hidden={sekme !== 'awr'} className="dba-sekme-kutusu">
          <AwrSekmesiKutusu key={p.baglanti} baglanti={p.baglanti} onMesaj={p.onMesaj} />
        </div>
        <div hidden={sekme !== 'raporlar'} className="dba-sekme-kutusu">
          <RaporlarSekmesiKutusu baglanti={p.baglanti} yukleme={raporYukleme} />
        </div>
        {SEKME_SATIRLARI[sekme] && (
          <SekmeGorunumu
            satir={SEKME_SATIRLARI[sekme]}
            veri={veri[sekme]}
            durum={sekmeDurumu}
            durumAyarla={sekmeDurumuDegistir}
            yenile={yukle}
            baglanti={p.baglanti}
            prod={p.prod}
            mesaj={p.onMesaj}
            alertAra={(terim) => {
              alertYazilanAyarla(terim);
              alertAramaAyarla(terim);
              sekmeSec('alert');
            }}
          />
        )}
        </>}
      </div>
      {kill && <KillDiyalogu satir={kill} prod={p.prod} kapat={() => killAyarla(null)} onayla={(hemen) => killYap(kill, hemen)} />}
    </div>
  );
}

function SekmeGorunumu({ satir, ...p }: { satir: SekmeSatiri } & Parameters<SekmeSatiri['Gorunum']>[0]) {
  const { Gorunum } = satir;
  return <Gorunum {...p} />;
}

function sekmeYukle(
  sekme: DbaSekmesi,
  b: string,
  g: { yalnizAktif: boolean; alertArama: string; alertSatir: number; alertGun: number },
): Promise<unknown> {
  switch (sekme) {
    case 'ozet':
      return dbaOzet(b);
    case 'oturumlar':
      return dbaOturumlar(b, g.yalnizAktif);
    case 'kilitler':
      return dbaKilitler(b);
    case 'alert':
      return dbaAlertLog(b, g.alertArama, g.alertSatir, g.alertGun);
    case 'redoundo':
      return dbaRedoUndoTemp(b);
    default:
      return Promise.resolve(null);
  }
}

// Drawn again only when the shown tab or the plug-ins change, not on every keystroke of a tab.
const SekmeCubugu = memo(function SekmeCubugu({ sekme, sec, eklentiler, eklentiSecili, eklentiSec }: {
  sekme: DbaSekmesi | null;
  sec: (s: DbaSekmesi) => void;
  eklentiler: EklentiGirdisi[];
  eklentiSecili: string | null;
  eklentiSec: (id: string) => void;
}) {
  const ref = useRef<HTMLDivElement>(null);
  useAracCubuguSeviyesi(ref, ayarlar().aracCubuguStili === 'ikon' ? 0 : 3);
  return (
    <div ref={ref} className="dba-sekme-cubugu" role="toolbar">
      {GRUPLAR.map((g) => (
        <div key={g.baslik} className="dba-grup">
          <span className="dba-grup-baslik">{cevir(g.baslik)}</span>
          {g.sekmeler.map((t) => (
            <button
              key={t.sekme}
              type="button"
              data-sekme={t.sekme}
              className={t.sekme === sekme ? 'dba-sekme secili' : 'dba-sekme'}
              aria-pressed={t.sekme === sekme}
              title={cevir(t.etiket)}
              aria-label={cevir(t.etiket)}
              onClick={() => sec(t.sekme)}
            >
              <Ikon ad={t.ikon as IkonAdi} boyut={14} />
              <span className="dba-kisa" data-oncelik={t.oncelik}>
                {cevir(t.kisa)}
              </span>
            </button>
          ))}
        </div>
      ))}
      <DbaEklentiGrubu liste={eklentiler} secili={eklentiSecili} sec={eklentiSec} />
    </div>
  );
});

const sayi = (v: string) => {
  const n = Number(v);
  return Number.isFinite(n) ? n : 0;
};
const grup = (satir: SozlukSatiri | undefined, ad: string) => sayiYaz(sayi(hucre(satir, ad)));


function Kesik({ metin }: { metin: string }) {
  return (
    <td className="kesik" title={metin}>
      {metin}
    </td>
  );
}

/** A session row's height in pixels, fixed by the stylesheet so that the list can be drawn in slices. */
const OTURUM_SATIR_YUKSEKLIGI = 22;

// One session's row: drawn again only when its row or its selection changes, so a search
// keystroke over hundreds of sessions builds only the rows that come and go.
const OturumSatiri = memo(function OturumSatiri({ r, secili, sec, menuAc }: {
  r: SozlukSatiri;
  secili: boolean;
  sec: (s: SozlukSatiri | null) => void;
  menuAc: (m: { satir: SozlukSatiri; capa: Capa }) => void;
}) {
  const b = bloklayan(r);
  const sn = hucre(r, 'SECONDS_IN_WAIT');
  const snSayi = Number(sn);
  const sinif = [b ? 'sorun' : '', secili ? 'secili' : ''].filter(Boolean).join(' ');
  return (
    <tr
      data-sid={hucre(r, 'SID')}
      className={sinif}
      onClick={() => sec(r)}
      onContextMenu={(e) => {
        e.preventDefault();
        sec(r);
        menuAc({ satir: r, capa: noktaCapasi(e.clientX, e.clientY) });
      }}
    >
      <Kesik metin={`${hucre(r, 'SID')},${hucre(r, 'SERIAL_NO')}`} />
      <Kesik metin={hucre(r, 'USERNAME')} />
      <td>{hucre(r, 'STATUS')}</td>
      <Kesik metin={hucre(r, 'MACHINE')} />
      <Kesik metin={hucre(r, 'EVENT')} />
      {sn.trim() === '' || !Number.isFinite(snSayi) ? <td>{sn}</td> : <td title={`${sayiYaz(snSayi)} ${cevir('ortak.sn')}`}>{sureYaz(snSayi)}</td>}
      <td className="sorun-deger">{b}</td>
    </tr>
  );
});

function OturumlarSekmesi(p: {
  baglanti: string;
  satirlar: readonly SozlukSatiri[];
  secili: SozlukSatiri | null;
  sec: (s: SozlukSatiri | null) => void;
  kill: (s: SozlukSatiri) => void;
}) {
  const [menu, menuAyarla] = useState<{ satir: SozlukSatiri; capa: Capa } | null>(null);
  const [detay, detayAyarla] = useState<OturumDetayi | null>(null);
  const { secili, sec, satirlar } = p;
  const seciliSid = secili ? hucre(secili, 'SID') : null;
  // a selected session that left the shown rows is no longer selected
  useEffect(() => {
    if (secili && !satirlar.some((r) => hucre(r, 'SID') === hucre(secili, 'SID') && hucre(r, 'SERIAL_NO') === hucre(secili, 'SERIAL_NO'))) sec(null);
  }, [satirlar, secili, sec]);
  useEffect(() => {
    detayAyarla(null);
    if (seciliSid === null) return undefined;
    let gecerli = true;
    dbaOturumDetay(p.baglanti, Number(seciliSid)).then(
      (d) => gecerli && detayAyarla(d),
      () => undefined,
    );
    return () => {
      gecerli = false;
    };
  }, [p.baglanti, seciliSid]);
  // only the rows the list can show are drawn: a keystroke or a resize lays out a screenful, not
  // every session of a busy instance
  const liste = useRef<HTMLDivElement>(null);
  const { dilim, kaydirildi } = useSanalListe(liste, satirlar.length, OTURUM_SATIR_YUKSEKLIGI);
  return (
    <div className="dba-oturumlar">
      <div className="dba-liste" ref={liste} onScroll={kaydirildi}>
        {satirlar.length === 0 ? (
          <p className="soluk">{cevir('dba.kayit-yok')}</p>
        ) : (
          <table className="dba-tablo dba-oturum-tablo" data-adet={satirlar.length}>
            <thead>
              <tr>
                <th>SID</th>
                <th>{cevir('dba.o-kullanici')}</th>
                <th>{cevir('ortak.durum')}</th>
                <th>{cevir('dba.o-makine')}</th>
                <th>{cevir('dba.o-bekleme')}</th>
                <th>{cevir('dba.o-sure')}</th>
                <th title={cevir('dba.o-bloklayan')}>{cevir('dba.o-bloklayan')}</th>
              </tr>
            </thead>
            <tbody>
              {dilim.ustBosluk > 0 && <tr className="dba-bosluk" style={{ height: dilim.ustBosluk }} aria-hidden />}
              {satirlar.slice(dilim.bas, dilim.son).map((r) => (
                <OturumSatiri
                  key={`${hucre(r, 'SID')},${hucre(r, 'SERIAL_NO')}`}
                  r={r}
                  secili={seciliSid === hucre(r, 'SID')}
                  sec={sec}
                  menuAc={menuAyarla}
                />
              ))}
              {dilim.altBosluk > 0 && <tr className="dba-bosluk" style={{ height: dilim.altBosluk }} aria-hidden />}
            </tbody>
          </table>
        )}
      </div>
      <div className="dba-detay">
        {!secili ? (
          <p className="soluk">{cevir('dba.detay-sec')}</p>
        ) : (
          <>
            <h3>{cevir('dba.oturum-baslik', hucre(secili, 'SID'), hucre(secili, 'SERIAL_NO'), hucre(secili, 'USERNAME'), hucre(secili, 'PROGRAM'))}</h3>
            {hucre(secili, 'SQL_TEXT') ? <pre className="dba-sql">{hucre(secili, 'SQL_TEXT')}</pre> : <p className="soluk">{cevir('dba.sql-yok-an')}</p>}
            {(detay?.longops ?? []).map((l, n) => (
              <div key={n} className="dba-longop">
                <div>{`${hucre(l, 'OPNAME')} — ${hucre(l, 'TARGET')}`}</div>
                <div className="dolum-cubugu">
                  <div style={{ width: `${Math.min(100, sayi(hucre(l, 'YUZDE')))}%` }} />
                </div>
                <span className="soluk">{cevir('dba.longops-kalan', grup(l, 'YUZDE'), hucre(l, 'TIME_REMAINING'))}</span>
              </div>
            ))}
            {(detay?.istatistik ?? []).length > 0 && (
              <table className="dba-tablo" data-alan="oturum-istatistik">
                <tbody>
                  {(detay?.istatistik ?? []).map((s, n) => (
                    <tr key={n}>
                      <td>{hucre(s, 'NAME')}</td>
                      <td>{grup(s, 'VALUE')}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            )}
            <button type="button" className="tehlike" data-eylem="detay-kill" onClick={() => p.kill(secili)}>
              <Ikon ad="durdur" boyut={14} /> {cevir('dba.kill-baslik')}
            </button>
          </>
        )}
      </div>
      {menu && (
        <OturumMenusu
          satir={menu.satir}
          capa={menu.capa}
          kapat={() => menuAyarla(null)}
          kill={() => {
            menuAyarla(null);
            p.kill(menu.satir);
          }}
        />
      )}
    </div>
  );
}

function OturumMenusu({ satir, capa, kapat, kill }: { satir: SozlukSatiri; capa: Capa; kapat: () => void; kill: () => void }) {
  const ref = useRef<HTMLDivElement>(null);
  usePencereIcinde(ref, capa);
  useEscKapat(true, kapat);
  useEffect(() => {
    const disari = (e: MouseEvent) => {
      if (ref.current && !ref.current.contains(e.target as Node)) kapat();
    };
    document.addEventListener('mousedown', disari, true);
    return () => document.removeEventListener('mousedown', disari, true);
  }, [kapat]);
  const kullanici = hucre(satir, 'USERNAME');
  return (
    <div ref={ref} className="baglam-menusu dba-oturum-menusu" role="menu" style={{ position: 'fixed', left: capa.sol, top: capa.ust }}>
      <div className="menu-baslik">{`${hucre(satir, 'SID')},${hucre(satir, 'SERIAL_NO')}${kullanici ? ` · ${kullanici}` : ''}`}</div>
      <hr />
      <button type="button" role="menuitem" className="tehlike" data-eylem="menu-kill" onClick={kill}>
        {cevir('dba.kill')}
      </button>
    </div>
  );
}

function SatirBilgisi({ r, ok }: { r: SozlukSatiri; ok: boolean }): ReactNode {
  const sql = hucre(r, 'SQL_TEXT');
  if (!ok) {
    const modul = [hucre(r, 'MODULE'), hucre(r, 'ACTION')].filter(Boolean).join(' · ');
    return (
      <>
        <div>
          {`🔒 ${hucre(r, 'SID')},${hucre(r, 'SERIAL_NO')} · ${hucre(r, 'USERNAME')} (${hucre(r, 'MACHINE')}) — ${cevir('dba.bekleten')}`}
          {hucre(r, 'MODULE') && <span className="soluk">{` · ${modul}`}</span>}
        </div>
        {sql ? <pre className="dba-sql">{sql}</pre> : <p className="soluk">{cevir('dba.sql-yok')}</p>}
      </>
    );
  }
  return (
    <>
      <div>{`↳ ${hucre(r, 'SID')},${hucre(r, 'SERIAL_NO')} · ${hucre(r, 'USERNAME')} — ${hucre(r, 'EVENT')} (${hucre(r, 'SECONDS_IN_WAIT')} sn)`}</div>
      {sql ? <pre className="dba-sql">{sql}</pre> : <p className="soluk">{cevir('dba.sql-yok')}</p>}
    </>
  );
}

function Dugum({ d, ok }: { d: KilitDugumu; ok: boolean }) {
  return (
    <div className={ok ? 'dba-bekleyen' : 'dba-zincir-basi'} data-sid={hucre(d.satir, 'SID')}>
      <SatirBilgisi r={d.satir} ok={ok} />
      {d.bekleyenler.map((x, n) => (
        <Dugum key={n} d={x} ok />
      ))}
    </div>
  );
}

function KilitlerSekmesi({ veri }: { veri: Kilitler | undefined }) {
  const zincir = veri?.zincir ?? [];
  const objeler = veri?.objeler ?? [];
  const agac = useMemo(() => kilitAgaci(zincir), [zincir]);
  return (
    <div className="dba-kilitler">
      <section>
        <h3>{cevir('dba.bekleme-zinciri')}</h3>
        {zincir.length === 0 ? <p className="soluk">{cevir('dba.zincir-yok')}</p> : agac.map((d, n) => <Dugum key={n} d={d} ok={false} />)}
      </section>
      <section>
        <h3>{cevir('dba.kilitli-objeler')}</h3>
        {objeler.length === 0 ? (
          <p className="soluk">{veri?.objelerHata ?? cevir('dba.kilitli-yok')}</p>
        ) : (
          <table className="dba-tablo" data-alan="kilitli-objeler">
            <thead>
              <tr>
                <th>SID</th>
                <th>{cevir('ortak.owner')}</th>
                <th>{cevir('dba.obje')}</th>
                <th>{cevir('ortak.tip')}</th>
                <th>{cevir('dba.kilit-modu')}</th>
              </tr>
            </thead>
            <tbody>
              {objeler.map((o, n) => (
                <tr key={n}>
                  <td>{hucre(o, 'SID')}</td>
                  <td>{hucre(o, 'OWNER')}</td>
                  <td>{hucre(o, 'OBJECT_NAME')}</td>
                  <td>{objeTipi(hucre(o, 'OBJECT_TYPE'))}</td>
                  <td>{hucre(o, 'KILIT_MODU')}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </div>
  );
}

function objeTipi(tip: string): string {
  const anahtar = `obje-tip.${tip}`;
  const ceviri = cevir(anahtar);
  return dilYereli() === 'tr-TR' && ceviri !== anahtar ? `${ceviri} (${tip})` : tip;
}

function yerelDilim(): string {
  const dk = -new Date().getTimezoneOffset();
  const m = Math.abs(dk);
  return `${dk < 0 ? '-' : '+'}${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}`;
}

function AlertSekmesi(p: {
  satirlar: readonly SozlukSatiri[];
  yazilan: string;
  yaz: (m: string) => void;
  uygula: () => void;
  satir: number;
  satirSec: (n: number) => void;
  gun: number;
  gunSec: (n: number) => void;
}) {
  const [yalnizHata, yalnizHataAyarla] = useState(false);
  const dilim = hucre(p.satirlar[0], 'SUNUCU_DILIM').trim();
  const seviyeler: Record<string, string> = { '1': 'dba.alert-seviye-1', '2': 'dba.alert-seviye-2', '8': 'dba.alert-seviye-8', '16': 'dba.alert-seviye-16' };
  const satirlar = p.satirlar.map((r) => ({ r, sinif: alertSinifi(r) })).filter((x) => !yalnizHata || x.sinif !== 'normal');
  return (
    <div className="dba-alert">
      <div className="dba-arac-satiri">
        <input
          data-alan="alert-ara"
          placeholder={cevir('dba.alert-ara')}
          value={p.yazilan}
          onChange={(e) => p.yaz(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') p.uygula();
          }}
        />
        <select data-alan="alert-satir" value={p.satir} onChange={(e) => p.satirSec(Number(e.target.value))}>
          {ALERT_SATIRLARI.map((n) => (
            <option key={n} value={n}>{`${n} ${cevir('dba.alert-satir')}`}</option>
          ))}
        </select>
        <select data-alan="alert-gun" value={p.gun} onChange={(e) => p.gunSec(Number(e.target.value))}>
          {ALERT_GUNLERI.map((n) => (
            <option key={n} value={n}>
              {n === 1 ? cevir('dba.alert-gun-1') : cevir('dba.alert-gun', n)}
            </option>
          ))}
        </select>
        <button type="button" data-eylem="alert-ara" title={cevir('dba.alert-yenile')} aria-label={cevir('dba.alert-yenile')} onClick={p.uygula}>
          <Ikon ad="bul" boyut={14} />
        </button>
        <label className="dba-onay-kutusu">
          <input type="checkbox" data-alan="alert-yalniz-hata" checked={yalnizHata} onChange={(e) => yalnizHataAyarla(e.target.checked)} />
          {cevir('dba.alert-yalniz-hata')}
        </label>
        {dilim && dilim !== yerelDilim() && <span className="soluk">{cevir('dba.sunucu-saati', `UTC${dilim}`)}</span>}
      </div>
      {p.satirlar.length === 0 ? (
        <p className="soluk" data-alan="alert-bos">
          {p.gun === 1 ? cevir('dba.alert-bos-gun-1') : cevir('dba.alert-bos-gun', p.gun)}
        </p>
      ) : (
        <table className="dba-tablo" data-alan="alert-tablo">
          <thead>
            <tr>
              <th>{cevir('dba.alert-zaman')}</th>
              <th>{cevir('dba.alert-seviye')}</th>
              <th>{cevir('dba.alert-mesaj')}</th>
            </tr>
          </thead>
          <tbody>
            {satirlar.map(({ r, sinif }, n) => {
              const s = hucre(r, 'SEVIYE');
              return (
                <tr key={n} className={`alert-${sinif}`}>
                  <td className="soluk">{hucre(r, 'ZAMAN')}</td>
                  <td title={s}>{seviyeler[s] ? cevir(seviyeler[s]) : s}</td>
                  <td>{hucre(r, 'MESAJ')}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </div>
  );
}

const mb = (v: number) => `${sayiYaz(v)} MB`;

function RedoSekmesi({ veri }: { veri: Record<string, SozlukSatiri[] | null> | undefined }) {
  const redo = veri?.redo ?? [];
  const sw = veri?.switchSaatlik ?? [];
  const undo = (veri?.undo ?? []).slice(0, 24);
  const temp = veri?.temp ?? [];
  return (
    <div className="dba-redoundo">
      <section>
        <h3>{cevir('dba.ru-redo-baslik')}</h3>
        <table className="dba-tablo" data-alan="redo">
          <thead>
            <tr>
              {['dba.ru-redo-grup', 'dba.ru-redo-dizi', 'dba.ru-redo-boyut', 'dba.ru-redo-uye', 'dba.ru-redo-arsivlendi', 'ortak.durum'].map((k) => (
                <th key={k}>{cevir(k)}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {redo.map((r, n) => (
              <tr key={n} className={hucre(r, 'STATUS') === 'CURRENT' ? 'sorun' : ''}>
                <td>{hucre(r, 'GROUP#')}</td>
                <td>{hucre(r, 'SEQUENCE#')}</td>
                <td>{mb(sayi(hucre(r, 'MB')))}</td>
                <td>{hucre(r, 'MEMBERS')}</td>
                <td>{hucre(r, 'ARCHIVED')}</td>
                <td>{hucre(r, 'STATUS')}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
      <section>
        <h3>{cevir('dba.ru-switch-baslik')}</h3>
        {sw.length === 0 ? (
          <p className="soluk">{cevir('dba.ru-switch-yok')}</p>
        ) : (
          <table className="dba-tablo" data-alan="switch">
            <tbody>
              {sw.map((r, n) => (
                <tr key={n}>
                  <td>{hucre(r, 'SAAT')}</td>
                  <td>
                    <b>{grup(r, 'ADET')}</b>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
      <section>
        <h3>{cevir('dba.ru-undo-baslik')}</h3>
        <table className="dba-tablo" data-alan="undo">
          <thead>
            <tr>
              {['dba.ru-undo-donem', 'dba.ru-undo-blok', 'dba.ru-undo-islem', 'dba.ru-undo-sorgu-uzunluk', 'dba.ru-undo-hata'].map((k) => (
                <th key={k}>{cevir(k)}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {undo.map((r, n) => {
              const sorun = sayi(hucre(r, 'SSOLDERRCNT')) > 0 || sayi(hucre(r, 'NOSPACEERRCNT')) > 0;
              return (
                <tr key={n} className={sorun ? 'sorun' : ''}>
                  <td className="soluk">{`${hucre(r, 'BASLANGIC')} → ${hucre(r, 'BITIS')}`}</td>
                  <td>{grup(r, 'UNDOBLKS')}</td>
                  <td>{grup(r, 'TXNCOUNT')}</td>
                  <td>{hucre(r, 'MAXQUERYLEN')}</td>
                  <td className={sorun ? 'sorun-deger' : 'soluk'}>{`${sayi(hucre(r, 'SSOLDERRCNT'))} / ${sayi(hucre(r, 'NOSPACEERRCNT'))}`}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </section>
      <section>
        <h3>{cevir('dba.ru-temp-baslik')}</h3>
        <table className="dba-tablo" data-alan="temp">
          <thead>
            <tr>
              {['dba.tablespace', 'dba.ru-temp-doluluk', 'dba.ts-kullanilan', 'dba.ru-temp-bos', 'dba.ts-toplam'].map((k) => (
                <th key={k}>{cevir(k)}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {temp.map((r, n) => (
              <tr key={n}>
                <td>{hucre(r, 'TABLESPACE_NAME')}</td>
                <td>
                  <DolumCubugu deger={sayi(hucre(r, 'DOLULUK'))} />
                </td>
                <td>{mb(sayi(hucre(r, 'TOPLAM_MB')) - sayi(hucre(r, 'BOS_MB')))}</td>
                <td>{mb(sayi(hucre(r, 'BOS_MB')))}</td>
                <td>{mb(sayi(hucre(r, 'TOPLAM_MB')))}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
    </div>
  );
}

export type { DbaSekmesi };
