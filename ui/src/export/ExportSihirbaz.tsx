// The export wizard: one settings object edited in the steps Scope, DDL, Data and Output, named
// profiles, and a Summary; the scope counted from the local catalogue as it changes, and the
// last settings of each connection kept in its automatic profile.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import {
  exportBaslat,
  exportCakisma,
  exportDdlOnizleme,
  exportDevamBilgisi,
  exportDizinSec,
  exportDuraklat,
  exportDurum,
  exportErisim,
  exportIptal,
  exportKlasorAc,
  exportKosular,
  exportKosuSil,
  exportProfilKaydet,
  exportProfiller,
  exportProfilSil,
  exportSayim,
  exportSemalar,
  type DevamBilgisi,
  type ExportProfili,
  type KosuKaydi,
  type KosuOzeti,
  type MetadataErisimi,
  type SayimSonucu,
  type SemaSayisi,
} from '../api/komutlar';
import { cevir, mesajVarMi, objeTipiEtiketi } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { useEscKapat } from '../ortak/escYigini';
import { AyarSatiri } from './AyarSatiri';
import {
  ALAN_TABLOLARI,
  altKlasorAdi,
  BICIMLER,
  BILINEN_TIPLER,
  type BolumAdi,
  dosyaAdiOrnegi,
  type ExportAyarlari,
  KOD_TIPLERI,
  type Kural,
  normallestir,
  type Onceden,
  oncedenUygula,
  otomatikProfilAdi,
  SANAL_TIPLER,
  varsayilanAyarlar,
} from './ayarlar';
import { koyuMu } from '../tema/mod';
import { DdlOnizlemeKutusu } from './DdlOnizlemeKutusu';
import { OnizlemeDenetleyicisi, type OnizlemeDurumu } from './onizleme';
import { SayimDenetleyicisi, type SayimDurumu } from './sayim';
import { cakismaMesaji, type CakismaSecimi, DurumIzleyici, kosuBaslat } from './kosu';
import { KosuPaneli } from './KosuPaneli';
import { KosularAdimi } from './KosularAdimi';
import { onaySor } from '../baglanti/onay';
import './sihirbaz.css';

export const ADIMLAR = ['kapsam', 'ddl', 'veri', 'cikti', 'profil', 'kosular', 'ozet'] as const;
export type Adim = (typeof ADIMLAR)[number];
export const OTOMATIK_KAYIT_MS = 600;
export const DEVAM_BEKLEME_MS = 200;

export interface ExportSihirbazOzellikleri {
  baglanti: string;
  onceden: Onceden | null;
  /** The dialog host's close; the separate window closes through its frame. */
  kapat?: () => void;
  mesaj: (metin: string) => void;
  bagimsiz: boolean;
}

const VARSAYILAN = varsayilanAyarlar();
const isaret = (b: unknown) => (b === true ? '+' : '−');
const sayiBicimi = (n: number) => n.toLocaleString();

