// End to end: the quick-open palette of the main window in the real program, against the
// simulated database seeded with packages whose sources are in the database only.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const AD = `E2E${process.pid}-Palet`;

let p;
let ev;
let arizaDosyasi;

function arizalar(...kurallar) {
  const gecici = `${arizaDosyasi}.yeni`;
  fs.writeFileSync(gecici, JSON.stringify({ kurallar }));
  fs.renameSync(gecici, arizaDosyasi);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  arizaDosyasi = path.join(ev, 'arizalar.json');
  arizalar();
  const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: arizaDosyasi };
  // 200 objects, 20 of them packages of 20 source lines each.
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/tohumla.mjs'), 'TSVDL', '200', '0', '20'], {
    env: { ...process.env, ...benzetim },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  // HR's package PKG_CALISAN with its body, which a source hit opens
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL', '200'], {
    env: { ...process.env, ...benzetim },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  p = await programiBaslat({ ev, ortamEk: benzetim });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: AD, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: AD }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const var_ = (secici) => p.sayfa.evaluate((s) => !!document.querySelector(s), secici);
const metinler = (secici) => p.sayfa.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
const ozellikler = (secici, ad) =>
  p.sayfa.evaluate((s, a) => [...document.querySelectorAll(s)].map((e) => e.getAttribute(a)), secici, ad);

function olcumler(etiket) {
  let metin = '';
  try {
    metin = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
  } catch {
    return [];
  }
  // null: every line, in the order written
  return metin.split('\n').filter((s) => etiket === null || s.split(' | ')[1] === etiket);
}

async function paletiAc() {
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('p');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('palet', () => var_('.palet .palet-girdi'));
  await p.bekle('girdi odakta', () => p.sayfa.evaluate(() => document.activeElement?.classList.contains('palet-girdi')));
}

async function yaz(metin) {
  await p.sayfa.evaluate(() => {
    const g = document.querySelector('.palet-girdi');
    g.select();
  });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.keyboard.type(metin);
}

// ---------------------------------------------------------------- the tests

test('after a sync, the palette finds EMPLOYEES first for "emp"', async () => {
  const once = olcumler('senkron_ui').length;
  await baglantiyiAc(p.sayfa, AD);
  await p.bekle('senkron bitti', () => olcumler('senkron_ui').length > once);
  // The connection's copy is built from the catalogue the sync wrote before the palette opens,
  // so the first key does not wait for it.
  await p.bekle('palet kopyası', () => {
    const satirlar = olcumler(null);
    const senkron = satirlar.findLastIndex((s) => s.split(' | ')[1] === 'senkron_ui');
    return satirlar.slice(senkron + 1).some((s) => s.split(' | ')[1] === 'palet_onbellek' && s.includes(`baglanti=${AD}`));
  });
  await paletiAc();
  // Nothing but the footer before typing.
  assert.deepEqual(await metinler('.palet .palet-not'), []);
  await yaz('emp');
  await p.bekle('sonuçlar', async () => (await metinler('.palet-satir .palet-ad'))[0] === 'EMPLOYEES');
  const adlar = await metinler('.palet-satir .palet-ad');
  assert.ok(adlar.includes('EMP_DETAILS_VIEW'), adlar.join(','));
  assert.equal((await metinler('.palet-baslik'))[0], `Objects · ${adlar.length} results · opens on ${AD}`);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'palet-obje.png') });
});

test('"t:emp" lists tables only', async () => {
  await yaz('t:emp');
  await p.bekle('yalnız tablolar', async () => {
    const tipler = await ozellikler('.palet-satir', 'data-tip');
    return tipler.length > 0 && tipler.every((t) => t === 'TABLE');
  });
  assert.deepEqual(await metinler('.palet-satir .palet-ad'), ['EMPLOYEES']);
});

test('"k:" with a word of a seeded package finds it in the database, showing the search meanwhile', async () => {
  // The database search is held on the server until its notice has been seen.
  arizalar({ id: 'tutulan-ara', tur: 'gecikme', oturum: `${AD}::ara`, sql: 'all_source', ms: 600000, tutulur: true });
  await yaz('k:c_5 constant');
  await p.bekle('veritabanında aranıyor', async () =>
    (await metinler('.palet .palet-db-ariyor'))[0] === 'Searching the database source too…',
  );
  assert.equal((await metinler('.palet-baslik'))[0], `Search in source · 0 results · opens on ${AD}`);
  arizalar();
  await p.bekle('veritabanı sonuçları', async () => !(await var_('.palet .palet-db-ariyor')));
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'palet-kaynak.png') });
  assert.deepEqual(await metinler('.palet .palet-not'), []);
  assert.equal((await ozellikler('.palet-satir', 'data-yer')).length, 20);
  assert.deepEqual([...new Set(await ozellikler('.palet-satir', 'data-yer'))], ['db']);
  const parcalar = await metinler('.palet-satir .palet-parca');
  assert.ok(parcalar.every((s) => /^PACKAGE · 5: c_5 CONSTANT NUMBER := 5;$/.test(s)), parcalar[0]);
  assert.ok((await metinler('.palet-satir .palet-ad')).every((a) => a.startsWith('TPK_')));
  assert.equal(await var_('.palet .palet-db-ariyor'), false);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'palet-kaynak.png') });
});

test('Escape closes the palette', async () => {
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('palet kapandı', async () => !(await var_('.palet')));
});

test('a source hit opens the package body with the searched word selected', async () => {
  arizalar();
  await paletiAc();
  await yaz('k:maas_artir oran');
  await p.bekle('PKG_CALISAN bulundu', async () => (await metinler('.palet-satir .palet-ad')).includes('PKG_CALISAN'));
  await p.bekle('veritabanı araması bitti', async () => !(await var_('.palet .palet-db-ariyor')));
  const adlar = await metinler('.palet-satir .palet-ad');
  for (let i = 0; i < adlar.indexOf('PKG_CALISAN'); i++) await p.sayfa.keyboard.press('ArrowDown');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('palet kapandı', async () => !(await var_('.palet')));
  const govde = '.sekme-bolmesi:not([hidden]) .kaynak-sekmesi[data-kaynak="HR.PACKAGE BODY.PKG_CALISAN"]';
  await p.bekle('gövde sekmesi', () => var_(`${govde} .monaco-editor`));
  // The first word is selected where it first begins a name, and that line is in view.
  const secim = () =>
    p.sayfa.evaluate((s) => {
      const kok = document.querySelector(s);
      const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
      if (!e) return null;
      const r = e.getSelection();
      const gorunen = e.getVisibleRanges();
      return {
        metin: e.getModel().getValueInRange(r),
        satir: r.startLineNumber,
        satirMetni: e.getModel().getLineContent(r.startLineNumber),
        gorunur: gorunen.some((g) => g.startLineNumber <= r.startLineNumber && r.startLineNumber <= g.endLineNumber),
      };
    }, govde);
  await p.bekle('seçili kelime', async () => (await secim())?.metin === 'maas_artir');
  const s = await secim();
  assert.match(s.satirMetni, /^\s*PROCEDURE maas_artir\(/);
  assert.equal(s.gorunur, true);
  assert.equal((await metinler('[role="tablist"] [aria-selected="true"] .sekme-baslik'))[0], 'PKG_CALISAN (body)');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'palet-kaynak-acildi.png') });
});
