// Synonyms: CREATE [OR REPLACE] [PUBLIC] SYNONYM, DROP [PUBLIC] SYNONYM, and their use in a
// statement's FROM, JOIN, INTO and UPDATE: a name that is no table or view of the current
// schema is looked up as a private synonym of that schema, then as a public one.

import {
  sozcukle, anlamli, kelimeMi, opMu, adi, derinlikler,
} from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';

function ad(t, i) {
  if (!t[i] || !(t[i].tur === 'kelime' || t[i].tur === 'tirnakli')) throw oraHatasi(903, { metin: 'invalid table name' });
  if (opMu(t[i + 1], '.')) return { sema: adi(t[i]), ad: adi(t[i + 2]), son: i + 3 };
  return { sema: null, ad: adi(t[i]), son: i + 1 };
}

// CREATE … SYNONYM from token i (the word PUBLIC or SYNONYM).
export function esAnlamliOlustur(o, t, i, yenile, nesneEkle) {
  const genel = kelimeMi(t[i], 'PUBLIC');
  if (genel) i++;
  if (!kelimeMi(t[i], 'SYNONYM')) throw oraHatasi(900);
  const s = ad(t, i + 1);
  if (genel && s.sema) throw oraHatasi(3001);
  const sahip = genel ? 'PUBLIC' : s.sema ?? o.sema;
  if (genel ? !o.yetkiliMi('DBA') && !o.yetkiliMi('CREATE PUBLIC SYNONYM') : sahip !== o.sema && sahip !== o.kullanici && !o.yetkiliMi('DBA')) {
    throw oraHatasi(1031);
  }
  if (!kelimeMi(t[s.son], 'FOR')) throw oraHatasi(905);
  const hedef = ad(t, s.son + 1);
  // a synonym for an object over a database link
  if (t[hedef.son] && (opMu(t[hedef.son], '@') || t[hedef.son].v?.startsWith('@'))) throw oraHatasi(3001);
  const sys = o.ornek.sys;
  const var_ = sys.prepare('SELECT 1 FROM "SYN$" WHERE OWNER = ? AND SYNONYM_NAME = ?').get(sahip, s.ad);
  if (var_ && !yenile) throw oraHatasi(955);
  if (!var_ && sys.prepare('SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ?').get(sahip, s.ad)) throw oraHatasi(955);
  sys.prepare('INSERT OR REPLACE INTO "SYN$" VALUES (?, ?, ?, ?, NULL)').run(sahip, s.ad, hedef.sema ?? o.sema, hedef.ad);
  nesneEkle(sys, { sahip, ad: s.ad, tur: 'SYNONYM' });
  return { tur: 'ddl' };
}

export function esAnlamliDusur(o, t) {
  const genel = kelimeMi(t[1], 'PUBLIC');
  const s = ad(t, genel ? 3 : 2);
  const sahip = genel ? 'PUBLIC' : s.sema ?? o.sema;
  if (genel ? !o.yetkiliMi('DBA') : sahip !== o.sema && sahip !== o.kullanici && !o.yetkiliMi('DBA')) throw oraHatasi(1031);
  const sys = o.ornek.sys;
  const r = sys.prepare('DELETE FROM "SYN$" WHERE OWNER = ? AND SYNONYM_NAME = ?').run(sahip, s.ad);
  if (r.changes === 0) {
    throw genel ? oraHatasi(1432, { metin: 'public synonym to be dropped does not exist' })
      : oraHatasi(1434, { metin: 'private synonym to be dropped does not exist' });
  }
  sys.prepare(`DELETE FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'SYNONYM'`).run(sahip, s.ad);
  return { tur: 'ddl' };
}

const TAKMA_DEGIL = new Set(['WHERE', 'GROUP', 'ORDER', 'HAVING', 'UNION', 'INTERSECT', 'MINUS', 'CONNECT', 'START', 'FETCH',
  'OFFSET', 'FOR', 'SET', 'JOIN', 'INNER', 'LEFT', 'RIGHT', 'FULL', 'CROSS', 'ON', 'USING', 'NATURAL', 'OUTER', 'VALUES',
  'WITH', 'PARTITION', 'SAMPLE', 'SELECT', 'RETURNING', 'LOG']);

const BLOK_SOZCUKLERI = ['FROM', 'WHERE', 'SELECT', 'SET', 'GROUP', 'ORDER', 'ON', 'HAVING', 'VALUES', 'USING', 'CONNECT', 'START'];

// The statement with every table reference that names a synonym replaced by its object.
export function esAnlamlilariCoz(o, sql) {
  const sys = o.ornek.sys;
  if (!sys.prepare('SELECT 1 FROM "SYN$" LIMIT 1').get()) return sql;
  const t = anlamli(sozcukle(sql));
  const d = derinlikler(t);
  const bul = sys.prepare(`SELECT TABLE_OWNER, TABLE_NAME FROM "SYN$" WHERE SYNONYM_NAME = ? AND OWNER IN (?, 'PUBLIC')
    ORDER BY CASE OWNER WHEN 'PUBLIC' THEN 1 ELSE 0 END`);
  const degisim = [];
  for (let i = 1; i < t.length; i++) {
    const x = t[i];
    if (!(x.tur === 'kelime' || x.tur === 'tirnakli') || opMu(t[i + 1], '.') || opMu(t[i - 1], '.')) continue;
    if (opMu(t[i + 1], '(') && !kelimeMi(t[i - 1], 'INTO')) continue;
    let yer = kelimeMi(t[i - 1], 'FROM', 'JOIN', 'INTO', 'UPDATE') || (kelimeMi(t[i - 1], 'TABLE') && kelimeMi(t[i - 2], 'LOCK'));
    if (!yer && opMu(t[i - 1], ',')) {
      // a further item of a FROM list
      for (let k = i - 2; k >= 0; k--) {
        if (d[k] === d[i] && kelimeMi(t[k], ...BLOK_SOZCUKLERI)) { yer = kelimeMi(t[k], 'FROM'); break; }
      }
    }
    if (!yer) continue;
    const isim = adi(x);
    if (o.db.prepare(`SELECT 1 FROM "${o.sema}".sqlite_master WHERE name = ? AND type IN ('table', 'view')`).get(isim)) continue;
    if (o.db.prepare(`SELECT 1 FROM temp.sqlite_master WHERE name = ?`).get(isim)) continue;
    const r = bul.get(isim, o.sema);
    if (!r) continue;
    const var_ = o.db.prepare(`SELECT 1 FROM "${r.TABLE_OWNER}".sqlite_master WHERE name = ? AND type IN ('table', 'view')`).get(r.TABLE_NAME);
    if (!var_) throw oraHatasi(980, { metin: 'synonym translation is no longer valid', offset: x.bas });
    // the synonym's name stays as the alias that qualified columns may use (not where SQLite
    // takes no alias: the target of INSERT, UPDATE and DELETE)
    const sonraki = t[i + 1];
    const takmaVar = (sonraki && (sonraki.tur === 'tirnakli' || (sonraki.tur === 'kelime' && !TAKMA_DEGIL.has(sonraki.deger))))
      || kelimeMi(t[i - 1], 'INTO', 'UPDATE') || (kelimeMi(t[i - 1], 'FROM') && kelimeMi(t[i - 2], 'DELETE'));
    degisim.push({ bas: x.bas, son: x.son, yeni: `"${r.TABLE_OWNER}"."${r.TABLE_NAME}"${takmaVar ? '' : ` ${x.v}`}` });
  }
  let s = sql;
  for (const c of degisim.reverse()) s = s.slice(0, c.bas) + c.yeni + s.slice(c.son);
  return s;
}
