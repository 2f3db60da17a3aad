// SYS.DBMS_HPROF: the hierarchical profiler of a session. START_PROFILING (the trace kept in
// the database: it gives a trace id), STOP_PROFILING, ANALYZE filling the user's DBMSHP_ tables
// from the trace, and CREATE_TABLES.
//
// While a session profiles, the interpreter reports every call it makes (plsql_motor.mjs): a
// top-level block is __plsql_vm calling __anonymous_block, a stored subprogram its owner,
// module, type and name, a subprogram declared inside another its path of names. Times are the
// interpreter's own, measured with the monotonic clock in microseconds. A subprogram that calls
// itself counts its subtree once, at its outermost call.

import { oraHatasi } from './hatalar.mjs';
import { yurut } from './yurutucu.mjs';

const TABLOLAR = {
  DBMSHP_RUNS: `CREATE TABLE DBMSHP_RUNS (RUNID NUMBER PRIMARY KEY, RUN_TIMESTAMP TIMESTAMP, TOTAL_ELAPSED_TIME NUMBER(38),
    RUN_COMMENT VARCHAR2(2047), TRACE_ID NUMBER)`,
  DBMSHP_TRACE_DATA: 'CREATE TABLE DBMSHP_TRACE_DATA (RUNID NUMBER, TRACE_ID NUMBER, TRACE_TIMESTAMP TIMESTAMP, TRACE_DATA BLOB)',
  DBMSHP_FUNCTION_INFO: `CREATE TABLE DBMSHP_FUNCTION_INFO (RUNID NUMBER, SYMBOLID NUMBER, OWNER VARCHAR2(128), MODULE VARCHAR2(128),
    TYPE VARCHAR2(32), FUNCTION VARCHAR2(4000), LINE# NUMBER, HASH RAW(32), NAMESPACE VARCHAR2(32),
    SUBTREE_ELAPSED_TIME NUMBER(38), FUNCTION_ELAPSED_TIME NUMBER(38), CALLS NUMBER(38), SQL_ID VARCHAR2(13),
    SQL_TEXT VARCHAR2(4000))`,
  DBMSHP_PARENT_CHILD_INFO: `CREATE TABLE DBMSHP_PARENT_CHILD_INFO (RUNID NUMBER, PARENTSYMID NUMBER, CHILDSYMID NUMBER,
    SUBTREE_ELAPSED_TIME NUMBER(38), FUNCTION_ELAPSED_TIME NUMBER(38), CALLS NUMBER(38))`,
};

const simdiUs = () => Number(process.hrtime.bigint()) / 1000;

function tabloVar(o, ad) {
  return Boolean(o.db.prepare(`SELECT 1 FROM "${o.sema}".sqlite_master WHERE type = 'table' AND name = ?`).get(ad));
}

function izler(ornek) {
  return (ornek.hprofIzleri ??= new Map());
}

// One session's trace while it profiles.
class Iz {
  constructor(tid) {
    this.tid = tid;
    this.semboller = new Map(); // key → { sembol, no, calls, subtree, self }
    this.kenarlar = new Map(); // "parent→child" → { ust, alt, calls, subtree, self }
    this.yigin = [];
    this.bitti = false;
  }

  sembol(s) {
    const anahtar = [s.owner, s.module, s.type, s.fn].join('\u0000');
    let k = this.semboller.get(anahtar);
    if (!k) {
      k = { sembol: s, no: this.semboller.size + 1, calls: 0, subtree: 0, self: 0, anahtar };
      this.semboller.set(anahtar, k);
    }
    return k;
  }

  // Enters a call; the function it gives back leaves it.
  gir(s) {
    const d = { k: this.sembol(s), bas: simdiUs(), cocuk: 0 };
    this.yigin.push(d);
    return () => this.cik(d);
  }

  cik(d, zaman = simdiUs()) {
    if (this.bitti) return;
    const yer = this.yigin.lastIndexOf(d);
    if (yer < 0) return;
    // calls left by an error unwinding past them end here too
    while (this.yigin.length > yer) this.kapat(this.yigin.pop(), zaman);
  }

