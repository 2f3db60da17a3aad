// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { vi } from 'vitest';
import type { KatalogGirdisi } from '../api';
import { ayarlariGuncelle, ayarlariSifirla } from '../ayarlar/depo';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const api = vi.hoisted(() => ({
  katalog: [] as unknown[],
  katalogHatalari: [] as string[],
  dinleyiciler: new Map<string, (yuk: unknown) => void>(),
  cagrilar: [] as [string, ...unknown[]][],
  indirHatasi: null as string | null,
  kurHatasi: null as string | null,
  gosterHatasi: null as string | null,
}));

vi.mock('../api', () => ({
  eklentiListele: () => Promise.resolve([]),
  eklentiModelDurumu: () => Promise.resolve({ var: false, boyut: null }),
  eklentiModelIndir: () => Promise.resolve(null),
  eklentiModelIndirDuraklat: () => Promise.resolve(true),
  eklentiKaldir: () => Promise.resolve(null),
  eklentiOlayDinle: () => Object.assign(() => undefined, { hazir: Promise.resolve(true) }),
  magazaKatalogGetir: () => {
    api.cagrilar.push(['katalog']);
    const h = api.katalogHatalari.shift();
    return h ? Promise.reject(h) : Promise.resolve(api.katalog);
  },
  magazaIndir: (id: string) => (api.cagrilar.push(['indir', id]), api.indirHatasi ? Promise.reject(api.indirHatasi) : Promise.resolve(null)),
  magazaKur: (id: string) => (api.cagrilar.push(['kur', id]), api.kurHatasi ? Promise.reject(api.kurHatasi) : Promise.resolve(null)),
  magazaKlasordeGoster: (id: string) => (api.cagrilar.push(['goster', id]), api.gosterHatasi ? Promise.reject(api.gosterHatasi) : Promise.resolve(null)),
  magazaOlayDinle: (id: string, f: (yuk: unknown) => void) => {
    api.cagrilar.push(['dinle', id]);
    api.dinleyiciler.set(id, f);
    return Object.assign(() => (api.cagrilar.push(['birak', id]), api.dinleyiciler.delete(id)), { hazir: Promise.resolve(true) });
  },
}));

function girdi(id: string, ek: Partial<KatalogGirdisi> = {}): KatalogGirdisi {
  return {
    id,
    ad: `Ad ${id}`,
    surum: '1.0',
    aciklama: `About ${id}`,
    indirme_url: `https://x/${id}`,
    dosya_adi: `${id}.sh`,
    boyut_mb: null,
    platform: [],
    sha256: 'ab',
    aciklama_tr: null,
    yayinci: null,
    ...ek,
  };
}

let kok: Root;
let kap: HTMLDivElement;
let mesajlar: string[];

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  ayarlariSifirla();
  ayarlariGuncelle({ dil: 'en' });
  api.katalog = [];
  api.katalogHatalari = [];
  api.dinleyiciler.clear();
  api.cagrilar = [];
  api.indirHatasi = null;
  api.kurHatasi = null;
  api.gosterHatasi = null;
  mesajlar = [];
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  ayarlariSifirla();
});

const bekle = () => act(async () => { for (let i = 0; i < 5; i++) await Promise.resolve(); });
const bul = (s: string) => document.querySelector<HTMLElement>(s);
const magaza = () => (bul('.magaza-gorunumu')?.textContent ?? '');
async function tikla(s: string) {
  const e = bul(s);
  expect(e, s).not.toBeNull();
  act(() => e!.click());
  await bekle();
}
async function magazayiAc() {
  const { EklentilerPaneli } = await import('./EklentilerPaneli');
  act(() => kok.render(<EklentilerPaneli onMesaj={(m) => mesajlar.push(m)} />));
  await bekle();
  await tikla('[data-eylem="eklentiler-magaza"]');
}
async function olay(id: string, yuk: unknown) {
  const f = api.dinleyiciler.get(id);
  expect(f, `listening to ${id}`).toBeDefined();
  act(() => f!(yuk));
  await bekle();
}
const dogrulandi = (dosya = '/d/a.sh', imza = 'minisign: geçerli · K · c') => ({ ev: 'indirme-dogrulandi', dosya, sha256: 'ab12', imza });

