// By hand: the DBA panel's Reports and AWR tabs in the real window.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/dba_rapor_ui.mjs [rows] [rounds] [report rounds]
//
// Report rounds default to 3 for the view and 3 for the floor: here the renderer has stopped
// (a failed check in the engine) after some ten 5 MB documents made within a few minutes, with
// either build. TSVDL_TABAN=0 leaves the floor out.
//
// The page's bridge keeps sending every command to the back end except four, answered in the
// page through the bridge's own reply signal as the back end's reply would arrive:
// dba_rapor_calistir (a result of `rows` rows × 10 columns, by default 2,000), dosya_kaydet and
// dosya_kaydet_ikili (written nowhere: the file's name comes back at once), dba_awr_snapshotlar
// (two snapshots) and dba_awr_rapor (an HTML report of about 5 MB).
//
// Timed in the page: from the click on the CSV or the PDF button to the save command carrying the
// finished text or bytes (the writer's whole work: text, PDF objects, Base64), its ratio PDF/CSV;
// and from the report handed to the page until the frame's document has loaded and is laid out
// (the bar: under 1 s), polled from the script, since a window the test drives counts as hidden and
// its own timers and frames are throttled; each round's report differs by a comment, so the frame
// loads anew. Beside it, the first look that finds the new document holding content and the
// frame painted after that look (the report's top shown while the rest still loads), and the same
// three times of a bare frame of the same size and sandbox given the same document (the floor).
// Nothing is asserted. With TSVDL_IZ=rapor the view's reports run under a timeline trace, which
// prints the main thread's tasks over 100 ms and what ran in them (TSVDL_IZ_EK=
// disabled-by-default-cppgc adds the DOM collector's own work). TSVDL_AWR_MS gives the time the
// database takes to make a report before its answer reaches the page (by default none: the
// answer comes at once, the least time the page has to let go of the report before). TSVDL_SAYAC=1
// prints the documents and nodes still alive after each report once the page has been collected.
import { baglanmisPencere, ozet } from './pencere_ortak.mjs';
import { izBaslat, izOzeti } from './kare_izi.mjs';

const SATIR = Number(process.argv[2] ?? 2000);
const TUR = Number(process.argv[3] ?? 10);
const RAPOR_TURU = Number(process.argv[4] ?? 3);
// The database's own time for the report, before its answer reaches the page; 0 answers at once.
const AWR_MS = Number(process.env.TSVDL_AWR_MS ?? 0);

