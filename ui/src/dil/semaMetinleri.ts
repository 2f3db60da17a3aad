// Texts of the common frame of the dialogs that build and run DDL.
import type { MesajCifti } from './tipler';

export const SEMA_METINLERI: Record<string, MesajCifti> = {
  'sema.baglanti-yok': ['No active connection — connect first to run this statement.', 'Etkin bağlantı yok — bu ifadeyi çalıştırmak için önce bağlan.'],
  'sema.ilerleme': ['Progress', 'İlerleme'],
  'dba.longops-kalan': ['{0}% · {1} s left', '%{0} · kalan {1} sn'],
};
