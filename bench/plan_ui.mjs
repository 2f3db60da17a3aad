// By hand: the plan view of the real window drawing a plan of 500 lines (the most plan_al reads).
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/plan_ui.mjs [lines] [rounds]
//
// The simulated database explains only small statements, so the page is handed a plan_al answer
// of synthetic rows, in the form plan_al replies: an ordered tree of `lines` steps (by default
// 500) under a sort and a UNION-ALL of join branches, with full scans and sorts among them, so
// that badges and cost bars are drawn too. The page's bridge keeps sending every other command to
// the back end; a plan_al call is answered through the bridge's own reply signal, as the back
// end's reply arrives.
//
// Each round puts a new statement in the editor and presses the toolbar's plan button: a new plan
// tab mounts the view, which asks plan_al. Timed in the page: from the answer handed to the page
// until the frame that shows the plan (all its lines in the list, those in view built) has been
// painted (the bar: under 50 ms), and from the click to that frame. The tab is closed before the next round. Nothing is asserted. With
// TSVDL_PROFIL=<file>, the rounds run under the page's CPU profiler (written to <file>) and its
// top functions are printed; a profiled run's figures are slower than a plain run's. With
// TSVDL_IZ=1, under a timeline trace instead: the main thread's tasks over 16 ms, and what ran
// in them.
import { baglanmisPencere, ozet } from './pencere_ortak.mjs';
import { sayfaProfili } from './ortak.mjs';
import { izBaslat, izOzeti } from './kare_izi.mjs';

const SATIR = Number(process.argv[2] ?? 500);
const TUR = Number(process.argv[3] ?? 20);

/** Plan rows as plan_al gives them: ID order, OPERATION indented by DEPTH blanks. */
function planUret(adet) {
  const satirlar = [];
  const ekle = (parent, depth, operation, options, object) => {
    const id = satirlar.length;
    const cost = Math.max(1, 4000 - id * 7 + ((id * 37) % 120));
    satirlar.push({
      ID: id,
      PARENT_ID: parent,
      DEPTH: depth,
      OPERATION: `${' '.repeat(depth)}${operation}`,
      OPTIONS: options,
      OBJECT_OWNER: object ? 'HR' : null,
      OBJECT_NAME: object,
      CARDINALITY: 1 + ((id * 7919) % 50000),
      BYTES: 40 * (1 + ((id * 7919) % 50000)),
      COST: id === 0 ? 4200 : cost,
      ACCESS_PREDICATES: options === 'RANGE SCAN' ? `"T${id}"."ID"=:B1` : null,
      FILTER_PREDICATES: options === 'FULL' ? `"T${id}"."DURUM"='A'` : null,
    });
    return id;
  };
  const kok = ekle(null, 0, 'SELECT STATEMENT', null, null);
  const sirala = ekle(kok, 1, 'SORT', 'ORDER BY', null);
  const birlesim = ekle(sirala, 2, 'UNION-ALL', null, null);
  for (let dal = 0; satirlar.length < adet; dal++) {
    const gorunum = ekle(birlesim, 3, 'VIEW', null, `DAL_${dal}`);
    const grup = ekle(gorunum, 4, 'SORT', 'GROUP BY', null);
    const hash = ekle(grup, 5, 'HASH JOIN', null, null);
    ekle(hash, 6, 'TABLE ACCESS', 'FULL', `TABLO_${dal}_A`);
    const dongu = ekle(hash, 6, 'NESTED LOOPS', null, null);
    ekle(dongu, 7, 'INDEX', 'RANGE SCAN', `IX_${dal}_B`);
    ekle(dongu, 7, 'TABLE ACCESS', 'BY INDEX ROWID', `TABLO_${dal}_B`);
  }
  return satirlar.slice(0, adet);
}

const p = await baglanmisPencere(`BENCH-${process.pid}`);
try {
  const plan = planUret(SATIR);
  await p.sayfa.evaluate(async (planJson) => {
    const k = await window.__tsvdlKopru;
    // The index of the reply signal: the one a probe listener was put under.
    const sinama = () => undefined;
    k.yanit.connect(sinama);
    const [sinyal] = Object.entries(k.__objectSignals__).find(([, dinleyenler]) => dinleyenler.includes(sinama));
    k.yanit.disconnect(sinama);
    const asil = k.invoke.bind(k);
    window.__planBench = { olcumler: [] };
    k.invoke = (no, komut, arg, semadan) => {
      if (komut !== 'plan_al') return asil(no, komut, arg, semadan);
      setTimeout(() => {
        const o = window.__planBench;
        const t0 = performance.now();
        k.signalEmitted(sinyal, [no, true, planJson]);
        const kanal = new MessageChannel();
        kanal.port1.onmessage = () => o.olcumler.push({ cizim: performance.now() - t0, tik: performance.now() - o.tik });
        const bak = () => {
          // a frame's callback whose DOM already holds every line: the message comes after its paint
          // the view holds every line (the list's extent) and builds those in view
          const govde = document.querySelector(`.plan-gorunumu .plan-govde[data-satir-sayisi="${o.beklenen}"]`);
          if (govde && govde.querySelector('.plan-satir[data-plan-id]')) kanal.port2.postMessage(0);
          else requestAnimationFrame(bak);
        };
        requestAnimationFrame(bak);
      }, 0);
    };
  }, JSON.stringify(plan));

  const turlar = async () => {
  for (let i = 0; i < TUR; i++) {
    await p.sayfa.evaluate(
      (i, beklenen) => {
        const e = window.__aktifEditor;
        e.getModel().setValue(`select ${i} from dual`);
        e.setPosition({ lineNumber: 1, column: 1 });
        window.__planBench.beklenen = beklenen;
        window.__planBench.tik = performance.now();
        document.querySelector('[data-eylem="ws-plan"]').click();
      },
      i,
      plan.length,
    );
    await p.bekle('çizildi', () => p.sayfa.evaluate((n) => window.__planBench.olcumler.length > n, i));
    await p.sayfa.click('.ws-sekme.secili .ws-sekme-kapat');
    await p.bekle('sekme kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.plan-gorunumu')));
  }
  };
  if (process.env.TSVDL_PROFIL) await sayfaProfili(p.sayfa, process.env.TSVDL_PROFIL, turlar);
  else if (process.env.TSVDL_IZ === '1') {
    const iz = await izBaslat(p.sayfa);
    await turlar();
    await izOzeti(iz);
  } else await turlar();
  const olcumler = await p.sayfa.evaluate(() => window.__planBench.olcumler);
  console.log(`${plan.length}-line plan, ${TUR} rounds (the first mounts the view's code for the first time):`);
  ozet('answer handed to the page → the plan painted', olcumler.map((o) => o.cizim));
  ozet('plan button click → the plan painted', olcumler.map((o) => o.tik));
  console.log(`  each (answer → painted): ${olcumler.map((o) => o.cizim.toFixed(1)).join(' ')}`);
} finally {
  await p.kapat();
}
