// The tables a statement names, resolved as Oracle resolves them before SQLite sees the text.
//
// SQLite finds a table whatever the case of its name and looks for an unqualified name in
// every attached schema in turn; Oracle compares a quoted name exactly and finds an unqualified
// one only in the current schema or through a synonym (the session's own, then a public one).
// A name neither finds is ORA-00942 here as it is there.
//
// Oracle 19 has no BOOLEAN in SQL: TRUE and FALSE are names like any other, and name nothing
// unless a column of that name is in reach (ORA-00904).

import { sozcukle, anlamli, kelimeMi, opMu, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { nesneErisimiDenetle } from './nesne_yetkileri.mjs';

// the words that end the FROM list of a query block
const LISTE_SONU = ['WHERE', 'GROUP', 'ORDER', 'HAVING', 'UNION', 'INTERSECT', 'MINUS', 'EXCEPT', 'CONNECT', 'START',
  'FETCH', 'OFFSET', 'FOR', 'SET', 'VALUES', 'SELECT', 'ON', 'USING', 'RETURNING', 'MODEL', 'WINDOW'];
// functions whose argument list holds a FROM of its own
const FROM_ALAN_ISLEVLER = ['EXTRACT', 'TRIM', 'SUBSTRING', 'OVERLAY', 'POSITION'];

const SOZLUK_ADI = /^((ALL|DBA|USER|CDB)_[A-Z0-9_$#]+|G?V\$[A-Z0-9_$#]+)$/;

const ad = (x) => x && (x.tur === 'kelime' || x.tur === 'tirnakli');

/** The table references of a statement's tokens: { sema, ad, x } (sema null when unqualified). */
export function tabloAdlari(t) {
  const sonuc = [];
  const acik = []; // for each open "(": whether it is a FROM list's own (a subquery) or a call's
  const listede = []; // per depth: inside a FROM list
  let derinlik = 0;
  const birlestirme = kelimeMi(t[0], 'MERGE');
  // a name followed by "(" is a call (a table function), except after INSERT INTO, where the
  // list is the columns'
  // `hedef`: what the statement does to the table (INSERT, UPDATE, DELETE, MERGE), null for a
  // table it only reads
  const ekle = (k, kolonlu = false, hedef = null) => {
    const cagri = (x) => (opMu(x, '(') && !kolonlu) || opMu(x, '@');
    if (!ad(t[k]) || cagri(t[k + 1])) return;
    if (opMu(t[k + 1], '.') && ad(t[k + 2])) {
      if (cagri(t[k + 3])) return;
      sonuc.push({ sema: adi(t[k]), ad: adi(t[k + 2]), x: t[k + 2], hedef });
    } else {
      sonuc.push({ sema: null, ad: adi(t[k]), x: t[k], hedef });
    }
  };
  for (let i = 0; i < t.length; i++) {
    const x = t[i];
    if (opMu(x, '(')) {
      acik.push(ad(t[i - 1]) && FROM_ALAN_ISLEVLER.includes(t[i - 1].deger));
      derinlik++;
      listede[derinlik] = false;
      continue;
    }
    if (opMu(x, ')')) { acik.pop(); derinlik--; continue; }
    if (acik.length && acik[acik.length - 1]) continue;
    // (not the INTO of SELECT … INTO or RETURNING … INTO, nor FOR UPDATE, nor MERGE's
    // THEN UPDATE / THEN DELETE)
    const yer = kelimeMi(x, 'FROM', 'JOIN')
      || (kelimeMi(x, 'INTO') && kelimeMi(t[i - 1], 'INSERT', 'MERGE'))
      || (kelimeMi(x, 'UPDATE') && !kelimeMi(t[i - 1], 'FOR', 'THEN'))
      || (kelimeMi(x, 'DELETE') && !birlestirme && !kelimeMi(t[i + 1], 'FROM'))
      || (birlestirme && kelimeMi(x, 'USING') && derinlik === 0)
      || (kelimeMi(x, 'TABLE') && kelimeMi(t[i - 1], 'LOCK'));
    if (yer) {
      listede[derinlik] = kelimeMi(x, 'FROM');
      let hedef = null;
      if (derinlik === 0 && i <= 1) {
        if (kelimeMi(x, 'INTO')) hedef = birlestirme ? 'MERGE' : 'INSERT';
        else if (kelimeMi(x, 'UPDATE')) hedef = 'UPDATE';
        else if (kelimeMi(x, 'DELETE') || (kelimeMi(x, 'FROM') && kelimeMi(t[i - 1], 'DELETE'))) hedef = 'DELETE';
      }
      ekle(i + 1, kelimeMi(x, 'INTO'), hedef);
    } else if (opMu(x, ',') && listede[derinlik]) {
      ekle(i + 1);
    } else if (kelimeMi(x, ...LISTE_SONU)) {
      listede[derinlik] = false;
    }
  }
  return sonuc;
}

// The names a WITH clause gives its subqueries.
function altSorguAdlari(t) {
  const adlar = new Set();
  for (let i = 1; i < t.length; i++) {
    if (!ad(t[i]) || !(kelimeMi(t[i - 1], 'WITH') || opMu(t[i - 1], ','))) continue;
    let k = i + 1;
    if (opMu(t[k], '(')) { while (t[k] && !opMu(t[k], ')')) k++; k++; }
    if (kelimeMi(t[k], 'AS') && opMu(t[k + 1], '(')) adlar.add(adi(t[i]));
  }
  return adlar;
}

/**
 * Checks the names of a query or DML statement (`sql`, as written) for the session `o`.
 * `sozluk`: the dictionary views' names. `mantiksal`: whether TRUE / FALSE are judged (not for
 * the interpreter's own statements, where PL/SQL gives them their meaning).
 */
// The privileges a statement needs on a table it names. Changing rows a condition picks reads
// them too: whether Oracle then asks for SELECT as well depends on the instance's SQL92_SECURITY
// setting, which the simulation does not follow, so such a statement without SELECT is refused.
function erisimDenetle(o, t, r, sema, isim) {
  const bas = r.x.bas;
  if (!r.hedef) { nesneErisimiDenetle(o, sema, isim, ['SELECT'], bas); return; }
  nesneErisimiDenetle(o, sema, isim, r.hedef === 'MERGE' ? ['INSERT', 'UPDATE'] : [r.hedef], bas);
  if (r.hedef === 'INSERT' || !t.some((x) => kelimeMi(x, 'WHERE', 'ON'))) return;
  try {
    nesneErisimiDenetle(o, sema, isim, ['SELECT'], bas);
  } catch {
    throw oraHatasi(3001);
  }
}

export function adlariDenetle(o, sql, { sozluk, mantiksal, yetki = false }) {
  const t = anlamli(sozcukle(sql));
  const sys = o.ornek.sys;
  const tabloVar = (sema, isim) => Boolean(o.db.prepare(`SELECT 1 FROM "${sema}".sqlite_master WHERE name = ? AND type IN ('table', 'view')`).get(isim));
  const esAnlamli = sys.prepare('SELECT TABLE_OWNER, TABLE_NAME FROM "SYN$" WHERE OWNER = ? AND SYNONYM_NAME = ?');
  const alt = altSorguAdlari(t);
  const bulunan = [];
  for (const r of tabloAdlari(t)) {
    if (r.sema === null) {
      if (alt.has(r.ad) || sozluk.has(r.ad)) continue;
      if (tabloVar(o.sema, r.ad)) {
        bulunan.push([o.sema, r.ad]);
        if (yetki) erisimDenetle(o, t, r, o.sema, r.ad);
        continue;
      }
      const s = esAnlamli.get(o.sema, r.ad) ?? esAnlamli.get('PUBLIC', r.ad);
      if (s) {
        bulunan.push([s.TABLE_OWNER, s.TABLE_NAME]);
        if (yetki && o.semaListesi.includes(s.TABLE_OWNER)) erisimDenetle(o, t, r, s.TABLE_OWNER, s.TABLE_NAME);
        continue;
      }
      // the session's own work tables (PLAN_TABLE)
      if (o.db.prepare('SELECT 1 FROM temp.sqlite_master WHERE name = ?').get(r.ad)) continue;
      // one of the many dictionary views Oracle has and the simulation does not keep
      if (SOZLUK_ADI.test(r.ad)) throw oraHatasi(3001);
      throw oraHatasi(942, { offset: r.x.bas });
    }
    // SYS's dictionary, and what is no schema here, are judged where they are translated
    if (r.sema === 'SYS' || !o.semaListesi.includes(r.sema)) continue;
    if (tabloVar(r.sema, r.ad)) {
      bulunan.push([r.sema, r.ad]);
      if (yetki) erisimDenetle(o, t, r, r.sema, r.ad);
      continue;
    }
    const s = esAnlamli.get(r.sema, r.ad);
    if (s) {
      if (yetki && o.semaListesi.includes(s.TABLE_OWNER)) erisimDenetle(o, t, r, s.TABLE_OWNER, s.TABLE_NAME);
      continue;
    }
    throw oraHatasi(942, { offset: r.x.bas });
  }
  if (!mantiksal) return;
  for (let i = 0; i < t.length; i++) {
    const x = t[i];
    if (!kelimeMi(x, 'TRUE', 'FALSE') || opMu(t[i - 1], '.') || opMu(t[i + 1], '(')) continue;
    const kolonVar = bulunan.some(([s, n]) => o.semaListesi.includes(s)
      && o.db.prepare('SELECT 1 FROM pragma_table_info(?, ?) WHERE name = ?').get(n, s, x.deger));
    if (!kolonVar) throw oraHatasi(904, { args: [`"${x.deger}"`], offset: x.bas });
  }
}
