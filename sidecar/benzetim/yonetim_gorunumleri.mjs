// The administration views a DBA reads beside the sessions: the profiles' resource limits, the
// Resource Manager's plans and directives, the backup history and the two audit trails.
// None of them is changed by what the simulation runs, so they are seeded: the DEFAULT profile
// as a fresh 19c database ships it, the predefined plans, two weeks of nightly backups and a
// day of audit records, laid out backwards from now so that they look recent in every run. A
// test adds rows to the history views through the fault rule `gorunum`, as a busy instance
// would have them.
//
// Where the day of audit records goes follows the instance's auditing (`denetim` in its
// definition): an instance in unified auditing (`"unified"`, the only kind 23ai has) writes them
// to UNIFIED_AUDIT_TRAIL and leaves DBA_AUDIT_TRAIL empty; the others write DBA_AUDIT_TRAIL and
// keep an empty unified trail, as a 19c database in mixed mode whose default unified policies
// were disabled does.

import { ekSatirlar } from './dba_gorunumleri.mjs';

export const YONETIM_GORUNUMLERI = ['DBA_PROFILES', 'V$RSRC_PLAN', 'DBA_RSRC_PLANS', 'DBA_RSRC_PLAN_DIRECTIVES',
  'V$RMAN_BACKUP_JOB_DETAILS', 'V$BACKUP_DATAFILE', 'DBA_AUDIT_TRAIL', 'UNIFIED_AUDIT_TRAIL'];

export const RMAN_KOLONLARI = ['SESSION_KEY', 'START_TIME', 'END_TIME', 'INPUT_BYTES', 'OUTPUT_BYTES', 'STATUS', 'INPUT_TYPE', 'ELAPSED_SECONDS'];
export const YEDEK_DOSYA_KOLONLARI = ['FILE#', 'COMPLETION_TIME', 'BLOCKS', 'BLOCK_SIZE', 'INCREMENTAL_LEVEL', 'MARKED_CORRUPT'];
export const DENETIM_KOLONLARI = ['OS_USERNAME', 'USERNAME', 'USERHOST', 'TERMINAL', 'TIMESTAMP', 'OWNER', 'OBJ_NAME', 'ACTION_NAME', 'RETURNCODE'];
export const UNIFIED_KOLONLARI = ['OS_USERNAME', 'DBUSERNAME', 'USERHOST', 'TERMINAL', 'EVENT_TIMESTAMP', 'OBJECT_SCHEMA', 'OBJECT_NAME',
  'ACTION_NAME', 'RETURN_CODE', 'UNIFIED_AUDIT_POLICIES'];

export function yonetimTablolari(db, o) {
  const tablo = (ad, gorunum, columns) => db.table(ad, { columns, rows: function* () { yield* ekSatirlar(gorunum, columns); } });
  tablo('ORA_RMAN_EK_T', 'V$RMAN_BACKUP_JOB_DETAILS', RMAN_KOLONLARI);
  tablo('ORA_YEDEK_DOSYA_EK_T', 'V$BACKUP_DATAFILE', YEDEK_DOSYA_KOLONLARI);
  tablo('ORA_DENETIM_EK_T', 'DBA_AUDIT_TRAIL', DENETIM_KOLONLARI);
  tablo('ORA_UNIFIED_EK_T', 'UNIFIED_AUDIT_TRAIL', UNIFIED_KOLONLARI);
  // the trail the seeded records are in
  db.table('ORA_DENETIM_KIP_T', { columns: ['KIP'], rows: function* () { yield [o.ornek.tanim.denetim === 'unified' ? 'unified' : 'karma']; } });
}

const TARIH = (ifade) => `strftime('%Y-%m-%d %H:%M:%S', ${ifade})`;
const metin = (v) => (v === null ? 'NULL' : typeof v === 'number' ? String(v) : `'${String(v).replace(/'/g, "''")}'`);
const satirlar = (kolonlar, degerler) =>
  degerler.map((d) => `SELECT ${d.map((v, i) => `${metin(v)} AS "${kolonlar[i]}"`).join(', ')}`).join(' UNION ALL ');

