// End to end: the DBA panel's administration tabs against the simulated database — users with
// their profiles, unlocking an account and setting a password that then logs in (on a production
// connection only after the acknowledgement), the backup history, the Resource Manager, the audit
// trail's search and row count, SCOTT's privilege texts, the tablespaces with the growth trend kept
// in the connection's catalogue, a table dropped from a worksheet and restored from the Recycle
// bin (under a new name when its old one is taken), the Jobs tab with its filters, a job's runs
// and the jump to the Alert log, and a job disabled and enabled again (on a production connection
// only after the acknowledgement); screenshots of each tab in both themes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { baglantiyiAc, baglantilariEkle, cagir, CIKTI, kosullariKabulEt, programiBaslat, veriKlasoru } from './destek.mjs';

let p;
let ev;
let surucu;
let sistem;
const ON = `DY${process.pid}`;
const SYS = `${ON}-SYS`;
const PRD = `${ON}-PRD`;
const SC = `${ON}-SC`;

const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const hepsi = (s) => p.sayfa.evaluate((x) => [...document.querySelectorAll(x)].map((e) => e.textContent), s);
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, ad) });
const sekme = () => p.sayfa.evaluate(() => document.querySelector('.dba-paneli')?.dataset.sekme ?? null);
const hesapDurumu = async (ad) => (await sistem.execute(`SELECT account_status FROM dba_users WHERE username = '${ad}'`)).rows[0][0];

async function baglan(ad, prod = false) {
  await baglantiyiAc(p.sayfa, ad);
  const bagli = () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), ad);
  // a production connection asks first, unless it is open already
  if (prod) {
    await p.bekle('PROD sorusu', async () => (await var_('.onay-diyalogu [data-deger="baglan"]')) || bagli());
    if (await var_('.onay-diyalogu [data-deger="baglan"]')) await p.sayfa.click('.onay-diyalogu [data-deger="baglan"]');
  }
  await p.bekle(`${ad} bağlandı`, () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), ad));
}

async function dbaSekmesi(s) {
  await p.bekle('DBA paneli', () => var_(`.dba-sekme[data-sekme="${s}"]`));
  await p.sayfa.click(`.dba-sekme[data-sekme="${s}"]`);
  await p.bekle(`${s} sekmesi`, async () => (await sekme()) === s);
}

// The panel loads again with the refresh button; `kosul` is what the new reply shows.
async function yenileVeBekle(ne, kosul) {
  await p.sayfa.click('[data-eylem="dba-yenile"]');
  await p.bekle(ne, kosul);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const db = path.join(ev, 'db');
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: db } });
  process.env.TSVDL_BENZETIM_DIZIN = db;
  const yer = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../sidecar/benzetim/surucu.mjs');
  surucu = (await import(yer)).default;
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [
    { ad: SYS, kullanici: 'system', tip: 'dev', sifre: 'manager' },
    { ad: PRD, kullanici: 'system', tip: 'prod', sifre: 'manager' },
    { ad: SC, kullanici: 'scott', tip: 'dev', sifre: 'tiger' },
  ]);
  sistem = await surucu.getConnection({ user: 'system', password: 'manager', connectString: 'localhost:1521/TSVDL' });
  await baglan(SYS);
});

after(async () => {
  await sistem?.close().catch(() => undefined);
  await p?.kapat();
});

