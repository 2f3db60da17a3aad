import { oraHatasi } from './hatalar.mjs';

// Splits Oracle SQL and PL/SQL text into tokens. Every token keeps its place in the original text
// (UTF-16 index) so that errors can point back at it.

const KELIME_BAS = /[\p{L}_]/u;
const KELIME_DEVAM = /[\p{L}\p{N}_$#]/u;
const UCLU = ['||', '<=', '>=', '<>', '!=', '^=', ':=', '=>', '**', '..'];

// ASCII is decided by its code; only other characters need the Unicode classes.
function boslukMu(c) {
  if (c === undefined) return false;
  const k = c.charCodeAt(0);
  return k < 128 ? k === 32 || (k >= 9 && k <= 13) : /\s/.test(c);
}
function rakamMi(c) {
  if (c === undefined) return false;
  const k = c.charCodeAt(0);
  return k >= 48 && k <= 57;
}
function kelimeBasMi(c) {
  if (c === undefined) return false;
  const k = c.charCodeAt(0);
  return k < 128 ? (k >= 65 && k <= 90) || (k >= 97 && k <= 122) || k === 95 : KELIME_BAS.test(c);
}
function kelimeDevamMi(c) {
  if (c === undefined) return false;
  const k = c.charCodeAt(0);
  return k < 128 ? (k >= 65 && k <= 90) || (k >= 97 && k <= 122) || (k >= 48 && k <= 57) || k === 95 || k === 36 || k === 35 : KELIME_DEVAM.test(c);
}

export function sozcukle(metin) {
  const sonuc = [];
  let i = 0;
  const n = metin.length;
  const ekle = (tur, bas, son, deger) => sonuc.push({ tur, v: metin.slice(bas, son), bas, son, deger });
  while (i < n) {
    const c = metin[i];
    const bas = i;
    if (boslukMu(c)) {
      while (i < n && boslukMu(metin[i])) i++;
      ekle('bosluk', bas, i);
    } else if (c === '-' && metin[i + 1] === '-') {
      while (i < n && metin[i] !== '\n') i++;
      ekle('yorum', bas, i);
    } else if (c === '/' && metin[i + 1] === '*') {
      const kapanis = metin.indexOf('*/', i + 2);
      i = kapanis < 0 ? n : kapanis + 2;
      ekle('yorum', bas, i);
    } else if ((c === 'q' || c === 'Q') && metin[i + 1] === "'" && i + 2 < n) {
      // q'[...]' quoting: the delimiter after the apostrophe closes with its pair.
      const ac = metin[i + 2];
      const kapa = { '[': ']', '(': ')', '{': '}', '<': '>' }[ac] ?? ac;
      const son = metin.indexOf(kapa + "'", i + 3);
      i = son < 0 ? n : son + 2;
      ekle('metin', bas, i, son < 0 ? metin.slice(bas + 3) : metin.slice(bas + 3, son));
    } else if (c === "'" || ((c === 'n' || c === 'N') && metin[i + 1] === "'")) {
      i += c === "'" ? 1 : 2;
      let deger = '';
      while (i < n) {
        if (metin[i] === "'") {
          if (metin[i + 1] === "'") { deger += "'"; i += 2; continue; }
          i++;
          break;
        }
        deger += metin[i++];
      }
      ekle('metin', bas, i, deger);
    } else if (c === '"') {
      const son = metin.indexOf('"', i + 1);
      i = son < 0 ? n : son + 1;
      ekle('tirnakli', bas, i, son < 0 ? metin.slice(bas + 1) : metin.slice(bas + 1, son));
    } else if (rakamMi(c) || (c === '.' && rakamMi(metin[i + 1]))) {
      while (i < n && rakamMi(metin[i])) i++;
      if (metin[i] === '.' && metin[i + 1] !== '.') {
        i++;
        while (i < n && rakamMi(metin[i])) i++;
      }
      if ((metin[i] === 'e' || metin[i] === 'E') && (metin[i + 1] === '-' || metin[i + 1] === '+' || rakamMi(metin[i + 1]))) {
        let j = i + 1;
        if (metin[j] === '+' || metin[j] === '-') j++;
        if (rakamMi(metin[j])) {
          i = j;
          while (i < n && rakamMi(metin[i])) i++;
        }
      }
      ekle('sayi', bas, i);
    } else if (c === ':' && i + 1 < n && (kelimeDevamMi(metin[i + 1]) || metin[i + 1] === '"')) {
      i++;
      if (metin[i] === '"') {
        const son = metin.indexOf('"', i + 1);
        i = son < 0 ? n : son + 1;
        ekle('bind', bas, i, metin.slice(bas + 2, i - 1));
      } else {
        while (i < n && kelimeDevamMi(metin[i])) i++;
        ekle('bind', bas, i, metin.slice(bas + 1, i).toUpperCase());
      }
    } else if (kelimeBasMi(c)) {
      while (i < n && kelimeDevamMi(metin[i])) i++;
      ekle('kelime', bas, i, metin.slice(bas, i).toUpperCase());
    } else {
      const iki = metin.slice(i, i + 2);
      i += UCLU.includes(iki) ? 2 : 1;
      ekle('op', bas, i);
    }
  }
  return sonuc;
}

// Tokens without blanks and comments.
export function anlamli(tokenlar) {
  return tokenlar.filter((t) => t.tur !== 'bosluk' && t.tur !== 'yorum');
}

export function kelimeMi(t, ...kelimeler) {
  return t?.tur === 'kelime' && (kelimeler.length === 0 || kelimeler.includes(t.deger));
}

export function opMu(t, ...oplar) {
  return t?.tur === 'op' && (oplar.length === 0 || oplar.includes(t.v));
}

// The name a token stands for: upper case unless quoted.
export function adi(t) {
  if (t.tur === 'tirnakli') return t.deger;
  if (t.tur === 'kelime') return t.deger;
  return t.v;
}

// Byte offset of a UTF-16 index, as the server counts positions in the statement.
export function baytOfseti(metin, indeks) {
  return Buffer.byteLength(metin.slice(0, indeks), 'utf8');
}

// The parenthesis depth of every token (a "(" counts at the depth outside it).
export function derinlikler(t) {
  const d = [];
  let k = 0;
  for (const x of t) {
    if (opMu(x, ')')) k--;
    d.push(k);
    if (opMu(x, '(')) k++;
  }
  return d;
}

// The index of the ")" that closes the "(" at i.
export function kapanisBul(t, i) {
  let d = 0;
  for (let k = i; k < t.length; k++) {
    if (opMu(t[k], '(')) d++;
    else if (opMu(t[k], ')') && --d === 0) return k;
  }
  throw oraHatasi(907);
}

// The parts of `t` between separators `ayirici` outside parentheses (none for no tokens).
export function bolumle(t, ayirici) {
  const parcalar = [];
  let d = 0;
  let bas = 0;
  t.forEach((x, i) => {
    if (opMu(x, '(')) d++;
    if (opMu(x, ')')) d--;
    if (opMu(x, ayirici) && d === 0) { parcalar.push(t.slice(bas, i)); bas = i + 1; }
  });
  if (t.length) parcalar.push(t.slice(bas));
  return parcalar;
}
