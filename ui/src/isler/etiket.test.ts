import { describe, expect, it } from 'vitest';
import { etiketMetni, isEtiketi, sureMetni } from './etiket';

describe('job label', () => {
  it.each([
    ['create unique index hr.emp_ad_ix on hr.employees (last_name) online', { islem: 'CREATE INDEX', ad: 'emp_ad_ix', hedef: 'employees', ddl: true }, 'CREATE INDEX emp_ad_ix · employees'],
    ['CREATE OR REPLACE PACKAGE BODY "HR"."PAKET" AS BEGIN NULL; END;', { islem: 'CREATE PACKAGE BODY', ad: 'PAKET', hedef: null, ddl: true }, 'CREATE PACKAGE BODY PAKET'],
    ['  update\n  hr.employees set salary = salary * 1.1', { islem: 'UPDATE', ad: 'employees', hedef: null, ddl: false }, 'UPDATE employees'],
    ['DELETE FROM t WHERE 1 = 1', { islem: 'DELETE FROM', ad: 't', hedef: null, ddl: false }, 'DELETE FROM t'],
  ])('%s', (sql, beklenen, metin) => {
    const e = isEtiketi(sql);
    expect(e).toEqual(beklenen);
    expect(etiketMetni(e)).toBe(metin);
  });

  it('shows any other statement by its first 60 characters, white space collapsed', () => {
    const sql = `select   ${'x, '.repeat(40)}\n 1 from dual`;
    const e = isEtiketi(sql);
    expect(e.islem).toBeNull();
    expect(e.ad).toBe(sql.replace(/\s+/g, ' ').trim().slice(0, 60));
    expect(e.ad).toHaveLength(60);
  });
});

describe('duration text', () => {
  it.each([
    [0.3, '1 sn'],
    [89, '89 sn'],
    [90, '1 dk 30 sn'],
    [125, '2 dk 5 sn'],
    [124, '2 dk'],
    [604, '10 dk'],
    [3600, '1 sa'],
    [5400, '1 sa 30 dk'],
  ])('%s s reads %s', (sn, metin) => expect(sureMetni(sn)).toBe(metin));
});
