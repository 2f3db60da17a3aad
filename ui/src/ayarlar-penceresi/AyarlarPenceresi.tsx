// The settings window. Every change is saved at once; the record reaches the other windows
// through the settings bridge.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { islemDurumu } from '../api/komutlar';
import { cekirdekAl } from '../api/olay';
import { ayDurumSor } from '../api/pencereArasi';
import { useOlay } from '../api/useOlay';
import { ayarDinle, ayarlar, ayarlariDogrula, ayarlariGuncelle, ayarlariSifirla } from '../ayarlar/depo';
import { dilYereli } from '../ayarlar/etkinDil';
import type { KisayolEylemi } from '../ayarlar/kisayollar';
import { VARSAYILAN, type ArayuzAyarlari } from '../ayarlar/varsayilan';
import { dilDegistirVeYenidenYukle } from '../ayarlar/yenidenYukleme';
import { zoomOku, zoomSinirla } from '../ayarlar/zoom';
import { gecerliPencere } from '../cerceve/pencere';
import { useIkincilIstek } from '../baslangic/ikincilIstek';
import { boyamadanSonra, pencereyiAc } from '../baslangic/pencereyiGoster';
import { cevir, mesajVarMi } from '../dil/cevir';
import { kisayolGoster } from '../kisayol/kayit';
import { anaPencereyeMesaj } from '../ortak/anaPencereMesaji';
import { Diyalog } from '../ortak/Diyalog';
import { Ikon } from '../ortak/Ikon';
import { TEMA_MODU_OLAYI, temaModu, temaModuAyarla, type TemaModu } from '../tema/mod';
import { KisayolBolumu, kisayolSatirlari } from './KisayolBolumu';
import { aramaMetni, degismisMi, dilOnayMaddeleri, vurgula, zoomSecenekleri } from './mantik';
import { SayiAlani } from './SayiAlani';
import { KATEGORILER, kategoriBul, VURGULAR, type Kategori, type KategoriKimligi, type Satir, type Secenek } from './satirlar';

interface AyarlarIstegi {
  kategori?: string | null;
  aktifBaglanti?: string | null;
}

const PANO_BEKLEME_MS = 800;

/** A key's text, or the label itself when it is a name that is not translated. */
function yazi(etiket: string, argumanlar?: readonly unknown[]): string {
  return mesajVarMi(etiket) ? cevir(etiket, ...(argumanlar ?? [])) : etiket;
}

/** The hint of a row; the zoom keys and the active connection are filled in as they are now. */
function satirIpucu(satir: Satir, aktifBaglanti: string | null): string | undefined {
  if (satir.kimlik === 'zoom') return cevir('ayar.olcek-ipucu', ['cmd+=', 'cmd+-', 'cmd+0'].map((k) => kisayolGoster(k)).join(' / '));
  if (satir.kimlik === 'metadataSimdi') return aktifBaglanti ? cevir('ayar.metadata-simdi-not', aktifBaglanti) : cevir('ayar.metadata-simdi-yok');
  return satir.ipucu ? yazi(satir.ipucu, satir.ipucuArgumanlari) : undefined;
}

function olay(ad: string, yuk?: unknown): void {
  cekirdekAl()
    .then((c) => c.emit(ad, yuk))
    .catch(() => undefined);
}

