// What the DBA panel decides without drawing: its tabs, the loader that keeps one load in
// flight, the sessions' search and count, the lock tree, the alert classes, the kill
// confirmation and the reload on becoming visible.
import type { SozlukSatiri } from '../api/komutlar';

export type DbaSekmesi =
  | 'ozet' | 'izleme' | 'oturumlar' | 'kilitler' | 'alert' | 'awr' | 'profiler' | 'redoundo' | 'tablespace' | 'cop'
  | 'joblar' | 'aq' | 'parametre' | 'kullanicilar' | 'rman' | 'invalid' | 'resourceManager' | 'audit' | 'raporlar';

export interface SekmeTanimi {
  sekme: DbaSekmesi;
  etiket: string;
  kisa: string;
  oncelik: number;
  ikon: string;
}

const s = (sekme: DbaSekmesi, etiket: string, oncelik: number, ikon: string): SekmeTanimi => ({ sekme, etiket, kisa: `dba.kisa.${sekme}`, oncelik, ikon });

export const GRUPLAR: readonly { baslik: string; sekmeler: readonly SekmeTanimi[] }[] = [
  { baslik: 'dba.grup-durum', sekmeler: [s('ozet', 'dba.ozet', 1, 'ozet'), s('izleme', 'izleme.baslik', 2, 'izleme'), s('oturumlar', 'dba.oturumlar', 1, 'oturumlar'), s('kilitler', 'dba.kilitler', 1, 'kilit'), s('alert', 'dba.alert', 2, 'alert')] },
  { baslik: 'dba.grup-performans', sekmeler: [s('awr', 'dba.awr', 1, 'awr'), s('profiler', 'dba.profiler', 2, 'izleme'), s('redoundo', 'dba.redoundo', 3, 'redoundo')] },
  { baslik: 'dba.grup-depolama', sekmeler: [s('tablespace', 'dba.tablespace', 1, 'tablespace'), s('cop', 'dba.cop', 3, 'cop')] },
  { baslik: 'dba.grup-zamanlama', sekmeler: [s('joblar', 'dba.joblar', 2, 'joblar'), s('aq', 'dba.aq', 3, 'aq')] },
  {
    baslik: 'dba.grup-yonetim',
    sekmeler: [
      s('parametre', 'dba.parametre', 2, 'parametre'), s('kullanicilar', 'dba.kullanicilar', 3, 'kullanicilar'), s('rman', 'dba.rman', 3, 'rman'),
      s('invalid', 'dba.invalid', 2, 'invalid'), s('resourceManager', 'dba.resource-manager', 3, 'resourceManager'), s('audit', 'dba.audit', 3, 'bul'),
      s('raporlar', 'dba.raporlar', 2, 'raporlar'),
    ],
  },
];

export const TUM_SEKMELER: readonly DbaSekmesi[] = GRUPLAR.flatMap((g) => g.sekmeler.map((t) => t.sekme));

/** The tabs this version draws; the others say "not available". */
export const HAZIR_SEKMELER: ReadonlySet<DbaSekmesi> = new Set(['ozet', 'izleme', 'oturumlar', 'kilitler', 'alert', 'awr', 'profiler', 'redoundo', 'raporlar']);

/** Tabs that load nothing through the loader: their views fetch their own data. */
export const YUKLEMESIZ: ReadonlySet<DbaSekmesi> = new Set(['izleme', 'awr', 'raporlar', 'profiler']);

/** Reloaded on becoming visible after 1 s; every other tab after 30 s. */
const CANLI: ReadonlySet<DbaSekmesi> = new Set(['ozet', 'oturumlar', 'kilitler']);

export function gorununceYukle(sekme: DbaSekmesi, sonYenileme: number | null, simdi: number): boolean {
  if (sonYenileme === null) return true;
  return simdi - sonYenileme > (CANLI.has(sekme) ? 1000 : 30000);
}

export interface YukleyiciAyari<T> {
  /** The connection at this moment, or null. */
  baglanti(): string | null;
  /** Loads the current tab for a connection; its reply. */
  yukle(baglanti: string): Promise<T>;
  basarili(baglanti: string, veri: T, ms: number): void;
  basarisiz(baglanti: string, hata: unknown): void;
  simdi?: () => number;
}

/**
 * The tab loader: one load in flight; a trigger during a load is remembered once and loads
 * again when it ends, with what is current then. A reply for a connection no longer active is
 * dropped (`basarili`/`basarisiz` are not called with it).
 */
