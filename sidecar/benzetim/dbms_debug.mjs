// SYS.DBMS_DEBUG between two sessions of one instance. The target session (INITIALIZE, DEBUG_ON)
// posts events from the interpreter: it starts, reaches a line of a unit with debug
// information, stops at a breakpoint, ends. The debugger session (ATTACH_SESSION) waits for them
// with SYNCHRONIZE and CONTINUE and reads and changes the stopped program. A target stopped at an
// event, and a debugger waiting for one, each wait on a promise, never on the event loop: a break
// of either call (the driver's break()) or its call time-out ends the wait at once.
//
// The state lives in the instance, keyed by the debug session id INITIALIZE gives out.

import { oraHatasi } from './hatalar.mjs';
import { sayiMetni } from './bicim.mjs';
import { arizalar } from './arizalar.mjs';
import { Ayristirici } from './plsql_agac.mjs';
import { metinDegeri, sayiya, debugBilgisi } from './plsql_motor.mjs';

export const SABITLER = {
  SUCCESS: 0,
  ERROR_BOGUS_FRAME: 1, ERROR_NO_DEBUG_INFO: 2, ERROR_NO_SUCH_OBJECT: 3, ERROR_UNKNOWN_TYPE: 4, ERROR_ILLEGAL_VALUE: 5,
  ERROR_ILLEGAL_NULL: 6, ERROR_VALUE_MALFORMED: 7, ERROR_OTHER: 8, ERROR_NAME_INCOMPLETE: 11, ERROR_ILLEGAL_LINE: 12,
  ERROR_NO_SUCH_BREAKPT: 13, ERROR_IDLE_BREAKPT: 14, ERROR_STALE_BREAKPT: 15, ERROR_BAD_HANDLE: 16, ERROR_UNIMPLEMENTED: 17,
  ERROR_INDEXED_TABLE: 18, ERROR_ILLEGAL_INDEX: 19, ERROR_DEFERRED: 27, ERROR_EXCEPTION: 28, ERROR_COMMUNICATION: 29,
  ERROR_TIMEOUT: 31, ERROR_NULLVALUE: 32, ERROR_NULLCOLLECTION: 40,
  BREAK_EXCEPTION: 2, BREAK_ANY_CALL: 12, BREAK_RETURN: 16, BREAK_NEXT_LINE: 32, BREAK_ANY_RETURN: 512, BREAK_HANDLER: 2048,
  ABORT_EXECUTION: 8192,
  INFO_GETSTACKDEPTH: 2, INFO_GETBREAKPOINT: 4, INFO_GETLINEINFO: 8, INFO_GETOERINFO: 32,
  NAMESPACE_CURSOR: 0, NAMESPACE_PKGSPEC_OR_TOPLEVEL: 1, NAMESPACE_PKG_BODY: 2, NAMESPACE_TRIGGER: 3, NAMESPACE_NONE: 255,
  REASON_NONE: 0, REASON_INTERPRETER_STARTING: 2, REASON_BREAKPOINT: 3, REASON_ENTER: 6, REASON_RETURN: 7, REASON_FINISH: 8,
  REASON_LINE: 9, REASON_INTERRUPT: 10, REASON_EXCEPTION: 11, REASON_EXIT: 15, REASON_HANDLER: 16, REASON_TIMEOUT: 17,
  REASON_INSTANTIATE: 20, REASON_ABORT: 21, REASON_KNL_EXIT: 25,
  LIBUNITTYPE_CURSOR: 0, LIBUNITTYPE_PROCEDURE: 7, LIBUNITTYPE_FUNCTION: 8, LIBUNITTYPE_PACKAGE: 9, LIBUNITTYPE_PACKAGE_BODY: 11,
  LIBUNITTYPE_TRIGGER: 12, LIBUNITTYPE_UNKNOWN: -1,
};
const S = SABITLER;
// Oracle's default time-out of both sessions, in seconds
const VARSAYILAN_ZAMAN = 3600;

const BIRIM_TIPI = { PROCEDURE: S.LIBUNITTYPE_PROCEDURE, FUNCTION: S.LIBUNITTYPE_FUNCTION, PACKAGE: S.LIBUNITTYPE_PACKAGE, 'PACKAGE BODY': S.LIBUNITTYPE_PACKAGE_BODY };

function debugler(ornek) {
  return (ornek.debugler ??= new Map());
}

