// @vitest-environment jsdom
// The viewer's panels drawn from stand-in replies: charts and their drag, cards and their
// edge values, the Top SQL sorting, the context menu per card, the details dialog, Escape.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { IzlemeKomutlari } from './denetci';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;

const SERI = {
  zaman: [1000, 1012, 1024],
  kovaSn: 12,
  siniflar: { Other: [0, 1, 0], 'ON CPU': [1, 2, 1], 'User I/O': [0.5, 0, 0] },
  aktif: [1, 3, 1],
  bloklu: [0, 1, 0],
  metrik: { exec: [10, 20, 1234], parse: [4, 4, 4], hard_parse: [1, 1, 1], os_busy: [1, 3], os_idle: [1, 1], os_cpus: [4, 4] },
  anlik: {
    aktif: 3,
    bloklu: 1,
    metrik: { os_cpus: 0, ses_active: 3, ses_inactive: 7, sga: 2147483648, sga_buffer_cache: 1073741824, sga_shared_pool: 536870912, sga_xyz_area: 1 },
    olaylar: [{ olay: 'enq: TX - row lock contention', adet: 2, sinif: 'Application' }, { olay: 'db file sequential read', adet: 1, sinif: 'User I/O' }],
  },
};
const TOP = {
  ornek: 4,
  bas: 900,
  son: 1024,
  sqller: [
    { sqlId: 'aaa', adet: 4, cpu: 1, oturum: 1, kullanici: 'HR' },
    { sqlId: 'bbb', adet: 2, cpu: 2, oturum: 1, kullanici: 'SCOTT' },
  ],
};
const UZUN = `ORA-01555: snapshot too old: rollback segment number 12 with name "_SYSSMU12$" too small ${'x'.repeat(40)}`;

function komutlar(ek: Partial<IzlemeKomutlari> = {}): IzlemeKomutlari {
  return {
    durum: async () => ({ aktifler: [{ baglanti: 'HR', sonSureMs: 12.4, aralikSn: 10 }], lisans: false }),
    baslat: async () => ({}),
    durdur: async () => ({}),
    seri: async () => SERI,
    ozet: async () => ({ canli: [{ sid: 20, kullanici: 'HR', program: 'x', modul: 'm', sinif: 'Application', olay: 'enq: TX', sqlId: 'aaa', bloklayan: 31 }] }),
    top: async () => TOP,
    sqlMetni: async () => ({ aaa: { METIN: 'select * from employees', CALISTIRMA: 12000, SURE_SN: 1.5, MODUL: 'SQL*Plus' } }),
    longops: async () => [{ OPNAME: 'Table Scan', TARGET: 'HR.BIG', SID: 44, YUZDE: 140 }],
    paket: async () => [],
    dbaOzet: async () => ({ instance: [{ INSTANCE_NAME: 'tsvdl1', DATABASE_ROLE: 'PRIMARY', VERSION: '19.0', GUN: 3, HOST_NAME: 'db1' }], sayaclar: [{ EN_DOLU_TS: '86.6', BOZUK_JOB: 0, INVALID: 1500 }] }),
    tablespace: async () => [{ TABLESPACE_NAME: 'USERS', DOLULUK: 91, KULLANILAN_MB: 91, TOPLAM_MB: 100 }, { TABLESPACE_NAME: 'TOOLS', DOLULUK: 'x' }],
    joblar: async () => [{ OWNER: 'HR', JOB_NAME: 'J1', FAILURE_COUNT: null, STATE: 'BROKEN' }, { OWNER: 'HR', JOB_NAME: 'J2', FAILURE_COUNT: 0, STATE: 'SCHEDULED' }],
    alert: async () => [{ MESAJ: UZUN, ZAMAN: '2026-03-01 09:41:07' }],
    sqlDetay: async () => null,
    panoyaYaz: async () => undefined,
    ...ek,
  };
}

