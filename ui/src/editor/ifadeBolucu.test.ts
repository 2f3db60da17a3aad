import { describe, expect, it } from 'vitest';
import { artimliBol, bolmeDurumu, ifadeleriBol, imlectekiIfade, tamBol } from './ifadeBolucu';
import { rastgeleBetik, rastgeleDuzenleme, tohumluRastgele } from './betikUretici';

const metinler = (m: string) => ifadeleriBol(m).map((i) => i.sql);

describe('ifadeleriBol', () => {
  it.each([
    ['two statements, the last unterminated', 'select 1 from dual; select 2 from dual', ['select 1 from dual', 'select 2 from dual']],
    ['a block ended by a "/" line', 'begin null; end;\n/\nselect 1 from dual;', ['begin null; end;', 'select 1 from dual']],
    ['a block without "/" takes the rest', 'begin null; end;\nselect 1 from dual;', ['begin null; end;\nselect 1 from dual;']],
    ['a labelled block', '<<outer>> declare x number; begin null; end;\n/\n', ['<<outer>> declare x number; begin null; end;']],
    ['a label with blanks inside', '<< outer >>\nbegin null; end;\n/', ['<< outer >>\nbegin null; end;']],
    ['";" inside a literal', "insert into t values ('a;b')", ["insert into t values ('a;b')"]],
    ['doubled quote in a literal', "select 'it''s; x' from dual; select 2 from dual", ["select 'it''s; x' from dual", 'select 2 from dual']],
    ['q-literal with a quote and ";"', "select q'[it's; here]' from dual", ["select q'[it's; here]' from dual"]],
    ['q-literal with a plain delimiter', "select q'#a'b;#' x from dual; select 2 from dual", ["select q'#a'b;#' x from dual", 'select 2 from dual']],
    ['national q-literal', "select Nq'{a;b}' from dual;", ["select Nq'{a;b}' from dual"]],
    ['"/" line inside a string', "select 'a\n/\nb' from dual;", ["select 'a\n/\nb' from dual"]],
    ['"/" line inside a q-literal', "select q'[a\n/\nb]' from dual;", ["select q'[a\n/\nb]' from dual"]],
    ['"/" line inside a block comment', 'select /* a\n/\nb */ 1 from dual;', ['select /* a\n/\nb */ 1 from dual']],
    ['";" inside a quoted identifier', 'select 1 "a;b" from dual;', ['select 1 "a;b" from dual']],
    ['trigger body with :new', 'create or replace trigger trg before insert on t for each row\nbegin\n  :new.id := 1;\nend;\n/\nselect 1 from dual;',
      ['create or replace trigger trg before insert on t for each row\nbegin\n  :new.id := 1;\nend;', 'select 1 from dual']],
    ['create type runs to the end without "/"', 'create type t as object (x number);\nselect 1 from dual;', ['create type t as object (x number);\nselect 1 from dual;']],
    ['editionable package', 'create or replace editionable package p is x number; end;\n/', ['create or replace editionable package p is x number; end;']],
    ['create view is ordinary', 'create view v as select 1 x from dual; select 2 from dual', ['create view v as select 1 x from dual', 'select 2 from dual']],
    ['"packages" is not PACKAGE', 'create packages x; select 1 from dual', ['create packages x', 'select 1 from dual']],
    ['comment between CREATE and OR REPLACE defeats the block', 'create /* c */ or replace package p is x number; end;',
      ['create /* c */ or replace package p is x number', 'end']],
    ['keyword after the 80th character', `create ${' '.repeat(80)}package p is x number; end;`, [`create ${' '.repeat(80)}package p is x number`, 'end']],
    ['a / b does not split', 'select a / b from t;', ['select a / b from t']],
    ['lone "/" with blanks and CR splits a block', 'begin\n  x;\n  \t/  \r\n  y;\nend;', ['begin\n  x;', 'y', 'end']],
    ['desc alone on its line', 'desc emp\nselect 1 from dual;', ['desc emp', 'select 1 from dual']],
    ['desc and a query on one line', 'desc emp; select 1 from dual', ['desc emp', 'select 1 from dual']],
    ['command word not first on its line', 'select 1 from dual; desc emp', ['select 1 from dual', 'desc emp']],
    ['prompt keeps its semicolons', 'prompt done; really\nselect 1 from dual;', ['prompt done; really', 'select 1 from dual']],
    ['exec continued with "-"', 'exec pkg.p( -\n 1)\nselect 1 from dual;', ['exec pkg.p( -\n 1)', 'select 1 from dual']],
    ['exec continued twice', 'execute p( -  \n 1, -\n 2);x', ['execute p( -  \n 1, -\n 2)', 'x']],
    ['set with ";" in quotes', "set sqlprompt 'a;b'; select 1 from dual", ["set sqlprompt 'a;b'", 'select 1 from dual']],
    ['set transaction is SQL', 'set transaction read only;\nselect 1 from dual;', ['set transaction read only', 'select 1 from dual']],
    ['set role is SQL', 'set role all; x', ['set role all', 'x']],
    ['setting is not SET', 'settings x;\ny', ['settings x', 'y']],
    ['variable and print', 'var x number\nprint x\n', ['var x number', 'print x']],
    ['";;" yields no empty statement', ';;select 1 from dual;;', ['select 1 from dual']],
    ['unterminated literal runs to the end', "select 'abc; select 2", ["select 'abc; select 2"]],
    ['unterminated comment runs to the end', 'select 1; /* x; y', ['select 1']],
    ['empty text', '', []],
    ['comments only', '-- a\n/* b */\n', []],
  ])('%s', (_ad, metin, beklenen) => {
    expect(metinler(metin)).toEqual(beklenen);
  });

  it('keeps leading comments out of the statement and points bas past them', () => {
    const metin = '-- note\n/* more */  select 1 from dual;';
    expect(ifadeleriBol(metin)).toEqual([{ sql: 'select 1 from dual', bas: metin.indexOf('select'), son: metin.length - 1 }]);
  });

  it('gives the terminator offsets: ";", "/", the end of a command and the end of the text', () => {
    const metin = 'select 1 from dual;\nbegin null; end;\n/\ndesc emp\nselect 2 from dual';
    expect(ifadeleriBol(metin)).toEqual([
      { sql: 'select 1 from dual', bas: 0, son: 18 },
      { sql: 'begin null; end;', bas: 20, son: metin.indexOf('/') },
      { sql: 'desc emp', bas: metin.indexOf('desc'), son: metin.indexOf('desc') + 8 },
      { sql: 'select 2 from dual', bas: metin.lastIndexOf('select'), son: metin.length },
    ]);
  });

  it('counts offsets in UTF-16 code units', () => {
    const metin = "select '😀' from dual; select 2 from dual";
    const [, ikinci] = ifadeleriBol(metin);
    expect(ikinci.bas).toBe(metin.indexOf('select 2'));
    expect(ikinci.bas).toBe(23);
  });

  it('records the boundaries where the scanner stood between statements', () => {
    const d = tamBol('a;;\n/\ndesc x\nb');
    expect(d.noktalar).toEqual([2, 3, 5, 12]);
    expect(d.boy).toEqual([1, 1, 1, 2]);
  });

  it('hands out copies that do not change the cached parse', () => {
    const metin = 'select 1 from dual; select 2 from dual';
    const ilk = ifadeleriBol(metin);
    ilk[0].bas = 99;
    ilk.pop();
    expect(ifadeleriBol(metin)).toEqual([
      { sql: 'select 1 from dual', bas: 0, son: 18 },
      { sql: 'select 2 from dual', bas: 20, son: metin.length },
    ]);
  });
});

