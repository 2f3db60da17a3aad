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
import { fileURLToPath, pathToFileURL } from 'node:url';
import { worksheetBagla } from './ortak.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { build } = await import(pathToFileURL(path.join(KOK, 'ui/node_modules/vite/dist/node/index.js')).href);

const SATIR = 100_000;
const PARCA = 10_000;
const BOYLAR = [200, 500, 2000, 5000, 20000, 33000, 50000];
const AD = `ESIK-${process.pid}`;

// The command road of the UI; `kanal`: a copy that finds the bridge under __tsvdlKopruKanal.
async function komutYolu(kanal) {
  const sonuc = await build({
    root: path.join(KOK, 'ui'),
    configFile: false,
    logLevel: 'silent',
    define: kanal ? { 'globalThis.__tsvdlKopru': 'globalThis.__tsvdlKopruKanal' } : {},
    build: { write: false, minify: true, lib: { entry: 'src/api/komut.ts', formats: ['iife'], name: kanal ? 'TsvdlKomutKanal' : 'TsvdlKomut' } },
  });
  return (Array.isArray(sonuc) ? sonuc[0] : sonuc).output[0].code;
}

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
const ev = path.join(dizin, 'ev');
fs.mkdirSync(ev);
let p;
try {
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(dizin, 'program-db') } });
  await kosullariKabulEt(p.sayfa);
  await worksheetBagla(p, AD);
  const olustur = await p.cagir('ws_calistir', { baglanti: AD, ws: 91, sql: 'CREATE TABLE olcum_iki (n NUMBER(10), ad VARCHAR2(30))', degiskenler: {} });
  if (!olustur.basarili) throw new Error(JSON.stringify(olustur.govde));
  for (let bas = 0; bas < SATIR; bas += PARCA) {
    const satirlar = Array.from({ length: PARCA }, (_, j) => [String(bas + j + 1), `satır ${bas + j + 1}`]);
    const r = await p.cagir('veri_ice_aktar', { baglanti: AD, sql: 'INSERT INTO "HR"."OLCUM_IKI" ("N", "AD") VALUES (:1, :2)', satirlar });
    if (!r.basarili) throw new Error(JSON.stringify(r.govde));
  }
  await p.sayfa.addScriptTag({ content: await komutYolu(false) });
  await p.sayfa.evaluate(() => {
    window.__tsvdlKopruKanal = Promise.resolve(window.__tsvdlKopru).then(
      (k) => new Proxy(k, { get: (h, ad) => (ad === 'invokeSemadan' || ad === 'buyukYanit' ? undefined : h[ad]) }),
    );
  });
  await p.sayfa.addScriptTag({ content: await komutYolu(true) });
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
