// Every failed reply names its kind beside its text: the back end decides "the link is lost"
// from this field, never from the text.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar } from './yardimci.mjs';

let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('HR');
});
afterEach(() => s.kapat());

const akisli = (ad, sql) => ({ ad, sql, degiskenler: {}, ilk: 1, tampon: 1 });

test('a lost link and the calls after it are of the kind kopma', async () => {
  await s.baglan('HR::ws1');
  s.arizalar([{ id: 'k1', tur: 'kopma', oturum: 'HR::ws1', sql: '^select', hata: 'ORA-03113: end-of-file on communication channel' }]);
  const kopan = await s.hata('sorgulaAkisli', akisli('HR::ws1', 'select * from employees'));
  assert.match(kopan.hata, /ORA-03113/);
  assert.equal(kopan.tur, 'kopma');
  const sonraki = await s.hata('sorgula', { ad: 'HR::ws1', sql: 'select 1 from dual', degiskenler: {}, maxSatir: 1 });
  assert.match(sonraki.hata, /^NJS-003: /);
  assert.equal(sonraki.tur, 'kopma');
});

test('the other kinds', async () => {
  const durumlar = [
    { ad: 'no session of that name', metod: 'sorgula', p: { ad: 'YOK', sql: 'select 1 from dual', degiskenler: {}, maxSatir: 1 }, tur: 'baglanti-yok', hata: /^not connected: YOK$/ },
    { ad: 'an Oracle error of the statement', metod: 'sorgula', p: { ad: 'HR', sql: 'select * from yok_tablo', degiskenler: {}, maxSatir: 1 }, tur: 'diger', hata: /^ORA-00942: / },
    { ad: 'an unknown method', metod: 'boyleBirMetodYok', p: {}, tur: 'diger', hata: /^unknown method: boyleBirMetodYok$/ },
  ];
  for (const d of durumlar) {
    const y = await s.hata(d.metod, d.p);
    assert.match(y.hata, d.hata, d.ad);
    assert.equal(y.tur, d.tur, d.ad);
  }
});
