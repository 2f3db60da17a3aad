// The main window's left panel: boxes by id in the user's order, each open or folded, sharing the
// panel's height with dividers between the open ones; the connection box with its search, rows,
// menus and trees; and the panel's width.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { panelMenuIsaretle } from '../api/komutlar';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { cevir } from '../dil/cevir';
import { BOYUTLAR, useKayitliBoyut } from '../ortak/boyut';
import { Ayirici } from '../ortak/Ayirici';
import { useEscKapat } from '../ortak/escYigini';
import { noktaCapasi, usePencereIcinde } from '../ortak/pencereIcinde';
import { metadataSenkronla } from '../katalog/senkron';
import type { AgacGeriCagrilari } from '../agac/AgacGorunumu';
import { BaglantiAgaci, useAgacSurumu } from '../solpanel/BaglantiAgaci';
import { useAgacDurumlariniBuda } from '../solpanel/agacDurumlari';
import { ListePaneli, type ListeCagrilari } from '../solpanel/ListePanelleri';
import { boyutlariOku, boyutlariYaz, siraOku, siraYaz } from '../solpanel/kutuDuzeni';
import { ayiriciSurukle, kutuTasi, siraliKutular, yerlesim } from '../solpanel/yerlesim';
import { useMenuKapat } from '../agac/menuKapat';
import { Ikon } from '../ortak/Ikon';
import { onaySor } from './onay';
import { sonradan } from '../ortak/sonradan';
import type { IslerKutusuOzellikleri } from '../isler/IslerKutusu';
import { baglantiYoneticisi } from './anaDurum';
import { grupKapaliAyarla, grupOnayIster, grupOnayiAyarla, grupRengi, grupRengiAyarla, kapaliGruplar, RENK_SAYISI, secilenRenk } from './gruplar';
import { aramayaUyar, grupla } from './liste';
import { useOlculuSanalListe } from './sanalListe';
import { prodMu, type BaglantiTanim } from './tanim';
import { useBaglantiDurumu } from './useBaglantilar';
import './baglanti.css';

// Folded at start, so in a chunk of its own.
const IslerKutusu = sonradan<IslerKutusuOzellikleri>(() => import('../isler/IslerKutusu').then((m) => m.IslerKutusu));

export const ACIK_PANELLER_ANAHTARI = 'solpanel-acik-paneller';
const KUTULAR = ['baglantilar', 'son', 'favori', 'worksheets', 'yerimleri', 'breakpoints', 'isler', 'dba', 'git'] as const;
type Kutu = (typeof KUTULAR)[number];
// the long-operations box polls while open: it opens when a job is handed over
const ILK_ACIKLAR = ['baglantilar', 'son', 'favori'];
const SATIR_YUKSEKLIGI = 24;
const sanal = (id: string) => id === 'baglantilar' || id === 'git';

/** The open boxes in their stored order; unknown ids are dropped, unreadable means all open. */
export function acikPanelleriOku(): string[] {
  try {
    const d: unknown = JSON.parse(globalThis.localStorage?.getItem(ACIK_PANELLER_ANAHTARI) ?? 'null');
    if (Array.isArray(d)) return d.filter((x): x is string => typeof x === 'string' && (KUTULAR as readonly string[]).includes(x));
  } catch {
    // fall through
  }
  return [...ILK_ACIKLAR];
}

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** Opens the box with this id when it is closed, closes it when open (its menu item). */
    'tsvdl-solpanel-kutu-degistir': string;
  }
}

/**
 * The box a menu item opens and closes: the Window menu's "panel-<box>" and the View menu's
 * "gorunum-panel-<box>"; null for any other item and for boxes this panel does not have.
 */
export function menuKutusu(kimlik: string): string | null {
  const m = /^(?:gorunum-)?panel-(.+)$/.exec(kimlik);
  return m && (KUTULAR as readonly string[]).includes(m[1]) ? m[1] : null;
}

