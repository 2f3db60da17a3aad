// Writers of different sessions through the simulated driver: an uncommitted change holds only
// the rows (and keys) it touched, never the table or the schema. What another session sees is the
// committed data; the database files hold nothing of a transaction until it commits.

import { test, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import Database from 'better-sqlite3';
import { Sidecar } from './yardimci.mjs';

let surucu;
let dizin;
let a;
let b;
let izle;
before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-yazicilar-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  const ddl = await surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
  for (const t of ['YZ_BIR', 'YZ_IKI']) {
    await ddl.execute(`CREATE TABLE ${t} (ID NUMBER(6) CONSTRAINT ${t}_PK PRIMARY KEY, AD VARCHAR2(20))`);
  }
  await ddl.close();
});
after(() => fs.rmSync(dizin, { recursive: true, force: true }));

const baglan = () => surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
beforeEach(async () => {
  [a, b, izle] = [await baglan(), await baglan(), await baglan()];
  // a call that waited for another session's transaction fails instead of hanging the test
  b.callTimeout = 5000;
});
afterEach(async () => {
  for (const c of [a, b]) await c.rollback();
  await izle.execute('DELETE FROM yz_bir');
  await izle.execute('DELETE FROM yz_iki');
  await izle.commit();
  for (const c of [a, b, izle]) await c.close();
});

const kimler = async (c, tablo) => (await c.execute(`SELECT id FROM ${tablo} ORDER BY id`)).rows.map((r) => r[0]);

// The rows of a table as the schema's file holds them, read past the simulation.
function dosyada(tablo) {
  const db = new Database(path.join(dizin, 'db', 'TSVDL', 'HR.db'), { readonly: true });
  try {
    return db.prepare(`SELECT ID FROM ${tablo} ORDER BY ID`).all().map((r) => r.ID);
  } finally {
    db.close();
  }
}

// Waits until a third session sees one waiting for a row lock; false when the call `islem`, if
// given, ends without having waited.
async function bekleyenVar(islem) {
  let bitti = false;
  islem?.then(() => { bitti = true; }, () => { bitti = true; });
  for (;;) {
    const r = await izle.execute("SELECT COUNT(*) FROM v$session WHERE event = 'enq: TX - row lock contention'");
    if (r.rows[0][0] > 0) return true;
    if (bitti) return false;
    await new Promise((coz) => setImmediate(coz));
  }
}

test('an uncommitted insert does not hold up another session writing another table', async () => {
  await a.execute("INSERT INTO yz_bir VALUES (1, 'a')");
  assert.equal(a.transactionInProgress, true);
  await b.execute("INSERT INTO yz_iki VALUES (10, 'b')");
  await b.commit();
  // each sees its own change and what the other committed; only the committed row is on disk
  assert.deepEqual(await kimler(b, 'yz_bir'), []);
  assert.deepEqual(await kimler(a, 'yz_bir'), [1]);
  assert.deepEqual(await kimler(a, 'yz_iki'), [10]);
  assert.deepEqual(dosyada('YZ_BIR'), []);
  assert.deepEqual(dosyada('YZ_IKI'), [10]);
  await a.commit();
  assert.equal(a.transactionInProgress, false);
  assert.deepEqual(await kimler(b, 'yz_bir'), [1]);
  assert.deepEqual(dosyada('YZ_BIR'), [1]);
});

test('two sessions insert into the same table at once, and each row keeps its ROWID', async () => {
  const ra = (await a.execute("INSERT INTO yz_bir VALUES (1, 'a')")).lastRowid;
  const rb = (await b.execute("INSERT INTO yz_bir VALUES (2, 'b')")).lastRowid;
  await b.commit();
  await a.commit();
  assert.notEqual(ra, rb);
  for (const [rowid, ad] of [[ra, 'a'], [rb, 'b']]) {
    assert.deepEqual((await izle.execute('SELECT ad FROM yz_bir WHERE ROWID = :r', { r: rowid })).rows, [[ad]]);
  }
});

