// End to end: the source view in the real program against the simulated database, seeded with
// HR's package PKG_CALISAN: opened from the tree (then from the cache), a draft that survives a
// restart, the banner after a change made from a worksheet, a table's DDL tab and a member tab.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kalici, kosullariKabulEt, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HR = `E2E${process.pid}-KaynakHr`;
const ORTAM = () => ({ NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') });

let p;
let ev;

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
const tip = (t) => `${agac} .agac-tip[data-owner="HR"][data-tip="${t}"]`;
const obje = (t, n) => `${agac} .agac-satir[data-tip="${t}"][data-ad="${n}"], ${agac} .agac-satir[data-ad="${n}"]`;
const gorunen = (s) => `.sekme-bolmesi:not([hidden]) ${s}`;
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const basliklar = () => p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] .sekme-baslik')].map((e) => e.textContent));
const seciliBaslik = () => metin('[role="tablist"] [aria-selected="true"] .sekme-baslik');
const kaynakEditoru = `${gorunen('.kaynak-sekmesi')} .monaco-editor`;
/** The text of the visible source view's editor. */
const editorMetni = () =>
  p.sayfa.evaluate((s) => {
    const kok = document.querySelector(s);
    const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
    return e ? e.getModel().getValue() : null;
  }, kaynakEditoru);

function olcumler(etiket) {
  let m = '';
  try {
    m = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
  } catch {
    return [];
  }
  return m.split('\n').filter((s) => s.split(' | ')[1] === etiket);
}

async function sekmeSec(baslik) {
  await p.sayfa.evaluate((b) => {
    const s = [...document.querySelectorAll('[role="tablist"] .sekme')].find((x) => x.querySelector('.sekme-baslik')?.textContent === b);
    s?.querySelector('[role="tab"]')?.click();
  }, baslik);
  await p.bekle(`${baslik} seçili`, async () => (await seciliBaslik()) === baslik);
}

async function baglanVeSenkronla() {
  const once = olcumler('senkron_ui').length;
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('senkron bitti', () => olcumler('senkron_ui').length > once);
  await p.bekle('ağaç', () => var_(`${agac} .agac-owner`));
}

async function agactanAc(t, ad) {
  if (!(await var_(obje(t, ad)))) {
    await p.bekle(`${t} türü`, () => var_(tip(t)));
    await p.sayfa.click(tip(t));
    await p.bekle(ad, () => var_(obje(t, ad)));
  }
  await p.sayfa.click(obje(t, ad), { clickCount: 2 });
}

async function menudenAc(t, ad, eylem) {
  await agactanAc(t, ad).catch(() => undefined);
  await p.sayfa.evaluate((s) => {
    const e = document.querySelector(s);
    e.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 40, clientY: 40 }));
  }, obje(t, ad));
  await p.bekle('menü', () => var_(`.agac-menu [data-eylem="${eylem}"], .agac-menu [data-menu="${eylem}"]`));
  await p.sayfa.click(`.agac-menu [data-eylem="${eylem}"], .agac-menu [data-menu="${eylem}"]`);
}

const GOVDE_BASI = 'CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n';

// ---------------------------------------------------------------- the tests

test('a package body opens from the tree, from the database and then from the cache', async () => {
  await baglanVeSenkronla();
  await agactanAc('PACKAGE BODY', 'PKG_CALISAN');
  await p.bekle('kaynak sekmesi', async () => (await seciliBaslik()) === 'PKG_CALISAN (body)');
  await p.bekle('metin', async () => (await editorMetni())?.startsWith(GOVDE_BASI));
  assert.ok((await editorMetni()).includes('FUNCTION maas_getir(p_id IN NUMBER) RETURN NUMBER IS'));
  assert.match(await metin(gorunen('.kaynak-baslik')), /^HR\.PKG_CALISAN · /);
  await p.bekle('ölçüm', () => olcumler('kaynak_ui').length === 1);
  assert.match(olcumler('kaynak_ui')[0], /\| HR\.PKG_CALISAN (db|cache)$/);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'kaynak-okuma.png') });

  // Closed and opened again: the catalogue answers, then the database is asked quietly.
  const tazeOnce = olcumler('kaynak_db').length;
  await p.sayfa.evaluate(() => document.querySelector('[role="tablist"] [aria-selected="true"]')?.closest('.sekme')?.querySelector('.sekme-kapat')?.click());
  await p.bekle('kapandı', async () => !(await basliklar()).includes('PKG_CALISAN (body)'));
  await agactanAc('PACKAGE BODY', 'PKG_CALISAN');
  await p.bekle('ikinci ölçüm', () => olcumler('kaynak_ui').length === 2);
  assert.match(olcumler('kaynak_ui')[1], /\| HR\.PKG_CALISAN cache$/);
  await p.bekle('tazelik sorgusu', () => olcumler('kaynak_db').length > tazeOnce);
  assert.equal(await var_(gorunen('[data-afis="db-degisti"]')), false);
});

