// Compiling stored code: what a CREATE or an ALTER ... COMPILE decides about a unit's status and
// error rows, the PL/SQL compiler parameters of the session that are stamped on what it compiles
// (ALL_PLSQL_OBJECT_SETTINGS), and a few invalid objects every new instance starts with.
//
// A unit is INVALID when it has an error row: rows of the `derleme` fault rule for it, or rows of
// its stored source's own faults (KALICIHATA$, a seeded unit whose source really is broken).
// Warning rows count only while the session's PLSQL_WARNINGS enables them, and make no unit
// INVALID. A body compiled against an INVALID specification is INVALID as well. Any row at all is
// the driver's "success with compilation error"; the rule switch `istisna` makes the driver raise
// ORA-24344 instead of giving that warning, as some clients see it.

import { kelimeMi, opMu, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { arizalar } from './arizalar.mjs';
import { cozulmeyenTablolar } from './kaynak_adlari.mjs';

export const DERLEME_TABLOLARI = `
CREATE TABLE IF NOT EXISTS "PLSQLAYAR$" (OWNER VARCHAR2(128), NAME VARCHAR2(128), TYPE VARCHAR2(12),
  PLSQL_OPTIMIZE_LEVEL NUMBER, PLSQL_CODE_TYPE VARCHAR2(64), PLSQL_DEBUG VARCHAR2(5), PLSQL_WARNINGS VARCHAR2(4000),
  NLS_LENGTH_SEMANTICS VARCHAR2(5), PLSQL_CCFLAGS VARCHAR2(4000), PLSCOPE_SETTINGS VARCHAR2(4000),
  PRIMARY KEY (OWNER, NAME, TYPE));
CREATE TABLE IF NOT EXISTS "KALICIHATA$" (OWNER VARCHAR2(128), NAME VARCHAR2(128), TYPE VARCHAR2(12), SEQUENCE NUMBER,
  LINE NUMBER, POSITION NUMBER, TEXT VARCHAR2(4000), PRIMARY KEY (OWNER, NAME, TYPE, SEQUENCE));
CREATE TABLE IF NOT EXISTS "DIR$" (DIRECTORY_NAME VARCHAR2(128) PRIMARY KEY, DIRECTORY_PATH VARCHAR2(4000));
INSERT OR IGNORE INTO "DIR$" (DIRECTORY_NAME, DIRECTORY_PATH) VALUES ('DATA_PUMP_DIR', '/opt/oracle/admin/TSVDL/dpdump/');
`;

// The compiler parameters a new session starts with (the instance's defaults).
export function plsqlVarsayilanlari() {
  return {
    PLSQL_WARNINGS: 'DISABLE:ALL',
    PLSQL_OPTIMIZE_LEVEL: 2,
    PLSCOPE_SETTINGS: 'IDENTIFIERS:NONE',
    PLSQL_DEBUG: 'FALSE',
    PLSQL_CODE_TYPE: 'INTERPRETED',
    PLSQL_CCFLAGS: null,
  };
}

// ALTER SESSION SET of one compiler parameter; false for a parameter that is not one of them.
export function plsqlAyarla(o, ad, deger) {
  o.plsql ??= plsqlVarsayilanlari();
  const d = String(deger ?? '');
  switch (ad) {
    case 'PLSQL_WARNINGS':
      if (!/^(ENABLE|DISABLE|ERROR):(ALL|SEVERE|PERFORMANCE|INFORMATIONAL)$/i.test(d)) throw oraHatasi(3001);
      o.plsql.PLSQL_WARNINGS = d.toUpperCase();
      return true;
    case 'PLSQL_OPTIMIZE_LEVEL':
      if (!/^[0-3]$/.test(d)) throw oraHatasi(3001);
      o.plsql.PLSQL_OPTIMIZE_LEVEL = Number(d);
      return true;
    case 'PLSCOPE_SETTINGS':
      if (!/^IDENTIFIERS:(ALL|NONE|PUBLIC|SQL|PLSQL)$/i.test(d)) throw oraHatasi(3001);
      o.plsql.PLSCOPE_SETTINGS = d.toUpperCase();
      return true;
    case 'PLSQL_DEBUG':
      if (!/^(TRUE|FALSE)$/i.test(d)) throw oraHatasi(3001);
      o.plsql.PLSQL_DEBUG = d.toUpperCase();
      return true;
    default:
      return false;
  }
}

function uyarilarAcik(o) {
  return !(o.plsql ?? plsqlVarsayilanlari()).PLSQL_WARNINGS.startsWith('DISABLE');
}

function kural(sema, ad, tur) {
  return arizalar('derleme').find((k) => String(k.nesne).toUpperCase() === `${sema}.${ad}`
    && (k.tip === undefined || String(k.tip).toUpperCase() === tur));
}

// The compile's statements, prepared once per SYS connection rather than once per unit: a batch
// compiles hundreds of units one after another.
const hazirlar = new WeakMap();
function hazir(sys, sql) {
  let m = hazirlar.get(sys);
  if (!m) hazirlar.set(sys, (m = new Map()));
  let st = m.get(sql);
  if (!st) m.set(sql, (st = sys.prepare(sql)));
  return st;
}

// New source for a unit: the faults of its previous source go with it.
export function kaynakDegisti(sys, sema, ad, tur) {
  hazir(sys, 'DELETE FROM "KALICIHATA$" WHERE OWNER = ? AND NAME = ? AND TYPE = ?').run(sema, ad, tur);
}

// Compiles one unit that exists: writes its error rows, status and settings. `debug` forces
// PLSQL_DEBUG on (COMPILE DEBUG).
export function birimiDerle(o, sys, { sema, ad, tur, debug = false, ayarlar = {}, koru = false }) {
  const k = kural(sema, ad, tur);
  const satirlar = [];
  for (const e of k?.hatalar ?? []) {
    if (e.uyari && !uyarilarAcik(o)) continue;
    satirlar.push({ satir: e.satir ?? 1, sutun: e.sutun ?? 1, metin: e.metin ?? '', uyari: Boolean(e.uyari) });
  }
  const gorulen = new Set();
  for (const r of hazir(sys, 'SELECT LINE, POSITION, TEXT FROM "KALICIHATA$" WHERE OWNER = ? AND NAME = ? AND TYPE = ? ORDER BY SEQUENCE').all(sema, ad, tur)) {
    satirlar.push({ satir: Number(r.LINE), sutun: Number(r.POSITION), metin: r.TEXT, uyari: false });
    gorulen.add(`${r.LINE}:${r.POSITION}:${r.TEXT}`);
  }
  // the tables its SQL names, as they are now
  const kaynak = hazir(sys, 'SELECT TEXT FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = ? ORDER BY LINE').all(sema, ad, tur).map((r) => r.TEXT).join('');
  for (const e of cozulmeyenTablolar(o, sema, kaynak, tur)) {
    if (!gorulen.has(`${e.satir}:${e.sutun}:${e.metin}`)) satirlar.push(e);
  }
  let gecersiz = satirlar.some((s) => !s.uyari);
  if (tur.endsWith(' BODY')) {
    const bas = hazir(sys, 'SELECT STATUS FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sema, ad, tur.slice(0, -5));
    if (bas && bas.STATUS !== 'VALID') gecersiz = true;
  }
  hazir(sys, 'DELETE FROM "ERROR$" WHERE OWNER = ? AND NAME = ? AND TYPE = ?').run(sema, ad, tur);
  const h = hazir(sys, 'INSERT INTO "ERROR$" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)');
  satirlar.forEach((e, n) => {
    const num = Number(/^PL[SW]-(\d+)/.exec(e.metin)?.[1] ?? 0);
    h.run(sema, ad, tur, n + 1, e.satir, e.sutun, e.metin, e.uyari ? 'WARNING' : 'ERROR', num);
  });
  // REUSE SETTINGS keeps what the unit was compiled with; named parameters win over both
  const eski = koru ? hazir(sys, 'SELECT * FROM "PLSQLAYAR$" WHERE OWNER = ? AND NAME = ? AND TYPE = ?').get(sema, ad, tur) : null;
  const p = { ...plsqlVarsayilanlari(), ...(eski ? {
    PLSQL_OPTIMIZE_LEVEL: Number(eski.PLSQL_OPTIMIZE_LEVEL), PLSQL_CODE_TYPE: eski.PLSQL_CODE_TYPE, PLSQL_DEBUG: eski.PLSQL_DEBUG,
    PLSQL_WARNINGS: eski.PLSQL_WARNINGS, PLSQL_CCFLAGS: eski.PLSQL_CCFLAGS, PLSCOPE_SETTINGS: eski.PLSCOPE_SETTINGS,
  } : o.plsql), ...ayarlar };
  // written only when they changed: a recompile under the same settings leaves the page as it is
  hazir(sys, `INSERT INTO "PLSQLAYAR$" VALUES (?, ?, ?, ?, ?, ?, ?, 'BYTE', ?, ?)
    ON CONFLICT (OWNER, NAME, TYPE) DO UPDATE SET PLSQL_OPTIMIZE_LEVEL = excluded.PLSQL_OPTIMIZE_LEVEL,
      PLSQL_CODE_TYPE = excluded.PLSQL_CODE_TYPE, PLSQL_DEBUG = excluded.PLSQL_DEBUG, PLSQL_WARNINGS = excluded.PLSQL_WARNINGS,
      NLS_LENGTH_SEMANTICS = excluded.NLS_LENGTH_SEMANTICS, PLSQL_CCFLAGS = excluded.PLSQL_CCFLAGS, PLSCOPE_SETTINGS = excluded.PLSCOPE_SETTINGS
    WHERE (PLSQL_OPTIMIZE_LEVEL, PLSQL_CODE_TYPE, PLSQL_DEBUG, PLSQL_WARNINGS, NLS_LENGTH_SEMANTICS, PLSQL_CCFLAGS, PLSCOPE_SETTINGS)
      IS NOT (excluded.PLSQL_OPTIMIZE_LEVEL, excluded.PLSQL_CODE_TYPE, excluded.PLSQL_DEBUG, excluded.PLSQL_WARNINGS,
        excluded.NLS_LENGTH_SEMANTICS, excluded.PLSQL_CCFLAGS, excluded.PLSCOPE_SETTINGS)`)
    .run(sema, ad, tur, p.PLSQL_OPTIMIZE_LEVEL, p.PLSQL_CODE_TYPE, debug ? 'TRUE' : p.PLSQL_DEBUG, p.PLSQL_WARNINGS,
      p.PLSQL_CCFLAGS, p.PLSCOPE_SETTINGS);
  return { gecersiz, satirVar: satirlar.length > 0, istisna: Boolean(k?.istisna) && satirlar.length > 0 };
}

const DERLENEN = ['PROCEDURE', 'FUNCTION', 'PACKAGE', 'TRIGGER', 'TYPE', 'VIEW', 'SYNONYM', 'PUBLIC', 'MATERIALIZED',
  'LIBRARY', 'JAVA', 'DIMENSION'];

// Whether ALTER <k1> ... is a compile this module answers.
export function derlemeAlteriMi(k1) {
  return DERLENEN.includes(k1);
}

// ALTER <type> [schema.]name COMPILE [DEBUG] [PACKAGE | SPECIFICATION | BODY] [REUSE SETTINGS].
// `nesneAdi` reads a possibly qualified name at a token and `yetki` checks the schema may be
// changed by the session.
export function alterDerle(o, t, { nesneAdi, yetki, nesneYenile }) {
  const sys = o.ornek.sys;
  let i = 1;
  let tur = t[i].deger;
  if (tur === 'PUBLIC') {
    if (!kelimeMi(t[2], 'SYNONYM')) throw oraHatasi(3001);
    if (!t[3] || opMu(t[4], '.')) throw oraHatasi(3001);
    const ad = adi(t[3]);
    if (!kelimeMi(t[4], 'COMPILE') || t[5]) throw oraHatasi(3001);
    if (!o.yetkiliMi('DBA') && !o.yetkiliMi('CREATE PUBLIC SYNONYM')) throw oraHatasi(1031);
    if (!hazir(sys, `SELECT 1 FROM "NESNE$" WHERE OWNER = 'PUBLIC' AND OBJECT_NAME = ? AND OBJECT_TYPE = 'SYNONYM'`).get(ad)) {
      throw oraHatasi(4043, { args: [ad] });
    }
    return { tur: 'ddl' };
  }
  // what the simulation keeps no objects of: it cannot say what compiling one would do
  if (['MATERIALIZED', 'LIBRARY', 'JAVA', 'DIMENSION'].includes(tur)) throw oraHatasi(3001);
  let govde = false;
  if (tur === 'TYPE' && kelimeMi(t[2], 'BODY')) { govde = true; i = 2; }
  const { sema, ad, son } = nesneAdi(t, i + 1, o);
  let j = son;
  if (!kelimeMi(t[j], 'COMPILE')) throw oraHatasi(3001);
  j++;
  let debug = false;
  if (kelimeMi(t[j], 'DEBUG')) { debug = true; j++; }
  let kapsam = 'HEPSI';
  if ((tur === 'PACKAGE' || tur === 'TYPE') && kelimeMi(t[j], 'PACKAGE', 'SPECIFICATION', 'BODY')) {
    kapsam = t[j].deger === 'BODY' ? 'GOVDE' : t[j].deger === 'SPECIFICATION' ? 'BAS' : 'HEPSI';
    j++;
  }
  // compiler parameters for this unit: NAME = value …, then whether the others are the unit's own
  const ayarlar = {};
  while (t[j] && t[j].tur === 'kelime' && opMu(t[j + 1], '=') && t[j + 2]) {
    const ad = t[j].deger;
    const v = t[j + 2];
    const deger = v.tur === 'metin' ? v.deger : adi(v);
    const gecici = {};
    if (!plsqlAyarla(gecici, ad, deger)) throw oraHatasi(3001);
    ayarlar[ad] = gecici.plsql[ad];
    j += 3;
  }
  let koru = false;
  if (kelimeMi(t[j], 'REUSE') && kelimeMi(t[j + 1], 'SETTINGS')) { j += 2; koru = true; }
  if (t[j] && !opMu(t[j], ';')) throw oraHatasi(3001);
  yetki(o, sema);
  const var_ = (tip) => hazir(sys, 'SELECT STATUS FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sema, ad, tip);
  if (tur === 'VIEW' || tur === 'SYNONYM') {
    if (!var_(tur)) throw oraHatasi(4043, { args: [ad] });
    // a recompile moves the DDL time and keeps the view's query (ALL_VIEWS.TEXT)
    const { METIN: metin } = hazir(sys, 'SELECT METIN FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sema, ad, tur);
    nesneYenile(sys, { sahip: sema, ad, tur, durum: 'VALID', metin });
    return { tur: 'ddl' };
  }
  const tipler = [];
  if (govde) tipler.push('TYPE BODY');
  else if (tur === 'PACKAGE' || tur === 'TYPE') {
    if (kapsam !== 'GOVDE') tipler.push(tur);
    if (kapsam !== 'BAS' && (kapsam === 'GOVDE' || var_(`${tur} BODY`))) tipler.push(`${tur} BODY`);
  } else tipler.push(tur);
  if (!var_(tipler[0])) throw oraHatasi(4043, { args: [ad] });
  let satirVar = false;
  let istisna = false;
  // one commit for the unit's rows, settings and status, as the compile is one DDL
  sys.transaction(() => {
    for (const tip of tipler) {
      if (!var_(tip)) throw oraHatasi(4043, { args: [ad] });
      const r = birimiDerle(o, sys, { sema, ad, tur: tip, debug, ayarlar, koru });
      nesneYenile(sys, { sahip: sema, ad, tur: tip, durum: r.gecersiz ? 'INVALID' : 'VALID' });
      satirVar ||= r.satirVar || r.gecersiz;
      istisna ||= r.istisna;
    }
  })();
  return { tur: 'ddl', derlemeHatasi: satirVar, derlemeIstisna: istisna };
}

// Every new instance has a few invalid objects, as a database after an upgrade or a changed
// table has: a procedure that only needs recompiling, and a package body whose source refers to
// something that does not exist (it stays INVALID however often it is compiled).
export function gecersizleriTohumla(sys, nesneEkle) {
  const kaynak = sys.prepare('INSERT INTO "SOURCE$" VALUES (?, ?, ?, ?, ?)');
  const yaz = (ad, tur, metin) => metin.split('\n').forEach((s, n, hepsi) => kaynak.run('SCOTT', ad, tur, n + 1, n + 1 < hepsi.length ? `${s}\n` : s));
  yaz('ESKI_RAPOR', 'PROCEDURE', 'PROCEDURE eski_rapor IS\n  n NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO n FROM dept;\nEND eski_rapor;');
  nesneEkle(sys, { sahip: 'SCOTT', ad: 'ESKI_RAPOR', tur: 'PROCEDURE', durum: 'INVALID' });
  yaz('MAAS_PKG', 'PACKAGE', 'PACKAGE maas_pkg IS\n  PROCEDURE zam(p_id NUMBER);\nEND maas_pkg;');
  nesneEkle(sys, { sahip: 'SCOTT', ad: 'MAAS_PKG', tur: 'PACKAGE' });
  yaz('MAAS_PKG', 'PACKAGE BODY', 'PACKAGE BODY maas_pkg IS\n  PROCEDURE zam(p_id NUMBER) IS\n  BEGIN\n    UPDATE bonuslar SET tutar = tutar * 1.1 WHERE deptno = p_id;\n  END zam;\nEND maas_pkg;');
  nesneEkle(sys, { sahip: 'SCOTT', ad: 'MAAS_PKG', tur: 'PACKAGE BODY', durum: 'INVALID' });
  const hata = sys.prepare('INSERT INTO "KALICIHATA$" VALUES (?, ?, ?, ?, ?, ?, ?)');
  hata.run('SCOTT', 'MAAS_PKG', 'PACKAGE BODY', 1, 4, 12, 'PL/SQL: ORA-00942: table or view does not exist');
  hata.run('SCOTT', 'MAAS_PKG', 'PACKAGE BODY', 2, 4, 5, 'PL/SQL: SQL Statement ignored');
  const e = sys.prepare('INSERT INTO "ERROR$" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)');
  e.run('SCOTT', 'MAAS_PKG', 'PACKAGE BODY', 1, 4, 12, 'PL/SQL: ORA-00942: table or view does not exist', 'ERROR', 0);
  e.run('SCOTT', 'MAAS_PKG', 'PACKAGE BODY', 2, 4, 5, 'PL/SQL: SQL Statement ignored', 'ERROR', 0);
}
