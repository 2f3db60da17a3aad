// End to end: the new-object wizard from the top bar's "+ ▾" menu, in the real program against
// the simulated database: a view (its source opens, the tree lists it), a package (specification
// and body), as SYSTEM a user who can then log on and a role, and a job. No password typed into
// the wizard may reach the diagnostics log, the sidecar log or the page's local storage.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

const HR = `E2E${process.pid}-YeniHr`;
const SISTEM = `E2E${process.pid}-YeniSys`;
const YENI_KUL = `E2E${process.pid}-YeniKul`;
const KUL_SIFRE = 'E2eKulParola_91';
const ROL_SIFRE = 'E2eRolParola_57';
const LOGLAR = '.local/state/com.orvantel.tessaravondel/logs';

let p;
let ev;

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: SISTEM, kullanici: 'system', sifre: 'manager', tip: 'dev' },
  ]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) for (const ad of [HR, SISTEM, YENI_KUL]) await p.cagir('baglanti_sil', { ad }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const var_ = (secici) => p.sayfa.evaluate((s) => !!document.querySelector(s), secici);
const metin = (secici) => p.sayfa.evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const sihirbaz = '.yeniobje-sihirbazi';
const alan = (ad) => `${sihirbaz} [data-alan="${ad}"]`;
const agac = (ad) => `.baglanti-agaci[data-agac="${ad}"]`;

function log(ad) {
  try {
    return fs.readFileSync(path.join(ev, LOGLAR, ad), 'utf8');
  } catch {
    return '';
  }
}
const senkronlar = () => log('olcum.log').split('\n').filter((s) => s.split(' | ')[1] === 'senkron_ui').length;

async function baglan(ad) {
  const once = senkronlar();
  await baglantiyiAc(p.sayfa, ad);
  await p.bekle(`${ad} senkronu`, () => senkronlar() > once);
}

async function sihirbaziAc(tur) {
  await p.sayfa.click('[data-eylem="yeni-obje"]');
  await p.sayfa.click(`[data-eylem="yeni-${tur}"]`);
  await p.bekle('sihirbaz', () => var_(alan('ad')));
}

async function yaz(ad, deger) {
  await p.sayfa.type(alan(ad), deger);
}

const onizleme = () => metin(`${sihirbaz} .sema-ifade`);

async function calistirVeKapanmasiniBekle() {
  await p.bekle('çalıştırılabilir', () => p.sayfa.evaluate((s) => document.querySelector(s)?.disabled === false, `${sihirbaz} .sema-calistir`));
  await p.sayfa.click(`${sihirbaz} .sema-calistir`);
  await p.bekle('sihirbaz kapandı', async () => !(await var_(sihirbaz)), 30000);
}

const varMi = async (baglanti, owner, ad, tip) => {
  const r = await p.cagir('nesne_var_mi', { baglanti, owner, ad, tip });
  assert.ok(r.basarili, JSON.stringify(r.govde));
  return r.govde;
};

// ---------------------------------------------------------------- the tests

test('without a connection the kinds of the menu are disabled, the worksheet is not', async () => {
  await p.sayfa.click('[data-eylem="yeni-obje"]');
  const durum = await p.sayfa.evaluate(() =>
    [...document.querySelectorAll('.yeniobje-menu-liste [role="menuitem"]')].map((b) => [b.dataset.eylem, b.disabled]));
  assert.equal(durum.length, 17);
  assert.deepEqual(durum[0], ['yeni-worksheet', false]);
  assert.ok(durum.slice(1).every(([, kapali]) => kapali), JSON.stringify(durum));
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('menü kapandı', async () => !(await var_('.yeniobje-menu-liste')));
});

test('a view: the preview, the run, its source opens and the tree lists it', async () => {
  await baglan(HR);
  await sihirbaziAc('view');
  await yaz('ad', 'e2e-gorunum');
  await yaz('sorgu', 'SELECT employee_id, last_name FROM employees;; ');
  assert.equal(await p.sayfa.$eval(alan('ad'), (e) => e.value), 'E2E_GORUNUM');
  assert.equal(await onizleme(), 'CREATE OR REPLACE VIEW "HR"."E2E_GORUNUM" AS\nSELECT employee_id, last_name FROM employees');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'yeniobje-view.png') });
  await calistirVeKapanmasiniBekle();
  // the tab shows the view's text as the database keeps it
  await p.bekle('görünümün kaynağı', async () => /CREATE\s+OR\s+REPLACE\s+VIEW\s+HR\.E2E_GORUNUM\s+AS/.test(await metin('.kaynak-sekmesi[data-kaynak="HR.VIEW.E2E_GORUNUM"]')), 30000);
  assert.equal(await varMi(HR, 'HR', 'E2E_GORUNUM', 'VIEW'), true);

  // the catalogue was refreshed for the new view: its folder in the tree lists it
  const klasor = `${agac(HR)} .agac-tip[data-owner="HR"][data-tip="VIEW"]`;
  await p.bekle('VIEW klasörü', () => var_(klasor));
  await p.sayfa.click(klasor);
  await p.bekle('ağaçta görünüm', () => var_(`${agac(HR)} .agac-satir[data-ad="E2E_GORUNUM"]`), 30000);

  // the same name again: after the pause the wizard warns that it replaces
  await sihirbaziAc('view');
  await yaz('ad', 'e2e_gorunum');
  await p.bekle('zaten var', () => var_(`${sihirbaz} .yeniobje-var`));
  assert.equal(await metin(`${sihirbaz} .sema-calistir`), 'Replace');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('sihirbaz kapandı', async () => !(await var_(sihirbaz)));
});

