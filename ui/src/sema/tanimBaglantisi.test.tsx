// @vitest-environment jsdom
// The description view's add buttons open these dialogs with what the description knows.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, expect, it } from 'vitest';
import type { TabloTanimi } from '../api/komutlar';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;

beforeEach(async () => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kap = document.body.appendChild(document.createElement('div'));
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  document.body.innerHTML = '';
});

const bul = <T extends HTMLElement = HTMLElement>(s: string) => document.querySelector<T>(s);
async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 50 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}
const cagrilar = (k: string) => kopru.komutlar.filter((c) => c.komut === k);

const TANIM: TabloTanimi = {
  kolonlar: [
    { COLUMN_NAME: 'ID', DATA_TYPE: 'NUMBER', DATA_PRECISION: 6, DATA_SCALE: 0, NULLABLE: 'N' },
    { COLUMN_NAME: 'EMAIL', DATA_TYPE: 'VARCHAR2', CHAR_LENGTH: 25, CHAR_USED: 'B', NULLABLE: 'N' },
  ],
  kisitlar: [], indeksler: [{ INDEX_OWNER: 'HR', INDEX_NAME: 'ORDER_LINE_IX1', KOLONLAR: 'ID' }], triggerlar: [], grantlar: [],
  istatistik: null, segment: null, partitionOzet: null, partitionlar: [],
};

it('the indexes tab adds an index over the described columns, named past the ones in use, and reloads after it', async () => {
  const { TabloTanimGorunumu } = await import('../describe/TabloTanimGorunumu');
  act(() => kok.render(<TabloTanimGorunumu owner="HR" ad="ORDER_LINE_TAB" aktifBaglanti="DEV" prodMu={false} sekme="indeksler" onMesaj={() => undefined} onObjeAc={() => undefined} />));
  await sonunda(() => cagrilar('describe_getir').length === 1);
  act(() => kopru.basarili(cagrilar('describe_getir')[0].no, TANIM));
  await sonunda(() => bul('[data-ekle="indeksler"]') !== null);
  // the dialog's chunk is loaded when it first opens: here it is in the module cache already
  await import('./IndeksDiyalogu');
  act(() => bul('[data-ekle="indeksler"]')!.click());
  await sonunda(() => bul('.indeks-ad') !== null);
  expect(bul<HTMLInputElement>('.indeks-ad')!.value).toBe('ORDER_LINE_IX2');
  act(() => bul('[data-kolon="EMAIL"]')!.click());
  act(() => bul('[data-kolon="ID"]')!.click());
  act(() => bul('.sema-calistir')!.click());
  await sonunda(() => cagrilar('ddl_calistir').length === 1);
  expect((cagrilar('ddl_calistir')[0].arguman as { sql: string }).sql).toBe(
    'CREATE INDEX "HR"."ORDER_LINE_IX2"\n    ON "HR"."ORDER_LINE_TAB" ("EMAIL", "ID")\n  ONLINE',
  );
  act(() => kopru.basarili(cagrilar('ddl_calistir')[0].no, 'CREATE INDEX executed (3 ms)'));
  // the dialog is gone and the description is read again
  await sonunda(() => bul('.indeks-diyalogu') === null && cagrilar('describe_getir').length === 2);
});
