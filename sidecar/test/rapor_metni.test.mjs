// What the report views read through the sidecar: the AWR report functions' collections of lines
// become one text, the advisor's CLOB comes as its text, and a report query in a read-only
// transaction is refused the lock it asks for.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, SYSTEM } from './yardimci.mjs';

let s;
before(async () => {
  s = new Sidecar();
  await s.basari('baglan', { ad: 'SYS::dba', ...SYSTEM });
});
after(() => s.kapat());

const sorgu = (sql, degiskenler = {}) => s.basari('sorgula', { ad: 'SYS::dba', sql, degiskenler, maxSatir: 2000, tampon: 1000 });

test('a collection of report lines comes back as one text joined by line feeds', async () => {
  for (const [islev, ilk, son] of [['AWR_REPORT_TEXT', 'WORKLOAD REPOSITORY report for\n\nDB Name', '\nEnd of Report'], ['AWR_REPORT_HTML', '<html', '</body></html>']]) {
    const r = await sorgu(`SELECT DBMS_WORKLOAD_REPOSITORY.${islev}(:dbid, :inst, :b, :e) rapor FROM dual`, { dbid: '1462201177', inst: '1', b: 101, e: 103 });
    assert.equal(r.satirlar.length, 1);
    const metin = r.satirlar[0].RAPOR;
    assert.equal(typeof metin, 'string', islev);
    assert.ok(metin.startsWith(ilk), metin.slice(0, 80));
    assert.ok(metin.endsWith(son), metin.slice(-80));
    assert.ok(!metin.includes('OUTPUT'), 'the element objects are not written out');
  }
});

test("the advisor's report is a CLOB read as its text", async () => {
  const blok = "DECLARE v_task_id NUMBER; v_task_name VARCHAR2(30) := :tname; BEGIN DBMS_ADVISOR.CREATE_TASK(advisor_name => 'ADDM', task_id => v_task_id, task_name => v_task_name, task_desc => 'tessaravondel'); DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'START_SNAPSHOT', value => :b); DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'END_SNAPSHOT', value => :e); DBMS_ADVISOR.EXECUTE_TASK(task_name => v_task_name); END;";
  await sorgu(blok, { tname: 'TSVDL_ADDM_101_102', b: 101, e: 102 });
  const r = await sorgu('SELECT DBMS_ADVISOR.GET_TASK_REPORT(:tname) rapor FROM dual', { tname: 'TSVDL_ADDM_101_102' });
  assert.deepEqual(r.tipler, ['CLOB']);
  assert.match(r.satirlar[0].RAPOR, /^ {10}ADDM Report for Task 'TSVDL_ADDM_101_102'\n/);
  await sorgu('BEGIN DBMS_ADVISOR.DELETE_TASK(:tname); END;', { tname: 'TSVDL_ADDM_101_102' });
});

test('a read-only transaction refuses FOR UPDATE and ends with the rollback', async () => {
  await sorgu('SET TRANSACTION READ ONLY');
  const h = await s.hata('sorgula', { ad: 'SYS::dba', sql: 'SELECT employee_id FROM hr.employees WHERE employee_id = 100 FOR UPDATE', degiskenler: {} });
  assert.match(h.hata, /^ORA-01456:/);
  await s.basari('gerial', { ad: 'SYS::dba' });
  const r = await sorgu('UPDATE hr.employees SET salary = salary WHERE employee_id = 100');
  assert.equal(r.etkilenen, 1);
  await s.basari('gerial', { ad: 'SYS::dba' });
});
