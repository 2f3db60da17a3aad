// End to end: the tab area's questions and paths in the real program against the simulated
// database seeded with HR's sources: closing an edited view asks and keeps or drops its draft,
// back and forward walk the places landed on, a palette source hit in a stand-alone procedure
// opens that procedure, and a statement picked from the history stays through a move into a
// window of its own and a restart.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kalici, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HR = `E2E${process.pid}-SekmeGecmisi`;
const ORTAM = () => ({ NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') });

let p;
let ev;
/** The worksheet the history test goes back and forward through. */
let gezilen = null;

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL', '200'], {
    env: { ...process.env, ...ORTAM() },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: HR }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const agac = `.baglanti-agaci[data-agac="${HR}"]`;
const tipSatiri = (t) => `${agac} .agac-tip[data-owner="HR"][data-tip="${t}"]`;
const objeSatiri = (t, n) => `${agac} .agac-satir[data-tip="${t}"][data-ad="${n}"], ${agac} .agac-satir[data-ad="${n}"]`;
const gorunen = (s) => `.sekme-bolmesi:not([hidden]) ${s}`;
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const basliklar = () => p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] .sekme-baslik')].map((e) => e.textContent));
const seciliBaslik = () => metin('[role="tablist"] [aria-selected="true"] .sekme-baslik');
const aktifSekme = () => p.sayfa.evaluate(() => document.querySelector('[role="tablist"] [aria-selected="true"]')?.closest('.sekme')?.dataset.sekmeId ?? null);
const taslaklar = async () => kalici(ev, 'kaynak-taslaklar') ?? {};
const GORUNUM_TASLAGI = `${HR}::HR.VIEW.EMP_DETAILS_VIEW`;

/** The text of the editor in the pane of one tab, shown or not. */
const sekmeMetni = (id) =>
  p.sayfa.evaluate((i) => {
    const kok = [...document.querySelectorAll('[data-sekme-icerik]')].find((b) => b.dataset.sekmeIcerik === i);
    const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
    return e ? e.getModel().getValue() : null;
  }, id);

/** The editor in the visible pane: its text and cursor line. */
const editor = () =>
  p.sayfa.evaluate(() => {
    const kok = document.querySelector('.sekme-bolmesi:not([hidden])');
    const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
    return e ? { metin: e.getModel().getValue(), satir: e.getPosition().lineNumber } : null;
  });

function olcumler(etiket) {
  let m = '';
  try {
    m = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
  } catch {
    return [];
  }
  return m.split('\n').filter((s) => s.split(' | ')[1] === etiket);
}

async function tus(t, ...degistiriciler) {
  for (const d of degistiriciler) await p.sayfa.keyboard.down(d);
  await p.sayfa.keyboard.press(t);
  for (const d of [...degistiriciler].reverse()) await p.sayfa.keyboard.up(d);
}

async function sekmeSec(baslik) {
  await p.sayfa.evaluate((b) => {
    const s = [...document.querySelectorAll('[role="tablist"] .sekme')].find((x) => x.querySelector('.sekme-baslik')?.textContent === b);
    s?.querySelector('[role="tab"]')?.click();
  }, baslik);
  await p.bekle(`${baslik} seçili`, async () => (await seciliBaslik()) === baslik);
}

/** The × of the tab with this title. */
async function sekmeKapat(baslik) {
  const kapat = await p.sayfa.evaluateHandle(
    (b) => [...document.querySelectorAll('[role="tablist"] .sekme')].find((x) => x.querySelector('.sekme-baslik')?.textContent === b)?.querySelector('.sekme-kapat'),
    baslik,
  );
  await kapat.asElement().click();
}

async function agactanAc(t, ad) {
  if (!(await var_(objeSatiri(t, ad)))) {
    await p.bekle(`${t} türü`, () => var_(tipSatiri(t)));
    await p.sayfa.click(tipSatiri(t));
    await p.bekle(ad, () => var_(objeSatiri(t, ad)));
  }
  await p.sayfa.click(objeSatiri(t, ad), { clickCount: 2 });
}

