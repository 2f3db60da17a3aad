// The fault rule `saat`: the server's clock runs ahead while the rule is in the file, and DDL
// records the moved time; a view's recompile moves its DDL time and keeps its query.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar } from './yardimci.mjs';

let s;
before(async () => {
  s = new Sidecar();
  await s.baglan('HR');
});
after(() => s.kapat());

const ddl = async (ad, tip) => (await s.sorgu('HR', "SELECT TO_CHAR(last_ddl_time,'YYYY-MM-DD HH24:MI:SS') ddl FROM all_objects WHERE owner = 'HR' AND object_name = :n AND object_type = :t", { n: ad, t: tip })).satirlar[0]?.DDL;
const saniye = (m) => Date.parse(`${m.replace(' ', 'T')}Z`) / 1000;

test('the clock moved ahead: SYSDATE and a new DDL time follow it, and fall back without the rule', async () => {
  await s.sorgu('HR', 'CREATE OR REPLACE VIEW saat_v AS SELECT department_id FROM departments');
  const ilk = await ddl('SAAT_V', 'VIEW');
  s.arizalar([{ tur: 'saat', saniye: 3600 }]);
  const sys = (await s.sorgu('HR', "SELECT TO_CHAR(SYSDATE,'YYYY-MM-DD HH24:MI:SS') t FROM dual")).satirlar[0].T;
  assert.ok(saniye(sys) - Date.now() / 1000 > 3500, sys);
  await s.sorgu('HR', 'ALTER VIEW saat_v COMPILE');
  const sonra = await ddl('SAAT_V', 'VIEW');
  assert.ok(saniye(sonra) - saniye(ilk) >= 3600, `${ilk} → ${sonra}`);
  assert.equal(sonra.length, 19);
  assert.deepEqual((await s.sorgu('HR', "SELECT text FROM all_views WHERE owner = 'HR' AND view_name = 'SAAT_V'")).satirlar, [{ TEXT: 'SELECT department_id FROM departments' }]);
  s.arizalar([]);
  const geri = (await s.sorgu('HR', "SELECT TO_CHAR(SYSDATE,'YYYY-MM-DD HH24:MI:SS') t FROM dual")).satirlar[0].T;
  assert.ok(Math.abs(saniye(geri) - Date.now() / 1000) < 120, geri);
});
