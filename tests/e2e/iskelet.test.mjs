// End to end: the real program, offscreen, with a temporary HOME, driven over the DevTools
// protocol of its web engine. The start writes its own timeline to the diagnostics log: the
// steps before the setup hook happen while the log has no folder yet; they must still reach the
// file, in the order they happened, followed by the main page's load.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { CIKTI, programiBaslat, olaylariKaydet, kaydedilenOlaylar, kosullariKabulEt } from './destek.mjs';

let p;
let sayfa, ev, surec, cikis;
const cagir = (...a) => p.cagir(...a);
const slot = (...a) => p.slot(...a);
const bekle = (...a) => p.bekle(...a);

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  p = await programiBaslat();
  ({ sayfa, ev, surec, cikis } = p);
});

after(async () => {
  await p?.kapat();
});

const ADIMLAR = ['masaustu', 'qapp', 'profil', 'pencereler', 'kurulum', 'sayfa-yuklendi'];

test('the start-up steps are in olcum.log once each, in order, with growing times since the process began', async () => {
  const dosya = path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log');
  const adimlar = () =>
    (fs.existsSync(dosya) ? fs.readFileSync(dosya, 'utf8') : '')
      .split('\n')
      .map((s) => s.split(' | '))
      .filter((a) => a[1] === 'baslangic')
      .map((a) => ({ ad: a[3], ms: Number(a[2]) }));
  await bekle('sayfa yüklendi satırı', () => adimlar().some((a) => a.ad === 'sayfa-yuklendi'));
  const satirlar = adimlar();
  assert.deepEqual(
    satirlar.map((a) => a.ad),
    ADIMLAR,
  );
  for (let i = 0; i < satirlar.length; i++) {
    assert.ok(Number.isFinite(satirlar[i].ms) && satirlar[i].ms >= 0, `${satirlar[i].ad}: ${satirlar[i].ms}`);
    if (i > 0) assert.ok(satirlar[i].ms >= satirlar[i - 1].ms, `${satirlar[i].ad} after ${satirlar[i - 1].ad}`);
  }
});

test('the page comes from the embedded assets', async () => {
  assert.equal(sayfa.url(), 'tsvdl://app/index.html');
  const kaynaklar = await sayfa.evaluate(() =>
    [...document.querySelectorAll('script[src], link[href]')].map((e) => e.src || e.href),
  );
  assert.ok(kaynaklar.some((u) => /^tsvdl:\/\/app\/assets\/.+\.js$/.test(u)), kaynaklar.join('\n'));
  assert.ok(kaynaklar.every((u) => u.startsWith('tsvdl://app/')), 'nothing is loaded from elsewhere');
  // What the scheme serves is the UI build itself, byte for byte.
  const dist = path.join(path.dirname(new URL(import.meta.url).pathname), '../../ui/dist');
  const al = (yol) =>
    sayfa.evaluate(
      (yol) =>
        new Promise((coz) => {
          const x = new XMLHttpRequest();
          x.onload = () => coz({ durum: x.status, metin: x.responseText, tur: x.getResponseHeader('content-type') });
          x.onerror = () => coz({ durum: 'hata' });
          x.open('GET', yol);
          x.send();
        }),
      yol,
    );
  const sunulan = await al('/index.html');
  assert.equal(sunulan.metin, fs.readFileSync(path.join(dist, 'index.html'), 'utf8'));
  assert.match(sunulan.tur, /^text\/html/);
  // A file the build does not have is a failed load, not some other page.
  assert.notEqual((await al('/assets/yok-boyle.js')).durum, 200);
  const etiket = await sayfa.evaluate(async () => (await window.__tsvdlKopru).etiket);
  assert.equal(etiket, 'main');
});

test('the scheme is a secure origin: Web Crypto and local storage work', async () => {
  const r = await sayfa.evaluate(async () => {
    const ozet = await crypto.subtle.digest('SHA-256', new TextEncoder().encode('abc'));
    localStorage.setItem('e2e-anahtar', 'değer');
    return {
      guvenli: window.isSecureContext,
      koken: location.origin,
      ozet: [...new Uint8Array(ozet)].map((b) => b.toString(16).padStart(2, '0')).join(''),
      saklanan: localStorage.getItem('e2e-anahtar'),
    };
  });
  assert.deepEqual(r, {
    guvenli: true,
    koken: 'tsvdl://app',
    ozet: 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad',
    saklanan: 'değer',
  });
});

test('the page shows its window after the first paint', async () => {
  await bekle('görünür ana pencere', async () => (await slot('pencereIslem', 'gorunurMu', '')) === 'true', 10000);
  assert.equal(await sayfa.title(), 'Tessaravondel');
});

