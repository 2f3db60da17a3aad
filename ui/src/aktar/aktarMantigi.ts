// What the import dialog decides about the file and the table: the source titles, the mapping
// of table columns to file columns, the decimal separator, the per-cell checks, the INSERT
// statement and the rows sent. Pure functions, so the dialog only holds state and draws.

export interface HedefKolon {
  ad: string;
  tip: string;
  zorunlu: boolean;
  /** Characters (or bytes when the table counts bytes) allowed; undefined when none is known. */
  uzunluk?: number;
}

export type Ayirac = ',' | '.';
/** Target column name → source column index; -1 skips the column. */
export type Esleme = Readonly<Record<string, number>>;
export type SorunAnahtari = 'import.sorun-sayi' | 'import.sorun-uzun' | 'import.sorun-bos';
export interface HucreSorunu {
  anahtar: SorunAnahtari;
  uzunluk?: number;
}
/** Per data row, the problems by target column name; only rows with a problem are listed. */
export type SatirSorunlari = ReadonlyMap<number, ReadonlyMap<string, HucreSorunu>>;

function metinAlani(satir: Record<string, unknown>, ad: string): string {
  const d = satir[ad];
  return d === null || d === undefined ? '' : String(d);
}

function pozitif(d: unknown): number | undefined {
  const n = typeof d === 'number' ? d : typeof d === 'string' && d.trim() !== '' ? Number(d) : NaN;
  return Number.isFinite(n) && n > 0 ? n : undefined;
}

/** The target columns from the rows of a table description. */
export function hedefKolonlari(kolonlar: readonly Record<string, unknown>[]): HedefKolon[] {
  return kolonlar.map((k) => ({
    ad: metinAlani(k, 'COLUMN_NAME'),
    tip: metinAlani(k, 'DATA_TYPE'),
    zorunlu: metinAlani(k, 'NULLABLE') === 'N' && metinAlani(k, 'DATA_DEFAULT').trim() === '',
    uzunluk: pozitif(k.CHAR_LENGTH) ?? pozitif(k.DATA_LENGTH),
  }));
}

const SAYISAL_TIP =
  /^(?:NUMBER|FLOAT|INTEGER|INT|SMALLINT|DECIMAL|NUMERIC|BINARY_FLOAT|BINARY_DOUBLE|REAL|DOUBLE\s+PRECISION)\b/i;

export function sayisalKolonMu(tip: string): boolean {
  return SAYISAL_TIP.test(tip.trim());
}

export interface KaynakTablo {
  basliklar: string[];
  veri: string[][];
}

/** Titles and data rows; `kolonN` gives the title of a column without one (1-based). */
export function kaynakTablo(satirlar: readonly string[][], baslikSatiri: boolean, kolonN: (n: number) => string): KaynakTablo {
  const ilk = satirlar[0] ?? [];
  if (!baslikSatiri) return { basliklar: ilk.map((_, i) => kolonN(i + 1)), veri: satirlar.slice() };
  return {
    basliklar: ilk.map((h, i) => (h.trim() === '' ? kolonN(i + 1) : h.trim())),
    veri: satirlar.slice(1),
  };
}

const normalAd = (s: string) => s.toUpperCase().replace(/[^A-Z0-9]/g, '');

/** Each target column to the source title that reads the same (the later of two alike), else skipped. */
export function otomatikEsleme(basliklar: readonly string[], hedefler: readonly HedefKolon[]): Record<string, number> {
  const dizin = new Map<string, number>();
  basliklar.forEach((b, i) => dizin.set(normalAd(b), i));
  return Object.fromEntries(hedefler.map((h) => [h.ad, dizin.get(normalAd(h.ad)) ?? -1]));
}

