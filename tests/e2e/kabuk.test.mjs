// End to end: a second start hands its file over to the running program and ends.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { PROGRAM, ortam, programiBaslat, olaylariKaydet, kaydedilenOlaylar } from './destek.mjs';

let p;

before(async () => {
  p = await programiBaslat();
});

after(async () => {
  await p?.kapat();
});

test('a second start from another folder hands a relative file over and exits 0', async () => {
  const baska = path.join(p.ev, 'baska-klasor');
  fs.mkdirSync(baska);
  fs.writeFileSync(path.join(baska, 'sorgu.sql'), 'select * from dual;\n');
  await olaylariKaydet(p.sayfa);

  const ikinci = spawn(PROGRAM, ['sorgu.sql', '-x', 'yok.sql'], { env: ortam(p.ev), cwd: baska, stdio: 'ignore' });
  const kod = await new Promise((coz) => ikinci.on('exit', (k) => coz(k)));
  assert.equal(kod, 0);

  await p.bekle('bekleyen-dosyalar', async () =>
    (await kaydedilenOlaylar(p.sayfa)).some(([ad]) => ad === 'bekleyen-dosyalar'),
  );
  const al = await p.cagir('bekleyen_dosyalari_al');
  assert.deepEqual(al, {
    basarili: true,
    govde: [{ ad: 'sorgu.sql', icerik: 'select * from dual;\n', yol: path.join(baska, 'sorgu.sql') }],
  });
  assert.deepEqual((await p.cagir('bekleyen_dosyalari_al')).govde, [], 'taken once');
  assert.equal(p.surec.exitCode, null, 'the first instance goes on');
});
