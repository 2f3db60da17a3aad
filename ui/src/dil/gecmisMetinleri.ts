// Texts of the history window.
import type { MesajCifti } from './tipler';

export const GECMIS_METINLERI: Record<string, MesajCifti> = {
  'ws.gecmis-baslik': ['Query history — {0}', 'Sorgu geçmişi — {0}'],
  'ws.gecmis-ara': ['Search the history…', 'Geçmişte ara…'],
  'ws.gecmis-hata': ['error', 'hata'],
  'ws.gecmis-iptal': ['cancelled', 'iptal'],
  'ws.gecmis-cift-tik': ['Double-click to add it to the worksheet', 'Worksheet\'e eklemek için çift tıkla'],
  'ws.gecmis-bos': ['History is empty — executed queries pile up here', 'Geçmiş boş — çalıştırılan sorgular burada birikir'],
};
