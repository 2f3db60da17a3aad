// End to end: the result grid of the worksheet in the real program, against the simulated
// database: sort, filter, search, column width, hiding and freezing, selection by mouse and keys,
// every copy format read back from the real clipboard, the cell viewer with a BLOB image and a
// long CLOB, the record view, and scrolling that fetches the next page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { baglantiyiAc, CIKTI, baglantilariEkle, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
const AD = `IZGARA-${process.pid}`;
const SATIR = 1200;
const UZUN_NOT = Array.from({ length: 40 }, (_, i) => `satır ${i + 1}: ${'uzun metin '.repeat(4)}`).join('\n');

// The rows of the fixture table: a name holding a tab and one starting with a double quote,
// so the copies must quote them; every seventh group is NULL.
const satirDegeri = (n) => [n, n === 2 ? 'iki\tsekme' : n === 3 ? '"tırnak" baş' : `ad ${String(n).padStart(4, '0')}`, n % 7 === 0 ? null : `g${n % 5}`];

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  await kosullariKabulEt(p.sayfa);
  // The asynchronous clipboard answers only a focused document.
  assert.equal(await p.slot('pencereIslem', 'odakla', ''), '');

  await baglantilariEkle(p, [{ ad: AD, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await baglantiyiAc(p.sayfa, AD);
  await p.bekle('worksheet bağlı', () => p.sayfa.evaluate((a) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === a, AD));

  const olustur = await p.cagir('ws_calistir', {
    baglanti: AD,
    ws: 90,
    sql: 'CREATE TABLE IZGARA_DENEME (N NUMBER(10), AD VARCHAR2(40), GRUP VARCHAR2(10))',
    degiskenler: {},
  });
  assert.equal(olustur.basarili, true, JSON.stringify(olustur.govde));
  const doldur = await p.cagir('veri_ice_aktar', {
    baglanti: AD,
    sql: 'INSERT INTO "HR"."IZGARA_DENEME" ("N", "AD", "GRUP") VALUES (:1, :2, :3)',
    satirlar: Array.from({ length: SATIR }, (_, i) => satirDegeri(i + 1)),
  });
  assert.equal(doldur.basarili, true, JSON.stringify(doldur.govde));
  const uzun = await p.cagir('veri_ice_aktar', {
    baglanti: AD,
    sql: 'INSERT INTO "HR"."OLCUMLER" ("OLCUM_ID", "ETIKET", "NOTLAR") VALUES (:1, :2, :3)',
    satirlar: [[9, 'uzun not', UZUN_NOT]],
  });
  assert.equal(uzun.basarili, true, JSON.stringify(uzun.govde));
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: AD });
  await p?.kapat();
});

const g = (secici) => `.worksheet .sonuc-izgarasi ${secici}`;

// Runs a query with the toolbar's run button and waits for its rows: consecutive queries of the
// tests differ in their row counts, so the count tells the new result from the previous one.
async function sorgula(sql, satirMetni) {
  await p.sayfa.evaluate((sql) => {
    const e = window.__aktifEditor;
    e.getModel().setValue(sql);
    e.setPosition({ lineNumber: 1, column: 1 });
  }, sql);
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle(`ızgara: ${sql}`, () =>
    p.sayfa.evaluate(
      (s, beklenen) => {
        const b = document.querySelector('[data-eylem="ws-calistir"]');
        return document.querySelector(s)?.textContent.startsWith(beklenen) && b && !b.disabled;
      },
      g('.izgara-satir-sayisi'),
      satirMetni,
    ),
  );
}

const satirSayisi = () => p.sayfa.evaluate((s) => document.querySelector(s)?.textContent, g('.izgara-satir-sayisi'));
const kolonDegerleri = (k, adet = 5) =>
  p.sayfa.evaluate(
    (s, adet) => [...document.querySelectorAll(s)].slice(0, adet).map((h) => h.textContent),
    g(`[role="gridcell"][data-kolon="${k}"]`),
    adet,
  );
