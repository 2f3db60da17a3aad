import { describe, expect, it } from 'vitest';
import { MESAJ_TABLOSU } from '../dil/tablo';
import * as E from './eylemler';

const secim = (s: Partial<E.EylemSecimi> = {}): E.EylemSecimi => ({ secenek: false, girdi: '', ...s });

describe('row action statements', () => {
  const tablo: [string, E.Eylem, E.EylemSecimi, string, boolean][] = [
    ['statistics', E.istatistikTopla('HR', "O'NEIL_T"), secim(),
      "BEGIN\n   DBMS_STATS.GATHER_TABLE_STATS(ownname => 'HR', tabname => 'O''NEIL_T');\nEND;", false],
    ['rename', E.tabloYenidenAdlandir('HR', 'EMPLOYEES'), secim({ girdi: 'STAFF_2024' }),
      'ALTER TABLE "HR"."EMPLOYEES" RENAME TO "STAFF_2024"', false],
    ['truncate', E.tabloBosalt('HR', 'JOB_HISTORY'), secim(), 'TRUNCATE TABLE "HR"."JOB_HISTORY"', true],
    ['drop', E.tabloSil('HR', 'T1'), secim(), 'DROP TABLE "HR"."T1"', true],
    ['drop with PURGE', E.tabloSil('HR', 'T1'), secim({ secenek: true }), 'DROP TABLE "HR"."T1" PURGE', true],
    ['MView refresh', E.mviewTazele('HR', 'EMP_MV'), secim(), "BEGIN DBMS_MVIEW.REFRESH('HR.EMP_MV'); END;", false],
    ['constraint enable', E.kisitEtkinlestir('HR', 'EMPLOYEES', 'EMP_EMAIL_UK'), secim(),
      'ALTER TABLE "HR"."EMPLOYEES" ENABLE CONSTRAINT "EMP_EMAIL_UK"', false],
    ['constraint disable', E.kisitDurdur('HR', 'EMPLOYEES', 'EMP_DEPT_FK'), secim(),
      'ALTER TABLE "HR"."EMPLOYEES" DISABLE CONSTRAINT "EMP_DEPT_FK"', true],
    ['constraint drop', E.kisitSil('HR', 'EMPLOYEES', 'EMP_EMP_ID_PK'), secim(),
      'ALTER TABLE "HR"."EMPLOYEES" DROP CONSTRAINT "EMP_EMP_ID_PK"', true],
    ['constraint drop CASCADE', E.kisitSil('HR', 'EMPLOYEES', 'EMP_EMP_ID_PK'), secim({ secenek: true }),
      'ALTER TABLE "HR"."EMPLOYEES" DROP CONSTRAINT "EMP_EMP_ID_PK" CASCADE', true],
    ['index rebuild', E.indeksYenidenKur('HR', 'EMP_NAME_IX'), secim(), 'ALTER INDEX "HR"."EMP_NAME_IX" REBUILD ONLINE', false],
    ['index unusable', E.indeksKullanilmaz('HR', 'EMP_NAME_IX'), secim(), 'ALTER INDEX "HR"."EMP_NAME_IX" UNUSABLE', true],
    ['index drop', E.indeksSil('HR', 'EMP_NAME_IX'), secim(), 'DROP INDEX "HR"."EMP_NAME_IX"', true],
    ['trigger enable', E.triggerEtkinlestir('HR', 'SECURE_EMPLOYEES'), secim(), 'ALTER TRIGGER "HR"."SECURE_EMPLOYEES" ENABLE', false],
    ['trigger disable', E.triggerDurdur('HR', 'SECURE_EMPLOYEES'), secim(), 'ALTER TRIGGER "HR"."SECURE_EMPLOYEES" DISABLE', true],
    ['trigger drop', E.triggerSil('HR', 'SECURE_EMPLOYEES'), secim(), 'DROP TRIGGER "HR"."SECURE_EMPLOYEES"', true],
    ['revoke of two privileges', E.yetkiGeriAl('HR', 'EMPLOYEES', { GRANTEE: 'SCOTT', YETKILER: 'SELECT, UPDATE' }), secim(),
      'REVOKE SELECT, UPDATE ON "HR"."EMPLOYEES"\n   FROM "SCOTT"', true],
    ['revoke drops empty pieces', E.yetkiGeriAl('HR', 'EMPLOYEES', { GRANTEE: 'APP', YETKILER: ' SELECT,, INSERT ,' }), secim(),
      'REVOKE SELECT, INSERT ON "HR"."EMPLOYEES"\n   FROM "APP"', true],
    ['names are quoted, never spliced', E.kisitSil('HR', 'T"X', 'A" CASCADE --'), secim(),
      'ALTER TABLE "HR"."T""X" DROP CONSTRAINT "A"" CASCADE --"', true],
  ];
  it.each(tablo)('%s', (_ad, eylem, s, beklenen, tehlikeli) => {
    expect(eylem.ifade(s)).toBe(beklenen);
    expect(eylem.tehlikeli).toBe(tehlikeli);
    for (const anahtar of [eylem.baslikAnahtari, eylem.uyariAnahtari, eylem.secenekAnahtari, eylem.girdiAnahtari]) {
      if (anahtar) expect(MESAJ_TABLOSU[anahtar], anahtar).toBeDefined();
    }
  });

  it('statistics and MView refresh take the DBA channel, the rest the DDL one', () => {
    expect(E.istatistikTopla('HR', 'T').dbaKanali).toBe(true);
    expect(E.mviewTazele('HR', 'M').dbaKanali).toBe(true);
    expect(E.tabloSil('HR', 'T').dbaKanali).toBe(false);
  });

  it('rename keeps the typed name normalised: upper case and _ for a blank', () => {
    const e = E.tabloYenidenAdlandir('HR', 'EMPLOYEES');
    const girdi = e.girdiNormali!('new staff');
    expect(girdi).toBe('NEW_STAFF');
    expect(e.ifade(secim({ girdi }))).toBe('ALTER TABLE "HR"."EMPLOYEES" RENAME TO "NEW_STAFF"');
  });

  it('an index or trigger row without its own owner belongs to the table owner', () => {
    expect(E.satirSahibi({ INDEX_OWNER: 'APP' }, 'INDEX_OWNER', 'HR')).toBe('APP');
    expect(E.satirSahibi({ INDEX_OWNER: null }, 'INDEX_OWNER', 'HR')).toBe('HR');
    expect(E.satirSahibi({}, 'TRIGGER_OWNER', 'HR')).toBe('HR');
  });

  it.each([
    ['ENABLED', true],
    ['enabled', true],
    ['DISABLED', false],
    [null, false],
  ])('status %j counts as enabled: %s', (durum, beklenen) => {
    expect(E.etkinMi({ STATUS: durum })).toBe(beklenen);
  });
});

