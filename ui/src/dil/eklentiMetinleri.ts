// Texts of the plug-in panel: its tool bar and the view of installed plug-ins.
import type { MesajCifti } from './tipler';

export const EKLENTI_METINLERI: Record<string, MesajCifti> = {
  'ustbar.eklentiler-ipucu': ['Plugins', 'Eklentiler'],
  'eklentiler.gorunum-kurulu': ['Installed', 'Kurulu'],
  'eklentiler.gorunum-magaza': ['Store', 'Mağaza'],
  'eklentiler.magaza-yok': ['The store is not available in this version.', 'Mağaza bu sürümde henüz yok.'],
  'eklentiler.bos-liste': ['No plugins installed yet.', 'Henüz kurulu eklenti yok.'],
  'eklentiler.bos-aciklama': [
    'Plugins add panels and actions (e.g. monitoring, tuning) without changing the core.',
    'Eklentiler çekirdeğe dokunmadan panel ve eylem ekler (izleme, tuning gibi).',
  ],
  'eklentiler.bos-magaza': ['Open the store', 'Mağazayı aç'],
  'eklentiler.kolon-ad': ['Name', 'Ad'],
  'eklentiler.kolon-surum': ['Version', 'Sürüm'],
  'eklentiler.durum-calisiyor': ['Running', 'Çalışıyor'],
  'eklentiler.durum-durdu': ['Stopped', 'Durdu'],
  'eklentiler.detay-sec': ['Select a plugin to see details.', 'Detayları görmek için bir eklenti seç.'],
  'eklentiler.model-hazir': ['Model ready', 'Model hazır'],
  'eklentiler.indiriliyor-etiket': ['Downloading…', 'İndiriliyor…'],
  'eklentiler.duraklat-buton': ['Pause', 'Duraklat'],
  'eklentiler.duraklatiliyor-etiket': ['Pausing…', 'Duraklatılıyor…'],
  'eklentiler.indirme-ilerleme': ['Downloading… {0} / {1} MB', 'İndiriliyor… {0} / {1} MB'],
  'eklentiler.model-duraklatildi': [
    'Download paused — resume to finish before starting the plugin.',
    'İndirme duraklatıldı — eklentiyi başlatmadan önce devam ettir.',
  ],
  'eklentiler.devam-et-buton': ['Resume download', 'İndirmeye devam et'],
  'eklentiler.model-eksik-kisa': ['Model not downloaded yet.', 'Model henüz indirilmedi.'],
  'eklentiler.model-indir': ['Download model', 'Modeli indir'],
  'eklentiler.indirme-hata': ['Download failed: {0}', 'İndirme başarısız: {0}'],
  'eklentiler.kurulum-tamam': ['Installed and ready.', 'Kurulu ve hazır.'],
  'eklentiler.dba-yonlendirme': [
    'To start this plugin and run SQL tuning, open the DBA panel — a dedicated tab appears there for each installed plugin.',
    'Bu eklentiyi başlatmak ve SQL tuning yapmak için DBA panelini aç — her kurulu eklenti için orada ayrı bir sekme belirir.',
  ],
  'eklentiler.kaldir-buton': ['Remove plugin', 'Eklentiyi kaldır'],
  'eklentiler.kaldir-onay': [
    'Remove "{0}"? This deletes all its files, including the downloaded model, and cannot be undone.',
    '"{0}" kaldırılsın mı? Model dahil tüm dosyalarını siler, geri alınamaz.',
  ],
  'eklentiler.kaldir-onay-calisiyor-not': [
    'This plugin is currently running — it will be stopped first, then removed.',
    'Bu eklenti şu an çalışıyor — kaldırılmadan önce durdurulacak.',
  ],
};
