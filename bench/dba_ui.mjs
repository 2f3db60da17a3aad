// By hand: the DBA panel's Sessions tab with 500 sessions (the most its statement lists) and its
// Jobs tab with 2,000 jobs (the most the panel's runner returns), in the real program's window
// against the simulated database.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/dba_ui.mjs [rounds]
//
// The sessions are real: this process opens them through the simulation's driver on the same
// instance folder, as other clients of the database would. Figures, timed in the page:
//   - the tab's refresh button pressed until the frame that shows all 500 rows has been painted,
//     beside the bare dba_oturumlar round trip through the bridge (the bar: under 300 ms);
//   - a keystroke in the sessions' search until the frame with the filtered rows is painted (the
//     bar: under 30 ms);
//   - the panel resized until its tab bar has taken its new level of labels and the frame showing
//     it is painted, on the Overview tab (the bar: under 16 ms), and on the Sessions tab (to
//     420 px, where the bar wraps at every level, and to the narrowest width at which it drops a
//     level and stays on one line) beside a
//     resize that keeps the level (the page's own layout at a new width: the floor under the
//     refit); beside each, the same change seen by a check at the next animation frame, which
//     runs one frame after the one that showed it; then the same resizes of the Sessions tab and
//     the Overview made at the start of a frame, as a splitter drag or a window resize reaches the
//     page, which times the frame's own work up to its paint without the wait for a frame;
//   - a keystroke in the Jobs tab's filter until the frame with the filtered jobs is painted, with
//     2,000 jobs held (the bar: under 30 ms). The jobs beyond the instance's own come from the
//     simulation's fault rule `gorunum`, as a busy instance would list them;
//   - the engine's floor under those bars: a bare box over the panel's area, contained so that
//     nothing else is laid out or painted for it, resized and given another colour, until the
//     frame that shows it is painted (a resize or a repaint of that area with no page work), and
//     resized at the start of a frame.
// Medians, 95th percentiles and maxima in milliseconds; nothing is asserted.
// With TSVDL_IZ=kosu the Sessions keystrokes, with TSVDL_IZ=sigdirma the resizes on the Sessions
// tab, with TSVDL_IZ=job the Jobs keystrokes run under a timeline trace, which prints the main
// thread's tasks over 16 ms and what ran in them.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { baglantiyiAc, baglantilariEkle, kosullariKabulEt, menuSec, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { ozet } = await import('./pencere_ortak.mjs');
const { izBaslat, izOzeti } = await import('./kare_izi.mjs');
const IZ = process.env.TSVDL_IZ ?? '';

const TUR = Number(process.argv[2] ?? 15);
const OTURUM = 500;
const AD = `BENCH-DBA-${process.pid}`;

