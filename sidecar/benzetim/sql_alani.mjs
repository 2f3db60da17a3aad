// The shared SQL area: the cursors of what the sessions of this process ran, as V$SQL,
// V$SQL_PLAN and V$SQL_PLAN_STATISTICS_ALL show them, DBMS_XPLAN.DISPLAY_CURSOR over them, and
// V$SESSION.SQL_ID of a running statement.
//
// A cursor is one text (its SQL_ID derived from the text as Oracle derives it) parsed under one
// schema; the same text parsed under another schema is another child. Its plan is the one the
// simulation's EXPLAIN PLAN gives (plan.mjs), worked out when the plan is first read (or, for a
// statement run with the gather_plan_statistics hint, when it runs, with the rows each step
// produced); a cursor whose plan the simulation cannot work out refuses, with ORA-03001, every
// read of its plan. ELAPSED_TIME and CPU_TIME are the measured time of the call; BUFFER_GETS is
// the plan's cost (the simulation's blocks read), DISK_READS 0 (everything is cached).
// The area holds at most SINIR cursors and SINIR_BAYT bytes of text; the least recently active
// are aged out first. Texts that carry a password (IDENTIFIED BY) are not kept.

import crypto from 'node:crypto';
import { sozcukle, anlamli, kelimeMi, opMu, kapanisBul, bolumle } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { planSatirlari } from './plan.mjs';
import { yurutmeBasladi, yurutmeBitti } from './izleme_gorunumleri.mjs';

const SINIR = 2000;
const SINIR_BAYT = 32 * 1024 * 1024;
const ABECE = '0123456789abcdfghjkmnpqrstuvwxyz';

// MD5 of the text and a NUL; the last 64 bits (two little-endian words) in base 32 are the
// SQL_ID, the last word the HASH_VALUE.
export function sqlKimligi(metin) {
  const h = crypto.createHash('md5').update(Buffer.concat([Buffer.from(metin, 'utf8'), Buffer.from([0])])).digest();
  const q3 = h.readUInt32LE(8);
  const q4 = h.readUInt32LE(12);
  let n = (BigInt(q3) << 32n) | BigInt(q4);
  let id = '';
  for (let i = 0; i < 13; i++) { id = ABECE[Number(n & 31n)] + id; n >>= 5n; }
  return { sqlId: id, hash: q4 };
}

function alan(ornek) {
  ornek.sqlAlani ??= { imlecler: new Map(), bayt: 0, adres: 0 };
  return ornek.sqlAlani;
}

// Ages out the least recently active cursors while the area is over its bounds. A cursor that a
// session is running is pinned, as Oracle pins a cursor in use: a statement's text stays
// readable in V$SQL for as long as it runs, whatever else the other sessions parse meanwhile.
function yasla(ornek, a) {
  if (a.imlecler.size <= SINIR && a.bayt <= SINIR_BAYT) return;
  const kullanilan = new Set();
  for (const x of ornek.canli?.values() ?? []) if (x.simdikiImlec) kullanilan.add(x.simdikiImlec);
  while (a.imlecler.size > SINIR || a.bayt > SINIR_BAYT) {
    let en = null;
    for (const x of a.imlecler.values()) if (!kullanilan.has(x) && (!en || x.sonEtkin < en.sonEtkin)) en = x;
    if (!en) break;
    a.imlecler.delete(en.anahtar);
    a.bayt -= en.metin.length;
  }
}

const IPUCU = /\/\*\+[^*]*\bgather_plan_statistics\b/i;

