// By hand: the git tab in the real program's window over a repository with 5,000 changed files
// and one 10,000-line file (some 530 KB) with 500 changed lines.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/git_sekme.mjs
//
// Figures, in milliseconds, measured in the page: from the click on the large file to its diff
// drawn (the bar: within 1 s), what each frame cost while the diff is scrolled from top to bottom
// and while the list of 5,000 changes is scrolled (the bar: every frame under 16 ms), the time
// between frames, and how long the list took to show after the tab was asked for. Nothing is
// asserted.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, menuSec, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { ozet } = await import('./pencere_ortak.mjs');

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const depo = path.join(ev, 'depo');
const git = (...a) => execFileSync('git', ['-c', 'user.name=b', '-c', 'user.email=b@e', '-C', depo, ...a], { encoding: 'utf8' });
const yaz = (yol, metin) => {
  fs.mkdirSync(path.dirname(path.join(depo, yol)), { recursive: true });
  fs.writeFileSync(path.join(depo, yol), metin);
};
const BUYUK = 'BUYUK/PACKAGE BODY/BUYUK.sql';
const buyuk = (her) =>
  Array.from({ length: 10000 }, (_, i) => `  v_satir_${i} := f_hesapla(p_girdi, ${i}, 'sabit metin parcasi');${her && i % her === 0 ? ' -- degisti' : ''}\n`).join('');

fs.mkdirSync(depo);
git('init', '-q');
for (let i = 0; i < 5000; i++) yaz(`OWNER${i % 20}/PACKAGE BODY/OBJE_${i}.sql`, `CREATE OR REPLACE PACKAGE BODY obje_${i} AS\nEND;\n`);
yaz(BUYUK, buyuk(0));
git('add', '-A');
git('commit', '-qm', 'ilk');
for (let i = 0; i < 5000; i++) yaz(`OWNER${i % 20}/PACKAGE BODY/OBJE_${i}.sql`, '-- degisti\n');
yaz(BUYUK, buyuk(20));

const p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
try {
  await kosullariKabulEt(p.sayfa);
  const r = await p.cagir('git_proje_olustur', {
    proje: {
      ad: 'bench', baglanti: 'HR', klasor_yolu: depo, remote_url: null, owner_listesi: ['HR'],
      auth: { yontem: 'credential_helper' }, tracked_objects: [], otomatik_senkron: false, bildirim: false,
      otomatik_stage: false, otomatik_commit: false, otomatik_push: false, ddl_poll_araligi_dk: null, surum: 2,
    },
    klasorOnay: false,
  });
  if (!r.basarili) throw new Error(JSON.stringify(r.govde));
  const t0 = Date.now();
  await menuSec(p.sayfa, 'git');
  await p.bekle('liste', () => p.sayfa.evaluate(() => /CHANGES \(5001\)/.test(document.querySelector('[data-bolum="degisiklik"] .git-bolum-baslik')?.textContent ?? '')), 120000);
  console.log(`list of 5,001 changes shown ${Date.now() - t0} ms after the tab was asked for (through the bridge)`);

  // Scrolls a box from top to bottom, `adim` pixels a frame; each frame's cost, from the scroll to
  // the frame painted, and the time between frames.
  const kaydir = (secici, adim) =>
    p.sayfa.evaluate(
      (secici, adim) =>
        new Promise((coz) => {
          const el = document.querySelector(secici);
          el.scrollTop = 0;
          const araliklar = [];
          const isler = [];
          const kanal = new MessageChannel();
          let kareBasi = 0;
          kanal.port1.onmessage = () => isler.push(performance.now() - kareBasi);
          let onceki = 0;
          const ad = (t) => {
            if (onceki) araliklar.push(t - onceki);
            onceki = t;
            if (el.scrollTop + el.clientHeight >= el.scrollHeight - 1) return coz({ araliklar, isler });
            kareBasi = performance.now();
            el.scrollTop += adim;
            kanal.port2.postMessage(0);
            requestAnimationFrame(ad);
          };
          requestAnimationFrame(ad);
        }),
      secici,
      adim,
    );

  const liste = await kaydir('[data-bolum="degisiklik"] .git-bolum-liste', 40 * 26);
  ozet('change list: frame cost (scroll to painted)', liste.isler);
  ozet('change list: time between frames', liste.araliklar);

  await p.sayfa.type('[data-alan="git-filtre"]', 'BUYUK');
  await p.bekle('süzülmüş', () => p.sayfa.evaluate(() => !!document.querySelector('[data-git-satir="BUYUK/PACKAGE BODY/BUYUK.sql"]')));
  const sure = await p.sayfa.evaluate(
    () =>
      new Promise((coz) => {
        const bas = performance.now();
        document.querySelector('[data-git-satir="BUYUK/PACKAGE BODY/BUYUK.sql"] [data-eylem="git-dosya-sec"]').click();
        const bak = () => {
          const d = document.querySelector('.git-fark .monaco-diff-editor');
          // Drawn: both sides have their lines and the changes are marked.
          if (d && d.querySelector('.editor.modified .view-line') && d.querySelector('.editor.modified .line-insert, .editor.modified .char-insert'))
            return coz(performance.now() - bas);
          requestAnimationFrame(bak);
        };
        requestAnimationFrame(bak);
      }),
  );
  console.log(`diff of the 10,000-line file drawn ${sure.toFixed(0)} ms after the click (bar: 1000)`);
  // Monaco scrolls on wheel events, not through the element's scrollTop: wheel the modified side.
  const monaco = await p.sayfa.evaluate(
    () =>
      new Promise((coz) => {
        const kap = document.querySelector('.git-fark .editor.modified .monaco-scrollable-element');
        const araliklar = [];
        const isler = [];
        const kanal = new MessageChannel();
        let kareBasi = 0;
        kanal.port1.onmessage = () => isler.push(performance.now() - kareBasi);
        let onceki = 0;
        let adim = 0;
        const ad = (t) => {
          if (onceki) araliklar.push(t - onceki);
          onceki = t;
          if (adim++ >= 400) return coz({ araliklar, isler });
          kareBasi = performance.now();
          kap.dispatchEvent(new WheelEvent('wheel', { deltaY: 500, deltaMode: 0, bubbles: true, cancelable: true }));
          kanal.port2.postMessage(0);
          requestAnimationFrame(ad);
        };
        requestAnimationFrame(ad);
      }),
  );
  ozet('diff: frame cost (wheel to painted)', monaco.isler);
  ozet('diff: time between frames', monaco.araliklar);
} finally {
  await p.kapat();
}
