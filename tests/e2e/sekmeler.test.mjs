// End to end: worksheet tabs in the main window against the simulated database — creating,
// renaming, pinning, the closing rules and their questions, close-all, reopening, the disconnect
// question and the production strip's commit, split view, a worksheet moved to its own window
// and back, and the tabs coming back after a restart with their texts, numbers and bookmarks.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, baglantilariEkle, kalici, kosullariKabulEt, pencereSayfasi, programiBaslat, ayarlariDegistir } from './destek.mjs';

let p;
let ev;
const ON = `SK${process.pid}`;
const HR = `${ON}-HR`;
const PROD = `${ON}-PROD`;
const ORTAM = () => ({ NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') });

const sayfa = () => p.sayfa;
const metin = (secici) => sayfa().evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const hepsi = (secici) => sayfa().evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
/** What is in the visible pane (hidden tabs keep their worksheets mounted). */
const gorunen = (secici) => `.sekme-bolmesi:not([hidden]) ${secici}`;
const basliklar = () => hepsi('[role="tablist"] .sekme-baslik');
const seciliBaslik = () => metin('[role="tablist"] [aria-selected="true"] .sekme-baslik');
const sekme = (baslik) =>
  sayfa().evaluateHandle(
    (b) => [...document.querySelectorAll('[role="tablist"] .sekme')].find((s) => s.querySelector('.sekme-baslik')?.textContent === b) ?? null,
    baslik,
  );
const mesajlar = () => hepsi('.alt-mesaj .alt-metin');
const onay = () => metin('.onay-diyalogu');
const onayYanitla = (deger) => sayfa().click(`.onay-diyalogu [data-deger="${deger}"]`);
const rozet = () => metin(gorunen('.ws-rozet.islem-acik'));
const acikMi = (a) => sayfa().evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), a);

async function menu(kimlik) {
  await sayfa().evaluate(async (k) => {
    const kopru = await window.__tsvdlKopru;
    await new Promise((coz) => kopru.olayYay('menu-secim', JSON.stringify(k), 'main', coz));
  }, kimlik);
}

async function sekmeMenusu(baslik, madde) {
  const s = await sekme(baslik);
  await s.click({ button: 'right' });
  await sayfa().click(`.sekme-menusu [data-menu="${madde}"]`);
}

async function sekmeKapat(baslik) {
  const s = await sekme(baslik);
  await (await s.$('.sekme-kapat')).click();
}

/** Whether the window's active editor is the one of the visible tab (it follows the focus). */
const editorGorunur = () =>
  sayfa().evaluate(() => !!window.__aktifEditor?.getDomNode()?.closest('.sekme-bolmesi:not([hidden])'));

/** The active editor's text, set whole, the cursor on the given line (the end by default). */
async function yaz(icerik, satir = null) {
  await p.bekle('görünen editör', editorGorunur);
  await sayfa().evaluate(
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
  await p.bekle('editörde odak', () => sayfa().evaluate(() => !!document.activeElement?.closest('.sekme-bolmesi:not([hidden]) .monaco-editor')));
}

const editorMetni = async () => ((await editorGorunur()) ? sayfa().evaluate(() => window.__aktifEditor.getModel().getValue()) : null);
const kosuyorMu = () => sayfa().evaluate((s) => document.querySelector(s)?.dataset.kosuyor === 'true', gorunen('.worksheet'));
const kosuSayisi = () => sayfa().evaluate((s) => Number(document.querySelector(s)?.dataset.kosu ?? 0), gorunen('.worksheet'));

async function kos(icerik) {
  await yaz(icerik);
  const once = await kosuSayisi();
  await sayfa().keyboard.press('F9');
  await p.bekle('F9 bitti', async () => {
    // A production connection asks before a change runs.
    if (await sayfa().evaluate(() => !!document.querySelector('.diyalog [data-eylem="calistir"]'))) {
      await sayfa().evaluate(() => document.querySelector('.diyalog input[type="checkbox"]')?.click());
      await sayfa().click('.diyalog [data-eylem="calistir"]');
    }
    return (await kosuSayisi()) > once && !(await kosuyorMu());
  }, 30000);
}

async function dogrudanSay(baglanti, n) {
  const r = await p.cagir('ws_calistir', { baglanti, ws: 90, sql: `select count(*) as adet from sayilar where n = ${n}`, degiskenler: {}, onayli: false });
  assert.equal(r.basarili, true, JSON.stringify(r.govde));
  return Number(r.govde.satirlar[0].ADET ?? Object.values(r.govde.satirlar[0])[0]);
}

async function baglan(a) {
  if (await acikMi(a)) return;
  await sayfa().click(`.sp-satir[data-baglanti="${a}"]`, { clickCount: 2 });
  await p.bekle(`${a} bağlı`, async () => {
    if (/PROD|production/i.test((await onay()) ?? '')) await onayYanitla('baglan').catch(() => undefined);
    return acikMi(a);
  }, 30000);
}

const ayarla = (kismi) => ayarlariDegistir(p, kismi);

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' },
    { ad: PROD, kullanici: 'hr', tip: 'prod', sifre: 'hr' },
  ]);
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
  await ayarla({ kisayolProfili: 'tessaravondel' });
});

