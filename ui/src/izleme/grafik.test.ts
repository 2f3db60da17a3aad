import { describe, expect, it } from 'vitest';
import {
  alan,
  alanKapat,
  bant,
  degerIsaretleri,
  dogrusal,
  egriVeAlan,
  enYakinZaman,
  esikSinifi,
  gibMetni,
  goreliZaman,
  kirikCizgi,
  kisaSayi,
  kivilcimAraligi,
  sinifRengi,
  sirali,
  sonDeger,
  tekOndalik,
  yigin,
  yiginYollari,
  yumusakEgri,
} from './grafik';
import { kivilcimNoktalari } from './grafikler';

describe('formats', () => {
  it.each([
    [950, '950'],
    [1234, '1.2K'],
    [12345, '12K'],
    [2500000, '2.5M'],
    [3.14159, '3.1'],
    [42.7, '43'],
    [-1500, '-1.5K'],
    [4.2e9, '4.2G'],
    [0, '0'],
  ])('compact %s → %s', (v, metin) => expect(kisaSayi(v)).toBe(metin));

  it.each([
    [0, 'now'],
    [-3, 'now'],
    [45, '\u221245 s'],
    [59.6, '\u221260 s'],
    [90, '\u22122 min'],
    [3599, '\u221260 min'],
    [3600, '\u22121 h'],
    [5400, '\u22121.5 h'],
    [7200, '\u22122 h'],
  ])('age %s → %s', (s, metin) => expect(goreliZaman(s)).toBe(metin));

  it('labels in another language and GiB', () => {
    expect(goreliZaman(30, { simdi: 'şimdi', sn: 'sn', dk: 'dk', sa: 'sa' })).toBe('\u221230 sn');
    expect(gibMetni(1610612736)).toBe('1.5');
    expect(gibMetni(null)).toBe('—');
    expect(gibMetni(undefined)).toBe('—');
    expect(sonDeger([1, 2, 7])).toBe(7);
    expect(sonDeger([])).toBe(0);
    expect(sonDeger(undefined)).toBe(0);
  });

  it.each([
    [69.9, 70, 85, null],
    [70, 70, 85, 'uyari'],
    [85, 70, 85, 'kritik'],
    [79, 80, 90, null],
    [90.5, 80, 90, 'kritik'],
    [Number.NaN, 80, 90, null],
    [undefined, 80, 90, null],
  ])('threshold of %s at %s/%s', (v, w, c, sinif) => expect(esikSinifi(v, w, c)).toBe(sinif));
});

describe('scales and ticks', () => {
  it.each([
    [7, 2, [0, 2, 4, 6, 8]],
    [1, 0.2, [0, 0.2, 0.4, 0.6, 0.8, 1]],
    [1.2, 0.5, [0, 0.5, 1, 1.5]],
    [0, 1, [0, 1]],
    [100, 20, [0, 20, 40, 60, 80, 100]],
  ])('ticks for %s', (m, adim, isaretler) => {
    const t = degerIsaretleri(m);
    expect(t.adim).toBeCloseTo(adim, 12);
    expect(t.isaretler).toEqual(isaretler);
    expect(t.tepe).toBeCloseTo(isaretler[isaretler.length - 1], 12);
  });

  it('a linear map, and a domain of no width maps to the middle', () => {
    expect(dogrusal(0, 10, 100, 0)(2.5)).toBe(75);
    expect(dogrusal(5, 5, 0, 40)(123)).toBe(20);
  });

  it('nearest time takes the earlier on a tie; a pair comes ordered', () => {
    expect(enYakinZaman([10, 20, 30], 25)).toBe(1);
    expect(enYakinZaman([10, 20, 30], 26)).toBe(2);
    expect(enYakinZaman([10, 20, 30], -5)).toBe(0);
    expect(enYakinZaman([], 5)).toBe(-1);
    expect(sirali(9, 3)).toEqual([3, 9]);
    expect(sirali(3, 9)).toEqual([3, 9]);
  });
});

