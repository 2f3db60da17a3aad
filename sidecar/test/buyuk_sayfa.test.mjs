// Pages of a streamed result: any size the UI may ask for, and a page that fails leaves the
// result set where it was.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar, durumBekle } from './yardimci.mjs';

let s;
before(async () => {
  s = new Sidecar();
  await s.baglan('HR::ws1');
});
after(() => s.kapat());

const akisli = (sql, ilk) => s.basari('sorgulaAkisli', { ad: 'HR::ws1', sql, degiskenler: {}, ilk, tampon: 1000 });

test('a page of 150,000 rows is read whole', async () => {
  const ilk = await akisli('SELECT a.n AS a, b.n AS b FROM sayilar a, sayilar b WHERE b.n <= 60', 10);
  assert.equal(ilk.satirlar.length, 10);
  const sayfa = await s.basari('devamOku', { ad: 'HR::ws1', adet: 150000 });
  assert.equal(sayfa.satirlar.length, 149990);
  assert.equal(sayfa.bitti, true);
  assert.deepEqual(Object.keys(sayfa.satirlar.at(-1)), ['A', 'B']);
});

test('a page broken off by a cancel keeps the result set and loses no row', async () => {
  const ilk = await akisli('SELECT n FROM sayilar ORDER BY n', 10);
  assert.deepEqual(ilk.satirlar.at(-1), { N: 10 });
  // the next call of this session (the page's fetch) hangs on the server until it is broken
  s.arizalar([{ id: 'g1', tur: 'gecikme', oturum: 'HR::ws1', ms: 600000 }]);
  const kesilen = s.cagir('devamOku', { ad: 'HR::ws1', adet: 100 });
  await durumBekle(s, (x) => x.kosan.includes('HR::ws1'));
  await s.basari('iptal', { ad: 'HR::ws1' });
  assert.match((await kesilen).hata, /^ORA-01013/);
  const sonraki = await s.basari('devamOku', { ad: 'HR::ws1', adet: 5 });
  assert.deepEqual(sonraki.satirlar, [{ N: 11 }, { N: 12 }, { N: 13 }, { N: 14 }, { N: 15 }]);
  assert.equal(sonraki.bitti, false);
});
