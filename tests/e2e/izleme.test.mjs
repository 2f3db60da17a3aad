// End to end: the Instance Viewer in the DBA panel against the simulated database — a worksheet
// UPDATE held up by another session is sampled; REC in the status bar; the cards fill; the window
// and refresh buttons; a drag on Top Activity narrows Top SQL; sorting; the context menu with
// every entry (details, copy value, open, copy full text, plan, tuning); the details dialog with
// its close button, overlay, Escape and full-page button; the licensed layer switched on in the
// settings window brings the pack cards (the activity history and a statement under SQL
// monitoring); leaving the tab stops the monitor, while one already running before the viewer
// opened keeps running; screenshots in both themes and languages.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ayarlariDegistir, baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

let p;
let surucu;
let tutan;
const ON = `IV${process.pid}`;
const HR = `${ON}-HR`;
const SYS = `${ON}-SYS`;

const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const hepsi = (s) => p.sayfa.evaluate((x) => [...document.querySelectorAll(x)].map((e) => e.textContent), s);
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, ad) });
const tid = (t) => `[data-testid="${t}"]`;
const kayit = () => metin(tid('durum-kayit'));
const pano = () => p.sayfa.evaluate(() => navigator.clipboard.readText());
const izlenenler = async () => {
  const d = await p.cagir('izleme_durum', { baglanti: null });
  assert.equal(d.basarili, true, JSON.stringify(d.govde));
  return d.govde.aktifler.map((a) => a.baglanti);
};

async function baglan(ad) {
  await baglantiyiAc(p.sayfa, ad);
  await p.bekle(`${ad} bağlandı`, () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), ad));
}

async function dbaSekmesi(s) {
  if (!(await var_('.sekme.secili[data-tur="dba"]'))) await p.sayfa.click('[data-eylem="dba"]');
  await p.bekle('DBA paneli', () => var_('.dba-paneli'));
  await p.sayfa.click(`.dba-sekme[data-sekme="${s}"]`);
  await p.bekle(`${s} sekmesi`, () => p.sayfa.evaluate((x) => document.querySelector('.dba-paneli')?.dataset.sekme === x, s));
}

async function worksheetAktif(ad) {
  await p.sayfa.select('[data-eylem="ws-baglanti"]', ad);
  await p.bekle('worksheet bağlı', () => p.sayfa.evaluate((a) => document.querySelector('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]')?.value === a, ad));
}

async function sagTik(secici) {
  const el = await p.sayfa.$(secici);
  assert.ok(el, secici);
  await el.click({ button: 'right' });
  await p.bekle('menü', () => var_(tid('iv-menu')));
}

// The Top SQL row of the worksheet's UPDATE: other sampled statements (the program's own
// sessions between two calls) may rank above it.
let updateId = null;
const updateSatiri = () => `[data-testid="iv-topsql-satir"][data-sql-id="${updateId}"]`;
async function updateBekle() {
  updateId = await p.bekle(
    'UPDATE satırı',
    () =>
      p.sayfa.evaluate(() => {
        const r = [...document.querySelectorAll('[data-testid="iv-topsql-satir"]')].find((x) =>
          (x.querySelector('[data-testid="iv-sql-metin"]')?.textContent ?? '').startsWith('UPDATE employees'),
        );
        return r ? r.dataset.sqlId : null;
      }),
    150000,
  );
}

const menuGirisleri = () =>
  p.sayfa.evaluate(() => [...document.querySelectorAll('[data-testid="iv-menu"] button')].map((b) => `${b.dataset.testid}${b.disabled ? ' (off)' : ''}`));

