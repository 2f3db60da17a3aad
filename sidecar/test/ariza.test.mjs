// Lost links, abandoned server sessions, interrupted ONLINE index builds and compile errors, as
// scripted faults of the simulated database.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, SYSTEM, durumBekle } from './yardimci.mjs';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('HR');
});
afterEach(() => s.kapat());

const oturumSayisi = async (ci) => (await s.sorgu('HR', 'SELECT COUNT(*) AS n FROM v$session WHERE client_identifier = :ci', { ci })).satirlar[0].N;

test('a link lost during a call leaves the server session behind, reported at the next logon', async () => {
  const ilk = await s.baglan('HR::ws1');
  await s.basari('sorgulaAkisli', { ad: 'HR::ws1', sql: 'UPDATE employees SET salary = 1 WHERE employee_id = 100', degiskenler: {}, ilk: 1, tampon: 1 });
  s.arizalar([{ id: 'k1', tur: 'kopma', oturum: 'HR::ws1', sql: '^select', hata: 'ORA-03113: end-of-file on communication channel' }]);

  const y = await s.hata('sorgulaAkisli', { ad: 'HR::ws1', sql: 'select * from employees', degiskenler: {}, ilk: 1, tampon: 1 });
  assert.match(y.hata, /^NJS-500: connection to Oracle Database was closed or broken\nORA-03113: end-of-file on communication channel/);
  assert.deepEqual(await s.basari('islemliOturumlar', { onek: 'HR::' }), { islemli: [], kopuk: ['HR::ws1'] });
  assert.match((await s.hata('sorgula', { ad: 'HR::ws1', sql: 'select 1 from dual', degiskenler: {}, maxSatir: 1 })).hata, /^NJS-003: invalid or closed connection/);

  const k = await s.basari('kapat', { ad: 'HR::ws1', kopuk: true });
  assert.deepEqual(k, { kapandi: true, sid: ilk.db.SID });
  // the server still holds the old session with its uncommitted change
  assert.equal(await oturumSayisi('HR::ws1'), 1);
  assert.equal((await s.sorgu('HR', 'SELECT salary FROM employees WHERE employee_id = 100')).satirlar[0].SALARY, 24000);

  const yeni = await s.baglan('HR::ws1');
  assert.notEqual(yeni.db.SID, ilk.db.SID);
  const eski = yeni.eskiOturum;
  assert.equal(eski.sid, ilk.db.SID);
  assert.equal(eski.inst, '1');
  assert.equal(eski.yetim, true);
  assert.ok(Number.isInteger(eski.serial));
  assert.equal(await oturumSayisi('HR::ws1'), 2);
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR::' })).kopuk, []);
  // reported once only
  await s.basari('kapat', { ad: 'HR::ws1' });
  assert.equal('eskiOturum' in (await s.baglan('HR::ws1')), false);

  // killing the abandoned session ends it and releases its transaction
  await s.baglan('SYS1', SYSTEM);
  await s.sorgu('SYS1', `ALTER SYSTEM KILL SESSION '${eski.sid},${eski.serial}' IMMEDIATE`);
  assert.equal(await oturumSayisi('HR::ws1'), 1);
  await s.basari('sorgula', { ad: 'HR::ws1', sql: 'UPDATE employees SET salary = 2 WHERE employee_id = 100', degiskenler: {}, maxSatir: 1 });
  await s.basari('tamamla', { ad: 'HR::ws1' });
  assert.equal((await s.sorgu('HR', 'SELECT salary FROM employees WHERE employee_id = 100')).satirlar[0].SALARY, 2);
});