export function ExportSihirbaz({ baglanti, onceden, kapat, mesaj, bagimsiz }: ExportSihirbazOzellikleri) {
  const [ayar, ayarAyarla] = useState<ExportAyarlari>(() => oncedenUygula(varsayilanAyarlar(), onceden));
  const [adim, adimAyarla] = useState<Adim>('kapsam');
  const [semalar, semalarAyarla] = useState<SemaSayisi[]>([]);
  const [sayim, sayimAyarla] = useState<SayimDurumu>({ sonuc: null, hata: null });
  const [profiller, profillerAyarla] = useState<ExportProfili[]>([]);
  const [profilAdi, profilAdiAyarla] = useState('');
  const [bagla, baglaAyarla] = useState(true);
  const [seciliProfil, seciliProfilAyarla] = useState('');
  const [yuklendi, yuklendiAyarla] = useState(false);
  const [erisim, erisimAyarla] = useState<MetadataErisimi | null>(null);
  const ayarRef = useRef(ayar);
  ayarRef.current = ayar;

  const otomatikKaydet = useCallback(
    (a: ExportAyarlari) => void exportProfilKaydet({ ad: otomatikProfilAdi(baglanti), baglanti, sonKullanim: '', ayarlar: a }).catch(() => undefined),
    [baglanti],
  );

  // The first load: owners and profiles together; the automatic profile restores the last
  // settings (a request from the tree keeps its own scope).
  useEffect(() => {
    let gecerli = true;
    void Promise.all([exportSemalar(baglanti).catch(() => []), exportProfiller().catch(() => [])]).then(([s, p]) => {
      if (!gecerli) return;
      const sl = Array.isArray(s) ? s : [];
      const pl = Array.isArray(p) ? p : [];
      semalarAyarla(sl);
      profillerAyarla(pl);
      const oto = pl.find((x) => x.ad === otomatikProfilAdi(baglanti));
      ayarAyarla((a) => {
        if (oto) {
          const n = normallestir(oto.ayarlar);
          return onceden ? { ...n, kapsam: a.kapsam } : n;
        }
        if (!onceden && a.kapsam.semalar.length === 0 && sl.length > 0) return { ...a, kapsam: { ...a.kapsam, semalar: [sl[0].owner] } };
        return a;
      });
      yuklendiAyarla(true);
    });
    return () => {
      gecerli = false;
    };
  }, [baglanti, onceden]);

  // Whose DDL the connection can read, asked once: the scope marks what a run would have to skip.
  useEffect(() => {
    let gecerli = true;
    erisimAyarla(null);
    exportErisim(baglanti).then(
      (e) => gecerli && erisimAyarla(e && typeof e.kullanici === 'string' ? e : null),
      () => undefined,
    );
    return () => {
      gecerli = false;
    };
  }, [baglanti]);

  // Every change, once loaded, saves the automatic profile after a pause.
  const kayitBekliyor = useRef(false);
  useEffect(() => {
    if (!yuklendi) return;
    kayitBekliyor.current = true;
    const t = setTimeout(() => {
      kayitBekliyor.current = false;
      otomatikKaydet(ayar);
    }, OTOMATIK_KAYIT_MS);
    return () => clearTimeout(t);
  }, [ayar, yuklendi, otomatikKaydet]);
  // A host that takes the view away (the dialog's backdrop) must not lose a change the pause
  // had not saved yet.
  useEffect(
    () => () => {
      if (kayitBekliyor.current) otomatikKaydet(ayarRef.current);
    },
    [otomatikKaydet],
  );

  const denetleyici = useMemo(() => new SayimDenetleyicisi(exportSayim, sayimAyarla), []);
  useEffect(() => () => denetleyici.birak(), [denetleyici]);
  const kapsamMetni = JSON.stringify(ayar.kapsam);
  useEffect(() => denetleyici.degisti(baglanti, JSON.parse(kapsamMetni)), [denetleyici, baglanti, kapsamMetni]);

  // The DDL preview follows the DDL settings, the scope and the file names once it was asked for.
  const [onizleme, onizlemeAyarla] = useState<OnizlemeDurumu>({ sonuc: null, hata: null, yukleniyor: false, istendi: false, surum: 0 });
  const onizleyici = useMemo(() => new OnizlemeDenetleyicisi(exportDdlOnizleme, onizlemeAyarla), []);
  useEffect(() => () => onizleyici.birak(), [onizleyici]);
  const onizlemeAnahtari = JSON.stringify([ayar.ddl, ayar.kapsam, ayar.cikti.duzen, ayar.cikti.adKalibi]);
  useEffect(() => onizleyici.degisti(baglanti, ayarRef.current), [onizleyici, baglanti, onizlemeAnahtari]);
  const onizlemeKutusu = ayar.ddl.dahil ? (
    <DdlOnizlemeKutusu durum={onizleme} tema={koyuMu() ? 'koyu' : 'acik'} iste={() => onizleyici.iste(baglanti, ayarRef.current)} />
  ) : null;

  const kapatVeKaydet = useCallback(() => {
    kayitBekliyor.current = false;
    otomatikKaydet(ayarRef.current);
    kapat?.();
  }, [kapat, otomatikKaydet]);
  useEscKapat(!bagimsiz, kapatVeKaydet);

  const bolumAyarla = <B extends keyof ExportAyarlari>(b: B, uye: string, deger: unknown) =>
    ayarAyarla((a) => ({ ...a, [b]: { ...a[b], [uye]: deger } }));

  const listelenen = profiller.filter((p) => !p.ad.startsWith('__son') && (p.baglanti === null || p.baglanti === baglanti));
  const profilYukle = (p: ExportProfili) => {
    ayarAyarla(normallestir(p.ayarlar));
    seciliProfilAyarla(p.ad);
    mesaj(cevir('exp.profil-yuklendi', p.ad));
  };
  const profilKaydet = () => {
    const ad = profilAdi.trim();
    if (ad === '') return;
    exportProfilKaydet({ ad, baglanti: bagla ? baglanti : null, sonKullanim: '', ayarlar: ayar }).then(
      (l) => {
        profillerAyarla(l);
        seciliProfilAyarla(ad);
        profilAdiAyarla('');
        mesaj(cevir('exp.profil-kaydedildi', ad));
      },
      (e: unknown) => mesaj(hataMetni(e)),
    );
  };
  const profilSil = (ad: string) =>
    exportProfilSil(ad).then(
      (l) => {
        profillerAyarla(l);
        if (seciliProfil === ad) seciliProfilAyarla('');
      },
      (e: unknown) => mesaj(hataMetni(e)),
    );

  // The run: the panel follows the last started run; a start is one sequence at a time.
  const [kosu, kosuAyarla] = useState<KosuOzeti | null>(null);
  const [panel, panelAyarla] = useState(false);
  const [baslatiliyor, baslatiliyorAyarla] = useState(false);
  const izleyici = useMemo(
    () =>
      new DurumIzleyici(exportDurum, (o) => {
        kosuAyarla(o);
        if (!o.bitti) panelAyarla(true);
      }),
    [],
  );
  useEffect(() => {
    izleyici.birKez();
    return () => izleyici.dur();
  }, [izleyici]);
  useEffect(() => {
    if (panel) izleyici.baslat();
    else izleyici.dur();
  }, [panel, izleyici]);
  const kosuSuruyor = kosu !== null && !kosu.bitti;
  const baslatiliyorRef = useRef(false);
  const baslat = async (devamDizini: string | null, secim?: { secim: CakismaSecimi; ayar: ExportAyarlari }) => {
    if (baslatiliyorRef.current) return;
    baslatiliyorRef.current = true;
    baslatiliyorAyarla(true);
    try {
      const olaylar = await kosuBaslat(
        { baglanti, ayar: ayarRef.current, dizinSec: exportDizinSec, cakisma: exportCakisma, baslat: exportBaslat, profilKaydet: otomatikKaydet },
        devamDizini,
        secim,
      );
      for (const o of olaylar) {
        if (o.tur === 'dizin-yok') {
          mesaj(cevir('exp.dizin-yok-uyari'));
          adimAyarla('cikti');
        } else if (o.tur === 'dizin') {
          ayarAyarla((a) => ({ ...a, cikti: { ...a.cikti, dizin: o.ayar.cikti.dizin } }));
        } else if (o.tur === 'hata') {
          mesaj(o.metin);
        } else if (o.tur === 'basladi') {
          mesaj(cevir('exp.basladi', o.dizin));
          kosuAyarla(null);
          panelAyarla(true);
          izleyici.baslat();
        } else {
          const soruAyar = o.ayar;
          const bilgi = o.bilgi;
          void onaySor<CakismaSecimi>({
            baslik: cevir('exp.cakisma-baslik'),
            mesaj: cakismaMesaji(bilgi),
            dugmeler: [
              { deger: 'numarala', etiket: cevir('exp.sec.mevcutDosya.numarala'), testId: 'export-cakisma-numarala' },
              { deger: 'atla', etiket: cevir('exp.sec.mevcutDosya.atla'), testId: 'export-cakisma-atla' },
              { deger: 'uzerine', etiket: cevir('exp.sec.mevcutDosya.uzerine'), tehlikeli: true, testId: 'export-cakisma-uzerine' },
            ],
          }).then((secilen) => {
            if (secilen) void baslat(null, { secim: secilen, ayar: soruAyar });
          });
        }
      }
    } finally {
      baslatiliyorRef.current = false;
      baslatiliyorAyarla(false);
    }
  };

  // The run history of the output folder follows the folder, the step and the run's end; a
  // reply that comes after a newer load began is dropped.
  const dizinMetni = ayar.cikti.dizin.trim();
  const kosuBitti = kosu ? kosu.bitti : true;
  const [kosular, kosularAyarla] = useState<KosuKaydi[] | null>(null);
  const gecmisNo = useRef(0);
  const gecmisYukle = useCallback(() => {
    const no = ++gecmisNo.current;
    if (!dizinMetni) {
      kosularAyarla([]);
      return;
    }
    exportKosular(dizinMetni).then(
      (l) => no === gecmisNo.current && kosularAyarla(Array.isArray(l) ? l : []),
      () => no === gecmisNo.current && kosularAyarla([]),
    );
  }, [dizinMetni]);
  useEffect(() => gecmisYukle(), [gecmisYukle, adim, kosuBitti]);

  // The resume offer, asked a moment after the settings, the history or the run's end changed.
  const [devam, devamAyarla] = useState<DevamBilgisi | null>(null);
  const ayarMetni = JSON.stringify(ayar);
  useEffect(() => {
    let gecerli = true;
    const t = setTimeout(() => {
      exportDevamBilgisi(baglanti, JSON.parse(ayarMetni)).then(
        (d) => gecerli && devamAyarla(d ?? null),
        () => gecerli && devamAyarla(null),
      );
    }, DEVAM_BEKLEME_MS);
    return () => {
      gecerli = false;
      clearTimeout(t);
    };
  }, [baglanti, ayarMetni, kosular, kosuBitti]);
  const aktifDizin = kosuSuruyor && kosu ? kosu.dizin : null;

  const s = sayim.sonuc;
  const toplamMetni = s ? sayiBicimi(s.toplam) : '…';
  const duzenMetni = cevir(`exp.sec.duzen.${ayar.cikti.duzen}`);
  const dizin = ayar.cikti.dizin.trim();
  const navAlt: Record<Adim, string> = {
    kapsam: s ? cevir('exp.nav.kapsam-alt', ayar.kapsam.semalar.length, sayiBicimi(s.toplam)) : '…',
    ddl: ayar.ddl.dahil ? cevir('exp.nav.ddl-alt', isaret(ayar.ddl.storage), isaret(ayar.ddl.grantlar)) : cevir('exp.ozet-kapali'),
    veri: ayar.veri.dahil ? ayar.veri.bicimler.map((b) => b.toUpperCase()).join(', ') : cevir('exp.ozet-kapali'),
    cikti: dizin ? `${duzenMetni} · ${dizin}` : duzenMetni,
    profil: cevir('exp.nav.profil-alt', listelenen.length),
    kosular: cevir('exp.nav.kosular-alt', (kosular ?? []).length, (kosular ?? []).filter((k) => !k.bitis).length),
    ozet: s ? cevir('exp.nav.ozet-alt', sayiBicimi(s.toplam)) : '…',
  };

  return (
    <div className={`export-sihirbaz${bagimsiz ? ' bagimsiz' : ''}`} data-testid="export-sihirbaz">
      <header className="export-baslik">
        <strong>{cevir('exp.baslik')}</strong>
        <span className="mono" data-testid="export-baglanti">
          {baglanti}
        </span>
        <label className="export-profil-sec">
          {cevir('exp.profil')}
          <select
            data-testid="export-profil-sec"
            value={seciliProfil}
            onChange={(e) => {
              const p = listelenen.find((x) => x.ad === e.target.value);
              if (p) profilYukle(p);
            }}
          >
            <option value="">{cevir('exp.profil-son')}</option>
            {listelenen.map((p) => (
              <option key={p.ad} value={p.ad}>
                {p.ad}
              </option>
            ))}
          </select>
        </label>
        {!bagimsiz && (
          <button type="button" className="modal-kapat" data-testid="export-kapat" title={cevir('ortak.kapat')} aria-label={cevir('ortak.kapat')} onClick={kapatVeKaydet}>
            ✕
          </button>
        )}
      </header>
      <div className="export-govde">
        {!(panel && kosu) && (
        <nav className="export-nav" aria-label={cevir('exp.adimlar')}>
          {ADIMLAR.map((a, i) => (
            <button key={a} type="button" className={`export-nav-adim${adim === a ? ' secili' : ''}`} aria-current={adim === a} data-testid={`export-kat-${a}`} onClick={() => adimAyarla(a)}>
              <span className="export-nav-no">{i + 1}</span>
              <span>
                <span className="export-nav-ad">{cevir(`exp.kat.${a}`)}</span>
                <span className="export-nav-alt">{navAlt[a]}</span>
              </span>
            </button>
          ))}
          <div className="export-toplam" data-testid="export-toplam">
            {s ? cevir('exp.tahmin', toplamMetni) : '…'}
          </div>
        </nav>
        )}
        {panel && kosu && (
          <main className="export-adim export-kosu-alani">
            <KosuPaneli
              ozet={kosu}
              baglanti={baglanti}
              duraklat={(d) => void exportDuraklat(d).catch(() => undefined)}
              iptal={() => void exportIptal().catch(() => undefined)}
              klasorAc={(yol) => void exportKlasorAc(yol).catch((e: unknown) => mesaj(hataMetni(e)))}
              yeni={() => panelAyarla(false)}
            />
          </main>
        )}
        {!(panel && kosu) && (
        <main className="export-adim" data-testid={`export-adim-${adim}`}>
          {adim === 'kapsam' && <KapsamAdimi ayar={ayar} ayarAyarla={ayarAyarla} semalar={semalar} sayim={sayim} erisim={erisim} />}
          {(adim === 'ddl' || adim === 'veri' || adim === 'cikti') && <AyarAdimi bolum={adim} ayar={ayar} ayarla={(u, d) => bolumAyarla(adim, u, d)} />}
          {adim === 'ddl' && onizlemeKutusu}
          {adim === 'profil' && (
            <section>
              <AdimBasligi adim="profil" />
              <h3>{cevir('exp.profiller')}</h3>
              {listelenen.length === 0 ? (
                <p data-testid="export-profil-yok">{cevir('exp.profil-yok')}</p>
              ) : (
                <table className="export-tablo" data-testid="export-profiller">
                  <thead>
                    <tr>
                      <th>{cevir('exp.profil-ad')}</th>
                      <th>{cevir('exp.profil-baglanti')}</th>
                      <th>{cevir('exp.profil-sonkul')}</th>
                      <th />
                    </tr>
                  </thead>
                  <tbody>
                    {listelenen.map((p) => (
                      <tr key={p.ad} data-testid={`export-profil-${p.ad}`}>
                        <td>{p.ad}</td>
                        <td>{p.baglanti ?? cevir('exp.profil-genel')}</td>
                        <td>{p.sonKullanim}</td>
                        <td>
                          <button type="button" className="dugme kucuk" data-testid="export-profil-yukle" onClick={() => profilYukle(p)}>
                            {cevir('exp.profil-yukle')}
                          </button>
                          <button type="button" className="dugme kucuk" data-testid="export-profil-sil" onClick={() => void profilSil(p.ad)}>
                            {cevir('ortak.sil')}
                          </button>
                        </td>
                      </tr>
                    ))}
                  </tbody>
                </table>
              )}
              <h3>{cevir('exp.profil-kaydet-baslik')}</h3>
              <div className="export-profil-kaydet">
                <label>
                  {cevir('exp.profil-ad')}
                  <input
                    type="text"
                    data-testid="export-profil-ad"
                    value={profilAdi}
                    placeholder={cevir('exp.profil-ad-ornek')}
                    onChange={(e) => profilAdiAyarla(e.target.value)}
                    onKeyDown={(e) => e.key === 'Enter' && profilKaydet()}
                  />
                </label>
                <button type="button" className="dugme" data-testid="export-profil-kaydet" disabled={profilAdi.trim() === ''} onClick={profilKaydet}>
                  {cevir('ortak.kaydet')}
                </button>
                <label title={cevir('exp.profil-bagla-ip')}>
                  <input type="checkbox" data-testid="export-profil-bagla" checked={bagla} onChange={(e) => baglaAyarla(e.target.checked)} />
                  {cevir('exp.profil-bagla')}
                </label>
              </div>
            </section>
          )}
          {adim === 'kosular' && (
            <KosularAdimi
              dizin={dizinMetni}
              kosular={kosular}
              baglanti={baglanti}
              aktifDizin={aktifDizin}
              devamKapali={baslatiliyor || kosuSuruyor}
              yenile={gecmisYukle}
              devamEt={(d) => void baslat(d)}
              klasorAc={(yol) => void exportKlasorAc(yol).catch((e: unknown) => mesaj(hataMetni(e)))}
              sil={exportKosuSil}
              silindi={(k) => {
                kosularAyarla((l) => (l ?? []).filter((x) => x.dizin !== k.dizin));
                devamAyarla((d) => (d && d.dizin === k.dizin ? null : d));
              }}
              mesaj={mesaj}
            />
          )}
          {adim === 'ozet' && devam && (
            <div className="export-devam" data-testid="export-devam">
              ↻ <strong>{cevir('exp.devam-baslik')}</strong> — {cevir('exp.devam-aciklama', devam.biten, devam.toplam, devam.dizin, devam.baslangic)}{' '}
              <button type="button" className="dugme kucuk" data-testid="export-devam-sifirdan" onClick={() => devamAyarla(null)}>
                {cevir('exp.devam-sifirdan')}
              </button>
            </div>
          )}
          {adim === 'ozet' && <OzetAdimi ayar={ayar} sonuc={s} baglanti={baglanti} />}
          {adim === 'ozet' && onizlemeKutusu}
        </main>
        )}
      </div>
      <footer className="export-altlik">
        <span className="mono export-altlik-dizin" data-testid="export-altlik-dizin">
          {dizin ? kosuKlasoru(dizin, ayar.cikti.altKlasor, baglanti) : cevir('exp.ozet-dizin-yok')}
        </span>
        <button type="button" className="dugme" data-testid="export-profil-kaydet-kisa" onClick={() => adimAyarla('profil')}>
          {cevir('exp.profil-kaydet-kisa')}
        </button>
        {!(panel && kosu) && devam && (
          <button
            type="button"
            className="dugme birincil"
            data-testid="export-devam-baslat"
            disabled={baslatiliyor || kosuSuruyor}
            onClick={() => void baslat(devam.dizin)}
          >
            {cevir('exp.devam-et', Math.max(0, devam.toplam - devam.biten))}
          </button>
        )}
        {!(panel && kosu) && !devam && (
          <button
            type="button"
            className="dugme birincil"
            data-testid="export-baslat"
            disabled={!s || s.toplam === 0 || baslatiliyor || kosuSuruyor}
            onClick={() => void baslat(null)}
          >
            {cevir('exp.baslat', s ? sayiBicimi(s.toplam) : '…')}
          </button>
        )}
      </footer>
    </div>
  );
}

