// The tab records of the main window and the pure rules over them: worksheet numbers, the saved
// list and its restore, the closed-worksheet stack.

export type SekmeTuru = 'hosgeldin' | 'worksheet' | 'kaynak' | 'describe' | 'dba' | 'git' | 'eklentiler';

export interface Sekme {
  id: string;
  baslik: string;
  tur: SekmeTuru;
  /** A worksheet's initial text; its latest text is kept apart. */
  icerik?: string;
  wsId?: number;
  baglanti?: string | null;
  oneri?: string | null;
  yol?: string | null;
  sabit?: boolean;
  kirli?: boolean;
  /** Came back from a detached window: its view checks the session once. */
  tasindi?: boolean;
  /** A new worksheet's run once connected: "script", or any other value for the statement. */
  otoKos?: string;
  /** A new worksheet's action once connected. */
  otoEylem?: 'plan' | 'tuning';
  kaynak?: unknown;
  describe?: unknown;
}

export interface KapaliWorksheet {
  baslik: string;
  icerik: string;
  baglanti: string | null;
  yol: string | null;
}

export const YIGIN_SINIRI = 50;
export const KAYIT_ANAHTARI = 'acik-worksheetler';

const WS_BASLIK = /^Worksheet (\d+)$/;

/** The number in a title of the form "Worksheet n", or null. */
export function baslikNumarasi(baslik: string): number | null {
  const m = WS_BASLIK.exec(baslik.trim());
  return m ? Number(m[1]) : null;
}

function kullanilanlar(sekmeler: Iterable<Pick<Sekme, 'wsId' | 'baslik'>>): Set<number> {
  const s = new Set<number>();
  for (const t of sekmeler) {
    if (typeof t.wsId === 'number' && t.wsId > 0) s.add(t.wsId);
    const n = baslikNumarasi(t.baslik);
    if (n !== null) s.add(n);
  }
  return s;
}

function enKucukBos(dolu: ReadonlySet<number>): number {
  let n = 1;
  while (dolu.has(n)) n++;
  return n;
}

/** The smallest positive number used neither as a number nor in a "Worksheet n" title. */
export function yeniNumara(sekmeler: Iterable<Pick<Sekme, 'wsId' | 'baslik'>>): number {
  return enKucukBos(kullanilanlar(sekmeler));
}

export function worksheetMi(s: Sekme): boolean {
  return s.tur === 'worksheet';
}

/** Pushes a closed worksheet; a blank text is not pushed. The oldest drops beyond the limit. */
export function yiginaIt(yigin: readonly KapaliWorksheet[], girdi: KapaliWorksheet): { yigin: KapaliWorksheet[]; itildi: boolean } {
  if (girdi.icerik.trim() === '') return { yigin: [...yigin], itildi: false };
  const yeni = [...yigin, girdi];
  return { yigin: yeni.slice(Math.max(0, yeni.length - YIGIN_SINIRI)), itildi: true };
}

export type Kayitli = Record<string, unknown>;

function metinMi(x: unknown): x is string {
  return typeof x === 'string';
}

/** The saved form of one tab, or null for a tab that is not saved (the welcome tab). */
function kayitNesnesi(s: Sekme, metin: string | undefined): Kayitli | null {
  switch (s.tur) {
    case 'hosgeldin':
      return null;
    case 'worksheet':
      return {
        tur: 'worksheet',
        baslik: s.baslik,
        icerik: metin ?? s.icerik ?? '',
        baglanti: s.baglanti ?? null,
        oneri: s.oneri ?? null,
        yol: s.yol ?? null,
        sabit: s.sabit === true,
        kirli: s.kirli === true,
        wsId: s.wsId ?? null,
      };
    case 'kaynak':
      return { tur: 'kaynak', baslik: s.baslik, kaynak: s.kaynak ?? null, baglanti: s.baglanti ?? null };
    case 'describe':
      return { tur: 'describe', baslik: s.baslik, describe: s.describe ?? null, wsId: s.wsId ?? null };
    default:
      return { tur: s.tur, baslik: s.baslik };
  }
}

/** The saved form of the tab list: main-window tabs in strip order, then the detached ones. */
export function kayitListesi(sekmeler: readonly Sekme[], metinler: ReadonlyMap<string, string>, ayrik: readonly Sekme[] = []): Kayitli[] {
  const sonuc: Kayitli[] = [];
  for (const s of [...sekmeler, ...ayrik]) {
    const k = kayitNesnesi(s, metinler.get(s.id));
    if (k) sonuc.push(k);
  }
  return sonuc;
}

