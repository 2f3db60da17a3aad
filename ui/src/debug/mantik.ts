// The debugger views' rules that need no page: the unit keys of the compile question, the
// markers of a failed start, where a stop lies in the worksheet, and which type a stop's unit is.
import type { DebugYetenek, DerlemeBirimi, TanimAdayi } from '../api/komutlar';
import { debugDerlemeGerekli, debugDerlenenAyir } from '../hata/hataMetni';

const AYIRAC = '\u001f';

/** The key the back end matches a unit by in `derlemeOnayi` and `derlemeRed`. */
export function birimAnahtari(b: Pick<DerlemeBirimi, 'owner' | 'ad' | 'tip'>): string {
  return `${b.owner}.${b.ad}.${b.tip}`;
}

function birimMi(x: unknown): x is DerlemeBirimi {
  if (typeof x !== 'object' || x === null) return false;
  const b = x as Record<string, unknown>;
  return typeof b.owner === 'string' && typeof b.ad === 'string' && typeof b.tip === 'string' && typeof b.plsqlDebug === 'boolean' && typeof b.opt === 'number';
}

function birimler(x: unknown): DerlemeBirimi[] | null {
  return Array.isArray(x) ? x.filter(birimMi) : null;
}

export interface BaslatmaHatasi {
  /** The text to show, without any marker. */
  metin: string;
  /** The units waiting for the user's decision, or null when no question came. */
  derleme: DerlemeBirimi[] | null;
  /** The units compiled with debug information before the start failed. */
  derlenen: DerlemeBirimi[];
}

/**
 * A failed start's text. Both markers may come in one text, the question first and the compiled
 * list last, so the list is cut off before the question is read: read alone, the question's JSON
 * would run on into the list and be unreadable.
 */
export function baslatmaHatasiAyir(hata: string): BaslatmaHatasi {
  const { hata: oncesi, derlenen } = debugDerlenenAyir(hata);
  const yer = oncesi.indexOf(`${AYIRAC}DERLEME`);
  const derleme = yer < 0 ? null : birimler(debugDerlemeGerekli(oncesi));
  return { metin: (yer < 0 ? oncesi : oncesi.slice(0, yer)).trim(), derleme: yer < 0 ? null : (derleme ?? []), derlenen: birimler(derlenen) ?? [] };
}

/** The block a start sends: the selection or the whole text, trimmed, and the worksheet line its first line is on. */
export function gonderilecekBlok(metin: string, secim: { bas: number; son: number } | null): { blok: string; satir: number } {
  const bas = secim && secim.son > secim.bas ? secim.bas : 0;
  const ham = secim && secim.son > secim.bas ? metin.slice(secim.bas, secim.son) : metin;
  const bosluk = ham.length - ham.trimStart().length;
  return { blok: ham.trim(), satir: satirNo(metin, bas + bosluk) };
}

/** The 1-based line of an offset. */
export function satirNo(metin: string, konum: number): number {
  let n = 1;
  for (let i = 0; i < konum && i < metin.length; i++) if (metin.charCodeAt(i) === 10) n++;
  return n;
}

/** Line n of the sent block, as a worksheet line. */
export function worksheetSatiri(blokSatiri: number, n: number): number {
  return blokSatiri + n - 1;
}

/** A stop outside any stored unit: in the user's own block. */
export function anonimMi(k: { owner: string; ad: string }): boolean {
  return k.ad === '' || /^_*anonymous_block$/i.test(k.ad.replace(/^\./, ''));
}

const NS_GOVDE = 2;
const NS_TETIKLEYICI = 3;

/**
 * The type of a stop's unit, from its namespace and the objects of that name: a body's namespace
 * is a package (or type) body, a trigger's a trigger; the other holds a package (or type) declaration or a unit
 * of its own, whichever of the owner's objects of that name is not a body.
 */
export function durakTipi(namespace: number | null, owner: string, adaylar: readonly TanimAdayi[]): string {
  const sahibin = adaylar.filter((a) => a.owner.toUpperCase() === owner.toUpperCase());
  const liste = sahibin.length > 0 ? sahibin : adaylar;
  const tipler = liste.map((a) => a.tip);
  if (namespace === NS_TETIKLEYICI) return 'TRIGGER';
  if (namespace === NS_GOVDE) return tipler.includes('TYPE BODY') && !tipler.includes('PACKAGE BODY') ? 'TYPE BODY' : 'PACKAGE BODY';
  if (namespace === null) {
    // a frame of the stack names no namespace: a body is where code runs
    for (const t of ['PACKAGE BODY', 'TYPE BODY', 'PROCEDURE', 'FUNCTION', 'TRIGGER']) if (tipler.includes(t)) return t;
    return 'PACKAGE BODY';
  }
  for (const t of ['PROCEDURE', 'FUNCTION', 'PACKAGE', 'TYPE']) if (tipler.includes(t)) return t;
  return 'PROCEDURE';
}

