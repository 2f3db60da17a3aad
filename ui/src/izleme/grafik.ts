// The arithmetic under the monitoring charts, drawn by hand in SVG: number and time formats,
// scales, value ticks, paths, stacking and the wait-class colours. Pure functions: they keep no
// data and call no command.

export interface Nokta {
  x: number;
  y: number;
}

/** The texts of the relative time labels: now, seconds, minutes, hours. */
export interface ZamanEtiketleri {
  simdi: string;
  sn: string;
  dk: string;
  sa: string;
}

export const VARSAYILAN_ETIKETLER: ZamanEtiketleri = { simdi: 'now', sn: 's', dk: 'min', sa: 'h' };

const EKSI = '\u2212';

const ondalik = (v: number, basamak: number) => v.toFixed(basamak);

/** 950 → 950, 1234 → 1.2K, 12345 → 12K, 2500000 → 2.5M, 3.14159 → 3.1, 42.7 → 43. */
export function kisaSayi(v: number): string {
  const a = Math.abs(v);
  if (a >= 1e9) return `${ondalik(v / 1e9, 1)}G`;
  if (a >= 1e6) return `${ondalik(v / 1e6, 1)}M`;
  if (a >= 1e3) return `${ondalik(v / 1e3, a >= 1e4 ? 0 : 1)}K`;
  if (Number.isInteger(v)) return String(v);
  return ondalik(v, a >= 10 ? 0 : 1);
}

/** Bytes as GiB with one decimal; "—" when missing. */
export function gibMetni(bayt: number | null | undefined): string {
  if (bayt === null || bayt === undefined || !Number.isFinite(bayt)) return '—';
  return ondalik(bayt / 1073741824, 1);
}

export const mib = (bayt: number) => bayt / 1048576;

export function sonDeger(seri: readonly number[] | null | undefined): number {
  return seri && seri.length ? seri[seri.length - 1] : 0;
}

/** How long before now, as the charts label it: now, −45 s, −2 min, −1.5 h (U+2212 minus). */
export function goreliZaman(s: number, e: ZamanEtiketleri = VARSAYILAN_ETIKETLER): string {
  if (s <= 0) return e.simdi;
  if (s < 60) return `${EKSI}${Math.round(s)} ${e.sn}`;
  if (s < 3600) return `${EKSI}${Math.round(s / 60)} ${e.dk}`;
  const h = s / 3600;
  return `${EKSI}${Number.isInteger(h) ? h : ondalik(h, 1)} ${e.sa}`;
}

export type EsikSinifi = 'uyari' | 'kritik' | null;

/** "kritik" from c on, "uyari" from w on, none below or for a value that is not a number. */
export function esikSinifi(v: number | null | undefined, w: number, c: number): EsikSinifi {
  if (typeof v !== 'number' || Number.isNaN(v)) return null;
  if (v >= c) return 'kritik';
  if (v >= w) return 'uyari';
  return null;
}

/** Index of the time closest to t; on a tie the earlier one. -1 for an empty list. */
export function enYakinZaman(zamanlar: readonly number[], t: number): number {
  let en = -1;
  let fark = Infinity;
  zamanlar.forEach((z, i) => {
    const d = Math.abs(z - t);
    if (d < fark) {
      fark = d;
      en = i;
    }
  });
  return en;
}

export const sirali = (a: number, b: number): [number, number] => (a <= b ? [a, b] : [b, a]);

/** A linear map of [d0, d1] onto [r0, r1]; a domain of no width maps to the middle. */
export function dogrusal(d0: number, d1: number, r0: number, r1: number): (v: number) => number {
  if (d1 === d0) return () => (r0 + r1) / 2;
  return (v) => r0 + ((v - d0) / (d1 - d0)) * (r1 - r0);
}

