// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let kok: Root;
let kap: HTMLDivElement;
let depo: typeof import('../ayarlar/depo');

/** Answers the window's start request, and whatever else the test sets. */
async function ac(istek: unknown, yanitlar: Record<string, unknown> = {}) {
  const { AyarlarPenceresi } = await import('./AyarlarPenceresi');
  act(() => kok.render(<AyarlarPenceresi />));
  await act(async () => {
    await bekleyenleriIlerlet();
    kopru.basarili(kopru.noBul('ek_pencere_baslangic'), istek);
    await bekleyenleriIlerlet();
  });
  kopru.invoke = (no, komut) => {
    kopru.komutlar.push({ no, komut, arguman: null });
    queueMicrotask(() => (komut in yanitlar ? kopru.basarili(no, yanitlar[komut]) : kopru.basarisiz(no, `Command ${komut} not found`)));
  };
}

const satirlar = () => [...kap.querySelectorAll('[data-ayar], [data-kisayol]')].map((e) => e.getAttribute('data-ayar') ?? e.getAttribute('data-kisayol'));
const dugme = (metin: string) => [...kap.querySelectorAll('button')].find((b) => b.textContent === metin) as HTMLButtonElement;
const giden = (ad: string) => kopru.slotlar.filter((s) => s.slot === 'olayYay' && s.argumanlar[0] === ad).map((s) => JSON.parse(s.argumanlar[1] as string));

function yaz(alan: HTMLInputElement | HTMLTextAreaElement, deger: string) {
  const ayarlayici = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(alan), 'value')!.set!;
  ayarlayici.call(alan, deger);
  alan.dispatchEvent(new Event('input', { bubbles: true }));
}

function tusla(hedef: EventTarget, key: string, ek: KeyboardEventInit = {}) {
  const e = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...ek });
  act(() => void hedef.dispatchEvent(e));
  return e;
}

