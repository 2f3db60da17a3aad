// End to end: the Plugins tab over a real plug-ins folder, with model downloads from the loopback
// file server: the empty view, the list, download, pause, a restart, resume and removal.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, menuSec, programiBaslat, veriKlasoru } from './destek.mjs';
import { dosyaParcasi, sunucuBaslat } from '../destek/http_sunucusu.mjs';

const MODEL_BOYU = 4 << 20;
let ev;
let p;
let sunucu;

const eklentiDizini = () => path.join(veriKlasoru(ev), 'eklentiler');
const yaz = (yol, metin) => {
  fs.mkdirSync(path.dirname(yol), { recursive: true });
  fs.writeFileSync(yol, metin);
};
const kural = (kurallar) =>
  fetch(`${sunucu.adres}/_ayar`, { method: 'POST', body: JSON.stringify({ yol: '/model.gguf', kurallar }) }).then((y) => assert.equal(y.status, 204));
const metin = () => p.sayfa.evaluate(() => document.querySelector('.eklentiler-paneli')?.innerText ?? '');
const var_ = (s) => p.sayfa.evaluate((s) => !!document.querySelector(s), s);
const resim = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, `eklentiler-${ad}.png`) });

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  sunucu = await sunucuBaslat();
  p = await programiBaslat({ ev });
  await kosullariKabulEt(p.sayfa);
});

after(async () => {
  await p?.kapat();
  await sunucu?.kapat();
});

test('Plugins from the menu: an empty folder offers the store, and the tool bar switches views', async () => {
  await menuSec(p.sayfa, 'eklentiler');
  await p.bekle('eklentiler sekmesi', () => var_('.eklentiler-paneli'));
  await p.bekle('boş liste', async () => (await metin()).includes('No plugins installed yet.'));
  assert.ok((await metin()).includes('Open the store'));
  const baslik = await p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] .sekme')].map((s) => s.textContent));
  assert.ok(baslik.some((b) => b.includes('Plugins')), `tab titles: ${baslik}`);
  assert.ok(fs.statSync(eklentiDizini()).isDirectory(), 'the plug-ins folder is made on first use');
  await p.sayfa.click('[data-eylem="eklentiler-magazayi-ac"]');
  await p.bekle('mağaza etkin', () => var_('[data-eylem="eklentiler-magaza"].aktif-buton'));
  await p.sayfa.click('[data-eylem="eklentiler-kurulu"]');
  await p.bekle('kurulu etkin', () => var_('[data-eylem="eklentiler-kurulu"].aktif-buton'));
});

