// The Instance Viewer's state and loading: showing and leaving a connection (starting only a
// monitor that is not running, stopping only one this viewer started), the tick with its four
// store reads, SQL texts, long operations, the pack queries and the minute-long DBA loop. It
// draws nothing: the view subscribes to its snapshot and calls its operations.
import {
  dbaAlertLog, dbaLongops, dbaOzet, izlemeBaslat, izlemeDurdur, izlemeDurum, izlemeLisansliSorgu, izlemeOzet, izlemeSeri,
  izlemeSqlMetni, izlemeTop, komut, sqlDetay,
} from '../api/komutlar';
import { ayarlar } from '../ayarlar/depo';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { izlemeDeposu } from '../durum/notlar';

export type Satir = Record<string, unknown>;

export interface OlayAdedi {
  olay: string;
  adet: number;
  sinif: string;
}
export interface Anlik {
  aktif?: number;
  bloklu?: number;
  metrik?: Record<string, number>;
  olaylar?: OlayAdedi[];
}
export interface SeriYaniti {
  zaman?: number[];
  kovaSn?: number;
  siniflar?: Record<string, number[]>;
  aktif?: number[];
  bloklu?: number[];
  metrik?: Record<string, number[]>;
  anlik?: Anlik | null;
}
export interface CanliOturum {
  sid: number;
  kullanici: string;
  program: string;
  modul: string;
  sinif: string;
  olay: string | null;
  sqlId: string;
  bloklayan: number | null;
}
export interface TopSql {
  sqlId: string;
  adet: number;
  cpu: number;
  oturum: number;
  kullanici: string;
}
export interface TopYaniti {
  ornek?: number;
  bas?: number;
  son?: number;
  sqller?: TopSql[];
}
interface DurumYaniti {
  aktifler?: { baglanti: string; backoff?: boolean; sonSureMs?: number; aralikSn?: number; kaydediyor?: boolean; sonHata?: string | null }[];
  lisans?: boolean;
}

export const PENCERELER = [5, 15, 60, 360] as const;
export const YENILEMELER = [1, 2, 5] as const;
export type SiraAnahtari = 'adet' | 'cpu';
export type SqlEylemi = 'plan' | 'tuning';

export interface IzlemeVerisi {
  pencere: number;
  yenileme: number;
  seri: SeriYaniti | null;
  ozet: { canli?: CanliOturum[] } | null;
  top: TopYaniti | null;
  sonSureMs: number | null;
  aralikSn: number | null;
  lisans: boolean | null;
  instance: Satir | null;
  sayac: Satir | null;
  tablespace: Satir[];
  joblar: Satir[];
  alert: Satir[];
  longops: Satir[];
  ash: Satir[] | null;
  sqlmon: Satir[] | null;
  paketHata: string | null;
  sira: SiraAnahtari;
  metinler: Readonly<Record<string, Satir>>;
  cizimMs: number | null;
  hata: string | null;
  /** The monitor samples but its store refuses the samples: why (the last error), else null. */
  yazmaHatasi: string | null;
  dilim: [number, number] | null;
}

const BASLANGIC: IzlemeVerisi = {
  pencere: 60, yenileme: 2, seri: null, ozet: null, top: null, sonSureMs: null, aralikSn: null, lisans: null,
  instance: null, sayac: null, tablespace: [], joblar: [], alert: [], longops: [], ash: null, sqlmon: null,
  paketHata: null, sira: 'adet', metinler: {}, cizimMs: null, hata: null, yazmaHatasi: null, dilim: null,
};

/** The commands the viewer calls; the real ones by default, stand-ins in the unit tests. */
export interface IzlemeKomutlari {
  durum: (b: string | null) => Promise<unknown>;
  baslat: (b: string, aralikSn: number, saklamaGun: number) => Promise<unknown>;
  durdur: (b: string) => Promise<unknown>;
  seri: (b: string, dakika: number) => Promise<unknown>;
  ozet: (b: string, dakika: number) => Promise<unknown>;
  top: (b: string, bas: number, son: number) => Promise<unknown>;
  sqlMetni: (b: string, idler: string[]) => Promise<unknown>;
  longops: (b: string) => Promise<unknown>;
  paket: (b: string, tur: string) => Promise<unknown>;
  dbaOzet: (b: string) => Promise<unknown>;
  tablespace: (b: string) => Promise<unknown>;
  joblar: (b: string) => Promise<unknown>;
  alert: (b: string) => Promise<unknown>;
  sqlDetay: (b: string, id: string) => Promise<Satir | null>;
  panoyaYaz: (metin: string) => Promise<void>;
}

