import { describe, expect, it } from 'vitest';
import {
  cagriCerceveleri,
  dmlMi,
  guvenliYardimAdresi,
  hataAyir,
  hataKonumu,
  oturumAdi,
  satirKolon,
  sifreMaskele,
  sonAcilanGirdisi,
  sonAcilanlaraEkle,
  sonAcilanlariOku,
  sonucEtiketi,
  sorguMu,
} from './kosuMantigi';

describe('result tab labels', () => {
  it.each([
    ['select 1 from dual', 1, 1, 'select 1 from dual'],
    ['select  1\n\tfrom dual', 2, 3, '2 · select 1 from dual'],
    ['select a, b, c, d, e from some_long_table_name', 1, 1, 'select a, b, c, d, e from some_lon…'],
    ['x'.repeat(34), 1, 1, 'x'.repeat(34)],
  ])('%j (%i of %i) → %j', (sql, sira, toplam, beklenen) => {
    expect(sonucEtiketi(sql, sira, toplam)).toBe(beklenen);
  });

  it('names the session of a worksheet', () => {
    expect([oturumAdi('HR', 3), oturumAdi('HR', 12)]).toEqual(['HR::ws3', 'HR::ws12']);
  });
});

describe('where an error points', () => {
  it.each([
    ['ORA-00942: table or view does not exist', { metin: 'ORA-00942: table or view does not exist', kuyruk: null }],
    ['ORA-00942: x\u001f14', { metin: 'ORA-00942: x', kuyruk: '14' }],
    ['Error: lost\u001fMESAJ', { metin: 'Error: lost', kuyruk: 'MESAJ' }],
    ['a\u001fb\u001fc', { metin: 'a', kuyruk: 'b\u001fc' }],
  ])('splits %j', (hata, beklenen) => {
    expect(hataAyir(hata)).toEqual(beklenen);
  });

  it.each([
    ['abc', 0, { satir: 1, kolon: 1 }],
    ['ab\ncd', 3, { satir: 2, kolon: 1 }],
    ['ab\ncd\nef', 7, { satir: 3, kolon: 2 }],
  ])('offset in %j at %i', (metin, konum, beklenen) => {
    expect(satirKolon(metin, konum)).toEqual(beklenen);
  });

  const editor = 'select 1 from dual;\nselect x\n  from nowhere;\n';
  it.each([
    ['an offset inside the statement', 20, 'select x\n  from nowhere'.length, '11', { satir: 3, kolon: 3 }],
    ['an offset past the end marks the last character', 20, 'select x\n  from nowhere'.length, '999', { satir: 3, kolon: 14 }],
    ['offset 0 is the first character', 20, 22, '0', { satir: 2, kolon: 1 }],
  ])('%s', (_ad, bas, uzunluk, kuyruk, beklenen) => {
    expect(hataKonumu(editor, bas, uzunluk, kuyruk)).toEqual(beklenen);
  });

  it('a tail that is not a number gives no mark', () => {
    expect(hataKonumu(editor, 0, 5, 'MESAJ')).toBeNull();
  });
});

describe('call-stack frames', () => {
  it('reads every ORA-06512 line in order, whatever the case and spacing', () => {
    const hata = [
      'ORA-20001: bad',
      'ORA-06512: at "HR.PKG_A", line 12',
      'ora-06512:at  "SYS.DBMS$X#",line 3',
      'ORA-06512: at line 1',
    ].join('\n');
    expect(cagriCerceveleri(hata)).toEqual([
      { owner: 'HR', ad: 'PKG_A', satir: 12 },
      { owner: 'SYS', ad: 'DBMS$X#', satir: 3 },
    ]);
  });

  it('an error without stack lines has no frames', () => {
    expect(cagriCerceveleri('ORA-01476: divisor is equal to zero')).toEqual([]);
  });
});

