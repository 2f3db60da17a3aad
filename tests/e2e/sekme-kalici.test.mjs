// End to end: what the open tabs keep in the data folder — a text typed a moment before the
// program is killed, a start over ten thousand saved tabs, and the tabs an earlier version kept
// in the web view's storage, moved once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, kalici, kosullariKabulEt, programiBaslat, veriKlasoru, yerelDepodaMi } from './destek.mjs';

let p;
let ev;

const sayfa = () => p.sayfa;
const hepsi = (secici) => sayfa().evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
const basliklar = () => hepsi('[role="tablist"] .sekme-baslik');
const seciliBaslik = () => sayfa().evaluate(() => document.querySelector('[role="tablist"] [aria-selected="true"] .sekme-baslik')?.textContent ?? null);
const mesajlar = () => hepsi('.alt-mesaj .alt-metin');
const sekmeyeTikla = (baslik) =>
  sayfa().evaluate(
    (b) => [...document.querySelectorAll('[role="tablist"] .sekme')].find((s) => s.querySelector('.sekme-baslik')?.textContent === b)?.querySelector('[role="tab"]')?.click(),
    baslik,
  );
const editorGorunur = () => sayfa().evaluate(() => !!window.__aktifEditor?.getDomNode()?.closest('.sekme-bolmesi:not([hidden])'));
const editorMetni = async () => ((await editorGorunur()) ? sayfa().evaluate(() => window.__aktifEditor.getModel().getValue()) : null);
const kayitliListe = () => kalici(ev, 'acik-worksheetler') ?? [];
const listeDosyasi = () => path.join(veriKlasoru(ev), 'acik-worksheetler.json');

/** Puts the cursor at the end of the visible worksheet's editor and types there. */
async function yaz(metin) {
  await p.bekle('görünen editör', editorGorunur);
  await sayfa().evaluate(() => {
    const e = window.__aktifEditor;
    e.setPosition(e.getModel().getFullModelRange().getEndPosition());
    e.focus();
  });
  await p.bekle('editörde odak', () => sayfa().evaluate(() => !!document.activeElement?.closest('.sekme-bolmesi:not([hidden]) .monaco-editor')));
  await sayfa().keyboard.type(metin);
}

/** Ends the program as a crash would: at once, nothing of it runs on. */
async function oldur() {
  await p.tarayici.disconnect().catch(() => undefined);
  p.surec.kill('SIGKILL');
  const { sinyal } = await p.cikis;
  assert.equal(sinyal, 'SIGKILL');
}

async function yenidenBaslat() {
  p = await programiBaslat({ ev });
  await p.bekle('şerit', () => sayfa().evaluate(() => !!document.querySelector('[role="tablist"] .sekme')).catch(() => false));
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev });
  await kosullariKabulEt(p.sayfa);
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
  // The acceptance lives in the web view's storage, which reaches the disk seconds after it is
  // set: killed before that, every restart below would stop at the terms, with no tab strip.
  await p.bekle('kabul diskte', () => yerelDepodaMi(p, 'kosullar-kabul'), 30000);
});

after(async () => {
  await p?.kapat();
});

test('a text typed in a worksheet is there after the program is killed a moment later', async () => {
  const yazilan = `select kalici_${process.pid} from dual -- ışık ğüş`;
  assert.equal(await seciliBaslik(), 'Worksheet 1');
  await yaz(yazilan);
  // The editor writes key words in capitals as they are typed: the text is what it shows.
  await p.bekle('ekranda', async () => (await editorMetni())?.toLowerCase() === yazilan.toLowerCase());
  const metin = await editorMetni();
  // Killed as soon as the data folder has the text: within a second of the last key.
  await p.bekle('diskte', async () => kayitliListe().some((k) => k.icerik === metin), 10000);
  await oldur();
  await yenidenBaslat();
  await p.bekle('sekmeler geri', async () => (await basliklar()).length === 2);
  assert.deepEqual(await basliklar(), ['Welcome', 'Worksheet 1']);
  await sekmeyeTikla('Worksheet 1');
  await p.bekle('metin geri', async () => (await editorMetni()) === metin);
});