test('rollback, rollback to a savepoint and a failed statement leave nothing of what they undo', async () => {
  await a.execute("INSERT INTO yz_bir VALUES (1, 'a')");
  await a.execute('SAVEPOINT s1');
  await a.execute("INSERT INTO yz_bir VALUES (2, 'a')");
  await a.execute("UPDATE yz_bir SET ad = 'x' WHERE id = 1");
  await a.execute('ROLLBACK TO s1');
  await assert.rejects(a.execute("INSERT INTO yz_bir VALUES (1, 'again')"), /^Error: ORA-00001: unique constraint \(HR\.YZ_BIR_PK\) violated/);
  assert.deepEqual((await a.execute('SELECT id, ad FROM yz_bir')).rows, [[1, 'a']]);
  await a.commit();
  assert.deepEqual((await izle.execute('SELECT id, ad FROM yz_bir')).rows, [[1, 'a']]);
  await a.execute("INSERT INTO yz_iki VALUES (5, 'a')");
  await a.execute("DELETE FROM yz_bir WHERE id = 1");
  await a.rollback();
  assert.deepEqual(await kimler(a, 'yz_iki'), []);
  assert.deepEqual(await kimler(a, 'yz_bir'), [1]);
  assert.equal(a.transactionInProgress, false);
});

test('updates and deletes of one session are seen by the others only once committed', async () => {
  await izle.execute("INSERT INTO yz_bir VALUES (1, 'eski')");
  await izle.execute("INSERT INTO yz_bir VALUES (2, 'kalan')");
  await izle.commit();
  await a.execute("UPDATE yz_bir SET ad = 'yeni' WHERE id = 1");
  await a.execute('DELETE FROM yz_bir WHERE id = 2');
  // another row of the same table can still be written by another session
  await b.execute("INSERT INTO yz_bir VALUES (3, 'b')");
  await b.commit();
  assert.deepEqual((await b.execute('SELECT id, ad FROM yz_bir ORDER BY id')).rows, [[1, 'eski'], [2, 'kalan'], [3, 'b']]);
  assert.deepEqual((await a.execute('SELECT id, ad FROM yz_bir ORDER BY id')).rows, [[1, 'yeni'], [3, 'b']]);
  await a.commit();
  assert.deepEqual((await b.execute('SELECT id, ad FROM yz_bir ORDER BY id')).rows, [[1, 'yeni'], [3, 'b']]);
});

// B inserts key 5 while A's transaction holds it: by an insert of its own, or by deleting or
// re-keying the committed row that has it. B waits, then meets what A's transaction left.
test('inserting a key another session has taken or freed waits for its transaction to end', async () => {
  const PK = /^Error: ORA-00001: unique constraint \(HR\.YZ_BIR_PK\) violated/;
  const durumlar = [
    { ad: 'insert, commit', degistir: "INSERT INTO yz_bir VALUES (5, 'a')", bitir: () => a.commit(), beklenen: PK, kalan: 'a' },
    { ad: 'insert, rollback', degistir: "INSERT INTO yz_bir VALUES (5, 'a')", bitir: () => a.rollback(), kalan: 'b' },
    { ad: 'delete, commit', eski: true, degistir: 'DELETE FROM yz_bir WHERE id = 5', bitir: () => a.commit(), kalan: 'b' },
    { ad: 'delete, rollback', eski: true, degistir: 'DELETE FROM yz_bir WHERE id = 5', bitir: () => a.rollback(), beklenen: PK, kalan: 'eski' },
    { ad: 'new key, commit', eski: true, degistir: 'UPDATE yz_bir SET id = 6 WHERE id = 5', bitir: () => a.commit(), kalan: 'b' },
    { ad: 'new key, rollback', eski: true, degistir: 'UPDATE yz_bir SET id = 6 WHERE id = 5', bitir: () => a.rollback(), beklenen: PK, kalan: 'eski' },
  ];
  for (const s of durumlar) {
    if (s.eski) {
      await izle.execute("INSERT INTO yz_bir VALUES (5, 'eski')");
      await izle.commit();
    }
    await a.execute(s.degistir);
    const ekleme = b.execute("INSERT INTO yz_bir VALUES (5, 'b')");
    ekleme.catch(() => {});
    assert.ok(await bekleyenVar(ekleme), `${s.ad}: the insert did not wait`);
    await s.bitir();
    if (s.beklenen) await assert.rejects(ekleme, s.beklenen, s.ad);
    else assert.equal((await ekleme).rowsAffected, 1, s.ad);
    await b.commit();
    assert.deepEqual((await izle.execute('SELECT ad FROM yz_bir WHERE id = 5')).rows, [[s.kalan]], s.ad);
    await izle.execute('DELETE FROM yz_bir');
    await izle.commit();
  }
});

