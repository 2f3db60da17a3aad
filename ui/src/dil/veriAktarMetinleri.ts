// Texts of the data import dialog.
import type { MesajCifti } from './tipler';

export const VERI_AKTAR_METINLERI: Record<string, MesajCifti> = {
  'import.baslik': ['Import data into {0}', '{0} tablosuna veri aktar'],
  'import.dosya-sec': ['Choose file…', 'Dosya seç…'],
  'import.dosya-yok': ['Choose a CSV or XLSX file to preview it.', 'Önizlemek için bir CSV ya da XLSX dosyası seç.'],
  'import.dosya-bos': ['The file has no rows', 'Dosyada satır yok'],
  'import.cozum-hata': ['The file could not be parsed: {0}', 'Dosya çözümlenemedi: {0}'],
  'import.acik-tirnak': [
    'A quoted field is not closed: the file ends inside quotes, and its last field holds the rest of the file',
    'Tırnaklı bir alan kapanmamış: dosya tırnak içinde bitiyor, son alanı dosyanın kalanını tutuyor',
  ],
  'import.baslik-satiri': ['First row holds the column titles', 'İlk satır kolon başlıklarını içeriyor'],
  'import.kolon-n': ['Column {0}', 'Kolon {0}'],
  'import.kaynak-onizleme': ['Preview (first {0} rows)', 'Önizleme (ilk {0} satır)'],
  'import.esleme': ['Column mapping', 'Kolon eşleme'],
  'import.atla': ['(skip)', '(atla)'],
  'import.zorunlu-uyari': ['Required columns not mapped: {0}', 'Eşlenmemiş zorunlu kolonlar: {0}'],
  'import.esleme-yok': ['Map at least one column to build the statement.', 'İfadeyi oluşturmak için en az bir kolon eşle.'],
  'import.hedef-yukleniyor': ['Loading the table’s columns…', 'Tablonun kolonları yükleniyor…'],
  'import.ondalik': ['Decimal separator', 'Ondalık ayırıcı'],
  'import.ondalik-otomatik-algilanan': ['Automatic (detected: {0})', 'Otomatik (algılanan: {0})'],
  'import.satir-sayisi': [
    '{0} rows will be inserted in one transaction: if any row fails, nothing is kept.',
    '{0} satır tek bir işlemde eklenecek: bir satır bile başarısız olursa hiçbiri kalmaz.',
  ],
  'import.hatali-satir': ['{0} rows have problems (marked in the preview).', '{0} satırda sorun var (önizlemede işaretli).'],
  'import.hatalilari-atla': ['Skip the rows with problems', 'Sorunlu satırları atla'],
  'import.calistir': ['Import', 'Aktar'],
  'import.calisiyor': ['Importing…', 'Aktarılıyor…'],
  'import.sorun-sayi': ['not a number', 'sayı değil'],
  'import.sorun-uzun': ['longer than {0} characters', '{0} karakterden uzun'],
  'import.sorun-bos': ['required, empty', 'zorunlu, boş'],
  'import.tamam': ['{0} rows imported into {1} ({2} ms)', '{1} tablosuna {0} satır aktarıldı ({2} ms)'],
};