test('Users / Profiles: a locked account is unlocked, and a new password with outer blanks logs in', async () => {
  await sistem.execute('ALTER USER scott ACCOUNT LOCK');
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('kullanicilar');
  await p.bekle('kullanıcılar', () => var_('[data-alan="kullanicilar"] tr[data-kullanici="HR"]'));
  const limit = await p.sayfa.evaluate(() =>
    [...document.querySelectorAll('[data-alan="profiller"] tbody tr')].map((r) => [...r.cells].map((c) => c.textContent)).find((c) => c[1] === 'FAILED_LOGIN_ATTEMPTS'),
  );
  assert.deepEqual(limit, ['DEFAULT', 'FAILED_LOGIN_ATTEMPTS', 'PASSWORD', '10']);
  const scott = '[data-alan="kullanicilar"] tr[data-kullanici="SCOTT"]';
  assert.equal(await p.sayfa.evaluate((s) => document.querySelector(s).classList.contains('sorun'), scott), true, 'a locked user is a problem row');
  assert.equal(await var_(`[data-alan="kullanicilar"] tr[data-kullanici="HR"] [data-eylem="k-unlock"]`), false, 'an open user has no unlock button');
  await ekran('dba-yonetim-kullanicilar.png');

  // unlock: the statement shown, run on confirming
  await p.sayfa.click(`${scott} [data-eylem="k-unlock"]`);
  await p.bekle('kilit diyaloğu', () => var_('.calistir-diyalogu .sema-ifade'));
  assert.equal(await metin('.calistir-diyalogu .sema-ifade'), 'ALTER USER "SCOTT" ACCOUNT UNLOCK');
  assert.match(await metin('.calistir-diyalogu'), /Unlock account: SCOTT/);
  await p.sayfa.click('.calistir-diyalogu .sema-calistir');
  await p.bekle('diyalog kapandı', async () => !(await var_('.calistir-diyalogu')));
  await p.bekle('kilit açıldı', async () => !(await p.sayfa.evaluate((s) => document.querySelector(s)?.classList.contains('sorun') ?? true, scott)));
  assert.equal(await hesapDurumu('SCOTT'), 'OPEN');

  // a password: hidden while typed, masked in the preview, set as typed (blanks kept)
  await p.sayfa.click(`${scott} [data-eylem="k-sifre"]`);
  await p.bekle('şifre diyaloğu', () => var_('.calistir-diyalogu [data-alan="hesap-sifre"]'));
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="hesap-sifre"]').type), 'password');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('.calistir-diyalogu .sema-calistir').disabled), true, 'a blank password cannot run');
  await p.sayfa.type('[data-alan="hesap-sifre"]', 'a"b');
  await p.bekle('tırnak reddi', () => var_('[data-alan="hesap-sifre-hatasi"]'));
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('.calistir-diyalogu .sema-calistir').disabled), true);
  await p.sayfa.click('[data-alan="hesap-sifre"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.type('[data-alan="hesap-sifre"]', ' Yeni parola1 ');
  await p.bekle('önizleme', async () => (await metin('.calistir-diyalogu .sema-ifade')) === 'ALTER USER "SCOTT" IDENTIFIED BY "********"');
  assert.equal((await metin('.calistir-diyalogu')).includes('Yeni parola1'), false, 'the password is never shown');
  await ekran('dba-yonetim-sifre.png');
  await p.sayfa.click('.calistir-diyalogu .sema-calistir');
  await p.bekle('diyalog kapandı', async () => !(await var_('.calistir-diyalogu')));
  const yeni = await surucu.getConnection({ user: 'scott', password: ' Yeni parola1 ', connectString: 'localhost:1521/TSVDL' });
  await yeni.close();
  await assert.rejects(surucu.getConnection({ user: 'scott', password: 'Yeni parola1', connectString: 'localhost:1521/TSVDL' }), /ORA-01017/);
  await sistem.execute('ALTER USER scott IDENTIFIED BY tiger');
});

test('on a production connection an unlock runs only after the acknowledgement', async () => {
  await sistem.execute('ALTER USER hr ACCOUNT LOCK');
  try {
    await prodUnlock();
  } finally {
    await sistem.execute('ALTER USER hr ACCOUNT UNLOCK');
  }
  await baglan(SYS);
});

async function prodUnlock() {
  await baglan(PRD, true);
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('kullanicilar');
  const hr = '[data-alan="kullanicilar"] tr[data-kullanici="HR"]';
  await p.bekle('HR kilitli', () => var_(`${hr} [data-eylem="k-unlock"]`));
  await p.sayfa.click(`${hr} [data-eylem="k-unlock"]`);
  await p.bekle('diyalog', () => var_('.calistir-diyalogu .sema-prod-kabul input'));
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('.calistir-diyalogu .sema-calistir').disabled), true, 'not before the box');
  await p.sayfa.click('.calistir-diyalogu .sema-prod-kabul input');
  await p.sayfa.click('.calistir-diyalogu .sema-calistir');
  await p.bekle('diyalog kapandı', async () => !(await var_('.calistir-diyalogu')));
  await p.bekle('HR açık', async () => !(await var_(`${hr} [data-eylem="k-unlock"]`)));
  assert.equal(await hesapDurumu('HR'), 'OPEN');

  // Escape cancels and runs nothing
  await sistem.execute('ALTER USER hr ACCOUNT LOCK');
  await yenileVeBekle('HR yine kilitli', () => var_(`${hr} [data-eylem="k-unlock"]`));
  await p.sayfa.click(`${hr} [data-eylem="k-unlock"]`);
  await p.bekle('diyalog', () => var_('.calistir-diyalogu'));
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('vazgeçildi', async () => !(await var_('.calistir-diyalogu')));
  assert.equal(await hesapDurumu('HR'), 'LOCKED');
}

