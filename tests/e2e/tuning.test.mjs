// End to end: the SQL Tuning Advisor from the worksheet and the DBA panel's Profiler tab against
// the simulated database — Tuning on a query with its finding copied and opened in a new
// worksheet, the raw report, closing by Escape and by the backdrop, an UPDATE refused, SCOTT's
// missing ADVISOR and, once granted, the licence setting standing for the pack setting SCOTT may
// not read, a worksheet opened to tune by itself, and a block of HR's package profiled;
// screenshots in both themes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ayarlariDegistir, baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

const KOK = path.join(path.dirname(fileURLToPath(import.meta.url)), '../..');
let p;
let ev;
const ON = `TU${process.pid}`;
const DEV = `${ON}-DEV`;
const SC = `${ON}-SC`;
const SYS = `${ON}-SYS`;
const SORGU = 'select * from employees where salary > 20000';
const ISTATISTIK = "execute dbms_stats.gather_table_stats(ownname => 'HR', tabname => 'EMPLOYEES', estimate_percent => DBMS_STATS.AUTO_SAMPLE_SIZE, method_opt => 'FOR ALL COLUMNS SIZE AUTO');";

const gorunen = (s) => `.sekme-bolmesi:not([hidden]) ${s}`;
const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const hepsi = (s) => p.sayfa.evaluate((x) => [...document.querySelectorAll(x)].map((e) => e.textContent), s);
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, ad) });
const mesajlar = () => hepsi('.alt-mesaj .alt-metin');
const dugme = (s) => p.sayfa.evaluate((x) => {
  const b = document.querySelector(x);
  return b ? { kapali: b.disabled, ipucu: b.title } : null;
}, s);

async function editoreKoy(icerik) {
  await p.sayfa.evaluate((icerik) => {
    const e = window.__aktifEditor;
    const m = e.getModel();
    m.setValue(icerik);
    e.setPosition(m.getFullModelRange().getEndPosition());
    e.focus();
  }, icerik);
}

async function baglan(ad) {
  await baglantiyiAc(p.sayfa, ad);
  await p.bekle(`${ad} bağlandı`, () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), ad));
}

async function worksheetBaglantisi(ad) {
  await p.sayfa.select(gorunen('[data-eylem="ws-baglanti"]'), ad);
  await p.bekle('worksheet bağlantısı', async () => (await p.sayfa.$eval(gorunen('[data-eylem="ws-baglanti"]'), (s) => s.value)) === ad);
}

async function panelKapandi() {
  await p.bekle('panel kapandı', async () => !(await var_('.tuning-paneli')));
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const ortam = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL'], { env: { ...process.env, ...ortam }, stdio: ['ignore', 'ignore', 'inherit'] });
  p = await programiBaslat({ ev, ortamEk: ortam });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [
    { ad: DEV, kullanici: 'hr', tip: 'dev', sifre: 'hr' },
    { ad: SC, kullanici: 'scott', tip: 'dev', sifre: 'tiger' },
    { ad: SYS, kullanici: 'system', tip: 'dev', sifre: 'manager' },
  ]);
  await baglan(DEV);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor && !!document.querySelector('.ws-editor .monaco-editor')));
  await worksheetBaglantisi(DEV);
});

after(async () => {
  await p?.kapat();
});