describe('the catalogue', () => {
  it('shows a load error, and a switch of views tries again', async () => {
    api.katalogHatalari = ['Error: mağaza kataloğu alınamadı: refused'];
    api.katalog = [girdi('a')];
    await magazayiAc();
    expect(bul('.dba-liste .rozet-uyari')!.textContent).toBe('Store unavailable: mağaza kataloğu alınamadı: refused');
    await tikla('[data-eylem="eklentiler-kurulu"]');
    expect(api.cagrilar.filter((c) => c[0] === 'katalog')).toHaveLength(1);
    await tikla('[data-eylem="eklentiler-magaza"]');
    expect(api.cagrilar.filter((c) => c[0] === 'katalog')).toHaveLength(2);
    expect(bul('tr[data-magaza="a"]')).not.toBeNull();
    // A loaded list is not fetched again.
    await tikla('[data-eylem="eklentiler-kurulu"]');
    await tikla('[data-eylem="eklentiler-magaza"]');
    expect(api.cagrilar.filter((c) => c[0] === 'katalog')).toHaveLength(2);
  });

  it('an empty catalogue says so; rows keep catalogue order and mark the chosen one', async () => {
    await magazayiAc();
    expect(magaza()).toContain('No plugins in the store yet.');
    act(() => kok.unmount());
    kok = createRoot(kap);
    api.katalog = [girdi('b'), girdi('a')];
    await magazayiAc();
    expect([...document.querySelectorAll('.desc-tablo tbody tr')].map((t) => t.getAttribute('data-magaza'))).toEqual(['b', 'a']);
    expect(magaza()).toContain('Select a plugin to see details.');
    await tikla('tr[data-magaza="a"]');
    expect(bul('tr[data-magaza="a"]')!.className).toBe('dba-satir secili');
    expect(bul('tr[data-magaza="b"]')!.className).toBe('dba-satir');
  });
});

describe('the detail pane', () => {
  it.each([
    [0.4, '~0 MB'],
    [12.6, '~13 MB'],
  ])('a size of %s shows %s', async (boyut, beklenen) => {
    api.katalog = [girdi('a', { boyut_mb: boyut })];
    await magazayiAc();
    await tikla('tr[data-magaza="a"]');
    expect(bul('[data-alan="magaza-boyut"]')!.textContent).toBe(beklenen);
  });

  it('no size, no size line', async () => {
    api.katalog = [girdi('a')];
    await magazayiAc();
    await tikla('tr[data-magaza="a"]');
    expect(bul('[data-alan="magaza-boyut"]')).toBeNull();
  });

  it('Turkish shows aciklama_tr, and aciklama when that is empty', async () => {
    ayarlariGuncelle({ dil: 'tr' });
    api.katalog = [girdi('a', { aciklama_tr: '' }), girdi('b', { aciklama_tr: 'Türkçe açıklama' })];
    await magazayiAc();
    await tikla('tr[data-magaza="a"]');
    expect(bul('.magaza-aciklama')!.textContent).toBe('About a');
    await tikla('tr[data-magaza="b"]');
    expect(bul('.magaza-aciklama')!.textContent).toBe('Türkçe açıklama');
    expect(magaza()).toContain('İndirme bitince dosyanın özeti doğrulanır');
  });
});

