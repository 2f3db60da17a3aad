// End to end, in the main window: the left panel's Bookmarks box lists a bookmark set with the
// keyboard and takes the cursor back to it from another tab; Go to Line opens the editor's box
// while the focus is elsewhere; the bottom-panel key shows and hides the bottom panel.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

let p;
let ev;

const sayfa = () => p.sayfa;
const seciliBaslik = () => sayfa().evaluate(() => document.querySelector('[role="tablist"] [aria-selected="true"] .sekme-baslik')?.textContent ?? null);
const imlecSatiri = () => sayfa().evaluate(() => window.__aktifEditor?.getPosition()?.lineNumber ?? null);
const kutu = '[data-kutu="yerimleri"]';

async function tus(anahtar, ...degistiriciler) {
  for (const d of degistiriciler) await sayfa().keyboard.down(d);
  await sayfa().keyboard.press(anahtar);
  for (const d of [...degistiriciler].reverse()) await sayfa().keyboard.up(d);
}

/** The shown worksheet's editor holds the text, the cursor at the start of a line, and the focus. */
async function yaz(icerik, satir) {
  await p.bekle('görünen editör', () => sayfa().evaluate(() => !!window.__aktifEditor?.getDomNode()?.closest('.sekme-bolmesi:not([hidden])')));
  await sayfa().evaluate(
    (icerik, satir) => {
      const e = window.__aktifEditor;
      e.getModel().setValue(icerik);
      e.setPosition({ lineNumber: satir, column: 1 });
      e.focus();
    },
    icerik,
    satir,
  );
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
});

after(async () => {
  await p?.kapat();
});

test('a bookmark set with Ctrl+F2 is listed in the Bookmarks box, and its row takes the cursor back to it from another tab', async () => {
  const satirlar = Array.from({ length: 20 }, (_, i) => `select ${i + 1} as n from dual;`).join('\n');
  await yaz(satirlar, 12);
  const ilk = await seciliBaslik();
  await tus('F2', 'Control');
  // the box is closed until its menu item opens it
  assert.equal(await sayfa().evaluate((k) => document.querySelector(`${k} .sp-kutu-ac`)?.getAttribute('aria-expanded'), kutu), 'false');
  await menuSec(sayfa(), 'panel-yerimleri');
  const satir = `${kutu} .sp-yer-imi[data-satir="12"]`;
  await p.bekle('yer imi satırı', () => sayfa().evaluate((s) => !!document.querySelector(s), satir));
  assert.deepEqual(
    await sayfa().evaluate((k) => [...document.querySelectorAll(`${k} [data-yer-imi-anahtari]`)].map((g) => [g.querySelector('.sp-yer-imi-grup')?.textContent, g.querySelector('.sp-yer-imi')?.textContent]), kutu),
    [[ilk, '12select 12 as n from dual;']],
  );
  await sayfa().screenshot({ path: path.join(CIKTI, 'sekmeler-yer-imleri.png') });
  // elsewhere: another worksheet, its cursor on its first line
  await menuSec(sayfa(), 'yeni-worksheet');
  await p.bekle('yeni worksheet', async () => (await seciliBaslik()) !== ilk);
  await sayfa().click(satir);
  await p.bekle('ilk worksheet görünür', async () => (await seciliBaslik()) === ilk);
  await p.bekle('imleç 12. satırda', async () => (await imlecSatiri()) === 12);
  // the box follows the store: the bookmark toggled off on that line leaves it empty
  await tus('F2', 'Control');
  await p.bekle('boş kutu', () => sayfa().evaluate((k) => document.querySelector(`${k} .sp-bos`)?.textContent?.startsWith('No bookmarks') ?? false, kutu));
  await menuSec(sayfa(), 'gorunum-panel-yerimleri');
  await p.bekle('kutu kapandı', () => sayfa().evaluate((k) => document.querySelector(`${k} .sp-kutu-ac`)?.getAttribute('aria-expanded') === 'false', kutu));
});

test("Ctrl+G with a worksheet in view and the focus outside its editor opens the editor's go-to-line box", async () => {
  await yaz(Array.from({ length: 30 }, (_, i) => `-- ${i + 1}`).join('\n'), 1);
  await sayfa().evaluate(() => document.querySelector('[data-kutu="worksheets"] .sp-kutu-ac').focus());
  await tus('g', 'Control');
  await p.bekle('satıra git kutusu', () => sayfa().evaluate(() => !!document.querySelector('.quick-input-widget:not([style*="display: none"]) input')));
  await sayfa().keyboard.type('25');
  await tus('Enter');
  await p.bekle('imleç 25. satırda', async () => (await imlecSatiri()) === 25);
});

test('Ctrl+J hides and shows the bottom panel, once also when the native menu reports the same press', async () => {
  const panel = () => sayfa().evaluate(() => !!document.querySelector('.alt-panel'));
  await yaz('select 1 from dual', 1);
  assert.equal(await panel(), true);
  // the menu's accelerator and the page's key both arrive for one press: one toggle
  await Promise.all([menuSec(sayfa(), 'alt-panel'), tus('j', 'Control')]);
  await p.bekle('alt panel gizli', async () => !(await panel()));
  await tus('j', 'Control');
  await p.bekle('alt panel görünür', panel);
  // the same outside the editor
  await sayfa().evaluate(() => document.activeElement?.blur());
  await tus('j', 'Control');
  await p.bekle('alt panel gizli', async () => !(await panel()));
  await tus('j', 'Control');
  await p.bekle('alt panel görünür', panel);
});
