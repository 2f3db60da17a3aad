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
// is fetched again and the result's tab is closed, and it is read every 100 ms for 5 s: how long
// until it is within 10% of what the query added above the figure before it. Rows per second at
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
import fs from 'node:fs';
import { baglanmisPencere, tabloDoldur } from './pencere_ortak.mjs';
import { yiginOzeti } from './yigin_izi.mjs';

const YIGIN = process.env.TSVDL_YIGIN === '1';
const HARITA = process.env.TSVDL_HARITA === '1';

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
  for (const pid of cocuklar(kok)) {
    try {
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) return pid;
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
  while (Date.now() - t0 < sureMs) {
    son = ozelMb(pid);
    if (ulasti === null && son <= hedef) ulasti = Date.now() - t0;
    await bekle(aralik);
  }
  return { son, ulasti };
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

const sonuclar = [];
for (const SATIR of BOYUTLAR) {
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
    const ms = (x) => (x === null ? 'not within the wait' : `${x} ms`);
    console.log(
      `${SATIR} rows: ${toplam} in ${sure.toFixed(1)} s, ${Math.round(hiz)} rows/s; renderer private MB: before ${once.toFixed(0)}, most while fetching ${enCok.toFixed(0)}, all in ${yuklu.toFixed(0)}; ` +
        `result replaced: ${degisti.son.toFixed(0)} after 10 s, back within 10% in ${ms(degisti.ulasti)}, ${degistiToplaninca} MB once collected; ` +
        `all in again ${yeniden.toFixed(0)}, tab closed: ${kapandi.son.toFixed(0)} after 5 s, within 10% in ${ms(kapandi.ulasti)}, ${kapandiToplaninca} MB once collected; ` +
        `JS heap used/allocated MB: before ${onceJs}, all in ${yukluJs}, replaced ${degistiJs}, all in again ${yenidenJs}, closed ${kapandiJs}`,
    );
    if (HARITA) {
      console.log(`  mappings, all in against before: ${fark(h0, h1)}`);
      console.log(`  mappings, replaced against all in: ${fark(h1, h2)}`);
      console.log(`  mappings, closed against all in again: ${fark(h3, h4)}`);
    }
    if (yiginDegisti) console.log(`  after the result was replaced, ${yiginDegisti}`);
    if (yiginKapandi) console.log(`  after its tab was closed, ${yiginKapandi}`);
    sonuclar.push({ SATIR, hiz });
  } finally {
    await p.kapat();
  }
}
for (const s of sonuclar.slice(1)) console.log(`rows/s at ${s.SATIR} ÷ at ${sonuclar[0].SATIR}: ${(s.hiz / sonuclar[0].hiz).toFixed(2)}`);
