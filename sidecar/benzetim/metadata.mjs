// Object metadata of the simulated instance: the dictionary views of materialized views,
// database links, table privileges and queues, and DBMS_METADATA's DDL of an object, shaped by
// the session transforms a session set (so a session that never set them reads the database's
// defaults: storage clauses, segment attributes, no terminator).
//
// GET_DDL and GET_DEPENDENT_DDL are computed before the query runs, from the session's own view
// of the dictionary, and reach the statement as a value: a call whose arguments are not plain
// binds or literals is refused with ORA-03001. As the package's security model has it, a user
// without SELECT_CATALOG_ROLE reads the metadata of its own objects only (and public synonyms):
// another schema's object is not found, whatever the user may do with it.
import { anlamli, kelimeMi, opMu, sozcukle } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tarihCoz } from './bicim.mjs';

export const METADATA_TABLOLARI = `
CREATE TABLE IF NOT EXISTS "MVIEW$" (OWNER VARCHAR2(128), MVIEW_NAME VARCHAR2(128), QUERY CLOB, REFRESH_MODE VARCHAR2(9),
  REFRESH_METHOD VARCHAR2(8), BUILD_MODE VARCHAR2(9), LAST_REFRESH_TYPE VARCHAR2(8), LAST_REFRESH_DATE DATE,
  STALENESS VARCHAR2(19), PRIMARY KEY (OWNER, MVIEW_NAME));
CREATE TABLE IF NOT EXISTS "DBLINK$" (OWNER VARCHAR2(128), DB_LINK VARCHAR2(128), USERNAME VARCHAR2(128), HOST VARCHAR2(2000),
  CREATED DATE, PRIMARY KEY (OWNER, DB_LINK));
CREATE TABLE IF NOT EXISTS "TABPRIV$" (GRANTOR VARCHAR2(128), GRANTEE VARCHAR2(128), TABLE_SCHEMA VARCHAR2(128),
  TABLE_NAME VARCHAR2(128), PRIVILEGE VARCHAR2(40), GRANTABLE VARCHAR2(3), HIERARCHY VARCHAR2(3));
CREATE TABLE IF NOT EXISTS "QUEUE$" (QID NUMBER PRIMARY KEY, OWNER VARCHAR2(128), NAME VARCHAR2(128), QUEUE_TABLE VARCHAR2(128),
  QUEUE_TYPE VARCHAR2(20), MAX_RETRIES NUMBER, RETRY_DELAY NUMBER, ENQUEUE_ENABLED VARCHAR2(7), DEQUEUE_ENABLED VARCHAR2(7),
  RETENTION VARCHAR2(40), USER_COMMENT VARCHAR2(50));
CREATE TABLE IF NOT EXISTS "COMMENT$" (OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128), COLUMN_NAME VARCHAR2(128),
  COMMENTS VARCHAR2(4000), PRIMARY KEY (OWNER, TABLE_NAME, COLUMN_NAME));
CREATE TABLE IF NOT EXISTS "AQSTAT$" (QID NUMBER PRIMARY KEY, WAITING NUMBER, READY NUMBER, EXPIRED NUMBER,
  TOTAL_WAIT NUMBER, AVERAGE_WAIT NUMBER);
`;

export const METADATA_SOZLUK_GENEL = ['ALL_MVIEWS', 'USER_MVIEWS', 'ALL_DB_LINKS', 'USER_DB_LINKS', 'ALL_TAB_PRIVS',
  'USER_TAB_PRIVS', 'ALL_QUEUES', 'USER_QUEUES', 'ALL_TAB_COMMENTS', 'USER_TAB_COMMENTS', 'ALL_COL_COMMENTS', 'USER_COL_COMMENTS'];
export const METADATA_SOZLUK_YETKILI = ['DBA_MVIEWS', 'DBA_DB_LINKS', 'DBA_TAB_PRIVS', 'DBA_QUEUES', 'V$AQ', 'DBA_TAB_COMMENTS',
  'DBA_COL_COMMENTS'];

