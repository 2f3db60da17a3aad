// End to end: reporting a bug. An ORA-00942 in a worksheet on the simulated database → Report →
// the report window with the error's first line as its title and the collected attachments →
// a text and the screenshot previewed → two attachments unticked → Send fails → the offline
// block → Save as ZIP to a scripted path, the package unpacked by Python's zipfile; the menu
// item, Cancel and Escape; a detached worksheet's Report goes through the main window; two quick
// Reports give one window; the crash card's Report.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, ayarlariDegistir, baglantilariEkle, kaydedilenOlaylar, kosullariKabulEt, menuSec, olaylariKaydet, pencereSayfasi, programiBaslat } from './destek.mjs';

let p;
let ev;
let yanitlar;
const HR = `HR${process.pid}`;
const PAROLA = 'Gz7pQ2wX9v';

const sayfa = () => p.sayfa;
const cevaplar = (liste) => fs.writeFileSync(yanitlar, JSON.stringify(liste));
const raporPencereleri = () => p.tarayici.targets().filter((t) => t.url().includes('pencere=hata-bildir'));

async function menu(kimlik) {
  await menuSec(sayfa(), kimlik);
}

async function yaz(s, icerik) {
  await s.evaluate((icerik) => {
    const e = window.__aktifEditor;
    e.getModel().setValue(icerik);
    e.setPosition({ lineNumber: 1, column: 1 });
    e.focus();
  }, icerik);
  await p.bekle('editörde odak', () => s.evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
}

/** Runs the statement under the cursor and waits for its error card. */
async function hataliKos(s) {
  const once = await s.evaluate(() => Number(document.querySelector('.sekme-bolmesi:not([hidden]) .worksheet, .worksheet')?.dataset.kosu ?? 0));
  await s.keyboard.press('F9');
  await p.bekle('hata paneli', () => s.evaluate((once) => {
    const w = document.querySelector('.sekme-bolmesi:not([hidden]) .worksheet') ?? document.querySelector('.worksheet');
    return Number(w?.dataset.kosu ?? 0) > once && /ORA-00942/.test(document.querySelector('.ws-hata-paneli')?.textContent ?? '');
  }, once), 30000);
}

/** The report window's page once its attachments are collected. */
// Cancel and Send are inside the window's 760 × 720 view as it is, without scrolling, and the
// point at their middle is theirs (nothing drawn over them).
async function dugmelerGorunur(r, durum) {
  const olcu = await r.evaluate(() => {
    const kutu = (s) => {
      const e = document.querySelector(s);
      const b = e.getBoundingClientRect();
      const ust = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
      return { sol: b.left, ust: b.top, sag: b.right, alt: b.bottom, bizim: e === ust || e.contains(ust) };
    };
    return {
      en: innerWidth, boy: innerHeight, kaydirma: document.scrollingElement.scrollTop,
      vazgec: kutu('[data-eylem="vazgec"]'), gonder: kutu('[data-eylem="gonder"]'),
    };
  });
  assert.deepEqual([olcu.en, olcu.boy, olcu.kaydirma], [760, 720, 0], `${durum}: ${JSON.stringify(olcu)}`);
  for (const d of [olcu.vazgec, olcu.gonder]) {
    assert.ok(d.sol >= 0 && d.ust >= 0 && d.sag <= olcu.en && d.alt <= olcu.boy && d.bizim, `${durum}: ${JSON.stringify(olcu)}`);
  }
}

async function raporPenceresi() {
  const r = await pencereSayfasi(p.tarayici, 'hata-bildir');
  await p.bekle('ekler toplandı', () => r.evaluate(() => !!document.querySelector('.hata-bildir-liste')).catch(() => false), 30000);
  return r;
}

/**
 * Closes the window by the action given and waits until it is gone. The action's own answer may
 * not come: the window goes away while the input event that closed it is being answered.
 */
async function kapat(eylem) {
  await eylem.catch((e) => {
    if (!/Target closed|Session closed/.test(String(e))) throw e;
  });
  await p.bekle('rapor penceresi kapandı', () => raporPencereleri().length === 0, 20000);
}

const ekler = (r) => r.evaluate(() => [...document.querySelectorAll('.hata-bildir-ek')].map((e) => e.dataset.kimlik));

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  cevaplar([]);
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_TEST_DIYALOGLARI: yanitlar },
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
});

