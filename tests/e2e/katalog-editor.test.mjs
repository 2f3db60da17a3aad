// End to end: the editor services of a worksheet in the real program, answered from the catalogue
// of a connection synchronised from the simulated database — column completion after an alias,
// a package call's parameter list and signature help, hover, an ORA-06512 frame opened in the
// call-stack browser, a test block in a new worksheet, the schema selector — and the data import
// dialog filling a table from a CSV and an XLSX file, and keeping the page alive and saying what
// is wrong with files made to break it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, CIKTI, ayarlariDegistir, baglantilariEkle, kosullariKabulEt, programiBaslat } from './destek.mjs';

const ON = `KE${process.pid}`;
const HR = `${ON}-HR`;
const SYS = `${ON}-SYS`;

let p;
let ev;
let arizaDosyasi;
let yanitlar;

function arizalar(kurallar) {
  fs.writeFileSync(`${arizaDosyasi}.yeni`, JSON.stringify({ kurallar }));
  fs.renameSync(`${arizaDosyasi}.yeni`, arizaDosyasi);
}
const dosyaSecilecek = (liste) => fs.writeFileSync(yanitlar, JSON.stringify(liste));

const sayfa = () => p.sayfa;
const metin = (s) => sayfa().evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const hepsi = (s) => sayfa().evaluate((x) => [...document.querySelectorAll(x)].map((e) => e.textContent), s);
const var_ = (s) => sayfa().evaluate((x) => !!document.querySelector(x), s);
const etkinMi = (s) => sayfa().evaluate((x) => document.querySelector(x)?.disabled === false, s);
const editorMetni = () => sayfa().evaluate(() => window.__aktifEditor.getModel().getValue());

function olcumSayisi(etiket) {
  try {
    return fs
      .readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8')
      .split('\n')
      .filter((s) => s.split(' | ')[1] === etiket).length;
  } catch {
    return 0;
  }
}

/** Puts a text in the active editor with the cursor at `imlec` (its end by default). */
async function yaz(icerik, imlec) {
  await sayfa().evaluate(
    (icerik, imlec) => {
      const e = window.__aktifEditor;
      const m = e.getModel();
      m.setValue(icerik);
      e.setPosition(imlec === null ? m.getFullModelRange().getEndPosition() : m.getPositionAt(imlec));
      e.focus();
    },
    icerik,
    imlec ?? null,
  );
  await p.bekle('editörde odak', () => sayfa().evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
}

const kosuSayisi = () => sayfa().evaluate(() => Number(document.querySelector('.worksheet')?.dataset.kosu ?? 0));
const kosuyorMu = () => sayfa().evaluate(() => document.querySelector('.worksheet')?.dataset.kosuyor === 'true');

async function kos(icerik, tus = 'F9') {
  await yaz(icerik);
  const once = await kosuSayisi();
  await sayfa().keyboard.press(tus);
  try {
    await p.bekle(`${tus} bitti`, async () => (await kosuSayisi()) > once && !(await kosuyorMu()), 30000);
  } catch (e) {
    const durum = await sayfa().evaluate(() => `${document.querySelector('.worksheet')?.textContent}\n--- ${document.querySelector('.diyalog')?.textContent ?? ''}`);
    await sayfa().screenshot({ path: path.join(CIKTI, 'katalog-hata.png') });
    throw new Error(`${e.message}\n${durum}`);
  }
}

const hucre = (satir, kolon) => metin(`.sonuc-izgarasi [role="gridcell"][data-satir="${satir}"][data-kolon="${kolon}"]`);
const oneriler = () => hepsi('.suggest-widget.visible .monaco-list-row .label-name');


async function senkronla(ad) {
  const once = olcumSayisi('senkron_ui');
  await baglantiyiAc(sayfa(), ad);
  await p.bekle(`${ad} senkron`, () => olcumSayisi('senkron_ui') > once, 120000);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  arizaDosyasi = path.join(ev, 'arizalar.json');
  yanitlar = path.join(ev, 'diyaloglar.json');
  arizalar([]);
  dosyaSecilecek([]);
  p = await programiBaslat({
    ev,
    ortamEk: {
      NODE_OPTIONS: '--conditions=benzetim',
      TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
      TSVDL_BENZETIM_ARIZA: arizaDosyasi,
      TSVDL_TEST_DIYALOGLARI: yanitlar,
    },
  });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: SYS, kullanici: 'system', sifre: 'manager', tip: 'dev' },
  ]);
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
  await ayarlariDegistir(p, { kisayolProfili: 'tessaravondel' });
  await senkronla(HR);
  await p.bekle('worksheet bağlandı', () => sayfa().evaluate((ad) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === ad, HR), 30000);
});