/** The run folder a start now would write into: the output folder and the sub-folder pattern filled in. */
function kosuKlasoru(dizin: string, altKlasor: string, baglanti: string): string {
  const ad = altKlasorAdi(altKlasor, baglanti, new Date());
  return ad ? `${dizin.replace(/\/+$/, '')}/${ad}` : dizin;
}

function AdimBasligi({ adim }: { adim: Adim }) {
  return (
    <div className="export-adim-basligi">
      <h2>{cevir(`exp.kat.${adim}`)}</h2>
      <p>{cevir(`exp.kat.${adim}-aciklama`)}</p>
    </div>
  );
}

/** A type as the scope shows it: GRANT and COMMENT by their own labels, others with their note. */
export function tipGorunumu(tip: string): string {
  if (SANAL_TIPLER.has(tip)) return cevir(`exp.tip.${tip}`);
  const not = `exp.tip-not.${tip}`;
  return mesajVarMi(not) ? `${objeTipiEtiketi(tip)} · ${cevir(not)}` : objeTipiEtiketi(tip);
}

interface KapsamAdimiOzellikleri {
  ayar: ExportAyarlari;
  ayarAyarla: (f: (a: ExportAyarlari) => ExportAyarlari) => void;
  semalar: SemaSayisi[];
  sayim: SayimDurumu;
  erisim: MetadataErisimi | null;
}

