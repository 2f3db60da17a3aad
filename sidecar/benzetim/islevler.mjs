// Oracle's single-row and aggregate functions whose SQLite namesakes answer differently (or do
// not exist): numbers in decimal, dates as Oracle rounds and counts them, character functions
// with Oracle's argument rules and the empty string as NULL.

import { oraHatasi } from './hatalar.mjs';
import { ikiliIslevleri } from './ikili.mjs';
import { cikarKirpIslevleri } from './cikar_kirp.mjs';
import { tarihCoz, tarihMetni } from './bicim.mjs';
import {
  ondalikOku, topla, cikar, carp, bol, yuvarla, sqliteSayisi, ondalikMetni,
} from './ondalik.mjs';

const bos = (x) => x === null || x === undefined;
const metinSonucu = (s) => (s === '' ? null : s);

function sayi(x) {
  if (typeof x === 'string' && tarihCoz(x)) throw oraHatasi(932, { args: ['NUMBER', 'DATE'] });
  return ondalikOku(Buffer.isBuffer(x) ? x.toString() : x);
}

// Truncation toward zero to `s` decimal places.
function kes(d, s) {
  if (d.s <= s) return d;
  return ondalikOku(ondalikMetni({ m: d.m / 10n ** BigInt(d.s - s), s }));
}

// An integer argument (positions, lengths, counts): the fraction is cut off.
function tamSayi(x) {
  return Number(kes(sayi(x), 0).m);
}

function kesNegatif(d, s) {
  if (s >= 0) return kes(d, s);
  const b = 10n ** BigInt(-s);
  const tam = kes(d, 0);
  return { m: (tam.m / b) * b, s: 0 };
}

function sayiIslevleri(f) {
  const tek = (fn) => (x) => (bos(x) ? null : sqliteSayisi(fn(sayi(x))));
  f('ABS', tek((d) => ({ m: d.m < 0n ? -d.m : d.m, s: d.s })));
  f('SIGN', tek((d) => ({ m: d.m > 0n ? 1n : d.m < 0n ? -1n : 0n, s: 0 })));
  f('CEIL', tek((d) => { const t = kes(d, 0); return d.m > 0n && cikar(d, t).m !== 0n ? topla(t, { m: 1n, s: 0 }) : t; }));
  f('FLOOR', tek((d) => { const t = kes(d, 0); return d.m < 0n && cikar(d, t).m !== 0n ? cikar(t, { m: 1n, s: 0 }) : t; }));
  f('MOD', (a, b) => {
    if (bos(a) || bos(b)) return null;
    const x = sayi(a);
    const y = sayi(b);
    if (y.m === 0n) return sqliteSayisi(x);
    return sqliteSayisi(cikar(x, carp(y, kes(bol(x, y), 0))));
  });
  f('REMAINDER', (a, b) => {
    if (bos(a) || bos(b)) return null;
    const x = sayi(a);
    const y = sayi(b);
    if (y.m === 0n) throw oraHatasi(1476);
    return sqliteSayisi(cikar(x, carp(y, yuvarla(bol(x, y), 0))));
  });
  f('POWER', (a, b) => {
    if (bos(a) || bos(b)) return null;
    const x = sayi(a);
    const y = sayi(b);
    // an integer power is exact; any other is what binary floating point gives, which Oracle's
    // forty digits would not match
    if (y.s !== 0 || y.m < 0n || y.m > 1000n) throw oraHatasi(3001);
    return sqliteSayisi({ m: x.m ** y.m, s: x.s * Number(y.m) });
  });
  for (const ad of ['SQRT', 'EXP', 'LN', 'LOG', 'SIN', 'COS', 'TAN', 'ASIN', 'ACOS', 'ATAN', 'ATAN2', 'SINH', 'COSH', 'TANH']) {
    // transcendental results carry forty digits in Oracle, more than a double holds
    f(ad, () => { throw oraHatasi(3001); });
  }
}

// ---------------------------------------------------------------------------------------------
// dates

const gunSayisi = (y, a) => new Date(Date.UTC(y, a, 0)).getUTCDate();

