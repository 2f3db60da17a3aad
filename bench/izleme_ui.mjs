// By hand: the Instance Viewer of the real window at a refresh of 1 s over a 6-hour window —
// 300 buckets, 10 wait classes, the rate cards' sparklines of 120 values.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/izleme_ui.mjs [ticks] [moves]
//
// The page is handed synthetic answers of izleme_seri, izleme_ozet, izleme_durum and izleme_top
// in the form the back end writes them, as texts made before the ticks run (a new series every
// tick, so every tick redraws all charts); izleme_baslat and izleme_durdur are answered as done; every other command goes to
// the back end. Figures:
//   - the draw time the bottom bar reports, per tick;
//   - beside it, the same stretch seen from outside the view: from the moment the last of the
//     tick's four answers is handed to the page to the painted frame (a task after the frame)
//     whose Top Activity chart holds the new paths, so that builds measuring differently compare;
//   - the Top Activity readout per pointer move: from the move's dispatch to the readout's new
//     text in the page (a mutation observer), each move to another bucket.
//   - the floor: the ticks stopped, the paths of every chart in the viewer set bare from the page
//     to the texts of two ticks in turn (the same SVG the view draws, no script of the view's),
//     from the first attribute set to the page laid out (where the view's draw time ends) and to
//     the painted frame.
// Nothing is asserted. With TSVDL_PROFIL=1 the ticks run under the page's CPU profiler, which
// prints the script, style and layout time and the functions with the most time of their own;
// with TSVDL_IZ=tik under a timeline trace, which prints the main thread's tasks over 16 ms.
import { baglanmisPencere, ozet } from './pencere_ortak.mjs';
import { profilBaslat, profilOzeti } from './profil.mjs';
import { izBaslat, izOzeti } from './kare_izi.mjs';

const TIK = Number(process.argv[2] ?? 60);
const HAREKET = Number(process.argv[3] ?? 200);
const AD = `BENCH-${process.pid}`;

