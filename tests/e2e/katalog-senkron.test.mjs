// End to end: the local catalogue's synchronisation as the main window runs it, in the real
// program against the simulated database seeded with 30,000 objects; a sync's second page is held
// on the server until the test has seen the first counted.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CIKTI, kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const AD = `E2E${process.pid}-Katalog`;
const SAYFA_SQL = 'FETCH FIRST';

let p;
let ev;
let arizaDosyasi;
let toplamObje;

/** Replaces the scripted faults of the simulated database; the sidecar reads the file again. */
function arizalar(...kurallar) {
  const gecici = `${arizaDosyasi}.yeni`;
  fs.writeFileSync(gecici, JSON.stringify({ kurallar }));
  fs.renameSync(gecici, arizaDosyasi);
}
// The next sync's first page goes through and the pages after it wait on the server until the
// returned function lets them go: the counter of the first page stays up while the test looks.
let tutmaNo = 0;
function sayfalariTut(...digerleri) {
  const n = ++tutmaNo;
  arizalar(
    { id: `gecir-${n}`, tur: 'gecikme', sql: SAYFA_SQL, ms: 0 },
    { id: `tut-${n}`, tur: 'gecikme', sql: SAYFA_SQL, ms: 600000, tutulur: true, kez: 0 },
    ...digerleri,
  );
  return () => arizalar(...digerleri);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  arizaDosyasi = path.join(ev, 'arizalar.json');
  arizalar();
  const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: arizaDosyasi };
  // 30,000 objects on top of the instance's own, 1,000 of them synonyms.
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/tohumla.mjs'), 'TSVDL', '30000', '1000', '0'], {
    env: { ...process.env, ...benzetim },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  p = await programiBaslat({ ev, ortamEk: benzetim });
  await kosullariKabulEt(p.sayfa);
  const kayit = await p.cagir('baglanti_kaydet', {
    tanim: { ad: AD, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'system', tip: 'dev' },
    sifre: 'manager',
    eskiAd: null,
    yeni: true,
  });
  assert.equal(kayit.basarili, true, JSON.stringify(kayit.govde));
  await p.bekle('sol panelde bağlantı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"]`), AD));
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: AD }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const olcumDosyasi = () => path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log');
/** The diagnostics-log lines of one label, split into their fields. */
function olcumler(etiket) {
  let metin = '';
  try {
    metin = fs.readFileSync(olcumDosyasi(), 'utf8');
  } catch {
    return [];
  }
  return metin
    .split('\n')
    .map((s) => s.split(' | '))
    .filter((f) => f[1] === etiket);
}

const durum = () =>
  p.sayfa.evaluate(() => ({
    senkron: document.querySelector('.durum-cubugu .durum-senkron')?.textContent ?? null,
    not: document.querySelector('.durum-cubugu .durum-notu')?.textContent ?? null,
    kartlar: [...document.querySelectorAll('.bildirim-hata .bildirim-metin')].map((k) => k.textContent),
    bagli: !!document.querySelector(`.sp-satir .durum-nokta.bagli`),
    periyodik: window.__periyodikSenkron ?? 0,
  }));

/** The status bar counts "sync N/M"; the numbers as integers. */
function sayac(metin) {
  const m = /^sync ([\d,]+)\/([\d,]+)$/.exec(metin ?? '');
  return m ? [Number(m[1].replaceAll(',', '')), Number(m[2].replaceAll(',', ''))] : null;
}

/** Waits for one full sync started by `baslat`: the counter is seen, then the finishing message. */
async function senkronuIzle(baslat, ekranAdi) {
  const onceki = olcumler('senkron_ui').length;
  const birak = sayfalariTut();
  await baslat();
  const goruldu = await p.bekle('durum çubuğunda sayaç', async () => sayac((await durum()).senkron));
  assert.equal(goruldu[1], toplamObje ?? goruldu[1], 'the counter counts to all objects');
  assert.ok(goruldu[0] > 0 && goruldu[0] < goruldu[1], `one page of ${goruldu[1]} counted: ${goruldu[0]}`);
  if (ekranAdi) await p.sayfa.screenshot({ path: path.join(CIKTI, ekranAdi) });
  birak();
  await p.bekle('senkron bitti', async () => /^Sync finished: [\d,]+ objects, \d+\.\d s$/.test((await durum()).not ?? ''));
  const bitti = (await durum()).not;
  await p.bekle('sayaç gitti', async () => (await durum()).senkron === null);
  await p.bekle('senkron_ui kaydı', () => olcumler('senkron_ui').length === onceki + 1);
  return { goruldu, bitti, olcum: olcumler('senkron_ui').at(-1) };
}

async function satirMenusu(eylem) {
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"]`, { button: 'right' });
  await p.sayfa.click(`.sp-menu [data-eylem="${eylem}"]`);
}

let ayarlar;
/** The settings window on its metadata category; opened once and kept. */
async function ayarlarPenceresi() {
  if (ayarlar) return ayarlar;
  await p.sayfa.click('[data-eylem="ayarlar"]');
  const w = await pencereSayfasi(p.tarayici, 'ayarlar');
  await p.bekle('ayarlar penceresi', () => w.evaluate(() => !!document.querySelector('.ayarlar-penceresi')).catch(() => false));
  await w.click('.ayar-kategorisi[data-kategori="metadata"]');
  await w.waitForSelector('#ayar-metadataSimdi');
  ayarlar = w;
  return w;
}

// ---------------------------------------------------------------- the tests