export const GERCEK_KOMUTLAR: IzlemeKomutlari = {
  durum: (b) => izlemeDurum(b),
  baslat: (b, a, s) => izlemeBaslat(b, a, s),
  durdur: (b) => izlemeDurdur(b),
  seri: (b, d) => izlemeSeri(b, d),
  ozet: (b, d) => izlemeOzet(b, d),
  top: (b, bas, son) => izlemeTop(b, bas, son),
  sqlMetni: (b, idler) => izlemeSqlMetni(b, idler),
  longops: (b) => dbaLongops(b, 0),
  paket: (b, tur) => izlemeLisansliSorgu(b, tur),
  dbaOzet: (b) => dbaOzet(b),
  tablespace: (b) => komut('dba_tablespace', { baglanti: b }),
  joblar: (b) => komut('dba_joblar', { baglanti: b }),
  alert: (b) => dbaAlertLog(b, 'ORA-', 5),
  sqlDetay: (b, id) => sqlDetay(b, id),
  // the same clipboard path as the result grid's copy
  panoyaYaz: (metin) => globalThis.navigator.clipboard.writeText(metin),
};

/**
 * The marks every viewer of the page shares, so that a viewer taken down and put up again for
 * the same connection within one turn neither stops nor starts its monitor: how many viewers
 * show each connection, and the connections whose monitor a viewer started and has not stopped.
 */
export class IzlemeIsaretleri {
  readonly gosterenler = new Map<string, number>();
  readonly buradaBaslatilan = new Set<string>();
  gosteriliyor(b: string): boolean {
    return (this.gosterenler.get(b) ?? 0) > 0;
  }
  ekle(b: string): void {
    this.gosterenler.set(b, (this.gosterenler.get(b) ?? 0) + 1);
  }
  cikar(b: string): void {
    const n = (this.gosterenler.get(b) ?? 0) - 1;
    if (n > 0) this.gosterenler.set(b, n);
    else this.gosterenler.delete(b);
  }
}
const SAYFA_ISARETLERI = new IzlemeIsaretleri();

export interface IzlemeEvsahibi {
  onMesaj: (metin: string) => void;
  onSqlAc?: (metin: string, baslik: string, eylem?: SqlEylemi) => void;
}

const satirlar = (v: unknown): Satir[] => (Array.isArray(v) ? (v.filter((r) => typeof r === 'object' && r !== null) as Satir[]) : []);
const nesne = <T>(v: unknown): T | null => (typeof v === 'object' && v !== null && !Array.isArray(v) ? (v as T) : null);
/** A database value as text: null and missing read as empty. */
export const hucreMetni = (r: Satir | null | undefined, ad: string): string => {
  const v = r?.[ad];
  return v === null || v === undefined ? '' : String(v);
};

const PAKET_ARALIGI_MS = 60_000;
const DBA_ARALIGI_MS = 60_000;
// A statement the shared pool did not give a text for (not yet visible, aged out, a slow link)
// is asked for again on the next ticks, a few times, then once every pause while it stays in
// the list: a text that shows up later still reaches the table, and an id the database no
// longer knows costs a lookup per pause, not one per tick.
export const METIN_DENEME = 3;
export const METIN_BEKLEME_MS = 30_000;

/** How often an id was answered without a text, and when it may be asked for again. */
interface MetinDenemesi {
  bos: number;
  sonraki: number;
}

export class IzlemeDenetcisi {
  private veri: IzlemeVerisi = BASLANGIC;
  private readonly dinleyiciler = new Set<() => void>();
  private gosterilen: string | null = null;
  private tikSuruyor = false;
  private yanitZamani: number | null = null;
  private sonPaket = 0;
  private zamanlayici: ReturnType<typeof setInterval> | null = null;
  private dbaZamanlayici: ReturnType<typeof setInterval> | null = null;
  private dbaKusak = 0;
  private kapali = false;
  private metinDenemeleri = new Map<string, MetinDenemesi>();
  /** Ids asked for on their own since a lookup that held them was refused. */
  private tekTekSorulan = new Set<string>();

  constructor(
    private evsahibi: IzlemeEvsahibi,
    private readonly k: IzlemeKomutlari = GERCEK_KOMUTLAR,
    private readonly isaretler: IzlemeIsaretleri = SAYFA_ISARETLERI,
  ) {}

