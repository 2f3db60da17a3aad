// End to end: the main window's left panel in the real program against the simulated database —
// hiding and showing it with Ctrl+B and the View menu, the connection search, a worksheet opened
// on a connection from its menu, how the boxes share the panel's height (ten Recent entries,
// folded boxes), a box's header menu, and a divider's drag kept across a restart.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

const ON = `SP${process.pid}`;
const HR = `${ON}-HR`;
const SATIS = `${ON}-Satis`;
const RAPOR = `${ON}-Rapor`;
const GRUP = `Ekip${process.pid}`;
const BASLIK = 26;
const AYIRICI = 5;

let p;
let ev;
const ORTAM = () => ({ NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') });

const sayfa = () => p.sayfa;
const metin = (secici) => sayfa().evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const hepsi = (secici) => sayfa().evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
const var_ = (secici) => sayfa().evaluate((s) => !!document.querySelector(s), secici);
const gorunen = (secici) => `.sekme-bolmesi:not([hidden]) ${secici}`;
const basliklar = () => hepsi('[role="tablist"] .sekme-baslik');
const seciliBaslik = () => metin('[role="tablist"] [aria-selected="true"] .sekme-baslik');
const satirlar = () => sayfa().evaluate(() => [...document.querySelectorAll('.sp-satir')].map((s) => s.dataset.baglanti));
const kutuSirasi = () => sayfa().evaluate(() => [...document.querySelectorAll('.sol-panel > .sp-kutu')].map((k) => k.dataset.kutu));
const kutuAcikMi = (id) => sayfa().evaluate((id) => document.querySelector(`.sp-kutu[data-kutu="${id}"] .sp-kutu-ac`)?.getAttribute('aria-expanded') === 'true', id);
const depo = (anahtar) => sayfa().evaluate((a) => JSON.parse(localStorage.getItem(a) ?? 'null'), anahtar);

/** The panel's height, each box's height and whether it shows its content, and the dividers. */
function olculer() {
  return sayfa().evaluate(() => {
    const panel = document.querySelector('.sol-panel');
    const kutular = {};
    for (const k of panel.querySelectorAll(':scope > .sp-kutu')) {
      const icerik = k.querySelector('.sp-kutu-icerik');
      kutular[k.dataset.kutu] = {
        boy: k.getBoundingClientRect().height,
        icerik: icerik ? icerik.getBoundingClientRect().height : 0,
        dogal: k.querySelector('.sp-kutu-dogal')?.offsetHeight ?? null,
      };
    }
    return {
      panel: panel.clientHeight,
      genislik: panel.getBoundingClientRect().width,
      ayiricilar: panel.querySelectorAll(':scope > .ayirici-yatay').length,
      kutular,
    };
  });
}

async function ctrl(tus) {
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.press(tus);
  await sayfa().keyboard.up('Control');
}

const panelGorunur = () => sayfa().evaluate(() => {
  const n = document.querySelector('.sol-panel');
  return !!n && !n.hidden && n.getBoundingClientRect().width > 0;
});
const calismaSolu = () => sayfa().evaluate(() => document.querySelector('.ana-gorunum').getBoundingClientRect().left);

async function baslikMenusu(id, eylem) {
  await sayfa().click(`.sp-kutu[data-kutu="${id}"] .sp-kutu-baslik`, { button: 'right' });
  await p.bekle('başlık menüsü', () => var_(`.sp-kutu-menu[data-kutu="${id}"]`));
  await sayfa().click(`.sp-kutu-menu [data-eylem="${eylem}"]`);
  await p.bekle('menü kapandı', async () => !(await var_('.sp-kutu-menu')));
}

async function kutuyuAc(id, acik) {
  if ((await kutuAcikMi(id)) !== acik) await sayfa().click(`.sp-kutu[data-kutu="${id}"] .sp-kutu-ac`);
  await p.bekle(`${id} ${acik ? 'açık' : 'katlı'}`, async () => (await kutuAcikMi(id)) === acik);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: SATIS, kullanici: 'hr', sifre: 'hr', tip: 'test', grup: GRUP },
    { ad: RAPOR, kullanici: 'hr', sifre: 'hr', tip: 'dev', grup: GRUP },
  ]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

// The program is quit as a user quits it, so that it ends its sidecar and web processes (killed,
// those would live on holding this runner's pipes); killed only when it does not end.
after(async () => {
  if (!p) return;
  if (p.surec.exitCode === null) {
    await menuSec(sayfa(), 'cik').catch(() => undefined);
    await Promise.race([p.cikis, new Promise((coz) => setTimeout(coz, 15000).unref())]);
  }
  await p.kapat();
});

test('Ctrl+B hides the left panel and the work area takes its room; Ctrl+B again brings it back as it was', async () => {
  await p.bekle('sol panel', panelGorunur);
  const once = await olculer();
  const solOnce = await calismaSolu();
  assert.ok(solOnce >= once.genislik, `the work area starts right of the panel (${solOnce} ≥ ${once.genislik})`);
  await sayfa().evaluate(() => document.activeElement?.blur());
  await ctrl('b');
  await p.bekle('panel gizli', async () => !(await panelGorunur()));
  assert.ok((await calismaSolu()) < 10, 'the work area starts at the window edge');
  assert.equal(await var_('.ayirici-dikey[aria-label="Left panel"]'), false, 'no width divider for a hidden panel');
  await sayfa().screenshot({ path: path.join(CIKTI, 'sol-panel-gizli.png') });
  await ctrl('b');
  await p.bekle('panel geri', panelGorunur);
  const sonra = await olculer();
  assert.equal(sonra.genislik, once.genislik);
  // the group's members first, the connection without a group last
  assert.deepEqual(await satirlar(), [RAPOR, SATIS, HR]);
});

test('the connection search keeps the matching connections in their group, says when none match, and closing it brings every row back', async () => {
  const hepsiBir = await satirlar();
  // the group folded: a search still shows its matching members
  await sayfa().click(`.sp-grup-baslik[data-grup="${GRUP}"] .sp-grup-ac`);
  await p.bekle('grup katlı', async () => (await satirlar()).length === 1);
  await sayfa().click('[data-eylem="baglanti-ara"]');
  await p.bekle('arama kutusu odakta', () => sayfa().evaluate(() => document.activeElement?.dataset.eylem === 'baglanti-ara-metin'));
  assert.equal(await sayfa().$eval('[data-eylem="baglanti-ara-metin"]', (e) => e.placeholder), 'Name or group…');
  const durumlar = [
    { yaz: 'satis', satirlar: [SATIS], grup: true },
    { yaz: 'RAPOR', satirlar: [RAPOR], grup: true },
    { yaz: GRUP.toLowerCase(), satirlar: [RAPOR, SATIS], grup: true },
    { yaz: '-hr', satirlar: [HR], grup: false },
  ];
  for (const d of durumlar) {
    await sayfa().click('[data-eylem="baglanti-ara-metin"]', { clickCount: 3 });
    await sayfa().keyboard.type(d.yaz);
    await p.bekle(`"${d.yaz}" süzüldü`, async () => JSON.stringify(await satirlar()) === JSON.stringify(d.satirlar));
    assert.equal(await var_(`.sp-grup-baslik[data-grup="${GRUP}"]`), d.grup, `group header for "${d.yaz}"`);
  }
  await sayfa().click('[data-eylem="baglanti-ara-metin"]', { clickCount: 3 });
  await sayfa().keyboard.type('hic-yok');
  await p.bekle('eşleşme yok', async () => (await satirlar()).length === 0);
  assert.equal(await metin('.sp-kutu[data-kutu="baglantilar"] .sp-bos[role="status"]'), 'No connection matches “hic-yok”');
  // Escape closes the search: the rows come back, the folded group folded again
  await sayfa().keyboard.press('Escape');
  await p.bekle('arama kapandı', async () => !(await var_('[data-eylem="baglanti-ara-metin"]')));
  assert.equal((await satirlar()).length, 1);
  await sayfa().click(`.sp-grup-baslik[data-grup="${GRUP}"] .sp-grup-ac`);
  await p.bekle('grup açık', async () => (await satirlar()).length === 3);
  assert.deepEqual(await satirlar(), hepsiBir);
  // the close button does the same
  await sayfa().click('[data-eylem="baglanti-ara"]');
  await p.bekle('arama kutusu', () => var_('[data-eylem="baglanti-ara-metin"]'));
  await sayfa().keyboard.type('rapor');
  await p.bekle('süzüldü', async () => (await satirlar()).length === 1);
  await sayfa().click('[data-eylem="baglanti-ara-kapat"]');
  await p.bekle('hepsi geri', async () => (await satirlar()).length === 3);
  assert.equal(await var_('[data-eylem="baglanti-ara-metin"]'), false);
});

test("a connection's menu opens a worksheet on it: the connection opens and the new worksheet is bound to it", async () => {
  const once = await basliklar();
  await sayfa().click(`.sp-satir[data-baglanti="${HR}"]`, { button: 'right' });
  await p.bekle('satır menüsü', () => var_('.sp-menu [data-eylem="worksheet-ac"]'));
  assert.equal(await metin('.sp-menu [data-eylem="worksheet-ac"]'), 'Open a worksheet');
  await sayfa().click('.sp-menu [data-eylem="worksheet-ac"]');
  await p.bekle('bağlandı', () => var_(`.sp-satir[data-baglanti="${HR}"] .durum-nokta.bagli`), 60000);
  await p.bekle('yeni worksheet', async () => (await basliklar()).length === once.length + 1);
  const yeni = (await basliklar()).find((b) => !once.includes(b));
  assert.equal(await seciliBaslik(), yeni);
  await p.bekle('worksheet bağlı', () => sayfa().evaluate((s) => document.querySelector(s)?.value, gorunen('[data-eylem="ws-baglanti"]')));
  assert.equal(await sayfa().evaluate((s) => document.querySelector(s).value, gorunen('[data-eylem="ws-baglanti"]')), HR);
});

test('with ten statements in Recent the list scrolls in its part and the tree box keeps the rest; folded boxes are their header only', async () => {
  await kutuyuAc('son', true);
  await kutuyuAc('favori', true);
  const betik = Array.from({ length: 10 }, (_, i) => `select ${i + 1} as n from dual;`).join('\n');
  await sayfa().evaluate((m) => {
    const e = window.__aktifEditor;
    e.getModel().setValue(m);
    e.focus();
  }, betik);
  await p.bekle('editörde odak', () => sayfa().evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
  await sayfa().keyboard.down('Shift');
  await sayfa().keyboard.press('F8');
  await sayfa().keyboard.up('Shift');
  await p.bekle('on girdi', async () => (await hepsi('.sp-kutu[data-kutu="son"] .sp-girdi')).length === 10, 60000);

  // An entry's menu asked for at the window's bottom right corner opens inside the window.
  await sayfa().evaluate(() => {
    const g = document.querySelector('.sp-kutu[data-kutu="son"] .sp-girdi');
    g.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: window.innerWidth - 3, clientY: window.innerHeight - 3 }));
  });
  await p.bekle('girdi menüsü', () => var_('.sp-menu [data-eylem="ac"]'));
  const disarida = await sayfa().evaluate(() => {
    const r = document.querySelector('.sp-menu').getBoundingClientRect();
    return Math.max(0, -r.left, -r.top, r.right - window.innerWidth, r.bottom - window.innerHeight);
  });
  assert.equal(disarida, 0, `the entry menu lies ${disarida} px outside the window`);
  await sayfa().keyboard.press('Escape');
  await p.bekle('girdi menüsü kapandı', async () => !(await var_('.sp-menu [data-eylem="ac"]')));

  // Recent and Favorites as tall as their entries, up to their part of the panel (the rows are
  // drawn, then measured: the layout follows them a moment later)
  const oturdu = (o) => {
    const alan = o.panel - Object.keys(o.kutular).length * BASLIK - o.ayiricilar * AYIRICI;
    return ['son', 'favori'].every((id) => Math.abs(o.kutular[id].icerik - Math.min(o.kutular[id].dogal, Math.max(48, Math.floor(alan * 0.35)))) <= 1);
  };
  let o;
  await p.bekle('yerleşim', async () => oturdu((o = await olculer())));
  const katlilar = Object.entries(o.kutular).filter(([id]) => !['baglantilar', 'son', 'favori'].includes(id));
  assert.ok(katlilar.length >= 3, 'the Worksheets, Bookmarks and Long operations boxes are there');
  for (const [id, k] of katlilar) assert.equal(Math.round(k.boy), BASLIK, `folded ${id} is its header only`);
  const toplam = Object.values(o.kutular).reduce((t, k) => t + k.boy, 0) + o.ayiricilar * AYIRICI;
  assert.ok(Math.abs(toplam - o.panel) <= 1, `the boxes fill the panel (${toplam} of ${o.panel})`);
  const alan = o.panel - Object.keys(o.kutular).length * BASLIK - o.ayiricilar * AYIRICI;
  assert.ok(o.kutular.son.dogal >= 10 * 22, 'Recent holds the ten rows');
  assert.ok(o.kutular.baglantilar.icerik >= alan * 0.5, `the tree box has the room the others leave (${o.kutular.baglantilar.icerik} of ${alan})`);
  await sayfa().screenshot({ path: path.join(CIKTI, 'sol-panel-kutular.png') });

  await kutuyuAc('son', false);
  await kutuyuAc('favori', false);
  await p.bekle('ağaç kutusu büyüdü', async () => {
    const k = await olculer();
    return Math.abs(k.kutular.baglantilar.boy - (k.panel - (Object.keys(k.kutular).length - 1) * BASLIK)) <= 1;
  });
  const k = await olculer();
  for (const id of Object.keys(k.kutular).filter((x) => x !== 'baglantilar')) assert.equal(Math.round(k.kutular[id].boy), BASLIK, `${id} folded`);
  assert.equal(k.ayiricilar, 0, 'no divider without two open boxes');
  await sayfa().screenshot({ path: path.join(CIKTI, 'sol-panel-katli-kutular.png') });
  await kutuyuAc('son', true);
  await kutuyuAc('favori', true);
});

