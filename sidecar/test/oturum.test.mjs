// Named sessions against the simulated database: logon, identity, passwords, closing.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, HR, SYSTEM, durumBekle } from './yardimci.mjs';

let s;
beforeEach(() => { s = new Sidecar(); });
afterEach(() => s.kapat());

test('a session carries its name as client identifier and the program module', async () => {
  const y = await s.baglan('HR');
  assert.equal(y.db.DB, 'TSVDL');
  assert.equal(y.db.KUL, 'HR');
  assert.equal(y.db.SUNUCU, 'benzetim-db');
  assert.ok(Number.isInteger(y.db.SID) && y.db.SID > 0);
  assert.equal(y.uyari, null);
  assert.equal('eskiOturum' in y, false);
  const ws = await s.baglan('HR::ws1');
  assert.notEqual(ws.db.SID, y.db.SID);
  const r = await s.sorgu('HR', 'SELECT client_identifier AS ci, module AS modul, username FROM v$session WHERE sid = :sid', { sid: ws.db.SID });
  assert.deepEqual(r.satirlar, [{ CI: 'HR::ws1', MODUL: 'tessaravondel', USERNAME: 'HR' }]);
  assert.deepEqual((await s.basari('durum')).baglantilar.sort(), ['HR', 'HR::ws1']);
});

test('logon failures are Oracle errors; a name is opened once', async () => {
  const durumlar = [
    { ad: 'wrong password', p: { ...HR, sifre: 'yanlis' }, hata: /^ORA-01017: invalid username\/password; logon denied/ },
    { ad: 'unknown user', p: { ...HR, kullanici: 'kimse' }, hata: /^ORA-01017: / },
    { ad: 'unknown service', p: { ...HR, baglantiDizesi: 'dbhost:1521/BASKA' }, hata: /^NJS-518: .*"BASKA"/ },
    { ad: 'SYSDBA without the privilege', p: { ...HR, rol: 'sysdba' }, hata: /^ORA-01031: insufficient privileges/ },
  ];
  for (const d of durumlar) {
    const y = await s.hata('baglan', { ad: 'X', ...d.p });
    assert.match(y.hata, d.hata, d.ad);
    assert.equal(y.kod, undefined, d.ad);
  }
  assert.deepEqual((await s.basari('durum')).baglantilar, []);
  await s.baglan('HR');
  const y = await s.hata('baglan', { ad: 'HR', ...HR });
  assert.equal(y.kod, 'zaten-bagli');
  assert.deepEqual(y.param, ['HR']);
});

test('an expired password is changed at logon; an expiring one warns', async () => {
  s.arizalar([
    { id: 'p1', tur: 'parola', kullanici: 'HR', durum: 'suresi-doldu' },
    { id: 'p2', tur: 'parola', kullanici: 'SCOTT', durum: 'dolmak-uzere', gun: 5 },
  ]);
  const y = await s.hata('baglan', { ad: 'HR', ...HR });
  assert.match(y.hata, /^ORA-28001: the password has expired/);
  const yeni = await s.baglan('HR', HR, { yeniSifre: 'yeni1' });
  assert.equal(yeni.db.KUL, 'HR');
  await s.basari('kapat', { ad: 'HR' });
  assert.match((await s.hata('baglan', { ad: 'HR', ...HR })).hata, /^ORA-01017/);
  await s.baglan('HR', { ...HR, sifre: 'yeni1' });

  const scott = await s.baglan('SC', { ...HR, kullanici: 'scott', sifre: 'tiger' });
  assert.equal(scott.uyari, 'ORA-28002: the password will expire within 5 days');
});

test('sifreDegistir logs on by itself and changes the password', async () => {
  assert.equal(await s.basari('sifreDegistir', { kullanici: 'hr', sifre: 'hr', yeniSifre: 'hr2', baglantiDizesi: HR.baglantiDizesi }), null);
  assert.match((await s.hata('sifreDegistir', { kullanici: 'hr', sifre: 'hr', yeniSifre: 'hr3', baglantiDizesi: HR.baglantiDizesi })).hata, /^ORA-01017/);
  await s.baglan('HR', { ...HR, sifre: 'hr2' });
  assert.deepEqual((await s.basari('durum')).baglantilar, ['HR']);
});

