// The dictionary of a table's surroundings that the description of a table reads: triggers,
// object grants, optimiser statistics and partitioning. Triggers and grants are recorded by the
// statements that make and remove them; partitioning exists only as dictionary rows that a test
// or a benchmark lays out (`bolumluTabloTohumla`), over a table that holds all its rows itself.
import { kelimeMi, opMu, adi } from './sozcuk.mjs';
import { kisitDurumunuSil, kisitDurumunuTasi } from './kisit_durumu.mjs';

export const TABLO_SOZLUGU_SYS = `
CREATE TABLE IF NOT EXISTS "TRIGGER$" (OWNER VARCHAR2(128), TRIGGER_NAME VARCHAR2(128), TRIGGER_TYPE VARCHAR2(16),
  TRIGGERING_EVENT VARCHAR2(246), TABLE_OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128), COLUMN_NAME VARCHAR2(4000),
  WHEN_CLAUSE VARCHAR2(4000), STATUS VARCHAR2(8), PRIMARY KEY (OWNER, TRIGGER_NAME));
CREATE TABLE IF NOT EXISTS "TETIKAD$" (OWNER VARCHAR2(128), TRIGGER_NAME VARCHAR2(128), REFERENCING_NAMES VARCHAR2(128),
  PRIMARY KEY (OWNER, TRIGGER_NAME));
CREATE TABLE IF NOT EXISTS "TABPRIV$" (GRANTOR VARCHAR2(128), GRANTEE VARCHAR2(128), TABLE_SCHEMA VARCHAR2(128),
  TABLE_NAME VARCHAR2(128), PRIVILEGE VARCHAR2(40), GRANTABLE VARCHAR2(3), HIERARCHY VARCHAR2(3));
CREATE TABLE IF NOT EXISTS "PARTTAB$" (OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128), PARTITIONING_TYPE VARCHAR2(9),
  SUBPARTITIONING_TYPE VARCHAR2(9), PRIMARY KEY (OWNER, TABLE_NAME));
CREATE TABLE IF NOT EXISTS "PARTKEY$" (OWNER VARCHAR2(128), NAME VARCHAR2(128), COLUMN_NAME VARCHAR2(4000),
  COLUMN_POSITION NUMBER);
CREATE TABLE IF NOT EXISTS "TABPART$" (TABLE_OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128), PARTITION_NAME VARCHAR2(128),
  PARTITION_POSITION NUMBER, HIGH_VALUE LONG, TABLESPACE_NAME VARCHAR2(30), NUM_ROWS NUMBER,
  PRIMARY KEY (TABLE_OWNER, TABLE_NAME, PARTITION_NAME));
CREATE TABLE IF NOT EXISTS "TABSUBPART$" (TABLE_OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128), PARTITION_NAME VARCHAR2(128),
  SUBPARTITION_NAME VARCHAR2(128), SUBPARTITION_POSITION NUMBER, HIGH_VALUE LONG, TABLESPACE_NAME VARCHAR2(30),
  NUM_ROWS NUMBER);
CREATE INDEX IF NOT EXISTS "TABSUBPART$_BOLUM" ON "TABSUBPART$" (TABLE_OWNER, TABLE_NAME, PARTITION_NAME);
`;

export const TABLO_SOZLUGU_GORUNUMLERI = ['ALL_TRIGGERS', 'USER_TRIGGERS', 'ALL_TAB_PRIVS', 'USER_TAB_PRIVS',
  'ALL_TAB_STATISTICS', 'USER_TAB_STATISTICS', 'ALL_PART_TABLES', 'USER_PART_TABLES', 'ALL_PART_KEY_COLUMNS',
  'ALL_TAB_PARTITIONS', 'USER_TAB_PARTITIONS', 'ALL_TAB_SUBPARTITIONS'];
export const TABLO_SOZLUGU_YETKILI = ['DBA_TRIGGERS', 'DBA_TAB_PRIVS', 'DBA_TAB_STATISTICS', 'DBA_PART_TABLES',
  'DBA_PART_KEY_COLUMNS', 'DBA_TAB_PARTITIONS', 'DBA_TAB_SUBPARTITIONS'];

