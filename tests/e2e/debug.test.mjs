// End to end: debugging from the worksheet in the real program against the simulated database,
// seeded with HR's package PKG_DONGU: a breakpoint set in the package body's gutter, the start
// form and the compile question, the stop with watches and an assignment, the steps, the call
// stack, the end with its output and the offer to compile back, a declined compile, a start that
// fails after compiling, a stopped run, a breakpoint set in a body the palette opened on SYSTEM
// named in HR's start form, no step sent without a key over reopened body tabs and repeated
// starts, SCOTT without the right, and a reload that leaves a run without its page (as a
// language switch does).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HR = `E2E${process.pid}-DebugHr`;
const SC = `E2E${process.pid}-DebugScott`;
const SYS = `E2E${process.pid}-DebugSys`;
const ORTAM = () => ({ NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') });
// The body line inside the loop of yaz: v_toplam := v_toplam + kare(i);
const BP_SATIRI = 11;
const BLOK = 'select 1 from dual;\n\nBEGIN\n  pkg_dongu.yaz(2);\nEND;\n';

let p;
let ev;

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL', '200'], { env: { ...process.env, ...ORTAM() }, stdio: ['ignore', 'ignore', 'inherit'] });
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: SC, kullanici: 'scott', sifre: 'tiger', tip: 'dev' },
    { ad: SYS, kullanici: 'system', sifre: 'manager', tip: 'dev' },
  ]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) for (const ad of [HR, SC, SYS]) await p.cagir('baglanti_sil', { ad }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const agac = `.baglanti-agaci[data-agac="${HR}"]`;
const tip = (t) => `${agac} .agac-tip[data-owner="HR"][data-tip="${t}"]`;
const obje = (t, n) => `${agac} .agac-satir[data-tip="${t}"][data-ad="${n}"], ${agac} .agac-satir[data-ad="${n}"]`;
const gorunen = (s) => `.sekme-bolmesi:not([hidden]) ${s}`;
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const seciliBaslik = () => metin('[role="tablist"] [aria-selected="true"] .sekme-baslik');
const kaynakEditoru = gorunen('.kaynak-sekmesi .monaco-editor');
/** The bottom panel's tab opened (and drawn), then its lines read. */
const altSekmesi = (sekme, satir) =>
  p.sayfa.evaluate(
    async (sekme, satir) => {
      const t = document.querySelector(`.alt-sekmeler [data-sekme="${sekme}"]`);
      if (t?.getAttribute('aria-selected') !== 'true') {
        t?.click();
        await new Promise((coz) => requestAnimationFrame(coz));
      }
      return [...document.querySelectorAll(satir)].map((m) => m.textContent);
    },
    sekme,
    satir,
  );
const mesajlar = () => altSekmesi('mesajlar', '.alt-mesaj .alt-metin');
const ciktiSatirlari = () => altSekmesi('cikti', '.alt-cikti .alt-metin');
const konum = () => metin('[data-debug-konum]');
const durdu = () => p.sayfa.evaluate(() => document.querySelector('.debug-cubugu')?.dataset.debugDurum === 'Durdu');
const degisken = (ad) => metin(`[data-izleme="${ad}"] [data-deger]`);

async function tikla(s) {
  await p.bekle(s, () => var_(s));
  await p.sayfa.click(s);
}

/** The line numbers the editor under `kok` marks with a class. */
const isaretliSatirlar = (kok, sinif) =>
  p.sayfa.evaluate(
    (k, s) => {
      const el = document.querySelector(k);
      const e = [...(window.__editorler ?? [])].find((x) => el?.contains(x.getDomNode()));
      if (!e) return null;
      return e
        .getModel()
        .getAllDecorations()
        .filter((d) => (d.options.glyphMarginClassName ?? '').split(' ').includes(s) || (d.options.className ?? '').split(' ').includes(s))
        .map((d) => d.range.startLineNumber)
        .sort((a, b) => a - b);
    },
    kok,
    sinif,
  );

/** Clicks the glyph margin of a line of the editor under `kok`, as the user does. */
async function kenaraTikla(kok, satir) {
  const yer = await p.sayfa.evaluate(
    (k, n) => {
      const el = document.querySelector(k);
      const e = [...(window.__editorler ?? [])].find((x) => el?.contains(x.getDomNode()));
      e.revealLineInCenter(n);
      const poz = e.getScrolledVisiblePosition({ lineNumber: n, column: 1 });
      const r = e.getDomNode().getBoundingClientRect();
      const d = e.getLayoutInfo();
      return { x: r.left + d.glyphMarginLeft + d.glyphMarginWidth / 2, y: r.top + poz.top + poz.height / 2 };
    },
    kok,
    satir,
  );
  await p.sayfa.mouse.click(yer.x, yer.y);
}

async function baglanVeSenkronla() {
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('ağaç', () => var_(`${agac} .agac-owner`), 120000);
}

async function govdeyiAc() {
  if (!(await var_(obje('PACKAGE BODY', 'PKG_DONGU')))) {
    await p.bekle('gövde türü', () => var_(tip('PACKAGE BODY')), 120000);
    await p.sayfa.click(tip('PACKAGE BODY'));
    await p.bekle('PKG_DONGU', () => var_(obje('PACKAGE BODY', 'PKG_DONGU')));
  }
  await p.sayfa.click(obje('PACKAGE BODY', 'PKG_DONGU'), { clickCount: 2 });
  await p.bekle('gövde sekmesi', async () => (await seciliBaslik()) === 'PKG_DONGU (body)');
  await p.bekle('gövde metni', () => p.sayfa.evaluate((s) => !!document.querySelector(s), kaynakEditoru));
}

/** A new worksheet on the connection with the text, the block selected. */
async function worksheetHazirla(baglanti, icerik, secili = 'BEGIN') {
  await p.sayfa.click('[data-eylem="ws-yeni"]');
  await p.bekle('worksheet', () => p.sayfa.evaluate(() => !!window.__aktifEditor && !!document.querySelector('.sekme-bolmesi:not([hidden]) .worksheet')));
  await p.sayfa.select(gorunen('[data-eylem="ws-baglanti"]'), baglanti);
  await p.sayfa.evaluate(
    (icerik, secili) => {
      const e = window.__aktifEditor;
      e.getModel().setValue(icerik);
      const bas = e.getModel().getPositionAt(icerik.indexOf(secili));
      const son = e.getModel().getFullModelRange().getEndPosition();
      e.setSelection({ startLineNumber: bas.lineNumber, startColumn: bas.column, endLineNumber: son.lineNumber, endColumn: son.column });
      e.focus();
    },
    icerik,
    secili,
  );
}

async function ekranGoruntusu(ad) {
  for (const tema of ['acik', 'koyu']) {
    await p.sayfa.evaluate((t) => (t === 'koyu' ? document.documentElement.setAttribute('data-tema', 'koyu') : document.documentElement.removeAttribute('data-tema')), tema);
    await p.sayfa.screenshot({ path: path.join(CIKTI, `debug-${ad}-${tema}.png`) });
  }
  await p.sayfa.evaluate(() => document.documentElement.removeAttribute('data-tema'));
}

const debugDugmesi = () => p.sayfa.evaluate((s) => {
  const d = document.querySelector(s);
  return d ? { kapali: d.disabled, ipucu: d.title } : null;
}, gorunen('[data-eylem="ws-debug"]'));

async function baslatVeDerle({ onayla = true, ilkSatir = false } = {}) {
  await p.bekle('Debug açık', async () => (await debugDugmesi())?.kapali === false);
  await p.sayfa.click(gorunen('[data-eylem="ws-debug"]'));
  await p.bekle('başlatma formu', () => var_('.debug-baslat'));
  if (ilkSatir) await p.sayfa.click('[data-eylem="debug-ilk-satir"]');
  await p.sayfa.click('[data-eylem="debug-baslat"]');
  if (onayla === null) return;
  await p.bekle('derleme sorusu', () => var_('.debug-derleme'), 60000);
  await p.sayfa.click(onayla ? '[data-eylem="debug-derleme-tamam"]' : '[data-eylem="debug-derlemeden"]');
}


/**
 * From here on the page's calls of the debugger are recorded, in order, with the key presses
 * that reached the window: a step the page sends shows up in `adimlar()`.
 */
async function cagrilariKaydet() {
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    window.__e2eDebug = [];
    if (!k.__e2eSarili) {
      const asil = k.invoke.bind(k);
      const adimNolari = new Set();
      k.invoke = (...a) => {
        if (a[1] === 'debug_adim') adimNolari.add(a[0]);
        if (a[1] === 'debug_adim' || a[1] === 'debug_durum') window.__e2eDebug?.push(a[1] === 'debug_adim' ? `adim:${JSON.parse(a[2]).mod}` : 'durum');
        return asil(...a);
      };
      // a step's answer, which brings its stop
      k.yanit.connect((n) => {
        if (adimNolari.delete(n)) window.__e2eDebug?.push('adim-yaniti');
      });
      k.__e2eSarili = true;
    }
  });
}
const kayitlar = () => p.sayfa.evaluate(() => [...(window.__e2eDebug ?? [])]);
const adimlar = async () => (await kayitlar()).filter((x) => x.startsWith('adim:'));
const adimYanitlari = async () => (await kayitlar()).filter((x) => x === 'adim-yaniti').length;