  // ---- the snapshot the view reads ----
  al = (): IzlemeVerisi => this.veri;
  abone = (f: () => void): (() => void) => {
    this.dinleyiciler.add(f);
    return () => void this.dinleyiciler.delete(f);
  };
  evsahibiAyarla(e: IzlemeEvsahibi): void {
    this.evsahibi = e;
  }
  get baglanti(): string | null {
    return this.gosterilen;
  }
  private degistir(kismi: Partial<IzlemeVerisi>): void {
    this.veri = { ...this.veri, ...kismi };
    for (const f of [...this.dinleyiciler]) f();
  }

  // ---- showing and leaving ----
  /** Shows a connection (none: shows nothing), leaving the one shown before. */
  baglantiAyarla(b: string | null): void {
    if (b === this.gosterilen) return;
    if (this.gosterilen !== null) this.birak();
    if (b === null) return;
    // what the old connection's pack queries and texts read must not show under the new one
    this.degistir({ ash: null, sqlmon: null, paketHata: null, metinler: {} });
    this.metinDenemeleri = new Map();
    this.tekTekSorulan = new Set();
    this.sonPaket = 0;
    void this.goster(b);
    this.zamanlayiciKur();
    this.dbaDongusuKur();
  }

  /** Takes the viewer down: leaves its connection and stops its timers. */
  kapat(): void {
    this.kapali = true;
    this.birak();
    this.dinleyiciler.clear();
  }

  private async goster(b: string): Promise<void> {
    this.gosterilen = b;
    this.isaretler.ekle(b);
    try {
      const d = nesne<DurumYaniti>(await this.k.durum(b));
      const calisiyor = (d?.aktifler ?? []).some((a) => a.baglanti === b);
      if (!calisiyor && !this.isaretler.buradaBaslatilan.has(b)) {
        const a = ayarlar();
        await this.k.baslat(b, a.izlemeAralikSn, a.izlemeSaklamaGun);
        this.isaretler.buradaBaslatilan.add(b);
        if (!this.isaretler.gosteriliyor(b)) {
          // taken down or moved on while the start ran: stop what nobody shows
          this.isaretler.buradaBaslatilan.delete(b);
          await this.k.durdur(b).catch(() => undefined);
          return;
        }
      }
      await this.gostergeyiYenile();
    } catch (e) {
      if (this.gosterilen !== b) return;
      const metin = cevir('iv.baslatilamadi', hataMetni(e));
      this.degistir({ hata: metin });
      this.evsahibi.onMesaj(metin);
    }
  }

  private async gostergeyiYenile(): Promise<void> {
    const d = nesne<DurumYaniti>(await this.k.durum(null));
    const aktifler = d?.aktifler ?? [];
    izlemeDeposu.ayarla({ kaydedenler: aktifler.map((a) => String(a.baglanti)), backoff: aktifler.some((a) => a.backoff === true) });
  }

  private birak(): void {
    const b = this.gosterilen;
    this.gosterilen = null;
    this.zamanlayiciDurdur();
    this.dbaKusak++;
    if (this.dbaZamanlayici !== null) clearInterval(this.dbaZamanlayici);
    this.dbaZamanlayici = null;
    if (b === null) return;
    this.isaretler.cikar(b);
    // a turn later, so that a remount for the same connection within one turn does nothing
    setTimeout(() => {
      if (this.isaretler.gosteriliyor(b) || !this.isaretler.buradaBaslatilan.has(b)) return;
      this.isaretler.buradaBaslatilan.delete(b);
      void this.k
        .durdur(b)
        .catch(() => undefined)
        .then(() => this.gostergeyiYenile())
        .catch(() => undefined);
    }, 0);
  }

  // ---- controls ----
  pencereSec(n: number): void {
    this.degistir({ pencere: n });
    this.zamanlayiciKur();
  }
  yenilemeSec(n: number): void {
    this.degistir({ yenileme: n });
    this.zamanlayiciKur();
  }
  dilimSec(d: [number, number] | null): void {
    this.degistir({ dilim: d });
    void this.tik();
  }
  siraSec(s: SiraAnahtari): void {
    this.degistir({ sira: s });
  }

  private zamanlayiciDurdur(): void {
    if (this.zamanlayici !== null) clearInterval(this.zamanlayici);
    this.zamanlayici = null;
  }
  private zamanlayiciKur(): void {
    this.zamanlayiciDurdur();
    if (this.gosterilen === null || this.kapali) return;
    void this.tik();
    this.zamanlayici = setInterval(() => void this.tik(), this.veri.yenileme * 1000);
  }

