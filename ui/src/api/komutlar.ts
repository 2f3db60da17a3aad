// Named wrappers of the commands the UI calls. Arguments the caller leaves out travel as null.
// Names, argument keys and their kinds come from the back end's rows (komutlar.uretilen.ts).
import { aktifKullaniciAdiGetir } from './aktif';
import { ddlHedefleri } from './ddlHedefleri';
import { komutCagir, komutHamCagir } from './komut';
import type { KomutAdi, KomutArgumanlari, KomutSonuclari } from './komutlar.uretilen';

export type { KomutAdi, KomutArgumanlari, KomutSonuclari } from './komutlar.uretilen';

/** A command by its row: the name and the argument keys are checked against the back end's. */
export function komut<K extends KomutAdi, T = KomutSonuclari[K]>(
  ad: K,
  ...arg: KomutArgumanlari[K] extends Record<string, never> ? [] : [KomutArgumanlari[K]]
): Promise<T> {
  return komutCagir<T>(ad, ...arg);
}

export const nlsAyarla = (tarih: string, zaman: string) =>
  komut<'nls_ayarla', null>('nls_ayarla', { tarih, zaman });

export const derlemeAyarla = (uyarilar: string, optimizasyon: number, plscope: string, debugBilgisi: boolean) =>
  komut<'derleme_ayarla', null>('derleme_ayarla', { uyarilar, optimizasyon, plscope, debugBilgisi });

export const izlemeLisans = (acik: boolean) => komut<'izleme_lisans', unknown>('izleme_lisans', { acik });

export interface IzlemeDurumu {
  aktifler: { baglanti: string; backoff: boolean }[];
}

export const izlemeDurum = (baglanti: string | null = null) =>
  komut<'izleme_durum', IzlemeDurumu>('izleme_durum', { baglanti });

export const izlemeBaslat = <T = unknown>(baglanti: string, aralikSn: number | null = null, saklamaGun: number | null = null) =>
  komut<'izleme_baslat', T>('izleme_baslat', { baglanti, aralikSn, saklamaGun });
export const izlemeDurdur = (baglanti: string) =>
  komut<'izleme_durdur', { baglanti: string; kaydediyor: false }>('izleme_durdur', { baglanti });
export const izlemeTemizle = (baglanti: string | null = null) => komut<'izleme_temizle', number>('izleme_temizle', { baglanti });
export const izlemeOzet = <T = unknown>(baglanti: string, dakika: number | null = null) =>
  komut<'izleme_ozet', T>('izleme_ozet', { baglanti, dakika });
export const izlemeSeri = <T = unknown>(baglanti: string, dakika: number | null = null) =>
  komut<'izleme_seri', T>('izleme_seri', { baglanti, dakika });
export const izlemeTop = <T = unknown>(baglanti: string, bas: number, son: number) =>
  komut<'izleme_top', T>('izleme_top', { baglanti, bas, son });
export const izlemeLisansliSorgu = <T = unknown>(baglanti: string, tur: string) =>
  komut<'izleme_lisansli_sorgu', T>('izleme_lisansli_sorgu', { baglanti, tur });
export const izlemeSqlMetni = <T = unknown>(baglanti: string, sqlIdler: string[]) =>
  komut<'izleme_sql_metni', T>('izleme_sql_metni', { baglanti, sqlIdler });

export const oracleRpc = <T = unknown>(metod: string, params: object) =>
  komut<'oracle_rpc', T>('oracle_rpc', { metod, params });

/** native menu item id → accelerator text ("" = none). */
export const nativeKisayollariGuncelle = (harita: Record<string, string>) =>
  komut<'native_kisayollari_guncelle', null>('native_kisayollari_guncelle', { harita });

export const olcumKaydet = (olay: string, sureMs: number, detay: string) =>
  komut<'olcum_kaydet', unknown>('olcum_kaydet', { olay, sureMs, detay });

export const ekPencereAc = (etiket: string, istek: unknown) =>
  komut<'ek_pencere_ac', null>('ek_pencere_ac', { etiket, istek });

/** The window's picture as Base64 PNG, without a prefix. */
export const ekranGoruntusu = () => komut<'ekran_goruntusu', string>('ekran_goruntusu');

/** One attachment of an error report, as the back end collects it and takes it back. */
export interface RaporParcasi {
  kimlik: string;
  ad: string;
  tur: string;
  icerik: string;
  boyut: number;
}

export interface RaporFormu {
  baslik: string;
  aciklama: string;
  adimlar: string;
  beklenen: string;
  gerceklesen: string;
  onem: string;
  e_posta: string;
}

export const hataRaporuTopla = (girdi: unknown) => komut<'hata_raporu_topla', RaporParcasi[]>('hata_raporu_topla', { girdi });
export const hataRaporuGonder = (form: RaporFormu, parcalar: RaporParcasi[]) =>
  komut<'hata_raporu_gonder', { id: number; boyut: number }>('hata_raporu_gonder', { form, parcalar });
/** The saved file's path, or null when the user cancelled the dialog. */
export const hataRaporuKaydet = (form: RaporFormu, parcalar: RaporParcasi[]) =>
  komut<'hata_raporu_kaydet', string | null>('hata_raporu_kaydet', { form, parcalar });

/** The request stored for this window, or null. */
export const ekPencereBaslangic = () => komut<'ek_pencere_baslangic', unknown>('ek_pencere_baslangic');

/** A value the page keeps in the data folder, as its JSON text; null when none is kept. */
export const kaliciOku = (ad: string) => komut<'kalici_oku', string | null>('kalici_oku', { ad });

// The row's argument keys, checked against it by their type.
const [KALICI_AD, KALICI_DEGER]: readonly (keyof KomutArgumanlari['kalici_yaz'])[] = ['ad', 'deger'];

/**
 * Keeps a value in the data folder under its name; `json` is the value's JSON text and travels as
 * it is, so a large value is not parsed and written out again on its way. Settles once the value
 * is on the disk.
 */
export const kaliciYaz = (ad: string, json: string) =>
  komutHamCagir<null>('kalici_yaz', `{"${KALICI_AD}":${JSON.stringify(ad)},"${KALICI_DEGER}":${json}}`);

export const senkronBaslat = (ad: string) => komut<'senkron_baslat', unknown>('senkron_baslat', { ad });

export interface IslemDurumu {
  islemli: string[];
  kopuk: string[];
}

const ISLEM_DURUMU_SURE_MS = 3000;

function metinListesi(deger: unknown): string[] {
  return Array.isArray(deger) ? deger.filter((x): x is string => typeof x === 'string') : [];
}

/**
 * Sessions (by name prefix) that hold an open transaction, and those found lost. Never fails
 * and never waits more than 3 s: a question about what could be lost must not block the user.
 */
