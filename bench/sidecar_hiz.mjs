// The sidecar's own speed against the simulated database, run by hand:
//   node bench/sidecar_hiz.mjs [OTHER_SIDECAR_DIR]
// Measures, for this tree's sidecar and (when given) another copy of the sidecar folder in the
// same run: rows per second of a streamed two-column table at pages of 500 and 5000, and small
// requests per second against an echo child that answers each line at once (bench/yanki_cocuk.mjs),
// and how long the first page of 500 of the 100,000-row table takes to come back.
// The two sidecars and the echo child take turns in every run; figures are medians of the runs.
// Every figure is also printed as a ratio, so runs on different machines compare.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { cocukBaslat } from './ortak.mjs';

const kok = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const SATIR = 100_000;
const KUCUK = 2000;
const TEKRAR = 7;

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

// A sidecar started on a database of its own that holds the streamed table.
async function hazirla(sidecarDizini) {
  const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-hiz-'));
  const c = cocukBaslat(path.join(sidecarDizini, 'index.mjs'), dizin);
  await c.cagir('baglan', { ad: 'B0', kullanici: 'hr', sifre: 'hr', baglantiDizesi: 'localhost:1521/TSVDL' });
  await c.cagir('sorgula', { ad: 'B0', sql: 'create table olcum_iki (n number(10), ad varchar2(30))' });
  const satirlar = Array.from({ length: SATIR }, (_, i) => [String(i + 1), `satır ${i + 1}`]);
  await c.cagir('topluEkle', { ad: 'B0', sql: 'insert into olcum_iki values (:1, :2)', satirlar });
  await kucukIstekler(c, { ad: 'B0', sql: 'select 1 as n from dual' }); // warm-up
  await akis(c, 500);
  return {
    c,
    olcumler: { kucuk: [], s500: [], s5000: [], ilkSayfa: [] },
    bitir: async () => {
      await c.bitir();
      fs.rmSync(dizin, { recursive: true, force: true });
    },
  };
}

const ortanca = (l) => [...l].sort((a, b) => a - b)[Math.floor(l.length / 2)];

// The echo child and the sidecars take turns within each run, so that a change of the machine's
// load during the run falls on all of them; each figure is the median of the runs.
const yankiCocugu = cocukBaslat(path.join(kok, 'bench/yanki_cocuk.mjs'), os.tmpdir());
await kucukIstekler(yankiCocugu, {});
const yankiOlcumleri = [];
const sidecarlar = [await hazirla(path.join(kok, 'sidecar'))];
if (process.argv[2]) sidecarlar.push(await hazirla(path.resolve(process.argv[2])));
try {
  for (let i = 0; i < TEKRAR; i++) {
    yankiOlcumleri.push(await kucukIstekler(yankiCocugu, { ad: 'B0', sql: 'select 1 as n from dual' }));
    for (const { c, olcumler } of sidecarlar) {
      olcumler.kucuk.push(await kucukIstekler(c, { ad: 'B0', sql: 'select 1 as n from dual' }));
      olcumler.s500.push(await akis(c, 500, olcumler.ilkSayfa));
      olcumler.s5000.push(await akis(c, 5000));
    }
  }
} finally {
  await yankiCocugu.bitir();
  for (const s of sidecarlar) await s.bitir();
}
const yankiHizi = ortanca(yankiOlcumleri);
const [bu, oteki] = sidecarlar.map(({ olcumler }) => ({ kucuk: ortanca(olcumler.kucuk), s500: ortanca(olcumler.s500), s5000: ortanca(olcumler.s5000), ilkSayfa: ortanca(olcumler.ilkSayfa) }));
const f = (x) => x.toFixed(0).padStart(8);
console.log(`median of ${TEKRAR} runs; echo child: ${f(yankiHizi)} requests/s`);
for (const [ad, s] of [['this tree', bu], ['other', oteki]]) {
  if (!s) continue;
  console.log(`${ad.padEnd(10)} small: ${f(s.kucuk)}/s (cost ${(yankiHizi / s.kucuk).toFixed(2)}x echo)  rows/s pages of 500: ${f(s.s500)}  of 5000: ${f(s.s5000)}  first page of 500: ${s.ilkSayfa.toFixed(1)} ms`);
}
if (oteki) {
  console.log(`this tree / other: small requests ${(bu.kucuk / oteki.kucuk).toFixed(2)}x, rows/s at 500 ${(bu.s500 / oteki.s500).toFixed(2)}x, at 5000 ${(bu.s5000 / oteki.s5000).toFixed(2)}x, first page latency ${(bu.ilkSayfa / oteki.ilkSayfa).toFixed(2)}x`);
}
