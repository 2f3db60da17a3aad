// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { TabloTanimi } from '../api/komutlar';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { TanimSekmesi } from './tanimMantigi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;
let mesajlar: string[];
let acilan: [string, string, string][];

beforeEach(async () => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  mesajlar = [];
  acilan = [];
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const bul = (s: string) => document.querySelector<HTMLElement>(s);
const hepsi = (s: string) => [...document.querySelectorAll<HTMLElement>(s)];
async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 50 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}
const cagrilar = (k: string) => kopru.komutlar.filter((c) => c.komut === k);
async function yanitla(k: string, govde: unknown, n = Math.max(1, cagrilar(k).length)) {
  await sonunda(() => cagrilar(k).length >= n);
  act(() => kopru.basarili(cagrilar(k)[n - 1].no, govde));
  await act(() => bekleyenleriIlerlet());
}

const EMPLOYEES: TabloTanimi = {
  kolonlar: [
    { COLUMN_NAME: 'EMPLOYEE_ID', DATA_TYPE: 'NUMBER', DATA_PRECISION: 6, DATA_SCALE: 0, NULLABLE: 'N' },
    { COLUMN_NAME: 'EMAIL', DATA_TYPE: 'VARCHAR2', CHAR_LENGTH: 25, CHAR_USED: 'B', NULLABLE: 'N' },
  ],
  kisitlar: [
    { CONSTRAINT_NAME: 'EMP_EMP_ID_PK', CONSTRAINT_TYPE: 'P', STATUS: 'ENABLED', KOLONLAR: 'EMPLOYEE_ID' },
    { CONSTRAINT_NAME: 'EMP_DEPT_FK', CONSTRAINT_TYPE: 'R', STATUS: 'ENABLED', R_OWNER: 'HR', R_TABLO: 'DEPARTMENTS', R_KOLONLAR: 'DEPARTMENT_ID' },
    { CONSTRAINT_NAME: 'SYS_C1', CONSTRAINT_TYPE: 'C', STATUS: 'ENABLED', GENERATED: 'GENERATED NAME', KOSUL: '"EMAIL" IS NOT NULL' },
  ],
  indeksler: [{ INDEX_OWNER: 'HR', INDEX_NAME: 'EMP_EMP_ID_PK', KOLONLAR: 'EMPLOYEE_ID', STATUS: 'VALID' }],
  triggerlar: [],
  grantlar: [{ GRANTEE: 'SCOTT', YETKILER: 'SELECT, UPDATE' }],
  istatistik: { NUM_ROWS: '107', LAST_ANALYZED: '2026-12-01 10:00' },
  segment: { MB: '0.1', SEGMENT_SAYISI: '1' },
  partitionOzet: null,
  partitionlar: [],
};

// the same functions on every render, as the tab host hands them
const mesajVer = (m: string) => void mesajlar.push(m);
const objeAc = (o: string, t: string, a: string) => void acilan.push([o, t, a]);

async function ac(prodMu = false, istek: { sekme?: TanimSekmesi; n?: number } = {}, ad = 'EMPLOYEES') {
  const { TabloTanimGorunumu } = await import('./TabloTanimGorunumu');
  act(() =>
    kok.render(
      <TabloTanimGorunumu
        owner="HR"
        ad={ad}
        aktifBaglanti="DEV"
        prodMu={prodMu}
        sekme={istek.sekme}
        n={istek.n}
        onMesaj={mesajVer}
        onObjeAc={objeAc}
      />,
    ),
  );
}
const sekme = (ad: string) => bul(`[data-sekme="${ad}"]`)!;

