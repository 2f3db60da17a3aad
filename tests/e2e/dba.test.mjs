// End to end: the DBA panel against the simulated database — opened from the menu, the top bar
// and the left panel's box; the Sessions tab with its detail, search, session menu and kill
// dialog; a worksheet UPDATE held up by another session, its holder in the running-statement
// strip, stopped from there; the Locks tab with that chain; the alert log's search; SCOTT's
// privilege texts; screenshots of each tab in both themes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, cagir, CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

let p;
let ev;
let surucu;
const disari = [];
const ON = `DB${process.pid}`;
const SYS = `${ON}-SYS`;
const SC = `${ON}-SC`;

const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const hepsi = (s) => p.sayfa.evaluate((x) => [...document.querySelectorAll(x)].map((e) => e.textContent), s);
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, ad) });
const sekme = () => p.sayfa.evaluate(() => document.querySelector('.dba-paneli')?.dataset.sekme ?? null);

async function baglan(ad) {
  await baglantiyiAc(p.sayfa, ad);
  await p.bekle(`${ad} bağlandı`, () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), ad));
}

// A session of another client of the same database: the test's own process, through the
// simulation's driver on the same instance folder.
async function disSession() {
  const b = await surucu.getConnection({ user: 'system', password: 'manager', connectString: 'localhost:1521/TSVDL' });
  disari.push(b);
  const r = await b.execute("SELECT sys_context('userenv','sid') sid FROM dual");
  return { b, sid: String(r.rows[0][0]) };
}

async function dbaSekmesi(s) {
  await p.sayfa.click(`.dba-sekme[data-sekme="${s}"]`);
  await p.bekle(`${s} sekmesi`, async () => (await sekme()) === s);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const ariza = path.join(ev, 'arizalar.json');
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));
  const db = path.join(ev, 'db');
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: db, TSVDL_BENZETIM_ARIZA: ariza } });
  process.env.TSVDL_BENZETIM_DIZIN = db;
  process.env.TSVDL_BENZETIM_ARIZA = ariza;
  const yer = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../sidecar/benzetim/surucu.mjs');
  surucu = (await import(yer)).default;
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [
    { ad: SYS, kullanici: 'system', tip: 'dev', sifre: 'manager' },
    { ad: SC, kullanici: 'scott', tip: 'dev', sifre: 'tiger' },
  ]);
  await baglan(SYS);
});

after(async () => {
  for (const b of disari) await b.close().catch(() => undefined);
  await p?.kapat();
});

test('the menu, the top-bar button and the left panel box open the Overview', async () => {
  await menuSec(p.sayfa, 'dba');
  await p.bekle('özet', () => var_('.dba-paneli[data-sekme="ozet"] .dba-instance'));
  assert.equal(await metin('.sekme.secili[data-tur="dba"]') !== null, true);
  assert.match(await metin('.dba-instance'), /^TSVDL · tsvdl1/);
  await p.bekle('sayaçlar', () => var_('.dba-kart[data-sayac="OTURUM"]'));
  assert.deepEqual((await hepsi('.dba-sayaclar .dba-kart span')), ['Sessions', 'Active', 'Blocked', 'Invalid objects', 'Broken jobs', 'Fullest TS %']);
  await ekran('dba-ozet.png');
  // Each card's border as drawn: the alarm colour only on a counter past its own threshold, the
  // session count (which has none) giving the plain border.
  const kartlar = await p.sayfa.evaluate(() =>
    [...document.querySelectorAll('.dba-sayaclar .dba-kart')].map((k) => ({
      sayac: k.dataset.sayac,
      deger: Number(k.querySelector('b').textContent.replace(/,/g, '')),
      kenar: getComputedStyle(k).borderTopColor,
    })),
  );
  const duz = kartlar.find((k) => k.sayac === 'OTURUM').kenar;
  const esik = { BLOKLU: (n) => n > 0, BOZUK_JOB: (n) => n > 0, EN_DOLU_TS: (n) => n >= 85 };
  const alarmli = kartlar.filter((k) => k.kenar !== duz).map((k) => k.sayac);
  assert.deepEqual(alarmli, kartlar.filter((k) => esik[k.sayac]?.(k.deger)).map((k) => k.sayac), JSON.stringify(kartlar));
  assert.equal(kartlar.find((k) => k.sayac === 'BLOKLU').deger, 0, 'no session is blocked yet');
  assert.ok(!alarmli.includes('BLOKLU'), '0 blocked is no alarm');

  // another tab, then the top-bar button brings the DBA tab back
  await p.sayfa.click('.sekme[data-tur="worksheet"]');
  await p.bekle('worksheet', async () => !(await var_('.sekme.secili[data-tur="dba"]')));
  await p.sayfa.click('[data-eylem="dba"]');
  await p.bekle('DBA sekmesi', () => var_('.sekme.secili[data-tur="dba"]'));
  assert.equal(await p.sayfa.evaluate(() => document.querySelectorAll('.sekme[data-tur="dba"]').length), 1, 'a window has one DBA tab');

  // the left panel's box lists the groups and opens the chosen tab
  await menuSec(p.sayfa, 'panel-dba');
  await p.bekle('DBA kutusu', () => var_('[data-kutu="dba"] [data-dba-sekme="kilitler"]'));
  await p.sayfa.click('[data-kutu="dba"] [data-dba-sekme="kilitler"]');
  await p.bekle('kilitler', async () => (await sekme()) === 'kilitler');
  await p.sayfa.click('[data-kutu="dba"] [data-dba-sekme="ozet"]');
  await p.bekle('özet', async () => (await sekme()) === 'ozet');
  // every tab of the bar has its view now: none says it is missing
  await dbaSekmesi('joblar');
  await p.bekle('joblar', () => var_('[data-alan="joblar"]'));
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('.dba-icerik')?.textContent?.includes('Not available in this version')), false);
  await dbaSekmesi('ozet');
});

