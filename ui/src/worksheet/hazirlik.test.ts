import { describe, expect, it } from 'vitest';
import {
  bindAdlari,
  bindDegerleriniSec,
  ddlHedefleri,
  descCevir,
  execCevir,
  ifadeyiHazirla,
  ikameAdlari,
  ikameUygula,
  kosuDegerleri,
  kosuDegiskenleri,
  showCevir,
  yerelKomut,
  type DdlHedefi,
  type YerelKomut,
} from './hazirlik';

describe('bindAdlari', () => {
  it.each<[string, string[]]>([
    ['select * from t where a = :x and b = :x', ['x']],
    ["select '10:30' from dual", []],
    ['begin x := 1; end;', []],
    ['select :b, :a, :b from dual', ['b', 'a']],
    ['select :_p1, :v$x#2 from dual', ['_p1', 'v$x#2']],
    ['select :1 from dual', []],
    ['select 1 from dual -- :nope\nwhere a = :yes', ['yes']],
    ['select /* :nope */ :yes from dual', ['yes']],
    ["select 'it''s :nope' || :yes from dual", ['yes']],
    ['select ":inquote" from dual', ['inquote']],
    ['select :X, :x from dual', ['X', 'x']],
    ['select :ğ from dual', ['ğ']],
    ['create or replace trigger trg before insert on t for each row begin :new.a := 1; end;', []],
    ['  -- header\n /* c */ CREATE EDITIONABLE PROCEDURE p is begin x := :a; end;', []],
    ['create package p as end;', []],
    ['create java source named x as class X {}', []],
    ['create table t as select :a x from dual', ['a']],
    ['create or replace view v as select :a x from dual', ['a']],
    ['create triggerx as :a', ['a']],
    // alternative quoting: the text between the delimiters is a literal, quotes and colons too
    ["select q'[it's :nope]' || :yes from dual", ['yes']],
    ["select Q'{:a}', nq'<:b>', NQ'(:c)' from dual where d = :d", ['d']],
    ["select q'!x:y!' from dual where a = :z", ['z']],
    ["select q'{a'b}' || :x || '{:y}' from dual", ['x']],
    ["select q'[never closed :x from dual", []],
    ['select q from t where a = :x', ['x']],
    ["select aq'x' from t where b = :y", ['y']],
  ])('%j → %j', (sql, adlar) => {
    expect(bindAdlari(sql)).toEqual(adlar);
  });
});

describe('ikameAdlari', () => {
  it.each<[string, string[]]>([
    ["select '&name' from dual", ['name']],
    ['-- &name', []],
    ['/* &name */ select 1 from dual', []],
    ['select &&x, &x from dual', ['x']],
    ['select &X, &x from dual', ['X', 'x']],
    ['select &1 from dual', []],
    ['select &&1 from dual', []],
    ["select 'a -- &inlit' from dual", ['inlit']],
    ["select 'it''s &q' from dual -- &c", ['q']],
    ['select a & b from t', []],
    ['select a&b from t', ['b']],
    ['select a && b from t', []],
    ['select & from t', []],
    ['select &t1.col from t1', ['t1']],
  ])('%j → %j', (sql, adlar) => {
    expect(ikameAdlari(sql)).toEqual(adlar);
  });
});

describe('ikameUygula', () => {
  it.each<[string, Record<string, string>, string]>([
    ['select &x, &&x from dual', { x: '1' }, 'select 1, 1 from dual'],
    ['-- &name\nselect &name from dual', { name: 'v' }, '-- v\nselect v from dual'],
    ["select '&name' from dual", { name: 'Ada' }, "select 'Ada' from dual"],
    ['select &x from dual', { x: '$$' }, 'select $$ from dual'],
    ['select &x from dual', { x: '$&' }, 'select $& from dual'],
    ["select &x from dual", { x: "$'" }, "select $' from dual"],
    ['select &xy, &x from dual', { x: 'A' }, 'select &xy, A from dual'],
    ['select &x_1, &x from dual', { x: 'A' }, 'select &x_1, A from dual'],
    ['select &x$y from dual', { x: 'A', x$y: 'B' }, 'select B from dual'],
    ['select &x.col from t', { x: 'T' }, 'select T.col from t'],
    ['select &X, &x from dual', { x: 'small' }, 'select &X, small from dual'],
    ['select &x from dual', { x: '&y', y: 'no' }, 'select &y from dual'],
    ['select &x from dual', { x: '' }, 'select  from dual'],
    ['select &1 from dual', { x: 'A' }, 'select &1 from dual'],
  ])('%j with %j → %j', (sql, degerler, sonuc) => {
    expect(ikameUygula(sql, degerler)).toBe(sonuc);
  });
});

