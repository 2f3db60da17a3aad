// The state of a table's constraints: ALTER TABLE … ENABLE / DISABLE / DROP CONSTRAINT.
//
// SQLite enforces what the table's declaration says and cannot switch a clause off, so a
// disabled constraint is taken out of the declaration (the table is built again without it) and
// its clause is kept in CDEF$, word for word, with the column it was written on. Enabling puts
// the clause back where it was, so an unnamed constraint keeps its system name. CDEF$ also keeps
// the state of every constraint whose state was changed: STATUS, VALIDATED and LAST_CHANGE, read
// by ALL_CONSTRAINTS.

import { kelimeMi, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tabloKisitlari } from './kisitlar.mjs';
import { yenidenKur, parcalar, tanim, dusurulenleriTemizle } from './tablo_degisimi.mjs';

export const KISIT_DURUM_TABLOSU = `
CREATE TABLE IF NOT EXISTS "CDEF$" (OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128), CONSTRAINT_NAME VARCHAR2(128),
  STATUS VARCHAR2(8), VALIDATED VARCHAR2(13), KOLON VARCHAR2(128), METIN VARCHAR2(4000), LAST_CHANGE DATE,
  PRIMARY KEY (OWNER, CONSTRAINT_NAME));`;

const q = (x) => `"${String(x).replace(/"/g, '""')}"`;

/** The recorded states, by "OWNER.CONSTRAINT_NAME". */
export function kisitDurumlari(sys) {
  return new Map(sys.prepare('SELECT * FROM "CDEF$"').all().map((r) => [`${r.OWNER}.${r.CONSTRAINT_NAME}`, r]));
}

// A disabled constraint read back from its kept clause, as the declaration would give it.
function kapaliKisit(r) {
  const oge = r.KOLON === null ? r.METIN : `${q(r.KOLON)} X ${r.METIN}`;
  const k = tabloKisitlari(`CREATE TABLE ${q(r.TABLE_NAME)} (${oge})`, r.TABLE_NAME)[0];
  return k ? { ...k, sema: r.OWNER, tablo: r.TABLE_NAME } : null;
}

/** The disabled constraints of every table (or of one), with `sema` and `tablo`. */
export function kapaliKisitlar(sys, sema = null, tablo = null) {
  return sys.prepare(`SELECT * FROM "CDEF$" WHERE STATUS = 'DISABLED' AND (? IS NULL OR OWNER = ?) AND (? IS NULL OR TABLE_NAME = ?)`)
    .all(sema, sema, tablo, tablo).map(kapaliKisit).filter(Boolean);
}

/** Whether a disabled constraint of `sema` holds the name `ad` (names are unique in a schema). */
export function kapaliAdVar(sys, sema, ad) {
  return Boolean(sys.prepare(`SELECT 1 FROM "CDEF$" WHERE OWNER = ? AND CONSTRAINT_NAME = ? AND STATUS = 'DISABLED'`).get(sema, ad));
}

/** What goes with a dropped table, and what follows a renamed one. */
export function kisitDurumunuSil(sys, sema, tablo) {
  sys.prepare('DELETE FROM "CDEF$" WHERE OWNER = ? AND TABLE_NAME = ?').run(sema, tablo);
}
export function kisitDurumunuTasi(sys, sema, eski, yeni) {
  sys.prepare('UPDATE "CDEF$" SET TABLE_NAME = ? WHERE OWNER = ? AND TABLE_NAME = ?').run(yeni, sema, eski);
}

function durumYaz(o, k, { durum, dogrulandi, metin = null }) {
  o.ornek.sys.prepare(`INSERT OR REPLACE INTO "CDEF$" VALUES (?, ?, ?, ?, ?, ?, ?, ?)`).run(
    k.sema, k.tablo, k.ad, durum, dogrulandi ? 'VALIDATED' : 'NOT VALIDATED',
    metin === null ? null : k.kolon, metin, o.simdi(),
  );
}

// Every table of the instance's schemas with its declaration.
function tablolar(o) {
  const sonuc = [];
  for (const sema of o.semaListesi.filter((x) => x !== 'SYS')) {
    for (const r of o.db.prepare(`SELECT name, sql FROM ${q(sema)}.sqlite_master WHERE type = 'table' AND sql IS NOT NULL AND name NOT LIKE 'sqlite%'`).all()) {
      sonuc.push({ sema, tablo: r.name, sql: r.sql });
    }
  }
  return sonuc;
}