test('Sessions: select, detail, search, and kill another session by typing its SID', async () => {
  const kurban = await disSession();
  await dbaSekmesi('oturumlar');
  await p.sayfa.click('[data-alan="yalniz-aktif"]');
  await p.bekle('kurbanın satırı', () => var_(`.dba-oturumlar tr[data-sid="${kurban.sid}"]`));
  // the panel's own session: its statistics are counted where it runs
  const sid = await cagir(p.sayfa, 'oturum_sid_bul', { baglanti: SYS, oturum: `${SYS}::dba` });
  assert.equal(sid.basarili, true);
  const kendi = String(sid.govde);
  await p.sayfa.click(`.dba-oturumlar tr[data-sid="${kendi}"]`);
  await p.bekle('detay', () => var_('[data-alan="oturum-istatistik"]'));
  assert.match(await metin('.dba-detay h3'), new RegExp(`^Session ${kendi},\\d+ · SYSTEM · `));
  assert.equal((await hepsi('[data-alan="oturum-istatistik"] tr')).length, 8);
  await ekran('dba-oturumlar.png');

  // the search folds case and counts what it shows
  await p.sayfa.type('[data-alan="oturum-ara"]', 'system');
  await p.bekle('süzülen sayı', async () => /^\d+ of \d+ sessions · \d+ active$/.test((await metin('[data-alan="oturum-sayi"]')) ?? '') || /^\d+ sessions · \d+ active$/.test((await metin('[data-alan="oturum-sayi"]')) ?? ''));
  await p.sayfa.click('[data-alan="oturum-ara"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');

  // the row's menu opens the kill dialog; the button waits for the exact SID
  await p.sayfa.click(`.dba-oturumlar tr[data-sid="${kurban.sid}"]`, { button: 'right' });
  await p.bekle('oturum menüsü', () => var_('.dba-oturum-menusu [data-eylem="menu-kill"]'));
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('menü kapandı', async () => !(await var_('.dba-oturum-menusu')));
  await p.sayfa.click(`.dba-oturumlar tr[data-sid="${kurban.sid}"]`, { button: 'right' });
  await p.bekle('oturum menüsü', () => var_('.dba-oturum-menusu [data-eylem="menu-kill"]'));
  await p.sayfa.click('.dba-oturum-menusu [data-eylem="menu-kill"]');
  await p.bekle('kill diyaloğu', () => var_('.dba-kill-diyalog [data-alan="kill-sid"]'));
  assert.equal(await p.sayfa.evaluate(() => document.activeElement?.dataset.alan), 'kill-sid', 'the SID field has the focus');
  assert.equal(await p.sayfa.$eval('[data-eylem="kill-onayla"]', (b) => b.disabled), true);
  await p.sayfa.keyboard.type(`0${kurban.sid}`);
  assert.equal(await p.sayfa.$eval('[data-eylem="kill-onayla"]', (b) => b.disabled), true, 'a leading zero is not the SID');
  await p.sayfa.click('[data-alan="kill-sid"]', { clickCount: 3 });
  await p.sayfa.keyboard.type(` ${kurban.sid} `);
  assert.equal(await p.sayfa.$eval('[data-eylem="kill-onayla"]', (b) => b.disabled), false);
  assert.equal(await p.sayfa.$eval('[data-alan="kill-hemen"]', (b) => b.checked), true);
  await ekran('dba-kill.png');
  await p.sayfa.click('[data-eylem="kill-onayla"]');
  await p.bekle('oturum gitti', async () => !(await var_('.dba-kill-diyalog')) && !(await var_(`.dba-oturumlar tr[data-sid="${kurban.sid}"]`)));

  // the detail's own button opens the same dialog; Cancel sends nothing
  const diger = await disSession();
  await p.sayfa.click('[data-eylem="dba-yenile"]');
  await p.bekle('yeni satır', () => var_(`.dba-oturumlar tr[data-sid="${diger.sid}"]`));
  await p.sayfa.click(`.dba-oturumlar tr[data-sid="${diger.sid}"]`);
  await p.bekle('kill düğmesi', () => var_('[data-eylem="detay-kill"]'));
  await p.sayfa.click('[data-eylem="detay-kill"]');
  await p.bekle('kill diyaloğu', () => var_('.dba-kill-diyalog'));
  await p.sayfa.click('[data-eylem="kill-vazgec"]');
  await p.bekle('kapandı', async () => !(await var_('.dba-kill-diyalog')));
  assert.ok((await diger.b.execute('SELECT 1 FROM dual')).rows.length === 1, 'the session lives on');
});

