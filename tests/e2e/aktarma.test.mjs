// End to end: the grid's exports in the real program against the simulated database, with the
// save dialogs answered by the scripted dialog answers of the test equipment: CSV, JSON, XLSX
// (read back by openpyxl) and the INSERT script through its dialog, also of a 5,000-byte BLOB
// run again in the worksheet; and the export of all rows of a query on the worksheet's own
// session, its uncommitted row included; and the grid's edit mode: cells changed, rows pasted
// and deleted, applied through the confirmation into the worksheet's open transaction.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, CIKTI, baglantilariEkle, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
let ev;
let yanitlar;
let ariza;
const AD = `AKTARMA-${process.pid}`;
const OKUYUCU = path.resolve('../export/xlsx_oku.py');

const sayfa = () => p.sayfa;
const metin = (secici) => sayfa().evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const mesajlar = () => sayfa().evaluate(() => [...document.querySelectorAll('.alt-mesaj .alt-metin')].map((e) => e.textContent));
const cevaplar = (liste) => fs.writeFileSync(yanitlar, JSON.stringify(liste));
const kurallar = (k) => {
  fs.writeFileSync(`${ariza}.yeni`, JSON.stringify({ kurallar: k }));
  fs.renameSync(`${ariza}.yeni`, ariza);
};
const cevaplarBitti = () => JSON.parse(fs.readFileSync(yanitlar, 'utf8')).length === 0;
const openpyxl = (dosya) => JSON.parse(execFileSync('/usr/bin/python3', [OKUYUCU, dosya], { encoding: 'utf8' }));
const g = (s) => `.worksheet .sonuc-izgarasi ${s}`;

async function ekranGoruntusu(ad) {
  fs.mkdirSync(CIKTI, { recursive: true });
  fs.writeFileSync(path.join(CIKTI, ad), Buffer.from(await sayfa().screenshot()));
}

async function sorgula(sql, satirMetni) {
  await sayfa().evaluate((sql) => {
    const e = window.__aktifEditor;
    e.getModel().setValue(sql);
    e.setPosition({ lineNumber: 1, column: 1 });
  }, sql);
  await sayfa().click('[data-eylem="ws-calistir"]');
  await p.bekle(`sonuç: ${sql}`, () =>
    sayfa().evaluate(
      (s, beklenen) => {
        const b = document.querySelector('[data-eylem="ws-calistir"]');
        return (beklenen === null || document.querySelector(s)?.textContent.startsWith(beklenen)) && b && !b.disabled;
      },
      g('.izgara-satir-sayisi'),
      satirMetni,
    ),
  );
}

async function aktarMenusu(oge) {
  await sayfa().click(g('[data-eylem="aktar"]'));
  await p.bekle('aktarma menüsü', async () => (await metin('.izgara-menu')) !== null);
  await sayfa().evaluate((o) => [...document.querySelectorAll('.izgara-menu button')].find((b) => b.textContent === o).click(), oge);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  ariza = path.join(ev, 'ariza.json');
  cevaplar([]);
  kurallar([]);
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_TEST_DIYALOGLARI: yanitlar, TSVDL_BENZETIM_ARIZA: ariza },
  });
  await kosullariKabulEt(p.sayfa);
  assert.equal(await p.slot('pencereIslem', 'odakla', ''), '');
  await baglantilariEkle(p, [{ ad: AD, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await baglantiyiAc(sayfa(), AD);
  await p.bekle('worksheet bağlı', () => sayfa().evaluate((a) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === a, AD));
  const olustur = await p.cagir('ws_calistir', {
    baglanti: AD,
    ws: 90,
    sql: 'CREATE TABLE AKTARMA_DENEME (N NUMBER(10), AD VARCHAR2(40), TUTAR NUMBER(8,2))',
    degiskenler: {},
  });
  assert.equal(olustur.basarili, true, JSON.stringify(olustur.govde));
  const doldur = await p.cagir('veri_ice_aktar', {
    baglanti: AD,
    sql: 'INSERT INTO "HR"."AKTARMA_DENEME" ("N", "AD", "TUTAR") VALUES (:1, :2, :3)',
    satirlar: [
      [1, 'bir, iki', '0.5'],
      [2, "o'nun \"adı\"", null],
      [3, 'üç', '12.25'],
    ],
  });
  assert.equal(doldur.basarili, true, JSON.stringify(doldur.govde));
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
  await sayfa().click('.alt-sekmeler [data-sekme="mesajlar"]');
  await sorgula('select n, ad, tutar from aktarma_deneme order by n', '3');
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: AD });
  await p?.kapat();
});

