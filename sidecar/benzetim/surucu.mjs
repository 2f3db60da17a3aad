// The part of node-oracledb's API that the sidecar uses, answered by the simulated server.
// Selected with the package import condition "benzetim"; never loaded otherwise.

import { oraHatasi, njsHatasi, metindenHata } from './hatalar.mjs';
import { ornekBul } from './sunucu.mjs';
import { yurut, bekle } from './yurutucu.mjs';
import { tipCoz } from './tipler.mjs';
import { aralikNesnesi } from './aralik.mjs';
import { KOLEKSIYON_TIPLERI, koleksiyonDegeri } from './awr.mjs';
import { tarihNesnesi, tarihCoz, tarihBicimle, sayiMetni } from './bicim.mjs';
import { ariza, kuralVar } from './arizalar.mjs';
import { katmanVar, katmaniKapat } from './katman.mjs';
import { imlecleriBosalt, imlecleriBekletmez } from './imlec.mjs';
import { istatistikArtir } from './dba_gorunumleri.mjs';
import { createRequire } from 'node:module';

// A scripted delay: its time, or until a break; one of a held rule also ends once the rule is
// gone from the fault file (looked at every 20 ms).
async function gecikmeBekle(k, sinyal) {
  const ms = k.ms ?? 0;
  if (!k.tutulur) return bekle(ms, sinyal);
  const son = Date.now() + ms;
  while (Date.now() < son && kuralVar(k)) await bekle(Math.min(20, son - Date.now()), sinyal);
}

// the simulation reports the version of the driver installed beside it
let surucuSurumu = '6.10.0';
try {
  surucuSurumu = createRequire(import.meta.url)('oracledb/package.json').version;
} catch { /* the simulation runs without the real driver too */ }
const [anaS, araS, yamaS] = surucuSurumu.split('.').map(Number);

class DbType {
  constructor(num, name, columnTypeName) {
    this.num = num;
    this.name = name;
    this.columnTypeName = columnTypeName;
  }
  toString() { return `[DbType ${this.name}]`; }
}