test('a blocked worksheet UPDATE shows its holder; Stop session kills it and the UPDATE completes; Locks shows the chain', async () => {
  const tutan = await disSession();
  await tutan.b.execute('UPDATE hr.employees SET salary = salary WHERE employee_id = 100');
  await p.sayfa.click('.sekme[data-tur="worksheet"]');
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
  await p.sayfa.select('[data-eylem="ws-baglanti"]', SYS);
  await p.sayfa.evaluate(() => {
    window.__aktifEditor.getModel().setValue('UPDATE hr.employees SET salary = salary + 1 WHERE employee_id = 100');
    window.__aktifEditor.focus();
  });
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('tutan görünüyor', async () => ((await metin('[data-alan="bekleme-tutan"]')) ?? '').startsWith(`held by session ${tutan.sid},`), 30000);
  assert.match(await metin('[data-alan="bekleme"]'), /enq: TX - row lock contention/);
  assert.match(await metin('[data-alan="bekleme"]'), /waiting \d+ s/);
  await ekran('dba-serit.png');

  // the Locks tab draws the holder with its waiter, and the table held ROW-X
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('kilitler');
  await p.bekle('zincir', () => var_(`.dba-zincir-basi[data-sid="${tutan.sid}"] .dba-bekleyen`));
  assert.match(await metin(`.dba-zincir-basi[data-sid="${tutan.sid}"] .dba-bekleyen`), /enq: TX - row lock contention/);
  assert.ok((await hepsi('[data-alan="kilitli-objeler"] tbody tr')).some((r) => r.includes('EMPLOYEES') && r.includes('ROW-X')));
  await ekran('dba-kilitler.png');

  await p.sayfa.click('.sekme[data-tur="worksheet"]');
  await p.bekle('düğme', () => var_('[data-eylem="bekleme-dusur"]'));
  await p.sayfa.click('[data-eylem="bekleme-dusur"]');
  await p.bekle('kill diyaloğu', () => var_('.dba-kill-diyalog [data-alan="kill-sid"]'));
  await p.sayfa.keyboard.type(tutan.sid);
  await p.sayfa.click('[data-eylem="kill-onayla"]');
  await p.bekle('UPDATE bitti', () => p.sayfa.evaluate(() => document.querySelector('.worksheet')?.dataset.kosuyor !== 'true'), 30000);
  assert.equal(await var_('.ws-calisan-serit'), false, 'the strip goes with the run');
  await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('ROLLBACK'));
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('rollback', () => p.sayfa.evaluate(() => document.querySelector('.worksheet')?.dataset.kosuyor !== 'true'));
});

