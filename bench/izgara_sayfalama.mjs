// By hand: paging a 100,000-row result into the grid by scrolling, in the real window over the
// simulated database: the query is run with the Run button, then the grid is held at its bottom
// edge every frame, so each page it asks for (ws_devam) is asked as soon as the last one is in.
// Rows per second, to set beside bench/worksheet_bench (the same paging without the UI).
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/izgara_sayfalama.mjs [rows] [rounds]
//
// Nothing is asserted. With TSVDL_PROFIL=<file>, the last round runs under the page's CPU profiler
// (the profile written to the file, its heaviest functions printed).
import { sayfaProfili } from './ortak.mjs';
import { baglanmisPencere, ozet, tabloDoldur } from './pencere_ortak.mjs';

const SATIR = Number(process.argv[2] ?? 100000);
const TUR = Number(process.argv[3] ?? 3);
const AD = `BENCH-${process.pid}`;

const p = await baglanmisPencere(AD);
try {
  const kolonlar = ['N', 'AD', 'TUTAR', 'GRUP', 'TARIH'];
  const tipler = ['NUMBER', 'VARCHAR2(40)', 'NUMBER', 'VARCHAR2(10)', 'VARCHAR2(20)'];
  await tabloDoldur(p, AD, 'SAYFA_BENCH', kolonlar, tipler, SATIR, (i) => [i, `ad ${i}`, (i * 7919) % 100000, `g${i % 13}`, `2024-03-${String(1 + (i % 28)).padStart(2, '0')}`]);
  await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('SELECT * FROM SAYFA_BENCH'));
  const hizlar = [];
  for (let tur = 0; tur < TUR; tur++) {
    const tur_ = () => p.sayfa.evaluate(
      (beklenen) =>
        new Promise((coz) => {
          const t0 = performance.now();
          let ilkSayfa = null;
          document.querySelector('[data-eylem="ws-calistir"]').click();
          const adim = () => {
            const sayac = document.querySelector('.worksheet .sonuc-izgarasi .izgara-satir-sayisi')?.textContent ?? '';
            const n = Number(sayac.replace(/[^0-9]/g, ''));
            const govde = document.querySelector('.worksheet .sonuc-izgarasi [role="grid"]');
            // The previous round's full grid stays until the new result's first page replaces it.
            if (govde && n > 0 && (ilkSayfa !== null || n < beklenen)) {
              ilkSayfa ??= { n, t: performance.now() };
              if (n >= beklenen && !/more/.test(sayac)) {
                const t = performance.now();
                return coz({ toplam: t - t0, sayfalar: t - ilkSayfa.t, ilk: ilkSayfa.n, n });
              }
              govde.scrollTop = govde.scrollHeight;
            }
            requestAnimationFrame(adim);
          };
          requestAnimationFrame(adim);
        }),
      SATIR,
    );
    let olcum;
    if (process.env.TSVDL_PROFIL && tur === TUR - 1) await sayfaProfili(p.sayfa, process.env.TSVDL_PROFIL, async () => (olcum = await tur_()));
    else olcum = await tur_();
    hizlar.push(((olcum.n - olcum.ilk) / olcum.sayfalar) * 1000);
    console.log(`round ${tur + 1}: ${olcum.n} rows in ${(olcum.toplam / 1000).toFixed(2)} s from the click; first page ${olcum.ilk} rows, the rest by scrolling at ${Math.round(((olcum.n - olcum.ilk) / olcum.sayfalar) * 1000)} rows/s`);
  }
  ozet('rows per second while scrolling', hizlar, 'rows/s');
} finally {
  await p.kapat();
}
