// The git settings window: the projects of the git side, their details, and the form in which
// one is created or edited, with its folder question, secret and delete confirmation. It talks
// to the main window only through window events.
import { useCallback, useEffect, useRef, useState } from 'react';
import { cekirdekAl } from '../api/olay';
import {
  gitAnahtarSec,
  gitAuthSifreKaydet,
  gitFormDenetle,
  gitKlasorAc,
  gitKlasorSec,
  gitProjeListesi,
  gitProjeOlustur,
  gitProjeSil,
  type GitProje,
} from '../api/komutlar';
import { baglantiListesi } from '../baglanti/tanim';
import { gecerliPencere } from '../cerceve/pencere';
import { cevir } from '../dil/cevir';
import { gitHatasiniCoz } from '../hata/gitHatasi';
import { hataMetni } from '../hata/hataMetni';
import { anaPencereyeMesaj } from '../ortak/anaPencereMesaji';
import { Diyalog } from '../ortak/Diyalog';
import { useEscKapat } from '../ortak/escYigini';
import { useIkincilIstek } from '../ortak/ikincilIstek';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import {
  acikHttpMi,
  alanDegistir,
  alanHatalari,
  AUTH_YONTEMLERI,
  bosProjeFormu,
  formuProjeye,
  klasorSorusu,
  projedenForm,
  sirAlaniVar,
  yontemAnahtari,
  type AlanHatalari,
  type AuthYontemAdi,
  type FormAlani,
  type GitProjeFormu,
} from './mantik';
import { UzakEylemleri } from './UzakEylemleri';
import './git-ayarlar.css';

export interface GitAyarlarIstegi {
  baslangicProje: string | null;
  aktifBaglanti: string | null;
}

const ETIKET = 'git-ayarlar';
const BOS_ISTEK: GitAyarlarIstegi = { baslangicProje: null, aktifBaglanti: null };

async function olayGonder(ad: string, yuk: unknown): Promise<void> {
  const c = await cekirdekAl();
  await c.emit(ad, yuk);
}
const gonder = (ad: string, yuk: unknown) => void olayGonder(ad, yuk).catch(() => undefined);

interface FormDurumu {
  duzenlenen: string | null;
  alanlar: GitProjeFormu;
  hatalar: AlanHatalari;
  genelHata: string | null;
  sirVar: boolean;
  soru: { anahtar: string; yol: string } | null;
  kaydediliyor: boolean;
}

export function GitAyarlarPenceresi() {
  const { istek, surum } = useIkincilIstek<GitAyarlarIstegi>(ETIKET, BOS_ISTEK, true);
  const [liste, listeAyarla] = useState<GitProje[] | null>(null);
  const [baglantilar, baglantilarAyarla] = useState<string[]>([]);

  useEffect(() => {
    void gitProjeListesi().then(listeAyarla, () => listeAyarla([]));
    void baglantiListesi().then(
      (l) => baglantilarAyarla(l.map((b) => b.ad)),
      () => baglantilarAyarla([]),
    );
  }, []);

  const gosterildi = useRef(false);
  useEffect(() => {
    if (istek === undefined || liste === null || gosterildi.current) return;
    gosterildi.current = true;
    return boyamadanSonra(() => void pencereyiAc(cevir('git-ayarlar.pencere')));
  }, [istek, liste]);

  if (istek === undefined || liste === null) return null;
  // A new request rebuilds the view with fresh state; the loaded list stays.
  return <Icerik key={surum} istek={istek ?? BOS_ISTEK} liste={liste} listeAyarla={listeAyarla} baglantilar={baglantilar} />;
}

interface IcerikOzellikleri {
  istek: GitAyarlarIstegi;
  liste: GitProje[];
  listeAyarla: (l: GitProje[]) => void;
  baglantilar: string[];
}

