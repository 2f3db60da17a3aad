// End to end, in the main window: the left panel's Bookmarks box lists a bookmark set with the
// keyboard and takes the cursor back to it from another tab; a source's bookmark opens the tab of
// the connection it was set on, whichever is active; Go to Line opens the editor's box while the
// focus is elsewhere; the bottom-panel key shows and hides the bottom panel.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kalici, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// two connections to the simulated database, both as HR: the same package on each
const A = `E2E${process.pid}-YerImiA`;
const B = `E2E${process.pid}-YerImiB`;
const ORTAM = () => ({ NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') });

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
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL', '200'], {
    env: { ...process.env, ...ORTAM() },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
});

after(async () => {
  for (const ad of [A, B]) await p?.cagir('baglanti_sil', { ad }).catch(() => undefined);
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

test("a source's bookmark opens the tab of the connection it was set on, not the active one's", async () => {
  await baglantilariEkle(p, [
    { ad: A, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: B, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
  ]);
  const var_ = (s) => sayfa().evaluate((x) => !!document.querySelector(x), s);
  const aktifBaglanti = () => sayfa().evaluate(() => document.querySelector('.baglanti-secici .bs-ac')?.textContent ?? '');
  // the tabs as the window keeps them, written a moment after each change
  const kayitli = async () => kalici(ev, 'acik-worksheetler') ?? [];
  const kaynakSekmeleri = async () => (await kayitli()).filter((k) => k.tur === 'kaynak').map((k) => [k.baslik, k.baglanti]);
  const BASLIK = 'PKG_CALISAN (body)';
  // a connection's tree is drawn again when its catalogue sync ends: the rows are used after it
  const senkronlar = () => {
    try {
      const m = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
      return m.split('\n').filter((s) => s.split(' | ')[1] === 'senkron_ui').length;
    } catch {
      return 0;
    }
  };
  const baglanVeSenkronla = async (ad) => {
    const once = senkronlar();
    await baglantiyiAc(sayfa(), ad);
    await p.bekle(`${ad} etkin`, async () => (await aktifBaglanti()).includes(ad));
    await p.bekle(`${ad} senkron`, () => senkronlar() > once);
  };

  await baglanVeSenkronla(A);
  const agac = `.baglanti-agaci[data-agac="${A}"]`;
  const tip = `${agac} .agac-tip[data-owner="HR"][data-tip="PACKAGE BODY"]`;
  const obje = `${agac} .agac-satir[data-ad="PKG_CALISAN"]`;
  await p.bekle('paket gövdeleri', () => var_(tip));
  await sayfa().click(tip);
  await p.bekle('PKG_CALISAN', () => var_(obje));
  await sayfa().click(obje, { clickCount: 2 });
  await p.bekle('kaynak sekmesi', async () => (await seciliBaslik()) === BASLIK);
  const editor = '.sekme-bolmesi:not([hidden]) .kaynak-sekmesi .monaco-editor';
  await p.bekle('kaynak metni', () =>
    sayfa().evaluate((s) => {
      const kok = document.querySelector(s);
      const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
      return (e?.getModel().getLineCount() ?? 0) >= 3;
    }, editor),
  );
  await sayfa().evaluate((s) => {
    const kok = document.querySelector(s);
    const e = [...window.__editorler].find((x) => kok.contains(x.getDomNode()));
    e.setPosition({ lineNumber: 3, column: 1 });
    e.focus();
  }, editor);
  await tus('F2', 'Control');
  await menuSec(sayfa(), 'panel-yerimleri');
  const satir = `${kutu} [data-yer-imi-anahtari="kaynak:HR.PACKAGE BODY.PKG_CALISAN"] .sp-yer-imi[data-satir="3"]`;
  await p.bekle('kaynağın yer imi', () => var_(satir));

  // another connection becomes the active one, and a worksheet is in view
  await baglanVeSenkronla(B);
  await menuSec(sayfa(), 'yeni-worksheet');
  await p.bekle('yeni worksheet', async () => (await seciliBaslik()) !== BASLIK);

  // the open tab is shown again and stays on its connection
  await sayfa().click(satir);
  await p.bekle('kaynak sekmesi yeniden', async () => (await seciliBaslik()) === BASLIK);
  await p.bekle('imleç 3. satırda', async () => (await imlecSatiri()) === 3);
  // a worksheet opened after it makes the window write its tabs: the list then shows the state
  // after the bookmark's click
  await menuSec(sayfa(), 'yeni-worksheet');
  await p.bekle('bir worksheet daha', async () => (await seciliBaslik()) !== BASLIK);
  const sonWorksheet = await seciliBaslik();
  await p.bekle('kaydedildi', async () => (await kayitli()).some((k) => k.tur === 'worksheet' && k.baslik === sonWorksheet));
  assert.deepEqual(await kaynakSekmeleri(), [[BASLIK, A]]);

  // closed, the bookmark opens it again on its own connection
  await sayfa().evaluate((b) => {
    const s = [...document.querySelectorAll('[role="tablist"] .sekme')].find((x) => x.querySelector('.sekme-baslik')?.textContent === b);
    s?.querySelector('.sekme-kapat')?.click();
  }, BASLIK);
  await p.bekle('kapandı', async () => (await kaynakSekmeleri()).length === 0);
  await sayfa().click(satir);
  await p.bekle('kaynak sekmesi açıldı', async () => (await seciliBaslik()) === BASLIK);
  await p.bekle('imleç yine 3. satırda', async () => (await imlecSatiri()) === 3);
  await p.bekle('yeniden kaydedildi', async () => (await kaynakSekmeleri()).length === 1);
  assert.deepEqual(await kaynakSekmeleri(), [[BASLIK, A]]);
  assert.ok((await aktifBaglanti()).includes(B), 'the active connection stays');
});
