// Time-zone region marks: the driver cannot always deliver the region name of a
// TIMESTAMP WITH TIME ZONE value, and the back end lists those cells as
// `bolgeAdli` pairs [row index, column name]. We hang the columns on the row
// itself, as a member that JSON never sees, so that a row sent back to the back
// end later carries nothing extra.

const BOLGE = '__tzBolge';

type BolgeliSatir = object & { [BOLGE]?: Set<string> };

function nesneMi(deger: unknown): deger is Record<string, unknown> {
  return typeof deger === 'object' && deger !== null;
}

function satirKumesi(satir: BolgeliSatir): Set<string> | null {
  const mevcut = satir[BOLGE];
  if (mevcut instanceof Set) return mevcut;
  const kume = new Set<string>();
  try {
    Object.defineProperty(satir, BOLGE, { value: kume, enumerable: false, configurable: true });
  } catch {
    return null; // a frozen row cannot carry marks
  }
  return kume;
}

/** Marks the rows of a result that has `bolgeAdli` and `satirlar`; returns the same value. */
export function bolgeIsaretle<T>(sonuc: T): T {
  if (!nesneMi(sonuc) || Array.isArray(sonuc)) return sonuc;
  const { bolgeAdli, satirlar } = sonuc;
  if (!Array.isArray(bolgeAdli) || !Array.isArray(satirlar)) return sonuc;
  for (const cift of bolgeAdli) {
    if (!Array.isArray(cift)) continue;
    const [sira, kolon] = cift as unknown[];
    if (typeof sira !== 'number' || !Number.isInteger(sira) || typeof kolon !== 'string') continue;
    const satir: unknown = satirlar[sira];
    if (!nesneMi(satir)) continue;
    satirKumesi(satir)?.add(kolon);
  }
  return sonuc;
}

/** True when this cell's time-zone region could not be delivered. */
export function bolgeIsaretliMi(satir: unknown, kolon: string): boolean {
  if (!nesneMi(satir)) return false;
  const kume = (satir as BolgeliSatir)[BOLGE];
  return kume instanceof Set && kume.has(kolon);
}
