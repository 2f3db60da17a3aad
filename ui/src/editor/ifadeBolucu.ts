// Cuts a worksheet text into statements the way SQL*Plus does: ";" ends a statement except inside a
// PL/SQL block, which ends only at a line holding nothing but "/"; literals, quoted identifiers and
// comments never split; a SQL*Plus line command is a statement of its own that ends with its line.
// Offsets are UTF-16 code units, the editor's unit. The worksheet re-splits after every typing pause,
// so parse states are cached and a new text is derived from the closest cached one where it can be.

/** One statement: its trimmed text, its first character and its terminator. */
export interface Ifade {
  sql: string;
  bas: number;
  son: number;
}

/**
 * A finished parse: never changed once built, shared by the cache and its users.
 * `noktalar` are the offsets where the scanner stood between statements; `boy[i]` is how many
 * statements `liste` held at `noktalar[i]`.
 */
export interface BolmeDurumu {
  readonly metin: string;
  readonly liste: readonly Ifade[];
  readonly noktalar: readonly number[];
  readonly boy: readonly number[];
}

/** What the formatter needs to know beyond the statements: which pieces it must keep as typed. */
export interface TaramaGozlemcisi {
  /** A SQL*Plus command from `bas` up to where scanning resumes after it. */
  komut?(bas: number, devam: number): void;
  /** A lone "/" line's slash. */
  egik?(konum: number): void;
}

const ONBELLEK_BOYU = 4;
const BLOK = 4096;

// Code units of the characters that can start a rule inside an open statement.
const ONEMLI = new Uint8Array(128);
for (const k of "-/qQ'\";") ONEMLI[k.charCodeAt(0)] = 1;

/** White space of the splitter: ASCII blanks and the Unicode spaces (JavaScript's \s is that set). */
export function bosluk(k: number): boolean {
  if (k === 32 || (k >= 9 && k <= 13)) return true;
  if (k < 128) return false;
  return (
    k === 0xa0 || k === 0x1680 || (k >= 0x2000 && k <= 0x200a) || k === 0x2028 || k === 0x2029 ||
    k === 0x202f || k === 0x205f || k === 0x3000 || k === 0xfeff
  );
}

/** Only white space between the start of `konum`'s line and `konum`. */
export function satirBasindaMi(metin: string, konum: number): boolean {
  for (let i = konum - 1; i >= 0; i--) {
    const k = metin.charCodeAt(i);
    if (k === 10) return true;
    if (!bosluk(k)) return false;
  }
  return true;
}

/** Only white space from `konum` to the next line feed. */
function satirSonunaBosMu(metin: string, konum: number): boolean {
  for (let i = konum; i < metin.length; i++) {
    const k = metin.charCodeAt(i);
    if (k === 10) return true;
    if (!bosluk(k)) return false;
  }
  return true;
}

/** A "/" that stands alone on its line (blanks and carriage returns around it allowed). */
export function yalnizEgikMi(metin: string, konum: number): boolean {
  return metin.charCodeAt(konum) === 47 && satirBasindaMi(metin, konum) && satirSonunaBosMu(metin, konum + 1);
}

/**
 * The end (just after the closing quote) of the q-quoted literal whose "q" stands at `konum`;
 * the text's length when it is left open. The delimiter is a whole character, so a delimiter
 * outside the BMP closes with itself too.
 */
export function qMetinSonu(metin: string, konum: number): number {
  const d = konum + 2;
  if (d >= metin.length) return metin.length;
  const kod = metin.codePointAt(d)!;
  const ac = String.fromCodePoint(kod);
  const kapa = ac === '[' ? ']' : ac === '{' ? '}' : ac === '(' ? ')' : ac === '<' ? '>' : ac;
  let i = d + ac.length;
  for (;;) {
    const j = metin.indexOf(kapa, i);
    if (j < 0) return metin.length;
    if (metin.charCodeAt(j + kapa.length) === 39) return j + kapa.length + 1;
    i = j + 1;
  }
}

