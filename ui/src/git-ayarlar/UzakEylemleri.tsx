// The remote half of the git settings window for the chosen project: Test Git Connection, Fetch,
// Pull, the branch row with its switch and new branch, and the error box with its pull button.
import { useEffect, useState } from 'react';
import { cekirdekAl } from '../api/olay';
import {
  gitBaglantiTesti,
  gitDalBilgisi,
  gitDalBilgisiYenile,
  gitDalDegistir,
  gitDalOlustur,
  gitDalUzaktanGetir,
  gitDurumOzet,
  gitPull,
  type GitProje,
} from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { GitHataKutusu, gitHataAyrintili, gitHatasiniCoz, type GitHatasi } from '../hata/gitHatasi';
import { bosDallar, dalEylemi, dalListeleri, gecistenSonra, type DalListeleri } from './dallar';

const tazeleIste = (ad: string) =>
  void cekirdekAl()
    .then((c) => c.emit('git-durum-tazele', ad))
    .catch(() => undefined);

type Is = 'test' | 'fetch' | 'pull' | 'dal';

export function UzakEylemleri({ proje, mesaj }: { proje: GitProje; mesaj: (m: string) => void }) {
  const ad = proje.ad;
  const remoteYok = !proje.remote_url;
  const [dal, dalAyarla] = useState<DalListeleri>(bosDallar);
  const [secilen, secilenAyarla] = useState<string | null>(null);
  const [yeniAcik, yeniAcikAyarla] = useState(false);
  const [yeniAd, yeniAdAyarla] = useState('');
  const [isler, islerAyarla] = useState<Partial<Record<Is, boolean>>>({});
  const [hata, hataAyarla] = useState<GitHatasi | null>(null);

  const calisiyor = (is: Is, v: boolean) => islerAyarla((x) => ({ ...x, [is]: v }));
  // A failure in the box, and as a message with its details.
  const basarisiz = (h: GitHatasi, sar?: (m: string) => string) => {
    const g = sar ? { ...h, metin: sar(h.metin) } : h;
    hataAyarla(g);
    mesaj(gitHataAyrintili(g));
  };

  // The window shows a project's branches from a fresh fetch when one is chosen.
  useEffect(() => {
    void gitDalBilgisiYenile(ad).then(
      (b) => {
        dalAyarla(dalListeleri(b));
        if (b.fetch_hata) hataAyarla(gitHatasiniCoz(b.fetch_hata));
      },
      (e: unknown) => hataAyarla(gitHatasiniCoz(e)),
    );
  }, [ad]);

  const test = async () => {
    calisiyor('test', true);
    try {
      await gitBaglantiTesti(ad);
      hataAyarla(null);
      mesaj(cevir('git.ayar-test-basarili'));
    } catch (e) {
      basarisiz(gitHatasiniCoz(e), (m) => cevir('git.ayar-test-basarisiz', m));
    } finally {
      calisiyor('test', false);
    }
  };

  const fetch = async () => {
    calisiyor('fetch', true);
    try {
      const o = await gitDurumOzet(ad);
      if (o.fetch_hata) basarisiz(gitHatasiniCoz(o.fetch_hata), (m) => cevir('git.ayar-fetch-hata', m));
      else {
        hataAyarla(null);
        mesaj(cevir('git.ayar-fetch-sonuc', o.ileride ?? 0, o.geride ?? 0));
      }
      tazeleIste(ad);
      const b = await gitDalBilgisiYenile(ad);
      dalAyarla(dalListeleri(b));
    } catch (e) {
      basarisiz(gitHatasiniCoz(e));
    } finally {
      calisiyor('fetch', false);
    }
  };

  const pull = async () => {
    calisiyor('pull', true);
    try {
      const r = await gitPull(ad);
      hataAyarla(null);
      mesaj(cevir(r.degisti ? 'git.ayar-pull-sonuc' : 'git.ayar-pull-guncel'));
      tazeleIste(ad);
    } catch (e) {
      basarisiz(gitHatasiniCoz(e), (m) => cevir('git.ayar-pull-hata', m));
    } finally {
      calisiyor('pull', false);
    }
  };

  const gec = async (hedef: string) => {
    const eylem = dalEylemi(dal, hedef);
    if (eylem === 'yok') return;
    calisiyor('dal', true);
    try {
      await (eylem === 'degistir' ? gitDalDegistir(ad, hedef) : gitDalUzaktanGetir(ad, hedef));
      const b = await gitDalBilgisi(ad);
      dalAyarla((l) => gecistenSonra(l, b, hedef));
      secilenAyarla(null);
      hataAyarla(null);
      tazeleIste(ad);
    } catch (e) {
      basarisiz(gitHatasiniCoz(e), (m) => cevir('git.dal-gecilemedi', hedef, m));
      // The branch the repository is really on.
      await gitDalBilgisi(ad).then(
        (b) => dalAyarla((l) => ({ ...l, aktif: b.aktif, dallar: b.dallar })),
        () => undefined,
      );
      secilenAyarla(null);
    } finally {
      calisiyor('dal', false);
    }
  };

  const yeniDal = async () => {
    const isim = yeniAd.trim();
    if (!isim) return;
    calisiyor('dal', true);
    try {
      await gitDalOlustur(ad, isim);
      const b = await gitDalBilgisi(ad);
      dalAyarla(dalListeleri(b));
      yeniAdAyarla('');
      yeniAcikAyarla(false);
      hataAyarla(null);
      tazeleIste(ad);
    } catch (e) {
      basarisiz(gitHatasiniCoz(e));
    } finally {
      calisiyor('dal', false);
    }
  };

  const uzakDugmesi = (is: 'test' | 'fetch' | 'pull', metin: string, suruyor: string, bas: () => void) => (
    <button
      type="button"
      className="dugme"
      data-eylem={`ga-${is}`}
      disabled={remoteYok || !!isler[is]}
      title={remoteYok ? cevir('git.push-remote-yok') : undefined}
      onClick={bas}
    >
      {cevir(isler[is] ? suruyor : metin)}
    </button>
  );
  const gosterilen = secilen ?? dal.aktif;
  const listeBos = dal.dallar.length === 0 && dal.uzak.length === 0;
  return (
    <div className="git-ayarlar-uzak">
      <div className="git-ayarlar-eylemler">
        {uzakDugmesi('test', 'git.ayar-test-baglanti', 'git.ayar-test-ediliyor', () => void test())}
        {uzakDugmesi('fetch', 'git.ayar-fetch', 'git.ayar-fetch-ediliyor', () => void fetch())}
        {uzakDugmesi('pull', 'git.ayar-pull', 'git.ayar-pull-ediliyor', () => void pull())}
      </div>
      <div className="git-ayarlar-dal">
        <label>
          {cevir('git.dal-baslik')}{' '}
          <select data-alan="ga-dal" value={gosterilen} disabled={!!isler.dal || listeBos} onChange={(e) => secilenAyarla(e.target.value)}>
            {dal.aktif === '' && <option value="">—</option>}
            {dal.dallar.map((d) => (
              <option key={d} value={d}>
                {d}
              </option>
            ))}
            {dal.uzak.length > 0 && (
              <optgroup label={cevir('git.dal-yalniz-uzak-grup')}>
                {dal.uzak.map((d) => (
                  <option key={`uzak:${d}`} value={d}>
                    {d}
                  </option>
                ))}
              </optgroup>
            )}
          </select>
        </label>
        {secilen !== null && secilen !== dal.aktif && (
          <button type="button" className="dugme" data-eylem="ga-dal-gec" disabled={!!isler.dal} onClick={() => void gec(secilen)}>
            {cevir(isler.dal ? 'git.dal-degistiriliyor' : 'git.dal-gec', secilen)}
          </button>
        )}
        <button type="button" className="dugme" data-eylem="ga-dal-yeni" onClick={() => yeniAcikAyarla((x) => !x)}>
          {cevir('git.dal-yeni')}
        </button>
      </div>
      {yeniAcik && (
        <form
          className="git-ayarlar-dal-yeni"
          onSubmit={(e) => {
            e.preventDefault();
            void yeniDal();
          }}
        >
          <input
            type="text"
            data-alan="ga-dal-yeni-ad"
            placeholder={cevir('git.dal-yeni-yer-tutucu')}
            value={yeniAd}
            onChange={(e) => yeniAdAyarla(e.target.value)}
            autoFocus
          />
          <button type="submit" className="dugme" data-eylem="ga-dal-olustur" disabled={!!isler.dal || yeniAd.trim() === ''}>
            {cevir(isler.dal ? 'git.dal-degistiriliyor' : 'git.dal-yeni-olustur')}
          </button>
        </form>
      )}
      {hata && <GitHataKutusu hata={hata} pull={{ calistir: () => void pull(), suruyor: !!isler.pull }} />}
    </div>
  );
}