describe('what a statement changes', () => {
  it.each([
    ['insert into t values (1)', true],
    ['  -- note\n/* x */ UPDATE t set a = 1', true],
    ['merge into t using u on (1=1) when matched then update set a = 1', true],
    ['delete t', true],
    ['select * from t', false],
    ['insertx into t', false],
    ['create table t (a number)', false],
  ])('%j is DML: %s', (sql, beklenen) => {
    expect(dmlMi(sql)).toBe(beklenen);
  });

  it.each([
    ['select 1 from dual', true],
    ['  WITH a as (select 1 from dual) select * from a', true],
    ['(select 1 from dual)', false],
    ['-- c\nselect 1 from dual', false],
    ['begin null; end;', false],
  ])('%j is a query: %s', (sql, beklenen) => {
    expect(sorguMu(sql)).toBe(beklenen);
  });
});

describe('passwords kept out of the recent-items list', () => {
  it.each([
    ['create user u identified by s3cret', "create user u identified by '***'"],
    ['ALTER USER u IDENTIFIED\n  BY "Quoted pw" ACCOUNT UNLOCK', `ALTER USER u IDENTIFIED\n  BY '***' ACCOUNT UNLOCK`],
    ['alter user u identified by new1 replace old1;', "alter user u identified by '***' replace '***';"],
    ["create user u identified by values 'ABCDEF'", "create user u identified by values '***'"],
    ['create user a identified by p1; create user b identified by p2', "create user a identified by '***'; create user b identified by '***'"],
    ['select identified from t', 'select identified from t'],
    ['create user u identified externally', 'create user u identified externally'],
  ])('%j', (sql, beklenen) => {
    expect(sifreMaskele(sql)).toBe(beklenen);
  });

  it('the entry carries the masked text and a short name', () => {
    const g = sonAcilanGirdisi('PROD', `create user u identified by topsecret  default tablespace ${'x'.repeat(80)}`);
    expect(g.sql).not.toContain('topsecret');
    expect(g.ad).not.toContain('topsecret');
    expect([g.owner, g.tip, g.ad.length, g.ad.endsWith('…')]).toEqual(['PROD', 'SQL', 81, true]);
  });

  it('keeps 30 entries, newest first, an equal entry moved to the front', () => {
    let liste = Array.from({ length: 30 }, (_, i) => sonAcilanGirdisi('C', `select ${i} from dual`));
    liste = sonAcilanlaraEkle(liste, sonAcilanGirdisi('C', 'select 5 from dual'));
    expect([liste.length, liste[0].ad, liste.filter((g) => g.ad === 'select 5 from dual').length]).toEqual([30, 'select 5 from dual', 1]);
    liste = sonAcilanlaraEkle(liste, sonAcilanGirdisi('C', 'select new from dual'));
    expect([liste.length, liste[0].ad, liste.at(-1)?.ad]).toEqual([30, 'select new from dual', 'select 28 from dual']);
  });

  it.each([['not json'], ['{"a":1}'], [null]])('an unreadable stored list (%j) reads as empty', (ham) => {
    expect(sonAcilanlariOku({ getItem: () => ham })).toEqual([]);
  });
});

describe('the help address an error panel opens', () => {
  it.each([
    ['https://docs.oracle.com/error-help/db/ora-00942/', 'ORA-00942', 'https://docs.oracle.com/error-help/db/ora-00942/'],
    ['http://docs.oracle.com/x', 'ORA-00942', 'https://docs.oracle.com/error-help/db/ora-00942/'],
    ['https://docs.oracle.com.evil.example/x', 'ORA-01017', 'https://docs.oracle.com/error-help/db/ora-01017/'],
    ['https://user:pw@docs.oracle.com/x', 'ORA-01017', 'https://docs.oracle.com/error-help/db/ora-01017/'],
    ['file:///etc/passwd', 'PLS-00201', 'https://docs.oracle.com/error-help/db/pls-00201/'],
    ['javascript:alert(1)', null, null],
    [null, 'ORA-../../x', null],
    [null, null, null],
  ])('%j with code %j → %j', (adres, kod, beklenen) => {
    expect(guvenliYardimAdresi(adres, kod)).toBe(beklenen);
  });
});
