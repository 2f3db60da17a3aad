import { describe, expect, it } from 'vitest';
import { BICIM_ANAHTAR_KELIMELERI, bicimBelirtecleri, sqlBicimlendir } from './bicimlendirici';
import { ifadeleriBol } from './ifadeBolucu';
import { rastgeleBetik, rastgeleDuzenleme, tohumluRastgele } from './betikUretici';

describe('sqlBicimlendir worked examples', () => {
  it.each([
    [
      'a join query',
      'select a.id, b.name, count(*) cnt from emp a join dept b on a.dept_id = b.id and b.x = 1 left outer join loc l on l.id = b.loc where a.sal > 100 and (a.x = 1 or a.y = 2) group by a.id, b.name having count(*) > 1 order by 1;',
      `SELECT a.id,
   b.name,
   COUNT(*) cnt
FROM emp a
   JOIN dept b ON a.dept_id = b.id
   AND b.x = 1
   LEFT OUTER JOIN loc l ON l.id = b.loc
WHERE a.sal > 100
   AND (a.x = 1 OR a.y = 2)
GROUP BY a.id, b.name
HAVING COUNT(*) > 1
ORDER BY 1;
`,
    ],
    [
      'an anonymous block and its "/" line',
      "declare v_x number := 0; begin for r in (select id from t where x = 1) loop v_x := v_x + 1; if r.id > 5 then exit; elsif r.id = 3 then null; else dbms_output.put_line('x'); end if; end loop; exception when no_data_found then null; when others then raise; end;\n/",
      `DECLARE
   v_x NUMBER := 0;
BEGIN
   FOR r IN (
      SELECT id
      FROM t
      WHERE x = 1) LOOP
      v_x := v_x + 1;
      IF r.id > 5 THEN
         EXIT;
      ELSIF r.id = 3 THEN
         NULL;
      ELSE
         dbms_output.put_line('x');
      END IF;
   END LOOP;
EXCEPTION
   WHEN no_data_found THEN NULL;
   WHEN OTHERS THEN RAISE;
END;
/
`,
    ],
    [
      'a WITH query with set operators',
      'with x as (select 1 a from dual union all select 2 from dual) select * from x where a in (select a from y) union select 3 from dual;',
      `WITH x AS (
   SELECT 1 a
   FROM dual
   UNION ALL
   SELECT 2
   FROM dual)
SELECT *
FROM x
WHERE a IN (
   SELECT a
   FROM y)
UNION
SELECT 3
FROM dual;
`,
    ],
  ])('%s', (_ad, girdi, beklenen) => {
    expect(sqlBicimlendir(girdi)).toBe(beklenen);
  });
});

describe('sqlBicimlendir edge cases', () => {
  it.each([
    ['empty text', '', '\n'],
    ['white space only', ' \n\t\r\n', '\n'],
    ['keeps the case of other words', 'begin dbms_output.put_line(1); end;', 'BEGIN\n   dbms_output.put_line(1);\nEND;\n'],
    ['upper-cases keyword-set words used as names', 'select key from comment', 'SELECT KEY\nFROM COMMENT\n'],
    ['copies literals, comments and exponents', "select 'a  b', q'[x  y]', \"Mixed  Id\", 1e5 /* c\n  d */ from dual",
      "SELECT 'a  b',\n   q'[x  y]',\n   \"Mixed  Id\",\n   1e5 /* c\n  d */\nFROM dual\n"],
    ['function calls keep "(" attached', "select nvl(a, 0), count(*) from t; begin put_line('x'); end;",
      "SELECT NVL(a, 0),\n   COUNT(*)\nFROM t;\nBEGIN\n   put_line('x');\nEND;\n"],
    ['"(" after a plain keyword gets a space', 'insert into t (a, b) values (1, 2)', 'INSERT INTO t(a, b) VALUES (1, 2)\n'],
    ['IN list', 'select a from t where a in (1, 2)', 'SELECT a\nFROM t\nWHERE a IN (1, 2)\n'],
    ['points, binds, attributes and stars', 'x := a . b; y = : z; v x % type; select count( * ) from t',
      'x := a.b;\ny = :z;\nv x%TYPE;\nSELECT COUNT(*)\nFROM t\n'],
    ['assignment and association signs', 'begin a:=b; p(x=>1); end;', 'BEGIN\n   a := b;\n   p(x => 1);\nEND;\n'],
    ['ranges', 'begin for i in a..b loop null; end loop; for j in 1..10 loop null; end loop; end;',
      'BEGIN\n   FOR i IN a ..b LOOP\n      NULL;\n   END LOOP;\n   FOR j IN 1..10 LOOP\n      NULL;\n   END LOOP;\nEND;\n'],
    ['BETWEEN breaks before its AND', 'select a from t where a between 1 and 2', 'SELECT a\nFROM t\nWHERE a BETWEEN 1\n   AND 2\n'],
    ['a sign before a number is a token', 'begin x := -1; end;', 'BEGIN\n   x := - 1;\nEND;\n'],
    ['no break before PROCEDURE, IS or declarations',
      'create or replace package body pkg is procedure p(a number) is v number; begin null; end p; end pkg;',
      'CREATE OR REPLACE PACKAGE BODY pkg IS PROCEDURE p(a NUMBER) IS v NUMBER;\nBEGIN\n   NULL;\nEND p;\nEND pkg;\n'],
    ['unbalanced END and ")" never indent negatively', 'end; ) ) select a from t; end if; end loop;',
      'END;\n))\nSELECT a\nFROM t;\nEND IF;\nEND LOOP;\n'],
    ['a line comment ends its line, trailing blanks dropped', 'select a -- first  \n, b from t',
      'SELECT a -- first\n,\n   b\nFROM t\n'],
  ])('%s', (_ad, girdi, beklenen) => {
    expect(sqlBicimlendir(girdi)).toBe(beklenen);
  });
});

