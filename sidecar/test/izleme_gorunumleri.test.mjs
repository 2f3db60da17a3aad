// The instance's memory, wait-class and activity views as a monitor reads them through the real
// sidecar: a session blocked on a row lock is what the history samples, the wait it ends is
// counted in its class, and SQL monitoring follows the executions Oracle would follow.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, SYSTEM } from './yardimci.mjs';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('HR');
  await s.baglan('HR::ws1');
  await s.baglan('SYS::izle', SYSTEM);
});
// (the holder's rollback lets a waiting session end its call, so the sidecar can close)
afterEach(async () => {
  await s.cagir('gerial', { ad: 'HR' });
  await s.kapat();
});

const izle = async (sql) => (await s.sorgu('SYS::izle', sql)).satirlar;
const sid = async (ad) => Number((await s.sorgu(ad, "SELECT sys_context('userenv','sid') AS sid FROM dual")).satirlar[0].SID);
const bekle = () => new Promise((coz) => setImmediate(coz));

// HR holds employee 101's row; HR::ws1 runs `sql` on it and waits for the lock. Resolves once
// the history holds `n` samples of the waiting session (each one a whole second of its wait),
// with the waiting call (wrapped, or awaiting this would await the call).
async function kilitteBekle(sql, n) {
  await s.sorgu('HR', 'UPDATE employees SET salary = salary WHERE employee_id = 101');
  const bekleyen = s.cagir('sorgula', { ad: 'HR::ws1', sql, degiskenler: {}, maxSatir: 1000 });
  for (;;) {
    const r = await izle("SELECT count(*) AS n FROM v$active_session_history WHERE event = 'enq: TX - row lock contention'");
    if (Number(r[0].N) >= n) break;
    await bekle();
  }
  return { bekleyen };
}

async function birak({ bekleyen }) {
  await s.basari('gerial', { ad: 'HR' });
  const y = await bekleyen;
  await s.basari('gerial', { ad: 'HR::ws1' });
  return y;
}

test('the memory views give bytes sized from the instance targets, the PGA from its processes', async () => {
  const hedef = Number((await izle("SELECT value FROM v$parameter WHERE name = 'sga_target'"))[0].VALUE);
  assert.deepEqual(await izle('SELECT sum(value) AS toplam FROM v$sga'), [{ TOPLAM: hedef }]);
  const bilesenler = await izle('SELECT component, current_size, granule_size FROM v$sga_dynamic_components WHERE current_size > 0');
  assert.ok(bilesenler.some((b) => b.COMPONENT === 'shared pool') && bilesenler.some((b) => b.COMPONENT === 'DEFAULT buffer cache'));
  for (const b of bilesenler) assert.equal(b.CURRENT_SIZE % b.GRANULE_SIZE, 0, b.COMPONENT);
  const pga = async () => Object.fromEntries((await izle('SELECT name, value, unit FROM v$pgastat')).map((r) => [r.NAME, r]));
  const once = await pga();
  assert.deepEqual([once['total PGA allocated'].UNIT, once['cache hit percentage'].UNIT, once['process count'].UNIT], ['bytes', 'percent', null]);
  assert.ok(once['total PGA allocated'].VALUE >= once['total PGA inuse'].VALUE && once['total PGA inuse'].VALUE > 0);
  await s.baglan('HR::ws2');
  const sonra = await pga();
  assert.equal(sonra['process count'].VALUE, once['process count'].VALUE + 1);
  assert.ok(sonra['total PGA allocated'].VALUE > once['total PGA allocated'].VALUE);
});