describe('translations', () => {
  it.each<[string, string | null]>([
    ['show user', 'SELECT USER AS "USER" FROM dual'],
    ['SHOW USER;', 'SELECT USER AS "USER" FROM dual'],
    ['show user anything', 'SELECT USER AS "USER" FROM dual'],
    ['show pdbs', 'SELECT con_id, name, open_mode FROM v$pdbs ORDER BY con_id'],
    ['show parameter sga', "SELECT name, value FROM v$parameter WHERE LOWER(name) LIKE LOWER('%sga%') ORDER BY name"],
    ["show parameters o'x", "SELECT name, value FROM v$parameter WHERE LOWER(name) LIKE LOWER('%o''x%') ORDER BY name"],
    ['show parameter', null],
    ['show errors', null],
    ['show user a b', null],
    ['show', null],
    ['showuser', null],
  ])('showCevir %j', (sql, beklenen) => {
    expect(showCevir(sql)).toBe(beklenen);
  });

  it.each<[string, string | null]>([
    ["exec dbms_output.put_line('x')", "BEGIN\n  dbms_output.put_line('x');\nEND;"],
    ['EXECUTE p(1);  ', 'BEGIN\n  p(1);\nEND;'],
    ['exec p(1, -\n  2)', 'BEGIN\n  p(1, \n  2);\nEND;'],
    ['exec x := 5 - 3', 'BEGIN\n  x := 5 - 3;\nEND;'],
    ['exec', null],
    ['exec ;', null],
    ['execute_me', null],
  ])('execCevir %j', (sql, beklenen) => {
    expect(execCevir(sql)).toBe(beklenen);
  });

  const hedefSahipli = (owner: string, ad: string) => `IN (SELECT '${owner}' AS owner, '${ad}' AS table_name FROM dual)`;
  it.each<[string, string]>([
    ['desc scott.emp', hedefSahipli('SCOTT', 'EMP')],
    ['DESCRIBE "Scott"."MixedCase";', hedefSahipli('Scott', 'MixedCase')],
    ['desc "MixedCase"', "s.synonym_name = 'MixedCase'"],
    ['desc emp', "o.object_name = 'EMP'"],
    ['desc "o\'k"', "s.synonym_name = 'o''k'"],
  ])('descCevir %j holds %j', (sql, parca) => {
    const s = descCevir(sql)!;
    expect(s).toContain(parca);
    expect(s.startsWith('SELECT t.column_name AS "Name",')).toBe(true);
    expect(s.endsWith(' ORDER BY t.column_id')).toBe(true);
  });

  it('describes an unqualified name by preference: current schema, synonym, SYS or SYSTEM', () => {
    const s = descCevir('desc emp')!;
    expect(s).toContain(
      "CASE WHEN o.owner = SYS_CONTEXT('USERENV','CURRENT_SCHEMA') THEN 0 WHEN s.synonym_name IS NOT NULL THEN 1 ELSE 2 END AS oncelik",
    );
    expect(s).toContain('ORDER BY oncelik)\n        WHERE ROWNUM = 1');
    expect(s).not.toContain("SELECT 'EMP'");
  });

  it.each(['desc emp@link', 'desc a.b.c', 'desc scott . emp', 'desc', 'describe 1x'])('descCevir leaves %j unchanged', (sql) => {
    expect(descCevir(sql)).toBeNull();
  });
});

