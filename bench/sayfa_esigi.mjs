// By hand: where large answers start to pay for the program's scheme. One `ws_devam` of n rows
// from an open result, read from the page through the UI's own road (`komutCagir`, bundled as it
// ships), once with answers from YanitDeposu::ESIK bytes on fetched from the scheme and once with
// every answer inside the web channel's message; the two alternate, twice each, and each figure
// is the median call time.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/sayfa_esigi.mjs
//
// An answer below the threshold takes the channel on both; the comparison above it tells whether
// the threshold sits where the scheme starts to win.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { tabloluProgram } from './sayfa_ortak.mjs';


const SATIR = 100_000;
const BOYLAR = [200, 500, 2000, 5000, 20000, 33000, 50000];
const AD = `ESIK-${process.pid}`;


// In the page: the median time of `ws_devam` of n rows; a page cut short by the end of the result
// is not counted, and the result is opened again.
const olc = (p, n, kanal) =>
  p.sayfa.evaluate(
    async (ad, n, kanal) => {
      const { komutCagir } = kanal ? window.TsvdlKomutKanal : window.TsvdlKomut;
      const sureler = [];
      let boy = 0;
      let bitti = true;
      while (sureler.length < 9) {
        if (bitti) await komutCagir('ws_calistir', { baglanti: ad, ws: 91, sql: 'SELECT n, ad FROM olcum_iki', degiskenler: {}, ilk: 1, tampon: n, onayli: true });
        const bas = performance.now();
        const r = await komutCagir('ws_devam', { baglanti: ad, ws: 91, adet: n });
        const sure = performance.now() - bas;
        bitti = r.bitti;
        if (r.satirlar.length < n) continue;
        sureler.push(sure);
        boy = JSON.stringify(r).length;
      }
      sureler.sort((a, b) => a - b);
      return { ms: sureler[4], boy };
    },
    AD,
    n,
    kanal,
  );

const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-esik-'));
fs.mkdirSync(path.join(dizin, 'ev'));
let p;
try {
  p = await tabloluProgram(dizin, AD, SATIR);
  console.log('rows   answer     scheme from threshold   channel only');
  for (const n of BOYLAR) {
    const s1 = await olc(p, n, false);
    const k1 = await olc(p, n, true);
    const s2 = await olc(p, n, false);
    const k2 = await olc(p, n, true);
    const f = (a, b) => `${a.ms.toFixed(1).padStart(6)} ${b.ms.toFixed(1).padStart(6)} ms`;
    console.log(`${String(n).padStart(5)} ${(s1.boy / 1024).toFixed(0).padStart(6)} KB   ${f(s1, s2)}        ${f(k1, k2)}`);
  }
} finally {
  await p?.kapat();
  fs.rmSync(dizin, { recursive: true, force: true });
}
