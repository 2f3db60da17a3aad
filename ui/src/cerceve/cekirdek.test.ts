import { beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, bekleyenleriIlerlet, yakalanmayanHatalar, type SahteKopru } from '../test/sahteKopru';
import { kopruAyarla } from './kopru';
import { emit, emitTo, invoke, listen, unlisten } from './cekirdek';
import { gecerliPencere } from './pencere';
import { ac } from './acici';
import { cikis, cokmedenSonraYuklendi } from './surec';

let kopru: SahteKopru;

beforeEach(() => {
  kopru = sahteKopruOlustur('ws-3');
  kopruAyarla(kopru);
});

describe('invoke', () => {
  it('answers each call by its own number, whatever the order of the answers', async () => {
    const ilk = invoke('birinci', { a: 1 });
    const ikinci = invoke('ikinci');
    await bekleyenleriIlerlet();
    expect(kopru.komutlar).toEqual([
      { no: expect.any(Number), komut: 'birinci', arguman: { a: 1 } },
      { no: expect.any(Number), komut: 'ikinci', arguman: {} },
    ]);
    const [n1, n2] = kopru.komutlar.map((c) => c.no);
    expect(n1).not.toBe(n2);

    kopru.basarili(n2, { sonuc: 'iki' });
    kopru.basarili(n1, [1, 2, 3]);
    await expect(ikinci).resolves.toEqual({ sonuc: 'iki' });
    await expect(ilk).resolves.toEqual([1, 2, 3]);
  });

  it('rejects with the error text of a failed command, leaving the other call pending', async () => {
    const basarisiz = invoke('baglanti_ac', { ad: 'x' });
    const digeri = invoke('db_ping');
    await bekleyenleriIlerlet();
    kopru.basarisiz(kopru.noBul('baglanti_ac'), 'ORA-01017: invalid username/password; logon denied');
    await expect(basarisiz).rejects.toBe('ORA-01017: invalid username/password; logon denied');

    let digeriBitti = false;
    void digeri.finally(() => (digeriBitti = true));
    await bekleyenleriIlerlet();
    expect(digeriBitti).toBe(false);
    kopru.basarili(kopru.noBul('db_ping'), null);
    await expect(digeri).resolves.toBeNull();
  });

  it('ignores an answer to a number nobody waits for, and a second answer to the same number', async () => {
    const cagri = invoke('db_ping');
    await bekleyenleriIlerlet();
    const no = kopru.noBul('db_ping');
    kopru.basarili(no + 100, 'yabanci');
    kopru.basarili(no, 'dogru');
    kopru.basarisiz(no, 'gec');
    await expect(cagri).resolves.toBe('dogru');
  });

  it('fails without a bridge instead of waiting forever', async () => {
    kopruAyarla(undefined);
    await expect(invoke('db_ping')).rejects.toThrow(/köprü/);
  });
});

describe('events', () => {
  it('fans an event out to the listeners of its name only, with the payload parsed', async () => {
    const a = vi.fn();
    const b = vi.fn();
    const baska = vi.fn();
    await listen('senkron', a);
    await listen('senkron', b);
    await listen('indeks-degisti', baska);

    kopru.olay.yay('senkron', '{"alinan":3,"bitti":false}');
    expect(a).toHaveBeenCalledWith({ ad: 'senkron', yuk: { alinan: 3, bitti: false } });
    expect(b).toHaveBeenCalledTimes(1);
    expect(baska).not.toHaveBeenCalled();
  });

  it('keeps delivering to the others when one listener throws', async () => {
    const sonraki = vi.fn();
    await listen('x', () => {
      throw new Error('bozuk dinleyici');
    });
    await listen('x', sonraki);
    const hatalar = await yakalanmayanHatalar(() => kopru.olay.yay('x', 'null'));
    expect(sonraki).toHaveBeenCalledWith({ ad: 'x', yuk: null });
    expect(hatalar).toEqual([new Error('bozuk dinleyici')]);
  });

  it('stops a listener by its unlisten function or by unlisten(name, handler)', async () => {
    const isleyici = vi.fn();
    const digeri = vi.fn();
    const birak = await listen('x', isleyici);
    await listen('x', digeri);
    birak();
    kopru.olay.yay('x', '1');
    expect(isleyici).not.toHaveBeenCalled();
    expect(digeri).toHaveBeenCalledTimes(1);
    unlisten('x', digeri);
    kopru.olay.yay('x', '2');
    expect(digeri).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['emit to all windows', () => emit('ay-aktif', { ad: 'DEV' }), ['ay-aktif', '{"ad":"DEV"}', '']],
    ['emit without payload', () => emit('git-durum-tazele'), ['git-durum-tazele', 'null', '']],
    ['emitTo one window', () => emitTo('ayarlar', 'ek-pencere-ac', { etiket: 'ayarlar' }), ['ek-pencere-ac', '{"etiket":"ayarlar"}', 'ayarlar']],
  ])('%s', async (_ad, gonder, beklenen) => {
    await gonder();
    expect(kopru.slotlar).toEqual([{ slot: 'olayYay', argumanlar: beklenen }]);
  });

  it('rejects with the bridge error text when an event cannot be sent', async () => {
    kopru.slotYaniti = () => 'hedef pencere yok: ws-9';
    await expect(emitTo('ws-9', 'wsp-geri')).rejects.toBe('hedef pencere yok: ws-9');
    await expect(emitTo('', 'wsp-geri')).rejects.toThrow();
  });
});

