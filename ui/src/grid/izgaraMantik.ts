// The grid's work over the loaded rows, kept apart from rendering: which rows and columns show,
// in what order, what a search finds, what a copy writes, where a key moves the selection.
import { DUZENLEME_TAKMA_ADI, hucreMetni, sayiDegeri, type Satir } from './hucre';

export interface Siralama {
  kolon: string;
  artan: boolean;
}

export interface Hucreyer {
  satir: number;
  kolon: number;
}

export interface Secim {
  capa: Hucreyer;
  uc: Hucreyer;
}

export const SATIR_YUKSEKLIGI = 24;
export const SATIR_NO_GENISLIGI = 56;
export const VARSAYILAN_GENISLIK = 160;
export const EN_AZ_GENISLIK = 60;
export const EN_COK_GENISLIK = 900;
export const KENAR_SATIR = 8;
export const ONCEDEN_GETIR_SATIR = 40;
export const EN_COK_GETIRME = 200;
export const EN_COK_ESLESME = 5000;
export const UZUN_METIN = 300;
export const ARAMA_BEKLEME_MS = 150;

/** Displayed rows: indices into the row list, in display order. */
export type SiraDizisi = readonly number[] | Uint32Array;

/** The columns that show: the result's, without the edit alias and the hidden ones. */
export function gorunenKolonlar(kolonlar: readonly string[], gizli: ReadonlySet<string>): string[] {
  return kolonlar.filter((k) => k !== DUZENLEME_TAKMA_ADI && !gizli.has(k));
}

/**
 * Lower-casing in a locale. Turkish and Azeri differ from the plain rules only for the two
 * capital I's, so a text without them takes the much faster plain road; Lithuanian always takes
 * its own; every other locale lower-cases as the plain rules do.
 */
export function kucukHarfci(yerel: string): (metin: string) => string {
  if (/^(tr|az)\b/i.test(yerel)) return (m) => (/[I\u0130]/.test(m) ? m.toLocaleLowerCase(yerel) : m.toLowerCase());
  if (/^lt\b/i.test(yerel)) return (m) => m.toLocaleLowerCase(yerel);
  return (m) => m.toLowerCase();
}

/**
 * What one grid keeps over its row list so that the next keystroke costs less than the first:
 * the lower-cased cell texts of a column, computed once per row list (a filter keystroke then
 * compares texts only, and a search reads them where a filter made them); the rows the last
 * filter kept, which a filter that only narrows it scans instead of every row; the sort keys of
 * the sorted column.
 */
export class KucukHarfOnbellegi {
  private satirlar: readonly Satir[] | null = null;
  private readonly kolonlar = new Map<string, string[]>();
  // The last filter's rows in loaded order (the first `sonFiltreAdet` of `tamponlar[0]`), over
  // the first `sonFiltreSatiri` rows, with the lowered text each filtered column looked for.
  private sonFiltre: Map<string, string> | null = null;
  private sonFiltreAdet = 0;
  private sonFiltreSatiri = 0;
  // Two buffers of row indices: a filter reads the last result from one and writes into the
  // other, so a keystroke allocates nothing the size of the rows but the list it returns.
  private tamponlar: [Uint32Array, Uint32Array] = [new Uint32Array(0), new Uint32Array(0)];
  private anahtarlar: { satirlar: readonly Satir[]; n: number; kolon: string; yerel: string; a: SiraAnahtarlari } | null = null;
  // 0, 1, 2, … : the displayed rows of a list neither filtered nor sorted are a view of it.
  private kimlikler = new Uint32Array(0);
  /**
   * The last displayed rows worked out, and what for. A row list only grows in place (the next
   * page is appended to it), so when the same list comes back longer under the same filters and
   * sort, only its new rows are looked at: appended to the filtered rows, or put into the sorted
   * ones where they belong. Working the whole list out again for every page of a fetch made
   * fetching a million rows quadratic.
   */
  sonGorunum: { satirlar: readonly Satir[]; n: number; anahtar: string; sira: SiraDizisi; tampon: Uint32Array | null } | null = null;
  readonly kucult: (metin: string) => string;
  constructor(yerel: string) {
    this.kucult = kucukHarfci(yerel);
  }

  /** The column's texts when they are already all computed for these rows. */
  hazirKolon(satirlar: readonly Satir[], kolon: string): string[] | undefined {
    const liste = this.satirlar === satirlar ? this.kolonlar.get(kolon) : undefined;
    return liste && liste.length === satirlar.length ? liste : undefined;
  }

  /**
   * Takes the row list the grid shows now. What was built over the last list stays when the new
   * one only appends rows to it (the next page); any other list (a new result, an edit that
   * replaces, removes or reorders rows) drops all of it at once. A grid that goes on with a new
   * result must not keep the old rows' texts, sort keys and buffers, nor the old rows through
   * them, until each happens to be asked for again: a million rows hold hundreds of megabytes.
   */
  satirlarAyarla(satirlar: readonly Satir[]): void {
    if (this.satirlar === satirlar) return;
    const eski = this.satirlar;
    let eklendi = eski !== null && satirlar.length >= eski.length;
    for (let i = 0; eklendi && i < eski!.length; i++) eklendi = satirlar[i] === eski![i];
    // worked out over the list by identity: a new list works them out again in any case
    this.anahtarlar = null;
    this.sonGorunum = null;
    if (!eklendi) {
      this.kolonlar.clear();
      this.sonFiltre = null;
      this.sonFiltreAdet = 0;
      this.sonFiltreSatiri = 0;
      this.tamponlar = [new Uint32Array(0), new Uint32Array(0)];
      if (this.kimlikler.length > 2 * satirlar.length) this.kimlikler = new Uint32Array(0);
    }
    this.satirlar = satirlar;
  }

