// The command table as data: one row per command. Generated once from the contract with the UI
// and kept by hand since; a new command is a new row here and a body in its module.
#include "ipc/komut_tablosu.hpp"

#include <algorithm>

namespace tessaravondel_lib::ipc {

namespace {

constexpr std::span<const ArgTanimi> ARGSIZ{};

constexpr ArgTanimi a_agac_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_agac_ara_toplam[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_agac_objeler[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"offset", ArgTuru::I64}, {"limit", ArgTuru::I64}, {"favoriler", ArgTuru::SecimliMetinListesi}};
constexpr ArgTanimi a_agac_ownerlar[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_agac_tipler[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}};
constexpr ArgTanimi a_aq_kuyruklar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_baglanti_ac[] = {{"ad", ArgTuru::Metin}, {"yeniSifre", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_baglanti_kapat[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_baglanti_kaydet[] = {{"tanim", ArgTuru::Kayit, "BaglantiTanim"}, {"sifre", ArgTuru::SecimliMetin}, {"eskiAd", ArgTuru::SecimliMetin}, {"yeni", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_baglanti_pencere_ac[] = {{"istek", ArgTuru::Json}};
constexpr ArgTanimi a_baglanti_sifre_degistir[] = {{"ad", ArgTuru::Metin}, {"eskiSifre", ArgTuru::Metin}, {"yeniSifre", ArgTuru::Metin}};
constexpr ArgTanimi a_baglanti_sil[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_baglanti_test_et[] = {{"tanim", ArgTuru::Kayit, "BaglantiTanim"}, {"sifre", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_bekleme_teshisi[] = {{"baglanti", ArgTuru::Metin}, {"sid", ArgTuru::I64}};
constexpr ArgTanimi a_dba_addm_rapor[] = {{"baglanti", ArgTuru::Metin}, {"baslangicSnap", ArgTuru::I64}, {"bitisSnap", ArgTuru::I64}};
constexpr ArgTanimi a_dba_alert_log[] = {{"baglanti", ArgTuru::Metin}, {"arama", ArgTuru::Metin}, {"satir", ArgTuru::I64}};
constexpr ArgTanimi a_dba_audit[] = {{"baglanti", ArgTuru::Metin}, {"arama", ArgTuru::Metin}, {"satir", ArgTuru::I64}};
constexpr ArgTanimi a_dba_awr_rapor[] = {{"baglanti", ArgTuru::Metin}, {"baslangicSnap", ArgTuru::I64}, {"bitisSnap", ArgTuru::I64}, {"bicim", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_dba_awr_snapshotlar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_bagimlilik[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_eylem[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_geri_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"obje", ArgTuru::Metin}, {"bin", ArgTuru::SecimliMetin}, {"yeniAd", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_dba_job_calismalari[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"job", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_job_degistir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"job", ArgTuru::Metin}, {"etkin", ArgTuru::Bool}};
constexpr ArgTanimi a_dba_joblar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_kilitler[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_kill[] = {{"baglanti", ArgTuru::Metin}, {"sid", ArgTuru::I64}, {"serial", ArgTuru::I64}, {"hemen", ArgTuru::Bool}};
constexpr ArgTanimi a_dba_kullanicilar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_longops[] = {{"baglanti", ArgTuru::Metin}, {"sid", ArgTuru::I64}};
constexpr ArgTanimi a_dba_oturum_detay[] = {{"baglanti", ArgTuru::Metin}, {"sid", ArgTuru::I64}};
constexpr ArgTanimi a_dba_oturumlar[] = {{"baglanti", ArgTuru::Metin}, {"yalnizAktif", ArgTuru::Bool}};
constexpr ArgTanimi a_dba_ozet[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_rapor_calistir[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_recyclebin[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_redo_undo_temp[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_resource_manager[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_rman[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_tablespace[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_ddl_al[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_ddl_calistir[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_adim[] = {{"baglanti", ArgTuru::Metin}, {"mod", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_baslat[] = {{"baglanti", ArgTuru::Metin}, {"istek", ArgTuru::Kayit, "BaslatIstegi"}};
constexpr ArgTanimi a_debug_breakpoint_ekle[] = {{"baglanti", ArgTuru::Metin}, {"bp", ArgTuru::Kayit, "Breakpoint"}};
constexpr ArgTanimi a_debug_breakpoint_sil[] = {{"baglanti", ArgTuru::Metin}, {"no", ArgTuru::I64}};
constexpr ArgTanimi a_debug_cikti[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_deger_ata[] = {{"baglanti", ArgTuru::Metin}, {"ad", ArgTuru::Metin}, {"ifade", ArgTuru::Metin}, {"cerceve", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_debug_degerler[] = {{"baglanti", ArgTuru::Metin}, {"adlar", ArgTuru::MetinListesi}, {"cerceve", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_debug_durdur[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_durum[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_geri_derle[] = {{"baglanti", ArgTuru::Metin}, {"birimler", ArgTuru::KayitListesi, "DerlemeBirimi"}};
constexpr ArgTanimi a_debug_hazirla[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_hazirlik_birak[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_yetenek[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_yigin[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_derleme_ayarla[] = {{"uyarilar", ArgTuru::Metin}, {"optimizasyon", ArgTuru::I64}, {"plscope", ArgTuru::Metin}, {"debugBilgisi", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_describe_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_dil_ayarla[] = {{"dil", ArgTuru::Metin}};
constexpr ArgTanimi a_disa_aktar_baslat[] = {{"yol", ArgTuru::Metin}, {"kolonlar", ArgTuru::MetinListesi}, {"tipler", ArgTuru::SecimliMetinListesi}};
constexpr ArgTanimi a_disa_aktar_parca[] = {{"satirlar", ArgTuru::JsonListesi}};
constexpr ArgTanimi a_disa_aktar_sorgu_baslat[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}, {"oturum", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_disa_aktar_sorgu_devam[] = {{"baglanti", ArgTuru::Metin}, {"oturum", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_disa_aktar_sorgu_kapat[] = {{"baglanti", ArgTuru::Metin}, {"oturum", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_dosya_kaydet[] = {{"icerik", ArgTuru::Metin}, {"yol", ArgTuru::SecimliMetin}, {"onerilenAd", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_dosya_kaydet_ikili[] = {{"icerikB64", ArgTuru::Metin}, {"onerilenAd", ArgTuru::Metin}};
constexpr ArgTanimi a_dosya_yolu_sor[] = {{"onerilenAd", ArgTuru::Metin}};
constexpr ArgTanimi a_ek_pencere_ac[] = {{"etiket", ArgTuru::Metin}, {"istek", ArgTuru::Json}};
constexpr ArgTanimi a_eklenti_baslat[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_cagri[] = {{"id", ArgTuru::Metin}, {"metod", ArgTuru::Metin}, {"params", ArgTuru::SecimliJson}};
constexpr ArgTanimi a_eklenti_durdur[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_geribildirim_gonder[] = {{"id", ArgTuru::Metin}, {"govde", ArgTuru::Json}};
constexpr ArgTanimi a_eklenti_kaldir[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_model_durumu[] = {{"id", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_model_indir[] = {{"id", ArgTuru::Metin}, {"url", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}, {"basliklar", ArgTuru::SecimliMetinHaritasi}};
constexpr ArgTanimi a_eklenti_model_indir_duraklat[] = {{"id", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}};
constexpr ArgTanimi a_export_baslat[] = {{"baglanti", ArgTuru::Metin}, {"ayarlar", ArgTuru::Json}, {"devamDizini", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_export_cakisma[] = {{"baglanti", ArgTuru::Metin}, {"ayarlar", ArgTuru::Json}};
constexpr ArgTanimi a_export_ddl_onizleme[] = {{"baglanti", ArgTuru::Metin}, {"ayarlar", ArgTuru::Json}};
constexpr ArgTanimi a_export_devam_bilgisi[] = {{"baglanti", ArgTuru::Metin}, {"ayarlar", ArgTuru::Json}};
constexpr ArgTanimi a_export_duraklat[] = {{"durum", ArgTuru::Bool}};
constexpr ArgTanimi a_export_klasor_ac[] = {{"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_export_kosu_sil[] = {{"dizin", ArgTuru::Metin}};
constexpr ArgTanimi a_export_kosular[] = {{"dizin", ArgTuru::Metin}};
constexpr ArgTanimi a_export_pencere_ac[] = {{"baglanti", ArgTuru::Metin}, {"onceden", ArgTuru::Json}};
constexpr ArgTanimi a_export_profil_kaydet[] = {{"profil", ArgTuru::Kayit, "Profil"}};
constexpr ArgTanimi a_export_profil_sil[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_export_sayim[] = {{"baglanti", ArgTuru::Metin}, {"kapsam", ArgTuru::Kayit, "Kapsam"}};
constexpr ArgTanimi a_export_semalar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_gecmis_listesi[] = {{"baglanti", ArgTuru::Metin}, {"aranan", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_gecmis_temizle[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_gercek_plan[] = {{"baglanti", ArgTuru::Metin}, {"sqlParcasi", ArgTuru::Metin}};
constexpr ArgTanimi a_git_auth_sifre_kaydet[] = {{"projeAd", ArgTuru::Metin}, {"sifre", ArgTuru::Metin}};
constexpr ArgTanimi a_git_baglanti_testi[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_commit[] = {{"projeAd", ArgTuru::Metin}, {"dosyaListesi", ArgTuru::MetinListesi}, {"mesaj", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_bilgisi[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_bilgisi_yenile[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_degistir[] = {{"projeAd", ArgTuru::Metin}, {"dal", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_olustur[] = {{"projeAd", ArgTuru::Metin}, {"dal", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_uzaktan_getir[] = {{"projeAd", ArgTuru::Metin}, {"dal", ArgTuru::Metin}};
constexpr ArgTanimi a_git_diff[] = {{"projeAd", ArgTuru::Metin}, {"dosyaYolu", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_durumlari[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_gecmisi[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_geri_al[] = {{"projeAd", ArgTuru::Metin}, {"dosyaYolu", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_goster[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_oku[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_olustur[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}, {"klasor", ArgTuru::Bool}};
constexpr ArgTanimi a_git_dosya_sil[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_yeniden_adlandir[] = {{"projeAd", ArgTuru::Metin}, {"eski", ArgTuru::Metin}, {"yeni", ArgTuru::Metin}};
constexpr ArgTanimi a_git_durum[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_durum_detay[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_durum_ozet[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_form_denetle[] = {{"projeAd", ArgTuru::SecimliMetin}, {"ozelAnahtarYolu", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_git_izlenen_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}, {"tipFiltre", ArgTuru::SecimliMetin}, {"ownerFiltre", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_git_izlenen_ekle[] = {{"projeAd", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_git_izlenen_kaldir[] = {{"projeAd", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_git_izlenen_listesi[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_izlenen_senkronla_tek[] = {{"projeAd", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_git_kimlik_ayarla[] = {{"projeAd", ArgTuru::Metin}, {"ad", ArgTuru::Metin}, {"eposta", ArgTuru::Metin}};
constexpr ArgTanimi a_git_klasor_ac[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_klasor_listele[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_proje_olustur[] = {{"proje", ArgTuru::Kayit, "GitProje"}, {"klasorOnay", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_git_proje_senkronla[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_proje_sil[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_git_pull[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_push[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_stage[] = {{"projeAd", ArgTuru::Metin}, {"yollar", ArgTuru::MetinListesi}};
constexpr ArgTanimi a_git_tum_dosyalar[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_unstage[] = {{"projeAd", ArgTuru::Metin}, {"yollar", ArgTuru::MetinListesi}};
constexpr ArgTanimi a_hata_raporu_gonder[] = {{"form", ArgTuru::Kayit, "Form"}, {"parcalar", ArgTuru::KayitListesi, "Parca"}};
constexpr ArgTanimi a_hata_raporu_kaydet[] = {{"form", ArgTuru::Kayit, "Form"}, {"parcalar", ArgTuru::KayitListesi, "Parca"}};
constexpr ArgTanimi a_hata_raporu_topla[] = {{"girdi", ArgTuru::Kayit, "ToplaGirdi"}};
constexpr ArgTanimi a_indeks_hazirla[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_indeks_istatistik[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_indeks_obje_tazele[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_indeks_olustur[] = {{"seed", ArgTuru::U64}, {"obje", ArgTuru::Usize}, {"kaynakliPaket", ArgTuru::Usize}};
constexpr ArgTanimi a_invalid_listesi[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_islemli_oturumlar[] = {{"onek", ArgTuru::Metin}};
constexpr ArgTanimi a_izleme_baslat[] = {{"baglanti", ArgTuru::Metin}, {"aralikSn", ArgTuru::SecimliU64}, {"saklamaGun", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_izleme_durdur[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_izleme_durum[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_izleme_lisans[] = {{"acik", ArgTuru::Bool}};
constexpr ArgTanimi a_izleme_lisansli_sorgu[] = {{"baglanti", ArgTuru::Metin}, {"tur", ArgTuru::Metin}};
constexpr ArgTanimi a_izleme_ozet[] = {{"baglanti", ArgTuru::Metin}, {"dakika", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_izleme_seri[] = {{"baglanti", ArgTuru::Metin}, {"dakika", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_izleme_sql_metni[] = {{"baglanti", ArgTuru::Metin}, {"sqlIdler", ArgTuru::MetinListesi}};
constexpr ArgTanimi a_izleme_temizle[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_izleme_top[] = {{"baglanti", ArgTuru::Metin}, {"bas", ArgTuru::I64}, {"son", ArgTuru::I64}};
constexpr ArgTanimi a_kaynak_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_ara_db[] = {{"baglanti", ArgTuru::Metin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_derle[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}, {"kaynak", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_getir[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_getir_taze[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_kolonlar_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}, {"tablo", ArgTuru::Metin}};
constexpr ArgTanimi a_log_oku[] = {{"satirSayisi", ArgTuru::SecimliUsize}};
constexpr ArgTanimi a_magaza_indir[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_magaza_klasorde_goster[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_magaza_kur[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_menu_madde_etkin[] = {{"id", ArgTuru::Metin}, {"etkin", ArgTuru::Bool}};
constexpr ArgTanimi a_native_kisayollari_guncelle[] = {{"harita", ArgTuru::MetinHaritasi}};
constexpr ArgTanimi a_nesne_var_mi[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}, {"ad", ArgTuru::Metin}, {"tip", ArgTuru::Metin}};
constexpr ArgTanimi a_nls_ayarla[] = {{"tarih", ArgTuru::Metin}, {"zaman", ArgTuru::Metin}};
constexpr ArgTanimi a_olcum_kaydet[] = {{"olay", ArgTuru::Metin}, {"sureMs", ArgTuru::F64}, {"detay", ArgTuru::Metin}};
constexpr ArgTanimi a_oracle_rpc[] = {{"metod", ArgTuru::Metin}, {"params", ArgTuru::Json}};
constexpr ArgTanimi a_oturum_sid_bul[] = {{"baglanti", ArgTuru::Metin}, {"oturum", ArgTuru::Metin}};
constexpr ArgTanimi a_palet_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}, {"tip", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_panel_menu_isaretle[] = {{"id", ArgTuru::Metin}, {"acik", ArgTuru::Bool}};
constexpr ArgTanimi a_parametreler[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_plan_al[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_profil_kos[] = {{"baglanti", ArgTuru::Metin}, {"blok", ArgTuru::Metin}};
constexpr ArgTanimi a_profil_yetenek[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_senkron_baslat[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_sequence_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_sql_detay[] = {{"baglanti", ArgTuru::Metin}, {"sqlId", ArgTuru::Metin}};
constexpr ArgTanimi a_sql_havuzda_ara[] = {{"baglanti", ArgTuru::Metin}, {"arama", ArgTuru::Metin}, {"offset", ArgTuru::I64}};
constexpr ArgTanimi a_surucu_ayarla[] = {{"modu", ArgTuru::Metin}, {"dizin", ArgTuru::Metin}};
constexpr ArgTanimi a_tablo_olcu[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tablo", ArgTuru::Metin}};
constexpr ArgTanimi a_tanim_bul[] = {{"baglanti", ArgTuru::SecimliMetin}, {"kelime", ArgTuru::Metin}};
constexpr ArgTanimi a_tns_takma_adlar[] = {{"yol", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_toplu_derle[] = {{"baglanti", ArgTuru::Metin}, {"objeler", ArgTuru::JsonListesi}};
constexpr ArgTanimi a_tuning_kos[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}, {"zamanLimitiSn", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_tuning_yetenek[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_uzun_is_baslat[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_uzun_is_denetle[] = {{"id", ArgTuru::I64}};
constexpr ArgTanimi a_uzun_is_iptal[] = {{"id", ArgTuru::I64}};
constexpr ArgTanimi a_uzun_is_sil[] = {{"id", ArgTuru::I64}};
constexpr ArgTanimi a_uzun_is_sonuc[] = {{"id", ArgTuru::I64}};
constexpr ArgTanimi a_veri_ice_aktar[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}, {"satirlar", ArgTuru::Json}};
constexpr ArgTanimi a_ws_calisma_plani[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}, {"sql", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_ws_calistir[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}, {"sql", ArgTuru::Metin}, {"degiskenler", ArgTuru::Json}, {"maxSatir", ArgTuru::SecimliI64}, {"ilk", ArgTuru::SecimliI64}, {"tampon", ArgTuru::SecimliI64}, {"onayli", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_ws_commit[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}};
constexpr ArgTanimi a_ws_devam[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}, {"adet", ArgTuru::I64}};
constexpr ArgTanimi a_ws_iptal[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}};
constexpr ArgTanimi a_ws_kapat[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}};
constexpr ArgTanimi a_ws_pencere_ac[] = {{"wsId", ArgTuru::I64}, {"baslik", ArgTuru::Metin}, {"istek", ArgTuru::Json}};
constexpr ArgTanimi a_ws_rollback[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}};

constexpr KomutTanimi TABLO[] = {
    {"agac_ara", Kip::Isleyicide, a_agac_ara, Enjekte::Uygulama | Enjekte::Indeks, "list of `AramaSonucu`"},
    {"agac_ara_toplam", Kip::Esz, a_agac_ara_toplam, Enjekte::Uygulama | Enjekte::Indeks, "integer"},
    {"agac_objeler", Kip::Esz, a_agac_objeler, Enjekte::Uygulama | Enjekte::Indeks, "list of `AgacObjesi`"},
    {"agac_ownerlar", Kip::Esz, a_agac_ownerlar, Enjekte::Uygulama | Enjekte::Indeks, "list of `OwnerSayisi`"},
    {"agac_tipler", Kip::Esz, a_agac_tipler, Enjekte::Uygulama | Enjekte::Indeks, "list of `TipSayisi`"},
    {"ana_pencereyi_one_getir", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "null"},
    {"aq_kuyruklar", Kip::Asenkron, a_aq_kuyruklar, Enjekte::Uygulama, "JSON value"},
    {"baglanti_ac", Kip::Asenkron, a_baglanti_ac, Enjekte::Uygulama, "JSON value"},
    {"baglanti_ice_aktar_dosyasi_ac", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `ad`, `icerik` or null"},
    {"baglanti_kapat", Kip::Asenkron, a_baglanti_kapat, Enjekte::Uygulama, "null"},
    {"baglanti_kaydet", Kip::Esz, a_baglanti_kaydet, Enjekte::Uygulama, "list of `BaglantiTanim`"},
    {"baglanti_listesi", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "list of `BaglantiTanim`"},
    {"baglanti_pencere_ac", Kip::Esz, a_baglanti_pencere_ac, Enjekte::Uygulama, "null"},
    {"baglanti_pencere_baslangic", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "JSON value (the stored request) or null"},
    {"baglanti_sifre_degistir", Kip::Asenkron, a_baglanti_sifre_degistir, Enjekte::Uygulama, "null"},
    {"baglanti_sil", Kip::Esz, a_baglanti_sil, Enjekte::Uygulama, "list of `BaglantiTanim`"},
    {"baglanti_test_et", Kip::Asenkron, a_baglanti_test_et, Enjekte::Uygulama, "JSON value"},
    {"bekleme_teshisi", Kip::Asenkron, a_bekleme_teshisi, Enjekte::Uygulama, "JSON value"},
    {"bekleyen_dosyalari_al", Kip::Esz, ARGSIZ, Enjekte::BekleyenDosyalar, "list of objects, each of `yol`, `ad`, `icerik` or of `yol`, `ad`, `hata`"},
    {"db_ping", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text"},
    {"dba_addm_rapor", Kip::Asenkron, a_dba_addm_rapor, Enjekte::Uygulama, "text"},
    {"dba_alert_log", Kip::Asenkron, a_dba_alert_log, Enjekte::Uygulama, "JSON value"},
    {"dba_audit", Kip::Asenkron, a_dba_audit, Enjekte::Uygulama, "JSON value"},
    {"dba_awr_rapor", Kip::Asenkron, a_dba_awr_rapor, Enjekte::Uygulama, "text"},
    {"dba_awr_snapshotlar", Kip::Asenkron, a_dba_awr_snapshotlar, Enjekte::Uygulama, "JSON value"},
    {"dba_bagimlilik", Kip::Asenkron, a_dba_bagimlilik, Enjekte::Uygulama, "JSON value"},
    {"dba_eylem", Kip::Asenkron, a_dba_eylem, Enjekte::Uygulama, "text"},
    {"dba_geri_getir", Kip::Asenkron, a_dba_geri_getir, Enjekte::Uygulama, "text"},
    {"dba_job_calismalari", Kip::Asenkron, a_dba_job_calismalari, Enjekte::Uygulama, "JSON value"},
    {"dba_job_degistir", Kip::Asenkron, a_dba_job_degistir, Enjekte::Uygulama, "text"},
    {"dba_joblar", Kip::Asenkron, a_dba_joblar, Enjekte::Uygulama, "JSON value"},
    {"dba_kilitler", Kip::Asenkron, a_dba_kilitler, Enjekte::Uygulama, "JSON value"},
    {"dba_kill", Kip::Asenkron, a_dba_kill, Enjekte::Uygulama, "text"},
    {"dba_kullanicilar", Kip::Asenkron, a_dba_kullanicilar, Enjekte::Uygulama, "JSON value"},
    {"dba_longops", Kip::Asenkron, a_dba_longops, Enjekte::Uygulama, "JSON value"},
    {"dba_oturum_detay", Kip::Asenkron, a_dba_oturum_detay, Enjekte::Uygulama, "JSON value"},
    {"dba_oturumlar", Kip::Asenkron, a_dba_oturumlar, Enjekte::Uygulama, "JSON value"},
    {"dba_ozet", Kip::Asenkron, a_dba_ozet, Enjekte::Uygulama, "JSON value"},
    {"dba_rapor_calistir", Kip::Asenkron, a_dba_rapor_calistir, Enjekte::Uygulama, "JSON value"},
    {"dba_recyclebin", Kip::Asenkron, a_dba_recyclebin, Enjekte::Uygulama, "JSON value"},
    {"dba_redo_undo_temp", Kip::Asenkron, a_dba_redo_undo_temp, Enjekte::Uygulama, "JSON value"},
    {"dba_resource_manager", Kip::Asenkron, a_dba_resource_manager, Enjekte::Uygulama, "JSON value"},
    {"dba_rman", Kip::Asenkron, a_dba_rman, Enjekte::Uygulama, "JSON value"},
    {"dba_tablespace", Kip::Asenkron, a_dba_tablespace, Enjekte::Uygulama, "JSON value"},
    {"ddl_al", Kip::Asenkron, a_ddl_al, Enjekte::Uygulama, "JSON value"},
    {"ddl_calistir", Kip::Asenkron, a_ddl_calistir, Enjekte::Uygulama, "text"},
    {"debug_adim", Kip::Asenkron, a_debug_adim, Enjekte::Uygulama, "`DebugHali`"},
    {"debug_baslat", Kip::Asenkron, a_debug_baslat, Enjekte::Uygulama, "`DebugHali`"},
    {"debug_breakpoint_ekle", Kip::Asenkron, a_debug_breakpoint_ekle, Enjekte::Uygulama, "`Breakpoint`"},
    {"debug_breakpoint_sil", Kip::Asenkron, a_debug_breakpoint_sil, Enjekte::Uygulama, "null"},
    {"debug_cikti", Kip::Esz, a_debug_cikti, Enjekte::Uygulama, "list of text"},
    {"debug_deger_ata", Kip::Asenkron, a_debug_deger_ata, Enjekte::Uygulama, "null"},
    {"debug_degerler", Kip::Asenkron, a_debug_degerler, Enjekte::Uygulama, "list of `DebugDegeri`"},
    {"debug_durdur", Kip::Asenkron, a_debug_durdur, Enjekte::Uygulama, "null"},
    {"debug_durum", Kip::Esz, a_debug_durum, Enjekte::Uygulama, "`DebugHali` or null"},
    {"debug_geri_derle", Kip::Asenkron, a_debug_geri_derle, Enjekte::Uygulama, "list of text"},
    {"debug_hazirla", Kip::Asenkron, a_debug_hazirla, Enjekte::Uygulama, "null"},
    {"debug_hazirlik_birak", Kip::Asenkron, a_debug_hazirlik_birak, Enjekte::Uygulama, "null"},
    {"debug_hepsini_durdur", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "unsigned integer"},
    {"debug_yetenek", Kip::Asenkron, a_debug_yetenek, Enjekte::Uygulama, "`DebugYetenek`"},
    {"debug_yigin", Kip::Asenkron, a_debug_yigin, Enjekte::Uygulama, "list of `YiginCercevesi`"},
    {"derleme_ayarla", Kip::Esz, a_derleme_ayarla, Enjekte::Hic, "null"},
    {"describe_getir", Kip::Asenkron, a_describe_getir, Enjekte::Uygulama, "JSON value"},
    {"dil_ayarla", Kip::Esz, a_dil_ayarla, Enjekte::Uygulama, "null"},
    {"disa_aktar_baslat", Kip::Asenkron, a_disa_aktar_baslat, Enjekte::Uygulama, "null"},
    {"disa_aktar_bitir", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `satirSayisi`"},
    {"disa_aktar_iptal", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "null"},
    {"disa_aktar_parca", Kip::Asenkron, a_disa_aktar_parca, Enjekte::Uygulama, "unsigned integer"},
    {"disa_aktar_sorgu_baslat", Kip::Asenkron, a_disa_aktar_sorgu_baslat, Enjekte::Uygulama, "JSON value"},
    {"disa_aktar_sorgu_devam", Kip::Asenkron, a_disa_aktar_sorgu_devam, Enjekte::Uygulama, "JSON value"},
    {"disa_aktar_sorgu_kapat", Kip::Asenkron, a_disa_aktar_sorgu_kapat, Enjekte::Uygulama, "null"},
    {"dosya_ac", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `ad`, `icerik` or null"},
    {"dosya_kaydet", Kip::Asenkron, a_dosya_kaydet, Enjekte::Uygulama, "object of `yol`, `ad` or null"},
    {"dosya_kaydet_ikili", Kip::Asenkron, a_dosya_kaydet_ikili, Enjekte::Uygulama, "object of `yol`, `ad` or null"},
    {"dosya_yolu_sor", Kip::Asenkron, a_dosya_yolu_sor, Enjekte::Uygulama, "text or null"},
    {"ek_pencere_ac", Kip::Esz, a_ek_pencere_ac, Enjekte::Uygulama, "null"},
    {"ek_pencere_baslangic", Kip::Esz, ARGSIZ, Enjekte::Uygulama | Enjekte::Pencere, "JSON value (the stored request) or null"},
    {"eklenti_baslat", Kip::Esz, a_eklenti_baslat, Enjekte::Uygulama | Enjekte::EklentilerDurum, "null"},
    {"eklenti_cagri", Kip::Esz, a_eklenti_cagri, Enjekte::Uygulama | Enjekte::EklentilerDurum, "integer (request number)"},
    {"eklenti_durdur", Kip::Esz, a_eklenti_durdur, Enjekte::EklentilerDurum, "null"},
    {"eklenti_geribildirim_gonder", Kip::Isleyicide, a_eklenti_geribildirim_gonder, Enjekte::Uygulama, "null"},
    {"eklenti_kaldir", Kip::Esz, a_eklenti_kaldir, Enjekte::Uygulama | Enjekte::EklentilerDurum, "null"},
    {"eklenti_listele", Kip::Esz, ARGSIZ, Enjekte::Uygulama | Enjekte::EklentilerDurum, "list of `EklentiManifest` objects, each with the added members `calisiyor`, `model_hazir`, `model_indiriliyor`, `model_duraklatilmis`"},
    {"eklenti_model_durumu", Kip::Asenkron, a_eklenti_model_durumu, Enjekte::Uygulama, "JSON value"},
    {"eklenti_model_indir", Kip::Esz, a_eklenti_model_indir, Enjekte::Uygulama, "null"},
    {"eklenti_model_indir_duraklat", Kip::Isleyicide, a_eklenti_model_indir_duraklat, Enjekte::Uygulama, "bool"},
    {"ekran_goruntusu", Kip::Asenkron, ARGSIZ, Enjekte::WebGorunum, "text"},
    {"export_baslat", Kip::Asenkron, a_export_baslat, Enjekte::Uygulama, "object of `dizin`"},
    {"export_cakisma", Kip::Asenkron, a_export_cakisma, Enjekte::Uygulama, "`CakismaBilgisi`"},
    {"export_ddl_onizleme", Kip::Asenkron, a_export_ddl_onizleme, Enjekte::Uygulama, "object of `obje`, `ddl`"},
    {"export_devam_bilgisi", Kip::Esz, a_export_devam_bilgisi, Enjekte::Hic, "`DevamBilgisi` or null"},
    {"export_dizin_sec", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text or null"},
    {"export_duraklat", Kip::Esz, a_export_duraklat, Enjekte::Uygulama, "null"},
    {"export_durum", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "`KosuOzeti` or null"},
    {"export_iptal", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "null"},
    {"export_klasor_ac", Kip::Esz, a_export_klasor_ac, Enjekte::Hic, "null"},
    {"export_kosu_sil", Kip::Asenkron, a_export_kosu_sil, Enjekte::Uygulama, "null"},
    {"export_kosular", Kip::Asenkron, a_export_kosular, Enjekte::Hic, "list of `KosuKaydi`"},
    {"export_pencere_ac", Kip::Esz, a_export_pencere_ac, Enjekte::Uygulama, "null"},
    {"export_pencere_baslangic", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "`ExportPencereIstek` or null"},
    {"export_profil_kaydet", Kip::Esz, a_export_profil_kaydet, Enjekte::Uygulama, "list of `Profil`"},
    {"export_profil_sil", Kip::Esz, a_export_profil_sil, Enjekte::Uygulama, "list of `Profil`"},
    {"export_profiller", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "list of `Profil`"},
    {"export_sayim", Kip::Asenkron, a_export_sayim, Enjekte::Uygulama, "`SayimSonucu`"},
    {"export_semalar", Kip::Asenkron, a_export_semalar, Enjekte::Uygulama, "list of `SemaSayisi`"},
    {"gecmis_listesi", Kip::Esz, a_gecmis_listesi, Enjekte::Uygulama, "list of `GecmisKaydi`"},
    {"gecmis_temizle", Kip::Esz, a_gecmis_temizle, Enjekte::Uygulama, "null"},
    {"gercek_plan", Kip::Asenkron, a_gercek_plan, Enjekte::Uygulama, "JSON value"},
    {"git_anahtar_sec", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text or null"},
    {"git_auth_sifre_kaydet", Kip::Esz, a_git_auth_sifre_kaydet, Enjekte::Hic, "null"},
    {"git_baglanti_testi", Kip::Asenkron, a_git_baglanti_testi, Enjekte::Uygulama, "null"},
    {"git_commit", Kip::Asenkron, a_git_commit, Enjekte::Uygulama, "text"},
    {"git_dal_bilgisi", Kip::Asenkron, a_git_dal_bilgisi, Enjekte::Uygulama, "`GitDalBilgisi`"},
    {"git_dal_bilgisi_yenile", Kip::Asenkron, a_git_dal_bilgisi_yenile, Enjekte::Uygulama, "`GitDalBilgisi`"},
    {"git_dal_degistir", Kip::Asenkron, a_git_dal_degistir, Enjekte::Uygulama, "null"},
    {"git_dal_olustur", Kip::Asenkron, a_git_dal_olustur, Enjekte::Uygulama, "null"},
    {"git_dal_uzaktan_getir", Kip::Asenkron, a_git_dal_uzaktan_getir, Enjekte::Uygulama, "null"},
    {"git_diff", Kip::Asenkron, a_git_diff, Enjekte::Uygulama, "`GitDiffSonucu`"},
    {"git_dosya_durumlari", Kip::Asenkron, a_git_dosya_durumlari, Enjekte::Uygulama, "list of `GitDosyaDurumu`"},
    {"git_dosya_gecmisi", Kip::Asenkron, a_git_dosya_gecmisi, Enjekte::Uygulama, "list of `GitCommitGirdisi`"},
    {"git_dosya_geri_al", Kip::Asenkron, a_git_dosya_geri_al, Enjekte::Uygulama, "null"},
    {"git_dosya_goster", Kip::Asenkron, a_git_dosya_goster, Enjekte::Uygulama, "null"},
    {"git_dosya_oku", Kip::Asenkron, a_git_dosya_oku, Enjekte::Uygulama, "object of `yol`, `ad`, `icerik`"},
    {"git_dosya_olustur", Kip::Asenkron, a_git_dosya_olustur, Enjekte::Uygulama, "null"},
    {"git_dosya_sil", Kip::Asenkron, a_git_dosya_sil, Enjekte::Uygulama, "null"},
    {"git_dosya_yeniden_adlandir", Kip::Asenkron, a_git_dosya_yeniden_adlandir, Enjekte::Uygulama, "null"},
    {"git_durum", Kip::Asenkron, a_git_durum, Enjekte::Uygulama, "list of `GitDurumGirdisi`"},
    {"git_durum_detay", Kip::Asenkron, a_git_durum_detay, Enjekte::Uygulama, "list of `GitIzlenenDurumu`"},
    {"git_durum_ozet", Kip::Asenkron, a_git_durum_ozet, Enjekte::Uygulama, "`GitDurumOzeti`"},
    {"git_form_denetle", Kip::Asenkron, a_git_form_denetle, Enjekte::Hic, "`GitFormDenetimi`"},
    {"git_izlenen_ara", Kip::Esz, a_git_izlenen_ara, Enjekte::Uygulama | Enjekte::Indeks, "list of `AramaSonucu`"},
    {"git_izlenen_ekle", Kip::Asenkron, a_git_izlenen_ekle, Enjekte::Uygulama, "list of the tracked objects of the project"},
    {"git_izlenen_kaldir", Kip::Esz, a_git_izlenen_kaldir, Enjekte::Uygulama, "list of `GitTrackedObject`"},
    {"git_izlenen_listesi", Kip::Esz, a_git_izlenen_listesi, Enjekte::Uygulama, "list of `GitTrackedObject`"},
    {"git_izlenen_senkronla_tek", Kip::Asenkron, a_git_izlenen_senkronla_tek, Enjekte::Uygulama, "`GitTrackedObject`"},
    {"git_kimlik_ayarla", Kip::Asenkron, a_git_kimlik_ayarla, Enjekte::Uygulama, "null"},
    {"git_klasor_ac", Kip::Asenkron, a_git_klasor_ac, Enjekte::Uygulama, "null"},
    {"git_klasor_listele", Kip::Asenkron, a_git_klasor_listele, Enjekte::Uygulama, "list of `GitKlasorGirdisi`"},
    {"git_klasor_sec", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text or null"},
    {"git_proje_listesi", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "list of `GitProje`"},
    {"git_proje_olustur", Kip::Asenkron, a_git_proje_olustur, Enjekte::Uygulama, "list of `GitProje`"},
    {"git_proje_senkronla", Kip::Asenkron, a_git_proje_senkronla, Enjekte::Uygulama, "`GitSenkronSonucu`"},
    {"git_proje_sil", Kip::Esz, a_git_proje_sil, Enjekte::Uygulama, "list of `GitProje`"},
    {"git_pull", Kip::Asenkron, a_git_pull, Enjekte::Uygulama, "`GitPullSonucu`"},
    {"git_push", Kip::Asenkron, a_git_push, Enjekte::Uygulama, "null"},
    {"git_stage", Kip::Asenkron, a_git_stage, Enjekte::Uygulama, "null"},
    {"git_tum_dosyalar", Kip::Asenkron, a_git_tum_dosyalar, Enjekte::Uygulama, "list of text"},
    {"git_unstage", Kip::Asenkron, a_git_unstage, Enjekte::Uygulama, "null"},
    {"hata_raporu_gonder", Kip::Asenkron, a_hata_raporu_gonder, Enjekte::Uygulama, "`GonderimSonucu`"},
    {"hata_raporu_kaydet", Kip::Asenkron, a_hata_raporu_kaydet, Enjekte::Uygulama, "text or null"},
    {"hata_raporu_topla", Kip::Asenkron, a_hata_raporu_topla, Enjekte::Uygulama, "list of `Parca`"},
    {"indeks_hazirla", Kip::Asenkron, a_indeks_hazirla, Enjekte::Uygulama | Enjekte::Indeks, "text"},
    {"indeks_istatistik", Kip::Esz, a_indeks_istatistik, Enjekte::Uygulama, "text holding a JSON object"},
    {"indeks_obje_tazele", Kip::Asenkron, a_indeks_obje_tazele, Enjekte::Uygulama, "unsigned integer"},
    {"indeks_olustur", Kip::Asenkron, a_indeks_olustur, Enjekte::Uygulama, "text"},
    {"invalid_listesi", Kip::Asenkron, a_invalid_listesi, Enjekte::Uygulama, "JSON value"},
    {"islemli_oturumlar", Kip::Asenkron, a_islemli_oturumlar, Enjekte::Uygulama, "JSON value"},
    {"izleme_baslat", Kip::Asenkron, a_izleme_baslat, Enjekte::Uygulama, "JSON value (the monitor status object)"},
    {"izleme_durdur", Kip::Asenkron, a_izleme_durdur, Enjekte::Uygulama, "object of `baglanti`, `kaydediyor`"},
    {"izleme_durum", Kip::Esz, a_izleme_durum, Enjekte::Uygulama | Enjekte::IzlemeDurum, "object of `aktifler`, `kaydediyor`, `depo` (object of `ornek`, `satir`, `ilk`, `son`, `boyutBayt`), `lisans`, `butceMs`"},
    {"izleme_lisans", Kip::Esz, a_izleme_lisans, Enjekte::IzlemeDurum, "bool"},
    {"izleme_lisansli_sorgu", Kip::Asenkron, a_izleme_lisansli_sorgu, Enjekte::Uygulama, "JSON value"},
    {"izleme_ozet", Kip::Esz, a_izleme_ozet, Enjekte::Uygulama, "object of `ornek`, `dakika`, `aktifOrt`, `aktifTepe`, `sureOrtMs`, `siniflar`, `sqller`, `seri`, `siniflarSeri`, `oturumlar`, `canli`"},
    {"izleme_seri", Kip::Esz, a_izleme_seri, Enjekte::Uygulama, "object of `zaman`, `kovaSn`, `siniflar`, `aktif`, `bloklu`, `metrik`, `anlik`"},
    {"izleme_sql_metni", Kip::Asenkron, a_izleme_sql_metni, Enjekte::Uygulama, "JSON value"},
    {"izleme_temizle", Kip::Esz, a_izleme_temizle, Enjekte::Uygulama, "integer (deleted samples)"},
    {"izleme_top", Kip::Esz, a_izleme_top, Enjekte::Uygulama, "object of `ornek`, `bas`, `son`, `sqller`, `oturumlar`"},
    {"kaynak_ara", Kip::Esz, a_kaynak_ara, Enjekte::Uygulama | Enjekte::Indeks, "list of `KaynakEslesmesi`"},
    {"kaynak_ara_db", Kip::Asenkron, a_kaynak_ara_db, Enjekte::Uygulama, "list of `KaynakEslesmesi`"},
    {"kaynak_derle", Kip::Asenkron, a_kaynak_derle, Enjekte::Uygulama, "JSON value"},
    {"kaynak_getir", Kip::Asenkron, a_kaynak_getir, Enjekte::Uygulama, "`KaynakSonucu`"},
    {"kaynak_getir_taze", Kip::Asenkron, a_kaynak_getir_taze, Enjekte::Uygulama, "`KaynakSonucu`"},
    {"kolonlar_getir", Kip::Asenkron, a_kolonlar_getir, Enjekte::Uygulama, "JSON value"},
    {"log_oku", Kip::Esz, a_log_oku, Enjekte::Uygulama, "object of `yol`, `satirlar`"},
    {"magaza_indir", Kip::Asenkron, a_magaza_indir, Enjekte::Uygulama, "null"},
    {"magaza_katalog_getir", Kip::Asenkron, ARGSIZ, Enjekte::Hic, "list of `KatalogGirdisi`"},
    {"magaza_klasorde_goster", Kip::Asenkron, a_magaza_klasorde_goster, Enjekte::Uygulama, "null"},
    {"magaza_kur", Kip::Asenkron, a_magaza_kur, Enjekte::Uygulama, "null"},
    {"menu_madde_etkin", Kip::Esz, a_menu_madde_etkin, Enjekte::Uygulama, "null"},
    {"native_kisayollari_guncelle", Kip::Isleyicide, a_native_kisayollari_guncelle, Enjekte::Uygulama, "null"},
    {"nesne_var_mi", Kip::Asenkron, a_nesne_var_mi, Enjekte::Uygulama, "bool"},
    {"nls_ayarla", Kip::Esz, a_nls_ayarla, Enjekte::Hic, "null"},
    {"olcum_kaydet", Kip::Esz, a_olcum_kaydet, Enjekte::Uygulama, "null"},
    {"oracle_rpc", Kip::Asenkron, a_oracle_rpc, Enjekte::Uygulama, "JSON value"},
    {"oturum_sid_bul", Kip::Asenkron, a_oturum_sid_bul, Enjekte::Uygulama, "signed integer or null"},
    {"palet_ara", Kip::Isleyicide, a_palet_ara, Enjekte::Uygulama | Enjekte::Indeks | Enjekte::Palet, "list of `PaletSonucu`"},
    {"panel_menu_isaretle", Kip::Esz, a_panel_menu_isaretle, Enjekte::Uygulama, "null"},
    {"parametreler", Kip::Asenkron, a_parametreler, Enjekte::Uygulama, "JSON value"},
    {"plan_al", Kip::Asenkron, a_plan_al, Enjekte::Uygulama, "JSON value"},
    {"profil_kos", Kip::Asenkron, a_profil_kos, Enjekte::Uygulama, "JSON value"},
    {"profil_yetenek", Kip::Asenkron, a_profil_yetenek, Enjekte::Uygulama, "object of `hprof`, `tablolar`, `eksikler`"},
    {"rapor_ice_aktar_dosyasi_ac", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `ad`, `icerik` or null"},
    {"senkron_baslat", Kip::Asenkron, a_senkron_baslat, Enjekte::Uygulama, "JSON value"},
    {"sequence_getir", Kip::Asenkron, a_sequence_getir, Enjekte::Uygulama, "JSON value"},
    {"sql_detay", Kip::Asenkron, a_sql_detay, Enjekte::Uygulama, "JSON value"},
    {"sql_havuzda_ara", Kip::Asenkron, a_sql_havuzda_ara, Enjekte::Uygulama, "JSON value"},
    {"surucu_ayarla", Kip::Esz, a_surucu_ayarla, Enjekte::Hic, "null"},
    {"tablo_olcu", Kip::Asenkron, a_tablo_olcu, Enjekte::Uygulama, "JSON value"},
    {"tanim_bul", Kip::Esz, a_tanim_bul, Enjekte::Indeks, "list of object of `owner`, `tip`, `ad`"},
    {"tns_takma_adlar", Kip::Asenkron, a_tns_takma_adlar, Enjekte::Hic, "object of `dosya`, `girdiler`"},
    {"toplu_derle", Kip::Asenkron, a_toplu_derle, Enjekte::Uygulama, "JSON value"},
    {"tuning_kos", Kip::Asenkron, a_tuning_kos, Enjekte::Uygulama, "JSON value"},
    {"tuning_yetenek", Kip::Asenkron, a_tuning_yetenek, Enjekte::Uygulama, "`TuningYetenek`"},
    {"uzun_is_baslat", Kip::Asenkron, a_uzun_is_baslat, Enjekte::Uygulama, "signed integer"},
    {"uzun_is_denetle", Kip::Asenkron, a_uzun_is_denetle, Enjekte::Uygulama, "text"},
    {"uzun_is_iptal", Kip::Asenkron, a_uzun_is_iptal, Enjekte::Uygulama, "null"},
    {"uzun_is_sil", Kip::Asenkron, a_uzun_is_sil, Enjekte::Uygulama, "null"},
    {"uzun_is_sonuc", Kip::Asenkron, a_uzun_is_sonuc, Enjekte::Uygulama, "JSON value or null"},
    {"uzun_isler", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "list of `UzunIsKaydi`"},
    {"veri_dosyasi_ac", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `ad`, `icerikB64` or null"},
    {"veri_ice_aktar", Kip::Asenkron, a_veri_ice_aktar, Enjekte::Uygulama, "JSON value"},
    {"ws_calisma_plani", Kip::Asenkron, a_ws_calisma_plani, Enjekte::Uygulama, "text"},
    {"ws_calistir", Kip::Asenkron, a_ws_calistir, Enjekte::Uygulama, "JSON value"},
    {"ws_commit", Kip::Asenkron, a_ws_commit, Enjekte::Uygulama, "null"},
    {"ws_devam", Kip::Asenkron, a_ws_devam, Enjekte::Uygulama, "JSON value"},
    {"ws_iptal", Kip::Asenkron, a_ws_iptal, Enjekte::Uygulama, "JSON value"},
    {"ws_kapat", Kip::Asenkron, a_ws_kapat, Enjekte::Uygulama, "null"},
    {"ws_pencere_ac", Kip::Esz, a_ws_pencere_ac, Enjekte::Uygulama, "null"},
    {"ws_pencereleri_kapat", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "null"},
    {"ws_rollback", Kip::Asenkron, a_ws_rollback, Enjekte::Uygulama, "null"},
};

constexpr bool sirali_ve_tekil() {
  for (std::size_t i = 1; i < std::size(TABLO); ++i)
    if (!(TABLO[i - 1].ad < TABLO[i].ad)) return false;
  return true;
}
static_assert(sirali_ve_tekil(), "the command table must be sorted by name without repeats");
static_assert(std::size(TABLO) == 220);

}  // namespace

std::span<const KomutTanimi> komut_tablosu() noexcept { return TABLO; }

const KomutTanimi* komut_bul(std::string_view ad) noexcept {
  // No command name is shorter than 6 or longer than 29 bytes.
  if (ad.size() < 6 || ad.size() > 29) return nullptr;
  const auto it = std::lower_bound(std::begin(TABLO), std::end(TABLO), ad,
                                   [](const KomutTanimi& k, std::string_view a) { return k.ad < a; });
  if (it == std::end(TABLO) || it->ad != ad) return nullptr;
  return &*it;
}

}  // namespace tessaravondel_lib::ipc
