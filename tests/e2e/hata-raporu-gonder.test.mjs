// End to end: sending a bug report to the loopback stand-in for the report service. An
// ORA-00942 in a worksheet → Report → one attachment unticked → Send → "Report sent. Report
// number: #4711" with Close focused, and the service got the masked fields and a ZIP of the
// ticked parts (read back by Python's zipfile); a 429 and a 400 with a reason give their texts and
// keep the form; with the service down the offline block's Save as ZIP writes the report.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, ayarlariDegistir, baglantilariEkle, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';
import { sunucuBaslat } from '../destek/http_sunucusu.mjs';

let p;
let ev;
let servis;
let yanitlar;
const HR = `HR${process.pid}`;
const PAROLA = 'Gz7pQ2wX9v';
const YOL = '/api/hata/gonder';

const sayfa = () => p.sayfa;
const raporPencereleri = () => p.tarayici.targets().filter((t) => t.url().includes('pencere=hata-bildir'));

/** What the service answers next, and what it has received. */
async function servisCevabi(kurallar) {
  const y = await fetch(`${servis.adres}/_ayar`, { method: 'POST', body: JSON.stringify({ yol: YOL, kurallar }) });
  assert.equal(y.status, 204);
}
async function alinanlar() {
  return (await fetch(`${servis.adres}/_kayit?yol=${YOL}`)).json();
}

async function raporPenceresi() {
  const r = await pencereSayfasi(p.tarayici, 'hata-bildir');
  await p.bekle('ekler toplandı', () => r.evaluate(() => !!document.querySelector('.hata-bildir-liste')).catch(() => false), 30000);
  return r;
}

async function kapat(eylem) {
  await eylem.catch((e) => {
    if (!/Target closed|Session closed/.test(String(e))) throw e;
  });
  await p.bekle('rapor penceresi kapandı', () => raporPencereleri().length === 0, 20000);
}

const hataMetni = (r) => r.evaluate(() => document.querySelector('.hata-bildir-hata')?.textContent ?? '');

/** Presses Send and waits until the send has ended (the button is back). */
async function gonder(r) {
  await r.click('[data-eylem="gonder"]');
  await p.bekle('gönderim bitti', () =>
    r.evaluate(() => !!document.querySelector('.hata-bildir-basarili') || (!!document.querySelector('.hata-bildir-hata') && !document.querySelector('[data-eylem="gonder"]').disabled)),
  30000);
}

function zipOku(yol) {
  return JSON.parse(
    execFileSync('python3', [
      '-c',
      'import json,sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nprint(json.dumps({"adlar":z.namelist(),"bozuk":z.testzip(),"metinler":{n:z.read(n).decode("utf-8","replace") for n in z.namelist() if not n.endswith(".png")}}))',
      yol,
    ]).toString(),
  );
}

before(async () => {
  servis = await sunucuBaslat();
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  fs.writeFileSync(yanitlar, '[]');
  p = await programiBaslat({
    ev,
    ortamEk: {
      NODE_OPTIONS: '--conditions=benzetim',
      TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
      TSVDL_TEST_DIYALOGLARI: yanitlar,
      TSVDL_HATA_RAPORU_SUNUCUSU: servis.adres,
    },
  });
  await kosullariKabulEt(sayfa());
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
  await ayarlariDegistir(p, { kisayolProfili: 'tessaravondel' });
  await sayfa().click(`.sp-satir[data-baglanti="${HR}"]`, { clickCount: 2 });
  await p.bekle(`${HR} bağlı`, () => sayfa().evaluate((b) => !!document.querySelector(`.sp-satir[data-baglanti="${b}"] .durum-nokta.bagli`), HR), 30000);
  await sayfa().select('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]', HR);
});

after(async () => {
  await p?.kapat();
  await servis?.kapat();
});

