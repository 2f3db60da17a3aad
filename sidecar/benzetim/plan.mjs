// EXPLAIN PLAN [SET STATEMENT_ID = '…'] [INTO table] FOR statement, and the plan table.
//
// PLAN_TABLE is, as in Oracle, a table private to the session that keeps its rows across
// commits (Oracle: a public synonym for a global temporary table); here a temporary table of the
// session's connection. Its rows are written in the session's transaction like any DML.
// A PLAN_TABLE of the user's own schema keeps its columns' lengths: a name longer than the
// 30 bytes of an old layout's OBJECT_NAME does not fit (ORA-12899), as in Oracle.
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
// an optimizer with exact statistics makes). An EXPLAIN PLAN may also compare a column for
// equality with a bind variable: Oracle peeks no value there and takes the bind as VARCHAR2, so
// a NUMBER column is compared with TO_NUMBER(:B) (its index still usable) and the estimate is the
// column's non-null rows over its distinct values; a DATE column (EXPLAIN PLAN does not support
// the implicit conversion of a date bind) and any other use of a bind in the WHERE clause are
// refused. COST, BYTES and TIME are the simulation's own
// figures: a cost of one per 8 KB block read (at least 2 for a full scan), bytes as rows times
// the average stored row length. The counted cardinality is at least 1, as an optimizer's is. Joins, subqueries, views, grouping, binds (but for the
// equality above) and any other condition are refused with ORA-03001.

import { sozcukle, anlamli, kelimeMi, opMu, adi, derinlikler, kapanisBul } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tabloKisitlari } from './kisitlar.mjs';
import { tipCoz } from './tipler.mjs';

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
export function planTablosuKur(db, ornek) {
  // an instance set up without the shared plan table (catplan.sql not run)
  if (ornek?.tanim?.planTablosuYok) return;
  db.exec(`CREATE TEMP TABLE IF NOT EXISTS "PLAN_TABLE" (${PLAN_KOLONLARI.map(([a, t]) => `"${a}" ${t}`).join(', ')})`);
}

const reddet = () => oraHatasi(3001);
const q = (x) => `"${String(x).replace(/"/g, '""')}"`;
const BLOK = 8192;

// The conjuncts of a WHERE clause as Oracle prints predicates ("COL"=literal, AND between),
// each with its column and operator; anything else is refused.
function kosullar(t, alias, sql) {
  if (!t.length) return [];
  const parcalar = [[]];
  for (const x of t) {
    if (kelimeMi(x, 'AND')) parcalar.push([]);
    else parcalar[parcalar.length - 1].push(x);
  }
  const kaynak = (p) => (p.length ? sql.slice(p[0].bas, p[p.length - 1].son) : '');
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
      return { kolon: ad, op: 'IS', metin: `"${ad}" IS ${kalan.length === 3 ? 'NOT ' : ''}NULL`, kaynak: kaynak(p) };
    }
    // an equality with a bind: its text depends on the column's type, set by the caller
    if (kalan.length === 2 && kalan[1].tur === 'bind' && opMu(kalan[0], '=')) return { kolon: ad, op: '=', bind: kalan[1].deger, kaynak: kaynak(p) };
    if (kalan.length !== 2 || !literal(kalan[1])) throw reddet();
    if (kelimeMi(kalan[0], 'LIKE')) return { kolon: ad, op: 'LIKE', metin: `"${ad}" LIKE ${yaz(kalan[1])}`, kaynak: kaynak(p) };
    if (!opMu(kalan[0], '=', '<>', '!=', '^=', '<', '>', '<=', '>=')) throw reddet();
    const op = opMu(kalan[0], '!=', '^=') ? '<>' : kalan[0].v;
    return { kolon: ad, op, metin: `"${ad}"${op}${yaz(kalan[1])}`, kaynak: kaynak(p) };
  });
}

