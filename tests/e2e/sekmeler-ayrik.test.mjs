// End to end: a worksheet in its own window answers the worksheet keys and the menu actions meant
// for it, refuses debugging with its reason, zooms with the other windows, and sends a call-stack
// frame it opens to the main window.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, ayarlariDegistir, baglantilariEkle, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';

let p;
let ev;
let w;
let no;
let arizaDosyasi;
const HR = `SA${process.pid}-HR`;

const sayfa = () => p.sayfa;
const hepsi = (s, secici) => s.evaluate((x) => [...document.querySelectorAll(x)].map((e) => e.textContent), secici);
const basliklar = () => hepsi(sayfa(), '[role="tablist"] .sekme-baslik');
const acikMi = (a) => sayfa().evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), a);
const hucre = (satir, kolon) =>
  w.evaluate((s) => document.querySelector(s)?.textContent ?? null, `.sonuc-izgarasi [role="gridcell"][data-satir="${satir}"][data-kolon="${kolon}"]`);
const kosuSayisi = () => w.evaluate(() => Number(document.querySelector('.worksheet')?.dataset.kosu ?? 0));
const kosuyorMu = () => w.evaluate(() => document.querySelector('.worksheet')?.dataset.kosuyor === 'true');
const zoom = (s) => s.evaluate(() => document.documentElement.style.getPropertyValue('zoom'));
const pencereMesajlari = () => hepsi(w, '.alt-mesaj .alt-metin');

function arizalar(kurallar) {
  fs.writeFileSync(`${arizaDosyasi}.yeni`, JSON.stringify({ kurallar }));
  fs.renameSync(`${arizaDosyasi}.yeni`, arizaDosyasi);
}

const menu = (kimlik) => menuSec(sayfa(), kimlik);

/** A native menu click while a worksheet window has the focus: the back end names that window. */
async function pencereMenusu(etiket, kimlik) {
  await w.evaluate(
    async (e, k) => {
      const kopru = await window.__tsvdlKopru;
      await new Promise((coz) => kopru.olayYay('ws-menu-secim', JSON.stringify({ etiket: e, id: k }), '', coz));
    },
    etiket,
    kimlik,
  );
}

/** The window's editor holds the text, the cursor on the given line (the end by default), and the focus. */
async function yaz(icerik, satir = null) {
  await p.bekle('pencerede editör', () => w.evaluate(() => !!window.__aktifEditor));
  await w.evaluate(
    (icerik, satir) => {
      const e = window.__aktifEditor;
      const m = e.getModel();
      m.setValue(icerik);
      e.setPosition(satir === null ? m.getFullModelRange().getEndPosition() : { lineNumber: satir, column: 1 });
      e.focus();
    },
    icerik,
    satir,
  );
  await p.bekle('editörde odak', () => w.evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
}

async function tus(tus, ...degistiriciler) {
  for (const d of degistiriciler) await w.keyboard.down(d);
  await w.keyboard.press(tus);
  for (const d of [...degistiriciler].reverse()) await w.keyboard.up(d);
}

/** Runs the key and waits for the run it starts to end. */
async function kosTus(...t) {
  const once = await kosuSayisi();
  await tus(...t);
  await p.bekle('koşu bitti', async () => (await kosuSayisi()) > once && !(await kosuyorMu()), 30000);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  arizaDosyasi = path.join(ev, 'arizalar.json');
  arizalar([]);
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: arizaDosyasi },
  });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
  await ayarlariDegistir(p, { kisayolProfili: 'tessaravondel' });
  await sayfa().click(`.sp-satir[data-baglanti="${HR}"]`, { clickCount: 2 });
  await p.bekle(`${HR} bağlı`, () => acikMi(HR), 30000);
  await sayfa().select('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]', HR);
  no = await sayfa().evaluate(() => Number(document.querySelector('.sekme-bolmesi:not([hidden]) .worksheet').dataset.ws));
  await menu('ws-ayir');
  w = await pencereSayfasi(p.tarayici, `ws-${no}`);
  await p.bekle('pencerede bağlantı', () => w.evaluate((b) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === b, HR), 30000);
});

after(async () => {
  arizalar([]);
  await p?.kapat();
});

test('the run keys of the profile run the statement and the script in the window', async () => {
  await yaz('select 42 as x from dual');
  await kosTus('F9');
  assert.equal(await hucre(0, 0), '42');
  await yaz('select 1 as a from dual;\nselect 2 as b from dual;');
  await kosTus('F5');
  assert.equal((await hepsi(w, '.ws-sekme')).length, 2);
});

