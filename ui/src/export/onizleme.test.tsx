// @vitest-environment jsdom
// The DDL preview: asked on request, refreshed 500 ms after the last change, late replies
// dropped; the box with its button, error, empty scope and text.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cevir } from '../dil/cevir';
import { DdlOnizlemeKutusu } from './DdlOnizlemeKutusu';
import { ONIZLEME_BEKLEMESI_MS, OnizlemeDenetleyicisi, type OnizlemeDurumu, type OnizlemeYaniti } from './onizleme';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const yanit = (ddl: string): OnizlemeYaniti => ({ obje: { owner: 'HR', ad: 'EMPLOYEES', tip: 'TABLE' }, ddl });

function kur() {
  vi.useFakeTimers();
  const cagrilar: { ayarlar: unknown; coz: (y: OnizlemeYaniti) => void; red: (e: unknown) => void }[] = [];
  const durumlar: OnizlemeDurumu[] = [];
  const d = new OnizlemeDenetleyicisi(
    (_b, ayarlar) => new Promise((coz, red) => cagrilar.push({ ayarlar, coz, red })),
    (s) => durumlar.push(s),
  );
  return { d, cagrilar, durumlar };
}

describe('the preview requests', () => {
  afterEach(() => vi.useRealTimers());

  it('follows changes only once asked, 500 ms after the last one', () => {
    const { d, cagrilar } = kur();
    d.degisti('DEV', { n: 0 });
    vi.advanceTimersByTime(ONIZLEME_BEKLEMESI_MS * 2);
    expect(cagrilar).toHaveLength(0);
    d.iste('DEV', { n: 1 });
    expect(cagrilar.map((c) => c.ayarlar)).toEqual([{ n: 1 }]);
    d.degisti('DEV', { n: 2 });
    vi.advanceTimersByTime(ONIZLEME_BEKLEMESI_MS - 1);
    d.degisti('DEV', { n: 3 });
    vi.advanceTimersByTime(ONIZLEME_BEKLEMESI_MS - 1);
    expect(cagrilar).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(cagrilar.map((c) => c.ayarlar)).toEqual([{ n: 1 }, { n: 3 }]);
  });

  it('drops a late reply; a failure shows the explained text and clears the loading flag', async () => {
    const { d, cagrilar, durumlar } = kur();
    d.iste('DEV', {});
    d.iste('DEV', {});
    cagrilar[1].coz(yanit('NEW'));
    cagrilar[0].coz(yanit('OLD'));
    await vi.runAllTimersAsync();
    expect(durumlar.at(-1)).toMatchObject({ sonuc: yanit('NEW'), hata: null, yukleniyor: false });
    expect(durumlar.some((x) => x.sonuc?.ddl === 'OLD')).toBe(false);
    d.iste('DEV', {});
    expect(durumlar.at(-1)?.yukleniyor).toBe(true);
    cagrilar[2].red('indeks-yok');
    await vi.runAllTimersAsync();
    expect(durumlar.at(-1)).toMatchObject({ sonuc: null, hata: cevir('hata.indeks-yok'), yukleniyor: false });
  });

  it('asks nothing after it was let go', async () => {
    const { d, cagrilar, durumlar } = kur();
    d.iste('DEV', {});
    d.degisti('DEV', {});
    d.birak();
    vi.advanceTimersByTime(ONIZLEME_BEKLEMESI_MS);
    cagrilar[0].coz(yanit('X'));
    await vi.runAllTimersAsync();
    expect(cagrilar).toHaveLength(1);
    expect(durumlar.at(-1)?.yukleniyor).toBe(true);
  });
});

describe('the preview box', () => {
  let kok: Root;
  let kap: HTMLDivElement;
  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    kap = document.body.appendChild(document.createElement('div'));
    kok = createRoot(kap);
  });
  afterEach(() => {
    act(() => kok.unmount());
    kap.remove();
  });
  const ciz = (durum: Partial<OnizlemeDurumu>, iste = () => undefined) =>
    act(() =>
      kok.render(
        <DdlOnizlemeKutusu durum={{ sonuc: null, hata: null, yukleniyor: false, istendi: false, surum: 0, ...durum }} iste={iste} tema="acik" />,
      ),
    );
  const tid = (t: string) => kap.querySelector(`[data-testid="${t}"]`);

  it('offers the button first, then shows an error, an empty scope or the text with its object', () => {
    const iste = vi.fn();
    ciz({}, iste);
    (tid('export-ddl-onizle') as HTMLButtonElement).click();
    expect(iste).toHaveBeenCalledTimes(1);
    expect(tid('export-ddl-onizle')!.textContent).toBe(cevir('exp.ddl-onizleme-getir'));
    ciz({ istendi: true, hata: 'ORA-00942: boom' });
    expect(tid('export-ddl-onizle')).toBeNull();
    expect(tid('export-ddl-onizleme-hata')!.textContent).toBe('ORA-00942: boom');
    ciz({ istendi: true, sonuc: { obje: null, ddl: '' } });
    expect(tid('export-ddl-onizleme-bos')!.textContent).toBe(cevir('exp.ddl-onizleme-bos'));
    expect(tid('export-ddl-onizleme-kopyala')).toBeNull();
    ciz({ istendi: true, yukleniyor: true, sonuc: yanit('CREATE TABLE X') });
    expect(kap.querySelector('strong')!.textContent).toBe(`${cevir('exp.ddl-onizleme')} · HR.EMPLOYEES`);
    expect(tid('export-ddl-onizleme-metin')!.getAttribute('data-ddl')).toBe('CREATE TABLE X');
    expect(kap.textContent).toContain(cevir('ortak.yukleniyor'));
  });
});