/** About three steps up to the largest value m: the step, the top of the axis and its ticks. */
export function degerIsaretleri(m: number): { adim: number; tepe: number; isaretler: number[] } {
  let adim = 1;
  if (m > 0) {
    const ham = m / 3;
    const e = 10 ** Math.floor(Math.log10(ham));
    const f = ham / e;
    adim = e * (f <= 1.5 ? 1 : f <= 3.5 ? 2 : f <= 7.5 ? 5 : 10);
  }
  const tepe = adim * Math.ceil(Math.max(m, adim) / adim);
  const isaretler: number[] = [];
  for (let i = 0; i * adim <= tepe + adim / 1e6; i++) isaretler.push(Number((i * adim).toFixed(10)));
  return { adim, tepe, isaretler };
}

const yaz = (v: number) => v.toFixed(1);

export function kirikCizgi(p: readonly Nokta[]): string {
  if (!p.length) return '';
  return p.map((n, i) => `${i ? 'L' : 'M'}${yaz(n.x)} ${yaz(n.y)}`).join('');
}

/** A smooth curve through the points whose control points never leave a segment's own y range. */
export function yumusakEgri(p: readonly Nokta[], gerilim = 0.35): string {
  if (p.length < 3 || gerilim <= 0) return kirikCizgi(p);
  const k = gerilim / 2;
  let s = `M${yaz(p[0].x)} ${yaz(p[0].y)}`;
  for (let i = 0; i < p.length - 1; i++) {
    const onceki = p[i - 1] ?? p[i];
    const a = p[i];
    const b = p[i + 1];
    const sonraki = p[i + 2] ?? p[i + 1];
    const alt = Math.min(a.y, b.y);
    const ust = Math.max(a.y, b.y);
    const kis = (y: number) => Math.min(ust, Math.max(alt, y));
    const c1 = { x: a.x + (b.x - onceki.x) * k, y: kis(a.y + (b.y - onceki.y) * k) };
    const c2 = { x: b.x - (sonraki.x - a.x) * k, y: kis(b.y - (sonraki.y - a.y) * k) };
    s += `C${yaz(c1.x)} ${yaz(c1.y)} ${yaz(c2.x)} ${yaz(c2.y)} ${yaz(b.x)} ${yaz(b.y)}`;
  }
  return s;
}

/** The band between an upper and a lower line over the same x values. */
export function bant(ust: readonly Nokta[], alt: readonly Nokta[]): string {
  if (!ust.length) return '';
  const geri = yumusakEgri([...alt].reverse()).replace(/^M/, 'L');
  return `${yumusakEgri(ust)}${geri}Z`;
}

/** The area under a line down to a base y. */
export function alan(p: readonly Nokta[], taban: number): string {
  return alanKapat(yumusakEgri(p), p, taban);
}

/** The area under a line already drawn through `p` (its `yumusakEgri`), down to a base y. */
export function alanKapat(cizgi: string, p: readonly Nokta[], taban: number): string {
  if (!p.length) return '';
  return `${cizgi}L${yaz(p[p.length - 1].x)} ${yaz(taban)}L${yaz(p[0].x)} ${yaz(taban)}Z`;
}

/** The sparkline's value range: given, or 0.9 × the least to 1.05 × the largest, never of no width. */
export function kivilcimAraligi(degerler: readonly number[], aralik?: [number, number]): [number, number] {
  let [alt, ust] = aralik ?? [Math.min(...degerler) * 0.9, Math.max(...degerler) * 1.05];
  if (ust === alt) ust = alt + 1;
  return [alt, ust];
}

/** Wait classes in the order they are stacked and listed, with their colour variables. */
export const BEKLEME_SINIFLARI: readonly [string, string][] = [
  ['ON CPU', '--wc-cpu'],
  ['User I/O', '--wc-uio'],
  ['System I/O', '--wc-sio'],
  ['Concurrency', '--wc-conc'],
  ['Commit', '--wc-commit'],
  ['Application', '--wc-app'],
  ['Network', '--wc-net'],
  ['Configuration', '--wc-conf'],
  ['Scheduler', '--wc-sched'],
  ['Other', '--wc-other'],
];
const RENKLER = new Map(BEKLEME_SINIFLARI);

