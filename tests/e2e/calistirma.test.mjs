// End to end: what happens between pressing Run and the first statement reaching the database, in
// the real program against the simulated database: the variables dialog (typing, recent values,
// Enter, Escape, focus order), the dangerous-statement confirmation (cancel sends nothing, confirm
// runs, the production acknowledgement) and the history window (appending, search, clear, picking
// a statement back into the editor).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, CIKTI, baglantilariEkle, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
const ON = `E2EC${process.pid}`;
const DEV = `${ON}-Dev`;
const PROD = `${ON}-Prod`;
const TABLO = `E2E_CAL_${process.pid}`;

// ---------------------------------------------------------------- helpers

const metin = (secici) => p.sayfa.evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const var_ = (secici) => p.sayfa.evaluate((s) => !!document.querySelector(s), secici);
const odaktaki = () =>
  p.sayfa.evaluate(() => {
    const e = document.activeElement;
    return e ? { etiket: e.tagName.toLowerCase(), sinif: e.className, eylem: e.dataset.eylem ?? null, id: e.id } : null;
  });
const editorMetni = () => p.sayfa.evaluate(() => window.__aktifEditor.getModel().getValue());

/** A fixture text in the editor, the cursor at its end, the keyboard in the editor. */
async function editoreKoy(icerik) {
  await p.sayfa.evaluate((icerik) => {
    const e = window.__aktifEditor;
    e.getModel().setValue(icerik);
    e.setPosition(e.getModel().getFullModelRange().getEndPosition());
    e.focus();
  }, icerik);
  await p.bekle('editörde odak', () => p.sayfa.evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
}

const gecmis = async (baglanti = DEV) => (await p.cagir('gecmis_listesi', { baglanti, aranan: null })).govde;
const sekmeSayisi = () => p.sayfa.evaluate(() => document.querySelectorAll('.ws-sekme').length);
const hucreler = () => p.sayfa.evaluate(() => [...document.querySelectorAll('.ws-sonuc .izgara-hucre')].map((h) => h.textContent));
const kosuyor = () => p.sayfa.evaluate(() => !!document.querySelector('[data-eylem="ws-calistir"]')?.disabled);

/** Presses Run and waits until the run has ended and its history row is written. */
async function kosVeBitir(once) {
  await p.bekle('koşu bitti', async () => !(await kosuyor()) && (await gecmis()).length > once);
}

/** A statement sent past the UI, in a session of its own, committed: the fixture tables. */
async function dogrudan(sql) {
  const r = await p.cagir('ws_calistir', { baglanti: DEV, ws: 90, sql, degiskenler: {}, onayli: true });
  assert.equal(r.basarili, true, `${sql}: ${JSON.stringify(r.govde)}`);
  return r.govde;
}

async function satirSayisi() {
  const r = await dogrudan(`select count(*) as n from ${TABLO}`);
  return Number(r.satirlar[0][0] ?? Object.values(r.satirlar[0])[0]);
}

async function baglan(ad, prod) {
  await baglantiyiAc(p.sayfa, ad);
  if (prod) {
    await p.bekle('PROD sorusu', () => var_('.onay-diyalogu [data-deger="baglan"]'));
    await p.sayfa.click('.onay-diyalogu [data-deger="baglan"]');
  }
  await p.bekle(`${ad} bağlandı`, () =>
    p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), ad),
  );
}

async function worksheetBaglantisi(ad) {
  await p.sayfa.select('[data-eylem="ws-baglanti"]', ad);
  await p.bekle('worksheet bağlantısı', async () => (await p.sayfa.$eval('[data-eylem="ws-baglanti"]', (s) => s.value)) === ad);
}

const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, ad) });

// ---------------------------------------------------------------- set-up

before(async () => {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const ariza = path.join(ev, 'arizalar.json');
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: ariza },
  });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [
    { ad: DEV, kullanici: 'system', tip: 'dev', sifre: 'manager' },
    { ad: PROD, kullanici: 'system', tip: 'prod', sifre: 'manager' },
  ]);
  await baglan(DEV, false);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor && !!document.querySelector('.ws-editor .monaco-editor')));
  await worksheetBaglantisi(DEV);
  await dogrudan(`create table ${TABLO} (id number, ad varchar2(30))`);
  for (const [id, ad] of [[1, 'bir'], [2, 'iki'], [3, 'üç']]) await dogrudan(`insert into ${TABLO} values (${id}, '${ad}')`);
  await p.cagir('ws_commit', { baglanti: DEV, ws: 90 });
  await p.cagir('gecmis_temizle', { baglanti: DEV });
});

