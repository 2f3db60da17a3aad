// The session's statement cache keeps a text's translation and prepared statement; whatever
// changes what a text means must not leave the old meaning behind.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar } from './yardimci.mjs';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('HR');
});
afterEach(() => s.kapat());

// Runs the steps in order on session HR; a step with `satirlar` or `hata` checks the answer.
async function adimlar(liste, durum) {
  for (const a of liste) {
    const sql = typeof a === 'string' ? a : a.sql;
    const y = await s.cagir('sorgula', { ad: a.ad ?? 'HR', sql, degiskenler: a.degiskenler ?? {}, maxSatir: 100 });
    if (a.hata) assert.equal(y.hata?.split('\n')[0], a.hata, `${durum}: ${sql}`);
    else assert.equal(y.hata, undefined, `${durum}: ${sql}`);
    if (a.satirlar) assert.deepEqual(y.sonuc.satirlar, a.satirlar, `${durum}: ${sql}`);
  }
}

test('a text means what the schema says now, after DDL changed it', async () => {
  const durumlar = {
    'a synonym pointed elsewhere': [
      'CREATE TABLE ob_a (x NUMBER)', 'INSERT INTO ob_a VALUES (1)', 'CREATE TABLE ob_b (x NUMBER)', 'INSERT INTO ob_b VALUES (2)',
      'CREATE SYNONYM ob_s FOR ob_a', { sql: 'SELECT x FROM ob_s', satirlar: [{ X: 1 }] },
      'CREATE OR REPLACE SYNONYM ob_s FOR ob_b', { sql: 'SELECT x FROM ob_s', satirlar: [{ X: 2 }] },
      'DROP SYNONYM ob_s', { sql: 'SELECT x FROM ob_s', hata: 'ORA-00942: table or view does not exist' },
    ],
    'a column whose scale changed': [
      'CREATE TABLE ob_c (n NUMBER(5,1))', { sql: 'INSERT INTO ob_c VALUES (:v)', degiskenler: { v: 1.25 } },
      'DROP TABLE ob_c', 'CREATE TABLE ob_c (n NUMBER(5,2))', { sql: 'INSERT INTO ob_c VALUES (:v)', degiskenler: { v: 1.25 } },
      { sql: 'SELECT n FROM ob_c', satirlar: [{ N: 1.25 }] },
      'DROP TABLE ob_c', 'CREATE TABLE ob_c (n NUMBER(5,1))', { sql: 'INSERT INTO ob_c VALUES (:v)', degiskenler: { v: 1.25 } },
      { sql: 'SELECT n FROM ob_c', satirlar: [{ N: 1.3 }] },
    ],
    'a table dropped': [
      'CREATE TABLE ob_d (x NUMBER)', { sql: 'SELECT COUNT(*) AS n FROM ob_d', satirlar: [{ N: 0 }] },
      'DROP TABLE ob_d', { sql: 'SELECT COUNT(*) AS n FROM ob_d', hata: 'ORA-00942: table or view does not exist' },
    ],
    'a column added': [
      'CREATE TABLE ob_e (x NUMBER)', 'INSERT INTO ob_e VALUES (1)', { sql: 'SELECT * FROM ob_e', satirlar: [{ X: 1 }] },
      "ALTER TABLE ob_e ADD (y VARCHAR2(3) DEFAULT 'abc')", { sql: 'SELECT * FROM ob_e', satirlar: [{ X: 1, Y: 'abc' }] },
      { sql: "UPDATE ob_e SET y = 'abcd'", hata: 'ORA-12899: value too large for column "HR"."OB_E"."Y" (actual: 4, maximum: 3)' },
    ],
  };
  for (const [ad, liste] of Object.entries(durumlar)) {
    await adimlar(liste, ad);
  }
});
