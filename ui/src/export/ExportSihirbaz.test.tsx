// @vitest-environment jsdom
// The wizard at its edges: the footer and the summary name the run folder a start would make,
// never the pattern; the Output step's Choose… fills the Folder field; the scope marks the groups
// whose DDL the connection cannot read.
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

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kap = document.body.appendChild(document.createElement('div'));
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

const bul = (t: string) => kap.querySelector<HTMLElement>(`[data-testid="${t}"]`);
const tikla = async (t: string) =>
  act(async () => {
    bul(t)!.click();
    await bekleyenleriIlerlet();
  });

async function yanitla(komut: string, govde: unknown) {
  const k = kopru.komutlar.filter((x) => x.komut === komut).at(-1);
  expect(k, komut).toBeDefined();
  await act(async () => {
    kopru.basarili(k!.no, govde);
    await bekleyenleriIlerlet();
  });
}

const PROFIL = (cikti: Record<string, unknown>) => [
  { ad: '__son@HR DB', baglanti: 'HR DB', sonKullanim: '', ayarlar: { kapsam: { semalar: ['HR', 'SCOTT'] }, cikti: { dizin: '/out/', ...cikti } } },
];

// The count is asked a moment after the scope changes; the clock is the test's.
async function sayimiIste() {
  const { SAYIM_BEKLEMESI_MS } = await import('./sayim');
  await act(async () => {
    vi.advanceTimersByTime(SAYIM_BEKLEMESI_MS);
    await bekleyenleriIlerlet();
  });
}

async function ac(cikti: Record<string, unknown> = {}) {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  vi.setSystemTime(new Date(2026, 11, 4, 9, 5));
  const { ExportSihirbaz } = await import('./ExportSihirbaz');
  await act(async () => {
    kok.render(<ExportSihirbaz baglanti="HR DB" onceden={null} mesaj={() => undefined} bagimsiz />);
    await bekleyenleriIlerlet();
  });
  await yanitla('export_semalar', [{ owner: 'HR', adet: 2 }, { owner: 'SCOTT', adet: 1 }]);
  await yanitla('export_profiller', PROFIL(cikti));
}

describe('the export wizard', () => {
  it('names the run folder a start would make, in the footer and the summary', async () => {
    await ac({ altKlasor: '{baglanti}_{tarih}' });
    expect(bul('export-altlik-dizin')!.textContent).toBe('/out/HR_DB_2026-12-04_0905');
    await tikla('export-kat-ozet');
    expect(bul('export-ozet-dizin')!.textContent).toContain('/out/HR_DB_2026-12-04_0905');
    await sayimiIste();
    await yanitla('export_sayim', { toplam: 1, invalid: 0, gruplar: [{ owner: 'HR', tip: 'TABLE', adet: 1, invalid: 0 }], ornekler: [{ owner: 'HR', ad: 'EMPLOYEES', tip: 'TABLE' }], sureMs: 1 });
    expect(bul('export-ozet-duzen')!.textContent).toContain('HR.EMPLOYEES.sql');
    expect(kap.querySelector('.export-altlik')!.textContent + bul('export-ozet')!.textContent).not.toMatch(/[{}]/);
  });

  it('a blank sub-folder pattern writes into the output folder itself', async () => {
    await ac({ altKlasor: '  ' });
    expect(bul('export-altlik-dizin')!.textContent).toBe('/out/');
  });

  it("fills the Folder field from Choose…, and a cancelled dialog leaves it as it was", async () => {
    await ac();
    await tikla('export-kat-cikti');
    const alan = () => kap.querySelector<HTMLInputElement>('[data-testid="export-cikti-dizin"]')!;
    expect(alan().value).toBe('/out/');
    await tikla('export-dizin-sec');
    expect(bul('export-dizin-sec')!.hasAttribute('disabled')).toBe(true);
    await yanitla('export_dizin_sec', '/home/u/dışa aktarımlar');
    expect(alan().value).toBe('/home/u/dışa aktarımlar');
    expect(bul('export-dizin-sec')!.hasAttribute('disabled')).toBe(false);
    await tikla('export-dizin-sec');
    await yanitla('export_dizin_sec', null);
    expect(alan().value).toBe('/home/u/dışa aktarımlar');
    expect(kopru.komutlar.filter((k) => k.komut === 'export_dizin_sec')).toHaveLength(2);
  });

  it.each([
    { ne: 'without the catalogue role: the other schema is marked', erisim: { kullanici: 'SCOTT', tumSemalar: false }, isaretli: ['HR/TABLE', 'HR/VIEW'], uyari: '3 objects' },
    { ne: 'with the catalogue role: nothing is marked', erisim: { kullanici: 'SYSTEM', tumSemalar: true }, isaretli: [], uyari: null },
  ])('marks the scope groups whose DDL the connection cannot read, $ne', async ({ erisim, isaretli, uyari }) => {
    await ac();
    await yanitla('export_erisim', erisim);
    await sayimiIste();
    await yanitla('export_sayim', {
      toplam: 5,
      invalid: 0,
      gruplar: [
        { owner: 'HR', tip: 'TABLE', adet: 2, invalid: 0 },
        { owner: 'HR', tip: 'VIEW', adet: 1, invalid: 0 },
        { owner: 'PUBLIC', tip: 'SYNONYM', adet: 1, invalid: 0 },
        { owner: 'SCOTT', tip: 'TABLE', adet: 1, invalid: 0 },
      ],
      ornekler: [],
      sureMs: 1,
    });
    const satirlar = [...kap.querySelectorAll<HTMLTableRowElement>('[data-testid="export-eslesme"] tbody tr')];
    const gruplar = satirlar.map((s) => `${s.cells[0].textContent}/${s.cells[1].textContent}`);
    expect(gruplar).toHaveLength(4);
    expect(satirlar.filter((s) => s.dataset.okunamaz !== undefined).map((s) => `${s.cells[0].textContent}/${s.cells[1].textContent!.split(' ')[0].toUpperCase()}`)).toEqual(isaretli);
    const u = bul('export-okunamaz-uyari');
    if (uyari === null) expect(u).toBeNull();
    else expect(u!.textContent).toContain(uyari);
    if (uyari !== null) expect(u!.textContent).toContain('SCOTT');
  });
});
