// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { BaglantiTanim } from '../baglanti/tanim';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let kok: Root;
let kap: HTMLDivElement;

type Yanit = unknown | ((arguman: Record<string, unknown>) => unknown);

const KAYITLI: BaglantiTanim = { ad: 'HR', host: 'db1', port: 1521, servis: 'ORCL', kullanici: 'hr', tip: 'dev', rol: 'normal', baglanti_turu: 'servis' };

/** Answers every command from the table; a thrown answer is a failure with its text. */
async function ac(yanitlar: Record<string, Yanit>) {
  kopru.invoke = (no, komut, argumanJson) => {
    const arguman = JSON.parse(argumanJson) as Record<string, unknown>;
    kopru.komutlar.push({ no, komut, arguman });
    queueMicrotask(() => {
      if (!(komut in yanitlar)) return kopru.basarisiz(no, `Command ${komut} not found`);
      const y = yanitlar[komut];
      try {
        kopru.basarili(no, typeof y === 'function' ? (y as (a: Record<string, unknown>) => unknown)(arguman) : y);
      } catch (e) {
        kopru.basarisiz(no, (e as Error).message);
      }
    });
  };
  const { BaglantilarPenceresi } = await import('./BaglantilarPenceresi');
  act(() => kok.render(<BaglantilarPenceresi />));
  await act(() => bekleyenleriIlerlet(20));
}

function yaz(alan: Element | null, deger: string) {
  const el = alan as HTMLInputElement | HTMLSelectElement;
  const ayarlayici = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value')!.set!;
  act(() => {
    ayarlayici.call(el, deger);
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  });
}

const tikla = async (secici: string) => {
  await act(async () => {
    (kap.querySelector(secici) as HTMLElement).click();
    await bekleyenleriIlerlet(20);
  });
};
const gonderilen = (komut: string) => kopru.komutlar.filter((k) => k.komut === komut).map((k) => k.arguman);

beforeEach(async () => {
  vi.resetModules();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
  kopru = sahteKopruOlustur('baglantilar');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

describe('TNS picker', () => {
  it.each<[string, Yanit, 'select' | 'input', string[], string | null]>([
    ['a file with aliases offers them', { dosya: '/x/tnsnames.ora', girdiler: [{ ad: 'PROD', ozet: 'h:1521/P' }, { ad: 'DEV', ozet: '' }] }, 'select', ['Choose an alias…', 'PROD · h:1521/P', 'DEV'], null],
    ['a file without aliases falls back to a text field', { dosya: '/x/tnsnames.ora', girdiler: [] }, 'input', [], null],
    [
      'a failure falls back to a text field and shows the error',
      () => {
        throw new Error('tnsnames.ora not found');
      },
      'input',
      [],
      'tnsnames.ora not found',
    ],
  ])('%s', async (_ad, tnsYaniti, alan, secenekler, hata) => {
    await ac({ baglanti_pencere_baslangic: null, baglanti_listesi: [], tns_takma_adlar: tnsYaniti });
    yaz(kap.querySelector('select[name=baglanti_turu]'), 'tnsnames');
    yaz(kap.querySelector('input[name=tns_yol]'), '/x');
    await act(async () => {
      vi.advanceTimersByTime(299);
      await bekleyenleriIlerlet();
    });
    expect(gonderilen('tns_takma_adlar')).toEqual([]);
    await act(async () => {
      vi.advanceTimersByTime(1);
      await bekleyenleriIlerlet(20);
    });
    expect(gonderilen('tns_takma_adlar')).toEqual([{ yol: '/x' }]);
    const servis = kap.querySelector('[name=servis]')!;
    expect(servis.tagName.toLowerCase()).toBe(alan);
    expect([...servis.querySelectorAll('option')].map((o) => o.textContent)).toEqual(secenekler);
    expect(kap.querySelector('.by-sunucu-hata, .by-bolum .by-hata')?.textContent ?? null).toBe(hata);
  });
});

describe('saving', () => {
  it('a new definition goes out as new; a rename carries the old name', async () => {
    const kaydet = vi.fn((a: Record<string, unknown>) => [a.tanim]);
    await ac({ baglanti_pencere_baslangic: { secim: 'HR' }, baglanti_listesi: [KAYITLI], baglanti_kaydet: kaydet });
    const kaydetDugmesi = () => kap.querySelector('[data-eylem="kaydet"]') as HTMLButtonElement;
    expect(kaydetDugmesi().disabled).toBe(true);
    yaz(kap.querySelector('input[name=ad]'), 'HR2');
    expect(kaydetDugmesi().disabled).toBe(false);
    await tikla('[data-eylem="kaydet"]');
    expect(gonderilen('baglanti_kaydet')).toEqual([{ tanim: { ...KAYITLI, ad: 'HR2' }, sifre: null, eskiAd: 'HR', yeni: false }]);
    expect(kaydetDugmesi().disabled).toBe(true);

    await tikla('[data-eylem="yeni"]');
    yaz(kap.querySelector('input[name=ad]'), 'Yeni');
    yaz(kap.querySelector('input[name=host]'), 'h');
    yaz(kap.querySelector('input[name=servis]'), 's');
    yaz(kap.querySelector('input[name=port]'), '');
    await tikla('[data-eylem="kaydet"]');
    expect(gonderilen('baglanti_kaydet')[1]).toMatchObject({ tanim: { ad: 'Yeni', kullanici: 'TSVAPP', port: 1521 }, eskiAd: null, yeni: true });
  });

  it('a refused save shows the error and keeps the form unsaved', async () => {
    await ac({
      baglanti_pencere_baslangic: null,
      baglanti_listesi: [KAYITLI],
      baglanti_kaydet: () => {
        throw new Error('A connection named HR already exists');
      },
    });
    yaz(kap.querySelector('input[name=ad]'), 'HR');
    yaz(kap.querySelector('input[name=host]'), 'h');
    yaz(kap.querySelector('input[name=servis]'), 's');
    await tikla('[data-eylem="kaydet"]');
    expect(kap.querySelector('#by-form-hatasi')?.textContent).toMatch(/already exists/);
    expect((kap.querySelector('[data-eylem="kaydet"]') as HTMLButtonElement).disabled).toBe(false);
  });
});