test('Ctrl+J opens and closes the bottom panel; Debug is refused there with its reason', async () => {
  await yaz('select 1 from dual');
  const panel = () => w.evaluate(() => !!document.querySelector('.alt-panel'));
  assert.equal(await panel(), false);
  await tus('j', 'Control');
  await p.bekle('alt panel açık', panel);
  await tus('j', 'Control');
  await p.bekle('alt panel kapalı', async () => !(await panel()));
  // The refusal opens the panel, so that it can be read in the window.
  await tus('F9', 'Control', 'Shift');
  await p.bekle('debug reddi', async () =>
    (await pencereMesajlari().catch(() => [])).includes('Debugging is not available: debugging runs in the main window; move the worksheet back first'),
  );
  assert.equal(await w.evaluate(() => document.querySelector('[data-eylem="ws-debug"]')?.title), 'Debugging is not available: debugging runs in the main window; move the worksheet back first');
  // Without a connection the answer is to choose one first.
  await w.select('[data-eylem="ws-baglanti"]', '');
  await yaz('select 1 from dual');
  await tus('F9', 'Control', 'Shift');
  await p.bekle('bağlantı seç', async () => (await pencereMesajlari().catch(() => [])).includes('Choose a connection to run the statement'));
  await p.bekle('bağlantısız sonuç', () => w.evaluate(() => /Not connected/.test(document.querySelector('.ws-bilgi.uyari')?.textContent ?? '')));
  await w.select('[data-eylem="ws-baglanti"]', HR);
  await p.bekle('bağlantı geri', () => w.evaluate((b) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === b, HR));
});

test('Ctrl+F opens the find box of the window\'s editor', async () => {
  await yaz('select 1 from dual');
  await tus('f', 'Control');
  await p.bekle('bul kutusu', () => w.evaluate(() => !!document.querySelector('.monaco-editor .find-widget.visible')));
  await tus('Escape');
  await p.bekle('bul kutusu kapandı', () => w.evaluate(() => !document.querySelector('.monaco-editor .find-widget.visible')));
});

test('zoom keys in the window zoom every window; Ctrl+0 resets', async () => {
  await yaz('select 1 from dual');
  assert.equal(await zoom(w), '100%');
  await tus('=', 'Control');
  await p.bekle('pencere 110', async () => (await zoom(w)) === '110%');
  await p.bekle('ana pencere 110', async () => (await zoom(sayfa())) === '110%');
  await tus('=', 'Control');
  await p.bekle('ana pencere 120', async () => (await zoom(sayfa())) === '120%');
  assert.equal(await zoom(w), '120%');
  assert.equal(await sayfa().evaluate(() => localStorage.getItem('zoom')), '120');
  await tus('-', 'Control');
  await p.bekle('ana pencere 110', async () => (await zoom(sayfa())) === '110%');
  await tus('0', 'Control');
  await p.bekle('ana pencere 100', async () => (await zoom(sayfa())) === '100%');
  assert.equal(await zoom(w), '100%');
});

