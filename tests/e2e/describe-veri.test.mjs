// End to end: a table description's data tab in the real program against the simulated database.
// HR.EMPLOYEES opened from the tree shows its rows, more as the grid scrolls; unlocked, a changed
// cell and a deleted row go through the confirmation into the view's own transaction, and the
// commit makes them visible to another session; another change is rolled back and never seen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ayarlariDegistir, baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
let ev;
const HR = `VERI-${process.pid}`;
// A session of the test's own: what another user of the database sees.
const BASKA_WS = 91;

const sayfa = () => p.sayfa;
const var_ = (s) => sayfa().evaluate((s) => !!document.querySelector(s), s);
const metin = (s) => sayfa().evaluate((s) => document.querySelector(s)?.textContent ?? null, s);
const not = () => metin('.durum-cubugu .durum-notu');
const v = (s) => `.desc-gorunum .desc-veri ${s}`;
const rozet = () => metin('.desc-gorunum [data-sekme="veri"] .rozet');
const agac = `.baglanti-agaci[data-agac="${HR}"]`;

async function ekranGoruntusu(ad) {
  fs.mkdirSync(CIKTI, { recursive: true });
  fs.writeFileSync(path.join(CIKTI, ad), Buffer.from(await sayfa().screenshot()));
}

/** What another session reads; the answer's rows. */
async function baskaOturumda(sql) {
  const r = await p.cagir('ws_calistir', { baglanti: HR, ws: BASKA_WS, sql, degiskenler: {} });
  assert.equal(r.basarili, true, JSON.stringify(r.govde));
  return r.govde.satirlar;
}

/** The grid row whose first displayed column (EMPLOYEE_ID) reads `id`, or -1. */
const satirNo = (id) =>
  sayfa().evaluate(
    (s, id) => {
      const h = [...document.querySelectorAll(s)].find((e) => e.textContent === id);
      return h ? Number(h.getAttribute('data-satir')) : -1;
    },
    v('[role="gridcell"][data-kolon="0"]'),
    id,
  );
const hucre = (s, k) => v(`[role="gridcell"][data-satir="${s}"][data-kolon="${k}"]`);

async function hucreyiDegistir(id, kolon, yeni) {
  const s = await satirNo(id);
  assert.ok(s >= 0, `row ${id}`);
  await sayfa().click(hucre(s, kolon), { clickCount: 2 });
  await p.bekle('hücre editörü', () => var_(v('[data-alan="hucre-editoru"]')));
  await sayfa().evaluate((s) => document.querySelector(s).select(), v('[data-alan="hucre-editoru"]'));
  await sayfa().keyboard.type(yeni);
  await sayfa().keyboard.press('Enter');
  await p.bekle('değişiklik sayıldı', () => var_(v('[data-eylem="duzenleme-uygula"]')));
}

async function kilidiAc() {
  await sayfa().click(v('[data-eylem="kilit-ac"]'));
  await p.bekle('kilitli satırlar', async () => (await var_(v('[data-eylem="kilit-kapat"]'))) || /edit mode/.test((await not()) ?? ''));
  assert.equal(await var_('.desc-gorunum .desc-islem-acik'), true, await not());
}

/** Runs the statements the confirmation shows; gives their text. */
async function onayla() {
  await p.bekle('onay', () => var_('.guncelleme-onay [data-alan="guncelle-ifadeler"]'));
  const ifadeler = await metin('.guncelleme-onay [data-alan="guncelle-ifadeler"]');
  await sayfa().click('.guncelleme-onay [data-eylem="guncelle-calistir"]');
  await p.bekle('onay kapandı', async () => !(await var_('.guncelleme-onay')) || (await var_('.guncelleme-onay [data-alan="guncelle-hata"]')));
  assert.equal(await metin('.guncelleme-onay [data-alan="guncelle-hata"]'), null);
  return ifadeler;
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  await kosullariKabulEt(p.sayfa);
  assert.equal(await p.slot('pencereIslem', 'odakla', ''), '');
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await baglantiyiAc(sayfa(), HR);
  await p.bekle('bağlandı', () => sayfa().evaluate((a) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === a, HR));
  // More rows than the first page, so that scrolling has something to fetch.
  await ayarlariDegistir(p, { ilkSayfaSatir: 100 });
  await baskaOturumda("INSERT INTO employees (employee_id, last_name, email, hire_date) SELECT 1000 + n, 'L' || n, 'M' || n, DATE '2020-01-01' FROM sayilar WHERE n <= 620");
  assert.equal((await p.cagir('ws_commit', { baglanti: HR, ws: BASKA_WS })).basarili, true);
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: HR }).catch(() => undefined);
  await p?.kapat();
});

