// EXPLAIN PLAN [SET STATEMENT_ID = '…'] [INTO table] FOR statement, and the plan table.
//
// PLAN_TABLE is, as in Oracle, a table private to the session that keeps its rows across
// commits (Oracle: a public synonym for a global temporary table); here a temporary table of the
// session's connection. Its rows are written in the session's transaction like any DML.
//
// The simulation has no optimizer, so it explains only plans whose shape it knows, in one
// simple form:
//   SELECT from one table:      SELECT STATEMENT, [SORT AGGREGATE | SORT ORDER BY,] access
//   UPDATE / DELETE of a table: UPDATE|DELETE STATEMENT, UPDATE|DELETE, access
//   INSERT … VALUES:            INSERT STATEMENT, LOAD TABLE CONVENTIONAL
//   SELECT … FROM DUAL:         SELECT STATEMENT, FAST DUAL
// where the access is TABLE ACCESS FULL, or, when an index's leading column is compared for
// equality, TABLE ACCESS BY INDEX ROWID [BATCHED] over INDEX UNIQUE SCAN (every column of a
// unique index compared) or INDEX RANGE SCAN. The WHERE clause may be a conjunction of
// comparisons of columns with literals; its rows are counted for the cardinality (the estimate
// an optimizer with exact statistics makes). COST, BYTES and TIME are the simulation's own
// figures: a cost of one per 8 KB block read (at least 2 for a full scan), bytes as rows times
// the average stored row length. The counted cardinality is at least 1, as an optimizer's is. Joins, subqueries, views, grouping, binds and any other
// condition are refused with ORA-03001.

import { sozcukle, anlamli, kelimeMi, opMu, adi, derinlikler, kapanisBul } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tabloKisitlari } from './kisitlar.mjs';

export const PLAN_KOLONLARI = [
  ['STATEMENT_ID', 'VARCHAR2(30)'], ['PLAN_ID', 'NUMBER'], ['TIMESTAMP', 'DATE'], ['REMARKS', 'VARCHAR2(4000)'],
  ['OPERATION', 'VARCHAR2(30)'], ['OPTIONS', 'VARCHAR2(255)'], ['OBJECT_NODE', 'VARCHAR2(128)'],
  ['OBJECT_OWNER', 'VARCHAR2(128)'], ['OBJECT_NAME', 'VARCHAR2(128)'], ['OBJECT_ALIAS', 'VARCHAR2(261)'],
  ['OBJECT_INSTANCE', 'NUMBER(38)'], ['OBJECT_TYPE', 'VARCHAR2(30)'], ['OPTIMIZER', 'VARCHAR2(255)'],
  ['SEARCH_COLUMNS', 'NUMBER'], ['ID', 'NUMBER(38)'], ['PARENT_ID', 'NUMBER(38)'], ['DEPTH', 'NUMBER(38)'],
  ['POSITION', 'NUMBER(38)'], ['COST', 'NUMBER(38)'], ['CARDINALITY', 'NUMBER(38)'], ['BYTES', 'NUMBER(38)'],
  ['OTHER_TAG', 'VARCHAR2(255)'], ['PARTITION_START', 'VARCHAR2(255)'], ['PARTITION_STOP', 'VARCHAR2(255)'],
  ['PARTITION_ID', 'NUMBER(38)'], ['OTHER', 'LONG'], ['OTHER_XML', 'CLOB'], ['DISTRIBUTION', 'VARCHAR2(30)'],
  ['CPU_COST', 'NUMBER(38)'], ['IO_COST', 'NUMBER(38)'], ['TEMP_SPACE', 'NUMBER(38)'],
  ['ACCESS_PREDICATES', 'VARCHAR2(4000)'], ['FILTER_PREDICATES', 'VARCHAR2(4000)'], ['PROJECTION', 'VARCHAR2(4000)'],
  ['TIME', 'NUMBER(38)'], ['QBLOCK_NAME', 'VARCHAR2(128)'],
];

