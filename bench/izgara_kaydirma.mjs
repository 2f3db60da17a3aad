// By hand: the result grid in the real program's window over 200,000 rows × 10 columns loaded
// from the simulated database.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/izgara_kaydirma.mjs [rows]
//
// Figures, in milliseconds, measured in the page:
//   - frames while scrolling top to bottom, 30 rows a frame: median, 95th and 99th percentile,
//     maximum of what each frame cost (scroll to painted) and of the time between animation
//     frames, and the page's time in script, style and layout over the whole scroll;
//   - the rows fetched by the sort's offer, 200 pages a click, in rows per second;
//   - a sort by a header click, up to the next frame;
//   - one filter keystroke, up to the next frame;
//   - a search to the 5,000-match cap: from the input to the counter showing the matches, less
//     the 150 ms the search box waits after the last keystroke.
// Nothing is asserted. With TSVDL_PROFIL=<file>, the scroll runs under the page's CPU profiler
// (written to <file>) and the searches under another (<file>.arama); their top functions are
// printed, and the filter keystrokes under a third (<file>.filtre). A profiled run's figures are
// slower than a plain run's. Each keystroke's and each search's own figure is printed too, in
// the order they ran, so that a slow one can be told apart from the rest.
import { baglanmisPencere, ozet, tabloDoldur } from './pencere_ortak.mjs';
import { sayfaProfili } from './ortak.mjs';

const PROFIL = process.env.TSVDL_PROFIL;
// With TSVDL_KAYDIRMASIZ=1 the scroll is left out: on a loaded machine its one long call can
// outlast the 180 s the protocol waits, and the sort, filter and search figures do not need it.
const KAYDIRMASIZ = process.env.TSVDL_KAYDIRMASIZ === '1';
const profilli = async (dosya, is) => {
  if (!PROFIL) return is();
  let sonuc;
  await sayfaProfili(p.sayfa, dosya, async () => (sonuc = await is()));
  return sonuc;
};

const SATIR = Number(process.argv[2] ?? 200000);
const AD = `BENCH-${process.pid}`;
const KELIMELER = ['alpha', 'beta', 'gamma', 'delta', 'epsilon', 'zeta', 'eta', 'theta'];

function satirUret(i) {
  return [i, `${KELIMELER[i % 8]} ${i % 997}`, (i * 7919) % 100000, `g${i % 13}`, `2024-03-${String(1 + (i % 28)).padStart(2, '0')}`, i % 11 === 0 ? null : `not ${i}`, i % 3, `x${(i * 31) % 1000}`, (i % 1000) / 10, `son ${i % 50}`];
}