after(async () => {
  await p?.kapat();
});

// ---------------------------------------------------------------- editor services

test('typing "e." after FROM employees e lists the columns of EMPLOYEES in column order', async () => {
  const sql = 'SELECT  FROM employees e';
  await yaz(sql, 'SELECT '.length);
  await sayfa().keyboard.type('e.');
  await p.bekle('öneriler', async () => (await oneriler()).length >= 8);
  assert.deepEqual((await oneriler()).slice(0, 3), ['EMPLOYEE_ID', 'FIRST_NAME', 'LAST_NAME']);
  assert.ok((await oneriler()).includes('DEPARTMENT_ID'));
  await sayfa().screenshot({ path: path.join(CIKTI, 'katalog-tamamlama.png') });
  await sayfa().keyboard.press('Escape');
});

test('hovering over an alias shows its table and columns', async () => {
  await yaz('SELECT e.salary FROM employees e', 'SELECT '.length);
  await sayfa().evaluate(() => window.__aktifEditor.trigger('e2e', 'editor.action.showHover', {}));
  await p.bekle('hover', async () => /Columns \(8\):/.test((await metin('.monaco-hover-content')) ?? ''));
  const h = await metin('.monaco-hover-content');
  assert.match(h, /HR\.EMPLOYEES/);
  assert.match(h, /EMPLOYEE_ID — NUMBER\(6\) · NOT NULL/);
  await sayfa().keyboard.press('Escape');
});

test('a package the worksheet creates: "pkg.proc(" fills in aligned parameters; signature help marks the argument', async () => {
  await kos('CREATE OR REPLACE PACKAGE uyum_ed IS\n  PROCEDURE ekle(p_id IN NUMBER, p_aciklama IN VARCHAR2);\nEND uyum_ed;');
  assert.match((await hepsi('.ws-sekme-etiket')).at(-1), /CREATE OR REPLACE PACKAGE/);
  await p.cagir('indeks_obje_tazele', { baglanti: HR, owner: 'HR', ad: 'UYUM_ED' });
  await yaz('BEGIN\n  ');
  await sayfa().keyboard.type('uyum_ed.ekle(');
  await p.bekle('parametre önerisi', async () => (await oneriler()).some((o) => o === 'p_id, p_aciklama'));
  await sayfa().keyboard.press('Enter');
  await p.bekle('parametreler eklendi', async () => (await editorMetni()).includes('=>'));
  assert.equal(await editorMetni(), 'BEGIN\n  uyum_ed.ekle(p_id       => ,\n               p_aciklama => )');
  // The cursor stands at the first value: typing there and a comma moves the help on.
  await sayfa().keyboard.type('1');
  await sayfa().evaluate(() => window.__aktifEditor.trigger('e2e', 'editor.action.triggerParameterHints', {}));
  await p.bekle('imza yardımı', async () => /ekle\(p_id IN NUMBER, p_aciklama IN VARCHAR2\)/.test((await metin('.parameter-hints-widget')) ?? ''));
  assert.equal(await metin('.parameter-hints-widget .parameter.active'), 'p_id IN NUMBER');
  await sayfa().screenshot({ path: path.join(CIKTI, 'katalog-imza.png') });
  await sayfa().keyboard.press('Escape');
});