before(async () => {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const db = path.join(ev, 'db');
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: db } });
  process.env.TSVDL_BENZETIM_DIZIN = db;
  const yer = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../sidecar/benzetim/surucu.mjs');
  surucu = (await import(yer)).default;
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  // The asynchronous clipboard answers only a focused document.
  assert.equal(await p.slot('pencereIslem', 'odakla', ''), '');
  // HR reads the dynamic views, as a developer's account with the catalogue role does
  const sys = await surucu.getConnection({ user: 'system', password: 'manager', connectString: 'localhost:1521/TSVDL' });
  await sys.execute('GRANT SELECT_CATALOG_ROLE TO hr');
  await sys.close();
  // sampling every 2 s; the viewer reads the setting when it starts a monitor
  await ayarlariDegistir(p, { izlemeAralikSn: 2 });
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' },
    { ad: SYS, kullanici: 'system', tip: 'dev', sifre: 'manager' },
  ]);
  await baglan(HR);
  // a statement running from a worksheet: an UPDATE held up by another client's row lock
  tutan = await surucu.getConnection({ user: 'system', password: 'manager', connectString: 'localhost:1521/TSVDL' });
  await tutan.execute('UPDATE hr.employees SET salary = salary WHERE employee_id = 101');
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
  await worksheetAktif(HR);
  await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('UPDATE employees SET salary = salary + 1 WHERE employee_id = 101'));
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('UPDATE bekliyor', () => p.sayfa.evaluate(() => document.querySelector('.worksheet')?.dataset.kosuyor === 'true'));
});

after(async () => {
  await tutan?.execute('ROLLBACK').catch(() => undefined);
  await tutan?.close().catch(() => undefined);
  await p?.kapat();
});

test('DBA → Instance for HR records, shows REC and fills its cards from the sampled UPDATE', async () => {
  assert.deepEqual(await izlenenler(), []);
  await dbaSekmesi('izleme');
  await p.bekle('REC', async () => (await kayit()) === `REC ${HR}`);
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-testid="durum-kayit"]').title), `Monitoring is recording on ${HR}`);
  assert.equal(await var_(`${tid('durum-kayit')} .izleme-nokta.acik`), true);
  assert.deepEqual(await izlenenler(), [HR]);
  // 5 minutes: one-second buckets, so a few samples draw the chart
  await p.sayfa.click(tid('iv-aralik-5'));
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-testid="iv-aralik-5"]').className), 'secili');
  await p.sayfa.click(tid('iv-yenile-1'));
  await p.bekle('Top Activity', () => var_(`${tid('iv-aas')} svg`), 60000);
  await updateBekle();
  assert.match(await metin(tid('iv-kayit-not')), /^Sampling every 2 s/);
  assert.equal(await metin(tid('iv-lisans')), 'Licensed layer: off');
  assert.match(await metin(tid('iv-olcum')), /^live.*tick \d+ ms · draw \d+\.\d ms · sampling 2 s\d+ buckets · 1 s$/);
  await p.bekle('bekleme', async () => (await hepsi(`${tid('iv-bekleme-satir')} .gr-cubuk-ad`)).includes('enq: TX - row lock contention'), 30000);
  assert.match(await metin(tid('iv-kart-instance')), /tsvdl1/);
  // the memory card and the pools from the instance's memory views
  await p.bekle('bellek', async () => /SGA \d+(\.\d)? · PGA \d+(\.\d)?$/.test((await metin(tid('iv-kart-bellek'))) ?? ''), 30000);
  await p.bekle('havuzlar', async () => {
    const adlar = await hepsi(`${tid('iv-havuz')} .gr-cubuk-ad`);
    return ['Buffer cache', 'Shared pool', 'PGA'].every((a) => adlar.includes(a));
  }, 30000);
  for (const r of ['exec', 'parse', 'cursor', 'commit', 'okuma', 'redo']) assert.equal(await var_(tid(`iv-hiz-${r}`)), true, r);
  // the readout follows the pointer over the chart
  const kutu = await (await p.sayfa.$(`${tid('iv-aas')} svg`)).boundingBox();
  await p.sayfa.mouse.move(kutu.x + kutu.width - 10, kutu.y + 60);
  await p.bekle('okuma', () => var_(tid('iv-aas-kesisim')));
  await ekran('iv-panel.png');
  for (const n of [15, 60, 360]) {
    await p.sayfa.click(tid(`iv-aralik-${n}`));
    await p.bekle(`${n} dk`, async () => (await metin(tid('iv-dilim-bilgi'))) === `last ${n >= 60 ? `${n / 60} h` : `${n} min`} · drag to select a slice`);
  }
  await p.sayfa.click(tid('iv-aralik-5'));
  for (const n of [2, 5, 1]) {
    await p.sayfa.click(tid(`iv-yenile-${n}`));
    assert.equal(await p.sayfa.evaluate((t) => document.querySelector(t).className, tid(`iv-yenile-${n}`)), 'secili');
  }
});

