// The Recent and Favorites boxes of the left panel: their entries with icon, name, type, owner
// and star, a click that opens, the entry menu, and clearing Recent after a confirmation.
import { useCallback, useEffect, useRef, useState, type MouseEvent } from 'react';
import { gitDosyaOku } from '../api/komutlar';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { hataMetni } from '../hata/hataMetni';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { useDepo } from '../ortak/depo';
import { Ikon } from '../ortak/Ikon';
import { noktaCapasi, usePencereIcinde } from '../ortak/pencereIcinde';
import { tipIkonu } from '../agac/agacMantigi';
import { useMenuKapat } from '../agac/menuKapat';
import { FAVORI_ANAHTARI, girdilerEsit, listeOku, listeYaz, favoriyiDegistir, SON_ANAHTARI, type ListeGirdisi } from '../agac/listeler';
import { sonSurumu } from './agacCagrilari';

/** A confirmation as the window asks it: the chosen button's value, or null. */
export type Sor = (soru: { baslik?: string; mesaj: string; dugmeler: { deger: 'evet'; etiket: string; tehlikeli?: boolean }[] }) => Promise<'evet' | null>;

export interface ListeCagrilari {
  onObjeAc?(owner: string, tip: string, ad: string): void;
  onVeriSorgula?(owner: string, ad: string): void;
  onDisaAktar?(owner: string, tip: string, ad: string): void;
  onSonSqlAc?(sql: string): void;
  /** A file read from its git project, to open in a tab. */
  onDosyaAc?(dosya: { yol: string; ad: string; icerik: string }): void;
  onMesaj?(metin: string): void;
  /** Hides a password in a statement (the worksheet's masking); entries written earlier may hold one. */
  sqlMaskele?(sql: string): string;
}

export interface ListePaneliOzellikleri extends ListeCagrilari {
  tur: 'son' | 'favori';
  /** The open boxes: a change reads the lists again. */
  acikPaneller: readonly string[];
  sor: Sor;
}

/** What a row shows of an entry; SQL entries are masked again, for entries written earlier. */
export function girdiGorunumu(g: ListeGirdisi, maskele: (sql: string) => string): { ad: string; tip: string | null; ipucu: string } {
  if (g.tip === 'SQL') return { ad: maskele(g.ad), tip: null, ipucu: maskele(g.sql ?? g.ad) };
  if (g.tip === 'DOSYA') return { ad: g.ad.slice(g.ad.lastIndexOf('/') + 1), tip: null, ipucu: `${g.owner} · ${g.ad}` };
  return { ad: g.ad, tip: objeTipiEtiketi(g.tip), ipucu: `${g.owner}.${g.ad} · ${objeTipiEtiketi(g.tip)}` };
}