test('an ORA-06512 frame of a failed call opens its source in the call-stack browser', async () => {
  arizalar([
    {
      id: 'yigin',
      tur: 'hata',
      sql: 'uyum_ed\\.ekle',
      hata: 'ORA-01476: divisor is equal to zero\nORA-06512: at "HR.UYUM_ED", line 2\nORA-06512: at line 1',
    },
  ]);
  await kos("BEGIN uyum_ed.ekle(1, 'x'); END;");
  await p.bekle('çağrı yığını düğmesi', () => var_('[data-eylem="ws-yigin-cerceve"]'));
  assert.deepEqual(await hepsi('[data-eylem="ws-yigin-cerceve"]'), ['HR.UYUM_ED:2']);
  await sayfa().click('[data-eylem="ws-yigin-cerceve"]');
  await p.bekle('kaynak', () => var_('.ws-yigin-baslik'));
  assert.equal(await metin('.ws-yigin-baslik'), 'PACKAGE HR.UYUM_ED · line 2');
  await p.bekle('salt okunur editör', async () => /PROCEDURE\sekle/.test((await metin('.ws-yigin-editor')) ?? ''));
  await sayfa().screenshot({ path: path.join(CIKTI, 'katalog-yigin.png') });
  await sayfa().keyboard.press('Escape');
  await p.bekle('hata paneline dönüş', () => var_('.ws-hata-paneli'));
  arizalar([]);
  // Again, then "Open in tab": the frame's source in a tab of the main window.
  await sayfa().click('[data-eylem="ws-yigin-cerceve"]');
  await p.bekle('sekmede aç', () => etkinMi('[data-eylem="yigin-sekmede-ac"]'));
  await sayfa().click('[data-eylem="yigin-sekmede-ac"]');
  await p.bekle('kaynak sekmesi', async () => (await hepsi('.sekme-baslik')).some((b) => b.includes('UYUM_ED')));
  await sayfa().click('.sekme-etiket[title="Worksheet 1"]');
  await p.bekle('ilk worksheet', () => sayfa().evaluate(() => window.__aktifEditor?.getModel().getValue().startsWith('BEGIN uyum_ed')));
});

test('"Test procedure" on a package member opens its block in a new worksheet', async () => {
  const sekmeler = () => hepsi('.sekme-baslik');
  const once = (await sekmeler()).length;
  await yaz('BEGIN uyum_ed.ekle(1, 2); END;', 'BEGIN uyum_ed.ek'.length);
  await sayfa().evaluate(() => {
    const y = document.querySelector('.worksheet .kod-editoru-yuzeyi');
    y.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 0, clientY: 0 }));
  });
  await p.bekle('bağlam menüsü', () => var_('.editor-baglam-menusu [data-eylem="test-et"]'));
  await sayfa().click('.editor-baglam-menusu [data-eylem="test-et"]');
  await p.bekle('yeni worksheet', async () => (await sekmeler()).length > once);
  assert.ok((await sekmeler()).includes('test · ekle'), (await sekmeler()).join(','));
  await p.bekle('blok', async () => (await editorMetni()).startsWith('-- HR.UYUM_ED.ekle test block'));
  assert.match(await editorMetni(), /\n {3}HR\.UYUM_ED\.ekle\(\n {6}p_id => :p_id,\n {6}p_aciklama => :p_aciklama\);\nEND;$/);
  // Back to the first worksheet, which the other tests drive.
  await sayfa().click('.sekme-etiket[title="Worksheet 1"]');
  await p.bekle('ilk worksheet', () => sayfa().evaluate(() => window.__aktifEditor?.getModel().getValue().startsWith('BEGIN uyum_ed')));
});

test('Ctrl+click on a lower-case name opens the source tab of the object stored in upper case', async () => {
  await yaz('BEGIN uyum_ed.ekle(1, 2); END;', 0);
  const n = await sayfa().evaluate(() => {
    const e = window.__aktifEditor;
    const k = e.getScrolledVisiblePosition({ lineNumber: 1, column: 9 });
    const r = e.getDomNode().getBoundingClientRect();
    return { x: r.left + k.left + 2, y: r.top + k.top + k.height / 2 };
  });
  await sayfa().keyboard.down('Control');
  await sayfa().mouse.click(n.x, n.y);
  await sayfa().keyboard.up('Control');
  await p.bekle('kaynak sekmesi', async () => (await hepsi('.sekme-baslik')).some((b) => b.includes('UYUM_ED')));
  const tanimSorulan = await sayfa().evaluate(() => document.querySelector('.sekme-etiket[aria-selected="true"] .sekme-baslik')?.textContent);
  assert.match(tanimSorulan, /UYUM_ED/);
  await sayfa().click('.sekme-etiket[title="Worksheet 1"]');
  await p.bekle('ilk worksheet', () => sayfa().evaluate(() => window.__aktifEditor?.getModel().getValue().startsWith('BEGIN uyum_ed')));
});

// ---------------------------------------------------------------- schema selector

