// Texts of background jobs: the long-operations box, the job result window, the hand-over from the
// worksheet and the large-statement estimate.
import type { MesajCifti } from './tipler';

export const ISLER_METINLERI: Record<string, MesajCifti> = {
  'solpanel.isler': ['Long operations', 'Uzun işlemler'],
  'solpanel.is-sayi': ['{0} jobs', '{0} iş'],
  'solpanel.is-sayi-suren': ['{0} jobs, {1} running', '{0} iş, {1} sürüyor'],
  'solpanel.is-kosuyor': ['running', 'sürüyor'],
  'solpanel.is-bitti': ['finished', 'bitti'],
  'solpanel.is-hata': ['failed', 'hata'],
  'solpanel.is-iptal-edildi': ['cancelled', 'iptal edildi'],
  'solpanel.is-kopuk': ['link lost', 'bağlantı koptu'],
  'solpanel.is-satir': ['{0} rows', '{0} satır'],
  'solpanel.is-hata-mesaj': ['Background job failed ({0}): {1}', 'Arka plan işi başarısız ({0}): {1}'],
  'solpanel.is-kopuk-not': [
    'The job may still be running in Oracle — Check shows its state; to stop it, use DBA › Sessions.',
    'İş Oracle\'da hâlâ sürüyor olabilir — Denetle durumunu gösterir; durdurmak için DBA › Oturumlar\'ı kullan.',
  ],
  'solpanel.is-denetle': ['Check', 'Denetle'],
  'solpanel.is-denetle-ipucu': ['Ask the server what became of this job', 'Bu işe ne olduğunu sunucuya sor'],
  'solpanel.is-denetim-mesaj': ['Background job ({0}): {1}', 'Arka plan işi ({0}): {1}'],
  'solpanel.is-sonuc-ac': ['Result', 'Sonuç'],
  'solpanel.is-sonuc-ac-ipucu': ['Open the rows this job kept', 'Bu işin sakladığı satırları aç'],
  'solpanel.is-iptal': ['Cancel the job', 'İşi iptal et'],
  'solpanel.is-sil': ['Remove from the list', 'Listeden kaldır'],
  'solpanel.is-yok': ['No background jobs', 'Arka plan işi yok'],
  'solpanel.is-bitenleri-temizle': ['Clear finished', 'Bitenleri temizle'],
  'solpanel.is-bitenleri-temizle-ipucu': ['Remove {0} finished jobs from the list', 'Biten {0} işi listeden kaldır'],
  'is.sonuc-baslik': ['Job result {0}', 'İş sonucu {0}'],
  'is.sonuc-ozet': ['{0} rows', '{0} satır'],
  'is.sonuc-ozet-tavan': ['First {0} rows (more were not kept)', 'İlk {0} satır (fazlası saklanmadı)'],
  'is.sonuc-yukleniyor': ['Loading the result…', 'Sonuç yükleniyor…'],
  'is.sonuc-yok': ['No saved result for this job.', 'Bu iş için saklanmış sonuç yok.'],
  'ws.arka-plan-tek': [
    'Only a single statement can run in the background — select one statement',
    'Arka planda yalnız tek bir ifade çalışabilir — bir ifade seç',
  ],
  'ws.arka-plan-tehlikeli': [
    'TRUNCATE/DROP need confirmation — run them normally, not in the background',
    'TRUNCATE/DROP onay ister — arka planda değil, normal çalıştır',
  ],
  'ws.arka-plan-prod': ['Background jobs are not offered on a production connection', 'Üretim bağlantısında arka plan işi yok'],
  'kestirim.arka-plana-alindi': [
    'Sent to background — follow it under Long operations',
    'Arka plana alındı — Uzun işlemler altında izleyebilirsin',
  ],
  'kestirim.baslik': ['Large statement', 'Büyük ifade'],
  'kestirim.satir': ['{0} rows', '{0} satır'],
  'kestirim.tahmin': ['Estimated duration: about {0}', 'Tahmini süre: yaklaşık {0}'],
  'kestirim.online': ['ONLINE (the table stays writable meanwhile)', 'ONLINE (tablo bu sırada yazılabilir kalır)'],
  'kestirim.paralel': ['PARALLEL {0}', 'PARALLEL {0}'],
  'kestirim.not': [
    'The estimate comes from the table size alone; the real duration depends on the load of the server.',
    'Tahmin yalnız tablo boyutundan gelir; gerçek süre sunucunun yüküne bağlıdır.',
  ],
  'kestirim.arka-plan': ['Run in background', 'Arka planda çalıştır'],
  'kestirim.calistir': ['Run', 'Çalıştır'],
};
