// End to end: what the connection may read decides what a schema export writes, in the real
// program against the simulated database. HR exports its own schema and SCOTT's: SCOTT's tables
// are marked unreadable before Start and skipped with the reason, HR's wrapped procedure is
// written wrapped, the panel's columns stand apart. SYSTEM exports HR into an archive of a folder
// picked with Choose…: every grant of HR's tables is in it, its entries carry real dates, the
// finished title names the archive and Open folder shows it selected in the file manager.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';
import { dosyaYoneticisiBaslat } from './dosya_yoneticisi.mjs';

const BURASI = path.dirname(fileURLToPath(import.meta.url));
const KOK = path.resolve(BURASI, '../..');
const HR = `E2E${process.pid}-ExpErHr`;
const SYS = `E2E${process.pid}-ExpErSys`;

let p;
let ev;
let w;
let yanitlar;
let acilanlar;
let yonetici;
let klasor;

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  acilanlar = path.join(ev, 'acilanlar.jsonl');
  klasor = path.join(ev, 'disari');
  fs.mkdirSync(klasor);
  const db = path.join(ev, 'db');
  // HR's wrapped procedure and the other source objects.
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL'], {
    env: { ...process.env, NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: db },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  // The desktop's file manager on the program's session bus, owning its name before the start.
  yonetici = await dosyaYoneticisiBaslat(fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-dbus-')));
  p = await programiBaslat({
    ev,
    ortamEk: {
      NODE_OPTIONS: '--conditions=benzetim',
      TSVDL_BENZETIM_DIZIN: db,
      TSVDL_TEST_DIYALOGLARI: yanitlar,
      TSVDL_TEST_ACICI: acilanlar,
      DBUS_SESSION_BUS_ADDRESS: yonetici.adres,
    },
  });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: SYS, kullanici: 'system', sifre: 'manager', tip: 'dev' },
  ]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  for (const ad of [HR, SYS]) if (p) await p.cagir('baglanti_sil', { ad }).catch(() => undefined);
  await p?.kapat();
  await yonetici?.kapat();
});

const tid = (t) => `[data-testid="${t}"]`;
const var_ = (secici) => w.evaluate((x) => !!document.querySelector(x), secici);
const metin = (secici) => w.evaluate((x) => document.querySelector(x)?.textContent ?? null, secici);
const deger = (secici) => w.evaluate((x) => document.querySelector(x)?.value ?? null, secici);
const isaretli = (secici) => w.evaluate((x) => document.querySelector(x)?.checked ?? null, secici);
const tikla = (secici) => w.click(secici);
const jsonSatirlari = (f) => (fs.existsSync(f) ? fs.readFileSync(f, 'utf8').split('\n').filter(Boolean).map((s) => JSON.parse(s)) : []);

function olcumler(etiket) {
  try {
    const m = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
    return m.split('\n').filter((s) => s.split(' | ')[1] === etiket).length;
  } catch {
    return 0;
  }
}

async function yaz(secici, deger_) {
  await w.click(secici, { clickCount: 3 });
  await w.keyboard.press('Backspace');
  if (deger_) await w.type(secici, deger_);
}

const bitisiBekle = (ne, parca) => p.bekle(ne, async () => ((await metin(tid('export-kosu-baslik'))) ?? '').includes(parca), 90000);

/** Opens the connection, waits for its catalogue and opens the export window from the menu. */
async function exportuAc(ad) {
  const once = olcumler('senkron_ui');
  await baglantiyiAc(p.sayfa, ad);
  await p.bekle('senkron', () => olcumler('senkron_ui') > once);
  await menuSec(p.sayfa, 'disa-aktar');
  w = await pencereSayfasi(p.tarayici, 'export');
  await p.bekle('sihirbaz', async () => (await metin(tid('export-baglanti'))) === ad);
}

/** Leaves exactly these schemas in the scope, added from the list and removed by their chips. */
async function semalar(istenen) {
  await p.bekle('ilk şema', () => w.evaluate(() => document.querySelectorAll('.export-cip').length > 0));
  for (const s of istenen) {
    if (await var_(tid(`export-sema-${s}`))) continue;
    await w.select(tid('export-sema-ekle'), s);
    await p.bekle(`${s} çipi`, () => var_(tid(`export-sema-${s}`)));
  }
  const fazla = await w.evaluate(
    (ist) => [...document.querySelectorAll('.export-cip')].map((e) => e.dataset.testid.slice('export-sema-'.length)).filter((s) => !ist.includes(s)),
    istenen,
  );
  for (const s of fazla) {
    await tikla(`${tid(`export-sema-${s}`)} button`);
    await p.bekle(`${s} gitti`, async () => !(await var_(tid(`export-sema-${s}`))));
  }
}

async function tipler(istenen) {
  await tikla(tid('export-tip-hicbiri'));
  for (const t of istenen) await tikla(tid(`export-tip-${t}`));
}

