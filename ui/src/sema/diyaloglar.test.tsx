// @vitest-environment jsdom
import { act, type ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { TabloTanimi } from '../api/komutlar';
import { elSaatiOlustur, type ElSaati } from '../test/elSaati';
import { bekleyenleriIlerlet, sahteKopruOlustur } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let saat: ElSaati;

beforeEach(async () => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  (await import('../cerceve/kopru')).kopruAyarla(sahteKopruOlustur('main'));
  await import('../cerceve/cekirdek');
  saat = elSaatiOlustur();
  kap = document.body.appendChild(document.createElement('div'));
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  document.body.innerHTML = '';
});

const bul = <T extends HTMLElement = HTMLElement>(s: string) => document.querySelector<T>(s);
const ifade = () => bul('.sema-ifade')?.textContent ?? '';
const calistirDugmesi = () => bul<HTMLButtonElement>('.sema-calistir')!;
const tikla = (s: string) => act(() => bul(s)!.click());
function yaz(s: string, deger: string) {
  const e = bul<HTMLInputElement>(s)!;
  const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    ayarla.call(e, deger);
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
function sec(s: string, deger: string) {
  const e = bul<HTMLSelectElement>(s)!;
  act(() => {
    e.value = deger;
    e.dispatchEvent(new Event('change', { bubbles: true }));
  });
}
const ilerlet = () => act(() => bekleyenleriIlerlet());
const ciz = (el: ReactElement) => act(() => kok.render(el));

function tanim(kolonlar: string[], x: Partial<TabloTanimi> = {}): TabloTanimi {
  return {
    kolonlar: kolonlar.map((k) => ({ COLUMN_NAME: k })), kisitlar: [], indeksler: [], triggerlar: [], grantlar: [],
    istatistik: null, segment: null, partitionOzet: null, partitionlar: [], ...x,
  };
}

interface Kayit {
  calistirilan: string[];
  okunan: string[];
  tamam: string[];
  kapandi: number;
}
function ortak(k: Kayit, tablolar: Record<string, TabloTanimi> = {}) {
  return {
    baglanti: 'yerel', owner: 'HR', prodMu: false,
    kapat: () => void k.kapandi++,
    tamam: (s: string) => void k.tamam.push(s),
    calistir: (_b: string, sql: string) => (k.calistirilan.push(sql), Promise.resolve('ok')),
    tabloGetir: (_b: string, o: string, t: string) => {
      k.okunan.push(`${o}.${t}`);
      const x = tablolar[`${o}.${t}`];
      return x ? Promise.resolve(x) : Promise.reject(new Error('ORA-00942: table or view does not exist'));
    },
  };
}
const yeniKayit = (): Kayit => ({ calistirilan: [], okunan: [], tamam: [], kapandi: 0 });

describe('index dialog from the tree', () => {
  it('loads the typed table on Enter, proposes the next free name and runs the chosen columns in order', async () => {
    const { IndeksDiyalogu } = await import('./IndeksDiyalogu');
    const k = yeniKayit();
    const tablolar = { 'HR.ORDER_LINE_TAB': tanim(['ID', 'QTY', 'SKU'], { indeksler: [{ INDEX_NAME: 'ORDER_LINE_IX1' }] }) };
    ciz(<IndeksDiyalogu {...ortak(k, tablolar)} ownerlar={['SCOTT']} ownerDegisti={() => undefined} />);
    expect([...document.querySelectorAll('.sema-owner option')].map((o) => o.textContent)).toEqual(['HR', 'SCOTT']);
    yaz('.indeks-tablo', 'order line tab');
    expect(bul<HTMLInputElement>('.indeks-tablo')!.value).toBe('ORDER_LINE_TAB');
    act(() => bul('.indeks-tablo')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
    await ilerlet();
    expect(k.okunan).toEqual(['HR.ORDER_LINE_TAB']);
    expect(bul<HTMLInputElement>('.indeks-ad')!.value).toBe('ORDER_LINE_IX2');
    expect(calistirDugmesi().disabled).toBe(true);
    tikla('[data-kolon="SKU"]');
    tikla('[data-kolon="ID"]');
    expect(ifade()).toBe('CREATE INDEX "HR"."ORDER_LINE_IX2"\n    ON "HR"."ORDER_LINE_TAB" ("SKU", "ID")\n  ONLINE');
    tikla('.sema-calistir');
    await ilerlet();
    expect(k.calistirilan).toEqual([ifade()]);
    expect(k.tamam).toEqual(['ok']);
  });

  it('a failing load shows its error and leaves no table', async () => {
    const { IndeksDiyalogu } = await import('./IndeksDiyalogu');
    const k = yeniKayit();
    ciz(<IndeksDiyalogu {...ortak(k)} />);
    yaz('.indeks-tablo', 'NOPE');
    tikla('.indeks-kolonlari-getir');
    await ilerlet();
    expect(bul('.sema-yukleme-hatasi')?.textContent).toContain('ORA-00942');
    expect(bul('.sema-hedef')?.textContent).toBe('HR.…');
  });
});

describe('constraint dialog', () => {
  const tablolar = {
    'HR.ORDERS': tanim(['REGION', 'ID', 'NOTE'], { kisitlar: [{ CONSTRAINT_TYPE: 'P', KOLONLAR: 'REGION,ID' }] }),
    'HR.NOTES': tanim([]),
  };

  it('looks the referenced table up 400 ms after the last change and preselects its primary key', async () => {
    const { KisitDiyalogu } = await import('./KisitDiyalogu');
    const k = yeniKayit();
    ciz(<KisitDiyalogu {...ortak(k, tablolar)} tablo="ORDER_LINE_TAB" kolonlar={['ORDER_REGION', 'ORDER_ID']} kullanilan={['ORDER_LINE_FK1']} tur="R" saat={saat} />);
    expect(bul<HTMLInputElement>('.kisit-ad')!.value).toBe('ORDER_LINE_FK2');
    tikla('[data-kolon="ORDER_REGION"]');
    tikla('[data-kolon="ORDER_ID"]');
    yaz('.kisit-ref-tablo', 'ord');
    saat.ilerlet(399);
    yaz('.kisit-ref-tablo', 'orders');
    saat.ilerlet(399);
    expect(k.okunan).toEqual([]);
    saat.ilerlet(1);
    await ilerlet();
    expect(k.okunan).toEqual(['HR.ORDERS']);
    expect([...document.querySelectorAll('.kisit-ref-kolonlar [data-sira-kolon]')].map((x) => x.getAttribute('data-sira-kolon'))).toEqual(['REGION', 'ID']);
    expect(ifade()).toContain('REFERENCES "HR"."ORDERS" ("REGION", "ID")');
    expect(calistirDugmesi().disabled).toBe(false);
    tikla('.kisit-ref-kolonlar [data-kolon="ID"]');
    expect(bul('.sema-eksik')?.textContent).toBe('2 key columns but 1 referenced columns');
    expect(calistirDugmesi().disabled).toBe(true);
  });

  it.each([
    ['a table without columns', 'notes', 'notes'],
    ['a failing lookup', 'scott.x', 'scott.x'],
  ])('%s shows the not-found text', async (_ad, yazilan, gorunen) => {
    const { KisitDiyalogu } = await import('./KisitDiyalogu');
    const k = yeniKayit();
    ciz(<KisitDiyalogu {...ortak(k, tablolar)} tablo="T" kolonlar={['A']} tur="R" saat={saat} />);
    yaz('.kisit-ref-tablo', yazilan);
    saat.ilerlet(400);
    await ilerlet();
    expect(bul('.kisit-ref-bulunamadi')?.textContent).toBe(`Table not found or without columns: ${gorunen}`);
  });

  it.each([
    ['the name the tree shows, unquoted', 'HR.MixedCase', ['HR.MIXEDCASE', 'HR.MixedCase'], 'MixedCase'],
    ['the same name quoted', 'HR."MixedCase"', ['HR.MixedCase'], 'MixedCase'],
    ['a name only quotes can hold', "a'b", ["HR.a'b"], "a'b"],
    ['Turkish letters of both cases', 'çalışan_İş', ['HR.ÇALIŞAN_İŞ', 'HR.çalışan_İş'], 'çalışan_İş'],
  ])('a table typed as %s is referenced by its own name', async (_ad, yazilan, okunan, tablo) => {
    const { KisitDiyalogu } = await import('./KisitDiyalogu');
    const k = yeniKayit();
    const tanimli = { ...tablolar, 'HR.MixedCase': tanim(['ID']), "HR.a'b": tanim(['ID']), 'HR.çalışan_İş': tanim(['ID']) };
    ciz(<KisitDiyalogu {...ortak(k, tanimli)} tablo="T" kolonlar={['A']} tur="R" saat={saat} />);
    tikla('[data-kolon="A"]');
    yaz('.kisit-ref-tablo', yazilan);
    saat.ilerlet(400);
    await ilerlet();
    expect(k.okunan).toEqual(okunan);
    tikla('.kisit-ref-kolonlar [data-kolon="ID"]');
    expect(ifade()).toContain(`REFERENCES "HR"."${tablo}" ("ID")`);
  });

  it('a new type brings that type\'s name', async () => {
    const { KisitDiyalogu } = await import('./KisitDiyalogu');
    ciz(<KisitDiyalogu {...ortak(yeniKayit())} tablo="ORDER_LINE_TAB" kolonlar={['A']} kullanilan={['ORDER_LINE_PK']} saat={saat} />);
    expect(bul<HTMLInputElement>('.kisit-ad')!.value).toBe('ORDER_LINE_PK1');
    sec('.kisit-tur', 'C');
    expect(bul<HTMLInputElement>('.kisit-ad')!.value).toBe('ORDER_LINE_CHK1');
    expect(bul('.sema-eksik')?.textContent).toBe('Write the condition');
  });
});

describe('trigger, table and sequence dialogs open what they made', () => {
  it('the trigger dialog opens the new trigger\'s source after success', async () => {
    const { TetikleyiciDiyalogu } = await import('./TetikleyiciDiyalogu');
    const k = yeniKayit();
    const acilan: string[] = [];
    ciz(<TetikleyiciDiyalogu {...ortak(k)} tablo="EMPLOYEES" kolonlar={['SALARY']} kaynakAc={(o, t, a) => acilan.push(`${o}.${t}.${a}`)} />);
    expect(bul('.sema-ifade')?.textContent?.endsWith('END;\n/')).toBe(true);
    tikla('.sema-calistir');
    await ilerlet();
    expect(k.calistirilan[0].endsWith('END;')).toBe(true);
    expect(acilan).toEqual(['HR.TRIGGER.EMPLOYEES_TRG1']);
  });

  it('the table dialog opens the new table; PK ticks and locks NOT NULL', async () => {
    const { TabloOlusturDiyalogu } = await import('./TabloOlusturDiyalogu');
    const k = yeniKayit();
    const acilan: string[] = [];
    ciz(<TabloOlusturDiyalogu {...ortak(k)} tabloAc={(o, a) => acilan.push(`${o}.${a}`)} />);
    expect(bul<HTMLButtonElement>('.tablo-kolon-cikar')!.disabled).toBe(true);
    yaz('.tablo-ad', 'customers_tab');
    yaz('.tablo-k-ad', 'id');
    sec('.tablo-k-tip', 'NUMBER');
    yaz('.tablo-k-uzunluk', '99');
    expect(bul<HTMLInputElement>('.tablo-k-uzunluk')!.value).toBe('38');
    tikla('.tablo-k-pk');
    expect(bul<HTMLInputElement>('.tablo-k-notnull')!.checked).toBe(true);
    expect(bul<HTMLInputElement>('.tablo-k-notnull')!.disabled).toBe(true);
    expect(bul<HTMLInputElement>('.tablo-pk-ad')!.placeholder).toBe('CUSTOMERS_PK');
    sec('.tablo-k-tip', 'DATE');
    expect(bul<HTMLInputElement>('.tablo-k-uzunluk')!.disabled).toBe(true);
    expect(bul<HTMLInputElement>('.tablo-k-uzunluk')!.title).toBe('DATE takes no length');
    tikla('.sema-calistir');
    await ilerlet();
    expect(k.calistirilan).toEqual(['CREATE TABLE "HR"."CUSTOMERS_TAB" (\n    "ID" DATE NOT NULL,\n    CONSTRAINT "CUSTOMERS_PK" PRIMARY KEY ("ID"))']);
    expect(acilan).toEqual(['HR.CUSTOMERS_TAB']);
  });

  it('the sequence dialog in change mode fills the form and restarts only when asked', async () => {
    const { SequenceDiyalogu } = await import('./SequenceDiyalogu');
    const k = yeniKayit();
    let coz: (s: Record<string, unknown> | null) => void = () => undefined;
    const acilan: string[] = [];
    ciz(
      <SequenceDiyalogu {...ortak(k)} ad="S1" kaynakAc={(o, t, a) => acilan.push(`${o}.${t}.${a}`)}
        sequenceOku={() => new Promise((c) => (coz = c))} />,
    );
    expect(bul('.sema-hedef')?.textContent).toBe('HR · reading the sequence…');
    expect(calistirDugmesi().disabled).toBe(true);
    await act(async () => coz({ MIN_VALUE: '1', MAX_VALUE: '9'.repeat(28), INCREMENT_BY: '1', CYCLE_FLAG: 'N', ORDER_FLAG: 'N', CACHE_SIZE: '20', LAST_NUMBER: '21' }));
    expect(bul('.sema-hedef')?.textContent).toBe('HR · Last value: 21');
    expect(bul<HTMLInputElement>('.sequence-baslangic')!.disabled).toBe(true);
    expect(ifade()).not.toContain('RESTART');
    expect(ifade()).toContain('NOMAXVALUE');
    yaz('.sequence-cache', '2x');
    expect(bul<HTMLInputElement>('.sequence-cache')!.value).toBe('20');
    tikla('.sequence-yeniden');
    yaz('.sequence-baslangic', '100');
    expect(ifade().split('\n').pop()).toBe('    RESTART START WITH 100');
    tikla('.sema-calistir');
    await ilerlet();
    expect(k.calistirilan).toHaveLength(1);
    expect(acilan).toEqual([]);
  });
});

describe('column dialog', () => {
  it('modify keeps nullability out until asked, and NOT NULL is locked meanwhile', async () => {
    const { KolonDiyalogu } = await import('./KolonDiyalogu');
    ciz(<KolonDiyalogu {...ortak(yeniKayit())} tablo="EMPLOYEES" kolon={{ ad: 'NOTE', tip: 'VARCHAR2', uzunluk: '20', notNull: true }} />);
    expect(bul<HTMLInputElement>('.kolon-notnull')!.disabled).toBe(true);
    expect(ifade()).toBe('ALTER TABLE "HR"."EMPLOYEES"\n    MODIFY ("NOTE" VARCHAR2(20 CHAR))');
    tikla('.kolon-null-yaz');
    tikla('.kolon-notnull');
    expect(ifade()).toBe('ALTER TABLE "HR"."EMPLOYEES"\n    MODIFY ("NOTE" VARCHAR2(20 CHAR) NULL)');
  });
});