  kapat(d, zaman) {
    const alt = zaman - d.bas;
    const kendi = Math.max(0, alt - d.cocuk);
    const ust = this.yigin[this.yigin.length - 1] ?? null;
    if (ust) ust.cocuk += alt;
    const ozyineli = this.yigin.some((x) => x.k === d.k);
    d.k.calls += 1;
    d.k.self += kendi;
    if (!ozyineli) d.k.subtree += alt;
    if (ust) {
      const anahtar = `${ust.k.no}>${d.k.no}`;
      let e = this.kenarlar.get(anahtar);
      if (!e) {
        e = { ust: ust.k.no, alt: d.k.no, calls: 0, subtree: 0, self: 0 };
        this.kenarlar.set(anahtar, e);
      }
      e.calls += 1;
      e.self += kendi;
      if (!ozyineli) e.subtree += alt;
    }
  }

  bitir() {
    const zaman = simdiUs();
    while (this.yigin.length) this.kapat(this.yigin.pop(), zaman);
    this.bitti = true;
  }
}

// What the interpreter calls on a call while the session profiles; null when it does not.
export function hprofGir(o, sembol) {
  return o.hprof && !o.hprof.bitti ? o.hprof.gir(sembol) : null;
}

const ANONIM = { owner: null, module: null, type: null, fn: '__anonymous_block', satir: 0 };
const VM = { owner: null, module: null, type: null, fn: '__plsql_vm', satir: 0 };

// A top-level block: __plsql_vm, then __anonymous_block.
export function hprofBlokGir(o) {
  if (!o.hprof || o.hprof.bitti) return null;
  const vm = o.hprof.gir(VM);
  const blok = o.hprof.gir(ANONIM);
  return () => { blok(); vm(); };
}

// The symbol of subprogram p run in frame c: its unit, and its name (a subprogram declared in
// a block or in another subprogram is named after the unit it lives in).
export function altprogramSembolu(c, p) {
  const b = c.birim ?? {};
  if (!b.ad) return { owner: null, module: null, type: null, fn: `__anonymous_block.${p.ad}`, satir: p.satir ?? 0 };
  const paketli = b.tur === 'PACKAGE BODY' || b.tur === 'PACKAGE';
  return { owner: b.sahip ?? null, module: b.ad, type: paketli ? 'PACKAGE BODY' : b.tur, fn: paketli || p.ad === b.ad ? p.ad : `${b.ad}.${p.ad}`, satir: p.satir ?? 0 };
}

async function argDeger(y, e, f, n, ad) {
  const args = e.argumanlar ?? [];
  const a = args.find((x) => x.ad === ad) ?? (args[n] && !args[n].ad ? args[n] : null);
  return a ? y.deger(a.e, f) : null;
}

function sayac(sys, ad) {
  sys.prepare('INSERT INTO "SAYAC$" (AD, DEGER) VALUES (?, 1) ON CONFLICT(AD) DO UPDATE SET DEGER = DEGER + 1').run(ad);
  return Number(sys.prepare('SELECT DEGER FROM "SAYAC$" WHERE AD = ?').pluck().get(ad));
}

