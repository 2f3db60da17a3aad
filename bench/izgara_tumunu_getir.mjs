// By hand: fetching every row of a result into the grid of the real window, and the renderer's
// memory before, during and after, over the simulated database.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/izgara_tumunu_getir.mjs [rows...]
//
// For each size (100,000 and 1,000,000 rows of 10 columns unless named), in a program of its
// own: the query is run, a header click sorts the first page and offers the rest, and the offer is
// taken until every row is in (200 pages a click), timed from the first click to the last row
// counted. The renderer's private memory (Private_Clean + Private_Dirty of its smaps_rollup) is
// read before the query (after a 20-row result was shown and closed, so that the grid's code,
// loaded with the first result, does not count as rows kept), every 250 ms while rows come in (the most is given), once they are all
// in, then every 100 ms for 10 s after the result is replaced by a one-row query; then every row
// is fetched again and the result's tab is closed, and it is read every 100 ms for 5 s: the
// figure a second after each, and how long until it is within 10% of what the query added above
// the figure before it. Rows per second at
// each size (of the first fetch), and their ratio to the first size's, in one run. Beside the
// private figures, the page's own JS heap (used of allocated), read over the DevTools protocol
// without collecting; after each wait, both once more a second after a full collection asked for
// over the protocol: what the page still holds, apart from what only awaited a collection.
// Nothing is asserted. With TSVDL_HARITA=1, the renderer's mappings whose private memory changed
// most between the readings (the script engine's heap, the allocator's, files).
//
// With TSVDL_YIGIN=1, after each wait a heap snapshot (which collects first) says how much of the
// heap is still reachable, how many rows (objects with the table's columns) it holds, and the
// chain of references that keeps the first of them. A snapshot of a million rows is several
// hundred megabytes; figures taken after a snapshot are not those of a plain run.
//
// With TSVDL_TABAN=<the floor program, build/bench/taban>, each size is first measured on the
// floor of the stack: a bare page of the same engine, with the program's flags, that takes in the
// same rows as the program's pages get them (500-row JSON texts through the same channel, parsed
// and appended to one list, with a sort key and a displayed index each), holds them, lets go and
// asks for a collection as the grid does. What it keeps a second and five seconds after letting
// go is what the engine keeps of that much memory given back, whatever the page does. With
// TSVDL_YALNIZ_TABAN=1 as well, only the floor is measured. The floor's engine gets the C
// allocator's setting the program gives its own (a fixed mapping threshold, see masaustu.cpp).
//
// With TSVDL_BOSALT=1, after the last reading of each: what the renderer gives back when told
// memory is short, and then when its C allocator is made to trim its heaps (from a debugger):
// memory that only this gives back was free memory the page held nothing in.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { baglanmisPencere, tabloDoldur } from './pencere_ortak.mjs';
import { yiginOzeti } from './yigin_izi.mjs';

const YIGIN = process.env.TSVDL_YIGIN === '1';
const TABAN = process.env.TSVDL_TABAN ? path.resolve(process.env.TSVDL_TABAN) : null;
const HARITA = process.env.TSVDL_HARITA === '1';
const BOSALT = process.env.TSVDL_BOSALT === '1';

const BOYUTLAR = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [100000, 1000000];
const KELIMELER = ['alpha', 'beta', 'gamma', 'delta', 'epsilon', 'zeta', 'eta', 'theta'];
const satirUret = (i) => [i, `${KELIMELER[i % 8]} ${i % 997}`, (i * 7919) % 100000, `g${i % 13}`, `2024-03-${String(1 + (i % 28)).padStart(2, '0')}`, i % 11 === 0 ? null : `not ${i}`, i % 3, `x${(i * 31) % 1000}`, (i % 1000) / 10, `son ${i % 50}`];

