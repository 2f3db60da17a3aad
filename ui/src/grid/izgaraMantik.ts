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
 * Lower-cased cell texts of one column, computed once per row list: a filter keystroke over a
 * large result then compares texts only.
 */
export class KucukHarfOnbellegi {
  private satirlar: readonly Satir[] | null = null;
  private readonly kolonlar = new Map<string, string[]>();
  readonly kucult: (metin: string) => string;
  constructor(yerel: string) {
    this.kucult = kucukHarfci(yerel);
  }

  /** The column's texts when they are already all computed for these rows. */
  hazirKolon(satirlar: readonly Satir[], kolon: string): string[] | undefined {
    const liste = this.satirlar === satirlar ? this.kolonlar.get(kolon) : undefined;
    return liste && liste.length === satirlar.length ? liste : undefined;
  }

  kolon(satirlar: readonly Satir[], kolon: string): string[] {
    if (this.satirlar !== satirlar) {
      // Rows are only ever appended: texts already computed stay valid for the longer list.
      if (this.satirlar === null || satirlar.length < this.satirlar.length || satirlar[0] !== this.satirlar[0]) this.kolonlar.clear();
      this.satirlar = satirlar;
    }
    let liste = this.kolonlar.get(kolon);
    if (!liste) {
      liste = [];
      this.kolonlar.set(kolon, liste);
    }
    for (let i = liste.length; i < satirlar.length; i++) liste.push(this.kucult(hucreMetni(satirlar[i][kolon])));
    return liste;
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
}

/** Indices into `satirlar` of the displayed rows: filtered (every non-blank filter), then sorted. */
export function gorunenSatirlar({ satirlar, filtreler, siralama, yerel, onbellek }: GosterimGirdisi): number[] {
  const ob = onbellek ?? new KucukHarfOnbellegi(yerel);
  const etkin = Object.entries(filtreler)
    .filter(([, f]) => f.trim() !== '')
    .map(([k, f]) => ({ metinler: ob.kolon(satirlar, k), aranan: ob.kucult(f) }));
  let sira: number[] = [];
  for (let i = 0; i < satirlar.length; i++) {
    if (etkin.every((f) => f.metinler[i].includes(f.aranan))) sira.push(i);
  }
  if (siralama) sira = siraliDizinler(satirlar, sira, siralama, yerel);
  return sira;
}

// Sort keys are computed once per row: nulls, numbers and texts each in their own slot, so the
// comparison in the loop does no conversion.
function siraliDizinler(satirlar: readonly Satir[], sira: number[], s: Siralama, yerel: string): number[] {
  const harman = new Intl.Collator(yerel);
  const n = satirlar.length;
  const bos = new Uint8Array(n);
  const sayi = new Float64Array(n);
  const sayiMi = new Uint8Array(n);
  const metin: string[] = new Array(n);
  for (const i of sira) {
    const d = satirlar[i][s.kolon];
    if (d === null || d === undefined) {
      bos[i] = 1;
      continue;
    }
    const v = sayiDegeri(d);
    if (v !== null) {
      sayi[i] = v;
      sayiMi[i] = 1;
    }
    metin[i] = hucreMetni(d);
  }
  // Texts are ranked once over their distinct values, so the sort itself compares integers;
  // texts the collator holds equal share a rank.
  const ayri = new Map<string, number>();
  for (const i of sira) if (!bos[i] && !ayri.has(metin[i])) ayri.set(metin[i], 0);
  const sirali = [...ayri.keys()].sort(harman.compare);
  let derece = 0;
  for (let j = 0; j < sirali.length; j++) {
    if (j > 0 && harman.compare(sirali[j - 1], sirali[j]) !== 0) derece += 1;
    ayri.set(sirali[j], derece);
  }
  const rutbe = new Uint32Array(n);
  for (const i of sira) if (!bos[i]) rutbe[i] = ayri.get(metin[i])!;
  const yon = s.artan ? 1 : -1;
  const karsilastir = (a: number, b: number): number => {
    if (bos[a] || bos[b]) return bos[a] === bos[b] ? 0 : bos[a] ? 1 : -1;
    if (sayiMi[a] && sayiMi[b]) return sayi[a] - sayi[b];
    return rutbe[a] - rutbe[b];
  };
  // Descending is the reversed comparison; ties keep their loaded order either way.
  return sira.slice().sort((a, b) => yon * karsilastir(a, b));
}

/** The next sort of a header click: none → ascending → descending → none; another column starts ascending. */
export function sonrakiSiralama(simdiki: Siralama | null, kolon: string): Siralama | null {
  if (!simdiki || simdiki.kolon !== kolon) return { kolon, artan: true };
  return simdiki.artan ? { kolon, artan: false } : null;
}

export interface AramaGirdisi {
  satirlar: readonly Satir[];
  sira: readonly number[];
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
    // reaches them, so a search that hits the cap early reads only the rows up to there.
    const ob = onbellek ?? new KucukHarfOnbellegi(yerel);
    const aranan = ob.kucult(metin);
    const sutunlar = kolonlar.map((k) => ob.hazirKolon(satirlar, k));
    uyar = (s, k) => {
      const d = satirlar[sira[s]][kolonlar[k]];
      if (d === null || d === undefined) return false;
      const hazir = sutunlar[k];
      return (hazir ? hazir[sira[s]] : ob.kucult(hucreMetni(d))).includes(aranan);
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
  sira: readonly number[];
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
