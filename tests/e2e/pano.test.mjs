// End to end: the settings export and import through the real clipboard of the program's page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

let p;

before(async () => {
  p = await programiBaslat();
  await kosullariKabulEt(p.sayfa);
});

after(async () => {
  await p?.kapat();
});

test('Export then Import through the real clipboard round-trips the settings', async () => {
  await p.sayfa.click('[data-eylem="ayarlar"]');
  const ayarlar = await pencereSayfasi(p.tarayici, 'ayarlar');
  await p.bekle('ayarlar penceresi', () => ayarlar.evaluate(() => !!document.querySelector('.ayarlar-penceresi')));
  const vurgu = () => ayarlar.evaluate(() => JSON.parse(localStorage.getItem('ayarlar') ?? '{}').vurguRengi);
  const dugme = (metin) =>
    ayarlar.evaluate((metin) => [...document.querySelectorAll('.ayarlar-altlik button')].find((b) => b.textContent === metin).click(), metin);
  const uyari = () => ayarlar.evaluate(() => document.querySelector('.ayarlar-penceresi [role="alert"]')?.textContent ?? null);

  await ayarlar.click('.vurgu-ornegi[data-vurgu="mor"]');
  await p.bekle('mor', async () => (await vurgu()) === 'mor');
  await dugme('Export');
  const kopyalandi = () => p.sayfa.evaluate(() => document.body.innerText.includes('Settings copied to the clipboard.'));
  await p.bekle('dışa aktarıldı ya da uyarı', async () => (await kopyalandi()) || (await uyari()) !== null);
  assert.equal(await uyari(), null, 'the export reached the clipboard');

  await ayarlar.click('.vurgu-ornegi[data-vurgu="yesil"]');
  await p.bekle('yeşil', async () => (await vurgu()) === 'yesil');
  await dugme('Import');
  await p.bekle('içe aktarma kutusu', () => ayarlar.evaluate(() => !!document.querySelector('.ice-aktarma-paneli')));
  assert.equal(await uyari(), null, 'the clipboard was read');
  const okunan = await ayarlar.evaluate(() => document.querySelector('.ice-aktarma-paneli textarea').value);
  assert.equal(JSON.parse(okunan).vurguRengi, 'mor');
  await ayarlar.evaluate(() => [...document.querySelectorAll('.ice-aktarma-paneli button')].find((b) => b.textContent === 'Apply').click());
  await p.bekle('mor geri geldi', async () => (await vurgu()) === 'mor');
  await p.bekle('ana pencerede mor', () => p.sayfa.evaluate(() => document.documentElement.getAttribute('data-vurgu') === 'mor'));
});