describe('yerelKomut', () => {
  it.each<[string, YerelKomut | null]>([
    ['prompt Done; really', { tur: 'prompt', metin: 'Done; really' }],
    ['prompt', { tur: 'prompt', metin: '' }],
    ['PROMPT   spaced   ', { tur: 'prompt', metin: 'spaced' }],
    ['prompter', null],
    ['set serveroutput on size unlimited', { tur: 'serverout', acik: true }],
    ['SET SERVEROUT OFF', { tur: 'serverout', acik: false }],
    ['set serveroutput online', { tur: 'set-desteklenmiyor', komut: 'set serveroutput online' }],
    ['set linesize 200;', { tur: 'set-desteklenmiyor', komut: 'set linesize 200' }],
    ['set define off', { tur: 'set-desteklenmiyor', komut: 'set define off' }],
    ['set role all', null],
    ['set transaction read only', null],
    ['set constraints all deferred', null],
    ['set constraint c deferred', null],
    ['set roles x', { tur: 'set-desteklenmiyor', komut: 'set roles x' }],
    ['var x number', { tur: 'bind-desteklenmiyor', komut: 'var x number' }],
    ['VARIABLE x;', { tur: 'bind-desteklenmiyor', komut: 'VARIABLE x' }],
    ['print', { tur: 'bind-desteklenmiyor', komut: 'print' }],
    ['select 1 from dual', null],
    ['update t set a = 1', null],
  ])('%j → %j', (sql, kayit) => {
    expect(yerelKomut(sql)).toEqual(kayit);
  });
});

describe('the variables of a run', () => {
  it('asks once per name across the statements, binds before substitutions', () => {
    const d = kosuDegiskenleri(['select :a, &x from t', "select :b, :a, '&y' from u", 'select &&x from dual']);
    expect(d).toEqual({ bindler: ['a', 'b'], ikameler: ['x', 'y'], diyalogAdlari: [':a', ':b', '&x', '&y'] });
  });

  it('still asks for substitutions when the script says SET DEFINE OFF', () => {
    expect(kosuDegiskenleri(['set define off', 'select &x from dual']).diyalogAdlari).toEqual(['&x']);
  });

  it('turns the answer into typed bind values and text substitutions', () => {
    const d = kosuDegiskenleri(['select :a, :n, :c, &s from t']);
    const v = kosuDegerleri(d, {
      degerler: { ':a': 'x', ':n': '42', ':c': 'ignored', '&s': 'T' },
      tipler: { ':a': 'metin', ':n': 'sayi', ':c': 'cursor' },
    });
    expect(v).toEqual({
      bindDegerleri: { a: 'x', n: { deger: '42', tip: 'sayi' }, c: { deger: 'ignored', tip: 'cursor' } },
      ikameDegerleri: { s: 'T' },
    });
  });

  it('gives empty text for a value never typed', () => {
    const d = kosuDegiskenleri(['select :a, &s from t']);
    expect(kosuDegerleri(d, { degerler: {}, tipler: {} })).toEqual({ bindDegerleri: { a: '' }, ikameDegerleri: { s: '' } });
  });
});

describe('bindDegerleriniSec', () => {
  const degerler = { a: '1', b: { deger: '2', tip: 'sayi' as const } };
  it.each<[string, object]>([
    ['select :a from dual', { a: '1' }],
    ['select :b, :a from dual', { a: '1', b: { deger: '2', tip: 'sayi' } }],
    ['select 1 from dual', {}],
    ['select :c from dual', {}],
    ['create or replace trigger t before insert on x for each row begin :new.a := :a; end;', {}],
  ])('%j → %j', (sql, secilen) => {
    expect(bindDegerleriniSec(sql, degerler)).toEqual(secilen);
  });

  it('never binds a name that only came in through substitution', () => {
    const d = kosuDegiskenleri(['select &v from dual']);
    const { bindDegerleri, ikameDegerleri } = kosuDegerleri(d, { degerler: { '&v': ':x' }, tipler: {} });
    const hazir = ifadeyiHazirla('select &v from dual', ikameDegerleri);
    expect(hazir.son).toBe('select :x from dual');
    expect(bindDegerleriniSec(hazir.son, bindDegerleri)).toEqual({});
  });
});

