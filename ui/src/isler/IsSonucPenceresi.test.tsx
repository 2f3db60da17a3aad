// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { UzunIsKaydi } from './kutuDurumu';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;
let an = 5000;
let kapandi = 0;

const is: UzunIsKaydi = {
  id: 9, baglanti: 'DEV', sql: `select   a,\n b from hr.tablo where ${'x = 1 and '.repeat(20)}1 = 1`, durum: 'bitti', baslangicMs: 0,
  sureMs: 10, hata: null, satir: 2, uyari: null, sunucu: null, sonucVar: true,
};

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  // the command layer loads its invoke on first use: loaded here, the first command leaves at once
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
  kapandi = 0;
  const { IsSonucPenceresi } = await import('./IsSonucPenceresi');
  act(() => kok.render(<IsSonucPenceresi is={is} kapat={() => kapandi++} simdi={() => an} />));
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 300 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}

const perdeTikla = () => act(() => kap.querySelector('.modal-perde')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));

describe('job result window', () => {
  it('asks once for the kept rows and sums them up; the full statement is the tooltip', async () => {
    await sonunda(() => kopru.komutlar.some((k) => k.komut === 'uzun_is_sonuc'));
    expect(kap.textContent).toContain('Loading the result…');
    await act(async () => {
      kopru.basarili(kopru.noBul('uzun_is_sonuc'), { kolonlar: ['A'], tipler: ['NUMBER'], satirlar: [{ A: 1 }, { A: 2 }], bitti: false });
      await bekleyenleriIlerlet();
    });
    const ozet = kap.querySelector<HTMLElement>('.is-sonuc-ozet')!;
    const kisa = is.sql.replace(/\s+/g, ' ').slice(0, 120);
    expect(ozet.textContent).toBe(`First 2 rows (more were not kept) · ${kisa}`);
    expect(ozet.title).toBe(is.sql);
    expect(kap.querySelector('h2')!.textContent).toBe('Job result #9');
    expect(kopru.komutlar.filter((k) => k.komut === 'uzun_is_sonuc')).toHaveLength(1);
  });

  it('shows that nothing was kept', async () => {
    await sonunda(() => kopru.komutlar.some((k) => k.komut === 'uzun_is_sonuc'));
    await act(async () => {
      kopru.basarili(kopru.noBul('uzun_is_sonuc'), null);
      await bekleyenleriIlerlet();
    });
    expect(kap.textContent).toContain('No saved result for this job.');
  });

  it('ignores the backdrop for 400 ms after opening, then closes on it', () => {
    an += 400;
    perdeTikla();
    expect(kapandi).toBe(0);
    an += 1;
    perdeTikla();
    expect(kapandi).toBe(1);
  });
});
