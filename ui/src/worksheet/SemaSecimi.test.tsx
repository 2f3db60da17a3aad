// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { semaDeyimi, SemaSecimi, type SemaOrtami } from './SemaSecimi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

function ortam(hatali: Set<string> = new Set(), liste = ['APP', 'HR']) {
  const gonderilen: string[] = [];
  const mesajlar: string[] = [];
  const o: SemaOrtami = {
    semalar: () => Promise.resolve(liste),
    calistir: (b, ws, sql) => {
      gonderilen.push(`${b}#${ws} ${sql}`);
      return hatali.has(sql) ? Promise.reject(new Error('ORA-01435: user does not exist')) : Promise.resolve({});
    },
    mesaj: (m, s) => mesajlar.push(`${s}: ${m}`),
  };
  return { o, gonderilen, mesajlar };
}

const sec = async (deger: string) => {
  const s = kap.querySelector('select')!;
  await act(async () => {
    s.value = deger;
    s.dispatchEvent(new Event('change', { bubbles: true }));
  });
};

it('writes the schema inside quotes it cannot close', () => {
  expect(semaDeyimi('HR')).toBe('ALTER SESSION SET CURRENT_SCHEMA = "HR"');
  expect(semaDeyimi('a"; DROP USER x --')).toBe('ALTER SESSION SET CURRENT_SCHEMA = "a; DROP USER x --"');
});

it('switches to a schema, back to the user of the definition, and keeps the choice when it fails', async () => {
  const { o, gonderilen, mesajlar } = ortam(new Set([semaDeyimi('APP')]));
  // the worksheet is told before each statement reaches its session (it closes the open cursor)
  const oturumaGidecek = () => {
    gonderilen.push('haber');
    return Promise.resolve();
  };
  await act(async () => kok.render(<SemaSecimi baglanti="DEV" ws={1} kullanici="hr" oturumaGidecek={oturumaGidecek} ortam={o} />));
  expect([...kap.querySelectorAll('option')].map((e) => e.textContent)).toEqual(['(default schema)', 'APP', 'HR']);
  await sec('HR');
  expect(mesajlar).toEqual(['bilgi: Current schema is now HR (DEV)']);
  await sec('APP');
  expect(kap.querySelector('select')!.value).toBe('HR');
  expect(mesajlar[1]).toMatch(/^hata: ORA-01435: user does not exist/);
  await sec('');
  expect(gonderilen).toEqual([
    'haber',
    'DEV#1 ALTER SESSION SET CURRENT_SCHEMA = "HR"',
    'haber',
    'DEV#1 ALTER SESSION SET CURRENT_SCHEMA = "APP"',
    'haber',
    'DEV#1 ALTER SESSION SET CURRENT_SCHEMA = "HR"',
  ]);
  expect(kap.querySelector('select')!.value).toBe('');
});

it('forgets the choice without a statement when the definition has no user, and on a change of connection', async () => {
  const { o, gonderilen } = ortam();
  await act(async () => kok.render(<SemaSecimi baglanti="DEV" ws={2} kullanici="" ortam={o} />));
  await sec('APP');
  await sec('');
  expect(gonderilen).toEqual(['DEV#2 ALTER SESSION SET CURRENT_SCHEMA = "APP"']);
  await sec('APP');
  await act(async () => kok.render(<SemaSecimi baglanti="PROD" ws={2} kullanici="" ortam={o} />));
  expect(kap.querySelector('select')!.value).toBe('');
});

it('shows no selector while the catalogue lists no schema, or without a connection', async () => {
  await act(async () => kok.render(<SemaSecimi baglanti="DEV" ws={3} kullanici="hr" ortam={ortam(new Set(), []).o} />));
  expect(kap.querySelector('select')).toBeNull();
  await act(async () => kok.render(<SemaSecimi baglanti={null} ws={3} kullanici="hr" ortam={ortam().o} />));
  expect(kap.querySelector('select')).toBeNull();
});