async function veriKapali() {
  await tikla(tid('export-kat-veri'));
  await p.bekle('veri adımı', () => var_(tid('export-veri-dahil')));
  if (await isaretli(tid('export-veri-dahil'))) await tikla(tid('export-veri-dahil'));
}

test("HR's export of SCOTT: marked unreadable before Start, skipped with the reason; HR's wrapped unit written", async () => {
  await exportuAc(HR);
  await semalar(['HR', 'SCOTT']);
  await tipler(['TABLE', 'PROCEDURE']);
  // Before Start the scope says which groups cannot be read, and why.
  await p.bekle('okunamaz satırlar', () => var_(`${tid('export-eslesme')} tr[data-okunamaz]`));
  const gruplar = await w.evaluate((x) =>
    [...document.querySelectorAll(`${x} tbody tr`)].map((r) => [r.cells[0].textContent, r.hasAttribute('data-okunamaz')]), tid('export-eslesme'));
  assert.ok(gruplar.some(([o, k]) => o === 'HR' && !k), JSON.stringify(gruplar));
  assert.ok(gruplar.length > 0 && gruplar.every(([o, k]) => k === (o === 'SCOTT')), JSON.stringify(gruplar));
  const uyari = await metin(tid('export-okunamaz-uyari'));
  assert.match(uyari, /^\d+ objects belong to schemas whose DDL HR cannot read \(other schemas' metadata needs SELECT_CATALOG_ROLE\)/);
  await w.screenshot({ path: path.join(CIKTI, 'export-erisim-kapsam.png') });

  await veriKapali();
  await tikla(tid('export-kat-cikti'));
  await p.bekle('çıktı adımı', () => var_(tid('export-cikti-dizin')));
  await yaz(tid('export-cikti-dizin'), klasor);
  await yaz(tid('export-cikti-altKlasor'), 'hr');
  await tikla(tid('export-baslat'));
  await p.bekle('panel', () => var_(tid('export-kosu')));
  await bitisiBekle('bitti', 'Export finished');
  const kosu = path.join(klasor, 'hr');
  assert.equal(await metin(tid('export-kosu-baslik')), `Export finished — ${kosu}`);

  // One message for the schema; each of its rows skipped with the reason, in English, no marker.
  assert.deepEqual(
    await w.evaluate((x) => [...document.querySelectorAll(`${x} li`)].map((l) => l.textContent), tid('export-kosu-notlar')),
    ["DDL of SCOTT skipped: HR cannot read other schemas' metadata (needs SELECT_CATALOG_ROLE)"],
  );
  const satirlar = await w.evaluate(() => [...document.querySelectorAll('[data-testid="export-kosu-tablo"] tbody tr')].map((r) => ({
    durum: r.dataset.durum, hucreler: [...r.cells].map((c) => c.textContent.trim()),
  })));
  assert.deepEqual(satirlar.filter((s) => s.durum === 'hata'), [], 'nothing failed');
  // SYSTEM's index on HR's table is not HR's to read either: its job says so.
  const indeks = satirlar.find((s) => s.hucreler[1] === 'HR.Gorevler' && s.hucreler[2] === 'indexes');
  assert.match(indeks?.hucreler[6] ?? '', /^#\d+ · nothing to write; index SYSTEM\.GOREV_ONCELIK_IX not written: HR cannot read other schemas' metadata \(needs SELECT_CATALOG_ROLE\)$/);
  const scott = satirlar.filter((s) => s.hucreler[1].startsWith('SCOTT.'));
  assert.ok(scott.length > 0, JSON.stringify(satirlar));
  for (const s of scott) {
    assert.equal(s.durum, 'atlandi', JSON.stringify(s));
    assert.equal(s.hucreler[0], 'skipped');
    assert.match(s.hucreler[6], /^#\d+ · DDL not readable: another schema's metadata needs SELECT_CATALOG_ROLE$/);
  }
  const denetimli = satirlar.filter((s) => /[\u0000-\u001f]/.test(s.hucreler.join('')));
  assert.deepEqual(denetimli, [], 'no control character in the table');
  assert.equal(fs.existsSync(path.join(kosu, '03_tables/SCOTT.DEPT.sql')), false);

  // The wrapped procedure as the database keeps it.
  const sarili = fs.readFileSync(path.join(kosu, '09_code/HR.P_SARILI.sql'), 'utf8');
  assert.match(sarili, /CREATE OR REPLACE EDITIONABLE PROCEDURE "HR"\."P_SARILI" wrapped \na000000\n369\n/);
  assert.ok(sarili.includes('uFKbskr+KLK4dCoh4PoFFaXHdw=='), sarili);

  // The status columns stand apart: each header's text ends well before the next one starts,
  // and the rendered text keeps the cells apart.
  const bosluklar = await w.evaluate(() => {
    const kutu = (e) => {
      const r = document.createRange();
      r.selectNodeContents(e);
      return r.getBoundingClientRect();
    };
    const b = [...document.querySelectorAll('[data-testid="export-kosu-tablo"] thead th')].map(kutu);
    return b.slice(1).map((x, i) => x.left - b[i].right);
  });
  assert.equal(bosluklar.length, 6);
  assert.ok(bosluklar.every((x) => x >= 8), JSON.stringify(bosluklar));
  const baslik = await w.evaluate(() => document.querySelector('[data-testid="export-kosu-tablo"] thead tr').innerText);
  assert.deepEqual(baslik.split('\t').map((s) => s.trim()), ['Status', 'Object', 'Stage', 'Rows', 'Size', 'Time', 'Session']);
  await w.screenshot({ path: path.join(CIKTI, 'export-erisim-panel.png') });

  // A folder is opened as it is.
  await tikla(tid('export-klasor-ac'));
  await p.bekle('açılan klasör', () => jsonSatirlari(acilanlar).length === 1);
  assert.deepEqual(jsonSatirlari(acilanlar), [kosu]);
  assert.deepEqual(yonetici.cagrilar, []);
  await tikla(tid('export-yeni-kosu'));
  await p.bekle('sihirbaz geri', () => var_(tid('export-baslat')));
});

test("SYSTEM's export of HR into an archive: all grants, dated entries, the archive shown selected", async () => {
  await exportuAc(SYS);
  await semalar(['HR']);
  await tipler(['TABLE']);
  await p.bekle('sayım', async () => ((await metin(tid('export-eslesme'))) ?? '').includes('HR'));
  assert.equal(await var_(tid('export-okunamaz-uyari')), false, 'SYSTEM reads every schema');
  await veriKapali();
  await tikla(tid('export-kat-cikti'));
  await p.bekle('çıktı adımı', () => var_(tid('export-dizin-sec')));
  // Choose… beside the folder field asks the folder dialog.
  fs.writeFileSync(yanitlar, JSON.stringify([klasor]));
  await tikla(tid('export-dizin-sec'));
  await p.bekle('seçilen klasör', async () => (await deger(tid('export-cikti-dizin'))) === klasor);
  await yaz(tid('export-cikti-altKlasor'), 'sistem');
  if (!(await isaretli(tid('export-cikti-zip')))) await tikla(tid('export-cikti-zip'));
  await p.bekle('altlık', async () => (await metin(tid('export-altlik-dizin'))) === path.join(klasor, 'sistem'));
  await w.screenshot({ path: path.join(CIKTI, 'export-erisim-cikti.png') });
  await tikla(tid('export-baslat'));
  await p.bekle('panel', () => var_(tid('export-kosu')));
  await bitisiBekle('bitti', 'Export finished');
  const arsiv = path.join(klasor, 'sistem.zip');
  assert.equal(await metin(tid('export-kosu-baslik')), `Export finished — ${arsiv}`);
  assert.equal(await var_(tid('export-kosu-notlar')), false, 'nothing to say about the grants');
  await w.screenshot({ path: path.join(CIKTI, 'export-erisim-zip.png') });

  // The archive read back: entry dates within a day of now, the tables' grant statements.
  const okuyucu = [
    'import json, sys, zipfile, datetime',
    'z = zipfile.ZipFile(sys.argv[1])',
    'now = datetime.datetime.now()',
    'print(json.dumps({i.filename: [abs((datetime.datetime(*i.date_time) - now).total_seconds()), z.read(i).decode("utf-8")] for i in z.infolist()}))',
  ].join('\n');
  const girdiler = JSON.parse(execFileSync('/usr/bin/python3', ['-c', okuyucu, arsiv], { encoding: 'utf8' }));
  const adlar = Object.keys(girdiler);
  assert.ok(adlar.length > 3, adlar.join(', '));
  for (const [ad, [fark]] of Object.entries(girdiler)) assert.ok(fark < 86400, `${ad}: ${fark} s from now`);
  const dosya = (son) => {
    const ad = adlar.find((a) => a.endsWith(son));
    assert.ok(ad, `${son} in ${adlar.join(', ')}`);
    return girdiler[ad][1];
  };
  const gorevler = dosya('03_tables/HR.Gorevler.sql');
  for (const g of ['GRANT SELECT ON "HR"."Gorevler" TO "PUBLIC";', 'GRANT INSERT, SELECT ON "HR"."Gorevler" TO "SCOTT";'])
    assert.ok(gorevler.includes(g), `${g}\n${gorevler}`);
  assert.ok(dosya("03_tables/HR.NOT'LAR.sql").includes('GRANT SELECT ON "HR"."NOT\'LAR" TO "SCOTT" WITH GRANT OPTION;'));

  // Open folder shows the archive selected in the file manager; nothing goes to the opener.
  const acilanOnce = jsonSatirlari(acilanlar).length;
  await tikla(tid('export-klasor-ac'));
  await p.bekle('gösterilen arşiv', () => yonetici.cagrilar.length === 1);
  assert.deepEqual(yonetici.cagrilar, [{ uris: [pathToFileURL(arsiv).href], baslangic: '' }]);
  assert.equal(jsonSatirlari(acilanlar).length, acilanOnce);
});
