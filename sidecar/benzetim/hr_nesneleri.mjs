// HR's objects beyond its tables and view, on an instance that also has SCOTT (the grants name
// him): a sequence, a package and an object type each with its body, a trigger, a private
// synonym, grants to SCOTT and PUBLIC, table and column comments, a table with a mixed-case
// name, one whose name holds a quote, and an index of SYSTEM on an HR table. Made once, when the
// instance is first laid out, each row as the statement that makes the object would leave it.
//
// The new objects hang off the two new tables where they can (the trigger, the grants, the
// comments, SYSTEM's index), so what the older tables show stays as it was. The trigger fires
// on UPDATE only: the simulation refuses DML that would fire a trigger, and the tables' rows are
// inserted again by data scripts.

import { diziOlustur } from './dizi.mjs';
import { triggerKaydet, nesneYetkisi } from './tablo_sozlugu.mjs';
import { sozcukle, anlamli } from './sozcuk.mjs';

// Run in HR's own file before its objects are registered.
export const HR_TABLOLARI = `
CREATE TABLE "Gorevler" (
  "Kod"    VARCHAR2(10) NOT NULL CONSTRAINT "Gorevler_PK" PRIMARY KEY,
  "Baslik" VARCHAR2(40),
  ONCELIK  NUMBER(2)
);
CREATE TABLE "NOT'LAR" (
  ID    NUMBER(6),
  METIN VARCHAR2(200)
);
INSERT INTO "Gorevler" VALUES ('G1', 'Bordro kapanışı', 1);
INSERT INTO "Gorevler" VALUES ('G2', 'Yıllık izin planı', 3);
INSERT INTO "NOT'LAR" VALUES (1, 'O''Brien''s note');
`;

export const PKG_GOREV_SPEC = [
  'PACKAGE pkg_gorev AS\n',
  '  FUNCTION sonraki_kod RETURN VARCHAR2;\n',
  'END pkg_gorev;',
];
export const PKG_GOREV_GOVDE = [
  'PACKAGE BODY pkg_gorev AS\n',
  '  FUNCTION sonraki_kod RETURN VARCHAR2 IS\n',
  '  BEGIN\n',
  "    RETURN 'G' || gorev_seq.NEXTVAL;\n",
  '  END sonraki_kod;\n',
  'END pkg_gorev;',
];
export const T_ARALIK_SPEC = [
  'TYPE t_aralik AS OBJECT (\n',
  '  alt NUMBER,\n',
  '  ust NUMBER,\n',
  '  MEMBER FUNCTION genislik RETURN NUMBER\n',
  ');',
];
export const T_ARALIK_GOVDE = [
  'TYPE BODY t_aralik AS\n',
  '  MEMBER FUNCTION genislik RETURN NUMBER IS\n',
  '  BEGIN\n',
  '    RETURN ust - alt;\n',
  '  END genislik;\n',
  'END;',
];
export const GOREVLER_BU = [
  'TRIGGER gorevler_bu BEFORE UPDATE OF "Baslik" ON "Gorevler" FOR EACH ROW\n',
  'BEGIN\n',
  '  :NEW."Baslik" := TRIM(:NEW."Baslik");\n',
  'END;',
];

// The SQLite index of SYSTEM's index lives in HR's file, beside its table.
export const SYSTEM_INDEKSI = 'CREATE INDEX "GOREV_ONCELIK_IX" ON "Gorevler" ("ONCELIK")';

// The dictionary rows, in SYS's file; `nesneEkle` registers an object.
export function hrNesneleriniTohumla(sys, nesneEkle) {
  const birim = (ad, tur, satirlar) => {
    nesneEkle(sys, { sahip: 'HR', ad, tur });
    const ekle = sys.prepare('INSERT INTO "SOURCE$" VALUES (?, ?, ?, ?, ?)');
    satirlar.forEach((t, i) => ekle.run('HR', ad, tur, i + 1, t));
    // compiled with the instance's defaults, as ALL_PLSQL_OBJECT_SETTINGS shows every unit
    sys.prepare(`INSERT OR IGNORE INTO "PLSQLAYAR$" VALUES ('HR', ?, ?, 2, 'INTERPRETED', 'FALSE', 'DISABLE:ALL', 'BYTE', NULL, 'IDENTIFIERS:NONE')`)
      .run(ad, tur);
  };
  diziOlustur(sys, 'HR', 'GOREV_SEQ', { en_kucuk: 1n, en_buyuk: 10n ** 28n - 1n, artis: 1n, dongu: false, sira: false, onbellek: 20n, baslangic: 100n });
  nesneEkle(sys, { sahip: 'HR', ad: 'GOREV_SEQ', tur: 'SEQUENCE' });
  birim('PKG_GOREV', 'PACKAGE', PKG_GOREV_SPEC);
  birim('PKG_GOREV', 'PACKAGE BODY', PKG_GOREV_GOVDE);
  birim('T_ARALIK', 'TYPE', T_ARALIK_SPEC);
  birim('T_ARALIK', 'TYPE BODY', T_ARALIK_GOVDE);
  birim('GOREVLER_BU', 'TRIGGER', GOREVLER_BU);
  const t = anlamli(sozcukle(GOREVLER_BU.join('')));
  triggerKaydet(sys, 'HR', 'GOREVLER_BU', t, 1, 'HR');
  sys.prepare(`INSERT INTO "SYN$" VALUES ('HR', 'GOREVLER', 'HR', 'Gorevler', NULL)`).run();
  nesneEkle(sys, { sahip: 'HR', ad: 'GOREVLER', tur: 'SYNONYM', tabloSahibi: 'HR', tabloAdi: 'Gorevler' });
  nesneYetkisi(sys, { ver: true, yetkiler: ['SELECT', 'INSERT'], sema: 'HR', tablo: 'Gorevler', kime: 'SCOTT', veren: 'HR', secenekli: false });
  nesneYetkisi(sys, { ver: true, yetkiler: ['SELECT'], sema: 'HR', tablo: 'Gorevler', kime: 'PUBLIC', veren: 'HR', secenekli: false });
  nesneYetkisi(sys, { ver: true, yetkiler: ['SELECT'], sema: 'HR', tablo: "NOT'LAR", kime: 'SCOTT', veren: 'HR', secenekli: true });
  const yorum = sys.prepare('INSERT OR REPLACE INTO "COMMENT$" VALUES (?, ?, ?, ?)');
  yorum.run('HR', 'Gorevler', '', 'Ekibin görevleri');
  yorum.run('HR', 'Gorevler', 'Baslik', 'Görevin başlığı');
  yorum.run('HR', "NOT'LAR", '', "O'Brien's notes");
  nesneEkle(sys, { sahip: 'SYSTEM', ad: 'GOREV_ONCELIK_IX', tur: 'INDEX', tabloSahibi: 'HR', tabloAdi: 'Gorevler', benzersiz: 'NONUNIQUE' });
}
