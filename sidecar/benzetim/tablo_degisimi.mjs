// Changes to existing tables and their neighbours that the table forms send: constraints added
// to a table, columns added or modified, indexes with expressions, tablespaces and options,
// the checks of a trigger's header and ALTER SEQUENCE.
//
// SQLite cannot add a constraint to a table or change a column in place, so the table is built
// again: a new table from the changed declaration, the rows copied, the old one dropped and the
// new one renamed, its indexes made again. The declaration kept in the schema's catalogue stays
// the one place the dictionary reads constraints from.

import { sozcukle, anlamli, kelimeMi, opMu, adi, kapanisBul, bolumle } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tabloKisitlari } from './kisitlar.mjs';
import { tipCoz } from './tipler.mjs';
import { mesgulMu, bekle } from './katman.mjs';
import { kapaliAdVar } from './kisit_durumu.mjs';

export const TABLO_DEGISIM_TABLOLARI = `
CREATE TABLE IF NOT EXISTS "SEGTS$" (OWNER VARCHAR2(128), NAME VARCHAR2(128), TYPE VARCHAR2(18),
  TABLESPACE_NAME VARCHAR2(30), PRIMARY KEY (OWNER, NAME, TYPE));
CREATE TABLE IF NOT EXISTS "INDSEC$" (OWNER VARCHAR2(128), INDEX_NAME VARCHAR2(128), INDEX_TYPE VARCHAR2(27),
  VISIBILITY VARCHAR2(9), COMPRESSION VARCHAR2(13), DEGREE VARCHAR2(40), PRIMARY KEY (OWNER, INDEX_NAME));`;

const q = (x) => `"${String(x).replace(/"/g, '""')}"`;

// ---------------------------------------------------------------------------------------------
// tablespaces

// The simulated instance keeps its segments in USERS. The others Oracle creates exist too, but
// whether a user may put a segment there depends on quotas the simulation does not keep.
const TABLESPACELER = ['SYSTEM', 'SYSAUX', 'UNDOTBS1', 'TEMP'];

export function tablespaceDenetle(ad) {
  if (ad === 'USERS') return;
  if (TABLESPACELER.includes(ad)) throw oraHatasi(3001);
  throw oraHatasi(959, { metin: `tablespace '${ad}' does not exist` });
}

export function tablespaceYaz(sys, sahip, ad, tur, tablespace) {
  sys.prepare('INSERT OR REPLACE INTO "SEGTS$" VALUES (?, ?, ?, ?)').run(sahip, ad, tur, tablespace);
}

// ---------------------------------------------------------------------------------------------
// rebuilding a table

async function yaz(o, sql, sinyal) {
  for (;;) {
    try {
      o.db.exec(sql);
      return;
    } catch (e) {
      if (mesgulMu(e)) { await bekle(10, sinyal); continue; }
      throw e;
    }
  }
}

export function tanim(o, sema, tablo) {
  return o.db.prepare(`SELECT sql FROM ${q(sema)}.sqlite_master WHERE type = 'table' AND name = ?`).get(tablo)?.sql ?? null;
}

function satirVar(o, sema, tablo, kosul = '1') {
  return Boolean(o.db.prepare(`SELECT 1 FROM ${q(sema)}.${q(tablo)} WHERE ${kosul} LIMIT 1`).get());
}

// The parts of a declaration "CREATE TABLE x (a, b, …)": the text before the list and the
// list's items as texts.
export function parcalar(sql) {
  const t = anlamli(sozcukle(sql));
  const ac = t.findIndex((x) => opMu(x, '('));
  const kapa = kapanisBul(t, ac);
  const ogeler = bolumle(t.slice(ac + 1, kapa), ',').filter((p) => p.length)
    .map((p) => sql.slice(p[0].bas, p[p.length - 1].son));
  return ogeler;
}