// The session's plan table, made with its connection.
export function planTablosuKur(db) {
  db.exec(`CREATE TEMP TABLE IF NOT EXISTS "PLAN_TABLE" (${PLAN_KOLONLARI.map(([a, t]) => `"${a}" ${t}`).join(', ')})`);
}

const reddet = () => oraHatasi(3001);
const q = (x) => `"${String(x).replace(/"/g, '""')}"`;
const BLOK = 8192;

// The conjuncts of a WHERE clause as Oracle prints predicates ("COL"=literal, AND between),
// each with its column and operator; anything else is refused.
function kosullar(t, alias) {
  if (!t.length) return [];
  const parcalar = [[]];
  for (const x of t) {
    if (kelimeMi(x, 'AND')) parcalar.push([]);
    else parcalar[parcalar.length - 1].push(x);
  }
  const literal = (x) => x && (x.tur === 'sayi' || x.tur === 'metin');
  const yaz = (x) => (x.tur === 'metin' ? `'${x.deger.replace(/'/g, "''")}'` : x.v);
  return parcalar.map((p) => {
    let i = 0;
    if ((p[0]?.tur === 'kelime' || p[0]?.tur === 'tirnakli') && opMu(p[1], '.')) {
      if (adi(p[0]) !== alias) throw reddet();
      i = 2;
    }
    const kol = p[i];
    if (!(kol && (kol.tur === 'tirnakli' || (kol.tur === 'kelime' && !['NULL', 'ROWNUM', 'ROWID', 'LEVEL'].includes(kol.deger))))) throw reddet();
    const ad = adi(kol);
    const kalan = p.slice(i + 1);
    if (kelimeMi(kalan[0], 'IS') && kelimeMi(kalan[kalan.length - 1], 'NULL')
      && (kalan.length === 2 || (kalan.length === 3 && kelimeMi(kalan[1], 'NOT')))) {
      return { kolon: ad, op: 'IS', metin: `"${ad}" IS ${kalan.length === 3 ? 'NOT ' : ''}NULL` };
    }
    if (kalan.length !== 2 || !literal(kalan[1])) throw reddet();
    if (kelimeMi(kalan[0], 'LIKE')) return { kolon: ad, op: 'LIKE', metin: `"${ad}" LIKE ${yaz(kalan[1])}` };
    if (!opMu(kalan[0], '=', '<>', '!=', '^=', '<', '>', '<=', '>=')) throw reddet();
    const op = opMu(kalan[0], '!=', '^=') ? '<>' : kalan[0].v;
    return { kolon: ad, op, metin: `"${ad}"${op}${yaz(kalan[1])}` };
  });
}

// The one table of the statement: {sema, ad, takma, son} from token i, refusing anything but a
// table (a view, the dictionary, an inline view).
function tablo(o, t, i) {
  const x = t[i];
  if (!x || !(x.tur === 'kelime' || x.tur === 'tirnakli')) throw reddet();
  let sema = o.sema;
  let ad = adi(x);
  let k = i + 1;
  if (opMu(t[k], '.')) { sema = ad; ad = adi(t[k + 1]); k += 2; }
  let takma = null;
  const sonraki = t[k];
  if (sonraki && (sonraki.tur === 'tirnakli' || (sonraki.tur === 'kelime' && !['WHERE', 'ORDER', 'SET', 'VALUES'].includes(sonraki.deger)))) {
    takma = adi(sonraki);
    k++;
  }
  if (ad === 'DUAL' && (sema === o.sema || sema === 'SYS')) return { dual: true, son: k, takma };
  let var_ = null;
  try {
    var_ = o.db.prepare(`SELECT type FROM ${q(sema)}.sqlite_master WHERE name = ?`).get(ad);
  } catch { /* no such schema */ }
  if (!var_) throw oraHatasi(942, { offset: x.bas });
  if (var_.type !== 'table') throw reddet();
  return { sema, ad, takma, son: k };
}