after(async () => {
  await p?.kapat();
});

test('new tabs, rename, pin; a pinned tab stays; close-all reports it; Ctrl+Shift+T reopens', async () => {
  assert.deepEqual(await basliklar(), ['Welcome', 'Worksheet 1']);
  await yaz('select 1 from dual');
  await sayfa().click('[data-eylem="ws-yeni"]');
  await p.bekle('ikinci', async () => (await basliklar()).length === 3);
  // The first worksheet the user asks for carries the sample.
  await p.bekle('örnek metin', async () => /SELECT \* FROM dual/.test(await editorMetni()));
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.press('t');
  await sayfa().keyboard.up('Control');
  await p.bekle('üçüncü', async () => (await basliklar()).length === 4);
  assert.deepEqual(await basliklar(), ['Welcome', 'Worksheet 1', 'Worksheet 2', 'Worksheet 3']);
  assert.equal(await seciliBaslik(), 'Worksheet 3');
  await yaz('select 3 from dual');

  // Rename by a double click; Escape cancels, Enter takes the trimmed text.
  await (await (await sekme('Worksheet 3')).$('[role="tab"]')).click({ clickCount: 2 });
  await sayfa().waitForSelector('.sekme-ad-alani');
  await sayfa().keyboard.type('abandoned');
  await sayfa().keyboard.press('Escape');
  assert.deepEqual(await basliklar(), ['Welcome', 'Worksheet 1', 'Worksheet 2', 'Worksheet 3']);
  await sekmeMenusu('Worksheet 3', 'yeniden-adlandir');
  await sayfa().waitForSelector('.sekme-ad-alani');
  await sayfa().keyboard.type('  report ');
  await sayfa().keyboard.press('Enter');
  await p.bekle('yeni ad', async () => (await basliklar()).includes('report'));

  await sekmeMenusu('Worksheet 2', 'sabit');
  await p.bekle('iğne', async () => (await metin('.sekme.sabit .sekme-baslik')) === 'Worksheet 2');
  assert.equal(await metin('.sekme.sabit .sekme-sabit'), '📌');
  await sekmeKapat('Worksheet 2');
  await p.bekle('sabit uyarısı', async () => (await mesajlar()).some((m) => /Worksheet 2 is pinned; unpin it/.test(m)));
  assert.ok((await basliklar()).includes('Worksheet 2'));

  await sekmeMenusu('report', 'tumu');
  // Typed-in worksheets count as unsaved: one question for all of them first.
  await p.bekle('toplu soru', async () => /tabs have unsaved changes/.test((await onay()) ?? ''));
  assert.match(await onay(), /2 tabs have unsaved changes: Worksheet 1, report/);
  await onayYanitla('kapat');
  await p.bekle('tümü kapandı', async () => (await basliklar()).length === 1);
  assert.deepEqual(await basliklar(), ['Worksheet 2']);
  assert.ok((await mesajlar()).some((m) => m === 'Worksheet 2 is pinned and stayed open.'));

  // The leftmost closed worksheet comes back first, with its text.
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.down('Shift');
  await sayfa().keyboard.press('T');
  await sayfa().keyboard.up('Shift');
  await sayfa().keyboard.up('Control');
  await p.bekle('geri açıldı', async () => (await basliklar()).length === 2);
  assert.deepEqual(await basliklar(), ['Worksheet 2', 'Worksheet 1']);
  await p.bekle('metni geri', async () => (await editorMetni()) === 'select 1 from dual');
  // Again from the keyboard (the menu would count as the same press within 300 ms).
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.down('Shift');
  await sayfa().keyboard.press('T');
  await sayfa().keyboard.up('Shift');
  await sayfa().keyboard.up('Control');
  await p.bekle('report geri', async () => (await basliklar()).includes('report'));
  await sekmeMenusu('Worksheet 2', 'sabit');
  await p.bekle('iğne kalktı', async () => (await metin('.sekme.sabit')) === null);
});