/** The check marks of both menus follow the open boxes; only a box whose state changed is sent. */
function menuIsaretleri(once: readonly string[] | null, simdi: readonly string[]): void {
  for (const id of KUTULAR) {
    const acik = simdi.includes(id);
    if (once !== null && once.includes(id) === acik) continue;
    for (const kimlik of [`panel-${id}`, `gorunum-panel-${id}`]) void panelMenuIsaretle(kimlik, acik).catch(() => undefined);
  }
}

function acikPanelleriYaz(liste: string[]): void {
  try {
    globalThis.localStorage?.setItem(ACIK_PANELLER_ANAHTARI, JSON.stringify(liste));
  } catch {
    // the layout holds for this page
  }
}

type Menu =
  | { tur: 'grup'; grup: string; x: number; y: number }
  | { tur: 'satir'; ad: string; x: number; y: number };

/** The main window's callbacks for the object trees and the Recent and Favorites boxes. */
export type SolPanelCagrilari = AgacGeriCagrilari & ListeCagrilari;

/** The title key of each box. */
const BASLIKLAR: Readonly<Record<Kutu, string>> = {
  baglantilar: 'solpanel.baglantilar',
  son: 'solpanel.son',
  favori: 'solpanel.favoriler',
  worksheets: 'solpanel.worksheetler',
  yerimleri: 'solpanel.yer-imleri',
  breakpoints: 'solpanel.breakpoints',
  isler: 'solpanel.isler',
  dba: 'solpanel.dba',
  git: 'solpanel.git',
};
/** A box's header and the divider above an open box, as the stylesheet draws them. */
const BASLIK_YUKSEKLIGI = 26;
const AYIRICI_YUKSEKLIGI = 5;

/**
 * Connects (not forced, so a connection that asks first asks) and, once the connection is
 * open, opens a new worksheet, which takes the connection just made active. Null on success,
 * else the connect's error text.
 */
export async function baglantidaWorksheetAc(ad: string, yeniWorksheet: () => void, y = baglantiYoneticisi()): Promise<string | null> {
  const hata = await y.baglan(ad);
  if (hata === null && y.al().acik.includes(ad)) yeniWorksheet();
  return hata;
}

/** A height followed through resizes; 0 before the first layout. */
function useYukseklik(el: HTMLElement | null): number {
  const [h, hAyarla] = useState(0);
  useLayoutEffect(() => {
    if (!el) return undefined;
    hAyarla(el.clientHeight);
    if (typeof ResizeObserver === 'undefined') return undefined;
    const g = new ResizeObserver(() => hAyarla(el.clientHeight));
    g.observe(el);
    return () => g.disconnect();
  }, [el]);
  return h;
}

/** The content heights of the boxes' own content, by box id, followed through resizes. */
function useDogalYukseklikler(): [Readonly<Record<string, number>>, (id: string) => (el: HTMLElement | null) => void] {
  const [olculen, olculenAyarla] = useState<Readonly<Record<string, number>>>({});
  const gozcu = useRef<ResizeObserver | null>(null);
  const elemanlar = useRef(new Map<string, HTMLElement>());
  const olc = useCallback((el: HTMLElement) => {
    const id = el.dataset.dogal;
    if (id === undefined) return;
    const y = el.offsetHeight;
    olculenAyarla((o) => (o[id] === y ? o : { ...o, [id]: y }));
  }, []);
  useEffect(() => {
    if (typeof ResizeObserver === 'undefined') return undefined;
    const g = new ResizeObserver((girdiler) => {
      for (const e of girdiler) olc(e.target as HTMLElement);
    });
    gozcu.current = g;
    for (const el of elemanlar.current.values()) g.observe(el);
    return () => {
      g.disconnect();
      gozcu.current = null;
    };
  }, [olc]);
  const refler = useRef(new Map<string, (el: HTMLElement | null) => void>());
  const ref = useCallback(
    (id: string) => {
      let r = refler.current.get(id);
      if (!r) {
        r = (el) => {
          const eski = elemanlar.current.get(id);
          if (eski && eski !== el) gozcu.current?.unobserve(eski);
          if (el) {
            elemanlar.current.set(id, el);
            gozcu.current?.observe(el);
            olc(el);
          } else elemanlar.current.delete(id);
        };
        refler.current.set(id, r);
      }
      return r;
    },
    [olc],
  );
  return [olculen, ref];
}

