import { describe, expect, it } from 'vitest';
import { normalAd } from './adlandirma';
import {
  acilacakKaynak,
  anilanAd,
  baslikHedefi,
  blokMu,
  formHatasi,
  ifadeler,
  ilkDurum,
  onizlemeMetni,
  ownerGosterilir,
  ownerSecenekleri,
  oturumKullanicisiBul,
  varlikAnahtari,
  varlikSorusu,
  type SihirbazDurumu,
  type YeniObjeTuru,
} from './yeniObje';

const form = (tur: YeniObjeTuru, alanlar: Partial<SihirbazDurumu>): SihirbazDurumu => ({ ...ilkDurum(tur, 'HR'), ...alanlar });

// One row per kind and per edge case: the form, the statements it stands for and, where the
// script differs in a way that matters, the preview.
const ALTIN: { ad: string; d: SihirbazDurumu; ifadeler: string[]; onizleme?: string }[] = [
  {
    ad: 'a view whose query ends in two semicolons and a blank',
    d: form('view', { ad: normalAd('my-view'), sorgu: '  SELECT * FROM employees;; ' }),
    ifadeler: ['CREATE OR REPLACE VIEW "HR"."MY_VIEW" AS\nSELECT * FROM employees'],
  },
  {
    ad: 'a materialized view with its refresh',
    d: form('mview', { ad: 'MV', sorgu: 'SELECT 1 FROM dual', yontem: 'COMPLETE', zaman: 'COMMIT' }),
    ifadeler: ['CREATE MATERIALIZED VIEW "HR"."MV"\n   BUILD IMMEDIATE\n   REFRESH COMPLETE ON COMMIT\nAS\nSELECT 1 FROM dual'],
  },
  {
    ad: 'a private synonym',
    d: form('synonym', { ad: 'S', hedefOwner: 'SCOTT', hedefAd: 'EMP' }),
    ifadeler: ['CREATE OR REPLACE SYNONYM "HR"."S" FOR "SCOTT"."EMP"'],
  },
  {
    ad: 'a public synonym names no owner',
    d: form('synonym', { ad: 'S', genel: true, hedefOwner: 'SCOTT', hedefAd: 'EMP' }),
    ifadeler: ['CREATE OR REPLACE PUBLIC SYNONYM "S" FOR "SCOTT"."EMP"'],
  },
  {
    ad: 'a procedure skeleton',
    d: form('procedure', { ad: 'P' }),
    ifadeler: ['CREATE OR REPLACE PROCEDURE "HR"."P" AS\nBEGIN\n   NULL;\nEND;'],
    onizleme: 'CREATE OR REPLACE PROCEDURE "HR"."P" AS\nBEGIN\n   NULL;\nEND;\n/',
  },
  {
    ad: 'a function skeleton with its return type',
    d: form('function', { ad: 'F', donus: 'DATE' }),
    ifadeler: ['CREATE OR REPLACE FUNCTION "HR"."F" RETURN DATE AS\nBEGIN\n   RETURN NULL;\nEND;'],
  },
  {
    ad: 'a package: specification then body, each closed by its own "/" line',
    d: form('package', { ad: 'PKG' }),
    ifadeler: [
      'CREATE OR REPLACE PACKAGE "HR"."PKG" IS\n\n   PROCEDURE ornek;\n\nEND;',
      'CREATE OR REPLACE PACKAGE BODY "HR"."PKG" IS\n\n   PROCEDURE ornek IS\n   BEGIN\n      NULL;\n   END;\n\nEND;',
    ],
    onizleme:
      'CREATE OR REPLACE PACKAGE "HR"."PKG" IS\n\n   PROCEDURE ornek;\n\nEND;\n/\n\n' +
      'CREATE OR REPLACE PACKAGE BODY "HR"."PKG" IS\n\n   PROCEDURE ornek IS\n   BEGIN\n      NULL;\n   END;\n\nEND;\n/',
  },
  {
    ad: 'a nested table with a blank element type',
    d: form('type', { ad: 'LISTE', tipTuru: 'table', eleman: '  ' }),
    ifadeler: ['CREATE OR REPLACE TYPE "HR"."LISTE" AS TABLE OF VARCHAR2(4000);\n/'],
  },
  {
    ad: 'a varray whose size is no number counts one element',
    d: form('type', { ad: 'DIZI', tipTuru: 'varray', eleman: 'NUMBER', boyut: 'x' }),
    ifadeler: ['CREATE OR REPLACE TYPE "HR"."DIZI" AS VARRAY(1) OF NUMBER;\n/'],
  },
  {
    ad: 'an object type without named attributes',
    d: form('type', { ad: 'NESNE', nitelikler: [{ ad: '', tip: 'DATE' }, { ad: ' ', tip: '' }] }),
    ifadeler: ['CREATE OR REPLACE TYPE "HR"."NESNE" AS OBJECT (\n   ID NUMBER\n);\n/'],
  },
  {
    ad: 'an object type with attributes, NOT FINAL',
    d: form('type', { ad: 'KISI', finalDegil: true, nitelikler: [{ ad: 'ad', tip: 'VARCHAR2(40)' }, { ad: 'dogum-tarihi', tip: '' }] }),
    ifadeler: ['CREATE OR REPLACE TYPE "HR"."KISI" AS OBJECT (\n   "AD" VARCHAR2(40),\n   "DOGUM_TARIHI" VARCHAR2(4000)\n) NOT FINAL;\n/'],
  },
  {
    ad: 'a link connecting as the current user has no IDENTIFIED BY',
    d: form('dblink', { ad: 'UZAK', linkMevcut: true, uzakKullanici: 'scott', sifre: 'p"w', dize: 'db:1521/X' }),
    ifadeler: ["CREATE DATABASE LINK \"UZAK\"\n  CONNECT TO CURRENT_USER\n  USING 'db:1521/X'"],
  },
  {
    ad: 'a shared public link with a user: the password only in what is sent',
    d: form('dblink', { ad: 'UZAK', linkGenel: true, linkPaylasimli: true, uzakKullanici: 'scott', sifre: 'Tiger9', dize: "a'b" }),
    ifadeler: ["CREATE SHARED PUBLIC DATABASE LINK \"UZAK\"\n  CONNECT TO \"SCOTT\" IDENTIFIED BY \"Tiger9\"\n  USING 'a''b'"],
    onizleme: "CREATE SHARED PUBLIC DATABASE LINK \"UZAK\"\n  CONNECT TO \"SCOTT\" IDENTIFIED BY \"********\"\n  USING 'a''b'",
  },
  {
    ad: 'a link without a remote user builds nothing',
    d: form('dblink', { ad: 'UZAK', dize: 'x' }),
    ifadeler: [],
  },
  {
    ad: 'a job with a blank start and no repeat interval',
    d: form('job', { ad: 'GECE', eylem: ' BEGIN NULL; END; ', etkin: false, isAciklama: "Ali's" }),
    ifadeler: [
      'BEGIN\n  DBMS_SCHEDULER.CREATE_JOB(\n' +
        "    job_name        => '\"HR\".\"GECE\"',\n" +
        "    job_type        => 'PLSQL_BLOCK',\n" +
        "    job_action      => 'BEGIN NULL; END;',\n" +
        '    start_date      => SYSTIMESTAMP,\n' +
        '    enabled         => FALSE,\n' +
        "    comments        => 'Ali''s');\nEND;",
    ],
  },
  {
    ad: 'a job with a start in a region and a repeat interval',
    d: form('job', { ad: 'GECE', isTuru: 'STORED_PROCEDURE', eylem: 'PKG.P', baslangic: ' 2026-10-01 02:00:00 Europe/Istanbul ', tekrar: 'FREQ=DAILY' }),
    ifadeler: [
      'BEGIN\n  DBMS_SCHEDULER.CREATE_JOB(\n' +
        "    job_name        => '\"HR\".\"GECE\"',\n" +
        "    job_type        => 'STORED_PROCEDURE',\n" +
        "    job_action      => 'PKG.P',\n" +
        "    start_date      => TO_TIMESTAMP_TZ('2026-10-01 02:00:00 Europe/Istanbul', 'YYYY-MM-DD HH24:MI:SS TZR'),\n" +
        "    repeat_interval => 'FREQ=DAILY',\n" +
        '    enabled         => TRUE,\n' +
        "    comments        => '');\nEND;",
    ],
  },
  {
    ad: 'a directory granted WRITE only, to the grantees "a, ,b"',
    d: form('directory', { ad: 'DOSYA', yol: '/u01/d', yetkililer: 'a, ,b', okuma: false, yazma: true }),
    ifadeler: [
      "CREATE OR REPLACE DIRECTORY \"DOSYA\" AS '/u01/d'",
      'GRANT WRITE ON DIRECTORY "DOSYA" TO "A"',
      'GRANT WRITE ON DIRECTORY "DOSYA" TO "B"',
    ],
    onizleme: "CREATE OR REPLACE DIRECTORY \"DOSYA\" AS '/u01/d';\n\nGRANT WRITE ON DIRECTORY \"DOSYA\" TO \"A\";\n\nGRANT WRITE ON DIRECTORY \"DOSYA\" TO \"B\"",
  },
  {
    ad: 'a directory with neither right grants nothing',
    d: form('directory', { ad: 'DOSYA', yol: '/d', yetkililer: 'a', okuma: false }),
    ifadeler: ["CREATE OR REPLACE DIRECTORY \"DOSYA\" AS '/d'"],
  },
  {
    ad: 'a user with every clause, a quota of 500m and privileges ticked out of order',
    d: form('user', {
      ad: 'ALI', sifre: 'Gizli1', varsayilanTs: 'USERS', geciciTs: 'TEMP', kota: ' 500m ', profil: 'DEFAULT', kilitli: true,
      yetkiler: ['CREATE SESSION', 'RESOURCE', 'CREATE VIEW', 'CONNECT'],
    }),
    ifadeler: [
      'CREATE USER "ALI" IDENTIFIED BY "Gizli1"\n  DEFAULT TABLESPACE "USERS"\n  TEMPORARY TABLESPACE "TEMP"\n  QUOTA 500M ON "USERS"\n  PROFILE "DEFAULT"\n  ACCOUNT LOCK',
      'GRANT RESOURCE, CONNECT, CREATE SESSION, CREATE VIEW TO "ALI"',
    ],
    onizleme:
      'CREATE USER "ALI" IDENTIFIED BY "********"\n  DEFAULT TABLESPACE "USERS"\n  TEMPORARY TABLESPACE "TEMP"\n  QUOTA 500M ON "USERS"\n  PROFILE "DEFAULT"\n  ACCOUNT LOCK;\n\n' +
      'GRANT RESOURCE, CONNECT, CREATE SESSION, CREATE VIEW TO "ALI"',
  },
  {
    ad: 'a quota without a default tablespace is left out',
    d: form('user', { ad: 'ALI', sifre: 'x', kota: 'UNLIMITED' }),
    ifadeler: ['CREATE USER "ALI" IDENTIFIED BY "x"'],
  },
  {
    ad: 'a quota carrying more than a size builds nothing',
    d: form('user', { ad: 'ALI', sifre: 'x', varsayilanTs: 'USERS', kota: '500M; x' }),
    ifadeler: [],
  },
  {
    ad: 'a user without a password builds nothing',
    d: form('user', { ad: 'ALI' }),
    ifadeler: [],
  },
  {
    ad: 'a user password holding a double quote builds nothing',
    d: form('user', { ad: 'ALI', sifre: 'a"b' }),
    ifadeler: [],
  },
  {
    ad: 'a role with a password, privileges in ticking order and its grantees',
    d: form('role', { ad: 'OKUR', sifre: 'r1', yetkiler: ['SELECT ANY TABLE', 'CONNECT'], yetkililer: 'ali, veli ,' }),
    ifadeler: [
      'CREATE ROLE "OKUR" IDENTIFIED BY "r1"',
      'GRANT SELECT ANY TABLE, CONNECT TO "OKUR"',
      'GRANT "OKUR" TO "ALI"',
      'GRANT "OKUR" TO "VELI"',
    ],
  },
  {
    ad: 'a role without a password',
    d: form('role', { ad: 'OKUR' }),
    ifadeler: ['CREATE ROLE "OKUR"'],
  },
  {
    ad: 'a blank name builds nothing',
    d: form('procedure', { ad: '' }),
    ifadeler: [],
  },
];

