// By hand: the object tree in the real program's window over one schema of 50,000 objects, on
// the simulated database seeded and synced.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/agac_kaydirma.mjs [objects]
//
// Figures, in milliseconds, measured in the page while the expanded type is scrolled from top to
// bottom, 40 rows a frame: what each frame cost, from the scroll to the frame painted (the bar:
// every frame under 16 ms), the time between frames (a 60 Hz display gives 16.7) with the frames
// that came late, and how many pages of 200 the tree asked against how many pages the scroll
// drew. Each late frame is listed with where it fell, the page answers that arrived inside it and
// the heap before and after it, so that it can be told apart: an answer's work, a collection, or
// neither (the machine). Nothing is asserted.
//
// With TSVDL_PROFIL set, the scroll also runs under the page's CPU profiler (a CDP session of
// the window): the functions with the most time of their own are printed, beside the time the
// page spent in script, style and layout, so that a slow frame points at its cause. With
// TSVDL_IZ set, it runs under a timeline trace instead, which lists the page's tasks over 16 ms
// and where the late frames fell.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { baglantilariEkle, kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { profilBaslat, profilOzeti } = await import('./profil.mjs');
const { izBaslat, izOzeti } = await import('./kare_izi.mjs');

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const OBJE = Number(process.argv[2] ?? 50000);
const AD = `BENCH-${process.pid}`;

