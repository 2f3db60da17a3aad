// Texts of the quick-open palette.
import type { MesajCifti } from './tipler';

export const PALET_METINLERI: Record<string, MesajCifti> = {
  'palet.giris': [
    'Search objects…  (p: package · t: table · v: view · k: search in source)',
    'Nesne ara…  (p: paket · t: tablo · v: view · k: kaynakta ara)',
  ],
  'palet.mod-kaynak': ['Search in source', 'Kaynakta ara'],
  'palet.mod-obje': ['Objects', 'Nesneler'],
  'palet.sonuc-sayisi': ['{0} results', '{0} sonuç'],
  'palet.acilacagi-baglanti': ['opens on {0}', '{0} bağlantısında açılır'],
  'palet.db-ariyor': ['Searching the database source too…', 'Veritabanındaki kaynakta da aranıyor…'],
  'palet.db-zaman-asimi': [
    'Database source search timed out after {0} s — results above are from the local index only; try a more specific term',
    'Veritabanı kaynak araması {0} sn sonra zaman aşımına uğradı — yukarıdaki sonuçlar yalnızca yerel indeksten; daha belirgin bir terim dene',
  ],
  'palet.db-hata': ['Database source search failed: {0}', 'Veritabanı kaynak araması başarısız: {0}'],
  'palet.indeks-yok': [
    'This connection has no metadata index yet — search here once the metadata sync finishes.',
    'Bu bağlantının henüz metadata indeksi yok — metadata senkronu bitince burada ara.',
  ],
  'palet.baglanti-yok': [
    'Connect first — Quick Open searches the connection\'s local metadata index.',
    'Önce bağlan — Hızlı Aç, bağlantının yerel metadata indeksinde arar.',
  ],
  'palet.arama-hatasi': ['The search could not be run (details are in the log).', 'Arama yapılamadı (ayrıntılar günlükte).'],
  'palet.bos': ['No results', 'Sonuç yok'],
  'palet.rehber': [
    '↑↓ select · Enter open · Esc close · prefixes: p: package · t: table · v: view · k: source',
    '↑↓ seç · Enter aç · Esc kapat · önekler: p: paket · t: tablo · v: view · k: kaynak',
  ],
  'palet.gecersiz': ['invalid', 'geçersiz'],
  'ustbar.palet-ipucu': ['Quick Open ({0})', 'Hızlı Aç ({0})'],
};
