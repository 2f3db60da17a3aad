// The main window's tab area as state and operations, apart from React: which tabs are open and
// in what order, which is active and which stands beside it, the latest text of each worksheet,
// the closed-worksheet stack, and the closing rules with their questions.
import type { OnaySorusu } from '../baglanti/onay';
import { sayiYaz } from '../dil/bicim';
import { cevir } from '../dil/cevir';
import { eylemTusu } from '../ayarlar/kisayollar';
import { depoOlustur } from '../ortak/depo';
import { kaydediciOlustur, olcumYaz, type Kaydedici, type KayitYeri } from './kaydedici';
import { BOS_GEZINTI, gez, konumaIn, satiriAnimsa, sekmelerKapandi, type Gezinti } from './gezinti';
import {
  GERI_YUKLEME_SINIRI,
  kayitliListeyiOku,
  kayitMetniUretici,
  KAYIT_ANAHTARI,
  type Kayitli,
  yeniNumara,
  yiginaIt,
  type KapaliWorksheet,
  type Sekme,
} from './model';

export interface SekmeDurumu {
  sekmeler: readonly Sekme[];
  aktif: string;
  /** The tab shown beside the active one, or null. */
  ortak: string | null;
  /** Whether the keyboard focus is in the partner's pane. */
  ortakOdakta: boolean;
  /** Worksheets moved into windows of their own. */
  ayrik: readonly Sekme[];
}

/** What a detached worksheet window starts from. */
export interface AyrikIstek {
  sekmeId: string;
  wsId: number;
  baslik: string;
  icerik: string;
  baglanti: string | null;
  oneri: string | null;
  yol: string | null;
  kirli: boolean;
  acikBaglantilar: readonly string[];
  kimlikler: Record<string, { kul?: string; db?: string }>;
}

export interface SekmeOrtami {
  /** Session names holding a transaction under the prefix; null when that could not be read in time. */
  islemli(onek: string): Promise<readonly string[] | null>;
  sor<T extends string>(soru: OnaySorusu<T>): Promise<T | null>;
  mesaj(metin: string, seviye?: 'bilgi' | 'uyari' | 'hata' | 'durum'): void;
  bildir(metin: string, eylem: { etiket: string; yap: () => void }): void;
  wsKapat(baglanti: string, no: number): Promise<unknown>;
  wsCommit(baglanti: string, no: number): Promise<unknown>;
  wsRollback(baglanti: string, no: number): Promise<unknown>;
  yerImleriniSil(anahtar: string): void;
  /** The main window's active connection when it is open. */
  aktifBaglanti(): string | null;
  geriAcKisayolu(): string;
  /** Where the open tabs are kept (read once at start, written after changes). */
  depo: (KayitYeri & Pick<Storage, 'getItem'>) | null;
  zamanla(f: () => void, ms: number): () => void;
  simdi(): number;
  hataMetni(e: unknown): string;
  /** Opens the worksheet's window, or brings it forward. */
  wsPencereAc(wsId: number, baslik: string, istek: AyrikIstek): Promise<unknown>;
  /** Emits an event to every window. */
  yay(ad: string, yuk: unknown): void;
  /** Moves the cursor of the window's active worksheet to a line. */
  satiraGit(satir: number): void;
  /** The open connections and their identities, for a window's request. */
  baglantiDurumu(): { acikBaglantilar: readonly string[]; kimlikler: Record<string, { kul?: string; db?: string }> };
  /** Drops the stored uncompiled edits of a source tab. */
  taslakSil(s: Sekme): void;
  /** The cursor line of the editor in a tab's pane; null when it has none. */
  sekmeSatiri(id: string): number | null;
  /** Moves the cursor of the editor in a tab's pane to a line, once the pane shows it. */
  editoreGit(id: string, satir: number): void;
}

export interface YeniWorksheet {
  metin?: string;
  baglanti?: string | null;
  baslik?: string;
  yol?: string | null;
  /** Run once when it has a connection: "script", or the statement under the cursor. */
  otoKos?: string;
  otoEylem?: OtoEylem;
}

export interface AcilanDosya {
  yol: string;
  ad: string;
  icerik: string;
}

type TopluTur = 'digerleri' | 'sagdakiler' | 'tumu';

export type OtoEylem = NonNullable<Sekme['otoEylem']>;

export type PanelTuru = 'dba' | 'git' | 'eklentiler';
const PANEL_TURLERI: readonly PanelTuru[] = ['dba', 'git', 'eklentiler'];

/** The panel tabs open before a reload of the page, and the active one among them. */
export interface PanelDurumu {
  turler: PanelTuru[];
  aktif: PanelTuru | null;
}

/** The time the activated worksheet needs to show its editor before its cursor can move. */
export const YER_IMI_GECIKMESI_MS = 50;

function hosgeldin(): Sekme {
  return { id: 'hosgeldin', baslik: cevir('sekme.hosgeldin'), tur: 'hosgeldin' };
}

function dosyaAdi(yol: string): string {
  return yol.split(/[\\/]/).pop() ?? yol;
}

export type SekmeYoneticisi = ReturnType<typeof sekmeYoneticisiOlustur>;

