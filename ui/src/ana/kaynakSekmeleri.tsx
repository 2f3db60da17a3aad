// The main window's side of the source tabs: opening them from the tree, the palette and other
// tabs, go-to-definition, test blocks into new worksheets, and the view of a "kaynak" tab.
import type { ComponentType } from 'react';
import { olcumKaydet } from '../api/komutlar';
import type { AgacGeriCagrilari } from '../agac/AgacGorunumu';
import { sonAcilanaEkle } from '../agac/listeler';
import { agacDerle, DerleDugmesi } from '../derle';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { mesajEkle } from '../durum/mesajlar';
import type { KodEditoruOzellikleri } from '../editor/KodEditoru';
import { agacTestBlogu, kaynakGirdisiOku, kaynakSekmesiAc, sekmeKimligi, tanimaGit, type GorunumAcici, type KaynakGirdisi, type KaynakSekmesiOzellikleri } from '../kaynak';
import { cevir } from '../dil/cevir';
import type { GitDurumOzeti, GitProjesi } from '../kaynak/gitAfisi';
import { sonradan } from '../ortak/sonradan';
import type { Sekme } from '../sekmeler/model';
import { sonSurumu } from '../solpanel/agacCagrilari';

// The source tab's view comes in a chunk of its own when the first source tab is shown.
const KaynakSekmesi = sonradan<KaynakSekmesiOzellikleri>(() => import('../kaynak/KaynakSekmesi').then((m) => m.KaynakSekmesi), {
  bekleme: <div className="ws-bilgi">{cevir('kaynak.yukleniyor')}</div>,
});

export interface KaynakOrtami {
  acici: GorunumAcici & {
    worksheetAc(y: { metin: string; baglanti?: string | null; baslik?: string }): unknown;
    guncelle(id: string, a: { kirli: boolean }): void;
    taslakAticiKaydet?(id: string, at: () => void): () => void;
  };
  aktifBaglanti(): string | null;
}

const mesaj = (m: string) => mesajEkle(m, 'durum');
const olcum = (e: string, ms: number, d: string) => void olcumKaydet(e, ms, d).catch(() => undefined);

/** Opens a source tab on the given connection (the active one by default); false for a TABLE. */
export function kaynakAc(o: KaynakOrtami, g: KaynakGirdisi, baglanti: string | null = o.aktifBaglanti()): boolean {
  return kaynakSekmesiAc(o.acici, g, baglanti, mesaj);
}

/**
 * A bookmark's source: the tab on the connection the bookmark was set on. A bookmark kept without
 * its connection shows an open tab of the object, whichever its connection, else opens one on
 * the active connection.
 */
export function yerImiKaynaginiAc(o: KaynakOrtami, g: KaynakGirdisi, baglanti: string | undefined, acik: readonly Sekme[]): boolean {
  if (baglanti !== undefined) return kaynakAc(o, g, baglanti);
  const id = sekmeKimligi(g);
  const sekme = acik.find((s) => {
    if (s.tur !== 'kaynak') return false;
    const k = kaynakGirdisiOku(s.kaynak);
    return k !== null && sekmeKimligi(k) === id;
  });
  return kaynakAc(o, g, sekme ? (sekme.baglanti ?? null) : o.aktifBaglanti());
}

/** Where an opened source shows first: a word to select, or a line. */
export interface KaynakBul {
  aranan?: string;
  satir?: number;
}

/**
 * The window's object opening for a source: the tab, then the Recent list. False when the type
 * has no source view (the message said so) or is a table, which the description view opens.
 */
export function kaynakObjeAc(o: KaynakOrtami, owner: string, tip: string, ad: string, bul: KaynakBul = {}): boolean {
  const g: KaynakGirdisi = { owner, tip, obje: ad };
  if (bul.aranan) g.aranan = bul.aranan;
  if (bul.satir !== undefined && bul.satir > 0) g.satir = bul.satir;
  if (!kaynakAc(o, g)) return false;
  sonAcilanaEkle({ owner, tip, ad });
  sonSurumu.ayarla(sonSurumu.al() + 1);
  return true;
}

