// Reading DBMS_OUTPUT right after a query, as the worksheet does before it shows the first page,
// leaves the query's cursor streaming: the output buffer is the session's memory, not its
// connection. Anything that needs the connection still reads the open cursors whole first.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { imlecleriBekletmez } from '../benzetim/imlec.mjs';

test('which blocks leave the open cursors streaming', () => {
  const durumlar = [
    ['BEGIN DBMS_OUTPUT.GET_LINES(:satirlar, :adet); END;', true],
    ['begin sys.dbms_output.get_line(:l, :s); end', true],
    ['BEGIN DBMS_OUTPUT.PUT_LINE(:a); DBMS_OUTPUT.NEW_LINE; DBMS_OUTPUT.PUT(:b); END;', true],
    ['BEGIN DBMS_OUTPUT.ENABLE(:n); END;', true],
    // arguments that are not binds are evaluated by a query on the connection
    ["BEGIN DBMS_OUTPUT.PUT_LINE('x'); END;", false],
    ["BEGIN DBMS_OUTPUT.PUT_LINE(:a || 'x'); END;", false],
    ['BEGIN DBMS_OUTPUT.ENABLE(NULL); END;', false],
    ['BEGIN DBMS_OUTPUT.GET_LINES(:satirlar, :adet); INSERT INTO t VALUES (1); END;', false],
    ['BEGIN DBMS_OUTPUT.GET_LINES(:satirlar, :adet); DBMS_SESSION.SLEEP(:s); END;', false],
    ['BEGIN DBMS_OUTPUT.NO_SUCH(:a); END;', false],
    ['DECLARE n NUMBER; BEGIN DBMS_OUTPUT.GET_LINES(:satirlar, :adet); END;', false],
    ['BEGIN NULL; END;', false],
    ['BEGIN END;', false],
    ['SELECT 1 FROM dual', false],
    ["BEGIN DBMS_OUTPUT.PUT_LINE('", false],
    [undefined, false],
    // the session's own V$SESSION row over the columns it keeps in memory
    ["SELECT prev_sql_id AS sql_id, prev_child_number AS cocuk FROM v$session WHERE sid = SYS_CONTEXT('USERENV','SID')", true],
    ["select sql_id, sql_child_number n from V$SESSION where SID = sys_context('userenv', 'sid');", true],
    ["SELECT prev_sql_id FROM v$session WHERE sid = SYS_CONTEXT('USERENV','SID') AND status = 'ACTIVE'", false],
    ["SELECT prev_sql_id, username FROM v$session WHERE sid = SYS_CONTEXT('USERENV','SID')", false],
    ["SELECT prev_sql_id FROM v$session WHERE sid = 12", false],
    ["SELECT prev_sql_id FROM gv$session WHERE sid = SYS_CONTEXT('USERENV','SID')", false],
    ["SELECT prev_sql_id AS FROM v$session WHERE sid = SYS_CONTEXT('USERENV','SID')", false],
    ["SELECT FROM v$session WHERE sid = SYS_CONTEXT('USERENV','SID')", false],
  ];
  for (const [sql, beklenen] of durumlar) assert.equal(imlecleriBekletmez(sql), beklenen, String(sql));
});

const SATIR = 2000;
let surucu;
let dizin;
let b;
before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-cikti-imlec-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  b = await surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
  await b.execute('CREATE TABLE cikti_t (n NUMBER(10))');
  await b.executeMany('INSERT INTO cikti_t VALUES (:1)', Array.from({ length: SATIR }, (_, i) => [i + 1]));
  await b.execute('COMMIT');
  await b.execute('BEGIN DBMS_OUTPUT.ENABLE(NULL); END;');
});
after(async () => {
  await b.close();
  fs.rmSync(dizin, { recursive: true, force: true });
});

const satirlariOku = (bind = {}) =>
  b.execute('BEGIN DBMS_OUTPUT.GET_LINES(:satirlar, :adet); END;', {
    satirlar: { dir: surucu.BIND_OUT, type: surucu.STRING, maxArraySize: 100, maxSize: 32767 },
    adet: { dir: surucu.BIND_INOUT, type: surucu.NUMBER, val: 100 },
    ...bind,
  });

// whether the session's open cursor still steps its statement, rather than holding its rows
const akiyor = () => [...(b._oturum.acikImlecler ?? [])].some((i) => i.it !== null);

test('the output lines are read beside an open cursor, which keeps streaming', async () => {
  await b.execute('BEGIN DBMS_OUTPUT.PUT_LINE(:a); DBMS_OUTPUT.PUT_LINE(:b); END;', { a: 'bir', b: 'iki' });
  const r = await b.execute('SELECT n FROM cikti_t ORDER BY n', {}, { resultSet: true, outFormat: surucu.OUT_FORMAT_ARRAY });
  const ilk = await r.resultSet.getRows(100);
  assert.ok(akiyor());
  const cikti = await satirlariOku();
  assert.deepEqual(cikti.outBinds.satirlar, ['bir', 'iki']);
  assert.equal(cikti.outBinds.adet, 2);
  assert.ok(akiyor(), 'reading the output materialised the cursor');

  // a statement that needs the connection reads the rest of the cursor first
  await b.execute('SELECT COUNT(*) FROM cikti_t');
  assert.ok(!akiyor());
  const kalan = await r.resultSet.getRows(0);
  assert.deepEqual([...ilk, ...kalan].map((x) => x[0]), Array.from({ length: SATIR }, (_, i) => i + 1));
  await r.resultSet.close();
});

test("the session's own V$SESSION row is read beside an open cursor and names the statement before it", async () => {
  const sql = 'SELECT n FROM cikti_t WHERE n > 0 ORDER BY n';
  const r = await b.execute(sql, {}, { resultSet: true, outFormat: surucu.OUT_FORMAT_ARRAY });
  await r.resultSet.getRows(100);
  const kendi = await b.execute("SELECT prev_sql_id AS sql_id, prev_child_number AS cocuk FROM v$session WHERE sid = SYS_CONTEXT('USERENV','SID')");
  assert.ok(akiyor(), 'the question materialised the cursor');
  const hepsi = await b.execute(`SELECT sql_id, child_number FROM v$sql WHERE sql_text = '${sql}'`);
  assert.ok(!akiyor());
  assert.deepEqual(kendi.rows, hepsi.rows);
  assert.equal((await r.resultSet.getRows(0)).length, SATIR - 100);
  await r.resultSet.close();
});
