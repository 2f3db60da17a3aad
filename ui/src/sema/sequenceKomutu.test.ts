import { describe, expect, it } from 'vitest';
import { satirdanForm, sayiGirdisi, sequenceKomutu, VARSAYILAN_MAX, YENI_SEQUENCE, type SequenceFormu } from './sequenceKomutu';

const form = (x: Partial<SequenceFormu> = {}): SequenceFormu => ({ ...YENI_SEQUENCE, owner: 'HR', ad: 'S1', ...x });
const ortak = '    INCREMENT BY 1\n    MINVALUE 1\n    NOMAXVALUE';

describe('CREATE and ALTER SEQUENCE', () => {
  it.each<[string, Partial<SequenceFormu>, boolean, string]>([
    ['create with the defaults', {}, false,
      'CREATE SEQUENCE "HR"."S1"\n    START WITH 1\n    INCREMENT BY 1\n    MINVALUE 1\n    NOMAXVALUE\n    CACHE 20\n    NOCYCLE\n    NOORDER'],
    ['cache 0 is NOCACHE, blanks are NO…VALUE', { cache: '0', min: '', max: ' ', cycle: true, order: true, baslangic: '' }, false,
      'CREATE SEQUENCE "HR"."S1"\n    INCREMENT BY 1\n    NOMINVALUE\n    NOMAXVALUE\n    NOCACHE\n    CYCLE\n    ORDER'],
    ['change without RESTART has no start, whatever the field holds', { baslangic: '500' }, true,
      `ALTER SEQUENCE "HR"."S1"\n${ortak}\n    CACHE 20\n    NOCYCLE\n    NOORDER`],
    ['change with RESTART ends with the start', { baslangic: '500', yenidenBaslat: true, cache: '' }, true,
      `ALTER SEQUENCE "HR"."S1"\n${ortak}\n    NOCACHE\n    NOCYCLE\n    NOORDER\n    RESTART START WITH 500`],
    ['RESTART with a blank start writes no start', { baslangic: ' ', yenidenBaslat: true }, true,
      `ALTER SEQUENCE "HR"."S1"\n${ortak}\n    CACHE 20\n    NOCYCLE\n    NOORDER`],
  ])('%s', (_ad, x, degistir, beklenen) => {
    expect(sequenceKomutu(form(x), degistir)).toBe(beklenen);
  });

  const satir = (max: string) => ({ MIN_VALUE: '1', MAX_VALUE: max, INCREMENT_BY: '5', CYCLE_FLAG: 'Y', ORDER_FLAG: 'N', CACHE_SIZE: '0', LAST_NUMBER: '41' });

  it('fills the change form from the dictionary row', () => {
    expect(satirdanForm(satir('1000'), form())).toEqual(form({ artis: '5', min: '1', max: '1000', cache: '0', cycle: true, order: false, baslangic: '41' }));
  });

  it.each([
    ['the default 28-digit maximum is left for NOMAXVALUE', VARSAYILAN_MAX, ''],
    ['a 20-digit maximum of the user stays', '12345678901234567890', '12345678901234567890'],
    ['a 27-digit maximum stays', '9'.repeat(27), '9'.repeat(27)],
  ])('%s', (_ad, max, beklenen) => {
    const f = satirdanForm(satir(max), form());
    expect(f.max).toBe(beklenen);
    expect(sequenceKomutu(f, true)).toContain(beklenen === '' ? 'NOMAXVALUE' : `MAXVALUE ${beklenen}`);
  });

  it('an empty row member takes the field default', () => {
    const f = satirdanForm({ MIN_VALUE: null, MAX_VALUE: null }, form());
    expect([f.artis, f.cache, f.baslangic, f.min, f.max]).toEqual(['1', '0', '1', '', '']);
  });

  it.each([
    ['a letter leaves the field unchanged', '12a', '12', '12'],
    ['a letter alone', 'x', '7', '7'],
    ['a minus and digits', '-5', '', '-5'],
    ['a minus inside', '5-5', '5', '5'],
    ['emptied', '', '5', ''],
  ])('%s', (_ad, metin, onceki, beklenen) => {
    expect(sayiGirdisi(metin, onceki)).toBe(beklenen);
  });
});
