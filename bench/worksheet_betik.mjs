// By hand: a 1,000-statement INSERT script run through the worksheet (Script button: split,
// classify, one ws_calistir per statement, messages and result tabs), against the same 1,000
// ws_calistir calls sent straight through the bridge's command call, in the real window over the
// simulated database.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/worksheet_betik.mjs [statements] [rounds]
//
// Figures: milliseconds per round of each, from the page, and their ratio. Nothing is asserted.
// With TSVDL_PROFIL=<file>, the last round through the worksheet runs under the page's CPU
// profiler: the profile is written to the file and its top functions printed.
import { baglanmisPencere, ozet, tabloDoldur } from './pencere_ortak.mjs';
import { sayfaProfili } from './ortak.mjs';

const IFADE = Number(process.argv[2] ?? 1000);
const TUR = Number(process.argv[3] ?? 3);
const AD = `BENCH-${process.pid}`;
const ifade = (i) => `INSERT INTO BETIK_BENCH (N, AD) VALUES (${i}, 'satır ${i}')`;

const p = await baglanmisPencere(AD);
try {
  await tabloDoldur(p, AD, 'BETIK_BENCH', ['N', 'AD'], ['NUMBER', 'VARCHAR2(40)'], 0, () => []);
  const betik = Array.from({ length: IFADE }, (_, i) => `${ifade(i)};`).join('\n');
  const worksheet = [];
  const dogrudan = [];
  for (let tur = 0; tur < TUR; tur++) {
    await p.sayfa.evaluate((b) => window.__aktifEditor.getModel().setValue(b), betik);
    const betikTuru = () =>
      p.sayfa.evaluate(
        () =>
          new Promise((coz) => {
            // The worksheet's run generation changes when the run starts; the run is over when
            // the worksheet no longer says it runs.
            const ws = document.querySelector('.worksheet');
            const nesil = ws.dataset.kosu;
            const t0 = performance.now();
            const bak = () => {
              if (ws.dataset.kosu !== nesil && ws.dataset.kosuyor === 'false') coz(performance.now() - t0);
              else requestAnimationFrame(bak);
            };
            requestAnimationFrame(bak);
            document.querySelector('[data-eylem="ws-script"]').click();
          }),
      );
    if (process.env.TSVDL_PROFIL && tur === TUR - 1) {
      await sayfaProfili(p.sayfa, process.env.TSVDL_PROFIL, async () => worksheet.push(await betikTuru()));
    } else worksheet.push(await betikTuru());
    // The simulated database lets one session write at a time: each side commits its rows.
    await p.cagir('ws_commit', { baglanti: AD, ws: 1 });
    dogrudan.push(
      await p.sayfa.evaluate(
        async (ad, ifadeler) => {
          const k = await window.__tsvdlKopru;
          const cagir = (komut, args) =>
            new Promise((coz) => {
              window.__e2eNo = (window.__e2eNo ?? 100000) + 1;
              const no = window.__e2eNo;
              const dinle = (n, basarili, govde) => {
                if (n !== no) return;
                k.yanit.disconnect(dinle);
                coz({ basarili, govde });
              };
              k.yanit.connect(dinle);
              k.invoke(no, komut, JSON.stringify(args));
            });
          const t0 = performance.now();
          for (let i = 0; i < ifadeler.length; i++) {
            const r = await cagir('ws_calistir', { baglanti: ad, ws: 91, sql: ifadeler[i], degiskenler: {} });
            if (!r.basarili) throw new Error(r.govde);
          }
          return performance.now() - t0;
        },
        AD,
        Array.from({ length: IFADE }, (_, i) => ifade(i)),
      ),
    );
    await p.cagir('ws_commit', { baglanti: AD, ws: 91 });
  }
  const sayim = await p.cagir('ws_calistir', { baglanti: AD, ws: 92, sql: 'SELECT COUNT(*) FROM BETIK_BENCH', degiskenler: {} });
  console.log(`statements per round: ${IFADE}; rows inserted in all: ${JSON.stringify(sayim.govde?.satirlar ?? sayim.govde)}`);
  ozet('script through the worksheet', worksheet);
  ozet('the same ws_calistir calls straight', dogrudan);
  const med = (l) => [...l].sort((a, b) => a - b)[Math.floor(l.length / 2)];
  console.log(`ratio (medians): ${(med(worksheet) / med(dogrudan)).toFixed(2)}×`);
} finally {
  await p.kapat();
}
