// The bookmarks of every editor key, kept in local storage so that they survive a restart. One
// JSON object maps each key to its lines; a key without bookmarks is absent.

export const YER_IMI_DEPO_ANAHTARI = 'yer-imleri';
/** The stored text of a bookmarked line is cut to this many characters. */
export const YER_IMI_METIN_SINIRI = 80;

export interface YerImi {
  satir: number;
  metin: string;
  /** The connection of the editor that set it; absent in lists written before it was kept. */
  baglanti?: string;
}

export type YerImiHaritasi = Record<string, YerImi[]>;

/** Told the key whose list changed and who changed it (an editor passes itself). */
export type YerImiDinleyicisi = (anahtar: string, kaynak: unknown) => void;

const dinleyiciler = new Set<YerImiDinleyicisi>();

function depo(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function yerImiMi(x: unknown): x is YerImi {
  if (typeof x !== 'object' || x === null) return false;
  const { satir, metin, baglanti } = x as Record<string, unknown>;
  return typeof satir === 'number' && Number.isInteger(satir) && satir >= 1 && typeof metin === 'string' && (baglanti === undefined || typeof baglanti === 'string');
}

/** The whole map; unreadable or non-object content counts as empty, malformed entries are dropped. */
export function tumYerImleri(): YerImiHaritasi {
  let ham: unknown;
  try {
    ham = JSON.parse(depo()?.getItem(YER_IMI_DEPO_ANAHTARI) ?? '{}');
  } catch {
    return {};
  }
  if (typeof ham !== 'object' || ham === null || Array.isArray(ham)) return {};
  const sonuc: YerImiHaritasi = {};
  for (const [anahtar, liste] of Object.entries(ham as Record<string, unknown>)) {
    if (!Array.isArray(liste)) continue;
    const gecerli = liste.filter(yerImiMi).map(yerImiKopyasi);
    if (gecerli.length > 0) sonuc[anahtar] = gecerli;
  }
  return sonuc;
}

export function yerImleriOku(anahtar: string): YerImi[] {
  return tumYerImleri()[anahtar] ?? [];
}

export function yerImiSayisi(anahtar: string): number {
  return yerImleriOku(anahtar).length;
}

/** One entry per line, sorted by line, the text trimmed and cut. */
export function yerImleriniDuzenle(liste: readonly YerImi[]): YerImi[] {
  const satirlar = new Map<number, YerImi>();
  for (const y of liste) if (!satirlar.has(y.satir)) satirlar.set(y.satir, yerImiKopyasi({ ...y, metin: y.metin.trim().slice(0, YER_IMI_METIN_SINIRI) }));
  return [...satirlar.values()].sort((a, b) => a.satir - b.satir);
}

function yerImiKopyasi(y: YerImi): YerImi {
  return y.baglanti === undefined ? { satir: y.satir, metin: y.metin } : { satir: y.satir, metin: y.metin, baglanti: y.baglanti };
}

const ayni = (a: readonly YerImi[], b: readonly YerImi[]) =>
  a.length === b.length && a.every((y, i) => y.satir === b[i].satir && y.metin === b[i].metin && y.baglanti === b[i].baglanti);

/**
 * Writes a key's list (the key removed when it is empty). Writes and tells the listeners only
 * when the list differs from the stored one; true when it wrote.
 */
export function yerImleriYaz(anahtar: string, liste: readonly YerImi[], kaynak: unknown = null): boolean {
  const harita = tumYerImleri();
  const yeni = yerImleriniDuzenle(liste);
  if (ayni(harita[anahtar] ?? [], yeni)) return false;
  if (yeni.length === 0) delete harita[anahtar];
  else harita[anahtar] = yeni;
  try {
    depo()?.setItem(YER_IMI_DEPO_ANAHTARI, JSON.stringify(harita));
  } catch {
    // A full or refused store keeps the bookmarks of this session only.
  }
  for (const d of [...dinleyiciler]) d(anahtar, kaynak);
  return true;
}

export function yerImiSil(anahtar: string, satir: number): boolean {
  return yerImleriYaz(anahtar, yerImleriOku(anahtar).filter((y) => y.satir !== satir));
}

export function yerImleriTemizle(anahtar: string): boolean {
  return yerImleriYaz(anahtar, []);
}

export function yerImleriDinle(dinleyici: YerImiDinleyicisi): () => void {
  dinleyiciler.add(dinleyici);
  return () => void dinleyiciler.delete(dinleyici);
}

/** The first line after `satir`, else the first of all; undefined when there is none. */
export function sonrakiYerImi(satirlar: readonly number[], satir: number): number | undefined {
  const sirali = [...satirlar].sort((a, b) => a - b);
  return sirali.find((s) => s > satir) ?? sirali[0];
}

/** The last line before `satir`, else the last of all. */
export function oncekiYerImi(satirlar: readonly number[], satir: number): number | undefined {
  const sirali = [...satirlar].sort((a, b) => a - b);
  return [...sirali].reverse().find((s) => s < satir) ?? sirali[sirali.length - 1];
}
