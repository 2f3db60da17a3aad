// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { senkronYoneticisiOlustur, type SenkronOrtami } from './senkron';
import type { SenkronIlerleme } from './senkronDenetimi';

interface Sahne {
  ortam: SenkronOrtami;
  baslatilan: string[];
  mesajlar: [string, string | undefined][];
  olcumler: [string, number, string][];
  yayilan: (SenkronIlerleme | null)[];
  ping: number;
  periyodik: number;
  otomatik: boolean;
  /** The answer of the next `senkron_baslat`: a result or an error to throw. */
  yanit: unknown;
  pingHatasi: Error | null;
}

function sahne(depo: Storage = sessionStorage): Sahne {
  const s: Sahne = {
    baslatilan: [],
    mesajlar: [],
    olcumler: [],
    yayilan: [],
    ping: 0,
    periyodik: 0,
    otomatik: true,
    yanit: { obje: 30000, sureMs: 2468 },
    pingHatasi: null,
    ortam: null as unknown as SenkronOrtami,
  };
  s.ortam = {
    baslat: async (ad) => {
      s.baslatilan.push(ad);
      if (s.yanit instanceof Error) throw s.yanit;
      return s.yanit;
    },
    dbPing: async () => {
      s.ping++;
      if (s.pingHatasi) throw s.pingHatasi;
      return 'SQLite is healthy: 1 rows, /x/tessaravondel.db';
    },
    mesaj: (m, seviye) => void s.mesajlar.push([m, seviye]),
    olcum: (olay, ms, detay) => void s.olcumler.push([olay, ms, detay]),
    otomatikSenkron: () => s.otomatik,
    ilerlemeYay: (i) => void s.yayilan.push(i),
    periyodikSay: () => void s.periyodik++,
    depo,
  };
  return s;
}

const metinler = (s: Sahne) => s.mesajlar.map(([m]) => m);

beforeEach(() => sessionStorage.clear());
afterEach(() => vi.useRealTimers());

describe('the sync routine', () => {
  it.each([
    { yanit: { obje: 30000, sureMs: 2468 }, bitti: 'Sync finished: 30,000 objects, 2.5 s', olcum: ['senkron_ui', 2468, 'obje=30000'] },
    { yanit: { obje: 0, sureMs: 40 }, bitti: 'Sync finished: 0 objects, 0.0 s', olcum: ['senkron_ui', 40, 'obje=0'] },
  ])('reports $bitti, records the time and raises the tree version', async ({ yanit, bitti, olcum }) => {
    const s = sahne();
    s.yanit = yanit;
    const y = senkronYoneticisiOlustur(s.ortam);
    expect(await y.metadataSenkronla('DEV')).toBe(true);
    expect(s.baslatilan).toEqual(['DEV']);
    expect(metinler(s)).toEqual(['Metadata sync started…', bitti]);
    expect(s.olcumler).toEqual([olcum]);
    expect(y.agacSurumu.al()).toBe(1);
  });

  it.each([
    {
      hata: 'ORA-03113: end-of-file on communication channel',
      gosterilen: 'ORA-03113: end-of-file on communication channel — The connection to the database ended unexpectedly (end-of-file on communication channel).',
    },
    { hata: 'a synchronisation of this connection is already running', gosterilen: 'a synchronisation of this connection is already running' },
  ])('a failure ($hata) is shown cleaned and leaves the tree version', async ({ hata, gosterilen }) => {
    const s = sahne();
    s.yanit = new Error(hata);
    const y = senkronYoneticisiOlustur(s.ortam);
    expect(await y.metadataSenkronla('DEV')).toBe(false);
    expect(s.mesajlar.at(-1)).toEqual([`Sync error: ${gosterilen}`, 'hata']);
    expect(s.olcumler).toEqual([]);
    expect(y.agacSurumu.al()).toBe(0);
  });

  it.each([
    { otomatik: true, baslatilan: ['DEV'], mesaj: 'Metadata sync started…' },
    { otomatik: false, baslatilan: [], mesaj: 'Automatic sync is off (you can enable it in Settings)' },
  ])('after connecting with automatic sync $otomatik', async ({ otomatik, baslatilan, mesaj }) => {
    const s = sahne();
    s.otomatik = otomatik;
    senkronYoneticisiOlustur(s.ortam).baglandi('DEV');
    await vi.waitFor(() => expect(metinler(s)[0]).toBe(mesaj));
    expect(s.baslatilan).toEqual(baslatilan);
  });
});