test('an ORA-00942 reported from the worksheet: title, attachments, previews, unticking, send, offline, save as ZIP', async () => {
  await yaz(sayfa(), `select * from e2e_yok_boyle;\n\n-- alter user hr identified by ${PAROLA}\n`);
  await hataliKos(sayfa());
  await sayfa().click('.ws-hata-paneli .hata-bildir-dugmesi');
  const r = await raporPenceresi();

  const baslik = await r.evaluate(() => document.querySelector('#hr-baslik').value);
  assert.match(baslik, /^ORA-00942/);
  assert.equal(await r.evaluate(() => document.activeElement?.id), 'hr-baslik', 'the title has the focus');
  assert.match(await r.evaluate(() => document.querySelector('#hr-gerceklesen').value), /--- SQL ---\nselect \* from e2e_yok_boyle/);
  const kimlikler = await ekler(r);
  for (const k of ['sistem', 'baglanti', 'baglam', 'ws-1', 'arayuz', 'olcum-log', 'ekran']) assert.ok(kimlikler.includes(k), `${k} in ${kimlikler}`);
  assert.equal(kimlikler[0], 'sistem');
  assert.equal(kimlikler.at(-1), 'ekran');
  const etiketler = await r.evaluate(() => Object.fromEntries([...document.querySelectorAll('.hata-bildir-ek')].map((e) => [e.dataset.kimlik, e.querySelector('.hata-bildir-ek-etiket').textContent])));
  assert.equal(etiketler['ws-1'], 'Worksheet SQL');
  assert.equal(etiketler.ekran, 'Screenshot');
  const ozet = () => r.evaluate(() => document.querySelector('.hata-bildir-ozet').textContent);
  assert.match(await ozet(), new RegExp(`^${kimlikler.length} of ${kimlikler.length} selected · `));
  await r.screenshot({ path: path.join(CIKTI, 'hatarapor-form.png') });
  await dugmelerGorunur(r, 'with the attachments listed');
  // The names beside the labels are the user's own (a worksheet's file, from its title); the
  // package's fixed entry names are not shown in the UI's language.
  const adlar = await r.evaluate(() => Object.fromEntries([...document.querySelectorAll('.hata-bildir-ek')].map((e) => [e.dataset.kimlik, e.querySelector('.hata-bildir-ek-ad')?.textContent ?? null])));
  assert.match(adlar['ws-1'], /^01-\w+\.sql$/);
  for (const k of kimlikler.filter((x) => !x.startsWith('ws-'))) assert.equal(adlar[k], null, `${k}: ${adlar[k]}`);
  await r.evaluate(() => document.querySelector('.hata-bildir-ekler').scrollIntoView());
  await r.screenshot({ path: path.join(CIKTI, 'hatarapor-ekler.png') });

  // A text's preview shows what will be sent: the password already masked.
  const onizle = (k) => r.click(`.hata-bildir-ek[data-kimlik="${k}"] .hata-bildir-onizle`);
  await onizle('ws-1');
  const metin = await r.evaluate(() => document.querySelector('.hata-bildir-onizleme')?.textContent);
  assert.match(metin, /^-- .* · HR\d+\nselect \* from e2e_yok_boyle;/);
  assert.match(metin, /identified by \*\*\*/);
  assert.ok(!metin.includes(PAROLA));
  assert.equal(await r.evaluate(() => document.querySelector('.hata-bildir-ek[data-kimlik="ws-1"] .hata-bildir-onizle').textContent), 'Hide');
  // One preview at a time: the screenshot's replaces it, a second click hides it.
  await onizle('ekran');
  await p.bekle('resim', () => r.evaluate(() => document.querySelector('.hata-bildir-onizleme-resim')?.naturalWidth > 0));
  assert.equal(await r.evaluate(() => document.querySelector('.hata-bildir-onizleme')), null);
  await r.evaluate(() => document.querySelector('.hata-bildir-onizleme-resim').scrollIntoView());
  await r.screenshot({ path: path.join(CIKTI, 'hatarapor-onizleme.png') });
  await onizle('ekran');
  assert.equal(await r.evaluate(() => document.querySelector('.hata-bildir-onizleme-resim')), null);

  // Untick two; an unticked row stays, marked, and can be ticked again.
  const tik = (k) => r.click(`.hata-bildir-ek[data-kimlik="${k}"] input[type=checkbox]`);
  await tik('arayuz');
  await tik('sistem');
  await tik('baglam');
  await tik('baglam');
  assert.match(await ozet(), new RegExp(`^${kimlikler.length - 2} of ${kimlikler.length} selected · `));
  assert.deepEqual(await r.evaluate(() => [...document.querySelectorAll('.hata-bildir-ek.cikarildi')].map((e) => e.dataset.kimlik)), ['sistem', 'arayuz']);

  // No report service is set for this program, so sending fails: the error and the way out
  // through a ZIP.
  await r.type('#hr-aciklama', 'The table is gone.');
  await r.click('[data-eylem="gonder"]');
  await p.bekle('çevrimdışı', () => r.evaluate(() => !!document.querySelector('.hata-bildir-cevrimdisi')));
  assert.match(await r.evaluate(() => document.querySelector('.hata-bildir-cevrimdisi p').textContent), /^The report could not be sent\. Save it as a ZIP and e-mail it to \S+@\S+\.$/);
  // the message table's text, in the UI's language, never the key it is looked up by
  assert.equal(await r.evaluate(() => document.querySelector('.hata-bildir-hata')?.textContent ?? ''), 'Could not reach the report server.');
  await r.screenshot({ path: path.join(CIKTI, 'hatarapor-cevrimdisi.png') });
  await dugmelerGorunur(r, 'with the error and the offline block');

  // A cancelled save dialog changes nothing.
  cevaplar([]);
  await r.click('[data-eylem="zip-kaydet"]');
  await p.bekle('diyalog soruldu', () => fs.existsSync(`${yanitlar}.kayit`) && fs.readFileSync(`${yanitlar}.kayit`, 'utf8').includes('tessaravondel-hata-'));
  await p.bekle('kayıt bitti', () => r.evaluate(() => !document.querySelector('[data-eylem="zip-kaydet"]').disabled));
  assert.equal(await r.evaluate(() => document.querySelector('.hata-bildir-kaydedildi')), null);
  const sorulan = JSON.parse(fs.readFileSync(`${yanitlar}.kayit`, 'utf8').trim().split('\n').at(-1));
  assert.match(JSON.stringify(sorulan), /tessaravondel-hata-\d{8}-\d{4}\.zip/);

  const zip = path.join(ev, 'rapor.zip');
  cevaplar([zip]);
  await r.click('[data-eylem="zip-kaydet"]');
  await p.bekle('kaydedildi', () => r.evaluate(() => document.querySelector('.hata-bildir-kaydedildi')?.textContent ?? ''));
  assert.match(await r.evaluate(() => document.querySelector('.hata-bildir-kaydedildi').textContent), new RegExp(`^Saved: ${zip.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\. Please e-mail it to `));

  const okunan = JSON.parse(
    execFileSync('python3', [
      '-c',
      'import json,sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nprint(json.dumps({"adlar":z.namelist(),"bozuk":z.testzip(),"metinler":{n:z.read(n).decode("utf-8","replace") for n in z.namelist() if not n.endswith(".png")},"png":z.read("ekran.png")[:4].hex()}))',
      zip,
    ]).toString(),
  );
  assert.equal(okunan.bozuk, null);
  assert.equal(okunan.adlar[0], 'rapor.json');
  assert.ok(!okunan.adlar.includes('sistem.json') && !okunan.adlar.includes('arayuz.json'), okunan.adlar.join(', '));
  assert.ok(okunan.adlar.includes('hata-baglami.txt'), okunan.adlar.join(', '));
  assert.ok(okunan.adlar.some((a) => /^worksheetler\/01-\w+\.sql$/.test(a)), okunan.adlar.join(', '));
  assert.equal(okunan.png, '89504e47');
  const rapor = JSON.parse(okunan.metinler['rapor.json']);
  assert.equal(rapor.baslik, baslik);
  assert.equal(rapor.aciklama, 'The table is gone.');
  assert.equal(rapor.onem, 'orta');
  assert.deepEqual(rapor.parcalar.map((x) => x.ad).filter((a) => a === 'sistem.json' || a === 'arayuz.json'), [], 'only the kept parts are listed');
  for (const [ad, icerik] of Object.entries(okunan.metinler)) assert.ok(!icerik.includes(PAROLA), `${ad} holds the password`);
  const ws = Object.entries(okunan.metinler).find(([ad]) => ad.startsWith('worksheetler/01-'))[1];
  assert.match(ws, /identified by \*\*\*/);

  // Cancel closes the window.
  await kapat(r.click('[data-eylem="vazgec"]'));
});

