// Statements cached by their text are shared by every caller of that text: the result mode one
// caller switches (pluck, raw, expand, safe integers) must not reach the next.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let dizin;
let surucu;
let ornekBul;
let hazir;
before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-kip-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  ({ ornekBul } = await import('../benzetim/sunucu.mjs'));
  ({ hazir } = await import('../benzetim/katman.mjs'));
});
after(() => fs.rmSync(dizin, { recursive: true, force: true }));

// Each mode as one caller leaves it, and what the next caller of the text must read.
const KIPLER = [
  ['pluck', (st) => st.pluck()],
  ['raw', (st) => st.raw()],
  ['expand', (st) => st.expand()],
  ['safe integers switched', (st) => st.safeIntegers(true)],
];

test('the dictionary connection hands each caller its statement in the default mode', () => {
  const sys = ornekBul('TSVDL').sys;
  const metin = 'SELECT "USER#" AS NO, NAME FROM "USER$" WHERE NAME = ?';
  for (const [ad, degistir] of KIPLER) {
    degistir(sys.prepare(metin)).get('HR');
    const r = sys.prepare(metin).get('HR');
    assert.deepEqual(Object.keys(r), ['NO', 'NAME'], ad);
    assert.equal(typeof r.NO, 'number', ad);
    assert.equal(r.NAME, 'HR', ad);
  }
});

test("a session's own statements come back in its default mode", async () => {
  const b = await surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
  try {
    const o = b._oturum;
    const metin = 'SELECT 7 AS N, \'x\' AS S';
    for (const [ad, degistir] of KIPLER) {
      degistir(hazir(o, metin)).get();
      // the session's connection reads integers as BigInt
      assert.deepEqual(hazir(o, metin).get(), { N: 7n, S: 'x' }, ad);
    }
  } finally {
    await b.close();
  }
});