  /**
   * What the cache holds, in row entries per structure: the list it works over, the lowered
   * texts, the filter buffers, the sort keys, the last displayed rows and the 0…n-1 buffer.
   */
  tutulan(): { satirlar: number; metinler: number; tamponlar: number; anahtarlar: number; gorunum: number; kimlikler: number } {
    let metinler = 0;
    for (const l of this.kolonlar.values()) metinler += l.length;
    return {
      satirlar: this.satirlar?.length ?? 0,
      metinler,
      tamponlar: this.tamponlar[0].length + this.tamponlar[1].length,
      anahtarlar: this.anahtarlar?.a.bos.length ?? 0,
      gorunum: this.sonGorunum ? Math.max(this.sonGorunum.n, this.sonGorunum.tampon?.length ?? 0, this.sonGorunum.sira.length) : 0,
      kimlikler: this.kimlikler.length,
    };
  }

  kolon(satirlar: readonly Satir[], kolon: string): string[] {
    this.satirlarAyarla(satirlar);
    const onceki = this.kolonlar.get(kolon);
    const hazir = onceki?.length ?? 0;
    if (onceki && hazir === satirlar.length) return onceki;
    // Rows appended (the next page): their texts go onto the list already made, which only this
    // cache holds; copying it for every page made fetching a filtered million rows quadratic.
    if (onceki) {
      for (let i = hazir; i < satirlar.length; i++) onceki.push(this.kucult(hucreMetni(satirlar[i][kolon])));
      return onceki;
    }
    // Sized once rather than grown by pushes: growing a list of 200,000 texts kept alive cost
    // more than lower-casing them.
    const liste: string[] = new Array(satirlar.length);
    for (let i = 0; i < hazir; i++) liste[i] = onceki![i];
    for (let i = hazir; i < satirlar.length; i++) liste[i] = this.kucult(hucreMetni(satirlar[i][kolon]));
    this.kolonlar.set(kolon, liste);
    return liste;
  }

  /**
   * The rows whose lowered text holds the lowered filter text of every column given, in loaded
   * order, in a buffer of this cache that the next call overwrites. A row the last filter left
   * out is left out again without a look when every column it filtered is still filtered by a
   * text holding its old one: a text holding the new one then holds the old one too.
   */
  filtrele(satirlar: readonly Satir[], filtreler: readonly (readonly [string, string])[]): { dizin: Uint32Array; adet: number } {
    this.satirlarAyarla(satirlar);
    const n = satirlar.length;
    const metinler = filtreler.map(([k]) => this.kolon(satirlar, k));
    const arananlar = filtreler.map(([, a]) => a);
    const yeni = new Map(filtreler);
    const onceki = this.sonFiltre;
    let daralir = onceki !== null;
    if (onceki) for (const [k, a] of onceki) if (!(yeni.get(k)?.includes(a) ?? false)) daralir = false;
    let [okunan, yazilan] = this.tamponlar;
    if (yazilan.length < n) yazilan = new Uint32Array(n);
    let adet = 0;
    const bak = (i: number) => {
      for (let f = 0; f < metinler.length; f++) if (!metinler[f][i].includes(arananlar[f])) return;
      yazilan[adet++] = i;
    };
    if (daralir) {
      for (let j = 0; j < this.sonFiltreAdet; j++) bak(okunan[j]);
      for (let i = this.sonFiltreSatiri; i < n; i++) bak(i);
    } else {
      for (let i = 0; i < n; i++) bak(i);
    }
    if (okunan.length < n) okunan = new Uint32Array(n);
    this.tamponlar = [yazilan, okunan];
    this.sonFiltre = yeni;
    this.sonFiltreAdet = adet;
    this.sonFiltreSatiri = n;
    return { dizin: yazilan, adet };
  }

  /** The sort keys of a column over every row, kept until the rows or the column change. */
  siraAnahtarlari(satirlar: readonly Satir[], kolon: string, yerel: string): SiraAnahtarlari {
    const a = this.anahtarlar;
    if (a && a.satirlar === satirlar && a.n === satirlar.length && a.kolon === kolon && a.yerel === yerel) return a.a;
    const yeni = siraAnahtarlariHesapla(satirlar, null, kolon, yerel);
    this.anahtarlar = { satirlar, n: satirlar.length, kolon, yerel, a: yeni };
    return yeni;
  }

  /** Whether the sort keys of this column over these rows are at hand. */
  anahtarlarHazir(satirlar: readonly Satir[], kolon: string, yerel: string): boolean {
    const a = this.anahtarlar;
    return a !== null && a.satirlar === satirlar && a.n === satirlar.length && a.kolon === kolon && a.yerel === yerel;
  }

  /** 0 … n-1 as a view of a buffer kept for it, grown by doubling. */
  kimlik(n: number): Uint32Array {
    if (this.kimlikler.length < n) {
      const yeni = new Uint32Array(Math.max(n, 2 * this.kimlikler.length));
      for (let i = 0; i < yeni.length; i++) yeni[i] = i;
      this.kimlikler = yeni;
    }
    return this.kimlikler.subarray(0, n);
  }
}