// The DEFAULT profile of a new 19c database.
const PROFIL = [
  ['COMPOSITE_LIMIT', 'KERNEL', 'UNLIMITED'], ['SESSIONS_PER_USER', 'KERNEL', 'UNLIMITED'], ['CPU_PER_SESSION', 'KERNEL', 'UNLIMITED'],
  ['CPU_PER_CALL', 'KERNEL', 'UNLIMITED'], ['LOGICAL_READS_PER_SESSION', 'KERNEL', 'UNLIMITED'], ['LOGICAL_READS_PER_CALL', 'KERNEL', 'UNLIMITED'],
  ['IDLE_TIME', 'KERNEL', 'UNLIMITED'], ['CONNECT_TIME', 'KERNEL', 'UNLIMITED'], ['PRIVATE_SGA', 'KERNEL', 'UNLIMITED'],
  ['FAILED_LOGIN_ATTEMPTS', 'PASSWORD', '10'], ['PASSWORD_LIFE_TIME', 'PASSWORD', '180'], ['PASSWORD_REUSE_TIME', 'PASSWORD', 'UNLIMITED'],
  ['PASSWORD_REUSE_MAX', 'PASSWORD', 'UNLIMITED'], ['PASSWORD_VERIFY_FUNCTION', 'PASSWORD', 'NULL'], ['PASSWORD_LOCK_TIME', 'PASSWORD', '1'],
  ['PASSWORD_GRACE_TIME', 'PASSWORD', '7'], ['INACTIVE_ACCOUNT_TIME', 'PASSWORD', 'UNLIMITED'],
];

// The predefined plans of 19c that a fresh database lists, with the instance running DEFAULT_PLAN.
const PLANLAR = [
  ['DEFAULT_MAINTENANCE_PLAN', 'Default plan for maintenance windows that prioritizes SYS_GROUP operations and allocates the remaining 5% to diagnostic operations and 25% to automated maintenance operations.', 'YES', 4],
  ['DEFAULT_PLAN', 'Default, basic, pre-defined plan that prioritizes SYS_GROUP operations and allocates minimal resources for automated maintenance and diagnostics operations.', 'YES', 4],
  ['DSS_PLAN', 'Example plan for DSS workloads that prioritizes critical DSS queries over non-critical DSS queries and ETL operations.', 'YES', 7],
  ['ETL_CRITICAL_PLAN', 'Example plan for DSS workloads that prioritizes ETL operations.', 'YES', 7],
  ['INTERNAL_PLAN', 'Internally-used plan for disabling the resource manager.', 'YES', 1],
  ['INTERNAL_QUIESCE', 'Plan for quiescing the database.  This plan cannot be modified.', 'YES', 2],
  ['MIXED_WORKLOAD_PLAN', 'Example plan for a mixed workload that prioritizes interactive operations over batch operations.', 'YES', 7],
];
const DIREKTIFLER = [
  ['DEFAULT_MAINTENANCE_PLAN', 'ORA$AUTOTASK', 'PLAN', 'Directive for automated maintenance tasks', null, null],
  ['DEFAULT_MAINTENANCE_PLAN', 'ORA$DIAGNOSTICS', 'CONSUMER_GROUP', 'Directive for automated diagnostic tasks', null, null],
  ['DEFAULT_MAINTENANCE_PLAN', 'OTHER_GROUPS', 'CONSUMER_GROUP', 'Directive for OTHER_GROUPS', null, null],
  ['DEFAULT_MAINTENANCE_PLAN', 'SYS_GROUP', 'CONSUMER_GROUP', 'Directive for SYS_GROUP', 75, null],
  ['DEFAULT_PLAN', 'ORA$AUTOTASK', 'PLAN', 'Directive for automated maintenance tasks', null, null],
  ['DEFAULT_PLAN', 'ORA$DIAGNOSTICS', 'CONSUMER_GROUP', 'Directive for automated diagnostic tasks', null, null],
  ['DEFAULT_PLAN', 'OTHER_GROUPS', 'CONSUMER_GROUP', 'Directive for OTHER_GROUPS', null, null],
  ['DEFAULT_PLAN', 'SYS_GROUP', 'CONSUMER_GROUP', 'Directive for SYS_GROUP', 90, null],
  ['INTERNAL_PLAN', 'OTHER_GROUPS', 'CONSUMER_GROUP', '', 0, null],
  ['INTERNAL_QUIESCE', 'OTHER_GROUPS', 'CONSUMER_GROUP', 'all other users sessions', 0, 0],
  ['INTERNAL_QUIESCE', 'SYS_GROUP', 'CONSUMER_GROUP', 'directive for sys activity', 100, null],
];

