// Database sidecar of Tessaravondel. Reads one JSON request per line on standard input
// ({"id","metod","params"}) and answers each with one line on standard output
// ({"id","sonuc"} or {"id","hata","kod"?,"param"?,"ofset"?}). Every database session is named by
// the back end; requests of different sessions run concurrently, requests of one session one
// after the other (as one Oracle connection allows), except "iptal", which breaks the running
// call. Standard error carries diagnostics only, never parameters or passwords.

import readline from 'node:readline';
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import oracledb from '#surucu';

// ---------------------------------------------------------------------------------------------
// Time zone. The driver turns DATE and TIMESTAMP values into Date objects by the process's local
// time; in a zone with daylight saving some wall-clock times do not exist locally and would
// shift. The process therefore runs in UTC, where every wall-clock time exists, and the
// database session keeps the user's real zone through ORA_SDTZ.

const yerelBolge = Intl.DateTimeFormat().resolvedOptions().timeZone;
const kullaniciSdtz = process.env.ORA_SDTZ;
process.env.TZ = 'UTC';

function bolgeOfseti(bolge, an = new Date()) {
  try {
    const p = new Intl.DateTimeFormat('en-US', { timeZone: bolge, timeZoneName: 'longOffset' })
      .formatToParts(an).find((x) => x.type === 'timeZoneName')?.value ?? 'GMT';
    return p === 'GMT' ? '+00:00' : p.slice(3);
  } catch {
    return '+00:00';
  }
}

function oturumBolgesiniAyarla() {
  if (kullaniciSdtz === undefined) process.env.ORA_SDTZ = bolgeOfseti(yerelBolge);
}
oturumBolgesiniAyarla();

// ---------------------------------------------------------------------------------------------
// Driver mode

let thickHata = null;
if (process.env.TSVDL_SURUCU_MODU === 'thick') {
  try {
    const dizin = process.env.TSVDL_INSTANT_CLIENT;
    oracledb.initOracleClient(dizin ? { libDir: dizin } : undefined);
  } catch (e) {
    thickHata = String(e?.message ?? e);
  }
}

const MODUL = 'tessaravondel';

// ---------------------------------------------------------------------------------------------
// Errors

class SidecarHatasi extends Error {
  // `kopma`: the link to the database is lost, said in the sidecar's own words (which name no
  // driver code for the readers that look for one)
  constructor(mesaj, kod, param, { kopma = false } = {}) {
    super(mesaj);
    this.kod = kod;
    this.param = param;
    this.kopma = kopma;
  }
}

const baglantiYok = (ad) => new SidecarHatasi(`not connected: ${ad}`, 'baglanti-yok', [ad]);
const baglantiKapatildi = (ad) => new SidecarHatasi(`not connected: ${ad} (closed)`, 'baglanti-kapatildi', [ad]);

function ilkSatir(metin) {
  const s = String(metin ?? '');
  const i = s.indexOf('\n');
  return (i < 0 ? s : s.slice(0, i)).replace(/\r$/, '');
}

// Codes that mean the connection under a session is gone; the back end builds in the same file.
const KOPMA_KODLARI = JSON.parse(readFileSync(new URL('./kopma_kodlari.json', import.meta.url), 'utf8'));

function kopmaMi(e) {
  if (e instanceof SidecarHatasi && e.kopma) return true;
  const m = String(e?.message ?? '');
  return KOPMA_KODLARI.some((k) => e?.code === k || m.includes(k));
}

// UTF-16 code units before a byte offset of the statement's UTF-8 text: the driver reports
// positions in bytes, the editor counts in UTF-16 units.
function utf16Ofseti(sql, bayt) {
  const b = Buffer.from(sql, 'utf8');
  if (bayt >= b.length) return sql.length;
  let son = bayt;
  while (son > 0 && (b[son] & 0xc0) === 0x80) son--;
  return b.subarray(0, son).toString('utf8').length;
}

// The kind of a failure, sent beside its text so that the back end never reads it out of the
// text: 'kopma' (the link under the session is lost, by the codes above), 'baglanti-yok' (no open
// session of that name), 'zaman-asimi' (a call time-out or a cancel), else 'diger'.
function hataTuru(e) {
  if (kopmaMi(e)) return 'kopma';
  if (e instanceof SidecarHatasi) return e.kod === 'baglanti-yok' || e.kod === 'baglanti-kapatildi' ? 'baglanti-yok' : 'diger';
  const m = String(e?.message ?? e ?? '');
  if (/NJS-123|DPI-1067|ORA-01013/.test(m) || /call timeout/i.test(m)) return 'zaman-asimi';
  return 'diger';
}

function hataYaniti(e) {
  const tur = hataTuru(e);
  if (e instanceof SidecarHatasi) {
    const y = { hata: e.message, kod: e.kod, tur };
    if (e.param) y.param = e.param;
    return y;
  }
  const y = { hata: String(e?.message ?? e), tur };
  if (e?.__sql !== undefined && typeof e.offset === 'number' && e.offset > 0 && e.errorNum !== undefined) {
    y.ofset = utf16Ofseti(e.__sql, e.offset);
  }
  return y;
}

// ---------------------------------------------------------------------------------------------
// Parameters

function metin(p, ad, { secimli = false } = {}) {
  const v = p?.[ad];
  if (typeof v === 'string') return v;
  if (secimli && (v === undefined || v === null)) return undefined;
  throw new SidecarHatasi(`parameter '${ad}' must be a text`);
}

function tamsayi(p, ad, varsayilan) {
  const v = p?.[ad];
  return Number.isInteger(v) ? v : varsayilan;
}