describe('paths', () => {
  it('fewer than three points or no tension give the polyline', () => {
    const p = [
      { x: 0, y: 10 },
      { x: 5.25, y: 2 },
    ];
    expect(yumusakEgri(p)).toBe('M0.0 10.0L5.3 2.0');
    expect(yumusakEgri([...p, { x: 9, y: 4 }], 0)).toBe(kirikCizgi([...p, { x: 9, y: 4 }]));
    expect(kirikCizgi([])).toBe('');
  });

  it('control points are clamped to the segment: a peak is not overshot', () => {
    const p = [
      { x: 0, y: 50 },
      { x: 10, y: 0 },
      { x: 20, y: 50 },
      { x: 30, y: 50 },
    ];
    const s = yumusakEgri(p);
    const sayilar = s.replace(/[MC]/g, ' ').trim().split(/\s+/).map(Number);
    // after M: three pairs per segment; every y stays between its segment's two ends
    for (let i = 0; i < 3; i++) {
      const [, y1, , y2, , y3] = sayilar.slice(2 + i * 6, 8 + i * 6);
      const [a, b] = [p[i].y, p[i + 1].y].sort((u, v) => u - v);
      for (const y of [y1, y2]) {
        expect(y).toBeGreaterThanOrEqual(a);
        expect(y).toBeLessThanOrEqual(b);
      }
      expect(y3).toBe(p[i + 1].y);
    }
    // the flat last segment stays flat
    expect(s.endsWith('C23.5 50.0 28.3 50.0 30.0 50.0')).toBe(true);
  });

  it('a band goes back along the lower line; an area closes at its base', () => {
    const ust = [
      { x: 0, y: 1 },
      { x: 10, y: 2 },
    ];
    const alt = [
      { x: 0, y: 5 },
      { x: 10, y: 6 },
    ];
    expect(bant(ust, alt)).toBe('M0.0 1.0L10.0 2.0L10.0 6.0L0.0 5.0Z');
    expect(bant([], [])).toBe('');
    expect(alan(ust, 9)).toBe('M0.0 1.0L10.0 2.0L10.0 9.0L0.0 9.0Z');
  });

  it('one point: a band of that point alone', () => {
    expect(bant([{ x: 30, y: 4 }], [{ x: 30, y: 8 }])).toBe('M30.0 4.0L30.0 8.0Z');
  });
});

describe('stacking, sparkline range and colours', () => {
  it('stacks bottom first, a missing value counting 0', () => {
    const y = yigin(
      [
        { ad: 'ON CPU', renk: '', degerler: [1, 2] },
        { ad: 'User I/O', renk: '', degerler: [0.5] },
      ],
      2,
    );
    expect(y).toEqual([
      { alt: [0, 0], ust: [1, 2] },
      { alt: [1, 2], ust: [1.5, 2] },
    ]);
  });

  it('a flat sparkline sits two thirds up; all zeros widen to [0, 1]', () => {
    const [alt, ust] = kivilcimAraligi([10, 10, 10]);
    const y = dogrusal(alt, ust, 46 - 2, 2)(10);
    // 0.1 of the 0.15 span from the bottom of the drawable height
    expect((44 - y) / 42).toBeCloseTo(2 / 3, 10);
    expect(kivilcimAraligi([0, 0])).toEqual([0, 1]);
    expect(kivilcimAraligi([1, 2], [0, 100])).toEqual([0, 100]);
  });

  it('colours by exact class name, anything else as Other', () => {
    expect(sinifRengi('ON CPU')).toBe('var(--wc-cpu)');
    expect(sinifRengi('System I/O')).toBe('var(--wc-sio)');
    expect(sinifRengi('?')).toBe('var(--wc-other)');
    expect(sinifRengi('on cpu')).toBe('var(--wc-other)');
  });
});