const hucre = (s, k) => g(`[role="gridcell"][data-satir="${s}"][data-kolon="${k}"]`);
const secili = () =>
  p.sayfa.evaluate((s) => [...document.querySelectorAll(s)].map((h) => `${h.dataset.satir},${h.dataset.kolon}`), g('[role="gridcell"][aria-selected="true"]'));
const pano = () => p.sayfa.evaluate(() => navigator.clipboard.readText());
const panoyaBos = () => p.sayfa.evaluate(() => navigator.clipboard.writeText(''));

async function panoBekle(ne, beklenen) {
  await p.bekle(ne, async () => (await pano()) === beklenen).catch(async (e) => {
    assert.equal(await pano(), beklenen, ne);
    throw e;
  });
}

async function menuOgesi(metin) {
  await p.bekle(`menü: ${metin}`, () => p.sayfa.evaluate((m) => [...document.querySelectorAll('.izgara-menu button')].some((b) => b.textContent === m), metin));
  await p.sayfa.evaluate((m) => [...document.querySelectorAll('.izgara-menu button')].find((b) => b.textContent === m).click(), metin);
}

async function temaYap(tema) {
  const koyuMu = () => p.sayfa.evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu');
  if ((await koyuMu()) !== (tema === 'koyu')) await p.sayfa.click('[data-eylem="tema"]');
  await p.bekle(`${tema} tema`, async () => (await koyuMu()) === (tema === 'koyu'));
}

test('scrolling to the end fetches the next page, and the header sorts the loaded rows', async () => {
  await sorgula('SELECT N, AD, GRUP FROM IZGARA_DENEME ORDER BY N', '500 rows');
  assert.match(await satirSayisi(), /more available/);

  await p.sayfa.evaluate((s) => {
    const el = document.querySelector(s);
    el.scrollTop = el.scrollHeight;
  }, g('[role="grid"]'));
  await p.bekle('ikinci sayfa', async () => (await satirSayisi()) === '1,000 rows (more available)');
  await p.sayfa.evaluate((s) => (document.querySelector(s).scrollTop = 0), g('[role="grid"]'));

  // A sort while rows remain covers the loaded rows only and offers to fetch the rest.
  const baslik = g('[role="columnheader"][data-kolon="0"]');
  await p.sayfa.click(baslik);
  await p.bekle('artan', async () => (await p.sayfa.$eval(baslik, (b) => b.getAttribute('aria-sort'))) === 'ascending');
  assert.equal(await p.sayfa.$eval(g('.izgara-kismi span'), (e) => e.textContent), 'Sorted over the 1,000 loaded rows only.');
  await p.sayfa.click(g('.izgara-kismi button'));
  await p.bekle('tüm satırlar', async () => (await satirSayisi()) === '1,200 rows');
  assert.equal(await p.sayfa.$(g('.izgara-kismi')), null, 'the banner is gone once every row is in');
  assert.deepEqual(await kolonDegerleri(0, 3), ['1', '2', '3']);
  await p.sayfa.click(baslik);
  await p.bekle('azalan', async () => (await kolonDegerleri(0, 1))[0] === '1200');
  assert.equal(await p.sayfa.$eval(baslik, (b) => b.getAttribute('aria-sort')), 'descending');
  // NULL groups come first in descending order.
  await p.sayfa.click(g('[role="columnheader"][data-kolon="2"]'));
  await p.sayfa.click(g('[role="columnheader"][data-kolon="2"]'));
  await p.bekle('GRUP azalan', async () => (await kolonDegerleri(2, 1))[0] === '(null)');
  await p.sayfa.click(g('[role="columnheader"][data-kolon="2"]'));
  await p.bekle('sırasız', async () => (await kolonDegerleri(0, 1))[0] === '1');
  assert.equal(await p.sayfa.$eval(g('[role="columnheader"][data-kolon="2"]'), (b) => b.getAttribute('aria-sort')), 'none');

  for (const tema of ['acik', 'koyu']) {
    await temaYap(tema);
    await p.sayfa.screenshot({ path: path.join(CIKTI, `worksheet-grid-${tema}.png`) });
  }
  await temaYap('acik');
});

