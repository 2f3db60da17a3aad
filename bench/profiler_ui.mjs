// By hand: the DBA panel's Profiler tab of the real window drawing a call tree of 500 rows (the
// most profil_kos reads).
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/profiler_ui.mjs [rows] [rounds]
//
// The page is handed a profil_kos answer of synthetic rows in the form profil_kos replies: one
// row per subprogram and caller, largest subtree first, a tree eight levels deep whose every
// tenth subprogram has a second caller (so it is drawn under both). profil_yetenek is answered
// as ready; every other command goes to the back end. Timed in the page: from the answer handed
// to the page until the frame that shows the tree (its lines in view built) has been painted (the bar: under
// 50 ms), and from the click on Profile to that frame. Each round's names differ, so a round
// waits for its own tree. Nothing is asserted.
import { baglanmisPencere, ozet } from './pencere_ortak.mjs';
import { sayfaProfili } from './ortak.mjs';

const SATIR = Number(process.argv[2] ?? 500);
const TUR = Number(process.argv[3] ?? 20);

function agacUret(adet) {
  const satirlar = [];
  let id = 0;
  const ekle = (ust, derinlik) => {
    id += 1;
    const us = Math.max(1, 1_000_000 - id * 1500);
    satirlar.push({ ID: String(id), UST: String(ust), AD: `PKG_${derinlik}.ALT_PROGRAM_${id}_R#`, TIP: 'PACKAGE BODY', SEMA: 'HR', ALT_CAGRI: String(1 + (id % 7)), SELF_US: String(us / 4), TOTAL_US: String(us) });
    return id;
  };
  const kok = ekle(0, 0);
  const yigin = [[kok, 0]];
  while (satirlar.length < adet) {
    const [ust, d] = yigin[Math.floor((satirlar.length * 7919) % yigin.length)];
    const yeni = ekle(ust, d + 1);
    if (d < 7) yigin.push([yeni, d + 1]);
    // a second caller, one level up from the first
    if (yeni % 10 === 0 && satirlar.length < adet) satirlar.push({ ...satirlar[satirlar.length - 1], UST: String(kok), ALT_CAGRI: '1' });
  }
  return satirlar.slice(0, adet);
}

const p = await baglanmisPencere(`BENCH-${process.pid}`);
try {
  const agac = agacUret(SATIR);
  await p.sayfa.evaluate(async (agacJson) => {
    const k = await window.__tsvdlKopru;
    const sinama = () => undefined;
    k.yanit.connect(sinama);
    const [sinyal] = Object.entries(k.__objectSignals__).find(([, dinleyenler]) => dinleyenler.includes(sinama));
    k.yanit.disconnect(sinama);
    const asil = k.invoke.bind(k);
    window.__profilBench = { olcumler: [] };
    k.invoke = (no, komut, arg, semadan) => {
      if (komut === 'profil_yetenek') {
        setTimeout(() => k.signalEmitted(sinyal, [no, true, JSON.stringify({ hprof: true, tablolar: true, eksikler: [] })]), 0);
        return;
      }
      if (komut !== 'profil_kos') return asil(no, komut, arg, semadan);
      setTimeout(() => {
        const o = window.__profilBench;
        const t0 = performance.now();
        k.signalEmitted(sinyal, [no, true, `{"runid":${o.tur},"sureMs":5,"geriAlindi":true,"satirlar":${agacJson.replaceAll('_R#', `_R${o.tur}`)}}`]);
        const kanal = new MessageChannel();
        kanal.port1.onmessage = () => o.olcumler.push({ cizim: performance.now() - t0, tik: performance.now() - o.tik });
        const bak = () => {
          // the tree of this round in the table (the lines in view built), the last built one this round's
          const t = document.querySelector('.dba-profiler-tablo');
          const satirlar = t ? t.querySelectorAll('tbody tr[data-id]') : [];
          const son = satirlar.length ? satirlar[satirlar.length - 1].querySelector('td') : null;
          if (t && son?.textContent.endsWith(`_R${o.tur}`) && Number(t.dataset.satirSayisi) > 0) kanal.port2.postMessage(0);
          else requestAnimationFrame(bak);
        };
        requestAnimationFrame(bak);
      }, 0);
    };
  }, JSON.stringify(agac));

  await p.sayfa.evaluate(async () => {
    const kopru = await window.__tsvdlKopru;
    await new Promise((coz) => kopru.olayYay('menu-secim', JSON.stringify('dba'), 'main', coz));
  });
  await p.bekle('DBA paneli', () => p.sayfa.evaluate(() => !!document.querySelector('.dba-sekme[data-sekme="profiler"]')));
  await p.sayfa.click('.dba-sekme[data-sekme="profiler"]');
  await p.bekle('profiler', () => p.sayfa.evaluate(() => !!document.querySelector('[data-alan="profiler-blok"]')));
  await p.sayfa.type('[data-alan="profiler-blok"]', 'BEGIN NULL; END;');

  const turlar = async () => {
    for (let i = 0; i < TUR; i++) {
      await p.sayfa.evaluate((i) => {
        const o = window.__profilBench;
        o.tur = i + 1;
        o.tik = performance.now();
        document.querySelector('[data-eylem="profiler-calistir"]').click();
      }, i);
      await p.bekle('çizildi', () => p.sayfa.evaluate((n) => window.__profilBench.olcumler.length > n, i));
      await p.bekle('hazır', () => p.sayfa.evaluate(() => !document.querySelector('[data-eylem="profiler-calistir"]').disabled));
    }
  };
  if (process.env.TSVDL_PROFIL) await sayfaProfili(p.sayfa, process.env.TSVDL_PROFIL, turlar);
  else await turlar();
  const olcumler = await p.sayfa.evaluate(() => window.__profilBench.olcumler);
  const satirlar = await p.sayfa.evaluate(() => Number(document.querySelector('.dba-profiler-tablo').dataset.satirSayisi));
  console.log(`${agac.length}-row call tree (${satirlar} lines drawn), ${TUR} rounds:`);
  ozet('answer handed to the page → the tree painted', olcumler.map((o) => o.cizim));
  ozet('Profile click → the tree painted', olcumler.map((o) => o.tik));
} finally {
  await p.kapat();
}