/** A frame's program "OWNER.NAME" split; the anonymous block has no owner. */
export function programAyir(program: string): { owner: string; ad: string } {
  const yer = program.indexOf('.');
  return yer < 0 ? { owner: '', ad: program } : { owner: program.slice(0, yer), ad: program.slice(yer + 1) };
}

/** Why the connection cannot debug, or null when it can. */
export function debugEngeli(y: DebugYetenek): string | null {
  if (y.dbmsDebug && y.debugConnectSession) return null;
  // the profiler's package is the profiler's business, not the debugger's
  const eksik = y.eksikler.filter((e) => !/DBMS_HPROF/i.test(e));
  return eksik.length > 0 ? eksik.join(', ') : y.eksikler.join(', ');
}

/** The time-out field: empty for the back end's default, else whole seconds in 5..60. */
export function zamanAsimiOku(metin: string): { deger: number | null; gecerli: boolean } {
  const t = metin.trim();
  if (t === '') return { deger: null, gecerli: true };
  if (!/^\d+$/.test(t)) return { deger: null, gecerli: false };
  const n = Number(t);
  return n >= 5 && n <= 60 ? { deger: n, gecerli: true } : { deger: null, gecerli: false };
}


const AD_BASI = /[A-Za-z]/;
const AD_DEVAMI = /[A-Za-z0-9_$#]/;

/**
 * The names a block's text mentions, upper case ("quoted" ones as written): comments, string
 * literals and q-quoted literals are skipped, so a name in a message text is no unit of the run.
 */
export function blokAdlari(blok: string): Set<string> {
  const adlar = new Set<string>();
  const n = blok.length;
  let i = 0;
  while (i < n) {
    const c = blok[i];
    if (c === '-' && blok[i + 1] === '-') {
      const j = blok.indexOf('\n', i + 2);
      i = j < 0 ? n : j + 1;
    } else if (c === '/' && blok[i + 1] === '*') {
      const j = blok.indexOf('*/', i + 2);
      i = j < 0 ? n : j + 2;
    } else if ((c === 'q' || c === 'Q') && blok[i + 1] === "'" && i + 2 < n) {
      const ac = blok[i + 2];
      const kapa = ({ '[': ']', '(': ')', '{': '}', '<': '>' } as Record<string, string>)[ac] ?? ac;
      const j = blok.indexOf(`${kapa}'`, i + 3);
      i = j < 0 ? n : j + 2;
    } else if (c === "'") {
      let j = i + 1;
      while (j < n && !(blok[j] === "'" && blok[j + 1] !== "'")) j += blok[j] === "'" ? 2 : 1;
      i = j + 1;
    } else if (c === '"') {
      const j = blok.indexOf('"', i + 1);
      if (j < 0) break;
      adlar.add(blok.slice(i + 1, j));
      i = j + 1;
    } else if (AD_BASI.test(c) && (i === 0 || !AD_DEVAMI.test(blok[i - 1]))) {
      let j = i + 1;
      while (j < n && AD_DEVAMI.test(blok[j])) j++;
      adlar.add(blok.slice(i, j).toUpperCase());
      i = j;
    } else i++;
  }
  return adlar;
}

/** Enabled breakpoints of one unit set under one other connection. */
export interface BaskaBaglantidaki {
  baglanti: string;
  owner: string;
  ad: string;
  sayi: number;
}

/**
 * The enabled breakpoints set under another connection on the units a block names: a
 * breakpoint belongs to the connection its source view was opened on, so these are not sent with
 * a start on this one. One entry per connection and unit (a package's specification and body are
 * one unit here), in the order they were set.
 */
export function baskaBaglantidakiler(
  hepsi: readonly { baglanti: string; owner: string; ad: string; etkin: boolean }[],
  baglanti: string,
  blok: string,
): BaskaBaglantidaki[] {
  const adlar = blokAdlari(blok);
  const gruplar = new Map<string, BaskaBaglantidaki>();
  for (const k of hepsi) {
    if (k.baglanti === baglanti || !k.etkin || !adlar.has(k.ad.toUpperCase())) continue;
    const anahtar = `${k.baglanti}\u001f${k.owner.toUpperCase()}\u001f${k.ad.toUpperCase()}`;
    const g = gruplar.get(anahtar);
    if (g) g.sayi++;
    else gruplar.set(anahtar, { baglanti: k.baglanti, owner: k.owner.toUpperCase(), ad: k.ad.toUpperCase(), sayi: 1 });
  }
  return [...gruplar.values()];
}
