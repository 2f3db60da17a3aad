// Texts of the editor's catalogue services (completion, hover) and of the call-stack browser.
import type { MesajCifti } from './tipler';

export const EDITOR_SERVIS_METINLERI: Record<string, MesajCifti> = {
  'editor.dongu-kaydi': ['Record field · {0}', 'Kayıt alanı · {0}'],
  'editor.paket-uyesi': ['member of {0}', '{0} üyesi'],
  'editor.parametresiz': ['no parameters', 'parametresiz'],
  'editor.parametreleri-doldur': ['fill in parameters', 'parametreleri doldur'],
  'editor.hover-takma': ['alias “{0}”', '“{0}” takma adı'],
  'editor.hover-kolonlar': ['Columns', 'Kolonlar'],
  'editor.hover-devami': ['… {0} more columns', '… {0} kolon daha'],
  'yigin.ipucu': ['Open this frame in the call-stack browser', 'Bu çerçeveyi çağrı yığını gezgininde aç'],
  'yigin.satir': ['line {0}', 'satır {0}'],
  'yigin.yukleniyor': ['Loading source…', 'Kaynak yükleniyor…'],
  'yigin.geri': ['← Back to the error', '← Hataya dön'],
  'yigin.sekmede-ac': ['Open in tab', 'Sekmede aç'],
};