describe('downloading', () => {
  it('no bar until a size is known, then the bar and its tooltip', async () => {
    api.katalog = [girdi('a')];
    await magazayiAc();
    await tikla('tr[data-magaza="a"]');
    await tikla('[data-eylem="magaza-indir"]');
    expect(api.cagrilar).toContainEqual(['indir', 'a']);
    const dugme = bul('[data-eylem="magaza-indir"]') as HTMLButtonElement;
    expect(dugme.disabled).toBe(true);
    expect(dugme.textContent).toBe('Downloading…');
    await olay('a', { ev: 'indirme-ilerleme', alinan: 1000, toplam: null });
    expect(bul('.ilerleme-cubuk')).toBeNull();
    await olay('a', { ev: 'indirme-ilerleme', alinan: 3 * 1048576, toplam: 4 * 1048576 });
    const cubuk = bul('.ilerleme-cubuk')!;
    expect(cubuk.title).toBe('Downloading… 3 / 4 MB');
    expect((cubuk.querySelector('.ilerleme-dolu') as HTMLElement).style.width).toBe('75%');
    await olay('a', { ev: 'indirme-ilerleme', alinan: 9, toplam: 4 });
    expect((bul('.ilerleme-dolu') as HTMLElement).style.width).toBe('100%');
    await olay('a', { ev: 'something-else' });
    expect(bul('.ilerleme-cubuk')).not.toBeNull();
  });

  it('a failed call and a failure event both end downloading with a message', async () => {
    api.katalog = [girdi('a')];
    await magazayiAc();
    await tikla('tr[data-magaza="a"]');
    api.indirHatasi = 'Error: no folder';
    await tikla('[data-eylem="magaza-indir"]');
    expect(mesajlar).toEqual(['no folder']);
    expect((bul('[data-eylem="magaza-indir"]') as HTMLButtonElement).disabled).toBe(false);
    api.indirHatasi = null;
    await tikla('[data-eylem="magaza-indir"]');
    await olay('a', { ev: 'indirme-hata', error: 'indirme başarısız: HTTP 404' });
    expect(mesajlar[1]).toBe('Store download failed: indirme başarısız: HTTP 404');
    expect(bul('[data-eylem="magaza-indir"]')!.textContent).toBe('Download');
  });

  it('A → B → A starts A over; the old listener is stopped', async () => {
    api.katalog = [girdi('a'), girdi('b')];
    await magazayiAc();
    await tikla('tr[data-magaza="a"]');
    await tikla('[data-eylem="magaza-indir"]');
    await olay('a', { ev: 'indirme-ilerleme', alinan: 1, toplam: 2 });
    await tikla('tr[data-magaza="b"]');
    await tikla('tr[data-magaza="a"]');
    expect(api.cagrilar.filter((c) => c[0] === 'dinle' || c[0] === 'birak')).toEqual([
      ['dinle', 'a'],
      ['birak', 'a'],
      ['dinle', 'b'],
      ['birak', 'b'],
      ['dinle', 'a'],
    ]);
    expect(bul('[data-eylem="magaza-indir"]')!.textContent).toBe('Download');
    expect(bul('.ilerleme-cubuk')).toBeNull();
    // The first download's events still move the bar of the new view.
    await tikla('[data-eylem="magaza-indir"]');
    await olay('a', { ev: 'indirme-hata', error: 'bu dosya zaten indiriliyor' });
    expect(mesajlar).toEqual(['Store download failed: bu dosya zaten indiriliyor']);
    await olay('a', { ev: 'indirme-ilerleme', alinan: 1, toplam: 2 });
    expect((bul('.ilerleme-dolu') as HTMLElement).style.width).toBe('50%');
  });

  it('unverified: a warning, the reason and only "Show in folder"', async () => {
    api.katalog = [girdi('a', { sha256: null })];
    await magazayiAc();
    await tikla('tr[data-magaza="a"]');
    await tikla('[data-eylem="magaza-indir"]');
    await olay('a', { ev: 'indirme-dogrulanamadi', dosya: '/d/a.sh', sha256: 'ab', imza: 'imza dosyası alınamadı: HTTP 404' });
    expect(bul('.rozet-uyari')!.textContent).toContain('Downloaded to /d/a.sh, but the catalogue has no checksum for it');
    expect(bul('[data-alan="magaza-imza-nedeni"]')!.textContent).toBe('Signature: imza dosyası alınamadı: HTTP 404');
    expect(bul('[data-eylem="magaza-kur"]')).toBeNull();
    expect(bul('[data-eylem="magaza-indir"]')).toBeNull();
    await tikla('[data-eylem="magaza-klasorde-goster"]');
    expect(api.cagrilar).toContainEqual(['goster', 'a']);
    api.gosterHatasi = 'Error: could not open: /d';
    await tikla('[data-eylem="magaza-klasorde-goster"]');
    expect(mesajlar).toEqual(['could not open: /d']);
  });
});

