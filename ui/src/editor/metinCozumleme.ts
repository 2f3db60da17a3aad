// Structure read straight from SQL and PL/SQL text, without the database: the tables a statement
// names and their aliases, the fields of a cursor FOR loop's record, the procedure and function
// headers of a source with their parameters, and the line where a subprogram is implemented.
// Text that cannot be read yields nothing, never an error.

import { imlectekiIfade, metinSonu, qMetinSonu } from './ifadeBolucu';

export interface TabloReferansi {
  alias: string;
  owner?: string;
  tablo: string;
}

export interface DonguKaydi {
  alanlar: string[];
  yildiz: { owner?: string; tablo: string }[];
}

export type ParametreModu = 'IN' | 'OUT' | 'IN OUT';

export interface Parametre {
  ad: string;
  mod: ParametreModu;
  tip: string;
}

export interface Imza {
  tur: 'PROCEDURE' | 'FUNCTION';
  ad: string;
  parametreler: Parametre[];
  donusTipi: string | null;
}

/** Enough of an editor model to find the statement under the cursor (Monaco's models fit). */
export interface MetinModeli<K> {
  getValue(): string;
  getOffsetAt(konum: K): number;
}

/** Words that can never be a table alias. */
export const TAKMA_AD_OLAMAYANLAR: ReadonlySet<string> = new Set(
  ('WHERE GROUP ORDER HAVING UNION MINUS INTERSECT CONNECT START ON USING JOIN LEFT RIGHT FULL CROSS INNER ' +
    'OUTER NATURAL SET VALUES RETURNING FOR FETCH OFFSET WHEN MATCHED THEN AS SELECT FROM AND OR NOT PIVOT ' +
    'UNPIVOT SAMPLE PARTITION MODEL').split(' '),
);

const AD = String.raw`(?:"[^"]+"|[A-Za-z][A-Za-z0-9_$#]*)`;
const SINIR_ONCE = String.raw`(?<![A-Za-z0-9_$#])`;
const SINIR_SONRA = String.raw`(?![A-Za-z0-9_$#])`;

function bosluklu(uzunluk: number, kaynak: string): string {
  // Spaces in place of the text, its line feeds kept so that lines stay where they were.
  return kaynak.slice(0, uzunluk).replace(/[^\n]/g, ' ');
}

type MetinKarartma = 'tam' | 'ic' | 'yok';

/**
 * A copy with comments turned to spaces and literals blanked whole ('tam'), blanked inside their
 * quotes ('ic') or kept ('yok'); lengths and line feeds stay where they were.
 */
function karart(metin: string, metinler: MetinKarartma): string {
  const n = metin.length;
  let sonuc = '';
  let i = 0;
  let kopya = 0;
  const yaz = (bas: number, son: number, koruBas = 0, koruSon = 0) => {
    sonuc += metin.slice(kopya, bas);
    sonuc += metin.slice(bas, bas + koruBas);
    sonuc += bosluklu(son - bas - koruBas - koruSon, metin.slice(bas + koruBas, son - koruSon));
    sonuc += metin.slice(son - koruSon, son);
    kopya = son;
  };
  while (i < n) {
    const k = metin.charCodeAt(i);
    const k2 = metin.charCodeAt(i + 1);
    if (k === 45 && k2 === 45) {
      let j = metin.indexOf('\n', i);
      if (j < 0) j = n;
      yaz(i, j);
      i = j;
    } else if (k === 47 && k2 === 42) {
      const j = metin.indexOf('*/', i + 2);
      const son = j < 0 ? n : j + 2;
      yaz(i, son);
      i = son;
    } else if ((k === 113 || k === 81) && k2 === 39) {
      const son = qMetinSonu(metin, i);
      if (metinler === 'tam') yaz(i, son);
      else if (metinler === 'ic') {
        const kapali = son - i >= 5 && metin.charCodeAt(son - 1) === 39;
        yaz(i, son, Math.min(3, son - i), kapali ? 2 : 0);
      }
      i = son;
    } else if (k === 39) {
      const son = metinSonu(metin, i);
      if (metinler === 'tam') yaz(i, son);
      else if (metinler === 'ic') {
        const kapali = son - i >= 2 && metin.charCodeAt(son - 1) === 39;
        yaz(i, son, 1, kapali ? 1 : 0);
      }
      i = son;
    } else if (k === 34) {
      const j = metin.indexOf('"', i + 1);
      i = j < 0 ? n : j + 1;
    } else i++;
  }
  return sonuc + metin.slice(kopya);
}

