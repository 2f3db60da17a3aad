// One writing statement of a session: run inside the session's transaction, undone as a whole
// when it fails, and holding the unique keys of the rows it wrote. Another session that has
// written the same key without committing makes this one wait, as Oracle waits on the index
// entry: when that transaction ends the statement runs again, and meets the committed row
// (ORA-00001) or, after a rollback, nothing.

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

// The key texts of the rows written since log entry `bas` (a key with a NULL in it is unique
// to nobody).
function yeniAnahtarlar(o, bas) {
  const anahtarlar = new Set();
  const satirlar = hazir(o, `SELECT DISTINCT SEMA, TABLO, SATIR FROM ${GUNLUK} WHERE rowid > ? AND ISLEM IN ('I', 'U')`).raw(true).all(bas);
  for (const [sema, tablo, satir] of satirlar) {
    for (const i of benzersizler(o, sema, tablo)) {
      const d = hazir(o, `SELECT ${i.kolonlar.map(q).join(', ')} FROM ${q(sema)}.${q(tablo)} WHERE rowid = ?`).raw(true).get(satir);
      if (!d || d.some((v) => v === null)) continue;
      anahtarlar.add(`${sema}.${i.ad}:${d.map(metin).join('\u0001')}`);
    }
  }
  return [...anahtarlar];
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
        // the wait ends with the other transaction; the keys are taken again by the next run
        const alinan = await kilitAl(o, anahtarlar, {}, sinyal);
        kilitleriBirak(o, alinan);
        o.alinanKilitler = (o.alinanKilitler ?? []).filter((x) => !alinan.includes(x));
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