test('RMAN / Backup and Resource Manager show their history and plans', async () => {
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('rman');
  await p.bekle('yedekler', async () => (await hepsi('[data-alan="rman-joblar"] tbody tr')).length >= 10);
  const basarisiz = await p.sayfa.evaluate(() =>
    [...document.querySelectorAll('[data-alan="rman-joblar"] tbody tr')].filter((r) => r.classList.contains('sorun')).map((r) => r.cells[3].textContent),
  );
  assert.deepEqual(basarisiz, ['FAILED']);
  assert.match((await hepsi('[data-alan="rman-joblar"] tbody tr td:nth-child(6)'))[0], /^\d[\d,]* MB$/);
  assert.ok((await hepsi('[data-alan="rman-datafile"] tbody tr td:last-child')).every((t) => t === 'OK'));
  await ekran('dba-yonetim-rman.png');

  await dbaSekmesi('resourceManager');
  await p.bekle('aktif plan', () => var_('[data-alan="rm-aktif"]'));
  assert.equal(await metin('[data-alan="rm-aktif"]'), 'DEFAULT_PLAN (top plan)');
  assert.ok((await hepsi('[data-alan="rm-planlar"] tbody td:first-child')).includes('INTERNAL_PLAN'));
  const sys = await p.sayfa.evaluate(() =>
    [...document.querySelectorAll('[data-alan="rm-directifler"] tbody tr')].map((r) => [...r.cells].map((c) => c.textContent)).find((c) => c[0] === 'DEFAULT_PLAN' && c[1] === 'SYS_GROUP'),
  );
  assert.equal(sys[2], '90%');
  await ekran('dba-yonetim-resourcemanager.png');
});

test('Auditing: search with Enter and with the button, and the row count', async () => {
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('audit');
  await p.bekle('denetim', async () => (await hepsi('[data-alan="audit-tablo"] tbody tr')).length >= 5);
  const toplam = (await hepsi('[data-alan="audit-tablo"] tbody tr')).length;
  await p.sayfa.type('[data-alan="audit-ara"]', 'scott');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('süzüldü', async () => {
    const k = await hepsi('[data-alan="audit-tablo"] tbody td:nth-child(2)');
    return k.length > 0 && k.length < toplam && k.every((x) => x === 'SCOTT');
  });
  // a failed logon's return code is a problem row
  assert.ok(await p.sayfa.evaluate(() => [...document.querySelectorAll('[data-alan="audit-tablo"] tbody tr.sorun')].some((r) => r.cells[4].textContent === '1017')));
  // the trail read is named: this instance audits the traditional way
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="audit-gosterilen"]')?.dataset.iz), 'geleneksel');
  assert.equal(await metin('[data-alan="audit-gosterilen"]'), 'Showing the traditional audit trail');
  await ekran('dba-yonetim-audit.png');
  await p.sayfa.select('[data-alan="audit-iz"]', 'unified');
  await p.bekle('unified iz', async () => (await p.sayfa.evaluate(() => document.querySelector('[data-alan="audit-gosterilen"]')?.dataset.iz)) === 'unified');
  assert.ok(((await metin('.dba-audit')) ?? '').includes('No unified audit trail entries found for this filter'));
  await p.sayfa.select('[data-alan="audit-iz"]', '');
  await p.bekle('geri', async () => (await hepsi('[data-alan="audit-tablo"] tbody tr')).length > 0);

  // the search survives a tab switch; the button applies an emptied text
  await dbaSekmesi('rman');
  await dbaSekmesi('audit');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="audit-ara"]').value), 'scott');
  await p.sayfa.click('[data-alan="audit-ara"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.click('[data-eylem="audit-ara"]');
  await p.bekle('hepsi geri', async () => (await hepsi('[data-alan="audit-tablo"] tbody tr')).length === toplam);
  await p.sayfa.type('[data-alan="audit-ara"]', 'nobody-such');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('boş metin', async () => ((await metin('.dba-audit')) ?? '').includes('No audit trail entries found for this filter'));
  await p.sayfa.click('[data-alan="audit-ara"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('hepsi geri', async () => (await hepsi('[data-alan="audit-tablo"] tbody tr')).length === toplam);
  await p.sayfa.select('[data-alan="audit-satir"]', '50');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="audit-satir"]').value), '50');

  // the same tabs in the other theme
  await p.sayfa.click('[data-eylem="tema"]');
  for (const s of ['kullanicilar', 'rman', 'resourceManager', 'audit', 'invalid', 'parametre', 'aq']) {
    await dbaSekmesi(s);
    await ekran(`dba-yonetim-${s}-tema2.png`);
  }
  await p.sayfa.click('[data-eylem="tema"]');
});

