// By hand: the worksheet tabs with 30 worksheets of 100 KB each, in the real program's window.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/sekmeler.mjs [rounds]
//
// Three figures (the save also split into its JSON text and the storage write):
//   - restore at start: the page is reloaded over the saved list; from the page's start until the
//     strip shows every tab, and the restore step alone;
//   - the tab-list save after a keystroke: a key typed in the active worksheet, then the write of
//     the whole list (its JSON, handed to the back end in one bridge call) that follows 300 ms
//     later, on the page's thread: its time in all and its longest task (a save made of a task
//     that makes the text and one that hands it over holds a key back for the longer of the two
//     only); once with texts all in ASCII and once with Turkish comments and literals in every
//     line (letters beyond Latin-1, which the engine would otherwise hold at two bytes a
//     character); and the time from the key until the data folder's file holds the text;
//   - switching tabs: a click on a tab until the frame after the new worksheet is shown.
// Medians, 95th percentiles and maxima are printed in milliseconds; nothing is asserted.
//
// With TSVDL_PROFIL=gecis the switches run under the page's CPU profiler, with TSVDL_PROFIL=kayit
// the saves with Turkish texts (bench/profil.mjs prints where the page's time went).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { profilBaslat, profilOzeti } = await import('./profil.mjs');
const PROFIL = process.env.TSVDL_PROFIL ?? '';

const TUR = Number(process.argv[2] ?? 5);
const SEKME = 30;
const BOYUT = 100 * 1024;

function ozet(ad, ornekler) {
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(1);
  console.log(`${ad}: n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} max=${yaz(s[s.length - 1])} ms`);
}

function metin(i, turkce = false) {
  const satir = turkce
    ? `select col_${i}, 'müşteri adı: Işık' from tablo_${i} where id = 1; -- ödeme\n`
    : `select col_${i}, 'some text to fill the line' from tablo_${i} where id = 1;\n`;
  return satir.repeat(Math.ceil(BOYUT / satir.length)).slice(0, BOYUT);
}

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const p = await programiBaslat({ ev });
const DOSYA = path.join(ev, '.local/share/Tessaravondel/acik-worksheetler.json');
/** Keeps the list as the page would, on the disk once this returns. */
const listeyiKoy = async (l) => {
  const r = await p.cagir('kalici_yaz', { ad: 'acik-worksheetler', deger: l });
  if (!r.basarili) throw new Error(`kalici_yaz: ${JSON.stringify(r.govde)}`);
};
// In the page: the kept list's text, and the bridge call that keeps a text (timed on the page).
const sayfaYardimcilari = () =>
  p.sayfa.evaluate(() => {
    window.__cagir = async (komut, arg, ham) => {
      const k = await window.__tsvdlKopru;
      window.__benchNo = (window.__benchNo ?? 800000) + 1;
      const no = window.__benchNo;
      const cevap = new Promise((coz) => {
        const dinle = (n, _b, govde) => {
          if (n !== no) return;
          k.yanit.disconnect(dinle);
          coz(JSON.parse(govde));
        };
        k.yanit.connect(dinle);
      });
      const bas = performance.now();
      k.invoke(no, komut, ham ?? JSON.stringify(arg));
      const sure = performance.now() - bas;
      return { sure, cevap: await cevap };
    };
    window.__kayitliMetin = async () => (await window.__cagir('kalici_oku', { ad: 'acik-worksheetler' })).cevap;
    window.__kaliciYaz = async (metin) => (await window.__cagir('kalici_yaz', null, `{"ad":"acik-worksheetler","deger":${metin}}`)).sure;
  });