test('the filter row keeps the rows whose text holds every filter', async () => {
  await p.sayfa.click(g('[data-eylem="filtre"]'));
  await p.sayfa.type(g('.izgara-filtre-satiri input[data-kolon="1"]'), 'ad 011');
  await p.bekle('süzüldü', async () => (await satirSayisi()) === '10 rows');
  assert.deepEqual(await kolonDegerleri(0, 10), ['110', '111', '112', '113', '114', '115', '116', '117', '118', '119']);
  await p.sayfa.type(g('.izgara-filtre-satiri input[data-kolon="2"]'), 'G1');
  await p.bekle('iki süzgeç', async () => (await satirSayisi()) === '2 rows');
  assert.deepEqual(await kolonDegerleri(0), ['111', '116']);
  assert.equal(await p.sayfa.$eval(g('[data-eylem="filtre"] .izgara-rozet'), (r) => r.textContent), '2');
  for (const k of [1, 2]) {
    await p.sayfa.click(g(`.izgara-filtre-satiri input[data-kolon="${k}"]`), { clickCount: 3 });
    await p.sayfa.keyboard.press('Backspace');
  }
  await p.bekle('süzgeçsiz', async () => (await satirSayisi()) === '1,200 rows');
  await p.sayfa.click(g('[data-eylem="filtre"]'));
});

