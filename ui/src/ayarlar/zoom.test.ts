import { describe, expect, it } from 'vitest';
import { zoomAdimi, zoomSinirla } from './zoom';

describe('zoom', () => {
  it.each([
    [200, 'buyut', 200],
    [190, 'buyut', 200],
    [50, 'kucult', 50],
    [130, 'kucult', 120],
    [130, 'sifirla', 100],
  ] as const)('%s with %s gives %s', (simdiki, yon, beklenen) => {
    expect(zoomAdimi(simdiki, yon)).toBe(beklenen);
  });

  it.each([
    ['abc', 100],
    [null, 100],
    ['120', 100],
    [Number.NaN, 100],
    [20, 50],
    [300, 200],
    [123.4, 123],
  ])('an event detail of %j gives %s', (detay, beklenen) => {
    expect(zoomSinirla(detay)).toBe(beklenen);
  });
});
