// By hand: start-up and memory of the program against the floor of its stack (bench/taban, a
// minimal Qt WebEngine window loading one small page from an embedded scheme).
//
//   TSVDL_PROGRAM=build/tessaravondel TSVDL_TABAN=build/bench/taban node bench/baslangic.mjs [runs]
//
// For each, alternately and with a home of its own that a first, unmeasured start has warmed
// (the program's terms accepted there): the time from the process start to "editor ready" (the
// page's own mark: the code editor made, for the floor its page parsed), then RSS and PSS summed
// over the process and all its children from /proc/<pid>/smaps_rollup, once after start and once
// after one more window (the program's settings window; the floor's second window). Medians,
// and the program's figures as ratios to the floor's measured in the same run. Extra flags for
// Chromium (process model options) come from TSVDL_BENCH_BAYRAKLAR. TSVDL_PROGRAM_ESKI names an
// earlier build, measured in the same turns, so that a change is judged under the same load. For the program, where the
// time goes: the page's navigation start after the process start, then typing accepted
// ("tsvdl-yazilabilir", before the editor), then the editor ready.
//
// Every run also times a first start apart: a copy of the warmed home from which the web view's
// caches (HTTP and code caches, GPU caches, service worker storage) are dropped, its local
// storage and so the accepted terms kept, as after an update of the program. Its time to the
// editor is given beside that of the later starts.
//
// The program keeps its scripts in a service worker's Cache Storage, which the engine compiles
// once and serves with their code: a first start (caches, and so the worker, dropped) runs
// without it, the later ones with it. The warm-up start waits until the build's worker is active.
// For the same starts without the worker, name the build before it as TSVDL_PROGRAM_ESKI: the
// figures of both are then given side by side, in the same turns.
//
// With TSVDL_BENCH_PROFIL=1, one more start of the program is profiled instead of timed: its page
// is held back (TSVDL_DENEME_VARLIK_BEKLET) until the page's sampling profiler runs, then the
// page's milestones from its navigation to the editor are printed, with where its main thread
// spent the time, by script and by function.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const gerek = createRequire(new URL('../tests/e2e/package.json', import.meta.url));
const { default: puppeteer } = await import(pathToFileURL(gerek.resolve('puppeteer-core')).href);

const PROGRAM = path.resolve(process.env.TSVDL_PROGRAM ?? 'build/tessaravondel');
const TABAN = path.resolve(process.env.TSVDL_TABAN ?? 'build/bench/taban');
const KOSU = Number(process.argv[2] ?? 5);
// An earlier build of the program, measured in the same run between the floor and the program.
const ESKI = process.env.TSVDL_PROGRAM_ESKI ? path.resolve(process.env.TSVDL_PROGRAM_ESKI) : null;
const TURLER = ESKI ? ['taban', 'eski', 'program'] : ['taban', 'program'];
const calistirilabilir = (tur) => ({ taban: TABAN, eski: ESKI, program: PROGRAM })[tur];
const EK_BAYRAKLAR = process.env.TSVDL_BENCH_BAYRAKLAR ?? '';
const HAZIR = 'tsvdl-editor-hazir';

const bekle = (ms) => new Promise((r) => setTimeout(r, ms));
async function kosulBekle(kosul, sureMs = 60000) {
  const son = Date.now() + sureMs;
  for (;;) {
    try {
      const v = await kosul();
      if (v) return v;
    } catch {}
    if (Date.now() > son) throw new Error('zaman aşımı');
    await bekle(10);
  }
}

function ortam(ev, port) {
  const env = { ...process.env };
  delete env.XDG_DATA_HOME;
  delete env.XDG_STATE_HOME;
  return Object.assign(env, {
    HOME: ev,
    QT_QPA_PLATFORM: 'offscreen',
    QTWEBENGINE_DISABLE_SANDBOX: '1',
    QTWEBENGINE_CHROMIUM_FLAGS: `--disable-gpu --disable-background-networking --disable-component-update --no-first-run ${EK_BAYRAKLAR}`.trim(),
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
  });
}

let sonrakiPort = 19300 + (process.pid % 500) * 2;