// The predicate of "column = :bind" as Oracle prints it for a bind of unknown value, which it
// takes as VARCHAR2: a character column compared as it is, a number column with the bind
// converted (so its index stays usable); anything else is refused.
function bindKosulu(o, tb, k) {
  const tip = String(o.db.prepare('SELECT type FROM pragma_table_info(?, ?) WHERE name = ?').get(tb.ad, tb.sema, k.kolon)?.type ?? '').toUpperCase();
  const bind = `:${k.bind}`;
  if (/^(VARCHAR2|VARCHAR|CHAR)\b/.test(tip)) return { ...k, metin: `"${k.kolon}"=${bind}` };
  if (/^(NUMBER|INTEGER|INT|SMALLINT|FLOAT|DECIMAL)\b/.test(tip)) return { ...k, metin: `"${k.kolon}"=TO_NUMBER(${bind})` };
  throw reddet();
}

// The share of a table's rows that "column = :bind" keeps with no value to look at: the
// column's non-null rows over its distinct values, over all rows.
function bindSeciciligi(o, tb, kolon) {
  const r = o.db.prepare(`SELECT COUNT(*) AS n, COUNT(${q(kolon)}) AS dolu, COUNT(DISTINCT ${q(kolon)}) AS farkli FROM ${q(tb.sema)}.${q(tb.ad)}`).get();
  const n = Number(r.n);
  const farkli = Number(r.farkli);
  if (!n || !farkli) return 0;
  return Number(r.dolu) / n / farkli;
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
function cozumle(o, sql, t, bindli) {
  const d = derinlikler(t);
  if (!bindli && t.some((x) => x.tur === 'bind')) throw reddet();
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
    const kosul = kosullar(nerede, tb.takma ?? tb.ad, sql).map((k) => (k.bind === undefined ? k : bindKosulu(o, tb, k)));
    // the rows are counted with the conjuncts that have values; those with binds are estimated
    const degerli = kosul.filter((k) => k.bind === undefined);
    const bagli = kosul.filter((k) => k.bind !== undefined);
    const metin = where < 0 ? '' : bagli.length === 0 ? sql.slice(t[where].bas, kosulSonu < t.length ? t[kosulSonu].bas : sql.length)
      : degerli.length ? `WHERE ${degerli.map((k) => k.kaynak).join(' AND ')}` : '';
    return { tb, kosul, bagli, nerede: metin };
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
  if (tb.dual) return { satir: 1, gercek: 1, uzunluk: null, tablo: 0 };
  const kaynak = `${q(tb.sema)}.${q(tb.ad)}${tb.takma ? ` ${q(tb.takma)}` : ''}`;
  const r = await sorgu(o, `SELECT COUNT(*) FROM ${kaynak} ${nerede}`, new Map(), true);
  const kolonlar = o.db.prepare('SELECT name FROM pragma_table_info(?, ?)').all(tb.ad, tb.sema).map((x) => x.name);
  const boy = kolonlar.map((k) => `COALESCE(LENGTH(CAST(${q(k)} AS BLOB)), 0) + 1`).join(' + ') || '0';
  const tum = o.db.prepare(`SELECT COUNT(*) AS n, SUM(${boy}) AS b FROM ${q(tb.sema)}.${q(tb.ad)}`).get();
  const n = Number(tum.n);
  const b = Number(tum.b ?? 0);
  // an optimizer's estimate is never below one row
  return { satir: Math.max(1, Number(r.satirlar[0][0])), gercek: Number(r.satirlar[0][0]), uzunluk: n ? Math.ceil(b / n) : kolonlar.length, tablo: b };
}

function planNo(o) {
  const sys = o.ornek.sys;
  sys.prepare(`INSERT INTO "SAYAC$" (AD, DEGER) VALUES ('PLAN_ID', 1) ON CONFLICT(AD) DO UPDATE SET DEGER = DEGER + 1`).run();
  return Number(sys.prepare(`SELECT DEGER FROM "SAYAC$" WHERE AD = 'PLAN_ID'`).pluck().get());
}

// The plan lines of a statement (with their costs), as the session's schema `sema` parses it.
// gercek: each line also gets GERCEK, the rows it produced (the counts before the estimate's
// floor of one row).
// bindli: the statement is explained, not run, so an equality with a bind has no value to count
// with (EXPLAIN PLAN); the plans of cursors that ran never take binds here.
export async function planSatirlari(o, govdeSqlIlk, { sorgu, sema = o.sema, gercek = false, bindli = false }) {
  const govdeSql = govdeSqlIlk.replace(/;\s*$/, '');
  const g = anlamli(sozcukle(govdeSql));
  while (g.length && opMu(g[g.length - 1], ';')) g.pop();
  const os = sema === o.sema ? o : Object.create(o, { sema: { value: sema } });
  if (birlesimMi(g)) return birlesimPlani(os, govdeSql, g, sorgu, gercek);
  const p = cozumle(os, govdeSql, g, bindli && !gercek);
  let sayi = await sayim(o, p.tb, p.nerede, sorgu);
  if (p.bagli?.length) {
    let oran = 1;
    for (const k of p.bagli) oran *= bindSeciciligi(os, p.tb, k.kolon);
    const tahmin = Math.max(1, Math.round(sayi.gercek * oran));
    sayi = { ...sayi, satir: tahmin, gercek: tahmin };
  }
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
  if (gercek) {
    const kok = sayi.gercek;
    for (const x of satirlar) x.GERCEK = x.OPERATION === 'SORT' && x.OPTIONS === 'AGGREGATE' ? 1 : x.ID === 0 && p.toplama ? 1 : kok;
  }
  return satirlar.map((x) => ({ ...x, sirala: undefined }));
}

// EXPLAIN PLAN …: the plan lines written into the plan table in the session's transaction.
export async function aciklaPlan(o, sql, t, { sorgu, yazarak, sinyal, bindler = new Map() }) {
  if (!kelimeMi(t[1], 'PLAN')) throw oraHatasi(905);
  // whether the server asks values of an explained statement's placeholders is not documented:
  // the program binds NULL to each, and a statement without them is refused rather than answered
  for (const x of t) if (x.tur === 'bind' && !bindler.has(x.deger)) throw reddet();
  let i = 2;
  let kimlik = null;
  if (kelimeMi(t[i], 'SET')) {
    if (!kelimeMi(t[i + 1], 'STATEMENT_ID') || !opMu(t[i + 2], '=') || t[i + 3]?.tur !== 'metin') throw oraHatasi(905);
    kimlik = t[i + 3].deger === '' ? null : t[i + 3].deger;
    i += 4;
  }
  // a PLAN_TABLE of the user's own schema (the old layout some schemas keep) stands before the
  // instance's shared one
  const kendi = o.db.prepare(`SELECT 1 FROM ${q(o.sema)}.sqlite_master WHERE type = 'table' AND name = 'PLAN_TABLE'`).get();
  const ortak = o.db.prepare(`SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = 'PLAN_TABLE'`).get();
  let hedef = kendi ? `${q(o.sema)}."PLAN_TABLE"` : ortak ? 'temp."PLAN_TABLE"' : null;
  if (kelimeMi(t[i], 'INTO')) {
    let sema = o.sema;
    let ad = adi(t[i + 1]);
    i += 2;
    if (opMu(t[i], '.')) { sema = ad; ad = adi(t[i + 1]); i += 2; }
    if (!(sema === o.sema && ad === 'PLAN_TABLE')) {
      let var_ = null;
      try { var_ = o.db.prepare(`SELECT 1 FROM ${q(sema)}.sqlite_master WHERE type = 'table' AND name = ?`).get(ad); } catch { /* none */ }
      // a plan table named by INTO that is not there is its own error, not ORA-00942
      if (!var_) throw oraHatasi(2404, { offset: t[i - 1].bas });
      hedef = `${q(sema)}.${q(ad)}`;
    }
  }
  if (!kelimeMi(t[i], 'FOR') || !t[i + 1]) throw oraHatasi(905);
  if (hedef === null) throw oraHatasi(2402);
  const satirlar = await planSatirlari(o, sql.slice(t[i + 1].bas), { sorgu, bindli: true });
  const no = planNo(o);
  const zaman = o.simdi();
  // POSITION: the order among siblings; the statement line holds the plan's cost
  const [hedefAd, hedefSema] = hedef.startsWith('temp.') ? ['PLAN_TABLE', 'temp'] : hedef.split('.').map((x) => x.slice(1, -1).toUpperCase()).reverse();
  const tanimlar = o.db.prepare(`SELECT name, type FROM pragma_table_info(?, ?)`).all(hedefAd, hedefSema)
    .filter((r) => PLAN_KOLONLARI.some(([a]) => a === r.name));
  const kolonlar = tanimlar.map((r) => r.name);
  // a plan table of an older layout keeps its narrower columns: a longer value does not fit
  const siniri = new Map(tanimlar.map((r) => [r.name, tipCoz(r.type)]).filter(([, tp]) => tp && /CHAR/.test(tp.ad) && tp.uzunluk));
  const sahip = hedefSema === 'temp' ? 'SYS' : hedefSema;
  const tabloAdi = hedefSema === 'temp' ? 'PLAN_TABLE$' : hedefAd;
  for (const x of satirlar) {
    for (const [k, tp] of siniri) {
      const v = x[k];
      if (typeof v !== 'string') continue;
      const boy = tp.karakter ? [...v].length : Buffer.byteLength(v, 'utf8');
      if (boy > tp.uzunluk) throw oraHatasi(12899, { args: [`"${sahip}"."${tabloAdi}"."${k}"`, boy, tp.uzunluk] });
    }
  }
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

// ---------------------------------------------------------------------------------------------
// Joins and grouping: SELECT over two or three tables joined on equalities (in FROM a, b WHERE
// … or FROM a JOIN b ON …), with conditions on single tables beside them, and GROUP BY and
// ORDER BY over one table or the join. A table is joined by NESTED LOOPS when an index of it
// leads with its join column, else by HASH JOIN with the smaller row source built first.

function birlesimMi(t) {
  if (!kelimeMi(t[0], 'SELECT')) return false;
  const d = derinlikler(t);
  const from = t.findIndex((x, i) => d[i] === 0 && kelimeMi(x, 'FROM'));
  if (from < 0) return false;
  let son = t.findIndex((x, i) => i > from && d[i] === 0 && kelimeMi(x, 'WHERE', 'GROUP', 'ORDER', 'HAVING', 'UNION', 'MINUS', 'INTERSECT', 'FETCH', 'OFFSET', 'CONNECT', 'START', 'FOR'));
  if (son < 0) son = t.length;
  const kaynak = t.slice(from + 1, son);
  const dk = derinlikler(kaynak);
  return kaynak.some((x, i) => dk[i] === 0 && (opMu(x, ',') || kelimeMi(x, 'JOIN')))
    || t.some((x, i) => d[i] === 0 && kelimeMi(x, 'GROUP'));
}

const AYRILMIS = new Set(['WHERE', 'GROUP', 'ORDER', 'JOIN', 'INNER', 'LEFT', 'RIGHT', 'FULL', 'CROSS', 'NATURAL', 'ON', 'USING', 'HAVING']);

// A column reference of the conjunct: [alias.]column.
function kolonRef(p, i) {
  const a = p[i];
  if (!a || !(a.tur === 'kelime' || a.tur === 'tirnakli')) return null;
  if (opMu(p[i + 1], '.')) {
    const b = p[i + 2];
    if (!b || !(b.tur === 'kelime' || b.tur === 'tirnakli')) return null;
    return { takma: adi(a), kolon: adi(b), son: i + 3 };
  }
  if (a.tur === 'kelime' && ['NULL', 'ROWNUM', 'ROWID', 'LEVEL', 'SYSDATE', 'USER'].includes(a.deger)) return null;
  return { takma: null, kolon: adi(a), son: i + 1 };
}

async function birlesimPlani(o, sql, t, sorgu, gercek) {
  const d = derinlikler(t);
  const ust = (kelime) => t.findIndex((x, i) => d[i] === 0 && kelimeMi(x, kelime));
  if (t.some((x) => x.tur === 'bind')) throw reddet();
  if (t.filter((x) => kelimeMi(x, 'SELECT')).length !== 1) throw reddet();
  if (t.some((x, i) => d[i] === 0 && kelimeMi(x, 'HAVING', 'CONNECT', 'START', 'UNION', 'INTERSECT', 'MINUS', 'DISTINCT', 'UNIQUE', 'FETCH', 'OFFSET', 'FOR', 'LEFT', 'RIGHT', 'FULL', 'CROSS', 'NATURAL', 'USING', 'OUTER'))) throw reddet();
  if (t.some((x) => kelimeMi(x, 'OVER', 'ROWNUM', 'PRIOR', 'LEVEL') || opMu(x, '(+)'))) throw reddet();
  const from = ust('FROM');
  if (from < 0) throw oraHatasi(923);
  const where = ust('WHERE');
  const group = ust('GROUP');
  const order = ust('ORDER');
  const bitisler = [where, group, order].filter((x) => x > from);
  const kaynakSonu = bitisler.length ? Math.min(...bitisler) : t.length;
  // the tables and the ON conditions
  const tablolar = [];
  const kosulTok = [];
  let i = from + 1;
  while (i < kaynakSonu) {
    if (tablolar.length) {
      if (opMu(t[i], ',')) i++;
      else if (kelimeMi(t[i], 'JOIN')) i++;
      else if (kelimeMi(t[i], 'INNER') && kelimeMi(t[i + 1], 'JOIN')) i += 2;
      else throw reddet();
    }
    const tb = tablo(o, t, i);
    if (tb.dual) throw reddet();
    if (tb.takma && AYRILMIS.has(tb.takma)) { tb.takma = null; tb.son--; }
    tablolar.push(tb);
    i = tb.son;
    if (kelimeMi(t[i], 'ON')) {
      let j = i + 1;
      while (j < kaynakSonu && !kelimeMi(t[j], 'JOIN', 'INNER') && !opMu(t[j], ',')) j++;
      if (kosulTok.length) kosulTok.push({ tur: 'kelime', deger: 'AND', v: 'AND' });
      kosulTok.push(...t.slice(i + 1, j));
      i = j;
    }
  }
  if (tablolar.length > 3) throw reddet();
  const adlar = tablolar.map((x) => x.takma ?? x.ad);
  if (new Set(adlar).size !== adlar.length) throw reddet();
  const whereSonu = [group, order].filter((x) => x > where);
  if (where >= 0) {
    if (kosulTok.length) kosulTok.push({ tur: 'kelime', deger: 'AND', v: 'AND' });
    kosulTok.push(...t.slice(where + 1, whereSonu.length ? Math.min(...whereSonu) : t.length));
  }
  if (kosulTok.some((x) => opMu(x, '(', ')'))) throw reddet();
  const kolonlariOf = (tb) => o.db.prepare('SELECT name FROM pragma_table_info(?, ?)').all(tb.ad, tb.sema).map((r) => r.name);
  const tkol = tablolar.map(kolonlariOf);
  const bul = (ref) => {
    if (ref.takma) {
      const k = adlar.indexOf(ref.takma);
      if (k < 0 || !tkol[k].includes(ref.kolon)) throw reddet();
      return k;
    }
    const adaylar = tkol.map((c, k) => (c.includes(ref.kolon) ? k : -1)).filter((k) => k >= 0);
    if (adaylar.length !== 1) throw reddet();
    return adaylar[0];
  };
  const literal = (x) => x && (x.tur === 'sayi' || x.tur === 'metin');
  const yaz = (x) => (x.tur === 'metin' ? `'${x.deger.replace(/'/g, "''")}'` : x.v);
  const nitelikli = (k, kolon) => `"${adlar[k]}"."${kolon}"`;
  const metin = (p) => sql.slice(p[0].bas, p[p.length - 1].son);
  const baglar = [];
  const suzgecler = tablolar.map(() => []);
  const parcalar = kosulTok.length ? [[]] : [];
  for (const x of kosulTok) {
    if (kelimeMi(x, 'AND')) parcalar.push([]);
    else parcalar[parcalar.length - 1].push(x);
  }
  for (const p of parcalar) {
    if (kelimeMi(p, 'OR') || p.some((x) => kelimeMi(x, 'OR', 'NOT', 'IN', 'EXISTS', 'BETWEEN'))) throw reddet();
    const sol = kolonRef(p, 0);
    if (!sol) throw reddet();
    const k = bul(sol);
    const kalan = p.slice(sol.son);
    if (opMu(kalan[0], '=') && kalan.length >= 2) {
      const sag = kolonRef(kalan, 1);
      if (sag && sag.son === kalan.length) {
        const m = bul(sag);
        if (m === k) throw reddet();
        baglar.push({ a: k, ak: sol.kolon, b: m, bk: sag.kolon, metin: metin(p) });
        continue;
      }
    }
    if (kelimeMi(kalan[0], 'IS') && kelimeMi(kalan[kalan.length - 1], 'NULL') && (kalan.length === 2 || (kalan.length === 3 && kelimeMi(kalan[1], 'NOT')))) {
      suzgecler[k].push({ kolon: sol.kolon, op: 'IS', metin: `${nitelikli(k, sol.kolon)} IS ${kalan.length === 3 ? 'NOT ' : ''}NULL`, ham: metin(p) });
      continue;
    }
    if (kalan.length !== 2 || !literal(kalan[1])) throw reddet();
    if (kelimeMi(kalan[0], 'LIKE')) { suzgecler[k].push({ kolon: sol.kolon, op: 'LIKE', metin: `${nitelikli(k, sol.kolon)} LIKE ${yaz(kalan[1])}`, ham: metin(p) }); continue; }
    if (!opMu(kalan[0], '=', '<>', '!=', '^=', '<', '>', '<=', '>=')) throw reddet();
    const op = opMu(kalan[0], '!=', '^=') ? '<>' : kalan[0].v;
    suzgecler[k].push({ kolon: sol.kolon, op, metin: `${nitelikli(k, sol.kolon)}${op}${yaz(kalan[1])}`, ham: metin(p) });
  }
  // every table after the first is joined to one before it
  for (let k = 1; k < tablolar.length; k++) {
    if (!baglar.some((b) => (b.a === k && b.b < k) || (b.b === k && b.a < k))) throw reddet();
  }
  // the statement as a whole must be valid; its count is the root's rows
  const kaynakMetni = (ks) => ks.map((k) => `${q(tablolar[k].sema)}.${q(tablolar[k].ad)} ${q(adlar[k])}`).join(', ');
  const say = async (metinSql) => Number((await sorgu(o, metinSql, new Map(), true)).satirlar[0][0]);
  const toplamGercek = await say(`SELECT COUNT(*) FROM (${sql})`);
  const kumeSay = async (ks) => {
    const kos = [...baglar.filter((b) => ks.includes(b.a) && ks.includes(b.b)).map((b) => b.metin), ...ks.flatMap((k) => suzgecler[k].map((s) => s.ham))];
    return say(`SELECT COUNT(*) FROM ${kaynakMetni(ks)}${kos.length ? ` WHERE ${kos.join(' AND ')}` : ''}`);
  };
  const blok = 'SEL$1';
  const bilgi = [];
  for (let k = 0; k < tablolar.length; k++) {
    const tb = tablolar[k];
    const gercekSatir = await kumeSay([k]);
    const tum = o.db.prepare(`SELECT COUNT(*) AS n FROM ${q(tb.sema)}.${q(tb.ad)}`).get();
    const boy = tkol[k].map((c) => `COALESCE(LENGTH(CAST(${q(c)} AS BLOB)), 0) + 1`).join(' + ') || '0';
    const b = Number(o.db.prepare(`SELECT SUM(${boy}) AS b FROM ${q(tb.sema)}.${q(tb.ad)}`).get().b ?? 0);
    const n = Number(tum.n);
    bilgi.push({ gercek: gercekSatir, satir: Math.max(1, gercekSatir), uzunluk: n ? Math.ceil(b / n) : tkol[k].length, tablo: b });
  }
  // the access of one table: full scan with its conditions, or its index on the given equalities
  const erisimSatirlari = (k, esitlikler, disari) => {
    const tb = tablolar[k];
    const takma = `${adlar[k]}@${blok}`;
    const kosul = [...suzgecler[k], ...esitlikler];
    const ix = erisim(o, tb, kosul);
    const satir = disari.satir;
    const bayt = satir * bilgi[k].uzunluk;
    const ortak = { OBJECT_OWNER: tb.sema, OBJECT_NAME: tb.ad, OBJECT_TYPE: 'TABLE', OBJECT_ALIAS: takma, OBJECT_INSTANCE: k + 1, QBLOCK_NAME: blok, GERCEK: disari.gercek, BASLAMA: disari.baslama ?? 1 };
    if (!ix) {
      const c = Math.max(2, Math.max(1, Math.ceil(bilgi[k].tablo / BLOK)) + 1);
      return { cost: c, satirlar: [{ ...ortak, OPERATION: 'TABLE ACCESS', OPTIONS: 'FULL', COST: c, CARDINALITY: satir, BYTES: bayt, FILTER_PREDICATES: [...suzgecler[k], ...esitlikler.filter((e) => !e.baglanti)].map((x) => x.metin).join(' AND ') || null, alt: [] }] };
    }
    const erisen = kosul.filter((x) => x.op === '=' && ix.kolonlar.includes(x.kolon));
    const suzen = kosul.filter((x) => !erisen.includes(x));
    const c = ix.tam ? 1 : 2;
    return {
      cost: c,
      satirlar: [{
        ...ortak, OPERATION: 'TABLE ACCESS', OPTIONS: ix.tam ? 'BY INDEX ROWID' : 'BY INDEX ROWID BATCHED', COST: c, CARDINALITY: satir, BYTES: bayt,
        FILTER_PREDICATES: suzen.map((x) => x.metin).join(' AND ') || null,
        alt: [{ OPERATION: 'INDEX', OPTIONS: ix.tam ? 'UNIQUE SCAN' : 'RANGE SCAN', OBJECT_OWNER: tb.sema, OBJECT_NAME: ix.ad, OBJECT_TYPE: ix.tam ? 'INDEX (UNIQUE)' : 'INDEX', OBJECT_ALIAS: takma, COST: ix.tam ? 0 : 1, CARDINALITY: satir, SEARCH_COLUMNS: erisen.length, ACCESS_PREDICATES: erisen.map((x) => x.metin).join(' AND '), QBLOCK_NAME: blok, GERCEK: disari.gercek, BASLAMA: disari.baslama ?? 1, alt: [] }],
      }],
    };
  };
  // left-deep: the running row source joined with each next table
  let agac = erisimSatirlari(0, [], bilgi[0]);
  let kume = [0];
  let akan = bilgi[0];
  for (let k = 1; k < tablolar.length; k++) {
    const yeniKume = [...kume, k];
    const jg = await kumeSay(yeniKume);
    const j = { gercek: jg, satir: Math.max(1, jg) };
    const bu = baglar.filter((b) => (b.a === k && kume.includes(b.b)) || (b.b === k && kume.includes(b.a)))
      .map((b) => (b.a === k ? { kolon: b.ak, diger: nitelikli(b.b, b.bk) } : { kolon: b.bk, diger: nitelikli(b.a, b.ak) }));
    const esitlikler = bu.map((b) => ({ kolon: b.kolon, op: '=', baglanti: true, metin: `${nitelikli(k, b.kolon)}=${b.diger}` }));
    const ic = erisim(o, tablolar[k], esitlikler);
    const uzunluk = (akan.uzunluk ?? 0) + bilgi[k].uzunluk;
    if (ic) {
      // per probe: the join's rows over the outer rows
      const bas = { gercek: jg, satir: Math.max(1, Math.round(j.satir / akan.satir)), baslama: akan.gercek };
      const icAgac = erisimSatirlari(k, esitlikler, bas);
      const c = agac.cost + akan.satir * icAgac.cost;
      agac = { cost: c, satirlar: [{ OPERATION: 'NESTED LOOPS', COST: c, CARDINALITY: j.satir, BYTES: j.satir * uzunluk, GERCEK: jg, alt: [...agac.satirlar, ...icAgac.satirlar] }] };
    } else {
      const icAgac = erisimSatirlari(k, [], bilgi[k]);
      const c = agac.cost + icAgac.cost + 1;
      const sira = bilgi[k].satir < akan.satir ? [...icAgac.satirlar, ...agac.satirlar] : [...agac.satirlar, ...icAgac.satirlar];
      agac = { cost: c, satirlar: [{ OPERATION: 'HASH JOIN', COST: c, CARDINALITY: j.satir, BYTES: j.satir * uzunluk, ACCESS_PREDICATES: esitlikler.map((e) => e.metin).join(' AND '), GERCEK: jg, alt: sira }] };
    }
    kume = yeniKume;
    akan = { ...j, uzunluk };
  }
  const liste = t.slice(1, from);
  const toplama = liste.some((x, k) => kelimeMi(x, 'COUNT', 'SUM', 'MIN', 'MAX', 'AVG') && opMu(liste[k + 1], '('));
  const kokGercek = toplamGercek;
  const kok = Math.max(1, kokGercek);
  let ustSatir = agac.satirlar;
  let cost = agac.cost;
  if (group > 0) {
    cost += 1;
    ustSatir = [{ OPERATION: order > 0 ? 'SORT' : 'HASH', OPTIONS: 'GROUP BY', COST: cost, CARDINALITY: kok, BYTES: kok * (akan.uzunluk ?? 1), GERCEK: kokGercek, QBLOCK_NAME: blok, alt: ustSatir }];
  } else if (toplama) {
    ustSatir = [{ OPERATION: 'SORT', OPTIONS: 'AGGREGATE', COST: null, CARDINALITY: 1, BYTES: akan.uzunluk, GERCEK: 1, QBLOCK_NAME: blok, alt: ustSatir }];
  } else if (order > 0) {
    cost += 1;
    ustSatir = [{ OPERATION: 'SORT', OPTIONS: 'ORDER BY', COST: cost, CARDINALITY: kok, BYTES: kok * (akan.uzunluk ?? 1), GERCEK: kokGercek, QBLOCK_NAME: blok, alt: ustSatir }];
  }
  if (toplama && group < 0 && order > 0) throw reddet();
  const satirlar = [];
  const yerlestir = (x, ebeveyn, derinlik) => {
    const { alt, ...s } = x;
    const id = satirlar.length;
    satirlar.push({ ...s, ID: id, PARENT_ID: ebeveyn, DEPTH: derinlik, COST: s.COST === null ? cost : s.COST });
    for (const a of alt) yerlestir(a, id, derinlik + 1);
  };
  satirlar.push({ OPERATION: 'SELECT STATEMENT', ID: 0, PARENT_ID: null, DEPTH: 0, COST: cost, CARDINALITY: toplama && group < 0 ? 1 : kok, BYTES: (toplama && group < 0 ? 1 : kok) * (akan.uzunluk ?? 1), OPTIMIZER: 'ALL_ROWS', GERCEK: toplama && group < 0 ? 1 : kokGercek });
  for (const x of ustSatir) yerlestir(x, 0, 1);
  for (const x of satirlar) {
    if (!gercek) delete x.GERCEK;
    if (!gercek || x.BASLAMA === undefined) delete x.BASLAMA;
  }
  return satirlar;
}