function ozet(ad, ornekler) {
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(1);
  console.log(`${ad}: n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} p99=${yaz(yuzde(99))} max=${yaz(s[s.length - 1])} ms`);
}

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };
// The seed makes standalone procedures of HR: one type of OBJE rows.
execFileSync('node', [path.join(KOK, 'sidecar/benzetim/tohumla.mjs'), 'TSVDL', String(OBJE), '0', '0'], {
  env: { ...process.env, ...benzetim },
  stdio: ['ignore', 'ignore', 'inherit'],
});
// The heap's size is read exactly in each frame (not in the engine's coarse, cached steps).
const bayraklar = '--disable-gpu --disable-background-networking --disable-component-update --no-first-run --enable-precise-memory-info';
const p = await programiBaslat({ ev, ortamEk: { ...benzetim, QTWEBENGINE_CHROMIUM_FLAGS: bayraklar } });
try {
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: AD, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"]`, { clickCount: 2 });
  // The main window logs its sync once it has raised the tree version.
  const gunluk = path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log');
  const senkronBitti = () => {
    try {
      return fs.readFileSync(gunluk, 'utf8').split('\n').some((s) => s.split(' | ')[1] === 'senkron_ui');
    } catch {
      return false;
    }
  };
  await p.bekle('senkron', senkronBitti, 600000);
  const tip = `.baglanti-agaci[data-agac="${AD}"] .agac-tip[data-tip="PROCEDURE"]`;
  await p.bekle('tür satırı', () => p.sayfa.evaluate((s) => !!document.querySelector(s), tip));

  // Count the page requests the page sends from now on.
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    const asil = k.invoke.bind(k);
    window.__sayfaIstekleri = [];
    // When each page's answer reached the page, to tell a late frame that had one land in it.
    window.__sayfaYanitlari = [];
    const sayfaNolari = new Set();
    k.yanit.connect((no) => {
      if (sayfaNolari.delete(no)) window.__sayfaYanitlari.push(performance.now());
    });
    k.invoke = (no, komut, arg) => {
      if (komut === 'agac_objeler') {
        window.__sayfaIstekleri.push(JSON.parse(arg).offset);
        sayfaNolari.add(no);
      }
      return asil(no, komut, arg);
    };
  });
  await p.sayfa.click(tip);
  const profil = process.env.TSVDL_PROFIL ? await profilBaslat(p.sayfa) : null;
  const iz = process.env.TSVDL_IZ ? await izBaslat(p.sayfa) : null;
  const sonuc = await p.sayfa.evaluate(
    (secici) =>
      new Promise((coz) => {
        const el = document.querySelector(secici);
        el.scrollTop = 0;
        const araliklar = [];
        const isler = [];
        // Each late frame: its place in the scroll, when the interval began and ended, and the
        // page's heap before and after it (a drop is a collection inside the interval).
        const gecler = [];
        const yigin = () => performance.memory?.usedJSHeapSize ?? 0;
        let oncekiYigin = yigin();
        let yiginArtisi = 0;
        let tamToplama = 0;
        const cizilen = new Set();
        const kanal = new MessageChannel();
        let kareBasi = 0;
        // A message posted from a frame's callback runs once the frame's style, layout and paint
        // are done: the time in between is what the frame cost.
        kanal.port1.onmessage = () => isler.push(performance.now() - kareBasi);
        let onceki = 0;
        const adim = (t) => {
          if (onceki) araliklar.push(t - onceki);
          const simdikiYigin = yigin();
          if (onceki && t - onceki > 25) {
            performance.mark('gec-kare');
            gecler.push({ kare: araliklar.length, bas: onceki, son: t, oncekiIs: isler[isler.length - 1], yiginOnce: oncekiYigin, yiginSonra: simdikiYigin });
          }
          if (simdikiYigin > oncekiYigin) yiginArtisi += simdikiYigin - oncekiYigin;
          else if (oncekiYigin - simdikiYigin >= 5 * 1048576) tamToplama += 1;
          oncekiYigin = simdikiYigin;
          onceki = t;
          for (const s of el.querySelectorAll('.agac-obje')) cizilen.add(Math.floor(Number(s.dataset.satir) / 200));
          if (el.scrollTop + el.clientHeight >= el.scrollHeight - 1) return coz({ araliklar, isler, gecler, yiginArtisi, tamToplama, cizilen: cizilen.size });
          kareBasi = performance.now();
          el.scrollTop += 40 * 22;
          kanal.port2.postMessage(0);
          requestAnimationFrame(adim);
        };
        requestAnimationFrame(adim);
      }),
    `.baglanti-agaci[data-agac="${AD}"] .agac-liste`,
  );
  if (profil) await profilOzeti(profil);
  if (iz) await izOzeti(iz);
  ozet('frame cost (scroll to painted)', sonuc.isler);
  console.log(`frames later than one refresh (interval > 25 ms): ${sonuc.araliklar.filter((x) => x > 25).length} of ${sonuc.araliklar.length}`);
  ozet('time between frames', sonuc.araliklar);
  // Each late frame told by what fell inside it: a page answer, a collection (the heap shrank:
  // by 5 MB or more a full one, less a young-generation one), or neither of the page's own.
  const yanitlar = await p.sayfa.evaluate(() => window.__sayfaYanitlari);
  const mb = (x) => (x / 1048576).toFixed(1);
  const siniflar = { yanit: 0, tam: 0, genc: 0, hicbiri: 0 };
  const gecler = sonuc.gecler.map((g) => {
    const icinde = yanitlar.filter((t) => t > g.bas && t <= g.son).map((t) => `+${(t - g.bas).toFixed(1)}`);
    const dusus = g.yiginOnce - g.yiginSonra;
    const tur = dusus >= 5 * 1048576 ? 'tam' : dusus > 0 ? 'genc' : icinde.length ? 'yanit' : 'hicbiri';
    siniflar[tur] += 1;
    return { ...g, icinde, tur };
  });
  console.log(
    `late frames by what fell inside: full collection ${siniflar.tam}, young collection ${siniflar.genc}, page answer only ${siniflar.yanit}, none of these ${siniflar.hicbiri}`,
  );
  // The garbage the scroll made: what the heap grew by between frames, over the frames.
  console.log(`heap grown per frame: ${(sonuc.yiginArtisi / sonuc.araliklar.length / 1024).toFixed(0)} KB; collections that shrank it by 5 MB or more: ${sonuc.tamToplama}`);
  for (const g of [...gecler].sort((a, b) => b.son - b.bas - (a.son - a.bas)).slice(0, 10)) {
    console.log(
      `  late frame ${g.kare}: ${(g.son - g.bas).toFixed(1)} ms after the one before (cost ${g.oncekiIs?.toFixed(1) ?? '-'} ms);` +
        ` page answers in it: ${g.icinde.length ? g.icinde.join(' ') + ' ms' : 'none'}; heap ${mb(g.yiginOnce)} -> ${mb(g.yiginSonra)} MB`,
    );
  }
  const istekler = await p.sayfa.evaluate(() => window.__sayfaIstekleri);
  console.log(`pages asked: ${istekler.length} (distinct ${new Set(istekler).size}), pages drawn: about ${sonuc.cizilen}`);
} finally {
  await p.kapat();
}