test('a worksheet error sent: the report number, Close focused, and what the service received', async () => {
  await sayfa().evaluate((icerik) => {
    const e = window.__aktifEditor;
    e.getModel().setValue(icerik);
    e.setPosition({ lineNumber: 1, column: 1 });
    e.focus();
  }, `select * from e2e_gonder_yok;\n\n-- alter user hr identified by ${PAROLA}\n`);
  await p.bekle('editörde odak', () => sayfa().evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
  await sayfa().keyboard.press('F9');
  await p.bekle('hata paneli', () => sayfa().evaluate(() => /ORA-00942/.test(document.querySelector('.ws-hata-paneli')?.textContent ?? '')), 30000);
  await sayfa().click('.ws-hata-paneli .hata-bildir-dugmesi');
  const r = await raporPenceresi();

  const baslik = await r.evaluate(() => document.querySelector('#hr-baslik').value);
  assert.match(baslik, /^ORA-00942/);
  await r.type('#hr-aciklama', 'Lost table; conn hr/Sakla123@xe then token=abcDEF987');
  await r.select('#hr-onem', 'yuksek');
  await r.click('.hata-bildir-ek[data-kimlik="arayuz"] input[type=checkbox]');
  const secili = await r.evaluate(() => [...document.querySelectorAll('.hata-bildir-ek:not(.cikarildi)')].map((e) => e.dataset.kimlik));

  await servisCevabi([{ govde: JSON.stringify({ id: 4711 }) }]);
  await gonder(r);
  assert.equal(await r.evaluate(() => document.querySelector('.hata-bildir-gonderildi')?.textContent), 'Report sent. Report number: #4711');
  assert.equal(await r.evaluate(() => document.activeElement?.dataset.eylem), 'kapat', 'Close has the focus');
  await r.screenshot({ path: path.join(CIKTI, 'rapor-gonder-basarili.png') });

  const alinan = await alinanlar();
  assert.equal(alinan.length, 1);
  assert.equal(alinan[0].yontem, 'POST');
  assert.equal(alinan[0].basliklar['content-type'], 'application/json');
  assert.match(alinan[0].basliklar['user-agent'], /^Tessaravondel\/\d+\.\d+\.\d+$/);
  const govde = JSON.parse(alinan[0].govde);
  assert.deepEqual(Object.keys(govde), ['baslik', 'aciklama', 'adimlar', 'beklenen', 'gerceklesen', 'onem', 'e_posta', 'surum', 'platform', 'mimari', 'os_surum', 'zip']);
  assert.equal(govde.baslik, baslik);
  assert.equal(govde.aciklama, 'Lost table; conn hr/***@xe then token=***');
  assert.equal(govde.onem, 'yuksek');
  assert.match(govde.gerceklesen, /--- SQL ---\nselect \* from e2e_gonder_yok/);
  assert.equal(govde.platform, 'linux');
  for (const sir of [PAROLA, 'Sakla123', 'abcDEF987']) assert.ok(!alinan[0].govde.includes(sir), `${sir} left in the body`);

  // The package: the ticked parts, nothing else, and no secret in any of them.
  const zip = path.join(ev, 'gonderilen.zip');
  fs.writeFileSync(zip, Buffer.from(govde.zip, 'base64'));
  const okunan = zipOku(zip);
  assert.equal(okunan.bozuk, null);
  assert.equal(okunan.adlar[0], 'rapor.json');
  assert.deepEqual(JSON.parse(okunan.metinler['rapor.json']).parcalar.length, secili.length);
  assert.ok(!okunan.adlar.includes('arayuz.json'), okunan.adlar.join(', '));
  for (const a of ['sistem.json', 'hata-baglami.txt', 'ekran.png']) assert.ok(okunan.adlar.includes(a), `${a} in ${okunan.adlar}`);
  for (const [ad, icerik] of Object.entries(okunan.metinler)) for (const sir of [PAROLA, 'Sakla123', 'abcDEF987']) assert.ok(!icerik.includes(sir), `${ad} holds ${sir}`);
  const ws = Object.entries(okunan.metinler).find(([ad]) => ad.startsWith('worksheetler/01-'));
  assert.ok(ws, okunan.adlar.join(', '));
  assert.match(ws[1], /identified by \*\*\*/);

  await kapat(r.click('[data-eylem="kapat"]'));
});

test('refusals: too many reports, then a reason; the form stays and Save as ZIP is offered', async () => {
  await menuSec(sayfa(), 'hata-bildir');
  const r = await raporPenceresi();
  await r.type('#hr-baslik', 'Refused twice');
  await servisCevabi([{ durum: 429, govde: '{}' }, { durum: 400, govde: JSON.stringify({ hata: 'title too vague' }) }]);
  await gonder(r);
  assert.equal(await hataMetni(r), 'Too many reports in a short time. Wait a minute and try again.');
  assert.ok(await r.evaluate(() => !!document.querySelector('.hata-bildir-cevrimdisi [data-eylem="zip-kaydet"]')));
  assert.equal(await r.evaluate(() => document.querySelector('#hr-baslik').value), 'Refused twice');

  await gonder(r);
  assert.equal(await hataMetni(r), 'The server rejected the report (title too vague).');
  assert.equal(await r.evaluate(() => document.querySelector('#hr-baslik').value), 'Refused twice');
  await r.screenshot({ path: path.join(CIKTI, 'rapor-gonder-ret.png') });
  assert.equal((await alinanlar()).length, 3);
  await r.focus('#hr-aciklama');
  await kapat(r.keyboard.press('Escape'));
});

test('the service down: could not reach it, and the offline block saves the report as a ZIP', async () => {
  await servis.kapat();
  await menuSec(sayfa(), 'hata-bildir');
  const r = await raporPenceresi();
  await r.type('#hr-baslik', 'Offline');
  await gonder(r);
  assert.equal(await hataMetni(r), 'Could not reach the report server.');
  assert.match(await r.evaluate(() => document.querySelector('.hata-bildir-cevrimdisi p').textContent), /^The report could not be sent\. Save it as a ZIP/);
  await r.screenshot({ path: path.join(CIKTI, 'rapor-gonder-cevrimdisi.png') });

  const zip = path.join(ev, 'cevrimdisi.zip');
  fs.writeFileSync(yanitlar, JSON.stringify([zip]));
  await r.click('[data-eylem="zip-kaydet"]');
  await p.bekle('kaydedildi', () => r.evaluate(() => document.querySelector('.hata-bildir-kaydedildi')?.textContent ?? ''));
  const okunan = zipOku(zip);
  assert.equal(okunan.bozuk, null);
  assert.equal(JSON.parse(okunan.metinler['rapor.json']).baslik, 'Offline');
  await kapat(r.click('[data-eylem="vazgec"]'));
});