function Icerik({ istek, liste, listeAyarla, baglantilar }: IcerikOzellikleri) {
  const [secili, seciliAyarla] = useState<string | null>(() =>
    liste.some((p) => p.ad === istek.baslangicProje) ? istek.baslangicProje : (liste[0]?.ad ?? null),
  );
  const [form, formAyarla] = useState<FormDurumu | null>(null);
  const [silinecek, silinecekAyarla] = useState<string | null>(null);
  const [siliniyor, siliniyorAyarla] = useState(false);
  const proje = liste.find((p) => p.ad === secili) ?? null;
  const seciliRef = useRef(secili);
  seciliRef.current = secili;

  const mesaj = (metin: string) => anaPencereyeMesaj(metin);

  const yeniForm = useCallback(
    () =>
      formAyarla({
        duzenlenen: null,
        alanlar: bosProjeFormu(istek.aktifBaglanti),
        hatalar: {},
        genelHata: null,
        sirVar: false,
        soru: null,
        kaydediliyor: false,
      }),
    [istek.aktifBaglanti],
  );

  // With no project the form for a new one opens at once.
  const ilkAcilis = useRef(true);
  useEffect(() => {
    if (ilkAcilis.current && liste.length === 0) yeniForm();
    ilkAcilis.current = false;
  }, [liste.length, yeniForm]);

  const duzenle = (p: GitProje) => {
    formAyarla({ duzenlenen: p.ad, alanlar: projedenForm(p), hatalar: {}, genelHata: null, sirVar: false, soru: null, kaydediliyor: false });
    void gitFormDenetle(p.ad, null).then(
      (d) => formAyarla((f) => (f && f.duzenlenen === p.ad ? { ...f, sirVar: d.sir_var } : f)),
      () => undefined,
    );
  };

  const kapat = useCallback(() => {
    gonder('ga-kapandi', seciliRef.current);
    void gecerliPencere().yokEt().catch(() => undefined);
  }, []);
  useEscKapat(form === null && silinecek === null, kapat);

  // The window frame's close: the main window keeps its own project.
  useEffect(() => {
    let birak: (() => void) | undefined;
    let gecerli = true;
    void gecerliPencere()
      .kapatmaIstendiginde(() => {
        gonder('ga-kapandi', null);
        void gecerliPencere().yokEt().catch(() => undefined);
      })
      .then((b) => {
        if (gecerli) birak = b;
        else b();
      }, () => undefined);
    return () => {
      gecerli = false;
      birak?.();
    };
  }, []);

  const alan = <K extends FormAlani>(ad: K, deger: GitProjeFormu[K]) =>
    formAyarla((f) => (f ? { ...f, alanlar: alanDegistir(f.alanlar, ad, deger), hatalar: { ...f.hatalar, [ad]: undefined }, genelHata: null } : f));

  const kaydet = async (klasorOnay: boolean) => {
    if (!form || form.kaydediliyor) return;
    const f = form.alanlar;
    const hatalar = alanHatalari(f);
    formAyarla({ ...form, genelHata: null, soru: null, hatalar, kaydediliyor: true });
    if (f.authYontem === 'ssh_anahtar_dosyasi' && !hatalar.ozelAnahtarYolu) {
      const yol = f.ozelAnahtarYolu.trim();
      const d = await gitFormDenetle(null, yol).catch(() => null);
      if (d && d.anahtar_var === false) hatalar.ozelAnahtarYolu = cevir('git.form-hata-anahtar-yok', yol);
    }
    if (Object.values(hatalar).some(Boolean)) {
      formAyarla((x) => x && { ...x, hatalar, kaydediliyor: false });
      return;
    }
    const duzenlenen = liste.find((p) => p.ad === form.duzenlenen) ?? null;
    const kayit = formuProjeye(f, duzenlenen);
    let yeniListe: GitProje[];
    try {
      yeniListe = await gitProjeOlustur(kayit, klasorOnay);
    } catch (e) {
      const metin = hataMetni(e);
      const soru = klasorSorusu(metin);
      formAyarla((x) => x && { ...x, kaydediliyor: false, soru, genelHata: soru ? null : gitHatasiniCoz(e).metin });
      return;
    }
    // The secret exactly as typed; only the blank test trims.
    if (f.sir.trim() !== '' && sirAlaniVar(f.authYontem)) {
      try {
        await gitAuthSifreKaydet(kayit.ad, f.sir);
      } catch (e) {
        formAyarla((x) => x && { ...x, kaydediliyor: false, genelHata: gitHatasiniCoz(e).metin });
        return;
      }
    }
    listeAyarla(yeniListe);
    gonder('ga-projeler', yeniListe);
    seciliAyarla(kayit.ad);
    formAyarla(null);
    gonder('git-durum-tazele', kayit.ad);
    mesaj(cevir('git.proje-kaydedildi', kayit.ad));
  };

  const sil = async () => {
    if (silinecek === null) return;
    siliniyorAyarla(true);
    try {
      const kalan = await gitProjeSil(silinecek);
      listeAyarla(kalan);
      gonder('ga-projeler', kalan);
      if (secili === silinecek) seciliAyarla(kalan[0]?.ad ?? null);
      mesaj(cevir('git.proje-silindi', silinecek));
    } catch (e) {
      mesaj(gitHatasiniCoz(e).metin);
    } finally {
      siliniyorAyarla(false);
      silinecekAyarla(null);
    }
  };

  const klasorAc = (ad: string) => void gitKlasorAc(ad).catch((e: unknown) => mesaj(gitHatasiniCoz(e).metin));

  return (
    <div className="git-ayarlar" data-pencere="git-ayarlar">
      <h1 className="git-ayarlar-baslik">{cevir('git.ayarlara-git')}</h1>
      <div className="git-ayarlar-proje-satiri">
        <label>
          {cevir('git.ayar-proje-sec-yer-tutucu')}{' '}
          <select
            data-alan="ga-proje"
            value={secili ?? ''}
            disabled={liste.length === 0}
            onChange={(e) => seciliAyarla(e.target.value === '' ? null : e.target.value)}
          >
            <option value="">—</option>
            {liste.map((p) => (
              <option key={p.ad} value={p.ad}>
                {p.ad}
              </option>
            ))}
          </select>
        </label>
        <button type="button" className={liste.length === 0 ? 'dugme birincil' : 'dugme'} data-eylem="ga-yeni" onClick={yeniForm}>
          {cevir('git.yeni-proje')}
        </button>
      </div>
      {liste.length === 0 && <p className="git-ayarlar-bos">{cevir('git.bos-liste')}</p>}
      {proje && (
        <section className="git-ayarlar-detay" data-proje={proje.ad}>
          <dl>
            <dt>{cevir('git.ustbar-baglanti', '').trim()}</dt>
            <dd data-deger="baglanti">{proje.baglanti || '—'}</dd>
            <dt>{cevir('git.kolon-klasor')}</dt>
            <dd data-deger="klasor">{proje.klasor_yolu}</dd>
            <dt>{cevir('git.kolon-remote')}</dt>
            <dd data-deger="remote">{proje.remote_url ?? '—'}</dd>
            <dt>{cevir('git.kolon-auth')}</dt>
            <dd data-deger="auth">{cevir(yontemAnahtari(proje.auth.yontem))}</dd>
          </dl>
          <div className="git-ayarlar-eylemler">
            <button type="button" className="dugme" data-eylem="ga-duzenle" onClick={() => duzenle(proje)}>
              {cevir('git.proje-duzenle')}
            </button>
            <button type="button" className="dugme" data-eylem="ga-klasor-ac" onClick={() => klasorAc(proje.ad)}>
              {cevir('git.ayar-klasor-ac')}
            </button>
            <button type="button" className="dugme tehlikeli" data-eylem="ga-sil" onClick={() => silinecekAyarla(proje.ad)}>
              {cevir('git.proje-sil')}
            </button>
          </div>
          <UzakEylemleri key={proje.ad} proje={proje} mesaj={mesaj} />
        </section>
      )}
      <footer className="git-ayarlar-altlik">
        <span>{cevir('ayar.aninda')}</span>
        <button type="button" className="dugme" data-eylem="ga-kapat" onClick={kapat}>
          {cevir('ayar.kapat')}
        </button>
      </footer>

      {form && (
        <ProjeFormu
          form={form}
          baglantilar={baglantilar}
          alan={alan}
          kaydet={(onay) => void kaydet(onay)}
          vazgec={() => formAyarla(null)}
          soruyuKapat={() => formAyarla((f) => f && { ...f, soru: null })}
          anahtarSec={() => void gitAnahtarSec().then((y) => y && alan('ozelAnahtarYolu', y), () => undefined)}
          klasorSec={() => void gitKlasorSec().then((y) => y && alan('klasorYolu', y), () => undefined)}
        />
      )}
      {silinecek !== null && (
        <Diyalog baslik={cevir('git.proje-sil')} kapat={() => silinecekAyarla(null)} kilitli={siliniyor} rol="alertdialog" sinif="git-sil-onay">
          <p>{cevir('git.proje-sil-onay', silinecek)}</p>
          <div className="git-diyalog-dugmeler">
            <button type="button" className="dugme tehlikeli" data-eylem="ga-sil-evet" disabled={siliniyor} onClick={() => void sil()}>
              {cevir('ortak.sil')}
            </button>
            <button type="button" className="dugme" data-eylem="ga-sil-vazgec" disabled={siliniyor} onClick={() => silinecekAyarla(null)}>
              {cevir('ortak.vazgec')}
            </button>
          </div>
        </Diyalog>
      )}
    </div>
  );
}