test('CSV, JSON and XLSX of the displayed rows land in the chosen files', async () => {
  const csv = path.join(ev, 'a.csv');
  cevaplar([csv]);
  await aktarMenusu('CSV (.csv)');
  await p.bekle('csv yazıldı', () => fs.existsSync(csv) && cevaplarBitti());
  await p.bekle('kaydedildi mesajı', async () => (await mesajlar()).includes(`Saved: ${csv}`));
  assert.equal(fs.readFileSync(csv, 'utf8'), 'N,AD,TUTAR\n1,"bir, iki",0.5\n2,"o\'nun ""adı""",\n3,üç,12.25');
  assert.match((await metin(g('[data-alan="aktarim-durumu"]'))) ?? '', /^Saved: a\.csv$/);

  const json = path.join(ev, 'a.json');
  cevaplar([json]);
  await aktarMenusu('JSON (.json)');
  await p.bekle('json yazıldı', () => fs.existsSync(json));
  assert.deepEqual(JSON.parse(fs.readFileSync(json, 'utf8')), [
    { N: 1, AD: 'bir, iki', TUTAR: 0.5 },
    { N: 2, AD: 'o\'nun "adı"', TUTAR: null },
    { N: 3, AD: 'üç', TUTAR: 12.25 },
  ]);

  const xlsx = path.join(ev, 'a.xlsx');
  cevaplar([xlsx]);
  await aktarMenusu('Excel (.xlsx)');
  await p.bekle('xlsx yazıldı', () => fs.existsSync(xlsx) && cevaplarBitti());
  await p.bekle('xlsx tamam', async () => (await mesajlar()).includes(`Saved: ${xlsx}`));
  const o = openpyxl(xlsx);
  assert.deepEqual(o.satirlar[1], { A2: ['n', 1], B2: ['s', 'bir, iki'], C2: ['n', 0.5] });
  assert.deepEqual(o.satirlar[2], { A3: ['n', 2], B3: ['s', 'o\'nun "adı"'] });

  // A cancelled dialog writes nothing and says so.
  cevaplar([null]);
  await aktarMenusu('CSV (.csv)');
  await p.bekle('iptal', async () => (await metin(g('[data-alan="aktarim-durumu"]'))) === 'Export cancelled');
  await ekranGoruntusu('aktarma-iptal.png');
});

test('the INSERT dialog previews, saves the script, and the script inserts the same rows', async () => {
  await aktarMenusu('INSERT script (.sql)…');
  await p.bekle('insert diyaloğu', async () => (await metin('.insert-diyalogu')) !== null);
  await sayfa().click('[data-alan="insert-tablo"]', { clickCount: 3 });
  await sayfa().keyboard.type('AKTARMA_KOPYA');
  await p.bekle('önizleme', async () => ((await metin('[data-alan="insert-onizleme"]')) ?? '').startsWith('INSERT INTO AKTARMA_KOPYA '));
  await ekranGoruntusu('aktarma-insert.png');
  const sql = path.join(ev, 'a.sql');
  cevaplar([sql]);
  await sayfa().click('[data-eylem="insert-kaydet"]');
  await p.bekle('sql yazıldı', () => fs.existsSync(sql));
  await p.bekle('diyalog kapandı', async () => (await metin('.insert-diyalogu')) === null);
  const betik = fs.readFileSync(sql, 'utf8');
  assert.equal(betik.split('\n')[0], `INSERT INTO AKTARMA_KOPYA ("N", "AD", "TUTAR") VALUES (1, 'bir, iki', 0.5);`);

  const kopya = await p.cagir('ws_calistir', { baglanti: AD, ws: 90, sql: 'CREATE TABLE AKTARMA_KOPYA AS SELECT * FROM AKTARMA_DENEME WHERE 1 = 0', degiskenler: {} });
  assert.equal(kopya.basarili, true, JSON.stringify(kopya.govde));
  for (const ifade of betik.split('\n')) {
    const r = await p.cagir('ws_calistir', { baglanti: AD, ws: 90, sql: ifade.replace(/;$/, ''), degiskenler: {} });
    assert.equal(r.basarili, true, `${ifade}: ${JSON.stringify(r.govde)}`);
  }
  const karsi = await p.cagir('ws_calistir', {
    baglanti: AD,
    ws: 90,
    sql: 'select count(*) as n from (select n, ad, tutar from aktarma_kopya minus select n, ad, tutar from aktarma_deneme)',
    degiskenler: {},
  });
  assert.equal(karsi.basarili, true, JSON.stringify(karsi.govde));
  assert.equal(karsi.govde.satirlar[0].N, 0);
  await p.cagir('ws_rollback', { baglanti: AD, ws: 90 });
});

