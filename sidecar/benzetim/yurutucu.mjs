// Runs one statement in a server session: queries, DML with Oracle's transaction rules, the DDL
// subset, session and system commands, and PL/SQL blocks (through plsql.mjs). Answers carry
// Oracle's error codes and positions.

import {
  sozcukle, anlamli, kelimeMi, opMu, adi, kapanisBul, derinlikler, bolumle,
} from './sozcuk.mjs';
import { cevir, adinYeri } from './ceviri.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tipCoz } from './tipler.mjs';
import { tarihCoz, tarihOku, tarihMetni } from './bicim.mjs';
import { metadataHazirla } from './metadata.mjs';
import { awrHazirla, konteynerDegistir } from './awr.mjs';
import { SOZLUK, nesneEkle, kisitIndeksleriniKaydet } from './sunucu.mjs';
import { blokYurut } from './plsql.mjs';
import { pinBekle, derlenenBirim } from './kutuphane.mjs';
import { kilitAl, kilitleriBirak, kilitYan, satirSorgusu, kayitNoktasi, kayitNoktasinaDon } from './kilit.mjs';
import { ondalikOku, saklanabilirSayi, hassasiyeteSigdir } from './ondalik.mjs';
import { diziSecenekleri, diziOlustur } from './dizi.mjs';
import { tabloKisitlari, sistemAdi } from './kisitlar.mjs';
import { esAnlamliOlustur, esAnlamliDusur, esAnlamlilariCoz } from './esanlamli.mjs';
import {
  mesgulMu, katmanVar, katmanAc, katmaniYaz, katmaniAt, katmanNoktasi, katmanNoktasinaDon,
} from './katman.mjs';
import { yazarak } from './anahtar_kilidi.mjs';
import { yerlesikIslevMi, yerlesikSabitMi } from './yerlesik.mjs';
import { lobKarsilastirmasi } from './lob_kosulu.mjs';
import { aciklaPlan } from './plan.mjs';
import { istatistikArtir } from './dba_gorunumleri.mjs';
import { ayristirmaSay } from './sistem_istatistik.mjs';
import { imlecBasla, imlecBirak, imlecBitir, sqlAlaniniYenile, xplanSorgusu, SQL_ALANI_SORGUSU } from './sql_alani.mjs';
import { alterDerle, birimiDerle, derlemeAlteriMi, kaynakDegisti, plsqlAyarla } from './derleme.mjs';
import { imlecAc, kendiOturumKolonlari } from './imlec.mjs';
import {
  kisitEkle, kolonEkle, kolonDegistir, indeksSecenekleri, indeksOgeleri, indeksAyrintisiYaz, tablespaceDenetle, tablespaceYaz,
  tetikleyiciBasligi, tetikleyiciKosulunuYaz, diziDegistir, dusurulenleriTemizle,
} from './tablo_degisimi.mjs';
import { kullaniciOlustur, parolaZamani, rolOlustur, sistemYetkisi } from './hesaplar.mjs';
import { adAlanindaVarMi } from './ek_nesneler.mjs';
import { copeAt, geriGetir, temizle, bindeyseReddet, copDmlReddet } from './cop_kutusu.mjs';
import { mviewOlustur, dbLinkOlustur, dizinOlustur, dizinYetkisi } from './ek_nesneler.mjs';
import { triggerKaydet, tabloIzleriniSil, tabloIzleriniTasi, nesneYetkisi } from './tablo_sozlugu.mjs';
import { kisitDurumunuDegistir, tabloDusmedenOnce } from './kisit_durumu.mjs';
import { BAGIMLILIK_SORGUSU, bagimliliklariYenile, bilinmeyeniReddet } from './bagimlilik.mjs';
import { gorunumSorgusu } from './gorunum.mjs';
import { bosOlabilirler } from './kolon_bosluk.mjs';
import { tabloMesgulse, indeksTablosuMesgulse } from './tablo_kilidi.mjs';
import { yetkiNesliArtir } from './nesne_yetkileri.mjs';
import { cozulmeyenAdlar } from './kaynak_adlari.mjs';
import { adlariDenetle } from './ad_cozumu.mjs';
import { tetikliyseReddet } from './tetik_denetimi.mjs';
import { TETIK_KOLON_SORGUSU, tetikKolonlariniYenile } from './tetik_kolonlari.mjs';

export function bekle(ms, sinyal) {
  return new Promise((coz, reddet) => {
    if (sinyal?.aborted) { reddet(sinyal.reason); return; }
    const zaman = setTimeout(() => { sinyal?.removeEventListener('abort', iptal); coz(); }, ms);
    const iptal = () => { clearTimeout(zaman); reddet(sinyal.reason); };
    sinyal?.addEventListener('abort', iptal, { once: true });
  });
}


// ---------------------------------------------------------------------------------------------
// binds

function sqliteDegeri(v) {
  if (v === undefined || v === null) return null;
  if (v === '') return null;
  if (typeof v === 'boolean') return v ? 1 : 0;
  if (v instanceof Date) {
    const ms = v.getMilliseconds();
    const t = { yil: v.getFullYear(), ay: v.getMonth() + 1, gun: v.getDate(), saat: v.getHours(), dakika: v.getMinutes(), saniye: v.getSeconds(), kesir: String(ms).padStart(3, '0'), tzs: null };
    return tarihMetni(t, ms ? 6 : null);
  }
  if (typeof v === 'number' && !Number.isFinite(v)) return null;
  return v;
}

// Oracle binds (object by name, or array by position) as a map from upper-case name to
// {deger, cikis, tip, maxArraySize}.
export function bindleriCoz(binds, adlar) {
  const sonuc = new Map();
  const ekle = (ad, b) => {
    if (b !== null && typeof b === 'object' && !(b instanceof Date) && !Buffer.isBuffer(b) && !Array.isArray(b)) {
      sonuc.set(ad, { deger: b.val, cikis: b.dir === 3003 || b.dir === 3002, giris: b.dir !== 3003, tip: b.type, maxArraySize: b.maxArraySize });
    } else {
      sonuc.set(ad, { deger: b, cikis: false, giris: true });
    }
  };
  if (Array.isArray(binds)) {
    if (binds.length > adlar.length) throw oraHatasi(1036);
    binds.forEach((b, i) => ekle(adlar[i], b));
  } else if (binds && typeof binds === 'object') {
    for (const [ad, b] of Object.entries(binds)) {
      const buyuk = ad.startsWith('"') ? ad.slice(1, -1) : ad.toUpperCase();
      ekle(buyuk, b);
    }
  }
  return sonuc;
}

function parametreler(ceviri, bindler, { fazlaSerbest = false } = {}) {
  const p = {};
  ceviri.bindler.forEach((ad, i) => {
    if (!bindler.has(ad)) throw oraHatasi(1008);
    p[`B${i}`] = sqliteDegeri(bindler.get(ad).deger);
  });
  if (!fazlaSerbest) {
    for (const ad of bindler.keys()) if (!ceviri.bindler.includes(ad)) throw oraHatasi(1036);
  }
  return p;
}

// ---------------------------------------------------------------------------------------------
// SQLite errors to Oracle's

// The name of the unique or primary-key constraint SQLite reports broken, by its columns; a
// unique index made with CREATE UNIQUE INDEX is named by itself.
function kisit(o, sema, tablo, kolonlar) {
  const ayni = (a, b) => a.length === b.length && a.every((x) => b.includes(x));
  try {
    const sql = o.db.prepare(`SELECT sql FROM "${sema}".sqlite_master WHERE type = 'table' AND name = ?`).get(tablo)?.sql ?? '';
    const k = tabloKisitlari(sql, tablo).find((x) => (x.tur === 'P' || x.tur === 'U') && ayni(x.kolonlar, kolonlar));
    if (k) return `${sema}.${k.ad}`;
    for (const i of o.db.prepare('SELECT name FROM pragma_index_list(?, ?) WHERE "unique" AND origin = \'c\'').all(tablo, sema)) {
      const ik = o.db.prepare('SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno').all(i.name, sema).map((r) => r.name);
      if (ayni(ik, kolonlar)) return `${sema}.${i.name}`;
    }
  } catch { /* the system name below is used */ }
  return `${sema}.${sistemAdi(`${tablo}.${kolonlar[0]}`)}`;
}

// The foreign key a failed statement broke: SQLite does not say which. For an insert or update
// it is one of the table's own; for a delete one of those that point at the table. The first
// declared one is named.
function yabanciAnahtar(o, sema, ipucu) {
  if (!ipucu.tablo) return 'FK';
  try {
    const tanim = (ad) => o.db.prepare(`SELECT sql FROM "${sema}".sqlite_master WHERE type = 'table' AND name = ?`).get(ad)?.sql ?? '';
    if (!ipucu.silme) return tabloKisitlari(tanim(ipucu.tablo), ipucu.tablo).find((k) => k.tur === 'R')?.ad ?? 'FK';
    for (const r of o.db.prepare(`SELECT name, sql FROM "${sema}".sqlite_master WHERE type = 'table'`).all()) {
      const k = tabloKisitlari(r.sql, r.name).find((x) => x.tur === 'R' && x.rTablo === ipucu.tablo && (x.rSema ?? sema) === sema);
      if (k) return k.ad;
    }
  } catch { /* the plain name below */ }
  return 'FK';
}

// Is the name written in the statement bare, neither quoted (then it names a column or an
// object of the user's) nor after a qualifier?
function yalinYazilmis(sql, ad) {
  const kacis = ad.replace(/[$]/g, '\\$');
  return new RegExp(`(^|[^"\\w$#.])${kacis}(?![\\w$#"])`, 'i').test(String(sql ?? ''));
}

