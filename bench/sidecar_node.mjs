// The same work as sidecar_bench, driven from Node over the same pipe: the difference between
// the two is what the C++ client costs.   node bench/sidecar_node.mjs
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

const kok = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-node-'));
const cocuk = spawn('node', [path.join(kok, 'sidecar/index.mjs')], {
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
const cagir = (metod, params) =>
  new Promise((coz, red) => {
    const id = ++no;
    bekleyen.set(id, { coz, red });
    cocuk.stdin.write(JSON.stringify({ id, metod, params }) + '\n');
  });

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
cocuk.kill();
fs.rmSync(dizin, { recursive: true, force: true });
