import { describe, expect, it } from 'vitest';
import {
  donguKaydiAlanlari, imlectekiTablolar, imzaBul, imzalariCoz, parametreCoz, tabloReferanslari, uyeSatiriBul,
} from './metinCozumleme';

const kisa = (liste: { alias: string; owner?: string; tablo: string }[]) =>
  liste.map((r) => `${r.alias}=${r.owner ? `${r.owner}.` : ''}${r.tablo}`);

describe('tabloReferanslari', () => {
  it.each([
    ['a join with owner and aliases', 'SELECT e.ename FROM scott.emp e JOIN dept d ON e.deptno = d.deptno', ['E=SCOTT.EMP', 'EMP=SCOTT.EMP', 'D=DEPT', 'DEPT=DEPT']],
    ['WHERE is never an alias', 'select * from emp where x = 1', ['EMP=EMP']],
    ['a subquery item gives nothing, its own FROM does', 'select * from (select a from inner_t it) x, outer_t', ['IT=INNER_T', 'INNER_T=INNER_T', 'OUTER_T=OUTER_T']],
    ['quoted names keep their case', 'select * from "MyTab" m, mytab', ['M=MyTab', 'MyTab=MyTab', 'MYTAB=MYTAB']],
    ['AS before the alias', 'select * from hr.jobs as j', ['J=HR.JOBS', 'JOBS=HR.JOBS']],
    ['the first reference of an alias wins', 'select * from a x join b x on 1 = 1', ['X=A', 'A=A', 'B=B']],
    ['UPDATE, INSERT INTO and MERGE', 'merge into t1 d using (select * from t2) s on (d.id = s.id)', ['D=T1', 'T1=T1', 'T2=T2']],
    ['UPDATE stops at SET', 'update emp e set e.sal = 1', ['E=EMP', 'EMP=EMP']],
    ['INSERT INTO with a column list', 'insert into t (a, b) values (1, 2)', ['T=T']],
    ['comments and literals are not read', "select 'from x' from t -- from y\n/* join z */", ['T=T']],
    ['q-literals are not read', "select q'[ from x ]' from t", ['T=T']],
    ['a keyword as table name yields nothing', 'select * from where', []],
    ['comma list with spaces around the point', 'select * from a . b c, d', ['C=A.B', 'B=A.B', 'D=D']],
  ])('%s', (_ad, sql, beklenen) => {
    expect(kisa(tabloReferanslari(sql))).toEqual(beklenen);
  });

  it('reads the statement under the cursor of a model', () => {
    const metin = 'select * from a;\nselect * from b x;';
    const model = { getValue: () => metin, getOffsetAt: (k: number) => k };
    expect(kisa(imlectekiTablolar(model, metin.indexOf('b x')))).toEqual(['X=B', 'B=B']);
    expect(kisa(imlectekiTablolar(model, 3))).toEqual(['A=A']);
    expect(imlectekiTablolar({ getValue: () => '-- none', getOffsetAt: () => 0 }, 0)).toEqual([]);
  });
});

describe('donguKaydiAlanlari', () => {
  it.each([
    ['an inline query', 'begin for r in (select id, name n, t.* from tab t) loop r.', 'r', { alanlar: ['ID', 'N'], yildiz: [{ tablo: 'TAB' }] }],
    ['a cursor declared earlier', 'declare cursor c is select a, b from t; begin for rec in c loop rec.', 'rec', { alanlar: ['A', 'B'], yildiz: [] }],
    ['a star over two tables', 'for r in (select * from hr.emp e, dept) loop', 'r', { alanlar: [], yildiz: [{ owner: 'HR', tablo: 'EMP' }, { tablo: 'DEPT' }] }],
    ['AS aliases, expressions, quoted names, repeats', 'for r in (select distinct count(*) as cnt, a + 1 total, "Mixed", x.y.z, z, nvl(a, 0) from t) loop', 'r',
      { alanlar: ['CNT', 'TOTAL', 'Mixed', 'Z'], yildiz: [] }],
    ['a CASE expression ending in END gives no field', "for r in (select case when a = 1 then 'x' end from t) loop", 'r', { alanlar: [], yildiz: [] }],
    ['the last loop of that record wins', 'for r in (select a from t) loop null; end loop; for r in (select b from u) loop', 'r', { alanlar: ['B'], yildiz: [] }],
    ['literals and comments do not confuse it', "for r in (select 'a, b' x /* , c */, y from t) loop", 'r', { alanlar: ['X', 'Y'], yildiz: [] }],
    ['a join cuts the FROM item', 'for r in (select e.* from emp e join dept d on 1 = 1) loop', 'r', { alanlar: [], yildiz: [{ tablo: 'EMP' }] }],
    ['not a query', 'for r in (1, 2) loop', 'r', undefined],
    ['a numeric loop', 'for i in 1..10 loop', 'i', undefined],
    ['an undeclared cursor', 'for r in c loop', 'r', undefined],
    ['no loop of that record', 'for r in (select a from t) loop', 'x', undefined],
  ])('%s', (_ad, metin, kayit, beklenen) => {
    expect(donguKaydiAlanlari(metin, kayit)).toEqual(beklenen);
  });
});

