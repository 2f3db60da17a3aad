// CHAR compared with VARCHAR2. A CHAR column is kept blank-padded and compares through SQLite's
// RTRIM collation, which is Oracle's blank-padded comparison: right against another CHAR or a
// text literal. Against a VARCHAR2 (a VARCHAR2 column, or RTRIM, LTRIM, TRIM, TO_CHAR or a CAST
// to VARCHAR2 of anything) Oracle compares without padding, so 'ab   ' is not 'ab'; SQLite would
// still take the CHAR column's collation, so the comparison is made BINARY.

import { kelimeMi, opMu, adi, kapanisBul, derinlikler } from './sozcuk.mjs';

const KARSILASTIRMA = ['=', '<>', '!=', '^=', '<', '>', '<=', '>='];
const VARCHAR_ISLEVLERI = ['RTRIM', 'LTRIM', 'TRIM', 'TO_CHAR'];
const ad = (x) => x && (x.tur === 'kelime' || x.tur === 'tirnakli') && !x.cikti;

// An operand that starts at `bas` (going forward) or ends at `son` (going back): its tokens'
// range, when it is a column reference or a call; null for anything longer.
function ileri(t, bas) {
  if (ad(t[bas]) && opMu(t[bas + 1], '(')) return [bas, kapanisBul(t, bas + 1)];
  if (ad(t[bas]) && opMu(t[bas + 1], '.') && ad(t[bas + 2])) return [bas, bas + 2];
  if (ad(t[bas])) return [bas, bas];
  return null;
}
function geri(t, son) {
  if (opMu(t[son], ')')) {
    let d = 0;
    for (let k = son; k >= 0; k--) {
      if (opMu(t[k], ')')) d++;
      else if (opMu(t[k], '(') && --d === 0) return ad(t[k - 1]) ? [k - 1, son] : null;
    }
    return null;
  }
  if (ad(t[son]) && opMu(t[son - 1], '.') && ad(t[son - 2])) return [son - 2, son];
  if (ad(t[son])) return [son, son];
  return null;
}

/**
 * `tablolar`: the statement's tables ({sema, ad, takma}); `kolonlar(sema, ad)`: a table's
 * columns with their types ({ad, tip}). Changes `t` in place.
 */
export function charKarsilastirmalari(t, tablolar, kolonlar) {
  if (!kolonlar || !tablolar.length) return;
  const tipler = tablolar.filter((r) => !r.alt).map((r) => ({ r, k: new Map(kolonlar(r.sema, r.ad).map((x) => [x.ad, x.tip?.ad])) }));
  // the type class of an operand: 'CHAR', 'VARCHAR2' or null (unknown, or anything else)
  const sinif = ([a, b]) => {
    if (a === b || (b === a + 2 && opMu(t[a + 1], '.'))) {
      const takma = a === b ? null : adi(t[a]);
      const kolon = adi(t[b]);
      const adaylar = tipler.filter((x) => (takma === null || takma === (x.r.takma ?? x.r.ad)) && x.k.has(kolon));
      if (adaylar.length !== 1) return null;
      const tip = adaylar[0].k.get(kolon);
      return tip === 'CHAR' || tip === 'NCHAR' ? 'CHAR' : tip === 'VARCHAR2' || tip === 'NVARCHAR2' ? 'VARCHAR2' : null;
    }
    if (kelimeMi(t[a], ...VARCHAR_ISLEVLERI)) return 'VARCHAR2';
    if (kelimeMi(t[a], 'CAST')) {
      const as = t.slice(a, b).findLastIndex((x) => kelimeMi(x, 'AS'));
      return as >= 0 && kelimeMi(t[a + as + 1], 'VARCHAR2', 'NVARCHAR2', 'VARCHAR') ? 'VARCHAR2' : null;
    }
    return null;
  };
  const d = derinlikler(t);
  for (let i = t.length - 2; i > 0; i--) {
    if (!opMu(t[i], ...KARSILASTIRMA)) continue;
    const sol = geri(t, i - 1);
    const sag = ileri(t, i + 1);
    if (!sol || !sag || d[sol[0]] !== d[i] || d[sag[1]] !== d[i]) continue;
    const a = sinif(sol);
    const b = sinif(sag);
    if ((a === 'CHAR' && b === 'VARCHAR2') || (a === 'VARCHAR2' && b === 'CHAR')) {
      t.splice(sag[1] + 1, 0, { tur: 'ham', v: 'COLLATE BINARY' });
    }
  }
}
