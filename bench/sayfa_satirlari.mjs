// By hand: 100,000 rows read from the page of the real program's window, against the sidecar
// alone streaming the same table at the same page size.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/sayfa_satirlari.mjs [runs]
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
fs.mkdirSync(path.join(dizin, 'ev'));
const sc = cocukBaslat(path.join(KOK, 'sidecar/index.mjs'), path.join(dizin, 'sidecar-db'));
let p;
try {
  await sc.cagir('baglan', { ad: 'B0', kullanici: 'hr', sifre: 'hr', baglantiDizesi: 'localhost:1521/TSVDL' });
  await sc.cagir('sorgula', { ad: 'B0', sql: 'create table olcum_iki (n number(10), ad varchar2(30))' });
  await sc.cagir('topluEkle', { ad: 'B0', sql: 'insert into olcum_iki values (:1, :2)', satirlar: Array.from({ length: SATIR }, (_, i) => satirUret(i)) });

  p = await tabloluProgram(dizin, AD, SATIR);

  // One unmeasured pass of each, so that both have their code compiled and caches warm.
  for (const sayfa of SAYFALAR) {
    await sidecarAkisi(sc, sayfa);
    await sayfaAkisi(p, sayfa, false);
    await sayfaAkisi(p, sayfa, true);
    await sayfaAkisi(p, sayfa, true, true);
  }
  const olcum = Object.fromEntries(SAYFALAR.map((s) => [s, { sidecar: [], sidecarIlk: [], sayfa: [], ilk: [], onden: [], ondenIlk: [], kanal: [], kanalIlk: [] }]));
  for (let i = 0; i < KOSU; i++) {
    for (const sayfa of SAYFALAR) {
      const o = olcum[sayfa];
      const y = await sidecarAkisi(sc, sayfa);
      o.sidecar.push(y.toplam);
      o.sidecarIlk.push(y.ilk);
      // the page's three reads take turns in first place: whichever follows the sidecar's run
      // (or another read) must not always be the same one
      const okumalar = [
        [false, false, o.sayfa, o.ilk],
        [true, false, o.onden, o.ondenIlk],
        [true, true, o.kanal, o.kanalIlk],
      ];
      for (let j = 0; j < okumalar.length; j++) {
        const [onden, kanal, toplam, ilk] = okumalar[(i + j) % okumalar.length];
        const r = await sayfaAkisi(p, sayfa, onden, kanal);
        toplam.push(r.toplam);
        ilk.push(r.ilk);
      }
    }
  }
  if (process.env.TSVDL_PROFIL) await sayfaProfili(p.sayfa, process.env.TSVDL_PROFIL, () => sayfaAkisi(p, 500, true));
  const ms = (x) => `${x.toFixed(0).padStart(5)} ms`;
  console.log(`${SATIR} rows × 2 columns, median of ${KOSU} runs`);
  for (const sayfa of SAYFALAR) {
    const o = olcum[sayfa];
    const s = ortanca(o.sidecar);
    const g = ortanca(o.sayfa);
    const a = ortanca(o.onden);
    const k = ortanca(o.kanal);
    console.log(
      `pages of ${String(sayfa).padStart(4)}: sidecar alone ${ms(s)}  page ${ms(g)} (${(g / s).toFixed(2)}x)  ` +
        `page one ahead ${ms(a)} (${(a / s).toFixed(2)}x)  one ahead, channel only ${ms(k)} (${(k / s).toFixed(2)}x)\n` +
        `                first page: page ${ortanca(o.ilk).toFixed(1)} ms, one ahead ${ortanca(o.ondenIlk).toFixed(1)} ms, ` +
        `channel only ${ortanca(o.kanalIlk).toFixed(1)} ms, sidecar ${ortanca(o.sidecarIlk).toFixed(1)} ms`,
    );
  }
} finally {
  await p?.kapat();
  await sc.bitir();
  fs.rmSync(dizin, { recursive: true, force: true });
}