/** Starts the block of the shown worksheet; answers a compile question with yes. */
async function baslat() {
  await p.bekle('Debug açık', async () => (await debugDugmesi())?.kapali === false);
  await p.sayfa.click(gorunen('[data-eylem="ws-debug"]'));
  await p.bekle('başlatma formu', () => var_('.debug-baslat'));
  await p.sayfa.click('[data-eylem="debug-baslat"]');
  await p.bekle('duruş ya da derleme sorusu', async () => (await var_('.debug-derleme')) || (await durdu()), 60000);
  if (!(await var_('.debug-derleme'))) return false;
  await p.sayfa.click('[data-eylem="debug-derleme-tamam"]');
  return true;
}

/** Closes every tab of PKG_DONGU's body by its close button. */
async function govdeSekmeleriniKapat() {
  const acik = () => p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] .sekme-baslik')].filter((e) => e.textContent === 'PKG_DONGU (body)').length);
  while ((await acik()) > 0) {
    const once = await acik();
    await p.sayfa.evaluate(() => {
      const b = [...document.querySelectorAll('[role="tablist"] .sekme-baslik')].find((e) => e.textContent === 'PKG_DONGU (body)');
      b.closest('[role="tab"]').parentElement.querySelector('.sekme-kapat').click();
    });
    await p.bekle('gövde kapandı', async () => (await acik()) < once);
  }
}

