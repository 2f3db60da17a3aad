// What the AWR / ADDM tab and the Reports tab decide without drawing: the commands they call, the
// default snapshot pair and the duration between two snapshots, the report library in local
// storage with its built-in reports, display names and grouping, the exchange file, CSV text and
// the PDF of a result.
import { komut, type SozlukSatiri } from '../api/komutlar';
import { cevir, veriAdiCevir } from '../dil/cevir';
import { pdfOlustur } from '../grid/pdf';

// ---- commands

export const dbaAwrSnapshotlar = (baglanti: string) => komut<'dba_awr_snapshotlar', SozlukSatiri[]>('dba_awr_snapshotlar', { baglanti });
// Without a database and instance the back end takes the connected ones.
export const dbaAwrRapor = (baglanti: string, baslangicSnap: number, bitisSnap: number, bicim: AwrBicimi = 'html', ornek?: AwrOrnekSecimi | null) =>
  komut<'dba_awr_rapor', string>('dba_awr_rapor', { baglanti, baslangicSnap, bitisSnap, bicim, ...ornekArgumanlari(ornek) });
export const dbaAddmRapor = (baglanti: string, baslangicSnap: number, bitisSnap: number, ornek?: AwrOrnekSecimi | null) =>
  komut<'dba_addm_rapor', string>('dba_addm_rapor', { baglanti, baslangicSnap, bitisSnap, ...ornekArgumanlari(ornek) });
export const dbaRaporCalistir = (baglanti: string, sql: string) => komut<'dba_rapor_calistir', SozlukSatiri[]>('dba_rapor_calistir', { baglanti, sql });
export const raporTanimlariDosyasiAc = () =>
  komut<'rapor_ice_aktar_dosyasi_ac', { yol?: string; icerik?: unknown } | null>('rapor_ice_aktar_dosyasi_ac');
export const metinKaydet = (icerik: string, onerilenAd: string) =>
  komut<'dosya_kaydet', { ad?: string } | null>('dosya_kaydet', { icerik, yol: null, onerilenAd });
export const baytKaydet = (icerikB64: string, onerilenAd: string) =>
  komut<'dosya_kaydet_ikili', { ad?: string; yol?: string } | null>('dosya_kaydet_ikili', { icerikB64, onerilenAd });

// ---- AWR / ADDM

export type AwrBicimi = 'html' | 'metin';

/** A member of a row as text: missing or null as empty. */
export function deger(satir: SozlukSatiri | undefined, ad: string): string {
  const v = satir?.[ad];
  if (v === null || v === undefined) return '';
  return typeof v === 'object' ? JSON.stringify(v) : String(v);
}

/** A database and instance to report on, as the commands take them. */
export interface AwrOrnekSecimi {
  dbid: number;
  instance: number;
}

function ornekArgumanlari(o: AwrOrnekSecimi | null | undefined): { dbid?: number; instance?: number } {
  return o ? { dbid: o.dbid, instance: o.instance } : {};
}

/** A database and instance whose snapshots the repository holds. */
export interface AwrOrnegi {
  /** "dbid/instance", the choice's value */
  anahtar: string;
  dbid: string;
  instance: string;
  /** the database and instance the session is connected to */
  guncel: boolean;
}

const ornekAnahtari = (s: SozlukSatiri) => `${deger(s, 'DBID')}/${deger(s, 'INSTANCE_NUMBER')}`;

/**
 * The databases and instances of the snapshot rows, each once: the connected one first, the
 * others (a cluster's other instances, imported snapshots) in the order the rows name them.
 */
export function awrOrnekleri(satirlar: readonly SozlukSatiri[]): AwrOrnegi[] {
  const gorulen = new Map<string, AwrOrnegi>();
  for (const s of satirlar) {
    const anahtar = ornekAnahtari(s);
    const o = gorulen.get(anahtar);
    const guncel = deger(s, 'GUNCEL') === '1';
    if (o) o.guncel ||= guncel;
    else gorulen.set(anahtar, { anahtar, dbid: deger(s, 'DBID'), instance: deger(s, 'INSTANCE_NUMBER'), guncel });
  }
  const liste = [...gorulen.values()];
  return [...liste.filter((o) => o.guncel), ...liste.filter((o) => !o.guncel)];
}

/** The rows of the instance chosen by its key. */
export function ornekSatirlari(satirlar: readonly SozlukSatiri[], anahtar: string): SozlukSatiri[] {
  return satirlar.filter((s) => ornekAnahtari(s) === anahtar);
}

