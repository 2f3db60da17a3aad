// A session's uncommitted changes, kept in the session instead of in an open SQLite write
// transaction, so that sessions writing at the same time do not wait for each other: SQLite has
// one writer per file, Oracle locks rows only.
//
// While a driver call runs, the session's SQLite connection holds a transaction with the
// session's changes replayed into it (its own statements see them; other connections do not).
// At the end of every call, and before any wait, the changes are read back row by row (which
// rows, from a log that temporary triggers fill) into the session's layer and the SQLite
// transaction is rolled back: the files hold committed data only, the write lock is held only
// for the length of a call. COMMIT replays the layer once more and commits it.
//
// The layer is, per table, a map from rowid to the row as the transaction left it (null:
// deleted) and whether the row was there before the transaction (then it is updated or
// deleted on replay, otherwise inserted). Savepoints are copies of the layer.
//
// New rows get rowids no other session is using: SQLite would give two sessions that do not
// see each other's rows the same next rowid. Each session draws blocks of rowids per table
// from a counter in the SYS file; a row SQLite numbered outside the session's block is
// renumbered at once, before anyone sees its ROWID.

import { oraHatasi } from './hatalar.mjs';
import { kipIzle, varsayilanKip } from './deyim_kipi.mjs';

const GUNLUK = 'temp."KATMAN$GUNLUK"';
const BLOK = 1024n;

export const SATIRNO_TABLOSU = `CREATE TABLE IF NOT EXISTS "SATIRNO$" (SEMA VARCHAR2(128), TABLO VARCHAR2(128), SON NUMBER,
  PRIMARY KEY (SEMA, TABLO));`;

// A wait that a break or the call time-out ends early.
export function bekle(ms, sinyal) {
  return new Promise((coz, reddet) => {
    if (sinyal?.aborted) { reddet(sinyal.reason); return; }
    const zaman = setTimeout(() => { sinyal?.removeEventListener('abort', iptal); coz(); }, ms);
    const iptal = () => { clearTimeout(zaman); reddet(sinyal.reason); };
    sinyal?.addEventListener('abort', iptal, { once: true });
  });
}

export function mesgulMu(e) {
  return typeof e?.code === 'string' && (e.code.startsWith('SQLITE_BUSY') || e.code.startsWith('SQLITE_LOCKED'));
}

const q = (x) => `"${String(x).replace(/"/g, '""')}"`;
const lit = (x) => `'${String(x).replace(/'/g, "''")}'`;

// DDL on a table another session has changed without committing: Oracle cannot take the
// table's lock at once and fails with ORA-00054.
export function baskaKatmandaysa(o, sema, tablo) {
  for (const x of o.ornek.canli.values()) {
    if (x !== o && x.katman?.get(`${sema}.${tablo}`)?.satirlar.size) throw oraHatasi(54);
  }
}

// A statement of the session's connection, prepared once per connection (never one still being
// read).
export function hazir(o, metin) {
  if (o.hazirDb !== o.db) { o.hazirDb = o.db; o.hazirlar = new Map(); }
  let st = o.hazirlar.get(metin);
  if (!st || st.busy) {
    // the session's connection reads integers as BigInt
    st = kipIzle(o.db.prepare(metin), true);
    if (o.hazirlar.size > 256) o.hazirlar.clear();
    o.hazirlar.set(metin, st);
    return st;
  }
  return varsayilanKip(st);
}

// Does the session have uncommitted changes?
export function katmanVar(o) {
  return Boolean(o.katman && o.katman.size > 0);
}