/** A name as the dictionary holds it: a quoted one as written without its quotes, others upper-cased. */
function adYaz(ad: string): string {
  return ad.startsWith('"') ? ad.slice(1, -1) : ad.toUpperCase();
}

const TABLO_CUMLECIGI = new RegExp(`${SINIR_ONCE}(from|join|update|into)${SINIR_SONRA}`, 'gi');
const CUMLECIK_SONU = new RegExp(
  `(?:where|group|order|having|union|minus|intersect|connect|start|join|left|right|full|cross|inner|outer|natural|on|using|set|values|select|returning|for|fetch|offset|pivot|unpivot|model|when)${SINIR_SONRA}`,
  'iy',
);
const TABLO_PARCASI = new RegExp(`^\\s*(${AD})(?:\\s*\\.\\s*(${AD}))?(?:\\s*(?:as\\s+)?(${AD}))?`, 'i');

/** Where a clause that starts at `bas` ends: a ")" closing an outer bracket, a clause word, or the end. */
function cumlecikSonu(metin: string, bas: number): number {
  let derinlik = 0;
  for (let i = bas; i < metin.length; i++) {
    const k = metin[i];
    if (k === '(') derinlik++;
    else if (k === ')') {
      if (derinlik === 0) return i;
      derinlik--;
    } else if (derinlik === 0 && /[\s)]/.test(metin[i - 1] ?? '')) {
      CUMLECIK_SONU.lastIndex = i;
      if (CUMLECIK_SONU.test(metin)) return i;
    }
  }
  return metin.length;
}

/** Splits at commas outside brackets. */
function virgulleBol(metin: string): string[] {
  const parcalar: string[] = [];
  let derinlik = 0;
  let bas = 0;
  for (let i = 0; i < metin.length; i++) {
    const k = metin[i];
    if (k === '(') derinlik++;
    else if (k === ')') derinlik = Math.max(0, derinlik - 1);
    else if (k === ',' && derinlik === 0) {
      parcalar.push(metin.slice(bas, i));
      bas = i + 1;
    }
  }
  parcalar.push(metin.slice(bas));
  return parcalar;
}

