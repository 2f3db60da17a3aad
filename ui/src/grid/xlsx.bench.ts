// By hand: `cd ui && npx vitest bench --run src/grid/xlsx.bench.ts`. The UI's XLSX of 100,000 and
// of 1,000,000 displayed rows of 10 columns (the bar: under 3 s for 100,000; a million must come
// out at all, in pieces, at about ten times that), the same row shape as the XlsxYazici case of
// bench/disa_aktar_bench.cpp, whose time for those rows is printed beside it there.
import { bench, describe } from 'vitest';
import type { AktarimDegeri } from './disaAktar';
import { xlsxParcalariOlustur } from './xlsx';

const KOLONLAR = ['ID', 'AD', 'SEHIR', 'TUTAR', 'ADET', 'TARIH', 'DURUM', 'ORAN', 'KOD', 'NOT'];
const TIPLER = ['NUMBER', 'VARCHAR2', 'VARCHAR2', 'NUMBER', 'NUMBER', 'DATE', 'VARCHAR2', 'NUMBER', 'VARCHAR2', 'VARCHAR2'];
const satirlar = (n: number): AktarimDegeri[][] =>
  Array.from({ length: n }, (_, k) => {
    const i = k + 1;
    return [String(i), `Müşteri ${i}`, i % 3 ? 'İstanbul' : 'Ankara', `${i % 1000}.25`, String(i % 97), '2026-12-15 10:00:00', 'AKTIF', '0.125', `K${i % 5000}`, null];
  });
const YUZ_BIN = satirlar(100_000);
const MILYON = satirlar(1_000_000);

describe('UI XLSX', () => {
  bench('100,000 rows × 10 columns', () => {
    xlsxParcalariOlustur(KOLONLAR, TIPLER, YUZ_BIN, 'Sonuc');
  }, { iterations: 3, warmupIterations: 1 });
  bench('1,000,000 rows × 10 columns', () => {
    xlsxParcalariOlustur(KOLONLAR, TIPLER, MILYON, 'Sonuc');
  }, { iterations: 1, warmupIterations: 0 });
});
