// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { SonucIzgarasiOzellikleri } from './SonucIzgarasi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let pano: string[];
let kopru: SahteKopru;

beforeEach(async () => {
  vi.resetModules();
  vi.useFakeTimers();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  pano = [];
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: { writeText: (m: string) => (pano.push(m), Promise.resolve()) },
  });
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

async function ciz(o: Partial<SonucIzgarasiOzellikleri> & Pick<SonucIzgarasiOzellikleri, 'kolonlar' | 'satirlar'>) {
  const { SonucIzgarasi } = await import('./SonucIzgarasi');
  const yenile = (yeni: Partial<SonucIzgarasiOzellikleri>) => act(() => kok.render(<SonucIzgarasi {...o} {...yeni} />));
  yenile({});
  return yenile;
}

const hucre = (s: number, k: number) => kap.querySelector<HTMLElement>(`[role="gridcell"][data-satir="${s}"][data-kolon="${k}"]`);
const kolonMetni = (k: number) => [...kap.querySelectorAll(`[role="gridcell"][data-kolon="${k}"]`)].map((h) => h.textContent);
const baslik = (k: number) => kap.querySelector<HTMLElement>(`[role="columnheader"][data-kolon="${k}"]`)!;
const govde = () => kap.querySelector<HTMLElement>('[role="grid"]')!;
const tus = (key: string, o: KeyboardEventInit = {}) =>
  act(() => {
    govde().dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, ...o }));
  });
const fare = (el: Element, tur: string, o: MouseEventInit = {}) =>
  act(() => {
    el.dispatchEvent(new MouseEvent(tur, { bubbles: true, button: 0, buttons: 1, ...o }));
  });

describe('cells', () => {
  it('renders values as text, never as markup, with NULL, BLOB and number forms', async () => {
    await ciz({
      kolonlar: ['N', 'T', 'B'],
      tipler: ['NUMBER', 'VARCHAR2', 'BLOB'],
      satirlar: [
        { N: '1.5', T: '<img src=x onerror="window.__xss=1">', B: { __ikili: true, hex: '6869', boyut: 2, kesildi: false, metin: 'hi' } },
        { N: null, T: 'a\nb', B: { __ikili: true, hex: '89504E47', boyut: 4, kesildi: false } },
      ],
    });
    expect(hucre(0, 1)!.textContent).toBe('<img src=x onerror="window.__xss=1">');
    expect(kap.querySelector('.izgara-govde img')).toBeNull();
    expect(hucre(0, 0)!.classList.contains('sayi')).toBe(true);
    expect(hucre(1, 0)!.textContent).toBe('(null)');
    expect(hucre(1, 1)!.textContent).toBe('a⏎ b');
    expect(hucre(0, 2)!.textContent).toBe('BLOBhi');
    expect(hucre(1, 2)!.textContent).toBe('4 B · image/png · 89 50 4E 47');
    expect(govde().getAttribute('aria-rowcount')).toBe('3');
    expect(govde().getAttribute('aria-colcount')).toBe('4');
  });

  it('never shows the edit alias', async () => {
    await ciz({ kolonlar: ['TSVDL$ROWID', 'A'], satirlar: [{ 'TSVDL$ROWID': 'AAA', A: 'x' }] });
    expect([...kap.querySelectorAll('[role="columnheader"] .izgara-baslik-ad')].map((e) => e.textContent)).toEqual(['A']);
  });
});

