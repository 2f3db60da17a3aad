// Tables built again for an added constraint or a changed column: what must survive the
// rebuild (rows, indexes, the foreign keys of other tables that point at it) and what other
// sessions see afterwards.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let surucu;
let dizin;
let hr;
let ikinci;

before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-tablo-degisimi-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  const ac = () => surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
  hr = await ac();
  ikinci = await ac();
});
after(async () => {
  await hr?.close();
  await ikinci?.close();
  fs.rmSync(dizin, { recursive: true, force: true });
});

const hataMetni = (p) => p.then(() => null, (e) => e.message.split('\n')[0]);

test('a parent table built again keeps the foreign keys that point at it working', async () => {
  await hr.execute('CREATE TABLE tdg_ana (id NUMBER PRIMARY KEY, ad VARCHAR2(10))');
  await hr.execute('CREATE TABLE tdg_cocuk (id NUMBER, ana_id NUMBER CONSTRAINT tdg_cocuk_fk REFERENCES tdg_ana (id))');
  await hr.execute("INSERT INTO tdg_ana VALUES (1, 'a')");
  await hr.execute('INSERT INTO tdg_cocuk VALUES (10, 1)');
  await hr.execute('COMMIT');
  await hr.execute('ALTER TABLE tdg_ana ADD CONSTRAINT tdg_ana_chk CHECK (id > 0)');
  await hr.execute('ALTER TABLE tdg_ana MODIFY (ad VARCHAR2(20) DEFAULT \'x\')');
  assert.equal(await hataMetni(hr.execute('INSERT INTO tdg_cocuk VALUES (11, 2)')),
    'ORA-02291: integrity constraint (HR.TDG_COCUK_FK) violated - parent key not found');
  assert.equal(await hataMetni(hr.execute('DELETE FROM tdg_ana WHERE id = 1')),
    'ORA-02292: integrity constraint (HR.TDG_COCUK_FK) violated - child record found');
  const r = await hr.execute('SELECT id, ad FROM tdg_ana');
  assert.deepEqual(r.rows, [[1, 'a']]);
});

test('another session sees the added constraint and column at its next statement', async () => {
  await hr.execute('CREATE TABLE tdg_iki (a NUMBER)');
  // the second session has the table's old declaration in use before the change
  await ikinci.execute('SELECT COUNT(*) FROM tdg_iki');
  await hr.execute('ALTER TABLE tdg_iki ADD CONSTRAINT tdg_iki_uk UNIQUE (a)');
  await hr.execute('ALTER TABLE tdg_iki ADD (b NUMBER DEFAULT 7 NOT NULL)');
  await ikinci.execute('INSERT INTO tdg_iki (a) VALUES (1)');
  assert.equal(await hataMetni(ikinci.execute('INSERT INTO tdg_iki (a) VALUES (1)')),
    'ORA-00001: unique constraint (HR.TDG_IKI_UK) violated');
  const r = await ikinci.execute('SELECT a, b FROM tdg_iki');
  assert.deepEqual(r.rows, [[1, 7]]);
  await ikinci.execute('ROLLBACK');
});

test('a failed validation leaves the table as it was', async () => {
  await hr.execute('CREATE TABLE tdg_uc (a NUMBER)');
  await hr.execute('CREATE INDEX tdg_uc_ix ON tdg_uc (a)');
  await hr.execute('INSERT INTO tdg_uc VALUES (1)');
  await hr.execute('INSERT INTO tdg_uc VALUES (1)');
  await hr.execute('COMMIT');
  assert.match(await hataMetni(hr.execute('ALTER TABLE tdg_uc ADD CONSTRAINT tdg_uc_pk PRIMARY KEY (a)')), /^ORA-02437/);
  const k = await hr.execute("SELECT COUNT(*) FROM user_constraints WHERE table_name = 'TDG_UC' AND constraint_type = 'P'");
  assert.deepEqual(k.rows, [[0]]);
  const s = await hr.execute('SELECT COUNT(*) FROM tdg_uc');
  assert.deepEqual(s.rows, [[2]]);
  // the index is still there: a second one of that name cannot be made
  assert.match(await hataMetni(hr.execute('CREATE INDEX tdg_uc_ix ON tdg_uc (a)')), /^ORA-00955/);
});
