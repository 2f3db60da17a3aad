// The PL/SQL engine of the simulated database, through the driver API the sidecar uses: the
// seeded stored units, recursion and its bound, texts nested deeper than the parser follows, a
// long block parsed in one pass.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let surucu;
let dizin;
let b;

before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-motor-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  b = await surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
  const { kaynakTohumla } = await import('../benzetim/kaynak_tohumu.mjs');
  kaynakTohumla('TSVDL', { satir: 100 });
});
after(async () => {
  await b.close();
  fs.rmSync(dizin, { recursive: true, force: true });
});

const cikti = async () => (await b.execute('BEGIN DBMS_OUTPUT.GET_LINES(:s, :n); END;', {
  s: { dir: 3003, type: 2001 }, n: { dir: 3002, type: 2010, val: 100 },
})).outBinds.s;
// out-binds by the driver's constants (BIND_OUT, BIND_INOUT; the DbType objects are the driver's own)
const metin = { dir: 3003 };

test('the seeded units: a package looping over its function, a procedure, another schema\'s function through a synonym', async () => {
  await b.execute('BEGIN DBMS_OUTPUT.ENABLE(NULL); pkg_dongu.yaz(3); p_selam(\'Ada\'); END;');
  assert.deepEqual(await cikti(), ['1: 1', '2: 4', '3: 9', 'toplam 14', 'Merhaba Ada']);
  const r = await b.execute('BEGIN :x := f_vergi(100) || \'/\' || pkg_calisan.maas_getir(100); END;', { x: metin });
  assert.equal(r.outBinds.x, '18/24000');
});

test('engine table: blocks with their results or Oracle\'s errors', async () => {
  const durumlar = [
    // recursion through a stored function
    { once: 'CREATE OR REPLACE FUNCTION m_fib(n NUMBER) RETURN NUMBER IS BEGIN IF n < 2 THEN RETURN n; END IF; RETURN m_fib(n - 1) + m_fib(n - 2); END;',
      sql: 'BEGIN :x := m_fib(15); END;', x: '610' },
    // recursion without end: the server runs out of memory for it rather than the process
    { once: 'CREATE OR REPLACE PROCEDURE m_sonsuz(n NUMBER) IS BEGIN m_sonsuz(n + 1); END;',
      sql: 'BEGIN m_sonsuz(1); END;', hata: /^ORA-06500: PL\/SQL: storage error\nORA-06512: at "HR.M_SONSUZ", line 1\n/ },
    // an OUT parameter is written back only when the call returns normally
    { once: 'CREATE OR REPLACE PROCEDURE m_cik(p OUT NUMBER) IS BEGIN p := 1; RAISE_APPLICATION_ERROR(-20001, \'x\'); END;',
      sql: 'DECLARE v NUMBER := 0; BEGIN BEGIN m_cik(v); EXCEPTION WHEN OTHERS THEN NULL; END; :x := v; END;', x: '0' },
    // a handler that raises again keeps the error for the outer handler
    { sql: 'BEGIN BEGIN RAISE NO_DATA_FOUND; EXCEPTION WHEN OTHERS THEN RAISE; END; EXCEPTION WHEN NO_DATA_FOUND THEN :x := SQLCODE; END;', x: '100' },
    // the lines of a dynamic block are its own
    { sql: "BEGIN\n  EXECUTE IMMEDIATE 'BEGIN\n NULL;\n RAISE_APPLICATION_ERROR(-20009, ''d''); END;';\nEND;",
      hata: /^ORA-20009: d\nORA-06512: at line 3\nORA-06512: at line 2\n/ },
  ];
  for (const d of durumlar) {
    if (d.once) await b.execute(d.once);
    const r = await b.execute(d.sql, d.x !== undefined ? { x: metin } : {}).then((v) => v, (e) => e);
    if (d.hata) assert.match(r.message ?? '', d.hata, d.sql);
    else assert.equal(r.outBinds?.x, d.x, `${d.sql}: ${r.message ?? ''}`);
  }
});

test('texts nested deeper than any program are refused; a long flat block is parsed in one pass', async () => {
  const derin = `BEGIN ${'BEGIN '.repeat(5000)}NULL;${' END;'.repeat(5000)} END;`;
  await assert.rejects(b.execute(derin), { message: /^ORA-03001/ });
  const ifade = `BEGIN :x := ${'('.repeat(5000)}1${')'.repeat(5000)}; END;`;
  await assert.rejects(b.execute(ifade, { x: metin }), { message: /^ORA-03001/ });
  const uzun = `DECLARE n NUMBER := 0; BEGIN ${'n := n + 1; '.repeat(5000)}:x := n; END;`;
  const r = await b.execute(uzun, { x: metin });
  assert.equal(r.outBinds.x, '5000');
});

test('a loop without end hears a break and the call time-out', async () => {
  const calisan = b.execute('BEGIN LOOP NULL; END LOOP; END;');
  await new Promise((r) => { setImmediate(r); });
  await b.break();
  await assert.rejects(calisan, { message: /^ORA-01013/ });
  b.callTimeout = 300;
  try {
    await assert.rejects(b.execute('DECLARE n NUMBER := 0; BEGIN WHILE TRUE LOOP n := n + 1; END LOOP; END;'), { message: /^NJS-123/ });
  } finally {
    b.callTimeout = 0;
  }
});
