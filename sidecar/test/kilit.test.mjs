// Row locks between sessions of the simulated database, through the real sidecar script:
// SELECT ... FOR UPDATE and the rows an UPDATE changes are held until the transaction ends.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar } from './yardimci.mjs';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('HR');
  await s.baglan('HR::ws1');
  await s.baglan('HR::izle');
});
afterEach(() => s.kapat());

const KILITLE = 'SELECT employee_id FROM employees WHERE employee_id = 103 FOR UPDATE';
const ilkSatir = (y) => y.hata.split('\n')[0];

// Waits until the server shows a session waiting for a row lock (seen from a third session).
async function bekleyenVar() {
  for (;;) {
    const r = await s.sorgu('HR::izle', "SELECT COUNT(*) AS n FROM v$session WHERE event = 'enq: TX - row lock contention'");
    if (r.satirlar[0].N > 0) return;
    await new Promise((coz) => setImmediate(coz));
  }
}

test('a second session cannot take a locked row at once, but takes other rows', async () => {
  await s.sorgu('HR', KILITLE);
  const durumlar = [
    { sql: 'SELECT employee_id FROM employees WHERE employee_id = 103 FOR UPDATE NOWAIT', hata: 'ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired' },
    { sql: 'SELECT e.employee_id FROM employees e WHERE e.department_id = 60 FOR UPDATE OF e.salary NOWAIT', hata: 'ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired' },
    { sql: 'SELECT employee_id FROM employees WHERE employee_id = 103 FOR UPDATE WAIT 0', hata: 'ORA-30006: resource busy; acquire with WAIT timeout expired' },
    { sql: 'SELECT employee_id FROM employees WHERE employee_id = 104 FOR UPDATE NOWAIT', satirlar: [{ EMPLOYEE_ID: 104 }] },
    { sql: 'SELECT employee_id FROM employees WHERE employee_id = 103', satirlar: [{ EMPLOYEE_ID: 103 }] },
  ];
  for (const d of durumlar) {
    if (d.hata) assert.equal(ilkSatir(await s.hata('sorgula', { ad: 'HR::ws1', sql: d.sql, degiskenler: {}, maxSatir: 10 })), d.hata, d.sql);
    else assert.deepEqual((await s.sorgu('HR::ws1', d.sql)).satirlar, d.satirlar, d.sql);
  }
  // the lock holder's session has a transaction in progress
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR' })).islemli.sort(), ['HR', 'HR::ws1']);
  await s.basari('gerial', { ad: 'HR::ws1' });
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR' })).islemli, ['HR']);
});

test('a session waits for a locked row until the holder ends its transaction', async () => {
  const bitirenler = [
    { ad: 'commit', bitir: () => s.basari('tamamla', { ad: 'HR' }) },
    { ad: 'rollback', bitir: () => s.basari('gerial', { ad: 'HR' }) },
  ];
  for (const b of bitirenler) {
    await s.sorgu('HR', KILITLE);
    const bekleyen = s.sorgu('HR::ws1', KILITLE);
    await bekleyenVar();
    await b.bitir();
    assert.deepEqual((await bekleyen).satirlar, [{ EMPLOYEE_ID: 103 }], b.ad);
    await s.basari('gerial', { ad: 'HR::ws1' });
  }
});

test('an UPDATE waits for a row locked FOR UPDATE and then locks it itself', async () => {
  await s.sorgu('HR', KILITLE);
  const guncelleme = s.basari('sorgula', { ad: 'HR::ws1', sql: 'UPDATE employees SET salary = 9100 WHERE employee_id = 103', degiskenler: {}, maxSatir: 10 });
  await bekleyenVar();
  await s.basari('tamamla', { ad: 'HR' });
  assert.equal((await guncelleme).etkilenen, 1);
  // the updated row is now held by the updating session
  const y = await s.hata('sorgula', { ad: 'HR', sql: `${KILITLE} NOWAIT`, degiskenler: {}, maxSatir: 10 });
  assert.equal(ilkSatir(y), 'ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired');
  await s.basari('gerial', { ad: 'HR::ws1' });
  assert.deepEqual((await s.sorgu('HR', `${KILITLE} NOWAIT`)).satirlar, [{ EMPLOYEE_ID: 103 }]);
});

test('closing a session releases its locks', async () => {
  await s.sorgu('HR::ws1', KILITLE);
  await s.basari('kapat', { ad: 'HR::ws1' });
  assert.deepEqual((await s.sorgu('HR', `${KILITLE} NOWAIT`)).satirlar, [{ EMPLOYEE_ID: 103 }]);
});

test('two sessions waiting for each other: one gets ORA-00060 and the other goes on', async () => {
  await s.sorgu('HR', 'SELECT 1 AS x FROM employees WHERE employee_id = 100 FOR UPDATE');
  await s.sorgu('HR::ws1', 'SELECT 1 AS x FROM departments WHERE department_id = 10 FOR UPDATE');
  const ilk = s.sorgu('HR', 'SELECT department_id FROM departments WHERE department_id = 10 FOR UPDATE');
  await bekleyenVar();
  const y = await s.hata('sorgula', { ad: 'HR::ws1', sql: 'SELECT employee_id FROM employees WHERE employee_id = 100 FOR UPDATE', degiskenler: {}, maxSatir: 10 });
  assert.equal(ilkSatir(y), 'ORA-00060: deadlock detected while waiting for resource');
  await s.basari('gerial', { ad: 'HR::ws1' });
  assert.deepEqual((await ilk).satirlar, [{ DEPARTMENT_ID: 10 }]);
});