test('the strip keys move between tabs and the focus follows', async () => {
  await (await (await sekme('Worksheet 2')).$('[role="tab"]')).click();
  await sayfa().keyboard.press('End');
  await p.bekle('son sekme', async () => (await seciliBaslik()) === 'report');
  await sayfa().keyboard.press('ArrowRight');
  assert.equal(await seciliBaslik(), 'report', 'no wrapping');
  await sayfa().keyboard.press('Home');
  await p.bekle('ilk sekme', async () => (await seciliBaslik()) === 'Worksheet 2');
  assert.equal(await sayfa().evaluate(() => document.activeElement?.closest('.sekme')?.querySelector('.sekme-baslik')?.textContent), 'Worksheet 2');
  await sayfa().keyboard.press('ArrowRight');
  await p.bekle('sağa', async () => (await seciliBaslik()) === 'Worksheet 1');
});

test('a worksheet shown again fills its place and shows its lines, also after the window changed size while it was hidden', async () => {
  const bolme = async (baslik) => {
    await (await (await sekme(baslik)).$('[role="tab"]')).click();
    await p.bekle(baslik, async () => (await seciliBaslik()) === baslik && editorGorunur());
  };
  /** The visible editor's laid-out size against its place's, and how many lines it has drawn. */
  const olcu = () =>
    sayfa().evaluate(() => {
      const e = window.__aktifEditor;
      const yer = e.getDomNode().parentElement;
      const l = e.getLayoutInfo();
      return { en: l.width, boy: l.height, yerEn: yer.clientWidth, yerBoy: yer.clientHeight, satir: e.getDomNode().querySelectorAll('.view-line').length };
    });
  const yerinde = (o) => o.en === o.yerEn && o.boy === o.yerBoy && o.satir > 0;
  const eski = await sayfa().evaluate(() => ({ width: window.innerWidth, height: window.innerHeight }));
  await bolme('Worksheet 1');
  const onceki = await editorMetni();
  await yaz(Array.from({ length: 80 }, (_, i) => `select ${i} from dual;`).join('\n'), 1);
  let o;
  await p.bekle('editör yerinde', async () => yerinde((o = await olcu())));
  await bolme('Worksheet 2');
  await bolme('Worksheet 1');
  assert.ok(yerinde((o = await olcu())), `shown again as it was: ${JSON.stringify(o)}`);
  // The hidden tabs keep their drawn state over the same place: none of them takes a pointer
  // or a click meant for the one shown.
  const isabet = () =>
    sayfa().evaluate(() => {
      const r = window.__aktifEditor.getDomNode().getBoundingClientRect();
      const e = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return e?.closest('.sekme-bolmesi')?.hasAttribute('hidden') ?? null;
    });
  assert.equal(await isabet(), false, 'the point hits the shown tab');
  await bolme('Worksheet 2');
  try {
    await sayfa().setViewport({ width: eski.width - 160, height: eski.height - 120 });
    await p.bekle('dar pencere', () => sayfa().evaluate((w) => window.innerWidth === w, eski.width - 160));
    await bolme('Worksheet 1');
    await p.bekle('yeni boyutunda', async () => yerinde((o = await olcu())));
    assert.ok(o.en < eski.width - 160, `the editor took the narrower place: ${JSON.stringify(o)}`);
  } finally {
    await sayfa().setViewport(eski);
    await yaz(onceki ?? '');
  }
});