// The cursor of a statement about to run in session o: found or made, and named as the
// session's current statement.
export function imlecBasla(o, sql) {
  if (typeof sql !== 'string' || sql.length === 0 || /\bIDENTIFIED\s+BY\b/i.test(sql)) return null;
  const a = alan(o.ornek);
  const { sqlId, hash } = sqlKimligi(sql);
  const sema = o.sema;
  const anahtar = `${sqlId}/${sema}`;
  let x = a.imlecler.get(anahtar);
  if (!x) {
    let cocuk = 0;
    for (const y of a.imlecler.values()) if (y.sqlId === sqlId) cocuk = Math.max(cocuk, y.cocuk + 1);
    // the first word, past leading comments: a long script is not read whole for it
    const ilk = /^(?:\s|--[^\n]*(?:\n|$)|\/\*[\s\S]*?\*\/)*([A-Za-z]+)/.exec(sql)?.[1]?.toUpperCase();
    x = {
      anahtar, sqlId, hash, cocuk, metin: sql, sema, kullaniciNo: o.kullaniciNo ?? null, modul: o.modul ?? null,
      eylem: o.eylem ?? null, ilkYukleme: o.simdi(), calisma: 0, gecen: 0, satir: 0, getirme: 0, sonEtkin: 0,
      sonEtkinMetin: null, plan: undefined, istatistik: null, adres: (++a.adres).toString(16).toUpperCase().padStart(16, '0'),
      komut: KOMUTLAR[ilk] ?? 0, istatistikli: IPUCU.test(sql),
    };
    a.imlecler.set(anahtar, x);
    a.bayt += sql.length;
  }
  o.simdikiImlec = x;
  // a cursor is active from its start: the statement just parsed is the most recent, never the
  // one the area makes room by dropping
  x.sonEtkin = Date.now();
  x.sonEtkinMetin = o.simdi();
  yasla(o.ornek, a);
  if (o.gorunen) Object.assign(o.gorunen, { SQL_ID: x.sqlId, SQL_CHILD_NUMBER: x.cocuk });
  yurutmeBasladi(o, x);
  return { x, bas: process.hrtime.bigint() };
}

const KOMUTLAR = { SELECT: 3, WITH: 3, INSERT: 2, UPDATE: 6, DELETE: 7, MERGE: 189, CREATE: 1, DROP: 12, ALTER: 15, BEGIN: 47, DECLARE: 47, EXPLAIN: 50, COMMIT: 44, ROLLBACK: 45 };

// A call that failed with `hata`: a cursor it made and never ran (a statement that did not
// parse) is not kept, as Oracle keeps no cursor of a failed parse.
export function imlecBirak(o, b, hata = null) {
  o.simdikiImlec = null;
  yurutmeBitti(o, b.x, { hata });
  const a = alan(o.ornek);
  if (b.x.calisma === 0 && a.imlecler.get(b.x.anahtar) === b.x) {
    a.imlecler.delete(b.x.anahtar);
    a.bayt -= b.x.metin.length;
  }
}

// After the call: one execution more, its time and rows; a statement with the statistics hint
// gets the rows each plan step produced in this execution.
export async function imlecBitir(o, b, r, sorgu) {
  if (!b) return;
  o.simdikiImlec = null;
  const { x } = b;
  yurutmeBitti(o, x, { sonuc: r });
  const us = Number((process.hrtime.bigint() - b.bas) / 1000n);
  x.calisma++;
  x.gecen += us;
  x.getirme++;
  const satir = r?.tur === 'sorgu' ? (r.satirlar?.length ?? 0) : r?.tur === 'dml' ? Number(r.etkilenen ?? 0) : 0;
  x.satir += satir;
  x.sonEtkin = Date.now();
  x.sonEtkinMetin = o.simdi();
  o.sonImlec = x;
  if (x.istatistikli) {
    try {
      const p = await planSatirlari(o, x.metin, { sorgu, sema: x.sema, gercek: true });
      x.plan = p;
      x.istatistik = p.map((s) => ({ id: s.ID, satir: s.GERCEK ?? null, us, baslama: s.BASLAMA ?? 1 }));
      for (const s of p) { delete s.GERCEK; delete s.BASLAMA; }
    } catch {
      x.plan = null;
      x.istatistik = null;
    }
  }
}

async function planiHazirla(o, x, sorgu) {
  if (x.plan !== undefined) return;
  try {
    x.plan = await planSatirlari(o, x.metin, { sorgu, sema: x.sema });
  } catch {
    x.plan = null;
  }
}

export const SQL_ALANI_GORUNUMLERI = ['V$SQL', 'V$SQL_PLAN', 'V$SQL_PLAN_STATISTICS_ALL'];