export function islemDurumu(onek: string): Promise<IslemDurumu> {
  const bos: IslemDurumu = { islemli: [], kopuk: [] };
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  const sure = new Promise<IslemDurumu>((coz) => {
    zamanlayici = setTimeout(() => coz(bos), ISLEM_DURUMU_SURE_MS);
  });
  const cagri = komut<'islemli_oturumlar', unknown>('islemli_oturumlar', { onek }).then(
    (sonuc) => {
      const s = (typeof sonuc === 'object' && sonuc !== null ? sonuc : {}) as Record<string, unknown>;
      return { islemli: metinListesi(s.islemli), kopuk: metinListesi(s.kopuk) };
    },
    () => bos,
  );
  return Promise.race([cagri, sure]).finally(() => clearTimeout(zamanlayici));
}

export const islemliOturumlar = (onek: string) => islemDurumu(onek).then((d) => d.islemli);

// ---- worksheet

export const wsDevam = (baglanti: string, ws: number, adet: number) =>
  komut<'ws_devam', { satirlar?: Record<string, unknown>[]; bitti?: boolean }>('ws_devam', { baglanti, ws, adet });
export const wsIptal = (baglanti: string, ws: number) => komut<'ws_iptal', unknown>('ws_iptal', { baglanti, ws });
export const wsCommit = (baglanti: string, ws: number) => komut<'ws_commit', null>('ws_commit', { baglanti, ws });
export const wsRollback = (baglanti: string, ws: number) => komut<'ws_rollback', null>('ws_rollback', { baglanti, ws });
export const wsKapat = (baglanti: string, ws: number) => komut<'ws_kapat', null>('ws_kapat', { baglanti, ws });
export const wsPencereleriKapat = () => komut<'ws_pencereleri_kapat', null>('ws_pencereleri_kapat');
export const wsPencereAc = (wsId: number, baslik: string, istek: unknown) => komut<'ws_pencere_ac', null>('ws_pencere_ac', { wsId, baslik, istek });
export const anaPencereyiOneGetir = () => komut<'ana_pencereyi_one_getir', null>('ana_pencereyi_one_getir');
export const menuMaddeEtkin = (id: string, etkin: boolean) => komut<'menu_madde_etkin', null>('menu_madde_etkin', { id, etkin });
export const indeksObjeTazele = (baglanti: string, owner: string, ad: string) =>
  komut<'indeks_obje_tazele', number>('indeks_obje_tazele', { baglanti, owner, ad });

// Compiling: an edited source, and a list of objects (the tree compiles a list of one).
export interface DerlemeHatasi {
  LINE?: unknown;
  POSITION?: unknown;
  ATTRIBUTE?: unknown;
  TEXT?: unknown;
}
export interface KaynakDerlemeSonucu {
  durum: string;
  hatalar: DerlemeHatasi[] | null;
}
/**
 * A name of the dictionary (as the catalogue and the views hold it) as the compile and DDL
 * commands read it: they upper-case a plain name, so a name with lower-case letters goes in
 * double quotes, which keep it as it is.
 */
export const sozlukAdi = (ad: string) => (ad.toUpperCase() === ad || ad.includes('"') ? ad : `"${ad}"`);
export const kaynakDerle = (baglanti: string, owner: string, tip: string, obje: string, kaynak: string) =>
  komut<'kaynak_derle', KaynakDerlemeSonucu>('kaynak_derle', { baglanti, owner: sozlukAdi(owner), tip, obje: sozlukAdi(obje), kaynak });
export interface TopluDerlemeSonucu {
  basarili: number;
  toplam: number;
  basarisiz: { owner: string; ad: string; tip: string; hata: string }[];
  dogrulandi: boolean;
}
/** The invalid objects (of one owner, or of all for null), at most 500. */
export const invalidListesi = (baglanti: string, owner: string | null) =>
  komut<'invalid_listesi', SozlukSatiri[] | null>('invalid_listesi', { baglanti, owner });
export const topluDerle = (baglanti: string, objeler: { owner: string; ad: string; tip: string }[]) =>
  komut<'toplu_derle', TopluDerlemeSonucu>('toplu_derle', {
    baglanti,
    objeler: objeler.map((o) => ({ ...o, owner: sozlukAdi(o.owner), ad: sozlukAdi(o.ad) })),
  });

// The wizards' statement channel: one checked DDL statement, one allow-listed DBMS call, and the
// existence test of a new object's name.

/** One allow-listed DBMS call; the back end's "executed (n ms)" message. Refreshes nothing. */
export const dbaEylem = (baglanti: string, sql: string) => komut<'dba_eylem', string>('dba_eylem', { baglanti, sql });

/** Whether the object exists; a directory is found by name alone (pass null as its owner). */
export const nesneVarMi = (baglanti: string, owner: string | null, ad: string, tip: string) =>
  komut<'nesne_var_mi', boolean>('nesne_var_mi', { baglanti, owner, ad, tip });

/**
 * Runs one DDL statement and then brings the local catalogue up to date for the objects it
 * touched, so the tree and the palette show the change without a full synchronisation. Answers
 * as soon as the statement has run; the refreshes follow one by one behind it, and one that fails
 * does not stop the next.
 */
export async function ddlCalistir(baglanti: string, sql: string): Promise<string> {
  const mesaj = await komut<'ddl_calistir', string>('ddl_calistir', { baglanti, sql });
  void katalogdaTazele(baglanti, sql, (aktifKullaniciAdiGetir() ?? '').toUpperCase());
  return mesaj;
}

async function katalogdaTazele(baglanti: string, sql: string, kullanici: string): Promise<void> {
  // Read before the first await: the caller may send its next statement at once.
  const hedefler = ddlHedefleri(sql, kullanici).filter((h) => h.owner !== '');
  for (const h of hedefler) {
    try {
      await indeksObjeTazele(baglanti, h.owner, h.ad);
    } catch {
      // the next target is refreshed all the same
    }
  }
}

/** The file the user picked (null when cancelled). */
export const dosyaAc = () => komut<'dosya_ac', { yol: string; ad?: string; icerik: string } | null>('dosya_ac');
/** A file handed to the program (command line, a second start, a drop): read, or why not. */
export type BekleyenDosya = { yol: string; ad: string; icerik: string; hata?: undefined } | { yol: string; ad: string; hata: string; icerik?: undefined };
/** Empties the back end's list of files waiting to be opened and reads them. */
export const bekleyenDosyalariAl = () => komut<'bekleyen_dosyalari_al', BekleyenDosya[]>('bekleyen_dosyalari_al');
/** Saves to `yol`, or asks where when it is null; the path written, or null when cancelled. */
export const dosyaKaydet = (icerik: string, yol: string | null = null, onerilenAd: string | null = null) =>
  komut<'dosya_kaydet', string | { yol: string } | null>('dosya_kaydet', { icerik, yol, onerilenAd });