const BOSLUKLAR = /[\s\u00A0\u202F']/g;
const OY_ADAYI = /^[-+]?[\d.,]+$/;

/** The separator the numeric cells of the first 500 rows point to; a tie goes by the UI language. */
export function ondalikAlgila(
  veri: readonly string[][],
  esleme: Esleme,
  hedefler: readonly HedefKolon[],
  ingilizce: boolean,
): Ayirac {
  const kolonlar = hedefler.filter((h) => sayisalKolonMu(h.tip) && (esleme[h.ad] ?? -1) >= 0).map((h) => esleme[h.ad]);
  let virgul = 0;
  let nokta = 0;
  for (const satir of veri.slice(0, 500)) {
    for (const k of kolonlar) {
      const h = (satir[k] ?? '').replace(BOSLUKLAR, '');
      if (!OY_ADAYI.test(h)) continue;
      const sonV = h.lastIndexOf(',');
      const sonN = h.lastIndexOf('.');
      if (sonV >= 0 && sonN >= 0) {
        if (sonV > sonN) virgul++;
        else nokta++;
        continue;
      }
      const ayirac = sonV >= 0 ? ',' : sonN >= 0 ? '.' : undefined;
      if (!ayirac) continue;
      const ilk = h.indexOf(ayirac);
      const sonra = h.length - ilk - 1;
      // Exactly three digits after a lone separator read as a thousands group.
      if (ilk !== h.lastIndexOf(ayirac) || sonra === 0 || sonra === 3) continue;
      if (ayirac === ',') virgul++;
      else nokta++;
    }
  }
  if (virgul > nokta) return ',';
  if (nokta > virgul) return '.';
  return ingilizce ? '.' : ',';
}

const SAYI = /^[-+]?(\d+\.?\d*|\.\d+)(E[-+]?\d+)?$/i;

/** The cell as a number with "." as separator, "" for an empty cell, undefined when not a number. */
export function sayiNormallestir(hucre: string, ayirac: Ayirac): string | undefined {
  const yalin = hucre.replace(BOSLUKLAR, '');
  if (yalin === '') return '';
  const diger = ayirac === ',' ? '.' : ',';
  const sonuc = yalin.split(diger).join('').replace(ayirac, '.');
  return SAYI.test(sonuc) ? sonuc : undefined;
}

function hucreSorunu(hucre: string, h: HedefKolon, ayirac: Ayirac): HucreSorunu | undefined {
  const t = hucre.trim();
  if (t !== '' && sayisalKolonMu(h.tip) && sayiNormallestir(t, ayirac) === undefined) return { anahtar: 'import.sorun-sayi' };
  // Characters, not bytes: the database measures the length of a character column in characters.
  if (t !== '' && /CHAR/i.test(h.tip) && h.uzunluk !== undefined && [...t].length > h.uzunluk) {
    return { anahtar: 'import.sorun-uzun', uzunluk: h.uzunluk };
  }
  if (t === '' && h.zorunlu) return { anahtar: 'import.sorun-bos' };
  return undefined;
}

export function satirSorunlari(
  veri: readonly string[][],
  esleme: Esleme,
  hedefler: readonly HedefKolon[],
  ayirac: Ayirac,
): SatirSorunlari {
  const eslenen = hedefler.filter((h) => (esleme[h.ad] ?? -1) >= 0);
  const sonuc = new Map<number, Map<string, HucreSorunu>>();
  veri.forEach((satir, i) => {
    for (const h of eslenen) {
      const s = hucreSorunu(satir[esleme[h.ad]] ?? '', h, ayirac);
      if (!s) continue;
      let m = sonuc.get(i);
      if (!m) sonuc.set(i, (m = new Map()));
      m.set(h.ad, s);
    }
  });
  return sonuc;
}

/** A quoted identifier, whatever its case. */
export function tirnakla(ad: string): string {
  return `"${ad.trim().replace(/"/g, '""')}"`;
}

export function eslenenKolonlar(hedefler: readonly HedefKolon[], esleme: Esleme): HedefKolon[] {
  return hedefler.filter((h) => (esleme[h.ad] ?? -1) >= 0);
}

/** The INSERT statement, one positional bind per mapped column; undefined when none is mapped. */
export function ekleIfadesi(owner: string, tablo: string, hedefler: readonly HedefKolon[], esleme: Esleme): string | undefined {
  const kolonlar = eslenenKolonlar(hedefler, esleme);
  if (kolonlar.length === 0) return undefined;
  return `INSERT INTO ${tirnakla(owner)}.${tirnakla(tablo)} (${kolonlar.map((k) => tirnakla(k.ad)).join(', ')}) VALUES (${kolonlar
    .map((_, i) => `:${i + 1}`)
    .join(', ')})`;
}

/** The bind values of the rows to send: all rows, or only the good ones. */
export function gonderilecekSatirlar(
  veri: readonly string[][],
  esleme: Esleme,
  hedefler: readonly HedefKolon[],
  ayirac: Ayirac,
  sorunlar: SatirSorunlari,
  hatalilariAtla: boolean,
): (string | null)[][] {
  const kolonlar = eslenenKolonlar(hedefler, esleme).map((h) => ({ i: esleme[h.ad], sayisal: sayisalKolonMu(h.tip) }));
  const sonuc: (string | null)[][] = [];
  veri.forEach((satir, n) => {
    if (hatalilariAtla && sorunlar.has(n)) return;
    sonuc.push(
      kolonlar.map(({ i, sayisal }) => {
        const h = satir[i];
        if (h === undefined || h === '') return null;
        if (!sayisal) return h;
        const s = sayiNormallestir(h, ayirac);
        return s === undefined ? h : s === '' ? null : s;
      }),
    );
  });
  return sonuc;
}

export function zorunluEslenmemis(hedefler: readonly HedefKolon[], esleme: Esleme): string[] {
  return hedefler.filter((h) => h.zorunlu && (esleme[h.ad] ?? -1) < 0).map((h) => h.ad);
}

export interface EtkinlikDurumu {
  mesgul: boolean;
  hedefler: readonly HedefKolon[];
  esleme: Esleme;
  veriSatiri: number;
  hataliSatir: number;
  hatalilariAtla: boolean;
  prod: boolean;
  prodOnay: boolean;
}

/** Whether Import may be pressed. */
export function aktarEtkinMi(d: EtkinlikDurumu): boolean {
  return (
    !d.mesgul &&
    eslenenKolonlar(d.hedefler, d.esleme).length > 0 &&
    d.veriSatiri > 0 &&
    zorunluEslenmemis(d.hedefler, d.esleme).length === 0 &&
    (d.hataliSatir === 0 || d.hatalilariAtla) &&
    (!d.prod || d.prodOnay)
  );
}
