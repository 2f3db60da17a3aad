// The object tree of one connection: owners, their types and objects from the local catalogue,
// drawn as a virtual list of 22-pixel rows, with the name filter, keys, type-ahead, dragging,
// context menus, and the reload of one owner after an object refresh. Every action on an object
// is handed to the main window through the callbacks.
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type DragEvent, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { aktifBaglantiGetir, aktifKullaniciAdiGetir } from '../api/aktif';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { sayiYaz } from '../dil/bicim';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { Ikon } from '../ortak/Ikon';
import { noktaCapasi, usePencereIcinde } from '../ortak/pencereIcinde';
import { AGAC_KOMUTLARI, type AgacKomutlari } from './agacKomutlari';
import {
  agacSatirlari,
  aralikMetni,
  ayniSatir,
  aramaTamponu,
  cizilenAralik,
  FILTRE_EN_AZ,
  nitelikliAd,
  objeMenusu,
  ownerSec,
  PAY,
  SATIR_YUKSEKLIGI,
  SAYFA_BOYU,
  sayfaAnahtari,
  satirObjesi,
  tipAnahtari,
  tipIkonu,
  tipleriSirala,
  tipYeniTuru,
  YENI_OBJE_TURLERI,
  yazarakBul,
  type AgacObjesi,
  type AramaSonucu,
  type MenuEylemi,
  type OwnerSayisi,
  type Satir,
  type TipSayisi,
  type YazarakArama,
} from './agacMantigi';
import { favoriMi, favoriyiDegistir, tipFavorileri } from './listeler';
import { useMenuKapat } from './menuKapat';
import './agac.css';

/** What the tree hands to the main window; an action without its callback says it is not available. */
export interface AgacGeriCagrilari {
  onObjeAc?(owner: string, tip: string, ad: string, bolum?: string): void;
  onDdlAc?(owner: string, tip: string, ad: string): void;
  onVeriSorgula?(owner: string, ad: string): void;
  onDerle?(baglanti: string | null, owner: string, tip: string, ad: string): void;
  onTestBlogu?(baglanti: string | null, owner: string, tip: string, ad: string): void;
  onBagimliliklar?(owner: string, tip: string, ad: string): void;
  onMviewLog?(owner: string): void;
  onDisaAktar?(owner: string, tip: string, ad: string): void;
  onYeniObje?(tur: string, owner: string): void;
  onTabloOlustur?(owner: string): void;
  onSequenceOlustur?(owner: string): void;
  onSequenceDegistir?(owner: string, ad: string): void;
  onSequenceSil?(owner: string, ad: string): void;
  onIndeksEkle?(owner: string, ad: string): void;
  onTriggerEkle?(owner: string, ad: string): void;
  onKolonEkle?(owner: string, ad: string): void;
  onKisitEkle?(owner: string, ad: string, tur: 'P' | 'C'): void;
  onVeriAktar?(owner: string, ad: string): void;
  onTabloRename?(owner: string, ad: string): void;
  onTabloTruncate?(owner: string, ad: string): void;
  onTabloSil?(owner: string, ad: string): void;
  onMviewRefresh?(owner: string, ad: string): void;
  onOlcum?(etiket: string, ms: number, detay: string): void;
  onMesaj?(metin: string): void;
}

/** What a tree shows of itself that the user chose: kept while it is away, restored when it comes back. */
export interface AgacGorunumDurumu {
  acikOwnerlar: ReadonlySet<string>;
  acikTipler: ReadonlySet<string>;
  /** The list's scroll offset, in pixels. */
  kaydirma: number;
  filtre: string;
}

/** Where a tree finds the state it was left in (read once, as it mounts) and leaves it (as it unmounts). */
export interface AgacGorunumSaklayici {
  oku(): AgacGorunumDurumu | null;
  yaz(d: AgacGorunumDurumu): void;
}

export interface AgacOzellikleri extends AgacGeriCagrilari {
  baglanti: string | null;
  kullanici: string | null;
  /** Without it the tree opens fresh on every mount. */
  saklayici?: AgacGorunumSaklayici;
  /** The catalogue commands; tests give their own. */
  komutlar?: AgacKomutlari;
  /** The clock of the type-ahead; tests give their own. */
  simdi?: () => number;
}

interface IndeksDegisti {
  baglanti?: unknown;
  owner?: unknown;
}
interface Ilerleme {
  alinan: number;
  toplam: number;
  baglanti?: string;
}

type Menu = { x: number; y: number; satir: Satir };

const VARSAYILAN_YUKSEKLIK = 400;

function sonrakiKare(f: () => void): void {
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => f());
  else setTimeout(f, 0);
}

