// End to end: the table and sequence dialogs opened from the object tree, in the real program
// against the simulated database: what each writes, that it runs, and that the tree follows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HR = `E2E${process.pid}-SemaHr`;

let p;
let ev;

// A sequence in the instance before the program starts: the tree shows HR's SEQUENCE folder.
function sequenceTohumla(benzetim) {
  const betik = `
    const s = (await import(${JSON.stringify(path.join(KOK, 'sidecar/benzetim/surucu.mjs'))})).default;
    const b = await s.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
    await b.execute('CREATE SEQUENCE hr.ilk_sq');
    // Tables only quotes can name: mixed case, Turkish letters of both cases, an apostrophe.
    for (const t of ['MixedCase', 'çalışan_İş', "a'b"]) await b.execute(\`CREATE TABLE hr."\${t}" (id NUMBER PRIMARY KEY)\`);
    await b.close();`;
  execFileSync('node', ['--input-type=module', '-e', betik], { env: { ...process.env, ...benzetim }, stdio: ['ignore', 'ignore', 'inherit'] });
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };
  sequenceTohumla(benzetim);
  p = await programiBaslat({ ev, ortamEk: benzetim });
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
const obje = (n) => `${agac} .agac-satir[data-ad="${n}"]`;
const var_ = (secici) => p.sayfa.evaluate((s) => !!document.querySelector(s), secici);
const metin = (secici) => p.sayfa.evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const deger = (secici) => p.sayfa.evaluate((s) => document.querySelector(s)?.value ?? null, secici);
const ifade = () => metin('.sema-diyalogu .sema-ifade');

/** Rows of the dictionary, read in a worksheet session of the connection. */
async function sozluk(sql) {
  const r = await p.cagir('ws_calistir', { baglanti: HR, ws: 900, sql, degiskenler: {}, onayli: false });
  assert.ok(r.basarili, JSON.stringify(r.govde));
  return r.govde.satirlar;
}

/** Waits until the folder lists the object, opening the folder first. */
async function agactaBekle(t, ad) {
  if ((await p.sayfa.$eval(tip(t), (e) => e.getAttribute('aria-expanded'))) !== 'true') await p.sayfa.click(tip(t));
  await p.bekle(`${ad} ağaçta`, () => var_(obje(ad)), 60000);
}

async function menudenSec(satir, eylem) {
  await p.sayfa.click(satir, { button: 'right' });
  await p.bekle('menü', () => var_(`.agac-menu [data-eylem="${eylem}"]`));
  await p.sayfa.click(`.agac-menu [data-eylem="${eylem}"]`);
  await p.bekle('diyalog', () => var_('.sema-diyalogu'));
}

