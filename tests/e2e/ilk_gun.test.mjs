// End to end: a developer's first day in the main window against the simulated database. The run
// keys are the active profile's and the tooltips and the sample text name them; every menu and
// popover that opens lies inside the window; the status colours, the transaction badge, the
// connection test's result and the grid's selection are readable in both themes; controls use the
// UI's font; the program's own queries stay out of the history; the description's headers are
// texts of the UI; a compile error row moves the source's cursor to its line.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ayarlariDegistir, baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

const HR = `E2E${process.pid}-IlkGun`;

let p;
let ev;
let ariza;

// The simulation reads the fault file again whenever it changes.
function kurallar(k) {
  fs.writeFileSync(`${ariza}.yeni`, JSON.stringify({ kurallar: k }));
  fs.renameSync(`${ariza}.yeni`, ariza);
}

function senkronlar() {
  try {
    const metin = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
    return metin.split('\n').filter((s) => s.split(' | ')[1] === 'senkron_ui').length;
  } catch {
    return 0;
  }
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  ariza = path.join(ev, 'ariza.json');
  kurallar([]);
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: ariza },
  });
  await kosullariKabulEt(p.sayfa);
  assert.equal(await p.slot('pencereIslem', 'odakla', ''), '');
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  const once = senkronlar();
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('worksheet bağlı', () => p.sayfa.evaluate((a) => document.querySelector('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]')?.value === a, HR));
  await p.bekle('senkron bitti', () => senkronlar() > once, 120000);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: HR }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const gorunen = (s) => `.sekme-bolmesi:not([hidden]) ${s}`;
const ws = (s) => gorunen(`.worksheet ${s}`);
const var_ = (s, sayfa = p.sayfa) => sayfa.evaluate((x) => !!document.querySelector(x), s);
const metin = (s, sayfa = p.sayfa) => sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const nitelik = (s, ad) => p.sayfa.evaluate((x, a) => document.querySelector(x)?.getAttribute(a) ?? null, s, ad);
const satirSayisi = () => metin(ws('.sonuc-izgarasi .izgara-satir-sayisi'));
const agac = `.baglanti-agaci[data-agac="${HR}"]`;
const obje = (n) => `${agac} .agac-satir[data-ad="${n}"]`;
const tanim = gorunen('.desc-gorunum');

/** Puts a text into the visible worksheet's editor and gives it the keyboard, as a click does. */
async function editoreYaz(sql) {
  await p.sayfa.click(ws('.monaco-editor .view-lines'));
  await p.bekle('editör odakta', () => p.sayfa.evaluate((s) => document.querySelector(s)?.contains(document.activeElement), ws('.monaco-editor')));
  await p.sayfa.evaluate((sql) => {
    const e = window.__aktifEditor;
    e.getModel().setValue(sql);
    e.setPosition({ lineNumber: 1, column: 1 });
  }, sql);
}

async function tusla(tus) {
  const parcalar = tus.split('+');
  const asil = parcalar.pop();
  for (const d of parcalar) await p.sayfa.keyboard.down(d);
  await p.sayfa.keyboard.press(asil);
  for (const d of parcalar.reverse()) await p.sayfa.keyboard.up(d);
}

async function temaYap(tema, sayfa = p.sayfa) {
  const koyuMu = () => sayfa.evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu');
  if ((await koyuMu()) !== (tema === 'koyu')) await p.sayfa.click('[data-eylem="tema"]');
  await p.bekle(`${tema} tema`, async () => (await koyuMu()) === (tema === 'koyu'));
}

// The boxes of every menu and popover now shown, with how far each lies outside the window.
const acikMenuler = (sayfa = p.sayfa) =>
  sayfa.evaluate(() =>
    [...document.querySelectorAll('[role="menu"]')]
      .filter((m) => m.getClientRects().length > 0)
      .map((m) => {
        const r = m.getBoundingClientRect();
        return {
          sinif: m.className,
          disarida: Math.max(0, -r.left, -r.top, r.right - window.innerWidth, r.bottom - window.innerHeight),
        };
      }),
  );

