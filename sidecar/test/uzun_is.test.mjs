// What background jobs rely on in the simulated database: a break that does not get through, and
// the server's view of a job session (v$session by client identifier) while it runs, after its
// link was lost and after it logged off.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, SYSTEM, durumBekle } from './yardimci.mjs';

const DURUM_SQL = 'SELECT sid, status AS durum, event AS olay, last_call_et AS sure FROM v$session WHERE client_identifier = :ci';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('SYS1', SYSTEM);
  await s.baglan('SYS1::is1', SYSTEM);
});
afterEach(() => s.kapat());

const sunucuda = async (ci) => (await s.sorgu('SYS1', DURUM_SQL, { ci }, 5)).satirlar;
const uyku = () => s.cagir('sorgula', { ad: 'SYS1::is1', sql: 'BEGIN DBMS_SESSION.SLEEP(120); END;', degiskenler: {}, maxSatir: 1 });

test('a break that does not get through fails and leaves the call running', async () => {
  const uzun = uyku();
  await durumBekle(s, (d) => d.kosan.includes('SYS1::is1'));
  s.arizalar([{ id: 'i1', tur: 'iptal', oturum: 'SYS1::is1' }]);
  const kayip = await s.hata('iptal', { ad: 'SYS1::is1' });
  assert.match(kayip.hata, /^ORA-12152: TNS:unable to send break message/);
  assert.equal(kayip.kod, undefined);
  assert.deepEqual((await s.basari('durum')).kosan, ['SYS1::is1']);
  assert.equal((await sunucuda('SYS1::is1'))[0].DURUM, 'ACTIVE');

  // the rule fired once: the next break ends the call
  assert.deepEqual(await s.basari('iptal', { ad: 'SYS1::is1' }), { durum: 'kesildi' });
  assert.match((await uzun).hata, /^ORA-01013: user requested cancel of current operation/);
});

test('a chosen error text is what the failed break reports', async () => {
  const uzun = uyku();
  await durumBekle(s, (d) => d.kosan.includes('SYS1::is1'));
  s.arizalar([{ id: 'i1', tur: 'iptal', oturum: 'SYS1::is1', hata: 'DPI-1010: not connected' }]);
  assert.match((await s.hata('iptal', { ad: 'SYS1::is1' })).hata, /^DPI-1010: not connected/);
  await s.basari('iptal', { ad: 'SYS1::is1' });
  assert.match((await uzun).hata, /^ORA-01013/);
});

test('a job session as the server sees it: running, idle, lost mid-call, logged off', async () => {
  const [bosta] = await sunucuda('SYS1::is1');
  assert.equal(bosta.DURUM, 'INACTIVE');
  assert.equal(bosta.OLAY, 'SQL*Net message from client');

  const uzun = uyku();
  await durumBekle(s, (d) => d.kosan.includes('SYS1::is1'));
  const [kosan] = await sunucuda('SYS1::is1');
  assert.deepEqual([kosan.SID, kosan.DURUM, kosan.OLAY], [bosta.SID, 'ACTIVE', 'PL/SQL lock timer']);
  assert.ok(Number.isInteger(kosan.SURE) && kosan.SURE >= 0);
  await s.basari('iptal', { ad: 'SYS1::is1' });
  await uzun;
  assert.equal((await sunucuda('SYS1::is1'))[0].DURUM, 'INACTIVE');

  // a link lost during a call leaves the server session busy: the statement may still run there
  s.arizalar([{ id: 'k1', tur: 'kopma', oturum: 'SYS1::is1', sql: 'sayilar' }]);
  assert.match((await s.hata('sorgula', { ad: 'SYS1::is1', sql: 'SELECT COUNT(*) FROM hr.sayilar', degiskenler: {}, maxSatir: 1 })).hata, /^NJS-500/);
  await s.basari('kapat', { ad: 'SYS1::is1' });
  assert.equal((await sunucuda('SYS1::is1'))[0].DURUM, 'ACTIVE');

  // a session that logs off is gone
  await s.baglan('SYS1::is2', SYSTEM);
  assert.equal((await sunucuda('SYS1::is2')).length, 1);
  await s.basari('kapat', { ad: 'SYS1::is2' });
  assert.deepEqual(await sunucuda('SYS1::is2'), []);
});
