// The tracked-objects window: the tracked database objects of one git project, each to open in
// the main window's editor, synchronise now or stop tracking, and the panel that adds objects
// found in the local catalogue. It talks to the main window only through window events.
import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { cekirdekAl } from '../api/olay';
import {
  gitIzlenenAra,
  gitIzlenenEkle,
  gitIzlenenKaldir,
  gitIzlenenListesi,
  gitIzlenenSenkronlaTek,
  type GitTrackedObject,
  type IzlenenAdayi,
} from '../api/komutlar';
import { AGAC_KOMUTLARI } from '../agac/agacKomutlari';
import { useSanalListe } from '../baglanti/sanalListe';
import { gecerliPencere } from '../cerceve/pencere';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { anaPencereyeMesaj } from '../ortak/anaPencereMesaji';
import { Diyalog } from '../ortak/Diyalog';
import { useEscKapat } from '../ortak/escYigini';
import { useIkincilIstek } from '../ortak/ikincilIstek';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import {
  AramaSayaci,
  eslesmeYokMetni,
  grupla,
  IZLENEN_TIPLERI,
  satirAnahtari,
  sayacMetni,
  type Secim,
  secimDegistir,
  secimSirasi,
  sirayla,
  suz,
  vurgula,
} from './mantik';
import './git-izlenen.css';

export interface IzlenenIstegi {
  projeAd: string;
  baglanti: string;
}

const ETIKET = 'git-izlenen';
const SATIR = 26;
// Rows beyond each edge of the list: each row holds four buttons, the costliest part of a frame
// that draws new rows, and five rows still cover a wheel step scrolled before they are drawn.
const PAY = 5;

const olayGonder = (ad: string, yuk: unknown): Promise<void> =>
  cekirdekAl()
    .then((c) => c.emit(ad, yuk))
    .catch(() => undefined);
const gonder = (ad: string, yuk: unknown) => void olayGonder(ad, yuk);
const mesaj = (e: unknown) => anaPencereyeMesaj(hataMetni(e));

export function IzlenenObjelerPenceresi() {
  const { istek, surum } = useIkincilIstek<IzlenenIstegi>(ETIKET, undefined, true);
  const gosterildi = useRef(false);
  useEffect(() => {
    if (!istek || gosterildi.current) return;
    gosterildi.current = true;
    return boyamadanSonra(() => void pencereyiAc(cevir('git-izlenen.pencere')));
  }, [istek]);
  if (!istek) return null;
  return <Liste key={surum} istek={istek} />;
}

function Vurgulu({ metin, filtre }: { metin: string; filtre: string }) {
  return (
    <>
      {vurgula(metin, filtre).map((p, i) => (p.eslesme ? <mark key={i}>{p.parca}</mark> : <span key={i}>{p.parca}</span>))}
    </>
  );
}

type SatirEylemi = 'ac' | 'senkronla' | 'kaldir';

/**
 * One tracked object's row. Its handler stays the same from render to render, so that a row whose
 * object, filter and busy state are unchanged is left as it is while the list scrolls: only the
 * rows coming into view are drawn.
 */
const IzlenenSatiri = memo(function IzlenenSatiri({
  o,
  filtre,
  calisiyor,
  eylem,
}: {
  o: GitTrackedObject;
  filtre: string;
  calisiyor: boolean;
  eylem: (ne: SatirEylemi, o: GitTrackedObject) => void;
}) {
  const etiket = objeTipiEtiketi(o.tip);
  return (
    <div className="gi-satir" style={{ height: SATIR }} data-satir={satirAnahtari(o)} title={`${o.owner}.${o.ad} · ${etiket}`}>
      <span className="gi-owner">
        <Vurgulu metin={o.owner} filtre={filtre} />
      </span>
      <span className="gi-tip">
        <Vurgulu metin={etiket} filtre={filtre} />
      </span>
      <span className="gi-ad">
        <Vurgulu metin={o.ad} filtre={filtre} />
      </span>
      <span className="gi-eylemler">
        <button type="button" className="dugme kucuk" data-eylem="gi-ac" onClick={() => eylem('ac', o)}>
          {cevir('git.izlenen-editorde-ac')}
        </button>
        <button type="button" className="dugme kucuk" data-eylem="gi-senkron" disabled={calisiyor} onClick={() => eylem('senkronla', o)}>
          {calisiyor ? cevir('git.izlenen-senkron-ediliyor') : cevir('git.izlenen-senkron')}
        </button>
        <button type="button" className="dugme kucuk" data-eylem="gi-tarihce" disabled title={cevir('git.izlenen-tarihce-yakinda')}>
          {cevir('git.izlenen-tarihce')}
        </button>
        <button type="button" className="dugme kucuk tehlike" data-eylem="gi-untrack" disabled={calisiyor} onClick={() => eylem('kaldir', o)}>
          {cevir('git.izlenen-untrack')}
        </button>
      </span>
    </div>
  );
});