const T = {
  DB_TYPE_VARCHAR: new DbType(2001, 'DB_TYPE_VARCHAR', 'VARCHAR2'),
  DB_TYPE_NVARCHAR: new DbType(2002, 'DB_TYPE_NVARCHAR', 'NVARCHAR2'),
  DB_TYPE_CHAR: new DbType(2003, 'DB_TYPE_CHAR', 'CHAR'),
  DB_TYPE_NCHAR: new DbType(2004, 'DB_TYPE_NCHAR', 'NCHAR'),
  DB_TYPE_NUMBER: new DbType(2010, 'DB_TYPE_NUMBER', 'NUMBER'),
  DB_TYPE_BINARY_FLOAT: new DbType(2007, 'DB_TYPE_BINARY_FLOAT', 'BINARY_FLOAT'),
  DB_TYPE_BINARY_DOUBLE: new DbType(2008, 'DB_TYPE_BINARY_DOUBLE', 'BINARY_DOUBLE'),
  DB_TYPE_DATE: new DbType(2011, 'DB_TYPE_DATE', 'DATE'),
  DB_TYPE_TIMESTAMP: new DbType(2012, 'DB_TYPE_TIMESTAMP', 'TIMESTAMP'),
  DB_TYPE_TIMESTAMP_TZ: new DbType(2013, 'DB_TYPE_TIMESTAMP_TZ', 'TIMESTAMP WITH TIME ZONE'),
  DB_TYPE_TIMESTAMP_LTZ: new DbType(2014, 'DB_TYPE_TIMESTAMP_LTZ', 'TIMESTAMP WITH LOCAL TIME ZONE'),
  DB_TYPE_RAW: new DbType(2006, 'DB_TYPE_RAW', 'RAW'),
  DB_TYPE_CLOB: new DbType(2017, 'DB_TYPE_CLOB', 'CLOB'),
  DB_TYPE_NCLOB: new DbType(2018, 'DB_TYPE_NCLOB', 'NCLOB'),
  DB_TYPE_BLOB: new DbType(2019, 'DB_TYPE_BLOB', 'BLOB'),
  DB_TYPE_CURSOR: new DbType(2021, 'DB_TYPE_CURSOR', 'CURSOR'),
  DB_TYPE_BOOLEAN: new DbType(2022, 'DB_TYPE_BOOLEAN', 'BOOLEAN'),
  DB_TYPE_ROWID: new DbType(2005, 'DB_TYPE_ROWID', 'ROWID'),
  DB_TYPE_BFILE: new DbType(2020, 'DB_TYPE_BFILE', 'BFILE'),
  DB_TYPE_BINARY_INTEGER: new DbType(2009, 'DB_TYPE_BINARY_INTEGER', 'BINARY_INTEGER'),
  DB_TYPE_INTERVAL_DS: new DbType(2015, 'DB_TYPE_INTERVAL_DS', 'INTERVAL DAY TO SECOND'),
  DB_TYPE_INTERVAL_YM: new DbType(2016, 'DB_TYPE_INTERVAL_YM', 'INTERVAL YEAR TO MONTH'),
  DB_TYPE_JSON: new DbType(2027, 'DB_TYPE_JSON', 'JSON'),
  DB_TYPE_LONG: new DbType(2024, 'DB_TYPE_LONG', 'LONG'),
  DB_TYPE_LONG_NVARCHAR: new DbType(2031, 'DB_TYPE_LONG_NVARCHAR', 'LONG'),
  DB_TYPE_LONG_RAW: new DbType(2025, 'DB_TYPE_LONG_RAW', 'LONG RAW'),
  DB_TYPE_OBJECT: new DbType(2023, 'DB_TYPE_OBJECT', 'OBJECT'),
  DB_TYPE_XMLTYPE: new DbType(2032, 'DB_TYPE_XMLTYPE', 'XMLTYPE'),
  DB_TYPE_VECTOR: new DbType(2033, 'DB_TYPE_VECTOR', 'VECTOR'),
};

const STRING = T.DB_TYPE_VARCHAR;
const NUMBER = T.DB_TYPE_NUMBER;
const BUFFER = T.DB_TYPE_RAW;
const DATE = T.DB_TYPE_TIMESTAMP;
const CURSOR = T.DB_TYPE_CURSOR;
const CLOB = T.DB_TYPE_CLOB;
const BLOB = T.DB_TYPE_BLOB;

const BIND_IN = 3001;
const BIND_INOUT = 3002;
const BIND_OUT = 3003;
const OUT_FORMAT_ARRAY = 4001;
const OUT_FORMAT_OBJECT = 4002;
const SYSDBA = 2;
const SYSOPER = 4;

function dbTipi(ad) {
  if (KOLEKSIYON_TIPLERI[ad]) return { tip: T.DB_TYPE_OBJECT, t: null, nesne: ad };
  const t = tipCoz(ad);
  const a = t?.ad ?? 'VARCHAR2';
  if (a === 'NUMBER' || a === 'FLOAT') return { tip: T.DB_TYPE_NUMBER, t };
  if (a === 'DATE') return { tip: T.DB_TYPE_DATE, t };
  if (a === 'INTERVAL DAY TO SECOND') return { tip: T.DB_TYPE_INTERVAL_DS, t };
  if (a === 'INTERVAL YEAR TO MONTH') return { tip: T.DB_TYPE_INTERVAL_YM, t };
  if (a.startsWith('TIMESTAMP')) {
    if (a.includes('LOCAL')) return { tip: T.DB_TYPE_TIMESTAMP_LTZ, t };
    if (a.includes('TIME ZONE')) return { tip: T.DB_TYPE_TIMESTAMP_TZ, t };
    return { tip: T.DB_TYPE_TIMESTAMP, t };
  }
  const sabit = { CHAR: T.DB_TYPE_CHAR, NCHAR: T.DB_TYPE_NCHAR, NVARCHAR2: T.DB_TYPE_NVARCHAR, RAW: T.DB_TYPE_RAW, CLOB: T.DB_TYPE_CLOB, NCLOB: T.DB_TYPE_NCLOB, BLOB: T.DB_TYPE_BLOB, BINARY_FLOAT: T.DB_TYPE_BINARY_FLOAT, BINARY_DOUBLE: T.DB_TYPE_BINARY_DOUBLE, BOOLEAN: T.DB_TYPE_BOOLEAN, ROWID: T.DB_TYPE_ROWID };
  return { tip: sabit[a] ?? T.DB_TYPE_VARCHAR, t };
}