/** Comparison of two raw cells: nulls after values, numbers by value, else texts in the locale. */
export function hucreKarsilastir(a: unknown, b: unknown, harmanlayici: Intl.Collator): number {
  const aBos = a === null || a === undefined;
  const bBos = b === null || b === undefined;
  if (aBos || bBos) return aBos === bBos ? 0 : aBos ? 1 : -1;
  const na = sayiDegeri(a);
  const nb = sayiDegeri(b);
  if (na !== null && nb !== null) return na - nb;
  return harmanlayici.compare(hucreMetni(a), hucreMetni(b));
}

export interface GosterimGirdisi {
  satirlar: readonly Satir[];
  filtreler: Readonly<Record<string, string>>;
  siralama: Siralama | null;
  yerel: string;
  onbellek?: KucukHarfOnbellegi;
  /**
   * Every row is being fetched: sorted rows may lag behind the list until it has grown by an
   * eighth since they were worked out. Putting a page into sorted rows copies all of them, so a
   * copy per page would make the fetch quadratic again; a copy per eighth keeps it linear.
   */
  ertele?: boolean;
}

/** The part of a list the rows appended since its sorted rows were worked out must reach first. */
const ERTELEME_PAYI = 8;

/** Indices into `satirlar` of the displayed rows: filtered (every non-blank filter), then sorted. */
export function gorunenSatirlar({ satirlar, filtreler, siralama, yerel, onbellek, ertele = false }: GosterimGirdisi): SiraDizisi {
  const ob = onbellek ?? new KucukHarfOnbellegi(yerel);
  ob.satirlarAyarla(satirlar);
  const etkin = Object.entries(filtreler)
    .filter(([, f]) => f.trim() !== '')
    .map(([k, f]) => [k, ob.kucult(f)] as const)
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  const n = satirlar.length;
  const anahtar = JSON.stringify([yerel, siralama, etkin]);
  const son = ob.sonGorunum;
  if (son && son.satirlar === satirlar && son.anahtar === anahtar && son.n <= n) {
    if (son.n === n) return son.sira;
    if (ertele && siralama && (n - son.n) * ERTELEME_PAYI < son.n) return son.sira;
    let sira: SiraDizisi;
    let tampon = son.tampon;
    const eklenen = etkin.length === 0 && !siralama ? null : yeniSatirlariSuz(ob, satirlar, son.n, etkin);
    if (!eklenen) sira = ob.kimlik(n);
    else if (!siralama) {
      // Filtered rows stay in loaded order: the new ones go after them, into spare room of the
      // same buffer (which only ever receives rows past every view of it handed out).
      const adet = son.sira.length + eklenen.length;
      if (!tampon || tampon.length < adet) {
        const buyuk = new Uint32Array(Math.max(adet, 2 * (tampon?.length ?? 0), 1024));
        buyuk.set(son.sira);
        tampon = buyuk;
      }
      tampon.set(eklenen, son.sira.length);
      sira = tampon.subarray(0, adet);
    } else sira = siraliyaKat(satirlar, son.sira, eklenen, siralama, yerel);
    ob.sonGorunum = { satirlar, n, anahtar, sira, tampon };
    return sira;
  }
  const sira = gorunenHesapla(satirlar, etkin, siralama, yerel, ob);
  ob.sonGorunum = { satirlar, n, anahtar, sira, tampon: null };
  return sira;
}

function gorunenHesapla(
  satirlar: readonly Satir[],
  etkin: readonly (readonly [string, string])[],
  siralama: Siralama | null,
  yerel: string,
  ob: KucukHarfOnbellegi,
): SiraDizisi {
  let dizin: ArrayLike<number>;
  let adet: number;
  if (etkin.length === 0) {
    if (!siralama) return ob.kimlik(satirlar.length);
    dizin = { length: satirlar.length };
    adet = satirlar.length;
  } else {
    ({ dizin, adet } = ob.filtrele(satirlar, etkin));
    // The filter's buffer is overwritten by its next call: the rows shown get their own copy.
    if (!siralama) return (dizin as Uint32Array).slice(0, adet);
  }
  // Keys over every row are worth computing once when the rows to sort are a good part of them
  // (every keystroke of a filter then reuses them); a few filtered rows are keyed on their own.
  const anahtarlar =
    ob.anahtarlarHazir(satirlar, siralama.kolon, yerel) || adet * 4 >= satirlar.length
      ? ob.siraAnahtarlari(satirlar, siralama.kolon, yerel)
      : siraAnahtarlariHesapla(satirlar, diziyeKopyala(dizin, adet, etkin.length === 0), siralama.kolon, yerel);
  return siraliDizinler(dizin, adet, etkin.length === 0, anahtarlar, siralama.artan);
}

/** The rows from `bas` on that every filter keeps, in loaded order. */
function yeniSatirlariSuz(ob: KucukHarfOnbellegi, satirlar: readonly Satir[], bas: number, etkin: readonly (readonly [string, string])[]): Uint32Array {
  const n = satirlar.length;
  const sonuc = new Uint32Array(n - bas);
  if (etkin.length === 0) {
    for (let i = bas; i < n; i++) sonuc[i - bas] = i;
    return sonuc;
  }
  const metinler = etkin.map(([k]) => ob.kolon(satirlar, k));
  let adet = 0;
  satir: for (let i = bas; i < n; i++) {
    for (let f = 0; f < etkin.length; f++) if (!metinler[f][i].includes(etkin[f][1])) continue satir;
    sonuc[adet++] = i;
  }
  return sonuc.subarray(0, adet);
}