test("the left panel's Worksheets box lists the worksheets, marks the active one and shows the one clicked", async () => {
  await sayfa().click('[data-kutu="worksheets"] .sp-kutu-ac');
  await p.bekle('kutu açık', async () => (await hepsi('.sp-worksheet .sp-worksheet-ad')).length > 1);
  const kutuda = () => hepsi('.sp-worksheet .sp-worksheet-ad');
  const sekmeAdlari = async () => (await basliklar()).filter((b) => b !== 'Welcome');
  assert.deepEqual(await kutuda(), await sekmeAdlari());
  assert.equal(await metin('.sp-worksheet.aktif .sp-worksheet-ad'), await seciliBaslik());
  const secili = await seciliBaslik();
  const tiklanan = (await kutuda()).find((a) => a !== secili);
  await sayfa().evaluate((a) => [...document.querySelectorAll('.sp-worksheet')].find((b) => b.querySelector('.sp-worksheet-ad').textContent === a).click(), tiklanan);
  await p.bekle('gösterildi', async () => (await seciliBaslik()) === tiklanan);
  assert.equal(await metin('.sp-worksheet.aktif .sp-worksheet-ad'), tiklanan);
  await sayfa().screenshot({ path: path.join(CIKTI, 'sekmeler-worksheet-kutusu.png') });
  await sayfa().click('[data-kutu="worksheets"] .sp-kutu-ac');
});

test('closing a worksheet whose session holds a transaction asks, and commits on the answer', async () => {
  await (await (await sekme('Worksheet 1')).$('[role="tab"]')).click();
  await baglan(HR);
  await p.bekle('worksheet bağlandı', () => sayfa().evaluate((s) => document.querySelector(s)?.value, gorunen('[data-eylem="ws-baglanti"]')), 30000);
  await kos('insert into sayilar values (9301)');
  await p.bekle('işlem açık', async () => (await rozet()) !== null);
  await sekmeKapat('Worksheet 1');
  await p.bekle('işlem sorusu', async () => /Uncommitted transaction/.test((await onay()) ?? ''));
  assert.match(await onay(), /Worksheet 1 has an uncommitted transaction/);
  await onayYanitla('vazgec');
  assert.ok((await basliklar()).includes('Worksheet 1'), 'cancel keeps the tab');
  await sekmeKapat('Worksheet 1');
  await p.bekle('soru yine', async () => !!(await onay()));
  await onayYanitla('commit');
  await p.bekle('kapandı', async () => !(await basliklar()).includes('Worksheet 1'));
  assert.equal(await dogrudanSay(HR, 9301), 1);
});

test('disconnecting asks when worksheet tabs use the connection', async () => {
  await (await (await sekme('report')).$('[role="tab"]')).click();
  await sayfa().select(gorunen('[data-eylem="ws-baglanti"]'), HR);
  await p.bekle('report bağlı', () => sayfa().evaluate((s, a) => document.querySelector(s)?.value === a, gorunen('[data-eylem="ws-baglanti"]'), HR));
  await sayfa().click(`.sp-satir[data-baglanti="${HR}"]`, { button: 'right' });
  await sayfa().click('.sp-menu [data-eylem="kes"]');
  await p.bekle('sekme sorusu', async () => /worksheets use/.test((await onay()) ?? ''));
  assert.match(await onay(), new RegExp(`Close ${HR}\\?`));
  assert.match(await onay(), new RegExp(`1 worksheets use ${HR}`));
  await onayYanitla('vazgec');
  assert.equal(await acikMi(HR), true);
});

