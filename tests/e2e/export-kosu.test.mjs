// End to end: a schema export run in the real program against the simulated database. HR's DDL
// into a folder chosen through the scripted folder dialog, the run panel to its end and Open
// folder; a fixed sub-folder run twice, the conflict question and Number; a slowed run paused,
// resumed and cancelled; HR's table data in every format.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';

const HR = `E2E${process.pid}-ExpKosu`;

let p;
let ev;
let w;
let yanitlar;
let acilanlar;
let ariza;
let klasor;

const arizaYaz = (kurallar) => {
  fs.writeFileSync(`${ariza}.yeni`, JSON.stringify({ kurallar }));
  fs.renameSync(`${ariza}.yeni`, ariza);
};

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  acilanlar = path.join(ev, 'acilanlar.jsonl');
  ariza = path.join(ev, 'ariza.json');
  klasor = path.join(ev, 'disari');
  fs.mkdirSync(klasor);
  arizaYaz([]);
  p = await programiBaslat({
    ev,
    ortamEk: {
      NODE_OPTIONS: '--conditions=benzetim',
      TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
      TSVDL_BENZETIM_ARIZA: ariza,
      TSVDL_TEST_DIYALOGLARI: yanitlar,
      TSVDL_TEST_ACICI: acilanlar,
    },
  });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  arizaYaz([]);
  if (p) await p.cagir('baglanti_sil', { ad: HR }).catch(() => undefined);
  await p?.kapat();
});

const tid = (t) => `[data-testid="${t}"]`;
const var_ = (s, secici) => s.evaluate((x) => !!document.querySelector(x), secici);
const metin = (secici) => w.evaluate((x) => document.querySelector(x)?.textContent ?? null, secici);
const tikla = (secici) => w.click(secici);
const acilanYollar = () =>
  fs.existsSync(acilanlar) ? fs.readFileSync(acilanlar, 'utf8').split('\n').filter(Boolean).map((s) => JSON.parse(s)) : [];
const dosyalar = (d) =>
  fs.existsSync(d) ? fs.readdirSync(d, { recursive: true }).filter((f) => fs.statSync(path.join(d, f)).isFile()).sort() : [];

function olcumler(etiket) {
  try {
    const m = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
    return m.split('\n').filter((s) => s.split(' | ')[1] === etiket).length;
  } catch {
    return 0;
  }
}

async function yaz(secici, deger) {
  await w.click(secici, { clickCount: 3 });
  await w.keyboard.press('Backspace');
  if (deger) await w.type(secici, deger);
}

async function bitisiBekle(ne, parca) {
  await p.bekle(ne, async () => ((await metin(tid('export-kosu-baslik'))) ?? '').includes(parca), 90000);
}

// The window's default types leave indexes out of the scope; every table with a key has its
// constraints file (SYSTEM's index on HR.Gorevler is not HR's to read); the load script is
// written last.
const HR_DDL = [
  '01_sequences/HR.GOREV_SEQ.sql',
  '02_types/HR.T_ARALIK.sql',
  '03_tables/HR.DEPARTMENTS.sql',
  '03_tables/HR.EMPLOYEES.sql',
  '03_tables/HR.Gorevler.sql',
  "03_tables/HR.NOT'LAR.sql",
  '03_tables/HR.OLCUMLER.sql',
  '03_tables/HR.SAYILAR.sql',
  '04_constraints/HR.DEPARTMENTS.constraints.sql',
  '04_constraints/HR.EMPLOYEES.constraints.sql',
  '04_constraints/HR.Gorevler.constraints.sql',
  '04_constraints/HR.OLCUMLER.constraints.sql',
  '04_constraints/HR.SAYILAR.constraints.sql',
  '05_indexes/HR.EMPLOYEES.indexes.sql',
  '06_views/HR.EMP_DETAILS_VIEW.sql',
  '08_synonyms/HR.GOREVLER.sql',
  '09_code/HR.PKG_GOREV.sql',
  '10_triggers/HR.GOREVLER_BU.sql',
  '12_ref_constraints/HR.EMPLOYEES.fk.sql',
  '_kosu.json',
  '_yukle.sql',
];
// The jobs' own files, without the log and the load script.
const IS_DOSYASI = HR_DDL.length - 2;