test('a link found dead while idle fails the health check; the session is released', async () => {
  const ilk = await s.baglan('HR::ws2');
  s.arizalar([{ id: 'b1', tur: 'kopma', oturum: 'HR::ws2', an: 'bosta' }]);
  const y = await s.hata('sorgulaAkisli', { ad: 'HR::ws2', sql: 'select 1 from dual', degiskenler: {}, ilk: 1, tampon: 1 });
  assert.equal(y.kod, 'saglik-koptu-sid');
  assert.deepEqual(y.param, [String(ilk.db.SID)]);
  assert.equal(y.tur, 'kopma', 'a lost link, for every reader of the kind');
  // the sidecar's own words: no driver raised it, so no driver's code is in it
  assert.equal(y.hata, `Connection lost: the link to the database failed its health check (the network may be down), so it was closed on this side; the session on the server (SID ${ilk.db.SID}) may stay open until the network returns`);
  assert.doesNotMatch(y.hata, /\b(NJS|DPI|ORA)-\d/);
  assert.deepEqual((await s.basari('durum')).baglantilar, ['HR']);
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR::ws' })).kopuk, ['HR::ws2']);
  const yeni = await s.baglan('HR::ws2');
  assert.equal(yeni.eskiOturum.sid, ilk.db.SID);
});

test('an interrupted ONLINE index build is left in the dictionary with its flag', async () => {
  await s.baglan('HR::is1');
  const iz = (indeks, owner = null) => s.basari('onlineIndeksIzi', { ad: 'HR', owner, indeks });
  assert.deepEqual(await iz('EMP_DEPARTMENT_IX', 'HR'), { var: true, owner: 'HR', onlineBayrak: false });
  assert.deepEqual(await iz('YOK_IX'), { var: false });

  s.arizalar([{ id: 'g1', tur: 'gecikme', oturum: 'HR::is1', sql: 'create index', ms: 600000 }]);
  const yapim = s.cagir('sorgula', { ad: 'HR::is1', sql: 'CREATE INDEX emp_name_ix ON employees (last_name, first_name) ONLINE', degiskenler: {}, maxSatir: 1 });
  await durumBekle(s, (d) => d.kosan.includes('HR::is1'));
  await s.basari('iptal', { ad: 'HR::is1' });
  assert.match((await yapim).hata, /^ORA-01013/);

  assert.deepEqual(await iz('EMP_NAME_IX'), { var: true, owner: 'HR', onlineBayrak: true });
  const d = await s.hata('sorgula', { ad: 'HR', sql: 'DROP INDEX emp_name_ix', degiskenler: {}, maxSatir: 1 });
  assert.match(d.hata, /^ORA-08104: this index object \d+ is being online built or rebuilt/);
  // its entry keeps the name: building it again finds the name taken
  const yeniden = await s.hata('sorgula', { ad: 'HR', sql: 'CREATE INDEX emp_name_ix ON employees (last_name)', degiskenler: {}, maxSatir: 1 });
  assert.match(yeniden.hata, /^ORA-00955: name is already used by an existing object/);
  // a user without access to the SYS flag table gets no flag at all
  await s.baglan('SC', { kullanici: 'scott', sifre: 'tiger', baglantiDizesi: 'localhost:1521/TSVDL', rol: 'normal' });
  assert.deepEqual(await s.basari('onlineIndeksIzi', { ad: 'SC', owner: 'HR', indeks: 'EMP_NAME_IX' }), { var: true, owner: 'HR' });
});