export const uzunIsler = () => komut<'uzun_isler', unknown>('uzun_isler');
export const uzunIsIptal = (id: number) => komut<'uzun_is_iptal', unknown>('uzun_is_iptal', { id });
export const uzunIsSil = (id: number) => komut<'uzun_is_sil', null>('uzun_is_sil', { id });
/** The server's sentence on what became of a lost job. */
export const uzunIsDenetle = (id: number) => komut<'uzun_is_denetle', string>('uzun_is_denetle', { id });
/** A query job's kept rows, or null when it kept none. */
export const uzunIsSonuc = (id: number) =>
  komut<'uzun_is_sonuc', { kolonlar?: string[]; tipler?: string[]; satirlar?: Record<string, unknown>[]; bitti?: boolean } | null>('uzun_is_sonuc', { id });
export const uzunIsBaslat = (baglanti: string, sql: string) => komut<'uzun_is_baslat', number>('uzun_is_baslat', { baglanti, sql });
/** The size of a table in MB and its row count (an empty owner stands for any). */
export const tabloOlcu = (baglanti: string, owner: string, tablo: string) =>
  komut<'tablo_olcu', { mb: number | null; satir: number | null }>('tablo_olcu', { baglanti, owner, tablo });

/** The members of a `ws_calistir` result the worksheet reads. */
export interface WsSonucu {
  kolonlar?: string[];
  tipler?: string[];
  satirlar?: Record<string, unknown>[];
  bitti?: boolean;
  sonucVarMi?: boolean;
  etkilenen?: number | null;
  sureMs?: number;
  cikti?: string[] | null;
  derleme?: {
    hataVar?: boolean;
    kip?: string;
    tip?: string | null;
    owner?: string | null;
    ad?: string | null;
    hatalar?: { LINE?: number; POSITION?: number; TEXT?: string; ATTRIBUTE?: string }[] | null;
  };
  yenidenBaglandi?: boolean;
  eskiOturum?: string;
  eskiSid?: string;
}

// --- table description and the DBA lookups it shares with the DDL dialogs ---

/** A dictionary row as the sidecar delivers it: upper-case column names, numbers often as text. */
export type SozlukSatiri = Record<string, unknown>;

/** Everything `describe_getir` gathers about one table. */
export interface TabloTanimi {
  kolonlar: SozlukSatiri[];
  kisitlar: SozlukSatiri[];
  indeksler: SozlukSatiri[];
  triggerlar: SozlukSatiri[];
  grantlar: SozlukSatiri[];
  istatistik: SozlukSatiri | null;
  segment: SozlukSatiri | null;
  partitionOzet: SozlukSatiri | null;
  partitionlar: SozlukSatiri[];
}

export const describeGetir = (baglanti: string, owner: string, ad: string) =>
  komut<'describe_getir', TabloTanimi>('describe_getir', { baglanti, owner, ad });

/** The SID of one of the program's own sidecar sessions, by its session name; null when none. */
export const oturumSidBul = (baglanti: string, oturum: string) =>
  komut<'oturum_sid_bul', number | null>('oturum_sid_bul', { baglanti, oturum });

/** Unfinished long operations of one session (0: of all), newest first. */
export const dbaLongops = (baglanti: string, sid: number) =>
  komut<'dba_longops', SozlukSatiri[]>('dba_longops', { baglanti, sid });

/** The user sessions with their statements, active first. */
export const dbaOturumlar = (baglanti: string, yalnizAktif: boolean) =>
  komut<'dba_oturumlar', SozlukSatiri[]>('dba_oturumlar', { baglanti, yalnizAktif });

export interface OturumDetayi {
  longops: SozlukSatiri[] | null;
  istatistik: SozlukSatiri[] | null;
}

/** A session's unfinished long operations and its eight statistics. */
export const dbaOturumDetay = (baglanti: string, sid: number) =>
  komut<'dba_oturum_detay', OturumDetayi>('dba_oturum_detay', { baglanti, sid });

/** Kills the session sid,serial (IMMEDIATE when `hemen`); the confirmation text. */
export const dbaKill = (baglanti: string, sid: number, serial: number, hemen: boolean) =>
  komut<'dba_kill', string>('dba_kill', { baglanti, sid, serial, hemen });

export interface Kilitler {
  objeler: SozlukSatiri[];
  objelerHata: string | null;
  zincir: SozlukSatiri[];
}

/** The blocking chain and the locked objects. */
export const dbaKilitler = (baglanti: string) => komut<'dba_kilitler', Kilitler>('dba_kilitler', { baglanti });

export interface BeklemeTeshisi {
  bekliyor: boolean;
  olay?: string;
  durum?: string;
  saniye?: number;
  obje?: string;
  tutanlar?: SozlukSatiri[];
}

/** What session sid waits for, and who holds it up. */
export const beklemeTeshisi = (baglanti: string, sid: number) =>
  komut<'bekleme_teshisi', BeklemeTeshisi>('bekleme_teshisi', { baglanti, sid });

export interface RedoUndoTemp {
  redo: SozlukSatiri[] | null;
  switchSaatlik: SozlukSatiri[] | null;
  undo: SozlukSatiri[] | null;
  temp: SozlukSatiri[] | null;
}

export const dbaRedoUndoTemp = (baglanti: string) => komut<'dba_redo_undo_temp', RedoUndoTemp>('dba_redo_undo_temp', { baglanti });

export interface InstanceOzeti {
  instance: SozlukSatiri[] | null;
  sayaclar: SozlukSatiri[] | null;
  bekleyenler: SozlukSatiri[] | null;
}

export const dbaOzet = (baglanti: string) => komut<'dba_ozet', InstanceOzeti>('dba_ozet', { baglanti });

/**
 * The newest alert log lines of the last `gun` days (7 when not given) holding `arama` (any case;
 * empty: all), at most `satir`.
 */
export const dbaAlertLog = (baglanti: string, arama: string, satir: number, gun?: number) =>
  komut<'dba_alert_log', SozlukSatiri[]>('dba_alert_log', { baglanti, arama, satir, ...(gun === undefined ? {} : { gun }) });

export interface Bagimliliklar {
  kullandiklari: SozlukSatiri[];
  kullananlar: SozlukSatiri[];
}

/** What an object uses and what uses it (rows `OWNER`, `AD`, `TIP`). */
export const dbaBagimlilik = (baglanti: string, owner: string, ad: string) =>
  komut<'dba_bagimlilik', Bagimliliklar>('dba_bagimlilik', { baglanti, owner, ad });

export interface Kullanicilar {
  kullanicilar: SozlukSatiri[];
  profiller: SozlukSatiri[];
}

/** The database's users and the resource limits of their profiles. */
export const dbaKullanicilar = (baglanti: string) => komut<'dba_kullanicilar', Kullanicilar>('dba_kullanicilar', { baglanti });

export interface ResourceManager {
  aktifPlan: SozlukSatiri[];
  planlar: SozlukSatiri[];
  directifler: SozlukSatiri[];
}

