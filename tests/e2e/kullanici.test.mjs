// End to end: the UI as a user meets it with the keyboard and the desktop — the terms gate and
// the desktop's end request, dialogs that hold the focus, keys pressed inside the code editor,
// the settings window's messages where they can be seen, and the crash card.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

const EYLEM_YOK = 'This command is not available in this version.';
let p, sunucu, ayarlar;

// Where the keyboard is: inside which of the given containers, and what element that is.
const odak = (sayfa, kap) =>
  sayfa.evaluate((kap) => {
    const e = document.activeElement;
    return { icinde: !!e?.closest(kap), etiket: e?.tagName.toLowerCase(), sinif: e?.className ?? '', metin: e?.textContent ?? '' };
  }, kap);

// Presses Tab (Shift+Tab with `geri`) n times and gives where the focus stood after each.
async function tablar(sayfa, kap, n, geri = false) {
  const yerler = [];
  for (let i = 0; i < n; i++) {
    if (geri) await sayfa.keyboard.down('Shift');
    await sayfa.keyboard.press('Tab');
    if (geri) await sayfa.keyboard.up('Shift');
    yerler.push(await odak(sayfa, kap));
  }
  return yerler;
}

// A full ring of Tabs comes back to where it started and never leaves the dialog.
async function halkaDoner(sayfa, kap) {
  const bas = await odak(sayfa, kap);
  assert.equal(bas.icinde, true, `the focus starts inside ${kap}: ${JSON.stringify(bas)}`);
  const ileri = await tablar(sayfa, kap, 8);
  assert.ok(ileri.every((y) => y.icinde), `Tab stays inside: ${JSON.stringify(ileri)}`);
  const donus = ileri.findIndex((y) => y.sinif === bas.sinif && y.metin === bas.metin);
  assert.ok(donus > 0, `Tab comes round to the start: ${JSON.stringify(ileri)}`);
  const geri = await tablar(sayfa, kap, donus + 1, true);
  assert.ok(geri.every((y) => y.icinde), `Shift+Tab stays inside: ${JSON.stringify(geri)}`);
}

const editorMetni = (sayfa) => sayfa.evaluate(() => document.querySelector('.monaco-editor .view-lines')?.textContent ?? null);

test('the terms gate takes the focus, keeps Tab inside and ends the program with code 0 on SIGTERM', async () => {
  const kapi = await programiBaslat();
  try {
    await kapi.bekle('kullanım koşulları', () => kapi.sayfa.evaluate(() => !!document.querySelector('.kosullar-diyalogu')));
    await halkaDoner(kapi.sayfa, '.kosullar-diyalogu');
    kapi.surec.kill('SIGTERM');
    await kapi.bekle('programın sonu', () => kapi.surec.exitCode !== null || kapi.surec.signalCode !== null);
    assert.deepEqual(await kapi.cikis, { kod: 0, sinyal: null });
  } finally {
    await kapi.kapat();
  }
});

before(async () => {
  // An update server that offers a newer version, so that the main window opens its dialog.
  sunucu = http.createServer((istek, yanit) => {
    if (istek.url !== '/update/latest.json') return void yanit.writeHead(404).end();
    const govde = JSON.stringify({ version: '99.0.0', notes: '- faster', url: 'http://127.0.0.1:9/yok.tar.gz', signature: 'eA==' });
    yanit.writeHead(200, { 'Content-Type': 'application/json' }).end(govde);
  });
  await new Promise((coz) => sunucu.listen(0, '127.0.0.1', coz));
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({
    ev,
    ortamEk: {
      TSVDL_GUNCELLEME_SUNUCUSU: `http://127.0.0.1:${sunucu.address().port}`,
      // Any well-formed key: the dialog is what is tested here, never an installation.
      TSVDL_GUNCELLEME_ANAHTARI: Buffer.from(
        `untrusted comment: minisign public key 0\n${Buffer.concat([Buffer.from('Ed'), Buffer.alloc(40, 7)]).toString('base64')}\n`,
      ).toString('base64'),
      NODE_OPTIONS: '--conditions=benzetim',
      TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
    },
  });
  await kosullariKabulEt(p.sayfa);
});

after(async () => {
  await p?.kapat();
  sunucu?.close();
});

test('the update dialog takes the keyboard from the editor behind it and gives it back on close', async () => {
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .view-lines')));
  await p.bekle('güncelleme diyaloğu', () => p.sayfa.evaluate(() => !!document.querySelector('.guncelleme-diyalogu')));
  await halkaDoner(p.sayfa, '.guncelleme-diyalogu');
  await p.sayfa.keyboard.type('xyz');
  assert.equal(await editorMetni(p.sayfa), '', 'nothing typed reaches the editor');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('diyalog kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.guncelleme-diyalogu')));
  assert.equal((await odak(p.sayfa, '.monaco-editor')).icinde, true, 'the editor has the keyboard again');
});

