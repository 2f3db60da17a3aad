// Texts of the plug-in panel: its tool bar, the view of installed plug-ins and the store.
import type { MesajCifti } from './tipler';

export const EKLENTI_METINLERI: Record<string, MesajCifti> = {
  'ustbar.eklentiler-ipucu': ['Plugins', 'Eklentiler'],
  'eklentiler.gorunum-kurulu': ['Installed', 'Kurulu'],
  'eklentiler.gorunum-magaza': ['Store', 'Mağaza'],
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
  'eklentiler.magaza-yukleniyor': ['Loading store…', 'Mağaza yükleniyor…'],
  'eklentiler.magaza-erisilemiyor': ['Store unavailable', 'Mağazaya erişilemiyor'],
  'eklentiler.magaza-bos': ['No plugins in the store yet.', 'Mağazada henüz eklenti yok.'],
  'eklentiler.magaza-boyut': ['~{0} MB', '~{0} MB'],
  'eklentiler.magaza-indir': ['Download', 'İndir'],
  'eklentiler.magaza-dogrulandi': [
    'Downloaded to {0}; the SHA-256 checksum matches the catalogue.',
    '{0} konumuna indirildi; SHA-256 özeti katalogla tutuyor.',
  ],
  'eklentiler.magaza-dogrulanamadi': [
    'Downloaded to {0}, but the catalogue has no checksum for it — an unverified installer is not run. Open it yourself only if you trust the source.',
    '{0} konumuna indirildi, ama katalogda özeti yok — doğrulanamayan kurulum dosyası çalıştırılmaz. Kaynağa güveniyorsan kendin aç.',
  ],
  'eklentiler.magaza-kur': ['Install…', 'Kur…'],
  'eklentiler.magaza-klasorde-goster': ['Show in folder', 'Klasörde göster'],
  'eklentiler.magaza-kurulum-baslatildi': [
    'Setup started — follow the setup window that opened to finish installing.',
    'Kurulum başlatıldı — tamamlamak için açılan pencereyi izle.',
  ],
  'eklentiler.magaza-kurulum-hata': ['Setup could not be started: {0}. The file is at {1}.', 'Kurulum başlatılamadı: {0}. Dosya: {1}.'],
  'eklentiler.magaza-kurulum-not': [
    'After the download the file\'s checksum is verified; setup starts only when you confirm.',
    'İndirme bitince dosyanın özeti doğrulanır; kurulum yalnız sen onaylayınca başlar.',
  ],
  'eklentiler.magaza-indirme-hata': ['Store download failed: {0}', 'Mağaza indirmesi başarısız: {0}'],
  'eklentiler.magaza-kur-baslik': ['Install {0}?', '{0} kurulsun mu?'],
  'eklentiler.magaza-kur-aciklama': [
    'The setup program will open in its own window. It will make changes on this computer.',
    'Kurulum programı kendi penceresinde açılır ve bu bilgisayarda değişiklik yapar.',
  ],
  'eklentiler.magaza-yayinci': ['Publisher', 'Yayıncı'],
  'eklentiler.magaza-imza': ['Signature', 'İmza'],
};
