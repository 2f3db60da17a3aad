// Texts of the SQL Tuning Advisor's view and of the profiler's tab.
import type { MesajCifti } from './tipler';

export const TUNING_METINLERI: Record<string, MesajCifti> = {
  'tuning.yetenek-yok': ['SQL Tuning Advisor is unavailable: {0}', 'SQL Tuning Advisor kullanılamıyor: {0}'],
  'tuning.yetenek-bekleniyor': [
    'Checking whether the SQL Tuning Advisor may be used on this connection…',
    'SQL Tuning Advisor bu bağlantıda kullanılabilir mi, bakılıyor…',
  ],
  'tuning.yetenek-okunamadi': [
    'Could not check whether the SQL Tuning Advisor may be used: {0}',
    'SQL Tuning Advisor kullanılabilir mi, bakılamadı: {0}',
  ],
  'tuning.yetenek-anlasilmadi': ['the answer was not understood', 'cevap anlaşılamadı'],
  'tuning.yalniz-select': ['Only SELECT statements can be tuned', 'Yalnız SELECT ifadeleri için çalışır'],
  'tuning.baslik': ['SQL Tuning Advisor', 'SQL Tuning Advisor'],
  'tuning.kosuyor': ['Advisor is running… (this can take a while)', 'Advisor çalışıyor… (uzun sürebilir)'],
  'tuning.sure': ['took {0}', '{0} sürdü'],
  'tuning.etki': ['{0}% benefit', '%{0} kazanç'],
  'tuning.oracle-aciklama': ["Oracle's text", 'Oracle açıklaması'],
  'tuning.tur-istatistik': [
    'Statistics: optimizer statistics are stale or missing — gather them first.',
    'İstatistik: tablo/indeks istatistikleri eski ya da eksik — önce istatistik toplanmalı.',
  ],
  'tuning.tur-indeks': ['Index: a new index would speed up this statement.', 'İndeks: yeni bir indeks bu ifadeyi hızlandırır.'],
  'tuning.tur-profil': [
    'SQL Profile: a better plan was found; accepting the profile makes Oracle use it.',
    'SQL Profile: daha iyi bir plan bulundu; profil kabul edilirse Oracle bu planı kullanır.',
  ],
  'tuning.tur-yeniden-yaz': ['Rewrite: the statement can be restructured for a better plan.', 'Yeniden yazım: ifade daha iyi bir plan için yeniden düzenlenebilir.'],
  'tuning.tur-alternatif': [
    'Alternative plan: Oracle has run this statement with a better plan before.',
    'Alternatif plan: Oracle bu ifadeyi daha önce daha iyi bir planla çalıştırmış.',
  ],
  'tuning.tur-hata': ['Advisor could not finish part of the analysis.', 'Advisor çözümlemenin bir kısmını tamamlayamadı.'],
  'tuning.kopyala': ['Copy', 'Kopyala'],
  'tuning.worksheete': ['Open in worksheet', "Worksheet'te aç"],
  'tuning.oneri-baslik': ['Tuning suggestion', 'Tuning önerisi'],
  'tuning.bulgu-yok': ['Advisor found nothing to improve.', 'Advisor iyileştirilecek bir şey bulmadı.'],
  'tuning.gorev-korundu': [
    "Advisor task {0} was kept because accepting the SQL profile needs it. Drop it afterwards with DBMS_SQLTUNE.DROP_TUNING_TASK('{0}').",
    "SQL profilini kabul etmek için gerektiğinden {0} görevi silinmedi. İşin bitince DBMS_SQLTUNE.DROP_TUNING_TASK('{0}') ile sil.",
  ],
  'tuning.rapor-ac': ['Show raw report', 'Ham raporu göster'],
  'tuning.rapor-kapat': ['Hide raw report', 'Ham raporu gizle'],

  'profiler.aciklama': [
    'Runs the PL/SQL block with DBMS_HPROF and shows which subprogram burned the time (own time vs. subtree).',
    'PL/SQL bloğunu DBMS_HPROF ile koşturur ve zamanı hangi alt programın yaktığını gösterir (kendi süresi ve alt ağacıyla).',
  ],
  'profiler.blok-ipucu': ['BEGIN My_Api.Do_Something(1); END;', 'BEGIN Benim_Api.Bir_Sey_Yap(1); END;'],
  'profiler.calistir': ['Profile', 'Profille'],
  'profiler.kosuyor': ['profiling…', 'profilleniyor…'],
  'profiler.yetenek-yok': ['Profiling is unavailable on this database: {0}', 'Bu veritabanında profil alınamıyor: {0}'],
  // {3} is the share as the language writes a percentage
  'profiler.ozet': ['{0} subprograms · total {1} · hottest {2} ({3} own time)', '{0} alt program · toplam {1} · en pahalı {2} ({3} kendi süresi)'],
  'profiler.sutun-ad': ['Subprogram', 'Alt program'],
  'profiler.sutun-cagri': ['Calls', 'Çağrı'],
  'profiler.sutun-self': ['Own', 'Kendi'],
  'profiler.sutun-total': ['Subtree', 'Alt ağaç'],
  // The block's own commits are not undone: only what it left uncommitted is rolled back.
  'profiler.geri-alindi': ['Uncommitted changes of the block were rolled back', 'Bloğun işlenmemiş değişiklikleri geri alındı'],
  'profiler.hata-baslik': ['Profiling failed', 'Profilleme hata verdi'],
  'profiler.bos': ['Write a PL/SQL block and press Profile.', "Bir PL/SQL bloğu yazıp Profille'ye bas."],
};