describe('a stacked chart’s paths drawn at once', () => {
  // each band and its line exactly as drawn point by point with bant and yumusakEgri
  const noktaNokta = (seriler: number[][], s: number) => {
    const katlar = yigin(seriler.map((d, i) => ({ ad: String(i), renk: '', degerler: d })), s);
    const x = dogrusal(0, Math.max(1, s - 1), 30, 394.5);
    const y = dogrusal(0, Math.max(1, ...katlar.flatMap((k) => k.ust)), 164, 6);
    const nokta = (d: number[]) => d.map((v, i) => ({ x: x(i), y: y(v) }));
    return {
      bekle: katlar.map((k) => ({ dolgu: bant(nokta(k.ust), nokta(k.alt)), cizgi: s ? yumusakEgri(nokta(k.ust)) : '' })),
      hepsi: yiginYollari(katlar, x, y, s),
    };
  };
  const dalga = (n: number, kay: number) => Array.from({ length: n }, (_, i) => Math.round(Math.abs(Math.sin((i + kay) / 7)) * 300) / 100);
  it.each([
    ['no points', [[], []], 0],
    ['one point', [[2], [1]], 1],
    ['two points (a polyline)', [[2, 0.5], [1, 3]], 2],
    ['peaks, a flat run and an empty class', [[0, 5, 0, 0, 2.5, 2.5], [0, 0, 0, 0, 0, 0], [1, 1, 4, 0.33, 0, 7]], 6],
    ['a long window of ten classes', Array.from({ length: 10 }, (_, k) => dalga(300, k * 13)), 300],
  ])('%s', (_ad, seriler, s) => {
    const { bekle, hepsi } = noktaNokta(seriler as number[][], s as number);
    expect(hepsi).toEqual(bekle);
  });

  it('on a grid of exact halves, and with values below the axis, the texts are still those drawn point by point', () => {
    // x steps of 1.25 put every other point on a half tenth; negative values go above the top
    const katlar = yigin([[0.5, -1, 2.25, 0.05, 3, -0.35, 1.45, 0], [1, 1, 0, 2.675, 0.15, 1, 0, 4]].map((d, i) => ({ ad: String(i), renk: '', degerler: d })), 8);
    const x = dogrusal(0, 7, 30, 38.75);
    const y = dogrusal(0, 4, 164, 6);
    const nokta = (d: number[]) => d.map((v, i) => ({ x: x(i), y: y(v) }));
    expect(yiginYollari(katlar, x, y, 8)).toEqual(katlar.map((k) => ({ dolgu: bant(nokta(k.ust), nokta(k.alt)), cizgi: yumusakEgri(nokta(k.ust)) })));
  });
});

describe('the path writer', () => {
  it.each([
    ['whole and plain', [0, 1, 7, 10, 299, 394.5, 164]],
    ['exact and near ties', [0.05, 0.15, 0.25, 0.35, 1.25, 1.45, 2.675, 8.55, 1.0000000000000002, 0.04999999999999999, 12345.65, 99999.95]],
    ['negative values and both zeros', [-0, -0.04, -0.05, -0.25, -1.25, -7.96, -999999.96]],
    ['round up across a digit', [9.96, 99.95, 999.99, 999999.94]],
    ['whole parts on both sides of ten thousand', [9999.9, 9999.94, 9999.96, -9999.96, 10000, 10000.04, 10000.05, 65535.55]],
    ['large, infinite and not a number', [999999.95, 1e6, 123456789.25, 1e21, -1e21, Infinity, -Infinity, NaN]],
  ])('writes %s as toFixed(1) does', (_ad, degerler) => {
    expect(degerler.map(tekOndalik)).toEqual(degerler.map((v) => v.toFixed(1)));
  });

  it('writes any value of a chart as toFixed(1) does', () => {
    // a fixed walk over the values a chart of up to a few thousand pixels meets
    let t = 0.1234;
    for (let i = 0; i < 20000; i++) {
      t = (t * 9301 + 49297) % 233280;
      const v = (t / 233280) * 5000 - 500 + (i % 7) / 20;
      expect(tekOndalik(v)).toBe(v.toFixed(1));
    }
  });

  it.each([
    ['two points', [{ x: 0, y: 10 }, { x: 5.25, y: 2 }]],
    ['a sparkline of 120 values', kivilcimNoktalari(Array.from({ length: 120 }, (_, i) => Math.abs(Math.sin(i / 9)) * 1000), 187.5, 46)],
  ])('draws the line and area of %s as yumusakEgri and alanKapat do', (_ad, p) => {
    const cizgi = yumusakEgri(p);
    expect(egriVeAlan(p, 46)).toEqual({ cizgi, dolgu: alanKapat(cizgi, p, 46) });
  });
});