describe('window, opener and process', () => {
  it.each([
    ['baslikAyarla', () => gecerliPencere().baslikAyarla('Tessaravondel'), ['baslikAyarla', 'Tessaravondel']],
    ['goster', () => gecerliPencere().goster(), ['goster', '']],
    ['odakla', () => gecerliPencere().odakla(), ['odakla', '']],
    ['kapat', () => gecerliPencere().kapat(), ['kapat', '']],
    ['yokEt', () => gecerliPencere().yokEt(), ['yokEt', '']],
  ])('%s acts on this window', async (_ad, cagir, beklenen) => {
    await cagir();
    expect(kopru.slotlar).toEqual([{ slot: 'pencereIslem', argumanlar: beklenen }]);
  });

  it('reads label and visibility, and turns an error text into a rejection', async () => {
    await expect(gecerliPencere().etiket()).resolves.toBe('ws-3');
    kopru.slotYaniti = (_s, [islem]) => (islem === 'gorunurMu' ? 'false' : 'pencere yok edildi');
    await expect(gecerliPencere().gorunurMu()).resolves.toBe(false);
    await expect(gecerliPencere().goster()).rejects.toBe('pencere yok edildi');
    await expect(gecerliPencere().odakliMi()).rejects.toBe('pencere yok edildi');
  });

  it('hands the close request to the page only while it listens', async () => {
    // The back end holds a close back only while the signal is connected: a page that does
    // not listen must leave it unconnected, or its window could never be closed.
    await gecerliPencere().etiket();
    expect(kopru.kapatmaIstendi.bagliSayisi()).toBe(0);
    const istendi = vi.fn();
    const ikinci = vi.fn();
    const birak = await gecerliPencere().kapatmaIstendiginde(istendi);
    const birak2 = await gecerliPencere().kapatmaIstendiginde(ikinci);
    expect(kopru.kapatmaIstendi.bagliSayisi()).toBe(1);
    kopru.kapatmaIstendi.yay();
    birak();
    kopru.kapatmaIstendi.yay();
    expect(istendi).toHaveBeenCalledTimes(1);
    expect(ikinci).toHaveBeenCalledTimes(2);
    birak2();
    birak2();
    expect(kopru.kapatmaIstendi.bagliSayisi()).toBe(0);
  });

  it('opens addresses and exits through the bridge', async () => {
    await ac('https://example.org/kosullar');
    await cikis(0);
    expect(kopru.slotlar).toEqual([
      { slot: 'ac', argumanlar: ['https://example.org/kosullar'] },
      { slot: 'cikis', argumanlar: [0] },
    ]);
    kopru.slotYaniti = () => 'desteklenmeyen adres';
    await expect(ac('javascript:alert(1)')).rejects.toBe('desteklenmeyen adres');
  });
});

describe('cokmedenSonraYuklendi', () => {
  it.each([
    ['yeniden-yuklendi', true],
    ['', false],
    // An error text from the bridge (a wrong argument count) is no reload either.
    ['sayfaCokmesi: 0 argüman beklenir, 1 verildi', false],
  ])('the bridge answering %j means %s', async (yanit, beklenen) => {
    kopru.slotYaniti = (slot) => (slot === 'sayfaCokmesi' ? yanit : '');
    await expect(cokmedenSonraYuklendi()).resolves.toBe(beklenen);
    expect(kopru.slotlar).toEqual([{ slot: 'sayfaCokmesi', argumanlar: [] }]);
  });

  it('is false with a bridge that has no such slot', async () => {
    const { sayfaCokmesi: _yok, ...eski } = kopru;
    kopruAyarla(eski as SahteKopru);
    await expect(cokmedenSonraYuklendi()).resolves.toBe(false);
  });
});
