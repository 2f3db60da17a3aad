// One writing statement of a session: run inside the session's transaction, undone as a whole
// when it fails, and holding the unique keys of the rows it wrote. Another session that has
// written the same key without committing makes this one wait, as Oracle waits on the index
// entry: when that transaction ends the statement runs again, and meets the committed row
// (ORA-00001) or, after a rollback, nothing.

import Database from 'better-sqlite3';
import { kilitAl, kilitleriBirak } from './kilit.mjs';
import { mesgulMu, katmanAc, katmaniKapat, hazir, bekle } from './katman.mjs';

const GUNLUK = 'temp."KATMAN$GUNLUK"';

const q = (x) => `"${String(x).replace(/"/g, '""')}"`;

// The unique indexes of a table (those of its primary key and unique constraints included),
// each with its columns; kept per connection until the next DDL.
function benzersizler(o, sema, tablo) {
  const nesil = o.ornek.nesil ?? 0;
  if (o.benzersizNesil !== nesil || o.benzersizDb !== o.db) {
    o.benzersizler = new Map();
    o.benzersizNesil = nesil;
    o.benzersizDb = o.db;
  }
  const anahtar = `${sema}.${tablo}`;
  let liste = o.benzersizler.get(anahtar);
  if (!liste) {
    liste = o.db.prepare('SELECT name FROM pragma_index_list(?, ?) WHERE "unique"').all(tablo, sema).map((i) => ({
      ad: i.name,
      kolonlar: o.db.prepare('SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno').all(i.name, sema).map((r) => r.name),
    })).filter((i) => i.kolonlar.length && i.kolonlar.every((k) => k !== null));
    o.benzersizler.set(anahtar, liste);
  }
  return liste;
}

function metin(v) {
  if (typeof v === 'bigint') return v.toString();
  if (Buffer.isBuffer(v)) return `x${v.toString('hex')}`;
  return typeof v === 'number' ? String(v) : `'${v}`;
}

function anahtarMetni(sema, ad, d) {
  return `${sema}.${ad}:${d.map(metin).join('\u0001')}`;
}

// The values of a key text, as they were bound (the inverse of metin).
function anahtarDegerleri(a) {
  return a.slice(a.indexOf(':') + 1).split('\u0001').map((x) => {
    if (x.startsWith("'")) return x.slice(1);
    if (x.startsWith('x')) return Buffer.from(x.slice(1), 'hex');
    return /^-?\d+$/.test(x) ? BigInt(x) : Number(x);
  });
}

// A connection that reads what is committed in a schema's file (WAL: it does not see the
// session's open transaction), kept per connection of the session until the next DDL (a
// dropped schema's file may be made anew).
function kayitli(o, sema) {
  const nesil = o.ornek.nesil ?? 0;
  if (o.kayitliDb !== o.db || o.kayitliNesil !== nesil) {
    kayitlilariKapat(o);
    o.kayitliDb = o.db;
    o.kayitliNesil = nesil;
  }
  let db = o.kayitlilar.get(sema);
  if (!db) {
    db = new Database(o.ornek.semaDosyasi(sema), { readonly: true, fileMustExist: true });
    db.defaultSafeIntegers(true);
    o.kayitlilar.set(sema, db);
  }
  return db;
}

export function kayitlilariKapat(o) {
  for (const db of o.kayitlilar?.values() ?? []) db.close();
  o.kayitlilar = new Map();
}

