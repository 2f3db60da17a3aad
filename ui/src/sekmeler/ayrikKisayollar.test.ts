// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { bekleyenleriIlerlet, sahteKopruOlustur } from '../test/sahteKopru';

let kayit: typeof import('./../kisayol/kayit');
let ayrik: typeof import('./ayrikKisayollar');
let depo: typeof import('../ayarlar/depo');
let sayfaOlayi: typeof import('../cerceve/sayfaOlayi');
let eylem: ReturnType<typeof vi.fn<(kimlik: string) => void>>;
let birakmalar: (() => void)[];

const tus = (key: string, ek: Partial<KeyboardEventInit> = {}) => kayit.tusIsle(new KeyboardEvent('keydown', { key, cancelable: true, ...ek }), false);
const zoom = () => document.documentElement.style.getPropertyValue('zoom');

beforeEach(async () => {
  vi.resetModules();
  localStorage.clear();
  vi.stubGlobal('navigator', { platform: 'Win32', language: 'en-US' });
  (await import('../cerceve/kopru')).kopruAyarla(sahteKopruOlustur('ws-3'));
  await import('../cerceve/cekirdek');
  kayit = await import('../kisayol/kayit');
  ayrik = await import('./ayrikKisayollar');
  depo = await import('../ayarlar/depo');
  sayfaOlayi = await import('../cerceve/sayfaOlayi');
  eylem = vi.fn();
  document.documentElement.style.removeProperty('zoom');
  birakmalar = [ayrik.ayrikKisayollariKur(eylem)];
  await bekleyenleriIlerlet();
});

afterEach(() => {
  for (const b of birakmalar) b();
  vi.unstubAllGlobals();
});

describe('detached window keys', () => {
  it.each([
    // [profile, key, modifiers, menu action]
    ['tessaravondel', 'F9', {}, 'calistir-statement'],
    ['tessaravondel', 'F5', {}, 'calistir-script'],
    ['tessaravondel', 'F10', {}, 'plan'],
    ['standart', 'F8', {}, 'calistir-statement'],
    ['standart', 'F8', { shiftKey: true }, 'calistir-script'],
    ['standart', 's', { ctrlKey: true }, 'kaydet'],
    ['standart', 'g', { ctrlKey: true }, 'satira-git'],
    ['standart', 'f', { ctrlKey: true }, 'bul'],
    ['standart', 'h', { ctrlKey: true }, 'degistir'],
    ['standart', 'F', { shiftKey: true, altKey: true }, 'bicimlendir'],
    ['standart', 'F2', { ctrlKey: true }, 'yer-imi'],
    ['standart', 'F2', {}, 'yer-imi-sonraki'],
    ['standart', 'F9', { ctrlKey: true, shiftKey: true }, 'debug'],
    ['standart', 'j', { ctrlKey: true }, 'alt-panel'],
    ['standart', 'w', { ctrlKey: true }, 'sekme-kapat'],
    ['standart', 't', { ctrlKey: true }, 'yeni-worksheet'],
    ['standart', ',', { ctrlKey: true }, 'ayarlar'],
    ['standart', 'p', { ctrlKey: true }, 'palet'],
  ] as const)('%s: %s %o runs %s', (profil, key, ek, beklenen) => {
    depo.ayarlariGuncelle({ kisayolProfili: profil });
    tus(key, ek);
    expect(eylem.mock.calls).toEqual([[beklenen]]);
  });

  it('binds no main-window-only key: the left panel and reopening a tab stay with the main window', () => {
    tus('b', { ctrlKey: true });
    tus('T', { ctrlKey: true, shiftKey: true });
    tus('e', { ctrlKey: true, shiftKey: true });
    expect(eylem).not.toHaveBeenCalled();
  });

  it('follows a changed combination at once and drops the old one', () => {
    depo.ayarlariGuncelle({ kisayolOzel: { statement: 'cmd+e' } });
    tus('F8');
    tus('e', { ctrlKey: true });
    expect(eylem.mock.calls).toEqual([['calistir-statement']]);
  });

  it('the native menu echo of a key press runs the action once', () => {
    tus('F8');
    kayit.eylemTetikle('menu', 'calistir-statement', () => eylem('calistir-statement'));
    expect(eylem).toHaveBeenCalledTimes(1);
  });

  it('leaves no key behind once released', () => {
    birakmalar.pop()?.();
    tus('F8');
    tus('=', { ctrlKey: true });
    expect(eylem).not.toHaveBeenCalled();
    expect(localStorage.getItem('zoom')).toBeNull();
  });
});

describe('detached window zoom', () => {
  it.each([
    // [stored, key, modifiers, stored and shown after]
    [null, '=', {}, 110],
    ['120', '+', { shiftKey: true }, 130],
    ['100', '-', {}, 90],
    ['50', '-', {}, 50],
    ['200', '=', {}, 200],
    ['150', '0', {}, 100],
  ] as const)('stored %s, Ctrl+%s %o: %i', (saklanan, key, ek, beklenen) => {
    if (saklanan !== null) localStorage.setItem('zoom', saklanan);
    birakmalar.push(ayrik.ayrikZoomuIzle());
    const istenen: unknown[] = [];
    birakmalar.push(sayfaOlayi.sayfaOlayiDinle('tsvdl-zoom', (d) => istenen.push(d)));
    tus(key, { ctrlKey: true, ...ek });
    expect(localStorage.getItem('zoom')).toBe(String(beklenen));
    // The other windows are asked through the shared zoom request; this window follows it.
    expect(istenen).toEqual([beklenen]);
    expect(zoom()).toBe(`${beklenen}%`);
  });

  it('applies the stored zoom at start and follows other windows without storing their value', () => {
    localStorage.setItem('zoom', '130');
    birakmalar.push(ayrik.ayrikZoomuIzle());
    expect(zoom()).toBe('130%');
    const gosterilen: number[] = [];
    birakmalar.push(sayfaOlayi.sayfaOlayiDinle('tsvdl-zoom-degisti', (d) => gosterilen.push(Number(d))));
    sayfaOlayi.sayfaOlayiYay('tsvdl-zoom-degisti', 170);
    // its own application echoes once, and the echo is not applied again
    expect(gosterilen).toEqual([170, 170]);
    sayfaOlayi.sayfaOlayiYay('tsvdl-zoom', 900);
    expect(zoom()).toBe('200%');
    expect(localStorage.getItem('zoom')).toBe('130');
  });

  it('zoom keys work over an open dialog, other keys do not', () => {
    birakmalar.push(ayrik.ayrikZoomuIzle());
    const perde = document.createElement('div');
    perde.className = MODAL_PERDE_SINIFI;
    document.body.append(perde);
    try {
      tus('F8');
      tus('=', { ctrlKey: true });
    } finally {
      perde.remove();
    }
    expect(eylem).not.toHaveBeenCalled();
    expect(zoom()).toBe('110%');
  });
});