test('the search box counts, steps with Enter and Shift+Enter, and Escape clears it', async () => {
  await p.sayfa.click(hucre(0, 0));
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('f');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('arama kutusu odakta', () => p.sayfa.evaluate(() => document.activeElement?.closest('.izgara-arama') !== null));
  assert.equal(await p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .find-widget.visible')), false, "the editor's find stays closed");
  await p.sayfa.keyboard.type('ad 000');
  const sayac = () => p.sayfa.$eval(g('.izgara-arama-sayac'), (s) => s.textContent);
  await p.bekle('7 eşleşme', async () => (await sayac()) === '1 / 7');
  assert.deepEqual(await secili(), ['0,1']);
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('ikinci', async () => (await sayac()) === '2 / 7');
  // Rows 2 and 3 hold the names with a tab and a quote, so the second match is the fourth row.
  assert.deepEqual(await secili(), ['3,1']);
  await p.sayfa.keyboard.down('Shift');
  await p.sayfa.keyboard.press('Enter');
  await p.sayfa.keyboard.press('Enter');
  await p.sayfa.keyboard.up('Shift');
  await p.bekle('başa sardı', async () => (await sayac()) === '7 / 7');
  assert.equal(await p.sayfa.$$eval(g('.eslesme'), (e) => e.length), 7);
  await p.sayfa.click(g('.izgara-arama button[title^="Next match"]'));
  await p.bekle('düğmeyle sonraki', async () => (await sayac()) === '1 / 7');
  await p.sayfa.click(g('.izgara-arama button[title^="Previous match"]'));
  await p.bekle('düğmeyle önceki', async () => (await sayac()) === '7 / 7');
  assert.deepEqual(await secili(), ['8,1']);
  await p.sayfa.focus(g('.izgara-arama input'));

  await p.sayfa.click(g('.izgara-regex'));
  await p.sayfa.click(g('.izgara-arama input'), { clickCount: 3 });
  await p.sayfa.keyboard.type('^ad 1[01]');
  await p.bekle('regex', async () => (await sayac()) === '1 / 200');
  await p.sayfa.keyboard.type('(');
  await p.bekle('bozuk regex', async () => (await sayac()) === 'no matches');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('arama kapandı', () => p.sayfa.evaluate((s) => !document.querySelector(s), g('.izgara-arama')));
  assert.equal(await p.sayfa.$$eval(g('.eslesme'), (e) => e.length), 0);
  await p.sayfa.click(g('[data-eylem="ara"]'));
  assert.equal(await p.sayfa.$eval(g('.izgara-arama input'), (i) => i.value), '', 'the text was cleared');
  await p.sayfa.keyboard.press('Escape');
});

test('the mouse and the keys select cells; every copy format reaches the real clipboard', async () => {
  // The search left the view far down: Ctrl+Home brings the first cell back.
  await p.sayfa.focus(g('[role="grid"]'));
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('Home');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('başa döndü', async () => (await secili()).join() === '0,0');
  await p.sayfa.click(hucre(1, 0));
  await p.sayfa.keyboard.down('Shift');
  await p.sayfa.click(hucre(2, 1));
  await p.sayfa.keyboard.up('Shift');
  assert.deepEqual(await secili(), ['1,0', '1,1', '2,0', '2,1']);
  assert.equal(await p.sayfa.$eval(g('.izgara-ozet'), (o) => o.textContent), 'Sum 5 · Average 2.5 · Count 2');

  await panoyaBos();
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('c');
  await p.sayfa.keyboard.up('Control');
  await panoBekle('Ctrl+C', '2\t"iki\tsekme"\n3\t"""tırnak"" baş"');

  const kopya = async (ogeler, beklenen) => {
    await panoyaBos();
    await p.sayfa.click(hucre(2, 1), { button: 'right' });
    await menuOgesi(ogeler);
    await panoBekle(ogeler, beklenen);
  };
  await kopya('Copy', '2\t"iki\tsekme"\n3\t"""tırnak"" baş"');
  await kopya('Copy with headers', 'N\tAD\n2\t"iki\tsekme"\n3\t"""tırnak"" baş"');
  await kopya('Copy row', '3\t"""tırnak"" baş"\tg3');

  // Arrows move, Shift extends, Ctrl jumps; Tab walks row by row.
  await p.sayfa.click(hucre(0, 0));
  await p.sayfa.keyboard.press('ArrowDown');
  await p.sayfa.keyboard.down('Shift');
  await p.sayfa.keyboard.press('ArrowRight');
  await p.sayfa.keyboard.up('Shift');
  assert.deepEqual(await secili(), ['1,0', '1,1']);
  await p.sayfa.keyboard.press('End');
  assert.deepEqual(await secili(), ['1,2']);
  await p.sayfa.keyboard.press('Tab');
  assert.deepEqual(await secili(), ['2,0']);
  const sayfa = await p.sayfa.$eval(g('[role="grid"]'), (e) => Math.max(1, Math.floor((e.clientHeight - 24) / 24) - 1));
  await p.sayfa.keyboard.press('PageDown');
  assert.deepEqual(await secili(), [`${2 + sayfa},0`]);
  await p.sayfa.keyboard.press('PageUp');
  assert.deepEqual(await secili(), ['2,0']);
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('End');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('son hücre görünür', async () => (await secili()).join() === '1199,2');
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('Home');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('ilk hücre', async () => (await secili()).join() === '0,0');

  // A drag with the button held selects a rectangle.
  const a = await p.sayfa.$eval(hucre(0, 1), (h) => h.getBoundingClientRect().toJSON());
  const b = await p.sayfa.$eval(hucre(3, 2), (h) => h.getBoundingClientRect().toJSON());
  await p.sayfa.mouse.move(a.x + 5, a.y + 5);
  await p.sayfa.mouse.down();
  await p.sayfa.mouse.move(b.x + 5, b.y + 5, { steps: 4 });
  await p.sayfa.mouse.up();
  assert.equal((await secili()).length, 8);

  // A row number selects the row; the page-wide select-all reaches the grid.
  await p.sayfa.click(g('[role="rowheader"][data-satir="4"]'));
  assert.deepEqual(await secili(), ['4,0', '4,1', '4,2']);
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('a');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('hepsi seçili', async () => (await p.sayfa.$eval(g('.izgara-ozet'), (o) => o.textContent)) === 'Sum 720,600 · Average 600.5 · Count 1,200');

  await sorgula('SELECT N, AD, GRUP FROM IZGARA_DENEME WHERE N <= 3 ORDER BY N', '3 rows');
  await kopya('Copy all with headers', 'N\tAD\tGRUP\n1\tad 0001\tg1\n2\t"iki\tsekme"\tg2\n3\t"""tırnak"" baş"\tg3');
  await kopya(
    'Copy all as plain text',
    ['N  AD                GRUP', '-  ----------------  ----', '1  ad 0001           g1', '2  "iki\tsekme"       g2', '3  """tırnak"" baş"  g3'].join('\n'),
  );
});

test('the column menu hides, shows, freezes and selects; the width drag is kept per layout', async () => {
  await sorgula('SELECT N, AD, GRUP FROM IZGARA_DENEME ORDER BY N', '500 rows');
  const baslik = (k) => g(`[role="columnheader"][data-kolon="${k}"]`);
  const basliklar = () => p.sayfa.$$eval(g('[role="columnheader"] .izgara-baslik-ad'), (b) => b.map((x) => x.textContent));

  await p.sayfa.click(baslik(1), { button: 'right' });
  await menuOgesi('Hide column');
  await p.bekle('AD gizli', async () => (await basliklar()).join() === 'N,GRUP');
  await p.sayfa.click(g('[data-eylem="kolon-goster"]'));
  await p.bekle('AD geri', async () => (await basliklar()).join() === 'N,AD,GRUP');

  await p.sayfa.click(baslik(2), { button: 'right' });
  await menuOgesi('Select column');
  assert.equal((await secili()).every((x) => x.endsWith(',2')), true);

  const tutamak = await p.sayfa.$eval(g('[role="columnheader"][data-kolon="0"] .izgara-tutamak'), (t) => t.getBoundingClientRect().toJSON());
  await p.sayfa.mouse.move(tutamak.x + 3, tutamak.y + 10);
  await p.sayfa.mouse.down();
  await p.sayfa.mouse.move(tutamak.x + 83, tutamak.y + 10, { steps: 5 });
  await p.sayfa.mouse.up();
  assert.equal(await p.sayfa.$eval(baslik(0), (b) => b.style.width), '240px');
  assert.equal(await p.sayfa.$eval(hucre(0, 0), (h) => h.getBoundingClientRect().width), 240, 'the cells follow their header');
  assert.equal(await p.sayfa.$eval(baslik(0), (b) => b.getAttribute('aria-sort')), 'none', 'a drag is not a sort');
  const kayitli = await p.sayfa.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('grid-gen:')).map((k) => JSON.parse(localStorage.getItem(k))));
  assert.deepEqual(kayitli, [{ N: 240 }]);
  // The same columns again find their widths; reset clears them.
  await sorgula('SELECT N, AD, GRUP FROM IZGARA_DENEME WHERE N < 10', '9 rows');
  assert.equal(await p.sayfa.$eval(baslik(0), (b) => b.style.width), '240px');
  await p.sayfa.click(baslik(0), { button: 'right' });
  await menuOgesi('Reset column widths');
  await p.bekle('sıfırlandı', () => p.sayfa.$eval(baslik(0), (b) => b.style.width === '160px'));
  assert.equal(await p.sayfa.evaluate(() => Object.keys(localStorage).some((k) => k.startsWith('grid-gen:'))), false);
});

