import { describe, expect, it } from 'vitest';
import { guvensizAd, insertBetigi, insertIfadeleri, kolonAdi, parcala, satirIciMetin, sqlLiterali, sqlplusMetniGuvenli } from './insertBetigi';

describe('typed literals', () => {
  it.each([
    [null, 'NUMBER', 'NULL'],
    ['42', 'NUMBER', '42'],
    ['-.5', 'NUMBER', '-.5'],
    ['1e3', 'FLOAT', '1e3'],
    // A value that is not a number is quoted, never spliced into the statement.
    ['0 WHERE 1=1 --', 'NUMBER', "'0 WHERE 1=1 --'"],
    ["1'); DROP TABLE x; --", 'NUMBER', "'1''); DROP TABLE x; --'"],
    ['Infinity', 'BINARY_DOUBLE', 'BINARY_DOUBLE_INFINITY'],
    ['-Infinity', 'BINARY_DOUBLE', '-BINARY_DOUBLE_INFINITY'],
    ['NaN', 'BINARY_FLOAT', 'BINARY_FLOAT_NAN'],
    ['-Infinity', 'BINARY_FLOAT', '-BINARY_FLOAT_INFINITY'],
    ['Infinity', 'NUMBER', "'Infinity'"],
    [{ hex: 'ABCD' }, 'RAW', "HEXTORAW('ABCD')"],
    [{ hex: 'ABCD' }, 'LONG RAW', "HEXTORAW('ABCD')"],
    [{ hex: 'ABCD' }, 'BLOB', "TO_BLOB(HEXTORAW('ABCD'))"],
    [{ hex: '' }, 'BLOB', 'EMPTY_BLOB()'],
    [{ hex: 'A'.repeat(4002) }, 'BLOB', 'EMPTY_BLOB()'],
    [{ hex: 'A'.repeat(4002) }, 'RAW', `HEXTORAW('${'A'.repeat(4002)}')`],
    ['2026-12-04 09:05:00', 'DATE', "TO_DATE('2026-12-04 09:05:00', 'YYYY-MM-DD HH24:MI:SS')"],
    ['2026-12-04 09:05:00.123', 'TIMESTAMP(6)', "TO_TIMESTAMP('2026-12-04 09:05:00.123', 'YYYY-MM-DD HH24:MI:SS.FF9')"],
    ['2026-12-04 09:05:00', 'TIMESTAMP', "TO_TIMESTAMP('2026-12-04 09:05:00', 'YYYY-MM-DD HH24:MI:SS')"],
    ['2026-12-04 09:05:00.1 +03:00', 'TIMESTAMP(6) WITH TIME ZONE', "TO_TIMESTAMP_TZ('2026-12-04 09:05:00.1 +03:00', 'YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM')"],
    ['2026-12-04 09:05:00 +03:00', 'TIMESTAMP WITH TIME ZONE', "TO_TIMESTAMP_TZ('2026-12-04 09:05:00 +03:00', 'YYYY-MM-DD HH24:MI:SS TZH:TZM')"],
    ['+01 02:03:04.000000', 'INTERVAL DAY(2) TO SECOND(6)', "TO_DSINTERVAL('+01 02:03:04.000000')"],
    ['+01-02', 'INTERVAL YEAR(2) TO MONTH', "TO_YMINTERVAL('+01-02')"],
    ["it's", 'NVARCHAR2', "N'it''s'"],
    ['x', 'NCLOB', "N'x'"],
    ['12', undefined, '12'],
    ['007', undefined, "'007'"],
    ['12', 'VARCHAR2', "'12'"],
    [true, undefined, "'true'"],
  ])('%j as %s → %s', (d, tip, beklenen) => expect(sqlLiterali(d, tip)).toBe(beklenen));

  it('splits a long CLOB into parts of 1000 characters', () => {
    const m = 'a'.repeat(1000) + "b'" + 'c'.repeat(998) + 'd';
    expect(sqlLiterali(m, 'CLOB')).toBe(`TO_CLOB('${'a'.repeat(1000)}')\n    || TO_CLOB('b''${'c'.repeat(998)}')\n    || TO_CLOB('d')`);
    expect(sqlLiterali('x'.repeat(1001), 'NCLOB').startsWith("TO_NCLOB('")).toBe(true);
  });
  // Every piece must be well-formed text on its own: a lone surrogate cannot be sent.
  const iyiBicimli = (p: string) => !/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(p);
  it.each<[string, string, number[]]>([
    ['an emoji across the 1000th unit', 'a'.repeat(999) + '😀' + 'b'.repeat(5), [999, 7]],
    ['an emoji just before the cut', 'a'.repeat(998) + '😀' + 'b'.repeat(5), [1000, 5]],
    ['only emoji', '😀'.repeat(1200), [1000, 1000, 400]],
    ['emoji after one unit', 'x' + '🎉'.repeat(700), [999, 402]],
  ])('cuts a CLOB between characters: %s', (_, m, boylar) => {
    const p = parcala(m, 1000);
    expect(p.map((x) => x.length)).toEqual(boylar);
    expect(p.join('')).toBe(m);
    expect(p.every(iyiBicimli)).toBe(true);
    const literal = sqlLiterali(m, 'CLOB');
    expect(literal.split('\n    || ').map((x) => x.slice("TO_CLOB('".length, -"')".length))).toEqual(p);
  });
  it('cuts any text into well-formed pieces that join back', () => {
    // A seeded mix of ASCII, two-, three-byte and astral characters, cut at many sizes.
    let tohum = 73;
    const rastgele = (n: number) => {
      tohum = (tohum * 1103515245 + 12345) % 2 ** 31;
      return tohum % n;
    };
    const harfler = ['a', "'", 'ç', '€', '😀', '𝄞', '\n'];
    for (let tur = 0; tur < 200; tur++) {
      const m = Array.from({ length: rastgele(60) }, () => harfler[rastgele(harfler.length)]).join('');
      const boy = 2 + rastgele(9);
      const p = parcala(m, boy);
      expect(p.join('')).toBe(m);
      for (const x of p) {
        expect(x.length).toBeGreaterThan(0);
        expect(x.length).toBeLessThanOrEqual(boy);
        expect(iyiBicimli(x)).toBe(true);
      }
    }
  });
  it('quotes column names', () => expect(kolonAdi(' A"B ')).toBe('"A""B"'));
});