// A DATE argument; a TIMESTAMP is taken as the DATE it converts to (its fraction dropped).
function tarih(x) {
  const t = tarihCoz(x);
  if (!t) throw oraHatasi(932, { args: ['DATE', 'NUMBER'] });
  if (t.tzs !== null) throw oraHatasi(3001);
  return { ...t, kesir: null };
}

const gunMetni = (t) => tarihMetni({ ...t, tzs: null, kesir: null });
const gunBasi = (t) => ({ ...t, saat: 0, dakika: 0, saniye: 0 });

function gunEkle(t, n) {
  const d = new Date(Date.UTC(t.yil, t.ay - 1, t.gun + n, t.saat, t.dakika, t.saniye));
  return { ...t, yil: d.getUTCFullYear(), ay: d.getUTCMonth() + 1, gun: d.getUTCDate() };
}

function haftaGunu(t) {
  return new Date(Date.UTC(t.yil, t.ay - 1, t.gun)).getUTCDay();
}

function ayEkle(t, n) {
  const toplam = t.yil * 12 + (t.ay - 1) + n;
  const yil = Math.floor(toplam / 12);
  const ay = (toplam % 12 + 12) % 12 + 1;
  const son = gunSayisi(yil, ay);
  // the last day of a month goes to the last day of the other
  const gun = t.gun === gunSayisi(t.yil, t.ay) ? son : Math.min(t.gun, son);
  return { ...t, yil, ay, gun };
}

const BICIM_TURLERI = {
  YEAR: ['SYYYY', 'YYYY', 'YEAR', 'SYEAR', 'YYY', 'YY', 'Y'],
  Q: ['Q'],
  MONTH: ['MONTH', 'MON', 'MM', 'RM'],
  WEEK_ISO: ['IW'],
  WEEK_DAY: ['DAY', 'DY', 'D'],
  DAY: ['DDD', 'DD', 'J'],
  HOUR: ['HH', 'HH12', 'HH24'],
  MINUTE: ['MI'],
};

function bicimTuru(b) {
  const u = String(b ?? 'DD').toUpperCase().trim();
  for (const [tur, liste] of Object.entries(BICIM_TURLERI)) if (liste.includes(u)) return tur;
  throw oraHatasi(1899, { metin: 'bad precision specifier' });
}

function tarihKes(t, tur) {
  switch (tur) {
    case 'YEAR': return { ...gunBasi(t), ay: 1, gun: 1 };
    case 'Q': return { ...gunBasi(t), ay: Math.floor((t.ay - 1) / 3) * 3 + 1, gun: 1 };
    case 'MONTH': return { ...gunBasi(t), gun: 1 };
    case 'WEEK_ISO': return gunEkle(gunBasi(t), -((haftaGunu(t) + 6) % 7));
    // the first day of the week of the AMERICA territory is Sunday
    case 'WEEK_DAY': return gunEkle(gunBasi(t), -haftaGunu(t));
    case 'DAY': return gunBasi(t);
    case 'HOUR': return { ...t, dakika: 0, saniye: 0 };
    default: return { ...t, saniye: 0 };
  }
}

function tarihYuvarla(t, tur) {
  const sn = (x) => Date.UTC(x.yil, x.ay - 1, x.gun, x.saat, x.dakika, x.saniye);
  switch (tur) {
    case 'YEAR': return t.ay >= 7 ? { ...gunBasi(t), yil: t.yil + 1, ay: 1, gun: 1 } : tarihKes(t, tur);
    case 'Q': {
      const bas = tarihKes(t, 'Q');
      const ikinciAy16 = { ...bas, ay: bas.ay + 1, gun: 16 };
      return sn(t) >= sn(ikinciAy16) ? ayEkle(bas, 3) : bas;
    }
    case 'MONTH': return t.gun >= 16 ? ayEkle(tarihKes(t, tur), 1) : tarihKes(t, tur);
    case 'WEEK_ISO': case 'WEEK_DAY': {
      const bas = tarihKes(t, tur);
      return sn(t) - sn(bas) >= 3.5 * 86400000 ? gunEkle(bas, 7) : bas;
    }
    case 'DAY': return t.saat >= 12 ? gunEkle(gunBasi(t), 1) : gunBasi(t);
    case 'HOUR': return t.dakika >= 30 ? saatIleri(t, 3600) : { ...t, dakika: 0, saniye: 0 };
    default: return t.saniye >= 30 ? saatIleri({ ...t, saniye: 0 }, 60) : { ...t, saniye: 0 };
  }
}