test('frozen columns stay in place while the grid scrolls sideways', async () => {
  const kolonlar = Array.from({ length: 10 }, (_, i) => `N AS K${i}`).join(', ');
  await sorgula(`SELECT ${kolonlar} FROM IZGARA_DENEME WHERE N <= 40`, '40 rows');
  const govde = g('[role="grid"]');
  const sol = (k) => p.sayfa.$eval(hucre(0, k), (h) => Math.round(h.getBoundingClientRect().left - h.closest('[role="grid"]').getBoundingClientRect().left));
  await p.sayfa.click(g('[role="columnheader"][data-kolon="1"]'), { button: 'right' });
  await menuOgesi('Freeze up to here');
  await p.sayfa.evaluate((s) => (document.querySelector(s).scrollLeft = 600), govde);
  await p.bekle('yana kaydı', () => p.sayfa.$eval(govde, (e) => e.scrollLeft > 0));
  assert.deepEqual([await sol(0), await sol(1)], [56, 216], 'the frozen columns stay beside the row numbers');
  assert.ok((await sol(2)) < 216, 'an unfrozen column scrolls away');
  await p.sayfa.click(g('[role="columnheader"][data-kolon="1"]'), { button: 'right' });
  await menuOgesi('Unfreeze columns');
  await p.bekle('çözüldü', async () => (await sol(0)) < 56);
});