describe('ifadeyiHazirla', () => {
  it.each<[string, Record<string, string>, string, YerelKomut | null]>([
    ['select &c from &t', { c: 'ename', t: 'emp' }, 'select ename from emp', null],
    ['show &w', { w: 'user' }, 'SELECT USER AS "USER" FROM dual', null],
    ['exec p(&n)', { n: '3' }, 'BEGIN\n  p(3);\nEND;', null],
    ['prompt hello &who', { who: 'Ada' }, 'prompt hello Ada', { tur: 'prompt', metin: 'hello Ada' }],
    ['set serveroutput &s', { s: 'off' }, 'set serveroutput off', { tur: 'serverout', acik: false }],
    ['show errors', {}, 'show errors', null],
  ])('%j → %j', (sql, ikame, son, yerel) => {
    expect(ifadeyiHazirla(sql, ikame)).toEqual({ sql, son, yerel });
  });

  it('lets a substituted value make a statement dangerous: the final text is what is classified', () => {
    expect(ifadeyiHazirla('&komut table t', { komut: 'drop' }).son).toBe('drop table t');
  });
});

describe('ddlHedefleri', () => {
  it.each<[string, string, DdlHedefi[]]>([
    ['CREATE OR REPLACE PACKAGE BODY app.pkg_x IS begin null; end;', 'SCOTT', [{ owner: 'APP', ad: 'PKG_X' }]],
    ['CREATE PUBLIC SYNONYM s1 FOR app.t', 'SCOTT', [{ owner: 'PUBLIC', ad: 'S1' }]],
    ['DROP TABLE "Mixed""Case"', 'SCOTT', [{ owner: 'SCOTT', ad: 'Mixed"Case' }]],
    ['RENAME a TO b', 'SCOTT', [{ owner: 'SCOTT', ad: 'A' }, { owner: 'SCOTT', ad: 'B' }]],
    ['ALTER TABLE "HR"."JOBS" RENAME TO "JOBS_2"', 'SCOTT', [{ owner: 'HR', ad: 'JOBS' }, { owner: 'HR', ad: 'JOBS_2' }]],
    ['alter table t rename to u', 'SCOTT', [{ owner: 'SCOTT', ad: 'T' }, { owner: 'SCOTT', ad: 'U' }]],
    ['alter table t rename column a to b', 'SCOTT', [{ owner: 'SCOTT', ad: 'T' }]],
    ['-- note\nCREATE VIEW v AS select 1 from dual', 'SCOTT', [{ owner: 'SCOTT', ad: 'V' }]],
    ['/* x */ create unique index app . ix on t (c)', 'SCOTT', [{ owner: 'APP', ad: 'IX' }]],
    ['create global temporary table gt (x number)', 'S', [{ owner: 'S', ad: 'GT' }]],
    ['create or replace editionable no force view v2 as select 1 x from dual', 'S', [{ owner: 'S', ad: 'V2' }]],
    ['create materialized  view mv as select 1 x from dual', 'S', [{ owner: 'S', ad: 'MV' }]],
    ['drop table if exists t', 'S', [{ owner: 'S', ad: 'T' }]],
    ['create table if not exists t (x number)', 'S', [{ owner: 'S', ad: 'T' }]],
    ['alter type body x compile', 'S', [{ owner: 'S', ad: 'X' }]],
    ['create public database link l using \'x\'', 'S', [{ owner: 'PUBLIC', ad: 'L' }]],
    ['ALTER TABLE t ADD (c NUMBER)', '', [{ owner: '', ad: 'T' }]],
    ['CREATE USER u IDENTIFIED BY p', 'S', []],
    ['GRANT select ON t TO u', 'S', []],
    ['comment on table t is \'x\'', 'S', []],
    ['select * from t', 'S', []],
  ])('%j (user %j) → %j', (sql, owner, hedefler) => {
    expect(ddlHedefleri(sql, owner)).toEqual(hedefler);
  });
});