test('the menu item opens an empty report; Escape closes it', async () => {
  await menu('hata-bildir');
  const r = await raporPenceresi();
  assert.equal(await r.evaluate(() => document.querySelector('#hr-baslik').value), '');
  assert.equal(await r.evaluate(() => document.querySelector('[data-eylem="gonder"]').disabled), true, 'no title, no send');
  const kimlikler = await ekler(r);
  assert.ok(kimlikler.includes('sistem') && !kimlikler.includes('baglam'), kimlikler.join(', '));
  await r.focus('#hr-aciklama');
  await kapat(r.keyboard.press('Escape'));
});

test('two quick Reports give one window, which keeps its first report', async () => {
  await sayfa().evaluate(() => {
    const d = document.querySelector('.ws-hata-paneli .hata-bildir-dugmesi');
    d.click();
    d.click();
  });
  const r = await raporPenceresi();
  const baslik = await r.evaluate(() => document.querySelector('#hr-baslik').value);
  // Another Report while the window is open brings it forward and changes nothing in it.
  await olaylariKaydet(r);
  await menu('hata-bildir');
  await p.bekle('ikinci istek ulaştı', async () => (await kaydedilenOlaylar(r)).some(([ad]) => ad === 'ek-pencere-ac'));
  assert.equal(raporPencereleri().length, 1);
  assert.equal(await r.evaluate(() => document.querySelector('#hr-baslik').value), baslik);
  await kapat(r.click('[data-eylem="vazgec"]'));
});