test('two plug-ins and a broken folder list as two rows; the model downloads, pauses and stays paused over a restart', async () => {
  yaz(path.join(eklentiDizini(), 'yalin', 'eklenti.json'), JSON.stringify({ id: 'yalin', ad: 'Plain plugin', surum: '0.1', giris_noktasi: 'yok' }));
  yaz(
    path.join(eklentiDizini(), 'modelli', 'eklenti.json'),
    JSON.stringify({
      id: 'modelli',
      ad: 'Tuning helper',
      surum: '2.0',
      giris_noktasi: 'yok',
      llm_sunucu: { binary: 'yok', port: 1, model_dosyasi: 'model.gguf', model_url: `${sunucu.adres}/model.gguf` },
    }),
  );
  yaz(path.join(eklentiDizini(), 'bozuk', 'eklenti.json'), '{"id": "bozuk"');
  await p.bekle('iki satır', () => p.sayfa.evaluate(() => document.querySelectorAll('.eklentiler-tablo tbody tr').length === 2), 15000);
  await resim('liste');

  // A slow model, so that the pause comes in the middle.
  await kural([{ boyut: MODEL_BOYU, damla: { bayt: 65536, ms: 250 } }]);
  await p.sayfa.click('tr[data-eklenti="modelli"]');
  await p.bekle('model yok', async () => (await metin()).includes('Model not downloaded yet.'));
  await p.sayfa.click('[data-eylem="eklenti-model-indir"]');
  await p.bekle('ilerleme çubuğu', () => var_('.eklentiler-cubuk[role="progressbar"]'));
  const ipucu = await p.sayfa.evaluate(() => document.querySelector('.eklentiler-cubuk').title);
  assert.match(ipucu, /^Downloading… \d+ \/ 4 MB$/);
  await resim('indiriliyor');
  await p.sayfa.click('[data-eylem="eklenti-duraklat"]');
  await p.bekle('duraklatıldı', async () => (await metin()).includes('Download paused — resume to finish before starting the plugin.'));
  const model = path.join(eklentiDizini(), 'modelli', 'model.gguf');
  assert.ok(fs.existsSync(`${model}.duraklatildi`), 'the pause marker is on disk');
  const yarim = fs.statSync(model).size;
  assert.ok(yarim > 0 && yarim < MODEL_BOYU, `partial size ${yarim}`);
  await resim('duraklatildi');

  p.surec.kill('SIGTERM');
  const bitti = await Promise.race([p.cikis.then(() => true), new Promise((coz) => setTimeout(() => coz(false), 20000))]);
  assert.ok(bitti, 'the program ends on SIGTERM');
  await p.tarayici.disconnect().catch(() => undefined);
  p = await programiBaslat({ ev });
  await p.bekle('ana görünüm', () => var_('.ana-uygulama'), 60000);
  // The tab comes back with the others; the top bar's button shows it either way.
  await p.sayfa.click('[data-eylem="eklentiler"]');
  await p.bekle('eklentiler sekmesi', () => var_('.eklentiler-paneli'));
  await p.bekle('satırlar', () => var_('tr[data-eklenti="modelli"]'), 15000);
  await p.sayfa.click('tr[data-eklenti="modelli"]');
  await p.bekle('yeniden başlatmadan sonra duraklatılmış', async () => (await metin()).includes('Download paused'));

  await kural([{ boyut: MODEL_BOYU }]);
  await p.sayfa.click('[data-eylem="eklenti-devam"]');
  await p.bekle('model hazır', async () => (await metin()).includes('Model ready'), 60000);
  const beklenen = crypto.createHash('sha256').update(dosyaParcasi(0, 0, MODEL_BOYU)).digest('hex');
  const gelen = crypto.createHash('sha256').update(fs.readFileSync(model)).digest('hex');
  assert.equal(gelen, beklenen, 'the resumed file is the server file');
  assert.ok(!fs.existsSync(`${model}.duraklatildi`), 'the marker is gone');
  const istekler = await (await fetch(`${sunucu.adres}/_kayit?yol=/model.gguf`)).json();
  assert.equal(istekler.at(-1).basliklar.range, `bytes=${yarim}-`, 'the resume asked for the rest only');
});

test('Remove asks first, then the plug-in is gone from the list and from disk', async () => {
  await p.sayfa.click('tr[data-eklenti="modelli"]');
  await p.sayfa.click('[data-eylem="eklenti-kaldir"]');
  await p.bekle('onay', () => var_('.eklentiler-kaldir-onay'));
  const onay = await p.sayfa.evaluate(() => document.querySelector('.eklentiler-kaldir-onay').innerText);
  assert.ok(onay.includes('Remove "Tuning helper"?'), onay);
  await resim('onay');
  await p.sayfa.click('[data-eylem="eklenti-kaldir-onayla"]');
  await p.bekle('onay kapandı', async () => !(await var_('.eklentiler-kaldir-onay')));
  await p.bekle('satır gitti', async () => !(await var_('tr[data-eklenti="modelli"]')));
  assert.ok(!fs.existsSync(path.join(eklentiDizini(), 'modelli')), 'the folder is deleted');
  assert.ok(await var_('tr[data-eklenti="yalin"]'), 'the other plug-in stays');
});
