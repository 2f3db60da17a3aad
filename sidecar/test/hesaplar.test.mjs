// Accounts, links and jobs made by DDL, followed across sessions: a new user logs on with the
// password it was given, a lock keeps it out, privileges arrive through roles of roles, and no
// password given to CREATE USER, CREATE ROLE or CREATE DATABASE LINK is readable afterwards.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let surucu;
let dizin;
let sunucu;
before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-hesaplar-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  sunucu = await import('../benzetim/sunucu.mjs');
});
after(() => fs.rmSync(dizin, { recursive: true, force: true }));

const baglan = (user, password) => surucu.getConnection({ user, password, connectString: 'localhost:1521/TSVDL' });

test('a new user logs on with its password into an empty schema, and a locked one is kept out', async () => {
  const dba = await baglan('system', 'manager');
  try {
    await dba.execute('CREATE USER "HS_ACIK" IDENTIFIED BY "Parola1"\n  QUOTA UNLIMITED ON "USERS"');
    await dba.execute('CREATE USER "HS_KILITLI" IDENTIFIED BY "Parola2"\n  ACCOUNT LOCK');
    await assert.rejects(baglan('hs_acik', 'parola1'), /ORA-01017/);
    const yeni = await baglan('hs_acik', 'Parola1');
    try {
      assert.deepEqual((await yeni.execute('SELECT COUNT(*) FROM user_objects')).rows, [[0]]);
      await yeni.execute('CREATE TABLE t (n NUMBER)');
      assert.deepEqual((await yeni.execute("SELECT owner FROM all_objects WHERE object_name = 'T' AND owner = 'HS_ACIK'")).rows, [['HS_ACIK']]);
    } finally {
      await yeni.close();
    }
    await assert.rejects(baglan('hs_kilitli', 'Parola2'), /ORA-28000/);
  } finally {
    await dba.close();
  }
});

test('privileges reach a user through a role granted to a role', async () => {
  const dba = await baglan('system', 'manager');
  try {
    await dba.execute('CREATE USER hs_yonetici IDENTIFIED BY p1');
    await dba.execute('CREATE ROLE "HS_IC"');
    await dba.execute('CREATE ROLE "HS_DIS"');
    await dba.execute('GRANT CREATE USER TO "HS_IC"');
    await dba.execute('GRANT "HS_IC" TO "HS_DIS"');
    const y = await baglan('hs_yonetici', 'p1');
    try {
      await assert.rejects(y.execute('CREATE USER hs_alt IDENTIFIED BY p2'), /ORA-01031/);
      await dba.execute('GRANT "HS_DIS" TO "HS_YONETICI"');
      await y.execute('CREATE USER hs_alt IDENTIFIED BY p2');
      // a role already held by the role it would be granted to closes a loop
      await assert.rejects(dba.execute('GRANT "HS_DIS" TO "HS_IC"'), /ORA-01934/);
      await dba.execute('REVOKE "HS_IC" FROM "HS_DIS"');
      await assert.rejects(y.execute('CREATE USER hs_alt2 IDENTIFIED BY p3'), /ORA-01031/);
    } finally {
      await y.close();
    }
  } finally {
    await dba.close();
  }
});

test('no view shows a password given to a user, a role or a link', async () => {
  const parolalar = ['KulParola7x', 'RolParola7x', 'LinkParola7x'];
  const dba = await baglan('system', 'manager');
  try {
    await dba.execute(`CREATE USER "HS_GIZLI" IDENTIFIED BY "${parolalar[0]}"`);
    await dba.execute(`CREATE ROLE "HS_GIZLI_ROL" IDENTIFIED BY "${parolalar[1]}"`);
    await dba.execute(`CREATE DATABASE LINK "HS_LINK"\n  CONNECT TO "SCOTT" IDENTIFIED BY "${parolalar[2]}"\n  USING 'uzak'`);
    await dba.execute(`CREATE PUBLIC DATABASE LINK "HS_GENEL"\n  CONNECT TO "SCOTT" IDENTIFIED BY ${parolalar[2]}\n  USING 'uzak'`);
    const okunan = [];
    for (const gorunum of sunucu.SOZLUK) {
      const r = await dba.execute(`SELECT * FROM ${gorunum}`).catch((e) => ({ hata: e }));
      if (r.hata) continue; // views this session may not read hold nothing it could see
      okunan.push(gorunum);
      const metin = JSON.stringify(r.rows, (_, v) => (typeof v === 'bigint' ? String(v) : v));
      for (const p of parolalar) assert.ok(!metin.includes(p), `${gorunum} shows a password`);
    }
    // the views that list these objects were among those read
    for (const g of ['DBA_USERS', 'DBA_ROLES', 'ALL_DB_LINKS', 'DBA_DB_LINKS', 'USER_DB_LINKS']) assert.ok(okunan.includes(g), g);
  } finally {
    await dba.close();
  }
});
