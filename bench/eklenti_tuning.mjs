// By hand: the SQL tuning view of a running plug-in in the real window, with the fixture plug-in.
//
//   TSVDL_PROGRAM=build/tessaravondel tools/anahtarlik.sh node bench/eklenti_tuning.mjs [rounds]
//
// Each round asks the plug-in (through the view's Analyze) for a burst: a result of 500 findings,
// timed from the click on the Recommendations tab to the painted frame that shows the list of
// 500 (the cards in view drawn; the list draws only those) (the bar: under 50 ms); and 1,000
// "step" events in one burst, timed from the click on Analyze to the painted frame whose list
// holds all of them and shows the last, with the longest main-thread task in that time (the bar:
// no frame over 50 ms). Beside them, the bare delivery: the time from the click until
// a listener of the page's own on the bridge's event signal has received the burst's "done".
// Then a page of 200 shared-pool rows (200 statements run first): the time from the search's
// click to the painted table, beside the same search command called bare from the page, whose
// difference is what the view spends drawing (the bar: under 30 ms); and, in the same click,
// the time from the search's answer reaching the page (the bridge's answer signal with the
// page of rows) to the painted table, which is the view's own drawing; beside it a floor: the
// same answer parsed and the rows the view shows first built bare. Nothing is asserted.
// With TSVDL_IZ=adim each burst of steps runs under a timeline trace, which prints the main
// thread's tasks over 16 ms and what ran in them.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, kosullariKabulEt, menuSec, programiBaslat, veriKlasoru } from '../tests/e2e/destek.mjs';
import { izBaslat, izOzeti } from './kare_izi.mjs';