// The views, with Oracle's columns; `g(name, select)` makes one temporary view of the session.
export function metadataGorunumleri(g) {
  const mview = `SELECT OWNER, MVIEW_NAME, MVIEW_NAME AS CONTAINER_NAME, QUERY, LENGTH(QUERY) AS QUERY_LEN, 'N' AS UPDATABLE,
    NULL AS UPDATE_LOG, NULL AS MASTER_ROLLBACK_SEG, NULL AS MASTER_LINK, 'N' AS REWRITE_ENABLED, 'GENERAL' AS REWRITE_CAPABILITY,
    REFRESH_MODE, REFRESH_METHOD, BUILD_MODE, 'NO' AS FAST_REFRESHABLE, LAST_REFRESH_TYPE, LAST_REFRESH_DATE,
    LAST_REFRESH_DATE AS LAST_REFRESH_END_TIME, STALENESS, 'NA' AS AFTER_FAST_REFRESH, 'N' AS UNKNOWN_PREBUILT,
    'N' AS UNKNOWN_PLSQL_FUNC, 'N' AS UNKNOWN_EXTERNAL_TABLE, 'N' AS UNKNOWN_CONSIDER_FRESH, 'N' AS UNKNOWN_IMPORT,
    'N' AS UNKNOWN_TRUSTED_FD, 'VALID' AS COMPILE_STATE, 'Y' AS USE_NO_INDEX, NULL AS STALE_SINCE FROM SYS."MVIEW$"`;
  g('ALL_MVIEWS', mview);
  g('DBA_MVIEWS', mview);
  g('USER_MVIEWS', `SELECT * FROM (${mview}) WHERE OWNER = ORA_USER()`);
  // a user sees the links of its own schema and the public ones
  const link = `SELECT OWNER, DB_LINK, USERNAME, HOST, CREATED, 'NO' AS HIDDEN, 'NO' AS SHARD_INTERNAL, 'YES' AS VALID,
    'NO' AS INTRA_CDB FROM SYS."DBLINK$"`;
  g('DBA_DB_LINKS', link);
  g('ALL_DB_LINKS', `SELECT * FROM (${link}) WHERE OWNER IN (ORA_USER(), 'PUBLIC')`);
  g('USER_DB_LINKS', `SELECT DB_LINK, USERNAME, NULL AS PASSWORD, HOST, CREATED, HIDDEN, SHARD_INTERNAL, VALID, INTRA_CDB
    FROM (${link}) WHERE OWNER = ORA_USER()`);
  const yetki = `SELECT GRANTOR, GRANTEE, TABLE_SCHEMA, TABLE_NAME, PRIVILEGE, GRANTABLE, HIERARCHY, 'NO' AS COMMON,
    (SELECT MIN(OBJECT_TYPE) FROM SYS."NESNE$" n WHERE n.OWNER = p.TABLE_SCHEMA AND n.OBJECT_NAME = p.TABLE_NAME) AS TYPE,
    'NO' AS INHERITED FROM SYS."TABPRIV$" p`;
  g('DBA_TAB_PRIVS', `SELECT GRANTEE, TABLE_SCHEMA AS OWNER, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE, HIERARCHY, COMMON, TYPE,
    INHERITED FROM (${yetki})`);
  // privileges the user granted, received, or that concern its objects or PUBLIC
  g('ALL_TAB_PRIVS', `SELECT * FROM (${yetki}) WHERE ORA_USER() IN (GRANTOR, GRANTEE, TABLE_SCHEMA) OR GRANTEE = 'PUBLIC'`);
  g('USER_TAB_PRIVS', `SELECT GRANTEE, TABLE_SCHEMA AS OWNER, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE, HIERARCHY, COMMON,
    TYPE, INHERITED FROM (${yetki}) WHERE ORA_USER() IN (GRANTOR, GRANTEE, TABLE_SCHEMA)`);
  const kuyruk = `SELECT OWNER, NAME, QUEUE_TABLE, QID, QUEUE_TYPE, MAX_RETRIES, RETRY_DELAY, ENQUEUE_ENABLED, DEQUEUE_ENABLED,
    RETENTION, USER_COMMENT, NULL AS NETWORK_NAME, 'FALSE' AS SHARDED, 'Transactional Event Queue' AS QUEUE_CATEGORY,
    'SINGLE' AS RECIPIENTS FROM SYS."QUEUE$"`;
  g('ALL_QUEUES', kuyruk);
  g('DBA_QUEUES', kuyruk);
  g('USER_QUEUES', `SELECT * FROM (${kuyruk}) WHERE OWNER = ORA_USER()`);
  // every table and view, its comment or NULL; every column the same
  const tabYorum = `SELECT n.OWNER, n.OBJECT_NAME AS TABLE_NAME, n.OBJECT_TYPE AS TABLE_TYPE, c.COMMENTS, 1 AS ORIGIN_CON_ID
    FROM SYS."NESNE$" n LEFT JOIN SYS."COMMENT$" c ON c.OWNER = n.OWNER AND c.TABLE_NAME = n.OBJECT_NAME AND c.COLUMN_NAME = ''
    WHERE n.OBJECT_TYPE IN ('TABLE', 'VIEW')`;
  g('DBA_TAB_COMMENTS', tabYorum);
  g('ALL_TAB_COMMENTS', tabYorum);
  g('USER_TAB_COMMENTS', `SELECT TABLE_NAME, TABLE_TYPE, COMMENTS, ORIGIN_CON_ID FROM (${tabYorum}) WHERE OWNER = ORA_USER()`);
  const kolYorum = `SELECT k.OWNER, k.TABLE_NAME, k.COLUMN_NAME, c.COMMENTS, 1 AS ORIGIN_CON_ID FROM ALL_TAB_COLUMNS k
    LEFT JOIN SYS."COMMENT$" c ON c.OWNER = k.OWNER AND c.TABLE_NAME = k.TABLE_NAME AND c.COLUMN_NAME = k.COLUMN_NAME`;
  g('DBA_COL_COMMENTS', kolYorum);
  g('ALL_COL_COMMENTS', kolYorum);
  g('USER_COL_COMMENTS', `SELECT TABLE_NAME, COLUMN_NAME, COMMENTS, ORIGIN_CON_ID FROM (${kolYorum}) WHERE OWNER = ORA_USER()`);
  g('V$AQ', 'SELECT QID, WAITING, READY, EXPIRED, TOTAL_WAIT, AVERAGE_WAIT, 0 AS CON_ID FROM SYS."AQSTAT$"');
}

