import { describe, expect, it, vi } from 'vitest';
import { kestirimDenetle, type KestirimOrtami } from './kestirimDenetimi';

function ortam(olc: KestirimOrtami['olc']) {
  const o: KestirimOrtami = { olc: vi.fn(olc), sor: vi.fn(async () => ({ tur: 'vazgec' as const })) };
  return o;
}

describe('estimate check before a run', () => {
  it.each([
    ['a statement without a target table is not measured', 'SELECT * FROM emp', async () => ({ mb: 5000, satir: 1 }), false],
    ['a table below 1000 MB runs at once', 'CREATE INDEX ix ON emp (a)', async () => ({ mb: 999, satir: 1 }), true],
    ['a failing size request counts as 0 MB', 'CREATE INDEX ix ON emp (a)', async () => Promise.reject(new Error('ORA-03113')), true],
    ['a size given as null counts as 0 MB', 'CREATE INDEX ix ON emp (a)', async () => ({ mb: null, satir: null }), true],
  ])('%s', async (_ad, sql, olc, olculur) => {
    const o = ortam(olc);
    expect(await kestirimDenetle(sql, o)).toEqual({ tur: 'calistir', sql });
    expect(o.olc).toHaveBeenCalledTimes(olculur ? 1 : 0);
    expect(o.sor).not.toHaveBeenCalled();
  });

  it('asks the owner and table of the statement, and opens the dialog for a big one', async () => {
    const o = ortam(async () => ({ mb: 2048, satir: 1234567 }));
    const sql = 'create index ix on hr.employees (last_name)';
    expect(await kestirimDenetle(sql, o)).toEqual({ tur: 'vazgec' });
    expect(o.olc).toHaveBeenCalledWith('HR', 'EMPLOYEES');
    expect(o.sor).toHaveBeenCalledWith(expect.objectContaining({ sql, tablo: 'HR.EMPLOYEES', mb: 2048, satir: 1234567 }));
    const o2 = ortam(async () => ({ mb: 2048, satir: 0 }));
    await kestirimDenetle('ALTER TABLE emp MOVE', o2);
    expect(o2.sor).toHaveBeenCalledWith(expect.objectContaining({ tablo: 'EMP' }));
  });
});