describe('the statements of the wizard', () => {
  it.each(ALTIN)('$ad', ({ d, ifadeler: beklenen, onizleme }) => {
    expect(ifadeler(d)).toEqual(beklenen);
    if (onizleme !== undefined) expect(onizlemeMetni(ifadeler(d))).toBe(onizleme);
  });

  it('keeps names as typed into the form normalised, cut to 30', () => {
    expect(normalAd('my-view')).toBe('MY_VIEW');
    expect(normalAd('a'.repeat(40))).toBe('A'.repeat(30));
    expect(ifadeler(form('procedure', { ad: normalAd('a'.repeat(40)) }))[0]).toContain(`"HR"."${'A'.repeat(30)}"`);
  });

  it('refuses a double quote in every password it checks, and only there', () => {
    const durumlar: [SihirbazDurumu, ReturnType<typeof formHatasi>][] = [
      [form('user', { ad: 'A', sifre: 'x"y' }), 'yeniobje.sifre-tirnak'],
      [form('role', { ad: 'A', sifre: '"' }), 'yeniobje.sifre-tirnak'],
      [form('dblink', { ad: 'A', sifre: '"', uzakKullanici: 'u', dize: 'd' }), 'yeniobje.sifre-tirnak'],
      // a link connecting as the current user sends no password
      [form('dblink', { ad: 'A', sifre: '"', linkMevcut: true, dize: 'd' }), null],
      [form('user', { ad: 'A', sifre: 'x', varsayilanTs: 'USERS', kota: '500M' }), null],
      [form('user', { ad: 'A', sifre: 'x', varsayilanTs: 'USERS', kota: '500M; x' }), 'yeniobje.kota-gecersiz'],
      [form('user', { ad: 'A', sifre: 'x', kota: '2 G' }), 'yeniobje.kota-gecersiz'],
      [form('user', { ad: 'A', sifre: 'x', kota: 'unlimited' }), null],
    ];
    for (const [d, hata] of durumlar) expect([d.tur, d.sifre, d.kota, formHatasi(d)]).toEqual([d.tur, d.sifre, d.kota, hata]);
  });
});

