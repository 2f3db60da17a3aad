// By hand: `cd ui && npx vitest bench --run src/grid/xlsx.bench.ts`. The UI's XLSX of 100,000
// displayed rows of 10 columns (the bar: under 3 s), the same row shape as the XlsxYazici case of
// bench/disa_aktar_bench.cpp, whose time for those rows is printed beside it there.
import { bench, describe } from 'vitest';
import type { AktarimDegeri } from './disaAktar';
import { xlsxOlustur } from './xlsx';

const SATIR = 100_000;
const KOLONLAR = ['ID', 'AD', 'SEHIR', 'TUTAR', 'ADET', 'TARIH', 'DURUM', 'ORAN', 'KOD', 'NOT'];
const TIPLER = ['NUMBER', 'VARCHAR2', 'VARCHAR2', 'NUMBER', 'NUMBER', 'DATE', 'VARCHAR2', 'NUMBER', 'VARCHAR2', 'VARCHAR2'];
const satirlar: AktarimDegeri[][] = Array.from({ length: SATIR }, (_, k) => {
  const i = k + 1;
  return [String(i), `Müşteri ${i}`, i % 3 ? 'İstanbul' : 'Ankara', `${i % 1000}.25`, String(i % 97), '2026-12-15 10:00:00', 'AKTIF', '0.125', `K${i % 5000}`, null];
});

describe('UI XLSX', () => {
  bench('100,000 rows × 10 columns', () => {
    xlsxOlustur(KOLONLAR, TIPLER, satirlar, 'Sonuc');
  }, { iterations: 3, warmupIterations: 1 });
});
