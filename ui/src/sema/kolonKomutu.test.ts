import { describe, expect, it } from 'vitest';
import { kolonEksigi, kolonKomutu, olcekGirdisi, tipMetni, uzunlukGirdisi, type KolonFormu } from './kolonKomutu';

const form = (x: Partial<KolonFormu>): KolonFormu => ({
  owner: 'HR', tablo: 'EMPLOYEES', ad: 'NOTE', tip: 'VARCHAR2', uzunluk: '100', olcek: '', birim: 'CHAR',
  varsayilan: '', notNull: false, nullYaz: false, degistir: false, ...x,
});
const bas = 'ALTER TABLE "HR"."EMPLOYEES"\n    ';

describe('column add and modify', () => {
  it.each<[string, Partial<KolonFormu>, string]>([
    ['add with default and NOT NULL', { varsayilan: " 'x' ", notNull: true }, `${bas}ADD ("NOTE" VARCHAR2(100 CHAR) DEFAULT 'x' NOT NULL)`],
    ['add a NUMBER with a scale', { ad: 'PRICE', tip: 'NUMBER', uzunluk: '12', olcek: '2' }, `${bas}ADD ("PRICE" NUMBER(12, 2))`],
    ['a scale without precision is not written', { ad: 'N', tip: 'NUMBER', uzunluk: '', olcek: '2' }, `${bas}ADD ("N" NUMBER)`],
    ['RAW takes no unit', { tip: 'RAW', uzunluk: '16', birim: 'BYTE' }, `${bas}ADD ("NOTE" RAW(16))`],
    ['DATE takes no length', { tip: 'DATE', uzunluk: '7' }, `${bas}ADD ("NOTE" DATE)`],
    ['modify without the nullability box leaves it out', { degistir: true, notNull: true, nullYaz: false, birim: 'BYTE' },
      `${bas}MODIFY ("NOTE" VARCHAR2(100 BYTE))`],
    ['modify with the box: NOT NULL', { degistir: true, notNull: true, nullYaz: true }, `${bas}MODIFY ("NOTE" VARCHAR2(100 CHAR) NOT NULL)`],
    ['modify with the box: NULL', { degistir: true, notNull: false, nullYaz: true }, `${bas}MODIFY ("NOTE" VARCHAR2(100 CHAR) NULL)`],
  ])('%s', (_ad, x, beklenen) => {
    expect(kolonKomutu(form(x))).toBe(beklenen);
  });

  it.each<[string, Partial<KolonFormu>, string | null, boolean]>([
    ['VARCHAR2 without a length', { uzunluk: '' }, 'tablo.uzunluk-zorunlu', false],
    ['RAW without a length', { tip: 'RAW', uzunluk: '' }, 'tablo.uzunluk-zorunlu', false],
    ['CHAR may go without', { tip: 'CHAR', uzunluk: '' }, null, true],
    ['no name', { ad: '' }, null, false],
  ])('missing input: %s', (_ad, x, anahtar, hazir) => {
    const s = kolonEksigi(form(x));
    expect(s.hazir).toBe(hazir);
    expect(s.eksik?.anahtar ?? null).toBe(anahtar);
    if (anahtar) expect(s.eksik?.argumanlar).toEqual(['NOTE', x.tip ?? 'VARCHAR2']);
  });

  it.each([
    ['12a3', 'VARCHAR2', '123'],
    ['99', 'NUMBER', '38'],
    ['40000', 'VARCHAR2', '32767'],
    ['', 'NUMBER', ''],
  ])('length %j for %s keeps %j', (metin, tip, beklenen) => {
    expect(uzunlukGirdisi(metin, tip)).toBe(beklenen);
  });

  it.each([
    ['-2', '1', '-2'],
    ['2-', '2', '2'],
    ['x', '3', '3'],
    ['', '3', ''],
  ])('scale %j after %j keeps %j', (metin, onceki, beklenen) => {
    expect(olcekGirdisi(metin, onceki)).toBe(beklenen);
  });

  it('writes the type text', () => {
    expect(tipMetni('CHAR', '1', '', 'CHAR')).toBe('CHAR(1 CHAR)');
    expect(tipMetni('NCHAR', '5', '', 'BYTE')).toBe('NCHAR(5)');
    expect(tipMetni('CLOB', '5', '', 'BYTE')).toBe('CLOB');
  });
});