// ---------------------------------------------------------------------------------------------
// DBMS_METADATA

// The defaults of a session that set nothing.
const VARSAYILAN_DONUSUMLER = {
  SQLTERMINATOR: false, PRETTY: true, STORAGE: true, SEGMENT_ATTRIBUTES: true, TABLESPACE: true, CONSTRAINTS: true,
  CONSTRAINTS_AS_ALTER: false, REF_CONSTRAINTS: true, PARTITIONING: true, EMIT_SCHEMA: true, OID: false,
};
const OTURUM_DONUSUMU = -1; // DBMS_METADATA.SESSION_TRANSFORM

function donusumler(o) {
  if (!o.metadataDonusumleri) o.metadataDonusumleri = { ...VARSAYILAN_DONUSUMLER };
  return o.metadataDonusumleri;
}

export const DBMS_METADATA = {
  // SET_TRANSFORM_PARAM(handle, name, value): the boolean session transforms the system sets.
  // PARTITIONING and OID change nothing here (no partitioned or object tables are kept);
  // constraints written as ALTER TABLE inside a table's DDL are not followed.
  async SET_TRANSFORM_PARAM(o, a) {
    const tutamac = await a.deger(0);
    const ad = String((await a.deger(1)) ?? '').toUpperCase();
    const deger = a.metin(2)?.toUpperCase();
    if (Number(tutamac) !== OTURUM_DONUSUMU) throw oraHatasi(3001);
    if (!(ad in VARSAYILAN_DONUSUMLER) || (deger !== 'TRUE' && deger !== 'FALSE')) throw oraHatasi(3001);
    if (ad === 'CONSTRAINTS_AS_ALTER' && deger === 'TRUE') throw oraHatasi(3001);
    donusumler(o)[ad] = deger === 'TRUE';
  },
  // SET_REMAP_PARAM(handle, name, old, new): a remap belongs to the DDL transform that
  // ADD_TRANSFORM added to an OPEN context, so the session transform of the browsing calls takes
  // none; the OPEN / ADD_TRANSFORM / FETCH_CLOB interface itself is not kept here.
  async SET_REMAP_PARAM(o, a) {
    const tutamac = await a.deger(0);
    if (Number(tutamac) === OTURUM_DONUSUMU) {
      throw oraHatasi(31623, { metin: 'a job is not attached to this session via the specified handle' });
    }
    throw oraHatasi(3001);
  },
};

// DBMS_METADATA.SESSION_TRANSFORM, which is a constant, as SQL text.
export function metadataSabiti(t, i) {
  return kelimeMi(t[i], 'DBMS_METADATA') && opMu(t[i + 1], '.') && kelimeMi(t[i + 2], 'SESSION_TRANSFORM') && !opMu(t[i + 3], '(')
    ? String(OTURUM_DONUSUMU) : null;
}

const q = (s) => `"${s}"`;
const nitelikli = (sahip, ad) => `${q(sahip)}.${q(ad)}`;

