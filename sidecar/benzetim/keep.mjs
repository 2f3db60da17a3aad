// Two pieces of SQL the plan views send: the KEEP (DENSE_RANK FIRST|LAST ORDER BY …) form of
// MIN and MAX, and DBMS_LOB.SUBSTR called in SQL. Both become functions of the session's
// connection: ORA_KEEP, an aggregate that keeps the rows of the first or last rank of one
// ordering key and takes the MIN or MAX of the measure over them, and ORA_LOB_SUBSTR. Other
// aggregates with KEEP, several ordering keys and the analytic OVER form are refused.
import { oraHatasi } from './hatalar.mjs';
import { kapanisBul, kelimeMi, opMu, derinlikler } from './sozcuk.mjs';

const ham = (v) => ({ tur: 'ham', v });
const op = (v) => ({ tur: 'op', v });

export function keepCevir(t) {
  for (let i = 0; i < t.length; i++) {
    if (kelimeMi(t[i], 'DBMS_LOB') && opMu(t[i + 1], '.') && kelimeMi(t[i + 2], 'SUBSTR') && opMu(t[i + 3], '(')) {
      const sys = kelimeMi(t[i - 2], 'SYS') && opMu(t[i - 1], '.');
      const bas = sys ? i - 2 : i;
      t.splice(bas, (i + 3) - bas, ham('ORA_LOB_SUBSTR'));
      i = bas;
      continue;
    }
    if (!kelimeMi(t[i], 'KEEP') || !opMu(t[i + 1], '(') || !opMu(t[i - 1], ')')) continue;
    // the aggregate before it: NAME ( measure )
    let ac = i - 1;
    let d = 0;
    for (; ac >= 0; ac--) {
      if (opMu(t[ac], ')')) d++;
      if (opMu(t[ac], '(')) d--;
      if (d === 0) break;
    }
    const islev = t[ac - 1];
    if (!kelimeMi(islev, 'MIN', 'MAX')) throw oraHatasi(3001);
    const olcu = t.slice(ac + 1, i - 1);
    if (olcu.length === 0 || kelimeMi(olcu[0], 'DISTINCT', 'ALL')) throw oraHatasi(3001);
    const kapanis = kapanisBul(t, i + 1);
    if (kelimeMi(t[kapanis + 1], 'OVER')) throw oraHatasi(3001);
    const ic = t.slice(i + 2, kapanis);
    if (!kelimeMi(ic[0], 'DENSE_RANK') || !kelimeMi(ic[1], 'FIRST', 'LAST') || !kelimeMi(ic[2], 'ORDER') || !kelimeMi(ic[3], 'BY')) throw oraHatasi(3001);
    let anahtar = ic.slice(4);
    const da = derinlikler(anahtar);
    if (anahtar.length === 0 || anahtar.some((x, k) => da[k] === 0 && opMu(x, ','))) throw oraHatasi(3001);
    let azalan = false;
    let nullIlk = null;
    if (kelimeMi(anahtar[anahtar.length - 2], 'NULLS') && kelimeMi(anahtar[anahtar.length - 1], 'FIRST', 'LAST')) {
      nullIlk = kelimeMi(anahtar[anahtar.length - 1], 'FIRST');
      anahtar = anahtar.slice(0, -2);
    }
    if (kelimeMi(anahtar[anahtar.length - 1], 'ASC', 'DESC')) {
      azalan = kelimeMi(anahtar[anahtar.length - 1], 'DESC');
      anahtar = anahtar.slice(0, -1);
    }
    // Oracle sorts NULLs last ascending and first descending unless told
    if (nullIlk === null) nullIlk = azalan;
    const yeni = [ham('ORA_KEEP'), op('('), ham(`'${islev.deger}'`), op(','), ham(kelimeMi(ic[1], 'LAST') ? '1' : '0'), op(','),
      ham(azalan ? '1' : '0'), op(','), ham(nullIlk ? '1' : '0'), op(','), ...olcu, op(','), ...anahtar, op(')')];
    t.splice(ac - 1, kapanis + 1 - (ac - 1), ...yeni);
    i = ac - 1 + yeni.length - 1;
  }
}

function karsilastir(a, b) {
  const sayi = (x) => typeof x === 'bigint' || typeof x === 'number';
  if (sayi(a) && sayi(b)) return a < b ? -1 : a > b ? 1 : 0;
  if (sayi(a) !== sayi(b)) throw oraHatasi(3001);
  const x = Buffer.isBuffer(a) ? a.toString('hex') : String(a);
  const y = Buffer.isBuffer(b) ? b.toString('hex') : String(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

export function keepIslevleriKur(db) {
  db.aggregate('ORA_KEEP', {
    varargs: true,
    start: () => ({ satirlar: [] }),
    step: (s, islev, son, azalan, nullIlk, olcu, anahtar) => {
      s.bilgi = { islev, son: Number(son) === 1, azalan: Number(azalan) === 1, nullIlk: Number(nullIlk) === 1 };
      s.satirlar.push([olcu, anahtar]);
    },
    result: (s) => {
      if (!s.bilgi || s.satirlar.length === 0) return null;
      const { islev, son, azalan, nullIlk } = s.bilgi;
      // the key's position in the ordering: NULLs at one end, others by value
      const sira = (a, b) => {
        if (a === null && b === null) return 0;
        if (a === null) return nullIlk ? -1 : 1;
        if (b === null) return nullIlk ? 1 : -1;
        return azalan ? -karsilastir(a, b) : karsilastir(a, b);
      };
      let uc = s.satirlar[0][1];
      for (const [, k] of s.satirlar) if (son ? sira(k, uc) > 0 : sira(k, uc) < 0) uc = k;
      let sonuc = null;
      for (const [x, k] of s.satirlar) {
        if (sira(k, uc) !== 0 || x === null || x === undefined) continue;
        if (sonuc === null || (islev === 'MAX' ? karsilastir(x, sonuc) > 0 : karsilastir(x, sonuc) < 0)) sonuc = x;
      }
      return sonuc;
    },
  });
  // DBMS_LOB.SUBSTR(lob, amount = 32767, offset = 1): NULL for an amount or offset out of range.
  // The amount counts characters (bytes of a BLOB), but in SQL the function's VARCHAR2 (RAW)
  // result may hold no more than the SQL type does, 4000 bytes (2000 of a RAW): a longer piece
  // fails as the PL/SQL buffer that returns it would.
  db.function('ORA_LOB_SUBSTR', { varargs: true, deterministic: true }, (lob, miktar = 32767n, yer = 1n) => {
    if (lob === null || lob === undefined || miktar === null || yer === null) return null;
    const m = Number(miktar);
    const y = Number(yer);
    if (!(m >= 1 && m <= 32767) || !(y >= 1)) return null;
    const tasti = () => oraHatasi(6502, { metin: 'PL/SQL: numeric or value error: character string buffer too small' });
    if (Buffer.isBuffer(lob)) {
      const p = lob.subarray(y - 1, y - 1 + m);
      if (p.length > 2000) throw tasti();
      return p.length ? p : null;
    }
    const k = [...String(lob)];
    const p = k.slice(y - 1, y - 1 + m).join('');
    if (Buffer.byteLength(p, 'utf8') > 4000) throw tasti();
    return p === '' ? null : p;
  });
}