describe('INSERT script', () => {
  it('writes one statement per row', () => {
    expect(insertBetigi('HR.T', ['ID', 'AD'], ['NUMBER', 'VARCHAR2'], [['1', 'a'], [null, "o'k"]])).toBe(
      `INSERT INTO HR.T ("ID", "AD") VALUES (1, 'a');\nINSERT INTO HR.T ("ID", "AD") VALUES (NULL, 'o''k');`,
    );
  });
  it('appends a 5000-byte BLOB in three pieces and keeps a 2000-byte one inline', () => {
    const buyuk = 'AB'.repeat(5000);
    const [blok, duz] = insertIfadeleri('T', ['ID', 'B', 'R'], ['NUMBER', 'BLOB', 'RAW'], [
      ['1', { hex: buyuk }, { hex: '01' }],
      ['2', { hex: 'CD'.repeat(2000) }, null],
    ]);
    expect(blok.split('\n')).toEqual([
      'DECLARE',
      '  l1 BLOB;',
      'BEGIN',
      `  INSERT INTO T ("ID", "B", "R") VALUES (1, EMPTY_BLOB(), HEXTORAW('01'))`,
      '  RETURNING "B" INTO l1;',
      `  DBMS_LOB.WRITEAPPEND(l1, 2000, HEXTORAW('${buyuk.slice(0, 4000)}'));`,
      `  DBMS_LOB.WRITEAPPEND(l1, 2000, HEXTORAW('${buyuk.slice(4000, 8000)}'));`,
      `  DBMS_LOB.WRITEAPPEND(l1, 1000, HEXTORAW('${buyuk.slice(8000)}'));`,
      'END;',
      '/',
    ]);
    expect(duz).toBe(`INSERT INTO T ("ID", "B", "R") VALUES (2, TO_BLOB(HEXTORAW('${'CD'.repeat(2000)}')), NULL);`);
  });
  it('numbers the variables of two large BLOBs', () => {
    const [blok] = insertIfadeleri('T', ['A', 'B'], ['BLOB', 'BLOB'], [[{ hex: '0'.repeat(4002) }, { hex: '1'.repeat(4002) }]]);
    expect(blok).toContain('  l1 BLOB;\n  l2 BLOB;');
    expect(blok).toContain('RETURNING "A", "B" INTO l1, l2;');
    expect(blok).toContain("DBMS_LOB.WRITEAPPEND(l2, 1, HEXTORAW('11'));");
  });
});

// A column's name from the database or the typed table, as SQL*Plus meets it inside a statement
// of the script: a line of it that SQL*Plus acts on by itself would run what follows as commands.
describe('names SQL*Plus would read as lines of their own', () => {
  it.each<[string, boolean]>([
    ['EMPLOYEES', true],
    ['A;', true],
    ['Z\nHOST touch x\n--', true],
    ['A\nB', true],
    ['A\n', true],
    ['\nA', true],
    ['A\n;\nB', false],
    ['A\n./\nB', true],
    ['A\n-- x\nB', true],
    ['A;\nHOST touch x', false],
    ['A ;\nB', false],
    ['A\n/\nB', false],
    ['A\n/ \nB', false],
    ['A\n.\nB', false],
    ['A\n#HOST touch x', false],
    ['A\n  #B', false],
    ['A\n\nB', false],
    ['A\n \t\nB', false],
    ['A\r\n#B', false],
    ['A\r#B', false],
    ['A;\rB', false],
    ['A\r\nB', false],
    ['A\rB', false],
    ['A\0B', false],
    ['Ş\nĞ;\nÜ', false],
  ])('%j → %s', (ad, guvenli) => {
    expect(sqlplusMetniGuvenli(ad)).toBe(guvenli);
    // In a column's place and in the table's, the script is written only for a safe name.
    for (const [tablo, kolonlar] of [['HR.T', ['ID', ad]], [ad, ['ID']]] as const) {
      const yaz = () => insertIfadeleri(tablo, kolonlar, ['NUMBER', 'VARCHAR2'], [['1', 'x']]);
      if (guvenli) expect(yaz()).toHaveLength(1);
      else expect(yaz).toThrow(`The name '${satirIciMetin(ad)}' holds a line SQL*Plus would act on by itself`);
    }
  });
  it('names the first unsafe name, its line breaks shown as escapes', () => {
    expect(guvensizAd('HR.T', ['ID', 'A;\nHOST x', 'B\n/\nC'])).toBe('A;\nHOST x');
    expect(guvensizAd('HR.T', ['ID', ' A '])).toBeNull();
    expect(satirIciMetin('A;\r\nHOST\tx\u2028\\\u0001')).toBe('A;\\r\\nHOST\\tx\\u2028\\\\\\u0001');
  });
});