function metaVeri(kolonlar) {
  return kolonlar.map((k) => {
    const { tip, t, nesne } = dbTipi(k.tip);
    const m = { name: k.ad, dbType: tip, dbTypeName: nesne ?? tip.columnTypeName, fetchType: tip, nullable: k.bosOlabilir !== false };
    if (tip === T.DB_TYPE_NUMBER) { m.precision = t?.hassasiyet ?? 0; m.scale = t?.olcek ?? -127; }
    if (tip === T.DB_TYPE_TIMESTAMP || tip === T.DB_TYPE_TIMESTAMP_TZ || tip === T.DB_TYPE_TIMESTAMP_LTZ) m.precision = t?.kesir ?? 6;
    if (/CHAR|RAW/.test(tip.columnTypeName)) m.byteSize = t?.uzunluk ?? 4000;
    return m;
  });
}

// A stored value in the form the driver hands over for the wanted fetch type.
function donustur(deger, m, istenen, oturum) {
  if (deger === null || deger === undefined) return null;
  const tip = m.dbType;
  if (tip === T.DB_TYPE_OBJECT) return koleksiyonDegeri(m.dbTypeName, deger);
  if (istenen === STRING) {
    if (tip === T.DB_TYPE_NUMBER) return typeof deger === 'string' ? deger : sayiMetni(deger);
    if (tip === T.DB_TYPE_DATE || tip === T.DB_TYPE_TIMESTAMP || tip === T.DB_TYPE_TIMESTAMP_TZ || tip === T.DB_TYPE_TIMESTAMP_LTZ) {
      const t = tarihCoz(deger);
      if (!t) return String(deger);
      const b = tip === T.DB_TYPE_DATE ? oturum.nls.tarih : tip === T.DB_TYPE_TIMESTAMP_TZ ? oturum.nls.zamanTz : oturum.nls.zaman;
      return tarihBicimle(deger, b);
    }
    if (Buffer.isBuffer(deger)) return deger.toString('hex').toUpperCase();
    return typeof deger === 'bigint' ? deger.toString() : String(deger);
  }
  if (tip === T.DB_TYPE_NUMBER || tip === T.DB_TYPE_BINARY_DOUBLE || tip === T.DB_TYPE_BINARY_FLOAT) {
    if (typeof deger === 'string') return Number(deger);
    return Number(deger);
  }
  if (tip === T.DB_TYPE_DATE || tip === T.DB_TYPE_TIMESTAMP || tip === T.DB_TYPE_TIMESTAMP_TZ || tip === T.DB_TYPE_TIMESTAMP_LTZ) {
    return tarihNesnesi(String(deger)) ?? String(deger);
  }
  if (tip === T.DB_TYPE_INTERVAL_DS || tip === T.DB_TYPE_INTERVAL_YM) return aralikNesnesi(deger, tip === T.DB_TYPE_INTERVAL_DS);
  if (tip === T.DB_TYPE_BLOB || tip === T.DB_TYPE_RAW) {
    return Buffer.isBuffer(deger) ? deger : Buffer.from(String(deger));
  }
  if (typeof deger === 'bigint') return deger.toString();
  if (Buffer.isBuffer(deger)) return deger;
  return String(deger);
}

