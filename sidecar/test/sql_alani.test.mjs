// The shared SQL area as a monitor reads it: the statement a session is running has its cursor,
// text included, in V$SQL from its parse on, also while it waits and also when the area is full
// of other cursors (a cursor in use is not aged out; the least recently active idle ones are).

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
afterEach(() => s.kapat());

const BEKLEYEN = 'UPDATE employees SET salary = salary + 1 WHERE employee_id = 101';

// The waiting session's SQL_ID as V$SESSION shows it, once it waits for the row lock.
async function bekleyenSqlId() {
  for (;;) {
    const r = await s.sorgu('SYS::izle', "SELECT sql_id FROM v$session WHERE event = 'enq: TX - row lock contention'");
    if (r.satirlar.length && r.satirlar[0].SQL_ID) return r.satirlar[0].SQL_ID;
    await new Promise((coz) => setImmediate(coz));
  }
}

const metin = async (id) =>
  (await s.sorgu('SYS::izle', `SELECT sql_text, users_executing FROM v$sql WHERE sql_id = '${id}'`)).satirlar;

// Fills the area with other sessions' cursors, each text its own.
async function doldur(n) {
  for (let i = 0; i < n; i++) await s.sorgu('HR', `SELECT ${i} AS n FROM dual`);
}

const durumlar = [
  { ad: 'an area with room', once: 0, sonra: 0 },
  { ad: 'an area full before the statement starts', once: 2100, sonra: 0 },
  { ad: 'an area filled again while the statement waits', once: 0, sonra: 2100 },
];

for (const d of durumlar) {
  test(`a waiting statement's text is in V$SQL: ${d.ad}`, async () => {
    await doldur(d.once);
    await s.sorgu('HR', 'UPDATE employees SET salary = salary WHERE employee_id = 101');
    const bekleyen = s.sorgu('HR::ws1', BEKLEYEN);
    const id = await bekleyenSqlId();
    await doldur(d.sonra);
    assert.deepEqual(await metin(id), [{ SQL_TEXT: BEKLEYEN, USERS_EXECUTING: 1 }]);
    await s.basari('gerial', { ad: 'HR' });
    await bekleyen;
    await s.basari('gerial', { ad: 'HR::ws1' });
    // done, the cursor stays (executed once, no one in it) until the area needs the room
    assert.deepEqual(await metin(id), [{ SQL_TEXT: BEKLEYEN, USERS_EXECUTING: 0 }]);
  });
}