test('Invalid objects: a schema\'s objects compiled after the confirmation; Parameters and AQ queues', async () => {
  const hr = await surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
  try {
    await hr.execute('CREATE OR REPLACE PROCEDURE dy_eksik IS n NUMBER; BEGIN SELECT count(*) INTO n FROM dy_sonra_t; END;').catch(() => undefined);
    await hr.execute('CREATE TABLE dy_sonra_t (a NUMBER)');
  } finally {
    await hr.close();
  }
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('invalid');
  const adlar = () => hepsi('[data-alan="invalid-tablo"] tbody td:nth-child(2)');
  await p.bekle('geçersizler', async () => (await adlar()).includes('DY_EKSIK'));
  await p.sayfa.select('[data-alan="invalid-sema"]', 'HR');
  await p.bekle('HR süzüldü', async () => (await hepsi('[data-alan="invalid-tablo"] tbody td:first-child')).every((o) => o === 'HR'));
  const sayi = (await adlar()).length;
  assert.equal(await metin('[data-alan="invalid-sayi"]'), `${sayi} invalid objects`);
  await ekran('dba-yonetim-invalid.png');
  await p.sayfa.click('[data-eylem="hepsini-derle"]');
  await p.bekle('onay', () => var_('.dba-onay-diyalog'));
  assert.equal(await metin('.dba-onay-detay'), `${sayi} object(s) will be compiled in: HR. Narrow the schema filter to limit the scope.`);
  assert.equal(await var_('[data-alan="onay-prod"]'), false, 'no production box on a dev connection');
  await p.sayfa.click('[data-eylem="onay-vazgec"]');
  await p.bekle('vazgeçildi', async () => !(await var_('.dba-onay-diyalog')));
  await p.sayfa.click('[data-eylem="hepsini-derle"]');
  await p.bekle('onay', () => var_('.dba-onay-diyalog'));
  await p.sayfa.click('[data-eylem="onay-onayla"]');
  // the summary of a compile in which every object of the schema compiled
  await p.bekle('derleme özeti', async () => /^Bulk compile: (\d+)\/\1 succeeded 🎉$/.test((await metin('.durum-cubugu .durum-notu')) ?? ''));
  await p.bekle('DY_EKSIK derlendi', async () => !(await adlar()).includes('DY_EKSIK'));
  assert.equal(await metin('[data-alan="invalid-sayi"]'), '0 invalid objects');

  await dbaSekmesi('parametre');
  await p.bekle('parametreler', async () => (await hepsi('[data-alan="param-tablo"] tbody tr')).length > 0);
  const sapanlar = (await hepsi('[data-alan="param-tablo"] tbody tr')).length;
  assert.ok((await hepsi('[data-alan="param-tablo"] tbody td:nth-child(3)')).every((t) => t === 'no — modified'));
  await p.sayfa.type('[data-alan="param-ara"]', 'SGA');
  await p.bekle('sga', async () => {
    const a = await hepsi('[data-alan="param-tablo"] tbody td:first-child');
    return a.length > 0 && a.every((x) => x.includes('sga'));
  });
  await p.sayfa.click('[data-alan="param-sapan"]');
  await p.sayfa.click('[data-alan="param-ara"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.bekle('hepsi', async () => (await hepsi('[data-alan="param-tablo"] tbody tr')).length > sapanlar);
  await p.sayfa.click('[data-alan="param-sapan"]');
  await ekran('dba-yonetim-parametre.png');

  await dbaSekmesi('aq');
  await p.bekle('kuyruk yok', async () => ((await metin('.dba-icerik')) ?? '').includes('No queue'));
  await ekran('dba-yonetim-aq.png');
});

test('Tablespaces: the fullest first, and a growth trend from an older sample in the catalogue', async () => {
  // the catalogue of the connection is open (the tree's store); an older sample is laid in it
  const h = await cagir(p.sayfa, 'indeks_hazirla', { baglanti: SYS });
  assert.equal(h.basarili, true, JSON.stringify(h));
  const dosya = fs.readdirSync(veriKlasoru(ev)).find((d) => d.startsWith('indeks-') && d.includes(`${ON}-SYS`));
  assert.ok(dosya, 'the catalogue file');
  const Database = createRequire(import.meta.url)('../../sidecar/node_modules/better-sqlite3');
  const db = new Database(path.join(veriKlasoru(ev), dosya));
  db.exec('CREATE TABLE IF NOT EXISTS ts_gecmis (ts_adi TEXT NOT NULL, kullanilan_mb REAL NOT NULL, zaman REAL NOT NULL)');
  const ikiGunOnce = Math.floor(Date.now() / 1000) / 86400 - 2;
  db.prepare('INSERT INTO ts_gecmis VALUES (?, ?, ?)').run('ARSIV16K', 800, ikiGunOnce);
  db.close();

  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('tablespace');
  await p.bekle('tablespace satırları', () => var_('[data-alan="tablespace"] tr[data-ts="USERS"]'));
  const satirlar = await p.sayfa.evaluate(() => [...document.querySelectorAll('[data-alan="tablespace"] tbody tr')].map((r) => [...r.cells].map((c) => c.textContent)));
  assert.equal(satirlar[0][0], 'ARSIV16K', 'fullest first');
  assert.deepEqual(satirlar[0].slice(2), ['819 MB', '1,024 MB', '↑ 9.5 MB/day', '2', 'NO', 'ONLINE']);
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="tablespace"] tr[data-ts="ARSIV16K"] [data-buyume]').title), 'from 2.0 days of snapshots');
  // the first call sampled every other tablespace; one sample is no trend yet
  assert.equal(await metin('[data-alan="tablespace"] tr[data-ts="USERS"] [data-buyume]'), '—');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="tablespace"] tr[data-ts="USERS"] [data-buyume]').title), 'A trend needs at least two snapshots');
  await ekran('dba-yonetim-tablespace.png');
  await p.sayfa.click('[data-eylem="tema"]');
  await ekran('dba-yonetim-tablespace-tema2.png');
  await p.sayfa.click('[data-eylem="tema"]');
});

