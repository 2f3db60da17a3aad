// ALL_ / DBA_ / USER_DEPENDENCIES: what each view, synonym, materialized view, trigger and
// PL/SQL unit depends on, worked out from its text when a query reads the views (the
// simulation keeps no dependency graph of its own).
//
// A name in the text depends on the object it resolves to as the compiler resolves it: the
// unit's own schema first, then a public synonym. A name reached through a synonym depends on
// the synonym, not on what the synonym stands for; the synonym depends on that. Every PL/SQL
// unit and trigger depends on SYS.STANDARD, a package body on its specification, a trigger on
// its table.
//
// Some units depend on objects the simulation cannot tell from the text: a standalone
// procedure or function on SYS_STUB_FOR_PURITY_ANALYSIS depending on what its body calls, a
// materialized view on the table that holds its rows, a wrapped unit on whatever its hidden
// text names, an invalid unit on the NON-EXISTENT stand-ins of the names it could not resolve.
// Their rows are incomplete, so a query that reads what such a unit depends on is
// refused (ORA-03001) rather than answered short: each gets a row whose referenced columns hold
// BILINMEYEN, and a result that carries it is refused.

import { sozcukle, anlamli, opMu, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';

export const BAGIMLILIK_GENEL = ['ALL_DEPENDENCIES', 'USER_DEPENDENCIES'];
export const BAGIMLILIK_YETKILI = ['DBA_DEPENDENCIES'];
export const BAGIMLILIK_SORGUSU = /\b(ALL|DBA|USER)_DEPENDENCIES\b/i;

const BILINMEYEN = '\u0000bagimlilik-bilinmiyor';

// The objects a name in SQL or PL/SQL text can stand for (one namespace per schema).
const AD_ALANI = ['TABLE', 'VIEW', 'SEQUENCE', 'SYNONYM', 'PROCEDURE', 'FUNCTION', 'PACKAGE', 'TYPE', 'MATERIALIZED VIEW'];
const PLSQL = ['PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TRIGGER', 'TYPE', 'TYPE BODY'];

// Oracle-supplied packages the PL/SQL interpreter runs: named through their public synonyms.
const YERLESIK_PAKETLER = new Set(['DBMS_OUTPUT', 'DBMS_LOB', 'DBMS_SQL', 'DBMS_UTILITY', 'DBMS_STATS', 'DBMS_METADATA',
  'DBMS_SESSION', 'DBMS_APPLICATION_INFO', 'DBMS_RANDOM', 'DBMS_LOCK', 'UTL_FILE', 'DBMS_JOB', 'DBMS_SCHEDULER', 'DBMS_MVIEW']);

/** The table the views read, filled by `bagimliliklariYenile`. */
export function bagimlilikTablosu(db) {
  db.exec(`CREATE TEMP TABLE "BAGIMLILIK_T" (OWNER VARCHAR2(128), NAME VARCHAR2(128), TYPE VARCHAR2(19),
    REFERENCED_OWNER VARCHAR2(128), REFERENCED_NAME VARCHAR2(128), REFERENCED_TYPE VARCHAR2(19),
    REFERENCED_LINK_NAME VARCHAR2(128), DEPENDENCY_TYPE VARCHAR2(4))`);
}

/** Creates the views; `g(ad, sql)` makes one temporary view. */
export function bagimlilikGorunumleri(g) {
  const kolonlar = `OWNER, NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME, REFERENCED_TYPE, REFERENCED_LINK_NAME,
    DEPENDENCY_TYPE`;
  const tum = `SELECT ${kolonlar} FROM temp."BAGIMLILIK_T"`;
  // ALL_: the objects accessible to the user. Its own and PUBLIC's are; a DBA sees every
  // object. Another schema's object reached through a grant or a system privilege over other
  // schemas follows rules the simulation does not keep (roles, EXECUTE, the body of a granted
  // package, which privilege opens which object type): such an object's rows are unknown.
  const bilinmeyen = `char(0) || '${BILINMEYEN.slice(1)}'`;
  const erisilen = `OWNER = ORA_USER() OR OWNER = 'PUBLIC' OR ORA_DBA_MI() = 1`;
  const verilmis = `EXISTS (SELECT 1 FROM SYS."OBJAUTH$" y WHERE y.TABLE_SCHEMA = d.OWNER AND y.TABLE_NAME = d.NAME)
    OR EXISTS (SELECT 1 FROM SYS."TABPRIV$" y WHERE y.TABLE_SCHEMA = d.OWNER AND y.TABLE_NAME = d.NAME)
    OR ORA_HER_SEMA_YETKISI() = 1`;
  g('ALL_DEPENDENCIES', `SELECT ${kolonlar} FROM temp."BAGIMLILIK_T" WHERE ${erisilen}
    UNION ALL SELECT DISTINCT OWNER, NAME, TYPE, ${bilinmeyen}, ${bilinmeyen}, ${bilinmeyen}, NULL, NULL
      FROM temp."BAGIMLILIK_T" d WHERE NOT (${erisilen}) AND (${verilmis})`);
  g('DBA_DEPENDENCIES', tum);
  g('USER_DEPENDENCIES', `SELECT NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME, REFERENCED_TYPE, REFERENCED_LINK_NAME,
    (SELECT "USER#" FROM SYS."USER$" WHERE NAME = ORA_USER()) AS SCHEMAID, DEPENDENCY_TYPE FROM (${tum}) WHERE OWNER = ORA_USER()`);
}

/** A result that shows a row the simulation cannot know is refused. */
export function bilinmeyeniReddet(satirlar) {
  if (satirlar.some((r) => r.includes(BILINMEYEN))) throw oraHatasi(3001);
}

// The names a text mentions: [schema or null, name] pairs, with `nitelikli` when the name was
// followed by a dot (a package's member, or a schema's object). Kept per text: the big units
// of a schema are read on every dependency query.
const adlarOnbellegi = new Map();
function adlar(metin) {
  let a = adlarOnbellegi.get(metin);
  if (a) return a;
  const t = anlamli(sozcukle(metin));
  a = [];
  for (let i = 0; i < t.length; i++) {
    const x = t[i];
    if ((x.tur !== 'kelime' && x.tur !== 'tirnakli') || opMu(t[i - 1], '.') || opMu(t[i - 1], ':')) continue;
    const noktali = opMu(t[i + 1], '.') && t[i + 2] && (t[i + 2].tur === 'kelime' || t[i + 2].tur === 'tirnakli');
    a.push({ ad: adi(x), sonraki: noktali ? adi(t[i + 2]) : null });
  }
  if (adlarOnbellegi.size > 256) adlarOnbellegi.clear();
  adlarOnbellegi.set(metin, a);
  return a;
}

/** Fills BAGIMLILIK_T for the session's connection from the instance's objects. */
export function bagimliliklariYenile(o) {
  const sys = o.ornek.sys;
  const db = o.db;
  const nesneler = sys.prepare('SELECT OWNER, OBJECT_NAME, OBJECT_TYPE, METIN, STATUS FROM "NESNE$"').all();
  const alan = new Map();
  for (const n of nesneler) {
    if (AD_ALANI.includes(n.OBJECT_TYPE) && !alan.has(`${n.OWNER}.${n.OBJECT_NAME}`)) alan.set(`${n.OWNER}.${n.OBJECT_NAME}`, n.OBJECT_TYPE);
  }
  // (statements are shared through the connection's cache: none is switched to pluck mode)
  const semalar = new Set(sys.prepare('SELECT NAME FROM "USER$"').all().map((r) => r.NAME));
  const satirlar = [];
  const ekle = (sahip, ad, tur, rSahip, rAd, rTur) => satirlar.push([sahip, ad, tur, rSahip, rAd, rTur]);

  // the objects the names of a text resolve to, for the object `sahip`.`ad` of type `tur`
  const metindekiler = (metin, sahip, ad, tur, { plsql }) => {
    const bulunan = new Map();
    const bul = (s, n) => {
      const tip = alan.get(`${s}.${n}`);
      if (tip && !(s === sahip && n === ad && (tip === tur || (tur === 'MATERIALIZED VIEW' && tip === 'TABLE')))) bulunan.set(`${s}.${n}.${tip}`, [s, n, tip]);
      return Boolean(tip);
    };
    for (const x of adlar(metin)) {
      // schema.object first when the first name is a schema and no object of the unit's own
      if (x.sonraki && semalar.has(x.ad) && !alan.has(`${sahip}.${x.ad}`) && bul(x.ad, x.sonraki)) continue;
      if (bul(sahip, x.ad)) continue;
      if (bul('PUBLIC', x.ad)) continue;
      if (plsql && x.sonraki && YERLESIK_PAKETLER.has(x.ad)) bulunan.set(`PUBLIC.${x.ad}.SYNONYM`, ['PUBLIC', x.ad, 'SYNONYM']);
    }
    for (const [s, n, tip] of bulunan.values()) ekle(sahip, ad, tur, s, n, tip);
  };

  // views: their query; a seeded view has its text only in its schema's catalogue
  for (const n of nesneler.filter((x) => x.OBJECT_TYPE === 'VIEW')) {
    let metin = n.METIN;
    if (metin === null && o.semaListesi.includes(n.OWNER)) {
      metin = db.prepare(`SELECT sql FROM "${n.OWNER}".sqlite_master WHERE type = 'view' AND name = ?`).get(n.OBJECT_NAME)?.sql ?? null;
    }
    if (metin !== null) metindekiler(metin, n.OWNER, n.OBJECT_NAME, 'VIEW', { plsql: false });
    if (metin === null || n.STATUS !== 'VALID') ekle(n.OWNER, n.OBJECT_NAME, 'VIEW', BILINMEYEN, BILINMEYEN, BILINMEYEN);
  }
  // synonyms: what they stand for, when it is an object of this database
  for (const s of sys.prepare('SELECT OWNER, SYNONYM_NAME, TABLE_OWNER, TABLE_NAME FROM "SYN$" WHERE DB_LINK IS NULL').all()) {
    const tip = alan.get(`${s.TABLE_OWNER}.${s.TABLE_NAME}`);
    if (tip) ekle(s.OWNER, s.SYNONYM_NAME, 'SYNONYM', s.TABLE_OWNER, s.TABLE_NAME, tip);
  }
  // materialized views: their query, and a table of their own the simulation does not keep
  for (const m of sys.prepare('SELECT OWNER, MVIEW_NAME, QUERY FROM "MVIEW$"').all()) {
    if (m.QUERY) metindekiler(m.QUERY, m.OWNER, m.MVIEW_NAME, 'MATERIALIZED VIEW', { plsql: false });
    ekle(m.OWNER, m.MVIEW_NAME, 'MATERIALIZED VIEW', BILINMEYEN, BILINMEYEN, BILINMEYEN);
  }
  // PL/SQL units and triggers: their source
  const kaynak = sys.prepare('SELECT TEXT FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = ? ORDER BY LINE');
  const tetikTablosu = sys.prepare('SELECT TABLE_OWNER, TABLE_NAME FROM "TRIGGER$" WHERE OWNER = ? AND TRIGGER_NAME = ?');
  for (const n of nesneler.filter((x) => PLSQL.includes(x.OBJECT_TYPE))) {
    const { OWNER: sahip, OBJECT_NAME: ad, OBJECT_TYPE: tur } = n;
    ekle(sahip, ad, tur, 'SYS', 'STANDARD', 'PACKAGE');
    const satir = kaynak.all(sahip, ad, tur).map((r) => r.TEXT ?? '');
    if (tur === 'PACKAGE BODY' && alan.get(`${sahip}.${ad}`) === 'PACKAGE') ekle(sahip, ad, tur, sahip, ad, 'PACKAGE');
    if (tur === 'TYPE BODY' && alan.get(`${sahip}.${ad}`) === 'TYPE') ekle(sahip, ad, tur, sahip, ad, 'TYPE');
    if (tur === 'TRIGGER') {
      const tt = tetikTablosu.get(sahip, ad);
      const tip = tt && alan.get(`${tt.TABLE_OWNER}.${tt.TABLE_NAME}`);
      if (tip) ekle(sahip, ad, tur, tt.TABLE_OWNER, tt.TABLE_NAME, tip);
    }
    if (satir.length) metindekiler(satir.join(''), sahip, ad, tur, { plsql: true });
    if (!satir.length || n.STATUS !== 'VALID' || tur === 'PROCEDURE' || tur === 'FUNCTION') ekle(sahip, ad, tur, BILINMEYEN, BILINMEYEN, BILINMEYEN);
  }

  db.exec('DELETE FROM temp."BAGIMLILIK_T"');
  const yaz = db.prepare(`INSERT INTO temp."BAGIMLILIK_T" VALUES (?, ?, ?, ?, ?, ?, NULL, 'HARD')`);
  const gorulen = new Set();
  for (const s of satirlar) {
    const anahtar = s.join('\u0001');
    if (gorulen.has(anahtar)) continue;
    gorulen.add(anahtar);
    yaz.run(...s);
  }
}