export function sqliteHatasi(e, sql, o, ipucu = {}) {
  if (e?.errorNum !== undefined || typeof e?.code === 'string' && /^(ORA|NJS|DPI)-/.test(e.code)) return e;
  const m = String(e?.message ?? e);
  let r;
  const yer = (ad) => adinYeri(sql, ad);
  const sema = ipucu.sema ?? o.sema;
  if ((r = /^no such table: (?:(\w+)\.)?(.+)$/.exec(m))) {
    // a data-dictionary or dynamic performance view the simulation does not keep: Oracle has
    // many more of them than are built here, so the statement is refused rather than told
    // the view does not exist
    if (/^((ALL|DBA|USER|CDB)_[A-Z0-9_$#]+|G?V\$[A-Z0-9_$#]+)$/.test(r[2]) && (!r[1] || r[1] === 'SYS' || r[1] === 'main')) return oraHatasi(3001);
    return oraHatasi(942, { offset: yer(r[2]) });
  }
  // the ROWID of a view: the simulation has no rows behind it to point at
  if (/^no such column: .*\browid$/i.test(m)) return oraHatasi(3001);
  if ((r = /^no such column: "?([^"]+?)"?(?: - should.*)?$/.exec(m))) {
    const parca = r[1].split('.');
    if (parca.length === 1 && yerlesikSabitMi(parca[0]) && yalinYazilmis(sql, parca[0])) return oraHatasi(3001);
    const ad = parca.map((p) => `"${p}"`).join('.');
    return oraHatasi(904, { args: [ad], offset: yer(parca[parca.length - 1]) });
  }
  if ((r = /^no such function: (\w+)/.exec(m))) {
    if (yerlesikIslevMi(r[1]) && yalinYazilmis(sql, r[1])) return oraHatasi(3001);
    return oraHatasi(904, { args: [`"${r[1]}"`], offset: yer(r[1]) });
  }
  if ((r = /^ambiguous column name: (?:\w+\.)?(\w+)/.exec(m))) return oraHatasi(918, { offset: yer(r[1]) });
  if ((r = /^wrong number of arguments to function (\w+)/.exec(m))) return oraHatasi(909, { offset: yer(r[1]) });
  // a unique index on expressions is named by SQLite itself
  if ((r = /^UNIQUE constraint failed: index '([^']+)'/.exec(m))) return oraHatasi(1, { args: [`${sema}.${r[1]}`] });
  if ((r = /^(?:UNIQUE|PRIMARY KEY) constraint failed: (\w+)\.(\w+)((?:, \w+\.\w+)*)/.exec(m))) {
    const kolonlar = [r[2], ...r[3].split(',').map((x) => x.trim().split('.')[1]).filter(Boolean)];
    return oraHatasi(1, { args: [kisit(o, sema, r[1], kolonlar)] });
  }
  if ((r = /^NOT NULL constraint failed: (\w+)\.(\w+)/.exec(m))) {
    return oraHatasi(ipucu.guncelleme ? 1407 : 1400, { args: [`"${sema}"."${r[1]}"."${r[2]}"`] });
  }
  if ((r = /^CHECK constraint failed: ([\s\S]+)$/.exec(m))) {
    // SQLite names the constraint, or repeats the condition of an unnamed one
    let ad = r[1].trim().toUpperCase();
    if (ipucu.tablo) {
      let tanim = '';
      try { tanim = o.db.prepare(`SELECT sql FROM "${sema}".sqlite_master WHERE type = 'table' AND name = ?`).get(ipucu.tablo)?.sql ?? ''; } catch { /* the name below */ }
      const k = tabloKisitlari(tanim, ipucu.tablo).find((x) => x.tur === 'C' && !x.bosDegil && (x.ad === r[1].trim() || x.ad === ad || x.arama === r[1].trim()));
      if (k) ad = k.ad;
    }
    return oraHatasi(2290, { args: [`${sema}.${ad}`] });
  }
  if (/^FOREIGN KEY constraint failed/.test(m)) {
    return oraHatasi(ipucu.silme ? 2292 : 2291, { args: [`${sema}.${yabanciAnahtar(o, sema, ipucu)}`] });
  }
  if ((r = /^(?:table|index|view|trigger) "?(\w+)"? already exists/.exec(m))) return oraHatasi(955, { offset: yer(r[1]) });
  if (/^no such index/.test(m)) return oraHatasi(1418);
  if ((r = /^table \S+ has (\d+) columns but (\d+) values were supplied/.exec(m)) || (r = /^(\d+) values for (\d+) columns/.exec(m))) {
    const [a, b] = /has/.test(m) ? [Number(r[1]), Number(r[2])] : [Number(r[2]), Number(r[1])];
    return oraHatasi(b > a ? 913 : 947);
  }
  if ((r = /^near "([^"]*)": syntax error/.exec(m))) {
    // a function of a supplied package called in SQL (DBMS_LOB.GETLENGTH(c)): Oracle runs it,
    // the simulation cannot
    if (/\b(?:DBMS|UTL)_\w+\s*\.\s*\w+\s*\(/i.test(sql.replace(/'(?:[^']|'')*'/g, "''").replace(/"[^"]*"/g, '""'))) return oraHatasi(3001);
    const konum = r[1] ? yer(r[1]) : sql.length;
    return oraHatasi(konum === 0 && r[1] ? 900 : 933, { offset: konum });
  }
  if (/^incomplete input/.test(m)) return oraHatasi(921, { offset: sql.length });
  if (/interrupted/.test(m)) return oraHatasi(1013);
  // diagnostics only: quoted parts of SQLite's message may hold values and are left out
  process.stderr.write(`[benzetim] desteklenmeyen durum: ${m.replace(/"[^"]*"|'[^']*'/g, '…')}\n`);
  return oraHatasi(3001);
}

function hazirla(o, sqlite, sql, ipucu) {
  try {
    return o.db.prepare(sqlite);
  } catch (e) {
    throw sqliteHatasi(e, sql, o, ipucu);
  }
}

// ---------------------------------------------------------------------------------------------
// The session's statement cache: a statement's translation and its prepared SQLite statement,
// by its text, at most ONBELLEK_SINIRI of them. Whatever can change what a text means (DDL,
// synonyms, grants: any statement but queries, DML, transaction control and blocks, which
// reach DDL only through statements of their own) starts a new generation, which empties
// every session's cache; so does a change to the SYS file made by another process.

const ONBELLEK_SINIRI = 256;

function onbellek(o) {
  const nesil = `${o.ornek.nesil ?? 0}:${o.ornek.sys.prepare('PRAGMA data_version').get().data_version}`;
  const ob = o.onbellek;
  if (!ob || ob.db !== o.db || ob.nesil !== nesil) {
    o.onbellek = { db: o.db, nesil, m: new Map() };
    return o.onbellek.m;
  }
  return ob.m;
}

function onbellegeKoy(m, anahtar, deger) {
  if (m.size >= ONBELLEK_SINIRI) m.delete(m.keys().next().value);
  m.set(anahtar, deger);
  return deger;
}

// A cached statement that is still being read is not handed out twice.
function bosta(o, h, sql, ipucu) {
  return h.stmt.busy ? hazirla(o, h.c.sqlite, sql, ipucu) : h.stmt;
}

export function yeniNesil(o) {
  o.ornek.nesil = (o.ornek.nesil ?? 0) + 1;
}

// ---------------------------------------------------------------------------------------------
// values checked and converted as Oracle does when they are stored into a column

function tabloKolonlari(o, sema, tablo) {
  try {
    return o.db.prepare(`SELECT name, type FROM pragma_table_info(?, ?) ORDER BY cid`).all(tablo, sema)
      .map((r) => ({ ad: r.name, tip: tipCoz(r.type), decl: r.type }));
  } catch {
    return [];
  }
}

function degerDonustur(o, kol, deger, sema, tablo) {
  if (deger === null || deger === undefined || !kol.tip) return deger;
  const t = kol.tip;
  if (t.ad === 'DATE' || t.ad.startsWith('TIMESTAMP')) {
    if (typeof deger !== 'string') return deger;
    if (tarihCoz(deger)) return deger;
    const tz = t.ad.includes('TIME ZONE');
    const bicim = t.ad === 'DATE' ? o.nls.tarih : tz ? o.nls.zamanTz : o.nls.zaman;
    return tarihOku(deger, bicim, { kesirli: t.ad !== 'DATE' });
  }
  if (t.ad === 'NUMBER' || t.ad === 'FLOAT') {
    if (Buffer.isBuffer(deger) || (typeof deger === 'string' && tarihCoz(deger))) throw oraHatasi(932, { args: ['NUMBER', 'DATE'] });
    const d = ondalikOku(typeof deger === 'boolean' ? Number(deger) : deger);
    if (t.ad === 'NUMBER' && t.hassasiyet !== null && t.hassasiyet !== undefined) {
      return saklanabilirSayi(hassasiyeteSigdir(d, t.hassasiyet, t.olcek ?? 0));
    }
    return saklanabilirSayi(d);
  }
  if (/CHAR/.test(t.ad) && typeof deger === 'string' && t.uzunluk) {
    const boy = t.karakter ? [...deger].length : Buffer.byteLength(deger, 'utf8');
    if (boy > t.uzunluk) throw oraHatasi(12899, { args: [`"${sema}"."${tablo}"."${kol.ad}"`, boy, t.uzunluk] });
    // a CHAR value is stored blank-padded to the column's length
    if (t.ad === 'CHAR' || t.ad === 'NCHAR') return deger + ' '.repeat(t.uzunluk - boy);
  }
  return deger;
}

// For INSERT ... VALUES and UPDATE ... SET col = :bind, the column each bind goes into.
function hedefKolonlar(t, o) {
  let i = 0;
  let sema = o.sema;
  let tablo;
  const isim = () => {
    let a = adi(t[i]);
    if (opMu(t[i + 1], '.')) { sema = a; a = adi(t[i + 2]); i += 2; }
    i++;
    return a;
  };
  const eslesme = new Map();
  // value expressions (not binds) and the column each goes into
  const ifadeler = [];
  if (kelimeMi(t[0], 'INSERT') && kelimeMi(t[1], 'INTO')) {
    i = 2;
    tablo = isim();
    const kolonlar = tabloKolonlari(o, sema, tablo);
    let adlar = kolonlar.map((k) => k.ad);
    if (opMu(t[i], '(')) {
      adlar = [];
      i++;
      while (i < t.length && !opMu(t[i], ')')) { if (!opMu(t[i], ',')) adlar.push(adi(t[i])); i++; }
      i++;
    }
    if (!kelimeMi(t[i], 'VALUES') || !opMu(t[i + 1], '(')) return null;
    i += 2;
    let n = 0;
    let derinlik = 0;
    let oge = [];
    for (; i < t.length; i++) {
      if (opMu(t[i], '(')) derinlik++;
      if (opMu(t[i], ')') && derinlik-- === 0) break;
      if (opMu(t[i], ',') && derinlik === 0) { kaydet(); continue; }
      oge.push(t[i]);
    }
    kaydet();
    function kaydet() {
      const kol = kolonlar.find((k) => k.ad.toUpperCase() === String(adlar[n] ?? '').toUpperCase());
      if (kol && oge.length === 1 && oge[0].tur === 'bind') eslesme.set(oge[0].deger, kol);
      else if (kol && oge.length && !(oge.length === 1 && kelimeMi(oge[0], 'DEFAULT', 'NULL'))) ifadeler.push({ bas: oge[0].bas, son: oge[oge.length - 1].son, kol });
      n++;
      oge = [];
    }
  } else if (kelimeMi(t[0], 'UPDATE')) {
    i = 1;
    tablo = isim();
    const kolonlar = tabloKolonlari(o, sema, tablo);
    for (let k = i; k + 2 < t.length; k++) {
      if ((kelimeMi(t[k]) || t[k].tur === 'tirnakli') && opMu(t[k + 1], '=') && t[k + 2].tur === 'bind' && !opMu(t[k - 1], '.')) {
        const kol = kolonlar.find((x) => x.ad.toUpperCase() === adi(t[k]).toUpperCase());
        if (kol && (opMu(t[k + 3], ',') || kelimeMi(t[k + 3], 'WHERE') || !t[k + 3])) eslesme.set(t[k + 2].deger, kol);
      }
      if (kelimeMi(t[k], 'WHERE')) break;
    }
    // SET col = expression, at the top level of the SET list
    if (kelimeMi(t[i], 'SET') || kelimeMi(t[i + 1], 'SET')) {
      let k = kelimeMi(t[i], 'SET') ? i + 1 : i + 2;
      while (k < t.length) {
        const ad = t[k];
        if (!(ad && (ad.tur === 'kelime' || ad.tur === 'tirnakli') && opMu(t[k + 1], '='))) break;
        let d = 0;
        let j = k + 2;
        for (; j < t.length; j++) {
          if (opMu(t[j], '(')) d++;
          else if (opMu(t[j], ')')) d--;
          else if (d === 0 && (opMu(t[j], ',') || kelimeMi(t[j], 'WHERE') || opMu(t[j], ';'))) break;
        }
        const oge = t.slice(k + 2, j);
        const kol = kolonlar.find((x) => x.ad.toUpperCase() === adi(ad).toUpperCase());
        if (kol && oge.length && !(oge.length === 1 && (oge[0].tur === 'bind' || kelimeMi(oge[0], 'DEFAULT', 'NULL')))) {
          ifadeler.push({ bas: oge[0].bas, son: oge[oge.length - 1].son, kol });
        }
        if (!opMu(t[j], ',')) break;
        k = j + 1;
      }
    }
  } else {
    return null;
  }
  return { sema, tablo, eslesme, ifadeler };
}

// The statement with every value expression passed through ORA_SAKLA, which stores it as the
// column's type demands (NUMBER precision and scale, lengths, dates by the session's format).
function saklamaIle(sql, hedef) {
  if (!hedef?.ifadeler.length) return sql;
  let s = sql;
  const q = (x) => `'${String(x).replace(/'/g, "''")}'`;
  for (const f of [...hedef.ifadeler].sort((a, b) => b.bas - a.bas)) {
    s = `${s.slice(0, f.bas)}ORA_SAKLA(${q(f.kol.decl ?? '')}, ${q(hedef.sema)}, ${q(hedef.tablo)}, ${q(f.kol.ad)}, ${s.slice(f.bas, f.son)})${s.slice(f.son)}`;
  }
  return s;
}

// (runs inside the statement, so the column's declared type comes along with the value)
export function saklanacakDeger(o, decl, sema, tablo, kolon, deger) {
  return degerDonustur(o, { ad: kolon, tip: tipCoz(decl) }, deger, sema, tablo);
}

// ---------------------------------------------------------------------------------------------
// statements

function sutunTipi(decl, ipucu, satirlar, i) {
  if (decl) return decl;
  if (ipucu === 'ARITMETIK') {
    const v = satirlar.find((s) => s[i] !== null && s[i] !== undefined)?.[i];
    const t = typeof v === 'string' ? tarihCoz(v) : null;
    // a timestamp moved by an interval stays the timestamp it was
    if (t) return t.tzs !== null ? 'TIMESTAMP(6) WITH TIME ZONE' : t.kesir !== null ? 'TIMESTAMP(6)' : 'DATE';
    return 'NUMBER';
  }
  if (ipucu) return ipucu;
  for (const s of satirlar) {
    const v = s[i];
    if (v === null || v === undefined) continue;
    if (typeof v === 'bigint' || typeof v === 'number') return 'NUMBER';
    if (Buffer.isBuffer(v)) return 'RAW';
    const t = tarihCoz(v);
    if (t) return t.tzs !== null ? 'TIMESTAMP(6) WITH TIME ZONE' : t.kesir !== null ? 'TIMESTAMP(6)' : 'DATE';
    return 'VARCHAR2';
  }
  return 'VARCHAR2';
}

// The select items of the one inline view a `SELECT * FROM (…)` reads, or null for any other
// shape (a join, a list of items, a star over a table).
function icSorguKolonlari(sql) {
  const t = anlamli(sozcukle(sql));
  if (!kelimeMi(t[0], 'SELECT') || !opMu(t[1], '*') || !kelimeMi(t[2], 'FROM') || !opMu(t[3], '(') || !kelimeMi(t[4], 'SELECT', 'WITH')) return null;
  const k = kapanisBul(t, 3);
  if (k < 0 || !t[k]) return null;
  let j = k + 1;
  if (t[j] && (t[j].tur === 'kelime' || t[j].tur === 'tirnakli') && !kelimeMi(t[j], 'WHERE', 'ORDER', 'GROUP', 'FETCH', 'OFFSET', 'UNION', 'MINUS', 'INTERSECT', 'CONNECT', 'START', 'JOIN', 'INNER', 'LEFT', 'RIGHT', 'FULL', 'CROSS', 'NATURAL')) j++;
  if (t[j] && !kelimeMi(t[j], 'WHERE', 'ORDER', 'FETCH', 'OFFSET') && !opMu(t[j], ';')) return null;
  try {
    const ic = cevir(sql.slice(t[4].bas, t[k].bas), { sozluk: SOZLUK });
    if (!ic.kolonlar || ic.kolonlar.includes(null)) return null;
    return ic.kolonlar;
  } catch {
    return null;
  }
}

function yetkiDenetle(o, sql) {
  const t = anlamli(sozcukle(sql));
  for (let i = 0; i + 2 < t.length; i++) {
    if (kelimeMi(t[i], 'SYS') && opMu(t[i + 1], '.') && !SOZLUK.has(t[i + 2].deger) && !o.yetkiliMi('SELECT ANY DICTIONARY')) {
      throw oraHatasi(942, { offset: t[i].bas });
    }
  }
}

// A query's rows. With `akis` the rows come from the statement's iterator as the caller reads
// them (see imlec.mjs): only what typing the columns needs is read here, and a few rows at
// least, so the statement's read snapshot is taken now, when the query is executed, and a small
// result is read whole without a cursor to keep.
const ONDEN_OKUNAN = 64;
async function sorgu(o, sqlIlk, bindlerIlk, ic, akis = false) {
  // DBMS_METADATA's functions are computed first and reach the statement as values
  const meta = metadataHazirla(o, sqlIlk, bindlerIlk);
  // and so are the report functions of the workload repository and the advisor
  const awr = awrHazirla(o, meta?.sql ?? sqlIlk, meta?.bindler ?? bindlerIlk);
  const sql = awr?.sql ?? meta?.sql ?? sqlIlk;
  const bindler = awr?.bindler ?? meta?.bindler ?? bindlerIlk;
  const xplan = await xplanSorgusu(o, sql, bindler, sorgu);
  if (xplan) return xplan;
  const m = onbellek(o);
  let h = m.get(`S${sql}`);
  if (!h) {
    yetkiDenetle(o, sql);
    lobKarsilastirmasi(sql, (sema, ad) => tabloKolonlari(o, sema ?? o.sema, ad));
    const c = cevir(sql, { sozluk: SOZLUK, yetki: (ad) => o.sozlukYetkisi(ad), kolonlar: (sema, ad) => tabloKolonlari(o, sema ?? o.sema, ad) });
    const st = hazirla(o, c.sqlite, sql);
    if (!st.reader) throw oraHatasi(900);
    h = onbellegeKoy(m, `S${sql}`, {
      c, stmt: st, kisitlar: /(CONSTRAINTS|CONS_COLUMNS|IND_COLUMNS)\b/i.test(sql), bagimlilik: BAGIMLILIK_SORGUSU.test(sql),
      tetikKolon: TETIK_KOLON_SORGUSU.test(sql), sqlAlani: SQL_ALANI_SORGUSU.test(sql),
    });
  }
  if (h.sqlAlani) await sqlAlaniniYenile(o, sorgu);
  if (h.kisitlar) o.kisitlariYenile();
  if (h.tetikKolon) tetikKolonlariniYenile(o);
  // the dependencies are read whole, so that a row the simulation cannot know is never missed
  if (h.bagimlilik) { bagimliliklariYenile(o); akis = false; }
  // the session's own uncommitted changes are part of what it reads
  if (katmanVar(o)) await katmanAc(o);
  const { c } = h;
  const stmt = bosta(o, h, sql);
  const p = parametreler(c, bindler, { fazlaSerbest: ic });
  const sutunlar = stmt.columns();
  // select items line up with the result columns from the front up to the first star and from
  // the back after the last one
  const ipuclari = new Array(sutunlar.length).fill(null);
  if (c.kolonlar) {
    const ilkYildiz = c.kolonlar.indexOf(null);
    const onde = ilkYildiz < 0 ? c.kolonlar.length : ilkYildiz;
    for (let i = 0; i < onde && i < sutunlar.length; i++) ipuclari[i] = c.kolonlar[i].ipucu;
    if (ilkYildiz >= 0) {
      const arkada = c.kolonlar.length - 1 - c.kolonlar.lastIndexOf(null);
      for (let k = 1; k <= arkada && sutunlar.length - k >= onde; k++) ipuclari[sutunlar.length - k] = c.kolonlar[c.kolonlar.length - k].ipucu;
    }
  }
  // SELECT * FROM (inner query) [alias] [WHERE …]: the columns are the inner query's, and so
  // are their types (a top-N query wraps its query this way)
  if (!c.kolonlar || (c.kolonlar.length === 1 && c.kolonlar[0] === null)) {
    const ic = icSorguKolonlari(sql);
    if (ic && ic.length === sutunlar.length) ic.forEach((k, i) => { if (k && !ipuclari[i]) ipuclari[i] = k.ipucu; });
  }
  // MAX(col), NVL(col, …) and the like have the column's type (a NUMBER without its precision)
  c.kolonlar?.forEach((k, i) => {
    if (!k?.kaynak || sutunlar[i]?.type || ipuclari[i] || i >= sutunlar.length) return;
    const adaylar = c.tablolar.filter((r) => !r.alt && (!k.kaynak.takma || k.kaynak.takma === (r.takma ?? r.ad)));
    for (const r of adaylar) {
      const kol = tabloKolonlari(o, r.sema ?? o.sema, r.ad).find((x) => x.ad === k.kaynak.kolon);
      if (kol) { ipuclari[i] = kol.tip?.ad === 'NUMBER' ? 'NUMBER' : kol.decl; break; }
    }
  });
  // columns without a declared type are typed by their first value that is not null
  const degerdenTipli = sutunlar.map((s, i) => i).filter((i) => !sutunlar[i].type && (!ipuclari[i] || ipuclari[i] === 'ARITMETIK'));
  let satirlar;
  let devam = null;
  for (;;) {
    let it = null;
    try {
      if (!akis) {
        satirlar = stmt.raw(true).all(p);
        break;
      }
      it = stmt.raw(true).iterate(p);
      satirlar = [];
      const eksik = new Set(degerdenTipli);
      do {
        const r = it.next();
        if (r.done) { it = null; break; }
        satirlar.push(r.value);
        for (const i of eksik) if (r.value[i] !== null && r.value[i] !== undefined) eksik.delete(i);
      } while (eksik.size || satirlar.length < ONDEN_OKUNAN);
      devam = it;
      break;
    } catch (e) {
      it?.return();
      if (mesgulMu(e)) { await bekle(5); continue; }
      throw sqliteHatasi(e, sql, o);
    }
  }
  if (h.bagimlilik) bilinmeyeniReddet(satirlar);
  h.bosOlabilir ??= bosOlabilirler(o, sutunlar, sql);
  const kolonlar = sutunlar.map((s, i) => ({
    ad: s.name,
    tip: sutunTipi(s.type, ipuclari[i], satirlar, i),
    bosOlabilir: h.bosOlabilir[i],
  }));
  if (devam) return { tur: 'sorgu', kolonlar, satirlar, akis: imlecAc(o, devam, (e) => sqliteHatasi(e, sql, o)) };
  return { tur: 'sorgu', kolonlar, satirlar };
}

// INSERT ALL whose every INTO names one table and one column list, over the one row of
// SELECT 1 FROM dual: the same rows, in one statement, as a multi-row INSERT ... VALUES. Any
// other form (several tables, WHEN, a real subquery) is not simulated.
function insertAllCoz(sql, t) {
  const kapanis = (i) => {
    for (let d = 0; i < t.length; i++) {
      if (opMu(t[i], '(')) d++;
      else if (opMu(t[i], ')') && --d === 0) return i;
    }
    throw oraHatasi(907);
  };
  const metin = (a, b) => sql.slice(t[a].bas, t[b].son);
  let i = 2;
  let hedef = null;
  const satirlar = [];
  while (kelimeMi(t[i], 'INTO')) {
    let j = i + 1;
    while (j < t.length && !opMu(t[j], '(') && !kelimeMi(t[j], 'VALUES')) j++;
    if (!opMu(t[j], '(')) throw oraHatasi(3001);
    const k = kapanis(j);
    if (!kelimeMi(t[k + 1], 'VALUES') || !opMu(t[k + 2], '(')) throw oraHatasi(3001);
    const v = kapanis(k + 2);
    const anahtar = t.slice(i + 1, k + 1).map((x) => `${x.tur}:${x.deger ?? x.v}`).join(' ');
    if (hedef === null) hedef = { anahtar, metin: metin(i + 1, k) };
    else if (hedef.anahtar !== anahtar) throw oraHatasi(3001);
    satirlar.push(metin(k + 2, v));
    i = v + 1;
  }
  const kuyruk = t.slice(i);
  const birSatir = kuyruk.length === 4 && kelimeMi(kuyruk[0], 'SELECT') && kuyruk[1].tur === 'sayi' && kuyruk[1].v === '1' &&
    kelimeMi(kuyruk[2], 'FROM') && kelimeMi(kuyruk[3], 'DUAL');
  if (!hedef || !birSatir) throw oraHatasi(3001);
  return `INSERT INTO ${hedef.metin} VALUES ${satirlar.join(', ')}`;
}

async function dml(o, sql, bindler, sinyal, ic) {
  const t = anlamli(sozcukle(sql));
  while (t.length && opMu(t[t.length - 1], ';')) t.pop();
  if (kelimeMi(t[0], 'INSERT') && kelimeMi(t[1], 'ALL')) return dml(o, insertAllCoz(sql, t), bindler, sinyal, ic);
  if (kelimeMi(t[0], 'INSERT') && kelimeMi(t[1], 'INTO')) {
    const r = await ekleSecerek(o, sql, t, bindler, sinyal, ic);
    if (r) return r;
  }
  const m = onbellek(o);
  let h = m.get(`D${sql}`);
  if (!h) {
    const hedef = hedefKolonlar(t, o);
    lobKarsilastirmasi(sql, (sema, ad) => tabloKolonlari(o, sema ?? o.sema, ad));
    const c = cevir(saklamaIle(sql, hedef), { sozluk: SOZLUK, yetki: (ad) => o.sozlukYetkisi(ad), kolonlar: (sema, ad) => tabloKolonlari(o, sema ?? o.sema, ad) });
    const silinen = kelimeMi(t[0], 'DELETE') ? nesneAdi(t, kelimeMi(t[1], 'FROM') ? 2 : 1, o) : null;
    const ipucu = {
      sema: hedef?.sema ?? silinen?.sema, tablo: hedef?.tablo ?? silinen?.ad, guncelleme: kelimeMi(t[0], 'UPDATE'), silme: Boolean(silinen),
    };
    const st = hazirla(o, c.sqlite, sql, ipucu);
    const rs = kelimeMi(t[0], 'UPDATE', 'DELETE') ? satirSorgusu(sql) : null;
    h = onbellegeKoy(m, `D${sql}`, { hedef, c, ipucu, stmt: st, rs });
  }
  const { hedef, c, ipucu, rs } = h;
  const stmt = bosta(o, h, sql, ipucu);
  const p = parametreler(c, bindler, { fazlaSerbest: ic });
  if (hedef) {
    c.bindler.forEach((ad, i) => {
      const kol = hedef.eslesme.get(ad);
      if (kol) p[`B${i}`] = degerDonustur(o, kol, p[`B${i}`], hedef.sema, hedef.tablo);
    });
  }
  // the rows an UPDATE or DELETE changes are locked first: a row another session holds is
  // waited for, as Oracle waits
  let kilitlenen = [];
  let liste = null;
  if (rs) {
    try { liste = await satirlari(o, rs, bindler); } catch { /* the statement itself reports the error */ }
    if (liste) kilitlenen = await kilitAl(o, liste, {}, sinyal);
  }
  try {
    return await yazarak(o, sinyal, () => {
      o.sonNumaralama = null;
      const r = stmt.run(p);
      const etkilenen = Number(r.changes);
      // the ROWID of the last row the statement changed, as the server reports it
      let sonRowid = null;
      if (etkilenen > 0 && kelimeMi(t[0], 'INSERT') && hedef) {
        const no = o.sonNumaralama?.eski === r.lastInsertRowid ? o.sonNumaralama.yeni : r.lastInsertRowid;
        sonRowid = o.rowidOf(hedef.sema, hedef.tablo, no);
      } else if (etkilenen > 0 && liste?.length) sonRowid = liste[liste.length - 1];
      return { tur: 'dml', etkilenen, sonRowid };
    });
  } catch (e) {
    // a failed statement keeps no locks of its own
    kilitleriBirak(o, kilitlenen);
    throw sqliteHatasi(e, sql, o, ipucu);
  }
}

// INSERT INTO table [(columns)] query: the query's rows are read first (as of the statement's
// start), then each is stored as its column's type demands, as INSERT ... VALUES stores
// (NUMBER precision and scale, lengths, dates); a failing row undoes the whole statement.
// Null when the statement is not of this form.
async function ekleSecerek(o, sql, t, bindler, sinyal, ic) {
  const { sema, ad, son } = nesneAdi(t, 2, o);
  let i = son;
  let adlar = null;
  if (opMu(t[i], '(') && !kelimeMi(t[i + 1], 'SELECT', 'WITH')) {
    const k = kapanisBul(t, i);
    adlar = t.slice(i + 1, k).filter((x) => !opMu(x, ',')).map(adi);
    i = k + 1;
  }
  if (kelimeMi(t[i], 'VALUES')) return null;
  // a target alias, or anything else before the query: not followed here
  if (!(kelimeMi(t[i], 'SELECT', 'WITH') || (opMu(t[i], '(') && kelimeMi(t[i + 1], 'SELECT', 'WITH')))) throw oraHatasi(3001);
  const kolonlar = tabloKolonlari(o, sema, ad);
  if (!kolonlar.length) throw oraHatasi(942, { offset: t[2].bas });
  const hedefler = (adlar ?? kolonlar.map((k) => k.ad)).map((a, n) => {
    const kol = kolonlar.find((k) => k.ad === a);
    if (!kol) throw oraHatasi(904, { args: [`"${a}"`], offset: t[son + 1 + 2 * n]?.bas });
    return kol;
  });
  const q = (x) => `"${x.replace(/"/g, '""')}"`;
  const ipucu = { sema, tablo: ad };
  const ekle = hazirla(o, `INSERT INTO ${q(sema)}.${q(ad)} (${hedefler.map((k) => q(k.ad)).join(', ')}) VALUES (${hedefler.map(() => '?').join(', ')})`, sql, ipucu);
  const r = await sorgu(o, sql.slice(t[i].bas), bindler, ic);
  if (r.kolonlar.length !== hedefler.length) throw oraHatasi(r.kolonlar.length > hedefler.length ? 913 : 947);
  const satirlar = r.satirlar.map((satir) => satir.map((v, k) => degerDonustur(o, hedefler[k], v, sema, ad)));
  try {
    return await yazarak(o, sinyal, () => {
      for (const satir of satirlar) ekle.run(satir);
      return { tur: 'dml', etkilenen: satirlar.length };
    });
  } catch (e) {
    throw sqliteHatasi(e, sql, o, ipucu);
  }
}

// MERGE INTO target USING source ON (condition) WHEN MATCHED THEN UPDATE … [DELETE WHERE …]
// WHEN NOT MATCHED THEN INSERT …, run as Oracle defines it: the matched target rows are
// locked and updated, source rows without a match inserted, and only updated rows deleted.
async function birlestirme(o, sql, bindler, sinyal) {
  const t = anlamli(sozcukle(sql));
  while (opMu(t[t.length - 1], ';')) t.pop();
  const d = derinlikler(t);
  const metin = (a, b) => sql.slice(t[a].bas, b < t.length ? t[b].bas : t[t.length - 1].son).trim();
  const kapa = (i) => kapanisBul(t, i);
  const adMi = (x) => x && (x.tur === 'kelime' || x.tur === 'tirnakli');
  const q = (x) => `"${x.replace(/"/g, '""')}"`;
  if (!kelimeMi(t[1], 'INTO')) throw oraHatasi(925, { metin: 'missing INTO keyword' });
  let i = 2;
  const hedef = nesneAdi(t, i, o);
  i = hedef.son;
  let hedefTakma = hedef.ad;
  if (adMi(t[i]) && !kelimeMi(t[i], 'USING')) { hedefTakma = adi(t[i]); i++; }
  if (!kelimeMi(t[i], 'USING')) throw oraHatasi(969, { metin: 'missing ON keyword' });
  i++;
  let kaynak;
  let kaynakTakma = null;
  if (opMu(t[i], '(')) {
    const son = kapa(i);
    kaynak = `(${metin(i + 1, son)})`;
    i = son + 1;
  } else {
    const n = nesneAdi(t, i, o);
    // unqualified, a name resolves as in any query (DUAL and the dictionary views included)
    kaynak = opMu(t[i + 1], '.') ? `${q(n.sema)}.${q(n.ad)}` : q(n.ad);
    kaynakTakma = n.ad;
    i = n.son;
  }
  if (adMi(t[i]) && !kelimeMi(t[i], 'ON')) { kaynakTakma = adi(t[i]); i++; }
  kaynakTakma ??= 'ORA$KAYNAK';
  if (!kelimeMi(t[i], 'ON') || !opMu(t[i + 1], '(')) throw oraHatasi(969, { metin: 'missing ON keyword' });
  const onSon = kapa(i + 1);
  const kosul = metin(i + 2, onSon);
  const kosulAdlari = new Set(t.slice(i + 2, onSon).filter(adMi).map(adi));
  i = onSon + 1;
  let guncelle = null;
  let ekle = null;
  const sonDeger = (j, ...kelimeler) => { while (j < t.length && !(d[j] === 0 && kelimeMi(t[j], ...kelimeler))) j++; return j; };
  while (i < t.length) {
    if (!kelimeMi(t[i], 'WHEN')) throw oraHatasi(905);
    const eslesmeyen = kelimeMi(t[i + 1], 'NOT');
    const j = i + (eslesmeyen ? 2 : 1);
    if (!kelimeMi(t[j], 'MATCHED') || !kelimeMi(t[j + 1], 'THEN')) throw oraHatasi(905);
    i = j + 2;
    if (!eslesmeyen) {
      if (!kelimeMi(t[i], 'UPDATE') || !kelimeMi(t[i + 1], 'SET')) throw oraHatasi(905);
      const son = sonDeger(i + 2, 'WHERE', 'DELETE', 'WHEN');
      const atamalar = [];
      let bas = i + 2;
      for (let m = bas; m <= son; m++) {
        if (m === son || (d[m] === 0 && opMu(t[m], ','))) {
          const esit = t.findIndex((x, n) => n >= bas && n < m && opMu(x, '='));
          if (esit < 0) throw oraHatasi(927, { metin: 'missing equal sign' });
          const kolon = adi(t[esit - 1]);
          if (kosulAdlari.has(kolon)) throw oraHatasi(38104, { metin: `Columns referenced in the ON Clause cannot be updated: ${q(hedefTakma)}.${q(kolon)}` });
          atamalar.push({ kolon, ifade: metin(esit + 1, m) });
          bas = m + 1;
        }
      }
      i = son;
      let nerede = null;
      let silme = null;
      if (kelimeMi(t[i], 'WHERE')) { const s2 = sonDeger(i + 1, 'DELETE', 'WHEN'); nerede = metin(i + 1, s2); i = s2; }
      if (kelimeMi(t[i], 'DELETE') && kelimeMi(t[i + 1], 'WHERE')) { const s2 = sonDeger(i + 2, 'WHEN'); silme = metin(i + 2, s2); i = s2; }
      guncelle = { atamalar, nerede, silme };
    } else {
      if (!kelimeMi(t[i], 'INSERT')) throw oraHatasi(905);
      i++;
      let kolonlar = null;
      if (opMu(t[i], '(')) { const son = kapa(i); kolonlar = t.slice(i + 1, son).filter(adMi).map(adi); i = son + 1; }
      if (!kelimeMi(t[i], 'VALUES') || !opMu(t[i + 1], '(')) throw oraHatasi(926, { metin: 'missing VALUES keyword' });
      const vSon = kapa(i + 1);
      const degerler = [];
      let bas = i + 2;
      for (let m = bas; m <= vSon; m++) {
        if (m === vSon || (d[m] === d[i + 1] + 1 && opMu(t[m], ','))) { degerler.push(metin(bas, m)); bas = m + 1; }
      }
      i = vSon + 1;
      let nerede = null;
      if (kelimeMi(t[i], 'WHERE')) { const s2 = sonDeger(i + 1, 'WHEN'); nerede = metin(i + 1, s2); i = s2; }
      ekle = { kolonlar, degerler, nerede };
    }
  }
  const hedefAd = `${q(hedef.sema)}.${q(hedef.ad)}`;
  const kolonTipleri = new Map(tabloKolonlari(o, hedef.sema, hedef.ad).map((x) => [x.ad, x]));
  if (kolonTipleri.size === 0) throw oraHatasi(942, { offset: t[2].bas });
  const sakla = (kolon, ifade) => {
    const kol = kolonTipleri.get(kolon);
    if (!kol) throw oraHatasi(904, { args: [`${q(hedefTakma)}.${q(kolon)}`] });
    const lit = (x) => `'${String(x).replace(/'/g, "''")}'`;
    return `ORA_SAKLA(${lit(kol.decl)}, ${lit(hedef.sema)}, ${lit(hedef.ad)}, ${lit(kolon)}, ${ifade})`;
  };
  const calistir = (metinSql) => {
    const c = cevir(metinSql, { sozluk: SOZLUK, yetki: (ad) => o.sozlukYetkisi(ad) });
    const stmt = hazirla(o, c.sqlite, sql, { sema: hedef.sema, tablo: hedef.ad });
    return Number(stmt.run(parametreler(c, bindler, { fazlaSerbest: true })).changes);
  };
  let kilitlenen = [];
  let silmeAdimi = false;
  try {
    let eslesen = [];
    if (guncelle) {
      const r = await sorgu(o, `SELECT ${q(hedefTakma)}.ROWID FROM ${hedefAd} ${q(hedefTakma)}, ${kaynak} ${q(kaynakTakma)} WHERE (${kosul})`, bindler, true);
      eslesen = r.satirlar.map((x) => x[0]);
      // a target row may be changed by one source row only
      if (new Set(eslesen).size !== eslesen.length) throw oraHatasi(30926, { metin: 'unable to get a stable set of rows in the source tables' });
      kilitlenen = await kilitAl(o, eslesen, {}, sinyal);
    }
    // the statement is undone as a whole when any of its steps fails
    return await yazarak(o, sinyal, () => {
      let etkilenen = 0;
      silmeAdimi = false;
      if (guncelle) {
        const set = guncelle.atamalar.map((a) => `${q(a.kolon)} = ${sakla(a.kolon, a.ifade)}`).join(', ');
        etkilenen += calistir(`UPDATE ${hedefAd} AS ${q(hedefTakma)} SET ${set} FROM ${kaynak} AS ${q(kaynakTakma)} WHERE (${kosul})${guncelle.nerede ? ` AND (${guncelle.nerede})` : ''}`);
      }
      if (ekle) {
        const kolonlar = ekle.kolonlar ?? [...kolonTipleri.keys()];
        if (kolonlar.length !== ekle.degerler.length) throw oraHatasi(kolonlar.length > ekle.degerler.length ? 947 : 913);
        const degerler = ekle.degerler.map((v, n) => sakla(kolonlar[n], v)).join(', ');
        etkilenen += calistir(`INSERT INTO ${hedefAd} (${kolonlar.map(q).join(', ')}) SELECT ${degerler} FROM ${kaynak} ${q(kaynakTakma)}
          WHERE NOT EXISTS (SELECT 1 FROM ${hedefAd} ${q(hedefTakma)} WHERE (${kosul}))${ekle.nerede ? ` AND (${ekle.nerede})` : ''}`);
      }
      if (guncelle?.silme && eslesen.length) {
        // only rows this statement updated, judged by their new values
        const liste = eslesen.map((r) => `'${r}'`).join(', ');
        silmeAdimi = true;
        calistir(`DELETE FROM ${hedefAd} WHERE ROWID IN (SELECT ${q(hedefTakma)}.ROWID FROM ${hedefAd} ${q(hedefTakma)}, ${kaynak} ${q(kaynakTakma)}
          WHERE (${kosul}) AND ${q(hedefTakma)}.ROWID IN (${liste}) AND (${guncelle.silme}))`);
      }
      return { tur: 'dml', etkilenen };
    });
  } catch (e) {
    kilitleriBirak(o, kilitlenen);
    throw sqliteHatasi(e, sql, o, { sema: hedef.sema, tablo: hedef.ad, silme: silmeAdimi });
  }
}

async function dogrudan(o, sqlite, sql, sinyal) {
  for (;;) {
    try {
      o.db.exec(sqlite);
      return;
    } catch (e) {
      if (mesgulMu(e)) { await bekle(10, sinyal); continue; }
      throw sqliteHatasi(e, sql, o);
    }
  }
}

async function ortukCommit(o, sinyal) {
  o.saltOkunur = false;
  await katmaniYaz(o, sinyal);
  kilitleriBirak(o);
}

// The ROWIDs of the rows a statement touches (through the session's own view of the data).
async function satirlari(o, sorguMetni, bindler) {
  const r = await sorgu(o, sorguMetni, bindler, true);
  return r.satirlar.map((s) => s[0]).filter((x) => x !== null);
}

// SELECT ... FOR UPDATE: the rows are locked before any is returned.
async function kilitliSorgu(o, sql, bindler, sinyal, ic) {
  const yan = kilitYan(sql);
  const rs = satirSorgusu(yan.govde);
  // a join, a view or an inline view: which rows to lock is not followed here
  if (!rs) throw oraHatasi(3001);
  await kilitAl(o, await satirlari(o, rs, bindler), yan.kip, sinyal);
  return sorgu(o, yan.govde, bindler, ic);
}

function nesneAdi(t, i, o) {
  if (!t[i]) throw oraHatasi(900);
  let sema = o.sema;
  let ad = adi(t[i]);
  let son = i + 1;
  if (opMu(t[i + 1], '.')) { sema = adi(t[i]); ad = adi(t[i + 2]); son = i + 3; }
  return { sema, ad, son };
}

function semaVar(o, sema, offset) {
  if (!o.semaListesi.includes(sema)) throw oraHatasi(1918, { args: [sema], offset });
}

function kendiSemasiMi(o, sema) {
  if (sema !== o.sema && sema !== o.kullanici && !o.yetkiliMi('DBA')) throw oraHatasi(1031);
}

// COMMENT ON TABLE t / COLUMN t.c IS 'text': kept for the dictionary views; an empty text
// removes the comment. Other objects' comments are not kept here.
function yorumYaz(o, t) {
  if (!kelimeMi(t[1], 'ON') || !(kelimeMi(t[2], 'TABLE') || kelimeMi(t[2], 'COLUMN'))) throw oraHatasi(3001);
  const kolonlu = kelimeMi(t[2], 'COLUMN');
  const parcalar = [];
  let i = 3;
  for (;;) {
    if (!t[i] || !['kelime', 'tirnakli'].includes(t[i].tur)) throw oraHatasi(900);
    parcalar.push(adi(t[i]));
    i++;
    if (!opMu(t[i], '.')) break;
    i++;
  }
  if (!kelimeMi(t[i], 'IS') || t[i + 1]?.tur !== 'metin' || t[i + 2]) throw oraHatasi(3001);
  const beklenen = kolonlu ? [2, 3] : [1, 2];
  if (!beklenen.includes(parcalar.length)) throw oraHatasi(3001);
  const kolon = kolonlu ? parcalar.pop() : '';
  const ad = parcalar.pop();
  const sema = parcalar.pop() ?? o.sema;
  const nesne = o.ornek.sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE IN ('TABLE', 'VIEW')`).get(sema, ad);
  if (!nesne) throw oraHatasi(942, { offset: t[3].bas });
  kendiSemasiMi(o, sema);
  if (kolonlu && !o.db.prepare('SELECT 1 FROM ALL_TAB_COLUMNS WHERE OWNER = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?').get(sema, ad, kolon)) {
    throw oraHatasi(904, { args: [`"${kolon}"`], offset: t[3].bas });
  }
  const metin = t[i + 1].deger;
  if (metin === '') o.ornek.sys.prepare('DELETE FROM "COMMENT$" WHERE OWNER = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?').run(sema, ad, kolon);
  else o.ornek.sys.prepare('INSERT OR REPLACE INTO "COMMENT$" VALUES (?, ?, ?, ?)').run(sema, ad, kolon, metin);
  return { tur: 'ddl' };
}

// Column definitions of CREATE TABLE / ALTER TABLE ADD as SQLite accepts them.
function kolonTanimlari(t, sema) {
  const cikti = [];
  // inside CHECK ( … ) words keep their case: the dictionary shows the condition as written
  let kontrol = 0;
  for (let i = 0; i < t.length; i++) {
    const x = t[i];
    if (kontrol > 0 || (kelimeMi(t[i - 1], 'CHECK') && opMu(x, '('))) {
      if (opMu(x, '(')) kontrol++;
      if (opMu(x, ')')) kontrol--;
    }
    if (kelimeMi(x, 'GENERATED') || kelimeMi(x, 'IDENTITY') || kelimeMi(x, 'VIRTUAL')) throw oraHatasi(3001);
    // CHAR(n): the values are stored blank-padded to n; the column compares with RTRIM, which
    // is Oracle's blank-padded comparison against another CHAR and a text literal (binds are
    // VARCHAR2 and compare without padding: the translation marks them BINARY)
    if (kontrol === 0 && kelimeMi(x, 'CHAR', 'NCHAR', 'CHARACTER') && !opMu(t[i - 1], '(')) {
      let n = '1';
      let birim = '';
      if (opMu(t[i + 1], '(')) {
        if (t[i + 2]?.tur !== 'sayi') throw oraHatasi(3001);
        n = t[i + 2].v;
        if (kelimeMi(t[i + 3], 'CHAR', 'BYTE') && opMu(t[i + 4], ')')) { if (t[i + 3].deger === 'CHAR') birim = ' CHAR'; i += 4; }
        else if (opMu(t[i + 3], ')')) i += 3;
        else throw oraHatasi(3001);
      }
      if (Number(n) < 1 || Number(n) > 2000) throw oraHatasi(910);
      cikti.push(`${x.deger === 'NCHAR' ? 'NCHAR' : 'CHAR'}${birim}(${n}) COLLATE RTRIM`);
      continue;
    }
    if (kelimeMi(x, 'DEFAULT') && kelimeMi(t[i + 1], 'SYSDATE', 'SYSTIMESTAMP', 'CURRENT_TIMESTAMP', 'CURRENT_DATE')) {
      cikti.push('DEFAULT CURRENT_TIMESTAMP');
      i++;
      continue;
    }
    if (opMu(x, '(') && t[i + 1]?.tur === 'sayi' && kelimeMi(t[i + 2], 'CHAR', 'BYTE') && opMu(t[i + 3], ')')) {
      if (t[i + 2].deger === 'CHAR') cikti.push('CHAR');
      cikti.push(`(${t[i + 1].v})`);
      i += 3;
      continue;
    }
    // INTERVAL DAY [(p)] TO SECOND [(s)], INTERVAL YEAR [(p)] TO MONTH: one word with one
    // parenthesis group, as SQLite declares types (TO is one of its keywords)
    if (kelimeMi(x, 'INTERVAL') && kelimeMi(t[i + 1], 'DAY', 'YEAR')) {
      const gun = t[i + 1].deger === 'DAY';
      let j = i + 2;
      let p = 2;
      let s = 6;
      if (opMu(t[j], '(')) {
        if (t[j + 1]?.tur !== 'sayi' || !opMu(t[j + 2], ')')) throw oraHatasi(3001);
        p = Number(t[j + 1].v);
        j += 3;
      }
      if (!kelimeMi(t[j], 'TO') || !kelimeMi(t[j + 1], gun ? 'SECOND' : 'MONTH')) throw oraHatasi(3001);
      j += 2;
      if (gun && opMu(t[j], '(')) {
        if (t[j + 1]?.tur !== 'sayi' || !opMu(t[j + 2], ')')) throw oraHatasi(3001);
        s = Number(t[j + 1].v);
        j += 3;
      }
      if (p > 9 || s > 9) throw oraHatasi(3001);
      cikti.push(gun ? `INTERVAL_DS(${p},${s})` : `INTERVAL_YM(${p})`);
      i = j - 1;
      continue;
    }
    if (kelimeMi(x, 'TIMESTAMP') && opMu(t[i + 1], '(') && opMu(t[i + 3], ')') && kelimeMi(t[i + 4], 'WITH')) {
      const yerel = kelimeMi(t[i + 5], 'LOCAL');
      cikti.push(`TIMESTAMP WITH ${yerel ? 'LOCAL ' : ''}TIME ZONE(${t[i + 2].v})`);
      i += yerel ? 7 : 6;
      continue;
    }
    if (kelimeMi(x, 'ENABLE', 'NOVALIDATE', 'VALIDATE')) continue;
    if (kelimeMi(x, 'USING') && kelimeMi(t[i + 1], 'INDEX')) { i++; continue; }
    if (kelimeMi(x, 'REFERENCES') && opMu(t[i + 2], '.')) {
      if (adi(t[i + 1]) !== sema) throw oraHatasi(3001);
      cikti.push('REFERENCES');
      i += 2;
      continue;
    }
    if (x.tur === 'metin') cikti.push(`'${x.deger.replace(/'/g, "''")}'`);
    else if (x.tur === 'kelime') cikti.push(x.deger.includes('#') ? `"${x.deger}"` : kontrol > 0 ? x.v : x.deger);
    else cikti.push(x.v);
  }
  return cikti.join(' ');
}


