// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { elSaatiOlustur, type ElSaati } from '../test/elSaati';
import { bekleyenleriIlerlet, sahteKopruOlustur } from '../test/sahteKopru';
import type { SihirbazKomutlari, YeniObjeSihirbaziGirdisi } from './YeniObjeSihirbazi';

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
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const bul = <T extends HTMLElement = HTMLElement>(secici: string) => document.querySelector<T>(secici);
const alan = <T extends HTMLElement = HTMLInputElement>(ad: string) => bul<T>(`[data-alan="${ad}"]`);
const tikla = (e: Element | null) => act(() => (e as HTMLElement).click());
const calistirDugmesi = () => bul<HTMLButtonElement>('.sema-calistir')!;
const onizleme = () => bul('.sema-ifade')!.textContent ?? '';

// What React listens to for a controlled input: the native value setter, then an input event.
function yaz(e: HTMLInputElement | HTMLTextAreaElement | null, deger: string) {
  const proto = e instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
  act(() => {
    Object.getOwnPropertyDescriptor(proto, 'value')!.set!.call(e, deger);
    e!.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
function sec(e: HTMLSelectElement | null, deger: string) {
  act(() => {
    e!.value = deger;
    e!.dispatchEvent(new Event('change', { bubbles: true }));
  });
}
async function bosalt() {
  for (let i = 0; i < 10; i++) await act(async () => bekleyenleriIlerlet());
}

interface Kayit {
  gonderilen: [string, string][];
  sorulan: [string | null, string, string][];
  /** Answers the existence test waits for, in the order they were asked. */
  varCevaplari: ((v: boolean) => void)[];
  /** Statements whose answer is a failure. */
  basarisiz: Set<string>;
  olustu: [string, unknown][];
  kapandi: number;
}

async function ac(oz: Partial<YeniObjeSihirbaziGirdisi> & Pick<YeniObjeSihirbaziGirdisi, 'tur'>): Promise<Kayit> {
  const { YeniObjeSihirbazi } = await import('./YeniObjeSihirbazi');
  const k: Kayit = { gonderilen: [], sorulan: [], varCevaplari: [], basarisiz: new Set(), olustu: [], kapandi: 0 };
  const gonder = (kanal: string) => (_: string, sql: string) => {
    k.gonderilen.push([kanal, sql]);
    return [...k.basarisiz].some((b) => sql.startsWith(b)) ? Promise.reject(new Error('ORA-24344: success with compilation error')) : Promise.resolve('ok');
  };
  const komutlar: SihirbazKomutlari = {
    ddl: gonder('ddl'),
    dba: gonder('dba'),
    varMi: (_, owner, ad, tip) => {
      k.sorulan.push([owner, ad, tip]);
      return new Promise<boolean>((coz) => k.varCevaplari.push(coz));
    },
  };
  act(() =>
    kok.render(
      <YeniObjeSihirbazi
        baglanti="yerel"
        prodMu={false}
        ownerlar={['HR', 'SCOTT']}
        varsayilanOwner="HR"
        oturumKullanicisi="HR"
        kapat={() => k.kapandi++}
        olustu={(m, kaynak) => k.olustu.push([m, kaynak])}
        komutlar={komutlar}
        saat={saat}
        {...oz}
      />,
    ),
  );
  return k;
}

describe('the existence check', () => {
  it('asks 300 ms after the last change, warns with Replace, and a name change clears it at once', async () => {
    const k = await ac({ tur: 'view' });
    yaz(alan('ad'), 'my-v');
    act(() => saat.ilerlet(200));
    yaz(alan('ad'), 'my-view');
    // the wait starts again with each change
    act(() => saat.ilerlet(299));
    expect(k.sorulan).toEqual([]);
    act(() => saat.ilerlet(1));
    expect(k.sorulan).toEqual([['HR', 'MY_VIEW', 'VIEW']]);
    await act(async () => k.varCevaplari[0](true));
    expect(bul('.yeniobje-var')?.textContent).toContain('HR.MY_VIEW');
    expect(calistirDugmesi().textContent).toBe('Replace');
    expect(calistirDugmesi().className).toContain('tehlikeli');

    yaz(alan('ad'), 'my-view2');
    expect(bul('.yeniobje-var')).toBeNull();
    expect(calistirDugmesi().textContent).toBe('Create');
  });

  it('drops an answer that arrives after the form changed', async () => {
    const k = await ac({ tur: 'procedure' });
    yaz(alan('ad'), 'eski');
    act(() => saat.ilerlet(300));
    yaz(alan('ad'), 'yeni');
    await act(async () => k.varCevaplari[0](true));
    expect(bul('.yeniobje-var')).toBeNull();
    act(() => saat.ilerlet(300));
    await act(async () => k.varCevaplari[1](false));
    expect(k.sorulan.map((s) => s[1])).toEqual(['ESKI', 'YENI']);
    expect(bul('.yeniobje-var')).toBeNull();
  });

  it('asks for a public synonym under PUBLIC and never for a user', async () => {
    const k = await ac({ tur: 'synonym' });
    yaz(alan('ad'), 's');
    tikla(alan('genel'));
    act(() => saat.ilerlet(300));
    expect(k.sorulan).toEqual([['PUBLIC', 'S', 'SYNONYM']]);
    act(() => kok.unmount());
    kok = createRoot(kap);
    const u = await ac({ tur: 'user' });
    yaz(alan('ad'), 'ali');
    act(() => saat.ilerlet(1000));
    expect(u.sorulan).toEqual([]);
  });
});

describe('running', () => {
  it('sends a package specification then its body through DDL, reports and opens the source', async () => {
    const k = await ac({ tur: 'package' });
    yaz(alan('ad'), 'pkg');
    expect(onizleme().match(/^\/$/gm)).toHaveLength(2);
    tikla(calistirDugmesi());
    await bosalt();
    expect(k.gonderilen.map(([kanal, s]) => [kanal, s.split('\n')[0]])).toEqual([
      ['ddl', 'CREATE OR REPLACE PACKAGE "HR"."PKG" IS'],
      ['ddl', 'CREATE OR REPLACE PACKAGE BODY "HR"."PKG" IS'],
    ]);
    expect(k.olustu).toEqual([['PACKAGE created: HR.PKG', { owner: 'HR', tip: 'PACKAGE', ad: 'PKG' }]]);
    expect(k.kapandi).toBe(1);
  });

  it('stops at a failing specification: no body is sent, the error shows and the wizard stays open', async () => {
    const k = await ac({ tur: 'package' });
    k.basarisiz.add('CREATE OR REPLACE PACKAGE "HR"."PKG"');
    yaz(alan('ad'), 'pkg');
    tikla(calistirDugmesi());
    await bosalt();
    expect(k.gonderilen).toHaveLength(1);
    expect(bul('.sema-hata')?.textContent).toContain('ORA-24344');
    expect(k.olustu).toEqual([]);
    expect(k.kapandi).toBe(0);
    expect(calistirDugmesi().disabled).toBe(false);
  });

  it('sends a job through the administrative channel and opens nothing', async () => {
    const k = await ac({ tur: 'job' });
    yaz(alan('ad'), 'gece');
    yaz(alan('eylem'), 'BEGIN NULL; END;');
    tikla(calistirDugmesi());
    await bosalt();
    expect(k.gonderilen.map(([kanal]) => kanal)).toEqual(['dba']);
    expect(k.olustu).toEqual([['JOB created: HR.GECE', null]]);
  });

  it('creates a user and its grants with the password sent but never shown', async () => {
    const k = await ac({ tur: 'user' });
    yaz(alan('ad'), 'ali');
    yaz(alan('sifre'), 'Gizli123');
    tikla(alan('yetki-CREATE SESSION'));
    tikla(alan('yetki-CONNECT'));
    expect(onizleme()).not.toContain('Gizli123');
    expect(onizleme()).toContain('IDENTIFIED BY "********"');
    // only the password field itself holds it
    expect(document.body.textContent).not.toContain('Gizli123');
    expect([...document.querySelectorAll('input')].filter((i) => i.value === 'Gizli123').map((i) => i.type)).toEqual(['password']);
    tikla(calistirDugmesi());
    await bosalt();
    expect(k.gonderilen).toEqual([
      ['ddl', 'CREATE USER "ALI" IDENTIFIED BY "Gizli123"'],
      ['ddl', 'GRANT CONNECT, CREATE SESSION TO "ALI"'],
    ]);
    expect(k.olustu[0][0]).toBe('USER created: ALI');
  });
});

describe('the form', () => {
  it('refuses a password with a double quote: no statement, the error in the preview and below, run disabled', async () => {
    await ac({ tur: 'user' });
    yaz(alan('ad'), 'ali');
    yaz(alan('sifre'), 'a"b');
    const metin = 'The password cannot contain a double quote (") — Oracle does not allow it in a quoted password.';
    expect(onizleme()).toBe(metin);
    expect(bul('.yeniobje-form-hatasi')?.textContent).toBe(metin);
    expect(calistirDugmesi().disabled).toBe(true);
  });

  it('disables the run for a quota that is no size, and says why', async () => {
    await ac({ tur: 'user' });
    yaz(alan('ad'), 'ali');
    yaz(alan('sifre'), 'p');
    yaz(alan('varsayilan-ts'), 'USERS');
    yaz(alan('kota'), '500M');
    expect(onizleme()).toContain('QUOTA 500M ON "USERS"');
    expect(calistirDugmesi().disabled).toBe(false);
    yaz(alan('kota'), '500M; x');
    expect(onizleme()).not.toContain('QUOTA');
    expect(bul('.yeniobje-form-hatasi')?.textContent).toContain('UNLIMITED');
    expect(calistirDugmesi().disabled).toBe(true);
  });

  it('hides user and password for a link as the current user, and fixes the owner to the session user', async () => {
    await ac({ tur: 'dblink', varsayilanOwner: 'SCOTT', oturumKullanicisi: 'HR' });
    const owner = alan<HTMLSelectElement>('owner')!;
    expect([owner.value, owner.disabled, bul('.sema-hedef')?.textContent]).toEqual(['HR', true, 'HR']);
    expect(alan('uzak-kullanici')).not.toBeNull();
    tikla(alan('link-mevcut'));
    expect(alan('uzak-kullanici')).toBeNull();
    expect(alan('sifre')).toBeNull();
    yaz(alan('ad'), 'uzak');
    yaz(alan('dize'), 'db');
    expect(onizleme()).toBe("CREATE DATABASE LINK \"UZAK\"\n  CONNECT TO CURRENT_USER\n  USING 'db'");
  });

  it('shows no owner for a public synonym and PUBLIC as its target', async () => {
    await ac({ tur: 'synonym' });
    expect(alan('owner')).not.toBeNull();
    tikla(alan('genel'));
    expect(alan('owner')).toBeNull();
    expect(bul('.sema-hedef')?.textContent).toBe('PUBLIC');
  });

  it('keeps one empty attribute row when the only one is deleted', async () => {
    await ac({ tur: 'type' });
    yaz(alan('ad'), 'kisi');
    yaz(alan('nitelik-ad-0'), 'ad soyad');
    expect(alan('nitelik-ad-0')!.value).toBe('AD_SOYAD');
    tikla(bul('[data-eylem="nitelik-ekle"]'));
    yaz(alan('nitelik-ad-1'), 'yas');
    yaz(alan('nitelik-tip-1'), 'NUMBER');
    expect(onizleme()).toContain('   "AD_SOYAD" VARCHAR2(4000),\n   "YAS" NUMBER');
    tikla(bul('[data-eylem="nitelik-sil-0"]'));
    tikla(bul('[data-eylem="nitelik-sil-0"]'));
    expect(alan('nitelik-ad-0')!.value).toBe('');
    expect(alan('nitelik-ad-1')).toBeNull();
    expect(onizleme()).toContain('   ID NUMBER');
    sec(alan<HTMLSelectElement>('tip-turu'), 'varray');
    expect(onizleme()).toBe('CREATE OR REPLACE TYPE "HR"."KISI" AS VARRAY(100) OF VARCHAR2(4000);\n/');
  });
});
