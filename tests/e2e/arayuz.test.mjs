// End to end: the UI's foundation in the real program — the terms gate, the settings window and
// its bridge to the main window, the theme before the first paint, and the language switch that
// reloads the windows and the native menu.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

let p;
let ayarlar;

// Installed before any script of each new document of the main page: records every command the
// page sends, and what the page looked like when its body first appeared (before the stylesheet
// and the application could act).
function kaydediciKur(sayfa) {
  return sayfa.evaluateOnNewDocument(() => {
    window.__e2eKomutlar = [];
    const sar = (k) => {
      if (!k || k.__e2eSarili) return k;
      const asil = k.invoke.bind(k);
      k.invoke = (no, komut, arg) => {
        window.__e2eKomutlar.push([komut, JSON.parse(arg)]);
        asil(no, komut, arg);
      };
      k.__e2eSarili = true;
      return k;
    };
    let kaynak = window.__tsvdlKopru;
    const sarili = () => (kaynak ? Promise.resolve(kaynak).then(sar) : kaynak);
    let verilen = sarili();
    Object.defineProperty(window, '__tsvdlKopru', {
      configurable: true,
      get: () => verilen,
      set: (v) => {
        kaynak = v;
        verilen = sarili();
      },
    });
    new MutationObserver((_d, gozcu) => {
      if (!document.body) return;
      gozcu.disconnect();
      const kok = document.documentElement;
      window.__e2eIlkBoya = {
        tema: kok.getAttribute('data-tema'),
        zemin: kok.style.background,
        // Whether a stylesheet has arrived by now is a race of the machine's speed; what must
        // hold is that the theme script stands before every stylesheet, so it has already run.
        temaBetigiOnce: (() => {
          const ogeler = [...document.head.children];
          const betik = ogeler.findIndex((e) => e.id === 'tema-baslangic');
          const stil = ogeler.findIndex((e) => e.matches('link[rel="stylesheet"], style'));
          return betik >= 0 && (stil < 0 || betik < stil);
        })(),
      };
    }).observe(document, { childList: true, subtree: true });
  });
}

const komutlar = (sayfa) => sayfa.evaluate(() => window.__e2eKomutlar ?? []);
const gorunur = (sayfa) =>
  sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    return new Promise((coz) => k.pencereIslem('gorunurMu', '', coz));
  });
// A screenshot kept under the test output folder, given back as Base64 for the pixel check.
async function ekranGoruntusu(sayfa, ad) {
  const png = Buffer.from(await sayfa.screenshot());
  fs.writeFileSync(path.join(CIKTI, ad), png);
  return png.toString('base64');
}

const menuDili = () => fs.readFileSync(path.join(p.ev, '.local/share/Tessaravondel/menu-dili.txt'), 'utf8');

// The share of sampled pixels of a screenshot brighter than a light grey: a white frame shows as 1.
async function aydinlikPayi(sayfa, png) {
  return sayfa.evaluate(async (b64) => {
    const resim = new Image();
    resim.src = `data:image/png;base64,${b64}`;
    await resim.decode();
    const tuval = document.createElement('canvas');
    tuval.width = resim.width;
    tuval.height = resim.height;
    const c = tuval.getContext('2d');
    c.drawImage(resim, 0, 0);
    let acik = 0;
    let toplam = 0;
    for (let y = 5; y < resim.height; y += Math.floor(resim.height / 20)) {
      for (let x = 5; x < resim.width; x += Math.floor(resim.width / 20)) {
        const [r, g, b] = c.getImageData(x, y, 1, 1).data;
        toplam++;
        if (0.2126 * r + 0.7152 * g + 0.0722 * b > 200) acik++;
      }
    }
    return acik / toplam;
  }, png);
}

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  p = await programiBaslat();
  await kaydediciKur(p.sayfa);
});

after(async () => {
  await p?.kapat();
});

test('the first start shows the terms of use; accepting them shows the main view', async () => {
  await p.bekle('kullanım koşulları', () => p.sayfa.evaluate(() => !!document.querySelector('.kosullar-diyalogu')));
  await p.bekle('görünür ana pencere', async () => (await gorunur(p.sayfa)) === 'true');
  const kapi = await p.sayfa.evaluate(() => ({
    editor: !!document.querySelector('.monaco-editor'),
    kabul: document.querySelector('.kosullar-altlik .birincil')?.disabled,
    surum: document.querySelector('.kosullar-metni .meta')?.textContent,
  }));
  assert.deepEqual(kapi, { editor: false, kabul: true, surum: 'Last updated: 4 November 2026' });

  await kosullariKabulEt(p.sayfa);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor')));
  const kayit = await p.sayfa.evaluate(() => JSON.parse(localStorage.getItem('kosullar-kabul')));
  assert.equal(kayit.surum, '4 November 2026');
  assert.ok(!Number.isNaN(Date.parse(kayit.zaman)), kayit.zaman);

  // A reload finds the acceptance and goes straight to the main view.
  await p.sayfa.reload();
  await p.bekle('ana görünüm yeniden', () => p.sayfa.evaluate(() => !!document.querySelector('.ana-uygulama')));
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('.kosullar-diyalogu')), null);
  const ilk = await komutlar(p.sayfa);
  assert.deepEqual(ilk[0], ['dil_ayarla', { dil: 'en' }], JSON.stringify(ilk));
  const hizlandirici = ilk.find(([k]) => k === 'native_kisayollari_guncelle')?.[1].harita;
  assert.equal(hizlandirici?.['disa-aktar'], 'CmdOrCtrl+Shift+E');
  assert.equal(hizlandirici?.['hata-bildir'], '');
});