function panoOku(): Promise<string> {
  const okuma = globalThis.navigator?.clipboard?.readText?.() ?? Promise.resolve('');
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  const sure = new Promise<string>((coz) => {
    zamanlayici = setTimeout(() => coz(''), PANO_BEKLEME_MS);
  });
  return Promise.race([okuma.catch(() => ''), sure]).finally(() => clearTimeout(zamanlayici));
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
  const aramaKutusu = useRef<HTMLInputElement>(null);
  const yerel = dilYereli();

  useEffect(() => ayarDinle(kayitAyarla), []);
  useEffect(() => {
    const modOku = () => modAyarla(temaModu());
    const zoomDegisti = (e: Event) => {
      const d = (e as CustomEvent<unknown>).detail;
      if (typeof d === 'number') zoomAyarla(d);
    };
    window.addEventListener(TEMA_MODU_OLAYI, modOku);
    window.addEventListener('tsvdl-zoom-degisti', zoomDegisti);
    return () => {
      window.removeEventListener(TEMA_MODU_OLAYI, modOku);
      window.removeEventListener('tsvdl-zoom-degisti', zoomDegisti);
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
    olay('ay-yeniden-yukle');
    void dilDegistirVeYenidenYukle();
  };

  // Escape clears the search, else closes the window, unless something else owns the key now.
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
      if (arama !== '') aramaAyarla('');
      else kapat();
    };
    window.addEventListener('keydown', tus);
    return () => window.removeEventListener('keydown', tus);
  }, [arama, yakalaniyor, dilDegisikligi, sifirlaSoru, kapat]);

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

  const degisenSayisi = (k: Kategori) => {
    if (k.kimlik === 'kisayollar') return kisayolSatirlari(kayit).filter((s) => s.ozel).length;
    return k.gruplar.flatMap((g) => g.satirlar).filter((s) => s.uye && degismisMi(kayit, s.uye)).length;
  };

  const gosterilenler = aranan === '' ? [kategoriBul(kategori)] : KATEGORILER;

  const disaAktar = () => {
    const metin = JSON.stringify(kayit, null, 2);
    void globalThis.navigator?.clipboard
      ?.writeText(metin)
      .then(() => anaPencereyeMesaj(cevir('ayar.panoya')))
      .catch(() => undefined);
  };

  const iceAc = async () => iceAyarla({ metin: await panoOku(), hata: null });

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
    window.dispatchEvent(new CustomEvent('tsvdl-zoom', { detail: secilen }));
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
            type="search"
            aria-label={cevir('ayar.ara')}
            placeholder={cevir('ayar.ara-kisa')}
            value={arama}
            onChange={(e) => aramaAyarla(e.target.value)}
          />
        </label>
      </header>
      <div className="ayarlar-govde">
        <nav className="ayar-kategorileri" aria-label={cevir('ayar.kategoriler')}>
          {KATEGORILER.map((k) => {
            const sayi = degisenSayisi(k);
            return (
              <button
                key={k.kimlik}
                type="button"
                className={k.kimlik === kategori && aranan === '' ? 'ayar-kategorisi secili' : 'ayar-kategorisi'}
                aria-current={k.kimlik === kategori && aranan === '' ? 'page' : undefined}
                data-kategori={k.kimlik}
                onClick={() => kategoriSec(k.kimlik)}
              >
                <Ikon ad={k.ikon} />
                <span>{cevir(k.etiket)}</span>
                {sayi > 0 && (
                  <span className="rozet" title={cevir('ayar.degismis-sayac', sayi)}>
                    {sayi}
                  </span>
                )}
              </button>
            );
          })}
        </nav>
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
        <div className="ice-aktarma-paneli">
          <label>
            {cevir('ayar.ice-yapistir')}
            <textarea
              rows={5}
              className="mono"
              placeholder={'{ "tarihFormati": "DD.MM.YYYY", … }'}
              value={ice.metin}
              onChange={(e) => iceAyarla({ metin: e.target.value, hata: null })}
            />
          </label>
          {ice.hata && (
            <p className="hata-satiri" role="alert">
              {ice.hata}
            </p>
          )}
          <div className="dugmeler">
            <button type="button" className="dugme" onClick={() => iceAyarla(null)}>
              {cevir('ortak.vazgec')}
            </button>
            <button type="button" className="dugme birincil" disabled={ice.metin.trim() === ''} onClick={iceUygula}>
              {cevir('ayar.ice-uygula')}
            </button>
          </div>
        </div>
      )}
      <footer className="ayarlar-altlik">
        <span className="soluk">{cevir(durum === 'panodan' ? 'ayar.panodan' : 'ayar.aninda')}</span>
        <span className="esnek" />
        {sifirlaSoru ? (
          <span className="sifirla-soru">
            {cevir('ayar.sifirla-soru')}
            <button type="button" className="dugme tehlikeli" onClick={sifirla}>
              {cevir('ayar.sifirla-evet')}
            </button>
            <button type="button" className="dugme" onClick={() => sifirlaSoruAyarla(false)}>
              {cevir('ortak.vazgec')}
            </button>
          </span>
        ) : (
          <>
            <button type="button" className="dugme" onClick={disaAktar}>
              {cevir('ayar.disa')}
            </button>
            <button type="button" className="dugme" onClick={() => void iceAc()}>
              {cevir('ayar.ice')}
            </button>
            <button type="button" className="dugme" onClick={() => sifirlaSoruAyarla(true)}>
              {`${cevir('ayar.sifirla')}…`}
            </button>
          </>
        )}
        <button type="button" className="dugme" onClick={kapat}>
          {cevir('ayar.kapat')}
        </button>
      </footer>
      {dilDegisikligi && (
        <Diyalog
          baslik={cevir('ayar.dil-onay-baslik')}
          kapat={() => dilDegisikligiAyarla(null)}
          rol="alertdialog"
          altlik={
            <>
              <button type="button" className="dugme" onClick={() => dilDegisikligiAyarla(null)}>
                {cevir('ortak.vazgec')}
              </button>
              <button
                type="button"
                className="dugme tehlikeli"
                onClick={() => {
                  const { kismi } = dilDegisikligi;
                  dilDegisikligiAyarla(null);
                  dilDegistir(kismi);
                }}
              >
                {cevir('ayar.dil-onay-evet')}
              </button>
            </>
          }
        >
          <p className="satirli">
            {[cevir('ayar.dil-onay-giris'), ...dilDegisikligi.maddeler.map((m) => `• ${m}`), cevir('ayar.dil-onay-korunan')].join('\n')}
          </p>
        </Diyalog>
      )}
    </div>
  );
}