async function menuPencereIcinde(ne, sinif, sayfa = p.sayfa) {
  await p.bekle(`${ne} açık`, async () => (await acikMenuler(sayfa)).some((m) => m.sinif.includes(sinif)));
  const menuler = await acikMenuler(sayfa);
  assert.ok(menuler.length > 0, ne);
  for (const m of menuler) assert.equal(m.disarida, 0, `${ne}: ${m.sinif} lies ${m.disarida} px outside the window`);
}

async function menuKapat(sinif, sayfa = p.sayfa) {
  await sayfa.keyboard.press('Escape');
  await p.bekle(`${sinif} kapandı`, async () => !(await acikMenuler(sayfa)).some((m) => m.sinif.includes(sinif)));
}

// Installs the contrast measure in a page: the text's colour laid over the background it stands
// on (every translucent layer up to the first opaque one composited), then the ratio of the two
// relative luminances.
function kontrastKur(sayfa) {
  return sayfa.evaluate(() => {
    const renk = (s) => {
      const m = /rgba?\(([^)]+)\)/.exec(s ?? '');
      if (!m) return null;
      const [r, g, b, a = 1] = m[1].split(/[\s,/]+/).filter(Boolean).map(Number);
      return { r, g, b, a };
    };
    const ustune = (ust, alt) => {
      const a = ust.a + alt.a * (1 - ust.a);
      const k = (u, t) => (u * ust.a + t * alt.a * (1 - ust.a)) / a;
      return { r: k(ust.r, alt.r), g: k(ust.g, alt.g), b: k(ust.b, alt.b), a };
    };
    const zemin = (el) => {
      const katmanlar = [];
      for (let e = el; e; e = e.parentElement) {
        const c = renk(getComputedStyle(e).backgroundColor);
        if (c && c.a > 0) {
          katmanlar.push(c);
          if (c.a >= 1) break;
        }
      }
      return katmanlar.reverse().reduce((alt, ust) => ustune(ust, alt), { r: 255, g: 255, b: 255, a: 1 });
    };
    const parlaklik = ({ r, g, b }) => {
      const d = (v) => {
        const c = v / 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      };
      return 0.2126 * d(r) + 0.7152 * d(g) + 0.0722 * d(b);
    };
    const oran = (x, y) => {
      const [a, b] = [parlaklik(x), parlaklik(y)].sort((m, n) => n - m);
      return (a + 0.05) / (b + 0.05);
    };
    window.__metinKontrasti = (secici) => {
      const el = document.querySelector(secici);
      if (!el) return null;
      const z = zemin(el);
      return oran(ustune(renk(getComputedStyle(el).color), z), z);
    };
    window.__zeminKontrasti = (a, b) => {
      const x = document.querySelector(a);
      const y = document.querySelector(b);
      return x && y ? oran(zemin(x), zemin(y)) : null;
    };
  });
}

const metinKontrasti = (secici, sayfa = p.sayfa) => sayfa.evaluate((s) => window.__metinKontrasti(s), secici);

async function kontrastlariDenetle(tema, secicilerMetin, sayfa = p.sayfa) {
  await kontrastKur(sayfa);
  for (const [ad, secici] of secicilerMetin) {
    const r = await metinKontrasti(secici, sayfa);
    assert.ok(r !== null, `${tema}: ${ad} is shown`);
    assert.ok(r >= 4.5, `${tema}: ${ad} ${r.toFixed(2)}:1 is below 4.5:1`);
  }
}

// The computed font family of every control a selector finds, against the body's.
async function fontlar(secici, sayfa = p.sayfa) {
  return sayfa.evaluate((s) => {
    const govde = getComputedStyle(document.body).fontFamily;
    const els = [...document.querySelectorAll(s)].filter((e) => e.getClientRects().length > 0);
    return { govde, sayi: els.length, farkli: els.filter((e) => getComputedStyle(e).fontFamily !== govde).map((e) => `${e.tagName}.${e.className}: ${getComputedStyle(e).fontFamily}`) };
  }, secici);
}

async function fontDenetle(ne, secici, sayfa = p.sayfa) {
  await p.bekle(ne, () => var_(secici, sayfa));
  const f = await fontlar(secici, sayfa);
  assert.ok(f.sayi > 0, `${ne}: shown`);
  assert.match(f.govde, /Segoe UI|Roboto|sans-serif/, 'the body has the UI font');
  assert.deepEqual(f.farkli, [], `${ne} take the UI font`);
}