// Characters outside Latin-1 make the engine hold a string at two bytes per character, and one
// such character in one worksheet makes the whole joined list two-byte: the storage write of the
// list then costs about three times as much. Written as JSON escapes they parse back to the same
// text, so a tab's JSON is kept in one-byte form when that makes it at most half as long again
// (Turkish prose is well inside that; the storage's limit counts characters, and a text mostly in
// another script stays as it is).
const KACIS_PAYI = 2;
const ONALTILIK = '0123456789abcdef';
// Characters are gathered a stretch at a time and made into a string by one `fromCharCode`,
// which gives a one-byte string when every code is below 256: the slices of a two-byte string
// would stay two-byte however they were joined, and a round trip through UTF-8 bytes cost the
// save twice as much as this.
const PARCA = 8192;
const parcaKodlari = new Uint8Array(PARCA + 6);

/** A tab's JSON in one-byte form where that is cheap in room; the same JSON value either way. */
export function tekBaytliJson(json: string): string {
  const sinir = json.length / KACIS_PAYI / 5;
  let adet = 0;
  let sonuc = '';
  let y = 0;
  for (let i = 0; i < json.length; i++) {
    const c = json.charCodeAt(i);
    if (c < 0x100) parcaKodlari[y++] = c;
    else if (++adet > sinir) return json;
    else y = kacisYaz(parcaKodlari, y, c);
    if (y >= PARCA) {
      sonuc += String.fromCharCode.apply(null, parcaKodlari.subarray(0, y) as unknown as number[]);
      y = 0;
    }
  }
  return y === 0 ? sonuc : sonuc + String.fromCharCode.apply(null, parcaKodlari.subarray(0, y) as unknown as number[]);
}

/** Writes the code `c` as the six characters of its JSON escape (\uXXXX) from `y`; the next place. */
function kacisYaz(hedef: Uint8Array, y: number, c: number): number {
  hedef[y] = 0x5c; // backslash
  hedef[y + 1] = 0x75; // u
  hedef[y + 2] = ONALTILIK.charCodeAt(c >> 12);
  hedef[y + 3] = ONALTILIK.charCodeAt((c >> 8) & 15);
  hedef[y + 4] = ONALTILIK.charCodeAt((c >> 4) & 15);
  hedef[y + 5] = ONALTILIK.charCodeAt(c & 15);
  return y + 6;
}

/**
 * A tab's one-byte JSON (as `tekBaytliJson` makes it) as its character codes, or null when it
 * has no such form or holds a code from 0x80 to 0x9F: those are the codes the page's Latin-1
 * decoder reads as other letters, so such a tab's text takes the way of strings.
 */
export function latin1Baytlari(json: string): Uint8Array | null {
  const sinir = json.length / KACIS_PAYI / 5;
  const b = new Uint8Array(json.length + 5 * Math.floor(sinir));
  let adet = 0;
  let y = 0;
  for (let i = 0; i < json.length; i++) {
    const c = json.charCodeAt(i);
    if (c < 0x80 || (c >= 0xa0 && c < 0x100)) b[y++] = c;
    else if (c < 0x100 || ++adet > sinir) return null;
    else y = kacisYaz(b, y, c);
  }
  return y === b.length ? b : b.slice(0, y);
}

interface Parca {
  /** The tab's saved JSON as Latin-1 codes, when it has that form. */
  bayt: Uint8Array | null;
  /** The tab's saved JSON as a string: made at once without codes, else only when needed. */
  json: string | null;
}

/**
 * The saved list as JSON text, parsing to what `JSON.stringify(kayitListesi(...))` gives followed
 * by the records a restore left closed (`kapali`, as they were read), made from the JSON of each
 * tab kept since the last call: a keystroke changes one worksheet's text,
 * and turning the other worksheets' texts (100 KB each, 30 of them) into JSON again on every
 * write cost the page more than the write itself. A tab's JSON is made again when its record
 * (records are replaced, never changed) or its text is another one. When no tab's JSON changed,
 * the text of the last call itself comes back, so a write of it can be told apart at no cost.
 *
 * `latin1` turns Latin-1 codes into a string (the page's `TextDecoder('latin1')`); without it,
 * or when a tab has no such codes, the tabs' strings are joined instead. Each memory block of a
 * few megabytes the engine touches for the first time costs it page faults (on the virtual
 * machines measured, some 4 ms a megabyte), and a string joined in script is copied twice before
 * the storage sees it: once into one piece, once into the engine's own string. Codes copied into
 * one buffer kept from call to call and decoded there give the engine's own string in one step,
 * which the storage takes as it is.
 */