// The whole value of a binary cell as a worksheet result delivers it: in full, or by its token.
async function ikiliHex(d) {
  if (!d.kesildi) return d.hex;
  const r = await p.cagir('oracle_rpc', { metod: 'ikiliTamOku', params: { token: d.token } });
  assert.equal(r.basarili, true, JSON.stringify(r.govde));
  return Buffer.from(r.govde.taban64, 'base64').toString('hex').toUpperCase();
}

test('the INSERT script of a 5,000-byte BLOB appends it in three pieces and puts back the same bytes', async () => {
  const baytlar = Buffer.from(Array.from({ length: 5000 }, (_, i) => (i * 7) % 256));
  const hex = baytlar.toString('hex').toUpperCase();
  const parcalar = [hex.slice(0, 4000), hex.slice(4000, 8000), hex.slice(8000)];
  for (const sql of [
    'CREATE TABLE AKTARMA_BLOB (N NUMBER(10), B BLOB)',
    'CREATE TABLE AKTARMA_BLOB_KOPYA (N NUMBER(10), B BLOB)',
    `DECLARE\n  l1 BLOB;\nBEGIN\n  INSERT INTO AKTARMA_BLOB (N, B) VALUES (1, EMPTY_BLOB())\n  RETURNING B INTO l1;\n${parcalar.map((h) => `  DBMS_LOB.WRITEAPPEND(l1, ${h.length / 2}, HEXTORAW('${h}'));`).join('\n')}\nEND;`,
  ]) {
    const r = await p.cagir('ws_calistir', { baglanti: AD, ws: 91, sql, degiskenler: {} });
    assert.equal(r.basarili, true, `${sql.slice(0, 60)}: ${JSON.stringify(r.govde)}`);
  }
  assert.equal((await p.cagir('ws_commit', { baglanti: AD, ws: 91 })).basarili, true);

  await sorgula('select n, b from aktarma_blob', '1');
  await aktarMenusu('INSERT script (.sql)…');
  await p.bekle('insert diyaloğu', async () => (await metin('.insert-diyalogu')) !== null);
  await sayfa().click('[data-alan="insert-tablo"]', { clickCount: 3 });
  await sayfa().keyboard.type('AKTARMA_BLOB_KOPYA');
  const dosya = path.join(ev, 'blob.sql');
  cevaplar([dosya]);
  await sayfa().click('[data-eylem="insert-kaydet"]');
  await p.bekle('sql yazıldı', () => fs.existsSync(dosya));
  const betik = fs.readFileSync(dosya, 'utf8');
  assert.deepEqual(
    [...betik.matchAll(/DBMS_LOB\.WRITEAPPEND\(l1, (\d+), HEXTORAW\('([0-9A-F]+)'\)\);/g)].map((m) => [Number(m[1]), m[2]]),
    [[2000, parcalar[0]], [2000, parcalar[1]], [1000, parcalar[2]]],
  );

  // The script runs in the worksheet as a script and leaves its transaction open; committed,
  // the copy holds the same bytes for every session.
  const islemAcik = () => sayfa().evaluate(() => !document.querySelector('[data-eylem="ws-commit"]').disabled);
  assert.equal(await islemAcik(), false);
  await sayfa().evaluate((m) => window.__aktifEditor.getModel().setValue(m), betik);
  await sayfa().click('[data-eylem="ws-script"]');
  await p.bekle('betik çalıştı', islemAcik);
  await p.bekle('betik bitti', () => sayfa().evaluate(() => !document.querySelector('[data-eylem="ws-calistir"]').disabled));
  await sayfa().click('[data-eylem="ws-commit"]');
  await p.bekle('commit', async () => !(await islemAcik()));
  const kopya = await p.cagir('ws_calistir', { baglanti: AD, ws: 91, sql: 'select n, b from aktarma_blob_kopya', degiskenler: {} });
  assert.equal(kopya.basarili, true, JSON.stringify(kopya.govde));
  assert.equal(kopya.govde.satirlar.length, 1, 'the worksheet ran the block');
  assert.equal(kopya.govde.satirlar[0].N, 1);
  assert.equal(await ikiliHex(kopya.govde.satirlar[0].B), hex);
});