test("HR's DDL into a folder picked in the dialog, followed to its end, its folder opened", async () => {
  const once = olcumler('senkron_ui');
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('senkron', () => olcumler('senkron_ui') > once);
  await menuSec(p.sayfa, 'disa-aktar');
  w = await pencereSayfasi(p.tarayici, 'export');
  await p.bekle('sihirbaz', () => var_(w, tid('export-sihirbaz')));
  const semalar = await p.cagir('export_semalar', { baglanti: HR });
  const ilk = semalar.govde[0].owner;
  if (ilk !== 'HR') {
    await p.bekle('ilk şema', () => var_(w, tid(`export-sema-${ilk}`)));
    await w.select(tid('export-sema-ekle'), 'HR');
    await p.bekle('HR çipi', () => var_(w, tid('export-sema-HR')));
    await tikla(`${tid(`export-sema-${ilk}`)} button`);
  }
  // DDL only.
  await tikla(tid('export-kat-veri'));
  await p.bekle('veri adımı', () => var_(w, tid('export-veri-dahil')));
  await tikla(tid('export-veri-dahil'));
  await p.bekle('başlat', () => w.evaluate((s) => document.querySelector(s)?.disabled === false, tid('export-baslat')));
  // No folder yet: the folder dialog asks first.
  fs.writeFileSync(yanitlar, JSON.stringify([klasor]));
  await tikla(tid('export-baslat'));
  await p.bekle('panel', () => var_(w, tid('export-kosu')));
  await bitisiBekle('bitti', 'Export finished');
  const kosular = fs.readdirSync(klasor);
  assert.equal(kosular.length, 1);
  assert.match(kosular[0], new RegExp(`^${HR.replace(/[^A-Za-z0-9-]/g, '_')}_\\d{4}-\\d{2}-\\d{2}_\\d{4}$`));
  const kosu = path.join(klasor, kosular[0]);
  assert.deepEqual(dosyalar(kosu), HR_DDL);
  assert.equal(await metin(tid('export-yuzde')), '100%');
  assert.ok((await metin(tid('export-sayac-objeler'))).includes('/'));
  assert.ok((await metin(tid('export-sayac-yazilan'))).includes(`${IS_DOSYASI + 1} files`));
  assert.equal(JSON.parse(fs.readFileSync(path.join(kosu, '_kosu.json'), 'utf8')).bitis !== null, true);
  await w.screenshot({ path: path.join(CIKTI, 'export-kosu-bitti.png') });
  // The folder went into the settings.
  await tikla(tid('export-klasor-ac'));
  await p.bekle('açılan klasör', () => acilanYollar().length === 1);
  assert.deepEqual(acilanYollar(), [kosu]);
  // New export: back to the steps.
  await tikla(tid('export-yeni-kosu'));
  await p.bekle('sihirbaz geri', () => var_(w, tid('export-baslat')));
  assert.equal(await var_(w, tid('export-kosu')), false);
});

test('a fixed sub-folder run again asks about the files; Number writes beside them', async () => {
  await tikla(tid('export-kat-cikti'));
  await p.bekle('çıktı adımı', () => var_(w, tid('export-cikti-altKlasor')));
  await yaz(tid('export-cikti-altKlasor'), 'sabit');
  await tikla(tid('export-baslat'));
  await p.bekle('panel', () => var_(w, tid('export-kosu')));
  await bitisiBekle('ilk koşu', 'Export finished');
  const sabit = path.join(klasor, 'sabit');
  assert.deepEqual(dosyalar(sabit), HR_DDL);
  await tikla(tid('export-yeni-kosu'));
  await p.bekle('sihirbaz geri', () => var_(w, tid('export-baslat')));
  await tikla(tid('export-baslat'));
  await p.bekle('soru', () => var_(w, tid('export-cakisma-numarala')));
  const soru = await metin('.onay-diyalogu');
  assert.ok(soru.includes(`${IS_DOSYASI} files this export would write already exist in ${sabit}`), soru);
  assert.ok(soru.includes('03_tables/HR.DEPARTMENTS.sql'), soru);
  await w.screenshot({ path: path.join(CIKTI, 'export-kosu-cakisma.png') });
  await tikla(tid('export-cakisma-numarala'));
  await p.bekle('panel', () => var_(w, tid('export-kosu')));
  await bitisiBekle('numaralı koşu', 'Export finished');
  const son = dosyalar(sabit);
  assert.ok(son.includes('03_tables/HR.DEPARTMENTS (2).sql'), son.join(', '));
  assert.ok(son.includes('03_tables/HR.DEPARTMENTS.sql'));
  // The window keeps asking next time: the choice was for that run only.
  const ayar = await p.cagir('export_profiller', {});
  const oto = ayar.govde.find((x) => x.ad === `__son@${HR}`);
  assert.equal(oto.ayarlar.cikti.mevcutDosya, 'sor');
  await tikla(tid('export-yeni-kosu'));
});