// The bind names a statement uses (upper-cased unless quoted), outside its literals, quoted
// names and comments. One pass over the text.
function bindAdlari(sql) {
  const adlar = new Set();
  const n = sql.length;
  let i = 0;
  const ad = /[A-Za-z0-9_$#\u0080-\uffff]/;
  while (i < n) {
    const c = sql[i];
    if (c === '-' && sql[i + 1] === '-') {
      const j = sql.indexOf('\n', i + 2);
      i = j < 0 ? n : j + 1;
    } else if (c === '/' && sql[i + 1] === '*') {
      const j = sql.indexOf('*/', i + 2);
      i = j < 0 ? n : j + 2;
    } else if ((c === 'q' || c === 'Q') && sql[i + 1] === "'" && i + 2 < n && !ad.test(sql[i - 1] ?? ' ')) {
      // q'[…]': the closing bracket or the same character, then the quote
      const ac = sql[i + 2];
      const kapa = { '[': ']', '(': ')', '{': '}', '<': '>' }[ac] ?? ac;
      const j = sql.indexOf(kapa + "'", i + 3);
      i = j < 0 ? n : j + 2;
    } else if (c === "'" || c === '"') {
      const j = sql.indexOf(c, i + 1);
      i = j < 0 ? n : j + 1;
    } else if (c === ':' && sql[i + 1] === '"') {
      const j = sql.indexOf('"', i + 2);
      if (j < 0) break;
      adlar.add(sql.slice(i + 2, j));
      i = j + 1;
    } else if (c === ':' && i + 1 < n && ad.test(sql[i + 1])) {
      let j = i + 1;
      while (j < n && ad.test(sql[j])) j++;
      adlar.add(sql.slice(i + 1, j).toUpperCase());
      i = j;
    } else {
      i++;
    }
  }
  return adlar;
}

// The UI's bind values: a text, a number, null, or {deger, tip} with tip "sayi" (a number) or
// "cursor" (an OUT ref cursor whose rows are the statement's result). A named value the statement
// does not use is left out, so that a caller may send one set of values with several statements.
function bindleriHazirla(degiskenler, sql) {
  const binds = {};
  let imlec = null;
  if (!degiskenler || typeof degiskenler !== 'object' || Array.isArray(degiskenler)) return { binds: Array.isArray(degiskenler) ? degiskenler : {}, imlec };
  const kullanilan = typeof sql === 'string' && Object.keys(degiskenler).length ? bindAdlari(sql) : null;
  for (const [ad, v] of Object.entries(degiskenler)) {
    if (kullanilan && !kullanilan.has(ad.startsWith('"') && ad.endsWith('"') && ad.length > 1 ? ad.slice(1, -1) : ad.toUpperCase())) continue;
    if (v !== null && typeof v === 'object' && !Array.isArray(v)) {
      if (v.tip === 'cursor') {
        binds[ad] = { dir: oracledb.BIND_OUT, type: oracledb.CURSOR };
        imlec ??= ad;
      } else if (v.tip === 'sayi') {
        const s = typeof v.deger === 'string' ? v.deger.trim() : v.deger;
        if (s === '' || s === null || s === undefined) binds[ad] = { val: null, type: oracledb.NUMBER };
        else if (typeof s === 'number') binds[ad] = { val: s, type: oracledb.NUMBER };
        else if (sayiKarari(s) !== s) binds[ad] = { val: Number(s), type: oracledb.NUMBER };
        else binds[ad] = { val: String(s) };
      } else {
        binds[ad] = { val: v.deger === undefined || v.deger === null ? null : String(v.deger) };
      }
    } else {
      binds[ad] = v === undefined ? null : v;
    }
  }
  return { binds, imlec };
}

// ---------------------------------------------------------------------------------------------
// Values

// The decimal digits and exponent of a number text, for comparing two texts by value.
function ondalikNormal(s) {
  const m = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/.exec(String(s).trim());
  if (!m || (m[2] === '' && (m[3] ?? '') === '')) return null;
  let rakam = m[2] + (m[3] ?? '');
  let us = Number(m[4] ?? 0) - (m[3] ?? '').length;
  rakam = rakam.replace(/^0+/, '');
  if (rakam === '') return '0';
  while (rakam.endsWith('0')) { rakam = rakam.slice(0, -1); us++; }
  return `${m[1] === '-' ? '-' : ''}${rakam}e${us}`;
}

// Whether a number text is plain decimal digits (an optional minus, one optional point, no
// exponent) with at most 15 significant digits: every such decimal reads back exactly from the
// nearest double, so it can go out as a number without comparing the two texts. The length
// bound keeps the value far from the double's underflow.
function kisaOndalikMi(t) {
  const n = t.length;
  if (n === 0 || n > 40) return false;
  let i = t.charCodeAt(0) === 45 ? 1 : 0;
  let rakam = 0;
  let onemli = 0;
  let nokta = false;
  for (; i < n; i++) {
    const c = t.charCodeAt(i);
    if (c >= 48 && c <= 57) {
      rakam++;
      if (onemli > 0 || c !== 48) onemli++;
    } else if (c === 46 && !nokta) {
      nokta = true;
    } else {
      return false;
    }
  }
  return rakam > 0 && onemli <= 15;
}

// A NUMBER goes out as a JSON number only when that number reads back as the same decimal.
function sayiKarari(t) {
  if (typeof t === 'string' && kisaOndalikMi(t)) return Number(t);
  const n = Number(t);
  if (!Number.isFinite(n)) return t;
  const a = ondalikNormal(t);
  return a !== null && a === ondalikNormal(String(n)) ? n : t;
}

const iki = (n) => String(n).padStart(2, '0');

function tarihMetni(d) {
  return `${String(d.getUTCFullYear()).padStart(4, '0')}-${iki(d.getUTCMonth() + 1)}-${iki(d.getUTCDate())} ${iki(d.getUTCHours())}:${iki(d.getUTCMinutes())}:${iki(d.getUTCSeconds())}`;
}

function kesir(d, hane) {
  if (hane <= 0) return '';
  return '.' + String(d.getUTCMilliseconds()).padStart(3, '0').padEnd(9, '0').slice(0, hane);
}

// Binary values: a preview and, for small ones, the whole value; large ones are kept in memory
// and read in full later with "ikiliTamOku".
const IKILI_ONIZLEME = 32 * 1024;
const ONBELLEK_SINIRI = 256 * 1024 * 1024;
const onbellek = new Map();
let onbellekBoyut = 0;
let tokenSayac = 0;

function onbellegeKoy(buf) {
  const token = `${++tokenSayac}-${randomBytes(6).toString('hex')}`;
  onbellek.set(token, buf);
  onbellekBoyut += buf.length;
  for (const [eski, b] of onbellek) {
    if (onbellekBoyut <= ONBELLEK_SINIRI || eski === token) break;
    onbellek.delete(eski);
    onbellekBoyut -= b.length;
  }
  return token;
}

const cozucu = new TextDecoder('utf-8', { fatal: true });

function metinOlarak(parca, kesik) {
  if (parca.length === 0) return null;
  try {
    const s = cozucu.decode(parca, { stream: kesik });
    if (kesik) cozucu.decode();
    if (/[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F]/.test(s)) return null;
    return s;
  } catch {
    return null;
  }
}

function ikiliDeger(buf) {
  const boyut = buf.length;
  const kesildi = boyut > IKILI_ONIZLEME;
  const parca = kesildi ? buf.subarray(0, IKILI_ONIZLEME) : buf;
  const o = { __ikili: true, hex: parca.toString('hex').toUpperCase(), boyut, kesildi };
  const m = metinOlarak(parca, kesildi);
  if (m !== null) o.metin = m;
  if (kesildi) o.token = onbellegeKoy(Buffer.from(buf));
  else o.taban64 = buf.toString('base64');
  return o;
}

function aralikMetni(v) {
  if ('years' in v || 'months' in v) {
    const ay = (v.years ?? 0) * 12 + (v.months ?? 0);
    return `${ay < 0 ? '-' : '+'}${String(Math.floor(Math.abs(ay) / 12)).padStart(2, '0')}-${iki(Math.abs(ay) % 12)}`;
  }
  const negatif = [v.days, v.hours, v.minutes, v.seconds, v.fseconds].some((x) => x < 0);
  const m = (x) => Math.abs(x ?? 0);
  return `${negatif ? '-' : '+'}${String(m(v.days)).padStart(2, '0')} ${iki(m(v.hours))}:${iki(m(v.minutes))}:${iki(m(v.seconds))}.${String(m(v.fseconds)).padStart(9, '0').slice(0, 6)}`;
}

function hucre(v, m) {
  if (v === null || v === undefined) return null;
  const tip = m.dbType;
  if (v instanceof Date) {
    if (Number.isNaN(v.getTime())) return null;
    if (tip === oracledb.DB_TYPE_DATE) return tarihMetni(v);
    const fs = Number.isInteger(m.precision) ? m.precision : 6;
    if (tip === oracledb.DB_TYPE_TIMESTAMP_TZ) return `${tarihMetni(v)}${kesir(v, fs)} +00:00`;
    return `${tarihMetni(v)}${kesir(v, fs)}`;
  }
  if (typeof v === 'string') return tip === oracledb.DB_TYPE_NUMBER ? sayiKarari(v) : v;
  if (typeof v === 'number') return Number.isFinite(v) ? v : String(v);
  if (typeof v === 'bigint') return sayiKarari(v.toString());
  if (typeof v === 'boolean') return v;
  if (Buffer.isBuffer(v)) return ikiliDeger(v);
  if (Array.isArray(v)) return v.map((x) => hucre(x, {}));
  if (typeof v === 'object') {
    if ('years' in v || 'days' in v) return aralikMetni(v);
    if (typeof v.toJSON === 'function') return v.toJSON();
    try { return JSON.parse(JSON.stringify(v)); } catch { return String(v); }
  }
  return String(v);
}

function getirmeTipi(m) {
  const t = m.dbType;
  if (t === oracledb.DB_TYPE_NUMBER) return { type: oracledb.STRING };
  if (t === oracledb.DB_TYPE_CLOB || t === oracledb.DB_TYPE_NCLOB) return { type: oracledb.STRING };
  if (t === oracledb.DB_TYPE_BLOB) return { type: oracledb.BUFFER };
  return undefined;
}

// A collection (the lines of the AWR report functions) as one text of its elements joined by line
// feeds: an element is a text, or an object whose one attribute (OUTPUT) holds the line.
function koleksiyonMetni(v) {
  if (!v || typeof v !== 'object' || !v.isCollection) return undefined;
  const ogeler = typeof v.getValues === 'function' ? v.getValues() : v.toJSON();
  const satir = (x) => {
    if (x === null || x === undefined) return '';
    if (typeof x !== 'object') return String(x);
    const j = typeof x.toJSON === 'function' ? x.toJSON() : x;
    const degerler = j && typeof j === 'object' ? Object.values(j) : [j];
    return degerler.length === 1 ? (degerler[0] === null || degerler[0] === undefined ? '' : String(degerler[0])) : JSON.stringify(j);
  };
  return ogeler.map(satir).join('\n');
}

// One converter per column, chosen once per page: text columns hand their strings on as they
// are, NUMBER columns (fetched as text) go straight to the number rule.
function kolonCevirici(m) {
  const t = m.dbType;
  if (t === oracledb.DB_TYPE_NUMBER) return (v) => (typeof v === 'string' ? sayiKarari(v) : hucre(v, m));
  if (t === oracledb.DB_TYPE_VARCHAR || t === oracledb.DB_TYPE_NVARCHAR || t === oracledb.DB_TYPE_CHAR
    || t === oracledb.DB_TYPE_NCHAR || t === oracledb.DB_TYPE_CLOB || t === oracledb.DB_TYPE_NCLOB
    || t === oracledb.DB_TYPE_ROWID) return (v) => (typeof v === 'string' ? v : hucre(v, m));
  if (t === oracledb.DB_TYPE_OBJECT) return (v) => koleksiyonMetni(v) ?? hucre(v, m);
  return (v) => hucre(v, m);
}

// The driver's row objects are the page's own: their cells are converted in place instead of
// building a second object per row. Rows whose column names repeat keep the copy, so that no
// cell is converted twice.
function satirlariCevir(satirlar, meta) {
  if (satirlar.length === 0) return satirlar;
  const adlar = meta.map((m) => m.name);
  const ceviriciler = meta.map(kolonCevirici);
  const k = adlar.length;
  if (new Set(adlar).size !== k) {
    return satirlar.map((s) => {
      const o = {};
      for (let j = 0; j < k; j++) o[adlar[j]] = ceviriciler[j](s[adlar[j]]);
      return o;
    });
  }
  for (let i = 0; i < satirlar.length; i++) {
    const s = satirlar[i];
    for (let j = 0; j < k; j++) {
      const ad = adlar[j];
      s[ad] = ceviriciler[j](s[ad]);
    }
  }
  return satirlar;
}

// ---------------------------------------------------------------------------------------------
// Sessions

class Oturum {
  constructor(ad, baglanti, kimlik) {
    this.ad = ad;
    this.baglanti = baglanti;
    this.kimlik = kimlik; // {sid, serial, inst}
    this.kuyruk = Promise.resolve();
    this.kosan = 0;
    this.onden = 0; // read-aheads running
    this.ondenKesildi = false;
    this.akislar = new Map();
    this.kapandi = false;
    this.kopuk = false;
    this.islem = false;
  }
}

const oturumlar = new Map();
const acilanlar = new Set();
// Sessions whose link was lost while the server may still hold them, by name: reported to the
// next "baglan" of that name.
const yetimler = new Map();

let zamanAsimiMs = 0;

function oturumGerekli(ad) {
  const o = oturumlar.get(ad);
  if (!o) throw baglantiYok(ad);
  return o;
}

function sirala(o, is) {
  const sonuc = o.kuyruk.then(async () => {
    if (o.kapandi) throw baglantiKapatildi(o.ad);
    o.kosan++;
    try {
      return await is();
    } finally {
      o.kosan--;
    }
  });
  o.kuyruk = sonuc.catch(() => {});
  return sonuc;
}

function yetimYap(o) {
  if (o.kimlik?.sid) yetimler.set(o.ad, { ...o.kimlik });
}

// The driver's own check, without a round trip, that the connection is still usable; a dead one
// is released at once so that the session can be opened again.
function saglikDenetle(o) {
  const b = o.baglanti;
  // a link already known to be lost is left for the driver to report, and for "kapat" to release
  if (o.kopuk || typeof b.isHealthy !== 'function' || b.isHealthy()) return;
  oturumlar.delete(o.ad);
  o.kapandi = true;
  yetimYap(o);
  Promise.resolve().then(() => b.close()).catch(() => {});
  // The driver raised nothing: the words are the sidecar's, and carry no driver code that a
  // reader would look up in the driver's documentation.
  const sid = o.kimlik?.sid;
  if (sid) {
    throw new SidecarHatasi(`Connection lost: the link to the database failed its health check (the network may be down), so it was closed on this side; the session on the server (SID ${sid}) may stay open until the network returns`, 'saglik-koptu-sid', [String(sid)], { kopma: true });
  }
  throw new SidecarHatasi('Connection lost: the link to the database failed its health check (the network may be down), so it was closed on this side; the session on the server may stay open until the network returns', 'saglik-koptu', undefined, { kopma: true });
}

// One driver call of a session: errors keep the statement for their position, and a lost link
// marks the session.
async function surucuCagrisi(o, sql, is) {
  try {
    return await is();
  } catch (e) {
    if (e && typeof e === 'object') {
      if (sql !== undefined) e.__sql = sql;
      if (kopmaMi(e)) {
        o.kopuk = true;
        yetimYap(o);
      }
    }
    throw e;
  }
}

function ilkKelime(sql) {
  const s = sql.replace(/^(\s+|--[^\n]*\n?|\/\*[\s\S]*?\*\/)+/, '');
  return (/^[A-Za-z]+/.exec(s)?.[0] ?? '').toUpperCase();
}

// Own record of an open transaction, for drivers that do not report it.
function islemIzle(o, sql) {
  const b = o.baglanti;
  if (typeof b.transactionInProgress === 'boolean') {
    o.islem = b.transactionInProgress;
    return;
  }
  const k = ilkKelime(sql);
  if (['INSERT', 'UPDATE', 'DELETE', 'MERGE', 'LOCK'].includes(k) || /\bFOR\s+UPDATE\b/i.test(sql)) o.islem = true;
  else if (['COMMIT', 'ROLLBACK', 'CREATE', 'ALTER', 'DROP', 'TRUNCATE', 'GRANT', 'REVOKE', 'RENAME', 'COMMENT'].includes(k)) o.islem = false;
}

function uyariNesnesi(w) {
  if (!w) return undefined;
  const derleme = w.code === 'NJS-700' || w.errorNum === 24344;
  return { derleme, mesaj: ilkSatir(w.message) };
}

async function akisiKapat(akis) {
  try { await akis.rs.close(); } catch { /* already closed or the link is gone */ }
}

// Appends without spreading: a spread passes every row as an argument, and a large page then
// overflows the call stack.
function ekle(hedef, gelen) {
  for (const x of gelen) hedef.push(x);
}

// An open result: the converted rows read ahead (`hazir`), then the driver's rows not yet
// converted (`ileri`); `son` once the cursor gave its last row. A fetch the read-ahead made and
// failed leaves its error (`ondenHata`) for the next read that needs the driver.
function yeniAkis(rs) {
  return { rs, meta: rs.metaData, hazir: [], ileri: [], son: false, ondenHata: null };
}

// Fills the rows ahead up to `hedef` (or the end of the cursor). What was fetched stays ahead of
// the cursor when a later fetch fails, so a page that failed can be asked for again without
// losing any row.
async function doldur(akis, hedef) {
  while (!akis.son && akis.hazir.length + akis.ileri.length < hedef) {
    if (akis.ondenHata) {
      const e = akis.ondenHata;
      akis.ondenHata = null;
      throw e;
    }
    const gelen = await akis.rs.getRows(hedef - akis.hazir.length - akis.ileri.length);
    if (gelen.length === 0) akis.son = true;
    else ekle(akis.ileri, gelen);
  }
}

async function akistanOku(akis, n) {
  const adet = Math.max(0, n);
  // one row more than the page, so that the reply can say whether more rows follow
  if (adet > 0) await doldur(akis, adet + 1);
  const hazir = akis.hazir.splice(0, adet);
  const ham = akis.ileri.splice(0, adet - hazir.length);
  const bitti = akis.son && akis.hazir.length === 0 && akis.ileri.length === 0;
  if (bitti) await akisiKapat(akis);
  const cevrilen = satirlariCevir(ham, akis.meta);
  if (hazir.length === 0) return { satirlar: cevrilen, bitti };
  ekle(hazir, cevrilen);
  return { satirlar: hazir, bitti };
}

// Every row of a result, fetched `blok` rows at a time.
async function hepsiniOku(akis, blok) {
  const ham = akis.ileri.splice(0);
  while (!akis.son) {
    const gelen = await akis.rs.getRows(blok);
    if (gelen.length === 0) akis.son = true;
    else ekle(ham, gelen);
  }
  await akisiKapat(akis);
  return { satirlar: satirlariCevir(ham, akis.meta), bitti: true };
}

// Above this many rows a page is not read ahead: the rows would sit in memory twice.
const ONDEN_SINIRI = 10000;

async function ondenKes(o) {
  o.ondenKesildi = true;
  try { await o.baglanti.break(); } catch { /* the fetch ends anyway */ }
}

// After a page that did not end the result, the next page of the same size is fetched and
// converted in the session's queue while the client works on this one. It does not count as a
// running call: a cancel has nothing of the user's to break, and the next call of the session
// waits for it as for any call before it.
function ondenOku(o, anahtar, akis, n) {
  if (n <= 0 || n > ONDEN_SINIRI) return;
  // after the reply of this page has gone out: a driver whose fetch does not wait on the network
  // would otherwise run the whole read-ahead before the reply is written
  o.kuyruk = o.kuyruk.then(() => new Promise((r) => setImmediate(r))).then(async () => {
    if (o.kapandi || o.kopuk || o.akislar.get(anahtar) !== akis) return;
    o.onden++;
    o.ondenKesildi = false;
    try {
      await surucuCagrisi(o, undefined, () => doldur(akis, n + 1));
      ekle(akis.hazir, satirlariCevir(akis.ileri.splice(0), akis.meta));
    } catch (e) {
      // a read-ahead broken off by a cancel or a close is no failure of the user's: the next page
      // fetches again
      if (!o.ondenKesildi) akis.ondenHata = e;
    } finally {
      o.onden--;
    }
  });
}

function akisAnahtari(p) {
  return typeof p?.akis === 'string' ? p.akis : '';
}

// Runs a statement and opens its result (a query's rows, or an OUT ref cursor's).
async function calistir(o, sql, degiskenler, { tampon, cagriZamanAsimi }) {
  const { binds, imlec } = bindleriHazirla(degiskenler, sql);
  o.baglanti.callTimeout = cagriZamanAsimi > 0 ? cagriZamanAsimi : 0;
  const r = await surucuCagrisi(o, sql, () => o.baglanti.execute(sql, binds, {
    outFormat: oracledb.OUT_FORMAT_OBJECT,
    resultSet: true,
    fetchArraySize: tampon > 0 ? tampon : 100,
    fetchTypeHandler: getirmeTipi,
  }));
  islemIzle(o, sql);
  let rs = r.resultSet ?? (imlec ? r.outBinds?.[imlec] : undefined) ?? r.implicitResults?.[0];
  if (rs && !rs.metaData) rs = undefined;
  return { r, rs };
}

function kolonBilgisi(meta) {
  return { kolonlar: meta.map((m) => m.name), tipler: meta.map((m) => m.dbTypeName ?? m.dbType?.columnTypeName ?? '') };
}

// ---------------------------------------------------------------------------------------------
// Methods

const KIMLIK_SQL = "SELECT SYS_CONTEXT('USERENV','DB_NAME') AS db, SYS_CONTEXT('USERENV','SESSION_USER') AS kul, "
  + "SYS_CONTEXT('USERENV','SERVER_HOST') AS sunucu, SYS_CONTEXT('USERENV','SID') AS sid, "
  + "SYS_CONTEXT('USERENV','INSTANCE') AS inst FROM dual";
const SERI_SQL = "SELECT serial# AS serial FROM v$session WHERE sid = SYS_CONTEXT('USERENV','SID')";

function pozitif(v) {
  const n = Number(v);
  return Number.isSafeInteger(n) && n > 0 ? n : null;
}

async function baglan(p) {
  const ad = metin(p, 'ad');
  if (oturumlar.has(ad) || acilanlar.has(ad)) throw new SidecarHatasi(`'${ad}' is already connected`, 'zaten-bagli', [ad]);
  acilanlar.add(ad);
  try {
    const ayar = {
      user: metin(p, 'kullanici'),
      password: metin(p, 'sifre'),
      connectString: metin(p, 'baglantiDizesi'),
    };
    const rol = String(p.rol ?? 'normal').toLowerCase();
    if (rol === 'sysdba') ayar.privilege = oracledb.SYSDBA;
    else if (rol === 'sysoper') ayar.privilege = oracledb.SYSOPER;
    const yeni = metin(p, 'yeniSifre', { secimli: true });
    if (yeni !== undefined && yeni !== '') ayar.newPassword = yeni;
    oturumBolgesiniAyarla();
    const b = await oracledb.getConnection(ayar);
    let kimlik;
    let db;
    try {
      b.clientId = ad;
      b.module = MODUL;
      const r = await b.execute(KIMLIK_SQL, {}, { outFormat: oracledb.OUT_FORMAT_OBJECT });
      const s = r.rows?.[0] ?? {};
      let serial = null;
      try {
        const r2 = await b.execute(SERI_SQL, {}, { outFormat: oracledb.OUT_FORMAT_OBJECT });
        serial = pozitif(r2.rows?.[0]?.SERIAL);
      } catch {
        // without access to v$session the serial stays unknown
      }
      kimlik = { sid: pozitif(s.SID), serial, inst: s.INST === null || s.INST === undefined ? null : String(s.INST) };
      db = { DB: s.DB ?? null, KUL: s.KUL ?? null, SUNUCU: s.SUNUCU ?? null, SID: kimlik.sid };
    } catch (e) {
      await b.close().catch(() => {});
      throw e;
    }
    const o = new Oturum(ad, b, kimlik);
    oturumlar.set(ad, o);
    const sonuc = { db, uyari: b.warning ? ilkSatir(b.warning.message) : null };
    const eski = yetimler.get(ad);
    if (eski) {
      sonuc.eskiOturum = { sid: eski.sid, serial: eski.serial, inst: eski.inst, yetim: true };
      yetimler.delete(ad);
    }
    return sonuc;
  } finally {
    acilanlar.delete(ad);
  }
}

async function kapatIc(o, kopuk) {
  oturumlar.delete(o.ad);
  o.kapandi = true;
  const sid = o.kimlik?.sid ?? null;
  if (kopuk || o.kopuk) {
    // a dead link cannot log off: release the client side without waiting for the server
    yetimYap(o);
    await Promise.race([o.baglanti.close().catch(() => {}), new Promise((r) => setTimeout(r, 2000).unref())]);
    return { kapandi: true, sid };
  }
  if (o.kosan > 0) {
    try { await o.baglanti.break(); } catch { /* the call ends anyway */ }
  } else if (o.onden > 0) {
    await ondenKes(o);
  }
  await o.kuyruk;
  for (const akis of o.akislar.values()) await akisiKapat(akis);
  o.akislar.clear();
  try {
    await o.baglanti.close();
  } catch (e) {
    if (kopmaMi(e)) yetimYap(o);
  }
  return { kapandi: true, sid };
}

async function kapat(p) {
  const ad = metin(p, 'ad');
  const o = oturumlar.get(ad);
  if (!o) return { kapandi: false, sid: null };
  return kapatIc(o, p.kopuk === true);
}

// Suffixes in `haric` keep the sessions named by them: "is" keeps "::is12", "export" keeps
// "::export3" (and the bare suffix itself).
async function kapatAile(p) {
  const ad = metin(p, 'ad');
  const haric = Array.isArray(p.haric) ? p.haric.filter((h) => typeof h === 'string') : [];
  const korunur = (ek) => haric.some((h) => ek === h || (ek.startsWith(h) && /^\d+$/.test(ek.slice(h.length))));
  const hedefler = [...oturumlar.values()].filter((o) => o.ad === ad || (o.ad.startsWith(`${ad}::`) && !korunur(o.ad.slice(ad.length + 2))));
  await Promise.all(hedefler.map((o) => kapatIc(o, false)));
  return { kapananlar: hedefler.map((o) => o.ad) };
}

async function sifreDegistir(p) {
  oturumBolgesiniAyarla();
  const b = await oracledb.getConnection({
    user: metin(p, 'kullanici'),
    password: metin(p, 'sifre'),
    newPassword: metin(p, 'yeniSifre'),
    connectString: metin(p, 'baglantiDizesi'),
  });
  await b.close().catch(() => {});
  return null;
}

function durum() {
  return {
    baglantilar: [...oturumlar.keys()],
    kosan: [...oturumlar.values()].filter((o) => o.kosan > 0).map((o) => o.ad),
  };
}

async function sorgula(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  const sql = metin(p, 'sql');
  return sirala(o, async () => {
    saglikDenetle(o);
    // 0 asks for every row (read in blocks of `tampon`); a negative or missing limit is 1000
    const istenen = tamsayi(p, 'maxSatir', 1000);
    const maxSatir = istenen === 0 ? 0 : istenen > 0 ? istenen : 1000;
    const tampon = tamsayi(p, 'tampon', 0);
    const bas = performance.now();
    const { r, rs } = await calistir(o, sql, p.degiskenler, { tampon, cagriZamanAsimi: tamsayi(p, 'zamanAsimiMs', 0) });
    const uyari = uyariNesnesi(r.warning);
    if (!rs) {
      const sonuc = { kolonlar: [], tipler: [], satirlar: [], bitti: true, etkilenen: r.rowsAffected ?? null, sureMs: Math.round(performance.now() - bas) };
      if (uyari) sonuc.uyari = uyari;
      return sonuc;
    }
    const akis = yeniAkis(rs);
    try {
      const { satirlar, bitti } = await surucuCagrisi(o, undefined, () => (maxSatir === 0 ? hepsiniOku(akis, tampon > 0 ? tampon : 100) : akistanOku(akis, maxSatir)));
      const sonuc = { ...kolonBilgisi(akis.meta), satirlar, bitti, etkilenen: null, sureMs: Math.round(performance.now() - bas) };
      if (uyari) sonuc.uyari = uyari;
      return sonuc;
    } finally {
      await akisiKapat(akis);
    }
  });
}

async function sorgulaAkisli(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  const sql = metin(p, 'sql');
  const anahtar = akisAnahtari(p);
  return sirala(o, async () => {
    saglikDenetle(o);
    const onceki = o.akislar.get(anahtar);
    if (onceki) { o.akislar.delete(anahtar); await akisiKapat(onceki); }
    const bas = performance.now();
    const { r, rs } = await calistir(o, sql, p.degiskenler, { tampon: tamsayi(p, 'tampon', 0), cagriZamanAsimi: zamanAsimiMs });
    const uyari = uyariNesnesi(r.warning);
    if (!rs) {
      const sonuc = { kolonlar: [], tipler: [], satirlar: [], bitti: true, sonucVarMi: false, etkilenen: r.rowsAffected ?? null, sureMs: Math.round(performance.now() - bas) };
      if (uyari) sonuc.uyari = uyari;
      return sonuc;
    }
    const akis = yeniAkis(rs);
    let okunan;
    try {
      okunan = await surucuCagrisi(o, undefined, () => akistanOku(akis, tamsayi(p, 'ilk', 500)));
    } catch (e) {
      await akisiKapat(akis);
      throw e;
    }
    const { satirlar, bitti } = okunan;
    if (!bitti) {
      o.akislar.set(anahtar, akis);
      ondenOku(o, anahtar, akis, tamsayi(p, 'ilk', 500));
    }
    const sonuc = { ...kolonBilgisi(akis.meta), satirlar, bitti, sonucVarMi: true, etkilenen: null, sureMs: Math.round(performance.now() - bas) };
    if (uyari) sonuc.uyari = uyari;
    return sonuc;
  });
}

async function devamOku(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  const anahtar = akisAnahtari(p);
  return sirala(o, async () => {
    const akis = o.akislar.get(anahtar);
    if (!akis) throw new SidecarHatasi(`no open result set on session ${o.ad}`);
    saglikDenetle(o);
    o.baglanti.callTimeout = zamanAsimiMs > 0 ? zamanAsimiMs : 0;
    try {
      const sonuc = await surucuCagrisi(o, undefined, () => akistanOku(akis, tamsayi(p, 'adet', 500)));
      if (sonuc.bitti) o.akislar.delete(anahtar);
      else ondenOku(o, anahtar, akis, tamsayi(p, 'adet', 500));
      return sonuc;
    } catch (e) {
      // A failed page keeps its result set for the next request; only a lost link ends it.
      if (o.kopuk) {
        o.akislar.delete(anahtar);
        await akisiKapat(akis);
      }
      throw e;
    }
  });
}

async function akisKapat(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  const anahtar = akisAnahtari(p);
  return sirala(o, async () => {
    const akis = o.akislar.get(anahtar);
    if (akis) { o.akislar.delete(anahtar); await akisiKapat(akis); }
    return null;
  });
}

async function plsql(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  const sql = metin(p, 'sql');
  return sirala(o, async () => {
    saglikDenetle(o);
    const binds = {};
    const girdiler = p.girdiler && typeof p.girdiler === 'object' ? p.girdiler : {};
    for (const [ad, v] of Object.entries(girdiler)) binds[ad] = v === undefined ? null : v;
    const ciktilar = p.ciktilar && typeof p.ciktilar === 'object' ? p.ciktilar : {};
    // "metin" takes a character large object whole (an advisor's report runs to megabytes): a
    // string bind would stop at 32767 bytes.
    for (const [ad, tip] of Object.entries(ciktilar)) {
      binds[ad] = tip === 'sayi'
        ? { dir: oracledb.BIND_OUT, type: oracledb.NUMBER }
        : { dir: oracledb.BIND_OUT, type: oracledb.CLOB };
    }
    const t = tamsayi(p, 'zamanAsimiMs', 0);
    o.baglanti.callTimeout = t > 0 ? t : 0;
    const r = await surucuCagrisi(o, sql, () => o.baglanti.execute(sql, binds, {}));
    islemIzle(o, sql);
    const sonuc = {};
    for (const ad of Object.keys(ciktilar)) {
      let v = r.outBinds?.[ad];
      if (v && typeof v === 'object' && typeof v.getData === 'function') {
        const lob = v;
        try {
          v = await surucuCagrisi(o, undefined, () => lob.getData());
        } finally {
          lob.destroy();
        }
      }
      sonuc[ad] = v === undefined ? null : typeof v === 'number' ? (Number.isFinite(v) ? v : String(v)) : v;
    }
    return { ciktilar: sonuc };
  });
}

async function iptal(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  if (o.kosan === 0) {
    // Nothing of the user's runs, but a slow read-ahead may hold the session: it is broken off so
    // that what waits behind it can start.
    if (o.onden > 0) await ondenKes(o);
    return { durum: 'bosta' };
  }
  await o.baglanti.break();
  return { durum: 'kesildi' };
}

function islemYap(ad, islem) {
  const o = oturumGerekli(ad);
  return sirala(o, async () => {
    saglikDenetle(o);
    await surucuCagrisi(o, undefined, () => (islem === 'commit' ? o.baglanti.commit() : o.baglanti.rollback()));
    o.islem = false;
    return null;
  });
}

async function ciktiAc(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  return sirala(o, async () => {
    saglikDenetle(o);
    o.baglanti.callTimeout = 0;
    await surucuCagrisi(o, undefined, () => o.baglanti.execute('BEGIN DBMS_OUTPUT.ENABLE(NULL); END;'));
    return null;
  });
}

const CIKTI_PARCA = 1000;

// The statement the session ran last, as V$SESSION names it: asked before GET_LINES, whose own
// block would otherwise be the session's last cursor. Null when the session cannot read
// V$SESSION (its serial was unreadable at connect too) or the view names none.
const SON_IMLEC_SQL = "SELECT prev_sql_id AS sql_id, prev_child_number AS cocuk FROM v$session "
  + "WHERE sid = SYS_CONTEXT('USERENV','SID')";

async function sonImlec(o) {
  if (o.kimlik?.serial === null || o.kimlik?.serial === undefined) return null;
  try {
    const r = await surucuCagrisi(o, SON_IMLEC_SQL, () => o.baglanti.execute(SON_IMLEC_SQL, {}, { outFormat: oracledb.OUT_FORMAT_OBJECT }));
    const s = r.rows?.[0];
    if (!s || typeof s.SQL_ID !== 'string' || s.SQL_ID === '') return null;
    const cocuk = Number(s.COCUK);
    return { sqlId: s.SQL_ID, cocuk: Number.isInteger(cocuk) && cocuk >= 0 ? cocuk : null };
  } catch (e) {
    if (o.kopuk) throw e;
    return null;
  }
}

async function ciktiOku(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  return sirala(o, async () => {
    saglikDenetle(o);
    o.baglanti.callTimeout = 0;
    const imlec = p?.imlec === true ? await sonImlec(o) : undefined;
    const satirlar = [];
    for (;;) {
      const r = await surucuCagrisi(o, undefined, () => o.baglanti.execute('BEGIN DBMS_OUTPUT.GET_LINES(:satirlar, :adet); END;', {
        satirlar: { dir: oracledb.BIND_OUT, type: oracledb.STRING, maxArraySize: CIKTI_PARCA, maxSize: 32767 },
        adet: { dir: oracledb.BIND_INOUT, type: oracledb.NUMBER, val: CIKTI_PARCA },
      }));
      const gelen = r.outBinds?.satirlar ?? [];
      for (const s of gelen) satirlar.push(s ?? '');
      if (gelen.length < CIKTI_PARCA) break;
    }
    return imlec === undefined ? { satirlar } : { satirlar, imlec };
  });
}

function bicimMetni(s) {
  return `'${s.replace(/'/g, "''")}'`;
}

async function nlsAyarla(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  const tarih = typeof p.tarih === 'string' ? p.tarih : '';
  const zaman = typeof p.zaman === 'string' ? p.zaman : '';
  return sirala(o, async () => {
    saglikDenetle(o);
    const parca = [];
    if (tarih !== '') parca.push(`NLS_DATE_FORMAT = ${bicimMetni(tarih)}`);
    if (zaman !== '') parca.push(`NLS_TIMESTAMP_FORMAT = ${bicimMetni(zaman)}`);
    if (parca.length === 0) return null;
    const sql = `ALTER SESSION SET ${parca.join(' ')}`;
    o.baglanti.callTimeout = 0;
    await surucuCagrisi(o, sql, () => o.baglanti.execute(sql));
    return null;
  });
}

const INDEKS_SQL = "SELECT owner AS sahip, object_id AS no FROM all_objects WHERE object_type = 'INDEX' "
  + 'AND object_name = :indeks AND (:sahip IS NULL OR owner = :sahip) '
  + "ORDER BY CASE WHEN owner = SYS_CONTEXT('USERENV','CURRENT_SCHEMA') THEN 0 ELSE 1 END";
// 0x100: being built online, 0x200: being rebuilt online — an interrupted build leaves either.
const BAYRAK_SQL = 'SELECT BITAND(flags, 768) AS bayrak FROM sys.ind$ WHERE obj# = :no';

async function onlineIndeksIzi(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  const indeks = metin(p, 'indeks');
  const sahip = typeof p.owner === 'string' ? p.owner : null;
  return sirala(o, async () => {
    saglikDenetle(o);
    o.baglanti.callTimeout = 0;
    const r = await surucuCagrisi(o, INDEKS_SQL, () => o.baglanti.execute(INDEKS_SQL, { indeks, sahip }, { outFormat: oracledb.OUT_FORMAT_OBJECT }));
    const satir = r.rows?.[0];
    if (!satir) return { var: false };
    const sonuc = { var: true, owner: satir.SAHIP };
    try {
      const b = await o.baglanti.execute(BAYRAK_SQL, { no: satir.NO }, { outFormat: oracledb.OUT_FORMAT_OBJECT });
      const bayrak = b.rows?.[0]?.BAYRAK;
      sonuc.onlineBayrak = bayrak !== undefined && bayrak !== null && Number(bayrak) !== 0;
    } catch {
      // the flag lives in a SYS table that not every user may read
    }
    return sonuc;
  });
}

function islemliOturumlar(p) {
  const onek = typeof p?.onek === 'string' ? p.onek : '';
  const islemli = [];
  const kopuk = new Set();
  for (const o of oturumlar.values()) {
    if (!o.ad.startsWith(onek)) continue;
    if (o.kopuk) { kopuk.add(o.ad); continue; }
    const b = o.baglanti;
    const var_ = typeof b.transactionInProgress === 'boolean' ? b.transactionInProgress : o.islem;
    if (var_) islemli.push(o.ad);
  }
  for (const ad of yetimler.keys()) if (ad.startsWith(onek)) kopuk.add(ad);
  return { islemli, kopuk: [...kopuk] };
}

// The bytes of a binary cell as the rows give it back (the form a query's rows carry it in):
// the whole Base64, the held whole value of a truncated one, or its hex when that is whole;
// null when the whole value cannot be had, rather than inserting a part of it.
function ikiliHucreBaytlari(v) {
  let b = null;
  if (typeof v.taban64 === 'string') {
    if (v.taban64.length % 4 === 0 && /^[A-Za-z0-9+/]*={0,2}$/.test(v.taban64)) b = Buffer.from(v.taban64, 'base64');
  } else if (v.kesildi === true) {
    b = typeof v.token === 'string' ? (onbellek.get(v.token) ?? null) : null;
  } else if (typeof v.hex === 'string' && /^(?:[0-9A-Fa-f]{2})*$/.test(v.hex)) {
    b = Buffer.from(v.hex, 'hex');
  }
  if (b && Number.isInteger(v.boyut) && v.boyut !== b.length) return null;
  return b;
}

const ikiliHucreMi = (v) => v !== null && typeof v === 'object' && v.__ikili === true;

// Rows for the batch insert with their binary cells as bytes, which the driver binds as RAW/BLOB;
// the rows as they came when none has one.
function topluSatirlar(satirlar) {
  if (!satirlar.some((r) => Array.isArray(r) && r.some(ikiliHucreMi))) return satirlar;
  return satirlar.map((r, i) => {
    if (!Array.isArray(r) || !r.some(ikiliHucreMi)) return r;
    return r.map((v, j) => {
      if (!ikiliHucreMi(v)) return v;
      const b = ikiliHucreBaytlari(v);
      // Oracle stores a value of no bytes as NULL
      if (b) return b.length === 0 ? null : b;
      const mesaj = `the binary value of bind :${j + 1} is not whole`;
      throw new SidecarHatasi(`${mesaj} (row ${i + 1})`, 'toplu-satir', [mesaj, i + 1]);
    });
  });
}

async function topluEkle(p) {
  const o = oturumGerekli(metin(p, 'ad'));
  const sql = metin(p, 'sql');
  const satirlar = topluSatirlar(Array.isArray(p.satirlar) ? p.satirlar : []);
  return sirala(o, async () => {
    saglikDenetle(o);
    const bas = performance.now();
    if (satirlar.length === 0) return { eklenen: 0, sureMs: 0 };
    o.baglanti.callTimeout = 0;
    let r;
    try {
      r = await surucuCagrisi(o, sql, () => o.baglanti.executeMany(sql, satirlar, { batchErrors: true, autoCommit: false }));
    } catch (e) {
      if (!o.kopuk) await o.baglanti.rollback().catch(() => {});
      throw e;
    }
    if (r.batchErrors?.length) {
      const ilk = r.batchErrors.reduce((a, b) => (b.offset < a.offset ? b : a));
      await o.baglanti.rollback().catch(() => {});
      const mesaj = ilkSatir(ilk.message);
      throw new SidecarHatasi(`${mesaj} (row ${ilk.offset + 1})`, 'toplu-satir', [mesaj, ilk.offset + 1]);
    }
    await surucuCagrisi(o, undefined, () => o.baglanti.commit());
    o.islem = false;
    return { eklenen: r.rowsAffected ?? satirlar.length, sureMs: Math.round(performance.now() - bas) };
  });
}

function ping() {
  return {
    surum: oracledb.versionString,
    thin: oracledb.thin,
    istemciSurumu: oracledb.thin ? null : (oracledb.oracleClientVersionString ?? null),
    thickHata,
  };
}

function zamanAsimi(p) {
  const ms = p?.ms;
  zamanAsimiMs = Number.isSafeInteger(ms) && ms >= 0 ? ms : 0;
  return null;
}

function ikiliTamOku(p) {
  const token = typeof p?.token === 'string' ? p.token : '';
  const b = onbellek.get(token);
  if (!b) throw new SidecarHatasi('the BLOB is no longer held in memory — run the query again to save it', 'blob-onbellek-yok');
  return { taban64: b.toString('base64') };
}

const METODLAR = {
  baglan,
  kapat,
  kapatAile,
  sifreDegistir,
  durum,
  sorgula,
  sorgulaAkisli,
  devamOku,
  akisKapat,
  plsql,
  iptal,
  tamamla: (p) => islemYap(metin(p, 'ad'), 'commit'),
  gerial: (p) => islemYap(metin(p, 'ad'), 'rollback'),
  ciktiAc,
  ciktiOku,
  nlsAyarla,
  onlineIndeksIzi,
  islemliOturumlar,
  topluEkle,
  ping,
  zamanAsimi,
  ikiliTamOku,
};

// ---------------------------------------------------------------------------------------------
// The line protocol

function yanitla(nesne) {
  process.stdout.write(`${JSON.stringify(nesne)}\n`);
}

// An error quotes at most this many characters of what a request gave (a name can be megabytes
// long), cut before a character that would not fit whole, "…" where it was cut.
const ALINTI = 200;
function alinti(metin) {
  if (metin.length <= ALINTI) return metin;
  const n = /[\uD800-\uDBFF]/.test(metin[ALINTI - 1]) ? ALINTI - 1 : ALINTI;
  return `${metin.slice(0, n)}…`;
}

// The method a request named, as its error shows it: a value too deeply nested to write again
// is shown by its type.
function metodAdi(metod) {
  if (typeof metod === 'string') return alinti(metod);
  try {
    return alinti(JSON.stringify(metod ?? null));
  } catch {
    return Array.isArray(metod) ? 'array' : typeof metod;
  }
}

async function isle(satir) {
  if (satir.trim() === '') return;
  let istek;
  try {
    istek = JSON.parse(satir);
  } catch (e) {
    // an id that can still be read lets the waiting caller fail now instead of at its time-out
    const id = Number(/"id"\s*:\s*(\d+)/.exec(satir)?.[1] ?? 0);
    yanitla({ id: Number.isSafeInteger(id) ? id : 0, hata: `malformed JSON: ${alinti(String(e.message))}`, kod: 'bozuk-json', tur: 'diger' });
    return;
  }
  if (!istek || typeof istek !== 'object' || Array.isArray(istek)) {
    yanitla({ id: 0, hata: 'malformed JSON: the request is not an object', kod: 'bozuk-json', tur: 'diger' });
    return;
  }
  const id = Number.isSafeInteger(istek.id) && istek.id >= 0 ? istek.id : 0;
  const metod = istek.metod;
  const is = typeof metod === 'string' && Object.hasOwn(METODLAR, metod) ? METODLAR[metod] : null;
  if (!is) {
    const ad = metodAdi(metod);
    yanitla({ id, hata: `unknown method: ${ad}`, kod: 'bilinmeyen-metod', param: [ad], tur: 'diger' });
    return;
  }
  try {
    const sonuc = await is(istek.params ?? {});
    yanitla({ id, sonuc: sonuc === undefined ? null : sonuc });
  } catch (e) {
    yanitla({ id, ...hataYaniti(e) });
  }
}

// A write to a pipe whose reader has gone fails as an error event of its stream. Unheard, it
// became an uncaught exception, whose report to the broken log failed again, and so on for ever:
// a sidecar whose back end had died spun on one core and never logged its sessions off. A broken
// log is given up; broken replies mean the back end has gone.
let gunlukKirik = false;
process.stderr.on('error', () => { gunlukKirik = true; });
const gunlugeYaz = (metin) => { if (!gunlukKirik) process.stderr.write(metin); };

process.on('uncaughtException', (e) => {
  gunlugeYaz(`[sidecar] beklenmeyen hata: ${e?.stack ?? e}\n`);
});
process.on('unhandledRejection', (e) => {
  gunlugeYaz(`[sidecar] yakalanmamış ret: ${e?.stack ?? e}\n`);
});

// the back end has gone: log off every session, but do not hang on a dead link
let kapaniyor = false;
async function arkaUcGitti() {
  if (kapaniyor) return;
  kapaniyor = true;
  const hepsi = [...oturumlar.values()].map((o) => kapatIc(o, false).catch(() => {}));
  await Promise.race([Promise.all(hepsi), new Promise((r) => setTimeout(r, 5000).unref())]);
  process.exit(0);
}
process.stdout.on('error', () => { void arkaUcGitti(); });

const girdi = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
girdi.on('line', (satir) => { isle(satir); });
girdi.on('close', () => { void arkaUcGitti(); });

gunlugeYaz(`[sidecar] hazır: node-oracledb ${oracledb.versionString} (${oracledb.thin ? 'thin' : 'thick'})\n`);