export function kayitMetniUretici(
  latin1: ((b: Uint8Array) => string) | null = latin1Cozucu(),
): (sekmeler: readonly Sekme[], metinler: ReadonlyMap<string, string>, ayrik?: readonly Sekme[], kapali?: readonly Kayitli[]) => string {
  let onbellek = new Map<string, { sekme: Sekme; metin: string | undefined; parca: Parca | null }>();
  let sonParcalar: Parca[] = [];
  let sonMetin = '[]';
  let tampon = new Uint8Array(0);
  const jsonParcasi = (json: string): Parca => {
    const bayt = latin1 ? latin1Baytlari(json) : null;
    return { bayt, json: bayt ? null : tekBaytliJson(json) };
  };
  const parcaYap = (s: Sekme, metin: string | undefined): Parca | null => {
    const k = kayitNesnesi(s, metin);
    return k ? jsonParcasi(JSON.stringify(k)) : null;
  };
  // The records a restore left closed go at the end as they were, made into one piece once.
  let sonKapali: readonly Kayitli[] = [];
  let kapaliParca: Parca | null = null;
  const dizgi = (p: Parca) => (p.json ??= latin1!(p.bayt!));
  return (sekmeler, metinler, ayrik = [], kapali = []) => {
    const yeni = new Map<string, { sekme: Sekme; metin: string | undefined; parca: Parca | null }>();
    const parcalar: Parca[] = [];
    for (const s of [...sekmeler, ...ayrik]) {
      const metin = metinler.get(s.id);
      const eski = onbellek.get(s.id);
      const girdi = eski && eski.sekme === s && eski.metin === metin ? eski : { sekme: s, metin, parca: parcaYap(s, metin) };
      yeni.set(s.id, girdi);
      if (girdi.parca) parcalar.push(girdi.parca);
    }
    if (kapali !== sonKapali) {
      sonKapali = kapali;
      kapaliParca = kapali.length > 0 ? jsonParcasi(kapali.map((k) => JSON.stringify(k)).join(',')) : null;
    }
    if (kapaliParca) parcalar.push(kapaliParca);
    // closed tabs leave the cache with the call that no longer sees them
    onbellek = yeni;
    if (parcalar.length === sonParcalar.length && parcalar.every((p, i) => p === sonParcalar[i])) return sonMetin;
    sonParcalar = parcalar;
    if (latin1 && parcalar.every((p) => p.bayt)) {
      let boy = parcalar.length === 0 ? 2 : parcalar.length + 1;
      for (const p of parcalar) boy += p.bayt!.length;
      if (tampon.length < boy) tampon = new Uint8Array(boy + (boy >> 3));
      let y = 0;
      tampon[y++] = 0x5b; // [
      parcalar.forEach((p, i) => {
        if (i > 0) tampon[y++] = 0x2c; // ,
        tampon.set(p.bayt!, y);
        y += p.bayt!.length;
      });
      tampon[y++] = 0x5d; // ]
      sonMetin = latin1(tampon.subarray(0, y));
      return sonMetin;
    }
    // A list with a tab of no Latin-1 codes: joined as strings, which the engine makes into one
    // piece and then copies again into its own string when the storage takes it.
    let metin = '[';
    parcalar.forEach((p, i) => (metin = i === 0 ? metin + dizgi(p) : metin + ',' + dizgi(p)));
    sonMetin = metin + ']';
    return sonMetin;
  };
}

/** The page's Latin-1 decoder, when it has one that gives back every code from 0xa0 up as it is. */
function latin1Cozucu(): ((b: Uint8Array) => string) | null {
  if (typeof TextDecoder === 'undefined') return null;
  try {
    const d = new TextDecoder('latin1');
    const ornek = Uint8Array.of(0x41, 0xa0, 0xe7, 0xff);
    if (d.decode(ornek) !== '\u0041\u00a0\u00e7\u00ff') return null;
    return (b) => d.decode(b);
  } catch {
    return null;
  }
}

export interface PanelBasliklari {
  dba: string;
  git: string;
  eklentiler: string;
}

/** The most tabs a start opens from the saved list; the ones after them are left closed. */
export const GERI_YUKLEME_SINIRI = 200;
/** The longest saved list read, in characters: a longer one is not parsed at all. */
export const KAYIT_SINIRI = 32 * 1024 * 1024;
/** How deep a source or describe tab's payload may nest; a deeper one is not a payload of ours. */
const YUK_DERINLIGI = 32;

/** Whether a value nests deeper than `sinir` (arrays and objects), found without recursion. */
function cokDerin(deger: unknown, sinir: number): boolean {
  const yigin: [unknown, number][] = [[deger, 0]];
  while (yigin.length > 0) {
    const [x, d] = yigin.pop()!;
    if (typeof x !== 'object' || x === null) continue;
    if (d >= sinir) return true;
    for (const v of Array.isArray(x) ? x : Object.values(x)) if (typeof v === 'object' && v !== null) yigin.push([v, d + 1]);
  }
  return false;
}

export interface GeriYukleme {
  sekmeler: Sekme[];
  /** The saved records after the first `sinir` tabs, as they were saved: left closed, kept. */
  kapali: Kayitli[];
}

