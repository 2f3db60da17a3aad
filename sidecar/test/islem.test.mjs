// Transactions, batch inserts, cancelling and DBMS_OUTPUT against the simulated database.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, durumBekle, HR } from './yardimci.mjs';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('HR');
  await s.baglan('HR::ws1');
});
afterEach(() => s.kapat());

const maas = async (ad) => (await s.sorgu(ad, 'SELECT salary FROM employees WHERE employee_id = 100')).satirlar[0].SALARY;
const calistir = (sql, ek = {}) => s.basari('sorgulaAkisli', { ad: 'HR::ws1', sql, degiskenler: {}, ilk: 100, tampon: 100, ...ek });

test('uncommitted work is seen only by its own session until commit; rollback undoes it', async () => {
  const r = await calistir('UPDATE employees SET salary = salary + 1000 WHERE employee_id = 100');
  assert.deepEqual([r.sonucVarMi, r.etkilenen, r.kolonlar], [false, 1, []]);
  assert.equal(await maas('HR::ws1'), 25000);
  assert.equal(await maas('HR'), 24000);
  assert.deepEqual(await s.basari('islemliOturumlar', { onek: 'HR::ws' }), { islemli: ['HR::ws1'], kopuk: [] });

  assert.equal(await s.basari('gerial', { ad: 'HR::ws1' }), null);
  assert.equal(await maas('HR::ws1'), 24000);
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR' })).islemli, []);

  await calistir('UPDATE employees SET salary = 30000 WHERE employee_id = 100');
  assert.equal(await s.basari('tamamla', { ad: 'HR::ws1' }), null);
  assert.equal(await maas('HR'), 30000);
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR' })).islemli, []);
});

test('DDL commits the open transaction, as Oracle does', async () => {
  await calistir("INSERT INTO departments VALUES (90, 'Executive', NULL)");
  await calistir('CREATE TABLE notlar (id NUMBER(5) NOT NULL PRIMARY KEY, metin VARCHAR2(20 CHAR))');
  const r = await s.sorgu('HR', 'SELECT department_name FROM departments WHERE department_id = 90');
  assert.deepEqual(r.satirlar, [{ DEPARTMENT_NAME: 'Executive' }]);
  const k = await s.sorgu('HR', "SELECT column_name, data_type, data_length, char_used FROM user_tab_columns WHERE table_name = 'NOTLAR' ORDER BY column_id");
  assert.deepEqual(k.satirlar, [
    { COLUMN_NAME: 'ID', DATA_TYPE: 'NUMBER', DATA_LENGTH: 22, CHAR_USED: null },
    { COLUMN_NAME: 'METIN', DATA_TYPE: 'VARCHAR2', DATA_LENGTH: 80, CHAR_USED: 'C' },
  ]);
});

