// NUMBER arithmetic in decimal, as Oracle computes it: a value is a BigInt mantissa and a
// decimal scale, so 0.1 + 0.2 is exactly 0.3. A double coming out of SQLite stands for the
// shortest decimal that reads back as it (the text it was written as).

import { oraHatasi } from './hatalar.mjs';

// Oracle keeps at most 40 significant decimal digits of a quotient.
const HANE = 40;

export function ondalikOku(x) {
  if (x === null || x === undefined) return null;
  if (typeof x === 'bigint') return { m: x, s: 0 };
  let metin;
  if (typeof x === 'number') {
    if (!Number.isFinite(x)) throw oraHatasi(1426, { metin: 'numeric overflow' });
    metin = String(x);
  } else if (typeof x === 'string') {
    metin = x.trim();
  } else {
    metin = String(x);
  }
  const r = /^([-+]?)(\d*)(?:\.(\d*))?(?:e([-+]?\d+))?$/i.exec(metin);
  if (!r || (r[2] === '' && (r[3] ?? '') === '')) throw oraHatasi(1722);
  const kes = r[3] ?? '';
  let m = BigInt((r[2] || '0') + kes);
  let s = kes.length - Number(r[4] ?? 0);
  if (r[1] === '-') m = -m;
  if (s < 0) { m *= 10n ** BigInt(-s); s = 0; }
  return sadelestir({ m, s });
}

function sadelestir(d) {
  let { m, s } = d;
  while (s > 0 && m % 10n === 0n) { m /= 10n; s--; }
  return { m, s };
}

function hizala(a, b) {
  const s = Math.max(a.s, b.s);
  return [a.m * 10n ** BigInt(s - a.s), b.m * 10n ** BigInt(s - b.s), s];
}

export function topla(a, b) {
  const [x, y, s] = hizala(a, b);
  return sadelestir({ m: x + y, s });
}

export function cikar(a, b) {
  const [x, y, s] = hizala(a, b);
  return sadelestir({ m: x - y, s });
}

export function carp(a, b) {
  return sadelestir({ m: a.m * b.m, s: a.s + b.s });
}

function haneSayisi(m) {
  return (m < 0n ? -m : m).toString().length;
}

// Rounds half away from zero to `s` decimal places.
function olcekle(d, s) {
  if (d.s <= s) return d;
  const bolen = 10n ** BigInt(d.s - s);
  const mutlak = d.m < 0n ? -d.m : d.m;
  let q = mutlak / bolen;
  if ((mutlak % bolen) * 2n >= bolen) q += 1n;
  return sadelestir({ m: d.m < 0n ? -q : q, s });
}

export function bol(a, b) {
  if (b.m === 0n) throw oraHatasi(1476);
  if (a.m === 0n) return { m: 0n, s: 0 };
  // enough extra digits for every significant one a NUMBER keeps, and more to round on
  const ek = HANE + 4 + haneSayisi(b.m);
  const q = (a.m * 10n ** BigInt(ek)) / b.m;
  return oracleHassasiyeti({ m: q, s: a.s - b.s + ek });
}

// A NUMBER holds twenty base-100 digits: counted in pairs from the decimal point, the first
// pair that is not 00 and the nineteen after it. So 1/3 keeps forty decimal digits, 1 + 1/3
// thirty-nine. Beyond that the value is rounded, half away from zero.
export function oracleHassasiyeti(d) {
  if (d.m === 0n) return { m: 0n, s: 0 };
  const hane = haneSayisi(d.m);
  const tamUzunluk = hane - d.s;
  const dolgu = ((tamUzunluk % 2) + 2) % 2;
  const fazla = hane - (HANE - dolgu);
  if (fazla <= 0) return sadelestir(d);
  // digits dropped left of the point leave zeros in their place
  if (d.s - fazla < 0) return yuvarla(d, d.s - fazla);
  return olcekle(d, d.s - fazla);
}

// Rounds to `s` decimal places (negative s rounds left of the point), as NUMBER(p,s) stores.
export function yuvarla(d, s) {
  if (s >= 0) return olcekle(d, s);
  const bolen = 10n ** BigInt(-s);
  const r = olcekle({ m: d.m, s: d.s - s }, 0);
  return { m: r.m * bolen, s: 0 };
}

// A value into NUMBER(p, s): rounded to the scale, half away from zero; then at most p − s digits
// before the point (with a scale above the precision: that many zeros after it), else ORA-01438.
export function hassasiyeteSigdir(d, p, s) {
  const r = yuvarla(d, s);
  const hane = (r.m < 0n ? -r.m : r.m).toString().length;
  if (r.m !== 0n && hane - r.s - 1 >= p - s) throw oraHatasi(1438);
  return r;
}

export function tamBasamak(d) {
  const mutlak = d.m < 0n ? -d.m : d.m;
  const tam = mutlak / 10n ** BigInt(d.s);
  return tam === 0n ? 0 : tam.toString().length;
}

// Oracle's text of a number: no exponent, no zero before the decimal point.
export function ondalikMetni(d) {
  const neg = d.m < 0n;
  let r = (neg ? -d.m : d.m).toString();
  if (d.s > 0) {
    r = r.padStart(d.s + 1, '0');
    const tam = r.slice(0, r.length - d.s).replace(/^0+$/, '');
    r = `${tam}.${r.slice(r.length - d.s)}`;
  }
  return (neg ? '-' : '') + r;
}

// The value a NUMBER column can hold in SQLite: one that survives as an integer or a double.
// A column of NUMERIC affinity turns any other numeric text into a double of fifteen
// digits, so such a value is refused rather than stored rounded.
export function saklanabilirSayi(ham) {
  const v = sqliteSayisi(ham);
  if (typeof v === 'string') throw oraHatasi(3001);
  return v;
}

// The value handed back to SQLite: an integer, a double when it reads back exactly, otherwise
// the decimal text (kept whole rather than rounded to a double).
export function sqliteSayisi(ham) {
  if (ham === null) return null;
  const d = oracleHassasiyeti(ham);
  if (d.s === 0 && d.m >= -(2n ** 63n) && d.m < 2n ** 63n) return d.m;
  const metin = ondalikMetni(d);
  const n = Number(metin);
  const geri = ondalikOku(n);
  if (geri.m === d.m && geri.s === d.s) return n;
  return metin;
}
