// By hand: stepping through a debug run in the real program's window, on the simulated database
// seeded with HR's package PKG_DONGU.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/debug_ui.mjs [steps]
//
// Figures, in milliseconds, measured in the page: from the step key (F10) to the frame that shows
// the new stop in the toolbar, over `steps` steps (50 by default); beside it the round trip of
// `debug_adim` alone, called through the bridge from the page over as many steps; then, with 120
// watches, from the step key to the frame in which every watch shows its new value. Nothing is
// asserted.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { baglantiyiAc, baglantilariEkle, kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const ADIM = Number(process.argv[2] ?? 50);
const AD = `BENCH-${process.pid}`;

function ozet(ad, ornekler) {
  if (!ornekler.length) return console.log(`${ad}: no samples`);
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(1);
  console.log(`${ad}: n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} max=${yaz(s[s.length - 1])} ms`);
}

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };
execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL', '200'], { env: { ...process.env, ...benzetim }, stdio: ['ignore', 'ignore', 'inherit'] });
const p = await programiBaslat({ ev, ortamEk: benzetim });
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const durdu = () => p.sayfa.evaluate(() => document.querySelector('.debug-cubugu')?.dataset.debugDurum === 'Durdu');

/** Starts a run of a long loop stopped on its first line, the compile approved. */
async function baslat() {
  await p.sayfa.click('[data-eylem="ws-yeni"]');
  await p.bekle('worksheet', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
  await p.sayfa.select('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]', AD);
  await p.sayfa.evaluate(() => {
    window.__aktifEditor.getModel().setValue('BEGIN\n  pkg_dongu.yaz(100000);\nEND;');
    window.__aktifEditor.focus();
  });
  await p.bekle('Debug', () => p.sayfa.evaluate(() => document.querySelector('.sekme-bolmesi:not([hidden]) [data-eylem="ws-debug"]')?.disabled === false));
  await p.sayfa.click('.sekme-bolmesi:not([hidden]) [data-eylem="ws-debug"]');
  await p.bekle('form', () => var_('.debug-baslat'));
  await p.sayfa.click('[data-eylem="debug-ilk-satir"]');
  await p.sayfa.click('[data-eylem="debug-baslat"]');
  await p.bekle('soru ya da durak', async () => (await var_('.debug-derleme')) || (await durdu()), 60000);
  if (await var_('.debug-derleme')) await p.sayfa.click('[data-eylem="debug-derleme-tamam"]');
  await p.bekle('ilk durak', () => durdu(), 60000);
}

/**
 * One step by its key; the page's time from the key to the frame that shows the new stop, or the
 * watches' new values. The listener is in place before the key is sent (an input event can reach
 * the page before a script sent ahead of it runs); a step that shows nothing in 10 s counts as NaN.
 */
async function adimla(izlemeler) {
  await p.sayfa.evaluate((izlemeler) => {
    const once = document.querySelector('[data-debug-konum]').textContent;
    const okuma = () => document.querySelector('.debug-degiskenler')?.dataset.okuma;
    const oncekiOkuma = okuma();
    window.__adimOlcumu = new Promise((coz) => {
      let bas = null;
      const t0 = performance.now();
      window.addEventListener('keydown', () => (bas ??= performance.now()), { capture: true, once: true });
      const bak = () => {
        const k = document.querySelector('.debug-cubugu');
        const hazir = k?.dataset.debugDurum === 'Durdu' && document.querySelector('[data-debug-konum]').textContent !== once && (!izlemeler || okuma() !== oncekiOkuma);
        if (hazir && bas !== null) requestAnimationFrame(() => coz(performance.now() - bas));
        else if (performance.now() - t0 > 10000) coz(NaN);
        else requestAnimationFrame(bak);
      };
      requestAnimationFrame(bak);
    });
  }, izlemeler);
  await p.sayfa.keyboard.press('F10');
  return p.sayfa.evaluate(() => window.__adimOlcumu);
}

/** Round trips of one bridge command called from the page, `n` times in a row. */
function gidisDonus(komut, argumanlar, n) {
  return p.sayfa.evaluate(
    async (komut, argumanlar, n) => {
      const k = await window.__tsvdlKopru;
      const sureler = [];
      for (let i = 0; i < n; i++) {
        const no = 900000 + i;
        const bas = performance.now();
        await new Promise((coz) => {
          const dinle = (m) => {
            if (m !== no) return;
            k.yanit.disconnect(dinle);
            coz();
          };
          k.yanit.connect(dinle);
          k.invoke(no, komut, JSON.stringify(argumanlar));
        });
        sureler.push(performance.now() - bas);
      }
      return sureler;
    },
    komut,
    argumanlar,
    n,
  );
}

/** Where the run stands now, to wait for a stop somewhere else. */
const konum = () => p.sayfa.evaluate(() => document.querySelector('[data-debug-konum]')?.textContent);

try {
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: AD, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  await baglantiyiAc(p.sayfa, AD);
  await baslat();
  // in the loop first: each step over changes the line
  const ilk = await konum();
  await p.sayfa.keyboard.press('F11');
  await p.bekle('döngüde', async () => (await durdu()) && (await konum()) !== ilk, 30000);

  const cizim = [];
  for (let i = 0; i < ADIM; i++) cizim.push(await adimla(false));
  ozet(`step key → stop drawn (${ADIM} steps)`, cizim.filter((x) => !Number.isNaN(x)));
  if (cizim.some((x) => Number.isNaN(x))) console.log(`steps that showed nothing in 10 s: ${cizim.filter((x) => Number.isNaN(x)).length}`);

  // debug_adim alone, from the page through the bridge
  ozet(`debug_adim round trip (${ADIM} steps)`, await gidisDonus('debug_adim', { baglanti: AD, mod: 'atla' }, ADIM));

  // 120 watches refreshed after each stop
  await p.sayfa.evaluate(() => document.querySelector('.alt-sekmeler [data-sekme="degiskenler"]')?.click());
  await p.bekle('değişkenler', () => var_('[data-eylem="debug-izleme-ad"]'));
  for (let i = 0; i < 120; i++) {
    // the loop's own names, then names the frame does not have (each read all the same)
    await p.sayfa.type('[data-eylem="debug-izleme-ad"]', ['v_toplam', 'p_adet', 'i'][i] ?? `yok_${i}`);
    await p.sayfa.keyboard.press('Enter');
  }
  await p.sayfa.evaluate(() => window.__aktifEditor.focus());
  const izleme = [];
  for (let i = 0; i < 20; i++) izleme.push(await adimla(true));
  ozet('step key → 120 watches drawn (20 steps)', izleme.filter((x) => !Number.isNaN(x)));
  const adlar = await p.sayfa.evaluate(() => [...document.querySelectorAll('.debug-degiskenler [data-izleme]')].map((e) => e.dataset.izleme));
  ozet(`debug_degerler round trip of ${adlar.length} names (20 calls)`, await gidisDonus('debug_degerler', { baglanti: AD, adlar, cerceve: null }, 20));
} finally {
  await p.cagir('debug_hepsini_durdur', {}).catch(() => undefined);
  await p.cagir('baglanti_sil', { ad: AD }).catch(() => undefined);
  await p.kapat();
}
