import { describe, expect, it } from 'vitest';
import { iceKaydir, kutuCapasi, menuYeri, noktaCapasi } from './pencereIcinde';

const PENCERE = { genislik: 800, yukseklik: 600 };
const MENU = { genislik: 200, yukseklik: 150 };

describe('menuYeri', () => {
  it.each([
    ['room right and below: opens at the point', noktaCapasi(100, 100), { sol: 100, ust: 100 }],
    ['at the right edge: flips to end at the point', noktaCapasi(700, 100), { sol: 500, ust: 100 }],
    ['at the bottom edge: flips above the point', noktaCapasi(100, 500), { sol: 100, ust: 350 }],
    ['in the bottom-right corner: flips both ways', noktaCapasi(790, 590), { sol: 590, ust: 440 }],
    // A button at the right edge: the menu ends at the button's right edge, not at its left.
    ['under a button at the right edge', kutuCapasi({ left: 720, top: 40, right: 790, bottom: 64 }), { sol: 590, ust: 64 }],
    ['over a button at the bottom', kutuCapasi({ left: 10, top: 560, right: 80, bottom: 584 }), { sol: 10, ust: 410 }],
    ['a point on the very edge of the window: moved in to the margin', noktaCapasi(1, 0), { sol: 4, ust: 4 }],
  ])('%s', (_ad, capa, beklenen) => {
    expect(menuYeri(capa, MENU, PENCERE)).toEqual(beklenen);
  });

  it.each([
    ['wider than the room on both sides of the point', noktaCapasi(300, 10), { genislik: 700, yukseklik: 100 }, { sol: 96, ust: 10 }],
    ['larger than the window', noktaCapasi(300, 300), { genislik: 900, yukseklik: 700 }, { sol: 4, ust: 4 }],
  ])('shifts inside: %s', (_ad, capa, boyut, beklenen) => {
    expect(menuYeri(capa, boyut, PENCERE)).toEqual(beklenen);
  });

  it('every placement lies inside the window whenever the box fits in it', () => {
    for (let x = 0; x <= 800; x += 25) {
      for (let y = 0; y <= 600; y += 25) {
        const { sol, ust } = menuYeri(noktaCapasi(x, y), MENU, PENCERE);
        expect(sol).toBeGreaterThanOrEqual(4);
        expect(ust).toBeGreaterThanOrEqual(4);
        expect(sol + MENU.genislik).toBeLessThanOrEqual(796);
        expect(ust + MENU.yukseklik).toBeLessThanOrEqual(596);
      }
    }
  });
});

describe('iceKaydir', () => {
  it.each([
    ['inside already', { sol: 50, ust: 50 }, { sol: 50, ust: 50 }],
    ['134 px past the right edge', { sol: 734, ust: 50 }, { sol: 596, ust: 50 }],
    ['past the bottom and the left', { sol: -20, ust: 520 }, { sol: 4, ust: 446 }],
  ])('%s', (_ad, yer, beklenen) => {
    expect(iceKaydir({ ...yer, ...MENU }, PENCERE)).toEqual(beklenen);
  });
});