/** The active Resource Manager plans, the defined plans and their directives. */
export const dbaResourceManager = (baglanti: string) =>
  komut<'dba_resource_manager', ResourceManager>('dba_resource_manager', { baglanti });

export interface RmanGecmisi {
  joblar: SozlukSatiri[];
  datafileler: SozlukSatiri[];
}

/** The newest hundred backup jobs and data file backups. */
export const dbaRman = (baglanti: string) => komut<'dba_rman', RmanGecmisi>('dba_rman', { baglanti });

/** The two audit trails: DBA_AUDIT_TRAIL ("geleneksel") and UNIFIED_AUDIT_TRAIL. */
export type DenetimIzi = 'unified' | 'geleneksel';
/** The audit records and the trail they were read from. */
export interface DenetimKayitlari {
  iz: DenetimIzi;
  satirlar: SozlukSatiri[];
}
/**
 * The newest audit trail records whose user, action or object holds `arama` (any case), at most
 * `satir`, from the trail asked for; none: the unified trail where it holds records.
 */
export const dbaAudit = (baglanti: string, arama: string, satir: number, iz: DenetimIzi | null = null) =>
  komut<'dba_audit', DenetimKayitlari>('dba_audit', { baglanti, arama, satir, iz });

/** Every tablespace's usage, fullest first, with its growth trend once the catalogue holds samples. */
export const dbaTablespace = (baglanti: string) => komut<'dba_tablespace', SozlukSatiri[]>('dba_tablespace', { baglanti });

/** The dropped tables still in the recycle bin, newest drop first (the user's own bin when the instance's is closed). */
export const dbaRecyclebin = (baglanti: string) => komut<'dba_recyclebin', SozlukSatiri[]>('dba_recyclebin', { baglanti });

/** Restores a dropped table, by its bin name when given, under `yeniAd` when given; the success text. */
export const dbaGeriGetir = (baglanti: string, owner: string, obje: string, bin: string | null, yeniAd: string | null) =>
  komut<'dba_geri_getir', string>('dba_geri_getir', { baglanti, owner, obje, bin, yeniAd });

/** Every scheduler job with its state, failures, last and next run in the server's zone, and whether it is late. */
export const dbaJoblar = (baglanti: string) => komut<'dba_joblar', SozlukSatiri[]>('dba_joblar', { baglanti });

/** The last 20 runs of one job, newest first. */
export const dbaJobCalismalari = (baglanti: string, owner: string, job: string) =>
  komut<'dba_job_calismalari', SozlukSatiri[]>('dba_job_calismalari', { baglanti, owner, job });

/** Enables (`etkin`) or disables (with force) one job; the result text. */
export const dbaJobDegistir = (baglanti: string, owner: string, job: string, etkin: boolean) =>
  komut<'dba_job_degistir', string>('dba_job_degistir', { baglanti, owner, job, etkin });

// --- end of the table description block ---

// --- table dialogs and sequences ---

/** A sequence's row of ALL_SEQUENCES (MIN_VALUE … LAST_NUMBER), or null when there is none. */
export const sequenceGetir = (baglanti: string, owner: string, ad: string) =>
  komut<'sequence_getir', Record<string, unknown> | null>('sequence_getir', { baglanti, owner, ad });

// ---- object sources and DDL

/** One object's text and where it came from ("cache" or "db"), with the fetch's whole milliseconds. */
export interface KaynakSonucu {
  icerik: string;
  nereden: 'cache' | 'db';
  sure_ms: number;
}
/** The object's text, from the connection's catalogue when it holds it. */
export const kaynakGetir = (baglanti: string | null, owner: string, tip: string, obje: string) =>
  komut<'kaynak_getir', KaynakSonucu>('kaynak_getir', { baglanti, owner, tip, obje });
/** The object's text from the database, rewriting the catalogue's copy. */
export const kaynakGetirTaze = (baglanti: string | null, owner: string, tip: string, obje: string) =>
  komut<'kaynak_getir_taze', KaynakSonucu>('kaynak_getir_taze', { baglanti, owner, tip, obje });

export interface DdlSonucu {
  /** The DDL; when the query failed, a comment line saying so (see `hata`). */
  ddl: string;
  /** A table's index DDL, or "". */
  ek: string;
  grantlar: { GRANTEE?: string; PRIVILEGE?: string; GRANTABLE?: string }[];
  /** The failure of the DDL query (cut before its offset), or null. */
  hata: string | null;
}
export const ddlAl = (baglanti: string, owner: string, tip: string, obje: string) =>
  komut<'ddl_al', DdlSonucu>('ddl_al', { baglanti, owner: sozlukAdi(owner), tip, obje: sozlukAdi(obje) });
/** The instance parameters (at most 1000), or null. */
export const parametreler = (baglanti: string) =>
  komut<'parametreler', Record<string, unknown>[] | null>('parametreler', { baglanti });
/** The queues with their message counts (at most 300), or null. */
export const aqKuyruklar = (baglanti: string) =>
  komut<'aq_kuyruklar', Record<string, unknown>[] | null>('aq_kuyruklar', { baglanti });
/** A git project's working-tree status. */
export const gitDurum = (projeAd: string) => komut<'git_durum', unknown>('git_durum', { projeAd });

/** How a git project authenticates to its remote; its secret lives in the keyring, never here. */
export type GitAuthYontemi =
  | { yontem: 'ssh_anahtar_dosyasi'; kullanici: string; ozel_anahtar_yolu: string; genel_anahtar_yolu: string | null }
  | { yontem: 'ssh_agent'; kullanici: string }
  | { yontem: 'https_kullanici_sifre'; kullanici: string }
  | { yontem: 'credential_helper' };

export interface GitTrackedObject {
  owner: string;
  tip: string;
  ad: string;
  repo_yolu: string;
  son_bilinen_db_hash: string | null;
  son_bilinen_git_hash: string | null;
  last_ddl_time: string | null;
  bekleyen_db_hash?: string;
  head_hash_farkli?: string;
  etkin: boolean;
}

export interface GitProje {
  ad: string;
  baglanti: string;
  klasor_yolu: string;
  remote_url: string | null;
  owner_listesi: string[];
  auth: GitAuthYontemi;
  tracked_objects: GitTrackedObject[];
  otomatik_senkron: boolean;
  bildirim: boolean;
  otomatik_stage: boolean;
  otomatik_commit: boolean;
  otomatik_push: boolean;
  ddl_poll_araligi_dk: number | null;
  surum: number;
  son_bilinen_head_oid?: string | null;
}

export interface GitFormDenetimi {
  anahtar_var: boolean | null;
  sir_var: boolean;
}

export const gitProjeListesi = () => komut<'git_proje_listesi', GitProje[]>('git_proje_listesi');
export const gitProjeOlustur = (proje: GitProje, klasorOnay: boolean) =>
  komut<'git_proje_olustur', GitProje[]>('git_proje_olustur', { proje, klasorOnay });
