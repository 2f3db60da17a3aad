// By hand: speed of the connections UI in the real program with 2,000 saved connections in 50
// groups — the connections window's first paint, one search keystroke, the left panel's
// connection box, and reading plus decrypting a 2,000-connection import file in the web view.
//
//   TSVDL_PROGRAM=build/tessaravondel tools/anahtarlik.sh node bench/baglantilar_arayuz.mjs
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { kosullariKabulEt, pencereSayfasi, programiBaslat } from '../tests/e2e/destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
// The UI's own bundler, from its folder.
const { build } = await import(pathToFileURL(path.join(KOK, 'ui/node_modules/vite/dist/node/index.js')).href);
const TANIM = 2000;
const GRUP = 50;
const TEKRAR = 7;

const ortanca = (l) => [...l].sort((a, b) => a - b)[Math.floor(l.length / 2)];
const yaz = (ad, degerler, sinir) =>
  console.log(`${ad.padEnd(44)} ortanca ${ortanca(degerler).toFixed(1).padStart(7)} ms  en çok ${Math.max(...degerler).toFixed(1).padStart(7)} ms  (sınır ${sinir} ms)`);

// The file readers bundled as they ship, to run inside the window's own page.
async function dosyaOkuyuculari() {
  const sonuc = await build({
    root: path.join(KOK, 'ui'),
    configFile: false,
    logLevel: 'silent',
    build: { write: false, minify: true, lib: { entry: 'src/baglantilar/dosya.ts', formats: ['iife'], name: 'BaglantiDosya' } },
  });
  return (Array.isArray(sonuc) ? sonuc[0] : sonuc).output[0].code;
}

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
try {
  await kosullariKabulEt(p.sayfa);
  for (let i = 0; i < TANIM; i += 1) {
    const tanim = { ad: `Bağlantı ${i}`, host: `db${i}.local`, port: 1521, servis: 'ORCL', kullanici: 'app', tip: i % 10 === 0 ? 'prod' : 'dev', grup: `Grup ${i % GRUP}` };
    const r = await p.cagir('baglanti_kaydet', { tanim, sifre: null, eskiAd: null, yeni: true });
    if (!r.basarili) throw new Error(JSON.stringify(r.govde));
  }
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('by-liste', '[]', '', coz));
  });
  // The box draws only what can be seen; it counts every group heading and row it holds.
  await p.bekle('sol panel dolu', () => p.sayfa.evaluate((n) => document.querySelector('.sp-baglantilar')?.dataset.adet === String(n), TANIM + GRUP), 120000);

  // The left panel's connection box: folded, then unfolded and painted.
  const kutu = [];
  for (let i = 0; i < TEKRAR; i += 1) {
    kutu.push(
      await p.sayfa.evaluate(async (n) => {
        const dugme = document.querySelector('.sp-kutu-ac');
        dugme.click();
        await new Promise((r) => requestAnimationFrame(r));
        const t0 = performance.now();
        dugme.click();
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        const sure = performance.now() - t0;
        if (document.querySelector('.sp-baglantilar')?.dataset.adet !== String(n) || !document.querySelector('.sp-satir')) throw new Error('kutu eksik');
        return sure;
      }, TANIM + GRUP),
    );
  }

  // The window: from its page's start to the list painted, over reloads of the same window.
  await p.sayfa.click('[data-eylem="yeni-baglanti"]');
  const w = await pencereSayfasi(p.tarayici, 'baglantilar');
  await w.evaluateOnNewDocument(() => {
    new MutationObserver((_d, g) => {
      if (!document.querySelector('.by-satir[data-baglanti]')) return;
      g.disconnect();
      requestAnimationFrame(() => setTimeout(() => (window.__boyandi = performance.now()), 0));
    }).observe(document, { childList: true, subtree: true });
  });
  const boya = [];
  for (let i = 0; i < TEKRAR; i += 1) {
    await w.reload();
    boya.push(await p.bekle('liste boyandı', () => w.evaluate(() => window.__boyandi), 60000));
  }

  // One search keystroke: the input event, the re-filtered list and the next frame.
  const arama = await w.evaluate(async () => {
    const kutu = document.querySelector('.by-ara');
    const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    const sureler = [];
    for (const metin of ['g', 'gr', 'gru', 'grup', 'grup ', 'grup 1', 'grup 12', 'grup 1', 'grup', '']) {
      const t0 = performance.now();
      ayarla.call(kutu, metin);
      kutu.dispatchEvent(new Event('input', { bubbles: true }));
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      sureler.push(performance.now() - t0);
    }
    return sureler;
  });

  // The import file: 2,000 connections with passphrase-encrypted passwords, read and decrypted
  // in the window's page with its Web Crypto (the key derived once).
  await w.addScriptTag({ content: await dosyaOkuyuculari() });
  const iceAktarim = await w.evaluate(async (n) => {
    const D = window.BaglantiDosya;
    const anahtar = await D.sifreAnahtari('parola');
    const connections = [];
    for (let i = 0; i < n; i += 1) {
      const nonce = new Uint8Array(12);
      crypto.getRandomValues(nonce);
      const password = await D.sifrele(anahtar, `sifre-${i}`, nonce);
      connections.push({ name: `İçe ${i}`, type: 'jdbc', info: { hostname: `h${i}`, port: '1521', serviceName: 'ORCL', user: 'app', SavePassword: 'true', ExportPasswordMode: 'key', password } });
    }
    const metin = JSON.stringify({ connections });
    const sureler = [];
    for (let tur = 0; tur < 3; tur += 1) {
      const t0 = performance.now();
      const c = D.dosyaCozumle(metin);
      const k = await D.sifreAnahtari('parola');
      let acilan = 0;
      for (const kayit of c.kayitlar) if ((await D.sifreCoz(k, kayit.sifreli)) !== null) acilan += 1;
      if (acilan !== n) throw new Error(`${acilan} of ${n} decrypted`);
      sureler.push(performance.now() - t0);
    }
    return sureler;
  }, TANIM);

  console.log(`${TANIM} bağlantı, ${GRUP} grup`);
  yaz('bağlantılar penceresi ilk boyama', boya, 500);
  yaz('arama tuşu başına süzme', arama, 30);
  yaz('sol panel bağlantı kutusu', kutu, 200);
  yaz('2.000 şifreli bağlantı okuma + çözme', iceAktarim, 2000);
} finally {
  await p.kapat();
}
