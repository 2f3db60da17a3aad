// The recycle bin: DROP TABLE without PURGE keeps the table under a system name BIN$…$0 with its
// indexes, triggers and constraints (renamed the same way), until FLASHBACK TABLE … TO BEFORE
// DROP brings it back or PURGE removes it. The table stays in its schema's file under the new
// name, so its rows and columns are still readable there; the object views lose it, as they
// lose every object of the bin. A restored table gets its name back (or the new one asked
// for); its indexes, triggers and constraints keep their recycle-bin names, and foreign keys
// to other tables do not come back.

import crypto from 'node:crypto';
import { sozcukle, anlamli, kelimeMi, opMu, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tabloKisitlari } from './kisitlar.mjs';
import { parcalar } from './tablo_degisimi.mjs';
import { tarihMetni, simdiUtc } from './bicim.mjs';

export const COP_TABLOSU = `
CREATE TABLE IF NOT EXISTS "RECYCLEBIN$" (OWNER VARCHAR2(128), OBJECT_NAME VARCHAR2(128), ORIGINAL_NAME VARCHAR2(128),
  TYPE VARCHAR2(25), TS_NAME VARCHAR2(30), CREATETIME VARCHAR2(19), DROPTIME VARCHAR2(19), DROPSCN NUMBER,
  CAN_UNDROP VARCHAR2(3), CAN_PURGE VARCHAR2(3), RELATED NUMBER, BASE_OBJECT NUMBER, PURGE_OBJECT NUMBER, SPACE NUMBER,
  NESNE VARCHAR2(4000), PRIMARY KEY (OWNER, OBJECT_NAME));`;

export const COP_YETKILI = ['DBA_RECYCLEBIN'];
export const COP_GENEL = ['USER_RECYCLEBIN', 'RECYCLEBIN'];

const KOLONLAR = `OBJECT_NAME, ORIGINAL_NAME, 'DROP' AS OPERATION, TYPE, TS_NAME, CREATETIME, DROPTIME, DROPSCN,
  NULL AS PARTITION_NAME, CAN_UNDROP, CAN_PURGE, RELATED, BASE_OBJECT, PURGE_OBJECT, SPACE`;

export function copGorunumleri(g) {
  g('DBA_RECYCLEBIN', `SELECT OWNER, ${KOLONLAR} FROM SYS."RECYCLEBIN$"`);
  g('USER_RECYCLEBIN', `SELECT ${KOLONLAR} FROM SYS."RECYCLEBIN$" WHERE OWNER = ORA_USER()`);
  g('RECYCLEBIN', 'SELECT * FROM USER_RECYCLEBIN');
}

const q = (x) => `"${String(x).replace(/"/g, '""')}"`;

/** A recycle-bin name: BIN$, a GUID in base 64, $0 (30 characters). */
export function copAdi() {
  return `BIN$${crypto.randomBytes(16).toString('base64')}$0`;
}

// the bin's times, as the views give them: "YYYY-MM-DD:HH24:MI:SS"
const copZamani = (metin) => metin.slice(0, 10) + ':' + metin.slice(11, 19);

function scn(sys) {
  sys.prepare(`INSERT INTO "SAYAC$" (AD, DEGER) VALUES ('DROPSCN', 1) ON CONFLICT(AD) DO UPDATE SET DEGER = DEGER + 1`).run();
  return 2400000 + Number(sys.prepare(`SELECT DEGER FROM "SAYAC$" WHERE AD = 'DROPSCN'`).get().DEGER);
}