test('Tuning on a query shows its finding; the statement is copied and opened in a new worksheet', async () => {
  await editoreKoy(`${SORGU};`);
  await p.bekle('Tuning hazır', async () => (await dugme(gorunen('[data-eylem="ws-tuning"]')))?.kapali === false);
  assert.equal((await dugme(gorunen('[data-eylem="ws-tuning"]'))).ipucu, 'Tuning Advisor');
  await p.sayfa.click(gorunen('[data-eylem="ws-tuning"]'));
  await p.bekle('bulgu', () => var_('.tuning-paneli .tuning-bulgu'), 60000);
  assert.equal(await metin('.tuning-paneli h2'), 'SQL Tuning Advisor');
  assert.match(await metin('[data-alan="tuning-sure"]'), /^took \d+ ms$|^took \d+\.\d\d s$/);
  assert.equal(await metin('.tuning-bulgu b'), 'Statistics: optimizer statistics are stale or missing — gather them first.');
  assert.equal(await metin('.tuning-bulgu .soluk'), 'Oracle\'s text: Table "HR"."EMPLOYEES" was not analyzed.');
  assert.deepEqual(await hepsi('.tuning-ifade pre'), [ISTATISTIK]);
  assert.equal(await var_('[data-alan="tuning-korunan"]'), false, 'the task was dropped');
  await p.sayfa.click('[data-eylem="tuning-rapor"]');
  await p.bekle('ham rapor', () => var_('.tuning-rapor'));
  assert.match(await metin('.tuning-rapor'), /^GENERAL INFORMATION SECTION\n/);
  assert.equal(await metin('[data-eylem="tuning-rapor"]'), 'Hide raw report');
  await ekran('tuning-bulgu.png');
  await p.sayfa.click('[data-eylem="tuning-rapor"]');
  await p.bekle('rapor gizli', async () => !(await var_('.tuning-rapor')));

  await p.sayfa.click('[data-eylem="tuning-kopyala"]');
  await p.bekle('panoda', async () => (await p.sayfa.evaluate(() => navigator.clipboard.readText().catch(() => null))) === ISTATISTIK);

  const sekmeler = await hepsi('.sekme-etiket');
  await p.sayfa.click('[data-eylem="tuning-worksheete"]');
  await panelKapandi();
  await p.bekle('yeni worksheet', async () => (await hepsi('.sekme-etiket')).length === sekmeler.length + 1);
  assert.ok((await hepsi('.sekme-etiket')).includes('Tuning suggestion'));
  await p.bekle('öneri editörde', () => p.sayfa.evaluate((s) => window.__aktifEditor?.getModel().getValue() === s, ISTATISTIK));
  assert.equal(await p.sayfa.$eval(gorunen('[data-eylem="ws-baglanti"]'), (s) => s.value), DEV, 'on the same connection');
});

test('the panel closes by Escape and by a click on the backdrop', async () => {
  await editoreKoy(`${SORGU};`);
  await p.bekle('Tuning hazır', async () => (await dugme(gorunen('[data-eylem="ws-tuning"]')))?.kapali === false);
  await p.sayfa.click(gorunen('[data-eylem="ws-tuning"]'));
  await p.bekle('bulgu', () => var_('.tuning-paneli .tuning-bulgu'), 60000);
  await p.sayfa.keyboard.press('Escape');
  await panelKapandi();
  await menuSec(p.sayfa, 'tuning');
  await p.bekle('bulgu', () => var_('.tuning-paneli .tuning-bulgu'), 60000);
  await p.sayfa.mouse.click(4, 4);
  await panelKapandi();
});

test('an UPDATE cannot be tuned: the button is disabled with its tooltip and the menu says why', async () => {
  await editoreKoy('update employees set salary = salary where employee_id = 100');
  await p.bekle('kapalı', async () => (await dugme(gorunen('[data-eylem="ws-tuning"]')))?.kapali === true);
  assert.equal((await dugme(gorunen('[data-eylem="ws-tuning"]'))).ipucu, 'Only SELECT statements can be tuned');
  await menuSec(p.sayfa, 'tuning');
  await p.bekle('mesaj', async () => (await mesajlar()).includes('Only SELECT statements can be tuned'));
  assert.equal(await var_('.tuning-paneli'), false);
});

test('a worksheet opened with the tuning action tunes its statement by itself', async () => {
  const once = await hepsi('.sekme-etiket');
  await p.sayfa.evaluate(async (baglanti) => {
    const kopru = await window.__tsvdlKopru;
    const yuk = { sql: '-- from the monitor\nselect last_name from employees where employee_id = 100;\nselect 1 from dual', baslik: 'Tune', baglanti, eylem: 'tuning' };
    await new Promise((coz) => kopru.olayYay('wsp-sql-ac', JSON.stringify(yuk), 'main', coz));
  }, DEV);
  await p.bekle('yeni sekme', async () => (await hepsi('.sekme-etiket')).length > once.length);
  await p.bekle('bulgu', () => var_('.tuning-paneli .tuning-bulgu'), 60000);
  assert.match(await metin('.tuning-bulgu .soluk'), /Table "HR"."EMPLOYEES" was not analyzed\./);
  await p.sayfa.click('[data-eylem="tuning-kapat"]');
  await panelKapandi();
});

