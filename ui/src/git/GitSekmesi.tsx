// The git tab: the project selector and, for the chosen project, its review: the changes and the
// staged changes, the chosen file's diff against HEAD, stage and unstage, the commit with the
// identity form, and the revert of one file. Without projects, the way to the settings window.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import {
  ekPencereAc,
  gitAyarNotlari,
  gitCommit,
  gitDalBilgisi,
  gitDiff,
  gitDosyaGeriAl,
  gitDurumDetay,
  gitDurumListesi,
  gitIzlenenListesi,
  gitKimlikAyarla,
  gitPull,
  gitPush,
  gitStage,
  gitUnstage,
  type GitDurumGirdisi,
  type GitDurumOzeti,
  type GitIzlenenDurumu,
  type GitProje,
} from '../api/komutlar';
import { useOlay } from '../api/useOlay';
import { useSanalListe } from '../baglanti/sanalListe';
import { cevir } from '../dil/cevir';
import { GitHataKutusu, gitHatasiniCoz } from '../hata/gitHatasi';
import { Diyalog } from '../ortak/Diyalog';
import { FarkEditoru } from './FarkEditoru';
import { gitHedefi, gitHedefineAbone } from './hedef';
import { CatismaBandi, CatismaGorunumu, CatismaListesi, IzlenenOzeti, SenkronDugmesi } from './IzlenenBolumu';
import { catismalar, dbHatasi, IzlenenDurumOkuyucu, type IzlenenDurumlari } from './izlenenDurumlari';
import {
  ayarNotuMetni,
  bolumlereAyir,
  bolumSayisi,
  GitIncelemesi,
  suz,
  topluEylem,
  ustbarSayisi,
  ustbarUzakMetni,
  uzakDugmeleri,
  yolObjesi,
  type IncelemeKomutlari,
} from './inceleme';
import { gitOzetDeposu, useGitOzetleri } from './ozetDeposu';
import { useGitProjeleri } from './projeler';
import './git.css';

export interface GitSekmesiOzellikleri {
  aktifBaglanti: string | null;
  /** Whether the tab is the one shown; coming forward counts as a focus. */
  aktif?: boolean;
  onObjeAc?: (owner: string, tip: string, ad: string) => void;
  onMesaj?: (metin: string) => void;
}

const GERCEK_KOMUTLAR: IncelemeKomutlari = {
  durum: gitDurumListesi,
  diff: gitDiff,
  stage: gitStage,
  unstage: gitUnstage,
  commit: gitCommit,
  kimlikAyarla: gitKimlikAyarla,
  geriAl: gitDosyaGeriAl,
  dalBilgisi: gitDalBilgisi,
  push: gitPush,
  pull: gitPull,
  ayarNotlari: gitAyarNotlari,
};

const OZETLER = { al: (p: string) => gitOzetDeposu.al()[p], tazele: (p: string) => gitOzetDeposu.tazele(p) };

const SATIR = 26;