test('the production strip commits and rolls back the active worksheet', async () => {
  await baglan(PROD);
  await sayfa().click('[data-eylem="ws-yeni"]');
  await p.bekle('prod worksheet', () => sayfa().evaluate((s, a) => document.querySelector(s)?.value === a, gorunen('[data-eylem="ws-baglanti"]'), PROD));
  await kos('insert into sayilar values (9302)');
  await p.bekle('şerit düğmeleri', async () => (await hepsi('.prod-serit button')).length === 2);
  assert.match(await metin('.prod-serit'), /1 open transactions/);
  await sayfa().click('.prod-serit button');
  await p.bekle('commit', async () => (await rozet()) === null);
  assert.equal(await dogrudanSay(PROD, 9302), 1);

  await kos('insert into sayilar values (9303)');
  await p.bekle('şerit düğmeleri yine', async () => (await hepsi('.prod-serit button')).length === 2);
  await sayfa().click('.prod-serit button:nth-of-type(2)');
  await p.bekle('rollback', async () => (await rozet()) === null);
  assert.equal(await dogrudanSay(PROD, 9303), 0);
});

test('split view shows a second tab beside the active one', async () => {
  await sayfa().click('[data-eylem="ws-bol"]');
  await p.bekle('iki bölme', async () => (await sayfa().$$('.sekme-bolmesi:not([hidden])')).length === 2);
  assert.equal(await sayfa().evaluate(() => document.querySelector('[data-eylem="ws-bol"]').getAttribute('aria-pressed')), 'true');
  await sayfa().screenshot({ path: path.join(CIKTI, 'sekmeler-bolme.png') });
  // The partner's selector changes the partner.
  const secenekler = await sayfa().evaluate(() => [...document.querySelectorAll('[data-eylem="bolme-sec"] option')].map((o) => o.textContent));
  const aktif = await seciliBaslik();
  assert.deepEqual(secenekler, (await basliklar()).filter((b) => b !== aktif));
  await sayfa().click('[data-eylem="bolme-kapat"]');
  await p.bekle('tek bölme', async () => (await sayfa().$$('.sekme-bolmesi:not([hidden])')).length === 1);
  assert.equal(await sayfa().evaluate(() => document.querySelector('[data-eylem="ws-bol"]').getAttribute('aria-pressed')), 'false');
});

test('a worksheet with an open transaction moves to its window, commits there, and comes back with its text', async () => {
  await sayfa().click('[data-eylem="ws-yeni"]');
  await p.bekle('yeni worksheet', editorGorunur);
  await sayfa().select(gorunen('[data-eylem="ws-baglanti"]'), HR);
  await kos('insert into sayilar values (9303)');
  await p.bekle('işlem açık', async () => (await rozet()) !== null);
  const baslik = await seciliBaslik();
  const no = await sayfa().evaluate((s) => Number(document.querySelector(s).dataset.ws), gorunen('.worksheet'));
  await sekmeMenusu(baslik, 'ayir');
  const w = await pencereSayfasi(p.tarayici, `ws-${no}`);
  await p.bekle('sekme gitti', async () => !(await basliklar()).includes(baslik));
  // The window's worksheet keeps the session: it finds the transaction open.
  await p.bekle('pencerede işlem', () => w.evaluate(() => !!document.querySelector('.ws-rozet.islem-acik')), 30000);
  // The header carries the title and, as the worksheet was typed in, the dirty mark.
  assert.equal(await w.evaluate(() => document.querySelector('[data-eylem="wsp-baslik"]')?.textContent), `${baslik} ●`);
  assert.equal(await w.evaluate(() => document.querySelector('[data-eylem="ws-baglanti"]')?.value), HR);
  await p.bekle('pencerede editör', () => w.evaluate(() => !!window.__aktifEditor));
  await w.screenshot({ path: path.join(CIKTI, 'sekmeler-ayrik.png') });
  await w.click('[data-eylem="ws-commit"]');
  await p.bekle('pencerede commit', () => w.evaluate(() => !document.querySelector('.ws-rozet.islem-acik')));
  assert.equal(await dogrudanSay(HR, 9303), 1);

  await w.evaluate(() => {
    const e = window.__aktifEditor;
    e.setPosition(e.getModel().getFullModelRange().getEndPosition());
    e.focus();
  });
  await w.keyboard.type(' -- typed there');
  // The system's close button: the window is asked to close and sends its text before it goes.
  // The page goes with its window, so the call is not waited for inside it: the answer would
  // never come back over a closed target.
  await w
    .evaluate(() => void window.__tsvdlKopru.then((k) => k.pencereIslem('kapat', '', () => undefined)))
    .catch((e) => {
      if (!/Target closed|Session closed/.test(String(e?.message))) throw e;
    });
  await p.bekle('sekme döndü', async () => (await basliklar()).includes(baslik), 30000);
  assert.equal(await seciliBaslik(), baslik);
  await p.bekle('metni döndü', async () => (await editorMetni()) === 'insert into sayilar values (9303) -- typed there');
  assert.equal(await sayfa().evaluate((s) => document.querySelector(s)?.value, gorunen('[data-eylem="ws-baglanti"]')), HR);
});