test('the schema selector makes HR current for a SYSTEM worksheet: an unqualified query reads HR', async () => {
  const baglan = (ad) =>
    sayfa().evaluate((ad) => {
      const s = document.querySelector('[data-eylem="ws-baglanti"]');
      s.value = ad;
      s.dispatchEvent(new Event('change', { bubbles: true }));
    }, ad);
  // A table of the same name in both schemas, with different rows.
  await kos('CREATE TABLE uyum_sema AS SELECT 1 n FROM dual UNION ALL SELECT 2 FROM dual');
  await senkronla(SYS);
  await baglan(SYS);
  await kos('CREATE TABLE uyum_sema AS SELECT 1 n FROM dual');
  await p.bekle('şema seçici', () => sayfa().evaluate(() => [...(document.querySelector('[data-eylem="ws-sema"]')?.options ?? [])].some((o) => o.value === 'HR')));
  const sorgu = "SELECT SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') s, (SELECT COUNT(*) FROM uyum_sema) n FROM dual";
  await kos(sorgu);
  assert.deepEqual([await hucre(0, 0), await hucre(0, 1)], ['SYSTEM', '1']);
  await sayfa().select('[data-eylem="ws-sema"]', 'HR');
  await p.bekle('şema değişti', async () => (await hepsi('.alt-mesaj .alt-metin')).some((m) => m === `Current schema is now HR (${SYS})`));
  await kos(sorgu);
  assert.deepEqual([await hucre(0, 0), await hucre(0, 1)], ['HR', '2']);
  // The default again: the connection's own user.
  await sayfa().select('[data-eylem="ws-sema"]', '');
  await p.bekle('varsayılan', () => sayfa().evaluate(() => document.querySelector('[data-eylem="ws-sema"]').value === ''));
  await kos(sorgu);
  assert.deepEqual([await hucre(0, 0), await hucre(0, 1)], ['SYSTEM', '1']);
  await baglan(HR);
});

// ---------------------------------------------------------------- import

/**
 * The dialog reads the table's columns with describe_getir: a build without that command fails
 * here with its answer, rather than leaving the import tests unrun.
 */
async function describeVar() {
  const d = await p.cagir('describe_getir', { baglanti: HR, owner: 'HR', ad: 'DEPARTMENTS' });
  assert.ok(d.basarili, `describe_getir answers: ${JSON.stringify(d.govde).slice(0, 300)}`);
}

async function iceAktarAc(tablo) {
  await sayfa().evaluate((ad) => {
    const s = document.querySelector('[data-eylem="ws-baglanti"]');
    s.value = ad;
    s.dispatchEvent(new Event('change', { bubbles: true }));
  }, HR);
  const agac = `.baglanti-agaci[data-agac="${HR}"]`;
  if (!(await var_(`${agac} .agac-satir[data-ad="${tablo}"]`))) await sayfa().click(`${agac} .agac-tip[data-owner="HR"][data-tip="TABLE"]`);
  await p.bekle('tablo', () => var_(`${agac} .agac-satir[data-ad="${tablo}"]`));
  await sayfa().click(`${agac} .agac-satir[data-ad="${tablo}"]`, { button: 'right' });
  await sayfa().click('.agac-menu [data-anahtar="agac.veri-aktar"]');
  await p.bekle('içe aktarma', async () => (await metin('.veri-aktar .diyalog-baslik h2')) === `Import data into HR.${tablo}`);
  await p.bekle('hedef kolonlar', () => var_('.veri-aktar [data-kolon="DEPARTMENT_ID"]'));
}

async function dosyaYukle(dosya) {
  dosyaSecilecek([dosya]);
  await sayfa().click('.veri-aktar [data-eylem="dosya-sec"]');
  await p.bekle('önizleme', async () => (await metin('.veri-aktar-dosya-adi')) === path.basename(dosya));
}

async function bolumSayisi() {
  await kos('SELECT COUNT(*) n FROM departments');
  return hucre(0, 0);
}