async function paletiAc() {
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('p');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('palet', () => var_('.palet .palet-girdi'));
}

// ---------------------------------------------------------------- the tests

test('a breakpoint in the body, the compile question, a stop with watches, steps, the stack and the end', async () => {
  await baglanVeSenkronla();
  await govdeyiAc();
  await kenaraTikla(kaynakEditoru, BP_SATIRI);
  await p.bekle('breakpoint işareti', async () => JSON.stringify(await isaretliSatirlar(kaynakEditoru, 'bp-glyph')) === JSON.stringify([BP_SATIRI]));
  // the left panel's box lists it
  await menuSec(p.sayfa, 'panel-breakpoints');
  await p.bekle('kutu', () => var_(`[data-bp="HR.PKG_DONGU.PACKAGE BODY:${BP_SATIRI}"]`));

  await worksheetHazirla(HR, BLOK);
  await p.bekle('Debug açık', async () => (await debugDugmesi())?.kapali === false);
  assert.match((await debugDugmesi()).ipucu, /^Debug \(Ctrl\+Shift\+F9\)$/);
  await p.sayfa.click(gorunen('[data-eylem="ws-debug"]'));
  await p.bekle('başlatma formu', () => var_('.debug-baslat'));
  assert.equal(await metin('[data-debug-blok]'), 'BEGIN\n  pkg_dongu.yaz(2);\nEND;');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-bp-sayisi]').dataset.bpSayisi), '1');
  await ekranGoruntusu('baslat');
  await p.sayfa.click('[data-eylem="debug-baslat"]');
  await p.bekle('derleme sorusu', () => var_('.debug-derleme'), 60000);
  assert.deepEqual(await p.sayfa.evaluate(() => [...document.querySelectorAll('.debug-derleme [data-birim]')].map((b) => b.dataset.birim)), ['HR.PKG_DONGU.PACKAGE BODY']);
  await ekranGoruntusu('derleme');
  await p.sayfa.click('[data-eylem="debug-derleme-tamam"]');

  // stopped at the breakpoint: the body's tab shows the stop line
  await p.bekle('breakpoint durağı', async () => (await durdu()) && (await konum())?.startsWith(`HR.PKG_DONGU:${BP_SATIRI} `), 60000);
  await p.bekle('gövde sekmesi öne', async () => (await seciliBaslik()) === 'PKG_DONGU (body)');
  await p.bekle('duruş çizgisi', async () => JSON.stringify(await isaretliSatirlar(kaynakEditoru, 'debug-duran-glyph')) === JSON.stringify([BP_SATIRI]));

  // two watches, one assigned
  await tikla('.alt-sekmeler [data-sekme="degiskenler"]');
  for (const ad of ['v_toplam', 'p_adet']) {
    await p.sayfa.type('[data-eylem="debug-izleme-ad"]', ad);
    await p.sayfa.keyboard.press('Enter');
  }
  await p.bekle('değerler', async () => (await degisken('v_toplam')) === '0' && (await degisken('p_adet')) === '2');
  await p.sayfa.click('[data-izleme="v_toplam"] [data-eylem="debug-deger-degistir"]');
  await p.bekle('değer alanı', () => var_('[data-eylem="debug-deger-ifade"]'));
  await p.sayfa.evaluate(() => {
    const i = document.querySelector('[data-eylem="debug-deger-ifade"]');
    i.select();
  });
  await p.sayfa.type('[data-eylem="debug-deger-ifade"]', '100');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('atandı', async () => (await degisken('v_toplam')) === '100');
  await ekranGoruntusu('durak-degiskenler');

  // into kare, out of it, over the next line: each with its key
  await p.sayfa.keyboard.press('F11');
  await p.bekle('kare içinde', async () => (await durdu()) && /^HR\.PKG_DONGU:[2-4] /.test((await konum()) ?? ''), 30000);
  await p.sayfa.keyboard.down('Shift');
  await p.sayfa.keyboard.press('F11');
  await p.sayfa.keyboard.up('Shift');
  await p.bekle('kareden çıktı', async () => (await durdu()) && /^HR\.PKG_DONGU:1[0-2] /.test((await konum()) ?? ''), 30000);
  const once = await konum();
  await p.sayfa.click('[data-eylem="debug-atla"]');
  await p.bekle('üzerinden geçti', async () => (await durdu()) && (await konum()) !== once, 30000);

  // the stack: the user's block below the package; its frame opens the worksheet line
  await tikla('.alt-sekmeler [data-sekme="yigin"]');
  await p.bekle('yığın', async () => (await p.sayfa.evaluate(() => document.querySelectorAll('[data-eylem="debug-cerceve"]').length)) >= 2);
  const cerceveler = await p.sayfa.evaluate(() => [...document.querySelectorAll('[data-eylem="debug-cerceve"]')].map((b) => b.textContent));
  assert.match(cerceveler[0], /^HR\.PKG_DONGU:\d+$/);
  await ekranGoruntusu('yigin');
  await p.sayfa.evaluate(() => [...document.querySelectorAll('[data-eylem="debug-cerceve"]')].find((b) => b.textContent.startsWith('block:'))?.click());
  await p.bekle('worksheet öne', () => var_(gorunen('.worksheet')));

  // the breakpoint goes from the left panel, then the run goes on to its end
  await p.sayfa.click(`[data-bp="HR.PKG_DONGU.PACKAGE BODY:${BP_SATIRI}"] [data-eylem="bp-sil"]`);
  await p.sayfa.keyboard.press('F8');
  await p.bekle('bitti', async () => !(await var_('.debug-cubugu')), 60000);
  await p.bekle('çıktı', async () => (await ciktiSatirlari()).includes('toplam 105'));
  assert.deepEqual((await ciktiSatirlari()).slice(-3), ['1: 1', '2: 4', 'toplam 105']);
  assert.ok((await mesajlar()).some((m) => /^The debug run ended after \d/.test(m)), JSON.stringify(await mesajlar()));
  // F8 is the statement key again
  assert.equal(await var_('.alt-sekmeler [data-sekme="degiskenler"]'), false);

  // compiling back with the earlier settings
  await p.bekle('geri derleme teklifi', () => var_('.debug-geri-derle'));
  await ekranGoruntusu('bitis');
  await p.sayfa.click('[data-eylem="debug-geri-derle"]');
  await p.bekle('geri derlendi', async () => !(await var_('.debug-geri-derle')) && (await mesajlar()).some((m) => m.includes('compiled back')), 60000);
  const ayar = await p.cagir('ws_calistir', { baglanti: HR, ws: 91, sql: "select plsql_debug || '/' || plsql_optimize_level a from all_plsql_object_settings where owner = 'HR' and name = 'PKG_DONGU' and type = 'PACKAGE BODY'", degiskenler: {}, onayli: true });
  assert.equal(JSON.stringify(ayar.govde.satirlar).includes('FALSE/2'), true, JSON.stringify(ayar.govde));
});

