// The simulated database's own share of a batch compile, without the back end and the sidecar's
// pipe: the statements `toplu_derle` sends for 500 invalid procedures in 20 owners (one
// ALTER … COMPILE per object, one read-back per owner), against the small request the sidecar
// benchmark times (select 1 from dual), through the driver the sidecar script uses. Prints the
// microseconds per call of each, in wall-clock and in this process's CPU time (less disturbed
// by other work on the machine), and the rate of compile calls as a share of the small-request
// rate. With a folder argument the simulation's modules are loaded from there (another checkout
// of sidecar/benzetim), so two versions can be measured in one run:
//
//   node bench/derle_bench_benzetim.mjs [benzetim-folder] [rounds]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath, pathToFileURL } from 'node:url';

const BURASI = path.dirname(fileURLToPath(import.meta.url));
const klasor = path.resolve(process.argv[2] ?? path.join(BURASI, '../sidecar/benzetim'));
const tur = Number(process.argv[3] ?? 5);
const OBJE = 500;
const SAHIP = 20;

const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-derle-bench-'));
process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
const surucu = (await import(pathToFileURL(path.join(klasor, 'surucu.mjs')).href)).default;

const sahipAdi = (i) => `SAHIP${String((i % SAHIP) + 1).padStart(2, '0')}`;
const tohumla = () => execFileSync(process.execPath, [path.join(BURASI, 'derle_tohum.mjs'), 'TSVDL', String(OBJE), String(SAHIP)], { env: process.env });

const b = await surucu.getConnection({ user: 'system', password: 'manager', connectString: 'localhost:1521/TSVDL' });
tohumla();
const geriOkuma = "SELECT object_name n, object_type t FROM all_objects WHERE owner = :o AND status = 'INVALID'";

async function toplu() {
  for (let i = 0; i < OBJE; i++) await b.execute(`ALTER PROCEDURE "${sahipAdi(i)}"."DRL_${i}" COMPILE`);
  for (let s = 0; s < SAHIP; s++) {
    const r = await b.execute(geriOkuma, { o: sahipAdi(s) }, { maxRows: 1000000 });
    if (r.rows.length) throw new Error(`still invalid: ${JSON.stringify(r.rows[0])}`);
  }
}

async function kucuk(n) {
  for (let i = 0; i < n; i++) await b.execute('select 1 as n from dual');
}

const olc = async (fn) => {
  const bas = process.hrtime.bigint();
  const cpu = process.cpuUsage();
  await fn();
  const c = process.cpuUsage(cpu);
  return { duvar: Number(process.hrtime.bigint() - bas) / 1000, cpu: c.user + c.system };
};
const bol = (x, n) => ({ duvar: x.duvar / n, cpu: x.cpu / n });

await toplu();
await kucuk(2000);
const toplular = [];
const kucukler = [];
for (let r = 0; r < tur; r++) {
  tohumla();
  toplular.push(bol(await olc(toplu), OBJE + SAHIP));
  kucukler.push(bol(await olc(() => kucuk(OBJE + SAHIP)), OBJE + SAHIP));
}
await b.close();
fs.rmSync(dizin, { recursive: true, force: true });

const orta = (l, k) => l.map((x) => x[k]).sort((x, y) => x - y)[Math.floor(l.length / 2)];
const satir = (k) => {
  const t = orta(toplular, k);
  const n = orta(kucukler, k);
  return `toplu_derle ${t.toFixed(1)} µs/call, small request ${n.toFixed(1)} µs/call, ratio ${(n / t).toFixed(2)}`;
};
console.log(`${klasor}\n  wall: ${satir('duvar')}\n  cpu:  ${satir('cpu')}`);