/** Creates the views on one session's connection; `g(ad, sql)` makes one temporary view. */
export function tabloSozluguGorunumleri(g) {
  const uc = (tum, sahip, all, kullaniciKolonlari) => {
    g(`ALL_${tum}`, all);
    g(`DBA_${tum}`, all);
    if (kullaniciKolonlari) g(`USER_${tum}`, `SELECT ${kullaniciKolonlari} FROM (${all}) WHERE ${sahip} = ORA_USER()`);
  };
  uc('TRIGGERS', 'OWNER', `SELECT t.OWNER, t.TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER, 'TABLE' AS BASE_OBJECT_TYPE,
      TABLE_NAME, NULL AS COLUMN_NAME, COALESCE(r.REFERENCING_NAMES, 'REFERENCING NEW AS NEW OLD AS OLD') AS REFERENCING_NAMES,
      WHEN_CLAUSE, STATUS, NULL AS DESCRIPTION, 'PL/SQL     ' AS ACTION_TYPE
      FROM SYS."TRIGGER$" t LEFT JOIN SYS."TETIKAD$" r ON r.OWNER = t.OWNER AND r.TRIGGER_NAME = t.TRIGGER_NAME`,
  `TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER, BASE_OBJECT_TYPE, TABLE_NAME, COLUMN_NAME, REFERENCING_NAMES,
      WHEN_CLAUSE, STATUS, DESCRIPTION, ACTION_TYPE`);
  // a user sees the grants it made, received or that are on its objects, and those to PUBLIC
  const yetkiler = `SELECT GRANTOR, GRANTEE, TABLE_SCHEMA, TABLE_NAME, PRIVILEGE, GRANTABLE, HIERARCHY, 'NO' AS COMMON,
      'TABLE' AS TYPE, 'NO' AS INHERITED FROM SYS."TABPRIV$"`;
  g('ALL_TAB_PRIVS', `${yetkiler} WHERE ORA_USER() IN (GRANTOR, GRANTEE, TABLE_SCHEMA) OR GRANTEE = 'PUBLIC'`);
  g('DBA_TAB_PRIVS', `SELECT GRANTEE, TABLE_SCHEMA AS OWNER, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE, HIERARCHY, COMMON, TYPE,
      INHERITED FROM (${yetkiler})`);
  g('USER_TAB_PRIVS', `SELECT GRANTEE, TABLE_SCHEMA AS OWNER, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE, HIERARCHY, COMMON, TYPE,
      INHERITED FROM (${yetkiler}) WHERE ORA_USER() IN (GRANTOR, GRANTEE, TABLE_SCHEMA)`);
  // one row per table, empty until statistics are gathered
  uc('TAB_STATISTICS', 'OWNER', `SELECT n.OWNER, n.OBJECT_NAME AS TABLE_NAME, NULL AS PARTITION_NAME, NULL AS PARTITION_POSITION,
      NULL AS SUBPARTITION_NAME, NULL AS SUBPARTITION_POSITION, 'TABLE' AS OBJECT_TYPE, s.NUM_ROWS, s.BLOCKS,
      CASE WHEN s.LAST_ANALYZED IS NULL THEN NULL ELSE 0 END AS EMPTY_BLOCKS, s.AVG_ROW_LEN, s.SAMPLE_SIZE, s.LAST_ANALYZED,
      CASE WHEN s.LAST_ANALYZED IS NULL THEN 'NO' ELSE 'YES' END AS GLOBAL_STATS, 'NO' AS USER_STATS,
      NULL AS STATTYPE_LOCKED, CASE WHEN s.LAST_ANALYZED IS NULL THEN NULL ELSE 'NO' END AS STALE_STATS, 'SHARED' AS SCOPE
    FROM SYS."NESNE$" n LEFT JOIN SYS."TABSTAT$" s ON s.OWNER = n.OWNER AND s.TABLE_NAME = n.OBJECT_NAME
    WHERE n.OBJECT_TYPE = 'TABLE'`,
  `TABLE_NAME, PARTITION_NAME, PARTITION_POSITION, SUBPARTITION_NAME, SUBPARTITION_POSITION, OBJECT_TYPE, NUM_ROWS, BLOCKS,
      EMPTY_BLOCKS, AVG_ROW_LEN, SAMPLE_SIZE, LAST_ANALYZED, GLOBAL_STATS, USER_STATS, STATTYPE_LOCKED, STALE_STATS, SCOPE`);
  uc('PART_TABLES', 'OWNER', `SELECT p.OWNER, p.TABLE_NAME, p.PARTITIONING_TYPE, p.SUBPARTITIONING_TYPE,
      (SELECT COUNT(*) FROM SYS."TABPART$" b WHERE b.TABLE_OWNER = p.OWNER AND b.TABLE_NAME = p.TABLE_NAME) AS PARTITION_COUNT,
      0 AS DEF_SUBPARTITION_COUNT,
      (SELECT COUNT(*) FROM SYS."PARTKEY$" k WHERE k.OWNER = p.OWNER AND k.NAME = p.TABLE_NAME) AS PARTITIONING_KEY_COUNT,
      0 AS SUBPARTITIONING_KEY_COUNT, 'VALID' AS STATUS, 'USERS' AS DEF_TABLESPACE_NAME FROM SYS."PARTTAB$" p`,
  `TABLE_NAME, PARTITIONING_TYPE, SUBPARTITIONING_TYPE, PARTITION_COUNT, DEF_SUBPARTITION_COUNT, PARTITIONING_KEY_COUNT,
      SUBPARTITIONING_KEY_COUNT, STATUS, DEF_TABLESPACE_NAME`);
  uc('PART_KEY_COLUMNS', null, `SELECT OWNER, NAME, 'TABLE' AS OBJECT_TYPE, COLUMN_NAME, COLUMN_POSITION, NULL AS COLLATED_COLUMN_ID
    FROM SYS."PARTKEY$"`);
  const alt = `(SELECT COUNT(*) FROM SYS."TABSUBPART$" s WHERE s.TABLE_OWNER = p.TABLE_OWNER AND s.TABLE_NAME = p.TABLE_NAME
      AND s.PARTITION_NAME = p.PARTITION_NAME)`;
  uc('TAB_PARTITIONS', 'TABLE_OWNER', `SELECT p.TABLE_OWNER, p.TABLE_NAME, CASE WHEN ${alt} > 0 THEN 'YES' ELSE 'NO' END AS COMPOSITE,
      p.PARTITION_NAME, ${alt} AS SUBPARTITION_COUNT, p.HIGH_VALUE, LENGTH(p.HIGH_VALUE) AS HIGH_VALUE_LENGTH,
      p.PARTITION_POSITION, p.TABLESPACE_NAME, p.NUM_ROWS FROM SYS."TABPART$" p`,
  `TABLE_NAME, COMPOSITE, PARTITION_NAME, SUBPARTITION_COUNT, HIGH_VALUE, HIGH_VALUE_LENGTH, PARTITION_POSITION,
      TABLESPACE_NAME, NUM_ROWS`);
  uc('TAB_SUBPARTITIONS', null, `SELECT s.TABLE_OWNER, s.TABLE_NAME, s.PARTITION_NAME, s.SUBPARTITION_NAME, s.HIGH_VALUE,
      LENGTH(s.HIGH_VALUE) AS HIGH_VALUE_LENGTH, p.PARTITION_POSITION, s.SUBPARTITION_POSITION, s.TABLESPACE_NAME, s.NUM_ROWS
    FROM SYS."TABSUBPART$" s JOIN SYS."TABPART$" p ON p.TABLE_OWNER = s.TABLE_OWNER AND p.TABLE_NAME = s.TABLE_NAME
      AND p.PARTITION_NAME = s.PARTITION_NAME`);
}