// The data files the backups cover: SYSTEM, SYSAUX, UNDOTBS1 and USERS, in blocks of 8 KB.
const DOSYALAR = [[1, 115200], [3, 71680], [4, 40960], [7, 1024]];

// Audit records: what a DBA's auditing of sessions and of HR's tables leaves in a day.
const DENETIM = [
  [-86000, 'oracle', 'SYS', 'pts/0', null, null, 'LOGON', 0],
  [-72000, 'app', 'HR', 'pts/3', 'HR', 'EMPLOYEES', 'UPDATE', 0],
  [-54000, 'app', 'HR', 'pts/3', 'HR', 'EMPLOYEES', 'DELETE', 2292],
  [-43200, 'ayse', 'SCOTT', 'pts/5', null, null, 'LOGON', 1017],
  [-43190, 'ayse', 'SCOTT', 'pts/5', null, null, 'LOGON', 1017],
  [-43180, 'ayse', 'SCOTT', 'pts/5', null, null, 'LOGON', 0],
  [-36000, 'ayse', 'SCOTT', 'pts/5', 'HR', 'SALARIES', 'SELECT', 942],
  [-18000, 'oracle', 'SYSTEM', 'pts/1', 'HR', 'JOBS_HIST', 'DROP TABLE', 0],
  [-7200, 'app', 'HR', 'pts/3', 'HR', 'DEPARTMENTS', 'INSERT', 0],
  [-3600, 'oracle', 'SYSTEM', 'pts/1', 'SCOTT', null, 'ALTER USER', 0],
  [-600, 'app', 'HR', 'pts/3', null, null, 'LOGOFF', 0],
];

