// The conformance table (uyum/*.json): statements with the answer Oracle documents for each,
// run against the simulated database through the driver API the sidecar script uses. A row is
//   { "ad", "kullanici"?, "servis"?, "once"?: [sql or {sql, hata}…], "sql", "binds"?, and one of
//     "tipler" + "satirlar"   the column types and rows (dates as "YYYY-MM-DD HH24:MI:SS",
//                             NUMBER as Oracle's text; {"desen": regexp} for a value that varies)
//     "kolonlar"              (with any of the others) the names of the result's columns
//     "bosOlabilir"           (with any of the others) each column's metaData.nullable
//     "etkilenen"             the rows a DML statement changed
//     "cikis"                 the OUT binds of a PL/SQL block
//     "hata"                  the leading "ORA-NNNNN: text" line of the error
//     "reddedilir"            why the simulation cannot follow Oracle here: it must refuse the
//                             statement with ORA-03001 rather than answer
//     "belge"                 (with any of the others) where Oracle documents the answer: the
//                             book and its section, or the page's address }
// A step of "once" is an SQL text, or { "sql", "hata"?, "kullanici"? }: one that must fail with
// that error, or one run in another user's session (what a second session sees of the first).
// "servis" names the instance (TSVDL unless given; TSVDL2 is the one without a shared plan table).
// Each row runs in a fresh transaction that is rolled back afterwards, in every session it used.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const YER = path.join(path.dirname(fileURLToPath(import.meta.url)), 'uyum');
const dosyalar = fs.readdirSync(YER).filter((d) => d.endsWith('.json')).sort();

let surucu;
let dizin;
const baglantilar = new Map();

before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-uyum-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
});
after(async () => {
  for (const b of baglantilar.values()) await b.close();
  fs.rmSync(dizin, { recursive: true, force: true });
});

const SIFRELER = { hr: 'hr', system: 'manager', scott: 'tiger' };

async function baglanti(kullanici, servis = 'TSVDL') {
  const anahtar = `${kullanici}@${servis}`;
  if (!baglantilar.has(anahtar)) {
    baglantilar.set(anahtar, await surucu.getConnection({ user: kullanici, password: SIFRELER[kullanici], connectString: `localhost:1521/${servis}` }));
  }
  return baglantilar.get(anahtar);
}

// the fetch types the sidecar script asks for
function getirmeTipi(m) {
  if (m.dbType === surucu.DB_TYPE_NUMBER || m.dbType === surucu.DB_TYPE_CLOB) return { type: surucu.STRING };
  return undefined;
}

// bind definitions name their type by the driver's constant ("NUMBER", "STRING")
function bindler(b) {
  const tip = (v) => (v && typeof v === 'object' && typeof v.type === 'string' ? { ...v, type: surucu[v.type] } : v);
  // positional binds stay a list
  if (Array.isArray(b)) return b.map(tip);
  const sonuc = {};
  for (const [ad, v] of Object.entries(b ?? {})) {
    sonuc[ad] = v && typeof v === 'object' && typeof v.type === 'string' ? { ...v, type: surucu[v.type] } : v;
  }
  return sonuc;
}

const iki = (n) => String(n).padStart(2, '0');
function deger(v) {
  if (v instanceof Date) {
    return `${v.getFullYear()}-${iki(v.getMonth() + 1)}-${iki(v.getDate())} ${iki(v.getHours())}:${iki(v.getMinutes())}:${iki(v.getSeconds())}`;
  }
  if (Buffer.isBuffer(v)) return v.toString('hex').toUpperCase();
  // a collection of report lines (objects with one attribute), compared as its lines joined
  if (v && typeof v === 'object' && v.isCollection) return v.getValues().map((x) => Object.values(x.toJSON())[0] ?? '').join('\n');
  return v;
}

function karsilastir(gelen, beklenen, yer) {
  if (beklenen && typeof beklenen === 'object' && 'desen' in beklenen) {
    assert.match(String(gelen), new RegExp(beklenen.desen), yer);
  } else {
    assert.deepEqual(gelen, beklenen, yer);
  }
}

for (const dosya of dosyalar) {
  const satirlar = JSON.parse(fs.readFileSync(path.join(YER, dosya), 'utf8'));
  for (const s of satirlar) {
    test(`${path.basename(dosya, '.json')}: ${s.ad}`, async () => {
      const b = await baglanti(s.kullanici ?? 'hr', s.servis);
      const kullanilan = new Set([b]);
      try {
        for (const once of s.once ?? []) {
          if (typeof once === 'string') { await b.execute(once); continue; }
          const ob = once.kullanici ? await baglanti(once.kullanici, s.servis) : b;
          kullanilan.add(ob);
          if (once.hata === undefined) { await ob.execute(once.sql); continue; }
          // a step that must fail, with the transaction going on after it
          const e = await ob.execute(once.sql).then(() => null, (h) => h);
          assert.equal(e?.message.split('\n')[0], once.hata, once.sql);
        }
        let sonuc;
        let hata;
        try {
          sonuc = await b.execute(s.sql, bindler(s.binds), { fetchTypeHandler: getirmeTipi });
        } catch (e) {
          hata = e;
        }
        if (s.reddedilir !== undefined || s.hata !== undefined) {
          assert.ok(hata, `expected an error, got ${JSON.stringify(sonuc?.rows ?? sonuc)}`);
          const ilk = hata.message.split('\n')[0];
          assert.equal(ilk, s.reddedilir !== undefined ? 'ORA-03001: unimplemented feature' : s.hata);
          return;
        }
        if (hata) throw hata;
        if (s.etkilenen !== undefined) assert.equal(sonuc.rowsAffected, s.etkilenen);
        if (s.cikis !== undefined) {
          assert.deepEqual(Object.keys(sonuc.outBinds ?? {}).sort(), Object.keys(s.cikis).sort(), 'out binds');
          for (const [ad, v] of Object.entries(s.cikis)) {
            // a large object out-bind is read whole, as the sidecar reads it
            const gelen = sonuc.outBinds[ad];
            karsilastir(gelen && typeof gelen.getData === 'function' ? await gelen.getData() : gelen, v, ad);
          }
        }
        if (s.tipler) assert.deepEqual(sonuc.metaData.map((m) => m.dbTypeName), s.tipler, 'types');
        if (s.kolonlar) assert.deepEqual(sonuc.metaData.map((m) => m.name), s.kolonlar, 'column names');
        if (s.bosOlabilir) assert.deepEqual(sonuc.metaData.map((m) => m.nullable), s.bosOlabilir, 'nullable');
        if (s.satirlar) {
          assert.equal(sonuc.rows.length, s.satirlar.length, `rows: ${JSON.stringify(sonuc.rows)}`);
          sonuc.rows.forEach((r, i) => {
            assert.equal(r.length, s.satirlar[i].length, `row ${i}`);
            r.forEach((v, k) => karsilastir(deger(v), s.satirlar[i][k], `row ${i} column ${k}`));
          });
        }
        if (s.tipler === undefined && s.satirlar === undefined && s.etkilenen === undefined && s.cikis === undefined) {
          assert.fail('a row states what Oracle answers');
        }
      } finally {
        for (const x of kullanilan) await x.rollback();
      }
    });
  }
}
