// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  oncekiYerImi, sonrakiYerImi, tumYerImleri, YER_IMI_DEPO_ANAHTARI, yerImiSayisi, yerImiSil, yerImleriDinle, yerImleriOku,
  yerImleriTemizle, yerImleriYaz,
} from './yerImleri';

const depoda = () => localStorage.getItem(YER_IMI_DEPO_ANAHTARI);

describe('bookmark store', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => localStorage.clear());

  it('writes a list sorted by line, one entry a line, the text trimmed and cut to 80 characters', () => {
    const uzun = `  ${'x'.repeat(100)}  `;
    yerImleriYaz('ws:3', [
      { satir: 12, metin: '  select 1 from dual  ' },
      { satir: 2, metin: uzun },
      { satir: 12, metin: 'ikinci' },
    ]);
    expect(JSON.parse(depoda() ?? 'null')).toEqual({
      'ws:3': [
        { satir: 2, metin: 'x'.repeat(80) },
        { satir: 12, metin: 'select 1 from dual' },
      ],
    });
    expect(yerImiSayisi('ws:3')).toBe(2);
  });

  it('removes a key whose list becomes empty, by clearing, by deleting its last line or by writing nothing', () => {
    const durumlar: [string, () => void][] = [
      ['temizle', () => yerImleriTemizle('ws:1')],
      ['sil', () => yerImiSil('ws:1', 4)],
      ['bos yaz', () => yerImleriYaz('ws:1', [])],
    ];
    for (const [ad, islem] of durumlar) {
      yerImleriYaz('ws:1', [{ satir: 4, metin: 'a' }]);
      yerImleriYaz('kaynak:HR.PACKAGE.PKG', [{ satir: 1, metin: 'b' }]);
      islem();
      expect(Object.keys(JSON.parse(depoda() ?? '{}')), ad).toEqual(['kaynak:HR.PACKAGE.PKG']);
    }
  });

  it('deletes one line and keeps the others', () => {
    yerImleriYaz('ws:1', [{ satir: 1, metin: 'a' }, { satir: 5, metin: 'b' }, { satir: 9, metin: 'c' }]);
    yerImiSil('ws:1', 5);
    expect(yerImleriOku('ws:1').map((y) => y.satir)).toEqual([1, 9]);
  });

  it.each([
    ['not JSON', '{bozuk'],
    ['an array', '[1,2]'],
    ['a number', '42'],
    ['null', 'null'],
  ])('counts an unreadable store (%s) as empty', (_ad, icerik) => {
    localStorage.setItem(YER_IMI_DEPO_ANAHTARI, icerik);
    expect(tumYerImleri()).toEqual({});
    expect(yerImleriOku('ws:1')).toEqual([]);
    yerImleriYaz('ws:1', [{ satir: 3, metin: 'x' }]);
    expect(JSON.parse(depoda() ?? 'null')).toEqual({ 'ws:1': [{ satir: 3, metin: 'x' }] });
  });

  it('drops malformed entries of a key and keys that are not lists', () => {
    localStorage.setItem(
      YER_IMI_DEPO_ANAHTARI,
      JSON.stringify({ a: 'yok', b: [{ satir: 0, metin: 'x' }, { satir: 2.5, metin: 'y' }, { satir: 3 }, { satir: 4, metin: 'z' }] }),
    );
    expect(tumYerImleri()).toEqual({ b: [{ satir: 4, metin: 'z' }] });
  });

  it('keeps the connection a line was set on; a list written without one still reads', () => {
    localStorage.setItem(
      YER_IMI_DEPO_ANAHTARI,
      JSON.stringify({ 'kaynak:HR.PACKAGE.PKG': [{ satir: 2, metin: 'eski' }, { satir: 5, metin: 'bozuk', baglanti: 7 }] }),
    );
    expect(tumYerImleri()).toEqual({ 'kaynak:HR.PACKAGE.PKG': [{ satir: 2, metin: 'eski' }] });
    yerImleriYaz('kaynak:HR.PACKAGE.PKG', [{ satir: 9, metin: ' yeni ', baglanti: 'TEST' }]);
    expect(yerImleriOku('kaynak:HR.PACKAGE.PKG')).toEqual([{ satir: 9, metin: 'yeni', baglanti: 'TEST' }]);
    // the same lines set on another connection are a change
    expect(yerImleriYaz('kaynak:HR.PACKAGE.PKG', [{ satir: 9, metin: 'yeni', baglanti: 'PROD' }])).toBe(true);
    expect(yerImleriOku('kaynak:HR.PACKAGE.PKG')[0].baglanti).toBe('PROD');
  });

  it('writes and tells its listeners only when a list changed, naming who changed it', () => {
    const duyulan: [string, unknown][] = [];
    const birak = yerImleriDinle((anahtar, kaynak) => duyulan.push([anahtar, kaynak]));
    const editor = {};
    expect(yerImleriYaz('ws:2', [{ satir: 1, metin: 'a' }], editor)).toBe(true);
    expect(yerImleriYaz('ws:2', [{ satir: 1, metin: ' a ' }], editor)).toBe(false);
    expect(yerImiSil('ws:2', 7)).toBe(false);
    expect(yerImleriTemizle('ws:yok')).toBe(false);
    expect(yerImleriTemizle('ws:2')).toBe(true);
    birak();
    yerImleriYaz('ws:2', [{ satir: 1, metin: 'a' }]);
    expect(duyulan).toEqual([
      ['ws:2', editor],
      ['ws:2', null],
    ]);
  });
});

describe('next and previous bookmark', () => {
  it.each([
    [[3, 10, 20], 5, 10, 3],
    [[3, 10, 20], 10, 20, 3],
    [[3, 10, 20], 20, 3, 10],
    [[20, 3, 10], 1, 3, 20],
    [[7], 7, 7, 7],
  ])('lines %j from line %i: next %i, previous %i', (satirlar, satir, sonraki, onceki) => {
    expect(sonrakiYerImi(satirlar, satir)).toBe(sonraki);
    expect(oncekiYerImi(satirlar, satir)).toBe(onceki);
  });

  it('has none without bookmarks', () => {
    expect(sonrakiYerImi([], 4)).toBeUndefined();
    expect(oncekiYerImi([], 4)).toBeUndefined();
  });
});