test('a drag on Top Activity narrows Top SQL to the slice and a click clears it; the sort headers', async () => {
  await p.bekle('iki kova', () => p.sayfa.evaluate(() => document.querySelectorAll('[data-testid="iv-aas"] svg text').length > 3));
  const kutu = await (await p.sayfa.$(`${tid('iv-aas')} svg`)).boundingBox();
  const y = kutu.y + 80;
  await p.sayfa.mouse.move(kutu.x + kutu.width - 8, y);
  await p.sayfa.mouse.down();
  await p.sayfa.mouse.move(kutu.x + kutu.width * 0.5, y, { steps: 4 });
  await p.sayfa.mouse.up();
  await p.bekle('dilim', () => var_(tid('iv-aas-secim')));
  assert.match(await metin(tid('iv-dilim-bilgi')), /^slice /);
  await p.bekle('Top SQL dilimi', async () => /^slice .+ · \d+ samples$/.test((await metin(tid('iv-topsql-bilgi'))) ?? ''));
  await ekran('iv-dilim.png');
  // a click without a drag removes the slice
  await p.sayfa.mouse.click(kutu.x + kutu.width * 0.3, y);
  await p.bekle('dilim gitti', async () => !(await var_(tid('iv-aas-secim'))));
  await p.bekle('pencere başlığı', async () => (await metin(tid('iv-topsql-bilgi'))) === 'last 5 min · by sampled activity');

  await updateBekle();
  // pressed again while the table moves under a redraw
  await p.bekle('CPU sırası', async () => (await p.sayfa.click(tid('iv-sira-cpu')), (await metin(tid('iv-sira-cpu'))) === 'CPU ▾'));
  await p.bekle('örnek sırası', async () => (await p.sayfa.click(tid('iv-sira-adet')), (await metin(tid('iv-sira-adet'))) === 'Samples ▾'));
});