async function klasoruAc(t) {
  const s = `${agac} .agac-tip[data-owner="HR"][data-tip="${t}"]`;
  await p.bekle(`${t} klasörü`, () => var_(s), 120000);
  if ((await nitelik(s, 'aria-expanded')) !== 'true') await p.sayfa.click(s);
}

async function calistirVeBekle(tus, beklenen) {
  await tusla(tus);
  await p.bekle(`${tus}: ${beklenen}`, async () => (await satirSayisi())?.startsWith(beklenen) && !(await p.sayfa.$eval(ws('[data-eylem="ws-calistir"]'), (b) => b.disabled)));
}

// ---------------------------------------------------------------- the tests

test('the default profile runs with F8 and its tooltips and sample say so; the other profile runs with F9 at once', async () => {
  assert.equal(await nitelik(ws('[data-eylem="ws-calistir"]'), 'title'), 'F8');
  assert.equal(await nitelik(ws('[data-eylem="ws-script"]'), 'title'), 'Run script (Shift+F8)');
  assert.equal(await nitelik(ws('[data-eylem="ws-plan"]'), 'title'), 'Explain plan (Shift+F10)');

  // The first new worksheet gets the sample, naming the keys that run it.
  await tusla('Control+t');
  await p.bekle('yeni worksheet', () => p.sayfa.evaluate(() => /^-- Run the statement/.test(window.__aktifEditor?.getValue() ?? '')));
  assert.equal(
    (await p.sayfa.evaluate(() => window.__aktifEditor.getValue())).split('\n')[0],
    '-- Run the statement under the cursor with F8, the whole script with Shift+F8.',
  );
  await p.bekle('yeni worksheet bağlı', () => p.sayfa.evaluate((s, a) => document.querySelector(s)?.value === a, ws('[data-eylem="ws-baglanti"]'), HR));

  await editoreYaz('select 1 as bir from dual');
  await calistirVeBekle('F8', '1 row');
  assert.equal(await satirSayisi(), '1 row', 'one row reads in the singular');

  await ayarlariDegistir(p, { kisayolProfili: 'tessaravondel' });
  await p.bekle('F9 ipucu', async () => (await nitelik(ws('[data-eylem="ws-calistir"]'), 'title')) === 'F9');
  assert.equal(await nitelik(ws('[data-eylem="ws-script"]'), 'title'), 'Run script (F5)');
  assert.equal(await nitelik(ws('[data-eylem="ws-plan"]'), 'title'), 'Explain plan (F10)');
  await editoreYaz('select employee_id from employees where employee_id in (100, 101)');
  await calistirVeBekle('F9', '2 rows');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'ilk-gun-f9.png') });

  await ayarlariDegistir(p, { kisayolProfili: 'standart' });
  await p.bekle('F8 ipucu', async () => (await nitelik(ws('[data-eylem="ws-calistir"]'), 'title')) === 'F8');
});

