// End to end: what the tab strip brings back when the main window's page loads again — a
// restored worksheet whose connection was deleted meanwhile lets go of it once the definitions
// are read, and the panel tabs survive the reload of a language change even with restoring off.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, ayarlariDegistir, baglantilariEkle, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
let ev;
const HR = `SG${process.pid}-HR`;
const SILINEN = `SG${process.pid}-SILINEN`;

const sayfa = () => p.sayfa;
const hepsi = (secici) => sayfa().evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
const basliklar = () => hepsi('[role="tablist"] .sekme-baslik');
const seciliBaslik = () => sayfa().evaluate(() => document.querySelector('[role="tablist"] [aria-selected="true"] .sekme-baslik')?.textContent ?? null);
const gorunen = (secici) => `.sekme-bolmesi:not([hidden]) ${secici}`;
const sekmeyeTikla = (baslik) =>
  sayfa().evaluate(
    (b) => [...document.querySelectorAll('[role="tablist"] .sekme')].find((s) => s.querySelector('.sekme-baslik')?.textContent === b)?.querySelector('[role="tab"]')?.click(),
    baslik,
  );

/** Waits for the page that follows a reload: the old one carried a mark the new one lacks. */
async function yeniSayfayiBekle() {
  await p.bekle('yeni sayfa', () => sayfa().evaluate(() => window.__eskiSayfa !== true && !!document.querySelector('[role="tablist"] .sekme')).catch(() => false), 60000);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
});

after(async () => {
  await p?.kapat();
});

test('a restored worksheet whose connection no longer exists lets go of it and says so; one whose connection exists keeps offering it', async () => {
  const liste = [
    { tur: 'worksheet', baslik: 'Eski', icerik: 'select 1 from dual', baglanti: SILINEN, wsId: 5 },
    { tur: 'worksheet', baslik: 'Duran', icerik: 'select 2 from dual', baglanti: HR, wsId: 6 },
    { tur: 'dba', baslik: 'DBA' },
  ];
  // The list is put in place as the page goes, after the page's own last write of its tabs: the
  // back end takes the writes in the order they were sent, and the new page reads after them.
  await sayfa().evaluate(async (l) => {
    window.__eskiSayfa = true;
    const kopru = await window.__tsvdlKopru;
    let yazildi = false;
    const yaz = () => {
      if (!yazildi) kopru.invoke(900001, 'kalici_yaz', JSON.stringify({ ad: 'acik-worksheetler', deger: l }));
      yazildi = true;
    };
    window.addEventListener('beforeunload', yaz);
    window.addEventListener('pagehide', yaz);
    location.reload();
  }, liste);
  await yeniSayfayiBekle();
  await p.bekle('sekmeler geri', async () => (await basliklar()).length === 4);
  assert.deepEqual(await basliklar(), ['Welcome', 'Eski', 'Duran', 'DBA']);
  await p.bekle('yeniden atandı mesajı', async () =>
    (await hepsi('.alt-mesaj .alt-metin')).includes(`Eski: the connection ${SILINEN} no longer exists; choose another one.`),
  );
  assert.equal((await hepsi('.alt-mesaj .alt-metin')).filter((m) => /no longer exists/.test(m)).length, 1);
  await sekmeyeTikla('Eski');
  await p.bekle('Eski görünür', async () => (await seciliBaslik()) === 'Eski');
  assert.equal(await sayfa().evaluate((s) => !!document.querySelector(s), gorunen('[data-eylem="ws-oneri"]')), false);
  await sekmeyeTikla('Duran');
  await p.bekle('Duran görünür', async () => (await seciliBaslik()) === 'Duran');
  await p.bekle('bağlan önerisi', () => sayfa().evaluate((s) => !!document.querySelector(s), gorunen('[data-eylem="ws-oneri"]')));
});

test('the panel tabs and the active one come back after the reload of a language change, with restoring off', async () => {
  await sekmeyeTikla('DBA');
  await p.bekle('DBA görünür', async () => (await seciliBaslik()) === 'DBA');
  await ayarlariDegistir(p, { oturumGeriYukle: false });
  await sayfa().evaluate(async () => {
    window.__eskiSayfa = true;
    const kopru = await window.__tsvdlKopru;
    await new Promise((coz) => kopru.olayYay('ay-yeniden-yukle', 'null', 'main', coz));
  });
  await yeniSayfayiBekle();
  await p.bekle('panel geri', async () => (await basliklar()).includes('DBA'));
  // Restoring is off: the worksheets stay behind, the window opens a fresh one, the panel is back.
  assert.deepEqual(await basliklar(), ['Welcome', 'Worksheet 1', 'DBA']);
  assert.equal(await seciliBaslik(), 'DBA');
  await sayfa().screenshot({ path: path.join(CIKTI, 'sekmeler-panel-geri.png') });
});
