// By hand: `cd ui && npx vitest bench --run src/worksheet/getirme.bench.ts`. Fetching every row of a
// result without the window: pages of 500 rows of 10 columns appended to the loaded rows as the
// worksheet appends them, and the grid's displayed rows worked out after each page, unsorted and
// sorted by a number column (as bench/izgara_kaydirma.mjs fetches them, a sort offering the
// rest). At 100,000 and 1,000,000 rows: the time per row should stay about the same. The fetch
// in the real window, with the renderer's memory, is bench/izgara_tumunu_getir.mjs.
import { bench, describe } from 'vitest';
import type { Satir } from '../grid/hucre';
import { KucukHarfOnbellegi, gorunenSatirlar, type Siralama } from '../grid/izgaraMantik';
import { sonunaEkle } from '../grid/satirListesi';

const KELIMELER = ['alpha', 'beta', 'gamma', 'delta', 'epsilon', 'zeta', 'eta', 'theta'];
const satirUret = (i: number): Satir => ({
  K0: i,
  K1: `${KELIMELER[i % 8]} ${i % 997}`,
  K2: (i * 7919) % 100000,
  K3: `g${i % 13}`,
  K4: `2024-03-${String(1 + (i % 28)).padStart(2, '0')}`,
  K5: i % 11 === 0 ? null : `not ${i}`,
  K6: i % 3,
  K7: `x${(i * 31) % 1000}`,
  K8: (i % 1000) / 10,
  K9: `son ${i % 50}`,
});

function tumunuGetir(adet: number, siralama: Siralama | null, filtreler: Record<string, string> = {}): number {
  const ob = new KucukHarfOnbellegi('en-US');
  let satirlar: readonly Satir[] = [];
  let gosterilen = 0;
  for (let bas = 0; bas < adet; bas += 500) {
    const sayfa: Satir[] = [];
    for (let i = bas; i < Math.min(adet, bas + 500); i++) sayfa.push(satirUret(i));
    satirlar = sonunaEkle(satirlar, sayfa);
    // as the grid asks while its offer fetches every row; once all are in, without the lag
    gosterilen = gorunenSatirlar({ satirlar, filtreler, siralama, yerel: 'en-US', onbellek: ob, ertele: true }).length;
  }
  return gosterilen + gorunenSatirlar({ satirlar, filtreler, siralama, yerel: 'en-US', onbellek: ob }).length;
}

for (const adet of [100_000, 1_000_000]) {
  describe(`${adet.toLocaleString('en-US')} rows fetched 500 at a time`, () => {
    const secenek = { iterations: adet > 100_000 ? 1 : 3, warmupIterations: adet > 100_000 ? 0 : 1 };
    bench('unsorted', () => void tumunuGetir(adet, null), secenek);
    bench('sorted by a number column', () => void tumunuGetir(adet, { kolon: 'K2', artan: true }), secenek);
    bench('sorted by a text column', () => void tumunuGetir(adet, { kolon: 'K1', artan: false }), secenek);
    bench('filtered', () => void tumunuGetir(adet, null, { K1: 'eta 1' }), secenek);
  });
}
