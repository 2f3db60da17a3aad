// The Jobs tab of the DBA panel: every scheduler job with its state and failures, filtered as
// the DBA types; a job's last runs in the box below the list, with the jump to the alert log;
// enabling or disabling a job after the confirmation.
import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { dbaJobCalismalari, dbaJobDegistir, dbaJoblar, type SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hataMetni } from '../hata/hataMetni';
import { Ikon } from '../ortak/Ikon';
import { KapatDugmesi } from '../ortak/KapatDugmesi';
import { useSanalListe } from '../baglanti/sanalListe';
import { OnayDiyalogu } from './diyaloglar';
import { alertTerimi, gecikmisJob, hataNo, jobSuz, sorunluJob, yerelDilim } from './jobMantik';
import { hucre, type DbaSekmesi } from './mantik';
import type { SekmeBaglami, SekmeSatiri } from './sekmeSatiri';

const liste = (v: unknown): SozlukSatiri[] => (Array.isArray(v) ? (v as SozlukSatiri[]) : []);
const SATIR_YUKSEKLIGI = 22;

/** The selected job: its runs once they came, or the error of asking for them. */
interface JobSecimi {
  owner: string;
  job: string;
  calismalar: SozlukSatiri[] | null;
  hata: string | null;
  /** Tells one selection's reply from another's. */
  n: number;
}

const SECIM = 'jobSecili';
let secimSayaci = 0;

const BASLIKLAR = ['ortak.owner', 'dba.job', 'ortak.durum', 'dba.job-hata', 'dba.job-son', 'dba.job-sonraki', 'dba.job-aralik', ''];