/**
 * Records the trigger a CREATE TRIGGER statement makes: its timing, events and table from the
 * header, ENABLED. `t` are the statement's tokens, `i` the index of the trigger's name.
 * A header it cannot read (a compound or a system trigger) records nothing.
 */
export function triggerKaydet(sys, sema, ad, t, i, varsayilanSema) {
  let k = i + 1;
  if (opMu(t[k], '.')) k += 2;
  let zaman;
  if (kelimeMi(t[k], 'BEFORE', 'AFTER')) zaman = t[k++].deger;
  else if (kelimeMi(t[k], 'INSTEAD') && kelimeMi(t[k + 1], 'OF')) { zaman = 'INSTEAD OF'; k += 2; } else return;
  const olaylar = new Set();
  const kolonlar = [];
  for (;;) {
    if (!kelimeMi(t[k], 'INSERT', 'UPDATE', 'DELETE')) return;
    const olay = t[k++].deger;
    olaylar.add(olay);
    if (olay === 'UPDATE' && kelimeMi(t[k], 'OF')) {
      k++;
      while (t[k] && !kelimeMi(t[k], 'ON', 'OR')) { if (!opMu(t[k], ',')) kolonlar.push(adi(t[k])); k++; }
    }
    if (!kelimeMi(t[k], 'OR')) break;
    k++;
  }
  if (!kelimeMi(t[k], 'ON')) return;
  k++;
  let tabloSema = varsayilanSema;
  let tablo = adi(t[k]);
  if (opMu(t[k + 1], '.')) { tabloSema = tablo; tablo = adi(t[k + 2]); k += 2; }
  k++;
  // REFERENCING OLD [AS] o NEW [AS] n comes before FOR EACH ROW
  if (kelimeMi(t[k], 'REFERENCING')) {
    k++;
    while (kelimeMi(t[k], 'NEW', 'OLD', 'PARENT')) k += kelimeMi(t[k + 1], 'AS') ? 3 : 2;
  }
  const satir = kelimeMi(t[k], 'FOR') && kelimeMi(t[k + 1], 'EACH') && kelimeMi(t[k + 2], 'ROW');
  const tur = zaman === 'INSTEAD OF' ? 'INSTEAD OF' : `${zaman} ${satir ? 'EACH ROW' : 'STATEMENT'}`;
  const olay = ['INSERT', 'UPDATE', 'DELETE'].filter((o) => olaylar.has(o)).join(' OR ');
  sys.prepare(`INSERT INTO "TRIGGER$" VALUES (?, ?, ?, ?, ?, ?, ?, NULL, 'ENABLED')
    ON CONFLICT (OWNER, TRIGGER_NAME) DO UPDATE SET TRIGGER_TYPE = excluded.TRIGGER_TYPE,
      TRIGGERING_EVENT = excluded.TRIGGERING_EVENT, TABLE_OWNER = excluded.TABLE_OWNER, TABLE_NAME = excluded.TABLE_NAME,
      COLUMN_NAME = excluded.COLUMN_NAME, STATUS = 'ENABLED'`)
    .run(sema, ad, tur, olay, tabloSema, tablo, kolonlar.length ? kolonlar.join(', ') : null);
}

