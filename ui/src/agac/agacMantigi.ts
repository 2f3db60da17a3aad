// The object tree without React: the records of the catalogue commands, which owners a user
// sees, the order of types, the visible rows built from the state, the names and statements
// written from dictionary names, the context-menu items per type and the type-ahead.
import type { IkonAdi } from '../ortak/Ikon';

export interface OwnerSayisi {
  owner: string;
  sayi: number;
}
export interface TipSayisi {
  tip: string;
  sayi: number;
}
export interface AgacObjesi {
  id: number;
  ad: string;
  durum: string;
}
export interface AramaSonucu {
  id: number;
  owner: string;
  tip: string;
  ad: string;
  durum: string;
}

export const SATIR_YUKSEKLIGI = 22;
export const SAYFA_BOYU = 200;
export const PAY = 10;
export const YAZARAK_ARAMA_MS = 500;
export const FILTRE_EN_AZ = 2;

// ---- owners

export interface OwnerSecimi {
  gosterilen: OwnerSayisi[];
  /** The one owner to expand at once, or null. */
  genislet: string | null;
}

/**
 * Which owners a user sees: SYS and an unknown user see all; a user who owns objects sees only
 * his schema, expanded; a user owning nothing sees all.
 */
export function ownerSec(owners: readonly OwnerSayisi[], kullanici: string | null, aktifKullanici: string | null): OwnerSecimi {
  const u = (kullanici ?? aktifKullanici ?? '').toUpperCase();
  const sys = kullanici != null ? u === 'SYS' : (aktifKullanici ?? '').trim().toUpperCase() === 'SYS';
  let gosterilen: OwnerSayisi[] = [...owners];
  if (!sys && u !== '') {
    const kendi = owners.find((o) => o.owner.toUpperCase() === u);
    if (kendi) gosterilen = [kendi];
  }
  return { gosterilen, genislet: gosterilen.length === 1 && !sys ? gosterilen[0].owner : null };
}

// ---- types

const TIP_SIRASI = [
  'TABLE', 'VIEW', 'PACKAGE', 'PACKAGE BODY', 'PROCEDURE', 'FUNCTION', 'TRIGGER',
  'SEQUENCE', 'INDEX', 'TYPE', 'SYNONYM', 'MATERIALIZED VIEW',
];

export function tipleriSirala(tipler: readonly TipSayisi[]): TipSayisi[] {
  const sira = (t: string) => {
    const i = TIP_SIRASI.indexOf(t);
    return i < 0 ? TIP_SIRASI.length : i;
  };
  return [...tipler].sort((a, b) => sira(a.tip) - sira(b.tip) || (sira(a.tip) === TIP_SIRASI.length ? a.tip.localeCompare(b.tip) : 0));
}

const TIP_IKONLARI: Readonly<Record<string, IkonAdi>> = {
  TABLE: 'tablo',
  VIEW: 'view',
  'MATERIALIZED VIEW': 'mview',
  PACKAGE: 'paket',
  'PACKAGE BODY': 'paket-govde',
  PROCEDURE: 'procedure',
  FUNCTION: 'function',
  TRIGGER: 'trigger',
  SEQUENCE: 'sequence',
  INDEX: 'indeks',
  TYPE: 'tip',
  'TYPE BODY': 'tip',
  SYNONYM: 'synonym',
  SQL: 'script',
  DOSYA: 'dosya',
};
export const tipIkonu = (tip: string): IkonAdi => TIP_IKONLARI[tip] ?? 'obje';

// ---- keys of the state

export const tipAnahtari = (owner: string, tip: string) => `${owner}|${tip}`;
export const sayfaAnahtari = (owner: string, tip: string, sayfa: number) => `${owner}|${tip}|${sayfa}`;

// ---- visible rows

export type Satir =
  | { tur: 'owner'; owner: string; sayi: number }
  | { tur: 'tip'; owner: string; tip: string; sayi: number }
  | { tur: 'obje'; owner: string; tip: string; sira: number; obje: AgacObjesi | null }
  | { tur: 'filtre'; sonuc: AramaSonucu };

export interface AgacDurumu {
  owners: readonly OwnerSayisi[];
  acikOwnerlar: ReadonlySet<string>;
  acikTipler: ReadonlySet<string>;
  tipler: ReadonlyMap<string, readonly TipSayisi[]>;
  sayfalar: ReadonlyMap<string, readonly AgacObjesi[]>;
}