/** Whether the connection reads the DDL of a scope group: its own, a public synonym, or any with the catalogue role. */
export function ddlOkunur(erisim: MetadataErisimi | null, owner: string, tip: string): boolean {
  if (!erisim || erisim.kullanici === '' || erisim.tumSemalar) return true;
  return owner === erisim.kullanici || (owner === 'PUBLIC' && tip === 'SYNONYM');
}

function KapsamAdimi({ ayar, ayarAyarla, semalar, sayim, erisim }: KapsamAdimiOzellikleri) {
  const k = ayar.kapsam;
  const kapsamAyarla = (p: Partial<ExportAyarlari['kapsam']>) => ayarAyarla((a) => ({ ...a, kapsam: { ...a.kapsam, ...p } }));
  const tipSayilari = new Map<string, number>();
  for (const g of sayim.sonuc?.gruplar ?? []) tipSayilari.set(g.tip, (tipSayilari.get(g.tip) ?? 0) + g.adet);
  const s = sayim.sonuc;
  const okunamayan = ayar.ddl.dahil ? (s?.gruplar ?? []).filter((g) => !SANAL_TIPLER.has(g.tip) && !ddlOkunur(erisim, g.owner, g.tip)) : [];
  const okunamayanSayisi = okunamayan.reduce((t, g) => t + g.adet, 0);
  return (
    <section>
      <AdimBasligi adim="kapsam" />
      <div className="export-grup">
        <h3>
          {cevir('exp.semalar')} <small>{cevir('exp.semalar-alt', semalar.length)}</small>
        </h3>
        <div className="export-cipler">
          {k.semalar.map((sm) => (
            <span key={sm} className="export-cip mono" data-testid={`export-sema-${sm}`}>
              {sm}
              <button type="button" aria-label={cevir('ortak.sil')} title={cevir('ortak.sil')} onClick={() => kapsamAyarla({ semalar: k.semalar.filter((x) => x !== sm) })}>
                ✕
              </button>
            </span>
          ))}
          <select
            data-testid="export-sema-ekle"
            value=""
            onChange={(e) => e.target.value && kapsamAyarla({ semalar: [...k.semalar, e.target.value] })}
          >
            <option value="">{cevir('exp.sema-ekle')}</option>
            {semalar
              .filter((x) => !k.semalar.includes(x.owner))
              .map((x) => (
                <option key={x.owner} value={x.owner}>
                  {`${x.owner} · ${x.adet.toLocaleString()}`}
                </option>
              ))}
          </select>
        </div>
      </div>
      <div className="export-grup">
        <h3>
          {cevir('exp.tipler')}
          <button type="button" className="dugme kucuk" data-testid="export-tip-tumu" onClick={() => kapsamAyarla({ tipler: [...BILINEN_TIPLER] })}>
            {cevir('exp.tip-tumu')}
          </button>
          <button type="button" className="dugme kucuk" data-testid="export-tip-hicbiri" onClick={() => kapsamAyarla({ tipler: [] })}>
            {cevir('exp.tip-hicbiri')}
          </button>
          <button type="button" className="dugme kucuk" data-testid="export-tip-kod" onClick={() => kapsamAyarla({ tipler: [...KOD_TIPLERI] })}>
            {cevir('exp.tip-kod')}
          </button>
        </h3>
        <div className="export-tipler">
          {BILINEN_TIPLER.map((t) => (
            <label key={t} className="export-tip">
              <input
                type="checkbox"
                data-testid={`export-tip-${t}`}
                checked={k.tipler.includes(t)}
                onChange={(e) => kapsamAyarla({ tipler: e.target.checked ? (k.tipler.includes(t) ? k.tipler : [...k.tipler, t]) : k.tipler.filter((x) => x !== t) })}
              />
              <span>{tipGorunumu(t)}</span>
              <span className="export-tip-sayi" data-testid={`export-tip-sayi-${t}`}>
                {SANAL_TIPLER.has(t) ? cevir('exp.tip-sanal') : tipSayilari.has(t) ? (tipSayilari.get(t) ?? 0).toLocaleString() : '—'}
              </span>
            </label>
          ))}
        </div>
      </div>
      <div className="export-grup">
        <h3>
          {cevir('exp.filtre')} <small>{cevir('exp.filtre-alt')}</small>
        </h3>
        <div className="export-filtre">
          <label>
            {cevir('exp.dahil')}
            <input className="mono" type="text" data-testid="export-dahil" spellCheck={false} value={k.dahil} placeholder="CUSTOMER_ORDER%, INVOICE%" onChange={(e) => kapsamAyarla({ dahil: e.target.value })} />
          </label>
          <label>
            {cevir('exp.haric')}
            <input className="mono" type="text" data-testid="export-haric" spellCheck={false} value={k.haric} placeholder="%_BAK, %_TMP, SYS_%" onChange={(e) => kapsamAyarla({ haric: e.target.value })} />
          </label>
        </div>
        {sayim.hata !== null && (
          <div className="export-hata" data-testid="export-filtre-hata">
            {sayim.hata}
          </div>
        )}
        {(['bagimlilar', 'sistemHaric', 'yalnizValid'] as const).map((u) => {
          const degismis = k[u] !== VARSAYILAN.kapsam[u];
          return (
            <div key={u} className={`export-satir${degismis ? ' degismis' : ''}`} data-testid={`export-kapsam-${u}-satir`}>
              <div className="export-satir-etiket">
                <label htmlFor={`export-kapsam-${u}`}>{cevir(`exp.kapsam.${u}`)}</label>
                <div className="export-ipucu">{cevir(`exp.kapsam.${u}-ip`)}</div>
              </div>
              <div className="export-satir-kontrol">
                <input id={`export-kapsam-${u}`} type="checkbox" data-testid={`export-kapsam-${u}`} checked={k[u]} onChange={(e) => kapsamAyarla({ [u]: e.target.checked })} />
                {degismis && (
                  <button type="button" className="dugme kucuk export-geri" data-testid={`export-kapsam-${u}-geri`} title={cevir('ayar.geri-varsayilan')} onClick={() => kapsamAyarla({ [u]: VARSAYILAN.kapsam[u] })}>
                    ↺
                  </button>
                )}
              </div>
            </div>
          );
        })}
      </div>
      {k.seciliObjeler.length > 0 && (
        <div className="export-grup" data-testid="export-secililer">
          <h3>
            {cevir('exp.secililer')} <small>{cevir('exp.secililer-alt', k.seciliObjeler.length)}</small>
          </h3>
          <div className="export-cipler">
            {k.seciliObjeler.map((o, i) => (
              <span key={`${o.owner}.${o.ad}.${o.tip}`} className="export-cip mono" data-testid={`export-secili-${o.owner}.${o.ad}`}>
                {`${o.owner}.${o.ad}`}
                <button type="button" aria-label={cevir('ortak.sil')} title={cevir('ortak.sil')} onClick={() => kapsamAyarla({ seciliObjeler: k.seciliObjeler.filter((_, j) => j !== i) })}>
                  ✕
                </button>
              </span>
            ))}
          </div>
        </div>
      )}
      <div className="export-grup">
        <h3>
          {cevir('exp.eslesenler')}{' '}
          <small data-testid="export-sayim-sure">{s ? cevir('exp.eslesenler-alt', s.toplam.toLocaleString(), Math.round(s.sureMs)) : '…'}</small>
        </h3>
        <table className="export-tablo" data-testid="export-eslesme">
          <thead>
            <tr>
              <th>{cevir('exp.kolon-sema')}</th>
              <th>{cevir('exp.kolon-tip')}</th>
              <th>{cevir('exp.kolon-adet')}</th>
              <th>{cevir('exp.kolon-invalid')}</th>
              {okunamayan.length > 0 && <th>{cevir('exp.kolon-okunur')}</th>}
            </tr>
          </thead>
          <tbody>
            {s && s.gruplar.length === 0 && (
              <tr>
                <td colSpan={4}>{cevir('exp.eslesme-yok')}</td>
              </tr>
            )}
            {s?.gruplar.map((g) => (
              <tr key={`${g.owner}/${g.tip}`} className={okunamayan.includes(g) ? 'okunamaz' : undefined} data-okunamaz={okunamayan.includes(g) || undefined}>
                <td className="mono">{g.owner}</td>
                <td>{tipGorunumu(g.tip)}</td>
                <td>{g.adet.toLocaleString()}</td>
                <td>{g.invalid ? g.invalid.toLocaleString() : ''}</td>
                {okunamayan.length > 0 && <td>{okunamayan.includes(g) ? cevir('exp.okunamaz') : ''}</td>}
              </tr>
            ))}
          </tbody>
        </table>
        {okunamayanSayisi > 0 && erisim && (
          <div className="export-uyari" data-testid="export-okunamaz-uyari">
            {cevir('exp.okunamaz-uyari', okunamayanSayisi.toLocaleString(), erisim.kullanici)}
          </div>
        )}
        {s && s.ornekler.length > 0 && (
          <details className="export-ornekler" data-testid="export-ornekler">
            <summary>{cevir('exp.ornekler', Math.min(300, s.ornekler.length))}</summary>
            <div className="mono">{s.ornekler.map((o) => `${o.owner}.${o.ad}`).join(' · ')}</div>
          </details>
        )}
      </div>
    </section>
  );
}

