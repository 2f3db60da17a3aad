// The same work as sidecar_bench, driven from Node over the same pipe: the difference between
// the two is what the C++ client costs.   node bench/sidecar_node.mjs
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { cocukBaslat } from './ortak.mjs';

const kok = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-node-'));
const { cagir, bitir } = cocukBaslat(path.join(kok, 'sidecar/index.mjs'), dizin);

const hr = { kullanici: 'hr', sifre: 'hr', baglantiDizesi: 'localhost:1521/TSVDL' };
for (let i = 0; i < 8; i++) await cagir('baglan', { ...hr, ad: `B${i}` });
await cagir('sorgula', { ad: 'B0', sql: 'create table olcum_satirlari (n number(10))' });
const satirlar = Array.from({ length: 200000 }, (_, i) => [String(i + 1)]);
await cagir('topluEkle', { ad: 'B0', sql: 'insert into olcum_satirlari values (:1)', satirlar });

async function kucuk(is, adet) {
  const bas = performance.now();
  await Promise.all(
    Array.from({ length: is }, async (_, k) => {
      for (let i = 0; i < adet; i++) await cagir('sorgula', { ad: `B${k}`, sql: 'select 1 as n from dual' });
    }),
  );
  return (is * adet * 1000) / (performance.now() - bas);
}
console.log(`small requests, 1 caller:  ${kucuk.length && (await kucuk(1, 1000)).toFixed(0)}/s`);
console.log(`small requests, 8 callers: ${(await kucuk(8, 300)).toFixed(0)}/s`);
const bas = performance.now();
let n = 0;
let r = await cagir('sorgulaAkisli', { ad: 'B0', sql: 'select n from olcum_satirlari', ilk: 5000 });
n += r.satirlar.length;
while (!r.bitti) {
  r = await cagir('devamOku', { ad: 'B0', adet: 5000 });
  n += r.satirlar.length;
}
console.log(`streamed rows: ${((n * 1000) / (performance.now() - bas)).toFixed(0)}/s (${n} rows)`);
await bitir();
fs.rmSync(dizin, { recursive: true, force: true });
