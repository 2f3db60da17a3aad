// The end-to-end runner (tests/e2e/kos.mjs) on small fixture files: files run side by side as
// many at a time as asked or as the process's cores allow, each file's output printed together,
// a failed file run once more alone after the others, named as intermittent when it then passes,
// and the run failed by a file that fails twice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const BURASI = path.dirname(fileURLToPath(import.meta.url));
const KOSUCU = path.join(BURASI, '../e2e/kos.mjs');
const fikstur = (ad) => path.join(BURASI, 'e2e_kosucu', `${ad}.mjs`);

function kos(dosyalar, { isler, onek = [] } = {}) {
  const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-kosucu-'));
  const env = { ...process.env, KOSUCU_DIZIN: dizin };
  delete env.TSVDL_E2E_ISLER;
  // Inside a test process node marks the environment; the runner's own test runs start afresh.
  delete env.NODE_TEST_CONTEXT;
  if (isler !== undefined) env.TSVDL_E2E_ISLER = isler;
  const komut = [...onek, process.execPath, KOSUCU, ...dosyalar.map(fikstur)];
  const r = spawnSync(komut[0], komut.slice(1), { env, encoding: 'utf8' });
  let olaylar = [];
  try {
    olaylar = fs.readFileSync(path.join(dizin, 'olaylar'), 'utf8').trim().split('\n');
  } catch {}
  fs.rmSync(dizin, { recursive: true, force: true });
  return { kod: r.status, cikti: r.stdout + r.stderr, olaylar };
}

// The lines of the output that a file printed, by their positions: together means one block.
function bitisikMi(cikti, ad) {
  const satirlar = cikti.split('\n');
  const yerler = satirlar.flatMap((s, i) => (s.includes(`satir-${ad}-`) ? [i] : []));
  assert.equal(yerler.length, 5, `${ad} printed its five lines:\n${cikti}`);
  return satirlar.slice(yerler[0], yerler.at(-1) + 1).every((s) => !/satir-/.test(s) || s.includes(`satir-${ad}-`));
}

