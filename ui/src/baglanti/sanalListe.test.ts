import { describe, expect, it } from 'vitest';
import { dilimHesapla } from './sanalListe';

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
});