function Liste({ istek }: { istek: IzlenenIstegi }) {
  const { projeAd, baglanti } = istek;
  const [liste, listeAyarla] = useState<GitTrackedObject[]>([]);
  const [yukleniyor, yukleniyorAyarla] = useState(true);
  const [mesgul, mesgulAyarla] = useState<ReadonlySet<string>>(new Set());
  const [filtre, filtreAyarla] = useState('');
  const [ekleAcik, ekleAcikAyarla] = useState(false);
  const ilkYukleme = useRef(true);

  useEffect(() => {
    let gecerli = true;
    yukleniyorAyarla(true);
    gitIzlenenListesi(projeAd)
      .then(
        (l) => {
          if (!gecerli) return;
          listeAyarla(l);
          if (!ilkYukleme.current) gonder('gi-degisti', { projeAd });
          ilkYukleme.current = false;
        },
        (e: unknown) => gecerli && mesaj(e),
      )
      .finally(() => gecerli && yukleniyorAyarla(false));
    return () => {
      gecerli = false;
    };
  }, [projeAd]);

  // Escape clears a filter first, then closes the window (the add panel sits above both).
  const filtreRef = useRef(filtre);
  filtreRef.current = filtre;
  useEscKapat(true, () => {
    if (filtreRef.current !== '') filtreAyarla('');
    else void gecerliPencere().kapat();
  });

  const mesgulle = (k: string, acik: boolean) =>
    mesgulAyarla((m) => {
      const y = new Set(m);
      if (acik) y.add(k);
      else y.delete(k);
      return y;
    });

  const ac = (o: GitTrackedObject) => {
    // closed only once the event is on its way, or it would go with the window
    void olayGonder('gi-obje-ac', { owner: o.owner, tip: o.tip, ad: o.ad }).then(() => gecerliPencere().kapat());
  };
  const senkronla = (o: GitTrackedObject) => {
    const k = satirAnahtari(o);
    mesgulle(k, true);
    gitIzlenenSenkronlaTek(projeAd, o.owner, o.tip, o.ad)
      .then(
        (yeni) => {
          listeAyarla((l) => l.map((x) => (satirAnahtari(x) === k ? yeni : x)));
          gonder('gi-degisti', { projeAd });
          anaPencereyeMesaj(cevir('git.izlenen-senkron-sonuc', o.ad));
          gonder('git-durum-tazele', projeAd);
        },
        (e: unknown) => mesaj(e),
      )
      .finally(() => mesgulle(k, false));
  };
  const kaldir = (o: GitTrackedObject) => {
    const k = satirAnahtari(o);
    mesgulle(k, true);
    gitIzlenenKaldir(projeAd, o.owner, o.tip, o.ad)
      .then(
        (l) => {
          listeAyarla(l);
          gonder('gi-degisti', { projeAd });
        },
        (e: unknown) => mesaj(e),
      )
      .finally(() => mesgulle(k, false));
  };

  // The rows get one handler that never changes and calls the latest actions of this render.
  const eylemler = useRef({ ac, senkronla, kaldir });
  eylemler.current = { ac, senkronla, kaldir };
  const satirEylemi = useCallback((ne: SatirEylemi, o: GitTrackedObject) => eylemler.current[ne](o), []);

  const gosterilen = useMemo(() => suz(liste, filtre), [liste, filtre]);
  const kap = useRef<HTMLDivElement>(null);
  const { dilim, kaydirildi } = useSanalListe(kap, gosterilen.length, SATIR, PAY);

  let govde;
  if (yukleniyor) govde = <p className="gi-bilgi">{cevir('git.izlenen-ariyor')}</p>;
  else if (liste.length === 0) govde = <p className="gi-bilgi" data-deger="gi-bos">{cevir('git.izlenen-bos')}</p>;
  else if (gosterilen.length === 0) govde = <p className="gi-bilgi" data-deger="gi-eslesme-yok">{eslesmeYokMetni(filtre)}</p>;
  else
    govde = (
      <div className="gi-liste" ref={kap} onScroll={kaydirildi} data-liste="gi-izlenenler">
        <div style={{ height: dilim.ustBosluk }} />
        {gosterilen.slice(dilim.bas, dilim.son).map((o) => {
          const k = satirAnahtari(o);
          return <IzlenenSatiri key={k} o={o} filtre={filtre} calisiyor={mesgul.has(k)} eylem={satirEylemi} />;
        })}
        <div style={{ height: dilim.altBosluk }} />
      </div>
    );

  return (
    <div className="gi-pencere">
      <h1 className="gi-baslik">{cevir('git.izlenen-baslik')}</h1>
      <div className="gi-ustbar">
        <input
          data-alan="gi-filtre"
          value={filtre}
          onChange={(e) => filtreAyarla(e.target.value)}
          placeholder={cevir('git.g1-izlenen-ara')}
          aria-label={cevir('git.g1-izlenen-ara')}
          autoCorrect="off"
          autoCapitalize="off"
          spellCheck={false}
        />
        {filtre !== '' && (
          <button type="button" className="dugme kucuk" data-eylem="gi-filtre-temizle" aria-label={cevir('ortak.temizle')} onClick={() => filtreAyarla('')}>
            ✕
          </button>
        )}
        <span className="gi-sayac" data-deger="gi-sayac">
          {sayacMetni(gosterilen.length, liste.length, filtre)}
        </span>
        <span className="esnek" />
        <button type="button" className="dugme birincil" data-eylem="gi-ekle-ac" onClick={() => ekleAcikAyarla(true)}>
          {cevir('git.izlenen-ekle-buton')}
        </button>
      </div>
      {govde}
      {ekleAcik && (
        <EklePaneli
          projeAd={projeAd}
          baglanti={baglanti}
          izlenenler={liste}
          kapat={() => ekleAcikAyarla(false)}
          eklendi={(l) => {
            listeAyarla(l);
            gonder('gi-degisti', { projeAd });
            ekleAcikAyarla(false);
          }}
        />
      )}
    </div>
  );
}