function AyarAdimi({ bolum, ayar, ayarla }: { bolum: BolumAdi; ayar: ExportAyarlari; ayarla: (uye: string, deger: unknown) => void }) {
  const degerler = ayar[bolum];
  const varsayilan = VARSAYILAN[bolum];
  const dahilli = bolum === 'ddl' || bolum === 'veri';
  const kapali = dahilli && degerler.dahil !== true;
  return (
    <section>
      <div className="export-adim-ust">
        <AdimBasligi adim={bolum} />
        {dahilli && (
          <label className="export-dahil-anahtari">
            <input type="checkbox" data-testid={`export-${bolum}-dahil`} checked={degerler.dahil === true} onChange={(e) => ayarla('dahil', e.target.checked)} />
            {cevir(`exp.${bolum}.dahil`)}
          </label>
        )}
      </div>
      <div className={`export-adim-govde${kapali ? ' kapali' : ''}`} data-testid={`export-${bolum}-govde`}>
        {ALAN_TABLOLARI[bolum].map((g) => (
          <div key={g.ad} className="export-grup">
            <h3>{cevir(`exp.grup.${bolum}.${g.ad}`)}</h3>
            {g.alanlar.map((a) => (
              <AyarSatiri
                key={a.uye}
                bolum={bolum}
                alan={a}
                degerler={degerler}
                varsayilan={varsayilan}
                ayarla={ayarla}
                ek={bolum === 'cikti' && a.uye === 'dizin' ? <DizinSecDugmesi sec={(d) => ayarla('dizin', d)} /> : undefined}
              />
            ))}
          </div>
        ))}
        {bolum === 'ddl' && <KuralEditoru ayar={ayar} ayarla={ayarla} />}
        {bolum === 'veri' && <Bicimler bicimler={ayar.veri.bicimler} ayarla={(b) => ayarla('bicimler', b)} />}
      </div>
    </section>
  );
}

