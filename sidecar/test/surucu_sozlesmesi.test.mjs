// The simulated driver stands in for node-oracledb at the import boundary, so the script never
// meets the real module in tests. These checks hold the stand-in to the real module installed by
// npm (loading it needs no server): constants, the methods and options the script uses, and the
// shapes of metadata, result sets and errors.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const gercek = require('oracledb');
const gercekHatalar = require('oracledb/lib/errors.js');
const GercekBaglanti = require('oracledb/lib/connection.js');
const GercekSonucKumesi = require('oracledb/lib/resultset.js');

const BETIK = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'index.mjs'), 'utf8');

let sahte;
let dizin;
let baglanti;
before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-sozlesme-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  sahte = (await import('../benzetim/surucu.mjs')).default;
  baglanti = await sahte.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
});
after(async () => {
  await baglanti.close();
  fs.rmSync(dizin, { recursive: true, force: true });
});

test('every OUT_FORMAT_, DB_TYPE_ and BIND_ constant has the real value, and the aliases the script uses', () => {
  const adlar = Object.keys(gercek).filter((k) => /^(OUT_FORMAT|DB_TYPE|BIND)_/.test(k));
  assert.ok(adlar.includes('DB_TYPE_NUMBER') && adlar.includes('BIND_OUT') && adlar.includes('OUT_FORMAT_OBJECT'));
  for (const ad of adlar) {
    const g = gercek[ad];
    const s = sahte[ad];
    if (typeof g === 'object') {
      assert.ok(s && typeof s === 'object', `${ad} is missing`);
      assert.deepEqual([s.num, s.name, s.columnTypeName, String(s)], [g.num, g.name, g.columnTypeName, String(g)], ad);
    } else {
      assert.equal(s, g, ad);
    }
  }
  // the short names are the very type objects of the long ones
  for (const [kisa, uzun] of [['STRING', 'DB_TYPE_VARCHAR'], ['NUMBER', 'DB_TYPE_NUMBER'], ['DATE', 'DB_TYPE_TIMESTAMP'],
    ['BUFFER', 'DB_TYPE_RAW'], ['CURSOR', 'DB_TYPE_CURSOR'], ['CLOB', 'DB_TYPE_CLOB'], ['BLOB', 'DB_TYPE_BLOB']]) {
    assert.equal(gercek[kisa], gercek[uzun], `real ${kisa}`);
    assert.equal(sahte[kisa], sahte[uzun], `simulated ${kisa}`);
  }
  for (const ad of ['SYSDBA', 'SYSOPER', 'DEFAULT']) assert.equal(sahte[ad], gercek[ad], ad);
});

test('every oracledb member the script reads exists in both modules with the same kind', () => {
  const uyeler = [...new Set([...BETIK.matchAll(/\boracledb\.([A-Za-z_]+)/g)].map((m) => m[1]))];
  assert.ok(uyeler.includes('getConnection'));
  for (const ad of uyeler) {
    assert.ok(ad in gercek, `the real module has no ${ad}`);
    assert.ok(ad in sahte, `the simulated module has no ${ad}`);
    if (typeof gercek[ad] === 'function') assert.equal(typeof sahte[ad], 'function', ad);
  }
});

test('connections and result sets have the real methods and properties the script uses', async () => {
  const baglantiUyeleri = ['execute', 'executeMany', 'commit', 'rollback', 'break', 'close', 'ping', 'isHealthy',
    'changePassword', 'clientId', 'module', 'action', 'callTimeout', 'warning', 'transactionInProgress', 'thin',
    'oracleServerVersionString', 'serviceName', 'dbName'];
  const gercekBaglanti = Object.getOwnPropertyNames(GercekBaglanti.prototype);
  for (const ad of baglantiUyeleri) {
    assert.ok(gercekBaglanti.includes(ad), `the real Connection has no ${ad}`);
    assert.ok(ad in baglanti, `the simulated Connection has no ${ad}`);
  }
  for (const ad of ['execute', 'executeMany', 'commit', 'rollback', 'break', 'close', 'ping', 'isHealthy', 'changePassword']) {
    assert.equal(typeof baglanti[ad], 'function', ad);
  }
  const r = await baglanti.execute('SELECT n FROM sayilar WHERE n <= 3 ORDER BY n', {}, { resultSet: true, outFormat: sahte.OUT_FORMAT_OBJECT });
  const gercekRs = Object.getOwnPropertyNames(GercekSonucKumesi.prototype);
  for (const ad of ['getRow', 'getRows', 'close', 'metaData']) {
    assert.ok(gercekRs.includes(ad), `the real ResultSet has no ${ad}`);
    assert.ok(ad in r.resultSet, `the simulated ResultSet has no ${ad}`);
  }
  assert.deepEqual(await r.resultSet.getRow(), { N: 1 });
  assert.deepEqual(await r.resultSet.getRows(5), [{ N: 2 }, { N: 3 }]);
  assert.deepEqual(await r.resultSet.getRows(5), []);
  await r.resultSet.close();
  await assert.rejects(r.resultSet.getRows(1), { code: 'NJS-018', message: gercekHatalar.getErr(gercekHatalar.ERR_INVALID_RS).message });
});

