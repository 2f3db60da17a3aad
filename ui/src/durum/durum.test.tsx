// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;

beforeEach(async () => {
  vi.resetModules();
  vi.useFakeTimers();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  (await import('../cerceve/kopru')).kopruAyarla(sahteKopruOlustur('main'));
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

const kartlar = () => [...kap.querySelectorAll('.bildirim')].map((k) => k.querySelector('.bildirim-metin')?.textContent);

describe('notification cards', () => {
  async function kur() {
    const b = await import('./bildirimler');
    const { BildirimKartlari } = await import('./BildirimKartlari');
    act(() => kok.render(<BildirimKartlari />));
    return b;
  }

  it('counts the same error arriving three times and keeps it 10 s after the last', async () => {
    const b = await kur();
    act(() => b.bildirimGoster({ seviye: 'hata', metin: 'ORA-03113' }));
    act(() => vi.advanceTimersByTime(2000));
    act(() => b.bildirimGoster({ seviye: 'hata', metin: 'ORA-03113' }));
    act(() => vi.advanceTimersByTime(2000));
    act(() => b.bildirimGoster({ seviye: 'hata', metin: 'ORA-03113' }));
    expect(kartlar()).toEqual(['ORA-03113 ×3']);
    expect(kap.querySelector('.bildirim')?.getAttribute('role')).toBe('alert');
    act(() => vi.advanceTimersByTime(9999));
    expect(kartlar()).toHaveLength(1);
    act(() => vi.advanceTimersByTime(1));
    expect(kartlar()).toEqual([]);
  });

  it('pushes out the oldest when a fourth different card comes', async () => {
    const b = await kur();
    act(() => {
      for (const metin of ['a', 'b', 'c', 'd']) b.bildirimGoster({ seviye: 'bilgi', metin });
    });
    expect(kartlar()).toEqual(['b', 'c', 'd']);
  });

  it('stays while the pointer is over it, and gets its full time again on leaving', async () => {
    const b = await kur();
    act(() => b.bildirimGoster({ seviye: 'bilgi', metin: 'kaydedildi' }));
    const kart = kap.querySelector('.bildirim')!;
    act(() => vi.advanceTimersByTime(4000));
    act(() => kart.dispatchEvent(new MouseEvent('mouseover', { bubbles: true })));
    act(() => vi.advanceTimersByTime(60_000));
    expect(kartlar()).toEqual(['kaydedildi']);
    act(() => kart.dispatchEvent(new MouseEvent('mouseout', { bubbles: true })));
    act(() => vi.advanceTimersByTime(4999));
    expect(kartlar()).toEqual(['kaydedildi']);
    act(() => vi.advanceTimersByTime(1));
    expect(kartlar()).toEqual([]);
  });

  it('runs its action and closes', async () => {
    const b = await kur();
    const yap = vi.fn();
    act(() => b.bildirimGoster({ seviye: 'bilgi', metin: 'güncelleme', eylem: { etiket: 'Aç', yap } }));
    act(() => (kap.querySelector('.bildirim .birincil') as HTMLButtonElement).click());
    expect(yap).toHaveBeenCalledTimes(1);
    expect(kartlar()).toEqual([]);
  });
});

describe('messages', () => {
  it.each([
    ['ORA-00942 bla', 'hata'],
    ['Senkron hatası: x', 'hata'],
    ['DEV: not connected', 'hata'],
    ['Connected: DEV', 'bilgi'],
  ])('%s is posted as %s', async (metin, seviye) => {
    const { mesajSeviyesi } = await import('./mesajlar');
    expect(mesajSeviyesi(metin)).toBe(seviye);
  });

  it('shows an error as a card and anything else as a status note; repeats count up in the list', async () => {
    const { mesajEkle, mesajDeposu } = await import('./mesajlar');
    const { bildirimDeposu } = await import('./bildirimler');
    const { durumNotuDeposu } = await import('./notlar');
    mesajEkle('Connected: DEV');
    mesajEkle('Connected: DEV');
    mesajEkle('ORA-01017: invalid username/password');
    mesajEkle('yakınlaştırma', 'durum');
    expect(mesajDeposu.al().map((m) => [m.metin, m.seviye, m.adet])).toEqual([
      ['Connected: DEV', 'bilgi', 2],
      ['ORA-01017: invalid username/password', 'hata', 1],
    ]);
    expect(bildirimDeposu.al().map((b) => b.metin)).toEqual(['ORA-01017: invalid username/password']);
    expect(durumNotuDeposu.al()).toEqual({ metin: 'yakınlaştırma', n: 3 });
  });

  it.each([
    { ne: 'the main window keeps 2,000', ayrik: false, sinir: 2000 },
    { ne: 'a detached worksheet window keeps 500', ayrik: true, sinir: 500 },
  ])('drops the oldest beyond the limit: $ne', async ({ ayrik, sinir }) => {
    const m = await import('./mesajlar');
    if (ayrik) m.ayrikPencereMesajlari();
    for (let i = 1; i <= sinir + 1; i++) m.mesajEkle(`mesaj ${i}`, 'bilgi');
    const liste = m.mesajDeposu.al();
    expect([liste.length, liste[0].metin, liste.at(-1)?.metin]).toEqual([sinir, 'mesaj 2', `mesaj ${sinir + 1}`]);
  });

  it('in a detached worksheet window lists an error and a warning without a card or a status note, and drops a status message', async () => {
    const { ayrikPencereMesajlari, mesajEkle, mesajDeposu } = await import('./mesajlar');
    const { bildirimDeposu } = await import('./bildirimler');
    const { durumNotuDeposu } = await import('./notlar');
    const notOnce = durumNotuDeposu.al();
    ayrikPencereMesajlari();
    mesajEkle('ORA-00942: table or view does not exist');
    mesajEkle('ORA-00942: table or view does not exist');
    mesajEkle('kaydedilemedi', 'uyari');
    mesajEkle('Zoom: 110%', 'durum');
    expect(mesajDeposu.al().map((x) => [x.metin, x.seviye, x.adet])).toEqual([
      ['ORA-00942: table or view does not exist', 'hata', 2],
      ['kaydedilemedi', 'uyari', 1],
    ]);
    expect(bildirimDeposu.al()).toEqual([]);
    expect(durumNotuDeposu.al()).toEqual(notOnce);
  });
});

describe('status bar', () => {
  async function ciz(ozellikler: Partial<import('./DurumCubugu').DurumCubuguOzellikleri> = {}) {
    const { DurumCubugu } = await import('./DurumCubugu');
    act(() => kok.render(<DurumCubugu baglaniyor={null} sekmeBaglantisi={null} bagli={false} aktifBaglanti={null} {...ozellikler} />));
    return () => kap.querySelector('.durum-cubugu')!.textContent;
  }

  it('shows the last operation only in developer mode, to one decimal', async () => {
    const { ayarlariGuncelle } = await import('../ayarlar/depo');
    const { olcumYaz } = await import('./notlar');
    const metin = await ciz();
    act(() => olcumYaz('baglanti_ac_ui', 12.34, 'DEV'));
    expect(metin()).not.toContain('last op');
    act(() => ayarlariGuncelle({ gelistiriciModu: true }));
    expect(metin()).toContain('last op 12.3 ms');
  });

  it('keeps a note for 4 s', async () => {
    const { durumNotuGoster } = await import('./notlar');
    const metin = await ciz();
    act(() => durumNotuGoster('Zoom: 110%'));
    act(() => vi.advanceTimersByTime(3999));
    expect(metin()).toContain('Zoom: 110%');
    act(() => vi.advanceTimersByTime(1));
    expect(metin()).not.toContain('Zoom: 110%');
  });

  it('shows identity, sync counter and recording monitors', async () => {
    const { izlemeDeposu } = await import('./notlar');
    const metin = await ciz({ aktifBaglanti: 'DEV', bagli: true, kimlik: { kul: 'HR', db: 'ORCL' }, senkron: { baglanti: 'DEV', alinan: 1200, toplam: 5000 } });
    act(() => izlemeDeposu.ayarla({ kaydedenler: ['DEV', 'PROD'], backoff: true }));
    expect(metin()).toContain('DEV');
    expect(metin()).toContain('HR@ORCL');
    expect(metin()).toContain('sync 1,200/5,000');
    expect(metin()).toContain('REC DEV, PROD');
    expect(metin()).toContain('backed off');
    const kayit = kap.querySelector('[data-testid="durum-kayit"]');
    expect(kayit?.getAttribute('title')).toBe('Monitoring is recording on DEV, PROD');
    expect(kayit?.querySelector('.izleme-nokta.acik')).not.toBeNull();
    expect(kap.querySelector('.baglanti-noktasi')?.getAttribute('aria-label')).toBe('connected');
  });
});

describe('connection label', () => {
  it.each([
    [{ baglaniyor: 'PROD', sekmeBaglantisi: null, bagli: false, aktifBaglanti: 'DEV' }, 'connecting to PROD…', 'baglaniyor'],
    [{ baglaniyor: null, sekmeBaglantisi: 'TEST', bagli: false, aktifBaglanti: 'DEV' }, 'this tab is not connected', 'kapali'],
    [{ baglaniyor: null, sekmeBaglantisi: 'TEST', bagli: true, aktifBaglanti: 'DEV' }, 'TEST', 'bagli'],
    [{ baglaniyor: null, sekmeBaglantisi: null, bagli: true, aktifBaglanti: 'DEV' }, 'DEV', 'bagli'],
    [{ baglaniyor: null, sekmeBaglantisi: null, bagli: false, aktifBaglanti: null }, 'no connection', 'kapali'],
  ])('%j', async (girdi, metin, nokta) => {
    const { baglantiEtiketi } = await import('./durumBilgisi');
    expect(baglantiEtiketi(girdi)).toEqual({ metin, nokta });
  });
});

describe('update dialog', () => {
  type Ilerleme = (o: import('./guncelleme').KurulumOlayi) => void;

  async function ac() {
    const { GuncellemeDiyalogu } = await import('./GuncellemeDiyaloglari');
    let ilerleme: Ilerleme = () => undefined;
    let bitir: { coz: () => void; reddet: (e: unknown) => void } = { coz: () => undefined, reddet: () => undefined };
    const kur = vi.fn((_g: unknown, i: Ilerleme) => {
      ilerleme = i;
      return new Promise<void>((coz, reddet) => (bitir = { coz, reddet }));
    });
    const kapat = vi.fn();
    const g = { currentVersion: '0.18.8', version: '0.19.0', date: null, body: 'New:\n- faster grid' };
    act(() => kok.render(<GuncellemeDiyalogu guncelleme={g} kur={kur} kapat={kapat} />));
    return { kur, kapat, ilerleme: (o: Parameters<Ilerleme>[0]) => act(() => ilerleme(o)), bitir: () => bitir };
  }

  const dugme = (metin: string) => [...kap.querySelectorAll('button')].find((b) => b.textContent === metin) as HTMLButtonElement;
  const esc = () => act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', cancelable: true })));

  it('shows the notes, installs with progress and cannot be closed meanwhile', async () => {
    const d = await ac();
    expect(kap.querySelector('h2')?.textContent).toBe('Update available: v0.19.0');
    expect(kap.querySelector('.surum-notlari li')?.textContent).toBe('faster grid');
    act(() => dugme('Download and install').click());
    expect(kap.querySelector('.guncelleme-ilerleme')?.textContent).toBe('Installing… 0%');
    d.ilerleme({ tur: 'basla', toplam: 0 });
    d.ilerleme({ tur: 'ilerleme', parca: 4096 });
    expect(kap.querySelector('.guncelleme-ilerleme')?.textContent).toBe('Installing… 0%');
    esc();
    act(() => (kap.querySelector('.modal-perde') as HTMLElement).dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect((kap.querySelector('.kapat-dugmesi') as HTMLButtonElement).disabled).toBe(true);
    expect(d.kapat).not.toHaveBeenCalled();
    d.ilerleme({ tur: 'bitti' });
    expect(kap.querySelector('.guncelleme-ilerleme')?.textContent).toBe('Installing… 100%');
    expect(d.kapat).not.toHaveBeenCalled();
    await act(async () => d.bitir().coz());
    expect(d.kapat).toHaveBeenCalledTimes(1);
  });

  it('shows a failed install in the dialog and offers it again', async () => {
    const d = await ac();
    act(() => dugme('Download and install').click());
    await act(async () => d.bitir().reddet('signature does not verify'));
    expect(kap.querySelector('[role="alert"]')?.textContent).toBe('The update could not be verified, so nothing was installed (signature does not verify).');
    expect(dugme('Download and install')).toBeDefined();
    esc();
    expect(d.kapat).toHaveBeenCalledTimes(1);
  });
});
