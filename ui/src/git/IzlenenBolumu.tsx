// The git tab's tracked-object parts: Sync from DB, the conflicts list and band, the summary of
// the tracked objects per type with the way to the tracked-objects window, and a conflict's two
// sides — HEAD on the left, the database's current source on the right.
import { useEffect, useState } from 'react';
import { ekPencereAc, gitDiff, gitProjeSenkronla, kaynakGetirTaze, type GitIzlenenDurumu, type GitProje } from '../api/komutlar';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { gitHatasiniCoz } from '../hata/gitHatasi';
import { hataMetni } from '../hata/hataMetni';
import { FarkEditoru } from './FarkEditoru';
import { catismalar, tipOzeti, type IzlenenDurumlari } from './izlenenDurumlari';

export function SenkronDugmesi({
  proje,
  devreDisi,
  mesaj,
  bitti,
}: {
  proje: GitProje;
  devreDisi: boolean;
  mesaj: (m: string) => void;
  bitti: () => void;
}) {
  const [suruyor, suruyorAyarla] = useState(false);
  const calistir = () => {
    suruyorAyarla(true);
    gitProjeSenkronla(proje.ad)
      .then(
        (r) => mesaj(cevir('git.senkron-sonuc', String(r.yazilan))),
        (e: unknown) => mesaj(gitHatasiniCoz(e).metin),
      )
      .finally(() => {
        suruyorAyarla(false);
        bitti();
      });
  };
  return (
    <button type="button" className="dugme" data-eylem="git-senkronla" disabled={devreDisi || suruyor} onClick={calistir}>
      {suruyor ? cevir('git.senkronluyor') : cevir('git.senkronla')}
    </button>
  );
}

export function CatismaListesi({
  durumlar,
  secili,
  sec,
}: {
  durumlar: IzlenenDurumlari;
  secili: string | null;
  sec: (s: GitIzlenenDurumu) => void;
}) {
  const c = catismalar(durumlar.satirlar);
  if (c.length === 0) return null;
  return (
    <section className="git-bolum acik git-catismalar" data-bolum="catisma">
      <h3 className="git-bolum-baslik">{cevir('git.catisma-liste-baslik', String(c.length))}</h3>
      {c.map((s) => (
        <button
          type="button"
          key={s.yol}
          className={secili === s.yol ? 'git-satir secili' : 'git-satir'}
          data-catisma={s.yol}
          onClick={() => sec(s)}
        >
          {s.yol}
        </button>
      ))}
    </section>
  );
}

export function IzlenenOzeti({ proje }: { proje: GitProje }) {
  const ozet = tipOzeti(proje.tracked_objects);
  const toplam = ozet.reduce((t, x) => t + x.sayi, 0);
  const yonet = () => void ekPencereAc('git-izlenen', { projeAd: proje.ad, baglanti: proje.baglanti }).catch(() => undefined);
  return (
    <section className="git-izlenen-ozet" data-bolum="izlenen-ozet">
      <h3>{cevir('git.tracked-ozet-baslik', String(toplam))}</h3>
      <ul>
        {ozet.map((x) => (
          <li key={x.tip} data-ozet-tip={x.tip}>
            {`${objeTipiEtiketi(x.tip)}: ${x.sayi}`}
          </li>
        ))}
      </ul>
      <button type="button" className="dugme" data-eylem="git-izlenen-yonet" onClick={yonet}>
        {cevir('git.tracked-ozet-yonet')}
      </button>
    </section>
  );
}

/** A conflict: HEAD's file against the database's current source, never overwritten on its own. */
export function CatismaGorunumu({ proje, satir }: { proje: GitProje; satir: GitIzlenenDurumu }) {
  const [taraflar, taraflarAyarla] = useState<{ head: string; db: string | null; hata: string | null } | null>(null);
  useEffect(() => {
    let gecerli = true;
    taraflarAyarla(null);
    void Promise.all([
      gitDiff(proje.ad, satir.yol).then((d) => d.eski),
      kaynakGetirTaze(proje.baglanti, satir.owner, satir.tip, satir.ad).then(
        (k) => ({ db: k.icerik, hata: null }),
        (e: unknown) => ({ db: null, hata: gitHatasiniCoz(e).metin }),
      ),
    ]).then(
      ([head, d]) => gecerli && taraflarAyarla({ head, ...d }),
      (e: unknown) => gecerli && taraflarAyarla({ head: '', db: null, hata: hataMetni(e) }),
    );
    return () => {
      gecerli = false;
    };
  }, [proje.ad, proje.baglanti, satir.yol, satir.owner, satir.tip, satir.ad]);
  return (
    <div className="git-fark git-catisma" data-git-catisma={satir.yol}>
      <div className="git-catisma-afis">
        <strong>{cevir('git.catisma-baslik')}</strong>
        <p>{cevir('git.catisma-aciklama')}</p>
        <p>{cevir('git.catisma-cozum')}</p>
        {taraflar?.db != null && <p data-deger="git-catisma-taraflar">{cevir('git.catisma-taraflar')}</p>}
        {taraflar?.hata && <p className="git-sekme-hata">{taraflar.hata}</p>}
      </div>
      <div className="git-fark-bilgi">
        <div>{cevir('git.diff-meta-obje', satir.ad)}</div>
        <div>{cevir('git.diff-meta-tip', satir.tip, satir.owner)}</div>
        <div>{cevir('git.diff-meta-dosya', satir.yol)}</div>
      </div>
      {taraflar && taraflar.db !== null && <FarkEditoru eski={taraflar.head} yeni={taraflar.db} tek={null} />}
    </div>
  );
}

export function CatismaBandi({ durumlar }: { durumlar: IzlenenDurumlari }) {
  const n = catismalar(durumlar.satirlar).length;
  if (n === 0) return null;
  return (
    <div className="git-catisma-bant" data-deger="git-catisma-bant">
      {cevir('git.catisma-bant', String(n))}
    </div>
  );
}