test('the first start checks the local store once, silently', async () => {
  await p.bekle('db_ping_acilis', () => olcumler('db_ping_acilis').length === 1);
  assert.deepEqual(olcumler('db_ping_acilis')[0].slice(2), ['0.0', 'otomatik duman testi tamam']);
  assert.equal(olcumler('db_ping').length, 1);
  assert.match(olcumler('db_ping')[0][3], /^kayit=1$/);
});

test('connecting syncs the catalogue while the status bar counts, and the message gives the total', async () => {
  const { goruldu, bitti, olcum } = await senkronuIzle(
    () => p.sayfa.click(`.sp-satir[data-baglanti="${AD}"]`, { clickCount: 2 }),
    'senkron-baglaninca.png',
  );
  toplamObje = goruldu[1];
  assert.ok(toplamObje > 30000, `all objects counted, got ${toplamObje}`);
  assert.equal(bitti.split(':')[1].trim().split(' ')[0].replaceAll(',', ''), String(toplamObje));
  assert.equal(olcum[3], `obje=${toplamObje}`);
  // The back end's own record of the full sync.
  assert.equal(olcumler('senkron_tam').at(-1)?.[3], `obje=${toplamObje} baglanti=${AD}`);
  // What landed in the local catalogue.
  const istatistik = JSON.parse((await p.cagir('indeks_istatistik', { baglanti: AD })).govde);
  assert.equal(istatistik.obje, toplamObje);
});

test('the row\'s resync button and its menu item sync again; a second start while one runs is refused', async () => {
  const dugme = await senkronuIzle(() => p.sayfa.click(`.sp-satir[data-baglanti="${AD}"] [data-eylem="metadata-yenile"]`));
  assert.equal(dugme.goruldu[1], toplamObje);

  // The menu item while the button's sync still runs: the back end refuses the second one.
  const onceki = olcumler('senkron_ui').length;
  const birak = sayfalariTut();
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"] [data-eylem="metadata-yenile"]`);
  await p.bekle('ilk senkron sürüyor', async () => sayac((await durum()).senkron));
  await satirMenusu('metadata-yenile');
  await p.bekle('ikinci senkron reddedildi', async () => (await durum()).kartlar.some((k) => k.startsWith('Sync error: ')));
  const kart = (await durum()).kartlar.find((k) => k.startsWith('Sync error: '));
  assert.doesNotMatch(kart, /ORA-/, kart);
  birak();
  await p.bekle('ilki bitti', () => olcumler('senkron_ui').length === onceki + 1);

  const menu = await senkronuIzle(() => satirMenusu('metadata-yenile'));
  assert.equal(menu.goruldu[1], toplamObje);
});

test('"Sync now" in the settings window syncs the active connection', async () => {
  const w = await ayarlarPenceresi();
  await p.bekle('düğme etkin', () => w.evaluate(() => !document.querySelector('#ayar-metadataSimdi').disabled));
  assert.match(await w.evaluate(() => document.querySelector('[data-ayar="metadataSimdi"]').textContent), new RegExp(AD));
  const { goruldu } = await senkronuIzle(() => w.click('#ayar-metadataSimdi'), 'senkron-ayarlardan.png');
  assert.equal(goruldu[1], toplamObje);
});

test('a link lost on a page ends the sync with its error; the next resync logs on again and finishes', async () => {
  const hatalar = async () => (await durum()).kartlar.filter((k) => k.startsWith('Sync error: ')).length;
  const onceki = await hatalar();
  arizalar({ id: 'sayfada-kopma', tur: 'kopma', sql: SAYFA_SQL });
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"] [data-eylem="metadata-yenile"]`);
  await p.bekle('senkron hatası', async () => (await hatalar()) === onceki + 1);
  const kart = (await durum()).kartlar.filter((k) => k.startsWith('Sync error: ')).at(-1);
  assert.match(kart, /ORA-03113/);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'senkron-hata.png') });
  // The catalogue kept what the last full sync wrote.
  assert.equal(JSON.parse((await p.cagir('indeks_istatistik', { baglanti: AD })).govde).obje, toplamObje);

  arizalar();
  const { goruldu } = await senkronuIzle(() => p.sayfa.click(`.sp-satir[data-baglanti="${AD}"] [data-eylem="metadata-yenile"]`));
  assert.equal(goruldu[1], toplamObje);
  assert.match((await durum()).not ?? '', /^Sync finished/);
});

test('with automatic sync off, connecting says so and syncs nothing', async () => {
  await satirMenusu('kes');
  // The worksheet uses the connection: disconnecting asks first.
  await p.bekle('kapandı', async () => {
    if (await p.sayfa.evaluate(() => !!document.querySelector('.onay-diyalogu [data-deger="evet"]'))) await p.sayfa.click('.onay-diyalogu [data-deger="evet"]');
    return !(await durum()).bagli;
  });

  const w = await ayarlarPenceresi();
  await w.click('#ayar-otomatikSenkron');
  await p.bekle('ana pencere ayarı aldı', () => p.sayfa.evaluate(() => JSON.parse(localStorage.getItem('ayarlar')).otomatikSenkron === false));

  const onceki = olcumler('senkron_tam').length;
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"]`, { clickCount: 2 });
  await p.bekle('kapalı mesajı', async () => (await durum()).not === 'Automatic sync is off (you can enable it in Settings)');
  assert.equal((await durum()).bagli, true);
  assert.equal((await durum()).senkron, null);
  // Nothing was started: the row's button still syncs, and only that one run is recorded.
  await senkronuIzle(() => p.sayfa.click(`.sp-satir[data-baglanti="${AD}"] [data-eylem="metadata-yenile"]`));
  assert.equal(olcumler('senkron_tam').length, onceki + 1);
  assert.equal((await durum()).periyodik, 0, 'no periodic sync without an interval');
});
