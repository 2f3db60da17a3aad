// The viewer's loading against stand-in commands on fake timers: who starts and stops a
// monitor, the tick and its skipping, the pack queries' rationing, opening SQL.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { hucreMetni, IzlemeDenetcisi, IzlemeIsaretleri, METIN_BEKLEME_MS, METIN_DENEME, type IzlemeKomutlari } from './denetci';
import { izlemeDeposu } from '../durum/notlar';

type Cagri = [string, ...unknown[]];

/** Stand-in commands that log every call; each answer can be replaced or held back. */
function komutlar(aktifler: { baglanti: string; backoff?: boolean }[] = [], lisans = false) {
  const cagrilar: Cagri[] = [];
  const durum = { aktifler, lisans };
  const yanit: Partial<Record<keyof IzlemeKomutlari, (...a: unknown[]) => Promise<unknown>>> = {};
  const ac = <K extends keyof IzlemeKomutlari>(ad: K, varsayilan: (...a: unknown[]) => unknown) =>
    ((...a: unknown[]) => {
      cagrilar.push([ad, ...a]);
      const f = yanit[ad];
      return f ? f(...a) : Promise.resolve(varsayilan(...a));
    }) as unknown as IzlemeKomutlari[K];
  const k: IzlemeKomutlari = {
    durum: ac('durum', () => durum),
    baslat: ac('baslat', (b) => {
      durum.aktifler = [...durum.aktifler, { baglanti: b as string }];
      return {};
    }),
    durdur: ac('durdur', (b) => {
      durum.aktifler = durum.aktifler.filter((a) => a.baglanti !== b);
      return {};
    }),
    seri: ac('seri', () => ({ zaman: [], kovaSn: 12 })),
    ozet: ac('ozet', () => ({ canli: [] })),
    top: ac('top', () => ({ ornek: 0, sqller: [] })),
    sqlMetni: ac('sqlMetni', () => ({})),
    longops: ac('longops', () => []),
    paket: ac('paket', () => []),
    dbaOzet: ac('dbaOzet', () => ({ instance: [], sayaclar: [] })),
    tablespace: ac('tablespace', () => []),
    joblar: ac('joblar', () => []),
    alert: ac('alert', () => []),
    sqlDetay: ac('sqlDetay', () => null) as IzlemeKomutlari['sqlDetay'],
    panoyaYaz: ac('panoyaYaz', () => undefined) as IzlemeKomutlari['panoyaYaz'],
  };
  const say = (ad: string) => cagrilar.filter((c) => c[0] === ad).length;
  return { k, cagrilar, durum, yanit, say };
}

const tur = () => vi.advanceTimersByTimeAsync(0);