test('another database or user in the identity reply is reported as the server says', async () => {
  s.arizalar([{ id: 'k1', tur: 'kimlik', oturum: 'HR::ws9', kullanici: 'BASKA', db: 'DIGERDB' }]);
  const ana = await s.baglan('HR');
  const yan = await s.baglan('HR::ws9');
  assert.deepEqual([ana.db.DB, ana.db.KUL], ['TSVDL', 'HR']);
  assert.deepEqual([yan.db.DB, yan.db.KUL], ['DIGERDB', 'BASKA']);
  const ikinci = await s.baglan('B', { ...HR, baglantiDizesi: '(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=TSVDL2)))' });
  assert.equal(ikinci.db.DB, 'TSVDL2');
});

test('kapatAile closes the family but keeps the excluded suffixes', async () => {
  for (const ad of ['HR', 'HR::ws1', 'HR::is3', 'HR::export2', 'HR::import', 'HRX', 'HRX::ws1']) await s.baglan(ad);
  const y = await s.basari('kapatAile', { ad: 'HR', haric: ['is', 'export'] });
  assert.deepEqual(y.kapananlar.sort(), ['HR', 'HR::import', 'HR::ws1']);
  assert.deepEqual((await s.basari('durum')).baglantilar.sort(), ['HR::export2', 'HR::is3', 'HRX', 'HRX::ws1']);
  // closed sessions are gone from the server too
  const r = await s.sorgu('HRX', "SELECT COUNT(*) AS n FROM v$session WHERE client_identifier LIKE 'HR::%' OR client_identifier = 'HR'");
  assert.equal(r.satirlar[0].N, 2);
});

test('kapat breaks the running call and fails the calls queued behind it', async () => {
  await s.baglan('HR::ws1');
  const uzun = s.cagir('sorgula', { ad: 'HR::ws1', sql: 'begin dbms_session.sleep(60); end;', degiskenler: {}, maxSatir: 1 });
  await durumBekle(s, (d) => d.kosan.includes('HR::ws1'));
  const sirada = s.cagir('sorgula', { ad: 'HR::ws1', sql: 'select 1 from dual', degiskenler: {}, maxSatir: 1 });
  const k = await s.basari('kapat', { ad: 'HR::ws1' });
  assert.equal(k.kapandi, true);
  assert.match((await uzun).hata, /^ORA-01013: user requested cancel of current operation/);
  const y = await sirada;
  assert.equal(y.kod, 'baglanti-kapatildi');
  assert.deepEqual(y.param, ['HR::ws1']);
  assert.equal((await s.hata('sorgula', { ad: 'HR::ws1', sql: 'select 1 from dual' })).kod, 'baglanti-yok');
});

test('a DBA sees and kills sessions; others may not', async () => {
  const hedef = await s.baglan('HR::ws1');
  await s.baglan('SYS1', SYSTEM);
  await s.baglan('HR');
  const r = await s.sorgu('SYS1', 'SELECT serial# AS serial FROM v$session WHERE sid = :sid', { sid: hedef.db.SID });
  const oldur = `ALTER SYSTEM KILL SESSION '${hedef.db.SID},${r.satirlar[0].SERIAL}' IMMEDIATE`;
  assert.match((await s.hata('sorgula', { ad: 'HR', sql: oldur, degiskenler: {}, maxSatir: 1 })).hata, /^ORA-01031/);
  await s.sorgu('SYS1', oldur);
  assert.match((await s.hata('sorgula', { ad: 'SYS1', sql: oldur, degiskenler: {}, maxSatir: 1 })).hata, /^ORA-00030/);
  // the killed session's own next call finds its link gone
  const y = await s.hata('sorgula', { ad: 'HR::ws1', sql: 'select 1 from dual', degiskenler: {}, maxSatir: 1 });
  assert.equal(y.kod, 'saglik-koptu-sid');
  assert.deepEqual(y.param, [String(hedef.db.SID)]);
  const bos = await s.sorgu('SYS1', 'SELECT COUNT(*) AS n FROM v$session WHERE sid = :sid', { sid: hedef.db.SID });
  assert.equal(bos.satirlar[0].N, 0);
  const scott = await s.baglan('SC', { ...HR, kullanici: 'scott', sifre: 'tiger' });
  assert.ok(scott.db.SID);
  assert.match((await s.hata('sorgula', { ad: 'SC', sql: 'SELECT sid FROM v$session', degiskenler: {}, maxSatir: 1 })).hata, /^ORA-00942/);
});
