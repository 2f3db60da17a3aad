import { describe, expect, it } from 'vitest';
import { bosHafiza, cubukSeviyesiSec } from './aracCubugu';

// A toolbar whose labels need `gerek[seviye]` px at normal spacing and 20 px less when compact.
function sigdirici(genislik: number) {
  const gerek = [300, 420, 520, 640, 760];
  return (seviye: number, sik: boolean) => gerek[seviye] - (sik ? 20 : 0) <= genislik;
}

describe('toolbar label levels', () => {
  it.each([
    [800, { seviye: 4, sik: false }],
    [750, { seviye: 4, sik: true }],
    [630, { seviye: 3, sik: true }],
    [600, { seviye: 2, sik: false }],
    [510, { seviye: 2, sik: true }],
    [290, { seviye: 0, sik: true }],
  ])('at %s px picks %j', (genislik, beklenen) => {
    expect(cubukSeviyesiSec(4, genislik, sigdirici(genislik), bosHafiza())).toEqual(beklenen);
  });

  it('does not rise again until it is 24 px wider than where it dropped', () => {
    const hafiza = bosHafiza();
    expect(cubukSeviyesiSec(4, 700, sigdirici(700), hafiza).seviye).toBe(3);
    expect(cubukSeviyesiSec(4, 610, sigdirici(610), hafiza).seviye).toBe(2);
    // Level 3 would fit at 625 px, but the toolbar dropped to 2 at 610.
    expect(cubukSeviyesiSec(4, 625, sigdirici(625), hafiza).seviye).toBe(2);
    expect(cubukSeviyesiSec(4, 633, sigdirici(633), hafiza).seviye).toBe(2);
    expect(cubukSeviyesiSec(4, 634, sigdirici(634), hafiza).seviye).toBe(3);
  });
});