const KOD_TURLERI = ['PROCEDURE', 'FUNCTION', 'PACKAGE', 'TRIGGER', 'TYPE'];

// IND$.FLAGS bits of an ONLINE operation in progress: "being online built" and "being online
// rebuilt". Either one left behind by an interrupted operation blocks DDL on the index.
const CEVRIMICI_YAPIM = 0x100;
const CEVRIMICI_YENIDEN = 0x200;

function yarimCevrimici(sys, no) {
  return Boolean(sys.prepare(`SELECT 1 FROM "IND$" WHERE "OBJ#" = ? AND FLAGS & ${CEVRIMICI_YAPIM | CEVRIMICI_YENIDEN}`).get(no));
}

async function olustur(o, sql, t, sinyal) {
  let i = 1;
  let yenile = false;
  if (kelimeMi(t[i], 'OR') && kelimeMi(t[i + 1], 'REPLACE')) { yenile = true; i += 2; }
  while (kelimeMi(t[i], 'EDITIONABLE', 'NONEDITIONABLE', 'FORCE', 'NOFORCE')) i++;
  const tur = t[i]?.deger;
  if (tur === 'TABLE') {
    const { sema, ad, son } = nesneAdi(t, i + 1, o);
    semaVar(o, sema, t[i + 1].bas);
    kendiSemasiMi(o, sema);
    await ortukCommit(o);
    let tablespace = null;
    if (kelimeMi(t[son], 'AS')) {
      // The new columns take the types the query reports (SQLite's own CREATE TABLE … AS would
      // keep only affinities: NUMBER(8,2) would become NUMBER, VARCHAR2(20) VARCHAR2(2000)).
      const secim = sql.slice(t[son + 1].bas);
      const r = await sorgu(o, secim, new Map(), true, true);
      r.akis?.kapat();
      const c = cevir(secim, { sozluk: SOZLUK });
      // a text literal's CHAR or NCHAR is as long as the literal
      const tipi = (k, i) => {
        if (k.tip !== 'CHAR' && k.tip !== 'NCHAR') return k.tip;
        const n = Math.max(1, ...r.satirlar.map((x) => (typeof x[i] === 'string' ? [...x[i]].length : 0)));
        return k.tip === 'NCHAR' ? `NCHAR(${n})` : `CHAR(${n})`;
      };
      const tanim = r.kolonlar.map((k, i) => `"${k.ad.replace(/"/g, '""')}" ${tipi(k, i)}`).join(', ');
      await dogrudan(o, `CREATE TABLE "${sema}"."${ad}" (${tanim})`, sql, sinyal);
      try {
        await dogrudan(o, `INSERT INTO "${sema}"."${ad}" ${c.sqlite}`, sql, sinyal);
      } catch (e) {
        // a failed CREATE TABLE … AS leaves no table behind
        await dogrudan(o, `DROP TABLE "${sema}"."${ad}"`, sql, sinyal).catch(() => {});
        throw e;
      }
    } else {
      if (!opMu(t[son], '(')) throw oraHatasi(905);
      const k = kapanisBul(t, son);
      // physical attributes after the list: only the tablespace is followed
      if (kelimeMi(t[k + 1], 'TABLESPACE')) {
        tablespace = adi(t[k + 2]);
        tablespaceDenetle(tablespace);
        if (t[k + 3]) throw oraHatasi(3001);
      } else if (t[k + 1]) {
        throw oraHatasi(3001);
      }
      await dogrudan(o, `CREATE TABLE "${sema}"."${ad}" (${kolonTanimlari(t.slice(son + 1, k), sema)})`, sql, sinyal);
    }
    nesneEkle(o.ornek.sys, { sahip: sema, ad, tur: 'TABLE' });
    if (tablespace) tablespaceYaz(o.ornek.sys, sema, ad, 'TABLE', tablespace);
    const yeni = o.db.prepare(`SELECT sql FROM "${sema}".sqlite_master WHERE type = 'table' AND name = ?`).get(ad);
    kisitIndeksleriniKaydet(o.ornek.sys, sema, ad, yeni?.sql);
    return { tur: 'ddl' };
  }
  if (tur === 'UNIQUE' || tur === 'BITMAP' || tur === 'INDEX') {
    const benzersiz = tur === 'UNIQUE';
    const bitmap = tur === 'BITMAP';
    if (tur !== 'INDEX') i++;
    if (!kelimeMi(t[i], 'INDEX')) throw oraHatasi(900);
    const { sema, ad, son } = nesneAdi(t, i + 1, o);
    if (!kelimeMi(t[son], 'ON')) throw oraHatasi(905);
    const tablo = nesneAdi(t, son + 1, o);
    // an index in another schema than the session's takes CREATE ANY INDEX; one on another
    // schema's table the INDEX privilege on it, or CREATE ANY INDEX
    kendiSemasiMi(o, sema);
    if (tablo.sema !== o.sema && tablo.sema !== o.kullanici && !o.yetkiliMi('DBA')
      && !o.ornek.sys.prepare(`SELECT 1 FROM "TABPRIV$" WHERE GRANTEE IN (?, 'PUBLIC') AND TABLE_SCHEMA = ? AND TABLE_NAME = ? AND PRIVILEGE = 'INDEX'`)
        .get(o.kullanici, tablo.sema, tablo.ad)) throw oraHatasi(1031);
    const ac = tablo.son;
    if (!opMu(t[ac], '(')) throw oraHatasi(906);
    const k = kapanisBul(t, ac);
    const tabloKolon = tabloKolonlari(o, tablo.sema, tablo.ad).map((x) => x.ad);
    if (!tabloKolon.length) throw oraHatasi(942, { offset: t[son + 1].bas });
    const ogeler = indeksOgeleri(t.slice(ac + 1, k), tabloKolon);
    const secenek = indeksSecenekleri(t, k + 1);
    if (secenek.tablespace) tablespaceDenetle(secenek.tablespace);
    // the simulation keeps no partitioned tables
    if (secenek.yerel) throw oraHatasi(14016, { metin: 'underlying table of a LOCAL partitioned index must be partitioned' });
    if (bitmap && secenek.ters) throw oraHatasi(1495, { metin: 'specified chain row table not found' });
    const kolonlar = ogeler.map((x) => x.sqlite).join(', ');
    const cevrimici = secenek.cevrimici;
    // an ONLINE build waits for the table's transactions instead
    if (!cevrimici) tabloMesgulse(o, tablo.sema, tablo.ad);
    await ortukCommit(o);
    // the entry an interrupted ONLINE build left still holds the name
    const kalan = o.ornek.sys.prepare(`SELECT 1 FROM "NESNE$" n JOIN "IND$" i ON i."OBJ#" = n.OBJECT_ID WHERE n.OWNER = ? AND n.OBJECT_NAME = ? AND n.OBJECT_TYPE = 'INDEX'`).get(sema, ad);
    if (kalan) throw oraHatasi(955, { offset: t[i + 1].bas });
    if (tablo.sema !== sema) {
      // the index is kept in its table's file: a name its schema already uses there, or one of
      // another of the index schema's indexes, cannot be told apart
      if (o.ornek.sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'INDEX'`).get(sema, ad)) {
        throw oraHatasi(955, { offset: t[i + 1].bas });
      }
      if (o.db.prepare(`SELECT 1 FROM "${tablo.sema}".sqlite_master WHERE name = ?`).get(ad)) throw oraHatasi(3001);
    }
    try {
      if (cevrimici) await o.gecikmeBekle?.(sinyal);
      await dogrudan(o, `CREATE ${benzersiz ? 'UNIQUE ' : ''}INDEX "${tablo.sema}"."${ad}" ON "${tablo.ad}" (${kolonlar})`, sql, sinyal);
    } catch (e) {
      // an interrupted ONLINE build leaves its entry in the dictionary, flagged as in progress
      if (cevrimici && (e.errorNum === 1013 || e.code === 'NJS-500')) {
        const no = nesneEkle(o.ornek.sys, { sahip: sema, ad, tur: 'INDEX', tabloSahibi: tablo.sema, tabloAdi: tablo.ad, benzersiz: benzersiz ? 'UNIQUE' : 'NONUNIQUE', durum: 'VALID' });
        o.ornek.sys.prepare(`INSERT OR REPLACE INTO "IND$" ("OBJ#", FLAGS) VALUES (?, ${CEVRIMICI_YAPIM})`).run(no);
      }
      throw e;
    }
    nesneEkle(o.ornek.sys, { sahip: sema, ad, tur: 'INDEX', tabloSahibi: tablo.sema, tabloAdi: tablo.ad, benzersiz: benzersiz ? 'UNIQUE' : 'NONUNIQUE' });
    indeksAyrintisiYaz(o.ornek.sys, sema, ad, { bitmap, ifadeli: ogeler.some((x) => x.ifade), secenek });
    return { tur: 'ddl' };
  }
  if (tur === 'VIEW') {
    const { sema, ad, son } = nesneAdi(t, i + 1, o);
    kendiSemasiMi(o, sema);
    let j = son;
    if (opMu(t[j], '(')) throw oraHatasi(3001);
    if (!kelimeMi(t[j], 'AS')) throw oraHatasi(905);
    const metin = sql.slice(t[j + 1].bas).replace(/;\s*$/, '');
    // a view over a table that does not exist is not made; with FORCE Oracle makes it with
    // errors, which the simulation cannot answer queries of
    const eksik = cozulmeyenAdlar(o, sema, anlamli(sozcukle(metin)))[0];
    if (eksik) {
      if (t.slice(0, i).some((x) => kelimeMi(x, 'FORCE'))) throw oraHatasi(3001);
      throw oraHatasi(942, { offset: t[j + 1].bas + eksik.x.bas });
    }
    const c = cevir(metin, { sozluk: SOZLUK });
    const govde = gorunumSorgusu(c.sqlite, sema, o.semaListesi);
    await ortukCommit(o);
    const var_ = o.db.prepare(`SELECT 1 FROM "${sema}".sqlite_master WHERE type = 'view' AND name = ?`).get(ad);
    if (var_ && !yenile) throw oraHatasi(955);
    if (var_) await dogrudan(o, `DROP VIEW "${sema}"."${ad}"`, sql, sinyal);
    await dogrudan(o, `CREATE VIEW "${sema}"."${ad}" AS ${govde}`, sql, sinyal);
    nesneEkle(o.ornek.sys, { sahip: sema, ad, tur: 'VIEW', metin });
    return { tur: 'ddl' };
  }
  if (KOD_TURLERI.includes(tur)) {
    let nesneTuru = tur;
    let j = i + 1;
    if ((tur === 'PACKAGE' || tur === 'TYPE') && kelimeMi(t[j], 'BODY')) { nesneTuru = `${tur} BODY`; j++; }
    const { sema, ad, son } = nesneAdi(t, j, o);
    kendiSemasiMi(o, sema);
    await ortukCommit(o);
    const sys = o.ornek.sys;
    const var_ = sys.prepare('SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sema, ad, nesneTuru);
    if (var_ && !yenile) throw oraHatasi(955);
    if (!var_ && adAlanindaVarMi(sys, sema, ad, nesneTuru)) throw oraHatasi(955);
    // a header that cannot stand on its table fails before anything is stored
    const baslik = tur === 'TRIGGER' ? tetikleyiciBasligi(o, sql, t.slice(i), { sema, ad, son: son - i }) : null;
    const kaynak = sql.slice(t[i].bas).replace(/\s*\/\s*$/, '');
    const satirlar = kaynak.split('\n');
    sys.prepare('DELETE FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = ?').run(sema, ad, nesneTuru);
    const ekle = sys.prepare('INSERT INTO "SOURCE$" VALUES (?, ?, ?, ?, ?)');
    satirlar.forEach((s, n) => ekle.run(sema, ad, nesneTuru, n + 1, n + 1 < satirlar.length ? s + '\n' : s));
    kaynakDegisti(sys, sema, ad, nesneTuru);
    const karar = birimiDerle(o, sys, { sema, ad, tur: nesneTuru });
    nesneEkle(sys, { sahip: sema, ad, tur: nesneTuru, durum: karar.gecersiz ? 'INVALID' : 'VALID' });
    if (nesneTuru === 'TRIGGER') triggerKaydet(sys, sema, ad, t, j, o.sema);
    if (baslik) tetikleyiciKosulunuYaz(sys, sema, ad, baslik.kosul, baslik.adlar);
    return { tur: 'ddl', derlemeHatasi: karar.satirVar || karar.gecersiz, derlemeIstisna: karar.istisna };
  }
  if (tur === 'SYNONYM' || (tur === 'PUBLIC' && kelimeMi(t[i + 1], 'SYNONYM'))) {
    await ortukCommit(o);
    return esAnlamliOlustur(o, t, i, yenile, nesneEkle);
  }
  if (tur === 'SEQUENCE' && !yenile) {
    const { sema, ad, son } = nesneAdi(t, i + 1, o);
    semaVar(o, sema, t[i + 1].bas);
    kendiSemasiMi(o, sema);
    const secenek = diziSecenekleri(t, son);
    await ortukCommit(o);
    const sys = o.ornek.sys;
    if (sys.prepare('SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ?').get(sema, ad)
      || o.db.prepare(`SELECT 1 FROM "${sema}".sqlite_master WHERE name = ?`).get(ad)) throw oraHatasi(955);
    diziOlustur(sys, sema, ad, secenek);
    nesneEkle(sys, { sahip: sema, ad, tur: 'SEQUENCE' });
    return { tur: 'ddl' };
  }
  if (tur === 'MATERIALIZED' && kelimeMi(t[i + 1], 'VIEW') && !yenile) {
    const tabloyuSorgudanYap = async (sema, ad, sorgu) => {
      await dogrudan(o, `CREATE TABLE "${sema}"."${ad}" AS ${cevir(sorgu, { sozluk: SOZLUK }).sqlite}`, sql, sinyal);
    };
    const { sema, ad } = await mviewOlustur(o, sql, t, i + 2, { kendiSemasiMi, ortukCommit, tabloyuSorgudanYap });
    nesneEkle(o.ornek.sys, { sahip: sema, ad, tur: 'TABLE' });
    nesneEkle(o.ornek.sys, { sahip: sema, ad, tur: 'MATERIALIZED VIEW' });
    return { tur: 'ddl' };
  }
  if (!yenile && (tur === 'DATABASE' || ((tur === 'PUBLIC' || tur === 'SHARED') && kelimeMi(t[i + 1], 'DATABASE', 'PUBLIC')))) {
    await ortukCommit(o);
    return dbLinkOlustur(o, t, i, { nesneEkle });
  }
  if (tur === 'DIRECTORY') { await ortukCommit(o); return dizinOlustur(o, t, i + 1, yenile, { nesneEkle }); }
  if (tur === 'USER' && !yenile) { await ortukCommit(o); return kullaniciOlustur(o, t.slice(i - 1)); }
  if (tur === 'ROLE' && !yenile) { await ortukCommit(o); return rolOlustur(o, t.slice(i - 1)); }
  if (tur === 'SEQUENCE' || tur === 'SYNONYM' || tur === 'USER' || tur === 'ROLE' || tur === 'GLOBAL' || tur === 'MATERIALIZED') {
    throw oraHatasi(3001);
  }
  throw oraHatasi(900);
}

async function dusur(o, sql, t, sinyal) {
  const tur = t[1]?.deger;
  const sys = o.ornek.sys;
  let turAdi = tur;
  let j = 2;
  if ((tur === 'PACKAGE' || tur === 'TYPE') && kelimeMi(t[2], 'BODY')) { turAdi = `${tur} BODY`; j = 3; }
  const { sema, ad } = nesneAdi(t, j, o);
  kendiSemasiMi(o, sema);
  bindeyseReddet(o, sema, ad);
  if (tur === 'INDEX') indeksTablosuMesgulse(o, sema, ad);
  else tabloMesgulse(o, sema, ad);
  await ortukCommit(o);
  if (tur === 'TABLE' || tur === 'VIEW') {
    const var_ = o.db.prepare(`SELECT 1 FROM "${sema}".sqlite_master WHERE type = ? AND name = ?`).get(tur.toLowerCase(), ad);
    if (!var_) throw oraHatasi(942, { offset: t[j].bas });
    const indeksler = sys.prepare(`SELECT OWNER, OBJECT_NAME FROM "NESNE$" WHERE COALESCE(TABLO_SAHIBI, OWNER) = ? AND TABLO_ADI = ? AND OBJECT_TYPE = 'INDEX'`).all(sema, ad);
    if (tur === 'TABLE') {
      const kademeli = t.some((x, n) => kelimeMi(x, 'CASCADE') && kelimeMi(t[n + 1], 'CONSTRAINTS'));
      await tabloDusmedenOnce(o, sema, ad, { kademeli, sinyal }).catch((e) => { throw sqliteHatasi(e, sql, o, { sema, tablo: ad }); });
    }
    // without PURGE a table goes to the recycle bin with what belongs to it
    if (tur === 'TABLE' && !t.some((x) => kelimeMi(x, 'PURGE'))) {
      await copeAt(o, sema, ad, {
        yaz: (s) => dogrudan(o, s, sql, sinyal), tabloIzleriniTasi, kisitIndeksleriniKaydet,
      }).catch((e) => { throw e.errorNum ? e : sqliteHatasi(e, sql, o, { sema, tablo: ad }); });
      return { tur: 'ddl' };
    }
    await dogrudan(o, `DROP ${tur} "${sema}"."${ad}"`, sql, sinyal);
    sys.prepare('DELETE FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ? OR COALESCE(TABLO_SAHIBI, OWNER) = ? AND TABLO_ADI = ? AND OBJECT_TYPE = \'INDEX\'').run(sema, ad, tur, sema, ad);
    if (tur === 'TABLE') {
      // the table's triggers go with it
      for (const tr of sys.prepare('SELECT OWNER, TRIGGER_NAME FROM "TRIGGER$" WHERE TABLE_OWNER = ? AND TABLE_NAME = ?').all(sema, ad)) {
        sys.prepare(`DELETE FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TRIGGER'`).run(tr.OWNER, tr.TRIGGER_NAME);
        sys.prepare(`DELETE FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = 'TRIGGER'`).run(tr.OWNER, tr.TRIGGER_NAME);
      }
      tabloIzleriniSil(sys, sema, ad);
    }
    dusurulenleriTemizle(sys, sema, ad, tur);
    for (const x of indeksler) dusurulenleriTemizle(sys, x.OWNER, x.OBJECT_NAME, 'INDEX');
    return { tur: 'ddl' };
  }
  if (tur === 'INDEX') {
    const n = sys.prepare(`SELECT OBJECT_ID, TABLO_SAHIBI FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'INDEX'`).get(sema, ad);
    if (!n) throw oraHatasi(1418);
    if (yarimCevrimici(sys, n.OBJECT_ID)) throw oraHatasi(8104, { args: [String(n.OBJECT_ID)] });
    await dogrudan(o, `DROP INDEX IF EXISTS "${n.TABLO_SAHIBI ?? sema}"."${ad}"`, sql, sinyal);
    sys.prepare('DELETE FROM "NESNE$" WHERE OBJECT_ID = ?').run(n.OBJECT_ID);
    dusurulenleriTemizle(sys, sema, ad, 'INDEX');
    return { tur: 'ddl' };
  }
  if (tur === 'SEQUENCE') {
    const r = sys.prepare('DELETE FROM "SEQ$" WHERE OWNER = ? AND SEQUENCE_NAME = ?').run(sema, ad);
    if (r.changes === 0) throw oraHatasi(2289);
    sys.prepare(`DELETE FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'SEQUENCE'`).run(sema, ad);
    return { tur: 'ddl' };
  }
  if (KOD_TURLERI.includes(tur)) {
    const r = sys.prepare('DELETE FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND (OBJECT_TYPE = ? OR ? = \'PACKAGE\' AND OBJECT_TYPE = \'PACKAGE BODY\')').run(sema, ad, turAdi, turAdi);
    if (r.changes === 0) throw oraHatasi(4043, { args: [ad] });
    sys.prepare('DELETE FROM "SOURCE$" WHERE OWNER = ? AND NAME = ?').run(sema, ad);
    sys.prepare('DELETE FROM "ERROR$" WHERE OWNER = ? AND NAME = ?').run(sema, ad);
    if (tur === 'TRIGGER') sys.prepare('DELETE FROM "TRIGGER$" WHERE OWNER = ? AND TRIGGER_NAME = ?').run(sema, ad);
    return { tur: 'ddl' };
  }
  throw oraHatasi(3001);
}

