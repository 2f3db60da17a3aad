// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
  const { RaporlarSekmesi } = await import('./RaporlarSekmesi');
  act(() => kok.render(<RaporlarSekmesi baglanti="DEV" yukleme={1} />));
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const gonderilenler = (komut: string) => kopru.komutlar.filter((k) => k.komut === komut);
async function bekle(komut: string, n = 1) {
  for (let i = 0; i < 50 && gonderilenler(komut).length < n; i++) await act(async () => {});
  const k = gonderilenler(komut);
  expect(k.length).toBe(n);
  return k[n - 1];
}
const tikla = (secici: string) => act(() => kap.querySelector<HTMLElement>(secici)!.click());

describe('imported reports', () => {
  it('show their SQL before the first run, and run without asking afterwards', async () => {
    tikla('[data-eylem="rapor-ice-aktar"]');
    const ac = await bekle('rapor_ice_aktar_dosyasi_ac');
    const dosya = { tur: 'tessaravondel-dba-raporlari', surum: 1, raporlar: [{ ad: 'Sinsi', kategori: 'Ek', sql: 'SELECT * FROM dba_users' }] };
    await act(async () => kopru.basarili(ac.no, { yol: '/x.json', icerik: JSON.stringify(dosya) }));
    expect(kap.querySelector('[data-alan="rapor-ice-sonuc"]')?.textContent).toBe('1 imported, 0 skipped (duplicate name)');

    tikla('[data-rapor="Sinsi"]');
    expect(document.querySelector('[data-alan="rapor-onay-sql"]')?.textContent).toBe('SELECT * FROM dba_users');
    expect(gonderilenler('dba_rapor_calistir')).toEqual([]);
    // turned down: still asks next time
    act(() => document.querySelector<HTMLElement>('[data-eylem="rapor-onay-vazgec"]')!.click());
    tikla('[data-rapor="Sinsi"]');
    act(() => document.querySelector<HTMLElement>('[data-eylem="rapor-onay-calistir"]')!.click());
    const k = await bekle('dba_rapor_calistir');
    expect(k.arguman).toEqual({ baglanti: 'DEV', sql: 'SELECT * FROM dba_users' });
    await act(async () => kopru.basarili(k.no, [{ B: 1, A: 2 }]));
    expect([...kap.querySelectorAll('.dba-rapor-sonuc th')].map((t) => t.textContent)).toEqual(['B', 'A']);

    tikla('[data-rapor="Sinsi"]');
    expect(document.querySelector('[data-alan="rapor-onay-sql"]')).toBeNull();
    await bekle('dba_rapor_calistir', 2);
  });

  it('a built-in report and one typed in the form run at once', async () => {
    tikla('[data-rapor="Blocking sessions"]');
    const k = await bekle('dba_rapor_calistir');
    expect((k.arguman as { sql: string }).sql).toMatch(/^SELECT sid, serial#, blocking_session/);
    await act(async () => kopru.basarili(k.no, []));
    expect(kap.querySelector('.dba-rapor-sonuc')?.textContent).toContain('This report returned no rows');

    tikla('[data-eylem="rapor-yeni"]');
    const yaz = (alan: string, deger: string) => {
      const el = kap.querySelector<HTMLInputElement | HTMLTextAreaElement>(`[data-alan="${alan}"]`)!;
      act(() => {
        const ayar = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value')!.set!;
        ayar.call(el, deger);
        el.dispatchEvent(new Event('input', { bubbles: true }));
      });
    };
    yaz('rapor-ad', 'Benim');
    expect(kap.querySelector<HTMLButtonElement>('[data-eylem="rapor-kaydet"]')!.disabled).toBe(true);
    yaz('rapor-sql', 'SELECT 1 FROM dual');
    tikla('[data-eylem="rapor-kaydet"]');
    expect(kap.querySelector('[data-kategori="General"] [data-rapor="Benim"]')).not.toBeNull();
    tikla('[data-rapor="Benim"]');
    await bekle('dba_rapor_calistir', 2);
    expect(document.querySelector('[data-alan="rapor-onay-sql"]')).toBeNull();
  });
});