export interface SolPanelOzellikleri {
  cagrilar?: SolPanelCagrilari;
  /** The content of the Worksheets and Bookmarks boxes, which the tab area owns. */
  worksheetler?: ReactNode;
  yerImleri?: ReactNode;
  /** The DBA box's content: the DBA panel's groups and tabs, which the main window opens. */
  dba?: ReactNode;
  /** The Breakpoints box's content, which the debugger owns. */
  breakpoints?: ReactNode;
  /** The Git box's content: the git file panel, which the main window feeds. */
  git?: ReactNode;
  /** Hidden by the window's toggle: kept as it is, only not drawn. */
  gizli?: boolean;
  /** Opens a new worksheet (on the active connection); without it a connection's menu has no such item. */
  yeniWorksheet?: () => void;
}

export function SolPanel({ cagrilar = {}, worksheetler, yerImleri, dba, breakpoints, git, gizli = false, yeniWorksheet }: SolPanelOzellikleri) {
  const [genislik, genislikAyarla] = useKayitliBoyut('solpanel', BOYUTLAR.solpanel);
  const [acik, acikAyarla] = useState(acikPanelleriOku);
  const gosterilen = useMemo(
    () =>
      KUTULAR.filter(
        (id) => (id !== 'worksheets' || worksheetler !== undefined) && (id !== 'yerimleri' || yerImleri !== undefined) && (id !== 'dba' || dba !== undefined) && (id !== 'breakpoints' || breakpoints !== undefined) && (id !== 'git' || git !== undefined),
      ),
    [worksheetler, yerImleri, dba, breakpoints, git],
  );
  const [sira, siraAyarla] = useState(() => siraOku());
  const kutular = useMemo(() => siraliKutular(sira, gosterilen) as Kutu[], [sira, gosterilen]);
  const [boyutlar, boyutlarAyarla] = useState(boyutlariOku);
  const [arama, aramaAyarla] = useState<string | null>(null);
  const [baslikMenusu, baslikMenusuAyarla] = useState<{ id: Kutu; x: number; y: number } | null>(null);
  const menuyuKapat = useCallback(() => baslikMenusuAyarla(null), []);
  useMenuKapat(baslikMenusu !== null, 'sp-kutu-menu', menuyuKapat);
  // The menu opens at the pointer, moved back inside the window where it would cross an edge
  // (the lowest box's header lies near the bottom).
  const baslikMenusuRef = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const el = baslikMenusuRef.current;
    if (!el || !baslikMenusu) return;
    const r = el.getBoundingClientRect();
    const x = Math.max(0, Math.min(baslikMenusu.x, window.innerWidth - r.width));
    const y = Math.max(0, Math.min(baslikMenusu.y, window.innerHeight - r.height));
    el.style.left = `${x}px`;
    el.style.top = `${y}px`;
  }, [baslikMenusu]);
  const [panel, panelAyarla] = useState<HTMLElement | null>(null);
  const panelYuksekligi = useYukseklik(panel);
  const [dogal, dogalRef] = useDogalYukseklikler();

  const acikYaz = (yeni: string[]) => {
    acikAyarla(yeni);
    acikPanelleriYaz(yeni);
  };
  const degistir = (id: string) => acikYaz(acik.includes(id) ? acik.filter((a) => a !== id) : [...acik, id]);
  useEffect(
    () =>
      sayfaOlayiDinle('tsvdl-solpanel-kutu-ac', (id) =>
        acikAyarla((onceki) => {
          if (id === undefined || onceki.includes(id) || !(KUTULAR as readonly string[]).includes(id)) return onceki;
          const yeni = [...onceki, id];
          acikPanelleriYaz(yeni);
          return yeni;
        }),
      ),
    [],
  );
  useEffect(
    () =>
      sayfaOlayiDinle('tsvdl-solpanel-kutu-degistir', (id) =>
        acikAyarla((onceki) => {
          if (id === undefined || !(KUTULAR as readonly string[]).includes(id)) return onceki;
          const yeni = onceki.includes(id) ? onceki.filter((a) => a !== id) : [...onceki, id];
          acikPanelleriYaz(yeni);
          return yeni;
        }),
      ),
    [],
  );
  const isaretli = useRef<readonly string[] | null>(null);
  useEffect(() => {
    menuIsaretleri(isaretli.current, acik);
    isaretli.current = acik;
  }, [acik]);

  // The layout: the room for contents is the panel less every header and divider.
  const yerlesimKutulari = kutular.map((id) => ({
    id,
    acik: acik.includes(id),
    // the connection and git boxes list their rows virtually: never sized by their content
    dogal: id === 'baglantilar' || id === 'git' ? Number.MAX_SAFE_INTEGER : (dogal[id] ?? 0),
  }));
  const acikSayisi = yerlesimKutulari.filter((k) => k.acik).length;
  const alan = panelYuksekligi - kutular.length * BASLIK_YUKSEKLIGI - Math.max(0, acikSayisi - 1) * AYIRICI_YUKSEKLIGI;
  const yukseklikler = yerlesim(yerlesimKutulari, alan, boyutlar);
  const surukle = (ust: string, alt: string, fark: number) => {
    const yeni = ayiriciSurukle(yerlesimKutulari, yukseklikler, boyutlar, ust, alt, fark);
    if (yeni === boyutlar) return;
    boyutlarAyarla(yeni);
    boyutlariYaz(yeni);
  };
  const tasi = (id: Kutu, yon: -1 | 1) => {
    const yeni = kutuTasi(kutular, id, yon);
    siraAyarla(yeni);
    siraYaz(yeni);
  };
  const aramaAc = () => {
    aramaAyarla((a) => a ?? '');
    if (!acik.includes('baglantilar')) acikYaz([...acik, 'baglantilar']);
  };

  const icerik = (id: Kutu): ReactNode => {
    switch (id) {
      case 'baglantilar':
        return <BaglantiKutusu cagrilar={cagrilar} arama={arama} aramaAyarla={aramaAyarla} yeniWorksheet={yeniWorksheet} />;
      case 'son':
      case 'favori':
        return <ListePaneli tur={id} acikPaneller={acik} sor={onaySor} {...cagrilar} />;
      case 'worksheets':
        return worksheetler;
      case 'yerimleri':
        return yerImleri;
      case 'breakpoints':
        return breakpoints;
      case 'isler':
        return <IslerKutusu />;
      case 'dba':
        return dba;
      case 'git':
        return git;
    }
  };

  let oncekiAcik: Kutu | null = null;
  const bolumler: ReactNode[] = [];
  for (const id of kutular) {
    const kutuAcik = acik.includes(id);
    if (kutuAcik && oncekiAcik !== null) {
      const ust = oncekiAcik;
      bolumler.push(
        <Ayirici
          key={`ayirici:${id}`}
          yon="yatay"
          boyut={yukseklikler[ust] ?? 0}
          ayarla={(n) => surukle(ust, id, n - (yukseklikler[ust] ?? 0))}
          etiket={`${cevir(BASLIKLAR[ust])} / ${cevir(BASLIKLAR[id])}`}
        />,
      );
    }
    if (kutuAcik) oncekiAcik = id;
    const h = yukseklikler[id] ?? 0;
    bolumler.push(
      <section key={id} className={`sp-kutu${kutuAcik ? '' : ' katli'}`} data-kutu={id} style={{ height: BASLIK_YUKSEKLIGI + h }}>
        <h2
          className="sp-kutu-baslik"
          onContextMenu={(e) => {
            e.preventDefault();
            baslikMenusuAyarla({ id, x: e.clientX, y: e.clientY });
          }}
        >
          <button type="button" className="sp-kutu-ac" aria-expanded={kutuAcik} onClick={() => degistir(id)}>
            {kutuAcik ? '▾' : '▸'} {cevir(BASLIKLAR[id])}
          </button>
          <span className="esnek" />
          {id === 'baglantilar' && (
            <>
              <button
                type="button"
                className="dugme kucuk"
                data-eylem="baglanti-ara"
                aria-pressed={arama !== null}
                title={cevir('solpanel.baglanti-ara')}
                aria-label={cevir('solpanel.baglanti-ara')}
                onClick={() => (arama === null ? aramaAc() : aramaAyarla(null))}
              >
                <Ikon ad="bul" boyut={12} />
              </button>
              <button type="button" className="dugme kucuk" data-eylem="yeni-baglanti" title={cevir('solpanel.yeni-baglanti')} aria-label={cevir('solpanel.yeni-baglanti')} onClick={() => baglantiYoneticisi().yonet()}>
                +
              </button>
            </>
          )}
        </h2>
        {kutuAcik && (
          <div className="sp-kutu-icerik" style={{ height: h }}>
            <div className={sanal(id) ? 'sp-kutu-dolu' : 'sp-kutu-dogal'} data-dogal={sanal(id) ? undefined : id} ref={sanal(id) ? undefined : dogalRef(id)}>
              {icerik(id)}
            </div>
          </div>
        )}
      </section>,
    );
  }

  const menuKutusuSirasi = baslikMenusu ? kutular.indexOf(baslikMenusu.id) : -1;
  return (
    <>
      <nav className="sol-panel" ref={panelAyarla} hidden={gizli} style={{ width: genislik }} aria-label={cevir('solpanel.baslik')}>
        {bolumler}
      </nav>
      {baslikMenusu && (
        <div ref={baslikMenusuRef} className="sp-menu sp-kutu-menu" role="menu" data-kutu={baslikMenusu.id} style={{ left: baslikMenusu.x, top: baslikMenusu.y }}>
          {(
            [
              ['panel-yukari', 'solpanel.panel-yukari', menuKutusuSirasi > 0, () => tasi(baslikMenusu.id, -1)],
              ['panel-asagi', 'solpanel.panel-asagi', menuKutusuSirasi >= 0 && menuKutusuSirasi < kutular.length - 1, () => tasi(baslikMenusu.id, 1)],
              ['panel-kapat', 'solpanel.panel-kapat', acik.includes(baslikMenusu.id), () => acikYaz(acik.filter((a) => a !== baslikMenusu.id))],
            ] as const
          ).map(([eylem, anahtar, etkin, fn]) => (
            <button
              key={eylem}
              type="button"
              className="dugme kucuk"
              role="menuitem"
              data-eylem={eylem}
              disabled={!etkin}
              onClick={() => {
                menuyuKapat();
                fn();
              }}
            >
              {cevir(anahtar)}
            </button>
          ))}
        </div>
      )}
      {!gizli && <Ayirici yon="dikey" boyut={genislik} ayarla={genislikAyarla} etiket={cevir('solpanel.baslik')} />}
    </>
  );
}