// A real image, 16 × 16, drawn here and written as a PNG file would be: signature, IHDR, one
// deflated IDAT of RGB rows, IEND.
function pngUret() {
  const crcTablosu = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (b) => {
    let c = 0xffffffff;
    for (const x of b) c = crcTablosu[(c ^ x) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const parca = (tur, veri) => {
    const b = Buffer.alloc(12 + veri.length);
    b.writeUInt32BE(veri.length, 0);
    b.write(tur, 4, 'latin1');
    veri.copy(b, 8);
    b.writeUInt32BE(crc(b.subarray(4, 8 + veri.length)), 8 + veri.length);
    return b;
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(16, 0);
  ihdr.writeUInt32BE(16, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  const ham = Buffer.alloc(16 * (1 + 16 * 3));
  for (let y = 0; y < 16; y++) {
    for (let x = 0; x < 16; x++) ham.set([x * 16, y * 16, 200], y * 49 + 1 + x * 3);
  }
  return Buffer.concat([Buffer.from('89504E470D0A1A0A', 'hex'), parca('IHDR', ihdr), parca('IDAT', zlib.deflateSync(ham)), parca('IEND', Buffer.alloc(0))]);
}

test('a PNG written into a BLOB with HEXTORAW shows as that picture in the cell viewer', async () => {
  const png = pngUret();
  for (const sql of ['CREATE TABLE IZGARA_RESIM (N NUMBER, RESIM BLOB)', `INSERT INTO IZGARA_RESIM (N, RESIM) VALUES (1, HEXTORAW('${png.toString('hex').toUpperCase()}'))`]) {
    const r = await p.cagir('ws_calistir', { baglanti: AD, ws: 90, sql, degiskenler: {} });
    assert.equal(r.basarili, true, JSON.stringify(r.govde));
  }
  await p.cagir('ws_commit', { baglanti: AD, ws: 90 });
  await sorgula('SELECT N, RESIM FROM IZGARA_RESIM', '1 row');
  assert.match(await p.sayfa.$eval(hucre(0, 1), (h) => h.textContent), new RegExp(`^(BLOB)?${png.length} B · image/png · 89 50 4E 47 `));
  await p.sayfa.click(hucre(0, 1), { clickCount: 2 });
  await p.bekle('resim çözüldü', () => p.sayfa.evaluate(() => document.querySelector('.hucre-gosterici img')?.complete === true));
  const resim = await p.sayfa.$eval('.hucre-gosterici img', (i) => ({ en: i.naturalWidth, boy: i.naturalHeight, src: i.getAttribute('src') }));
  assert.deepEqual([resim.en, resim.boy], [16, 16], 'the browser decoded the picture');
  assert.equal(resim.src, `data:image/png;base64,${png.toString('base64')}`);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'worksheet-grid-blob-png.png') });
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.hucre-gosterici')));
});

test('the cell viewer shows a BLOB image and a long CLOB; the record view steps through rows', async () => {
  await sorgula('SELECT OLCUM_ID, ETIKET, VERI, NOTLAR FROM OLCUMLER ORDER BY OLCUM_ID', '5 rows');
  const satirBul = (id) => p.sayfa.evaluate((s, id) => [...document.querySelectorAll(s)].find((h) => h.textContent === String(id))?.dataset.satir, g('[role="gridcell"][data-kolon="0"]'), id);
  const resimSatiri = await satirBul(1);
  assert.equal(await p.sayfa.$eval(hucre(resimSatiri, 2), (h) => h.textContent), '8 B · image/png · 89 50 4E 47 0D 0A 1A 0A');
  await p.sayfa.click(hucre(resimSatiri, 2), { clickCount: 2 });
  await p.bekle('görüntüleyici', () => p.sayfa.evaluate(() => !!document.querySelector('.hucre-gosterici')));
  assert.equal(await p.sayfa.$eval('.hucre-gosterici h2', (h) => h.textContent), 'VERI');
  assert.equal(await p.sayfa.$eval('.hucre-gosterici img', (i) => i.getAttribute('src')), 'data:image/png;base64,iVBORw0KGgo=');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'worksheet-grid-blob-acik.png') });
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.hucre-gosterici')));

  // Text bytes are not an image: the viewer switches between the text and a hex dump.
  await p.sayfa.click(hucre(await satirBul(2), 2), { clickCount: 2 });
  await p.bekle('metin', () => p.sayfa.evaluate(() => document.querySelector('.hucre-gosterici pre')?.textContent === 'Hello'));
  assert.equal(await p.sayfa.$('.hucre-gosterici img'), null);
  await p.sayfa.evaluate(() => [...document.querySelectorAll('.hucre-gosterici button')].find((b) => b.textContent === 'Hex').click());
  await p.bekle('hex', () => p.sayfa.evaluate(() => document.querySelector('.hucre-gosterici pre')?.textContent === '48 65 6C 6C 6F'));
  await p.sayfa.evaluate(() => [...document.querySelectorAll('.hucre-gosterici button')].find((b) => b.textContent === 'Text').click());
  await p.bekle('yine metin', () => p.sayfa.evaluate(() => document.querySelector('.hucre-gosterici pre')?.textContent === 'Hello'));
  await p.sayfa.keyboard.press('Escape');
  // The cell menu opens the same viewer.
  await p.sayfa.click(hucre(await satirBul(2), 1), { button: 'right' });
  await menuOgesi('Show cell…');
  await p.bekle('menüden görüntüleyici', () => p.sayfa.evaluate(() => document.querySelector('.hucre-gosterici h2')?.textContent === 'ETIKET'));
  assert.equal(await p.sayfa.$eval('.hucre-gosterici pre', (e) => e.textContent), 'eksi');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.hucre-gosterici')));

  // A truncated value warns that only the first 32 KB are shown.
  await p.sayfa.click(hucre(await satirBul(4), 2), { clickCount: 2 });
  await p.bekle('kesildi', () => p.sayfa.evaluate(() => document.querySelector('.hucre-gosterici .hucre-uyari')?.textContent === 'Only the first 32.0 KB of 39.1 KB are shown.'));
  await p.sayfa.keyboard.press('Escape');

  const uzunSatir = await satirBul(9);
  assert.equal(await p.sayfa.$eval(hucre(uzunSatir, 3), (h) => h.textContent.startsWith('satır 1: uzun metin')), true);
  assert.equal(await p.sayfa.$eval(hucre(uzunSatir, 3), (h) => h.textContent.includes('⏎ satır 2')), true);
  await p.sayfa.click(hucre(uzunSatir, 3), { clickCount: 2 });
  await p.bekle('uzun metin', () => p.sayfa.evaluate(() => !!document.querySelector('.hucre-gosterici .hucre-metin-govde.buyuk')));
  assert.equal(await p.sayfa.$eval('.hucre-gosterici pre', (e) => e.textContent), UZUN_NOT);
  assert.equal(await p.sayfa.$eval('.hucre-gosterici .hucre-boyut', (e) => e.textContent), `${UZUN_NOT.length.toLocaleString('en-US')} characters · 40 lines`);
  assert.equal(await p.sayfa.$eval('.hucre-gosterici pre', (e) => e.classList.contains('kaydir')), true);
  await p.sayfa.click('.hucre-gosterici input[type=checkbox]');
  assert.equal(await p.sayfa.$eval('.hucre-gosterici pre', (e) => e.classList.contains('kaydir')), false);
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('End');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('sona kaydı', () => p.sayfa.$eval('.hucre-gosterici pre', (e) => e.scrollTop > 0));
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('Home');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('başa kaydı', () => p.sayfa.$eval('.hucre-gosterici pre', (e) => e.scrollTop === 0));
  await panoyaBos();
  await p.sayfa.evaluate(() => [...document.querySelectorAll('.hucre-gosterici button')].find((b) => b.textContent === 'Copy').click());
  await panoBekle('bütün metin', UZUN_NOT);
  await p.sayfa.keyboard.press('Escape');

  // The record view: every column of one row, the previous and next buttons.
  await p.sayfa.click(g(`[role="rowheader"][data-satir="${resimSatiri}"]`), { clickCount: 2 });
  await p.bekle('kayıt', () => p.sayfa.evaluate(() => !!document.querySelector('.kayit-gorunumu')));
  const kayit = () => p.sayfa.$$eval('.kayit-satiri', (s) => s.map((x) => x.dataset.kolon));
  assert.deepEqual(await kayit(), ['OLCUM_ID', 'ETIKET', 'VERI', 'NOTLAR']);
  assert.equal(await p.sayfa.$('.kayit-satiri[data-kolon="VERI"] img') !== null, true);
  const baslik = () => p.sayfa.$eval('.kayit-gorunumu h2', (h) => h.textContent);
  const ilk = await baslik();
  await p.sayfa.evaluate(() => [...document.querySelectorAll('.kayit-gorunumu footer button')].find((b) => b.textContent.includes('Next')).click());
  await p.bekle('sonraki kayıt', async () => (await baslik()) !== ilk);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'worksheet-grid-kayit-acik.png') });
  await p.sayfa.evaluate(() => [...document.querySelectorAll('.kayit-gorunumu footer button')].find((b) => b.textContent.includes('Previous')).click());
  await p.bekle('önceki kayıt', async () => (await baslik()) === ilk);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kayıt kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.kayit-gorunumu')));
  // The Record button opens the row of the selection.
  await p.sayfa.click(hucre(await satirBul(9), 0));
  await p.sayfa.click(g('[data-eylem="kayit"]'));
  await p.bekle('düğmeyle kayıt', () => p.sayfa.evaluate(() => !!document.querySelector('.kayit-gorunumu')));
  assert.equal(await p.sayfa.$eval('.kayit-satiri[data-kolon="ETIKET"] pre', (e) => e.textContent), 'uzun not');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('kayıt kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.kayit-gorunumu')));

  // The export menu offers the four file exports (aktarma.test.mjs presses them).
  await p.sayfa.click(g('[data-eylem="aktar"]'));
  const ogeler = await p.sayfa.$$eval('.izgara-menu button', (b) => b.map((x) => [x.textContent, x.disabled]));
  assert.deepEqual(ogeler.slice(0, 4), [
    ['CSV (.csv)', false],
    ['Excel (.xlsx)', false],
    ['INSERT script (.sql)…', false],
    ['JSON (.json)', false],
  ]);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('menü kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.izgara-menu')));
  await p.sayfa.click(hucre(0, 0), { button: 'right' });
  await menuOgesi('Export');
  await p.bekle('hücre menüsünden dışa aktarma', () => p.sayfa.evaluate(() => document.querySelector('.izgara-menu')?.dataset.menu === 'aktar'));
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('menü kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.izgara-menu')));
});
