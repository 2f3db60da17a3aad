// Compiling stored code in the simulated database: what CREATE and ALTER ... COMPILE decide about
// a unit's status and error rows, warnings against the session's PLSQL_WARNINGS, the ORA-24344
// switch, the compiler parameters stamped on a unit, and the invalid objects a new instance has.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, SYSTEM } from './yardimci.mjs';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('HR');
});
afterEach(() => s.kapat());

const calistir = (sql, ad = 'HR') => s.basari('sorgula', { ad, sql, degiskenler: {}, maxSatir: 1 });
const durum = async (ad, tip) =>
  (await s.sorgu('HR', 'SELECT status FROM all_objects WHERE owner = :o AND object_name = :n AND object_type = :t', { o: 'HR', n: ad, t: tip })).satirlar[0]?.STATUS;
const hatalar = async (ad, tip) =>
  (await s.sorgu('HR', 'SELECT line, position, attribute, text FROM user_errors WHERE name = :n AND type = :t ORDER BY sequence', { n: ad, t: tip })).satirlar;

const PAKET = 'CREATE OR REPLACE PACKAGE pk IS\n  PROCEDURE p;\nEND pk;';
const GOVDE = 'CREATE OR REPLACE PACKAGE BODY pk IS\n  PROCEDURE p IS\n  BEGIN\n    NULL;\n  END p;\nEND pk;';

test('ALTER ... COMPILE decides the status again from the faults the unit has now', async () => {
  await calistir(PAKET);
  await calistir(GOVDE);
  assert.equal(await durum('PK', 'PACKAGE BODY'), 'VALID');
  s.arizalar([{ id: 'd', tur: 'derleme', nesne: 'HR.PK', tip: 'PACKAGE BODY', hatalar: [{ satir: 4, sutun: 5, metin: "PLS-00201: identifier 'Y' must be declared" }] }]);
  // the specification alone is compiled: the body keeps its status
  assert.equal('uyari' in (await calistir('ALTER PACKAGE pk COMPILE SPECIFICATION')), false);
  assert.equal(await durum('PK', 'PACKAGE BODY'), 'VALID');
  // the whole package: the body's fault shows, and the statement says it compiled with errors
  const r = await calistir('ALTER PACKAGE hr.pk COMPILE');
  assert.deepEqual(r.uyari, { derleme: true, mesaj: 'NJS-700: creation succeeded with compilation errors' });
  assert.equal(await durum('PK', 'PACKAGE'), 'VALID');
  assert.equal(await durum('PK', 'PACKAGE BODY'), 'INVALID');
  assert.deepEqual(await hatalar('PK', 'PACKAGE BODY'), [{ LINE: 4, POSITION: 5, ATTRIBUTE: 'ERROR', TEXT: "PLS-00201: identifier 'Y' must be declared" }]);
  // the fault is mended: COMPILE BODY makes it VALID and clears its errors
  s.arizalar([]);
  assert.equal('uyari' in (await calistir('ALTER PACKAGE pk COMPILE BODY')), false);
  assert.equal(await durum('PK', 'PACKAGE BODY'), 'VALID');
  assert.deepEqual(await hatalar('PK', 'PACKAGE BODY'), []);
});

test('a body compiled against an invalid specification is invalid too', async () => {
  await calistir(PAKET);
  await calistir(GOVDE);
  s.arizalar([{ id: 'd', tur: 'derleme', nesne: 'HR.PK', tip: 'PACKAGE', hatalar: [{ satir: 2, sutun: 3, metin: 'PLS-00103: Encountered the symbol "X"' }] }]);
  await calistir('ALTER PACKAGE pk COMPILE DEBUG');
  assert.equal(await durum('PK', 'PACKAGE'), 'INVALID');
  assert.equal(await durum('PK', 'PACKAGE BODY'), 'INVALID');
  assert.deepEqual(await hatalar('PK', 'PACKAGE BODY'), [], 'the body has no error of its own');
});

test('warnings count only while the session enables them, and never make a unit invalid', async () => {
  s.arizalar([{ id: 'w', tur: 'derleme', nesne: 'HR.UYARILI', hatalar: [{ satir: 1, sutun: 1, metin: 'PLW-06010: keyword "DATA" used as a defined name', uyari: true }] }]);
  const sql = 'CREATE OR REPLACE PROCEDURE uyarili IS\nBEGIN\n  NULL;\nEND;';
  assert.equal('uyari' in (await calistir(sql)), false, 'PLSQL_WARNINGS is DISABLE:ALL in a new session');
  assert.deepEqual(await hatalar('UYARILI', 'PROCEDURE'), []);
  await calistir("ALTER SESSION SET PLSQL_WARNINGS = 'ENABLE:ALL'");
  const r = await calistir(sql);
  assert.equal(r.uyari?.derleme, true);
  assert.equal(await durum('UYARILI', 'PROCEDURE'), 'VALID');
  assert.deepEqual((await hatalar('UYARILI', 'PROCEDURE')).map((h) => h.ATTRIBUTE), ['WARNING']);
});

