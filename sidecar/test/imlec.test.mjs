// An open query result is read page by page as the client asks; whatever happens between its
// pages, it shows the rows as they were when the query was executed, as Oracle's statement-level
// read consistency does.

import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar } from './yardimci.mjs';

const SATIR = 3000;
let s;
beforeEach(async () => {
  s = new Sidecar();
  await s.baglan('HR::okur');
  await s.baglan('HR::yazar');
  await s.sorgu('HR::yazar', 'CREATE TABLE akis_t (n NUMBER(10), ad VARCHAR2(20))');
  const satirlar = Array.from({ length: SATIR }, (_, i) => [String(i + 1), `ad ${i + 1}`]);
  await s.basari('topluEkle', { ad: 'HR::yazar', sql: 'INSERT INTO akis_t VALUES (:1, :2)', satirlar });
  await s.sorgu('HR::yazar', 'COMMIT');
});
afterEach(() => s.kapat());

const ac = (ad, akis, sql = 'SELECT n, ad FROM akis_t ORDER BY n') =>
  s.basari('sorgulaAkisli', { ad, akis, sql, degiskenler: {}, ilk: 100 });

async function kalani(ad, akis) {
  const satirlar = [];
  for (;;) {
    const r = await s.basari('devamOku', { ad, akis, adet: 500 });
    for (const x of r.satirlar) satirlar.push(x);
    if (r.bitti) return satirlar;
  }
}

// every row of the table as it was loaded, from row `bas` on
const ozgun = (bas) => Array.from({ length: SATIR - bas + 1 }, (_, i) => ({ N: bas + i, AD: `ad ${bas + i}` }));

test('the rest of an open result does not change with what is done after it was opened', async () => {
  // `sonra`: what a query executed afterwards in the reading session sees
  const durumlar = [
    { ad: 'another session commits deletes, updates and inserts', oturum: 'HR::yazar', komutlar: ['DELETE FROM akis_t WHERE n > 1000', "UPDATE akis_t SET ad = 'degisti'", "INSERT INTO akis_t VALUES (0, 'yeni')", 'COMMIT'], sonra: { N: 1001, AD: 'yeni' } },
    { ad: 'another session changes rows and leaves them uncommitted', oturum: 'HR::yazar', komutlar: ['DELETE FROM akis_t WHERE n > 1000', "UPDATE akis_t SET ad = 'degisti'"], sonra: { N: SATIR, AD: 'ad 999' } },
    { ad: 'its own session changes rows without committing', oturum: 'HR::okur', komutlar: ['DELETE FROM akis_t WHERE n > 1000', "UPDATE akis_t SET ad = 'degisti'"], sonra: { N: 1000, AD: 'degisti' } },
    { ad: 'its own session changes rows and rolls them back', oturum: 'HR::okur', komutlar: ["UPDATE akis_t SET ad = 'degisti'", 'ROLLBACK'], sonra: { N: SATIR, AD: 'ad 999' } },
    { ad: 'its own session deletes rows and commits', oturum: 'HR::okur', komutlar: ['DELETE FROM akis_t WHERE n > 1000', 'COMMIT'], sonra: { N: 1000, AD: 'ad 999' } },
  ];
  for (const d of durumlar) {
    const ilk = await ac('HR::okur', 'a');
    assert.deepEqual(ilk.satirlar, ozgun(1).slice(0, 100), d.ad);
    for (const k of d.komutlar) await s.sorgu(d.oturum, k);
    assert.deepEqual(await kalani('HR::okur', 'a'), ozgun(101), d.ad);
    // a query executed afterwards sees the changes (those of its own session, or committed)
    const sonra = await s.sorgu('HR::okur', 'SELECT COUNT(*) AS n, MAX(ad) AS ad FROM akis_t');
    assert.deepEqual(sonra.satirlar, [d.sonra], d.ad);
    await s.sorgu('HR::okur', 'ROLLBACK');
    await s.sorgu('HR::yazar', 'ROLLBACK');
    await s.sorgu('HR::yazar', 'DELETE FROM akis_t');
    await s.basari('topluEkle', { ad: 'HR::yazar', sql: 'INSERT INTO akis_t VALUES (:1, :2)', satirlar: ozgun(1).map((x) => [String(x.N), x.AD]) });
    await s.sorgu('HR::yazar', 'COMMIT');
  }
});

test('two results of one session are read in turns, each from where it stopped', async () => {
  await ac('HR::okur', 'a');
  const b = await ac('HR::okur', 'b', 'SELECT n FROM akis_t WHERE n > 2500 ORDER BY n DESC');
  assert.deepEqual(b.satirlar[0], { N: 3000 });
  const a1 = await s.basari('devamOku', { ad: 'HR::okur', akis: 'a', adet: 50 });
  const b1 = await s.basari('devamOku', { ad: 'HR::okur', akis: 'b', adet: 50 });
  assert.deepEqual(a1.satirlar, ozgun(101).slice(0, 50));
  assert.deepEqual(b1.satirlar.map((x) => x.N), Array.from({ length: 50 }, (_, i) => 2900 - i));
  assert.equal((await kalani('HR::okur', 'a')).length, SATIR - 150);
  assert.equal((await kalani('HR::okur', 'b')).length, 500 - 150);
});

test('a result opened by a session with uncommitted changes holds them, and not later ones', async () => {
  await s.sorgu('HR::okur', 'DELETE FROM akis_t WHERE n > 200');
  const ilk = await ac('HR::okur', 'a');
  assert.deepEqual(ilk.satirlar, ozgun(1).slice(0, 100));
  await s.sorgu('HR::okur', 'ROLLBACK');
  assert.deepEqual(await kalani('HR::okur', 'a'), ozgun(101).slice(0, 100));
});
