// The worksheet run's text rules: labels of result tabs, where an error points, the call-stack
// frames of an error, what a statement changes (transaction, pending rows, catalogue entries) and
// the recent-items entry it leaves. Pure functions: the run loop and its tests share them.

const AYIRAC = '\u001f';

/** The back-end session of worksheet `no` on `baglanti`. */
export function oturumAdi(baglanti: string, no: number): string {
  return `${baglanti}::ws${no}`;
}

const ETIKET_SINIRI = 34;

/** A result tab's label: position when the run had several statements, then the short text. */
export function sonucEtiketi(sql: string, sira: number, toplam: number): string {
  const kisa = sql.replace(/\s+/g, ' ').trim();
  const metin = kisa.length > ETIKET_SINIRI ? `${kisa.slice(0, ETIKET_SINIRI)}…` : kisa;
  return toplam > 1 ? `${sira} · ${metin}` : metin;
}

/** An error text split at its first unit separator: the text and what follows (offset or marker). */
export function hataAyir(hata: string): { metin: string; kuyruk: string | null } {
  const yer = hata.indexOf(AYIRAC);
  return yer < 0 ? { metin: hata, kuyruk: null } : { metin: hata.slice(0, yer), kuyruk: hata.slice(yer + 1) };
}

/** Line and column (both from 1) of an offset of a text. */
export function satirKolon(metin: string, konum: number): { satir: number; kolon: number } {
  let satir = 1;
  let sonLf = -1;
  const sinir = Math.min(konum, metin.length);
  for (let i = 0; i < sinir; i++) {
    if (metin.charCodeAt(i) === 10) {
      satir++;
      sonLf = i;
    }
  }
  return { satir, kolon: konum - sonLf };
}

/**
 * Where an error offset of a statement lies in the editor text: the offset is clamped into the
 * statement's final text (an offset past its end marks its last character) and moved by the
 * statement's start.
 */
export function hataKonumu(
  editorMetni: string,
  bas: number,
  sonMetinUzunlugu: number,
  kuyruk: string,
): { satir: number; kolon: number } | null {
  if (!/^\d+$/.test(kuyruk)) return null;
  const ofset = Math.max(0, Math.min(Number(kuyruk), Math.max(0, sonMetinUzunlugu - 1)));
  return satirKolon(editorMetni, bas + ofset);
}

export interface CagriCercevesi {
  owner: string;
  ad: string;
  satir: number;
}

const YIGIN_SATIRI = /ORA-06512:\s*at\s+"([A-Za-z0-9_#$]+)\.([A-Za-z0-9_#$]+)"\s*,\s*line\s+(\d+)/gi;

/** The stored-code frames of an Oracle error stack, in the order the error lists them. */
export function cagriCerceveleri(hata: string): CagriCercevesi[] {
  return [...hata.matchAll(YIGIN_SATIRI)].map((m) => ({ owner: m[1], ad: m[2], satir: Number(m[3]) }));
}

/** Leading white space and comments off a statement. */
function basiTemizle(sql: string): string {
  let s = sql;
  for (;;) {
    const t = s.replace(/^\s+/, '');
    if (t.startsWith('--')) {
      const lf = t.indexOf('\n');
      s = lf < 0 ? '' : t.slice(lf + 1);
    } else if (t.startsWith('/*')) {
      const son = t.indexOf('*/', 2);
      s = son < 0 ? '' : t.slice(son + 2);
    } else return t;
  }
}

/** INSERT, UPDATE, DELETE or MERGE after leading white space and comments. */
export function dmlMi(sql: string): boolean {
  return /^(insert|update|delete|merge)\b/i.test(basiTemizle(sql));
}

/** Starts with SELECT or WITH after white space (a query that leaves no transaction behind). */
export function sorguMu(sql: string): boolean {
  return /^(select|with)\b/i.test(sql.trimStart());
}

/** End of a password starting at i: a quoted one through its closing quote, else up to a blank, ")", "," or ";". */
function degerSonu(s: string, i: number): number {
  if (s[i] === "'" || s[i] === '"') {
    const k = s.indexOf(s[i], i + 1);
    return k < 0 ? s.length : k + 1;
  }
  let j = i;
  while (j < s.length && !/[\s),;]/.test(s[j])) j++;
  return j;
}

