import { describe, expect, it } from 'vitest';
import {
  arkaPlanaUygunDegil,
  arkaUcSinifi,
  duzenlenebilirSorgu,
  forUpdateSorgusu,
  ifadeSinifi,
  onayKipi,
  onayOgeleri,
  onaySinifi,
  sonucDuzenlenebilirligi,
  truncateDropMu,
  yorumVeMetinBosalt,
  type IfadeSinifi,
} from './siniflandirma';
import durumDosyasi from '../../../tests/ortak/tehlike_durumlari.json';

interface Durum {
  sql: string;
  uretim: boolean;
  onay: boolean;
  aciklama: string;
}

// The back end's own cases: it refuses exactly the statements marked `onay` unless confirmed.
const durumlar: Durum[] = durumDosyasi;

describe('confirmation agrees with the back end', () => {
  it('reads the whole case file', () => {
    expect(durumlar.length).toBeGreaterThan(100);
  });
  it.each(durumlar.map((d) => [d.aciklama, d.sql, d.uretim, d.onay] as const))(
    '%s: %j (production %s) asks: %s',
    (_, sql, uretim, onay) => {
      expect(onaySinifi(sql, uretim).kip !== null).toBe(onay);
      expect(onayOgeleri([sql], uretim).length).toBe(onay ? 1 : 0);
    },
  );
});

describe('ifadeSinifi', () => {
  it.each<[string, IfadeSinifi]>([
    ['delete from t', 'dml-wheresiz'],
    ['delete from t where x = 1', 'dml'],
    ['update t set a = (select b from u where u.id = t.id)', 'dml-wheresiz'],
    ['delete from t -- where x = 1', 'dml-wheresiz'],
    ["delete from t where a = 'where'", 'dml'],
    ["delete from t where_x = 'a where b'", 'dml-wheresiz'],
    ['delete from t where id in (select id from u)', 'dml'],
    ['(select 1 from dual)', 'okuma'],
    ['  \n with x as (select 1 from dual) select * from x', 'okuma'],
    ['SHOW user', 'okuma'],
    ['selection', 'diger'],
    ['flashback table t to before drop', 'diger'],
    ['flashback table t to timestamp systimestamp - 1', 'ddl-yikici'],
    ['alter table t drop column c', 'ddl-yikici'],
    ['alter table t set unused (c)', 'ddl-yikici'],
    ['alter table t drop partition p', 'ddl-yikici'],
    ['alter table t add (c number default 0)', 'diger'],
    ['alter table t modify (c drop default)', 'diger'],
    ['alter system set x = 1', 'yetki'],
    ['grant select on t to u', 'yetki'],
    ['revoke select on t from u', 'yetki'],
    ['create user u identified by p', 'yetki'],
    ['create or replace view v as select 1 from dual', 'ddl-degistir'],
    ['CREATE\tOR\n REPLACE package p is end;', 'ddl-degistir'],
    ['create table t (x number)', 'diger'],
    ['insert into t values (1)', 'dml'],
    ['merge into t using u on (1=1) when matched then update set a = 1', 'dml'],
    ['truncate table t', 'ddl-yikici'],
    ['purge recyclebin', 'ddl-yikici'],
    ['/* drop table t */ commit', 'diger'],
    ["q'[drop]'", 'diger'],
  ])('%j is %s', (sql, sinif) => {
    expect(ifadeSinifi(sql)).toBe(sinif);
  });

  // Where the two readings part, the statement is confirmed with the stricter one.
  it.each<[string, IfadeSinifi, IfadeSinifi]>([
    ['update "T" set "WHERE" = 1', 'dml', 'dml-wheresiz'],
    ["update t set a = q'[x'y]' where id = 1", 'dml', 'dml-wheresiz'],
    ['alter table t set     unused (c)', 'diger', 'ddl-yikici'],
    ['ALTER TABLE t SET\nUNUSED COLUMN c', 'diger', 'ddl-yikici'],
  ])('%j: the UI reads %s, the back end %s, the run asks as for the latter', (sql, arayuz, arka) => {
    expect(ifadeSinifi(sql)).toBe(arayuz);
    expect(arkaUcSinifi(sql)).toBe(arka);
    expect(onaySinifi(sql, false)).toEqual({ sinif: arka, kip: 'yikici' });
  });

  it('keeps the UI reading when the back end would be more lenient', () => {
    // A q-quoted literal hiding a WHERE: the back end sees the word, the UI does not.
    const sql = "delete from t q'[' where ']'";
    expect(arkaUcSinifi(sql)).toBe('dml');
    expect(onaySinifi(sql, false)).toEqual({ sinif: 'dml-wheresiz', kip: 'yikici' });
  });
});

describe('onayKipi', () => {
  it.each<[IfadeSinifi, boolean, string | null]>([
    ['dml-wheresiz', false, 'yikici'],
    ['ddl-yikici', true, 'yikici'],
    ['yetki', false, 'yikici'],
    ['dml', false, null],
    ['dml', true, 'tek'],
    ['ddl-degistir', false, null],
    ['ddl-degistir', true, 'tek'],
    ['okuma', true, null],
    ['diger', true, null],
  ])('%s on production %s → %s', (sinif, uretim, kip) => {
    expect(onayKipi(sinif, uretim)).toBe(kip);
  });
});

