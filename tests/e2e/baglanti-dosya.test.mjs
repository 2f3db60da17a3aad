// End to end: connection files through the native open and save dialogs, answered by the
// scripted dialog answers of the test equipment (TSVDL_TEST_DIYALOGLARI).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { webcrypto } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

// The outside export format's fixed salt, as the importer knows it.
const TUZ = new Uint8Array([0x54, 0x73, 0x56, 0x64, 0x4c, 0x2d, 0x31, 0x21]);

let p;
let ev;
let yanitlar;
const ON = `E2EF${process.pid}`;

async function sifrele(parola, sifre) {
  const ham = await webcrypto.subtle.importKey('raw', new TextEncoder().encode(parola), 'PBKDF2', false, ['deriveKey']);
  const anahtar = await webcrypto.subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: TUZ, iterations: 5000 },
    ham,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt'],
  );
  const nonce = webcrypto.getRandomValues(new Uint8Array(12));
  const govde = new Uint8Array(
    await webcrypto.subtle.encrypt({ name: 'AES-GCM', iv: nonce, additionalData: new TextEncoder().encode('password') }, anahtar, new TextEncoder().encode(sifre)),
  );
  return Buffer.concat([nonce, govde]).toString('base64');
}

const cevaplar = (liste) => fs.writeFileSync(yanitlar, JSON.stringify(liste));

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_TEST_DIYALOGLARI: yanitlar },
  });
  await kosullariKabulEt(p.sayfa);
});

after(async () => p?.kapat());

async function pencere() {
  await p.sayfa.click('[data-eylem="yeni-baglanti"]');
  const w = await pencereSayfasi(p.tarayici, 'baglantilar');
  await p.bekle('pencere', () => w.evaluate(() => !!document.querySelector('.by-form')).catch(() => false));
  return w;
}
const bilgi = (w) => w.evaluate(() => document.querySelector('.by-bilgi')?.textContent ?? null);

async function iceAktar(w, dosya, parola) {
  cevaplar([dosya]);
  await w.click('[data-eylem="ice-aktar"]');
  await p.bekle('parola sorusu', () => w.evaluate(() => !!document.querySelector('.by-parola-diyalogu')));
  await w.type('input[name=ice-aktar-parola]', parola);
  await w.click('[data-eylem="parola-aktar"]');
  await p.bekle('özet', async () => !!(await bilgi(w)));
  return bilgi(w);
}

test('an import with an encrypted password: a wrong passphrase imports without it, the right one connects', async () => {
  const dosya = path.join(ev, 'baglantilar.json');
  const yaz = async (ad) =>
    fs.writeFileSync(
      dosya,
      JSON.stringify({
        connections: [
          { name: ad, type: 'jdbc', info: { hostname: 'localhost', port: '1521', serviceName: 'TSVDL', user: 'scott', SavePassword: 'true', ExportPasswordMode: 'key', password: await sifrele('gizli', 'tiger') } },
        ],
      }),
    );
  const w = await pencere();
  await yaz(`${ON}-Yanlis`);
  assert.equal(await iceAktar(w, dosya, 'yanlış'), 'The passphrase is wrong: the connections were imported without passwords.');
  const liste = (await p.cagir('baglanti_listesi')).govde;
  const yanlis = liste.find((t) => t.ad === `${ON}-Yanlis`);
  assert.ok(yanlis, 'imported without its password');
  assert.equal((await p.cagir('baglanti_test_et', { tanim: yanlis, sifre: null })).basarili, false);

  await yaz(`${ON}-Dogru`);
  assert.equal(await iceAktar(w, dosya, 'gizli'), '1 imported, 0 skipped, 1 with password');

  await p.bekle('sol panelde', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"]`), `${ON}-Dogru`));
  await p.sayfa.click(`.sp-satir[data-baglanti="${ON}-Dogru"]`, { clickCount: 2 });
  await p.bekle('bağlandı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), `${ON}-Dogru`));
});

test('export writes the definitions byte for byte, without passwords', async () => {
  for (const t of (await p.cagir('baglanti_listesi')).govde) await p.cagir('baglanti_sil', { ad: t.ad });
  const tanim = { ad: `${ON}-Cikis`, host: 'db1', port: 1522, servis: 'XE', kullanici: 'app', tip: 'prod', rol: 'normal', baglanti_turu: 'sid', grup: 'Ekip' };
  assert.equal((await p.cagir('baglanti_kaydet', { tanim, sifre: 'gizli', eskiAd: null, yeni: true })).basarili, true);
  const w = await pencere();
  const hedef = path.join(ev, 'cikti.json');
  cevaplar([hedef]);
  await w.click('[data-eylem="disa-aktar"]');
  await p.bekle('dışa aktarım özeti', async () => /^1 connections exported to /.test((await bilgi(w)) ?? ''));
  const beklenen = `${JSON.stringify(
    {
      connections: [
        {
          name: tanim.ad,
          type: 'jdbc',
          info: {
            role: '',
            SavePassword: 'false',
            OracleConnectionType: 'BASIC',
            RaptorConnectionType: 'Oracle',
            subtype: 'oraJDBC',
            driver: 'oracle.jdbc.OracleDriver',
            user: 'app',
            customUrl: 'jdbc:oracle:thin:@db1:1522:XE',
            hostname: 'db1',
            port: '1522',
            sid: 'XE',
            tessaravondel: { surum: 1, host: 'db1', port: 1522, servis: 'XE', kullanici: 'app', tip: 'prod', rol: 'normal', baglanti_turu: 'sid', tns_yol: '', grup: 'Ekip' },
          },
        },
      ],
    },
    null,
    2,
  )}\n`;
  assert.equal(fs.readFileSync(hedef, 'utf8'), beklenen);
  assert.equal(fs.readFileSync(hedef, 'utf8').includes('gizli'), false);

  // A cancelled dialog writes nothing and says nothing.
  fs.rmSync(hedef);
  await w.evaluate(() => document.querySelector('.by-bilgi')?.remove());
  cevaplar([null]);
  await w.click('[data-eylem="disa-aktar"]');
  await p.bekle('yanıt tüketildi', () => JSON.parse(fs.readFileSync(yanitlar, 'utf8')).length === 0);
  assert.equal(fs.existsSync(hedef), false);
});