test('an edit survives a restart as a draft and the tab is dirty', async () => {
  await p.sayfa.click(gorunen('[data-eylem="kaynak-duzenle"]'));
  await p.bekle('yazılabilir', () => p.sayfa.evaluate((s) => !!document.querySelector(s), kaynakEditoru));
  const yeni = `${(await editorMetni()).replace('RETURN ROUND(p, 2);', 'RETURN ROUND(p, 1); -- taslak')}`;
  await p.sayfa.evaluate(
    (s, m) => {
      const kok = document.querySelector(s);
      const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
      e.executeEdits('e2e', [{ range: e.getModel().getFullModelRange(), text: m }]);
    },
    kaynakEditoru,
    yeni,
  );
  await p.bekle('kirli', () => var_('[role="tablist"] [aria-selected="true"] .sekme-kirli, .sekme.secili .sekme-kirli'));
  await p.bekle('taslak yazıldı', async () => Object.values(kalici(ev, 'kaynak-taslaklar') ?? {}).some((t) => t.metin === yeni));
  await p.bekle('sekmeler kaydedildi', async () => (kalici(ev, 'acik-worksheetler') ?? []).some((k) => k.tur === 'kaynak'));
  // The window closes without asking (no transaction, no dirty file); the draft was written.
  p.surec.kill('SIGTERM');
  const bitti = await Promise.race([p.cikis.then(() => true), new Promise((coz) => setTimeout(() => coz(false), 20000))]);
  assert.ok(bitti, 'the program ends on SIGTERM without asking');
  await p.tarayici.disconnect().catch(() => undefined);

  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await p.bekle('sekme geri', async () => (await basliklar().catch(() => [])).includes('PKG_CALISAN (body)'));
  await sekmeSec('PKG_CALISAN (body)');
  // Not connected yet: the view waits for the connection, then loads and puts the draft back.
  await p.bekle('bekliyor', async () => (await metin(gorunen('.kaynak-durum')))?.startsWith('Will load once'));
  await p.bekle('bağlantı listesi', () => var_(`.sp-satir[data-baglanti="${HR}"]`));
  await baglanVeSenkronla();
  await p.bekle('taslak geri', async () => (await editorMetni()) === yeni);
  await p.bekle('kirli', () => var_('.sekme.secili .sekme-kirli, [role="tablist"] [aria-selected="true"] .sekme-kirli'));
});

test('a change made from a worksheet shows the banner; Load database version replaces the text', async () => {
  const r = await p.cagir('ws_calistir', {
    baglanti: HR,
    ws: 91,
    sql: 'CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n  PROCEDURE baskasindan IS BEGIN NULL; END;\nEND pkg_calisan;',
    degiskenler: {},
    onayli: true,
  });
  assert.equal(r.basarili, true, JSON.stringify(r.govde));
  // Shown again after being hidden: the view asks the database.
  await p.sayfa.click('[data-eylem="ws-yeni"]');
  await p.bekle('başka sekme', async () => (await seciliBaslik()) !== 'PKG_CALISAN (body)');
  await sekmeSec('PKG_CALISAN (body)');
  await p.bekle('afiş', () => var_(gorunen('[data-afis="db-degisti"]')));
  assert.match(await metin(gorunen('[data-afis="db-degisti"]')), /HR\.PKG_CALISAN was changed in the database after you opened it/);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'kaynak-duzenleme-afis.png') });
  await p.sayfa.click(gorunen('[data-eylem="kaynak-db-yukle"]'));
  await p.bekle('veritabanı metni', async () => (await editorMetni())?.includes('PROCEDURE baskasindan IS'));
  assert.equal(await var_(gorunen('[data-afis="db-degisti"]')), false);
  await p.bekle('temiz', async () => !(await var_('.sekme.secili .sekme-kirli')));
  // the draft is dropped from the data folder
  await p.bekle('taslak silindi', async () => JSON.stringify(kalici(ev, 'kaynak-taslaklar')) === '{}');
});