const V_SQL_KOLONLARI = [
  'SQL_TEXT', 'SQL_FULLTEXT', 'SQL_ID', 'SHARABLE_MEM', 'PERSISTENT_MEM', 'RUNTIME_MEM', 'SORTS', 'LOADED_VERSIONS',
  'OPEN_VERSIONS', 'USERS_OPENING', 'FETCHES', 'EXECUTIONS', 'PX_SERVERS_EXECUTIONS', 'END_OF_FETCH_COUNT',
  'USERS_EXECUTING', 'LOADS', 'FIRST_LOAD_TIME', 'INVALIDATIONS', 'PARSE_CALLS', 'DISK_READS', 'DIRECT_WRITES',
  'DIRECT_READS', 'BUFFER_GETS', 'APPLICATION_WAIT_TIME', 'CONCURRENCY_WAIT_TIME', 'CLUSTER_WAIT_TIME',
  'USER_IO_WAIT_TIME', 'PLSQL_EXEC_TIME', 'JAVA_EXEC_TIME', 'ROWS_PROCESSED', 'COMMAND_TYPE', 'OPTIMIZER_MODE',
  'OPTIMIZER_COST', 'OPTIMIZER_ENV', 'OPTIMIZER_ENV_HASH_VALUE', 'PARSING_USER_ID', 'PARSING_SCHEMA_ID',
  'PARSING_SCHEMA_NAME', 'KEPT_VERSIONS', 'ADDRESS', 'TYPE_CHK_HEAP', 'HASH_VALUE', 'OLD_HASH_VALUE',
  'PLAN_HASH_VALUE', 'FULL_PLAN_HASH_VALUE', 'CHILD_NUMBER', 'SERVICE', 'SERVICE_HASH', 'MODULE', 'MODULE_HASH',
  'ACTION', 'ACTION_HASH', 'SERIALIZABLE_ABORTS', 'OUTLINE_CATEGORY', 'CPU_TIME', 'ELAPSED_TIME', 'OUTLINE_SID',
  'CHILD_ADDRESS', 'SQLTYPE', 'REMOTE', 'OBJECT_STATUS', 'LITERAL_HASH_VALUE', 'LAST_LOAD_TIME', 'IS_OBSOLETE',
  'IS_BIND_SENSITIVE', 'IS_BIND_AWARE', 'IS_SHAREABLE', 'CHILD_LATCH', 'SQL_PROFILE', 'SQL_PATCH',
  'SQL_PLAN_BASELINE', 'PROGRAM_ID', 'PROGRAM_LINE#', 'EXACT_MATCHING_SIGNATURE', 'FORCE_MATCHING_SIGNATURE',
  'LAST_ACTIVE_TIME',
];
// the plan's own columns, common to V$SQL_PLAN and V$SQL_PLAN_STATISTICS_ALL
const PLAN_KOLONLARI = [
  'ADDRESS', 'HASH_VALUE', 'SQL_ID', 'PLAN_HASH_VALUE', 'FULL_PLAN_HASH_VALUE', 'CHILD_ADDRESS', 'CHILD_NUMBER',
  'TIMESTAMP', 'OPERATION', 'OPTIONS', 'OBJECT_NODE', 'OBJECT#', 'OBJECT_OWNER', 'OBJECT_NAME', 'OBJECT_ALIAS',
  'OBJECT_TYPE', 'OPTIMIZER', 'ID', 'PARENT_ID', 'DEPTH', 'POSITION', 'SEARCH_COLUMNS', 'COST', 'CARDINALITY',
  'BYTES', 'OTHER_TAG', 'PARTITION_START', 'PARTITION_STOP', 'PARTITION_ID', 'OTHER', 'DISTRIBUTION', 'CPU_COST',
  'IO_COST', 'TEMP_SPACE', 'ACCESS_PREDICATES', 'FILTER_PREDICATES', 'PROJECTION', 'TIME', 'QBLOCK_NAME', 'REMARKS',
  'OTHER_XML',
];
const ISTATISTIK_KOLONLARI = [
  'EXECUTIONS', 'LAST_STARTS', 'STARTS', 'LAST_OUTPUT_ROWS', 'OUTPUT_ROWS', 'LAST_CR_BUFFER_GETS', 'CR_BUFFER_GETS',
  'LAST_CU_BUFFER_GETS', 'CU_BUFFER_GETS', 'LAST_DISK_READS', 'DISK_READS', 'LAST_DISK_WRITES', 'DISK_WRITES',
  'LAST_ELAPSED_TIME', 'ELAPSED_TIME',
];
// what identifies a plan line; every other column of a cursor without a known plan refuses
const PLAN_ANAHTARI = new Set(['ADDRESS', 'HASH_VALUE', 'SQL_ID', 'CHILD_ADDRESS', 'CHILD_NUMBER']);