describe('the preview', () => {
  it('closes units and blocks with "/", gives other statements one semicolon, leaves the last alone', () => {
    expect(
      onizlemeMetni([
        '  -- head\n  create or replace editionable trigger t before insert on x begin null; end;  ',
        'GRANT A TO B;;;',
        'declare n number; begin null; end;\n/',
        'CREATE TABLE t (n NUMBER)',
        'COMMENT ON TABLE t IS \'x\';',
      ]),
    ).toBe(
      '-- head\n  create or replace editionable trigger t before insert on x begin null; end;\n/\n\n' +
        'GRANT A TO B;\n\n' +
        'declare n number; begin null; end;\n/\n\n' +
        'CREATE TABLE t (n NUMBER);\n\n' +
        "COMMENT ON TABLE t IS 'x';",
    );
  });

  it('hides every password after IDENTIFIED BY, quoted or not, in any case', () => {
    const metin = onizlemeMetni(['CREATE USER a identified  by "s3cret"', 'CREATE ROLE r IDENTIFIED BY plain', 'CREATE ROLE q IDENTIFIED\nBY "x y"']);
    expect(metin).not.toMatch(/s3cret|plain|x y/);
    expect(metin.match(/\*{8}/g)).toHaveLength(3);
  });

  it('sends blocks beginning with BEGIN as administrative actions, everything else as DDL', () => {
    expect(ifadeler(form('job', { ad: 'J', eylem: 'x' })).map(blokMu)).toEqual([true]);
    expect(ifadeler(form('package', { ad: 'P' })).map(blokMu)).toEqual([false, false]);
    expect(blokMu('  begin\nnull; end;')).toBe(true);
    expect(blokMu('BEGINNER')).toBe(false);
  });
});