/** The end (just after the closing quote) of the quoted literal opened at `konum`. */
export function metinSonu(metin: string, konum: number): number {
  let i = konum + 1;
  for (;;) {
    const j = metin.indexOf("'", i);
    if (j < 0) return metin.length;
    if (metin.charCodeAt(j + 1) === 39) {
      i = j + 2;
      continue;
    }
    return j + 1;
  }
}

const BLOK_DESENI =
  /^\s*(?:(?:<<\s*[A-Za-z][A-Za-z0-9_$#]*\s*>>\s*)?(?:declare|begin)|create\s+(?:or\s+replace\s+)?(?:(?:editionable|noneditionable)\s+)?(?:package|procedure|function|trigger|type)(?![A-Za-z0-9_$#]))/i;
const KOMUT_DESENI = /^(?:describe|desc|show|execute|exec|prompt|variable|var|print|set)(?:[\s;]|$)/i;
const SQL_SET_DESENI = /set\s+(?:transaction|role|constraints|constraint)(?![A-Za-z0-9_$#])/iy;
const EXEC_DESENI = /^exec(?:ute)?(?![A-Za-z0-9_$#])/i;
const PROMPT_DESENI = /^prompt(?![A-Za-z0-9_$#])/i;
const TIRE_SONU = /-\s*$/;

/** Whether the first 80 characters of a statement make it a PL/SQL block that only "/" ends. */
export function blokMu(basi: string): boolean {
  return BLOK_DESENI.test(basi.slice(0, 80));
}

/** Whether a SQL*Plus line command begins at `konum` (first on its line, a command word). */
export function sqlPlusKomutuMu(metin: string, konum: number): boolean {
  if (!KOMUT_DESENI.test(metin.slice(konum, konum + 24))) return false;
  SQL_SET_DESENI.lastIndex = konum;
  if (SQL_SET_DESENI.test(metin)) return false;
  return satirBasindaMi(metin, konum);
}

/** Where the SQL*Plus command at `bas` ends and where scanning resumes after it. */
function komutSonu(metin: string, bas: number): { son: number; devam: number } {
  const n = metin.length;
  const satirSonu = (i: number) => {
    const j = metin.indexOf('\n', i);
    return j < 0 ? n : j;
  };
  let kapsam = satirSonu(bas);
  const ilk8 = metin.slice(bas, bas + 8);
  if (EXEC_DESENI.test(ilk8)) {
    // SQL*Plus line continuation: a trailing "-" carries the command onto the next line.
    while (kapsam < n && TIRE_SONU.test(metin.slice(bas, kapsam))) kapsam = satirSonu(kapsam + 1);
  }
  if (PROMPT_DESENI.test(ilk8)) return { son: kapsam, devam: kapsam };
  let tirnakta = false;
  for (let i = bas; i < kapsam; i++) {
    const k = metin.charCodeAt(i);
    if (k === 39) tirnakta = !tirnakta;
    else if (k === 59 && !tirnakta) return { son: i, devam: i + 1 };
  }
  return { son: kapsam, devam: kapsam };
}

/** Mutable form of a parse state while the scanner fills it. */
interface Yapim {
  liste: Ifade[];
  noktalar: number[];
  boy: number[];
}

/**
 * Scans `metin` from `bas` (a point between statements) into `y`. At each boundary it records,
 * `devral` may take the rest over from an older parse; scanning stops when it does.
 */
function tara(
  metin: string,
  bas: number,
  y: Yapim,
  devral?: (d: number) => boolean,
  gozlemci?: TaramaGozlemcisi,
): void {
  const n = metin.length;
  let acik = -1; // start of the open statement, -1 between statements
  let blok = false;
  let i = bas;

  const kapat = (d: number) => {
    if (acik >= 0) {
      const sql = metin.slice(acik, d).trim();
      if (sql.length > 0) y.liste.push({ sql, bas: acik, son: d });
    }
    acik = -1;
    blok = false;
  };
  // True when the rest was taken over and scanning must stop.
  const sinir = (d: number): boolean => {
    y.noktalar.push(d);
    y.boy.push(y.liste.length);
    return devral !== undefined && devral(d);
  };

  while (i < n) {
    const k = metin.charCodeAt(i);
    if (k === 45 && metin.charCodeAt(i + 1) === 45) {
      const j = metin.indexOf('\n', i + 2);
      i = j < 0 ? n : j;
      continue;
    }
    if (k === 47 && metin.charCodeAt(i + 1) === 42) {
      const j = metin.indexOf('*/', i + 2);
      i = j < 0 ? n : j + 2;
      continue;
    }
    if ((k === 113 || k === 81) && metin.charCodeAt(i + 1) === 39) {
      if (acik < 0) acik = i;
      i = qMetinSonu(metin, i);
      continue;
    }
    if (k === 39) {
      if (acik < 0) acik = i;
      i = metinSonu(metin, i);
      continue;
    }
    if (k === 34) {
      if (acik < 0) acik = i;
      const j = metin.indexOf('"', i + 1);
      i = j < 0 ? n : j + 1;
      continue;
    }
    if (k === 47 && yalnizEgikMi(metin, i)) {
      kapat(i);
      gozlemci?.egik?.(i);
      if (sinir(i + 1)) return;
      i++;
      continue;
    }
    if (k === 59 && !blok) {
      kapat(i);
      if (sinir(i + 1)) return;
      i++;
      continue;
    }
    if (acik < 0) {
      if (bosluk(k)) {
        i++;
        continue;
      }
      if (sqlPlusKomutuMu(metin, i)) {
        const { son, devam } = komutSonu(metin, i);
        y.liste.push({ sql: metin.slice(i, son).trim(), bas: i, son });
        gozlemci?.komut?.(i, devam);
        if (sinir(devam)) return;
        i = devam;
        continue;
      }
      acik = i;
      blok = blokMu(metin.slice(i, i + 80));
      i++;
      continue;
    }
    // Ordinary text: jump to the next character that can start a rule.
    i++;
    while (i < n) {
      const c = metin.charCodeAt(i);
      if (c < 128 && ONEMLI[c] === 1) break;
      i++;
    }
  }
  kapat(n);
}

function dondur(y: Yapim, metin: string): BolmeDurumu {
  return { metin, liste: y.liste, noktalar: y.noktalar, boy: y.boy };
}

/** A full split, with no cache. */
export function tamBol(metin: string, gozlemci?: TaramaGozlemcisi): BolmeDurumu {
  const y: Yapim = { liste: [], noktalar: [], boy: [] };
  tara(metin, 0, y, undefined, gozlemci);
  return dondur(y, metin);
}

function ortakOnek(a: string, b: string): number {
  const sinir = Math.min(a.length, b.length);
  let i = 0;
  while (i + BLOK <= sinir && a.substr(i, BLOK) === b.substr(i, BLOK)) i += BLOK;
  while (i < sinir && a.charCodeAt(i) === b.charCodeAt(i)) i++;
  return i;
}

function ortakSonek(a: string, b: string, onek: number): number {
  const sinir = Math.min(a.length, b.length) - onek;
  let s = 0;
  while (s + BLOK <= sinir && a.substr(a.length - s - BLOK, BLOK) === b.substr(b.length - s - BLOK, BLOK)) s += BLOK;
  while (s < sinir && a.charCodeAt(a.length - 1 - s) === b.charCodeAt(b.length - 1 - s)) s++;
  return s;
}

/** Index of the last entry ≤ x in an ascending list, or -1. */
function sonKucukEsit(liste: readonly number[], x: number): number {
  let alt = 0;
  let ust = liste.length - 1;
  let bulunan = -1;
  while (alt <= ust) {
    const orta = (alt + ust) >> 1;
    if (liste[orta] <= x) {
      bulunan = orta;
      alt = orta + 1;
    } else ust = orta - 1;
  }
  return bulunan;
}

/**
 * Derives the parse of `metin` from an older parse, given the common prefix and suffix lengths:
 * re-scans from the last boundary before the edited line up to the first boundary after the edit
 * where the old parse can be taken over unchanged (moved by the length difference).
 */
export function artimliBol(eski: BolmeDurumu, metin: string, onek: number, sonek: number): BolmeDurumu {
  const n = metin.length;
  const fark = n - eski.metin.length;
  const A = onek === 0 ? 0 : metin.lastIndexOf('\n', onek - 1) + 1;
  const k = sonKucukEsit(eski.noktalar, A);
  const y: Yapim =
    k < 0
      ? { liste: [], noktalar: [], boy: [] }
      : {
          liste: eski.liste.slice(0, eski.boy[k]),
          noktalar: eski.noktalar.slice(0, k + 1),
          boy: eski.boy.slice(0, k + 1),
        };
  const kuyruk = n - sonek;
  const devral = (d: number): boolean => {
    if (d < kuyruk) return false;
    if (metin.lastIndexOf('\n', d - 1) < kuyruk) return false;
    const j = sonKucukEsit(eski.noktalar, d - fark);
    if (j < 0 || eski.noktalar[j] !== d - fark) return false;
    const tabanEski = eski.boy[j];
    const tabanYeni = y.liste.length;
    for (let m = tabanEski; m < eski.liste.length; m++) {
      const e = eski.liste[m];
      y.liste.push({ sql: e.sql, bas: e.bas + fark, son: e.son + fark });
    }
    for (let m = j + 1; m < eski.noktalar.length; m++) {
      y.noktalar.push(eski.noktalar[m] + fark);
      y.boy.push(eski.boy[m] - tabanEski + tabanYeni);
    }
    return true;
  };
  tara(metin, k < 0 ? 0 : eski.noktalar[k], y, devral);
  return dondur(y, metin);
}

let onbellek: BolmeDurumu[] = [];

/** Empties the parse cache (benchmarks use it to time full splits). */
export function bolmeOnbelleginiBosalt(): void {
  onbellek = [];
}

/** The parse state of `metin`, from the cache, derived from a cached state, or split afresh. */
export function bolmeDurumu(metin: string): BolmeDurumu {
  const ayni = onbellek.findIndex((d) => d.metin === metin);
  if (ayni >= 0) {
    const d = onbellek[ayni];
    onbellek.splice(ayni, 1);
    onbellek.unshift(d);
    return d;
  }
  let enIyi: BolmeDurumu | undefined;
  let enIyiOnek = 0;
  let enIyiSonek = 0;
  for (const d of onbellek) {
    const onek = ortakOnek(d.metin, metin);
    const sonek = ortakSonek(d.metin, metin, onek);
    if (enIyi === undefined || onek + sonek > enIyiOnek + enIyiSonek) {
      enIyi = d;
      enIyiOnek = onek;
      enIyiSonek = sonek;
    }
    if (metin.length - (onek + sonek) < BLOK) break;
  }
  const yeni =
    enIyi !== undefined && (enIyiOnek + enIyiSonek) * 2 >= metin.length
      ? artimliBol(enIyi, metin, enIyiOnek, enIyiSonek)
      : tamBol(metin);
  onbellek.unshift(yeni);
  if (onbellek.length > ONBELLEK_BOYU) onbellek.length = ONBELLEK_BOYU;
  return yeni;
}

/** The statements of a text, in order. */
export function ifadeleriBol(metin: string): Ifade[] {
  return bolmeDurumu(metin).liste.map((i) => ({ sql: i.sql, bas: i.bas, son: i.son }));
}

/**
 * The statement under the cursor: the first whose `bas` ≤ offset ≤ `son`, else the nearest one
 * ending before the cursor, else the first; undefined when the text holds no statement.
 */
export function imlectekiIfade(metin: string, imlec: number): Ifade | undefined {
  const liste = bolmeDurumu(metin).liste;
  if (liste.length === 0) return undefined;
  let secilen: Ifade | undefined;
  let onceki: Ifade | undefined;
  for (const i of liste) {
    if (i.bas <= imlec && imlec <= i.son) {
      secilen = i;
      break;
    }
    if (i.son <= imlec) onceki = i;
  }
  const s = secilen ?? onceki ?? liste[0];
  return { sql: s.sql, bas: s.bas, son: s.son };
}
