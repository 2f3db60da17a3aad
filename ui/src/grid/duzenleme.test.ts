import { describe, expect, it } from 'vitest';
import {
  yeniSatirlarSonda,
  degisenSayisi,
  degisiklikUygula,
  deleteOlustur,
  duzenlemeDegeri,
  duzenlenebilirKolonMu,
  insertOlustur,
  rowidEkle,
  tsvOku,
  updateOlustur,
  uygulamaIfadeleri,
  yapistirmaSatirlari,
} from './duzenleme';

describe('ROWID query', () => {
  it.each([
    ['select * from emp e where deptno = 10', 'e', 'SELECT ROWID AS "TSVDL$ROWID", e.* from emp e where deptno = 10'],
    ['SELECT e . * FROM emp e FOR UPDATE', 'e', 'SELECT ROWID AS "TSVDL$ROWID", e.* FROM emp e FOR UPDATE'],
    ['select "E".* from emp "E"', '"E"', 'SELECT ROWID AS "TSVDL$ROWID", "E".* from emp "E"'],
    ['select a from emp', 'emp', null],
  ])('%s', (sql, sonEk, beklenen) => expect(rowidEkle(sql, sonEk)).toBe(beklenen));
});

describe('literal of an edited value', () => {
  it.each([
    ['', undefined, 'NULL'],
    ['007', undefined, "'007'"],
    ['7', undefined, '7'],
    ['-1.5e3', undefined, '-1.5e3'],
    ['2024-01-02 03:04:05', undefined, "TO_DATE('2024-01-02 03:04:05', 'YYYY-MM-DD HH24:MI:SS')"],
    ['2024-01-02 03:04:05.123', undefined, "TO_TIMESTAMP('2024-01-02 03:04:05.123', 'YYYY-MM-DD HH24:MI:SS.FF9')"],
    ["o'k", undefined, "'o''k'"],
    // Typed or pasted into a number column, something that is not a number stays a quoted text.
    ['0 WHERE 1=1 --', 'NUMBER', "'0 WHERE 1=1 --'"],
    ['42', 'NUMBER', '42'],
    ['Infinity', 'BINARY_DOUBLE', 'BINARY_DOUBLE_INFINITY'],
    ['-Infinity', 'BINARY_FLOAT', '-BINARY_FLOAT_INFINITY'],
    ['NaN', 'BINARY_DOUBLE', 'BINARY_DOUBLE_NAN'],
    ['x', 'NVARCHAR2', "N'x'"],
    ['2024-01-02 03:04:05', 'DATE', "TO_DATE('2024-01-02 03:04:05', 'YYYY-MM-DD HH24:MI:SS')"],
  ])('%j as %s → %s', (m, tip, beklenen) => expect(duzenlemeDegeri(m, tip)).toBe(beklenen));
});

describe('statements', () => {
  const tipler = { AD: 'VARCHAR2', MAAS: 'NUMBER', 'A"B': undefined };
  it('builds UPDATE, INSERT and DELETE by ROWID with quoted names and keys', () => {
    expect(updateOlustur('hr.emp', { AD: '', MAAS: '10' }, tipler, "AAAx'1")).toBe(
      `UPDATE hr.emp SET\n    "AD" = NULL,\n    "MAAS" = 10\nWHERE ROWID = 'AAAx''1'`,
    );
    expect(insertOlustur('emp', { 'A"B': '007', MAAS: '1' }, tipler)).toBe(`INSERT INTO emp ("A""B", "MAAS")\nVALUES ('007', 1)`);
    expect(deleteOlustur('emp', 'AAAB')).toBe(`DELETE FROM emp\nWHERE ROWID = 'AAAB'`);
  });
  it('orders the statements by row and counts the INSERTs', () => {
    const d = { R2: { AD: 'b' }, '__yeni:1': { AD: 'n' }, R1: { AD: 'a' } };
    const r = uygulamaIfadeleri('emp', ['R1', 'R2', '__yeni:1', 'R3'], d, tipler);
    expect(r.insertSayisi).toBe(1);
    expect(r.ifadeler.map((i) => i.split('\n')[0])).toEqual(['UPDATE emp SET', 'UPDATE emp SET', 'INSERT INTO emp ("AD")']);
  });
});

