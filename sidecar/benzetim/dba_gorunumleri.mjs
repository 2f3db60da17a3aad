// The dynamic views the administration panel reads: the statistics each session counts, the DML
// locks of uncommitted changes, the library cache's pinned units and their pins, the seeded
// history of redo, undo, temp and the alert log, and the tablespace usage metrics. What lives in
// a session of this process is read from memory through table-valued functions; the history is
// made from the instance's start time, so it looks the same in every session.

import { arizalar } from './arizalar.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tarihCoz, tarihMetni } from './bicim.mjs';
import { rowidMetni } from './sunucu.mjs';
import { sistemeEkle } from './sistem_istatistik.mjs';

export const DBA_GORUNUMLERI = ['V$SESSTAT', 'V$STATNAME', 'V$LOCKED_OBJECT', 'DBA_LOCK', 'V$DB_OBJECT_CACHE', 'DBA_KGLLOCK',
  'DBA_TABLESPACE_USAGE_METRICS', 'V$LOG', 'V$LOG_HISTORY', 'V$UNDOSTAT', 'DBA_TEMP_FREE_SPACE', 'V$DIAG_ALERT_EXT'];

// The statistics the simulation counts, with their numbers and classes in 19c's V$STATNAME.
export const ISTATISTIKLER = [
  [0, 'logical reads', 1, 'mantiksal'],
  [14, 'CPU used by this session', 1, 'cpu'],
  [6, 'user commits', 1, 'commit'],
  [7, 'user rollbacks', 1, 'rollback'],
  [37, 'session pga memory', 1, 'pga'],
  [142, 'physical reads', 8, 'fiziksel'],
  [1075, 'parse count (total)', 64, 'ayristirma'],
  [1083, 'execute count', 64, 'calistirma'],
];

export function istatistikArtir(o, ad, n = 1) {
  const s = (o.istatistik ??= {});
  s[ad] = (s[ad] ?? 0) + n;
  // the instance keeps the sum of every session's counts, ended sessions included
  if (o.ornek) sistemeEkle(o.ornek, ad, n);
}

// A session's state object address and a library-cache handle, as RAW(8) hex text.
export const oturumAdresi = (sid) => (0x70000000n + BigInt(sid) * 0x2e8n).toString(16).toUpperCase().padStart(16, '0');
export const birimTutamagi = (nesneNo) => (0x60000000n + BigInt(nesneNo) * 0x100n).toString(16).toUpperCase().padStart(16, '0');

const PLSQL_TURLERI = ['PACKAGE', 'PACKAGE BODY', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'TYPE'];

function birimNo(o, anahtar) {
  const [sema, ad] = anahtar.split('.');
  return o.ornek.sys.prepare(`SELECT MIN(OBJECT_ID) AS N FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE IN (${PLSQL_TURLERI.map(() => '?').join(', ')})`)
    .get(sema, ad, ...PLSQL_TURLERI)?.N ?? null;
}

export function birimTutamagiBul(o, sema, ad) {
  const no = birimNo(o, `${sema}.${ad}`);
  return no === null ? null : birimTutamagi(no);
}

// Rows a test adds to a view through the fault rule `gorunum` {gorunum, satirlar: [{COLUMN: value}]}.
export function ekSatirlar(gorunum, kolonlar) {
  const sonuc = [];
  for (const k of arizalar('gorunum')) {
    if (String(k.gorunum).toUpperCase() !== gorunum || !Array.isArray(k.satirlar)) continue;
    for (const s of k.satirlar.slice(0, 10000)) sonuc.push(kolonlar.map((c) => {
      const v = s?.[c];
      return v === undefined || (v !== null && typeof v === 'object') ? null : typeof v === 'boolean' ? String(v) : v;
    }));
  }
  return sonuc;
}

export const ALERT_KOLONLARI = ['ORIGINATING_TIMESTAMP', 'MESSAGE_TYPE', 'MESSAGE_LEVEL', 'MESSAGE_TEXT'];

