import { describe, expect, it } from 'vitest';
import { aktarimDosyaAdi, aktarimSatirlari, csvMetni, jsonMetni, tekTabloAdi } from './disaAktar';
import type { IkiliDeger } from './hucre';

const ikili = (o: Partial<IkiliDeger>): IkiliDeger => ({ __ikili: true, hex: '', boyut: 0, kesildi: false, ...o });

describe('export file name', () => {
  const an = new Date(2026, 11, 4, 9, 5);
  it.each([
    ['"HR"."EMP"', 'csv', 'EMP_2026-12-04_0905.csv'],
    ['EMP', 'xlsx', 'EMP_2026-12-04_0905.xlsx'],
    [null, 'json', 'result_2026-12-04_0905.json'],
    ['  ', 'sql', 'result_2026-12-04_0905.sql'],
    ['hr.my table/ş', 'csv', 'my_table__2026-12-04_0905.csv'],
    ['A$B#C-D', 'csv', 'A$B#C-D_2026-12-04_0905.csv'],
    ['x.', 'csv', 'result_2026-12-04_0905.csv'],
  ])('%s → %s', (ad, uzanti, beklenen) => expect(aktarimDosyaAdi(ad, uzanti, an)).toBe(beklenen));
});

describe('single-table name', () => {
  it.each([
    ['select * from emp', 'emp'],
    ['SELECT a FROM hr.emp e WHERE x = 1', 'hr.emp'],
    ['select a from "HR"."Emp Tab" t order by 1', '"HR"."Emp Tab"'],
    ['select a from emp;', 'emp'],
    ['select * from emp e join dept d on 1=1', null],
    ['select * from emp, dept', null],
    ['with x as (select 1 from dual) select * from x', null],
    ['select (select 1 from dual) from emp', null],
    ['select * from emp where id in (select id from other)', null],
    ["select 'from x join y' as t from emp", 'emp'],
    ['select a /* from other */ from emp -- join\n', 'emp'],
    ['update emp set a = 1', null],
    ['select * from emp union select * from emp2', null],
    ['select * from emp fetch first 5 rows only', 'emp'],
  ])('%s → %s', (sql, beklenen) => expect(tekTabloAdi(sql)).toBe(beklenen));
});

describe('binary resolution', () => {
  it('takes the delivered hex, the Base64, the token, and the partial hex when reading fails', async () => {
    const okunan: string[] = [];
    const oku = async (t: string) => {
      okunan.push(t);
      if (t === 'bozuk') throw new Error('gone');
      return btoa('\x01\x02\xff');
    };
    const satirlar = [
      {
        A: ikili({ hex: 'ab', boyut: 1 }),
        B: ikili({ hex: '01', kesildi: true, taban64: btoa('\x01\x02') }),
        C: ikili({ hex: '01', kesildi: true, token: 't1' }),
        D: ikili({ hex: '0a', kesildi: true, token: 'bozuk' }),
        E: null,
      },
    ];
    const r = await aktarimSatirlari(['A', 'B', 'C', 'D', 'E'], satirlar, oku);
    expect(r).toEqual([[{ hex: 'AB' }, { hex: '0102' }, { hex: '0102FF' }, { hex: '0A' }, null]]);
    expect(okunan).toEqual(['t1', 'bozuk']);
  });
});

describe('CSV', () => {
  const a = { ayrac: ';', sarmalayici: '"', satirSonu: '\r\n', baslik: true };
  it.each([
    [a, 'A;B\r\na;"b;c"\r\n"x""y";'],
    [{ ...a, sarmalayici: null }, 'A;B\r\na;b;c\r\nx"y;'],
    [{ ...a, baslik: false, satirSonu: '\n' }, 'a;"b;c"\n"x""y";'],
  ])('%j', (ayar, beklenen) => expect(csvMetni(['A', 'B'], [['a', 'b;c'], ['x"y', null]], ayar)).toBe(beklenen));
  it('quotes line breaks and writes binary cells as hex', () => {
    expect(csvMetni(['A'], [['l1\nl2'], ['c1\rc2'], [{ hex: 'FF' }]], { ...a, baslik: false, ayrac: ',' })).toBe(
      '"l1\nl2"\r\n"c1\rc2"\r\nFF',
    );
  });
});

describe('JSON', () => {
  it('writes no rows as []', () => expect(jsonMetni(['A'], [], [])).toBe('[]'));
  it('types values by column and completes bare numbers', () => {
    const m = jsonMetni(
      ['N', 'S', 'B', 'X', 'F', 'Z'],
      ['NUMBER', 'VARCHAR2', 'BLOB', 'NUMBER', 'BINARY_DOUBLE', 'NUMBER'],
      [['-.5', '007', { hex: '0A' }, '1 OR 1=1', 'Infinity', 3]],
    );
    expect(m).toBe(
      '[\n  {\n    "N": -0.5,\n    "S": "007",\n    "B": "0A",\n    "X": "1 OR 1=1",\n    "F": "Infinity",\n    "Z": 3\n  }\n]',
    );
    expect(JSON.parse(m)).toEqual([{ N: -0.5, S: '007', B: '0A', X: '1 OR 1=1', F: 'Infinity', Z: 3 }]);
  });
  it('keeps a non-finite number a string and nulls null', () => {
    expect(JSON.parse(jsonMetni(['A', 'B'], undefined, [[Number.POSITIVE_INFINITY, null]]))).toEqual([{ A: 'Infinity', B: null }]);
  });
});