// Reads the statement into its plan lines (without the statement line's figures).
function cozumle(o, sql, t) {
  const d = derinlikler(t);
  if (t.some((x) => x.tur === 'bind')) throw reddet();
  const secimler = t.filter((x) => kelimeMi(x, 'SELECT')).length;
  const ust = (kelimeler) => t.findIndex((x, i) => d[i] === 0 && kelimeMi(x, ...kelimeler));
  if (t.some((x, i) => d[i] === 0 && kelimeMi(x, 'GROUP', 'HAVING', 'CONNECT', 'START', 'UNION', 'INTERSECT', 'MINUS', 'DISTINCT', 'UNIQUE', 'JOIN', 'FETCH', 'OFFSET', 'FOR', 'RETURNING', 'RETURN'))) throw reddet();
  if (t.some((x) => kelimeMi(x, 'OVER', 'ROWNUM', 'PRIOR', 'LEVEL'))) throw reddet();
  const where = ust(['WHERE']);
  const order = ust(['ORDER']);
  const kosulSonu = order > where && where >= 0 ? order : t.length;
  const govde = (tb) => {
    const nerede = where >= 0 ? t.slice(where + 1, kosulSonu) : [];
    if (nerede.some((x) => opMu(x, '(', ')'))) throw reddet();
    return { tb, kosul: kosullar(nerede, tb.takma ?? tb.ad), nerede: where >= 0 ? sql.slice(t[where].bas, kosulSonu < t.length ? t[kosulSonu].bas : sql.length) : '' };
  };
  if (kelimeMi(t[0], 'SELECT')) {
    if (secimler !== 1) throw reddet();
    const from = ust(['FROM']);
    if (from < 0) throw oraHatasi(923);
    const tb = tablo(o, t, from + 1);
    const sonra = t[tb.son];
    if (sonra && !(kelimeMi(sonra, 'WHERE', 'ORDER'))) throw reddet();
    const liste = t.slice(1, from);
    const toplama = liste.some((x, k) => kelimeMi(x, 'COUNT', 'SUM', 'MIN', 'MAX', 'AVG') && opMu(liste[k + 1], '('));
    // aggregates beside plain columns need a GROUP BY (ORA-00937 in Oracle): not explained here
    if (toplama && liste.some((x, k) => d[k + 1] === 0 && (x.tur === 'kelime' || x.tur === 'tirnakli') && !opMu(liste[k + 1], '(')
      && !opMu(liste[k - 1], '.', ')') && !kelimeMi(liste[k - 1], 'AS') && !kelimeMi(x, 'AS'))) throw reddet();
    return { tur: 'SELECT', blok: 'SEL$1', ...govde(tb), toplama, sirali: order >= 0 };
  }
  if (secimler !== 0) throw reddet();
  if (kelimeMi(t[0], 'UPDATE')) {
    const tb = tablo(o, t, 1);
    if (!kelimeMi(t[tb.son], 'SET') || tb.dual) throw reddet();
    if (order >= 0) throw reddet();
    return { tur: 'UPDATE', blok: 'UPD$1', ...govde(tb) };
  }
  if (kelimeMi(t[0], 'DELETE')) {
    const tb = tablo(o, t, kelimeMi(t[1], 'FROM') ? 2 : 1);
    if ((t[tb.son] && !kelimeMi(t[tb.son], 'WHERE')) || tb.dual || order >= 0) throw reddet();
    return { tur: 'DELETE', blok: 'DEL$1', ...govde(tb) };
  }
  if (kelimeMi(t[0], 'INSERT') && kelimeMi(t[1], 'INTO')) {
    const tb = tablo(o, t, 2);
    let i = tb.son;
    if (tb.dual || tb.takma) throw reddet();
    if (opMu(t[i], '(')) i = kapanisBul(t, i) + 1;
    if (!kelimeMi(t[i], 'VALUES')) throw reddet();
    return { tur: 'INSERT', blok: 'INS$1', tb, kosul: [], nerede: '' };
  }
  throw reddet();
}