describe('the install dialog', () => {
  async function dogrulanmis(ek: Partial<KatalogGirdisi> = {}, imza?: string) {
    api.katalog = [girdi('a', ek)];
    await magazayiAc();
    await tikla('tr[data-magaza="a"]');
    await tikla('[data-eylem="magaza-indir"]');
    await olay('a', dogrulandi('/d/a.sh', imza));
    expect(bul('.rozet-valid')!.textContent).toBe('Downloaded to /d/a.sh; the SHA-256 checksum matches the catalogue.');
  }

  it('shows what is installed, Cancel focused; Cancel, Escape and the backdrop close it', async () => {
    await dogrulanmis({ boyut_mb: 2.2 });
    await tikla('[data-eylem="magaza-kur"]');
    const d = bul('[role="alertdialog"]')!;
    expect(d.querySelector('h2')!.textContent).toBe('Install Ad a?');
    expect(d.textContent).toContain('Publisher: — · Version: 1.0 · ~2 MB');
    expect(d.querySelector('code')!.textContent).toBe('ab12');
    expect(bul('[data-alan="magaza-imza"]')!.textContent).toBe('Signature: minisign: geçerli · K · c');
    expect(document.activeElement).toBe(bul('[data-eylem="magaza-kur-vazgec"]'));
    await tikla('[data-eylem="magaza-kur-vazgec"]');
    expect(bul('[role="alertdialog"]')).toBeNull();
    await tikla('[data-eylem="magaza-kur"]');
    act(() => bul('[role="alertdialog"]')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(bul('[role="alertdialog"]')).not.toBeNull();
    act(() => bul('.modal-perde')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(bul('[role="alertdialog"]')).toBeNull();
    await tikla('[data-eylem="magaza-kur"]');
    act(() => document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    await bekle();
    expect(bul('[role="alertdialog"]')).toBeNull();
    expect(api.cagrilar.filter((c) => c[0] === 'kur')).toEqual([]);
  });

  it('a publisher, no signature line when it is empty, and Install starts setup', async () => {
    await dogrulanmis({ yayinci: 'Orvantel' }, '');
    await tikla('[data-eylem="magaza-kur"]');
    expect(bul('[role="alertdialog"]')!.textContent).toContain('Publisher: Orvantel · Version: 1.0');
    expect(bul('[data-alan="magaza-imza"]')).toBeNull();
    await tikla('[data-eylem="magaza-kur-onayla"]');
    expect(bul('[role="alertdialog"]')).toBeNull();
    expect(api.cagrilar).toContainEqual(['kur', 'a']);
    expect(bul('.rozet-valid')!.textContent).toBe('Setup started — follow the setup window that opened to finish installing.');
  });

  it('a failed start says why and where the file is', async () => {
    await dogrulanmis();
    api.kurHatasi = 'Error: installer başlatılamadı: Permission denied (os error 13)';
    await tikla('[data-eylem="magaza-kur"]');
    await tikla('[data-eylem="magaza-kur-onayla"]');
    expect(bul('.rozet-uyari')!.textContent).toBe(
      'Setup could not be started: installer başlatılamadı: Permission denied (os error 13). The file is at /d/a.sh.',
    );
  });
});
