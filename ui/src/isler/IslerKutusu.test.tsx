// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { UzunIsKaydi } from './kutuDurumu';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;
let an = 1_000_000;

beforeEach(async () => {
  vi.resetModules();
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  // the command layer loads its invoke on first use: loaded here, the first command leaves at once
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

const is = (id: number, durum: string, ek: Partial<UzunIsKaydi> = {}): UzunIsKaydi => ({
  id, baglanti: 'DEV', sql: `select ${id} from dual`, durum, baslangicMs: 0, sureMs: 125_000, hata: null, satir: null,
  uyari: null, sunucu: null, sonucVar: false, ...ek,
});
const satir = (id: number) => kap.querySelector<HTMLElement>(`.is-satir[data-is="${id}"]`);
const dugme = (id: number, eylem: string) => satir(id)?.querySelector<HTMLButtonElement>(`[data-eylem="${eylem}"]`) ?? null;
const adet = (komut: string) => kopru.komutlar.filter((k) => k.komut === komut).length;

/** Lets queued work run until `kosul` holds; the first invoke takes a few turns. */
async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 300 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}

async function ac() {
  const { IslerKutusu } = await import('./IslerKutusu');
  act(() => kok.render(<IslerKutusu simdi={() => an} />));
  await sonunda(() => adet('uzun_isler') >= 1);
}

/** Answers the latest poll with this list. */
async function yanitla(liste: UzunIsKaydi[] | null) {
  await act(async () => {
    if (liste) kopru.basarili(kopru.noBul('uzun_isler'), liste);
    else kopru.basarisiz(kopru.noBul('uzun_isler'), 'sidecar down');
    await bekleyenleriIlerlet();
  });
}

async function sonrakiYoklama(liste: UzunIsKaydi[] | null, ms = 1500) {
  const once = adet('uzun_isler');
  an += ms;
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
  await sonunda(() => adet('uzun_isler') > once);
  await yanitla(liste);
}

describe('long-operations box', () => {
  it('polls at once and every 1500 ms; a failed poll shows the empty list', async () => {
    await ac();
    expect(adet('uzun_isler')).toBe(1);
    await yanitla([is(1, 'kosuyor')]);
    expect(kap.textContent).toContain('1 jobs, 1 running');
    await sonrakiYoklama(null);
    expect(kap.querySelectorAll('.is-satir')).toHaveLength(0);
    expect(kap.textContent).toContain('No background jobs');
  });

  it('shows each state with its line and buttons', async () => {
    await ac();
    await yanitla([
      is(1, 'kosuyor', { sql: 'create unique index hr.ix on hr.emp (a) online' }),
      is(2, 'bitti', { sql: 'CREATE INDEX ix2 ON emp (b)', satir: 0 }),
      is(3, 'bitti', { sql: 'update hr.emp set a = 1', satir: 12, sonucVar: false }),
      is(4, 'kopuk', { sunucu: null }),
      is(5, 'hata', { hata: 'ORA-00942: table or view does not exist' }),
      is(6, 'bitti', { sonucVar: true, satir: 2, uyari: 'kept the first rows only' }),
    ]);
    expect(satir(1)!.querySelector('.is-etiket')!.textContent).toBe('CREATE INDEX ix · emp');
    expect(satir(1)!.querySelector('.is-ayrinti')!.textContent).toBe('running');
    expect(dugme(1, 'is-iptal')).not.toBeNull();
    expect(dugme(1, 'is-sil')).toBeNull();
    expect(satir(2)!.querySelector('.is-ayrinti')!.textContent).toBe('finished · 2 dk 5 sn');
    expect(satir(3)!.querySelector('.is-ayrinti')!.textContent).toBe('finished · 2 dk 5 sn · 12 rows');
    expect(dugme(4, 'is-denetle')).not.toBeNull();
    expect(satir(4)!.querySelector('.is-not')!.textContent).toMatch(/^The job may still be running in Oracle/);
    expect(satir(5)!.title).toMatch(/^ORA-00942/);
    expect(satir(5)!.querySelector('.is-hata-ozet')!.textContent).toMatch(/ORA-00942: table or view does not exist/);
    expect(dugme(6, 'is-sonuc')).not.toBeNull();
    expect(satir(6)!.querySelector('.is-uyari')!.textContent).toBe('⚠ kept the first rows only');

    act(() => dugme(1, 'is-iptal')!.click());
    await sonunda(() => kopru.komutlar.some((k) => k.komut === 'uzun_is_iptal'));
    expect(kopru.komutlar.at(-1)).toMatchObject({ komut: 'uzun_is_iptal', arguman: { id: 1 } });
  });

  it('keeps a job just seen finished from removal for 1500 ms; Clear finished skips it meanwhile', async () => {
    await ac();
    await yanitla([is(1, 'kosuyor'), is(2, 'iptal')]);
    await sonrakiYoklama([is(1, 'bitti'), is(2, 'iptal')]);
    expect(dugme(1, 'is-sil')!.disabled).toBe(true);
    expect(dugme(2, 'is-sil')!.disabled).toBe(false);

    act(() => kap.querySelector<HTMLButtonElement>('[data-eylem="bitenleri-temizle"]')!.click());
    expect(satir(2)).toBeNull();
    expect(satir(1)).not.toBeNull();
    await sonunda(() => adet('uzun_is_sil') === 1);
    expect(kopru.komutlar.filter((k) => k.komut === 'uzun_is_sil').map((k) => k.arguman)).toEqual([{ id: 2 }]);
    await act(async () => {
      kopru.basarili(kopru.noBul('uzun_is_sil'), null);
      await bekleyenleriIlerlet();
    });
    await sonunda(() => adet('uzun_isler') === 3);
    await yanitla([is(1, 'bitti')]);
    expect(kap.querySelector<HTMLButtonElement>('[data-eylem="bitenleri-temizle"]')!.disabled).toBe(true);

    await sonrakiYoklama([is(1, 'bitti')], 1500);
    expect(dugme(1, 'is-sil')!.disabled).toBe(false);
    act(() => dugme(1, 'is-sil')!.click());
    await sonunda(() => adet('uzun_is_sil') === 2);
    expect(kopru.komutlar.at(-1)).toMatchObject({ komut: 'uzun_is_sil', arguman: { id: 1 } });
  });
});