async function yaz(secici, metin_) {
  await p.sayfa.click(secici, { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.type(secici, metin_);
}

async function calistirVeKapanmasiniBekle() {
  await p.bekle('çalıştırılabilir', () => p.sayfa.evaluate(() => !document.querySelector('.sema-calistir').disabled));
  await p.sayfa.click('.sema-calistir');
  await p.bekle('diyalog kapandı', async () => !(await var_('.sema-diyalogu')));
}

// ---------------------------------------------------------------- the tests

test('connected as HR, the tree shows the TABLE and SEQUENCE folders', async () => {
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('ağaç', () => var_(tip('SEQUENCE')), 120000);
  assert.ok(await var_(tip('TABLE')));
});

test('a table made in the grid of the TABLE folder\'s dialog runs, the tree lists it and it opens', async () => {
  await menudenSec(tip('TABLE'), 'yeni-table');
  await yaz('.tablo-ad', 'siparis_tab');
  await yaz('.tablo-k-ad', 'id');
  await p.sayfa.select('.tablo-k-tip', 'NUMBER');
  await yaz('.tablo-k-uzunluk', '99');
  assert.equal(await deger('.tablo-k-uzunluk'), '38');
  await p.sayfa.click('.tablo-k-pk');
  await p.sayfa.click('.tablo-kolon-ekle');
  const satirlar = await p.sayfa.$$('.tablo-kolon-satiri');
  assert.equal(satirlar.length, 2);
  await p.sayfa.type('.tablo-kolon-satiri:nth-child(2) .tablo-k-ad', 'notu');
  assert.equal(await metin('.sema-eksik'), 'Column NOTU: VARCHAR2 needs a length');
  await p.sayfa.type('.tablo-kolon-satiri:nth-child(2) .tablo-k-uzunluk', '200');
  await p.sayfa.type('.tablo-kolon-satiri:nth-child(2) .tablo-k-varsayilan', "'yok'");
  assert.equal(
    await ifade(),
    'CREATE TABLE "HR"."SIPARIS_TAB" (\n    "ID" NUMBER(38) NOT NULL,\n    "NOTU" VARCHAR2(200 CHAR) DEFAULT \'yok\',\n' +
      '    CONSTRAINT "SIPARIS_PK" PRIMARY KEY ("ID"))',
  );
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'sema-tablo-olustur.png') });
  await calistirVeKapanmasiniBekle();
  await agactaBekle('TABLE', 'SIPARIS_TAB');
  // the new table was opened: the main window records it in Recent
  await p.bekle('Recent', () => p.sayfa.evaluate(() => [...document.querySelectorAll('[data-liste="son"] .sp-girdi-adi')].some((e) => e.textContent === 'SIPARIS_TAB')));
  const pk = await sozluk("SELECT constraint_name FROM user_constraints WHERE table_name = 'SIPARIS_TAB' AND constraint_type = 'P'");
  assert.deepEqual(pk, [{ CONSTRAINT_NAME: 'SIPARIS_PK' }]);
});

test('a column added from the table\'s menu shows in the dictionary', async () => {
  await menudenSec(obje('SIPARIS_TAB'), 'kolon-ekle');
  await yaz('.kolon-ad', 'tutar');
  await p.sayfa.select('.kolon-tip', 'NUMBER');
  await yaz('.kolon-uzunluk', '12');
  await yaz('.kolon-olcek', '2');
  await yaz('.kolon-varsayilan', '0');
  await p.sayfa.click('.kolon-notnull');
  assert.equal(await ifade(), 'ALTER TABLE "HR"."SIPARIS_TAB"\n    ADD ("TUTAR" NUMBER(12, 2) DEFAULT 0 NOT NULL)');
  await calistirVeKapanmasiniBekle();
  const k = await sozluk("SELECT data_precision, data_scale, nullable FROM user_tab_columns WHERE table_name = 'SIPARIS_TAB' AND column_name = 'TUTAR'");
  assert.deepEqual(k, [{ DATA_PRECISION: 12, DATA_SCALE: 2, NULLABLE: 'N' }]);
});

test('a sequence created from the SEQUENCE folder, then changed with RESTART', async () => {
  await menudenSec(tip('SEQUENCE'), 'yeni-sequence');
  await yaz('.sequence-ad', 'siparis_sq');
  await yaz('.sequence-cache', '0');
  // a letter typed into a number field leaves it as it was
  await p.sayfa.type('.sequence-artis', 'x');
  assert.equal(await deger('.sequence-artis'), '1');
  assert.equal(
    await ifade(),
    'CREATE SEQUENCE "HR"."SIPARIS_SQ"\n    START WITH 1\n    INCREMENT BY 1\n    MINVALUE 1\n    NOMAXVALUE\n    NOCACHE\n    NOCYCLE\n    NOORDER',
  );
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'sema-sequence-olustur.png') });
  await calistirVeKapanmasiniBekle();
  await agactaBekle('SEQUENCE', 'SIPARIS_SQ');

  await menudenSec(obje('SIPARIS_SQ'), 'sequence-degistir');
  await p.bekle('okundu', async () => (await metin('.sema-hedef')) === 'HR · Last value: 1');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('.sequence-baslangic').disabled), true);
  assert.equal(await deger('.sequence-max'), '', 'the default maximum is written as NOMAXVALUE');
  await p.sayfa.click('.sequence-yeniden');
  await yaz('.sequence-baslangic', '500');
  await yaz('.sequence-max', '99999999999999999999');
  assert.equal(
    await ifade(),
    'ALTER SEQUENCE "HR"."SIPARIS_SQ"\n    INCREMENT BY 1\n    MINVALUE 1\n    MAXVALUE 99999999999999999999\n    NOCACHE\n    NOCYCLE\n    NOORDER\n' +
      '    RESTART START WITH 500',
  );
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'sema-sequence-degistir.png') });
  await calistirVeKapanmasiniBekle();
  const s = await sozluk("SELECT last_number, max_value FROM user_sequences WHERE sequence_name = 'SIPARIS_SQ'");
  assert.deepEqual(s.map((x) => [String(x.LAST_NUMBER), String(x.MAX_VALUE)]), [['500', '99999999999999999999']]);

  // a 20-digit maximum of the user's own is read back as it is, not dropped
  await menudenSec(obje('SIPARIS_SQ'), 'sequence-degistir');
  await p.bekle('okundu', async () => (await metin('.sema-hedef')) === 'HR · Last value: 500');
  assert.equal(await deger('.sequence-max'), '99999999999999999999');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', async () => !(await var_('.sema-diyalogu')));
});