test('a start over 10,000 saved tabs opens the first 200, says how many it left closed and keeps them saved', async () => {
  const kayitlar = Array.from({ length: 10000 }, (_, i) => ({
    tur: 'worksheet',
    baslik: `Sekme ${i + 1}`,
    icerik: `select ${i + 1} from dual`,
    baglanti: null,
    oneri: null,
    yol: null,
    sabit: false,
    kirli: false,
    wsId: i + 1,
  }));
  await oldur();
  fs.writeFileSync(listeDosyasi(), JSON.stringify(kayitlar));
  await yenidenBaslat();
  // A bound on the wait, not a measurement: the start used to run the page out of memory.
  await p.bekle('ilk 200 sekme', async () => (await basliklar()).length === 201, 60000);
  assert.deepEqual((await basliklar()).slice(0, 3), ['Welcome', 'Sekme 1', 'Sekme 2']);
  assert.equal((await basliklar()).at(-1), 'Sekme 200');
  await p.bekle('kapalı bırakılanlar', async () =>
    (await mesajlar()).includes('9,800 saved tabs were left closed: a start opens at most 200. They stay saved and open at a later start as other tabs are closed.'),
  );
  // No worksheet has an editor before it is shown; the one shown gets its own.
  assert.equal(await sayfa().evaluate(() => document.querySelectorAll('.sekme-govde .monaco-editor').length), 0);
  await sekmeyeTikla('Sekme 2');
  await p.bekle('Sekme 2 metni', async () => (await editorMetni()) === 'select 2 from dual');
  assert.equal(await sayfa().evaluate(() => document.querySelectorAll('.sekme-govde .monaco-editor').length), 1);
  await sayfa().screenshot({ path: path.join(CIKTI, 'sekme-kalici-10000.png') });
  // A change writes the open tabs with it and the closed ones after them, as they were.
  await yaz(' -- x');
  await p.bekle('değişiklik diskte', async () => kayitliListe()[1]?.icerik === 'select 2 from dual -- x', 10000);
  const yazilan = kayitliListe();
  assert.equal(yazilan.length, 10000);
  assert.deepEqual(yazilan.slice(200), kayitlar.slice(200));
  assert.deepEqual(
    yazilan.slice(0, 200).map((k) => k.baslik),
    kayitlar.slice(0, 200).map((k) => k.baslik),
  );
});

test('the tabs an earlier version kept in the web view storage move to the data folder once', async () => {
  const eski = [
    { tur: 'worksheet', baslik: 'eski.sql', icerik: 'select 7 from dual', wsId: 3 },
    { tur: 'dba', baslik: 'DBA' },
  ];
  // What an earlier version left: the list in the web view's storage and no file.
  await sayfa().evaluate((l) => localStorage.setItem('acik-worksheetler', JSON.stringify(l)), eski);
  fs.rmSync(listeDosyasi());
  await sayfa().reload();
  await p.bekle('eski sekmeler', async () => JSON.stringify(await basliklar().catch(() => [])) === JSON.stringify(['Welcome', 'eski.sql', 'DBA']), 60000);
  await p.bekle('dosyaya taşındı', async () => JSON.stringify(kayitliListe()) !== '[]' && fs.existsSync(listeDosyasi()));
  assert.deepEqual(kayitliListe(), eski);
  await p.bekle('eski yerinden silindi', () => sayfa().evaluate(() => localStorage.getItem('acik-worksheetler') === null));
  await sekmeyeTikla('eski.sql');
  await p.bekle('eski metin', async () => (await editorMetni()) === 'select 7 from dual');

  // Once only: a list left in the web view's storage again is not read while the file is there.
  await sayfa().evaluate(() => localStorage.setItem('acik-worksheetler', JSON.stringify([{ tur: 'worksheet', baslik: 'daha eski', icerik: 'x', wsId: 1 }])));
  await sayfa().reload();
  await p.bekle('dosyadaki sekmeler', async () => (await basliklar().catch(() => [])).length === 3, 60000);
  assert.deepEqual(await basliklar(), ['Welcome', 'eski.sql', 'DBA']);
  assert.deepEqual(kayitliListe(), eski);
});
