#include "eklentiler/eklentiler_komutlari.hpp"

#include "eklentiler/eklentiler.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;

constexpr ArgTanimi a_eklenti_baslat[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_cagri[] = {{"id", ArgTuru::Metin}, {"metod", ArgTuru::Metin}, {"params", ArgTuru::SecimliJson}};
constexpr ArgTanimi a_eklenti_durdur[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_geribildirim_gonder[] = {{"id", ArgTuru::Metin}, {"govde", ArgTuru::Json}};
constexpr ArgTanimi a_eklenti_kaldir[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_model_durumu[] = {{"id", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_model_indir[] = {{"id", ArgTuru::Metin}, {"url", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}, {"basliklar", ArgTuru::SecimliMetinHaritasi}};
constexpr ArgTanimi a_eklenti_model_indir_duraklat[] = {{"id", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}};
constexpr ArgTanimi a_magaza_indir[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_magaza_klasorde_goster[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_magaza_kur[] = {{"id", ArgTuru::Metin}};

constexpr DurumGereksinimi d_durum[] = {durum_gerekir<eklentiler::EklentilerDurum>("durum")};

constexpr KomutTanimi SATIRLAR[] = {
    {"eklenti_baslat", Kip::Esz, a_eklenti_baslat, Enjekte::Uygulama, "null", d_durum, Yer::Havuzda},
    {"eklenti_cagri", Kip::Esz, a_eklenti_cagri, Enjekte::Uygulama, "integer (request number)", d_durum, Yer::Havuzda},
    {"eklenti_durdur", Kip::Esz, a_eklenti_durdur, Enjekte::Hic, "null", d_durum},
    {"eklenti_geribildirim_gonder", Kip::Isleyicide, a_eklenti_geribildirim_gonder, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda},
    {"eklenti_kaldir", Kip::Esz, a_eklenti_kaldir, Enjekte::Uygulama, "null", d_durum},
    {"eklenti_listele", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "list of `EklentiManifest` objects, each with the added members `calisiyor`, `model_hazir`, `model_indiriliyor`, `model_duraklatilmis`", d_durum},
    {"eklenti_model_durumu", Kip::Asenkron, a_eklenti_model_durumu, Enjekte::Uygulama, "JSON value"},
    {"eklenti_model_indir", Kip::Esz, a_eklenti_model_indir, Enjekte::Uygulama, "null"},
    {"eklenti_model_indir_duraklat", Kip::Isleyicide, a_eklenti_model_indir_duraklat, Enjekte::Uygulama, "bool"},
    {"magaza_indir", Kip::Asenkron, a_magaza_indir, Enjekte::Uygulama, "null"},
    {"magaza_katalog_getir", Kip::Asenkron, ARGSIZ, Enjekte::Hic, "list of `KatalogGirdisi`"},
    {"magaza_klasorde_goster", Kip::Asenkron, a_magaza_klasorde_goster, Enjekte::Uygulama, "null"},
    {"magaza_kur", Kip::Asenkron, a_magaza_kur, Enjekte::Uygulama, "null"},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> eklentiler_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
