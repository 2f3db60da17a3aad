// System privileges granted or revoked by another session count for a session already logged
// on from its next statement, as Oracle checks them at each use.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let surucu;
let dizin;
before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-yetkiler-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
});
after(() => fs.rmSync(dizin, { recursive: true, force: true }));

const baglan = (user, password) => surucu.getConnection({ user, password, connectString: 'localhost:1521/TSVDL' });

test('a revoked system privilege is refused at the next statement of a session logged on before', async () => {
  const hr = await baglan('hr', 'hr');
  const dba = await baglan('system', 'manager');
  const oturumlar = 'SELECT COUNT(*) FROM v$session';
  try {
    // the statement is cached by the session before the privilege goes
    assert.ok((await hr.execute(oturumlar)).rows[0][0] >= 2);
    await dba.execute('REVOKE SELECT ANY DICTIONARY FROM hr');
    await assert.rejects(hr.execute(oturumlar), /^Error: ORA-00942: table or view does not exist/);
    await dba.execute('GRANT SELECT ANY DICTIONARY TO hr');
    assert.ok((await hr.execute(oturumlar)).rows[0][0] >= 2);
  } finally {
    await hr.close();
    await dba.close();
  }
});

const ilk = (e) => e.message.split('\n')[0];
async function sonuc(b, sql) {
  try {
    const r = await b.execute(sql);
    return r.rows ?? r.rowsAffected;
  } catch (e) {
    return ilk(e);
  }
}

test("another schema's tables are reached only through a privilege the user holds", async () => {
  const hr = await baglan('hr', 'hr');
  const dba = await baglan('system', 'manager');
  const scott = await baglan('scott', 'tiger');
  const yok = 'ORA-00942: table or view does not exist';
  const yetkisiz = 'ORA-01031: insufficient privileges';
  // each case: grants made first (by HR, or SYSTEM where named), then SCOTT's statements
  const durumlar = [
    { ad: 'no privilege at all', ver: [], adimlar: [
      ['SELECT COUNT(*) FROM hr.departments', yok], ['SELECT COUNT(*) FROM staff', yok],
      ['INSERT INTO hr.departments (department_id, department_name) VALUES (1, \'x\')', yok], ['DELETE FROM hr.departments', yok]] },
    { ad: 'SELECT granted to the user', ver: ['GRANT SELECT ON departments TO scott'], adimlar: [
      ['SELECT COUNT(*) FROM hr.departments', [[4]]], ['UPDATE hr.departments SET department_name = department_name', yetkisiz],
      ['SELECT COUNT(*) FROM hr.employees', yok]] },
    { ad: 'SELECT on the table behind a public synonym', ver: ['GRANT SELECT ON employees TO scott'], adimlar: [
      ['SELECT COUNT(*) FROM staff', [[6]]]] },
    { ad: 'granted to PUBLIC', ver: ['GRANT SELECT ON departments TO PUBLIC'], adimlar: [
      ['SELECT COUNT(*) FROM hr.departments', [[4]]]] },
    { ad: 'granted to a role the user holds', ver: ['system:CREATE ROLE yt_okur', 'system:GRANT SELECT ON hr.departments TO yt_okur', 'system:GRANT yt_okur TO scott'], adimlar: [
      ['SELECT COUNT(*) FROM hr.departments', [[4]]]] },
    { ad: 'a DML privilege alone', ver: ['GRANT INSERT, DELETE ON departments TO scott'], adimlar: [
      ['INSERT INTO hr.departments (department_id, department_name) VALUES (1, \'x\')', 1],
      // without SELECT, whether the condition may read the rows is the instance's setting
      ['DELETE FROM hr.departments WHERE department_id = 1', 'ORA-03001: unimplemented feature'],
      ['SELECT COUNT(*) FROM hr.departments', yetkisiz], 'ROLLBACK'] },
    { ad: 'a system privilege over any table', ver: ['system:GRANT SELECT ANY TABLE TO scott'], adimlar: [
      ['SELECT COUNT(*) FROM hr.departments', [[4]]], ['DELETE FROM hr.departments WHERE 1 = 0', yetkisiz]] },
  ];
  const geriAl = [
    'REVOKE SELECT ON departments FROM scott', 'REVOKE SELECT ON employees FROM scott', 'REVOKE SELECT ON departments FROM PUBLIC',
    'REVOKE INSERT, DELETE ON departments FROM scott', 'system:REVOKE yt_okur FROM scott', 'system:REVOKE SELECT ANY TABLE FROM scott',
  ];
  const calistir = (adim) => {
    const [kim, sql] = adim.startsWith('system:') ? [dba, adim.slice(7)] : [hr, adim];
    return kim.execute(sql);
  };
  try {
    for (const d of durumlar) {
      for (const v of d.ver) await calistir(v);
      for (const a of d.adimlar) {
        if (typeof a === 'string') { await scott.execute(a); continue; }
        assert.deepEqual(await sonuc(scott, a[0]), a[1], `${d.ad}: ${a[0]}`);
      }
      for (const g of geriAl) await calistir(g).catch(() => {});
      assert.equal(await sonuc(scott, 'SELECT COUNT(*) FROM hr.departments'), yok, `${d.ad}: taken back`);
    }
  } finally {
    await scott.close();
    await hr.close();
    await dba.close();
  }
});

test('the DBA_ and V$ views are read with SELECT_CATALOG_ROLE as with SELECT ANY DICTIONARY', async () => {
  const dba = await baglan('system', 'manager');
  const scott = await baglan('scott', 'tiger');
  try {
    for (const sql of ['SELECT COUNT(*) FROM dba_users', 'SELECT COUNT(*) FROM v$session']) {
      await assert.rejects(scott.execute(sql), /^Error: ORA-00942: table or view does not exist/, sql);
      await dba.execute('GRANT SELECT_CATALOG_ROLE TO scott');
      assert.ok((await scott.execute(sql)).rows[0][0] >= 1, sql);
      await dba.execute('REVOKE SELECT_CATALOG_ROLE FROM scott');
    }
  } finally {
    await scott.close();
    await dba.close();
  }
});