const p = await baglanmisPencere(AD);
try {
  const kolonlar = Array.from({ length: 10 }, (_, i) => `K${i}`);
  const tipler = ['NUMBER', 'VARCHAR2(40)', 'NUMBER', 'VARCHAR2(10)', 'VARCHAR2(20)', 'VARCHAR2(40)', 'NUMBER', 'VARCHAR2(10)', 'NUMBER', 'VARCHAR2(20)'];
  await tabloDoldur(p, AD, 'IZGARA_BENCH', kolonlar, tipler, SATIR, satirUret);

  await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('SELECT * FROM IZGARA_BENCH'));
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  const satirSayisi = () => p.sayfa.evaluate(() => document.querySelector('.sonuc-izgarasi .izgara-satir-sayisi')?.textContent ?? '');
  await p.bekle('ilk sayfa', async () => /rows/.test(await satirSayisi()));
  // Every row in: a sort offers to fetch the rest, 200 pages a click.
  await p.sayfa.click('.sonuc-izgarasi [role="columnheader"][data-kolon="0"]');
  const yukleBas = Date.now();
  while (/more/.test(await satirSayisi())) {
    await p.sayfa.evaluate(() => document.querySelector('.sonuc-izgarasi .izgara-kismi button:not(:disabled)')?.click());
    await p.bekle('sayfalar', async () => !(await p.sayfa.evaluate(() => !!document.querySelector('.sonuc-izgarasi .izgara-kismi button:disabled'))), 600000);
  }
  const yukleSure = (Date.now() - yukleBas) / 1000;
  const yuklenen = Number((await satirSayisi()).replace(/[^0-9]/g, ''));
  // the rate to set beside bench/izgara_tumunu_getir.mjs, which fetches the same rows at two sizes
  console.log(`loaded: ${await satirSayisi()} in ${yukleSure.toFixed(1)} s, ${Math.round(yuklenen / yukleSure)} rows/s`);
  await p.sayfa.click('.sonuc-izgarasi [role="columnheader"][data-kolon="0"]');
  await p.sayfa.click('.sonuc-izgarasi [role="columnheader"][data-kolon="0"]');

  if (!KAYDIRMASIZ) {
    const olcumler = async () => Object.fromEntries(Object.entries(await p.sayfa.metrics()).map(([k, v]) => [k, v * 1000]));
    const onceki = await olcumler();
    const kareler = await profilli(PROFIL, () =>
      p.sayfa.evaluate(
        () =>
          new Promise((coz) => {
            const el = document.querySelector('.sonuc-izgarasi [role="grid"]');
            el.scrollTop = 0;
            const araliklar = [];
            const isler = [];
            const kanal = new MessageChannel();
            let kareBasi = 0;
            // A message posted from a frame's callback runs once the frame's style, layout and
            // paint are done: the time in between is what the frame cost.
            kanal.port1.onmessage = () => isler.push(performance.now() - kareBasi);
            let onceki = 0;
            const adim = (t) => {
              if (onceki) araliklar.push(t - onceki);
              onceki = t;
              if (el.scrollTop + el.clientHeight >= el.scrollHeight - 1) return coz({ araliklar, isler });
              kareBasi = performance.now();
              el.scrollTop += 30 * 24;
              kanal.port2.postMessage(0);
              requestAnimationFrame(adim);
            };
            requestAnimationFrame(adim);
          }),
      ),
    );
    ozet('scroll, frame cost (scroll to painted)', kareler.isler);
    ozet('scroll, time between frames', kareler.araliklar);
    const sonra = await olcumler();
    const pay = (k) => (sonra[k] - onceki[k]).toFixed(0);
    console.log(
      `scroll, page time: script=${pay('ScriptDuration')} style=${pay('RecalcStyleDuration')} layout=${pay('LayoutDuration')} all tasks=${pay('TaskDuration')} ms; DOM nodes after=${sonra.Nodes / 1000}`,
    );
  }

  const sonrakiKare = (eylem) =>
    p.sayfa.evaluate(
      (eylem) =>
        new Promise((coz) => {
          const t0 = performance.now();
          new Function(eylem)();
          requestAnimationFrame(() => coz(performance.now() - t0));
        }),
      eylem,
    );
  const siralar = [];
  for (let i = 0; i < 6; i++) siralar.push(await sonrakiKare(`document.querySelector('.sonuc-izgarasi [role="columnheader"][data-kolon="${1 + (i % 2) * 2}"]').click()`));
  ozet('sort (header click to frame)', siralar);

  await p.sayfa.click('.sonuc-izgarasi [data-eylem="filtre"]');
  const filtreler = [];
  let yazilan = '';
  await profilli(`${PROFIL}.filtre`, async () => {
    for (const harf of 'eta 1') {
      yazilan += harf;
      filtreler.push(
        await sonrakiKare(`
          const g = document.querySelector('.sonuc-izgarasi .izgara-filtre-satiri input[data-kolon="1"]');
          Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(g, ${JSON.stringify(yazilan)});
          g.dispatchEvent(new Event('input', { bubbles: true }));`),
      );
    }
  });
  ozet('filter keystroke (input to frame)', filtreler);
  console.log(`  each: ${filtreler.map((x) => x.toFixed(1)).join(' ')}`);
  await sonrakiKare(`
    const g = document.querySelector('.sonuc-izgarasi .izgara-filtre-satiri input[data-kolon="1"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(g, '');
    g.dispatchEvent(new Event('input', { bubbles: true }));`);

  await p.sayfa.click('.sonuc-izgarasi [data-eylem="ara"]');
  const aramalar = [];
  const sayacMetni = () => p.sayfa.evaluate(() => document.querySelector('.sonuc-izgarasi .izgara-arama-sayac').textContent);
  await profilli(`${PROFIL}.arama`, async () => {
    for (const metin of ['alpha', 'theta', 'g1', 'not 1']) {
      // From an empty box each time, so that every search changes the counter.
      await p.sayfa.evaluate(() => {
        const g = document.querySelector('.sonuc-izgarasi .izgara-arama input');
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(g, '');
        g.dispatchEvent(new Event('input', { bubbles: true }));
      });
      await p.bekle('boş sayaç', async () => (await sayacMetni()) === '');
      aramalar.push(
        await p.sayfa.evaluate(
          (metin) =>
            new Promise((coz) => {
              const g = document.querySelector('.sonuc-izgarasi .izgara-arama input');
              const sayac = document.querySelector('.sonuc-izgarasi .izgara-arama-sayac');
              const t0 = performance.now();
              const izle = new MutationObserver(() => {
                if (!/\+$/.test(sayac.textContent)) return;
                izle.disconnect();
                coz(performance.now() - t0 - 150);
              });
              izle.observe(sayac, { childList: true, characterData: true, subtree: true });
              Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(g, metin);
              g.dispatchEvent(new Event('input', { bubbles: true }));
            }),
          metin,
        ),
      );
    }
  });
  ozet('search to the cap (input to counter, less the 150 ms wait)', aramalar);
  console.log(`  each: ${aramalar.map((x) => x.toFixed(1)).join(' ')}`);
} finally {
  await p.kapat();
}
