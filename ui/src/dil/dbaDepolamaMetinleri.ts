// Texts of the DBA panel's storage tabs: the tablespaces with their growth, and the recycle bin
// with its restore.
import type { MesajCifti } from './tipler';

export const DBA_DEPOLAMA_METINLERI: Record<string, MesajCifti> = {
  'dba.ts-doluluk': ['Used %', 'Doluluk'],
  'dba.ts-buyume': ['Growth', 'Büyüme'],
  'dba.ts-dosya': ['Files', 'Dosya'],
  'dba.ts-autoextend': ['Autoextend', 'Autoextend'],
  'dba.ts-mb-gun': ['{0} MB/day', '{0} MB/gün'],
  'dba.ts-trend-kaynak': ['from {0} days of snapshots', '{0} günlük anlık görüntülerden'],
  'dba.ts-trend-yok': ['A trend needs at least two snapshots', 'Trend için en az iki anlık görüntü gerekir'],
  'dba.cop-orijinal': ['Original name', 'Orijinal ad'],
  'dba.cop-silinme': ['Dropped at', 'Silinme'],
  'dba.cop-boyut': ['Size', 'Boyut'],
  'dba.cop-geri': ['↩ Restore', '↩ Geri getir'],
  'dba.cop-bos': ['Recycle bin is empty — dropped tables are listed here', 'Çöp kutusu boş — DROP edilen tablolar burada listelenir'],
  'dba.cop-geri-baslik': ['Restore table', 'Tabloyu geri getir'],
  'dba.cop-yeni-ad-baslik': ['Restore under a new name', 'Yeni adla geri getir'],
  'dba.cop-ad-kullanimda': [
    'A table with the original name already exists (ORA-38312) — nothing was restored.',
    'Orijinal adla bir tablo zaten var (ORA-38312) — hiçbir şey geri getirilmedi.',
  ],
  'dba.cop-yeni-ad': ['New table name', 'Yeni tablo adı'],
  'dba.cop-yeni-adla-geri': ['Restore', 'Geri getir'],
};