function BolumBasligi({ kategori }: { kategori: Kategori }) {
  return (
    <header className="ayar-bolum-basligi">
      <h2>{cevir(kategori.baslik)}</h2>
      <p className="soluk">{cevir(kategori.aciklama)}</p>
      {kategori.not && <p className="ayar-notu">{cevir(kategori.not)}</p>}
    </header>
  );
}

interface AyarSatiriOzellikleri {
  satir: Satir;
  kayit: ArayuzAyarlari;
  guncelle: (kismi: Partial<ArayuzAyarlari>) => void;
  vurgulu: (metin: string) => ReactNode;
  mod: TemaModu;
  zoom: number;
  zoomSec: (yuzde: number) => void;
  aktifBaglanti: string | null;
}

function AyarSatiri({ satir, kayit, guncelle, vurgulu, mod, zoom, zoomSec, aktifBaglanti }: AyarSatiriOzellikleri) {
  const { uye } = satir;
  const degismis = uye !== undefined && degismisMi(kayit, uye);
  const etiket = yazi(satir.etiket, satir.etiketArgumanlari);
  const ipucu = satirIpucu(satir, aktifBaglanti);
  const kimlik = `ayar-${satir.kimlik}`;

  return (
    <div className={degismis ? 'ayar-satiri degismis' : 'ayar-satiri'} data-ayar={satir.kimlik}>
      <div className="ayar-etiketi">
        <label htmlFor={kimlik}>{vurgulu(etiket)}</label>
        {satir.rozet && <span className={satir.rozet.uyari ? 'rozet rozet-uyari' : 'rozet'}>{cevir(satir.rozet.metin)}</span>}
        {ipucu && <span className="ayar-ipucu">{vurgulu(ipucu)}</span>}
      </div>
      <div className="ayar-kontrolu">
        <AyarKontrolu
          satir={satir}
          kimlik={kimlik}
          etiket={etiket}
          kayit={kayit}
          guncelle={guncelle}
          mod={mod}
          zoom={zoom}
          zoomSec={zoomSec}
          aktifBaglanti={aktifBaglanti}
        />
        {degismis && uye && (
          <button
            type="button"
            className="ikon-dugme geri-al"
            title={cevir('ayar.geri-varsayilan')}
            onClick={() => guncelle({ [uye]: VARSAYILAN[uye] } as Partial<ArayuzAyarlari>)}
          >
            ↺
          </button>
        )}
      </div>
    </div>
  );
}