test('every menu and popover opens inside the window, flipping where it would cross the edge', async () => {
  await editoreYaz('select * from employees');
  await calistirVeBekle('F8', '');
  await p.bekle('ızgara satırları', () => var_(ws('.sonuc-izgarasi [role="gridcell"]')));

  // The export button sits at the grid toolbar's right end.
  await p.sayfa.click(ws('.sonuc-izgarasi [data-eylem="aktar"]'));
  await menuPencereIcinde('dışa aktarma menüsü', 'izgara-menu');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'ilk-gun-aktar-menusu.png') });
  await menuKapat('izgara-menu');

  // A right click on the last visible cell at the bottom right of the grid.
  const kose = await p.sayfa.evaluate((s) => {
    const grid = document.querySelector(s).getBoundingClientRect();
    const hucreler = [...document.querySelectorAll(`${s} [role="gridcell"]`)]
      .map((h) => h.getBoundingClientRect())
      .filter((r) => r.bottom <= grid.bottom && r.right <= grid.right && r.width > 0);
    const r = hucreler.reduce((a, b) => (b.bottom + b.right > a.bottom + a.right ? b : a));
    return { x: r.right - 4, y: r.bottom - 4 };
  }, ws('.sonuc-izgarasi [role="grid"]'));
  await p.sayfa.mouse.click(kose.x, kose.y, { button: 'right' });
  await menuPencereIcinde('hücre menüsü', 'izgara-menu');
  await menuKapat('izgara-menu');

  // The editor's own menu from its bottom right corner.
  const editorKosesi = await p.sayfa.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { x: r.right - 30, y: r.bottom - 6 };
  }, ws('.monaco-editor .view-lines'));
  await p.sayfa.mouse.click(editorKosesi.x, editorKosesi.y, { button: 'right' });
  await menuPencereIcinde('editör menüsü', 'editor-baglam-menusu');
  await menuKapat('editor-baglam-menusu');

  // The tab strip's menu on the last tab, and the top bar's menu at the window's right.
  await p.sayfa.click('[data-sekme-id]:last-of-type', { button: 'right' });
  await menuPencereIcinde('sekme menüsü', 'sekme-menusu');
  await menuKapat('sekme-menusu');
  await p.sayfa.click('[data-eylem="yeni-obje"]');
  await menuPencereIcinde('yeni obje menüsü', 'yeniobje-menu-liste');
  await menuKapat('yeniobje-menu-liste');

  // The object tree's menu.
  await klasoruAc('TABLE');
  await p.bekle('EMPLOYEES ağaçta', () => var_(obje('EMPLOYEES')), 60000);
  await p.sayfa.click(obje('EMPLOYEES'), { button: 'right' });
  await menuPencereIcinde('ağaç menüsü', 'agac-menu');
  await menuKapat('agac-menu');
});

