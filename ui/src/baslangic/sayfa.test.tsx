// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import { kopruAyarla } from '../cerceve/kopru';
import { duzTirnak, girdiDavranislariniKur } from './girdiDavranislari';
import { HataSiniri } from './HataSiniri';
import { ipucuKatmaniniKur, ipucuKonumu } from './ipucu';
import { jsHataKaydediciyiKur, jsHataMetni } from '../ortak/jsHatalari';
import { pencereyiAc } from '../ortak/pencereyiGoster';
import { pencereEtiketiAyarla } from '../ortak/pencereEtiketi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;

beforeEach(async () => {
  await import('../cerceve/cekirdek');
  kopru = sahteKopruOlustur('main');
  kopruAyarla(kopru);
});

afterEach(() => {
  document.body.innerHTML = '';
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('error boundary', () => {
  let kok: Root;
  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    kok = createRoot(document.body.appendChild(document.createElement('div')));
  });
  afterEach(() => act(() => kok.unmount()));

  function Bozuk(): never {
    throw new RangeError('satır yok');
  }

  it('shows the card with name and message, and reports with the component stack and the picture', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    pencereEtiketiAyarla('main');
    const isteyen = vi.fn((e: Event) => (e as CustomEvent).detail);
    window.addEventListener('hata-bildir-ac', isteyen);
    act(() => kok.render(<HataSiniri><Bozuk /></HataSiniri>));
    expect(document.querySelector('.cokme-karti pre')?.textContent).toBe('RangeError: satır yok');
    expect(console.error).toHaveBeenCalledWith('[HataSiniri]', expect.any(RangeError), expect.stringContaining('Bozuk'));
    act(() => (document.querySelector('.hata-bildir-dugmesi') as HTMLButtonElement).click());
    // The window's picture is taken first.
    await bekleyenleriIlerlet();
    expect(isteyen).not.toHaveBeenCalled();
    kopru.basarili(kopru.noBul('ekran_goruntusu'), 'iVBORw0K');
    await bekleyenleriIlerlet();
    window.removeEventListener('hata-bildir-ac', isteyen);
    expect(isteyen).toHaveBeenCalledTimes(1);
    const { baglam, ekran } = isteyen.mock.results[0].value as { baglam: string; ekran: string };
    expect(ekran).toBe('data:image/png;base64,iVBORw0K');
    expect(baglam.startsWith('RangeError: satır yok\n')).toBe(true);
    expect(baglam).toMatch(/\n--- component stack ---\n[\s\S]*Bozuk/);
  });
});

describe('script errors', () => {
  let birak: () => void;
  beforeEach(() => {
    window.__jsHatalari = [];
    birak = jsHataKaydediciyiKur();
  });
  afterEach(() => birak());

  it('records an error with its first stack lines, logs it and tells the page', async () => {
    const hata = new TypeError('x is undefined');
    hata.stack = 'TypeError: x is undefined\n    at a\n    at b\n    at c\n    at d';
    const duyulan = vi.fn((e: Event) => (e as CustomEvent).detail);
    window.addEventListener('tsvdl-js-hata', duyulan);
    window.dispatchEvent(new ErrorEvent('error', { error: hata, message: hata.message }));
    window.removeEventListener('tsvdl-js-hata', duyulan);
    const metin = 'TypeError: x is undefined\nTypeError: x is undefined\n    at a\n    at b\n    at c';
    expect(window.__jsHatalari).toEqual([`error: ${metin}`]);
    expect(duyulan.mock.results[0].value).toEqual({ tur: 'error', metin });
    await bekleyenleriIlerlet();
    expect(kopru.komutlar.map((k) => k.arguman)).toEqual([{ olay: 'js_hata', sureMs: 0, detay: `error | ${metin}` }]);
  });

  it('drops the resize-observer notice and cancelled editor operations', () => {
    window.dispatchEvent(new ErrorEvent('error', { message: 'ResizeObserver loop completed with undelivered notifications.' }));
    const iptal = new Error('Canceled');
    iptal.name = 'Canceled';
    const olay = new Event('unhandledrejection') as PromiseRejectionEvent;
    Object.defineProperty(olay, 'reason', { value: iptal });
    window.dispatchEvent(olay);
    const baska = new Event('unhandledrejection') as PromiseRejectionEvent;
    Object.defineProperty(baska, 'reason', { value: 'komut yok' });
    window.dispatchEvent(baska);
    expect(window.__jsHatalari).toEqual(['unhandledrejection: komut yok']);
  });

  it('cuts the log detail at 900 characters', async () => {
    window.dispatchEvent(new ErrorEvent('error', { message: 'x'.repeat(2000) }));
    await bekleyenleriIlerlet();
    expect((kopru.komutlar[0].arguman as { detay: string }).detay).toBe(`error | ${'x'.repeat(900)}`);
    expect(jsHataMetni(42)).toBe('42');
  });
});