/** The colour of a class by its exact name; anything else (including "?") is Other's. */
export const sinifRengi = (sinif: string) => `var(${RENKLER.get(sinif) ?? '--wc-other'})`;

export interface Seri {
  ad: string;
  renk: string;
  degerler: readonly number[];
}

/** The lower and upper line of every series, stacked bottom first; a missing value counts 0. */
export function yigin(seriler: readonly Seri[], nokta: number): { alt: number[]; ust: number[] }[] {
  const toplam = new Array<number>(nokta).fill(0);
  return seriler.map((s) => {
    const alt = toplam.slice();
    for (let i = 0; i < nokta; i++) toplam[i] += s.degerler[i] ?? 0;
    return { alt, ust: toplam.slice() };
  });
}

// ---- path texts written as character codes ----

/** Whole parts below this are written from a table: a chart's coordinates are such. */
const TABLO_SINIRI = 10000;
/** The most characters `toFixed(1)` writes for any number, its sign included. */
const SAYI_EN_UZUN = 32;
/**
 * The decimal digits of every whole number below the limit, four bytes apiece, and their count;
 * made at the first path, not when the program starts.
 */
let TABLO: Uint8Array | null = null;
const TABLO_UZUNLUK = new Uint8Array(TABLO_SINIRI);

function tabloKur(): Uint8Array {
  const tablo = new Uint8Array(TABLO_SINIRI * 4);
  for (let t = 0; t < TABLO_SINIRI; t++) {
    const m = String(t);
    TABLO_UZUNLUK[t] = m.length;
    for (let i = 0; i < m.length; i++) tablo[t * 4 + i] = m.charCodeAt(i);
  }
  TABLO = tablo;
  return tablo;
}

const cozucu = typeof TextDecoder === 'function' ? new TextDecoder() : null;

/**
 * Writes path texts as character codes into one buffer that grows as needed, and makes each path
 * a string once. A long window's paths hold tens of thousands of numbers: written as strings of
 * their own and joined, each number and each join would be an object for the garbage collector.
 */
class YolYazici {
  private b = new Uint8Array(1 << 15);
  private n = 0;

  /** Room for `k` more bytes; small enough to be inlined where it is called for every byte. */
  private yer(k: number): void {
    if (this.n + k > this.b.length) this.buyut(k);
  }

  private buyut(k: number): void {
    const y = new Uint8Array(Math.max(this.b.length * 2, this.n + k));
    y.set(this.b.subarray(0, this.n));
    this.b = y;
  }

  harf(c: number): void {
    this.yer(1);
    this.b[this.n++] = c;
  }

  /** Exactly `v.toFixed(1)`: the nearest tenth, a tie going up, "-" before any negative value. */
  sayi(v: number): void {
    this.yer(SAYI_EN_UZUN);
    this.n = this.sayiYaz(this.n, v);
  }

  /**
   * One segment of a smooth curve, "C" and its three pairs, the x texts copied from `x`: the
   * room for it is made once and the bytes written through locals, since a long window writes
   * thousands of segments a tick.
   */
  egri(x: Xler, s1: number, y1: number, s2: number, y2: number, s3: number, y: number): void {
    const m = x.metin;
    const yer = x.yer;
    const a1 = yer[s1];
    const e1 = yer[s1 + 1];
    const a2 = yer[s2];
    const e2 = yer[s2 + 1];
    const a3 = yer[s3];
    const e3 = yer[s3 + 1];
    this.yer(6 + e1 - a1 + e2 - a2 + e3 - a3 + 3 * SAYI_EN_UZUN);
    const b = this.b;
    let n = this.n;
    b[n++] = C;
    for (let i = a1; i < e1; i++) b[n++] = m[i];
    b[n++] = BOSLUK;
    n = this.sayiYaz(n, y1);
    b[n++] = BOSLUK;
    for (let i = a2; i < e2; i++) b[n++] = m[i];
    b[n++] = BOSLUK;
    n = this.sayiYaz(n, y2);
    b[n++] = BOSLUK;
    for (let i = a3; i < e3; i++) b[n++] = m[i];
    b[n++] = BOSLUK;
    this.n = this.sayiYaz(n, y);
  }

