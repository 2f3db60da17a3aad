import { describe, expect, it } from 'vitest';
import { tabloEksigi, tabloKomutu, uzunlukMetniGirdisi, YENI_KOLON, type TabloFormu, type TabloKolonu } from './tabloKomutu';

const kolon = (x: Partial<TabloKolonu>): TabloKolonu => ({ ...YENI_KOLON, ...x });
const form = (kolonlar: TabloKolonu[], x: Partial<TabloFormu> = {}): TabloFormu => ({ owner: 'HR', ad: 'CUSTOMERS_TAB', tablespace: '', pkAd: '', kolonlar, ...x });

describe('CREATE TABLE from the grid', () => {
  it('writes every kind of column, the default key name and no TABLESPACE line when blank', () => {
    const f = form([
      kolon({ ad: 'ID', tip: 'NUMBER', uzunluk: '12,2', pk: true, notNull: true }),
      kolon({ ad: 'CODE', tip: 'VARCHAR2', uzunluk: '100', birim: 'BYTE', pk: true, notNull: true }),
      kolon({ ad: 'FLAG', tip: 'CHAR', uzunluk: '1' }),
      kolon({ ad: '', tip: 'DATE', pk: true }),
      kolon({ ad: 'BALANCE', tip: 'NUMBER', varsayilan: ' 0 ', notNull: true }),
      kolon({ ad: 'BORN', tip: 'DATE', uzunluk: '' }),
    ]);
    expect(tabloKomutu(f)).toBe(
      'CREATE TABLE "HR"."CUSTOMERS_TAB" (\n' +
        '    "ID" NUMBER(12, 2) NOT NULL,\n' +
        '    "CODE" VARCHAR2(100 BYTE) NOT NULL,\n' +
        '    "FLAG" CHAR(1 CHAR),\n' +
        '    "BALANCE" NUMBER DEFAULT 0 NOT NULL,\n' +
        '    "BORN" DATE,\n' +
        '    CONSTRAINT "CUSTOMERS_PK" PRIMARY KEY ("ID", "CODE"))',
    );
  });

  it('a typed key name and a tablespace', () => {
    const f = form([kolon({ ad: 'ID', tip: 'NUMBER', pk: true })], { pkAd: 'CUST_KEY', tablespace: 'USERS' });
    expect(tabloKomutu(f)).toBe('CREATE TABLE "HR"."CUSTOMERS_TAB" (\n    "ID" NUMBER NOT NULL,\n    CONSTRAINT "CUST_KEY" PRIMARY KEY ("ID"))\n  TABLESPACE "USERS"');
  });

  it.each([
    ['12,2', 'NUMBER', '12,2'],
    ['99', 'NUMBER', '38'],
    ['99,3', 'NUMBER', '38,3'],
    ['40000', 'VARCHAR2', '32767'],
    ['1a0', 'CHAR', '10'],
  ])('length text %j for %s keeps %j', (metin, tip, beklenen) => {
    expect(uzunlukMetniGirdisi(metin, tip)).toBe(beklenen);
  });

  it.each<[string, TabloKolonu[], string, string | null, unknown[], boolean]>([
    ['no named column', [kolon({ ad: ' ' })], 'CUSTOMERS_TAB', 'tablo.kolon-yok', [], false],
    ['VARCHAR2 without length', [kolon({ ad: 'D', tip: 'DATE' }), kolon({ ad: 'NOTE' })], 'CUSTOMERS_TAB', 'tablo.uzunluk-zorunlu', ['NOTE', 'VARCHAR2'], false],
    ['a DATE needs none', [kolon({ ad: 'D', tip: 'DATE' })], 'CUSTOMERS_TAB', null, [], true],
    ['blank table name: nothing shown', [kolon({ ad: 'D', tip: 'DATE' })], '', null, [], false],
  ])('missing data: %s', (_ad, kolonlar, tablo, anahtar, argumanlar, hazir) => {
    const s = tabloEksigi(form(kolonlar, { ad: tablo }));
    expect(s.hazir).toBe(hazir);
    expect(s.eksik).toEqual(anahtar === null ? null : { anahtar, argumanlar });
  });
});
