// End to end: the start writes its own timeline to the diagnostics log. The steps before the
// setup hook happen while the log has no folder yet; they must still reach the file, in the
// order they happened, followed by the main page's load.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { programiBaslat } from './destek.mjs';

let p;

before(async () => {
  p = await programiBaslat();
});

after(async () => {
  await p?.kapat();
});

const ADIMLAR = ['masaustu', 'qapp', 'profil', 'pencereler', 'kurulum', 'sayfa-yuklendi'];

test('the start-up steps are in olcum.log once each, in order, with growing times since the process began', async () => {
  const dosya = path.join(p.ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log');
  const adimlar = () =>
    (fs.existsSync(dosya) ? fs.readFileSync(dosya, 'utf8') : '')
      .split('\n')
      .map((s) => s.split(' | '))
      .filter((a) => a[1] === 'baslangic')
      .map((a) => ({ ad: a[3], ms: Number(a[2]) }));
  await p.bekle('sayfa yüklendi satırı', () => adimlar().some((a) => a.ad === 'sayfa-yuklendi'));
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