test('the ORA-24344 switch raises the error instead of the warning, and the unit is still created', async () => {
  s.arizalar([{ id: 'd', tur: 'derleme', nesne: 'HR.P24', istisna: true, hatalar: [{ satir: 3, sutun: 3, metin: "PLS-00201: identifier 'X' must be declared" }] }]);
  const h = await s.hata('sorgula', { ad: 'HR', sql: 'CREATE OR REPLACE PROCEDURE p24 IS\nBEGIN\n  x := 1;\nEND;', degiskenler: {}, maxSatir: 1 });
  assert.match(h.hata, /^ORA-24344: success with compilation error/);
  assert.equal(await durum('P24', 'PROCEDURE'), 'INVALID');
});

test('the compiler parameters of the session are stamped on what it compiles', async () => {
  for (const a of ["ALTER SESSION SET PLSQL_WARNINGS = 'ENABLE:SEVERE'", 'ALTER SESSION SET PLSQL_OPTIMIZE_LEVEL = 1',
    "ALTER SESSION SET PLSCOPE_SETTINGS = 'IDENTIFIERS:ALL'", 'ALTER SESSION SET PLSQL_DEBUG = TRUE']) await calistir(a);
  await calistir('CREATE OR REPLACE PROCEDURE ayarli IS BEGIN NULL; END;');
  const r = await s.sorgu('HR', "SELECT plsql_optimize_level, plsql_debug, plsql_warnings, plscope_settings FROM all_plsql_object_settings WHERE owner = 'HR' AND name = 'AYARLI'");
  assert.deepEqual(r.satirlar, [{ PLSQL_OPTIMIZE_LEVEL: 1, PLSQL_DEBUG: 'TRUE', PLSQL_WARNINGS: 'ENABLE:SEVERE', PLSCOPE_SETTINGS: 'IDENTIFIERS:ALL' }]);
  const h = await s.hata('sorgula', { ad: 'HR', sql: 'ALTER SESSION SET PLSQL_OPTIMIZE_LEVEL = 7', degiskenler: {}, maxSatir: 1 });
  assert.match(h.hata, /^ORA-03001/);
});

test('compiles of what the simulation keeps no objects of are refused, not answered', async () => {
  for (const sql of ['ALTER MATERIALIZED VIEW hr.mv COMPILE', 'ALTER LIBRARY hr.l COMPILE', 'ALTER JAVA SOURCE hr.j COMPILE',
    'ALTER PROCEDURE yok COMPILE PLSQL_CODE_TYPE = NATIVE']) {
    const h = await s.hata('sorgula', { ad: 'HR', sql, degiskenler: {}, maxSatir: 1 });
    assert.match(h.hata, /^ORA-03001/, sql);
  }
  const h = await s.hata('sorgula', { ad: 'HR', sql: 'ALTER PROCEDURE yok_boyle COMPILE', degiskenler: {}, maxSatir: 1 });
  assert.match(h.hata, /^ORA-04043: object YOK_BOYLE does not exist/);
  // triggers are kept now: enabling one that is not there is Oracle's own error
  const t = await s.hata('sorgula', { ad: 'HR', sql: 'ALTER TRIGGER t ENABLE', degiskenler: {}, maxSatir: 1 });
  assert.match(t.hata, /^ORA-04080: trigger 'T' does not exist/);
});

test('a new instance has invalid objects: one that recompiles, one whose source stays broken', async () => {
  await s.baglan('SC', { ...SYSTEM, kullanici: 'scott', sifre: 'tiger' });
  const gecersiz = async () => (await s.sorgu('SC', "SELECT object_name, object_type FROM all_objects WHERE owner = 'SCOTT' AND status = 'INVALID' ORDER BY 1, 2")).satirlar;
  assert.deepEqual(await gecersiz(), [{ OBJECT_NAME: 'ESKI_RAPOR', OBJECT_TYPE: 'PROCEDURE' }, { OBJECT_NAME: 'MAAS_PKG', OBJECT_TYPE: 'PACKAGE BODY' }]);
  await calistir('ALTER PROCEDURE eski_rapor COMPILE', 'SC');
  const r = await calistir('ALTER PACKAGE maas_pkg COMPILE BODY', 'SC');
  assert.equal(r.uyari?.derleme, true);
  assert.deepEqual(await gecersiz(), [{ OBJECT_NAME: 'MAAS_PKG', OBJECT_TYPE: 'PACKAGE BODY' }]);
  const e = await s.sorgu('SC', "SELECT line, position, text FROM user_errors WHERE name = 'MAAS_PKG' ORDER BY sequence");
  assert.deepEqual(e.satirlar, [{ LINE: 4, POSITION: 12, TEXT: 'PL/SQL: ORA-00942: table or view does not exist' }, { LINE: 4, POSITION: 5, TEXT: 'PL/SQL: SQL Statement ignored' }]);
  // new source replaces the broken one
  await calistir('CREATE OR REPLACE PACKAGE BODY maas_pkg IS\n  PROCEDURE zam(p_id NUMBER) IS BEGIN NULL; END zam;\nEND maas_pkg;', 'SC');
  assert.deepEqual(await gecersiz(), []);
});

test('directories are seen through the DBA role only', async () => {
  await s.baglan('SYS1', SYSTEM);
  const sql = 'SELECT directory_name, directory_path FROM all_directories';
  assert.deepEqual((await s.sorgu('SYS1', sql)).satirlar, [{ DIRECTORY_NAME: 'DATA_PUMP_DIR', DIRECTORY_PATH: '/opt/oracle/admin/TSVDL/dpdump/' }]);
  assert.deepEqual((await s.sorgu('HR', sql)).satirlar, []);
});