// The time `t` (its lower units cleared) moved on by `ileri` seconds.
function saatIleri(t, ileri) {
  const d = new Date(Date.UTC(t.yil, t.ay - 1, t.gun, t.saat, ileri === 3600 ? 0 : t.dakika, 0) + ileri * 1000);
  return { ...t, yil: d.getUTCFullYear(), ay: d.getUTCMonth() + 1, gun: d.getUTCDate(), saat: d.getUTCHours(), dakika: d.getUTCMinutes(), saniye: 0 };
}

const GUN_ADLARI = ['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'];

function tarihIslevleri(f) {
  f('ORA_TARIHE', (d) => {
    if (bos(d)) return null;
    if (typeof d !== 'string' || !tarihCoz(d)) throw oraHatasi(932, { args: ['DATE', 'NUMBER'] });
    return tarihMetni({ ...tarihCoz(d), kesir: null, tzs: null });
  });
  f('ADD_MONTHS', (d, n) => (bos(d) || bos(n) ? null : gunMetni(ayEkle(tarih(d), tamSayi(n)))));
  f('LAST_DAY', (d) => { if (bos(d)) return null; const t = tarih(d); return gunMetni({ ...t, gun: gunSayisi(t.yil, t.ay) }); });
  f('NEXT_DAY', (d, ad) => {
    if (bos(d) || bos(ad)) return null;
    const t = tarih(d);
    const u = String(ad).toUpperCase().trim();
    const n = GUN_ADLARI.findIndex((g) => g === u || (u.length >= 3 && g.startsWith(u)));
    if (n < 0) throw oraHatasi(1846, { metin: 'not a valid day of the week' });
    const fark = ((n - haftaGunu(t) + 6) % 7) + 1;
    return gunMetni(gunEkle(t, fark));
  });
  f('MONTHS_BETWEEN', (a, b) => {
    if (bos(a) || bos(b)) return null;
    const x = tarih(a);
    const y = tarih(b);
    const aylar = BigInt((x.yil - y.yil) * 12 + (x.ay - y.ay));
    const sonGun = (t) => t.gun === gunSayisi(t.yil, t.ay);
    if (x.gun === y.gun || (sonGun(x) && sonGun(y))) return sqliteSayisi({ m: aylar, s: 0 });
    // the rest as a fraction of a 31-day month, time of day included
    const snFark = BigInt((x.gun - y.gun) * 86400 + (x.saat - y.saat) * 3600 + (x.dakika - y.dakika) * 60 + (x.saniye - y.saniye));
    return sqliteSayisi(topla({ m: aylar, s: 0 }, bol({ m: snFark, s: 0 }, { m: 31n * 86400n, s: 0 })));
  });
  const yuvarlaVeyaKes = (kip) => (x, b) => {
    if (bos(x)) return null;
    if (typeof x === 'string' && tarihCoz(x)) {
      const t = tarih(x);
      const tur = bicimTuru(b);
      return gunMetni(kip === 'kes' ? tarihKes(t, tur) : tarihYuvarla(t, tur));
    }
    const d = sayi(x);
    const s = bos(b) ? 0 : tamSayi(b);
    return sqliteSayisi(kip === 'kes' ? kesNegatif(d, s) : yuvarla(d, s));
  };
  f('ROUND', yuvarlaVeyaKes('yuvarla'));
  f('TRUNC', yuvarlaVeyaKes('kes'));
}

// ---------------------------------------------------------------------------------------------
// characters

function karakterler(s) {
  return [...String(s)];
}