test('an interrupted ONLINE rebuild flags the index as being rebuilt, which blocks DDL on it', async () => {
  await s.baglan('HR::is1');
  const sorgu = (sql, degiskenler = {}) => s.basari('sorgula', { ad: 'HR', sql, degiskenler, maxSatir: 5 });
  const [{ NO: no }] = (await sorgu("SELECT object_id AS no FROM all_objects WHERE owner = 'HR' AND object_name = 'EMP_DEPARTMENT_IX'")).satirlar;
  const bayrak = async () => (await sorgu('SELECT flags FROM sys.ind$ WHERE obj# = :no', { no })).satirlar;

  s.arizalar([{ id: 'g1', tur: 'gecikme', oturum: 'HR::is1', sql: 'rebuild', ms: 600000 }]);
  const yapim = s.cagir('sorgula', { ad: 'HR::is1', sql: 'ALTER INDEX emp_department_ix REBUILD ONLINE', degiskenler: {}, maxSatir: 1 });
  await durumBekle(s, (d) => d.kosan.includes('HR::is1'));
  await s.basari('iptal', { ad: 'HR::is1' });
  assert.match((await yapim).hata, /^ORA-01013/);

  // 0x200 is the rebuild bit; the build bit 0x100 stays clear
  assert.deepEqual(await bayrak(), [{ FLAGS: 0x200 }]);
  for (const sql of ['DROP INDEX emp_department_ix', 'ALTER INDEX emp_department_ix REBUILD ONLINE']) {
    const h = await s.hata('sorgula', { ad: 'HR', sql, degiskenler: {}, maxSatir: 1 });
    assert.match(h.hata, new RegExp(`^ORA-08104: this index object ${no} is being online built or rebuilt`), sql);
  }
  // The trace the background jobs ask for sees a half-done rebuild as well as a half-done build.
  assert.deepEqual(await s.basari('onlineIndeksIzi', { ad: 'HR', owner: null, indeks: 'EMP_DEPARTMENT_IX' }),
    { var: true, owner: 'HR', onlineBayrak: true });
});

test('stored code that does not compile warns, and the dictionary shows why', async () => {
  await s.baglan('HR::ws1');
  s.arizalar([{ id: 'd1', tur: 'derleme', nesne: 'HR.BOZUK', hatalar: [{ satir: 2, sutun: 3, metin: 'PLS-00201: identifier \'X\' must be declared' }] }]);
  const calistir = (sql) => s.basari('sorgulaAkisli', { ad: 'HR::ws1', sql, degiskenler: {}, ilk: 10, tampon: 10 });
  const iyi = await calistir('CREATE OR REPLACE PROCEDURE saglam AS\nBEGIN\n  NULL;\nEND;');
  assert.equal('uyari' in iyi, false);
  const kotu = await calistir('CREATE OR REPLACE PROCEDURE bozuk AS\nBEGIN\n  x := 1;\nEND;');
  assert.deepEqual(kotu.uyari, { derleme: true, mesaj: 'NJS-700: creation succeeded with compilation errors' });
  const durum = await s.sorgu('HR', "SELECT object_name, status FROM all_objects WHERE owner = 'HR' AND object_type = 'PROCEDURE' ORDER BY 1");
  assert.deepEqual(durum.satirlar, [{ OBJECT_NAME: 'BOZUK', STATUS: 'INVALID' }, { OBJECT_NAME: 'SAGLAM', STATUS: 'VALID' }]);
  const hatalar = await s.sorgu('HR', "SELECT type, line, position, attribute, text FROM user_errors WHERE name = 'BOZUK'");
  assert.deepEqual(hatalar.satirlar, [{ TYPE: 'PROCEDURE', LINE: 2, POSITION: 3, ATTRIBUTE: 'ERROR', TEXT: "PLS-00201: identifier 'X' must be declared" }]);
  const kaynak = await s.sorgu('HR', "SELECT line, text FROM all_source WHERE owner = 'HR' AND name = 'SAGLAM' ORDER BY line");
  assert.deepEqual(kaynak.satirlar.map((r) => r.TEXT), ['PROCEDURE saglam AS\n', 'BEGIN\n', '  NULL;\n', 'END;']);
});

