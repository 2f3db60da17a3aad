// By hand: the simulated database's PL/SQL engine and its debugger, through the real sidecar
// script.
//
//   node bench/plsql_benzetim.mjs [calls]
//
// Figures: a block calling a stored function `calls` times (100,000 by default), once as is and
// once with the session in debug mode (DEBUG_ON, a debugger attached, no breakpoint), and the
// ratio of the two; then one CONTINUE from line to line of a loop, as the debugger sends it,
// against the sidecar's "ping" of the same session, each as the median of many. Nothing is
// asserted; the machine's load average is printed beside the figures.
import os from 'node:os';
import { Sidecar, HR } from '../sidecar/test/yardimci.mjs';

const ADET = Number(process.argv[2] ?? 100000);
const s = new Sidecar();
const plsql = (ad, sql, ciktilar = {}, girdiler = {}) => s.basari('plsql', { ad, sql, girdiler, ciktilar, zamanAsimiMs: 0 });
const BILGI = 'SYS.DBMS_DEBUG.INFO_GETLINEINFO + SYS.DBMS_DEBUG.INFO_GETSTACKDEPTH + SYS.DBMS_DEBUG.INFO_GETBREAKPOINT';
const RI = '  :r := r; :satir := ri.line#; :prog := ri.program.name; :owner := ri.program.owner; :ns := ri.program.namespace; :derinlik := ri.stackdepth; :sebep := ri.reason; :bp := ri.breakpoint; :bitti := ri.terminated;';
const CIKTI = { r: 'sayi', satir: 'sayi', prog: 'metin', owner: 'metin', ns: 'sayi', derinlik: 'sayi', sebep: 'sayi', bp: 'sayi', bitti: 'sayi' };
const blok = (bayrak) => `DECLARE ri SYS.DBMS_DEBUG.RUNTIME_INFO; r BINARY_INTEGER;\nBEGIN\n  r := SYS.DBMS_DEBUG.${bayrak === null ? 'SYNCHRONIZE(ri, ' : `CONTINUE(ri, ${bayrak}, `}${BILGI});\n${RI}\nEND;`;
const sarmal = (id) => ['DECLARE tsvdl_blok VARCHAR2(32767) := :blok;', `BEGIN /* tsvdl-debug ${id} */`, '  SYS.DBMS_DEBUG.DEBUG_ON(TRUE, TRUE);',
  '  BEGIN', '    EXECUTE IMMEDIATE tsvdl_blok;', '  EXCEPTION WHEN OTHERS THEN', '    SYS.DBMS_DEBUG.DEBUG_OFF;', '    RAISE;', '  END;',
  '  SYS.DBMS_DEBUG.DEBUG_OFF;', "  :sonuc := 'OK';", 'END;'].join('\n');
// the block run under the debugger has no binds of its own: it is the dynamic block of the wrapper
const dongu = (n, bind = true) => `DECLARE s NUMBER := 0; BEGIN FOR i IN 1..${n} LOOP s := s + bench_f(i); END LOOP; ${bind ? ':x := s;' : 'NULL;'} END;`;

function median(x) {
  const s = [...x].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function hedefHazirla() {
  const { id } = (await plsql('H', 'BEGIN DBMS_OUTPUT.ENABLE(NULL); :id := SYS.DBMS_DEBUG.INITIALIZE; END;', { id: 'metin' })).ciktilar;
  await plsql('D', `DECLARE t BINARY_INTEGER; BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION('${id}'); t := SYS.DBMS_DEBUG.SET_TIMEOUT(60); END;`);
  return id;
}

try {
  for (const ad of ['H', 'D']) await s.baglan(ad, HR);
  await s.sorgu('H', 'CREATE OR REPLACE FUNCTION bench_f(p NUMBER) RETURN NUMBER IS BEGIN RETURN p * 2; END;');
  await plsql('H', dongu(1000), { x: 'metin' });

  let t = performance.now();
  await plsql('H', dongu(ADET), { x: 'metin' });
  const duz = performance.now() - t;

  // debug mode, a debugger attached, no breakpoint: run from the first event to the end
  let id = await hedefHazirla();
  let senkron = plsql('D', blok(null), CIKTI);
  let hedef = s.basari('plsql', { ad: 'H', sql: sarmal(id), girdiler: { blok: dongu(ADET, false) }, ciktilar: { sonuc: 'metin' }, zamanAsimiMs: 0 });
  await senkron;
  t = performance.now();
  await plsql('D', blok('0'), CIKTI);
  await hedef;
  const debuglu = performance.now() - t;
  await plsql('D', 'BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;');

  // one CONTINUE line to line, against ping
  id = await hedefHazirla();
  senkron = plsql('D', blok(null), CIKTI);
  // the target's call ends with the abort below: its failure is expected and caught at once
  hedef = s.basari('plsql', { ad: 'H', sql: sarmal(id), girdiler: { blok: 'DECLARE n NUMBER := 0; BEGIN LOOP n := n + 1; EXIT WHEN n > 1000000; END LOOP; END;' }, ciktilar: { sonuc: 'metin' }, zamanAsimiMs: 0 }).catch(() => null);
  await senkron;
  const adimlar = [];
  const pingler = [];
  for (let i = 0; i < 300; i++) {
    t = performance.now();
    await plsql('D', blok('SYS.DBMS_DEBUG.BREAK_NEXT_LINE'), CIKTI);
    adimlar.push(performance.now() - t);
    t = performance.now();
    await s.basari('ping', {});
    pingler.push(performance.now() - t);
  }
  await plsql('D', blok('SYS.DBMS_DEBUG.ABORT_EXECUTION'), CIKTI);
  await hedef;
  console.log(`load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  console.log(`${ADET} stored function calls: ${duz.toFixed(0)} ms; in debug mode without breakpoints: ${debuglu.toFixed(0)} ms (${(debuglu / duz).toFixed(2)}x)`);
  console.log(`CONTINUE line to line: median ${median(adimlar).toFixed(2)} ms; ping: median ${median(pingler).toFixed(2)} ms (${(median(adimlar) / median(pingler)).toFixed(2)}x)`);
} finally {
  await s.kapat();
}