const q = (s: string) => kap.querySelector(s);
const qa = (s: string) => [...kap.querySelectorAll(s)];
const metin = (s: string) => q(s)?.textContent ?? null;

async function goster(k: IzlemeKomutlari, ek: { onSqlAc?: (...a: unknown[]) => void; onGorunum?: (s: string) => void } = {}) {
  const { IzlemeGoruntusu } = await import('./IzlemeGoruntusu');
  const mesajlar: string[] = [];
  await act(async () => {
    kok.render(<IzlemeGoruntusu aktifBaglanti="HR" prodMu={false} onMesaj={(m) => mesajlar.push(m)} komutlar={k} {...ek} />);
  });
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
  return mesajlar;
}

function sagTik(el: Element | null) {
  act(() => {
    el!.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 50, clientY: 60 }));
  });
}

beforeEach(async () => {
  vi.resetModules();
  vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] });
  vi.setSystemTime(new Date(1030 * 1000));
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
  // a laid-out page: every container is 400 by 200 pixels
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width: 400, height: 200, left: 0, top: 0, right: 400, bottom: 200, x: 0, y: 0, toJSON: () => ({}) });
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('the Instance Viewer panels', () => {
  it('draws the status row with its thresholds and edge values', async () => {
    await goster(komutlar());
    expect(metin('[data-testid="iv-kart-instance"] .iv-stat-deger')).toBe('tsvdl1 · PRIMARY');
    // the latest values say 0 CPUs: unknown, no CPU text, no reference line, no legend entry
    expect(metin('[data-testid="iv-kart-instance"] .iv-stat-alt')).toBe('19.0 · 3 d');
    expect(metin('[data-testid="iv-kart-cpu"] .iv-stat-alt')).toBe('—');
    expect(q('[data-testid="iv-aas"] .grafik-referans')).toBeNull();
    expect(metin('[data-testid="iv-kart-aas"] .iv-lejant')).toBe('ON CPUUser I/OOther');
    // host CPU 3 / (3 + 1) = 75 %: a warning; the fullest tablespace 86.6 %: a warning too
    expect(q('[data-testid="iv-kart-cpu"]')!.className).toContain('uyari');
    expect(metin('[data-testid="iv-kart-cpu"] .iv-stat-deger')).toBe('75%');
    expect(metin('[data-testid="iv-kart-ts"] .iv-stat-deger')).toBe('87%');
    expect(q('[data-testid="iv-kart-ts"]')!.className).toContain('uyari');
    expect(q('[data-testid="iv-kart-bloklu"]')!.className).toContain('kritik');
    expect(metin('[data-testid="iv-deger-aktif"]')).toBe('3 / 10');
    // no PGA: the memory counts SGA alone and the line ends in "PGA —"; the pools have no PGA bar
    expect(metin('[data-testid="iv-kart-bellek"] .iv-stat-deger')).toBe('2.0GB');
    expect(metin('[data-testid="iv-kart-bellek"] .iv-stat-alt')).toBe('SGA 2.0 · PGA —');
    expect(qa('[data-testid="iv-havuz-satir"] .gr-cubuk-ad').map((e) => e.textContent)).toEqual(['Buffer cache', 'Shared pool', 'xyz area']);
    expect(metin('[data-testid="iv-kart-job"] .iv-stat-alt')).toBe('broken · 1.5K invalid objects');
    expect(metin('[data-testid="iv-olcum"]')).toMatch(/^live/);
    expect(metin('[data-testid="iv-olcum"]')).toContain('tick 12 ms');
    expect(metin('[data-testid="iv-olcum"]')).toContain('sampling 10 s3 buckets · 12 s');
    expect(metin('[data-testid="iv-lisans"]')).toBe('Licensed layer: off');
  });

  it('lists the attention items with a long alert cut at 90 and the long operation capped', async () => {
    await goster(komutlar());
    expect(qa('.iv-dikkat-oge').map((e) => e.getAttribute('data-testid'))).toEqual([
      'iv-dikkat-job', 'iv-dikkat-ora', 'iv-dikkat-blok', 'iv-dikkat-longops', 'iv-dikkat-invalid',
    ]);
    const ora = q('[data-testid="iv-dikkat-ora"]')!;
    expect(ora.getAttribute('title')).toBe(`${UZUN.slice(0, 90)} · 09:41`);
    expect(metin('[data-testid="iv-dikkat-job"] .iv-dikkat-metin')).toBe('HR.J1 · 0 failures');
    expect(metin('[data-testid="iv-dikkat-blok"] .iv-dikkat-metin')).toBe('SID 31 blocks SID 20 · enq: TX');
    expect((q('[data-testid="iv-dikkat-longops"] .iv-ilerleme span') as HTMLElement).style.width).toBe('100%');
    expect(qa('[data-testid="iv-ts-satir"]').map((e) => e.className)).toEqual(['gr-cubuk kritik', 'gr-cubuk']);
  });

  it('sorts Top SQL by CPU and rescales the Samples bars to the new first row', async () => {
    await goster(komutlar());
    const satirlar = () => qa('[data-testid="iv-topsql-satir"]').map((r) => r.getAttribute('data-sql-id'));
    const adetBari = () => qa('[data-testid="iv-topsql-satir"] .iv-bar.io').map((b) => (b as HTMLElement).style.width);
    expect(satirlar()).toEqual(['aaa', 'bbb']);
    expect(adetBari()).toEqual(['50px', '25px']);
    expect(metin('[data-testid="iv-sql-metin"]')).toBe('select * from employees');
    act(() => (q('[data-testid="iv-sira-cpu"]') as HTMLElement).click());
    expect(satirlar()).toEqual(['bbb', 'aaa']);
    expect(adetBari()).toEqual(['50px', '100px']);
    expect(q('[data-testid="iv-sira-cpu"]')!.className).toBe('aktif');
    act(() => (q('[data-testid="iv-sira-adet"]') as HTMLElement).click());
    expect(satirlar()).toEqual(['aaa', 'bbb']);
  });

  it('draws a Top SQL row again when its figures change under the same statements', async () => {
    let top = TOP;
    await goster(komutlar({ top: async () => top }));
    const hucreler = () => qa('[data-testid="iv-topsql-satir"]').map((r) => [...r.querySelectorAll('td')].slice(2, 5).map((td) => td.textContent));
    expect(hucreler()).toEqual([['25%', '4', '1.00'], ['100%', '2', '0.50']]);
    top = { ...TOP, sqller: [{ ...TOP.sqller[0], adet: 8, cpu: 4 }, { ...TOP.sqller[1], cpu: 1 }] };
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2000);
    });
    expect(hucreler()).toEqual([['50%', '8', '2.00'], ['50%', '2', '0.50']]);
    expect(qa('[data-testid="iv-topsql-satir"] .iv-bar.io').map((b) => (b as HTMLElement).style.width)).toEqual(['50px', '12.5px']);
  });

  it('reports a drag on Top Activity as an ordered slice and a click as none', async () => {
    const tepeler: [number, number][] = [];
    await goster(komutlar({ top: async (_b, bas, son) => (tepeler.push([bas, son]), TOP) }));
    const svg = q('[data-testid="iv-aas"] svg')!;
    const fare = (tur: string, x: number) =>
      act(async () => {
        svg.dispatchEvent(new MouseEvent(tur, { bubbles: true, clientX: x, button: 0 }));
        await vi.advanceTimersByTimeAsync(0);
      });
    // 400 px wide: the points sit at 30, 212 and 394
    await fare('mousedown', 394);
    await fare('mousemove', 30);
    expect(tepeler.at(-1)).toEqual([1000, 1024]);
    expect(q('[data-testid="iv-aas-secim"]')).not.toBeNull();
    expect(metin('[data-testid="iv-dilim-bilgi"]')).toBe('slice −30 s – −6 s');
    expect(metin('[data-testid="iv-aas-kesisim"]')).toBe('−30 s · 1.50');
    await fare('mouseup', 30);
    await fare('mousedown', 212);
    await fare('mouseup', 212);
    expect(q('[data-testid="iv-aas-secim"]')).toBeNull();
    expect(tepeler.at(-1)).toEqual([1030 - 3600, 1030]);
  });

  it('shows the empty texts for a one-bucket series', async () => {
    await goster(komutlar({ seri: async () => ({ zaman: [1000], kovaSn: 12, siniflar: {}, aktif: [1], bloklu: [0], metrik: {}, anlik: null }), top: async () => ({ ornek: 0, sqller: [] }) }));
    expect(metin('[data-testid="iv-bos"]')).toBe('Waiting for the first samples…');
    expect(metin('[data-testid="iv-topsql-bos"]')).toBe('Waiting for the first samples…');
    expect(metin('[data-testid="iv-bekleme-bos"]')).toBe('Waiting for the first samples…');
    expect(q('[data-testid="iv-hiz-exec"] svg')).toBeNull();
  });

  it('offers per card the entries it has, and the SQL entries only for a row with a host that opens SQL', async () => {
    const acilan: unknown[][] = [];
    const yazilan: string[] = [];
    const mesajlar = await goster(komutlar({ panoyaYaz: async (m) => void yazilan.push(m), sqlDetay: async () => ({ SQL_FULLTEXT: 'select * from employees where 1=1' }) }), {
      onSqlAc: (...a) => acilan.push(a),
    });
    const girisler = () => qa('[data-testid="iv-menu"] button').map((b) => `${b.getAttribute('data-testid')}${(b as HTMLButtonElement).disabled ? ' (off)' : ''}`);
    sagTik(q('[data-testid="iv-kart-depolama"]'));
    expect(girisler()).toEqual(['iv-menu-ayrinti (off)', 'iv-menu-kopyala (off)']);
    sagTik(q('[data-testid="iv-kart-cpu"]'));
    expect(girisler()).toEqual(['iv-menu-ayrinti (off)', 'iv-menu-kopyala']);
    act(() => (q('[data-testid="iv-menu-kopyala"]') as HTMLElement).click());
    expect(yazilan).toEqual(['75%']);
    expect(q('[data-testid="iv-menu"]')).toBeNull();
    sagTik(q('[data-testid="iv-topsql-satir"]'));
    expect(girisler()).toEqual(['iv-menu-ayrinti', 'iv-menu-kopyala', 'iv-menu-sql-ac', 'iv-menu-sql-kopyala', 'iv-menu-sql-plan', 'iv-menu-sql-tuning']);
    await act(async () => {
      (q('[data-testid="iv-menu-sql-plan"]') as HTMLElement).click();
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(acilan).toEqual([['-- SQL_ID: aaa\nselect * from employees where 1=1', 'aaa', 'plan']]);
    sagTik(q('[data-testid="iv-topsql-satir"]'));
    await act(async () => {
      (q('[data-testid="iv-menu-sql-kopyala"]') as HTMLElement).click();
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(yazilan.at(-1)).toBe('select * from employees where 1=1');
    expect(mesajlar.at(-1)).toBe('SQL text of aaa copied');
  });

  it('without a host that opens SQL has no open buttons and no SQL entries', async () => {
    await goster(komutlar());
    expect(q('[data-testid="iv-sql-worksheet"]')).toBeNull();
    sagTik(q('[data-testid="iv-topsql-satir"]'));
    expect(qa('[data-testid="iv-menu"] button').map((b) => b.getAttribute('data-testid'))).toEqual(['iv-menu-ayrinti', 'iv-menu-kopyala']);
  });

  it('opens the details dialog, closes menu and dialog with one Escape, and only the newest layer', async () => {
    const sayfalar: string[] = [];
    await goster(komutlar(), { onGorunum: (s) => sayfalar.push(s) });
    sagTik(q('[data-testid="iv-kart-aktif"]'));
    act(() => (q('[data-testid="iv-menu-ayrinti"]') as HTMLElement).click());
    expect(metin('[data-testid="iv-ayrinti"] b')).toBe('Sessions — last sample');
    expect(qa('[data-testid="iv-ayrinti-satir"]').map((r) => r.textContent)).toEqual(['20HRxmApplicationenq: TXaaa31']);
    // a later layer takes Escape first
    const { escKaydet } = await import('../ortak/escYigini');
    let ust = 0;
    const birak = escKaydet(() => ust++);
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect([ust, q('[data-testid="iv-ayrinti"]') !== null]).toEqual([1, true]);
    birak();
    sagTik(q('[data-testid="iv-kart-bloklu"]'));
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect([q('[data-testid="iv-menu"]'), q('[data-testid="iv-ayrinti"]')]).toEqual([null, null]);
    // the SQL details and the full page button
    sagTik(q('[data-testid="iv-kart-topsql"]'));
    act(() => (q('[data-testid="iv-menu-ayrinti"]') as HTMLElement).click());
    expect(metin('[data-testid="iv-ayrinti"] b')).toBe('Top SQL — 1 h');
    expect(qa('[data-testid="iv-ayrinti-satir"]').map((r) => r.textContent)).toEqual(['1aaaselect * from employees411120001.5 sSQL*Plus', '2bbb221——SCOTT']);
    act(() => (q('[data-testid="iv-ayrinti-kapat"]') as HTMLElement).click());
    sagTik(q('[data-testid="iv-kart-dikkat"]'));
    act(() => (q('[data-testid="iv-menu-ayrinti"]') as HTMLElement).click());
    act(() => (q('[data-testid="iv-tam-sayfa"]') as HTMLElement).click());
    expect([sayfalar, q('[data-testid="iv-ayrinti"]')]).toEqual([['oturumlar'], null]);
  });

  it('reports the draw time with the tick laid out, before any frame is painted', async () => {
    // the clock moves only while the page lays itself out: the figure is that layout's cost
    let saat = 1000;
    vi.spyOn(performance, 'now').mockImplementation(() => saat);
    const kareler: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (f: FrameRequestCallback) => kareler.push(f));
    const kutu = { width: 400, height: 200, left: 0, top: 0, right: 400, bottom: 200, x: 0, y: 0, toJSON: () => ({}) };
    const duzen = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      if (this.dataset.testid === 'iv-panel') saat += 6.5;
      return kutu;
    });
    try {
      await goster(komutlar());
      expect(q('[data-testid="iv-aas"] path')).not.toBeNull();
      // no frame has run, and the figure is there: it holds the layout and nothing after it
      expect(metin('[data-testid="iv-olcum"]')).toContain('draw 6.5 ms');
      expect(duzen.mock.contexts.some((e) => (e as HTMLElement).dataset.testid === 'iv-panel')).toBe(true);
    } finally {
      vi.restoreAllMocks();
      vi.unstubAllGlobals();
    }
  });

  it('draws the cards again in the new language when the settings change between ticks', async () => {
    await goster(komutlar());
    expect(metin('[data-testid="iv-kart-aas"] .iv-kart-baslik > span')).toBe('Top Activity — average active sessions');
    const { ayarlariGuncelle } = await import('../ayarlar/depo');
    act(() => ayarlariGuncelle({ dil: 'tr' }));
    expect(metin('[data-testid="iv-kart-aas"] .iv-kart-baslik > span')).toBe('Top Activity — ortalama aktif oturum');
    expect(metin('[data-testid="iv-kart-aktif"] .iv-stat-baslik')).toBe('Aktif oturum');
    expect(metin('[data-testid="iv-sira-adet"]')).toBe('Örnek ▾');
  });

  it('writes units, decimals and percentages as the UI language does', async () => {
    await goster(
      komutlar({
        durum: async () => ({ aktifler: [{ baglanti: 'HR', sonSureMs: 12.4, aralikSn: 10 }], lisans: true }),
        paket: async (_b, tur) => (tur === 'sqlmon_liste' ? [{ STATUS: 'EXECUTING', SQL_ID: 'aaa', METIN: 'x', SURE_SN: '2.5', BASLANGIC: '09:40' }] : []),
      }),
    );
    await act(async () => void (await vi.advanceTimersByTimeAsync(0)));
    const gorunen = () => ({
      yenile: qa('[data-testid="iv-yenile"] button').map((b) => b.textContent),
      instance: metin('[data-testid="iv-kart-instance"] .iv-stat-alt'),
      cpu: metin('[data-testid="iv-kart-cpu"] .iv-stat-deger'),
      ts: metin('[data-testid="iv-kart-ts"] .iv-stat-deger'),
      bellek: metin('[data-testid="iv-kart-bellek"] .iv-stat-deger'),
      longops: metin('[data-testid="iv-dikkat-longops"] > span:last-child'),
      topCpu: qa('[data-testid="iv-topsql-satir"] td:nth-child(3)').map((e) => e.textContent),
      sqlmon: qa('[data-testid="iv-sqlmon-satir"] td:nth-child(3)').map((e) => e.textContent),
    });
    expect(gorunen()).toEqual({
      yenile: ['1 s', '2 s', '5 s'], instance: '19.0 · 3 d', cpu: '75%', ts: '87%', bellek: '2.0GB', longops: '140%',
      topCpu: ['25%', '100%'], sqlmon: ['2.5 s'],
    });
    // the percent sign stays small beside the figure, on the side the language puts it
    expect(q('[data-testid="iv-kart-cpu"] .iv-stat-deger')!.innerHTML).toBe('75<small>%</small>');
    const { ayarlariGuncelle } = await import('../ayarlar/depo');
    act(() => ayarlariGuncelle({ dil: 'tr' }));
    expect(gorunen()).toEqual({
      yenile: ['1 sn', '2 sn', '5 sn'], instance: '19.0 · 3 g', cpu: '%75', ts: '%87', bellek: '2,0GB', longops: '%140',
      topCpu: ['%25', '%100'], sqlmon: ['2,5 sn'],
    });
    expect(q('[data-testid="iv-kart-cpu"] .iv-stat-deger')!.innerHTML).toBe('<small>%</small>75');
  });

  it('says when the samples are taken but not stored', async () => {
    await goster(komutlar({ durum: async () => ({ aktifler: [{ baglanti: 'HR', kaydediyor: false, sonHata: 'database or disk is full' }], lisans: false }) }));
    expect(metin('[data-testid="iv-yazma-hatasi"]')).toBe('Samples are taken but not stored: database or disk is full');
  });

  it('shows the pack cards only while the switch is on, with the error in place of the chart', async () => {
    await goster(
      komutlar({
        durum: async () => ({ aktifler: [{ baglanti: 'HR' }], lisans: true }),
        paket: async (_b, tur) => (tur === 'ash_ozet' ? [{ DK: '09:41', SINIF: 'ON CPU', ADET: 60 }, { DK: '09:42', SINIF: 'ON CPU', ADET: 30 }] : [{ STATUS: 'DONE (ALL ROWS)', SQL_ID: 'aaa', METIN: '', SURE_SN: 2, BASLANGIC: '09:40' }]),
      }),
    );
    await act(async () => void (await vi.advanceTimersByTimeAsync(0)));
    expect(q('[data-testid="iv-ash"]')).not.toBeNull();
    expect(qa('[data-testid="iv-sqlmon-satir"]').map((r) => r.textContent)).toEqual(['DONEaaa2 s09:40']);
  });
});