// The key texts of the rows written since log entry `bas` (a key with a NULL in it is unique
// to nobody). A committed row the statement deleted, or whose key it changed, keeps its old key
// held too: until the transaction ends another session may not take it.
function yeniAnahtarlar(o, bas) {
  const anahtarlar = new Set();
  const satirlar = hazir(o, `SELECT DISTINCT SEMA, TABLO, ISLEM, SATIR FROM ${GUNLUK} WHERE rowid > ?`).raw(true).all(bas);
  for (const [sema, tablo, islem, satir] of satirlar) {
    for (const i of benzersizler(o, sema, tablo)) {
      const secim = `SELECT ${i.kolonlar.map(q).join(', ')} FROM ${q(sema)}.${q(tablo)} WHERE rowid = ?`;
      const d = islem === 'D' ? null : hazir(o, secim).raw(true).get(satir);
      const yeni = d && !d.some((v) => v === null) ? anahtarMetni(sema, i.ad, d) : null;
      const e = islem === 'I' || sema === 'temp' ? null
        : kayitli(o, sema).prepare(`SELECT ${i.kolonlar.map(q).join(', ')} FROM ${q(tablo)} WHERE rowid = ?`).raw(true).get(satir);
      const eski = e && !e.some((v) => v === null) ? anahtarMetni(sema, i.ad, e) : null;
      // a committed row updated without changing its key leaves the key as it was
      if (yeni === eski) continue;
      if (yeni) anahtarlar.add(yeni);
      if (eski) anahtarlar.add(eski);
    }
  }
  return [...anahtarlar];
}

// The keys of table `tablo` (any schema) held by other live sessions.
function baskasininAnahtarlari(o, tablo) {
  const sys = o.ornek.sys;
  const liste = sys.prepare(`SELECT K.SATIR FROM "KILIT$" K JOIN "SESSION$" S ON S.SID = K.SID AND S."SERIAL#" = K."SERIAL#"
    WHERE instr(K.SATIR, ':') > 0 AND NOT (K.SID = ? AND K."SERIAL#" = ?)`).pluck().all(o.sid, o.serial);
  return liste.filter((a) => {
    const nokta = a.indexOf('.');
    const sema = a.slice(0, nokta);
    const ad = a.slice(nokta + 1, a.indexOf(':'));
    if (!o.semaListesi.includes(sema)) return false;
    return hazir(o, `SELECT tbl_name FROM ${q(sema)}.sqlite_master WHERE type = 'index' AND name = ?`).pluck().get(ad) === tablo;
  }).map((a) => ({ a, sema: a.slice(0, a.indexOf('.')), ad: a.slice(a.indexOf('.') + 1, a.indexOf(':')) }));
}

// A statement refused by a unique index may have met a committed row that another session has
// deleted (or moved to another key) without committing: Oracle makes it wait for that
// transaction. The statement is tried once more with those rows out of the way; the held keys
// it then writes are returned (nothing when it meets the key of a row nobody holds).
function tutulanAnahtarlar(o, e, is) {
  const m = /^UNIQUE constraint failed: ([^.,\s]+)\./.exec(e?.message ?? '');
  if (!m || !String(e.code).startsWith('SQLITE_CONSTRAINT')) return [];
  const tutulan = baskasininAnahtarlari(o, m[1]);
  if (!tutulan.length) return [];
  o.db.exec('SAVEPOINT "ORA$DENE"');
  o.db.pragma('defer_foreign_keys = ON');
  try {
    for (const { a, sema, ad } of tutulan) {
      const i = benzersizler(o, sema, m[1]).find((x) => x.ad === ad);
      if (!i) continue;
      hazir(o, `DELETE FROM ${q(sema)}.${q(m[1])} WHERE ${i.kolonlar.map((k) => `${q(k)} = ?`).join(' AND ')}`).run(...anahtarDegerleri(a));
    }
    const sonra = hazir(o, `SELECT coalesce(max(rowid), 0) FROM ${GUNLUK}`).pluck().get();
    is();
    const yazilan = new Set(yeniAnahtarlar(o, sonra));
    return tutulan.map((x) => x.a).filter((a) => yazilan.has(a));
  } catch {
    return [];
  } finally {
    o.db.exec('ROLLBACK TO "ORA$DENE"');
    o.db.exec('RELEASE "ORA$DENE"');
    o.db.pragma('defer_foreign_keys = OFF');
  }
}

