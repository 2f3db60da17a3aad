// The left panel's Git box: one project's working tree as folders or by file type, with git
// states, a name filter, keys, the context menu and its dialogs (new, rename, delete, diff to
// HEAD, revert, history), favourites, reveal, and deploy to the active connection. Everything it
// shows is read again from the git commands; only the chosen project and view are kept.
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { createPortal } from 'react-dom';
import {
  ekPencereAc,
  gitDiff,
  gitDosyaDurumlari,
  gitDosyaGecmisi,
  gitDosyaGeriAl,
  gitDosyaGoster,
  gitDosyaOku,
  gitDosyaOlustur,
  gitDosyaSil,
  gitDosyaYenidenAdlandir,
  gitKlasorListele,
  gitStage,
  gitTumDosyalar,
  type GitCommitGirdisi,
  type GitProje,
} from '../api/komutlar';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import { useEscKapat } from '../ortak/escYigini';
import { favoriMi, favoriyiDegistir } from '../agac/listeler';
import { onaySor } from '../baglanti/onay';
import { FarkEditoru } from './FarkEditoru';
import {
  adHatasi,
  aralik,
  DAR_GENISLIK,
  deployBetigi,
  deployEdilebilir,
  dosyaAdi,
  dosyaDurumu,
  goreliYol,
  klasorDurumu,
  klasorRozetleri,
  listeleriUnut,
  mutlakYol,
  SATIR_YUKSEKLIGI,
  satirlariKur,
  secilenProje,
  stageYollari,
  TASMA,
  TAZELEME_ARALIGI_MS,
  ustKlasor,
  ustler,
  type DosyaDurumu,
  type KlasorGirdisi,
  type Satir,
} from './gitPaneliMantigi';
import './gitPaneli.css';

export const PROJE_ANAHTARI = 'gitpanel-proje';
export const GORUNUM_ANAHTARI = 'gitpanel-gorunum';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** A worksheet wrote its file: the panel reads the states again. */
    'tsvdl-dosya-kaydedildi': { yol: string } | undefined;
    /** Another view asks the panel to find and select a file (its absolute path). */
    'tsvdl-git-panelde-goster': { yol: string };
  }
}

export interface GitDosyaPaneliOzellikleri {
  projeler: readonly GitProje[];
  aktifBaglanti: string | null;
  /** Whether the active connection is marked PROD. */
  prod: boolean;
  /** The path of the file in the active editor tab. */
  acikDosyaYolu: string | null;
  /** Changes whenever the main window's git summaries change. */
  yenilemeAnahtari: string;
  onDosyaAc(f: { yol: string; ad: string; icerik: string }): void;
  onScriptAc(metin: string, baslik: string): void;
  onIncelemeAc(proje: string, yol: string | null): void;
  onMesaj(m: string, tur?: 'hata' | 'bilgi' | 'uyari'): void;
}

const oku = (k: string): string | null => {
  try {
    return globalThis.localStorage?.getItem(k) ?? null;
  } catch {
    return null;
  }
};
const yaz = (k: string, v: string) => {
  try {
    globalThis.localStorage?.setItem(k, v);
  } catch {
    // kept for this page only
  }
};

type AdDiyalogu = { tur: 'yeni-dosya' | 'yeni-klasor' | 'adlandir'; ust: string; eski?: string };
type FarkDiyalogu = { yol: string; eski: string; yeni: string; tek: 'yeni' | 'silindi' | null };
type GecmisDiyalogu = { yol: string; girdiler: GitCommitGirdisi[] | null };
type DegisenDiyalogu = { yollar: string[]; secili: ReadonlySet<string> };
type Menu = { x: number; y: number; yol: string; klasor: boolean };

const DURUM_SINIFI: Readonly<Record<DosyaDurumu, string>> = {
  yeni: 'gp-yeni',
  degisti: 'gp-degisti',
  silindi: 'gp-silindi',
  catisma: 'gp-catisma',
  yoksayilan: 'gp-yoksayilan',
};