test('export all rows runs on the worksheet session and includes its uncommitted row', async () => {
  await sorgula("insert into aktarma_deneme values (99, 'bekleyen', 1)", null);
  await sorgula('select n, ad from aktarma_deneme order by n', '4');
  const hepsi = path.join(ev, 'hepsi.xlsx');
  cevaplar([hepsi]);
  await aktarMenusu('Export all (.xlsx, streamed)…');
  await p.bekle('bitti', async () => /rows exported to/.test((await metin('[data-alan="tumu-durum"]')) ?? ''));
  assert.equal(await metin('[data-alan="tumu-durum"]'), `4 rows exported to ${hepsi}`);
  assert.match(await metin('[data-alan="tumu-oturum"]'), /uncommitted changes are included/);
  await ekranGoruntusu('aktarma-tumu.png');
  const o = openpyxl(hepsi);
  assert.deepEqual(o.satirlar.at(-1), { A5: ['n', 99], B5: ['s', 'bekleyen'] });
  await sayfa().click('[data-eylem="tumu-tamam"]');
  await p.bekle('diyalog kapandı', async () => (await metin('.tumunu-aktar-diyalogu')) === null);

  // A cancelled file dialog ends it at once: no query, no file.
  cevaplar([null]);
  await aktarMenusu('Export all (.xlsx, streamed)…');
  await p.bekle('yanıt tüketildi', cevaplarBitti);
  await p.bekle('diyalog kapandı', async () => (await metin('.tumunu-aktar-diyalogu')) === null);
});

test('export all rows of a bound query runs it with the values the worksheet ran it with', async () => {
  await sayfa().evaluate(() => {
    const e = window.__aktifEditor;
    e.getModel().setValue('select n, ad from aktarma_deneme where n >= :alt and n < 50 order by n');
    e.setPosition({ lineNumber: 1, column: 1 });
  });
  await sayfa().click('[data-eylem="ws-calistir"]');
  await p.bekle('değişkenler diyaloğu', () => sayfa().evaluate(() => !!document.querySelector('.degiskenler-diyalogu')));
  const alan = (await sayfa().$$('.degisken-degeri'))[0];
  await alan.click({ clickCount: 3 });
  await sayfa().keyboard.press('Backspace');
  await alan.type('2');
  await sayfa().keyboard.press('Enter');
  await p.bekle('sonuç', async () => ((await metin(g('.izgara-satir-sayisi'))) ?? '').startsWith('2'));
  const bagli = path.join(ev, 'bagli.xlsx');
  cevaplar([bagli]);
  await aktarMenusu('Export all (.xlsx, streamed)…');
  await p.bekle('bitti', async () => /rows exported to/.test((await metin('[data-alan="tumu-durum"]')) ?? ''));
  assert.equal(await metin('[data-alan="tumu-durum"]'), `2 rows exported to ${bagli}`);
  const o = openpyxl(bagli);
  assert.deepEqual(o.satirlar.slice(1).map((r, i) => r[`A${i + 2}`]), [['n', 2], ['n', 3]]);
  await sayfa().click('[data-eylem="tumu-tamam"]');
  await p.bekle('diyalog kapandı', async () => (await metin('.tumunu-aktar-diyalogu')) === null);
});

