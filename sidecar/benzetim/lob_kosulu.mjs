// Oracle compares no LOB: a BLOB, CLOB or NCLOB column on either side of a comparison operator,
// or before IN or BETWEEN, fails the statement with ORA-00932 "expected - got BLOB" (the type of
// the LOB). SQLite would compare the bytes or the text, so the statement is looked at first.

import { sozcukle, anlamli, kelimeMi, opMu, adi, derinlikler } from './sozcuk.mjs';
import { kaynaklar } from './ceviri.mjs';
import { oraHatasi } from './hatalar.mjs';

const KARSILASTIRMA = ['=', '<>', '!=', '^=', '<', '>', '<=', '>='];
const LOBLAR = new Set(['BLOB', 'CLOB', 'NCLOB']);

const adMi = (x) => x && (x.tur === 'kelime' || x.tur === 'tirnakli');

// `kolonlar(sema, tablo)` gives a table's columns as [{ad, decl}] (sema null: the current one).
export function lobKarsilastirmasi(sql, kolonlar) {
  const t = anlamli(sozcukle(sql));
  if (!t.some((x, i) => opMu(x, ...KARSILASTIRMA) || kelimeMi(x, 'IN', 'BETWEEN'))) return;
  const d = derinlikler(t);
  // the LOB columns of every table the statement names: by the table's alias or name, and by
  // the column name alone when no other table has a column of that name
  const nitelikli = new Map();
  const tek = new Map();
  const tablolar = new Map();
  const goruldu = new Set();
  for (const dr of new Set(d)) {
    for (const k of kaynaklar(t, d, dr, 0, t.length)) {
      if (k.alt || !k.ad) continue;
      const tablo = `${k.sema}.${k.ad}`;
      if (goruldu.has(`${tablo}.${k.takma}`)) continue;
      goruldu.add(`${tablo}.${k.takma}`);
      const lob = new Map();
      for (const c of kolonlar(k.sema, k.ad)) {
        const tip = String(c.decl ?? '').toUpperCase().trim();
        if (LOBLAR.has(tip)) { lob.set(c.ad, tip); tek.set(c.ad, tip); }
        if (!tablolar.has(c.ad)) tablolar.set(c.ad, new Set());
        tablolar.get(c.ad).add(tablo);
      }
      nitelikli.set(k.takma ?? k.ad, lob);
    }
  }
  if (![...nitelikli.values()].some((m) => m.size)) return;
  // the LOB type of the column reference t[bas..son], null for anything else
  const tipi = (bas, son) => {
    if (!adMi(t[son])) return null;
    const ad = adi(t[son]);
    // alias.column, or schema.table.column
    if ((son - bas === 2 || son - bas === 4) && opMu(t[son - 1], '.') && adMi(t[son - 2])) return nitelikli.get(adi(t[son - 2]))?.get(ad) ?? null;
    if (son !== bas) return null;
    return tablolar.get(ad)?.size === 1 ? tek.get(ad) ?? null : null;
  };
  const sol = (i) => {
    const bas = !opMu(t[i - 2], '.') ? i - 1 : opMu(t[i - 4], '.') ? i - 5 : i - 3;
    if (bas < 0 || opMu(t[bas - 1], '.')) return null;
    const tip = tipi(bas, i - 1);
    return tip && { tip, x: t[bas] };
  };
  const sag = (i) => {
    const son = !opMu(t[i + 2], '.') ? i + 1 : opMu(t[i + 4], '.') ? i + 5 : i + 3;
    if (opMu(t[son + 1], '.', '(')) return null;
    const tip = tipi(i + 1, son);
    return tip && { tip, x: t[i + 1] };
  };
  // an UPDATE's SET list assigns with `=`: col = …, (a, b) = (…)
  const atama = (i) => {
    let k = i - 1;
    if (opMu(t[k], ')')) { while (k > 0 && d[k] > d[i]) k--; } else if (opMu(t[k - 1], '.')) k -= 2;
    if (!kelimeMi(t[k - 1], 'SET') && !opMu(t[k - 1], ',')) return false;
    for (let j = k - 1; j >= 0; j--) {
      if (d[j] !== d[i]) continue;
      if (kelimeMi(t[j], 'SET')) return true;
      if (!opMu(t[j], ',') && kelimeMi(t[j], 'WHERE', 'SELECT', 'FROM', 'BY', 'VALUES')) return false;
    }
    return false;
  };
  for (let i = 1; i < t.length; i++) {
    let lob = null;
    if (opMu(t[i], ...KARSILASTIRMA)) lob = opMu(t[i], '=') && atama(i) ? null : sol(i) ?? sag(i);
    else if (kelimeMi(t[i], 'IN', 'BETWEEN')) lob = sol(kelimeMi(t[i - 1], 'NOT') ? i - 1 : i);
    if (lob) throw oraHatasi(932, { args: ['-', lob.tip], offset: lob.x.bas });
  }
}
