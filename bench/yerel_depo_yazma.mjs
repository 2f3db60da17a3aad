// By hand: where the page's-thread time of one large local-storage write goes, in the real
// program's window.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/yerel_depo_yazma.mjs [rounds] [variant ...]
//
// Each variant writes a value of about 3 MB (unless it says otherwise) into a key of its own and
// is timed around `setItem` alone, in the page; the variants take turns round by round so that a
// busy machine weighs on all of them alike. Every write but "same value" stores a value other
// than the one stored before it. Beside the times, the page faults of the page's main thread in
// that step (a memory block touched for the first time; in a virtual machine each costs a few
// microseconds, some 12 ms for 3 MB): the storage's own copies of a value are such blocks, and so
// is every copy of a string the page makes on its way there. Medians, 95th percentiles and maxima
// in milliseconds; nothing is asserted. With TSVDL_PROFIL=1 one more round of the first variant
// runs under the page's CPU profiler.
//
// The renderer's main thread is found as the program's child with --type=renderer (Linux /proc).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { profilBaslat, profilOzeti } = await import('./profil.mjs');

const TUR = Number(process.argv[2] ?? 10);
const SECILEN = process.argv.slice(3);

function ozet(ad, ornekler, hatalar) {
  const sirala = (a) => [...a].sort((x, y) => x - y);
  const s = sirala(ornekler);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(2);
  const f = sirala(hatalar);
  console.log(`${ad.padEnd(48)} n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} max=${yaz(s[s.length - 1])} ms  page faults median=${f[Math.floor(f.length / 2)]}`);
}

/** The page faults so far of the renderer's main thread. */
function sayfaHatalari(pid) {
  return Number(fs.readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[7]);
}

function rendererPid(kok) {
  const satirlar = execFileSync('ps', ['-eo', 'pid,ppid,args']).toString().split('\n').map((l) => l.trim().split(/\s+/));
  const altlar = (pid) => satirlar.filter((l) => l[1] === String(pid)).flatMap((l) => [l, ...altlar(l[0])]);
  const r = altlar(kok).find((l) => l.includes('--type=renderer'));
  if (!r) throw new Error('no renderer process under the program');
  return Number(r[0]);
}

// Runs in the page: the helpers every variant uses, kept on window.
function sayfaHazirla() {
  const MB = 1024 * 1024;
  // A flat one-byte string: `join` of one-byte pieces gives one sequential string.
  const duz = (n, t, harf = 'a') => {
    const satir = `select col_${t}, 'some text to fill the line' from tablo where id = ${t}; -- ${harf}\n`;
    const parcalar = [];
    for (let u = 0; u < n; u += satir.length) parcalar.push(u + satir.length <= n ? satir : satir.slice(0, n - u));
    return parcalar.join('');
  };
  let sayac = 0;
  const taze = (n = 3 * MB) => duz(n, ++sayac);
  const zamanla = (f) => {
    const bas = performance.now();
    f();
    return performance.now() - bas;
  };
  const cozucu = new TextDecoder('latin1');
  const tampon = new Uint8Array(3 * MB);
  // The engine's own string of a flat one: its codes into a kept buffer, decoded by the page.
  const disari = (s) => {
    for (let i = 0; i < s.length; i++) tampon[i] = s.charCodeAt(i);
    return cozucu.decode(tampon.subarray(0, s.length));
  };
  window.__yd = { MB, duz, taze, zamanla, disari, cozucu, tampon, sayac: () => sayac };
}

