// Connection files: the export this window writes and the formats it reads back (its own and the
// outside tool's JSON, the key-value format, XML), with the outside tool's encrypted passwords.
import { VARSAYILAN_KULLANICI, VARSAYILAN_PORT, type BaglantiTanim } from '../baglanti/tanim';

/** One connection found in a file, before it is saved. */
export interface IceAktarimKaydi {
  ad: string;
  host: string;
  port: number;
  servis: string;
  kullanici: string;
  baglanti_turu: string;
  tip?: string;
  rol?: string;
  tns_yol?: string;
  grup?: string;
  /** The encrypted password as the file holds it (base64). */
  sifreli?: string;
}

export interface Cozumleme {
  kayitlar: IceAktarimKaydi[];
  /** Records the reader could not take. */
  atlanan: number;
}

export const ONERILEN_DISA_AKTARIM_ADI = 'tessaravondel-connections.json';

// ---------------------------------------------------------------- export

function ozelUrl(t: BaglantiTanim): string {
  const tur = t.baglanti_turu ?? 'servis';
  if (tur === 'sid') return `jdbc:oracle:thin:@${t.host}:${t.port}:${t.servis}`;
  if (tur === 'servis') return `jdbc:oracle:thin:@//${t.host}:${t.port}/${t.servis}`;
  return `jdbc:oracle:thin:@${t.servis}`;
}

/** The export text: two-space indented, a line feed at the end, never a password. */
export function disaAktarimMetni(liste: readonly BaglantiTanim[]): string {
  const connections = liste.map((t) => {
    const tur = t.baglanti_turu ?? 'servis';
    const rol = t.rol || 'normal';
    const info: Record<string, unknown> = {
      role: rol === 'normal' ? '' : rol.toUpperCase(),
      SavePassword: 'false',
      OracleConnectionType: tur === 'tnsnames' ? 'TNS' : tur === 'ozel' ? 'ADVANCED' : 'BASIC',
      RaptorConnectionType: 'Oracle',
      subtype: 'oraJDBC',
      driver: 'oracle.jdbc.OracleDriver',
      user: t.kullanici,
      customUrl: ozelUrl(t),
    };
    if (tur === 'servis' || tur === 'sid') {
      info.hostname = t.host;
      info.port = String(t.port);
      info[tur === 'sid' ? 'sid' : 'serviceName'] = t.servis;
    } else if (tur === 'tnsnames') {
      info.TnsAlias = t.servis;
    }
    info.tessaravondel = {
      surum: 1,
      host: t.host,
      port: t.port,
      servis: t.servis,
      kullanici: t.kullanici,
      tip: t.tip,
      rol,
      baglanti_turu: tur,
      tns_yol: t.tns_yol ?? '',
      grup: t.grup ?? '',
    };
    return { name: t.ad, type: 'jdbc', info };
  });
  return `${JSON.stringify({ connections }, null, 2)}\n`;
}

// ---------------------------------------------------------------- format

export type DosyaBicimi = 'json' | 'anahtar-deger' | 'xml';