test('two files that can pass only side by side pass with two at a time, each one’s lines together', () => {
  const r = kos(['bulusma-a', 'bulusma-b'], { isler: '2' });
  assert.equal(r.kod, 0, r.cikti);
  assert.match(r.cikti, /# e2e: 2 files, 2 at a time/);
  assert.match(r.cikti, /# e2e: 2 of 2 files passed/);
  assert.doesNotMatch(r.cikti, /intermittent|failed twice/);
  assert.ok(bitisikMi(r.cikti, 'bulusma-a'), r.cikti);
  assert.ok(bitisikMi(r.cikti, 'bulusma-b'), r.cikti);
});

test('a failed file runs again alone after the others: intermittent when it passes, the run failed when it fails again', () => {
  const r = kos(['aralikli', 'bulusma-a', 'hep-kirik', 'bulusma-b', 'gecer'], { isler: '2' });
  assert.equal(r.kod, 1, r.cikti);
  assert.match(r.cikti, /# e2e: intermittent \(failed, then passed on its own\): \S*aralikli\.mjs\n/);
  assert.match(r.cikti, /# e2e: failed twice: \S*hep-kirik\.mjs\n/);
  assert.match(r.cikti, /# e2e: 4 of 5 files passed/);
  // Each file ran once, the two failed ones twice; the second runs come after every first run
  // ended, one at a time, in the order the files were given.
  const basla = (ad) => r.olaylar.flatMap((o, i) => (o === `basla ${ad}` ? [i] : []));
  for (const ad of ['bulusma-a', 'bulusma-b', 'gecer']) assert.equal(basla(ad).length, 1, `${ad}: ${r.olaylar}`);
  const [, ikinciAralikli] = basla('aralikli');
  const [, ikinciKirik] = basla('hep-kirik');
  assert.ok(ikinciAralikli !== undefined && ikinciKirik !== undefined, r.olaylar.join('\n'));
  assert.deepEqual(r.olaylar.slice(ikinciAralikli), ['basla aralikli', 'bit aralikli', 'basla hep-kirik', 'bit hep-kirik']);
  assert.equal(r.olaylar.slice(0, ikinciAralikli).filter((o) => o.startsWith('bit ')).length, 5, r.olaylar.join('\n'));
});

test('with one at a time every file runs after the one before it', () => {
  const r = kos(['gecer', 'aralikli'], { isler: '1' });
  assert.equal(r.kod, 0, r.cikti);
  assert.match(r.cikti, /# e2e: 2 files, 1 at a time/);
  assert.deepEqual(r.olaylar, ['basla gecer', 'bit gecer', 'basla aralikli', 'bit aralikli', 'basla aralikli', 'bit aralikli']);
  assert.match(r.cikti, /# e2e: intermittent \(failed, then passed on its own\): \S*aralikli\.mjs\n/);
});

test('without a number it runs as many at a time as the cores the process is pinned to', (t) => {
  const taskset = spawnSync('taskset', ['-c', '0', 'true']);
  if (taskset.error || taskset.status !== 0) return t.skip('taskset is not available');
  const r = kos(['gecer', 'gecer'], { onek: ['taskset', '-c', '0'] });
  assert.equal(r.kod, 0, r.cikti);
  assert.match(r.cikti, /# e2e: 2 files, 1 at a time/);
  if (os.availableParallelism() >= 2) {
    const iki = kos(['bulusma-a', 'bulusma-b'], { onek: ['taskset', '-c', '0,1'] });
    assert.equal(iki.kod, 0, iki.cikti);
    assert.match(iki.cikti, /# e2e: 2 files, 2 at a time/);
  }
});

test('a number of files at once that is no number is refused before anything runs', () => {
  for (const isler of ['0', 'iki', '-1', '2x']) {
    const r = kos(['gecer'], { isler });
    assert.equal(r.kod, 2, `${isler}: ${r.cikti}`);
    assert.match(r.cikti, /TSVDL_E2E_ISLER is a number of files at once/);
    assert.deepEqual(r.olaylar, [], isler);
  }
});

test('a run that is stopped ends the files it was running and the programs they started', async () => {
  const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-kosucu-'));
  const env = { ...process.env, KOSUCU_DIZIN: dizin, TSVDL_E2E_ISLER: '2' };
  delete env.NODE_TEST_CONTEXT;
  const kosucu = spawn(process.execPath, [KOSUCU, fikstur('bekler'), fikstur('gecer')], { env, stdio: 'ignore' });
  const bitti = new Promise((coz) => kosucu.on('exit', (kod, sinyal) => coz({ kod, sinyal })));
  const pidDosyasi = path.join(dizin, 'bekler.pid');
  await new Promise((coz) => {
    const izci = fs.watch(dizin, () => fs.existsSync(pidDosyasi) && (izci.close(), coz()));
    if (fs.existsSync(pidDosyasi)) (izci.close(), coz());
  });
  const pid = Number(fs.readFileSync(pidDosyasi, 'utf8'));
  kosucu.kill('SIGTERM');
  assert.deepEqual(await bitti, { kod: 128 + os.constants.signals.SIGTERM, sinyal: null });
  // Killed, the process is gone once its parent (killed too) no longer holds it.
  const durum = () => {
    try {
      return fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '')[0];
    } catch {
      return null;
    }
  };
  await new Promise((coz, red) => {
    let bitmedi = true;
    const son = setTimeout(() => ((bitmedi = false), red(new Error(`the program ${pid} a file started is still ${durum()}`))), 20000);
    const bak = () => {
      if (!bitmedi) return;
      if (durum() === null || durum() === 'Z') return clearTimeout(son), coz();
      setTimeout(bak, 50);
    };
    bak();
  }).finally(() => {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {}
  });
  fs.rmSync(dizin, { recursive: true, force: true });
});