try {
  await kosullariKabulEt(p.sayfa);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
  const liste = Array.from({ length: SEKME }, (_, i) => ({ tur: 'worksheet', baslik: `Worksheet ${i + 1}`, icerik: metin(i), wsId: i + 1 }));
  // Every start from here on watches for the full strip from the page's first moment.
  await p.sayfa.evaluateOnNewDocument((n) => {
    const gozcu = new MutationObserver(() => {
      if (document.querySelectorAll('[role="tablist"] .sekme').length >= n) {
        window.__seritHazirMs = performance.now();
        gozcu.disconnect();
      }
    });
    document.addEventListener('DOMContentLoaded', () => gozcu.observe(document.body, { childList: true, subtree: true }));
  }, SEKME + 1);

  const acilis = [];
  const geriYukleme = [];
  for (let t = 0; t < TUR; t++) {
    await listeyiKoy(liste);
    await p.sayfa.reload();
    await p.bekle('şerit', () => p.sayfa.evaluate(() => typeof window.__seritHazirMs === 'number').catch(() => false), 60000);
    acilis.push(await p.sayfa.evaluate(() => window.__seritHazirMs));
    geriYukleme.push(await p.sayfa.evaluate(() => performance.getEntriesByName('sekme-geri-yukle')[0]?.duration ?? NaN));
  }
  ozet('restore: page start to full strip', acilis);
  ozet('restore: the restore step', geriYukleme);

  // Switching: every tab once per round, each click to the frame after it shows.
  const gecis = [];
  const profil = PROFIL === 'gecis' ? await profilBaslat(p.sayfa) : null;
  for (let t = 0; t < TUR; t++) {
    for (let i = 1; i <= SEKME; i++) {
      gecis.push(
        await p.sayfa.evaluate(async (b) => {
          const dugme = [...document.querySelectorAll('[role="tablist"] [role="tab"]')].find((d) => d.textContent === b);
          const bas = performance.now();
          dugme.click();
          await new Promise((coz) => requestAnimationFrame(() => setTimeout(coz, 0)));
          return performance.now() - bas;
        }, `Worksheet ${i}`),
      );
    }
  }
  if (profil) await profilOzeti(profil);
  ozet('tab switch', gecis);
  // The first round shows each restored worksheet for the first time.
  ozet('  first visit of each tab', gecis.slice(0, SEKME));
  ozet('  later visits', gecis.slice(SEKME));

  // Saving after a keystroke: a key in the active editor, then the write 300 ms later.
  const kayitOlc = async () => {
    await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor?.getDomNode()?.closest('.sekme-bolmesi:not([hidden])')));
    const sure = [];
    const metinSuresi = [];
    const enUzun = [];
    const diske = [];
    for (let t = 0; t < TUR * 4; t++) {
      await p.sayfa.evaluate(() => {
        for (const ad of ['sekme-kayit', 'sekme-kayit-metin', 'sekme-kayit-yazma']) performance.clearMeasures(ad);
        window.__aktifEditor.focus();
      });
      const onceki = fs.statSync(DOSYA).size;
      const tus = performance.now();
      await p.sayfa.keyboard.type('x');
      await p.bekle('kayıt', () => p.sayfa.evaluate(() => performance.getEntriesByName('sekme-kayit').length > 0), 10000);
      // (-1 for a measure not left: NaN does not come back through the protocol)
      const [butun, metin, yazma] = await p.sayfa.evaluate(() =>
        ['sekme-kayit', 'sekme-kayit-metin', 'sekme-kayit-yazma'].map((ad) => performance.getEntriesByName(ad)[0]?.duration ?? -1),
      );
      sure.push(butun);
      metinSuresi.push(metin < 0 ? NaN : metin);
      // A build that saves in one task leaves no measure of the write apart.
      enUzun.push(yazma < 0 ? butun : Math.max(metin, yazma));
      // The file is replaced whole: its size grows by the key once the new list is on the disk.
      while (fs.statSync(DOSYA).size === onceki) await new Promise((r) => setTimeout(r, 2));
      diske.push(performance.now() - tus);
    }
    return [sure, metinSuresi, enUzun, diske];
  };
  // The first save after a start makes the JSON of every tab; the later ones only the typed one's.
  await sayfaYardimcilari();
  const [[ilkKayit, ...kayit], [, ...kayitMetni], [, ...kayitGorevi], [, ...kayitDiske]] = await kayitOlc();
  console.log(`first save after the start (every tab's JSON made): ${ilkKayit.toFixed(1)} ms`);
  ozet('tab-list save after a keystroke', kayit);
  ozet('  of which the JSON text', kayitMetni);
  ozet('  its longest task', kayitGorevi);
  ozet('  from the key until the data folder has the text', kayitDiske);
  // The bridge call alone, for the same value, as the floor the save cannot go under.
  const yazma = [];
  for (let t = 0; t < TUR * 4; t++) {
    yazma.push(
      await p.sayfa.evaluate(async (t) => {
        window.__sonMetin ??= await window.__kayitliMetin();
        return window.__kaliciYaz(window.__sonMetin + ' '.repeat(t % 2));
      }, t),
    );
  }
  ozet('  the bridge call of that value alone', yazma);
  // The whole list turned into JSON in one go, as a save without the per-tab JSON would do.
  const butun = [];
  for (let t = 0; t < TUR * 4; t++) {
    butun.push(
      await p.sayfa.evaluate(async () => {
        const liste = JSON.parse(await window.__kayitliMetin());
        const bas = performance.now();
        JSON.stringify(liste);
        return performance.now() - bas;
      }),
    );
  }
  ozet('  the whole list as JSON in one go', butun);
  const turkceListe = liste.map((w, i) => ({ ...w, icerik: metin(i, true) }));
  await listeyiKoy(turkceListe);
  await p.sayfa.reload();
  await p.bekle('şerit', () => p.sayfa.evaluate(() => typeof window.__seritHazirMs === 'number').catch(() => false), 60000);
  await p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] [role="tab"]')].find((d) => d.textContent === 'Worksheet 1').click());
  const kayitProfili = PROFIL === 'kayit' ? await profilBaslat(p.sayfa) : null;
  await sayfaYardimcilari();
  const [[ilkTurkce, ...turkceKayit], [, ...turkceMetni], [, ...turkceGorevi], [, ...turkceDiske]] = await kayitOlc();
  if (kayitProfili) await profilOzeti(kayitProfili);
  console.log(`first save after the start, Turkish texts: ${ilkTurkce.toFixed(1)} ms`);
  ozet('tab-list save after a keystroke, Turkish texts', turkceKayit);
  ozet('  of which the JSON text', turkceMetni);
  ozet('  its longest task', turkceGorevi);
  ozet('  from the key until the data folder has the text', turkceDiske);
  await p.sayfa.evaluate(async () => {
    // the bridge call's text is the page's own: made again the way a save makes it
    window.__sayfaBicimi = await window.__kayitliMetin();
    window.__duzBicim = JSON.stringify(JSON.parse(window.__sayfaBicimi));
  });
  console.log(`saved list with Turkish texts: ${(await p.sayfa.evaluate(() => window.__sayfaBicimi.length)).toLocaleString('en')} characters kept, ${(JSON.stringify(turkceListe).length).toLocaleString('en')} as plain JSON`);
  // The bridge call of the same list in both forms: escapes (one byte a character) and plain JSON
  // (two bytes a character), alternating, each a value other than the one kept.
  const bicimler = { escaped: [], plain: [] };
  await p.sayfa.evaluate(() => {
    window.__kacisli = window.__duzBicim.replace(/[\u0100-\uffff]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
  });
  for (let t = 0; t < TUR * 4; t++) {
    for (const bicim of ['escaped', 'plain']) {
      bicimler[bicim].push(
        await p.sayfa.evaluate(async (bicim, t) => {
          const deger = (bicim === 'escaped' ? window.__kacisli : window.__duzBicim) + ' '.repeat(t % 2);
          await new Promise((r) => setTimeout(r, 100));
          return window.__kaliciYaz(deger);
        }, bicim, t),
      );
    }
  }
  ozet('  bridge call of the Turkish list in escaped form', bicimler.escaped);
  ozet('  bridge call of the Turkish list as plain JSON', bicimler.plain);
  const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
  console.log(`bridge call medians, plain JSON / escaped (Turkish texts): ${(median(bicimler.plain) / median(bicimler.escaped)).toFixed(2)}`);
  console.log(`JSON text of a save / whole list as JSON (medians): ${(median(kayitMetni) / median(butun)).toFixed(2)}`);
  const p95 = (a) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(0.95 * a.length))];
  console.log(`save p95 / 20 ms bar: ${(p95(kayit) / 20).toFixed(2)}; with Turkish texts: ${(p95(turkceKayit) / 20).toFixed(2)}; bridge call p95 / save p95: ${(p95(yazma) / p95(kayit)).toFixed(2)}`);
  console.log(`key to disk p95 / 1 s bar: ${(p95(kayitDiske) / 1000).toFixed(2)}; with Turkish texts: ${(p95(turkceDiske) / 1000).toFixed(2)}`);
  console.log(`longest task of a save p95 / 20 ms bar: ${(p95(kayitGorevi) / 20).toFixed(2)}; with Turkish texts: ${(p95(turkceGorevi) / 20).toFixed(2)}`);
  console.log(`save medians, Turkish texts / ASCII texts: ${(median(turkceKayit) / median(kayit)).toFixed(2)}`);
  console.log(`saved list: ${fs.statSync(DOSYA).size.toLocaleString('en')} bytes on the disk`);
} finally {
  await p.kapat();
}