function metinIslevleri(f) {
  f('SUBSTR', (s, bas, uz) => {
    if (bos(s) || bos(bas)) return null;
    const k = karakterler(s);
    let b = tamSayi(bas);
    if (b === 0) b = 1;
    if (b < 0) b = k.length + b + 1;
    if (b < 1 || b > k.length) return null;
    if (uz !== undefined) {
      if (bos(uz)) return null;
      const n = tamSayi(uz);
      if (n < 1) return null;
      return metinSonucu(k.slice(b - 1, b - 1 + n).join(''));
    }
    return metinSonucu(k.slice(b - 1).join(''));
  });
  f('INSTR', (s, alt, bas = 1, kez = 1) => {
    if (bos(s) || bos(alt) || bos(bas) || bos(kez)) return null;
    const k = karakterler(s);
    const a = karakterler(alt);
    let b = tamSayi(bas);
    const n = tamSayi(kez);
    if (n < 1) throw oraHatasi(1428, { metin: `argument '${n}' is out of range` });
    if (b === 0) return 0n;
    const uyar = (i) => a.every((c, j) => k[i + j] === c);
    let bulunan = 0;
    if (b > 0) {
      for (let i = b - 1; i + a.length <= k.length; i++) if (uyar(i) && ++bulunan === n) return BigInt(i + 1);
    } else {
      for (let i = k.length + b; i >= 0; i--) if (i + a.length <= k.length && uyar(i) && ++bulunan === n) return BigInt(i + 1);
    }
    return 0n;
  });
  f('LENGTH', (s) => (bos(s) ? null : BigInt(karakterler(typeof s === 'bigint' || typeof s === 'number' ? ondalikMetni(sayi(s)) : s).length)));
  f('REPLACE', (s, a, b) => {
    if (bos(s)) return null;
    if (bos(a)) return s;
    return metinSonucu(String(s).split(String(a)).join(bos(b) ? '' : String(b)));
  });
  const kirp = (sol, sag) => (s, kume = ' ') => {
    if (bos(s) || bos(kume)) return null;
    const k = karakterler(s);
    const set = new Set(karakterler(kume));
    let i = 0;
    let j = k.length;
    if (sol) while (i < j && set.has(k[i])) i++;
    if (sag) while (j > i && set.has(k[j - 1])) j--;
    return metinSonucu(k.slice(i, j).join(''));
  };
  f('LTRIM', kirp(true, false));
  f('RTRIM', kirp(false, true));
  f('TRIM', kirp(true, true));
  const uc = (buyuk) => (...a) => {
    if (a.some(bos)) return null;
    const ilk = a[0];
    const sayisal = typeof ilk === 'bigint' || typeof ilk === 'number';
    let en = a[0];
    for (const x of a.slice(1)) {
      const fark = sayisal ? cikar(sayi(x), sayi(en)).m : (String(x) > String(en) ? 1 : String(x) < String(en) ? -1 : 0);
      if (buyuk ? fark > 0 : fark < 0) en = x;
    }
    return sayisal ? sqliteSayisi(sayi(en)) : en;
  };
  f('GREATEST', uc(true));
  f('LEAST', uc(false));
}

// The comparison of a NUMBER expression with another operand, for the comparisons whose
// operand may be a decimal a double does not hold (SQLite orders any text above any number):
// -1, 0 or 1, NULL with a NULL. Two dates compare by their canonical texts; a number and a
// text compare as numbers, as Oracle converts the text (ORA-01722 when it is none).
// a timestamp with a time zone as nanoseconds since the epoch, in UTC
function anlik(t) {
  const dk = (t.tzs.startsWith('-') ? -1 : 1) * (Math.abs(Number(t.tzs)) * 60 + Number(t.tzd));
  const ms = Date.UTC(t.yil, t.ay - 1, t.gun, t.saat, t.dakika, t.saniye) - dk * 60000;
  return BigInt(ms) * 1000000n + BigInt((t.kesir ?? '').padEnd(9, '0').slice(0, 9) || '0');
}