export function dbaTablolari(db, o) {
  const tablo = (ad, columns, rows) => db.table(ad, { columns, rows });
  tablo('ORA_SESSTAT_T', ['SID', 'STATISTIC#', 'VALUE'], function* () {
    for (const s of o.ornek.canli.values()) {
      if (s.bitti !== null) continue;
      const say = s.istatistik ?? {};
      for (const [no, , , ad] of ISTATISTIKLER) {
        const v = ad === 'pga' ? 2621440 + 65536 * (s.imlecler?.size ?? 0) : Math.round(say[ad] ?? 0);
        yield [s.sid, no, v];
      }
    }
  });
  // every row a live session holds locked is a change not yet committed (or SELECT … FOR
  // UPDATE): its table is held in row-exclusive mode, TM mode 3
  tablo('ORA_DML_KILIT_T', ['SID', 'OBJECT_ID'], function* () {
    const satirlar = o.ornek.sys.prepare(`SELECT DISTINCT k.SID AS SID, substr(k.SATIR, 1, 6) AS ONEK FROM "KILIT$" k
      JOIN "SESSION$" s ON s.SID = k.SID AND s."SERIAL#" = k."SERIAL#"`).all();
    if (!satirlar.length) return;
    const nesneler = o.ornek.sys.prepare(`SELECT OBJECT_ID FROM "NESNE$" WHERE OBJECT_TYPE = 'TABLE'`).all();
    const onekler = new Map(nesneler.map((n) => [rowidMetni(n.OBJECT_ID, 1).slice(0, 6), n.OBJECT_ID]));
    for (const r of satirlar) {
      const no = onekler.get(r.ONEK);
      if (no !== undefined) yield [r.SID, no];
    }
  });
  tablo('ORA_KUTUPHANE_T', ['KGLLKUSE', 'KGLLKHDL', 'KGLLKMOD', 'KGLLKREQ', 'ANAHTAR'], function* () {
    for (const s of o.ornek.canli.values()) {
      if (s.bitti !== null) continue;
      for (const a of s.pinler ?? []) {
        const no = birimNo(o, a);
        if (no !== null) yield [Buffer.from(oturumAdresi(s.sid), 'hex'), Buffer.from(birimTutamagi(no), 'hex'), 2, 0, a];
      }
      if (s.pinBekledigi) {
        const no = birimNo(o, s.pinBekledigi);
        if (no !== null) yield [Buffer.from(oturumAdresi(s.sid), 'hex'), Buffer.from(birimTutamagi(no), 'hex'), 0, 2, s.pinBekledigi];
      }
    }
  });
  tablo('ORA_ALERT_EK_T', ALERT_KOLONLARI, function* () { yield* ekSatirlar('V$DIAG_ALERT_EXT', ALERT_KOLONLARI); });
  db.function('RAWTOHEX', { deterministic: true }, (r) => {
    if (r === null || r === undefined) return null;
    if (Buffer.isBuffer(r)) return r.length ? r.toString('hex').toUpperCase() : null;
    // character data would be converted to raw through the database character set first
    throw oraHatasi(3001);
  });
  // ts AT TIME ZONE zone, for a timestamp with time zone and a zone given as an offset
  db.function('ORA_ZAMAN_DILIMI', { deterministic: true }, (ts, dilim) => {
    if (ts === null || dilim === null) return null;
    const t = typeof ts === 'string' ? tarihCoz(ts) : null;
    const m = /^\s*([+-])(\d{1,2}):(\d{2})\s*$/.exec(String(dilim));
    // a TIMESTAMP without zone is taken in the session's zone, and a region name needs the zone
    // files: neither is simulated
    if (!t || t.tzs === null || !m) throw oraHatasi(3001);
    const saat = Number(m[2]);
    const dakika = Number(m[3]);
    if (saat > 14 || dakika > 59) throw oraHatasi(1874);
    const hedef = (m[1] === '-' ? -1 : 1) * (saat * 60 + dakika);
    const kaynak = (t.tzs.startsWith('-') ? -1 : 1) * (Math.abs(Number(t.tzs)) * 60 + Number(t.tzd));
    const d = new Date(Date.UTC(t.yil, t.ay - 1, t.gun, t.saat, t.dakika + hedef - kaynak, t.saniye));
    return tarihMetni({
      yil: d.getUTCFullYear(), ay: d.getUTCMonth() + 1, gun: d.getUTCDate(), saat: d.getUTCHours(), dakika: d.getUTCMinutes(), saniye: d.getUTCSeconds(),
      kesir: t.kesir, tzs: `${m[1]}${String(saat).padStart(2, '0')}`, tzd: m[3],
    }, t.kesir === null ? null : t.kesir.length);
  });
}

// The history is laid out backwards from now in fixed steps, so a day always has its switches.
const TARIH = (ifade) => `strftime('%Y-%m-%d %H:%M:%S', ${ifade})`;