test("a box's header menu moves it up and down, never past the ends, and closes it; the order is kept", async () => {
  const ilk = await kutuSirasi();
  assert.deepEqual(ilk.slice(0, 3), ['baglantilar', 'son', 'favori']);
  await baslikMenusu('favori', 'panel-yukari');
  await p.bekle('yukarı', async () => (await kutuSirasi()).indexOf('favori') === 1);
  assert.deepEqual((await kutuSirasi()).slice(0, 3), ['baglantilar', 'favori', 'son']);
  assert.deepEqual(await depo('solpanel-panel-sirasi'), await kutuSirasi());
  await baslikMenusu('favori', 'panel-asagi');
  await p.bekle('aşağı', async () => JSON.stringify(await kutuSirasi()) === JSON.stringify(ilk));
  // the first box cannot go up, the last cannot go down, a folded box cannot be closed again
  await sayfa().click('.sp-kutu[data-kutu="baglantilar"] .sp-kutu-baslik', { button: 'right' });
  await p.bekle('menü', () => var_('.sp-kutu-menu'));
  const etkin = () => sayfa().evaluate(() => Object.fromEntries([...document.querySelectorAll('.sp-kutu-menu button')].map((b) => [b.dataset.eylem, !b.disabled])));
  assert.deepEqual(await etkin(), { 'panel-yukari': false, 'panel-asagi': true, 'panel-kapat': true });
  assert.deepEqual(await hepsi('.sp-kutu-menu button'), ['Move up', 'Move down', 'Close panel']);
  await sayfa().keyboard.press('Escape');
  await p.bekle('menü kapandı', async () => !(await var_('.sp-kutu-menu')));
  // the lowest box's header lies at the window's bottom: its menu opens inside the window
  const son = ilk[ilk.length - 1];
  const baslik = await (await sayfa().$(`.sp-kutu[data-kutu="${son}"] .sp-kutu-baslik`)).boundingBox();
  await sayfa().mouse.click(baslik.x + 20, baslik.y + baslik.height - 2, { button: 'right' });
  await p.bekle('menü', () => var_('.sp-kutu-menu'));
  assert.deepEqual(await etkin(), { 'panel-yukari': true, 'panel-asagi': false, 'panel-kapat': false });
  const kutu = await sayfa().evaluate(() => {
    const r = document.querySelector('.sp-kutu-menu').getBoundingClientRect();
    return { ust: r.top, alt: r.bottom, sol: r.left, sag: r.right, g: window.innerWidth, y: window.innerHeight };
  });
  assert.ok(kutu.ust >= 0 && kutu.sol >= 0 && kutu.alt <= kutu.y && kutu.sag <= kutu.g, JSON.stringify(kutu));
  await sayfa().keyboard.press('Escape');
  await p.bekle('menü kapandı', async () => !(await var_('.sp-kutu-menu')));
  // closing folds the box to its header and takes it out of the open boxes
  await baslikMenusu('favori', 'panel-kapat');
  await p.bekle('kapandı', async () => !(await kutuAcikMi('favori')));
  assert.equal((await depo('solpanel-acik-paneller')).includes('favori'), false);
  assert.equal(Math.round((await olculer()).kutular.favori.boy), BASLIK);
  await kutuyuAc('favori', true);
});