/** What goes with a dropped table: its triggers, the grants on it and its partitioning. */
export function tabloIzleriniSil(sys, sema, tablo) {
  sys.prepare('DELETE FROM "TRIGGER$" WHERE TABLE_OWNER = ? AND TABLE_NAME = ?').run(sema, tablo);
  sys.prepare('DELETE FROM "TABPRIV$" WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?').run(sema, tablo);
  sys.prepare('DELETE FROM "PARTTAB$" WHERE OWNER = ? AND TABLE_NAME = ?').run(sema, tablo);
  sys.prepare('DELETE FROM "PARTKEY$" WHERE OWNER = ? AND NAME = ?').run(sema, tablo);
  sys.prepare('DELETE FROM "TABPART$" WHERE TABLE_OWNER = ? AND TABLE_NAME = ?').run(sema, tablo);
  sys.prepare('DELETE FROM "TABSUBPART$" WHERE TABLE_OWNER = ? AND TABLE_NAME = ?').run(sema, tablo);
  kisitDurumunuSil(sys, sema, tablo);
}

/** A renamed table keeps its triggers, grants and partitioning. */
export function tabloIzleriniTasi(sys, sema, eski, yeni) {
  sys.prepare('UPDATE "TRIGGER$" SET TABLE_NAME = ? WHERE TABLE_OWNER = ? AND TABLE_NAME = ?').run(yeni, sema, eski);
  sys.prepare('UPDATE "TABPRIV$" SET TABLE_NAME = ? WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?').run(yeni, sema, eski);
  sys.prepare('UPDATE "PARTTAB$" SET TABLE_NAME = ? WHERE OWNER = ? AND TABLE_NAME = ?').run(yeni, sema, eski);
  sys.prepare('UPDATE "PARTKEY$" SET NAME = ? WHERE OWNER = ? AND NAME = ?').run(yeni, sema, eski);
  sys.prepare('UPDATE "TABPART$" SET TABLE_NAME = ? WHERE TABLE_OWNER = ? AND TABLE_NAME = ?').run(yeni, sema, eski);
  sys.prepare('UPDATE "TABSUBPART$" SET TABLE_NAME = ? WHERE TABLE_OWNER = ? AND TABLE_NAME = ?').run(yeni, sema, eski);
  kisitDurumunuTasi(sys, sema, eski, yeni);
}