export const gitProjeSil = (ad: string) => komut<'git_proje_sil', GitProje[]>('git_proje_sil', { ad });
export const gitAuthSifreKaydet = (projeAd: string, sifre: string) =>
  komut<'git_auth_sifre_kaydet', null>('git_auth_sifre_kaydet', { projeAd, sifre });
export const gitFormDenetle = (projeAd: string | null, ozelAnahtarYolu: string | null) =>
  komut<'git_form_denetle', GitFormDenetimi>('git_form_denetle', { projeAd, ozelAnahtarYolu });
export const gitAnahtarSec = () => komut<'git_anahtar_sec', string | null>('git_anahtar_sec');
export const gitKlasorSec = () => komut<'git_klasor_sec', string | null>('git_klasor_sec');
export const gitKlasorAc = (projeAd: string) => komut<'git_klasor_ac', null>('git_klasor_ac', { projeAd });

/** One catalogue search row offered for tracking. */
export interface IzlenenAdayi {
  id: number;
  owner: string;
  tip: string;
  ad: string;
  durum: string;
}
export const gitIzlenenListesi = (projeAd: string) =>
  komut<'git_izlenen_listesi', GitTrackedObject[]>('git_izlenen_listesi', { projeAd });
export const gitIzlenenEkle = (projeAd: string, owner: string, tip: string, ad: string) =>
  komut<'git_izlenen_ekle', GitTrackedObject[]>('git_izlenen_ekle', { projeAd, owner, tip, ad });
export const gitIzlenenKaldir = (projeAd: string, owner: string, tip: string, ad: string) =>
  komut<'git_izlenen_kaldir', GitTrackedObject[]>('git_izlenen_kaldir', { projeAd, owner, tip, ad });
export const gitIzlenenAra = (baglanti: string | null, aranan: string, tipFiltre: string | null, ownerFiltre: string | null) =>
  komut<'git_izlenen_ara', IzlenenAdayi[]>('git_izlenen_ara', { baglanti, aranan, tipFiltre, ownerFiltre });
export const gitIzlenenSenkronlaTek = (projeAd: string, owner: string, tip: string, ad: string) =>
  komut<'git_izlenen_senkronla_tek', GitTrackedObject>('git_izlenen_senkronla_tek', { projeAd, owner, tip, ad });
/** How many object files a synchronisation of the whole project wrote. */
export interface GitSenkronSonucu {
  yazilan: number;
}
export const gitProjeSenkronla = (projeAd: string) =>
  komut<'git_proje_senkronla', GitSenkronSonucu>('git_proje_senkronla', { projeAd });
/** A tracked object's state: which side changed since the database and the repository agreed. */
export interface GitIzlenenDurumu {
  owner: string;
  tip: string;
  ad: string;
  yol: string;
  durum: 'temiz' | 'db_degisti' | 'repo_degisti' | 'catisma';
  db_kontrol_hata: string | null;
}
export const gitDurumDetay = (projeAd: string) => komut<'git_durum_detay', GitIzlenenDurumu[]>('git_durum_detay', { projeAd });

/** One changed file of a project's working tree; `staged` when the index holds the change. */
export interface GitDurumGirdisi {
  yol: string;
  durum: 'yeni' | 'degisti' | 'silindi';
  staged: boolean;
}
/** HEAD's text and the working tree's text of one file; empty for the side that has none. */
export interface GitDiffSonucu {
  eski: string;
  yeni: string;
}
export interface GitDalBilgisi {
  aktif: string;
  dallar: string[];
  yalniz_uzak_dallar: string[];
  fetch_hata: string | null;
}
export const gitDurumListesi = (projeAd: string) => komut<'git_durum', GitDurumGirdisi[]>('git_durum', { projeAd });
export const gitDiff = (projeAd: string, dosyaYolu: string) => komut<'git_diff', GitDiffSonucu>('git_diff', { projeAd, dosyaYolu });
export const gitStage = (projeAd: string, yollar: string[]) => komut<'git_stage', null>('git_stage', { projeAd, yollar });
export const gitUnstage = (projeAd: string, yollar: string[]) => komut<'git_unstage', null>('git_unstage', { projeAd, yollar });
/** A setting of the repository that the user's git would apply and this program does not. */
export interface GitAyarNotu {
  tur: 'imza' | 'kanca' | 'suzgec';
  /** "commit.gpgsign", the hook's name or the filter driver's name. */
  ad: string;
}
export interface GitCommitSonucu {
  oid: string;
  ayar_notlari: GitAyarNotu[];
}
/** Commits the listed paths with whatever else is staged; the new commit's id and the settings it left unapplied. */
export const gitCommit = (projeAd: string, dosyaListesi: string[], mesaj: string) =>
  komut<'git_commit', GitCommitSonucu>('git_commit', { projeAd, dosyaListesi, mesaj });
/** The repository's signing, hooks and clean filters that the program does not run. */
export const gitAyarNotlari = (projeAd: string) => komut<'git_ayar_notlari', GitAyarNotu[]>('git_ayar_notlari', { projeAd });
export const gitKimlikAyarla = (projeAd: string, ad: string, eposta: string) =>
  komut<'git_kimlik_ayarla', null>('git_kimlik_ayarla', { projeAd, ad, eposta });
export const gitDosyaGeriAl = (projeAd: string, dosyaYolu: string) =>
  komut<'git_dosya_geri_al', null>('git_dosya_geri_al', { projeAd, dosyaYolu });
export const gitDalBilgisi = (projeAd: string) => komut<'git_dal_bilgisi', GitDalBilgisi>('git_dal_bilgisi', { projeAd });
/** Changed files, and for a project with a remote the commits ahead and behind origin after a fetch. */
export interface GitDurumOzeti {
  degisen_sayisi: number;
  ileride: number | null;
  geride: number | null;
  fetch_hata: string | null;
}
export interface GitPullSonucu {
  degisti: boolean;
  mesaj: string;
}
export const gitDurumOzet = (projeAd: string) => komut<'git_durum_ozet', GitDurumOzeti>('git_durum_ozet', { projeAd });
export const gitPull = (projeAd: string) => komut<'git_pull', GitPullSonucu>('git_pull', { projeAd });
export const gitPush = (projeAd: string) => komut<'git_push', null>('git_push', { projeAd });
export const gitBaglantiTesti = (projeAd: string) => komut<'git_baglanti_testi', null>('git_baglanti_testi', { projeAd });
export const gitDalBilgisiYenile = (projeAd: string) =>
  komut<'git_dal_bilgisi_yenile', GitDalBilgisi>('git_dal_bilgisi_yenile', { projeAd });
export const gitDalOlustur = (projeAd: string, dal: string) => komut<'git_dal_olustur', null>('git_dal_olustur', { projeAd, dal });
export const gitDalDegistir = (projeAd: string, dal: string) => komut<'git_dal_degistir', null>('git_dal_degistir', { projeAd, dal });
export const gitDalUzaktanGetir = (projeAd: string, dal: string) =>
  komut<'git_dal_uzaktan_getir', null>('git_dal_uzaktan_getir', { projeAd, dal });