test('the panel in the dark theme', async () => {
  await p.sayfa.click('[data-eylem="tema"]');
  await editoreKoy(`${SORGU};`);
  await p.bekle('Tuning hazır', async () => (await dugme(gorunen('[data-eylem="ws-tuning"]')))?.kapali === false);
  await p.sayfa.click(gorunen('[data-eylem="ws-tuning"]'));
  await p.bekle('bulgu', () => var_('.tuning-paneli .tuning-bulgu'), 60000);
  await ekran('tuning-bulgu-koyu.png');
  await p.sayfa.click('[data-eylem="tuning-kapat"]');
  await panelKapandi();
  await p.sayfa.click('[data-eylem="tema"]');
});

test('the Profiler tab profiles a block calling HR\'s package and marks the hottest row', async () => {
  await menuSec(p.sayfa, 'dba');
  await p.bekle('DBA paneli', () => var_('.dba-paneli'));
  await p.sayfa.click('.dba-sekme[data-sekme="profiler"]');
  await p.bekle('profiler', () => var_('.dba-profiler'));
  assert.equal(await metin('[data-alan="profiler-bos"]'), 'Write a PL/SQL block and press Profile.');
  // a blank block sends nothing
  await p.sayfa.click('[data-eylem="profiler-calistir"]');
  assert.equal(await var_('.dba-profiler-tablo'), false);

  await p.sayfa.type('[data-alan="profiler-blok"]', 'BEGIN IF pkg_calisan.maas_getir(100) > 0 THEN pkg_calisan.maas_artir(100); END IF; END;');
  await p.sayfa.click('[data-eylem="profiler-calistir"]');
  await p.bekle('ağaç', () => var_('.dba-profiler-tablo tbody tr'), 60000);
  const adlar = (await hepsi('.dba-profiler-tablo tbody td:first-child'));
  assert.equal(adlar[0], '__plsql_vm');
  for (const ad of ['PKG_CALISAN.MAAS_GETIR', 'PKG_CALISAN.MAAS_ARTIR', 'PKG_CALISAN.YUVARLA']) assert.ok(adlar.includes(ad), ad);
  const girinti = await p.sayfa.$$eval('.dba-profiler-tablo tbody td:first-child', (t) => Object.fromEntries(t.map((x) => [x.textContent, parseInt(x.style.paddingLeft, 10)])));
  assert.equal(girinti['PKG_CALISAN.YUVARLA'] - girinti['PKG_CALISAN.MAAS_GETIR'], 16, 'one level below its caller');
  assert.equal(await metin('[data-alan="profiler-geri-alindi"]'), 'Uncommitted changes of the block were rolled back');
  const ozet = await metin('[data-alan="profiler-ozet"]');
  // a percentage as English writes one: the sign after the number
  const m = /^(\d+) subprograms · total [\d.]+ (µs|ms|s) · hottest (.+) \(\d+% own time\)( · [\d,]+ ms)?$/.exec(ozet);
  assert.ok(m, ozet);
  const paylar = await hepsi('.dba-profiler-tablo tbody span.soluk.kucuk');
  assert.ok(paylar.length > 0 && paylar.every((x) => /^ \d+%$/.test(x)), JSON.stringify(paylar));
  const sicak = await hepsi('.dba-profiler-tablo tr.sicak td:first-child');
  assert.ok(sicak.length >= 1 && sicak.every((x) => x === m[3]), `${sicak} / ${m[3]}`);
  const ipucu = await p.sayfa.$eval('.dba-profiler-tablo tbody tr[data-id] td', (td) => td.parentElement.title);
  assert.equal(ipucu, '__plsql_vm');
  await ekran('dba-profiler.png');

  await p.sayfa.click('[data-eylem="tema"]');
  await ekran('dba-profiler-koyu.png');
  await p.sayfa.click('[data-eylem="tema"]');

  // a failing block: the error's alert, the table emptied
  await p.sayfa.$eval('[data-alan="profiler-blok"]', (t) => { t.value = ''; });
  await p.sayfa.click('[data-alan="profiler-blok"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.type('[data-alan="profiler-blok"]', "BEGIN RAISE_APPLICATION_ERROR(-20001, 'no'); END;");
  await p.sayfa.click('[data-eylem="profiler-calistir"]');
  await p.bekle('hata', () => var_('[data-alan="profiler-hata"]'), 60000);
  assert.match(await metin('[data-alan="profiler-hata"]'), /^Profiling failed.*ORA-20001: no/);
  assert.equal(await var_('.dba-profiler-tablo'), false);
});

// last: connecting SCOTT makes it the window's active connection, which the DBA panel follows
test('SCOTT is told that ADVISOR is missing', async () => {
  await baglan(SC);
  const once = await hepsi('.sekme-etiket');
  await p.sayfa.evaluate(async (baglanti) => {
    const kopru = await window.__tsvdlKopru;
    await new Promise((coz) => kopru.olayYay('wsp-sql-ac', JSON.stringify({ sql: 'select * from emp', baslik: 'SCOTT', baglanti }), 'main', coz));
  }, SC);
  await p.bekle('yeni sekme', async () => (await hepsi('.sekme-etiket')).length > once.length);
  await p.bekle('SCOTT worksheet', async () => (await p.sayfa.$eval(gorunen('[data-eylem="ws-baglanti"]'), (x) => x.value).catch(() => null)) === SC);
  // SCOTT lacks ADVISOR: the readiness says so, the button stays disabled and the menu does not
  // run the advisor but names what is missing
  await p.bekle('kapalı', async () => (await dugme(gorunen('[data-eylem="ws-tuning"]')))?.kapali === true);
  await p.bekle('ipucu', async () => (await dugme(gorunen('[data-eylem="ws-tuning"]')))?.ipucu.startsWith('SQL Tuning Advisor is unavailable: ADVISOR'));
  await menuSec(p.sayfa, 'tuning');
  await p.bekle('ADVISOR', async () => (await mesajlar()).some((m) => m.startsWith('SQL Tuning Advisor is unavailable: ADVISOR')), 60000);
  assert.equal(await var_('.tuning-paneli'), false);
});

test('SCOTT with ADVISOR but without SELECT_CATALOG_ROLE may tune once the licence setting says the pack is licensed', async () => {
  await baglan(SYS);
  const grant = await p.cagir('ws_calistir', { baglanti: SYS, ws: 90, sql: 'GRANT ADVISOR TO scott', degiskenler: {}, onayli: true });
  assert.ok(grant.basarili, JSON.stringify(grant.govde));
  // the premise: SCOTT cannot read the pack setting itself
  const parametre = await p.cagir('ws_calistir', { baglanti: SC, ws: 91, sql: "select value from v$parameter where name = 'control_management_pack_access'", degiskenler: {} });
  assert.match(JSON.stringify(parametre), /ORA-00942/);
  await ayarlariDegistir(p, { izlemeLisansliKatman: true });
  await p.bekle('lisans ayarı', async () => (await p.cagir('izleme_durum', {})).govde?.lisans === true);
  // readiness is asked again on a change of connection
  await worksheetBaglantisi(DEV);
  await worksheetBaglantisi(SC);
  await p.bekle('açık', async () => (await dugme(gorunen('[data-eylem="ws-tuning"]')))?.kapali === false, 60000);
  assert.ok((await dugme(gorunen('[data-eylem="ws-tuning"]'))).ipucu.startsWith('Tuning Advisor'));
  await ekran('tuning-lisans-ayari.png');
});