describe('sqlBicimlendir keeps how a script splits', () => {
  it.each([
    ['a query before a "/" line', 'select 1 from dual\n/\nselect 2 from dual;', 'SELECT 1\nFROM dual\n/\nSELECT 2\nFROM dual;\n'],
    ['SQL*Plus lines stay as typed', 'set serveroutput on\nselect 1 from dual;\nprompt done; really\ndesc   emp\nexec p( -  \r\n 1)\nbegin null; end;\n/',
      'set serveroutput on\nSELECT 1\nFROM dual;\nprompt done; really\ndesc   emp\nexec p( -  \r\n 1)\nBEGIN\n   NULL;\nEND;\n/\n'],
    ['a command ended by ";" keeps it', 'desc emp; select 1 from dual', 'desc emp;\nSELECT 1\nFROM dual\n'],
    ['a "/" after a ";" stays alone', 'select 1 from dual;\n/\n', 'SELECT 1\nFROM dual;\n/\n'],
    ['comments before a command', '-- note\nshow errors', '-- note\nshow errors\n'],
    ['national and prefixed q-literals keep their prefix', "select N'a', Nq'[b;c]' from dual", "SELECT N'a',\n   Nq'[b;c]'\nFROM dual\n"],
    ['a command word that is no command stays as typed', "select 1 from dual; print'x'\nprint'y';\nexec*z", "SELECT 1\nFROM dual; print'x'\nprint'y';\nexec*z\n"],
    ['a stray "/" after text stays off a line of its own', 'begin x; end;/\n/\nselect 1 from dual; /begin', 'BEGIN\n   x;\nEND; /\n/\nSELECT 1\nFROM dual; /begin\n'],
    ['characters outside the BMP and other scripts', "select müşteri_adı, '😀' from t where x = 1 😀", "SELECT müşteri_adı,\n   '😀'\nFROM t\nWHERE x = 1 😀\n"],
  ])('%s', (_ad, girdi, beklenen) => {
    expect(sqlBicimlendir(girdi)).toBe(beklenen);
  });

  // Tokens with white space dropped and keyword-set words upper-cased: what formatting may not change.
  const ozu = (sql: string) =>
    bicimBelirtecleri(sql).map((b) =>
      b.tur === 'kelime' && BICIM_ANAHTAR_KELIMELERI.has(b.deger.toUpperCase()) ? b.deger.toUpperCase() : b.deger,
    );

  it('splitting a formatted generated script yields the same statements', () => {
    const r = tohumluRastgele(4112);
    for (let tur = 0; tur < 200; tur++) {
      const betik = rastgeleBetik(r, 3 + Math.floor(r() * 15));
      const bicimli = sqlBicimlendir(betik);
      const once = ifadeleriBol(betik).map((i) => ozu(i.sql));
      const sonra = ifadeleriBol(bicimli).map((i) => ozu(i.sql));
      expect(sonra, `round ${tur}: ${JSON.stringify(betik)}`).toEqual(once);
      // Formatting twice changes nothing more.
      expect(sqlBicimlendir(bicimli)).toBe(bicimli);
    }
  });

  it('so does a generated script after a few random edits (half-typed text)', () => {
    const r = tohumluRastgele(9001);
    for (let tur = 0; tur < 400; tur++) {
      let betik = rastgeleBetik(r, 3 + Math.floor(r() * 15));
      for (let k = 1 + Math.floor(r() * 3); k > 0; k--) betik = rastgeleDuzenleme(r, betik);
      const once = ifadeleriBol(betik).map((i) => ozu(i.sql));
      const sonra = ifadeleriBol(sqlBicimlendir(betik)).map((i) => ozu(i.sql));
      expect(sonra, `round ${tur}: ${JSON.stringify(betik)}`).toEqual(once);
    }
  });
});