/**
 * Rows sorted before, with rows appended since (in loaded order) put among them: the new rows
 * sorted on their own, then each placed after every sorted row it does not come before, found by
 * halving (or by one pass over both lists, when the new rows are many). The same order a stable sort of them all gives (ties keep loaded order, the new rows
 * being the last loaded), at the cost of the new rows' comparisons and one copy of the indices.
 */
function siraliyaKat(satirlar: readonly Satir[], sirali: SiraDizisi, yeniler: Uint32Array, siralama: Siralama, yerel: string): SiraDizisi {
  if (yeniler.length === 0) return sirali;
  const harman = harmanlayici(yerel);
  const { kolon } = siralama;
  const yon = siralama.artan ? 1 : -1;
  const karsilastir = (x: number, y: number) => yon * hucreKarsilastir(satirlar[x][kolon], satirlar[y][kolon], harman);
  const eklenen = Array.from(yeniler).sort((x, y) => karsilastir(x, y) || x - y);
  const m = sirali.length;
  const sonuc = new Uint32Array(m + eklenen.length);
  if (eklenen.length * Math.log2(m + 1) > m) {
    // Many new rows: one pass over both lists compares fewer times than halving for each.
    let i = 0;
    let j = 0;
    let k = 0;
    while (i < m && j < eklenen.length) sonuc[k++] = karsilastir(sirali[i], eklenen[j]) <= 0 ? sirali[i++] : eklenen[j++];
    while (i < m) sonuc[k++] = sirali[i++];
    while (j < eklenen.length) sonuc[k++] = eklenen[j++];
    return sonuc;
  }
  let alt = 0;
  let yazilan = 0;
  for (let j = 0; j < eklenen.length; j++) {
    const y = eklenen[j];
    let ust = m;
    while (alt < ust) {
      const orta = (alt + ust) >>> 1;
      if (karsilastir(sirali[orta], y) <= 0) alt = orta + 1;
      else ust = orta;
    }
    const kopyalanan = alt - (yazilan - j);
    if (kopyalanan > 0) {
      const bas = yazilan - j;
      if (sirali instanceof Uint32Array) sonuc.set(sirali.subarray(bas, alt), yazilan);
      else for (let k = bas; k < alt; k++) sonuc[yazilan + k - bas] = sirali[k];
      yazilan += kopyalanan;
    }
    sonuc[yazilan++] = y;
  }
  const bas = yazilan - eklenen.length;
  if (sirali instanceof Uint32Array) sonuc.set(sirali.subarray(bas, m), yazilan);
  else for (let k = bas; k < m; k++) sonuc[yazilan + k - bas] = sirali[k];
  return sonuc;
}

const harmanlayicilar = new Map<string, Intl.Collator>();
function harmanlayici(yerel: string): Intl.Collator {
  let h = harmanlayicilar.get(yerel);
  if (!h) harmanlayicilar.set(yerel, (h = new Intl.Collator(yerel)));
  return h;
}

/** The first `adet` indices of `dizin` as a list, or 0..adet-1 when `tumu`. */
function diziyeKopyala(dizin: ArrayLike<number>, adet: number, tumu: boolean): number[] {
  const sonuc = new Array<number>(adet);
  if (tumu) for (let i = 0; i < adet; i++) sonuc[i] = i;
  else for (let i = 0; i < adet; i++) sonuc[i] = dizin[i];
  return sonuc;
}

/**
 * Sort keys of a column, by row index: nulls, numbers and the texts' ranks each in their own
 * slot, so the comparison in the loop does no conversion. Ranks follow the collator over the
 * rows keyed (all of them when `dizinler` is null): texts it holds equal share one. Between two
 * rows the comparison of their ranks is that of their texts whatever other rows were keyed, so
 * keys over every row sort any subset of the rows exactly as keys over that subset would.
 */
export interface SiraAnahtarlari {
  bos: Uint8Array;
  sayi: Float64Array;
  sayiMi: Uint8Array;
  /** Null when no row keyed holds a text that is not a number: then no comparison needs ranks. */
  rutbe: Uint32Array | null;
  rutbeSayisi: number;
}