export function GitSekmesi({ aktifBaglanti, aktif = true, onObjeAc, onMesaj }: GitSekmesiOzellikleri) {
  const { liste, hata } = useGitProjeleri();
  const [secili, seciliAyarla] = useState<string | null>(null);
  const hedef = useSyncExternalStore(gitHedefineAbone, gitHedefi);
  const proje = liste?.find((p) => p.ad === secili) ?? liste?.[0] ?? null;

  const mesajRef = useRef(onMesaj);
  mesajRef.current = onMesaj;
  const inceleme = useMemo(
    () => new GitIncelemesi({ komutlar: GERCEK_KOMUTLAR, mesaj: (m) => mesajRef.current?.(m), simdi: () => performance.now(), ozetler: OZETLER }),
    [],
  );

  const okuyucu = useMemo(() => new IzlenenDurumOkuyucu(gitDurumDetay, gitIzlenenListesi), []);
  const durumlar = useSyncExternalStore(okuyucu.abone, okuyucu.al);
  // a changed tracked list (the tracked-objects window) is checked again
  const izlenenAnahtari = proje ? `${proje.ad}\u0000${proje.tracked_objects.map((o) => `${o.owner}|${o.tip}|${o.ad}|${o.etkin}`).join('\u0000')}` : null;
  const oncekiIzlenen = useRef(izlenenAnahtari);
  useEffect(() => {
    const onceki = oncekiIzlenen.current;
    oncekiIzlenen.current = izlenenAnahtari;
    if (!proje || onceki === izlenenAnahtari || onceki === null || !onceki.startsWith(`${proje.ad}\u0000`)) return;
    void okuyucu.tazele(proje.ad);
  }, [izlenenAnahtari, proje, okuyucu]);

  // A request from another view names the project; its path is taken once the changes list it.
  const alinanHedef = useRef(0);
  useEffect(() => {
    if (!hedef || hedef.sayac === alinanHedef.current || !liste?.some((p) => p.ad === hedef.proje)) return;
    alinanHedef.current = hedef.sayac;
    seciliAyarla(hedef.proje);
    inceleme.hedefAc(hedef.proje, hedef.yol);
  }, [hedef, liste, inceleme]);

  const anahtar = proje ? `${proje.ad}\u0000${proje.klasor_yolu}\u0000${proje.remote_url ?? ''}` : null;
  const sonAnahtar = useRef<string | null | undefined>(undefined);
  useEffect(() => {
    const onceki = sonAnahtar.current;
    if (onceki === anahtar) return;
    sonAnahtar.current = anahtar;
    const ad = proje?.ad ?? null;
    okuyucu.sifirla();
    if (ad !== null) void okuyucu.tazele(ad);
    const oncekiAd = onceki == null ? null : onceki.split('\u0000')[0];
    // A request switched to this project already: its first read is under way.
    if (ad !== null && inceleme.al().proje === ad && oncekiAd !== ad) return;
    inceleme.projeSec(ad);
  }, [anahtar, proje, inceleme, okuyucu]);

  // The settings window, closed on another project than it was opened for, hands that one over.
  useOlay<unknown>('ga-kapandi', (ad) => {
    if (typeof ad === 'string' && ad !== proje?.ad && liste?.some((p) => p.ad === ad)) seciliAyarla(ad);
    else inceleme.ayarlarKapandi();
  });

  useEffect(() => {
    if (aktif) inceleme.odaklandi();
  }, [aktif, inceleme]);
  // A new summary (a fetch, a pull elsewhere, the background work) may mean new changes.
  const ozet = useGitOzetleri()[proje?.ad ?? ''];
  const oncekiOzet = useRef(ozet);
  useEffect(() => {
    if (oncekiOzet.current === ozet) return;
    const ilk = oncekiOzet.current === undefined;
    oncekiOzet.current = ozet;
    if (!ilk) {
      void inceleme.degisiklikleriOku(true);
      if (proje) void okuyucu.tazele(proje.ad);
    }
  }, [ozet, inceleme, okuyucu, proje]);
  useEffect(() => {
    const odak = () => {
      if (aktif && document.visibilityState === 'visible') inceleme.odaklandi();
    };
    window.addEventListener('focus', odak);
    document.addEventListener('visibilitychange', odak);
    return () => {
      window.removeEventListener('focus', odak);
      document.removeEventListener('visibilitychange', odak);
    };
  }, [aktif, inceleme]);

  const ayarlaraGit = () =>
    void ekPencereAc('git-ayarlar', { baslangicProje: proje?.ad ?? null, aktifBaglanti }).catch(() => undefined);

  if (liste === null) return <div className="git-sekme" data-git-sekme="yukleniyor" />;
  if (liste.length === 0) {
    return (
      <div className="git-sekme git-sekme-bos" data-git-sekme="bos">
        <h2>{cevir('git.bos-baslik')}</h2>
        <p>{cevir('git.bos-metin')}</p>
        {hata && <p className="git-sekme-hata">{hata}</p>}
        <button type="button" className="dugme birincil" data-eylem="git-ayarlara-git" onClick={ayarlaraGit}>
          {cevir('git.ayarlara-git')}
        </button>
      </div>
    );
  }
  return (
    <div className="git-sekme" data-git-sekme="projeli">
      <div className="git-sekme-ustbar">
        {liste.length > 1 ? (
          <label>
            {cevir('git.proje-sec')}{' '}
            <select data-alan="git-proje" value={proje?.ad ?? ''} onChange={(e) => seciliAyarla(e.target.value)}>
              {liste.map((p) => (
                <option key={p.ad} value={p.ad}>
                  {p.ad}
                </option>
              ))}
            </select>
          </label>
        ) : (
          <strong data-deger="git-proje">{proje?.ad}</strong>
        )}
        {proje && <Ustbar proje={proje} inceleme={inceleme} ozet={ozet} durumlar={durumlar} />}
        <span className="esnek" />
        <button type="button" className="dugme" data-eylem="git-yenile" onClick={() => {
            inceleme.yenile();
            if (proje) void okuyucu.tazele(proje.ad);
          }}>
          {cevir('git.g1-yenile')}
        </button>
        {proje && <UzakDugmeleriGorunumu proje={proje} inceleme={inceleme} ozet={ozet} />}
        <button type="button" className="dugme" data-eylem="git-ayarlara-git" onClick={ayarlaraGit}>
          {cevir('git.ayarlara-git')}
        </button>
      </div>
      {proje && (
        <Inceleme
          proje={proje}
          inceleme={inceleme}
          ayarlaraGit={ayarlaraGit}
          onObjeAc={onObjeAc}
          durumlar={durumlar}
          mesaj={(m) => mesajRef.current?.(m)}
          tazele={() => {
            void inceleme.degisiklikleriOku(true);
            void okuyucu.tazele(proje.ad);
            void OZETLER.tazele(proje.ad);
          }}
        />
      )}
    </div>
  );
}