// A wait that a break or the call time-out (the call's signal) ends with its error.
function sinyalliBekle(sinyal, kur) {
  return new Promise((coz, reddet) => {
    if (sinyal?.aborted) { reddet(sinyal.reason); return; }
    const iptal = () => { temizle(); reddet(sinyal.reason); };
    let temizleyici = () => {};
    const temizle = () => { sinyal?.removeEventListener('abort', iptal); temizleyici(); };
    sinyal?.addEventListener('abort', iptal, { once: true });
    temizleyici = kur((v) => { temizle(); coz(v); }, (e) => { temizle(); reddet(e); }) ?? (() => {});
  });
}

// The debugger's time-out in ms: SET_TIMEOUT's seconds, or a test's shorter rule.
function zamanAsimiMs(o) {
  const k = arizalar('debug-zaman')[0];
  if (k && Number.isFinite(Number(k.ms)) && Number(k.ms) > 0) return Number(k.ms);
  return (o.debugZamanAsimi ?? VARSAYILAN_ZAMAN) * 1000;
}

class HedefDurumu {
  constructor(id, hedef) {
    this.id = id;
    this.hedef = hedef;
    this.acik = false;
    this.ayiklayici = null;
    this.olaylar = [];
    this.bekleyen = null;
    this.durdu = null;
    this.bayraklar = 0;
    this.adimDerinlik = 0;
    this.breakpointler = new Map();
    this.sonBp = 0;
    this.iptal = false;
    this.baslayan = null;
  }

  bagli() { return Boolean(this.ayiklayici) && this.ayiklayici.bitti === null; }

  // posts an event to the debugger: to the waiting call, or kept for the next one
  gonder(olay) {
    if (this.bekleyen) { const b = this.bekleyen; this.bekleyen = null; b(olay); } else this.olaylar.push(olay);
  }

  olay(f, sebep, bp = 0, bitti = 0) {
    return {
      satir: f ? f.satir : 0, sebep, bp, bitti, derinlik: f ? f.derinlik : 0,
      program: f ? { ...f.birim } : null,
    };
  }

  // The target stops: the debugger hears of it, the target waits for its next command.
  async dur(f, y, sebep, bp = 0) {
    const o = this.hedef;
    this.gonder(this.olay(f, sebep, bp));
    o.durumYaz('ACTIVE', 'pipe get');
    try {
      // continue_on_timeout, Oracle's default: with no word from the debugger for the time-out,
      // or with the debugger's session gone, the target runs on
      const bas = Date.now();
      const komut = await sinyalliBekle(y.sinyal, (coz) => {
        this.durdu = { f, y, coz };
        const bak = setInterval(() => {
          if (!this.bagli() || Date.now() - bas > VARSAYILAN_ZAMAN * 1000) { this.bayraklar = 0; coz({ iptal: false }); }
        }, 1000);
        return () => { clearInterval(bak); if (this.durdu?.coz === coz) this.durdu = null; };
      });
      if (komut.iptal) {
        this.iptal = true;
        throw Object.assign(oraHatasi(1013), { yakalanmaz: true });
      }
    } finally {
      this.durdu = null;
      o.durumYaz('ACTIVE', 'SQL*Net message from client');
    }
  }

  async satir(f, satir, y) {
    if (!f.debug || !this.bagli()) return;
    const bp = [...this.breakpointler.entries()].find(([, b]) => b.satir === satir && b.ns === f.birim.ns
      && b.ad === (f.birim.ad ?? null) && b.sahip === (f.birim.sahip ?? null));
    if (bp) { await this.dur(f, y, S.REASON_BREAKPOINT, bp[0]); return; }
    const b = this.bayraklar;
    if (b & S.BREAK_NEXT_LINE) {
      if ((b & S.BREAK_ANY_CALL) === S.BREAK_ANY_CALL || f.derinlik <= this.adimDerinlik) { await this.dur(f, y, S.REASON_LINE); return; }
    }
    if ((b & S.BREAK_ANY_RETURN) && f.derinlik < this.adimDerinlik) await this.dur(f, y, S.REASON_RETURN);
  }
}

// An interpreter starts in the target: in debug mode with a debugger attached, it waits there.
export async function debugBaslar(o, f, sinyal) {
  const d = o.debugHedefi;
  if (!d?.acik || !d.bagli() || d.baslayan) return;
  d.baslayan = f;
  await d.dur(f, { sinyal: sinyal ?? null }, S.REASON_INTERPRETER_STARTING);
}

// The interpreter that started in debug mode ends: the debugger hears that the program ended.
export async function debugBiter(o, f) {
  const d = o.debugHedefi;
  if (!d || d.baslayan !== f) return;
  d.baslayan = null;
  d.gonder(d.olay(null, d.iptal ? S.REASON_ABORT : S.REASON_EXIT, 0, 1));
  d.iptal = false;
}