  /** `v.toFixed(1)` written at `n`, where there is room for SAYI_EN_UZUN bytes; the new end. */
  private sayiYaz(n: number, v: number): number {
    const b = this.b;
    let a = v;
    if (a < 0) {
      b[n++] = 45;
      a = -a;
    }
    if (!(a < 1e6)) return this.metinYaz(n, a.toFixed(1));
    const t = a * 10;
    const kesir = t - Math.floor(t);
    // where ten times the value lies near a half, the product's rounding could decide: the
    // engine's own digits settle it (below a million the product is off by far less)
    if (kesir > 0.4999999 && kesir < 0.5000001) return this.metinYaz(n, a.toFixed(1));
    const r = Math.round(t);
    let tam = Math.floor(r / 10);
    const ondalik = r - tam * 10;
    if (tam < TABLO_SINIRI) {
      // the digits of a whole part below ten thousand are copied from the table
      const tablo = TABLO ?? tabloKur();
      const bas = tam * 4;
      const son = bas + TABLO_UZUNLUK[tam];
      for (let i = bas; i < son; i++) b[n++] = tablo[i];
    } else {
      let basamak = 1;
      for (let u = tam; u >= 10; u = Math.floor(u / 10)) basamak++;
      for (let i = n + basamak - 1; i >= n; i--) {
        const q = Math.floor(tam / 10);
        b[i] = 48 + tam - q * 10;
        tam = q;
      }
      n += basamak;
    }
    b[n++] = 46;
    b[n++] = 48 + ondalik;
    return n;
  }

  /** A text of at most SAYI_EN_UZUN characters written at `n`; the new end. */
  private metinYaz(n: number, m: string): number {
    const b = this.b;
    for (let i = 0; i < m.length; i++) b[n++] = m.charCodeAt(i);
    return n;
  }

  /** Bytes written before and kept aside (`baytlariAl`), from `bas` up to `son`. */
  parca(kaynak: Uint8Array, bas: number, son: number): void {
    this.yer(son - bas);
    const b = this.b;
    let n = this.n;
    for (let i = bas; i < son; i++) b[n++] = kaynak[i];
    this.n = n;
  }

  /** Starts over, dropping what was written. */
  sil(): void {
    this.n = 0;
  }

  /** Writes into `hedef` what this writer holds, keeping it. */
  aktar(hedef: YolYazici): void {
    hedef.yer(this.n);
    hedef.b.set(this.b.subarray(0, this.n), hedef.n);
    hedef.n += this.n;
  }

  /** How many bytes were written since the last call of `al` or `baytlariAl`. */
  get uzunluk(): number {
    return this.n;
  }

  /** The bytes written since the last call, as bytes of their own; the buffer starts over. */
  baytlariAl(): Uint8Array {
    const n = this.n;
    this.n = 0;
    return this.b.slice(0, n);
  }

  /** The text written since the last call, as a string; the buffer starts over. */
  al(): string {
    const n = this.n;
    this.n = 0;
    if (cozucu) return cozucu.decode(this.b.subarray(0, n));
    let s = '';
    for (let i = 0; i < n; i += 4096) s += String.fromCharCode(...this.b.subarray(i, Math.min(n, i + 4096)));
    return s;
  }
}

const yazici = new YolYazici();
/** Two writers for a line's text backwards: the band below's and the present band's. */
const geriYazicilari = [new YolYazici(), new YolYazici()];
const M = 77;
const L = 76;
const C = 67;
const Z = 90;
const BOSLUK = 32;