test('declining the compile passes the breakpoint and ends', async () => {
  await p.bekle('gövde', () => var_(obje('PACKAGE BODY', 'PKG_DONGU')));
  await p.sayfa.click(obje('PACKAGE BODY', 'PKG_DONGU'), { clickCount: 2 });
  await p.bekle('gövde sekmesi', async () => (await seciliBaslik()) === 'PKG_DONGU (body)');
  await kenaraTikla(kaynakEditoru, BP_SATIRI);
  await p.bekle('breakpoint', async () => JSON.stringify(await isaretliSatirlar(kaynakEditoru, 'bp-glyph')) === JSON.stringify([BP_SATIRI]));
  await worksheetHazirla(HR, BLOK);
  const onceki = (await ciktiSatirlari()).length;
  await baslatVeDerle({ onayla: false });
  await p.bekle('bitti', async () => (await mesajlar()).filter((m) => m.startsWith('The debug run ended')).length >= 2, 60000);
  assert.deepEqual((await ciktiSatirlari()).slice(onceki), ['1: 1', '2: 4', 'toplam 5']);
  assert.equal(await var_('.debug-geri-derle'), false);
});

test('a start that fails after compiling offers to compile back', async () => {
  // a condition false at every pass: the block runs to its error
  await tikla(`[data-bp="HR.PKG_DONGU.PACKAGE BODY:${BP_SATIRI}"] [data-eylem="bp-kosul"]`);
  await p.bekle('koşul alanı', () => var_('[data-eylem="bp-kosul-metin"]'));
  await p.sayfa.type('[data-eylem="bp-kosul-metin"]', 'p_adet > 5');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('koşul', async () => (await metin(`[data-bp="HR.PKG_DONGU.PACKAGE BODY:${BP_SATIRI}"] [data-eylem="bp-kosul"]`)) === 'p_adet > 5');
  await worksheetHazirla(HR, "BEGIN\n  pkg_dongu.yaz(2);\n  raise_application_error(-20001, 'patladi');\nEND;");
  await baslatVeDerle({ onayla: true });
  await p.bekle('teklif', () => var_('.debug-geri-derle'), 60000);
  assert.match(await metin('.debug-geri-derle .diyalog-icerik p'), /ORA-20001/);
  await p.sayfa.click('[data-eylem="debug-geri-derle"]');
  await p.bekle('geri derlendi', async () => !(await var_('.debug-geri-derle')));
  // the form says the start failed, without the markers
  await p.bekle('form hatası', () => var_('.debug-baslat .debug-hata'));
  assert.doesNotMatch(await metin('.debug-baslat .debug-hata'), /\u001f|DERLENEN/);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('form kapandı', async () => !(await var_('.debug-baslat')));
  await p.sayfa.click(`[data-bp="HR.PKG_DONGU.PACKAGE BODY:${BP_SATIRI}"] [data-eylem="bp-sil"]`);
});

