// By hand: 100,000 rows read from the page of the real program's window, against the sidecar
// alone streaming the same table at the same page size.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/sayfa_satirlari.mjs [runs]
//   TSVDL_PROGRAM=build/tessaravondel TSVDL_ESKI=<other>/build/tessaravondel node bench/sayfa_satirlari.mjs [runs]
//
// The page reads through the UI's own road: `komutCagir` (bundled from ui/src/api/komut.ts as it
// ships, bridge and reply decoding included) calling `ws_calistir` and then `ws_devam` until the
// result ends, at pages of 500 and of 5000. The sidecar alone is this tree's sidecar script
// driven over its pipe (`sorgulaAkisli` + `devamOku`) against its own simulated database holding
// the same two-column table. The page reads three times: one page at a time, and one page ahead as
// the worksheet reads (the next `ws_devam` sent before the page in hand is handled, never two in
// flight), and one page ahead once more with every answer carried inside the web channel's own
// message (the same bundle, given a bridge without the large-answer road), the road pages took
// before the page read large answers from the program's scheme. All alternate, each figure is the
// median of the runs, and the page's times are printed as ratios to the sidecar's measured in the
// same run; also the time to the first page in each (the first rows on screen).
//
// With TSVDL_ESKI, a second build runs beside the first, each in its own window on its own
// database, its page code bundled from the tree it was built from (TSVDL_ESKI_KOK; by default the
// folder above its build folder). The two take turns after every sidecar run, and each read of
// the new build is also printed as a ratio to the same read of the old one.
//
// With TSVDL_PROFIL=<file>, one more read (pages of 500, one ahead) runs under the page's CPU
// profiler; the profile is written to the file (for DevTools) and its heaviest functions by self
// time are printed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { cocukBaslat, sayfaProfili } from './ortak.mjs';
import { tabloluProgram } from './sayfa_ortak.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

const SATIR = 100_000;
const KOSU = Number(process.argv[2] ?? 5);
const SAYFALAR = [500, 5000];
const AD = `SAYFA-${process.pid}`;
const satirUret = (i) => [String(i + 1), `satır ${i + 1}`];
const ortanca = (l) => [...l].sort((a, b) => a - b)[Math.floor(l.length / 2)];


async function sidecarAkisi(c, sayfa) {
  const bas = performance.now();
  let r = await c.cagir('sorgulaAkisli', { ad: 'B0', sql: 'select n, ad from olcum_iki', degiskenler: {}, ilk: sayfa, tampon: sayfa });
  const ilk = performance.now() - bas;
  let n = r.satirlar.length;
  while (!r.bitti) {
    r = await c.cagir('devamOku', { ad: 'B0', adet: sayfa });
    n += r.satirlar.length;
  }
  if (n !== SATIR) throw new Error(`sidecar streamed ${n} rows, expected ${SATIR}`);
  return { ilk, toplam: performance.now() - bas };
}

// In the page: the whole table through komutCagir, the first page's time and the total; with
// `onden`, the page after the one in hand is asked for before that one is counted.
const sayfaAkisi = (p, sayfa, onden, kanal = false) =>
  p.sayfa.evaluate(
    async (ad, sayfa, beklenen, onden, kanal) => {
      const { komutCagir } = kanal ? window.TsvdlKomutKanal : window.TsvdlKomut;
      const devam = () => komutCagir('ws_devam', { baglanti: ad, ws: 91, adet: sayfa });
      const bas = performance.now();
      let r = await komutCagir('ws_calistir', { baglanti: ad, ws: 91, sql: 'SELECT n, ad FROM olcum_iki', degiskenler: {}, ilk: sayfa, tampon: sayfa, onayli: true });
      const ilk = performance.now() - bas;
      let sonraki = onden && !r.bitti ? devam() : null;
      let n = r.satirlar.length;
      while (!r.bitti) {
        r = await (sonraki ?? devam());
        sonraki = onden && !r.bitti ? devam() : null;
        n += r.satirlar.length;
      }
      if (n !== beklenen) throw new Error(`the page read ${n} rows, expected ${beklenen}`);
      return { ilk, toplam: performance.now() - bas };
    },
    AD,
    sayfa,
    SATIR,
    onden,
    kanal,
  );

const dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-sayfa-'));
const eskiYol = process.env.TSVDL_ESKI ? path.resolve(process.env.TSVDL_ESKI) : null;
const yapilar = [
  ...(eskiYol ? [{ ad: 'old', program: eskiYol, kok: path.resolve(process.env.TSVDL_ESKI_KOK ?? path.join(path.dirname(eskiYol), '..')) }] : []),
  { ad: eskiYol ? 'new' : 'page', program: undefined, kok: KOK },
];
const sc = cocukBaslat(path.join(KOK, 'sidecar/index.mjs'), path.join(dizin, 'sidecar-db'));
try {
  await sc.cagir('baglan', { ad: 'B0', kullanici: 'hr', sifre: 'hr', baglantiDizesi: 'localhost:1521/TSVDL' });
  await sc.cagir('sorgula', { ad: 'B0', sql: 'create table olcum_iki (n number(10), ad varchar2(30))' });
  await sc.cagir('topluEkle', { ad: 'B0', sql: 'insert into olcum_iki values (:1, :2)', satirlar: Array.from({ length: SATIR }, (_, i) => satirUret(i)) });

  for (const y of yapilar) {
    const d = path.join(dizin, y.ad);
    fs.mkdirSync(path.join(d, 'ev'), { recursive: true });
    y.p = await tabloluProgram(d, AD, SATIR, { program: y.program, kok: y.kok });
  }

  // One unmeasured pass of each, so that all have their code compiled and caches warm.
  for (const sayfa of SAYFALAR) {
    await sidecarAkisi(sc, sayfa);
    for (const { p } of yapilar) {
      await sayfaAkisi(p, sayfa, false);
      await sayfaAkisi(p, sayfa, true);
      await sayfaAkisi(p, sayfa, true, true);
    }
  }
  const bos = () => ({ sayfa: [], ilk: [], onden: [], ondenIlk: [], kanal: [], kanalIlk: [] });
  const olcum = Object.fromEntries(SAYFALAR.map((s) => [s, { sidecar: [], sidecarIlk: [], yapi: yapilar.map(bos) }]));
  for (let i = 0; i < KOSU; i++) {
    for (const sayfa of SAYFALAR) {
      const o = olcum[sayfa];
      const y = await sidecarAkisi(sc, sayfa);
      o.sidecar.push(y.toplam);
      o.sidecarIlk.push(y.ilk);
      // the builds take turns in first place, and so do each page's three reads: whichever
      // follows the sidecar's run (or another read) must not always be the same one
      for (let b = 0; b < yapilar.length; b++) {
        const k = (i + b) % yapilar.length;
        const { p } = yapilar[k];
        const m = o.yapi[k];
        const okumalar = [
          [false, false, m.sayfa, m.ilk],
          [true, false, m.onden, m.ondenIlk],
          [true, true, m.kanal, m.kanalIlk],
        ];
        for (let j = 0; j < okumalar.length; j++) {
          const [onden, kanal, toplam, ilk] = okumalar[(i + j) % okumalar.length];
          const r = await sayfaAkisi(p, sayfa, onden, kanal);
          toplam.push(r.toplam);
          ilk.push(r.ilk);
        }
      }
    }
  }
  if (process.env.TSVDL_PROFIL) await sayfaProfili(yapilar.at(-1).p.sayfa, process.env.TSVDL_PROFIL, () => sayfaAkisi(yapilar.at(-1).p, 500, true));
  const ms = (x) => `${x.toFixed(0).padStart(5)} ms`;
  console.log(`${SATIR} rows × 2 columns, median of ${KOSU} runs`);
  for (const sayfa of SAYFALAR) {
    const o = olcum[sayfa];
    const s = ortanca(o.sidecar);
    console.log(`pages of ${String(sayfa).padStart(4)}: sidecar alone ${ms(s)}, first page ${ortanca(o.sidecarIlk).toFixed(1)} ms`);
    const medyan = o.yapi.map((m) => Object.fromEntries(Object.entries(m).map(([k, v]) => [k, ortanca(v)])));
    medyan.forEach((m, k) => {
      const oran = (alan) => {
        const eski = yapilar.length > 1 && k > 0 ? ` = ${(m[alan] / medyan[0][alan]).toFixed(2)} of old` : '';
        return `${ms(m[alan])} (${(m[alan] / s).toFixed(2)}x${eski})`;
      };
      console.log(
        `  ${yapilar[k].ad.padEnd(4)} page ${oran('sayfa')}  one ahead ${oran('onden')}  one ahead, channel only ${oran('kanal')}\n` +
          `       first page: page ${m.ilk.toFixed(1)} ms, one ahead ${m.ondenIlk.toFixed(1)} ms, channel only ${m.kanalIlk.toFixed(1)} ms`,
      );
    });
  }
} finally {
  for (const { p } of yapilar) await p?.kapat();
  await sc.bitir();
  fs.rmSync(dizin, { recursive: true, force: true });
}
