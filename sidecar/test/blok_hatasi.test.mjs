// The error an anonymous block lets out carries the line it was raised at, as the worksheet
// shows it: the error, then "ORA-06512: at line N" counted from the block's first line.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar } from './yardimci.mjs';

let s;
before(async () => {
  s = new Sidecar();
  await s.baglan('HR');
});
after(() => s.kapat());

const YARDIM = /\nHelp: .*$/;

test('an error leaving a block names its line', async () => {
  const durumlar = [
    { sql: "BEGIN RAISE_APPLICATION_ERROR(-20001, 'stock too low'); END;", hata: 'ORA-20001: stock too low\nORA-06512: at line 1' },
    { sql: "BEGIN\n  NULL;\n  RAISE_APPLICATION_ERROR(-20001, 'x');\nEND;", hata: 'ORA-20001: x\nORA-06512: at line 3' },
    // lines of the declarations count
    { sql: 'DECLARE\n  v NUMBER;\nBEGIN\n  v := 1;\n  SELECT 1 / 0 INTO v FROM dual;\nEND;', hata: 'ORA-01476: divisor is equal to zero\nORA-06512: at line 5' },
    { sql: 'DECLARE\n  s NUMBER;\nBEGIN\n  SELECT salary INTO s FROM employees WHERE employee_id = 1;\nEND;', hata: 'ORA-01403: no data found\nORA-06512: at line 4' },
    { sql: "BEGIN\n  INSERT INTO sayilar VALUES (3);\nEND;", hata: 'ORA-00001: unique constraint (HR.SAYILAR_PK) violated\nORA-06512: at line 2' },
    // raised again from a handler: the line of the RAISE
    { sql: "BEGIN\n  RAISE_APPLICATION_ERROR(-20005, 'first');\nEXCEPTION\n  WHEN OTHERS THEN\n    RAISE;\nEND;", hata: 'ORA-20005: first\nORA-06512: at line 5' },
    // a handler's own error names the handler's line
    { sql: "DECLARE\n  s NUMBER;\nBEGIN\n  SELECT salary INTO s FROM employees WHERE employee_id = 1;\nEXCEPTION\n  WHEN NO_DATA_FOUND THEN\n    RAISE_APPLICATION_ERROR(-20002, 'none: ' || SQLERRM);\nEND;", hata: 'ORA-20002: none: ORA-01403: no data found\nORA-06512: at line 7' },
    // stored code names its unit and line, then the block's
    { once: "CREATE OR REPLACE PROCEDURE bh_p IS\n  n NUMBER;\nBEGIN\n  n := 1;\n  RAISE_APPLICATION_ERROR(-20003, 'ic');\nEND;", sql: 'BEGIN\n  NULL;\n  bh_p;\nEND;', hata: 'ORA-20003: ic\nORA-06512: at "HR.BH_P", line 5\nORA-06512: at line 3' },
    { once: 'CREATE OR REPLACE PACKAGE bh_k IS\n  FUNCTION f(n NUMBER) RETURN NUMBER;\nEND;', sql: 'DECLARE\n  x NUMBER;\nBEGIN\n  x := bh_k.f(0);\nEND;', hata: 'ORA-04067: not executed, package body "HR.BH_K" does not exist\nORA-06508: PL/SQL: could not find program unit being called: "HR.BH_K"\nORA-06512: at line 4' },
    // what the simulation refuses is no error of the block
    { sql: 'BEGIN\n  GOTO x;\nEND;', hata: 'ORA-03001: unimplemented feature' },
    // nor is a syntax error whose list of expected symbols it cannot give as Oracle does
    { sql: 'BEGIN\n  NULL;', hata: 'ORA-03001: unimplemented feature' },
    { sql: 'BEGIN\n  5;\nEND;', hata: 'ORA-03001: unimplemented feature' },
  ];
  for (const d of durumlar) {
    if (d.once) await s.basari('sorgula', { ad: 'HR', sql: d.once, degiskenler: {}, maxSatir: 10 });
    const y = await s.hata('sorgula', { ad: 'HR', sql: d.sql, degiskenler: {}, maxSatir: 10 });
    assert.equal(y.hata.replace(YARDIM, ''), d.hata, d.sql);
    await s.basari('gerial', { ad: 'HR' });
  }
});

// A syntax error is placed where the parser met it and says what it expected there; nothing of
// the block ran, so there is no line of it below.
test('a NULL missing its semicolon before END', async () => {
  const durumlar = [
    { sql: 'BEGIN NULL END;', yer: 'line 1, column 12' },
    { sql: 'DECLARE\n  v NUMBER;\nBEGIN\n  v := 1;\n  NULL\nEND;', yer: 'line 6, column 1' },
  ];
  for (const d of durumlar) {
    const y = await s.hata('sorgula', { ad: 'HR', sql: d.sql, degiskenler: {}, maxSatir: 10 });
    assert.equal(
      y.hata.replace(YARDIM, ''),
      `ORA-06550: ${d.yer}:\nPLS-00103: Encountered the symbol "END" when expecting one of the following:\n\n   ;\nThe symbol ";" was substituted for "END" to continue.`,
      d.sql,
    );
  }
});

// The block is run with its declarations cut off and its variables and SQLCODE renamed; an error
// found there is still placed in the text as the user wrote it.
test('a compile error is placed in the block as written', async () => {
  const durumlar = [
    { sql: 'BEGIN\n  olmayan_p;\nEND;', yer: 'line 2, column 3' },
    { sql: 'DECLARE\n  v NUMBER;\nBEGIN\n  olmayan_p;\nEND;', yer: 'line 4, column 3' },
    { sql: 'DECLARE v NUMBER; BEGIN olmayan_p; END;', yer: 'line 1, column 25' },
    { sql: 'DECLARE\n  v NUMBER := 1;\nBEGIN\n  v := v + 1; olmayan_p;\nEND;', yer: 'line 4, column 15' },
    { sql: 'BEGIN\n  dbms_output.put_line(SQLCODE); olmayan_p;\nEND;', yer: 'line 2, column 34' },
  ];
  for (const d of durumlar) {
    const y = await s.hata('sorgula', { ad: 'HR', sql: d.sql, degiskenler: {}, maxSatir: 10 });
    assert.equal(
      y.hata.replace(YARDIM, ''),
      `ORA-06550: ${d.yer}:\nPLS-00201: identifier 'OLMAYAN_P' must be declared\nORA-06550: ${d.yer}:\nPL/SQL: Statement ignored`,
      d.sql,
    );
  }
});
