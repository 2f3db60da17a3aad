// The state of one result in edit mode: its rows (new rows included), the pending changes and the
// new-row counter, with the steps the grid's edit hooks take on it. Pure: the host keeps the state.
import { DUZENLEME_TAKMA_ADI, type Satir } from './hucre';
import { YENI_ONEKI, degisiklikUygula, type Degisenler } from './duzenleme';

export interface DuzenlemeHali {
  satirlar: readonly Satir[];
  degisenler: Degisenler;
  /** The last key handed out by adding without values (so a second click appends another). */
  verilen: string | null;
}

export const anahtarOf = (s: Satir | undefined): string => {
  const a = s?.[DUZENLEME_TAKMA_ADI];
  return typeof a === 'string' ? a : a === null || a === undefined ? '' : String(a);
};

export const yeniMi = (anahtar: string): boolean => anahtar.startsWith(YENI_ONEKI);

function yeniSatir(kolonlar: readonly string[], anahtar: string): Satir {
  const s: Satir = {};
  for (const k of kolonlar) s[k] = null;
  s[DUZENLEME_TAKMA_ADI] = anahtar;
  return s;
}

const dokunulmamisMi = (h: DuzenlemeHali, s: Satir | undefined): boolean => {
  const a = anahtarOf(s);
  return yeniMi(a) && !h.degisenler[a];
};

/** Key counter of a worksheet: it only grows, so a key is never reused for another row. */
export class YeniSayaci {
  private n = 0;
  sonraki(): string {
    this.n += 1;
    return `${YENI_ONEKI}${this.n}`;
  }
}

/**
 * The rows with new rows after the table's (more rows fetched in edit mode arrive behind them)
 * and one empty new row at the end unless the last is already an untouched new row.
 */
export function bosSatirla(h: DuzenlemeHali, kolonlar: readonly string[], sayac: YeniSayaci): DuzenlemeHali {
  const ilkYeni = h.satirlar.findIndex((s) => yeniMi(anahtarOf(s)));
  if (ilkYeni >= 0 && h.satirlar.slice(ilkYeni).some((s) => !yeniMi(anahtarOf(s)))) {
    const satirlar = [...h.satirlar.filter((s) => !yeniMi(anahtarOf(s))), ...h.satirlar.filter((s) => yeniMi(anahtarOf(s)))];
    h = { ...h, satirlar };
  }
  if (dokunulmamisMi(h, h.satirlar.at(-1))) return h;
  return { ...h, satirlar: [...h.satirlar, yeniSatir(kolonlar, sayac.sonraki())] };
}

export function degistir(h: DuzenlemeHali, anahtar: string, kolon: string, metin: string): DuzenlemeHali {
  if (anahtar === '') return h;
  if (kolon === DUZENLEME_TAKMA_ADI || kolon.trim().toUpperCase() === 'ROWID') return h;
  const satir = h.satirlar.find((s) => anahtarOf(s) === anahtar);
  if (!satir) return h;
  return { ...h, degisenler: degisiklikUygula(h.degisenler, anahtar, kolon, metin, satir[kolon]) };
}

/**
 * Adds rows. Without values the trailing untouched new row is handed out first (once); with
 * values the untouched new rows make room for the given ones.
 */
export function satirEkle(
  h: DuzenlemeHali,
  kolonlar: readonly string[],
  sayac: YeniSayaci,
  verilenler: readonly Record<string, string>[] = [{}],
): { hal: DuzenlemeHali; anahtarlar: string[] } {
  const degerli = verilenler.some((r) => Object.values(r).some((v) => v !== ''));
  const son = h.satirlar.at(-1);
  if (!degerli && dokunulmamisMi(h, son) && h.verilen !== anahtarOf(son)) {
    const a = anahtarOf(son);
    return { hal: { ...h, verilen: a }, anahtarlar: [a] };
  }
  const temel = degerli ? h.satirlar.filter((s) => !dokunulmamisMi(h, s)) : h.satirlar;
  const anahtarlar: string[] = [];
  const eklenen: Satir[] = [];
  let degisenler = h.degisenler;
  for (const r of verilenler) {
    const a = sayac.sonraki();
    anahtarlar.push(a);
    eklenen.push(yeniSatir(kolonlar, a));
    const dolu = Object.fromEntries(Object.entries(r).filter(([, v]) => v !== ''));
    if (Object.keys(dolu).length > 0) degisenler = { ...degisenler, [a]: dolu };
  }
  return { hal: { satirlar: [...temel, ...eklenen], degisenler, verilen: degerli ? null : (anahtarlar.at(-1) ?? null) }, anahtarlar };
}

/** Removes new rows at once; the keys left are rows of the table that need a DELETE. */
export function satirSil(h: DuzenlemeHali, anahtarlar: readonly string[]): { hal: DuzenlemeHali; silinecek: string[] } {
  const yeniler = new Set(anahtarlar.filter((a) => a !== '' && yeniMi(a)));
  const silinecek = [...new Set(anahtarlar.filter((a) => a !== '' && !yeniMi(a)))];
  if (yeniler.size === 0) return { hal: h, silinecek };
  const degisenler = { ...h.degisenler };
  for (const a of yeniler) delete degisenler[a];
  return { hal: { ...h, satirlar: h.satirlar.filter((s) => !yeniler.has(anahtarOf(s))), degisenler }, silinecek };
}

/** Every new row and every pending change dropped. */
export function yenileriAt(h: DuzenlemeHali): DuzenlemeHali {
  return { satirlar: h.satirlar.filter((s) => !yeniMi(anahtarOf(s))), degisenler: {}, verilen: null };
}

/** After the deletions ran: the deleted rows leave with their pending changes. */
export function silinenleriAt(h: DuzenlemeHali, silinen: readonly string[]): DuzenlemeHali {
  const k = new Set(silinen);
  const degisenler = { ...h.degisenler };
  for (const a of k) delete degisenler[a];
  return { ...h, satirlar: h.satirlar.filter((s) => !k.has(anahtarOf(s))), degisenler };
}

/** After updates ran: the new texts go into the rows (empty text is null), nothing stays pending. */
export function guncellenenleriYaz(h: DuzenlemeHali): DuzenlemeHali {
  const satirlar = h.satirlar.map((s) => {
    const d = h.degisenler[anahtarOf(s)];
    if (!d) return s;
    const y: Satir = { ...s };
    for (const [k, v] of Object.entries(d)) y[k] = v === '' ? null : v;
    return y;
  });
  return { ...h, satirlar, degisenler: {} };
}

/**
 * After some statements of a set ran and the rest was given up: the rows they changed keep the
 * new texts and leave the pending changes, so applying again never runs them twice. A row they
 * inserted has no ROWID yet; it stays as an ordinary row without one (not editable) until the
 * rows are read again.
 */
export function uygulananlariYaz(h: DuzenlemeHali, anahtarlar: readonly string[]): DuzenlemeHali {
  const k = new Set(anahtarlar);
  const degisenler = { ...h.degisenler };
  const satirlar = h.satirlar.map((s) => {
    const a = anahtarOf(s);
    const d = k.has(a) ? h.degisenler[a] : undefined;
    if (!d) return s;
    delete degisenler[a];
    const y: Satir = { ...s };
    for (const [kolon, v] of Object.entries(d)) y[kolon] = v === '' ? null : v;
    if (yeniMi(a)) y[DUZENLEME_TAKMA_ADI] = null;
    return y;
  });
  return { ...h, satirlar, degisenler };
}