function useInceleme(inceleme: GitIncelemesi) {
  return useSyncExternalStore(inceleme.abone, inceleme.al);
}

function Ustbar({
  proje,
  inceleme,
  ozet,
  durumlar,
}: {
  proje: GitProje;
  inceleme: GitIncelemesi;
  ozet: GitDurumOzeti | undefined;
  durumlar: IzlenenDurumlari;
}) {
  const d = useInceleme(inceleme);
  const dbHata = dbHatasi(durumlar);
  const uzak = proje.remote_url ? ustbarUzakMetni(ozet, d.fetchGuncel) : null;
  return (
    <>
      <span data-deger="git-baglanti">{cevir('git.ustbar-baglanti', proje.baglanti || '—')}</span>
      <span data-deger="git-klasor" title={proje.klasor_yolu}>
        {cevir('git.ustbar-klasor', proje.klasor_yolu)}
      </span>
      {d.dal !== null && d.dal !== '' && <span data-deger="git-dal">{cevir('git.ustbar-dal', d.dal)}</span>}
      {durumlar.okunuyor ? (
        <span data-deger="git-db-durum">{cevir('git.g2-db-okunuyor')}</span>
      ) : dbHata !== null ? (
        <span data-deger="git-db-durum" className="git-sekme-hata">
          {cevir('git.g2-db-okunamadi', gitHatasiniCoz(dbHata).metin)}
        </span>
      ) : null}
      <span data-deger="git-degisiklik-sayisi">{cevir('git.ustbar-degisiklik', String(ustbarSayisi(d, ozet)))}</span>
      {uzak && <span data-deger="git-uzak">{uzak}</span>}
    </>
  );
}