test('alert log search, problems only, and the Redo/Undo/Temp tab', async () => {
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('alert');
  await p.bekle('alert satırları', async () => (await hepsi('[data-alan="alert-tablo"] tbody tr')).length >= 5);
  await p.sayfa.type('[data-alan="alert-ara"]', 'ora-0');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('süzüldü', async () => {
    const s = await hepsi('[data-alan="alert-tablo"] tbody td:last-child');
    return s.length > 0 && s.every((m) => m.includes('ORA-0'));
  });
  await p.sayfa.click('[data-alan="alert-ara"]', { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.click('[data-eylem="alert-ara"]');
  await p.bekle('hepsi geri', async () => (await hepsi('[data-alan="alert-tablo"] tbody tr')).length >= 5);
  await p.sayfa.click('[data-alan="alert-yalniz-hata"]');
  await p.bekle('yalnız sorunlar', () => p.sayfa.evaluate(() => [...document.querySelectorAll('[data-alan="alert-tablo"] tbody tr')].every((r) => !r.classList.contains('alert-normal'))));
  await p.sayfa.select('[data-alan="alert-satir"]', '50');
  await ekran('dba-alert.png');

  // the read reaches back as many days as chosen: a line three days old shows in the last week's
  // read only
  const ucGunOnce = new Date(Date.now() - 3 * 86400000).toISOString().replace('T', ' ').replace(/\.\d+Z$/, '.000000 +00:00');
  fs.writeFileSync(process.env.TSVDL_BENZETIM_ARIZA, JSON.stringify({ kurallar: [{ id: 'eski-alert', tur: 'gorunum', gorunum: 'V$DIAG_ALERT_EXT', kez: 0,
    satirlar: [{ ORIGINATING_TIMESTAMP: ucGunOnce, MESSAGE_TYPE: 2, MESSAGE_LEVEL: 1, MESSAGE_TEXT: 'ORA-00603: ORACLE server session terminated' }] }] }));
  const eskiSatirVar = async () => (await hepsi('[data-alan="alert-tablo"] tbody td:last-child')).some((m) => m.includes('ORA-00603'));
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="alert-gun"]').value), '7');
  await p.sayfa.click('[data-eylem="alert-ara"]');
  await p.bekle('üç günlük satır', eskiSatirVar);
  await p.sayfa.select('[data-alan="alert-gun"]', '1');
  await p.bekle('son gün', async () => !(await eskiSatirVar()) && (await hepsi('[data-alan="alert-tablo"] tbody tr')).length > 0);
  assert.deepEqual(await p.sayfa.evaluate(() => [...document.querySelectorAll('[data-alan="alert-gun"] option')].map((o) => o.textContent)),
    ['last 24 hours', 'last 7 days', 'last 30 days', 'last 90 days', 'last 365 days']);
  await p.sayfa.select('[data-alan="alert-gun"]', '7');
  fs.writeFileSync(process.env.TSVDL_BENZETIM_ARIZA, JSON.stringify({ kurallar: [] }));

  await dbaSekmesi('redoundo');
  await p.bekle('redo', async () => (await hepsi('[data-alan="redo"] tbody tr')).length === 3);
  assert.match((await hepsi('[data-alan="temp"] tbody tr'))[0], /^TEMP/);
  await p.sayfa.select('[data-alan="oto-yenile"]', '5');
  await p.sayfa.select('[data-alan="oto-yenile"]', '0');
  await ekran('dba-redoundo.png');

  // the same tabs in the other theme
  await p.sayfa.click('[data-eylem="tema"]');
  for (const s of ['ozet', 'oturumlar', 'kilitler', 'alert', 'redoundo']) {
    await dbaSekmesi(s);
    await ekran(`dba-${s}-tema2.png`);
  }
  await p.sayfa.click('[data-eylem="tema"]');
});

test("SCOTT's connection gets each view's privilege text", async () => {
  await baglan(SC);
  await p.sayfa.click('[data-eylem="dba"]');
  await dbaSekmesi('ozet');
  await p.bekle('yetki metni', async () => ((await metin('.dba-hata')) ?? '').includes('Summary (Instance Viewer)'));
  assert.equal(await metin('.dba-ozet'), 'No summary for this connection — see the error above');
  await dbaSekmesi('oturumlar');
  await p.bekle('oturumlar metni', async () => ((await metin('.dba-hata')) ?? '').includes('viewing the Sessions panel requires'));
  await ekran('dba-yetkisiz.png');
});