// ---- quick open and lookups: the local catalogue answers, the database only for source words

/** One object the palette found; `skor` is its match class, 0 best. */
export interface PaletSonucu {
  id: number;
  owner: string;
  tip: string;
  ad: string;
  durum: string;
  skor: number;
}
/** One source match; a database hit carries a negative id. */
export interface KaynakEslesmesi {
  id: number;
  owner: string;
  ad: string;
  parca: string;
}
export interface TanimAdayi {
  owner: string;
  tip: string;
  ad: string;
}
/** The rows of all_tab_columns for one table or view, as the database reported them. */
export interface KolonListesi {
  owner: string;
  tablo: string;
  kolonlar: Record<string, unknown>[];
}

export const paletAra = (baglanti: string | null, aranan: string, tip: string | null = null) =>
  komut<'palet_ara', PaletSonucu[]>('palet_ara', { baglanti, aranan, tip });
export const kaynakAra = (baglanti: string | null, aranan: string) =>
  komut<'kaynak_ara', KaynakEslesmesi[]>('kaynak_ara', { baglanti, aranan });
export const kaynakAraDb = (baglanti: string, aranan: string) =>
  komut<'kaynak_ara_db', KaynakEslesmesi[]>('kaynak_ara_db', { baglanti, aranan });
/** Up to five objects the word may name, best first. */
export const tanimBul = (baglanti: string | null, kelime: string) =>
  komut<'tanim_bul', TanimAdayi[]>('tanim_bul', { baglanti, kelime });
/** Null when the catalogue cannot resolve the name. */
export const kolonlarGetir = (baglanti: string, tablo: string, owner: string | null = null) =>
  komut<'kolonlar_getir', KolonListesi | null>('kolonlar_getir', { baglanti, owner, tablo });

// ---- data import and editor services

/** The file the user picked for an import, its bytes in base64; null when cancelled. */
export const veriDosyasiAc = () =>
  komut<'veri_dosyasi_ac', { yol: string; ad: string; icerikB64: string } | null>('veri_dosyasi_ac');
/** Inserts every row with the statement's positional binds in one transaction. */
export const veriIceAktar = (baglanti: string, sql: string, satirlar: (string | null)[][]) =>
  komut<'veri_ice_aktar', { eklenen?: number; sureMs?: number }>('veri_ice_aktar', { baglanti, sql, satirlar });

// ---- the left panel's boxes in the native menu

/** Ticks or clears every check item of the native menu with that id. */
export const panelMenuIsaretle = (id: string, acik: boolean) => komut<'panel_menu_isaretle', null>('panel_menu_isaretle', { id, acik });

// Plans and the shared SQL area.
export const HAVUZ_SAYFA_BOYUTU = 200;
export const planAl = (baglanti: string, sql: string) => komut<'plan_al', unknown>('plan_al', { baglanti, sql });
export const gercekPlan = (baglanti: string, sqlParcasi: string) =>
  komut<'gercek_plan', unknown>('gercek_plan', { baglanti, sqlParcasi });
export const wsCalismaPlani = (baglanti: string, ws: number, sql: string | null) =>
  komut<'ws_calisma_plani', string>('ws_calisma_plani', { baglanti, ws, sql });
export const sqlHavuzdaAra = (baglanti: string, arama: string, offset = 0) =>
  komut<'sql_havuzda_ara', unknown>('sql_havuzda_ara', { baglanti, arama, offset });
// The SQL Tuning Advisor and the PL/SQL profiler.
export interface TuningYetenek {
  paket: boolean;
  advisorYetkisi: boolean;
  tuningPack: boolean;
  eksikler: string[];
}
export interface TuningBulgusu {
  baslik: string;
  mesaj: string;
  kazanc: number | null;
  ifadeler: string[];
}
export interface TuningSonucu {
  rapor: string;
  bulgular: Record<string, unknown>[] | null;
  eylemler: Record<string, unknown>[] | null;
  oneriler: TuningBulgusu[];
  korunanGorev: string | null;
  sureMs: number;
}
export interface ProfilYetenek {
  hprof: boolean;
  tablolar: boolean;
  eksikler: string[];
}
export interface ProfilSonucu {
  runid: number;
  satirlar: Record<string, unknown>[] | null;
  sureMs: number;
  geriAlindi: boolean;
}
export const tuningYetenek = (baglanti: string) => komut<'tuning_yetenek', TuningYetenek>('tuning_yetenek', { baglanti });
export const tuningKos = (baglanti: string, sql: string) => komut<'tuning_kos', TuningSonucu>('tuning_kos', { baglanti, sql });
export const profilYetenek = (baglanti: string) => komut<'profil_yetenek', ProfilYetenek>('profil_yetenek', { baglanti });
export const profilKos = (baglanti: string, blok: string) => komut<'profil_kos', ProfilSonucu>('profil_kos', { baglanti, blok });
/** The totals of one statement, or null when it is no longer cached. */
export const sqlDetay = async (baglanti: string, sqlId: string): Promise<Record<string, unknown> | null> => {
  const satirlar = await komut<'sql_detay', unknown>('sql_detay', { baglanti, sqlId });
  const ilk = Array.isArray(satirlar) ? (satirlar[0] as unknown) : null;
  return typeof ilk === 'object' && ilk !== null ? (ilk as Record<string, unknown>) : null;
};
// The export window: its request, the owners and scope counts of the local catalogue, profiles.
export interface ExportPencereIstegi {
  baglanti: string;
  onceden: unknown;
}
export interface SemaSayisi {
  owner: string;
  adet: number;
}
export interface SayimSonucu {
  toplam: number;
  invalid: number;
  gruplar: { owner: string; tip: string; adet: number; invalid: number }[];
  ornekler: { owner: string; ad: string; tip: string }[];
  sureMs: number;
}
export interface ExportProfili {
  ad: string;
  baglanti: string | null;
  sonKullanim: string;
  ayarlar: unknown;
}
/** The DDL a run would write for the scope's first table (or first object); `obje` null for an empty scope. */
export interface DdlOnizlemesi {
  obje: { owner: string; ad: string; tip: string } | null;
  ddl: string;
}
export const exportDdlOnizleme = (baglanti: string, ayarlar: unknown) =>
  komut<'export_ddl_onizleme', DdlOnizlemesi>('export_ddl_onizleme', { baglanti, ayarlar });
export const exportPencereAc = (baglanti: string, onceden: unknown) =>
  komut<'export_pencere_ac', null>('export_pencere_ac', { baglanti, onceden });
export const exportPencereBaslangic = () =>
  komut<'export_pencere_baslangic', ExportPencereIstegi | null>('export_pencere_baslangic');