interface ProjeFormuOzellikleri {
  form: FormDurumu;
  baglantilar: string[];
  alan: <K extends FormAlani>(ad: K, deger: GitProjeFormu[K]) => void;
  kaydet: (klasorOnay: boolean) => void;
  vazgec: () => void;
  soruyuKapat: () => void;
  anahtarSec: () => void;
  klasorSec: () => void;
}

function AlanHatasi({ hata }: { hata: string | undefined }) {
  if (!hata) return null;
  return (
    <div className="git-alan-hatasi" role="alert">
      {hata.startsWith('git.') ? cevir(hata) : hata}
    </div>
  );
}

function ProjeFormu({ form, baglantilar, alan, kaydet, vazgec, soruyuKapat, anahtarSec, klasorSec }: ProjeFormuOzellikleri) {
  const f = form.alanlar;
  const yeni = form.duzenlenen === null;
  const kilit = form.kaydediliyor;
  const adRef = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (yeni) adRef.current?.focus();
  }, [yeni]);
  const sirUyarisi = f.authYontem === 'https_kullanici_sifre' && f.sir.trim() === '' && !(form.sirVar && !yeni);
  const metin = (ad: 'klasorYolu' | 'remoteUrl' | 'kullanici' | 'ozelAnahtarYolu' | 'genelAnahtarYolu') => (
    <input type="text" data-alan={`ga-${ad}`} value={f[ad]} onChange={(e) => alan(ad, e.target.value)} />
  );
  const kutu = (ad: 'otomatikSenkron' | 'bildirim' | 'otomatikStage' | 'otomatikCommit' | 'otomatikPush', anahtar: string, etkin = true) => (
    <label className="git-form-kutu">
      <input type="checkbox" data-alan={`ga-${ad}`} checked={f[ad]} disabled={!etkin} onChange={(e) => alan(ad, e.target.checked)} />
      {cevir(anahtar)}
    </label>
  );
  return (
    <Diyalog baslik={cevir(yeni ? 'git.yeni-proje-baslik' : 'git.proje-duzenle-baslik')} kapat={vazgec} kilitli={kilit} sinif="git-proje-formu">
      <form
        className="git-form"
        onSubmit={(e) => {
          e.preventDefault();
          kaydet(false);
        }}
      >
        <label>
          {cevir('ortak.ad')}
          <input
            ref={adRef}
            type="text"
            data-alan="ga-ad"
            value={f.ad}
            disabled={!yeni}
            title={yeni ? undefined : cevir('git.form-ad-kilitli')}
            onChange={(e) => alan('ad', e.target.value)}
          />
        </label>
        <AlanHatasi hata={form.hatalar.ad} />
        <label>
          {cevir('git.form-baglanti')}
          <select data-alan="ga-baglanti" value={f.baglanti} onChange={(e) => alan('baglanti', e.target.value)}>
            <option value="">—</option>
            {baglantilar.map((b) => (
              <option key={b} value={b}>
                {b}
              </option>
            ))}
          </select>
        </label>
        <AlanHatasi hata={form.hatalar.baglanti} />
        <label>
          {cevir('git.form-klasor')}
          <span className="git-form-yan">
            {metin('klasorYolu')}
            <button type="button" className="dugme kucuk" data-eylem="ga-klasor-sec" onClick={klasorSec}>
              {cevir('git.form-klasor-sec')}
            </button>
          </span>
        </label>
        <AlanHatasi hata={form.hatalar.klasorYolu} />
        <label>
          {cevir('git.form-remote')}
          {metin('remoteUrl')}
          {acikHttpMi(f.remoteUrl) && (
            <div className="git-form-uyari" data-uyari="acik-http">
              {cevir('git.form-uyari-acik-http')}
            </div>
          )}
        </label>
        <label>
          {cevir('git.form-auth')}
          <select data-alan="ga-auth" value={f.authYontem} onChange={(e) => alan('authYontem', e.target.value as AuthYontemAdi)}>
            {AUTH_YONTEMLERI.map((a) => (
              <option key={a.yontem} value={a.yontem}>
                {cevir(a.anahtar)}
              </option>
            ))}
          </select>
        </label>
        {f.authYontem !== 'credential_helper' && (
          <>
            <label>
              {cevir('git.form-kullanici')}
              {metin('kullanici')}
            </label>
            <AlanHatasi hata={form.hatalar.kullanici} />
          </>
        )}
        {f.authYontem === 'ssh_anahtar_dosyasi' && (
          <>
            <label>
              {cevir('git.form-ozel-anahtar')}
              <small>{cevir('git.form-ozel-anahtar-yardim')}</small>
              <span className="git-form-yan">
                {metin('ozelAnahtarYolu')}
                <button type="button" className="dugme kucuk" data-eylem="ga-anahtar-sec" onClick={anahtarSec}>
                  {cevir('git.form-anahtar-sec')}
                </button>
              </span>
            </label>
            <AlanHatasi hata={form.hatalar.ozelAnahtarYolu} />
            <label>
              {cevir('git.form-genel-anahtar')}
              {metin('genelAnahtarYolu')}
            </label>
          </>
        )}
        {sirAlaniVar(f.authYontem) && (
          <label>
            {cevir('git.form-sir')}
            <small>{cevir(yeni ? 'git.form-sir-not' : 'git.form-sir-not-duzenle')}</small>
            <input type="password" data-alan="ga-sir" autoComplete="off" value={f.sir} onChange={(e) => alan('sir', e.target.value)} />
            {sirUyarisi && (
              <div className="git-form-uyari" data-uyari="sir-yok">
                {cevir('git.form-uyari-sir-yok')}
              </div>
            )}
          </label>
        )}
        {kutu('otomatikSenkron', 'git.form-oto-senkron')}
        {kutu('bildirim', 'git.form-bildirim')}
        {kutu('otomatikStage', 'git.form-oto-stage')}
        {kutu('otomatikCommit', 'git.form-oto-commit', f.otomatikStage)}
        {kutu('otomatikPush', 'git.form-oto-push', f.otomatikCommit)}
        <p className="git-form-yardim">
          {cevir('git.form-oto-yardim')}
          {f.otomatikPush && f.remoteUrl.trim() === '' && <> {cevir('git.form-oto-push-remote-yok')}</>}
        </p>
        <label>
          {cevir('git.form-ddl-poll')}
          <input type="number" min={0} data-alan="ga-ddlPollDk" value={f.ddlPollDk} onChange={(e) => alan('ddlPollDk', e.target.value)} />
          <small>{cevir('git.form-ddl-poll-yardim')}</small>
        </label>
        {form.genelHata && (
          <div className="git-form-hata" role="alert" data-form-hata="">
            {form.genelHata}
          </div>
        )}
        <div className="git-diyalog-dugmeler">
          <button type="submit" className="dugme birincil" data-eylem="ga-kaydet" disabled={kilit}>
            {cevir(kilit ? 'git.senkronluyor' : 'ortak.kaydet')}
          </button>
          <button type="button" className="dugme" data-eylem="ga-vazgec" disabled={kilit} onClick={vazgec}>
            {cevir('ortak.vazgec')}
          </button>
        </div>
      </form>
      {form.soru && (
        <Diyalog baslik={cevir('git.form-klasor')} kapat={soruyuKapat} sinif="git-klasor-sorusu" rol="alertdialog">
          <p data-soru={form.soru.anahtar}>{cevir(form.soru.anahtar, form.soru.yol)}</p>
          <div className="git-diyalog-dugmeler">
            <button type="button" className="dugme birincil" data-eylem="ga-klasor-olustur" onClick={() => kaydet(true)}>
              {cevir('git.klasor-olustur')}
            </button>
            <button type="button" className="dugme" data-eylem="ga-soru-vazgec" onClick={soruyuKapat}>
              {cevir('ortak.vazgec')}
            </button>
          </div>
        </Diyalog>
      )}
    </Diyalog>
  );
}