// The next rowid of a new row of `sema.tablo` for this session: the one SQLite chose when it
// lies in the session's block, otherwise the block's next one (a new block when it is used up).
export function satirNo(o, sema, tablo, secilen) {
  const s = BigInt(secilen);
  if (o.yenidenOynatiliyor) return s;
  const anahtar = `${sema}.${tablo}`;
  o.satirBloklari ??= new Map();
  let b = o.satirBloklari.get(anahtar);
  if (!b || b.sonraki >= b.son || s >= b.son) {
    const sys = o.ornek.sys;
    const ayir = sys.transaction(() => {
      const son = BigInt(sys.prepare('SELECT SON FROM "SATIRNO$" WHERE SEMA = ? AND TABLO = ?').pluck().get(sema, tablo) ?? 0);
      const bas = son + 1n > s ? son + 1n : s;
      sys.prepare('INSERT INTO "SATIRNO$" VALUES (?, ?, ?) ON CONFLICT (SEMA, TABLO) DO UPDATE SET SON = excluded.SON')
        .run(sema, tablo, bas + BLOK - 1n);
      return bas;
    });
    const bas = ayir.immediate();
    b = { sonraki: bas, son: bas + BLOK };
    o.satirBloklari.set(anahtar, b);
  }
  const n = s >= b.sonraki ? s : b.sonraki;
  b.sonraki = n + 1n;
  o.sonNumaralama = { eski: s, yeni: n };
  return n;
}

// The logging triggers on every table of every schema of the session's connection (by name, so
// they hold across DDL of other sessions).
function tetikleyicileriKur(o) {
  const db = o.db;
  if (o.tetikDb !== db) {
    o.tetikDb = db;
    db.exec(`CREATE TEMP TABLE IF NOT EXISTS ${GUNLUK.slice(5)} (SEMA TEXT, TABLO TEXT, ISLEM TEXT, SATIR INTEGER)`);
  }
  // a table dropped here takes its triggers along, so what exists is looked up each time
  const var_ = new Set(db.prepare("SELECT name FROM temp.sqlite_master WHERE type = 'trigger'").pluck().all());
  // the session's own plan table is written in its transaction too
  for (const sema of [...o.semaListesi, 'temp']) {
    if (sema === 'SYS') continue;
    const tablolar = sema === 'temp'
      ? db.prepare("SELECT name, sql FROM temp.sqlite_master WHERE type = 'table' AND name = 'PLAN_TABLE'").all()
      : db.prepare(`SELECT name, sql FROM ${q(sema)}.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'`).all();
    for (const r of tablolar) {
      if (var_.has(`KATMAN$${sema}$${r.name}$D`) || /WITHOUT\s+ROWID/i.test(r.sql)) continue;
      const pk = db.prepare('SELECT type FROM pragma_table_info(?, ?) WHERE pk > 0').all(r.name, sema);
      // an INTEGER PRIMARY KEY is the rowid itself: its rows are numbered by their key
      // (no other session writes a temporary table)
      const takma = sema === 'temp' || (pk.length === 1 && String(pk[0].type).toUpperCase() === 'INTEGER');
      const ad = (tur) => q(`KATMAN$${sema}$${r.name}$${tur}`);
      const hedef = `${q(sema)}.${q(r.name)}`;
      const kayit = (islem, satir) => `INSERT INTO ${GUNLUK} VALUES (${lit(sema)}, ${lit(r.name)}, '${islem}', ${satir})`;
      db.exec(`CREATE TEMP TRIGGER IF NOT EXISTS ${ad('I')} AFTER INSERT ON ${hedef} BEGIN
          ${kayit('I', 'NEW.rowid')};
          ${takma ? '' : `UPDATE ${hedef} SET rowid = ORA_SATIR_NO_SON()
            WHERE rowid = NEW.rowid AND ORA_SATIR_NO(${lit(sema)}, ${lit(r.name)}, NEW.rowid) <> NEW.rowid;`}
        END;
        CREATE TEMP TRIGGER IF NOT EXISTS ${ad('U')} AFTER UPDATE ON ${hedef} BEGIN
          ${kayit('U', 'OLD.rowid')};
          INSERT INTO ${GUNLUK} SELECT ${lit(sema)}, ${lit(r.name)}, 'I', NEW.rowid WHERE NEW.rowid <> OLD.rowid;
        END;
        CREATE TEMP TRIGGER IF NOT EXISTS ${ad('D')} AFTER DELETE ON ${hedef} BEGIN ${kayit('D', 'OLD.rowid')}; END;`);
      birincilAnahtarBosDegil(o, sema, r.name, ad);
    }
  }
}