test("SCOTT's connection gets each administration view's privilege text", async () => {
  await baglan(SC);
  await p.sayfa.click('[data-eylem="dba"]');
  const durumlar = [
    ['kullanicilar', 'viewing the Users/Profiles panel requires'],
    ['rman', 'viewing the RMAN/Backup panel requires'],
    ['resourceManager', 'viewing the Resource Manager panel requires'],
    ['tablespace', 'viewing the Tablespace panel requires'],
    ['audit', 'viewing the Auditing panel requires'],
  ];
  for (const [s, beklenen] of durumlar) {
    await dbaSekmesi(s);
    await p.bekle(`${s} yetki metni`, async () => ((await metin('.dba-hata')) ?? '').includes(beklenen));
  }
  // the failed tab shows its empty form under the error
  assert.ok(((await metin('.dba-audit')) ?? '').includes('No audit trail entries found'));
  await ekran('dba-yonetim-yetkisiz.png');
});

// Runs a DROP in the visible worksheet on `baglanti`, confirming it, and waits for it to end.
async function worksheetteDusur(baglanti, sql) {
  await p.sayfa.click('.sekme[data-tur="worksheet"]');
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
  await p.sayfa.select('[data-eylem="ws-baglanti"]', baglanti);
  await p.sayfa.evaluate((x) => {
    window.__aktifEditor.getModel().setValue(x);
    window.__aktifEditor.focus();
  }, sql);
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  // a DROP is asked for first
  await p.bekle('tehlike diyaloğu', () => var_('.tehlike-onayi'));
  await p.sayfa.click('.tehlike-onayi [data-eylem="calistir"]');
  await p.bekle(`${sql} bitti`, () => p.sayfa.evaluate(() => document.querySelector('.worksheet')?.dataset.kosuyor !== 'true'), 30000);
}

const copSatiri = (ad) => `[data-alan="cop"] tr[data-cop="${ad}"]`;
const durumNotu = () => metin('.durum-cubugu .durum-notu');
const sayim = async (sql) => Number((await sistem.execute(sql)).rows[0][0]);

