import { describe, expect, it } from 'vitest';
import { boyutMetni, hedefTablo, kestir, kestirimTuru, yenidenYaz } from './kestirim';

describe('kind and target table', () => {
  it.each([
    ['create bitmap index ix on hr.employees (job_id)', 'indeks', { owner: 'HR', tablo: 'EMPLOYEES' }],
    ['ALTER TABLE "Hr"."Emp" ADD (x NUMBER)', 'kolon', { owner: 'HR', tablo: 'EMP' }],
    ['alter table emp modify (x number(12))', 'kolon', { owner: '', tablo: 'EMP' }],
    ['CREATE TABLE kopya AS SELECT * FROM hr.employees', 'tablo', { owner: '', tablo: 'KOPYA' }],
    ['ALTER TABLE hr . employees MOVE', 'tablo', { owner: 'HR', tablo: 'EMPLOYEES' }],
    ['ALTER TABLE emp SHRINK SPACE', 'tablo', { owner: '', tablo: 'EMP' }],
    ['SELECT * FROM emp', 'diger', null],
  ])('%s', (sql, tur, hedef) => {
    expect(kestirimTuru(sql)).toBe(tur);
    expect(hedefTablo(sql)).toEqual(hedef);
  });
});

describe('estimate', () => {
  it('a 2048 MB index build without ONLINE warns, suggests both and estimates 46 s, 16 s in parallel', () => {
    const sql = 'CREATE INDEX ix ON hr.employees (last_name)';
    const k = kestir(sql, 2048);
    expect(k).toMatchObject({ uyar: true, oneriler: ['online', 'paralel'], tahminSn: 46, tur: 'indeks' });
    expect(k.sqlOnerilen).toBe(`${sql} ONLINE PARALLEL 8`);
    expect(kestir(sql, 2048, { paralel: 8, online: false }).tahminSn).toBe(16);
    expect(kestir(sql, 2048, { paralel: 1, online: false }).sqlOnerilen).toBe(sql);
    expect(boyutMetni(2048)).toBe('2.0 GB');
  });

  it.each([
    ['below the limit: no warning and nothing suggested', 'CREATE INDEX ix ON t (a)', 999, false, []],
    ['PARALLEL already written: only ONLINE is suggested', 'CREATE INDEX ix ON t (a) parallel 4', 5000, true, ['online']],
    ['ONLINE already written', 'create index ix on t (a) online', 5000, true, ['paralel']],
    ['a column change is never offered ONLINE', 'ALTER TABLE t ADD (b NUMBER)', 5000, true, ['paralel']],
  ])('%s', (_ad, sql, mb, uyar, oneriler) => {
    const k = kestir(sql, mb);
    expect(k.uyar).toBe(uyar);
    expect(k.oneriler).toEqual(oneriler);
  });

  it('sizes below 1024 MB read in MB', () => {
    expect(boyutMetni(1000.4)).toBe('1000 MB');
  });
});

describe('rewrite', () => {
  it.each([
    ['the trailing ";" goes before ONLINE is added', 'CREATE INDEX ix ON t (a);  \n', true, 8, 'CREATE INDEX ix ON t (a) ONLINE PARALLEL 8'],
    ['PARALLEL already there is left alone', 'CREATE INDEX ix ON t (a) PARALLEL 2', true, 8, 'CREATE INDEX ix ON t (a) PARALLEL 2 ONLINE'],
    ['a table copy takes PARALLEL before AS, where it belongs to the table', 'CREATE TABLE k AS SELECT * FROM t WHERE a > 1;', false, 8, 'CREATE TABLE k PARALLEL 8 AS SELECT * FROM t WHERE a > 1'],
    ['after a trailing line comment the clauses go on a new line', 'CREATE INDEX ix ON t (a) -- for the report', true, 8, 'CREATE INDEX ix ON t (a) -- for the report\nONLINE PARALLEL 8'],
    ['degree 1 adds no PARALLEL', 'ALTER TABLE t MOVE', false, 1, 'ALTER TABLE t MOVE'],
  ])('%s', (_ad, sql, online, n, beklenen) => expect(yenidenYaz(sql, online, n)).toBe(beklenen));
});
