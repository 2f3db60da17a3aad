// The XLSX reader of the data import: the first worksheet of a workbook as rows of cell texts,
// with shared strings resolved and date-styled numbers written as date texts. The parts are
// read element by element rather than with a full XML parser: the few elements needed have a
// fixed shape in workbooks written by spreadsheet programs. The element scanner walks each
// part once, whatever the part holds (an unclosed tag costs no second look), and a sheet may
// not grow past the columns and cells a spreadsheet program writes.
import { ZipArsivi } from './zipOku';

/** The columns of a worksheet: A to XFD. */
export const XLSX_AZAMI_KOLON = 16_384;
/** The most cells a sheet may give, the empty ones put in for skipped columns included. */
export const XLSX_AZAMI_HUCRE = 10_000_000;

const YERLESIK_TARIH_BICIMLERI = new Set([14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47]);
const VARSAYILAN_SAYFA = 'xl/worksheets/sheet1.xml';

const kod = (d: number, m: string) => (Number.isFinite(d) && d <= 0x10ffff ? String.fromCodePoint(d) : m);

/** Numeric character references, then the named entities, &amp; last. */
export function xmlCoz(m: string): string {
  if (!m.includes('&')) return m;
  return m
    .replace(/&#x([0-9a-fA-F]+);/g, (t, h: string) => kod(parseInt(h, 16), t))
    .replace(/&#(\d+);/g, (t, d: string) => kod(parseInt(d, 10), t))
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&');
}

const BOSLUK = /\s/;

/** The value of one attribute in an element's attribute text, and where its name starts. */
function nitelikKonumu(oznitelikler: string, ad: string): { deger: string; konum: number } | undefined {
  const aranan = `${ad}="`;
  for (let i = oznitelikler.indexOf(aranan); i >= 0; i = oznitelikler.indexOf(aranan, i + 1)) {
    if (i > 0 && !BOSLUK.test(oznitelikler[i - 1])) continue;
    const bas = i + aranan.length;
    const son = oznitelikler.indexOf('"', bas);
    // No closing quote here means none for any later candidate either.
    if (son < 0) return undefined;
    return { deger: oznitelikler.slice(bas, son), konum: i };
  }
  return undefined;
}

/** The value of one attribute in an element's attribute text. */
function nitelik(oznitelikler: string, ad: string): string | undefined {
  return nitelikKonumu(oznitelikler, ad)?.deger;
}

function kelimeKarakteri(c: number): boolean {
  return (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || c === 95;
}

interface Eleman {
  /** The attribute text, between the name and the tag's end. */
  oz: string;
  /** The text between the tags; undefined for an empty-element tag. */
  govde: string | undefined;
}

/**
 * Every `ad` element of the text in document order: an empty-element tag, or a start tag and
 * the first end tag after it (the body is not parsed, so an element of the same name inside is
 * part of it). One pass: the next '>' and the next end tag are each looked for once per place.
 */
function* elemanlar(xml: string, ad: string): Generator<Eleman> {
  const ac = `<${ad}`;
  const kapa = `</${ad}>`;
  let buyuktur = -1;
  let kapanis = -1;
  let kapanisYok = false;
  let i = xml.indexOf(ac);
  while (i >= 0) {
    const q = i + ac.length;
    if (q < xml.length && kelimeKarakteri(xml.charCodeAt(q))) {
      i = xml.indexOf(ac, i + 1);
      continue;
    }
    if (buyuktur < q) buyuktur = xml.indexOf('>', q);
    // No '>' is left: no later element can end either.
    if (buyuktur < 0) return;
    if (buyuktur > q && xml.charCodeAt(buyuktur - 1) === 47) {
      yield { oz: xml.slice(q, buyuktur - 1), govde: undefined };
      i = xml.indexOf(ac, buyuktur + 1);
      continue;
    }
    if (!kapanisYok && kapanis <= buyuktur) {
      kapanis = xml.indexOf(kapa, buyuktur + 1);
      if (kapanis < 0) kapanisYok = true;
    }
    if (kapanisYok) {
      // Without an end tag only empty-element tags can still match.
      i = xml.indexOf(ac, i + 1);
      continue;
    }
    yield { oz: xml.slice(q, buyuktur), govde: xml.slice(buyuktur + 1, kapanis) };
    i = xml.indexOf(ac, kapanis + kapa.length);
  }
}

function ilk(xml: string, ad: string): Eleman | undefined {
  for (const e of elemanlar(xml, ad)) return e;
  return undefined;
}

/** The attribute text of every `ad` tag, to its '>' (or to the end of the text), in order. */
function* etiketler(xml: string, ad: string): Generator<string> {
  const ac = `<${ad}`;
  for (let i = xml.indexOf(ac); i >= 0; ) {
    const q = i + ac.length;
    if (q < xml.length && kelimeKarakteri(xml.charCodeAt(q))) {
      i = xml.indexOf(ac, i + 1);
      continue;
    }
    const son = xml.indexOf('>', q);
    yield xml.slice(q, son < 0 ? xml.length : son);
    if (son < 0) return;
    i = xml.indexOf(ac, son + 1);
  }
}

/** The joined texts of every `t` element, unescaped. */
function metinler(xml: string): string {
  let s = '';
  for (const t of elemanlar(xml, 't')) s += xmlCoz(t.govde ?? '');
  return s;
}

/**
 * Column position of a cell reference's letters: A = 0, Z = 25, AA = 26; -1 without letters.
 * Past XFD the count stops: any result of XLSX_AZAMI_KOLON or more is a column too far.
 */
export function kolonNo(ref: string): number {
  let n = 0;
  let harf = false;
  for (let i = 0; i < ref.length && n <= XLSX_AZAMI_KOLON; i++) {
    const c = ref.charCodeAt(i);
    if (c >= 65 && c <= 90) n = n * 26 + (c - 64);
    else if (c >= 97 && c <= 122) n = n * 26 + (c - 96);
    else break;
    harf = true;
  }
  return harf ? n - 1 : -1;
}

const iki = (n: number) => String(n).padStart(2, '0');

/** A day count since 1899-12-30 as "YYYY-MM-DD HH:MI:SS" in UTC. */
export function tarihMetni(gun: number): string {
  const t = new Date(Math.round((gun - 25569) * 86_400_000));
  return `${String(t.getUTCFullYear()).padStart(4, '0')}-${iki(t.getUTCMonth() + 1)}-${iki(t.getUTCDate())} ${iki(t.getUTCHours())}:${iki(t.getUTCMinutes())}:${iki(t.getUTCSeconds())}`;
}

/** Whether a custom number format shows a date or time. */
export function tarihBicimiMi(kod: string): boolean {
  const yalin = xmlCoz(kod.replace(/&quot;[\s\S]*?&quot;/g, '')).replace(/"[^"]*"/g, '').replace(/\[[^\]]*\]/g, '');
  return /[dmyh]/i.test(yalin) && !/[#0]/.test(yalin);
}

async function sayfaYolu(zip: ZipArsivi): Promise<string> {
  let yol = VARSAYILAN_SAYFA;
  if (zip.var('xl/workbook.xml') && zip.var('xl/_rels/workbook.xml.rels')) {
    const kitap = (await zip.metin('xl/workbook.xml')) ?? '';
    const iliskiler = (await zip.metin('xl/_rels/workbook.xml.rels')) ?? '';
    let sayfa: string | undefined;
    for (const oz of etiketler(kitap, 'sheet')) {
      sayfa = oz;
      break;
    }
    const kimlik = sayfa !== undefined ? nitelik(sayfa, 'r:id') : undefined;
    if (kimlik !== undefined) {
      for (const oz of etiketler(iliskiler, 'Relationship')) {
        // Id is written before Target, each after white space.
        const id = nitelikKonumu(oz, 'Id');
        const hedefi = nitelikKonumu(oz, 'Target');
        if (!id || !hedefi || id.konum === 0 || hedefi.konum < id.konum || id.deger !== kimlik) continue;
        const hedef = xmlCoz(hedefi.deger);
        yol = hedef.startsWith('/') ? hedef.slice(1) : `xl/${hedef}`;
        break;
      }
    }
  }
  if (zip.var(yol)) return yol;
  if (zip.var(VARSAYILAN_SAYFA)) return VARSAYILAN_SAYFA;
  throw new Error('xlsx: worksheet not found');
}

async function ortakMetinler(zip: ZipArsivi): Promise<string[]> {
  const xml = await zip.metin('xl/sharedStrings.xml');
  if (xml === undefined) return [];
  return Array.from(elemanlar(xml, 'si'), (e) => metinler(e.govde ?? ''));
}

/** Per style index (the n-th `xf` of `cellXfs`), whether it formats a date. */
async function tarihStilleri(zip: ZipArsivi): Promise<boolean[]> {
  const xml = await zip.metin('xl/styles.xml');
  if (xml === undefined) return [];
  const ozel = new Set<number>();
  for (const oz of etiketler(xml, 'numFmt')) {
    const id = nitelikKonumu(oz, 'numFmtId');
    const bicim = nitelikKonumu(oz, 'formatCode');
    if (!id || !bicim || id.konum === 0 || bicim.konum < id.konum || !/^\d+$/.test(id.deger)) continue;
    if (tarihBicimiMi(bicim.deger)) ozel.add(Number(id.deger));
  }
  const xfler = ilk(xml, 'cellXfs')?.govde;
  if (xfler === undefined) return [];
  return Array.from(etiketler(xfler, 'xf'), (oz) => {
    const id = Number(nitelik(oz.endsWith('/') ? oz.slice(0, -1) : oz, 'numFmtId') ?? 'NaN');
    return YERLESIK_TARIH_BICIMLERI.has(id) || ozel.has(id);
  });
}

/** The first worksheet of the workbook as rows of cell texts. */
export async function xlsxOku(bayt: Uint8Array): Promise<string[][]> {
  const zip = new ZipArsivi(bayt);
  const yol = await sayfaYolu(zip);
  const [ortak, tarihler, sayfa] = await Promise.all([ortakMetinler(zip), tarihStilleri(zip), zip.metin(yol)]);
  const satirlar: string[][] = [];
  let hucreler = 0;
  const koy = (n: number) => {
    if ((hucreler += n) > XLSX_AZAMI_HUCRE) throw new Error(`xlsx: more than ${XLSX_AZAMI_HUCRE} cells`);
  };
  for (const sm of elemanlar(sayfa ?? '', 'row')) {
    const satir: string[] = [];
    const ic = sm.govde;
    if (ic !== undefined) {
      for (const hm of elemanlar(ic, 'c')) {
        const oz = hm.oz;
        const govde = hm.govde ?? '';
        const r = nitelik(oz, 'r');
        const kolon = r !== undefined ? kolonNo(r) : -1;
        const yer = Math.max(kolon, satir.length);
        if (yer >= XLSX_AZAMI_KOLON) {
          const ad = r !== undefined ? `${r.slice(0, 20)}${r.length > 20 ? '…' : ''}` : `#${yer + 1}`;
          throw new Error(`xlsx: cell ${ad} is past the last column (XFD) in row ${satirlar.length + 1}`);
        }
        if (kolon > satir.length) {
          koy(kolon - satir.length);
          while (satir.length < kolon) satir.push('');
        }
        koy(1);
        const tur = nitelik(oz, 't') ?? 'n';
        const v = ilk(govde, 'v')?.govde ?? '';
        let metin: string;
        if (tur === 'inlineStr') metin = metinler(govde);
        else if (tur === 's') metin = v === '' ? '' : (ortak[Number(v)] ?? '');
        else if (tur === 'b') metin = v === '1' ? '1' : '0';
        else if (tur === 'str') metin = xmlCoz(v);
        else {
          const stil = nitelik(oz, 's');
          metin = stil !== undefined && tarihler[Number(stil)] && v !== '' ? tarihMetni(Number(v)) : xmlCoz(v);
        }
        satir.push(metin);
      }
    }
    satirlar.push(satir);
  }
  return satirlar;
}
