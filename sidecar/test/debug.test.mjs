// The database debugger between two sessions through the real sidecar script: a target session
// runs a block under SYS.DBMS_DEBUG, a debugger session attached to it steps it, stops it at
// breakpoints, reads and changes its variables and its call stack. The blocks are the ones the
// debugger sends.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, HR, SYSTEM } from './yardimci.mjs';

let s;
const BILGI = 'SYS.DBMS_DEBUG.INFO_GETLINEINFO + SYS.DBMS_DEBUG.INFO_GETSTACKDEPTH + SYS.DBMS_DEBUG.INFO_GETBREAKPOINT';
const RI = '  :r := r; :satir := ri.line#; :prog := ri.program.name; :owner := ri.program.owner; :ns := ri.program.namespace; :derinlik := ri.stackdepth; :sebep := ri.reason; :bp := ri.breakpoint; :bitti := ri.terminated;';
const CIKTI = { r: 'sayi', satir: 'sayi', prog: 'metin', owner: 'metin', ns: 'sayi', derinlik: 'sayi', sebep: 'sayi', bp: 'sayi', bitti: 'sayi' };
const GIR = 'SYS.DBMS_DEBUG.BREAK_NEXT_LINE + SYS.DBMS_DEBUG.BREAK_ANY_CALL';
const senkron = `DECLARE ri SYS.DBMS_DEBUG.RUNTIME_INFO; r BINARY_INTEGER;\nBEGIN\n  r := SYS.DBMS_DEBUG.SYNCHRONIZE(ri, ${BILGI});\n${RI}\nEND;`;
const devam = (bayrak) => `DECLARE ri SYS.DBMS_DEBUG.RUNTIME_INFO; r BINARY_INTEGER;\nBEGIN\n  r := SYS.DBMS_DEBUG.CONTINUE(ri, ${bayrak}, ${BILGI});\n${RI}\nEND;`;
const sarmal = (id) => ['DECLARE tsvdl_blok VARCHAR2(32767) := :blok;', `BEGIN /* tsvdl-debug ${id} */`, '  SYS.DBMS_DEBUG.DEBUG_ON(TRUE, TRUE);',
  '  BEGIN', '    EXECUTE IMMEDIATE tsvdl_blok;', '  EXCEPTION WHEN OTHERS THEN', '    SYS.DBMS_DEBUG.DEBUG_OFF;', '    RAISE;', '  END;',
  '  SYS.DBMS_DEBUG.DEBUG_OFF;', "  :sonuc := 'OK';", 'END;'].join('\n');
const BLOK = 'DECLARE\n  n NUMBER := 5;\nBEGIN\n  n := dbg_pkg.ikile(n);\n  DBMS_OUTPUT.PUT_LINE(\'n=\' || n);\nEND;';

const plsql = (ad, sql, ciktilar = {}, girdiler = {}) => s.basari('plsql', { ad, sql, girdiler, ciktilar, zamanAsimiMs: 0 });
const sorgula = (ad, sql) => s.sorgu(ad, sql);

before(async () => {
  s = new Sidecar();
  for (const ad of ['H', 'D', 'C']) await s.baglan(ad, HR);
  await s.baglan('S', SYSTEM);
  await sorgula('C', 'CREATE OR REPLACE PACKAGE dbg_pkg IS\n  FUNCTION ikile(p NUMBER) RETURN NUMBER;\nEND;');
  await sorgula('C', 'CREATE OR REPLACE PACKAGE BODY dbg_pkg IS\n  FUNCTION ikile(p NUMBER) RETURN NUMBER IS\n    r NUMBER;\n  BEGIN\n    r := p * 2;\n    RETURN r;\n  END;\nEND;');
});
after(async () => { await s.kapat(); });

// The set-up of a run: the target's session settings, its debug id, the debugger attached.
async function kur(derleDebug) {
  await sorgula('C', `ALTER PACKAGE "HR"."DBG_PKG" COMPILE BODY PLSQL_OPTIMIZE_LEVEL=1 PLSQL_DEBUG=${derleDebug ? 'TRUE' : 'FALSE'} REUSE SETTINGS`);
  await plsql('H', "BEGIN\n  EXECUTE IMMEDIATE 'ALTER SESSION SET PLSQL_DEBUG = TRUE';\n  EXECUTE IMMEDIATE 'ALTER SESSION SET PLSQL_OPTIMIZE_LEVEL = 1';\n  DBMS_SESSION.RESET_PACKAGE;\nEND;");
  const { id } = (await plsql('H', 'BEGIN DBMS_OUTPUT.ENABLE(NULL); :id := SYS.DBMS_DEBUG.INITIALIZE; END;', { id: 'metin' })).ciktilar;
  assert.match(id, /^\w+$/);
  await plsql('D', `DECLARE t BINARY_INTEGER; BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION('${id}'); t := SYS.DBMS_DEBUG.SET_TIMEOUT(5); END;`);
  const sync = plsql('D', senkron, CIKTI);
  const hedef = s.cagir('plsql', { ad: 'H', sql: sarmal(id), girdiler: { blok: BLOK }, ciktilar: { sonuc: 'metin' }, zamanAsimiMs: 0 });
  const ilk = (await sync).ciktilar;
  return { ilk, hedef };
}
const adim = async (bayrak) => (await plsql('D', devam(bayrak), CIKTI)).ciktilar;
const konum = (c) => [c.r, c.sebep, c.owner, c.prog, c.satir, c.derinlik];