describe('the Instance Viewer controller', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2026-03-01T10:00:00Z'));
    izlemeDeposu.ayarla({ kaydedenler: [], backoff: false });
  });
  afterEach(() => vi.useRealTimers());

  const kur = (s: ReturnType<typeof komutlar>, isaretler = new IzlemeIsaretleri(), onSqlAc?: (m: string, b: string, e?: string) => void) => {
    const mesajlar: string[] = [];
    const d = new IzlemeDenetcisi({ onMesaj: (m) => mesajlar.push(m), ...(onSqlAc ? { onSqlAc } : {}) }, s.k, isaretler);
    return { d, mesajlar };
  };

  it('starts a monitor only when none runs, and stops only the one it started', async () => {
    const s = komutlar();
    const { d } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    expect(s.cagrilar.filter((c) => c[0] === 'baslat')).toEqual([['baslat', 'HR', 10, 7]]);
    expect(izlemeDeposu.al().kaydedenler).toEqual(['HR']);
    d.kapat();
    expect(s.say('durdur')).toBe(0); // not before the next turn
    await tur();
    expect(s.cagrilar.filter((c) => c[0] === 'durdur')).toEqual([['durdur', 'HR']]);
    expect(izlemeDeposu.al().kaydedenler).toEqual([]);

    const yabanci = komutlar([{ baglanti: 'HR' }]);
    const { d: d2 } = kur(yabanci);
    d2.baglantiAyarla('HR');
    await tur();
    d2.kapat();
    await tur();
    expect([yabanci.say('baslat'), yabanci.say('durdur')]).toEqual([0, 0]);
  });

  it('stops a monitor whose start answers after the viewer closed, without a banner', async () => {
    const s = komutlar();
    let bitir!: () => void;
    s.yanit.baslat = () => new Promise((r) => (bitir = () => r({})));
    const { d, mesajlar } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    d.kapat();
    await tur();
    expect(s.say('durdur')).toBe(0);
    bitir();
    await tur();
    expect(s.cagrilar.filter((c) => c[0] === 'durdur')).toEqual([['durdur', 'HR']]);
    expect(mesajlar).toEqual([]);
    expect(d.al().hata).toBeNull();
  });

  it('a viewer taken down and put up again within one turn neither stops nor starts', async () => {
    const s = komutlar();
    const isaretler = new IzlemeIsaretleri();
    const { d } = kur(s, isaretler);
    d.baglantiAyarla('HR');
    await tur();
    expect(s.say('baslat')).toBe(1);
    d.kapat();
    const { d: yeni } = kur(s, isaretler);
    yeni.baglantiAyarla('HR');
    await tur();
    expect([s.say('baslat'), s.say('durdur')]).toEqual([1, 0]);
    // the new viewer inherits the mark: leaving stops what the first one started
    yeni.kapat();
    await tur();
    expect(s.say('durdur')).toBe(1);
  });

  it('moving from A to B stops A, starts B and refreshes the indicator after each', async () => {
    const s = komutlar();
    const { d } = kur(s);
    d.baglantiAyarla('A');
    await tur();
    d.baglantiAyarla('B');
    await tur();
    const sira = s.cagrilar.filter((c) => ['baslat', 'durdur'].includes(c[0]) || (c[0] === 'durum' && c[1] === null));
    expect(sira).toEqual([['baslat', 'A', 10, 7], ['durum', null], ['baslat', 'B', 10, 7], ['durum', null], ['durdur', 'A'], ['durum', null]]);
    expect(izlemeDeposu.al().kaydedenler).toEqual(['B']);
    d.kapat();
  });

  it('shows a failed start in the banner and the main window until the next good tick', async () => {
    const s = komutlar();
    s.yanit.baslat = () => Promise.reject('HR için izleme zaten başlatılıyor, birazdan tekrar dene');
    s.yanit.seri = () => new Promise(() => undefined); // keep the first tick from clearing the banner
    const { d, mesajlar } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    const metin = 'Instance Viewer could not start sampling: HR için izleme zaten başlatılıyor, birazdan tekrar dene';
    expect(mesajlar).toEqual([metin]);
    expect(d.al().hata).toBe(metin);
    d.kapat();
  });

  it('skips a tick that falls while the previous one still runs, and ticks every refresh period', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    let bitir!: () => void;
    s.yanit.seri = () => new Promise((r) => (bitir = () => r({ zaman: [1, 2], kovaSn: 12 })));
    const { d } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    expect(s.say('seri')).toBe(1);
    await vi.advanceTimersByTimeAsync(5000); // two firings of the 2 s timer during the slow tick
    expect(s.say('seri')).toBe(1);
    bitir();
    await tur();
    expect(d.al().seri?.kovaSn).toBe(12);
    s.yanit.seri = undefined;
    await vi.advanceTimersByTimeAsync(2000);
    expect(s.say('seri')).toBe(2);
    const top = s.cagrilar.filter((c) => c[0] === 'top').at(-1)!;
    // the 2 s timer fired at 6 s: the window of 60 minutes up to that moment
    expect([top[2], top[3]]).toEqual([1772359206 - 3600, 1772359206]);
    d.kapat();
  });

  it('sends the pack queries on the first tick with the switch on, then only after more than 60 s', async () => {
    const s = komutlar([{ baglanti: 'HR' }], false);
    const { d } = kur(s);
    d.yenilemeSec(5);
    d.baglantiAyarla('HR');
    await tur();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(s.say('paket')).toBe(0);
    s.durum.lisans = true;
    await vi.advanceTimersByTimeAsync(5000);
    expect(s.cagrilar.filter((c) => c[0] === 'paket').map((c) => c[2])).toEqual(['ash_ozet', 'sqlmon_liste']);
    s.yanit.paket = () => Promise.reject('ORA-00942: table or view does not exist');
    await vi.advanceTimersByTimeAsync(60_000); // a tick exactly 60 s later sends nothing
    expect(s.say('paket')).toBe(2);
    await vi.advanceTimersByTimeAsync(5000);
    expect(s.say('paket')).toBe(4);
    expect(d.al().paketHata).toContain('ORA-00942');
    // a failed attempt also waits its minute
    await vi.advanceTimersByTimeAsync(55_000);
    expect(s.say('paket')).toBe(4);
    s.durum.lisans = false;
    await vi.advanceTimersByTimeAsync(5000);
    expect([d.al().ash, d.al().sqlmon, d.al().paketHata]).toEqual([null, null, expect.stringContaining('ORA-00942')]);
    d.kapat();
  });

  it('asks the long operations and new texts after the tick, and none for a viewer closed before they go out', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    s.yanit.top = async () => ({ ornek: 1, sqller: [{ sqlId: 'a1', adet: 1, cpu: 1, oturum: 1, kullanici: 'HR' }] });
    const { d } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    expect([s.say('longops'), s.say('sqlMetni')]).toEqual([1, 1]);
    d.kapat();

    const t = komutlar([{ baglanti: 'HR' }]);
    let ver!: (v: unknown) => void;
    t.yanit.seri = () => new Promise((r) => (ver = r));
    const { d: d2 } = kur(t);
    d2.baglantiAyarla('HR');
    await tur();
    ver({ zaman: [1, 2], kovaSn: 12 });
    d2.kapat();
    await tur();
    expect([t.say('longops'), t.say('sqlMetni')]).toEqual([0, 0]);
  });

  it('asks SQL texts only for ids without one: a text is never asked again, an id answered without one is', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    s.yanit.top = async () => ({ ornek: 4, sqller: [{ sqlId: 'a1', adet: 3, cpu: 1, oturum: 1, kullanici: 'HR' }, { sqlId: 'b2', adet: 1, cpu: 1, oturum: 1, kullanici: 'HR' }] });
    s.yanit.sqlMetni = async () => ({ a1: { SQL_ID: 'a1', METIN: 'select 1 from dual' } });
    const { d } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    await vi.advanceTimersByTimeAsync(3000);
    // the first tick asks both; the second only the one the reply lacked
    expect(s.cagrilar.filter((c) => c[0] === 'sqlMetni')).toEqual([['sqlMetni', 'HR', ['a1', 'b2']], ['sqlMetni', 'HR', ['b2']]]);
    expect(d.al().metinler.a1).toEqual({ SQL_ID: 'a1', METIN: 'select 1 from dual' });
    expect(d.al().metinler.b2).toEqual({ SQL_ID: 'b2', METIN: '' });
    d.kapat();
  });

  it('shows a text that the shared pool gives only on a later lookup', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    s.yanit.top = async () => ({ ornek: 2, sqller: [{ sqlId: '7572f960frk99', adet: 2, cpu: 0, oturum: 1, kullanici: 'HR' }] });
    // the first lookup comes before the statement's text is readable
    let okunur = false;
    s.yanit.sqlMetni = async () => (okunur ? { '7572f960frk99': { SQL_ID: '7572f960frk99', METIN: 'UPDATE employees SET salary = salary + 1' } } : {});
    const { d } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    expect(hucreMetni(d.al().metinler['7572f960frk99'], 'METIN')).toBe('');
    okunur = true;
    await vi.advanceTimersByTimeAsync(3000);
    expect(hucreMetni(d.al().metinler['7572f960frk99'], 'METIN')).toBe('UPDATE employees SET salary = salary + 1');
    // once it has its text it is not asked for again
    const n = s.say('sqlMetni');
    await vi.advanceTimersByTimeAsync(10_000);
    expect(s.say('sqlMetni')).toBe(n);
    d.kapat();
  });

  it.each([
    ['answered without it', async () => ({})],
    ['refused', async () => Promise.reject(new Error('ORA-03001: unimplemented feature'))],
  ])('asks for a missing text a few ticks running, then once per pause while it stays in the list: lookups %s', async (_ad, cevap) => {
    const s = komutlar([{ baglanti: 'HR' }]);
    let sqller = [{ sqlId: 'c3', adet: 1, cpu: 1, oturum: 1, kullanici: 'HR' }];
    s.yanit.top = async () => ({ ornek: 1, sqller });
    s.yanit.sqlMetni = cevap;
    const { d } = kur(s);
    d.yenilemeSec(1);
    d.baglantiAyarla('HR');
    await tur();
    await vi.advanceTimersByTimeAsync(10_000);
    // the answers without a text: three lookups on consecutive ticks, then none until the pause is over
    expect(s.say('sqlMetni')).toBe(METIN_DENEME);
    await vi.advanceTimersByTimeAsync(METIN_BEKLEME_MS);
    expect(s.say('sqlMetni')).toBe(METIN_DENEME + 1);
    await vi.advanceTimersByTimeAsync(METIN_BEKLEME_MS);
    expect(s.say('sqlMetni')).toBe(METIN_DENEME + 2);
    // gone from the list: never asked again
    sqller = [];
    await vi.advanceTimersByTimeAsync(3 * METIN_BEKLEME_MS);
    expect(s.say('sqlMetni')).toBe(METIN_DENEME + 2);
    d.kapat();
  });

  it('asks one by one for the ids of a refused lookup: a cursor that refuses it does not hide the texts of the others', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    const satir = (sqlId: string) => ({ sqlId, adet: 1, cpu: 0, oturum: 1, kullanici: 'HR' });
    s.yanit.top = async () => ({ ornek: 2, sqller: [satir('7572f960frk99'), satir('dh4ukf9rvhc7x')] });
    // the database refuses every lookup that holds the second id
    s.yanit.sqlMetni = async (_b: unknown, idler: unknown) =>
      (idler as string[]).includes('dh4ukf9rvhc7x')
        ? Promise.reject(new Error('ORA-03001: unimplemented feature'))
        : { '7572f960frk99': { SQL_ID: '7572f960frk99', METIN: 'UPDATE employees SET salary = salary + 1' } };
    const { d } = kur(s);
    d.yenilemeSec(1);
    d.baglantiAyarla('HR');
    await tur();
    await vi.advanceTimersByTimeAsync(3000);
    expect(hucreMetni(d.al().metinler['7572f960frk99'], 'METIN')).toBe('UPDATE employees SET salary = salary + 1');
    expect(d.al().metinler['dh4ukf9rvhc7x']).toBeUndefined();
    // the one that refuses is asked for alone, as seldom as any id without a text
    const yalniz = () => s.cagrilar.filter((c) => c[0] === 'sqlMetni' && JSON.stringify(c[2]) === '["dh4ukf9rvhc7x"]').length;
    await vi.advanceTimersByTimeAsync(10_000);
    expect(yalniz()).toBe(METIN_DENEME - 1);
    d.kapat();
  });

  it('drops the texts of a connection it left', async () => {
    const s = komutlar([{ baglanti: 'A' }, { baglanti: 'B' }]);
    s.yanit.top = async () => ({ ornek: 1, sqller: [{ sqlId: 'a1', adet: 1, cpu: 1, oturum: 1, kullanici: 'HR' }] });
    let ver!: (y: unknown) => void;
    s.yanit.sqlMetni = (b) => (b === 'A' ? new Promise((r) => (ver = r)) : Promise.resolve({}));
    const { d } = kur(s);
    d.baglantiAyarla('A');
    await tur();
    d.baglantiAyarla('B');
    await tur();
    ver({ a1: { SQL_ID: 'a1', METIN: 'select on A' } });
    await tur();
    expect(hucreMetni(d.al().metinler.a1, 'METIN')).toBe('');
    d.kapat();
  });

  it('renders nothing wrong from replies without the members it reads', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    s.yanit.seri = async () => ({ zaman: [1, 2] });
    s.yanit.ozet = async () => ({});
    s.yanit.dbaOzet = async () => null;
    const { d } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    expect([d.al().seri?.kovaSn, d.al().ozet?.canli, d.al().instance, d.al().hata]).toEqual([undefined, undefined, null, null]);
    d.kapat();
  });

  it('opens a statement with its SQL id line, or says the text is gone', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    const acilan: unknown[] = [];
    const { d, mesajlar } = kur(s, new IzlemeIsaretleri(), (...a) => acilan.push(a));
    d.baglantiAyarla('HR');
    await tur();
    s.yanit.sqlDetay = async () => ({ SQL_FULLTEXT: 'select * from employees' });
    await d.sqlAc('a1', 'select *', 'plan');
    expect(acilan).toEqual([['-- SQL_ID: a1\nselect * from employees', 'a1', 'plan']]);
    s.yanit.sqlDetay = async () => Promise.reject('lost');
    await d.sqlAc('b2', 'select 2 from dual');
    expect(acilan[1]).toEqual(['-- SQL_ID: b2\nselect 2 from dual', 'b2', undefined]);
    await d.sqlAc('c3', '');
    expect(mesajlar).toEqual(['SQL text for c3 is no longer in the shared pool']);
    s.yanit.sqlDetay = async () => ({ SQL_FULLTEXT: 'select 3 from dual' });
    await d.sqlKopyala('c3', '');
    expect(s.cagrilar.filter((c) => c[0] === 'panoyaYaz')).toEqual([['panoyaYaz', 'select 3 from dual']]);
    expect(mesajlar.at(-1)).toBe('SQL text of c3 copied');
    d.kapat();
  });

  it('keeps a tick failure in the banner and the earlier data on screen', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    const { d } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    expect(d.al().seri).not.toBeNull();
    s.yanit.top = () => Promise.reject('database is locked');
    await vi.advanceTimersByTimeAsync(2000);
    expect([d.al().hata, d.al().seri?.kovaSn]).toEqual(['database is locked', 12]);
    d.kapat();
  });

  it('says when the monitor samples but its store refuses the samples, until it stores again', async () => {
    const s = komutlar([{ baglanti: 'HR' }]);
    const { d } = kur(s);
    d.baglantiAyarla('HR');
    await tur();
    expect(d.al().yazmaHatasi).toBeNull();
    const durumlar: [Record<string, unknown>, string | null][] = [
      [{ kaydediyor: false, sonHata: 'database or disk is full' }, 'database or disk is full'],
      [{ kaydediyor: false, sonHata: null }, ''],
      [{ kaydediyor: true, sonHata: null }, null],
      // a status without the member (an older back end) is no refusal
      [{}, null],
    ];
    for (const [benim, beklenen] of durumlar) {
      s.yanit.durum = () => Promise.resolve({ aktifler: [{ baglanti: 'HR', ...benim }] });
      await vi.advanceTimersByTimeAsync(2000);
      expect(d.al().yazmaHatasi, JSON.stringify(benim)).toBe(beklenen);
    }
    d.kapat();
  });

  it('drops the DBA loop answers of a connection it left', async () => {
    const s = komutlar([{ baglanti: 'A' }, { baglanti: 'B' }]);
    let bitir!: (y: unknown) => void;
    s.yanit.dbaOzet = (b) => (b === 'A' ? new Promise((r) => (bitir = r)) : Promise.resolve({ instance: [{ INSTANCE_NAME: 'ORCLB' }] }));
    const { d } = kur(s);
    d.baglantiAyarla('A');
    await tur();
    d.baglantiAyarla('B');
    await tur();
    bitir({ instance: [{ INSTANCE_NAME: 'ORCLA' }] });
    await tur();
    expect(d.al().instance).toEqual({ INSTANCE_NAME: 'ORCLB' });
    expect(s.cagrilar.filter((c) => c[0] === 'tablespace').map((c) => c[1])).toEqual(['B']);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(s.cagrilar.filter((c) => c[0] === 'dbaOzet').map((c) => c[1])).toEqual(['A', 'B', 'B']);
    d.kapat();
  });
});