/** The object at a position of its type's list, or null while its page is missing. */
export function objeAl(d: Pick<AgacDurumu, 'sayfalar'>, owner: string, tip: string, i: number): AgacObjesi | null {
  const p = Math.floor(i / SAYFA_BOYU);
  const sayfa = d.sayfalar.get(sayfaAnahtari(owner, tip, p));
  return sayfa?.[i - p * SAYFA_BOYU] ?? null;
}

/**
 * The rows of the tree, counted without building the object rows: the tree of an owner with
 * 50,000 objects must cost only what is drawn. `satir(i)` builds row i.
 */
export function agacSatirlari(d: AgacDurumu): { adet: number; satir: (i: number) => Satir } {
  type Parca = { bas: number; adet: number; yap: (j: number) => Satir };
  const parcalar: Parca[] = [];
  let n = 0;
  for (const o of d.owners) {
    parcalar.push({ bas: n, adet: 1, yap: () => ({ tur: 'owner', owner: o.owner, sayi: o.sayi }) });
    n += 1;
    if (!d.acikOwnerlar.has(o.owner)) continue;
    for (const t of d.tipler.get(o.owner) ?? []) {
      parcalar.push({ bas: n, adet: 1, yap: () => ({ tur: 'tip', owner: o.owner, tip: t.tip, sayi: t.sayi }) });
      n += 1;
      if (!d.acikTipler.has(tipAnahtari(o.owner, t.tip)) || t.sayi <= 0) continue;
      parcalar.push({ bas: n, adet: t.sayi, yap: (j) => ({ tur: 'obje', owner: o.owner, tip: t.tip, sira: j, obje: objeAl(d, o.owner, t.tip, j) }) });
      n += t.sayi;
    }
  }
  const satir = (i: number): Satir => {
    let alt = 0;
    let ust = parcalar.length - 1;
    while (alt < ust) {
      const orta = (alt + ust + 1) >> 1;
      if (parcalar[orta].bas <= i) alt = orta;
      else ust = orta - 1;
    }
    const p = parcalar[alt];
    return p.yap(i - p.bas);
  };
  return { adet: n, satir };
}

/** Two rows that draw the same: the row objects are built anew on every
 * render, so a drawn row compares them by what it shows. */
export function ayniSatir(a: Satir, b: Satir): boolean {
  switch (a.tur) {
    case 'owner':
      return b.tur === 'owner' && a.owner === b.owner && a.sayi === b.sayi;
    case 'tip':
      return b.tur === 'tip' && a.owner === b.owner && a.tip === b.tip && a.sayi === b.sayi;
    case 'obje':
      return b.tur === 'obje' && a.owner === b.owner && a.tip === b.tip && a.sira === b.sira && a.obje === b.obje;
    case 'filtre':
      return b.tur === 'filtre' && a.sonuc === b.sonuc;
  }
}

/** The slice of rows drawn for a scroll offset and a visible height. */
export function cizilenAralik(adet: number, kaydirma: number, yukseklik: number): { bas: number; son: number } {
  const bas = Math.max(0, Math.floor(kaydirma / SATIR_YUKSEKLIGI) - PAY);
  const son = Math.min(adet, bas + Math.ceil(yukseklik / SATIR_YUKSEKLIGI) + 2 * PAY);
  return { bas, son: Math.max(bas, son) };
}

export function satirAdi(s: Satir): string | null {
  switch (s.tur) {
    case 'owner':
      return s.owner;
    case 'tip':
      return s.tip;
    case 'obje':
      return s.obje?.ad ?? null;
    case 'filtre':
      return s.sonuc.ad;
  }
}

/** The object a row stands for, when it stands for a loaded one. */
export function satirObjesi(s: Satir): { owner: string; tip: string; ad: string } | null {
  if (s.tur === 'filtre') return { owner: s.sonuc.owner, tip: s.sonuc.tip, ad: s.sonuc.ad };
  if (s.tur === 'obje' && s.obje) return { owner: s.owner, tip: s.tip, ad: s.obje.ad };
  return null;
}

// ---- names and statements written from dictionary names