// Builds the table again from `ogeler` (the items of its new declaration). `denetim` runs on
// the new table before the old one goes: a failing check undoes everything.
export async function yenidenKur(o, sema, tablo, ogeler, { denetim, sinyal } = {}) {
  const gecici = `${tablo}$YENI`;
  const eskiIndeksler = o.db.prepare(`SELECT sql FROM ${q(sema)}.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL`)
    .all(tablo).map((r) => r.sql);
  const kolonlar = o.db.prepare('SELECT name FROM pragma_table_info(?, ?) ORDER BY cid').all(tablo, sema).map((r) => r.name);
  const yeniKolonlar = new Set();
  const yeniSql = `CREATE TABLE ${q(sema)}.${q(gecici)} (${ogeler.join(', ')})`;
  o.db.pragma('foreign_keys = OFF');
  o.db.pragma('legacy_alter_table = ON');
  // the rows are there already: a check added without validation does not judge them, and a
  // check that is to be validated is judged by `denetim`
  o.db.pragma('ignore_check_constraints = ON');
  try {
    // the write lock first, waiting while another session holds it, so the steps below never
    // meet a busy file halfway
    await yaz(o, 'BEGIN IMMEDIATE', sinyal);
    try {
      o.db.exec(yeniSql);
      for (const r of o.db.prepare('SELECT name FROM pragma_table_info(?, ?)').all(gecici, sema)) yeniKolonlar.add(r.name);
      const ortak = kolonlar.filter((k) => yeniKolonlar.has(k)).map(q).join(', ');
      o.db.exec(`INSERT INTO ${q(sema)}.${q(gecici)} (${ortak}) SELECT ${ortak} FROM ${q(sema)}.${q(tablo)}`);
      denetim?.(gecici);
      o.db.exec(`DROP TABLE ${q(sema)}.${q(tablo)}`);
      o.db.exec(`ALTER TABLE ${q(sema)}.${q(gecici)} RENAME TO ${q(tablo)}`);
      // the declaration keeps the table's own name (SQLite keeps the text as written)
      for (const s of eskiIndeksler) o.db.exec(s.replace(/^(CREATE\s+(?:UNIQUE\s+)?INDEX\s+)/i, `$1${q(sema)}.`));
      o.db.exec('COMMIT');
    } catch (e) {
      if (o.db.inTransaction) o.db.exec('ROLLBACK');
      throw e;
    }
  } finally {
    o.db.pragma('ignore_check_constraints = OFF');
    o.db.pragma('legacy_alter_table = OFF');
    o.db.pragma('foreign_keys = ON');
  }
}

// ---------------------------------------------------------------------------------------------
// ALTER TABLE … ADD CONSTRAINT

function kisitAdiKullanimda(o, sema, ad) {
  if (kapaliAdVar(o.ornek.sys, sema, ad)) return true;
  for (const r of o.db.prepare(`SELECT name, sql FROM ${q(sema)}.sqlite_master WHERE type = 'table' AND sql IS NOT NULL`).all()) {
    if (tabloKisitlari(r.sql, r.name).some((k) => k.ad === ad)) return true;
  }
  return false;
}

const ayniKume = (a, b) => a.length === b.length && a.every((x) => b.includes(x));

