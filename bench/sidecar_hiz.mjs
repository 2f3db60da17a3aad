// The sidecar's own speed against the simulated database, run by hand:
//   node bench/sidecar_hiz.mjs [OTHER_SIDECAR_DIR]
// Measures, for this tree's sidecar and (when given) another copy of the sidecar folder in the
// same run: rows per second of a streamed two-column table at pages of 500 and 5000, and small
// requests per second against an echo child that answers each line at once (bench/yanki_cocuk.mjs),
// and how long the first page of 500 of the 100,000-row table takes to come back (median of the runs).
// Every figure is also printed as a ratio, so runs on different machines compare.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

const kok = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const SATIR = 100_000;
const KUCUK = 2000;
const TEKRAR = 3;

function cocukBaslat(betik, dizin) {
  const cocuk = spawn(process.execPath, [betik], {
    env: { ...process.env, NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: dizin },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const bekleyen = new Map();
  let no = 0;
  readline.createInterface({ input: cocuk.stdout }).on('line', (s) => {
    const y = JSON.parse(s);
    const b = bekleyen.get(y.id);
    bekleyen.delete(y.id);
    if (y.hata) b.red(new Error(y.hata));
    else b.coz(y.sonuc);
  });
  const cagir = (metod, params) => new Promise((coz, red) => {
    const id = ++no;
    bekleyen.set(id, { coz, red });
    cocuk.stdin.write(`${JSON.stringify({ id, metod, params })}\n`);
  });
  return { cagir, bitir: () => new Promise((r) => { cocuk.once('exit', r); cocuk.stdin.end(); }) };
}

async function kucukIstekler(c, params) {
  const bas = performance.now();
  for (let i = 0; i < KUCUK; i++) await c.cagir('sorgula', params);
  return (KUCUK * 1000) / (performance.now() - bas);
}

async function akis(c, sayfa, ilkSureler) {
  const bas = performance.now();
  let n = 0;
  let r = await c.cagir('sorgulaAkisli', { ad: 'B0', sql: 'select n, ad from olcum_iki', ilk: sayfa });
  ilkSureler?.push(performance.now() - bas);
  n += r.satirlar.length;
  while (!r.bitti) {
    r = await c.cagir('devamOku', { ad: 'B0', adet: sayfa });
    n += r.satirlar.length;
  }
  if (n !== SATIR) throw new Error(`streamed ${n} rows, expected ${SATIR}`);
  return (n * 1000) / (performance.now() - bas);
}

async function olc(sidecarDizini) {
  const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-hiz-'));
  try {
    const c = cocukBaslat(path.join(sidecarDizini, 'index.mjs'), dizin);
    await c.cagir('baglan', { ad: 'B0', kullanici: 'hr', sifre: 'hr', baglantiDizesi: 'localhost:1521/TSVDL' });
    await c.cagir('sorgula', { ad: 'B0', sql: 'create table olcum_iki (n number(10), ad varchar2(30))' });
    const satirlar = Array.from({ length: SATIR }, (_, i) => [String(i + 1), `satır ${i + 1}`]);
    await c.cagir('topluEkle', { ad: 'B0', sql: 'insert into olcum_iki values (:1, :2)', satirlar });
    const sonuc = { kucuk: 0, s500: 0, s5000: 0, ilkSayfa: 0 };
    const ilkSureler = [];
    await kucukIstekler(c, { ad: 'B0', sql: 'select 1 as n from dual' }); // warm-up
    for (let i = 0; i < TEKRAR; i++) {
      sonuc.kucuk = Math.max(sonuc.kucuk, await kucukIstekler(c, { ad: 'B0', sql: 'select 1 as n from dual' }));
      sonuc.s500 = Math.max(sonuc.s500, await akis(c, 500, ilkSureler));
      sonuc.s5000 = Math.max(sonuc.s5000, await akis(c, 5000));
    }
    await c.bitir();
    ilkSureler.sort((a, b) => a - b);
    sonuc.ilkSayfa = ilkSureler[Math.floor(ilkSureler.length / 2)];
    return sonuc;
  } finally {
    fs.rmSync(dizin, { recursive: true, force: true });
  }
}

async function yanki() {
  const c = cocukBaslat(path.join(kok, 'bench/yanki_cocuk.mjs'), os.tmpdir());
  await kucukIstekler(c, {});
  let en = 0;
  for (let i = 0; i < TEKRAR; i++) en = Math.max(en, await kucukIstekler(c, { ad: 'B0', sql: 'select 1 as n from dual' }));
  await c.bitir();
  return en;
}

const yankiHizi = await yanki();
const bu = await olc(path.join(kok, 'sidecar'));
const oteki = process.argv[2] ? await olc(path.resolve(process.argv[2])) : null;
const f = (x) => x.toFixed(0).padStart(8);
console.log(`echo child: ${f(yankiHizi)} requests/s`);
for (const [ad, s] of [['this tree', bu], ['other', oteki]]) {
  if (!s) continue;
  console.log(`${ad.padEnd(10)} small: ${f(s.kucuk)}/s (cost ${(yankiHizi / s.kucuk).toFixed(2)}x echo)  rows/s pages of 500: ${f(s.s500)}  of 5000: ${f(s.s5000)}  first page of 500: ${s.ilkSayfa.toFixed(1)} ms`);
}
if (oteki) {
  console.log(`this tree / other: small requests ${(bu.kucuk / oteki.kucuk).toFixed(2)}x, rows/s at 500 ${(bu.s500 / oteki.s500).toFixed(2)}x, at 5000 ${(bu.s5000 / oteki.s5000).toFixed(2)}x, first page latency ${(bu.ilkSayfa / oteki.ilkSayfa).toFixed(2)}x`);
}
