import { describe, expect, it } from 'vitest';
import { kosulYaz, tetikleyiciHazir, tetikleyiciKomutu, tetikleyiciOnizlemesi, type Olay, type TetikleyiciFormu } from './tetikleyiciKomutu';

const form = (x: Partial<TetikleyiciFormu>): TetikleyiciFormu => ({
  owner: 'HR', tabloOwner: null, tablo: 'EMPLOYEES', ad: 'EMPLOYEES_TRG1', zamanlama: 'BEFORE',
  olaylar: new Set<Olay>(['INSERT']), satirDuzeyi: true, updateKolonlari: [], kosul: '', ...x,
});
const govde = 'BEGIN\n    NULL;\nEND;';

describe('CREATE TRIGGER', () => {
  it.each<[string, Partial<TetikleyiciFormu>, string]>([
    ['DELETE then INSERT is written INSERT OR DELETE', { olaylar: new Set<Olay>(['DELETE', 'INSERT']) },
      `CREATE TRIGGER "HR"."EMPLOYEES_TRG1"\n    BEFORE INSERT OR DELETE ON "HR"."EMPLOYEES"\n    FOR EACH ROW\n${govde}`],
    ['UPDATE OF the chosen columns, a statement trigger', { zamanlama: 'AFTER', olaylar: new Set<Olay>(['UPDATE']), updateKolonlari: ['SALARY', 'JOB_ID'], satirDuzeyi: false },
      `CREATE TRIGGER "HR"."EMPLOYEES_TRG1"\n    AFTER UPDATE OF "SALARY", "JOB_ID" ON "HR"."EMPLOYEES"\n${govde}`],
    ['the WHEN condition with the colon prefixes removed', { kosul: ' :NEW.salary > : old .salary ' },
      `CREATE TRIGGER "HR"."EMPLOYEES_TRG1"\n    BEFORE INSERT ON "HR"."EMPLOYEES"\n    FOR EACH ROW\n    WHEN (new.salary > old.salary)\n${govde}`],
    ['a statement trigger has no WHEN', { satirDuzeyi: false, kosul: 'new.x = 1' },
      `CREATE TRIGGER "HR"."EMPLOYEES_TRG1"\n    BEFORE INSERT ON "HR"."EMPLOYEES"\n${govde}`],
    ['INSTEAD OF is row level and has no WHEN', { zamanlama: 'INSTEAD OF', satirDuzeyi: false, kosul: 'new.x = 1', tablo: 'EMP_V' },
      `CREATE TRIGGER "HR"."EMPLOYEES_TRG1"\n    INSTEAD OF INSERT ON "HR"."EMP_V"\n    FOR EACH ROW\n${govde}`],
    ['the table of another owner', { tabloOwner: 'SCOTT', tablo: 'EMP' },
      `CREATE TRIGGER "HR"."EMPLOYEES_TRG1"\n    BEFORE INSERT ON "SCOTT"."EMP"\n    FOR EACH ROW\n${govde}`],
  ])('%s', (_ad, x, beklenen) => {
    expect(tetikleyiciKomutu(form(x))).toBe(beklenen);
  });

  it('the preview ends in a "/" line the statement does not have', () => {
    expect(tetikleyiciOnizlemesi(form({}))).toBe(`${tetikleyiciKomutu(form({}))}\n/`);
    expect(tetikleyiciKomutu(form({}))).not.toMatch(/\/\s*$/);
  });

  it.each([
    [':NEW.a', 'new.a'],
    [':old.b', 'old.b'],
    [': New .c', 'new.c'],
    ['news.x = :newer', 'news.x = :newer'],
  ])('condition %j is written %j', (kosul, beklenen) => {
    expect(kosulYaz(kosul)).toBe(beklenen);
  });

  it.each<[string, Partial<TetikleyiciFormu>, boolean]>([
    ['complete', {}, true],
    ['no event', { olaylar: new Set<Olay>() }, false],
    ['no table', { tablo: ' ' }, false],
    ['no name', { ad: '' }, false],
  ])('runnable: %s', (_ad, x, beklenen) => {
    expect(tetikleyiciHazir(form(x))).toBe(beklenen);
  });
});
