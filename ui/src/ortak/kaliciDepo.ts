// What the main window keeps across starts in files of the data folder, written by the back end:
// the open tabs and the source drafts. The web view's own storage reaches the disk seconds after
// a write, so a text shown as saved could be gone after a crash; a value handed to the back end
// is on the disk when its call is answered.
//
// The values are read once when the page starts and then served from memory, so the readers stay
// synchronous. A write hands the value's JSON text over in one call; while one call is on its
// way, only the newest value waits behind it (each value is whole, an older one is worth nothing
// once a newer exists). An earlier version kept these values in the web view's storage: a name
// the data folder does not have yet is read from there once, written to its file, and dropped
// from the web view's storage once the file has it.
import { kaliciOku, kaliciYaz } from '../api/komutlar';

export type KaliciAd = 'acik-worksheetler' | 'kaynak-taslaklar';
export const KALICI_ADLAR: readonly KaliciAd[] = ['acik-worksheetler', 'kaynak-taslaklar'];

/** The longest value text read or kept, in characters (the back end's bound is the same in bytes). */
export const KALICI_SINIR = 32 * 1024 * 1024;

export interface KaliciOrtami {
  /** The value's JSON text as kept, null when there is none; rejects when it cannot be read. */
  oku(ad: KaliciAd): Promise<string | null>;
  /** Keeps the value's JSON text; settles once it is on the disk. */
  yaz(ad: KaliciAd, json: string): Promise<unknown>;
  /** The web view's storage, where an earlier version kept the values. */
  yerel: Pick<Storage, 'getItem' | 'removeItem'> | null;
}

export interface KaliciDepo {
  /** Reads every value once; later calls give the same promise. */
  yukle(): Promise<void>;
  hazir(): boolean;
  /** The value's JSON text as last kept or handed over, null when none. */
  getItem(ad: string): string | null;
  /**
   * Keeps the JSON text (a whole value, as `JSON.stringify` makes it) in memory at once and hands
   * it to the back end; settles when it (or a newer value that replaced it) is on the disk and
   * rejects when that write failed. Throws before the values are read: a write then could
   * replace values this page has not seen.
   */
  setItem(ad: string, json: string): Promise<void>;
  /** Settles once every value handed over so far is on the disk or has failed. */
  bosalt(): Promise<void>;
}

interface Bekleyen {
  json: string;
  cozenler: (() => void)[];
  reddedenler: ((e: unknown) => void)[];
}

interface AdDurumu {
  deger: string | null;
  yolda: boolean;
  bekleyen: Bekleyen | null;
  /** The newest handed over, settled either way. */
  son: Promise<void>;
}

const kaliciAdMi = (ad: string): ad is KaliciAd => (KALICI_ADLAR as readonly string[]).includes(ad);

/**
 * The JSON text of a value kept by an earlier version, when it reads as a value of that name's
 * kind (the tab list an array, the drafts an object); null otherwise. It is made again from the
 * parsed value, so that only a well-formed value travels to the back end.
 */
export function eskiDegerMetni(ad: KaliciAd, ham: string | null): string | null {
  if (ham === null || ham.length > KALICI_SINIR) return null;
  let deger: unknown;
  try {
    deger = JSON.parse(ham);
  } catch {
    return null;
  }
  const dizi = Array.isArray(deger);
  if (ad === 'acik-worksheetler' ? !dizi : dizi || typeof deger !== 'object' || deger === null) return null;
  try {
    return JSON.stringify(deger);
  } catch {
    // nested beyond what the engine writes out again
    return null;
  }
}

export function kaliciDepoOlustur(ortam: KaliciOrtami): KaliciDepo {
  const durumlar = new Map<KaliciAd, AdDurumu>(KALICI_ADLAR.map((ad) => [ad, { deger: null, yolda: false, bekleyen: null, son: Promise.resolve() }]));
  let yukleme: Promise<void> | null = null;
  let hazir = false;

  const gonder = (ad: KaliciAd, d: AdDurumu) => {
    const b = d.bekleyen!;
    d.bekleyen = null;
    d.yolda = true;
    let cagri: Promise<unknown>;
    try {
      cagri = ortam.yaz(ad, b.json);
    } catch (e) {
      cagri = Promise.reject(e);
    }
    void cagri
      .then(
        () => b.cozenler.forEach((f) => f()),
        (e: unknown) => b.reddedenler.forEach((f) => f(e)),
      )
      .finally(() => {
        d.yolda = false;
        if (d.bekleyen) gonder(ad, d);
      });
  };

  const birak = (ad: KaliciAd, json: string): Promise<void> => {
    const d = durumlar.get(ad)!;
    d.deger = json;
    const p = new Promise<void>((coz, red) => {
      d.bekleyen ??= { json, cozenler: [], reddedenler: [] };
      d.bekleyen.json = json;
      d.bekleyen.cozenler.push(coz);
      d.bekleyen.reddedenler.push(red);
    });
    d.son = p.catch(() => undefined);
    if (!d.yolda) gonder(ad, d);
    return p;
  };

  const birini = async (ad: KaliciAd) => {
    const d = durumlar.get(ad)!;
    let kayitli: string | null;
    try {
      kayitli = await ortam.oku(ad);
    } catch {
      // A file that is there but cannot be read is not replaced by an older value.
      return;
    }
    if (kayitli !== null) {
      d.deger = kayitli;
      return;
    }
    let ham: string | null = null;
    try {
      ham = ortam.yerel?.getItem(ad) ?? null;
    } catch {
      ham = null;
    }
    const eski = eskiDegerMetni(ad, ham);
    if (eski === null) return;
    d.deger = eski;
    // The old value leaves the web view's storage only once its file holds it.
    void birak(ad, eski).then(
      () => {
        try {
          ortam.yerel?.removeItem(ad);
        } catch {
          // left for the next start, which finds the file and no longer reads it
        }
      },
      () => undefined,
    );
  };

  return {
    yukle() {
      yukleme ??= Promise.all(KALICI_ADLAR.map(birini)).then(() => {
        hazir = true;
      });
      return yukleme;
    },
    hazir: () => hazir,
    getItem: (ad) => (kaliciAdMi(ad) ? durumlar.get(ad)!.deger : null),
    setItem(ad, json) {
      if (!kaliciAdMi(ad)) throw new Error(`not a kept value: ${ad.slice(0, 64)}`);
      if (!hazir) throw new Error('the kept values are not read yet');
      return birak(ad, json);
    },
    bosalt: () => Promise.all([...durumlar.values()].map((d) => d.son)).then(() => undefined),
  };
}

let ortak: KaliciDepo | null = null;

/** The page's store of kept values, wired to the back end (made on first use). */
export function kaliciDepo(): KaliciDepo {
  ortak ??= kaliciDepoOlustur({
    oku: (ad) => kaliciOku(ad),
    yaz: (ad, json) => kaliciYaz(ad, json),
    yerel: (() => {
      try {
        return globalThis.localStorage ?? null;
      } catch {
        return null;
      }
    })(),
  });
  return ortak;
}