const soru = () =>
  p.sayfa.evaluate(() => {
    const d = document.querySelector('.onay-diyalogu');
    if (!d) return null;
    return {
      baslik: d.querySelector('.diyalog-baslik h2')?.textContent,
      mesaj: d.querySelector('.onay-mesaji')?.textContent,
      dugmeler: [...d.querySelectorAll('.diyalog-altlik button')].map((b) => [b.dataset.deger, b.textContent]),
      odak: document.activeElement?.dataset?.deger ?? null,
    };
  });

/** Puts a text into the visible worksheet's editor with the cursor on a line, keyboard in it. */
async function worksheeteYaz(icerik, satir, kolon = 1) {
  await p.bekle('worksheet editörü', async () => (await editor()) !== null);
  await p.sayfa.evaluate(
    (icerik, satir, kolon) => {
      const kok = document.querySelector('.sekme-bolmesi:not([hidden])');
      const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
      e.getModel().setValue(icerik);
      e.setPosition({ lineNumber: satir, column: kolon });
      e.focus();
    },
    icerik,
    satir,
    kolon,
  );
  await p.bekle('editörde odak', () => p.sayfa.evaluate(() => !!document.activeElement?.closest('.sekme-bolmesi:not([hidden]) .monaco-editor')));
}

/** A Ctrl+click on a word of the visible editor, as a user goes to its definition. */
async function kelimeyeCtrlTikla(satir, kolon) {
  const yer = await p.sayfa.evaluate(
    (satir, kolon) => {
      const kok = document.querySelector('.sekme-bolmesi:not([hidden])');
      const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
      e.revealLine(satir);
      const k = e.getScrolledVisiblePosition({ lineNumber: satir, column: kolon });
      const r = e.getDomNode().getBoundingClientRect();
      return { x: r.left + k.left + 2, y: r.top + k.top + k.height / 2 };
    },
    satir,
    kolon,
  );
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.mouse.click(yer.x, yer.y);
  await p.sayfa.keyboard.up('Control');
}

// ---------------------------------------------------------------- the tests