const q = (x) => `"${x.replace(/"/g, '""')}"`;

// The temporary tables behind the views, and the views, in a new session's connection.
const METIN_KOLONLARI = new Set(['SQL_TEXT', 'SQL_ID', 'FIRST_LOAD_TIME', 'OPTIMIZER_MODE', 'PARSING_SCHEMA_NAME', 'ADDRESS',
  'TYPE_CHK_HEAP', 'SERVICE', 'MODULE', 'ACTION', 'OUTLINE_CATEGORY', 'CHILD_ADDRESS', 'REMOTE', 'OBJECT_STATUS',
  'LAST_LOAD_TIME', 'IS_OBSOLETE', 'IS_BIND_SENSITIVE', 'IS_BIND_AWARE', 'IS_SHAREABLE', 'SQL_PROFILE', 'SQL_PATCH',
  'SQL_PLAN_BASELINE', 'OPERATION', 'OPTIONS', 'OBJECT_NODE', 'OBJECT_OWNER', 'OBJECT_NAME', 'OBJECT_ALIAS',
  'OBJECT_TYPE', 'OPTIMIZER', 'OTHER_TAG', 'PARTITION_START', 'PARTITION_STOP', 'OTHER', 'DISTRIBUTION',
  'ACCESS_PREDICATES', 'FILTER_PREDICATES', 'PROJECTION', 'QBLOCK_NAME', 'REMARKS']);
const kolonTipi = (k) => {
  if (k === 'SQL_FULLTEXT' || k === 'OTHER_XML' || k === 'OPTIMIZER_ENV') return 'CLOB';
  if (k === 'LAST_ACTIVE_TIME' || k === 'TIMESTAMP') return 'DATE';
  return METIN_KOLONLARI.has(k) ? 'VARCHAR2(4000)' : 'NUMBER';
};
const tanim = (k) => `${q(k)} ${kolonTipi(k)}`;

export function sqlAlaniKur(db) {
  db.exec(`CREATE TEMP TABLE "SQL_T" (${V_SQL_KOLONLARI.map(tanim).join(', ')}, "BILINMIYOR" NUMBER)`);
  db.exec(`CREATE TEMP TABLE "SQLPLAN_T" (${[...PLAN_KOLONLARI, ...ISTATISTIK_KOLONLARI].map(tanim).join(', ')}, "BILINMIYOR" NUMBER, "ISTATISTIKLI" NUMBER)`);
  const reddet = (k, tablo) => (PLAN_ANAHTARI.has(k) ? q(k) : `CASE WHEN ${tablo}."BILINMIYOR" = 1 THEN ORA_PLAN_BILINMIYOR() ELSE ${q(k)} END AS ${q(k)}`);
  db.exec(`CREATE TEMP VIEW "V$SQL" AS SELECT ${V_SQL_KOLONLARI.map((k) => (['PLAN_HASH_VALUE', 'FULL_PLAN_HASH_VALUE', 'OPTIMIZER_COST'].includes(k) ? reddet(k, '"SQL_T"') : q(k))).join(', ')} FROM temp."SQL_T"`);
  db.exec(`CREATE TEMP VIEW "V$SQL_PLAN" AS SELECT ${PLAN_KOLONLARI.map((k) => reddet(k, '"SQLPLAN_T"')).join(', ')}, 0 AS CON_ID FROM temp."SQLPLAN_T"`);
  db.exec(`CREATE TEMP VIEW "V$SQL_PLAN_STATISTICS_ALL" AS SELECT ${[...PLAN_KOLONLARI, ...ISTATISTIK_KOLONLARI].map((k) => reddet(k, '"SQLPLAN_T"')).join(', ')}, 0 AS CON_ID FROM temp."SQLPLAN_T" WHERE "ISTATISTIKLI" = 1 OR "BILINMIYOR" = 1`);
  db.function('ORA_PLAN_BILINMIYOR', { deterministic: false }, () => { throw oraHatasi(3001); });
}

export const SQL_ALANI_SORGUSU = /\bV\$SQL(?:_PLAN(?:_STATISTICS_ALL)?)?\b/i;

// The plan's hash value: the same steps give the same value, wherever the plan is shown.
export function planHash(plan) {
  if (!plan?.length) return 0;
  const h = crypto.createHash('md5').update(plan.map((s) => `${s.OPERATION}|${s.OPTIONS ?? ''}|${s.OBJECT_NAME ?? ''}|${s.PARENT_ID ?? ''}`).join('\n')).digest();
  return h.readUInt32LE(12);
}