// Fetch, Pull and Push, with Push's confirmation.
function UzakDugmeleriGorunumu({ proje, inceleme, ozet }: { proje: GitProje; inceleme: GitIncelemesi; ozet: GitDurumOzeti | undefined }) {
  const d = useInceleme(inceleme);
  const [onay, onayAyarla] = useState(false);
  const k = uzakDugmeleri(!!proje.remote_url, ozet);
  const dugme = (eylem: 'fetch' | 'pull' | 'push', neden: string | null, metin: string, suruyor: string, bas: () => void) => (
    <button
      type="button"
      className="dugme"
      data-eylem={`git-${eylem}`}
      disabled={neden !== null || d.uzakSuruyor !== null}
      title={neden ? cevir(neden) : undefined}
      onClick={bas}
    >
      {cevir(d.uzakSuruyor === eylem ? suruyor : metin)}
    </button>
  );
  return (
    <>
      {dugme('fetch', k.fetch, 'git.ayar-fetch', 'git.ayar-fetch-ediliyor', () => void inceleme.fetch())}
      {dugme('pull', k.pull, 'git.ayar-pull', 'git.ayar-pull-ediliyor', () => void inceleme.pull())}
      {dugme('push', k.push, 'git.g1-push', 'git.push-ediliyor', () => onayAyarla(true))}
      {onay && (
        <Onay
          baslik="git.push-onay-baslik"
          metin={cevir('git.push-onay', proje.ad)}
          evet="git.push-evet"
          sinif="git-push-onay"
          kapat={() => onayAyarla(false)}
          onayla={() => {
            onayAyarla(false);
            void inceleme.push();
          }}
        />
      )}
    </>
  );
}

function Onay({
  baslik,
  metin,
  evet,
  sinif,
  kapat,
  onayla,
}: {
  baslik: string;
  metin: string;
  evet: string;
  sinif: string;
  kapat: () => void;
  onayla: () => void;
}) {
  return (
    <Diyalog
      baslik={cevir(baslik)}
      kapat={kapat}
      sinif={sinif}
      rol="alertdialog"
      altlik={
        <>
          <button type="button" className="dugme" data-eylem="git-onay-vazgec" onClick={kapat}>
            {cevir('git.vazgec')}
          </button>
          <button type="button" className="dugme birincil" data-eylem="git-onay-evet" onClick={onayla}>
            {cevir(evet)}
          </button>
        </>
      }
    >
      <p>{metin}</p>
    </Diyalog>
  );
}

interface IncelemeOzellikleri {
  proje: GitProje;
  inceleme: GitIncelemesi;
  ayarlaraGit: () => void;
  onObjeAc?: (owner: string, tip: string, ad: string) => void;
  durumlar: IzlenenDurumlari;
  mesaj: (m: string) => void;
  tazele: () => void;
}

