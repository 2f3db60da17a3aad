// End to end: the program in English, connected to the simulated database, walked through its
// views and windows. What the user reads there comes from the English message table: no Turkish
// letter or word, no "{name}" template left unfilled, no control character. Values that come
// from the database or the user (grid cells, object names in the tree, the editor's text) are
// data, not the program's texts; they are left out by the short list of selectors below.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

const HR = `E2E${process.pid}-English`;

// What holds data rather than the program's texts. Each is named with what it holds.
const VERI = [
  '[role="gridcell"]', // a result's values
  '.agac-ad', // object names from the dictionary
  '.monaco-editor', // the editor's text, the user's
  '.sp-satir .sp-ad', // connection names the user gave
];

let p;
let ev;
const bulgular = [];

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  // Every error the page reports is kept, with the size observer whose callback ran last before
  // it (where it was made): a callback that changes what it observes ends the engine's loop.
  await p.sayfa.evaluateOnNewDocument(() => {
    window.__e2eHatalar = [];
    const Asil = window.ResizeObserver;
    window.ResizeObserver = class extends Asil {
      constructor(cb) {
        const yer = (new Error().stack ?? '').split('\n').slice(2, 5).join(' | ');
        super((g, o) => {
          window.__e2eSonGozcu = yer;
          cb(g, o);
        });
      }
    };
    window.addEventListener('error', (e) =>
      window.__e2eHatalar.push(`${e.message} at ${e.filename}:${e.lineno} ${e.error?.stack ?? ''} [${window.__e2eSonGozcu ?? ''}]`),
    );
  });
  await p.sayfa.reload();
  await p.bekle('köprü', () => p.sayfa.evaluate(() => window.__tsvdlKopru !== undefined).catch(() => false));
  await kosullariKabulEt(p.sayfa);
  assert.equal((await p.cagir('dil_ayarla', { dil: 'en' })).basarili, true);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('bağlı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), HR), 60000);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  await p?.kapat();
});

/**
 * The texts of a page the user can see or be told (text, titles, placeholders, labels), each
 * that breaks a rule with what it broke. Runs in the page.
 */
function sayfadakiIhlaller(veri) {
  const TURKCE_HARF = /[çğıİöşüÇĞÖŞÜ]/;
  // words of the Turkish texts that carry no Turkish letter, as whole words
  const TURKCE_KELIME = /(^|[^\p{L}])(ve|bir|veya|ile|yok|sn|dk|hata|tamam|iptal|kaydet|kapat|sil|yeni|ekle|evet|ayarlar|satir|baglanti|tablo|kolon|sorgu)(?=$|[^\p{L}])/iu;
  const SABLON = /\{[\p{L}\p{N}_]+\}/u;
  // eslint-disable-next-line no-control-regex
  const DENETIM = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F]/;
  const veride = (e) => !!e.closest(veri.join(','));
  const gorunur = (e) => !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const yol = (e) => {
    const parcalar = [];
    for (let x = e; x && x !== document.body && parcalar.length < 4; x = x.parentElement) {
      const sinif = typeof x.className === 'string' && x.className ? `.${x.className.trim().split(/\s+/).join('.')}` : '';
      parcalar.unshift(`${x.tagName.toLowerCase()}${sinif}`);
    }
    return parcalar.join(' > ');
  };
  const sonuc = [];
  const denetle = (metin, e, nerede) => {
    const m = metin.trim();
    if (m === '') return;
    const neden = TURKCE_HARF.test(m) ? 'Turkish letter' : TURKCE_KELIME.test(m) ? 'Turkish word' : SABLON.test(m) ? 'template' : DENETIM.test(m) ? 'control character' : null;
    if (neden) sonuc.push(`${neden}: ${JSON.stringify(m.slice(0, 120))} (${nerede} of ${yol(e)})`);
  };
  const gezen = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = gezen.nextNode(); n; n = gezen.nextNode()) {
    const e = n.parentElement;
    if (!e || e.closest('script, style, template') || veride(e) || !gorunur(e)) continue;
    denetle(n.nodeValue ?? '', e, 'text');
  }
  for (const e of document.body.querySelectorAll('[title], [placeholder], [aria-label]')) {
    if (veride(e) || !gorunur(e)) continue;
    for (const a of ['title', 'placeholder', 'aria-label']) if (e.hasAttribute(a)) denetle(e.getAttribute(a), e, a);
  }
  for (const e of document.body.querySelectorAll('input[type="button"], input[type="submit"], input:not([type])')) {
    if (!veride(e) && gorunur(e) && e.type !== 'text') denetle(e.value, e, 'value');
  }
  return sonuc;
}

/** Records what the page shows now that breaks a rule, under the name of the view. */
async function tara(sayfa, gorunum) {
  const ihlaller = await sayfa.evaluate(sayfadakiIhlaller, VERI);
  for (const i of ihlaller) bulgular.push(`${gorunum}: ${i}`);
}