// The process tree of a pid: it and every descendant, from /proc.
function agac(kok) {
  const cocuklar = new Map();
  for (const ad of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(ad)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${ad}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!cocuklar.has(ppid)) cocuklar.set(ppid, []);
      cocuklar.get(ppid).push(Number(ad));
    } catch {}
  }
  const hepsi = [];
  const yigin = [kok];
  while (yigin.length) {
    const p = yigin.pop();
    hepsi.push(p);
    yigin.push(...(cocuklar.get(p) ?? []));
  }
  return hepsi;
}

function bellek(kok) {
  let rss = 0;
  let pss = 0;
  let surec = 0;
  const turler = [];
  for (const pid of agac(kok)) {
    try {
      const m = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const p = Number(/^Pss:\s+(\d+)/m.exec(m)[1]);
      rss += Number(/^Rss:\s+(\d+)/m.exec(m)[1]);
      pss += p;
      surec++;
      const arg = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
      const tur = arg.find((a) => a.startsWith('--type='))?.slice(7) ?? path.basename(arg[0]);
      turler.push(`${tur} ${(p / 1024).toFixed(1)}`);
    } catch {}
  }
  return { rss: rss / 1024, pss: pss / 1024, surec, turler };
}

async function baslat(tur, ev, ek = {}) {
  const port = sonrakiPort++;
  const t0 = Date.now();
  const surec = spawn(calistirilabilir(tur), [], {
    env: { ...ortam(ev, port), ...ek },
    cwd: ev,
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  const bitti = new Promise((r) => surec.on('exit', r));
  await kosulBekle(async () => (await fetch(`http://127.0.0.1:${port}/json/version`)).ok);
  const tarayici = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null });
  const sayfa = await kosulBekle(async () => {
    for (const s of await tarayici.pages()) if (s.url().startsWith('tsvdl://app/')) return s;
    return null;
  });
  const kapat = async () => {
    try {
      await tarayici.disconnect();
    } catch {}
    surec.kill('SIGTERM');
    if (await Promise.race([bitti.then(() => true), bekle(10000).then(() => false)])) return;
    surec.kill('SIGKILL');
    await bitti;
  };
  return { surec, tarayici, sayfa, t0, kapat };
}

const hazirZamani = (sayfa) =>
  kosulBekle(() =>
    sayfa.evaluate((ad) => {
      const e = performance.getEntriesByName(ad)[0];
      return e ? performance.timeOrigin + e.startTime : null;
    }, HAZIR),
  );

async function kosullariKabulEt(sayfa) {
  await kosulBekle(() => sayfa.evaluate(() => !!document.querySelector('.kosullar-diyalogu')));
  await sayfa.click('.kosullar-onay input');
  await sayfa.click('.kosullar-altlik .birincil');
}

async function ikinciPencere(tur, b) {
  const oncekiler = (await b.tarayici.pages()).length;
  if (tur === 'taban') {
    b.surec.stdin.write('\n');
  } else {
    await b.sayfa.evaluate(async () => {
      const k = await window.__tsvdlKopru;
      k.invoke(990001, 'ek_pencere_ac', JSON.stringify({ etiket: 'ayarlar', istek: { kategori: null, aktifBaglanti: null } }));
    });
  }
  const yeni = await kosulBekle(async () => {
    const s = await b.tarayici.pages();
    return s.length > oncekiler ? s[s.length - 1] : null;
  });
  await kosulBekle(() => yeni.evaluate(() => document.readyState === 'complete'));
}

async function olc(tur, ev, { bellekle = true } = {}) {
  const b = await baslat(tur, ev);
  try {
    const hazir = await hazirZamani(b.sayfa).catch(async (e) => {
      const ne = await b.sayfa.evaluate(() => document.body.innerText.slice(0, 300)).catch(() => '?');
      throw new Error(`${tur}: no editor ready (${e.message}); the page shows: ${ne}`);
    });
    const { sayfaBas, yazilabilir } = await b.sayfa.evaluate(() => ({
      sayfaBas: performance.timeOrigin,
      yazilabilir: performance.getEntriesByName('tsvdl-yazilabilir')[0]?.startTime ?? null,
    }));
    const zaman = { sure: hazir - b.t0, sayfa: sayfaBas - b.t0, yazilabilir: yazilabilir === null ? null : sayfaBas + yazilabilir - b.t0 };
    if (!bellekle) return zaman;
    await bekle(1500);
    const ilk = bellek(b.surec.pid);
    await ikinciPencere(tur, b);
    await bekle(1500);
    const ikinci = bellek(b.surec.pid);
    return { ...zaman, ilk, ikinci };
  } finally {
    await b.kapat();
  }
}