// The declaration with every constraint named anew (an unnamed one gets a name too) and the
// foreign keys left out: those to other tables never come back, and one to the table itself
// would name a table that is no longer there.
function binBildirimi(sql, tablo, adVer) {
  const kisitlar = tabloKisitlari(sql, tablo);
  const adlar = new Map();
  const duzeltmeler = [];
  for (const k of kisitlar) {
    const parca = anlamli(sozcukle(sql.slice(k.bas, k.son)));
    const adli = kelimeMi(parca[0], 'CONSTRAINT');
    if (k.tur === 'R') {
      duzeltmeler.push({ bas: k.bas, son: k.son, metin: '' });
      continue;
    }
    const yeni = adVer();
    adlar.set(k.ad, yeni);
    const anahtarBas = adli ? k.bas + parca[2].bas : k.bas;
    duzeltmeler.push({ bas: k.bas, son: anahtarBas, metin: `CONSTRAINT ${q(yeni)} ` });
  }
  duzeltmeler.sort((a, b) => b.bas - a.bas);
  let metin = sql;
  for (const d of duzeltmeler) metin = metin.slice(0, d.bas) + d.metin + metin.slice(d.son);
  // a table constraint left out leaves its comma behind
  const ogeler = parcalar(metin).filter((x) => x.trim() !== '');
  return { ogeler, adlar };
}

/**
 * DROP TABLE into the recycle bin. The caller has checked the table and its referencing keys;
 * `yaz` runs SQLite statements on the session's file.
 */
