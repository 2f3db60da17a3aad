// End to end: the Store view of the Plugins tab against a loopback store, its files signed by a
// key made for the test: the store down and back, a verified download installed through the
// dialog (the fixture's setup script installs a plug-in), a tampered file, an unverified one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, anahtarYap, imzala, kosullariKabulEt, menuSec, programiBaslat, veriKlasoru } from './destek.mjs';
import { sunucuBaslat } from '../destek/http_sunucusu.mjs';

const ERISIM = 'a1b2c3d4e5f60718293a4b5c6d7e8f90';
const anahtar = anahtarYap();
let ev, p, sunucu;

const indirmeler = () => path.join(veriKlasoru(ev), 'magaza-indirmeler');
const sha = (b) => crypto.createHash('sha256').update(b).digest('hex');
const ayarla = (yol, kurallar) =>
  fetch(`${sunucu.adres}/_ayar`, { method: 'POST', body: JSON.stringify({ yol, kurallar }) }).then((y) => assert.equal(y.status, 204));
const kayitlar = (yol) => fetch(`${sunucu.adres}/_kayit?yol=${yol}`).then((y) => y.json());
const var_ = (s) => p.sayfa.evaluate((s) => !!document.querySelector(s), s);
const magaza = () => p.sayfa.evaluate(() => document.querySelector('.magaza-gorunumu')?.innerText ?? '');
const govde = () => p.sayfa.evaluate(() => document.body.innerText);
const resim = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, `magaza-${ad}.png`) });

// The fixture's setup program: a script that installs a plug-in into the plug-ins folder.
const KURULUM = `#!/bin/sh
d="\${XDG_DATA_HOME:-$HOME/.local/share}/Tessaravondel/eklentiler/magazadan"
mkdir -p "$d"
printf '%s' '{"id":"magazadan","ad":"Installed from the store","surum":"3.1","giris_noktasi":"yok"}' > "$d/eklenti.json"
`;
const OZETSIZ = '#!/bin/sh\nexit 0\n';
const DOGRU = '#!/bin/sh\necho dogru\n';

function girdi(id, ad, dosya, ek = {}) {
  return { id, ad, surum: '3.1', aciklama: `About ${ad}`, indirme_url: `${sunucu.adres}/dosya/${dosya}`, dosya_adi: dosya, ...ek };
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  sunucu = await sunucuBaslat();

  // A slow setup file, so that the bar shows; its signature beside it.
  await ayarla('/dosya/kurulum.sh', [{ metin: KURULUM, damla: { bayt: 16, ms: 150 } }]);
  await ayarla('/dosya/kurulum.sh.minisig', [{ metin: imzala(anahtar, Buffer.from(KURULUM), 'timestamp:1766221200\tfile:kurulum.sh') }]);
  // The tampered file: the catalogue and the signature are of other bytes.
  await ayarla('/dosya/bozuk.sh', [{ metin: '#!/bin/sh\necho degisti\n' }]);
  await ayarla('/dosya/bozuk.sh.minisig', [{ metin: imzala(anahtar, Buffer.from(DOGRU)) }]);
  await ayarla('/dosya/ozetsiz.sh', [{ metin: OZETSIZ }]);
  await ayarla('/dosya/ozetsiz.sh.minisig', [{ durum: 404 }]);
  // The store is down at first.
  await ayarla('/api/eklentiler/katalog.json', [{ durum: 503 }]);

  p = await programiBaslat({
    ev,
    ortamEk: {
      TSVDL_MAGAZA_SUNUCUSU: sunucu.adres,
      TSVDL_MAGAZA_ERISIM: ERISIM,
      TSVDL_MAGAZA_ANAHTARI: anahtar.genel,
    },
  });
  await kosullariKabulEt(p.sayfa);
});

after(async () => {
  await p?.kapat();
  await sunucu?.kapat();
});

test('the store down says so, and a switch of views asks again', async () => {
  await menuSec(p.sayfa, 'eklentiler');
  await p.bekle('eklentiler sekmesi', () => var_('.eklentiler-paneli'));
  await p.bekle('mağazayı aç', () => var_('[data-eylem="eklentiler-magazayi-ac"]'));
  await p.sayfa.click('[data-eylem="eklentiler-magazayi-ac"]');
  await p.bekle('erişilemiyor', async () => (await magaza()).includes('Store unavailable: The store refused the catalogue request: HTTP 503'));

  await ayarla('/api/eklentiler/katalog.json', [
    {
      metin: JSON.stringify([
        girdi('kurulum', 'Tuning pack', 'kurulum.sh', { sha256: ` ${sha(KURULUM).toUpperCase()} `, boyut_mb: 0.4, yayinci: 'Orvantel' }),
        girdi('bozuk', 'Tampered pack', 'bozuk.sh', { sha256: sha(DOGRU) }),
        girdi('ozetsiz', 'Unchecked pack', 'ozetsiz.sh', { sha256: null }),
      ]),
    },
  ]);
  await p.sayfa.click('[data-eylem="eklentiler-kurulu"]');
  await p.sayfa.click('[data-eylem="eklentiler-magaza"]');
  await p.bekle('liste', () => p.sayfa.evaluate(() => document.querySelectorAll('.magaza-gorunumu tr.dba-satir').length === 3));
  const istek = (await kayitlar('/api/eklentiler/katalog.json')).at(-1);
  assert.equal(istek.basliklar['x-tessaravondel-magaza'], ERISIM);
  assert.ok((await magaza()).includes('Select a plugin to see details.'));
  await resim('liste');
});