test("a table's DDL tab, read-only, with its indexes", async () => {
  await menudenAc('TABLE', 'EMPLOYEES', 'ddl-ac');
  await p.bekle('DDL sekmesi', async () => (await seciliBaslik()) === 'EMPLOYEES (DDL)');
  await p.bekle('DDL', async () => (await editorMetni())?.startsWith('-- TABLE DDL (DBMS_METADATA · read-only)\nCREATE TABLE "HR"."EMPLOYEES"'));
  const ddl = await editorMetni();
  assert.ok(ddl.includes('CREATE INDEX "HR"."EMP_DEPARTMENT_IX"'), ddl);
  // the metadata session's transforms: no storage clauses, statements terminated
  assert.ok(!ddl.includes('STORAGE('), ddl);
  assert.match(await metin(gorunen('.kaynak-baslik')), / · DDL · Read-only$/);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'kaynak-ddl.png') });
});

test('go to definition inside a package body opens a read-only member tab at the definition', async () => {
  await p.cagir('ws_calistir', {
    baglanti: HR,
    ws: 91,
    sql: 'CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n  FUNCTION yuvarla(p IN NUMBER) RETURN NUMBER;\n  PROCEDURE cagiran IS BEGIN NULL; END;\n  FUNCTION yuvarla(p IN NUMBER) RETURN NUMBER IS\n  BEGIN RETURN p; END;\nEND pkg_calisan;',
    degiskenler: {},
    onayli: true,
  });
  await sekmeSec('PKG_CALISAN (body)');
  await p.bekle('yeni gövde', async () => (await editorMetni())?.includes('PROCEDURE cagiran'));
  await p.sayfa.evaluate((s) => {
    const kok = document.querySelector(s);
    const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
    e.setPosition({ lineNumber: 2, column: 15 });
    e.trigger('e2e', 'tanima-git', null);
  }, kaynakEditoru);
  await p.bekle('üye sekmesi', async () => (await seciliBaslik()) === 'PKG_CALISAN.yuvarla');
  await p.bekle('üye metni', async () => (await editorMetni())?.includes('PROCEDURE cagiran'));
  assert.match(await metin(gorunen('.kaynak-baslik')), / · yuvarla · Read-only$/);
  const satir = await p.sayfa.evaluate((s) => {
    const kok = document.querySelector(s);
    const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
    return e.getPosition().lineNumber;
  }, kaynakEditoru);
  // the body's definition on line 4, not the forward declaration on line 2
  assert.equal(satir, 4);
});

test('the contents panel lists the members, filters them and moves the editor to one', async () => {
  await agactanAc('PACKAGE BODY', 'PKG_BUYUK');
  await p.bekle('PKG_BUYUK sekmesi', async () => (await seciliBaslik()) === 'PKG_BUYUK (body)');
  await p.bekle('metin', async () => (await editorMetni())?.includes('PROCEDURE islem_40 IS'));
  await p.sayfa.click(gorunen('[data-eylem="kaynak-icerik"]'));
  const panel = gorunen('[data-panel="icerik"]');
  await p.bekle('panel', () => var_(`${panel} [data-uye]`));
  // 200 lines of five-line procedures: islem_1 … islem_40
  assert.equal(await metin(`${panel} [data-sayi]`), '40');
  const uyeler = () => p.sayfa.evaluate((s) => [...document.querySelectorAll(`${s} [data-uye]`)].map((e) => e.getAttribute('data-uye')), panel);
  assert.equal((await uyeler())[0], 'islem_1');

  await p.sayfa.type(`${panel} input[type="search"]`, 'islem_4');
  await p.bekle('süzüldü', async () => (await metin(`${panel} [data-sayi]`)) === '2/40');
  assert.deepEqual(await uyeler(), ['islem_4', 'islem_40']);
  await p.sayfa.click(`${panel} [data-uye="islem_40"] .kaynak-uye`);
  const imlec = () =>
    p.sayfa.evaluate((s) => {
      const kok = document.querySelector(s);
      const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
      return e.getPosition().lineNumber;
    }, kaynakEditoru);
  // islem_n starts on line 5n - 3
  await p.bekle('imleç islem_40 satırında', async () => (await imlec()) === 197);
  await p.bekle('etkin üye', async () => (await p.sayfa.evaluate((s) => document.querySelector(`${s} li.aktif`)?.getAttribute('data-uye'), panel)) === 'islem_40');

  // Escape in the search box clears it; by name, islem_10 comes before islem_2
  await p.sayfa.focus(`${panel} input[type="search"]`);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('süzgeç temiz', async () => (await metin(`${panel} [data-sayi]`)) === '40');
  await p.sayfa.select(`${panel} select`, 'ad');
  await p.bekle('ada göre', async () => (await uyeler()).slice(0, 3).join(',') === 'islem_1,islem_10,islem_11');
  await p.sayfa.select(`${panel} select`, 'kaynak');
  await p.bekle('kaynak sırası', async () => (await uyeler()).slice(0, 2).join(',') === 'islem_1,islem_2');
});