/** `v.toFixed(1)`, through the path writer: for its tests. */
export function tekOndalik(v: number): string {
  yazici.sayi(v);
  return yazici.al();
}

/**
 * The x of every point and of both control points of every segment, as the smooth curve places
 * them, with their texts: every line of a chart has the same, so each is written only once.
 * Slots: point i is i, the first control point of segment i is s + i, the second 2s − 1 + i.
 */
interface Xler {
  metin: Uint8Array;
  /** Where each slot's text begins in `metin`; one more entry for the end of the last. */
  yer: Int32Array;
}

function xKontrolleri(xs: Float64Array, s: number, k: number): Xler {
  const c1x = new Float64Array(Math.max(0, s - 1));
  const c2x = new Float64Array(Math.max(0, s - 1));
  for (let i = 0; i < s - 1; i++) {
    const onceki = xs[i - 1] ?? xs[i];
    const sonraki = xs[i + 2] ?? xs[i + 1];
    c1x[i] = xs[i] + (xs[i + 1] - onceki) * k;
    c2x[i] = xs[i + 1] - (sonraki - xs[i]) * k;
  }
  const yer = new Int32Array(3 * s);
  let slot = 0;
  for (const dizi of [xs, c1x, c2x]) {
    for (let i = 0; i < dizi.length; i++) {
      yer[slot++] = yazici.uzunluk;
      yazici.sayi(dizi[i]);
    }
  }
  yer[slot] = yazici.uzunluk;
  return { metin: yazici.baytlariAl(), yer };
}

/** The control points' y of every segment through `ys`, clamped to the segment's own y range. */
function yKontrolleri(ys: Float64Array, s: number, k: number, c1y: Float64Array, c2y: Float64Array): void {
  for (let i = 0; i < s - 1; i++) {
    const a = ys[i];
    const b = ys[i + 1];
    const onceki = ys[i - 1] ?? a;
    const sonraki = ys[i + 2] ?? b;
    const alt = Math.min(a, b);
    const ust = Math.max(a, b);
    c1y[i] = Math.min(ust, Math.max(alt, a + (b - onceki) * k));
    c2y[i] = Math.min(ust, Math.max(alt, b - (sonraki - a) * k));
  }
}

/** A letter, then the x of `slot` and y, as a pair of the path. */
function ciftYaz(w: YolYazici, harf: number, x: Xler, slot: number, y: number): void {
  w.harf(harf);
  w.parca(x.metin, x.yer[slot], x.yer[slot + 1]);
  w.harf(BOSLUK);
  w.sayi(y);
}

/** The smooth curve forwards from its first point (as `yumusakEgri` writes it), left in the writer. */
function ileriYaz(w: YolYazici, x: Xler, ys: Float64Array, c1y: Float64Array, c2y: Float64Array, s: number): void {
  ciftYaz(w, M, x, 0, ys[0]);
  for (let i = 0; i < s - 1; i++) w.egri(x, s + i, c1y[i], 2 * s - 1 + i, c2y[i], i + 1, ys[i + 1]);
}

/** The same curve backwards from its last point, beginning with L as a band's return. */
function geriYaz(w: YolYazici, x: Xler, ys: Float64Array, c1y: Float64Array, c2y: Float64Array, s: number): void {
  // backwards each segment swaps its control points, which come out the same numbers
  ciftYaz(w, L, x, s - 1, ys[s - 1]);
  for (let i = s - 2; i >= 0; i--) w.egri(x, 2 * s - 1 + i, c2y[i], s + i, c1y[i], i, ys[i]);
}

/**
 * The line and the area of a sparkline through `p` down to a base y: the same texts as
 * `yumusakEgri(p)` and `alanKapat` of it, written at once.
 */