test('a session blocked on a row lock is sampled each second as an Application wait on its holder; idle sessions never', async () => {
  const tutan = await sid('HR');
  const bekleyenSid = await sid('HR::ws1');
  const sql = 'UPDATE employees SET salary = salary + 1 WHERE employee_id = 101';
  const bekleyen = await kilitteBekle(sql, 3);
  const sqlId = (await izle(`SELECT sql_id FROM v$session WHERE sid = ${bekleyenSid}`))[0].SQL_ID;
  const hepsi = await izle(`SELECT session_id, session_state, event, wait_class, blocking_session, sql_id,
    to_char(sample_time, 'YYYY-MM-DD HH24:MI:SS.FF3') AS an FROM v$active_session_history
    WHERE session_id IN (${tutan}, ${bekleyenSid}) AND sample_time > SYSDATE - 1/24`);
  const ornekler = hepsi.filter((r) => r.SESSION_ID === bekleyenSid);
  assert.ok(ornekler.length >= 3);
  // the holder is idle, waiting for its client, all the while the other waits for its row
  const bekleme = new Set(ornekler.map((r) => r.AN));
  assert.deepEqual(hepsi.filter((r) => r.SESSION_ID === tutan && bekleme.has(r.AN)), []);
  for (const r of ornekler) {
    assert.deepEqual({ ...r, AN: undefined }, {
      SESSION_ID: bekleyenSid, SESSION_STATE: 'WAITING', EVENT: 'enq: TX - row lock contention', WAIT_CLASS: 'Application',
      BLOCKING_SESSION: tutan, SQL_ID: sqlId, AN: undefined,
    });
    assert.match(r.AN, /\.000$/);
  }
  assert.equal(new Set(ornekler.map((r) => r.AN)).size, ornekler.length, 'one sample a second');
  // the monitor's own summary of the last hour: the same samples, by minute and class
  const ozet = await izle(`SELECT CASE WHEN session_state = 'ON CPU' THEN 'ON CPU' ELSE nvl(wait_class, 'Other') END sinif, count(*) adet
    FROM v$active_session_history WHERE sample_time > SYSDATE - 1/24 AND session_type = 'FOREGROUND' AND session_id = ${bekleyenSid}
    GROUP BY CASE WHEN session_state = 'ON CPU' THEN 'ON CPU' ELSE nvl(wait_class, 'Other') END`);
  assert.equal(ozet.length, 1);
  assert.equal(ozet[0].SINIF, 'Application');
  assert.ok(ozet[0].ADET >= ornekler.length);
  await birak(bekleyen);
});

test('a wait that ends is counted in its class, since startup and in the last minute', async () => {
  const sinif = async () => (await izle("SELECT total_waits, time_waited FROM v$system_wait_class WHERE wait_class = 'Application'"))[0];
  const once = await sinif();
  const bekleyen = await kilitteBekle('UPDATE employees SET salary = salary + 1 WHERE employee_id = 101', 2);
  // still waiting: a wait is counted when it ends
  assert.deepEqual(await sinif(), once);
  await birak(bekleyen);
  const sonra = await sinif();
  assert.equal(sonra.TOTAL_WAITS, once.TOTAL_WAITS + 1);
  // two samples a second apart fell inside the wait: it lasted a second at least (hundredths)
  assert.ok(sonra.TIME_WAITED - once.TIME_WAITED >= 100, `${sonra.TIME_WAITED - once.TIME_WAITED}`);
  const metrik = async () => (await izle(`SELECT m.time_waited, m.wait_count, m.intsize_csec,
    round((m.end_time - m.begin_time) * 86400) AS saniye FROM v$waitclassmetric m JOIN v$system_wait_class n
    ON m.wait_class_id = n.wait_class_id WHERE n.wait_class = 'Application'`))[0];
  // a minute on, the interval that just ended holds the wait (or what of it fell inside it)
  s.arizalar([{ tur: 'saat', saniye: 60 }]);
  const bir = await metrik();
  assert.equal(bir.WAIT_COUNT, 1);
  assert.ok(bir.TIME_WAITED > 0 && bir.TIME_WAITED <= sonra.TIME_WAITED - once.TIME_WAITED, JSON.stringify(bir));
  assert.deepEqual([bir.INTSIZE_CSEC, bir.SANIYE], [6000, 60]);
  // two minutes on, it is out of the interval
  s.arizalar([{ tur: 'saat', saniye: 120 }]);
  const iki = await metrik();
  assert.deepEqual([iki.WAIT_COUNT, iki.TIME_WAITED], [0, 0]);
});