const JOB = 2000;
// the instance's own jobs (zamanlayici.mjs) make the rest
const KENDI_JOBLARI = 5;

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const db = path.join(ev, 'db');
const ariza = path.join(ev, 'ariza.json');
const iki = (n) => String(n).padStart(2, '0');
const utc = (ms) => {
  const d = new Date(ms);
  return `${d.getUTCFullYear()}-${iki(d.getUTCMonth() + 1)}-${iki(d.getUTCDate())} ${iki(d.getUTCHours())}:${iki(d.getUTCMinutes())}:${iki(d.getUTCSeconds())}.000000 +00:00`;
};
const joblar = Array.from({ length: JOB - KENDI_JOBLARI }, (_, i) => ({
  OWNER: ['HR', 'SCOTT', 'APP', 'ETL'][i % 4], JOB_NAME: `JOB_${String(i).padStart(4, '0')}`, ENABLED: i % 7 ? 'TRUE' : 'FALSE',
  STATE: i % 7 ? 'SCHEDULED' : 'DISABLED', FAILURE_COUNT: i % 13 === 0 ? 3 : 0, LAST_START_DATE: utc(Date.now() - 3600e3),
  NEXT_RUN_DATE: utc(Date.now() + (i % 50) * 60e3 - 20 * 60e3), REPEAT_INTERVAL: 'FREQ=HOURLY;INTERVAL=1',
}));
fs.writeFileSync(ariza, JSON.stringify({ kurallar: [{ id: 'joblar', tur: 'gorunum', gorunum: 'DBA_SCHEDULER_JOBS', satirlar: joblar }] }));
process.env.TSVDL_BENZETIM_DIZIN = db;
const p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: db, TSVDL_BENZETIM_ARIZA: ariza } });
const disari = [];
try {
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: AD, kullanici: 'system', tip: 'dev', sifre: 'manager' }]);
  await baglantiyiAc(p.sayfa, AD);
  await p.bekle('bağlandı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), AD));

  const yer = path.join(path.dirname(fileURLToPath(import.meta.url)), '../sidecar/benzetim/surucu.mjs');
  const surucu = (await import(yer)).default;
  // the program's own sessions (worksheet, catalogue, DBA) count towards the 500 as well
  for (let i = 0; i < OTURUM; i++) disari.push(await surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' }));

  await menuSec(p.sayfa, 'dba');
  await p.bekle('DBA paneli', () => p.sayfa.evaluate(() => !!document.querySelector('.dba-paneli .dba-sekme-cubugu')));
  await p.sayfa.click('.dba-sekme[data-sekme="oturumlar"]');
  await p.bekle('Sessions', () => p.sayfa.evaluate(() => document.querySelector('.dba-paneli')?.dataset.sekme === 'oturumlar'));
  await p.sayfa.click('[data-alan="yalniz-aktif"]');
  // the table draws only the rows in view; it names how many the list holds
  const satirSayisi = () => p.sayfa.evaluate(() => Number(document.querySelector('.dba-oturumlar table')?.dataset.adet ?? 0));
  await p.bekle('500 oturum', async () => (await satirSayisi()) >= OTURUM);
  const toplam = await satirSayisi();

  // the moment after the next paint that shows what `kosul` looks for
  await p.sayfa.evaluate(() => {
    window.__dbaBench = {
      // the panel has just loaded the sessions
      sonYenileme: Date.now(),
      boyaninArdindan: (kosul) =>
        new Promise((coz) => {
          const kanal = new MessageChannel();
          kanal.port1.onmessage = () => coz(performance.now());
          const bak = () => (kosul() ? kanal.port2.postMessage(0) : requestAnimationFrame(bak));
          requestAnimationFrame(bak);
        }),
      // makes a change now or at the start of the next frame: the moment it was made, and the
      // moment of a task posted right after it, which comes once the task that made it is over
      // (made at the start of a frame, once that frame is painted)
      degistir: (kareBasi, degisiklik) =>
        new Promise((coz) => {
          const yap = () => {
            const kanal = new MessageChannel();
            const sonra = new Promise((c) => (kanal.port1.onmessage = () => c(performance.now())));
            const t0 = performance.now();
            degisiklik();
            kanal.port2.postMessage(0);
            coz({ t0, sonra });
          };
          if (kareBasi) requestAnimationFrame(yap);
          else yap();
        }),
    };
  });

  const yukleme = [];
  const gidisDonus = [];
  const tus = [];
  const sigdirma = [];
  const tusIzi = IZ === 'kosu' ? await izBaslat(p.sayfa) : null;
  for (let i = 0; i < TUR; i++) {
    gidisDonus.push(
      await p.sayfa.evaluate(async (baglanti) => {
        const k = await window.__tsvdlKopru;
        const no = 900000 + Math.floor(Math.random() * 99999);
        const t0 = performance.now();
        await new Promise((coz) => {
          const dinle = (n) => {
            if (n !== no) return;
            k.yanit.disconnect(dinle);
            coz();
          };
          k.yanit.connect(dinle);
          k.invoke(no, 'dba_oturumlar', JSON.stringify({ baglanti, yalnizAktif: false }));
        });
        return performance.now() - t0;
      }, AD),
    );

    yukleme.push(
      await p.sayfa.evaluate(async () => {
        // a new reply draws new rows: the count's element is replaced text, so wait on the
        // refresh time's change as well as on the rows
        // the time is shown to the second: a refresh within the second of the last one that
        // brings the same rows changes nothing to wait on, so the click waits for the next second
        const b = window.__dbaBench;
        await new Promise((coz) => setTimeout(coz, Math.max(0, 1000 - (Date.now() - b.sonYenileme))));
        const onceki = document.querySelector('.dba-son-yenileme')?.getAttribute('title') ?? '';
        const tablo = document.querySelector('.dba-oturumlar tbody');
        let degisti = false;
        const mo = new MutationObserver(() => (degisti = true));
        mo.observe(tablo, { childList: true, subtree: true, characterData: true, attributes: true });
        const t0 = performance.now();
        document.querySelector('[data-eylem="dba-yenile"]').click();
        const bitti = await window.__dbaBench.boyaninArdindan(
          () => degisti || (document.querySelector('.dba-son-yenileme')?.getAttribute('title') ?? '') !== onceki,
        );
        mo.disconnect();
        b.sonYenileme = Date.now();
        return bitti - t0;
      }),
    );

    // one keystroke narrows the list, the next clears it again
    for (const [deger, sayiMi] of [['hr', false], ['', true]]) {
      tus.push(
        await p.sayfa.evaluate(
          async (deger, tumu, toplam) => {
            const girdi = document.querySelector('[data-alan="oturum-ara"]');
            const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
            const t0 = performance.now();
            ayarla.call(girdi, deger);
            girdi.dispatchEvent(new Event('input', { bubbles: true }));
            const n = () => Number(document.querySelector('.dba-oturumlar table')?.dataset.adet ?? 0);
            const bitti = await window.__dbaBench.boyaninArdindan(() => (tumu ? n() === toplam : n() < toplam));
            return bitti - t0;
          },
          deger,
          sayiMi,
          toplam,
        ),
      );
    }
  }

  if (tusIzi) await izOzeti(tusIzi);

  // the refit on the Sessions tab with its 500 rows beside the bar, then on the Overview, whose
  // content is small, so that figure is the bar's alone
  const sigdirmaOturum = [];
  // `kareBasi`: the width is changed at the start of a frame (in an animation-frame callback),
  // as a splitter drag reaches the page (pointer moves are dispatched when a frame begins) and as
  // a window resize comes with the frame of its new size; timed from there, the figure is the
  // frame's own work up to its paint, without the wait for a frame that a change made at any
  // moment from script adds (the bare box shows that wait alone at about one frame).
  const sigdirmaOlc = async (sekme, hedef, dar = '420px', kareBasi = false) => {
    await p.sayfa.click(`.dba-sekme[data-sekme="${sekme}"]`);
    await p.bekle(sekme, () => p.sayfa.evaluate((s) => document.querySelector('.dba-paneli')?.dataset.sekme === s, sekme));
    for (let i = 0; i < TUR; i++) {
      for (const genislik of [dar, '']) {
        hedef.push(
          await p.sayfa.evaluate(async (genislik, kareBasi) => {
            const panel = document.querySelector('.dba-paneli');
            const cubuk = panel.querySelector('.dba-sekme-cubugu');
            const once = cubuk.dataset.seviye;
            // The fitter sets the level from its resize observer, inside the frame that lays out
            // the new width; a message posted when the attribute changes runs once that frame is
            // painted. The check at the next animation frame sees it one frame later.
            const kanal = new MessageChannel();
            const goruldu = new Promise((coz) => (kanal.port1.onmessage = () => coz(performance.now())));
            const mo = new MutationObserver(() => {
              if (cubuk.dataset.seviye === once) return;
              mo.disconnect();
              kanal.port2.postMessage(0);
            });
            mo.observe(cubuk, { attributes: true, attributeFilter: ['data-seviye'] });
            const { t0 } = await window.__dbaBench.degistir(kareBasi, () => (panel.style.width = genislik));
            const [boyandi, sonraki] = await Promise.all([goruldu, window.__dbaBench.boyaninArdindan(() => cubuk.dataset.seviye !== once)]);
            return [boyandi - t0, sonraki - t0];
          }, genislik, kareBasi),
        );
      }
    }
  };
  const sigdirmaIzi = IZ === 'sigdirma' ? await izBaslat(p.sayfa) : null;
  await sigdirmaOlc('oturumlar', sigdirmaOturum);
  if (sigdirmaIzi) await izOzeti(sigdirmaIzi);
  // At 420 px the bar does not stand on one line at any level, so it grows a row and the tab's
  // list below it loses height, which lays out and draws the list again in the same frame. The
  // narrowest width at which the bar drops to another level and still stands on one line shows
  // the refit alone, the list keeping its height.
  const tekSatir = await p.sayfa.evaluate(async () => {
    const panel = document.querySelector('.dba-paneli');
    const cubuk = panel.querySelector('.dba-sekme-cubugu');
    const iki = () => new Promise((c) => requestAnimationFrame(() => requestAnimationFrame(c)));
    panel.style.width = '';
    await iki();
    const tam = { seviye: cubuk.dataset.seviye, boy: cubuk.getBoundingClientRect().height, genislik: panel.getBoundingClientRect().width };
    let bulunan = null;
    // each width is reached from the full one, as the timed resizes reach it
    for (let g = 420; g < tam.genislik - 24 && !bulunan; g += 10) {
      panel.style.width = `${g}px`;
      await iki();
      if (cubuk.getBoundingClientRect().height === tam.boy && cubuk.dataset.seviye !== tam.seviye) bulunan = `${g}px`;
      panel.style.width = '';
      await iki();
    }
    panel.style.width = '';
    await iki();
    return bulunan;
  });
  const sigdirmaTekSatir = [];
  if (tekSatir) await sigdirmaOlc('oturumlar', sigdirmaTekSatir, tekSatir);
  // the floor beside it: the same tab resized by 40 px, where the tab bar keeps its level, so the
  // frame holds the page's own layout at the new width and no refit
  const taban = [];
  for (let i = 0; i < TUR; i++) {
    for (const genislik of ['calc(100% - 40px)', '']) {
      taban.push(
        await p.sayfa.evaluate(async (genislik) => {
          const panel = document.querySelector('.dba-paneli');
          const once = panel.getBoundingClientRect().width;
          const t0 = performance.now();
          panel.style.width = genislik;
          const bitti = await window.__dbaBench.boyaninArdindan(() => panel.getBoundingClientRect().width !== once);
          return bitti - t0;
        }, genislik),
      );
    }
  }
  const sigdirmaOturumKare = [];
  await sigdirmaOlc('oturumlar', sigdirmaOturumKare, '420px', true);
  await sigdirmaOlc('ozet', sigdirma);
  const sigdirmaKare = [];
  await sigdirmaOlc('ozet', sigdirmaKare, '420px', true);

  // the Jobs tab: one keystroke narrows the list, the next clears it again
  await p.sayfa.click('.dba-sekme[data-sekme="joblar"]');
  await p.bekle('Jobs', () => p.sayfa.evaluate(() => document.querySelector('.dba-paneli')?.dataset.sekme === 'joblar'));
  const jobSayisi = () => p.sayfa.evaluate(() => Number(document.querySelector('[data-alan="joblar"]')?.dataset.adet ?? 0));
  await p.bekle(`${JOB} job`, async () => (await jobSayisi()) >= JOB, 120000);
  const jobToplam = await jobSayisi();
  const jobTus = [];
  const jobIzi = IZ === 'job' ? await izBaslat(p.sayfa) : null;
  for (let i = 0; i < TUR; i++) {
    for (const [deger, tumu] of [['etl.job_1', false], ['', true]]) {
      jobTus.push(
        await p.sayfa.evaluate(
          async (deger, tumu, toplam) => {
            const girdi = document.querySelector('[data-alan="job-filtre"]');
            const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
            const t0 = performance.now();
            ayarla.call(girdi, deger);
            girdi.dispatchEvent(new Event('input', { bubbles: true }));
            const n = () => Number(document.querySelector('[data-alan="joblar"]')?.dataset.adet ?? 0);
            const bitti = await window.__dbaBench.boyaninArdindan(() => (tumu ? n() === toplam : n() < toplam));
            return bitti - t0;
          },
          deger,
          tumu,
          jobToplam,
        ),
      );
    }
  }
  if (jobIzi) await izOzeti(jobIzi);

  // the floor: a box alone over the panel's area (fixed, contained, so nothing else is laid out
  // or painted for it) resized by 40 px, then given another colour
  const tabanKutu = { boyut: [], boya: [], kare: [] };
  await p.sayfa.evaluate(() => {
    const r = document.querySelector('.dba-paneli').getBoundingClientRect();
    const k = document.createElement('div');
    k.id = 'dba-bench-taban';
    Object.assign(k.style, {
      position: 'fixed', left: `${r.left}px`, top: `${r.top}px`, width: `${r.width}px`, height: `${r.height}px`,
      contain: 'strict', background: 'rgb(250, 250, 250)', zIndex: '10000',
    });
    document.body.appendChild(k);
  });
  for (let i = 0; i < TUR; i++) {
    for (const tur of ['boyut', 'boya', 'kare']) {
      for (const adim of [0, 1]) {
        tabanKutu[tur].push(
          await p.sayfa.evaluate(
            async (tur, adim) => {
              const k = document.getElementById('dba-bench-taban');
              const genislik = Number.parseFloat(k.style.width);
              const { t0, sonra } = await window.__dbaBench.degistir(tur === 'kare', () => {
                if (tur === 'boya') k.style.background = adim ? 'rgb(250, 250, 250)' : 'rgb(240, 244, 250)';
                else k.style.width = `${adim ? genislik + 40 : genislik - 40}px`;
              });
              // made at the start of a frame, the change is painted in that frame's own task
              const bitti = tur === 'kare' ? await sonra : await window.__dbaBench.boyaninArdindan(() => true);
              return bitti - t0;
            },
            tur,
            adim,
          ),
        );
      }
    }
  }
  await p.sayfa.evaluate(() => document.getElementById('dba-bench-taban')?.remove());

  console.log(`Sessions tab with ${toplam} sessions, ${TUR} rounds:`);
  ozet('dba_oturumlar round trip (bridge, back end, sidecar)', gidisDonus);
  ozet('refresh pressed → 500 rows painted', yukleme);
  ozet('search keystroke → filtered rows painted', tus);
  ozet('panel resized → tab bar refitted and painted (Sessions, 500 rows)', sigdirmaOturum.map((x) => x[0]));
  ozet('  the same, seen at the next animation frame (one frame later)', sigdirmaOturum.map((x) => x[1]));
  if (tekSatir) ozet(`panel resized to ${tekSatir}, the bar on one line → tab bar refitted and painted (Sessions, 500 rows)`, sigdirmaTekSatir.map((x) => x[0]));
  else console.log('no width found at which the bar drops a level and stays on one line');
  ozet('panel resized by 40 px, no refit → painted (Sessions, 500 rows; the floor)', taban);
  ozet('panel resized → tab bar refitted and painted (Overview)', sigdirma.map((x) => x[0]));
  ozet('  the same, seen at the next animation frame (one frame later)', sigdirma.map((x) => x[1]));
  console.log('the same resizes made at the start of a frame, as a splitter drag or a window resize reaches the page:');
  ozet('  Sessions (500 rows), to 420 px: refitted and painted', sigdirmaOturumKare.map((x) => x[0]));
  ozet('  Overview, to 420 px: refitted and painted', sigdirmaKare.map((x) => x[0]));
  console.log(`Jobs tab with ${jobToplam} jobs:`);
  ozet('filter keystroke → filtered jobs painted', jobTus);
  console.log("The engine's floor, a bare box over the panel's area:");
  ozet('resized by 40 px → painted', tabanKutu.boyut);
  ozet('colour changed → painted', tabanKutu.boya);
  ozet('resized by 40 px at the start of a frame → painted', tabanKutu.kare);
} finally {
  for (const b of disari) await b.close().catch(() => undefined);
  await p.kapat();
}
