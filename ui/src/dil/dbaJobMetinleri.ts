// Texts of the DBA panel's Jobs tab: the list, its filters, the job box and the enable and
// disable confirmation.
import type { MesajCifti } from './tipler';

export const DBA_JOB_METINLERI: Record<string, MesajCifti> = {
  'dba.job': ['Job', 'Job'],
  'dba.job-hata': ['Failures', 'Hata'],
  'dba.job-son': ['Last', 'Son'],
  'dba.job-sonraki': ['Next', 'Sonraki'],
  'dba.job-aralik': ['Interval', 'Aralık'],
  'dba.job-filtre': ['Filter jobs…', 'Job süz…'],
  'dba.job-yalniz-hatali': ['Failed only', 'Yalnız hatalı'],
  'dba.job-gecikmis': ['Next run time is in the past — the job is not being picked up', 'Sonraki koşu zamanı geçmiş — job çalıştırılmıyor'],
  'dba.job-durdur-ipucu': ['Disable the job', "Job'ı durdur (DISABLE)"],
  'dba.job-etkinlestir-ipucu': ['Enable the job', "Job'ı etkinleştir (ENABLE)"],
  'dba.job-bos': ['No job', 'Job yok'],
  'dba.job-son-calismalar': ['last runs', 'son çalışmalar'],
  'dba.job-alert-ara': ['Search alert log', "Alert log'da ara"],
  'dba.job-calisma-yok': ['No run history (history may have been purged)', 'Çalışma geçmişi yok (geçmiş temizlenmiş olabilir)'],
  'dba.job-gecikmis-uyari': [
    '{0} enabled job(s) are past their next run time. If none run, job_queue_processes may be 0 or the scheduler may be stopped.',
    "{0} etkin job'un sonraki koşu zamanı geçmiş. Hiçbiri çalışmıyorsa job_queue_processes 0 olabilir ya da scheduler durmuş olabilir.",
  ],
  'dba.job-zaman': ['Time', 'Zaman'],
  'dba.job-sure': ['Duration', 'Süre'],
  'dba.job-bilgi': ['Error / details', 'Hata / ayrıntı'],
  'dba.job-etkinlestir-baslik': ['Enable job', "Job'ı etkinleştir"],
  'dba.job-durdur-baslik': ['Disable job', "Job'ı durdur"],
  'dba.job-etkinlestir-detay': ['{0} will be enabled (ENABLE)', '{0} etkinleştirilecek (ENABLE)'],
  'dba.job-durdur-detay': ['{0} will be disabled (DISABLE force)', '{0} durdurulacak (DISABLE force)'],
};