export function sekmeYoneticisiOlustur(ortam: SekmeOrtami) {
  const depo = depoOlustur<SekmeDurumu>({ sekmeler: [hosgeldin()], aktif: 'hosgeldin', ortak: null, ortakOdakta: false, ayrik: [] });
  // Waiting for a detached tab to come back, and for a returned tab's save function.
  const geriBekleyen = new Map<string, () => void>();
  const kaydetmeBekleyen = new Map<string, () => void>();
  const metinler = new Map<string, string>();
  const kaydetmeler = new Map<string, () => Promise<string | null>>();
  const kosanlar = new Set<string>();
  // What a source view does to drop its uncompiled edits (a pending draft write included).
  const taslakAticilar = new Map<string, () => void>();
  let yigin: KapaliWorksheet[] = [];
  // The back-and-forward history; a step through it is not a new landing.
  let gezinti: Gezinti = BOS_GEZINTI;
  let geziliyor = false;
  // The sample text goes into the first new worksheet of a window that started without any.
  let ornekBekliyor = true;

  const al = () => depo.al();
  // The saved tabs a start left closed: kept as they were, after the open ones.
  let kapali: readonly Kayitli[] = [];
  const kayitMetni = kayitMetniUretici();
  const kaydedici: Kaydedici = kaydediciOlustur(KAYIT_ANAHTARI, () => kayitMetni(al().sekmeler, metinler, al().ayrik, kapali), {
    depo: ortam.depo,
    zamanla: ortam.zamanla,
    uyar: (neden) => ortam.mesaj(neden === undefined ? cevir('sekme.kayit-dolu') : cevir('sekme.kayit-yazilamadi', ortam.hataMetni(neden)), 'uyari'),
  });

  function ayarla(f: (d: SekmeDurumu) => Partial<SekmeDurumu>, kaydet = true) {
    const once = al();
    const yeni = { ...once, ...f(once) };
    if (yeni.ortak !== null && (yeni.ortak === yeni.aktif || !yeni.sekmeler.some((s) => s.id === yeni.ortak))) {
      yeni.ortak = null;
      yeni.ortakOdakta = false;
    }
    depo.ayarla(yeni);
    if (yeni.aktif !== once.aktif && !geziliyor) {
      gezinti = konumaIn(satiriAnimsa(gezinti, once.aktif, ortam.sekmeSatiri(once.aktif)), { sekme: yeni.aktif });
    }
    if (kaydet) kaydedici.planla();
  }

  const bul = (id: string) => al().sekmeler.find((s) => s.id === id);
  const metni = (s: Sekme) => metinler.get(s.id) ?? s.icerik ?? '';

  function ekle(s: Sekme) {
    metinler.set(s.id, s.icerik ?? '');
    ayarla((d) => ({ sekmeler: [...d.sekmeler, s], aktif: s.id }));
  }

  function worksheetOlustur(y: YeniWorksheet): Sekme {
    const no = yeniNumara([...al().sekmeler, ...al().ayrik]);
    return {
      id: `ws-${no}-${ortam.simdi()}`,
      tur: 'worksheet',
      baslik: y.baslik ?? cevir('ws.baslik', no),
      icerik: y.metin ?? '',
      wsId: no,
      baglanti: y.baglanti !== undefined ? y.baglanti : ortam.aktifBaglanti(),
      oneri: null,
      yol: y.yol ?? null,
      sabit: false,
      kirli: false,
      ...(y.otoKos !== undefined ? { otoKos: y.otoKos } : {}),
      ...(y.otoEylem !== undefined ? { otoEylem: y.otoEylem } : {}),
    };
  }

  /** Opens a new worksheet; without a text the very first one gets the sample. */
  function yeni(): Sekme {
    const metin = ornekBekliyor ? cevir('ornek.sql', eylemTusu('statement'), eylemTusu('script')) : '';
    ornekBekliyor = false;
    const s = worksheetOlustur({ metin });
    ekle(s);
    return s;
  }

  /** Opens a worksheet with the given text (other views call this to hand a text over). */
  function worksheetAc(y: YeniWorksheet): Sekme {
    ornekBekliyor = false;
    const s = worksheetOlustur(y);
    ekle(s);
    return s;
  }

  function dosyalariAc(dosyalar: readonly AcilanDosya[]): void {
    let son: string | null = null;
    for (const f of dosyalar) {
      const var_ = al().sekmeler.find((s) => s.tur === 'worksheet' && s.yol === f.yol);
      if (var_) {
        ortam.mesaj(cevir('ws.dosya-zaten-acik', f.ad), 'bilgi');
        son = var_.id;
        continue;
      }
      const ayrikta = al().ayrik.find((s) => s.yol === f.yol);
      if (ayrikta) {
        ortam.mesaj(cevir('ws.dosya-zaten-acik', f.ad), 'bilgi');
        oneGetir(ayrikta.id);
        continue;
      }
      son = worksheetAc({ metin: f.icerik, baslik: f.ad || dosyaAdi(f.yol), yol: f.yol }).id;
    }
    if (son) etkinlestir(son);
  }

  /**
   * Opens a tab of another kind by its identity: a tab that `ayni` recognises (the same id by
   * default) gets the new record (merged with the old one by `birlestir` when given) and is
   * shown, otherwise the tab is added. A tab keeps the session number it has; a new describe
   * tab takes a free one, counted with the worksheets' so the two never share a session.
   */
  function gorunumAc(yeni: Sekme, ayni: (s: Sekme) => boolean = (s) => s.id === yeni.id, birlestir?: (eski: Sekme, yeni: Sekme) => Sekme): void {
    const var_ = al().sekmeler.find(ayni);
    if (var_) {
      const kayit = birlestir ? birlestir(var_, yeni) : yeni;
      ayarla((d) => ({ sekmeler: d.sekmeler.map((t) => (t === var_ ? { ...kayit, id: var_.id, kirli: var_.kirli, wsId: var_.wsId ?? kayit.wsId } : t)) }));
      etkinlestir(var_.id);
      return;
    }
    // a tab that did not match may still hold the id (the same object on another connection)
    const kimlikler = new Set([...al().sekmeler, ...al().ayrik].map((s) => s.id));
    let id = yeni.id;
    for (let n = 2; kimlikler.has(id); n++) id = `${yeni.id}~${n}`;
    const kayit = id === yeni.id ? yeni : { ...yeni, id };
    ekle(kayit.tur === 'describe' && !kayit.wsId ? { ...kayit, wsId: yeniNumara([...al().sekmeler, ...al().ayrik]) } : kayit);
  }

  function cogalt(id: string): void {
    const s = bul(id);
    if (!s || s.tur !== 'worksheet') return;
    worksheetAc({ metin: metni(s), baglanti: s.baglanti ?? null, baslik: cevir('sekme.cogalt-baslik', s.baslik) });
  }

  function geriAc(): void {
    const girdi = yigin.pop();
    if (!girdi) {
      ortam.mesaj(cevir('sekme.geri-ac-yok'), 'bilgi');
      return;
    }
    const adVar = al().sekmeler.some((s) => s.baslik === girdi.baslik);
    const s = worksheetAc({ metin: girdi.icerik, baglanti: girdi.baglanti, yol: girdi.yol, baslik: adVar ? undefined : girdi.baslik });
    ortam.mesaj(cevir('sekme.geri-acildi', s.baslik), 'durum');
  }

  function etkinlestir(id: string): void {
    const d = al();
    if (!d.sekmeler.some((s) => s.id === id)) return;
    // Clicking the partner's tab swaps the panes.
    if (d.ortak === id) ayarla(() => ({ aktif: id, ortak: d.aktif, ortakOdakta: false }), false);
    else ayarla(() => ({ aktif: id, ortakOdakta: false }), false);
  }

  /** Shows the panel tab of the kind, opening it at the end of the strip when there is none. */
  function panelAc(tur: PanelTuru): void {
    const d = al();
    const var_ = d.sekmeler.find((s) => s.tur === tur);
    if (var_) etkinlestir(var_.id);
    else depo.ayarla({ ...d, sekmeler: [...d.sekmeler, { id: tur, tur, baslik: panelBasligi(tur) }], aktif: tur });
  }

  function komsu(yon: 1 | -1): void {
    const { sekmeler, aktif } = al();
    const i = sekmeler.findIndex((s) => s.id === aktif);
    const j = (i + yon + sekmeler.length) % sekmeler.length;
    etkinlestir(sekmeler[j].id);
  }

  function guncelle(id: string, alanlar: Partial<Pick<Sekme, 'baslik' | 'yol' | 'kirli' | 'baglanti' | 'oneri' | 'sabit'>>): void {
    const s = bul(id);
    if (!s) return;
    if (Object.entries(alanlar).every(([k, v]) => s[k as keyof Sekme] === v)) return;
    ayarla((d) => ({ sekmeler: d.sekmeler.map((t) => (t.id === id ? { ...t, ...alanlar } : t)) }));
  }

  function metinBildir(id: string, metin: string): void {
    if (metinler.get(id) === metin) return;
    metinler.set(id, metin);
    kaydedici.planla();
  }

  function yenidenAdlandir(id: string, ad: string): void {
    const temiz = ad.trim();
    if (temiz !== '') guncelle(id, { baslik: temiz });
  }

  function sabitDegistir(id: string): void {
    const s = bul(id);
    if (s) guncelle(id, { sabit: !s.sabit });
  }

  /** Dragging one tab onto another puts it at that tab's place. */
  function tasi(kaynak: string, hedef: string): void {
    const liste = [...al().sekmeler];
    const i = liste.findIndex((s) => s.id === kaynak);
    const j = liste.findIndex((s) => s.id === hedef);
    if (i < 0 || j < 0 || i === j || liste[i].sabit) return;
    const [s] = liste.splice(i, 1);
    liste.splice(j, 0, s);
    ayarla(() => ({ sekmeler: liste }));
  }

  function bolDegistir(): void {
    const d = al();
    if (d.ortak !== null) return void ayarla(() => ({ ortak: null, ortakOdakta: false }), false);
    const digerleri = d.sekmeler.filter((s) => s.id !== d.aktif);
    const son = digerleri[digerleri.length - 1];
    if (son) ayarla(() => ({ ortak: son.id, ortakOdakta: false }), false);
  }

  function bolmedeAc(id: string): void {
    if (id === al().aktif) bolDegistir();
    else ayarla(() => ({ ortak: id }), false);
  }

  function bolmeKapat(): void {
    ayarla(() => ({ ortak: null, ortakOdakta: false }), false);
  }

  function odakBildir(ortakta: boolean): void {
    if (al().ortakOdakta !== ortakta) ayarla(() => ({ ortakOdakta: ortakta }), false);
  }

  /** Removes closed tabs: the welcome tab returns when none is left. */
  function kaldir(idler: ReadonlySet<string>, sonraki: (kalan: readonly Sekme[], d: SekmeDurumu) => string | null): void {
    for (const id of idler) {
      metinler.delete(id);
      kaydetmeler.delete(id);
      kosanlar.delete(id);
      taslakAticilar.delete(id);
    }
    gezinti = sekmelerKapandi(gezinti, idler);
    ayarla((d) => {
      const kalan = d.sekmeler.filter((s) => !idler.has(s.id));
      if (kalan.length === 0) return { sekmeler: [hosgeldin()], aktif: 'hosgeldin', ortak: null, ortakOdakta: false, ayrik: d.ayrik };
      const aktif = idler.has(d.aktif) ? (sonraki(kalan, d) ?? kalan[kalan.length - 1].id) : d.aktif;
      const ortak = d.ortak !== null && idler.has(d.ortak) ? null : d.ortak;
      return { sekmeler: kalan, aktif, ortak, ortakOdakta: ortak === null ? false : d.ortakOdakta };
    });
  }

  // A describe tab's data session runs on the window's active connection, not one of its own.
  const oturumBaglantisi = (s: Sekme) => (s.tur === 'describe' ? (s.baglanti ?? ortam.aktifBaglanti()) : s.baglanti);

  // A describe tab's data view closes its own session as it goes (it alone knows whether one
  // was opened, and on which connection): closing it here as well sent `ws_kapat` twice.
  function bitir(s: Sekme): void {
    if (s.tur !== 'worksheet') return;
    if (s.baglanti && s.wsId) void ortam.wsKapat(s.baglanti, s.wsId).catch(() => undefined);
    if (s.wsId) ortam.yerImleriniSil(`ws:${s.wsId}`);
  }

  /** Closes a tab for good, without questions. */
  function kesinKapat(id: string): void {
    const s = bul(id);
    if (!s) return;
    if (s.tur === 'worksheet') {
      const r = yiginaIt(yigin, { baslik: s.baslik, icerik: metni(s), baglanti: s.baglanti ?? null, yol: s.yol ?? null });
      yigin = r.yigin;
      if (r.itildi) ortam.bildir(cevir('sekme.kapatildi-geri-al', s.baslik, ortam.geriAcKisayolu()), { etiket: cevir('sekme.geri-ac-dugme'), yap: geriAc });
    }
    bitir(s);
    kaldir(new Set([id]), () => null);
  }

  const oturumAdi = (s: Sekme) => {
    const b = oturumBaglantisi(s);
    return b && s.wsId ? `${b}::ws${s.wsId}` : null;
  };

  function istekOlustur(s: Sekme): AyrikIstek {
    return {
      sekmeId: s.id,
      wsId: s.wsId ?? 0,
      baslik: s.baslik,
      icerik: metni(s),
      baglanti: s.baglanti ?? null,
      oneri: s.oneri ?? null,
      yol: s.yol ?? null,
      kirli: s.kirli === true,
      ...ortam.baglantiDurumu(),
    };
  }

  /** Moves a worksheet into a window of its own (by default the focused one). */
  async function ayir(id?: string): Promise<boolean> {
    const d = al();
    const s = bul(id ?? (d.ortak !== null && d.ortakOdakta ? d.ortak : d.aktif));
    if (!s || s.tur !== 'worksheet' || !s.wsId) {
      ortam.mesaj(cevir('wsp.yalniz-worksheet'), 'uyari');
      return false;
    }
    if (kosanlar.has(s.id)) {
      ortam.mesaj(cevir('wsp.kosarken-ayrilmaz', s.baslik), 'uyari');
      return false;
    }
    try {
      await ortam.wsPencereAc(s.wsId, s.baslik, istekOlustur(s));
    } catch (e) {
      ortam.mesaj(cevir('wsp.acilamadi', ortam.hataMetni(e)), 'hata');
      return false;
    }
    ayarla((d2) => {
      const i = d2.sekmeler.findIndex((t) => t.id === s.id);
      const kalan = d2.sekmeler.filter((t) => t.id !== s.id);
      const ayrik = [...d2.ayrik, { ...s, tasindi: false }];
      if (kalan.length === 0) return { sekmeler: [hosgeldin()], aktif: 'hosgeldin', ortak: null, ortakOdakta: false, ayrik };
      const aktif = d2.aktif === s.id ? (kalan[Math.max(0, i - 1)] ?? kalan[0]).id : d2.aktif;
      const ortak = d2.ortak === s.id ? null : d2.ortak;
      return { sekmeler: kalan, aktif, ortak, ortakOdakta: ortak === null ? false : d2.ortakOdakta, ayrik };
    });
    kaydetmeler.delete(s.id);
    ortam.mesaj(cevir('wsp.ayrildi', s.baslik), 'bilgi');
    return true;
  }

  /** Brings a detached worksheet's window forward. */
  function oneGetir(id: string): void {
    const s = al().ayrik.find((t) => t.id === id);
    if (s?.wsId) void ortam.wsPencereAc(s.wsId, s.baslik, istekOlustur(s)).catch(() => undefined);
  }

  /** A detached worksheet comes back as a tab, with the text its window last had. */
  function geriAl(id: string, metin: string | null): void {
    const s = al().ayrik.find((t) => t.id === id);
    if (!s) return;
    if (metin !== null) metinler.set(id, metin);
    kosanlar.delete(id);
    ayarla((d) => ({
      ayrik: d.ayrik.filter((t) => t.id !== id),
      sekmeler: [...d.sekmeler, { ...otosuz(s), tasindi: true, icerik: metinler.get(id) ?? s.icerik }],
      aktif: id,
      ortakOdakta: false,
    }));
    geriBekleyen.get(id)?.();
    geriBekleyen.delete(id);
  }

  /** A worksheet back from its window runs nothing by itself again. */
  function otosuz(s: Sekme): Sekme {
    const { otoKos: _k, otoEylem: _e, ...geri } = s;
    return geri;
  }

  function ayrikGuncelle(id: string, alanlar: Partial<Pick<Sekme, 'baslik' | 'yol' | 'kirli' | 'baglanti' | 'oneri'>>): void {
    if (!al().ayrik.some((t) => t.id === id)) return;
    ayarla((d) => ({ ayrik: d.ayrik.map((t) => (t.id === id ? { ...t, ...alanlar } : t)) }));
  }

  /** Events from the detached windows. */
  const ayrikOlaylari = {
    icerik: (y: { sekmeId?: unknown; metin?: unknown }) => {
      if (typeof y?.sekmeId === 'string' && typeof y.metin === 'string' && al().ayrik.some((t) => t.id === y.sekmeId)) metinBildir(y.sekmeId, y.metin);
    },
    degisti: (y: Record<string, unknown>) => {
      if (typeof y?.sekmeId !== 'string') return;
      const alanlar: Partial<Pick<Sekme, 'baslik' | 'yol' | 'kirli' | 'baglanti'>> = {};
      if (typeof y.baslik === 'string') alanlar.baslik = y.baslik;
      if (typeof y.yol === 'string' || y.yol === null) alanlar.yol = y.yol as string | null;
      if (typeof y.kirli === 'boolean') alanlar.kirli = y.kirli;
      if (typeof y.baglanti === 'string' || y.baglanti === null) alanlar.baglanti = y.baglanti as string | null;
      ayrikGuncelle(y.sekmeId, alanlar);
    },
    kosuyor: (y: { sekmeId?: unknown; kosuyor?: unknown }) => {
      if (typeof y?.sekmeId === 'string' && al().ayrik.some((t) => t.id === y.sekmeId)) kosuyorBildir(y.sekmeId, y.kosuyor === true);
    },
    geri: (y: { sekmeId?: unknown; metin?: unknown }) => {
      if (typeof y?.sekmeId === 'string') geriAl(y.sekmeId, typeof y.metin === 'string' ? y.metin : null);
    },
    /** The window was destroyed: its tab comes back with the last synced text. */
    kapandi: (etiket: unknown) => {
      const m = typeof etiket === 'string' ? /^ws-(\d+)$/.exec(etiket) : null;
      const s = m ? al().ayrik.find((t) => t.wsId === Number(m[1])) : undefined;
      if (s) geriAl(s.id, null);
    },
  };

  function kosuyorBildir(id: string, k: boolean): void {
    if (k) kosanlar.add(id);
    else kosanlar.delete(id);
  }

  /** Closes one tab after the checks; true when it closed. */
  async function kapat(id: string): Promise<boolean> {
    if (al().ayrik.some((t) => t.id === id)) {
      // A detached worksheet is asked to come back rather than closed unseen.
      ortam.yay('wsp-geri-iste', id);
      return false;
    }
    const s = bul(id);
    if (!s) return false;
    if (s.sabit) {
      ortam.mesaj(cevir('sekme.sabit-kapanamaz', s.baslik), 'uyari');
      return false;
    }
    const oturum = oturumAdi(s);
    const oturumunBaglantisi = oturumBaglantisi(s);
    if (oturum && oturumunBaglantisi && s.wsId) {
      const liste = await ortam.islemli(oturum);
      // An answer that did not come is not "no transaction": the user decides.
      if (liste === null || liste.includes(oturum)) {
        const baglanti = oturumunBaglantisi;
        const no = s.wsId;
        const yanit = await ortam.sor({
          baslik: cevir('islem.baslik'),
          mesaj: cevir(liste === null ? 'islem.sekme-bilinmiyor-mesaj' : 'islem.sekme-mesaj', s.baslik),
          dugmeler: [
            { deger: 'commit', etiket: cevir('islem.commit-kapat') },
            { deger: 'rollback', etiket: cevir('islem.rollback-kapat'), tehlikeli: true },
          ],
        });
        if (yanit === null) return false;
        try {
          await (yanit === 'commit' ? ortam.wsCommit(baglanti, no) : ortam.wsRollback(baglanti, no));
        } catch (e) {
          ortam.mesaj(cevir(yanit === 'commit' ? 'ws.commit-hatasi' : 'ws.rollback-hatasi', ortam.hataMetni(e)), 'hata');
        }
        kesinKapat(id);
        return true;
      }
    }
    if (kosanlar.has(id)) {
      const yanit = await ortam.sor({
        baslik: cevir('islem.kosuyor-baslik'),
        mesaj: cevir('islem.kosuyor-mesaj', s.baslik),
        dugmeler: [{ deger: 'kapat', etiket: cevir('islem.kosuyor-kapat'), tehlikeli: true }],
      });
      if (yanit !== 'kapat') return false;
      kesinKapat(id);
      return true;
    }
    const guncel = bul(id) ?? s;
    if (guncel.tur === 'worksheet' && guncel.kirli && guncel.yol) {
      const yanit = await ortam.sor({
        baslik: cevir('islem.kaydedilmemis-baslik'),
        mesaj: cevir('islem.kirli-mesaj', guncel.baslik),
        dugmeler: [
          { deger: 'kaydet', etiket: cevir('islem.kirli-kaydet-kapat') },
          { deger: 'kapat', etiket: cevir('islem.kirli-kapat'), tehlikeli: true },
        ],
      });
      if (yanit === null) return false;
      if (yanit === 'kaydet') {
        const kaydet = kaydetmeler.get(id);
        if (!kaydet || (await kaydet()) === null) return false;
      }
    }
    if (guncel.tur === 'kaynak' && guncel.kirli) {
      const yanit = await ortam.sor({
        baslik: cevir('islem.derlenmemis-baslik'),
        mesaj: cevir('islem.kaynak-kirli-mesaj', guncel.baslik),
        dugmeler: [
          { deger: 'vazgec', etiket: cevir('ortak.vazgec') },
          { deger: 'kapat', etiket: cevir('islem.kaynak-kirli-kapat') },
        ],
      });
      // Cancel keeps the tab and its draft; closing drops the draft with the tab.
      const kapanacak = bul(id);
      if (yanit !== 'kapat' || !kapanacak) return false;
      taslakAt(kapanacak);
    }
    kesinKapat(id);
    return true;
  }

  function taslakAt(s: Sekme): void {
    const at = taslakAticilar.get(s.id);
    if (at) at();
    else ortam.taslakSil(s);
  }

  /** Closes the others, those to the right of the given tab, or all. */
  async function topluKapat(tur: TopluTur, id: string | null): Promise<void> {
    const d = al();
    const i = id === null ? -1 : d.sekmeler.findIndex((s) => s.id === id);
    let adaylar = d.sekmeler.filter((s, j) => (tur === 'tumu' ? true : tur === 'digerleri' ? s.id !== id : j > i));
    if (adaylar.length === 0) return;
    const oturumlu = adaylar.filter((s) => (s.tur === 'worksheet' || s.tur === 'describe') && oturumAdi(s) !== null);
    const islemli = oturumlu.length > 0 ? await ortam.islemli('') : [];
    if (islemli === null) ortam.mesaj(cevir('islem.atlandi-bilinmiyor'), 'uyari');
    adaylar = adaylar.filter((s) => {
      if (s.sabit) {
        ortam.mesaj(cevir('sekme.sabit-atlandi', s.baslik), 'bilgi');
        return false;
      }
      const oturum = oturumAdi(s);
      if (oturum && (s.tur === 'worksheet' || s.tur === 'describe')) {
        if (islemli === null) return false;
        if (islemli.includes(oturum)) {
          ortam.mesaj(cevir('islem.atlandi', s.baslik), 'uyari');
          return false;
        }
      }
      return true;
    });
    const kirliler = adaylar.filter((s) => s.kirli && (s.tur === 'worksheet' || s.tur === 'kaynak'));
    if (kirliler.length > 0) {
      const wsVar = kirliler.some((s) => s.tur === 'worksheet');
      const yanit = await ortam.sor({
        baslik: cevir('islem.kaydedilmemis-baslik'),
        mesaj: cevir('islem.toplu-kirli-mesaj', kirliler.length, kirliler.map((s) => s.baslik).join(', ')),
        dugmeler: [
          ...(wsVar ? [{ deger: 'kaydet' as const, etiket: cevir('islem.kirli-kaydet-kapat') }] : []),
          { deger: 'kapat' as const, etiket: cevir('islem.toplu-kirli-kapat'), tehlikeli: true },
        ],
      });
      if (yanit === null) return;
      if (yanit === 'kaydet') {
        for (const s of kirliler.filter((k) => k.tur === 'worksheet')) {
          const kaydet = kaydetmeler.get(s.id);
          if (!kaydet || (await kaydet()) === null) {
            ortam.mesaj(cevir('islem.toplu-kaydet-iptal', s.baslik), 'uyari');
            return;
          }
        }
        const kaynaklar = kirliler.filter((k) => k.tur === 'kaynak');
        if (kaynaklar.length > 0) {
          ortam.mesaj(cevir('islem.toplu-kaynak-acik', kaynaklar.map((s) => s.baslik).join(', ')), 'uyari');
          adaylar = adaylar.filter((s) => !kaynaklar.includes(s));
        }
      }
    }
    if (adaylar.length === 0) return;
    for (const s of adaylar) if (s.tur === 'kaynak' && s.kirli) taslakAt(s);
    // Reverse strip order, so that reopening brings back the leftmost first.
    let itilen = 0;
    for (const s of [...adaylar].reverse()) {
      if (s.tur !== 'worksheet') continue;
      const r = yiginaIt(yigin, { baslik: s.baslik, icerik: metni(s), baglanti: s.baglanti ?? null, yol: s.yol ?? null });
      yigin = r.yigin;
      if (r.itildi) itilen++;
    }
    if (itilen > 0) {
      ortam.bildir(cevir('sekme.toplu-kapatildi-geri-al', itilen, ortam.geriAcKisayolu()), { etiket: cevir('sekme.geri-ac-dugme'), yap: geriAc });
    }
    for (const s of adaylar) bitir(s);
    kaldir(new Set(adaylar.map((s) => s.id)), (kalan) => (tur !== 'tumu' && id !== null && kalan.some((s) => s.id === id) ? id : null));
  }

  /**
   * Restores the saved tabs at start when the setting allows it; the panel tabs kept across a
   * reload of the page come back whatever the setting says.
   */
  function baslat(geriYukleAcik: boolean, paneller?: unknown): void {
    const bas = performance.now();
    baslatIc(geriYukleAcik);
    panelleriGeriAc(paneller);
    gezinti = konumaIn(BOS_GEZINTI, { sekme: al().aktif });
    olcumYaz('sekme-geri-yukle', bas);
  }

  const panelBasligi = (tur: PanelTuru) => (tur === 'dba' ? 'DBA' : cevir(tur === 'git' ? 'git.sekme-baslik' : 'eklentiler.sekme-baslik'));
  const panelMi = (t: unknown): t is PanelTuru => PANEL_TURLERI.includes(t as PanelTuru);

  function panelDurumu(): PanelDurumu {
    const d = al();
    const aktif = d.sekmeler.find((s) => s.id === d.aktif)?.tur;
    return { turler: PANEL_TURLERI.filter((t) => d.sekmeler.some((s) => s.tur === t)), aktif: panelMi(aktif) ? aktif : null };
  }

  function panelleriGeriAc(kayit: unknown): void {
    if (typeof kayit !== 'object' || kayit === null) return;
    const { turler, aktif } = kayit as { turler?: unknown; aktif?: unknown };
    const eksik = (Array.isArray(turler) ? PANEL_TURLERI.filter((t) => turler.includes(t)) : []).filter((t) => !al().sekmeler.some((s) => s.tur === t));
    const yeniler: Sekme[] = eksik.map((t) => ({ id: t, tur: t, baslik: panelBasligi(t) }));
    const d = al();
    const panel = panelMi(aktif) ? [...d.sekmeler, ...yeniler].find((s) => s.tur === aktif) : undefined;
    if (yeniler.length === 0 && !panel) return;
    depo.ayarla({ ...d, sekmeler: [...d.sekmeler, ...yeniler], aktif: panel?.id ?? d.aktif });
  }

  /**
   * Goes to a bookmark of a worksheet ("ws:" and its number): the worksheet is shown and, once its
   * editor is there, the cursor moves to the line. A detached worksheet's window comes forward.
   */
  function yerImineGit(anahtar: string, satir: number): boolean {
    const m = /^ws:(\d+)$/.exec(anahtar);
    if (!m) return false;
    const no = Number(m[1]);
    const ayrikta = al().ayrik.find((s) => s.wsId === no);
    if (ayrikta) {
      oneGetir(ayrikta.id);
      return true;
    }
    const s = al().sekmeler.find((t) => t.tur === 'worksheet' && t.wsId === no);
    if (!s) return false;
    const onceki = al().aktif === s.id ? ortam.sekmeSatiri(s.id) : null;
    etkinlestir(s.id);
    satiraGidildi(s.id, satir, onceki);
    ortam.zamanla(() => ortam.satiraGit(satir), YER_IMI_GECIKMESI_MS);
    return true;
  }

  /**
   * The user was taken to a line of the active tab: a place of its own in the history. `onceki`
   * is the line the cursor left in that same tab, or null when it came from another tab.
   */
  function satiraGidildi(id: string, satir: number, onceki: number | null): void {
    if (al().aktif !== id) return;
    gezinti = konumaIn(satiriAnimsa(gezinti, id, onceki), { sekme: id, satir });
  }

  /** One step back or forward through the places landed on; false when there is none that way. */
  function gezin(yon: -1 | 1): boolean {
    const { aktif, sekmeler } = al();
    gezinti = satiriAnimsa(gezinti, aktif, ortam.sekmeSatiri(aktif));
    const adim = gez(gezinti, yon, (id) => sekmeler.some((s) => s.id === id));
    if (!adim) return false;
    gezinti = adim.gezinti;
    geziliyor = true;
    try {
      etkinlestir(adim.konum.sekme);
    } finally {
      geziliyor = false;
    }
    if (adim.konum.satir !== undefined) ortam.editoreGit(adim.konum.sekme, adim.konum.satir);
    return true;
  }

  function baslatIc(geriYukleAcik: boolean): void {
    let liste: Sekme[] | null = null;
    if (geriYukleAcik && ortam.depo) {
      let ham: string | null = null;
      try {
        ham = ortam.depo.getItem(KAYIT_ANAHTARI);
      } catch {
        ham = null;
      }
      const okunan = kayitliListeyiOku(ham, { dba: 'DBA', git: cevir('git.sekme-baslik'), eklentiler: cevir('eklentiler.sekme-baslik') }, GERI_YUKLEME_SINIRI);
      liste = okunan?.sekmeler ?? null;
      kapali = okunan?.kapali ?? [];
      if (kapali.length > 0) ortam.mesaj(cevir('sekme.kapali-birakildi', sayiYaz(kapali.length), sayiYaz(GERI_YUKLEME_SINIRI)), 'uyari');
      if (liste && liste.length > 0) {
        for (const s of liste) metinler.set(s.id, s.icerik ?? '');
        ornekBekliyor = !liste.some((s) => s.tur === 'worksheet');
        depo.ayarla({ sekmeler: [hosgeldin(), ...liste], aktif: 'hosgeldin', ortak: null, ortakOdakta: false, ayrik: [] });
      }
    }
    // Without a worksheet to come back to, the window opens one so that it is ready to type in;
    // the sample text waits for the first worksheet the user asks for.
    if (!al().sekmeler.some((s) => s.tur === 'worksheet')) {
      const s = worksheetOlustur({ metin: '' });
      metinler.set(s.id, '');
      depo.ayarla({ ...al(), sekmeler: [...al().sekmeler, s], aktif: s.id });
    }
  }

  return {
    depo,
    al,
    yeni,
    worksheetAc,
    gorunumAc,
    dosyalariAc,
    cogalt,
    geriAc,
    etkinlestir,
    onceki: () => komsu(-1),
    sonraki: () => komsu(1),
    guncelle,
    metinBildir,
    yenidenAdlandir,
    sabitDegistir,
    tasi,
    bolDegistir,
    bolmedeAc,
    bolmeKapat,
    odakBildir,
    kapat,
    kesinKapat,
    topluKapat,
    baslat,
    panelDurumu,
    panelAc,
    yerImineGit,
    satiraGidildi,
    geri: () => gezin(-1),
    ileri: () => gezin(1),
    /** The history as it stands, for the window's tests and views. */
    gezinti: () => gezinti,
    /** A source view's way to drop its uncompiled edits when its tab closes without them. */
    taslakAticiKaydet: (id: string, at: () => void) => {
      taslakAticilar.set(id, at);
      return () => {
        if (taslakAticilar.get(id) === at) taslakAticilar.delete(id);
      };
    },
    /** Opens SQL in a new worksheet that runs it once connected ("script", or the statement under the cursor). */
    sqlAc: (baslik: string, metin: string, kosMod: string) => worksheetAc({ baslik, metin, otoKos: kosMod }),
    /** Opens SQL in a new worksheet on a connection, with an action done once connected. */
    eylemliSqlAc: (metin: string, baslik: string, baglanti: string | null, eylem: OtoEylem) => worksheetAc({ metin, baslik, baglanti, otoEylem: eylem }),
    metin: (id: string) => metinler.get(id) ?? bul(id)?.icerik ?? '',
    kaydetmeKaydet: (id: string, f: () => Promise<string | null>) => {
      kaydetmeler.set(id, f);
      kaydetmeBekleyen.get(id)?.();
      kaydetmeBekleyen.delete(id);
    },
    kosuyorBildir,
    ayir,
    oneGetir,
    ayrikOlaylari,
    kosanSayisi: () => kosanlar.size,
    /** The worksheets for the left panel: the strip's, then the detached ones. */
    worksheetListesi: () => [
      ...al().sekmeler.filter((s) => s.tur === 'worksheet').map((s) => ({ id: s.id, wsId: s.wsId, baslik: s.baslik, aktif: s.id === al().aktif, kirli: s.kirli === true, sabit: s.sabit === true, yol: s.yol ?? null, ayrik: false })),
      ...al().ayrik.map((s) => ({ id: s.id, wsId: s.wsId, baslik: s.baslik, aktif: false, kirli: s.kirli === true, sabit: s.sabit === true, yol: s.yol ?? null, ayrik: true })),
    ],
    yiginBoyu: () => yigin.length,
    baglantiSekmeSayisi: (ad: string) => al().sekmeler.filter((s) => s.tur === 'worksheet' && s.baglanti === ad).length,
    /**
     * Titles of dirty worksheets that have a file, for the quit question; the detached ones count
     * too, or quitting would drop their edits unasked.
     */
    kirliDosyalar: () => [...al().sekmeler, ...al().ayrik].filter((s) => s.tur === 'worksheet' && s.kirli && s.yol).map((s) => s.baslik),
    /**
     * Saves the dirty worksheets with a file one by one; false at the first that is not saved. A
     * detached one is brought back first and saved as a tab.
     */
    async hepsiniKaydet(): Promise<boolean> {
      for (const s of al().ayrik.filter((t) => t.kirli && t.yol)) {
        const geldi = new Promise<void>((coz) => geriBekleyen.set(s.id, coz));
        const kaydediciHazir = new Promise<void>((coz) => kaydetmeBekleyen.set(s.id, coz));
        ortam.yay('wsp-geri-iste', s.id);
        await geldi;
        await kaydediciHazir;
      }
      for (const s of al().sekmeler.filter((t) => t.tur === 'worksheet' && t.kirli && t.yol)) {
        const kaydet = kaydetmeler.get(s.id);
        if (!kaydet || (await kaydet()) === null) return false;
      }
      return true;
    },
    kayitBosalt: () => kaydedici.bosalt(),
    birak: () => kaydedici.birak(),
  };
}
