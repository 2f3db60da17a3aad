// Texts of the DBA panel's storage tab: the tablespaces with their growth.
import type { MesajCifti } from './tipler';

export const DBA_DEPOLAMA_METINLERI: Record<string, MesajCifti> = {
  'dba.ts-doluluk': ['Used %', 'Doluluk'],
  'dba.ts-buyume': ['Growth', 'Büyüme'],
  'dba.ts-dosya': ['Files', 'Dosya'],
  'dba.ts-autoextend': ['Autoextend', 'Autoextend'],
  'dba.ts-mb-gun': ['{0} MB/day', '{0} MB/gün'],
  'dba.ts-trend-kaynak': ['from {0} days of snapshots', '{0} günlük anlık görüntülerden'],
  'dba.ts-trend-yok': ['A trend needs at least two snapshots', 'Trend için en az iki anlık görüntü gerekir'],
};