interface BaglantiKutusuOzellikleri {
  cagrilar: SolPanelCagrilari;
  /** The search text; null while the search is closed. */
  arama: string | null;
  aramaAyarla(a: string | null): void;
  yeniWorksheet?: () => void;
}

function BaglantiKutusu({ cagrilar, arama, aramaAyarla, yeniWorksheet }: BaglantiKutusuOzellikleri) {
  const d = useBaglantiDurumu();
  const agacSurumu = useAgacSurumu(d.aktif);
  useAgacDurumlariniBuda(agacSurumu, d.acik);
  const [katliAgaclar, katliAgaclarAyarla] = useState<ReadonlySet<string>>(new Set());
  const [ipucu, ipucuAyarla] = useState<string | null>(null);
  useEffect(() => {
    if (!ipucu) return undefined;
    const z = setTimeout(() => ipucuAyarla(null), 2500);
    return () => clearTimeout(z);
  }, [ipucu]);
  const agacGosterilir = (ad: string) =>
    d.aktif !== null && (d.acik.length === 0 ? ad === d.aktif : d.acik.includes(ad)) && !katliAgaclar.has(ad);
  const okTikla = (ad: string) => {
    if (!d.acik.includes(ad)) return ipucuAyarla(ad);
    katliAgaclarAyarla((s) => {
      const y = new Set(s);
      if (y.has(ad)) y.delete(ad);
      else y.add(ad);
      return y;
    });
  };
  const [kapali, kapaliAyarla] = useState(kapaliGruplar);
  const [menu, menuAyarla] = useState<Menu | null>(null);
  const [, yenile] = useState(0);
  useEffect(
    () =>
      sayfaOlayiDinle('tsvdl-grup-renk', () => {
        kapaliAyarla(kapaliGruplar());
        yenile((n) => n + 1);
      }),
    [],
  );
  useEscKapat(menu !== null, () => menuAyarla(null));
  const y = baglantiYoneticisi();
  const aranan = arama?.trim() ?? '';
  // While searching, only matching connections show, in their groups, folded groups opened.
  const ogeler = useMemo(() => {
    const l: ({ tur: 'grup'; grup: string; adlar: string[]; hepsiProd: boolean } | { tur: 'satir'; t: BaglantiTanim })[] = [];
    const uyan = aranan === '' ? d.tanimlar : d.tanimlar.filter((t) => aramayaUyar(t, aranan));
    for (const g of grupla(uyan)) {
      if (g.grup !== null) {
        l.push({ tur: 'grup', grup: g.grup, adlar: g.uyeler.map((t) => t.ad), hepsiProd: g.uyeler.every((t) => prodMu(t)) });
        if (aranan === '' && kapali.includes(g.grup)) continue;
      }
      for (const t of g.uyeler) l.push({ tur: 'satir', t });
    }
    return l;
  }, [d.tanimlar, kapali, aranan]);
  const kapRef = useRef<HTMLDivElement>(null);
  // A row with its tree open is as tall as the tree: rows are measured, not assumed 24 px.
  const anahtarlar = useMemo(() => ogeler.map((o) => (o.tur === 'satir' ? `b:${o.t.ad}` : `g:${o.grup}`)), [ogeler]);
  const { dilim, kaydirildi, olc } = useOlculuSanalListe(kapRef, anahtarlar, SATIR_YUKSEKLIGI);
  const aramaKutusu = arama !== null && (
    <div className="sp-ara">
      <input
        type="search"
        className="sp-ara-metin"
        data-eylem="baglanti-ara-metin"
        autoFocus
        value={arama}
        placeholder={cevir('solpanel.baglanti-ara-yer')}
        aria-label={cevir('solpanel.baglanti-ara')}
        onChange={(e) => aramaAyarla(e.target.value)}
        onKeyDown={(e) => {
          if (e.key !== 'Escape') return;
          e.preventDefault();
          e.stopPropagation();
          aramaAyarla(null);
        }}
      />
      <button type="button" className="dugme kucuk" data-eylem="baglanti-ara-kapat" title={cevir('solpanel.baglanti-ara-kapat')} aria-label={cevir('solpanel.baglanti-ara-kapat')} onClick={() => aramaAyarla(null)}>
        ×
      </button>
    </div>
  );
  if (!d.yuklendi) return <div className="sp-bos">{cevir('ortak.yukleniyor')}</div>;
  if (d.tanimlar.length === 0) return <div className="sp-bos">{cevir('solpanel.baglanti-yok')}</div>;
  const menuAc = (e: MouseEvent, m: Menu) => {
    e.preventDefault();
    menuAyarla(m);
  };
  return (
    <>
    {aramaKutusu}
    {ogeler.length === 0 && <div className="sp-bos" role="status">{cevir('solpanel.baglanti-ara-bos', aranan)}</div>}
    <div className="sp-baglantilar sanal-liste" data-adet={ogeler.length} ref={kapRef} onScroll={kaydirildi} onClick={() => menu && menuAyarla(null)}>
      <div style={{ height: dilim.ustBosluk }} />
      {ogeler.slice(dilim.bas, dilim.son).map((o) => {
        if (o.tur === 'satir') {
          const ad = o.t.ad;
          const agacVar = agacGosterilir(ad);
          return (
            <div key={`b:${ad}`} ref={olc(`b:${ad}`)} className="sp-satir-kap">
              <Satir t={o.t} d={d} menuAc={menuAc} agacAcik={agacVar} okTikla={() => okTikla(ad)} ipucu={ipucu === ad} />
              {agacVar && (
                <BaglantiAgaci
                  ad={ad}
                  acik={d.acik.includes(ad)}
                  aktif={d.aktif}
                  kullanici={d.kimlikler[ad]?.kul ?? null}
                  agacSurumu={agacSurumu}
                  cagrilar={cagrilar}
                  aktifYap={(a) => void baglantiYoneticisi().baglan(a)}
                />
              )}
            </div>
          );
        }
        const grup = o.grup;
        const katli = kapali.includes(grup);
        return (
          <div key={`g:${grup}`} ref={olc(`g:${grup}`)} className="sp-grup-baslik" data-grup={grup} onContextMenu={(e) => menuAc(e, { tur: 'grup', grup, x: e.clientX, y: e.clientY })}>
            <span className="grup-serit" style={{ background: `var(--grup-${grupRengi(grup)})` }} />
            <button type="button" className="sp-grup-ac" aria-expanded={!katli} onClick={() => grupKapaliAyarla(grup, !katli)}>
              {katli ? '▸' : '▾'} {grup}
            </button>
            <span className="sp-grup-sayi">{o.adlar.length}</span>
            <button
              type="button" className="dugme kucuk"
              data-eylem="grup-baglan"
              disabled={o.hepsiProd}
              title={cevir(o.hepsiProd ? 'solpanel.grup-baglan-yalniz-prod' : 'solpanel.grup-baglan')}
              aria-label={cevir('solpanel.grup-baglan')}
              onClick={() => void y.grupBaglan(o.adlar)}
            >
              ▶
            </button>
          </div>
        );
      })}
      <div style={{ height: dilim.altBosluk }} />
      {menu?.tur === 'grup' && <GrupMenusu grup={menu.grup} x={menu.x} y={menu.y} kapat={() => menuAyarla(null)} />}
      {menu?.tur === 'satir' && <SatirMenusu ad={menu.ad} x={menu.x} y={menu.y} acik={d.acik.includes(menu.ad)} kapat={() => menuAyarla(null)} yeniWorksheet={yeniWorksheet} />}
    </div>
    </>
  );
}

