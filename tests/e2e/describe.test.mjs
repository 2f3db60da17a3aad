// End to end: a table's description in the real program against the simulated database: opened
// from the tree as the "d-" tab, its header and tabs, a row action through the run dialog, the
// same tab shown again on a second open, and the tree's rename, truncate and drop, after which
// the tree and the tab follow; a table dropped elsewhere marks its open description as gone.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HR = `E2E${process.pid}-DescHr`;
const PROD = `E2E${process.pid}-DescProd`;

let p;
let ev;

// Scratch tables for the tree's actions, made before the program starts so the first
// synchronisation lists them.
function tablolariTohumla(benzetim) {
  const betik = `
    const s = (await import(${JSON.stringify(path.join(KOK, 'sidecar/benzetim/surucu.mjs'))})).default;
    const b = await s.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
    await b.execute('CREATE TABLE hr.desc_karalama (id NUMBER(6) PRIMARY KEY, ad VARCHAR2(20))');
    await b.execute("INSERT INTO hr.desc_karalama VALUES (1, 'bir')");
    await b.execute("INSERT INTO hr.desc_karalama VALUES (2, 'iki')");
    await b.execute('CREATE TABLE hr.desc_baska (x NUMBER)');
    await b.commit();
    await b.close();`;
  execFileSync('node', ['--input-type=module', '-e', betik], { env: { ...process.env, ...benzetim }, stdio: ['ignore', 'ignore', 'inherit'] });
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };
  tablolariTohumla(benzetim);
  p = await programiBaslat({ ev, ortamEk: benzetim });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: PROD, kullanici: 'hr', sifre: 'hr', tip: 'prod' },
  ]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) for (const ad of [HR, PROD]) await p.cagir('baglanti_sil', { ad }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const agac = `.baglanti-agaci[data-agac="${HR}"]`;
const tip = (t) => `${agac} .agac-tip[data-owner="HR"][data-tip="${t}"]`;
const obje = (n) => `${agac} .agac-satir[data-ad="${n}"]`;
const gorunen = (s) => `.sekme-bolmesi:not([hidden]) ${s}`;
const tanim = gorunen('.desc-gorunum');
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const seciliBaslik = () => metin('[role="tablist"] [aria-selected="true"] .sekme-baslik');
const sekmeKimlikleri = () => p.sayfa.evaluate(() => [...document.querySelectorAll('[data-sekme-id]')].map((e) => e.getAttribute('data-sekme-id')));
const ifade = () => metin('.calistir-diyalogu .sema-ifade');

/** The visible description's tabs: [tab, count badge or null, selected]. */
const tanimSekmeleri = () =>
  p.sayfa.evaluate(
    (s) => [...document.querySelectorAll(`${s} [role="tab"]`)].map((e) => [e.dataset.sekme, e.querySelector('.rozet')?.textContent ?? null, e.getAttribute('aria-selected') === 'true']),
    tanim,
  );

/** The rows of the visible description's table, cell texts (buttons left out). */
const tabloSatirlari = () =>
  p.sayfa.evaluate(
    (s) => [...document.querySelectorAll(`${s} .desc-icerik .desc-tablo tbody tr`)].map((r) => [...r.children].map((c) => (c.querySelector('button') ? '' : c.textContent))),
    tanim,
  );

async function sozluk(sql) {
  const r = await p.cagir('ws_calistir', { baglanti: HR, ws: 901, sql, degiskenler: {}, onayli: true });
  assert.ok(r.basarili, JSON.stringify(r.govde));
  return r.govde.satirlar;
}

async function klasoruAc(t) {
  await p.bekle(`${t} klasörü`, () => var_(tip(t)), 120000);
  if ((await p.sayfa.$eval(tip(t), (e) => e.getAttribute('aria-expanded'))) !== 'true') await p.sayfa.click(tip(t));
}

async function menudenSec(ad, eylem) {
  await p.sayfa.click(obje(ad), { button: 'right' });
  await p.bekle('menü', () => var_(`.agac-menu [data-eylem="${eylem}"]`));
  await p.sayfa.click(`.agac-menu [data-eylem="${eylem}"]`);
}

async function sekmeyeGec(sekme) {
  // The view's tabs are drawn once its description has loaded, a step after its title shows.
  const dugme = `${tanim} [role="tab"][data-sekme="${sekme}"]`;
  await p.bekle(`${sekme} sekme düğmesi`, () => var_(dugme));
  await p.sayfa.click(dugme);
  await p.bekle(`${sekme} sekmesi`, async () => (await tanimSekmeleri()).some(([s, , secili]) => s === sekme && secili));
}

/** Presses the button with the text on the table row whose first cell is `ad`. */
async function satirDugmesi(ad, yazi) {
  const basildi = await p.sayfa.evaluate(
    (s, ad, yazi) => {
      const satir = [...document.querySelectorAll(`${s} .desc-icerik .desc-tablo tbody tr`)].find((r) => r.children[0]?.textContent === ad);
      const d = [...(satir?.querySelectorAll('button') ?? [])].find((b) => b.textContent === yazi && !b.disabled);
      d?.click();
      return !!d;
    },
    tanim,
    ad,
    yazi,
  );
  assert.ok(basildi, `${ad}: ${yazi}`);
  await p.bekle('çalıştırma diyaloğu', () => var_('.calistir-diyalogu'));
}

async function onaylaVeKapanmasiniBekle() {
  await p.bekle('çalıştırılabilir', () => p.sayfa.evaluate(() => !document.querySelector('.calistir-diyalogu .sema-calistir').disabled));
  await p.sayfa.click('.calistir-diyalogu .sema-calistir');
  await p.bekle('diyalog kapandı', async () => !(await var_('.calistir-diyalogu')), 60000);
}

async function yaz(secici, yazi) {
  await p.sayfa.click(secici, { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.type(secici, yazi);
}

// ---------------------------------------------------------------- the tests

test('HR.EMPLOYEES opens from the tree as its description tab, with the header and the tabs with counts', async () => {
  await baglantiyiAc(p.sayfa, HR);
  await klasoruAc('TABLE');
  await p.bekle('EMPLOYEES ağaçta', () => var_(obje('EMPLOYEES')), 60000);
  await p.sayfa.click(obje('EMPLOYEES'), { clickCount: 2 });
  await p.bekle('describe sekmesi', async () => (await seciliBaslik()) === 'EMPLOYEES (describe)');
  assert.ok((await sekmeKimlikleri()).includes('d-HR.EMPLOYEES'));
  await p.bekle('başlık', async () => (await metin(`${tanim} .desc-baslik h2`)) === 'HR.EMPLOYEES · TABLE');
  const sekmeler = await tanimSekmeleri();
  assert.deepEqual(
    sekmeler.map(([s]) => s).filter((s) => s !== 'veri'),
    ['kolonlar', 'anahtarlar', 'kontroller', 'indeksler', 'triggerlar', 'grantlar', 'bagimliliklar', 'ddl'],
    'no partitions tab for a table without partitions',
  );
  const sayi = Object.fromEntries(sekmeler.map(([s, n]) => [s, n]));
  assert.equal(sayi.kolonlar, '8');
  assert.equal(sayi.anahtarlar, '3');
  assert.deepEqual(
    (await tabloSatirlari()).map((r) => r.slice(0, 4)),
    [
      ['EMPLOYEE_ID', 'NUMBER', '6, 0', 'N'],
      ['FIRST_NAME', 'VARCHAR2', '20 BYTE', 'Y'],
      ['LAST_NAME', 'VARCHAR2', '25 BYTE', 'N'],
      ['EMAIL', 'VARCHAR2', '25 BYTE', 'N'],
      ['HIRE_DATE', 'DATE', '7', 'N'],
      ['SALARY', 'NUMBER', '8, 2', 'Y'],
      ['COMMISSION_PCT', 'NUMBER', '2, 2', 'Y'],
      ['DEPARTMENT_ID', 'NUMBER', '4, 0', 'Y'],
    ],
  );
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'describe-kolonlar.png') });
});