export function yonetimGorunumleri(g) {
  g('DBA_PROFILES', `SELECT 'DEFAULT' AS PROFILE, RESOURCE_NAME, RESOURCE_TYPE, "LIMIT", 'NO' AS COMMON, 'NO' AS INHERITED, 'NO' AS IMPLICIT
    FROM (${satirlar(['RESOURCE_NAME', 'RESOURCE_TYPE', 'LIMIT'], PROFIL)})`);
  g('V$RSRC_PLAN', `SELECT 12549 AS ID, 'DEFAULT_PLAN' AS NAME, 'TRUE' AS IS_TOP_PLAN, 'ON' AS CPU_MANAGED, 'OFF' AS INSTANCE_CAGING,
    0 AS PARALLEL_SERVERS_ACTIVE, 0 AS PARALLEL_SERVERS_TOTAL, 'FIFO' AS PARALLEL_EXECUTION_MANAGED, 0 AS DIRECTIVE_TYPE, 0 AS CON_ID`);
  g('DBA_RSRC_PLANS', `SELECT PLAN_ID, "PLAN", NUM_PLAN_DIRECTIVES, 'EMPHASIS' AS CPU_METHOD, 'EMPHASIS' AS MGMT_METHOD,
    'ACTIVE_SESS_POOL_ABSOLUTE' AS ACTIVE_SESS_POOL_MTH, 'PARALLEL_DEGREE_LIMIT_ABSOLUTE' AS PARALLEL_DEGREE_LIMIT_MTH,
    'FIFO_TIMEOUT' AS QUEUING_MTH, 'NO' AS SUB_PLAN, COMMENTS, NULL AS STATUS, MANDATORY
    FROM (${satirlar(['PLAN', 'COMMENTS', 'MANDATORY', 'NUM_PLAN_DIRECTIVES', 'PLAN_ID'], PLANLAR.map((p, i) => [...p, 12541 + i]))})`);
  g('DBA_RSRC_PLAN_DIRECTIVES', `SELECT "PLAN", GROUP_OR_SUBPLAN, "TYPE", MGMT_P1 AS CPU_P1, MGMT_P1, NULL AS MGMT_P2,
    NULL AS ACTIVE_SESS_POOL_P1, NULL AS QUEUEING_P1, PARALLEL_DEGREE_LIMIT_P1, NULL AS SWITCH_GROUP, NULL AS MAX_EST_EXEC_TIME,
    NULL AS UNDO_POOL, NULL AS MAX_IDLE_TIME, COMMENTS, NULL AS STATUS, 'YES' AS MANDATORY
    FROM (${satirlar(['PLAN', 'GROUP_OR_SUBPLAN', 'TYPE', 'COMMENTS', 'MGMT_P1', 'PARALLEL_DEGREE_LIMIT_P1'], DIREKTIFLER)})`);
  // a level 0 backup on Sundays' nights and a level 1 on the others, each at 01:00 of the last
  // fourteen days; the one of four nights ago failed when its disk filled
  g('V$RMAN_BACKUP_JOB_DETAILS', `WITH RECURSIVE r(n, b) AS (SELECT 1, ${TARIH("'now', 'start of day', '+1 hours', '-1 days'")}
      UNION ALL SELECT n + 1, ${TARIH("b, '-1 days'")} FROM r WHERE n < 14),
    j AS (SELECT 100 - n AS SESSION_KEY, b AS START_TIME, ${TARIH("b, '+' || (1500 + n * 37 % 400) || ' seconds'")} AS END_TIME,
        (CASE WHEN strftime('%w', b) = '0' THEN 2147483648 ELSE 268435456 END) + n * 1048576 AS INPUT_BYTES,
        (CASE WHEN strftime('%w', b) = '0' THEN 536870912 ELSE 67108864 END) + n * 524288 AS OUTPUT_BYTES,
        CASE WHEN n = 4 THEN 'FAILED' ELSE 'COMPLETED' END AS STATUS,
        CASE WHEN strftime('%w', b) = '0' THEN 'DB FULL' ELSE 'DB INCR' END AS INPUT_TYPE, 1500 + n * 37 % 400 AS ELAPSED_SECONDS FROM r
      UNION ALL SELECT * FROM ORA_RMAN_EK_T)
    SELECT SESSION_KEY, SESSION_KEY AS SESSION_RECID, 1100000000 + SESSION_KEY AS SESSION_STAMP, 'backup' AS COMMAND_ID,
      START_TIME, END_TIME, INPUT_BYTES, OUTPUT_BYTES, 'UNKNOWN' AS STATUS_WEIGHT, NULL AS OUTPUT_BYTES_PER_SEC, STATUS, INPUT_TYPE,
      'NO' AS OPTIMIZED, ELAPSED_SECONDS, 0 AS CON_ID FROM j`);
  g('V$BACKUP_DATAFILE', `WITH RECURSIVE r(n, b) AS (SELECT 1, ${TARIH("'now', 'start of day', '+1 hours', '-1 days'")}
      UNION ALL SELECT n + 1, ${TARIH("b, '-1 days'")} FROM r WHERE n < 14),
    f AS (SELECT f.D AS "FILE#", ${TARIH("r.b, '+' || (600 + f.D * 60) || ' seconds'")} AS COMPLETION_TIME,
        CASE WHEN strftime('%w', r.b) = '0' THEN f.B ELSE f.B / 8 END AS BLOCKS, 8192 AS BLOCK_SIZE,
        CASE WHEN strftime('%w', r.b) = '0' THEN 0 ELSE 1 END AS INCREMENTAL_LEVEL, 0 AS MARKED_CORRUPT
      FROM r CROSS JOIN (${satirlar(['D', 'B'], DOSYALAR)}) f WHERE r.n <> 4
      UNION ALL SELECT * FROM ORA_YEDEK_DOSYA_EK_T)
    SELECT 0 AS RECID, 0 AS STAMP, 0 AS SET_STAMP, 0 AS SET_COUNT, "FILE#", 0 AS "CREATION_CHANGE#", NULL AS CREATION_TIME,
      INCREMENTAL_LEVEL, COMPLETION_TIME, BLOCKS, BLOCK_SIZE, MARKED_CORRUPT, 0 AS MEDIA_CORRUPT, 0 AS LOGICALLY_CORRUPT, 0 AS CON_ID FROM f`);
  g('DBA_AUDIT_TRAIL', `SELECT OS_USERNAME, USERNAME, USERHOST, TERMINAL, "TIMESTAMP", OWNER, OBJ_NAME,
      CASE ACTION_NAME WHEN 'LOGON' THEN 100 WHEN 'LOGOFF' THEN 101 WHEN 'SELECT' THEN 3 WHEN 'INSERT' THEN 2 WHEN 'UPDATE' THEN 6
        WHEN 'DELETE' THEN 7 WHEN 'DROP TABLE' THEN 12 WHEN 'ALTER USER' THEN 43 ELSE 0 END AS ACTION,
      ACTION_NAME, NULL AS NEW_OWNER, NULL AS NEW_NAME, NULL AS OBJ_PRIVILEGE, NULL AS SYS_PRIVILEGE, NULL AS ADMIN_OPTION,
      NULL AS GRANTEE, NULL AS AUDIT_OPTION, NULL AS SES_ACTIONS, NULL AS LOGOFF_TIME, 0 AS SESSIONID, 0 AS ENTRYID, 0 AS STATEMENTID,
      RETURNCODE, NULL AS PRIV_USED, NULL AS CLIENT_ID, NULL AS SQL_TEXT
    FROM (SELECT OS_USERNAME, USERNAME, 'benzetim-db' AS USERHOST, TERMINAL, ${TARIH("'now', SN || ' seconds'")} AS "TIMESTAMP", OWNER, OBJ_NAME,
        ACTION_NAME, RETURNCODE FROM (${satirlar(['SN', 'OS_USERNAME', 'USERNAME', 'TERMINAL', 'OWNER', 'OBJ_NAME', 'ACTION_NAME', 'RETURNCODE'], DENETIM)})
        WHERE (SELECT KIP FROM ORA_DENETIM_KIP_T) <> 'unified'
      UNION ALL SELECT * FROM ORA_DENETIM_EK_T)`);
  // The columns of 19c's view that a reader of the records needs, with their names and types;
  // the others are left out (a statement naming one fails as on a view that lacks it).
  g('UNIFIED_AUDIT_TRAIL', `SELECT 'Standard' AS AUDIT_TYPE, 0 AS SESSIONID, OS_USERNAME, USERHOST, TERMINAL, 1 AS INSTANCE_ID,
      (SELECT DBID FROM "V$DATABASE") AS DBID, DBUSERNAME, EVENT_TIMESTAMP, ACTION_NAME, CAST(RETURN_CODE AS NUMBER) AS RETURN_CODE,
      OBJECT_SCHEMA, OBJECT_NAME,
      NULL AS SQL_TEXT, UNIFIED_AUDIT_POLICIES, 0 AS CON_ID
    FROM (SELECT OS_USERNAME, USERNAME AS DBUSERNAME, 'benzetim-db' AS USERHOST, TERMINAL, ${TARIH("'now', SN || ' seconds'")} AS EVENT_TIMESTAMP,
        OWNER AS OBJECT_SCHEMA, OBJ_NAME AS OBJECT_NAME, ACTION_NAME, RETURNCODE AS RETURN_CODE,
        CASE WHEN ACTION_NAME IN ('LOGON', 'LOGOFF') THEN 'ORA_LOGON_LOGOFF' ELSE 'TSVDL_DML_POL' END AS UNIFIED_AUDIT_POLICIES
      FROM (${satirlar(['SN', 'OS_USERNAME', 'USERNAME', 'TERMINAL', 'OWNER', 'OBJ_NAME', 'ACTION_NAME', 'RETURNCODE'], DENETIM)})
      WHERE (SELECT KIP FROM ORA_DENETIM_KIP_T) = 'unified'
      UNION ALL SELECT * FROM ORA_UNIFIED_EK_T)`);
}