test('stopping a run from the toolbar', async () => {
  await worksheetHazirla(HR, BLOK);
  await baslatVeDerle({ onayla: false, ilkSatir: true });
  // the block's first executable line is its line 2, on worksheet line 4 (the block starts on line 3)
  await p.bekle('ilk satırda', async () => (await durdu()) && (await konum())?.startsWith('block:2 '), 60000);
  await p.bekle('duruş çizgisi', async () => JSON.stringify(await isaretliSatirlar(gorunen('.worksheet .monaco-editor'), 'debug-duran-glyph')) === JSON.stringify([4]));
  await p.sayfa.click('[data-eylem="debug-durdur"]');
  await p.bekle('durduruldu', async () => !(await var_('.debug-cubugu')) && (await mesajlar()).includes('The debug run was stopped.'));
  assert.equal((await p.cagir('debug_durum', { baglanti: HR })).govde, null);
});

test('a block with bind variables is refused in the start form before anything is compiled', async () => {
  await worksheetHazirla(HR, 'BEGIN\n  pkg_dongu.yaz(:adet);\nEND;');
  await p.bekle('Debug açık', async () => (await debugDugmesi())?.kapali === false);
  await p.sayfa.click(gorunen('[data-eylem="ws-debug"]'));
  await p.bekle('başlatma formu', () => var_('.debug-baslat'));
  await p.sayfa.click('[data-eylem="debug-baslat"]');
  await p.bekle('form hatası', () => var_('.debug-baslat .debug-hata'), 60000);
  assert.equal(
    await metin('.debug-baslat .debug-hata'),
    'Debugging did not start: The debug block uses bind variables (:ADET), which a debug run cannot give values to — write their values or local variables in their place',
  );
  assert.equal(await var_('.debug-derleme'), false, 'no compile question');
  assert.equal(await var_('.debug-cubugu'), false, 'no run');
  assert.equal((await p.cagir('debug_durum', { baglanti: HR })).govde, null);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('form kapandı', async () => !(await var_('.debug-baslat')));
});