// After the other tests, so that this menu choice is not taken for the echo of the Ctrl+B of the
// first test.
test("the View menu's Object Panel item hides and shows the panel", async () => {
  await menuSec(sayfa(), 'sol-panel');
  await p.bekle('gizli', async () => !(await panelGorunur()));
  await menuSec(sayfa(), 'sol-panel');
  await p.bekle('görünür', panelGorunur);
});

test('dragging the divider above Recent gives it the room taken from the tree box, and the sizes come back after a restart', async () => {
  // Favorites was opened again at the end of the last test: its content is measured a moment later
  let once;
  await p.bekle('yerleşim oturdu', async () => {
    once = await olculer();
    const f = once.kutular.favori;
    return f.dogal > 0 && Math.abs(f.icerik - f.dogal) <= 1;
  });
  const ayirici = await sayfa().evaluateHandle(() => document.querySelector('.sp-kutu[data-kutu="son"]').previousElementSibling);
  assert.equal(await ayirici.evaluate((e) => e.classList.contains('ayirici-yatay')), true, 'a divider stands between the tree box and Recent');
  const kutu = await ayirici.boundingBox();
  const x = kutu.x + kutu.width / 2;
  const y = kutu.y + kutu.height / 2;
  await sayfa().mouse.move(x, y);
  await sayfa().mouse.down();
  for (let i = 1; i <= 6; i++) await sayfa().mouse.move(x, y - 20 * i);
  await sayfa().mouse.up();
  let son;
  await p.bekle('Recent büyüdü', async () => {
    son = await olculer();
    return Math.abs(son.kutular.son.icerik - (once.kutular.son.icerik + 120)) <= 1;
  }, 10000).catch((e) => assert.fail(`${JSON.stringify({ once, son })}\n${e.message.split('\n')[0]}`));
  const sonra = await olculer();
  assert.ok(Math.abs(sonra.kutular.baglantilar.icerik - (once.kutular.baglantilar.icerik - 120)) <= 1, 'the tree box gave the room');
  assert.equal(Math.round(sonra.kutular.favori.icerik), Math.round(once.kutular.favori.icerik), 'Favorites keeps its height');
  const agirliklar = await depo('solpanel-panel-agirliklari');
  assert.deepEqual(Object.keys(agirliklar).sort(), ['baglantilar', 'son']);

  // Quit from the menu: nothing to ask (no transaction, no dirty file).
  await menuSec(sayfa(), 'cik');
  assert.equal((await p.cikis).kod, 0);
  await p.tarayici.disconnect().catch(() => undefined);
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await p.bekle('sol panel', async () => (await panelGorunur().catch(() => false)) && (await hepsi('.sp-kutu[data-kutu="son"] .sp-girdi')).length === 10);
  await p.bekle('aynı boylar', async () => {
    const k = await olculer();
    return k.panel === sonra.panel && Math.abs(k.kutular.son.icerik - sonra.kutular.son.icerik) <= 1;
  });
  const geri = await olculer();
  assert.ok(Math.abs(geri.kutular.baglantilar.icerik - sonra.kutular.baglantilar.icerik) <= 1);
});