test('the settings window opens in its own window and its changes reach the main window', async () => {
  await p.sayfa.click('[data-eylem="ayarlar"]');
  ayarlar = await pencereSayfasi(p.tarayici, 'ayarlar');
  await p.bekle('ayarlar penceresi', () => ayarlar.evaluate(() => !!document.querySelector('.ayarlar-penceresi')));
  await p.bekle('görünür ayarlar penceresi', async () => (await gorunur(ayarlar)) === 'true');
  assert.equal(await ayarlar.evaluate(async () => (await window.__tsvdlKopru).etiket), 'ayarlar');

  // The accent: the main window's root follows without a reload.
  await ayarlar.click('.vurgu-ornegi[data-vurgu="mor"]');
  await p.bekle('ana pencerede vurgu', () => p.sayfa.evaluate(() => document.documentElement.getAttribute('data-vurgu') === 'mor'));

  // A shortcut: the main window registers it and hands it to the native menu.
  await ayarlar.click('.ayar-kategorisi[data-kategori="kisayollar"]');
  await ayarlar.click('[data-kisayol="palet"] .kisayol-dugmesi');
  await ayarlar.waitForSelector('[data-kisayol="palet"] .kisayol-yakalama');
  await ayarlar.keyboard.down('Control');
  await ayarlar.keyboard.press('KeyK');
  await ayarlar.keyboard.up('Control');
  await p.bekle('ana pencerede kısayol', async () =>
    (await komutlar(p.sayfa)).some(([k, a]) => k === 'native_kisayollari_guncelle' && a.harita.palet === 'CmdOrCtrl+K'),
  );
  await ayarlar.screenshot({ path: path.join(CIKTI, 'arayuz-ayarlar.png') });
});

test('dark mode applies before the first paint', async () => {
  await ayarlar.click('.ayar-kategorisi[data-kategori="gorunum"]');
  await ayarlar.select('#ayar-tema', 'koyu');
  await p.bekle('ana pencere koyu', () => p.sayfa.evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu'));

  await p.sayfa.reload({ waitUntil: 'domcontentloaded' });
  const erken = await ekranGoruntusu(p.sayfa, 'arayuz-ana-yuklenirken.png');
  const ilkBoya = await p.sayfa.evaluate(() => window.__e2eIlkBoya);
  assert.deepEqual(ilkBoya, { tema: 'koyu', zemin: 'rgb(23, 26, 32)', temaBetigiOnce: true });
  // A sample may land on a glyph of light text (the dark theme's text is light); a light page
  // behind the load would cover most of the 400 samples.
  assert.ok((await aydinlikPayi(p.sayfa, erken)) < 0.01, 'no light background while the page loads');

  await p.bekle('editör', () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .view-lines')));
  const koyu = await ekranGoruntusu(p.sayfa, 'arayuz-ana-koyu.png');
  assert.ok((await aydinlikPayi(p.sayfa, koyu)) < 0.01);
  const zemin = await p.sayfa.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.equal(zemin, 'rgb(23, 26, 32)');

  // The top bar's toggle goes back to light, and the settings window follows the mode.
  await p.sayfa.click('[data-eylem="tema"]');
  await p.bekle('açık tema', () => p.sayfa.evaluate(() => !document.documentElement.hasAttribute('data-tema')));
  const acik = await ekranGoruntusu(p.sayfa, 'arayuz-ana-acik.png');
  assert.ok((await aydinlikPayi(p.sayfa, acik)) > 0.5);
  await p.bekle('ayarlar penceresi açık', () => ayarlar.evaluate(() => document.querySelector('#ayar-tema').value === 'acik'));
});

test('switching to Turkish reloads both windows in Turkish and the native menu follows', async () => {
  assert.equal(menuDili(), 'en');
  await ayarlar.select('#ayar-dil', 'tr');
  await p.bekle('ana pencere Türkçe', () =>
    p.sayfa.evaluate(() => document.documentElement.lang === 'tr' && !!document.querySelector('.durum-cubugu')),
  );
  const durum = await p.sayfa.evaluate(() => document.querySelector('.durum-cubugu').textContent);
  assert.match(durum, /bağlantı yok/);
  assert.match(durum, /Satır 1, Kolon 1/);
  await p.bekle('menü dili', () => menuDili() === 'tr');

  // The reloaded main window told the back end its language before anything else, then pushed
  // the accelerators to the menu rebuilt in Turkish.
  await p.bekle('kısayollar yeniden', async () => (await komutlar(p.sayfa)).some(([k]) => k === 'native_kisayollari_guncelle'));
  const gonderilen = await komutlar(p.sayfa);
  assert.deepEqual(gonderilen[0], ['dil_ayarla', { dil: 'tr' }]);
  assert.equal(gonderilen.find(([k]) => k === 'native_kisayollari_guncelle')[1].harita.palet, 'CmdOrCtrl+K');

  // The code editor got its Turkish texts, in the informal address of the rest of the UI.
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor')));
  const editorDili = await p.sayfa.evaluate(() => ({
    dil: globalThis._VSCODE_NLS_LANGUAGE,
    gayriresmi: globalThis._VSCODE_NLS_MESSAGES.includes('Aramak için yaz'),
    resmi: globalThis._VSCODE_NLS_MESSAGES.includes('Aramak için yazın'),
  }));
  assert.deepEqual(editorDili, { dil: 'tr', gayriresmi: true, resmi: false });

  const yeni = await pencereSayfasi(p.tarayici, 'ayarlar');
  await p.bekle('ayarlar Türkçe', () => yeni.evaluate(() => document.querySelector('.ayarlar-ust h1')?.textContent === 'Ayarlar'));
  await yeni.screenshot({ path: path.join(CIKTI, 'arayuz-ayarlar-tr.png') });
});