// The constraints of one table, enabled (from its declaration) and disabled (from CDEF$).
function tablonunKisitlari(o, sema, tablo) {
  const sql = tanim(o, sema, tablo);
  const acik = tabloKisitlari(sql ?? '', tablo).map((k) => ({ ...k, sema, tablo, acik: true }));
  return [...acik, ...kapaliKisitlar(o.ornek.sys, sema, tablo).map((k) => ({ ...k, acik: false }))];
}

// The foreign keys, enabled or not, that reference the key `k`.
function bagliYabancilar(o, k) {
  const ayni = (a, b) => a.length === b.length && a.every((x) => b.includes(x));
  const sonuc = [];
  const uyar = (x) => x.tur === 'R' && (x.rSema ?? x.sema) === k.sema && x.rTablo === k.tablo
    && (x.rKolonlar ? ayni(x.rKolonlar, k.kolonlar) : k.tur === 'P');
  for (const t of tablolar(o)) {
    for (const x of tabloKisitlari(t.sql, t.tablo)) if (uyar({ ...x, sema: t.sema })) sonuc.push({ ...x, sema: t.sema, tablo: t.tablo, acik: true });
  }
  for (const x of kapaliKisitlar(o.ornek.sys)) if (uyar(x)) sonuc.push({ ...x, acik: false });
  return sonuc;
}

// The table built again with the clause of `k` taken out of its declaration; gives the clause.
// (The clause is found again by name: an earlier step may have rebuilt the same table.)
async function cikar(o, k, sinyal) {
  const sql = tanim(o, k.sema, k.tablo);
  const x = tabloKisitlari(sql, k.tablo).find((y) => y.ad === k.ad);
  const yeni = x.kolon === null ? sql.slice(0, x.ogeBas) + sql.slice(x.ogeSon) : sql.slice(0, x.bas) + sql.slice(x.son);
  await yenidenKur(o, k.sema, k.tablo, parcalar(yeni), { sinyal });
  if (k.tur === 'P' || k.tur === 'U') indeksiSil(o, k);
  return sql.slice(x.bas, x.son);
}

// A disabled or dropped key takes the index it made with it.
function indeksiSil(o, k) {
  const sys = o.ornek.sys;
  sys.prepare(`DELETE FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'INDEX'`).run(k.sema, k.ad);
  dusurulenleriTemizle(sys, k.sema, k.ad, 'INDEX');
}

// Rows of the table that break `k`, judged as Oracle validates: a check is broken only where
// its condition is false (not unknown), a foreign key only by a row whose key columns all hold
// a value that the parent has not.
function ihlalVar(o, k, tabloAdi = k.tablo) {
  const tablo = `${q(k.sema)}.${q(tabloAdi)}`;
  let kosul;
  if (k.tur === 'C') kosul = `NOT (${k.arama})`;
  else if (k.tur === 'R') {
    const hedefAnahtar = k.rKolonlar ?? tabloKisitlari(tanim(o, k.rSema ?? k.sema, k.rTablo) ?? '', k.rTablo).find((x) => x.tur === 'P')?.kolonlar;
    const dolu = k.kolonlar.map((c) => `c.${q(c)} IS NOT NULL`).join(' AND ');
    const esit = k.kolonlar.map((c, n) => `p.${q(hedefAnahtar[n])} = c.${q(c)}`).join(' AND ');
    return Boolean(o.db.prepare(`SELECT 1 FROM ${tablo} c WHERE ${dolu} AND NOT EXISTS
      (SELECT 1 FROM ${q(k.rSema ?? k.sema)}.${q(k.rTablo)} p WHERE ${esit}) LIMIT 1`).get());
  } else if (k.tur === 'P' || k.tur === 'U') {
    const kol = k.kolonlar.map(q).join(', ');
    const bos = k.tur === 'P' ? ` OR ${k.kolonlar.map((c) => `${q(c)} IS NULL`).join(' OR ')}` : '';
    return Boolean(o.db.prepare(`SELECT 1 FROM ${tablo} WHERE ${k.kolonlar.map((c) => `${q(c)} IS NOT NULL`).join(' AND ')}
      GROUP BY ${kol} HAVING COUNT(*) > 1 LIMIT 1`).get())
      || (bos !== '' && Boolean(o.db.prepare(`SELECT 1 FROM ${tablo} WHERE 0${bos} LIMIT 1`).get()));
  } else return false;
  return Boolean(o.db.prepare(`SELECT 1 FROM ${tablo} WHERE ${kosul} LIMIT 1`).get());
}