test('what the simulation cannot lock faithfully it refuses', async () => {
  const durumlar = [
    'SELECT e.employee_id FROM employees e, departments d WHERE e.department_id = d.department_id FOR UPDATE',
    'SELECT employee_id FROM employees FOR UPDATE SKIP LOCKED',
    'SELECT * FROM (SELECT employee_id FROM employees) FOR UPDATE',
  ];
  for (const sql of durumlar) {
    assert.equal(ilkSatir(await s.hata('sorgula', { ad: 'HR', sql, degiskenler: {}, maxSatir: 10 })), 'ORA-03001: unimplemented feature', sql);
  }
});

test('a rollback to a savepoint releases the row locks taken after it, and only those', async () => {
  const kilit = (id) => `SELECT employee_id FROM employees WHERE employee_id = ${id} FOR UPDATE`;
  const dene = async (id) => {
    const y = await s.cagir('sorgula', { ad: 'HR::ws1', sql: `${kilit(id)} NOWAIT`, degiskenler: {}, maxSatir: 10 });
    if (typeof y.hata === 'string') return ilkSatir(y);
    await s.basari('gerial', { ad: 'HR::ws1' });
    return 'free';
  };
  const adimlar = [
    kilit(103), 'SAVEPOINT a', kilit(104), 'UPDATE employees SET salary = salary WHERE employee_id = 120',
    'SAVEPOINT b', kilit(201), 'ROLLBACK TO SAVEPOINT a',
  ];
  for (const sql of adimlar) await s.basari('sorgula', { ad: 'HR', sql, degiskenler: {}, maxSatir: 10 });
  const mesgul = 'ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired';
  const beklenen = { 103: mesgul, 104: 'free', 120: 'free', 201: 'free' };
  for (const [id, durum] of Object.entries(beklenen)) assert.equal(await dene(id), durum, `row ${id}`);
  // savepoint b came after a and is gone with it; a itself stays
  const y = await s.hata('sorgula', { ad: 'HR', sql: 'ROLLBACK TO SAVEPOINT b', degiskenler: {}, maxSatir: 10 });
  assert.equal(ilkSatir(y), "ORA-01086: savepoint 'B' never established in this session or is invalid");
  await s.basari('sorgula', { ad: 'HR', sql: kilit(104), degiskenler: {}, maxSatir: 10 });
  await s.basari('sorgula', { ad: 'HR', sql: 'ROLLBACK TO SAVEPOINT a', degiskenler: {}, maxSatir: 10 });
  assert.equal(await dene(104), 'free');
  assert.equal(await dene(103), mesgul);
  // the transaction is still open, holding what it took before the savepoint
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR' })).islemli, ['HR']);
});

test("DDL on a table whose rows another session holds fails at once, and goes through once they are released", async () => {
  const mesgul = 'ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired';
  const kur = ['CREATE TABLE kl_t (id NUMBER PRIMARY KEY, a NUMBER)', 'INSERT INTO kl_t VALUES (1, 1)', 'INSERT INTO kl_t VALUES (2, 2)', 'COMMIT'];
  for (const sql of kur) await s.basari('sorgula', { ad: 'HR', sql, degiskenler: {}, maxSatir: 10 });
  const tutanlar = {
    'a row locked FOR UPDATE': 'SELECT id FROM kl_t WHERE id = 1 FOR UPDATE',
    'an uncommitted UPDATE': 'UPDATE kl_t SET a = 5 WHERE id = 2',
    'an uncommitted DELETE': 'DELETE FROM kl_t WHERE id = 2',
  };
  const ddller = [
    'ALTER TABLE kl_t ADD (b NUMBER)', 'TRUNCATE TABLE kl_t', 'CREATE INDEX kl_t_a ON kl_t (a)', 'DROP TABLE kl_t',
  ];
  for (const [ad, sql] of Object.entries(tutanlar)) {
    await s.basari('sorgula', { ad: 'HR::ws1', sql, degiskenler: {}, maxSatir: 10 });
    for (const ddl of ddller) {
      const y = await s.hata('sorgula', { ad: 'HR', sql: ddl, degiskenler: {}, maxSatir: 10 });
      assert.equal(ilkSatir(y), mesgul, `${ad}: ${ddl}`);
    }
    await s.basari('gerial', { ad: 'HR::ws1' });
  }
  // a lock on another table's rows does not keep this one busy
  await s.basari('sorgula', { ad: 'HR::ws1', sql: KILITLE, degiskenler: {}, maxSatir: 10 });
  await s.basari('sorgula', { ad: 'HR', sql: 'ALTER TABLE kl_t ADD (b NUMBER)', degiskenler: {}, maxSatir: 10 });
  await s.basari('sorgula', { ad: 'HR', sql: 'CREATE INDEX kl_t_a ON kl_t (a)', degiskenler: {}, maxSatir: 10 });
  await s.basari('sorgula', { ad: 'HR', sql: 'DROP TABLE kl_t', degiskenler: {}, maxSatir: 10 });
});
