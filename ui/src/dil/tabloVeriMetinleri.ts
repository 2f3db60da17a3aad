// Texts of a table description's data tab.
import type { MesajCifti } from './tipler';

export const TABLO_VERI_METINLERI: Record<string, MesajCifti> = {
  'desc.veri': ['Data', 'Veri'],
  'desc.veri-aktar': ['Import…', 'İçe aktar…'],
  'desc.veri-yukleniyor': ['Loading data…', 'Veri yükleniyor…'],
  'desc.veri-hata': ['Could not load the data: {0}', 'Veri yüklenemedi: {0}'],
  'desc.islem-acik': [
    'The rows are locked in an open transaction: the changes are not committed yet.',
    'Satırlar açık bir işlemde kilitli: değişiklikler henüz commit edilmedi.',
  ],
};