async function degistirTablo(o, sql, t, sinyal) {
  const { sema, ad, son } = nesneAdi(t, 2, o);
  kendiSemasiMi(o, sema);
  bindeyseReddet(o, sema, ad);
  tabloMesgulse(o, sema, ad);
  await ortukCommit(o);
  const islem = t[son]?.deger;
  const q = `"${sema}"."${ad}"`;
  const baglam = { sema, tablo: ad, kolonTanimlari, sinyal };
  const hatali = (e) => sqliteHatasi(e, sql, o, { sema, tablo: ad });
  if (islem === 'ADD' && kelimeMi(t[son + 1], 'CONSTRAINT', 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK')) {
    await kisitEkle(o, sql, t.slice(son + 1), baglam).catch((e) => { throw hatali(e); });
    kisitIndeksleriniKaydet(o.ornek.sys, sema, ad, o.db.prepare(`SELECT sql FROM "${sema}".sqlite_master WHERE type = 'table' AND name = ?`).get(ad)?.sql);
  } else if (islem === 'ADD' || islem === 'MODIFY') {
    let parca = t.slice(son + 1);
    if (opMu(parca[0], '(')) {
      const kapa = kapanisBul(parca, 0);
      if (parca[kapa + 1]) throw oraHatasi(3001);
      parca = parca.slice(1, kapa);
    }
    const tanimlar = bolumle(parca, ',');
    for (const tn of tanimlar.length ? tanimlar : [[]]) {
      if (!tn.length) throw oraHatasi(904, { args: ['""'] });
      await (islem === 'ADD' ? kolonEkle : kolonDegistir)(o, sql, tn, baglam).catch((e) => { throw hatali(e); });
    }
  } else if (islem === 'ENABLE' || islem === 'DISABLE' || (islem === 'DROP' && kelimeMi(t[son + 1], 'CONSTRAINT'))) {
    await kisitDurumunuDegistir(o, t, { sema, tablo: ad, son, sinyal }).catch((e) => { throw hatali(e); });
    // an enabled key has its index again
    kisitIndeksleriniKaydet(o.ornek.sys, sema, ad, o.db.prepare(`SELECT sql FROM "${sema}".sqlite_master WHERE type = 'table' AND name = ?`).get(ad)?.sql);
  } else if (islem === 'DROP' && kelimeMi(t[son + 1], 'COLUMN')) {
    await dogrudan(o, `ALTER TABLE ${q} DROP COLUMN "${adi(t[son + 2])}"`, sql, sinyal);
  } else if (islem === 'RENAME' && kelimeMi(t[son + 1], 'COLUMN')) {
    await dogrudan(o, `ALTER TABLE ${q} RENAME COLUMN "${adi(t[son + 2])}" TO "${adi(t[son + 4])}"`, sql, sinyal);
  } else if (islem === 'RENAME' && kelimeMi(t[son + 1], 'TO')) {
    const yeni = adi(t[son + 2]);
    // tables share one namespace with views, sequences, synonyms and stored code
    if (adAlanindaVarMi(o.ornek.sys, sema, yeni, 'TABLE') || o.db.prepare(`SELECT 1 FROM "${sema}".sqlite_master WHERE name = ?`).get(yeni)) throw oraHatasi(955);
    await dogrudan(o, `ALTER TABLE ${q} RENAME TO "${yeni}"`, sql, sinyal);
    o.ornek.sys.prepare('UPDATE "NESNE$" SET OBJECT_NAME = ? WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = \'TABLE\'').run(yeni, sema, ad);
    o.ornek.sys.prepare('UPDATE "NESNE$" SET TABLO_ADI = ? WHERE OWNER = ? AND TABLO_ADI = ?').run(yeni, sema, ad);
    tabloIzleriniTasi(o.ornek.sys, sema, ad, yeni);
    // the old name is gone: only the new one is recorded as changed
    nesneEkle(o.ornek.sys, { sahip: sema, ad: yeni, tur: 'TABLE' });
    return { tur: 'ddl' };
  } else {
    throw oraHatasi(3001);
  }
  nesneEkle(o.ornek.sys, { sahip: sema, ad, tur: 'TABLE' });
  return { tur: 'ddl' };
}

// Session settings that change answers, with the values the simulation answers by.
const SABIT_NLS = {
  NLS_LANGUAGE: ['AMERICAN'], NLS_DATE_LANGUAGE: ['AMERICAN'], NLS_TERRITORY: ['AMERICA'],
  NLS_NUMERIC_CHARACTERS: ['.,'], NLS_SORT: ['BINARY'], NLS_COMP: ['BINARY'], NLS_CURRENCY: ['$'],
  NLS_ISO_CURRENCY: ['AMERICA'], NLS_DUAL_CURRENCY: ['$'], NLS_CALENDAR: ['GREGORIAN'], NLS_LENGTH_SEMANTICS: ['BYTE'],
  TIME_ZONE: ['+00:00', 'UTC', '00:00', 'DBTIMEZONE'],
};

function alterSession(o, t) {
  if (!kelimeMi(t[2], 'SET')) throw oraHatasi(3001);
  for (let i = 3; i + 2 < t.length + 1; i += 3) {
    if (!t[i]) break;
    const ad = t[i].deger;
    if (!opMu(t[i + 1], '=')) throw oraHatasi(905);
    const v = t[i + 2];
    const deger = v?.tur === 'metin' ? v.deger : adi(v);
    if (ad === 'NLS_DATE_FORMAT') o.nls.tarih = deger;
    else if (ad === 'NLS_TIMESTAMP_FORMAT') o.nls.zaman = deger;
    else if (ad === 'NLS_TIMESTAMP_TZ_FORMAT') o.nls.zamanTz = deger;
    else if (ad === 'CONTAINER') {
      if (o.db.inTransaction || katmanVar(o)) throw oraHatasi(3001);
      konteynerDegistir(o, adi(v));
    }
    else if (ad === 'CURRENT_SCHEMA') {
      const sema = adi(v);
      // Oracle names no user here: ORA-01435, not the ORA-01918 of the user statements.
      if (!o.semaListesi.includes(sema)) throw oraHatasi(1435, { offset: v.bas });
      if (o.db.inTransaction || katmanVar(o)) throw oraHatasi(3001);
      o.sema = sema;
      o.db.close();
      o.baglan();
    }
    else if (plsqlAyarla(o, ad, deger)) { /* stamped on the units this session compiles */ }
    else if (SABIT_NLS[ad] !== undefined) {
      // the simulation answers in one language, territory and sort order only: another
      // setting would change answers it cannot follow
      if (!SABIT_NLS[ad].includes(String(deger).toUpperCase())) throw oraHatasi(3001);
    }
    // other session parameters (optimizer, tracing, …) change no answer the simulation gives
    if (['NLS_DATE_FORMAT', 'NLS_LANGUAGE', 'NLS_TERRITORY', 'OPTIMIZER_MODE', 'CURSOR_SHARING'].includes(ad)) {
      // what V$PARAMETER shows for the session from now on
      (o.oturumParametreleri ??= new Map()).set(ad.toLowerCase(), ad === 'NLS_DATE_FORMAT' ? deger : String(deger).toUpperCase());
    }
  }
  return { tur: 'ddl' };
}

function alterSystem(o, t) {
  if (kelimeMi(t[2], 'KILL') && kelimeMi(t[3], 'SESSION') && t[4]?.tur === 'metin') {
    if (!o.yetkiliMi('ALTER SYSTEM')) throw oraHatasi(1031);
    const m = /^\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*@\d+\s*)?$/.exec(t[4].deger);
    if (!m) throw oraHatasi(30);
    o.ornek.oldur(Number(m[1]), Number(m[2]));
    return { tur: 'ddl' };
  }
  throw oraHatasi(3001);
}

