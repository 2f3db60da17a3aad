// By hand: the worksheet tabs with 30 worksheets of 100 KB each, in the real program's window.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/sekmeler.mjs [rounds]
//
// Three figures (the save also split into its JSON text and the storage write):
//   - restore at start: the page is reloaded over the saved list; from the page's start until the
//     strip shows every tab, and the restore step alone;
//   - the tab-list save after a keystroke: a key typed in the active worksheet, then the write of
//     the whole list (JSON and local storage) that follows 300 ms later, on the page's thread:
//     its time in all and its longest task (a save made of a task that makes the text and one
//     that writes it holds a key back for the longer of the two only); once with texts all in
//     ASCII and once with Turkish comments and literals in every line (letters beyond Latin-1,
//     which the engine would otherwise hold at two bytes a character);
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
    await p.sayfa.evaluate((l) => localStorage.setItem('acik-worksheetler', JSON.stringify(l)), liste);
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
    for (let t = 0; t < TUR * 4; t++) {
      await p.sayfa.evaluate(() => {
        for (const ad of ['sekme-kayit', 'sekme-kayit-metin', 'sekme-kayit-yazma']) performance.clearMeasures(ad);
        window.__aktifEditor.focus();
      });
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
    }
    return [sure, metinSuresi, enUzun];
  };
  // The first save after a start makes the JSON of every tab; the later ones only the typed one's.
  const [[ilkKayit, ...kayit], [, ...kayitMetni], [, ...kayitGorevi]] = await kayitOlc();
  console.log(`first save after the start (every tab's JSON made): ${ilkKayit.toFixed(1)} ms`);
  ozet('tab-list save after a keystroke', kayit);
  ozet('  of which the JSON text', kayitMetni);
  ozet('  its longest task', kayitGorevi);
  // The storage write alone, for the same value, as the floor the save cannot go under.
  const yazma = [];
  for (let t = 0; t < TUR * 4; t++) {
    yazma.push(
      await p.sayfa.evaluate(() => {
        // A value equal to the stored one is not written at all: one blank more or less.
        const eski = localStorage.getItem('acik-worksheetler');
        const deger = eski.endsWith(' ') ? eski.trimEnd() : `${eski} `;
        const bas = performance.now();
        localStorage.setItem('acik-worksheetler', deger);
        return performance.now() - bas;
      }),
    );
  }
  ozet('  the storage write of that value alone', yazma);
  // The whole list turned into JSON in one go, as a save without the per-tab JSON would do.
  const butun = [];
  for (let t = 0; t < TUR * 4; t++) {
    butun.push(
      await p.sayfa.evaluate(() => {
        const liste = JSON.parse(localStorage.getItem('acik-worksheetler'));
        const bas = performance.now();
        JSON.stringify(liste);
        return performance.now() - bas;
      }),
    );
  }
  ozet('  the whole list as JSON in one go', butun);
  const turkceListe = liste.map((w, i) => ({ ...w, icerik: metin(i, true) }));
  await p.sayfa.evaluate((l) => localStorage.setItem('acik-worksheetler', JSON.stringify(l)), turkceListe);
  await p.sayfa.reload();
  await p.bekle('şerit', () => p.sayfa.evaluate(() => typeof window.__seritHazirMs === 'number').catch(() => false), 60000);
  await p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] [role="tab"]')].find((d) => d.textContent === 'Worksheet 1').click());
  const kayitProfili = PROFIL === 'kayit' ? await profilBaslat(p.sayfa) : null;
  const [[ilkTurkce, ...turkceKayit], [, ...turkceMetni], [, ...turkceGorevi]] = await kayitOlc();
  if (kayitProfili) await profilOzeti(kayitProfili);
  console.log(`first save after the start, Turkish texts: ${ilkTurkce.toFixed(1)} ms`);
  ozet('tab-list save after a keystroke, Turkish texts', turkceKayit);
  ozet('  of which the JSON text', turkceMetni);
  ozet('  its longest task', turkceGorevi);
  console.log(`saved list with Turkish texts: ${(await p.sayfa.evaluate(() => localStorage.getItem('acik-worksheetler').length)).toLocaleString('en')} characters, ${(JSON.stringify(turkceListe).length).toLocaleString('en')} as plain JSON`);
  // The storage write of the same list in both forms: the page's (escapes, one byte a character)
  // and plain JSON (two bytes a character), alternating, each a value other than the one stored.
  const bicimler = { escaped: [], plain: [] };
  for (let t = 0; t < TUR * 4; t++) {
    for (const bicim of ['escaped', 'plain']) {
      bicimler[bicim].push(
        await p.sayfa.evaluate(async (bicim, t) => {
          window.__sayfaBicimi ??= localStorage.getItem('acik-worksheetler');
          window.__duzBicim ??= JSON.stringify(JSON.parse(window.__sayfaBicimi));
          const deger = (bicim === 'escaped' ? window.__sayfaBicimi : window.__duzBicim) + ' '.repeat(t % 2);
          await new Promise((r) => setTimeout(r, 100));
          const bas = performance.now();
          localStorage.setItem('acik-worksheetler', deger);
          return performance.now() - bas;
        }, bicim, t),
      );
    }
  }
  ozet('  storage write of the Turkish list as the page writes it', bicimler.escaped);
  ozet('  storage write of the Turkish list as plain JSON', bicimler.plain);
  const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
  console.log(`storage write medians, plain JSON / as the page writes it (Turkish texts): ${(median(bicimler.plain) / median(bicimler.escaped)).toFixed(2)}`);
  console.log(`JSON text of a save / whole list as JSON (medians): ${(median(kayitMetni) / median(butun)).toFixed(2)}`);
  const p95 = (a) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(0.95 * a.length))];
  console.log(`save p95 / 20 ms bar: ${(p95(kayit) / 20).toFixed(2)}; with Turkish texts: ${(p95(turkceKayit) / 20).toFixed(2)}; storage write p95 / save p95: ${(p95(yazma) / p95(kayit)).toFixed(2)}`);
  console.log(`longest task of a save p95 / 20 ms bar: ${(p95(kayitGorevi) / 20).toFixed(2)}; with Turkish texts: ${(p95(turkceGorevi) / 20).toFixed(2)}`);
  console.log(`save medians, Turkish texts / ASCII texts: ${(median(turkceKayit) / median(kayit)).toFixed(2)}`);
  console.log(`saved list: ${(await p.sayfa.evaluate(() => localStorage.getItem('acik-worksheetler').length)).toLocaleString('en')} characters`);
} finally {
  await p.kapat();
}