after(async () => {
  if (p) {
    await p.cagir('ws_calistir', { baglanti: DEV, ws: 90, sql: `drop table ${TABLO}`, degiskenler: {}, onayli: true }).catch(() => null);
    for (const ad of [DEV, PROD]) await p.cagir('baglanti_sil', { ad }).catch(() => null);
  }
  await p?.kapat();
});

// ---------------------------------------------------------------- variables dialog

test('the variables dialog asks once for every variable of the run, in order, the first field focused', async () => {
  const once = (await gecmis()).length;
  await editoreKoy(`select id, ad from ${TABLO} where id = :kimlik and ad <> '&&haric' and id <> &haric2`);
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('değişkenler diyaloğu', () => var_('.degiskenler-diyalogu'));
  assert.equal(await metin('.degiskenler-diyalogu .diyalog-baslik h2'), 'Bind variables');
  assert.deepEqual(
    await p.sayfa.$$eval('.degisken-adi', (e) => e.map((x) => x.textContent)),
    [':kimlik', '&haric', '&haric2'],
  );
  assert.equal((await odaktaki()).id, await p.sayfa.$eval('.degisken-degeri', (e) => e.id), 'the first field has the focus');

  // Tab walks the fields and the type selector in order, then the buttons, and comes round.
  const sira = [];
  for (let i = 0; i < 7; i++) {
    await p.sayfa.keyboard.press('Tab');
    const o = await odaktaki();
    sira.push(o.eylem ?? (o.sinif.includes('degisken-tipi') ? 'tip' : o.sinif.includes('kapat-dugmesi') ? 'kapat' : o.id));
  }
  const kimlikler = await p.sayfa.$$eval('.degisken-degeri', (e) => e.map((x) => x.id));
  assert.deepEqual(sira, ['tip', kimlikler[1], kimlikler[2], 'vazgec', 'calistir', 'kapat', kimlikler[0]]);
  await ekran('worksheet-dialog-degiskenler.png');

  // Escape cancels: no statement is sent, no message, nothing remembered.
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('diyalog kapandı', async () => !(await var_('.degiskenler-diyalogu')));
  assert.equal((await gecmis()).length, once, 'nothing ran');
  assert.equal(await p.sayfa.evaluate(() => localStorage.getItem('bind-gecmisi')), null);
});