export function GitDosyaPaneli(o: GitDosyaPaneliOzellikleri) {
  const { projeler, aktifBaglanti, onMesaj } = o;
  const [kayitliProje, kayitliProjeAyarla] = useState(() => oku(PROJE_ANAHTARI));
  const proje = secilenProje(projeler, kayitliProje, aktifBaglanti);
  const projeAd = proje?.ad ?? null;
  const klasor = proje?.klasor_yolu ?? '';
  const [gorunum, gorunumAyarla] = useState<'klasor' | 'tur'>(() => (oku(GORUNUM_ANAHTARI) === 'tur' ? 'tur' : 'klasor'));
  const [listeler, listelerAyarla] = useState<ReadonlyMap<string, KlasorGirdisi[]>>(new Map());
  const [acikKlasorler, acikKlasorlerAyarla] = useState<ReadonlySet<string>>(new Set());
  const [acikGruplar, acikGruplarAyarla] = useState<ReadonlySet<string>>(new Set());
  const [durumlar, durumlarAyarla] = useState<ReadonlyMap<string, DosyaDurumu>>(new Map());
  const [tum, tumAyarla] = useState<string[] | null>(null);
  const [secim, secimAyarla] = useState<string[]>([]);
  const [odak, odakAyarla] = useState<string | null>(null);
  const [kokHata, kokHataAyarla] = useState<string | null>(null);
  const [filtre, filtreAyarla] = useState('');
  const [menu, menuAyarla] = useState<Menu | null>(null);
  const [digerMenu, digerMenuAyarla] = useState(false);
  const [adDiyalogu, adDiyaloguAyarla] = useState<AdDiyalogu | null>(null);
  const [fark, farkAyarla] = useState<FarkDiyalogu | null>(null);
  const [gecmis, gecmisAyarla] = useState<GecmisDiyalogu | null>(null);
  const [degisen, degisenAyarla] = useState<DegisenDiyalogu | null>(null);
  const [dar, darAyarla] = useState(false);
  const [kaydirma, kaydirmaAyarla] = useState(0);
  const [kutuY, kutuYAyarla] = useState(400);
  const kok = useRef<HTMLDivElement>(null);
  const listeRef = useRef<HTMLDivElement>(null);
  const filtreRef = useRef<HTMLInputElement>(null);
  // Replies are kept only for the project that asked.
  const projeRef = useRef<string | null>(projeAd);
  projeRef.current = projeAd;
  const tumOkundu = useRef(false);
  const sonTazeleme = useRef(0);
  const listelerRef = useRef(listeler);
  listelerRef.current = listeler;
  const acikRef = useRef(acikKlasorler);
  acikRef.current = acikKlasorler;

  // The callbacks come anew with every render of the window: read through a ref, so that the
  // readers below stay the same and a new render never counts as a new project.
  const mesajRef = useRef(onMesaj);
  mesajRef.current = onMesaj;
  const hata = useCallback((e: unknown) => mesajRef.current(cevir('gitpanel.hata', hataMetni(e)), 'hata'), []);

  const listele = useCallback(
    async (yol: string): Promise<void> => {
      const ad = projeRef.current;
      if (ad === null) return;
      try {
        const l = await gitKlasorListele(ad, yol);
        if (projeRef.current !== ad) return;
        listelerAyarla((m) => new Map(m).set(yol, l));
        if (yol === '') kokHataAyarla(null);
      } catch (e) {
        if (projeRef.current !== ad) return;
        if (yol === '') kokHataAyarla(hataMetni(e));
        else hata(e);
        listelerAyarla((m) => new Map(m).set(yol, []));
      }
    },
    [hata],
  );
  const durumlariOku = useCallback(async () => {
    const ad = projeRef.current;
    if (ad === null) return;
    try {
      const l = await gitDosyaDurumlari(ad);
      if (projeRef.current === ad) durumlarAyarla(new Map(l.map((d) => [d.yol, d.durum])));
    } catch {
      // the old map stays
    }
  }, []);
  const tumuOku = useCallback(async () => {
    const ad = projeRef.current;
    if (ad === null) return;
    tumOkundu.current = true;
    try {
      const l = await gitTumDosyalar(ad);
      if (projeRef.current === ad) tumAyarla(l);
    } catch (e) {
      if (projeRef.current !== ad) return;
      hata(e);
      tumAyarla([]);
    }
  }, [hata]);

  // A new project or folder: everything forgotten, the root and the states read.
  useEffect(() => {
    listelerAyarla(new Map());
    acikKlasorlerAyarla(new Set());
    acikGruplarAyarla(new Set());
    durumlarAyarla(new Map());
    tumAyarla(null);
    tumOkundu.current = false;
    secimAyarla([]);
    odakAyarla(null);
    kokHataAyarla(null);
    if (projeAd === null) return;
    sonTazeleme.current = Date.now();
    void listele('');
    void durumlariOku();
  }, [projeAd, klasor, listele, durumlariOku]);

  const tumGerekli = gorunum === 'tur' || filtre.trim() !== '';
  useEffect(() => {
    if (tumGerekli && !tumOkundu.current && projeAd !== null) void tumuOku();
  }, [tumGerekli, projeAd, tumuOku]);

  const tamTazele = useCallback(() => {
    sonTazeleme.current = Date.now();
    void listele('');
    for (const y of acikRef.current) if (listelerRef.current.has(y)) void listele(y);
    void durumlariOku();
    if (tumOkundu.current) void tumuOku();
  }, [listele, durumlariOku, tumuOku]);

  useEffect(() => {
    const odaklandi = () => {
      if (Date.now() - sonTazeleme.current > TAZELEME_ARALIGI_MS) tamTazele();
    };
    window.addEventListener('focus', odaklandi);
    return () => window.removeEventListener('focus', odaklandi);
  }, [tamTazele]);
  useEffect(() => {
    void durumlariOku();
  }, [o.yenilemeAnahtari, durumlariOku]);
  useEffect(() => sayfaOlayiDinle('tsvdl-dosya-kaydedildi', () => void durumlariOku()), [durumlariOku]);

  // Narrow below 240 px: two toolbar buttons move into a menu.
  useLayoutEffect(() => {
    const el = kok.current;
    if (!el || typeof ResizeObserver === 'undefined') return undefined;
    const g = new ResizeObserver(() => darAyarla(el.clientWidth > 0 && el.clientWidth < DAR_GENISLIK));
    g.observe(el);
    return () => g.disconnect();
  }, [projeAd]);
  useLayoutEffect(() => {
    const el = listeRef.current;
    if (!el) return undefined;
    const olc = () => kutuYAyarla(el.clientHeight || 400);
    olc();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const g = new ResizeObserver(olc);
    g.observe(el);
    return () => g.disconnect();
  }, [projeAd]);

  const rozetler = useMemo(() => klasorRozetleri(durumlar), [durumlar]);
  const satirlar = useMemo(
    () => satirlariKur({ gorunum, filtre, listeler, acikKlasorler, acikGruplar, tumDosyalar: tum }),
    [gorunum, filtre, listeler, acikKlasorler, acikGruplar, tum],
  );
  const klasorMu = useCallback(
    (yol: string) => {
      for (const l of listeler.values()) {
        const e = l.find((x) => x.yol === yol);
        if (e) return e.klasor;
      }
      return false;
    },
    [listeler],
  );

  const ortayaKaydir = useCallback((i: number) => {
    const el = listeRef.current;
    if (!el || i < 0) return;
    const ust = i * SATIR_YUKSEKLIGI;
    if (ust < el.scrollTop || ust + SATIR_YUKSEKLIGI > el.scrollTop + el.clientHeight) {
      el.scrollTop = Math.max(0, ust - el.clientHeight / 2 + SATIR_YUKSEKLIGI / 2);
      kaydirmaAyarla(el.scrollTop);
    }
  }, []);
  // A selection made from outside the list (reveal, the keys) is scrolled to once its row exists.
  const kaydirilacak = useRef<string | null>(null);
  useEffect(() => {
    if (kaydirilacak.current === null) return;
    const i = satirlar.findIndex((s) => s.tur !== 'grup' && s.yol === kaydirilacak.current);
    if (i >= 0) {
      kaydirilacak.current = null;
      ortayaKaydir(i);
    }
  }, [satirlar, ortayaKaydir]);

  const klasorDegistir = (yol: string) => {
    const acik = acikKlasorler.has(yol);
    const y = new Set(acikKlasorler);
    if (acik) y.delete(yol);
    else y.add(yol);
    acikKlasorlerAyarla(y);
    if (!acik && !listeler.has(yol)) void listele(yol);
  };
  const grupDegistir = (id: string) => {
    const y = new Set(acikGruplar);
    if (y.has(id)) y.delete(id);
    else y.add(id);
    acikGruplarAyarla(y);
  };
  const dosyaAc = useCallback(
    async (yol: string) => {
      if (!projeAd) return;
      try {
        const f = await gitDosyaOku(projeAd, yol);
        o.onDosyaAc({ yol: f.yol, ad: f.ad, icerik: f.icerik });
      } catch (e) {
        hata(e);
      }
    },
    [projeAd, o, hata],
  );

  const tikla = (e: MouseEvent, s: Satir) => {
    if (s.tur === 'grup') return grupDegistir(s.yol);
    if (s.tur === 'yukleniyor') return;
    if (e.shiftKey && odak !== null) {
      secimAyarla(aralik(satirlar, odak, s.yol));
      return;
    }
    if (e.ctrlKey || e.metaKey) {
      secimAyarla((l) => (l.includes(s.yol) ? l.filter((x) => x !== s.yol) : [...l, s.yol]));
      odakAyarla(s.yol);
      return;
    }
    secimAyarla([s.yol]);
    odakAyarla(s.yol);
    if (s.tur === 'dosya') void dosyaAc(s.yol);
    else klasorDegistir(s.yol);
  };

  const tusla = (e: KeyboardEvent) => {
    const i = satirlar.findIndex((s) => s.tur !== 'yukleniyor' && s.yol === odak);
    const s = i >= 0 ? satirlar[i] : undefined;
    const sec = (j: number) => {
      const t = satirlar[j];
      if (!t) return;
      secimAyarla(t.tur === 'grup' || t.tur === 'yukleniyor' ? [] : [t.yol]);
      odakAyarla(t.yol);
      ortayaKaydir(j);
    };
    switch (e.key) {
      case 'ArrowDown':
        e.preventDefault();
        sec(i < 0 ? 0 : Math.min(satirlar.length - 1, i + 1));
        return;
      case 'ArrowUp':
        e.preventDefault();
        if (i > 0) sec(i - 1);
        return;
      case 'ArrowRight':
        e.preventDefault();
        if (s?.tur === 'klasor' && !s.acik) klasorDegistir(s.yol);
        else if (s?.tur === 'grup' && !s.acik) grupDegistir(s.yol);
        return;
      case 'ArrowLeft':
        e.preventDefault();
        if (s?.tur === 'klasor' && s.acik) klasorDegistir(s.yol);
        else if (s?.tur === 'grup' && s.acik) grupDegistir(s.yol);
        else if (s && gorunum === 'klasor' && filtre.trim() === '' && s.tur !== 'grup') {
          const ust = ustKlasor(s.yol);
          if (ust !== '') sec(satirlar.findIndex((t) => t.tur === 'klasor' && t.yol === ust));
        }
        return;
      case 'Enter':
        e.preventDefault();
        if (s?.tur === 'dosya') void dosyaAc(s.yol);
        else if (s?.tur === 'klasor') klasorDegistir(s.yol);
        else if (s?.tur === 'grup') grupDegistir(s.yol);
        return;
    }
  };

  // ---- actions
  const yenidenOku = (ust: string) => {
    void listele(ust);
    void durumlariOku();
    if (tumOkundu.current) void tumuOku();
  };
  const adOnayla = async (ad: string): Promise<string | null> => {
    const d = adDiyalogu;
    if (!d || !projeAd) return null;
    const hataAnahtari = adHatasi(ad);
    if (hataAnahtari) return cevir(hataAnahtari);
    const yeni = d.ust === '' ? ad.trim() : `${d.ust}/${ad.trim()}`;
    try {
      if (d.tur === 'adlandir') await gitDosyaYenidenAdlandir(projeAd, d.eski ?? '', yeni);
      else await gitDosyaOlustur(projeAd, yeni, d.tur === 'yeni-klasor');
    } catch (e) {
      hata(e);
      return null;
    }
    adDiyaloguAyarla(null);
    if (d.ust !== '') acikKlasorlerAyarla((s) => new Set([...s, ...ustler(yeni).filter((u) => u !== ''), d.ust]));
    if (d.tur === 'adlandir' && d.eski) {
      const eski = d.eski;
      listelerAyarla((m) => listeleriUnut(m, eski));
      acikKlasorlerAyarla((s) => new Set([...s].filter((y) => y !== eski && !y.startsWith(`${eski}/`))));
    }
    secimAyarla([yeni]);
    odakAyarla(yeni);
    yenidenOku(d.ust);
    if (d.tur === 'yeni-dosya') void dosyaAc(yeni);
    return null;
  };

  const sil = async (yollar: string[]) => {
    if (!projeAd || yollar.length === 0) return;
    const cevap = await onaySor({
      baslik: cevir('islem.onay-baslik'),
      mesaj: yollar.length === 1 ? cevir('gitpanel.sil-onay', yollar[0]) : cevir('gitpanel.sil-onay-cok', yollar.length),
      dugmeler: [{ deger: 'evet', etiket: cevir('ortak.sil'), tehlikeli: true }],
    });
    if (cevap !== 'evet') return;
    for (const y of yollar) {
      try {
        await gitDosyaSil(projeAd, y);
      } catch (e) {
        hata(e);
      }
    }
    for (const y of yollar) listelerAyarla((m) => listeleriUnut(m, y));
    for (const ust of new Set(yollar.map(ustKlasor))) void listele(ust);
    secimAyarla([]);
    void durumlariOku();
    if (tumOkundu.current) void tumuOku();
    onMesaj(cevir('gitpanel.silindi', yollar.length), 'bilgi');
  };

  const ekle = async (yollar: string[]) => {
    if (!projeAd) return;
    const sahne = stageYollari(yollar.map((y) => ({ yol: y, klasor: klasorMu(y) })), durumlar);
    // Nothing left to stage: no call, as the index would refuse a folder.
    if (sahne.length === 0) return;
    try {
      await gitStage(projeAd, sahne);
      onMesaj(cevir('gitpanel.eklendi', sahne.length), 'bilgi');
      void durumlariOku();
    } catch (e) {
      hata(e);
    }
  };

  const farkGoster = async (yol: string) => {
    if (!projeAd) return;
    try {
      const f = await gitDiff(projeAd, yol);
      const d = durumlar.get(yol);
      farkAyarla({ yol, eski: f.eski, yeni: f.yeni, tek: d === 'yeni' ? 'yeni' : d === 'silindi' ? 'silindi' : null });
    } catch (e) {
      hata(e);
    }
  };

  const geriAl = async (yol: string) => {
    if (!projeAd) return;
    const cevap = await onaySor({
      baslik: cevir('git.revert-onay-baslik'),
      mesaj: cevir('gitpanel.geri-al-onay', yol),
      dugmeler: [{ deger: 'evet', etiket: cevir('gitpanel.git-geri-al'), tehlikeli: true }],
    });
    if (cevap !== 'evet') return;
    try {
      await gitDosyaGeriAl(projeAd, yol);
      onMesaj(cevir('gitpanel.geri-alindi', dosyaAdi(yol)), 'bilgi');
      void listele(ustKlasor(yol));
      void durumlariOku();
    } catch (e) {
      hata(e);
    }
  };

  const gecmisGoster = async (yol: string) => {
    if (!projeAd) return;
    gecmisAyarla({ yol, girdiler: null });
    try {
      const l = await gitDosyaGecmisi(projeAd, yol);
      gecmisAyarla((g) => (g?.yol === yol ? { yol, girdiler: l } : g));
    } catch (e) {
      gecmisAyarla(null);
      hata(e);
    }
  };

  const deploy = async (yollar: string[]) => {
    if (!projeAd) return;
    const uygun = yollar.filter(deployEdilebilir);
    if (uygun.length === 0) return onMesaj(cevir('gitpanel.deploy-uygun-yok'), 'uyari');
    if (!aktifBaglanti) return onMesaj(cevir('gitpanel.deploy-baglanti-yok'), 'uyari');
    if (o.prod) {
      const cevap = await onaySor({
        baslik: cevir('gitpanel.prod-baslik'),
        mesaj: cevir('gitpanel.prod-onay', aktifBaglanti, uygun.length),
        dugmeler: [{ deger: 'evet', etiket: cevir('gitpanel.deploy'), tehlikeli: true }],
      });
      if (cevap !== 'evet') return;
    }
    try {
      const dosyalar: { yol: string; icerik: string }[] = [];
      for (const y of uygun) dosyalar.push({ yol: y, icerik: (await gitDosyaOku(projeAd, y)).icerik });
      const baslik = uygun.length === 1 ? cevir('gitpanel.deploy-baslik', dosyaAdi(uygun[0])) : cevir('gitpanel.deploy-baslik-cok', uygun.length);
      o.onScriptAc(deployBetigi(dosyalar), baslik);
    } catch (e) {
      hata(e);
    }
  };

  const degisenleriDeploy = () => {
    const yollar = [...durumlar]
      .filter(([y, d]) => (d === 'yeni' || d === 'degisti') && deployEdilebilir(y))
      .map(([y]) => y)
      .sort();
    if (yollar.length === 0) return onMesaj(cevir('gitpanel.degisen-yok'), 'uyari');
    degisenAyarla({ yollar, secili: new Set(yollar) });
  };

  const goster = useCallback(
    (dosya: string | null) => {
      if (!dosya) return onMesaj(cevir('gitpanel.acik-dosya-yok'), 'uyari');
      const goreli = goreliYol(klasor, dosya);
      if (goreli === null) return onMesaj(cevir('gitpanel.repo-disinda'), 'uyari');
      filtreAyarla('');
      if (gorunum === 'tur') {
        acikGruplarAyarla((s) => new Set([...s, satirlariKur({ gorunum: 'tur', filtre: '', listeler: new Map(), acikKlasorler: new Set(), acikGruplar: new Set(), tumDosyalar: [goreli] })[0]?.yol ?? 'diger']));
      } else {
        const ustKlasorler = ustler(goreli);
        for (const u of ustKlasorler) if (!listelerRef.current.has(u)) void listele(u);
        acikKlasorlerAyarla((s) => new Set([...s, ...ustKlasorler.filter((u) => u !== '')]));
      }
      secimAyarla([goreli]);
      odakAyarla(goreli);
      kaydirilacak.current = goreli;
    },
    [klasor, gorunum, listele, onMesaj],
  );
  useEffect(() => sayfaOlayiDinle('tsvdl-git-panelde-goster', (d) => d && goster(d.yol)), [goster]);

  // The rows get handlers that never change and call the latest ones of this render.
  const satirIsleyicileri = useRef<{ tikla(e: MouseEvent, s: Satir): void; menuAc(e: MouseEvent, s: Satir): void } | null>(null);
  const satirTiklandi = useCallback((e: MouseEvent, s: Satir) => satirIsleyicileri.current?.tikla(e, s), []);
  const satirMenusu = useCallback((e: MouseEvent, s: Satir) => satirIsleyicileri.current?.menuAc(e, s), []);

  useEscKapat(menu !== null, () => menuAyarla(null));
  useEscKapat(digerMenu, () => digerMenuAyarla(false));
  useEffect(() => {
    if (!menu && !digerMenu) return undefined;
    const kapat = (e: globalThis.MouseEvent) => {
      if ((e.target as HTMLElement | null)?.closest?.('.gp-menu')) return;
      menuAyarla(null);
      digerMenuAyarla(false);
    };
    document.addEventListener('mousedown', kapat);
    return () => document.removeEventListener('mousedown', kapat);
  }, [menu, digerMenu]);

  if (projeler.length === 0 || !proje || !projeAd) {
    return (
      <div className="gp-bos" data-git-panel="bos">
        <p>{cevir('gitpanel.repo-yok')}</p>
        <button type="button" className="dugme" data-eylem="gitpanel-ayarlar" onClick={() => void ekPencereAc('git-ayarlar', { baslangicProje: null, aktifBaglanti }).catch(() => undefined)}>
          {cevir('gitpanel.ayarlardan-sec')}
        </button>
      </div>
    );
  }

  const menuSecimi = menu ? (secim.includes(menu.yol) ? secim : [menu.yol]) : [];
  const menuAc = (e: MouseEvent, s: Satir) => {
    if (s.tur !== 'dosya' && s.tur !== 'klasor') return;
    e.preventDefault();
    if (!secim.includes(s.yol)) {
      secimAyarla([s.yol]);
      odakAyarla(s.yol);
    }
    menuAyarla({ x: e.clientX, y: e.clientY, yol: s.yol, klasor: s.tur === 'klasor' });
  };

  satirIsleyicileri.current = { tikla, menuAc };

  const bas = Math.max(0, Math.floor(kaydirma / SATIR_YUKSEKLIGI) - TASMA);
  const son = Math.min(satirlar.length, Math.ceil((kaydirma + kutuY) / SATIR_YUKSEKLIGI) + TASMA);
  const kokRozet = rozetler.get('');
  const eslesmeYok = filtre.trim() !== '' && tum !== null && satirlar.length === 0;

  return (
    <div className="gp-panel" ref={kok} data-git-panel={projeAd} data-dar={dar ? '1' : '0'}>
      <div className="gp-baslik">
        <span className="gp-klasor-ikon" aria-hidden="true">📁</span>
        {projeler.length > 1 ? (
          <select
            className="gp-proje"
            data-eylem="gitpanel-proje"
            aria-label={cevir('gitpanel.proje')}
            value={projeAd}
            onChange={(e) => {
              yaz(PROJE_ANAHTARI, e.target.value);
              kayitliProjeAyarla(e.target.value);
            }}
          >
            {projeler.map((p) => (
              <option key={p.ad} value={p.ad}>
                {p.ad}
              </option>
            ))}
          </select>
        ) : (
          <span className="gp-proje-adi">{projeAd}</span>
        )}
        {kokRozet && <span className={`gp-rozet gp-${kokRozet}`} data-rozet={kokRozet} title={cevir(`gitpanel.rozet-${kokRozet}`)} />}
        <span className="gp-klasor-yolu" title={klasor}>
          {klasor}
        </span>
      </div>
      <div className="gp-arac" role="toolbar">
        <button type="button" className="dugme kucuk" data-eylem="gitpanel-yenile" title={cevir('gitpanel.yenile')} aria-label={cevir('gitpanel.yenile')} onClick={tamTazele}>
          ⟳
        </button>
        {!dar && (
          <>
            <button type="button" className="dugme kucuk" data-eylem="gitpanel-daralt" title={cevir('gitpanel.daralt')} aria-label={cevir('gitpanel.daralt')} onClick={() => { acikKlasorlerAyarla(new Set()); acikGruplarAyarla(new Set()); }}>
              ⊟
            </button>
            <button type="button" className="dugme kucuk" data-eylem="gitpanel-acik-dosya" title={cevir('gitpanel.acik-dosyayi-goster')} aria-label={cevir('gitpanel.acik-dosyayi-goster')} onClick={() => goster(o.acikDosyaYolu)}>
              ◎
            </button>
          </>
        )}
        <button type="button" className="dugme kucuk" data-eylem="gitpanel-degisenler" title={cevir('gitpanel.degisenleri-deploy')} aria-label={cevir('gitpanel.degisenleri-deploy')} onClick={degisenleriDeploy}>
          ⇪
        </button>
        {dar && (
          <button type="button" className="dugme kucuk" data-eylem="gitpanel-diger" title={cevir('gitpanel.diger')} aria-label={cevir('gitpanel.diger')} aria-expanded={digerMenu} onClick={() => digerMenuAyarla((a) => !a)}>
            ⋯
          </button>
        )}
        {digerMenu && (
          <div className="gp-menu gp-diger-menu" role="menu">
            <button type="button" role="menuitem" className="dugme kucuk" data-eylem="gitpanel-daralt" onClick={() => { digerMenuAyarla(false); acikKlasorlerAyarla(new Set()); acikGruplarAyarla(new Set()); }}>
              {cevir('gitpanel.daralt')}
            </button>
            <button type="button" role="menuitem" className="dugme kucuk" data-eylem="gitpanel-acik-dosya" onClick={() => { digerMenuAyarla(false); goster(o.acikDosyaYolu); }}>
              {cevir('gitpanel.acik-dosyayi-goster')}
            </button>
          </div>
        )}
      </div>
      <div className="gp-gorunum" role="radiogroup" aria-label={cevir('gitpanel.gorunum')}>
        {(['klasor', 'tur'] as const).map((g) => (
          <button
            key={g}
            type="button"
            role="radio"
            aria-checked={gorunum === g}
            className="dugme kucuk"
            data-gorunum={g}
            onClick={() => {
              gorunumAyarla(g);
              yaz(GORUNUM_ANAHTARI, g);
            }}
          >
            {cevir(`gitpanel.gorunum-${g}`)}
          </button>
        ))}
      </div>
      <input
        ref={filtreRef}
        type="search"
        className="gp-filtre"
        data-eylem="gitpanel-filtre"
        placeholder={cevir('gitpanel.filtre')}
        aria-label={cevir('gitpanel.filtre')}
        value={filtre}
        onChange={(e) => filtreAyarla(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Escape' && filtre !== '') {
            e.preventDefault();
            e.stopPropagation();
            filtreAyarla('');
          } else if (e.key === 'ArrowDown') {
            e.preventDefault();
            listeRef.current?.focus();
          }
        }}
      />
      {kokHata !== null && (
        <div className="gp-kok-hata" role="alert">
          <p>{kokHata}</p>
          <button type="button" className="dugme" data-eylem="gitpanel-ayarlar" onClick={() => void ekPencereAc('git-ayarlar', { baslangicProje: projeAd, aktifBaglanti }).catch(() => undefined)}>
            {cevir('gitpanel.ayarlardan-sec')}
          </button>
        </div>
      )}
      {eslesmeYok && <div className="gp-bos" role="status">{cevir('gitpanel.eslesme-yok')}</div>}
      <div
        ref={listeRef}
        className="gp-liste"
        role="tree"
        tabIndex={0}
        data-adet={satirlar.length}
        onKeyDown={tusla}
        onScroll={(e) => kaydirmaAyarla(e.currentTarget.scrollTop)}
      >
        <div style={{ height: bas * SATIR_YUKSEKLIGI }} />
        {satirlar.slice(bas, son).map((s) => {
          if (s.tur === 'yukleniyor') return <PanelSatiri key={`y:${s.yol}`} s={s} secili={false} odakta={false} durum={null} tikla={satirTiklandi} menuAc={satirMenusu} />;
          if (s.tur === 'grup') return <PanelSatiri key={`g:${s.yol}`} s={s} secili={false} odakta={odak === s.yol} durum={null} tikla={satirTiklandi} menuAc={satirMenusu} />;
          const d = s.tur === 'dosya' ? dosyaDurumu(s.yol, durumlar) : klasorDurumu(s.yol, durumlar, rozetler);
          return <PanelSatiri key={`${s.tur}:${s.yol}`} s={s} secili={secim.includes(s.yol)} odakta={odak === s.yol} durum={d} tikla={satirTiklandi} menuAc={satirMenusu} />;
        })}
        <div style={{ height: Math.max(0, satirlar.length - son) * SATIR_YUKSEKLIGI }} />
      </div>
      {menu && (
        <BaglamMenusu
          menu={menu}
          secim={menuSecimi}
          klasorMu={klasorMu}
          durum={dosyaDurumu(menu.yol, durumlar)}
          kapat={() => menuAyarla(null)}
          eylemler={{
            ac: () => {
              for (const y of menuSecimi) if (!klasorMu(y)) void dosyaAc(y);
            },
            yeni: (klasorMu_) => adDiyaloguAyarla({ tur: klasorMu_ ? 'yeni-klasor' : 'yeni-dosya', ust: menu.klasor ? menu.yol : ustKlasor(menu.yol) }),
            adlandir: () => adDiyaloguAyarla({ tur: 'adlandir', ust: ustKlasor(menu.yol), eski: menu.yol }),
            sil: () => void sil(menuSecimi),
            bul: () => filtreRef.current?.focus(),
            favori: () => favoriyiDegistir({ owner: projeAd, tip: 'DOSYA', ad: menu.yol }),
            favoriMi: favoriMi({ owner: projeAd, tip: 'DOSYA', ad: menu.yol }),
            kopyala: () => void navigator.clipboard.writeText(menuSecimi.map((y) => mutlakYol(klasor, y)).join('\n')).catch(() => undefined),
            goster: () => void gitDosyaGoster(projeAd, menu.yol).catch(hata),
            ekle: () => void ekle(menuSecimi),
            commit: () => o.onIncelemeAc(projeAd, menuSecimi.length === 1 && !menu.klasor ? menu.yol : null),
            degisiklikler: () => o.onIncelemeAc(projeAd, null),
            fark: () => void farkGoster(menu.yol),
            geriAl: () => void geriAl(menu.yol),
            gecmis: () => void gecmisGoster(menu.yol),
            deploy: () => void deploy(menuSecimi),
          }}
        />
      )}
      {createPortal(
        <>
      {adDiyalogu && <AdDiyalogu d={adDiyalogu} onayla={adOnayla} kapat={() => adDiyaloguAyarla(null)} />}
      {fark && (
        <Diyalog
          baslik={cevir('git.diff-baslik', fark.yol)}
          kapat={() => farkAyarla(null)}
          sinif="gp-fark-diyalog"
          altlik={
            <button type="button" className="dugme" data-eylem="gitpanel-fark-kapat" onClick={() => farkAyarla(null)}>
              {cevir('ortak.kapat')}
            </button>
          }
        >
          <div className="gp-fark-basliklar">
            <span>HEAD</span>
            <span>{cevir('gitpanel.calisma-kopyasi')}</span>
          </div>
          <FarkEditoru eski={fark.eski} yeni={fark.yeni} tek={fark.tek} />
        </Diyalog>
      )}
      {gecmis && (
        <Diyalog
          baslik={cevir('gitpanel.gecmis-baslik', dosyaAdi(gecmis.yol))}
          kapat={() => gecmisAyarla(null)}
          sinif="gp-gecmis-diyalog"
          altlik={
            <button type="button" className="dugme" data-eylem="gitpanel-gecmis-kapat" onClick={() => gecmisAyarla(null)}>
              {cevir('ortak.kapat')}
            </button>
          }
        >
          {gecmis.girdiler === null ? (
            <p role="status">{cevir('gitpanel.yukleniyor')}</p>
          ) : gecmis.girdiler.length === 0 ? (
            <p role="status">{cevir('gitpanel.gecmis-yok')}</p>
          ) : (
            <table className="gp-gecmis">
              <thead>
                <tr>
                  <th>{cevir('gitpanel.gecmis-commit')}</th>
                  <th>{cevir('gitpanel.gecmis-tarih')}</th>
                  <th>{cevir('gitpanel.gecmis-yazar')}</th>
                  <th>{cevir('gitpanel.gecmis-ozet')}</th>
                </tr>
              </thead>
              <tbody>
                {gecmis.girdiler.map((g) => (
                  <tr key={g.oid} data-oid={g.oid}>
                    <td title={g.oid}>{g.oid.slice(0, 8)}</td>
                    <td>{new Date(g.zaman * 1000).toLocaleString()}</td>
                    <td>{g.yazar}</td>
                    <td>{g.ozet}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </Diyalog>
      )}
      {degisen && (
        <Diyalog
          baslik={cevir('gitpanel.degisenleri-deploy')}
          kapat={() => degisenAyarla(null)}
          altlik={
            <>
              <button type="button" className="dugme" onClick={() => degisenAyarla(null)}>
                {cevir('ortak.vazgec')}
              </button>
              <button
                type="button"
                className="dugme birincil"
                data-eylem="gitpanel-degisen-deploy"
                disabled={degisen.secili.size === 0}
                onClick={() => {
                  const l = degisen.yollar.filter((y) => degisen.secili.has(y));
                  degisenAyarla(null);
                  void deploy(l);
                }}
              >
                {cevir('gitpanel.deploy-secilenler', degisen.secili.size)}
              </button>
            </>
          }
        >
          <p>{cevir('gitpanel.degisen-aciklama', aktifBaglanti ?? '—')}</p>
          {degisen.yollar.map((y) => (
            <label key={y} className={`gp-degisen ${DURUM_SINIFI[durumlar.get(y) ?? 'degisti']}`}>
              <input
                type="checkbox"
                data-yol={y}
                checked={degisen.secili.has(y)}
                onChange={(e) => {
                  const s = new Set(degisen.secili);
                  if (e.target.checked) s.add(y);
                  else s.delete(y);
                  degisenAyarla({ ...degisen, secili: s });
                }}
              />
              {y}
            </label>
          ))}
        </Diyalog>
      )}
        </>,
        document.body,
      )}
    </div>
  );
}

interface PanelSatiriOzellikleri {
  s: Satir;
  secili: boolean;
  odakta: boolean;
  durum: DosyaDurumu | null;
  tikla(e: MouseEvent, s: Satir): void;
  menuAc(e: MouseEvent, s: Satir): void;
}

/**
 * One row of the list. Its handlers stay the same from render to render, so that a row whose
 * path, state, selection and focus are unchanged is left as it is while the list scrolls: only
 * the rows coming into view are drawn.
 */
const PanelSatiri = memo(function PanelSatiri({ s, secili, odakta, durum: d, tikla, menuAc }: PanelSatiriOzellikleri) {
  if (s.tur === 'yukleniyor')
    return (
      <div className="gp-satir gp-yukleniyor" style={{ height: SATIR_YUKSEKLIGI, paddingLeft: 6 + 14 * s.derinlik + 16 }}>
        {cevir('gitpanel.yukleniyor')}
      </div>
    );
  if (s.tur === 'grup')
    return (
      <div
        role="treeitem"
        aria-expanded={s.acik}
        className={`gp-satir gp-grup${odakta ? ' odak' : ''}`}
        data-grup={s.yol}
        style={{ height: SATIR_YUKSEKLIGI, paddingLeft: 6 }}
        onClick={(e) => tikla(e, s)}
      >
        <span className="gp-ok">{s.acik ? '▾' : '▸'}</span>
        <span className="gp-ad">{cevir(`gitpanel.grup-${s.yol}`)}</span>
        <span className="gp-sayi">{s.sayi}</span>
      </div>
    );
  return (
    <div
      role="treeitem"
      aria-selected={secili}
      aria-expanded={s.tur === 'klasor' ? s.acik : undefined}
      className={`gp-satir gp-${s.tur}${secili ? ' secili' : ''}${odakta ? ' odak' : ''}${d ? ` ${DURUM_SINIFI[d]}` : ''}`}
      data-yol={s.yol}
      data-durum={d ?? undefined}
      title={s.yol}
      style={{ height: SATIR_YUKSEKLIGI, paddingLeft: 6 + 14 * s.derinlik }}
      onClick={(e) => tikla(e, s)}
      onContextMenu={(e) => menuAc(e, s)}
    >
      <span className="gp-ok">{s.tur === 'klasor' ? (s.acik ? '▾' : '▸') : ''}</span>
      <span className="gp-ad">{s.baslik}</span>
      {s.ikincil ? <span className="gp-ikincil">{s.ikincil}</span> : null}
      {d && d !== 'yoksayilan' && <span className={`gp-rozet gp-${d}`} data-rozet={d} />}
    </div>
  );
});

interface MenuEylemleri {
  ac(): void;
  yeni(klasor: boolean): void;
  adlandir(): void;
  sil(): void;
  bul(): void;
  favori(): void;
  favoriMi: boolean;
  kopyala(): void;
  goster(): void;
  ekle(): void;
  commit(): void;
  degisiklikler(): void;
  fark(): void;
  geriAl(): void;
  gecmis(): void;
  deploy(): void;
}

function BaglamMenusu({ menu, secim, klasorMu, durum, kapat, eylemler: e }: { menu: Menu; secim: string[]; klasorMu: (y: string) => boolean; durum: DosyaDurumu | null; kapat: () => void; eylemler: MenuEylemleri }) {
  const kutu = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const el = kutu.current;
    if (!el) return;
    const r = el.getBoundingClientRect();
    el.style.left = `${Math.max(0, Math.min(menu.x, window.innerWidth - r.width))}px`;
    el.style.top = `${Math.max(0, Math.min(menu.y, window.innerHeight - r.height))}px`;
  }, [menu]);
  const dosyalar = secim.filter((y) => !klasorMu(y));
  const tekDosya = secim.length === 1 && !menu.klasor;
  const deployEdilen = dosyalar.filter(deployEdilebilir).length;
  const madde = (eylem: string, metin: string, f: () => void, tehlikeli = false) => (
    <button
      key={eylem}
      type="button"
      role="menuitem"
      className={`dugme kucuk${tehlikeli ? ' tehlikeli' : ''}`}
      data-eylem={eylem}
      onClick={() => {
        kapat();
        f();
      }}
    >
      {metin}
    </button>
  );
  // On the page's body: the side bar's boxes clip and stack what lies inside them.
  return createPortal(
    <div ref={kutu} className="gp-menu sp-menu" role="menu" style={{ left: menu.x, top: menu.y }}>
      {dosyalar.length > 0 && madde('gp-ac', cevir('gitpanel.ac'), e.ac)}
      {madde('gp-yeni-dosya', cevir('gitpanel.yeni-dosya'), () => e.yeni(false))}
      {madde('gp-yeni-klasor', cevir('gitpanel.yeni-klasor'), () => e.yeni(true))}
      {secim.length === 1 && madde('gp-adlandir', cevir('gitpanel.adlandir'), e.adlandir)}
      {madde('gp-sil', `${cevir('ortak.sil')}…`, e.sil, true)}
      <hr />
      {madde('gp-dosya-bul', cevir('gitpanel.dosya-bul'), e.bul)}
      {tekDosya && madde('gp-favori', cevir(e.favoriMi ? 'gitpanel.favori-cikar' : 'gitpanel.favori-ekle'), e.favori)}
      {madde('gp-yol-kopyala', cevir('gitpanel.yol-kopyala'), e.kopyala)}
      {madde('gp-explorer', cevir('gitpanel.explorer-goster'), e.goster)}
      <hr />
      <div className="sp-menu-baslik">Git</div>
      {madde('gp-git-ekle', cevir('gitpanel.git-ekle'), e.ekle)}
      {madde('gp-git-commit', cevir('gitpanel.git-commit'), e.commit)}
      {madde('gp-git-degisiklikler', cevir('gitpanel.git-degisiklikler'), e.degisiklikler)}
      {tekDosya && madde('gp-git-diff', cevir('gitpanel.git-diff'), e.fark)}
      {tekDosya && durum !== null && durum !== 'yoksayilan' && madde('gp-git-geri-al', cevir('gitpanel.git-geri-al'), e.geriAl, true)}
      {tekDosya && madde('gp-git-gecmis', cevir('gitpanel.git-gecmis'), e.gecmis)}
      {deployEdilen > 0 && (
        <>
          <hr />
          {madde('gp-deploy', deployEdilen === 1 ? cevir('gitpanel.deploy') : cevir('gitpanel.deploy-secilenler', deployEdilen), e.deploy)}
        </>
      )}
    </div>,
    document.body,
  );
}

function AdDiyalogu({ d, onayla, kapat }: { d: AdDiyalogu; onayla: (ad: string) => Promise<string | null>; kapat: () => void }) {
  const [ad, adAyarla] = useState(d.eski ? dosyaAdi(d.eski) : '');
  const [uyari, uyariAyarla] = useState<string | null>(null);
  const gonder = async () => uyariAyarla(await onayla(ad));
  return (
    <Diyalog
      baslik={cevir(`gitpanel.${d.tur}`)}
      kapat={kapat}
      sinif="gp-ad-diyalog"
      altlik={
        <>
          <button type="button" className="dugme" onClick={kapat}>
            {cevir('ortak.vazgec')}
          </button>
          <button type="button" className="dugme birincil" data-eylem="gitpanel-ad-onayla" onClick={() => void gonder()}>
            {cevir('ortak.onayla')}
          </button>
        </>
      }
    >
      <label className="gp-ad-etiket">
        {d.ust === '' ? cevir('gitpanel.kok') : `${d.ust}/`}
        <input
          autoFocus
          data-eylem="gitpanel-ad"
          value={ad}
          onChange={(e) => adAyarla(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              void gonder();
            }
          }}
        />
      </label>
      {uyari && <p className="gp-ad-uyari" role="alert">{uyari}</p>}
    </Diyalog>
  );
}