const izlenen = (metin) => izle(`SELECT status, username, error_number, substr(sql_text, 1, 200) AS metin FROM v$sql_monitor
  WHERE sql_text = '${metin.replace(/'/g, "''")}'`);

const IZLEME_DURUMLARI = [
  { ad: 'a hinted DML statement', sql: 'UPDATE /*+ MONITOR */ employees SET salary = salary WHERE employee_id = 100', durum: 'DONE' },
  { ad: 'a hinted query read to its end', sql: 'SELECT /*+ MONITOR */ employee_id FROM employees', durum: 'DONE (ALL ROWS)' },
  { ad: 'a hinted query whose reader stopped early', sql: 'SELECT /*+ MONITOR */ e.employee_id FROM employees e, employees f, employees g, employees h', satir: 1, durum: 'DONE (FIRST N ROWS)' },
  { ad: 'a hinted statement that fails', sql: 'SELECT /*+ MONITOR */ 1 / 0 FROM dual', durum: 'DONE (ERROR)', hata: '1476' },
  { ad: 'a short statement without the hint', sql: 'SELECT employee_id FROM employees WHERE employee_id = 100', durum: null },
  { ad: 'a statement that refuses monitoring', sql: 'SELECT /*+ NO_MONITOR */ employee_id FROM employees', durum: null },
];

for (const d of IZLEME_DURUMLARI) {
  test(`SQL monitoring of ${d.ad}`, async () => {
    const y = await s.cagir('sorgula', { ad: 'HR', sql: d.sql, degiskenler: {}, maxSatir: d.satir ?? 1000 });
    assert.equal(typeof y.hata === 'string', Boolean(d.hata), JSON.stringify(y));
    const satirlar = await izlenen(d.sql);
    if (d.durum === null) return assert.deepEqual(satirlar, []);
    assert.deepEqual(satirlar, [{ STATUS: d.durum, USERNAME: 'HR', ERROR_NUMBER: d.hata ?? null, METIN: d.sql }]);
  });
}

test('SQL monitoring follows a statement while it executes, and each execution apart', async () => {
  const sql = 'UPDATE /*+ MONITOR */ employees SET salary = salary + 1 WHERE employee_id = 101';
  const bekleyen = await kilitteBekle(sql, 1);
  assert.deepEqual((await izlenen(sql)).map((r) => r.STATUS), ['EXECUTING']);
  const calisan = await izle("SELECT sql_id, elapsed_time FROM v$sql_monitor WHERE status = 'EXECUTING' FETCH FIRST 50 ROWS ONLY");
  assert.equal(calisan.length, 1);
  assert.ok(calisan[0].ELAPSED_TIME > 0);
  await birak(bekleyen);
  await s.sorgu('HR::ws1', sql);
  await s.basari('gerial', { ad: 'HR::ws1' });
  assert.deepEqual((await izlenen(sql)).map((r) => r.STATUS), ['DONE', 'DONE']);
  const anahtarlar = await izle(`SELECT count(DISTINCT key) AS n, count(DISTINCT sql_exec_id) AS e FROM v$sql_monitor WHERE sql_text = '${sql}'`);
  assert.deepEqual(anahtarlar, [{ N: 2, E: 2 }]);
});

test('SQL monitoring is off on an instance without the tuning pack', async () => {
  const d = new Sidecar();
  try {
    const ikinci = { ...SYSTEM, baglantiDizesi: 'localhost:1521/TSVDL2' };
    await d.baglan('S2', ikinci);
    assert.deepEqual((await d.sorgu('S2', "SELECT value FROM v$parameter WHERE name = 'control_management_pack_access'")).satirlar, [{ VALUE: 'DIAGNOSTIC' }]);
    await d.sorgu('S2', 'SELECT /*+ MONITOR */ 1 AS n FROM dual');
    assert.deepEqual((await d.sorgu('S2', 'SELECT count(*) AS n FROM v$sql_monitor')).satirlar, [{ N: 0 }]);
  } finally {
    await d.kapat();
  }
});