export const DBMS_HPROF = {
  async CREATE_TABLES(o, a, sinyal) {
    const zorla = (await a.adli('FORCE_IT', 0)) === true;
    const var_ = Object.keys(TABLOLAR).filter((t) => tabloVar(o, t));
    if (var_.length && !zorla) throw oraHatasi(955);
    for (const t of var_) await yurut(o, `DROP TABLE ${t}`, {}, { sinyal, ic: true });
    for (const ddl of Object.values(TABLOLAR)) await yurut(o, ddl, {}, { sinyal, ic: true });
  },
  // The function of 18c on, the trace kept in the database: START_PROFILING(max_depth,
  // sqlmonitor BOOLEAN DEFAULT TRUE, run_comment) RETURN NUMBER. Another argument makes no call
  // of it. A depth limit is not
  // followed, and the SQL Monitor report that sqlmonitor asks for at the run's end is not made:
  // the choice is kept with the run.
  START_PROFILING: {
    async islev(y, e, f) {
      const o = y.o;
      const args = e.argumanlar ?? [];
      const yanlis = () => y.derlemeHatasi(e.tok, "PLS-00306: wrong number or types of arguments in call to 'START_PROFILING'");
      // a trace written to a file of a directory object (the procedure's) is not kept here
      if (args.some((a) => a.ad === 'LOCATION' || a.ad === 'FILENAME')) throw oraHatasi(3001);
      if (args.length > 3 || args.some((a) => a.ad && !['MAX_DEPTH', 'SQLMONITOR', 'RUN_COMMENT'].includes(a.ad))) throw yanlis();
      if ((await argDeger(y, e, f, 0, 'MAX_DEPTH')) !== null) throw oraHatasi(3001);
      const izleme = await argDeger(y, e, f, 1, 'SQLMONITOR');
      if (izleme !== null && typeof izleme !== 'boolean') throw yanlis();
      const tid = sayac(o.ornek.sys, 'HPROF_TRACE');
      o.hprof = new Iz(tid);
      o.hprof.sqlMonitor = izleme ?? true;
      o.hprofYorum = (await argDeger(y, e, f, 2, 'RUN_COMMENT')) ?? null;
      return tid;
    },
  },
  STOP_PROFILING(o) {
    const iz = o.hprof;
    if (!iz) return;
    // the stop itself is the last call the trace holds
    iz.gir({ owner: 'SYS', module: 'DBMS_HPROF', type: 'PACKAGE BODY', fn: 'STOP_PROFILING', satir: 0 });
    iz.bitir();
    o.hprof = null;
    izler(o.ornek).set(`${o.sema}:${iz.tid}`, iz);
  },
  ANALYZE: {
    async islev(y, e, f) {
      const o = y.o;
      const tid = Number(await argDeger(y, e, f, 0, 'TRACE_ID'));
      const yorum = await argDeger(y, e, f, 4, 'RUN_COMMENT');
      const iz = izler(o.ornek).get(`${o.sema}:${tid}`);
      // a trace of a file, or of an id no stop of this schema left: not followed here
      if (!iz) throw oraHatasi(3001);
      for (const t of Object.keys(TABLOLAR)) if (!tabloVar(o, t)) throw oraHatasi(942);
      const sinyal = y.sinyal;
      const ic = { sinyal, ic: true };
      const enBuyuk = await yurut(o, 'SELECT NVL(MAX(RUNID), 0) FROM DBMSHP_RUNS', {}, ic);
      const runid = Number(enBuyuk.satirlar[0][0]) + 1;
      const us = (x) => Math.round(x);
      let toplam = 0;
      for (const k of iz.semboller.values()) if (k.sembol.fn === '__plsql_vm') toplam += k.subtree;
      await yurut(o, 'INSERT INTO DBMSHP_RUNS (RUNID, RUN_TIMESTAMP, TOTAL_ELAPSED_TIME, RUN_COMMENT, TRACE_ID) VALUES (:r, SYSTIMESTAMP, :t, :c, :i)',
        { r: runid, t: us(toplam), c: yorum ?? o.hprofYorum ?? null, i: tid }, ic);
      for (const k of iz.semboller.values()) {
        const s = k.sembol;
        await yurut(o, `INSERT INTO DBMSHP_FUNCTION_INFO (RUNID, SYMBOLID, OWNER, MODULE, TYPE, FUNCTION, NAMESPACE,
          SUBTREE_ELAPSED_TIME, FUNCTION_ELAPSED_TIME, CALLS) VALUES (:r, :n, :o, :m, :t, :f, 'PLSQL', :a, :s, :c)`,
        { r: runid, n: k.no, o: s.owner, m: s.module, t: s.type, f: s.fn, a: us(k.subtree), s: us(k.self), c: k.calls }, ic);
      }
      for (const x of iz.kenarlar.values()) {
        await yurut(o, `INSERT INTO DBMSHP_PARENT_CHILD_INFO (RUNID, PARENTSYMID, CHILDSYMID, SUBTREE_ELAPSED_TIME,
          FUNCTION_ELAPSED_TIME, CALLS) VALUES (:r, :p, :c, :a, :s, :n)`,
        { r: runid, p: x.ust, c: x.alt, a: us(x.subtree), s: us(x.self), n: x.calls }, ic);
      }
      // the analysis is committed, as the package commits it
      await yurut(o, 'COMMIT', {}, ic);
      izler(o.ornek).delete(`${o.sema}:${tid}`);
      return runid;
    },
  },
};