// A primary key's columns take no NULL, whether or not they were declared NOT NULL; SQLite
// lets NULL into a key that is not an INTEGER PRIMARY KEY. The message is SQLite's own for a
// NOT NULL column, so the statement fails as for one (ORA-01400 on insert, ORA-01407 on update).
function birincilAnahtarBosDegil(o, sema, tablo, ad) {
  if (sema === 'temp') return;
  const kolonlar = o.db.prepare('SELECT name FROM pragma_table_info(?, ?) WHERE pk > 0 AND NOT "notnull"').pluck().all(tablo, sema);
  if (!kolonlar.length) return;
  const hedef = `${q(sema)}.${q(tablo)}`;
  const denetim = kolonlar.map((k) => `SELECT RAISE(ABORT, ${lit(`NOT NULL constraint failed: ${tablo}.${k}`)}) WHERE NEW.${q(k)} IS NULL;`).join('\n');
  o.db.exec(`CREATE TEMP TRIGGER IF NOT EXISTS ${ad('NI')} BEFORE INSERT ON ${hedef} BEGIN ${denetim} END;
    CREATE TEMP TRIGGER IF NOT EXISTS ${ad('NU')} BEFORE UPDATE OF ${kolonlar.map(q).join(', ')} ON ${hedef} BEGIN ${denetim} END;`);
}

function tabloKatmani(o, sema, tablo) {
  const anahtar = `${sema}.${tablo}`;
  let k = o.katman.get(anahtar);
  if (!k) {
    k = { sema, tablo, satirlar: new Map() };
    o.katman.set(anahtar, k);
  }
  return k;
}

// Writes the layer into the open transaction: deletes, then updates, then inserts, with foreign
// keys checked once all are in (a child may come before its parent in the layer).
function yenidenOynat(o) {
  const db = o.db;
  o.yenidenOynatiliyor = true;
  db.pragma('defer_foreign_keys = ON');
  try {
    for (const adim of ['sil', 'guncelle', 'ekle']) {
      for (const k of o.katman.values()) {
        const hedef = `${q(k.sema)}.${q(k.tablo)}`;
        let st = null;
        for (const [satir, x] of k.satirlar) {
          const tur = x.deger === null ? 'sil' : x.once ? 'guncelle' : 'ekle';
          if (tur !== adim) continue;
          if (!st) {
            st = adim === 'sil' ? db.prepare(`DELETE FROM ${hedef} WHERE rowid = ?`)
              : adim === 'guncelle' ? db.prepare(`UPDATE ${hedef} SET ${k.kolonlar.map((c) => `${q(c)} = ?`).join(', ')} WHERE rowid = ?`)
                : db.prepare(`INSERT INTO ${hedef} (rowid, ${k.kolonlar.map(q).join(', ')}) VALUES (?, ${k.kolonlar.map(() => '?').join(', ')})`);
          }
          if (adim === 'sil') st.run(satir);
          else if (adim === 'guncelle') st.run(...x.deger, satir);
          else st.run(satir, ...x.deger);
        }
      }
    }
  } finally {
    o.yenidenOynatiliyor = false;
  }
  db.pragma('defer_foreign_keys = OFF');
  db.exec(`DELETE FROM ${GUNLUK}`);
}