test('the execute options the script passes are options the real driver knows', () => {
  const secenekler = [...new Set([...BETIK.matchAll(/\b(outFormat|resultSet|fetchArraySize|fetchTypeHandler|maxRows|batchErrors|autoCommit|bindDefs|keepInStmtCache|prefetchRows)\s*:/g)].map((m) => m[1]))];
  assert.ok(secenekler.includes('outFormat') && secenekler.includes('fetchTypeHandler'));
  const kaynak = fs.readFileSync(require.resolve('oracledb/lib/connection.js'), 'utf8');
  for (const ad of secenekler) assert.match(kaynak, new RegExp(`options\\.${ad}\\b`), `the real driver reads no option ${ad}`);
  // bind definitions: dir, type, val, maxArraySize, maxSize
  for (const ad of ['dir', 'type', 'val', 'maxArraySize', 'maxSize']) assert.match(kaynak, new RegExp(`\\.${ad}\\b`), ad);
});

test('result metadata has the real shape: name, dbType, dbTypeName, nullable, precision, scale, byteSize', async () => {
  const r = await baglanti.execute(`SELECT e.employee_id, e.last_name, e.hire_date, e.salary, o.zaman, o.ani, o.veri, o.notlar
    FROM employees e, olcumler o WHERE e.employee_id = 103 AND o.olcum_id = 1`);
  const beklenen = [
    ['EMPLOYEE_ID', gercek.DB_TYPE_NUMBER, { precision: 6, scale: 0 }],
    ['LAST_NAME', gercek.DB_TYPE_VARCHAR, { byteSize: 25 }],
    ['HIRE_DATE', gercek.DB_TYPE_DATE, {}],
    ['SALARY', gercek.DB_TYPE_NUMBER, { precision: 8, scale: 2 }],
    ['ZAMAN', gercek.DB_TYPE_TIMESTAMP, { precision: 6 }],
    ['ANI', gercek.DB_TYPE_TIMESTAMP_TZ, { precision: 3 }],
    ['VERI', gercek.DB_TYPE_BLOB, {}],
    ['NOTLAR', gercek.DB_TYPE_CLOB, {}],
  ];
  assert.equal(r.metaData.length, beklenen.length);
  r.metaData.forEach((m, i) => {
    const [ad, tip, ek] = beklenen[i];
    assert.equal(m.name, ad);
    assert.equal(m.dbType.num, tip.num, ad);
    assert.equal(m.dbTypeName, tip.columnTypeName, ad);
    assert.equal(typeof m.nullable, 'boolean', ad);
    for (const [k, v] of Object.entries(ek)) assert.equal(m[k], v, `${ad}.${k}`);
  });
});

test('errors have the real shape: ORA- with errorNum, offset, code and the help line; NJS- with the real texts', async () => {
  const e = await baglanti.execute('SELECT x FROM yok_boyle_tablo').catch((h) => h);
  assert.ok(e instanceof Error);
  assert.equal(e.errorNum, 942);
  assert.equal(e.code, 'ORA-00942');
  assert.equal(e.offset, 'SELECT x FROM '.length);
  assert.equal(e.isRecoverable, false);
  assert.equal(e.message, 'ORA-00942: table or view does not exist\nHelp: https://docs.oracle.com/error-help/db/ora-00942/');
  // the driver's own errors carry the real module's texts
  const bos = await sahte.getConnection({ user: 'hr', password: 'hr', connectString: '' }).catch((h) => h);
  assert.deepEqual([bos.code, bos.message], ['NJS-125', gercekHatalar.getErr(gercekHatalar.ERR_EMPTY_CONNECT_STRING).message]);
  const kapali = await sahte.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
  await kapali.close();
  const h = await kapali.execute('SELECT 1 FROM dual').catch((x) => x);
  assert.deepEqual([h.code, h.message], ['NJS-003', gercekHatalar.getErr(gercekHatalar.ERR_INVALID_CONNECTION).message]);
  const servis = await sahte.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/YOKSERVIS' }).catch((x) => x);
  const gercekMetin = gercekHatalar.getErr(gercekHatalar.ERR_INVALID_SERVICE_NAME, 'YOKSERVIS', 'localhost', '1521', 'X').message;
  assert.equal(servis.code, 'NJS-518');
  assert.equal(servis.message.replace(/CONNECTION_ID=[^)]*/, ''), gercekMetin.replace(/CONNECTION_ID=[^)]*/, ''));
});

test('DML results carry rowsAffected and, as the thin driver reports it, the last changed row\'s lastRowid', async () => {
  const kaynak = fs.readFileSync(require.resolve('oracledb/lib/thin/connection.js'), 'utf8');
  assert.match(kaynak, /result\.lastRowid = statement\.lastRowid/);
  const eklenen = await baglanti.execute('INSERT INTO sayilar (n) VALUES (9001)');
  const guncellenen = await baglanti.execute('UPDATE sayilar SET n = 9002 WHERE n = 9001');
  const hic = await baglanti.execute('DELETE FROM sayilar WHERE n = -1');
  const { rows } = await baglanti.execute('SELECT ROWID FROM sayilar WHERE n = 9002');
  await baglanti.rollback();
  assert.deepEqual([eklenen.rowsAffected, eklenen.lastRowid], [1, rows[0][0]]);
  assert.deepEqual([guncellenen.rowsAffected, guncellenen.lastRowid], [1, rows[0][0]]);
  assert.deepEqual([hic.rowsAffected, 'lastRowid' in hic], [0, false]);
  const ddl = await baglanti.execute('ALTER SESSION SET NLS_DATE_FORMAT = \'DD-MON-RR\'');
  assert.deepEqual(ddl, { rowsAffected: 0 });
});