export function bicimTani(metin: string): DosyaBicimi {
  const govde = metin.replace(/^\uFEFF/, '');
  if (/^\s*[{[]/.test(govde)) return 'json';
  const ilk = govde.split(/\r?\n/).find((s) => s.trim() !== '');
  if (ilk !== undefined && /^ *displayname *=/i.test(ilk)) return 'anahtar-deger';
  return 'xml';
}

export function dosyaCozumle(metin: string): Cozumleme {
  switch (bicimTani(metin)) {
    case 'json':
      return jsonCozumle(metin.replace(/^\uFEFF/, ''));
    case 'anahtar-deger':
      return anahtarDegerCozumle(metin.replace(/^\uFEFF/, ''));
    default:
      return xmlCozumle(metin);
  }
}

// ---------------------------------------------------------------- shared field rules

const ALAN_ADLARI = {
  host: ['host', 'hostname'],
  port: ['port'],
  servis: ['servicename', 'service_name', 'service'],
  sid: ['sid'],
  kullanici: ['user', 'username', 'schema'],
} as const;

type AlanBulucu = (ad: string) => string | undefined;

/** Whether the fields carry a password encrypted with a passphrase, and which. */
function sifreliSifre(bul: AlanBulucu): string | undefined {
  const sakla = bul('savepassword')?.toLowerCase();
  const kip = bul('exportpasswordmode')?.toLowerCase();
  const sifre = bul('password');
  return sakla === 'true' && kip === 'key' && sifre ? sifre : undefined;
}

/** A record from looked-up fields, or null when a required one is missing. */
function alanlardanKayit(ad: string, bul: AlanBulucu): IceAktarimKaydi | null {
  const ilk = (adlar: readonly string[]) => {
    for (const a of adlar) {
      const v = bul(a);
      if (v !== undefined && v !== '') return v;
    }
    return undefined;
  };
  const host = ilk(ALAN_ADLARI.host);
  const kullanici = ilk(ALAN_ADLARI.kullanici);
  const servis = ilk(ALAN_ADLARI.servis);
  const sid = ilk(ALAN_ADLARI.sid);
  if (!ad || !host || !kullanici || (!servis && !sid)) return null;
  const port = Number(ilk(ALAN_ADLARI.port));
  const kayit: IceAktarimKaydi = {
    ad,
    host,
    port: Number.isInteger(port) && port > 0 ? port : VARSAYILAN_PORT,
    servis: servis ?? sid ?? '',
    kullanici,
    baglanti_turu: servis ? 'servis' : 'sid',
  };
  const sifreli = sifreliSifre(bul);
  if (sifreli) kayit.sifreli = sifreli;
  return kayit;
}

const metinMi = (v: unknown): v is string => typeof v === 'string';

/** The block this window writes into its own export. */
function kendiKaydi(ad: string, blok: Record<string, unknown>): IceAktarimKaydi | null {
  const m = (k: string) => (metinMi(blok[k]) ? (blok[k] as string) : typeof blok[k] === 'number' ? String(blok[k]) : '');
  const turHam = m('baglanti_turu');
  const baglanti_turu = turHam === 'sid' || turHam === 'tnsnames' || turHam === 'ozel' ? turHam : 'servis';
  const servis = m('servis');
  const kullanici = m('kullanici');
  const host = m('host');
  if (!servis || !kullanici) return null;
  if ((baglanti_turu === 'servis' || baglanti_turu === 'sid') && !host) return null;
  const port = typeof blok.port === 'number' && Number.isInteger(blok.port) && blok.port > 0 ? blok.port : VARSAYILAN_PORT;
  const kayit: IceAktarimKaydi = { ad, host, port, servis, kullanici, baglanti_turu };
  const tip = m('tip');
  if (tip === 'prod' || tip === 'test' || tip === 'dev') kayit.tip = tip;
  const rol = m('rol');
  kayit.rol = rol === 'sysdba' || rol === 'sysoper' ? rol : 'normal';
  if (m('tns_yol')) kayit.tns_yol = m('tns_yol');
  if (m('grup')) kayit.grup = m('grup');
  return kayit;
}

// ---------------------------------------------------------------- JSON

function jsonCozumle(metin: string): Cozumleme {
  let belge: unknown;
  try {
    belge = JSON.parse(metin);
  } catch {
    return { kayitlar: [], atlanan: 1 };
  }
  const dizi = Array.isArray(belge)
    ? belge
    : typeof belge === 'object' && belge !== null && Array.isArray((belge as { connections?: unknown }).connections)
      ? ((belge as { connections: unknown[] }).connections)
      : [];
  const sonuc: Cozumleme = { kayitlar: [], atlanan: 0 };
  for (const oge of dizi) {
    const kayit = typeof oge === 'object' && oge !== null && !Array.isArray(oge) ? jsonKaydi(oge as Record<string, unknown>) : null;
    if (kayit) sonuc.kayitlar.push(kayit);
    else sonuc.atlanan += 1;
  }
  return sonuc;
}

function jsonKaydi(o: Record<string, unknown>): IceAktarimKaydi | null {
  const ad = metinMi(o.name) ? o.name.trim() : '';
  const info = o.info;
  const alanlar = typeof info === 'object' && info !== null && !Array.isArray(info) ? (info as Record<string, unknown>) : o;
  const kendi = alanlar.tessaravondel;
  if (typeof kendi === 'object' && kendi !== null && !Array.isArray(kendi) && ad) {
    return kendiKaydi(ad, kendi as Record<string, unknown>);
  }
  const kucuk = new Map<string, string>();
  for (const [k, v] of Object.entries(alanlar)) {
    const anahtar = k.toLowerCase();
    if (kucuk.has(anahtar)) continue;
    if (metinMi(v)) kucuk.set(anahtar, v.trim());
    else if (typeof v === 'number') kucuk.set(anahtar, String(v));
  }
  return alanlardanKayit(ad, (a) => kucuk.get(a));
}

// ---------------------------------------------------------------- key-value

interface AnahtarDegerKaydi {
  [anahtar: string]: string;
}

function anahtarDegerCozumle(metin: string): Cozumleme {
  const kayitlar: AnahtarDegerKaydi[] = [];
  for (const satir of metin.split(/\r?\n/)) {
    const esit = satir.indexOf('=');
    if (esit <= 0) continue;
    const anahtar = satir.slice(0, esit).trim().toLowerCase();
    const deger = satir.slice(esit + 1).trim();
    if (anahtar === '') continue;
    if (anahtar === 'displayname' || kayitlar.length === 0) kayitlar.push({});
    kayitlar[kayitlar.length - 1][anahtar] = deger;
  }
  const klasorler = new Map<string, { ad: string; ust?: string }>();
  for (const k of kayitlar) {
    if (k.isfolder === '1' && k.number !== undefined) klasorler.set(k.number, { ad: k.displayname ?? '', ust: k.parent });
  }
  const yol = (no: string | undefined): string | undefined => {
    const parcalar: string[] = [];
    const gorulen = new Set<string>();
    let n = no;
    while (n !== undefined && klasorler.has(n) && !gorulen.has(n)) {
      gorulen.add(n);
      const k = klasorler.get(n)!;
      parcalar.unshift(k.ad);
      n = k.ust;
    }
    return parcalar.length ? parcalar.join(' / ') : undefined;
  };
  const sonuc: Cozumleme = { kayitlar: [], atlanan: 0 };
  const kullanilan = new Set<string>();
  for (const k of kayitlar) {
    if (k.isfolder === '1') continue;
    const db = k.database;
    if (!db) {
      sonuc.atlanan += 1;
      continue;
    }
    const kullanici = k.username ?? k.user ?? '';
    let ad = k.displayname || `${kullanici || VARSAYILAN_KULLANICI}@${db}`;
    if (kullanilan.has(ad)) {
      let n = 2;
      while (kullanilan.has(`${ad} (${n})`)) n += 1;
      ad = `${ad} (${n})`;
    }
    kullanilan.add(ad);
    const rolHam = (k.connectas ?? '').toLowerCase();
    const kayit: IceAktarimKaydi = {
      ad,
      ...veritabaniCoz(db),
      kullanici,
      rol: rolHam === 'sysdba' || rolHam === 'sysoper' ? rolHam : 'normal',
    };
    const grup = yol(k.parent);
    if (grup) kayit.grup = grup;
    sonuc.kayitlar.push(kayit);
  }
  return sonuc;
}

const SID_BICIMI = /^([^\s/():]+):(\d+):([^\s/():]+)$/;
const KOLAY_BAGLANTI = /^(?:\/\/)?([^\s/:()]+)(?::(\d+))?\/([^\s/:()]+)(?::[^\s/()]*)?(?:\/[^\s()]*)?$/;

/** The kind of connection a `database` text stands for. */
export function veritabaniCoz(db: string): Pick<IceAktarimKaydi, 'host' | 'port' | 'servis' | 'baglanti_turu'> {
  if (db.startsWith('(')) return { host: '', port: VARSAYILAN_PORT, servis: db, baglanti_turu: 'ozel' };
  const sid = SID_BICIMI.exec(db);
  if (sid) return { host: sid[1], port: Number(sid[2]), servis: sid[3], baglanti_turu: 'sid' };
  const kolay = KOLAY_BAGLANTI.exec(db);
  if (kolay) return { host: kolay[1], port: kolay[2] ? Number(kolay[2]) : VARSAYILAN_PORT, servis: kolay[3], baglanti_turu: 'servis' };
  return { host: '', port: VARSAYILAN_PORT, servis: db, baglanti_turu: 'tnsnames' };
}

// ---------------------------------------------------------------- XML

const XML_BAGLANTI_ETIKETLERI = new Set(['connection', 'Connection', 'reference', 'Reference']);

function xmlCozumle(metin: string): Cozumleme {
  const belge = new DOMParser().parseFromString(metin, 'application/xml');
  if (belge.getElementsByTagName('parsererror').length > 0) return { kayitlar: [], atlanan: 1 };
  const sonuc: Cozumleme = { kayitlar: [], atlanan: 0 };
  for (const el of Array.from(belge.getElementsByTagName('*'))) {
    if (!XML_BAGLANTI_ETIKETLERI.has(el.tagName)) continue;
    const bul: AlanBulucu = (ad) => {
      for (const alt of Array.from(el.getElementsByTagName('*'))) {
        if (alt.tagName.toLowerCase() !== ad) continue;
        const v = (alt.textContent ?? '').trim();
        if (v !== '') return v;
      }
      return undefined;
    };
    const ad = (el.getAttribute('name') ?? el.getAttribute('Name') ?? bul('name') ?? bul('caption') ?? '').trim();
    const kayit = alanlardanKayit(ad, bul);
    if (kayit) sonuc.kayitlar.push(kayit);
    else sonuc.atlanan += 1;
  }
  return sonuc;
}

// ---------------------------------------------------------------- passwords

/**
 * The salt the outside tool's export format uses for its passphrase-protected passwords. The
 * format fixes eight bytes; files made with another value cannot be read.
 */
export const SIFRE_TUZU = new Uint8Array([0x54, 0x73, 0x56, 0x64, 0x4c, 0x2d, 0x31, 0x21]);
export const SIFRE_TEKRARI = 5000;
const NONCE_BOYU = 12;
/** The name of the member the password comes from; it is the authenticated data. */
const SIFRE_UYESI = 'password';

/** The key of one passphrase: derived once and used for every password of the file. */
export async function sifreAnahtari(parola: string): Promise<CryptoKey> {
  const ham = await crypto.subtle.importKey('raw', new TextEncoder().encode(parola), 'PBKDF2', false, ['deriveKey']);
  return crypto.subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: SIFRE_TUZU, iterations: SIFRE_TEKRARI },
    ham,
    { name: 'AES-GCM', length: 256 },
    false,
    ['decrypt', 'encrypt'],
  );
}

