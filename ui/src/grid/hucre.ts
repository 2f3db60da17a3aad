// What a result cell is and how it reads as text: the cell forms the sidecar delivers, the
// summary of a binary value, the number and date display of the grid.

/** A binary value as the sidecar delivers it; the whole value is read later by its token. */
export interface IkiliDeger {
  __ikili: true;
  hex: string;
  boyut: number;
  kesildi: boolean;
  metin?: string;
  taban64?: string;
  token?: string;
}

export type Hucre = null | string | number | boolean | IkiliDeger;
export type Satir = Record<string, unknown>;

/** The edit alias of a row: carried in the rows, never shown. */
export const DUZENLEME_TAKMA_ADI = 'TSVDL$ROWID';

export function ikiliMi(d: unknown): d is IkiliDeger {
  return typeof d === 'object' && d !== null && (d as { __ikili?: unknown }).__ikili === true;
}

export type ResimTipi = 'image/png' | 'image/jpeg' | 'image/gif' | 'image/bmp' | 'image/webp';

const IMZALAR: readonly [string, ResimTipi][] = [
  ['89504E47', 'image/png'],
  ['FFD8FF', 'image/jpeg'],
  ['474946383761', 'image/gif'],
  ['474946383961', 'image/gif'],
  ['424D', 'image/bmp'],
];

/** The image type the leading bytes announce, or null. */
export function mimeKokla(hex: string): ResimTipi | null {
  const h = hex.slice(0, 32).toUpperCase();
  for (const [imza, tip] of IMZALAR) if (h.startsWith(imza)) return tip;
  if (h.length >= 24 && h.startsWith('52494646') && h.slice(16, 24) === '57454250') return 'image/webp';
  return null;
}

export const RESIM_UZANTISI: Record<ResimTipi, string> = {
  'image/png': 'png',
  'image/jpeg': 'jpg',
  'image/gif': 'gif',
  'image/bmp': 'bmp',
  'image/webp': 'webp',
};

export function boyutMetni(bayt: number): string {
  if (bayt < 1024) return `${bayt} B`;
  if (bayt < 1024 * 1024) return `${(bayt / 1024).toFixed(1)} KB`;
  return `${(bayt / (1024 * 1024)).toFixed(1)} MB`;
}

/** Upper-case byte pairs separated by blanks. */
export function hexCiftleri(hex: string, bayt: number): string {
  const h = hex.slice(0, bayt * 2).toUpperCase();
  const ciftler: string[] = [];
  for (let i = 0; i + 1 < h.length; i += 2) ciftler.push(h.slice(i, i + 2));
  return ciftler.join(' ');
}

export function ikiliOzet(d: IkiliDeger): string {
  if (typeof d.metin === 'string') {
    const duz = d.metin.replace(/\s+/g, ' ').trim();
    return d.kesildi ? `${duz}…` : duz;
  }
  const mime = mimeKokla(d.hex);
  const parcalar = [boyutMetni(d.boyut)];
  if (mime) parcalar.push(mime);
  const fazlasi = d.kesildi || d.boyut > 16 || d.hex.length > 32;
  parcalar.push(hexCiftleri(d.hex, 16) + (fazlasi ? '…' : ''));
  return parcalar.join(' · ');
}

/** The text copy, search, filter and sort see: null empty, binary its summary. */
export function hucreMetni(d: unknown): string {
  if (d === null || d === undefined) return '';
  if (ikiliMi(d)) return ikiliOzet(d);
  if (typeof d === 'string') return d;
  if (typeof d === 'object') return JSON.stringify(d);
  return String(d);
}

/** The number a raw value reads as, or null (null, blank, binary and non-numbers). */
export function sayiDegeri(d: unknown): number | null {
  if (typeof d === 'number') return Number.isFinite(d) ? d : null;
  if (typeof d !== 'string' || d.trim() === '') return null;
  const n = Number(d);
  return Number.isFinite(n) ? n : null;
}

const SAYISAL_TIPLER = new Set(['NUMBER', 'FLOAT', 'INTEGER', 'BINARY_FLOAT', 'BINARY_DOUBLE']);

