// Ordering of NUMBER values. A decimal that a double does not hold reaches SQLite as text, and
// SQLite ranks every text above every number; ORDER BY keys and MIN/MAX arguments that may be
// such decimals go through these functions, which compare them as numbers, exactly.

import { ondalikOku } from './ondalik.mjs';

function ondalik(x) {
  if (typeof x === 'bigint' || typeof x === 'number') return ondalikOku(x);
  if (typeof x !== 'string') return null;
  try { return ondalikOku(x); } catch { return null; }
}

// A key whose byte order is the numeric order: sign, exponent, then the digits (complemented
// for negative values, which also end with 0xFF so that a shorter one sorts above).
export function siraAnahtari(x) {
  const d = ondalik(x);
  if (!d) return x;
  if (d.m === 0n) return Buffer.from([1]);
  const eksi = d.m < 0n;
  const rakamlar = (eksi ? -d.m : d.m).toString().replace(/0+$/, '');
  // value = 0.rakamlar × 10^us
  const us = (eksi ? -d.m : d.m).toString().length - d.s;
  const b = Buffer.alloc(3 + rakamlar.length + (eksi ? 1 : 0));
  b[0] = eksi ? 0 : 2;
  b.writeUInt16BE(eksi ? 32767 - us : 32768 + us, 1);
  for (let i = 0; i < rakamlar.length; i++) b[3 + i] = eksi ? 0x39 - rakamlar.charCodeAt(i) + 0x30 : rakamlar.charCodeAt(i);
  if (eksi) b[b.length - 1] = 0xff;
  return b;
}

function karsilastir(a, b) {
  return Buffer.compare(siraAnahtari(a), siraAnahtari(b));
}

export function siraIslevleri(db) {
  db.function('ORA_SAYI_SIRA', { deterministic: true }, (x) => (x === null ? null : siraAnahtari(x)));
  for (const [ad, yon] of [['ORA_SAYI_MIN', -1], ['ORA_SAYI_MAX', 1]]) {
    db.aggregate(ad, {
      start: () => null,
      step: (en, x) => {
        if (x === null || x === undefined) return en;
        if (en === null) return x;
        return Math.sign(karsilastir(x, en)) === yon ? x : en;
      },
    });
  }
}