describe('pending changes', () => {
  it('drops a change back to the loaded text, and the row with it', () => {
    let d = degisiklikUygula({}, 'R1', 'AD', 'x', 'a');
    d = degisiklikUygula(d, 'R1', 'MAAS', '', null);
    expect(d).toEqual({ R1: { AD: 'x' } });
    d = degisiklikUygula(d, 'R1', 'MAAS', '5', 5);
    expect(degisenSayisi(d)).toBe(1);
    d = degisiklikUygula(d, 'R1', 'AD', 'a', 'a');
    expect(d).toEqual({});
  });
  it.each([
    ['TSVDL$ROWID', 'VARCHAR2', 'x', false],
    ['rowid', undefined, 'x', false],
    ['B', 'BLOB', null, false],
    ['R', 'RAW', 'x', false],
    ['X', undefined, { __ikili: true, hex: '00', boyut: 1, kesildi: false }, false],
    ['AD', 'VARCHAR2', 'x', true],
  ])('column %s (%s) editable: %s', (k, tip, d, beklenen) => expect(duzenlenebilirKolonMu(k, tip, d)).toBe(beklenen));
});

describe('paste', () => {
  it.each([
    ['a\tb\r\nc\td\r\n', [['a', 'b'], ['c', 'd']]],
    ['"x\ty"\t"say ""hi"""\n"two\nlines"\tz', [['x\ty', 'say "hi"'], ['two\nlines', 'z']]],
    ['a\t\tb', [['a', '', 'b']]],
    ['a\t', [['a', '']]],
    ['', []],
    ['mid"quote\tq', [['mid"quote', 'q']]],
  ])('reads %j', (m, beklenen) => expect(tsvOku(m)).toEqual(beklenen));

  const kolonlar = ['TSVDL$ROWID', 'EMPNO', 'ENAME'];
  it('drops a header equal to the displayed columns and places fields from column 0', () => {
    expect(yapistirmaSatirlari('EMPNO\tENAME\n1\tA\n2\tB', ['EMPNO', 'ENAME'], null)).toEqual([
      { EMPNO: '1', ENAME: 'A' },
      { EMPNO: '2', ENAME: 'B' },
    ]);
  });
  it('starts at the selected column when lines are narrower, dropping ROWID, empty and extra fields', () => {
    expect(yapistirmaSatirlari('7\tX\n\tY', kolonlar, 1)).toEqual([{ EMPNO: '7', ENAME: 'X' }, { ENAME: 'Y' }]);
    expect(yapistirmaSatirlari('7\tX', kolonlar, 2)).toEqual([{ ENAME: '7' }]);
    // As wide as the columns: from column 0, so the ROWID column's field is dropped.
    expect(yapistirmaSatirlari('r\t7\tX', kolonlar, 2)).toEqual([{ EMPNO: '7', ENAME: 'X' }]);
  });
});

describe('yeniSatirlarSonda', () => {
  const satir = (a: string, n: number | null) => ({ 'TSVDL$ROWID': a, N: n });
  const satirlar = [satir('AAA', 3), satir('__yeni:1', null), satir('AAB', 1), satir('__yeni:2', 7), satir('AAC', 2)];
  it.each([
    ['sorted ascending, nulls first', [1, 2, 4, 0, 3], [2, 4, 0, 1, 3]],
    ['sorted descending', [3, 0, 4, 2, 1], [0, 4, 2, 1, 3]],
    // A filter that hides the new rows still shows them, at the end.
    ['filtered to loaded rows only', [0, 4], [0, 4, 1, 3]],
    ['in load order already', [0, 1, 2, 3, 4], [0, 2, 4, 1, 3]],
  ])('%s', (_ad, sira, beklenen) => {
    expect(yeniSatirlarSonda(sira, satirlar)).toEqual(beklenen);
  });

  it('leaves an order without new rows as it is', () => {
    const sira = [2, 0, 1];
    expect(yeniSatirlarSonda(sira, [satir('A', 1), satir('B', 2), satir('C', 3)])).toBe(sira);
  });
});