test('a second export cancelled midway leaves no file', async () => {
  const olustur = await p.cagir('ws_calistir', { baglanti: AD, ws: 91, sql: 'CREATE TABLE AKTARMA_COK (N NUMBER(10), AD VARCHAR2(20))', degiskenler: {} });
  assert.equal(olustur.basarili, true, JSON.stringify(olustur.govde));
  const satirlar = Array.from({ length: 12000 }, (_, i) => [i + 1, `satır ${i + 1}`]);
  const doldur = await p.cagir('veri_ice_aktar', { baglanti: AD, sql: 'INSERT INTO "HR"."AKTARMA_COK" ("N", "AD") VALUES (:1, :2)', satirlar });
  assert.equal(doldur.basarili, true, JSON.stringify(doldur.govde));
  await sorgula('select n, ad from aktarma_cok order by n', null);

  // The first export of it runs through.
  const ilk = path.join(ev, 'cok-1.xlsx');
  cevaplar([ilk]);
  await aktarMenusu('Export all (.xlsx, streamed)…');
  await p.bekle('ilk bitti', async () => /rows exported to/.test((await metin('[data-alan="tumu-durum"]')) ?? ''));
  assert.equal(await metin('[data-alan="tumu-durum"]'), `12,000 rows exported to ${ilk}`);
  await sayfa().click('[data-eylem="tumu-tamam"]');
  await p.bekle('diyalog kapandı', async () => (await metin('.tumunu-aktar-diyalogu')) === null);

  // The second one is slowed down on the server, so Cancel lands between two blocks of rows.
  kurallar([{ id: 'yavas', tur: 'gecikme', oturum: `${AD}::ws1`, ms: 1500, kez: 0 }]);
  const ikinci = path.join(ev, 'cok-2.xlsx');
  cevaplar([ikinci]);
  await aktarMenusu('Export all (.xlsx, streamed)…');
  await p.bekle('ilk blok yazıldı', async () => (await metin('[data-alan="tumu-durum"]')) === '5,000 rows written…');
  assert.equal(fs.existsSync(ikinci), false, 'the file takes its name only once it is complete');
  assert.equal(gecicileri(ikinci).length, 1, 'the rows go to a temporary file beside it');
  await sayfa().click('[data-eylem="tumu-vazgec"]');
  await p.bekle('iptal', async () => (await metin('[data-alan="tumu-durum"]')) === 'Cancelled — partial file discarded');
  kurallar([]);
  assert.equal(fs.existsSync(ikinci), false, 'the partial file is gone');
  assert.deepEqual(gecicileri(ikinci), [], 'and its temporary file');
  assert.equal(fs.existsSync(ilk), true, 'the first export is untouched');
  await ekranGoruntusu('aktarma-tumu-iptal.png');
  await sayfa().click('[data-eylem="tumu-tamam"]');
  await p.bekle('diyalog kapandı', async () => (await metin('.tumunu-aktar-diyalogu')) === null);

  // Cancelled while it would replace the first file: that file stays as it was.
  const onceki = fs.readFileSync(ilk);
  kurallar([{ id: 'yavas2', tur: 'gecikme', oturum: `${AD}::ws1`, ms: 1500, kez: 0 }]);
  cevaplar([ilk]);
  await aktarMenusu('Export all (.xlsx, streamed)…');
  await p.bekle('ilk blok yeniden', async () => (await metin('[data-alan="tumu-durum"]')) === '5,000 rows written…');
  await sayfa().click('[data-eylem="tumu-vazgec"]');
  await p.bekle('iptal yeniden', async () => (await metin('[data-alan="tumu-durum"]')) === 'Cancelled — partial file discarded');
  kurallar([]);
  assert.ok(fs.readFileSync(ilk).equals(onceki), 'the replaced file has its old bytes');
  assert.deepEqual(gecicileri(ilk), []);
  await sayfa().click('[data-eylem="tumu-tamam"]');
  await p.bekle('diyalog kapandı', async () => (await metin('.tumunu-aktar-diyalogu')) === null);
});

test('a page cannot export over the program\'s own files or a path no dialog gave', async () => {
  const veri = path.join(ev, '.local/share/Tessaravondel');
  const baglantilar = fs.readFileSync(path.join(veri, 'baglantilar.json'));
  for (const yol of [path.join(veri, 'baglantilar.json'), path.join(ev, '.bashrc'), 'abc']) {
    const r = await p.cagir('disa_aktar_baslat', { yol, kolonlar: ['A'], tipler: null });
    assert.equal(r.basarili, false, yol);
    assert.match(r.govde, /was not written/, yol);
    assert.equal((await p.cagir('disa_aktar_iptal')).basarili, true);
  }
  assert.ok(fs.readFileSync(path.join(veri, 'baglantilar.json')).equals(baglantilar), 'the connections are untouched');
  assert.equal(fs.existsSync(path.join(ev, 'abc')), false);
});

// The temporary files an export to this target has beside it.
const gecicileri = (hedef) =>
  fs.readdirSync(path.dirname(hedef)).filter((a) => a.startsWith(`.${path.basename(hedef)}.`) && a.endsWith('.tmp'));