/** The tree's open, DDL and test-block actions on top of the window's others. */
export function kaynakAgacCagrilari(o: KaynakOrtami, ana: AgacGeriCagrilari): AgacGeriCagrilari {
  return {
    ...ana,
    onObjeAc: (owner, tip, ad, bolum) => {
      // a table opens its description, which another view owns
      if (tip === 'TABLE') {
        ana.onObjeAc?.(owner, tip, ad, bolum);
        return;
      }
      kaynakObjeAc(o, owner, tip, ad);
    },
    onDdlAc: (owner, tip, ad) => void kaynakAc(o, { owner, tip, obje: ad, ddl: true }),
    onDerle: (baglanti, owner, tip, ad) => {
      const b = baglanti ?? o.aktifBaglanti();
      if (b !== null) void agacDerle(b, owner, tip, ad, mesaj);
    },
    onTestBlogu: (baglanti, owner, tip, ad) =>
      void agacTestBlogu(baglanti, owner, tip, ad, (baslik, sql) => o.acici.worksheetAc({ metin: sql, baglanti, baslik }), mesaj),
  };
}

interface GorunumBaglami {
  o: KaynakOrtami;
  baglantilar: BaglantiDurumu;
  tema: 'acik' | 'koyu';
  Editor: ComponentType<KodEditoruOzellikleri>;
  onImlec?: (satir: number, kolon: number) => void;
  onObjeAc?: (owner: string, tip: string, ad: string) => void;
  /** The git projects and their summaries, for the banner of a tracked object. */
  git?: { projeler: readonly GitProjesi[]; ozetler: Readonly<Record<string, GitDurumOzeti>>; tazele: (ad: string) => void };
}

/** The view of a "kaynak" tab; null for any other kind. */
export function kaynakGorunumu(s: Sekme, aktif: boolean, b: GorunumBaglami) {
  if (s.tur !== 'kaynak') return null;
  const g = kaynakGirdisiOku(s.kaynak);
  if (!g) return null;
  const baglanti = s.baglanti ?? null;
  const ac = (x: KaynakGirdisi) => (b.onObjeAc && x.tip === 'TABLE' && !x.ddl ? b.onObjeAc(x.owner, x.tip, x.obje) : kaynakAc(b.o, x, baglanti));
  return (
    <KaynakSekmesi
      key={s.id}
      {...g}
      baglanti={baglanti}
      baglantiAcik={baglanti !== null && b.baglantilar.acik.includes(baglanti)}
      aktifMi={aktif}
      tema={b.tema}
      Editor={b.Editor}
      onMesaj={mesaj}
      onOlcum={olcum}
      onKirli={(kirli) => b.o.acici.guncelle(s.id, { kirli })}
      onTaslakAtici={(at) => b.o.acici.taslakAticiKaydet?.(s.id, at) ?? (() => undefined)}
      onObjeAc={(owner, tip, ad) => ac({ owner, tip, obje: ad })}
      onUyeAc={(uye) => void kaynakAc(b.o, { owner: g.owner, tip: 'PACKAGE BODY', obje: g.obje, uye }, baglanti)}
      onTanimGit={(ad, niteleyici) => void tanimaGit(baglanti, ad, niteleyici, ac, mesaj)}
      onTestBlogu={(baslik, sql) => b.o.acici.worksheetAc({ metin: sql, baglanti, baslik })}
      onImlec={aktif ? b.onImlec : undefined}
      derleDugmesi={(d) => <DerleDugmesi b={d} onMesaj={mesaj} />}
      gitProjeler={b.git?.projeler}
      gitDurumOzetleri={b.git?.ozetler}
      onGitDurumTazele={b.git?.tazele}
    />
  );
}