export async function copeAt(o, sema, tablo, { yaz, tabloIzleriniTasi, kisitIndeksleriniKaydet }) {
  const sys = o.ornek.sys;
  const sql = o.db.prepare(`SELECT sql FROM ${q(sema)}.sqlite_master WHERE type = 'table' AND name = ?`).get(tablo)?.sql;
  if (!sql) throw oraHatasi(942);
  const tabloNesnesi = sys.prepare(`SELECT * FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`).get(sema, tablo);
  const bin = copAdi();
  const simdi = copZamani(tarihMetni(simdiUtc()));
  const dropScn = scn(sys);
  const { ogeler, adlar } = binBildirimi(sql, tablo, copAdi);
  const indeksler = o.db.prepare(`SELECT name, sql FROM ${q(sema)}.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL`).all(tablo);
  const kolonlar = o.db.prepare('SELECT name FROM pragma_table_info(?, ?) ORDER BY cid').all(tablo, sema).map((r) => q(r.name)).join(', ');
  const segment = (ad, tur) => Number(o.db.prepare('SELECT ORA_SEGMENT_BAYT(?, ?, ?) AS B').get(sema, ad, tur).B) / 8192;
  const tabloBlok = segment(tablo, 'TABLE');
  const indeksAdlari = new Map(indeksler.map((x) => [x.name, copAdi()]));
  o.db.pragma('foreign_keys = OFF');
  o.db.pragma('legacy_alter_table = ON');
  try {
    await yaz('BEGIN IMMEDIATE');
    try {
      o.db.exec(`CREATE TABLE ${q(sema)}.${q(bin)} (${ogeler.join(', ')})`);
      o.db.exec(`INSERT INTO ${q(sema)}.${q(bin)} (${kolonlar}) SELECT ${kolonlar} FROM ${q(sema)}.${q(tablo)}`);
      o.db.exec(`DROP TABLE ${q(sema)}.${q(tablo)}`);
      for (const x of indeksler) {
        o.db.exec(x.sql.replace(/^(CREATE\s+(?:UNIQUE\s+)?INDEX\s+)("(?:[^"]|"")*"|\S+)(\s+ON\s+)("(?:[^"]|"")*"|\S+)/i,
          (_m, a, _ad, on) => `${a}${q(sema)}.${q(indeksAdlari.get(x.name))}${on}${q(bin)}`));
      }
      o.db.exec('COMMIT');
    } catch (e) {
      if (o.db.inTransaction) o.db.exec('ROLLBACK');
      throw e;
    }
  } finally {
    o.db.pragma('legacy_alter_table = OFF');
    o.db.pragma('foreign_keys = ON');
  }
  const ekle = sys.prepare(`INSERT INTO "RECYCLEBIN$" VALUES (?, ?, ?, ?, 'USERS', ?, ?, ?, ?, 'YES', ?, ?, ?, ?, ?)`);
  const tabloNo = Number(tabloNesnesi?.OBJECT_ID ?? 0);
  const olusturma = tabloNesnesi?.CREATED ? copZamani(String(tabloNesnesi.CREATED)) : simdi;
  ekle.run(sema, bin, tablo, 'TABLE', olusturma, simdi, dropScn, 'YES', tabloNo, tabloNo, tabloNo, tabloBlok, JSON.stringify(tabloNesnesi ?? null));
  // the table's indexes: its own, those of its keys, and those another schema made on it
  const nesneIndeksleri = sys.prepare(`SELECT * FROM "NESNE$" WHERE COALESCE(TABLO_SAHIBI, OWNER) = ? AND TABLO_ADI = ? AND OBJECT_TYPE = 'INDEX'`).all(sema, tablo);
  for (const n of nesneIndeksleri) {
    const yeni = indeksAdlari.get(n.OBJECT_NAME) ?? adlar.get(n.OBJECT_NAME) ?? copAdi();
    ekle.run(n.OWNER, yeni, n.OBJECT_NAME, 'INDEX', copZamani(String(n.CREATED)), simdi, dropScn, 'NO', tabloNo, tabloNo, Number(n.OBJECT_ID),
      segment(n.OBJECT_NAME, 'INDEX'), JSON.stringify({ ...n, OBJECT_NAME: yeni, TABLO_ADI: bin }));
    sys.prepare('UPDATE "INDSEC$" SET INDEX_NAME = ? WHERE OWNER = ? AND INDEX_NAME = ?').run(yeni, n.OWNER, n.OBJECT_NAME);
    sys.prepare(`UPDATE "SEGTS$" SET NAME = ? WHERE OWNER = ? AND NAME = ? AND TYPE = 'INDEX'`).run(yeni, n.OWNER, n.OBJECT_NAME);
  }
  // the table's triggers
  for (const tr of sys.prepare('SELECT OWNER, TRIGGER_NAME FROM "TRIGGER$" WHERE TABLE_OWNER = ? AND TABLE_NAME = ?').all(sema, tablo)) {
    const yeni = copAdi();
    const n = sys.prepare(`SELECT * FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TRIGGER'`).get(tr.OWNER, tr.TRIGGER_NAME);
    ekle.run(tr.OWNER, yeni, tr.TRIGGER_NAME, 'TRIGGER', n ? copZamani(String(n.CREATED)) : simdi, simdi, dropScn, 'NO', tabloNo, tabloNo,
      Number(n?.OBJECT_ID ?? 0), 0, JSON.stringify(n ? { ...n, OBJECT_NAME: yeni } : null));
    sys.prepare('UPDATE "TRIGGER$" SET TRIGGER_NAME = ? WHERE OWNER = ? AND TRIGGER_NAME = ?').run(yeni, tr.OWNER, tr.TRIGGER_NAME);
    sys.prepare(`UPDATE "SOURCE$" SET NAME = ? WHERE OWNER = ? AND NAME = ? AND TYPE = 'TRIGGER'`).run(yeni, tr.OWNER, tr.TRIGGER_NAME);
    sys.prepare(`DELETE FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TRIGGER'`).run(tr.OWNER, tr.TRIGGER_NAME);
  }
  sys.prepare(`DELETE FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'
    OR COALESCE(TABLO_SAHIBI, OWNER) = ? AND TABLO_ADI = ? AND OBJECT_TYPE = 'INDEX'`).run(sema, tablo, sema, tablo);
  sys.prepare(`UPDATE "SEGTS$" SET NAME = ? WHERE OWNER = ? AND NAME = ? AND TYPE = 'TABLE'`).run(bin, sema, tablo);
  sys.prepare('UPDATE "TABSTAT$" SET TABLE_NAME = ? WHERE OWNER = ? AND TABLE_NAME = ?').run(bin, sema, tablo);
  // a disabled constraint is kept beside the declaration, with its clause: renamed the same way
  for (const k of sys.prepare('SELECT CONSTRAINT_NAME, METIN FROM "CDEF$" WHERE OWNER = ? AND TABLE_NAME = ?').all(sema, tablo)) {
    const yeni = copAdi();
    const metin = k.METIN === null ? null : String(k.METIN).replace(/^\s*CONSTRAINT\s+("(?:[^"]|"")*"|\S+)/i, `CONSTRAINT ${q(yeni)}`);
    sys.prepare('UPDATE "CDEF$" SET CONSTRAINT_NAME = ?, METIN = ? WHERE OWNER = ? AND CONSTRAINT_NAME = ?').run(yeni, metin, sema, k.CONSTRAINT_NAME);
  }
  tabloIzleriniTasi(sys, sema, tablo, bin);
  return bin;
}