test('a slowed run is paused, resumed and cancelled', async () => {
  await p.bekle('sihirbaz', () => var_(w, tid('export-cikti-altKlasor')));
  await yaz(tid('export-cikti-altKlasor'), 'yavas');
  // Every DDL statement waits on the database until the rule is taken out.
  arizaYaz([{ id: 'tut', tur: 'gecikme', sql: 'get_ddl', ms: 60000, tutulur: true, kez: 0 }]);
  await tikla(tid('export-baslat'));
  await p.bekle('panel', () => var_(w, tid('export-kosu')));
  await p.bekle('çalışıyor', async () => ((await metin(tid('export-kosu-baslik'))) ?? '').startsWith('Exporting'));
  await p.bekle('bir iş sürüyor', () => w.evaluate(() => !!document.querySelector('[data-durum="kosuyor"]')));
  await w.screenshot({ path: path.join(CIKTI, 'export-kosu-calisiyor.png') });
  await tikla(tid('export-duraklat'));
  await p.bekle('duraklatıldı', async () => (await metin(tid('export-kosu-not'))).startsWith('Paused'));
  assert.equal(await metin(tid('export-duraklat')), 'Resume');
  await tikla(tid('export-duraklat'));
  await p.bekle('sürüyor', async () => (await metin(tid('export-kosu-not'))).startsWith('The window can be closed'));
  // Cancel asks first; "Cancel" in the question keeps the run going.
  await tikla(tid('export-iptal'));
  await p.bekle('soru', () => var_(w, tid('export-iptal-soru')));
  await tikla(tid('export-iptal-vazgec'));
  await p.bekle('soru kapandı', async () => !(await var_(w, tid('export-iptal-soru'))));
  await tikla(tid('export-iptal'));
  await tikla(tid('export-iptal-evet'));
  await p.bekle('iptal ediliyor', async () => (await metin(tid('export-kosu-not'))).startsWith('Cancelling'));
  arizaYaz([]);
  await bitisiBekle('iptal edildi', 'Export cancelled');
  assert.equal(await var_(w, tid('export-klasor-ac')), false, 'a cancelled run offers no folder');
  const yavas = path.join(klasor, 'yavas');
  assert.ok(dosyalar(yavas).every((f) => !f.endsWith('.part')));
  assert.equal(JSON.parse(fs.readFileSync(path.join(yavas, '_kosu.json'), 'utf8')).bitis, null);
});

test("HR's data in all five formats, each file read back, the rows counted in the panel", async () => {
  await tikla(tid('export-yeni-kosu'));
  // Until the settings differ from the cancelled run's, the window offers to resume it in place
  // of a start.
  await p.bekle('sihirbaz', () => var_(w, tid('export-kat-cikti')));
  await tikla(tid('export-kat-cikti'));
  await p.bekle('çıktı adımı', () => var_(w, tid('export-cikti-altKlasor')));
  await yaz(tid('export-cikti-altKlasor'), 'veri');
  await tikla(tid('export-kat-ddl'));
  await p.bekle('ddl adımı', () => var_(w, tid('export-ddl-dahil')));
  if (await w.$eval(tid('export-ddl-dahil'), (e) => e.checked)) await tikla(tid('export-ddl-dahil'));
  await tikla(tid('export-kat-veri'));
  await p.bekle('veri adımı', () => var_(w, tid('export-veri-dahil')));
  if (!(await w.$eval(tid('export-veri-dahil'), (e) => e.checked))) await tikla(tid('export-veri-dahil'));
  for (const b of ['insert', 'csv', 'json', 'sqlldr', 'xlsx']) {
    await p.bekle(`biçim ${b}`, () => var_(w, tid(`export-veri-bicim-${b}`)));
    if (!(await w.$eval(tid(`export-veri-bicim-${b}`), (e) => e.checked))) await tikla(tid(`export-veri-bicim-${b}`));
  }
  await p.bekle('başlat', () => w.evaluate((s) => document.querySelector(s)?.disabled === false, tid('export-baslat')));
  await tikla(tid('export-baslat'));
  await p.bekle('panel', () => var_(w, tid('export-kosu')));
  await bitisiBekle('veri bitti', 'Export finished');
  await w.screenshot({ path: path.join(CIKTI, 'export-veri-kosu.png') });
  const d = path.join(klasor, 'veri', '13_data');
  const tablolar = ['DEPARTMENTS', 'EMPLOYEES', 'Gorevler', "NOT'LAR", 'OLCUMLER', 'SAYILAR'];
  assert.deepEqual(
    dosyalar(d),
    tablolar.flatMap((t) => ['csv', 'ctl', 'dat', 'json', 'sql', 'xlsx'].map((u) => `HR.${t}.${u}`)).sort(),
  );
  let satir = 0;
  for (const t of tablolar) {
    const oku = (u) => fs.readFileSync(path.join(d, `HR.${t}.${u}`));
    const csv = oku('csv').toString('utf8').replace(/^\uFEFF/, '');
    const n = csv.split('\n').length - 2;
    const json = JSON.parse(oku('json').toString('utf8'));
    assert.equal(json.length, n, t);
    assert.equal(oku('dat').toString('utf8').split('\n').length - 1, n, t);
    assert.ok(oku('ctl').toString('utf8').includes(`INFILE 'HR.${t}.dat'\nAPPEND INTO TABLE "HR"."${t}"\n`), t);
    assert.equal(oku('sql').toString('utf8').match(/^INSERT/gm)?.length ?? 0, Math.ceil(n / 100), `${t}: INSERT ALL batches of 100`);
    assert.equal(oku('xlsx').subarray(0, 2).toString('latin1'), 'PK', t);
    satir += n;
  }
  assert.ok(satir > 2500, String(satir));
  // Every format's rows count in the run.
  assert.equal(await metin(tid('export-sayac-satir')), (5 * satir).toLocaleString('en-US'));
});