  // ---- the tick ----
  /** One redraw of the shown connection; skipped while the previous one still runs. */
  async tik(): Promise<void> {
    const b = this.gosterilen;
    if (this.tikSuruyor || b === null) return;
    this.tikSuruyor = true;
    try {
      const simdi = Math.floor(Date.now() / 1000);
      const { pencere, dilim } = this.veri;
      const [bas, son] = dilim ?? [simdi - pencere * 60, simdi];
      let yanitlar: unknown[];
      try {
        yanitlar = await Promise.all([this.k.seri(b, pencere), this.k.ozet(b, pencere), this.k.durum(b), this.k.top(b, bas, son)]);
      } catch (e) {
        this.degistir({ hata: hataMetni(e) });
        return;
      }
      this.yanitZamani = performance.now();
      const [seri, ozet, durum, top] = yanitlar;
      const d = nesne<DurumYaniti>(durum);
      const benim = (d?.aktifler ?? []).find((a) => a.baglanti === b);
      const topY = nesne<TopYaniti>(top);
      this.degistir({
        seri: nesne<SeriYaniti>(seri),
        ozet: nesne(ozet),
        top: topY,
        sonSureMs: typeof benim?.sonSureMs === 'number' ? benim.sonSureMs : null,
        aralikSn: typeof benim?.aralikSn === 'number' ? benim.aralikSn : null,
        lisans: typeof d?.lisans === 'boolean' ? d.lisans : null,
        yazmaHatasi: benim?.kaydediyor === false ? (typeof benim.sonHata === 'string' ? benim.sonHata : '') : null,
      });
      this.paketSorgulari(b);
      this.degistir({ hata: null });
      // The reads every tick makes after its answers (the long operations, the texts of new
      // statements) go out a task later, once the page has drawn the answers: the back end's
      // work on them would otherwise share the processor with the drawing.
      setTimeout(() => {
        if (this.kapali || this.gosterilen !== b) return;
        this.metinleriIste(b, topY);
        this.k.longops(b).then(
          (r) => this.degistir({ longops: satirlar(r) }),
          () => undefined,
        );
      }, 0);
    } finally {
      this.tikSuruyor = false;
    }
  }

  /**
   * Whether an id's text is still to be asked for: never asked, or asked without getting a text
   * (answered without one or refused) and due again.
   */
  private metinGerekli(id: string, simdi: number): boolean {
    const d = this.metinDenemeleri.get(id);
    if (d !== undefined) return simdi >= d.sonraki;
    return !(id in this.veri.metinler);
  }

  /** One more lookup of `id` that gave no text: the next comes on the next tick, or after the pause. */
  private static metinGelmedi(denemeler: Map<string, MetinDenemesi>, id: string, an: number): void {
    const bos = (denemeler.get(id)?.bos ?? 0) + 1;
    denemeler.set(id, { bos, sonraki: bos < METIN_DENEME ? an : an + METIN_BEKLEME_MS });
  }

  private metinleriIste(b: string, top: TopYaniti | null): void {
    const simdi = Date.now();
    const idler = [...new Set((top?.sqller ?? []).map((s) => s.sqlId).filter((id) => typeof id === 'string' && this.metinGerekli(id, simdi)))];
    if (!idler.length) return;
    // the ids of a refused lookup are asked for one by one from then on: the lookup is one
    // statement, and a cursor whose figures the database cannot give refuses it for all of them
    const tek = idler.filter((id) => this.tekTekSorulan.has(id));
    const birlikte = idler.filter((id) => !this.tekTekSorulan.has(id));
    for (const id of tek) this.metinleriSor(b, [id]);
    if (birlikte.length) this.metinleriSor(b, birlikte);
  }

  private metinleriSor(b: string, idler: string[]): void {
    const denemeler = this.metinDenemeleri;
    const tekTek = this.tekTekSorulan;
    this.k.sqlMetni(b, idler).then(
      (y) => {
        // answers of a connection left meanwhile do not land under the new one
        if (denemeler !== this.metinDenemeleri) return;
        const cevap = nesne<Record<string, Satir>>(y) ?? {};
        const yeni: Record<string, Satir> = { ...this.veri.metinler };
        const an = Date.now();
        for (const id of idler) {
          const satir = nesne<Satir>(cevap[id]);
          if (satir && hucreMetni(satir, 'METIN') !== '') {
            yeni[id] = satir;
            denemeler.delete(id);
            continue;
          }
          // a row without a text keeps its figures; the text is asked for again
          if (!(id in yeni) || hucreMetni(yeni[id], 'METIN') === '') yeni[id] = satir ?? { SQL_ID: id, METIN: '' };
          IzlemeDenetcisi.metinGelmedi(denemeler, id, an);
        }
        this.degistir({ metinler: yeni });
      },
      // a refused lookup (the link, the database) counts as one without texts: asked again as
      // often, not on every tick for as long as it fails
      () => {
        if (denemeler !== this.metinDenemeleri) return;
        const an = Date.now();
        for (const id of idler) {
          if (idler.length > 1) tekTek.add(id);
          IzlemeDenetcisi.metinGelmedi(denemeler, id, an);
        }
      },
    );
  }