test('closing an edited view asks; Escape and Cancel keep the tab and its draft, discarding drops both', async () => {
  const once = olcumler('senkron_ui').length;
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('senkron bitti', () => olcumler('senkron_ui').length > once);
  await agactanAc('VIEW', 'EMP_DETAILS_VIEW');
  await p.bekle('görünüm sekmesi', async () => (await seciliBaslik()) === 'EMP_DETAILS_VIEW');
  await p.bekle('metin', async () => ((await editor())?.metin ?? '').length > 10);
  const asil = (await editor()).metin;
  await p.sayfa.click(gorunen('[data-eylem="kaynak-duzenle"]'));
  // typed at the end of the text, as the user edits it
  await p.sayfa.evaluate(() => {
    const kok = document.querySelector('.sekme-bolmesi:not([hidden])');
    const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
    e.setPosition(e.getModel().getFullModelRange().getEndPosition());
    e.focus();
  });
  await p.sayfa.keyboard.type(' -- x1');
  await p.bekle('kirli', () => var_('.sekme.secili .sekme-kirli'));
  await p.bekle('taslak yazıldı', async () => (await taslaklar())[GORUNUM_TASLAGI]?.metin?.endsWith(' -- x1'));

  const beklenenSoru = {
    baslik: 'Uncompiled changes',
    mesaj: 'EMP_DETAILS_VIEW has changes that were not compiled. Closing drops them; the kept draft is deleted too.',
    dugmeler: [
      ['vazgec', 'Cancel'],
      ['kapat', 'Discard and close'],
    ],
    odak: 'vazgec',
  };
  // the tab's ×: the question, Cancel focused; Tab stays inside the dialog; Escape cancels
  await sekmeKapat('EMP_DETAILS_VIEW');
  await p.bekle('soru', async () => (await soru()) !== null);
  await p.bekle('iptal odakta', async () => (await soru())?.odak === 'vazgec');
  assert.deepEqual(await soru(), beklenenSoru);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'sekme-derlenmemis-soru.png') });
  await tus('Tab');
  assert.equal((await soru()).odak, 'kapat');
  await tus('Tab', 'Shift');
  assert.equal((await soru()).odak, 'vazgec');
  await tus('Escape');
  await p.bekle('soru kapandı', async () => (await soru()) === null);
  assert.ok((await basliklar()).includes('EMP_DETAILS_VIEW'));
  assert.ok(await var_('.sekme.secili .sekme-kirli'));
  assert.ok((await taslaklar())[GORUNUM_TASLAGI]?.metin.endsWith(' -- x1'));

  // Ctrl+W asks the same; Cancel keeps everything
  await tus('w', 'Control');
  await p.bekle('soru', async () => (await soru()) !== null);
  assert.deepEqual((await soru()).dugmeler, beklenenSoru.dugmeler);
  await p.sayfa.click('.onay-diyalogu [data-deger="vazgec"]');
  await p.bekle('soru kapandı', async () => (await soru()) === null);
  assert.ok((await basliklar()).includes('EMP_DETAILS_VIEW'));
  assert.ok((await taslaklar())[GORUNUM_TASLAGI]?.metin.endsWith(' -- x1'));

  // Discard and close: the tab and the draft go
  await sekmeKapat('EMP_DETAILS_VIEW');
  await p.bekle('soru', async () => (await soru()) !== null);
  await p.sayfa.click('.onay-diyalogu [data-deger="kapat"]');
  await p.bekle('sekme kapandı', async () => !(await basliklar()).includes('EMP_DETAILS_VIEW'));
  // the draft's file is written by the back end once the page hands it over, after the tab is gone
  await p.bekle('taslak silindi', async () => (await taslaklar())[GORUNUM_TASLAGI] === undefined);

  // opened again it shows the database's text, clean
  await agactanAc('VIEW', 'EMP_DETAILS_VIEW');
  await p.bekle('görünüm sekmesi', async () => (await seciliBaslik()) === 'EMP_DETAILS_VIEW');
  await p.bekle('asıl metin', async () => (await editor())?.metin === asil);
  assert.equal(await var_('.sekme.secili .sekme-kirli'), false);
});

test('after go to definition, Ctrl+[ and Ctrl+] return to both places, stepping over a closed tab', async () => {
  // the worksheet the window started with: the place before the view in the history
  const ilk = await p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] .sekme')].map((x) => x.dataset.sekmeId).find((i) => i.startsWith('ws-')));
  // a new worksheet with the cursor on line 4, the view, the worksheet again: three landings
  await p.sayfa.click('[data-eylem="ws-yeni"]');
  await p.bekle('yeni worksheet', async () => (await aktifSekme()) !== ilk && (await aktifSekme())?.startsWith('ws-'));
  const ws = await aktifSekme();
  const wsBaslik = await seciliBaslik();
  gezilen = { id: ws, baslik: wsBaslik };
  await p.bekle('worksheet bağlı', () => p.sayfa.evaluate((b) => document.querySelector('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]')?.value === b, HR), 30000);
  const wsMetni = '-- bir\n-- iki\nbegin\n  p_iki;\nend;\n';
  await worksheeteYaz(wsMetni, 4, 3);
  await sekmeSec('EMP_DETAILS_VIEW');
  await sekmeSec(wsBaslik);
  await kelimeyeCtrlTikla(4, 4);
  await p.bekle('tanım sekmesi', async () => (await seciliBaslik()) === 'P_IKI');
  await p.bekle('yordam metni', async () => /PROCEDURE p_iki/i.test((await editor())?.metin ?? ''));
  const yordam = await aktifSekme();
  // the view, between the worksheet's two landings, closes
  await sekmeKapat('EMP_DETAILS_VIEW');
  await p.bekle('görünüm kapandı', async () => !(await basliklar()).includes('EMP_DETAILS_VIEW'));
  assert.equal(await aktifSekme(), yordam);

  await tus('[', 'Control');
  await p.bekle('worksheet geri', async () => (await aktifSekme()) === ws);
  await p.bekle('imleç 4. satırda', async () => (await editor())?.satir === 4);
  await p.bekle('worksheet editöründe odak', () => p.sayfa.evaluate(() => !!document.activeElement?.closest('.sekme-bolmesi:not([hidden]) .monaco-editor')));
  // back once more, from inside the worksheet's editor: past the closed view, to the tab before it
  await tus('[', 'Control');
  await p.bekle('daha geri', async () => (await aktifSekme()) === ilk);
  assert.ok(!(await basliklar()).includes('EMP_DETAILS_VIEW'));

  await tus(']', 'Control');
  await p.bekle('worksheet ileri', async () => (await aktifSekme()) === ws);
  await p.bekle('imleç 4. satırda', async () => (await editor())?.satir === 4);
  await p.bekle('worksheet editöründe odak', () => p.sayfa.evaluate(() => !!document.activeElement?.closest('.sekme-bolmesi:not([hidden]) .monaco-editor')));
  await tus(']', 'Control');
  await p.bekle('tanım ileri', async () => (await aktifSekme()) === yordam);
  // the keys pressed in the worksheet's editor moved between places and never indented its lines
  assert.equal(await sekmeMetni(ws), wsMetni);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'sekme-gecmisi-ileri.png') });

});