// ---- arguments of the package's subprograms
async function argDeger(y, e, f, n, ad) {
  const args = e.argumanlar ?? [];
  const a = args.find((x) => x.ad === ad) ?? (args[n] && !args[n].ad ? args[n] : null);
  return a ? y.deger(a.e, f) : undefined;
}

function argYer(y, e, f, n, ad) {
  const args = e.argumanlar ?? [];
  const a = args.find((x) => x.ad === ad) ?? (args[n] && !args[n].ad ? args[n] : null);
  if (!a) return null;
  if (a.e.tur === 'bind') return { oku: () => y.bindler.get(a.e.ad)?.deger ?? null, yaz: (v) => y.ata(a.e, v, f) };
  if (a.e.tur !== 'ad') return null;
  return y.yer(a.e, f);
}

function kayitYaz(y, e, f, n, ad, doldur) {
  const yer = argYer(y, e, f, n, ad);
  if (!yer) throw oraHatasi(3001);
  const k = yer.oku();
  if (!k || typeof k !== 'object') throw oraHatasi(3001);
  doldur(k);
}

function riDoldur(ri, olay, bilgi) {
  const b = Number(bilgi ?? 0);
  ri.REASON = olay.sebep;
  ri.TERMINATED = olay.bitti;
  ri.BREAKPOINT = b & S.INFO_GETBREAKPOINT ? olay.bp : null;
  ri.STACKDEPTH = b & S.INFO_GETSTACKDEPTH ? olay.derinlik : null;
  ri.INTERPRETERDEPTH = null;
  ri['LINE#'] = b & S.INFO_GETLINEINFO ? olay.satir : null;
  const p = ri.PROGRAM;
  if (b & S.INFO_GETLINEINFO) {
    p.NAMESPACE = olay.program ? olay.program.ns : null;
    p.NAME = olay.program?.ad ?? null;
    p.OWNER = olay.program?.sahip ?? null;
    p.DBLINK = null;
    p['LINE#'] = olay.satir;
    p.LIBUNITTYPE = olay.program ? BIRIM_TIPI[olay.program.tur] ?? S.LIBUNITTYPE_UNKNOWN : null;
    p.ENTRYPOINTNAME = null;
  }
}

// The debugger's wait for the target's next event: its code and the event.
async function olayBekle(o, d, sinyal) {
  if (d.olaylar.length) return { r: 0, olay: d.olaylar.shift() };
  const ms = zamanAsimiMs(o);
  o.durumYaz('ACTIVE', 'pipe get');
  try {
    return await sinyalliBekle(sinyal, (coz) => {
      const zaman = setTimeout(() => { if (d.bekleyen === al) d.bekleyen = null; coz({ r: S.ERROR_TIMEOUT }); }, ms);
      const al = (olay) => { clearTimeout(zaman); coz({ r: 0, olay }); };
      d.bekleyen = al;
      return () => { clearTimeout(zaman); if (d.bekleyen === al) d.bekleyen = null; };
    });
  } finally {
    o.durumYaz('ACTIVE', 'SQL*Net message from client');
  }
}

function ayiklanan(o) {
  const d = o.debugAyiklanan;
  return d && debugler(o.ornek).get(d.id) === d ? d : null;
}

// The frame n levels below the stop (0 is the stopped one).
function cerceve(d, n) {
  let f = d.durdu?.f ?? null;
  for (let i = 0; f && i < n; i++) f = f.ust;
  return f;
}

function degiskenBul(f, ad) {
  return f.kapsam?.bul(ad) ?? f.paket?.degiskenler.get(ad) ?? null;
}

function gorunenDeger(o, v) {
  if (v === null || v === undefined) return null;
  if (typeof v === 'boolean') return v ? 'TRUE' : 'FALSE';
  if (typeof v === 'number' || typeof v === 'bigint') return sayiMetni(v);
  if (typeof v === 'object') return null;
  return `'${metinDegeri(o, v)}'`;
}

const islev = (fn) => ({ islev: fn });

