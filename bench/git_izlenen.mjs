// By hand: the tracked-objects window in the real program over a project of 5,000 tracked
// objects (20 owners × 250).
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/git_izlenen.mjs
//
// Figures, in milliseconds, measured in the window's page: from each filter keystroke to the
// next painted frame (the bar: within 50 ms), what each frame cost while the list is scrolled from
// top to bottom and the time between frames (the bar: every frame under 16 ms), and how long the
// list took to show after the window was asked for. Then the floor of those figures
// (bench/liste_zemini.mjs): the rows on screen copied into plain elements beside the page's and
// in a bare shadow root, replaced as a keystroke would and scrolled the same way. Nothing is
// asserted.
//
// With TSVDL_IZ set, the keystrokes and the scroll run under a timeline trace of the window, which
// lists the page's tasks over 16 ms (TSVDL_IZ_SINIR lowers it) and what ran inside them.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, pencereSayfasi, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { ozet } = await import('./pencere_ortak.mjs');
const { izBaslat, izOzeti } = await import('./kare_izi.mjs');
const { zeminOlc } = await import('./liste_zemini.mjs');

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const depo = path.join(ev, 'depo');
fs.mkdirSync(depo);
const izlenenler = [];
for (let s = 1; s <= 20; s++)
  for (let i = 0; i < 250; i++) {
    const owner = `GB${String(s).padStart(2, '0')}`;
    const ad = `GP_NESNE_${i}`;
    izlenenler.push({ owner, tip: i % 2 ? 'PACKAGE BODY' : 'PROCEDURE', ad, repo_yolu: `${owner}/${i % 2 ? 'PACKAGE BODY' : 'PROCEDURE'}/${ad}.sql`, etkin: true });
  }

const p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
try {
  await kosullariKabulEt(p.sayfa);
  const r = await p.cagir('git_proje_olustur', {
    proje: {
      ad: 'bench', baglanti: 'HR', klasor_yolu: depo, remote_url: null, owner_listesi: [],
      auth: { yontem: 'credential_helper' }, tracked_objects: izlenenler, otomatik_senkron: false, bildirim: false,
      otomatik_stage: false, otomatik_commit: false, otomatik_push: false, ddl_poll_araligi_dk: null, surum: 2,
    },
    klasorOnay: true,
  });
  if (!r.basarili) throw new Error(JSON.stringify(r.govde));
  const t0 = Date.now();
  await p.cagir('ek_pencere_ac', { etiket: 'git-izlenen', istek: { projeAd: 'bench', baglanti: 'HR' } });
  const w = await pencereSayfasi(p.tarayici, 'git-izlenen');
  await p.bekle('liste', () => w.evaluate(() => document.querySelector('[data-deger="gi-sayac"]')?.textContent === '5000'), 120000);
  console.log(`list of 5,000 tracked objects shown ${Date.now() - t0} ms after the window was asked for`);

  const iz = process.env.TSVDL_IZ ? await izBaslat(w) : null;
  // Each keystroke of a filter: from the key to the frame that shows its result.
  await w.click('[data-alan="gi-filtre"]');
  await w.evaluate(() => document.querySelector('[data-alan="gi-filtre"]').focus());
  const tuslar = [];
  const FILTRE = 'nesne_12';
  // Each step types one more character the way the input event of a keystroke reaches the page
  // (measured inside the page, without the automation's round trip).
  for (let i = 1; i <= FILTRE.length; i++) {
    tuslar.push(
      await w.evaluate(
        (metin) =>
          new Promise((coz) => {
            const el = document.querySelector('[data-alan="gi-filtre"]');
            const bas = performance.now();
            Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, metin);
            el.dispatchEvent(new Event('input', { bubbles: true }));
            // drawn: the rows' highlight is the text typed so far
            const bak = () => {
              const m = [...document.querySelectorAll('[data-liste="gi-izlenenler"] mark')].some((x) => x.textContent.toLowerCase() === metin);
              if (m) return requestAnimationFrame(() => coz(performance.now() - bas));
              requestAnimationFrame(bak);
            };
            bak();
          }),
        FILTRE.slice(0, i),
      ),
    );
  }
  ozet('filter: keystroke to painted result', tuslar);
  await w.evaluate(() => {
    const el = document.querySelector('[data-alan="gi-filtre"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, '');
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await p.bekle('süzgeç temiz', () => w.evaluate(() => document.querySelector('[data-deger="gi-sayac"]')?.textContent === '5000'));

  const kaydir = await w.evaluate(
    (adim) =>
      new Promise((coz) => {
        const el = document.querySelector('[data-liste="gi-izlenenler"]');
        el.scrollTop = 0;
        const araliklar = [];
        const isler = [];
        const kanal = new MessageChannel();
        let kareBasi = 0;
        kanal.port1.onmessage = () => {
          isler.push(performance.now() - kareBasi);
          if (isler[isler.length - 1] > 16) performance.mark('gec-kare');
        };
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
    40 * 26,
  );
  ozet('list: frame cost (scroll to painted)', kaydir.isler);
  ozet('list: time between frames', kaydir.araliklar);
  if (iz) await izOzeti(iz);

  // the floor, with the rows of a filter on screen (highlights in them)
  await w.evaluate(() => {
    const el = document.querySelector('[data-alan="gi-filtre"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, 'nesne');
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await p.bekle('süzüldü', () => w.evaluate(() => !!document.querySelector('[data-liste="gi-izlenenler"] mark')));
  const kurallar = fs.readFileSync(new URL('../ui/src/git-izlenen/git-izlenen.css', import.meta.url), 'utf8');
  const zemin = await zeminOlc(w, { kap: '[data-liste="gi-izlenenler"]', satir: '.gi-satir', h: 26, adet: 5000, adim: 40, kurallar });
  for (const [yer, z] of Object.entries(zemin)) {
    const ad = yer === 'sayfa' ? 'floor, plain rows beside the page' : 'floor, plain rows in a bare shadow root';
    ozet(`${ad}: ${z.cizilen} rows replaced, to painted`, z.tuslar);
    ozet(`${ad}: scroll frame cost`, z.isler);
    ozet(`${ad}: time between frames`, z.araliklar);
  }
} finally {
  await p.kapat();
}