  private paketSorgulari(b: string): void {
    if (this.veri.lisans !== true) {
      if (this.veri.ash !== null || this.veri.sqlmon !== null) this.degistir({ ash: null, sqlmon: null });
      return;
    }
    const simdi = Date.now();
    if (simdi - this.sonPaket <= PAKET_ARALIGI_MS) return;
    this.sonPaket = simdi;
    Promise.all([this.k.paket(b, 'ash_ozet'), this.k.paket(b, 'sqlmon_liste')]).then(
      ([ash, sqlmon]) => this.degistir({ ash: satirlar(ash), sqlmon: satirlar(sqlmon), paketHata: null }),
      (e: unknown) => this.degistir({ paketHata: hataMetni(e) }),
    );
  }

  /**
   * Called by the view once a new series is in the page, before it is painted. The draw time runs
   * from the tick's answers to the finished layout of what they drew: `duzen` makes the page lay
   * itself out, so the page's own style and layout of the charts count, not only the script that
   * built them; painting the frame is the engine's and is left out.
   */
  cizildi(duzen: () => void = () => undefined): void {
    const bas = this.yanitZamani;
    if (bas === null) return;
    this.yanitZamani = null;
    duzen();
    const ms = performance.now() - bas;
    if (!this.kapali) this.degistir({ cizimMs: ms });
  }

  // ---- the DBA loop ----
  private dbaDongusuKur(): void {
    const kusak = ++this.dbaKusak;
    if (this.dbaZamanlayici !== null) clearInterval(this.dbaZamanlayici);
    void this.dbaGecisi(kusak);
    this.dbaZamanlayici = setInterval(() => void this.dbaGecisi(kusak), DBA_ARALIGI_MS);
  }

  private async dbaGecisi(kusak: number): Promise<void> {
    const b = this.gosterilen;
    if (b === null) return;
    const gecerli = () => kusak === this.dbaKusak && !this.kapali;
    const adim = async (cagri: () => Promise<unknown>, uygula: (y: unknown) => void) => {
      if (!gecerli()) return;
      try {
        const y = await cagri();
        if (gecerli() && y !== null && y !== undefined) uygula(y);
      } catch {
        // the earlier rows stay
      }
    };
    await adim(
      () => this.k.dbaOzet(b),
      (y) => {
        const o = nesne<{ instance?: unknown; sayaclar?: unknown }>(y);
        this.degistir({ instance: satirlar(o?.instance)[0] ?? null, sayac: satirlar(o?.sayaclar)[0] ?? null });
      },
    );
    await adim(() => this.k.tablespace(b), (y) => this.degistir({ tablespace: satirlar(y) }));
    await adim(() => this.k.joblar(b), (y) => this.degistir({ joblar: satirlar(y) }));
    await adim(() => this.k.alert(b), (y) => this.degistir({ alert: satirlar(y) }));
  }

  // ---- SQL ----
  private async tamMetin(id: string, kisa: string): Promise<string> {
    const b = this.gosterilen;
    let satir: Satir | null = null;
    if (b !== null) satir = await this.k.sqlDetay(b, id).catch(() => null);
    const tam = hucreMetni(satir, 'SQL_FULLTEXT');
    return tam || kisa || '';
  }

  async sqlAc(id: string, kisa: string, eylem?: SqlEylemi): Promise<void> {
    const ac = this.evsahibi.onSqlAc;
    if (!ac) return;
    const metin = await this.tamMetin(id, kisa);
    if (!metin) {
      this.evsahibi.onMesaj(cevir('iv.sql-metni-yok', id));
      return;
    }
    ac(`-- SQL_ID: ${id}\n${metin}`, id, eylem);
  }

  async sqlKopyala(id: string, kisa: string): Promise<void> {
    const metin = await this.tamMetin(id, kisa);
    if (!metin) {
      this.evsahibi.onMesaj(cevir('iv.sql-metni-yok', id));
      return;
    }
    await this.k.panoyaYaz(metin).then(
      () => this.evsahibi.onMesaj(cevir('iv.sql-kopyalandi', id)),
      () => undefined,
    );
  }

  /** Writes a card's value to the clipboard. */
  degerKopyala(metin: string): void {
    void this.k.panoyaYaz(metin).catch(() => undefined);
  }
}
