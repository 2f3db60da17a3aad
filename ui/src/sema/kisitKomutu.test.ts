import { describe, expect, it } from 'vitest';
import { birincilAnahtarKolonlari, kisitEksigi, kisitKomutu, refTabloAdaylari, refTabloCoz, type KisitFormu } from './kisitKomutu';

const form = (x: Partial<KisitFormu>): KisitFormu => ({
  owner: 'HR', tablo: 'ORDER_LINE_TAB', ad: 'ORDER_LINE_PK', tur: 'P', kolonlar: ['ORDER_ID', 'LINE_NO'],
  refTablo: '', refKolonlar: [], silme: '', kosul: '', novalidate: false, ...x,
});
const bas = 'ALTER TABLE "HR"."ORDER_LINE_TAB"\n    ADD CONSTRAINT';

describe('ALTER TABLE ADD CONSTRAINT', () => {
  it.each<[string, Partial<KisitFormu>, string]>([
    ['primary key', {}, `${bas} "ORDER_LINE_PK" PRIMARY KEY ("ORDER_ID", "LINE_NO")`],
    ['unique', { tur: 'U', ad: 'ORDER_LINE_UK1', kolonlar: ['SKU'] }, `${bas} "ORDER_LINE_UK1" UNIQUE ("SKU")`],
    ['check, trimmed, ENABLE NOVALIDATE', { tur: 'C', ad: 'ORDER_LINE_CHK1', kosul: ' qty > 0 ', novalidate: true },
      `${bas} "ORDER_LINE_CHK1" CHECK (qty > 0)\n        ENABLE NOVALIDATE`],
    ['foreign key to a table of the dialog owner', { tur: 'R', ad: 'ORDER_LINE_FK1', kolonlar: ['ORDER_ID'], refTablo: 'orders', refKolonlar: ['ID'] },
      `${bas} "ORDER_LINE_FK1" FOREIGN KEY ("ORDER_ID")\n        REFERENCES "HR"."ORDERS" ("ID")`],
    ['foreign key to a table whose name holds a semicolon', { tur: 'R', ad: 'FK', kolonlar: ['A'], refTablo: 'HR.T;X', refKolonlar: ['ID'] },
      `${bas} "FK" FOREIGN KEY ("A")\n        REFERENCES "HR"."T;X" ("ID")`],
    ['foreign key to another owner, with a delete rule', { tur: 'R', ad: 'FK', kolonlar: ['A', 'B'], refTablo: 'scott . dept', refKolonlar: ['X', 'Y'], silme: 'SET NULL' },
      `${bas} "FK" FOREIGN KEY ("A", "B")\n        REFERENCES "SCOTT"."DEPT" ("X", "Y")\n        ON DELETE SET NULL`],
  ])('%s', (_ad, x, beklenen) => {
    expect(kisitKomutu(form(x))).toBe(beklenen);
  });

  it.each<[string, Partial<KisitFormu>, string | null, unknown[], boolean]>([
    ['complete primary key', {}, null, [], true],
    ['blank name: nothing shown, not runnable', { ad: ' ' }, null, [], false],
    ['check without condition', { tur: 'C', kosul: '  ' }, 'kisit.kosul-bos', [], false],
    ['check needs no columns', { tur: 'C', kosul: 'a > 0', kolonlar: [] }, null, [], true],
    ['no columns', { kolonlar: [] }, 'indeks.kolon-secilmedi', [], false],
    ['foreign key without referenced columns', { tur: 'R', refTablo: 'DEPT' }, 'kisit.ref-secilmedi', [], false],
    ['two key columns against one referenced column', { tur: 'R', refTablo: 'DEPT', refKolonlar: ['ID'] }, 'kisit.ref-kolon-sayisi', [2, 1], false],
  ])('missing input: %s', (_ad, x, anahtar, argumanlar, hazir) => {
    const s = kisitEksigi(form(x));
    expect(s.hazir).toBe(hazir);
    expect(s.eksik).toEqual(anahtar === null ? null : { anahtar, argumanlar });
  });

  it.each([
    ['', null],
    ['  ', null],
    ['dept', { owner: 'HR', tablo: 'DEPT' }],
    ['scott.emp', { owner: 'SCOTT', tablo: 'EMP' }],
    // The typed name is the name: nothing is replaced, a quoted part keeps its case and dots, and
    // only a part that could stand unquoted is upper-cased.
    ['a b.c-d', { owner: 'a b', tablo: 'c-d' }],
    ['HR.T;X', { owner: 'HR', tablo: 'T;X' }],
    ['hr . "t;x"', { owner: 'HR', tablo: 't;x' }],
    ['"my.schema"."Dept.Old"', { owner: 'my.schema', tablo: 'Dept.Old' }],
    ["o'brien", { owner: 'HR', tablo: "o'brien" }],
    ['hr.MixedCase', { owner: 'HR', tablo: 'MIXEDCASE' }],
    ['çalışan_İş', { owner: 'HR', tablo: 'ÇALIŞAN_İŞ' }],
  ])('referenced table %j', (metin, beklenen) => {
    expect(refTabloCoz(metin, 'HR')).toEqual(beklenen);
  });

  it.each([
    ['dept', [{ owner: 'HR', tablo: 'DEPT' }, { owner: 'HR', tablo: 'dept' }]],
    ['DEPT', [{ owner: 'HR', tablo: 'DEPT' }]],
    ['HR.MixedCase', [{ owner: 'HR', tablo: 'MIXEDCASE' }, { owner: 'HR', tablo: 'MixedCase' }]],
    ['HR."MixedCase"', [{ owner: 'HR', tablo: 'MixedCase' }]],
    ["a'b", [{ owner: 'HR', tablo: "a'b" }]],
    ['çalışan_İş', [{ owner: 'HR', tablo: 'ÇALIŞAN_İŞ' }, { owner: 'HR', tablo: 'çalışan_İş' }]],
    ['  ', []],
  ])('tables %j may name, in lookup order', (metin, beklenen) => {
    expect(refTabloAdaylari(metin, 'HR')).toEqual(beklenen);
  });

  it.each([
    ['the name the tree shows', 'HR.MixedCase', 'MixedCase'],
    ['a name only quotes can hold', "HR.a'b", "a'b"],
    ['Turkish letters in both cases', 'çalışan_İş', 'çalışan_İş'],
  ])('REFERENCES names the table the lookup found, as the dictionary holds it: %s', (_ad, yazilan, tablo) => {
    // the lookup found the last candidate: the name as typed
    const bulunan = refTabloAdaylari(yazilan, 'HR').at(-1);
    expect(kisitKomutu(form({ tur: 'R', ad: 'FK', kolonlar: ['A'], refTablo: yazilan, refHedef: bulunan, refKolonlar: ['ID'] }))).toBe(
      `${bas} "FK" FOREIGN KEY ("A")\n        REFERENCES "HR"."${tablo}" ("ID")`,
    );
  });

  it('preselects the primary-key columns in key order, only those the table lists', () => {
    const kisitlar = [
      { CONSTRAINT_TYPE: 'U', KOLONLAR: 'CODE' },
      { CONSTRAINT_TYPE: 'P', KOLONLAR: 'REGION, ID , GONE' },
    ];
    expect(birincilAnahtarKolonlari(['ID', 'CODE', 'REGION'], kisitlar)).toEqual(['REGION', 'ID']);
    expect(birincilAnahtarKolonlari(['ID'], [{ CONSTRAINT_TYPE: 'U', KOLONLAR: 'ID' }])).toEqual([]);
  });
});