test('stepping into a package function and out of it, values, the stack, a changed value', async () => {
  const { ilk, hedef } = await kur(true);
  assert.deepEqual([ilk.r, ilk.sebep, ilk.bitti], [0, 2, 0]);
  assert.deepEqual(konum(await adim(GIR)), [0, 9, null, null, 4, 2]);
  assert.deepEqual(konum(await adim(GIR)), [0, 9, 'HR', 'DBG_PKG', 5, 3]);
  const degerler = await plsql('D', ['DECLARE v VARCHAR2(32767); rc BINARY_INTEGER;', 'BEGIN',
    "  BEGIN rc := SYS.DBMS_DEBUG.GET_VALUE('P', 0, v, NULL); EXCEPTION WHEN OTHERS THEN rc := -1; v := SQLERRM; END;", '  :v0 := v; :c0 := rc;',
    "  BEGIN rc := SYS.DBMS_DEBUG.GET_VALUE('N', 1, v, NULL); EXCEPTION WHEN OTHERS THEN rc := -1; v := SQLERRM; END;", '  :v1 := v; :c1 := rc;',
    "  BEGIN rc := SYS.DBMS_DEBUG.GET_VALUE('YOK', 0, v, NULL); EXCEPTION WHEN OTHERS THEN rc := -1; v := SQLERRM; END;", '  :v2 := v; :c2 := rc;',
    "  BEGIN rc := SYS.DBMS_DEBUG.GET_VALUE('R', 0, v, NULL); EXCEPTION WHEN OTHERS THEN rc := -1; v := SQLERRM; END;", '  :v3 := v; :c3 := rc;',
    'END;'].join('\n'), { v0: 'metin', c0: 'sayi', v1: 'metin', c1: 'sayi', v2: 'metin', c2: 'sayi', v3: 'metin', c3: 'sayi' });
  // a name the frame does not have: error_no_such_object; a NULL: error_nullvalue
  assert.deepEqual(degerler.ciktilar, { v0: '5', c0: 0, v1: '5', c1: 0, v2: null, c2: 3, v3: null, c3: 32 });
  assert.deepEqual(konum(await adim('SYS.DBMS_DEBUG.BREAK_NEXT_LINE')), [0, 9, 'HR', 'DBG_PKG', 6, 3]);
  const yigin = await plsql('D', ['DECLARE bt SYS.DBMS_DEBUG.BACKTRACE_TABLE; l VARCHAR2(32767); i BINARY_INTEGER;', 'BEGIN', '  SYS.DBMS_DEBUG.PRINT_BACKTRACE(bt);', '  i := bt.FIRST;',
    '  WHILE i IS NOT NULL LOOP', "    l := l || i || ': ' || NVL(bt(i).owner, '') || '.' || NVL(bt(i).name, '__anonymous_block') || ' ' || NVL(bt(i).line#, 0) || CHR(10);",
    '    i := bt.NEXT(i);', '  END LOOP;', '  :l := l;', 'END;'].join('\n'), { l: 'metin' });
  assert.equal(yigin.ciktilar.l, '1: .__anonymous_block 5\n2: .__anonymous_block 4\n3: HR.DBG_PKG 6\n');
  const ata = await plsql('D', "BEGIN :r := SYS.DBMS_DEBUG.SET_VALUE(0, 'R := 21;'); END;", { r: 'sayi' });
  assert.equal(ata.ciktilar.r, 0);
  // out of the function: the caller's next line
  assert.deepEqual(konum(await adim('SYS.DBMS_DEBUG.BREAK_ANY_RETURN')), [0, 7, null, null, 5, 2]);
  const son = await adim('0');
  assert.deepEqual([son.r, son.bitti, son.sebep], [0, 1, 15]);
  const y = await hedef;
  assert.deepEqual(y.sonuc, { ciktilar: { sonuc: 'OK' } });
  assert.deepEqual((await s.basari('ciktiOku', { ad: 'H' })).satirlar, ['n=21']);
  await plsql('D', 'BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;');
});

const breakpoint = (satir) => plsql('D', ['DECLARE pi SYS.DBMS_DEBUG.PROGRAM_INFO; bpn BINARY_INTEGER; r BINARY_INTEGER;', 'BEGIN',
  "  pi.namespace := 2; pi.name := 'DBG_PKG'; pi.owner := 'HR'; pi.dblink := NULL;", `  r := SYS.DBMS_DEBUG.SET_BREAKPOINT(pi, ${satir}, bpn);`,
  '  :r := r; :bpn := bpn;', 'END;'].join('\n'), { r: 'sayi', bpn: 'sayi' });