const p = await baglanmisPencere(AD);
try {
  await p.sayfa.evaluate(async (ad) => {
    const k = await window.__tsvdlKopru;
    const sinama = () => undefined;
    k.yanit.connect(sinama);
    const [sinyal] = Object.entries(k.__objectSignals__).find(([, dinleyenler]) => dinleyenler.includes(sinama));
    k.yanit.disconnect(sinama);
    const asil = k.invoke.bind(k);
    const SINIFLAR = ['ON CPU', 'User I/O', 'System I/O', 'Concurrency', 'Commit', 'Application', 'Network', 'Configuration', 'Scheduler', 'Other'];
    const METRIKLER = ['exec', 'parse', 'hard_parse', 'cursors', 'commit', 'phys_read_bytes', 'redo_bytes', 'os_busy', 'os_idle', 'os_cpus', 'ses_active', 'ses_inactive'];
    let tur = 0;
    const seri = () => {
      tur += 1;
      const simdi = Math.floor(Date.now() / 1000);
      const zaman = Array.from({ length: 300 }, (_, i) => simdi - (299 - i) * 72);
      const dalga = (i, k) => Math.abs(Math.sin((i + tur + k * 13) / 17)) * (1 + (k % 3));
      const siniflar = Object.fromEntries(SINIFLAR.map((s, k) => [s, zaman.map((_, i) => Math.round(dalga(i, k) * 100) / 100)]));
      const metrik = Object.fromEntries(METRIKLER.map((m, k) => [m, zaman.map((_, i) => Math.round(dalga(i, k) * 1000))]));
      metrik.os_cpus = zaman.map(() => 8);
      return {
        aktif: zaman.map((_, i) => dalga(i, 1) * 4),
        bloklu: zaman.map((_, i) => (i % 50 === 0 ? 1 : 0)),
        kovaSn: 72,
        metrik,
        siniflar,
        zaman,
        anlik: {
          aktif: 5, bloklu: 1,
          metrik: { os_cpus: 8, ses_active: 5, ses_inactive: 40, sga: 8 * 2 ** 30, pga: 2 ** 30, sga_buffer_cache: 5 * 2 ** 30, sga_shared_pool: 2 ** 30 },
          olaylar: SINIFLAR.slice(1).map((s, k) => ({ adet: 9 - k, olay: `event ${k}`, sinif: s })),
        },
      };
    };
    const cevap = {
      izleme_seri: seri,
      izleme_ozet: () => ({ canli: Array.from({ length: 20 }, (_, i) => ({ sid: i + 10, kullanici: 'HR', program: 'p', modul: 'm', sinif: 'ON CPU', olay: null, sqlId: `sql${i}`, bloklayan: null })) }),
      izleme_durum: () => ({ aktifler: [{ baglanti: ad, backoff: false, sonSureMs: 4, aralikSn: 10 }], lisans: false }),
      izleme_top: () => ({ ornek: 1800, bas: 0, son: 0, sqller: Array.from({ length: 15 }, (_, i) => ({ sqlId: `sql${i}`, adet: 200 - i * 10, cpu: 100 - i * 5, oturum: 2, kullanici: 'HR' })) }),
      izleme_sql_metni: () => ({}),
      izleme_baslat: () => ({}),
      izleme_durdur: () => ({}),
    };
    // Every answer's text is made before the ticks run, as the program's bridge hands the page a
    // finished text: making 300-bucket series in the page while it is timed would add the bench's
    // own work and garbage to every tick. The series come round from a ring, each unlike the one
    // before it.
    const HALKA = 64;
    const seriMetinleri = Array.from({ length: HALKA }, () => JSON.stringify(seri()));
    const metinler = Object.fromEntries(Object.entries(cevap).map(([komut, f]) => [komut, komut === 'izleme_seri' ? null : JSON.stringify(f())]));
    let siradaki = 0;
    // __benchDur holds every read of the viewer unanswered, so that no tick runs any more
    k.invoke = (no, komut, arg, semadan) => {
      if (!(komut in cevap)) return asil(no, komut, arg, semadan);
      if (window.__benchDur) return;
      const govde = komut === 'izleme_seri' ? seriMetinleri[siradaki++ % HALKA] : metinler[komut];
      setTimeout(() => {
        if (komut === 'izleme_seri' || komut === 'izleme_ozet' || komut === 'izleme_durum' || komut === 'izleme_top') window.__sonYanit = performance.now();
        k.signalEmitted(sinyal, [no, true, govde]);
      }, 0);
    };
  }, AD);

  await p.sayfa.evaluate(async () => {
    const kopru = await window.__tsvdlKopru;
    await new Promise((coz) => kopru.olayYay('menu-secim', JSON.stringify('dba'), 'main', coz));
  });
  await p.bekle('DBA paneli', () => p.sayfa.evaluate(() => !!document.querySelector('.dba-sekme[data-sekme="izleme"]')));
  await p.sayfa.click('.dba-sekme[data-sekme="izleme"]');
  await p.bekle('viewer', () => p.sayfa.evaluate(() => !!document.querySelector('[data-testid="iv-aas"] svg')));
  await p.sayfa.click('[data-testid="iv-aralik-360"]');
  await p.sayfa.click('[data-testid="iv-yenile-1"]');

  // the draw time of each tick, as the bottom bar reports it
  const profil = process.env.TSVDL_PROFIL === '1' ? await profilBaslat(p.sayfa) : null;
  const iz = process.env.TSVDL_IZ === 'tik' ? await izBaslat(p.sayfa) : null;
  const { cizim, boyanan, yollar } = await p.sayfa.evaluate(
    (tik) =>
      new Promise((coz) => {
        const olcumler = [];
        const boyanan = [];
        // the paths of every chart of the viewer at two ticks, for the floor below
        const yollar = [];
        const yollariAl = () => [...document.querySelectorAll('[data-testid="iv-panel"] path')].map((y) => y.getAttribute('d'));
        const alt = document.querySelector('[data-testid="iv-olcum"]');
        let onceki = alt.textContent;
        const g = new MutationObserver(() => {
          const m = /draw ([\d.]+) ms/.exec(alt.textContent);
          if (alt.textContent !== onceki && m) {
            onceki = alt.textContent;
            olcumler.push(Number(m[1]));
            if (olcumler.length >= tik) {
              g.disconnect();
              aas.disconnect();
              yollar.push(yollariAl());
              coz({ cizim: olcumler, boyanan, yollar });
            }
          }
        });
        g.observe(alt, { subtree: true, characterData: true, childList: true });
        // from outside: the last answer handed over → the painted frame with the new chart
        const kanal = new MessageChannel();
        let bekleyen = null;
        kanal.port1.onmessage = () => {
          if (bekleyen !== null) boyanan.push(performance.now() - bekleyen);
          bekleyen = null;
        };
        const aas = new MutationObserver(() => {
          if (bekleyen !== null || window.__sonYanit === undefined) return;
          bekleyen = window.__sonYanit;
          if (yollar.length === 0 && olcumler.length >= tik - 1) yollar.push(yollariAl());
          requestAnimationFrame(() => kanal.port2.postMessage(0));
        });
        aas.observe(document.querySelector('[data-testid="iv-aas"] svg'), { subtree: true, attributes: true, attributeFilter: ['d'] });
      }),
    TIK,
  );

  if (profil) await profilOzeti(profil);
  if (iz) await izOzeti(iz);

  // the floor: the same paths set bare, two ticks' texts in turn, the view's ticks held
  const taban = await p.sayfa.evaluate(async (yollar) => {
    window.__benchDur = true;
    await new Promise((c) => setTimeout(c, 1500));
    const elemanlar = [...document.querySelectorAll('[data-testid="iv-panel"] path')];
    if (elemanlar.length !== yollar[0].length || elemanlar.length !== yollar[1].length) return { hata: `paths ${elemanlar.length} vs ${yollar[0].length}/${yollar[1].length}` };
    const kanal = new MessageChannel();
    const olcumler = [];
    const duzende = [];
    const panel = document.querySelector('[data-testid="iv-panel"]');
    for (let n = 0; n < 60; n++) {
      const d = yollar[n % 2];
      await new Promise((coz) => {
        const bas = performance.now();
        kanal.port1.onmessage = () => {
          olcumler.push(performance.now() - bas);
          coz();
        };
        for (let i = 0; i < elemanlar.length; i++) elemanlar[i].setAttribute('d', d[i]);
        // laid out, as the view's draw time ends
        void panel.getBoundingClientRect();
        duzende.push(performance.now() - bas);
        requestAnimationFrame(() => kanal.port2.postMessage(0));
      });
      await new Promise((c) => setTimeout(c, 50));
    }
    return { olcumler, duzende, adet: elemanlar.length, uzunluk: yollar[0].reduce((t, d) => t + d.length, 0) };
  }, yollar);

  // the readout per pointer move, each move to another bucket
  const okuma = await p.sayfa.evaluate(async (hareket) => {
    const svg = document.querySelector('[data-testid="iv-aas"] svg');
    const r = svg.getBoundingClientRect();
    const olcumler = [];
    for (let i = 0; i < hareket; i++) {
      const x = r.left + 30 + ((i * 37) % 299) * ((r.width - 36) / 299);
      const t0 = performance.now();
      const bitti = new Promise((coz) => {
        const g = new MutationObserver(() => {
          g.disconnect();
          coz(performance.now() - t0);
        });
        g.observe(svg, { subtree: true, childList: true, characterData: true, attributes: true });
      });
      svg.dispatchEvent(new MouseEvent('mousemove', { bubbles: true, clientX: x, clientY: r.top + 40 }));
      olcumler.push(await bitti);
    }
    return olcumler;
  }, HAREKET);

  console.log(`Instance Viewer, 6 h window, 300 buckets × 10 classes, refresh 1 s:`);
  ozet(`draw time per tick (bottom bar), ${TIK} ticks`, cizim);
  ozet(`last answer handed over → painted frame (from outside), ${boyanan.length} ticks`, boyanan);
  if (taban.hata) console.log(`floor: not measured (${taban.hata})`);
  else {
    ozet(`floor: the same ${taban.adet} paths (${taban.uzunluk} characters) set bare → laid out`, taban.duzende);
    ozet(`floor: the same ${taban.adet} paths set bare → painted frame`, taban.olcumler);
  }
  ozet(`Top Activity readout per pointer move, ${HAREKET} moves`, okuma);
} finally {
  await p.kapat();
}