test('the context menu: copy a value, copy the full text, details with its closers, Sessions page', async () => {
  // a card without a target: details off, its value copied
  await p.bekle('CPU değeri', async () => /\d+%$/.test((await metin(`${tid('iv-kart-cpu')} .iv-stat-deger`)) ?? ''));
  await sagTik(tid('iv-kart-cpu'));
  assert.deepEqual(await menuGirisleri(), ['iv-menu-ayrinti (off)', 'iv-menu-kopyala']);
  await p.sayfa.click(tid('iv-menu-kopyala'));
  await p.bekle('menü kapandı', async () => !(await var_(tid('iv-menu'))));
  // the value as it stood at the right click: a percentage
  await p.bekle('pano', async () => /^\d+%$/.test(await pano()));
  // the storage card has nothing to offer
  await sagTik(tid('iv-kart-depolama'));
  assert.deepEqual(await menuGirisleri(), ['iv-menu-ayrinti (off)', 'iv-menu-kopyala (off)']);
  // a click outside closes it
  await p.sayfa.click(tid('iv-kayit-not'));
  await p.bekle('menü kapandı', async () => !(await var_(tid('iv-menu'))));

  // a Top SQL row: every entry
  await updateBekle();
  await sagTik(updateSatiri());
  assert.deepEqual(await menuGirisleri(), ['iv-menu-ayrinti', 'iv-menu-kopyala', 'iv-menu-sql-ac', 'iv-menu-sql-kopyala', 'iv-menu-sql-plan', 'iv-menu-sql-tuning']);
  await ekran('iv-menu.png');
  const id = updateId;
  await p.sayfa.click(tid('iv-menu-kopyala'));
  await p.bekle('SQL id panoda', async () => (await pano()) === id);
  await sagTik(updateSatiri());
  await p.sayfa.click(tid('iv-menu-sql-kopyala'));
  await p.bekle('tam metin panoda', async () => (await pano()).startsWith('UPDATE employees SET salary = salary + 1'));
  await p.bekle('mesaj', () => p.sayfa.evaluate((i) => document.body.textContent.includes(`SQL text of ${i} copied`), id));

  // the details of the Top SQL list; closed by its button
  await sagTik(updateSatiri());
  await p.sayfa.click(tid('iv-menu-ayrinti'));
  await p.bekle('ayrıntı', () => var_(tid('iv-ayrinti-satir')));
  assert.match(await metin(`${tid('iv-ayrinti')} b`), /^Top SQL — 5 min$/);
  await ekran('iv-ayrinti.png');
  await p.sayfa.click(tid('iv-ayrinti-kapat'));
  await p.bekle('kapatma düğmesiyle kapandı', async () => !(await var_(tid('iv-ayrinti'))));
  // the sessions' details; closed by a click on the overlay, then by Escape
  await sagTik(tid('iv-kart-aktif'));
  await p.sayfa.click(tid('iv-menu-ayrinti'));
  await p.bekle('oturum ayrıntısı', async () => (await metin(`${tid('iv-ayrinti')} b`)) === 'Sessions — last sample');
  await p.sayfa.mouse.click(5, 5);
  await p.bekle('örtüye tıklayınca kapandı', async () => !(await var_(tid('iv-ayrinti'))));
  await sagTik(tid('iv-kart-bloklu'));
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('menü Escape', async () => !(await var_(tid('iv-menu'))));
  await sagTik(tid('iv-kart-oturum'));
  await p.sayfa.click(tid('iv-menu-ayrinti'));
  await p.bekle('ayrıntı', () => var_(tid('iv-ayrinti')));
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('ayrıntı Escape', async () => !(await var_(tid('iv-ayrinti'))));
  // the full page of the sessions: the DBA panel switches to its Sessions tab, the monitor stops
  await sagTik(tid('iv-kart-dikkat'));
  await p.sayfa.click(tid('iv-menu-ayrinti'));
  await p.sayfa.click(tid('iv-tam-sayfa'));
  await p.bekle('Oturumlar sekmesi', () => p.sayfa.evaluate(() => document.querySelector('.dba-paneli')?.dataset.sekme === 'oturumlar'));
  await p.bekle('REC gitti', async () => (await kayit()) === null);
  assert.deepEqual(await izlenenler(), []);
});