function cocuklar(kok) {
  const hepsi = [];
  const yigin = [kok];
  while (yigin.length) {
    const p = yigin.pop();
    hepsi.push(p);
    for (const t of fs.readdirSync(`/proc/${p}/task`)) {
      try {
        yigin.push(...fs.readFileSync(`/proc/${p}/task/${t}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number));
      } catch {}
    }
  }
  return hepsi;
}

/** The renderer of the program's pages (one for the program's origin). */
function rendererPid(kok) {
  const komut = (pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      return '';
    }
  };
  const ebeveyn = (pid) => Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
  const hepsi = cocuklar(kok);
  for (const pid of hepsi) if (komut(pid).includes('--type=renderer')) return pid;
  // A renderer forked by the zygote may keep the zygote's command line: then it is the zygote's child.
  for (const pid of hepsi) {
    try {
      if (komut(pid).includes('--type=zygote') && komut(ebeveyn(pid)).includes('--type=zygote')) return pid;
    } catch {}
  }
  throw new Error('no renderer process');
}

function ozelMb(pid) {
  const m = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const kb = (ad) => Number(new RegExp(`^${ad}:\\s+(\\d+)`, 'm').exec(m)[1]);
  return (kb('Private_Clean') + kb('Private_Dirty')) / 1024;
}

const bekle = (ms) => new Promise((r) => setTimeout(r, ms));

/** Samples every `aralik` ms for `sureMs`; the time until the figure is within `hedef`, if it got there. */
async function izle(pid, sureMs, aralik, hedef) {
  const t0 = Date.now();
  let ulasti = null;
  let son = 0;
  let birSaniye = null;
  while (Date.now() - t0 < sureMs) {
    son = ozelMb(pid);
    const t = Date.now() - t0;
    if (ulasti === null && son <= hedef) ulasti = t;
    if (birSaniye === null && t >= 1000) birSaniye = son;
    await bekle(aralik);
  }
  return { son, ulasti, birSaniye: birSaniye ?? son };
}

/** The page's JS heap, used of allocated, in MB, as it stands (nothing is collected). */
async function jsYigini(sayfa) {
  const cdp = await sayfa.createCDPSession();
  try {
    const { usedSize, totalSize } = await cdp.send('Runtime.getHeapUsage');
    return `${(usedSize / 1048576).toFixed(0)}/${(totalSize / 1048576).toFixed(0)}`;
  } finally {
    await cdp.detach();
  }
}

/** A full collection asked for over the protocol (as the page's own request for one would). */
async function topla(sayfa) {
  const cdp = await sayfa.createCDPSession();
  try {
    await cdp.send('HeapProfiler.collectGarbage');
  } finally {
    await cdp.detach();
  }
}

/**
 * Private MB a second after a collection, with the JS heap used of allocated: what the page still
 * holds, not what awaits a collection.
 */
async function toplaninca(sayfa, pid) {
  await topla(sayfa);
  await bekle(1000);
  return `${ozelMb(pid).toFixed(0)} (JS ${await jsYigini(sayfa)})`;
}

/**
 * With TSVDL_BOSALT=1, after the last reading: what the engine gives back when told memory is
 * short (as the system's memory pressure would tell it, over the protocol), then what the C
 * allocator gives back when asked to trim its arenas (malloc_trim, called in the renderer from a
 * debugger). What these return was free memory the page no longer held; the page cannot ask for
 * either itself.
 */
async function bosalt(sayfa, pid) {
  const cdp = await sayfa.createCDPSession();
  try {
    await cdp.send('Memory.simulatePressureNotification', { level: 'critical' });
  } finally {
    await cdp.detach();
  }
  await bekle(1000);
  const baski = ozelMb(pid);
  const g = spawnSync('gdb', ['-p', String(pid), '-batch', '-ex', 'call (int) malloc_trim(0)'], { encoding: 'utf8', timeout: 60000 });
  await bekle(500);
  const kirpildi = g.status === 0 ? `${ozelMb(pid).toFixed(0)}` : `(no trim: ${(g.stderr || '').trim().split('\n').pop()})`;
  return `after a memory-pressure notice ${baski.toFixed(0)}, after malloc_trim ${kirpildi}`;
}

/** Private KB of each mapping of a process, keyed by its address, size, rights and name. */
function haritalar(pid) {
  const m = new Map();
  let anahtar = null;
  for (const satir of fs.readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const b = /^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$/.exec(satir);
    if (b) {
      anahtar = `${b[1]} ${((parseInt(b[2], 16) - parseInt(b[1], 16)) / 1048576).toFixed(1)}M ${b[3]} ${b[4] || '[anon]'}`;
      m.set(anahtar, 0);
      continue;
    }
    const p = /^Private_(?:Clean|Dirty):\s+(\d+)/.exec(satir);
    if (p && anahtar) m.set(anahtar, m.get(anahtar) + Number(p[1]));
  }
  return m;
}

/** The mappings whose private memory changed most between two readings. */
function fark(a, b, n = 8) {
  const satirlar = [];
  for (const [k, v] of b) satirlar.push([k, v - (a.get(k) ?? 0), v]);
  for (const [k, v] of a) if (!b.has(k)) satirlar.push([k, -v, 0]);
  satirlar.sort((x, y) => Math.abs(y[1]) - Math.abs(x[1]));
  const mb = (kb) => (kb / 1024).toFixed(1).padStart(7);
  return satirlar.slice(0, n).map(([k, d, v]) => `\n    ${mb(d)} MB, now ${mb(v)}  ${k}`).join('');
}

/** The floor program started with the program's flags, its page and its renderer. */
async function tabanBaslat() {
  const gerek = createRequire(new URL('../tests/e2e/package.json', import.meta.url));
  const { default: puppeteer } = await import(pathToFileURL(gerek.resolve('puppeteer-core')).href);
  const { ortam } = await import('../tests/e2e/destek.mjs');
  const port = await new Promise((coz, red) => {
    const s = net.createServer();
    s.once('error', red);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => coz(port));
    });
  });
  const ev = fs.mkdtempSync('/tmp/tsvdl-bench-taban-');
  // the flags the program adds to the engine's, which the floor does not add itself
  const e = ortam(ev, { QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}` });
  e.QTWEBENGINE_CHROMIUM_FLAGS += ' --process-per-site --js-flags="--max-semi-space-size=2 --expose-gc"';
  e.TSVDL_TABAN_KANAL = '1';
  // and the allocator's setting the program gives the engine's processes
  e.MALLOC_MMAP_THRESHOLD_ ??= '131072';
  const surec = spawn(TABAN, [], { env: e, cwd: ev, stdio: ['pipe', 'ignore', 'ignore'] });
  const kapat = () => {
    surec.kill('SIGKILL');
    fs.rmSync(ev, { recursive: true, force: true });
  };
  try {
    let tarayici = null;
    for (let i = 0; !tarayici; i++) {
      try {
        if ((await fetch(`http://127.0.0.1:${port}/json/version`)).ok) tarayici = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null });
      } catch {}
      if (!tarayici) {
        if (i > 600) throw new Error('the floor program gave no DevTools end point');
        await bekle(100);
      }
    }
    let sayfa = null;
    while (!sayfa) {
      sayfa = (await tarayici.pages()).find((s) => s.url().startsWith('tsvdl://app/')) ?? null;
      if (!sayfa) await bekle(100);
    }
    await sayfa.waitForFunction(() => document.readyState === 'complete');
    let pid = null;
    for (let i = 0; pid === null; i++) {
      try {
        pid = rendererPid(surec.pid);
      } catch (hata) {
        if (i > 100) throw hata;
        await bekle(100);
      }
    }
    return { sayfa, pid, kapat: async () => (await tarayici.disconnect().catch(() => {}), kapat()) };
  } catch (hata) {
    kapat();
    throw hata;
  }
}

/**
 * The floor at `adet` rows: the same rows taken in by a bare page, page by page as JSON texts,
 * held with their displayed rows and a sort key each, then let go.
 */
async function tabanOlc(adet) {
  const t = await tabanBaslat();
  try {
    await topla(t.sayfa);
    await bekle(2000);
    const once = ozelMb(t.pid);
    const h0 = HARITA ? haritalar(t.pid) : null;
    await t.sayfa.evaluate(async (adet) => {
      const kanal = await window.__tabanKanali;
      const bekleyen = new Map();
      const dinle = (no, _basarili, govde) => {
        const coz = bekleyen.get(no);
        bekleyen.delete(no);
        coz?.(govde);
      };
      kanal.yanit.connect(dinle);
      const satirlar = [];
      for (let bas = 0; bas < adet; bas += 500) {
        // each page's text through the page's channel, as the program's pages get theirs
        const no = bas / 500;
        const metin = await new Promise((coz) => {
          bekleyen.set(no, coz);
          kanal.sayfa(no, bas, Math.min(500, adet - bas));
        });
        const gelen = JSON.parse(metin);
        for (const s of gelen.satirlar) satirlar.push(s);
      }
      const anahtar = new Float64Array(satirlar.length);
      for (let i = 0; i < satirlar.length; i++) anahtar[i] = satirlar[i].K0;
      const sira = new Uint32Array(satirlar.length);
      for (let i = 0; i < sira.length; i++) sira[i] = i;
      kanal.yanit.disconnect(dinle);
      window.__tutulan = { satirlar, anahtar, sira };
    }, adet);
    const yuklu = ozelMb(t.pid);
    const hedef = once + 0.1 * Math.max(0, yuklu - once);
    // let go, and a collection asked for a little later, as the grid's worksheet does
    await t.sayfa.evaluate(() => {
      window.__tutulan = null;
      setTimeout(() => globalThis.gc(), 200);
    });
    const birakti = await izle(t.pid, 5000, 100, hedef);
    const h2 = HARITA ? haritalar(t.pid) : null;
    const sonra = await toplaninca(t.sayfa, t.pid);
    const bosaldi = BOSALT ? `; ${await bosalt(t.sayfa, t.pid)}` : '';
    const ms = (x) => (x === null ? 'not within the wait' : `${x} ms`);
    console.log(
      `floor, ${adet} rows: renderer private MB: before ${once.toFixed(0)}, all in ${yuklu.toFixed(0)}; let go: ${birakti.birSaniye.toFixed(0)} after 1 s, ${birakti.son.toFixed(0)} after 5 s, within 10% in ${ms(birakti.ulasti)}, ${sonra} MB once collected${bosaldi}`,
    );
    if (HARITA) console.log(`  floor mappings, let go against before: ${fark(h0, h2)}`);
  } finally {
    await t.kapat();
  }
}

const sonuclar = [];
for (const SATIR of BOYUTLAR) {
  if (TABAN) await tabanOlc(SATIR);
  if (TABAN && process.env.TSVDL_YALNIZ_TABAN === '1') continue;
  const AD = `BENCH-${process.pid}-${SATIR}`;
  const p = await baglanmisPencere(AD);
  try {
    const kolonlar = Array.from({ length: 10 }, (_, i) => `K${i}`);
    const tipler = ['NUMBER', 'VARCHAR2(40)', 'NUMBER', 'VARCHAR2(10)', 'VARCHAR2(20)', 'VARCHAR2(40)', 'NUMBER', 'VARCHAR2(10)', 'NUMBER', 'VARCHAR2(20)'];
    await tabloDoldur(p, AD, 'IZGARA_BENCH', kolonlar, tipler, SATIR, satirUret);
    const pid = rendererPid(p.surec.pid);
    const satirSayisi = () => p.sayfa.evaluate(() => document.querySelector('.sonuc-izgarasi .izgara-satir-sayisi')?.textContent ?? '');
    // One small result shown and closed first: the grid's code is loaded and compiled with the
    // first result, and that stays; it is not what the rows hold.
    await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('SELECT * FROM IZGARA_BENCH WHERE ROWNUM <= 20'));
    await p.sayfa.click('[data-eylem="ws-calistir"]');
    await p.bekle('ısınma', async () => /rows/.test(await satirSayisi()));
    await p.sayfa.click('.ws-sekme.secili .ws-sekme-kapat');
    await p.bekle('ısınma kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.sonuc-izgarasi')));
    await topla(p.sayfa);
    await bekle(2000);
    const once = ozelMb(pid);
    const onceJs = await jsYigini(p.sayfa);
    const h0 = HARITA ? haritalar(pid) : null;

    /** Runs the query and takes the offer until every row is in; the time from the first click. */
    const hepsiniGetir = async () => {
      await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('SELECT * FROM IZGARA_BENCH'));
      await p.sayfa.click('[data-eylem="ws-calistir"]');
      await p.bekle('ilk sayfa', async () => /rows/.test(await satirSayisi()));
      await p.sayfa.click('.sonuc-izgarasi [role="columnheader"][data-kolon="0"]');
      const yukleBas = Date.now();
      const ilk = Number((await satirSayisi()).replace(/[^0-9]/g, ''));
      while (/more/.test(await satirSayisi())) {
        await p.sayfa.evaluate(() => document.querySelector('.sonuc-izgarasi .izgara-kismi button:not(:disabled)')?.click());
        await p.bekle('sayfalar', async () => !(await p.sayfa.evaluate(() => !!document.querySelector('.sonuc-izgarasi .izgara-kismi button:disabled'))), 1800000);
      }
      const sure = (Date.now() - yukleBas) / 1000;
      const toplam = Number((await satirSayisi()).replace(/[^0-9]/g, ''));
      return { sure, toplam, hiz: (toplam - ilk) / sure };
    };

    let enCok = ozelMb(pid);
    const ornekle = setInterval(() => (enCok = Math.max(enCok, ozelMb(pid))), 250);
    const { sure, toplam, hiz } = await hepsiniGetir();
    clearInterval(ornekle);
    const yuklu = ozelMb(pid);
    const yukluJs = await jsYigini(p.sayfa);
    const h1 = HARITA ? haritalar(pid) : null;
    // Within 10% of what the rows added above the figure before the query.
    const hedef = once + 0.1 * Math.max(0, yuklu - once);

    await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('SELECT 1 FROM DUAL'));
    await p.sayfa.click('[data-eylem="ws-calistir"]');
    await p.bekle('yeni sonuç', async () => /^1 row/.test(await satirSayisi()));
    const degisti = await izle(pid, 10000, 100, hedef);
    const degistiJs = await jsYigini(p.sayfa);
    const h2 = HARITA ? haritalar(pid) : null;
    const degistiToplaninca = await toplaninca(p.sayfa, pid);
    const yiginDegisti = YIGIN ? await yiginOzeti(p.sayfa, kolonlar) : null;

    // Every row again, then the result's tab closed while it holds them.
    await hepsiniGetir();
    const yeniden = ozelMb(pid);
    const yenidenJs = await jsYigini(p.sayfa);
    const h3 = HARITA ? haritalar(pid) : null;
    await p.sayfa.click('.ws-sekme.secili .ws-sekme-kapat');
    await p.bekle('sekme kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.sonuc-izgarasi')));
    const kapandi = await izle(pid, 5000, 100, hedef);
    const kapandiJs = await jsYigini(p.sayfa);
    const h4 = HARITA ? haritalar(pid) : null;
    const kapandiToplaninca = await toplaninca(p.sayfa, pid);
    const yiginKapandi = YIGIN ? await yiginOzeti(p.sayfa, kolonlar) : null;
    const h5 = HARITA ? haritalar(pid) : null;
    const bosaldi = BOSALT ? `; ${await bosalt(p.sayfa, pid)}` : '';
    const ms = (x) => (x === null ? 'not within the wait' : `${x} ms`);
    console.log(
      `${SATIR} rows: ${toplam} in ${sure.toFixed(1)} s, ${Math.round(hiz)} rows/s; renderer private MB: before ${once.toFixed(0)}, most while fetching ${enCok.toFixed(0)}, all in ${yuklu.toFixed(0)}; ` +
        `result replaced: ${degisti.birSaniye.toFixed(0)} after 1 s, ${degisti.son.toFixed(0)} after 10 s, back within 10% in ${ms(degisti.ulasti)}, ${degistiToplaninca} MB once collected; ` +
        `all in again ${yeniden.toFixed(0)}, tab closed: ${kapandi.birSaniye.toFixed(0)} after 1 s, ${kapandi.son.toFixed(0)} after 5 s, within 10% in ${ms(kapandi.ulasti)}, ${kapandiToplaninca} MB once collected; ` +
        `JS heap used/allocated MB: before ${onceJs}, all in ${yukluJs}, replaced ${degistiJs}, all in again ${yenidenJs}, closed ${kapandiJs}${bosaldi}`,
    );
    if (HARITA) {
      console.log(`  mappings, all in against before: ${fark(h0, h1)}`);
      console.log(`  mappings, replaced against all in: ${fark(h1, h2)}`);
      console.log(`  mappings, closed against all in again: ${fark(h3, h4)}`);
      console.log(`  mappings, closed and collected against before: ${fark(h0, h5)}`);
    }
    if (yiginDegisti) console.log(`  after the result was replaced, ${yiginDegisti}`);
    if (yiginKapandi) console.log(`  after its tab was closed, ${yiginKapandi}`);
    sonuclar.push({ SATIR, hiz });
  } finally {
    await p.kapat();
  }
}
for (const s of sonuclar.slice(1)) console.log(`rows/s at ${s.SATIR} ÷ at ${sonuclar[0].SATIR}: ${(s.hiz / sonuclar[0].hiz).toFixed(2)}`);