const p = await baglanmisPencere(`BENCH-${process.pid}`);
try {
  await p.sayfa.evaluate(async (satirSayisi, awrMs) => {
    const k = await window.__tsvdlKopru;
    const sinama = () => undefined;
    k.yanit.connect(sinama);
    const [sinyal] = Object.entries(k.__objectSignals__).find(([, dinleyenler]) => dinleyenler.includes(sinama));
    k.yanit.disconnect(sinama);
    const satirlar = Array.from({ length: satirSayisi }, (_, i) => {
      const s = {};
      for (let c = 0; c < 10; c++) s[`KOLON_${c}`] = c % 3 === 0 ? String(i * 10 + c) : `değer ${i}, "${c}" şişe`;
      return s;
    });
    const parca = '<tr><td>DB CPU</td><td>1234</td><td>56.7</td><td><a href="#top">top</a></td></tr>\n';
    const html = `<html><head><title>AWR</title></head><body><a name="top"></a><table>${parca.repeat(Math.ceil((5 * 1024 * 1024) / parca.length))}</table></body></html>`;
    const yanitla = (no, deger) => setTimeout(() => k.signalEmitted(sinyal, [no, true, JSON.stringify(deger)]), 0);
    const asil = k.invoke.bind(k);
    const o = (window.__raporBench = { kayit: [], cerceve: [], tik: 0, html });
    // One look at a frame loading a new document: the first time the new document holds content,
    // the time, and the time of the frame painted after it (the report's top shown); true once the
    // whole document has loaded and been laid out. `isaret` is the comment closing the document.
    window.__cerceveBak = (f, isaret, sonuc) => {
      const d = f?.contentDocument;
      // the view writes its report into the frame's own document, which stays the same object
      if (!o.t0 || !d || (d === o.eskiBelge && d.URL === 'about:srcdoc')) return false;
      if (sonuc.ilk === undefined && d.body?.firstElementChild && d.body !== o.eskiGovde) {
        sonuc.ilk = performance.now() - o.t0;
        const t0 = o.t0;
        const kanal = new MessageChannel();
        kanal.port1.onmessage = () => (sonuc.ilkBoya = performance.now() - t0);
        requestAnimationFrame(() => kanal.port2.postMessage(0));
      }
      if (d.readyState !== 'complete') return false;
      const son = d.lastChild;
      if (!son || son.nodeType !== 8 || son.nodeValue.trim() !== isaret) return false;
      void d.body.offsetHeight;
      sonuc.tam = performance.now() - o.t0;
      return true;
    };
    k.invoke = (no, komut, arg, semadan) => {
      if (komut === 'dba_rapor_calistir') return yanitla(no, satirlar);
      if (komut === 'dosya_kaydet' || komut === 'dosya_kaydet_ikili') {
        o.kayit.push({ komut, ms: performance.now() - o.tik, boy: JSON.stringify(arg).length });
        return yanitla(no, { ad: 'x', yol: '/dev/null' });
      }
      if (komut === 'dba_awr_snapshotlar') {
        return yanitla(no, [
          { SNAP_ID: 2, BASLANGIC: '2026-12-17 03:00', BITIS: '2026-12-17 04:00', DAKIKA: 60 },
          { SNAP_ID: 1, BASLANGIC: '2026-12-17 02:00', BITIS: '2026-12-17 03:00', DAKIKA: 60 },
        ]);
      }
      if (komut === 'dba_awr_rapor') {
        setTimeout(() => {
          o.eskiBelge = document.querySelector('[data-alan="awr-cerceve"]')?.contentDocument ?? null;
          o.eskiGovde = o.eskiBelge?.body ?? null;
          o.t0 = performance.now();
          o.son = no;
          o.simdiki = {};
          k.signalEmitted(sinyal, [no, true, JSON.stringify(`${html}<!-- ${no} -->`)]);
        }, awrMs);
        return undefined;
      }
      return asil(no, komut, arg, semadan);
    };
  }, SATIR, AWR_MS);

  await p.sayfa.evaluate(() => document.querySelector('[data-eylem="dba"]')?.click());
  await p.bekle('DBA paneli', () => p.sayfa.evaluate(() => !!document.querySelector('.dba-paneli')));
  await p.sayfa.click('.dba-sekme[data-sekme="raporlar"]');
  await p.sayfa.click('[data-rapor="Invalid objects"]');
  await p.bekle('sonuç', () => p.sayfa.evaluate((n) => document.querySelectorAll('[data-alan="rapor-sonuc"] tbody tr').length === n, SATIR));
  for (let i = 0; i < TUR; i++) {
    for (const d of ['rapor-csv', 'rapor-pdf']) {
      const n = await p.sayfa.evaluate(() => window.__raporBench.kayit.length);
      await p.sayfa.evaluate((d) => {
        window.__raporBench.tik = performance.now();
        document.querySelector(`[data-eylem="${d}"]`).click();
      }, d);
      await p.bekle('kaydedildi', () => p.sayfa.evaluate((n) => window.__raporBench.kayit.length > n, n));
    }
  }
  await p.sayfa.click('.dba-sekme[data-sekme="awr"]');
  await p.sayfa.click('[data-eylem="awr-snap-yukle"]');
  await p.bekle('seçim', () => p.sayfa.evaluate(() => !!document.querySelector('[data-eylem="awr-rapor"]:not([disabled])')));
  const iz = process.env.TSVDL_IZ === 'rapor' ? await izBaslat(p.sayfa) : null;
  // TSVDL_SAYAC=1: the documents and nodes still alive after each report, once collected
  const sayac = process.env.TSVDL_SAYAC === '1' ? await p.sayfa.createCDPSession() : null;
  const sayaclar = [];
  for (let i = 0; i < RAPOR_TURU; i++) {
    await p.sayfa.click('[data-eylem="awr-rapor"]');
    // polled from here: a window the test drives counts as hidden, so its own timers and frames
    // are throttled; the figure is an upper bound by the polling step
    await p.bekle('çerçeve', () =>
      p.sayfa.evaluate(() => {
        const o = window.__raporBench;
        if (!o.simdiki) return false;
        if (!window.__cerceveBak(document.querySelector('[data-alan="awr-cerceve"]'), String(o.son), o.simdiki)) return false;
        o.cerceve.push(o.simdiki);
        o.t0 = 0;
        o.simdiki = null;
        return true;
      }),
    );
    // the paint after the first look may still be to come
    await p.bekle('ilk boya', () => p.sayfa.evaluate(() => window.__raporBench.cerceve.at(-1).ilkBoya !== undefined));
    if (sayac) {
      await sayac.send('HeapProfiler.collectGarbage');
      const { documents, nodes } = await sayac.send('Memory.getDOMCounters');
      sayaclar.push(`${documents}/${nodes}`);
    }
  }
  if (sayac) console.log(`  after each report and a collection (documents/nodes alive): ${sayaclar.join(', ')}`);
  if (iz) await izOzeti(iz, 100);
  // the floor: the same document given to a bare frame of the same size and sandbox, outside the
  // page's components, timed the same way
  const taban = [];
  for (let i = 0; i < (process.env.TSVDL_TABAN === '0' ? 0 : RAPOR_TURU); i++) {
    await p.sayfa.evaluate((i) => {
      const o = window.__raporBench;
      const eski = document.querySelector('[data-alan="awr-cerceve"]');
      const r = eski.getBoundingClientRect();
      document.querySelector('#bench-taban')?.remove();
      const f = document.createElement('iframe');
      f.id = 'bench-taban';
      f.setAttribute('sandbox', 'allow-same-origin');
      Object.assign(f.style, { position: 'fixed', left: `${r.left}px`, top: `${r.top}px`, width: `${r.width}px`, height: `${r.height}px`, zIndex: 10, border: '0', background: 'white' });
      document.body.append(f);
      o.tabanNo = `t${i}`;
      o.eskiBelge = f.contentDocument;
      o.eskiGovde = null;
      o.simdiki = {};
      o.t0 = performance.now();
      f.srcdoc = `${o.html}<!-- ${o.tabanNo} -->`;
    }, i);
    await p.bekle('taban çerçeve', () =>
      p.sayfa.evaluate(() => {
        const o = window.__raporBench;
        return window.__cerceveBak(document.querySelector('#bench-taban'), o.tabanNo, o.simdiki);
      }),
    );
    await p.bekle('taban ilk boya', () => p.sayfa.evaluate(() => window.__raporBench.simdiki.ilkBoya !== undefined));
    taban.push(await p.sayfa.evaluate(() => window.__raporBench.simdiki));
  }
  await p.sayfa.evaluate(() => document.querySelector('#bench-taban')?.remove());
  const o = await p.sayfa.evaluate(() => {
    const { html, ...geri } = window.__raporBench;
    return geri;
  });
  const csv = o.kayit.filter((k) => k.komut === 'dosya_kaydet').map((k) => k.ms);
  const pdf = o.kayit.filter((k) => k.komut === 'dosya_kaydet_ikili').map((k) => k.ms);
  console.log(`${SATIR} rows × 10 columns, ${TUR} rounds:`);
  ozet('CSV: click → text handed to dosya_kaydet', csv);
  ozet('PDF: click → Base64 handed to dosya_kaydet_ikili', pdf);
  const orta = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
  console.log(`  PDF / CSV (medians): ${(orta(pdf) / orta(csv)).toFixed(2)}×`);
  const ozetle = (ad, l) => {
    ozet(`${ad}: its first content seen by a look from here`, l.map((x) => x.ilk));
    ozet(`${ad}: the frame after that painted (its top shown)`, l.map((x) => x.ilkBoya));
    ozet(`${ad}: loaded and laid out`, l.map((x) => x.tam));
    console.log(`  each round (seen, painted, loaded): ${l.map((x) => [x.ilk, x.ilkBoya, x.tam].map((v) => Math.round(v)).join('/')).join(', ')}`);
  };
  ozetle('5 MB HTML report, answer →', o.cerceve);
  if (taban.length) ozetle('the floor, a bare frame given the same document →', taban);
} finally {
  await p.kapat();
}
