// @vitest-environment jsdom
// The Runs step: the states of its entries, Resume only for an unfinished run of this connection
// with its settings (a dash without them), no Delete for the running run, the deletion's
// confirmation kept when the deletion fails, an entry's errors opened and closed.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { KosuKaydi } from '../api/komutlar';
import { KosularAdimi, kosuKaydiDurumu } from './KosularAdimi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const kayit = (k: Partial<KosuKaydi>): KosuKaydi => ({
  dizin: '/out/k', ad: 'k', baglanti: 'DEV', baslangic: '2024-01-01 10:00:00', bitis: null, toplam: 10, biten: 4,
  hatali: 0, boyutBayt: 999_999, ayarVar: true, hatalar: [], ...k,
});

describe('history entry states', () => {
  it.each([
    [kayit({}), '/out/k', 'suruyor'],
    [kayit({ bitis: '2024-01-01 11:00:00', hatali: 2 }), null, 'hatali'],
    [kayit({ bitis: '2024-01-01 11:00:00' }), '/out/baska', 'bitti'],
    [kayit({}), null, 'yarim'],
  ] as const)('%# → %s', (k, aktif, durum) => expect(kosuKaydiDurumu(k, aktif)).toBe(durum));
});

describe('the Runs step', () => {
  let kap: HTMLDivElement;
  let kok: Root;
  const c = { yenile: vi.fn(), devamEt: vi.fn(), klasorAc: vi.fn(), sil: vi.fn(), silindi: vi.fn(), mesaj: vi.fn() };
  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    kap = document.body.appendChild(document.createElement('div'));
    kok = createRoot(kap);
    for (const f of Object.values(c)) f.mockReset();
  });
  afterEach(() => {
    act(() => kok.unmount());
    kap.remove();
  });
  const ciz = (kosular: KosuKaydi[], aktifDizin: string | null = null, dizin = '/out') =>
    act(() => kok.render(<KosularAdimi dizin={dizin} kosular={kosular} baglanti="DEV" aktifDizin={aktifDizin} devamKapali={aktifDizin !== null} {...c} />));
  const satir = (d: string) => kap.querySelector<HTMLElement>(`tr[data-dizin="${d}"]`)!;
  const dugme = (d: string, t: string) => satir(d).querySelector<HTMLButtonElement>(`[data-testid="${t}"]`);

  it('offers Resume, a dash, Delete and the errors by state', () => {
    const hatali = kayit({ dizin: '/out/h', ad: 'h', bitis: '2024-01-02 10:00:00', hatali: 1, hatalar: [{ is: 'HR.A.TABLE.Ddl', hata: 'ORA-00942\u001f14' }] });
    ciz([kayit({ dizin: '/out/y' }), kayit({ dizin: '/out/e', ayarVar: false }), kayit({ dizin: '/out/p', baglanti: 'PROD' }), kayit({ dizin: '/out/s' }), hatali], '/out/s');
    expect(dugme('/out/y', 'export-kosu-devam')!.textContent).toBe('Resume — 6 left');
    expect(dugme('/out/y', 'export-kosu-devam')!.disabled).toBe(true);
    expect(dugme('/out/e', 'export-kosu-devam')).toBeNull();
    expect(satir('/out/e').querySelector('[data-testid="export-kosu-ayar-yok"]')!.textContent).toBe('—');
    expect(dugme('/out/p', 'export-kosu-devam')).toBeNull();
    expect(satir('/out/s').dataset.testid).toBe('export-kosu-suruyor');
    expect(dugme('/out/s', 'export-kosu-sil')).toBeNull();
    expect(dugme('/out/y', 'export-kosu-sil')).not.toBeNull();
    expect(satir('/out/y').textContent).toContain('1000 KB');
    act(() => dugme('/out/h', 'export-kosu-hatalar')!.click());
    expect(kap.querySelector('[data-testid="export-kosu-hata-listesi"]')!.textContent).toBe('HR.A.TABLE.Ddl — ORA-00942');
    act(() => dugme('/out/h', 'export-kosu-hatalar')!.click());
    expect(kap.querySelector('[data-testid="export-kosu-hata-listesi"]')).toBeNull();
    act(() => dugme('/out/y', 'export-kosu-klasor')!.click());
    expect(c.klasorAc).toHaveBeenCalledWith('/out/y');

    ciz([kayit({ dizin: '/out/y' })]);
    act(() => dugme('/out/y', 'export-kosu-devam')!.click());
    expect(c.devamEt).toHaveBeenCalledWith('/out/y');
  });

  it('deletes after its question; a refusal keeps the question open', async () => {
    ciz([kayit({ dizin: '/out/y', ad: 'y' })]);
    act(() => dugme('/out/y', 'export-kosu-sil')!.click());
    expect(kap.querySelector('[data-testid="export-kosu-sil-soru"]')!.textContent).toBe('Delete the folder “y” and everything in it?');
    act(() => dugme('/out/y', 'export-kosu-sil-vazgec')!.click());
    expect(kap.querySelector('[data-testid="export-kosu-sil-soru"]')).toBeNull();

    c.sil.mockRejectedValueOnce('kosu-suruyor');
    act(() => dugme('/out/y', 'export-kosu-sil')!.click());
    await act(async () => dugme('/out/y', 'export-kosu-sil-evet')!.click());
    expect(c.mesaj).toHaveBeenCalledWith('An export is already running.');
    expect(kap.querySelector('[data-testid="export-kosu-sil-soru"]')).not.toBeNull();
    expect(c.silindi).not.toHaveBeenCalled();

    c.sil.mockResolvedValueOnce(null);
    await act(async () => dugme('/out/y', 'export-kosu-sil-evet')!.click());
    expect(c.sil).toHaveBeenLastCalledWith('/out/y');
    expect(c.silindi).toHaveBeenCalledWith(expect.objectContaining({ dizin: '/out/y' }));
    expect(c.mesaj).toHaveBeenLastCalledWith('Run “y” deleted');
    expect(kap.querySelector('[data-testid="export-kosu-sil-soru"]')).toBeNull();
  });

  it('without an output folder asks for one; an empty folder says so', () => {
    ciz([], null, '');
    expect(kap.querySelector('[data-testid="export-kosu-dizin-yok"]')!.textContent).toBe('Pick an output folder in the Output step to list its runs.');
    ciz([]);
    expect(kap.querySelector('[data-testid="export-kosu-yok"]')!.textContent).toBe('No runs in this folder yet.');
  });
});