describe('sort and filter', () => {
  it('cycles the sort on header clicks and marks the header', async () => {
    await ciz({ kolonlar: ['A'], tipler: ['NUMBER'], satirlar: [{ A: '10' }, { A: '9' }, { A: null }] });
    const sonra = () => [kolonMetni(0), baslik(0).getAttribute('aria-sort')];
    act(() => baslik(0).click());
    expect(sonra()).toEqual([['9', '10', '(null)'], 'ascending']);
    act(() => baslik(0).click());
    expect(sonra()).toEqual([['(null)', '10', '9'], 'descending']);
    act(() => baslik(0).click());
    expect(sonra()).toEqual([['10', '9', '(null)'], 'none']);
  });

  it('a width drag of 3 px does not sort, one of 1 px does; the widths are stored under the hash', async () => {
    await ciz({ kolonlar: ['A', 'B'], satirlar: [{ A: 'b', B: 1 }, { A: 'a', B: 2 }] });
    const surukle = (fark: number) => {
      const tutamak = baslik(0).querySelector('.izgara-tutamak')!;
      act(() => {
        tutamak.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true, clientX: 100 }));
        window.dispatchEvent(new MouseEvent('pointermove', { clientX: 100 + fark }));
        window.dispatchEvent(new MouseEvent('pointerup', { clientX: 100 + fark }));
      });
      act(() => baslik(0).click());
    };
    surukle(3);
    expect(baslik(0).getAttribute('aria-sort')).toBe('none');
    expect(JSON.parse(localStorage.getItem('grid-gen:3hn3a')!)).toEqual({ A: 163 });
    surukle(1);
    expect(baslik(0).getAttribute('aria-sort')).toBe('ascending');
    expect(baslik(0).style.width).toBe('164px');
  });

  it('filters by every non-blank column filter and counts them on the toggle', async () => {
    await ciz({ kolonlar: ['A', 'B'], satirlar: [{ A: 'ab', B: 'x' }, { A: 'AC', B: 'y' }, { A: 'b', B: 'x' }] });
    act(() => kap.querySelector<HTMLButtonElement>('[data-eylem="filtre"]')!.click());
    const yaz = (k: number, metin: string) => {
      const girdi = kap.querySelector<HTMLInputElement>(`.izgara-filtre-satiri input[data-kolon="${k}"]`)!;
      act(() => {
        const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
        ayarla.call(girdi, metin);
        girdi.dispatchEvent(new Event('input', { bubbles: true }));
      });
    };
    yaz(0, 'a');
    expect(kolonMetni(0)).toEqual(['ab', 'AC']);
    yaz(1, 'x');
    expect(kolonMetni(0)).toEqual(['ab']);
    expect(kap.querySelector('[data-eylem="filtre"] .izgara-rozet')!.textContent).toBe('2');
    yaz(1, '  ');
    expect(kolonMetni(0)).toEqual(['ab', 'AC']);
  });
});

describe('selection, keys and copy', () => {
  const satirlar = [
    { A: '1', B: 'x\ty' },
    { A: '2', B: 'z' },
  ];

  it('selects with the mouse, extends with Shift and the keys, copies with Ctrl+C', async () => {
    await ciz({ kolonlar: ['A', 'B'], satirlar });
    fare(hucre(0, 0)!, 'mousedown');
    fare(hucre(1, 0)!, 'mousedown', { shiftKey: true });
    tus('ArrowRight', { shiftKey: true });
    expect(hucre(1, 1)!.getAttribute('aria-selected')).toBe('true');
    expect(kap.querySelector('.izgara-ozet')!.textContent).toBe('Sum 3 · Average 1.5 · Count 2');
    tus('c', { ctrlKey: true });
    await act(async () => {});
    expect(pano).toEqual(['1\t"x\ty"\n2\tz']);
    tus('Tab');
    expect(kap.querySelectorAll('[aria-selected="true"]')).toHaveLength(1);
  });

  it('drags a rectangle with the button held', async () => {
    await ciz({ kolonlar: ['A', 'B'], satirlar });
    fare(hucre(0, 0)!, 'mousedown');
    fare(hucre(1, 1)!, 'mouseover');
    expect(kap.querySelectorAll('[role="gridcell"][aria-selected="true"]')).toHaveLength(4);
  });

  it('selects everything with Ctrl+A and a whole row from its number', async () => {
    await ciz({ kolonlar: ['A', 'B'], satirlar });
    tus('a', { ctrlKey: true });
    expect(kap.querySelectorAll('[role="gridcell"][aria-selected="true"]')).toHaveLength(4);
    fare(kap.querySelector('[role="rowheader"][data-satir="1"]')!, 'mousedown');
    expect([...kap.querySelectorAll('[role="gridcell"][aria-selected="true"]')].map((h) => h.getAttribute('data-satir'))).toEqual(['1', '1']);
    // The page-wide select-all arrives as an event on the grid.
    act(() => {
      govde().dispatchEvent(new CustomEvent('tsvdl-grid-tumunu-sec', { bubbles: true }));
    });
    expect(kap.querySelectorAll('[role="gridcell"][aria-selected="true"]')).toHaveLength(4);
    fare(kap.querySelector('[role="rowheader"][data-satir="1"]')!, 'mousedown');
    expect([...kap.querySelectorAll('[role="gridcell"][aria-selected="true"]')].map((h) => h.getAttribute('data-satir'))).toEqual(['1', '1']);
  });
});

