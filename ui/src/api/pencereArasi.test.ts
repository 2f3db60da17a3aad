import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, bekleyenleriIlerlet, type SahteKopru } from '../test/sahteKopru';

let kopru: SahteKopru;
let ayDurumSor: typeof import('./pencereArasi').ayDurumSor;
let istekKanaliOlustur: typeof import('./pencereArasi').istekKanaliOlustur;
let istekleriYanitla: typeof import('./pencereArasi').istekleriYanitla;

const gidenIstekler = (ad: string) =>
  kopru.slotlar
    .filter((s) => s.slot === 'olayYay' && s.argumanlar[0] === ad)
    .map((s) => JSON.parse(s.argumanlar[1] as string) as Record<string, unknown>);

const yanitVer = (ad: string, yuk: unknown) => kopru.olay.yay(ad, JSON.stringify(yuk));

// Fresh modules per test: the "ay-durum" channel and its answer listener live
// as long as the page.
beforeEach(async () => {
  vi.resetModules();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  kopru = sahteKopruOlustur('ayarlar');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  ({ ayDurumSor, istekKanaliOlustur, istekleriYanitla } = await import('./pencereArasi'));
});

afterEach(() => {
  vi.useRealTimers();
});

describe('request and answer between windows', () => {
  it('numbers requests from 1 and completes each by the answer with its number', async () => {
    const kanal = istekKanaliOlustur<{ ad: string }, { no: number; hata: string }>({
      istekOlayi: 'by-baglan',
      yanitOlayi: 'by-baglan-sonuc',
    });
    const ilk = kanal.sor({ ad: 'DEV' });
    const ikinci = kanal.sor({ ad: 'PROD' });
    await bekleyenleriIlerlet();
    expect(gidenIstekler('by-baglan')).toEqual([
      { ad: 'DEV', no: 1 },
      { ad: 'PROD', no: 2 },
    ]);

    yanitVer('by-baglan-sonuc', { no: 7, hata: 'başkasının' });
    yanitVer('by-baglan-sonuc', { no: 2, hata: 'ORA-12541' });
    yanitVer('by-baglan-sonuc', { no: 1, hata: '' });
    await expect(ikinci).resolves.toEqual({ no: 2, hata: 'ORA-12541' });
    await expect(ilk).resolves.toEqual({ no: 1, hata: '' });
  });

  it('waits without limit when no time-out is given', async () => {
    const kanal = istekKanaliOlustur<object, unknown>({ istekOlayi: 'q', yanitOlayi: 'a' });
    let bitti = false;
    void kanal.sor({}).finally(() => (bitti = true));
    await vi.advanceTimersByTimeAsync(3_600_000);
    expect(bitti).toBe(false);
  });

  it('"ay-durum-sor" takes {kosan: 0, debugVar: false} when no answer comes within 1,500 ms', async () => {
    let sonuc: unknown;
    void ayDurumSor().then((s) => (sonuc = s));
    await bekleyenleriIlerlet();
    await vi.advanceTimersByTimeAsync(1499);
    expect(sonuc).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    expect(sonuc).toEqual({ kosan: 0, debugVar: false });

    // An answer arriving after the time-out changes nothing.
    const [istek] = gidenIstekler('ay-durum-sor');
    yanitVer('ay-durum', { no: istek.no, kosan: 3, debugVar: true });
    await bekleyenleriIlerlet();
    expect(sonuc).toEqual({ kosan: 0, debugVar: false });
  });

  it('"ay-durum-sor" takes the answer that arrives in time', async () => {
    const soru = ayDurumSor();
    await bekleyenleriIlerlet();
    const istek = gidenIstekler('ay-durum-sor').at(-1)!;
    yanitVer('ay-durum', { no: istek.no, kosan: 2, debugVar: true });
    await expect(soru).resolves.toMatchObject({ kosan: 2, debugVar: true });
  });

  it('falls back at once when the request cannot be sent', async () => {
    kopru.slotYaniti = () => 'olay gönderilemedi';
    await expect(ayDurumSor()).resolves.toEqual({ kosan: 0, debugVar: false });

    const kanal = istekKanaliOlustur<object, unknown>({ istekOlayi: 'q', yanitOlayi: 'a' });
    await expect(kanal.sor({})).rejects.toBe('olay gönderilemedi');
  });

  it('the answering window replies under the number of each request', async () => {
    kopru.gerisiniYay = true; // one page plays both windows
    let kosan = 0;
    await istekleriYanitla('soru', 'cevap', () => ({ kosan: ++kosan })).hazir;
    const kanal = istekKanaliOlustur<{ kim: string }, { no: number; kosan: number }>({
      istekOlayi: 'soru',
      yanitOlayi: 'cevap',
      sureMs: 1500,
      yedekYanit: () => ({ no: 0, kosan: -1 }),
    });
    const [a, b] = await Promise.all([kanal.sor({ kim: 'a' }), kanal.sor({ kim: 'b' })]);
    expect([a, b]).toEqual([
      { no: 1, kosan: 1 },
      { no: 2, kosan: 2 },
    ]);
  });
});
