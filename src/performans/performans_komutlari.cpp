#include "performans/performans_komutlari.hpp"

#include "ipc/komut.hpp"
#include "cekirdek/kayit.hpp"
#include "izleme/izleme.hpp"
#include "performans/plan.hpp"
#include "performans/profil.hpp"
#include "performans/tuning.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

template <class T>
Sonuc<std::string> kayit_yaniti(Sonuc<T> r) {
  if (!r) return hata(std::move(r.error()));
  return json_metni(*r);
}

// The user's setting that the Diagnostics and Tuning Packs are licensed (izleme_lisans).
bool paket_lisansi(KomutBaglami& b) {
  const auto* d = b.app.durum_varsa<izleme::IzlemeDurum>();
  return d != nullptr && d->lisans.load();
}

constexpr ArgTanimi a_gercek_plan[] = {{"baglanti", ArgTuru::Metin}, {"sqlParcasi", ArgTuru::Metin}};
constexpr ArgTanimi a_plan_al[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_sql_detay[] = {{"baglanti", ArgTuru::Metin}, {"sqlId", ArgTuru::Metin}};
constexpr ArgTanimi a_sql_havuzda_ara[] = {{"baglanti", ArgTuru::Metin}, {"arama", ArgTuru::Metin}, {"offset", ArgTuru::I64}};
constexpr ArgTanimi a_profil_kos[] = {{"baglanti", ArgTuru::Metin}, {"blok", ArgTuru::Metin}};
constexpr ArgTanimi a_profil_yetenek[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_tuning_kos[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}, {"zamanLimitiSn", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_tuning_yetenek[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_ws_calisma_plani[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}, {"sql", ArgTuru::SecimliMetin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"gercek_plan", Kip::Asenkron, a_gercek_plan, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(performans::gercek_plan(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti,
                                            b.arg.metin("sqlParcasi")));
     }},
    {"plan_al", Kip::Asenkron, a_plan_al, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(performans::plan_al(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.metin("sql")));
     }},
    {"profil_kos", Kip::Asenkron, a_profil_kos, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(performans::profil_kos(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.metin("blok"),
                                           paket_lisansi(b)));
     }},
    {"profil_yetenek", Kip::Asenkron, a_profil_yetenek, Enjekte::Uygulama, "object of `hprof`, `tablolar`, `eksikler`",
     DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return kayit_yaniti(performans::profil_yetenek(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"sql_detay", Kip::Asenkron, a_sql_detay, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(performans::sql_detay(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.metin("sqlId")));
     }},
    {"sql_havuzda_ara", Kip::Asenkron, a_sql_havuzda_ara, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto arama = b.arg.metin("arama");
       return deger(performans::sql_havuzda_ara(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, arama,
                                                b.arg.i64("offset")));
     }},
    {"tuning_kos", Kip::Asenkron, a_tuning_kos, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto sql = b.arg.metin("sql");
       return deger(performans::tuning_kos(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, sql,
                                           b.arg.secimli_i64("zamanLimitiSn")));
     }},
    {"tuning_yetenek", Kip::Asenkron, a_tuning_yetenek, Enjekte::Uygulama, "`TuningYetenek`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return kayit_yaniti(performans::tuning_yetenek(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti"),
                                                      paket_lisansi(b)));
     }},
    {"ws_calisma_plani", Kip::Asenkron, a_ws_calisma_plani, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto ws = b.arg.i64("ws");
       const auto sql = b.arg.secimli_metin("sql");
       return dize(performans::ws_calisma_plani(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, ws,
                                                sql ? std::optional<std::string_view>(*sql) : std::nullopt));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> performans_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
