// Whether each column of a query's result may hold NULL, as the driver's metadata reports it:
// a column read straight from a table is as nullable as the table's column (a NOT NULL column
// and a primary-key column are not); an expression, a dictionary view's column and anything the
// simulation cannot trace is nullable. An outer join or a set operator can bring NULLs or other
// rows into a column, so such a query's columns are all reported nullable.

import { sozcukle, anlamli, kelimeMi, opMu } from './sozcuk.mjs';

function izlenebilir(sql) {
  const t = anlamli(sozcukle(sql));
  for (let i = 0; i < t.length; i++) {
    if (kelimeMi(t[i], 'LEFT', 'RIGHT', 'FULL', 'OUTER', 'UNION', 'INTERSECT', 'MINUS', 'EXCEPT')) return false;
    if (opMu(t[i], '(') && opMu(t[i + 1], '+') && opMu(t[i + 2], ')')) return false;
  }
  return true;
}

// `sutunlar`: the statement's columns() from better-sqlite3. Returns one boolean per column.
export function bosOlabilirler(o, sutunlar, sql) {
  if (!sutunlar.some((s) => s.table) || !izlenebilir(sql)) return sutunlar.map(() => true);
  const tablolar = new Map();
  const bosDegiller = (sema, tablo) => {
    const anahtar = `${sema}.${tablo}`;
    if (!tablolar.has(anahtar)) {
      let kume = null;
      try {
        const tur = o.db.prepare(`SELECT type FROM "${sema.replace(/"/g, '""')}".sqlite_master WHERE name = ?`).get(tablo)?.type;
        if (tur === 'table') {
          kume = new Set(o.db.prepare('SELECT name FROM pragma_table_info(?, ?) WHERE "notnull" OR pk > 0').all(tablo, sema).map((r) => r.name));
        }
      } catch { /* not a table of a schema: nullable */ }
      tablolar.set(anahtar, kume);
    }
    return tablolar.get(anahtar);
  };
  return sutunlar.map((s) => {
    if (!s.table || !s.column || !s.database || s.database === 'SYS' || s.database === 'temp' || s.database === 'main') return true;
    const kume = bosDegiller(s.database, s.table);
    return !kume?.has(s.column);
  });
}
