// Texts of the worksheet view, its bottom panel and the quit question.
import type { MesajCifti } from './tipler';

export const WORKSHEET_METINLERI: Record<string, MesajCifti> = {};