describe('imlectekiIfade', () => {
  const metin = '-- head\nselect 1 from dual;\n\nselect 2 from dual;\n';
  const ikinci = metin.indexOf('select 2');
  it.each([
    ['in leading comments before the first statement', 2, 'select 1 from dual'],
    ['inside the first statement', 12, 'select 1 from dual'],
    ['on its terminator', metin.indexOf(';'), 'select 1 from dual'],
    ['on the blank line between', metin.indexOf('\n\n') + 1, 'select 1 from dual'],
    ['at the start of the second', ikinci, 'select 2 from dual'],
    ['after the last', metin.length, 'select 2 from dual'],
  ])('%s', (_ad, imlec, beklenen) => {
    expect(imlectekiIfade(metin, imlec)?.sql).toBe(beklenen);
  });

  it.each([[''], ['  \n'], ['-- only a comment\n/* and another */']])('gives none for %j', (m) => {
    expect(imlectekiIfade(m, 0)).toBeUndefined();
  });
});

describe('incremental re-split', () => {
  it.each([
    ['typing in the middle', 'select 1 from dual;\nselect 2 from dual;\nselect 3 from dual;', 25, 0, 'x'],
    ['opening a block comment swallows the rest', 'select 1;\nselect 2;\nselect 3;', 10, 0, '/*'],
    ['closing a quote changes later statements', "select 'a;\nselect 2;\nselect 3;", 10, 0, "'"],
    ['removing a "/" line merges blocks', 'begin a; end;\n/\nbegin b; end;\n/\nselect 1;', 14, 2, ''],
    ['making a line a lone "/"', 'begin a; end;\nx/\nselect 1;\nselect 2;', 14, 1, ''],
    ['typing a command word at a line start', 'select 1;\nsc emp\nselect 2;\nselect 3;', 10, 0, 'de'],
    ['breaking an exec continuation', 'exec p( -\n 1)\nselect 1;\nselect 2;', 8, 1, ''],
    ['CR LF line ends', 'select 1;\r\nselect 2;\r\nselect 3;\r\n', 12, 0, 'x'],
  ])('%s gives what a fresh split gives', (_ad, eski, konum, silinen, eklenen) => {
    const yeni = eski.slice(0, konum) + eklenen + eski.slice(konum + silinen);
    const d = tamBol(eski);
    let onek = 0;
    while (onek < Math.min(eski.length, yeni.length) && eski[onek] === yeni[onek]) onek++;
    let sonek = 0;
    while (sonek < Math.min(eski.length, yeni.length) - onek && eski[eski.length - 1 - sonek] === yeni[yeni.length - 1 - sonek]) sonek++;
    const a = artimliBol(d, yeni, onek, sonek);
    const t = tamBol(yeni);
    expect(a.liste).toEqual(t.liste);
    expect(a.noktalar).toEqual(t.noktalar);
    expect(a.boy).toEqual(t.boy);
  });

  it('after random single edits of generated scripts equals a fresh split, offsets included', () => {
    const r = tohumluRastgele(20261215);
    for (let tur = 0; tur < 300; tur++) {
      let metin = rastgeleBetik(r, 4 + Math.floor(r() * 20));
      // Prime the cache with the script, then edit it a few times in a row.
      bolmeDurumu(metin);
      for (let adim = 0; adim < 5; adim++) {
        metin = rastgeleDuzenleme(r, metin);
        const onbellekten = bolmeDurumu(metin);
        const taze = tamBol(metin);
        expect(onbellekten.liste, `round ${tur} step ${adim}: ${JSON.stringify(metin)}`).toEqual(taze.liste);
        expect(onbellekten.noktalar).toEqual(taze.noktalar);
        expect(onbellekten.boy).toEqual(taze.boy);
      }
    }
  });
});