test('status colours, the open transaction, the grid selection and the connection test are readable in both themes', async () => {
  await editoreYaz('select * from employees order by employee_id;\nupdate employees set salary = salary where employee_id = 100;');
  await tusla('Shift+F8');
  await p.bekle('açık transaction rozeti', () => var_(ws('.ws-rozet.islem-acik')), 60000);
  await p.bekle('iki sonuç sekmesi', async () => (await p.sayfa.$$(ws('.ws-sekme-etiket'))).length >= 2);
  await p.sayfa.click(ws('.ws-sekme-etiket'));
  await p.bekle('ızgara', () => var_(ws('.sonuc-izgarasi [role="gridcell"][data-satir="0"][data-kolon="1"]')));
  await p.sayfa.click(ws('.sonuc-izgarasi [role="gridcell"][data-satir="0"][data-kolon="1"]'));
  await p.bekle('seçili hücre', async () => (await nitelik(ws('.sonuc-izgarasi [role="gridcell"][data-satir="0"][data-kolon="1"]'), 'aria-selected')) === 'true');

  const w = await (async () => {
    await p.sayfa.click('[data-eylem="yeni-baglanti"]');
    const s = await pencereSayfasi(p.tarayici, 'baglantilar');
    await p.bekle('bağlantılar penceresi', () => s.evaluate(() => !!document.querySelector('.baglantilar-penceresi .by-form')).catch(() => false));
    return s;
  })();
  for (const [alan, deger] of [['ad', `${HR}-Test`], ['host', 'localhost'], ['port', '1521'], ['servis', 'TSVDL'], ['kullanici', 'hr'], ['sifre', 'hr']]) {
    await w.click(`input[name=${alan}]`, { clickCount: 3 });
    await w.keyboard.press('Backspace');
    await w.type(`input[name=${alan}]`, deger);
  }
  await w.click('[data-eylem="test"]');
  await p.bekle('test başarılı', () => var_('.by-test-basarili', w), 60000);

  for (const tema of ['acik', 'koyu']) {
    await temaYap(tema);
    await p.bekle(`bağlantılar penceresi ${tema}`, async () => (await w.evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu')) === (tema === 'koyu'));
    await kontrastlariDenetle(tema, [
      ['the open-transaction badge', ws('.ws-rozet.islem-acik')],
      ['the selected cell', ws('.sonuc-izgarasi [role="gridcell"][aria-selected="true"]')],
      ['an unselected cell', ws('.sonuc-izgarasi [role="gridcell"][data-satir="1"][data-kolon="1"]')],
      ['the grid row count', ws('.izgara-satir-sayisi')],
      ['a result tab', ws('.ws-sekme-etiket')],
      ['the status bar connection', '.durum-cubugu .durum-baglanti'],
      ['the status bar cursor', '.durum-cubugu .durum-imlec'],
    ]);
    // The selection against the rows around it: the cell beside it and the row below.
    const secim = ws('.sonuc-izgarasi [role="gridcell"][aria-selected="true"]');
    for (const komsu of ['[data-satir="0"][data-kolon="2"]', '[data-satir="1"][data-kolon="1"]']) {
      const r = await p.sayfa.evaluate((a, b) => window.__zeminKontrasti(a, b), secim, ws(`.sonuc-izgarasi [role="gridcell"]${komsu}`));
      assert.ok(r >= 3, `${tema}: the selection against ${komsu} is ${r?.toFixed(2)}:1`);
    }
    await kontrastlariDenetle(tema, [['"Connection successful"', '.by-test-basarili']], w);
    await p.sayfa.screenshot({ path: path.join(CIKTI, `ilk-gun-worksheet-${tema}.png`) });
    await w.screenshot({ path: path.join(CIKTI, `ilk-gun-baglantilar-${tema}.png`) });
  }
  await temaYap('acik');

  // The connection form's inputs, selects and toggles take the UI's font.
  await fontDenetle('bağlantı formu', '.by-form input, .by-form select, .by-form button, .by-form textarea', w);

  await p.sayfa.click(ws('[data-eylem="ws-rollback"]'));
  await p.bekle('rollback', () => p.sayfa.evaluate((s) => !document.querySelector(s), ws('.ws-rozet.islem-acik')), 60000);
});

test('the grid toolbar, the export menu, result tabs, the edit confirmation and the wizards take the UI font', async () => {
  await editoreYaz('select * from employees');
  await calistirVeBekle('F8', '');
  await fontDenetle('ızgara araç çubuğu', ws('.sonuc-izgarasi .izgara-durum button, .sonuc-izgarasi .izgara-durum input'));
  await fontDenetle('sonuç sekmeleri', ws('.ws-sekme-etiket'));
  await p.sayfa.click(ws('.sonuc-izgarasi [data-eylem="aktar"]'));
  await fontDenetle('dışa aktarma menüsü', '.izgara-menu button');
  await menuKapat('izgara-menu');

  // Edit mode, a row deleted from the cell menu: the confirmation's buttons.
  await p.sayfa.click(ws('.sonuc-izgarasi [data-eylem="kilit-ac"]'));
  await p.bekle('düzenleme kipi', () => var_(ws('.sonuc-izgarasi [data-eylem="kilit-kapat"]')), 60000);
  // The empty row to fill in stays last under a sort that would put its NULLs first.
  const sonSatir = () =>
    p.sayfa.evaluate((s) => {
      const h = [...document.querySelectorAll(`${s} [role="gridcell"][data-kolon="0"]`)];
      const son = h.reduce((a, b) => (Number(b.dataset.satir) > Number(a.dataset.satir) ? b : a));
      return { satir: Number(son.dataset.satir), metin: son.textContent };
    }, ws('.sonuc-izgarasi'));
  const baslik = ws('.sonuc-izgarasi [role="columnheader"][data-kolon="0"]');
  await p.sayfa.click(baslik);
  await p.bekle('artan', async () => (await nitelik(baslik, 'aria-sort')) === 'ascending');
  await p.sayfa.click(baslik);
  await p.bekle('azalan', async () => (await nitelik(baslik, 'aria-sort')) === 'descending');
  await p.sayfa.evaluate((s) => {
    const el = document.querySelector(s);
    el.scrollTop = el.scrollHeight;
  }, ws('.sonuc-izgarasi [role="grid"]'));
  await p.bekle('son satır boş', async () => (await sonSatir()).metin === '(null)');
  const satirSayisiMetni = await satirSayisi();
  assert.equal((await sonSatir()).satir + 1, Number(/^(\d+)/.exec(satirSayisiMetni)[1]), `the empty row is the last of ${satirSayisiMetni}`);
  await p.sayfa.evaluate((s) => (document.querySelector(s).scrollTop = 0), ws('.sonuc-izgarasi [role="grid"]'));
  await p.sayfa.click(ws('.sonuc-izgarasi [role="gridcell"][data-satir="0"][data-kolon="1"]'), { button: 'right' });
  await p.bekle('hücre menüsü', () => var_('.izgara-menu[data-menu="hucre"]'));
  await p.sayfa.evaluate(() => [...document.querySelectorAll('.izgara-menu button')].find((b) => /^Delete rows/.test(b.textContent)).click());
  await fontDenetle('düzenleme onayı', '.guncelleme-onay button');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('onay kapandı', async () => !(await var_('.guncelleme-onay')));
  await p.sayfa.click(ws('.sonuc-izgarasi [data-eylem="kilit-kapat"]'));
  await p.bekle('düzenleme bitti', () => var_(ws('.sonuc-izgarasi [data-eylem="kilit-ac"]')), 60000);
  if (!(await p.sayfa.$eval(ws('[data-eylem="ws-rollback"]'), (b) => b.disabled))) await p.sayfa.click(ws('[data-eylem="ws-rollback"]'));

  // The new object wizard's name field.
  await p.sayfa.click('[data-eylem="yeni-obje"]');
  await p.sayfa.click('[data-eylem="yeni-view"]');
  await fontDenetle('sihirbazın ad alanı', '.yeniobje-sihirbazi [data-alan="ad"]');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'ilk-gun-sihirbaz.png') });
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('sihirbaz kapandı', async () => !(await var_('.yeniobje-sihirbazi')));
});