describe('system NOT NULL checks', () => {
  it.each([
    ['GENERATED NAME', '"EMAIL" IS NOT NULL', true],
    ['GENERATED NAME', '  "HIRE_DATE" IS NOT NULL ', true],
    ['GENERATED NAME', '"A#1$_" IS NOT NULL', true],
    ['USER NAME', '"EMAIL" IS NOT NULL', false],
    ['GENERATED NAME', 'EMAIL IS NOT NULL', false],
    ['GENERATED NAME', '"email" IS NOT NULL', false],
    ['GENERATED NAME', '"EMAIL" IS NOT NULL AND "X" > 0', false],
    ['GENERATED NAME', 'salary > 0', false],
    ['GENERATED NAME', null, false],
  ])('%s / %j: %s', (uretim, kosul, beklenen) => {
    expect(E.sistemNotNullMu({ GENERATED: uretim, KOSUL: kosul })).toBe(beklenen);
  });
});

describe('length column', () => {
  it.each([
    [{ DATA_TYPE: 'NUMBER', DATA_PRECISION: '8', DATA_SCALE: '2' }, '8, 2'],
    [{ DATA_TYPE: 'NUMBER', DATA_PRECISION: 6, DATA_SCALE: null }, '6'],
    [{ DATA_TYPE: 'NUMBER', DATA_PRECISION: null, DATA_SCALE: '0' }, ''],
    [{ DATA_TYPE: 'VARCHAR2', CHAR_LENGTH: '25', CHAR_USED: 'B', DATA_LENGTH: '25' }, '25 BYTE'],
    [{ DATA_TYPE: 'NVARCHAR2', CHAR_LENGTH: '10', CHAR_USED: 'C', DATA_LENGTH: '20' }, '10 CHAR'],
    [{ DATA_TYPE: 'DATE', DATA_LENGTH: '7' }, '7'],
  ])('%j → %j', (kolon, beklenen) => {
    expect(E.uzunlukMetni(kolon)).toBe(beklenen);
  });
});
