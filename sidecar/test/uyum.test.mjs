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
//     "belge"?                where Oracle documents the answer (book, chapter or section, or an
//                             address): a non-empty text when given
//     "taslak"?               the answer is an outline of Oracle's: the row holds the parts the
//                             program reads, not Oracle's layout line for line; a non-empty
//                             text naming what is kept }
// A step of "once" is an SQL text, or { "sql", "binds"?, "hata"?, "kullanici"?, "oturum"?, "arkada"? }:
// one run with those binds, one that must fail with that error, one run in another user's session
// (what a second session sees of the first), or in a second session of the user named by "oturum"
// (two sessions of one user, as a debugger and its target are). An "arkada" step is started and
// not waited for: it runs on while the next steps do (a target that waits for its debugger); a
// later step in its session, and the row's end, wait for it first, and it must not fail.
// "sonra"?: steps run after the row's statement whatever its answer, to end what the row started
// (a debugger letting go of the target it stopped).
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

async function baglanti(kullanici, servis = 'TSVDL', oturum = '') {
  const anahtar = `${kullanici}@${servis}${oturum ? `#${oturum}` : ''}`;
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
      if ('belge' in s) assert.ok(typeof s.belge === 'string' && s.belge.trim() !== '', 'a row\'s "belge" names where Oracle documents the answer');
      if ('taslak' in s) assert.ok(typeof s.taslak === 'string' && s.taslak.trim() !== '', 'a row\'s "taslak" names what the outline keeps');
      const b = await baglanti(s.kullanici ?? 'hr', s.servis);
      const kullanilan = new Set([b]);
      // the steps still running in a session, by session
      const arkadakiler = new Map();
      const bekle = async (x) => {
        const a = arkadakiler.get(x);
        arkadakiler.delete(x);
        if (a) assert.equal(await a, null, 'a step run in the background');
      };
      const adim = async (once) => {
        if (typeof once === 'string') { await b.execute(once); return; }
        const ob = once.kullanici || once.oturum ? await baglanti(once.kullanici ?? s.kullanici ?? 'hr', s.servis, once.oturum) : b;
        kullanilan.add(ob);
        await bekle(ob);
        if (once.arkada) {
          arkadakiler.set(ob, ob.execute(once.sql, bindler(once.binds)).then(() => null, (h) => `${once.sql}: ${h.message}`));
          return;
        }
        if (once.hata === undefined) { await ob.execute(once.sql, bindler(once.binds)); return; }
        // a step that must fail, with the transaction going on after it
        const e = await ob.execute(once.sql, bindler(once.binds)).then(() => null, (h) => h);
        assert.equal(e?.message.split('\n')[0], once.hata, once.sql);
      };
      try {
        for (const once of s.once ?? []) await adim(once);
        let sonuc;
        let hata;
        try {
          await bekle(b);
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
        try {
          for (const sonra of s.sonra ?? []) await adim(sonra);
          for (const x of [...arkadakiler.keys()]) await bekle(x);
        } finally {
          for (const x of kullanilan) await x.rollback();
        }
      }
    });
  }
}