test('the description: headers from the UI texts, an unknown row count, the index name field, and its data query out of the history', async () => {
  await klasoruAc('TABLE');
  await p.bekle('EMPLOYEES ağaçta', () => var_(obje('EMPLOYEES')), 60000);
  await p.sayfa.click(obje('EMPLOYEES'), { clickCount: 2 });
  await p.bekle('describe', async () => (await metin(`${tanim} .desc-baslik h2`)) === 'HR.EMPLOYEES · TABLE');
  await p.bekle('kolon başlıkları', () => var_(`${tanim} .desc-tablo th`));
  const basliklar = () => p.sayfa.evaluate((s) => [...document.querySelectorAll(`${s} .desc-icerik .desc-tablo th`)].map((t) => t.textContent), tanim);
  assert.deepEqual(await basliklar(), ['Column', 'Data type', 'Length', 'Nullable', 'Default', '']);
  // A table that was never analysed has no known row count.
  assert.match(await metin(`${tanim} .desc-baslik .soluk`), /^Row count unknown \(no statistics\) · last analyzed —( · [\d.]+ MB)?$/);
  // A statement the program runs for itself, marked so, is not the user's history either.
  const kendi = await p.cagir('ws_calistir', { baglanti: HR, ws: 977, sql: 'select count(*) as n from departments', degiskenler: {}, gecmis: false });
  assert.equal(kendi.basarili, true, JSON.stringify(kendi.govde));

  for (const [sekme, beklenen] of [
    ['anahtarlar', ['Constraint', 'Type', 'Columns', 'References', 'On delete', 'Status', '']],
    ['indeksler', ['Index', 'Columns', 'Uniqueness', 'Tablespace', 'Status', '']],
  ]) {
    await p.sayfa.click(`${tanim} [role="tab"][data-sekme="${sekme}"]`);
    await p.bekle(`${sekme} başlıkları`, async () => (await basliklar()).length === beklenen.length);
    const b = await basliklar();
    assert.deepEqual(b.filter((x) => !['Type', 'References'].includes(x)), beklenen.filter((x) => !['Type', 'References'].includes(x)), sekme);
    assert.ok(!b.includes('KOLONLAR'));
  }

  // The index dialog's name field.
  await p.sayfa.click(`${tanim} .desc-ekle`);
  await fontDenetle('indeks adı', '.indeks-ad');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('indeks diyaloğu kapandı', async () => !(await var_('.indeks-ad')));

  // The data tab runs the program's own query; it fills the grid but not the history.
  await p.sayfa.click(`${tanim} [role="tab"][data-sekme="veri"]`);
  await p.bekle('veri ızgarası', () => var_(`${tanim} .sonuc-izgarasi [role="gridcell"]`), 60000);
  await p.sayfa.click(`${tanim} .sonuc-izgarasi [data-eylem="aktar"]`);
  await menuPencereIcinde('describe dışa aktarma menüsü', 'izgara-menu');
  await fontDenetle('describe dışa aktarma menüsü', '.izgara-menu button');
  await menuKapat('izgara-menu');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'ilk-gun-describe-acik.png') });
  await temaYap('koyu');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'ilk-gun-describe-koyu.png') });
  await temaYap('acik');

  // Back in the worksheet, its history window lists what the user ran and nothing of the data tab.
  await p.sayfa.click('[data-sekme-id^="ws"]');
  await p.bekle('worksheet', () => var_(ws('[data-eylem="ws-gecmis"]')));
  await p.sayfa.click(ws('[data-eylem="ws-gecmis"]'));
  await p.bekle('geçmiş listesi', () => var_('.gecmis-penceresi .gecmis-satiri'));
  const gecmis = await p.sayfa.evaluate(() => [...document.querySelectorAll('.gecmis-penceresi .gecmis-sql')].map((e) => e.textContent));
  assert.ok(gecmis.some((s) => s.startsWith('select * from employees')), JSON.stringify(gecmis));
  assert.ok(!gecmis.some((s) => s.includes('"HR"."EMPLOYEES"')), `the data tab's query stays out: ${JSON.stringify(gecmis)}`);
  assert.ok(!gecmis.some((s) => /from departments/.test(s)), `a call marked as the program's own stays out: ${JSON.stringify(gecmis)}`);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'ilk-gun-gecmis.png') });
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('geçmiş kapandı', async () => !(await var_('.gecmis-penceresi')));
});