test('Recycle bin: a table dropped in a worksheet is restored; with its name taken, under a new one', async () => {
  await baglan(SYS);
  await sistem.execute('CREATE TABLE hr.dy_cop (a NUMBER)');
  await sistem.execute('INSERT INTO hr.dy_cop VALUES (42)');
  await sistem.execute('COMMIT');
  await worksheetteDusur(SYS, 'DROP TABLE hr.dy_cop');
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('cop');
  await p.bekle('çöpteki tablo', () => var_(copSatiri('DY_COP')));
  const hucreler = await p.sayfa.evaluate((s) => [...document.querySelector(s).cells].map((c) => c.textContent), copSatiri('DY_COP'));
  assert.equal(hucreler[0], 'HR');
  assert.match(hucreler[2], /^\d{4}-\d\d-\d\d:\d\d:\d\d:\d\d$/);
  assert.equal(hucreler[3], '64 KB');
  assert.match(await p.sayfa.evaluate((s) => document.querySelector(`${s} td:nth-child(2)`).title, copSatiri('DY_COP')), /^BIN\$.{24}\$0$/);
  await ekran('dba-yonetim-cop.png');

  // Cancel restores nothing; Confirm restores, with the statement shown first
  await p.sayfa.click(`${copSatiri('DY_COP')} [data-eylem="cop-geri"]`);
  await p.bekle('onay', () => var_('.dba-onay-diyalog'));
  assert.equal(await metin('.dba-onay-detay'), 'FLASHBACK TABLE HR.DY_COP TO BEFORE DROP');
  await p.sayfa.click('[data-eylem="onay-vazgec"]');
  await p.bekle('vazgeçildi', async () => !(await var_('.dba-onay-diyalog')));
  assert.equal(await sayim("SELECT COUNT(*) FROM dba_recyclebin WHERE original_name = 'DY_COP'"), 1);
  await p.sayfa.click(`${copSatiri('DY_COP')} [data-eylem="cop-geri"]`);
  await p.bekle('onay', () => var_('.dba-onay-diyalog'));
  await p.sayfa.click('[data-eylem="onay-onayla"]');
  await p.bekle('geri geldi', async () => (await durumNotu()) === 'HR.DY_COP restored from the recycle bin');
  await p.bekle('çöp boşaldı', async () => !(await var_(copSatiri('DY_COP'))));
  assert.equal(await sayim('SELECT a FROM hr.dy_cop'), 42);

  // dropped again while a new table takes its name: the new-name dialog instead of an error
  await worksheetteDusur(SYS, 'DROP TABLE hr.dy_cop');
  await sistem.execute('CREATE TABLE hr.dy_cop (b NUMBER)');
  await p.sayfa.click('[data-eylem="dba"]');
  await yenileVeBekle('yine çöpte', () => var_(copSatiri('DY_COP')));
  await p.sayfa.click(`${copSatiri('DY_COP')} [data-eylem="cop-geri"]`);
  await p.bekle('onay', () => var_('.dba-onay-diyalog'));
  await p.sayfa.click('[data-eylem="onay-onayla"]');
  await p.bekle('yeni ad diyaloğu', () => var_('.dba-yeni-ad-diyalog [data-alan="yeni-ad"]'));
  assert.equal(await p.sayfa.evaluate(() => document.activeElement?.dataset.alan), 'yeni-ad', 'the field has the focus');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="yeni-ad"]').value), 'DY_COP_ESKI');
  assert.match(await metin('.dba-yeni-ad-diyalog'), /already exists \(ORA-38312\) — nothing was restored/);
  await ekran('dba-yonetim-cop-yeni-ad.png');
  // a blank name cannot be restored under
  await p.sayfa.click('[data-alan="yeni-ad"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.keyboard.type('   ');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-eylem="yeni-adla-geri"]').disabled), true);
  // a click outside cancels
  await p.sayfa.mouse.click(5, 5);
  await p.bekle('kapandı', async () => !(await var_('.dba-yeni-ad-diyalog')));
  assert.equal(await sayim("SELECT COUNT(*) FROM dba_recyclebin WHERE original_name = 'DY_COP'"), 1);
  // again, and restored under the name typed (trimmed and upper-cased by the command)
  await p.sayfa.click(`${copSatiri('DY_COP')} [data-eylem="cop-geri"]`);
  await p.bekle('onay', () => var_('.dba-onay-diyalog'));
  await p.sayfa.click('[data-eylem="onay-onayla"]');
  await p.bekle('yeni ad diyaloğu', () => var_('[data-alan="yeni-ad"]'));
  await p.sayfa.click('[data-alan="yeni-ad"]', { clickCount: 3 });
  await p.sayfa.keyboard.type(' dy_cop_geri ');
  await p.sayfa.click('[data-eylem="yeni-adla-geri"]');
  await p.bekle('yeni adla geldi', async () => (await durumNotu()) === 'HR.DY_COP_GERI restored from the recycle bin');
  assert.equal(await sayim('SELECT a FROM hr.dy_cop_geri'), 42);
  await p.bekle('çöp boş', async () => ((await metin('.dba-cop')) ?? '').includes('Recycle bin is empty'));
  await p.sayfa.click('[data-eylem="tema"]');
  await ekran('dba-yonetim-cop-tema2.png');
  await p.sayfa.click('[data-eylem="tema"]');
  await sistem.execute('DROP TABLE hr.dy_cop PURGE');
  await sistem.execute('DROP TABLE hr.dy_cop_geri PURGE');
});

