// @vitest-environment jsdom
// The run panel's buttons: Pause and Resume by the status, Cancel through its question, Open
// folder and New export once finished, none of them for a run being cancelled; the title by state.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { KosuOzeti } from '../api/komutlar';
import { KosuPaneli } from './KosuPaneli';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const ozet = (o: Partial<KosuOzeti>): KosuOzeti => ({
  toplam: 4, biten: 1, hatali: 0, atlanan: 0, satir: 0, bayt: 0, sureMs: 1000, bitti: false, iptal: false,
  dizin: '/out/k', hata: null, satirlar: [], dosyaSayisi: 0, notlar: [], duraklatildi: false, cikti: '', ...o,
});

describe('the run panel', () => {
  let kap: HTMLDivElement;
  let kok: Root;
  const cagrilar = { duraklat: vi.fn(), iptal: vi.fn(), klasorAc: vi.fn(), yeni: vi.fn() };
  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    kap = document.body.appendChild(document.createElement('div'));
    kok = createRoot(kap);
    for (const f of Object.values(cagrilar)) f.mockReset();
  });
  afterEach(() => {
    act(() => kok.unmount());
    kap.remove();
  });
  const ciz = (o: KosuOzeti) => act(() => kok.render(<KosuPaneli ozet={o} baglanti="DEV" {...cagrilar} />));
  const bul = (t: string) => kap.querySelector<HTMLElement>(`[data-testid="${t}"]`);
  const tikla = (t: string) => act(() => bul(t)!.click());

  it('pauses and resumes by what the status says', () => {
    ciz(ozet({}));
    expect(bul('export-kosu-baslik')!.textContent).toBe('Exporting — DEV → /out/k');
    expect(bul('export-duraklat')!.textContent).toBe('Pause');
    tikla('export-duraklat');
    expect(cagrilar.duraklat).toHaveBeenCalledWith(true);
    ciz(ozet({ duraklatildi: true }));
    expect(bul('export-duraklat')!.textContent).toBe('Resume');
    expect(bul('export-kosu-not')!.textContent).toMatch(/^Paused/);
    tikla('export-duraklat');
    expect(cagrilar.duraklat).toHaveBeenLastCalledWith(false);
  });

  it('cancels only after its question', () => {
    ciz(ozet({}));
    tikla('export-iptal');
    expect(cagrilar.iptal).not.toHaveBeenCalled();
    expect(bul('export-iptal-soru')).not.toBeNull();
    tikla('export-iptal-vazgec');
    expect(bul('export-iptal-soru')).toBeNull();
    tikla('export-iptal');
    tikla('export-iptal-evet');
    expect(cagrilar.iptal).toHaveBeenCalledTimes(1);
    ciz(ozet({ iptal: true }));
    expect(bul('export-duraklat')).toBeNull();
    expect(bul('export-iptal')).toBeNull();
    expect(bul('export-kosu-not')!.textContent).toMatch(/^Cancelling/);
  });

  it('a finished run opens its folder; a cancelled one offers only a new export', () => {
    ciz(ozet({ bitti: true, biten: 4, dosyaSayisi: 3, bayt: 999_999 }));
    expect(bul('export-kosu-baslik')!.textContent).toBe('Export finished — /out/k');
    expect(bul('export-yuzde')!.textContent).toBe('100%');
    expect(bul('export-sayac-yazilan')!.textContent).toBe('1000 KB · 3 files');
    tikla('export-klasor-ac');
    expect(cagrilar.klasorAc).toHaveBeenCalledWith('/out/k');
    tikla('export-yeni-kosu');
    expect(cagrilar.yeni).toHaveBeenCalledTimes(1);
    ciz(ozet({ bitti: true, iptal: true, hata: 'iptal' }));
    expect(bul('export-kosu-baslik')!.textContent).toBe('Export cancelled');
    expect(bul('export-klasor-ac')).toBeNull();
    expect(bul('export-yeni-kosu')).not.toBeNull();
  });

  it('shows the failed jobs on request', () => {
    const hata = { is: 'HR.T.TABLE.Ddl', obje: 'HR.T', asama: 'Ddl', durum: 'hata', satir: 0, bayt: 0, sureMs: 5, oturum: 1, not: 'ORA-31603', tahmini: 0 };
    ciz(ozet({ bitti: true, hatali: 1, hata: 'ORA-31603', satirlar: [hata] }));
    expect(bul('export-kosu-baslik')!.textContent).toBe('Export stopped: ORA-31603');
    expect(bul('export-hata-listesi')).toBeNull();
    tikla('export-hatalari-goster');
    expect(bul('export-hata-listesi')!.textContent).toBe('HR.T · DDL — ORA-31603');
  });

  it.each([
    { ne: 'the archive', cikti: '/out/k.zip' },
    { ne: 'the single file', cikti: '/out/k/k.sql' },
    { ne: 'the run folder', cikti: '/out/k' },
  ])('a finished run names what it wrote and shows that: $ne', ({ cikti }) => {
    ciz(ozet({ bitti: true, biten: 4, cikti }));
    expect(bul('export-kosu-baslik')!.textContent).toBe(`Export finished — ${cikti}`);
    tikla('export-klasor-ac');
    expect(cagrilar.klasorAc).toHaveBeenCalledWith(cikti);
  });

  const satir = (o: Partial<KosuOzeti['satirlar'][number]>) => ({
    is: 'HR.T.TABLE.Ddl', obje: 'HR.T', asama: 'Ddl', durum: 'tamam', satir: 0, bayt: 0, sureMs: 0, oturum: 2, not: '', tahmini: 0, ...o,
  });

  it("shows the run's messages and the jobs' notes without the error texts' markers", () => {
    ciz(
      ozet({
        bitti: true,
        hata: 'ORA-00942: table or view does not exist\u001f21',
        notlar: ['DDL of HR skipped: SCOTT cannot read other schemas\' metadata (needs SELECT_CATALOG_ROLE)', 'statistics not written: ORA-00942: x\u001f7'],
        satirlar: [
          satir({ is: 'a', durum: 'hata', not: 'ORA-31603: object "X" of type TABLE not found\u001f14' }),
          satir({ is: 'b', durum: 'atlandi', oturum: 1, not: 'DDL not readable' }),
          satir({ is: 'c', durum: 'atlandi', oturum: 0 }),
          satir({ is: 'd', not: 'bos' }),
          satir({ is: 'e', asama: 'Veri', not: 'csv: mevcut, atlandi; statistics not written: ORA-1\u001f3' }),
        ],
      }),
    );
    expect(bul('export-kosu-baslik')!.textContent).toBe('Export stopped: ORA-00942: table or view does not exist');
    expect([...bul('export-kosu-notlar')!.querySelectorAll('li')].map((l) => l.textContent)).toEqual([
      "DDL of HR skipped: SCOTT cannot read other schemas' metadata (needs SELECT_CATALOG_ROLE)",
      'statistics not written: ORA-00942: x',
    ]);
    const hucreler = [...kap.querySelectorAll<HTMLTableRowElement>('[data-testid="export-kosu-tablo"] tbody tr')].map((tr) => [tr.cells[0].textContent!.trim(), tr.cells[6].textContent]);
    expect(hucreler).toEqual([
      ['error', 'ORA-31603: object "X" of type TABLE not found'],
      ['skipped', '#1 · DDL not readable'],
      ['skipped (done before)', ''],
      ['done', '#2 · nothing to write'],
      ['done', '#2 · csv: file exists, skipped; statistics not written: ORA-1'],
    ]);
    // eslint-disable-next-line no-control-regex
    expect(kap.textContent).not.toMatch(/[\u0000-\u0008\u000b-\u001f]/);
  });

  it('without messages shows no list', () => {
    ciz(ozet({ bitti: true }));
    expect(bul('export-kosu-notlar')).toBeNull();
  });
});
