// Texts of the history window.
import type { MesajCifti } from './tipler';

export const GECMIS_METINLERI: Record<string, MesajCifti> = {};
