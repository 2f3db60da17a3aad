import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { depoOlustur } from '../test/depoSahte';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

let kopru: SahteKopru;
let arkaUc: typeof import('./arkaUc');
let depo: typeof import('./depo');

beforeEach(async () => {
  vi.resetModules();
  vi.stubGlobal('localStorage', depoOlustur({ ayarlar: JSON.stringify({ plsqlUyarilar: 'kapali', plscope: 'hepsi', sorguZamanAsimiSn: 30 }) }));
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  depo = await import('./depo');
  arkaUc = await import('./arkaUc');
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const gonderilen = () => Object.fromEntries(kopru.komutlar.map((k) => [k.komut, k.arguman]));

describe('settings the back end keeps', () => {
  it('sends every one at start with the mapped values, and again after a change', async () => {
    const birak = arkaUc.arkaUcAyarlariniIzle();
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual({
      nls_ayarla: { tarih: 'YYYY-MM-DD HH24:MI:SS', zaman: 'YYYY-MM-DD HH24:MI:SS.FF3' },
      derleme_ayarla: { uyarilar: 'DISABLE:ALL', optimizasyon: 2, plscope: 'IDENTIFIERS:ALL', debugBilgisi: false },
      izleme_lisans: { acik: false },
      oracle_rpc: { metod: 'zamanAsimi', params: { ms: 30000 } },
    });
    // A back end that does not know a command must not stop the others.
    for (const k of kopru.komutlar) kopru.basarisiz(k.no, `Command ${k.komut} not found`);
    kopru.komutlar.length = 0;
    depo.ayarlariGuncelle({ tarihFormati: 'DD.MM.YYYY', izlemeLisansliKatman: true });
    await bekleyenleriIlerlet();
    expect(gonderilen()).toMatchObject({ nls_ayarla: { tarih: 'DD.MM.YYYY' }, izleme_lisans: { acik: true } });
    birak();
    kopru.komutlar.length = 0;
    depo.ayarlariGuncelle({ tarihFormati: 'YYYY' });
    await bekleyenleriIlerlet();
    expect(kopru.komutlar).toEqual([]);
  });

  it.each([
    ['hepsi', 'ENABLE:ALL'],
    ['severe', 'ENABLE:SEVERE'],
    ['performance', 'ENABLE:PERFORMANCE'],
    ['informational', 'ENABLE:INFORMATIONAL'],
    ['kapali', 'DISABLE:ALL'],
  ])('maps the warnings %s to %s', (secim, beklenen) => {
    expect(arkaUc.plsqlUyariMetni(secim)).toBe(beklenen);
  });
});

describe('periodic re-synchronisation', () => {
  it('starts the sync on each tick unless one runs, and never without a connection or minutes', () => {
    vi.useFakeTimers();
    const baslat = vi.fn();
    let suruyor = false;
    const birak = arkaUc.periyodikSenkronKur('DEV', 15, baslat, () => suruyor);
    vi.advanceTimersByTime(15 * 60_000 - 1);
    expect(baslat).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(baslat).toHaveBeenCalledWith('DEV');
    suruyor = true;
    vi.advanceTimersByTime(15 * 60_000);
    expect(baslat).toHaveBeenCalledTimes(1);
    birak();
    suruyor = false;
    vi.advanceTimersByTime(60 * 60_000);
    expect(baslat).toHaveBeenCalledTimes(1);

    arkaUc.periyodikSenkronKur(null, 15, baslat, () => false);
    arkaUc.periyodikSenkronKur('DEV', 0, baslat, () => false);
    vi.advanceTimersByTime(24 * 60 * 60_000);
    expect(baslat).toHaveBeenCalledTimes(1);
  });
});
