// End to end: a synchronous command whose body takes its time runs off the GUI thread. While it
// is held, the window's bridge keeps answering what the GUI thread itself answers, and the
// synchronous calls made after it, one of them a command that changes the menu, wait their turn:
// every call is answered once, in the order the calls were made.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, programiBaslat } from './destek.mjs';

let p;
let klasor;
let fifo;

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  klasor = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-sira-'));
  fifo = path.join(klasor, 'birak');
  execFileSync('mkfifo', [fifo]);
  // The UI never clears a history by itself: only the test's own call meets the hold.
  p = await programiBaslat({ ortamEk: { TSVDL_DENEME_KOMUT_BEKLET: `gecmis_temizle:${fifo}` } });
});

after(async () => {
  await p?.kapat();
  if (klasor) fs.rmSync(klasor, { recursive: true, force: true });
});

test('a held synchronous body leaves the GUI thread answering, and the calls behind it keep their order', { timeout: 120000 }, async () => {
  // Sent from the page in one go; every answer is counted and its arrival recorded.
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    const cagrilar = [
      [910001, 'gecmis_temizle', { baglanti: 'e2e-sira' }],
      [910002, 'baglanti_listesi', {}],
      [910003, 'menu_madde_etkin', { id: 'e2e-olmayan-madde', etkin: true }],
      [910004, 'nls_ayarla', { tarih: 'YYYY-MM-DD', zaman: 'YYYY-MM-DD HH24:MI:SS' }],
    ];
    const nolar = new Set(cagrilar.map(([no]) => no));
    window.__e2eSira = [];
    window.__e2eSayac = {};
    window.__e2eBitti = new Promise((coz) => {
      k.yanit.connect((no, basarili, govde) => {
        if (!nolar.has(no)) return;
        window.__e2eSayac[no] = (window.__e2eSayac[no] ?? 0) + 1;
        window.__e2eSira.push({ no, basarili, govde: JSON.parse(govde) });
        if (window.__e2eSira.length === cagrilar.length) coz();
      });
    });
    for (const [no, komut, args] of cagrilar) k.invoke(no, komut, JSON.stringify(args));
  });

  // While the first body is held: the GUI thread answers the window's own questions, and
  // nothing of the synchronous calls has come back, not even the ones behind the held one.
  for (let i = 0; i < 3; i++) assert.match(await p.slot('pencereIslem', 'gorunurMu', ''), /^(true|false)$/);
  assert.equal(await p.slot('olayYay', 'e2e-sira-olayi', '{}', 'main'), '');
  assert.deepEqual(await p.sayfa.evaluate(() => window.__e2eSira), []);

  await fs.promises.writeFile(fifo, 'x');
  await p.sayfa.evaluate(() => window.__e2eBitti);
  const sira = await p.sayfa.evaluate(() => window.__e2eSira);
  assert.deepEqual(
    sira.map((y) => y.no),
    [910001, 910002, 910003, 910004],
  );
  assert.deepEqual(sira[0], { no: 910001, basarili: true, govde: null });
  assert.equal(sira[1].basarili, true);
  assert.ok(Array.isArray(sira[1].govde), JSON.stringify(sira[1]));
  assert.deepEqual(sira[3], { no: 910004, basarili: true, govde: null });

  // A call made after them is answered after them: a second answer to any of the four would
  // have come before it.
  assert.equal((await p.cagir('nls_ayarla', { tarih: 'YYYY-MM-DD', zaman: 'YYYY-MM-DD HH24:MI:SS' })).basarili, true);
  assert.deepEqual(await p.sayfa.evaluate(() => window.__e2eSayac), { 910001: 1, 910002: 1, 910003: 1, 910004: 1 });
});