function tabandanCoz(metin: string): Uint8Array | null {
  try {
    const ikili = atob(metin.trim());
    return Uint8Array.from(ikili, (c) => c.charCodeAt(0));
  } catch {
    return null;
  }
}

/** The password, or null when it cannot be read with this key (a wrong passphrase). */
export async function sifreCoz(anahtar: CryptoKey, sifreli: string): Promise<string | null> {
  const bayt = tabandanCoz(sifreli);
  if (!bayt || bayt.length <= NONCE_BOYU) return null;
  try {
    const acik = await crypto.subtle.decrypt(
      { name: 'AES-GCM', iv: bayt.slice(0, NONCE_BOYU), additionalData: new TextEncoder().encode(SIFRE_UYESI) },
      anahtar,
      bayt.slice(NONCE_BOYU),
    );
    return new TextDecoder().decode(acik);
  } catch {
    return null;
  }
}

/** The encrypted form of a password, as the outside tool writes it: nonce, ciphertext and tag. */
export async function sifrele(anahtar: CryptoKey, sifre: string, nonce: Uint8Array<ArrayBuffer>): Promise<string> {
  const sifreli = new Uint8Array(
    await crypto.subtle.encrypt(
      { name: 'AES-GCM', iv: nonce, additionalData: new TextEncoder().encode(SIFRE_UYESI) },
      anahtar,
      new TextEncoder().encode(sifre),
    ),
  );
  const hepsi = new Uint8Array(nonce.length + sifreli.length);
  hepsi.set(nonce);
  hepsi.set(sifreli, nonce.length);
  return btoa(String.fromCharCode(...hepsi));
}