test('a batch insert failing at row k inserts nothing', async () => {
  await s.baglan('HR::import');
  await s.basari('nlsAyarla', { ad: 'HR::import', tarih: 'YYYY-MM-DD HH24:MI:SS', zaman: 'YYYY-MM-DD HH24:MI:SS.FF3' });
  const sql = 'INSERT INTO "HR"."EMPLOYEES" ("EMPLOYEE_ID", "LAST_NAME", "EMAIL", "HIRE_DATE", "SALARY") VALUES (:1, :2, :3, :4, :5)';
  const say = async () => (await s.sorgu('HR', 'SELECT COUNT(*) AS n FROM employees')).satirlar[0].N;
  const once = await say();
  const durumlar = [
    { neden: 'not a number', satir: 3, deger: ['302', 'C', 'C@X', '2024-01-03', 'bin'], hata: /^ORA-01722: invalid number$/ },
    { neden: 'duplicate key', satir: 2, deger: ['100', 'B', 'B@X', '2024-01-02', '1'], hata: /^ORA-00001: unique constraint \(HR\.EMP_EMP_ID_PK\) violated$/ },
    { neden: 'no such month', satir: 3, deger: ['302', 'C', 'C@X', '2024-13-01', '1'], hata: /^ORA-01843: not a valid month$/ },
    { neden: 'text too long', satir: 3, deger: ['302', 'C'.repeat(26), 'C@X', '2024-01-03', '1'], hata: /^ORA-12899: value too large for column "HR"."EMPLOYEES"."LAST_NAME" \(actual: 26, maximum: 25\)$/ },
  ];
  for (const d of durumlar) {
    const satirlar = [['300', 'A', 'A@X', '2024-01-01', '100.5'], ['301', 'B', 'B@X', '2024-01-02 10:00:00', null], ['302', 'C', 'C@X', '2024-01-03', '7']];
    satirlar[d.satir - 1] = d.deger;
    const y = await s.cagir('topluEkle', { ad: 'HR::import', sql, satirlar });
    assert.equal(typeof y.hata, 'string', d.neden);
    assert.equal(y.kod, 'toplu-satir', d.neden);
    assert.equal(y.param[1], d.satir, d.neden);
    assert.match(y.param[0], d.hata, d.neden);
    assert.equal(y.hata, `${y.param[0]} (row ${d.satir})`);
    assert.equal(await say(), once, d.neden);
  }
  const iyi = await s.basari('topluEkle', { ad: 'HR::import', sql, satirlar: [['300', 'A', 'A@X', '2024-01-01', '100.5'], ['301', 'B', 'B@X', '2024-01-02 10:00:00', null]] });
  assert.equal(iyi.eklenen, 2);
  assert.ok(Number.isInteger(iyi.sureMs));
  const r = await s.sorgu('HR', 'SELECT employee_id, hire_date, salary FROM employees WHERE employee_id >= 300 ORDER BY 1');
  assert.deepEqual(r.satirlar, [
    { EMPLOYEE_ID: 300, HIRE_DATE: '2024-01-01 00:00:00', SALARY: 100.5 },
    { EMPLOYEE_ID: 301, HIRE_DATE: '2024-01-02 10:00:00', SALARY: null },
  ]);
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR::import' })).islemli, []);
});

test('a batch insert binds binary cells as bytes, in the form rows carry them', async () => {
  await s.baglan('HR::import');
  await s.sorgu('HR::import', 'CREATE TABLE ikili_kopya (n NUMBER, b BLOB, r RAW(16))');
  const sql = 'INSERT INTO "HR"."IKILI_KOPYA" ("N", "B", "R") VALUES (:1, :2, :3)';
  const buyuk = Buffer.alloc(40 * 1024, 0xab);
  buyuk[0] = 0x89;
  // a value above the preview size comes back truncated, with a token for the whole of it
  await s.basari('topluEkle', { ad: 'HR::import', sql, satirlar: [['1', { __ikili: true, taban64: buyuk.toString('base64'), boyut: buyuk.length }, null]] });
  const kesik = (await s.sorgu('HR::import', 'SELECT b FROM ikili_kopya WHERE n = 1')).satirlar[0].B;
  assert.deepEqual([kesik.kesildi, typeof kesik.token], [true, 'string']);

  const ikili = (hex, ek = {}) => ({ __ikili: true, hex, boyut: hex.length / 2, kesildi: false, ...ek });
  const y = await s.basari('topluEkle', {
    ad: 'HR::import',
    sql,
    satirlar: [
      ['2', ikili('89504E47', { taban64: 'iVBORw==' }), ikili('0a0b')],
      ['3', kesik, ikili('')],
    ],
  });
  assert.equal(y.eklenen, 2);
  const r = await s.sorgu('HR::import', 'SELECT n, b, r FROM ikili_kopya WHERE n > 1 ORDER BY n');
  assert.deepEqual(r.satirlar.map((x) => [x.N, x.B?.hex === kesik.hex ? 'kesik' : (x.B?.hex ?? null), x.R?.hex ?? null]), [
    [2, '89504E47', '0A0B'],
    [3, 'kesik', null],
  ]);
  const tam = await s.basari('ikiliTamOku', { token: r.satirlar[1].B.token });
  assert.ok(Buffer.from(tam.taban64, 'base64').equals(buyuk));
});

