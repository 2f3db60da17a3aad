import { describe, expect, it } from 'vitest';
import { alertTerimi, gecikmisJob, hataNo, jobSuz, sorunluJob, yerelDilim } from './jobMantik';

const JOBLAR = [
  { OWNER: 'SYS', JOB_NAME: 'B1', STATE: 'SCHEDULED', FAILURE_COUNT: '0' },
  { OWNER: 'SYS', JOB_NAME: 'KIRIK', STATE: 'BROKEN', FAILURE_COUNT: '0' },
  { OWNER: 'HR', JOB_NAME: 'isci', STATE: 'SCHEDULED', FAILURE_COUNT: '3' },
  { OWNER: 'HR', JOB_NAME: 'GECE', STATE: 'RUNNING', FAILURE_COUNT: 0 },
];
const adlar = (r: readonly Record<string, unknown>[]) => r.map((x) => `${String(x.OWNER)}.${String(x.JOB_NAME)}`);

describe('the Jobs filters', () => {
  it.each([
    ['', false, ['SYS.B1', 'SYS.KIRIK', 'HR.isci', 'HR.GECE']],
    ['sys.b', false, ['SYS.B1']],
    ['  SYS.B  ', false, ['SYS.B1']],
    // the state is part of what is searched
    ['running', false, ['HR.GECE']],
    ['İSCI', false, []],
    ['hr.ISCI', false, ['HR.isci']],
    ['', true, ['SYS.KIRIK', 'HR.isci']],
    ['sys', true, ['SYS.KIRIK']],
  ])('%j, failed only %s', (filtre, yalniz, beklenen) => {
    expect(adlar(jobSuz(JOBLAR, filtre, yalniz))).toEqual(beklenen);
  });

  it('folds case the same whatever the UI language', () => {
    const asil = String.prototype.toLocaleUpperCase;
    // a Turkish locale upper-cases "i" to "İ"; the filter must not depend on it
    String.prototype.toLocaleUpperCase = function (this: string) { return asil.call(this, 'tr-TR'); };
    try {
      // rows of their own, so that their text is folded under this locale
      const taze = JOBLAR.map((r) => ({ ...r }));
      expect(adlar(jobSuz(taze, 'sys.b1 scheduled', false))).toEqual(['SYS.B1']);
      expect(adlar(jobSuz(taze, 'hr.isci', false))).toEqual(['HR.isci']);
    } finally {
      String.prototype.toLocaleUpperCase = asil;
    }
  });
});

describe('problem and late jobs', () => {
  it.each([
    [{ STATE: 'BROKEN', FAILURE_COUNT: '0' }, true],
    [{ STATE: 'SCHEDULED', FAILURE_COUNT: '2' }, true],
    [{ STATE: 'SCHEDULED', FAILURE_COUNT: '0' }, false],
    [{ STATE: 'DISABLED' }, false],
  ])('%j is a problem: %s', (r, beklenen) => expect(sorunluJob(r)).toBe(beklenen));

  it.each([[{ GECIKMIS: '1' }, true], [{ GECIKMIS: 1 }, true], [{ GECIKMIS: '0' }, false], [{}, false]])('%j late: %s', (r, beklenen) => {
    expect(gecikmisJob(r)).toBe(beklenen);
  });
});

describe('the term the alert log is searched for', () => {
  it.each([
    [[{ BILGI: 'ORA-06512: at line 1' }, { BILGI: 'ORA-01555: snapshot too old' }], 'ORA-06512'],
    [[{ BILGI: '' }, { BILGI: 'x\nORA-01555: snapshot too old' }], 'ORA-01555'],
    [[{ BILGI: 'ORA-1555 short' }, {}], 'RAPOR'],
    [[], 'RAPOR'],
  ])('%j', (calismalar, beklenen) => expect(alertTerimi(calismalar, 'RAPOR')).toBe(beklenen));
});

describe('a run\'s error number and the server time note', () => {
  it.each([[{ HATA_NO: '1555' }, '1555'], [{ HATA_NO: '0' }, ''], [{ HATA_NO: 0 }, ''], [{}, ''], [{ HATA_NO: 'x' }, '']])('%j', (r, beklenen) => {
    expect(hataNo(r)).toBe(beklenen);
  });
  it.each([[180, '+03:00'], [0, '+00:00'], [-330, '-05:30']])('%d minutes', (dk, beklenen) => expect(yerelDilim(dk)).toBe(beklenen));
});