function nesneVar(o, sahip, ad, tur) {
  return o.ornek.sys.prepare('SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sahip, ad, tur);
}

function bulunamadi(ad, tur, sahip) {
  return oraHatasi(31603, { metin: `object "${ad}" of type ${tur} not found in schema "${sahip}"` });
}

// The metadata a session may read: every object's with SELECT_CATALOG_ROLE (which the DBA role
// holds) or as SYS, else only that of its user's own objects and of public synonyms.
function metadataOkunur(o, sahip, tur) {
  if (o.kullanici === 'SYS' || o.sysdba || o.yetkiliMi('SELECT_CATALOG_ROLE')) return true;
  return sahip === o.kullanici || (sahip === 'PUBLIC' && tur === 'SYNONYM');
}

function segmentOzellikleri(d, tablo) {
  if (!d.SEGMENT_ATTRIBUTES) return '';
  let s = `\n  PCTFREE 10${tablo ? ' PCTUSED 40' : ''} INITRANS ${tablo ? 1 : 2} MAXTRANS 255${tablo ? '\n NOCOMPRESS LOGGING' : ' COMPUTE STATISTICS'}`;
  if (d.STORAGE) {
    s += '\n  STORAGE(INITIAL 65536 NEXT 1048576 MINEXTENTS 1 MAXEXTENTS 2147483645\n  PCTINCREASE 0 FREELISTS 1 FREELIST GROUPS 1\n'
      + '  BUFFER_POOL DEFAULT FLASH_CACHE DEFAULT CELL_FLASH_CACHE DEFAULT)';
  }
  return d.TABLESPACE ? `${s}\n  TABLESPACE "USERS"` : s;
}

function tipMetni(k) {
  const t = k.DATA_TYPE;
  if (t === 'NUMBER') {
    if (k.DATA_PRECISION === null || k.DATA_PRECISION === undefined) return k.DATA_SCALE === 0n ? 'NUMBER(*,0)' : 'NUMBER';
    return `NUMBER(${k.DATA_PRECISION},${k.DATA_SCALE ?? 0})`;
  }
  if (/^(N?VARCHAR2|N?CHAR|RAW)$/.test(t)) return `${t}(${k.CHAR_LENGTH || k.DATA_LENGTH}${/CHAR/.test(t) && !/^N/.test(t) ? ' BYTE' : ''})`;
  return t;
}

function kolonListesi(o, sahip, ad) {
  return o.db.prepare('SELECT * FROM ALL_TAB_COLUMNS WHERE OWNER = ? AND TABLE_NAME = ? ORDER BY COLUMN_ID').all(sahip, ad);
}

function kisitKolonlari(o, sahip, ad) {
  return o.db.prepare('SELECT COLUMN_NAME FROM ALL_CONS_COLUMNS WHERE OWNER = ? AND CONSTRAINT_NAME = ? ORDER BY POSITION')
    .all(sahip, ad).map((r) => q(r.COLUMN_NAME)).join(', ');
}

// The constraints a table's DDL writes: keys, foreign keys and the checks given a name.
function tabloKisitlari(o, sahip, ad) {
  return o.db.prepare(`SELECT * FROM ALL_CONSTRAINTS WHERE OWNER = ? AND TABLE_NAME = ? AND
    (CONSTRAINT_TYPE IN ('P', 'U', 'R') OR (CONSTRAINT_TYPE = 'C' AND GENERATED = 'USER NAME')) ORDER BY CONSTRAINT_TYPE DESC, CONSTRAINT_NAME`).all(sahip, ad);
}

function kisitDurumu(k) {
  return k.STATUS !== 'ENABLED' ? 'DISABLE' : k.VALIDATED === 'VALIDATED' ? 'ENABLE' : 'ENABLE NOVALIDATE';
}

function fkHedefi(o, k) {
  const hedef = o.db.prepare('SELECT OWNER, TABLE_NAME, CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = ? AND CONSTRAINT_NAME = ?').get(k.R_OWNER, k.R_CONSTRAINT_NAME);
  const hedefKol = hedef ? kisitKolonlari(o, hedef.OWNER, hedef.CONSTRAINT_NAME) : '';
  return `REFERENCES ${nitelikli(k.R_OWNER, hedef?.TABLE_NAME ?? '?')} (${hedefKol})${k.DELETE_RULE === 'CASCADE' ? ' ON DELETE CASCADE' : ''}`;
}

function tabloDdl(o, sahip, ad, d) {
  o.kisitlariYenile();
  const kolonlar = kolonListesi(o, sahip, ad);
  // a key column is not nullable without a NOT NULL constraint of its own: only that is written
  const bosDegil = new Set(o.db.prepare('SELECT name FROM pragma_table_info(?, ?) WHERE "notnull"').pluck().all(ad, sahip));
  const satirlar = kolonlar.map((k) => `${q(k.COLUMN_NAME)} ${tipMetni(k)}${k.DATA_DEFAULT !== null ? ` DEFAULT ${k.DATA_DEFAULT}` : ''}${bosDegil.has(k.COLUMN_NAME) ? ' NOT NULL ENABLE' : ''}`);
  const kisitlar = tabloKisitlari(o, sahip, ad)
    .filter((k) => (k.CONSTRAINT_TYPE === 'R' ? d.REF_CONSTRAINTS : d.CONSTRAINTS));
  // how Oracle qualifies a referenced table without the schema of its own is not documented
  if (!d.EMIT_SCHEMA && kisitlar.some((k) => k.CONSTRAINT_TYPE === 'R')) throw oraHatasi(3001);
  for (const k of kisitlar) {
    const kol = kisitKolonlari(o, sahip, k.CONSTRAINT_NAME);
    // the state the constraint is in now
    const durum = kisitDurumu(k);
    if (k.CONSTRAINT_TYPE === 'C') satirlar.push(` CONSTRAINT ${q(k.CONSTRAINT_NAME)} CHECK (${k.SEARCH_CONDITION}) ${durum}`);
    else if (k.CONSTRAINT_TYPE === 'R') satirlar.push(` CONSTRAINT ${q(k.CONSTRAINT_NAME)} FOREIGN KEY (${kol})\n\t  ${fkHedefi(o, k)} ${durum}`);
    else {
      satirlar.push(` CONSTRAINT ${q(k.CONSTRAINT_NAME)} ${k.CONSTRAINT_TYPE === 'P' ? 'PRIMARY KEY' : 'UNIQUE'} (${kol})\n  USING INDEX${segmentOzellikleri(d, false).replace(/\n/g, '\n ')}  ${durum}`);
    }
  }
  return `\n  CREATE TABLE ${nitelikli(sahip, ad)} \n   (\t${satirlar.join(', \n\t')}\n   )${d.SEGMENT_ATTRIBUTES ? ' SEGMENT CREATION IMMEDIATE' : ' '}${segmentOzellikleri(d, true)}`;
}

function indeksDdl(o, sahip, ad, d) {
  o.kisitlariYenile();
  const ix = o.db.prepare('SELECT * FROM ALL_INDEXES WHERE OWNER = ? AND INDEX_NAME = ?').get(sahip, ad);
  if (!ix) throw bulunamadi(ad, 'INDEX', sahip);
  const kol = o.db.prepare('SELECT COLUMN_NAME FROM ALL_IND_COLUMNS WHERE INDEX_OWNER = ? AND INDEX_NAME = ? ORDER BY COLUMN_POSITION')
    .all(sahip, ad).map((r) => q(r.COLUMN_NAME)).join(', ');
  return `\n  CREATE ${ix.UNIQUENESS === 'UNIQUE' ? 'UNIQUE ' : ''}INDEX ${nitelikli(sahip, ad)} ON ${nitelikli(ix.TABLE_OWNER, ix.TABLE_NAME)} (${kol}) ${segmentOzellikleri(d, false)}`;
}

function kaynakDdl(o, sahip, ad, tur) {
  const satirlar = o.ornek.sys.prepare('SELECT TEXT FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = ? ORDER BY LINE').all(sahip, ad, tur);
  if (!satirlar.length) throw bulunamadi(ad, tur.replace(' ', '_'), sahip);
  let metin = satirlar.map((r) => r.TEXT ?? '').join('');
  // the unit's own name comes back qualified and quoted
  const bas = new RegExp(`^\\s*${tur.replace(' ', '\\s+')}\\s+("?[\\w$#]+"?\\.)?"?${ad}"?`, 'i');
  metin = metin.replace(bas, `${tur} ${nitelikli(sahip, ad)}`);
  return `\n  CREATE OR REPLACE EDITIONABLE ${metin.replace(/\s+$/, '')}`;
}

function gorunumDdl(o, sahip, ad) {
  const v = o.db.prepare('SELECT TEXT FROM ALL_VIEWS WHERE OWNER = ? AND VIEW_NAME = ?').get(sahip, ad);
  if (!v) throw bulunamadi(ad, 'VIEW', sahip);
  const kolonlar = kolonListesi(o, sahip, ad).map((k) => q(k.COLUMN_NAME)).join(', ');
  return `\n  CREATE OR REPLACE FORCE EDITIONABLE VIEW ${nitelikli(sahip, ad)} (${kolonlar}) AS \n  ${v.TEXT}`;
}

function diziDdl(o, sahip, ad) {
  const s = o.db.prepare('SELECT * FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = ? AND SEQUENCE_NAME = ?').get(sahip, ad);
  if (!s) throw bulunamadi(ad, 'SEQUENCE', sahip);
  const onbellek = Number(s.CACHE_SIZE) > 0 ? `CACHE ${s.CACHE_SIZE}` : 'NOCACHE';
  return `\n   CREATE SEQUENCE  ${nitelikli(sahip, ad)}  MINVALUE ${s.MIN_VALUE} MAXVALUE ${s.MAX_VALUE} INCREMENT BY ${s.INCREMENT_BY} START WITH ${s.LAST_NUMBER} ${onbellek} ${s.ORDER_FLAG === 'Y' ? 'ORDER' : 'NOORDER'}  ${s.CYCLE_FLAG === 'Y' ? 'CYCLE' : 'NOCYCLE'}  NOKEEP  NOSCALE  GLOBAL`;
}

function esanlamliDdl(o, sahip, ad) {
  const s = o.ornek.sys.prepare('SELECT * FROM "SYN$" WHERE OWNER = ? AND SYNONYM_NAME = ?').get(sahip, ad);
  if (!s) throw bulunamadi(ad, 'SYNONYM', sahip);
  const hedef = `${nitelikli(s.TABLE_OWNER, s.TABLE_NAME)}${s.DB_LINK ? `@${q(s.DB_LINK)}` : ''}`;
  return sahip === 'PUBLIC'
    ? `\n  CREATE OR REPLACE PUBLIC SYNONYM ${q(ad)} FOR ${hedef}`
    : `\n  CREATE OR REPLACE EDITIONABLE SYNONYM ${nitelikli(sahip, ad)} FOR ${hedef}`;
}

function baglantiDdl(o, sahip, ad) {
  const l = o.ornek.sys.prepare('SELECT * FROM "DBLINK$" WHERE OWNER = ? AND DB_LINK = ?').get(sahip, ad);
  if (!l) throw bulunamadi(ad, 'DB_LINK', sahip);
  // the stored password never leaves the database: DBMS_METADATA writes a placeholder
  return `\n  CREATE ${sahip === 'PUBLIC' ? 'PUBLIC ' : ''}DATABASE LINK ${q(ad)}\n   CONNECT TO ${q(l.USERNAME)} IDENTIFIED BY VALUES ':1'\n   USING '${l.HOST}'`;
}

function mviewDdl(o, sahip, ad, d) {
  const m = o.ornek.sys.prepare('SELECT * FROM "MVIEW$" WHERE OWNER = ? AND MVIEW_NAME = ?').get(sahip, ad);
  if (!m) throw bulunamadi(ad, 'MATERIALIZED_VIEW', sahip);
  return `\n  CREATE MATERIALIZED VIEW ${nitelikli(sahip, ad)} (${kolonListesi(o, sahip, ad).map((k) => q(k.COLUMN_NAME)).join(', ')})${segmentOzellikleri(d, true)}\n  BUILD ${m.BUILD_MODE}\n  REFRESH ${m.REFRESH_METHOD} ON ${m.REFRESH_MODE}\n  AS ${m.QUERY}`;
}

const AYLAR = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'];
const tirnakli = (m) => `'${String(m).replace(/'/g, "''")}'`;

// A scheduler job as the PL/SQL block that makes it again: CREATE_JOB with the job's definition
// (disabled), then ENABLE when it is enabled, and a COMMIT. The job is named without its schema:
// the block makes it in the schema that runs it.
function isDdl(o, sahip, ad, d) {
  const j = o.ornek.sys.prepare('SELECT * FROM "SCHEDULER$_JOB" WHERE OWNER = ? AND JOB_NAME = ?').get(sahip, ad);
  if (!j) throw bulunamadi(ad, 'PROCOBJ', sahip);
  let bas = 'NULL';
  const t = tarihCoz(j.START_DATE);
  if (t) {
    const iki = (n) => String(n).padStart(2, '0');
    const saat12 = t.saat % 12 === 0 ? 12 : t.saat % 12;
    const metin = `${iki(t.gun)}-${AYLAR[t.ay - 1]}-${t.yil} ${iki(saat12)}.${iki(t.dakika)}.${iki(t.saniye)}.${(t.kesir ?? '').padEnd(9, '0').slice(0, 9)} ${t.saat < 12 ? 'AM' : 'PM'} ${t.tzs ?? '+00'}:${t.tzd ?? '00'}`;
    bas = `TO_TIMESTAMP_TZ('${metin}','DD-MON-RRRR HH.MI.SSXFF AM TZR','NLS_DATE_LANGUAGE=english')`;
  }
  const q1 = `'"${ad}"'`;
  let ddl = `BEGIN \ndbms_scheduler.create_job(${q1},\njob_type=>${tirnakli(j.JOB_TYPE)}, job_action=>\n${tirnakli(j.JOB_ACTION)}\n, number_of_arguments=>0,\n`
    + `start_date=>${bas}, repeat_interval=> \n${j.REPEAT_INTERVAL === null ? 'NULL' : tirnakli(j.REPEAT_INTERVAL)}\n, end_date=>NULL,\n`
    + `job_class=>'"DEFAULT_JOB_CLASS"', enabled=>FALSE, auto_drop=>TRUE,comments=>\n${j.COMMENTS === null ? 'NULL' : tirnakli(j.COMMENTS)}\n);\n`;
  if (j.ENABLED === 'TRUE') ddl += `dbms_scheduler.enable(${q1});\n`;
  ddl += 'COMMIT; \nEND; \n';
  return `${ddl}${d.SQLTERMINATOR ? '/' : ''}`;
}

// The types GET_DDL knows: those it answers here and those the instance keeps nothing for.
const BILINEN_TURLER = new Set(['PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE_SPEC', 'PACKAGE_BODY', 'TRIGGER', 'TYPE', 'TYPE_SPEC',
  'TYPE_BODY', 'TABLE', 'INDEX', 'VIEW', 'SEQUENCE', 'SYNONYM', 'DB_LINK', 'MATERIALIZED_VIEW', 'PROCOBJ', 'USER', 'ROLE',
  'TABLESPACE', 'CONSTRAINT', 'REF_CONSTRAINT', 'JOB', 'QUEUE', 'QUEUE_TABLE', 'CONTEXT', 'DIRECTORY', 'PROFILE']);

const SEMASIZ_TURLER = new Set(['USER', 'ROLE', 'TABLESPACE', 'CONTEXT', 'DIRECTORY', 'PROFILE']);

const KOD = { PROCEDURE: 'PROCEDURE', FUNCTION: 'FUNCTION', PACKAGE: 'PACKAGE', PACKAGE_SPEC: 'PACKAGE', PACKAGE_BODY: 'PACKAGE BODY',
  TRIGGER: 'TRIGGER', TYPE: 'TYPE', TYPE_SPEC: 'TYPE', TYPE_BODY: 'TYPE BODY' };

function getDdl(o, tur, ad, sahipArg) {
  const d = donusumler(o);
  const sahip = sahipArg ?? o.sema;
  if (typeof tur !== 'string' || typeof ad !== 'string') throw oraHatasi(31600, { metin: `invalid input value NULL for parameter ${typeof tur !== 'string' ? 'OBJECT_TYPE' : 'NAME'} in function GET_DDL` });
  if (BILINEN_TURLER.has(tur) && !SEMASIZ_TURLER.has(tur) && !metadataOkunur(o, sahip, tur)) throw bulunamadi(ad, tur, sahip);
  if (tur === 'PROCOBJ') return isDdl(o, sahip, ad, d);
  let ddl;
  if (KOD[tur]) {
    ddl = kaynakDdl(o, sahip, ad, KOD[tur]);
    // a package's DDL is its specification followed by its body
    if (tur === 'PACKAGE' || tur === 'TYPE') {
      let govde = null;
      try { govde = kaynakDdl(o, sahip, ad, `${KOD[tur]} BODY`); } catch { /* no body */ }
      if (govde) return `${ddl}${d.SQLTERMINATOR ? '\n/' : ''}\n${govde}${d.SQLTERMINATOR ? '\n/' : ''}`;
    }
    return `${ddl}${d.SQLTERMINATOR ? '\n/' : ''}`;
  }
  if (tur === 'TABLE') {
    if (!nesneVar(o, sahip, ad, 'TABLE')) throw bulunamadi(ad, tur, sahip);
    ddl = tabloDdl(o, sahip, ad, d);
  } else if (tur === 'INDEX') ddl = indeksDdl(o, sahip, ad, d);
  else if (tur === 'VIEW') ddl = gorunumDdl(o, sahip, ad);
  else if (tur === 'SEQUENCE') ddl = diziDdl(o, sahip, ad);
  else if (tur === 'SYNONYM') ddl = esanlamliDdl(o, sahip, ad);
  else if (tur === 'DB_LINK') ddl = baglantiDdl(o, sahip, ad);
  else if (tur === 'MATERIALIZED_VIEW') ddl = mviewDdl(o, sahip, ad, d);
  else if (BILINEN_TURLER.has(tur)) {
    // types DBMS_METADATA knows but this instance keeps nothing for
    throw oraHatasi(3001);
  } else throw oraHatasi(31600, { metin: `invalid input value ${tur} for parameter OBJECT_TYPE in function GET_DDL` });
  if (!d.EMIT_SCHEMA) {
    // the object's own name loses its schema; what an index names of its table is not documented
    if (tur === 'INDEX') throw oraHatasi(3001);
    ddl = ddl.replace(nitelikli(sahip, ad), q(ad));
  }
  if (!d.PRETTY) ddl = ddl.replace(/\n\s*/g, ' ');
  return `${ddl}${d.SQLTERMINATOR ? ';' : ''}`;
}

const yokHatasi = (tur) => oraHatasi(31608, { metin: `specified object of type ${tur} not found` });

// A table's constraints as ALTER TABLE statements: the keys name their index when it was made
// apart (another name than the constraint's), else they carry its attributes. Without the schema
// (EMIT_SCHEMA FALSE) the table is named alone; how a foreign key then names the table it
// references, and a key the index it uses, is not documented.
function kisitAlterlari(o, sahip, tabloAdi, d, fk) {
  if (!nesneVar(o, sahip, tabloAdi, 'TABLE')) throw bulunamadi(tabloAdi, 'TABLE', sahip);
  if (!d.EMIT_SCHEMA && fk) throw oraHatasi(3001);
  const tablo = d.EMIT_SCHEMA ? nitelikli(sahip, tabloAdi) : q(tabloAdi);
  return tabloKisitlari(o, sahip, tabloAdi).filter((k) => (k.CONSTRAINT_TYPE === 'R') === fk).map((k) => {
    const kol = kisitKolonlari(o, sahip, k.CONSTRAINT_NAME);
    const bas = `\n  ALTER TABLE ${tablo} ADD CONSTRAINT ${q(k.CONSTRAINT_NAME)}`;
    let govde;
    if (k.CONSTRAINT_TYPE === 'C') govde = ` CHECK (${k.SEARCH_CONDITION}) ${kisitDurumu(k)}`;
    else if (k.CONSTRAINT_TYPE === 'R') govde = ` FOREIGN KEY (${kol})\n\t  ${fkHedefi(o, k)} ${kisitDurumu(k)}`;
    else {
      const ix = k.INDEX_NAME && k.INDEX_NAME !== k.CONSTRAINT_NAME ? `${q(k.INDEX_OWNER ?? sahip)}.${q(k.INDEX_NAME)}` : null;
      if (ix && !d.EMIT_SCHEMA) throw oraHatasi(3001);
      govde = ` ${k.CONSTRAINT_TYPE === 'P' ? 'PRIMARY KEY' : 'UNIQUE'} (${kol})\n  USING INDEX ${ix ?? segmentOzellikleri(d, false).replace(/^\n\s*/, '')}  ${kisitDurumu(k)}`;
    }
    let ddl = bas + govde;
    if (!d.PRETTY) ddl = ddl.replace(/\n\s*/g, ' ');
    return `${ddl}${d.SQLTERMINATOR ? ';' : ''}`;
  });
}

// The dependent types GET_DEPENDENT_DDL knows; of them only constraints, foreign keys, triggers
// and indexes are kept here.
const BAGIMLI_TURLER = new Set(['CONSTRAINT', 'REF_CONSTRAINT', 'TRIGGER', 'INDEX', 'OBJECT_GRANT', 'COMMENT', 'AUDIT_OBJ',
  'RLS_POLICY', 'FGA_POLICY', 'INDEX_STATISTICS', 'TABLE_STATISTICS']);

function getDependentDdl(o, tur, tabloAdi, sahipArg) {
  const d = donusumler(o);
  const sahip = sahipArg ?? o.sema;
  if (typeof tur !== 'string' || !BAGIMLI_TURLER.has(tur)) {
    throw oraHatasi(31600, { metin: `invalid input value ${tur ?? 'NULL'} for parameter OBJECT_TYPE in function GET_DEPENDENT_DDL` });
  }
  if (typeof tabloAdi !== 'string') throw oraHatasi(31600, { metin: 'invalid input value NULL for parameter BASE_OBJECT_NAME in function GET_DEPENDENT_DDL' });
  // the dependent objects of a table the session may not read are filtered out: none is found
  if (!metadataOkunur(o, sahip, 'TABLE')) throw yokHatasi(tur);
  o.kisitlariYenile();
  if (tur === 'CONSTRAINT' || tur === 'REF_CONSTRAINT') {
    const parcalar = kisitAlterlari(o, sahip, tabloAdi, d, tur === 'REF_CONSTRAINT');
    if (!parcalar.length) throw yokHatasi(tur);
    return parcalar.join('\n');
  }
  if (tur === 'TRIGGER') {
    const tetikler = o.db.prepare('SELECT OWNER, TRIGGER_NAME FROM ALL_TRIGGERS WHERE TABLE_OWNER = ? AND TABLE_NAME = ? ORDER BY OWNER, TRIGGER_NAME').all(sahip, tabloAdi);
    if (!tetikler.length) throw yokHatasi(tur);
    return tetikler.map((t) => `${kaynakDdl(o, t.OWNER, t.TRIGGER_NAME, 'TRIGGER')}${d.SQLTERMINATOR ? '\n/' : ''}`).join('\n');
  }
  // grants, comments, policies and statistics are not kept as their dependent DDL here
  if (tur !== 'INDEX') throw oraHatasi(3001);
  const indeksler = o.db.prepare('SELECT OWNER, INDEX_NAME FROM ALL_INDEXES WHERE TABLE_OWNER = ? AND TABLE_NAME = ? ORDER BY INDEX_NAME').all(sahip, tabloAdi);
  if (!indeksler.length) throw yokHatasi('INDEX');
  return indeksler.map((ix) => {
    let ddl = indeksDdl(o, ix.OWNER, ix.INDEX_NAME, d);
    if (!d.PRETTY) ddl = ddl.replace(/\n\s*/g, ' ');
    return `${ddl}${d.SQLTERMINATOR ? ';' : ''}`;
  }).join('\n');
}

const ISLEVLER = { GET_DDL: getDdl, GET_DEPENDENT_DDL: getDependentDdl };

// The query with every DBMS_METADATA.GET_DDL / GET_DEPENDENT_DDL call replaced by a bind that
// holds its result; null when it has none. Binds used only inside the calls are dropped.
export function metadataHazirla(o, sql, bindler) {
  if (!/DBMS_METADATA/i.test(sql)) return null;
  const t = anlamli(sozcukle(sql));
  const cagrilar = [];
  for (let i = 0; i + 3 < t.length; i++) {
    if (!kelimeMi(t[i], 'DBMS_METADATA') || !opMu(t[i + 1], '.')) continue;
    const islev = ISLEVLER[t[i + 2].deger];
    if (!islev || !opMu(t[i + 3], '(')) {
      if (metadataSabiti(t, i)) continue;
      throw oraHatasi(3001);
    }
    const args = [];
    let k = i + 4;
    const kullanilan = [];
    for (;;) {
      const x = t[k];
      if (x?.tur === 'bind') {
        if (!bindler.has(x.deger)) throw oraHatasi(1008);
        args.push(bindler.get(x.deger).deger);
        kullanilan.push(x.deger);
      } else if (x?.tur === 'metin') args.push(x.deger);
      else if (kelimeMi(x, 'NULL')) args.push(null);
      else throw oraHatasi(3001);
      k++;
      if (opMu(t[k], ',')) { k++; continue; }
      if (opMu(t[k], ')')) break;
      throw oraHatasi(3001);
    }
    cagrilar.push({ bas: t[i].bas, son: t[k].son, islev, args, kullanilan });
    i = k;
  }
  if (!cagrilar.length) return null;
  const yeni = new Map(bindler);
  let metin = '';
  let konum = 0;
  cagrilar.forEach((c, n) => {
    const ad = `META$${n + 1}`;
    yeni.set(ad, { deger: c.islev(o, ...c.args.map((a) => (a === null ? null : String(a)))), giris: true, cikis: false });
    metin += `${sql.slice(konum, c.bas)}:${ad}`;
    konum = c.son;
  });
  metin += sql.slice(konum);
  const kalan = new Set(anlamli(sozcukle(metin)).filter((x) => x.tur === 'bind').map((x) => x.deger));
  for (const c of cagrilar) for (const b of c.kullanilan) if (!kalan.has(b)) yeni.delete(b);
  return { sql: metin, bindler: yeni };
}