// The result's metadata and a function that turns raw rows into the rows the caller asked for.
function satirCevirici(sonuc, secenek, oturum) {
  const meta = metaVeri(sonuc.kolonlar);
  const istenen = meta.map((m) => {
    const r = secenek.fetchTypeHandler?.({ ...m });
    if (r?.type !== undefined) m.fetchType = r.type;
    return { tip: r?.type, cevirici: r?.converter };
  });
  const nesne = (secenek.outFormat ?? OUT_FORMAT_ARRAY) === OUT_FORMAT_OBJECT;
  const cevir = (ham) => ham.map((s) => {
    const d = s.map((v, i) => {
      const x = donustur(v, meta[i], istenen[i].tip, oturum);
      return istenen[i].cevirici ? istenen[i].cevirici(x) : x;
    });
    if (!nesne) return d;
    const o = {};
    meta.forEach((m, i) => { o[m.name] = d[i]; });
    return o;
  });
  return { meta, cevir };
}

function satirlar(sonuc, secenek, oturum) {
  const { meta, cevir } = satirCevirici(sonuc, secenek, oturum);
  return { meta, rows: cevir(sonuc.satirlar) };
}

// Rows are converted a page at a time, as they are fetched; those the query has not yet read
// come from its cursor (imlec.mjs), when it has one.
// A character large object an out-bind of type CLOB gives: read whole with getData, then
// destroyed. A destroyed one refuses to be read, as the driver's does.
class Lob {
  constructor(metin) {
    this.type = CLOB;
    this._metin = metin;
    this.length = metin.length;
  }

  async getData() {
    if (this._metin === null) throw njsHatasi(22);
    return this._metin;
  }

  destroy() { this._metin = null; }
}

class ResultSet {
  constructor(baglanti, meta, ham, cevir = (x) => x, imlec = null) {
    this._baglanti = baglanti;
    this.metaData = meta;
    this._ham = ham;
    this._cevir = cevir;
    this._imlec = imlec;
    this._kapali = false;
  }

  async getRows(n) {
    if (this._kapali) throw njsHatasi(18);
    return this._baglanti._cagri(undefined, async () => {
      const adet = n === undefined || n === 0 ? Infinity : n;
      let ham = this._ham.length ? this._ham.splice(0, adet) : [];
      if (this._imlec && ham.length < adet) {
        const gelen = this._imlec.al(adet === Infinity ? undefined : adet - ham.length);
        ham = ham.length ? ham.concat(gelen) : gelen;
      }
      return this._cevir(ham);
    }, true);
  }

  async getRow() {
    const r = await this.getRows(1);
    return r[0];
  }

  async close() {
    if (this._kapali) throw njsHatasi(18);
    this._kapali = true;
    this._ham = [];
    this._imlec?.kapat();
  }
}

class Connection {
  constructor(oturum, uyari) {
    this._oturum = oturum;
    this._uyari = uyari ?? undefined;
    this._kapali = false;
    this._kopuk = null;
    this._calisan = null;
    this.callTimeout = 0;
    this.stmtCacheSize = 30;
    this.thin = true;
    this.oracleServerVersion = 1900000000;
    this.oracleServerVersionString = oturum.ornek.tanim.surum;
    this.dbName = oturum.ornek.tanim.db;
    this.serviceName = oturum.ornek.tanim.servis;
    oturum.gecikmeBekle = async () => {};
  }

  set clientId(v) { this._oturum.istemciKimligi = v; }
  get clientId() { return null; }
  set module(v) { this._oturum.modul = v; }
  get module() { return null; }
  set action(v) { this._oturum.eylem = v; }
  get action() { return null; }
  get warning() { return this._uyari; }
  get transactionInProgress() {
    return !this._kapali && !this._kopuk && this._oturum.bitti === null && (this._oturum.saltOkunur || this._oturum.db.inTransaction || katmanVar(this._oturum) || Boolean(this._oturum.kilitli));
  }

  _kopar(hata) {
    this._kopuk = hata;
  }