test('a breakpoint set in a body the palette opened on SYSTEM is named in HR\'s start form as not sent', async () => {
  await baglantiyiAc(p.sayfa, SYS);
  await p.bekle('SYSTEM ağacı', () => var_(`.baglanti-agaci[data-agac="${SYS}"] .agac-owner`), 120000);
  // the palette searches the active connection, SYSTEM: the specification and the body are two
  // rows told apart by their type, and the header says where they open
  await paletiAc();
  await p.sayfa.keyboard.type('pkg_dongu');
  const satirlar = () =>
    p.sayfa.evaluate(() => [...document.querySelectorAll('.palet-satir')].map((e) => ['.palet-ad', '.palet-tip', '.palet-owner'].map((s) => e.querySelector(s)?.textContent)));
  await p.bekle('iki satır', async () => (await satirlar()).filter((r) => r[0] === 'PKG_DONGU').length === 2, 30000);
  assert.deepEqual((await satirlar()).filter((r) => r[0] === 'PKG_DONGU').sort((a, b) => a[1].localeCompare(b[1])), [
    ['PKG_DONGU', 'PACKAGE', 'HR'],
    ['PKG_DONGU', 'PACKAGE BODY', 'HR'],
  ]);
  assert.ok((await metin('.palet-baslik')).endsWith(` · opens on ${SYS}`), await metin('.palet-baslik'));
  await ekranGoruntusu('palet-tip-baglanti');
  await p.sayfa.evaluate(() => [...document.querySelectorAll('.palet-satir')].find((e) => e.querySelector('.palet-tip')?.textContent === 'PACKAGE BODY').click());
  await p.bekle('gövde sekmesi', async () => (await seciliBaslik()) === 'PKG_DONGU (body)');
  await p.bekle('gövde metni', () => var_(kaynakEditoru));
  await kenaraTikla(kaynakEditoru, BP_SATIRI);
  await p.bekle('breakpoint', async () => JSON.stringify(await isaretliSatirlar(kaynakEditoru, 'bp-glyph')) === JSON.stringify([BP_SATIRI]));
  // the run on HR sends none of it, and its form says so
  await worksheetHazirla(HR, BLOK);
  await p.bekle('Debug açık', async () => (await debugDugmesi())?.kapali === false);
  await p.sayfa.click(gorunen('[data-eylem="ws-debug"]'));
  await p.bekle('başlatma formu', () => var_('.debug-baslat'));
  assert.equal(await metin('.debug-bp-sayisi'), 'Breakpoints sent: 0');
  assert.deepEqual(await p.sayfa.$$eval('.debug-bp-baska li', (l) => l.map((e) => e.textContent)), [
    `Breakpoints on HR.PKG_DONGU set under ${SYS} are not sent: 1. Set them in a source view opened on ${HR}.`,
  ]);
  await ekranGoruntusu('baslat-baska-baglanti');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('form kapandı', async () => !(await var_('.debug-baslat')));
  await p.sayfa.click(`[data-bp="HR.PKG_DONGU.PACKAGE BODY:${BP_SATIRI}"] [data-eylem="bp-sil"]`);
  await p.bekle('silindi', async () => !(await var_(`[data-bp="HR.PKG_DONGU.PACKAGE BODY:${BP_SATIRI}"]`)));
  await govdeSekmeleriniKapat();
  // SYSTEM's tree goes with its connection: HR's is the left panel's again
  await p.sayfa.click(`.sp-satir[data-baglanti="${SYS}"]`, { button: 'right' });
  await tikla('.sp-menu [data-eylem="kes"]');
  await p.bekle('SYSTEM kesildi', async () => {
    if (await var_('.onay-diyalogu [data-deger="evet"]')) await p.sayfa.click('.onay-diyalogu [data-deger="evet"]').catch(() => undefined);
    return !(await var_(`.sp-satir[data-baglanti="${SYS}"] .durum-nokta.bagli`));
  });
});

