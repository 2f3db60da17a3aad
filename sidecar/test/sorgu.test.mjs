// Queries against the simulated database: streams, value forms, binds and error positions.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar } from './yardimci.mjs';

let s;
before(async () => {
  s = new Sidecar();
  await s.baglan('HR');
  await s.baglan('HR::ws1');
});
after(() => s.kapat());

const akisli = (sql, ek = {}) => s.basari('sorgulaAkisli', { ad: 'HR::ws1', sql, degiskenler: {}, ilk: 1000, tampon: 250, ...ek });

test('a streamed query is read on in pages until it is exhausted', async () => {
  const ilk = await akisli('SELECT n FROM sayilar ORDER BY n');
  assert.deepEqual([ilk.kolonlar, ilk.tipler, ilk.sonucVarMi, ilk.bitti], [['N'], ['NUMBER'], true, false]);
  assert.equal(ilk.satirlar.length, 1000);
  assert.deepEqual([ilk.satirlar[0], ilk.satirlar[999]], [{ N: 1 }, { N: 1000 }]);
  assert.ok(Number.isInteger(ilk.sureMs));
  const ikinci = await s.basari('devamOku', { ad: 'HR::ws1', adet: 1000 });
  assert.deepEqual([ikinci.satirlar.length, ikinci.satirlar[0], ikinci.bitti], [1000, { N: 1001 }, false]);
  // exactly the remaining rows: the reply knows that nothing follows
  const son = await s.basari('devamOku', { ad: 'HR::ws1', adet: 500 });
  assert.deepEqual([son.satirlar.length, son.satirlar[499], son.bitti], [500, { N: 2500 }, true]);
  assert.match((await s.hata('devamOku', { ad: 'HR::ws1', adet: 10 })).hata, /no open result set/);
});

test('a stream can be closed early, a named stream lives beside the default one', async () => {
  const a = await akisli('SELECT n FROM sayilar WHERE n <= 30 ORDER BY n', { ilk: 10 });
  const b = await akisli('SELECT n FROM sayilar WHERE n > 100 ORDER BY n', { ilk: 5, akis: 'disaAktar' });
  assert.deepEqual([a.satirlar.at(-1), b.satirlar.at(-1)], [{ N: 10 }, { N: 105 }]);
  assert.deepEqual((await s.basari('devamOku', { ad: 'HR::ws1', adet: 5, akis: 'disaAktar' })).satirlar[0], { N: 106 });
  assert.equal(await s.basari('akisKapat', { ad: 'HR::ws1', akis: 'disaAktar' }), null);
  assert.match((await s.hata('devamOku', { ad: 'HR::ws1', adet: 5, akis: 'disaAktar' })).hata, /no open result set/);
  assert.deepEqual((await s.basari('devamOku', { ad: 'HR::ws1', adet: 5 })).satirlar[0], { N: 11 });
  await s.basari('akisKapat', { ad: 'HR::ws1' });
  assert.match((await s.hata('devamOku', { ad: 'HR::ws1', adet: 5 })).hata, /no open result set/);
  // a new query replaces the open stream of its name
  await akisli('SELECT n FROM sayilar ORDER BY n', { ilk: 3 });
  await akisli('SELECT n FROM sayilar ORDER BY n DESC', { ilk: 3 });
  assert.deepEqual((await s.basari('devamOku', { ad: 'HR::ws1', adet: 1 })).satirlar, [{ N: 2497 }]);
});

test('sorgula reads at most maxSatir rows and says whether more were left', async () => {
  const cok = await s.sorgu('HR', 'SELECT n FROM sayilar ORDER BY n', {}, 3);
  assert.deepEqual([cok.satirlar, cok.bitti, cok.etkilenen], [[{ N: 1 }, { N: 2 }, { N: 3 }], false, null]);
  const tam = await s.sorgu('HR', 'SELECT n FROM sayilar WHERE n <= 3', {}, 3);
  assert.equal(tam.bitti, true);
});

test('dates, timestamps and numbers keep one form whatever the session formats', async () => {
  await s.basari('nlsAyarla', { ad: 'HR::ws1', tarih: 'DD.MM.YYYY', zaman: 'DD/MM/YYYY HH24.MI' });
  const r = await akisli(`SELECT e.hire_date, TO_CHAR(e.hire_date) AS metin, o.zaman, TO_CHAR(o.zaman) AS zmetin, o.ani,
      o.deger, o.buyuk FROM employees e, olcumler o WHERE e.employee_id = 103 AND o.olcum_id = :id`, { degiskenler: { id: 1 } });
  assert.deepEqual(r.tipler, ['DATE', 'VARCHAR2', 'TIMESTAMP', 'VARCHAR2', 'TIMESTAMP WITH TIME ZONE', 'NUMBER', 'NUMBER']);
  assert.deepEqual(r.satirlar[0], {
    HIRE_DATE: '2006-01-03 09:30:00',
    METIN: '03.01.2006',
    ZAMAN: '2024-03-05 14:07:09.123000',
    ZMETIN: '05/03/2024 14.07',
    ANI: '2024-03-05 11:07:09.250 +00:00',
    DEGER: 0.5,
    BUYUK: '9007199254740993',
  });
  // a number goes out as JSON only when it reads back as the same decimal
  const sayilar = await s.sorgu('HR', 'SELECT olcum_id, deger, buyuk FROM olcumler WHERE olcum_id <= 3 ORDER BY olcum_id');
  assert.deepEqual(sayilar.satirlar, [
    { OLCUM_ID: 1, DEGER: 0.5, BUYUK: '9007199254740993' },
    { OLCUM_ID: 2, DEGER: -12.75, BUYUK: '12345678901234567' },
    { OLCUM_ID: 3, DEGER: 1000000, BUYUK: 42 },
  ]);
  const raw = s.satirlar.at(-1);
  assert.match(raw, /"DEGER":0\.5,/);
  assert.match(raw, /"BUYUK":"9007199254740993"/);
});