test('a jump with the go-to-line box is a place of its own: back returns to the line left', async () => {
  await sekmeSec(gezilen.baslik);
  await p.bekle('imleç 4. satırda', async () => (await editor())?.satir === 4);
  await p.bekle('worksheet editöründe odak', () => p.sayfa.evaluate(() => !!document.activeElement?.closest('.sekme-bolmesi:not([hidden]) .monaco-editor')));
  await tus('g', 'Control');
  await p.bekle('satıra git kutusu', () => var_('.quick-input-widget input'));
  await p.bekle('kutuda odak', () => p.sayfa.evaluate(() => !!document.activeElement?.closest('.quick-input-widget')));
  await p.sayfa.keyboard.type('2');
  await tus('Enter');
  await p.bekle('2. satır', async () => (await editor())?.satir === 2);
  await tus('[', 'Control');
  await p.bekle('geri: 4. satır', async () => (await editor())?.satir === 4);
  assert.equal(await aktifSekme(), gezilen.id);
  await tus(']', 'Control');
  await p.bekle('ileri: 2. satır', async () => (await editor())?.satir === 2);
  assert.equal(await aktifSekme(), gezilen.id);
});

test('a palette source hit in a stand-alone procedure opens that procedure', async () => {
  await sekmeKapat('P_IKI');
  await p.bekle('yordam kapandı', async () => !(await basliklar()).includes('P_IKI'));
  await tus('p', 'Control');
  await p.bekle('palet', () => var_('.palet .palet-girdi'));
  await p.bekle('girdi odakta', () => p.sayfa.evaluate(() => document.activeElement?.classList.contains('palet-girdi')));
  await p.sayfa.keyboard.type('k:p_iki');
  await p.bekle('P_IKI bulundu', async () => (await p.sayfa.evaluate(() => [...document.querySelectorAll('.palet-satir .palet-ad')].map((e) => e.textContent))).includes('P_IKI'));
  await p.bekle('veritabanı araması bitti', async () => !(await var_('.palet .palet-db-ariyor')));
  const adlar = await p.sayfa.evaluate(() => [...document.querySelectorAll('.palet-satir .palet-ad')].map((e) => e.textContent));
  for (let i = 0; i < adlar.indexOf('P_IKI'); i++) await tus('ArrowDown');
  await tus('Enter');
  await p.bekle('palet kapandı', async () => !(await var_('.palet')));
  await p.bekle('yordam sekmesi', () => var_('.sekme-bolmesi:not([hidden]) .kaynak-sekmesi[data-kaynak="HR.PROCEDURE.P_IKI"] .monaco-editor'));
  assert.equal(await seciliBaslik(), 'P_IKI');
  assert.match((await editor()).metin, /PROCEDURE p_iki IS/i);
  assert.equal(await var_('.kaynak-sekmesi[data-kaynak="HR.PACKAGE BODY.P_IKI"]'), false);
});