test('a compile error row in the source panel moves the cursor to its line', async () => {
  const kaynak = '.kaynak-sekmesi[data-kaynak="HR.PROCEDURE.ILK_P"]';
  await p.cagir('ddl_calistir', { baglanti: HR, sql: 'CREATE OR REPLACE PROCEDURE ilk_p IS\nBEGIN\n  NULL;\nEND;' });
  await p.cagir('indeks_obje_tazele', { baglanti: HR, owner: 'HR', ad: 'ILK_P' });
  await klasoruAc('PROCEDURE');
  await p.bekle('ILK_P ağaçta', () => var_(obje('ILK_P')), 60000);
  await p.sayfa.click(obje('ILK_P'), { clickCount: 2 });
  await p.bekle('kaynak görünümü', () => var_(`${kaynak} .monaco-editor`));
  await p.sayfa.click(`${kaynak} [data-eylem="kaynak-duzenle"]`);
  await p.bekle('derle düğmesi', () => var_(`${kaynak} [data-eylem="kaynak-derle"]`));
  kurallar([{ id: 'HR.ILK_P', tur: 'derleme', nesne: 'HR.ILK_P', hatalar: [{ satir: 3, sutun: 3, metin: "PLS-00201: identifier 'X' must be declared" }] }]);
  await p.sayfa.click(`${kaynak} .monaco-editor .view-lines`);
  await p.sayfa.evaluate((s) => {
    const e = [...window.__editorler].find((x) => document.querySelector(s)?.contains(x.getDomNode()));
    e.getModel().setValue('CREATE OR REPLACE PROCEDURE ilk_p IS\nBEGIN\n  x := 1;\nEND;');
    e.setPosition({ lineNumber: 1, column: 1 });
  }, kaynak);
  await p.sayfa.click(`${kaynak} [data-eylem="kaynak-derle"]`);
  await p.bekle('derleme paneli', () => var_(`${kaynak} [data-panel="derleme"] .derle-satiri`), 60000);
  // Both the panel and the status bar tell the result.
  assert.equal(await metin(`${kaynak} [data-panel="derleme"] .derle-satiri`), "line 3:3 PLS-00201: identifier 'X' must be declared");
  await p.bekle('durum çubuğu', async () => (await metin('.durum-cubugu .durum-notu')) === 'HR.ILK_P compiled: INVALID — 1 error');
  const imlec = () =>
    p.sayfa.evaluate((s) => [...window.__editorler].find((x) => document.querySelector(s)?.contains(x.getDomNode()))?.getPosition()?.lineNumber, kaynak);
  assert.equal(await imlec(), 1);
  await p.sayfa.click(`${kaynak} [data-panel="derleme"] .derle-satiri`);
  await p.bekle('imleç 3. satırda', async () => (await imlec()) === 3);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'ilk-gun-derleme.png') });
  kurallar([]);
});