// ---------------------------------------------------------------- from a table's description

const tanim = '.sekme-bolmesi:not([hidden]) .desc-gorunum';
/** The rows of the visible description's open tab, cell texts. */
const tanimSatirlari = () =>
  p.sayfa.evaluate((s) => [...document.querySelectorAll(`${s} .desc-icerik .desc-tablo tbody tr`)].map((r) => [...r.children].map((c) => c.textContent)), tanim);

async function tanimSekmesi(sekme) {
  await p.sayfa.click(`${tanim} [role="tab"][data-sekme="${sekme}"]`);
  await p.bekle(`${sekme} seçili`, () => p.sayfa.evaluate((s, x) => document.querySelector(`${s} [role="tab"][data-sekme="${x}"]`)?.getAttribute('aria-selected') === 'true', tanim, sekme));
}

async function kolonSec(kap, kolon) {
  await p.bekle(`${kolon} seçilebilir`, () => var_(`${kap} input[data-kolon="${kolon}"]`), 30000);
  await p.sayfa.click(`${kap} input[data-kolon="${kolon}"]`);
}

test("HR.EMPLOYEES's description opens the index dialog: a two-column index is made and listed", async () => {
  await agactaBekle('TABLE', 'EMPLOYEES');
  await p.sayfa.click(obje('EMPLOYEES'), { clickCount: 2 });
  await p.bekle('tanım', async () => (await metin(`${tanim} .desc-baslik h2`)) === 'HR.EMPLOYEES · TABLE', 60000);
  await tanimSekmesi('indeksler');
  await p.sayfa.click(`${tanim} .desc-ekle[data-ekle="indeksler"]`);
  await p.bekle('indeks diyaloğu', () => var_('.indeks-diyalogu'));
  assert.equal(await deger('.indeks-ad'), 'EMPLOYEES_IX1');
  await kolonSec('.indeks-diyalogu', 'LAST_NAME');
  await kolonSec('.indeks-diyalogu', 'FIRST_NAME');
  assert.equal(await ifade(), 'CREATE INDEX "HR"."EMPLOYEES_IX1"\n    ON "HR"."EMPLOYEES" ("LAST_NAME", "FIRST_NAME")\n  ONLINE');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'sema-indeks.png') });
  await calistirVeKapanmasiniBekle();
  await p.bekle('indeks listede', async () => (await tanimSatirlari()).some((r) => r[0] === 'EMPLOYEES_IX1' && r[1] === 'LAST_NAME, FIRST_NAME'), 60000);
});