interface SatirOzellikleri {
  t: BaglantiTanim;
  d: ReturnType<typeof useBaglantiDurumu>;
  menuAc: (e: MouseEvent, m: Menu) => void;
  agacAcik: boolean;
  okTikla: () => void;
  ipucu: boolean;
}

function Satir({ t, d, menuAc, agacAcik, okTikla, ipucu }: SatirOzellikleri) {
  const bagli = d.acik.includes(t.ad);
  const baglaniyor = d.baglaniyor.has(t.ad);
  const nokta = baglaniyor ? 'baglaniyor' : bagli ? 'bagli' : 'kapali';
  const hata = d.hatalar[t.ad];
  return (
    <div
      className={`sp-satir${d.aktif === t.ad ? ' aktif' : ''}`}
      data-baglanti={t.ad}
      title={hata}
      onDoubleClick={() => void baglantiYoneticisi().baglan(t.ad)}
      onContextMenu={(e) => menuAc(e, { tur: 'satir', ad: t.ad, x: e.clientX, y: e.clientY })}
    >
      <button
        type="button"
        className="sp-agac-ok"
        data-eylem="agac-ac"
        aria-expanded={agacAcik}
        title={bagli ? cevir(agacAcik ? 'solpanel.agaci-katla' : 'solpanel.agaci-ac') : undefined}
        aria-label={cevir(agacAcik ? 'solpanel.agaci-katla' : 'solpanel.agaci-ac')}
        onClick={okTikla}
        onDoubleClick={(e) => e.stopPropagation()}
      >
        {agacAcik ? '▾' : '▸'}
      </button>
      <span className={`durum-nokta tip-${t.tip} ${nokta}`} role="img" aria-label={`${t.tip.toUpperCase()} · ${cevir(`nokta.${nokta}`)}`} />
      <span className="sp-satir-adi">{t.ad}</span>
      {prodMu(t) && <span className="ortam-rozeti ortam-prod">{cevir('ortam.prod')}</span>}
      {hata && <span className="sp-hata" role="img" aria-label={hata}>!</span>}
      {ipucu && <span className="sp-ipucu" role="status">{cevir('solpanel.cift-tik-ipucu')}</span>}
      {bagli && (
        <button
          type="button"
          className="dugme kucuk sp-senkron"
          data-eylem="metadata-yenile"
          title={cevir('solpanel.menu-metadata-yenile')}
          aria-label={cevir('solpanel.menu-metadata-yenile')}
          onClick={() => void metadataSenkronla(t.ad)}
          onDoubleClick={(e) => e.stopPropagation()}
        >
          ⟳
        </button>
      )}
    </div>
  );
}