/**
 * What the commands are given for the chosen instance: nothing for the connected one (the back
 * end finds it itself, in the container that holds its snapshots), its two numbers otherwise.
 */
export function ornekSecimi(o: AwrOrnegi | undefined): AwrOrnekSecimi | null {
  if (!o || o.guncel) return null;
  const dbid = Number(o.dbid);
  const instance = Number(o.instance);
  if (o.dbid === '' || o.instance === '' || !Number.isSafeInteger(dbid) || !Number.isSafeInteger(instance)) return null;
  return { dbid, instance };
}

/** The pair chosen when none is: the newest snapshot as the end, the one before it as the begin. */
export function varsayilanCift(satirlar: readonly SozlukSatiri[]): { bas: string; bit: string } | null {
  if (satirlar.length === 0) return null;
  return { bit: deger(satirlar[0], 'SNAP_ID'), bas: deger(satirlar[satirlar.length > 1 ? 1 : 0], 'SNAP_ID') };
}

const ZAMAN = /^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d)$/;

function zamanOku(m: string): number | null {
  const r = ZAMAN.exec(m);
  if (!r) return null;
  const t = new Date(Number(r[1]), Number(r[2]) - 1, Number(r[3]), Number(r[4]), Number(r[5])).getTime();
  return Number.isNaN(t) ? null : t;
}

/** Whole hours and minutes from the begin's end to the end's end; null when unreadable or not after. */
export function awrSuresi(bas: SozlukSatiri | undefined, bit: SozlukSatiri | undefined): { saat: number; dakika: number } | null {
  const a = zamanOku(deger(bas, 'BITIS'));
  const b = zamanOku(deger(bit, 'BITIS'));
  if (a === null || b === null || b <= a) return null;
  const dk = Math.round((b - a) / 60000);
  return { saat: Math.floor(dk / 60), dakika: dk % 60 };
}

/** Both chosen, and the begin's number below the end's. */
export function aralikGecerli(bas: string, bit: string): boolean {
  if (bas === '' || bit === '') return false;
  const a = Number(bas);
  const b = Number(bit);
  return Number.isFinite(a) && Number.isFinite(b) && a < b;
}

export function raporDosyaAdi(tur: 'awr' | 'addm', bicim: AwrBicimi, bas: string, bit: string): string {
  return `${tur}_${bas}_${bit}${bicim === 'html' ? '.html' : '.txt'}`;
}

/**
 * Inside the report's frame a link to "#x" scrolls to the element with that id (or the first one
 * named so); any other link does nothing. The frame runs no script: this handler of the page
 * reaches its document because the frame shares the page's origin.
 */
export function cerceveTiklamasi(belge: Document, olay: MouseEvent): void {
  const hedef = olay.target;
  if (!hedef || typeof (hedef as Element).closest !== 'function') return;
  const a = (hedef as Element).closest('a');
  if (!a) return;
  olay.preventDefault();
  const href = a.getAttribute('href') ?? '';
  if (!href.startsWith('#')) return;
  let ad = href.slice(1);
  try {
    ad = decodeURIComponent(ad);
  } catch {
    /* kept as written */
  }
  const el = belge.getElementById(ad) ?? belge.getElementsByName(ad)[0] ?? null;
  el?.scrollIntoView({ block: 'start' });
}

/** The first piece of a report written into its frame; each next piece is twice the last. */
export const ILK_PARCA = 64 * 1024;

/**
 * The pieces a report is written in: the first `ilk` characters, then each piece twice as long as
 * the one before, never splitting a surrogate pair. The document's top is drawn after the first
 * piece, and a large report is laid out a few times rather than once per piece.
 */
export function raporParcalari(metin: string, ilk = ILK_PARCA): number[] {
  const uzunluk = metin.length;
  const sinirlar: number[] = [];
  let yer = 0;
  let boy = ilk;
  while (yer < uzunluk) {
    let son = Math.min(uzunluk, yer + boy);
    const c = metin.charCodeAt(son - 1);
    if (son < uzunluk && c >= 0xd800 && c <= 0xdbff) son += son - 1 > yer ? -1 : 1;
    sinirlar.push(son);
    yer = son;
    boy *= 2;
  }
  return sinirlar;
}

// ---- the report library