test("HR.EMPLOYEES's description opens the constraint dialog: a foreign key through the referenced-table lookup", async () => {
  await tanimSekmesi('anahtarlar');
  await p.sayfa.click(`${tanim} .desc-ekle[data-ekle="anahtarlar"]`);
  await p.bekle('kısıt diyaloğu', () => var_('.kisit-diyalogu'));
  await p.sayfa.select('.kisit-tur', 'R');
  assert.equal(await deger('.kisit-ad'), 'EMPLOYEES_FK1');
  await kolonSec('.kisit-diyalogu', 'DEPARTMENT_ID');
  await p.sayfa.type('.kisit-ref-tablo', 'sayilar');
  // the lookup finds the table and preselects its primary key
  await p.bekle('başvurulan anahtar seçili', () => p.sayfa.evaluate(() => document.querySelector('.kisit-ref-kolonlar input[data-kolon="N"]')?.checked === true), 30000);
  assert.equal(
    await ifade(),
    'ALTER TABLE "HR"."EMPLOYEES"\n    ADD CONSTRAINT "EMPLOYEES_FK1" FOREIGN KEY ("DEPARTMENT_ID")\n        REFERENCES "HR"."SAYILAR" ("N")',
  );
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'sema-kisit.png') });
  await calistirVeKapanmasiniBekle();
  await p.bekle('anahtar listede', async () => (await tanimSatirlari()).some((r) => r[0] === 'EMPLOYEES_FK1' && r[1] === 'FK' && r[3] === 'HR.SAYILAR (N)'), 60000);
});

test('the constraint dialog references a table the dictionary holds in mixed case, in Turkish letters or with a quote by its own name', async () => {
  await tanimSekmesi('anahtarlar');
  // As the tree shows the name, quoted, and a name only quotes can hold.
  const durumlar = [
    ['HR.MixedCase', '"HR"."MixedCase"'],
    ['çalışan_İş', '"HR"."çalışan_İş"'],
    ['HR."a\'b"', '"HR"."a\'b"'],
  ];
  for (const [yazilan, nitelikli] of durumlar) {
    await p.sayfa.click(`${tanim} .desc-ekle[data-ekle="anahtarlar"]`);
    await p.bekle('kısıt diyaloğu', () => var_('.kisit-diyalogu'));
    await p.sayfa.select('.kisit-tur', 'R');
    await kolonSec('.kisit-diyalogu', 'EMPLOYEE_ID');
    await p.sayfa.type('.kisit-ref-tablo', yazilan);
    // the lookup found the table: its key is offered and preselected
    await p.bekle(`${yazilan} bulundu`, () => p.sayfa.evaluate(() => document.querySelector('.kisit-ref-kolonlar input[data-kolon="ID"]')?.checked === true), 30000);
    const yazilanIfade = await ifade();
    assert.ok(yazilanIfade.endsWith(`REFERENCES ${nitelikli} ("ID")`), `${yazilan}: ${yazilanIfade}`);
    if (yazilan !== 'HR.MixedCase') {
      await p.sayfa.keyboard.press('Escape');
      await p.bekle('kapandı', async () => !(await var_('.sema-diyalogu')));
      continue;
    }
    // the database takes it (the employees' ids are not in the empty table: not checked against
    // the rows there), and the key is listed against the table of that exact name
    await p.sayfa.click('.kisit-novalidate');
    await calistirVeKapanmasiniBekle();
    await p.bekle('anahtar listede', async () => (await tanimSatirlari()).some((r) => r[1] === 'FK' && r[3] === 'HR.MixedCase (ID)'), 60000);
  }
});

test("a sequence's delete item shows DROP SEQUENCE, runs on confirmation and the tree lets it go", async () => {
  await agactaBekle('SEQUENCE', 'ILK_SQ');
  await menudenSec(obje('ILK_SQ'), 'sequence-sil');
  assert.equal(await ifade(), 'DROP SEQUENCE "HR"."ILK_SQ"');
  await calistirVeKapanmasiniBekle();
  await p.bekle('ağaçtan gitti', async () => !(await var_(obje('ILK_SQ'))), 60000);
  assert.deepEqual(await sozluk("SELECT sequence_name FROM user_sequences WHERE sequence_name = 'ILK_SQ'"), []);
});
