// Texts of the result grid and its cell viewer.
import type { MesajCifti } from './tipler';

export const IZGARA_METINLERI: Record<string, MesajCifti> = {};