const jobSatiri = (ad) => `[data-alan="joblar"] tr[data-job="${ad}"]`;
const jobAdlari = () => p.sayfa.evaluate(() => [...document.querySelectorAll('[data-alan="joblar"] tbody tr[data-job]')].map((r) => r.dataset.job));
const jobDurumu = async (ad) => (await sistem.execute(`SELECT enabled, state FROM dba_scheduler_jobs WHERE owner = 'SYS' AND job_name = '${ad}'`)).rows[0];

test('Jobs: filters, a failing job\'s runs and the jump to the Alert log; the late warning', async () => {
  await baglan(SYS);
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('joblar');
  await p.bekle('joblar', () => var_(jobSatiri('SYS.RAPOR_OZET')));
  const adlar = await jobAdlari();
  assert.deepEqual(adlar.slice(0, 2), ['SYS.GECE_YEDEK', 'SYS.RAPOR_OZET'], 'running, then broken first');
  assert.equal(await p.sayfa.evaluate((s) => document.querySelector(s).classList.contains('sorun'), jobSatiri('SYS.RAPOR_OZET')), true);
  assert.match(await metin(`${jobSatiri('SYS.ISTAT_TOPLA')} [data-gecikmis]`), / ⚠$/);
  assert.equal(await p.sayfa.evaluate((s) => document.querySelector(`${s} [data-gecikmis]`).title, jobSatiri('SYS.ISTAT_TOPLA')),
    'Next run time is in the past — the job is not being picked up');
  assert.match(await metin('[data-alan="job-gecikmis-uyari"]'), /^1 enabled job\(s\) are past their next run time/);

  // the filter is case-blind, the check box keeps failed and broken jobs only
  await p.sayfa.type('[data-alan="job-filtre"]', 'sys.ar');
  await p.bekle('süzüldü', async () => JSON.stringify(await jobAdlari()) === JSON.stringify(['SYS.ARSIV_TEMIZLE']));
  await p.sayfa.click('[data-alan="job-filtre"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.click('[data-alan="job-yalniz-hatali"]');
  await p.bekle('yalnız hatalılar', async () => JSON.stringify((await jobAdlari()).sort()) === JSON.stringify(['SYS.ARSIV_TEMIZLE', 'SYS.RAPOR_OZET']));
  // the filters are kept across a tab switch
  await dbaSekmesi('cop');
  await dbaSekmesi('joblar');
  await p.bekle('süzgeç kaldı', async () => (await jobAdlari()).length === 2);
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="job-yalniz-hatali"]').checked), true);
  await p.sayfa.click('[data-alan="job-yalniz-hatali"]');

  // a click selects the job: its last runs, the newest first, 20 at most
  await p.sayfa.click(`${jobSatiri('SYS.RAPOR_OZET')} td:nth-child(2)`);
  await p.bekle('çalışmalar', () => var_('[data-alan="job-kutusu"][data-job="SYS.RAPOR_OZET"] [data-alan="job-calismalari"]'));
  const kosular = await p.sayfa.evaluate(() => [...document.querySelectorAll('[data-alan="job-calismalari"] tbody tr')].map((r) => [...r.cells].map((c) => c.textContent)));
  assert.equal(kosular.length, 20);
  assert.deepEqual(kosular[0].slice(1, 4), ['FAILED', '1555', '+000 00:00:04']);
  assert.match(kosular[0][4], /^ORA-01555: snapshot too old/);
  assert.equal(await p.sayfa.evaluate((s) => document.querySelector(s).classList.contains('secili'), jobSatiri('SYS.RAPOR_OZET')), true);
  await ekran('dba-yonetim-joblar.png');
  // a job that never ran
  await p.sayfa.click(`${jobSatiri('SYS.ESKI_GOREV')} td:nth-child(2)`);
  await p.bekle('çalışma yok', async () => ((await metin('[data-alan="job-kutusu"][data-job="SYS.ESKI_GOREV"]')) ?? '').includes('No run history'));
  // the close button clears the selection
  await p.sayfa.click('[data-alan="job-kutusu"] .kapat-dugmesi');
  await p.bekle('kutu kapandı', async () => !(await var_('[data-alan="job-kutusu"]')));

  // the alert log is searched for the runs' first error code
  await p.sayfa.click(`${jobSatiri('SYS.RAPOR_OZET')} td:nth-child(2)`);
  await p.bekle('çalışmalar', () => var_('[data-alan="job-calismalari"]'));
  await p.sayfa.click('[data-eylem="job-alert-ara"]');
  await p.bekle('alert sekmesi', async () => (await sekme()) === 'alert');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="alert-ara"]').value), 'ORA-01555');
  await p.bekle('alert satırı', async () => (await hepsi('[data-alan="alert-tablo"] tbody td:nth-child(3)')).some((m) => m.includes('ORA-01555')));
  assert.ok((await hepsi('[data-alan="alert-tablo"] tbody td:nth-child(3)')).every((m) => m.includes('ORA-01555')));

  // a selected job does not outlive its connection
  await dbaSekmesi('joblar');
  await p.bekle('seçim duruyor', () => var_('[data-alan="job-kutusu"][data-job="SYS.RAPOR_OZET"]'));
  await baglan(PRD, true);
  await p.sayfa.click('[data-eylem="dba"]');
  await p.bekle('PRD joblar', () => var_(jobSatiri('SYS.RAPOR_OZET')));
  assert.equal(await var_('[data-alan="job-kutusu"]'), false, 'the selection went with the connection');
  await p.sayfa.click('[data-eylem="tema"]');
  await ekran('dba-yonetim-joblar-tema2.png');
  await p.sayfa.click('[data-eylem="tema"]');
});