describe('progress', () => {
  it('follows the events, two connections at once, and raises the page event on each change only', () => {
    const s = sahne();
    const y = senkronYoneticisiOlustur(s.ortam);
    y.olay({ alinan: 25000, toplam: 30000, baglanti: 'A' });
    y.olay({ alinan: 100, toplam: 200, baglanti: 'B' });
    y.olay({ alinan: 0, toplam: 0, baglanti: 'A', bitti: true });
    y.olay('not a record');
    y.olay({ alinan: 200, toplam: 200, baglanti: 'B', bitti: true });
    expect(s.yayilan).toEqual([{ alinan: 25000, toplam: 30000, baglanti: 'A' }, { alinan: 100, toplam: 200, baglanti: 'B' }, null]);
    expect(y.ilerleme.al()).toBeNull();
  });

  it('is cleared when its connection closes, and set again by the later events of that run', () => {
    const s = sahne();
    const y = senkronYoneticisiOlustur(s.ortam);
    y.olay({ alinan: 10, toplam: 60, baglanti: 'A' });
    y.acikDegisti(['A', 'B']);
    expect(y.ilerleme.al()).toEqual({ alinan: 10, toplam: 60, baglanti: 'A' });
    y.acikDegisti(['B']);
    expect(y.ilerleme.al()).toBeNull();
    y.olay({ alinan: 50, toplam: 60, baglanti: 'A' });
    expect(y.ilerleme.al()).toEqual({ alinan: 50, toplam: 60, baglanti: 'A' });
    expect(s.yayilan.at(-2)).toBeNull();
  });
});

describe('the periodic timer', () => {
  const MIN = 60_000;

  it('starts the routine for the connection it was set for on every tick, counted', async () => {
    vi.useFakeTimers();
    const s = sahne();
    const y = senkronYoneticisiOlustur(s.ortam);
    const dur = y.periyodikKur('DEV', 15);
    vi.advanceTimersByTime(15 * MIN - 1);
    expect(s.baslatilan).toEqual([]);
    vi.advanceTimersByTime(1);
    await vi.advanceTimersByTimeAsync(15 * MIN);
    expect(s.baslatilan).toEqual(['DEV', 'DEV']);
    expect(s.periyodik).toBe(2);
    dur();
    await vi.advanceTimersByTimeAsync(60 * MIN);
    expect(s.periyodik).toBe(2);
  });

  it('skips a tick while any connection is syncing', async () => {
    vi.useFakeTimers();
    const s = sahne();
    const y = senkronYoneticisiOlustur(s.ortam);
    y.periyodikKur('DEV', 30);
    y.olay({ alinan: 1, toplam: 9, baglanti: 'OTHER' });
    await vi.advanceTimersByTimeAsync(30 * MIN);
    expect([s.baslatilan, s.periyodik]).toEqual([[], 0]);
    y.olay({ alinan: 9, toplam: 9, baglanti: 'OTHER', bitti: true });
    await vi.advanceTimersByTimeAsync(30 * MIN);
    expect([s.baslatilan, s.periyodik]).toEqual([['DEV'], 1]);
  });

  it.each([
    { aktif: null, dk: 15 },
    { aktif: 'DEV', dk: 0 },
  ])('does not run for $aktif every $dk minutes', async ({ aktif, dk }) => {
    vi.useFakeTimers();
    const s = sahne();
    senkronYoneticisiOlustur(s.ortam).periyodikKur(aktif, dk);
    await vi.advanceTimersByTimeAsync(24 * 60 * MIN);
    expect([s.baslatilan, s.periyodik]).toEqual([[], 0]);
  });
});

describe('the health check at first start', () => {
  it('runs once per window, records its measurement and shows nothing', async () => {
    const s = sahne();
    const y = senkronYoneticisiOlustur(s.ortam);
    await y.ilkAcilisPing();
    await y.ilkAcilisPing();
    // The page after a reload of the same window.
    await senkronYoneticisiOlustur(s.ortam).ilkAcilisPing();
    expect(s.ping).toBe(1);
    expect(s.olcumler).toEqual([['db_ping_acilis', 0, 'otomatik duman testi tamam']]);
    expect(s.mesajlar).toEqual([]);
  });

  it('shows a failure with its text', async () => {
    const s = sahne();
    s.pingHatasi = new Error('disk I/O error');
    await senkronYoneticisiOlustur(s.ortam).ilkAcilisPing();
    expect(s.mesajlar).toEqual([['db_ping: disk I/O error', 'hata']]);
    expect(s.olcumler).toEqual([]);
  });
});