describe('input behaviours', () => {
  let birak: () => void;
  beforeEach(() => (birak = girdiDavranislariniKur()));
  afterEach(() => birak());

  function yaz(alan: HTMLInputElement, deger: string, imlec: number) {
    alan.value = deger;
    alan.setSelectionRange(imlec, imlec);
    alan.dispatchEvent(new Event('input', { bubbles: true }));
  }

  it('straightens quotes inside a wizard and keeps the caret; a plain search field stays as typed', () => {
    const sihirbaz = document.body.appendChild(document.createElement('div'));
    sihirbaz.className = 'sihirbaz';
    const alan = sihirbaz.appendChild(document.createElement('input'));
    yaz(alan, 'where ad = ‘quoted’ and', 16);
    expect([alan.value, alan.selectionStart]).toEqual(["where ad = 'quoted' and", 16]);
    const arama = document.body.appendChild(document.createElement('input'));
    arama.type = 'search';
    yaz(arama, '‘quoted’', 3);
    expect(arama.value).toBe('‘quoted’');
    expect(duzTirnak('“a” „b‟ ‚c‛')).toBe('"a" "b" \'c\'');
  });

  it('turns browser suggestions off unless a field asks for them', () => {
    const alan = document.body.appendChild(document.createElement('textarea'));
    const izinli = document.body.appendChild(document.createElement('input'));
    izinli.setAttribute('data-sistem-oneri', 'acik');
    const kendi = document.body.appendChild(document.createElement('input'));
    kendi.setAttribute('autocomplete', 'on');
    for (const e of [alan, izinli, kendi]) e.dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
    expect([alan.getAttribute('autocomplete'), alan.getAttribute('autocorrect'), alan.spellcheck]).toEqual(['off', 'off', false]);
    expect(izinli.hasAttribute('autocomplete')).toBe(false);
    expect([kendi.getAttribute('autocomplete'), kendi.getAttribute('autocapitalize')]).toEqual(['on', 'off']);
  });

  it('keeps the browser menu only in text fields', () => {
    const alan = document.body.appendChild(document.createElement('input'));
    const metin = document.body.appendChild(document.createElement('p'));
    const sag = (e: Element) => {
      const olay = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      e.dispatchEvent(olay);
      return olay.defaultPrevented;
    };
    expect([sag(alan), sag(metin)]).toEqual([false, true]);
  });
});