test('the keys, indexes and DDL tabs show what the dictionary holds', async () => {
  await sekmeyeGec('anahtarlar');
  const anahtarlar = await tabloSatirlari();
  assert.deepEqual(
    anahtarlar.map((r) => [r[0], r[1], r[2], r[3]]).sort(),
    [
      ['EMP_DEPT_FK', 'FK', 'DEPARTMENT_ID', 'HR.DEPARTMENTS (DEPARTMENT_ID)'],
      ['EMP_EMAIL_UK', 'UNIQUE', 'EMAIL', ''],
      ['EMP_EMP_ID_PK', 'PK', 'EMPLOYEE_ID', ''],
    ],
  );
  await sekmeyeGec('indeksler');
  assert.ok((await tabloSatirlari()).some((r) => r[0] === 'EMP_DEPARTMENT_IX' && r[1] === 'DEPARTMENT_ID' && r[4] === 'VALID'));
  await sekmeyeGec('ddl');
  await p.bekle('DDL', async () => /^\s*CREATE TABLE "HR"\."EMPLOYEES"/.test((await metin(`${tanim} .desc-ddl`)) ?? ''), 60000);
});

test('an index action shows its statement, runs on confirmation and the description reloads', async () => {
  await sekmeyeGec('indeksler');
  const durum = async () => (await tabloSatirlari()).find((r) => r[0] === 'EMP_DEPARTMENT_IX')?.[4];

  await satirDugmesi('EMP_DEPARTMENT_IX', 'Unusable');
  assert.equal(await ifade(), 'ALTER INDEX "HR"."EMP_DEPARTMENT_IX" UNUSABLE');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'describe-calistir.png') });
  // cancelled: nothing ran
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', async () => !(await var_('.calistir-diyalogu')));
  assert.deepEqual(await sozluk("SELECT status FROM all_indexes WHERE owner = 'HR' AND index_name = 'EMP_DEPARTMENT_IX'"), [{ STATUS: 'VALID' }]);

  await satirDugmesi('EMP_DEPARTMENT_IX', 'Unusable');
  await onaylaVeKapanmasiniBekle();
  await p.bekle('UNUSABLE görünüyor', async () => (await durum()) === 'UNUSABLE', 60000);

  await satirDugmesi('EMP_DEPARTMENT_IX', 'Rebuild');
  assert.equal(await ifade(), 'ALTER INDEX "HR"."EMP_DEPARTMENT_IX" REBUILD ONLINE');
  await onaylaVeKapanmasiniBekle();
  await p.bekle('VALID görünüyor', async () => (await durum()) === 'VALID', 60000);
});

