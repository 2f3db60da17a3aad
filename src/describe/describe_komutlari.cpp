#include "describe/describe_komutlari.hpp"

#include "describe/describe_gorevi.hpp"
#include "describe/sequence.hpp"
#include "ipc/komut.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_describe_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_sequence_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"describe_getir", Kip::Asenkron, a_describe_getir, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       return deger(describe::describe_gorevi(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, owner, b.arg.metin("ad")));
     }},
    {"sequence_getir", Kip::Asenkron, a_sequence_getir, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       return deger(describe::sequence_gorevi(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, owner, b.arg.metin("ad")));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> describe_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
