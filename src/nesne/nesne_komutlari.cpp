#include "nesne/nesne_komutlari.hpp"


namespace tessaravondel_lib {

namespace {

using namespace ipc;

constexpr ArgTanimi a_ddl_al[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_ara_db[] = {{"baglanti", ArgTuru::Metin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_getir[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_getir_taze[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_kolonlar_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}, {"tablo", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"ddl_al", Kip::Asenkron, a_ddl_al, Enjekte::Uygulama, "JSON value"},
    {"kaynak_ara_db", Kip::Asenkron, a_kaynak_ara_db, Enjekte::Uygulama, "list of `KaynakEslesmesi`"},
    {"kaynak_getir", Kip::Asenkron, a_kaynak_getir, Enjekte::Uygulama, "`KaynakSonucu`"},
    {"kaynak_getir_taze", Kip::Asenkron, a_kaynak_getir_taze, Enjekte::Uygulama, "`KaynakSonucu`"},
    {"kolonlar_getir", Kip::Asenkron, a_kolonlar_getir, Enjekte::Uygulama, "JSON value"},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> nesne_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