test('Show execution plan, Open, the open button, double click and the advisor each open a new worksheet', async () => {
  await dbaSekmesi('izleme');
  await p.sayfa.click(tid('iv-aralik-5'));
  await updateBekle();
  const sekmeler = () => p.sayfa.evaluate(() => document.querySelectorAll('.sekme[data-tur="worksheet"]').length);
  const yeniWorksheet = async (once) => {
    await p.bekle('yeni worksheet', async () => (await sekmeler()) === once + 1, 30000);
    await p.bekle('editör metni', () => p.sayfa.evaluate(() => window.__aktifEditor?.getModel().getValue().startsWith('-- SQL_ID: ')));
  };
  const geri = () => dbaSekmesi('izleme').then(() => p.sayfa.click(tid('iv-aralik-5'))).then(updateBekle);

  let once = await sekmeler();
  await sagTik(updateSatiri());
  await p.sayfa.click(tid('iv-menu-sql-plan'));
  await yeniWorksheet(once);
  assert.match(await p.sayfa.evaluate(() => window.__aktifEditor.getModel().getValue()), /^-- SQL_ID: \w+\nUPDATE employees SET salary = salary \+ 1/);
  await p.bekle('plan sekmesi', async () => (await hepsi('.sekme-bolmesi:not([hidden]) .ws-sekme-etiket')).some((e) => e.startsWith('plan')), 30000);
  await ekran('iv-plan.png');

  for (const [ne, yap] of [
    ['menu Open', async () => (await sagTik(updateSatiri()), p.sayfa.click(tid('iv-menu-sql-ac')))],
    ['open button', () => p.sayfa.click(`${updateSatiri()} ${tid('iv-sql-worksheet')}`)],
    ['double click', () => p.sayfa.click(`${updateSatiri()} code`, { clickCount: 2 })],
    ['tuning', async () => (await sagTik(updateSatiri()), p.sayfa.click(tid('iv-menu-sql-tuning')))],
  ]) {
    await geri();
    once = await sekmeler();
    await yap();
    await yeniWorksheet(once).catch((e) => assert.fail(`${ne}: ${e.message}`));
  }
});

test('the licensed layer switched on in the settings window brings the pack cards', async () => {
  // a statement with the MONITOR hint, run from a worksheet of its own: SQL monitoring keeps it
  const gorunen = (s) => `.sekme-bolmesi:not([hidden]) ${s}`;
  const IZLENEN = 'SELECT /*+ MONITOR */ count(*) FROM employees';
  await p.sayfa.click('[data-eylem="ws-yeni"]');
  await p.bekle('yeni worksheet', () => p.sayfa.evaluate((s) => !!window.__aktifEditor && !!document.querySelector(s), gorunen('.worksheet')));
  await p.sayfa.select(gorunen('[data-eylem="ws-baglanti"]'), HR);
  await p.sayfa.evaluate((m) => window.__aktifEditor.getModel().setValue(m), IZLENEN);
  const kosu = () => p.sayfa.evaluate((s) => { const w = document.querySelector(s); return w ? `${w.dataset.kosu}/${w.dataset.kosuyor}` : null; }, gorunen('.worksheet'));
  const once = await kosu();
  await p.sayfa.click(gorunen('[data-eylem="ws-calistir"]'));
  await p.bekle('sorgu bitti', async () => { const k = await kosu(); return k !== once && k?.endsWith('/false'); }, 30000);
  await dbaSekmesi('izleme');
  await p.bekle('anahtar kapalı', async () => (await metin(tid('iv-lisans'))) === 'Licensed layer: off');
  assert.equal(await var_(tid('iv-kart-ash')), false);
  await p.sayfa.click('[data-eylem="ayarlar"]');
  const w = await pencereSayfasi(p.tarayici, 'ayarlar');
  await p.bekle('ayarlar', () => w.evaluate(() => !!document.querySelector('.ayar-kategorisi[data-kategori="izleme"]')));
  await w.click('.ayar-kategorisi[data-kategori="izleme"]');
  await p.bekle('anahtar', () => w.evaluate(() => !!document.querySelector('[data-testid="ayar-izleme-lisans"]')));
  await w.click(tid('ayar-izleme-lisans'));
  await p.bekle('anahtar açık', async () => (await metin(tid('iv-lisans'))) === 'Licensed layer: on', 30000);
  await p.bekle('ASH kartı', () => var_(tid('iv-kart-ash')), 30000);
  assert.equal(await var_(tid('iv-kart-sqlmon')), true);
  // the history of the worksheet's UPDATE waiting on its row lock, and the monitored statement
  await p.bekle('ASH grafiği', () => var_(`${tid('iv-ash')} svg`), 30000);
  assert.equal(await var_(`${tid('iv-kart-ash')} .form-hata`), false);
  await p.bekle('SQL Monitor', async () => (await p.sayfa.evaluate(() => [...document.querySelectorAll('[data-testid="iv-sqlmon-satir"]')].map((r) => r.title))).includes(IZLENEN), 30000);
  const satir = await p.sayfa.evaluate((m) => [...document.querySelectorAll('[data-testid="iv-sqlmon-satir"]')].find((r) => r.title === m).textContent, IZLENEN);
  assert.match(satir, /^DONE/);
  await ekran('iv-lisans.png');
  await w.click(tid('ayar-izleme-lisans'));
  await p.bekle('kartlar gitti', async () => !(await var_(tid('iv-kart-ash'))), 30000);
});