/** The Folder field's Choose…: the system's folder dialog; a cancelled dialog changes nothing. */
function DizinSecDugmesi({ sec }: { sec: (dizin: string) => void }) {
  const [aciyor, aciyorAyarla] = useState(false);
  return (
    <button
      type="button"
      className="dugme kucuk"
      data-testid="export-dizin-sec"
      disabled={aciyor}
      onClick={() => {
        aciyorAyarla(true);
        exportDizinSec()
          .then(
            (d) => {
              if (typeof d === 'string' && d !== '') sec(d);
            },
            () => undefined,
          )
          .finally(() => aciyorAyarla(false));
      }}
    >
      {cevir('exp.dizin-sec')}
    </button>
  );
}

const KURAL_TIPLERI = ['hepsi', ...BILINEN_TIPLER.filter((t) => !SANAL_TIPLER.has(t))];

function KuralEditoru({ ayar, ayarla }: { ayar: ExportAyarlari; ayarla: (uye: string, deger: unknown) => void }) {
  const kurallar = ayar.ddl.kurallar;
  const kuralAyarla = (i: number, p: Partial<Kural>) => ayarla('kurallar', kurallar.map((k, j) => (j === i ? { ...k, ...p } : k)));
  return (
    <>
      <div className="export-grup" data-testid="export-kurallar">
        <h3>
          {cevir('exp.grup.ddl.kurallar')} <small>{cevir('exp.kurallar-aciklama')}</small>
        </h3>
        {kurallar.length > 0 && (
          <table className="export-tablo">
            <thead>
              <tr>
                <th>{cevir('exp.kural-tip')}</th>
                <th>{cevir('exp.kural-bul')}</th>
                <th>{cevir('exp.kural-degistir')}</th>
                <th>{cevir('exp.kural-not')}</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {kurallar.map((k, i) => (
                <tr key={i} data-testid={`export-kural-${i}`}>
                  <td>
                    <select data-testid="export-kural-tip" value={k.tip} onChange={(e) => kuralAyarla(i, { tip: e.target.value })}>
                      {KURAL_TIPLERI.map((t) => (
                        <option key={t} value={t}>
                          {t === 'hepsi' ? cevir('exp.kural-hepsi') : objeTipiEtiketi(t)}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td>
                    <input className="mono" type="text" data-testid="export-kural-bul" spellCheck={false} value={k.bul} onChange={(e) => kuralAyarla(i, { bul: e.target.value })} />
                  </td>
                  <td>
                    <input className="mono" type="text" data-testid="export-kural-degistir" spellCheck={false} value={k.degistir} onChange={(e) => kuralAyarla(i, { degistir: e.target.value })} />
                  </td>
                  <td>
                    <input type="text" data-testid="export-kural-not" value={k.not} onChange={(e) => kuralAyarla(i, { not: e.target.value })} />
                  </td>
                  <td>
                    <button type="button" className="dugme kucuk" data-testid="export-kural-sil" onClick={() => ayarla('kurallar', kurallar.filter((_, j) => j !== i))}>
                      {cevir('ortak.sil')}
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
        <div className="export-satir">
          <div className="export-satir-etiket">
            <label>{cevir('exp.kural-yeni')}</label>
            <div className="export-ipucu">{cevir('exp.kural-yeni-ip')}</div>
          </div>
          <button type="button" className="dugme kucuk" data-testid="export-kural-ekle" onClick={() => ayarla('kurallar', [...kurallar, { tip: 'hepsi', bul: '', degistir: '', not: '' }])}>
            {cevir('exp.kural-ekle')}
          </button>
        </div>
      </div>
      {(['dosyaBasi', 'dosyaSonu'] as const).map((u) => (
        <div key={u} className="export-satir">
          <div className="export-satir-etiket">
            <label htmlFor={`export-ddl-${u}`}>{cevir(`exp.ddl.${u}`)}</label>
            {u === 'dosyaBasi' && <div className="export-ipucu">{cevir('exp.ddl.dosyaBasi-ip')}</div>}
          </div>
          <input id={`export-ddl-${u}`} className="mono" type="text" data-testid={`export-ddl-${u}`} spellCheck={false} value={ayar.ddl[u]} onChange={(e) => ayarla(u, e.target.value)} />
        </div>
      ))}
    </>
  );
}

/** Ticking appends, unticking removes; the last format is kept. */
export function bicimDegistir(bicimler: readonly string[], bicim: string, acik: boolean): string[] {
  const l = acik ? (bicimler.includes(bicim) ? [...bicimler] : [...bicimler, bicim]) : bicimler.filter((b) => b !== bicim);
  return l.length > 0 ? l : ['insert'];
}

function Bicimler({ bicimler, ayarla }: { bicimler: string[]; ayarla: (b: string[]) => void }) {
  const degismis = JSON.stringify(bicimler) !== JSON.stringify(['insert']);
  return (
    <div className="export-grup">
      <div className={`export-satir${degismis ? ' degismis' : ''}`} data-testid="export-veri-bicimler">
        <div className="export-satir-etiket">
          <label>{cevir('exp.veri.bicimler')}</label>
          <div className="export-ipucu">{cevir('exp.veri.bicimler-ip')}</div>
        </div>
        <div className="export-satir-kontrol">
          {BICIMLER.map((b) => (
            <label key={b} className="export-bicim">
              <input type="checkbox" data-testid={`export-veri-bicim-${b}`} checked={bicimler.includes(b)} onChange={(e) => ayarla(bicimDegistir(bicimler, b, e.target.checked))} />
              {cevir(`exp.bicim.${b}`)}
            </label>
          ))}
          {degismis && (
            <button type="button" className="dugme kucuk export-geri" data-testid="export-veri-bicimler-geri" title={cevir('ayar.geri-varsayilan')} onClick={() => ayarla(['insert'])}>
              ↺
            </button>
          )}
        </div>
      </div>
    </div>
  );
}

function OzetAdimi({ ayar, sonuc, baglanti }: { ayar: ExportAyarlari; sonuc: SayimSonucu | null; baglanti: string }) {
  const k = ayar.kapsam;
  const filtre = [k.dahil ? `+ ${k.dahil}` : '', k.haric ? `− ${k.haric}` : ''].filter(Boolean).join('  ');
  const dizin = ayar.cikti.dizin.trim();
  // The name pattern is shown as the file name it gives the first object of the scope.
  const ornek = sonuc?.ornekler[0] ?? null;
  const satir = (etiket: string, deger: string, kimlik: string, mono = false) => (
    <div className="export-ozet-satir" data-testid={`export-ozet-${kimlik}`}>
      <span>{etiket}</span>
      <span className={mono ? 'mono' : undefined}>{deger}</span>
    </div>
  );
  return (
    <section data-testid="export-ozet">
      <AdimBasligi adim="ozet" />
      <div className="export-ozet-kolonlar">
        <div>
          <h3>{cevir('exp.kat.kapsam')}</h3>
          {satir(cevir('exp.semalar'), k.semalar.length ? k.semalar.join(', ') : '—', 'semalar', true)}
          {satir(cevir('exp.ozet-objeler'), sonuc ? cevir('exp.ozet-objeler-deger', sonuc.toplam.toLocaleString(), sonuc.gruplar.length) : '…', 'objeler')}
          {satir(cevir('exp.ozet-invalid'), sonuc ? sonuc.invalid.toLocaleString() : '…', 'invalid')}
          {satir(cevir('exp.filtre'), filtre || '—', 'filtre', true)}
        </div>
        <div>
          <h3>{cevir('exp.ozet-icerik')}</h3>
          {satir(
            'DDL',
            ayar.ddl.dahil ? cevir('exp.ozet-ddl', cevir(`exp.sec.constraintler.${String(ayar.ddl.constraintler)}`), isaret(ayar.ddl.storage), isaret(ayar.ddl.grantlar)) : cevir('exp.ozet-kapali'),
            'ddl',
          )}
          {satir(
            cevir('exp.kat.veri'),
            ayar.veri.dahil
              ? cevir('exp.ozet-veri', ayar.veri.bicimler.map((b) => b.toUpperCase()).join(', '), Number(ayar.veri.satirLimiti) === 0 ? '∞' : Number(ayar.veri.satirLimiti).toLocaleString())
              : cevir('exp.ozet-kapali'),
            'veri',
          )}
          {satir(cevir('exp.cikti.dizin'), dizin ? kosuKlasoru(dizin, ayar.cikti.altKlasor, baglanti) : cevir('exp.ozet-dizin-yok'), 'dizin', true)}
          {satir(
            cevir('exp.cikti.duzen'),
            ornek ? `${cevir(`exp.sec.duzen.${ayar.cikti.duzen}`)} · ${dosyaAdiOrnegi(ayar.cikti.adKalibi, ornek)}` : cevir(`exp.sec.duzen.${ayar.cikti.duzen}`),
            'duzen',
            true,
          )}
          {satir(
            cevir('exp.ozet-kosu'),
            cevir('exp.ozet-kosu-deger', ayar.cikti.paralel, ayar.cikti.tampon.toLocaleString(), ayar.cikti.bolmeMb === 0 ? '—' : `${ayar.cikti.bolmeMb} MB`),
            'kosu',
          )}
        </div>
      </div>
    </section>
  );
}
