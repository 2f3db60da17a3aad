#include "performans/performans_komutlari.hpp"


namespace tessaravondel_lib {

namespace {

using namespace ipc;

constexpr ArgTanimi a_gercek_plan[] = {{"baglanti", ArgTuru::Metin}, {"sqlParcasi", ArgTuru::Metin}};
constexpr ArgTanimi a_plan_al[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_profil_kos[] = {{"baglanti", ArgTuru::Metin}, {"blok", ArgTuru::Metin}};
constexpr ArgTanimi a_profil_yetenek[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_tuning_kos[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}, {"zamanLimitiSn", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_tuning_yetenek[] = {{"baglanti", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"gercek_plan", Kip::Asenkron, a_gercek_plan, Enjekte::Uygulama, "JSON value"},
    {"plan_al", Kip::Asenkron, a_plan_al, Enjekte::Uygulama, "JSON value"},
    {"profil_kos", Kip::Asenkron, a_profil_kos, Enjekte::Uygulama, "JSON value"},
    {"profil_yetenek", Kip::Asenkron, a_profil_yetenek, Enjekte::Uygulama, "object of `hprof`, `tablolar`, `eksikler`"},
    {"tuning_kos", Kip::Asenkron, a_tuning_kos, Enjekte::Uygulama, "JSON value"},
    {"tuning_yetenek", Kip::Asenkron, a_tuning_yetenek, Enjekte::Uygulama, "`TuningYetenek`"},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> performans_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