function JobKutusu({ secim, kapat, alertAra }: { secim: JobSecimi; kapat: () => void; alertAra: () => void }) {
  const kutu = useRef<HTMLDivElement>(null);
  const anahtar = `${secim.owner}.${secim.job}`;
  // the first time a job is shown, the box comes into view
  useEffect(() => {
    kutu.current?.scrollIntoView?.({ block: 'nearest' });
  }, [anahtar]);
  const calismalar = secim.calismalar;
  return (
    <div ref={kutu} className="dba-job-kutusu" data-alan="job-kutusu" data-job={anahtar}>
      <div className="dba-job-kutusu-baslik">
        <b>{anahtar}</b>
        <span className="soluk">{cevir('dba.job-son-calismalar')}</span>
        <button type="button" className="kucuk" data-eylem="job-alert-ara" onClick={alertAra}>
          {cevir('dba.job-alert-ara')}
        </button>
        <span className="esnek" />
        <KapatDugmesi kapat={kapat} />
      </div>
      {secim.hata !== null ? (
        <p className="dba-hata" role="alert">{secim.hata}</p>
      ) : calismalar === null ? (
        <p className="soluk">{cevir('ortak.yukleniyor')}</p>
      ) : calismalar.length === 0 ? (
        <p className="soluk">{cevir('dba.job-calisma-yok')}</p>
      ) : (
        <table className="dba-tablo" data-alan="job-calismalari">
          <thead>
            <tr>
              <th>{cevir('dba.job-zaman')}</th>
              <th>{cevir('ortak.durum')}</th>
              <th>ORA</th>
              <th>{cevir('dba.job-sure')}</th>
              <th>{cevir('dba.job-bilgi')}</th>
            </tr>
          </thead>
          <tbody>
            {calismalar.map((c, n) => (
              <tr key={n} className={hucre(c, 'DURUM') !== 'SUCCEEDED' ? 'sorun' : ''}>
                <td>{hucre(c, 'ZAMAN')}</td>
                <td>{hucre(c, 'DURUM')}</td>
                <td>{hataNo(c)}</td>
                <td>{hucre(c, 'SURE')}</td>
                <td>
                  <pre className="dba-sql">{hucre(c, 'BILGI')}</pre>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
}

/** What a job's row is handed: its row, whether it is the selected job, and the two actions. */
interface JobSatiriOzellikleri {
  r: SozlukSatiri;
  secili: boolean;
  sec: (r: SozlukSatiri) => void;
  degistirSor: (r: SozlukSatiri) => void;
}

// One job's row: drawn again only when its row or its selection changes.
const JobSatiri = memo(function JobSatiri({ r, secili, sec, degistirSor }: JobSatiriOzellikleri) {
  const owner = hucre(r, 'OWNER');
  const job = hucre(r, 'JOB_NAME');
  const acik = hucre(r, 'ENABLED') === 'TRUE';
  const hata = Number(hucre(r, 'FAILURE_COUNT')) > 0;
  const gec = gecikmisJob(r);
  return (
    <tr
      data-job={`${owner}.${job}`}
      className={[sorunluJob(r) ? 'sorun' : '', secili ? 'secili' : ''].filter(Boolean).join(' ')}
      onClick={() => sec(r)}
    >
      <td>{owner}</td>
      <td>{job}</td>
      <td>{hucre(r, 'STATE')}</td>
      <td className={hata ? 'sorun-deger' : ''}>{hucre(r, 'FAILURE_COUNT')}</td>
      <td>{hucre(r, 'SON_CALISMA')}</td>
      <td className={gec ? 'sorun-deger' : ''} title={gec ? cevir('dba.job-gecikmis') : undefined} data-gecikmis={gec || undefined}>
        {gec ? `${hucre(r, 'SONRAKI_CALISMA')} ⚠` : hucre(r, 'SONRAKI_CALISMA')}
      </td>
      <td title={hucre(r, 'REPEAT_INTERVAL')}>{hucre(r, 'REPEAT_INTERVAL')}</td>
      <td>
        <button
          type="button"
          className="ikon-dugme"
          data-eylem="job-degistir"
          title={cevir(acik ? 'dba.job-durdur-ipucu' : 'dba.job-etkinlestir-ipucu')}
          aria-label={cevir(acik ? 'dba.job-durdur-ipucu' : 'dba.job-etkinlestir-ipucu')}
          onClick={(e) => {
            e.stopPropagation();
            degistirSor(r);
          }}
        >
          <Ikon ad="guc" boyut={14} />
        </button>
      </td>
    </tr>
  );
});

/**
 * The list of the jobs kept by the filters, drawn only where it can be seen. It is mounted with
 * its box, so the virtual list reads that box's height from the first frame rather than assuming
 * a tall one and drawing twice the rows it shows.
 */
function JobListesi({ satirlar, secim, sec, degistirSor }: {
  satirlar: readonly SozlukSatiri[];
  secim: JobSecimi | null;
  sec: (r: SozlukSatiri) => void;
  degistirSor: (r: SozlukSatiri) => void;
}) {
  const listeKutusu = useRef<HTMLDivElement>(null);
  const { dilim, kaydirildi } = useSanalListe(listeKutusu, satirlar.length, SATIR_YUKSEKLIGI);
  return (
    <div className="dba-liste dba-job-liste" ref={listeKutusu} onScroll={kaydirildi}>
      <table className="dba-tablo dba-oturum-tablo" data-alan="joblar" data-adet={satirlar.length}>
        <thead>
          <tr>
            {BASLIKLAR.map((k, i) => (
              <th key={i}>{k === '' ? '' : cevir(k)}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {dilim.ustBosluk > 0 && <tr className="dba-bosluk" style={{ height: dilim.ustBosluk }} aria-hidden />}
          {/* a row is keyed by its place in the list: a filter keystroke changes the text of the
              rows in view rather than building them anew, and a scroll keeps the rows that stay */}
          {satirlar.slice(dilim.bas, dilim.son).map((r, i) => (
            <JobSatiri
              key={dilim.bas + i}
              r={r}
              secili={secim !== null && secim.owner === hucre(r, 'OWNER') && secim.job === hucre(r, 'JOB_NAME')}
              sec={sec}
              degistirSor={degistirSor}
            />
          ))}
          {dilim.altBosluk > 0 && <tr className="dba-bosluk" style={{ height: dilim.altBosluk }} aria-hidden />}
        </tbody>
      </table>
    </div>
  );
}

function JoblarSekmesi({ veri, durum, durumAyarla, baglanti, prod, mesaj, yenile, alertAra }: SekmeBaglami) {
  const [onay, onayAyarla] = useState<SozlukSatiri | null>(null);
  const hepsi = useMemo(() => liste(veri), [veri]);
  const filtre = typeof durum.jobFiltre === 'string' ? durum.jobFiltre : '';
  const yalnizHatali = durum.jobYalnizHatali === true;
  const satirlar = useMemo(() => jobSuz(hepsi, filtre, yalnizHatali), [hepsi, filtre, yalnizHatali]);
  const secim = (durum[SECIM] as JobSecimi | null | undefined) ?? null;
  // what is selected at the moment a reply comes
  const guncelSecim = useRef(secim);
  guncelSecim.current = secim;
  const dilimSunucu = hucre(hepsi[0], 'SUNUCU_DILIM').trim();
  const gecikmis = useMemo(() => hepsi.filter(gecikmisJob).length, [hepsi]);

  const sec = (r: SozlukSatiri) => {
    const owner = hucre(r, 'OWNER');
    const job = hucre(r, 'JOB_NAME');
    const n = ++secimSayaci;
    durumAyarla(SECIM, { owner, job, calismalar: null, hata: null, n } satisfies JobSecimi);
    const uygula = (degisen: Partial<JobSecimi>) => {
      const g = guncelSecim.current;
      // a reply for a job no longer selected is dropped
      if (!g || g.n !== n) return;
      const yeni = { ...g, ...degisen };
      guncelSecim.current = yeni;
      durumAyarla(SECIM, yeni);
    };
    dbaJobCalismalari(baglanti, owner, job).then(
      (c) => uygula({ calismalar: Array.isArray(c) ? c : [] }),
      (e: unknown) => uygula({ calismalar: [], hata: hataMetni(e) }),
    );
  };
  // the rows are handed one unchanging action that runs the current one, so a keystroke leaves
  // the rows it does not change as they were
  const guncelSec = useRef(sec);
  guncelSec.current = sec;
  const satirSec = useCallback((r: SozlukSatiri) => guncelSec.current(r), []);

  const degistir = (r: SozlukSatiri) => {
    const etkin = hucre(r, 'ENABLED') !== 'TRUE';
    const baslik = cevir(etkin ? 'dba.job-etkinlestir-baslik' : 'dba.job-durdur-baslik');
    onayAyarla(null);
    dbaJobDegistir(baglanti, hucre(r, 'OWNER'), hucre(r, 'JOB_NAME'), etkin).then(
      (m) => {
        mesaj(m);
        yenile();
      },
      (e: unknown) => mesaj(cevir('dba.eylem-hatasi', baslik, hataMetni(e)), true),
    );
  };

  const onayEtkin = onay ? hucre(onay, 'ENABLED') !== 'TRUE' : false;
  const onayAdi = onay ? `${hucre(onay, 'OWNER')}.${hucre(onay, 'JOB_NAME')}` : '';
  return (
    <div className="dba-joblar">
      <div className="dba-arac-satiri">
        <input
          data-alan="job-filtre"
          placeholder={cevir('dba.job-filtre')}
          aria-label={cevir('dba.job-filtre')}
          value={filtre}
          onChange={(e) => durumAyarla('jobFiltre', e.target.value)}
        />
        <label className="dba-onay-kutusu">
          <input type="checkbox" data-alan="job-yalniz-hatali" checked={yalnizHatali} onChange={(e) => durumAyarla('jobYalnizHatali', e.target.checked)} />
          {cevir('dba.job-yalniz-hatali')}
        </label>
        {dilimSunucu && dilimSunucu !== yerelDilim() && <span className="soluk">{cevir('dba.sunucu-saati', `UTC${dilimSunucu}`)}</span>}
      </div>
      {hepsi.length === 0 ? (
        <p className="soluk">{cevir('dba.job-bos')}</p>
      ) : (
        <JobListesi satirlar={satirlar} secim={secim} sec={satirSec} degistirSor={onayAyarla} />
      )}
      {secim && (
        <JobKutusu
          secim={secim}
          kapat={() => durumAyarla(SECIM, null)}
          alertAra={() => alertAra(alertTerimi(secim.calismalar ?? [], secim.job))}
        />
      )}
      {gecikmis > 0 && (
        <p className="dba-uyari" role="status" data-alan="job-gecikmis-uyari">
          {cevir('dba.job-gecikmis-uyari', sayiYaz(gecikmis))}
        </p>
      )}
      {onay && (
        <OnayDiyalogu
          baslik={cevir(onayEtkin ? 'dba.job-etkinlestir-baslik' : 'dba.job-durdur-baslik')}
          detay={cevir(onayEtkin ? 'dba.job-etkinlestir-detay' : 'dba.job-durdur-detay', onayAdi)}
          prod={prod}
          kapat={() => onayAyarla(null)}
          onayla={() => degistir(onay)}
        />
      )}
    </div>
  );
}

export const JOB_SEKMELERI: Partial<Record<DbaSekmesi, SekmeSatiri>> = {
  joblar: { yukle: (b) => dbaJoblar(b), Gorunum: JoblarSekmesi, baglantiyaBagli: [SECIM] },
};