// The grid's text of a null cell.
const BOS = '(null)';
const hucre = (satir, kolon) => g(`[role="gridcell"][data-satir="${satir}"][data-kolon="${kolon}"]`);
const hucreler = (kolon) =>
  sayfa().evaluate((s) => [...document.querySelectorAll(s)].sort((a, b) => a.dataset.satir - b.dataset.satir).map((e) => e.textContent), g(`[role="gridcell"][data-kolon="${kolon}"]`));
const dugme = (eylem) => metin(g(`[data-eylem="${eylem}"]`));
const editorAcik = async () => (await sayfa().$('[data-alan="hucre-editoru"]')) !== null;

async function hucreyiDuzenle(satir, kolon, yeni, tus) {
  await sayfa().click(hucre(satir, kolon), { clickCount: 2 });
  await p.bekle('hücre editörü', editorAcik);
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.press('KeyA');
  await sayfa().keyboard.up('Control');
  await sayfa().keyboard.type(yeni);
  if (tus === 'Shift+Tab') {
    await sayfa().keyboard.down('Shift');
    await sayfa().keyboard.press('Tab');
    await sayfa().keyboard.up('Shift');
  } else await sayfa().keyboard.press(tus);
  await p.bekle('editör kapandı', async () => !(await editorAcik()));
}

async function hucreMenusu(satir, kolon, oge) {
  const kutu = await (await sayfa().$(hucre(satir, kolon))).boundingBox();
  await sayfa().mouse.click(kutu.x + 5, kutu.y + 5, { button: 'right' });
  await p.bekle('hücre menüsü', async () => (await metin('.izgara-menu[data-menu="hucre"]')) !== null);
  await sayfa().evaluate((o) => [...document.querySelectorAll('.izgara-menu button')].find((b) => b.textContent === o).click(), oge);
}

const guncelleOnayi = () => metin('.guncelleme-onay [data-alan="guncelle-ifadeler"]');
async function onayla() {
  await sayfa().click('[data-eylem="guncelle-calistir"]');
  await p.bekle('onay kapandı', async () => (await guncelleOnayi()) === null);
}
const baskaOturum = async () => {
  const r = await p.cagir('ws_calistir', { baglanti: AD, ws: 92, sql: 'select n, ad from aktarma_duzen order by n', degiskenler: {} });
  assert.equal(r.basarili, true, JSON.stringify(r.govde));
  return r.govde.satirlar.map((s) => [s.N, s.AD]);
};

