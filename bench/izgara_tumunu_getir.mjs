// By hand: fetching every row of a result into the grid of the real window, and the renderer's
// memory before, during and after, over the simulated database.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/izgara_tumunu_getir.mjs [rows...]
//
// For each size (100,000 and 1,000,000 rows of 10 columns unless named), in a program of its
// own: the query is run, a header click sorts the first page and offers the rest, and the offer is
// taken until every row is in (200 pages a click), timed from the first click to the last row
// counted. The renderer's private memory (Private_Clean + Private_Dirty of its smaps_rollup) is
// read before the query, every 250 ms while rows come in (the most is given), once they are all
// in, then every 100 ms for 10 s after the result is replaced by a one-row query, and for 5 s
// after that result's tab is closed: how long until it is within 10% of what the query added
// above the figure before it. Rows per second at each size, and their ratio to the first size's,
// in one run. Nothing is asserted.
import fs from 'node:fs';
import { baglanmisPencere, tabloDoldur } from './pencere_ortak.mjs';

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

const sonuclar = [];
for (const SATIR of BOYUTLAR) {
  const AD = `BENCH-${process.pid}-${SATIR}`;
  const p = await baglanmisPencere(AD);
  try {
    const kolonlar = Array.from({ length: 10 }, (_, i) => `K${i}`);
    const tipler = ['NUMBER', 'VARCHAR2(40)', 'NUMBER', 'VARCHAR2(10)', 'VARCHAR2(20)', 'VARCHAR2(40)', 'NUMBER', 'VARCHAR2(10)', 'NUMBER', 'VARCHAR2(20)'];
    await tabloDoldur(p, AD, 'IZGARA_BENCH', kolonlar, tipler, SATIR, satirUret);
    const pid = rendererPid(p.surec.pid);
    await bekle(2000);
    const once = ozelMb(pid);

    await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('SELECT * FROM IZGARA_BENCH'));
    await p.sayfa.click('[data-eylem="ws-calistir"]');
    const satirSayisi = () => p.sayfa.evaluate(() => document.querySelector('.sonuc-izgarasi .izgara-satir-sayisi')?.textContent ?? '');
    await p.bekle('ilk sayfa', async () => /rows/.test(await satirSayisi()));
    let enCok = ozelMb(pid);
    const ornekle = setInterval(() => (enCok = Math.max(enCok, ozelMb(pid))), 250);
    await p.sayfa.click('.sonuc-izgarasi [role="columnheader"][data-kolon="0"]');
    const yukleBas = Date.now();
    const ilk = Number((await satirSayisi()).replace(/[^0-9]/g, ''));
    while (/more/.test(await satirSayisi())) {
      await p.sayfa.evaluate(() => document.querySelector('.sonuc-izgarasi .izgara-kismi button:not(:disabled)')?.click());
      await p.bekle('sayfalar', async () => !(await p.sayfa.evaluate(() => !!document.querySelector('.sonuc-izgarasi .izgara-kismi button:disabled'))), 1800000);
    }
    const sure = (Date.now() - yukleBas) / 1000;
    clearInterval(ornekle);
    const yuklu = ozelMb(pid);
    const toplam = Number((await satirSayisi()).replace(/[^0-9]/g, ''));
    const hiz = (toplam - ilk) / sure;
    // Within 10% of what the rows added above the figure before the query.
    const hedef = once + 0.1 * Math.max(0, yuklu - once);

    await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('SELECT 1 FROM DUAL'));
    await p.sayfa.click('[data-eylem="ws-calistir"]');
    await p.bekle('yeni sonuç', async () => /^1 row/.test(await satirSayisi()));
    const degisti = await izle(pid, 10000, 100, hedef);
    await p.sayfa.click('.ws-sekme.secili .ws-sekme-kapat');
    await p.bekle('sekme kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.sonuc-izgarasi')));
    const kapandi = await izle(pid, 5000, 100, hedef);
    const ms = (x) => (x === null ? 'not within the wait' : `${x} ms`);
    console.log(
      `${SATIR} rows: ${toplam} in ${sure.toFixed(1)} s, ${Math.round(hiz)} rows/s; renderer private MB: before ${once.toFixed(0)}, most while fetching ${enCok.toFixed(0)}, all in ${yuklu.toFixed(0)}; ` +
        `result replaced: ${degisti.son.toFixed(0)} after 10 s, back within 10% in ${ms(degisti.ulasti)}; tab closed: ${kapandi.son.toFixed(0)} after 5 s, within 10% in ${ms(kapandi.ulasti)}`,
    );
    sonuclar.push({ SATIR, hiz });
  } finally {
    await p.kapat();
  }
}
for (const s of sonuclar.slice(1)) console.log(`rows/s at ${s.SATIR} ÷ at ${sonuclar[0].SATIR}: ${(s.hiz / sonuclar[0].hiz).toFixed(2)}`);