test('leaving the tab stops the monitor it started; one running before the viewer keeps running', async () => {
  await dbaSekmesi('ozet');
  await p.bekle('REC gitti', async () => (await kayit()) === null);
  assert.deepEqual(await izlenenler(), []);

  const bas = await p.cagir('izleme_baslat', { baglanti: HR, aralikSn: 5, saklamaGun: 1 });
  assert.equal(bas.basarili, true, JSON.stringify(bas.govde));
  await dbaSekmesi('izleme');
  await p.bekle('REC', async () => (await kayit()) === `REC ${HR}`);
  await p.bekle('aralık', async () => /sampling 5 s/.test((await metin(tid('iv-olcum'))) ?? ''));
  // every command the page sends from here on, as it sends it
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    const asil = k.invoke;
    window.__e2eKomutlar = [];
    k.invoke = (...a) => {
      window.__e2eKomutlar.push(a[1]);
      return asil.apply(k, a);
    };
  });
  await dbaSekmesi('ozet');
  await p.bekle('sekme değişti', async () => !(await var_(tid('iv-panel'))));
  // The viewer decides on its monitor in a task of its own after it is taken down; a task the
  // page queues now runs after that one, so once it has run the decision has been taken: no
  // stop was sent, and the monitor runs on.
  await p.sayfa.evaluate(() => new Promise((r) => setTimeout(r, 0)));
  assert.equal((await p.sayfa.evaluate(() => window.__e2eKomutlar)).includes('izleme_durdur'), false);
  assert.deepEqual(await izlenenler(), [HR]);
  assert.equal((await p.cagir('izleme_durdur', { baglanti: HR })).basarili, true);
});

test('screenshots in the other theme and in Turkish', async () => {
  await dbaSekmesi('izleme');
  await p.bekle('kartlar', () => var_(tid('iv-topsql-satir')), 60000);
  await p.sayfa.click('[data-eylem="tema"]');
  await ekran('iv-panel-tema2.png');
  await p.sayfa.click('[data-eylem="tema"]');
  await dbaSekmesi('ozet');
  await p.bekle('REC gitti', async () => (await kayit()) === null);
  await ayarlariDegistir(p, { dil: 'tr' });
  await p.sayfa.reload();
  await p.bekle('köprü', () => p.sayfa.evaluate(() => window.__tsvdlKopru !== undefined).catch(() => false));
  await p.bekle('ana görünüm', () => var_('.ana-uygulama'));
  if (!(await p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), HR))) await baglan(HR);
  await dbaSekmesi('izleme');
  await p.bekle('Türkçe', async () => (await metin(tid('iv-kayit-not'))) !== null && (await metin(tid('iv-canli'))) === 'canlı', 30000);
  await p.sayfa.click(tid('iv-aralik-5'));
  await p.bekle('kartlar', () => var_(tid('iv-topsql-satir')), 60000);
  await ekran('iv-panel-tr.png');
  await p.sayfa.click('[data-eylem="tema"]');
  await ekran('iv-panel-tr-tema2.png');
  await p.sayfa.click('[data-eylem="tema"]');
});