/**
 * The tabs of a saved list, at most `sinir` of them, or null when it cannot be read (not JSON,
 * not an array, longer than KAYIT_SINIRI). Entries that are not objects, of an unknown kind, a
 * panel seen before or with a payload nested past reason are left out. No two restored tabs
 * share a number: a saved number stays unless an earlier tab took it; otherwise the smallest
 * number free of every saved number and "Worksheet n" title and of the tabs restored before. A
 * "Worksheet n" title repeating an earlier restored one is renamed with a further fresh number.
 * The work is linear in the list's length, also for a list of a great many tabs.
 */
export function kayitliListeyiOku(ham: string | null, paneller: PanelBasliklari, sinir = Infinity): GeriYukleme | null {
  if (ham === null || ham.length > KAYIT_SINIRI) return null;
  let liste: unknown;
  try {
    liste = JSON.parse(ham);
  } catch {
    return null;
  }
  if (!Array.isArray(liste)) return null;
  const nesneler = liste.filter((x): x is Kayitli => typeof x === 'object' && x !== null && !Array.isArray(x));
  // Every number the saved list uses, and those handed out since: the smallest free one only
  // grows, so it is looked for from where the last search stopped.
  const dolu = kullanilanlar(nesneler.map((o) => ({ wsId: typeof o.wsId === 'number' ? o.wsId : undefined, baslik: metinMi(o.baslik) ? o.baslik : '' })));
  const alinan = new Set<number>();
  let aday = 1;
  const al = (n: number) => {
    alinan.add(n);
    dolu.add(n);
  };
  const taze = () => {
    while (dolu.has(aday)) aday++;
    al(aday);
    return aday;
  };
  const basliklar = new Set<string>();
  const panellerAlindi = new Set<string>();
  const sekmeler: Sekme[] = [];
  const kapali: Kayitli[] = [];
  nesneler.forEach((o, i) => {
    const tur = metinMi(o.tur) ? o.tur : 'worksheet';
    const panel = tur === 'dba' || tur === 'git' || tur === 'eklentiler';
    const yuklu = tur === 'kaynak' || tur === 'describe';
    if (!(tur === 'worksheet' || yuklu || (panel && !panellerAlindi.has(tur)))) return;
    if (yuklu && cokDerin(o[tur], YUK_DERINLIGI)) return;
    if (panel) panellerAlindi.add(tur);
    if (sekmeler.length >= sinir) {
      kapali.push(o);
      return;
    }
    const baslik = metinMi(o.baslik) ? o.baslik : '';
    if (tur === 'worksheet') {
      const kayitliNo = typeof o.wsId === 'number' && Number.isInteger(o.wsId) && o.wsId > 0 ? o.wsId : null;
      const no = kayitliNo !== null && !alinan.has(kayitliNo) ? (al(kayitliNo), kayitliNo) : taze();
      let ad = baslik.trim() === '' ? `Worksheet ${no}` : baslik;
      if (baslikNumarasi(ad) !== null && basliklar.has(ad.trim())) ad = `Worksheet ${taze()}`;
      if (baslikNumarasi(ad) !== null) basliklar.add(ad.trim());
      const baglanti = metinMi(o.baglanti) ? o.baglanti : null;
      const oneri = metinMi(o.oneri) ? o.oneri : null;
      sekmeler.push({
        id: `ws-geri-${i}`,
        tur: 'worksheet',
        baslik: ad,
        icerik: metinMi(o.icerik) ? o.icerik : '',
        wsId: no,
        baglanti: null,
        oneri: baglanti ?? oneri,
        yol: metinMi(o.yol) ? o.yol : null,
        sabit: o.sabit === true,
        kirli: o.kirli === true,
      });
    } else if (tur === 'kaynak') {
      sekmeler.push({ id: `kaynak-geri-${i}`, tur: 'kaynak', baslik, kaynak: o.kaynak ?? null, baglanti: metinMi(o.baglanti) ? o.baglanti : null });
    } else if (tur === 'describe') {
      // The number names the data tab's session to the back end, which reads a whole number.
      const kayitliNo = typeof o.wsId === 'number' && Number.isInteger(o.wsId) && o.wsId > 0 && !alinan.has(o.wsId) ? o.wsId : null;
      if (kayitliNo !== null) al(kayitliNo);
      sekmeler.push({ id: `describe-geri-${i}`, tur: 'describe', baslik, describe: o.describe ?? null, wsId: kayitliNo ?? taze() });
    } else {
      sekmeler.push({ id: tur, tur: tur as 'dba' | 'git' | 'eklentiler', baslik: paneller[tur as 'dba' | 'git' | 'eklentiler'] });
    }
  });
  return { sekmeler, kapali };
}

/** Every tab of a saved list (see kayitliListeyiOku), or null when it cannot be read. */
export function geriYukle(ham: string | null, paneller: PanelBasliklari): Sekme[] | null {
  return kayitliListeyiOku(ham, paneller)?.sekmeler ?? null;
}