// The access path: an index whose leading column the conjuncts compare for equality.
function erisim(o, tb, kosul) {
  const esit = new Set(kosul.filter((k) => k.op === '=').map((k) => k.kolon));
  const indeksler = o.db.prepare('SELECT name, "unique" AS tek FROM pragma_index_list(?, ?)').all(tb.ad, tb.sema).map((i) => ({
    ad: i.name, tek: Boolean(Number(i.tek)),
    kolonlar: o.db.prepare('SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno').all(i.name, tb.sema).map((r) => r.name),
  }));
  const aday = indeksler.filter((i) => esit.has(i.kolonlar[0]))
    .map((i) => ({ ...i, tam: i.tek && i.kolonlar.every((k) => esit.has(k)) }))
    .sort((a, b) => Number(b.tam) - Number(a.tam));
  const i = aday[0];
  if (!i) return null;
  return { ad: indeksAdi(o, tb, i), tam: i.tam, kolonlar: i.kolonlar };
}

// A primary key's or unique constraint's index has SQLite's name here; Oracle's has the
// constraint's name.
function indeksAdi(o, tb, i) {
  if (!/^sqlite_autoindex_/.test(i.ad)) return i.ad;
  const sql = o.db.prepare(`SELECT sql FROM ${q(tb.sema)}.sqlite_master WHERE type = 'table' AND name = ?`).get(tb.ad)?.sql ?? '';
  const k = tabloKisitlari(sql, tb.ad).find((x) => (x.tur === 'P' || x.tur === 'U')
    && x.kolonlar.length === i.kolonlar.length && x.kolonlar.every((c, n) => c === i.kolonlar[n]));
  return k?.ad ?? i.ad;
}

// The rows the statement reaches, counted with its own condition, and the table's average
// stored row length.
async function sayim(o, tb, nerede, sorgu) {
  if (tb.dual) return { satir: 1, uzunluk: null, tablo: 0 };
  const kaynak = `${q(tb.sema)}.${q(tb.ad)}${tb.takma ? ` ${q(tb.takma)}` : ''}`;
  const r = await sorgu(o, `SELECT COUNT(*) FROM ${kaynak} ${nerede}`, new Map(), true);
  const kolonlar = o.db.prepare('SELECT name FROM pragma_table_info(?, ?)').all(tb.ad, tb.sema).map((x) => x.name);
  const boy = kolonlar.map((k) => `COALESCE(LENGTH(CAST(${q(k)} AS BLOB)), 0) + 1`).join(' + ') || '0';
  const tum = o.db.prepare(`SELECT COUNT(*) AS n, SUM(${boy}) AS b FROM ${q(tb.sema)}.${q(tb.ad)}`).get();
  const n = Number(tum.n);
  const b = Number(tum.b ?? 0);
  // an optimizer's estimate is never below one row
  return { satir: Math.max(1, Number(r.satirlar[0][0])), uzunluk: n ? Math.ceil(b / n) : kolonlar.length, tablo: b };
}

function planNo(o) {
  const sys = o.ornek.sys;
  sys.prepare(`INSERT INTO "SAYAC$" (AD, DEGER) VALUES ('PLAN_ID', 1) ON CONFLICT(AD) DO UPDATE SET DEGER = DEGER + 1`).run();
  return Number(sys.prepare(`SELECT DEGER FROM "SAYAC$" WHERE AD = 'PLAN_ID'`).pluck().get());
}

