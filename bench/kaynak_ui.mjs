// By hand: the source view in the real program's window on a package body of 50,001 lines, on
// the simulated database seeded and synced.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/kaynak_ui.mjs [lines]
//
// Figures, in milliseconds: the body opened again from the catalogue's cache, from the tree's
// double click to the editor holding the text and a frame painted (the bar: under 1 s), with the
// fetch's own "kaynak_ui" measurement; the contents panel built, from its button to the list
// painted (under 50 ms); and the editor scrolled down, 40 lines a frame for 300 frames, each
// frame's cost from the scroll to the frame painted (every frame under 16 ms). Nothing is asserted.
// With TSVDL_IZ set, the scroll runs under a timeline trace of the window, which lists the
// page's tasks over 16 ms and where the frames over 16 ms fell.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { baglantilariEkle, kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { ozet } = await import('./pencere_ortak.mjs');
const { izBaslat, izOzeti } = await import('./kare_izi.mjs');

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const SATIR = Number(process.argv[2] ?? 50001);
const AD = `BENCH-${process.pid}`;

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };
execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL', String(SATIR)], {
  env: { ...process.env, ...benzetim },
  stdio: ['ignore', 'ignore', 'inherit'],
});
const gunluk = path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log');
const olcumler = (etiket) => {
  try {
    return fs.readFileSync(gunluk, 'utf8').split('\n').filter((s) => s.split(' | ')[1] === etiket);
  } catch {
    return [];
  }
};

const p = await programiBaslat({ ev, ortamEk: benzetim });
try {
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: AD, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"]`, { clickCount: 2 });
  await p.bekle('senkron', () => olcumler('senkron_ui').length > 0, 600000);
  const agac = `.baglanti-agaci[data-agac="${AD}"]`;
  const tip = `${agac} .agac-tip[data-owner="HR"][data-tip="PACKAGE BODY"]`;
  const satir = `${agac} .agac-satir[data-ad="PKG_BUYUK"][data-tip="PACKAGE BODY"], ${agac} .agac-satir[data-ad="PKG_BUYUK"]`;
  await p.bekle('tür satırı', () => p.sayfa.evaluate((s) => !!document.querySelector(s), tip));
  await p.sayfa.click(tip);
  await p.bekle('gövde satırı', () => p.sayfa.evaluate((s) => !!document.querySelector(s), satir));

  const editorSecici = '.sekme-bolmesi:not([hidden]) .kaynak-sekmesi .monaco-editor';
  const satirSayisi = () =>
    p.sayfa.evaluate((s) => {
      const kok = document.querySelector(s);
      const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
      return e ? e.getModel().getLineCount() : 0;
    }, editorSecici);

  // First open: from the database, which fills the cache. Then close the tab.
  await p.sayfa.click(satir, { clickCount: 2 });
  await p.bekle('ilk açılış', async () => (await satirSayisi()) >= SATIR, 120000);
  await p.sayfa.evaluate(() => document.querySelector('[role="tablist"] [aria-selected="true"]')?.closest('.sekme')?.querySelector('.sekme-kapat')?.click());
  await p.bekle('kapandı', async () => (await satirSayisi()) === 0);

  // Again, from the cache: click to text shown and painted.
  const dbOnce = olcumler('kaynak_db').length;
  const bas = await p.sayfa.evaluate(() => performance.now());
  await p.sayfa.click(satir, { clickCount: 2 });
  await p.bekle('önbellekten', async () => (await satirSayisi()) >= SATIR, 60000);
  const gosterildi = await p.sayfa.evaluate(() => new Promise((coz) => requestAnimationFrame(() => setTimeout(() => coz(performance.now()), 0))));
  const ui = olcumler('kaynak_ui');
  console.log(`lines: ${await satirSayisi()}`);
  console.log(`open from cache, click to painted: ${(gosterildi - bas).toFixed(1)} ms (bar 1000 ms; includes the double click)`);
  console.log(`kaynak_ui measurement: ${ui[ui.length - 1]}`);

  // The quiet database read that follows a cached open, and its comparison, are done first.
  await p.bekle('tazelik', () => olcumler('kaynak_db').length > dbOnce, 60000);
  await p.sayfa.evaluate(() => new Promise((coz) => requestIdleCallback(() => coz(), { timeout: 5000 })));

  // The contents panel: button to list painted.
  const panel = await p.sayfa.evaluate(
    () =>
      new Promise((coz) => {
        const dugme = document.querySelector('.sekme-bolmesi:not([hidden]) [data-eylem="kaynak-icerik"]');
        const t0 = performance.now();
        dugme.click();
        const islendi = performance.now() - t0;
        const kanal = new MessageChannel();
        kanal.port1.onmessage = () => coz({ ms: performance.now() - t0, islendi, uye: document.querySelectorAll('.sekme-bolmesi:not([hidden]) [data-uye]').length });
        requestAnimationFrame(() => kanal.port2.postMessage(0));
      }),
  );
  console.log(`contents panel built: ${panel.ms.toFixed(1)} ms (bar 50 ms; the click handled in ${panel.islendi.toFixed(1)} ms), ${panel.uye} members listed`);

  const iz = process.env.TSVDL_IZ ? await izBaslat(p.sayfa) : null;
  const sonuc = await p.sayfa.evaluate(
    (s) =>
      new Promise((coz) => {
        const kok = document.querySelector(s);
        const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
        const satirBoyu = e.getOption(window.monaco?.editor?.EditorOption?.lineHeight ?? 67) || 19;
        e.setScrollTop(0);
        const isler = [];
        const kanal = new MessageChannel();
        let kareBasi = 0;
        kanal.port1.onmessage = () => {
          isler.push(performance.now() - kareBasi);
          if (isler[isler.length - 1] > 16) performance.mark('gec-kare');
        };
        const adim = () => {
          // 300 frames: 12,000 lines, enough to see steady frames without the page's call timing out
          if (isler.length >= 300 || e.getScrollTop() + e.getLayoutInfo().height >= e.getScrollHeight() - 1) return coz({ isler });
          kareBasi = performance.now();
          e.setScrollTop(e.getScrollTop() + 40 * satirBoyu);
          kanal.port2.postMessage(0);
          requestAnimationFrame(adim);
        };
        requestAnimationFrame(adim);
      }),
    editorSecici,
  );
  if (iz) await izOzeti(iz);
  ozet('editor scroll, frame cost (scroll to painted)', sonuc.isler);
  console.log(`frames over 16 ms: ${sonuc.isler.filter((x) => x > 16).length} of ${sonuc.isler.length}`);
} finally {
  await p.kapat();
}