test('integers go out as JSON numbers exactly up to where a double holds them, as text past it', async () => {
  // [stored value, its cell in the reply line]
  const durumlar = [
    ['999999999999999', '999999999999999'],
    ['-999999999999999', '-999999999999999'],
    ['9007199254740992', '9007199254740992'],
    ['-9007199254740993', '"-9007199254740993"'],
    ['123456789012345678', '"123456789012345678"'],
    ['10000000000000000000', '10000000000000000000'],
    ['1000000000000000000', '1000000000000000000'],
    ['9223372036854775807', '"9223372036854775807"'],
    ['0', '0'],
    ['-0', '0'],
  ];
  await s.sorgu('HR', 'CREATE TABLE tam_sayilar (sira NUMBER, n NUMBER)');
  for (const [i, [deger]] of durumlar.entries()) await s.sorgu('HR', `INSERT INTO tam_sayilar VALUES (${i}, ${deger})`);
  const r = await s.sorgu('HR', 'SELECT n FROM tam_sayilar ORDER BY sira');
  const satir = s.satirlar.at(-1);
  assert.equal(r.satirlar.length, durumlar.length);
  for (const [deger, beklenen] of durumlar) assert.ok(satir.includes(`{"N":${beklenen}}`), `${deger} → ${beklenen} in ${satir}`);
  await s.sorgu('HR', 'DROP TABLE tam_sayilar');
});

test('cells of a column named twice are each converted once', async () => {
  const r = await s.sorgu('HR', "SELECT hire_date AS d, hire_date AS d, 12345678901234567 AS n, employee_id AS n FROM employees WHERE employee_id = 103");
  assert.deepEqual(r.satirlar, [{ D: '2006-01-03 09:30:00', N: 103 }]);
});

test('binary values: small ones inline, large ones through the cache', async () => {
  const r = await s.sorgu('HR', 'SELECT olcum_id, veri, notlar FROM olcumler WHERE olcum_id IN (1, 2, 4) ORDER BY olcum_id');
  const [png, metin, buyuk] = r.satirlar.map((x) => x.VERI);
  assert.deepEqual(png, { __ikili: true, hex: '89504E470D0A1A0A', boyut: 8, kesildi: false, taban64: 'iVBORw0KGgo=' });
  assert.equal(metin.metin, 'Hello');
  assert.equal(r.satirlar[0].NOTLAR, 'satır bir');
  assert.equal(buyuk.boyut, 40000);
  assert.equal(buyuk.kesildi, true);
  assert.equal(buyuk.hex.length, 2 * 32768);
  assert.equal(buyuk.taban64, undefined);
  const tam = await s.basari('ikiliTamOku', { token: buyuk.token });
  assert.equal(Buffer.from(tam.taban64, 'base64').toString(), 'x'.repeat(40000));
});

test('error offsets count UTF-16 units of the text received', async () => {
  const durumlar = [
    { sql: "SELECT 'ğüşİ' AS a, yok_kolon FROM dual", ad: 'yok_kolon', hata: /^ORA-00904: "YOK_KOLON": invalid identifier/ },
    { sql: "SELECT '😀 emoji' AS a FROM olmayan_tablo", ad: 'olmayan_tablo', hata: /^ORA-00942: table or view does not exist/ },
    { sql: 'SELECT employee_id FROM employees WHERE ünvan = 1', ad: 'ünvan', hata: /^ORA-00904: "ÜNVAN"/ },
  ];
  for (const d of durumlar) {
    const y = await s.hata('sorgulaAkisli', { ad: 'HR::ws1', sql: d.sql, degiskenler: {}, ilk: 10, tampon: 10 });
    assert.match(y.hata, d.hata, d.sql);
    assert.equal(y.ofset, d.sql.indexOf(d.ad), d.sql);
  }
  // a failure without a position carries none
  const y = await s.hata('sorgulaAkisli', { ad: 'HR::ws1', sql: "INSERT INTO departments VALUES (10, 'Yine', NULL)", degiskenler: {}, ilk: 1, tampon: 1 });
  assert.match(y.hata, /^ORA-00001: unique constraint \(HR\.DEPT_ID_PK\) violated/);
  assert.equal(y.ofset, undefined);
});