// Folders the web engine keeps caches in, under any profile's paths.
const ONBELLEK_KLASORU = /^(Cache|Code Cache|GPUCache|DawnCache|Service Worker|webview-onbellek|\.cache)$/;

function onbelleksizKopya(ev, hedef) {
  // The single-instance socket a start leaves behind is no file to copy.
  fs.cpSync(ev, hedef, { recursive: true, filter: (yol) => !fs.lstatSync(yol).isSocket() });
  const yigin = [hedef];
  while (yigin.length) {
    const k = yigin.pop();
    for (const g of fs.readdirSync(k, { withFileTypes: true })) {
      if (!g.isDirectory()) continue;
      const yol = path.join(k, g.name);
      if (ONBELLEK_KLASORU.test(g.name)) fs.rmSync(yol, { recursive: true, force: true });
      else yigin.push(yol);
    }
  }
}

async function ilkBaslangic(tur, ev) {
  const kopya = `${ev}-ilk`;
  onbelleksizKopya(ev, kopya);
  try {
    return await olc(tur, kopya, { bellekle: false });
  } finally {
    fs.rmSync(kopya, { recursive: true, force: true });
  }
}

/** Until the build's script worker is active; at once for a build without one. */
async function isciBekle(sayfa) {
  const surum = await sayfa.evaluate(
    () =>
      new Promise((tamam) => {
        const x = new XMLHttpRequest();
        x.open('GET', '/betikler.json');
        x.onload = () => tamam(x.status === 200 ? JSON.parse(x.responseText).surum : null);
        x.onerror = () => tamam(null);
        x.send();
      }),
  );
  if (!surum) return;
  await kosulBekle(
    () => sayfa.evaluate(async (s) => (await navigator.serviceWorker.getRegistration('/'))?.active?.scriptURL?.endsWith(`surum=${s}`) ?? false, surum),
    120000,
  );
}

const medyan = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// ---------------------------------------------------------------------------------------------
// The profiled start (TSVDL_BENCH_PROFIL=1).

async function profilCikar(ev) {
  const fifo = path.join(ev, 'birak');
  fs.rmSync(fifo, { force: true });
  await new Promise((r) => spawn('mkfifo', [fifo]).on('exit', r));
  const port = sonrakiPort++;
  const t0 = Date.now();
  const surec = spawn(PROGRAM, [], {
    env: { ...ortam(ev, port), TSVDL_DENEME_VARLIK_BEKLET: `/index.html:${fifo}` },
    cwd: ev,
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  const bitti = new Promise((r) => surec.on('exit', r));
  try {
    await kosulBekle(async () => (await fetch(`http://127.0.0.1:${port}/json/version`)).ok);
    const tutuldu = Date.now() - t0;
    const tarayici = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null });
    const sayfa = await kosulBekle(async () => (await tarayici.pages())[0] ?? null);
    const cdp = await sayfa.createCDPSession();
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
    await fs.promises.writeFile(fifo, 'x');
    await hazirZamani(sayfa);
    await bekle(300);
    const { profile } = await cdp.send('Profiler.stop');
    const zaman = await sayfa.evaluate(() => {
      const n = performance.getEntriesByType('navigation')[0];
      const k = (parca) => performance.getEntriesByType('resource').find((r) => r.name.includes(parca));
      const i = (ad) => performance.getEntriesByName(ad)[0]?.startTime ?? null;
      const giris = k('/assets/index-');
      const editor = k('/assets/KodEditoru-') ;
      return {
        'index.html received': n.responseEnd,
        'entry script requested': giris?.startTime ?? null,
        'entry script received': giris?.responseEnd ?? null,
        'DOM content loaded': n.domContentLoadedEventStart,
        'first paint': i('first-paint'),
        'typing accepted': i('tsvdl-yazilabilir'),
        'editor chunk requested': editor?.startTime ?? null,
        'editor chunk received': editor?.responseEnd ?? null,
        'editor ready': i('tsvdl-editor-hazir'),
      };
    });
    await tarayici.disconnect();
    return { tutuldu, zaman, profile };
  } finally {
    surec.kill('SIGTERM');
    if (!(await Promise.race([bitti.then(() => true), bekle(10000).then(() => false)]))) {
      surec.kill('SIGKILL');
      await bitti;
    }
  }
}