// Fills the tables from the area before a statement of session o reads them.
export async function sqlAlaniniYenile(o, sorgu) {
  const a = alan(o.ornek);
  const imlecler = [...a.imlecler.values()];
  for (const x of imlecler) await planiHazirla(o, x, sorgu);
  const db = o.db;
  db.exec('DELETE FROM temp."SQL_T"; DELETE FROM temp."SQLPLAN_T";');
  const ekle = db.prepare(`INSERT INTO temp."SQL_T" VALUES (${V_SQL_KOLONLARI.map(() => '?').join(', ')}, ?)`);
  const planEkle = db.prepare(`INSERT INTO temp."SQLPLAN_T" VALUES (${[...PLAN_KOLONLARI, ...ISTATISTIK_KOLONLARI].map(() => '?').join(', ')}, ?, ?)`);
  const kullanicilar = new Map(o.ornek.sys.prepare('SELECT NAME, "USER#" AS NO FROM "USER$"').all().map((r) => [r.NAME, r.NO]));
  for (const x of imlecler) {
    const bilinmiyor = x.plan === null;
    const phv = bilinmiyor ? null : planHash(x.plan);
    const maliyet = bilinmiyor ? null : x.plan[0]?.COST ?? null;
    const kno = kullanicilar.get(x.sema) ?? null;
    const satir = {
      SQL_TEXT: x.metin.slice(0, 1000), SQL_FULLTEXT: x.metin, SQL_ID: x.sqlId, SHARABLE_MEM: 16384 + x.metin.length,
      PERSISTENT_MEM: 8192, RUNTIME_MEM: 4096, SORTS: 0, LOADED_VERSIONS: 1, OPEN_VERSIONS: 1, USERS_OPENING: 0,
      FETCHES: x.getirme, EXECUTIONS: x.calisma, PX_SERVERS_EXECUTIONS: 0, END_OF_FETCH_COUNT: x.calisma,
      USERS_EXECUTING: o.ornek.canli && [...o.ornek.canli.values()].some((s) => s.simdikiImlec === x) ? 1 : 0, LOADS: 1,
      FIRST_LOAD_TIME: x.ilkYukleme.replace(' ', '/'), INVALIDATIONS: 0, PARSE_CALLS: x.calisma, DISK_READS: 0, DIRECT_WRITES: 0,
      DIRECT_READS: 0, BUFFER_GETS: maliyet === null ? 0 : maliyet * x.calisma, APPLICATION_WAIT_TIME: 0,
      CONCURRENCY_WAIT_TIME: 0, CLUSTER_WAIT_TIME: 0, USER_IO_WAIT_TIME: 0, PLSQL_EXEC_TIME: 0, JAVA_EXEC_TIME: 0,
      ROWS_PROCESSED: x.satir, COMMAND_TYPE: x.komut, OPTIMIZER_MODE: 'ALL_ROWS', OPTIMIZER_COST: maliyet,
      OPTIMIZER_ENV: null, OPTIMIZER_ENV_HASH_VALUE: 0, PARSING_USER_ID: kno, PARSING_SCHEMA_ID: kno,
      PARSING_SCHEMA_NAME: x.sema, KEPT_VERSIONS: 0, ADDRESS: x.adres, TYPE_CHK_HEAP: '00', HASH_VALUE: x.hash,
      OLD_HASH_VALUE: x.hash, PLAN_HASH_VALUE: phv, FULL_PLAN_HASH_VALUE: phv, CHILD_NUMBER: x.cocuk,
      SERVICE: o.ornek.tanim.servis, SERVICE_HASH: 0, MODULE: x.modul, MODULE_HASH: 0, ACTION: x.eylem, ACTION_HASH: 0,
      SERIALIZABLE_ABORTS: 0, OUTLINE_CATEGORY: null, CPU_TIME: x.gecen, ELAPSED_TIME: x.gecen, OUTLINE_SID: null,
      CHILD_ADDRESS: x.adres, SQLTYPE: 6, REMOTE: 'N', OBJECT_STATUS: 'VALID', LITERAL_HASH_VALUE: 0,
      LAST_LOAD_TIME: x.ilkYukleme.replace(' ', '/'), IS_OBSOLETE: 'N', IS_BIND_SENSITIVE: 'N', IS_BIND_AWARE: 'N', IS_SHAREABLE: 'Y',
      CHILD_LATCH: 0, SQL_PROFILE: null, SQL_PATCH: null, SQL_PLAN_BASELINE: null, PROGRAM_ID: 0, 'PROGRAM_LINE#': 0,
      EXACT_MATCHING_SIGNATURE: 0, FORCE_MATCHING_SIGNATURE: 0, LAST_ACTIVE_TIME: x.sonEtkinMetin,
    };
    ekle.run(...V_SQL_KOLONLARI.map((k) => satir[k] ?? null), bilinmiyor ? 1 : 0);
    const ortak = { ADDRESS: x.adres, HASH_VALUE: x.hash, SQL_ID: x.sqlId, CHILD_ADDRESS: x.adres, CHILD_NUMBER: x.cocuk };
    if (bilinmiyor) {
      planEkle.run(...[...PLAN_KOLONLARI, ...ISTATISTIK_KOLONLARI].map((k) => ortak[k] ?? null), 1, 0);
      continue;
    }
    for (const s of x.plan) {
      const ist = x.istatistik?.find((i) => i.id === s.ID);
      const p = {
        ...ortak, ...s, PLAN_HASH_VALUE: phv, FULL_PLAN_HASH_VALUE: phv, TIMESTAMP: x.ilkYukleme, 'OBJECT#': null,
        EXECUTIONS: ist ? x.calisma : null, LAST_STARTS: ist ? ist.baslama : null, STARTS: ist ? ist.baslama : null,
        LAST_OUTPUT_ROWS: ist ? ist.satir : null, OUTPUT_ROWS: ist ? ist.satir : null,
        LAST_CR_BUFFER_GETS: ist ? 0 : null, CR_BUFFER_GETS: ist ? 0 : null, LAST_CU_BUFFER_GETS: ist ? 0 : null,
        CU_BUFFER_GETS: ist ? 0 : null, LAST_DISK_READS: ist ? 0 : null, DISK_READS: ist ? 0 : null,
        LAST_DISK_WRITES: ist ? 0 : null, DISK_WRITES: ist ? 0 : null, LAST_ELAPSED_TIME: ist ? ist.us : null,
        ELAPSED_TIME: ist ? ist.us : null,
      };
      planEkle.run(...[...PLAN_KOLONLARI, ...ISTATISTIK_KOLONLARI].map((k) => (p[k] === undefined ? null : p[k])), 0, ist ? 1 : 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// DBMS_XPLAN.DISPLAY_CURSOR

const sag = (v, n) => String(v ?? '').padStart(n);
const sol = (v, n) => String(v ?? '').padEnd(n);

function sure(us) {
  const cs = Math.round(us / 10000);
  const sn = Math.floor(cs / 100);
  const iki = (x) => String(x).padStart(2, '0');
  return `${iki(Math.floor(sn / 3600))}:${iki(Math.floor(sn / 60) % 60)}:${iki(sn % 60)}.${iki(cs % 100)}`;
}

function imlecMetni(x) {
  const satirlar = [];
  const bas = `SQL_ID  ${x.sqlId}, child number ${x.cocuk}`;
  satirlar.push(bas, '-'.repeat(bas.length), ...x.metin.split(/\r?\n/), '', `Plan hash value: ${planHash(x.plan)}`, '');
  const ist = x.istatistik;
  const kolonlar = [
    { b: 'Id', d: (s) => `${s.ID}`, sag: true },
    { b: 'Operation', d: (s) => `${' '.repeat(s.DEPTH)}${s.OPERATION}${s.OPTIONS ? ` ${s.OPTIONS}` : ''}` },
    { b: 'Name', d: (s) => s.OBJECT_NAME ?? '' },
  ];
  if (ist) kolonlar.push({ b: 'Starts', d: (s) => String(ist.find((i) => i.id === s.ID)?.baslama ?? 1), sag: true });
  kolonlar.push({ b: 'E-Rows', d: (s) => (s.ID === 0 ? '' : String(s.CARDINALITY ?? '')), sag: true });
  if (ist) {
    kolonlar.push({ b: 'A-Rows', d: (s) => String(ist.find((i) => i.id === s.ID)?.satir ?? ''), sag: true });
    kolonlar.push({ b: 'A-Time', d: (s) => sure(ist.find((i) => i.id === s.ID)?.us ?? 0), sag: true });
  }
  const yildiz = (s) => (s.ACCESS_PREDICATES || s.FILTER_PREDICATES ? '*' : ' ');
  const genislik = kolonlar.map((k) => Math.max(k.b.length, ...x.plan.map((s) => k.d(s).length)));
  genislik[0] = Math.max(genislik[0], 3);
  const satir = (degerler) => `|${degerler.join('|')}|`;
  const baslik = satir(kolonlar.map((k, i) => (i === 0 ? ` ${sol(k.b, genislik[i] + 1)}` : ` ${k.sag ? sag(k.b, genislik[i]) : sol(k.b, genislik[i])} `)));
  const cizgi = '-'.repeat(baslik.length);
  satirlar.push(cizgi, baslik, cizgi);
  for (const s of x.plan) {
    satirlar.push(satir(kolonlar.map((k, i) => (i === 0 ? `${yildiz(s)}${sag(k.d(s), genislik[i])} ` : ` ${k.sag ? sag(k.d(s), genislik[i]) : sol(k.d(s), genislik[i])} `))));
  }
  satirlar.push(cizgi);
  const yuklemler = x.plan.filter((s) => s.ACCESS_PREDICATES || s.FILTER_PREDICATES);
  if (yuklemler.length) {
    satirlar.push('', 'Predicate Information (identified by operation id):', '---------------------------------------------------', '');
    for (const s of yuklemler) {
      const on = `${sag(s.ID, 4)} - `;
      if (s.ACCESS_PREDICATES) satirlar.push(`${on}access(${s.ACCESS_PREDICATES})`);
      if (s.FILTER_PREDICATES) satirlar.push(`${s.ACCESS_PREDICATES ? ' '.repeat(on.length) : on}filter(${s.FILTER_PREDICATES})`);
    }
  }
  if (!ist) {
    satirlar.push('', 'Note', '-----', '   - Warning: basic plan statistics not available. These are only collected when:',
      "       * hint 'gather_plan_statistics' is used for the statement or",
      "       * parameter 'statistics_level' is set to 'ALL', at session or system level");
  }
  satirlar.push('');
  return satirlar;
}

function plansizImlecMetni(x) {
  return [`SQL_ID  ${x.sqlId}, child number ${x.cocuk}`, '', ...x.metin.split(/\r?\n/), '',
    `NOTE: cannot fetch plan for SQL_ID: ${x.sqlId}, CHILD_NUMBER: ${x.cocuk}`,
    '      Please verify value of SQL_ID and CHILD_NUMBER;',
    '      It could also be that the plan is no longer in cursor cache (check v$sql_plan)', ''];
}

// SELECT plan_table_output | * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR(sql_id, child, format)):
// the query's result, or null when the statement has another shape (which the translation
// then refuses).
export async function xplanSorgusu(o, sql, bindler, sorgu) {
  if (!/DBMS_XPLAN/i.test(sql)) return null;
  const t = anlamli(sozcukle(sql));
  while (t.length && opMu(t[t.length - 1], ';')) t.pop();
  let i = 1;
  if (!kelimeMi(t[0], 'SELECT')) return null;
  if (!(opMu(t[i], '*') || kelimeMi(t[i], 'PLAN_TABLE_OUTPUT'))) throw oraHatasi(3001);
  i++;
  if (!kelimeMi(t[i], 'FROM') || !kelimeMi(t[i + 1], 'TABLE') || !opMu(t[i + 2], '(')) throw oraHatasi(3001);
  const kapanis = kapanisBul(t, i + 2);
  if (kapanis !== t.length - 1 && !(kapanis === t.length - 2 && t[t.length - 1].tur === 'kelime')) throw oraHatasi(3001);
  let k = i + 3;
  if (kelimeMi(t[k], 'SYS') && opMu(t[k + 1], '.')) k += 2;
  if (!kelimeMi(t[k], 'DBMS_XPLAN') || !opMu(t[k + 1], '.') || !kelimeMi(t[k + 2], 'DISPLAY_CURSOR') || !opMu(t[k + 3], '(')) throw oraHatasi(3001);
  const argKapanis = kapanisBul(t, k + 3);
  if (argKapanis !== kapanis - 1) throw oraHatasi(3001);
  const argumanlar = t.slice(k + 4, argKapanis).length ? bolumle(t.slice(k + 4, argKapanis), ',') : [];
  if (argumanlar.length > 3) throw oraHatasi(3001);
  const deger = async (arg) => {
    if (!arg || arg.length === 0) return null;
    if (arg.length === 1) {
      const x = arg[0];
      if (kelimeMi(x, 'NULL')) return null;
      if (x.tur === 'metin') return x.deger === '' ? null : x.deger;
      if (x.tur === 'sayi') return Number(x.v);
      if (x.tur === 'bind') return bindler.get(x.deger)?.deger ?? null;
    }
    if (opMu(arg[0], '(') && kapanisBul(arg, 0) === arg.length - 1 && kelimeMi(arg[1], 'SELECT', 'WITH')) {
      const ic = sql.slice(arg[1].bas, arg[arg.length - 1].bas);
      const r = await sorgu(o, ic, bindler, true);
      const v = r.satirlar[0]?.[0];
      return v === undefined || v === null ? null : typeof v === 'bigint' ? v.toString() : v;
    }
    // any other expression (NVL of a subquery and a bind, say) is the value of a query of it
    if (!arg.some((x) => opMu(x, ';'))) {
      const r = await sorgu(o, `SELECT ${sql.slice(arg[0].bas, arg[arg.length - 1].son)} FROM dual`, bindler, true);
      const v = r.satirlar[0]?.[0];
      return v === undefined || v === null ? null : typeof v === 'bigint' ? v.toString() : v;
    }
    throw oraHatasi(3001);
  };
  const sqlId = await deger(argumanlar[0]);
  const cocukDeger = await deger(argumanlar[1]);
  const bicim = await deger(argumanlar[2]);
  if (bicim !== null && String(bicim).toUpperCase().replace(/\s+/g, ' ').trim() !== 'ALLSTATS LAST') throw oraHatasi(3001);
  const metin = (satirlar) => ({
    tur: 'sorgu',
    kolonlar: [{ ad: 'PLAN_TABLE_OUTPUT', tip: 'VARCHAR2', bosOlabilir: true }],
    satirlar: satirlar.map((s) => [s]),
  });
  for (const g of ['V$SESSION', 'V$SQL_PLAN', 'V$SQL_PLAN_STATISTICS_ALL']) {
    if (!o.sozlukYetkisi(g)) return metin([`User has no SELECT privilege on ${g}`]);
  }
  const a = alan(o.ornek);
  const cocuk = cocukDeger === null ? null : Number(cocukDeger);
  let hedefler;
  let kimlik = sqlId;
  if (sqlId === null) {
    // the session's last statement
    const son = o.sonImlec && a.imlecler.get(o.sonImlec.anahtar) === o.sonImlec ? o.sonImlec : null;
    kimlik = son?.sqlId ?? null;
    hedefler = son && (cocuk === null || cocuk === son.cocuk) ? [son] : [];
  } else {
    hedefler = [...a.imlecler.values()].filter((x) => x.sqlId === String(sqlId) && (cocuk === null || x.cocuk === cocuk))
      .sort((p, r) => p.cocuk - r.cocuk);
  }
  if (hedefler.length === 0) {
    if (cocuk === null) return metin([`SQL_ID: ${kimlik ?? ''} cannot be found`]);
    return metin([`SQL_ID  ${kimlik ?? ''}, child number ${cocuk}`, '',
      'An uncaught error happened in prepare_sql_statement : ORA-01403: no data found', '',
      `NOTE: cannot fetch plan for SQL_ID: ${kimlik ?? ''}, CHILD_NUMBER: ${cocuk}`,
      '      Please verify value of SQL_ID and CHILD_NUMBER;',
      '      It could also be that the plan is no longer in cursor cache (check v$sql_plan)', '']);
  }
  const satirlar = [];
  for (const x of hedefler) {
    // a PL/SQL block's cursor has no plan: the header, its text and the note that none is there
    if (x.komut === KOMUTLAR.BEGIN) {
      satirlar.push(...plansizImlecMetni(x));
      continue;
    }
    await planiHazirla(o, x, sorgu);
    if (x.plan === null) throw oraHatasi(3001);
    satirlar.push(...imlecMetni(x));
  }
  return metin(satirlar);
}