export function egriVeAlan(p: readonly Nokta[], taban: number, gerilim = 0.35): { cizgi: string; dolgu: string } {
  const s = p.length;
  if (s < 3 || gerilim <= 0) {
    const cizgi = yumusakEgri(p, gerilim);
    return { cizgi, dolgu: alanKapat(cizgi, p, taban) };
  }
  const k = gerilim / 2;
  const xs = new Float64Array(s);
  const ys = new Float64Array(s);
  for (let i = 0; i < s; i++) {
    xs[i] = p[i].x;
    ys[i] = p[i].y;
  }
  const xk = xKontrolleri(xs, s, k);
  const c1y = new Float64Array(s - 1);
  const c2y = new Float64Array(s - 1);
  yKontrolleri(ys, s, k, c1y, c2y);
  ileriYaz(yazici, xk, ys, c1y, c2y, s);
  const cizgi = yazici.al();
  ciftYaz(yazici, L, xk, s - 1, taban);
  ciftYaz(yazici, L, xk, 0, taban);
  yazici.harf(Z);
  return { cizgi, dolgu: cizgi + yazici.al() };
}

/**
 * The paths of a stacked chart at once: for each series the band between its lower and upper
 * line and the upper line itself, the same texts `bant` and `yumusakEgri` give point by point.
 * A tick redraws every band of a long window, so the work is shared: the x of every point and
 * control point is worked out and written once for all lines, each line once for the band above
 * it and the band it tops, and the texts are written as character codes into one string of which
 * every path is a slice.
 */
export function yiginYollari(
  katlar: readonly { alt: readonly number[]; ust: readonly number[] }[],
  x: (i: number) => number,
  y: (v: number) => number,
  s: number,
  gerilim = 0.35,
): { dolgu: string; cizgi: string }[] {
  if (s < 3 || gerilim <= 0) {
    return katlar.map((kat) => {
      const ust = kat.ust.map((v, i) => ({ x: x(i), y: y(v) }));
      const alt = kat.alt.map((v, i) => ({ x: x(i), y: y(v) }));
      return { dolgu: bant(ust, alt), cizgi: s ? yumusakEgri(ust) : '' };
    });
  }
  const k = gerilim / 2;
  const xs = new Float64Array(s);
  for (let i = 0; i < s; i++) xs[i] = x(i);
  const xk = xKontrolleri(xs, s, k);
  const ys = new Float64Array(s);
  const c1y = new Float64Array(s - 1);
  const c2y = new Float64Array(s - 1);
  const cizgi = (degerler: readonly number[]) => {
    for (let i = 0; i < s; i++) ys[i] = y(degerler[i]);
    yKontrolleri(ys, s, k, c1y, c2y);
  };
  // All bands go one after another into the writer and come out as one string; each band and
  // its line are slices of it. A line's text backwards, written once, is copied into the band
  // it tops and the band above (where it is the lower line), not written twice.
  const yerler: [number, number, number][] = [];
  let onceki: { degerler: readonly number[]; geri: YolYazici } | null = null;
  for (let n = 0; n < katlar.length; n++) {
    const kat = katlar[n];
    const bas = yazici.uzunluk;
    cizgi(kat.ust);
    ileriYaz(yazici, xk, ys, c1y, c2y, s);
    const ileriSon = yazici.uzunluk;
    const geri = geriYazicilari[n % 2];
    geri.sil();
    geriYaz(geri, xk, ys, c1y, c2y, s);
    if (onceki && ayniMi(onceki.degerler, kat.alt)) onceki.geri.aktar(yazici);
    else {
      cizgi(kat.alt);
      geriYaz(yazici, xk, ys, c1y, c2y, s);
    }
    yazici.harf(Z);
    yerler.push([bas, ileriSon, yazici.uzunluk]);
    onceki = { degerler: kat.ust, geri };
  }
  const hepsi = yazici.al();
  return yerler.map(([bas, ileriSon, son]) => ({ dolgu: hepsi.slice(bas, son), cizgi: hepsi.slice(bas, ileriSon) }));
}

function ayniMi(a: readonly number[], b: readonly number[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (!Object.is(a[i], b[i])) return false;
  return true;
}
