// Runs the end-to-end files, as many at once as the machine has cores for this process (a run
// pinned to two cores runs two), each in its own test process; a file's output is printed whole
// when it ends, so files running side by side do not mix their lines. A file that fails is run
// once more on its own, after the others, with nothing beside it; one that passes then is named
// as intermittent at the end, so the fault stays visible without stopping every other result
// from counting. A file that fails twice fails the run.
//
// TSVDL_E2E_ISLER sets how many files run at once (1: one after another).
import { spawn } from 'node:child_process';
import os from 'node:os';
import { performance } from 'node:perf_hooks';

const dosyalar = process.argv.slice(2);
if (dosyalar.length === 0) {
  console.error('kos.mjs: no test files given');
  process.exit(2);
}

function isSayisi() {
  const verilen = process.env.TSVDL_E2E_ISLER;
  if (verilen !== undefined && verilen !== '') {
    if (!/^[1-9][0-9]*$/.test(verilen)) {
      console.error(`kos.mjs: TSVDL_E2E_ISLER is a number of files at once, not "${verilen}"`);
      process.exit(2);
    }
    return Number(verilen);
  }
  // The cores this process may run on: the affinity mask, not the machine's count.
  return os.availableParallelism();
}
const isler = Math.min(isSayisi(), dosyalar.length);

// A failing file may print a great deal (the program's whole error output): what is kept of one
// file's output is bounded, its beginning and its end.
const BAS_SINIRI = 256 * 1024;
const SON_SINIRI = 1024 * 1024;
function ciktiTutucu() {
  const bas = [];
  let basBoy = 0;
  let son = [];
  let sonBoy = 0;
  let atlanan = 0;
  return {
    ekle(parca) {
      if (basBoy < BAS_SINIRI) {
        const al = parca.subarray(0, BAS_SINIRI - basBoy);
        bas.push(al);
        basBoy += al.length;
        parca = parca.subarray(al.length);
      }
      if (parca.length === 0) return;
      son.push(parca);
      sonBoy += parca.length;
      while (sonBoy - son[0].length >= SON_SINIRI) {
        sonBoy -= son[0].length;
        atlanan += son.shift().length;
      }
    },
    metin() {
      const orta = atlanan ? [Buffer.from(`\n# e2e: … ${atlanan} bytes of output left out …\n`)] : [];
      return Buffer.concat([...bas, ...orta, ...son]);
    },
  };
}

// Each file runs as the leader of a process group of its own: a run that is stopped ends every
// file's test process and the programs they started with it.
const cocuklar = new Set();
for (const sinyal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(sinyal, () => {
    for (const c of cocuklar) {
      try {
        process.kill(-c.pid, 'SIGKILL');
      } catch {}
    }
    process.exit(128 + os.constants.signals[sinyal]);
  });
}

// Runs one file; its output goes straight through when it runs alone, else is kept and printed
// whole at its end. Resolves to whether it passed.
function calistir(dosya, tek) {
  return new Promise((coz) => {
    const bas = performance.now();
    const c = spawn(process.execPath, ['--test', dosya], { stdio: tek ? 'inherit' : ['ignore', 'pipe', 'pipe'], detached: true });
    cocuklar.add(c);
    const tutucu = ciktiTutucu();
    if (!tek) {
      c.stdout.on('data', (d) => tutucu.ekle(d));
      c.stderr.on('data', (d) => tutucu.ekle(d));
    }
    c.on('error', (e) => tutucu.ekle(Buffer.from(`${e.message}\n`)));
    c.on('close', (kod) => {
      cocuklar.delete(c);
      const gecti = kod === 0;
      const sure = ((performance.now() - bas) / 1000).toFixed(1);
      if (!tek) process.stdout.write(tutucu.metin());
      console.log(`# e2e: ${dosya} ${gecti ? 'passed' : 'failed'} (${sure} s)`);
      coz(gecti);
    });
  });
}

const kalan = [];
let sira = 0;
async function isci() {
  while (sira < dosyalar.length) {
    const d = dosyalar[sira++];
    if (!(await calistir(d, isler === 1))) kalan.push(d);
  }
}
console.log(`# e2e: ${dosyalar.length} files, ${isler} at a time`);
await Promise.all(Array.from({ length: isler }, isci));

const aralikli = [];
const basarisiz = [];
for (const d of dosyalar.filter((x) => kalan.includes(x))) {
  console.log(`# e2e: ${d} failed; running it once more on its own`);
  (await calistir(d, true) ? aralikli : basarisiz).push(d);
}
if (aralikli.length) console.log(`# e2e: intermittent (failed, then passed on its own): ${aralikli.join(', ')}`);
if (basarisiz.length) console.log(`# e2e: failed twice: ${basarisiz.join(', ')}`);
console.log(`# e2e: ${dosyalar.length - kalan.length + aralikli.length} of ${dosyalar.length} files passed`);
process.exit(basarisiz.length ? 1 : 0);