test('the run and go-to keys pressed in the editor reach the shortcut registry', async () => {
  const not = () => p.sayfa.evaluate(() => document.querySelector('.durum-notu')?.textContent ?? '');
  const notuBekle = async (tus, beklenen = EYLEM_YOK) => {
    // The same note again would not show as a change: let the previous one go first.
    await p.bekle('önceki not gitti', async () => (await not()) === '');
    await tus();
    await p.bekle(`durum notu`, async () => (await not()) === beklenen);
  };
  await p.sayfa.click('.monaco-editor .view-lines');
  assert.equal((await odak(p.sayfa, '.monaco-editor')).icinde, true);
  // Each of them runs the main window's action: the worksheet, not connected, asks for a
  // connection; going to a line opens the editor's go-to-line box (the editor's own binding of
  // the key is off, so the box is the window's action), closed again with Escape.
  await notuBekle(() => p.sayfa.keyboard.press('F8'), 'Choose a connection to run the statement');
  await notuBekle(async () => {
    await p.sayfa.keyboard.down('Shift');
    await p.sayfa.keyboard.press('F10');
    await p.sayfa.keyboard.up('Shift');
  }, 'Choose a connection to show the plan');
  const satiraGitKutusu = () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .quick-input-widget:not([style*="display: none"])'));
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('KeyG');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('satıra git kutusu', satiraGitKutusu);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('satıra git kutusu kapandı', async () => !(await satiraGitKutusu()));
  // The editor did not take them as text: no box left open, no text.
  const editor = await p.sayfa.evaluate(() => ({
    kutu: !!document.querySelector('.monaco-editor .quick-input-widget:not([style*="display: none"])'),
    metin: document.querySelector('.monaco-editor .view-lines')?.textContent,
  }));
  assert.deepEqual(editor, { kutu: false, metin: '' });

  // With the suggestion list open, the run key closes it and the text stays as typed.
  await p.sayfa.keyboard.type('selection sel');
  const oneri = () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .suggest-widget.visible'));
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('Space');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('öneri listesi', oneri);
  await notuBekle(() => p.sayfa.keyboard.press('F8'), 'Choose a connection to run the statement');
  assert.equal(await oneri(), false, 'the suggestion list closed');
  assert.equal((await editorMetni(p.sayfa)).replace(/\u00a0/g, ' '), 'selection sel');
  // Back to an empty editor for what follows.
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('KeyA');
  await p.sayfa.keyboard.up('Control');
  await p.sayfa.keyboard.press('Backspace');
});

