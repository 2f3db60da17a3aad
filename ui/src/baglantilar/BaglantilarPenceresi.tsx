// The connections window: the grouped, searchable list on the left and the form on the right,
// with test, save, duplicate, delete, password change, bulk actions, import and export. It never
// connects by itself: it asks the main window, which owns the open connections.
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { komutCagir } from '../api/komut';
import { cekirdekAl } from '../api/olay';
import { useOlay } from '../api/useOlay';
import { ayarlar } from '../ayarlar/depo';
import { grupRengi } from '../baglanti/gruplar';
import { aramaDiziniKur, dizindeAra, grupAdlari } from '../baglanti/liste';
import { useSanalListe } from '../baglanti/sanalListe';
import {
  baglantiKaydet,
  baglantiListesi,
  baglantiSil,
  baglantiSifreDegistir,
  baglantiTestEt,
  kullaniciDoldur,
  tnsTakmaAdlar,
  VARSAYILAN_KULLANICI,
  type BaglantiPencereIstegi,
  type BaglantiTanim,
  type TnsTakmaAdi,
} from '../baglanti/tanim';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { gecerliPencere } from '../cerceve/pencere';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import { useEscKapat } from '../ortak/escYigini';
import { usePencereIcinde } from '../ortak/pencereIcinde';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import { disaAktarimMetni, dosyaCozumle, iceAktarimiUygula, ONERILEN_DISA_AKTARIM_ADI, type IceAktarimKaydi } from './dosya';
import { atmaSorulmali, BOS_FORM, durumSatiri, formDenetle, kaydedilmemisVar, kayitTanimi, kopyaAdi, portOku, type FormHatasi } from './mantik';
import '../baglanti/baglanti.css';

const TNS_GECIKME_MS = 300;
const SATIR_YUKSEKLIGI = 24;

type Yaniti = { no: number; hata: string | null };

interface SonKayit {
  tanim: BaglantiTanim;
  sifre: string;
}

interface AtmaSorusu {
  devam: () => void;
}

interface ParolaSorusu {
  kayitlar: IceAktarimKaydi[];
  atlanan: number;
}

async function emit(ad: string, yuk: unknown): Promise<void> {
  const c = await cekirdekAl();
  await c.emit(ad, yuk);
}

const mesajGonder = (metin: string) => void emit('by-mesaj', metin).catch(() => undefined);
const listeGonder = (liste: BaglantiTanim[]) => void emit('by-liste', liste).catch(() => undefined);

