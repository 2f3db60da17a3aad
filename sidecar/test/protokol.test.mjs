// The line protocol and the methods that need no database, against the real driver.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import { createRequire } from 'node:module';
import { Sidecar } from './yardimci.mjs';

const surucuSurumu = createRequire(import.meta.url)('oracledb/package.json').version;

let s;
before(() => { s = new Sidecar({ benzetim: false }); });
after(() => s.kapat());

test('ping reports the real driver in thin mode', async () => {
  const y = await s.basari('ping');
  assert.deepEqual(y, { surum: surucuSurumu, thin: true, istemciSurumu: null, thickHata: null });
});

test('malformed lines and unknown methods get their codes', async (t) => {
  const durumlar = [
    { ad: 'broken JSON with a readable id', satir: '{"id": 41, "metod": "ping", ', id: 41, kod: 'bozuk-json' },
    { ad: 'broken JSON without an id', satir: 'ping please', id: 0, kod: 'bozuk-json' },
    { ad: 'a JSON value that is not an object', satir: '[1,2]', id: 0, kod: 'bozuk-json' },
    { ad: 'unknown method', satir: '{"id":42,"metod":"yokMetod","params":{}}', id: 42, kod: 'bilinmeyen-metod', param: ['yokMetod'] },
    { ad: 'method name of another case', satir: '{"id":43,"metod":"PING","params":{}}', id: 43, kod: 'bilinmeyen-metod', param: ['PING'] },
    { ad: 'inherited property is no method', satir: '{"id":44,"metod":"toString","params":{}}', id: 44, kod: 'bilinmeyen-metod', param: ['toString'] },
  ];
  for (const d of durumlar) {
    await t.test(d.ad, async () => {
      const y = await s.hamGonder(d.satir, d.id);
      assert.equal(y.id, d.id);
      assert.equal(y.kod, d.kod);
      assert.equal(typeof y.hata, 'string');
      if (d.param) assert.deepEqual(y.param, d.param);
      assert.equal('sonuc' in y, false);
    });
  }
  // the process is still serving after all of them
  assert.equal((await s.basari('ping')).thin, true);
});

test('session methods on a name that was never opened answer "baglanti-yok"', async (t) => {
  const cagrilar = [
    ['sorgula', { ad: 'YOK', sql: 'select 1 from dual', degiskenler: {}, maxSatir: 1 }],
    ['sorgulaAkisli', { ad: 'YOK', sql: 'select 1 from dual', degiskenler: {}, ilk: 1, tampon: 1 }],
    ['devamOku', { ad: 'YOK', adet: 1 }],
    ['plsql', { ad: 'YOK', sql: 'begin null; end;', girdiler: {}, ciktilar: {} }],
    ['iptal', { ad: 'YOK' }],
    ['tamamla', { ad: 'YOK' }],
    ['gerial', { ad: 'YOK' }],
    ['ciktiAc', { ad: 'YOK' }],
    ['ciktiOku', { ad: 'YOK' }],
    ['nlsAyarla', { ad: 'YOK', tarih: 'YYYY', zaman: 'YYYY' }],
    ['topluEkle', { ad: 'YOK', sql: 'insert into t values (:1)', satirlar: [['1']] }],
    ['onlineIndeksIzi', { ad: 'YOK', owner: null, indeks: 'I' }],
  ];
  for (const [metod, params] of cagrilar) {
    await t.test(metod, async () => {
      const y = await s.hata(metod, params);
      assert.equal(y.kod, 'baglanti-yok');
      assert.deepEqual(y.param, ['YOK']);
      assert.equal(y.hata, 'not connected: YOK');
    });
  }
});

test('state methods without a database', async () => {
  assert.deepEqual(await s.basari('durum'), { baglantilar: [], kosan: [] });
  assert.deepEqual(await s.basari('islemliOturumlar', { onek: '' }), { islemli: [], kopuk: [] });
  assert.deepEqual(await s.basari('kapat', { ad: 'HIC' }), { kapandi: false, sid: null });
  assert.equal(await s.basari('zamanAsimi', { ms: 30000 }), null);
  const y = await s.hata('ikiliTamOku', { token: 'olmayan' });
  assert.equal(y.kod, 'blob-onbellek-yok');
});

test('a thin connect to a closed port fails with the driver own error', async () => {
  const sunucu = net.createServer();
  await new Promise((r) => sunucu.listen(0, '127.0.0.1', r));
  const { port } = sunucu.address();
  await new Promise((r) => sunucu.close(r));
  const y = await s.hata('baglan', { ad: 'K', kullanici: 'u', sifre: 'gizli-parola', baglantiDizesi: `127.0.0.1:${port}/FREEPDB1`, rol: 'normal' });
  assert.match(y.hata, /^(NJS-\d{3}|ORA-\d{5}): /);
  assert.match(y.hata, new RegExp(`port ${port}`));
  assert.equal(y.kod, undefined);
  assert.deepEqual((await s.basari('durum')).baglantilar, []);
  assert.doesNotMatch(s.hataCiktisi, /gizli-parola/);
});

test('thick mode that cannot load the client library stays thin and says why', async () => {
  const k = new Sidecar({ benzetim: false, env: { TSVDL_SURUCU_MODU: 'thick', TSVDL_INSTANT_CLIENT: '/yok/instantclient' } });
  try {
    const y = await k.basari('ping');
    assert.equal(y.thin, true);
    assert.equal(y.istemciSurumu, null);
    assert.match(y.thickHata, /^DPI-1047: .*\/yok\/instantclient/);
  } finally {
    await k.kapat();
  }
});

// The back end dies: the pipes of the replies and of the log lose their readers. The sidecar ends
// (logging its sessions off) whether or not its input ends with them, rather than spinning on the
// failed writes.
test('a sidecar whose back end has gone ends', { timeout: 30000 }, async (t) => {
  for (const girdiBiter of [true, false]) {
    await t.test(girdiBiter ? 'its input ends too' : 'its input stays open', async () => {
      const b = new Sidecar({ benzetim: false });
      await b.basari('ping');
      b.surec.stdout.destroy();
      b.surec.stderr.destroy();
      // a reply with nowhere to go
      b.surec.stdin.write('{"id":1,"metod":"ping","params":{}}\n');
      if (girdiBiter) b.surec.stdin.end();
      assert.equal(await b.bitis, 0);
      fs.rmSync(b.dizin, { recursive: true, force: true });
    });
  }
});