test('no step is sent without a key, over reopened body tabs and repeated starts', async () => {
  // HR's body with its breakpoint
  await govdeyiAc();
  await kenaraTikla(kaynakEditoru, BP_SATIRI);
  await p.bekle('breakpoint', async () => JSON.stringify(await isaretliSatirlar(kaynakEditoru, 'bp-glyph')) === JSON.stringify([BP_SATIRI]));
  await cagrilariKaydet();
  for (let tur = 0; tur < 3; tur++) {
    // the body tab closed, then opened afresh: from the tree, or (every other round) by the stop
    await govdeSekmeleriniKapat();
    if (tur % 2 === 0) await govdeyiAc();
    await worksheetHazirla(HR, BLOK);
    const wsBaslik = await seciliBaslik();
    const once = (await adimlar()).length;
    const derlendi = await baslat();
    await p.bekle('breakpointte', async () => (await durdu()) && (await konum())?.startsWith(`HR.PKG_DONGU:${BP_SATIRI} `), 60000);
    await p.bekle('gövde öne geldi', async () => (await seciliBaslik()) === 'PKG_DONGU (body)');
    // the window polls the stopped run a few times: nothing steps meanwhile
    const durusta = (await kayitlar()).length;
    await p.bekle('yoklamalar', async () => (await kayitlar()).slice(durusta).filter((x) => x === 'durum').length >= 4);
    assert.deepEqual((await adimlar()).slice(once), [], `round ${tur}: a step without a key`);
    // the worksheet editor's own "Run" (its menu names the run key, which the run has taken for
    // its continue) does not step either
    await p.sayfa.evaluate((b) => [...document.querySelectorAll('[role="tablist"] .sekme-baslik')].find((e) => e.textContent === b).click(), wsBaslik);
    await p.bekle('worksheet öne geldi', async () => (await seciliBaslik()) === wsBaslik);
    await p.sayfa.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 1, column: 3 }));
    const satir1 = await p.sayfa.evaluate(() => {
      const e = window.__aktifEditor;
      const poz = e.getScrolledVisiblePosition({ lineNumber: 1, column: 3 });
      const r = e.getDomNode().getBoundingClientRect();
      return { x: r.left + e.getLayoutInfo().contentLeft + poz.left, y: r.top + poz.top + poz.height / 2 };
    });
    await p.sayfa.mouse.click(satir1.x, satir1.y, { button: 'right' });
    await tikla('.editor-baglam-menusu [data-eylem="calistir"]');
    const menuden = (await kayitlar()).length;
    await p.bekle('yoklamalar', async () => (await kayitlar()).slice(menuden).filter((x) => x === 'durum').length >= 4);
    assert.deepEqual((await adimlar()).slice(once), [], `round ${tur}: the editor's Run stepped`);
    assert.equal(await durdu(), true);
    // one press of the continue key is one step: the loop's second pass stops again
    const yanitlar = await adimYanitlari();
    await p.sayfa.keyboard.press('F8');
    await p.bekle('ikinci geçiş', async () => (await adimYanitlari()) === yanitlar + 1 && (await durdu()), 60000);
    assert.equal((await adimlar()).length, once + 1);
    await p.sayfa.keyboard.press('F8');
    await p.bekle('bitti', async () => !(await var_('.debug-cubugu')), 60000);
    // the units go back as they were, so that every round (and the tests after) starts alike
    if (derlendi) {
      await p.bekle('geri derleme teklifi', () => var_('.debug-geri-derle'), 60000);
      await p.sayfa.click('[data-eylem="debug-geri-derle"]');
      await p.bekle('geri derlendi', async () => !(await var_('.debug-geri-derle')), 60000);
    }
    assert.deepEqual((await adimlar()).slice(once), ['adim:devam', 'adim:devam'], `round ${tur}`);
  }
  await p.sayfa.click(`[data-bp="HR.PKG_DONGU.PACKAGE BODY:${BP_SATIRI}"] [data-eylem="bp-sil"]`);
});