async function alanaYaz(sira, deger) {
  const alan = (await p.sayfa.$$('.degisken-degeri'))[sira];
  await alan.click({ clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  if (deger !== '') await alan.type(deger);
}
const alanDegerleri = () => p.sayfa.$$eval('.degisken-degeri', (e) => e.map((x) => x.value));
const sonDugmeleri = () =>
  p.sayfa.$$eval('.son-deger', (e) => e.map((x) => [x.textContent, x.classList.contains('secili')]));

async function diyalogIleKos() {
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('değişkenler diyaloğu', () => var_('.degiskenler-diyalogu'));
}

async function hucrelerdeOlsun(beklenen) {
  let son;
  await p
    .bekle(`ızgarada ${beklenen}`, async () => {
      son = await hucreler();
      return beklenen.every((b) => son.includes(b)) && son.length === beklenen.length;
    })
    .catch((e) => {
      throw new Error(`${e.message.split('\n')[0]}: ${JSON.stringify(son)}`);
    });
}

test('typed values reach the database; the next run pre-fills them and offers the recent ones', async () => {
  await editoreKoy(`select id, ad from ${TABLO} where id = :kimlik and ad <> '&haric'`);
  let once = (await gecmis()).length;
  await diyalogIleKos();
  await alanaYaz(0, '2');
  await p.sayfa.select('.degisken-tipi', 'sayi');
  await alanaYaz(1, 'yok');
  // Enter in any field runs.
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('diyalog kapandı', async () => !(await var_('.degiskenler-diyalogu')));
  await kosVeBitir(once);
  await hucrelerdeOlsun(['2', 'iki']);
  // The database received the substituted text; the bind went as a value.
  assert.equal((await gecmis())[0].sql_metin, `select id, ad from ${TABLO} where id = :kimlik and ad <> 'yok'`);

  // Second run: the fields come back as they were left, the recent value marked.
  once = (await gecmis()).length;
  await diyalogIleKos();
  assert.deepEqual(await alanDegerleri(), ['2', 'yok']);
  assert.equal(await p.sayfa.$eval('.degisken-tipi', (s) => s.value), 'sayi');
  assert.deepEqual(await sonDugmeleri(), [['2', true], ['yok', true]]);
  await alanaYaz(0, '3');
  assert.deepEqual(await sonDugmeleri(), [['2', false], ['yok', true]], 'another value unmarks the recent one');
  await p.sayfa.click('.degiskenler-diyalogu [data-eylem="calistir"]');
  await kosVeBitir(once);
  await hucrelerdeOlsun(['3', 'üç']);

  // Third run: a click on a recent value puts it in the field.
  once = (await gecmis()).length;
  await diyalogIleKos();
  assert.deepEqual(await alanDegerleri(), ['3', 'yok']);
  assert.deepEqual((await sonDugmeleri()).slice(0, 2), [['3', true], ['2', false]]);
  await p.sayfa.click('.degisken-satiri[data-ad=":kimlik"] .son-deger:nth-child(2)');
  assert.deepEqual(await alanDegerleri(), ['2', 'yok']);
  assert.deepEqual((await sonDugmeleri()).slice(0, 2), [['3', false], ['2', true]]);
  await ekran('worksheet-dialog-son-degerler.png');
  await p.sayfa.focus('.degisken-satiri[data-ad=":kimlik"] .degisken-degeri');
  await p.sayfa.keyboard.press('Enter');
  await kosVeBitir(once);
  await hucrelerdeOlsun(['2', 'iki']);
  assert.deepEqual(JSON.parse(await p.sayfa.evaluate(() => localStorage.getItem('bind-son-degerler')))[':kimlik'], ['2', '3']);
});

test('Cancel in the variables dialog and a click beside it send nothing', async () => {
  await editoreKoy(`select id from ${TABLO} where id = :kimlik`);
  const once = await gecmis();
  const sekmeler = await sekmeSayisi();
  await diyalogIleKos();
  await p.sayfa.click('.degiskenler-diyalogu [data-eylem="vazgec"]');
  await p.bekle('kapandı', async () => !(await var_('.degiskenler-diyalogu')));
  await diyalogIleKos();
  await p.sayfa.mouse.click(3, 3);
  await p.bekle('kapandı', async () => !(await var_('.degiskenler-diyalogu')));
  assert.deepEqual(await gecmis(), once, 'nothing ran');
  assert.equal(await sekmeSayisi(), sekmeler, 'the results stayed as they were');
});

// ---------------------------------------------------------------- confirmation

async function tehlikeAcik() {
  await p.bekle('tehlike diyaloğu', () => var_('.tehlike-onayi'));
}
const kapandiMi = async () => !(await var_('.tehlike-onayi'));

test('a DELETE without WHERE: Enter on the fresh dialog and Escape cancel; Run sends it, confirmed', async () => {
  await editoreKoy(`delete from ${TABLO}`);
  const once = await gecmis();
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await tehlikeAcik();
  assert.equal(await metin('.tehlike-onayi .diyalog-baslik h2'), 'Confirm dangerous statement');
  assert.equal(await metin('.tehlike-basligi'), 'Statement 1 · DELETE/UPDATE without WHERE — every row');
  assert.equal(await metin('.tehlike-sql'), `delete from ${TABLO};`);
  assert.equal(await var_('.tehlike-ozet'), false, 'no summary for a single statement');
  assert.equal((await odaktaki()).eylem, 'vazgec', 'Cancel has the focus');
  await ekran('worksheet-dialog-tehlike.png');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('kapandı', kapandiMi);

  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await tehlikeAcik();
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', kapandiMi);
  assert.deepEqual(await gecmis(), once, 'nothing was sent');

  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await tehlikeAcik();
  await p.sayfa.keyboard.press('Tab');
  assert.equal((await odaktaki()).eylem, 'calistir');
  await p.sayfa.keyboard.press('Enter');
  await kosVeBitir(once.length);
  assert.equal((await gecmis())[0].sql_metin, `delete from ${TABLO}`);
  assert.equal((await gecmis())[0].durum, 'basarili');
  // Put the rows back for the tests that follow.
  await p.bekle('işlem açık', async () => !(await p.sayfa.$eval('[data-eylem="ws-rollback"]', (b) => b.disabled)));
  await p.sayfa.click('[data-eylem="ws-rollback"]');
  await p.bekle('geri alındı', async () => p.sayfa.$eval('[data-eylem="ws-rollback"]', (b) => b.disabled));
  assert.equal(await satirSayisi(), 3);
});

test('the confirmation sees the statement after substitution, numbered by its place in the script', async () => {
  await editoreKoy(`select 1 from dual;\n&islem from ${TABLO};\nselect 2 from dual;`);
  const once = await gecmis();
  await p.sayfa.click('[data-eylem="ws-script"]');
  await p.bekle('değişkenler diyaloğu', () => var_('.degiskenler-diyalogu'));
  await alanaYaz(0, 'delete');
  await p.sayfa.keyboard.press('Enter');
  await tehlikeAcik();
  assert.equal(await metin('.tehlike-ozet'), 'The script has 3 statements; 1 need confirmation. Nothing runs until you confirm.');
  assert.equal(await metin('.tehlike-basligi'), 'Statement 2 · DELETE/UPDATE without WHERE — every row');
  assert.equal(await metin('.tehlike-sql'), `delete from ${TABLO};`);
  await p.sayfa.click('.tehlike-onayi [data-eylem="vazgec"]');
  await p.bekle('kapandı', kapandiMi);
  assert.deepEqual(await gecmis(), once, 'cancelling sends none of the three');
});

test('on a production connection a change asks under its own title, a DROP needs the acknowledgement', async () => {
  await baglan(PROD, true);
  await worksheetBaglantisi(PROD);
  const once = await gecmis(PROD);
  await editoreKoy(`insert into ${TABLO} values (9, 'dokuz')`);
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await tehlikeAcik();
  assert.equal(await metin('.tehlike-onayi .diyalog-baslik h2'), 'Confirm change on PRODUCTION');
  assert.equal(await var_('.tehlike-kabul'), false);
  // The optimizer's estimate arrives on its own; "?" when the plan cannot be read.
  await p.bekle('tahmin', () => var_('.tehlike-tahmin'));
  assert.match(await metin('.tehlike-tahmin'), /^ · ≈ (\d+|\?) rows \(optimizer estimate\)$/);
  await p.sayfa.click('.tehlike-onayi [data-eylem="vazgec"]');
  await p.bekle('kapandı', kapandiMi);

  await editoreKoy(`drop table ${TABLO}`);
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await tehlikeAcik();
  assert.equal(await metin('.tehlike-onayi .diyalog-baslik h2'), 'Confirm dangerous statement');
  const calistirKapali = () => p.sayfa.$eval('.tehlike-onayi [data-eylem="calistir"]', (b) => b.disabled);
  assert.equal(await calistirKapali(), true, 'Run waits for the acknowledgement');
  await p.sayfa.click('.tehlike-kabul input');
  assert.equal(await calistirKapali(), false);
  await ekran('worksheet-dialog-tehlike-prod.png');
  await p.sayfa.click('.tehlike-kabul input');
  assert.equal(await calistirKapali(), true);
  await p.sayfa.mouse.click(3, 3);
  await p.bekle('kapandı', kapandiMi);
  assert.deepEqual(await gecmis(PROD), once, 'nothing was sent on production');
  await worksheetBaglantisi(DEV);
});

// ---------------------------------------------------------------- history

const gecmisSatirlari = () => p.sayfa.$$eval('.gecmis-satiri .gecmis-sql', (e) => e.map((x) => x.textContent));

async function gecmisiAc() {
  await p.sayfa.click('[data-eylem="ws-gecmis"]');
  await p.bekle('geçmiş penceresi', () => var_('.gecmis-penceresi'));
}

test('the history window lists, searches, hands a statement back to the editor, and clears', async () => {
  const kayitlar = await gecmis();
  assert.ok(kayitlar.length >= 3, 'the earlier runs are in the history');
  await editoreKoy('select 42 from dual');
  await gecmisiAc();
  assert.equal(await metin('.gecmis-penceresi .diyalog-baslik h2'), `Query history — ${DEV}`);
  assert.equal((await odaktaki()).sinif, 'gecmis-ara', 'the search box has the focus');
  await p.bekle('satırlar', async () => (await gecmisSatirlari()).length === kayitlar.length);
  assert.deepEqual(await gecmisSatirlari(), kayitlar.map((k) => k.sql_metin.replace(/\s+/g, ' ').trim().slice(0, 120)));
  await ekran('worksheet-dialog-gecmis.png');

  await p.sayfa.keyboard.type('delete');
  await p.bekle('arama', async () => {
    const s = await gecmisSatirlari();
    return s.length > 0 && s.every((x) => x.includes('delete'));
  });
  assert.deepEqual(await gecmisSatirlari(), [`delete from ${TABLO}`]);

  await p.sayfa.click('.gecmis-satiri', { clickCount: 2 });
  await p.bekle('pencere kapandı', async () => !(await var_('.gecmis-penceresi')));
  assert.equal(await editorMetni(), `select 42 from dual;\n\ndelete from ${TABLO}`);
  const secili = await p.sayfa.evaluate(() => window.__aktifEditor.getModel().getValueInRange(window.__aktifEditor.getSelection()));
  assert.equal(secili, `delete from ${TABLO}`, 'the appended statement is selected');

  // Enter on a row picks it too; Escape closes without picking.
  await editoreKoy('');
  await gecmisiAc();
  await p.bekle('satırlar', async () => (await gecmisSatirlari()).length > 0);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', async () => !(await var_('.gecmis-penceresi')));
  assert.equal(await editorMetni(), '');
  await gecmisiAc();
  await p.bekle('satırlar', async () => (await gecmisSatirlari()).length > 0);
  await p.sayfa.focus('.gecmis-satiri');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('kapandı', async () => !(await var_('.gecmis-penceresi')));
  assert.equal(await editorMetni(), (await gecmis())[0].sql_metin, 'an empty editor receives the statement alone');

  await gecmisiAc();
  await p.sayfa.click('.gecmis-penceresi [data-eylem="temizle"]');
  await p.bekle('boş', () => var_('.gecmis-bos'));
  assert.equal(await metin('.gecmis-bos'), 'History is empty — executed queries pile up here');
  assert.deepEqual(await gecmis(), []);
  await p.sayfa.mouse.click(3, 3);
  await p.bekle('kapandı', async () => !(await var_('.gecmis-penceresi')));
});

test('a run appends to the history the window shows', async () => {
  await p.cagir('gecmis_temizle', { baglanti: DEV });
  await editoreKoy('select 7 as yedi from dual');
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await kosVeBitir(0);
  await gecmisiAc();
  await p.bekle('satır', async () => (await gecmisSatirlari()).length === 1);
  assert.deepEqual(await gecmisSatirlari(), ['select 7 as yedi from dual']);
  assert.match(await metin('.gecmis-ayrinti'), /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d · \d+ ms$/);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', async () => !(await var_('.gecmis-penceresi')));
});

test('the dialogs in the other theme', async () => {
  await p.sayfa.click('[data-eylem="tema"]');
  await editoreKoy(`select id from ${TABLO} where id = :kimlik`);
  await diyalogIleKos();
  await ekran('worksheet-dialog-degiskenler-koyu.png');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', async () => !(await var_('.degiskenler-diyalogu')));
  await editoreKoy(`truncate table ${TABLO}`);
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await tehlikeAcik();
  await ekran('worksheet-dialog-tehlike-koyu.png');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', kapandiMi);
  await gecmisiAc();
  await p.bekle('satır', async () => (await gecmisSatirlari()).length > 0);
  await ekran('worksheet-dialog-gecmis-koyu.png');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', async () => !(await var_('.gecmis-penceresi')));
  assert.equal(await satirSayisi(), 3, 'nothing cancelled ever reached the table');
});
