// Texts of the local catalogue's synchronisation as the user sees it.
import type { MesajCifti } from './tipler';

export const KATALOG_METINLERI: Record<string, MesajCifti> = {
  'solpanel.menu-metadata-yenile': ['Refresh metadata (resync)', 'Metadata\'yı yenile (yeniden senkron)'],
};