test('a CSV with a bad row keeps Import disabled; fixed, its rows go into the table', async () => {
  await describeVar();
  const bozuk = path.join(ev, 'bolumler-bozuk.csv');
  fs.writeFileSync(bozuk, 'DEPARTMENT_ID;DEPARTMENT_NAME;LOCATION\n70;Public Relations;Ankara\nx;Sales;İzmir\n');
  const iyi = path.join(ev, 'bolumler.csv');
  fs.writeFileSync(iyi, 'DEPARTMENT_ID;DEPARTMENT_NAME;LOCATION\n70;Public Relations;Ankara\n80;Sales;İzmir\n');
  await iceAktarAc('DEPARTMENTS');
  await dosyaYukle(bozuk);
  await p.bekle('sorunlu satır', () => var_('.veri-aktar-hatali'));
  assert.deepEqual(await sayfa().evaluate(() => [...document.querySelectorAll('.veri-aktar td.hatali')].map((t) => t.title)), ['DEPARTMENT_ID: not a number']);
  assert.equal(await etkinMi('.veri-aktar [data-eylem="aktar"]'), false);
  await sayfa().screenshot({ path: path.join(CIKTI, 'katalog-ice-aktar.png') });
  await dosyaYukle(iyi);
  await p.bekle('sorun yok', async () => !(await var_('.veri-aktar-hatali')));
  assert.equal(await metin('.veri-aktar-ifade'), 'INSERT INTO "HR"."DEPARTMENTS" ("DEPARTMENT_ID", "DEPARTMENT_NAME", "LOCATION") VALUES (:1, :2, :3)');
  assert.equal(await etkinMi('.veri-aktar [data-eylem="aktar"]'), true);
  await sayfa().click('.veri-aktar [data-eylem="aktar"]');
  await p.bekle('dialog kapandı', async () => !(await var_('.veri-aktar')));
  await p.bekle('mesaj', async () => (await hepsi('.alt-mesaj .alt-metin')).some((m) => /^2 rows imported into HR\.DEPARTMENTS \(\d+ ms\)$/.test(m)));
  assert.equal(await bolumSayisi(), '6');
});

test('an XLSX workbook goes in too; a row that fails leaves the table unchanged', async () => {
  await describeVar();
  const kitap = path.join(ev, 'bolumler.xlsx');
  const yaz = (dosya, satirlar) =>
    execFileSync('/usr/bin/python3', [
      '-c',
      'import json,sys,openpyxl\nwb=openpyxl.Workbook()\nws=wb.active\nfor r in json.loads(sys.argv[2]): ws.append(r)\nwb.save(sys.argv[1])',
      dosya,
      JSON.stringify(satirlar),
    ]);
  yaz(kitap, [['DEPARTMENT_ID', 'DEPARTMENT_NAME', 'LOCATION'], [90, 'Finance', 'Bursa']]);
  await iceAktarAc('DEPARTMENTS');
  await dosyaYukle(kitap);
  await p.bekle('etkin', () => etkinMi('.veri-aktar [data-eylem="aktar"]'));
  await sayfa().click('.veri-aktar [data-eylem="aktar"]');
  await p.bekle('dialog kapandı', async () => !(await var_('.veri-aktar')));
  assert.equal(await bolumSayisi(), '7');

  const catisan = path.join(ev, 'catisan.xlsx');
  yaz(catisan, [['DEPARTMENT_ID', 'DEPARTMENT_NAME'], [95, 'New'], [10, 'Duplicate']]);
  await iceAktarAc('DEPARTMENTS');
  await dosyaYukle(catisan);
  await p.bekle('etkin', () => etkinMi('.veri-aktar [data-eylem="aktar"]'));
  await sayfa().click('.veri-aktar [data-eylem="aktar"]');
  await p.bekle('hata', () => var_('.veri-aktar-hata'));
  assert.match(await metin('.veri-aktar-hata'), /ORA-00001/);
  assert.equal(await var_('.veri-aktar'), true);
  await sayfa().click('.veri-aktar [data-eylem="vazgec"]');
  assert.equal(await bolumSayisi(), '7');
});

/** A workbook of one sheet, written by Python's zipfile, with the sheet's XML as given. */
function kitapYaz(dosya, sayfaXml) {
  execFileSync(
    '/usr/bin/python3',
    ['-c', 'import sys,zipfile\nwith zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z: z.writestr("xl/worksheets/sheet1.xml", sys.stdin.read())', dosya],
    { input: sayfaXml },
  );
}

const hataSatiri = () => metin('.veri-aktar .veri-aktar-hata');

async function secVeBekle(dosya, kosul) {
  dosyaSecilecek([dosya]);
  await sayfa().click('.veri-aktar [data-eylem="dosya-sec"]');
  await p.bekle(`${path.basename(dosya)} okundu`, kosul, 20000);
}

