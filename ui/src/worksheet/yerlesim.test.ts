import { describe, expect, it } from 'vitest';
import { enAzYukseklikler } from './yerlesim';

describe('minimum heights of editor and results', () => {
  // The view's height H is the body less the toolbar and panels, less 3 px.
  it.each([
    ['a tall view: both at their caps', 1000, 40, { editor: 200, sonuc: 140 }],
    ['editor between its bounds', 343 + 40, 40, { editor: 200, sonuc: 140 }],
    ['editor takes H − 140', 303 + 40, 40, { editor: 160, sonuc: 140 }],
    ['editor at its floor, results get the rest', 263, 40, { editor: 80, sonuc: 140 }],
    ['results shrink below 140', 150, 40, { editor: 80, sonuc: 27 }],
    ['no room: results at 0', 100, 40, { editor: 80, sonuc: 0 }],
    ['body smaller than its bars', 30, 40, { editor: 80, sonuc: 0 }],
  ])('%s (body %d, bars %d)', (_ad, govde, diger, beklenen) => {
    expect(enAzYukseklikler(govde, diger)).toEqual(beklenen);
  });
});