function Inceleme({ proje, inceleme, ayarlaraGit, onObjeAc, durumlar, mesaj, tazele }: IncelemeOzellikleri) {
  const d = useInceleme(inceleme);
  const [catisma, catismaAyarla] = useState<GitIzlenenDurumu | null>(null);
  // choosing a file leaves the conflict; a conflict that is settled leaves as well
  const seciliYol = d.secili?.yol ?? null;
  useEffect(() => catismaAyarla(null), [seciliYol]);
  const acikCatisma = catisma && catismalar(durumlar.satirlar).some((c) => c.yol === catisma.yol) ? catisma : null;
  // the project's own list, with the last DDL times the latest check recorded
  const projeGorunumu = useMemo(() => {
    const sonDdl = new Map((durumlar.izlenenler ?? []).map((o) => [`${o.owner}|${o.tip}|${o.ad}`, o.last_ddl_time]));
    if (sonDdl.size === 0) return proje;
    return {
      ...proje,
      tracked_objects: proje.tracked_objects.map((o) => {
        const t = sonDdl.get(`${o.owner}|${o.tip}|${o.ad}`);
        return t === undefined ? o : { ...o, last_ddl_time: t };
      }),
    };
  }, [proje, durumlar.izlenenler]);
  const [geriAlinacak, geriAlinacakAyarla] = useState<GitDurumGirdisi | null>(null);
  const bolumler = useMemo(() => bolumlereAyir(d.degisiklikler ?? []), [d.degisiklikler]);
  const seciliGirdi = d.secili ? (d.degisiklikler?.find((g) => g.yol === d.secili?.yol) ?? null) : null;

  return (
    <div className="git-inceleme">
      <div className="git-sol">
        <input
          className="git-filtre"
          data-alan="git-filtre"
          type="search"
          placeholder={cevir('git.filtre-yer-tutucu')}
          value={d.filtre}
          onChange={(e) => inceleme.filtreAyarla(e.target.value)}
        />
        <SenkronDugmesi proje={proje} devreDisi={d.durumHatasi != null} mesaj={mesaj} bitti={tazele} />
        <Bolum
          tur="staged"
          baslik="git.staged-baslik"
          girdiler={bolumler.staged}
          d={d}
          inceleme={inceleme}
        />
        <Bolum
          tur="degisiklik"
          baslik="git.changes-baslik"
          girdiler={bolumler.degisiklik}
          d={d}
          inceleme={inceleme}
        />
        <CatismaListesi durumlar={durumlar} secili={acikCatisma?.yol ?? null} sec={catismaAyarla} />
        <IzlenenOzeti proje={projeGorunumu} />
      </div>
      <div className="git-sag">
        <AyarNotu d={d} inceleme={inceleme} />
        {d.eylemHatasi && (
          <GitHataKutusu
            hata={d.eylemHatasi}
            pull={{ calistir: () => void inceleme.pull(), suruyor: d.uzakSuruyor === 'pull' }}
            kapat={() => inceleme.eylemHatasiKapat()}
          />
        )}
        {!acikCatisma && !catismalar(durumlar.satirlar).some((c) => c.yol === seciliYol) && <CatismaBandi durumlar={durumlar} />}
        {acikCatisma ? (
          <CatismaGorunumu proje={proje} satir={acikCatisma} />
        ) : !d.secili || !seciliGirdi ? (
          <p className="git-fark-bos" data-git-fark="secilmedi">
            {cevir('git.diff-secilmedi')}
          </p>
        ) : (
          <FarkAlani
            proje={projeGorunumu}
            girdi={seciliGirdi}
            d={d}
            inceleme={inceleme}
            geriAl={() => geriAlinacakAyarla(seciliGirdi)}
            onObjeAc={onObjeAc}
          />
        )}
      </div>
      <div className="git-alt">
        <Altlik d={d} proje={proje} inceleme={inceleme} ayarlaraGit={ayarlaraGit} />
      </div>
      {geriAlinacak && (
        <GeriAlOnayi
          girdi={geriAlinacak}
          kapat={() => geriAlinacakAyarla(null)}
          onayla={() => {
            geriAlinacakAyarla(null);
            void inceleme.geriAl(geriAlinacak.yol);
          }}
        />
      )}
      {d.kimlikFormu && <KimlikFormu inceleme={inceleme} />}
    </div>
  );
}

type Durum = ReturnType<GitIncelemesi['al']>;

// The repository's signing, hooks or clean filters that commits made here go without: said once,
// until the user closes it.
function AyarNotu({ d, inceleme }: { d: Durum; inceleme: GitIncelemesi }) {
  const metin = ayarNotuMetni(d.ayarNotlari);
  if (metin === null) return null;
  return (
    <div className="git-ayar-notu" role="note" data-deger="git-ayar-notu">
      <span>{metin}</span>
      <button
        type="button"
        className="dugme kucuk"
        data-eylem="git-ayar-notu-kapat"
        aria-label={cevir('git.ayar-notu-kapat')}
        title={cevir('git.ayar-notu-kapat')}
        onClick={() => inceleme.ayarNotunuKapat()}
      >
        ✕
      </button>
    </div>
  );
}