// Opens the session's transaction with its layer in it, waiting while another connection holds
// the write lock of a file the layer writes (another session's call, which is short).
export async function katmanAc(o, sinyal) {
  if (o.db.inTransaction) return;
  o.katman ??= new Map();
  tetikleyicileriKur(o);
  for (;;) {
    o.db.exec('BEGIN');
    try {
      if (o.katman.size) yenidenOynat(o);
      else o.db.exec(`DELETE FROM ${GUNLUK}`);
      return;
    } catch (e) {
      if (o.db.inTransaction) o.db.exec('ROLLBACK');
      if (!mesgulMu(e)) throw e;
      o.durumYaz?.('ACTIVE', 'enq: TX - contention');
      await bekle(2, sinyal);
    }
  }
}

// Reads what the open transaction changed into the layer and rolls the transaction back.
export function katmaniKapat(o) {
  const db = o.db;
  if (!db?.open || !db.inTransaction) return;
  // what must outlive the write transaction is saved first (the keys the call wrote)
  o.kapatmadan?.(o);
  if (o.tetikDb !== db) { db.exec('ROLLBACK'); return; }
  o.katman ??= new Map();
  const okunacak = new Map();
  for (const [sema, tablo, islem, satir] of hazir(o, `SELECT SEMA, TABLO, ISLEM, SATIR FROM ${GUNLUK} ORDER BY rowid`).raw(true).all()) {
    const k = tabloKatmani(o, sema, tablo);
    if (!k.satirlar.has(satir)) k.satirlar.set(satir, { once: islem !== 'I', deger: null });
    let liste = okunacak.get(k);
    if (!liste) okunacak.set(k, (liste = new Set()));
    liste.add(satir);
  }
  for (const [k, satirlar] of okunacak) {
    const st = db.prepare(`SELECT * FROM ${q(k.sema)}.${q(k.tablo)} WHERE rowid = ?`).raw(true);
    k.kolonlar = st.columns().map((c) => c.name);
    for (const satir of satirlar) {
      const deger = st.get(satir) ?? null;
      const x = k.satirlar.get(satir);
      if (deger === null && !x.once) k.satirlar.delete(satir);
      else k.satirlar.set(satir, { once: x.once, deger });
    }
    if (k.satirlar.size === 0) o.katman.delete(`${k.sema}.${k.tablo}`);
  }
  db.exec('ROLLBACK');
}

// COMMIT: the layer is written and committed in one SQLite transaction.
export async function katmaniYaz(o, sinyal) {
  if (katmanVar(o)) await katmanAc(o, sinyal);
  if (o.db.inTransaction) o.db.exec('COMMIT');
  o.katman = new Map();
  o.katmanNoktalari = new Map();
  o.bekleyenAnahtarlar = null;
}

// ROLLBACK: the layer is dropped.
export function katmaniAt(o) {
  if (o.db?.open && o.db.inTransaction) o.db.exec('ROLLBACK');
  o.katman = new Map();
  o.katmanNoktalari = new Map();
  o.bekleyenAnahtarlar = null;
}

function kopya(katman) {
  const k = new Map();
  for (const [ad, x] of katman) k.set(ad, { ...x, satirlar: new Map(x.satirlar) });
  return k;
}

// SAVEPOINT name: a copy of the layer as it is now (a name used again moves).
export function katmanNoktasi(o, ad) {
  katmaniKapat(o);
  o.katman ??= new Map();
  (o.katmanNoktalari ??= new Map()).delete(ad);
  o.katmanNoktalari.set(ad, kopya(o.katman));
}

// ROLLBACK TO name: the layer as it was at the savepoint; the savepoints after it are gone.
export function katmanNoktasinaDon(o, ad) {
  const noktalar = o.katmanNoktalari ?? new Map();
  if (!noktalar.has(ad)) throw oraHatasi(1086, { args: [ad] });
  katmaniKapat(o);
  let sonra = false;
  for (const k of [...noktalar.keys()]) {
    if (sonra) noktalar.delete(k);
    if (k === ad) sonra = true;
  }
  o.katman = kopya(noktalar.get(ad));
}
