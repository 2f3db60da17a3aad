// End to end: the worksheet's Open and Save through the native file dialogs, answered by the
// scripted dialog answers of the test equipment (TSVDL_TEST_DIYALOGLARI); Ctrl+S, a cancelled
// dialog, a file that cannot be written; and the menu's run-statement item.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, baglantilariEkle, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
let ev;
let yanitlar;
const HR = `WSD${process.pid}-HR`;

const sayfa = () => p.sayfa;
const metin = (secici) => sayfa().evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const hepsi = (secici) => sayfa().evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
const mesajlar = () => hepsi('.alt-mesaj .alt-metin');
const editorMetni = () => sayfa().evaluate(() => window.__aktifEditor.getModel().getValue());
const kirliMi = () => sayfa().evaluate(() => document.querySelector('.worksheet')?.dataset.kirli === 'true');
const cevaplar = (liste) => fs.writeFileSync(yanitlar, JSON.stringify(liste));
const cevaplarBitti = () => JSON.parse(fs.readFileSync(yanitlar, 'utf8')).length === 0;
const sorulanlar = () => (fs.existsSync(`${yanitlar}.kayit`) ? fs.readFileSync(`${yanitlar}.kayit`, 'utf8').trim().split('\n').filter(Boolean).map((s) => JSON.parse(s)) : []);

async function menu(kimlik) {
  await sayfa().evaluate(async (k) => {
    const kopru = await window.__tsvdlKopru;
    await new Promise((coz) => kopru.olayYay('menu-secim', JSON.stringify(k), 'main', coz));
  }, kimlik);
}

/** Types at the end of the editor's text, as the user would. */
async function ekle(ek) {
  await sayfa().evaluate(() => {
    const e = window.__aktifEditor;
    e.setPosition(e.getModel().getFullModelRange().getEndPosition());
    e.focus();
  });
  await p.bekle('editörde odak', () => sayfa().evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
  await sayfa().keyboard.type(ek);
}

/** The quit question lists the dirty worksheets that have a file; it is cancelled. */
async function cikisSorusundakiDosyalar() {
  await menu('cik');
  await p.bekle('çıkış sorusu', async () => !!(await metin('.onay-diyalogu')));
  const soru = await metin('.onay-diyalogu');
  await sayfa().click('.onay-diyalogu [data-deger="vazgec"]');
  await p.bekle('soru kapandı', async () => (await metin('.onay-diyalogu')) === null);
  assert.equal(p.surec.exitCode, null, 'cancel stays');
  return soru;
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  cevaplar([]);
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_TEST_DIYALOGLARI: yanitlar },
  });
  await kosullariKabulEt(p.sayfa);
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
  await sayfa().click('.alt-sekmeler [data-sekme="mesajlar"]');
});

after(async () => p?.kapat());

test('Save with a cancelled dialog writes nothing and leaves the worksheet dirty', async () => {
  await ekle('select 1 from dual');
  await p.bekle('kirli', kirliMi);
  const once = (await mesajlar()).length;
  cevaplar([null]);
  await sayfa().click('[data-eylem="ws-kaydet"]');
  await p.bekle('yanıt tüketildi', cevaplarBitti);
  assert.deepEqual(sorulanlar().map((s) => [s.tur, s.onerilenAd]), [['kaydet', 'sorgu.sql']]);
  assert.deepEqual(fs.readdirSync(ev).filter((a) => a.endsWith('.sql')), []);
  assert.equal(await kirliMi(), true);
  assert.equal((await mesajlar()).slice(once).some((m) => /Saved|could not be saved/.test(m)), false);
});