function siraAnahtarlariHesapla(satirlar: readonly Satir[], dizinler: readonly number[] | null, kolon: string, yerel: string): SiraAnahtarlari {
  const n = satirlar.length;
  const bos = new Uint8Array(n);
  const sayi = new Float64Array(n);
  const sayiMi = new Uint8Array(n);
  const metin: string[] = new Array(n);
  const adet = dizinler ? dizinler.length : n;
  let sayilar = 0;
  let doluSayisi = 0;
  for (let j = 0; j < adet; j++) {
    const i = dizinler ? dizinler[j] : j;
    const d = satirlar[i][kolon];
    if (d === null || d === undefined) {
      bos[i] = 1;
      continue;
    }
    doluSayisi += 1;
    const v = sayiDegeri(d);
    if (v !== null) {
      sayi[i] = v;
      sayiMi[i] = 1;
      sayilar += 1;
    }
    metin[i] = hucreMetni(d);
  }
  // A column of numbers never compares its texts: ranking them would be wasted collation.
  if (sayilar === doluSayisi) return { bos, sayi, sayiMi, rutbe: null, rutbeSayisi: 0 };
  // Texts are ranked once over their distinct values, so the sort itself compares integers;
  // texts the collator holds equal share a rank.
  const harman = new Intl.Collator(yerel);
  const ayri = new Map<string, number>();
  for (let j = 0; j < adet; j++) {
    const i = dizinler ? dizinler[j] : j;
    if (!bos[i] && !ayri.has(metin[i])) ayri.set(metin[i], 0);
  }
  const sirali = harmanlaSirala([...ayri.keys()], harman);
  let derece = 0;
  const ayirt = asciiAyirtEder(harman);
  let oncekiDuz = false;
  for (let j = 0; j < sirali.length; j++) {
    const duz = ayirt && DUZ_ASCII.test(sirali[j]);
    if (j > 0 && ((duz && oncekiDuz) || harman.compare(sirali[j - 1], sirali[j]) !== 0)) derece += 1;
    oncekiDuz = duz;
    ayri.set(sirali[j], derece);
  }
  const rutbe = new Uint32Array(n);
  for (let j = 0; j < adet; j++) {
    const i = dizinler ? dizinler[j] : j;
    if (!bos[i]) rutbe[i] = ayri.get(metin[i])!;
  }
  return { bos, sayi, sayiMi, rutbe, rutbeSayisi: derece + 1 };
}

/** The first `adet` rows of `dizin` (0..adet-1 when `tumu`), sorted by their keys. */
function siraliDizinler(dizin: ArrayLike<number>, adet: number, tumu: boolean, a: SiraAnahtarlari, artan: boolean): number[] {
  const { bos, sayi, sayiMi, rutbe } = a;
  let sayilar = 0;
  let doluSayisi = 0;
  for (let j = 0; j < adet; j++) {
    const i = tumu ? j : dizin[j];
    if (bos[i]) continue;
    doluSayisi += 1;
    sayilar += sayiMi[i];
  }
  const yon = artan ? 1 : -1;
  if (sayilar === doluSayisi || !rutbe) {
    return diziyeKopyala(dizin, adet, tumu).sort((x, y) => {
      if (bos[x] || bos[y]) return yon * (bos[x] === bos[y] ? 0 : bos[x] ? 1 : -1);
      return yon * (sayi[x] - sayi[y]);
    });
  }
  if (sayilar === 0) return rutbeyeGoreDagit(dizin, adet, tumu, bos, rutbe, a.rutbeSayisi, artan);
  const karsilastir = (x: number, y: number): number => {
    if (bos[x] || bos[y]) return bos[x] === bos[y] ? 0 : bos[x] ? 1 : -1;
    if (sayiMi[x] && sayiMi[y]) return sayi[x] - sayi[y];
    return rutbe[x] - rutbe[y];
  };
  // Descending is the reversed comparison; ties keep their loaded order either way.
  return diziyeKopyala(dizin, adet, tumu).sort((x, y) => yon * karsilastir(x, y));
}

const DUZ_ASCII = /^[\x20-\x7e]*$/;
const ayirtEdenler = new Map<string, boolean>();

/**
 * Whether the collator tells every two different texts of printable ASCII apart: no such
 * character is ignored (as punctuation is where the locale ignores it) and no two share a weight.
 * Then two distinct such texts never compare equal and ranking them needs no comparison.
 */
function asciiAyirtEder(harman: Intl.Collator): boolean {
  const r = harman.resolvedOptions();
  const anahtar = `${r.locale}|${r.sensitivity}|${r.ignorePunctuation}`;
  let sonuc = ayirtEdenler.get(anahtar);
  if (sonuc !== undefined) return sonuc;
  const harfler = Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i)).sort(harman.compare);
  sonuc = harfler.every((h, j) => harman.compare(`a${h}b`, 'ab') !== 0 && (j === 0 || harman.compare(harfler[j - 1], h) !== 0));
  ayirtEdenler.set(anahtar, sonuc);
  return sonuc;
}

/**
 * Rows ordered by rank alone, in linear time: one bucket per rank, filled in loaded order so
 * ties keep it; nulls last ascending and first descending, as the reversed comparison puts them.
 */
function rutbeyeGoreDagit(
  dizin: ArrayLike<number>,
  adet: number,
  tumu: boolean,
  bos: Uint8Array,
  rutbe: Uint32Array,
  rutbeSayisi: number,
  artan: boolean,
): number[] {
  const baslangic = new Uint32Array(rutbeSayisi + 1);
  let bosSayisi = 0;
  for (let j = 0; j < adet; j++) {
    const i = tumu ? j : dizin[j];
    if (bos[i]) bosSayisi += 1;
    else baslangic[(artan ? rutbe[i] : rutbeSayisi - 1 - rutbe[i]) + 1] += 1;
  }
  const kaydir = artan ? 0 : bosSayisi;
  for (let r = 0; r < rutbeSayisi; r++) baslangic[r + 1] += baslangic[r];
  const sonuc: number[] = new Array(adet);
  let bosYeri = artan ? adet - bosSayisi : 0;
  for (let j = 0; j < adet; j++) {
    const i = tumu ? j : dizin[j];
    if (bos[i]) sonuc[bosYeri++] = i;
    else sonuc[kaydir + baslangic[artan ? rutbe[i] : rutbeSayisi - 1 - rutbe[i]]++] = i;
  }
  return sonuc;
}

