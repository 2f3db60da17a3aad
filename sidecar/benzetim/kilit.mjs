// Row locks between sessions, as Oracle takes them for SELECT ... FOR UPDATE and for the rows an
// UPDATE or DELETE changes: held until the transaction ends, a second session waits for them,
// or fails at once with NOWAIT (ORA-00054) or after WAIT n seconds (ORA-30006). A row is named
// by its ROWID; the locks live in the SYS file, so sessions of other processes see them too.

import { sozcukle, anlamli, kelimeMi, opMu, derinlikler } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { katmaniKapat, bekle } from './katman.mjs';

export const KILIT_TABLOSU = `CREATE TABLE IF NOT EXISTS "KILIT$" (SATIR VARCHAR2(18) PRIMARY KEY, SID NUMBER, "SERIAL#" NUMBER);`;

// How often a waiting session looks again whether the row has been released.
const YOKLAMA_MS = 5;

// Who waits for whom, within this process: a cycle is a deadlock.
const bekleyenler = new Map();

function dongu(ornek, ben, sahip) {
  let x = sahip;
  for (let n = 0; n < 100 && x; n++) {
    if (x === ben) return true;
    x = bekleyenler.get(`${ornek}:${x}`);
  }
  return false;
}

// Locks `satirlar` (ROWID texts) for session `o`. Returns the ROWIDs newly locked.
// kip: { nowait: true } | { sn: seconds } | {} (wait as long as it takes).
export async function kilitAl(o, satirlar, kip, sinyal) {
  const sys = o.ornek.sys;
  const ben = `${o.sid},${o.serial}`;
  const anahtar = `${o.ornek.tanim.servis}:${ben}`;
  const bas = Date.now();
  const oku = sys.prepare('SELECT SID, "SERIAL#" AS SERIAL FROM "KILIT$" WHERE SATIR = ?');
  const canli = sys.prepare('SELECT 1 FROM "SESSION$" WHERE SID = ? AND "SERIAL#" = ?');
  const sil = sys.prepare('DELETE FROM "KILIT$" WHERE SATIR = ?');
  const ekle = sys.prepare('INSERT INTO "KILIT$" VALUES (?, ?, ?)');
  const dene = sys.transaction(() => {
    const yeni = [];
    for (const r of satirlar) {
      const k = oku.get(r);
      if (!k) { yeni.push(r); continue; }
      if (`${k.SID},${k.SERIAL}` === ben) continue;
      if (canli.get(k.SID, k.SERIAL)) return { cakisan: `${k.SID},${k.SERIAL}` };
      // a lock left by a session that no longer exists
      sil.run(r);
      yeni.push(r);
    }
    for (const r of yeni) ekle.run(r, o.sid, o.serial);
    return { yeni };
  });
  try {
    for (;;) {
      const r = dene();
      if (!r.cakisan) {
        if (r.yeni.length) {
          o.kilitli = true;
          // in the order taken, so that a rollback to a savepoint frees those taken after it
          (o.alinanKilitler ??= []).push(...r.yeni);
        }
        return r.yeni;
      }
      if (kip.nowait) throw oraHatasi(54);
      if (kip.sn !== undefined && Date.now() - bas >= kip.sn * 1000) throw oraHatasi(30006);
      // the holder waits, through others, for this session: the one that finds the cycle fails
      if (dongu(o.ornek.tanim.servis, ben, r.cakisan)) {
        throw oraHatasi(60);
      }
      bekleyenler.set(anahtar, r.cakisan);
      // a waiting session holds no file: the holder must be able to write and commit
      katmaniKapat(o);
      o.durumYaz('ACTIVE', 'enq: TX - row lock contention', { tutan: Number(r.cakisan.split(',')[0]) });
      await bekle(YOKLAMA_MS, sinyal);
    }
  } finally {
    bekleyenler.delete(anahtar);
  }
}

export function kilitleriBirak(o, satirlar = null) {
  const sys = o.ornek.sys;
  if (satirlar) {
    const sil = sys.prepare('DELETE FROM "KILIT$" WHERE SATIR = ? AND SID = ? AND "SERIAL#" = ?');
    for (const r of satirlar) sil.run(r, o.sid, o.serial);
    return;
  }
  o.alinanKilitler = [];
  o.kayitNoktalari = new Map();
  if (!o.kilitli) return;
  sys.prepare('DELETE FROM "KILIT$" WHERE SID = ? AND "SERIAL#" = ?').run(o.sid, o.serial);
  o.kilitli = false;
}

// SAVEPOINT name: marks how many locks the transaction holds (a name used again moves).
export function kayitNoktasi(o, ad) {
  (o.kayitNoktalari ??= new Map()).delete(ad);
  o.kayitNoktalari.set(ad, (o.alinanKilitler ??= []).length);
}

// ROLLBACK TO name: the row locks taken since the savepoint are released, and the savepoints
// set after it are gone.
export function kayitNoktasinaDon(o, ad) {
  const noktalar = o.kayitNoktalari ?? new Map();
  const n = noktalar.get(ad);
  if (n === undefined) return;
  let sonra = false;
  for (const k of [...noktalar.keys()]) {
    if (sonra) noktalar.delete(k);
    if (k === ad) sonra = true;
  }
  const birakilan = (o.alinanKilitler ?? []).splice(n);
  if (birakilan.length) kilitleriBirak(o, birakilan);
}