interface EkleOzellikleri {
  projeAd: string;
  baglanti: string;
  izlenenler: readonly GitTrackedObject[];
  kapat: () => void;
  eklendi: (l: GitTrackedObject[]) => void;
}

function EklePaneli({ projeAd, baglanti, izlenenler, kapat, eklendi }: EkleOzellikleri) {
  const [aranan, arananAyarla] = useState('');
  const [tip, tipAyarla] = useState('');
  const [owner, ownerAyarla] = useState('');
  const [ownerlar, ownerlarAyarla] = useState<string[]>([]);
  const [sonuc, sonucAyarla] = useState<IzlenenAdayi[]>([]);
  const [araniyor, araniyorAyarla] = useState(false);
  // every pick, also those a later search no longer shows
  const [secili, seciliAyarla] = useState<ReadonlyMap<string, Secim<IzlenenAdayi>>>(new Map());
  // the search whose rows are shown: a pick remembers it with its row
  const [sonucNo, sonucNoAyarla] = useState(0);
  const [izleniyor, izleniyorAyarla] = useState(false);
  const sayac = useRef(new AramaSayaci());
  const zaten = useMemo(() => new Set(izlenenler.map(satirAnahtari)), [izlenenler]);

  useEffect(() => {
    let gecerli = true;
    AGAC_KOMUTLARI.ownerlar(baglanti).then(
      (l) => gecerli && ownerlarAyarla(l.map((o) => o.owner)),
      () => gecerli && ownerlarAyarla([]),
    );
    return () => {
      gecerli = false;
    };
  }, [baglanti]);

  useEffect(() => {
    const n = sayac.current.baslat();
    araniyorAyarla(true);
    gitIzlenenAra(baglanti, aranan, tip === '' ? null : tip, owner === '' ? null : owner)
      .then(
        (r) => {
          if (!sayac.current.gecerli(n)) return;
          sonucAyarla(r);
          sonucNoAyarla(n);
        },
        (e: unknown) => sayac.current.gecerli(n) && mesaj(e),
      )
      .finally(() => sayac.current.gecerli(n) && araniyorAyarla(false));
  }, [baglanti, aranan, tip, owner]);

  const gruplar = useMemo(() => grupla(sonuc), [sonuc]);
  const degistir = (s: IzlenenAdayi) => {
    if (zaten.has(satirAnahtari(s))) return;
    const satir = sonuc.indexOf(s);
    seciliAyarla((m) => secimDegistir(m, s, [sonucNo, satir < 0 ? sonuc.length : satir]));
  };
  const izle = () => {
    const secilenler = secimSirasi(secili);
    izleniyorAyarla(true);
    void sirayla(secilenler, (s) => gitIzlenenEkle(projeAd, s.owner, s.tip, s.ad)).then((r) => {
      izleniyorAyarla(false);
      if (!r.tamam) {
        mesaj(r.hata);
        return;
      }
      anaPencereyeMesaj(cevir('git.izlenen-eklendi', String(r.adet)));
      eklendi(r.liste);
    });
  };

  const girdi = useCallback((el: HTMLInputElement | null) => el?.focus(), []);
  return (
    <Diyalog
      baslik={cevir('git.izlenen-ekle-baslik')}
      kapat={kapat}
      kilitli={izleniyor}
      sinif="gi-ekle"
      altlik={
        <>
          <button type="button" className="dugme birincil" data-eylem="gi-track" disabled={izleniyor || secili.size === 0} onClick={izle}>
            {izleniyor ? cevir('git.izlenen-track-ediliyor') : cevir('git.izlenen-track-buton', String(secili.size))}
          </button>
          <button type="button" className="dugme" data-eylem="gi-ekle-vazgec" disabled={izleniyor} onClick={kapat}>
            {cevir('ortak.vazgec')}
          </button>
        </>
      }
    >
      <div className="gi-ekle-ustbar">
        <input
          ref={girdi}
          data-alan="gi-ara"
          value={aranan}
          onChange={(e) => arananAyarla(e.target.value)}
          placeholder={cevir('git.izlenen-ara-yer-tutucu')}
          autoCorrect="off"
          spellCheck={false}
        />
        <select data-alan="gi-tip" value={tip} onChange={(e) => tipAyarla(e.target.value)}>
          <option value="">{cevir('git.izlenen-tip-hepsi')}</option>
          {IZLENEN_TIPLERI.map((t) => (
            <option key={t} value={t}>
              {objeTipiEtiketi(t)}
            </option>
          ))}
        </select>
        <select data-alan="gi-owner" value={owner} onChange={(e) => ownerAyarla(e.target.value)}>
          <option value="">{cevir('git.izlenen-owner-hepsi')}</option>
          {ownerlar.map((o) => (
            <option key={o} value={o}>
              {o}
            </option>
          ))}
        </select>
      </div>
      {secili.size > 0 && (
        <div className="gi-secilenler" data-liste="gi-secilenler" aria-label={cevir('git.izlenen-secilenler')}>
          <span className="gi-secilenler-baslik">{cevir('git.izlenen-secilenler')}</span>
          {secimSirasi(secili).map((s) => (
            <span key={satirAnahtari(s)} className="gi-secilen" data-secilen={satirAnahtari(s)} title={`${s.owner}.${s.ad} · ${objeTipiEtiketi(s.tip)}`}>
              {`${s.owner}.${s.ad}`}
              <button
                type="button"
                className="dugme kucuk"
                data-eylem="gi-secilen-cikar"
                disabled={izleniyor}
                aria-label={cevir('git.izlenen-secilen-cikar', `${s.owner}.${s.ad}`)}
                onClick={() => degistir(s)}
              >
                ✕
              </button>
            </span>
          ))}
        </div>
      )}
      <div className="gi-sonuclar" data-liste="gi-sonuclar">
        {araniyor ? (
          <p className="gi-bilgi">{cevir('git.izlenen-ariyor')}</p>
        ) : sonuc.length === 0 ? (
          <p className="gi-bilgi">{cevir('git.izlenen-sonuc-yok')}</p>
        ) : (
          gruplar.map((g) => (
            <section key={g.tip} data-grup={g.tip}>
              <h3>{`${objeTipiEtiketi(g.tip)} (${g.satirlar.length})`}</h3>
              {g.satirlar.map((s) => {
                const k = satirAnahtari(s);
                const izlenen = zaten.has(k);
                return (
                  <label key={k} className={izlenen ? 'gi-aday zaten' : 'gi-aday'} data-aday={k}>
                    <input type="checkbox" checked={izlenen || secili.has(k)} disabled={izlenen} onChange={() => degistir(s)} />
                    <span className="gi-owner">{s.owner}</span>
                    <span className="gi-ad">{s.ad}</span>
                    {izlenen && <em>{cevir('git.izlenen-zaten')}</em>}
                  </label>
                );
              })}
            </section>
          ))
        )}
      </div>
    </Diyalog>
  );
}
