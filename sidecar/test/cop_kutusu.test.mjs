// The recycle bin by its own names: what a table of the bin still allows (reading it, restoring
// it by that name) and what it refuses, and what comes back with a restored table.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let surucu;
let dizin;
let hr;

before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-cop-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  hr = await surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
});
after(async () => {
  await hr?.close();
  fs.rmSync(dizin, { recursive: true, force: true });
});

const hataMetni = (p) => p.then(() => null, (e) => e.message.split('\n')[0]);
const satirlar = async (sql) => (await hr.execute(sql)).rows;
const binAdi = async (ad, tur = 'TABLE') => (await satirlar(`SELECT object_name FROM user_recyclebin WHERE original_name = '${ad}' AND type = '${tur}'`))[0][0];

test('a table of the bin is read by its bin name; changes to it are refused', async () => {
  await hr.execute('CREATE TABLE cb_oku (a NUMBER)');
  await hr.execute('INSERT INTO cb_oku VALUES (5)');
  await hr.execute('DROP TABLE cb_oku');
  const bin = await binAdi('CB_OKU');
  assert.deepEqual(await satirlar(`SELECT a FROM "${bin}"`), [[5]]);
  const RED = 'ORA-38301: can not perform DDL/DML over objects in Recycle Bin';
  for (const sql of [
    `INSERT INTO "${bin}" VALUES (6)`, `UPDATE hr."${bin}" SET a = 1`, `DELETE FROM "${bin}"`, `MERGE INTO "${bin}" t USING dual ON (1 = 1) WHEN MATCHED THEN UPDATE SET t.a = 2`,
    `DROP TABLE "${bin}"`, `TRUNCATE TABLE "${bin}"`, `ALTER TABLE "${bin}" ADD (b NUMBER)`,
  ]) {
    assert.equal(await hataMetni(hr.execute(sql)), RED, sql);
  }
  assert.deepEqual(await satirlar(`SELECT a FROM "${bin}"`), [[5]]);
});

test('a restore by the bin name brings back exactly that entry', async () => {
  for (const n of [1, 2]) {
    await hr.execute('CREATE TABLE cb_iki (a NUMBER)');
    await hr.execute(`INSERT INTO cb_iki VALUES (${n})`);
    await hr.execute('DROP TABLE cb_iki');
  }
  const ilk = (await satirlar("SELECT object_name FROM user_recyclebin WHERE original_name = 'CB_IKI' ORDER BY dropscn"))[0][0];
  await hr.execute(`FLASHBACK TABLE hr."${ilk}" TO BEFORE DROP RENAME TO cb_iki_ilk`);
  assert.deepEqual(await satirlar('SELECT a FROM cb_iki_ilk'), [[1]]);
  assert.deepEqual(await satirlar("SELECT COUNT(*) FROM user_recyclebin WHERE original_name = 'CB_IKI'"), [[1]]);
  assert.equal(await hataMetni(hr.execute(`FLASHBACK TABLE "${ilk}" TO BEFORE DROP`)), 'ORA-38305: object not in RECYCLE BIN');
});

test('a restored table keeps its keys, indexes and triggers under their bin names', async () => {
  await hr.execute('CREATE TABLE cb_tam (a NUMBER CONSTRAINT cb_tam_pk PRIMARY KEY, b NUMBER CONSTRAINT cb_tam_b CHECK (b > 0))');
  await hr.execute('CREATE INDEX cb_tam_i ON cb_tam (b)');
  await hr.execute('INSERT INTO cb_tam VALUES (1, 1)');
  await hr.execute('CREATE TABLE cb_tetik (a NUMBER)');
  await hr.execute('CREATE TRIGGER cb_tam_tr BEFORE INSERT ON cb_tetik FOR EACH ROW BEGIN NULL; END;');
  await hr.execute('DROP TABLE cb_tam');
  await hr.execute('DROP TABLE cb_tetik');
  const indeks = await binAdi('CB_TAM_I', 'INDEX');
  const tetik = await binAdi('CB_TAM_TR', 'TRIGGER');
  // the names are free while the table is in the bin
  await hr.execute('CREATE TABLE cb_diger (a NUMBER CONSTRAINT cb_tam_pk PRIMARY KEY, b NUMBER CONSTRAINT cb_tam_b CHECK (b > 0))');
  await hr.execute('CREATE INDEX cb_tam_i ON cb_diger (b)');
  await hr.execute('FLASHBACK TABLE cb_tam TO BEFORE DROP');
  await hr.execute('FLASHBACK TABLE cb_tetik TO BEFORE DROP');
  assert.deepEqual(await satirlar("SELECT index_name FROM user_indexes WHERE table_name = 'CB_TAM' AND index_name NOT LIKE 'BIN$%'"), []);
  assert.ok((await satirlar("SELECT index_name FROM user_indexes WHERE table_name = 'CB_TAM'")).some((r) => r[0] === indeks));
  assert.deepEqual(await satirlar(`SELECT table_name FROM user_triggers WHERE trigger_name = '${tetik}'`), [['CB_TETIK']]);
  // the keys still hold
  assert.match(await hataMetni(hr.execute('INSERT INTO cb_tam VALUES (1, 2)')), /^ORA-00001: unique constraint \(HR\.BIN\$.{24}\$0\) violated$/);
  assert.match(await hataMetni(hr.execute('INSERT INTO cb_tam VALUES (2, -1)')), /^ORA-02290: check constraint \(HR\.BIN\$.{24}\$0\) violated$/);
  assert.deepEqual(await satirlar("SELECT COUNT(*) FROM user_recyclebin WHERE original_name LIKE 'CB\\_T%' ESCAPE '\\'"), [[0]]);
});

test('a purged table is gone with its rows and its dependents', async () => {
  await hr.execute('CREATE TABLE cb_sil (a NUMBER CONSTRAINT cb_sil_pk PRIMARY KEY)');
  await hr.execute('DROP TABLE cb_sil');
  const bin = await binAdi('CB_SIL');
  await hr.execute(`PURGE TABLE "${bin}"`);
  assert.equal(await hataMetni(hr.execute(`SELECT * FROM "${bin}"`)), 'ORA-00942: table or view does not exist');
  assert.deepEqual(await satirlar("SELECT COUNT(*) FROM user_recyclebin WHERE original_name LIKE 'CB\\_SIL%' ESCAPE '\\'"), [[0]]);
});