// FLASHBACK TABLE [schema.]name TO BEFORE DROP [RENAME TO new]; `t` are the statement's tokens.
export async function geriGetir(o, t, { yaz, kendiSemasiMi, ortukCommit, tabloIzleriniTasi, kisitIndeksleriniKaydet, adKullanimda }) {
  let i = 2;
  if (!t[i] || !['kelime', 'tirnakli'].includes(t[i].tur)) throw oraHatasi(903, { metin: 'invalid table name' });
  let sema = o.sema;
  let ad = adi(t[i]);
  if (opMu(t[i + 1], '.')) { sema = adi(t[i]); ad = adi(t[i + 2]); i += 3; } else i += 1;
  // a list of tables, or a point in time: not kept here
  if (!(kelimeMi(t[i], 'TO') && kelimeMi(t[i + 1], 'BEFORE') && kelimeMi(t[i + 2], 'DROP'))) throw oraHatasi(3001);
  i += 3;
  let yeniAd = null;
  if (kelimeMi(t[i], 'RENAME') && kelimeMi(t[i + 1], 'TO') && t[i + 2] && ['kelime', 'tirnakli'].includes(t[i + 2].tur)) {
    yeniAd = adi(t[i + 2]);
    i += 3;
  }
  if (t[i]) throw oraHatasi(t[i] && kelimeMi(t[i - 1], 'RENAME') ? 3001 : 933);
  kendiSemasiMi(o, sema);
  await ortukCommit(o);
  const sys = o.ornek.sys;
  // a recycle-bin name names one entry; the name before the drop the latest dropped of that name
  const kayit = ad.startsWith('BIN$')
    ? sys.prepare(`SELECT * FROM "RECYCLEBIN$" WHERE OWNER = ? AND OBJECT_NAME = ? AND TYPE = 'TABLE'`).get(sema, ad)
    : sys.prepare(`SELECT * FROM "RECYCLEBIN$" WHERE OWNER = ? AND ORIGINAL_NAME = ? AND TYPE = 'TABLE' ORDER BY DROPSCN DESC LIMIT 1`).get(sema, ad);
  if (!kayit) throw oraHatasi(38305, { metin: 'object not in RECYCLE BIN' });
  const hedef = yeniAd ?? kayit.ORIGINAL_NAME;
  if (adKullanimda(sema, hedef)) {
    // what Oracle answers for a new name that is taken is not kept here
    if (yeniAd !== null) throw oraHatasi(3001);
    throw oraHatasi(38312, { metin: 'original name is used by an existing object' });
  }
  // the schema's views are not rewritten: none can name a table of the bin, and one that no
  // longer compiles must not stop the restore
  o.db.pragma('legacy_alter_table = ON');
  try {
    await yaz(`ALTER TABLE ${q(sema)}.${q(kayit.OBJECT_NAME)} RENAME TO ${q(hedef)}`);
  } finally {
    o.db.pragma('legacy_alter_table = OFF');
  }
  const eski = JSON.parse(kayit.NESNE ?? 'null');
  const geriKoy = (n, ad2, tabloAdi) => {
    sys.prepare(`INSERT INTO "NESNE$" (OBJECT_ID, OWNER, OBJECT_NAME, OBJECT_TYPE, CREATED, LAST_DDL_TIME, STATUS, TABLO_SAHIBI, TABLO_ADI, BENZERSIZ, METIN)
      VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`).run(n.OBJECT_ID, n.OWNER, ad2, n.OBJECT_TYPE, n.CREATED, tarihMetni(simdiUtc()), n.STATUS,
      n.TABLO_SAHIBI, tabloAdi, n.BENZERSIZ, n.METIN);
  };
  if (eski) geriKoy(eski, hedef, eski.TABLO_ADI);
  const bagimlilar = sys.prepare(`SELECT * FROM "RECYCLEBIN$" WHERE OWNER = ? AND BASE_OBJECT = ? AND DROPSCN = ? AND TYPE <> 'TABLE'`)
    .all(sema, kayit.BASE_OBJECT, kayit.DROPSCN);
  for (const b of bagimlilar) {
    const n = JSON.parse(b.NESNE ?? 'null');
    if (n && b.TYPE === 'INDEX') geriKoy(n, b.OBJECT_NAME, hedef);
    else if (n) geriKoy(n, b.OBJECT_NAME, n.TABLO_ADI);
    sys.prepare('DELETE FROM "RECYCLEBIN$" WHERE OWNER = ? AND OBJECT_NAME = ?').run(b.OWNER, b.OBJECT_NAME);
  }
  // keys whose index is made by the declaration, named as the bin named them
  const sql = o.db.prepare(`SELECT sql FROM ${q(sema)}.sqlite_master WHERE type = 'table' AND name = ?`).get(hedef)?.sql;
  kisitIndeksleriniKaydet(sys, sema, hedef, sql);
  sys.prepare(`UPDATE "SEGTS$" SET NAME = ? WHERE OWNER = ? AND NAME = ? AND TYPE = 'TABLE'`).run(hedef, sema, kayit.OBJECT_NAME);
  sys.prepare('UPDATE "TABSTAT$" SET TABLE_NAME = ? WHERE OWNER = ? AND TABLE_NAME = ?').run(hedef, sema, kayit.OBJECT_NAME);
  tabloIzleriniTasi(sys, sema, kayit.OBJECT_NAME, hedef);
  sys.prepare('DELETE FROM "RECYCLEBIN$" WHERE OWNER = ? AND OBJECT_NAME = ?').run(sema, kayit.OBJECT_NAME);
  return { tur: 'ddl' };
}

