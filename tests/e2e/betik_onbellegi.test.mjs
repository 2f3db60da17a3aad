// End to end: the script cache of the program's page across starts in one home. The first start
// hands the build's scripts to the service worker of its version; the second is served the entry,
// the editor and the editor's worker from Cache Storage; a worker of another version (an earlier
// build) is replaced at the next start and its cache dropped; a script the cache has lost is
// still served, from the program's scheme.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { programiBaslat, kosullariKabulEt } from './destek.mjs';

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
let p;

/** A start in the shared home, its editor made. */
async function baslat() {
  p = await programiBaslat({ ev });
  await p.bekle('editör hazır', () => p.sayfa.evaluate(() => performance.getEntriesByName('tsvdl-editor-hazir').length > 0));
}

/** An orderly end, which leaves the home (and the web view's storage) in place. */
async function durdur() {
  await p.tarayici.disconnect().catch(() => {});
  p.surec.kill('SIGTERM');
  await p.cikis;
}

before(async () => {
  p = await programiBaslat({ ev });
  await kosullariKabulEt(p.sayfa);
  await p.bekle('editör hazır', () => p.sayfa.evaluate(() => performance.getEntriesByName('tsvdl-editor-hazir').length > 0));
});

after(async () => {
  await p?.kapat();
});

const liste = () =>
  p.sayfa.evaluate(
    () =>
      new Promise((tamam, ret) => {
        const x = new XMLHttpRequest();
        x.open('GET', '/betikler.json');
        x.onload = () => tamam(JSON.parse(x.responseText));
        x.onerror = () => ret(new Error('betikler.json'));
        x.send();
      }),
  );

/** The active worker's address and the caches' names. */
const durum = () =>
  p.sayfa.evaluate(async () => ({
    isci: (await navigator.serviceWorker.getRegistration('/'))?.active?.scriptURL ?? null,
    kontrol: navigator.serviceWorker.controller?.scriptURL ?? null,
    onbellekler: (await caches.keys()).sort(),
  }));

/** What the worker that controls the page served from its cache since it started. */
const verilenler = () =>
  p.sayfa.evaluate(
    () =>
      new Promise((tamam) => {
        navigator.serviceWorker.addEventListener('message', (o) => tamam(o.data), { once: true });
        navigator.serviceWorker.controller.postMessage('betikler-verilenler');
      }),
  );

/** A script of the page read by the page as it would be read again (through its worker). */
const oku = (yol) =>
  p.sayfa.evaluate(
    (y) =>
      new Promise((tamam) => {
        const x = new XMLHttpRequest();
        x.open('GET', y);
        x.onload = () => tamam({ durum: x.status, uzunluk: x.responseText.length, adres: x.responseURL });
        x.onerror = () => tamam({ durum: -1 });
        x.send();
      }),
    yol,
  );