describe('parametreCoz', () => {
  it.each([
    ['p_x IN OUT NOCOPY VARCHAR2 DEFAULT NULL', { ad: 'p_x', mod: 'IN OUT', tip: 'VARCHAR2' }],
    ['p_n INTEGER := 5', { ad: 'p_n', mod: 'IN', tip: 'INTEGER' }],
    ['p_d  out\n  date', { ad: 'p_d', mod: 'OUT', tip: 'date' }],
    ['p_r in   out emp%rowtype', { ad: 'p_r', mod: 'IN OUT', tip: 'emp%rowtype' }],
    ['p_t IN t.c%TYPE default 1', { ad: 'p_t', mod: 'IN', tip: 't.c%TYPE' }],
    ['p_in_x INTERVAL DAY TO SECOND', { ad: 'p_in_x', mod: 'IN', tip: 'INTERVAL DAY TO SECOND' }],
    ['p_alone', { ad: 'p_alone', mod: 'IN', tip: 'VARCHAR2' }],
    ['"Quoted" NUMBER', { ad: '"Quoted" NUMBER', mod: 'IN', tip: 'VARCHAR2' }],
  ])('%j', (metin, beklenen) => {
    expect(parametreCoz(metin)).toEqual(beklenen);
  });
});

describe('imzalariCoz and imzaBul', () => {
  const paket = [
    'create or replace package body hr.pkg is',
    '  -- procedure gizli(a number);',
    '  procedure p_ekle(p_id IN NUMBER, p_ad IN OUT VARCHAR2, p_sonuc OUT NUMBER);',
    "  function f(a varchar2 default 'x,y', b number) return number is",
    '  begin return 1; end;',
    '  PROCEDURE p_ekle(p_id IN NUMBER, p_ad IN OUT VARCHAR2, p_sonuc OUT NUMBER) IS',
    '  BEGIN NULL; END;',
    '  function g',
    '    return hr.t.c%type;',
    '  function h(x number);',
    '  /* function yorum(a number) */',
    'end;',
  ].join('\n');

  it('lists every header in text order, comments skipped', () => {
    const imzalar = imzalariCoz(paket);
    expect(imzalar.map((i) => `${i.tur} ${i.ad}`)).toEqual(['PROCEDURE p_ekle', 'FUNCTION f', 'PROCEDURE p_ekle', 'FUNCTION g', 'FUNCTION h']);
    expect(imzalar[1]).toEqual({
      tur: 'FUNCTION', ad: 'f', donusTipi: 'number',
      parametreler: [{ ad: 'a', mod: 'IN', tip: 'varchar2' }, { ad: 'b', mod: 'IN', tip: 'number' }],
    });
    expect(imzalar[3].donusTipi).toBe('hr.t.c%type');
    expect(imzalar[0].donusTipi).toBeNull();
  });

  it('gives a function without RETURN in reach VARCHAR2(4000)', () => {
    expect(imzalariCoz(`function h(x number)${' '.repeat(300)}return number;`)[0].donusTipi).toBe('VARCHAR2(4000)');
    expect(imzalariCoz('function h(x number);')[0].donusTipi).toBe('VARCHAR2(4000)');
  });

  it.each([
    ['create or replace editionable function "Owner"."MyF" (a in number) return date', 'myf', { tur: 'FUNCTION', ad: 'MyF', donusTipi: 'date', parametreler: [{ ad: 'a', mod: 'IN', tip: 'number' }] }],
    ['create procedure scott . p\nis begin null; end;', '"P"', { tur: 'PROCEDURE', ad: 'p', donusTipi: null, parametreler: [] }],
    ['procedure pp(a number);\nprocedure p(b date);', 'p', { tur: 'PROCEDURE', ad: 'p', donusTipi: null, parametreler: [{ ad: 'b', mod: 'IN', tip: 'date' }] }],
    ['x procedure p(a number);', 'p', undefined],
  ])('imzaBul in %j', (kaynak, ad, beklenen) => {
    expect(imzaBul(kaynak, ad)).toEqual(beklenen);
  });

  it('searches the source as it stands, comments included', () => {
    expect(imzaBul(paket, 'gizli')?.parametreler).toBeUndefined();
    expect(imzaBul('/*\nprocedure gizli(a number);\n*/', 'gizli')?.ad).toBe('gizli');
    expect(imzalariCoz('/*\nprocedure gizli(a number);\n*/')).toEqual([]);
  });
});

describe('uyeSatiriBul', () => {
  it.each([
    ['a body after its forward declaration', 'package body k is\n  procedure p(a number);\n  procedure q is begin null; end;\n  procedure p(a number) is\n  begin null; end;\nend;', 'P', 4],
    ['only a declaration', 'package k is\n  function f return number;\nend;', 'f', 2],
    ['IS after a line comment holding ";"', 'package body k is\n  procedure p -- note;\n  is begin null; end;\nend;', 'p', 2],
    ['a longer name is another name', 'procedure p_x is begin null; end;', 'p', undefined],
    ['a dotted name is not looked for', 'procedure p is begin null; end;', 'k.p', undefined],
  ])('%s', (_ad, metin, ad, beklenen) => {
    expect(uyeSatiriBul(metin, ad)).toBe(beklenen);
  });
});