test('a binary cell whose whole value cannot be had fails its row and inserts nothing', async () => {
  await s.baglan('HR::import');
  await s.sorgu('HR::import', 'CREATE TABLE ikili_red (n NUMBER, b BLOB)');
  const sql = 'INSERT INTO "HR"."IKILI_RED" ("N", "B") VALUES (:1, :2)';
  const iyi = ['1', { __ikili: true, hex: '00', boyut: 1, kesildi: false }];
  for (const [neden, hucre] of [
    ['truncated, no token', { __ikili: true, hex: '0102', boyut: 40000, kesildi: true }],
    ['truncated, token no longer held', { __ikili: true, hex: '0102', boyut: 40000, kesildi: true, token: 'yok' }],
    ['hex that is not hex', { __ikili: true, hex: '0G', boyut: 1, kesildi: false }],
    ['Base64 that is not Base64', { __ikili: true, hex: '00', boyut: 1, kesildi: false, taban64: 'A*==' }],
    ['size other than the bytes', { __ikili: true, hex: '0102', boyut: 3, kesildi: false }],
  ]) {
    const y = await s.cagir('topluEkle', { ad: 'HR::import', sql, satirlar: [iyi, ['2', hucre]] });
    assert.deepEqual([y.hata, y.kod, y.param], ['the binary value of bind :2 is not whole (row 2)', 'toplu-satir', ['the binary value of bind :2 is not whole', 2]], neden);
  }
  assert.deepEqual((await s.sorgu('HR', 'SELECT COUNT(*) AS n FROM ikili_red')).satirlar, [{ N: 0 }]);
});

test('iptal breaks a slow call while other sessions go on', async () => {
  const uzun = s.cagir('sorgulaAkisli', { ad: 'HR::ws1', sql: 'BEGIN DBMS_SESSION.SLEEP(120); END;', degiskenler: {}, ilk: 1, tampon: 1 });
  const d = await durumBekle(s, (x) => x.kosan.includes('HR::ws1'));
  assert.deepEqual(d.kosan, ['HR::ws1']);
  // another session is served while the slow call runs
  const izle = await s.sorgu('HR', "SELECT status, event FROM v$session WHERE client_identifier = 'HR::ws1'");
  assert.deepEqual(izle.satirlar, [{ STATUS: 'ACTIVE', EVENT: 'PL/SQL lock timer' }]);
  assert.deepEqual(await s.basari('iptal', { ad: 'HR::ws1' }), { durum: 'kesildi' });
  const y = await uzun;
  assert.match(y.hata, /^ORA-01013: user requested cancel of current operation/);
  assert.equal(y.kod, undefined);
  assert.deepEqual(await s.basari('iptal', { ad: 'HR::ws1' }), { durum: 'bosta' });
  // the session stays usable
  assert.equal((await calistir('SELECT 1 AS bir FROM dual')).satirlar[0].BIR, 1);
});

test('the query time-out ends a streamed query; a slow server answer can be broken too', async () => {
  await s.basari('zamanAsimi', { ms: 150 });
  const y = await s.hata('sorgulaAkisli', { ad: 'HR::ws1', sql: 'BEGIN DBMS_LOCK.SLEEP(60); END;', degiskenler: {}, ilk: 1, tampon: 1 });
  assert.match(y.hata, /^NJS-123: call timeout of 150 ms exceeded/);
  await s.basari('zamanAsimi', { ms: 0 });
  assert.equal((await calistir('SELECT 2 AS iki FROM dual')).satirlar[0].IKI, 2);

  s.arizalar([{ id: 'g1', tur: 'gecikme', oturum: 'HR::ws1', sql: 'FROM\\s+sayilar', ms: 600000 }]);
  const yavas = s.cagir('sorgulaAkisli', { ad: 'HR::ws1', sql: 'SELECT COUNT(*) FROM sayilar', degiskenler: {}, ilk: 1, tampon: 1 });
  await durumBekle(s, (x) => x.kosan.includes('HR::ws1'));
  await s.basari('iptal', { ad: 'HR::ws1' });
  assert.match((await yavas).hata, /^ORA-01013/);
  // the rule fired once
  assert.deepEqual((await calistir('SELECT COUNT(*) AS n FROM sayilar')).satirlar, [{ N: 2500 }]);
});