export function BaglantilarPenceresi() {
  const [liste, listeAyarla] = useState<BaglantiTanim[] | null>(null);
  const [listeHatasi, listeHatasiAyarla] = useState<string | null>(null);
  const [acik, acikAyarla] = useState<string[]>([]);
  const [arama, aramaAyarla] = useState('');
  const [form, formAyarla] = useState<BaglantiTanim>({ ...BOS_FORM });
  const [kayitliAd, kayitliAdAyarla] = useState('');
  const [yeniMod, yeniModAyarla] = useState(true);
  const [sifre, sifreAyarla] = useState('');
  const [sonKayit, sonKayitAyarla] = useState<SonKayit | null>(null);
  const [hata, hataAyarla] = useState<string | null>(null);
  const [alanHatasi, alanHatasiAyarla] = useState<FormHatasi>(null);
  const [bilgi, bilgiAyarla] = useState<string | null>(null);
  const [testSonucu, testSonucuAyarla] = useState<{ tamam: boolean; metin: string } | null>(null);
  const [testEdiliyor, testEdiliyorAyarla] = useState(false);
  const [menuAcik, menuAcikAyarla] = useState(false);
  const menuKutusu = useRef<HTMLDivElement>(null);
  usePencereIcinde(menuKutusu);
  const [silOnayi, silOnayiAyarla] = useState(false);
  const [sifreDegisimi, sifreDegisimiAyarla] = useState<{ eski: string; yeni: string; tekrar: string; hata: string | null } | null>(null);
  const [yeniSifre, yeniSifreAyarla] = useState({ yeni: '', tekrar: '', hata: null as string | null });
  const [secili, seciliAyarla] = useState<Set<string>>(new Set());
  const [cokluMod, cokluModAyarla] = useState(false);
  const [hedefGrup, hedefGrupAyarla] = useState('');
  const [topluSilOnayi, topluSilOnayiAyarla] = useState(false);
  const [atma, atmaAyarla] = useState<AtmaSorusu | null>(null);
  const [parolaSorusu, parolaSorusuAyarla] = useState<ParolaSorusu | null>(null);
  const [parola, parolaAyarla] = useState('');
  const [iceAktariliyor, iceAktariliyorAyarla] = useState(false);
  const [tns, tnsAyarla] = useState<{ dosya: string | null; adlar: TnsTakmaAdi[]; hata: string | null } | null>(null);
  const [, grupRenkSurumuAyarla] = useState(0);
  const kaydediliyor = useRef<Promise<boolean> | null>(null);
  const kapandi = useRef(false);
  const baglanNo = useRef(0);
  const bekleyenBaglan = useRef(new Map<number, (y: Yaniti) => void>());
  const testNo = useRef(0);
  const adRef = useRef<HTMLInputElement>(null);

  const kayitli = useMemo(() => liste?.find((t) => t.ad === kayitliAd) ?? null, [liste, kayitliAd]);
  const formDurumu = { form, sifre, kayitli, sonKayit };
  const degisti = kaydedilmemisVar(formDurumu);
  const durumRef = useRef(formDurumu);
  durumRef.current = formDurumu;

  const listeyiYukle = useCallback(async () => {
    try {
      listeAyarla(await baglantiListesi());
      listeHatasiAyarla(null);
    } catch (e) {
      listeHatasiAyarla(hataMetni(e));
    }
  }, []);

  const formuSifirla = useCallback(() => {
    sifreAyarla('');
    hataAyarla(null);
    alanHatasiAyarla(null);
    bilgiAyarla(null);
    testSonucuAyarla(null);
    menuAcikAyarla(false);
    silOnayiAyarla(false);
    sifreDegisimiAyarla(null);
    yeniSifreAyarla({ yeni: '', tekrar: '', hata: null });
    testNo.current += 1;
  }, []);

  const sec = useCallback(
    (t: BaglantiTanim | null) => {
      formuSifirla();
      sonKayitAyarla(null);
      if (t) {
        formAyarla({ ...t });
        kayitliAdAyarla(t.ad);
        yeniModAyarla(false);
      } else {
        formAyarla({ ...BOS_FORM });
        kayitliAdAyarla('');
        yeniModAyarla(true);
        setTimeout(() => adRef.current?.focus(), 0);
      }
    },
    [formuSifirla],
  );

  const cogalt = useCallback(
    (kaynak: BaglantiTanim, tumu: readonly BaglantiTanim[]) => {
      formuSifirla();
      sonKayitAyarla(null);
      formAyarla({ ...kaynak, ad: kopyaAdi(kaynak.ad, tumu.map((t) => t.ad)) });
      kayitliAdAyarla('');
      yeniModAyarla(true);
    },
    [formuSifirla],
  );

  const istegiUygula = useCallback(
    async (istek: BaglantiPencereIstegi | null) => {
      acikAyarla(Array.isArray(istek?.acik) ? istek.acik : []);
      let l: BaglantiTanim[];
      try {
        l = await baglantiListesi();
        listeAyarla(l);
        listeHatasiAyarla(null);
      } catch (e) {
        listeHatasiAyarla(hataMetni(e));
        sec(null);
        return;
      }
      const secim = istek?.secim ? l.find((t) => t.ad === istek.secim) : undefined;
      if (!istek?.secim) return sec(null);
      if (!secim) {
        sec(null);
        return;
      }
      if (istek.eylem === 'cogalt') cogalt(secim, l);
      else {
        sec(secim);
        if (istek.hata) hataAyarla(istek.hata);
      }
    },
    [sec, cogalt],
  );

  useEffect(() => {
    let gecerli = true;
    komutCagir<BaglantiPencereIstegi | null>('baglanti_pencere_baslangic')
      .catch(() => null)
      .then(async (istek) => {
        if (!gecerli) return;
        await istegiUygula(istek);
        // A hidden window cannot hold the focus: the name field of a new form gets it once shown.
        boyamadanSonra(() => void pencereyiAc(cevir('pencere.baglantilar')).then(() => !istek?.secim && adRef.current?.focus()));
      });
    return () => {
      gecerli = false;
    };
  }, [istegiUygula]);

  useOlay<BaglantiPencereIstegi>('baglanti-pencere-ac', (istek) => void istegiUygula(istek ?? null));
  useOlay<unknown>('by-acik', (yuk) => Array.isArray(yuk) && acikAyarla(yuk.filter((x): x is string => typeof x === 'string')));
  useOlay<Yaniti>('by-baglan-sonuc', (yuk) => {
    if (!yuk || typeof yuk.no !== 'number') return;
    const tamamla = bekleyenBaglan.current.get(yuk.no);
    bekleyenBaglan.current.delete(yuk.no);
    tamamla?.(yuk);
  });
  useEffect(() => sayfaOlayiDinle('tsvdl-grup-renk', () => grupRenkSurumuAyarla((n) => n + 1)), []);

  const pencereyiKapat = useCallback(() => {
    kapandi.current = true;
    void gecerliPencere().yokEt().catch(() => undefined);
  }, []);

  // ---------------------------------------------------------------- saving

  const kaydet = useCallback(async (): Promise<boolean> => {
    hataAyarla(null);
    alanHatasiAyarla(null);
    const denetim = formDenetle(form);
    if (denetim) {
      alanHatasiAyarla(denetim);
      hataAyarla(cevir(denetim.anahtar));
      return false;
    }
    const tanim = kullaniciDoldur(kayitTanimi(form));
    formAyarla(tanim);
    const onceki = sonKayit;
    sonKayitAyarla({ tanim, sifre });
    const eskiAd = kayitliAd && kayitliAd !== tanim.ad ? kayitliAd : null;
    const is = baglantiKaydet(tanim, { sifre: sifre || null, eskiAd, yeni: kayitliAd === '' }).then(
      (yeni) => {
        listeAyarla(yeni);
        listeGonder(yeni);
        yeniModAyarla(false);
        sifreAyarla('');
        sonKayitAyarla({ tanim, sifre: '' });
        kayitliAdAyarla(tanim.ad);
        return true;
      },
      (e: unknown) => {
        sonKayitAyarla(onceki);
        const metin = hataMetni(e);
        hataAyarla(metin);
        if (kapandi.current) mesajGonder(cevir('by.kayit-kapanista-dustu', tanim.ad, metin));
        return false;
      },
    );
    kaydediliyor.current = is;
    const sonuc = await is;
    if (kaydediliyor.current === is) kaydediliyor.current = null;
    return sonuc;
  }, [form, sifre, sonKayit, kayitliAd]);

  /** Runs `devam` now, or after the discard question when the form has unsaved changes. */
  const atmadanSonra = useCallback(
    (devam: () => void) => {
      if (!atmaSorulmali(durumRef.current)) devam();
      else atmaAyarla({ devam });
    },
    [],
  );

  useEffect(() => {
    let birak: (() => void) | null = null;
    let gecerli = true;
    void gecerliPencere()
      .kapatmaIstendiginde(() => atmadanSonra(pencereyiKapat))
      .then((b) => {
        if (gecerli) birak = b;
        else b();
      })
      .catch(() => undefined);
    return () => {
      gecerli = false;
      birak?.();
    };
  }, [atmadanSonra, pencereyiKapat]);
  useEscKapat(atma === null && parolaSorusu === null, () => atmadanSonra(pencereyiKapat));

  // ---------------------------------------------------------------- test, connect

  const testEt = async () => {
    const no = ++testNo.current;
    testEdiliyorAyarla(true);
    testSonucuAyarla(null);
    try {
      const y = await baglantiTestEt(kullaniciDoldur(kayitTanimi(form)), sifre || null);
      if (no !== testNo.current) return;
      testSonucuAyarla({ tamam: true, metin: cevir('by.test-basarili') + (y?.db?.DB ? ` — ${y.db.DB}` : '') });
    } catch (e) {
      if (no === testNo.current) testSonucuAyarla({ tamam: false, metin: hataMetni(e) });
    } finally {
      testEdiliyorAyarla(false);
    }
  };

  const anaPencereyeBaglan = (ad: string, yeni: string | null) =>
    new Promise<Yaniti>((coz) => {
      const no = ++baglanNo.current;
      bekleyenBaglan.current.set(no, coz);
      emit('by-baglan', { no, ad, yeniSifre: yeni }).catch((e: unknown) => {
        bekleyenBaglan.current.delete(no);
        coz({ no, hata: hataMetni(e) });
      });
    });

  const baglan = async (yeni: string | null = null) => {
    hataAyarla(null);
    alanHatasiAyarla(null);
    if (kaydediliyor.current) {
      if (!(await kaydediliyor.current)) return;
    } else if (degisti && !(await kaydet())) return;
    const y = await anaPencereyeBaglan(form.ad, yeni);
    if (y.hata === null) pencereyiKapat();
    else hataAyarla(y.hata);
  };

  const yeniSifreIleBaglan = () => {
    if (yeniSifre.yeni === '' || yeniSifre.yeni !== yeniSifre.tekrar) {
      yeniSifreAyarla({ ...yeniSifre, hata: cevir('by.sifre-uyusmuyor') });
      return;
    }
    yeniSifreAyarla({ ...yeniSifre, hata: null });
    void baglan(yeniSifre.yeni);
  };

  // ---------------------------------------------------------------- menu actions

  const sifreDegistir = async () => {
    if (!sifreDegisimi) return;
    const { eski, yeni, tekrar } = sifreDegisimi;
    if (eski === '') return sifreDegisimiAyarla({ ...sifreDegisimi, hata: cevir('by.sifre-eski-gerekli') });
    if (yeni === '' || yeni !== tekrar) return sifreDegisimiAyarla({ ...sifreDegisimi, hata: cevir('by.sifre-uyusmuyor') });
    try {
      await baglantiSifreDegistir(kayitliAd, eski, yeni);
      sifreDegisimiAyarla({ eski: '', yeni: '', tekrar: '', hata: null });
      bilgiAyarla(cevir('by.sifre-degisti'));
    } catch (e) {
      sifreDegisimiAyarla({ ...sifreDegisimi, hata: hataMetni(e) });
    }
  };

  const sil = async () => {
    silOnayiAyarla(false);
    try {
      const yeni = await baglantiSil(kayitliAd);
      listeAyarla(yeni);
      listeGonder(yeni);
      sec(null);
    } catch {
      // a single deletion's error is not the form's business; the list shows what is stored
      void listeyiYukle();
    }
  };

  const disaAktar = async (tanimlar: BaglantiTanim[]) => {
    try {
      const r = await komutCagir<{ yol?: string } | null>('dosya_kaydet', {
        icerik: disaAktarimMetni(tanimlar),
        yol: null,
        onerilenAd: ONERILEN_DISA_AKTARIM_ADI,
      });
      if (r) bilgiAyarla(cevir('by.disa-aktar-ozet', tanimlar.length, r.yol ?? ''));
    } catch (e) {
      hataAyarla(hataMetni(e));
    }
  };

  const iceAktarimiBitir = async (c: ParolaSorusu, parolaMetni: string | null) => {
    iceAktariliyorAyarla(true);
    try {
      const sonuc = await iceAktarimiUygula(c, parolaMetni, (liste ?? []).map((t) => t.ad), ayarlar().sqlDevOrtam, (t, s) =>
        baglantiKaydet(t, { sifre: s, yeni: true }),
      );
      const yeniListe = sonuc.liste ?? (await baglantiListesi().catch(() => liste ?? []));
      listeAyarla(yeniListe);
      listeGonder(yeniListe);
      const [anahtar, ...argumanlar] = sonuc.ozet;
      bilgiAyarla(cevir(anahtar, ...argumanlar));
    } finally {
      iceAktariliyorAyarla(false);
    }
  };

  const iceAktar = async () => {
    hataAyarla(null);
    bilgiAyarla(null);
    let dosya: { icerik?: string } | null;
    try {
      dosya = await komutCagir<{ icerik?: string } | null>('baglanti_ice_aktar_dosyasi_ac');
    } catch (e) {
      hataAyarla(hataMetni(e));
      return;
    }
    if (!dosya || typeof dosya.icerik !== 'string') return;
    const c = dosyaCozumle(dosya.icerik);
    const soru = { kayitlar: c.kayitlar, atlanan: c.atlanan };
    if (c.kayitlar.some((k) => k.sifreli) && ayarlar().sqlDevParola !== 'atla') {
      parolaAyarla('');
      parolaSorusuAyarla(soru);
      return;
    }
    await iceAktarimiBitir(soru, null);
  };

  // ---------------------------------------------------------------- bulk

  const topluSonuc = (basarili: number, toplam: number) => {
    seciliAyarla(new Set());
    if (basarili < toplam) bilgiAyarla(cevir('by.toplu-sonuc', basarili, toplam, toplam - basarili));
  };

  const topluGrupAta = async () => {
    const hedef = hedefGrup.trim();
    let son: BaglantiTanim[] | null = null;
    let basarili = 0;
    for (const ad of secili) {
      const t = liste?.find((x) => x.ad === ad);
      if (!t) continue;
      const { grup: _g, ...geri } = t;
      try {
        son = await baglantiKaydet(hedef ? { ...geri, grup: hedef } : geri, { eskiAd: null });
        basarili += 1;
      } catch {
        // counted below
      }
    }
    if (secili.has(kayitliAd)) formAyarla((f) => ({ ...f, grup: hedef || null }));
    const yeni = son ?? (await baglantiListesi().catch(() => liste ?? []));
    listeAyarla(yeni);
    listeGonder(yeni);
    topluSonuc(basarili, secili.size);
  };

  const topluSil = async () => {
    topluSilOnayiAyarla(false);
    let son: BaglantiTanim[] | null = null;
    let basarili = 0;
    for (const ad of secili) {
      try {
        son = await baglantiSil(ad);
        basarili += 1;
      } catch {
        // counted below
      }
    }
    if (secili.has(kayitliAd)) sec(null);
    const yeni = son ?? (await baglantiListesi().catch(() => liste ?? []));
    listeAyarla(yeni);
    listeGonder(yeni);
    topluSonuc(basarili, secili.size);
  };

  const isaretle = (ad: string) => {
    const yeni = new Set(secili);
    if (yeni.has(ad)) yeni.delete(ad);
    else yeni.add(ad);
    seciliAyarla(yeni);
    if (yeni.size > 0) cokluModAyarla(true);
  };

  // ---------------------------------------------------------------- TNS picker

  const tur = form.baglanti_turu ?? 'servis';
  useEffect(() => {
    if (tur !== 'tnsnames') {
      tnsAyarla(null);
      return undefined;
    }
    let gecerli = true;
    const z = setTimeout(() => {
      tnsTakmaAdlar(form.tns_yol ? form.tns_yol : null).then(
        (y) => gecerli && tnsAyarla({ dosya: y?.dosya ?? null, adlar: Array.isArray(y?.girdiler) ? y.girdiler : [], hata: null }),
        (e: unknown) => gecerli && tnsAyarla({ dosya: null, adlar: [], hata: hataMetni(e) }),
      );
    }, TNS_GECIKME_MS);
    return () => {
      gecerli = false;
      clearTimeout(z);
    };
  }, [tur, form.tns_yol]);

  // ---------------------------------------------------------------- list

  // Sorted and grouped once per list; a keystroke in the search only filters.
  const dizin = useMemo(() => aramaDiziniKur<BaglantiTanim & { __taslak?: boolean }>(liste ?? []), [liste]);
  const taslakAdi = yeniMod && kayitliAd === '' ? form.ad || cevir('solpanel.yeni-baglanti-taslak') : null;
  const taslakGrubu = form.grup;
  const taslakTipi = form.tip;
  const gorunen = useMemo(
    () => dizindeAra(dizin, arama, taslakAdi === null ? undefined : { ...BOS_FORM, ad: taslakAdi, grup: taslakGrubu, tip: taslakTipi, __taslak: true }),
    [dizin, arama, taslakAdi, taslakGrubu, taslakTipi],
  );
  const gruplarVar = gorunen.some((g) => g.grup !== null);
  const ogeler = useMemo(() => {
    const l: ({ tur: 'baslik'; grup: string | null; adet: number } | { tur: 'satir'; t: BaglantiTanim & { __taslak?: boolean } })[] = [];
    for (const g of gorunen) {
      if (g.grup !== null || gruplarVar) l.push({ tur: 'baslik', grup: g.grup, adet: g.uyeler.length });
      for (const t of g.uyeler) l.push({ tur: 'satir', t });
    }
    return l;
  }, [gorunen, gruplarVar]);
  const listeRef = useRef<HTMLDivElement>(null);
  const { dilim, kaydirildi, goster } = useSanalListe(listeRef, ogeler.length, SATIR_YUKSEKLIGI);
  const [odaklanacak, odaklanacakAyarla] = useState<string | null>(null);
  useEffect(() => {
    if (odaklanacak === null) return;
    document.querySelector<HTMLElement>(`[data-baglanti="${CSS.escape(odaklanacak)}"]`)?.focus();
    odaklanacakAyarla(null);
  }, [odaklanacak, dilim.bas]);
  const duzListe = useMemo(() => gorunen.flatMap((g) => g.uyeler).filter((t) => !t.__taslak), [gorunen]);
  const etiketBagli = cevir('nokta.bagli');
  const etiketKapali = cevir('nokta.kapali');
  const etiketKaydedilmedi = cevir('by.kaydedilmedi');
  const etiketSolBagli = cevir('solpanel.bagli');
  const rozetler = {
    prod: { metin: cevir('ortam.prod'), ipucu: cevir('ortam.ipucu-prod') },
    test: { metin: cevir('ortam.test'), ipucu: cevir('ortam.ipucu-test') },
    dev: { metin: cevir('ortam.dev'), ipucu: cevir('ortam.ipucu-dev') },
  };
  const gruplar = useMemo(() => grupAdlari(liste ?? []), [liste]);

  const satirSec = (t: BaglantiTanim) => {
    if (t.ad === kayitliAd) return;
    atmadanSonra(() => sec(t));
  };

  const listeTusu = (e: KeyboardEvent<HTMLElement>, t: BaglantiTanim) => {
    const i = duzListe.findIndex((x) => x.ad === t.ad);
    const git = (j: number) => {
      const hedef = duzListe[Math.max(0, Math.min(duzListe.length - 1, j))];
      if (!hedef) return;
      e.preventDefault();
      goster(ogeler.findIndex((o) => o.tur === 'satir' && o.t.ad === hedef.ad && !o.t.__taslak));
      odaklanacakAyarla(hedef.ad);
      if (!atmaSorulmali(durumRef.current)) sec(hedef);
    };
    if (e.key === 'ArrowDown') git(i + 1);
    else if (e.key === 'ArrowUp') git(i - 1);
    else if (e.key === 'Home') git(0);
    else if (e.key === 'End') git(duzListe.length - 1);
    else if (e.key === ' ') {
      e.preventDefault();
      if (cokluMod) isaretle(t.ad);
      else satirSec(t);
    } else if (e.key === 'Enter') {
      e.preventDefault();
      atmadanSonra(() => {
        sec(t);
        void anaPencereyeBaglan(t.ad, null).then((y) => (y.hata === null ? pencereyiKapat() : hataAyarla(y.hata)));
      });
    }
  };

  const alan = <K extends keyof BaglantiTanim>(k: K, v: BaglantiTanim[K]) => formAyarla((f) => ({ ...f, [k]: v }));
  const gecersiz = (a: 'ad' | 'host' | 'servis') => (alanHatasi?.alan === a ? { 'aria-invalid': true, 'aria-describedby': 'by-form-hatasi' } : {});
  const gorunenSecili = duzListe.filter((t) => secili.has(t.ad)).length;

  if (liste === null && listeHatasi) {
    return (
      <div className="baglantilar-penceresi">
        <div className="by-liste-hata" role="alert">
          {cevir('by.liste-hata')}: {listeHatasi}
          <button type="button" className="dugme kucuk" onClick={() => void listeyiYukle()}>
            {cevir('by.yeniden-dene')}
          </button>
        </div>
      </div>
    );
  }

  const stored = kayitliAd !== '';
  return (
    <div className="baglantilar-penceresi">
      <aside className="by-liste">
        <div className="by-liste-ust">
          <input type="search" className="by-ara" placeholder={cevir('by.ara')} aria-label={cevir('by.ara')} value={arama} onChange={(e) => aramaAyarla(e.target.value)} />
          <button type="button" className="dugme kucuk" data-eylem="yeni" onClick={() => atmadanSonra(() => sec(null))}>
            {cevir('by.yeni')}
          </button>
        </div>
        <div className="by-liste-araclar">
          <button type="button" className="dugme kucuk" data-eylem="coklu" aria-pressed={cokluMod} onClick={() => cokluModAyarla(!cokluMod)}>
            {cevir('by.coklu-kisa')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ice-aktar" disabled={iceAktariliyor || parolaSorusu !== null} onClick={() => void iceAktar()}>
            {cevir('by.ice-aktar-kisa')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="disa-aktar" disabled={!liste?.length} onClick={() => void disaAktar(liste ?? [])}>
            {cevir('by.disa-aktar-kisa')}
          </button>
        </div>
        {cokluMod && (
          <div className="by-toplu">
            <label>
              <input
                type="checkbox"
                data-eylem="tumunu-sec"
                checked={gorunenSecili > 0 && gorunenSecili === duzListe.length}
                ref={(el) => {
                  if (el) el.indeterminate = gorunenSecili > 0 && gorunenSecili < duzListe.length;
                }}
                onChange={() => seciliAyarla(gorunenSecili === duzListe.length ? new Set() : new Set(duzListe.map((t) => t.ad)))}
              />
              {cevir('by.tumunu-sec', duzListe.length)}
            </label>
            {secili.size > 0 && (
              <div className="by-toplu-eylemler">
                <span>{cevir('by.toplu-secili', secili.size)}</span>
                <input list="by-gruplar" className="by-hedef-grup" value={hedefGrup} aria-label={cevir('by.grup')} onChange={(e) => hedefGrupAyarla(e.target.value)} />
                <button type="button" className="dugme kucuk" data-eylem="toplu-grup" onClick={() => void topluGrupAta()}>
                  {cevir('by.toplu-grup-ata')}
                </button>
                <button type="button" className="dugme kucuk" data-eylem="toplu-disa-aktar" onClick={() => void disaAktar((liste ?? []).filter((t) => secili.has(t.ad)))}>
                  {cevir('by.toplu-disa-aktar')}
                </button>
                {topluSilOnayi ? (
                  <span className="by-satir-onay">
                    {cevir('by.toplu-sil-onay', secili.size)}
                    <button type="button" className="dugme tehlikeli" data-eylem="toplu-sil-evet" onClick={() => void topluSil()}>
                      {cevir('by.sil-evet')}
                    </button>
                    <button type="button" className="dugme kucuk" onClick={() => topluSilOnayiAyarla(false)}>
                      {cevir('ortak.vazgec')}
                    </button>
                  </span>
                ) : (
                  <button type="button" className="dugme tehlikeli" data-eylem="toplu-sil" onClick={() => topluSilOnayiAyarla(true)}>
                    {cevir('by.toplu-sil')}
                  </button>
                )}
                <button type="button" className="dugme kucuk" data-eylem="bitti" onClick={() => { seciliAyarla(new Set()); cokluModAyarla(false); }}>
                  {cevir('by.bitti')}
                </button>
              </div>
            )}
          </div>
        )}
        <div className="by-gruplar sanal-liste" data-adet={ogeler.length} role="listbox" aria-label={cevir('pencere.baglantilar')} ref={listeRef} onScroll={kaydirildi}>
          <div style={{ height: dilim.ustBosluk }} />
          {ogeler.slice(dilim.bas, dilim.son).map((o) => {
            if (o.tur === 'baslik') {
              return (
                <h3 key={`g:${o.grup ?? ''}`} className="by-grup-baslik">
                  <span className="grup-serit" style={{ background: `var(--grup-${o.grup ? grupRengi(o.grup) : 6})` }} />
                  <span className="by-grup-adi">{o.grup ?? cevir('by.grupsuz')}</span>
                  <span className="by-grup-sayi">{o.adet}</span>
                </h3>
              );
            }
            const t = o.t;
            const bagli = acik.includes(t.ad);
            const tag = (t.tip ?? '').toUpperCase();
            const secilen = t.__taslak ? kayitliAd === '' : t.ad === kayitliAd;
            return (
              <div
                key={t.__taslak ? '\u0000taslak' : `b:${t.ad}`}
                role="option"
                tabIndex={secilen ? 0 : -1}
                aria-selected={secilen}
                className={`by-satir${secilen ? ' secili' : ''}${t.__taslak ? ' taslak' : ''}`}
                data-baglanti={t.__taslak ? undefined : t.ad}
                data-taslak={t.__taslak ? '1' : undefined}
                onClick={() => !t.__taslak && satirSec(t)}
                onDoubleClick={() => !t.__taslak && listeTusu({ key: 'Enter', preventDefault: () => undefined } as KeyboardEvent<HTMLElement>, t)}
                onKeyDown={(e) => !t.__taslak && listeTusu(e, t)}
              >
                {cokluMod && !t.__taslak && (
                  <input type="checkbox" tabIndex={-1} checked={secili.has(t.ad)} aria-label={t.ad} onClick={(e) => e.stopPropagation()} onChange={() => isaretle(t.ad)} />
                )}
                <span className={`durum-nokta tip-${t.tip} ${bagli ? 'bagli' : 'kapali'}`} role="img" aria-label={`${tag} · ${bagli ? etiketBagli : etiketKapali}`} />
                <span className="by-satir-adi">{t.ad}</span>
                {t.__taslak && <span className="by-kaydedilmedi">{etiketKaydedilmedi}</span>}
                {bagli && <span className="by-bagli">{etiketSolBagli}</span>}
                {(t.tip === 'prod' || t.tip === 'test' || t.tip === 'dev') && (
                  <span className={`ortam-rozeti ortam-${t.tip}`} title={rozetler[t.tip].ipucu}>
                    {rozetler[t.tip].metin}
                  </span>
                )}
              </div>
            );
          })}
          <div style={{ height: dilim.altBosluk }} />
        </div>
        <datalist id="by-gruplar">
          {gruplar.map((g) => (
            <option key={g} value={g} />
          ))}
        </datalist>
      </aside>

      <main className="by-form">
        <header className="by-form-baslik">
          <h2>{stored ? kayitliAd : form.ad || cevir('by.yeni-baslik')}</h2>
          <div className="by-durum-satiri">{durumSatiri(form, { bagli: acik.includes(kayitliAd), degisti, kayitli: stored }, cevir)}</div>
        </header>
        {hata && (
          <div id="by-form-hatasi" className="by-hata" role="alert">
            {hata}
          </div>
        )}
        {bilgi && (
          <div className="by-bilgi" role="status">
            {bilgi}
          </div>
        )}
        {hata?.includes('ORA-28001') && (
          <section className="by-yeni-sifre">
            <p>{cevir('by.yeni-sifre-gerekli')}</p>
            <input type="password" name="yeni-sifre" aria-label={cevir('by.yeni-sifre')} value={yeniSifre.yeni} onChange={(e) => yeniSifreAyarla({ ...yeniSifre, yeni: e.target.value })} />
            <input type="password" name="yeni-sifre-tekrar" aria-label={cevir('by.yeni-sifre-tekrar')} value={yeniSifre.tekrar} onChange={(e) => yeniSifreAyarla({ ...yeniSifre, tekrar: e.target.value })} />
            {yeniSifre.hata && <div className="by-hata">{yeniSifre.hata}</div>}
            <button type="button" className="dugme birincil" data-eylem="yeni-sifre-baglan" onClick={yeniSifreIleBaglan}>
              {cevir('by.yeni-sifre-baglan')}
            </button>
          </section>
        )}

        <fieldset className="by-bolum">
          <legend>{cevir('by.kimlik')}</legend>
          <label>
            {cevir('by.ad')}
            <input name="ad" ref={adRef} value={form.ad} required {...gecersiz('ad')} onChange={(e) => alan('ad', e.target.value)} />
          </label>
          <div className="by-ortam" title={cevir('by.ortam-ipucu')}>
            {(['test', 'prod', 'dev'] as const).map((o) => (
              <button key={o} type="button" data-ortam={o} aria-pressed={form.tip === o} onClick={() => alan('tip', o)}>
                {o.toUpperCase()}
              </button>
            ))}
          </div>
          <label>
            {cevir('by.grup')}
            <input name="grup" list="by-gruplar" value={form.grup ?? ''} onChange={(e) => alan('grup', e.target.value)} />
          </label>
        </fieldset>

        <fieldset className="by-bolum">
          <legend>{cevir('by.sunucu')}</legend>
          <label>
            {cevir('by.tur')}
            <select name="baglanti_turu" value={tur} onChange={(e) => alan('baglanti_turu', e.target.value)}>
              {(['servis', 'sid', 'tnsnames', 'ozel'] as const).map((k) => (
                <option key={k} value={k}>
                  {cevir(`by.tur-${k}`)}
                </option>
              ))}
            </select>
          </label>
          {(tur === 'servis' || tur === 'sid') && (
            <>
              <label>
                {cevir('by.host')}
                <input name="host" value={form.host} required {...gecersiz('host')} onChange={(e) => alan('host', e.target.value)} />
              </label>
              <label>
                {cevir('by.port')}
                <input
                  name="port"
                  type="number"
                  min={0}
                  max={65535}
                  value={form.port === 0 ? '' : form.port}
                  onChange={(e) => alan('port', e.target.value === '' ? (0 as number) : Number(e.target.value))}
                  onBlur={(e) => alan('port', portOku(e.target.value))}
                />
              </label>
              <label>
                {cevir(tur === 'sid' ? 'by.sid' : 'by.servis')}
                <input name="servis" value={form.servis} required {...gecersiz('servis')} onChange={(e) => alan('servis', e.target.value)} />
              </label>
            </>
          )}
          {tur === 'tnsnames' && (
            <>
              <label>
                {cevir('by.tns-yol')}
                <input name="tns_yol" placeholder="~/tnsnames.ora" value={form.tns_yol ?? ''} onChange={(e) => alan('tns_yol', e.target.value)} />
              </label>
              <label>
                {cevir('by.tns-takma-ad')}
                {tns && tns.adlar.length > 0 ? (
                  <select name="servis" value={form.servis} onChange={(e) => alan('servis', e.target.value)}>
                    <option value="">{cevir('by.tns-sec')}</option>
                    {tns.adlar.map((a) => (
                      <option key={a.ad} value={a.ad}>
                        {a.ozet ? `${a.ad} · ${a.ozet}` : a.ad}
                      </option>
                    ))}
                  </select>
                ) : (
                  <input name="servis" value={form.servis} onChange={(e) => alan('servis', e.target.value)} />
                )}
              </label>
              {tns?.dosya && tns.adlar.length > 0 && <div className="by-ipucu">{cevir('by.tns-dosya', tns.dosya)}</div>}
              {tns?.hata && <div className="by-hata">{tns.hata}</div>}
            </>
          )}
          {tur === 'ozel' && (
            <label>
              {cevir('by.baglanti-dizesi')}
              <textarea name="servis" rows={3} value={form.servis} onChange={(e) => alan('servis', e.target.value)} />
            </label>
          )}
        </fieldset>

        <fieldset className="by-bolum">
          <legend>{cevir('by.kimlik-bilgileri')}</legend>
          <label>
            {cevir('by.kullanici')}
            <input name="kullanici" placeholder={cevir('by.kullanici-ornek', VARSAYILAN_KULLANICI)} value={form.kullanici} onChange={(e) => alan('kullanici', e.target.value)} />
          </label>
          <label>
            {cevir('by.sifre')}
            <input
              name="sifre"
              type="password"
              autoComplete="new-password"
              placeholder={stored ? cevir('by.sifre-degistir') : ''}
              value={sifre}
              onChange={(e) => sifreAyarla(e.target.value)}
            />
          </label>
        </fieldset>

        <details className="by-bolum" open={(form.rol ?? 'normal') !== 'normal' || undefined}>
          <summary>{cevir('by.gelismis')}</summary>
          <label>
            {cevir('by.rol')}
            <select name="rol" value={form.rol ?? 'normal'} onChange={(e) => alan('rol', e.target.value)}>
              <option value="normal">{cevir('by.rol-normal')}</option>
              <option value="sysdba">SYSDBA</option>
              <option value="sysoper">SYSOPER</option>
            </select>
          </label>
        </details>

        {testSonucu && (
          <div className={testSonucu.tamam ? 'by-test-basarili' : 'by-test-hatasi'} role="status">
            {testSonucu.metin}
          </div>
        )}

        {sifreDegisimi && (
          <section className="by-sifre-degisimi">
            <input type="password" name="eski-sifre" aria-label={cevir('by.sifre-eski')} value={sifreDegisimi.eski} onChange={(e) => sifreDegisimiAyarla({ ...sifreDegisimi, eski: e.target.value })} />
            <input type="password" name="degisim-yeni" aria-label={cevir('by.yeni-sifre')} value={sifreDegisimi.yeni} onChange={(e) => sifreDegisimiAyarla({ ...sifreDegisimi, yeni: e.target.value })} />
            <input type="password" name="degisim-tekrar" aria-label={cevir('by.yeni-sifre-tekrar')} value={sifreDegisimi.tekrar} onChange={(e) => sifreDegisimiAyarla({ ...sifreDegisimi, tekrar: e.target.value })} />
            {sifreDegisimi.hata && <div className="by-hata">{sifreDegisimi.hata}</div>}
            <button type="button" className="dugme kucuk" data-eylem="sifre-degistir-onay" onClick={() => void sifreDegistir()}>
              {cevir('ortak.degistir')}
            </button>
          </section>
        )}

        <footer className="by-form-altlik">
          <button type="button" className="dugme kucuk" data-eylem="test" disabled={!form.ad.trim() || testEdiliyor} onClick={() => void testEt()}>
            {cevir('by.test-et')}
          </button>
          <span className="by-menu-kap">
            <button type="button" className="dugme kucuk" data-eylem="menu" aria-haspopup="menu" aria-expanded={menuAcik} onClick={() => menuAcikAyarla(!menuAcik)}>
              ⋯
            </button>
            {menuAcik && (
              <div role="menu" className="by-menu" ref={menuKutusu}>
                <button type="button" className="dugme kucuk" role="menuitem" data-eylem="cogalt" disabled={!stored} onClick={() => liste && kayitli && atmadanSonra(() => cogalt(kayitli, liste))}>
                  {cevir('by.cogalt')}
                </button>
                <button
                  type="button" className="dugme kucuk"
                  role="menuitem"
                  data-eylem="sifre-degistir"
                  disabled={!stored}
                  onClick={() => {
                    menuAcikAyarla(false);
                    sifreDegisimiAyarla({ eski: '', yeni: '', tekrar: '', hata: null });
                  }}
                >
                  {cevir('by.sifre-degistir-eylem')}
                </button>
              </div>
            )}
          </span>
          {silOnayi ? (
            <span className="by-satir-onay">
              {cevir('by.sil-onay')}
              <button type="button" className="dugme tehlikeli" data-eylem="sil-evet" onClick={() => void sil()}>
                {cevir('by.sil-evet')}
              </button>
              <button type="button" className="dugme kucuk" onClick={() => silOnayiAyarla(false)}>
                {cevir('ortak.vazgec')}
              </button>
            </span>
          ) : (
            <button type="button" className="dugme kucuk" data-eylem="sil" disabled={!stored} onClick={() => silOnayiAyarla(true)}>
              {cevir('by.sil')}…
            </button>
          )}
          <span className="esnek" />
          <button type="button" className="dugme kucuk" data-eylem="kaydet" disabled={!degisti} onClick={() => void kaydet()}>
            {cevir('by.kaydet')}
          </button>
          <button type="button" className="dugme birincil" data-eylem="baglan" disabled={!form.ad.trim()} onClick={() => void baglan()}>
            {cevir('by.baglan')}
          </button>
        </footer>
      </main>

      {atma && (
        <Diyalog baslik={cevir('by.at-baslik')} kapat={() => atmaAyarla(null)} rol="alertdialog" sinif="by-at-diyalogu">
          <p>{cevir('by.at-aciklama', form.ad || cevir('by.yeni-baslik'))}</p>
          <footer className="diyalog-altlik">
            <button
              type="button" className="dugme kucuk"
              data-eylem="at-kaydet"
              onClick={() => {
                const { devam } = atma;
                atmaAyarla(null);
                void kaydet().then((tamam) => tamam && devam());
              }}
            >
              {cevir('by.kaydet')}
            </button>
            <button
              type="button"
              className="dugme tehlikeli"
              data-eylem="at-at"
              onClick={() => {
                const { devam } = atma;
                atmaAyarla(null);
                devam();
              }}
            >
              {cevir('by.at')}
            </button>
            <button type="button" className="dugme kucuk" autoFocus data-eylem="at-vazgec" onClick={() => atmaAyarla(null)}>
              {cevir('ortak.vazgec')}
            </button>
          </footer>
        </Diyalog>
      )}

      {parolaSorusu && (
        <Diyalog baslik={cevir('by.ice-aktar-kisa')} kapat={() => parolaSorusuAyarla(null)} sinif="by-parola-diyalogu">
          <p>{cevir('by.ice-aktar-parola-sor')}</p>
          <input type="password" name="ice-aktar-parola" autoFocus aria-label={cevir('by.ice-aktar-parola-sor')} value={parola} onChange={(e) => parolaAyarla(e.target.value)} />
          <footer className="diyalog-altlik">
            <button
              type="button"
              className="dugme birincil"
              data-eylem="parola-aktar"
              onClick={() => {
                const s = parolaSorusu;
                parolaSorusuAyarla(null);
                void iceAktarimiBitir(s, parola);
              }}
            >
              {cevir('by.ice-aktar-parola-aktar')}
            </button>
            <button
              type="button" className="dugme kucuk"
              data-eylem="parola-atla"
              onClick={() => {
                const s = parolaSorusu;
                parolaSorusuAyarla(null);
                void iceAktarimiBitir(s, null);
              }}
            >
              {cevir('by.ice-aktar-parola-atla')}
            </button>
          </footer>
        </Diyalog>
      )}
    </div>
  );
}