// Is one of the keys held by another live session?
function baskasinda(o, anahtarlar) {
  const sys = o.ornek.sys;
  const oku = sys.prepare('SELECT SID, "SERIAL#" AS SERIAL FROM "KILIT$" WHERE SATIR = ?');
  const canli = sys.prepare('SELECT 1 FROM "SESSION$" WHERE SID = ? AND "SERIAL#" = ?');
  return anahtarlar.some((a) => {
    const k = oku.get(a);
    return k && !(Number(k.SID) === o.sid && Number(k.SERIAL) === o.serial) && Boolean(canli.get(k.SID, k.SERIAL));
  });
}

// The keys a call wrote become locks in one step, before the call's write transaction ends.
// Until then no other session can write the same table (SQLite keeps its file locked for this
// call), so no other session can have taken one of them in between; a lock left by a session
// that is gone is taken over.
export function anahtarlariKaydet(o) {
  const liste = [...(o.bekleyenAnahtarlar ?? [])];
  o.bekleyenAnahtarlar = null;
  if (!liste.length) return;
  const sys = o.ornek.sys;
  const ekle = sys.prepare('INSERT INTO "KILIT$" VALUES (?, ?, ?) ON CONFLICT (SATIR) DO UPDATE SET SID = excluded.SID, "SERIAL#" = excluded."SERIAL#"');
  const oku = sys.prepare('SELECT SID, "SERIAL#" AS SERIAL FROM "KILIT$" WHERE SATIR = ?');
  const yeni = [];
  sys.transaction(() => {
    for (const a of liste) {
      const k = oku.get(a);
      if (k && Number(k.SID) === o.sid && Number(k.SERIAL) === o.serial) continue;
      ekle.run(a, o.sid, o.serial);
      yeni.push(a);
    }
  }).immediate();
  if (yeni.length) {
    o.kilitli = true;
    (o.alinanKilitler ??= []).push(...yeni);
  }
}

// The wait ends with the other transaction; the keys are taken again by the next run.
async function anahtarBekle(o, anahtarlar, sinyal) {
  const alinan = await kilitAl(o, anahtarlar, {}, sinyal);
  kilitleriBirak(o, alinan);
  o.alinanKilitler = (o.alinanKilitler ?? []).filter((x) => !alinan.includes(x));
}

export async function yazarak(o, sinyal, is) {
  for (;;) {
    await katmanAc(o, sinyal);
    const bas = hazir(o, `SELECT coalesce(max(rowid), 0) FROM ${GUNLUK}`).pluck().get();
    o.db.exec('SAVEPOINT "ORA$YAZ"');
    const geriAl = () => {
      if (!o.db.inTransaction) return;
      o.db.exec('ROLLBACK TO "ORA$YAZ"');
      o.db.exec('RELEASE "ORA$YAZ"');
    };
    let r;
    try {
      r = is();
    } catch (e) {
      if (o.db.inTransaction && !mesgulMu(e)) {
        o.db.exec('ROLLBACK TO "ORA$YAZ"');
        const tutulan = tutulanAnahtarlar(o, e, is);
        if (tutulan.length) {
          geriAl();
          katmaniKapat(o);
          await anahtarBekle(o, tutulan, sinyal);
          continue;
        }
      }
      geriAl();
      if (!mesgulMu(e)) throw e;
      // another session's call holds the file for a moment
      katmaniKapat(o);
      o.durumYaz('ACTIVE', 'enq: TX - contention');
      await bekle(2, sinyal);
      continue;
    }
    const anahtarlar = yeniAnahtarlar(o, bas);
    if (anahtarlar.length) {
      if (baskasinda(o, anahtarlar)) {
        geriAl();
        katmaniKapat(o);
        await anahtarBekle(o, anahtarlar, sinyal);
        continue;
      }
      // taken for the others when the call lets the file go (see anahtarlariKaydet)
      o.bekleyenAnahtarlar ??= new Set();
      for (const x of anahtarlar) o.bekleyenAnahtarlar.add(x);
      o.kapatmadan = anahtarlariKaydet;
    }
    o.db.exec('RELEASE "ORA$YAZ"');
    return r;
  }
}