test('a synchronous and an asynchronous command answer', async () => {
  const dil = await cagir('dil_ayarla', { dil: 'en' });
  assert.deepEqual(dil, { basarili: true, govde: null });
  assert.equal(fs.readFileSync(path.join(ev, '.local/share/Tessaravondel/menu-dili.txt'), 'utf8'), 'en');

  const eksik = await cagir('dil_ayarla', {});
  assert.equal(eksik.basarili, false);
  assert.equal(eksik.govde, 'invalid args `dil` for command `dil_ayarla`: command dil_ayarla missing required key dil');

  const resim = await cagir('ekran_goruntusu');
  assert.equal(resim.basarili, true, JSON.stringify(resim.govde));
  assert.match(resim.govde, /^iVBORw0KGgo/, 'a Base64 PNG');

  const yok = await cagir('boyle_bir_komut_yok');
  assert.deepEqual(yok, { basarili: false, govde: 'Command boyle_bir_komut_yok not found' });
});

test('an event reaches only its target label', async () => {
  await olaylariKaydet(sayfa);
  assert.equal(await slot('olayYay', 'e2e-hedefli', '{"n":1}', 'main'), '');
  assert.notEqual(await slot('olayYay', 'e2e-baska', '{"n":2}', 'ws-9'), '', 'no such window: refused');
  assert.equal(await slot('olayYay', 'e2e-herkese', '{"n":3}', ''), '');
  const alinan = await bekle('olaylar', async () => {
    const o = await kaydedilenOlaylar(sayfa);
    return o.length >= 2 ? o : null;
  });
  assert.deepEqual(alinan, [
    ['e2e-hedefli', { n: 1 }],
    ['e2e-herkese', { n: 3 }],
  ]);
});

test('a Monaco editor runs in the page with its worker', async () => {
  await kosullariKabulEt(sayfa);
  await bekle('editör', () => sayfa.evaluate(() => document.querySelector('.monaco-editor') !== null));
  const calisan = await bekle('editör işçisi', async () => {
    const w = sayfa.workers().map((x) => x.url());
    return w.find((u) => u.startsWith('tsvdl://app/assets/')) ?? null;
  });
  assert.match(calisan, /worker/i);
  // Typing reaches the editor's model (its keywords upper-cased as they are typed).
  await sayfa.click('.monaco-editor');
  await sayfa.keyboard.type('select 1 from dual');
  // The editor renders on its next frame: wait for the text to show.
  await bekle('yazılan metin', async () => {
    const m = await sayfa.evaluate(() => document.querySelector('.monaco-editor .view-lines')?.textContent ?? '');
    return m.replace(/\u00a0/g, ' ').includes('SELECT 1 FROM dual');
  }, 10000);
  await sayfa.screenshot({ path: path.join(CIKTI, 'iskelet.png') });
});

// Both script-engine flags are one argument of the renderer: unquoted in the variable the web
// engine reads, the second became a switch of its own that nothing reads, and the page that lets
// go of a million rows had no collector to ask.
test('the renderer gets both script-engine flags as one argument, and the page can ask for a collection', async () => {
  const rendererlar = [];
  const yigin = [surec.pid];
  while (yigin.length) {
    const pid = yigin.pop();
    for (const t of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        yigin.push(...fs.readFileSync(`/proc/${pid}/task/${t}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number));
      } catch {}
    }
    try {
      // the renderer writes its arguments back as one line: a switch it was not given is absent
      const satir = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ');
      if (satir.includes(' --type=renderer ')) rendererlar.push(satir.match(/ --js-flags=.*? --(?!expose-gc)/)?.[0]);
    } catch {}
  }
  assert.ok(rendererlar.length > 0, 'no renderer among the program\'s processes');
  for (const b of rendererlar) assert.equal(b, ' --js-flags=--max-semi-space-size=2 --expose-gc --');
  assert.equal(await sayfa.evaluate(() => typeof globalThis.gc), 'function');
  await sayfa.evaluate(() => globalThis.gc());
});

test('a close request goes to a page that listens for it, and the window stays', async () => {
  await sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    window.__e2eKapat = 0;
    window.__e2eKapatIsleyici = () => window.__e2eKapat++;
    k.kapatmaIstendi.connect(window.__e2eKapatIsleyici);
  });
  assert.equal(await slot('pencereIslem', 'kapat', ''), '');
  await bekle('kapatma isteği', () => sayfa.evaluate(() => window.__e2eKapat === 1));
  assert.equal(await slot('pencereIslem', 'gorunurMu', ''), 'true');
  await sayfa.evaluate(async () => (await window.__tsvdlKopru).kapatmaIstendi.disconnect(window.__e2eKapatIsleyici));
});

test('an exit request without a code goes to the page, which ends the program', async () => {
  // The signal itself does not end the process: the back end hands it to the main window's page
  // as "cikis-istegi", and the page (with nothing to save in this version) answers with code 0.
  surec.kill('SIGTERM');
  let zamanlayici;
  const son = await Promise.race([cikis, new Promise((r) => (zamanlayici = setTimeout(() => r(null), 30000)))]);
  clearTimeout(zamanlayici);
  assert.deepEqual(son, { kod: 0, sinyal: null }, p.stderr);
});