test('opening the table again focuses its tab, on the section the tree asks for', async () => {
  await p.sayfa.evaluate(() => {
    const s = [...document.querySelectorAll('[role="tablist"] .sekme')].find((x) => /^Worksheet \d+$/.test(x.querySelector('.sekme-baslik')?.textContent ?? ''));
    s?.querySelector('[role="tab"]')?.click();
  });
  await p.bekle('worksheet seçili', async () => /^Worksheet \d+$/.test((await seciliBaslik()) ?? ''));

  await menudenSec('EMPLOYEES', 'bagimliliklar-tablo');
  await p.bekle('describe sekmesi yine', async () => (await seciliBaslik()) === 'EMPLOYEES (describe)');
  assert.equal((await sekmeKimlikleri()).filter((k) => k === 'd-HR.EMPLOYEES' || k.startsWith('describe-')).length, 1);
  await p.bekle('bağımlılıklar seçili', async () => (await tanimSekmeleri()).some(([s, , secili]) => s === 'bagimliliklar' && secili));
  // the section was loaded as a click on it would: the view over the table and the public
  // synonym for it depend on it; the table itself depends on nothing
  await p.bekle('bağımlılar', async () => (await tabloSatirlari()).length === 2, 60000);
  assert.deepEqual((await tabloSatirlari()).map((r) => r.slice(0, 3)), [['HR', 'EMP_DETAILS_VIEW', 'VIEW'], ['PUBLIC', 'STAFF', 'SYNONYM']]);
  assert.equal(Object.fromEntries((await tanimSekmeleri()).map(([s, n]) => [s, n])).bagimliliklar, '2');

  await menudenSec('EMPLOYEES', 'describe');
  await p.bekle('aynı sekme', async () => (await seciliBaslik()) === 'EMPLOYEES (describe)');
  assert.ok((await tanimSekmeleri()).some(([s, , secili]) => s === 'bagimliliklar' && secili), 'without a named section the tab stays where it was');
});

