import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DebugHali, DerlemeBirimi, DurmaKonumu } from '../api/komutlar';
import { DebugDenetcisi, YOKLAMA_MS, type DebugKomutlari, type DebugOrtami } from './denetci';
import { BREAKPOINT_ANAHTARI, KesmeNoktalari } from './kesmeNoktalari';

const US = '\u001f';
const GOVDE: DerlemeBirimi = { owner: 'HR', ad: 'PKG_DONGU', tip: 'PACKAGE BODY', plsqlDebug: false, opt: 2, baskaSema: false };
const SCOTT: DerlemeBirimi = { owner: 'SCOTT', ad: 'F_VERGI', tip: 'FUNCTION', plsqlDebug: false, opt: 2, baskaSema: true };

function durdu(k: Partial<DurmaKonumu>): DebugHali {
  return { durum: 'Durdu', konum: { owner: '', ad: '', namespace: 1, satir: 1, derinlik: 2, sebep: 9, sebepAdi: 'line', breakpoint: null, gecenMs: 0, ...k } };
}

function saklama(): Pick<Storage, 'getItem' | 'setItem'> & { veri: Map<string, string> } {
  const veri = new Map<string, string>();
  return { veri, getItem: (a) => veri.get(a) ?? null, setItem: (a, d) => void veri.set(a, d) };
}

/** A promise and its resolver, for answers the test hands out when it wants. */
function bekleyen<T>() {
  let coz!: (v: T) => void;
  const p = new Promise<T>((c) => (coz = c));
  return { p, coz };
}

let k: { [A in keyof DebugKomutlari]: ReturnType<typeof vi.fn> };
let ortam: { [A in keyof DebugOrtami]-?: ReturnType<typeof vi.fn> };
let tuslar: { kur: ReturnType<typeof vi.fn<(i: unknown) => void>>; birak: ReturnType<typeof vi.fn<() => void>> };
let bp: KesmeNoktalari;
let d: DebugDenetcisi;