function Bolum({
  tur,
  baslik,
  girdiler,
  d,
  inceleme,
}: {
  tur: 'degisiklik' | 'staged';
  baslik: string;
  girdiler: GitDurumGirdisi[];
  d: Durum;
  inceleme: GitIncelemesi;
}) {
  const gorunen = useMemo(() => suz(girdiler, d.filtre), [girdiler, d.filtre]);
  const acik = d.acik[tur];
  return (
    <section className={acik ? 'git-bolum acik' : 'git-bolum'} data-bolum={tur}>
      <button
        type="button"
        className="git-bolum-baslik"
        data-eylem={`git-bolum-${tur}`}
        aria-expanded={acik}
        onClick={() => inceleme.bolumAcKapa(tur)}
      >
        {acik ? '▾' : '▸'} {cevir(baslik, bolumSayisi(gorunen.length, girdiler.length, d.filtre))}
      </button>
      {acik && <BolumListesi gorunen={gorunen} secili={d.secili?.yol ?? null} inceleme={inceleme} />}
    </section>
  );
}

// Mounted while its section is open, so that the list follows the box it is drawn in.
function BolumListesi({ gorunen, secili, inceleme }: { gorunen: GitDurumGirdisi[]; secili: string | null; inceleme: GitIncelemesi }) {
  const kap = useRef<HTMLDivElement>(null);
  const { dilim, kaydirildi } = useSanalListe(kap, gorunen.length, SATIR);
  return (
    <div ref={kap} className="git-bolum-liste" onScroll={kaydirildi} role="list">
      <div style={{ height: dilim.ustBosluk }} />
      {gorunen.slice(dilim.bas, dilim.son).map((g) => (
        <Satir key={g.yol} g={g} secili={secili === g.yol} inceleme={inceleme} />
      ))}
      <div style={{ height: dilim.altBosluk }} />
    </div>
  );
}

function Satir({ g, secili, inceleme }: { g: GitDurumGirdisi; secili: boolean; inceleme: GitIncelemesi }) {
  const o = yolObjesi(g.yol);
  return (
    <div className={secili ? 'git-satir secili' : 'git-satir'} role="listitem" data-git-satir={g.yol} data-durum={g.durum} style={{ height: SATIR }}>
      <button type="button" className="git-satir-ad" data-eylem="git-dosya-sec" title={g.yol} onClick={() => void inceleme.dosyaSec(g.yol)}>
        <span className="git-satir-isim">{o ? o.ad : g.yol}</span>
        {o && <span className="git-satir-ek">{`${o.owner} · ${o.tip}`}</span>}
      </button>
      <span className={`git-rozet ${g.durum}`} title={cevir(`git.durum-${g.durum}`)}>
        {cevir(`git.durum-${g.durum}`)}
      </span>
      <button
        type="button"
        className="dugme kucuk"
        data-eylem="git-stage-degistir"
        title={cevir(g.staged ? 'git.unstage' : 'git.stage')}
        onClick={() => void inceleme.stageDegistir(g)}
      >
        {g.staged ? '−' : '+'}
      </button>
    </div>
  );
}