test('a scripted error fails a matching statement with its whole text, as often as the rule says', async () => {
  await s.baglan('HR::ws1');
  const metin = 'ORA-20001: stock too low\nORA-06512: at "HR.P", line 3\nORA-06512: at line 1';
  s.arizalar([
    { id: 'h1', tur: 'hata', sql: '^begin\\s+p', hata: metin, kez: 2 },
    { id: 'h2', tur: 'hata', oturum: 'HR::ws1', sql: 'x from dual', hata: 'ORA-00942: table or view does not exist' },
  ]);
  await s.sorgu('HR', 'UPDATE employees SET salary = 1 WHERE employee_id = 100');
  const adimlar = [
    { ad: 'HR', sql: 'BEGIN p; END;', hata: metin },
    { ad: 'HR', sql: 'select 1 AS x from dual', satirlar: [{ X: 1 }] },
    { ad: 'HR::ws1', sql: 'select 1 AS x from dual', hata: 'ORA-00942: table or view does not exist' },
    { ad: 'HR::ws1', sql: 'select 1 AS x from dual', satirlar: [{ X: 1 }] },
    { ad: 'HR', sql: 'begin  p(1); end;', hata: metin },
    // the rule has fired twice: the block now runs and fails as the database answers it
    { ad: 'HR', sql: 'BEGIN p; END;', hata: /^ORA-(06550|03001)/ },
  ];
  for (const a of adimlar) {
    const y = await s.cagir('sorgula', { ad: a.ad, sql: a.sql, degiskenler: {}, maxSatir: 10 });
    if (a.satirlar) assert.deepEqual(y.sonuc?.satirlar, a.satirlar, `${a.ad}: ${a.sql}`);
    else if (a.hata instanceof RegExp) assert.match(y.hata, a.hata, `${a.ad}: ${a.sql}`);
    else assert.equal(y.hata.replace(/\nHelp: .*$/, ''), a.hata, `${a.ad}: ${a.sql}`);
  }
  // the session's transaction went on through the failures
  assert.deepEqual((await s.basari('islemliOturumlar', { onek: 'HR' })).islemli, ['HR']);
  assert.equal((await s.sorgu('HR', 'SELECT salary FROM employees WHERE employee_id = 100')).satirlar[0].SALARY, 1);
});

test('a scripted segment size is what the segment views show for that table only', async () => {
  const sql = 'SELECT segment_name, bytes, blocks FROM dba_segments WHERE owner = :o AND segment_name IN (\'EMPLOYEES\', \'DEPARTMENTS\', \'EMP_EMAIL_UK\') ORDER BY segment_name';
  s.arizalar([{ id: 's1', tur: 'segment', nesne: 'hr.employees', bayt: 2048 * 1048576 }]);
  const r = await s.sorgu('HR', sql, { o: 'HR' });
  assert.deepEqual(r.satirlar.map((x) => [x.SEGMENT_NAME, String(x.BYTES), String(x.BLOCKS)]), [
    ['DEPARTMENTS', '65536', '8'],
    ['EMPLOYEES', String(2048 * 1048576), String(2048 * 128)],
    ['EMP_EMAIL_UK', '65536', '8'],
  ]);
  // the owner's own view agrees with the DBA view
  const u = await s.sorgu('HR', "SELECT bytes FROM user_segments WHERE segment_name = 'EMPLOYEES'");
  assert.equal(String(u.satirlar[0].BYTES), String(2048 * 1048576));
  // a rule naming another owner's table of the same name changes nothing here
  s.arizalar([{ id: 's2', tur: 'segment', nesne: 'SCOTT.EMPLOYEES', bayt: 1e9 }]);
  assert.equal(String((await s.sorgu('HR', sql, { o: 'HR' })).satirlar[1].BYTES), '65536');
});

test('a held delay keeps its call waiting until its rule is taken out, and the call then runs unharmed', async () => {
  await s.baglan('HR::ws1');
  s.arizalar([{ id: 't1', tur: 'gecikme', oturum: 'HR::ws1', sql: 'from dual', ms: 600000, tutulur: true }]);
  const tutulan = s.cagir('sorgula', { ad: 'HR::ws1', sql: 'select 7 as n from dual', degiskenler: {}, maxSatir: 1 });
  await durumBekle(s, (d) => d.kosan.includes('HR::ws1'));
  // other sessions go on meanwhile; the held one is still running
  assert.equal((await s.sorgu('HR', 'select 1 as n from dual')).satirlar[0].N, 1);
  assert.ok((await s.basari('durum')).kosan.includes('HR::ws1'));
  s.arizalar([]);
  const y = await tutulan;
  assert.equal(y.hata, undefined);
  assert.deepEqual(y.sonuc.satirlar, [{ N: 7 }]);
});