function GrupMenusu({ grup, x, y, kapat }: { grup: string; x: number; y: number; kapat: () => void }) {
  const kutu = useRef<HTMLDivElement>(null);
  usePencereIcinde(kutu, noktaCapasi(x, y));
  const secilen = secilenRenk(grup);
  const onay = grupOnayIster(grup);
  return (
    <div ref={kutu} className="sp-menu" role="menu" aria-label={cevir('solpanel.grup-renk')} style={{ left: x, top: y }} onClick={(e) => e.stopPropagation()}>
      <div className="sp-menu-baslik">{cevir('solpanel.grup-renk')}</div>
      <div className="sp-renkler">
        {Array.from({ length: RENK_SAYISI }, (_, i) => i + 1).map((n) => (
          <button
            key={n}
            type="button"
            role="menuitemradio"
            className="sp-renk"
            data-renk={n}
            aria-checked={secilen === n}
            aria-label={cevir('solpanel.grup-renk-no', n)}
            style={{ background: `var(--grup-${n})` }}
            onClick={() => {
              grupRengiAyarla(grup, n);
              kapat();
            }}
          />
        ))}
      </div>
      <button type="button" className="dugme kucuk" role="menuitemradio" aria-checked={secilen === null} data-renk="otomatik" onClick={() => { grupRengiAyarla(grup, null); kapat(); }}>
        {cevir('solpanel.grup-renk-otomatik')}
      </button>
      <button type="button" className="dugme kucuk" role="menuitemcheckbox" aria-checked={onay} data-eylem="grup-onay" onClick={() => { grupOnayiAyarla(grup, !onay); kapat(); }}>
        {onay ? '✓ ' : ''}
        {cevir('solpanel.grup-onay-iste')}
      </button>
    </div>
  );
}