test('the bind forms of the worksheet', async () => {
  const metin = await s.sorgu('HR', 'SELECT last_name FROM employees WHERE email = :e', { e: 'SKING' });
  assert.deepEqual(metin.satirlar, [{ LAST_NAME: 'King' }]);
  const sayi = await s.sorgu('HR', 'SELECT COUNT(*) AS n FROM employees WHERE salary > :s', { s: { deger: '10000', tip: 'sayi' } });
  assert.deepEqual(sayi.satirlar, [{ N: 3 }]);
  const imlec = await akisli('BEGIN OPEN :rc FOR SELECT department_id, department_name FROM departments ORDER BY 1; END;', {
    degiskenler: { rc: { deger: '', tip: 'cursor' } }, ilk: 2,
  });
  assert.deepEqual([imlec.kolonlar, imlec.sonucVarMi, imlec.bitti], [['DEPARTMENT_ID', 'DEPARTMENT_NAME'], true, false]);
  assert.deepEqual(imlec.satirlar, [{ DEPARTMENT_ID: 10, DEPARTMENT_NAME: 'Administration' }, { DEPARTMENT_ID: 20, DEPARTMENT_NAME: 'Marketing' }]);
  assert.equal((await s.basari('devamOku', { ad: 'HR::ws1', adet: 10 })).satirlar.length, 2);
  assert.match((await s.hata('sorgula', { ad: 'HR', sql: 'SELECT 1 FROM dual WHERE 1 = :a', degiskenler: {}, maxSatir: 1 })).hata, /^ORA-01008/);
});

test('values of binds a statement does not use are left out; those it uses are still needed', async () => {
  // names that stand in a literal, a quoted name or a comment are no binds of the statement
  const cases = [
    ['SELECT 1 AS n FROM dual', { desen: '%', tam: '%' }],
    ["SELECT ':x' AS n FROM dual WHERE 1 = :a", { a: 1, x: 2 }],
    ['SELECT 1 AS n FROM dual -- :x\nWHERE 1 = :A', { a: 1, x: 2 }],
    ['SELECT 1 AS n /* :x */ FROM dual WHERE 1 = :a', { a: 1, x: 2, y: 3 }],
    ['SELECT 1 AS "N:X" FROM dual WHERE :"a" = 1', { '"a"': 1, x: 2 }],
    ["SELECT q'[:x]' AS n FROM dual WHERE 1 = :a", { a: 1, x: 2 }],
  ];
  for (const [sql, degiskenler] of cases) {
    const r = await s.basari('sorgula', { ad: 'HR', sql, degiskenler, maxSatir: 1 });
    assert.equal(r.satirlar.length, 1, sql);
  }
  // a bind named only in a comment is not taken for the one the statement needs
  assert.match((await s.hata('sorgula', { ad: 'HR', sql: 'SELECT 1 FROM dual /* :a */ WHERE 1 = :b', degiskenler: { a: 1 }, maxSatir: 1 })).hata, /^ORA-01008/);
});

test('plsql returns its out binds by name', async () => {
  const y = await s.basari('plsql', {
    ad: 'HR', sql: "BEGIN :toplam := 40 + :ek; :ad := UPPER(:kim) || '!'; END;",
    girdiler: { ek: 2, kim: 'ayşe' }, ciktilar: { toplam: 'sayi', ad: 'metin' }, zamanAsimiMs: 0,
  });
  assert.deepEqual(y, { ciktilar: { toplam: 42, ad: 'AYŞE!' } });
  const h = await s.hata('plsql', { ad: 'HR', sql: 'BEGIN olmayan_yordam(1); END;', girdiler: {}, ciktilar: {}, zamanAsimiMs: 0 });
  assert.match(h.hata, /^ORA-06550: line 1, column 7:\nPLS-00201: identifier 'OLMAYAN_YORDAM' must be declared/);
});

test('sorgula with maxSatir 0 reads every row, in blocks of tampon', async () => {
  const hepsi = await s.basari('sorgula', { ad: 'HR', sql: 'SELECT n FROM sayilar ORDER BY n', degiskenler: {}, maxSatir: 0, tampon: 700 });
  assert.deepEqual([hepsi.satirlar.length, hepsi.satirlar[0], hepsi.satirlar.at(-1), hepsi.bitti], [2500, { N: 1 }, { N: 2500 }, true]);
  const bos = await s.basari('sorgula', { ad: 'HR', sql: 'SELECT n FROM sayilar WHERE n < 0', degiskenler: {}, maxSatir: 0, tampon: 0 });
  assert.deepEqual([bos.satirlar, bos.bitti], [[], true]);
  // a negative limit is still the default of 1000
  const eksi = await s.basari('sorgula', { ad: 'HR', sql: 'SELECT n FROM sayilar ORDER BY n', degiskenler: {}, maxSatir: -1 });
  assert.deepEqual([eksi.satirlar.length, eksi.bitti], [1000, false]);
});