function dogrulamaHatasi(k) {
  const tam = `${k.sema}.${k.ad}`;
  if (k.tur === 'P') return oraHatasi(2437, { metin: `cannot validate (${tam}) - primary key violated` });
  if (k.tur === 'U') return oraHatasi(2299, { metin: `cannot validate (${tam}) - duplicate keys found` });
  if (k.tur === 'R') return oraHatasi(2298, { metin: `cannot validate (${tam}) - parent keys not found` });
  return oraHatasi(2293, { metin: `cannot validate (${tam}) - check constraint violated` });
}

async function etkinlestir(o, k, dogrula, sinyal) {
  if (k.acik) {
    // already enforced for every new row; VALIDATE judges the rows it let in unchecked
    if (dogrula && ihlalVar(o, k)) throw dogrulamaHatasi(k);
    durumYaz(o, k, { durum: 'ENABLED', dogrulandi: dogrula });
    return;
  }
  if (k.tur === 'R') {
    const rSema = k.rSema ?? k.sema;
    const anahtarlar = tabloKisitlari(tanim(o, rSema, k.rTablo) ?? '', k.rTablo).filter((x) => x.tur === 'P' || x.tur === 'U');
    const rKolonlar = k.rKolonlar ?? anahtarlar.find((x) => x.tur === 'P')?.kolonlar;
    if (!rKolonlar || !anahtarlar.some((x) => x.kolonlar.length === rKolonlar.length && x.kolonlar.every((c) => rKolonlar.includes(c)))) {
      throw oraHatasi(2270, { metin: 'no matching unique or primary key for this column-list' });
    }
  }
  // a key is always judged (its unique index takes every row), and so is NOT NULL, which SQLite
  // enforces on the rows copied into the rebuilt table
  if ((dogrula || k.tur === 'P' || k.tur === 'U') && ihlalVar(o, k)) throw dogrulamaHatasi(k);
  // SQLite holds every row to a NOT NULL: one left unvalidated over NULLs it cannot keep
  if (!dogrula && k.bosDegil && ihlalVar(o, k)) throw oraHatasi(3001);
  const sql = tanim(o, k.sema, k.tablo);
  let ogeler;
  if (k.kolon === null) {
    ogeler = [...parcalar(sql), k.metin];
  } else {
    // back on the column it was written on
    ogeler = parcalar(sql).map((p) => (adiMi(p, k.kolon) ? `${p} ${k.metin}` : p));
    if (!ogeler.some((p) => adiMi(p, k.kolon))) throw oraHatasi(3001);
  }
  await yenidenKur(o, k.sema, k.tablo, ogeler, { sinyal });
  durumYaz(o, k, { durum: 'ENABLED', dogrulandi: dogrula });
}

// Whether the declaration item `p` defines the column `kolon`.
function adiMi(p, kolon) {
  const m = /^\s*("(?:[^"]|"")*"|[^\s(]+)/.exec(p);
  if (!m) return false;
  const ad = m[1].startsWith('"') ? m[1].slice(1, -1).replace(/""/g, '"') : m[1].toUpperCase();
  return ad === kolon && !['CONSTRAINT', 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK'].includes(ad);
}

async function durdur(o, k, sinyal) {
  if (!k.acik) { durumYaz(o, k, { durum: 'DISABLED', dogrulandi: false, metin: k.metin }); return; }
  const metin = await cikar(o, k, sinyal);
  durumYaz(o, k, { durum: 'DISABLED', dogrulandi: false, metin });
}

/**
 * ALTER TABLE … ENABLE | DISABLE [VALIDATE | NOVALIDATE] CONSTRAINT c [CASCADE] and
 * ALTER TABLE … DROP CONSTRAINT c [CASCADE]. `t` are the statement's tokens, `son` the index
 * of the word after the table's name.
 */