// `t`: the tokens from CONSTRAINT (or the constraint's keyword) on; `kolonTanimlari` turns
// Oracle's declaration into the one SQLite keeps.
export async function kisitEkle(o, sql, t, { sema, tablo, kolonTanimlari, sinyal }) {
  const eski = tanim(o, sema, tablo);
  if (!eski) throw oraHatasi(942);
  let i = 0;
  let ad = null;
  if (kelimeMi(t[0], 'CONSTRAINT')) { ad = adi(t[1]); i = 2; }
  let son = t.length;
  let novalidate = false;
  // the state of the constraint: ENABLE [NO]VALIDATE at the end
  if (kelimeMi(t[son - 1], 'NOVALIDATE', 'VALIDATE') && kelimeMi(t[son - 2], 'ENABLE')) {
    novalidate = t[son - 1].deger === 'NOVALIDATE';
    son -= 2;
  } else if (kelimeMi(t[son - 1], 'ENABLE')) {
    son -= 1;
  } else if (kelimeMi(t[son - 1], 'DISABLE', 'NOVALIDATE', 'VALIDATE', 'DEFERRABLE', 'INITIALLY', 'DEFERRED', 'IMMEDIATE', 'RELY', 'NORELY')) {
    throw oraHatasi(3001);
  }
  const govde = t.slice(i, son);
  if (govde.some((x) => kelimeMi(x, 'USING', 'EXCEPTIONS', 'DEFERRABLE', 'DISABLE'))) throw oraHatasi(3001);
  const turKelimesi = govde[0];
  if (!kelimeMi(turKelimesi, 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK')) throw oraHatasi(902, { metin: 'invalid datatype' });
  const metin = `${ad ? `CONSTRAINT ${q(ad)} ` : ''}${kolonTanimlari(govde, sema)}`;
  const kolonlar = o.db.prepare('SELECT name FROM pragma_table_info(?, ?)').all(tablo, sema).map((r) => r.name);
  // the new constraint as the dictionary will read it
  const deneme = tabloKisitlari(`CREATE TABLE ${q(tablo)} (${q('X')} NUMBER, ${metin})`, tablo);
  const yeni = deneme[deneme.length - 1];
  if (!yeni) throw oraHatasi(3001);
  for (const k of yeni.kolonlar) {
    if (!kolonlar.includes(k)) throw oraHatasi(904, { args: [q(k)] });
  }
  const mevcut = tabloKisitlari(eski, tablo);
  const adi_ = ad ?? yeni.ad;
  if (ad && kisitAdiKullanimda(o, sema, ad)) throw oraHatasi(2264, { metin: 'name already used by an existing constraint' });
  if (yeni.tur === 'P' && mevcut.some((k) => k.tur === 'P')) throw oraHatasi(2260, { metin: 'table can have only one primary key' });
  if ((yeni.tur === 'P' || yeni.tur === 'U') && mevcut.some((k) => (k.tur === 'P' || k.tur === 'U') && ayniKume(k.kolonlar, yeni.kolonlar))) {
    throw oraHatasi(2261, { metin: 'such unique or primary key already exists in the table' });
  }
  if (yeni.tur === 'R') {
    const rSema = yeni.rSema ?? sema;
    if (rSema !== sema) throw oraHatasi(3001);
    const hedef = tanim(o, rSema, yeni.rTablo);
    if (!hedef) throw oraHatasi(942);
    const anahtarlar = tabloKisitlari(hedef, yeni.rTablo).filter((k) => k.tur === 'P' || k.tur === 'U');
    const rKolonlar = yeni.rKolonlar ?? anahtarlar.find((k) => k.tur === 'P')?.kolonlar;
    if (!rKolonlar) throw oraHatasi(2268, { metin: 'referenced table does not have a primary key' });
    if (rKolonlar.length !== yeni.kolonlar.length) throw oraHatasi(2256, { metin: 'number of referencing columns must match referenced columns' });
    if (!anahtarlar.some((k) => ayniKume(k.kolonlar, rKolonlar))) throw oraHatasi(2270, { metin: 'no matching unique or primary key for this column-list' });
  }
  const tam = `${sema}.${adi_}`;
  if (yeni.tur === 'P') {
    for (const k of yeni.kolonlar) {
      if (satirVar(o, sema, tablo, `${q(k)} IS NULL`)) throw oraHatasi(1449, { metin: 'column contains NULL values; cannot alter to NOT NULL' });
    }
  }
  const ogeler = [...parcalar(eski), metin];
  try {
    await yenidenKur(o, sema, tablo, ogeler, {
      sinyal,
      denetim: (gecici) => {
        if (yeni.tur === 'C' && !novalidate && o.db.prepare(`SELECT 1 FROM ${q(sema)}.${q(gecici)} WHERE NOT (${yeni.arama}) LIMIT 1`).get()) {
          throw oraHatasi(2293, { metin: `cannot validate (${tam}) - check constraint violated` });
        }
        if (yeni.tur === 'R' && !novalidate && o.db.prepare('SELECT 1 FROM pragma_foreign_key_check(?, ?) LIMIT 1').get(gecici, sema)) {
          throw oraHatasi(2298, { metin: `cannot validate (${tam}) - parent keys not found` });
        }
      },
    });
  } catch (e) {
    const m = String(e?.message ?? '');
    if (/^(UNIQUE|PRIMARY KEY) constraint failed/.test(m)) {
      throw yeni.tur === 'P'
        ? oraHatasi(2437, { metin: `cannot validate (${tam}) - primary key violated` })
        : oraHatasi(2299, { metin: `cannot validate (${tam}) - duplicate keys found` });
    }
    throw e;
  }
}

// ---------------------------------------------------------------------------------------------
// ALTER TABLE … ADD (column) / MODIFY (column)

// A column that must hold a value cannot be added to a table with rows unless a default fills it.
export async function kolonEkle(o, sql, parca, { sema, tablo, kolonTanimlari, sinyal }) {
  const zorunlu = parca.some((x, n) => kelimeMi(x, 'NOT') && kelimeMi(parca[n + 1], 'NULL'));
  const varsayilan = parca.some((x) => kelimeMi(x, 'DEFAULT'));
  const metin = kolonTanimlari(parca, sema);
  if (zorunlu && !varsayilan) {
    if (satirVar(o, sema, tablo)) throw oraHatasi(1758, { metin: 'table must be empty to add mandatory (NOT NULL) column' });
    await yenidenKur(o, sema, tablo, [...parcalar(tanim(o, sema, tablo)), metin], { sinyal });
    return;
  }
  await yaz(o, `ALTER TABLE ${q(sema)}.${q(tablo)} ADD COLUMN ${metin}`, sinyal);
}

// The pieces of a column item: its type text, default text, nullability and the rest
// (constraint clauses).
function kolonParcalari(t, metin) {
  const parca = (a, b) => (a < b ? metin.slice(t[a].bas, t[b - 1].son) : null);
  let i = 1;
  const tipBas = i;
  while (i < t.length && !kelimeMi(t[i], 'DEFAULT', 'NOT', 'NULL', 'CONSTRAINT', 'PRIMARY', 'UNIQUE', 'REFERENCES', 'CHECK', 'COLLATE')) {
    if (opMu(t[i], '(')) i = kapanisBul(t, i);
    i++;
  }
  let tip = parca(tipBas, i);
  let harmanlama = null;
  if (kelimeMi(t[i], 'COLLATE')) { harmanlama = parca(i, i + 2); i += 2; }
  if (harmanlama && tip) tip = `${tip} ${harmanlama}`;
  let varsayilan = null;
  let bos = null;
  const kalan = [];
  while (i < t.length) {
    if (kelimeMi(t[i], 'DEFAULT')) {
      const bas = i + 1;
      i++;
      while (i < t.length && !kelimeMi(t[i], 'NOT', 'NULL', 'CONSTRAINT', 'PRIMARY', 'UNIQUE', 'REFERENCES', 'CHECK')) {
        if (opMu(t[i], '(')) i = kapanisBul(t, i);
        i++;
      }
      varsayilan = parca(bas, i);
    } else if (kelimeMi(t[i], 'NOT') && kelimeMi(t[i + 1], 'NULL')) {
      bos = false; i += 2;
    } else if (kelimeMi(t[i], 'NULL')) {
      bos = true; i++;
    } else {
      const bas = i;
      i++;
      while (i < t.length && !kelimeMi(t[i], 'CONSTRAINT', 'PRIMARY', 'UNIQUE', 'REFERENCES', 'CHECK', 'NOT', 'NULL', 'DEFAULT')) {
        if (opMu(t[i], '(')) i = kapanisBul(t, i);
        i++;
      }
      kalan.push(parca(bas, i));
    }
  }
  return { tip, varsayilan, bos, kalan };
}

function genisletmeMi(eski, yeni) {
  const a = tipCoz(eski);
  const b = tipCoz(yeni);
  if (!a || !b || a.ad !== b.ad) return false;
  if (a.ad === 'NUMBER') {
    if (a.hassasiyet === null) return b.hassasiyet === null;
    if (b.hassasiyet === null) return true;
    return b.olcek === a.olcek && b.hassasiyet >= a.hassasiyet;
  }
  if (/CHAR|RAW/.test(a.ad)) return Boolean(a.karakter) === Boolean(b.karakter) && b.uzunluk >= a.uzunluk;
  return eski.replace(/\s+/g, ' ').toUpperCase() === yeni.replace(/\s+/g, ' ').toUpperCase();
}

export async function kolonDegistir(o, sql, parca, { sema, tablo, kolonTanimlari, sinyal }) {
  const eski = tanim(o, sema, tablo);
  if (!eski) throw oraHatasi(942);
  const ad = adi(parca[0]);
  const ogeler = parcalar(eski);
  const sira = ogeler.findIndex((p) => {
    const t = anlamli(sozcukle(p));
    return !kelimeMi(t[0], 'CONSTRAINT', 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK') && adi(t[0]) === ad;
  });
  if (sira < 0) throw oraHatasi(904, { args: [q(ad)] });
  const yeniMetin = kolonTanimlari(parca, sema);
  const yt = anlamli(sozcukle(yeniMetin));
  const y = kolonParcalari(yt, yeniMetin);
  const et = anlamli(sozcukle(ogeler[sira]));
  const e = kolonParcalari(et, ogeler[sira]);
  if (y.kalan.length) throw oraHatasi(3001);
  const dolu = satirVar(o, sema, tablo, `${q(ad)} IS NOT NULL`);
  if (y.tip && !genisletmeMi(e.tip, y.tip) && dolu) {
    const a = tipCoz(e.tip);
    const b = tipCoz(y.tip);
    // a shorter character column: allowed while every value still fits
    if (a && b && a.ad === b.ad && /CHAR|RAW/.test(a.ad) && Boolean(a.karakter) === Boolean(b.karakter)) {
      const olcu = a.karakter ? 'LENGTH' : 'LENGTH(CAST';
      const ifade = a.karakter ? `LENGTH(${q(ad)})` : `${olcu}(${q(ad)} AS BLOB))`;
      if (satirVar(o, sema, tablo, `${ifade} > ${b.uzunluk}`)) throw oraHatasi(1441, { metin: 'cannot decrease column length because some value is too big' });
    } else if (a && b && a.ad === 'NUMBER' && b.ad === 'NUMBER') {
      throw oraHatasi(1440, { metin: 'column to be modified must be empty to decrease precision or scale' });
    } else if (a && b && a.ad !== b.ad && !(/CHAR/.test(a.ad) && /CHAR/.test(b.ad))) {
      throw oraHatasi(1439, { metin: 'column to be modified must be empty to change datatype' });
    } else {
      // between the character types Oracle converts the stored values; that is not followed here
      throw oraHatasi(3001);
    }
  }
  const eskiBos = !tabloKisitlari(eski, tablo).some((k) => k.bosDegil && k.kolonlar[0] === ad)
    && !tabloKisitlari(eski, tablo).some((k) => k.tur === 'P' && k.kolonlar.includes(ad));
  if (y.bos === true && eskiBos) throw oraHatasi(1451, { metin: 'column to be modified to NULL cannot be modified to NULL' });
  if (y.bos === false && !eskiBos) throw oraHatasi(1442, { metin: 'column to be modified to NOT NULL is already NOT NULL' });
  if (y.bos === true && tabloKisitlari(eski, tablo).some((k) => k.tur === 'P' && k.kolonlar.includes(ad))) {
    throw oraHatasi(1451, { metin: 'column to be modified to NULL cannot be modified to NULL' });
  }
  if (y.bos === false && satirVar(o, sema, tablo, `${q(ad)} IS NULL`)) {
    throw oraHatasi(2296, { metin: `cannot enable (${sema}.) - null values found` });
  }
  const bos = y.bos ?? (eskiBos ? true : false);
  const varsayilan = y.varsayilan ?? e.varsayilan;
  const kalan = e.kalan;
  const oge = [q(ad), y.tip ?? e.tip, varsayilan !== null ? `DEFAULT ${varsayilan}` : null, bos ? null : 'NOT NULL', ...kalan]
    .filter(Boolean).join(' ');
  ogeler[sira] = oge;
  await yenidenKur(o, sema, tablo, ogeler, { sinyal });
}

// ---------------------------------------------------------------------------------------------
// CREATE INDEX: the column list may hold expressions; the options after it

const INDEKS_SECENEKLERI = ['REVERSE', 'COMPRESS', 'NOCOMPRESS', 'LOCAL', 'PARALLEL', 'NOPARALLEL', 'ONLINE', 'INVISIBLE', 'VISIBLE', 'LOGGING', 'NOLOGGING'];

// The options after the column list: { tablespace, reverse, compress, local, parallel,
// invisible, online }; anything else is refused.
export function indeksSecenekleri(t, i) {
  const s = { tablespace: null, ters: false, sikistir: false, yerel: false, paralel: null, gorunmez: false, cevrimici: false };
  while (i < t.length) {
    const x = t[i];
    if (kelimeMi(x, 'TABLESPACE')) { s.tablespace = adi(t[i + 1]); i += 2; continue; }
    if (!kelimeMi(x, ...INDEKS_SECENEKLERI)) throw oraHatasi(3001);
    if (x.deger === 'REVERSE') s.ters = true;
    if (x.deger === 'COMPRESS') {
      s.sikistir = true;
      if (t[i + 1]?.tur === 'sayi') i++;
    }
    if (x.deger === 'LOCAL') s.yerel = true;
    if (x.deger === 'PARALLEL') {
      s.paralel = 'DEFAULT';
      if (t[i + 1]?.tur === 'sayi') { s.paralel = t[i + 1].v; i++; }
    }
    if (x.deger === 'INVISIBLE') s.gorunmez = true;
    if (x.deger === 'ONLINE') s.cevrimici = true;
    i++;
  }
  return s;
}

// The items of an index's column list: a column name (as SQLite keeps it) or an expression,
// which Oracle keeps as a hidden virtual column named SYS_NCnnnnn$.
export function indeksOgeleri(t, kolonlar) {
  return bolumle(t, ',').filter((p) => p.length).map((p) => {
    let son = p.length;
    let azalan = false;
    if (kelimeMi(p[son - 1], 'ASC', 'DESC')) { azalan = p[son - 1].deger === 'DESC'; son--; }
    const govde = p.slice(0, son);
    if (govde.length === 1 && (govde[0].tur === 'kelime' || govde[0].tur === 'tirnakli')) {
      const ad = adi(govde[0]);
      if (!kolonlar.includes(ad)) throw oraHatasi(904, { args: [q(ad)] });
      return { kolon: ad, sqlite: `${q(ad)}${azalan ? ' DESC' : ''}` };
    }
    // expressions of columns and the functions SQLite has under Oracle's names
    const metin = govde.map((x) => {
      if (x.tur === 'kelime' && kolonlar.includes(x.deger)) return q(x.deger);
      if (x.tur === 'tirnakli') return q(x.deger);
      if (x.tur === 'kelime' && ['UPPER', 'LOWER', 'TRIM', 'LTRIM', 'RTRIM', 'ABS', 'ROUND', 'SUBSTR', 'LENGTH', 'NVL', 'COALESCE'].includes(x.deger)) {
        return x.deger === 'NVL' ? 'IFNULL' : x.deger;
      }
      if (x.tur === 'kelime') throw oraHatasi(3001);
      if (x.tur === 'metin') return `'${x.deger.replace(/'/g, "''")}'`;
      if (opMu(x, '||')) return '||';
      return x.v;
    }).join(' ');
    return { ifade: true, sqlite: `${metin}${azalan ? ' DESC' : ''}` };
  });
}

export function indeksAyrintisiYaz(sys, sahip, ad, { bitmap, ifadeli, secenek }) {
  const tur = `${ifadeli ? 'FUNCTION-BASED ' : ''}${bitmap ? 'BITMAP' : 'NORMAL'}${secenek.ters ? '/REV' : ''}`;
  sys.prepare('INSERT OR REPLACE INTO "INDSEC$" VALUES (?, ?, ?, ?, ?, ?)').run(
    sahip, ad, tur, secenek.gorunmez ? 'INVISIBLE' : 'VISIBLE', secenek.sikistir ? 'ENABLED' : 'DISABLED', secenek.paralel ?? '1',
  );
  tablespaceYaz(sys, sahip, ad, 'INDEX', secenek.tablespace ?? 'USERS');
}

// ---------------------------------------------------------------------------------------------
// CREATE TRIGGER: what Oracle checks of the header before it keeps the trigger

// `t` from the word TRIGGER on. Returns the WHEN condition as written, or throws Oracle's error
// for a header that cannot stand on its table.
export function tetikleyiciBasligi(o, sql, t, { sema, ad, son }) {
  let i = son;
  let zaman;
  if (kelimeMi(t[i], 'BEFORE', 'AFTER')) { zaman = t[i].deger; i++; }
  else if (kelimeMi(t[i], 'INSTEAD') && kelimeMi(t[i + 1], 'OF')) { zaman = 'INSTEAD OF'; i += 2; }
  else if (kelimeMi(t[i], 'FOR')) throw oraHatasi(3001); // compound triggers
  else throw oraHatasi(969, { metin: 'missing ON keyword' });
  const olaylar = [];
  let kolonListesi = null;
  while (kelimeMi(t[i], 'INSERT', 'UPDATE', 'DELETE')) {
    olaylar.push(t[i].deger);
    i++;
    if (olaylar[olaylar.length - 1] === 'UPDATE' && kelimeMi(t[i], 'OF')) {
      const adlar = [];
      i++;
      while (t[i] && !kelimeMi(t[i], 'OR', 'ON')) { if (!opMu(t[i], ',')) adlar.push(adi(t[i])); i++; }
      kolonListesi = adlar;
    }
    if (kelimeMi(t[i], 'OR')) i++;
  }
  if (!olaylar.length) throw oraHatasi(3001); // DDL and database event triggers
  if (!kelimeMi(t[i], 'ON')) throw oraHatasi(969, { metin: 'missing ON keyword' });
  i++;
  let tabloSema = sema;
  let tablo = adi(t[i]);
  if (opMu(t[i + 1], '.')) { tabloSema = tablo; tablo = adi(t[i + 2]); i += 2; }
  i++;
  const nesne = o.db.prepare(`SELECT type FROM ${q(tabloSema)}.sqlite_master WHERE name = ? AND type IN ('table', 'view')`).get(tablo);
  if (!o.semaListesi.includes(tabloSema) || !nesne) throw oraHatasi(942);
  if (zaman === 'INSTEAD OF' && nesne.type === 'table') throw oraHatasi(25002, { metin: 'cannot create INSTEAD OF triggers on tables' });
  if (zaman !== 'INSTEAD OF' && nesne.type === 'view') throw oraHatasi(4084, { metin: 'cannot change NEW values for this trigger type' });
  if (kolonListesi) {
    const kolonlar = o.db.prepare('SELECT name FROM pragma_table_info(?, ?)').all(tablo, tabloSema).map((r) => r.name);
    for (const k of kolonListesi) if (!kolonlar.includes(k)) throw oraHatasi(904, { args: [q(k)] });
  }
  // REFERENCING renames :NEW and :OLD for the body and the WHEN condition (PARENT belongs to
  // triggers on nested tables, which are not kept)
  const adlar = { NEW: 'NEW', OLD: 'OLD' };
  if (kelimeMi(t[i], 'REFERENCING')) {
    i++;
    const bas = i;
    while (kelimeMi(t[i], 'NEW', 'OLD')) {
      const tur = t[i].deger;
      i++;
      if (kelimeMi(t[i], 'AS')) i++;
      if (!t[i] || !(t[i].tur === 'kelime' || t[i].tur === 'tirnakli') || kelimeMi(t[i], 'FOR', 'WHEN', 'BEGIN', 'DECLARE')) {
        throw oraHatasi(3001);
      }
      adlar[tur] = adi(t[i]);
      i++;
    }
    if (i === bas) throw oraHatasi(3001);
  }
  if (kelimeMi(t[i], 'FOLLOWS', 'PRECEDES', 'DISABLE', 'ENABLE')) throw oraHatasi(3001);
  let satir = false;
  if (kelimeMi(t[i], 'FOR') && kelimeMi(t[i + 1], 'EACH') && kelimeMi(t[i + 2], 'ROW')) { satir = true; i += 3; }
  let kosul = null;
  if (kelimeMi(t[i], 'WHEN')) {
    if (!satir) throw oraHatasi(4077, { metin: 'WHEN clause cannot be used with table level triggers' });
    if (!opMu(t[i + 1], '(')) throw oraHatasi(906, { metin: 'missing left parenthesis' });
    const k = kapanisBul(t, i + 1);
    kosul = sql.slice(t[i + 2].bas, t[k].bas).trim();
    // the condition names the row values without the colon
    const baglar = t.slice(i + 2, k).filter((x) => x.tur === 'bind').map((x) => String(x.deger).toUpperCase());
    if (baglar.some((x) => x === adlar.NEW || x === adlar.OLD || x === 'NEW' || x === 'OLD')) {
      throw oraHatasi(25000, { metin: 'invalid use of bind variable in trigger WHEN clause' });
    }
    i = k + 1;
  }
  return { kosul, adlar };
}

// ALL_TRIGGERS shows the condition without its parentheses, as written, and the correlation
// names the trigger uses.
export function tetikleyiciKosulunuYaz(sys, sahip, ad, kosul, adlar = { NEW: 'NEW', OLD: 'OLD' }) {
  sys.prepare('UPDATE "TRIGGER$" SET WHEN_CLAUSE = ? WHERE OWNER = ? AND TRIGGER_NAME = ?').run(kosul, sahip, ad);
  sys.prepare('INSERT OR REPLACE INTO "TETIKAD$" VALUES (?, ?, ?)').run(sahip, ad, `REFERENCING NEW AS ${adlar.NEW} OLD AS ${adlar.OLD}`);
}

// ---------------------------------------------------------------------------------------------
// ALTER SEQUENCE

const EN_BUYUK = 10n ** 28n - 1n;

function sayi(t, i) {
  let isaret = 1n;
  let k = i;
  if (opMu(t[k], '-', '+')) { if (t[k].v === '-') isaret = -1n; k++; }
  if (t[k]?.tur !== 'sayi' || /[.eE]/.test(t[k].v)) throw oraHatasi(3001);
  return { deger: isaret * BigInt(t[k].v), son: k + 1 };
}

// The cache is given up by the change: the next number handed out is the one the session
// would have drawn next, and LAST_NUMBER shows it.
export function diziDegistir(o, t, { sema, ad, son }) {
  const sys = o.ornek.sys;
  const r = sys.prepare('SELECT * FROM "SEQ$" WHERE OWNER = ? AND SEQUENCE_NAME = ?').get(sema, ad);
  if (!r) throw oraHatasi(2289);
  const b = (x) => BigInt(String(x));
  const s = {
    artis: b(r.INCREMENT_BY), en_kucuk: b(r.MIN_VALUE), en_buyuk: b(r.MAX_VALUE), dongu: r.CYCLE_FLAG === 'Y',
    sira: r.ORDER_FLAG === 'Y', onbellek: b(r.CACHE_SIZE),
  };
  let enKucukYok = false;
  let enBuyukYok = false;
  let yeniden = false;
  let baslangic = null;
  let i = son;
  if (i >= t.length) throw oraHatasi(2286, { metin: 'no options specified for ALTER SEQUENCE' });
  while (i < t.length) {
    const x = t[i];
    if (kelimeMi(x, 'START') && kelimeMi(t[i + 1], 'WITH')) {
      if (!yeniden) throw oraHatasi(2283, { metin: 'cannot alter starting sequence number' });
      const v = sayi(t, i + 2); baslangic = v.deger; i = v.son;
    } else if (kelimeMi(x, 'RESTART')) { yeniden = true; i++; }
    else if (kelimeMi(x, 'INCREMENT') && kelimeMi(t[i + 1], 'BY')) { const v = sayi(t, i + 2); s.artis = v.deger; i = v.son; }
    else if (kelimeMi(x, 'MINVALUE')) { const v = sayi(t, i + 1); s.en_kucuk = v.deger; i = v.son; }
    else if (kelimeMi(x, 'NOMINVALUE')) { enKucukYok = true; i++; }
    else if (kelimeMi(x, 'MAXVALUE')) { const v = sayi(t, i + 1); s.en_buyuk = v.deger; i = v.son; }
    else if (kelimeMi(x, 'NOMAXVALUE')) { enBuyukYok = true; i++; }
    else if (kelimeMi(x, 'CACHE')) { const v = sayi(t, i + 1); s.onbellek = v.deger; i = v.son; }
    else if (kelimeMi(x, 'NOCACHE')) { s.onbellek = 0n; i++; }
    else if (kelimeMi(x, 'CYCLE', 'NOCYCLE')) { s.dongu = x.deger === 'CYCLE'; i++; }
    else if (kelimeMi(x, 'ORDER', 'NOORDER')) { s.sira = x.deger === 'ORDER'; i++; }
    else throw oraHatasi(3001);
  }
  if (s.artis === 0n) throw oraHatasi(4002, { metin: 'INCREMENT must be a non-zero integer' });
  const artan = s.artis > 0n;
  if (enKucukYok) s.en_kucuk = artan ? 1n : -(10n ** 27n) + 1n;
  if (enBuyukYok) s.en_buyuk = artan ? EN_BUYUK : -1n;
  if (s.en_kucuk >= s.en_buyuk) throw oraHatasi(4004, { metin: 'MINVALUE must be less than MAXVALUE' });
  let siradaki = b(r.SIRADAKI);
  if (yeniden) {
    siradaki = baslangic ?? (artan ? s.en_kucuk : s.en_buyuk);
    if (siradaki < s.en_kucuk) throw oraHatasi(4006, { metin: 'START WITH cannot be less than MINVALUE' });
    if (siradaki > s.en_buyuk) throw oraHatasi(4008, { metin: 'START WITH cannot be more than MAXVALUE' });
  } else {
    // the number the sequence stands at must stay inside the new bounds
    if (s.en_kucuk > siradaki) throw oraHatasi(4007, { metin: 'MINVALUE cannot be made to exceed the current value' });
    if (s.en_buyuk < siradaki) throw oraHatasi(4009, { metin: 'MAXVALUE cannot be made to be less than the current value' });
  }
  if (s.onbellek === 1n) throw oraHatasi(4010, { metin: 'the number of values to CACHE must be greater than 1' });
  if (s.dongu && s.onbellek > 0n) {
    const a = s.artis > 0n ? s.artis : -s.artis;
    if (s.onbellek >= (s.en_buyuk - s.en_kucuk) / a + 1n) throw oraHatasi(4013, { metin: 'number to CACHE must be less than one cycle' });
  }
  sys.prepare(`UPDATE "SEQ$" SET MIN_VALUE = ?, MAX_VALUE = ?, INCREMENT_BY = ?, CYCLE_FLAG = ?, ORDER_FLAG = ?, CACHE_SIZE = ?,
    LAST_NUMBER = ?, SIRADAKI = ? WHERE OWNER = ? AND SEQUENCE_NAME = ?`).run(
    String(s.en_kucuk), String(s.en_buyuk), String(s.artis), s.dongu ? 'Y' : 'N', s.sira ? 'Y' : 'N', String(s.onbellek),
    String(siradaki), String(siradaki), sema, ad,
  );
  return { tur: 'ddl' };
}

// What goes with a dropped table or index: its tablespace and index attributes.
export function dusurulenleriTemizle(sys, sahip, ad, tur) {
  if (tur === 'TABLE') sys.prepare(`DELETE FROM "SEGTS$" WHERE OWNER = ? AND NAME = ? AND TYPE = 'TABLE'`).run(sahip, ad);
  if (tur === 'INDEX') {
    sys.prepare('DELETE FROM "INDSEC$" WHERE OWNER = ? AND INDEX_NAME = ?').run(sahip, ad);
    sys.prepare(`DELETE FROM "SEGTS$" WHERE OWNER = ? AND NAME = ? AND TYPE = 'INDEX'`).run(sahip, ad);
  }
}

// The name Oracle gives the hidden column behind the n-th expression of a table's indexes.
export function gizliKolonAdi(kolonSayisi, n) {
  return `SYS_NC${String(kolonSayisi + n).padStart(5, '0')}$`;
}
