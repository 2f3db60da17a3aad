// End to end: how export runs end and are kept, in the real program against the simulated
// database. A run packed into a ZIP archive (the archive beside, the folder gone), a run merged
// into one script, a cancelled run resumed from the Runs step to its end, and a run deleted there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';

const HR = `E2E${process.pid}-ExpKosular`;

let p;
let ev;
let w;
let ariza;
let klasor;

const arizaYaz = (kurallar) => {
  fs.writeFileSync(`${ariza}.yeni`, JSON.stringify({ kurallar }));
  fs.renameSync(`${ariza}.yeni`, ariza);
};

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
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
      TSVDL_TEST_ACICI: path.join(ev, 'acilanlar.jsonl'),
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

const bitisiBekle = (ne, parca) => p.bekle(ne, async () => ((await metin(tid('export-kosu-baslik'))) ?? '').includes(parca), 90000);

async function kosVeBitir(altKlasor) {
  await tikla(tid('export-kat-cikti'));
  await p.bekle('çıktı adımı', () => var_(w, tid('export-cikti-altKlasor')));
  await yaz(tid('export-cikti-altKlasor'), altKlasor);
  await p.bekle('başlat', () => w.evaluate((s) => document.querySelector(s)?.disabled === false, tid('export-baslat')));
  await tikla(tid('export-baslat'));
  await p.bekle('panel', () => var_(w, tid('export-kosu')));
  await bitisiBekle(`${altKlasor} bitti`, 'Export finished');
  await tikla(tid('export-yeni-kosu'));
  await p.bekle('sihirbaz geri', () => var_(w, tid('export-kat-cikti')));
}

test('a run packed into an archive beside its folder, and one merged into a single script', async () => {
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
  await tikla(tid('export-kat-veri'));
  await p.bekle('veri adımı', () => var_(w, tid('export-veri-dahil')));
  await tikla(tid('export-veri-dahil'));
  await tikla(tid('export-kat-cikti'));
  await p.bekle('çıktı adımı', () => var_(w, tid('export-cikti-dizin')));
  await yaz(tid('export-cikti-dizin'), klasor);
  await tikla(tid('export-cikti-zip'));

  await kosVeBitir('zipli');
  assert.ok(fs.existsSync(path.join(klasor, 'zipli.zip')), 'the archive lies beside the folder');
  assert.equal(fs.existsSync(path.join(klasor, 'zipli')), false, 'the folder it packed is gone');
  const zip = fs.readFileSync(path.join(klasor, 'zipli.zip'));
  assert.ok(zip.includes(Buffer.from('03_tables/HR.DEPARTMENTS.sql')) && zip.includes(Buffer.from('_yukle.sql')));

  await tikla(tid('export-kat-cikti'));
  await p.bekle('çıktı adımı', () => var_(w, tid('export-cikti-zip')));
  await tikla(tid('export-cikti-zip'));
  await tikla(tid('export-cikti-duzen-tek'));
  await kosVeBitir('tekli');
  const tek = path.join(klasor, 'tekli');
  assert.deepEqual(dosyalar(tek), ['_kosu.json', 'tekli.sql'], 'one part is its own load script');
  const betik = fs.readFileSync(path.join(tek, 'tekli.sql'), 'utf8');
  assert.ok(betik.startsWith('-- Tessaravondel export - single file (SQL*Plus / SQLcl: @tekli.sql)\n'), betik.slice(0, 120));
  assert.ok(betik.indexOf('PROMPT == 03_tables') < betik.indexOf('PROMPT == 12_ref_constraints'));
  assert.ok(betik.endsWith('\nCOMMIT;\n'));
  await tikla(tid('export-kat-cikti'));
  await tikla(tid('export-cikti-duzen-tip-klasorleri'));
});

test('a cancelled run is resumed from the Runs step to its end', async () => {
  await tikla(tid('export-kat-cikti'));
  await p.bekle('çıktı adımı', () => var_(w, tid('export-cikti-altKlasor')));
  await yaz(tid('export-cikti-altKlasor'), 'yarim');
  arizaYaz([{ id: 'tut', tur: 'gecikme', sql: 'get_ddl', ms: 60000, tutulur: true, kez: 0 }]);
  await tikla(tid('export-baslat'));
  await p.bekle('panel', () => var_(w, tid('export-kosu')));
  await p.bekle('bir iş sürüyor', () => w.evaluate(() => !!document.querySelector('[data-durum="kosuyor"]')));
  await tikla(tid('export-iptal'));
  await tikla(tid('export-iptal-evet'));
  arizaYaz([]);
  await bitisiBekle('iptal edildi', 'Export cancelled');
  const yarim = path.join(klasor, 'yarim');
  const once = JSON.parse(fs.readFileSync(path.join(yarim, '_kosu.json'), 'utf8'));
  assert.equal(once.bitis, null);
  assert.ok(once.biten.length >= 1 && once.biten.length < once.toplam, `${once.biten.length} of ${once.toplam}`);
  await tikla(tid('export-yeni-kosu'));

  await tikla(tid('export-kat-kosular'));
  await p.bekle('koşular', () => var_(w, tid('export-kosular-tablo')));
  const satir = `tr[data-dizin="${yarim}"]`;
  await p.bekle('yarım koşu', () => var_(w, `${satir}${tid('export-kosu-yarim')}`));
  assert.equal(await metin(`${satir} ${tid('export-kosu-devam')}`), `Resume — ${once.toplam - once.biten.length} left`);
  await w.screenshot({ path: path.join(CIKTI, 'export-kosular.png') });
  await tikla(`${satir} ${tid('export-kosu-devam')}`);
  await p.bekle('panel', () => var_(w, tid('export-kosu')));
  await bitisiBekle('sürdürülen bitti', 'Export finished');
  await w.screenshot({ path: path.join(CIKTI, 'export-kosular-devam.png') });
  const son = JSON.parse(fs.readFileSync(path.join(yarim, '_kosu.json'), 'utf8'));
  assert.notEqual(son.bitis, null);
  assert.equal(son.baslangic, once.baslangic, 'the log was continued');
  assert.equal(son.biten.length, son.toplam);
  assert.ok(await w.evaluate(() => !!document.querySelector('[data-durum="atlandi"]')), 'the jobs done before are skipped');
  await tikla(tid('export-yeni-kosu'));
});

test('a run is deleted from the Runs step after its question', async () => {
  await tikla(tid('export-kat-kosular'));
  const tek = path.join(klasor, 'tekli');
  const satir = `tr[data-dizin="${tek}"]`;
  await p.bekle('tekli satırı', () => var_(w, satir));
  fs.writeFileSync(path.join(tek, 'benim-notum.txt'), 'kullanıcının');
  await tikla(`${satir} ${tid('export-kosu-sil')}`);
  await p.bekle('soru', () => var_(w, tid('export-kosu-sil-soru')));
  assert.equal(await metin(tid('export-kosu-sil-soru')), 'Delete the folder “tekli” and everything in it?');
  await tikla(`${satir} ${tid('export-kosu-sil-evet')}`);
  await p.bekle('satır gitti', async () => !(await var_(w, satir)));
  assert.deepEqual(dosyalar(tek), ['benim-notum.txt'], 'only what the run wrote is deleted');
  assert.ok(fs.existsSync(path.join(klasor, 'yarim', '_kosu.json')), 'the other run stays');
});
