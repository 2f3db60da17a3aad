// The settings window: categories, search and rows. Every change is saved at once; the record
// reaches the other windows through the settings bridge.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { islemDurumu } from '../api/komutlar';
import { ayDurumSor } from '../api/pencereArasi';
import { useOlay } from '../api/useOlay';
import { ayarDinle, ayarlar, ayarlariDogrula, ayarlariGuncelle, ayarlariSifirla } from '../ayarlar/depo';
import { dilYereli } from '../ayarlar/etkinDil';
import type { KisayolEylemi } from '../ayarlar/kisayollar';
import type { ArayuzAyarlari } from '../ayarlar/varsayilan';
import { dilDegistirVeYenidenYukle } from '../ayarlar/yenidenYukleme';
import { zoomOku, zoomSinirla } from '../ayarlar/zoom';
import { gecerliPencere } from '../cerceve/pencere';
import { sayfaOlayiDinle, sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { cevir } from '../dil/cevir';
import { kisayolGoster } from '../kisayol/kayit';
import { anaPencereyeMesaj } from '../ortak/anaPencereMesaji';
import { Ikon } from '../ortak/Ikon';
import { useIkincilIstek } from '../ortak/ikincilIstek';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import { TEMA_MODU_OLAYI, temaModu, type TemaModu } from '../tema/mod';
import { AyarlarAltligi } from './AyarlarAltligi';
import { AyarSatiri, BolumBasligi } from './AyarSatiri';
import { DilOnayi } from './DilOnayi';
import { IceAktarmaPaneli } from './IceAktarmaPaneli';
import { KategoriListesi } from './KategoriListesi';
import { KisayolBolumu, kisayolSatirlari } from './KisayolBolumu';
import { aramaMetni, dilOnayMaddeleri, vurgula } from './mantik';
import { panoOku, panoyaYaz } from './pano';
import { KATEGORILER, kategoriBul, type KategoriKimligi, type Satir } from './satirlar';
import { olayGonder, satirIpucu, yazi } from './yardimcilar';

interface AyarlarIstegi {
  kategori?: string | null;
  aktifBaglanti?: string | null;
}

export function AyarlarPenceresi() {
  const { istek, surum } = useIkincilIstek<AyarlarIstegi>('ayarlar', {}, true);
  const gosterildi = useRef(false);

  useEffect(() => {
    if (istek === undefined || gosterildi.current) return undefined;
    // Marked only once it happened: a new request (or a second effect run) cancels the pending
    // reveal, and the next run must schedule it again.
    return boyamadanSonra(() => {
      gosterildi.current = true;
      void pencereyiAc();
    });
  }, [istek]);

  if (istek === undefined) return null;
  return <AyarlarGorunumu key={surum} istek={istek} />;
}

type DilDegisikligi = { kismi: Partial<ArayuzAyarlari>; maddeler: string[] };

function AyarlarGorunumu({ istek }: { istek: AyarlarIstegi }) {
  const [kayit, kayitAyarla] = useState<ArayuzAyarlari>(ayarlar);
  const [mod, modAyarla] = useState<TemaModu>(temaModu);
  const [zoom, zoomAyarla] = useState(zoomOku);
  const [arama, aramaAyarla] = useState('');
  const [kategori, kategoriAyarla] = useState<KategoriKimligi>(() => kategoriBul(istek.kategori).kimlik);
  const [aktifBaglanti, aktifBaglantiAyarla] = useState<string | null>(istek.aktifBaglanti ?? null);
  const [yakalaniyor, yakalaniyorAyarla] = useState(false);
  const [ice, iceAyarla] = useState<{ metin: string; hata: string | null } | null>(null);
  const [sifirlaSoru, sifirlaSoruAyarla] = useState(false);
  const [dilDegisikligi, dilDegisikligiAyarla] = useState<DilDegisikligi | null>(null);
  const [durum, durumAyarla] = useState<'aninda' | 'panodan'>('aninda');
  const [panoUyarisi, panoUyarisiAyarla] = useState<string | null>(null);
  const aramaKutusu = useRef<HTMLInputElement>(null);
  const yerel = dilYereli();

  useEffect(() => ayarDinle(kayitAyarla), []);
  useEffect(() => {
    const birakmalar = [
      sayfaOlayiDinle(TEMA_MODU_OLAYI, () => modAyarla(temaModu())),
      sayfaOlayiDinle('tsvdl-zoom-degisti', (d) => {
        if (typeof d === 'number') zoomAyarla(d);
      }),
    ];
    return () => {
      for (const birak of birakmalar) birak();
    };
  }, []);
  useOlay<string | null>('ay-aktif', (ad) => aktifBaglantiAyarla(typeof ad === 'string' ? ad : null));

  const kapat = useCallback(() => void gecerliPencere().yokEt().catch(() => undefined), []);

  const guncelle = (kismi: Partial<ArayuzAyarlari>) => {
    if (kismi.dil !== undefined && kismi.dil !== ayarlar().dil) void dilDegistirmeyiBaslat(kismi);
    else ayarlariGuncelle(kismi);
  };

  // A language change reloads every window; first say what that would cost.
  const dilDegistirmeyiBaslat = async (kismi: Partial<ArayuzAyarlari>) => {
    const [islem, calisan] = await Promise.all([islemDurumu(''), ayDurumSor()]);
    const maddeler = dilOnayMaddeleri(islem.islemli.length, calisan);
    if (maddeler.length === 0) dilDegistir(kismi);
    else dilDegisikligiAyarla({ kismi, maddeler });
  };

  const dilDegistir = (kismi: Partial<ArayuzAyarlari>) => {
    ayarlariGuncelle(kismi);
    olayGonder('ay-yeniden-yukle');
    void dilDegistirVeYenidenYukle();
  };

  // Escape closes the import box, else clears the search, else closes the window, unless
  // something else owns the key now.
  useEffect(() => {
    const tus = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'f') {
        e.preventDefault();
        aramaKutusu.current?.focus();
        aramaKutusu.current?.select();
        return;
      }
      if (e.key !== 'Escape' || e.defaultPrevented || yakalaniyor || dilDegisikligi || sifirlaSoru) return;
      e.preventDefault();
      if (ice) iceAyarla(null);
      else if (arama !== '') aramaAyarla('');
      else kapat();
    };
    window.addEventListener('keydown', tus);
    return () => window.removeEventListener('keydown', tus);
  }, [arama, ice, yakalaniyor, dilDegisikligi, sifirlaSoru, kapat]);

  const aranan = arama.trim().toLocaleLowerCase(yerel);

  const vurgulu = useCallback(
    (metin: string): ReactNode => {
      const parcalar = vurgula(metin, arama, yerel);
      if (!parcalar) return metin;
      return (
        <>
          {parcalar[0]}
          <mark>{parcalar[1]}</mark>
          {parcalar[2]}
        </>
      );
    },
    [arama, yerel],
  );

  const satirEslesir = useCallback(
    (s: Satir) => {
      if (aranan === '') return true;
      const ek = (s.ekKelimeler ?? []).map((k) => yazi(k));
      return aramaMetni([yazi(s.etiket, s.etiketArgumanlari), satirIpucu(s, aktifBaglanti), ...ek, s.uye], yerel).includes(aranan);
    },
    [aranan, yerel, aktifBaglanti],
  );

  const kisayolEslesenler = useMemo((): ReadonlySet<KisayolEylemi> | null => {
    if (aranan === '') return null;
    const eslesen = kisayolSatirlari(kayit)
      .filter((s) => aramaMetni([s.etiket, s.kombo && kisayolGoster(s.kombo), s.eylem], yerel).includes(aranan))
      .map((s) => s.eylem);
    return new Set(eslesen);
  }, [aranan, kayit, yerel]);

  const gosterilenler = aranan === '' ? [kategoriBul(kategori)] : KATEGORILER;

  const disaAktar = async () => {
    panoUyarisiAyarla(null);
    const neden = await panoyaYaz(JSON.stringify(kayit, null, 2));
    if (neden === null) anaPencereyeMesaj(cevir('ayar.panoya'));
    else panoUyarisiAyarla(cevir('ayar.pano-yazilamadi', neden));
  };

  // A clipboard that cannot be read still opens the box, with the reason: the text can be pasted.
  const iceAc = async () => {
    panoUyarisiAyarla(null);
    const okuma = await panoOku();
    iceAyarla(okuma.tamam ? { metin: okuma.metin, hata: null } : { metin: '', hata: cevir('ayar.pano-okunamadi', okuma.neden) });
  };

  const iceUygula = () => {
    if (!ice) return;
    let okunan: unknown;
    try {
      okunan = JSON.parse(ice.metin);
    } catch {
      okunan = undefined;
    }
    const kabul = okunan === undefined ? null : ayarlariDogrula(okunan);
    if (!kabul) {
      iceAyarla({ ...ice, hata: cevir('ayar.pano-gecersiz') });
      anaPencereyeMesaj(cevir('ayar.pano-gecersiz'));
      return;
    }
    iceAyarla(null);
    if (kabul.dil !== undefined && kabul.dil !== ayarlar().dil) {
      void dilDegistirmeyiBaslat(kabul);
      return;
    }
    ayarlariGuncelle(kabul);
    durumAyarla('panodan');
    anaPencereyeMesaj(cevir('ayar.panodan'));
  };

  const sifirla = () => {
    sifirlaSoruAyarla(false);
    ayarlariSifirla();
    anaPencereyeMesaj(cevir('ayar.varsayilana-dondu'));
  };

  // The main window zooms and announces the new value, but that announcement comes while it
  // handles this window's event, so it is never sent back here: show the choice at once.
  const zoomSec = (secilen: number) => {
    zoomAyarla(zoomSinirla(secilen));
    sayfaOlayiYay('tsvdl-zoom', secilen);
  };

  const kategoriSec = (k: KategoriKimligi) => {
    kategoriAyarla(k);
    aramaAyarla('');
  };

  const bolumler = gosterilenler
    .map((k) => {
      if (k.kimlik === 'kisayollar') {
        if (kisayolEslesenler && kisayolEslesenler.size === 0) return null;
        return (
          <section key={k.kimlik} className="ayar-bolumu" data-kategori={k.kimlik}>
            {aranan === '' && <BolumBasligi kategori={k} />}
            <KisayolBolumu kayit={kayit} gorunenler={kisayolEslesenler} yakalananDegisti={yakalaniyorAyarla} vurgulu={vurgulu} />
          </section>
        );
      }
      const gruplar = k.gruplar
        .map((g) => ({ ...g, satirlar: g.satirlar.filter(satirEslesir) }))
        .filter((g) => g.satirlar.length > 0);
      if (gruplar.length === 0) return null;
      return (
        <section key={k.kimlik} className="ayar-bolumu" data-kategori={k.kimlik}>
          {aranan === '' && <BolumBasligi kategori={k} />}
          {gruplar.map((g) => (
            <section key={g.baslik} className="ayar-grubu">
              <h3>{cevir(g.baslik)}</h3>
              {g.satirlar.map((s) => (
                <AyarSatiri
                  key={s.kimlik}
                  satir={s}
                  kayit={kayit}
                  guncelle={guncelle}
                  vurgulu={vurgulu}
                  mod={mod}
                  zoom={zoom}
                  zoomSec={zoomSec}
                  aktifBaglanti={aktifBaglanti}
                />
              ))}
            </section>
          ))}
        </section>
      );
    })
    .filter((b) => b !== null);

  return (
    <div className="ayarlar-penceresi">
      <header className="ayarlar-ust">
        <h1>{cevir('ayar.baslik')}</h1>
        <label className="ayar-arama">
          <span className="gorunmez">{cevir('ayar.ara')}</span>
          <Ikon ad="bul" />
          <input
            ref={aramaKutusu}
            // The window's first control: typing searches at once.
            autoFocus
            type="search"
            aria-label={cevir('ayar.ara')}
            placeholder={cevir('ayar.ara-kisa')}
            value={arama}
            onChange={(e) => aramaAyarla(e.target.value)}
          />
        </label>
      </header>
      <div className="ayarlar-govde">
        <KategoriListesi kayit={kayit} secili={aranan === '' ? kategori : null} sec={kategoriSec} />
        <div className="ayar-icerik">
          {bolumler.length > 0 ? (
            bolumler
          ) : (
            <div className="ayar-eslesme-yok">
              <p>{cevir('ayar.eslesme-yok', arama.trim())}</p>
              <button type="button" className="dugme" onClick={() => aramaAyarla('')}>
                {cevir('ayar.aramayi-temizle')}
              </button>
            </div>
          )}
        </div>
      </div>
      {ice && (
        <IceAktarmaPaneli
          metin={ice.metin}
          hata={ice.hata}
          degisti={(metin) => iceAyarla({ metin, hata: null })}
          vazgec={() => iceAyarla(null)}
          uygula={iceUygula}
        />
      )}
      <AyarlarAltligi
        durum={durum}
        sifirlaSoru={sifirlaSoru}
        uyari={panoUyarisi}
        disaAktar={() => void disaAktar()}
        iceAc={() => void iceAc()}
        sifirlaSor={sifirlaSoruAyarla}
        sifirla={sifirla}
        kapat={kapat}
      />
      {dilDegisikligi && (
        <DilOnayi
          maddeler={dilDegisikligi.maddeler}
          vazgec={() => dilDegisikligiAyarla(null)}
          onayla={() => {
            const { kismi } = dilDegisikligi;
            dilDegisikligiAyarla(null);
            dilDegistir(kismi);
          }}
        />
      )}
    </div>
  );
}
