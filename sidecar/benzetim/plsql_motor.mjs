// The PL/SQL interpreter of the simulated server: runs the tree of plsql_agac.mjs asynchronously
// (every statement may wait on SQL, on a debugger or on a break). Variables live in scopes of
// frames; a frame is one unit being executed (the anonymous block, a stored procedure or function,
// a package's initialisation), with the line it is on, which is what ORA-06512 and the debugger
// report. Expressions are computed here where their meaning is plain (numbers, text, BOOLEAN,
// calls); anything else goes to the SQL engine as SELECT … FROM DUAL with the variables as binds.

import { oraHatasi } from './hatalar.mjs';
import { sayiMetni, tarihCoz, tarihBicimle } from './bicim.mjs';
import { yurut } from './yurutucu.mjs';
import { kelimeMi, opMu } from './sozcuk.mjs';
import { birimAgaci, plsHatasi } from './plsql_agac.mjs';
import { hprofGir, altprogramSembolu } from './hprof.mjs';

// Exceptions a handler can name, by the Oracle error they stand for.
export const ONTANIMLI = {
  NO_DATA_FOUND: 1403, TOO_MANY_ROWS: 1422, ZERO_DIVIDE: 1476, DUP_VAL_ON_INDEX: 1, VALUE_ERROR: 6502,
  INVALID_NUMBER: 1722, INVALID_CURSOR: 1001, CURSOR_ALREADY_OPEN: 6511, LOGIN_DENIED: 1017, TIMEOUT_ON_RESOURCE: 51,
  STORAGE_ERROR: 6500, PROGRAM_ERROR: 6501, CASE_NOT_FOUND: 6592,
};
export const OZEL_IS = 'User-Defined Exception';
// how deep calls may nest before the server runs out of memory for them
export const EN_DERIN_CAGRI = 400;

export class Kontrol {
  constructor(tur, deger) { this.tur = tur; this.deger = deger; }
}
const EXIT = new Kontrol('exit');
const CONTINUE = new Kontrol('continue');

export function sayiya(v) {
  if (typeof v === 'bigint') return Number(v);
  return v;
}

function degerHatasi(ek) {
  return oraHatasi(6502, { metin: `PL/SQL: numeric or value error${ek ? `: ${ek}` : ''}` });
}

// Text of a value as PL/SQL converts it implicitly.
export function metinDegeri(o, v) {
  if (v === null || v === undefined) return null;
  if (typeof v === 'number' || typeof v === 'bigint') return sayiMetni(v);
  if (typeof v === 'boolean') throw oraHatasi(3001);
  if (typeof v === 'string' && o && /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d/.test(v) && tarihCoz(v)) {
    const t = tarihCoz(v);
    return tarihBicimle(v, t.tzs !== null ? o.nls.zamanTz : t.kesir !== null ? o.nls.zaman : o.nls.tarih);
  }
  return String(v);
}

function sayiDegeri(v) {
  if (v === null || v === undefined) return null;
  if (typeof v === 'number') return v;
  if (typeof v === 'bigint') return Number(v);
  if (typeof v === 'boolean') throw oraHatasi(3001);
  const s = String(v).trim();
  if (!/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(s)) throw degerHatasi('character to number conversion error');
  return Number(s);
}

function yuvarla(n) {
  if (Number.isInteger(n)) return n;
  return Number(n.toPrecision(15));
}

// A value as a variable of `tip` holds it.
export function tipeCevir(tip, v) {
  if (tip?.kayit && (v === null || typeof v !== 'object')) throw oraHatasi(3001);
  if (v === null || v === undefined || !tip || tip.kayit) return v ?? null;
  if (tip.sayi) {
    let n = sayiDegeri(v);
    if (tip.ad === 'PLS_INTEGER' || tip.ad === 'BINARY_INTEGER' || tip.ad === 'INTEGER' || tip.ad === 'INT' || tip.ad === 'SMALLINT'
      || tip.ad === 'NATURAL' || tip.ad === 'POSITIVE' || tip.ad === 'SIMPLE_INTEGER') n = Math.round(n);
    else if (tip.olcek !== undefined) n = Number(n.toFixed(Math.max(0, Math.min(20, tip.olcek))));
    if (tip.uzunluk !== undefined && tip.ad === 'NUMBER' && Math.abs(Math.trunc(n)).toString().length > tip.uzunluk - (tip.olcek ?? 0)) {
      throw degerHatasi('number precision too large');
    }
    return n;
  }
  if (tip.ad === 'BOOLEAN') {
    if (typeof v !== 'boolean') throw oraHatasi(3001);
    return v;
  }
  if (['VARCHAR2', 'VARCHAR', 'NVARCHAR2', 'CHAR', 'NCHAR', 'STRING', 'LONG'].includes(tip.ad)) {
    if (typeof v === 'boolean') throw oraHatasi(3001);
    let s = typeof v === 'string' ? v : metinDegeri(null, v);
    if (tip.uzunluk !== undefined && Buffer.byteLength(s, 'utf8') > tip.uzunluk) throw degerHatasi('character string buffer too small');
    if ((tip.ad === 'CHAR' || tip.ad === 'NCHAR') && tip.uzunluk !== undefined) s = s.padEnd(tip.uzunluk, ' ');
    return s;
  }
  return v;
}

