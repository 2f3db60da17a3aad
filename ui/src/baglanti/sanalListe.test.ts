import { describe, expect, it } from 'vitest';
import { dilimHesapla, olculuDilimHesapla } from './sanalListe';

describe('visible slice of a long list', () => {
  it.each<[string, number, number, number, { bas: number; son: number }]>([
    ['at the top', 2000, 0, 240, { bas: 0, son: 20 }],
    ['scrolled into the middle', 2000, 24 * 500, 240, { bas: 490, son: 520 }],
    ['at the end', 2000, 24 * 1990, 240, { bas: 1980, son: 2000 }],
    ['a list shorter than the box', 5, 0, 240, { bas: 0, son: 5 }],
    ['an empty list', 0, 0, 240, { bas: 0, son: 0 }],
    ['scrolled past the end (a list that just shrank)', 10, 24 * 500, 240, { bas: 10, son: 10 }],
  ])('%s', (_ad, adet, kaydirma, kutu, beklenen) => {
    const d = dilimHesapla(adet, 24, kaydirma, kutu);
    expect({ bas: d.bas, son: d.son }).toEqual(beklenen);
    // The spacers and the drawn items always add up to the whole list's height.
    expect(d.ustBosluk + (d.son - d.bas) * 24 + d.altBosluk).toBe(adet * 24);
  });
  it.each<[string, number, number, { bas: number; son: number }]>([
    ['a narrower margin in the middle', 24 * 500, 5, { bas: 495, son: 515 }],
    ['a narrower margin at the top', 0, 5, { bas: 0, son: 15 }],
    ['no margin', 24 * 500 + 12, 0, { bas: 500, son: 511 }],
  ])('%s', (_ad, kaydirma, pay, beklenen) => {
    const d = dilimHesapla(2000, 24, kaydirma, 240, pay);
    expect({ bas: d.bas, son: d.son }).toEqual(beklenen);
    expect(d.ustBosluk + (d.son - d.bas) * 24 + d.altBosluk).toBe(2000 * 24);
  });
});

describe('visible slice of a list with measured items', () => {
  // 100 rows of 24 px; row 50 holds an open tree of 600 px (it spans 1200 to 1800).
  const boy = (i: number) => (i === 50 ? 600 : 24);
  const toplam = 99 * 24 + 600;
  it.each<[string, number, { bas: number; son: number }]>([
    ['at the top', 0, { bas: 0, son: 20 }],
    ['just above the tall row', 1000, { bas: 31, son: 61 }],
    ['inside the tall row', 1500, { bas: 40, son: 61 }],
    ['its last pixels in view', 1790, { bas: 40, son: 71 }],
    ['past it', 1900, { bas: 45, son: 76 }],
    ['at the end', toplam - 240, { bas: 80, son: 100 }],
  ])('%s', (_ad, kaydirma, beklenen) => {
    const d = olculuDilimHesapla(100, boy, kaydirma, 240);
    expect({ bas: d.bas, son: d.son }).toEqual(beklenen);
    let cizilen = 0;
    for (let i = d.bas; i < d.son; i++) cizilen += boy(i);
    expect(d.ustBosluk + cizilen + d.altBosluk).toBe(toplam);
  });

  it('gives what the fixed slice gives when every item has the same height', () => {
    for (const kaydirma of [0, 24 * 37 + 5, 24 * 1990])
      expect(olculuDilimHesapla(2000, () => 24, kaydirma, 240)).toEqual(dilimHesapla(2000, 24, kaydirma, 240));
  });
});