test('a package: specification and body, each closed by "/", both created', async () => {
  await sihirbaziAc('package');
  await yaz('ad', 'e2e_pkg');
  const o = await onizleme();
  assert.equal(o.match(/^\/$/gm)?.length, 2, o);
  assert.ok(o.indexOf('CREATE OR REPLACE PACKAGE "HR"."E2E_PKG"') < o.indexOf('CREATE OR REPLACE PACKAGE BODY "HR"."E2E_PKG"'), o);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'yeniobje-package.png') });
  await calistirVeKapanmasiniBekle();
  await p.bekle('paketin kaynağı', () => var_('.kaynak-sekmesi[data-kaynak^="HR.PACKAGE"][data-kaynak$=".E2E_PKG"]'), 30000);
  assert.equal(await varMi(HR, 'HR', 'E2E_PKG', 'PACKAGE'), true);
  assert.equal(await varMi(HR, 'HR', 'E2E_PKG', 'PACKAGE BODY'), true);
});

test('a job runs as a scheduler block', async () => {
  await sihirbaziAc('job');
  await yaz('ad', 'e2e_is');
  await yaz('eylem', 'BEGIN NULL; END;');
  assert.match(await onizleme(), /^BEGIN\n {2}DBMS_SCHEDULER\.CREATE_JOB\([\s\S]*start_date {6}=> SYSTIMESTAMP,[\s\S]*\nEND;\n\/$/);
  await calistirVeKapanmasiniBekle();
  assert.equal(await varMi(HR, 'HR', 'E2E_IS', 'JOB'), true);
});

test('as SYSTEM: a user with CREATE SESSION who can then log on, and a role', async () => {
  await baglan(SISTEM);
  await sihirbaziAc('user');
  // the kinds without an owner show the kind as their target
  assert.equal(await var_(alan('owner')), false);
  await yaz('ad', 'e2e_kul');
  await yaz('sifre', KUL_SIFRE);
  await yaz('varsayilan-ts', 'USERS');
  await yaz('kota', '500M; DROP');
  await p.bekle('kota reddi', () => var_(`${sihirbaz} .yeniobje-form-hatasi`));
  assert.equal(await p.sayfa.$eval(`${sihirbaz} .sema-calistir`, (b) => b.disabled), true);
  await p.sayfa.click(alan('kota'), { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await yaz('kota', '500M');
  await p.sayfa.click(alan('yetki-CREATE SESSION'));
  const o = await onizleme();
  assert.ok(o.startsWith('CREATE USER "E2E_KUL" IDENTIFIED BY "********"\n  DEFAULT TABLESPACE "USERS"\n  QUOTA 500M ON "USERS";'), o);
  assert.ok(o.endsWith('GRANT CREATE SESSION TO "E2E_KUL"'), o);
  assert.ok(!o.includes(KUL_SIFRE));
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'yeniobje-user.png') });
  await calistirVeKapanmasiniBekle();

  await baglantilariEkle(p, [{ ad: YENI_KUL, kullanici: 'e2e_kul', sifre: KUL_SIFRE, tip: 'dev' }]);
  const ac = await p.cagir('baglanti_ac', { ad: YENI_KUL, yeniSifre: null });
  assert.ok(ac.basarili, JSON.stringify(ac.govde));
  await p.cagir('baglanti_kapat', { ad: YENI_KUL }).catch(() => undefined);

  await sihirbaziAc('role');
  await yaz('ad', 'e2e_rol');
  await yaz('sifre', ROL_SIFRE);
  await p.sayfa.click(alan('yetki-CREATE VIEW'));
  await yaz('yetkililer', 'e2e_kul');
  assert.equal(await onizleme(), 'CREATE ROLE "E2E_ROL" IDENTIFIED BY "********";\n\nGRANT CREATE VIEW TO "E2E_ROL";\n\nGRANT "E2E_ROL" TO "E2E_KUL"');
  await calistirVeKapanmasiniBekle();

  // the same role again fails in the database: the error shows and the wizard stays open
  await sihirbaziAc('role');
  await yaz('ad', 'e2e_rol');
  await p.sayfa.click(`${sihirbaz} .sema-calistir`);
  await p.bekle('hata', () => var_(`${sihirbaz} .sema-hata`), 30000);
  assert.match(await metin(`${sihirbaz} .sema-hata`), /ORA-01920/);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('sihirbaz kapandı', async () => !(await var_(sihirbaz)));
});

test('no password typed into the wizard is in the logs or the local storage', async () => {
  const depo = await p.sayfa.evaluate(() => JSON.stringify(Object.entries(localStorage)));
  const olcum = log('olcum.log');
  const sidecar = log('sidecar.log');
  // the logs are there and hold the runs
  assert.match(olcum, /CREATE USER "E2E_KUL"|CREATE USER E2E_KUL/);
  assert.notEqual(sidecar, '');
  for (const sifre of [KUL_SIFRE, ROL_SIFRE]) {
    assert.ok(!olcum.includes(sifre), `olcum.log holds ${sifre}`);
    assert.ok(!sidecar.includes(sifre), `sidecar.log holds ${sifre}`);
    assert.ok(!depo.includes(sifre), `local storage holds ${sifre}`);
  }
});