/** Object privileges granted (or revoked) on a table. */
export function nesneYetkisi(sys, { ver, yetkiler, sema, tablo, kime, veren, secenekli }) {
  for (const y of yetkiler) {
    if (ver) {
      // granting again keeps one row; WITH GRANT OPTION is never taken back by a plain grant
      const eski = sys.prepare('SELECT GRANTABLE FROM "TABPRIV$" WHERE GRANTEE = ? AND TABLE_SCHEMA = ? AND TABLE_NAME = ? AND PRIVILEGE = ?')
        .get(kime, sema, tablo, y);
      sys.prepare('DELETE FROM "TABPRIV$" WHERE GRANTEE = ? AND TABLE_SCHEMA = ? AND TABLE_NAME = ? AND PRIVILEGE = ?').run(kime, sema, tablo, y);
      sys.prepare('INSERT INTO "TABPRIV$" VALUES (?, ?, ?, ?, ?, ?, \'NO\')')
        .run(veren, kime, sema, tablo, y, secenekli || eski?.GRANTABLE === 'YES' ? 'YES' : 'NO');
    } else {
      sys.prepare('DELETE FROM "TABPRIV$" WHERE GRANTEE = ? AND TABLE_SCHEMA = ? AND TABLE_NAME = ? AND PRIVILEGE = ?')
        .run(kime, sema, tablo, y);
    }
  }
}

/**
 * Lays out the partitioning of an existing table as the dictionary shows it: RANGE on `anahtar`,
 * `bolum` partitions P1…Pn with `altBolum` HASH subpartitions each. For tests and benchmarks.
 */
export function bolumluTabloTohumla(sys, { sema, tablo, anahtar, bolum, altBolum = 0 }) {
  sys.transaction(() => {
    tabloIzleriniSil(sys, sema, tablo);
    sys.prepare('INSERT INTO "PARTTAB$" VALUES (?, ?, ?, ?)').run(sema, tablo, 'RANGE', altBolum ? 'HASH' : 'NONE');
    anahtar.forEach((k, n) => sys.prepare('INSERT INTO "PARTKEY$" VALUES (?, ?, ?, ?)').run(sema, tablo, k, n + 1));
    const p = sys.prepare('INSERT INTO "TABPART$" VALUES (?, ?, ?, ?, ?, ?, NULL)');
    const s = sys.prepare('INSERT INTO "TABSUBPART$" VALUES (?, ?, ?, ?, ?, NULL, ?, NULL)');
    for (let n = 1; n <= bolum; n++) {
      p.run(sema, tablo, `P${n}`, n, n === bolum ? 'MAXVALUE' : String(n * 1000), 'USERS');
      for (let a = 1; a <= altBolum; a++) s.run(sema, tablo, `P${n}`, `P${n}_SP${a}`, a, 'USERS');
    }
  })();
}