test('the settings icon is not the sun beside it', async () => {
  const yollar = await p.sayfa.evaluate(() =>
    ['tema', 'ayarlar'].map((e) => document.querySelector(`[data-eylem="${e}"] path`)?.getAttribute('d')),
  );
  assert.ok(yollar[1], 'the settings button has its icon');
  if (!(await p.sayfa.evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu'))) {
    await p.sayfa.click('[data-eylem="tema"]');
    await p.bekle('koyu tema', () => p.sayfa.evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu'));
  }
  const koyu = await p.sayfa.evaluate(() => ['tema', 'ayarlar'].map((e) => document.querySelector(`[data-eylem="${e}"] path`)?.getAttribute('d')));
  assert.notEqual(koyu[0], koyu[1]);
  // The sun is many separate rays; the toothed wheel is one closed outline round a hub.
  assert.equal((koyu[1].match(/M/g) ?? []).length, 2, koyu[1]);
  await p.sayfa.click('[data-eylem="tema"]');
});

test('the settings window focuses its search, shows a refused shortcut at its row and Escape closes the import box first', async () => {
  await p.sayfa.click('[data-eylem="ayarlar"]');
  ayarlar = await pencereSayfasi(p.tarayici, 'ayarlar');
  await p.bekle('ayarlar penceresi', () => ayarlar.evaluate(() => !!document.querySelector('.ayarlar-penceresi')));
  await p.bekle('arama kutusu odakta', async () => (await odak(ayarlar, '.ayar-arama')).icinde);

  // The shortcut profile's choice names its run keys: all of its text fits in the box.
  await ayarlar.click('.ayar-kategorisi[data-kategori="davranis"]');
  const profil = await ayarlar.evaluate(() => {
    const s = document.querySelector('#ayar-kisayolProfili');
    const st = getComputedStyle(s);
    const c = document.createElement('canvas').getContext('2d');
    c.font = `${st.fontWeight} ${st.fontSize} ${st.fontFamily}`;
    const genislik = Math.max(...[...s.options].map((o) => c.measureText(o.text).width));
    return { genislik, kutu: s.clientWidth - parseFloat(st.paddingLeft) - parseFloat(st.paddingRight) };
  });
  // The drop-down arrow takes its own room inside the box.
  assert.ok(profil.genislik + 16 <= profil.kutu, JSON.stringify(profil));

  // The last row of the list, far below the first screen; its button and the capture field say
  // which action they are for.
  await ayarlar.click('.ayar-kategorisi[data-kategori="kisayollar"]');
  const adi = (secici) => ayarlar.evaluate((s) => document.querySelector(s)?.getAttribute('aria-label'), secici);
  assert.equal(await adi('[data-kisayol="hataBildir"] .kisayol-dugmesi'), 'Report a bug: not assigned, change');
  await ayarlar.click('[data-kisayol="hataBildir"] .kisayol-dugmesi');
  await ayarlar.waitForSelector('[data-kisayol="hataBildir"] .kisayol-yakalama');
  assert.equal(await adi('[data-kisayol="hataBildir"] .kisayol-yakalama'), 'Report a bug: press the new keys');
  await ayarlar.keyboard.down('Control');
  await ayarlar.keyboard.down('Shift');
  await ayarlar.keyboard.press('KeyT');
  await ayarlar.keyboard.up('Shift');
  await ayarlar.keyboard.up('Control');
  const uyari = await p.bekle('reddedilen kısayol', () =>
    ayarlar.evaluate(() => {
      const e = document.querySelector('[data-kisayol="hataBildir"] [role="alert"]');
      if (!e) return null;
      const r = e.getBoundingClientRect();
      return { metin: e.textContent, ust: r.top, alt: r.bottom, yukseklik: window.innerHeight };
    }),
  );
  assert.equal(uyari.metin, 'Ctrl+Shift+T is already used by “Reopen closed tab”.');
  assert.ok(uyari.ust >= 0 && uyari.alt <= uyari.yukseklik, `inside the viewport: ${JSON.stringify(uyari)}`);

  const dugmeTikla = (metin) =>
    ayarlar.evaluate((metin) => [...document.querySelectorAll('.ayarlar-altlik button')].find((b) => b.textContent === metin).click(), metin);
  await dugmeTikla('Import');
  await p.bekle('içe aktarma kutusu', () => ayarlar.evaluate(() => !!document.querySelector('.ice-aktarma-paneli')));
  await ayarlar.click('.ice-aktarma-paneli textarea');
  await ayarlar.keyboard.press('Escape');
  await p.bekle('kutu kapandı', () => ayarlar.evaluate(() => !document.querySelector('.ice-aktarma-paneli')));
  assert.equal(await ayarlar.evaluate(() => !!document.querySelector('.ayarlar-penceresi')), true, 'the window stays');
  assert.equal(ayarlar.isClosed(), false);
});

test('the language confirmation holds the keyboard and gives it back to the language choice', async () => {
  // An open transaction in a worksheet is what makes the reload worth a question.
  const tanim = { ad: `E2E-${process.pid}`, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'system', tip: 'dev' };
  assert.equal((await p.cagir('baglanti_kaydet', { tanim, sifre: 'manager', eskiAd: null })).basarili, true);
  const ac = await p.cagir('baglanti_ac', { ad: tanim.ad, yeniSifre: null });
  assert.equal(ac.basarili, true, JSON.stringify(ac.govde));
  for (const sql of ['create table e2e_odak (n number)', 'insert into e2e_odak values (1)']) {
    const r = await p.cagir('ws_calistir', { baglanti: tanim.ad, ws: 1, sql, degiskenler: {}, onayli: true });
    assert.equal(r.basarili, true, `${sql}: ${JSON.stringify(r.govde)}`);
  }

  await ayarlar.click('.ayar-kategorisi[data-kategori="gorunum"]');
  await ayarlar.focus('#ayar-dil');
  await ayarlar.select('#ayar-dil', 'tr');
  await p.bekle('dil onayı', () => ayarlar.evaluate(() => !!document.querySelector('.diyalog[role="alertdialog"]')));
  await halkaDoner(ayarlar, '.diyalog[role="alertdialog"]');
  await ayarlar.keyboard.press('Escape');
  await p.bekle('onay kapandı', () => ayarlar.evaluate(() => !document.querySelector('.diyalog')));
  assert.equal((await odak(ayarlar, '#ayar-dil')).icinde, true, 'back on the language choice');
  assert.equal(await ayarlar.evaluate(() => document.documentElement.lang), 'en', 'nothing changed');
  await p.cagir('ws_rollback', { baglanti: tanim.ad, ws: 1 });
  await p.cagir('baglanti_kapat', { ad: tanim.ad });
  await p.cagir('baglanti_sil', { ad: tanim.ad });
});

test('the crash card focuses Reload, and its Report opens the report window', async () => {
  // A fault injected into the number formatting of the status bar: the next synchronisation
  // counter it draws throws inside the main view.
  await p.sayfa.evaluate(() => {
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
  await p.bekle('çökme kartı', () => p.sayfa.evaluate(() => !!document.querySelector('.cokme-karti')));
  const kart = await odak(p.sayfa, '.cokme-karti');
  assert.equal(kart.icinde, true, JSON.stringify(kart));
  assert.equal(kart.metin, 'Reload');
  await p.sayfa.click('.cokme-karti .hata-bildir-dugmesi');
  const rapor = await pencereSayfasi(p.tarayici, 'hata-bildir');
  assert.match(rapor.url(), /pencere=hata-bildir/);
  // The report starts from the crash: its first line is the title.
  const baslik = await p.bekle('rapor formu', () => rapor.evaluate(() => document.querySelector('#hr-baslik')?.value));
  assert.equal(baslik, 'RangeError: e2e: injected fault');
});