describe('the existence question and the names shown', () => {
  it('asks for the kinds that can be replaced, with the owner each is found under', () => {
    const sorular: [SihirbazDurumu, ReturnType<typeof varlikSorusu>][] = [
      [form('view', { ad: 'V' }), { owner: 'HR', ad: 'V', tip: 'VIEW' }],
      [form('synonym', { ad: 'S', genel: true }), { owner: 'PUBLIC', ad: 'S', tip: 'SYNONYM' }],
      [form('directory', { ad: 'D' }), { owner: null, ad: 'D', tip: 'DIRECTORY' }],
      [form('package', { ad: 'P' }), { owner: 'HR', ad: 'P', tip: 'PACKAGE' }],
      [form('mview', { ad: 'M' }), null],
      [form('user', { ad: 'U' }), null],
      [form('view', { ad: '' }), null],
    ];
    for (const [d, soru] of sorular) expect([d.tur, varlikSorusu(d)]).toEqual([d.tur, soru]);
  });

  it('keys an answer by everything the question depends on', () => {
    const d = form('synonym', { ad: 'S' });
    const anahtar = varlikAnahtari(d, 'db');
    expect(varlikAnahtari({ ...d }, 'db')).toBe(anahtar);
    for (const degisik of [{ ad: 'T' }, { owner: 'SCOTT' }, { genel: true }, { tur: 'view' as const }]) {
      expect(varlikAnahtari({ ...d, ...degisik }, 'db')).not.toBe(anahtar);
    }
    expect(varlikAnahtari(d, 'baska')).not.toBe(anahtar);
    // the target of a synonym is not part of the question
    expect(varlikAnahtari({ ...d, hedefAd: 'X' }, 'db')).toBe(anahtar);
  });

  it('names accounts, links and directories alone, everything else with its owner', () => {
    expect(anilanAd(form('user', { ad: 'ALI' }))).toBe('ALI');
    expect(anilanAd(form('dblink', { ad: 'L' }))).toBe('L');
    expect(anilanAd(form('view', { ad: 'V' }))).toBe('HR.V');
  });

  it('opens the source of views, programs and types only', () => {
    expect(acilacakKaynak(form('package', { ad: 'P' }))).toEqual({ owner: 'HR', tip: 'PACKAGE', ad: 'P' });
    expect(acilacakKaynak(form('type', { ad: 'T' }))).toEqual({ owner: 'HR', tip: 'TYPE', ad: 'T' });
    expect(acilacakKaynak(form('synonym', { ad: 'S' }))).toBeNull();
    expect(acilacakKaynak(form('job', { ad: 'J' }))).toBeNull();
  });
});

