// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EklentiGirdisi, ModelDurumu } from '../api';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const api = vi.hoisted(() => ({
  liste: [] as unknown[],
  durum: {} as Record<string, unknown>,
  dinleyiciler: new Map<string, (yuk: unknown) => void>(),
  cagrilar: [] as [string, ...unknown[]][],
  kaldirHatasi: null as string | null,
  listeHatasi: null as string | null,
  duraklatBitir: null as (() => void) | null,
}));

vi.mock('../api', () => ({
  eklentiListele: () => (api.cagrilar.push(['listele']), api.listeHatasi ? Promise.reject(api.listeHatasi) : Promise.resolve(api.liste)),
  eklentiModelDurumu: (id: string, dosya: string) => (api.cagrilar.push(['durum', id, dosya]), Promise.resolve(api.durum[id] ?? { var: false, boyut: null })),
  eklentiModelIndir: (...a: unknown[]) => (api.cagrilar.push(['indir', ...a]), Promise.resolve(null)),
  // A pause answers when the test says so: until then the panel is pausing.
  eklentiModelIndirDuraklat: (...a: unknown[]) => {
    api.cagrilar.push(['duraklat', ...a]);
    return new Promise<boolean>((bitti) => (api.duraklatBitir = () => bitti(true)));
  },
  eklentiKaldir: (id: string) => {
    api.cagrilar.push(['kaldir', id]);
    if (api.kaldirHatasi) return Promise.reject(api.kaldirHatasi);
    api.liste = api.liste.filter((e) => (e as EklentiGirdisi).id !== id);
    return Promise.resolve(null);
  },
  eklentiOlayDinle: (id: string, f: (yuk: unknown) => void) => {
    api.dinleyiciler.set(id, f);
    return Object.assign(() => api.dinleyiciler.delete(id), { hazir: Promise.resolve(true) });
  },
  magazaKatalogGetir: () => (api.cagrilar.push(['katalog']), Promise.resolve([])),
  magazaIndir: () => Promise.resolve(null),
  magazaKur: () => Promise.resolve(null),
  magazaKlasordeGoster: () => Promise.resolve(null),
  magazaOlayDinle: () => Object.assign(() => undefined, { hazir: Promise.resolve(true) }),
}));

function eklenti(id: string, ek: Partial<EklentiGirdisi> = {}): EklentiGirdisi {
  return {
    id,
    ad: `Ad ${id}`,
    surum: '1.2',
    giris_noktasi: 'p',
    protokol: 'json-lines-v1',
    izinler: [],
    args: [],
    sekme: null,
    llm_sunucu: null,
    geribildirim_url: null,
    geribildirim_basliklar: null,
    calisiyor: false,
    ...ek,
  };
}
const llm = (model_url: string | null) => ({ binary: 's', args: [], port: 1, model_dosyasi: 'm.gguf', model_url, model_url_basliklar: null });

let kok: Root;
let kap: HTMLDivElement;
let mesajlar: string[];

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
  api.liste = [];
  api.durum = {};
  api.dinleyiciler.clear();
  api.cagrilar = [];
  api.kaldirHatasi = null;
  api.listeHatasi = null;
  api.duraklatBitir = null;
  mesajlar = [];
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

const bekle = () => act(async () => { for (let i = 0; i < 5; i++) await Promise.resolve(); });
const bul = (s: string) => kap.querySelector<HTMLElement>(s);
const metin = () => kap.textContent ?? '';
async function tikla(s: string) {
  const e = bul(s) ?? document.querySelector<HTMLElement>(s);
  expect(e, s).not.toBeNull();
  act(() => e!.click());
  await bekle();
}
async function ac() {
  const { EklentilerPaneli } = await import('./EklentilerPaneli');
  act(() => kok.render(<EklentilerPaneli onMesaj={(m) => mesajlar.push(m)} />));
  await bekle();
}
async function zaman(ms: number) {
  act(() => vi.advanceTimersByTime(ms));
  await bekle();
}

describe('the tool bar', () => {
  it('opens on Installed and marks the active view', async () => {
    api.liste = [eklenti('a')];
    await ac();
    expect(bul('[data-eylem="eklentiler-kurulu"]')!.className).toContain('aktif-buton');
    await tikla('[data-eylem="eklentiler-magaza"]');
    expect(bul('[data-eylem="eklentiler-magaza"]')!.className).toContain('aktif-buton');
    expect(bul('[data-eylem="eklentiler-kurulu"]')!.className).not.toContain('aktif-buton');
    expect(metin()).toContain('No plugins in the store yet.');
    expect(api.cagrilar).toContainEqual(['katalog']);
  });
});