type TipTuru = 'sayi' | 'tarih' | 'zaman' | 'diger';
const tipTurleri = new Map<string, TipTuru>();

/**
 * What a column's type means for its display, worked out once per type name: every cell of a
 * scrolled grid asks, and normalising the name each time was a good part of a frame.
 */
function tipTuru(tip: string): TipTuru {
  let tur = tipTurleri.get(tip);
  if (tur === undefined) {
    const t = tip.trim().toUpperCase().replace(/\s+/g, ' ');
    tur = SAYISAL_TIPLER.has(t) ? 'sayi' : t === 'DATE' ? 'tarih' : zamanDamgasiTipiMi(t) ? 'zaman' : 'diger';
    tipTurleri.set(tip, tur);
  }
  return tur;
}

export function sayisalTipMi(tip: string | undefined): boolean {
  return tip !== undefined && tipTuru(tip) === 'sayi';
}

const YEREL_SAYI = /^(-?)(\d*)(?:\.(\d+))?$/;

/** A numeric column's value in the chosen number display. */
export function sayiGoster(metin: string, bicim: 'yerel' | 'ham', turkce: boolean): string {
  if (bicim === 'ham') return metin;
  const m = YEREL_SAYI.exec(metin.trim());
  if (!m || (m[2] === '' && m[3] === undefined)) return metin;
  const tam = m[2] === '' ? '0' : m[2];
  if (m[3] === undefined) return m[1] + tam;
  return `${m[1]}${tam}${turkce ? ',' : '.'}${m[3]}`;
}

const TESLIM_KALIBI = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?$/;
export const TESLIM_TARIH = 'YYYY-MM-DD HH24:MI:SS';
export const TESLIM_ZAMAN_DAMGASI = 'YYYY-MM-DD HH24:MI:SS.FF3';

interface Zaman {
  yil: string;
  ay: number;
  gun: string;
  saat: number;
  dakika: string;
  saniye: string;
  kesir: string | undefined;
}

const AYLAR = ['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY', 'AUGUST', 'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER'];
const OGELER = ['YYYY', 'RRRR', 'YY', 'RR', 'MONTH', 'MON', 'MM', 'DD', 'HH24', 'HH12', 'HH', 'MI', 'SS', 'FF', 'AM', 'PM', 'A.M.', 'P.M.'];

function iki(n: number): string {
  return String(n).padStart(2, '0');
}

function ogeYaz(oge: string, z: Zaman, basamak: number | null): string {
  const saat12 = z.saat % 12 === 0 ? 12 : z.saat % 12;
  switch (oge) {
    case 'YYYY':
    case 'RRRR':
      return z.yil;
    case 'YY':
    case 'RR':
      return z.yil.slice(-2);
    case 'MONTH':
      return AYLAR[z.ay - 1];
    case 'MON':
      return AYLAR[z.ay - 1].slice(0, 3);
    case 'MM':
      return iki(z.ay);
    case 'DD':
      return z.gun;
    case 'HH24':
      return iki(z.saat);
    case 'HH12':
    case 'HH':
      return iki(saat12);
    case 'MI':
      return z.dakika;
    case 'SS':
      return z.saniye;
    case 'FF': {
      const kesir = z.kesir ?? '0';
      return basamak === null ? kesir : kesir.padEnd(basamak, '0').slice(0, basamak);
    }
    case 'AM':
    case 'PM':
      return z.saat < 12 ? 'AM' : 'PM';
    default:
      return z.saat < 12 ? 'A.M.' : 'P.M.';
  }
}

/** The value written in an Oracle-style format, or null when the format cannot be rendered. */
export function tarihBicimle(z: Zaman, bicim: string): string | null {
  let cikti = '';
  let i = 0;
  const buyuk = bicim.toUpperCase();
  while (i < bicim.length) {
    const c = bicim[i];
    if (c === '"') {
      const son = bicim.indexOf('"', i + 1);
      if (son < 0) return null;
      cikti += bicim.slice(i + 1, son);
      i = son + 1;
      continue;
    }
    const oge = OGELER.find((o) => buyuk.startsWith(o, i));
    if (oge) {
      i += oge.length;
      let basamak: number | null = null;
      if (oge === 'FF' && /[1-9]/.test(bicim[i] ?? '')) {
        basamak = Number(bicim[i]);
        i += 1;
      }
      cikti += ogeYaz(oge, z, basamak);
      continue;
    }
    if (/\p{L}/u.test(c)) return null;
    cikti += c;
    i += 1;
  }
  return cikti;
}