beforeEach(() => {
  vi.useFakeTimers();
  k = {
    debugHazirla: vi.fn(async () => null),
    debugHazirlikBirak: vi.fn(async () => null),
    debugBaslat: vi.fn(async () => durdu({})),
    debugAdim: vi.fn(async () => durdu({ satir: 2 })),
    debugDurdur: vi.fn(async () => null),
    debugHepsiniDurdur: vi.fn(async () => 0),
    debugBreakpointEkle: vi.fn(async (_b: string, x: object) => ({ ...x, no: 7 })),
    debugBreakpointSil: vi.fn(async () => null),
    debugYigin: vi.fn(async () => [{ no: 0, program: '.__anonymous_block', satir: 1 }]),
    debugDegerler: vi.fn(async (_b: string, adlar: string[]) => adlar.map((a) => [a, a === 'yok' ? '' : '42', a === 'yok' ? 2 : 0])),
    debugDegerAta: vi.fn(async () => null),
    debugGeriDerle: vi.fn(async () => []),
    debugYetenek: vi.fn(async () => ({ dbmsDebug: true, dbmsHprof: true, debugConnectSession: true, debugAnyProcedure: true, hprofTablolari: true, surum: '19', eksikler: [] })),
    debugCikti: vi.fn(async () => []),
    debugDurum: vi.fn(async () => durdu({})),
    tanimBul: vi.fn(async () => [{ owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG_DONGU' }]),
  };
  ortam = { ciktiEkle: vi.fn(), kaynakAc: vi.fn(), wsSatiraGit: vi.fn(), mesaj: vi.fn(), altPaneliGoster: vi.fn() };
  tuslar = { kur: vi.fn(), birak: vi.fn() };
  bp = new KesmeNoktalari(saklama());
  d = new DebugDenetcisi(k as unknown as DebugKomutlari, bp, ortam as unknown as DebugOrtami, (i) => {
    tuslar.kur(i);
    return tuslar.birak as unknown as () => void;
  });
});

afterEach(() => {
  d.sifirla();
  vi.useRealTimers();
});

const BIRIM = { owner: 'hr', tip: 'package body', ad: 'pkg_dongu' };

describe('the breakpoint store', () => {
  it('toggles, keeps conditions and survives the page in storage', () => {
    const s = saklama();
    const b = new KesmeNoktalari(s);
    expect(b.degistir('DEV', BIRIM, 4)).toMatchObject({ owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG_DONGU', satir: 4, kosul: '', etkin: true });
    b.degistir('DEV', BIRIM, 9);
    b.guncelle(b.bul('DEV', { owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG_DONGU' }, 9)!, { kosul: 'p_n = 2', etkin: false });
    // another connection's breakpoint of the same unit is its own
    b.degistir('TEST', BIRIM, 4);
    expect(b.degistir('DEV', BIRIM, 4)).toBeNull();
    const yeniden = new KesmeNoktalari(s);
    expect(yeniden.hepsi().map((x) => [x.baglanti, x.satir, x.kosul, x.etkin])).toEqual([
      ['DEV', 9, 'p_n = 2', false],
      ['TEST', 4, '', true],
    ]);
    expect(yeniden.birimde('DEV', { owner: 'Hr', tip: 'Package Body', ad: 'Pkg_Dongu' })).toHaveLength(1);
  });

  it.each([
    ['not JSON', '{'],
    ['not a list', '{"a":1}'],
    ['broken entries', '[{"baglanti":"DEV"},{"baglanti":"DEV","owner":"HR","tip":"PROCEDURE","ad":"P","satir":0,"kosul":"","etkin":true}]'],
  ])('reads a stored value that is %s as empty', (_ad, ham) => {
    const s = saklama();
    s.veri.set(BREAKPOINT_ANAHTARI, ham);
    expect(new KesmeNoktalari(s).hepsi()).toEqual([]);
  });

  it('sends only the enabled breakpoints of the start’s connection', async () => {
    bp.degistir('DEV', BIRIM, 4);
    bp.guncelle(bp.degistir('DEV', BIRIM, 9)!, { etkin: false });
    bp.guncelle(bp.degistir('DEV', { owner: 'HR', tip: 'PROCEDURE', ad: 'P_SELAM' }, 3)!, { kosul: 'x > 1' });
    bp.degistir('TEST', BIRIM, 5);
    d.formAc(1, 'DEV', '\n  BEGIN pkg_dongu.yaz(2); END;  \n', null);
    d.formAyarla({ ilkSatirdaDur: true, zamanAsimi: '20' });
    await d.baslat();
    expect(k.debugBaslat).toHaveBeenCalledWith('DEV', {
      blok: 'BEGIN pkg_dongu.yaz(2); END;',
      breakpoints: [
        { owner: 'HR', ad: 'PKG_DONGU', tip: 'PACKAGE BODY', satir: 4, kosul: '', etkin: true },
        { owner: 'HR', ad: 'P_SELAM', tip: 'PROCEDURE', satir: 3, kosul: 'x > 1', etkin: true },
      ],
      ilkSatirdaDur: true,
      zamanAsimiSn: 20,
      derlemeOnayi: [],
      derlemeRed: [],
    });
  });
});

describe('the start form and the compile question', () => {
  it('opens warm sessions and gives them back when cancelled; an empty block opens nothing', () => {
    expect(d.formAc(1, 'DEV', '  \n ', null)).toBe(false);
    expect(k.debugHazirla).not.toHaveBeenCalled();
    expect(d.formAc(1, 'DEV', 'BEGIN NULL; END;', null)).toBe(true);
    expect(k.debugHazirla).toHaveBeenCalledWith('DEV');
    d.formKapat();
    expect(k.debugHazirlikBirak).toHaveBeenCalledWith('DEV');
    expect(d.durum.form).toBeNull();
  });

  it('refuses a time-out outside 5..60 without sending', async () => {
    d.formAc(1, 'DEV', 'BEGIN NULL; END;', null);
    d.formAyarla({ zamanAsimi: '90' });
    await d.baslat();
    expect(k.debugBaslat).not.toHaveBeenCalled();
    expect(d.durum.form?.hata).toBeTruthy();
  });

  it('asks about the units, holds another schema’s back until accepted, and starts again with the keys', async () => {
    k.debugBaslat.mockRejectedValueOnce(new Error(`${US}DERLEME${JSON.stringify([GOVDE, SCOTT])}`));
    d.formAc(1, 'DEV', 'BEGIN pkg_dongu.yaz(2); f_vergi(1); END;', null);
    await d.baslat();
    const soru = d.durum.form!.derleme!;
    expect(soru.birimler).toEqual([GOVDE, SCOTT]);
    // approving another schema's unit without the tick does not count
    d.derlemeKarari('SCOTT.F_VERGI.FUNCTION', 'onay');
    await d.derlemeyleBaslat();
    expect(k.debugBaslat).toHaveBeenLastCalledWith('DEV', expect.objectContaining({ derlemeOnayi: ['HR.PKG_DONGU.PACKAGE BODY'], derlemeRed: ['SCOTT.F_VERGI.FUNCTION'] }));
    expect(d.durum.kosu?.derlenen).toEqual([GOVDE]);
  });

  it('approves another schema’s unit once accepted; declining all sends every key as declined', async () => {
    k.debugBaslat.mockRejectedValueOnce(new Error(`${US}DERLEME${JSON.stringify([GOVDE, SCOTT])}`)).mockRejectedValueOnce(new Error(`${US}DERLEME${JSON.stringify([GOVDE, SCOTT])}`));
    d.formAc(1, 'DEV', 'BEGIN pkg_dongu.yaz(2); END;', null);
    await d.baslat();
    d.semaKabul(true);
    d.derlemeKarari('SCOTT.F_VERGI.FUNCTION', 'onay');
    await d.derlemeyleBaslat();
    expect(k.debugBaslat).toHaveBeenLastCalledWith('DEV', expect.objectContaining({ derlemeOnayi: ['HR.PKG_DONGU.PACKAGE BODY', 'SCOTT.F_VERGI.FUNCTION'], derlemeRed: [] }));
    // the same question again: declined now, the earlier approvals are withdrawn
    await d.derlemeyleBaslat(true);
    expect(k.debugBaslat).toHaveBeenLastCalledWith('DEV', expect.objectContaining({ derlemeOnayi: [], derlemeRed: ['HR.PKG_DONGU.PACKAGE BODY', 'SCOTT.F_VERGI.FUNCTION'] }));
    expect(d.durum.kosu?.derlenen).toEqual([]);
  });

  it('a failure carrying the compiled units offers to compile them back and lists what failed', async () => {
    k.debugBaslat.mockRejectedValueOnce(new Error(`ORA-20001: patladi${US}DERLENEN${JSON.stringify([GOVDE])}`));
    k.debugGeriDerle.mockResolvedValueOnce(['HR.PKG_DONGU: ORA-04021']).mockResolvedValueOnce([]);
    d.formAc(1, 'DEV', 'BEGIN pkg_dongu.yaz(2); END;', null);
    await d.baslat();
    expect(d.durum.form?.hata).toContain('ORA-20001: patladi');
    expect(d.durum.form?.hata).not.toContain(US);
    expect(d.durum.teklif?.birimler).toEqual([GOVDE]);
    await d.geriDerle();
    expect(k.debugGeriDerle).toHaveBeenCalledWith('DEV', [GOVDE]);
    expect(d.durum.teklif?.hatalar).toEqual(['HR.PKG_DONGU: ORA-04021']);
    await d.geriDerle();
    expect(d.durum.teklif).toBeNull();
  });
});

describe('a run', () => {
  async function baslat(metin = 'select 1 from dual;\n\nBEGIN\n  pkg_dongu.yaz(2);\nEND;', secim: { bas: number; son: number } | null = null) {
    d.formAc(3, 'DEV', metin, secim ?? { bas: metin.indexOf('BEGIN'), son: metin.length });
    await d.baslat();
  }

  it('maps a stop in the block to the worksheet line and one in a unit to its source tab', async () => {
    await baslat();
    expect(ortam.wsSatiraGit).toHaveBeenCalledWith(3, 3);
    expect(d.wsDuranSatir(3)).toBe(3);
    expect(d.wsDuranSatir(4)).toBeNull();
    k.debugAdim.mockResolvedValueOnce(durdu({ owner: 'HR', ad: 'PKG_DONGU', namespace: 2, satir: 9, derinlik: 3 }));
    await d.adim('gir');
    expect(k.debugAdim).toHaveBeenCalledWith('DEV', 'gir');
    expect(ortam.kaynakAc).toHaveBeenCalledWith('HR', 'PACKAGE BODY', 'PKG_DONGU', 0, 'DEV');
    expect(d.wsDuranSatir(3)).toBeNull();
    expect(d.birimDuranSatir('DEV', { owner: 'hr', tip: 'PACKAGE BODY', ad: 'pkg_dongu' })).toBe(9);
    expect(d.birimDuranSatir('DEV', { owner: 'HR', tip: 'PACKAGE', ad: 'PKG_DONGU' })).toBeNull();
    expect(d.birimDuranSatir('TEST', { owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG_DONGU' })).toBeNull();
    // the next stop in the same unit knows its type without asking the catalogue again
    const sorulan = k.tanimBul.mock.calls.length;
    k.debugAdim.mockResolvedValueOnce(durdu({ owner: 'HR', ad: 'PKG_DONGU', namespace: 2, satir: 10, derinlik: 3 }));
    await d.adim('atla');
    expect(k.tanimBul.mock.calls.length).toBe(sorulan);
    expect(ortam.kaynakAc).toHaveBeenLastCalledWith('HR', 'PACKAGE BODY', 'PKG_DONGU', 0, 'DEV');
    expect(d.birimDuranSatir('DEV', { owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG_DONGU' })).toBe(10);
  });

  it('asks the catalogue again at the next stop when it failed', async () => {
    await baslat();
    k.tanimBul.mockRejectedValueOnce(new Error('ORA-03113'));
    k.debugAdim.mockResolvedValueOnce(durdu({ owner: 'HR', ad: 'PKG_DONGU', namespace: 2, satir: 9, derinlik: 3 }));
    await d.adim('gir');
    const sorulan = k.tanimBul.mock.calls.length;
    k.debugAdim.mockResolvedValueOnce(durdu({ owner: 'HR', ad: 'PKG_DONGU', namespace: 2, satir: 10, derinlik: 3 }));
    await d.adim('atla');
    expect(k.tanimBul.mock.calls.length).toBe(sorulan + 1);
    expect(ortam.kaynakAc).toHaveBeenLastCalledWith('HR', 'PACKAGE BODY', 'PKG_DONGU', 0, 'DEV');
  });

  it('keeps one poll in flight, and appends only the new output lines', async () => {
    await baslat();
    k.debugAdim.mockImplementationOnce(async () => ({ durum: 'Kosuyor' }));
    const durum = bekleyen<DebugHali>();
    k.debugDurum.mockImplementation(() => durum.p);
    k.debugCikti.mockResolvedValue(['1: 1']);
    await vi.advanceTimersByTimeAsync(YOKLAMA_MS * 6);
    expect(k.debugDurum).toHaveBeenCalledTimes(1);
    durum.coz(durdu({ satir: 2 }));
    await vi.advanceTimersByTimeAsync(0);
    k.debugDurum.mockResolvedValue(durdu({ satir: 2 }));
    k.debugCikti.mockResolvedValue(['1: 1', '2: 4']);
    await vi.advanceTimersByTimeAsync(YOKLAMA_MS);
    expect(k.debugDurum).toHaveBeenCalledTimes(2);
    expect(ortam.ciktiEkle.mock.calls).toEqual([[['1: 1']], [['2: 4']]]);
  });

  it('holds the step keys while the run lasts and lets them go at its end', async () => {
    await baslat();
    expect(tuslar.kur).toHaveBeenCalledTimes(1);
    const isleyiciler = tuslar.kur.mock.calls[0][0] as { debugAtla: () => void };
    isleyiciler.debugAtla();
    await vi.advanceTimersByTimeAsync(0);
    expect(k.debugAdim).toHaveBeenLastCalledWith('DEV', 'atla');
    expect(tuslar.birak).not.toHaveBeenCalled();
    k.debugAdim.mockResolvedValueOnce({ durum: 'Bitti', hata: null, sureMs: 1500 });
    k.debugCikti.mockResolvedValue(['toplam 5']);
    await d.adim('devam');
    expect(tuslar.birak).toHaveBeenCalledTimes(1);
    expect(d.durum.kosu).toBeNull();
    expect(ortam.ciktiEkle).toHaveBeenLastCalledWith(['toplam 5']);
    expect(ortam.mesaj).toHaveBeenCalledWith(expect.stringContaining('1.5'), 'bilgi');
    // the approved units come back at the end: none here
    expect(d.durum.teklif).toBeNull();
    // no poll goes after the end
    const n = k.debugDurum.mock.calls.length;
    await vi.advanceTimersByTimeAsync(YOKLAMA_MS * 4);
    expect(k.debugDurum).toHaveBeenCalledTimes(n);
  });

  it('a stop releases the keys, sends the stop and offers the compiled units back', async () => {
    k.debugBaslat.mockRejectedValueOnce(new Error(`${US}DERLEME${JSON.stringify([GOVDE])}`));
    await baslat();
    await d.derlemeyleBaslat();
    await d.durdur();
    expect(k.debugDurdur).toHaveBeenCalledWith('DEV');
    expect(tuslar.birak).toHaveBeenCalledTimes(1);
    expect(d.kosuVar()).toBe(false);
    expect(d.durum.teklif?.birimler).toEqual([GOVDE]);
  });

  it('reads the watches after each stop, shows a non-zero code as out of scope, and assigns', async () => {
    d.izlemeEkle(3, 'v_toplam');
    d.izlemeEkle(3, 'yok');
    d.izlemeEkle(3, 'V_TOPLAM');
    await baslat();
    expect(d.durum.izlemeler[3]).toEqual(['v_toplam', 'yok']);
    expect(d.durum.kosu?.degerler).toEqual({ V_TOPLAM: { deger: '42', kod: 0 }, YOK: { deger: '', kod: 2 } });
    await d.degerAta('v_toplam', '100');
    expect(k.debugDegerAta).toHaveBeenCalledWith('DEV', 'v_toplam', '100', null);
    expect(k.debugDegerler).toHaveBeenCalledTimes(2);
  });

  it('sets and removes breakpoints during the run, learning the numbers of those it stopped at', async () => {
    bp.degistir('DEV', BIRIM, 4);
    k.debugBaslat.mockResolvedValueOnce(durdu({ owner: 'HR', ad: 'PKG_DONGU', namespace: 2, satir: 4, sebep: 3, breakpoint: 1 }));
    await baslat();
    bp.degistir('DEV', BIRIM, 9);
    await vi.advanceTimersByTimeAsync(0);
    expect(k.debugBreakpointEkle).toHaveBeenCalledWith('DEV', expect.objectContaining({ owner: 'HR', ad: 'PKG_DONGU', satir: 9 }));
    // disabling is removing for the run
    bp.guncelle(bp.bul('DEV', BIRIM, 9)!, { etkin: false });
    bp.degistir('DEV', BIRIM, 4);
    await vi.advanceTimersByTimeAsync(0);
    expect(k.debugBreakpointSil.mock.calls).toEqual([
      ['DEV', 7],
      ['DEV', 1],
    ]);
    // another connection's breakpoint does not reach this run
    bp.degistir('TEST', BIRIM, 2);
    await vi.advanceTimersByTimeAsync(0);
    expect(k.debugBreakpointEkle).toHaveBeenCalledTimes(1);
  });

  it('a stack frame opens its place: the block’s line in the worksheet, a unit’s line in its tab', async () => {
    await baslat();
    k.debugYigin.mockResolvedValue([
      { no: 0, program: '.__anonymous_block', satir: 2 },
      { no: 1, program: 'HR.PKG_DONGU', satir: 11 },
    ]);
    k.debugAdim.mockResolvedValueOnce(durdu({ owner: 'HR', ad: 'PKG_DONGU', namespace: 2, satir: 11 }));
    await d.adim('gir');
    await d.cerceveSec(0);
    expect(ortam.wsSatiraGit).toHaveBeenLastCalledWith(3, 4);
    expect(d.durum.kosu?.cerceve).toBe(1);
    await d.cerceveSec(1);
    expect(ortam.kaynakAc).toHaveBeenLastCalledWith('HR', 'PACKAGE BODY', 'PKG_DONGU', 11, 'DEV');
  });

  it('refuses a second start while a run lasts', async () => {
    await baslat();
    d.formAc(5, 'DEV', 'BEGIN NULL; END;', null);
    await d.baslat();
    expect(k.debugBaslat).toHaveBeenCalledTimes(1);
  });
});

describe('capability and orphans', () => {
  it('asks once per connection, and tells a failure from a missing right', async () => {
    k.debugYetenek.mockResolvedValueOnce({ dbmsDebug: true, dbmsHprof: false, debugConnectSession: false, debugAnyProcedure: false, hprofTablolari: false, surum: '', eksikler: ['DEBUG CONNECT SESSION', 'EXECUTE ON SYS.DBMS_HPROF'] });
    k.debugYetenek.mockRejectedValueOnce(new Error('ORA-03113: end-of-file on communication channel'));
    expect(await d.yetenekSor('SCOTT')).toBe('DEBUG CONNECT SESSION');
    expect(await d.yetenekSor('SCOTT')).toBe('DEBUG CONNECT SESSION');
    expect(k.debugYetenek).toHaveBeenCalledTimes(1);
    expect(await d.yetenekSor('KOPUK')).toContain('ORA-03113');
    expect(await d.yetenekSor('DEV')).toBeNull();
    expect(d.durum.yetenekler).toEqual({ SCOTT: 'DEBUG CONNECT SESSION', KOPUK: expect.stringContaining('ORA-03113'), DEV: '' });
  });

  it.each([
    [0, false],
    [2, true],
  ])('a page load that stopped %i runs reports it: %s', async (n, bildirir) => {
    k.debugHepsiniDurdur.mockResolvedValueOnce(n);
    expect(await d.sahipsizleriDurdur()).toBe(n);
    expect(ortam.mesaj.mock.calls.length > 0).toBe(bildirir);
  });
});