function profilYaz({ tutuldu, zaman, profile }) {
  console.log(`the program's DevTools answered ${tutuldu} ms after its start (the page was then held)`);
  console.log('the page, ms from its navigation:');
  for (const [ad, ms] of Object.entries(zaman)) if (ms !== null) console.log(`  ${ms.toFixed(0).padStart(6)}  ${ad}`);
  // The samples by the script they ran in, and the functions with the most time of their own.
  const dugumler = new Map(profile.nodes.map((d) => [d.id, d]));
  const betik = new Map();
  const kendi = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const c = dugumler.get(profile.samples[i]).callFrame;
    const ms = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    const dosya = c.url ? c.url.split('/').pop().replace(/-[\w-]{8}\.js$/, '.js') : c.functionName;
    betik.set(dosya, (betik.get(dosya) ?? 0) + ms);
    const ad = `${c.functionName || '(anonymous)'} ${dosya}:${c.lineNumber + 1}`;
    kendi.set(ad, (kendi.get(ad) ?? 0) + ms);
  }
  console.log('the page main thread over the same stretch, by script (ms):');
  for (const [ad, ms] of [...betik].sort((a, b) => b[1] - a[1]).slice(0, 10)) console.log(`  ${ms.toFixed(0).padStart(6)}  ${ad}`);
  console.log('functions with the most time of their own (ms):');
  for (const [ad, ms] of [...kendi].sort((a, b) => b[1] - a[1]).slice(0, 15)) console.log(`  ${ms.toFixed(0).padStart(6)}  ${ad}`);
  // For the script functions on top, the call paths that brought them there, the heaviest first.
  const ust = new Map();
  for (const d of profile.nodes) for (const c of d.children ?? []) ust.set(c, d.id);
  const yollar = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const d = dugumler.get(profile.samples[i]);
    if (!d.callFrame.url) continue;
    const cerceveler = [];
    for (let id = d.id; id !== undefined && cerceveler.length < 6; id = ust.get(id)) {
      const c = dugumler.get(id).callFrame;
      if (!c.url) break;
      cerceveler.push(`${c.functionName || '(anonymous)'}:${c.lineNumber + 1}:${c.columnNumber + 1}`);
    }
    const anahtar = cerceveler.join(' < ');
    yollar.set(anahtar, (yollar.get(anahtar) ?? 0) + (profile.timeDeltas[i + 1] ?? 0) / 1000);
  }
  console.log('script call paths with the most time (ms; innermost first):');
  for (const [ad, ms] of [...yollar].sort((a, b) => b[1] - a[1]).slice(0, 8)) console.log(`  ${ms.toFixed(0).padStart(6)}  ${ad}`);
}

const evler = {};
const klasor = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-baslangic-'));
try {
  for (const tur of TURLER) {
    evler[tur] = path.join(klasor, tur);
    fs.mkdirSync(evler[tur]);
    const b = await baslat(tur, evler[tur]);
    if (tur !== 'taban') await kosullariKabulEt(b.sayfa);
    await hazirZamani(b.sayfa);
    if (tur !== 'taban') await isciBekle(b.sayfa);
    await bekle(1000);
    await b.kapat();
  }
  if (process.env.TSVDL_BENCH_PROFIL === '1') profilYaz(await profilCikar(evler.program));
  else await olcVeYaz();
} finally {
  fs.rmSync(klasor, { recursive: true, force: true });
}