export interface RaporKaydi {
  id: string;
  ad: string;
  kategori: string;
  sql: string;
  eklenme: number;
}

export interface HazirRapor {
  ad: string;
  kategori: string;
  sql: string;
}

export const RAPOR_ANAHTARI = 'dba-raporlari';

export const HAZIR_RAPORLAR: readonly HazirRapor[] = [
  {
    ad: 'Tablespace usage',
    kategori: 'Storage',
    sql: ['SELECT tablespace_name,', '       ROUND(used_space * 8 / 1024, 1) used_mb,', '       ROUND(tablespace_size * 8 / 1024, 1) total_mb', '  FROM dba_tablespace_usage_metrics', ' ORDER BY 1'].join('\n'),
  },
  {
    ad: 'Invalid objects',
    kategori: 'Schema',
    sql: ['SELECT owner, object_name, object_type, status', '  FROM dba_objects', " WHERE status = 'INVALID'", ' ORDER BY owner, object_name'].join('\n'),
  },
  {
    ad: 'Locked or expired users',
    kategori: 'Security',
    sql: ['SELECT username, account_status, profile, lock_date, expiry_date', '  FROM dba_users', " WHERE account_status != 'OPEN'", ' ORDER BY username'].join('\n'),
  },
  {
    ad: 'Top 20 largest tables',
    kategori: 'Storage',
    sql: ['SELECT owner, segment_name, ROUND(bytes / 1024 / 1024, 1) size_mb', '  FROM dba_segments', " WHERE segment_type = 'TABLE'", ' ORDER BY bytes DESC', ' FETCH FIRST 20 ROWS ONLY'].join('\n'),
  },
  {
    ad: 'Blocking sessions',
    kategori: 'Performance',
    sql: ['SELECT sid, serial#, blocking_session, event, seconds_in_wait', '  FROM v$session', ' WHERE blocking_session IS NOT NULL'].join('\n'),
  },
];

const ID_HARFLERI = '0123456789abcdefghijklmnopqrstuvwxyz';

export function yeniId(simdi: number, rastgele: () => number = Math.random): string {
  let ek = '';
  for (let i = 0; i < 6; i++) ek += ID_HARFLERI[Math.floor(rastgele() * ID_HARFLERI.length) % ID_HARFLERI.length];
  return `${simdi}-${ek}`;
}

interface Depo {
  getItem(anahtar: string): string | null;
  setItem(anahtar: string, deger: string): void;
}

/** The saved reports; a missing key or a text that is not JSON reads as none. */
export function kutuphaneOku(depo: Depo = localStorage): RaporKaydi[] {
  const m = depo.getItem(RAPOR_ANAHTARI);
  if (m === null) return [];
  try {
    const v: unknown = JSON.parse(m);
    return Array.isArray(v) ? (v as RaporKaydi[]) : [];
  } catch {
    return [];
  }
}

export function kutuphaneYaz(raporlar: readonly RaporKaydi[], depo: Depo = localStorage): void {
  depo.setItem(RAPOR_ANAHTARI, JSON.stringify(raporlar));
}

export function raporYap(ad: string, kategori: string, sql: string, simdi: number, rastgele?: () => number): RaporKaydi {
  const k = kategori.trim();
  return { id: yeniId(simdi, rastgele), ad: ad.trim(), kategori: k === '' ? 'General' : k, sql, eklenme: Math.floor(simdi / 1000) };
}

export function raporEkle(kayit: RaporKaydi, depo: Depo = localStorage): void {
  kutuphaneYaz([...kutuphaneOku(depo), kayit], depo);
}

export function raporSil(id: string, depo: Depo = localStorage): void {
  kutuphaneYaz(
    kutuphaneOku(depo).filter((r) => r.id !== id),
    depo,
  );
  raporOnaylandi(id, depo);
}

// Reports that came from an exchange file and have not run yet, by id: their SQL is shown for
// confirmation before the first run. Kept beside the library, whose records stay as they are.
export const ONAYSIZ_ANAHTARI = 'dba-raporlari-onaysiz';

export function onaysizlar(depo: Depo = localStorage): Set<string> {
  try {
    const v: unknown = JSON.parse(depo.getItem(ONAYSIZ_ANAHTARI) ?? '[]');
    return new Set(Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : []);
  } catch {
    return new Set();
  }
}

function onaysizYaz(k: ReadonlySet<string>, depo: Depo): void {
  depo.setItem(ONAYSIZ_ANAHTARI, JSON.stringify([...k]));
}