export function yukleyiciKur<T>(a: YukleyiciAyari<T>): () => void {
  let calisiyor = false;
  let yeniden = false;
  const simdi = a.simdi ?? (() => performance.now());
  const calistir = (): void => {
    const b = a.baglanti();
    if (b === null) return;
    if (calisiyor) {
      yeniden = true;
      return;
    }
    calisiyor = true;
    const bas = simdi();
    const bitir = () => {
      calisiyor = false;
      if (yeniden) {
        yeniden = false;
        calistir();
      }
    };
    let p: Promise<T>;
    try {
      p = a.yukle(b);
    } catch (e) {
      p = Promise.reject(e);
    }
    p.then(
      (v) => {
        if (a.baglanti() === b) a.basarili(b, v, simdi() - bas);
        bitir();
      },
      (e: unknown) => {
        if (a.baglanti() === b) a.basarisiz(b, e);
        bitir();
      },
    );
  };
  return calistir;
}

export const hucre = (satir: SozlukSatiri | undefined, ad: string): string => {
  const v = satir?.[ad];
  return v === null || v === undefined ? '' : String(v);
};

/**
 * The sessions the search shows: all for a blank search, else those whose user, machine,
 * program, statement or SID hold the text. Case is folded without the UI locale: in Turkish,
 * "ADMIN" lower-cased by the locale is "admın" and would never match "admin".
 */
export function oturumAra(satirlar: readonly SozlukSatiri[], arama: string): readonly SozlukSatiri[] {
  if (arama.trim() === '') return satirlar;
  const aranan = katla(arama);
  return satirlar.filter((r) => oturumMetni(r).includes(aranan));
}

// A row's searched text, folded once per row: a reply's rows are never changed, and each
// keystroke would fold the statements of every session again.
const oturumMetinleri = new WeakMap<SozlukSatiri, string>();
function oturumMetni(r: SozlukSatiri): string {
  let m = oturumMetinleri.get(r);
  if (m === undefined) {
    m = katla(['USERNAME', 'MACHINE', 'PROGRAM', 'SQL_TEXT', 'SID'].map((k) => hucre(r, k)).join(' '));
    oturumMetinleri.set(r, m);
  }
  return m;
}

function katla(m: string): string {
  // the root locale's folding, and the dotless and dotted i of Turkish to plain i
  return m.toLowerCase().replace(/ı/g, 'i').replace(/i̇/g, 'i');
}

export function aktifSayisi(satirlar: readonly SozlukSatiri[]): number {
  return satirlar.filter((r) => hucre(r, 'STATUS') === 'ACTIVE').length;
}

/** A blocking session named in the row (not empty, not 0). */
export function bloklayan(r: SozlukSatiri): string {
  const b = hucre(r, 'BLOCKING_SESSION').trim();
  return b === '' || b === '0' ? '' : b;
}

export interface KilitDugumu {
  satir: SozlukSatiri;
  bekleyenler: KilitDugumu[];
}

/**
 * The chain as a tree: every waiter under its blocker at any depth; a row whose blocker is not
 * listed (a cycle, a blocker on another instance) is a head. Each row is drawn once, so a cycle
 * ends where it comes round.
 */
export function kilitAgaci(zincir: readonly SozlukSatiri[]): KilitDugumu[] {
  const sidler = new Set(zincir.map((r) => hucre(r, 'SID')));
  const altlar = new Map<string, SozlukSatiri[]>();
  for (const r of zincir) {
    const b = bloklayan(r);
    if (b && sidler.has(b)) altlar.set(b, [...(altlar.get(b) ?? []), r]);
  }
  const cizilen = new Set<SozlukSatiri>();
  const dugum = (r: SozlukSatiri): KilitDugumu => {
    cizilen.add(r);
    const bekleyenler: KilitDugumu[] = [];
    for (const x of altlar.get(hucre(r, 'SID')) ?? []) if (!cizilen.has(x)) bekleyenler.push(dugum(x));
    return { satir: r, bekleyenler };
  };
  const kokler: KilitDugumu[] = [];
  for (const r of zincir) {
    const b = bloklayan(r);
    if (!b || !sidler.has(b)) kokler.push(dugum(r));
  }
  // a cycle has no head: its first row in reply order is drawn as one
  for (const r of zincir) if (!cizilen.has(r)) kokler.push(dugum(r));
  return kokler;
}

export type AlertSinifi = 'hata' | 'uyari' | 'normal';

export function alertSinifi(r: SozlukSatiri): AlertSinifi {
  const seviye = hucre(r, 'SEVIYE').trim();
  if (seviye === '1' || seviye === '2') return 'hata';
  if (seviye === '8' || /\bORA-\d{5}\b/.test(hucre(r, 'MESAJ'))) return 'uyari';
  return 'normal';
}

/** The kill button: the typed SID, trimmed, is the session's exactly; on production the box too. */
export function killEtkin(yazilan: string, sid: string, prod: boolean, prodKabul: boolean): boolean {
  return yazilan.trim() === sid && sid !== '' && (!prod || prodKabul);
}

/** Idle time as minutes and seconds with one decimal: 125 → "2:05.0". */
export function bostaSure(saniye: number): string {
  const dk = Math.floor(saniye / 60);
  const sn = saniye - dk * 60;
  return `${dk}:${sn.toFixed(1).padStart(4, '0')}`;
}