function karsilastir(a, b) {
  if (bos(a) || bos(b)) return null;
  const ta = typeof a === 'string' ? tarihCoz(a) : null;
  const tb = typeof b === 'string' ? tarihCoz(b) : null;
  if (ta || tb) {
    // two timestamps with time zones are compared as instants, whatever their offsets
    if (ta && tb && ta.tzs !== null && tb.tzs !== null) {
      const x = anlik(ta);
      const y = anlik(tb);
      return x < y ? -1n : x > y ? 1n : 0n;
    }
    // a date against a number, or a value with a time zone against one without, is not followed here
    if (!ta || !tb || ta.tzs !== null || tb.tzs !== null) throw oraHatasi(3001);
    if (a.length === b.length) return a < b ? -1n : a > b ? 1n : 0n;
    // a DATE against a TIMESTAMP (or timestamps of other precisions): Oracle takes both as
    // timestamps, the missing fraction as zeros
    const x = tarihMetni(ta, 9);
    const y = tarihMetni(tb, 9);
    return x < y ? -1n : x > y ? 1n : 0n;
  }
  if (Buffer.isBuffer(a) || Buffer.isBuffer(b)) throw oraHatasi(3001);
  const fark = cikar(sayi(a), sayi(b)).m;
  return fark < 0n ? -1n : fark > 0n ? 1n : 0n;
}

// SUM and AVG in decimal; as window functions too.
function toplamlar(db) {
  const ortak = {
    start: () => ({ t: { m: 0n, s: 0 }, n: 0 }),
    step: (d, x) => { if (!bos(x)) { d.t = topla(d.t, sayi(x)); d.n++; } return d; },
    inverse: (d, x) => { if (!bos(x)) { d.t = cikar(d.t, sayi(x)); d.n--; } return d; },
  };
  db.aggregate('SUM', { ...ortak, result: (d) => (d.n === 0 ? null : sqliteSayisi(d.t)) });
  db.aggregate('AVG', { ...ortak, result: (d) => (d.n === 0 ? null : sqliteSayisi(bol(d.t, { m: BigInt(d.n), s: 0 }))) });
}

// Each function is registered for every number of arguments Oracle allows it, so that it
// takes the place of SQLite's built-in of the same name (SQLite prefers an exact arity).
const ARITELER = {
  ABS: [1], SIGN: [1], CEIL: [1], FLOOR: [1], MOD: [2], REMAINDER: [2], POWER: [2],
  SQRT: [1], EXP: [1], LN: [1], LOG: [2], SIN: [1], COS: [1], TAN: [1], ASIN: [1], ACOS: [1], ATAN: [1], ATAN2: [2],
  SINH: [1], COSH: [1], TANH: [1],
  ADD_MONTHS: [2], LAST_DAY: [1], NEXT_DAY: [2], MONTHS_BETWEEN: [2], ROUND: [1, 2], TRUNC: [1, 2],
  SUBSTR: [2, 3], INSTR: [2, 3, 4], LENGTH: [1], REPLACE: [2, 3], LTRIM: [1, 2], RTRIM: [1, 2], TRIM: [1],
  HEXTORAW: [1], TO_BLOB: [1], EMPTY_BLOB: [0], TO_CLOB: [1],
};
const SARMAL = [
  (fn) => () => fn(), (fn) => (a) => fn(a), (fn) => (a, b) => fn(a, b), (fn) => (a, b, c) => fn(a, b, c),
  (fn) => (a, b, c, d) => fn(a, b, c, d),
];

export function oracleIslevleri(db) {
  const f = (ad, fn) => {
    const liste = ARITELER[ad];
    if (!liste) { db.function(ad, { varargs: true, deterministic: true }, fn); return; }
    for (const n of liste) db.function(ad, { deterministic: true }, SARMAL[n](fn));
  };
  sayiIslevleri(f);
  tarihIslevleri(f);
  metinIslevleri(f);
  ikiliIslevleri(f);
  toplamlar(db);
  cikarKirpIslevleri(db);
  db.function('ORA_KARSILASTIR', { deterministic: true }, karsilastir);
}