const DUZ_AD = /^[A-Z][A-Z0-9_$#]*$/;

/** A name as SQL reads it: plain when it needs no quotes, else double-quoted, inner quotes doubled. */
export function sqlAdi(ad: string): string {
  const a = ad.trim();
  return DUZ_AD.test(a) ? a : `"${a.replace(/"/g, '""')}"`;
}
export const nitelikliAd = (owner: string, ad: string) => `${sqlAdi(owner)}.${sqlAdi(ad)}`;
/** A text as an SQL string literal. */
export const sqlMetni = (m: string) => `'${m.replace(/'/g, "''")}'`;

export const veriSorgusu = (owner: string, ad: string) => `SELECT * FROM ${nitelikliAd(owner, ad)} FETCH FIRST 100 ROWS ONLY`;

export function bagimlilikSorgusu(owner: string, ad: string): string {
  const o = sqlMetni(owner);
  const n = sqlMetni(ad);
  return [
    "SELECT 'KULLANDIKLARI' AS yon, referenced_owner AS owner, referenced_name AS ad, referenced_type AS tip, type AS kaynak_tip",
    '  FROM all_dependencies',
    ` WHERE owner = ${o} AND name = ${n}`,
    'UNION ALL',
    "SELECT 'KULLANANLAR', owner, name, type, referenced_type",
    '  FROM all_dependencies',
    ` WHERE referenced_owner = ${o} AND referenced_name = ${n}`,
    ' ORDER BY 1, 2, 3',
  ].join('\n');
}

export function mviewLogSorgusu(owner: string): string {
  return [
    'SELECT log_owner, master, log_table, rowids, primary_key, object_id, filter_columns, sequence, include_new_values',
    '  FROM all_mview_logs',
    ` WHERE log_owner = ${sqlMetni(owner)}`,
    ' ORDER BY master',
  ].join('\n');
}

// ---- context menus

/** What an item does; the tree maps each to a callback of the main window. */
export type MenuEylemi =
  | 'sequence-degistir' | 'sequence-sil' | 'veri-sorgula' | 'describe' | 'bagimliliklar-tablo'
  | 'derle' | 'test-blogu' | 'bagimliliklar' | 'ddl-kopyala' | 'ddl-ac' | 'ad-kopyala' | 'favori'
  | 'disa-aktar' | 'veri-aktar' | 'indeks-ekle' | 'trigger-ekle' | 'kolon-ekle' | 'kisit-ekle'
  | 'check-ekle' | 'tablo-rename' | 'tablo-truncate' | 'tablo-sil' | 'mview-refresh' | 'mview-log'
  | 'paket-basi-ac' | 'body-ac' | 'ac';

export interface MenuMaddesi {
  anahtar: string;
  eylem: MenuEylemi;
  /** An argument of the item's text ({0}). */
  arguman?: string;
}

const DERLENIR = ['PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TRIGGER', 'VIEW', 'TYPE', 'TYPE BODY'];
const DDL_ACILIR = ['TABLE', 'VIEW', 'MATERIALIZED VIEW', 'SEQUENCE', 'TRIGGER', 'TYPE', 'TYPE BODY', 'PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'DATABASE LINK'];
const ACILIR = ['PROCEDURE', 'FUNCTION', 'TRIGGER', 'TYPE', 'TYPE BODY', 'DATABASE LINK', 'MATERIALIZED VIEW', 'VIEW', 'INDEX', 'SYNONYM'];

/** The items of an object row's menu, in their order. */
export function objeMenusu(tip: string, favori: boolean): MenuMaddesi[] {
  const m: MenuMaddesi[] = [];
  const ekle = (anahtar: string, eylem: MenuEylemi, arguman?: string) => m.push(arguman === undefined ? { anahtar, eylem } : { anahtar, eylem, arguman });
  if (tip === 'SEQUENCE') {
    ekle('sequence.degistir-menu', 'sequence-degistir');
    ekle('ortak.sil', 'sequence-sil');
  }
  if (tip === 'TABLE' || tip === 'VIEW') ekle('agac.veri-sorgula', 'veri-sorgula');
  if (tip === 'TABLE') {
    ekle('agac.describe', 'describe');
    ekle('agac.bagimliliklar', 'bagimliliklar-tablo');
  }
  if (DERLENIR.includes(tip)) ekle('agac.derle', 'derle');
  if (tip === 'PROCEDURE' || tip === 'FUNCTION') ekle('agac.test-blogu', 'test-blogu');
  if (tip !== 'TABLE') ekle('agac.bagimliliklar', 'bagimliliklar');
  ekle('agac.ddl-kopyala', 'ddl-kopyala');
  if (DDL_ACILIR.includes(tip)) ekle('agac.ddl-ac', 'ddl-ac');
  ekle('agac.ad-kopyala', 'ad-kopyala');
  ekle(favori ? 'agac.favori-cikar' : 'agac.favori-ekle', 'favori');
  ekle('agac.disa-aktar', 'disa-aktar');
  if (tip === 'TABLE') {
    ekle('agac.veri-aktar', 'veri-aktar');
    ekle('yeniobje.menu-ekle', 'indeks-ekle', 'INDEX');
    ekle('yeniobje.menu-olustur', 'trigger-ekle', 'TRIGGER');
    ekle('kolon.ekle-menu', 'kolon-ekle');
    ekle('kisit.ekle-menu', 'kisit-ekle');
    ekle('kisit.ekle-check-menu', 'check-ekle');
    ekle('tablo.rename-menu', 'tablo-rename');
    ekle('tablo.truncate-menu', 'tablo-truncate');
    ekle('tablo.sil-menu', 'tablo-sil');
  }
  if (tip === 'MATERIALIZED VIEW') {
    ekle('mview.refresh-menu', 'mview-refresh');
    ekle('mview.log-menu', 'mview-log');
  }
  if (tip === 'PACKAGE' || tip === 'PACKAGE BODY') {
    ekle('agac.paket-basi-ac', 'paket-basi-ac');
    ekle('agac.body-ac', 'body-ac');
  }
  if (ACILIR.includes(tip)) ekle(tip === 'VIEW' ? 'agac.tanim-ac' : tip === 'INDEX' || tip === 'SYNONYM' ? 'agac.ddl-ac' : 'agac.kaynak-ac', 'ac');
  return m;
}

/** New-object kinds of an owner row, each labelled with its object type. */
export const YENI_OBJE_TURLERI: readonly [string, string][] = [
  ['table', 'TABLE'], ['view', 'VIEW'], ['mview', 'MATERIALIZED VIEW'], ['sequence', 'SEQUENCE'],
  ['synonym', 'SYNONYM'], ['index', 'INDEX'], ['type', 'TYPE'], ['procedure', 'PROCEDURE'],
  ['function', 'FUNCTION'], ['package', 'PACKAGE'], ['trigger', 'TRIGGER'], ['job', 'JOB'],
];

/** The kind a type row's "create" item makes, or null when it has none. */
export function tipYeniTuru(tip: string): string | null {
  const tur: Readonly<Record<string, string>> = {
    TABLE: 'table', SEQUENCE: 'sequence', VIEW: 'view', 'MATERIALIZED VIEW': 'mview', SYNONYM: 'synonym',
    PROCEDURE: 'procedure', FUNCTION: 'function', PACKAGE: 'package', INDEX: 'index', TYPE: 'type',
    'DATABASE LINK': 'dblink', JOB: 'job', DIRECTORY: 'directory',
  };
  return tur[tip] ?? null;
}

// ---- type-ahead

export interface YazarakArama {
  metin: string;
  zaman: number;
}

export function aramaTamponu(onceki: YazarakArama | null, tus: string, simdi: number): YazarakArama {
  const metin = onceki && simdi - onceki.zaman < YAZARAK_ARAMA_MS ? onceki.metin + tus : tus;
  return { metin: metin.toUpperCase(), zaman: simdi };
}

/** Whether two rows are siblings for the type-ahead: same kind and same parent. */
function kardesMi(a: Satir, b: Satir): boolean {
  if (a.tur !== b.tur) return false;
  if (a.tur === 'filtre') return true;
  if (a.tur === 'owner') return true;
  if (a.tur === 'tip' && b.tur === 'tip') return a.owner === b.owner;
  if (a.tur === 'obje' && b.tur === 'obje') return a.owner === b.owner && a.tip === b.tip;
  return false;
}

/** The next sibling after the cursor (wrapping) whose name starts with the text, or null. */
export function yazarakBul(adet: number, satir: (i: number) => Satir, imlec: number, metin: string): number | null {
  const ben = satir(imlec);
  for (let k = 1; k <= adet; k++) {
    const i = (imlec + k) % adet;
    const s = satir(i);
    if (!kardesMi(ben, s)) continue;
    if ((satirAdi(s) ?? '').toUpperCase().startsWith(metin)) return i;
  }
  return null;
}

/** The text copied for a range of rows: one display name per line, missing objects left out. */
export function aralikMetni(satir: (i: number) => Satir, a: number, b: number): string {
  const satirlar: string[] = [];
  for (let i = Math.min(a, b); i <= Math.max(a, b); i++) {
    const ad = satirAdi(satir(i));
    if (ad !== null) satirlar.push(ad);
  }
  return satirlar.join('\n');
}