test('Open loads the file; an edit marks it dirty; Ctrl+S writes it and clears the mark', async () => {
  const klasor = path.join(ev, 'betikler');
  fs.mkdirSync(klasor);
  const dosya = path.join(klasor, 'rapor.sql');
  fs.writeFileSync(dosya, 'select employee_id\n  from employees;\n');
  // The worksheet is dirty but has no file: Open goes straight to the dialog, without a question.
  cevaplar([dosya]);
  await sayfa().click('[data-eylem="ws-ac"]');
  await p.bekle('dosya yüklendi', async () => (await editorMetni()) === 'select employee_id\n  from employees;\n');
  assert.equal(await metin('.onay-diyalogu'), null);
  assert.equal(await kirliMi(), false);

  await ekle('-- son');
  await p.bekle('kirli', kirliMi);
  // The file's name is the worksheet's title: the quit question names it among the unsaved files.
  assert.match(await cikisSorusundakiDosyalar(), /Unsaved files: rapor\.sql/);

  const once = (await mesajlar()).length;
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.press('s');
  await sayfa().keyboard.up('Control');
  await p.bekle('kaydedildi', async () => (await mesajlar()).slice(once).includes(`Saved: ${dosya}`));
  assert.equal(fs.readFileSync(dosya, 'utf8'), 'select employee_id\n  from employees;\n-- son');
  assert.equal(await kirliMi(), false);
  // A file the user opened is written in place: no dialog was asked for the save.
  assert.deepEqual(sorulanlar().map((s) => s.tur), ['kaydet', 'ac']);

  // Clean, Open asks nothing before its dialog; a cancelled dialog keeps the text.
  cevaplar([null]);
  await sayfa().click('[data-eylem="ws-ac"]');
  await p.bekle('yanıt tüketildi', cevaplarBitti);
  assert.equal(await metin('.onay-diyalogu'), null);
  assert.equal(await editorMetni(), 'select employee_id\n  from employees;\n-- son');
});

test('a save into a folder that is gone shows the error, reports nothing saved and stays dirty', async () => {
  const klasor = path.join(ev, 'betikler');
  const dosya = path.join(klasor, 'rapor.sql');
  await ekle('\n-- daha');
  await p.bekle('kirli', kirliMi);
  fs.rmSync(klasor, { recursive: true });
  const once = (await mesajlar()).length;
  await sayfa().click('[data-eylem="ws-kaydet"]');
  await p.bekle('hata mesajı', async () => (await mesajlar()).slice(once).some((m) => m.startsWith('The file could not be saved: ')));
  const yeni = (await mesajlar()).slice(once);
  assert.equal(yeni.some((m) => m.startsWith('Saved: ')), false, JSON.stringify(yeni));
  assert.equal(fs.existsSync(dosya), false);
  assert.equal(await kirliMi(), true);
  assert.match(await cikisSorusundakiDosyalar(), /Unsaved files: rapor\.sql/);
  // Dirty with a file: Open first asks whether to save.
  await sayfa().click('[data-eylem="ws-ac"]');
  await p.bekle('kaydetme sorusu', async () => /unsaved changes/.test((await metin('.onay-diyalogu')) ?? ''));
  await sayfa().keyboard.press('Escape');
  await p.bekle('soru kapandı', async () => (await metin('.onay-diyalogu')) === null);
  assert.equal(await kirliMi(), true);
});

test('the menu item Run statement runs the statement under the cursor', async () => {
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await baglantiyiAc(sayfa(), HR);
  await p.bekle('worksheet bağlandı', () => sayfa().evaluate(() => document.querySelector('[data-eylem="ws-baglanti"]')?.value), 30000);
  await sayfa().evaluate(() => {
    const e = window.__aktifEditor;
    e.getModel().setValue('select 41 + 1 as cevap from dual;\nselect 2 from dual;');
    e.setPosition({ lineNumber: 1, column: 3 });
  });
  const once = await sayfa().evaluate(() => Number(document.querySelector('.worksheet').dataset.kosu));
  await menu('calistir-statement');
  await p.bekle('koşu bitti', () =>
    sayfa().evaluate((n) => {
      const w = document.querySelector('.worksheet');
      return Number(w.dataset.kosu) > n && w.dataset.kosuyor !== 'true';
    }, once),
  30000);
  assert.deepEqual(await hepsi('.ws-sekme-etiket'), ['select 41 + 1 as cevap from dual']);
  await p.bekle('sonuç', async () => (await metin('.sonuc-izgarasi [role="gridcell"][data-satir="0"][data-kolon="0"]')) === '42');
});