  // Liveness as the thin driver sees it without a round trip.
  isHealthy() {
    if (this._kapali || this._kopuk) return false;
    if (this._oturum.bitti !== null) return false;
    const k = ariza('kopma', { oturum: this._oturum.istemciKimligi, sql: undefined }, { tuket: false });
    if (k && k.an === 'bosta') {
      // the rule breaks this connection's link, once
      ariza('kopma', { oturum: this._oturum.istemciKimligi, sql: undefined });
      this._kopar(metindenHata(k.hata ?? 'ORA-03113: end-of-file on communication channel'));
      return false;
    }
    return true;
  }

  // One round trip: faults, the call time-out and break all act here. A call that only fetches
  // from an open cursor, or only touches the session's output buffer, leaves the session's other
  // cursors streaming; any other call needs the connection to itself.
  async _cagri(sql, is, getirme = false) {
    if (this._kapali || this._kopuk) throw njsHatasi(3);
    const o = this._oturum;
    const durum = { oturum: o.istemciKimligi, sql };
    const bosta = ariza('kopma', { oturum: o.istemciKimligi, sql: undefined }, { tuket: false });
    if (bosta && bosta.an === 'bosta') {
      ariza('kopma', { oturum: o.istemciKimligi, sql: undefined });
      const h = metindenHata(bosta.hata ?? 'ORA-03113: end-of-file on communication channel');
      this._kopar(h);
      throw h;
    }
    if (o.bitti !== null) {
      const h = oraHatasi(o.bitti);
      this._kopar(h);
      throw h;
    }
    const kontrol = new AbortController();
    this._calisan = kontrol;
    let zaman = null;
    if (this.callTimeout > 0) {
      zaman = setTimeout(() => kontrol.abort(njsHatasi(123, this.callTimeout)), this.callTimeout);
    }
    const sinyal = kontrol.signal;
    // every call is a user call, and its whole time (waits included) the session's DB time
    istatistikArtir(o, 'cagri');
    const cagriBas = process.hrtime.bigint();
    const gecikme = ariza('gecikme', durum);
    o.gecikmeBekle = async (s) => { if (gecikme) await bekle(gecikme.ms ?? 0, s); };
    try {
      o.durumYaz('ACTIVE', 'SQL*Net message from client');
      const cevrimiciDDL = sql !== undefined && /^\s*(CREATE\s+(UNIQUE\s+|BITMAP\s+)?INDEX|ALTER\s+INDEX)[\s\S]*\bONLINE\b/i.test(sql);
      if (gecikme && !cevrimiciDDL) await gecikmeBekle(gecikme, sinyal);
      const kopma = ariza('kopma', durum, { tuket: false });
      if (kopma && kopma.an !== 'bosta') {
        ariza('kopma', durum);
        const h = metindenHata(kopma.hata ?? 'ORA-03113: end-of-file on communication channel');
        this._kopar(h);
        throw h;
      }
      const betik = sql !== undefined ? ariza('hata', durum) : null;
      if (betik) throw metindenHata(betik.hata ?? 'ORA-00600: internal error code, arguments: []');
      if (!getirme && !imlecleriBekletmez(sql)) imlecleriBosalt(o);
      const sonuc = await is(sinyal);
      if (sinyal.aborted) throw sinyal.reason;
      return sonuc;
    } catch (e) {
      if (sinyal.aborted && (e === sinyal.reason || e?.name === 'AbortError')) throw sinyal.reason;
      throw e;
    } finally {
      istatistikArtir(o, 'dbZaman', Number(process.hrtime.bigint() - cagriBas) / 1e7);
      if (zaman) clearTimeout(zaman);
      this._calisan = null;
      // between calls the session's changes wait in its layer, not in a write transaction; a
      // cursor opened inside that transaction is read whole before it is rolled back
      if (o.bitti === null) {
        if (o.db.inTransaction) imlecleriBosalt(o);
        katmaniKapat(o);
      }
      o.gecikmeBekle = async () => {};
      if (!this._kopuk) o.durumYaz('INACTIVE', 'SQL*Net message from client');
    }
  }

