// End to end: the DDL preview of the export window in the real program against the simulated
// database, the HR catalogue synchronised: HR's first table in its sections, the settings that
// change it, and the user's rewrite rules with a broken one reported in the text.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';

const HR = `E2E${process.pid}-ExpDdl`;

let p;
let ev;
let w;

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: HR }).catch(() => undefined);
  await p?.kapat();
});

const tid = (t) => `[data-testid="${t}"]`;
const var_ = (s, secici) => s.evaluate((x) => !!document.querySelector(x), secici);
const metin = (secici) => w.evaluate((x) => document.querySelector(x)?.textContent ?? null, secici);
const ddl = () => w.evaluate((x) => document.querySelector(x)?.getAttribute('data-ddl') ?? null, tid('export-ddl-onizleme-metin'));
const tikla = (secici) => w.click(secici);

function olcumler(etiket) {
  try {
    const m = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
    return m.split('\n').filter((s) => s.split(' | ')[1] === etiket).length;
  } catch {
    return 0;
  }
}

/** Waits until the preview holds a text that `kosul` accepts, and returns it. */
async function onizlemeBekle(ne, kosul) {
  let son = null;
  await p.bekle(ne, async () => {
    son = await ddl();
    return son !== null && kosul(son);
  });
  return son;
}

test("HR's first table previewed in its sections, as a run writes it", async () => {
  const once = olcumler('senkron_ui');
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('senkron', () => olcumler('senkron_ui') > once);
  await menuSec(p.sayfa, 'disa-aktar');
  w = await pencereSayfasi(p.tarayici, 'export');
  await p.bekle('sihirbaz', () => var_(w, tid('export-sihirbaz')));
  // HR alone in the scope.
  const semalar = await p.cagir('export_semalar', { baglanti: HR });
  const ilk = semalar.govde[0].owner;
  if (ilk !== 'HR') {
    await p.bekle('ilk şema', () => var_(w, tid(`export-sema-${ilk}`)));
    await w.select(tid('export-sema-ekle'), 'HR');
    await p.bekle('HR çipi', () => var_(w, tid('export-sema-HR')));
    await tikla(`${tid(`export-sema-${ilk}`)} button`);
  }
  await tikla(tid('export-kat-ddl'));
  await p.bekle('önizle düğmesi', () => var_(w, tid('export-ddl-onizle')));
  await tikla(tid('export-ddl-onizle'));
  const metni = await onizlemeBekle('önizleme', (m) => m.includes('CREATE TABLE'));
  const basliklar = metni.split('\n').filter((s) => s.startsWith('-- '));
  assert.deepEqual(basliklar, [
    '-- 03_tables · 03_tables/HR.DEPARTMENTS.sql',
    '-- 04_constraints · 04_constraints/HR.DEPARTMENTS.constraints.sql',
  ]);
  assert.ok((await metin(tid('export-ddl-onizleme-kutu'))).includes('DDL preview · HR.DEPARTMENTS'));
  // The defaults: no storage clause, the primary key in its own section with its index.
  assert.ok(!metni.includes('STORAGE('), metni);
  assert.match(metni, /ALTER TABLE "HR"\."DEPARTMENTS" ADD CONSTRAINT "DEPT_ID_PK" PRIMARY KEY/);
  assert.ok(!/CREATE TABLE[\s\S]*CONSTRAINT "DEPT_ID_PK"[\s\S]*-- 04_constraints/.test(metni), metni);
  await w.screenshot({ path: path.join(CIKTI, 'export-ddl-onizleme.png') });
});

test('constraints "In table" and storage on change the preview', async () => {
  await tikla(tid('export-ddl-constraintler-icinde'));
  const icinde = await onizlemeBekle('kısıtlar tabloda', (m) => !m.includes('-- 04_constraints'));
  assert.match(icinde, /CREATE TABLE "HR"\."DEPARTMENTS"[\s\S]*CONSTRAINT "DEPT_ID_PK" PRIMARY KEY/);
  await tikla(tid('export-ddl-storage'));
  const depolu = await onizlemeBekle('storage', (m) => m.includes('STORAGE('));
  assert.match(depolu, /TABLESPACE "USERS"/);
  await tikla(tid('export-ddl-storage-geri'));
  await onizlemeBekle('storage gitti', (m) => !m.includes('STORAGE('));
});

test('a rewrite rule applies, a broken one adds its warning line', async () => {
  // The database writes the length semantics; dropped first, the rule adds its own.
  await tikla(tid('export-ddl-uzunlukSemantigi-yok'));
  await onizlemeBekle('BYTE gitti', (m) => !m.includes(' BYTE)'));
  await tikla(tid('export-kural-ekle'));
  await p.bekle('kural', () => var_(w, tid('export-kural-0')));
  await w.type(`${tid('export-kural-0')} ${tid('export-kural-bul')}`, 're:VARCHAR2\\((\\d+)\\)');
  await w.type(`${tid('export-kural-0')} ${tid('export-kural-degistir')}`, 'VARCHAR2($1 CHAR)');
  const kuralli = await onizlemeBekle('kural uygulandı', (m) => m.includes('VARCHAR2(30 CHAR)'));
  assert.ok(!/VARCHAR2\(\d+\)/.test(kuralli), kuralli);
  await tikla(tid('export-kural-ekle'));
  await p.bekle('ikinci kural', () => var_(w, tid('export-kural-1')));
  await w.type(`${tid('export-kural-1')} ${tid('export-kural-bul')}`, 're:(');
  // The warning is in the UI's language, as every note of the preview.
  const uyarili = await onizlemeBekle('uyarı satırı', (m) => m.includes("-- ! rule 're:(': "));
  assert.ok(uyarili.includes('VARCHAR2(30 CHAR)'), 'the other rule still applies');
  assert.equal(uyarili.split('\n').filter((s) => s.startsWith('-- ! ')).length, 1);
  // Copy puts the text on the clipboard.
  await tikla(tid('export-ddl-onizleme-kopyala'));
  await p.bekle('pano', async () => (await w.evaluate(() => navigator.clipboard.readText())) === uyarili);
  // The Summary step shows the same preview.
  await tikla(tid('export-kat-ozet'));
  await p.bekle('özette', async () => (await ddl()) === uyarili);
});