export const exportSemalar = (baglanti: string) => komut<'export_semalar', SemaSayisi[]>('export_semalar', { baglanti });
export const exportSayim = (baglanti: string, kapsam: unknown) =>
  komut<'export_sayim', SayimSonucu>('export_sayim', { baglanti, kapsam });
export const exportProfiller = () => komut<'export_profiller', ExportProfili[]>('export_profiller');
export const exportProfilKaydet = (profil: ExportProfili) =>
  komut<'export_profil_kaydet', ExportProfili[]>('export_profil_kaydet', { profil });
export const exportProfilSil = (ad: string) => komut<'export_profil_sil', ExportProfili[]>('export_profil_sil', { ad });
/** One job's progress entry in a run's status. */
export interface IsDurumu {
  is: string;
  obje: string;
  asama: string;
  durum: string;
  satir: number;
  bayt: number;
  sureMs: number;
  oturum: number;
  not: string;
  tahmini: number;
}
/** The status of the last started run. */
export interface KosuOzeti {
  toplam: number;
  biten: number;
  hatali: number;
  atlanan: number;
  satir: number;
  bayt: number;
  sureMs: number;
  bitti: boolean;
  iptal: boolean;
  dizin: string;
  hata: string | null;
  satirlar: IsDurumu[];
  dosyaSayisi: number;
  notlar: string[];
  duraklatildi: boolean;
  /** What a completed run left: its archive, its one single file or its folder; empty before. */
  cikti: string;
}
export interface CakismaBilgisi {
  dizin: string;
  sayi: number;
  ornekler: string[];
}
export const exportBaslat = (baglanti: string, ayarlar: unknown, devamDizini: string | null) =>
  komut<'export_baslat', { dizin: string }>('export_baslat', { baglanti, ayarlar, devamDizini });
export const exportCakisma = (baglanti: string, ayarlar: unknown) =>
  komut<'export_cakisma', CakismaBilgisi>('export_cakisma', { baglanti, ayarlar });
export const exportDizinSec = () => komut<'export_dizin_sec', string | null>('export_dizin_sec');
/** Whose DDL the connection can read: its user, and whether other schemas' metadata too. */
export interface MetadataErisimi {
  kullanici: string;
  tumSemalar: boolean;
}
export const exportErisim = (baglanti: string) => komut<'export_erisim', MetadataErisimi>('export_erisim', { baglanti });
export const exportDurum = () => komut<'export_durum', KosuOzeti | null>('export_durum');
export const exportIptal = () => komut<'export_iptal', null>('export_iptal');
export const exportDuraklat = (durum: boolean) => komut<'export_duraklat', null>('export_duraklat', { durum });
export const exportKlasorAc = (yol: string) => komut<'export_klasor_ac', null>('export_klasor_ac', { yol });
/** One run folder of an output folder, as its log tells. */
export interface KosuKaydi {
  dizin: string;
  ad: string;
  baglanti: string;
  baslangic: string;
  bitis: string | null;
  toplam: number;
  biten: number;
  hatali: number;
  boyutBayt: number;
  ayarVar: boolean;
  hatalar: { is: string; hata: string }[];
}
/** The unfinished run of the same settings that can be resumed. */
export interface DevamBilgisi {
  dizin: string;
  biten: number;
  toplam: number;
  baslangic: string;
  hatali: number;
}
export const exportKosular = (dizin: string) => komut<'export_kosular', KosuKaydi[]>('export_kosular', { dizin });
export const exportKosuSil = (dizin: string) => komut<'export_kosu_sil', null>('export_kosu_sil', { dizin });
export const exportDevamBilgisi = (baglanti: string, ayarlar: unknown) =>
  komut<'export_devam_bilgisi', DevamBilgisi | null>('export_devam_bilgisi', { baglanti, ayarlar });
// ---- plug-ins

/** One installed plug-in as `eklenti_listele` lists it: its manifest and its states. */
export interface LlmSunucu {
  binary: string;
  args: string[];
  port: number;
  model_dosyasi: string;
  model_url: string | null;
  model_url_basliklar: Record<string, string> | null;
}
export interface EklentiGirdisi {
  id: string;
  ad: string;
  surum: string;
  giris_noktasi: string;
  protokol: string;
  izinler: string[];
  args: string[];
  sekme: unknown;
  llm_sunucu: LlmSunucu | null;
  geribildirim_url: string | null;
  geribildirim_basliklar: Record<string, string> | null;
  calisiyor: boolean;
  /** Its start waits for its LLM server; a Stop gives that start up. */
  baslatiliyor?: boolean;
  model_hazir?: boolean;
  model_indiriliyor?: boolean;
  model_duraklatilmis?: boolean;
}
export interface ModelDurumu {
  var: boolean;
  boyut: number | null;
  indiriliyor?: boolean;
  duraklatilmis?: boolean;
}

export const eklentiListele = () => komut<'eklenti_listele', EklentiGirdisi[]>('eklenti_listele');
export const eklentiBaslat = (id: string) => komut<'eklenti_baslat', null>('eklenti_baslat', { id });
export const eklentiDurdur = (id: string) => komut<'eklenti_durdur', null>('eklenti_durdur', { id });
export const eklentiKaldir = (id: string) => komut<'eklenti_kaldir', null>('eklenti_kaldir', { id });
export const eklentiModelDurumu = (id: string, dosyaAdi: string) =>
  komut<'eklenti_model_durumu', ModelDurumu>('eklenti_model_durumu', { id, dosyaAdi });
export const eklentiModelIndir = (id: string, url: string, dosyaAdi: string, basliklar: Record<string, string> | null = null) =>
  komut<'eklenti_model_indir', null>('eklenti_model_indir', { id, url, dosyaAdi, basliklar });
export const eklentiModelIndirDuraklat = (id: string, dosyaAdi: string) =>
  komut<'eklenti_model_indir_duraklat', boolean>('eklenti_model_indir_duraklat', { id, dosyaAdi });
/** A request to a running plug-in; its answers come as events, matched by the returned id. */
export const eklentiCagri = (id: string, metod: string, params: unknown) =>
  komut<'eklenti_cagri', number>('eklenti_cagri', { id, metod, params });
export const eklentiGeribildirimGonder = (id: string, govde: unknown) =>
  komut<'eklenti_geribildirim_gonder', null>('eklenti_geribildirim_gonder', { id, govde });
/** Whether the plug-in may use the connection (and whether that connection is a SYSDBA one). */
export const eklentiIzinOku = (id: string, baglanti: string) =>
  komut<'eklenti_izin_oku', { izinli: boolean; kullanici: string; sysdba: boolean }>('eklenti_izin_oku', { id, baglanti });
export const eklentiIzinKaydet = (id: string, baglanti: string) => komut<'eklenti_izin_kaydet', null>('eklenti_izin_kaydet', { id, baglanti });

