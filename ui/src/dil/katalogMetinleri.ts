// Texts of the local catalogue's synchronisation as the user sees it.
import type { MesajCifti } from './tipler';

export const KATALOG_METINLERI: Record<string, MesajCifti> = {};
