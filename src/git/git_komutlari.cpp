#include "git/git_komutlari.hpp"

#include "katalog/indeks.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;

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

constexpr DurumGereksinimi d_st[] = {durum_gerekir<Indeks>("st")};

constexpr KomutTanimi SATIRLAR[] = {
    {"git_anahtar_sec", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text or null"},
    // The credential store may wait on a locked keyring's prompt: on the pool, contract unchanged.
    {"git_auth_sifre_kaydet", Kip::Esz, a_git_auth_sifre_kaydet, Enjekte::Hic, "null", DURUMSUZ, Yer::Havuzda},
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
    {"git_izlenen_ara", Kip::Esz, a_git_izlenen_ara, Enjekte::Uygulama, "list of `AramaSonucu`", d_st},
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
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> git_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