describe('header, owner selector and owner choices', () => {
  const tip = (t: string) => `<${t}>`;
  it.each([
    ['a public synonym', form('synonym', { genel: true }), 'PUBLIC', false],
    ['a private synonym', form('synonym', {}), 'HR', true],
    ['a public link', form('dblink', { linkGenel: true }), 'PUBLIC', false],
    ['a private link', form('dblink', {}), 'SYS_USER', true],
    ['a directory', form('directory', {}), '<DIRECTORY>', false],
    ['a user', form('user', {}), '<USER>', false],
    ['a role', form('role', {}), '<ROLE>', false],
    ['a view', form('view', {}), 'HR', true],
  ])('%s', (_, d, hedef, owner) => {
    expect(baslikHedefi(d, 'SYS_USER', tip)).toBe(hedef);
    expect(ownerGosterilir(d)).toBe(owner);
  });

  it('finds the session user from the connection, else the saved user upper-cased', () => {
    expect(oturumKullanicisiBul('HR', 'scott')).toBe('HR');
    expect(oturumKullanicisiBul(null, 'scott')).toBe('SCOTT');
    expect(oturumKullanicisiBul(undefined, undefined)).toBe('');
  });

  it('lists the default owner, the session user and the catalogue owners once each, without blanks', () => {
    expect(ownerSecenekleri('SCOTT', 'HR', ['HR', '', 'SYS', 'SCOTT', ' '])).toEqual(['SCOTT', 'HR', 'SYS']);
    expect(ownerSecenekleri('', '', ['X'])).toEqual(['X']);
  });
});
