// Texts of run preparation: the variables dialog and the dangerous-statement confirmation.
import type { MesajCifti } from './tipler';

export const CALISTIRMA_METINLERI: Record<string, MesajCifti> = {};