const TUR = Number(process.argv[2] ?? 5);
const DESTEK = path.join(path.dirname(fileURLToPath(import.meta.url)), '../tests/destek/eklenti');
const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const klasor = path.join(veriKlasoru(ev), 'eklentiler', 'tuner');
fs.mkdirSync(klasor, { recursive: true });
fs.writeFileSync(path.join(klasor, 'eklenti.json'), JSON.stringify({ id: 'tuner', ad: 'Tuner', surum: '1', giris_noktasi: 'node', args: [path.join(DESTEK, 'eklenti.mjs')] }));
const p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
await kosullariKabulEt(p.sayfa);
await baglantilariEkle(p, [{ ad: 'HR', kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
await baglantiyiAc(p.sayfa, 'HR');
await p.bekle('bağlandı', () => p.sayfa.evaluate(() => !!document.querySelector('.sp-satir[data-baglanti="HR"] .durum-nokta.bagli')));
await p.cagir('eklenti_izin_kaydet', { id: 'tuner', baglanti: 'HR' });
await menuSec(p.sayfa, 'dba');
await p.bekle('eklenti', () => p.sayfa.evaluate(() => !!document.querySelector('[data-eklenti="tuner"]')), 20000);
await p.sayfa.click('[data-eklenti="tuner"]');
await p.sayfa.click('[data-eylem="eklenti-baslat"]');
await p.bekle('görünüm', () => p.sayfa.evaluate(() => !!document.querySelector('.tuning [data-alan="tuning-sql"]')), 20000);

// Times in the page: the click, the bare delivery (a listener of its own on the bridge's event
// signal, which sees each event before the view's queue does), and the painted frame once the
// condition holds; the longest task meanwhile.
async function olc(tiklanan, kosul, bitisOlayi) {
  return p.sayfa.evaluate(
    async (tiklanan, kosul, bitisOlayi) => {
      const kopru = await window.__tsvdlKopru;
      return new Promise((coz) => {
        let enUzun = 0;
        const gozcu = new PerformanceObserver((l) => {
          for (const g of l.getEntries()) enUzun = Math.max(enUzun, g.duration);
        });
        gozcu.observe({ type: 'longtask', buffered: false });
        let teslim = null;
        // the last large answer to reach the page (a page of rows)
        let yanit = null;
        const yanitDinle = (_no, _basarili, govde) => {
          if (typeof govde === 'string' && govde.length > 2000) yanit = performance.now();
        };
        // a large answer comes as a signal naming where its body is to be read
        const buyukDinle = () => {
          yanit = performance.now();
        };
        kopru.yanit.connect(yanitDinle);
        kopru.buyukYanit?.connect(buyukDinle);
        const bas = performance.now();
        const isaret = `"ev":"${bitisOlayi}"`;
        const dinleyici = (ad, yukJson) => {
          if (teslim === null && ad === 'eklenti://tuner/ilerleme' && yukJson.includes(isaret)) teslim = performance.now() - bas;
        };
        kopru.olay.connect(dinleyici);
        document.querySelector(tiklanan).click();
        const bitir = () => {
          gozcu.disconnect();
          kopru.olay.disconnect(dinleyici);
          kopru.yanit.disconnect(yanitDinle);
          kopru.buyukYanit?.disconnect(buyukDinle);
          const son = performance.now();
          coz({ ms: son - bas, teslim, enUzun, yanittan: yanit === null ? null : son - yanit });
        };
        // A condition seen in a frame's animation callback is painted by that frame, and a task
        // queued there runs once it is painted. Seen outside a frame, it waits for the next one.
        const bak = (karede) => {
          if (new Function(`return ${kosul}`)()) {
            if (karede) setTimeout(bitir, 0);
            else requestAnimationFrame(() => setTimeout(bitir, 0));
          } else requestAnimationFrame(() => bak(true));
        };
        bak(false);
      });
    },
    tiklanan,
    kosul,
    bitisOlayi,
  );
}

async function yaz(deger) {
  await p.sayfa.click('[data-alan="tuning-sql"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.type('[data-alan="tuning-sql"]', deger);
}

const oneriler = [];
const adimlar = [];
for (let i = 0; i < TUR; i++) {
  await yaz(`SELECT ${i} FROM dual /* bulgu=500 */`);
  await p.sayfa.click('[data-tuning-sekme="ozet"]');
  await p.sayfa.click('[data-eylem="tuning-analiz"]');
  await p.bekle('sonuç', () => p.sayfa.evaluate(() => document.querySelector('[data-alan="tuning-oneri-sayisi"]')?.textContent === '500'), 20000);
  oneriler.push(await olc('[data-tuning-sekme="oneriler"]', "document.querySelector('.tuning-oneriler')?.dataset.adet === '500' && document.querySelectorAll('.tuning-oneri').length > 0", 'never'));
  await p.sayfa.click('[data-tuning-sekme="ozet"]');
  await yaz(`SELECT ${i} FROM dual /* adim=1000 */`);
  const iz = process.env.TSVDL_IZ === 'adim' ? await izBaslat(p.sayfa) : null;
  adimlar.push(await olc('[data-eylem="tuning-analiz"]', "Number(document.querySelector('[data-alan=\"tuning-adimlar\"]')?.dataset.adet) >= 1002 && document.querySelector('[data-alan=\"tuning-adimlar\"] li:last-child')?.textContent === 'Kurallar uygulanıyor'", 'done'));
  await p.bekle('bitti', () => p.sayfa.evaluate(() => !document.querySelector('[data-alan="tuning-calisiyor"]')), 20000);
  if (iz) await izOzeti(iz);
}

// The shared pool: 200 statements of their own, then the search that lists them.
for (let i = 0; i < 200; i++) await p.cagir('ws_calistir', { baglanti: 'HR', ws: 9, sql: `SELECT ${i} AS n FROM dual /* havuzolcum */`, degiskenler: {} });
await p.sayfa.click('[data-tuning-mod="havuz"]');
await p.sayfa.type('[data-alan="tuning-havuz-ara"]', 'havuzolcum');
// The painted table: the search done, the table holding the new page (its row count, header
// included, in aria-rowcount, for a table that draws only the rows in view; counted where it
// draws them all) and its first row drawn.
const HAVUZ_CIZILDI = `(() => {
  const t = document.querySelector('.tuning-havuz-tablo');
  if (!t || document.querySelector('[data-eylem="tuning-havuz-ara"]').disabled) return false;
  const toplam = Number(t.getAttribute('aria-rowcount') ?? t.querySelectorAll('tbody tr[data-sql-id]').length + 1);
  return toplam === 201 && t.querySelector('tbody tr[data-sql-id]') !== null;
})()`;
const havuz = [];
for (let i = 0; i < TUR; i++) {
  const bare = await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    const no = (window.__benchNo = (window.__benchNo ?? 200000) + 1);
    const bas = performance.now();
    return new Promise((coz) => {
      const dinle = (n, _basarili, govde) => {
        if (n !== no) return;
        k.yanit.disconnect(dinle);
        coz({ ms: performance.now() - bas, satir: JSON.parse(govde)?.length ?? 0 });
      };
      k.yanit.connect(dinle);
      k.invoke(no, 'sql_havuzda_ara', JSON.stringify({ baglanti: 'HR', arama: 'havuzolcum', offset: 0 }));
    });
  });
  // the table emptied first (a search that matches nothing), so that only the new answer's rows
  // can satisfy the painted-table condition: left full, the previous page's rows did at once
  await p.sayfa.click('[data-alan="tuning-havuz-ara"]', { clickCount: 3 });
  await p.sayfa.type('[data-alan="tuning-havuz-ara"]', 'hicbirsey-eslesmez');
  await p.sayfa.click('[data-eylem="tuning-havuz-ara"]');
  await p.bekle('boş sayfa', () =>
    p.sayfa.evaluate(() => document.querySelectorAll('.tuning-havuz-tablo tbody tr').length === 0 && !document.querySelector('[data-eylem="tuning-havuz-ara"]').disabled),
  );
  await p.sayfa.click('[data-alan="tuning-havuz-ara"]', { clickCount: 3 });
  await p.sayfa.type('[data-alan="tuning-havuz-ara"]', 'havuzolcum');
  const gorunum = await olc('[data-eylem="tuning-havuz-ara"]', HAVUZ_CIZILDI, 'never');
  havuz.push({ ...gorunum, bare: bare.ms, satir: bare.satir });
}

// The floor under the view's drawing: the same answer parsed and the rows the view shows first
// (14, with its header) built bare as a table of the view's own classes, in a box of the view's
// own, put where the view's box is, and timed to the painted frame the same way.
const taban = [];
for (let i = 0; i < TUR; i++) {
  taban.push(
    await p.sayfa.evaluate(async () => {
      const k = await window.__tsvdlKopru;
      const no = (window.__benchNo = (window.__benchNo ?? 200000) + 1);
      const govde = await new Promise((coz) => {
        const dinle = (n, _basarili, g) => {
          if (n !== no) return;
          k.yanit.disconnect(dinle);
          coz(g);
        };
        k.yanit.connect(dinle);
        k.invoke(no, 'sql_havuzda_ara', JSON.stringify({ baglanti: 'HR', arama: 'havuzolcum', offset: 0 }));
      });
      document.getElementById('bench-havuz-taban')?.remove();
      const yer = document.querySelector('.tuning-havuz-kutusu').getBoundingClientRect();
      const bas = performance.now();
      const satirlar = JSON.parse(govde);
      const kutu = document.createElement('div');
      kutu.id = 'bench-havuz-taban';
      kutu.className = 'tuning-havuz-kutusu';
      Object.assign(kutu.style, { position: 'fixed', left: `${yer.left}px`, top: `${yer.top}px`, width: `${yer.width}px`, height: `${24 + 14 * 22}px`, zIndex: 10, background: 'white' });
      const tablo = document.createElement('table');
      tablo.className = 'tuning-havuz-tablo';
      const bas_ = tablo.createTHead().insertRow();
      for (const b of ['SQL ID', 'Owner', 'Executions', 'SQL', '']) bas_.appendChild(document.createElement('th')).textContent = b;
      const govdeT = tablo.createTBody();
      const deger = (r, ad) => String(r[ad] ?? r[ad.toUpperCase()] ?? '');
      for (const r of satirlar.slice(0, 14)) {
        const tr = govdeT.insertRow();
        tr.insertCell().textContent = deger(r, 'sql_id');
        tr.insertCell().textContent = deger(r, 'parsing_schema_name');
        tr.insertCell().textContent = deger(r, 'executions');
        const sql = tr.insertCell();
        sql.className = 'kesik';
        sql.textContent = deger(r, 'sql_text');
        const dugme = tr.insertCell().appendChild(document.createElement('button'));
        dugme.type = 'button';
        dugme.textContent = 'Select';
      }
      kutu.appendChild(tablo);
      document.body.appendChild(kutu);
      const ms = await new Promise((coz) => requestAnimationFrame(() => setTimeout(() => coz(performance.now() - bas), 0)));
      kutu.remove();
      return ms;
    }),
  );
}

const medyan = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
console.log(`500 findings drawn in Recommendations: median ${medyan(oneriler.map((o) => o.ms)).toFixed(1)} ms, longest task ${Math.max(...oneriler.map((o) => o.enUzun)).toFixed(1)} ms`);
console.log(
  `1,000 steps shown: median ${medyan(adimlar.map((o) => o.ms)).toFixed(1)} ms from the click, longest task ${Math.max(...adimlar.map((o) => o.enUzun)).toFixed(1)} ms; bare delivery of the burst: median ${medyan(adimlar.map((o) => o.teslim ?? Infinity)).toFixed(1)} ms`,
);
console.log(
  `pool page of ${havuz[0].satir} rows: median ${medyan(havuz.map((o) => o.ms)).toFixed(1)} ms from the click to the painted table, the search command alone median ${medyan(havuz.map((o) => o.bare)).toFixed(1)} ms, so drawing ≈ ${(medyan(havuz.map((o) => o.ms)) - medyan(havuz.map((o) => o.bare))).toFixed(1)} ms; longest task ${Math.max(...havuz.map((o) => o.enUzun)).toFixed(1)} ms`,
);
// a search answered without either signal in the click's time (none seen) is left out
const yanittan = havuz.map((o) => o.yanittan).filter((v) => v !== null);
console.log(
  yanittan.length
    ? `pool page drawn: from the answer in the page to the painted table median ${medyan(yanittan).toFixed(1)} ms, max ${Math.max(...yanittan).toFixed(1)} ms (${yanittan.length} of ${havuz.length} clicks)`
    : `pool page drawn: no answer signal seen in any click's time`,
);
console.log(`the floor: the same answer parsed and its first 14 rows built bare, to the painted frame: median ${medyan(taban).toFixed(1)} ms, max ${Math.max(...taban).toFixed(1)} ms`);
await p.kapat();