function alterUser(o, t) {
  const ad = adi(t[2]);
  const k = o.ornek.kullanici(ad);
  const kendisi = ad === o.kullanici;
  if (!kendisi && !o.yetkiliMi('DBA')) throw oraHatasi(1031);
  if (!k) throw oraHatasi(1918, { args: [ad] });
  const sys = o.ornek.sys;
  if (kelimeMi(t[3], 'IDENTIFIED') && kelimeMi(t[4], 'BY')) {
    const yeni = t[5]?.tur === 'tirnakli' ? t[5].deger : t[5]?.v;
    if (kendisi && !o.yetkiliMi('DBA')) {
      if (!kelimeMi(t[6], 'REPLACE')) throw oraHatasi(28221);
      const eski = t[7]?.tur === 'tirnakli' ? t[7].deger : t[7]?.v;
      if (eski !== k.PASSWORD) throw oraHatasi(28008);
    }
    // a new password ends an expiry, not a lock
    const durum = String(k.ACCOUNT_STATUS ?? 'OPEN').includes('LOCKED') ? String(k.ACCOUNT_STATUS).replace(/^EXPIRED(\(GRACE\))? & /, '') : 'OPEN';
    sys.prepare('UPDATE "USER$" SET PASSWORD = ?, ACCOUNT_STATUS = ? WHERE NAME = ?').run(yeni, durum, ad);
    parolaZamani(sys, ad, { degisti: o.simdi() });
  } else if (kelimeMi(t[3], 'PASSWORD') && kelimeMi(t[4], 'EXPIRE')) {
    sys.prepare('UPDATE "USER$" SET ACCOUNT_STATUS = ? WHERE NAME = ?').run('EXPIRED', ad);
    parolaZamani(sys, ad, { bitis: o.simdi() });
  } else if (kelimeMi(t[3], 'ACCOUNT') && kelimeMi(t[4], 'LOCK', 'UNLOCK')) {
    const kilit = t[4].deger === 'LOCK';
    sys.prepare('UPDATE "USER$" SET ACCOUNT_STATUS = ? WHERE NAME = ?').run(kilit ? 'LOCKED' : 'OPEN', ad);
    // DBA_USERS.LOCK_DATE: when the account was locked, none once it is open again
    sys.prepare(`INSERT INTO "USERTS$" (NAME, LOCK_DATE) VALUES (?, ?) ON CONFLICT(NAME) DO UPDATE SET LOCK_DATE = excluded.LOCK_DATE`)
      .run(ad, kilit ? o.simdi() : null);
  } else {
    throw oraHatasi(3001);
  }
  return { tur: 'ddl' };
}