function kalici(o, kayit, { tabloIzleriniSil, dusurulenleriTemizle }) {
  const sys = o.ornek.sys;
  const bagli = sys.prepare('SELECT * FROM "RECYCLEBIN$" WHERE OWNER = ? AND BASE_OBJECT = ? AND DROPSCN = ?').all(kayit.OWNER, kayit.BASE_OBJECT, kayit.DROPSCN);
  o.db.exec(`DROP TABLE IF EXISTS ${q(kayit.OWNER)}.${q(kayit.OBJECT_NAME)}`);
  for (const b of bagli) {
    if (b.TYPE === 'TRIGGER') {
      sys.prepare(`DELETE FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = 'TRIGGER'`).run(b.OWNER, b.OBJECT_NAME);
    }
    if (b.TYPE === 'INDEX') dusurulenleriTemizle(sys, b.OWNER, b.OBJECT_NAME, 'INDEX');
    sys.prepare('DELETE FROM "RECYCLEBIN$" WHERE OWNER = ? AND OBJECT_NAME = ?').run(b.OWNER, b.OBJECT_NAME);
  }
  tabloIzleriniSil(sys, kayit.OWNER, kayit.OBJECT_NAME);
  dusurulenleriTemizle(sys, kayit.OWNER, kayit.OBJECT_NAME, 'TABLE');
  sys.prepare('DELETE FROM "TABSTAT$" WHERE OWNER = ? AND TABLE_NAME = ?').run(kayit.OWNER, kayit.OBJECT_NAME);
}