test('HR.EMPLOYEES from the tree: the data tab reads its rows, more of them as the grid scrolls', async () => {
  // The tree fills once the catalogue sync of the new connection is done: slow on a busy machine.
  await p.bekle('ağaç', () => var_(`${agac} .agac-tip[data-owner="HR"][data-tip="TABLE"]`), 180000);
  await sayfa().click(`${agac} .agac-tip[data-owner="HR"][data-tip="TABLE"]`);
  await p.bekle('tablolar', () => var_(`${agac} .agac-satir[data-ad="EMPLOYEES"]`));
  await sayfa().click(`${agac} .agac-satir[data-ad="EMPLOYEES"]`, { clickCount: 2 });
  await p.bekle('tanım', async () => /^HR\.EMPLOYEES/.test((await metin('.desc-gorunum .desc-baslik h2')) ?? ''));
  await sayfa().click('.desc-gorunum [data-sekme="veri"]');
  await p.bekle('ilk sayfa', async () => (await rozet()) === '100');
  assert.equal(await metin(v('[data-alan="veri-sorgu"]')), 'SELECT * FROM "HR"."EMPLOYEES"');
  await ekranGoruntusu('describe-veri.png');
  for (let i = 0; i < 20 && (await rozet()) !== '626'; i++) {
    const n = await rozet();
    await sayfa().evaluate((s) => {
      const g = document.querySelector(s);
      g.scrollTop = g.scrollHeight;
      g.dispatchEvent(new Event('scroll'));
    }, v('.izgara-govde'));
    await p.bekle('daha fazla satır', async () => (await rozet()) !== n, 5000).catch(() => undefined);
  }
  assert.equal(await rozet(), '626');
  await sayfa().evaluate((s) => void (document.querySelector(s).scrollTop = 0), v('.izgara-govde'));
});

test('unlocked, a changed cell and a deleted row are committed and another session sees them', async () => {
  await kilidiAc();
  await hucreyiDegistir('100', 1, 'Stefan');
  await sayfa().click(v('[data-eylem="duzenleme-uygula"]'));
  await p.bekle('onay', () => var_('.guncelleme-onay'));
  await ekranGoruntusu('describe-veri-onay.png');
  assert.match(await onayla(), /^UPDATE "HR"\."EMPLOYEES" SET\n {4}"FIRST_NAME" = 'Stefan'\nWHERE ROWID = '[^']+';$/);
  // Not committed: another session still reads the old name.
  assert.deepEqual(await baskaOturumda('SELECT first_name FROM employees WHERE employee_id = 100'), [{ FIRST_NAME: 'Steven' }]);

  const s = await satirNo('201');
  await sayfa().click(hucre(s, 1), { button: 'right' });
  await p.bekle('hücre menüsü', () => var_('.izgara-menu'));
  await sayfa().evaluate(() => [...document.querySelectorAll('.izgara-menu button')].find((b) => b.textContent === 'Delete rows (1)').click());
  assert.match(await onayla(), /^DELETE FROM "HR"\."EMPLOYEES"\nWHERE ROWID = '[^']+';$/);
  await p.bekle('silindi', async () => (await not()) === '1 row deleted (not committed yet)');
  assert.equal(await rozet(), '99');
  await ekranGoruntusu('describe-veri-islem.png');

  await sayfa().click(v('[data-eylem="veri-commit"]'));
  await p.bekle('commit', async () => (await not()) === 'HR.EMPLOYEES: COMMIT');
  await p.bekle('şerit gitti', async () => !(await var_('.desc-gorunum .desc-islem-acik')));
  assert.deepEqual(await baskaOturumda('SELECT first_name FROM employees WHERE employee_id = 100'), [{ FIRST_NAME: 'Stefan' }]);
  assert.deepEqual(await baskaOturumda('SELECT COUNT(*) AS n FROM employees WHERE employee_id = 201'), [{ N: 0 }]);
  // The statements the grid made from the edits are the program's, not what the user ran: the
  // connection's query history has none of them.
  const gecmis = await p.cagir('gecmis_listesi', { baglanti: HR, aranan: null });
  assert.equal(gecmis.basarili, true, JSON.stringify(gecmis.govde));
  assert.deepEqual(JSON.stringify(gecmis.govde).match(/WHERE ROWID/g), null, JSON.stringify(gecmis.govde).slice(0, 500));
});

test('another change is rolled back: the rows read again show the old text, and no one saw the new', async () => {
  await p.bekle('yeniden okundu', async () => (await var_(v('[data-eylem="kilit-ac"]'))) && (await satirNo('101')) >= 0);
  await kilidiAc();
  await hucreyiDegistir('101', 1, 'Nina');
  await sayfa().click(v('[data-eylem="duzenleme-uygula"]'));
  await onayla();
  await sayfa().click(v('[data-eylem="veri-rollback"]'));
  await p.bekle('rollback', async () => (await not()) === 'HR.EMPLOYEES: ROLLBACK');
  await p.bekle('yeniden okundu', async () => (await satirNo('101')) >= 0 && !(await var_('.desc-gorunum .desc-islem-acik')));
  assert.equal(await metin(hucre(await satirNo('101'), 1)), 'Neena');
  assert.deepEqual(await baskaOturumda('SELECT first_name FROM employees WHERE employee_id = 101'), [{ FIRST_NAME: 'Neena' }]);
});