test('after a restart the tabs come back with their texts, numbers and a bookmark on line 12', async () => {
  await sayfa().click('[data-eylem="ws-yeni"]');
  await p.bekle('yeni', async () => (await seciliBaslik()) !== null && /^Worksheet \d+$/.test(await seciliBaslik()));
  const baslik = await seciliBaslik();
  const no = await sayfa().evaluate((s) => Number(document.querySelector(s).dataset.ws), gorunen('.worksheet'));
  const satirlar = Array.from({ length: 15 }, (_, i) => `select ${i + 1} from dual;`).join('\n');
  await yaz(satirlar, 12);
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.press('F2');
  await sayfa().keyboard.up('Control');
  await p.bekle('yer imi', async () => (await metin(`.sekme.secili .sekme-yer-imi`)) === '1');
  const oncekiBasliklar = await basliklar();
  await p.bekle('kaydedildi', async () => (kalici(ev, 'acik-worksheetler') ?? []).some((k) => k.icerik === satirlar));
  // Quit without anything to ask: no transaction is open, no file is dirty.
  await menu('cik');
  const { kod } = await p.cikis;
  assert.equal(kod, 0);
  await p.tarayici.disconnect().catch(() => undefined);

  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  // The strip starts with the welcome tab (it is not saved), then the saved tabs in their order.
  const beklenen = ['Welcome', ...oncekiBasliklar.filter((b) => b !== 'Welcome')];
  await p.bekle('sekmeler geri', async () => (await basliklar().catch(() => [])).length === beklenen.length);
  assert.deepEqual(await basliklar(), beklenen);
  assert.equal(await seciliBaslik(), 'Welcome');
  await (await (await sekme(baslik)).$('[role="tab"]')).click();
  await p.bekle('metin geri', async () => (await editorMetni().catch(() => '')) === satirlar);
  assert.equal(await sayfa().evaluate((s) => Number(document.querySelector(s).dataset.ws), gorunen('.worksheet')), no);
  assert.equal(await metin('.sekme.secili .sekme-yer-imi'), '1');
  assert.deepEqual(
    await sayfa().evaluate((k) => (JSON.parse(localStorage.getItem('yer-imleri') ?? '{}')[k] ?? []).map((y) => y.satir), `ws:${no}`),
    [12],
  );
});

test('with the Welcome tab in front, go-to-line finds no editor in the worksheet hidden behind it', async () => {
  // The worksheet shown last keeps its drawn state behind the Welcome tab, its editor the one
  // focused last.
  await (await (await sekme('Welcome')).$('[role="tab"]')).click();
  await p.bekle('Welcome', async () => (await seciliBaslik()) === 'Welcome');
  await menu('satira-git');
  await p.bekle('uyarı', async () => (await mesajlar()).some((m) => m.startsWith('This works in a worksheet')));
  assert.equal(await sayfa().evaluate(() => document.activeElement?.closest('[hidden]') ?? null), null, 'the focus is not in a hidden tab');
});