async function olcVeYaz() {
  const sonuc = Object.fromEntries(TURLER.map((t) => [t, []]));
  const ilk = Object.fromEntries(TURLER.map((t) => [t, []]));
  for (let i = 0; i < KOSU; i++) {
    for (const tur of TURLER) ilk[tur].push(await ilkBaslangic(tur, evler[tur]));
    for (const tur of TURLER) sonuc[tur].push(await olc(tur, evler[tur]));
  }
  const ozet = {};
  for (const tur of TURLER) {
    const r = sonuc[tur];
    ozet[tur] = {
      sureMs: medyan(r.map((x) => x.sure)),
      sayfaMs: medyan(r.map((x) => x.sayfa)),
      yazilabilirMs: r.every((x) => x.yazilabilir !== null) ? medyan(r.map((x) => x.yazilabilir)) : null,
      rssMb: medyan(r.map((x) => x.ilk.rss)),
      pssMb: medyan(r.map((x) => x.ilk.pss)),
      surec: medyan(r.map((x) => x.ilk.surec)),
      ikinciRssMb: medyan(r.map((x) => x.ikinci.rss)),
      ikinciPssMb: medyan(r.map((x) => x.ikinci.pss)),
      ikinciSurec: medyan(r.map((x) => x.ikinci.surec)),
    };
    const o = ozet[tur];
    o.ilkMs = medyan(ilk[tur].map((x) => x.sure));
    o.ilkYazilabilirMs = ilk[tur].every((x) => x.yazilabilir !== null) ? medyan(ilk[tur].map((x) => x.yazilabilir)) : null;
    const son = r[r.length - 1];
    console.log(`${tur.padEnd(8)} PSS by process in the last run (MB): after start ${son.ilk.turler.join(', ')}; with the second window ${son.ikinci.turler.join(', ')}`);
    console.log(
      `${tur.padEnd(8)} ready ${o.sureMs.toFixed(0)} ms (page start ${o.sayfaMs.toFixed(0)} ms` +
        `${o.yazilabilirMs === null ? '' : `, typing accepted ${o.yazilabilirMs.toFixed(0)} ms`}) | after start RSS ${o.rssMb.toFixed(1)} MB PSS ${o.pssMb.toFixed(1)} MB (${o.surec} processes)` +
        ` | with a second window RSS ${o.ikinciRssMb.toFixed(1)} MB PSS ${o.ikinciPssMb.toFixed(1)} MB (${o.ikinciSurec} processes)` +
        ` | the window's own PSS ${(o.ikinciPssMb - o.pssMb).toFixed(1)} MB`,
    );
    console.log(
      `${tur.padEnd(8)} first start (caches dropped): ready ${o.ilkMs.toFixed(0)} ms` +
        `${o.ilkYazilabilirMs === null ? '' : `, typing accepted ${o.ilkYazilabilirMs.toFixed(0)} ms`}` +
        ` | every first start ${ilk[tur].map((x) => x.sure.toFixed(0)).join(' ')}; every later start ${r.map((x) => x.sure.toFixed(0)).join(' ')}`,
    );
  }
  const t = ozet.taban;
  for (const tur of TURLER.slice(1)) {
    const p = ozet[tur];
    console.log(
    `${tur} / floor: ready ${(p.sureMs / t.sureMs).toFixed(2)}x${p.yazilabilirMs === null ? '' : `, typing accepted ${(p.yazilabilirMs / t.sureMs).toFixed(2)}x`}, first start ${(p.ilkMs / t.ilkMs).toFixed(2)}x, PSS after start ${(p.pssMb / t.pssMb).toFixed(2)}x, ` +
      `RSS after start ${(p.rssMb / t.rssMb).toFixed(2)}x, PSS with the second window ${(p.ikinciPssMb / t.ikinciPssMb).toFixed(2)}x`,
    );
  }
  if (ESKI) {
    const [y, e] = [ozet.program, ozet.eski];
    console.log(
      `with the worker / without (program / eski): later starts ready ${(y.sureMs / e.sureMs).toFixed(2)}x (${y.sureMs.toFixed(0)} / ${e.sureMs.toFixed(0)} ms), ` +
        `first start ${(y.ilkMs / e.ilkMs).toFixed(2)}x (${y.ilkMs.toFixed(0)} / ${e.ilkMs.toFixed(0)} ms)`,
    );
  }
  console.log(`load average at the end: ${os.loadavg().map((x) => x.toFixed(1)).join(' ')} (${os.cpus().length} cores)`);
}
