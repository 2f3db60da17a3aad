// The XLSX reader of the data import: the first worksheet of a workbook as rows of cell texts,
// with shared strings resolved and date-styled numbers written as date texts. The parts are
// read with patterns rather than a full XML parser: the few elements needed have a fixed shape
// in workbooks written by spreadsheet programs.
import { ZipArsivi } from './zipOku';

const YERLESIK_TARIH_BICIMLERI = new Set([14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47]);
const VARSAYILAN_SAYFA = 'xl/worksheets/sheet1.xml';

/** Numeric character references, then the named entities, &amp; last. */
export function xmlCoz(m: string): string {
  if (!m.includes('&')) return m;
  return m
    .replace(/&#x([0-9a-fA-F]+);/g, (_, h: string) => String.fromCodePoint(parseInt(h, 16)))
    .replace(/&#(\d+);/g, (_, d: string) => String.fromCodePoint(parseInt(d, 10)))
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&');
}

/** The value of one attribute in an element's attribute text. */
function nitelik(oznitelikler: string, ad: string): string | undefined {
  const m = new RegExp(`(?:^|\\s)${ad}="([^"]*)"`).exec(oznitelikler);
  return m ? m[1] : undefined;
}

const T_KALIBI = /<t\b[^>]*?(?:\/>|>([\s\S]*?)<\/t>)/g;

/** The joined texts of every `t` element, unescaped. */
function metinler(xml: string): string {
  let s = '';
  for (const m of xml.matchAll(T_KALIBI)) s += xmlCoz(m[1] ?? '');
  return s;
}

/** Column position of a cell reference's letters: A = 0, Z = 25, AA = 26. */
export function kolonNo(ref: string): number {
  let n = 0;
  let harf = false;
  for (const k of ref) {
    const c = k.charCodeAt(0);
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
    const sayfa = /<sheet\b([^>]*)>/.exec(kitap);
    const kimlik = sayfa ? nitelik(sayfa[1], 'r:id') : undefined;
    if (kimlik !== undefined) {
      for (const m of iliskiler.matchAll(/<Relationship\b[^>]*?\sId="([^"]*)"[^>]*?\sTarget="([^"]*)"/g)) {
        if (m[1] !== kimlik) continue;
        const hedef = xmlCoz(m[2]);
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
  return [...xml.matchAll(/<si\b[^>]*?(?:\/>|>([\s\S]*?)<\/si>)/g)].map((m) => metinler(m[1] ?? ''));
}

/** Per style index (the n-th `xf` of `cellXfs`), whether it formats a date. */
async function tarihStilleri(zip: ZipArsivi): Promise<boolean[]> {
  const xml = await zip.metin('xl/styles.xml');
  if (xml === undefined) return [];
  const ozel = new Set<number>();
  for (const m of xml.matchAll(/<numFmt\b[^>]*?\snumFmtId="(\d+)"[^>]*?\sformatCode="([^"]*)"/g)) {
    if (tarihBicimiMi(m[2])) ozel.add(Number(m[1]));
  }
  const xfler = /<cellXfs\b[^>]*>([\s\S]*?)<\/cellXfs>/.exec(xml);
  if (!xfler) return [];
  return [...xfler[1].matchAll(/<xf\b([^>]*?)\/?>/g)].map((m) => {
    const id = Number(nitelik(m[1], 'numFmtId') ?? 'NaN');
    return YERLESIK_TARIH_BICIMLERI.has(id) || ozel.has(id);
  });
}

const SATIR_KALIBI = /<row\b[^>]*?(?:\/>|>([\s\S]*?)<\/row>)/g;
const HUCRE_KALIBI = /<c\b([^>]*?)(?:\/>|>([\s\S]*?)<\/c>)/g;
const V_KALIBI = /<v\b[^>]*?(?:\/>|>([\s\S]*?)<\/v>)/;
const R_KALIBI = /(?:^|\s)r="([^"]*)"/;
const TUR_KALIBI = /(?:^|\s)t="([^"]*)"/;
const STIL_KALIBI = /(?:^|\s)s="([^"]*)"/;

/** The first worksheet of the workbook as rows of cell texts. */
export async function xlsxOku(bayt: Uint8Array): Promise<string[][]> {
  const zip = new ZipArsivi(bayt);
  const yol = await sayfaYolu(zip);
  const [ortak, tarihler, sayfa] = await Promise.all([ortakMetinler(zip), tarihStilleri(zip), zip.metin(yol)]);
  const satirlar: string[][] = [];
  for (const sm of (sayfa ?? '').matchAll(SATIR_KALIBI)) {
    const satir: string[] = [];
    const ic = sm[1];
    if (ic !== undefined) {
      for (const hm of ic.matchAll(HUCRE_KALIBI)) {
        const oz = hm[1];
        const govde = hm[2] ?? '';
        const r = R_KALIBI.exec(oz);
        const kolon = r ? kolonNo(r[1]) : -1;
        if (kolon >= 0) while (satir.length < kolon) satir.push('');
        const tur = TUR_KALIBI.exec(oz)?.[1] ?? 'n';
        const v = V_KALIBI.exec(govde)?.[1] ?? '';
        let metin: string;
        if (tur === 'inlineStr') metin = metinler(govde);
        else if (tur === 's') metin = v === '' ? '' : (ortak[Number(v)] ?? '');
        else if (tur === 'b') metin = v === '1' ? '1' : '0';
        else if (tur === 'str') metin = xmlCoz(v);
        else {
          const stil = STIL_KALIBI.exec(oz);
          metin = stil && tarihler[Number(stil[1])] && v !== '' ? tarihMetni(Number(v)) : xmlCoz(v);
        }
        satir.push(metin);
      }
    }
    satirlar.push(satir);
  }
  return satirlar;
}
