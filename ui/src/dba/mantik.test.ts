import { describe, expect, it, vi } from 'vitest';
import { aktifSayisi, alertSinifi, bostaSure, gorununceYukle, kilitAgaci, killEtkin, oturumAra, yukleyiciKur, type KilitDugumu } from './mantik';

function ertelenen<T>() {
  let coz!: (v: T) => void;
  let reddet!: (e: unknown) => void;
  const p = new Promise<T>((a, b) => { coz = a; reddet = b; });
  return { p, coz, reddet };
}
const bekle = () => new Promise((r) => setTimeout(r, 0));

describe('the tab loader', () => {
  it('collapses refreshes during a load into one more load, with the inputs of that moment', async () => {
    const cagrilar: { b: string; d: ReturnType<typeof ertelenen<string>> }[] = [];
    let baglanti: string | null = 'A';
    const basarili = vi.fn();
    const yukle = yukleyiciKur<string>({
      baglanti: () => baglanti,
      yukle: (b) => { const d = ertelenen<string>(); cagrilar.push({ b, d }); return d.p; },
      basarili, basarisiz: vi.fn(),
    });
    yukle();
    yukle();
    yukle();
    expect(cagrilar).toHaveLength(1);
    cagrilar[0].d.coz('bir');
    await bekle();
    expect(cagrilar).toHaveLength(2);
    cagrilar[1].d.coz('iki');
    await bekle();
    expect(cagrilar).toHaveLength(2);
    expect(basarili.mock.calls.map((c) => c[1])).toEqual(['bir', 'iki']);
    baglanti = null;
    yukle();
    expect(cagrilar).toHaveLength(2);
  });

  it("drops an old connection's reply and error, then loads the new one", async () => {
    const cagrilar: { b: string; d: ReturnType<typeof ertelenen<string>> }[] = [];
    let baglanti = 'A';
    const basarili = vi.fn();
    const basarisiz = vi.fn();
    const yukle = yukleyiciKur<string>({ baglanti: () => baglanti, yukle: (b) => { const d = ertelenen<string>(); cagrilar.push({ b, d }); return d.p; }, basarili, basarisiz });
    yukle();
    baglanti = 'B';
    yukle();
    cagrilar[0].d.coz('A verisi');
    await bekle();
    expect(basarili).not.toHaveBeenCalled();
    expect(cagrilar[1].b).toBe('B');
    baglanti = 'C';
    cagrilar[1].d.reddet(new Error('ORA-03113'));
    await bekle();
    expect(basarisiz).not.toHaveBeenCalled();
  });
});

describe('the reload on becoming visible', () => {
  it.each([
    ['oturumlar', 2000, true],
    ['tablespace', 2000, false],
    ['oturumlar', 31000, true],
    ['tablespace', 31000, true],
    ['kilitler', 500, false],
  ] as const)('%s after %i ms: %s', (sekme, once, beklenen) => {
    expect(gorununceYukle(sekme, 100000 - once, 100000)).toBe(beklenen);
  });
  it('a tab never refreshed always loads', () => expect(gorununceYukle('redoundo', null, 5)).toBe(true));
});

describe('the sessions search', () => {
  const satirlar = [
    { SID: '12', USERNAME: 'ADMIN', MACHINE: 'web01', PROGRAM: 'JDBC', STATUS: 'ACTIVE', SQL_TEXT: 'SELECT 1' },
    { SID: '34', USERNAME: 'HR', MACHINE: 'İSTANBUL', PROGRAM: 'sqlplus', STATUS: 'INACTIVE', SQL_TEXT: null },
    { SID: 56, USERNAME: 'APP', MACHINE: 'db', PROGRAM: 'x', STATUS: 'ACTIVE' },
  ];
  it.each([
    ['', ['12', '34', '56']],
    ['   ', ['12', '34', '56']],
    ['admin', ['12']],
    ['ADMIN', ['12']],
    ['select 1', ['12']],
    ['istanbul', ['34']],
    ['56', ['56']],
    [' hr', []],
  ])('%j shows %j', (arama, sidler) => {
    expect(oturumAra(satirlar, arama).map((r) => String(r.SID))).toEqual(sidler);
  });
  it('counts the active sessions of all rows', () => expect(aktifSayisi(satirlar)).toBe(2));
});

describe('the lock tree', () => {
  const satir = (SID: string, BLOCKING_SESSION: string | null) => ({ SID, BLOCKING_SESSION });
  const duz = (d: KilitDugumu[]): unknown => d.map((x) => [x.satir.SID, duz(x.bekleyenler)]);
  it('draws waiters of waiters under their blockers', () => {
    expect(duz(kilitAgaci([satir('10', null), satir('20', '10'), satir('30', '20')]))).toEqual([['10', [['20', [['30', []]]]]]]);
  });
  it('a cycle is drawn once from its first row', () => {
    expect(duz(kilitAgaci([satir('10', '20'), satir('20', '10')]))).toEqual([['10', [['20', []]]]]);
  });
  it('a row whose blocker is not listed is a head', () => {
    expect(duz(kilitAgaci([satir('40', '99'), satir('41', '40')]))).toEqual([['40', [['41', []]]]]);
  });
  it('an empty chain is no tree', () => expect(kilitAgaci([])).toEqual([]));
});

describe('alert classes', () => {
  it.each([
    [{ SEVIYE: '1', MESAJ: 'x' }, 'hata'],
    [{ SEVIYE: 2, MESAJ: 'x' }, 'hata'],
    [{ SEVIYE: '8', MESAJ: 'x' }, 'uyari'],
    [{ SEVIYE: '16', MESAJ: 'Errors: ORA-12012: error' }, 'uyari'],
    [{ SEVIYE: '16', MESAJ: 'ORA-3136 timed out' }, 'normal'],
    [{ SEVIYE: '16', MESAJ: 'XORA-12012' }, 'normal'],
    [{ SEVIYE: '16', MESAJ: 'Completed' }, 'normal'],
  ])('%j is %s', (r, sinif) => expect(alertSinifi(r)).toBe(sinif));
});

describe('the kill confirmation', () => {
  it.each([
    [' 123 ', '123', false, false, true],
    ['0123', '123', false, false, false],
    ['123', '123', true, false, false],
    ['123', '123', true, true, true],
    ['', '', false, false, false],
  ])('%j for %s (prod %s, box %s): %s', (yazilan, sid, prod, kutu, beklenen) => expect(killEtkin(yazilan, sid, prod, kutu)).toBe(beklenen));
});

describe('idle time', () => {
  it.each([[125, '2:05.0'], [61, '1:01.0'], [3725, '62:05.0'], [725.25, '12:05.3']])('%s s is %s', (sn, m) => expect(bostaSure(sn)).toBe(m));
});

describe('wait durations in the sessions list', () => {
  it.each([[3725, '1 h 2 min'], [125, '2 min 5 s'], [725, '12 min']])('%i s is %s', async (sn, metin) => {
    const { sureYaz } = await import('../dil/bicim');
    expect(sureYaz(sn)).toBe(metin);
  });
});
