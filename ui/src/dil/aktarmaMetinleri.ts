// Texts of the grid exports' dialogs that the grid's own table lacks.
import type { MesajCifti } from './tipler';

export const AKTARMA_METINLERI: Record<string, MesajCifti> = {
  'sema.onizleme': ['Statement preview', 'İfade önizlemesi'],
  'sema.kopyala': ['Copy', 'Kopyala'],
  'sema.kopyalandi': ['Copied', 'Kopyalandı'],
};