test('DBMS_OUTPUT lines are collected once enabled and read once', async () => {
  const blok = "BEGIN DBMS_OUTPUT.PUT_LINE('önce'); END;";
  await calistir(blok);
  assert.deepEqual(await s.basari('ciktiOku', { ad: 'HR::ws1' }), { satirlar: [] });
  await s.basari('ciktiAc', { ad: 'HR::ws1' });
  await calistir("BEGIN DBMS_OUTPUT.PUT_LINE('satır ' || 1); DBMS_OUTPUT.PUT('parça'); DBMS_OUTPUT.PUT_LINE(NULL); dbms_output.put_line(TO_CHAR(DATE '2024-02-29', 'DD.MM.YYYY')); END;");
  assert.deepEqual(await s.basari('ciktiOku', { ad: 'HR::ws1' }), { satirlar: ['satır 1', 'parça', '29.02.2024'] });
  assert.deepEqual(await s.basari('ciktiOku', { ad: 'HR::ws1' }), { satirlar: [] });
  // another session has its own buffer
  await s.basari('ciktiAc', { ad: 'HR' });
  await s.basari('plsql', { ad: 'HR', sql: "BEGIN DBMS_OUTPUT.PUT_LINE('ana'); END;", girdiler: {}, ciktilar: {} });
  assert.deepEqual(await s.basari('ciktiOku', { ad: 'HR::ws1' }), { satirlar: [] });
  assert.deepEqual(await s.basari('ciktiOku', { ad: 'HR' }), { satirlar: ['ana'] });
});

test("asked for it, the output's read first names the cursor of the session's last statement", async () => {
  const sql = 'SELECT last_name FROM employees WHERE employee_id = 104';
  await calistir(sql);
  const { satirlar: [kimlik] } = await s.sorgu('HR', `SELECT sql_id, child_number FROM v$sql WHERE sql_text = '${sql}'`);
  const ilk = await s.basari('ciktiOku', { ad: 'HR::ws1', imlec: true });
  assert.deepEqual(ilk, { satirlar: [], imlec: { sqlId: kimlik.SQL_ID, cocuk: kimlik.CHILD_NUMBER } });
  // the read itself is now the session's last statement: a second one names the first one's block
  const ikinci = await s.basari('ciktiOku', { ad: 'HR::ws1', imlec: true });
  assert.notEqual(ikinci.imlec.sqlId, kimlik.SQL_ID);
  const { satirlar: [blok] } = await s.sorgu('HR', `SELECT sql_text FROM v$sql WHERE sql_id = '${ikinci.imlec.sqlId}'`);
  assert.match(blok.SQL_TEXT, /DBMS_OUTPUT\.GET_LINES/);
  // without the question the reply is the lines alone
  assert.deepEqual(await s.basari('ciktiOku', { ad: 'HR::ws1' }), { satirlar: [] });
  // a session that cannot read V$SESSION names none, and still gets its lines
  const kisitli = { ...HR, baglantiDizesi: 'localhost:1521/TSVDL2' };
  await s.baglan('K::ws1', kisitli);
  await s.basari('ciktiAc', { ad: 'K::ws1' });
  await s.basari('sorgulaAkisli', { ad: 'K::ws1', sql: "BEGIN DBMS_OUTPUT.PUT_LINE('k'); END;", degiskenler: {}, ilk: 100, tampon: 100 });
  assert.deepEqual(await s.basari('ciktiOku', { ad: 'K::ws1', imlec: true }), { satirlar: ['k'], imlec: null });
});
