// The result grid: a virtualised table of the loaded rows with its own sort, filters, search,
// selection, copy, column layout, cell viewer and record view. Only the rows in view plus a
// margin are built, so a result of any length scrolls at the same cost.
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { useAyarlar } from '../ayarlar/useAyarlar';
import { dilYereli, etkinDil } from '../ayarlar/etkinDil';
import { cevir, sayiliCevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { GRID_TUMUNU_SEC_OLAYI } from '../kisayol/kayit';
import { useEscKapat } from '../ortak/escYigini';
import { kutuCapasi, noktaCapasi, usePencereIcinde, type Capa } from '../ortak/pencereIcinde';
import { HucreGosterici, KayitGorunumu } from './HucreGosterici';
import { useIzgaraAktarim } from './useIzgaraAktarim';
import { DuzenlemeDugmeleri, HucreEditoru, type EditorSonu } from './DuzenlemeKatmani';
import { YENI_ONEKI, duzenlenebilirKolonMu, yapistirmaSatirlari, yeniSatirlarSonda } from './duzenleme';
import { DUZENLEME_TAKMA_ADI, gosterimMetni, hucreMetni, ikiliMi, ikiliOzet, sayiDegeri, type GosterimAyarlari, type Satir } from './hucre';
import {
  ARAMA_BEKLEME_MS,
  EN_COK_GETIRME,
  KENAR_SATIR,
  KucukHarfOnbellegi,
  SATIR_NO_GENISLIGI,
  SATIR_YUKSEKLIGI,
  VARSAYILAN_GENISLIK,
  ara,
  dikdortgen,
  genislikAnahtari,
  genislikSinirla,
  gorunenKolonlar,
  gorunenSatirlar,
  gorunurAralik,
  kopyaMetni,
  secimOzeti,
  sonaYakinMi,
  sonrakiSiralama,
  sureMetni,
  tusIleGez,
  type Hucreyer,
  type KopyaBicimi,
  type Secim,
  type Siralama,
} from './izgaraMantik';
import './izgara.css';

/** The export triggers the grid hands its host (the native menu's export items call them). */
export interface IzgaraDisKontrol {
  csv: () => void;
  xlsx: () => void;
  json: () => void;
  insert: () => void;
  /** The export of every row, present only while the host offers it (the grid's own "Export all"). */
  tumu?: () => void;
}

/** Edit mode's lock, given by a host whose result has an editability record. */
export interface IzgaraKilidi {
  acik: boolean;
  duzenlenebilir: boolean;
  onAc: () => void;
  onKapat: () => void;
}

/** Pending edits of edit mode: row key → column → new text (empty text is NULL). */
export interface IzgaraDuzenlemesi {
  degisenler: Readonly<Record<string, Readonly<Record<string, string>>>>;
  onDegis: (anahtar: string, kolon: string, metin: string) => void;
  onUygula: () => void;
  onVazgec: () => void;
  onSatirSil: (anahtarlar: string[]) => void;
  onSatirEkle?: (satirlar?: Record<string, string>[]) => string[];
}

export interface SonucIzgarasiOzellikleri {
  kolonlar: readonly string[];
  tipler?: readonly string[];
  satirlar: readonly Satir[];
  sureMs?: number;
  bittiMi?: boolean;
  onDahaGetir?: () => unknown;
  insertTablo?: string | null;
  aktarimAdi?: string | null;
  onTumunuAktar?: () => void;
  disKontrol?: (kontrol: IzgaraDisKontrol | null) => void;
  onMesaj?: (metin: string, seviye?: 'bilgi' | 'uyari' | 'hata') => void;
  kilit?: IzgaraKilidi;
  duzenleme?: IzgaraDuzenlemesi;
}

/** A new column set is a new layout: everything but the stored widths starts over. */
export function SonucIzgarasi(o: SonucIzgarasiOzellikleri) {
  const anahtar = genislikAnahtari(o.kolonlar);
  return <Izgara key={anahtar} {...o} genislikDeposu={anahtar} />;
}

function genislikleriOku(anahtar: string): Record<string, number> {
  try {
    const ham = localStorage.getItem(anahtar);
    const d: unknown = ham ? JSON.parse(ham) : null;
    if (typeof d !== 'object' || d === null) return {};
    return Object.fromEntries(Object.entries(d).filter((e): e is [string, number] => typeof e[1] === 'number' && Number.isFinite(e[1])));
  } catch {
    return {};
  }
}

function genislikleriYaz(anahtar: string, g: Record<string, number> | null): void {
  try {
    if (g === null) localStorage.removeItem(anahtar);
    else localStorage.setItem(anahtar, JSON.stringify(g));
  } catch {
    // A full or unavailable storage only loses the layout.
  }
}

function panoyaYaz(metin: string): void {
  void globalThis.navigator?.clipboard?.writeText(metin).catch(() => undefined);
}

type Menu =
  | { tur: 'hucre'; x: number; y: number }
  | { tur: 'baslik'; x: number; y: number; kolon: number }
  /** Opened under a button, `capa` is the button's box, so the menu can flip above or end at its right edge. */
  | { tur: 'aktar'; x: number; y: number; capa?: Capa };

type KatmanAdi = 'menu' | 'hucre' | 'kayit';

function Menu({ menu, kapat, children }: { menu: Menu; kapat: () => void; children: ReactNode }) {
  const kutu = useRef<HTMLDivElement>(null);
  useEscKapat(true, kapat);
  usePencereIcinde(kutu, (menu.tur === 'aktar' ? menu.capa : undefined) ?? noktaCapasi(menu.x, menu.y));
  useEffect(() => {
    const disari = (e: MouseEvent) => {
      if (!kutu.current?.contains(e.target as Node)) kapat();
    };
    window.addEventListener('mousedown', disari, true);
    kutu.current?.querySelector<HTMLButtonElement>('button:not(:disabled)')?.focus();
    return () => window.removeEventListener('mousedown', disari, true);
  }, [kapat]);
  return (
    <div ref={kutu} className="izgara-menu" role="menu" style={{ left: menu.x, top: menu.y }} data-menu={menu.tur}>
      {children}
    </div>
  );
}

function MenuOgesi({ metin, eylem, devreDisi, ipucu }: { metin: string; eylem: () => void; devreDisi?: boolean; ipucu?: string }) {
  return (
    <button type="button" role="menuitem" disabled={devreDisi} title={ipucu} onClick={eylem}>
      {metin}
    </button>
  );
}

let izgaraSayaci = 0;

interface SatirOzellikleri {
  s: number;
  satir: Satir;
  kolonlar: readonly string[];
  toplam: number;
  donuk: number;
  /** The selected columns of this row, -1 when none is. */
  seciliIlk: number;
  seciliSon: number;
  /** The columns holding a search match, as ",2,5,", or empty. */
  eslesme: string;
  guncelKolon: number;
  tipHaritasi: ReadonlyMap<string, string | undefined>;
  gosterim: GosterimAyarlari;
  bosGoster: boolean;
  /** The row number's tooltip, looked up once for all rows. */
  satirIpucu: string;
  /** In edit mode: this row's pending texts by column, and whether it is a row not yet inserted. */
  degisen?: Readonly<Record<string, string>>;
  yeni?: boolean;
}

const IzgaraSatiri = memo(function IzgaraSatiri({
  s,
  satir,
  kolonlar,
  toplam,
  donuk,
  seciliIlk,
  seciliSon,
  eslesme,
  guncelKolon,
  tipHaritasi,
  gosterim,
  bosGoster,
  satirIpucu,
  degisen,
  yeni = false,
}: SatirOzellikleri) {
  const bolge = (satir as { __tzBolge?: Set<string> }).__tzBolge;
  const satirSecili = seciliIlk >= 0;
  return (
    <div role="row" aria-rowindex={s + 2} className={`${s % 2 === 1 ? 'izgara-satir tek' : 'izgara-satir'}${yeni ? ' yeni' : ''}`} style={{ top: s * SATIR_YUKSEKLIGI, width: toplam }}>
      <div role="rowheader" className={satirSecili ? 'izgara-satir-no secili' : 'izgara-satir-no'} title={satirIpucu} data-satir={s}>
        {s + 1}
      </div>
      {kolonlar.map((kolon, k) => {
        const deger = satir[kolon];
        const secili = satirSecili && k >= seciliIlk && k <= seciliSon;
        let icerik: ReactNode;
        let ipucu: string;
        let sinif = 'izgara-hucre';
        const bekleyen = degisen?.[kolon];
        if (bekleyen !== undefined) {
          ipucu = bekleyen;
          icerik = bekleyen;
          sinif += ' degisti';
        } else if (deger === null || deger === undefined) {
          ipucu = bosGoster ? cevir('grid.null') : '';
          icerik = bosGoster ? <span className="hucre-null">{ipucu}</span> : null;
        } else if (ikiliMi(deger)) {
          ipucu = ikiliOzet(deger);
          icerik =
            typeof deger.metin === 'string' ? (
              <>
                <span className="hucre-rozet">BLOB</span>
                {ipucu}
              </>
            ) : (
              ipucu
            );
        } else {
          ipucu = gosterimMetni(deger, tipHaritasi.get(kolon), gosterim);
          icerik = ipucu;
          if (sayiDegeri(deger) !== null) sinif += ' sayi';
        }
        if (bolge?.has(kolon)) ipucu += `\n${cevir('grid.tstz-bolge-ipucu')}`;
        if (secili) sinif += ' secili';
        if (eslesme.includes(`,${k},`)) sinif += guncelKolon === k ? ' eslesme guncel' : ' eslesme';
        if (k < donuk) sinif += ' donuk';
        sinif += ` k${k}`;
        return (
          <div
            key={kolon}
            role="gridcell"
            aria-colindex={k + 2}
            aria-selected={secili}
            className={sinif}
            title={ipucu}
            data-satir={s}
            data-kolon={k}
          >
            {icerik}
          </div>
        );
      })}
    </div>
  );
});

interface IcOzellikler extends SonucIzgarasiOzellikleri {
  genislikDeposu: string;
}

function Izgara({
  kolonlar,
  tipler,
  satirlar,
  sureMs,
  bittiMi = true,
  onDahaGetir,
  onTumunuAktar,
  disKontrol,
  onMesaj,
  aktarimAdi,
  insertTablo,
  genislikDeposu,
  kilit,
  duzenleme,
}: IcOzellikler) {
  const ayar = useAyarlar();
  const yerel = dilYereli();
  const turkce = etkinDil() === 'tr';
  const gosterim: GosterimAyarlari = useMemo(
    () => ({ sayiBicimi: ayar.sayiBicimi, turkce, tarihFormati: ayar.tarihFormati, zamanDamgasiFormati: ayar.zamanDamgasiFormati }),
    [ayar.sayiBicimi, turkce, ayar.tarihFormati, ayar.zamanDamgasiFormati],
  );

  const [siralama, setSiralama] = useState<Siralama | null>(null);
  const [filtreler, setFiltreler] = useState<Record<string, string>>({});
  const [filtreAcik, setFiltreAcik] = useState(false);
  const [gizli, setGizli] = useState<ReadonlySet<string>>(new Set());
  const [donuk, setDonuk] = useState(0);
  const [genislik, setGenislik] = useState<Record<string, number>>(() => genislikleriOku(genislikDeposu));
  const [secim, setSecim] = useState<Secim | null>(null);
  const [aramaAcik, setAramaAcik] = useState(false);
  const [aramaGirdisi, setAramaGirdisi] = useState('');
  const [aramaMetni, setAramaMetni] = useState('');
  const [regex, setRegex] = useState(false);
  const [guncelEslesme, setGuncelEslesme] = useState(0);
  const [hucreAcik, setHucreAcik] = useState<{ satir: number; kolon: string } | null>(null);
  const [kayit, setKayit] = useState<number | null>(null);
  const [menu, setMenu] = useState<Menu | null>(null);
  // Whole rows only: a scroll within the same row changes nothing that renders.
  const [scrollTop, setScrollTop] = useState(0);
  const [yukseklik, setYukseklik] = useState(300);
  const [tumunuGetiriyor, setTumunuGetiriyor] = useState(false);
  const [editor, setEditor] = useState<Hucreyer | null>(null);
  // A row handed out by adding rows: selected and focused once it is displayed.
  const [secilecek, setSecilecek] = useState<string | null>(null);

  const [izgaraSinifi] = useState(() => `izgara-${(izgaraSayaci += 1)}`);
  const govde = useRef<HTMLDivElement>(null);
  const aramaKutusu = useRef<HTMLInputElement>(null);
  const getiriliyor = useRef(false);
  const surukleme = useRef<{ kolon: string; x: number; baslangic: number; oynadi: boolean } | null>(null);
  const sonSurukleme = useRef(0);
  const fareBasili = useRef(false);
  const onbellek = useMemo(() => new KucukHarfOnbellegi(yerel), [yerel]);

  const kolonListesi = useMemo(() => gorunenKolonlar(kolonlar, gizli), [kolonlar, gizli]);
  const tipHaritasi = useMemo(() => new Map(kolonlar.map((k, i) => [k, tipler?.[i]])), [kolonlar, tipler]);
  const duzenlemede = duzenleme !== undefined;
  // A result's row list grows in place as its pages come in: its length goes with it into
  // every dependency on the rows.
  const satirAdedi = satirlar.length;
  const sira = useMemo(() => {
    const s = gorunenSatirlar({ satirlar, filtreler, siralama, yerel, onbellek, ertele: tumunuGetiriyor });
    return duzenlemede ? yeniSatirlarSonda(s, satirlar) : s;
  }, [satirlar, satirAdedi, filtreler, siralama, yerel, onbellek, duzenlemede, tumunuGetiriyor]);
  const arama = useMemo(
    () => ara({ satirlar, sira, kolonlar: kolonListesi, metin: aramaMetni, regex, yerel, onbellek }),
    [satirlar, sira, kolonListesi, aramaMetni, regex, yerel, onbellek],
  );
  const eslesmeKumesi = useMemo(() => new Set(arama.eslesmeler.map((e) => e.satir * 65536 + e.kolon)), [arama]);
  const genislikOf = useCallback((k: string) => genislik[k] ?? VARSAYILAN_GENISLIK, [genislik]);
  const solKonumlar = useMemo(() => {
    const sol: number[] = [];
    let x = SATIR_NO_GENISLIGI;
    for (const k of kolonListesi) {
      sol.push(x);
      x += genislikOf(k);
    }
    return { sol, toplam: x };
  }, [kolonListesi, genislikOf]);

  const kalanVar = !bittiMi && onDahaGetir !== undefined;
  const filtreSayisi = Object.values(filtreler).filter((f) => f.trim() !== '').length;
  const baslikYuksekligi = SATIR_YUKSEKLIGI * (filtreAcik ? 2 : 1);
  const bakisYuksekligi = Math.max(SATIR_YUKSEKLIGI, yukseklik - baslikYuksekligi);

  // Changing the sort or the filters drops the selection and the record view.
  const siraDegisti = () => {
    setSecim(null);
    setKayit(null);
  };

  useLayoutEffect(() => {
    const el = govde.current;
    if (!el) return;
    const olc = () => {
      if (el.clientHeight > 0) setYukseklik(el.clientHeight);
    };
    olc();
    if (typeof ResizeObserver === 'undefined') return;
    const g = new ResizeObserver(olc);
    g.observe(el);
    return () => g.disconnect();
  }, []);

  // One fetch at a time, asked for whenever the view comes within 40 rows of the end.
  useEffect(() => {
    getiriliyor.current = false;
  }, [satirlar, satirAdedi]);
  useEffect(() => {
    if (!kalanVar || getiriliyor.current || tumunuGetiriyor) return;
    if (!sonaYakinMi(scrollTop, bakisYuksekligi, sira.length)) return;
    getiriliyor.current = true;
    void Promise.resolve()
      .then(() => onDahaGetir?.())
      .catch(() => undefined)
      .finally(() => {
        getiriliyor.current = false;
      });
  }, [scrollTop, bakisYuksekligi, sira.length, kalanVar, onDahaGetir, tumunuGetiriyor]);

  const bittiRef = useRef(bittiMi);
  bittiRef.current = bittiMi;
  const tumunuGetir = async () => {
    if (!onDahaGetir) return;
    setTumunuGetiriyor(true);
    try {
      for (let i = 0; i < EN_COK_GETIRME && !bittiRef.current; i++) {
        await onDahaGetir();
        // Yield to the page between pages so the new rows render and bittiMi is seen.
        await new Promise<void>((coz) => setTimeout(coz, 0));
      }
    } catch {
      // A failing page fetch is the host's to report.
    } finally {
      setTumunuGetiriyor(false);
    }
  };

  const gorunureGetir = useCallback(
    (h: Hucreyer) => {
      const el = govde.current;
      if (!el) return;
      const ust = h.satir * SATIR_YUKSEKLIGI;
      const gorunenUst = el.scrollTop;
      if (ust < gorunenUst || ust > gorunenUst + bakisYuksekligi - 3 * SATIR_YUKSEKLIGI) {
        el.scrollTop = Math.max(0, ust - bakisYuksekligi / 2 + SATIR_YUKSEKLIGI / 2);
      }
      if (h.kolon >= donuk) {
        const sol = solKonumlar.sol[h.kolon];
        const gen = genislikOf(kolonListesi[h.kolon]);
        const donukSag = donuk > 0 ? solKonumlar.sol[donuk - 1] + genislikOf(kolonListesi[donuk - 1]) : SATIR_NO_GENISLIGI;
        if (sol - el.scrollLeft < donukSag) el.scrollLeft = sol - donukSag;
        else if (sol + gen - el.scrollLeft > el.clientWidth) el.scrollLeft = sol + gen - el.clientWidth;
      }
    },
    [bakisYuksekligi, donuk, solKonumlar, genislikOf, kolonListesi],
  );

  const kopyala = useCallback(
    (bicim: KopyaBicimi) => {
      panoyaYaz(kopyaMetni(bicim, { satirlar, sira, kolonlar: kolonListesi, secim }));
      setMenu(null);
    },
    [satirlar, sira, kolonListesi, secim],
  );

  // Search waits for a pause in typing; the current match is selected and brought into view.
  useEffect(() => {
    const z = setTimeout(() => setAramaMetni(aramaGirdisi), ARAMA_BEKLEME_MS);
    return () => clearTimeout(z);
  }, [aramaGirdisi]);
  const eslesmeyeGit = useCallback(
    (i: number) => {
      const e = arama.eslesmeler[i];
      if (!e) return;
      setGuncelEslesme(i);
      setSecim({ capa: e, uc: e });
      gorunureGetir(e);
    },
    [arama, gorunureGetir],
  );
  // A new search text or mode goes to its first match; rows arriving later only recount.
  const sonArama = useRef('');
  useEffect(() => {
    const anahtar = `${regex ? 'r' : 'd'}${aramaMetni}`;
    if (sonArama.current === anahtar) {
      setGuncelEslesme((i) => Math.min(i, Math.max(0, arama.eslesmeler.length - 1)));
      return;
    }
    sonArama.current = anahtar;
    setGuncelEslesme(0);
    const e = arama.eslesmeler[0];
    if (e) {
      setSecim({ capa: e, uc: e });
      gorunureGetir(e);
    }
  }, [arama, aramaMetni, regex, gorunureGetir]);

  const aramayiAc = () => {
    setAramaAcik(true);
    requestAnimationFrame(() => aramaKutusu.current?.focus());
  };
  const aramayiKapat = () => {
    setAramaAcik(false);
    setAramaGirdisi('');
    setAramaMetni('');
    govde.current?.focus();
  };

  const aktarimYok = cevir('uygulama.eylem-yok');
  const yok = useCallback(() => onMesaj?.(aktarimYok, 'uyari'), [onMesaj, aktarimYok]);
  const aktarim = useIzgaraAktarim({
    kolonlar: kolonListesi,
    tipler: useMemo(() => kolonListesi.map((k) => tipHaritasi.get(k)), [kolonListesi, tipHaritasi]),
    satirlar,
    sira,
    aktarimAdi,
    insertTablo,
    onMesaj,
  });
  const tumuRef = useRef(onTumunuAktar);
  tumuRef.current = onTumunuAktar;
  const { csv: aktarCsv, xlsx: aktarXlsx, json: aktarJson, insert: aktarInsert } = aktarim;
  const tumuVar = onTumunuAktar !== undefined;
  useEffect(() => {
    if (!disKontrol) return;
    const tumu = () => (tumuRef.current ? tumuRef.current() : yok());
    disKontrol({ csv: aktarCsv, xlsx: aktarXlsx, json: aktarJson, insert: aktarInsert, ...(tumuVar ? { tumu } : {}) });
    return () => disKontrol(null);
  }, [disKontrol, yok, aktarCsv, aktarXlsx, aktarJson, aktarInsert, tumuVar]);

  const hucreAc = (satir: number, kolon: number) => {
    setMenu(null);
    setHucreAcik({ satir: sira[satir], kolon: kolonListesi[kolon] });
  };
  const anahtarAt = (s: number): string => {
    const a = satirlar[sira[s]]?.[DUZENLEME_TAKMA_ADI];
    return a === null || a === undefined ? '' : String(a);
  };
  const duzenlenirMi = (s: number, k: number): boolean => {
    const kolon = kolonListesi[k];
    return duzenleme !== undefined && kolon !== undefined && duzenlenebilirKolonMu(kolon, tipHaritasi.get(kolon), satirlar[sira[s]]?.[kolon]);
  };
  const editoruAc = (s: number, k: number) => {
    setMenu(null);
    if (duzenlenirMi(s, k)) setEditor({ satir: s, kolon: k });
  };
  const editorBitti = (h: Hucreyer, son: EditorSonu) => {
    setEditor(null);
    if (son.tur === 'vazgec') {
      govde.current?.focus();
      return;
    }
    duzenleme?.onDegis(anahtarAt(h.satir), kolonListesi[h.kolon], son.metin);
    if (son.yon !== 0) {
      // Row-major: past the last column on to the next row's first, and back.
      const n = kolonListesi.length;
      const i = Math.min(Math.max(0, h.satir * n + h.kolon + son.yon), sira.length * n - 1);
      const yeni = { satir: Math.floor(i / n), kolon: i % n };
      setSecim({ capa: yeni, uc: yeni });
      gorunureGetir(yeni);
    }
    govde.current?.focus();
  };
  const satirlariEkle = (yeniler?: Record<string, string>[]) => {
    const anahtarlar = duzenleme?.onSatirEkle?.(yeniler) ?? [];
    if (anahtarlar.length > 0) setSecilecek(anahtarlar[0]);
  };
  useEffect(() => {
    if (secilecek === null) return;
    const s = sira.findIndex((i) => {
      const a = satirlar[i]?.[DUZENLEME_TAKMA_ADI];
      return a !== null && a !== undefined && String(a) === secilecek;
    });
    if (s < 0) return;
    setSecilecek(null);
    const h = { satir: s, kolon: 0 };
    setSecim({ capa: h, uc: h });
    gorunureGetir(h);
    govde.current?.focus();
  }, [secilecek, sira, satirlar, gorunureGetir]);
  const secilenSatirAnahtarlari = (): string[] => {
    if (!d) return [];
    const a: string[] = [];
    for (let s = d.ilkSatir; s <= d.sonSatir; s++) a.push(anahtarAt(s));
    return a.filter((x) => x !== '');
  };
  // The page's paste goes to the body when the focus is on something not editable, as the grid
  // is: the grid takes it while it holds the focus.
  const yapistirRef = useRef<(e: ClipboardEvent) => void>(() => undefined);
  yapistirRef.current = (e: ClipboardEvent) => {
    const odak = document.activeElement;
    if (!duzenleme?.onSatirEkle || !odak || !govde.current?.contains(odak) || odak.closest('input, textarea, select')) return;
    const yeniler = yapistirmaSatirlari(e.clipboardData?.getData('text/plain') ?? '', kolonListesi, d ? d.ilkKolon : null);
    e.preventDefault();
    if (yeniler.length > 0) satirlariEkle(yeniler);
  };
  useEffect(() => {
    const dinle = (e: ClipboardEvent) => yapistirRef.current(e);
    document.addEventListener('paste', dinle);
    return () => document.removeEventListener('paste', dinle);
  }, []);

  const kayitAc = (satir: number) => {
    setMenu(null);
    if (sira.length > 0) setKayit(Math.min(Math.max(0, satir), sira.length - 1));
  };

  const hepsiniSec = useCallback(() => {
    if (sira.length && kolonListesi.length)
      setSecim({ capa: { satir: 0, kolon: 0 }, uc: { satir: sira.length - 1, kolon: kolonListesi.length - 1 } });
  }, [sira.length, kolonListesi.length]);
  // The page-wide select-all reaches the grid the pointer or the focus was last in.
  useEffect(() => {
    const el = govde.current;
    return el ? sayfaOlayiDinle(GRID_TUMUNU_SEC_OLAYI, hepsiniSec, el) : undefined;
  }, [hepsiniSec]);

  const tusBasildi = (e: React.KeyboardEvent<HTMLDivElement>) => {
    if ((e.target as HTMLElement).closest('input, textarea, select')) return;
    const ctrl = e.ctrlKey || e.metaKey;
    const k = e.key.toLowerCase();
    if (ctrl && k === 'a') {
      e.preventDefault();
      e.stopPropagation();
      hepsiniSec();
      return;
    }
    // Keys the grid handles stop here: the page's shortcuts (the editor's find, say) never see them.
    if (ctrl && k === 'c') {
      e.preventDefault();
      e.stopPropagation();
      if (secim) kopyala('secim');
      return;
    }
    if (ctrl && k === 'f') {
      e.preventDefault();
      e.stopPropagation();
      aramayiAc();
      return;
    }
    const yeni = tusIleGez({ key: e.key, shift: e.shiftKey, ctrl }, secim, sira.length, kolonListesi.length, bakisYuksekligi);
    if (!yeni) return;
    e.preventDefault();
    e.stopPropagation();
    setSecim(yeni);
    gorunureGetir(yeni.uc);
  };

  // Column widths: drag the handle at a header's right edge; the map is stored on release.
  const surukleBasla = (e: React.PointerEvent, kolon: string) => {
    e.stopPropagation();
    surukleme.current = { kolon, x: e.clientX, baslangic: genislikOf(kolon), oynadi: false };
    const hareket = (m: PointerEvent) => {
      const s = surukleme.current;
      if (!s) return;
      const fark = m.clientX - s.x;
      if (Math.abs(fark) > 2) s.oynadi = true;
      setGenislik((g) => ({ ...g, [s.kolon]: genislikSinirla(s.baslangic + fark) }));
    };
    const birak = (m: PointerEvent) => {
      window.removeEventListener('pointermove', hareket);
      window.removeEventListener('pointerup', birak);
      const s = surukleme.current;
      surukleme.current = null;
      if (!s) return;
      if (s.oynadi) sonSurukleme.current = m.timeStamp || 1;
      setGenislik((g) => {
        const yeni = { ...g, [s.kolon]: genislikSinirla(s.baslangic + (m.clientX - s.x)) };
        genislikleriYaz(genislikDeposu, yeni);
        return yeni;
      });
    };
    window.addEventListener('pointermove', hareket);
    window.addEventListener('pointerup', birak);
  };

  const baslikTiklandi = (kolon: string) => {
    // The click that ends a real drag of the width handle is not a sort.
    if (sonSurukleme.current !== 0) {
      sonSurukleme.current = 0;
      return;
    }
    setSiralama((s) => sonrakiSiralama(s, kolon));
    siraDegisti();
  };

  const kolonGizle = (k: number) => {
    const ad = kolonListesi[k];
    setGizli((g) => new Set([...g, ad]));
    // Frozen columns stay fewer than the columns that were shown.
    const kalan = kolonListesi.length - 1;
    setDonuk((d) => Math.min(k < d ? d - 1 : d, Math.max(0, kalan - 1)));
    setSecim(null);
    setMenu(null);
  };

  const katmanKapat = (ad: KatmanAdi) => {
    if (ad === 'menu') setMenu(null);
    if (ad === 'hucre') setHucreAcik(null);
    if (ad === 'kayit') setKayit(null);
  };
  const menuKapat = useCallback(() => katmanKapat('menu'), []);

  const { ilk, son } = gorunurAralik(scrollTop, bakisYuksekligi, sira.length);
  const d = secim ? dikdortgen(secim) : null;
  const ozet = useMemo(() => secimOzeti({ satirlar, sira, kolonlar: kolonListesi, secim }), [satirlar, sira, kolonListesi, secim]);
  const guncel = arama.eslesmeler[guncelEslesme];

  const donukStil = (k: number): CSSProperties | undefined =>
    k < donuk ? { position: 'sticky', left: solKonumlar.sol[k], zIndex: 2 } : undefined;

  // Rows are keyed by their slot in the window, not by the row they show: scrolling hands a
  // slot's elements the next row's texts instead of building new ones, and a row whose inputs did
  // not change (most of them between two frames) is not rendered again at all. The slots stay in
  // one order in the document whatever rows they show (each row is placed by its own offset):
  // listed in row order they would rotate as the view scrolls, and React would move every slot
  // past the turn, each move taking the row out of the document and laying it out anew.
  const havuz = Math.max(1, son - ilk, Math.ceil(bakisYuksekligi / SATIR_YUKSEKLIGI) + 2 * KENAR_SATIR);
  // Cell widths and the frozen columns' offsets live in one stylesheet of this grid rather than
  // on every cell: cells without their own inline style share computed styles.
  const kolonStili = useMemo(() => {
    const on = `.${izgaraSinifi} .izgara-satir > .k`;
    return kolonListesi
      .map((kolon, k) => `${on}${k}{width:${genislikOf(kolon)}px${k < donuk ? `;position:sticky;left:${solKonumlar.sol[k]}px;z-index:2` : ''}}`)
      .join('\n');
  }, [izgaraSinifi, kolonListesi, genislikOf, donuk, solKonumlar]);
  const satirIpucu = cevir('grid.satir-kayit-ipucu');
  const slotlar: ReactNode[] = new Array<ReactNode>(havuz).fill(null);
  for (let s = ilk; s < son; s++) {
    const satirSecili = d !== null && s >= d.ilkSatir && s <= d.sonSatir;
    let eslesme = '';
    if (eslesmeKumesi.size > 0) {
      for (let k = 0; k < kolonListesi.length; k++) if (eslesmeKumesi.has(s * 65536 + k)) eslesme += `${eslesme === '' ? ',' : ''}${k},`;
    }
    const satir = satirlar[sira[s]];
    const satirAnahtari = duzenleme ? satir[DUZENLEME_TAKMA_ADI] : undefined;
    slotlar[s % havuz] = (
      <IzgaraSatiri
        key={s % havuz}
        s={s}
        satir={satir}
        kolonlar={kolonListesi}
        toplam={solKonumlar.toplam}
        donuk={donuk}
        seciliIlk={satirSecili ? d.ilkKolon : -1}
        seciliSon={satirSecili ? d.sonKolon : -1}
        eslesme={eslesme}
        guncelKolon={guncel && guncel.satir === s ? guncel.kolon : -1}
        tipHaritasi={tipHaritasi}
        gosterim={gosterim}
        bosGoster={ayar.bosDegerGoster}
        satirIpucu={satirIpucu}
        degisen={satirAnahtari === undefined || satirAnahtari === null ? undefined : duzenleme?.degisenler[String(satirAnahtari)]}
        yeni={typeof satirAnahtari === 'string' && satirAnahtari.startsWith(YENI_ONEKI)}
      />
    );
  }

  // One listener per kind on the rows' block: the cell or row number under the pointer says
  // which it is through its data attributes.
  const hedefHucre = (e: React.SyntheticEvent): { s: number; k: number | null } | null => {
    const el = (e.target as HTMLElement).closest<HTMLElement>('[data-satir]');
    if (!el) return null;
    const k = el.dataset.kolon;
    return { s: Number(el.dataset.satir), k: k === undefined ? null : Number(k) };
  };
  const icerikFare = (e: React.MouseEvent) => {
    const h = hedefHucre(e);
    if (!h || e.button !== 0) return;
    if (h.k === null) {
      setSecim({ capa: { satir: h.s, kolon: 0 }, uc: { satir: h.s, kolon: kolonListesi.length - 1 } });
      return;
    }
    fareBasili.current = true;
    const y = { satir: h.s, kolon: h.k };
    setSecim((onceki) => (e.shiftKey && onceki ? { capa: onceki.capa, uc: y } : { capa: y, uc: y }));
  };
  const icerikUzerinde = (e: React.MouseEvent) => {
    if (!fareBasili.current || (e.buttons & 1) === 0) return;
    const h = hedefHucre(e);
    if (!h || h.k === null) return;
    const y = { satir: h.s, kolon: h.k };
    setSecim((onceki) => (onceki && (onceki.uc.satir !== y.satir || onceki.uc.kolon !== y.kolon) ? { capa: onceki.capa, uc: y } : onceki));
  };
  const icerikCiftTik = (e: React.MouseEvent) => {
    const h = hedefHucre(e);
    if (!h) return;
    if (h.k === null) kayitAc(h.s);
    else if (e.shiftKey || e.ctrlKey || e.metaKey) return;
    else if (duzenleme) editoruAc(h.s, h.k);
    else hucreAc(h.s, h.k);
  };
  const icerikMenu = (e: React.MouseEvent) => {
    const h = hedefHucre(e);
    if (!h || h.k === null) return;
    e.preventDefault();
    const { s, k } = { s: h.s, k: h.k };
    const icinde = d !== null && s >= d.ilkSatir && s <= d.sonSatir && k >= d.ilkKolon && k <= d.sonKolon;
    if (!icinde) setSecim({ capa: { satir: s, kolon: k }, uc: { satir: s, kolon: k } });
    setMenu({ tur: 'hucre', x: e.clientX, y: e.clientY });
  };

  useEffect(() => {
    const birak = () => {
      fareBasili.current = false;
    };
    window.addEventListener('mouseup', birak);
    return () => window.removeEventListener('mouseup', birak);
  }, []);

  const secimSatiri = secim?.uc.satir ?? 0;
  const kismi = kalanVar && (siralama !== null || filtreSayisi > 0);
  const kismiAnahtar = siralama !== null && filtreSayisi > 0 ? 'grid.kismi-ikisi' : siralama ? 'grid.kismi-siralama' : 'grid.kismi-filtre';
  const sayac =
    aramaMetni === ''
      ? ''
      : arama.eslesmeler.length === 0
        ? cevir('grid.ara-yok')
        : `${sayiYaz(guncelEslesme + 1)} / ${sayiYaz(arama.eslesmeler.length)}${arama.tasti ? '+' : ''}`;

  return (
    <div className={`sonuc-izgarasi ${izgaraSinifi}`}>
      <style>{kolonStili}</style>
      <div className="izgara-durum">
        <span className="izgara-satir-sayisi">
          {sayiliCevir('grid.satir', sira.length, sayiYaz(sira.length))}
          {kalanVar ? ` ${cevir('grid.devam')}` : ''}
        </span>
        {ozet && (
          <span className="izgara-ozet">
            {cevir(
              'grid.ozet',
              ozet.toplam.toLocaleString(yerel, { maximumFractionDigits: 2 }),
              ozet.ortalama.toLocaleString(yerel, { maximumFractionDigits: 2 }),
              sayiYaz(ozet.adet),
            )}
          </span>
        )}
        <span className="izgara-bosluk" />
        {sureMs !== undefined && <span className="izgara-sure">{sureMetni(sureMs)}</span>}
        {aramaAcik && (
          <span className="izgara-arama">
            <input
              ref={aramaKutusu}
              type="search"
              placeholder={cevir('grid.ara-yer')}
              value={aramaGirdisi}
              onChange={(e) => setAramaGirdisi(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Escape') {
                  e.preventDefault();
                  e.stopPropagation();
                  aramayiKapat();
                } else if (e.key === 'Enter' && arama.eslesmeler.length > 0) {
                  e.preventDefault();
                  const n = arama.eslesmeler.length;
                  eslesmeyeGit((guncelEslesme + (e.shiftKey ? n - 1 : 1)) % n);
                }
              }}
            />
            <button type="button" className={regex ? 'izgara-regex acik' : 'izgara-regex'} aria-pressed={regex} title={cevir('grid.ara-regex-ipucu')} onClick={() => setRegex((r) => !r)}>
              .*
            </button>
            <span className="izgara-arama-sayac" aria-live="polite">{sayac}</span>
            <button type="button" title={cevir('grid.ara-onceki')} disabled={arama.eslesmeler.length === 0} onClick={() => eslesmeyeGit((guncelEslesme + arama.eslesmeler.length - 1) % arama.eslesmeler.length)}>
              ↑
            </button>
            <button type="button" title={cevir('grid.ara-sonraki')} disabled={arama.eslesmeler.length === 0} onClick={() => eslesmeyeGit((guncelEslesme + 1) % arama.eslesmeler.length)}>
              ↓
            </button>
          </span>
        )}
        {kilit && <DuzenlemeDugmeleri kilit={kilit} duzenleme={duzenleme} satirEkle={() => satirlariEkle()} />}
        <button type="button" data-eylem="ara" title={cevir('grid.ara-ipucu')} onClick={() => (aramaAcik ? aramayiKapat() : aramayiAc())}>
          {cevir('grid.ara')}
        </button>
        <button type="button" data-eylem="kayit" title={cevir('grid.kayit-ipucu')} disabled={sira.length === 0} onClick={() => kayitAc(secimSatiri)}>
          {cevir('grid.kayit')}
        </button>
        <button
          type="button"
          data-eylem="filtre"
          aria-pressed={filtreAcik}
          title={cevir(filtreAcik ? 'grid.filtre-gizle' : 'grid.filtre-goster')}
          onClick={() => setFiltreAcik((f) => !f)}
        >
          {cevir('grid.filtre')}
          {filtreSayisi > 0 && <span className="izgara-rozet">{filtreSayisi}</span>}
        </button>
        {gizli.size > 0 && (
          <button type="button" data-eylem="kolon-goster" onClick={() => setGizli(new Set())}>
            {cevir('grid.kolon-goster', gizli.size)}
          </button>
        )}
        <button
          type="button"
          data-eylem="aktar"
          title={cevir('grid.aktar-ipucu')}
          onClick={(e) => {
            const r = e.currentTarget.getBoundingClientRect();
            setMenu({ tur: 'aktar', x: r.left, y: r.bottom, capa: kutuCapasi(r) });
          }}
        >
          {cevir('grid.aktar')}
        </button>
      </div>
      {kismi && (
        <div className="izgara-kismi" role="status">
          <span>{cevir(kismiAnahtar, sayiYaz(satirlar.length))}</span>
          <button type="button" disabled={tumunuGetiriyor} onClick={() => void tumunuGetir()}>
            {cevir(tumunuGetiriyor ? 'grid.tumu-getiriliyor' : 'grid.tumunu-getir')}
          </button>
        </div>
      )}
      <div
        ref={govde}
        className="izgara-govde"
        data-sonuc-grid=""
        role="grid"
        tabIndex={0}
        aria-rowcount={sira.length + 1}
        aria-colcount={kolonListesi.length + 1}
        onKeyDown={tusBasildi}
        onScroll={(e) => setScrollTop(Math.floor(e.currentTarget.scrollTop / SATIR_YUKSEKLIGI) * SATIR_YUKSEKLIGI)}
      >
        <div className="izgara-baslik" role="row" aria-rowindex={1} style={{ width: solKonumlar.toplam }}>
          <div className="izgara-satir-no izgara-kose" role="columnheader" />
          {kolonListesi.map((kolon, k) => (
            <div
              key={kolon}
              role="columnheader"
              aria-colindex={k + 2}
              aria-sort={siralama?.kolon === kolon ? (siralama.artan ? 'ascending' : 'descending') : 'none'}
              className={k < donuk ? 'izgara-baslik-hucre donuk' : 'izgara-baslik-hucre'}
              style={{ width: genislikOf(kolon), ...donukStil(k) }}
              title={tipHaritasi.get(kolon) ? `${kolon} · ${tipHaritasi.get(kolon)}` : kolon}
              data-kolon={k}
              onClick={() => baslikTiklandi(kolon)}
              onContextMenu={(e) => {
                e.preventDefault();
                setMenu({ tur: 'baslik', x: e.clientX, y: e.clientY, kolon: k });
              }}
            >
              <span className="izgara-baslik-ad">{kolon}</span>
              {siralama?.kolon === kolon && <span className="izgara-sira-isareti">{siralama.artan ? '▲' : '▼'}</span>}
              <span className="izgara-tutamak" onPointerDown={(e) => surukleBasla(e, kolon)} />
            </div>
          ))}
        </div>
        {filtreAcik && (
          <div className="izgara-filtre-satiri" style={{ width: solKonumlar.toplam }}>
            <div className="izgara-satir-no izgara-kose" />
            {kolonListesi.map((kolon, k) => (
              <div key={kolon} className="izgara-filtre-hucre" style={{ width: genislikOf(kolon), ...donukStil(k) }}>
                <input
                  type="text"
                  title={cevir('grid.filtre-kolon', kolon)}
                  aria-label={cevir('grid.filtre-kolon', kolon)}
                  data-kolon={k}
                  value={filtreler[kolon] ?? ''}
                  onChange={(e) => {
                    const deger = e.target.value;
                    setFiltreler((f) => ({ ...f, [kolon]: deger }));
                    siraDegisti();
                  }}
                />
              </div>
            ))}
          </div>
        )}
        <div
          className="izgara-icerik"
          style={{ height: sira.length * SATIR_YUKSEKLIGI, width: solKonumlar.toplam }}
          onMouseDown={icerikFare}
          onMouseOver={icerikUzerinde}
          onDoubleClick={icerikCiftTik}
          onContextMenu={icerikMenu}
        >
          {slotlar}
          {editor && sira[editor.satir] !== undefined && (
            <HucreEditoru
              key={`${editor.satir}:${editor.kolon}`}
              ilk={(() => {
                const kolon = kolonListesi[editor.kolon];
                const b = duzenleme?.degisenler[anahtarAt(editor.satir)]?.[kolon];
                const v = satirlar[sira[editor.satir]]?.[kolon];
                return b ?? (v === null || v === undefined ? '' : hucreMetni(v));
              })()}
              stil={{ top: editor.satir * SATIR_YUKSEKLIGI, left: solKonumlar.sol[editor.kolon], width: genislikOf(kolonListesi[editor.kolon]), height: SATIR_YUKSEKLIGI }}
              bitir={(son) => editorBitti(editor, son)}
            />
          )}
        </div>
      </div>
      {menu?.tur === 'hucre' && (
        <Menu menu={menu} kapat={menuKapat}>
          <MenuOgesi metin={cevir('grid.kopyala-secim')} eylem={() => kopyala('secim')} />
          <MenuOgesi metin={cevir('grid.kopyala-secim-baslikli')} eylem={() => kopyala('secim-baslikli')} />
          <MenuOgesi metin={cevir('grid.kopyala-satir')} eylem={() => kopyala('satir')} />
          <MenuOgesi metin={cevir('grid.kopyala-hepsi')} eylem={() => kopyala('hepsi-baslikli')} />
          <MenuOgesi metin={cevir('grid.kopyala-duz')} eylem={() => kopyala('hepsi-duz')} />
          <hr />
          <MenuOgesi metin={cevir('grid.menu-hucre-goster')} eylem={() => secim && hucreAc(secim.uc.satir, secim.uc.kolon)} />
          {duzenleme && (
            <>
              <MenuOgesi
                metin={cevir('grid.menu-duzenle')}
                devreDisi={!secim || !duzenlenirMi(secim.uc.satir, secim.uc.kolon)}
                eylem={() => secim && editoruAc(secim.uc.satir, secim.uc.kolon)}
              />
              <MenuOgesi
                metin={cevir('grid.menu-satir-sil', sayiYaz(d ? d.sonSatir - d.ilkSatir + 1 : 1))}
                eylem={() => {
                  setMenu(null);
                  const a = secilenSatirAnahtarlari();
                  if (a.length > 0) duzenleme.onSatirSil(a);
                }}
              />
            </>
          )}
          <MenuOgesi metin={cevir('grid.menu-aktar')} eylem={() => setMenu({ tur: 'aktar', x: menu.x, y: menu.y })} />
        </Menu>
      )}
      {menu?.tur === 'baslik' && (
        <Menu menu={menu} kapat={menuKapat}>
          <MenuOgesi
            metin={cevir('grid.kolon-sec')}
            eylem={() => {
              if (sira.length) setSecim({ capa: { satir: 0, kolon: menu.kolon }, uc: { satir: sira.length - 1, kolon: menu.kolon } });
              setMenu(null);
            }}
          />
          <MenuOgesi metin={cevir('grid.kolon-gizle')} devreDisi={kolonListesi.length <= 1} eylem={() => kolonGizle(menu.kolon)} />
          {gizli.size > 0 && (
            <MenuOgesi
              metin={cevir('grid.kolon-goster', gizli.size)}
              eylem={() => {
                setGizli(new Set());
                setMenu(null);
              }}
            />
          )}
          {menu.kolon === donuk - 1 ? (
            <MenuOgesi
              metin={cevir('grid.dondur-kaldir')}
              eylem={() => {
                setDonuk(0);
                setMenu(null);
              }}
            />
          ) : (
            <MenuOgesi
              metin={cevir('grid.dondur')}
              eylem={() => {
                setDonuk(menu.kolon + 1);
                setMenu(null);
              }}
            />
          )}
          <MenuOgesi
            metin={cevir('grid.genislik-sifirla')}
            eylem={() => {
              setGenislik({});
              genislikleriYaz(genislikDeposu, null);
              setMenu(null);
            }}
          />
        </Menu>
      )}
      {menu?.tur === 'aktar' && (
        <Menu menu={menu} kapat={menuKapat}>
          {(
            [
              ['grid.aktar-csv', aktarCsv],
              ['grid.aktar-xlsx', aktarXlsx],
              ['grid.aktar-insert', aktarInsert],
              ['grid.aktar-json', aktarJson],
            ] as const
          ).map(([anahtar, eylem]) => (
            <MenuOgesi
              key={anahtar}
              metin={cevir(anahtar)}
              eylem={() => {
                setMenu(null);
                eylem();
              }}
            />
          ))}
          {onTumunuAktar && (
            <MenuOgesi
              metin={cevir('grid.aktar-tumu')}
              eylem={() => {
                setMenu(null);
                onTumunuAktar();
              }}
            />
          )}
        </Menu>
      )}
      {aktarim.durum && (
        <div className={`izgara-aktarim-durumu ${aktarim.durum.seviye}`} role="status" data-alan="aktarim-durumu">
          {aktarim.durum.metin}
        </div>
      )}
      {aktarim.diyalog}
      {hucreAcik && (
        <HucreGosterici kolon={hucreAcik.kolon} deger={satirlar[hucreAcik.satir]?.[hucreAcik.kolon] ?? null} kapat={() => katmanKapat('hucre')} />
      )}
      {kayit !== null && sira[kayit] !== undefined && (
        <KayitGorunumu
          kolonlar={kolonlar.filter((k) => k !== DUZENLEME_TAKMA_ADI)}
          satir={satirlar[sira[kayit]]}
          konum={kayit}
          adet={sira.length}
          git={setKayit}
          kapat={() => katmanKapat('kayit')}
        />
      )}
    </div>
  );
}
