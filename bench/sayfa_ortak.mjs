// What the benchmarks of row pages share: the UI's command road, bundled from ui/src/api/komut.ts
// as it ships (of this tree, or of the tree another build was made from), put into a window's page
// twice. window.TsvdlKomut takes the road the UI takes
// (large answers from the program's scheme); window.TsvdlKomutKanal is the same bundle given a
// bridge without the large-answer road, so every answer comes inside the web channel's message.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { worksheetBagla } from './ortak.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { build } = await import(pathToFileURL(path.join(KOK, 'ui/node_modules/vite/dist/node/index.js')).href);
// the end-to-end helpers read the program's path when they load
if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');

async function komutYolu(kanal, kok) {
  const sonuc = await build({
    root: path.join(kok, 'ui'),
    configFile: false,
    logLevel: 'silent',
    define: kanal ? { 'globalThis.__tsvdlKopru': 'globalThis.__tsvdlKopruKanal' } : {},
    build: { write: false, minify: true, lib: { entry: 'src/api/komut.ts', formats: ['iife'], name: kanal ? 'TsvdlKomutKanal' : 'TsvdlKomut' } },
  });
  return (Array.isArray(sonuc) ? sonuc[0] : sonuc).output[0].code;
}

export async function komutYollariniKur(sayfa, kok = KOK) {
  await sayfa.addScriptTag({ content: await komutYolu(false, kok) });
  // without `buyukYanit` the road marks no call; `semadanOku` is where an older tree's road sent
  // its mark, in a message of its own
  await sayfa.evaluate(() => {
    window.__tsvdlKopruKanal = Promise.resolve(window.__tsvdlKopru).then(
      (k) => new Proxy(k, { get: (h, ad) => (ad === 'semadanOku' || ad === 'buyukYanit' ? undefined : h[ad]) }),
    );
  });
  await sayfa.addScriptTag({ content: await komutYolu(true, kok) });
}

// The real program on its own simulated database in `dizin`, its worksheet 91 connected as `ad`
// to a table olcum_iki (n, ad) of `satir` rows loaded through the worksheet's import, and both
// command roads in its page. `program` and `kok` name another build and the tree its page code
// comes from; by default TSVDL_PROGRAM and this tree.
export async function tabloluProgram(dizin, ad, satir, { program, kok = KOK } = {}) {
  const p = await programiBaslat({ ev: path.join(dizin, 'ev'), program, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(dizin, 'program-db') } });
  await kosullariKabulEt(p.sayfa);
  await worksheetBagla(p, ad);
  const olustur = await p.cagir('ws_calistir', { baglanti: ad, ws: 91, sql: 'CREATE TABLE olcum_iki (n NUMBER(10), ad VARCHAR2(30))', degiskenler: {} });
  if (!olustur.basarili) throw new Error(JSON.stringify(olustur.govde));
  const PARCA = 10_000;
  for (let bas = 0; bas < satir; bas += PARCA) {
    const satirlar = Array.from({ length: Math.min(PARCA, satir - bas) }, (_, j) => [String(bas + j + 1), `satır ${bas + j + 1}`]);
    const r = await p.cagir('veri_ice_aktar', { baglanti: ad, sql: 'INSERT INTO "HR"."OLCUM_IKI" ("N", "AD") VALUES (:1, :2)', satirlar });
    if (!r.basarili) throw new Error(JSON.stringify(r.govde));
  }
  await komutYollariniKur(p.sayfa, kok);
  return p;
}
