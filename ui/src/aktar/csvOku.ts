// The CSV reader of the data import: guesses the delimiter from the first lines, then reads
// quoted fields the way spreadsheet programs write them. Whatever the text, it becomes rows of
// cell texts; only a file wider or larger than a spreadsheet holds is refused.
//
// The reader walks the text once and takes each field as slices of it: a field of hundreds of
// megabytes costs one copy, not one string per character.

const ADAYLAR = [';', ',', '\t'] as const;

/** The most fields one row may have: the columns of a worksheet (A to XFD). */
export const CSV_AZAMI_ALAN = 16_384;
/** The most cells the whole file may have. */
export const CSV_AZAMI_HUCRE = 10_000_000;

const TIRNAK = 0x22;
const LF = 0x0a;
const CR = 0x0d;

/** Occurrences of `ayirac` outside double quotes; every quote switches inside and outside. */
function disaridakiSayi(satir: string, ayirac: number): number {
  let icerde = false;
  let sayi = 0;
  for (let i = 0; i < satir.length; i++) {
    const k = satir.charCodeAt(i);
    if (k === TIRNAK) icerde = !icerde;
    else if (!icerde && k === ayirac) sayi++;
  }
  return sayi;
}

/** The first `n` lines, split at line feeds, a carriage return before one dropped. */
function ilkSatirlar(metin: string, n: number): string[] {
  const satirlar: string[] = [];
  let bas = 0;
  while (satirlar.length < n) {
    const lf = metin.indexOf('\n', bas);
    const son = lf < 0 ? metin.length : lf;
    const s = metin.slice(bas, son);
    satirlar.push(s.endsWith('\r') ? s.slice(0, -1) : s);
    if (lf < 0) break;
    bas = lf + 1;
  }
  return satirlar;
}

/** The delimiter of the text: the candidate that splits the first ten lines most evenly. */
export function ayiracBul(metin: string): string {
  const satirlar = ilkSatirlar(metin, 10).filter((s) => s.trim() !== '');
  let enIyi = ',';
  let enIyiSkor = -1;
  for (const aday of ADAYLAR) {
    if (satirlar.length === 0) continue;
    const sayilar = satirlar.map((s) => disaridakiSayi(s, aday.charCodeAt(0)));
    if (sayilar[0] === 0) continue;
    const hepsiAyni = sayilar.every((n) => n === sayilar[0]);
    const skor = hepsiAyni ? sayilar[0] * 2 : Math.min(...sayilar);
    if (skor > enIyiSkor) {
      enIyi = aday;
      enIyiSkor = skor;
    }
  }
  return enIyi;
}

function bosSatirMi(satir: readonly string[]): boolean {
  return satir.every((h) => h === '');
}

export interface CsvSonucu {
  satirlar: string[][];
  /** The text ended inside a quoted field: the last field holds the rest of the file. */
  acikTirnak: boolean;
}

/** Rows of cell texts (rows may differ in length), and whether a quote was left open. */
export function csvCoz(girdi: string): CsvSonucu {
  const metin = girdi.charCodeAt(0) === 0xfeff ? girdi.slice(1) : girdi;
  const ay = ayiracBul(metin).charCodeAt(0);
  const n = metin.length;
  const satirlar: string[][] = [];
  let satir: string[] = [];
  let hucre = 0;
  // The field being read: its pieces, whether they are all white space so far (a quote then
  // still opens a quoted section) and whether a field is pending at all.
  let parcalar: string[] = [];
  let bos = true;
  let alanVar = false;
  let icerde = false;
  const ekle = (p: string) => {
    parcalar.push(p);
    if (bos && p.trim() !== '') bos = false;
  };
  const alaniBitir = () => {
    if (satir.length >= CSV_AZAMI_ALAN) throw new Error(`csv: more than ${CSV_AZAMI_ALAN} fields in row ${satirlar.length + 1}`);
    if (++hucre > CSV_AZAMI_HUCRE) throw new Error(`csv: more than ${CSV_AZAMI_HUCRE} cells`);
    satir.push(parcalar.length === 1 ? parcalar[0] : parcalar.join(''));
    parcalar = [];
    bos = true;
  };
  let i = 0;
  while (i < n) {
    if (icerde) {
      const j = metin.indexOf('"', i);
      if (j < 0) {
        ekle(metin.slice(i));
        i = n;
        break;
      }
      if (j > i) ekle(metin.slice(i, j));
      if (metin.charCodeAt(j + 1) === TIRNAK) {
        ekle('"');
        i = j + 2;
      } else {
        icerde = false;
        i = j + 1;
      }
      continue;
    }
    let j = i;
    let k = 0;
    for (; j < n; j++) {
      k = metin.charCodeAt(j);
      if (k === TIRNAK || k === ay || k === LF || k === CR) break;
    }
    if (j > i) {
      ekle(metin.slice(i, j));
      alanVar = true;
    }
    if (j === n) break;
    if (k === TIRNAK) {
      // A quote opens a quoted section only at the start of a field (after white space);
      // anywhere else it is text.
      if (bos) icerde = true;
      else ekle('"');
      alanVar = true;
      i = j + 1;
    } else if (k === ay) {
      alaniBitir();
      alanVar = true;
      i = j + 1;
    } else {
      if (k === CR && metin.charCodeAt(j + 1) === LF) j++;
      alaniBitir();
      satirlar.push(satir);
      satir = [];
      alanVar = false;
      i = j + 1;
    }
  }
  if (alanVar || satir.length > 0) {
    alaniBitir();
    satirlar.push(satir);
  }
  while (satirlar.length > 0 && bosSatirMi(satirlar[satirlar.length - 1])) satirlar.pop();
  return { satirlar, acikTirnak: icerde };
}

/** Rows of cell texts; rows may differ in length. */
export function csvOku(girdi: string): string[][] {
  return csvCoz(girdi).satirlar;
}