  async execute(sql, binds = {}, secenek = {}) {
    if (typeof sql !== 'string') throw njsHatasi(5, 1);
    return this._cagri(sql, async (sinyal) => {
      const o = this._oturum;
      const akis = Boolean(secenek.resultSet) || secenek.maxRows > 0;
      const r = await yurut(o, sql, binds, { sinyal, akis });
      if (r.tur === 'sorgu') {
        let devamEder = false;
        try {
          const { meta, cevir } = satirCevirici(r, secenek, o);
          if (secenek.resultSet) {
            devamEder = true;
            return { metaData: meta, resultSet: new ResultSet(this, meta, r.satirlar, cevir, r.akis) };
          }
          let ham = r.satirlar;
          if (secenek.maxRows > 0) {
            ham = ham.slice(0, secenek.maxRows);
            if (r.akis && ham.length < secenek.maxRows) ham = ham.concat(r.akis.al(secenek.maxRows - ham.length));
          }
          return { metaData: meta, rows: cevir(ham) };
        } finally {
          if (!devamEder) r.akis?.kapat();
        }
      }
      if (r.tur === 'dml') return r.sonRowid ? { lastRowid: r.sonRowid, rowsAffected: r.etkilenen } : { rowsAffected: r.etkilenen };
      if (r.tur === 'plsql') {
        const outBinds = {};
        for (const [ad, deger] of Object.entries(r.cikislar)) {
          const anahtar = Object.keys(binds ?? {}).find((k) => k.toUpperCase() === ad) ?? ad;
          const tanim = binds?.[anahtar];
          if (deger && typeof deger === 'object' && deger.imlec) {
            const { meta, rows } = satirlar(deger.imlec, secenek, o);
            outBinds[anahtar] = new ResultSet(this, meta, rows);
          } else if (tanim?.type === CLOB) {
            outBinds[anahtar] = deger === null || deger === undefined ? null : new Lob(String(deger));
          } else if (tanim?.type === NUMBER && deger !== null) {
            outBinds[anahtar] = Number(deger);
          } else if (Array.isArray(deger)) {
            outBinds[anahtar] = deger;
          } else {
            outBinds[anahtar] = deger === null || deger === undefined ? null : (typeof deger === 'bigint' || typeof deger === 'number' ? sayiMetni(deger) : deger);
            if (tanim?.type === NUMBER && typeof deger === 'string') outBinds[anahtar] = Number(deger);
          }
        }
        // out binds that the block never assigned come back as null
        for (const [ad, tanim] of Object.entries(binds ?? {})) {
          if (tanim && typeof tanim === 'object' && (tanim.dir === BIND_OUT || tanim.dir === BIND_INOUT) && !(ad in outBinds)) {
            outBinds[ad] = tanim.dir === BIND_INOUT ? tanim.val ?? null : null;
          }
        }
        return { outBinds };
      }
      const sonuc = {};
      if (r.derlemeIstisna) throw oraHatasi(24344);
      if (r.derlemeHatasi) sonuc.warning = njsHatasi(700);
      if (r.tur === 'ddl' || r.tur === 'islem') sonuc.rowsAffected = 0;
      return sonuc;
    });
  }

  async executeMany(sql, satirlarListe, secenek = {}) {
    return this._cagri(sql, async (sinyal) => {
      const o = this._oturum;
      let toplam = 0;
      const hatalar = [];
      const liste = typeof satirlarListe === 'number' ? Array.from({ length: satirlarListe }, () => ({})) : satirlarListe;
      for (let i = 0; i < liste.length; i++) {
        try {
          const r = await yurut(o, sql, liste[i], { sinyal });
          toplam += r.etkilenen ?? 0;
        } catch (e) {
          if (e.errorNum === undefined || sinyal.aborted) throw e;
          e.offset = i;
          if (!secenek.batchErrors) throw e;
          hatalar.push(e);
        }
      }
      const sonuc = { rowsAffected: toplam };
      if (secenek.batchErrors) sonuc.batchErrors = hatalar;
      return sonuc;
    });
  }