test('files made to break the import leave the page alive, each with its error line', async () => {
  await describeVar();
  const baslik = '<row r="1"><c r="A1" t="inlineStr"><is><t>DEPARTMENT_ID</t></is></c></row>';
  const genis = path.join(ev, 'genis.xlsx');
  kitapYaz(genis, `<worksheet><sheetData><row r="1"><c r="ZZZZZZZ1"><v>1</v></c></row></sheetData></worksheet>`);
  assert.ok(fs.statSync(genis).size < 1000, 'a file of a few hundred bytes');
  const acik = path.join(ev, 'acik-hucreler.xlsx');
  kitapYaz(acik, `<worksheet><sheetData>${baslik}<row r="2">${'<c '.repeat(200000)}</row></sheetData></worksheet>`);
  assert.ok(fs.statSync(acik).size < 5000, 'a small file of 200,000 unclosed cells');
  const buyuk = path.join(ev, 'buyuk.csv');
  fs.writeFileSync(buyuk, 'DEPARTMENT_ID;DEPARTMENT_NAME\n');
  fs.truncateSync(buyuk, 600 * 1024 * 1024);

  await iceAktarAc('DEPARTMENTS');
  await secVeBekle(genis, async () => (await hataSatiri()) !== null);
  assert.equal(await hataSatiri(), 'The file could not be parsed: xlsx: cell ZZZZZZZ1 is past the last column (XFD) in row 1');
  assert.equal(await metin('.veri-aktar-dosya-adi'), 'Choose a CSV or XLSX file to preview it.');

  await secVeBekle(acik, async () => (await metin('.veri-aktar-dosya-adi')) === 'acik-hucreler.xlsx');
  assert.equal(await hataSatiri(), null);
  assert.deepEqual(await hepsi('.veri-aktar-onizleme th'), ['DEPARTMENT_ID']);

  await secVeBekle(buyuk, async () => (await hataSatiri()) !== null);
  assert.equal(await hataSatiri(), 'buyuk.csv cannot be imported: it is larger than 64 MB, the most the import reads');
  assert.equal(await metin('.veri-aktar-dosya-adi'), 'acik-hucreler.xlsx', 'the file read before stays');
  await sayfa().screenshot({ path: path.join(CIKTI, 'katalog-ice-aktar-buyuk.png') });

  // The dialog still answers: Cancel closes it.
  await sayfa().click('.veri-aktar [data-eylem="vazgec"]');
  await p.bekle('dialog kapandı', async () => !(await var_('.veri-aktar')));
});

test('a CSV of one long line, a quote left open and a UTF-16 file with its mark', async () => {
  await describeVar();
  const uzun = path.join(ev, 'uzun.csv');
  fs.writeFileSync(uzun, `DEPARTMENT_ID;DEPARTMENT_NAME\n71;"${'x'.repeat(40 * 1024 * 1024)}`);
  const utf16 = path.join(ev, 'utf16.csv');
  fs.writeFileSync(utf16, Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('DEPARTMENT_ID;DEPARTMENT_NAME\n72;Ürün Şubesi\n', 'utf16le')]));

  await iceAktarAc('DEPARTMENTS');
  await secVeBekle(uzun, async () => (await metin('.veri-aktar-dosya-adi')) === 'uzun.csv');
  assert.equal(await hataSatiri(), null);
  assert.equal(
    await metin('.veri-aktar [data-alan="acik-tirnak"]'),
    'A quoted field is not closed: the file ends inside quotes, and its last field holds the rest of the file',
  );
  // The preview shows the start of the 40 MB cell.
  assert.deepEqual(await hepsi('.veri-aktar-onizleme td'), ['71', `${'x'.repeat(500)}…`]);
  assert.equal(await metin('.veri-aktar-sayi'), '1 rows will be inserted in one transaction: if any row fails, nothing is kept.');

  await secVeBekle(utf16, async () => (await metin('.veri-aktar-dosya-adi')) === 'utf16.csv');
  assert.equal(await var_('.veri-aktar [data-alan="acik-tirnak"]'), false);
  assert.deepEqual(await hepsi('.veri-aktar-onizleme td'), ['72', 'Ürün Şubesi']);
  await sayfa().click('.veri-aktar [data-eylem="vazgec"]');
  await p.bekle('dialog kapandı', async () => !(await var_('.veri-aktar')));
});
