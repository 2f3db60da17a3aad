// End to end: the updater of the real program against an update server on this machine, with a
// key made for the test. Keys and signatures are written in minisign's formats with node:crypto.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { anahtarYap, imzala, programiBaslat } from './destek.mjs';

const SURUM = JSON.parse(fs.readFileSync(new URL('../../ui/package.json', import.meta.url), 'utf8')).version;

const anahtar = anahtarYap();
const paket = crypto.randomBytes(700 * 1024 + 3);
const sunucu = { yollar: new Map(), istenen: [] };
let p, adres, indirilenler;

before(async () => {
  const s = http.createServer((istek, yanit) => {
    sunucu.istenen.push(istek.url);
    const y = sunucu.yollar.get(istek.url);
    if (!y) {
      yanit.writeHead(404).end('not here');
      return;
    }
    yanit.writeHead(200, { 'Content-Type': y.tur, 'Content-Length': y.govde.length }).end(y.govde);
  });
  await new Promise((coz) => s.listen(0, '127.0.0.1', coz));
  sunucu.http = s;
  adres = `http://127.0.0.1:${s.address().port}`;
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  indirilenler = path.join(ev, 'İndirilenler');
  // Only the second endpoint has a manifest: the first answers 404 and is passed over.
  sunucu.yollar.set('/update/latest.json', {
    tur: 'application/json',
    govde: JSON.stringify({
      version: '99.0.0',
      notes: 'New:\n- faster grid',
      pub_date: '2026-12-20T10:00:00Z',
      url: `${adres}/paket/tessaravondel-99.0.0.tar.gz`,
      signature: Buffer.from(imzala(anahtar, paket)).toString('base64'),
    }),
  });
  p = await programiBaslat({
    ev,
    ortamEk: {
      TSVDL_GUNCELLEME_SUNUCUSU: adres,
      TSVDL_GUNCELLEME_ANAHTARI: anahtar.genel,
      XDG_DOWNLOAD_DIR: indirilenler,
    },
  });
});

after(async () => {
  await p?.kapat();
  sunucu.http?.close();
});

// Calls an updater slot of the page's bridge and collects its progress until its answer.
function guncelleyici(slotAdi, ...args) {
  return p.sayfa.evaluate(
    async (slotAdi, args) => {
      const k = await window.__tsvdlKopru;
      window.__e2eGuncelNo = (window.__e2eGuncelNo ?? 0) + 1;
      const no = window.__e2eGuncelNo;
      const ilerleme = [];
      return await new Promise((coz) => {
        const il = (n, olay) => n === no && ilerleme.push(JSON.parse(olay));
        const dinle = (n, basarili, govde) => {
          if (n !== no) return;
          k.guncellemeYaniti.disconnect(dinle);
          k.guncellemeIlerleme.disconnect(il);
          coz({ basarili, govde: JSON.parse(govde), ilerleme });
        };
        k.guncellemeIlerleme.connect(il);
        k.guncellemeYaniti.connect(dinle);
        k[slotAdi](no, ...args);
      });
    },
    slotAdi,
    args,
  );
}

const indirilenDosyalar = () => (fs.existsSync(indirilenler) ? fs.readdirSync(indirilenler).sort() : []);

test('the check finds the newer version on the endpoint that answers', async () => {
  const r = await guncelleyici('guncellemeKontrolEt');
  assert.deepEqual(r.govde, {
    currentVersion: SURUM,
    version: '99.0.0',
    date: '2026-12-20T10:00:00Z',
    body: 'New:\n- faster grid',
  });
  assert.equal(r.basarili, true);
  const arch = { x64: 'x86_64', arm64: 'aarch64' }[process.arch] ?? process.arch;
  assert.deepEqual(sunucu.istenen.slice(0, 2), [`/update/linux-${arch}/latest.json`, '/update/latest.json']);
});

test('a tampered package is refused and nothing of it is kept', async () => {
  const degisen = Buffer.from(paket);
  degisen[12345] ^= 0x40;
  sunucu.yollar.set('/paket/tessaravondel-99.0.0.tar.gz', { tur: 'application/gzip', govde: degisen });
  const r = await guncelleyici('guncellemeKur', '99.0.0');
  assert.deepEqual(
    { basarili: r.basarili, govde: r.govde },
    { basarili: false, govde: 'the update package does not match its signature' },
  );
  assert.deepEqual(indirilenDosyalar(), []);
  assert.ok(!r.ilerleme.some((o) => o.tur === 'bitti'), JSON.stringify(r.ilerleme));
});

test('a signed package is kept in the downloads folder, with progress up to its length', async () => {
  sunucu.yollar.set('/paket/tessaravondel-99.0.0.tar.gz', { tur: 'application/gzip', govde: paket });
  const r = await guncelleyici('guncellemeKur', '99.0.0');
  const yol = path.join(indirilenler, 'tessaravondel-99.0.0.tar.gz');
  assert.deepEqual({ basarili: r.basarili, govde: r.govde }, { basarili: true, govde: { yol, yenidenBaslat: false } });
  assert.ok(fs.readFileSync(yol).equals(paket));
  assert.deepEqual(indirilenDosyalar(), ['tessaravondel-99.0.0.tar.gz']);

  assert.deepEqual(r.ilerleme.at(0), { tur: 'basla', toplam: paket.length });
  assert.deepEqual(r.ilerleme.at(-1), { tur: 'bitti' });
  const parcalar = r.ilerleme.slice(1, -1);
  assert.ok(parcalar.length > 1 && parcalar.every((o) => o.tur === 'ilerleme'), JSON.stringify(r.ilerleme));
  assert.equal(parcalar.reduce((t, o) => t + o.parca, 0), paket.length);
  // Nothing was installed, so the program keeps running.
  assert.equal(p.surec.exitCode, null);
});

test('an offer that changed since the check is not downloaded', async () => {
  const once = sunucu.istenen.length;
  const r = await guncelleyici('guncellemeKur', '98.0.0');
  assert.equal(r.basarili, false);
  assert.match(r.govde, /changed from 98\.0\.0 to 99\.0\.0/);
  assert.ok(!sunucu.istenen.slice(once).some((u) => u.startsWith('/paket/')));
});

test('only the main window reaches the updater', async () => {
  const ac = await p.cagir('ek_pencere_ac', { etiket: 'ayarlar', istek: {} });
  assert.equal(ac.basarili, true, JSON.stringify(ac.govde));
  const ayarlar = await p.bekle('ayarlar penceresinin sayfası', async () => {
    for (const s of await p.tarayici.pages()) if (s.url().includes('pencere=ayarlar')) return s;
    return null;
  });
  await p.bekle('köprü', () => ayarlar.evaluate(() => window.__tsvdlKopru !== undefined).catch(() => false));
  const once = sunucu.istenen.length;
  const r = await ayarlar.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    return await new Promise((coz) => {
      k.guncellemeYaniti.connect((no, basarili, govde) => no === 7 && coz({ basarili, govde: JSON.parse(govde) }));
      k.guncellemeKontrolEt(7);
    });
  });
  assert.deepEqual(r, { basarili: false, govde: 'access denied' });
  assert.equal(sunucu.istenen.length, once, 'no endpoint was asked');
});