describe('tooltips', () => {
  let birak: () => void;
  let simdi = 0;
  beforeEach(() => {
    vi.useFakeTimers();
    simdi = 0;
    birak = ipucuKatmaniniKur(document, () => simdi);
  });
  afterEach(() => birak());

  const uzerine = (e: Element) => e.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
  const disina = (e: Element, gidilen: Element) => e.dispatchEvent(new MouseEvent('mouseout', { bubbles: true, relatedTarget: gidilen }));
  const ipucu = () => document.querySelector('[role="tooltip"]') as HTMLElement;

  it('shows after 300 ms, hides the browser\'s own title meanwhile and gives it back', () => {
    const dugme = document.body.appendChild(document.createElement('button'));
    dugme.title = 'Kaydet';
    uzerine(dugme);
    expect(dugme.hasAttribute('title')).toBe(false);
    vi.advanceTimersByTime(299);
    expect(ipucu().hidden).toBe(true);
    vi.advanceTimersByTime(1);
    expect([ipucu().hidden, ipucu().textContent]).toEqual([false, 'Kaydet']);
    disina(dugme, document.body);
    expect([ipucu().hidden, dugme.title]).toEqual([true, 'Kaydet']);
  });

  it('shows a second tooltip without delay within 600 ms of the first', () => {
    const a = document.body.appendChild(document.createElement('button'));
    const b = document.body.appendChild(document.createElement('button'));
    a.title = 'A';
    b.title = 'B';
    uzerine(a);
    vi.advanceTimersByTime(300);
    simdi = 1000;
    disina(a, document.body);
    simdi = 1500;
    uzerine(b);
    expect([ipucu().hidden, ipucu().textContent]).toEqual([false, 'B']);
    disina(b, document.body);
    simdi = 3000;
    uzerine(a);
    expect(ipucu().hidden).toBe(true);
  });

  it('follows a title that changes while shown', async () => {
    const a = document.body.appendChild(document.createElement('button'));
    a.title = 'eski';
    uzerine(a);
    vi.advanceTimersByTime(300);
    a.title = 'yeni';
    await Promise.resolve();
    expect([ipucu().textContent, a.hasAttribute('title')]).toEqual(['yeni', false]);
  });

  it.each([
    ['below, centred', { left: 100, top: 100, width: 40, height: 20, bottom: 120 }, 60, 20, { sol: 90, ust: 126 }],
    ['above when no room below', { left: 100, top: 580, width: 40, height: 20, bottom: 600 }, 60, 20, { sol: 90, ust: 554 }],
    ['kept off the left edge', { left: 0, top: 100, width: 10, height: 20, bottom: 120 }, 60, 20, { sol: 4, ust: 126 }],
    ['kept off the right edge', { left: 790, top: 100, width: 10, height: 20, bottom: 120 }, 60, 20, { sol: 736, ust: 126 }],
    ['never above the top', { left: 100, top: 10, width: 40, height: 580, bottom: 590 }, 60, 30, { sol: 90, ust: 4 }],
  ])('position %s', (_ad, kutu, g, y, beklenen) => {
    expect(ipucuKonumu(kutu, g, y, 800, 600)).toEqual(beklenen);
  });
});

describe('error report requests', () => {
  it('are handed to the main window from any other window', async () => {
    const { hataBildirAc } = await import('../ortak/hataBildir');
    pencereEtiketiAyarla('ayarlar');
    const yerel = vi.fn();
    window.addEventListener('hata-bildir-ac', yerel);
    await hataBildirAc('ORA-00942');
    window.removeEventListener('hata-bildir-ac', yerel);
    expect(yerel).not.toHaveBeenCalled();
    expect(kopru.slotlar).toEqual([{ slot: 'olayYay', argumanlar: ['hata-bildir-iste', '{"baglam":"ORA-00942"}', ''] }]);
  });
});

describe('window reveal', () => {
  it.each([
    ['sets the title, shows and then focuses', [], ['baslikAyarla', 'goster', 'odakla']],
    ['still shows when the title cannot be set', ['baslikAyarla'], ['baslikAyarla', 'goster', 'odakla']],
    ['does not focus a window that could not be shown', ['goster'], ['baslikAyarla', 'goster']],
  ])('%s', async (_ad, basarisizlar: string[], beklenen) => {
    kopru.slotYaniti = (slot, argumanlar) => (slot === 'pencereIslem' && basarisizlar.includes(argumanlar[0] as string) ? 'olmadı' : '');
    await pencereyiAc('Tessaravondel (0.18.8 2026-12-10)');
    expect(kopru.slotlar.filter((s) => s.slot === 'pencereIslem').map((s) => s.argumanlar[0])).toEqual(beklenen);
    expect(kopru.slotlar[0].argumanlar).toEqual(['baslikAyarla', 'Tessaravondel (0.18.8 2026-12-10)']);
  });
});