test('the first start hands the scripts over; the second is served them from Cache Storage', async () => {
  const { surum, betikler } = await liste();
  assert.equal(betikler.length, 3);
  assert.match(betikler[0], /^\/assets\/index-/);
  assert.ok(betikler.some((b) => /editor\.worker-/.test(b)));
  const adres = `tsvdl://app/sw.js?surum=${surum}`;
  await p.bekle('işçi etkin', async () => (await durum()).isci === adres);
  const ilk = await durum();
  // The first page was loaded from the scheme: nothing controlled it.
  assert.equal(ilk.kontrol, null);
  assert.deepEqual(ilk.onbellekler, [`betikler-${surum}`]);
  const anahtarlar = await p.sayfa.evaluate(async (ad) => (await (await caches.open(ad)).keys()).map((i) => i.url).sort(), `betikler-${surum}`);
  assert.deepEqual(anahtarlar, betikler.map((b) => `https://betikler.invalid${b}`).sort());

  await durdur();
  await baslat();
  const ikinci = await durum();
  assert.equal(ikinci.kontrol, adres);
  // The editor's worker is made a moment after the editor.
  await p.bekle('üç betik önbellekten', async () => (await verilenler()).verilenler.length >= 3);
  const v = await verilenler();
  assert.equal(v.surum, surum);
  assert.deepEqual([...new Set(v.verilenler)].sort(), [...betikler].sort());

  // Every other request of the page passes the worker untouched: a large answer, held for the
  // page by the program and read from its scheme, still comes through.
  const taslak = 'x'.repeat(900 * 1024);
  assert.equal((await p.cagir('kalici_yaz', { ad: 'kaynak-taslaklar', deger: { e2e: taslak } })).basarili, true);
  const buyuk = await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    const no = 300001;
    const yol = await new Promise((tamam) => {
      const dinle = (n, _basarili, y) => {
        if (n !== no) return;
        k.buyukYanit.disconnect(dinle);
        tamam(y);
      };
      k.buyukYanit.connect(dinle);
      k.invoke(no, 'kalici_oku', JSON.stringify({ ad: 'kaynak-taslaklar' }), true);
    });
    return await new Promise((tamam) => {
      const x = new XMLHttpRequest();
      x.open('GET', yol);
      x.onload = () => tamam({ durum: x.status, uzunluk: x.responseText.length });
      x.onerror = () => tamam({ durum: -1 });
      x.send();
    });
  });
  assert.equal(buyuk.durum, 200);
  assert.ok(buyuk.uzunluk > taslak.length, `${buyuk.uzunluk}`);
  assert.equal((await p.cagir('kalici_yaz', { ad: 'kaynak-taslaklar', deger: {} })).basarili, true);
});

test('a worker of another version is replaced at the next start, its cache dropped; a lost script comes from the scheme', async () => {
  const { surum, betikler } = await liste();
  // An earlier build's worker: the same worker under another version, its cache filled as the
  // page fills it.
  const eski = '0123456789abcdef';
  await p.sayfa.evaluate(
    async (yollar, s) => {
      const hazirlik = await caches.open('betikler-hazirlik');
      for (const yol of yollar) {
        const metin = await new Promise((tamam) => {
          const x = new XMLHttpRequest();
          x.open('GET', `${yol}?onbelleksiz`);
          x.onload = () => tamam(x.responseText);
          x.send();
        });
        await hazirlik.put(`https://betikler.invalid${yol}`, new Response(metin, { headers: { 'Content-Type': 'text/javascript' } }));
      }
      await navigator.serviceWorker.register(`/sw.js?surum=${s}`, { scope: '/' });
    },
    betikler,
    eski,
  );
  await p.bekle('eski işçi etkin', async () => (await durum()).isci === `tsvdl://app/sw.js?surum=${eski}`);
  // Its activation drops every other cache, this build's and the staging one.
  await p.bekle('yalnız eski önbellek', async () => (await durum()).onbellekler.join() === `betikler-${eski}`);

  await durdur();
  await baslat();
  const adres = `tsvdl://app/sw.js?surum=${surum}`;
  await p.bekle('yeni işçi etkin', async () => (await durum()).isci === adres);
  await p.bekle('eski önbellek gitti', async () => (await durum()).onbellekler.join() === `betikler-${surum}`);
  await p.bekle('yeni işçi sayfada', async () => (await durum()).kontrol === adres);

  // Served from the cache while it holds the script; from the scheme once it lost it.
  const yol = betikler[1];
  const boy = (await oku(`${yol}?onbelleksiz`)).uzunluk;
  assert.ok(boy > 100000, `${boy}`);
  assert.deepEqual(await oku(yol), { durum: 200, uzunluk: boy, adres: `tsvdl://app${yol}` });
  assert.ok((await verilenler()).verilenler.includes(yol));
  assert.equal(await p.sayfa.evaluate(async (ad, a) => (await caches.open(ad)).delete(a), `betikler-${surum}`, `https://betikler.invalid${yol}`), true);
  const once = (await verilenler()).verilenler.length;
  const kayip = await oku(yol);
  assert.equal(kayip.durum, 200);
  assert.equal(kayip.uzunluk, boy);
  assert.equal((await verilenler()).verilenler.length, once);
});
