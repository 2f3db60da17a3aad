// Objects whose sources and DDL the source views show, added to an instance on request (tests
// and benchmarks; a fresh instance holds none of them, so every other test sees the schemas it
// always saw): HR's package PKG_CALISAN with spec and body, a package PKG_DONGU whose procedure
// loops over its own function and writes DBMS_OUTPUT, a standalone procedure P_SELAM, SCOTT's
// function F_VERGI that HR calls through its synonym, a two-line procedure, a wrapped unit
// with its wrapped text, a package body of `satir` lines, two materialized views (one never
// refreshed), a private and a public link of one name, grants, queues with their statistics, and
// instance parameters beyond the first thousand.
//
//   node benzetim/kaynak_tohumu.mjs SERVIS [satir]
// with TSVDL_BENZETIM_DIZIN naming the folder of the instances. Running it again changes nothing.

import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { ornekBul, nesneEkle } from './sunucu.mjs';

export const PKG_CALISAN_SPEC = [
  'PACKAGE pkg_calisan AS\n',
  '  FUNCTION maas_getir(p_id IN NUMBER) RETURN NUMBER;\n',
  '  PROCEDURE maas_artir(p_id IN NUMBER, p_oran IN NUMBER DEFAULT 10);\n',
  'END pkg_calisan;',
];
export const PKG_CALISAN_GOVDE = [
  'PACKAGE BODY pkg_calisan AS\n',
  '  -- a forward declaration: the definition is further down\n',
  '  FUNCTION yuvarla(p IN NUMBER) RETURN NUMBER;\n',
  '\n',
  '  FUNCTION maas_getir(p_id IN NUMBER) RETURN NUMBER IS\n',
  '    v NUMBER;\n',
  '  BEGIN\n',
  '    SELECT salary INTO v FROM employees WHERE employee_id = p_id;\n',
  '    RETURN yuvarla(v);\n',
  '  END maas_getir;\n',
  '\n',
  '  PROCEDURE maas_artir(p_id IN NUMBER, p_oran IN NUMBER DEFAULT 10) IS\n',
  '  BEGIN\n',
  '    UPDATE employees SET salary = salary * (1 + p_oran / 100) WHERE employee_id = p_id;\n',
  '  END maas_artir;\n',
  '\n',
  '  FUNCTION yuvarla(p IN NUMBER) RETURN NUMBER IS\n',
  '  BEGIN\n',
  '    RETURN ROUND(p, 2);\n',
  '  END yuvarla;\n',
  'END pkg_calisan;',
];
export const P_IKI = ['PROCEDURE p_iki IS\n', 'BEGIN NULL; END;\n'];
// a package whose procedure loops over its own function and writes DBMS_OUTPUT
export const PKG_DONGU_SPEC = [
  'PACKAGE pkg_dongu AS\n',
  '  FUNCTION kare(p_n IN NUMBER) RETURN NUMBER;\n',
  '  PROCEDURE yaz(p_adet IN NUMBER DEFAULT 3);\n',
  'END pkg_dongu;',
];
export const PKG_DONGU_GOVDE = [
  'PACKAGE BODY pkg_dongu AS\n',
  '  FUNCTION kare(p_n IN NUMBER) RETURN NUMBER IS\n',
  '  BEGIN\n',
  '    RETURN p_n * p_n;\n',
  '  END kare;\n',
  '\n',
  '  PROCEDURE yaz(p_adet IN NUMBER DEFAULT 3) IS\n',
  '    v_toplam NUMBER := 0;\n',
  '  BEGIN\n',
  '    FOR i IN 1 .. p_adet LOOP\n',
  '      v_toplam := v_toplam + kare(i);\n',
  "      DBMS_OUTPUT.PUT_LINE(i || ': ' || kare(i));\n",
  '    END LOOP;\n',
  "    DBMS_OUTPUT.PUT_LINE('toplam ' || v_toplam);\n",
  '  END yaz;\n',
  'END pkg_dongu;',
];
export const P_SELAM = [
  'PROCEDURE p_selam(p_ad IN VARCHAR2) IS\n',
  'BEGIN\n',
  "  DBMS_OUTPUT.PUT_LINE('Merhaba ' || p_ad);\n",
  'END p_selam;',
];
// a wrapped procedure as the dictionary keeps it: its header line and the obfuscated text the
// wrap utility made, which ALL_SOURCE and DBMS_METADATA hand out as they are
export const P_SARILI = [
  'PROCEDURE p_sarili wrapped \n',
  'a000000\n',
  '369\n',
  ...Array(15).fill('abcd\n'),
  '7\n',
  '3b 6d\n',
  'kLnqtiV9fs0hyUHjZ0SaVpYKx0gwg5nnm7+fMr2ywFwWoWLRPhaXroubdIvAwDL+0oYJjwlp\n',
  'uFKbskr+KLK4dCoh4PoFFaXHdw==\n',
  '\n',
];
// SCOTT's function, called by HR through a synonym
export const F_VERGI = [
  'FUNCTION f_vergi(p_tutar IN NUMBER) RETURN NUMBER IS\n',
  'BEGIN\n',
  '  RETURN ROUND(p_tutar * 0.18, 2);\n',
  'END f_vergi;',
];

