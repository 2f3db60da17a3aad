// By hand: the left panel's Git box in the real program over a project of 20,000 files (20
// folders of 1,000, half of them PL/SQL sources), a repository made with the git command line and
// a few files changed after its commit.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/git_panel.mjs
//
// Figures, in milliseconds, measured in the main window's page, each from the action to the
// frame after the one that showed its result: the first switch to the type view (the file list
// read), the PL/SQL group opened (the bar: within 300 ms), the type view chosen again with that
// group open, each keystroke of a filter (the bar: within 50 ms), and while the open group is
// scrolled from top to bottom, 40 rows a frame and then 5 rows a frame, what each frame cost from
// the scroll to the frame painted (the bar: every frame under 16 ms) and the time between frames
// (a 60 Hz display gives 16.7). Then the floor of those figures (bench/liste_zemini.mjs): the
// rows on screen copied into plain elements beside the page's and in a bare shadow root,
// replaced as a keystroke would and scrolled the same way. Nothing is asserted.
//
// With TSVDL_IZ set, the group openings, the keystrokes and the scroll run under a timeline trace
// of the window, which lists the page's tasks over 16 ms (TSVDL_IZ_SINIR lowers it) and what ran
// inside them.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, menuSec, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { ozet } = await import('./pencere_ortak.mjs');
const { izBaslat, izOzeti } = await import('./kare_izi.mjs');
const { zeminOlc } = await import('./liste_zemini.mjs');

const KLASOR = 20;
const DOSYA = 1000;
// by i % 10: five PL/SQL kinds, a view, a type spec (deployable, group "other"), plain text, a
// script and a note
const UZANTILAR = ['.pkb', '.pks', '.sql', '.prc', '.fnc', '.vw', '.tps', '.txt', '.ins', '.md'];

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const depo = path.join(ev, 'depo');
fs.mkdirSync(depo);
const git = (...arg) =>
  execFileSync('git', ['-c', 'user.name=Kurulum', '-c', 'user.email=kurulum@ornek', '-C', depo, ...arg], {
    encoding: 'utf8',
    env: { ...process.env, HOME: ev, GIT_CONFIG_NOSYSTEM: '1' },
    maxBuffer: 64 * 1048576,
  });
let t0 = Date.now();
git('init', '-q');
for (let k = 0; k < KLASOR; k++) {
  const dizin = path.join(depo, `modul_${String(k).padStart(2, '0')}`);
  fs.mkdirSync(dizin);
  for (let i = 0; i < DOSYA; i++) fs.writeFileSync(path.join(dizin, `nesne_${i}_m${k}${UZANTILAR[i % 10]}`), `-- ${k}/${i}\n`);
}
git('add', '-A');
git('commit', '-qm', 'ilk');
// a few changed and new files: badges on their rows and folders
for (let k = 0; k < KLASOR; k += 4) fs.appendFileSync(path.join(depo, `modul_${String(k).padStart(2, '0')}`, `nesne_10_m${k}.pkb`), '-- değişti\n');
fs.writeFileSync(path.join(depo, 'modul_03', 'yeni_dosya.sql'), 'select 1 from dual;\n');
console.log(`repository of ${KLASOR * DOSYA + 1} files made in ${Date.now() - t0} ms`);

