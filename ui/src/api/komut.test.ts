import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, bekleyenleriIlerlet, type SahteKopru } from '../test/sahteKopru';

type KomutModulu = typeof import('./komut');

let kopru: SahteKopru;
let api: KomutModulu;

const gonderilen = () => kopru.komutlar.map((c) => c.komut);

// Every test gets fresh module state: the language gate is page-wide.
beforeEach(async () => {
  vi.resetModules();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  kopru = sahteKopruOlustur();
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  // Loaded here so that the call path's own first-use import finds it ready.
  await import('../cerceve/cekirdek');
  api = await import('./komut');
});

afterEach(() => {
  vi.useRealTimers();
});

describe('language gate', () => {
  it('holds a command issued right after dilAyarla until dil_ayarla has answered', async () => {
    const dil = api.dilAyarla('tr');
    const ping = api.komutCagir('db_ping');
    await bekleyenleriIlerlet();
    expect(kopru.komutlar).toEqual([{ no: expect.any(Number), komut: 'dil_ayarla', arguman: { dil: 'tr' } }]);

    kopru.basarili(kopru.noBul('dil_ayarla'), null);
    await expect(dil).resolves.toBeNull();
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual(['dil_ayarla', 'db_ping']);
    kopru.basarili(kopru.noBul('db_ping'), 'pong');
    await expect(ping).resolves.toBe('pong');
  });

  it('lets the command go after 2 s when dil_ayarla never answers', async () => {
    void api.dilAyarla('en');
    void api.komutCagir('baglanti_listesi');
    await bekleyenleriIlerlet();
    await vi.advanceTimersByTimeAsync(1999);
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual(['dil_ayarla']);

    await vi.advanceTimersByTimeAsync(1);
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual(['dil_ayarla', 'baglanti_listesi']);
  });

  it('is released by a failed dil_ayarla, whose caller still sees the failure', async () => {
    const dil = api.dilAyarla('tr');
    void api.komutCagir('db_ping');
    await bekleyenleriIlerlet();
    kopru.basarisiz(kopru.noBul('dil_ayarla'), 'desteklenmeyen dil');
    await expect(dil).rejects.toBe('desteklenmeyen dil');
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual(['dil_ayarla', 'db_ping']);
  });

  it('never holds dil_ayarla itself, and a new dilAyarla replaces the gate', async () => {
    void api.dilAyarla('tr');
    void api.dilAyarla('en');
    void api.komutCagir('db_ping');
    await bekleyenleriIlerlet();
    expect(kopru.komutlar.map((c) => c.arguman)).toEqual([{ dil: 'tr' }, { dil: 'en' }]);

    // The first answer alone does not open the gate: the second call now guards it.
    kopru.basarili(kopru.komutlar[0].no, null);
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual(['dil_ayarla', 'dil_ayarla']);
    kopru.basarili(kopru.komutlar[1].no, null);
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual(['dil_ayarla', 'dil_ayarla', 'db_ping']);
  });

  it('does not hold anything before the first dilAyarla', async () => {
    void api.komutCagir('db_ping');
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual(['db_ping']);
  });
});

describe('komutCagir', () => {
  it('passes a rejection to the caller unchanged', async () => {
    const hata = 'ORA-00942: table or view does not exist\u001f14';
    const cagri = api.komutCagir('ws_calistir', { sql: 'select * from yok' });
    await bekleyenleriIlerlet();
    kopru.basarisiz(kopru.noBul('ws_calistir'), hata);
    await expect(cagri).rejects.toBe(hata);
  });

  it('marks time-zone regions on the result it returns', async () => {
    const cagri = api.komutCagir<{ satirlar: Record<string, unknown>[] }>('ws_calistir');
    await bekleyenleriIlerlet();
    kopru.basarili(kopru.noBul('ws_calistir'), {
      kolonlar: ['T', 'U'],
      satirlar: [{ T: '2026-01-01 10:00:00 +03:00', U: 1 }],
      bolgeAdli: [[0, 'T']],
    });
    const sonuc = await cagri;
    const { bolgeIsaretliMi } = await import('./bolge');
    expect(bolgeIsaretliMi(sonuc.satirlar[0], 'T')).toBe(true);
    expect(bolgeIsaretliMi(sonuc.satirlar[0], 'U')).toBe(false);
  });
});

describe('a call with its arguments as text', () => {
  it('passes the text on as it is, behind the language gate at first and at once afterwards', async () => {
    const dil = api.dilAyarla('tr');
    const ilk = api.komutHamCagir('kalici_yaz', '{"ad":"acik-worksheetler","deger":[{"icerik":"ğ\\u011f"}]}');
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual(['dil_ayarla']);
    kopru.basarili(kopru.noBul('dil_ayarla'), null);
    await dil;
    await bekleyenleriIlerlet();
    expect(kopru.komutlar[1]).toEqual({ no: expect.any(Number), komut: 'kalici_yaz', arguman: { ad: 'acik-worksheetler', deger: [{ icerik: 'ğğ' }] } });
    kopru.basarili(kopru.noBul('kalici_yaz'), null);
    await expect(ilk).resolves.toBeNull();
    // the bridge is connected and the language told: the call is sent before this returns
    const ikinci = api.komutHamCagir('kalici_yaz', '{"ad":"kaynak-taslaklar","deger":{}}');
    expect(gonderilen()).toEqual(['dil_ayarla', 'kalici_yaz', 'kalici_yaz']);
    kopru.basarisiz(kopru.noBul('kalici_yaz'), 'disk full');
    await expect(ikinci).rejects.toBe('disk full');
    // a new language gate holds it again
    void api.dilAyarla('en');
    void api.komutHamCagir('kalici_oku', '{"ad":"acik-worksheetler"}');
    await bekleyenleriIlerlet();
    expect(gonderilen().slice(3)).toEqual(['dil_ayarla']);
    kopru.basarili(kopru.noBul('dil_ayarla'), null);
    await bekleyenleriIlerlet();
    expect(gonderilen().slice(3)).toEqual(['dil_ayarla', 'kalici_oku']);
  });
});