// EXPLAIN PLAN …: the plan lines written into the plan table in the session's transaction.
export async function aciklaPlan(o, sql, t, { sorgu, yazarak, sinyal }) {
  if (!kelimeMi(t[1], 'PLAN')) throw oraHatasi(905);
  let i = 2;
  let kimlik = null;
  if (kelimeMi(t[i], 'SET')) {
    if (!kelimeMi(t[i + 1], 'STATEMENT_ID') || !opMu(t[i + 2], '=') || t[i + 3]?.tur !== 'metin') throw oraHatasi(905);
    kimlik = t[i + 3].deger === '' ? null : t[i + 3].deger;
    i += 4;
  }
  let hedef = 'temp."PLAN_TABLE"';
  if (kelimeMi(t[i], 'INTO')) {
    let sema = o.sema;
    let ad = adi(t[i + 1]);
    i += 2;
    if (opMu(t[i], '.')) { sema = ad; ad = adi(t[i + 1]); i += 2; }
    if (!(sema === o.sema && ad === 'PLAN_TABLE')) {
      let var_ = null;
      try { var_ = o.db.prepare(`SELECT 1 FROM ${q(sema)}.sqlite_master WHERE type = 'table' AND name = ?`).get(ad); } catch { /* none */ }
      if (!var_) throw oraHatasi(942, { offset: t[i - 1].bas });
      hedef = `${q(sema)}.${q(ad)}`;
    }
  }
  if (!kelimeMi(t[i], 'FOR') || !t[i + 1]) throw oraHatasi(905);
  const govdeSql = sql.slice(t[i + 1].bas).replace(/;\s*$/, '');
  const g = anlamli(sozcukle(govdeSql));
  while (g.length && opMu(g[g.length - 1], ';')) g.pop();
  const p = cozumle(o, govdeSql, g);
  const sayi = await sayim(o, p.tb, p.nerede, sorgu);
  const takma = `${p.tb.takma ?? (p.tb.dual ? 'DUAL' : p.tb.ad)}@${p.blok}`;
  const tablolar = [];
  const maliyet = (bayt) => Math.max(1, Math.ceil(bayt / BLOK));
  const tumMaliyet = Math.max(2, maliyet(sayi.tablo) + 1);
  const predikat = (liste) => (liste.length ? liste.map((k) => k.metin).join(' AND ') : null);
  const satirlar = [];
  const ekle = (x) => satirlar.push({ ...x, ID: satirlar.length });
  const bayt = sayi.uzunluk === null ? null : sayi.satir * sayi.uzunluk;
  if (p.tur === 'INSERT') {
    ekle({ OPERATION: 'INSERT STATEMENT', PARENT_ID: null, DEPTH: 0, COST: 1, CARDINALITY: 1, BYTES: sayi.uzunluk || 1, OPTIMIZER: 'ALL_ROWS' });
    ekle({ OPERATION: 'LOAD TABLE CONVENTIONAL', PARENT_ID: 0, DEPTH: 1, OBJECT_OWNER: p.tb.sema, OBJECT_NAME: p.tb.ad, OBJECT_ALIAS: takma, OBJECT_INSTANCE: 1, QBLOCK_NAME: p.blok });
  } else {
    const kok = { OPERATION: `${p.tur} STATEMENT`, PARENT_ID: null, DEPTH: 0, CARDINALITY: p.toplama ? 1 : sayi.satir, BYTES: p.toplama ? sayi.uzunluk : bayt, OPTIMIZER: 'ALL_ROWS' };
    ekle(kok);
    let ust = 0;
    let derinlik = 1;
    if (p.tur !== 'SELECT') {
      ekle({ OPERATION: p.tur, PARENT_ID: 0, DEPTH: 1, OBJECT_OWNER: p.tb.sema, OBJECT_NAME: p.tb.ad, QBLOCK_NAME: p.blok, COST: null, CARDINALITY: null, BYTES: null });
      ust = 1;
      derinlik = 2;
    } else if (p.toplama || p.sirali) {
      ekle({ OPERATION: 'SORT', OPTIONS: p.toplama ? 'AGGREGATE' : 'ORDER BY', PARENT_ID: 0, DEPTH: 1, CARDINALITY: p.toplama ? 1 : sayi.satir, BYTES: p.toplama ? sayi.uzunluk : bayt, QBLOCK_NAME: p.blok, sirala: !p.toplama });
      ust = 1;
      derinlik = 2;
    }
    let c;
    if (p.tb.dual) {
      ekle({ OPERATION: 'FAST DUAL', PARENT_ID: ust, DEPTH: derinlik, COST: 2, CARDINALITY: 1, QBLOCK_NAME: p.blok });
      c = 2;
    } else {
      const ix = erisim(o, p.tb, p.kosul);
      if (!ix) {
        c = tumMaliyet;
        ekle({ OPERATION: 'TABLE ACCESS', OPTIONS: 'FULL', PARENT_ID: ust, DEPTH: derinlik, OBJECT_OWNER: p.tb.sema, OBJECT_NAME: p.tb.ad, OBJECT_TYPE: 'TABLE', OBJECT_ALIAS: takma, OBJECT_INSTANCE: p.tur === 'SELECT' ? 1 : null, COST: c, CARDINALITY: sayi.satir, BYTES: bayt, FILTER_PREDICATES: predikat(p.kosul), QBLOCK_NAME: p.blok });
      } else {
        const erisen = p.kosul.filter((k) => k.op === '=' && ix.kolonlar.includes(k.kolon));
        const suzen = p.kosul.filter((k) => !erisen.includes(k));
        const tcost = ix.tam ? 1 : 2;
        c = tcost;
        ekle({ OPERATION: 'TABLE ACCESS', OPTIONS: ix.tam ? 'BY INDEX ROWID' : 'BY INDEX ROWID BATCHED', PARENT_ID: ust, DEPTH: derinlik, OBJECT_OWNER: p.tb.sema, OBJECT_NAME: p.tb.ad, OBJECT_TYPE: 'TABLE', OBJECT_ALIAS: takma, OBJECT_INSTANCE: p.tur === 'SELECT' ? 1 : null, COST: tcost, CARDINALITY: sayi.satir, BYTES: bayt, FILTER_PREDICATES: predikat(suzen), QBLOCK_NAME: p.blok });
        ekle({ OPERATION: 'INDEX', OPTIONS: ix.tam ? 'UNIQUE SCAN' : 'RANGE SCAN', PARENT_ID: satirlar.length - 1, DEPTH: derinlik + 1, OBJECT_OWNER: p.tb.sema, OBJECT_NAME: ix.ad, OBJECT_TYPE: ix.tam ? 'INDEX (UNIQUE)' : 'INDEX', OBJECT_ALIAS: takma, COST: ix.tam ? 0 : 1, CARDINALITY: sayi.satir, SEARCH_COLUMNS: erisen.length, ACCESS_PREDICATES: predikat(erisen), QBLOCK_NAME: p.blok });
      }
    }
    // each line costs what its children cost; a sort one more
    for (let k = satirlar.length - 1; k >= 0; k--) {
      const x = satirlar[k];
      if (x.COST === null) continue;
      if (x.COST === undefined) x.COST = c + (x.sirala ? 1 : 0);
      c = x.COST;
    }
  }
  const no = planNo(o);
  const zaman = o.simdi();
  // POSITION: the order among siblings; the statement line holds the plan's cost
  const kolonlar = o.db.prepare(`SELECT name FROM pragma_table_info(?, ?)`).all(...(hedef.startsWith('temp.') ? ['PLAN_TABLE', 'temp'] : hedef.split('.').map((x) => x.slice(1, -1)).reverse()))
    .map((r) => r.name).filter((k) => PLAN_KOLONLARI.some(([a]) => a === k));
  const ekleSt = `INSERT INTO ${hedef} (${kolonlar.map(q).join(', ')}) VALUES (${kolonlar.map(() => '?').join(', ')})`;
  await yazarak(o, sinyal, () => {
    const st = o.db.prepare(ekleSt);
    for (const x of satirlar) {
      const deger = {
        ...x, sirala: undefined, STATEMENT_ID: kimlik, PLAN_ID: no, TIMESTAMP: zaman, POSITION: x.ID === 0 ? x.COST : 1,
        IO_COST: x.COST ?? null, CPU_COST: null, TIME: x.COST ? 1 : null,
      };
      st.run(kolonlar.map((k) => (deger[k] === undefined ? null : deger[k])));
    }
  });
  return { tur: 'dml', etkilenen: 0 };
}
