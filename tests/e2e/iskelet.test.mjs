// End to end: the real program, offscreen, with a temporary HOME, driven over the DevTools
// protocol of its web engine.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const PROGRAM = process.env.TSVDL_PROGRAM;
const CIKTI = process.env.TSVDL_TEST_CIKTI ?? path.join(os.tmpdir(), 'tsvdl-e2e');
if (!PROGRAM) throw new Error('TSVDL_PROGRAM must name the built executable');

let surec;
let cikis; // Promise<{kod, sinyal}>
let stderr = '';
let tarayici;
let sayfa;
let ev;

function bosPort() {
  return new Promise((coz, red) => {
    const s = net.createServer();
    s.once('error', red);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => coz(port));
    });
  });
}

// Waits for a condition by asking again whenever the previous answer came back, up to a limit:
// the program is a separate process, so its readiness can only be observed.
async function bekle(ne, kosul, sureMs = 60000) {
  const son = Date.now() + sureMs;
  let sonHata;
  while (Date.now() < son) {
    try {
      const v = await kosul();
      if (v) return v;
    } catch (e) {
      sonHata = e;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`beklenen olmadı: ${ne}${sonHata ? ` (${sonHata.message})` : ''}\n--- stderr ---\n${stderr}`);
}

// Calls through the page's own bridge, the same road the UI's invoke takes.
function cagir(komut, args = {}) {
  return sayfa.evaluate(
    async (komut, args) => {
      const k = await window.__tsvdlKopru;
      window.__e2eNo = (window.__e2eNo ?? 100000) + 1;
      const no = window.__e2eNo;
      return await new Promise((coz) => {
        const dinle = (n, basarili, govde) => {
          if (n !== no) return;
          k.yanit.disconnect(dinle);
          coz({ basarili, govde: JSON.parse(govde) });
        };
        k.yanit.connect(dinle);
        k.invoke(no, komut, JSON.stringify(args));
      });
    },
    komut,
    args,
  );
}

function slot(ad, ...args) {
  return sayfa.evaluate(
    async (ad, args) => {
      const k = await window.__tsvdlKopru;
      return await new Promise((coz) => k[ad](...args, coz));
    },
    ad,
    args,
  );
}

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const port = await bosPort();
  const env = { ...process.env };
  delete env.XDG_DATA_HOME;
  delete env.XDG_STATE_HOME;
  delete env.TSVDL_TARAYICI_KISAYOLLARI;
  Object.assign(env, {
    HOME: ev,
    QT_QPA_PLATFORM: 'offscreen',
    QTWEBENGINE_DISABLE_SANDBOX: '1',
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
    QTWEBENGINE_CHROMIUM_FLAGS: '--disable-gpu --disable-background-networking --disable-component-update --no-first-run',
  });
  surec = spawn(PROGRAM, [], { env, cwd: ev, stdio: ['ignore', 'pipe', 'pipe'] });
  surec.stderr.on('data', (d) => (stderr += d));
  surec.stdout.on('data', () => {});
  cikis = new Promise((coz) => surec.on('exit', (kod, sinyal) => coz({ kod, sinyal })));

  const surum = await bekle('DevTools uç noktası', async () => {
    const r = await fetch(`http://127.0.0.1:${port}/json/version`);
    return r.ok ? r.json() : null;
  });
  assert.ok(surum.Browser, 'the web engine answers on its debugging port');
  tarayici = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null });
  sayfa = await bekle('ana pencerenin sayfası', async () => {
    for (const s of await tarayici.pages()) if (s.url().startsWith('tsvdl://app/')) return s;
    return null;
  });
  await bekle('köprü', () => sayfa.evaluate(() => window.__tsvdlKopru !== undefined).catch(() => false));
});

after(async () => {
  try {
    await tarayici?.disconnect();
  } catch {}
  if (surec && surec.exitCode === null) surec.kill('SIGKILL');
  fs.rmSync(ev, { recursive: true, force: true });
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
  await sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    window.__e2eOlaylar = [];
    k.olay.connect((ad, yuk) => window.__e2eOlaylar.push([ad, JSON.parse(yuk)]));
  });
  assert.equal(await slot('olayYay', 'e2e-hedefli', '{"n":1}', 'main'), '');
  assert.notEqual(await slot('olayYay', 'e2e-baska', '{"n":2}', 'ws-9'), '', 'no such window: refused');
  assert.equal(await slot('olayYay', 'e2e-herkese', '{"n":3}', ''), '');
  const alinan = await bekle('olaylar', async () => {
    const o = await sayfa.evaluate(() => window.__e2eOlaylar);
    return o.length >= 2 ? o : null;
  });
  assert.deepEqual(alinan, [
    ['e2e-hedefli', { n: 1 }],
    ['e2e-herkese', { n: 3 }],
  ]);
});

test('a Monaco editor runs in the page with its worker', async () => {
  await bekle('editör', () => sayfa.evaluate(() => document.querySelector('.monaco-editor') !== null));
  const calisan = await bekle('editör işçisi', async () => {
    const w = sayfa.workers().map((x) => x.url());
    return w.find((u) => u.startsWith('tsvdl://app/assets/')) ?? null;
  });
  assert.match(calisan, /worker/i);
  // Typing reaches the editor's model.
  await sayfa.click('.monaco-editor');
  await sayfa.keyboard.type('select 1 from dual');
  // The editor renders on its next frame: wait for the text to show.
  await bekle('yazılan metin', async () => {
    const m = await sayfa.evaluate(() => document.querySelector('.monaco-editor .view-lines')?.textContent ?? '');
    return m.replace(/\u00a0/g, ' ').includes('select 1 from dual');
  }, 10000);
  await sayfa.screenshot({ path: path.join(CIKTI, 'iskelet.png') });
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

test('an exit request without a code reaches the page, and the page ends the program', async () => {
  await sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    window.__e2eCikis = 0;
    k.olay.connect((ad) => {
      if (ad === 'cikis-istegi') window.__e2eCikis++;
    });
  });
  surec.kill('SIGTERM');
  await bekle('cikis-istegi', () => sayfa.evaluate(() => window.__e2eCikis === 1));
  assert.equal(surec.exitCode, null, 'the request alone does not end the program');
  // The page agrees: an exit with a code.
  await sayfa.evaluate(async () => (await window.__tsvdlKopru).cikis(0)).catch(() => {});
  let zamanlayici;
  const son = await Promise.race([cikis, new Promise((r) => (zamanlayici = setTimeout(() => r(null), 30000)))]);
  clearTimeout(zamanlayici);
  assert.deepEqual(son, { kod: 0, sinyal: null }, stderr);
});