export function ListePaneli({ tur, acikPaneller, sor, ...cb }: ListePaneliOzellikleri) {
  const anahtar = tur === 'son' ? SON_ANAHTARI : FAVORI_ANAHTARI;
  const [liste, listeAyarla] = useState<ListeGirdisi[]>(() => listeOku(anahtar));
  const [favoriler, favorilerAyarla] = useState<ListeGirdisi[]>(() => listeOku(FAVORI_ANAHTARI));
  const [menu, menuAyarla] = useState<{ x: number; y: number; g: ListeGirdisi } | null>(null);
  const surum = useDepo(sonSurumu);
  const oku = () => {
    listeAyarla(listeOku(anahtar));
    favorilerAyarla(listeOku(FAVORI_ANAHTARI));
  };
  const panellerAnahtari = acikPaneller.join('|');
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useEffect(oku, [anahtar, panellerAnahtari, surum]);
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useEffect(() => sayfaOlayiDinle('tsvdl-favori-degisti', oku), [anahtar]);
  const menuyuKapat = useCallback(() => menuAyarla(null), []);
  useMenuKapat(menu !== null, 'sp-menu', menuyuKapat);

  const yok = () => cb.onMesaj?.(cevir('uygulama.eylem-yok'));
  const maskele = cb.sqlMaskele ?? ((sql: string) => sql);
  const ac = (g: ListeGirdisi) => {
    if (g.tip === 'SQL') return cb.onSonSqlAc ? cb.onSonSqlAc(g.sql ?? g.ad) : yok();
    // A file entry: the owner is the git project, the name the file's path in it.
    if (g.tip === 'DOSYA') {
      if (!cb.onDosyaAc) return yok();
      const ac_ = cb.onDosyaAc;
      return void gitDosyaOku(g.owner, g.ad).then(ac_, (e: unknown) => cb.onMesaj?.(cevir('gitpanel.hata', hataMetni(e))));
    }
    return cb.onObjeAc ? cb.onObjeAc(g.owner, g.tip, g.ad) : yok();
  };
  const favori = (g: ListeGirdisi) => favoriler.some((f) => girdilerEsit(f, g));
  const yildiz = (g: ListeGirdisi) => {
    favoriyiDegistir(g);
    oku();
  };
  const temizle = async () => {
    const cevap = await sor({
      baslik: cevir('islem.onay-baslik'),
      mesaj: cevir('solpanel.son-temizle-onay', liste.length),
      dugmeler: [{ deger: 'evet', etiket: cevir('solpanel.listeyi-temizle'), tehlikeli: true }],
    });
    if (cevap !== 'evet') return;
    listeYaz(SON_ANAHTARI, []);
    oku();
  };
  const menuAc = (e: MouseEvent, g: ListeGirdisi) => {
    e.preventDefault();
    menuAyarla({ x: e.clientX, y: e.clientY, g });
  };

  return (
    <div className="sp-liste" data-liste={tur}>
      {tur === 'son' && liste.length > 0 && (
        <button type="button" className="dugme kucuk sp-temizle" data-eylem="listeyi-temizle" onClick={() => void temizle()}>
          {cevir('solpanel.listeyi-temizle')}
        </button>
      )}
      {liste.length === 0 && <div className="sp-bos">{cevir(tur === 'son' ? 'solpanel.son-bos' : 'solpanel.favori-bos')}</div>}
      {liste.map((g, i) => {
        const v = girdiGorunumu(g, maskele);
        const f = favori(g);
        return (
          <div
            key={`${i}:${g.owner}:${g.tip}:${g.ad}`}
            className="sp-girdi"
            data-owner={g.owner}
            data-tip={g.tip}
            data-ad={g.ad}
            title={v.ipucu}
            onClick={() => ac(g)}
            onContextMenu={(e) => menuAc(e, g)}
          >
            <Ikon ad={tipIkonu(g.tip)} boyut={14} />
            <span className="sp-girdi-adi">{v.ad}</span>
            {v.tip && <span className="sp-girdi-tip">{v.tip}</span>}
            <span className="sp-girdi-owner">{g.owner}</span>
            <button
              type="button"
              className="sp-yildiz"
              data-eylem="favori"
              aria-pressed={f}
              title={cevir(f ? 'solpanel.favori-cikar' : 'solpanel.favori-ekle')}
              aria-label={cevir(f ? 'solpanel.favori-cikar' : 'solpanel.favori-ekle')}
              onClick={(e) => {
                e.stopPropagation();
                yildiz(g);
              }}
            >
              {f ? '★' : '☆'}
            </button>
          </div>
        );
      })}
      {menu && (
        <GirdiMenusu
          tur={tur}
          g={menu.g}
          favori={favori(menu.g)}
          x={menu.x}
          y={menu.y}
          kapat={() => menuAyarla(null)}
          ac={ac}
          yildiz={yildiz}
          kaldir={(g) => {
            listeYaz(SON_ANAHTARI, listeOku(SON_ANAHTARI).filter((x) => !girdilerEsit(x, g)));
            oku();
          }}
          cb={cb}
          yok={yok}
          maskele={maskele}
        />
      )}
    </div>
  );
}

interface GirdiMenusuOzellikleri {
  tur: 'son' | 'favori';
  g: ListeGirdisi;
  favori: boolean;
  x: number;
  y: number;
  kapat(): void;
  ac(g: ListeGirdisi): void;
  yildiz(g: ListeGirdisi): void;
  kaldir(g: ListeGirdisi): void;
  cb: ListeCagrilari;
  yok(): void;
  maskele(sql: string): string;
}

function GirdiMenusu({ tur, g, favori, x, y, kapat, ac, yildiz, kaldir, cb, yok, maskele }: GirdiMenusuOzellikleri) {
  const kutu = useRef<HTMLDivElement>(null);
  usePencereIcinde(kutu, noktaCapasi(x, y));
  const madde = (eylem: string, anahtar: string, fn: () => void) => (
    <button
      type="button"
      className="dugme kucuk"
      role="menuitem"
      data-eylem={eylem}
      onClick={() => {
        kapat();
        fn();
      }}
    >
      {cevir(anahtar)}
    </button>
  );
  const sqlli = g.tip === 'SQL' || g.sql !== undefined;
  const tam = `${g.owner}.${g.ad}`;
  const kopyala = (metin: string) => void navigator.clipboard.writeText(metin).catch(() => undefined);
  return (
    <div ref={kutu} className="sp-menu" role="menu" style={{ left: x, top: y }} onClick={(e) => e.stopPropagation()}>
      {madde('ac', 'solpanel.menu-ac', () => ac(g))}
      {(g.tip === 'TABLE' || g.tip === 'VIEW') && g.sql === undefined &&
        madde('veri', 'solpanel.menu-veri', () => (cb.onVeriSorgula ? cb.onVeriSorgula(g.owner, g.ad) : yok()))}
      {!sqlli && g.tip !== 'DOSYA' && madde('disa-aktar', 'solpanel.menu-disa-aktar', () => (cb.onDisaAktar ? cb.onDisaAktar(g.owner, g.tip, g.ad) : yok()))}
      {madde('favori', favori ? 'solpanel.menu-favori-cikar' : 'solpanel.menu-favori-ekle', () => yildiz(g))}
      {tur === 'son' && madde('listeden-kaldir', 'solpanel.menu-listeden-kaldir', () => kaldir(g))}
      {sqlli
        ? madde('sql-kopyala', 'solpanel.menu-sql-kopyala', () => kopyala(maskele(g.sql ?? g.ad)))
        : madde('ad-kopyala', 'solpanel.menu-ad-kopyala', () => kopyala(tam))}
    </div>
  );
}