describe('the Installed view', () => {
  it('offers the store when nothing is installed', async () => {
    await ac();
    expect(metin()).toContain('No plugins installed yet.');
    await tikla('[data-eylem="eklentiler-magazayi-ac"]');
    expect(bul('[data-eylem="eklentiler-magaza"]')!.className).toContain('aktif-buton');
  });

  it('lists every plug-in with its state and refreshes every 4 seconds', async () => {
    api.liste = [eklenti('a', { calisiyor: true }), eklenti('b'), eklenti('c', { baslatiliyor: true })];
    await ac();
    const satirlar = [...kap.querySelectorAll('tbody tr')].map((t) => t.textContent);
    expect(satirlar).toEqual(['Ad a1.2Running', 'Ad b1.2Stopped', 'Ad c1.2Starting…']);
    expect(metin()).toContain('Select a plugin to see details.');
    api.liste = [eklenti('a')];
    await zaman(4000);
    expect(kap.querySelectorAll('tbody tr')).toHaveLength(1);
  });

  it('keeps the old list and says why when a refresh fails', async () => {
    api.liste = [eklenti('a')];
    await ac();
    api.listeHatasi = 'Error: klasör yok';
    await zaman(4000);
    expect(kap.querySelectorAll('tbody tr')).toHaveLength(1);
    expect(mesajlar).toEqual(['klasör yok']);
  });

  it.each([
    ['no LLM server', eklenti('a'), undefined, 'Installed and ready.'],
    ['a ready model', eklenti('a', { llm_sunucu: llm('http://x/m') }), { var: true, boyut: 5 }, 'Model ready'],
    ['a paused model', eklenti('a', { llm_sunucu: llm('http://x/m') }), { var: false, boyut: 5, duraklatilmis: true }, 'Download paused'],
    ['a missing model', eklenti('a', { llm_sunucu: llm('http://x/m') }), { var: false, boyut: null }, 'Model not downloaded yet.'],
  ] as [string, EklentiGirdisi, ModelDurumu | undefined, string][])('shows %s', async (_ad, e, durum, beklenen) => {
    api.liste = [e];
    if (durum) api.durum.a = durum;
    await ac();
    await tikla('tr[data-eklenti="a"]');
    expect(metin()).toContain('Ad a');
    expect(metin()).toContain('Version 1.2');
    expect(metin()).toContain(beklenen);
    expect(api.cagrilar.some((c) => c[0] === 'durum')).toBe(e.llm_sunucu !== null);
  });

  it('does nothing on Download when the manifest names no model address', async () => {
    api.liste = [eklenti('a', { llm_sunucu: llm(null) })];
    await ac();
    await tikla('tr[data-eklenti="a"]');
    await tikla('[data-eylem="eklenti-model-indir"]');
    expect(api.cagrilar.filter((c) => c[0] === 'indir')).toEqual([]);
    expect(metin()).toContain('Model not downloaded yet.');
  });

  it('follows a download: a half bar and its megabytes, then the pause by its event', async () => {
    api.liste = [eklenti('a', { llm_sunucu: llm('http://x/m') })];
    await ac();
    await tikla('tr[data-eklenti="a"]');
    await tikla('[data-eylem="eklenti-model-indir"]');
    expect(api.cagrilar.find((c) => c[0] === 'indir')).toEqual(['indir', 'a', 'http://x/m', 'm.gguf', null]);
    expect(metin()).toContain('Downloading…');
    expect(bul('[role="progressbar"]')).toBeNull();  // no total yet
    act(() => api.dinleyiciler.get('a')!({ ev: 'indirme-ilerleme', alinan: 50 * 1048576, toplam: 100 * 1048576 }));
    const cubuk = bul('[role="progressbar"]')!;
    expect(cubuk.title).toBe('Downloading… 50 / 100 MB');
    expect(bul('.eklentiler-cubuk-dolu')!.style.width).toBe('50%');

    await tikla('[data-eylem="eklenti-duraklat"]');
    expect(api.cagrilar.find((c) => c[0] === 'duraklat')).toEqual(['duraklat', 'a', 'm.gguf']);
    act(() => api.duraklatBitir!());
    api.durum.a = { var: false, boyut: 50, indiriliyor: false, duraklatilmis: true };
    act(() => api.dinleyiciler.get('a')!({ ev: 'indirme-duraklatildi' }));
    await bekle();
    expect(metin()).toContain('Download paused — resume to finish before starting the plugin.');
    expect(api.dinleyiciler.has('a')).toBe(false);  // no longer followed

    await tikla('[data-eylem="eklenti-devam"]');
    expect(api.cagrilar.filter((c) => c[0] === 'indir')).toHaveLength(2);
  });

  it('keeps Pause disabled and says Pausing… until the pause is answered', async () => {
    api.liste = [eklenti('a', { llm_sunucu: llm('http://x/m') })];
    await ac();
    await tikla('tr[data-eklenti="a"]');
    await tikla('[data-eylem="eklenti-model-indir"]');
    const dugme = () => bul('[data-eylem="eklenti-duraklat"]')!;
    expect(dugme().hasAttribute('disabled')).toBe(false);
    expect(dugme().textContent).toBe('Pause');

    await tikla('[data-eylem="eklenti-duraklat"]');
    expect(dugme().hasAttribute('disabled')).toBe(true);
    expect(dugme().textContent).toBe('Pausing…');
    await tikla('[data-eylem="eklenti-duraklat"]');
    expect(api.cagrilar.filter((c) => c[0] === 'duraklat')).toHaveLength(1);

    // Answered while the download still runs (its event has not come yet): Pause is offered again.
    act(() => api.duraklatBitir!());
    await bekle();
    expect(dugme().hasAttribute('disabled')).toBe(false);
    expect(dugme().textContent).toBe('Pause');
  });

  it('learns of a pause from the 3-second poll when the event was missed', async () => {
    api.liste = [eklenti('a', { llm_sunucu: llm('http://x/m') })];
    await ac();
    await tikla('tr[data-eklenti="a"]');
    await tikla('[data-eylem="eklenti-model-indir"]');
    api.durum.a = { var: false, boyut: 10, indiriliyor: true, duraklatilmis: false };
    await zaman(3000);
    expect(metin()).toContain('Downloading…');
    api.durum.a = { var: false, boyut: 10, indiriliyor: false, duraklatilmis: true };
    await zaman(3000);
    expect(metin()).toContain('Download paused');
  });

  it('tells a failed download and ends following it', async () => {
    api.liste = [eklenti('a', { llm_sunucu: llm('http://x/m') })];
    await ac();
    await tikla('tr[data-eklenti="a"]');
    await tikla('[data-eylem="eklenti-model-indir"]');
    act(() => api.dinleyiciler.get('a')!({ ev: 'indirme-hata', error: 'indirme başarısız: HTTP 404' }));
    await bekle();
    expect(mesajlar).toEqual(['Download failed: indirme başarısız: HTTP 404']);
    expect(bul('[data-eylem="eklenti-model-indir"]')!.hasAttribute('disabled')).toBe(false);
  });

  it('removes a running plug-in after the confirmation that says it runs', async () => {
    api.liste = [eklenti('a', { calisiyor: true }), eklenti('b')];
    await ac();
    await tikla('tr[data-eklenti="a"]');
    await tikla('[data-eylem="eklenti-kaldir"]');
    const onay = document.querySelector('[role="alertdialog"]')!;
    expect(onay.textContent).toContain('Remove "Ad a"? This deletes all its files, including the downloaded model, and cannot be undone.');
    expect(onay.textContent).toContain('This plugin is currently running — it will be stopped first, then removed.');
    await tikla('[data-eylem="eklenti-kaldir-onayla"]');
    expect(api.cagrilar.filter((c) => c[0] === 'kaldir')).toEqual([['kaldir', 'a']]);
    expect(document.querySelector('[role="alertdialog"]')).toBeNull();
    expect([...kap.querySelectorAll('tbody tr')].map((t) => t.getAttribute('data-eklenti'))).toEqual(['b']);
    expect(metin()).toContain('Select a plugin to see details.');
  });

  it('keeps the confirmation open and shows the error when the removal fails', async () => {
    api.liste = [eklenti('b')];
    api.kaldirHatasi = 'eklenti klasörü silinemedi: Permission denied (os error 13)';
    await ac();
    await tikla('tr[data-eklenti="b"]');
    await tikla('[data-eylem="eklenti-kaldir"]');
    expect(document.querySelector('[role="alertdialog"]')!.textContent).not.toContain('currently running');
    await tikla('[data-eylem="eklenti-kaldir-onayla"]');
    expect(mesajlar).toEqual(['eklenti klasörü silinemedi: Permission denied (os error 13)']);
    expect(document.querySelector('[role="alertdialog"]')).not.toBeNull();
  });
});