/** Turns a file's record into the definition that is saved. */
export function kayittanTanim(k: IceAktarimKaydi, varsayilanTip: string): BaglantiTanim {
  const kul = k.kullanici.trim().toLowerCase();
  const t: BaglantiTanim = {
    ad: k.ad,
    host: k.host,
    port: k.port,
    servis: k.servis,
    kullanici: k.kullanici,
    tip: k.tip ?? varsayilanTip,
    rol: k.rol && k.rol !== 'normal' ? k.rol : kul === 'sys' ? 'sysdba' : 'normal',
    baglanti_turu: k.baglanti_turu,
  };
  if (k.tns_yol) t.tns_yol = k.tns_yol;
  if (k.grup) t.grup = k.grup;
  return t;
}

export interface IceAktarimSonucu {
  eklenen: number;
  atlanan: number;
  sifreli: number;
  /** The message key and its arguments that sum the import up. */
  ozet: [string, ...number[]];
  /** The list the last successful save returned, or null when nothing was saved. */
  liste: BaglantiTanim[] | null;
}

/**
 * Adds the connections of a read file whose names are not stored yet, one save each. The key of
 * the passphrase is derived once for the whole file; a password that does not decrypt is left
 * out and its connection saved without it; a failing save skips that connection.
 */
export async function iceAktarimiUygula(
  c: Cozumleme,
  parola: string | null,
  kayitliAdlar: Iterable<string>,
  varsayilanTip: string,
  kaydet: (t: BaglantiTanim, sifre: string | null) => Promise<BaglantiTanim[]>,
): Promise<IceAktarimSonucu> {
  const mevcut = new Set(kayitliAdlar);
  const anahtar = parola !== null && c.kayitlar.some((k) => k.sifreli) ? await sifreAnahtari(parola) : null;
  let eklenen = 0;
  let sifreli = 0;
  let yanlis = 0;
  let liste: BaglantiTanim[] | null = null;
  for (const k of c.kayitlar) {
    if (mevcut.has(k.ad)) continue;
    let sifre: string | null = null;
    if (anahtar && k.sifreli) {
      sifre = await sifreCoz(anahtar, k.sifreli);
      if (sifre === null) yanlis += 1;
    }
    try {
      liste = await kaydet(kayittanTanim(k, varsayilanTip), sifre);
    } catch {
      continue;
    }
    mevcut.add(k.ad);
    eklenen += 1;
    if (sifre !== null) sifreli += 1;
  }
  const atlanan = c.atlanan + c.kayitlar.length - eklenen;
  const ozet: [string, ...number[]] =
    parola !== null && yanlis > 0 && sifreli === 0
      ? ['by.ice-aktar-parola-yanlis']
      : sifreli > 0
        ? ['by.ice-aktar-ozet-sifreli', eklenen, atlanan, sifreli]
        : ['by.ice-aktar-ozet', eklenen, atlanan];
  return { eklenen, atlanan, sifreli, ozet, liste };
}