function FarkAlani({
  proje,
  girdi,
  d,
  inceleme,
  geriAl,
  onObjeAc,
}: {
  proje: GitProje;
  girdi: GitDurumGirdisi;
  d: Durum;
  inceleme: GitIncelemesi;
  geriAl: () => void;
  onObjeAc?: (owner: string, tip: string, ad: string) => void;
}) {
  const o = yolObjesi(girdi.yol);
  const izlenen = o ? proje.tracked_objects.find((t) => t.owner === o.owner && t.tip === o.tip && t.ad === o.ad) : undefined;
  const tek = girdi.durum === 'yeni' ? 'yeni' : girdi.durum === 'silindi' ? 'silindi' : null;
  return (
    <div className="git-fark" data-git-fark={girdi.yol}>
      <div className="git-fark-bilgi">
        {o && <div>{cevir('git.diff-meta-obje', o.ad)}</div>}
        {o && <div>{cevir('git.diff-meta-tip', o.tip, o.owner)}</div>}
        {o && (
          <div data-deger="git-son-db">
            {!izlenen ? cevir('git.g1-izlenmiyor') : izlenen.last_ddl_time ? cevir('git.diff-meta-son-db', izlenen.last_ddl_time) : cevir('git.g1-son-db-yok')}
          </div>
        )}
        <div>{cevir('git.diff-meta-dosya', girdi.yol)}</div>
        {tek && <div className="git-fark-not">{cevir(tek === 'yeni' ? 'git.g1-yeni-dosya' : 'git.g1-silinen-dosya')}</div>}
      </div>
      <div className="git-fark-eylemler">
        {o && onObjeAc && (
          <button type="button" className="dugme" data-eylem="git-obje-ac" onClick={() => onObjeAc(o.owner, o.tip, o.ad)}>
            {cevir('git.diff-obje-ac')}
          </button>
        )}
        <button type="button" className="dugme" data-eylem="git-fark-stage" onClick={() => void inceleme.stageDegistir(girdi)}>
          {cevir(girdi.staged ? 'git.unstage' : 'git.stage')}
        </button>
        <button type="button" className="dugme tehlikeli" data-eylem="git-geri-al" onClick={geriAl}>
          {cevir('git.diff-revert')}
        </button>
      </div>
      {d.secili?.hata ? (
        <p className="git-sekme-hata">{cevir('git.diff-okunamadi', d.secili.hata)}</p>
      ) : d.secili?.fark ? (
        <FarkEditoru eski={d.secili.fark.eski} yeni={d.secili.fark.yeni} tek={tek} />
      ) : (
        <div className="git-fark-editoru" data-hazir="0" />
      )}
    </div>
  );
}

function Altlik({ d, proje, inceleme, ayarlaraGit }: { d: Durum; proje: GitProje; inceleme: GitIncelemesi; ayarlaraGit: () => void }) {
  const [onay, onayAyarla] = useState(false);
  if (d.durumHatasi) {
    return (
      <div className="git-durum-hatasi" data-git-alt="hata">
        <strong>{cevir('git.durum-okunamadi')}</strong>
        <span>{d.durumHatasi.metin}</span>
        <button type="button" className="dugme" data-eylem="git-ayarlara-git" onClick={ayarlaraGit}>
          {cevir('git.ayarlara-git')}
        </button>
      </div>
    );
  }
  if (d.degisiklikler === null) return <p data-git-alt="okunuyor">{cevir('git.durum-okunuyor')}</p>;
  if (d.degisiklikler.length === 0) return <p className="git-temiz" data-git-alt="temiz">{cevir('git.temiz')}</p>;
  const stagedVar = d.degisiklikler.some((g) => g.staged);
  const toplu = topluEylem(d.degisiklikler);
  return (
    <div className="git-commit" data-git-alt="commit">
      <textarea
        data-alan="git-commit-mesaj"
        rows={2}
        placeholder={cevir('git.commit-mesaj-yer-tutucu')}
        value={d.commitMesaji}
        onChange={(e) => inceleme.commitMesajiAyarla(e.target.value)}
        onKeyDown={(e) => {
          // Ctrl+Enter commits, as in the editors' own commit boxes.
          if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
            e.preventDefault();
            void inceleme.commit();
          }
        }}
      />
      {!stagedVar && <span className="git-uyari" data-deger="git-stage-once">{cevir('git.stage-once-uyari')}</span>}
      <div className="git-commit-dugmeler">
        <button type="button" className="dugme" data-eylem="git-tumu" onClick={() => void inceleme.tumunuDegistir()}>
          {cevir(toplu.tur === 'unstage' ? 'git.tumunu-unstage' : 'git.tumunu-stage')}
        </button>
        <button
          type="button"
          className="dugme birincil"
          data-eylem="git-commit"
          disabled={!inceleme.commitYapilabilir()}
          onClick={() => void inceleme.commit()}
        >
          {cevir(d.commitSuruyor && d.uzakSuruyor !== 'push' ? 'git.commit-ediliyor' : 'git.commit-buton')}
        </button>
        <button
          type="button"
          className="dugme"
          data-eylem="git-commit-push"
          disabled={!inceleme.commitYapilabilir() || !proje.remote_url || d.uzakSuruyor !== null}
          title={proje.remote_url ? undefined : cevir('git.push-remote-yok')}
          onClick={() => onayAyarla(true)}
        >
          {cevir(d.commitSuruyor && d.uzakSuruyor === 'push' ? 'git.commit-push-ediliyor' : 'git.commit-push-buton')}
        </button>
      </div>
      {onay && (
        <Onay
          baslik="git.g1-commit-push-onay-baslik"
          metin={cevir('git.g1-commit-push-onay', d.degisiklikler.filter((g) => g.staged).length, proje.ad)}
          evet="git.commit-push-buton"
          sinif="git-commit-push-onay"
          kapat={() => onayAyarla(false)}
          onayla={() => {
            onayAyarla(false);
            void inceleme.commitVePush();
          }}
        />
      )}
    </div>
  );
}