export function AgacGorunumu(p: AgacOzellikleri) {
  const { baglanti, kullanici } = p;
  const komutlar = p.komutlar ?? AGAC_KOMUTLARI;
  const simdi = p.simdi ?? (() => performance.now());
  const cbRef = useRef<AgacGeriCagrilari>(p);
  cbRef.current = p;
  const hedef = useCallback(() => baglanti ?? aktifBaglantiGetir(), [baglanti]);

  // The state this tree was left in when it was last unmounted, read once.
  const [saklanan] = useState(() => p.saklayici?.oku() ?? null);
  const saklayiciRef = useRef(p.saklayici);
  saklayiciRef.current = p.saklayici;
  const [owners, ownersAyarla] = useState<OwnerSayisi[]>([]);
  const [hata, hataAyarla] = useState<string | null>(null);
  const [acikOwnerlar, acikOwnerlarAyarla] = useState<ReadonlySet<string>>(() => saklanan?.acikOwnerlar ?? new Set());
  const [acikTipler, acikTiplerAyarla] = useState<ReadonlySet<string>>(() => saklanan?.acikTipler ?? new Set());
  const [tipler, tiplerAyarla] = useState<ReadonlyMap<string, TipSayisi[]>>(new Map());
  const [sayfalar, sayfalarAyarla] = useState<ReadonlyMap<string, AgacObjesi[]>>(new Map());
  const istenen = useRef(new Set<string>());
  const [filtre, filtreAyarla] = useState(saklanan?.filtre ?? '');
  const [filtreSatirlari, filtreSatirlariAyarla] = useState<AramaSonucu[] | null>(null);
  const [filtreToplam, filtreToplamAyarla] = useState<number | null>(null);
  const filtreNo = useRef(0);
  const [ilerleme, ilerlemeAyarla] = useState<Ilerleme | null>(null);
  const [imlec, imlecAyarla] = useState<number | null>(null);
  const [capa, capaAyarla] = useState<number | null>(null);
  const tampon = useRef<YazarakArama | null>(null);
  const [menu, menuAyarla] = useState<Menu | null>(null);
  const [kaydirma, kaydirmaAyarla] = useState(saklanan?.kaydirma ?? 0);
  // The restored offset, applied to the list once its rows are back (null: nothing to apply).
  const bekleyenKaydirma = useRef<number | null>(saklanan && saklanan.kaydirma > 0 ? saklanan.kaydirma : null);
  // The restored owners' types have all arrived (or there was nothing to restore).
  const [geriGeldi, geriGeldiAyarla] = useState(saklanan === null);
  const [yukseklik, yukseklikAyarla] = useState(VARSAYILAN_YUKSEKLIK);
  const listeRef = useRef<HTMLDivElement>(null);
  const tiplerRef = useRef(tipler);
  tiplerRef.current = tipler;

  const olcum = (etiket: string, ms: number, detay: string) => cbRef.current.onOlcum?.(etiket, ms, detay);
  const mesaj = (metin: string) => cbRef.current.onMesaj?.(metin);

  const tipleriYukle = useCallback(
    async (owner: string): Promise<boolean> => {
      try {
        const t = tipleriSirala(await komutlar.tipler(hedef(), owner));
        tiplerAyarla((m) => new Map(m).set(owner, t));
        return true;
      } catch {
        return false;
      }
    },
    [komutlar, hedef],
  );

  const ownerGenislet = useCallback(
    async (owner: string) => {
      if (acikOwnerlarRef.current.has(owner)) {
        acikOwnerlarAyarla((s) => {
          const y = new Set(s);
          y.delete(owner);
          return y;
        });
        return;
      }
      const bas = performance.now();
      if (!tiplerRef.current.has(owner) && !(await tipleriYukle(owner))) return;
      acikOwnerlarAyarla((s) => new Set(s).add(owner));
      sonrakiKare(() => olcum('agac_genislet', performance.now() - bas, `owner=${owner}`));
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [tipleriYukle],
  );
  const acikOwnerlarRef = useRef(acikOwnerlar);
  acikOwnerlarRef.current = acikOwnerlar;

  // The owner list, once per tree.
  useEffect(() => {
    let iptal = false;
    const bas = performance.now();
    komutlar.ownerlar(hedef()).then(
      (liste) => {
        if (iptal) return;
        const secim = ownerSec(liste, kullanici, aktifKullaniciAdiGetir());
        ownersAyarla(secim.gosterilen);
        const toplam = liste.reduce((t, o) => t + o.sayi, 0);
        olcum('agac_acilis', performance.now() - bas, `obje=${toplam} owner=${liste.length}`);
        if (saklanan === null) {
          if (secim.genislet) void ownerGenislet(secim.genislet);
          return;
        }
        // Coming back: the owners the user left expanded get their types again, nothing else
        // is toggled (the user may have folded the owner that a fresh tree expands).
        const gosterilen = new Set(secim.gosterilen.map((o) => o.owner));
        const acilacak = [...saklanan.acikOwnerlar].filter((o) => gosterilen.has(o));
        void Promise.all(acilacak.map((o) => tipleriYukle(o))).then(() => {
          if (!iptal) geriGeldiAyarla(true);
        });
      },
      () => {
        if (iptal) return;
        hataAyarla(cevir('agac.indeks-yok'));
        geriGeldiAyarla(true);
      },
    );
    return () => {
      iptal = true;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Left as it is when unmounted: its connection row scrolled out of the box's drawn rows, or
  // its tree folded. A restored offset not yet applied is what the user last saw.
  const gorunumRef = useRef<AgacGorunumDurumu>({ acikOwnerlar, acikTipler, kaydirma, filtre });
  gorunumRef.current = { acikOwnerlar, acikTipler, kaydirma: bekleyenKaydirma.current ?? kaydirma, filtre };
  useLayoutEffect(() => () => saklayiciRef.current?.yaz(gorunumRef.current), []);

  // An object refresh of this connection reloads only that owner.
  useEffect(
    () =>
      sayfaOlayiDinle('tsvdl-indeks-degisti', (d) => {
        const o = (d ?? {}) as IndeksDegisti;
        if ((typeof o.baglanti === 'string' ? o.baglanti : '') !== (baglanti ?? '') || typeof o.owner !== 'string') return;
        const owner = o.owner;
        const onek = `${owner}|`;
        for (const k of [...istenen.current]) if (k.startsWith(onek)) istenen.current.delete(k);
        sayfalarAyarla((m) => new Map([...m].filter(([k]) => !k.startsWith(onek))));
        if (tiplerRef.current.has(owner)) void tipleriYukle(owner);
        komutlar.ownerlar(hedef()).then(
          (liste) => ownersAyarla((eski) => eski.map((e) => liste.find((y) => y.owner === e.owner) ?? e)),
          () => undefined,
        );
      }),
    [baglanti, komutlar, hedef, tipleriYukle],
  );

  useEffect(
    () =>
      sayfaOlayiDinle('tsvdl-senkron', (d) => {
        const i = d as Ilerleme | null | undefined;
        ilerlemeAyarla(i && typeof i.alinan === 'number' ? i : null);
      }),
    [],
  );

  // The filter: no delay, replies of an older text dropped.
  const kirpik = filtre.trim();
  useEffect(() => {
    const no = ++filtreNo.current;
    if (kirpik.length < FILTRE_EN_AZ) {
      filtreSatirlariAyarla(null);
      filtreToplamAyarla(null);
      return;
    }
    const bas = performance.now();
    komutlar.araToplam(hedef(), kirpik).then(
      (n) => {
        if (no === filtreNo.current) filtreToplamAyarla(n);
      },
      () => undefined,
    );
    komutlar.ara(hedef(), kirpik).then(
      (satirlar) => {
        if (no !== filtreNo.current) return;
        filtreSatirlariAyarla(satirlar);
        olcum('agac_filtre', performance.now() - bas, `aranan=${kirpik} sonuc=${satirlar.length}`);
      },
      () => undefined,
    );
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [kirpik, komutlar, hedef]);

  const agac = useMemo(() => agacSatirlari({ owners, acikOwnerlar, acikTipler, tipler, sayfalar }), [owners, acikOwnerlar, acikTipler, tipler, sayfalar]);
  const liste = useMemo(
    () => (filtreSatirlari ? { adet: filtreSatirlari.length, satir: (i: number): Satir => ({ tur: 'filtre', sonuc: filtreSatirlari[i] }) } : agac),
    [filtreSatirlari, agac],
  );
  const { bas, son } = cizilenAralik(liste.adet, kaydirma, yukseklik);
  // The most rows a slice can hold: consecutive rows modulo it never share a slot.
  const yuvaSayisi = Math.ceil(yukseklik / SATIR_YUKSEKLIGI) + 2 * PAY;
  // The drawn rows in the order of their slots, not of the rows: as the list scrolls, each
  // element keeps its place among its siblings and only its row changes. In row order the
  // children rotated with every scrolled frame, and React moved a third of them in the DOM,
  // each move a removal and an insertion with its style and layout redone.
  const cizilen: { i: number; s: Satir }[] = [];
  for (let yuva = 0; yuva < yuvaSayisi; yuva++) {
    const i = bas + ((((yuva - bas) % yuvaSayisi) + yuvaSayisi) % yuvaSayisi);
    if (i < son) cizilen.push({ i, s: liste.satir(i) });
  }

  // Pages of the drawn object rows that were never asked, each asked once per tree.
  useEffect(() => {
    for (const { s } of cizilen) {
      if (s.tur !== 'obje' || s.obje) continue;
      const sayfa = Math.floor(s.sira / SAYFA_BOYU);
      const k = sayfaAnahtari(s.owner, s.tip, sayfa);
      if (istenen.current.has(k)) continue;
      istenen.current.add(k);
      komutlar.objeler(hedef(), s.owner, s.tip, sayfa * SAYFA_BOYU, SAYFA_BOYU, tipFavorileri(s.owner, s.tip)).then(
        (satirlar) => {
          if (istenen.current.has(k)) sayfalarAyarla((m) => new Map(m).set(k, satirlar));
        },
        () => undefined,
      );
    }
  });

  // The restored offset goes to the list as soon as the list is tall enough to take it, or once
  // everything restored has arrived (the most it can take then); under a restored filter, only
  // once the filter's rows are there, the offset being one of theirs.
  const filtreBekleniyor = kirpik.length >= FILTRE_EN_AZ && filtreSatirlari === null;
  useLayoutEffect(() => {
    const el = listeRef.current;
    const hedefKaydirma = bekleyenKaydirma.current;
    if (!el || hedefKaydirma === null || filtreBekleniyor) return;
    const enCok = liste.adet * SATIR_YUKSEKLIGI - el.clientHeight;
    if (enCok < hedefKaydirma && !geriGeldi) return;
    bekleyenKaydirma.current = null;
    el.scrollTop = hedefKaydirma;
    kaydirmaAyarla(el.scrollTop);
  }, [liste.adet, geriGeldi, filtreBekleniyor]);

  // The visible height, followed as the list is resized.
  useLayoutEffect(() => {
    const el = listeRef.current;
    if (!el || typeof ResizeObserver === 'undefined') return undefined;
    const g = new ResizeObserver(() => yukseklikAyarla(el.clientHeight || VARSAYILAN_YUKSEKLIK));
    g.observe(el);
    return () => g.disconnect();
  }, []);

  // The enclosing connection row grows with its tree. Measured only when what decides its height
  // changed (the row count, the banners above the list, the list's own height): measuring on
  // every render forced a layout in each scrolled frame, and that layout was most of the frame.
  const cerceveAnahtari = [
    liste.adet,
    yukseklik,
    ilerleme !== null && baglanti !== null,
    filtreSatirlari?.length === 0,
    filtreSatirlari !== null && filtreToplam !== null && filtreToplam > filtreSatirlari.length,
    hata !== null && owners.length === 0,
  ].join('|');
  useLayoutEffect(() => {
    const el = listeRef.current;
    const kap = el?.closest<HTMLElement>('.baglanti-agaci');
    if (!el || !kap) return;
    const uzaklik = el.getBoundingClientRect().top - kap.getBoundingClientRect().top;
    const cerceve = el.offsetHeight - el.clientHeight;
    const gorunen = Math.min(liste.adet * SATIR_YUKSEKLIGI, Number.parseFloat(getComputedStyle(el).maxHeight) || Infinity);
    const deger = `${Math.ceil(uzaklik + gorunen + cerceve + 4)}px`;
    if (kap.style.getPropertyValue('--agac-icerik') !== deger) kap.style.setProperty('--agac-icerik', deger);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [cerceveAnahtari]);

  const menuyuKapat = useCallback(() => menuAyarla(null), []);
  useMenuKapat(menu !== null, 'agac-menu', menuyuKapat);

  const tipDegistir = (owner: string, tip: string, sayi: number) => {
    const bas = performance.now();
    acikTiplerAyarla((s) => {
      const y = new Set(s);
      const k = tipAnahtari(owner, tip);
      if (y.has(k)) y.delete(k);
      else y.add(k);
      return y;
    });
    sonrakiKare(() => olcum('agac_genislet', performance.now() - bas, `tip=${owner}.${tip} sayi=${sayi}`));
  };

  const satirGoster = (i: number) => {
    const el = listeRef.current;
    if (!el) return;
    const ust = i * SATIR_YUKSEKLIGI;
    if (ust < el.scrollTop) el.scrollTop = ust;
    else if (ust + SATIR_YUKSEKLIGI > el.scrollTop + el.clientHeight) el.scrollTop = ust + SATIR_YUKSEKLIGI - el.clientHeight;
    kaydirmaAyarla(el.scrollTop);
  };

  const ac = (s: Satir) => {
    const o = satirObjesi(s);
    if (!o) return;
    const cb = cbRef.current.onObjeAc;
    if (cb) cb(o.owner, o.tip, o.ad);
    else mesaj(cevir('uygulama.eylem-yok'));
  };

  const tikla = (i: number, s: Satir) => {
    imlecAyarla(i);
    capaAyarla(null);
    listeRef.current?.focus();
    if (s.tur === 'owner') void ownerGenislet(s.owner);
    else if (s.tur === 'tip') tipDegistir(s.owner, s.tip, s.sayi);
  };

  const tus = (e: KeyboardEvent<HTMLDivElement>) => {
    const n = liste.adet;
    const mod = e.ctrlKey || e.metaKey;
    if (mod && (e.key === 'c' || e.key === 'C')) {
      if (imlec === null) return;
      e.preventDefault();
      void navigator.clipboard?.writeText(aralikMetni(liste.satir, capa ?? imlec, imlec)).catch(() => undefined);
      return;
    }
    if (n === 0) return;
    const git = (i: number, secerek: boolean) => {
      const hedefSatir = Math.max(0, Math.min(n - 1, i));
      if (secerek) capaAyarla((c) => c ?? imlec ?? hedefSatir);
      else capaAyarla(null);
      imlecAyarla(hedefSatir);
      satirGoster(hedefSatir);
    };
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      const asagi = e.key === 'ArrowDown';
      git(imlec === null ? (asagi ? 0 : n - 1) : imlec + (asagi ? 1 : -1), e.shiftKey);
      return;
    }
    if (imlec === null) return;
    const s = liste.satir(imlec);
    if (e.key === 'ArrowRight' && !filtreSatirlari) {
      e.preventDefault();
      if (s.tur === 'owner') {
        if (acikOwnerlar.has(s.owner)) git(imlec + 1, false);
        else void ownerGenislet(s.owner);
      } else if (s.tur === 'tip') {
        if (acikTipler.has(tipAnahtari(s.owner, s.tip))) git(imlec + 1, false);
        else tipDegistir(s.owner, s.tip, s.sayi);
      }
      return;
    }
    if (e.key === 'ArrowLeft' && !filtreSatirlari) {
      e.preventDefault();
      if (s.tur === 'owner' && acikOwnerlar.has(s.owner)) void ownerGenislet(s.owner);
      else if (s.tur === 'tip' && acikTipler.has(tipAnahtari(s.owner, s.tip))) tipDegistir(s.owner, s.tip, s.sayi);
      else if (s.tur === 'tip' || s.tur === 'obje') {
        const ust = s.tur === 'tip' ? 'owner' : 'tip';
        for (let i = imlec - 1; i >= 0; i--) {
          const u = liste.satir(i);
          if (u.tur === ust && u.owner === s.owner && (u.tur === 'owner' || (s.tur === 'obje' && u.tur === 'tip' && u.tip === s.tip))) {
            git(i, false);
            break;
          }
        }
      }
      return;
    }
    if (e.key === 'Enter') {
      e.preventDefault();
      if (s.tur === 'owner') void ownerGenislet(s.owner);
      else if (s.tur === 'tip') tipDegistir(s.owner, s.tip, s.sayi);
      else ac(s);
      return;
    }
    if (/^[\p{L}\p{N}_]$/u.test(e.key) && !mod && !e.altKey) {
      tampon.current = aramaTamponu(tampon.current, e.key, simdi());
      const i = yazarakBul(n, liste.satir, imlec, tampon.current.metin);
      if (i !== null) {
        capaAyarla(null);
        imlecAyarla(i);
        satirGoster(i);
      }
    }
  };

  const menuAc = (e: MouseEvent, i: number, s: Satir) => {
    e.preventDefault();
    if (s.tur === 'obje' && !s.obje) return;
    if (s.tur === 'owner' || s.tur === 'filtre') imlecAyarla(i);
    menuAyarla({ x: e.clientX, y: e.clientY, satir: s });
  };

  const surukle = (e: DragEvent, s: Satir) => {
    const o = satirObjesi(s);
    if (!o) return;
    e.dataTransfer.setData('text/plain', nitelikliAd(o.owner, o.ad));
    e.dataTransfer.effectAllowed = 'copy';
  };

  const secimAraligi = imlec === null ? null : [Math.min(capa ?? imlec, imlec), Math.max(capa ?? imlec, imlec)];
  // The rows get handlers that never change, so a row whose contents stayed is not drawn again.
  const olayRef = useRef<SatirOlaylari>({ tikla, ac, menuAc, surukle });
  olayRef.current = { tikla, ac, menuAc, surukle };
  const satirOlaylari = useMemo<SatirOlaylari>(
    () => ({
      tikla: (i, s) => olayRef.current.tikla(i, s),
      ac: (s) => olayRef.current.ac(s),
      menuAc: (e, i, s) => olayRef.current.menuAc(e, i, s),
      surukle: (e, s) => olayRef.current.surukle(e, s),
    }),
    [],
  );

  return (
    <div className="agac" data-baglanti={baglanti ?? ''}>
      {ilerleme && baglanti !== null && (
        <div className="agac-serit" data-serit="senkron">
          {cevir('agac.senkron-suruyor', sayiYaz(ilerleme.alinan), sayiYaz(ilerleme.toplam))}
        </div>
      )}
      <input
        className="agac-filtre-girdi"
        type="search"
        value={filtre}
        placeholder={cevir('agac.filtre')}
        aria-label={cevir('agac.filtre')}
        onChange={(e) => {
          filtreAyarla(e.target.value);
          imlecAyarla(null);
          capaAyarla(null);
        }}
      />
      {filtreSatirlari && filtreSatirlari.length === 0 && (
        <div className="agac-serit" data-serit="eslesme-yok">
          {cevir('agac.eslesme-yok', kirpik)}
        </div>
      )}
      {filtreSatirlari && filtreToplam !== null && filtreToplam > filtreSatirlari.length && (
        <div className="agac-serit" data-serit="tavan">
          {cevir('agac.tavan', sayiYaz(filtreSatirlari.length), sayiYaz(filtreToplam))}
        </div>
      )}
      {hata && owners.length === 0 && <div className="agac-hata">{hata}</div>}
      <div
        className="agac-liste"
        ref={listeRef}
        tabIndex={0}
        role="tree"
        aria-label={cevir('agac.baslik')}
        data-adet={liste.adet}
        style={{ height: liste.adet * SATIR_YUKSEKLIGI }}
        // The rows of the new offset are drawn in the frame that scrolled, not a task later
        // (which painted the old rows once at the new offset first).
        onScroll={(e) => {
          const ust = e.currentTarget.scrollTop;
          // the user scrolled before the restored offset could be applied: his wins
          bekleyenKaydirma.current = null;
          flushSync(() => kaydirmaAyarla(ust));
        }}
        onKeyDown={tus}
      >
        <div className="agac-ic" style={{ height: liste.adet * SATIR_YUKSEKLIGI }}>
          {cizilen.map(({ i, s }) => (
            <AgacSatiri
              // A slot of the drawn window, not the row: a row that stays in view keeps its
              // element, and one scrolled in takes over the element of one scrolled out
              // instead of building a new one (with its icon) in every frame.
              key={i % yuvaSayisi}
              i={i}
              s={s}
              acik={s.tur === 'owner' ? acikOwnerlar.has(s.owner) : s.tur === 'tip' ? acikTipler.has(tipAnahtari(s.owner, s.tip)) : false}
              secili={secimAraligi !== null && i >= secimAraligi[0] && i <= secimAraligi[1]}
              odak={imlec === i}
              olaylar={satirOlaylari}
            />
          ))}
        </div>
      </div>
      {menu && (
        <AgacMenusu
          menu={menu}
          baglanti={baglanti}
          kapat={() => menuAyarla(null)}
          cb={cbRef.current}
          ddlAl={komutlar.ddlAl}
          mesaj={mesaj}
        />
      )}
    </div>
  );
}

interface SatirOlaylari {
  tikla(i: number, s: Satir): void;
  ac(s: Satir): void;
  menuAc(e: MouseEvent, i: number, s: Satir): void;
  surukle(e: DragEvent, s: Satir): void;
}

interface SatirOzellikleri {
  i: number;
  s: Satir;
  acik: boolean;
  secili: boolean;
  odak: boolean;
  olaylar: SatirOlaylari;
}

const AgacSatiri = memo(
  AgacSatiriCiz,
  (a, b) => a.i === b.i && a.acik === b.acik && a.secili === b.secili && a.odak === b.odak && a.olaylar === b.olaylar && ayniSatir(a.s, b.s),
);

function AgacSatiriCiz({ i, s, acik, secili, odak, olaylar }: SatirOzellikleri) {
  const { tikla, ac, menuAc, surukle } = olaylar;
  const sinif = `agac-satir agac-${s.tur}${secili ? ' secili' : ''}${odak ? ' odak' : ''}`;
  const ortak = {
    className: sinif,
    style: { top: i * SATIR_YUKSEKLIGI, height: SATIR_YUKSEKLIGI },
    'data-satir': i,
    role: 'treeitem',
    onClick: () => tikla(i, s),
    onContextMenu: (e: MouseEvent) => menuAc(e, i, s),
  };
  switch (s.tur) {
    case 'owner':
      return (
        <div {...ortak} data-owner={s.owner} aria-expanded={acik}>
          <span className="agac-ok">{acik ? '▾' : '▸'}</span>
          <span className="agac-ad">{s.owner}</span>
          <span className="agac-sayi">{sayiYaz(s.sayi)}</span>
        </div>
      );
    case 'tip':
      return (
        <div {...ortak} data-owner={s.owner} data-tip={s.tip} aria-expanded={acik}>
          <span className="agac-ok">{acik ? '▾' : '▸'}</span>
          <Ikon ad={tipIkonu(s.tip)} boyut={14} />
          <span className="agac-ad">{objeTipiEtiketi(s.tip)}</span>
          <span className="agac-sayi">{sayiYaz(s.sayi)}</span>
        </div>
      );
    case 'obje':
      return (
        <div
          {...ortak}
          data-owner={s.owner}
          data-tip={s.tip}
          data-ad={s.obje?.ad}
          draggable={s.obje !== null}
          onDragStart={(e) => surukle(e, s)}
          onDoubleClick={() => ac(s)}
        >
          <Ikon ad={tipIkonu(s.tip)} boyut={14} />
          <span className={`agac-ad${s.obje?.durum === 'INVALID' ? ' gecersiz' : ''}`}>{s.obje ? s.obje.ad : '…'}</span>
        </div>
      );
    case 'filtre':
      return (
        <div
          {...ortak}
          data-owner={s.sonuc.owner}
          data-tip={s.sonuc.tip}
          data-ad={s.sonuc.ad}
          draggable
          onDragStart={(e) => surukle(e, s)}
          onDoubleClick={() => ac(s)}
        >
          <Ikon ad={tipIkonu(s.sonuc.tip)} boyut={14} />
          <span className={`agac-ad${s.sonuc.durum === 'INVALID' ? ' gecersiz' : ''}`}>{s.sonuc.ad}</span>
          <span className="agac-sayi">{s.sonuc.owner}</span>
        </div>
      );
  }
}

interface MenuOzellikleri {
  menu: Menu;
  baglanti: string | null;
  kapat(): void;
  cb: AgacGeriCagrilari;
  ddlAl: AgacKomutlari['ddlAl'];
  mesaj(metin: string): void;
}

function AgacMenusu({ menu, baglanti, kapat, cb, ddlAl, mesaj }: MenuOzellikleri) {
  const kutu = useRef<HTMLDivElement>(null);
  usePencereIcinde(kutu, noktaCapasi(menu.x, menu.y));
  const yok = () => mesaj(cevir('uygulama.eylem-yok'));
  const cagir = <A extends unknown[]>(f: ((...a: A) => void) | undefined, ...a: A) => (f ? f(...a) : yok());
  const madde = (anahtar: string, eylem: string, fn: () => void, arguman?: string) => (
    <button
      key={`${eylem}:${anahtar}:${arguman ?? ''}`}
      type="button"
      role="menuitem"
      className="agac-menu-madde"
      data-eylem={eylem}
      data-anahtar={anahtar}
      onClick={() => {
        kapat();
        fn();
      }}
    >
      {cevir(anahtar, arguman === undefined ? '' : objeTipiEtiketi(arguman))}
    </button>
  );
  const s = menu.satir;
  const maddeler: ReactNode[] = [];
  let baslik: string | null = null;
  if (s.tur === 'owner') {
    baslik = cevir('agac.sema-yeni', s.owner);
    for (const [tur, tip] of YENI_OBJE_TURLERI) maddeler.push(madde('yeniobje.menu-olustur', `yeni-${tur}`, () => cagir(cb.onYeniObje, tur, s.owner), tip));
    maddeler.push(madde('agac.disa-aktar', 'disa-aktar', () => cagir(cb.onDisaAktar, s.owner, '', '')));
  } else if (s.tur === 'tip') {
    const tur = tipYeniTuru(s.tip);
    if (s.tip === 'TABLE') maddeler.push(madde('yeniobje.menu-olustur', 'yeni-table', () => cagir(cb.onTabloOlustur, s.owner), s.tip));
    else if (s.tip === 'SEQUENCE') maddeler.push(madde('yeniobje.menu-olustur', 'yeni-sequence', () => cagir(cb.onSequenceOlustur, s.owner), s.tip));
    else if (tur) maddeler.push(madde('yeniobje.menu-olustur', `yeni-${tur}`, () => cagir(cb.onYeniObje, tur, s.owner), s.tip));
    maddeler.push(madde('agac.disa-aktar', 'disa-aktar', () => cagir(cb.onDisaAktar, s.owner, s.tip, '')));
  } else {
    const o = satirObjesi(s);
    if (o) {
      const girdi = { owner: o.owner, tip: o.tip, ad: o.ad };
      const tam = `${o.owner}.${o.ad}`;
      const eylemler: Record<MenuEylemi, () => void> = {
        'sequence-degistir': () => cagir(cb.onSequenceDegistir, o.owner, o.ad),
        'sequence-sil': () => cagir(cb.onSequenceSil, o.owner, o.ad),
        'veri-sorgula': () => cagir(cb.onVeriSorgula, o.owner, o.ad),
        describe: () => cagir(cb.onObjeAc, o.owner, 'TABLE', o.ad, undefined),
        'bagimliliklar-tablo': () => cagir(cb.onObjeAc, o.owner, 'TABLE', o.ad, 'bagimliliklar'),
        derle: () => cagir(cb.onDerle, baglanti, o.owner, o.tip, o.ad),
        'test-blogu': () => cagir(cb.onTestBlogu, baglanti, o.owner, o.tip, o.ad),
        bagimliliklar: () => cagir(cb.onBagimliliklar, o.owner, o.tip, o.ad),
        'ddl-kopyala': () =>
          void ddlAl(baglanti ?? '', o.owner, o.tip, o.ad)
            .then(async (r) => {
              // a failed DDL query comes back as a comment line in ddl: never copied as DDL
              if (r?.hata) {
                mesaj(cevir('kaynak.ddl-alinamadi', tam, r.hata));
                return;
              }
              const metin = [r?.ddl ?? '', r?.ek ?? ''].filter((x) => x.trim() !== '').join('\n\n');
              await navigator.clipboard.writeText(metin);
              mesaj(cevir('agac.ddl-kopyalandi', tam));
            })
            .catch((e: unknown) => mesaj(hataMetni(e))),
        'ddl-ac': () => cagir(cb.onDdlAc, o.owner, o.tip, o.ad),
        'ad-kopyala': () =>
          void navigator.clipboard.writeText(tam).then(
            () => mesaj(cevir('agac.ad-kopyalandi', tam)),
            (e: unknown) => mesaj(hataMetni(e)),
          ),
        favori: () => mesaj(cevir(favoriyiDegistir(girdi) ? 'agac.favori-eklendi' : 'agac.favori-cikarildi', tam)),
        'disa-aktar': () => cagir(cb.onDisaAktar, o.owner, o.tip, o.ad),
        'veri-aktar': () => cagir(cb.onVeriAktar, o.owner, o.ad),
        'indeks-ekle': () => cagir(cb.onIndeksEkle, o.owner, o.ad),
        'trigger-ekle': () => cagir(cb.onTriggerEkle, o.owner, o.ad),
        'kolon-ekle': () => cagir(cb.onKolonEkle, o.owner, o.ad),
        'kisit-ekle': () => cagir(cb.onKisitEkle, o.owner, o.ad, 'P'),
        'check-ekle': () => cagir(cb.onKisitEkle, o.owner, o.ad, 'C'),
        'tablo-rename': () => cagir(cb.onTabloRename, o.owner, o.ad),
        'tablo-truncate': () => cagir(cb.onTabloTruncate, o.owner, o.ad),
        'tablo-sil': () => cagir(cb.onTabloSil, o.owner, o.ad),
        'mview-refresh': () => cagir(cb.onMviewRefresh, o.owner, o.ad),
        'mview-log': () => cagir(cb.onMviewLog, o.owner),
        'paket-basi-ac': () => cagir(cb.onObjeAc, o.owner, 'PACKAGE', o.ad, undefined),
        'body-ac': () => cagir(cb.onObjeAc, o.owner, 'PACKAGE BODY', o.ad, undefined),
        ac: () => cagir(cb.onObjeAc, o.owner, o.tip, o.ad, undefined),
      };
      for (const m of objeMenusu(o.tip, favoriMi(girdi))) maddeler.push(madde(m.anahtar, m.eylem, eylemler[m.eylem], m.arguman));
    }
  }
  return (
    <div ref={kutu} className="agac-menu" role="menu" style={{ left: menu.x, top: menu.y }}>
      {baslik && <div className="agac-menu-baslik">{baslik}</div>}
      {maddeler}
    </div>
  );
}