function SatirMenusu({ ad, x, y, acik, kapat, yeniWorksheet }: { ad: string; x: number; y: number; acik: boolean; kapat: () => void; yeniWorksheet?: () => void }) {
  const kutu = useRef<HTMLDivElement>(null);
  usePencereIcinde(kutu, noktaCapasi(x, y));
  const yon = baglantiYoneticisi();
  const madde = (eylem: string, anahtar: string, fn: () => void, etkin = true) => (
    <button
      type="button" className="dugme kucuk"
      role="menuitem"
      data-eylem={eylem}
      disabled={!etkin}
      onClick={() => {
        kapat();
        fn();
      }}
    >
      {cevir(anahtar)}
    </button>
  );
  return (
    <div ref={kutu} className="sp-menu" role="menu" style={{ left: x, top: y }} onClick={(e) => e.stopPropagation()}>
      {madde('baglan', 'solpanel.baglan', () => void yon.baglan(ad))}
      {yeniWorksheet && madde('worksheet-ac', 'solpanel.menu-worksheet-ac', () => void baglantidaWorksheetAc(ad, yeniWorksheet, yon))}
      {madde('kes', 'solpanel.kes', () => void yon.kes(ad), acik)}
      {madde('yenile', 'solpanel.yeniden-baglan', () => void yon.yenile(ad), acik)}
      {madde('metadata-yenile', 'solpanel.menu-metadata-yenile', () => void metadataSenkronla(ad), acik)}
      {madde('duzenle', 'solpanel.duzenle', () => yon.yonet(ad))}
      {madde('cogalt', 'solpanel.cogalt', () => yon.yonet(ad, 'cogalt'))}
      {madde('sil', 'solpanel.sil', () => void yon.sil(ad))}
    </div>
  );
}