/** The first run of an imported report has been allowed: it no longer asks. */
export function raporOnaylandi(id: string, depo: Depo = localStorage): void {
  const k = onaysizlar(depo);
  if (k.delete(id)) onaysizYaz(k, depo);
}

export const DEGISIM_TURU = 'tessaravondel-dba-raporlari';

/** The exchange file: the saved reports as stored, without the built-in ones. */
export function disaAktarMetni(raporlar: readonly RaporKaydi[]): string {
  return JSON.stringify({ tur: DEGISIM_TURU, surum: 1, raporlar }, null, 2);
}

/** Adds an exchange file's reports whose names are new; counts the added and the skipped. */
export function iceAktar(metin: unknown, simdi: number, depo: Depo = localStorage, rastgele?: () => number): { eklenen: number; atlanan: number } {
  let v: unknown;
  try {
    v = typeof metin === 'string' ? JSON.parse(metin) : undefined;
  } catch {
    return { eklenen: 0, atlanan: 0 };
  }
  const liste = v && typeof v === 'object' ? (v as { raporlar?: unknown }).raporlar : undefined;
  if (!Array.isArray(liste)) return { eklenen: 0, atlanan: 0 };
  const kutuphane = kutuphaneOku(depo);
  const adlar = new Set(kutuphane.map((r) => r.ad));
  let eklenen = 0;
  let atlanan = 0;
  const yeni: RaporKaydi[] = [];
  for (const o of liste) {
    const e = (o && typeof o === 'object' ? o : {}) as Record<string, unknown>;
    const ad = e.ad;
    const sql = e.sql;
    if (typeof ad !== 'string' || ad.trim() === '' || typeof sql !== 'string' || sql.trim() === '' || adlar.has(ad)) {
      atlanan++;
      continue;
    }
    yeni.push(raporYap(ad, typeof e.kategori === 'string' ? e.kategori : 'General', sql, simdi, rastgele));
    adlar.add(ad);
    eklenen++;
  }
  if (yeni.length) {
    kutuphaneYaz([...kutuphane, ...yeni], depo);
    onaysizYaz(new Set([...onaysizlar(depo), ...yeni.map((r) => r.id)]), depo);
  }
  return { eklenen, atlanan };
}

/** A built-in report's name or a category through the message table; unchanged where it has none. */
export const hazirAdi = (ad: string): string => veriAdiCevir('hazir', ad);
export const kategoriAdi = (k: string): string => veriAdiCevir('kategori', k);

export interface RaporGrubu {
  kategori: string;
  hazirlar: HazirRapor[];
  kayitlilar: RaporKaydi[];
}

/** Categories in code-unit order; each with its built-in reports, then the saved ones in library order. */
export function gruplar(kayitlilar: readonly RaporKaydi[], hazirlar: readonly HazirRapor[] = HAZIR_RAPORLAR): RaporGrubu[] {
  const adlar = [...new Set([...hazirlar.map((h) => h.kategori), ...kayitlilar.map((r) => r.kategori)])].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  return adlar.map((k) => ({ kategori: k, hazirlar: hazirlar.filter((h) => h.kategori === k), kayitlilar: kayitlilar.filter((r) => r.kategori === k) }));
}

// ---- a result

/** The columns: the members of the first row in the order they arrive. */
export function kolonlar(satirlar: readonly SozlukSatiri[]): string[] {
  return satirlar.length ? Object.keys(satirlar[0]) : [];
}

function csvHucre(m: string): string {
  return /[",\n]/.test(m) ? `"${m.replace(/"/g, '""')}"` : m;
}

export function csvMetni(satirlar: readonly SozlukSatiri[]): string {
  const k = kolonlar(satirlar);
  return [k.map(csvHucre).join(','), ...satirlar.map((s) => k.map((a) => csvHucre(deger(s, a))).join(','))].join('\n');
}

export function raporPdf(baslik: string, satirlar: readonly SozlukSatiri[], altBaslik: string): Uint8Array {
  const k = kolonlar(satirlar);
  return pdfOlustur(
    baslik,
    k,
    satirlar.map((s) => k.map((a) => deger(s, a))),
    altBaslik,
    cevir('dba.rapor-sonuc-bos'),
  );
}

export function taban64(b: Uint8Array): string {
  let s = '';
  for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode(...b.subarray(i, i + 0x8000));
  return btoa(s);
}