function GeriAlOnayi({ girdi, kapat, onayla }: { girdi: GitDurumGirdisi; kapat: () => void; onayla: () => void }) {
  const yeni = girdi.durum === 'yeni';
  return (
    <Diyalog
      baslik={cevir('git.revert-onay-baslik')}
      kapat={kapat}
      sinif="git-geri-al-onay"
      rol="alertdialog"
      altlik={
        <>
          <button type="button" className="dugme" data-eylem="git-geri-al-vazgec" onClick={kapat}>
            {cevir('git.vazgec')}
          </button>
          <button type="button" className="dugme tehlikeli" data-eylem="git-geri-al-evet" onClick={onayla}>
            {cevir(yeni ? 'git.g1-revert-yeni-buton' : 'git.diff-revert')}
          </button>
        </>
      }
    >
      <p>{cevir(yeni ? 'git.g1-revert-yeni-onay' : 'git.diff-revert-onay', girdi.yol)}</p>
    </Diyalog>
  );
}

function KimlikFormu({ inceleme }: { inceleme: GitIncelemesi }) {
  const [ad, adAyarla] = useState('');
  const [eposta, epostaAyarla] = useState('');
  const [suruyor, suruyorAyarla] = useState(false);
  const ilk = useRef<HTMLInputElement>(null);
  useEffect(() => ilk.current?.focus(), []);
  const gecerli = ad.trim() !== '' && eposta.trim() !== '' && !suruyor;
  const kaydet = () => {
    if (!gecerli) return;
    suruyorAyarla(true);
    void inceleme.kimlikKaydetVeDene(ad, eposta).finally(() => suruyorAyarla(false));
  };
  return (
    <Diyalog
      baslik={cevir('git.kimlik-baslik')}
      kapat={() => inceleme.kimlikFormunuKapat()}
      kilitli={suruyor}
      sinif="git-kimlik-formu"
      altlik={
        <>
          <button type="button" className="dugme" data-eylem="git-kimlik-vazgec" disabled={suruyor} onClick={() => inceleme.kimlikFormunuKapat()}>
            {cevir('git.vazgec')}
          </button>
          <button type="button" className="dugme birincil" data-eylem="git-kimlik-kaydet" disabled={!gecerli} onClick={kaydet}>
            {cevir('git.kimlik-kaydet-dene')}
          </button>
        </>
      }
    >
      <form
        onSubmit={(e) => {
          e.preventDefault();
          kaydet();
        }}
      >
        <p>{cevir('git.kimlik-aciklama')}</p>
        <label>
          {cevir('git.kimlik-ad')}
          <input ref={ilk} data-alan="git-kimlik-ad" value={ad} onChange={(e) => adAyarla(e.target.value)} />
        </label>
        <label>
          {cevir('git.kimlik-eposta')}
          <input data-alan="git-kimlik-eposta" type="email" value={eposta} onChange={(e) => epostaAyarla(e.target.value)} />
        </label>
        <button type="submit" hidden />
      </form>
    </Diyalog>
  );
}
