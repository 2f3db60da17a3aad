// The instance statistics the monitor samples: V$SYSSTAT adds up what every session counted
// (ended ones included) and starts again after an instance restart; V$OSSTAT reports the CPU.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, SYSTEM } from './yardimci.mjs';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('SYS1', SYSTEM);
});
afterEach(() => s.kapat());

async function istatistik() {
  const r = await s.sorgu('SYS1', 'SELECT name, value FROM v$sysstat');
  return Object.fromEntries(r.satirlar.map((x) => [x.NAME, Number(x.VALUE)]));
}

test('the counters add up the statements, commits, changed rows and logons of every session', async () => {
  const once = await istatistik();
  await s.baglan('HR');
  await s.sorgu('HR', 'CREATE TABLE sayac_deneme (n NUMBER)');
  await s.sorgu('HR', 'INSERT INTO sayac_deneme SELECT employee_id FROM employees WHERE ROWNUM <= 4');
  await s.sorgu('HR', 'COMMIT');
  await s.sorgu('HR', 'SELECT count(*) FROM sayac_deneme');
  await s.sorgu('HR', 'SELECT count(*) FROM sayac_deneme');
  await s.basari('kapat', { ad: 'HR' });
  const sonra = await istatistik();
  const fark = (ad) => sonra[ad] - once[ad];
  // the other session's five statements and this session's own read of the view before
  assert.ok(fark('execute count') >= 6, JSON.stringify({ once, sonra }));
  assert.equal(fark('parse count (total)'), fark('execute count'));
  // the repeated text was parsed hard once only
  assert.ok(fark('parse count (hard)') < fark('parse count (total)'));
  assert.equal(fark('user commits'), 1);
  assert.equal(fark('logons cumulative'), 1);
  assert.ok(fark('redo size') >= 4 * 250, `four changed rows: ${fark('redo size')}`);
  assert.ok(fark('user calls') >= 6);
  assert.ok(fark('DB time') >= 0 && fark('CPU used by this session') >= 0);
  assert.equal(fark('physical reads'), 0, 'everything is cached');
  assert.equal(Object.keys(sonra).length, 13);
  await s.sorgu('SYS1', 'DROP TABLE hr.sayac_deneme');
});

test('an instance restart starts the counters again', async () => {
  await s.sorgu('SYS1', 'SELECT 1 FROM dual');
  const once = await istatistik();
  assert.ok(once['execute count'] >= 2);
  s.arizalar([{ id: 'y', tur: 'yeniden-baslama' }]);
  const sonra = await istatistik();
  assert.ok(sonra['execute count'] < once['execute count'], JSON.stringify({ once, sonra }));
  assert.equal(sonra['logons cumulative'], 0);
  // once only: the counting goes on from there
  const yine = await istatistik();
  assert.ok(yine['execute count'] > sonra['execute count']);
});

test('the host CPU figures', async () => {
  const r = await s.sorgu('SYS1', "SELECT stat_name, value, cumulative FROM v$osstat ORDER BY stat_name");
  const d = Object.fromEntries(r.satirlar.map((x) => [x.STAT_NAME, Number(x.VALUE)]));
  assert.deepEqual(Object.keys(d), ['BUSY_TIME', 'IDLE_TIME', 'NUM_CPUS']);
  assert.ok(d.NUM_CPUS >= 1);
  assert.ok(d.BUSY_TIME >= 0 && d.IDLE_TIME >= 0);
  assert.deepEqual(r.satirlar.map((x) => x.CUMULATIVE), ['YES', 'YES', 'NO']);
});