test('edit mode: change, paste, delete, apply in the open transaction, roll back', async () => {
  // The earlier test leaves its row uncommitted: start from a settled transaction.
  if (!(await sayfa().evaluate(() => document.querySelector('[data-eylem="ws-rollback"]').disabled))) {
    await sayfa().click('[data-eylem="ws-rollback"]');
    await p.bekle('rollback', () => sayfa().evaluate(() => document.querySelector('[data-eylem="ws-rollback"]').disabled));
  }
  for (const sql of ['CREATE TABLE AKTARMA_DUZEN (N NUMBER(10), AD VARCHAR2(40))', "INSERT INTO AKTARMA_DUZEN VALUES (1, 'bir')", "INSERT INTO AKTARMA_DUZEN VALUES (2, 'iki')", "INSERT INTO AKTARMA_DUZEN VALUES (3, 'uc')"]) {
    const r = await p.cagir('ws_calistir', { baglanti: AD, ws: 92, sql, degiskenler: {} });
    assert.equal(r.basarili, true, `${sql}: ${JSON.stringify(r.govde)}`);
  }
  assert.equal((await p.cagir('ws_commit', { baglanti: AD, ws: 92 })).basarili, true);
  const ilk = [[1, 'bir'], [2, 'iki'], [3, 'uc']];

  // A query of chosen columns has no lock; a locking one of chosen columns has one that stays shut.
  await sorgula('select n, ad from aktarma_duzen order by n', '3');
  assert.equal(await dugme('kilit-ac'), null);
  await sorgula('select n, ad from aktarma_duzen for update', '3');
  assert.equal(await sayfa().evaluate((s) => document.querySelector(s)?.disabled, g('[data-eylem="kilit-ac"]')), true);

  await sorgula('select * from aktarma_duzen order by n', '3');
  await sayfa().click(g('[data-eylem="kilit-ac"]'));
  await p.bekle('düzenleme kipi', async () => (await dugme('kilit-kapat')) !== null);
  // The ROWID column stays hidden; one empty row waits at the end.
  assert.deepEqual(await hucreler(1), ['bir', 'iki', 'uc', BOS]);
  assert.equal(await metin(g('.izgara-baslik')), 'NAD');

  // Enter stores, Escape discards, Tab stores and moves on; the loaded text again is no change.
  await hucreyiDuzenle(0, 1, 'BIR', 'Enter');
  assert.equal(await dugme('duzenleme-uygula'), 'Apply (1)');
  assert.match(await sayfa().$eval(hucre(0, 1), (e) => e.className), /degisti/);
  await hucreyiDuzenle(1, 1, 'yok', 'Escape');
  assert.equal(await metin(hucre(1, 1)), 'iki');
  await hucreyiDuzenle(1, 1, 'IKI', 'Tab');
  assert.equal(await dugme('duzenleme-uygula'), 'Apply (2)');
  assert.equal(await sayfa().$eval(hucre(2, 0), (e) => e.getAttribute('aria-selected')), 'true', 'Tab moved to the next row');
  await hucreMenusu(1, 1, 'Edit cell');
  await p.bekle('menüden editör', editorAcik);
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.press('KeyA');
  await sayfa().keyboard.up('Control');
  await sayfa().keyboard.type('iki');
  await sayfa().keyboard.down('Shift');
  await sayfa().keyboard.press('Tab');
  await sayfa().keyboard.up('Shift');
  await p.bekle('geri alınan değişiklik', async () => (await dugme('duzenleme-uygula')) === 'Apply (1)');
  assert.equal(await sayfa().$eval(hucre(1, 0), (e) => e.getAttribute('aria-selected')), 'true', 'Shift+Tab moved back');

  // + Row first hands out the empty row, then appends another; Discard drops both and the change.
  await sayfa().click(g('[data-eylem="satir-ekle"]'));
  await p.bekle('boş satır seçildi', () => sayfa().$eval(hucre(3, 0), (e) => e.getAttribute('aria-selected') === 'true'));
  await sayfa().click(g('[data-eylem="satir-ekle"]'));
  await p.bekle('satır eklendi', async () => (await hucreler(1)).length === 5);
  await sayfa().click(g('[data-eylem="duzenleme-vazgec"]'));
  await p.bekle('vazgeçildi', async () => (await dugme('duzenleme-uygula')) === null && (await hucreler(1)).length === 4);
  assert.deepEqual(await hucreler(1), ['bir', 'iki', 'uc', BOS]);

  await hucreyiDuzenle(0, 1, 'BIR', 'Enter');
  // Pasted lines with the header line of the displayed columns become two new rows.
  await sayfa().evaluate(() => navigator.clipboard.writeText('N\tAD\r\n10\tON\r\n11\t"on\tbir"\r\n'));
  await sayfa().click(hucre(0, 0));
  // Ctrl+V as the window's keyboard sends it: the key with its editing command.
  await sayfa().keyboard.down('Control');
  await sayfa().keyboard.press('KeyV', { commands: ['Paste'] });
  await sayfa().keyboard.up('Control');
  await p.bekle('yapıştırıldı', async () => (await hucreler(0)).length === 6);
  assert.deepEqual(await hucreler(0), ['1', '2', '3', '10', '11', BOS]);
  assert.deepEqual(await hucreler(1), ['BIR', 'iki', 'uc', 'ON', 'on\tbir', BOS]);
  assert.equal(await dugme('duzenleme-uygula'), 'Apply (5)');
  // A new row leaves at once, without a statement.
  await hucreMenusu(4, 1, 'Delete rows (1)');
  await p.bekle('yeni satır silindi', async () => (await hucreler(0)).length === 5);
  assert.equal(await guncelleOnayi(), null);
  assert.equal(await dugme('duzenleme-uygula'), 'Apply (3)');
  await ekranGoruntusu('aktarma-duzenleme.png');

  await sayfa().click(g('[data-eylem="duzenleme-uygula"]'));
  await p.bekle('onay', async () => (await guncelleOnayi()) !== null);
  assert.equal(await metin('.guncelleme-onay .diyalog-baslik h2'), `Apply changes — ${AD}`);
  assert.match(await guncelleOnayi(), /^UPDATE aktarma_duzen SET\n {4}"AD" = 'BIR'\nWHERE ROWID = '[^']+';\n\nINSERT INTO aktarma_duzen \("N", "AD"\)\nVALUES \(10, 'ON'\);$/);
  await ekranGoruntusu('aktarma-guncelleme-onayi.png');
  await onayla();
  // The INSERT brings the rows back from the session, the new one with its ROWID.
  await p.bekle('yeniden yüklendi', async () => JSON.stringify(await hucreler(1)) === JSON.stringify(['BIR', 'iki', 'uc', 'ON', BOS]));
  // The pending changes are cleared in the step after the rows are shown again.
  await p.bekle('bekleyen değişiklik kalmadı', async () => (await dugme('duzenleme-uygula')) === null);
  assert.equal(await metin('.ws-rozet.islem-acik'), 'Transaction open · 2 rows');
  assert.deepEqual(await baskaOturum(), ilk, 'nothing is committed');

  // A table row's deletion goes through the confirmation.
  await hucreMenusu(2, 0, 'Delete rows (1)');
  await p.bekle('silme onayı', async () => /^DELETE FROM aktarma_duzen\nWHERE ROWID = '[^']+';$/.test((await guncelleOnayi()) ?? ''));
  await onayla();
  await p.bekle('silindi', async () => JSON.stringify(await hucreler(0)) === JSON.stringify(['1', '2', '10', BOS]));
  await p.bekle('silindi mesajı', async () => (await mesajlar()).includes('1 row deleted (not committed yet)'));
  assert.equal(await metin('.ws-rozet.islem-acik'), 'Transaction open · 3 rows');

  // A value the column cannot take fails inside the dialog, which stays open; the change stays
  // pending. The change before it has run: given up there, it is settled, not run again.
  await hucreyiDuzenle(0, 1, 'once', 'Enter');
  await hucreyiDuzenle(1, 0, 'bir', 'Enter');
  await sayfa().click(g('[data-eylem="duzenleme-uygula"]'));
  await p.bekle('onay', async () => /"N" = 'bir'/.test((await guncelleOnayi()) ?? ''));
  await sayfa().click('[data-eylem="guncelle-calistir"]');
  await p.bekle('hata diyalogda', async () => /^ORA-\d{5}/.test((await metin('[data-alan="guncelle-hata"]')) ?? ''));
  assert.notEqual(await guncelleOnayi(), null);
  await sayfa().click('[data-eylem="guncelle-vazgec"]');
  await p.bekle('onay kapandı', async () => (await guncelleOnayi()) === null);
  assert.equal(await dugme('duzenleme-uygula'), 'Apply (1)');
  assert.equal((await hucreler(1))[0], 'once');
  assert.equal(await metin('.ws-rozet.islem-acik'), 'Transaction open · 4 rows');
  await sayfa().click(g('[data-eylem="duzenleme-vazgec"]'));
  await p.bekle('vazgeçildi', async () => (await dugme('duzenleme-uygula')) === null);

  // Leaving edit mode with a pending change asks first; cancelled, edit mode stays.
  await hucreyiDuzenle(1, 1, 'X', 'Enter');
  await sayfa().click(g('[data-eylem="kilit-kapat"]'));
  await p.bekle('çıkış onayı', async () => /^UPDATE aktarma_duzen SET\n {4}"AD" = 'X'/.test((await guncelleOnayi()) ?? ''));
  await sayfa().click('[data-eylem="guncelle-vazgec"]');
  await p.bekle('onay kapandı', async () => (await guncelleOnayi()) === null);
  assert.equal(await dugme('duzenleme-uygula'), 'Apply (1)');
  await sayfa().click(g('[data-eylem="duzenleme-vazgec"]'));
  await p.bekle('vazgeçildi', async () => (await dugme('duzenleme-uygula')) === null);
  await sayfa().click(g('[data-eylem="kilit-kapat"]'));
  await p.bekle('düzenleme bitti', async () => (await dugme('kilit-ac')) !== null);
  assert.deepEqual(await hucreler(1), ['once', 'iki', 'ON']);

  await sayfa().click('[data-eylem="ws-rollback"]');
  await p.bekle('rollback', async () => (await metin('.ws-rozet.islem-acik')) === null);
  await sorgula('select * from aktarma_duzen order by n', '3');
  assert.deepEqual(await hucreler(1), ['bir', 'iki', 'uc']);
  assert.deepEqual(await baskaOturum(), ilk);
});