// Rough weights of the ASCII characters, per locale: the characters ranked by the locale's own
// collator at base strength (so a and A share one), 0 kept for the end of a text and 127 for
// every character beyond ASCII. They only have to be close: see harmanlaSirala.
const kabaAgirliklar = new Map<string, Uint8Array>();
function kabaAgirlik(harman: Intl.Collator): Uint8Array {
  const yerel = harman.resolvedOptions().locale;
  let a = kabaAgirliklar.get(yerel);
  if (a) return a;
  const taban = new Intl.Collator(yerel, { sensitivity: 'base' });
  const harfler = Array.from({ length: 128 }, (_, c) => String.fromCharCode(c)).sort(taban.compare);
  a = new Uint8Array(128);
  let w = 1;
  for (let j = 0; j < harfler.length; j++) {
    if (j > 0 && taban.compare(harfler[j - 1], harfler[j]) !== 0) w = Math.min(126, w + 1);
    a[harfler[j].charCodeAt(0)] = w;
  }
  kabaAgirliklar.set(yerel, a);
  return a;
}

/**
 * Distinct texts in the collator's order. Comparing through Intl.Collator is the cost of a text
 * sort, so the texts are first put in a rough order with cheap integer keys (five characters at a
 * time, seven bits each, a radix pass per group still tied); the collator's own sort then finds the
 * input almost in order and settles it with about one comparison per text. The result is the
 * collator's either way: the rough order only saves comparisons.
 */
export function harmanlaSirala(metinler: string[], harman: Intl.Collator): string[] {
  const n = metinler.length;
  if (n < 64) return metinler.sort(harman.compare);
  const agirlik = kabaAgirlik(harman);
  const dizinBiti = Math.ceil(Math.log2(n + 1));
  const harf = Math.floor((53 - dizinBiti) / 7);
  const carpan = 2 ** dizinBiti;
  let sira = new Uint32Array(n);
  for (let i = 0; i < n; i++) sira[i] = i;
  const anahtar = new Float64Array(n);
  // Groups still tied on every character read so far, as [start, end) pairs.
  let gruplar: number[] = [0, n];
  for (let yer = 0; gruplar.length > 0 && harf > 0; yer += harf) {
    const yeni: number[] = [];
    const sonraki = new Uint32Array(sira);
    for (let g = 0; g < gruplar.length; g += 2) {
      const bas = gruplar[g];
      const son = gruplar[g + 1];
      let hepsiBitti = true;
      for (let j = bas; j < son; j++) {
        const m = metinler[sira[j]];
        const uzunluk = m.length;
        let k = 0;
        for (let h = yer; h < yer + harf; h++) {
          k *= 128;
          if (h < uzunluk) {
            const c = m.charCodeAt(h);
            k += c < 128 ? agirlik[c] : 127;
          }
        }
        if (uzunluk > yer + harf) hepsiBitti = false;
        anahtar[j] = k * carpan + sira[j];
      }
      const parca = anahtar.subarray(bas, son).sort();
      let grupBas = bas;
      let onceki = -1;
      for (let j = bas; j < son; j++) {
        const a = parca[j - bas];
        const dizin = a % carpan;
        sonraki[j] = dizin;
        const on = Math.floor(a / carpan);
        if (on !== onceki) {
          if (j - grupBas > 1 && !hepsiBitti) yeni.push(grupBas, j);
          grupBas = j;
          onceki = on;
        }
      }
      if (son - grupBas > 1 && !hepsiBitti) yeni.push(grupBas, son);
    }
    sira = sonraki;
    gruplar = yeni;
  }
  const kaba = Array.from(sira, (i) => metinler[i]);
  return kaba.sort(harman.compare);
}

/** The next sort of a header click: none → ascending → descending → none; another column starts ascending. */
export function sonrakiSiralama(simdiki: Siralama | null, kolon: string): Siralama | null {
  if (!simdiki || simdiki.kolon !== kolon) return { kolon, artan: true };
  return simdiki.artan ? { kolon, artan: false } : null;
}

export interface AramaGirdisi {
  satirlar: readonly Satir[];
  sira: SiraDizisi;
  kolonlar: readonly string[];
  metin: string;
  regex: boolean;
  yerel: string;
  onbellek?: KucukHarfOnbellegi;
}

export interface AramaSonucu {
  eslesmeler: Hucreyer[];
  tasti: boolean;
}