beforeEach(async () => {
  vi.resetModules();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  kopru = sahteKopruOlustur('ayarlar');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  depo = await import('../ayarlar/depo');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

describe('settings window', () => {
  it('on Escape closes the import box first and then the window, but not while the reset question is', async () => {
    await ac(null);
    const kapatildi = () => kopru.slotlar.some((s) => s.slot === 'pencereIslem' && s.argumanlar[0] === 'yokEt');
    act(() => dugme('Reset…').click());
    tusla(window, 'Escape');
    await act(async () => bekleyenleriIlerlet());
    expect(kapatildi()).toBe(false);
    act(() => dugme('Cancel').click());
    await act(async () => {
      dugme('Import').click();
      await bekleyenleriIlerlet();
    });
    tusla(kap.querySelector('.ice-aktarma-paneli textarea')!, 'Escape');
    await act(async () => bekleyenleriIlerlet());
    expect([kap.querySelector('.ice-aktarma-paneli'), kapatildi()]).toEqual([null, false]);
    tusla(window, 'Escape');
    await act(async () => bekleyenleriIlerlet());
    expect(kapatildi()).toBe(true);
  });

  it.each([
    ['refused', () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError')), 'Could not copy to the clipboard (Write permission denied.).'],
    ['missing', undefined, 'Could not copy to the clipboard (no clipboard access).'],
  ])('says so when the export cannot reach the clipboard: %s', async (_ad, writeText, beklenen) => {
    vi.stubGlobal('navigator', { ...navigator, clipboard: writeText ? { writeText } : undefined });
    await ac(null);
    await act(async () => {
      dugme('Export').click();
      await bekleyenleriIlerlet();
    });
    expect(kap.querySelector('.ayarlar-altlik [role="alert"]')?.textContent).toBe(beklenen);
    expect(giden('ek-mesaj')).toEqual([]);
    vi.unstubAllGlobals();
  });

  it('copies the export and says so in the main window', async () => {
    const writeText = vi.fn((_metin: string) => Promise.resolve());
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    await ac(null);
    await act(async () => {
      dugme('Export').click();
      await bekleyenleriIlerlet();
    });
    expect(JSON.parse(writeText.mock.calls[0][0])).toEqual(depo.ayarlar());
    expect(kap.querySelector('.ayarlar-altlik [role="alert"]')).toBeNull();
    expect(giden('ek-mesaj')).toEqual(['Settings copied to the clipboard.']);
    vi.unstubAllGlobals();
  });

  it.each([
    ['refused', () => Promise.reject(new DOMException('Read permission denied.', 'NotAllowedError')), 'Could not read the clipboard (Read permission denied.); paste the text here.'],
    ['unanswered', () => new Promise<string>(() => undefined), 'Could not read the clipboard (no answer); paste the text here.'],
  ])('opens the import box empty with the reason when the clipboard cannot be read: %s', async (_ad, readText, beklenen) => {
    vi.stubGlobal('navigator', { ...navigator, clipboard: { readText } });
    await ac(null);
    await act(async () => {
      dugme('Import').click();
      await bekleyenleriIlerlet();
      vi.advanceTimersByTime(800);
      await bekleyenleriIlerlet();
    });
    expect((kap.querySelector('.ice-aktarma-paneli textarea') as HTMLTextAreaElement).value).toBe('');
    expect(kap.querySelector('.ice-aktarma-paneli [role="alert"]')?.textContent).toBe(beklenen);
    vi.unstubAllGlobals();
  });


  it('opens at the requested category once its request is there, and shows itself', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    await ac({ kategori: 'kisayollar', aktifBaglanti: null });
    expect(kap.querySelector('.ayar-kategorisi.secili')?.getAttribute('data-kategori')).toBe('kisayollar');
    await act(async () => {
      await vi.runAllTimersAsync();
      await bekleyenleriIlerlet();
    });
    expect(kopru.slotlar.filter((s) => s.slot === 'pencereIslem').map((s) => s.argumanlar[0])).toEqual(['goster', 'odakla']);
  });

  it('finds the query time-out by its extra word, across categories, without headings', async () => {
    await ac(null);
    const arama = kap.querySelector('input[type="search"]') as HTMLInputElement;
    act(() => yaz(arama, 'timeout'));
    expect(satirlar()).toEqual(['sorguZamanAsimiSn']);
    expect(kap.querySelector('.ayar-bolum-basligi')).toBeNull();
    act(() => yaz(arama, 'zzzz'));
    expect(kap.querySelector('.ayar-eslesme-yok')?.textContent).toContain('No setting matches “zzzz”.');
    act(() => dugme('Clear search').click());
    expect(satirlar()).toContain('dil');
  });

  it.each([
    ['the active connection named in a hint', 'prod1', ['metadataSimdi']],
    ['a zoom key named in a hint', 'ctrl+0', ['zoom']],
  ])('finds a row by %s', async (_ad, aranan, beklenen) => {
    await ac({ kategori: 'metadata', aktifBaglanti: 'PROD1' });
    act(() => yaz(kap.querySelector('input[type="search"]') as HTMLInputElement, aranan));
    expect(satirlar()).toEqual(beklenen);
  });

  it('keeps a typed number as a draft until Enter, then stores it within range with a warning', async () => {
    await ac({ kategori: 'editor' });
    const girinti = kap.querySelector('#ayar-editorGirinti') as HTMLInputElement;
    act(() => yaz(girinti, '12'));
    expect(depo.ayarlar().editorGirinti).toBe(3);
    tusla(girinti, 'Enter');
    expect(depo.ayarlar().editorGirinti).toBe(8);
    expect(kap.querySelector('[data-ayar="editorGirinti"] .alan-uyarisi')?.textContent).toBe('Allowed range 1–8; set to 8');
    act(() => yaz(girinti, '5'));
    const esc = tusla(girinti, 'Escape');
    expect([girinti.value, depo.ayarlar().editorGirinti, esc.defaultPrevented]).toEqual(['8', 8, true]);
    expect(kopru.slotlar.some((s) => s.argumanlar[0] === 'yokEt')).toBe(false);
    tusla(girinti, 'ArrowDown');
    expect(depo.ayarlar().editorGirinti).toBe(7);
  });

  it('marks a changed row and its category, and puts the default back', async () => {
    await ac({ kategori: 'veri' });
    const satir = () => kap.querySelector('[data-ayar="ilkSayfaSatir"]')!;
    const alan = kap.querySelector('#ayar-ilkSayfaSatir') as HTMLInputElement;
    act(() => yaz(alan, '1000'));
    tusla(alan, 'Enter');
    expect(satir().classList.contains('degismis')).toBe(true);
    expect(kap.querySelector('[data-kategori="veri"] .rozet')?.textContent).toBe('1');
    act(() => (satir().querySelector('.geri-al') as HTMLButtonElement).click());
    expect(depo.ayarlar().ilkSayfaSatir).toBe(500);
    expect(kap.querySelector('[data-kategori="veri"] .rozet')).toBeNull();
  });

  it('resets without touching the language, and the counters drop to zero', async () => {
    depo.ayarlariGuncelle({ dil: 'tr', editorGirinti: 6, vurguRengi: 'mor' });
    await ac(null);
    expect(kap.querySelectorAll('.ayar-kategorisi .rozet').length).toBeGreaterThan(0);
    act(() => dugme('Sıfırla…').click());
    act(() => dugme('Sıfırla').click());
    expect(depo.ayarlar()).toMatchObject({ dil: 'tr', editorGirinti: 3, vurguRengi: 'amber' });
    expect(kap.querySelectorAll('.ayar-kategorisi .rozet')).toHaveLength(0);
    await act(async () => bekleyenleriIlerlet());
    expect(kopru.komutlar.some((k) => k.komut === 'dil_ayarla')).toBe(false);
    expect(giden('ek-mesaj')).toEqual(['Ayarlar varsayılana döndü.']);
  });

  it('asks before a language change while a worksheet holds a transaction; cancelling changes nothing', async () => {
    await ac(null, { islemli_oturumlar: { islemli: ['DEV::ws1'], kopuk: [] } });
    const dil = kap.querySelector('#ayar-dil') as HTMLSelectElement;
    await act(async () => {
      dil.value = 'tr';
      dil.dispatchEvent(new Event('change', { bubbles: true }));
      await bekleyenleriIlerlet();
      await vi.advanceTimersByTimeAsync(1500);
      await bekleyenleriIlerlet();
    });
    const onay = kap.querySelector('[role="alertdialog"]');
    expect(onay?.querySelector('.satirli')?.textContent).toBe(
      [
        'Changing the language reloads every window. Right now there are:',
        '• 1 session(s) with an uncommitted transaction',
        'Uncommitted work and running statements are lost; open connections and tabs come back after the reload.',
      ].join('\n'),
    );
    act(() => dugme('Cancel').click());
    expect(kap.querySelector('[role="alertdialog"]')).toBeNull();
    expect(depo.ayarlar().dil).toBe('en');
    expect(giden('ay-yeniden-yukle')).toEqual([]);
  });

  it('refuses an import whose member has the wrong type and takes a good one', async () => {
    await ac(null);
    await act(async () => {
      dugme('Import').click();
      await bekleyenleriIlerlet();
    });
    const alan = kap.querySelector('.ice-aktarma-paneli textarea') as HTMLTextAreaElement;
    expect(dugme('Apply').disabled).toBe(true);
    act(() => yaz(alan, '{"editorFontBoyu": "14"}'));
    act(() => dugme('Apply').click());
    expect(kap.querySelector('.ice-aktarma-paneli [role="alert"]')?.textContent).toBe('The text is not a valid settings export.');
    expect(depo.ayarlar().editorFontBoyu).toBe(12.5);
    act(() => yaz(alan, '{"bilinmeyen": 1, "editorGirinti": 4}'));
    act(() => dugme('Apply').click());
    expect(kap.querySelector('.ice-aktarma-paneli')).toBeNull();
    expect(depo.ayarlar().editorGirinti).toBe(4);
    expect(kap.querySelector('.ayarlar-altlik .soluk')?.textContent).toBe('Settings imported.');
    await act(async () => bekleyenleriIlerlet());
    expect(giden('ek-mesaj')).toEqual(['The text is not a valid settings export.', 'Settings imported.']);
  });

  it('captures a shortcut, refuses one in use and shows the profile default of an override', async () => {
    await ac({ kategori: 'kisayollar' });
    const palet = () => kap.querySelector('[data-kisayol="palet"]')!;
    act(() => (palet().querySelector('.kisayol-dugmesi') as HTMLButtonElement).click());
    const yakalama = palet().querySelector('.kisayol-yakalama') as HTMLInputElement;
    tusla(yakalama, 'Shift', { shiftKey: true });
    expect(palet().querySelector('.kisayol-yakalama')).not.toBeNull();
    tusla(yakalama, 'T', { ctrlKey: true, shiftKey: true });
    // At the row it belongs to, where the user is looking.
    expect(palet().querySelector('.hata-satiri')?.textContent).toBe('Ctrl+Shift+T is already used by “Reopen closed tab”.');
    expect(kap.querySelectorAll('[data-kategori="kisayollar"] .hata-satiri').length).toBe(1);
    expect(palet().querySelector('.kisayol-dugmesi')?.getAttribute('aria-label')).toBe('Quick search: Ctrl+P, change');
    expect(depo.ayarlar().kisayolOzel).toEqual({});

    act(() => (palet().querySelector('.kisayol-dugmesi') as HTMLButtonElement).click());
    tusla(palet().querySelector('.kisayol-yakalama')!, 'k', { ctrlKey: true });
    expect(depo.ayarlar().kisayolOzel).toEqual({ palet: 'cmd+k' });
    expect(kap.querySelector('[data-kategori="kisayollar"] .hata-satiri')).toBeNull();
    expect(palet().querySelector('.kisayol-dugmesi')?.textContent).toBe('Ctrl+K');
    expect(palet().querySelector('.ayar-ipucu')?.textContent).toBe('Profile default: Ctrl+P');
    act(() => (palet().querySelector('.geri-al') as HTMLButtonElement).click());
    expect(depo.ayarlar().kisayolOzel).toEqual({});
  });

  it('raises the zoom event with a choice and closes on Escape when nothing else holds it', async () => {
    await ac(null);
    const duyulan = vi.fn((e: Event) => (e as CustomEvent).detail);
    window.addEventListener('tsvdl-zoom', duyulan);
    const zoom = kap.querySelector('#ayar-zoom') as HTMLSelectElement;
    act(() => {
      zoom.value = '125';
      zoom.dispatchEvent(new Event('change', { bubbles: true }));
    });
    window.removeEventListener('tsvdl-zoom', duyulan);
    expect(duyulan.mock.results.map((r) => r.value)).toEqual([125]);
    // The main window's answer never comes back to the window that asked: the choice stays shown.
    expect(zoom.value).toBe('125');
    act(() => void window.dispatchEvent(new CustomEvent('tsvdl-zoom-degisti', { detail: 130 })));
    expect([...zoom.options].map((o) => o.textContent)).toEqual(['%80', '%90', '%100', '%110', '%125', '%130', '%150', '%175', '%200']);
    expect(zoom.value).toBe('130');
    tusla(window, 'Escape');
    await act(async () => bekleyenleriIlerlet());
    expect(kopru.slotlar.filter((s) => s.slot === 'pencereIslem').map((s) => s.argumanlar[0])).toContain('yokEt');
  });
});
