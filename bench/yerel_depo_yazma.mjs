// By hand: where the page's-thread time of one large local-storage write goes, in the real
// program's window.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/yerel_depo_yazma.mjs [rounds] [variant ...]
//
// Each variant writes a value of about 3 MB (unless it says otherwise) into a key of its own and
// is timed around `setItem` alone, in the page; the variants take turns round by round so that a
// busy machine weighs on all of them alike. Every write but "same value" stores a value other
// than the one stored before it. Medians, 95th percentiles and maxima in milliseconds; nothing is
// asserted. With TSVDL_PROFIL=1 one more round of the first variant runs under the page's CPU
// profiler.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { profilBaslat, profilOzeti } = await import('./profil.mjs');

const TUR = Number(process.argv[2] ?? 10);
const SECILEN = process.argv.slice(3);

function ozet(ad, ornekler) {
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(2);
  console.log(`${ad.padEnd(44)} n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} max=${yaz(s[s.length - 1])} ms`);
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
  window.__yd = { MB, duz, taze, zamanla, sayac: () => sayac };
}

// Each variant: its setup (untimed) and the write timed; both run in the page, one task each.
const DEGISKENLER = {
  'flat 3 MB, overwrite': () => {
    const { taze, zamanla } = window.__yd;
    const v = taze();
    localStorage.setItem('d-ust', taze());
    return zamanla(() => localStorage.setItem('d-ust', v));
  },
  'flat 3 MB, first write (no old value)': () => {
    const { taze, zamanla } = window.__yd;
    localStorage.removeItem('d-ilk');
    const v = taze();
    return zamanla(() => localStorage.setItem('d-ilk', v));
  },
  'flat 3 MB, old value 10 chars': () => {
    const { taze, zamanla } = window.__yd;
    localStorage.setItem('d-kisa', 'x'.repeat(10));
    const v = taze();
    return zamanla(() => localStorage.setItem('d-kisa', v));
  },
  'flat 3 MB, removeItem then setItem (both)': () => {
    const { taze, zamanla } = window.__yd;
    localStorage.setItem('d-sil', taze());
    const v = taze();
    return zamanla(() => {
      localStorage.removeItem('d-sil');
      localStorage.setItem('d-sil', v);
    });
  },
  'flat 3 MB, removeItem alone': () => {
    const { taze, zamanla } = window.__yd;
    localStorage.setItem('d-sil2', taze());
    return zamanla(() => localStorage.removeItem('d-sil2'));
  },
  'flat 3 MB, same value again (equal copy)': () => {
    const { taze, zamanla } = window.__yd;
    const v = taze();
    localStorage.setItem('d-ayni', v);
    const kopya = [v.slice(0, 1000), v.slice(1000)].join('');
    return zamanla(() => localStorage.setItem('d-ayni', kopya));
  },
  'flat 3 MB, same string object again': () => {
    const { taze, zamanla } = window.__yd;
    const v = taze();
    localStorage.setItem('d-ayni2', v);
    return zamanla(() => localStorage.setItem('d-ayni2', v));
  },
  'flat 3 MB, second write of the same string': () => {
    // The first write turned the string into one the engine shares with its own copy.
    const { taze, zamanla } = window.__yd;
    const v = taze();
    localStorage.setItem('d-ikinci', v);
    localStorage.setItem('d-ikinci', taze());
    return zamanla(() => localStorage.setItem('d-ikinci', v));
  },
  'cons 3 MB (1.5 + 1.5 MB)': () => {
    const { duz, MB, zamanla, sayac } = window.__yd;
    const a = duz(1.5 * MB, sayac() + 1e6);
    const b = duz(1.5 * MB, sayac() + 2e6, 'b');
    localStorage.setItem('d-cons', window.__yd.taze());
    const v = a + b;
    return zamanla(() => localStorage.setItem('d-cons', v));
  },
  'cons 3 MB of 30 pieces of 100 KB': () => {
    const { duz, zamanla, sayac } = window.__yd;
    let v = '[';
    for (let i = 0; i < 30; i++) v = v + (i ? ',' : '') + duz(100 * 1024, sayac() * 100 + i);
    v += ']';
    localStorage.setItem('d-cons30', window.__yd.taze());
    return zamanla(() => localStorage.setItem('d-cons30', v));
  },
  'sliced 3 MB (slice of a larger one)': () => {
    const { duz, MB, zamanla, sayac } = window.__yd;
    const v = duz(3 * MB + 100, sayac() + 3e6).slice(50, 3 * MB + 50);
    localStorage.setItem('d-dilim', window.__yd.taze());
    return zamanla(() => localStorage.setItem('d-dilim', v));
  },
  'two-byte 3 MB': () => {
    const { taze, zamanla } = window.__yd;
    const v = [taze(3 * 1024 * 1024 - 1), 'ş'].join('');
    localStorage.setItem('d-iki', taze());
    return zamanla(() => localStorage.setItem('d-iki', v));
  },
  'flat 1 MB, overwrite': () => {
    const { taze, zamanla, MB } = window.__yd;
    const v = taze(MB);
    localStorage.setItem('d-1', taze(MB));
    return zamanla(() => localStorage.setItem('d-1', v));
  },
  'flat 2 MB, overwrite': () => {
    const { taze, zamanla, MB } = window.__yd;
    const v = taze(2 * MB);
    localStorage.setItem('d-2', taze(2 * MB));
    return zamanla(() => localStorage.setItem('d-2', v));
  },
  'flat 3 MB, from a microtask': async () => {
    const { taze, zamanla } = window.__yd;
    const v = taze();
    localStorage.setItem('d-mikro', taze());
    return await new Promise((coz) => queueMicrotask(() => coz(zamanla(() => localStorage.setItem('d-mikro', v)))));
  },
  'flat 3 MB, from a task (setTimeout 0)': async () => {
    const { taze, zamanla } = window.__yd;
    const v = taze();
    localStorage.setItem('d-gorev', taze());
    return await new Promise((coz) => setTimeout(() => coz(zamanla(() => localStorage.setItem('d-gorev', v))), 0));
  },
  'flat 3 MB, from requestIdleCallback': async () => {
    const { taze, zamanla } = window.__yd;
    const v = taze();
    localStorage.setItem('d-bos', taze());
    return await new Promise((coz) => requestIdleCallback(() => coz(zamanla(() => localStorage.setItem('d-bos', v)))));
  },
  'flat 3 MB, getItem after the write': () => {
    const { taze, zamanla } = window.__yd;
    localStorage.setItem('d-oku', taze());
    return zamanla(() => localStorage.getItem('d-oku').length);
  },
};

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const p = await programiBaslat({ ev });
try {
  await kosullariKabulEt(p.sayfa);
  await p.sayfa.evaluate(sayfaHazirla);
  const adlar = SECILEN.length ? Object.keys(DEGISKENLER).filter((a) => SECILEN.some((s) => a.includes(s))) : Object.keys(DEGISKENLER);
  const sonuc = new Map(adlar.map((a) => [a, []]));
  for (let t = 0; t < TUR; t++) {
    for (const ad of adlar) {
      // Keys of the variants already run are removed, so that the origin's room holds this one.
      await p.sayfa.evaluate(() => {
        for (const k of Object.keys(localStorage)) if (k.startsWith('d-')) localStorage.removeItem(k);
      });
      sonuc.get(ad).push(await p.sayfa.evaluate(DEGISKENLER[ad]));
    }
  }
  for (const [ad, s] of sonuc) ozet(ad, s);
  if (process.env.TSVDL_PROFIL) {
    const profil = await profilBaslat(p.sayfa);
    for (let t = 0; t < TUR; t++) await p.sayfa.evaluate(DEGISKENLER[adlar[0]]);
    await profilOzeti(profil);
  }
} finally {
  await p.kapat();
}
