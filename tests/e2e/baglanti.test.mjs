// End to end: a connection saved and opened from the page, against the simulated database, with
// its password in the session's real keyring.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { programiBaslat } from './destek.mjs';

let p;
const AD = `E2E-${process.pid}`;

before(async () => {
  // The simulated database lives in the temporary HOME, which the end of the test removes.
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') },
  });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: AD });
  await p?.kapat();
});

test('saving, connecting and disconnecting from the page', async () => {
  const tanim = { ad: AD, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'system', tip: 'dev' };
  const kayit = await p.cagir('baglanti_kaydet', { tanim, sifre: 'manager', eskiAd: null });
  assert.equal(kayit.basarili, true, JSON.stringify(kayit.govde));
  assert.deepEqual(kayit.govde.map((t) => t.ad), [AD]);
  assert.equal(JSON.stringify(kayit.govde).includes('manager'), false, 'no password in the reply');

  const ac = await p.cagir('baglanti_ac', { ad: AD, yeniSifre: null });
  assert.equal(ac.basarili, true, JSON.stringify(ac.govde));
  assert.equal(ac.govde.db.KUL, 'SYSTEM');
  assert.equal(ac.govde.db.DB, 'TSVDL');

  const ping = await p.cagir('oracle_rpc', { metod: 'ping', params: {} });
  assert.equal(ping.basarili, true, JSON.stringify(ping.govde));

  const kapat = await p.cagir('baglanti_kapat', { ad: AD });
  assert.deepEqual(kapat, { basarili: true, govde: null });

  const yanlis = await p.cagir('baglanti_test_et', { tanim, sifre: 'yanlis' });
  assert.equal(yanlis.basarili, false);
  assert.match(yanlis.govde, /ORA-01017/);
});
