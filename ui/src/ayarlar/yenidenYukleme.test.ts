// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

let kopru: SahteKopru;
let m: typeof import('./yenidenYukleme');

beforeEach(async () => {
  vi.resetModules();
  sessionStorage.clear();
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'tr' }));
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  m = await import('./yenidenYukleme');
});

describe('state kept across a reload', () => {
  it('gives a kept value back once', () => {
    m.yenidenYuklemeyeSakla('baglantilar', { acik: ['DEV'], aktif: 'DEV' });
    m.yenidenYuklemeyeSakla('paneller', { turler: ['dba'] });
    expect(m.yenidenYuklemedenAl('baglantilar')).toEqual({ acik: ['DEV'], aktif: 'DEV' });
    expect(m.yenidenYuklemedenAl('baglantilar')).toBeUndefined();
    expect(m.yenidenYuklemedenAl('paneller')).toEqual({ turler: ['dba'] });
  });

  it('treats unreadable kept state as empty', () => {
    sessionStorage.setItem('tsvdl-yeniden-yukleme', '{bozuk');
    expect(m.yenidenYuklemedenAl('baglantilar')).toBeUndefined();
    m.yenidenYuklemeyeSakla('a', 1);
    expect(m.yenidenYuklemedenAl('a')).toBe(1);
  });
});

describe('language reload', () => {
  it.each([
    ['answers', (no: number) => kopru.basarili(no, null)],
    ['fails', (no: number) => kopru.basarisiz(no, 'dil yok')],
  ])('tells the back end first, then lets views save, then reloads, when dil_ayarla %s', async (_ad, yanitla) => {
    const sira: string[] = [];
    window.addEventListener('tsvdl-yeniden-yukleme-oncesi', () => sira.push('kaydet'), { once: true });
    const bitti = m.dilDegistirVeYenidenYukle(() => sira.push('yukle'));
    await bekleyenleriIlerlet();
    expect(kopru.komutlar).toEqual([{ no: expect.any(Number), komut: 'dil_ayarla', arguman: { dil: 'tr' } }]);
    expect(sira).toEqual([]);
    yanitla(kopru.noBul('dil_ayarla'));
    await bitti;
    expect(sira).toEqual(['kaydet', 'yukle']);
  });
});
