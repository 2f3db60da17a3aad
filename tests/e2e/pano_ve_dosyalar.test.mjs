// End to end: the clipboard is there for the program's own pages and for nobody else, the web
// view keeps its files beside the logs, not in the data home beside the data folder, and the
// settings go out and come back in through the real clipboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

let p;

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  p = await programiBaslat();
  // The asynchronous clipboard answers only a focused document.
  assert.equal(await p.slot('pencereIslem', 'odakla', ''), '');
  await p.sayfa.focus('body');
});

after(async () => {
  await p?.kapat();
});

// Every file under kok, as paths relative to it.
function dosyalar(kok) {
  if (!fs.existsSync(kok)) return [];
  return fs.readdirSync(kok, { recursive: true }).filter((g) => fs.statSync(path.join(kok, g)).isFile());
}

test('a page of the program writes and reads the clipboard', async () => {
  const metin = `e2e pano ${process.pid} çğü`;
  const r = await p.sayfa.evaluate(async (metin) => {
    try {
      await navigator.clipboard.writeText(metin);
      return { okunan: await navigator.clipboard.readText() };
    } catch (e) {
      return { hata: `${e.name}: ${e.message}` };
    }
  }, metin);
  assert.deepEqual(r, { okunan: metin });
});

test('a document of another origin inside the page reaches no clipboard', async () => {
  await p.sayfa.evaluate(() => navigator.clipboard.writeText('bizim'));
  // A sandboxed frame has an origin of its own. It is given the focus before it tries, so that
  // what refuses it is the origin, not a missing focus.
  const sonuc = await p.sayfa.evaluate(
    () =>
      new Promise((coz) => {
        const f = document.createElement('iframe');
        window.addEventListener('message', function dinle(o) {
          if (o.source !== f.contentWindow) return;
          if (o.data === 'hazir') {
            f.focus();
            f.contentWindow.postMessage('yaz', '*');
            return;
          }
          window.removeEventListener('message', dinle);
          coz(String(o.data));
        });
        f.setAttribute('sandbox', 'allow-scripts');
        f.srcdoc =
          '<body><script>addEventListener("message", () => {' +
          'if (!document.hasFocus()) return parent.postMessage("odaksiz", "*");' +
          'navigator.clipboard.writeText("yabanci").then(' +
          '() => parent.postMessage("yazdi", "*"), (e) => parent.postMessage("red " + e.name, "*")); });' +
          'parent.postMessage("hazir", "*");</script></body>';
        document.body.appendChild(f);
      }),
  );
  assert.equal(sonuc, 'red NotAllowedError');
  assert.equal(await p.sayfa.evaluate(() => navigator.clipboard.readText()), 'bizim', 'the clipboard kept ours');
});

test('the web view writes nothing under the data home outside the data folder', async () => {
  const veriEvi = path.join(p.ev, '.local', 'share');
  // The web view has stored something by now (local storage of the page, its preferences).
  await p.sayfa.evaluate(() => localStorage.setItem('e2e-dosyalar', '1'));
  // The data folder is the one folder of ours there.
  const disarida = dosyalar(veriEvi).filter((g) => !g.startsWith(`Tessaravondel${path.sep}`));
  assert.deepEqual(disarida, []);
  const durum = path.join(p.ev, '.local', 'state', 'com.orvantel.tessaravondel');
  assert.ok(dosyalar(durum).some((g) => g.startsWith(`webview${path.sep}`)), dosyalar(durum).join('\n'));
});

test('Export then Import through the real clipboard round-trips the settings', async () => {
  await kosullariKabulEt(p.sayfa);
  await p.sayfa.click('[data-eylem="ayarlar"]');
  const ayarlar = await pencereSayfasi(p.tarayici, 'ayarlar');
  await p.bekle('ayarlar penceresi', () => ayarlar.evaluate(() => !!document.querySelector('.ayarlar-penceresi')));
  const vurgu = () => ayarlar.evaluate(() => JSON.parse(localStorage.getItem('ayarlar') ?? '{}').vurguRengi);
  const dugme = (metin) =>
    ayarlar.evaluate((metin) => [...document.querySelectorAll('.ayarlar-altlik button')].find((b) => b.textContent === metin).click(), metin);
  const uyari = () => ayarlar.evaluate(() => document.querySelector('.ayarlar-penceresi [role="alert"]')?.textContent ?? null);

  await ayarlar.click('.vurgu-ornegi[data-vurgu="mor"]');
  await p.bekle('mor', async () => (await vurgu()) === 'mor');
  await dugme('Export');
  const kopyalandi = () => p.sayfa.evaluate(() => document.body.innerText.includes('Settings copied to the clipboard.'));
  await p.bekle('dışa aktarıldı ya da uyarı', async () => (await kopyalandi()) || (await uyari()) !== null);
  assert.equal(await uyari(), null, 'the export reached the clipboard');

  await ayarlar.click('.vurgu-ornegi[data-vurgu="yesil"]');
  await p.bekle('yeşil', async () => (await vurgu()) === 'yesil');
  await dugme('Import');
  await p.bekle('içe aktarma kutusu', () => ayarlar.evaluate(() => !!document.querySelector('.ice-aktarma-paneli')));
  assert.equal(await uyari(), null, 'the clipboard was read');
  const okunan = await ayarlar.evaluate(() => document.querySelector('.ice-aktarma-paneli textarea').value);
  assert.equal(JSON.parse(okunan).vurguRengi, 'mor');
  await ayarlar.evaluate(() => [...document.querySelectorAll('.ice-aktarma-paneli button')].find((b) => b.textContent === 'Apply').click());
  await p.bekle('mor geri geldi', async () => (await vurgu()) === 'mor');
  await p.bekle('ana pencerede mor', () => p.sayfa.evaluate(() => document.documentElement.getAttribute('data-vurgu') === 'mor'));
});