test('a statement picked from the history stays in the worksheet through a window of its own and a restart', async () => {
  await p.sayfa.click('[data-eylem="ws-yeni"]');
  await p.bekle('yeni worksheet', async () => (await aktifSekme())?.startsWith('ws-'));
  const id = await aktifSekme();
  const baslik = await seciliBaslik();
  await p.bekle('worksheet bağlı', () => p.sayfa.evaluate((b) => document.querySelector('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]')?.value === b, HR), 30000);
  await worksheeteYaz('select 42 as cevap from dual', 1);
  const kosu = () => p.sayfa.evaluate(() => Number(document.querySelector('.sekme-bolmesi:not([hidden]) .worksheet')?.dataset.kosu ?? 0));
  const once = await kosu();
  await p.sayfa.click(gorunen('[data-eylem="ws-calistir"]'));
  await p.bekle('koşu bitti', async () => (await kosu()) > once && !(await var_(gorunen('.worksheet[data-kosuyor="true"]'))), 30000);

  await worksheeteYaz('select 1 from dual', 1);
  await p.sayfa.click(gorunen('[data-eylem="ws-gecmis"]'));
  const satir = '.gecmis-satiri';
  await p.bekle('geçmiş', async () => (await p.sayfa.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), satir)).some((m) => m.includes('select 42 as cevap from dual')));
  const secilen = await p.sayfa.evaluateHandle((s) => [...document.querySelectorAll(s)].find((e) => e.textContent.includes('select 42 as cevap from dual')), satir);
  await secilen.asElement().click({ clickCount: 2 });
  const beklenen = 'select 1 from dual;\n\nselect 42 as cevap from dual';
  await p.bekle('eklendi', async () => (await editor())?.metin === beklenen);
  // the saved list has it, with nothing typed after the pick
  const kayitli = async () => (kalici(ev, 'acik-worksheetler') ?? []).find((k) => k.baslik === baslik)?.icerik ?? null;
  await p.bekle('kayıtlı metin', async () => (await kayitli()) === beklenen);

  // moved into a window of its own, the worksheet shows the picked statement there
  const no = await p.sayfa.evaluate(() => Number(document.querySelector('.sekme-bolmesi:not([hidden]) .worksheet').dataset.ws));
  await p.sayfa.evaluate((i) => {
    const s = [...document.querySelectorAll('[role="tablist"] .sekme')].find((x) => x.dataset.sekmeId === i);
    s.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 200, clientY: 60 }));
  }, id);
  await p.bekle('sekme menüsü', () => var_('.sekme-menusu [data-menu="ayir"]'));
  await p.sayfa.click('.sekme-menusu [data-menu="ayir"]');
  const w = await pencereSayfasi(p.tarayici, `ws-${no}`);
  await p.bekle('penceredeki metin', () => w.evaluate((m) => window.__aktifEditor?.getModel().getValue() === m, beklenen).catch(() => false), 30000);
  await p.bekle('sekme ayrıldı', async () => !(await basliklar()).includes(baslik));
  await p.bekle('ayrık kayıtlı', async () => (await kayitli()) === beklenen);

  // a restart restores it with the picked statement
  p.surec.kill('SIGTERM');
  const bitti = await Promise.race([p.cikis.then(() => true), new Promise((coz) => setTimeout(() => coz(false), 20000))]);
  assert.ok(bitti, 'the program ends on SIGTERM');
  await p.tarayici.disconnect().catch(() => undefined);
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await p.bekle('sekme geri', async () => (await basliklar().catch(() => [])).includes(baslik), 60000);
  await sekmeSec(baslik);
  await p.bekle('geri yüklenen metin', async () => (await editor())?.metin === beklenen, 30000);
});