describe('table description view', () => {
  it('loads the description into tabs with counts; the system NOT NULL check is hidden until asked for', async () => {
    await ac();
    expect(bul('.desc-mesaj')?.textContent).toBe('Loading describe…');
    await yanitla('describe_getir', EMPLOYEES);
    expect(cagrilar('describe_getir')[0].arguman).toEqual({ baglanti: 'DEV', owner: 'HR', ad: 'EMPLOYEES' });
    expect(bul('.desc-baslik')?.textContent).toContain('107 rows · last analyzed 2026-12-01 10:00 · 0.1 MB');
    expect(hepsi('[role="tab"]').map((t) => t.dataset.sekme)).toEqual([
      'kolonlar', 'anahtarlar', 'kontroller', 'indeksler', 'triggerlar', 'grantlar', 'bagimliliklar', 'ddl',
    ]);
    expect(hepsi('.desc-tablo tbody tr').map((r) => r.children[2].textContent)).toEqual(['6, 0', '25 BYTE']);
    act(() => sekme('anahtarlar').click());
    expect(hepsi('.desc-tablo tbody tr').map((r) => r.children[3].textContent)).toEqual(['', 'HR.DEPARTMENTS (DEPARTMENT_ID)']);
    expect(sekme('kontroller').textContent).toBe('Checks0');
    act(() => sekme('kontroller').click());
    expect(bul('.desc-bos')?.textContent).toBe('No check constraints.');
    act(() => (bul('.desc-notnull input') as HTMLInputElement).click());
    expect(sekme('kontroller').textContent).toBe('Checks1');
    expect(hepsi('.desc-tablo tbody tr')).toHaveLength(1);
  });

  it('fetches the DDL once, and again after an action; the action reloads the description', async () => {
    await ac();
    await yanitla('describe_getir', EMPLOYEES);
    act(() => sekme('ddl').click());
    await yanitla('ddl_al', { ddl: 'CREATE TABLE "HR"."EMPLOYEES" (…)', ek: '' });
    expect(bul('.desc-ddl')?.textContent).toBe('CREATE TABLE "HR"."EMPLOYEES" (…)');
    act(() => sekme('kolonlar').click());
    act(() => sekme('ddl').click());
    expect(cagrilar('ddl_al')).toHaveLength(1);

    act(() => sekme('grantlar').click());
    act(() => bul('.desc-tablo tbody .dugme')!.click());
    expect(bul('.sema-ifade')?.textContent).toBe('REVOKE SELECT, UPDATE ON "HR"."EMPLOYEES"\n   FROM "SCOTT"');
    act(() => (bul('.sema-calistir') as HTMLButtonElement).click());
    await yanitla('ddl_calistir', 'Revoke succeeded');
    await sonunda(() => cagrilar('describe_getir').length === 2);
    expect(mesajlar).toContain('Revoke succeeded');
    await yanitla('describe_getir', EMPLOYEES, 2);
    act(() => sekme('ddl').click());
    await sonunda(() => cagrilar('ddl_al').length === 2);
  });

  // The DDL command upper-cases a plain name, as one typed into SQL: a table whose dictionary
  // name is not upper case is asked for in quotes, which keep it exactly.
  it.each([
    ['MixedCase', '"MixedCase"'],
    ['çalışan_İş', '"çalışan_İş"'],
    ["A'B", "A'B"],
    ['EMPLOYEES', 'EMPLOYEES'],
  ])('the DDL of %s is asked for by its own name', async (ad, obje) => {
    await ac(false, {}, ad);
    await yanitla('describe_getir', EMPLOYEES);
    act(() => sekme('ddl').click());
    await sonunda(() => cagrilar('ddl_al').length === 1);
    expect(cagrilar('ddl_al')[0].arguman).toEqual({ baglanti: 'DEV', owner: 'HR', tip: 'TABLE', obje });
  });

  it('a description without columns means the table is gone: the catalogue entry is refreshed', async () => {
    await ac();
    await yanitla('describe_getir', { ...EMPLOYEES, kolonlar: [], kisitlar: [], indeksler: [], grantlar: [], istatistik: null, segment: null });
    await sonunda(() => cagrilar('indeks_obje_tazele').length === 1);
    expect(cagrilar('indeks_obje_tazele')[0].arguman).toEqual({ baglanti: 'DEV', owner: 'HR', ad: 'EMPLOYEES' });
    expect(bul('.desc-mesaj')?.textContent).toBe('HR.EMPLOYEES does not exist in the database (any more) — the object list was refreshed.');
    expect(mesajlar).toEqual([bul('.desc-mesaj')?.textContent]);
  });

  it('a catalogue notice that the table was dropped shows the strip and makes the actions inert', async () => {
    const { sayfaOlayiYay } = await import('../cerceve/sayfaOlayi');
    await ac();
    await yanitla('describe_getir', EMPLOYEES);
    act(() => sayfaOlayiYay('tsvdl-indeks-degisti', { baglanti: 'OTHER', owner: 'HR', ad: 'EMPLOYEES', var: false }));
    expect(bul('.desc-artik-yok')).toBeNull();
    act(() => sayfaOlayiYay('tsvdl-indeks-degisti', { baglanti: 'DEV', owner: 'hr', ad: 'employees', var: false }));
    expect(bul('.desc-artik-yok')?.textContent).toBe('HR.EMPLOYEES no longer exists in the database (dropped). The details below are from before.');
    expect(hepsi('.desc-baslik .dugme').every((d) => (d as HTMLButtonElement).disabled)).toBe(true);
    act(() => sayfaOlayiYay('tsvdl-indeks-degisti', { owner: 'HR', ad: 'EMPLOYEES', var: true }));
    expect(bul('.desc-artik-yok')).toBeNull();
  });

  it('a rename opens the renamed table', async () => {
    await ac();
    await yanitla('describe_getir', EMPLOYEES);
    act(() => hepsi('.desc-baslik .dugme').find((d) => d.textContent === 'Rename…')!.click());
    const girdi = bul('.calistir-girdi input') as HTMLInputElement;
    const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    act(() => {
      ayarla.call(girdi, 'staff');
      girdi.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => (bul('.sema-calistir') as HTMLButtonElement).click());
    await yanitla('ddl_calistir', 'Table altered');
    await sonunda(() => acilan.length === 1);
    expect(acilan).toEqual([['HR', 'TABLE', 'STAFF']]);
  });

  it('opens on the tab a request names and loads it; a later request switches the open view', async () => {
    await ac(false, { sekme: 'bagimliliklar', n: 0 });
    await yanitla('describe_getir', EMPLOYEES);
    await yanitla('dba_bagimlilik', { kullananlar: [{ OWNER: 'HR', AD: 'EMP_DETAILS_VIEW', TIP: 'VIEW' }], kullandiklari: [] });
    expect(sekme('bagimliliklar').getAttribute('aria-selected')).toBe('true');
    expect(sekme('bagimliliklar').textContent).toBe('Dependencies1');
    // the same tab asked for again: a fresh request shows it again after the user moved away
    act(() => sekme('kolonlar').click());
    await ac(false, { sekme: 'bagimliliklar', n: 1 });
    expect(sekme('bagimliliklar').getAttribute('aria-selected')).toBe('true');
    await ac(false, { sekme: 'ddl', n: 2 });
    await yanitla('ddl_al', { ddl: 'CREATE TABLE "HR"."EMPLOYEES" (…)', ek: '' });
    expect(sekme('ddl').getAttribute('aria-selected')).toBe('true');
    expect(bul('.desc-ddl')?.textContent).toBe('CREATE TABLE "HR"."EMPLOYEES" (…)');
    expect(cagrilar('describe_getir')).toHaveLength(1);
  });
});