test('a committed key another session updated other columns of is refused at once', async () => {
  await izle.execute("INSERT INTO yz_bir VALUES (5, 'eski')");
  await izle.commit();
  await a.execute("UPDATE yz_bir SET ad = 'yeni' WHERE id = 5");
  await assert.rejects(b.execute("INSERT INTO yz_bir VALUES (5, 'b')"), /^Error: ORA-00001/);
  // a key the session frees itself is its own to take again
  await a.execute('DELETE FROM yz_bir WHERE id = 5');
  assert.equal((await a.execute("INSERT INTO yz_bir VALUES (5, 'a')")).rowsAffected, 1);
  await a.commit();
  assert.deepEqual((await izle.execute('SELECT ad FROM yz_bir WHERE id = 5')).rows, [['a']]);
});

test('a row another session inserted and not committed is not there for FOR UPDATE NOWAIT', async () => {
  await a.execute("INSERT INTO yz_bir VALUES (8, 'a')");
  assert.deepEqual((await b.execute('SELECT id FROM yz_bir WHERE id = 8 FOR UPDATE NOWAIT')).rows, []);
  await a.commit();
  assert.deepEqual((await b.execute('SELECT id FROM yz_bir WHERE id = 8 FOR UPDATE NOWAIT')).rows, [[8]]);
});

test('DDL on a table another session has changed and not committed fails with ORA-00054', async () => {
  await izle.execute('CREATE TABLE yz_uc (id NUMBER)');
  try {
    await a.execute('INSERT INTO yz_uc VALUES (1)');
    for (const ddl of ['DROP TABLE yz_uc', 'TRUNCATE TABLE yz_uc', 'ALTER TABLE yz_uc ADD (x NUMBER)']) {
      await assert.rejects(b.execute(ddl), /^Error: ORA-00054: resource busy/, ddl);
    }
    await a.commit();
    assert.deepEqual(await kimler(b, 'yz_uc'), [1]);
  } finally {
    await izle.execute('DROP TABLE yz_uc');
  }
});

test('sessions of two sidecar processes on one database write without waiting for each other', async () => {
  const bir = new Sidecar();
  const iki = new Sidecar({ env: { TSVDL_BENZETIM_DIZIN: path.join(bir.dizin, 'db') } });
  try {
    await bir.baglan('HR');
    await iki.baglan('HR');
    await bir.sorgu('HR', 'CREATE TABLE yz_dort (id NUMBER PRIMARY KEY)');
    await bir.sorgu('HR', 'CREATE TABLE yz_bes (id NUMBER PRIMARY KEY)');
    await bir.sorgu('HR', 'INSERT INTO yz_dort VALUES (1)');
    await iki.sorgu('HR', 'INSERT INTO yz_bes VALUES (2)');
    await iki.basari('tamamla', { ad: 'HR' });
    assert.deepEqual((await iki.sorgu('HR', 'SELECT COUNT(*) AS n FROM yz_dort')).satirlar, [{ N: 0 }]);
    await bir.basari('tamamla', { ad: 'HR' });
    assert.deepEqual((await iki.sorgu('HR', 'SELECT COUNT(*) AS n FROM yz_dort')).satirlar, [{ N: 1 }]);
    assert.deepEqual((await bir.sorgu('HR', 'SELECT COUNT(*) AS n FROM yz_bes')).satirlar, [{ N: 1 }]);
  } finally {
    await iki.kapat();
    await bir.kapat();
  }
});
