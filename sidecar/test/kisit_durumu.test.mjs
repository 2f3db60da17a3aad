// Constraints switched off and on again: what the rebuilt table and the dictionary keep of a
// constraint while it is disabled (its system name, its column, the table it belongs to).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let surucu;
let dizin;
let hr;

const ac = () => surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });

before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-kisit-durumu-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  hr = await ac();
});
after(async () => {
  await hr?.close();
  fs.rmSync(dizin, { recursive: true, force: true });
});

const hataMetni = (p) => p.then(() => null, (e) => e.message.split('\n')[0]);
const satirlar = async (b, sql) => (await b.execute(sql)).rows;

test('an unnamed constraint keeps its system name through DISABLE and ENABLE', async () => {
  await hr.execute('CREATE TABLE kd_adsiz (id NUMBER PRIMARY KEY, a NUMBER CHECK (a > 0), b NUMBER NOT NULL)');
  const once = await satirlar(hr, "SELECT constraint_name, constraint_type, search_condition, generated FROM user_constraints WHERE table_name = 'KD_ADSIZ' ORDER BY 1");
  assert.equal(once.length, 3);
  for (const [ad] of once) {
    await hr.execute(`ALTER TABLE kd_adsiz DISABLE CONSTRAINT ${ad}`);
    const kapali = await satirlar(hr, "SELECT constraint_name, constraint_type, search_condition, generated FROM user_constraints WHERE table_name = 'KD_ADSIZ' ORDER BY 1");
    assert.deepEqual(kapali, once, `while ${ad} is disabled`);
    await hr.execute(`ALTER TABLE kd_adsiz ENABLE CONSTRAINT ${ad}`);
  }
  assert.deepEqual(await satirlar(hr, "SELECT constraint_name, constraint_type, search_condition, generated FROM user_constraints WHERE table_name = 'KD_ADSIZ' ORDER BY 1"), once);
  // and each is enforced again where it was written
  const pk = once.find((r) => r[1] === 'P')[0];
  const chk = once.find((r) => r[1] === 'C' && r[2] === 'a > 0')[0];
  await hr.execute('INSERT INTO kd_adsiz VALUES (1, 1, 1)');
  for (const [sql, hata] of [
    ['INSERT INTO kd_adsiz VALUES (1, 1, 1)', `ORA-00001: unique constraint (HR.${pk}) violated`],
    ['INSERT INTO kd_adsiz VALUES (2, -1, 1)', `ORA-02290: check constraint (HR.${chk}) violated`],
    ['INSERT INTO kd_adsiz VALUES (3, 1, NULL)', 'ORA-01400: cannot insert NULL into ("HR"."KD_ADSIZ"."B")'],
  ]) assert.equal(await hataMetni(hr.execute(sql)), hata, sql);
  await hr.execute('ROLLBACK');
});

test('a NOT NULL constraint disabled lets NULL in, and cannot be validated over it', async () => {
  await hr.execute('CREATE TABLE kd_bos (id NUMBER, b NUMBER CONSTRAINT kd_bos_nn NOT NULL)');
  await hr.execute('ALTER TABLE kd_bos DISABLE CONSTRAINT kd_bos_nn');
  await hr.execute('INSERT INTO kd_bos VALUES (1, NULL)');
  await hr.execute('COMMIT');
  assert.equal(await hataMetni(hr.execute('ALTER TABLE kd_bos ENABLE CONSTRAINT kd_bos_nn')),
    'ORA-02293: cannot validate (HR.KD_BOS_NN) - check constraint violated');
  await hr.execute('UPDATE kd_bos SET b = 0');
  await hr.execute('ALTER TABLE kd_bos ENABLE CONSTRAINT kd_bos_nn');
  assert.equal(await hataMetni(hr.execute('INSERT INTO kd_bos VALUES (2, NULL)')), 'ORA-01400: cannot insert NULL into ("HR"."KD_BOS"."B")');
  // the clause went back onto its column: a NOT NULL again, not a table check
  assert.deepEqual(await satirlar(hr, "SELECT nullable FROM user_tab_columns WHERE table_name = 'KD_BOS' AND column_name = 'B'"), [['N']]);
});

test('the state of a constraint is the same for every session, and follows its table', async () => {
  await hr.execute('CREATE TABLE kd_tasi (a NUMBER CONSTRAINT kd_tasi_pos CHECK (a > 0))');
  await hr.execute('ALTER TABLE kd_tasi DISABLE CONSTRAINT kd_tasi_pos');
  const ikinci = await ac();
  try {
    assert.deepEqual(await satirlar(ikinci, "SELECT table_name, status FROM user_constraints WHERE constraint_name = 'KD_TASI_POS'"), [['KD_TASI', 'DISABLED']]);
    await hr.execute('ALTER TABLE kd_tasi RENAME TO kd_tasindi');
    assert.deepEqual(await satirlar(ikinci, "SELECT table_name, status FROM user_constraints WHERE constraint_name = 'KD_TASI_POS'"), [['KD_TASINDI', 'DISABLED']]);
    await ikinci.execute('ALTER TABLE kd_tasindi ENABLE CONSTRAINT kd_tasi_pos');
    assert.equal(await hataMetni(hr.execute('INSERT INTO kd_tasindi VALUES (-1)')), 'ORA-02290: check constraint (HR.KD_TASI_POS) violated');
    // a dropped table takes its disabled constraints along: the name is free again
    await hr.execute('ALTER TABLE kd_tasindi DISABLE CONSTRAINT kd_tasi_pos');
    await hr.execute('DROP TABLE kd_tasindi');
    assert.deepEqual(await satirlar(hr, "SELECT COUNT(*) FROM user_constraints WHERE constraint_name = 'KD_TASI_POS'"), [[0]]);
    await hr.execute('CREATE TABLE kd_yeni (a NUMBER)');
    await hr.execute('ALTER TABLE kd_yeni ADD CONSTRAINT kd_tasi_pos CHECK (a < 5)');
  } finally {
    await ikinci.close();
  }
});

test('a self-referencing key dropped with CASCADE', async () => {
  await hr.execute('CREATE TABLE kd_agac (id NUMBER CONSTRAINT kd_agac_pk PRIMARY KEY, ust NUMBER CONSTRAINT kd_agac_fk REFERENCES kd_agac (id), CONSTRAINT kd_agac_chk CHECK (id > 0))');
  await hr.execute('INSERT INTO kd_agac VALUES (1, NULL)');
  await hr.execute('INSERT INTO kd_agac VALUES (2, 1)');
  await hr.execute('COMMIT');
  assert.equal(await hataMetni(hr.execute('ALTER TABLE kd_agac DROP CONSTRAINT kd_agac_pk')),
    'ORA-02273: this unique/primary key is referenced by some foreign keys');
  await hr.execute('ALTER TABLE kd_agac DROP CONSTRAINT kd_agac_pk CASCADE');
  assert.deepEqual(await satirlar(hr, "SELECT constraint_name FROM user_constraints WHERE table_name = 'KD_AGAC'"), [['KD_AGAC_CHK']]);
  assert.deepEqual(await satirlar(hr, 'SELECT id, ust FROM kd_agac ORDER BY id'), [[1, null], [2, 1]]);
  await hr.execute('INSERT INTO kd_agac VALUES (2, 77)');
  await hr.execute('ROLLBACK');
});
