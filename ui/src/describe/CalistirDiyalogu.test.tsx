// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { elSaatiOlustur } from '../test/elSaati';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import * as E from './eylemler';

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
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const bul = (s: string) => document.querySelector<HTMLElement>(s);
async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 50 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}
function yaz(alan: HTMLInputElement, deger: string) {
  const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    ayarla.call(alan, deger);
    alan.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

async function ac(eylem: E.Eylem, prodMu = false) {
  const { CalistirDiyalogu } = await import('./CalistirDiyalogu');
  const sonuclar: [string, string][] = [];
  let kapandi = 0;
  act(() =>
    kok.render(
      <CalistirDiyalogu
        eylem={eylem}
        baglanti="DEV"
        prodMu={prodMu}
        kapat={() => kapandi++}
        tamam={(s, g) => sonuclar.push([s, g])}
        saat={elSaatiOlustur()}
      />,
    ),
  );
  return { sonuclar, kapandi: () => kapandi };
}

const calistir = () => bul('.sema-calistir') as HTMLButtonElement;

describe('run dialog', () => {
  it('drop: the option adds PURGE to the preview and to what runs through the DDL channel', async () => {
    const k = await ac(E.tabloSil('HR', 'T1'));
    expect(bul('.sema-ifade')?.textContent).toBe('DROP TABLE "HR"."T1"');
    expect(bul('.calistir-uyari')).not.toBeNull();
    act(() => (bul('.calistir-secenek input') as HTMLInputElement).click());
    expect(bul('.sema-ifade')?.textContent).toBe('DROP TABLE "HR"."T1" PURGE');
    expect(calistir().classList.contains('tehlikeli')).toBe(true);
    act(() => calistir().click());
    await sonunda(() => kopru.komutlar.some((c) => c.komut === 'ddl_calistir'));
    expect(kopru.komutlar.find((c) => c.komut === 'ddl_calistir')?.arguman).toEqual({ baglanti: 'DEV', sql: 'DROP TABLE "HR"."T1" PURGE' });
    act(() => kopru.basarili(kopru.noBul('ddl_calistir'), 'Table dropped'));
    await sonunda(() => k.sonuclar.length === 1);
    expect(k.sonuclar[0][0]).toBe('Table dropped');
    expect(k.kapandi()).toBe(1);
  });

  it('rename: the input is normalised as typed and a blank one cannot run', async () => {
    const k = await ac(E.tabloYenidenAdlandir('HR', 'EMPLOYEES'));
    expect(calistir().disabled).toBe(true);
    yaz(bul('.calistir-girdi input') as HTMLInputElement, 'staff list');
    expect((bul('.calistir-girdi input') as HTMLInputElement).value).toBe('STAFF_LIST');
    expect(bul('.sema-ifade')?.textContent).toBe('ALTER TABLE "HR"."EMPLOYEES" RENAME TO "STAFF_LIST"');
    act(() => calistir().click());
    await sonunda(() => kopru.komutlar.some((c) => c.komut === 'ddl_calistir'));
    act(() => kopru.basarili(kopru.noBul('ddl_calistir'), 'ok'));
    await sonunda(() => k.sonuclar.length === 1);
    expect(k.sonuclar[0][1]).toBe('STAFF_LIST');
  });

  it('statistics run through the DBA channel', async () => {
    await ac(E.istatistikTopla('HR', 'EMPLOYEES'));
    act(() => calistir().click());
    await sonunda(() => kopru.komutlar.some((c) => c.komut === 'dba_eylem'));
    expect(kopru.komutlar.some((c) => c.komut === 'ddl_calistir')).toBe(false);
  });

  it('a production connection runs nothing before the acceptance is ticked', async () => {
    await ac(E.kisitDurdur('HR', 'EMPLOYEES', 'EMP_DEPT_FK'), true);
    expect(calistir().disabled).toBe(true);
    act(() => calistir().click());
    await act(() => bekleyenleriIlerlet());
    expect(kopru.komutlar).toEqual([]);
    act(() => (bul('.sema-prod-kabul input') as HTMLInputElement).click());
    act(() => calistir().click());
    await sonunda(() => kopru.komutlar.some((c) => c.komut === 'ddl_calistir'));
  });
});