test("the menu acts on the window named in its event: run, bookmark, go to line, rollback; other actions reach the main window", async () => {
  await yaz('select 7 as x from dual;\nselect 8 as y from dual;', 1);
  const ilk = await kosuSayisi();
  const panel = () => w.evaluate(() => !!document.querySelector('.alt-panel'));
  const panelAcik = await panel();
  // A click meant for another worksheet window is not this window's: the bottom panel stays as it
  // was. The events come in order, so by the end of the run the other one was seen.
  await pencereMenusu(`ws-${no + 50}`, 'alt-panel');
  await pencereMenusu(`ws-${no}`, 'calistir-statement');
  await p.bekle('menüden koşu', async () => (await kosuSayisi()) > ilk && !(await kosuyorMu()), 30000);
  assert.equal(await hucre(0, 0), '7');
  assert.equal(await panel(), panelAcik);

  await w.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 2, column: 1 }));
  await pencereMenusu(`ws-${no}`, 'yer-imi');
  await p.bekle('yer imi', () =>
    w.evaluate((k) => JSON.stringify((JSON.parse(localStorage.getItem('yer-imleri') ?? '{}')[k] ?? []).map((y) => y.satir)) === '[2]', `ws:${no}`),
  );

  await pencereMenusu(`ws-${no}`, 'satira-git');
  const satiraGitAcik = () => w.evaluate(() => !!document.querySelector('.quick-input-widget:not([style*="display: none"])'));
  await p.bekle('satıra git kutusu', satiraGitAcik);
  await p.bekle('satıra git kutusunda odak', () => w.evaluate(() => !!document.activeElement?.closest('.quick-input-widget')));
  await tus('Escape');
  await p.bekle('satıra git kutusu kapandı', async () => !(await satiraGitAcik()));

  await yaz('insert into sayilar values (9411)');
  // The Run button, not F9: a key for the action the menu ran a moment ago would count as
  // that click's echo and be dropped, as it is meant to be.
  const once = await kosuSayisi();
  await w.click('[data-eylem="ws-calistir"]');
  await p.bekle('koşu bitti', async () => (await kosuSayisi()) > once && !(await kosuyorMu()), 30000);
  await p.bekle('işlem açık', () => w.evaluate(() => !!document.querySelector('.ws-rozet.islem-acik')), 30000);
  await pencereMenusu(`ws-${no}`, 'rollback');
  await p.bekle('rollback', () => w.evaluate(() => !document.querySelector('.ws-rozet.islem-acik')), 30000);
  const r = await p.cagir('ws_calistir', { baglanti: HR, ws: 91, sql: 'select count(*) as adet from sayilar where n = 9411', degiskenler: {}, onayli: false });
  assert.equal(Number(Object.values(r.govde.satirlar[0])[0]), 0);

  // A new worksheet is the main window's to open.
  const sekmeSayisi = (await basliklar()).length;
  await pencereMenusu(`ws-${no}`, 'yeni-worksheet');
  await p.bekle('ana pencerede yeni sekme', async () => (await basliklar()).length === sekmeSayisi + 1);
});

test('a call-stack frame opened in the window opens its source in a tab of the main window', async () => {
  await yaz('CREATE OR REPLACE PROCEDURE yigin_dene IS\nBEGIN\n  NULL;\nEND;');
  await kosTus('F5');
  arizalar([
    { id: 'yigin', tur: 'hata', sql: 'yigin_dene;', hata: 'ORA-01476: divisor is equal to zero\nORA-06512: at "HR.YIGIN_DENE", line 3\nORA-06512: at line 1' },
  ]);
  await yaz('BEGIN yigin_dene; END;');
  await kosTus('F9');
  await p.bekle('çağrı yığını', () => w.evaluate(() => !!document.querySelector('[data-eylem="ws-yigin-cerceve"]')), 30000);
  arizalar([]);
  assert.deepEqual(await hepsi(w, '[data-eylem="ws-yigin-cerceve"]'), ['HR.YIGIN_DENE:3']);
  await w.click('[data-eylem="ws-yigin-cerceve"]');
  await p.bekle('sekmede aç', () => w.evaluate(() => document.querySelector('[data-eylem="yigin-sekmede-ac"]')?.disabled === false), 30000);
  await w.screenshot({ path: path.join(CIKTI, 'sekmeler-ayrik-yigin.png') });
  await w.click('[data-eylem="yigin-sekmede-ac"]');
  await p.bekle('ana pencerede kaynak sekmesi', async () => (await basliklar()).some((b) => b.includes('YIGIN_DENE')), 30000);
});

test("the editor's test block in the window opens in a new worksheet of the main window", async () => {
  await yaz('BEGIN yigin_dene; END;');
  await w.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 1, column: 10 }));
  const once = await basliklar();
  await w.evaluate(() => {
    const y = document.querySelector('.worksheet .kod-editoru-yuzeyi');
    y.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 0, clientY: 0 }));
  });
  await p.bekle('bağlam menüsü', () => w.evaluate(() => !!document.querySelector('.editor-baglam-menusu [data-eylem="test-et"]')));
  await w.click('.editor-baglam-menusu [data-eylem="test-et"]');
  await p.bekle('ana pencerede test bloğu', async () => (await basliklar()).length > once.length, 30000);
  const yeni = (await basliklar()).find((b) => !once.includes(b));
  assert.match(yeni, /yigin_dene/i);
  const gorunenMetin = () =>
    sayfa().evaluate(() => {
      const e = window.__aktifEditor;
      return e?.getDomNode()?.closest('.sekme-bolmesi:not([hidden])') ? e.getModel().getValue() : null;
    });
  await p.bekle('blok metni', async () => /yigin_dene/i.test((await gorunenMetin()) ?? '')).catch(async (e) => {
    throw new Error(`${e.message}\n${await gorunenMetin()}`);
  });
  assert.match(await gorunenMetin(), /^-- HR\.yigin_dene test block[\s\S]*\nBEGIN\n {3}HR\.yigin_dene;\nEND;$/);
  // The block takes the window's connection.
  assert.equal(await sayfa().evaluate(() => document.querySelector('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]')?.value), HR);
});