export async function kisitDurumunuDegistir(o, t, { sema, tablo, son, sinyal }) {
  const islem = t[son].deger;
  let i = son + 1;
  let dogrula = islem === 'ENABLE';
  if (islem !== 'DROP' && kelimeMi(t[i], 'VALIDATE', 'NOVALIDATE')) {
    dogrula = t[i].deger === 'VALIDATE';
    // a disabled constraint that still holds its rows to itself makes the table read-only
    if (islem === 'DISABLE' && dogrula) throw oraHatasi(3001);
    i++;
  }
  // ENABLE PRIMARY KEY, DISABLE ALL TRIGGERS, TABLE LOCK, ROW MOVEMENT, …
  if (!kelimeMi(t[i], 'CONSTRAINT') || !t[i + 1]) throw oraHatasi(3001);
  const ad = adi(t[i + 1]);
  i += 2;
  const kademeli = islem !== 'ENABLE' && kelimeMi(t[i], 'CASCADE');
  if (kademeli) i++;
  // KEEP INDEX, DROP INDEX, ONLINE, EXCEPTIONS INTO, …
  if (t[i]) throw oraHatasi(3001);

  if (!tanim(o, sema, tablo)) throw oraHatasi(942);
  const k = tablonunKisitlari(o, sema, tablo).find((x) => x.ad === ad);
  if (!k) {
    if (islem === 'DROP') throw oraHatasi(2443, { metin: 'Cannot drop constraint  - nonexistent constraint' });
    if (islem === 'ENABLE') throw oraHatasi(2430, { metin: `cannot enable constraint (${ad}) - no such constraint` });
    throw oraHatasi(2431, { metin: `cannot disable constraint (${ad}) - no such constraint` });
  }
  k.metin = k.acik ? null : o.ornek.sys.prepare('SELECT METIN FROM "CDEF$" WHERE OWNER = ? AND CONSTRAINT_NAME = ?').get(sema, ad).METIN;

  if (islem === 'ENABLE') {
    await etkinlestir(o, k, dogrula, sinyal);
    return;
  }
  const anahtar = k.tur === 'P' || k.tur === 'U';
  const bagli = anahtar ? bagliYabancilar(o, k) : [];
  if (islem === 'DISABLE') {
    const acikBagli = bagli.filter((x) => x.acik);
    if (acikBagli.length && !kademeli) throw oraHatasi(2297, { metin: `cannot disable constraint (${sema}.${ad}) - dependencies exist` });
    for (const x of acikBagli) await durdur(o, x, sinyal);
    await durdur(o, k, sinyal);
    return;
  }
  if (bagli.length && !kademeli) throw oraHatasi(2273, { metin: 'this unique/primary key is referenced by some foreign keys' });
  for (const x of [...bagli, k]) {
    if (x.acik) await cikar(o, x, sinyal);
    o.ornek.sys.prepare('DELETE FROM "CDEF$" WHERE OWNER = ? AND CONSTRAINT_NAME = ?').run(x.sema, x.ad);
  }
}

/**
 * Before DROP TABLE: a table whose keys other tables' foreign keys reference (enabled or not)
 * is not dropped (ORA-02449) unless CASCADE CONSTRAINTS, which drops those foreign keys first.
 */
export async function tabloDusmedenOnce(o, sema, tablo, { kademeli, sinyal }) {
  const anahtarlar = tablonunKisitlari(o, sema, tablo).filter((k) => k.tur === 'P' || k.tur === 'U');
  const bagli = anahtarlar.flatMap((k) => bagliYabancilar(o, k)).filter((x) => !(x.sema === sema && x.tablo === tablo));
  if (!bagli.length) return;
  if (!kademeli) throw oraHatasi(2449, { metin: 'unique/primary keys in table referenced by foreign keys' });
  for (const x of bagli) {
    if (x.acik) await cikar(o, x, sinyal);
    o.ornek.sys.prepare('DELETE FROM "CDEF$" WHERE OWNER = ? AND CONSTRAINT_NAME = ?').run(x.sema, x.ad);
  }
}
