// The tables a unit's SQL statements name, resolved when the unit is compiled, as the PL/SQL
// compiler resolves them: in the unit owner's schema, through the owner's synonyms and then the
// public ones, or in the schema a name is qualified with. A name that resolves nowhere makes the
// statement an error ("PL/SQL: ORA-00942: table or view does not exist" at the name, "PL/SQL: SQL
// Statement ignored" at the statement) and the unit INVALID.
//
// Only what the simulation can decide is judged: names of schemas it keeps. A name qualified
// with another schema, a dictionary view it does not keep, a WITH subquery's name and anything
// inside a dynamic SQL text are left alone. Identifiers other than table names (PLS-00201) are
// not resolved here.

import { sozcukle, anlamli, kelimeMi, opMu, adi } from './sozcuk.mjs';
import { tabloAdlari } from './ad_cozumu.mjs';
import { SOZLUK } from './sunucu.mjs';

const BASLAR = ['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'MERGE', 'WITH'];
// what may come before a statement in PL/SQL (and before a cursor's query)
const ONCEKILER = ['BEGIN', 'THEN', 'ELSE', 'LOOP', 'IS', 'AS', 'DECLARE', 'EXCEPTION'];

// The SQL statements of a PL/SQL text, as token ranges [bas, son).
function ifadeler(t) {
  const sonuc = [];
  for (let i = 0; i < t.length; i++) {
    const x = t[i];
    if (!kelimeMi(x, ...BASLAR)) continue;
    const onceki = t[i - 1];
    const acilis = opMu(onceki, '(');
    if (!(i === 0 || opMu(onceki, ';') || acilis || kelimeMi(onceki, ...ONCEKILER))) continue;
    // a parenthesised query stands in a cursor FOR loop or an expression: only a query
    if (acilis && !kelimeMi(x, 'SELECT', 'WITH')) continue;
    let d = 0;
    let k = i;
    for (; k < t.length; k++) {
      if (opMu(t[k], '(')) d++;
      else if (opMu(t[k], ')')) { if (d === 0) break; d--; }
      else if (d === 0 && opMu(t[k], ';')) break;
    }
    sonuc.push([i, k]);
    i = k;
  }
  return sonuc;
}

function withAdlari(t) {
  const adlar = new Set();
  for (let i = 1; i < t.length; i++) {
    if (!(kelimeMi(t[i - 1], 'WITH') || opMu(t[i - 1], ','))) continue;
    if (kelimeMi(t[i + 1], 'AS') && opMu(t[i + 2], '(')) adlar.add(adi(t[i]));
  }
  return adlar;
}

function satirSutun(metin, bas) {
  let satir = 1;
  let son = -1;
  for (let i = metin.indexOf('\n'); i >= 0 && i < bas; i = metin.indexOf('\n', i + 1)) { satir++; son = i; }
  return { satir, sutun: [...metin.slice(son + 1, bas)].length + 1 };
}

// The table references of the statement tokens `t` that resolve nowhere, for an owner `sema`.
export function cozulmeyenAdlar(o, sema, t) {
  const sys = o.ornek.sys;
  const nesne = sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE IN ('TABLE', 'VIEW', 'SYNONYM', 'MATERIALIZED VIEW')`);
  const esAnlamli = sys.prepare('SELECT 1 FROM "SYN$" WHERE OWNER = ? AND SYNONYM_NAME = ?');
  const var_ = (s, ad) => Boolean(o.db.prepare(`SELECT 1 FROM "${s.replace(/"/g, '""')}".sqlite_master WHERE name = ? AND type IN ('table', 'view')`).get(ad))
    || Boolean(nesne.get(s, ad));
  const alt = withAdlari(t);
  const sonuc = [];
  for (const r of tabloAdlari(t)) {
    let bulundu;
    if (r.sema === null) {
      if (alt.has(r.ad) || SOZLUK.has(r.ad) || /^((ALL|DBA|USER|CDB)_|G?V\$)/.test(r.ad)) continue;
      bulundu = var_(sema, r.ad) || esAnlamli.get(sema, r.ad) || esAnlamli.get('PUBLIC', r.ad);
    } else {
      if (!o.semaListesi.includes(r.sema) || r.sema === 'SYS') continue;
      bulundu = var_(r.sema, r.ad) || esAnlamli.get(r.sema, r.ad);
    }
    if (!bulundu) sonuc.push(r);
  }
  return sonuc;
}

/**
 * The error rows for the unresolved table names of `kaynak`, the source of a unit of type `tur`
 * owned by `sema`. A trigger's lines are counted from its PL/SQL block, after the header.
 */
export function cozulmeyenTablolar(o, sema, kaynak, tur) {
  if (!/\b(SELECT|INSERT|UPDATE|DELETE|MERGE)\b/i.test(kaynak)) return [];
  const t = anlamli(sozcukle(kaynak));
  let govde = 0;
  if (tur === 'TRIGGER') {
    const b = t.find((x) => kelimeMi(x, 'DECLARE', 'BEGIN'));
    if (!b) return [];
    govde = b.bas;
  }
  const metin = kaynak.slice(govde);
  const yer = (bas) => satirSutun(metin, bas - govde);
  const satirlar = [];
  for (const [bas, son] of ifadeler(t)) {
    if (t[bas].bas < govde) continue;
    const r = cozulmeyenAdlar(o, sema, t.slice(bas, son))[0];
    if (!r) continue;
    satirlar.push({ ...yer(r.x.bas), metin: 'PL/SQL: ORA-00942: table or view does not exist', uyari: false });
    satirlar.push({ ...yer(t[bas].bas), metin: 'PL/SQL: SQL Statement ignored', uyari: false });
  }
  return satirlar;
}