// The FOR UPDATE clause at the end of a query: the query without it, and how to wait.
export function kilitYan(sql) {
  const t = anlamli(sozcukle(sql));
  const d = derinlikler(t);
  const f = t.findIndex((x, i) => d[i] === 0 && kelimeMi(x, 'FOR') && kelimeMi(t[i + 1], 'UPDATE'));
  if (f < 0) return null;
  let i = f + 2;
  if (kelimeMi(t[i], 'OF')) {
    i++;
    while (t[i] && !kelimeMi(t[i], 'NOWAIT', 'WAIT', 'SKIP') && !opMu(t[i], ';')) i++;
  }
  let kip = {};
  if (kelimeMi(t[i], 'NOWAIT')) { kip = { nowait: true }; i++; }
  else if (kelimeMi(t[i], 'WAIT')) {
    if (t[i + 1]?.tur !== 'sayi') throw oraHatasi(30005, { metin: 'missing or invalid WAIT interval' });
    kip = { sn: Number(t[i + 1].v) };
    i += 2;
  } else if (kelimeMi(t[i], 'SKIP')) {
    // SKIP LOCKED would need the rows the query returns to follow the locks taken
    throw oraHatasi(3001);
  }
  while (opMu(t[i], ';')) i++;
  if (i < t.length) throw oraHatasi(933, { offset: t[i].bas });
  const ust = t.slice(0, f);
  if (ust.some((x, k) => d[k] === 0 && kelimeMi(x, 'DISTINCT', 'UNIQUE', 'GROUP', 'UNION', 'INTERSECT', 'MINUS', 'CONNECT'))) {
    throw oraHatasi(1786, { metin: 'FOR UPDATE of this query expression is not allowed' });
  }
  return { govde: sql.slice(0, t[f].bas), kip };
}

// The query that names the rows a locking query, an UPDATE or a DELETE touches, or null when
// the statement does not read as one plain table (the rows are then not locked here).
export function satirSorgusu(sql) {
  const t = anlamli(sozcukle(sql));
  const d = derinlikler(t);
  const metin = (a, b) => sql.slice(t[a].bas, b < t.length ? t[b].bas : sql.length);
  const ad = (i) => t[i] && (t[i].tur === 'kelime' || t[i].tur === 'tirnakli');
  // table [alias] starting at i: the index after it and the qualifier to use
  const tablo = (i) => {
    if (!ad(i)) return null;
    let k = i + 1;
    if (opMu(t[k], '.') && ad(k + 1)) k += 2;
    let niteleyici = metin(i, k).replace(/\s+/g, '');
    if (t[k] && (t[k].tur === 'tirnakli' || (t[k].tur === 'kelime' && !['WHERE', 'SET', 'FOR', 'ORDER', 'GROUP', 'JOIN', 'CONNECT', 'START'].includes(t[k].deger)))) {
      niteleyici = t[k].v;
      k++;
    }
    // an owner-qualified name without an alias: the one table of the FROM needs no qualifier,
    // and the translator takes no ROWID behind a schema
    if (niteleyici.includes('.')) niteleyici = '';
    return { son: k, niteleyici };
  };
  const rowid = (h) => (h.niteleyici ? `${h.niteleyici}.ROWID` : 'ROWID');
  if (kelimeMi(t[0], 'SELECT')) {
    const from = t.findIndex((x, i) => d[i] === 0 && kelimeMi(x, 'FROM'));
    if (from < 0) return null;
    const hedef = tablo(from + 1);
    if (!hedef) return null;
    const sonrasi = t[hedef.son];
    if (sonrasi && !(d[hedef.son] === 0 && kelimeMi(sonrasi, 'WHERE', 'ORDER', 'FOR'))) return null;
    const bitis = t.findIndex((x, i) => i > from && d[i] === 0 && kelimeMi(x, 'ORDER', 'FOR'));
    return `SELECT ${rowid(hedef)} ${metin(from, bitis < 0 ? t.length : bitis)}`;
  }
  if (kelimeMi(t[0], 'UPDATE')) {
    const hedef = tablo(1);
    if (!hedef || !kelimeMi(t[hedef.son], 'SET')) return null;
    const where = t.findIndex((x, i) => i > hedef.son && d[i] === 0 && kelimeMi(x, 'WHERE'));
    return `SELECT ${rowid(hedef)} FROM ${metin(1, hedef.son)}${where < 0 ? '' : ` ${metin(where, t.length)}`}`;
  }
  if (kelimeMi(t[0], 'DELETE')) {
    const bas = kelimeMi(t[1], 'FROM') ? 2 : 1;
    const hedef = tablo(bas);
    if (!hedef) return null;
    if (t[hedef.son] && !kelimeMi(t[hedef.son], 'WHERE')) return null;
    return `SELECT ${rowid(hedef)} FROM ${metin(bas, hedef.son)}${t[hedef.son] ? ` ${metin(hedef.son, t.length)}` : ''}`;
  }
  return null;
}
