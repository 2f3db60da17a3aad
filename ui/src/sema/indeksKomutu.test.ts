import { describe, expect, it } from 'vitest';
import { indeksHazir, indeksKomutu, YENI_INDEKS, type IndeksFormu } from './indeksKomutu';

const form = (x: Partial<IndeksFormu>): IndeksFormu => ({ ...YENI_INDEKS, owner: 'HR', tablo: 'ORDER_LINE_TAB', ad: 'ORDER_LINE_IX1', ...x });

describe('CREATE INDEX', () => {
  it.each<[string, Partial<IndeksFormu>, string]>([
    ['two columns in the order chosen, ONLINE by default', { kolonlar: ['QTY', 'ORDER_ID'] },
      'CREATE INDEX "HR"."ORDER_LINE_IX1"\n    ON "HR"."ORDER_LINE_TAB" ("QTY", "ORDER_ID")\n  ONLINE'],
    ['an expression ignores the chosen columns', { kolonlar: ['QTY'], ifade: '  UPPER(note) ', online: false },
      'CREATE INDEX "HR"."ORDER_LINE_IX1"\n    ON "HR"."ORDER_LINE_TAB" (UPPER(note))'],
    ['unique with a tablespace', { tur: 'unique', kolonlar: ['ID'], tablespace: 'USERS', online: false },
      'CREATE UNIQUE INDEX "HR"."ORDER_LINE_IX1"\n    ON "HR"."ORDER_LINE_TAB" ("ID")\n  TABLESPACE "USERS"'],
    ['bitmap', { tur: 'bitmap', kolonlar: ['STATUS'], online: false },
      'CREATE BITMAP INDEX "HR"."ORDER_LINE_IX1"\n    ON "HR"."ORDER_LINE_TAB" ("STATUS")'],
    ['every option, in their fixed order', { tur: 'reverse', kolonlar: ['ID'], invisible: true, parallel: true, local: true, compress: true },
      'CREATE INDEX "HR"."ORDER_LINE_IX1"\n    ON "HR"."ORDER_LINE_TAB" ("ID")\n  REVERSE\n  COMPRESS\n  LOCAL\n  PARALLEL\n  ONLINE\n  INVISIBLE'],
    ['a name with a quote stays one identifier', { ad: 'X"Y', kolonlar: ['A'], online: false },
      'CREATE INDEX "HR"."X""Y"\n    ON "HR"."ORDER_LINE_TAB" ("A")'],
  ])('%s', (_ad, x, beklenen) => {
    expect(indeksKomutu(form(x))).toBe(beklenen);
  });

  it.each<[string, Partial<IndeksFormu>, boolean]>([
    ['columns chosen', { kolonlar: ['A'] }, true],
    ['only an expression', { ifade: 'A + 1' }, true],
    ['neither', { ifade: '  ' }, false],
    ['blank name', { ad: ' ', kolonlar: ['A'] }, false],
    ['no table yet', { tablo: '', kolonlar: ['A'] }, false],
  ])('runnable: %s', (_ad, x, beklenen) => {
    expect(indeksHazir(form(x))).toBe(beklenen);
  });
});