// Each variant: its setup and its timed step, each run in the page as a task of its own (the
// page faults are counted over the timed one). A setup leaves the value to write in `y.v`.
const yaz = (anahtar) => `() => window.__yd.zamanla(() => localStorage.setItem('${anahtar}', window.__yd.v))`;
const DEGISKENLER = {
  'flat 3 MB, overwrite': [`() => { const y = window.__yd; y.v = y.taze(); localStorage.setItem('d-ust', y.taze()); }`, yaz('d-ust')],
  'flat 3 MB, first write (no old value)': [`() => { const y = window.__yd; localStorage.removeItem('d-ilk'); y.v = y.taze(); }`, yaz('d-ilk')],
  'flat 3 MB, old value of 10 characters': [`() => { const y = window.__yd; localStorage.setItem('d-kisa', 'x'.repeat(10)); y.v = y.taze(); }`, yaz('d-kisa')],
  'flat 3 MB, removeItem then setItem (both)': [
    `() => { const y = window.__yd; localStorage.setItem('d-sil', y.taze()); y.v = y.taze(); }`,
    `() => window.__yd.zamanla(() => { localStorage.removeItem('d-sil'); localStorage.setItem('d-sil', window.__yd.v); })`,
  ],
  'flat 3 MB, removeItem alone': [`() => { localStorage.setItem('d-sil2', window.__yd.taze()); }`, `() => window.__yd.zamanla(() => localStorage.removeItem('d-sil2'))`],
  'flat 3 MB, same value again (equal copy)': [
    `() => { const y = window.__yd; const v = y.taze(); localStorage.setItem('d-ayni', v); y.v = [v.slice(0, 1000), v.slice(1000)].join(''); }`,
    yaz('d-ayni'),
  ],
  'flat 3 MB, same string object again': [`() => { const y = window.__yd; y.v = y.taze(); localStorage.setItem('d-ayni2', y.v); }`, yaz('d-ayni2')],
  'flat 3 MB, a string written before, overwrite': [
    // the first write turned the string into one the engine shares with its own copy
    `() => { const y = window.__yd; y.v = y.taze(); localStorage.setItem('d-ikinci', y.v); localStorage.setItem('d-ikinci', y.taze()); }`,
    yaz('d-ikinci'),
  ],
  'cons 3 MB (1.5 + 1.5 MB)': [
    `() => { const y = window.__yd; const a = y.taze(1.5 * y.MB), b = y.taze(1.5 * y.MB); localStorage.setItem('d-cons', y.taze()); y.v = a + b; }`,
    yaz('d-cons'),
  ],
  'cons 3 MB of 30 pieces of 100 KB': [
    `() => { const y = window.__yd; let v = '['; for (let i = 0; i < 30; i++) v = v + (i ? ',' : '') + y.taze(100 * 1024); y.v = v + ']'; localStorage.setItem('d-cons30', y.taze()); }`,
    yaz('d-cons30'),
  ],
  'sliced 3 MB (slice of a larger one)': [
    `() => { const y = window.__yd; y.v = y.taze(3 * y.MB + 100).slice(50, 3 * y.MB + 50); localStorage.setItem('d-dilim', y.taze()); }`,
    yaz('d-dilim'),
  ],
  'two-byte 3 MB': [`() => { const y = window.__yd; y.v = [y.taze(3 * y.MB - 1), 'ş'].join(''); localStorage.setItem('d-iki', y.taze()); }`, yaz('d-iki')],
  'flat 1 MB, overwrite': [`() => { const y = window.__yd; y.v = y.taze(y.MB); localStorage.setItem('d-1', y.taze(y.MB)); }`, yaz('d-1')],
  'flat 2 MB, overwrite': [`() => { const y = window.__yd; y.v = y.taze(2 * y.MB); localStorage.setItem('d-2', y.taze(2 * y.MB)); }`, yaz('d-2')],
  'flat 3 MB, from a microtask': [
    `() => { const y = window.__yd; y.v = y.taze(); localStorage.setItem('d-mikro', y.taze()); }`,
    `() => new Promise((coz) => queueMicrotask(() => coz(window.__yd.zamanla(() => localStorage.setItem('d-mikro', window.__yd.v)))))`,
  ],
  'flat 3 MB, from a task (setTimeout 0)': [
    `() => { const y = window.__yd; y.v = y.taze(); localStorage.setItem('d-gorev', y.taze()); }`,
    `() => new Promise((coz) => setTimeout(() => coz(window.__yd.zamanla(() => localStorage.setItem('d-gorev', window.__yd.v))), 0))`,
  ],
  'flat 3 MB, from requestIdleCallback': [
    `() => { const y = window.__yd; y.v = y.taze(); localStorage.setItem('d-bos', y.taze()); }`,
    `() => new Promise((coz) => requestIdleCallback(() => coz(window.__yd.zamanla(() => localStorage.setItem('d-bos', window.__yd.v)))))`,
  ],
  'decoded by the page (external), overwrite': [`() => { const y = window.__yd; y.v = y.disari(y.taze()); localStorage.setItem('d-dis', y.taze()); }`, yaz('d-dis')],
  'decoded by the page (external), first write': [`() => { const y = window.__yd; localStorage.removeItem('d-dis1'); y.v = y.disari(y.taze()); }`, yaz('d-dis1')],
  'the decode alone (kept buffer to string)': [
    `() => { const y = window.__yd; const v = y.taze(); for (let i = 0; i < v.length; i++) y.tampon[i] = v.charCodeAt(i); y.n = v.length; }`,
    `() => window.__yd.zamanla(() => (window.__yd.v = window.__yd.cozucu.decode(window.__yd.tampon.subarray(0, window.__yd.n))))`,
  ],
  'a new 3 MB buffer filled': [`() => {}`, `() => window.__yd.zamanla(() => new Uint8Array(3 * window.__yd.MB).fill(7))`],
  'a kept 3 MB buffer filled': [`() => {}`, `() => window.__yd.zamanla(() => window.__yd.tampon.fill(window.__yd.sayac() & 255))`],
  'flat 3 MB, getItem of it': [`() => { localStorage.setItem('d-oku', window.__yd.taze()); }`, `() => window.__yd.zamanla(() => localStorage.getItem('d-oku').length)`],
};

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const p = await programiBaslat({ ev });
try {
  await kosullariKabulEt(p.sayfa);
  await p.sayfa.evaluate(sayfaHazirla);
  const pid = rendererPid(p.surec.pid);
  const adlar = SECILEN.length ? Object.keys(DEGISKENLER).filter((a) => SECILEN.some((s) => a.includes(s))) : Object.keys(DEGISKENLER);
  const sonuc = new Map(adlar.map((a) => [a, { ms: [], hata: [] }]));
  for (let t = 0; t < TUR; t++) {
    for (const ad of adlar) {
      // Keys of the variants already run are removed, so that the origin's room holds this one.
      await p.sayfa.evaluate(() => {
        for (const k of Object.keys(localStorage)) if (k.startsWith('d-')) localStorage.removeItem(k);
      });
      const [hazirla, olc] = DEGISKENLER[ad];
      await p.sayfa.evaluate(`(${hazirla})()`);
      const once = sayfaHatalari(pid);
      sonuc.get(ad).ms.push(await p.sayfa.evaluate(`(${olc})()`));
      sonuc.get(ad).hata.push(sayfaHatalari(pid) - once);
    }
  }
  for (const [ad, s] of sonuc) ozet(ad, s.ms, s.hata);
  if (process.env.TSVDL_PROFIL) {
    const profil = await profilBaslat(p.sayfa);
    for (let t = 0; t < TUR; t++) {
      const [hazirla, olc] = DEGISKENLER[adlar[0]];
      await p.sayfa.evaluate(`(${hazirla})()`);
      await p.sayfa.evaluate(`(${olc})()`);
    }
    await profilOzeti(profil);
  }
} finally {
  await p.kapat();
}
