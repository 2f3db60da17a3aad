// End to end: a large answer reaches the page as bytes from the program's own scheme when the page
// asked for that call. The page that made the call reads it once; a frame of another origin gets
// nothing (and the answer stays for its page), a second read and a made-up address find nothing;
// a call not marked, and a small answer, still come through the channel.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantilariEkle, baglantiyiAc, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
const HR = `BY${process.pid}`;
// A first page of BUYUK rows is about 1 MB of JSON, above the size from which answers go by the
// scheme; a row or two stay well below it.
const SATIR = 31000;
const BUYUK = 30000;
const ilkSayfa = () => ({ baglanti: HR, ws: 77, sql: 'SELECT n, ad FROM by_t ORDER BY n', degiskenler: {}, ilk: BUYUK, tampon: 5000, onayli: true });

before(async () => {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('bağlandı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), HR));
  const olustur = await p.cagir('ws_calistir', { baglanti: HR, ws: 77, sql: 'CREATE TABLE by_t (n NUMBER(10), ad VARCHAR2(30))', degiskenler: {}, onayli: true });
  assert.ok(olustur.basarili, JSON.stringify(olustur.govde));
  for (let bas = 0; bas < SATIR; bas += 10000) {
    const satirlar = Array.from({ length: Math.min(10000, SATIR - bas) }, (_, i) => [String(bas + i + 1), `satır ${bas + i + 1}`]);
    const ekle = await p.cagir('veri_ice_aktar', { baglanti: HR, sql: 'INSERT INTO "HR"."BY_T" ("N", "AD") VALUES (:1, :2)', satirlar });
    assert.ok(ekle.basarili, JSON.stringify(ekle.govde));
  }
});

after(async () => {
  await p?.kapat();
});

// Calls a command as the page does when it takes large answers by the scheme (`invoke` with a
// fourth argument true), and gives how the answer came: through `yanit` with its body, or through
// `buyukYanit` with the path of its body.
const semadanCagir = (komut, args) =>
  p.sayfa.evaluate(
    async (komut, args) => {
      const k = await window.__tsvdlKopru;
      window.__byNo = (window.__byNo ?? 200000) + 1;
      const no = window.__byNo;
      return await new Promise((coz) => {
        const kucuk = (n, basarili, govde) => {
          if (n !== no) return;
          birak();
          coz({ yol: 'kanal', basarili, govde: JSON.parse(govde) });
        };
        const buyuk = (n, basarili, yol) => {
          if (n !== no) return;
          birak();
          coz({ yol: 'sema', basarili, adres: yol });
        };
        const birak = () => {
          k.yanit.disconnect(kucuk);
          k.buyukYanit.disconnect(buyuk);
        };
        k.yanit.connect(kucuk);
        k.buyukYanit.connect(buyuk);
        k.invoke(no, komut, JSON.stringify(args), true);
      });
    },
    komut,
    args,
  );

// Reads `adres` with XMLHttpRequest from the page itself, or from a frame of its own
// (about:blank, which shares the page's origin) or of an opaque origin (a data: frame).
const oku = (adres, cerceve = null) =>
  p.sayfa.evaluate(
    async (adres, cerceve) => {
      const istek = (X) =>
        new Promise((coz) => {
          const x = new X();
          x.open('GET', adres);
          x.onload = () => coz({ durum: x.status, metin: x.responseText });
          x.onerror = () => coz({ durum: 'hata' });
          x.send();
        });
      if (!cerceve) return istek(XMLHttpRequest);
      const f = document.createElement('iframe');
      if (cerceve === 'yabanci') {
        // the frame reports back by message: its XMLHttpRequest is not reachable from here
        const mutlak = new URL(adres, location.href).href;
        const betik = `const x = new XMLHttpRequest(); x.open('GET', ${JSON.stringify(mutlak)});
          x.onload = () => parent.postMessage({ durum: x.status }, '*');
          x.onerror = () => parent.postMessage({ durum: 'hata' }, '*');
          x.send();`;
        f.src = `data:text/html,${encodeURIComponent(`<script>${betik}</script>`)}`;
        const cevap = new Promise((coz) => window.addEventListener('message', (e) => coz(e.data), { once: true }));
        document.body.appendChild(f);
        const r = await cevap;
        f.remove();
        return r;
      }
      document.body.appendChild(f);
      const r = await istek(f.contentWindow.XMLHttpRequest);
      f.remove();
      return r;
    },
    adres,
    cerceve,
  );

test('a large result is read once by its page, never by another origin', async () => {
  const r = await semadanCagir('ws_calistir', ilkSayfa());
  assert.equal(r.yol, 'sema', JSON.stringify(r));
  assert.equal(r.basarili, true);
  assert.match(r.adres, /^\/\.yanit\/[0-9a-f]{32}$/);

  assert.notEqual((await oku(r.adres, 'yabanci')).durum, 200);
  const ilk = await oku(r.adres);
  assert.equal(ilk.durum, 200);
  const sonuc = JSON.parse(ilk.metin);
  assert.deepEqual(sonuc.kolonlar, ['N', 'AD']);
  assert.deepEqual(sonuc.satirlar.slice(0, 2), [{ N: 1, AD: 'satır 1' }, { N: 2, AD: 'satır 2' }]);
  assert.equal(sonuc.satirlar.length, BUYUK);
  assert.equal(sonuc.bitti, false);
  assert.ok(Array.isArray(sonuc.cikti));

  assert.notEqual((await oku(r.adres)).durum, 200);
  assert.notEqual((await oku(r.adres.replace(/[0-9a-f]{4}$/, '0000'))).durum, 200);
});

test('a frame of the page itself reads a large answer too', async () => {
  const r = await semadanCagir('ws_calistir', ilkSayfa());
  assert.equal(r.yol, 'sema', JSON.stringify(r));
  const okunan = await oku(r.adres, 'kendi');
  assert.equal(okunan.durum, 200);
  assert.deepEqual(JSON.parse(okunan.metin).satirlar.map((x) => x.N), Array.from({ length: BUYUK }, (_, i) => i + 1));
});

test('a call the page did not mark gets even a large answer through the channel', async () => {
  const r = await p.cagir('ws_calistir', ilkSayfa());
  assert.equal(r.basarili, true);
  assert.equal(r.govde.satirlar.length, BUYUK);
  // a fourth argument false is no mark either
  const yol = await p.sayfa.evaluate(async (args) => {
    const k = await window.__tsvdlKopru;
    const no = 300001;
    return await new Promise((coz) => {
      const buyuk = (n) => n === no && coz('sema');
      const kucuk = (n, basarili, govde) => n === no && coz(basarili ? 'kanal' : govde);
      k.buyukYanit.connect(buyuk);
      k.yanit.connect(kucuk);
      k.invoke(no, 'ws_calistir', JSON.stringify(args), false);
    });
  }, ilkSayfa());
  assert.equal(yol, 'kanal');
});

test('small answers and errors keep coming through the channel', async () => {
  const kucuk = await semadanCagir('ws_devam', { baglanti: HR, ws: 77, adet: 1 });
  assert.equal(kucuk.yol, 'kanal');
  assert.equal(kucuk.basarili, true);
  assert.deepEqual(kucuk.govde.satirlar, [{ N: BUYUK + 1, AD: `satır ${BUYUK + 1}` }]);
  const hata = await semadanCagir('ws_calistir', { baglanti: HR, ws: 77, sql: 'SELECT * FROM yok_boyle_tablo', degiskenler: {}, onayli: true });
  assert.equal(hata.yol, 'kanal');
  assert.equal(hata.basarili, false);
  assert.match(hata.govde, /ORA-00942/);
});