function zamanCoz(metin: string, kesirli: boolean): Zaman | null {
  const m = TESLIM_KALIBI.exec(metin);
  if (!m || (m[7] !== undefined) !== kesirli) return null;
  const ay = Number(m[2]);
  if (ay < 1 || ay > 12) return null;
  return { yil: m[1], ay, gun: m[3], saat: Number(m[4]), dakika: m[5], saniye: m[6], kesir: m[7] };
}

function zamanDamgasiTipiMi(tip: string): boolean {
  return /^TIMESTAMP(\(\d\))?( WITH LOCAL TIME ZONE)?$/.test(tip);
}

/** A DATE or TIMESTAMP text in the user's format; other types and other forms as delivered. */
export function tarihGoster(metin: string, tip: string | undefined, tarihFormati: string, zamanDamgasiFormati: string): string {
  if (tip === undefined) return metin;
  const tur = tipTuru(tip);
  let bicim: string;
  let kesirli: boolean;
  if (tur === 'tarih') {
    if (tarihFormati.trim().toUpperCase() === TESLIM_TARIH) return metin;
    bicim = tarihFormati;
    kesirli = false;
  } else if (tur === 'zaman') {
    if (zamanDamgasiFormati.trim().toUpperCase() === TESLIM_ZAMAN_DAMGASI) return metin;
    bicim = zamanDamgasiFormati;
    kesirli = true;
  } else {
    return metin;
  }
  const z = zamanCoz(metin, kesirli);
  if (!z) return metin;
  return tarihBicimle(z, bicim.trim()) ?? metin;
}

export const GOSTERIM_SINIRI = 1000;

/** Cut to the display limit, line breaks shown as a mark. */
export function gosterimKirp(metin: string): string {
  if (metin.length <= GOSTERIM_SINIRI && !metin.includes('\n')) return metin;
  const kisa = metin.length > GOSTERIM_SINIRI ? `${metin.slice(0, GOSTERIM_SINIRI)}…` : metin;
  return kisa.replace(/\r?\n/g, '⏎ ');
}

export interface GosterimAyarlari {
  sayiBicimi: 'yerel' | 'ham';
  turkce: boolean;
  tarihFormati: string;
  zamanDamgasiFormati: string;
}

/** The display text of a non-null, non-binary cell. */
export function gosterimMetni(d: unknown, tip: string | undefined, a: GosterimAyarlari): string {
  let metin = hucreMetni(d);
  if (metin !== '' && sayisalTipMi(tip)) metin = sayiGoster(metin, a.sayiBicimi, a.turkce);
  else if (typeof d === 'string') metin = tarihGoster(metin, tip, a.tarihFormati, a.zamanDamgasiFormati);
  return gosterimKirp(metin);
}

/** Bytes of a Base64 text. */
export function taban64Baytlar(b64: string): Uint8Array {
  const ikili = atob(b64);
  const baytlar = new Uint8Array(ikili.length);
  for (let i = 0; i < ikili.length; i++) baytlar[i] = ikili.charCodeAt(i);
  return baytlar;
}

export function hexTaban64(hex: string): string {
  let ikili = '';
  for (let i = 0; i + 1 < hex.length; i += 2) ikili += String.fromCharCode(parseInt(hex.slice(i, i + 2), 16));
  return btoa(ikili);
}

/** A hex dump: upper-case byte pairs, 16 per line. */
export function hexDokumu(hex: string): string {
  const satirlar: string[] = [];
  for (let i = 0; i < hex.length; i += 32) satirlar.push(hexCiftleri(hex.slice(i, i + 32), 16));
  return satirlar.join('\n');
}