/** One entry of the plug-in store's catalogue, all eleven members written. */
export interface KatalogGirdisi {
  id: string;
  ad: string;
  surum: string;
  aciklama: string;
  indirme_url: string;
  dosya_adi: string;
  boyut_mb: number | null;
  platform: string[];
  sha256: string | null;
  aciklama_tr: string | null;
  yayinci: string | null;
}
export const magazaKatalogGetir = () => komut<'magaza_katalog_getir', KatalogGirdisi[]>('magaza_katalog_getir');
export const magazaIndir = (id: string) => komut<'magaza_indir', null>('magaza_indir', { id });
export const magazaKur = (id: string) => komut<'magaza_kur', null>('magaza_kur', { id });
export const magazaKlasordeGoster = (id: string) => komut<'magaza_klasorde_goster', null>('magaza_klasorde_goster', { id });

// ---- the PL/SQL debugger

export interface DebugBreakpoint {
  owner: string;
  ad: string;
  tip: string;
  satir: number;
  kosul?: string;
  etkin?: boolean;
  no?: number | null;
}
export interface DebugBaslatIstegi {
  blok: string;
  breakpoints: DebugBreakpoint[];
  ilkSatirdaDur: boolean;
  zamanAsimiSn: number | null;
  derlemeOnayi: string[];
  derlemeRed: string[];
}
export interface DerlemeBirimi {
  owner: string;
  ad: string;
  tip: string;
  plsqlDebug: boolean;
  opt: number;
  baskaSema?: boolean;
}
export interface DurmaKonumu {
  owner: string;
  ad: string;
  namespace: number;
  satir: number;
  derinlik: number;
  sebep: number;
  sebepAdi: string;
  breakpoint: number | null;
  gecenMs: number;
}
export type DebugHali =
  | { durum: 'Hazir' }
  | { durum: 'Kosuyor' }
  | { durum: 'Durdu'; konum: DurmaKonumu }
  | { durum: 'Bitti'; hata: string | null; sureMs: number };
export interface YiginCercevesi {
  no: number;
  program: string;
  satir: number;
}
/** One value read: name, value, and the debugger's result code (0 when it was read). */
export type DebugDegeri = [string, string, number];
export interface DebugYetenek {
  dbmsDebug: boolean;
  dbmsHprof: boolean;
  debugConnectSession: boolean;
  debugAnyProcedure: boolean;
  hprofTablolari: boolean;
  surum: string;
  eksikler: string[];
}

export const debugHazirla = (baglanti: string) => komut<'debug_hazirla', null>('debug_hazirla', { baglanti });
export const debugHazirlikBirak = (baglanti: string) => komut<'debug_hazirlik_birak', null>('debug_hazirlik_birak', { baglanti });
export const debugBaslat = (baglanti: string, istek: DebugBaslatIstegi) => komut<'debug_baslat', DebugHali>('debug_baslat', { baglanti, istek });
/** "gir", "atla", "cik", or anything else to run to the next breakpoint. */
export const debugAdim = (baglanti: string, mod: string) => komut<'debug_adim', DebugHali>('debug_adim', { baglanti, mod });
export const debugDurdur = (baglanti: string) => komut<'debug_durdur', null>('debug_durdur', { baglanti });
/** How many runs were stopped. */
export const debugHepsiniDurdur = () => komut<'debug_hepsini_durdur', number>('debug_hepsini_durdur');
export const debugBreakpointEkle = (baglanti: string, bp: DebugBreakpoint) => komut<'debug_breakpoint_ekle', DebugBreakpoint>('debug_breakpoint_ekle', { baglanti, bp });
export const debugBreakpointSil = (baglanti: string, no: number) => komut<'debug_breakpoint_sil', null>('debug_breakpoint_sil', { baglanti, no });
export const debugYigin = (baglanti: string) => komut<'debug_yigin', YiginCercevesi[]>('debug_yigin', { baglanti });
export const debugDegerler = (baglanti: string, adlar: string[], cerceve: number | null = null) =>
  komut<'debug_degerler', DebugDegeri[]>('debug_degerler', { baglanti, adlar, cerceve });
export const debugDegerAta = (baglanti: string, ad: string, ifade: string, cerceve: number | null = null) =>
  komut<'debug_deger_ata', null>('debug_deger_ata', { baglanti, ad, ifade, cerceve });
/** The units that could not be compiled back, as texts. */
export const debugGeriDerle = (baglanti: string, birimler: DerlemeBirimi[]) => komut<'debug_geri_derle', string[]>('debug_geri_derle', { baglanti, birimler });
export const debugYetenek = (baglanti: string) => komut<'debug_yetenek', DebugYetenek>('debug_yetenek', { baglanti });
export const debugCikti = (baglanti: string) => komut<'debug_cikti', string[]>('debug_cikti', { baglanti });
export const debugDurum = (baglanti: string) => komut<'debug_durum', DebugHali | null>('debug_durum', { baglanti });

// ---- the git file panel: a project's working tree

export interface GitKlasorGirdisi {
  ad: string;
  yol: string;
  klasor: boolean;
}
export interface GitDosyaDurumu {
  yol: string;
  durum: 'yeni' | 'degisti' | 'silindi' | 'catisma' | 'yoksayilan';
}
export interface GitCommitGirdisi {
  oid: string;
  ozet: string;
  yazar: string;
  zaman: number;
}
export const gitKlasorListele = (projeAd: string, yol: string) =>
  komut<'git_klasor_listele', GitKlasorGirdisi[]>('git_klasor_listele', { projeAd, yol });
export const gitTumDosyalar = (projeAd: string) => komut<'git_tum_dosyalar', string[]>('git_tum_dosyalar', { projeAd });
export const gitDosyaDurumlari = (projeAd: string) => komut<'git_dosya_durumlari', GitDosyaDurumu[]>('git_dosya_durumlari', { projeAd });
export const gitDosyaOku = (projeAd: string, yol: string) =>
  komut<'git_dosya_oku', { ad: string; icerik: string; yol: string }>('git_dosya_oku', { projeAd, yol });
export const gitDosyaOlustur = (projeAd: string, yol: string, klasor: boolean) =>
  komut<'git_dosya_olustur', null>('git_dosya_olustur', { projeAd, yol, klasor });
export const gitDosyaYenidenAdlandir = (projeAd: string, eski: string, yeni: string) =>
  komut<'git_dosya_yeniden_adlandir', null>('git_dosya_yeniden_adlandir', { projeAd, eski, yeni });
export const gitDosyaSil = (projeAd: string, yol: string) => komut<'git_dosya_sil', null>('git_dosya_sil', { projeAd, yol });
export const gitDosyaGoster = (projeAd: string, yol: string) => komut<'git_dosya_goster', null>('git_dosya_goster', { projeAd, yol });
export const gitDosyaGecmisi = (projeAd: string, yol: string) =>
  komut<'git_dosya_gecmisi', GitCommitGirdisi[]>('git_dosya_gecmisi', { projeAd, yol });