test('Jobs: on production a job is disabled and enabled only after the acknowledgement', async () => {
  await baglan(PRD, true);
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('joblar');
  const dugme = `${jobSatiri('SYS.ARSIV_TEMIZLE')} [data-eylem="job-degistir"]`;
  await p.bekle('joblar', () => var_(dugme));
  assert.equal(await p.sayfa.evaluate((s) => document.querySelector(s).title, dugme), 'Disable the job');
  await p.sayfa.click(dugme);
  await p.bekle('onay', () => var_('.dba-onay-diyalog [data-alan="onay-prod"]'));
  assert.equal(await var_('[data-alan="job-kutusu"]'), false, 'the power button does not select the row');
  assert.equal(await metin('.dba-onay-detay'), 'SYS.ARSIV_TEMIZLE will be disabled (DISABLE force)');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-eylem="onay-onayla"]').disabled), true, 'not before the box');
  await ekran('dba-yonetim-job-prod.png');
  // Escape cancels and changes nothing
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('vazgeçildi', async () => !(await var_('.dba-onay-diyalog')));
  assert.deepEqual(await jobDurumu('ARSIV_TEMIZLE'), ['TRUE', 'SCHEDULED']);
  await p.sayfa.click(dugme);
  await p.bekle('onay', () => var_('[data-alan="onay-prod"]'));
  await p.sayfa.click('[data-alan="onay-prod"]');
  await p.sayfa.click('[data-eylem="onay-onayla"]');
  await p.bekle('durduruldu', async () => (await durumNotu()) === '"SYS"."ARSIV_TEMIZLE" DISABLE edildi');
  await p.bekle('liste yenilendi', async () => (await p.sayfa.evaluate((s) => document.querySelector(s)?.title, dugme)) === 'Enable the job');
  assert.deepEqual(await jobDurumu('ARSIV_TEMIZLE'), ['FALSE', 'DISABLED']);
  await p.sayfa.click(dugme);
  await p.bekle('onay', () => var_('[data-alan="onay-prod"]'));
  assert.equal(await metin('.dba-onay-detay'), 'SYS.ARSIV_TEMIZLE will be enabled (ENABLE)');
  await p.sayfa.click('[data-alan="onay-prod"]');
  await p.sayfa.click('[data-eylem="onay-onayla"]');
  await p.bekle('etkin', async () => (await durumNotu()) === '"SYS"."ARSIV_TEMIZLE" ENABLE edildi');
  assert.deepEqual(await jobDurumu('ARSIV_TEMIZLE'), ['TRUE', 'SCHEDULED']);
  await baglan(SYS);
});