/** Matches in displayed order, row by row and left to right, stopping at the cap. */
export function ara({ satirlar, sira, kolonlar, metin, regex, yerel, onbellek }: AramaGirdisi): AramaSonucu {
  const eslesmeler: Hucreyer[] = [];
  if (metin === '') return { eslesmeler, tasti: false };
  let uyar: (satir: number, kolon: number) => boolean;
  if (regex) {
    let ifade: RegExp;
    try {
      ifade = new RegExp(metin, 'i');
    } catch {
      return { eslesmeler, tasti: false };
    }
    uyar = (s, k) => {
      const d = satirlar[sira[s]][kolonlar[k]];
      return d !== null && d !== undefined && ifade.test(hucreMetni(d));
    };
  } else {
    // Texts a filter has already lower-cased are reused; the others are lower-cased as the scan
    // reaches them and dropped. Keeping them for the next search cost more than it saved: the
    // hundreds of thousands of texts a search to the cap reads, kept alive, made the first
    // search several times slower (the collector copied and promoted every one of them).
    const ob = onbellek ?? new KucukHarfOnbellegi(yerel);
    const aranan = ob.kucult(metin);
    const hazirlar = kolonlar.map((k) => ob.hazirKolon(satirlar, k));
    // A number's text holds only digits, the sign, the point, the exponent and the two words of
    // the non-finite values: a search text holding anything else cannot be in one, and the
    // number need not be written out.
    const sayiHarfleri = new Set(ob.kucult('0123456789.-+eInfinityNaN'));
    const sayidaOlabilir = [...aranan].every((h) => sayiHarfleri.has(h));
    uyar = (s, k) => {
      const hazir = hazirlar[k];
      if (hazir) return hazir[sira[s]].includes(aranan);
      const d = satirlar[sira[s]][kolonlar[k]];
      // a null reads as empty text, which holds no search text
      if (d === null || d === undefined) return false;
      if (typeof d === 'string') return ob.kucult(d).includes(aranan);
      if (typeof d === 'number' && !sayidaOlabilir) return false;
      return ob.kucult(hucreMetni(d)).includes(aranan);
    };
  }
  for (let s = 0; s < sira.length; s++) {
    for (let k = 0; k < kolonlar.length; k++) {
      if (!uyar(s, k)) continue;
      if (eslesmeler.length === EN_COK_ESLESME) return { eslesmeler, tasti: true };
      eslesmeler.push({ satir: s, kolon: k });
    }
  }
  return { eslesmeler, tasti: false };
}

export type KopyaBicimi = 'satir' | 'secim' | 'secim-baslikli' | 'hepsi-baslikli' | 'hepsi-duz';

/**
 * A field as spreadsheets read tab-separated text: one holding a tab, a line break or a leading
 * double quote is quoted, inner quotes doubled, so it pastes back as one cell.
 */
export function alanYaz(metin: string): string {
  if (!/[\t\r\n]/.test(metin) && !metin.startsWith('"')) return metin;
  return `"${metin.replaceAll('"', '""')}"`;
}

export interface Dikdortgen {
  ilkSatir: number;
  sonSatir: number;
  ilkKolon: number;
  sonKolon: number;
}

export function dikdortgen(s: Secim): Dikdortgen {
  return {
    ilkSatir: Math.min(s.capa.satir, s.uc.satir),
    sonSatir: Math.max(s.capa.satir, s.uc.satir),
    ilkKolon: Math.min(s.capa.kolon, s.uc.kolon),
    sonKolon: Math.max(s.capa.kolon, s.uc.kolon),
  };
}

export interface KopyaGirdisi {
  satirlar: readonly Satir[];
  sira: SiraDizisi;
  kolonlar: readonly string[];
  secim: Secim | null;
}

function tablo(g: KopyaGirdisi, satirlar: number[], kolonlar: number[]): string[][] {
  return satirlar.map((s) => kolonlar.map((k) => alanYaz(hucreMetni(g.satirlar[g.sira[s]][g.kolonlar[k]]))));
}

function aralik(ilk: number, son: number): number[] {
  const a: number[] = [];
  for (let i = ilk; i <= son; i++) a.push(i);
  return a;
}

/** The text a copy format writes; empty when the format needs a selection and there is none. */
export function kopyaMetni(bicim: KopyaBicimi, g: KopyaGirdisi): string {
  const tumKolonlar = aralik(0, g.kolonlar.length - 1);
  const tumSatirlar = () => aralik(0, g.sira.length - 1);
  const basliklar = (kolonlar: number[]) => kolonlar.map((k) => alanYaz(g.kolonlar[k]));
  const tsv = (satirlar: string[][]) => satirlar.map((s) => s.join('\t')).join('\n');
  if (bicim === 'hepsi-baslikli') return tsv([basliklar(tumKolonlar), ...tablo(g, tumSatirlar(), tumKolonlar)]);
  if (bicim === 'hepsi-duz') return duzMetin(basliklar(tumKolonlar), tablo(g, tumSatirlar(), tumKolonlar));
  if (!g.secim) return '';
  const d = dikdortgen(g.secim);
  if (bicim === 'satir') return tsv(tablo(g, [g.secim.uc.satir], tumKolonlar));
  const kolonlar = aralik(d.ilkKolon, d.sonKolon);
  const govde = tablo(g, aralik(d.ilkSatir, d.sonSatir), kolonlar);
  return tsv(bicim === 'secim-baslikli' ? [basliklar(kolonlar), ...govde] : govde);
}

function duzMetin(basliklar: string[], govde: string[][]): string {
  const genislik = basliklar.map((b, k) => Math.max(b.length, ...govde.map((s) => s[k].length)));
  const satir = (alanlar: string[]) => alanlar.map((a, k) => a.padEnd(genislik[k])).join('  ').trimEnd();
  return [satir(basliklar), genislik.map((g) => '-'.repeat(g)).join('  '), ...govde.map(satir)].join('\n');
}