export function dbaGorunumleri(g) {
  g('ORA_LOG_S', 'SELECT 57 AS S');
  g('V$STATNAME', ISTATISTIKLER.map(([no, ad, sinif]) => `SELECT ${no} AS "STATISTIC#", '${ad}' AS NAME, ${sinif} AS CLASS,
    ${1000000 + no} AS STAT_ID, '${ad}' AS DISPLAY_NAME, 0 AS CON_ID`).join(' UNION ALL '));
  g('V$SESSTAT', 'SELECT CAST(SID AS NUMBER) AS SID, CAST("STATISTIC#" AS NUMBER) AS "STATISTIC#", CAST(VALUE AS NUMBER) AS VALUE, 0 AS CON_ID FROM ORA_SESSTAT_T');
  g('V$LOCKED_OBJECT', `SELECT 0 AS XIDUSN, 0 AS XIDSLOT, 0 AS XIDSQN, CAST(k.OBJECT_ID AS NUMBER) AS OBJECT_ID, CAST(k.SID AS NUMBER) AS SESSION_ID, s.USERNAME AS ORACLE_USERNAME,
    s.OSUSER AS OS_USER_NAME, CAST(s.SAHIP_PID AS TEXT) AS PROCESS, 3 AS LOCKED_MODE, 0 AS CON_ID
    FROM ORA_DML_KILIT_T k JOIN SYS."SESSION$" s ON s.SID = k.SID`);
  g('DBA_LOCK', `SELECT CAST(k.SID AS NUMBER) AS SESSION_ID, 'DML' AS LOCK_TYPE, 'Row-X (SX)' AS MODE_HELD, 'None' AS MODE_REQUESTED,
    CAST(k.OBJECT_ID AS TEXT) AS LOCK_ID1, '0' AS LOCK_ID2, 0 AS LAST_CONVERT, 'Not Blocking' AS BLOCKING_OTHERS
    FROM ORA_DML_KILIT_T k`);
  g('V$DB_OBJECT_CACHE', `SELECT DISTINCT n.OWNER, n.OBJECT_NAME AS NAME, NULL AS DB_LINK, 'SYS$USERS' AS NAMESPACE, n.OBJECT_TYPE AS TYPE,
    12288 AS SHARABLE_MEM, 1 AS LOADS, 0 AS EXECUTIONS, 1 AS LOCKS, 1 AS PINS, 'NO' AS KEPT, NULL AS CHILD_LATCH, 0 AS INVALIDATIONS,
    k.KGLLKHDL AS HASH_VALUE, 'VALID' AS STATUS, NULL AS TIMESTAMP, NULL AS PREVIOUS_TIMESTAMP, NULL AS LOCKED_TOTAL,
    NULL AS PINNED_TOTAL, NULL AS PROPERTY, NULL AS FULL_HASH_VALUE, 0 AS CON_ID, k.KGLLKHDL AS ADDR, 'VALID' AS EDITION
    FROM ORA_KUTUPHANE_T k JOIN SYS."NESNE$" n ON n.OWNER || '.' || n.OBJECT_NAME = k.ANAHTAR
    WHERE n.OBJECT_TYPE IN ('PACKAGE', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'TYPE')`);
  g('DBA_KGLLOCK', `SELECT KGLLKUSE, KGLLKHDL, KGLLKMOD, KGLLKREQ, 'Pin' AS KGLLKTYPE FROM ORA_KUTUPHANE_T`);
  g('V$LOG', `SELECT 1 AS "GROUP#", 1 AS "THREAD#", l.S - 2 AS "SEQUENCE#", 209715200 AS BYTES, 512 AS BLOCKSIZE, 1 AS MEMBERS,
      'NO' AS ARCHIVED, 'INACTIVE' AS STATUS, 0 AS "FIRST_CHANGE#", NULL AS FIRST_TIME, 0 AS "NEXT_CHANGE#", NULL AS NEXT_TIME, 0 AS CON_ID FROM ORA_LOG_S l
    UNION ALL SELECT 2, 1, l.S - 1, 209715200, 512, 1, 'NO', 'ACTIVE', 0, NULL, 0, NULL, 0 FROM ORA_LOG_S l
    UNION ALL SELECT 3, 1, l.S, 209715200, 512, 1, 'NO', 'CURRENT', 0, NULL, 0, NULL, 0 FROM ORA_LOG_S l`);
  // a switch every three hours since the instance started, at most a week back
  g('V$LOG_HISTORY', `WITH RECURSIVE h(n, t) AS (SELECT 1, ${TARIH("'now', '-3 hours'")}
      UNION ALL SELECT n + 1, ${TARIH("t, '-3 hours'")} FROM h WHERE n < 56)
    SELECT 0 AS RECID, 0 AS STAMP, 1 AS "THREAD#", (SELECT S FROM ORA_LOG_S) - n AS "SEQUENCE#", 0 AS "FIRST_CHANGE#", t AS FIRST_TIME,
      0 AS "NEXT_CHANGE#", 0 AS "RESETLOGS_CHANGE#", NULL AS RESETLOGS_TIME, 0 AS CON_ID FROM h`);
  // one interval of ten minutes for each of the last four days
  g('V$UNDOSTAT', `WITH RECURSIVE u(n, b) AS (SELECT 0, ${TARIH("'now', '-10 minutes'")}
      UNION ALL SELECT n + 1, ${TARIH("b, '-10 minutes'")} FROM u WHERE n < 575)
    SELECT b AS BEGIN_TIME, ${TARIH("b, '+10 minutes'")} AS END_TIME, 1 AS UNDOTSN, 40 + (n * 37) % 300 AS UNDOBLKS, 12 + (n * 7) % 90 AS TXNCOUNT,
      3 + (n * 11) % 600 AS MAXQUERYLEN, NULL AS MAXQUERYID, 1 + n % 5 AS MAXCONCURRENCY, 0 AS UNXPSTEALCNT, 0 AS UNXPBLKRELCNT,
      0 AS UNXPBLKREUCNT, 0 AS EXPSTEALCNT, 0 AS EXPBLKRELCNT, 0 AS EXPBLKREUCNT, 0 AS SSOLDERRCNT, 0 AS NOSPACEERRCNT,
      160 AS ACTIVEBLKS, 1024 AS UNEXPIREDBLKS, 8 AS EXPIREDBLKS, 900 AS TUNED_UNDORETENTION, 0 AS CON_ID FROM u`);
  g('DBA_TEMP_FREE_SPACE', `SELECT 'TEMP' AS TABLESPACE_NAME, 33554432 AS TABLESPACE_SIZE, 2097152 AS ALLOCATED_SPACE,
    31457280 AS FREE_SPACE, NULL AS SHARED, NULL AS INST_ID`);
  const alert = [
    [-7200, 5, 16, 'Starting ORACLE instance (normal) (OS id: 4242)'],
    [-7190, 5, 16, 'Completed: ALTER DATABASE OPEN'],
    [-5400, 4, 8, 'WARNING: inbound connection timed out (ORA-3136)'],
    [-3600, 3, 2, 'ORA-01555 caused by SQL statement below (SQL ID: 7h35uxf5uhmm1, Query Duration=1402 sec, SCN: 0x0000000000a1b2c3):'],
    [-1800, 2, 1, 'ORA-00600: internal error code, arguments: [kdsgrp1], [], [], [], [], [], [], [], [], [], [], []'],
    [-600, 5, 16, 'Thread 1 advanced to log sequence 57 (LGWR switch)'],
    [-300, 3, 8, 'Errors in file /u01/app/oracle/diag/rdbms/tsvdl/tsvdl1/trace/tsvdl1_j000_5150.trc: ORA-12012: error on auto execute of job "HR"."GECE_ISI"'],
  ];
  g('V$DIAG_ALERT_EXT', `SELECT ORIGINATING_TIMESTAMP, ORIGINATING_TIMESTAMP AS NORMALIZED_TIMESTAMP, 'oracle' AS ORGANIZATION_ID,
      'rdbms' AS COMPONENT_ID, 'benzetim-db' AS HOST_ID, '127.0.0.1' AS HOST_ADDRESS, MESSAGE_TYPE, MESSAGE_LEVEL,
      NULL AS MESSAGE_ID, NULL AS MESSAGE_GROUP, NULL AS CLIENT_ID, NULL AS MODULE_ID, NULL AS PROCESS_ID, NULL AS THREAD_ID,
      NULL AS USER_ID, NULL AS INSTANCE_ID, NULL AS DETAILED_LOCATION, MESSAGE_TEXT, NULL AS MESSAGE_ARGUMENTS,
      NULL AS PROBLEM_KEY, 0 AS CON_ID
    FROM (${alert.map(([sn, tip, seviye, metin]) => `SELECT ${TARIH(`'now', '${sn} seconds'`)} || '.000000 +00:00' AS ORIGINATING_TIMESTAMP,
      ${tip} AS MESSAGE_TYPE, ${seviye} AS MESSAGE_LEVEL, '${metin.replace(/'/g, "''")}' AS MESSAGE_TEXT`).join(' UNION ALL ')}
      UNION ALL SELECT ORIGINATING_TIMESTAMP, MESSAGE_TYPE, MESSAGE_LEVEL, MESSAGE_TEXT FROM ORA_ALERT_EK_T)`);
}