function yetkiVer(o, t) {
  const kime = t.findIndex((x) => kelimeMi(x, 'TO', 'FROM'));
  if (kime < 0) throw oraHatasi(905);
  const on = t.slice(0, kime).findIndex((x) => kelimeMi(x, 'ON'));
  if (on > 0 && kelimeMi(t[on + 1], 'DIRECTORY')) return dizinYetkisi(o, t);
  if (on > 0) return nesneYetkisiVer(o, t, on, kime);
  return sistemYetkisi(o, t);
}

// GRANT privileges ON a table TO a user, a role or PUBLIC (or REVOKE … FROM), recorded for
// ALL_TAB_PRIVS and checked by the statements of the grantee (nesne_yetkileri.mjs). The owner
// or a DBA may grant.
function nesneYetkisiVer(o, t, on, kime) {
  const yetkiler = t.slice(1, on).filter((x) => !opMu(x, ',')).map((x) => x.deger ?? x.v);
  const bilinen = ['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'ALTER', 'INDEX', 'REFERENCES', 'READ', 'DEBUG', 'FLASHBACK', 'ON COMMIT REFRESH', 'QUERY REWRITE'];
  // ALL expands to every privilege of the object's kind, column lists narrow one: not followed
  if (yetkiler.length === 0 || !yetkiler.every((y) => bilinen.includes(y)) || t.slice(1, on).some((x) => opMu(x, '('))) throw oraHatasi(3001);
  const { sema, ad, son } = nesneAdi(t, on + 1, o);
  if (son !== kime) throw oraHatasi(3001);
  const sys = o.ornek.sys;
  if (!sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE IN ('TABLE', 'VIEW')`).get(sema, ad)) {
    throw oraHatasi(942, { offset: t[on + 1].bas });
  }
  if (sema !== o.kullanici && !o.yetkiliMi('DBA')) throw oraHatasi(1031);
  const kimeAd = adi(t[kime + 1]);
  const rolMu = Boolean(sys.prepare('SELECT 1 FROM "ROLE$" WHERE ROLE = ?').get(kimeAd));
  if (kimeAd !== 'PUBLIC' && !rolMu && !o.ornek.kullanici(kimeAd)) throw oraHatasi(1917, { args: [kimeAd] });
  if (kimeAd === o.kullanici) throw oraHatasi(1749, { metin: 'you may not GRANT/REVOKE privileges to/from yourself' });
  const ver = kelimeMi(t[0], 'GRANT');
  const kalan = t.slice(kime + 2);
  const secenekli = ver && kalan.length === 3 && kelimeMi(kalan[0], 'WITH') && kelimeMi(kalan[1], 'GRANT') && kelimeMi(kalan[2], 'OPTION');
  if (kalan.length && !secenekli) throw oraHatasi(3001);
  if (!ver) {
    for (const y of yetkiler) {
      if (!sys.prepare('SELECT 1 FROM "TABPRIV$" WHERE GRANTEE = ? AND TABLE_SCHEMA = ? AND TABLE_NAME = ? AND PRIVILEGE = ?').get(kimeAd, sema, ad, y)) {
        throw oraHatasi(1927);
      }
    }
  }
  nesneYetkisi(sys, { ver, yetkiler, sema, tablo: ad, kime: kimeAd, veren: o.kullanici, secenekli });
  return { tur: 'ddl' };
}

// One statement. `ic` marks statements run from inside a PL/SQL block (binds of the block may
// go unused by a single statement).
// What V$SESSTAT counts of a call: every statement is parsed and executed once; a commit or a
// full rollback is the user's.
function istatistikSay(o, sql) {
  istatistikArtir(o, 'ayristirma');
  if (o.ornek) ayristirmaSay(o.ornek, sql);
  istatistikArtir(o, 'calistirma');
  if (/^\s*COMMIT\b/i.test(sql)) istatistikArtir(o, 'commit');
  else if (/^\s*ROLLBACK\s*(WORK\s*)?;?\s*$/i.test(sql)) istatistikArtir(o, 'rollback');
}

export async function yurut(o, sql, binds, secenek = {}) {
  // what the client sends is a cursor of the shared SQL area; the driver's own commit and
  // rollback calls are no statements
  const imlec = secenek.ic || secenek.imlecsiz ? null : imlecBasla(o, sql);
  if (!secenek.ic) istatistikSay(o, sql);
  const bas = process.hrtime.bigint();
  try {
    const r = await yurutIc(o, sql, binds, secenek);
    if (!secenek.ic) {
      // centiseconds of work, and the rows read as the session's logical reads
      istatistikArtir(o, 'cpu', Number(process.hrtime.bigint() - bas) / 1e7);
      if (Array.isArray(r?.satirlar)) istatistikArtir(o, 'mantiksal', r.satirlar.length);
      if (r?.tur === 'dml' && r.etkilenen > 0) istatistikArtir(o, 'redoSatir', r.etkilenen);
    }
    await imlecBitir(o, imlec, r, sorgu);
    return r;
  } catch (e) {
    if (imlec) imlecBirak(o, imlec, e);
    // positions are reported for the statement the client sent, as byte offsets into it
    if (secenek.ic) e.offset = 0;
    else if (typeof e.offset === 'number' && e.offset > 0) e.offset = Buffer.byteLength(sql.slice(0, e.offset), 'utf8');
    throw e;
  }
}

// Queries and DML by their text: the text with synonyms resolved, its first word, the bind
// names in order and whether it locks.
function onIslem(o, ilkSql) {
  const m = onbellek(o);
  const h = m.get(`O${ilkSql}`);
  if (h) return h;
  const tum = anlamli(sozcukle(ilkSql));
  const ilk = tum[0];
  // any other statement: its tokens, read once for what follows
  if (!(kelimeMi(ilk, 'SELECT', 'WITH', 'INSERT', 'UPDATE', 'DELETE', 'MERGE') || opMu(ilk, '('))) return { diger: tum };
  const sql = esAnlamlilariCoz(o, ilkSql);
  const t = anlamli(sozcukle(sql));
  while (t.length && opMu(t[t.length - 1], ';') && !kelimeMi(t[t.length - 2], 'END')) t.pop();
  const bindAdlari = [];
  for (const x of t) if (x.tur === 'bind' && !bindAdlari.includes(x.deger)) bindAdlari.push(x.deger);
  const kilitli = kelimeMi(t[0], 'SELECT') && t.some((x, i) => kelimeMi(x, 'FOR') && kelimeMi(t[i + 1], 'UPDATE'));
  return onbellegeKoy(m, `O${ilkSql}`, { sql, k0: opMu(t[0], '(') ? '(' : t[0].deger, bindAdlari, kilitli });
}

// Statements that may change what a session is granted: grants, users and roles, and objects
// dropped or renamed (their grants go with them).
function yetkiDegistirir(t) {
  const k0 = t[0]?.deger;
  if (k0 === 'GRANT' || k0 === 'REVOKE' || k0 === 'DROP' || k0 === 'RENAME') return true;
  if (k0 === 'CREATE') return kelimeMi(t[1], 'USER', 'ROLE');
  return k0 === 'ALTER' && t.some((x) => kelimeMi(x, 'RENAME'));
}

const NESIL_DISI = new Set(['SELECT', 'WITH', 'INSERT', 'UPDATE', 'DELETE', 'MERGE', 'COMMIT', 'ROLLBACK', 'SAVEPOINT', 'BEGIN', 'DECLARE', 'CALL', 'EXPLAIN']);

// The session's own V$SESSION row over the columns it keeps in memory, read from there as the
// view reads them (sunucu.mjs's ORA_OTURUM_ALANI) but without the connection, which an open
// cursor of the session may be stepping (imlec.mjs). A session that may not read the view takes
// the usual path, which refuses it.
function kendiOturumSatiri(o, sql) {
  if (!/v\$session/i.test(sql) || !o.sozlukYetkisi('V$SESSION')) return null;
  const kolonlar = kendiOturumKolonlari(sql);
  if (!kolonlar) return null;
  const g = o.gorunen ?? {};
  return {
    tur: 'sorgu',
    kolonlar: kolonlar.map((k) => ({ ad: k.ad, tip: k.tip, bosOlabilir: true })),
    satirlar: [kolonlar.map((k) => {
      const v = g[k.alan] ?? null;
      return typeof v === 'number' ? BigInt(v) : v;
    })],
  };
}

async function yurutIc(o, ilkSql, binds, secenek = {}) {
  if (!secenek.ic) {
    const kendi = kendiOturumSatiri(o, ilkSql);
    if (kendi) return kendi;
  }
  const on = onIslem(o, ilkSql);
  if (!on.diger) {
    const { sinyal, ic = false } = secenek;
    // statements of PL/SQL units run with their owner's rights, which are not followed: only
    // what the client sends is checked against the user's privileges
    adlariDenetle(o, ilkSql, { sozluk: SOZLUK, mantiksal: !ic, yetki: !ic });
    tetikliyseReddet(o, on.sql);
    const { sql, k0 } = on;
    const bindler = bindleriCoz(binds, on.bindAdlari);
    // a read-only transaction reads only: no change and no row lock
    if (o.saltOkunur && (on.kilitli || !(k0 === 'SELECT' || k0 === 'WITH' || k0 === '('))) throw oraHatasi(1456);
    if (on.kilitli) return kilitliSorgu(o, sql, bindler, sinyal, ic);
    if (k0 === 'SELECT' || k0 === 'WITH' || k0 === '(') return sorgu(o, sql, bindler, ic, Boolean(secenek.akis));
    copDmlReddet(o, sql);
    if (k0 === 'MERGE') return birlestirme(o, sql, bindler, sinyal);
    return dml(o, sql, bindler, sinyal, ic);
  }
  const t = on.diger;
  const k0 = t[0]?.deger;
  if (NESIL_DISI.has(k0)) return digerleri(o, ilkSql, binds, secenek, t);
  // what this statement changes may change what other texts mean, while it runs and after
  const yetkili = yetkiDegistirir(t);
  yeniNesil(o);
  if (yetkili) yetkiNesliArtir(o.ornek);
  try {
    return await digerleri(o, ilkSql, binds, secenek, t);
  } finally {
    yeniNesil(o);
    if (yetkili) yetkiNesliArtir(o.ornek);
  }
}

async function digerleri(o, sql, binds, { sinyal } = {}, t = anlamli(sozcukle(sql))) {
  while (t.length && opMu(t[t.length - 1], ';') && !kelimeMi(t[t.length - 2], 'END')) t.pop();
  if (t.length === 0) throw oraHatasi(900);
  const k0 = t[0].deger;
  const k1 = t[1]?.deger;
  const bindAdlari = [];
  for (const x of t) if (x.tur === 'bind' && !bindAdlari.includes(x.deger)) bindAdlari.push(x.deger);
  const bindler = bindleriCoz(binds, bindAdlari);
  if (k0 === 'BEGIN' || k0 === 'DECLARE' || k0 === 'CALL') {
    // every placeholder is bound before the block runs, whether or not its statement is reached
    // (a DBMS_OUTPUT call with the buffer off never reads its argument)
    if (bindAdlari.some((ad) => !bindler.has(ad))) throw oraHatasi(1008);
    return blokYurut(o, sql, bindler, sinyal);
  }
  if (k0 === 'COMMIT') { await ortukCommit(o); return { tur: 'islem' }; }
  if (k0 === 'SET' && k1 === 'TRANSACTION') {
    // only READ ONLY is followed; isolation levels, rollback segments and names are not
    if (!kelimeMi(t[2], 'READ') || !kelimeMi(t[3], 'ONLY') || t[4]) throw oraHatasi(3001);
    if (o.saltOkunur || o.db.inTransaction || katmanVar(o) || o.kilitli) throw oraHatasi(1453);
    o.saltOkunur = true;
    return { tur: 'islem' };
  }
  if (k0 === 'ROLLBACK') {
    if (!(kelimeMi(t[1], 'TO') || kelimeMi(t[2], 'TO'))) o.saltOkunur = false;
    if (kelimeMi(t[1], 'TO') || kelimeMi(t[2], 'TO')) {
      const ad = adi(t[t.length - 1]);
      katmanNoktasinaDon(o, ad);
      kayitNoktasinaDon(o, ad);
    } else {
      katmaniAt(o);
      kilitleriBirak(o);
    }
    return { tur: 'islem' };
  }
  if (k0 === 'SAVEPOINT') {
    katmanNoktasi(o, adi(t[1]));
    kayitNoktasi(o, adi(t[1]));
    return { tur: 'islem' };
  }
  if (k0 === 'ALTER') {
    if (k1 === 'SESSION') return alterSession(o, t);
    if (k1 === 'SYSTEM') return alterSystem(o, t);
    if (k1 === 'USER') return alterUser(o, t);
    if (k1 === 'TABLE') return degistirTablo(o, sql, t, sinyal);
    if (k1 === 'SEQUENCE') {
      const adlar = nesneAdi(t, 2, o);
      kendiSemasiMi(o, adlar.sema);
      await ortukCommit(o);
      return diziDegistir(o, t, adlar);
    }
    if (k1 === 'INDEX') {
      const { sema, ad, son } = nesneAdi(t, 2, o);
      const n = o.ornek.sys.prepare(`SELECT OBJECT_ID FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'INDEX'`).get(sema, ad);
      if (!n) throw oraHatasi(1418);
      if (kelimeMi(t[son], 'UNUSABLE') && !t[son + 1]) {
        await ortukCommit(o);
        o.ornek.sys.prepare(`UPDATE "NESNE$" SET STATUS = 'UNUSABLE' WHERE OBJECT_ID = ?`).run(n.OBJECT_ID);
        return { tur: 'ddl' };
      }
      if (!kelimeMi(t[son], 'REBUILD')) throw oraHatasi(3001);
      if (yarimCevrimici(o.ornek.sys, n.OBJECT_ID)) throw oraHatasi(8104, { args: [String(n.OBJECT_ID)] });
      await ortukCommit(o);
      const cevrimici = t.slice(son).some((x) => kelimeMi(x, 'ONLINE'));
      try {
        if (cevrimici) await o.gecikmeBekle?.(sinyal);
      } catch (e) {
        // an interrupted ONLINE rebuild keeps the index, flagged with the rebuild bit
        if (e.errorNum === 1013 || e.code === 'NJS-500') {
          o.ornek.sys.prepare(`INSERT INTO "IND$" ("OBJ#", FLAGS) VALUES (?, ${CEVRIMICI_YENIDEN})
            ON CONFLICT("OBJ#") DO UPDATE SET FLAGS = FLAGS | ${CEVRIMICI_YENIDEN}`).run(n.OBJECT_ID);
        }
        throw e;
      }
      o.ornek.sys.prepare(`UPDATE "NESNE$" SET STATUS = 'VALID' WHERE OBJECT_ID = ?`).run(n.OBJECT_ID);
      return { tur: 'ddl' };
    }
    if (k1 === 'TRIGGER') {
      const { sema, ad, son } = nesneAdi(t, 2, o);
      if (kelimeMi(t[son], 'ENABLE', 'DISABLE') && !t[son + 1]) {
        const sys = o.ornek.sys;
        if (!sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TRIGGER'`).get(sema, ad)) {
          throw oraHatasi(4080, { args: [ad] });
        }
        await ortukCommit(o);
        sys.prepare('UPDATE "TRIGGER$" SET STATUS = ? WHERE OWNER = ? AND TRIGGER_NAME = ?').run(`${t[son].deger}D`, sema, ad);
        return { tur: 'ddl' };
      }
    }
    if (derlemeAlteriMi(k1)) {
      const birim = derlenenBirim(o, t);
      if (birim) await pinBekle(o, birim.sema, birim.ad, sinyal);
      await ortukCommit(o);
      return alterDerle(o, t, { nesneAdi, yetki: kendiSemasiMi, nesneYenile: nesneEkle });
    }
    throw oraHatasi(3001);
  }
  if (k0 === 'CREATE') {
    const birim = derlenenBirim(o, t);
    if (birim) await pinBekle(o, birim.sema, birim.ad, sinyal);
    return olustur(o, sql, t, sinyal);
  }
  if (k0 === 'DROP' && (k1 === 'SYNONYM' || (k1 === 'PUBLIC' && kelimeMi(t[2], 'SYNONYM')))) { await ortukCommit(o); return esAnlamliDusur(o, t); }
  if (k0 === 'DROP') return dusur(o, sql, t, sinyal);
  if (k0 === 'TRUNCATE' && k1 === 'TABLE') {
    const { sema, ad } = nesneAdi(t, 2, o);
    kendiSemasiMi(o, sema);
    bindeyseReddet(o, sema, ad);
    tabloMesgulse(o, sema, ad);
    await ortukCommit(o);
    await dogrudan(o, `DELETE FROM "${sema}"."${ad}"`, sql, sinyal);
    return { tur: 'ddl' };
  }
  if (k0 === 'COMMENT') { await ortukCommit(o); return yorumYaz(o, t); }
  if (k0 === 'GRANT' || k0 === 'REVOKE') { await ortukCommit(o); return yetkiVer(o, t); }
  if (k0 === 'EXPLAIN') return aciklaPlan(o, sql, t, { sorgu, yazarak, sinyal, bindler });
  if (k0 === 'FLASHBACK' && k1 === 'TABLE') {
    return geriGetir(o, t, {
      yaz: (s) => dogrudan(o, s, sql, sinyal), kendiSemasiMi, ortukCommit, tabloIzleriniTasi, kisitIndeksleriniKaydet,
      adKullanimda: (sema, ad) => Boolean(adAlanindaVarMi(o.ornek.sys, sema, ad, 'TABLE') || o.ornek.sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`).get(sema, ad)
        || o.db.prepare(`SELECT 1 FROM "${sema}".sqlite_master WHERE name = ?`).get(ad)),
    });
  }
  if (k0 === 'PURGE') return temizle(o, t, { kendiSemasiMi, ortukCommit, tabloIzleriniSil, dusurulenleriTemizle });
  if (['LOCK', 'SET', 'AUDIT', 'NOAUDIT', 'ANALYZE', 'FLASHBACK', 'RENAME', 'ASSOCIATE'].includes(k0)) throw oraHatasi(3001);
  throw oraHatasi(900, { offset: 0 });
}

export { sorgu as icSorgu };
