// By hand: `cd ui && npx vitest bench --run src/grid`. The grid's work over 200,000 loaded rows of
// 10 columns: a sort, one filter keystroke (the first builds the lower-cased texts, later ones
// reuse them), a search up to the 5,000-match cap, a copy. Frames while scrolling are measured in
// the real window (bench/izgara_kaydirma.mjs).
import { bench, describe } from 'vitest';
import type { Satir } from './hucre';
import { KucukHarfOnbellegi, ara, gorunenSatirlar, kopyaMetni } from './izgaraMantik';

const SATIR = 200_000;
const KOLONLAR = Array.from({ length: 10 }, (_, i) => `KOLON_${i}`);
const KELIMELER = ['alpha', 'beta', 'gamma', 'delta', 'epsilon', 'zeta', 'eta', 'theta'];

function satirlarUret(): Satir[] {
  let tohum = 12345;
  const rastgele = () => ((tohum = (tohum * 1103515245 + 12345) >>> 0) / 2 ** 32);
  return Array.from({ length: SATIR }, (_, i) => {
    const s: Satir = {};
    KOLONLAR.forEach((k, j) => {
      if (j === 0) s[k] = String(i);
      else if (j % 3 === 1) s[k] = (rastgele() * 100000).toFixed(2);
      else if (j === 9) s[k] = rastgele() < 0.1 ? null : `2024-03-${String(1 + (i % 28)).padStart(2, '0')} 13:07:09`;
      else s[k] = `${KELIMELER[Math.floor(rastgele() * KELIMELER.length)]} ${Math.floor(rastgele() * 1000)}`;
    });
    return s;
  });
}

const satirlar = satirlarUret();
const tumu = satirlar.map((_, i) => i);
const ayrik: Satir[] = satirlar.map((s, i) => ({ A: `${String(s.KOLON_2)} ${i}` }));
const yerel = 'en-US';
const hazir = new KucukHarfOnbellegi(yerel);
gorunenSatirlar({ satirlar, filtreler: { KOLON_2: 'a' }, siralama: null, yerel, onbellek: hazir });

describe('200,000 rows × 10 columns', () => {
  bench('displayed rows, no filter or sort (each page fetched by scrolling)', () => {
    gorunenSatirlar({ satirlar, filtreler: {}, siralama: null, yerel, onbellek: hazir });
  });
  bench('sort a numeric column', () => {
    gorunenSatirlar({ satirlar, filtreler: {}, siralama: { kolon: 'KOLON_1', artan: true }, yerel });
  });
  bench('sort a text column', () => {
    gorunenSatirlar({ satirlar, filtreler: {}, siralama: { kolon: 'KOLON_2', artan: false }, yerel });
  });
  bench('first filter keystroke on a column', () => {
    gorunenSatirlar({ satirlar, filtreler: { KOLON_2: 'et' }, siralama: null, yerel });
  });
  bench('next filter keystroke on the same column', () => {
    gorunenSatirlar({ satirlar, filtreler: { KOLON_2: 'eta 1' }, siralama: null, yerel, onbellek: hazir });
  });
  bench('search to the 5,000-match cap', () => {
    ara({ satirlar, sira: tumu, kolonlar: KOLONLAR, metin: 'theta', regex: false, yerel, onbellek: hazir });
  });
  bench('regex search to the cap', () => {
    ara({ satirlar, sira: tumu, kolonlar: KOLONLAR, metin: '^th.ta', regex: true, yerel });
  });
  bench('copy a 40-row selection', () => {
    kopyaMetni('secim', { satirlar, sira: tumu, kolonlar: KOLONLAR, secim: { capa: { satir: 100_000, kolon: 0 }, uc: { satir: 100_039, kolon: 9 } } });
  });
  bench('sort a text column of distinct values', () => {
    gorunenSatirlar({ satirlar: ayrik, filtreler: {}, siralama: { kolon: 'A', artan: true }, yerel });
  });
});
