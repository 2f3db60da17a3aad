// The main window's git change notices: one card per project, merged from its git-degisiklik
// events, with Review (the git tab on the object), Later, and — for a project that commits and
// pushes automatically when the automatic result did not commit — Commit & Push of the card's
// own files after a question.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { gitCommit, gitDurum, gitPush, type GitDurumGirdisi, type GitProje } from '../api/komutlar';
import { useOlay } from '../api/useOlay';
import { cevir } from '../dil/cevir';
import { gitHataAyrintili, gitHatasiniCoz } from '../hata/gitHatasi';
import { Diyalog } from '../ortak/Diyalog';
import './git.css';
import { kartDosyalari, kartiGonder, type KartGonderici } from './bildirimGonder';
import { commitPushTeklifi, GitBildirimleri, yukuOku, type GitKarti } from './bildirimler';
import { gitHedefiIste } from './hedef';
import { gitOzetDeposu } from './ozetDeposu';

let mesajYaz: (m: string) => void = () => undefined;

export const gitBildirimleri = new GitBildirimleri(
  { kur: (ms, f) => setTimeout(f, ms), iptal: (k) => clearTimeout(k as ReturnType<typeof setTimeout>) },
  (m) => mesajYaz(m),
);

const gonderici: KartGonderici = {
  durum: (p) => gitDurum(p) as Promise<GitDurumGirdisi[]>,
  commit: (p, yollar, mesaj) => gitCommit(p, yollar, mesaj),
  push: (p) => gitPush(p),
};

function Kart({ kart, proje, mesaj }: { kart: GitKarti; proje: GitProje | undefined; mesaj: (m: string) => void }) {
  const [soru, soruAyarla] = useState<string[] | null>(null);
  const [gidiyor, gidiyorAyarla] = useState(false);
  const [hata, hataAyarla] = useState<string | null>(null);
  const tek = kart.objeler.length === 1 ? kart.objeler[0] : null;

  const sor = () => {
    hataAyarla(null);
    kartDosyalari(kart, gonderici).then(
      ({ yollar, baskaStaged }) => {
        if (baskaStaged > 0) hataAyarla(cevir('bildirim.git-oto-baska-staged', baskaStaged));
        else if (yollar.length) soruAyarla(yollar);
        else mesaj(cevir('bildirim.git-mesaj', kart.proje, cevir('git.temiz')));
      },
      (e: unknown) => hataAyarla(gitHataAyrintili(gitHatasiniCoz(e))),
    );
  };
  const gonder = (yollar: string[]) => {
    soruAyarla(null);
    gidiyorAyarla(true);
    kartiGonder(kart, yollar, gonderici).then(
      () => {
        mesaj(cevir('bildirim.git-mesaj', kart.proje, cevir('git.push-sonuc')));
        void gitOzetDeposu.tazele(kart.proje);
        gitBildirimleri.kapat(kart.proje);
      },
      (e: unknown) => {
        gidiyorAyarla(false);
        void gitOzetDeposu.tazele(kart.proje);
        hataAyarla(gitHataAyrintili(gitHatasiniCoz(e)));
      },
    );
  };

  return (
    <div className={kart.hatali ? 'bildirim bildirim-hata git-bildirim' : 'bildirim git-bildirim'} role={kart.hatali ? 'alert' : 'status'} data-proje={kart.proje}>
      <div className="bildirim-metin">
        <strong>{cevir(kart.hatali ? 'bildirim.git-oto-hata-baslik' : 'bildirim.git-baslik')}</strong>
        {tek ? (
          <>
            <div className="git-bildirim-obje">
              {tek.ad} <span className="git-bildirim-tip">{`${tek.tip} · ${tek.owner}`}</span>
            </div>
            <div>{cevir('bildirim.git-tek-metin', kart.proje)}</div>
          </>
        ) : (
          <div>{cevir('bildirim.git-grup-metin', kart.objeler.length)}</div>
        )}
        {kart.sonucMetni && <div className="git-bildirim-sonuc">{kart.sonucMetni}</div>}
        {hata && <div className="git-bildirim-hata">{hata}</div>}
      </div>
      <div className="bildirim-dugmeler">
        <button
          type="button"
          className="dugme birincil kucuk"
          data-eylem="git-bildirim-incele"
          onClick={() => {
            gitHedefiIste(kart.proje, { obje: tek });
            gitBildirimleri.kapat(kart.proje);
          }}
        >
          {cevir('bildirim.git-incele')}
        </button>
        {commitPushTeklifi(kart, proje) && (
          <button type="button" className="dugme kucuk" data-eylem="git-bildirim-commit-push" disabled={gidiyor} onClick={sor}>
            {cevir(gidiyor ? 'bildirim.git-gonderiliyor' : 'bildirim.git-commit-push')}
          </button>
        )}
        <button type="button" className="dugme kucuk" data-eylem="git-bildirim-sonra" onClick={() => gitBildirimleri.kapat(kart.proje)}>
          {cevir('bildirim.git-sonra')}
        </button>
      </div>
      {soru && (
        <Diyalog
          baslik={cevir('git.g1-commit-push-onay-baslik')}
          kapat={() => soruAyarla(null)}
          sinif="git-bildirim-onay"
          rol="alertdialog"
          altlik={
            <>
              <button type="button" className="dugme" data-eylem="git-onay-vazgec" onClick={() => soruAyarla(null)}>
                {cevir('git.vazgec')}
              </button>
              <button type="button" className="dugme birincil" data-eylem="git-onay-evet" onClick={() => gonder(soru)}>
                {cevir('bildirim.git-commit-push')}
              </button>
            </>
          }
        >
          <p>{cevir('git.g1-commit-push-onay', soru.length, kart.proje)}</p>
          <ul className="git-bildirim-yollar">
            {soru.map((y) => (
              <li key={y}>{y}</li>
            ))}
          </ul>
        </Diyalog>
      )}
    </div>
  );
}

/** The cards, fed by git-degisiklik; the automatic result's line also goes to the messages. */
export function GitBildirimKartlari({ projeler, mesaj }: { projeler: readonly GitProje[]; mesaj: (m: string) => void }) {
  useEffect(() => {
    mesajYaz = mesaj;
  }, [mesaj]);
  useOlay<unknown>('git-degisiklik', (y) => {
    const yuk = yukuOku(y);
    if (yuk) gitBildirimleri.olay(yuk);
  });
  const kartlar = useSyncExternalStore(gitBildirimleri.abone, gitBildirimleri.al);
  if (kartlar.length === 0) return null;
  return (
    <div className="git-bildirimler" data-bolum="git-bildirimler">
      {kartlar.map((k) => (
        <Kart key={k.proje} kart={k} proje={projeler.find((p) => p.ad === k.proje)} mesaj={mesaj} />
      ))}
    </div>
  );
}