test('a verified download is installed after the dialog, and its plug-in appears under Installed', async () => {
  await p.sayfa.click('tr[data-magaza="kurulum"]');
  await p.bekle('ayrıntı', async () => (await magaza()).includes('About Tuning pack'));
  assert.ok((await magaza()).includes('~0 MB'));
  await p.sayfa.click('[data-eylem="magaza-indir"]');
  await p.bekle('ilerleme çubuğu', () => var_('.magaza-gorunumu .ilerleme-cubuk'));
  assert.match(await p.sayfa.evaluate(() => document.querySelector('.ilerleme-cubuk').title), /^Downloading… 0 \/ 0 MB$/);
  assert.ok(await p.sayfa.evaluate(() => document.querySelector('[data-eylem="magaza-indir"]').disabled));
  await resim('indiriliyor');
  await p.bekle('doğrulandı', () => var_('.magaza-gorunumu .rozet-valid'), 60000);
  const hedef = path.join(indirmeler(), 'kurulum.sh');
  assert.ok((await magaza()).includes(`Downloaded to ${hedef}; the SHA-256 checksum matches the catalogue.`));
  assert.equal(fs.readFileSync(hedef, 'utf8'), KURULUM);
  await resim('dogrulandi');

  // The dialog: Cancel has the focus; Cancel and Escape close it without installing.
  await p.sayfa.click('[data-eylem="magaza-kur"]');
  await p.bekle('diyalog', () => var_('[role="alertdialog"]'));
  const diyalog = await p.sayfa.evaluate(() => document.querySelector('[role="alertdialog"]').innerText);
  assert.ok(diyalog.includes('Install Tuning pack?'), diyalog);
  assert.ok(diyalog.includes('Publisher: Orvantel · Version: 3.1 · ~0 MB'), diyalog);
  assert.ok(diyalog.includes(`SHA-256: ${sha(KURULUM)} ✓`), diyalog);
  assert.match(diyalog, /Signature: minisign: valid · [0-9A-F]{16} · timestamp:1766221200\s+file:kurulum\.sh/);
  assert.equal(await p.sayfa.evaluate(() => document.activeElement?.getAttribute('data-eylem')), 'magaza-kur-vazgec');
  await resim('diyalog');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('Escape kapattı', async () => !(await var_('[role="alertdialog"]')));
  await p.sayfa.click('[data-eylem="magaza-kur"]');
  await p.bekle('diyalog', () => var_('[role="alertdialog"]'));
  await p.sayfa.click('[data-eylem="magaza-kur-vazgec"]');
  await p.bekle('Vazgeç kapattı', async () => !(await var_('[role="alertdialog"]')));
  assert.ok(!fs.existsSync(path.join(veriKlasoru(ev), 'eklentiler', 'magazadan')), 'nothing installed yet');

  await p.sayfa.click('[data-eylem="magaza-kur"]');
  await p.bekle('diyalog', () => var_('[role="alertdialog"]'));
  await p.sayfa.click('[data-eylem="magaza-kur-onayla"]');
  await p.bekle('kurulum başladı', async () => (await magaza()).includes('Setup started — follow the setup window that opened to finish installing.'));
  await p.sayfa.click('[data-eylem="eklentiler-kurulu"]');
  await p.bekle('kurulan eklenti listede', () => var_('tr[data-eklenti="magazadan"]'), 30000);
  await p.sayfa.click('[data-eylem="eklentiler-magaza"]');
});

test('a tampered file fails with both digests and leaves no file', async () => {
  await p.sayfa.click('tr[data-magaza="bozuk"]');
  await p.bekle('indir düğmesi', () => var_('[data-eylem="magaza-indir"]'));
  await p.sayfa.click('[data-eylem="magaza-indir"]');
  await p.bekle('indirme hatası', async () => (await govde()).includes('Store download failed: The downloaded file\'s SHA-256 does not match the catalogue'), 60000);
  assert.ok((await govde()).includes(`expected ${sha(DOGRU)}`));
  assert.ok(!fs.existsSync(path.join(indirmeler(), 'bozuk.sh')), 'the file is deleted');
  await p.bekle('yeniden indir', async () => !(await p.sayfa.evaluate(() => document.querySelector('[data-eylem="magaza-indir"]').disabled)));
});

test('a file without a checksum is only offered in its folder', async () => {
  await p.sayfa.click('tr[data-magaza="ozetsiz"]');
  await p.bekle('indir düğmesi', () => var_('[data-eylem="magaza-indir"]'));
  await p.sayfa.click('[data-eylem="magaza-indir"]');
  await p.bekle('doğrulanamadı', () => var_('[data-eylem="magaza-klasorde-goster"]'), 60000);
  const m = await magaza();
  assert.ok(m.includes('but the catalogue has no checksum for it — an unverified installer is not run.'), m);
  assert.ok(!(await var_('[data-eylem="magaza-kur"]')), 'never offered for installation');
  await resim('dogrulanamadi');
  // The session bus of the tests has no file manager and the offscreen platform no desktop
  // services, so the folder cannot be shown here: the press reaches the back end, which names
  // the folder it could not open.
  await p.sayfa.click('[data-eylem="magaza-klasorde-goster"]');
  await p.bekle('klasör denendi', async () => (await govde()).includes(`could not open: ${indirmeler()}`), 30000);
  // Setup refuses it even when asked directly.
  const kur = await p.cagir('magaza_kur', { id: 'ozetsiz' });
  assert.equal(kur.basarili, false);
  assert.equal(kur.govde, 'The catalogue has no checksum for this file; an unverified installer is not run');
});
