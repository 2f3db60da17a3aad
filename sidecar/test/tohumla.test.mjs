// The seeding step of the simulated database: what it adds is what the dictionary views list.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let dizin;
let surucu;
let ornegiTohumla;
let b;

before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-tohum-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
  ({ ornegiTohumla } = await import('../benzetim/tohumla.mjs'));
  b = await surucu.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
});
after(async () => {
  await b?.close();
  fs.rmSync(dizin, { recursive: true, force: true });
});

const sayi = async (sql, binds = {}) => Number((await b.execute(sql, binds)).rows[0][0]);

test('seeded objects, synonyms and sources appear in the dictionary views', async () => {
  const nesne = await sayi('SELECT count(*) FROM all_objects');
  const sinonim = await sayi('SELECT count(*) FROM all_synonyms');
  const satir = await sayi('SELECT count(*) FROM all_source');
  const r = ornegiTohumla('TSVDL', { obje: 500, sinonim: 40, birim: 10, satir: 25 });
  assert.equal(r.son - r.ilk + 1, 500);
  assert.equal(await sayi('SELECT count(*) FROM all_objects'), nesne + 500);
  assert.equal(await sayi('SELECT count(*) FROM all_synonyms'), sinonim + 40);
  assert.equal(await sayi("SELECT count(*) FROM all_synonyms WHERE owner = 'PUBLIC' AND synonym_name LIKE 'TSN%'"), 20);
  // 10 packages of 25 lines, 450 procedures of 3
  assert.equal(await sayi('SELECT count(*) FROM all_source'), satir + 10 * 25 + 450 * 3);
  assert.equal(await sayi('SELECT min(object_id) FROM all_objects WHERE object_id >= :i', { i: r.ilk }), r.ilk);
  const paket = `TPK_${r.ilk + 40}`;
  const kaynak = await b.execute("SELECT line, text FROM all_source WHERE owner = 'HR' AND name = :n AND type = 'PACKAGE' ORDER BY line", { n: paket });
  assert.equal(kaynak.rows.length, 25);
  assert.equal(kaynak.rows[0][1], `PACKAGE ${paket} AS\n`);
  assert.equal(kaynak.rows[24][1], `END ${paket};`);
  // Ids continue the instance's own counter: a later seeding never reuses one.
  const ikinci = ornegiTohumla('TSVDL', { obje: 5 });
  assert.equal(ikinci.ilk, r.son + 1);
  assert.throws(() => ornegiTohumla('TSVDL', { obje: 3, sinonim: 2, birim: 2 }), /must not exceed/);
});
