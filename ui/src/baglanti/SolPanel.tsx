// The main window's left panel: boxes by id, in the stored order, each open or folded, and its
// width; this version has the connection box.
import { useEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from 'react';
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
import { onaySor } from './onay';
import { sonradan } from '../ortak/sonradan';
import type { IslerKutusuOzellikleri } from '../isler/IslerKutusu';
import { baglantiYoneticisi } from './anaDurum';
import { grupKapaliAyarla, grupOnayIster, grupOnayiAyarla, grupRengi, grupRengiAyarla, kapaliGruplar, RENK_SAYISI, secilenRenk } from './gruplar';
import { grupla } from './liste';
import { useOlculuSanalListe } from './sanalListe';
import { prodMu, type BaglantiTanim } from './tanim';
import { useBaglantiDurumu } from './useBaglantilar';
import './baglanti.css';

// Folded at start, so in a chunk of its own.
const IslerKutusu = sonradan<IslerKutusuOzellikleri>(() => import('../isler/IslerKutusu').then((m) => m.IslerKutusu));

export const ACIK_PANELLER_ANAHTARI = 'solpanel-acik-paneller';
const KUTULAR = ['baglantilar', 'son', 'favori', 'worksheets', 'yerimleri', 'isler'] as const;
// the long-operations box polls while open: it opens when a job is handed over
const ILK_ACIKLAR = ['baglantilar', 'son', 'favori'];
const SATIR_YUKSEKLIGI = 24;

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

/** `worksheetler`, `yerImleri`: the content of the Worksheets and Bookmarks boxes, which the tab area owns. */
export function SolPanel({ cagrilar = {}, worksheetler, yerImleri }: { cagrilar?: SolPanelCagrilari; worksheetler?: ReactNode; yerImleri?: ReactNode }) {
  const [genislik, genislikAyarla] = useKayitliBoyut('solpanel', BOYUTLAR.solpanel);
  const [acik, acikAyarla] = useState(acikPanelleriOku);
  const kutuAcik = acik.includes('baglantilar');
  const degistir = (id: string) => {
    const yeni = acik.includes(id) ? acik.filter((a) => a !== id) : [...acik, id];
    acikAyarla(yeni);
    acikPanelleriYaz(yeni);
  };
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
  return (
    <>
      <nav className="sol-panel" style={{ width: genislik }} aria-label={cevir('solpanel.baslik')}>
        <section className="sp-kutu" data-kutu="baglantilar">
          <h2 className="sp-kutu-baslik">
            <button type="button" className="sp-kutu-ac" aria-expanded={kutuAcik} onClick={() => degistir('baglantilar')}>
              {kutuAcik ? '▾' : '▸'} {cevir('solpanel.baglantilar')}
            </button>
            <span className="esnek" />
            <button type="button" className="dugme kucuk" data-eylem="yeni-baglanti" title={cevir('solpanel.yeni-baglanti')} aria-label={cevir('solpanel.yeni-baglanti')} onClick={() => baglantiYoneticisi().yonet()}>
              +
            </button>
          </h2>
          {kutuAcik && <BaglantiKutusu cagrilar={cagrilar} />}
        </section>
        {(['son', 'favori'] as const).map((id) => (
          <section key={id} className="sp-kutu sp-liste-kutusu" data-kutu={id}>
            <h2 className="sp-kutu-baslik">
              <button type="button" className="sp-kutu-ac" aria-expanded={acik.includes(id)} onClick={() => degistir(id)}>
                {acik.includes(id) ? '▾' : '▸'} {cevir(id === 'son' ? 'solpanel.son' : 'solpanel.favoriler')}
              </button>
            </h2>
            {acik.includes(id) && <ListePaneli tur={id} acikPaneller={acik} sor={onaySor} {...cagrilar} />}
          </section>
        ))}
        {worksheetler !== undefined && (
          <section className="sp-kutu" data-kutu="worksheets">
            <h2 className="sp-kutu-baslik">
              <button type="button" className="sp-kutu-ac" aria-expanded={acik.includes('worksheets')} onClick={() => degistir('worksheets')}>
                {acik.includes('worksheets') ? '▾' : '▸'} {cevir('solpanel.worksheetler')}
              </button>
            </h2>
            {acik.includes('worksheets') && worksheetler}
          </section>
        )}
        {yerImleri !== undefined && (
          <section className="sp-kutu" data-kutu="yerimleri">
            <h2 className="sp-kutu-baslik">
              <button type="button" className="sp-kutu-ac" aria-expanded={acik.includes('yerimleri')} onClick={() => degistir('yerimleri')}>
                {acik.includes('yerimleri') ? '▾' : '▸'} {cevir('solpanel.yer-imleri')}
              </button>
            </h2>
            {acik.includes('yerimleri') && yerImleri}
          </section>
        )}
        <section className="sp-kutu" data-kutu="isler">
          <h2 className="sp-kutu-baslik">
            <button type="button" className="sp-kutu-ac" aria-expanded={acik.includes('isler')} onClick={() => degistir('isler')}>
              {acik.includes('isler') ? '▾' : '▸'} {cevir('solpanel.isler')}
            </button>
          </h2>
          {acik.includes('isler') && <IslerKutusu />}
        </section>
      </nav>
      <Ayirici yon="dikey" boyut={genislik} ayarla={genislikAyarla} etiket={cevir('solpanel.baslik')} />
    </>
  );
}

function BaglantiKutusu({ cagrilar }: { cagrilar: SolPanelCagrilari }) {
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
  const ogeler = useMemo(() => {
    const l: ({ tur: 'grup'; grup: string; adlar: string[]; hepsiProd: boolean } | { tur: 'satir'; t: BaglantiTanim })[] = [];
    for (const g of grupla(d.tanimlar)) {
      if (g.grup !== null) {
        l.push({ tur: 'grup', grup: g.grup, adlar: g.uyeler.map((t) => t.ad), hepsiProd: g.uyeler.every((t) => prodMu(t)) });
        if (kapali.includes(g.grup)) continue;
      }
      for (const t of g.uyeler) l.push({ tur: 'satir', t });
    }
    return l;
  }, [d.tanimlar, kapali]);
  const kapRef = useRef<HTMLDivElement>(null);
  // A row with its tree open is as tall as the tree: rows are measured, not assumed 24 px.
  const anahtarlar = useMemo(() => ogeler.map((o) => (o.tur === 'satir' ? `b:${o.t.ad}` : `g:${o.grup}`)), [ogeler]);
  const { dilim, kaydirildi, olc } = useOlculuSanalListe(kapRef, anahtarlar, SATIR_YUKSEKLIGI);
  if (!d.yuklendi) return <div className="sp-bos">{cevir('ortak.yukleniyor')}</div>;
  if (d.tanimlar.length === 0) return <div className="sp-bos">{cevir('solpanel.baglanti-yok')}</div>;
  const menuAc = (e: MouseEvent, m: Menu) => {
    e.preventDefault();
    menuAyarla(m);
  };
  return (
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
      {menu?.tur === 'satir' && <SatirMenusu ad={menu.ad} x={menu.x} y={menu.y} acik={d.acik.includes(menu.ad)} kapat={() => menuAyarla(null)} />}
    </div>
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

function SatirMenusu({ ad, x, y, acik, kapat }: { ad: string; x: number; y: number; acik: boolean; kapat: () => void }) {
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
      {madde('kes', 'solpanel.kes', () => void yon.kes(ad), acik)}
      {madde('yenile', 'solpanel.yeniden-baglan', () => void yon.yenile(ad), acik)}
      {madde('metadata-yenile', 'solpanel.menu-metadata-yenile', () => void metadataSenkronla(ad), acik)}
      {madde('duzenle', 'solpanel.duzenle', () => yon.yonet(ad))}
      {madde('cogalt', 'solpanel.cogalt', () => yon.yonet(ad, 'cogalt'))}
      {madde('sil', 'solpanel.sil', () => void yon.sil(ad))}
    </div>
  );
}