// PURGE TABLE name | PURGE RECYCLEBIN. The other forms (an index, a tablespace, the whole
// instance's bin) are not kept here.
export async function temizle(o, t, { kendiSemasiMi, ortukCommit, tabloIzleriniSil, dusurulenleriTemizle }) {
  const sys = o.ornek.sys;
  if (kelimeMi(t[1], 'RECYCLEBIN') && !t[2]) {
    await ortukCommit(o);
    for (const k of sys.prepare(`SELECT * FROM "RECYCLEBIN$" WHERE OWNER = ? AND TYPE = 'TABLE'`).all(o.kullanici)) {
      kalici(o, k, { tabloIzleriniSil, dusurulenleriTemizle });
    }
    return { tur: 'ddl' };
  }
  if (!kelimeMi(t[1], 'TABLE') || !t[2]) throw oraHatasi(3001);
  let sema = o.sema;
  let ad = adi(t[2]);
  let i = 3;
  if (opMu(t[3], '.')) { sema = adi(t[2]); ad = adi(t[4]); i = 5; }
  if (t[i]) throw oraHatasi(933);
  kendiSemasiMi(o, sema);
  await ortukCommit(o);
  // the name before the drop purges the oldest entry of that name
  const kayit = ad.startsWith('BIN$')
    ? sys.prepare(`SELECT * FROM "RECYCLEBIN$" WHERE OWNER = ? AND OBJECT_NAME = ? AND TYPE = 'TABLE'`).get(sema, ad)
    : sys.prepare(`SELECT * FROM "RECYCLEBIN$" WHERE OWNER = ? AND ORIGINAL_NAME = ? AND TYPE = 'TABLE' ORDER BY DROPSCN LIMIT 1`).get(sema, ad);
  if (!kayit) throw oraHatasi(38307, { metin: 'object not in RECYCLE BIN' });
  kalici(o, kayit, { tabloIzleriniSil, dusurulenleriTemizle });
  return { tur: 'ddl' };
}

/** A name of the recycle bin: DDL and DML on it are refused as Oracle refuses them. */
export function copAdiMi(ad) {
  return typeof ad === 'string' && /^BIN\$.{24}\$\d+$/.test(ad);
}

function binde(o, sema, ad) {
  return copAdiMi(ad) && Boolean(o.ornek.sys.prepare('SELECT 1 FROM "RECYCLEBIN$" WHERE OWNER = ? AND OBJECT_NAME = ?').get(sema, ad));
}

/** A table of the bin can be read; DDL on it is refused. */
export function bindeyseReddet(o, sema, ad) {
  if (binde(o, sema, ad)) throw oraHatasi(38301, { metin: 'can not perform DDL/DML over objects in Recycle Bin' });
}

/** DML whose target is a table of the bin is refused. */
export function copDmlReddet(o, sql) {
  if (!sql.includes('BIN$')) return;
  const t = anlamli(sozcukle(sql));
  const k0 = t[0]?.deger;
  let i = -1;
  if (k0 === 'INSERT' || k0 === 'MERGE') i = t.findIndex((x) => kelimeMi(x, 'INTO')) + 1;
  else if (k0 === 'UPDATE') i = 1;
  else if (k0 === 'DELETE') i = kelimeMi(t[1], 'FROM') ? 2 : 1;
  if (i <= 0 || !t[i]) return;
  if (opMu(t[i + 1], '.')) bindeyseReddet(o, adi(t[i]), adi(t[i + 2]));
  else bindeyseReddet(o, o.sema, adi(t[i]));
}