describe('onayOgeleri', () => {
  it('lists only the statements that need it, numbered by their place in the run', () => {
    const betik = ['insert into t values (1)', 'select 1 from dual', 'update t set a = 1 where b = 2', 'truncate table t', 'commit'];
    expect(onayOgeleri(betik, false)).toEqual([{ sira: 4, sql: 'truncate table t', sinif: 'ddl-yikici', kip: 'yikici' }]);
    expect(onayOgeleri(betik, true).map((o) => [o.sira, o.kip])).toEqual([
      [1, 'tek'],
      [3, 'tek'],
      [4, 'yikici'],
    ]);
  });
});

describe('truncateDropMu and the background hand-over', () => {
  it.each<[string, boolean, boolean]>([
    ['truncate table t', true, true],
    ['  DROP\n TABLE t purge', true, true],
    ['drop index i', false, true],
    ['-- drop table t\nselect 1 from dual', false, false],
    ['drop tablespace x', false, true],
    ['create index i on t (c)', false, false],
  ])('%j: truncate/drop table %s, refused in the background %s', (sql, td, red) => {
    expect(truncateDropMu(sql)).toBe(td);
    expect(arkaPlanaUygunDegil(sql, false)).toBe(red);
  });
  it('refuses data changes on production only', () => {
    expect(arkaPlanaUygunDegil('insert into t select * from u', false)).toBe(false);
    expect(arkaPlanaUygunDegil('insert into t select * from u', true)).toBe(true);
  });
});

describe('yorumVeMetinBosalt', () => {
  it.each<[string, string]>([
    ["a 'b' c", 'a     c'],
    ["a 'it''s' c", 'a         c'],
    ['a -- x\nb', 'a     \nb'],
    ['a /* x\ny */ b', 'a     \n     b'],
    ['a "Q" b', 'a "Q" b'],
    ["a q'[it's]' b", 'a           b'],
    ["a Q'!x!' b", 'a        b'],
    ["a 'open", 'a      '],
    ['a /* open', 'a        '],
  ])('%j → %j', (sql, bos) => {
    expect(yorumVeMetinBosalt(sql)).toBe(bos);
    expect(yorumVeMetinBosalt(sql).length).toBe(sql.length);
  });
});

describe('editability of a result', () => {
  const kayit = (tablo: string, sonEk: string, duzenlenebilir = true) => ({ tablo, sonEk, duzenlenebilir });
  it.each<[string, ReturnType<typeof kayit> | null]>([
    ['select * from emp e where e.deptno = 10', kayit('emp', 'e')],
    ['select e.* from emp e', kayit('emp', 'e')],
    ['select * from emp e join dept d on e.d = d.d', null],
    ['select * from emp order by 1', kayit('emp', 'emp')],
    ['select * from emp group by x', null],
    ['select * from emp where a = 1', kayit('emp', 'emp')],
    ['SELECT * FROM scott . emp;', kayit('scott.emp', 'emp')],
    ['select *, rowid from emp as x', kayit('emp', 'x')],
    ['select e.*, e.rowid from "My Tab" e', kayit('"My Tab"', 'e')],
    ['select * from "Sch"."Tab"', kayit('"Sch"."Tab"', '"Tab"')],
    ['/* note */ select * from emp', kayit('emp', 'emp')],
    ["select * from emp where a = 'for update'", kayit('emp', 'emp')],
    ['select a, b from emp', null],
    ['select * from emp, dept', null],
    ['select * from emp for update', null],
  ])('duzenlenebilirSorgu %j', (sql, beklenen) => {
    expect(duzenlenebilirSorgu(sql)).toEqual(beklenen);
  });

  it.each<[string, ReturnType<typeof kayit> | null]>([
    ['select * from emp for update', kayit('emp', 'emp')],
    ['select * from emp e where e.x = 1 for update nowait', kayit('emp', 'e')],
    ['select d.* from emp e for update', kayit('emp', '', false)],
    ['select E.* from emp e for update', kayit('emp', 'e')],
    ['select emp.* from scott.emp for update of sal', kayit('scott.emp', 'emp')],
    ['select "e".* from emp "E" for update', kayit('emp', '', false)],
    ['select a from emp for update', kayit('', '', false)],
    ['select * from emp', null],
  ])('forUpdateSorgusu %j', (sql, beklenen) => {
    expect(forUpdateSorgusu(sql)).toEqual(beklenen);
  });

  it('prefers the locking reading', () => {
    expect(sonucDuzenlenebilirligi('select * from emp for update')).toEqual(kayit('emp', 'emp'));
    expect(sonucDuzenlenebilirligi('select * from emp e')).toEqual(kayit('emp', 'e'));
    expect(sonucDuzenlenebilirligi('delete from emp')).toBeNull();
  });
});