// ---- three-valued logic and comparisons
function karsilastir(a, b) {
  if (typeof a === 'number' || typeof b === 'number') {
    const x = sayiDegeri(a);
    const y = sayiDegeri(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (typeof a === 'boolean' || typeof b === 'boolean') {
    if (typeof a !== typeof b) throw oraHatasi(3001);
    return a === b ? 0 : a ? 1 : -1;
  }
  const x = String(a);
  const y = String(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

function likeDeseni(desen) {
  let r = '^';
  for (const c of desen) {
    if (c === '%') r += '[\\s\\S]*';
    else if (c === '_') r += '[\\s\\S]';
    else r += c.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  }
  return new RegExp(`${r}$`);
}

// Built-in functions computed here; any other goes to SQL.
const YERLESIK = {
  NVL: (a) => (a[0] ?? a[1] ?? null),
  NVL2: (a) => (a[0] !== null ? a[1] : a[2]),
  COALESCE: (a) => a.find((x) => x !== null) ?? null,
  UPPER: (a) => (a[0] === null ? null : String(a[0]).toUpperCase()),
  LOWER: (a) => (a[0] === null ? null : String(a[0]).toLowerCase()),
  LENGTH: (a) => (a[0] === null ? null : [...metinDegeri(null, a[0])].length),
  ABS: (a) => (a[0] === null ? null : Math.abs(sayiDegeri(a[0]))),
  MOD: (a) => {
    if (a[0] === null || a[1] === null) return null;
    const x = sayiDegeri(a[0]);
    const y = sayiDegeri(a[1]);
    return y === 0 ? x : yuvarla(x - y * Math.trunc(x / y));
  },
  CHR: (a) => (a[0] === null ? null : String.fromCharCode(sayiDegeri(a[0]))),
  GREATEST: (a) => (a.some((x) => x === null) ? null : a.reduce((m, x) => (karsilastir(x, m) > 0 ? x : m))),
  LEAST: (a) => (a.some((x) => x === null) ? null : a.reduce((m, x) => (karsilastir(x, m) < 0 ? x : m))),
};

// ---- errors leaving frames
function geriIzli(e) {
  return e && e.errorNum !== undefined && ![6550, 1013, 3001].includes(e.errorNum) && !String(e.code ?? '').startsWith('NJS-');
}

// The frame's line under the error, as Oracle lists the units an error passed through.
export function yiginaEkle(e, f) {
  if (!geriIzli(e) || e.cerceveler?.has(f)) return e;
  (e.cerceveler ??= new Set()).add(f);
  const satir = f.birim.ad ? `ORA-06512: at "${f.birim.sahip}.${f.birim.ad}", line ${f.satir}` : `ORA-06512: at line ${f.satir}`;
  const satirlar = e.message.split('\n');
  // under the lines already there, above the help line
  let k = satirlar.findIndex((x, i) => i > 0 && !x.startsWith('ORA-'));
  if (k < 0) k = satirlar.length;
  satirlar.splice(k, 0, satir);
  e.message = satirlar.join('\n');
  return e;
}

export function yigindanAyir(e) {
  e.message = e.message.split('\n').filter((s) => !s.startsWith('ORA-06512: ')).join('\n');
  e.cerceveler = new Set();
  return e;
}

// ---- scopes
export class Kapsam {
  constructor(ust = null) {
    this.ust = ust;
    this.degiskenler = new Map();
    this.istisnalar = null;
    this.altlar = null;
  }
  bul(ad) {
    for (let k = this; k; k = k.ust) {
      const d = k.degiskenler.get(ad);
      if (d) return d;
    }
    return null;
  }
  istisnaVar(ad) {
    for (let k = this; k; k = k.ust) if (k.istisnalar?.has(ad)) return true;
    return false;
  }
  altBul(ad) {
    for (let k = this; k; k = k.ust) {
      const a = k.altlar?.get(ad);
      if (a) return a;
    }
    return null;
  }
}

// One unit being executed.
export class Cerceve {
  constructor({ birim, debug, kapsam, paket = null, ust = null, kaynak = null }) {
    this.birim = birim; // { sahip, ad, tur, ns }
    this.debug = debug;
    this.kapsam = kapsam;
    this.paket = paket;
    this.ust = ust;
    this.derinlik = ust ? ust.derinlik + 1 : 1;
    this.satir = 0;
    this.kaynak = kaynak;
    this.hatalar = [];
  }
}

// ---- stored units
const agacOnbellegi = new Map();

function kaynakMetni(sys, sahip, ad, tur) {
  return sys.prepare('SELECT TEXT FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = ? ORDER BY LINE').all(sahip, ad, tur).map((r) => r.TEXT).join('');
}

function agac(sahip, ad, tur, metin) {
  const anahtar = `${sahip}.${ad}.${tur}`;
  const h = agacOnbellegi.get(anahtar);
  if (h && h.metin === metin) return h.agac;
  const a = birimAgaci(metin);
  if (agacOnbellegi.size > 500) agacOnbellegi.clear();
  agacOnbellegi.set(anahtar, { metin, agac: a });
  return a;
}

// A name of the schema: [owner.]name, through private and public synonyms, to a stored
// procedure, function or package; null when there is none.
export function birimBul(ctx, sahip, ad) {
  const o = ctx.o;
  const anahtar = `${sahip ?? ''}.${ad}`;
  if (ctx.adlar.has(anahtar)) return ctx.adlar.get(anahtar);
  const sys = o.ornek.sys;
  const nesne = (s, a) => sys.prepare(`SELECT OWNER, OBJECT_NAME, OBJECT_TYPE, STATUS FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ?
    AND OBJECT_TYPE IN ('PROCEDURE', 'FUNCTION', 'PACKAGE')`).get(s, a);
  let r = null;
  if (sahip) r = nesne(sahip, ad);
  else {
    r = nesne(o.sema, ad);
    if (!r) {
      const es = sys.prepare('SELECT TABLE_OWNER, TABLE_NAME FROM "SYN$" WHERE OWNER = ? AND SYNONYM_NAME = ?').get(o.sema, ad)
        ?? sys.prepare(`SELECT TABLE_OWNER, TABLE_NAME FROM "SYN$" WHERE OWNER = 'PUBLIC' AND SYNONYM_NAME = ?`).get(ad);
      if (es) r = nesne(es.TABLE_OWNER, es.TABLE_NAME);
    }
  }
  // the supplied packages of SYS are answered by their handlers, not from source
  if (r && r.OWNER === 'SYS') r = null;
  const sonuc = r ? { sahip: r.OWNER, ad: r.OBJECT_NAME, tur: r.OBJECT_TYPE, durum: r.STATUS } : null;
  ctx.adlar.set(anahtar, sonuc);
  return sonuc;
}

export function debugBilgisi(sys, sahip, ad, tur) {
  return sys.prepare('SELECT PLSQL_DEBUG FROM "PLSQLAYAR$" WHERE OWNER = ? AND NAME = ? AND TYPE = ?').get(sahip, ad, tur)?.PLSQL_DEBUG === 'TRUE';
}

// A unit that does not compile: a specification or standalone unit fails the block's compile, a
// package body only when the call reaches it.
function gecersiz(ctx, b, tur = b.tur) {
  if (tur === 'PACKAGE BODY' || !ctx.derleme) {
    const ne = tur === 'PACKAGE BODY' ? 'package body' : tur.toLowerCase();
    return oraHatasi(4063, { metin: `${ne} "${b.sahip}.${b.ad}" has errors\nORA-06508: PL/SQL: could not find program unit being called: "${b.sahip}.${b.ad}"` });
  }
  return ctx.derleme(`PLS-00905: object ${b.sahip}.${b.ad} is invalid`);
}

// The unit's tree (and, for a package, its body's), loaded once per call.
export function birimYukle(ctx, b) {
  const anahtar = `${b.sahip}.${b.ad}`;
  const h = ctx.birimler.get(anahtar);
  if (h) return h;
  const sys = ctx.o.ornek.sys;
  if (b.durum !== 'VALID') throw gecersiz(ctx, b);
  const y = { ...b };
  y.agac = agac(b.sahip, b.ad, b.tur, kaynakMetni(sys, b.sahip, b.ad, b.tur));
  y.debug = debugBilgisi(sys, b.sahip, b.ad, b.tur);
  if (b.tur === 'PACKAGE') {
    const g = sys.prepare(`SELECT STATUS FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'PACKAGE BODY'`).get(b.sahip, b.ad);
    if (g) {
      if (g.STATUS !== 'VALID') throw gecersiz(ctx, b, 'PACKAGE BODY');
      y.govde = agac(b.sahip, b.ad, 'PACKAGE BODY', kaynakMetni(sys, b.sahip, b.ad, 'PACKAGE BODY'));
      y.govdeDebug = debugBilgisi(sys, b.sahip, b.ad, 'PACKAGE BODY');
    }
  }
  ctx.birimler.set(anahtar, y);
  // the unit stays pinned in the library cache until the call ends
  ctx.o.pinler?.add(anahtar);
  return y;
}

// ---- the interpreter
export class Yorumlayici {
  constructor(o, { sinyal, bindler, cikislar, paketler, debug }) {
    this.o = o;
    this.sinyal = sinyal;
    this.bindler = bindler; // Map: host bind name → { deger }
    this.cikislar = cikislar;
    this.adlar = new Map();
    this.birimler = new Map();
    this.paketler = paketler; // handlers of the supplied packages, by name
    this.debug = debug; // the debugger's hooks, or null
    this.derleme = null;
    this.hataYigini = [];
    this.adim = 0;
  }

  // ---- statements
  async deyimler(liste, f) {
    for (let i = 0; i < liste.length; i++) {
      const d = liste[i];
      f.satir = d.satir;
      if ((++this.adim & 1023) === 0) {
        // a long loop lets the event loop run (a break, a time-out, other sessions) now and then
        await new Promise((r) => { setImmediate(r); });
        if (this.sinyal?.aborted) throw this.sinyal.reason;
      }
      if (this.o.debugHedefi?.acik) await this.o.debugHedefi.satir(f, d.satir, this);
      const k = await this.deyim(d, f);
      if (k !== undefined) return k;
    }
    return undefined;
  }

  async deyim(d, f) {
    switch (d.tur) {
      case 'null': return undefined;
      case 'atama': await this.ata(d.hedef, await this.deger(d.ifade, f), f); return undefined;
      case 'if': {
        for (const dal of d.dallar) {
          if (await this.deger(dal.kosul, f) === true) return this.deyimler(dal.govde, f);
        }
        if (d.degilse) return this.deyimler(d.degilse, f);
        return undefined;
      }
      case 'dongu':
        for (;;) {
          const k = await this.deyimler(d.govde, f);
          if (k === EXIT) return undefined;
          if (k !== undefined && k !== CONTINUE) return k;
        }
      case 'while':
        while (await this.deger(d.kosul, f) === true) {
          f.satir = d.satir;
          const k = await this.deyimler(d.govde, f);
          if (k === EXIT) return undefined;
          if (k !== undefined && k !== CONTINUE) return k;
          f.satir = d.satir;
        }
        return undefined;
      case 'for': {
        const alt = sayiDegeri(await this.deger(d.alt, f));
        const ust = sayiDegeri(await this.deger(d.ust, f));
        if (alt === null || ust === null) throw degerHatasi('');
        const a = Math.round(alt);
        const b = Math.round(ust);
        const kapsam = new Kapsam(f.kapsam);
        const sayac = { ad: d.ad, tip: { ad: 'PLS_INTEGER', sayi: true }, deger: null, sabit: true };
        kapsam.degiskenler.set(d.ad, sayac);
        const onceki = f.kapsam;
        f.kapsam = kapsam;
        try {
          for (let i = d.ters ? b : a; d.ters ? i >= a : i <= b; i += d.ters ? -1 : 1) {
            sayac.deger = i;
            const k = await this.deyimler(d.govde, f);
            if (k === EXIT) break;
            if (k !== undefined && k !== CONTINUE) return k;
            f.satir = d.satir;
          }
        } finally {
          f.kapsam = onceki;
        }
        return undefined;
      }
      case 'exit':
        if (d.kosul === null || await this.deger(d.kosul, f) === true) return EXIT;
        return undefined;
      case 'continue':
        if (d.kosul === null || await this.deger(d.kosul, f) === true) return CONTINUE;
        return undefined;
      case 'return':
        return new Kontrol('return', d.ifade ? await this.deger(d.ifade, f) : undefined);
      case 'raise': return this.yukselt(d, f);
      case 'ic': return this.blokCalistir(d.blok, f);
      case 'cagri': await this.cagriDeyimi(d, f); return undefined;
      case 'yurut': await this.dinamik(d, f); return undefined;
      case 'basit': await this.basitDeyim(d, f); return undefined;
      default: throw oraHatasi(3001);
    }
  }

  yukselt(d, f) {
    if (d.ad === null) {
      const yakalanan = f.yakalanan;
      if (!yakalanan) throw this.derlemeHatasi(d.tok, 'PLS-00367: a RAISE statement with no exception name must be inside an exception handler');
      throw yigindanAyir(yakalanan);
    }
    if (f.kapsam.istisnaVar(d.ad) || f.paket?.istisnalar?.has(d.ad)) {
      throw Object.assign(oraHatasi(6510, { metin: 'PL/SQL: unhandled user-defined exception' }), { istisna: d.ad });
    }
    if (ONTANIMLI[d.ad] !== undefined) throw oraHatasi(ONTANIMLI[d.ad]);
    throw this.derlemeHatasi(d.adTok, `PLS-00201: identifier '${d.ad}' must be declared`);
  }

  derlemeHatasi(tok, pls) {
    if (this.derleme) return this.derleme(pls, tok);
    return oraHatasi(6550, { args: [0, 0, pls] });
  }

  // A block in frame f: its declarations in a new scope, its statements, its handlers.
  async blokCalistir(b, f, { kapsam = null } = {}) {
    const onceki = f.kapsam;
    f.kapsam = kapsam ?? new Kapsam(f.kapsam);
    try {
      await this.bildir(b.bildirimler, f, f.kapsam);
      try {
        return await this.deyimler(b.govde, f);
      } catch (e) {
        return await this.isle(b, f, e);
      }
    } finally {
      f.kapsam = onceki;
    }
  }

  async isle(b, f, e) {
    if (!b.isleyiciler.length || e.errorNum === undefined || e.errorNum === 1013 || e.code === 'NJS-500' || e.yakalanmaz
      || this.sinyal?.aborted || e.errorNum === 3001) throw e;
    const h = b.isleyiciler.find((x) => x.adlar.some((ad) => ad === 'OTHERS' || (e.istisna && ad === e.istisna)
      || (!e.istisna && ONTANIMLI[ad] !== undefined && ONTANIMLI[ad] === e.errorNum)));
    if (!h) throw e;
    const oncekiYakalanan = f.yakalanan;
    f.yakalanan = e;
    this.hataYigini.push(e);
    try {
      if (this.o.debugHedefi?.acik) await this.o.debugHedefi.isleyici?.(f, this);
      return await this.deyimler(h.govde, f);
    } finally {
      this.hataYigini.pop();
      f.yakalanan = oncekiYakalanan;
    }
  }

  async bildir(liste, f, kapsam, { paket = null } = {}) {
    for (const d of liste) {
      if (d.tur === 'istisna') { (kapsam.istisnalar ??= new Set()).add(d.ad); continue; }
      if (d.tur === 'altprogram') {
        kapsam.altlar ??= new Map();
        const var_ = kapsam.altlar.get(d.ad);
        if (!d.ileri || !var_) kapsam.altlar.set(d.ad, { program: d, paket, kapsam });
        continue;
      }
      const tip = d.tip.yuzde ? await this.yuzdeTip(d.tip.yuzde, f) : d.tip;
      const v = { ad: d.ad, tip, deger: null, sabit: d.sabit };
      if (tip.kayit) v.deger = kayitYeni(tip.ad);
      kapsam.degiskenler.set(d.ad, v);
      if (d.ilk) {
        if (d.tok) f.satir = f.satir || 0;
        v.deger = tipeCevir(tip, await this.deger(d.ilk, f));
      }
    }
  }

  // t.c%TYPE of a column, v%TYPE of a variable.
  async yuzdeTip(yol, f) {
    if (yol.length === 1) {
      const v = f.kapsam.bul(yol[0]);
      if (!v) throw oraHatasi(3001);
      return v.tip;
    }
    const [sahip, tablo, kolon] = yol.length === 3 ? yol : [this.o.sema, ...yol];
    let r;
    try {
      r = this.o.db.prepare(`SELECT type AS T FROM pragma_table_info(?, ?) WHERE name = ?`).get(tablo, sahip, kolon);
    } catch { r = null; }
    if (!r) throw oraHatasi(3001);
    const t = String(r.T).toUpperCase();
    const m = /^(\w+)(?:\((\d+)(?:,\s*(\d+))?\))?/.exec(t);
    const ad = m?.[1] ?? 'VARCHAR2';
    const tip = { ad, sayi: ['NUMBER', 'INTEGER', 'FLOAT'].includes(ad) };
    if (m?.[2] && !tip.sayi) tip.uzunluk = Number(m[2]);
    return tip;
  }

  async ata(h, v, f) {
    if (h.tur === 'bind') {
      const b = this.bindler.get(h.ad);
      if (!b) throw oraHatasi(1008);
      b.deger = v;
      this.cikislar[h.ad] = v;
      return;
    }
    if (h.tur !== 'ad') throw this.derlemeHatasi(h.tok, 'PLS-00363: expression cannot be used as an assignment target');
    let hedef = this.yer(h, f);
    if (!hedef && h.yol.length >= 2) {
      // a package's variable before the package was first used in the session
      await this.paketDegiskeniYukle(h.yol, f);
      hedef = this.yer(h, f);
    }
    if (!hedef) throw this.derlemeHatasi(h.tok, `PLS-00201: identifier '${h.yol.join('.')}' must be declared`);
    hedef.yaz(v);
  }

  // Where a name path refers to a variable: its reader and writer, or null.
  yer(h, f) {
    const [a, ...kalan] = h.yol;
    let v = f.kapsam.bul(a) ?? f.paket?.degiskenler.get(a) ?? null;
    let yol = kalan;
    if (!v && kalan.length >= 1 && h.argumanlar === null) {
      // a package's variable: pkg.v or owner.pkg.v
      const p = this.paketDegiskeni(h.yol, f);
      if (p) { v = p.v; yol = p.kalan; }
    }
    if (!v) return null;
    if (h.argumanlar !== null || h.adimlar.length) {
      // an element of a debug backtrace table is read-only here
      return null;
    }
    if (yol.length === 0) {
      return {
        oku: () => v.deger,
        yaz: (x) => {
          if (v.sabit) throw this.derlemeHatasi(h.tok, `PLS-00363: expression '${v.ad}' cannot be used as an assignment target`);
          v.deger = tipeCevir(v.tip, x);
        },
      };
    }
    // a field of a record: ri.program.name
    let kayit = v.deger;
    for (let i = 0; i < yol.length - 1; i++) {
      kayit = kayit?.[yol[i]];
      if (!kayit || typeof kayit !== 'object') throw oraHatasi(3001);
    }
    const alan = yol[yol.length - 1];
    if (!kayit || typeof kayit !== 'object' || !(alan in kayit)) throw oraHatasi(3001);
    return { oku: () => kayit[alan], yaz: (x) => { kayit[alan] = x; } };
  }

  paketDegiskeni(yol, f) {
    for (const uzunluk of [2, 1]) {
      if (yol.length <= uzunluk) continue;
      const b = uzunluk === 2 ? birimBul(this, yol[0], yol[1]) : birimBul(this, null, yol[0]);
      if (!b || b.tur !== 'PACKAGE') continue;
      const p = this.paketDurumuSenkron(b);
      if (!p) return null;
      const ad = yol[uzunluk];
      const v = p.aciklar.get(ad);
      if (v) return { v, kalan: yol.slice(uzunluk + 1), paket: p };
    }
    return null;
  }

  // ---- packages: their state in the session, made when the package is first used
  paketDurumuSenkron(b) {
    const durumlar = (this.o.paketDurumlari ??= new Map());
    return durumlar.get(`${b.sahip}.${b.ad}`) ?? null;
  }

  async paketDurumu(b, f) {
    const durumlar = (this.o.paketDurumlari ??= new Map());
    const anahtar = `${b.sahip}.${b.ad}`;
    const h = durumlar.get(anahtar);
    const y = birimYukle(this, b);
    if (h && h.agac === y.agac && h.govde === y.govde) return h;
    const p = {
      sahip: b.sahip, ad: b.ad, agac: y.agac, govde: y.govde, degiskenler: new Map(), aciklar: new Map(),
      istisnalar: new Set(), altlar: new Map(), debug: y.govdeDebug, specDebug: y.debug,
    };
    durumlar.set(anahtar, p);
    const kapsam = new Kapsam(null);
    const bas = new Cerceve({ birim: { sahip: b.sahip, ad: b.ad, tur: 'PACKAGE', ns: 1 }, debug: y.debug, kapsam, paket: p, ust: f });
    try {
      await this.bildir(y.agac.bildirimler, bas, kapsam, { paket: p });
      for (const [ad, v] of kapsam.degiskenler) { p.degiskenler.set(ad, v); p.aciklar.set(ad, v); }
      for (const ad of kapsam.istisnalar ?? []) p.istisnalar.add(ad);
      if (y.govde) {
        const gk = new Kapsam(kapsam);
        const gc = new Cerceve({ birim: { sahip: b.sahip, ad: b.ad, tur: 'PACKAGE BODY', ns: 2 }, debug: y.govdeDebug, kapsam: gk, paket: p, ust: f });
        await this.bildir(y.govde.bildirimler, gc, gk, { paket: p });
        for (const [ad, v] of gk.degiskenler) p.degiskenler.set(ad, v);
        for (const ad of gk.istisnalar ?? []) p.istisnalar.add(ad);
        for (const [ad, a] of gk.altlar ?? []) p.altlar.set(ad, a);
        p.kapsam = gk;
        if (y.govde.baslatma) {
          try {
            await this.blokCalistir(y.govde.baslatma, gc, { kapsam: new Kapsam(gk) });
          } catch (e) {
            throw yiginaEkle(e, gc);
          }
        }
      } else {
        p.kapsam = kapsam;
      }
    } catch (e) {
      durumlar.delete(anahtar);
      throw e;
    }
    return p;
  }

  // ---- calls
  async cagriDeyimi(d, f) {
    const sonuc = await this.cagir(d.ifade, f, { deyim: true });
    if (sonuc === YOK) throw this.derlemeHatasi(d.tok, `PLS-00201: identifier '${d.ad.join('.')}' must be declared`);
  }

  // A call of a name path as a statement or in an expression; YOK when the name is no
  // subprogram this engine knows.
  async cagir(e, f, { deyim = false } = {}) {
    const yol = e.yol;
    const args = e.argumanlar ?? [];
    const a0 = yol[0];
    // RAISE_APPLICATION_ERROR
    if ((yol.length === 1 && a0 === 'RAISE_APPLICATION_ERROR') || (yol.length === 2 && a0 === 'DBMS_STANDARD' && yol[1] === 'RAISE_APPLICATION_ERROR')) {
      const no = sayiDegeri(await this.deger(args[0].e, f));
      const mesaj = args[1] ? await this.deger(args[1].e, f) : '';
      if (!Number.isInteger(no) || no > -20000 || no < -20999) {
        throw oraHatasi(21000, { metin: `error number argument to raise_application_error of ${no} is out of range` });
      }
      throw oraHatasi(-no, { metin: metinDegeri(this.o, mesaj) ?? '' });
    }
    // a subprogram declared in a block or in the current package
    if (yol.length === 1) {
      const alt = f.kapsam.altBul(a0) ?? f.paket?.altlar.get(a0);
      if (alt) return this.altCagir(alt, e, f, deyim);
    }
    // the supplied packages
    const sysli = yol[0] === 'SYS' && yol.length >= 3 ? yol.slice(1) : yol;
    if (sysli.length === 2 && this.paketler[sysli[0]] && !birimBul(this, null, sysli[0])) {
      const islev = this.paketler[sysli[0]][sysli[1]];
      if (islev && typeof islev !== 'function') {
        if (deyim) throw this.derlemeHatasi(e.tok, `PLS-00221: '${sysli[1]}' is not a procedure or is undefined`);
        return islev.islev(this, e, f);
      }
      // in an expression, what the handlers do not compute is SQL's (constants, functions)
      if (!deyim) return YOK;
      if (!islev) throw this.derlemeHatasi(e.tok, `PLS-00302: component '${sysli[1]}' must be declared`);
      return this.yerlesikPaket(islev, e, f);
    }
    // stored units
    let b = null;
    let uye = null;
    if (yol.length === 1) b = birimBul(this, null, a0);
    else if (yol.length === 2) {
      b = birimBul(this, null, a0);
      if (b && b.tur === 'PACKAGE') uye = yol[1];
      else { b = birimBul(this, a0, yol[1]); }
    } else if (yol.length === 3) { b = birimBul(this, a0, yol[1]); uye = yol[2]; }
    if (!b) return YOK;
    if (b.tur === 'PACKAGE') {
      if (!uye) return YOK;
      const p = await this.paketDurumu(b, f);
      const alt = p.altlar.get(uye);
      if (!alt) {
        if (!p.agac.bildirimler.some((x) => x.tur === 'altprogram' && x.ad === uye)) {
          throw this.derlemeHatasi(e.tok, `PLS-00302: component '${uye}' must be declared`);
        }
        const ad = `"${b.sahip}.${b.ad}"`;
        if (!p.govde) throw oraHatasi(4067, { metin: `not executed, package body ${ad} does not exist\nORA-06508: PL/SQL: could not find program unit being called: ${ad}` });
        throw oraHatasi(6508, { metin: `PL/SQL: could not find program unit being called: ${ad}` });
      }
      return this.altCagir(alt, e, f, deyim);
    }
    if (uye) return YOK;
    const y = birimYukle(this, b);
    const p = y.agac.program;
    if (p.islev === deyim) {
      throw this.derlemeHatasi(e.tok, deyim ? `PLS-00221: '${b.ad}' is not a procedure or is undefined` : `PLS-00222: no function with name '${b.ad}' exists in this scope`);
    }
    return this.programCagir(p, e, f, { birim: { sahip: b.sahip, ad: b.ad, tur: b.tur, ns: 1 }, debug: y.debug, kapsam: new Kapsam(null), paket: null });
  }

  async altCagir(alt, e, f, deyim) {
    const p = alt.program;
    if (p.islev === deyim) {
      throw this.derlemeHatasi(e.tok, deyim ? `PLS-00221: '${p.ad}' is not a procedure or is undefined` : `PLS-00222: no function with name '${p.ad}' exists in this scope`);
    }
    if (!p.govde) throw oraHatasi(6508, { metin: 'PL/SQL: could not find program unit being called' });
    const paket = alt.paket;
    const birim = paket ? { sahip: paket.sahip, ad: paket.ad, tur: 'PACKAGE BODY', ns: 2 } : f.birim;
    return this.programCagir(p, e, f, { birim, debug: paket ? paket.debug : f.debug, kapsam: new Kapsam(alt.kapsam), paket: paket ?? f.paket });
  }

  // Binds the actual parameters (positional, then named; defaults for the rest), runs the
  // body in a new frame and copies OUT parameters back.
  async programCagir(p, e, f, { birim, debug, kapsam, paket }) {
    if (f.derinlik >= EN_DERIN_CAGRI) throw oraHatasi(6500, { metin: 'PL/SQL: storage error' });
    const args = e.argumanlar ?? [];
    const eslesen = new Array(p.parametreler.length).fill(null);
    let adli = false;
    for (let i = 0; i < args.length; i++) {
      const a = args[i];
      if (a.ad) {
        adli = true;
        const k = p.parametreler.findIndex((x) => x.ad === a.ad);
        if (k < 0) throw this.derlemeHatasi(e.tok, `PLS-00306: wrong number or types of arguments in call to '${p.ad}'`);
        eslesen[k] = a;
      } else {
        if (adli || i >= p.parametreler.length) throw this.derlemeHatasi(e.tok, `PLS-00306: wrong number or types of arguments in call to '${p.ad}'`);
        eslesen[i] = a;
      }
    }
    const c = new Cerceve({ birim, debug, kapsam, paket, ust: f });
    c.satir = p.govde.satir;
    const cikislar = [];
    for (let i = 0; i < p.parametreler.length; i++) {
      const pr = p.parametreler[i];
      const a = eslesen[i];
      const v = { ad: pr.ad, tip: pr.tip.yuzde ? await this.yuzdeTip(pr.tip.yuzde, c) : pr.tip, deger: null, sabit: pr.kip === 'IN' };
      if (!a) {
        if (pr.varsayilan === null || pr.kip !== 'IN') throw this.derlemeHatasi(e.tok, `PLS-00306: wrong number or types of arguments in call to '${p.ad}'`);
        v.deger = tipeCevir(v.tip, await this.deger(pr.varsayilan, c));
      } else if (pr.kip === 'IN') {
        v.deger = tipeCevir(v.tip, await this.deger(a.e, f));
      } else {
        const hedef = a.e.tur === 'bind' ? { oku: () => this.bindler.get(a.e.ad)?.deger ?? null, yaz: (x) => this.ata(a.e, x, f) } : a.e.tur === 'ad' ? this.yer(a.e, f) : null;
        if (!hedef) throw this.derlemeHatasi(a.e.tok ?? e.tok, `PLS-00363: expression '${this.ifadeMetni(a.e)}' cannot be used as an assignment target`);
        if (pr.kip === 'IN OUT') v.deger = tipeCevir(v.tip, hedef.oku());
        cikislar.push([v, hedef]);
      }
      kapsam.degiskenler.set(pr.ad, v);
    }
    let sonuc;
    const profilBitir = hprofGir(this.o, altprogramSembolu(c, p));
    try {
      if (this.o.debugHedefi?.acik) await this.o.debugHedefi.gir?.(c);
      try {
        const k = await this.blokCalistir(p.govde, c, { kapsam: new Kapsam(kapsam) });
        if (p.islev) {
          if (!(k instanceof Kontrol) || k.tur !== 'return' || k.deger === undefined) {
            throw oraHatasi(6503, { metin: 'PL/SQL: Function returned without value' });
          }
          sonuc = tipeCevir(p.donus, k.deger);
        }
      } catch (h) {
        if (this.o.debugHedefi?.acik) await this.o.debugHedefi.cik?.(c, true);
        throw yiginaEkle(h, c);
      }
      for (const [v, hedef] of cikislar) await hedef.yaz(v.deger);
      if (this.o.debugHedefi?.acik) await this.o.debugHedefi.cik?.(c, false);
      return sonuc;
    } finally {
      profilBitir?.();
    }
  }

  ifadeMetni(e) {
    if (e.kaynak && e.bas !== undefined) return e.kaynak.metin.slice(e.bas, e.son);
    return '';
  }

  // A handler of a supplied package (plsql.mjs's table), with its arguments read here.
  async yerlesikPaket(islev, e, f) {
    const args = e.argumanlar ?? [];
    const adlar = args.map((x) => x.ad);
    const arg = args.map((x) => x.e);
    const hedefi = (n) => {
      const a = arg[n];
      if (a?.tur === 'bind') return { yaz: (x) => this.ata(a, x, f) };
      if (a?.tur === 'ad') return this.yer(a, f);
      return null;
    };
    return islev(this.o, {
      deger: (n) => (arg[n] ? this.deger(arg[n], f) : Promise.resolve(null)),
      metin: (n) => (arg[n] ? this.ifadeMetni(arg[n]) : null),
      adli: (ad, n) => {
        const k = adlar.findIndex((x) => x === ad);
        if (k >= 0) return this.deger(arg[k], f);
        return !adlar[n] && arg[n] ? this.deger(arg[n], f) : Promise.resolve(null);
      },
      // the position of a parameter passed by name or by position, or -1
      adliKonum: (ad, n) => {
        const k = adlar.findIndex((x) => x === ad);
        if (k >= 0) return k;
        return !adlar[n] && arg[n] ? n : -1;
      },
      ham: (ad, n) => {
        const k = adlar.findIndex((x) => x === ad);
        const a = k >= 0 ? arg[k] : !adlar[n] ? arg[n] : null;
        return a ? a.kaynak.t.slice(a.tb, a.ts) : null;
      },
      fazla: (bilinen) => arg.length > bilinen.length || adlar.some((x) => x !== null && !bilinen.includes(x)),
      yaz: (n, v) => {
        const h = hedefi(n);
        if (!h) throw this.derlemeHatasi(e.tok, 'PLS-00363: expression cannot be used as an assignment target');
        return h.yaz(v);
      },
      yer: (n) => hedefi(n),
      cerceve: f,
      yorumlayici: this,
    }, this.sinyal);
  }

  // EXECUTE IMMEDIATE text [USING binds]: a block runs as a new unit on top of this one.
  async dinamik(d, f) {
    const sql = metinDegeri(this.o, await this.deger(d.ifade, f));
    if (sql === null) throw oraHatasi(900);
    const binds = [];
    for (const u of d.using) binds.push(sayiya(await this.deger(u, f)));
    const onceki = this.o.plsqlUst;
    this.o.plsqlUst = { cerceve: f, yorumlayici: this };
    try {
      await yurut(this.o, sql, binds, { sinyal: this.sinyal, ic: true });
    } finally {
      this.o.plsqlUst = onceki;
    }
  }

  // ---- expressions
  async deger(e, f) {
    switch (e.tur) {
      case 'sabit': return e.deger;
      case 'bind': {
        const b = this.bindler.get(e.ad);
        if (!b) throw oraHatasi(1008);
        return sayiya(b.deger ?? null);
      }
      case 'parantez': return this.deger(e.e, f);
      case 'tekli': {
        const v = await this.deger(e.e, f);
        if (e.op === 'NOT') return v === null ? null : !v;
        if (v === null) return null;
        return e.op === '-' ? -sayiDegeri(v) : sayiDegeri(v);
      }
      case 'ikili': return this.ikili(e, f);
      case 'bosMu': {
        const v = await this.deger(e.e, f);
        return e.degil ? v !== null : v === null;
      }
      case 'like': {
        const v = await this.deger(e.e, f);
        const p = await this.deger(e.desen, f);
        if (v === null || p === null) return null;
        const r = likeDeseni(String(p)).test(metinDegeri(this.o, v));
        return e.degil ? !r : r;
      }
      case 'between': {
        const v = await this.deger(e.e, f);
        const a = await this.deger(e.alt, f);
        const b = await this.deger(e.ust, f);
        if (v === null || a === null || b === null) return null;
        const r = karsilastir(v, a) >= 0 && karsilastir(v, b) <= 0;
        return e.degil ? !r : r;
      }
      case 'in': {
        const v = await this.deger(e.e, f);
        if (v === null) return null;
        let bos = false;
        for (const x of e.liste) {
          const w = await this.deger(x, f);
          if (w === null) { bos = true; continue; }
          if (karsilastir(v, w) === 0) return !e.degil;
        }
        return bos ? null : e.degil;
      }
      case 'case': {
        const s = e.secici ? await this.deger(e.secici, f) : undefined;
        for (const dal of e.dallar) {
          const k = await this.deger(dal.k, f);
          if (e.secici ? (s !== null && k !== null && karsilastir(s, k) === 0) : k === true) return this.deger(dal.e, f);
        }
        if (e.degilse) return this.deger(e.degilse, f);
        if (!e.secici && e.dallar.length === 0) throw oraHatasi(6592, { metin: 'CASE not found while executing CASE statement' });
        return null;
      }
      case 'ad': return this.adDegeri(e, f);
      case 'sql': return this.sqlDegeri(e, f);
      default: throw oraHatasi(3001);
    }
  }

  async ikili(e, f) {
    if (e.op === 'AND') {
      const a = await this.deger(e.sol, f);
      if (a === false) return false;
      const b = await this.deger(e.sag, f);
      if (b === false) return false;
      return a === null || b === null ? null : true;
    }
    if (e.op === 'OR') {
      const a = await this.deger(e.sol, f);
      if (a === true) return true;
      const b = await this.deger(e.sag, f);
      if (b === true) return true;
      return a === null || b === null ? null : false;
    }
    const a = await this.deger(e.sol, f);
    const b = await this.deger(e.sag, f);
    if (e.op === '||') {
      const x = metinDegeri(this.o, a);
      const y = metinDegeri(this.o, b);
      if (x === null && y === null) return null;
      return (x ?? '') + (y ?? '');
    }
    if (a === null || b === null) return null;
    switch (e.op) {
      case '=': return karsilastir(a, b) === 0;
      case '<>': return karsilastir(a, b) !== 0;
      case '<': return karsilastir(a, b) < 0;
      case '>': return karsilastir(a, b) > 0;
      case '<=': return karsilastir(a, b) <= 0;
      case '>=': return karsilastir(a, b) >= 0;
      default:
    }
    // DATE arithmetic and anything else of SQL's own types goes to SQL
    if (!(typeof a === 'number' || /^\s*[-+]?[\d.]/.test(String(a))) || !(typeof b === 'number' || /^\s*[-+]?[\d.]/.test(String(b)))) {
      return this.sqlIkili(e.op, a, b);
    }
    const x = sayiDegeri(a);
    const y = sayiDegeri(b);
    switch (e.op) {
      case '+': return yuvarla(x + y);
      case '-': return yuvarla(x - y);
      case '*': return yuvarla(x * y);
      case '/': {
        if (y === 0) throw oraHatasi(1476);
        const q = x / y;
        if (Number.isInteger(q) && Number.isSafeInteger(x) && Number.isSafeInteger(y)) return q;
        return this.sqlIkili('/', x, y);
      }
      case 'MOD': return YERLESIK.MOD([x, y]);
      case '**': return yuvarla(x ** y);
      default: throw oraHatasi(3001);
    }
  }

  async sqlIkili(op, a, b) {
    const r = await yurut(this.o, `SELECT :A ${op === 'MOD' ? '-' : op} :B AS V FROM DUAL`, { A: a, B: b }, { sinyal: this.sinyal, ic: true });
    return sayiya(r.satirlar[0]?.[0] ?? null);
  }

  async adDegeri(e, f) {
    const [a0] = e.yol;
    // a variable, a parameter, a record's field, a backtrace table's element or method
    const v = f.kapsam.bul(a0) ?? f.paket?.degiskenler.get(a0);
    if (v) return this.degiskenDegeri(v, e, e.yol.slice(1), f);
    if (e.yol.length === 1 && (a0 === 'SQLCODE' || a0 === 'SQLERRM') && e.argumanlar === null) {
      const h = f.yakalanan ?? null;
      if (a0 === 'SQLCODE') return h ? (h.istisna ? 1 : h.errorNum === 1403 ? 100 : -h.errorNum) : 0;
      return h ? (h.istisna ? OZEL_IS : h.message.split('\n')[0]) : 'ORA-0000: normal, successful completion';
    }
    if (e.yol.length === 1 && a0 === 'SQLERRM' && e.argumanlar?.length === 1) {
      const n = sayiDegeri(await this.deger(e.argumanlar[0].e, f));
      if (n === 0) return 'ORA-0000: normal, successful completion';
      if (n === 100) return 'ORA-01403: no data found';
      return oraHatasi(-n).message.split('\n')[0];
    }
    // a package's variable
    if (e.yol.length >= 2 && e.argumanlar === null) {
      const p = await this.paketDegiskeniYukle(e.yol, f);
      if (p) return this.degiskenDegeri(p.v, e, p.kalan, f);
    }
    // a function: the debug package's, a subprogram of a block or package, a stored one
    const sysli = e.yol[0] === 'SYS' && e.yol.length >= 3 ? e.yol.slice(1) : e.yol;
    if (sysli.length === 2 && this.paketler[sysli[0]]?.[sysli[1]]?.islev) {
      return this.paketler[sysli[0]][sysli[1]].islev(this, e, f);
    }
    if (sysli.length === 2 && this.paketler[sysli[0]]?.sabitler?.[sysli[1]] !== undefined && e.argumanlar === null) {
      return this.paketler[sysli[0]].sabitler[sysli[1]];
    }
    if (e.yol.length === 1 && YERLESIK[a0] && e.argumanlar) {
      const args = [];
      for (const x of e.argumanlar) args.push(await this.deger(x.e, f));
      return YERLESIK[a0](args);
    }
    if (!(e.yol.length === 1 && !e.argumanlar && SQL_ADLARI.has(a0))) {
      const r = await this.cagir(e, f);
      if (r !== YOK) return e.adimlar.length ? this.adimlar(r, e.adimlar, f) : r;
    }
    return this.sqlDegeri(e, f);
  }

  async paketDegiskeniYukle(yol, f) {
    for (const uzunluk of [2, 1]) {
      if (yol.length <= uzunluk) continue;
      const b = uzunluk === 2 ? birimBul(this, yol[0], yol[1]) : birimBul(this, null, yol[0]);
      if (!b || b.tur !== 'PACKAGE') continue;
      const p = await this.paketDurumu(b, f);
      const v = p.aciklar.get(yol[uzunluk]);
      if (v) return { v, kalan: yol.slice(uzunluk + 1) };
    }
    return null;
  }

  async degiskenDegeri(v, e, alanlar, f) {
    let x = v.deger;
    if (v.tip?.ad === 'BACKTRACE_TABLE') {
      const liste = x ?? [];
      if (alanlar.length === 1 && alanlar[0] === 'FIRST') return liste.length ? 1 : null;
      if (alanlar.length === 1 && alanlar[0] === 'LAST') return liste.length ? liste.length : null;
      if (alanlar.length === 1 && alanlar[0] === 'COUNT') return liste.length;
      if (alanlar.length === 1 && (alanlar[0] === 'NEXT' || alanlar[0] === 'PRIOR') && e.argumanlar?.length === 1) {
        const i = sayiDegeri(await this.deger(e.argumanlar[0].e, f));
        if (i === null) return null;
        const j = alanlar[0] === 'NEXT' ? Math.floor(i) + 1 : Math.ceil(i) - 1;
        return j >= 1 && j <= liste.length ? j : null;
      }
      if (alanlar.length === 0 && e.argumanlar?.length === 1) {
        const i = sayiDegeri(await this.deger(e.argumanlar[0].e, f));
        const kayit = liste[i - 1];
        if (!kayit) throw oraHatasi(1403);
        return this.adimlar(kayit, e.adimlar, f);
      }
      throw oraHatasi(3001);
    }
    if (e.argumanlar !== null) throw oraHatasi(3001);
    for (const a of alanlar) {
      if (!x || typeof x !== 'object' || !(a in x)) throw oraHatasi(3001);
      x = x[a];
    }
    return x;
  }

  async adimlar(x, adimlar) {
    let y = x;
    for (const a of adimlar) {
      if (a.alan === undefined || !y || typeof y !== 'object' || !(a.alan in y)) throw oraHatasi(3001);
      y = y[a.alan];
    }
    return y;
  }

  // An expression SQL computes: its text with this unit's variables as binds.
  async sqlDegeri(e, f) {
    const k = e.kaynak;
    if (!k) throw oraHatasi(3001);
    let on = e.sqlOn;
    if (!on) {
      const parcalar = [];
      const adlar = [];
      let onceki = null;
      for (let i = e.tb; i < e.ts; i++) {
        const x = k.t[i];
        if (onceki) parcalar.push(k.metin.slice(onceki.son, x.bas));
        const sonraki = k.t[i + 1];
        if ((x.tur === 'kelime' || x.tur === 'tirnakli') && !opMu(onceki, '.') && !opMu(sonraki, '=>') && !opMu(sonraki, '.')) {
          const ad = x.tur === 'kelime' ? x.deger : x.deger;
          adlar.push({ ad, yer: parcalar.length, v: x.v });
          parcalar.push(x.v);
        } else {
          parcalar.push(x.v);
        }
        onceki = x;
      }
      on = { parcalar, adlar };
      e.sqlOn = on;
    }
    const parcalar = on.parcalar.slice();
    const binds = {};
    let n = 0;
    for (const a of on.adlar) {
      const v = f.kapsam.bul(a.ad) ?? f.paket?.degiskenler.get(a.ad);
      if (!v) continue;
      if (typeof v.deger === 'boolean' || (v.deger && typeof v.deger === 'object' && !Buffer.isBuffer(v.deger))) throw oraHatasi(3001);
      const ad = `P$${n++}`;
      binds[ad] = sayiya(v.deger ?? null);
      parcalar[a.yer] = `:${ad}`;
    }
    for (const [ad, b] of this.bindler) {
      if (!(ad in binds)) binds[ad] = b.deger === undefined ? null : b.deger;
    }
    const r = await yurut(this.o, `SELECT ${parcalar.join('')} AS V FROM DUAL`, binds, { sinyal: this.sinyal, ic: true });
    return sayiya(r.satirlar[0]?.[0] ?? null);
  }

  // ---- simple statements (SQL, OPEN … FOR): the statement with this unit's variables as binds
  async basitDeyim(d, f) {
    let on = d.on;
    if (!on) {
      const t = d.t;
      const k = t[0];
      const kaynak = d.kaynak;
      const parcalar = [];
      const adlar = [];
      for (let i = 0; i < t.length; i++) {
        const x = t[i];
        if (i > 0) parcalar.push(kaynak.metin.slice(t[i - 1].son, x.bas));
        const onceki = t[i - 1];
        const sonraki = t[i + 1];
        if ((x.tur === 'kelime' || x.tur === 'tirnakli') && !opMu(onceki, '.') && !opMu(sonraki, '=>') && !opMu(sonraki, '.') && !opMu(sonraki, '(')) {
          adlar.push({ ad: x.deger, yer: parcalar.length, bas: x.bas, v: x.v });
        }
        parcalar.push(x.v);
      }
      on = { parcalar, adlar, bas: k.bas };
      d.on = on;
    }
    const parcalar = on.parcalar.slice();
    const bindler = new Map();
    const yerel = new Map();
    for (const a of on.adlar) {
      const v = f.kapsam.bul(a.ad) ?? f.paket?.degiskenler.get(a.ad);
      if (!v) continue;
      const ad = `V$${a.ad}`;
      parcalar[a.yer] = `:"${ad}"`;
      if (!bindler.has(ad)) {
        if (typeof v.deger === 'boolean' || (v.deger && typeof v.deger === 'object' && !Buffer.isBuffer(v.deger) && !v.deger.imlec)) throw oraHatasi(3001);
        bindler.set(ad, { deger: v.deger, yerel: true });
        yerel.set(ad, v);
      }
    }
    for (const [ad, b] of this.bindler) if (!bindler.has(ad)) bindler.set(ad, b);
    const metin = parcalar.join('');
    const yazilan = new Map();
    await this.basitCalistir(this.o, metin, bindler, {
      yaz: (bind, deger) => {
        if (!bindler.has(bind)) throw oraHatasi(1008);
        bindler.get(bind).deger = deger;
        if (yerel.has(bind)) yazilan.set(bind, deger);
        else this.cikislar[bind] = deger;
      },
      derleme: (indeks, pls) => this.derlemeHatasi({ bas: on.bas + Math.min(indeks, 0) }, pls),
    }, this.sinyal);
    for (const [bind, deger] of yazilan) {
      const v = yerel.get(bind);
      v.deger = tipeCevir(v.tip, sayiya(deger));
    }
  }
}

const SQL_ADLARI = new Set(['SYSDATE', 'SYSTIMESTAMP', 'USER', 'UID', 'CURRENT_DATE', 'CURRENT_TIMESTAMP', 'LOCALTIMESTAMP', 'ROWNUM', 'DBTIMEZONE', 'SESSIONTIMEZONE']);
export const YOK = Symbol('yok');

// A new record of one of the debug package's types.
export function kayitYeni(tip) {
  const program = () => ({ NAMESPACE: null, NAME: null, OWNER: null, DBLINK: null, 'LINE#': null, LIBUNITTYPE: null, ENTRYPOINTNAME: null });
  if (tip === 'PROGRAM_INFO') return program();
  if (tip === 'RUNTIME_INFO') {
    return { 'LINE#': null, TERMINATED: null, BREAKPOINT: null, STACKDEPTH: null, INTERPRETERDEPTH: null, REASON: null, PROGRAM: program(), OER: null };
  }
  if (tip === 'BACKTRACE_TABLE') return [];
  return null;
}

export { kelimeMi, plsHatasi };