test("the tree's rename opens the renamed table; truncate empties it; drop takes it from the tree and marks its tab", async () => {
  await p.bekle('karalama ağaçta', () => var_(obje('DESC_KARALAMA')), 60000);
  await menudenSec('DESC_KARALAMA', 'tablo-rename');
  await p.bekle('çalıştırma diyaloğu', () => var_('.calistir-diyalogu .calistir-girdi input'));
  assert.equal(await p.sayfa.$eval('.calistir-diyalogu .sema-calistir', (b) => b.disabled), true, 'no run without a new name');
  await yaz('.calistir-diyalogu .calistir-girdi input', 'desc karalama2');
  assert.equal(await ifade(), 'ALTER TABLE "HR"."DESC_KARALAMA" RENAME TO "DESC_KARALAMA2"');
  await onaylaVeKapanmasiniBekle();
  await p.bekle('yeni adın sekmesi', async () => (await seciliBaslik()) === 'DESC_KARALAMA2 (describe)', 60000);
  await p.bekle('ağaç yeni adı gösteriyor', async () => (await var_(obje('DESC_KARALAMA2'))) && !(await var_(obje('DESC_KARALAMA'))), 60000);
  await p.bekle('yeni adın tanımı', async () => (await metin(`${tanim} .desc-baslik h2`)) === 'HR.DESC_KARALAMA2 · TABLE', 60000);

  await menudenSec('DESC_KARALAMA2', 'tablo-truncate');
  await p.bekle('çalıştırma diyaloğu', () => var_('.calistir-diyalogu'));
  assert.equal(await ifade(), 'TRUNCATE TABLE "HR"."DESC_KARALAMA2"');
  await onaylaVeKapanmasiniBekle();
  assert.deepEqual(await sozluk('SELECT COUNT(*) AS N FROM hr.desc_karalama2'), [{ N: 0 }]);

  await menudenSec('DESC_KARALAMA2', 'tablo-sil');
  await p.bekle('çalıştırma diyaloğu', () => var_('.calistir-diyalogu'));
  assert.equal(await ifade(), 'DROP TABLE "HR"."DESC_KARALAMA2"');
  await p.sayfa.click('.calistir-diyalogu .calistir-secenek input');
  assert.equal(await ifade(), 'DROP TABLE "HR"."DESC_KARALAMA2" PURGE');
  await onaylaVeKapanmasiniBekle();
  await p.bekle('ağaçtan gitti', async () => !(await var_(obje('DESC_KARALAMA2'))), 60000);
  await p.bekle('sekmede şerit', () => var_(`${tanim} .desc-artik-yok`), 60000);
  assert.equal(
    await metin(`${tanim} .desc-artik-yok`),
    'HR.DESC_KARALAMA2 no longer exists in the database (dropped). The details below are from before.',
  );
  assert.ok(await p.sayfa.$$eval(`${tanim} .desc-baslik .dugme`, (d) => d.length > 0 && d.every((x) => x.disabled)), 'the actions are inert');
});