export const DBMS_DEBUG = {
  sabitler: SABITLER,
  // INITIALIZE(debug_session_id => NULL, diagnostics => 0): the id given, or one made unique
  INITIALIZE: islev(async (y, e, f) => {
    const o = y.o;
    const ornek = o.ornek;
    ornek.debugSayac = (ornek.debugSayac ?? 0) + 1;
    const verilen = await argDeger(y, e, f, 0, 'DEBUG_SESSION_ID');
    const id = verilen === null || verilen === undefined || verilen === ''
      ? `${String(o.sid).padStart(4, '0')}${String(ornek.debugSayac).padStart(4, '0')}0001`
      : String(verilen);
    const eski = o.debugHedefi;
    if (eski) debugler(ornek).delete(eski.id);
    const d = new HedefDurumu(id, o);
    debugler(ornek).set(id, d);
    o.debugHedefi = d;
    return id;
  }),
  DEBUG_ON(o) {
    if (o.debugHedefi) o.debugHedefi.acik = true;
  },
  DEBUG_OFF(o) {
    if (o.debugHedefi) { o.debugHedefi.acik = false; o.debugHedefi.baslayan = null; }
  },
  async ATTACH_SESSION(o, a) {
    const id = String((await a.deger(0)) ?? '');
    const d = debugler(o.ornek).get(id);
    // an id no target gave out: SYNCHRONIZE waits for it to its time-out
    o.debugAyiklanan = d ?? { id, olaylar: [], sahte: true };
    if (d) d.ayiklayici = o;
  },
  SET_TIMEOUT: islev(async (y, e, f) => {
    const n = Math.trunc(Number(await argDeger(y, e, f, 0, 'TIMEOUT')));
    if (!Number.isFinite(n)) throw oraHatasi(6502, { metin: 'PL/SQL: numeric or value error' });
    y.o.debugZamanAsimi = Math.max(1, n);
    return y.o.debugZamanAsimi;
  }),
  SYNCHRONIZE: islev(async (y, e, f) => {
    const bilgi = await argDeger(y, e, f, 1, 'INFO_REQUESTED');
    const d = ayiklanan(y.o);
    if (!d) { await olayBekle(y.o, { olaylar: [], bekleyen: null }, y.sinyal); return S.ERROR_TIMEOUT; }
    const r = await olayBekle(y.o, d, y.sinyal);
    if (r.r === 0) kayitYaz(y, e, f, 0, 'RUN_INFO', (ri) => riDoldur(ri, r.olay, bilgi));
    return r.r;
  }),
  CONTINUE: islev(async (y, e, f) => {
    const bayrak = Number(sayiya(await argDeger(y, e, f, 1, 'BREAKFLAGS')) ?? 0);
    const bilgi = await argDeger(y, e, f, 2, 'INFO_REQUESTED');
    const d = ayiklanan(y.o);
    if (!d) return S.ERROR_COMMUNICATION;
    if (d.durdu) {
      const durdu = d.durdu;
      d.bayraklar = bayrak;
      d.adimDerinlik = durdu.f.derinlik;
      durdu.coz({ iptal: (bayrak & S.ABORT_EXECUTION) !== 0 });
    }
    const r = await olayBekle(y.o, d, y.sinyal);
    if (r.r === 0) kayitYaz(y, e, f, 0, 'RUN_INFO', (ri) => riDoldur(ri, r.olay, bilgi));
    return r.r;
  }),
  SET_BREAKPOINT: islev(async (y, e, f) => {
    const d = ayiklanan(y.o);
    const pi = argYer(y, e, f, 0, 'PROGRAM')?.oku();
    const satir = Number(sayiya(await argDeger(y, e, f, 1, 'LINE#')));
    if (!pi || typeof pi !== 'object' || !d) return S.ERROR_BAD_HANDLE;
    const ns = Number(sayiya(pi.NAMESPACE));
    const ad = pi.NAME === null ? null : String(pi.NAME);
    const sahip = pi.OWNER === null ? y.o.sema : String(pi.OWNER);
    const sys = y.o.ornek.sys;
    const turler = ns === S.NAMESPACE_PKG_BODY ? ['PACKAGE BODY'] : ns === S.NAMESPACE_PKGSPEC_OR_TOPLEVEL ? ['PROCEDURE', 'FUNCTION', 'PACKAGE'] : [];
    const tur = turler.find((t) => sys.prepare('SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sahip, ad, t));
    if (!tur) return S.ERROR_BAD_HANDLE;
    // a unit without debug information has no lines a breakpoint can be set on
    if (!debugBilgisi(sys, sahip, ad, tur)) return S.ERROR_ILLEGAL_LINE;
    const n = sys.prepare('SELECT COUNT(*) AS N FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = ?').get(sahip, ad, tur);
    if (!Number.isInteger(satir) || satir < 1 || satir > Number(n.N)) return S.ERROR_ILLEGAL_LINE;
    const no = ++d.sonBp;
    d.breakpointler.set(no, { ns, ad, sahip, satir });
    const yer = argYer(y, e, f, 2, 'BREAKPOINT#');
    if (yer) await yer.yaz(no);
    return S.SUCCESS;
  }),
  DELETE_BREAKPOINT: islev(async (y, e, f) => {
    const d = ayiklanan(y.o);
    const no = Number(sayiya(await argDeger(y, e, f, 0, 'BREAKPOINT')));
    if (!d || !d.breakpointler.has(no)) return S.ERROR_NO_SUCH_BREAKPT;
    d.breakpointler.delete(no);
    return S.SUCCESS;
  }),
  GET_VALUE: islev(async (y, e, f) => {
    const ad = String((await argDeger(y, e, f, 0, 'VARIABLE_NAME')) ?? '').toUpperCase();
    const n = Number(sayiya(await argDeger(y, e, f, 1, 'FRAME#')) ?? 0);
    const yer = argYer(y, e, f, 2, 'SCALAR_VALUE');
    const yaz = async (v) => { if (yer) await yer.yaz(v); };
    const d = ayiklanan(y.o);
    const c = d ? cerceve(d, n) : null;
    if (!c) { await yaz(null); return S.ERROR_BOGUS_FRAME; }
    if (!c.debug) { await yaz(null); return S.ERROR_NO_DEBUG_INFO; }
    const v = degiskenBul(c, ad);
    if (!v) { await yaz(null); return S.ERROR_NO_SUCH_OBJECT; }
    if (v.deger !== null && typeof v.deger === 'object') { await yaz(null); return S.ERROR_UNKNOWN_TYPE; }
    const metin = gorunenDeger(y.o, v.deger);
    await yaz(metin);
    return metin === null ? S.ERROR_NULLVALUE : S.SUCCESS;
  }),
  SET_VALUE: islev(async (y, e, f) => {
    const n = Number(sayiya(await argDeger(y, e, f, 0, 'FRAME#')) ?? 0);
    const atama = String((await argDeger(y, e, f, 1, 'ASSIGNMENT_STATEMENT')) ?? '');
    const d = ayiklanan(y.o);
    const c = d ? cerceve(d, n) : null;
    if (!c) return S.ERROR_BOGUS_FRAME;
    if (!c.debug) return S.ERROR_NO_DEBUG_INFO;
    let deyim;
    try {
      const a = new Ayristirici(atama);
      deyim = a.deyim();
      if (a.bak() || deyim.tur !== 'atama' || deyim.hedef.tur !== 'ad' || deyim.hedef.yol.length !== 1) return S.ERROR_VALUE_MALFORMED;
    } catch {
      return S.ERROR_VALUE_MALFORMED;
    }
    const v = degiskenBul(c, deyim.hedef.yol[0]);
    if (!v) return S.ERROR_NO_SUCH_OBJECT;
    if (v.sabit) return S.ERROR_ILLEGAL_VALUE;
    const hy = d.durdu.y;
    try {
      const deger = await hy.deger(deyim.ifade, c);
      await hy.ata(deyim.hedef, deger, c);
    } catch (h) {
      if (h.errorNum === 6502) return S.ERROR_ILLEGAL_VALUE;
      if (h.errorNum === 1013) throw h;
      return S.ERROR_VALUE_MALFORMED;
    }
    return S.SUCCESS;
  }),
  async PRINT_BACKTRACE(o, a) {
    const d = ayiklanan(o);
    const liste = [];
    for (let f = d?.durdu?.f ?? null; f; f = f.ust) {
      liste.unshift({
        NAMESPACE: f.birim.ns, NAME: f.birim.ad ?? null, OWNER: f.birim.sahip ?? null, DBLINK: null, 'LINE#': f.satir,
        LIBUNITTYPE: BIRIM_TIPI[f.birim.tur] ?? S.LIBUNITTYPE_UNKNOWN, ENTRYPOINTNAME: null,
      });
    }
    const yer = a.yer(0);
    if (!yer) throw oraHatasi(3001);
    if (Array.isArray(yer.oku())) { await yer.yaz(liste); return; }
    // the text overload: one line per frame
    await yer.yaz(liste.map((x, i) => `${i + 1}: ${x.OWNER ?? ''}.${x.NAME ?? '__anonymous_block'} ${x['LINE#']}`).join('\n'));
  },
  DETACH_SESSION(o) {
    const d = ayiklanan(o);
    o.debugAyiklanan = null;
    if (!d) return;
    d.ayiklayici = null;
    d.breakpointler.clear();
    d.bayraklar = 0;
    // the target runs on without a debugger
    d.durdu?.coz({ iptal: false });
  },
};