const p = await programiBaslat({
  ev,
  ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), GIT_CONFIG_NOSYSTEM: '1' },
});
try {
  await kosullariKabulEt(p.sayfa);
  const s = p.sayfa;
  const r = await p.cagir('git_proje_olustur', {
    proje: {
      ad: 'bench', baglanti: 'HR', klasor_yolu: depo, remote_url: null, owner_listesi: [],
      auth: { yontem: 'credential_helper' }, tracked_objects: [], otomatik_senkron: false, bildirim: false,
      otomatik_stage: false, otomatik_commit: false, otomatik_push: false, ddl_poll_araligi_dk: null, surum: 2,
    },
    klasorOnay: false,
  });
  if (!r.basarili) throw new Error(JSON.stringify(r.govde));
  // the main window learns the list as the settings window would tell it
  await p.slot('olayYay', 'ga-projeler', JSON.stringify(r.govde), 'main');
  t0 = Date.now();
  await menuSec(s, 'panel-git');
  await p.bekle('kök', () => s.evaluate((n) => document.querySelector('.gp-liste')?.dataset.adet === String(n), KLASOR), 60000).catch(async (e) => {
    console.log(await s.evaluate(() => document.querySelector('[data-kutu="git"]')?.outerHTML.slice(0, 3000) ?? 'no git box'));
    throw e;
  });
  console.log(`box opened, root listed ${Date.now() - t0} ms after the menu item`);
  // the other boxes of the side panel closed one by one, so that the Git box takes its whole height
  for (;;) {
    const kapandi = await s.evaluate(() => {
      const b = document.querySelector('.sp-kutu:not([data-kutu="git"]) .sp-kutu-ac[aria-expanded="true"]');
      b?.click();
      return !!b;
    });
    if (!kapandi) break;
    await p.bekle('kutu kapandı', () => s.evaluate(() => new Promise((coz) => requestAnimationFrame(() => coz(true)))));
  }
  await p.bekle('kutu büyüdü', () => s.evaluate(() => document.querySelector('.gp-liste').clientHeight > 300));
  console.log(`list box: ${await s.evaluate(() => `${document.querySelector('.gp-liste').clientWidth}×${document.querySelector('.gp-liste').clientHeight} px`)}`);

  // In the page: the action `eylem` done with `a`, then frames until `hazir` holds; the time to
  // the frame after the one that showed it. Both are named here, as the page runs no script text.
  const olc = (eylem, hazir, a) =>
    s.evaluate(
      (eylemAdi, hazirAdi, a) =>
        new Promise((coz) => {
          const q = (x) => document.querySelector(x);
          const dosyaSatirlari = () => document.querySelectorAll('.gp-liste .gp-satir[data-yol]');
          const eylemler = {
            tikla: () => q(a).click(),
            yaz: () => {
              const el = q('[data-eylem="gitpanel-filtre"]');
              Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, a.metin);
              el.dispatchEvent(new Event('input', { bubbles: true }));
            },
          };
          const kosullar = {
            gruplar: () => !!q('[data-grup="plsql"]'),
            grupYok: () => !q('[data-grup="plsql"]'),
            grupAcik: () => q('[data-grup="plsql"]')?.getAttribute('aria-expanded') === 'true' && dosyaSatirlari().length > 0,
            grupKapali: () => q('[data-grup="plsql"]')?.getAttribute('aria-expanded') === 'false' && dosyaSatirlari().length === 0,
            suzuldu: () => {
              const adlar = [...document.querySelectorAll('.gp-liste .gp-satir[data-yol] .gp-ad')].map((x) => x.textContent.toLowerCase());
              return adlar.length > 0 && adlar.every((x) => x.includes(a.metin)) && q('.gp-liste').dataset.adet === String(a.adet);
            },
          };
          const bas = performance.now();
          eylemler[eylemAdi]();
          const bak = () => {
            if (kosullar[hazirAdi]()) return requestAnimationFrame(() => coz(performance.now() - bas));
            requestAnimationFrame(bak);
          };
          requestAnimationFrame(bak);
        }),
      eylem,
      hazir,
      a,
    );

  const ilk = await olc('tikla', 'gruplar', '[data-gorunum="tur"]');
  console.log(`first switch to the type view (the file list read): ${ilk.toFixed(1)} ms`);
  const plsql = await s.evaluate(() => document.querySelector('[data-grup="plsql"] .gp-sayi')?.textContent);
  console.log(`PL/SQL group: ${plsql} files`);

  const iz = process.env.TSVDL_IZ ? await izBaslat(s) : null;
  const acma = [];
  const secim = [];
  for (let i = 0; i < 10; i++) {
    acma.push(await olc('tikla', 'grupAcik', '[data-grup="plsql"]'));
    // the type view chosen again with the group open
    await olc('tikla', 'grupYok', '[data-gorunum="klasor"]');
    secim.push(await olc('tikla', 'grupAcik', '[data-gorunum="tur"]'));
    await olc('tikla', 'grupKapali', '[data-grup="plsql"]');
  }
  ozet('type view: PL/SQL group opened, click to painted', acma);
  ozet('type view chosen with the PL/SQL group open, click to painted', secim);

  // Each keystroke of a filter, the way its input event reaches the page; drawn when every row
  // holds the text typed so far and the list counts what that filter gives (at most 5,000).
  const FILTRE = 'nesne_12';
  const adlar = [];
  for (let k = 0; k < KLASOR; k++) for (let i = 0; i < DOSYA; i++) adlar.push(`nesne_${i}_m${k}${UZANTILAR[i % 10]}`);
  adlar.push('yeni_dosya.sql');
  const tuslar = [];
  await s.evaluate(() => document.querySelector('[data-eylem="gitpanel-filtre"]').focus());
  for (let i = 1; i <= FILTRE.length; i++) {
    const metin = FILTRE.slice(0, i);
    tuslar.push(
      await olc('yaz', 'suzuldu', { metin, adet: Math.min(5000, adlar.filter((x) => x.toLowerCase().includes(metin)).length) }),
    );
  }
  ozet('filter: keystroke to painted result', tuslar);
  await s.evaluate(() => {
    const el = document.querySelector('[data-eylem="gitpanel-filtre"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, '');
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await olc('tikla', 'grupAcik', '[data-grup="plsql"]');

  for (const satir of [40, 5]) {
    const k = await s.evaluate(
      (adim) =>
        new Promise((coz) => {
          const el = document.querySelector('.gp-liste');
          el.scrollTop = 0;
          const araliklar = [];
          const isler = [];
          const kanal = new MessageChannel();
          let kareBasi = 0;
          // a message posted from a frame's callback runs once that frame's style, layout and
          // paint are done
          kanal.port1.onmessage = () => {
            isler.push(performance.now() - kareBasi);
            if (isler[isler.length - 1] > 16) performance.mark('gec-kare');
          };
          let onceki = 0;
          const ad = (t) => {
            if (onceki) araliklar.push(t - onceki);
            onceki = t;
            if (el.scrollTop + el.clientHeight >= el.scrollHeight - 1 || araliklar.length >= 600) return coz({ araliklar, isler });
            kareBasi = performance.now();
            el.scrollTop += adim;
            kanal.port2.postMessage(0);
            requestAnimationFrame(ad);
          };
          requestAnimationFrame(ad);
        }),
      satir * 22,
    );
    ozet(`scroll ${satir} rows a frame: frame cost (scroll to painted)`, k.isler);
    ozet(`scroll ${satir} rows a frame: time between frames`, k.araliklar);
  }
  if (iz) await izOzeti(iz);

  const kurallar = fs.readFileSync(new URL('../ui/src/git/gitPaneli.css', import.meta.url), 'utf8');
  const adet = await s.evaluate(() => Number(document.querySelector('.gp-liste').dataset.adet));
  const zemin = await zeminOlc(s, { kap: '.gp-liste', satir: '.gp-satir[data-yol]', h: 22, adet, adim: 40, kurallar });
  for (const [yer, z] of Object.entries(zemin)) {
    const ad = yer === 'sayfa' ? 'floor, plain rows beside the page' : 'floor, plain rows in a bare shadow root';
    ozet(`${ad}: ${z.cizilen} rows replaced, to painted`, z.tuslar);
    ozet(`${ad}: scroll frame cost`, z.isler);
    ozet(`${ad}: time between frames`, z.araliklar);
  }
} finally {
  await p.kapat();
  fs.rmSync(ev, { recursive: true, force: true });
}
