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
  // the read-ahead of the next page runs in the session's queue after the reply: a page of no
  // rows waits for it and starts none, so the delay scripted below meets the page's own fetch
  assert.deepEqual((await s.basari('devamOku', { ad: 'HR::ws1', adet: 0 })).satirlar, []);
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

test('pages of changing sizes give every row once and in order, the next page read ahead or not', async () => {
  const kume = [
    { ilk: 10, sayfalar: [10, 25, 3, 1, 5000] },
    { ilk: 1, sayfalar: [1, 1, 2, 20000] },
    { ilk: 7, sayfalar: [0, 7, 12000, 10] },
    { ilk: 2500, sayfalar: [] },
    { ilk: 2499, sayfalar: [1] },
  ];
  for (const { ilk, sayfalar } of kume) {
    const r = await akisli('SELECT n FROM sayilar ORDER BY n', ilk);
    const okunan = [...r.satirlar];
    let bitti = r.bitti;
    for (const adet of sayfalar) {
      if (bitti) break;
      const sayfa = await s.basari('devamOku', { ad: 'HR::ws1', adet });
      assert.equal(sayfa.satirlar.length, Math.min(adet, 2500 - okunan.length), `ilk ${ilk}, page of ${adet}`);
      okunan.push(...sayfa.satirlar);
      bitti = sayfa.bitti;
      assert.equal(bitti, okunan.length === 2500, `ilk ${ilk}, end after ${okunan.length} rows`);
    }
    assert.ok(bitti, `ilk ${ilk}: the result ended`);
    assert.deepEqual(okunan, Array.from({ length: 2500 }, (_, i) => ({ N: i + 1 })), `ilk ${ilk}`);
    assert.match((await s.hata('devamOku', { ad: 'HR::ws1', adet: 1 })).hata, /no open result set/);
  }
});

test('between pages nothing of the session runs: a cancel finds it idle and the rows go on', async () => {
  const ilk = await akisli('SELECT n FROM sayilar ORDER BY n', 500);
  assert.equal(ilk.bitti, false);
  assert.deepEqual(await s.basari('iptal', { ad: 'HR::ws1' }), { durum: 'bosta' });
  assert.equal((await s.basari('durum')).kosan.includes('HR::ws1'), false);
  const sonraki = await s.basari('devamOku', { ad: 'HR::ws1', adet: 500 });
  assert.deepEqual([sonraki.satirlar[0], sonraki.satirlar.at(-1), sonraki.bitti], [{ N: 501 }, { N: 1000 }, false]);
  // a new statement of the session replaces the stream even while its next page is ahead
  const yeni = await akisli('SELECT n FROM sayilar ORDER BY n DESC', 2);
  assert.deepEqual(yeni.satirlar, [{ N: 2500 }, { N: 2499 }]);
  assert.deepEqual((await s.basari('devamOku', { ad: 'HR::ws1', adet: 2 })).satirlar, [{ N: 2498 }, { N: 2497 }]);
  await s.basari('akisKapat', { ad: 'HR::ws1' });
});