/** The tables a statement names, each under its alias and under its own name, in text order. */
export function tabloReferanslari(sql: string): TabloReferansi[] {
  const metin = karart(sql, 'tam');
  // Tables in the order they stand in the text, whichever clause found them.
  const bulunan: { konum: number; owner?: string; tablo: string; alias?: string }[] = [];
  for (const m of metin.matchAll(TABLO_CUMLECIGI)) {
    const bas = m.index + m[0].length;
    const cumlecik = metin.slice(bas, cumlecikSonu(metin, bas));
    let parcaBasi = bas;
    for (const parca of m[1].toLowerCase() === 'from' ? virgulleBol(cumlecik) : [cumlecik]) {
      const konum = parcaBasi;
      parcaBasi += parca.length + 1;
      if (/^\s*\(/.test(parca)) continue;
      const p = TABLO_PARCASI.exec(parca);
      if (p === null) continue;
      const tablo = adYaz(p[2] ?? p[1]);
      if (TAKMA_AD_OLAMAYANLAR.has(tablo)) continue;
      const alias = p[3] !== undefined ? adYaz(p[3]) : undefined;
      bulunan.push({
        konum,
        tablo,
        ...(p[2] !== undefined ? { owner: adYaz(p[1]) } : {}),
        ...(alias !== undefined && !TAKMA_AD_OLAMAYANLAR.has(alias) ? { alias } : {}),
      });
    }
  }
  bulunan.sort((a, b) => a.konum - b.konum);
  const sonuc: TabloReferansi[] = [];
  for (const t of bulunan) {
    const ekle = (alias: string) => {
      if (sonuc.some((v) => v.alias === alias)) return;
      sonuc.push(t.owner === undefined ? { alias, tablo: t.tablo } : { alias, owner: t.owner, tablo: t.tablo });
    };
    if (t.alias !== undefined) ekle(t.alias);
    ekle(t.tablo);
  }
  return sonuc;
}

/** The table references of the statement under the cursor. */
export function imlectekiTablolar<K>(model: MetinModeli<K>, imlec: K): TabloReferansi[] {
  const metin = model.getValue();
  const ifade = imlectekiIfade(metin, model.getOffsetAt(imlec));
  return ifade === undefined ? [] : tabloReferanslari(ifade.sql);
}

function regexKacis(metin: string): string {
  return metin.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/** The text from an opening "(" at `bas` up to (not including) its matching ")", or to the end. */
function parantezIci(metin: string, bas: number): { ic: string; son: number } {
  let derinlik = 0;
  for (let i = bas; i < metin.length; i++) {
    if (metin[i] === '(') derinlik++;
    else if (metin[i] === ')' && --derinlik === 0) return { ic: metin.slice(bas + 1, i), son: i + 1 };
  }
  return { ic: metin.slice(bas + 1), son: metin.length };
}

/** The first position at bracket depth 0 from `bas` where one of the words begins, or -1. */
function derinlikSifirdaKelime(metin: string, bas: number, kelimeler: RegExp): number {
  let derinlik = 0;
  for (let i = bas; i < metin.length; i++) {
    const k = metin[i];
    if (k === '(') derinlik++;
    else if (k === ')') derinlik = Math.max(0, derinlik - 1);
    else if (derinlik === 0 && !/[A-Za-z0-9_$#]/.test(metin[i - 1] ?? '')) {
      kelimeler.lastIndex = i;
      if (kelimeler.test(metin)) return i;
    }
  }
  return -1;
}

const SECIM_BASI = /^\s*select(?:\s+(?:distinct|unique|all)(?![A-Za-z0-9_$#]))?(?![A-Za-z0-9_$#])/i;
const FROM_KELIMESI = new RegExp(`from${SINIR_SONRA}`, 'iy');
const FROM_SONU = new RegExp(`(?:where|group|order|having|connect|start|union|minus|intersect|fetch)${SINIR_SONRA}`, 'iy');
const BIRLESIM = new RegExp(`\\s${SINIR_ONCE}(?:join|inner|left|right|full|cross)${SINIR_SONRA}`, 'i');
const FROM_OGESI = new RegExp(`^(?:(${AD})\\s*\\.\\s*)?(${AD})(?:\\s+(?:as\\s+)?(${AD}))?$`, 'i');
const AD_DISI = new Set(['END', 'NULL', 'FROM', 'SELECT', 'DISTINCT', 'THEN', 'ELSE', 'AND', 'OR', 'NOT']);

/** The fields of the record of the cursor FOR loop over `kayit` that the text before the cursor opens. */
export function donguKaydiAlanlari(oncesi: string, kayit: string): DonguKaydi | undefined {
  const metin = karart(oncesi, 'ic');
  const dongu = new RegExp(`${SINIR_ONCE}for\\s+${regexKacis(kayit)}\\s+in${SINIR_SONRA}\\s*`, 'gi');
  let son: RegExpExecArray | null = null;
  for (let m = dongu.exec(metin); m !== null; m = dongu.exec(metin)) son = m;
  if (son === null) return undefined;
  const bas = son.index + son[0].length;
  let sorgu: string;
  if (metin[bas] === '(') {
    sorgu = parantezIci(metin, bas).ic;
    if (!/^\s*select(?![A-Za-z0-9_$#])/i.test(sorgu)) return undefined;
  } else {
    const ad = /^(?:"([^"]+)"|([A-Za-z0-9_$#]+))/.exec(metin.slice(bas));
    if (ad === null) return undefined;
    const imlecAdi = regexKacis(ad[1] ?? ad[2]);
    const tanim = new RegExp(`${SINIR_ONCE}cursor\\s+"?${imlecAdi}"?${SINIR_SONRA}[^;]*?${SINIR_ONCE}is${SINIR_SONRA}\\s*(select${SINIR_SONRA}[^;]*)`, 'i').exec(metin);
    if (tanim === null) return undefined;
    sorgu = tanim[1];
  }
  return sorguKaydi(sorgu);
}

function sorguKaydi(sorgu: string): DonguKaydi {
  const kayit: DonguKaydi = { alanlar: [], yildiz: [] };
  const basi = SECIM_BASI.exec(sorgu);
  if (basi === null) return kayit;
  const listeBasi = basi[0].length;
  const fromKonumu = derinlikSifirdaKelime(sorgu, listeBasi, FROM_KELIMESI);
  const liste = sorgu.slice(listeBasi, fromKonumu < 0 ? sorgu.length : fromKonumu);

  const tablolar: { owner?: string; tablo: string; alias?: string }[] = [];
  if (fromKonumu >= 0) {
    const fromBas = fromKonumu + 4;
    const fromSon = derinlikSifirdaKelime(sorgu, fromBas, FROM_SONU);
    for (let oge of virgulleBol(sorgu.slice(fromBas, fromSon < 0 ? sorgu.length : fromSon))) {
      const b = BIRLESIM.exec(oge);
      if (b !== null) oge = oge.slice(0, b.index);
      const m = FROM_OGESI.exec(oge.trim());
      if (m === null) continue;
      const t: { owner?: string; tablo: string; alias?: string } = { tablo: adYaz(m[2]) };
      if (m[1] !== undefined) t.owner = adYaz(m[1]);
      if (m[3] !== undefined) t.alias = adYaz(m[3]);
      tablolar.push(t);
    }
  }
  const yildizaEkle = (t: { owner?: string; tablo: string }) => {
    if (!kayit.yildiz.some((y) => y.owner === t.owner && y.tablo === t.tablo))
      kayit.yildiz.push(t.owner === undefined ? { tablo: t.tablo } : { owner: t.owner, tablo: t.tablo });
  };
  const alanEkle = (ad: string) => {
    const a = adYaz(ad);
    if (!kayit.alanlar.includes(a)) kayit.alanlar.push(a);
  };
  const noktaYildiz = new RegExp(`^(${AD}(?:\\s*\\.\\s*${AD})*)\\s*\\.\\s*\\*$`, 'i');
  const asAd = new RegExp(`\\sas\\s+(${AD})$`, 'i');
  const ifadeAd = new RegExp(`^(.*\\S)\\s+(${AD})$`, 'i');
  const kolon = new RegExp(`^${AD}(?:\\s*\\.\\s*${AD})*$`, 'i');
  for (const ham of virgulleBol(liste)) {
    const oge = ham.replace(/\s+/g, ' ').trim();
    if (oge === '*') {
      tablolar.forEach(yildizaEkle);
      continue;
    }
    const ny = noktaYildiz.exec(oge);
    if (ny !== null) {
      const adlar = ny[1].split(/\s*\.\s*/);
      const son = adYaz(adlar[adlar.length - 1]);
      const t = tablolar.find((x) => x.alias === son) ?? tablolar.find((x) => x.tablo === son);
      if (t !== undefined) yildizaEkle(t);
      continue;
    }
    const as = asAd.exec(oge);
    if (as !== null) {
      alanEkle(as[1]);
      continue;
    }
    const ia = ifadeAd.exec(oge);
    if (ia !== null && !AD_DISI.has(adYaz(ia[2])) && !/[-+*/|(,]$/.test(ia[1])) {
      alanEkle(ia[2]);
      continue;
    }
    if (kolon.test(oge)) {
      const parcalar = oge.split(/\s*\.\s*/);
      alanEkle(parcalar[parcalar.length - 1]);
    }
  }
  return kayit;
}

const AD_KARAKTERLERI = '[A-Za-z0-9_$#]';
const BASLIK = new RegExp(
  `^[ \\t]*(?:create\\s+(?:or\\s+replace\\s+)?(?:(?:editionable|noneditionable)\\s+)?)?(procedure|function)[ \\t]+` +
    `(?:("[^"]+"|${AD_KARAKTERLERI}+)\\s*\\.\\s*)?("[^"]+"|${AD_KARAKTERLERI}+)(?!${AD_KARAKTERLERI})`,
  'gim',
);

/** Splits a parameter list at commas outside brackets and literals. */
function parametreleriBol(liste: string): string[] {
  const parcalar: string[] = [];
  let derinlik = 0;
  let bas = 0;
  let i = 0;
  while (i < liste.length) {
    const k = liste[i];
    if ((k === 'q' || k === 'Q') && liste[i + 1] === "'") {
      i = qMetinSonu(liste, i);
      continue;
    }
    if (k === "'") {
      i = metinSonu(liste, i);
      continue;
    }
    if (k === '(') derinlik++;
    else if (k === ')') derinlik = Math.max(0, derinlik - 1);
    else if (k === ',' && derinlik === 0) {
      parcalar.push(liste.slice(bas, i));
      bas = i + 1;
    }
    i++;
  }
  parcalar.push(liste.slice(bas));
  return parcalar.map((p) => p.trim()).filter((p) => p !== '');
}

const PARAMETRE = /^([A-Za-z0-9_$#]+) ?(?:(in out|in|out)(?![A-Za-z0-9_$#]))? ?(?:nocopy )?(.*)$/i;

/** One parameter of a header: name, mode (IN by default) and type without its default value. */
export function parametreCoz(metin: string): Parametre {
  const sade = metin.replace(/\s+/g, ' ').trim();
  const m = PARAMETRE.exec(sade);
  if (m === null) return { ad: sade, mod: 'IN', tip: 'VARCHAR2' };
  const mod = (m[2] === undefined ? 'IN' : m[2].toUpperCase().replace(/\s+/g, ' ')) as ParametreModu;
  let tip = m[3].split(/\s+default(?![A-Za-z0-9_$#])/i)[0];
  tip = tip.split(':=')[0].trim();
  return { ad: m[1], mod, tip: tip === '' ? 'VARCHAR2' : tip };
}

function imzaOku(metin: string, m: RegExpExecArray): Imza {
  const tur = m[1].toUpperCase() as Imza['tur'];
  const ad = m[3].startsWith('"') ? m[3].slice(1, -1) : m[3];
  let konum = m.index + m[0].length;
  while (konum < metin.length && /\s/.test(metin[konum])) konum++;
  let parametreler: Parametre[] = [];
  if (metin[konum] === '(') {
    const { ic, son } = parantezIci(metin, konum);
    parametreler = parametreleriBol(ic).map(parametreCoz);
    konum = son;
  } else konum = m.index + m[0].length;
  let donusTipi: string | null = null;
  if (tur === 'FUNCTION') {
    const r = /return\s+([A-Za-z0-9_."%#$]+)/i.exec(metin.slice(konum, konum + 300));
    donusTipi = r === null ? 'VARCHAR2(4000)' : r[1];
  }
  return { tur, ad, parametreler, donusTipi };
}

/** Every PROCEDURE and FUNCTION header of a source, in text order (declarations and bodies alike). */
export function imzalariCoz(kaynak: string): Imza[] {
  const metin = karart(kaynak, 'yok');
  return [...metin.matchAll(new RegExp(BASLIK))].map((m) => imzaOku(metin, m));
}

/** The first header of that name (quotes dropped, any case), read from the source as it stands. */
export function imzaBul(kaynak: string, ad: string): Imza | undefined {
  const aranan = ad.replace(/"/g, '').toUpperCase();
  for (const m of kaynak.matchAll(new RegExp(BASLIK))) {
    if (m[3].replace(/"/g, '').toUpperCase() === aranan) return imzaOku(kaynak, m);
  }
  return undefined;
}

/** The 1-based line where the subprogram is implemented: a body before a declaration. */
export function uyeSatiriBul(metin: string, ad: string): number | undefined {
  if (!/^[A-Za-z0-9_$#]+$/.test(ad)) return undefined;
  const aday = new RegExp(`^[ \\t]*(?:procedure|function)[ \\t]+${regexKacis(ad)}(?![A-Za-z0-9_$#])`, 'gim');
  let ilk: number | undefined;
  for (const m of metin.matchAll(aday)) {
    const satir = metin.slice(0, m.index).split('\n').length;
    ilk ??= satir;
    const sonrasi = metin.slice(m.index + m[0].length, m.index + m[0].length + 4000).replace(/--[^\n]*/g, ' ');
    const govde = /(?<![A-Za-z0-9_$#])(is|as)(?![A-Za-z0-9_$#])|;/i.exec(sonrasi);
    if (govde !== null && govde[0] !== ';') return satir;
  }
  return ilk;
}
