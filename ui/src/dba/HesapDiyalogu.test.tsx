// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { HesapEylemi } from './HesapDiyalogu';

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

async function ac(eylem: HesapEylemi, prod = false) {
  const { HesapDiyalogu } = await import('./HesapDiyalogu');
  const sonuclar: string[] = [];
  let kapandi = 0;
  act(() => kok.render(<HesapDiyalogu eylem={eylem} baglanti="SYS" prod={prod} kapat={() => kapandi++} tamam={(s) => sonuclar.push(s)} />));
  return { sonuclar, kapandi: () => kapandi };
}
const calistir = () => bul('.sema-calistir') as HTMLButtonElement;

describe('the account dialog', () => {
  it('unlock: the fixed statement, through the DDL channel, after the box on production', async () => {
    const k = await ac({ tur: 'kilit', kullanici: 'a"b' }, true);
    expect(bul('.sema-ifade')?.textContent).toBe('ALTER USER "a""b" ACCOUNT UNLOCK');
    expect(bul('[data-alan="hesap-sifre"]')).toBeNull();
    expect(calistir().disabled).toBe(true);
    act(() => (bul('.sema-prod-kabul input') as HTMLInputElement).click());
    act(() => calistir().click());
    await sonunda(() => kopru.komutlar.some((c) => c.komut === 'ddl_calistir'));
    expect(kopru.komutlar.find((c) => c.komut === 'ddl_calistir')?.arguman).toEqual({ baglanti: 'SYS', sql: 'ALTER USER "a""b" ACCOUNT UNLOCK' });
    act(() => kopru.basarili(kopru.noBul('ddl_calistir'), 'User altered'));
    await sonunda(() => k.sonuclar.length === 1);
    expect(k.sonuclar).toEqual(['User altered']);
  });

  it('password: typed hidden, refused with a quote, masked in the preview, its copy and an error, run as typed', async () => {
    const kopyalar: string[] = [];
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: (m: string) => (kopyalar.push(m), Promise.resolve()) } });
    const k = await ac({ tur: 'sifre', kullanici: 'HR' });
    const alan = bul('[data-alan="hesap-sifre"]') as HTMLInputElement;
    expect(alan.type).toBe('password');
    expect(calistir().disabled).toBe(true);
    yaz(alan, 'a"b');
    expect(bul('[data-alan="hesap-sifre-hatasi"]')).not.toBeNull();
    expect(calistir().disabled).toBe(true);
    yaz(alan, 'tab\there');
    expect(bul('[data-alan="hesap-sifre-hatasi"]')).not.toBeNull();
    yaz(alan, '   ');
    expect(calistir().disabled).toBe(true);
    yaz(alan, ' s3cret ');
    expect(bul('[data-alan="hesap-sifre-hatasi"]')).toBeNull();
    expect(bul('.sema-ifade')?.textContent).toBe('ALTER USER "HR" IDENTIFIED BY "********"');
    expect(document.body.textContent).not.toContain('s3cret');
    await act(async () => (bul('.sema-kopyala') as HTMLButtonElement).click());
    await sonunda(() => kopyalar.length === 1);
    expect(kopyalar[0]).toBe('ALTER USER "HR" IDENTIFIED BY "********"');
    act(() => calistir().click());
    await sonunda(() => kopru.komutlar.some((c) => c.komut === 'ddl_calistir'));
    expect(kopru.komutlar.find((c) => c.komut === 'ddl_calistir')?.arguman).toEqual({ baglanti: 'SYS', sql: 'ALTER USER "HR" IDENTIFIED BY " s3cret "' });
    act(() => kopru.basarisiz(kopru.noBul('ddl_calistir'), 'ORA-00922: missing or invalid option in ALTER USER "HR" IDENTIFIED BY " s3cret "'));
    await sonunda(() => (document.body.textContent ?? '').includes('ORA-00922'));
    expect(document.body.textContent).not.toContain('s3cret');
    expect(k.sonuclar).toEqual([]);
  });
});
