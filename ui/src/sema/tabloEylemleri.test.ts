import { describe, expect, it } from 'vitest';
import { kolonKomutu } from './kolonKomutu';
import { kolonSatirindan } from './tabloEylemleri';

describe('a described column as the column dialog starts from it', () => {
  it.each<[string, Record<string, unknown>, ReturnType<typeof kolonSatirindan>]>([
    ['VARCHAR2 in characters, with a default', { COLUMN_NAME: 'NOTE', DATA_TYPE: 'VARCHAR2', DATA_LENGTH: 400, CHAR_LENGTH: 100, CHAR_USED: 'C', NULLABLE: 'N', DATA_DEFAULT: "'n/a'\n" },
      { ad: 'NOTE', tip: 'VARCHAR2', uzunluk: '100', olcek: '', birim: 'CHAR', varsayilan: "'n/a'", notNull: true }],
    ['VARCHAR2 in bytes', { COLUMN_NAME: 'CODE', DATA_TYPE: 'VARCHAR2', DATA_LENGTH: 20, CHAR_LENGTH: 20, CHAR_USED: 'B', NULLABLE: 'Y', DATA_DEFAULT: null },
      { ad: 'CODE', tip: 'VARCHAR2', uzunluk: '20', olcek: '', birim: 'BYTE', varsayilan: '', notNull: false }],
    ['NUMBER with precision and scale', { COLUMN_NAME: 'SALARY', DATA_TYPE: 'NUMBER', DATA_PRECISION: '8', DATA_SCALE: '2', NULLABLE: 'Y' },
      { ad: 'SALARY', tip: 'NUMBER', uzunluk: '8', olcek: '2', birim: 'CHAR', varsayilan: '', notNull: false }],
    ['NUMBER without precision keeps no scale', { COLUMN_NAME: 'N', DATA_TYPE: 'NUMBER', DATA_PRECISION: null, DATA_SCALE: null, NULLABLE: 'Y' },
      { ad: 'N', tip: 'NUMBER', uzunluk: '', olcek: '', birim: 'CHAR', varsayilan: '', notNull: false }],
    ['RAW by its byte length', { COLUMN_NAME: 'H', DATA_TYPE: 'RAW', DATA_LENGTH: 16, NULLABLE: 'Y' },
      { ad: 'H', tip: 'RAW', uzunluk: '16', olcek: '', birim: 'CHAR', varsayilan: '', notNull: false }],
    ['a type of its own', { COLUMN_NAME: 'T', DATA_TYPE: 'TIMESTAMP(6) WITH TIME ZONE', NULLABLE: 'Y' },
      { ad: 'T', tip: 'TIMESTAMP(6) WITH TIME ZONE', uzunluk: '', olcek: '', birim: 'CHAR', varsayilan: '', notNull: false }],
  ])('%s', (_ad, satir, beklenen) => {
    expect(kolonSatirindan(satir)).toEqual(beklenen);
  });

  it('a modify written from it without the nullability box keeps the column as it is', () => {
    const k = kolonSatirindan({ COLUMN_NAME: 'SALARY', DATA_TYPE: 'NUMBER', DATA_PRECISION: '8', DATA_SCALE: '2', NULLABLE: 'N' });
    const f = { owner: 'HR', tablo: 'EMPLOYEES', nullYaz: false, degistir: true, ...k, uzunluk: '10', olcek: k.olcek ?? '', birim: k.birim ?? 'CHAR', varsayilan: k.varsayilan ?? '', notNull: k.notNull ?? false };
    expect(kolonKomutu(f)).toBe('ALTER TABLE "HR"."EMPLOYEES"\n    MODIFY ("SALARY" NUMBER(10, 2))');
  });
});
