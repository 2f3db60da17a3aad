#include "nesne/nesne_komutlari.hpp"


namespace tessaravondel_lib {

namespace {

using namespace ipc;

constexpr ArgTanimi a_describe_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_sequence_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"describe_getir", Kip::Asenkron, a_describe_getir, Enjekte::Uygulama, "JSON value"},
    {"sequence_getir", Kip::Asenkron, a_sequence_getir, Enjekte::Uygulama, "JSON value"},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> nesne_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
