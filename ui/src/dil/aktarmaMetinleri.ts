// Texts of the grid exports' dialogs that the grid's own table lacks.
import type { MesajCifti } from './tipler';

export const AKTARMA_METINLERI: Record<string, MesajCifti> = {
  'sema.onizleme': ['Statement preview', 'İfade önizlemesi'],
  'sema.kopyala': ['Copy', 'Kopyala'],
  'sema.kopyalandi': ['Copied', 'Kopyalandı'],
  'sema.calisiyor': ['Running…', 'Çalışıyor…'],
  'ws.guncelle-baslik': ['Apply changes — {0}', 'Değişiklikleri uygula — {0}'],
  'ws.guncelle-ipucu': [
    'The statements run in this worksheet\'s session and stay uncommitted until you commit or roll back.',
    'İfadeler bu worksheet\'in oturumunda çalışır ve commit ya da rollback edene kadar onaylanmamış kalır.',
  ],
  'ws.guncelle-null': ['An emptied cell is written as NULL.', 'Boşaltılan hücre NULL olarak yazılır.'],
  'ws.guncellendi': ['Changes applied (not committed yet)', 'Değişiklikler uygulandı (henüz commit edilmedi)'],
  'ws.kilit-acilamadi': ['Could not enter edit mode: {0}', 'Düzenleme kipine geçilemedi: {0}'],
  'ws.silindi': ['{0} rows deleted (not committed yet)', '{0} satır silindi (henüz commit edilmedi)'],
  'ws.silindi-1': ['{0} row deleted (not committed yet)', '{0} satır silindi (henüz commit edilmedi)'],
};