test('as SCOTT, Debug is disabled with the missing right', async () => {
  await baglantiyiAc(p.sayfa, SC);
  await worksheetHazirla(SC, 'BEGIN NULL; END;');
  await p.bekle('yetenek', async () => (await debugDugmesi())?.ipucu.includes('DEBUG CONNECT SESSION'));
  const d = await debugDugmesi();
  assert.equal(d.kapali, true);
  assert.equal(d.ipucu, 'Debugging is not available: DEBUG CONNECT SESSION');
});

test('a reload of the page during a run stops the orphan run and says so', async () => {
  if (!(await var_(`.sp-satir[data-baglanti="${HR}"] .durum-nokta.bagli`))) await baglantiyiAc(p.sayfa, HR);
  await worksheetHazirla(HR, BLOK);
  await baslatVeDerle({ onayla: false, ilkSatir: true });
  await p.bekle('durdu', () => durdu(), 60000);
  // what a language switch does to the window: its page loads again, and no page owns the run
  await p.sayfa.reload({ waitUntil: 'domcontentloaded' });
  await p.bekle('ana görünüm', () => var_('.ana-uygulama'), 60000);
  await p.bekle('sahipsiz durduruldu', async () => (await mesajlar()).includes('1 debug run(s) left without a window were stopped.'), 60000);
  assert.equal((await p.cagir('debug_durum', { baglanti: HR })).govde, null);
});