/** The contrast ratio of an element's text against what lies behind it, as the page paints it. */
function kontrast(secici) {
  const el = document.querySelector(secici);
  if (!el) return null;
  const renk = (c) => {
    const rgb = /^rgba?\(([^)]+)\)$/.exec(c);
    if (rgb) {
      const [r, g, b, a = 1] = rgb[1].split(/[\s,/]+/).filter(Boolean).map(Number);
      return { r, g, b, a };
    }
    const srgb = /^color\(srgb ([^)]+)\)$/.exec(c);
    if (srgb) {
      const [r, g, b, a = 1] = srgb[1].split(/[\s/]+/).filter(Boolean).map(Number);
      return { r: r * 255, g: g * 255, b: b * 255, a };
    }
    throw new Error(`colour not read: ${c}`);
  };
  const ustune = (ust, alt) => ({
    r: ust.r * ust.a + alt.r * (1 - ust.a),
    g: ust.g * ust.a + alt.g * (1 - ust.a),
    b: ust.b * ust.a + alt.b * (1 - ust.a),
    a: 1,
  });
  const katmanlar = [];
  for (let n = el; n; n = n.parentElement) {
    const z = renk(getComputedStyle(n).backgroundColor);
    if (z.a > 0) katmanlar.push(z);
    if (z.a >= 1) break;
  }
  const zemin = katmanlar.reverse().reduce((alt, ust) => ustune(ust, alt), { r: 255, g: 255, b: 255, a: 1 });
  const yazi = ustune(renk(getComputedStyle(el).color), zemin);
  const parlaklik = ({ r, g, b }) => {
    const f = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const [a, b] = [parlaklik(yazi), parlaklik(zemin)].sort((x, y) => y - x);
  return (a + 0.05) / (b + 0.05);
}

test("the Worksheets box's own-window mark reads at AA contrast in the light and the dark theme", async () => {
  await sayfa().click('[data-kutu="worksheets"] .sp-kutu-ac');
  await p.bekle('ayrık işareti', () => sayfa().evaluate(() => !!document.querySelector('.sp-worksheet-ayrik')));
  const koyu = () => sayfa().evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu');
  const olculen = {};
  for (let i = 0; i < 2; i++) {
    olculen[(await koyu()) ? 'koyu' : 'acik'] = await sayfa().evaluate(kontrast, '.sp-worksheet-ayrik');
    await sayfa().screenshot({ path: path.join(CIKTI, `sekmeler-ayrik-isaret-${(await koyu()) ? 'koyu' : 'acik'}.png`) });
    const once = await koyu();
    await menu('tema-degistir');
    await p.bekle('tema değişti', async () => (await koyu()) !== once);
  }
  console.log(`contrast of the own-window mark: ${JSON.stringify(olculen)}`);
  assert.deepEqual(Object.keys(olculen).sort(), ['acik', 'koyu']);
  for (const [tema, oran] of Object.entries(olculen)) assert.ok(oran >= 4.5, `${tema}: ${oran.toFixed(2)}:1`);
  await sayfa().click('[data-kutu="worksheets"] .sp-kutu-ac');
});

test('Ctrl+W in the window brings the worksheet back to the main window', async () => {
  await yaz('select 99 from dual -- back');
  // The window goes while the keys are still held: the key-up finds no page any more.
  await tus('w', 'Control').catch((e) => {
    if (!/Target closed|Session closed/.test(String(e?.message))) throw e;
  });
  await p.bekle('sekme döndü', () =>
    sayfa().evaluate((n) => !!document.querySelector(`.sekme-bolmesi:not([hidden]) .worksheet[data-ws="${n}"]`), no),
  30000);
  await p.bekle('metni döndü', () => sayfa().evaluate(() => window.__aktifEditor?.getModel().getValue() === 'select 99 from dual -- back'));
});