/** The storage key of a column layout's widths: a hash of the names, edit alias left out. */
export function genislikAnahtari(kolonlar: readonly string[]): string {
  const metin = kolonlar.filter((k) => k !== DUZENLEME_TAKMA_ADI).join('');
  let h = 5381;
  for (let i = 0; i < metin.length; i++) h = (Math.imul(h, 33) ^ metin.charCodeAt(i)) >>> 0;
  return `grid-gen:${h.toString(36)}`;
}

export function genislikSinirla(px: number): number {
  return Math.min(EN_COK_GENISLIK, Math.max(EN_AZ_GENISLIK, Math.round(px)));
}

export interface Tus {
  key: string;
  shift: boolean;
  ctrl: boolean;
}

/** The selection after a navigation key, or undefined when the key is not one of the grid's. */
export function tusIleGez(tus: Tus, secim: Secim | null, satirSayisi: number, kolonSayisi: number, gorunumYuksekligi: number): Secim | undefined {
  if (satirSayisi === 0 || kolonSayisi === 0) return undefined;
  const sonS = satirSayisi - 1;
  const sonK = kolonSayisi - 1;
  const sinirla = (h: Hucreyer): Hucreyer => ({ satir: Math.min(sonS, Math.max(0, h.satir)), kolon: Math.min(sonK, Math.max(0, h.kolon)) });
  const tasi = (uc: Hucreyer, genislet: boolean): Secim => {
    const yeni = sinirla(uc);
    return genislet && secim ? { capa: secim.capa, uc: yeni } : { capa: yeni, uc: yeni };
  };
  const uc = secim?.uc ?? { satir: 0, kolon: 0 };
  switch (tus.key) {
    case 'ArrowUp':
    case 'ArrowDown':
    case 'ArrowLeft':
    case 'ArrowRight': {
      if (!secim) return undefined;
      const dikey = tus.key === 'ArrowUp' || tus.key === 'ArrowDown';
      const ileri = tus.key === 'ArrowDown' || tus.key === 'ArrowRight';
      const yeni = { ...uc };
      if (dikey) yeni.satir = tus.ctrl ? (ileri ? sonS : 0) : uc.satir + (ileri ? 1 : -1);
      else yeni.kolon = tus.ctrl ? (ileri ? sonK : 0) : uc.kolon + (ileri ? 1 : -1);
      return tasi(yeni, tus.shift);
    }
    case 'PageUp':
    case 'PageDown': {
      const adim = Math.max(1, Math.floor(gorunumYuksekligi / SATIR_YUKSEKLIGI) - 1);
      return tasi({ satir: uc.satir + (tus.key === 'PageDown' ? adim : -adim), kolon: uc.kolon }, tus.shift);
    }
    case 'Home':
    case 'End': {
      const son = tus.key === 'End';
      return tasi({ satir: tus.ctrl ? (son ? sonS : 0) : uc.satir, kolon: son ? sonK : 0 }, tus.shift);
    }
    case 'Tab': {
      if (!secim) return tasi({ satir: 0, kolon: 0 }, false);
      const sira = uc.satir * kolonSayisi + uc.kolon + (tus.shift ? -1 : 1);
      const yeni = Math.min(satirSayisi * kolonSayisi - 1, Math.max(0, sira));
      return tasi({ satir: Math.floor(yeni / kolonSayisi), kolon: yeni % kolonSayisi }, false);
    }
    default:
      return undefined;
  }
}

export interface Ozet {
  adet: number;
  toplam: number;
  ortalama: number;
}

/** Count, sum and average of the numeric cells of a selection of at least two cells. */
export function secimOzeti(g: KopyaGirdisi): Ozet | null {
  if (!g.secim) return null;
  const d = dikdortgen(g.secim);
  if ((d.sonSatir - d.ilkSatir + 1) * (d.sonKolon - d.ilkKolon + 1) < 2) return null;
  let adet = 0;
  let toplam = 0;
  for (let s = d.ilkSatir; s <= d.sonSatir; s++) {
    const satir = g.satirlar[g.sira[s]];
    for (let k = d.ilkKolon; k <= d.sonKolon; k++) {
      const v = sayiDegeri(satir[g.kolonlar[k]]);
      if (v === null) continue;
      adet += 1;
      toplam += v;
    }
  }
  return adet === 0 ? null : { adet, toplam, ortalama: toplam / adet };
}

/** A run duration: under a second in ms, else seconds with one decimal. */
export function sureMetni(ms: number): string {
  return ms < 1000 ? `${Math.round(ms)} ms` : `${(ms / 1000).toFixed(1)} sn`;
}

/** Rows built for a scroll position: 8 above the viewport, 16 in all beyond it. */
export function gorunurAralik(scrollTop: number, yukseklik: number, satirSayisi: number): { ilk: number; son: number } {
  const ilk = Math.max(0, Math.floor(scrollTop / SATIR_YUKSEKLIGI) - KENAR_SATIR);
  const son = Math.min(satirSayisi, ilk + Math.ceil(yukseklik / SATIR_YUKSEKLIGI) + 2 * KENAR_SATIR);
  return { ilk, son };
}

/** True when a scroll position is within 40 rows of the end. */
export function sonaYakinMi(scrollTop: number, yukseklik: number, satirSayisi: number): boolean {
  return scrollTop + yukseklik >= (satirSayisi - ONCEDEN_GETIR_SATIR) * SATIR_YUKSEKLIGI;
}
