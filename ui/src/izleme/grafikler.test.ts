// The chart components' own arithmetic: hovered index, time-label places, the drag's reports,
// sparkline points.
import { describe, expect, it } from 'vitest';
import { kivilcimNoktalari, surukleIsle, uzerindekiNokta, zamanEtiketYerleri } from './grafikler';

describe('chart arithmetic', () => {
  it('a one-point chart has no time labels and always reads index 0', () => {
    expect(zamanEtiketYerleri(400, 1)).toEqual([]);
    expect([uzerindekiNokta(30, 400, 1), uzerindekiNokta(390, 400, 1)]).toEqual([0, 0]);
  });

  it.each([
    [400, 300, [0, 75, 150, 224, 299]],
    [120, 300, [0, 299]],
    [400, 3, [0, 1, 2]],
  ])('width %i with %i points puts its labels at %j', (g, s, beklenen) => {
    expect(zamanEtiketYerleri(g, s)).toEqual(beklenen);
  });

  it('clamps the hovered index to the points', () => {
    expect([uzerindekiNokta(0, 400, 3), uzerindekiNokta(212, 400, 3), uzerindekiNokta(999, 400, 3)]).toEqual([0, 1, 2]);
  });

  it('reports a drag as an ordered pair, a click as none, and nothing outside a drag', () => {
    const zaman = [100, 112, 124];
    const raporlar: ([number, number] | null)[] = [];
    const bildir = (d: [number, number] | null) => raporlar.push(d);
    let bas = surukleIsle('bas', 2, null, zaman, bildir);
    bas = surukleIsle('hareket', 0, bas, zaman, bildir);
    bas = surukleIsle('birak', 0, bas, zaman, bildir);
    expect(bas).toBeNull();
    surukleIsle('hareket', 1, null, zaman, bildir);
    bas = surukleIsle('bas', 1, null, zaman, bildir);
    surukleIsle('birak', 1, bas, zaman, bildir);
    expect(raporlar).toEqual([[100, 124], null]);
  });

  it('draws a flat sparkline two thirds up its drawable height and an all-zero one along the bottom', () => {
    const flat = kivilcimNoktalari([5, 5, 5], 100, 32);
    // drawable from y 30 (bottom) to 2 (top): two thirds up is 30 − 28 · 2/3
    expect(flat.map((n) => Number(n.y.toFixed(4)))).toEqual([11.3333, 11.3333, 11.3333]);
    expect(kivilcimNoktalari([0, 0], 100, 32).map((n) => n.y)).toEqual([30, 30]);
    expect(kivilcimNoktalari([0, 0], 100, 32).map((n) => n.x)).toEqual([0, 100]);
  });
});