test('a table dropped from a worksheet session marks its open description as gone', async () => {
  await p.bekle('başka tablo ağaçta', () => var_(obje('DESC_BASKA')), 60000);
  await p.sayfa.click(obje('DESC_BASKA'), { clickCount: 2 });
  await p.bekle('describe sekmesi', async () => (await seciliBaslik()) === 'DESC_BASKA (describe)');
  await p.bekle('tanım', async () => (await metin(`${tanim} .desc-baslik h2`)) === 'HR.DESC_BASKA · TABLE', 60000);
  assert.equal(await var_(`${tanim} .desc-artik-yok`), false);
  // what a worksheet does after a DDL statement: run it, then refresh the objects it names
  await sozluk('DROP TABLE hr.desc_baska');
  const r = await p.cagir('indeks_obje_tazele', { baglanti: HR, owner: 'HR', ad: 'DESC_BASKA' });
  assert.ok(r.basarili, JSON.stringify(r.govde));
  await p.bekle('şerit', () => var_(`${tanim} .desc-artik-yok`), 60000);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'describe-artik-yok.png') });
});

test('on a production connection a constraint is disabled and enabled only once the acceptance is ticked', async () => {
  await baglantiyiAc(p.sayfa, PROD);
  // a production connection asks before it connects
  await p.bekle('PROD sorusu', () => var_('.onay-diyalogu [data-deger="baglan"]'));
  await p.sayfa.click('.onay-diyalogu [data-deger="baglan"]');
  const prodAgaci = `.baglanti-agaci[data-agac="${PROD}"]`;
  const prodTip = `${prodAgaci} .agac-tip[data-owner="HR"][data-tip="TABLE"]`;
  await p.bekle('üretim ağacı', () => var_(prodTip), 120000);
  if ((await p.sayfa.$eval(prodTip, (e) => e.getAttribute('aria-expanded'))) !== 'true') await p.sayfa.click(prodTip);
  await p.bekle('EMPLOYEES', () => var_(`${prodAgaci} .agac-satir[data-ad="EMPLOYEES"]`), 60000);
  // the tree of a connection that is not the active one makes it active as it opens the table
  await p.sayfa.click(`${prodAgaci} .agac-satir[data-ad="EMPLOYEES"]`, { clickCount: 2 });
  await p.bekle('describe sekmesi', async () => (await seciliBaslik()) === 'EMPLOYEES (describe)');
  await sekmeyeGec('anahtarlar');
  const durum = async () => (await tabloSatirlari()).find((r) => r[0] === 'EMP_EMAIL_UK')?.[5];
  await p.bekle('anahtarlar', async () => (await durum()) === 'ENABLED', 60000);

  for (const [dugme, beklenen, sonra] of [
    ['Disable', 'ALTER TABLE "HR"."EMPLOYEES" DISABLE CONSTRAINT "EMP_EMAIL_UK"', 'DISABLED'],
    ['Enable', 'ALTER TABLE "HR"."EMPLOYEES" ENABLE CONSTRAINT "EMP_EMAIL_UK"', 'ENABLED'],
  ]) {
    await satirDugmesi('EMP_EMAIL_UK', dugme);
    assert.equal(await ifade(), beklenen);
    assert.equal(await p.sayfa.$eval('.calistir-diyalogu .sema-calistir', (b) => b.disabled), true, 'refused until the acceptance is ticked');
    if (dugme === 'Disable') await p.sayfa.screenshot({ path: path.join(CIKTI, 'describe-prod-kabul.png') });
    await p.sayfa.click('.calistir-diyalogu .sema-prod-kabul input');
    await onaylaVeKapanmasiniBekle();
    await p.bekle(`${sonra} görünüyor`, async () => (await durum()) === sonra, 60000);
    assert.deepEqual(await sozluk("SELECT status FROM all_constraints WHERE owner = 'HR' AND constraint_name = 'EMP_EMAIL_UK'"), [{ STATUS: sonra }]);
  }
});