test('a breakpoint in a body compiled for debugging stops; without debug information it neither takes nor stops', async () => {
  let { hedef } = await kur(true);
  assert.deepEqual((await breakpoint(5)).ciktilar, { r: 0, bpn: 1 });
  const dur = await adim('0');
  assert.deepEqual([dur.r, dur.sebep, dur.bp, dur.prog, dur.satir], [0, 3, 1, 'DBG_PKG', 5]);
  assert.deepEqual((await plsql('D', 'BEGIN :r := SYS.DBMS_DEBUG.DELETE_BREAKPOINT(1); END;', { r: 'sayi' })).ciktilar, { r: 0 });
  assert.deepEqual((await plsql('D', 'BEGIN :r := SYS.DBMS_DEBUG.DELETE_BREAKPOINT(1); END;', { r: 'sayi' })).ciktilar, { r: 13 });
  assert.equal((await adim('0')).bitti, 1);
  assert.equal((await hedef).sonuc.ciktilar.sonuc, 'OK');
  assert.deepEqual((await s.basari('ciktiOku', { ad: 'H' })).satirlar, ['n=10']);
  await plsql('D', 'BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;');

  ({ hedef } = await kur(false));
  // error_illegal_line: the unit has no line a breakpoint can be set on
  assert.deepEqual((await breakpoint(5)).ciktilar, { r: 12, bpn: null });
  // stepping into it steps over it
  assert.deepEqual(konum(await adim(GIR)), [0, 9, null, null, 4, 2]);
  assert.deepEqual(konum(await adim(GIR)), [0, 9, null, null, 5, 2]);
  assert.equal((await adim('0')).bitti, 1);
  assert.equal((await hedef).sonuc.ciktilar.sonuc, 'OK');
  assert.deepEqual((await s.basari('ciktiOku', { ad: 'H' })).satirlar, ['n=10']);
  await plsql('D', 'BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;');
});

test('ABORT_EXECUTION ends the target call; a compile of the running unit waits on its pin', async () => {
  const { hedef } = await kur(true);
  await adim(GIR);
  assert.deepEqual(konum(await adim(GIR)), [0, 9, 'HR', 'DBG_PKG', 5, 3]);
  // the unit is executing: its compile waits, seen as 'library cache pin', until its call time-out
  const derle = s.cagir('sorgula', { ad: 'C', sql: 'ALTER PACKAGE dbg_pkg COMPILE BODY REUSE SETTINGS', degiskenler: {}, maxSatir: 1, zamanAsimiMs: 400 });
  let gorulen;
  for (;;) {
    const r = await sorgula('S', "SELECT event FROM v$session WHERE username = 'HR' AND event IN ('library cache pin', 'pipe get') ORDER BY event");
    gorulen = r.satirlar.map((x) => x.EVENT);
    if (gorulen.includes('library cache pin')) break;
  }
  assert.ok(gorulen.includes('pipe get'), gorulen.join());
  const h = await derle;
  assert.match(h.hata, /NJS-123/);
  const son = await adim('SYS.DBMS_DEBUG.ABORT_EXECUTION');
  assert.deepEqual([son.r, son.bitti, son.sebep], [0, 1, 21]);
  const y = await hedef;
  assert.match(y.hata, /^ORA-01013: user requested cancel of current operation/);
  await plsql('D', 'BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;');
  // the pin went with the call
  await sorgula('C', 'ALTER PACKAGE dbg_pkg COMPILE BODY REUSE SETTINGS');
});

test('a break ends a waiting SYNCHRONIZE at once; the shortened time-out gives error_timeout', async () => {
  const { id } = (await plsql('H', 'BEGIN :id := SYS.DBMS_DEBUG.INITIALIZE; END;', { id: 'metin' })).ciktilar;
  await plsql('D', `DECLARE t BINARY_INTEGER; BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION('${id}'); t := SYS.DBMS_DEBUG.SET_TIMEOUT(5); END;`);
  const sync = s.cagir('plsql', { ad: 'D', sql: senkron, girdiler: {}, ciktilar: CIKTI, zamanAsimiMs: 0 });
  for (;;) {
    const r = await sorgula('S', "SELECT COUNT(*) n FROM v$session WHERE username = 'HR' AND event = 'pipe get'");
    if (Number(r.satirlar[0].N) > 0) break;
  }
  await s.basari('iptal', { ad: 'D' });
  assert.match((await sync).hata, /^ORA-01013/);
  s.arizalar([{ id: 'kisa', tur: 'debug-zaman', ms: 150 }]);
  try {
    const r = (await plsql('D', senkron, CIKTI)).ciktilar;
    assert.equal(r.r, 31);
  } finally {
    s.arizalar([]);
  }
  await plsql('D', 'BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;');
});

test('a target stopped for a debugger whose session has gone runs on to its end', async () => {
  const { hedef } = await kur(true);
  assert.deepEqual(konum(await adim(GIR)), [0, 9, null, null, 4, 2]);
  await s.basari('kapat', { ad: 'D' });
  const y = await hedef;
  assert.equal(y.sonuc?.ciktilar.sonuc, 'OK', JSON.stringify(y));
  assert.deepEqual((await s.basari('ciktiOku', { ad: 'H' })).satirlar, ['n=10']);
  await s.baglan('D', HR);
});
