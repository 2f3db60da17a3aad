// @vitest-environment jsdom
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { SekmeSatiri } from './sekmeSatiri';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

// the list box is 440 px tall: 20 rows of 22 px, plus the few drawn beyond it on each side
const LISTE_YUKSEKLIGI = 440;
const EN_COK_SATIR = LISTE_YUKSEKLIGI / 22 + 2 * 10 + 1;

const JOBLAR = Array.from({ length: 2000 }, (_, i) => ({
  OWNER: ['HR', 'SCOTT', 'APP', 'ETL'][i % 4],
  JOB_NAME: `JOB_${String(i).padStart(4, '0')}`,
  ENABLED: i % 7 ? 'TRUE' : 'FALSE',
  STATE: i % 7 ? 'SCHEDULED' : 'DISABLED',
  FAILURE_COUNT: i % 13 === 0 ? '3' : '0',
  GECIKMIS: i % 50 === 0 ? '1' : '0',
  SON_CALISMA: '2026-12-17 10:00',
  SONRAKI_CALISMA: '2026-12-17 11:00',
  REPEAT_INTERVAL: 'FREQ=HOURLY',
}));

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;
let satir: SekmeSatiri;
let jobsuz: typeof import('./jobMantik').jobSuz;
let veriVer: (v: unknown) => void = () => undefined;
const yukseklik = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'clientHeight');

function Kap() {
  const [veri, veriAyarla] = useState<unknown>(undefined);
  const [durum, durumAyarla] = useState<Record<string, unknown>>({});
  veriVer = veriAyarla;
  const { Gorunum } = satir;
  return (
    <Gorunum
      veri={veri}
      durum={durum}
      durumAyarla={(k, d) => durumAyarla((o) => ({ ...o, [k]: d }))}
      yenile={() => undefined}
      baglanti="DEV"
      prod={false}
      mesaj={() => undefined}
      alertAra={() => undefined}
    />
  );
}

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', {
    configurable: true,
    get(this: HTMLElement) {
      return this.classList.contains('dba-job-liste') ? LISTE_YUKSEKLIGI : 0;
    },
  });
  satir = (await import('./joblarSekmesi')).JOB_SEKMELERI.joblar!;
  jobsuz = (await import('./jobMantik')).jobSuz;
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
  act(() => kok.render(<Kap />));
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  if (yukseklik) Object.defineProperty(HTMLElement.prototype, 'clientHeight', yukseklik);
});

const gosterilen = () => [...kap.querySelectorAll<HTMLTableRowElement>('[data-alan="joblar"] tbody tr[data-job]')];
const secili = () => gosterilen().filter((r) => r.classList.contains('secili')).map((r) => r.dataset.job);
const adlar = (r: readonly Record<string, unknown>[]) => r.map((x) => `${String(x.OWNER)}.${String(x.JOB_NAME)}`);
function yaz(deger: string) {
  const girdi = kap.querySelector<HTMLInputElement>('[data-alan="job-filtre"]')!;
  const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    ayarla.call(girdi, deger);
    girdi.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('the Jobs list', () => {
  it('draws the rows its box shows once the jobs come, not a guessed screenful', () => {
    expect(kap.querySelector('[data-alan="joblar"]')).toBeNull();
    act(() => veriVer(JOBLAR));
    expect(Number(kap.querySelector<HTMLElement>('[data-alan="joblar"]')!.dataset.adet)).toBe(2000);
    expect(gosterilen().length).toBeGreaterThanOrEqual(LISTE_YUKSEKLIGI / 22);
    expect(gosterilen().length).toBeLessThanOrEqual(EN_COK_SATIR);
    expect(adlar(JOBLAR.slice(0, gosterilen().length))).toEqual(gosterilen().map((r) => r.dataset.job));
  });

  it('shows what each keystroke keeps, each row with its own job: marks, late cell, selection', async () => {
    act(() => veriVer(JOBLAR));
    // the selected job sits low in the full list and first in the filtered one
    act(() => gosterilen()[9]!.click());
    expect(secili()).toEqual(['SCOTT.JOB_0009']);
    for (const [filtre, ilk] of [['scott.job_0009', 'SCOTT.JOB_0009'], ['etl.job_1', 'ETL.JOB_1003'], ['', 'HR.JOB_0000'], ['job_00', 'HR.JOB_0000']] as const) {
      yaz(filtre);
      const beklenen = jobsuz(JOBLAR, filtre, false);
      const satirlar = gosterilen();
      expect(Number(kap.querySelector<HTMLElement>('[data-alan="joblar"]')!.dataset.adet)).toBe(beklenen.length);
      expect(satirlar.map((r) => r.dataset.job)).toEqual(adlar(beklenen.slice(0, satirlar.length)));
      expect(satirlar[0]!.dataset.job).toBe(ilk);
      expect(secili()).toEqual(satirlar.some((r) => r.dataset.job === 'SCOTT.JOB_0009') ? ['SCOTT.JOB_0009'] : []);
      // a row's marks are its own job's, whatever row stood in its place before
      satirlar.forEach((r, i) => {
        const j = beklenen[i]!;
        expect(r.classList.contains('sorun')).toBe(j.FAILURE_COUNT !== '0');
        expect(r.cells[5]!.hasAttribute('data-gecikmis')).toBe(j.GECIKMIS === '1');
        expect(r.cells[5]!.textContent).toBe(j.GECIKMIS === '1' ? '2026-12-17 11:00 ⚠' : '2026-12-17 11:00');
        expect(r.querySelector('[data-eylem="job-degistir"]')!.getAttribute('title')).toBe(j.ENABLED === 'TRUE' ? 'Disable the job' : 'Enable the job');
      });
    }
    // the power button of a row asks about that row's job
    yaz('etl.job_1');
    act(() => gosterilen()[2]!.querySelector<HTMLElement>('[data-eylem="job-degistir"]')!.click());
    expect(document.body.textContent).toContain(adlar(jobsuz(JOBLAR, 'etl.job_1', false))[2]);
    await act(async () => {});
    expect(kopru.komutlar.filter((k) => k.komut === 'dba_job_calismalari').map((k) => k.arguman)).toEqual([
      expect.objectContaining({ owner: 'SCOTT', job: 'JOB_0009' }),
    ]);
  });
});