function SecimListesi({
  kimlik,
  secenekler,
  deger,
  sec,
}: {
  kimlik: string;
  secenekler: readonly Secenek[];
  deger: string | number;
  sec: (deger: string | number) => void;
}) {
  const secili = secenekler.find((s) => s.deger === deger);
  return (
    <select
      id={kimlik}
      value={String(deger)}
      title={secili ? yazi(secili.etiket, secili.argumanlar) : undefined}
      onChange={(e) => {
        const bulunan = secenekler.find((s) => String(s.deger) === e.target.value);
        if (bulunan) sec(bulunan.deger);
      }}
    >
      {secenekler.map((s) => (
        <option key={String(s.deger)} value={String(s.deger)}>
          {yazi(s.etiket, s.argumanlar)}
        </option>
      ))}
    </select>
  );
}

function AyarKontrolu({
  satir,
  kimlik,
  etiket,
  kayit,
  guncelle,
  mod,
  zoom,
  zoomSec,
  aktifBaglanti,
}: Omit<AyarSatiriOzellikleri, 'vurgulu'> & { kimlik: string; etiket: string }) {
  const { kontrol, uye } = satir;
  const deger = uye ? kayit[uye] : undefined;
  const ata = (v: unknown) => uye && guncelle({ [uye]: v } as Partial<ArayuzAyarlari>);

  switch (kontrol.tur) {
    case 'onay':
      return <input id={kimlik} type="checkbox" className="anahtar" checked={deger === true} onChange={(e) => ata(e.target.checked)} />;
    case 'secim':
      return <SecimListesi kimlik={kimlik} secenekler={kontrol.secenekler} deger={deger as string | number} sec={ata} />;
    case 'metin':
      return (
        <input
          id={kimlik}
          type="text"
          className={kontrol.mono ? 'mono' : undefined}
          value={String(deger ?? '')}
          onChange={(e) => ata(e.target.value)}
        />
      );
    case 'sayi':
      return (
        <>
          <SayiAlani
            kimlik={kimlik}
            etiket={etiket}
            deger={deger as number}
            min={kontrol.min}
            max={kontrol.max}
            adim={kontrol.adim}
            yedek={kontrol.yedek}
            tamsayi={kontrol.tamsayi}
            kaydet={ata}
          />
          {kontrol.birim && <span className="birim">{yazi(kontrol.birim)}</span>}
        </>
      );
    case 'ozel':
      switch (kontrol.ne) {
        case 'vurgu':
          return (
            <span className="vurgu-secici" role="radiogroup" aria-label={etiket}>
              {VURGULAR.map((v) => (
                <button
                  key={v.deger}
                  type="button"
                  role="radio"
                  aria-checked={kayit.vurguRengi === v.deger}
                  aria-label={cevir(v.etiket)}
                  title={cevir(v.etiket)}
                  className="vurgu-ornegi"
                  data-vurgu={v.deger}
                  style={{ background: v.renk }}
                  onClick={() => guncelle({ vurguRengi: v.deger })}
                />
              ))}
            </span>
          );
        case 'tema':
          return (
            <SecimListesi
              kimlik={kimlik}
              secenekler={[
                { deger: 'sistem', etiket: 'ayar.tema-sistem' },
                { deger: 'acik', etiket: 'ayar.tema-acik' },
                { deger: 'koyu', etiket: 'ayar.tema-koyu' },
              ]}
              deger={mod}
              sec={(m) => temaModuAyarla(m as TemaModu)}
            />
          );
        case 'zoom':
          return (
            <SecimListesi
              kimlik={kimlik}
              secenekler={zoomSecenekleri(zoom).map((z) => ({ deger: z, etiket: `%${z}` }))}
              deger={zoom}
              sec={(z) => zoomSec(Number(z))}
            />
          );
        case 'metadata':
          return (
            <button id={kimlik} type="button" className="dugme" disabled={!aktifBaglanti} onClick={() => olay('ay-metadata')}>
              {cevir('ayar.metadata-senkronla')}
            </button>
          );
        case 'olcum':
          return <span className="mono soluk">olcum.log · 5 MB × 4</span>;
      }
  }
  return null;
}