// The lines of the large body: a header, procedures of five lines each, the end line.
export function buyukGovde(satir) {
  const l = ['PACKAGE BODY pkg_buyuk AS\n'];
  let n = 0;
  while (l.length < satir - 1) {
    n++;
    const parca = [`  PROCEDURE islem_${n} IS\n`, '  BEGIN\n', `    NULL; -- ${n}\n`, `  END islem_${n};\n`, '\n'];
    for (const p of parca) if (l.length < satir - 1) l.push(p);
  }
  l.push('END pkg_buyuk;');
  return l;
}

export function kaynakTohumla(servis, { satir = 50001 } = {}) {
  const ornek = ornekBul(servis);
  if (!ornek) throw new Error(`no instance ${servis}`);
  const sys = ornek.sys;
  const birim = (sahip, ad, tur, satirlar) => {
    if (sys.prepare('SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sahip, ad, tur)) return;
    nesneEkle(sys, { sahip, ad, tur });
    const ekle = sys.prepare('INSERT INTO "SOURCE$" VALUES (?, ?, ?, ?, ?)');
    satirlar.forEach((t, i) => ekle.run(sahip, ad, tur, i + 1, t));
    // compiled with the instance's defaults, as ALL_PLSQL_OBJECT_SETTINGS shows every unit
    if (['PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY'].includes(tur)) {
      sys.prepare(`INSERT OR IGNORE INTO "PLSQLAYAR$" VALUES (?, ?, ?, 2, 'INTERPRETED', 'FALSE', 'DISABLE:ALL', 'BYTE', NULL, 'IDENTIFIERS:NONE')`)
        .run(sahip, ad, tur);
    }
  };
  sys.transaction(() => {
    birim('HR', 'PKG_CALISAN', 'PACKAGE', PKG_CALISAN_SPEC);
    birim('HR', 'PKG_CALISAN', 'PACKAGE BODY', PKG_CALISAN_GOVDE);
    birim('HR', 'P_IKI', 'PROCEDURE', P_IKI);
    birim('HR', 'PKG_DONGU', 'PACKAGE', PKG_DONGU_SPEC);
    birim('HR', 'PKG_DONGU', 'PACKAGE BODY', PKG_DONGU_GOVDE);
    birim('HR', 'P_SELAM', 'PROCEDURE', P_SELAM);
    birim('SCOTT', 'F_VERGI', 'FUNCTION', F_VERGI);
    if (!sys.prepare(`SELECT 1 FROM "SYN$" WHERE OWNER = 'HR' AND SYNONYM_NAME = 'F_VERGI'`).get()) {
      sys.prepare(`INSERT INTO "SYN$" VALUES ('HR', 'F_VERGI', 'SCOTT', 'F_VERGI', NULL)`).run();
      nesneEkle(sys, { sahip: 'HR', ad: 'F_VERGI', tur: 'SYNONYM' });
    }
    birim('HR', 'P_SARILI', 'PROCEDURE', P_SARILI);
    birim('HR', 'PKG_BUYUK', 'PACKAGE', ['PACKAGE pkg_buyuk AS\n', 'END pkg_buyuk;']);
    birim('HR', 'PKG_BUYUK', 'PACKAGE BODY', buyukGovde(satir));
    const mview = sys.prepare('INSERT OR IGNORE INTO "MVIEW$" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)');
    mview.run('HR', 'MV_BOLUM_OZET', 'SELECT department_id, COUNT(*) adet FROM employees GROUP BY department_id',
      'DEMAND', 'COMPLETE', 'IMMEDIATE', 'COMPLETE', '2026-03-01 02:00:00', 'FRESH');
    mview.run('HR', 'MV_BOS', 'SELECT employee_id FROM employees', 'DEMAND', 'FORCE', 'DEFERRED', null, null, 'UNUSABLE');
    for (const ad of ['MV_BOLUM_OZET', 'MV_BOS']) {
      if (!sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = 'HR' AND OBJECT_NAME = ? AND OBJECT_TYPE = 'MATERIALIZED VIEW'`).get(ad)) {
        nesneEkle(sys, { sahip: 'HR', ad, tur: 'MATERIALIZED VIEW' });
      }
    }
    const link = sys.prepare('INSERT OR IGNORE INTO "DBLINK$" VALUES (?, ?, ?, ?, ?)');
    link.run('HR', 'UZAK.DUNYA', 'RAPOR', 'uzak-db:1521/RAPOR', '2025-11-02 09:15:00');
    link.run('PUBLIC', 'UZAK.DUNYA', 'HERKES', 'genel-db:1521/GENEL', '2024-01-10 12:00:00');
    link.run('PUBLIC', 'ORTAK.DUNYA', 'ORTAK', 'ortak-db:1521/ORTAK', '2024-02-20 08:30:00');
    for (const [sahip, ad] of [['HR', 'UZAK.DUNYA'], ['PUBLIC', 'UZAK.DUNYA'], ['PUBLIC', 'ORTAK.DUNYA']]) {
      if (!sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'DATABASE LINK'`).get(sahip, ad)) {
        nesneEkle(sys, { sahip, ad, tur: 'DATABASE LINK' });
      }
    }
    if (!sys.prepare(`SELECT 1 FROM "TABPRIV$" WHERE TABLE_SCHEMA = 'HR' AND TABLE_NAME IN ('EMPLOYEES', 'DEPARTMENTS')`).get()) {
      const yetki = sys.prepare('INSERT INTO "TABPRIV$" VALUES (?, ?, ?, ?, ?, ?, ?)');
      yetki.run('HR', 'SCOTT', 'HR', 'EMPLOYEES', 'SELECT', 'NO', 'NO');
      yetki.run('HR', 'SCOTT', 'HR', 'EMPLOYEES', 'UPDATE', 'YES', 'NO');
      yetki.run('HR', 'PUBLIC', 'HR', 'DEPARTMENTS', 'SELECT', 'NO', 'NO');
    }
    if (!sys.prepare('SELECT 1 FROM "QUEUE$"').get()) {
      const kuyruk = sys.prepare('INSERT INTO "QUEUE$" VALUES (?, ?, ?, ?, ?, 5, 0, ?, ?, \'0\', NULL)');
      const istatistik = sys.prepare('INSERT INTO "AQSTAT$" VALUES (?, ?, ?, ?, ?, ?)');
      kuyruk.run(90001, 'HR', 'Q_SIPARIS', 'QT_SIPARIS', 'NORMAL_QUEUE', '  YES  ', '  YES  ');
      istatistik.run(90001, 2, 7, 1, 40, 5.7);
      kuyruk.run(90002, 'HR', 'AQ$_QT_SIPARIS_E', 'QT_SIPARIS', 'EXCEPTION_QUEUE', '  NO   ', '  YES  ');
      istatistik.run(90002, 0, 0, 0, 0, 0);
      kuyruk.run(90003, 'HR', 'AQ$_QT_FATURA_E', 'QT_FATURA', 'EXCEPTION_QUEUE', '  NO   ', '  YES  ');
      istatistik.run(90003, 0, 3, 0, 12, 4);
      // a queue without statistics: its counters read 0
      kuyruk.run(90004, 'HR', 'Q_BOS', 'QT_BOS', 'NORMAL_QUEUE', '  YES  ', '  YES  ');
    }
    // hidden and less used parameters: more than the thousand the DBA view lists
    const parametre = sys.prepare('INSERT OR IGNORE INTO "PARAMETER$" VALUES (?, ?, 3, ?, ?, ?, \'FALSE\', \'FALSE\', ?)');
    for (let i = 0; i < 1100; i++) {
      const ad = `tsvdl_ek_${String(i).padStart(4, '0')}`;
      parametre.run(5000 + i, ad, String(i), i % 3 ? String(i) : '0', i % 3 ? 'TRUE' : 'FALSE', `extra parameter ${i}`);
    }
  }).immediate();
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const [servis, satir] = process.argv.slice(2);
  kaynakTohumla(servis, { satir: Number(satir ?? 50001) });
}