  async commit() {
    return this._cagri(undefined, async () => { await yurut(this._oturum, 'COMMIT', {}, { imlecsiz: true }); });
  }

  async rollback() {
    return this._cagri(undefined, async () => { await yurut(this._oturum, 'ROLLBACK', {}, { imlecsiz: true }); });
  }

  async ping() {
    return this._cagri(undefined, async () => {});
  }

  async break() {
    if (this._kapali || this._kopuk) throw njsHatasi(3);
    // the break message may not get through; the call it was meant for then goes on
    const k = ariza('iptal', { oturum: this._oturum.istemciKimligi, sql: undefined });
    if (k) throw k.hata ? metindenHata(k.hata) : oraHatasi(12152);
    if (this._calisan) this._calisan.abort(oraHatasi(1013));
  }

  async changePassword(kullanici, eski, yeni) {
    return this._cagri(undefined, async () => {
      this._oturum.ornek.sifreDegistir(String(kullanici).toUpperCase(), eski, yeni);
    });
  }

  async close() {
    if (this._kapali) throw njsHatasi(3);
    this._kapali = true;
    // a client whose link is gone cannot log off: the server keeps the session
    if (!this._kopuk) this._oturum.sunucudaBitir(0);
  }

  async release() { return this.close(); }
}

// Connect strings: Easy Connect, or a descriptor with SERVICE_NAME or SID.
function hedef(baglantiDizesi) {
  const s = String(baglantiDizesi ?? '').trim();
  if (!s) throw njsHatasi(125);
  if (s.startsWith('(')) {
    const u = s.toUpperCase();
    const al = (k) => new RegExp(`\\(${k}\\s*=\\s*([^)]+)\\)`).exec(u)?.[1]?.trim();
    return { sunucu: al('HOST') ?? 'localhost', port: al('PORT') ?? '1521', servis: al('SERVICE_NAME') ?? al('SID') ?? '' };
  }
  const m = /^(?:[a-z]+:\/\/)?\/?\/?([^:/]+)(?::(\d+))?(?:\/([^:/?]+))?/i.exec(s);
  if (!m || !m[3]) throw njsHatasi(516);
  return { sunucu: m[1], port: m[2] ?? '1521', servis: m[3] };
}

let baglantiNo = 0;

async function getConnection(p = {}) {
  await Promise.resolve();
  const h = hedef(p.connectString ?? p.connectionString);
  const ornek = ornekBul(h.servis);
  if (!ornek) throw njsHatasi(518, h.servis, h.sunucu, h.port, `benzetim${++baglantiNo}`);
  const yetki = p.privilege === SYSDBA ? 'SYSDBA' : p.privilege === SYSOPER ? 'SYSOPER' : null;
  const { oturum, uyari } = ornek.girisYap({
    kullanici: p.user ?? p.username, sifre: p.password, yeniSifre: p.newPassword, yetki, program: 'node',
  });
  return new Connection(oturum, uyari);
}

function initOracleClient(secenek = {}) {
  const yer = secenek.libDir ? `${secenek.libDir}/libclntsh.so` : 'libclntsh.so';
  const h = new Error(`DPI-1047: Cannot locate a 64-bit Oracle Client library: "${yer}: cannot open shared object file: No such file or directory". See https://node-oracledb.readthedocs.io/en/latest/user_guide/installation.html for help`);
  h.code = 'DPI-1047';
  throw h;
}

const surucu = {
  ...T,
  STRING, NUMBER, BUFFER, DATE, CURSOR, CLOB, BLOB,
  BIND_IN, BIND_INOUT, BIND_OUT, OUT_FORMAT_ARRAY, OUT_FORMAT_OBJECT, SYSDBA, SYSOPER,
  DEFAULT: 0,
  version: anaS * 10000 + araS * 100 + yamaS,
  versionString: surucuSurumu,
  versionSuffix: '',
  thin: true,
  oracleClientVersion: undefined,
  oracleClientVersionString: undefined,
  outFormat: OUT_FORMAT_ARRAY,
  getConnection,
  initOracleClient,
};

export default surucu;