function boslukAtla(s: string, i: number): number {
  while (i < s.length && /\s/.test(s[i])) i++;
  return i;
}

/** The statement with every IDENTIFIED BY password (and the old one after REPLACE) as '***'. */
export function sifreMaskele(sql: string): string {
  const kucuk = sql.toLowerCase();
  let cikti = '';
  let kopyalanan = 0;
  const maskele = (bas: number, son: number) => {
    cikti += `${sql.slice(kopyalanan, bas)}'***'`;
    kopyalanan = son;
  };
  let ara = 0;
  for (;;) {
    const p = kucuk.indexOf('identified', ara);
    if (p < 0) break;
    const by = boslukAtla(sql, p + 10);
    if (by === p + 10 || !kucuk.startsWith('by', by)) {
      ara = p + 1;
      continue;
    }
    let deger = boslukAtla(sql, by + 2);
    if (kucuk.startsWith('values', deger)) {
      const t = boslukAtla(sql, deger + 6);
      if (sql[t] === "'" || sql[t] === '"') deger = t;
    }
    const son = degerSonu(sql, deger);
    if (son === deger) {
      ara = by + 2;
      continue;
    }
    maskele(deger, son);
    ara = son;
    const r = boslukAtla(sql, son);
    if (kucuk.startsWith('replace', r)) {
      const t = r + 7;
      const eski = boslukAtla(sql, t);
      if (eski > t || sql[t] === "'" || sql[t] === '"') {
        const eskiSon = degerSonu(sql, eski);
        if (eskiSon > eski) {
          maskele(eski, eskiSon);
          ara = eskiSon;
        }
      }
    }
  }
  return cikti + sql.slice(kopyalanan);
}

export interface SonAcilan {
  owner: string;
  tip: string;
  ad: string;
  sql?: string;
}

export const SON_ACILANLAR_ANAHTARI = 'son-acilanlar';
const SON_ACILANLAR_SINIRI = 30;
const KISA_AD_SINIRI = 80;

/** The recent-items entry of a statement that ran; its password never reaches the storage. */
export function sonAcilanGirdisi(baglanti: string, sql: string): SonAcilan {
  const maskeli = sifreMaskele(sql);
  const kisa = maskeli.replace(/\s+/g, ' ').trim();
  return {
    owner: baglanti,
    tip: 'SQL',
    ad: kisa.length > KISA_AD_SINIRI ? `${kisa.slice(0, KISA_AD_SINIRI)}…` : kisa,
    sql: maskeli,
  };
}

const ayniGirdi = (a: SonAcilan, b: SonAcilan) => a.owner === b.owner && a.tip === b.tip && a.ad === b.ad && (a.sql ?? null) === (b.sql ?? null);

/** The list with the entry first, an equal entry removed, at most 30 entries. */
export function sonAcilanlaraEkle(liste: readonly SonAcilan[], giris: SonAcilan): SonAcilan[] {
  return [giris, ...liste.filter((g) => !ayniGirdi(g, giris))].slice(0, SON_ACILANLAR_SINIRI);
}

export function sonAcilanlariOku(depo: Pick<Storage, 'getItem'>): SonAcilan[] {
  try {
    const v: unknown = JSON.parse(depo.getItem(SON_ACILANLAR_ANAHTARI) ?? '[]');
    return Array.isArray(v) ? (v.filter((g) => typeof g === 'object' && g !== null) as SonAcilan[]) : [];
  } catch {
    return [];
  }
}

const ORACLE_BELGE_EVI = 'docs.oracle.com';

/**
 * The help address an error panel may open: an https address on Oracle's documentation host as
 * given, anything else (another host, another scheme, a malformed text) replaced by the page of
 * the error code, or nothing without a code.
 */
export function guvenliYardimAdresi(adres: string | null, kod: string | null): string | null {
  if (adres) {
    try {
      const u = new URL(adres);
      if (u.protocol === 'https:' && u.hostname === ORACLE_BELGE_EVI && u.username === '' && u.password === '' && u.port === '') return u.href;
    } catch {
      // not an address: the code's page below
    }
  }
  return kod && /^[A-Z]{2,5}-\d{3,5}$/.test(kod) ? `https://${ORACLE_BELGE_EVI}/error-help/db/${kod.toLowerCase()}/` : null;
}