test("a detached worksheet's Report opens the report through the main window", async () => {
  const no = await sayfa().evaluate(() => Number(document.querySelector('.sekme-bolmesi:not([hidden]) .worksheet').dataset.ws));
  await menu('ws-ayir');
  const w = await pencereSayfasi(p.tarayici, `ws-${no}`);
  await p.bekle('pencerede editör', () => w.evaluate(() => !!window.__aktifEditor).catch(() => false), 30000);
  await p.bekle('pencerede bağlantı', () => w.evaluate((b) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === b, HR), 30000);
  await yaz(w, 'select * from e2e_ayrik_yok');
  await hataliKos(w);
  await w.click('.ws-hata-paneli .hata-bildir-dugmesi');
  const r = await raporPenceresi();
  assert.match(await r.evaluate(() => document.querySelector('#hr-gerceklesen').value), /e2e_ayrik_yok/);
  // The main window built it: the messages and the active connection are there.
  const kimlikler = await ekler(r);
  assert.ok(kimlikler.includes('baglanti'), kimlikler.join(', '));
  await kapat(r.keyboard.press('Escape'));
});

test("the crash card's Report opens the report window with the crash as its context", async () => {
  await sayfa().evaluate(() => {
    // Numbers are written by kept Intl.NumberFormat objects: their format getter is wrapped.
    const d = Object.getOwnPropertyDescriptor(Intl.NumberFormat.prototype, 'format');
    Object.defineProperty(Intl.NumberFormat.prototype, 'format', {
      configurable: true,
      get() {
        const asil = d.get.call(this);
        return (x) => {
          if (Number(x) === 424242) throw new RangeError('e2e: injected fault');
          return asil(x);
        };
      },
    });
  });
  await p.slot('olayYay', 'senkron', JSON.stringify({ baglanti: 'E2E', alinan: 424242, toplam: 500000 }), '');
  await p.bekle('çökme kartı', () => sayfa().evaluate(() => !!document.querySelector('.cokme-karti')));
  await sayfa().click('.cokme-karti .hata-bildir-dugmesi');
  const r = await raporPenceresi();
  assert.equal(await r.evaluate(() => document.querySelector('#hr-baslik').value), 'RangeError: e2e: injected fault');
  assert.match(await r.evaluate(() => document.querySelector('#hr-gerceklesen').value), /--- component stack ---/);
  await kapat(r.click('[data-eylem="vazgec"]'));
});