describe('search', () => {
  it('waits for a pause, counts matches and steps with Enter, wrapping round', async () => {
    await ciz({ kolonlar: ['A'], satirlar: [{ A: 'foo' }, { A: 'bar' }, { A: 'food' }] });
    tus('f', { ctrlKey: true });
    const girdi = kap.querySelector<HTMLInputElement>('.izgara-arama input')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(girdi, 'FOO');
      girdi.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => vi.advanceTimersByTime(149));
    expect(kap.querySelector('.izgara-arama-sayac')!.textContent).toBe('');
    act(() => vi.advanceTimersByTime(1));
    expect(kap.querySelector('.izgara-arama-sayac')!.textContent).toBe('1 / 2');
    const enter = (shiftKey = false) => act(() => girdi.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', shiftKey, bubbles: true })));
    enter();
    expect(kap.querySelector('.izgara-arama-sayac')!.textContent).toBe('2 / 2');
    expect(hucre(2, 0)!.getAttribute('aria-selected')).toBe('true');
    enter();
    expect(kap.querySelector('.izgara-arama-sayac')!.textContent).toBe('1 / 2');
    enter(true);
    expect(kap.querySelector('.izgara-arama-sayac')!.textContent).toBe('2 / 2');
    act(() => girdi.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(kap.querySelector('.izgara-arama')).toBeNull();
    expect(kap.querySelectorAll('.eslesme')).toHaveLength(0);
  });
});

describe('scrolling', () => {
  // Row elements are handed from row to row as the view moves: every cell must show its own
  // row's text and selection afterwards, whichever element it landed in.
  it.each([
    ['a few rows', 3 * 24],
    ['a whole window', 40 * 24],
    ['far down', 700 * 24 + 5],
  ])('after scrolling %s the cells show their rows', async (_ad, ust) => {
    const satirlar = Array.from({ length: 1000 }, (_, i) => ({ A: i, B: `b${i}` }));
    await ciz({ kolonlar: ['A', 'B'], satirlar });
    fare(hucre(2, 1)!, 'mousedown');
    act(() => {
      govde().scrollTop = ust;
      govde().dispatchEvent(new Event('scroll'));
    });
    const ilk = Math.floor(ust / 24);
    const gorunen = [...kap.querySelectorAll<HTMLElement>('[role="gridcell"][data-kolon="1"]')];
    expect(gorunen.length).toBeGreaterThan(0);
    for (const h of gorunen) {
      const s = Number(h.dataset.satir);
      expect(h.textContent).toBe(`b${s}`);
      expect(h.getAttribute('aria-selected')).toBe(String(s === 2));
      expect(h.parentElement!.style.top).toBe(`${s * 24}px`);
    }
    expect(hucre(ilk, 0)?.textContent).toBe(String(ilk));
    expect(new Set(gorunen.map((h) => h.dataset.satir)).size).toBe(gorunen.length);
    // The pointer still picks the row it is over.
    fare(hucre(ilk + 1, 0)!, 'mousedown');
    expect([...kap.querySelectorAll('[aria-selected="true"]')].map((h) => h.getAttribute('data-satir'))).toEqual([String(ilk + 1)]);
  });
});

describe('paging', () => {
  it('asks for more rows near the end, one fetch at a time, not after the last page', async () => {
    let coz: () => void = () => {};
    const onDahaGetir = vi.fn(() => new Promise<void>((r) => (coz = r)));
    const satirlar = Array.from({ length: 30 }, (_, i) => ({ A: i }));
    const yenile = await ciz({ kolonlar: ['A'], satirlar, bittiMi: false, onDahaGetir });
    await act(async () => {});
    expect(onDahaGetir).toHaveBeenCalledTimes(1);
    act(() => govde().dispatchEvent(new Event('scroll')));
    expect(onDahaGetir).toHaveBeenCalledTimes(1);
    await act(async () => coz());
    yenile({ satirlar: [...satirlar, { A: 30 }] });
    await act(async () => {});
    expect(onDahaGetir).toHaveBeenCalledTimes(2);
    await act(async () => coz());
    yenile({ satirlar: [...satirlar, { A: 30 }, { A: 31 }], bittiMi: true });
    await act(async () => {});
    expect(onDahaGetir).toHaveBeenCalledTimes(2);
    expect(kap.querySelector('.izgara-satir-sayisi')!.textContent).toBe('32 rows');
  });

  it('offers to fetch all rows while a sort covers only the loaded ones', async () => {
    const onDahaGetir = vi.fn(() => Promise.resolve());
    const satirlar = Array.from({ length: 100 }, (_, i) => ({ A: i }));
    await ciz({ kolonlar: ['A'], satirlar, bittiMi: false, onDahaGetir });
    act(() => baslik(0).click());
    expect(kap.querySelector('.izgara-kismi')!.textContent).toContain('Sorted over the 100 loaded rows only.');
    act(() => kap.querySelector<HTMLButtonElement>('.izgara-kismi button')!.click());
    await act(async () => vi.runAllTimersAsync());
    // The host never says it is done: the loop stops at its bound.
    expect(onDahaGetir).toHaveBeenCalledTimes(200);
  });
});

describe('viewer, record view and export menu', () => {
  const png = { __ikili: true, hex: '89504E470D0A1A0A', boyut: 8, kesildi: false, taban64: 'iVBORw0KGgo=' };
  const bmpDegil = { __ikili: true, hex: '3C7376673E', boyut: 5, kesildi: false, taban64: 'PHN2Zz4=' };

  it('shows an image only for a sniffed type, other binary as a hex dump', async () => {
    await ciz({ kolonlar: ['P', 'S'], satirlar: [{ P: png, S: bmpDegil }] });
    fare(hucre(0, 0)!, 'dblclick');
    expect(document.querySelector<HTMLImageElement>('.hucre-gosterici img')!.src).toBe('data:image/png;base64,iVBORw0KGgo=');
    act(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(document.querySelector('.hucre-gosterici')).toBeNull();
    fare(hucre(0, 1)!, 'dblclick');
    expect(document.querySelector('.hucre-gosterici img')).toBeNull();
    expect(document.querySelector('.hucre-gosterici pre')!.textContent).toBe('3C 73 76 67 3E');
  });

  it('uses the large layout for long text and counts its characters and lines', async () => {
    await ciz({ kolonlar: ['C'], satirlar: [{ C: 'x'.repeat(301) }, { C: 'kısa' }] });
    fare(hucre(0, 0)!, 'dblclick');
    expect(document.querySelector('.hucre-metin-govde.buyuk .hucre-boyut')!.textContent).toBe('301 characters · 1 lines');
    act(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    fare(hucre(1, 0)!, 'dblclick');
    expect(document.querySelector('.hucre-metin-govde.buyuk')).toBeNull();
  });

  it('lists every column of a row, hidden ones included, and steps between rows', async () => {
    await ciz({ kolonlar: ['TSVDL$ROWID', 'A', 'B'], satirlar: [{ 'TSVDL$ROWID': 'r1', A: 'a1', B: null }, { 'TSVDL$ROWID': 'r2', A: 'a2', B: 'b2' }] });
    fare(kap.querySelector('[role="rowheader"][data-satir="0"]')!, 'dblclick');
    const kayit = () => [...document.querySelectorAll('.kayit-satiri')].map((s) => `${s.querySelector('dt')!.textContent}=${s.querySelector('pre, .hucre-null')!.textContent}`);
    expect(document.querySelector('.kayit-gorunumu h2')!.textContent).toBe('Record 1 of 2');
    expect(kayit()).toEqual(['A=a1', 'B=(null)']);
    act(() => [...document.querySelectorAll<HTMLButtonElement>('.kayit-gorunumu footer button')][1].click());
    expect(kayit()).toEqual(['A=a2', 'B=b2']);
  });

  it('enables the four exports and hands them, with export all, to the host', async () => {
    const disKontrol = vi.fn();
    const onTumunuAktar = vi.fn();
    await ciz({ kolonlar: ['A'], satirlar: [{ A: 1 }], disKontrol, onTumunuAktar });
    act(() => kap.querySelector<HTMLButtonElement>('[data-eylem="aktar"]')!.click());
    const ogeler = [...kap.querySelectorAll<HTMLButtonElement>('.izgara-menu button')].map((b) => [b.textContent, b.disabled]);
    expect(ogeler).toEqual([
      ['CSV (.csv)', false],
      ['Excel (.xlsx)', false],
      ['INSERT script (.sql)…', false],
      ['JSON (.json)', false],
      ['Export all (.xlsx, streamed)…', false],
    ]);
    const kontrol = disKontrol.mock.calls.at(-1)![0];
    kontrol.tumu();
    expect(onTumunuAktar).toHaveBeenCalledTimes(1);
    act(() => kok.unmount());
    expect(disKontrol).toHaveBeenLastCalledWith(null);
    kok = createRoot(kap);
  });

  it('hands the host no export all while it offers none, and one as soon as it does', async () => {
    const disKontrol = vi.fn();
    await ciz({ kolonlar: ['A'], satirlar: [{ A: 1 }], disKontrol });
    expect(disKontrol.mock.calls.at(-1)![0].tumu).toBeUndefined();
    const onTumunuAktar = vi.fn();
    await ciz({ kolonlar: ['A'], satirlar: [{ A: 1 }], disKontrol, onTumunuAktar });
    disKontrol.mock.calls.at(-1)![0].tumu();
    expect(onTumunuAktar).toHaveBeenCalledTimes(1);
  });
});

describe('grid exports', () => {
  const son = (komut: string) => kopru.komutlar.filter((k) => k.komut === komut).at(-1);
  const gonderilen = async (komut: string) => {
    for (let i = 0; i < 50 && !son(komut); i++) await act(async () => {});
    return son(komut)!;
  };
  const menudenSec = (metin: string) => {
    act(() => kap.querySelector<HTMLButtonElement>('[data-eylem="aktar"]')!.click());
    act(() => [...kap.querySelectorAll<HTMLButtonElement>('.izgara-menu button')].find((b) => b.textContent === metin)!.click());
  };
  const durum = () => kap.querySelector('[data-alan="aktarim-durumu"]')?.textContent ?? null;
  beforeEach(async () => {
    await import('../cerceve/cekirdek');
    vi.setSystemTime(new Date(2026, 11, 4, 9, 5));
  });

  it('saves the displayed rows as CSV under the table name, then shows the outcome for 3 s', async () => {
    const onMesaj = vi.fn();
    await ciz({ kolonlar: ['A', 'B'], tipler: ['VARCHAR2', 'BLOB'], satirlar: [{ A: 'x,y', B: null }, { A: 'z', B: { __ikili: true, hex: 'ab', boyut: 1, kesildi: false } }], aktarimAdi: '"HR"."EMP"', onMesaj });
    menudenSec('CSV (.csv)');
    const k = await gonderilen('dosya_kaydet');
    expect(k.arguman).toEqual({ icerik: 'A,B\n"x,y",\nz,AB', yol: null, onerilenAd: 'EMP_2026-12-04_0905.csv' });
    await act(async () => kopru.basarili(k.no, { ad: 'EMP_2026-12-04_0905.csv', yol: '/ev/EMP_2026-12-04_0905.csv' }));
    expect(durum()).toBe('Saved: EMP_2026-12-04_0905.csv');
    expect(onMesaj).toHaveBeenCalledWith('Saved: /ev/EMP_2026-12-04_0905.csv', 'bilgi');
    act(() => vi.advanceTimersByTime(2999));
    expect(durum()).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(durum()).toBeNull();
  });

  it.each([
    ['JSON (.json)', 'dosya_kaydet', null, 'Export cancelled'],
    ['Excel (.xlsx)', 'dosya_parcali_ac', 'disk full', 'Export failed: disk full'],
  ])('%s: a cancelled dialog and a failed save say so', async (oge, komut, hata, beklenen) => {
    const onMesaj = vi.fn();
    await ciz({ kolonlar: ['N'], tipler: ['NUMBER'], satirlar: [{ N: '.5' }], onMesaj });
    menudenSec(oge);
    const k = await gonderilen(komut);
    expect((k.arguman as { onerilenAd: string }).onerilenAd).toMatch(/^result_2026-12-04_0905\.(json|xlsx)$/);
    if (komut === 'dosya_kaydet') expect((k.arguman as { icerik: string }).icerik).toBe('[\n  {\n    "N": 0.5\n  }\n]');
    await act(async () => (hata ? kopru.basarisiz(k.no, hata) : kopru.basarili(k.no, null)));
    for (let i = 0; i < 20 && !durum(); i++) await act(async () => {});
    expect(durum()).toBe(beklenen);
    expect(onMesaj.mock.calls.length).toBe(hata ? 1 : 0);
  });

  it.each([
    ['every piece written', null, 'Saved: result.xlsx'],
    ['a piece the back end cannot write', 'disk full', 'Export failed: disk full'],
  ])('Excel (.xlsx) in pieces: %s', async (_ne, hata, beklenen) => {
    await ciz({ kolonlar: ['N'], tipler: ['NUMBER'], satirlar: [{ N: '.5' }] });
    menudenSec('Excel (.xlsx)');
    const ac = await gonderilen('dosya_parcali_ac');
    await act(async () => kopru.basarili(ac.no, { no: 7, yol: '/t/result.xlsx', ad: 'result.xlsx' }));
    const yaz = await gonderilen('dosya_parcali_yaz');
    const arg = yaz.arguman as { no: number; parcaB64: string };
    expect(arg.no).toBe(7);
    // the piece is the workbook's start: a ZIP's local header
    expect(atob(arg.parcaB64).slice(0, 4)).toBe('PK\x03\x04');
    await act(async () => (hata ? kopru.basarisiz(yaz.no, hata) : kopru.basarili(yaz.no, null)));
    const son = await gonderilen(hata ? 'dosya_parcali_iptal' : 'dosya_parcali_bitir');
    expect((son.arguman as { no: number }).no).toBe(7);
    await act(async () => kopru.basarili(son.no, hata ? null : { yol: '/t/result.xlsx', ad: 'result.xlsx' }));
    for (let i = 0; i < 20 && !durum(); i++) await act(async () => {});
    expect(durum()).toBe(beklenen);
  });

  it('INSERT dialog: previews with the typed table, refuses a blank one, saves and copies the whole script', async () => {
    const satirlar = Array.from({ length: 25 }, (_, i) => ({ ID: String(i + 1), AD: `a'${i}` }));
    await ciz({ kolonlar: ['ID', 'AD'], tipler: ['NUMBER', 'VARCHAR2'], satirlar, insertTablo: 'HR.T' });
    menudenSec('INSERT script (.sql)…');
    const tablo = document.querySelector<HTMLInputElement>('[data-alan="insert-tablo"]')!;
    expect(tablo.value).toBe('HR.T');
    const onizleme = () => document.querySelector('[data-alan="insert-onizleme"]')!.textContent!.split('\n');
    expect(onizleme()).toHaveLength(20);
    expect(onizleme()[0]).toBe(`INSERT INTO HR.T ("ID", "AD") VALUES (1, 'a''0');`);
    expect(document.querySelector('.sema-onizleme-baslik span')!.textContent).toBe('Preview (first 20 of 25 statements)');
    const kaydet = document.querySelector<HTMLButtonElement>('[data-eylem="insert-kaydet"]')!;
    const yaz = (m: string) =>
      act(() => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(tablo, m);
        tablo.dispatchEvent(new Event('input', { bubbles: true }));
      });
    yaz('  ');
    expect(kaydet.disabled).toBe(true);
    expect(onizleme()[0].startsWith('INSERT INTO SCHEMA.TABLE ')).toBe(true);
    yaz(' X.Y ');
    expect(kaydet.disabled).toBe(false);
    await act(async () => document.querySelector<HTMLButtonElement>('[data-eylem="insert-kopyala"]')!.click());
    for (let i = 0; i < 20 && pano.length === 0; i++) await act(async () => {});
    expect(pano[0].split('\n')).toHaveLength(25);
    expect(document.querySelector('[data-eylem="insert-kopyala"]')!.textContent).toBe('Copied');
    act(() => vi.advanceTimersByTime(1500));
    expect(document.querySelector('[data-eylem="insert-kopyala"]')!.textContent).toBe('Copy');
    act(() => kaydet.click());
    const k = await gonderilen('dosya_kaydet');
    expect((k.arguman as { icerik: string }).icerik.split('\n')[24]).toBe(`INSERT INTO X.Y ("ID", "AD") VALUES (25, 'a''24');`);
    expect((k.arguman as { onerilenAd: string }).onerilenAd).toBe('T_2026-12-04_0905.sql');
    await act(async () => kopru.basarili(k.no, { ad: 'T.sql', yol: '/ev/T.sql' }));
    expect(document.querySelector('[data-alan="insert-tablo"]')).toBeNull();
  });
});

describe('saving a value', () => {
  const dugme = (metin: string) => [...document.querySelectorAll<HTMLButtonElement>('.hucre-gosterici button')].find((b) => b.textContent === metin)!;
  const son = (komut: string) => kopru.komutlar.filter((k) => k.komut === komut).at(-1);
  // The call reaches the bridge after a few promise steps; let them run.
  // The command path loads the bridge module on its first call; have it loaded beforehand.
  beforeEach(async () => {
    await import('../cerceve/cekirdek');
  });
  const gonderilen = async (komut: string) => {
    for (let i = 0; i < 50 && !son(komut); i++) await act(async () => {});
    return son(komut)!;
  };

  it('reads a truncated value whole through its token, then saves it under the column and sniffed type', async () => {
    const kesik = { __ikili: true, hex: '89504E47', boyut: 40000, kesildi: true, token: 't-1' };
    await ciz({ kolonlar: ['RESIM'], satirlar: [{ RESIM: kesik }] });
    fare(hucre(0, 0)!, 'dblclick');
    expect(document.querySelector('.hucre-uyari')!.textContent).toBe('Only the first 32.0 KB of 39.1 KB are shown.');
    await act(async () => dugme('Save as file…').click());
    const oku = await gonderilen('oracle_rpc');
    expect(oku.arguman).toEqual({ metod: 'ikiliTamOku', params: { token: 't-1' } });
    await act(async () => kopru.basarili(oku.no, { taban64: 'QUJD' }));
    expect((await gonderilen('dosya_kaydet_ikili')).arguman).toEqual({ icerikB64: 'QUJD', onerilenAd: 'RESIM.png' });
  });

  it('shows a failed read for 4 s', async () => {
    await ciz({ kolonlar: ['B'], satirlar: [{ B: { __ikili: true, hex: '00', boyut: 50000, kesildi: true, token: 'gitti' } }] });
    fare(hucre(0, 0)!, 'dblclick');
    await act(async () => dugme('Save as file…').click());
    const oku = await gonderilen('oracle_rpc');
    await act(async () => kopru.basarisiz(oku.no, 'the BLOB is no longer held in memory'));
    for (let i = 0; i < 50 && !document.querySelector('.hucre-gosterici [role="alert"]'); i++) await act(async () => {});
    expect(document.querySelector('.hucre-gosterici [role="alert"]')!.textContent).toBe('Could not save: the BLOB is no longer held in memory');
    expect(kopru.komutlar.some((k) => k.komut === 'dosya_kaydet_ikili')).toBe(false);
    act(() => vi.advanceTimersByTime(3999));
    expect(document.querySelector('.hucre-gosterici [role="alert"]')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(document.querySelector('.hucre-gosterici [role="alert"]')).toBeNull();
  });

  it('saves a whole delivered value without asking for it, and text under the lower-case column name', async () => {
    await ciz({ kolonlar: ['Veri', 'NOTLAR'], satirlar: [{ Veri: { __ikili: true, hex: '6869', boyut: 2, kesildi: false, metin: 'hi', taban64: 'aGk=' }, NOTLAR: 'metin' }] });
    fare(hucre(0, 0)!, 'dblclick');
    await act(async () => dugme('Save as file…').click());
    expect(kopru.komutlar.some((k) => k.komut === 'oracle_rpc')).toBe(false);
    expect((await gonderilen('dosya_kaydet_ikili')).arguman).toEqual({ icerikB64: 'aGk=', onerilenAd: 'Veri.txt' });
    act(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    fare(hucre(0, 1)!, 'dblclick');
    await act(async () => dugme('Save as file…').click());
    expect((await gonderilen('dosya_kaydet')).arguman).toEqual({ icerik: 'metin', yol: null, onerilenAd: 'notlar.txt' });
  });
});

describe('column menu', () => {
  it('hides, shows again and freezes columns', async () => {
    await ciz({ kolonlar: ['A', 'B', 'C'], satirlar: [{ A: 1, B: 2, C: 3 }] });
    const menuOgesi = (k: number, metin: string) => {
      act(() => baslik(k).dispatchEvent(new MouseEvent('contextmenu', { bubbles: true })));
      act(() => [...kap.querySelectorAll<HTMLButtonElement>('.izgara-menu button')].find((b) => b.textContent === metin)!.click());
    };
    menuOgesi(1, 'Hide column');
    expect(kolonMetni(1)).toEqual(['3']);
    act(() => kap.querySelector<HTMLButtonElement>('[data-eylem="kolon-goster"]')!.click());
    expect(kolonMetni(1)).toEqual(['2']);
    menuOgesi(1, 'Freeze up to here');
    expect([0, 1, 2].map((k) => getComputedStyle(hucre(0, k)!).position)).toEqual(['sticky', 'sticky', 'static']);
    expect(getComputedStyle(hucre(0, 1)!).left).toBe('216px');
    menuOgesi(1, 'Unfreeze columns');
    expect(hucre(0, 0)!.style.position).toBe('');
  });
});