// A view that loads shows a busy mark until its data is there.
const mesgulYok = (sayfa) => sayfa.evaluate(() => !document.querySelector('[aria-busy="true"], .yukleniyor, .dba-yukleniyor'));

const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);

test('the main window, its worksheet and its left panel', async () => {
  await p.bekle('worksheet', () => var_('.worksheet .ws-arac-cubugu'));
  await tara(p.sayfa, 'main window');
  await p.sayfa.click('.sekme[data-tur="hosgeldin"]');
  await p.bekle('welcome', () => var_('.sekme.secili[data-tur="hosgeldin"]'));
  await tara(p.sayfa, 'welcome');
  await p.sayfa.click(`.sp-satir[data-baglanti="${HR}"]`, { button: 'right' });
  await p.bekle('connection menu', () => var_('[role="menu"]'));
  await tara(p.sayfa, 'connection menu');
  await p.sayfa.keyboard.press('Escape');
});

test('every tab of the DBA panel', async () => {
  await menuSec(p.sayfa, 'dba');
  await p.bekle('DBA', () => var_('.dba-paneli .dba-sekme'));
  const sekmeler = await p.sayfa.evaluate(() => [...document.querySelectorAll('.dba-sekme[data-sekme]')].map((e) => e.getAttribute('data-sekme')));
  assert.ok(sekmeler.length > 5, sekmeler.join(','));
  for (const s of sekmeler) {
    await p.sayfa.click(`.dba-sekme[data-sekme="${s}"]`);
    await p.bekle(`${s}`, () => var_(`.dba-paneli[data-sekme="${s}"]`));
    await p.bekle(`${s} loaded`, () => mesgulYok(p.sayfa), 60000);
    await tara(p.sayfa, `DBA ${s}`);
  }
});

test('the git and plug-in tabs, the palette and the history', async () => {
  for (const [kimlik, hazir] of [
    ['git', '.sekme.secili[data-tur="git"]'],
    ['eklentiler', '.sekme.secili[data-tur="eklentiler"]'],
  ]) {
    await menuSec(p.sayfa, kimlik);
    await p.bekle(kimlik, () => var_(hazir));
    await p.bekle(`${kimlik} loaded`, () => mesgulYok(p.sayfa), 60000);
    await tara(p.sayfa, kimlik);
  }
  // the palette, then the history of the worksheet's connection
  await p.sayfa.click('.sekme[data-tur="worksheet"]');
  await p.bekle('worksheet', () => var_('.sekme.secili[data-tur="worksheet"]'));
  for (const [kimlik, hazir] of [
    ['palet', '.palet'],
    ['gecmis', '.gecmis-arac'],
  ]) {
    await menuSec(p.sayfa, kimlik);
    await p.bekle(kimlik, () => var_(hazir));
    await tara(p.sayfa, kimlik);
    await p.sayfa.keyboard.press('Escape');
    await p.bekle(`${kimlik} closed`, async () => !(await var_(hazir)));
  }
});

test('the windows: settings (every category), export, error report', async () => {
  const acik = async () => new Set((await p.tarayici.pages()).map((s) => s.url()));
  for (const kimlik of ['ayarlar', 'disa-aktar', 'hata-bildir']) {
    const once = await acik();
    await menuSec(p.sayfa, kimlik);
    const sayfa = await p.bekle(`${kimlik} window`, async () => {
      for (const s of await p.tarayici.pages()) if (s.url().includes('pencere=') && !once.has(s.url())) return s;
      return null;
    });
    await p.bekle(`${kimlik} drawn`, () => sayfa.evaluate(() => document.readyState === 'complete' && (document.body?.innerText ?? '').trim() !== '').catch(() => false));
    await p.bekle(`${kimlik} loaded`, () => mesgulYok(sayfa), 60000);
    await tara(sayfa, `${kimlik} window`);
    if (kimlik === 'ayarlar') {
      const kategoriler = await sayfa.evaluate(() => [...document.querySelectorAll('.ayar-kategorisi[data-kategori]')].map((e) => e.getAttribute('data-kategori')));
      for (const k of kategoriler) {
        await sayfa.click(`.ayar-kategorisi[data-kategori="${k}"]`);
        await p.bekle(k, () => sayfa.evaluate((x) => document.querySelector(`.ayar-kategorisi[data-kategori="${x}"]`)?.getAttribute('aria-selected') !== 'false', k));
        await tara(sayfa, `settings ${k}`);
      }
    }
    await sayfa.screenshot({ path: path.join(CIKTI, `ingilizce-${kimlik}.png`) });
  }
});

test('nothing Turkish, templated or with control characters was shown', () => {
  assert.deepEqual(bulgular, []);
});

test('the walk raised no error in the page, no size observer loop among them', async () => {
  assert.deepEqual(await p.sayfa.evaluate(() => window.__e2eHatalar), []);
});
