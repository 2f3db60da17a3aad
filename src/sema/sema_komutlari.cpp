#include "sema/sema_komutlari.hpp"

#include "ipc/komut.hpp"
#include "sema/denetim.hpp"
#include "sema/ifade.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_dba_eylem[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_ddl_calistir[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_nesne_var_mi[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}, {"ad", ArgTuru::Metin}, {"tip", ArgTuru::Metin}};

// The check decides before any session is touched; only the text it returns is sent.
Sonuc<std::string> denetle_ve_calistir(KomutBaglami& b, Sonuc<std::string> (*denetim)(std::string_view),
                                       std::string_view etiket) {
  const auto baglanti = b.arg.metin("baglanti");
  auto metin = denetim(b.arg.metin("sql"));
  if (!metin) return hata(std::move(metin.error()));
  return dize(sema::ifade_calistir_kaydet(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, etiket, *metin));
}

constexpr KomutTanimi SATIRLAR[] = {
    {"dba_eylem", Kip::Asenkron, a_dba_eylem, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return denetle_ve_calistir(b, sema::dba_eylem_denetimi, "dba_eylem"); }},
    {"ddl_calistir", Kip::Asenkron, a_ddl_calistir, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return denetle_ve_calistir(b, sema::tek_ifade_denetimi, "ddl_calistir"); }},
    {"nesne_var_mi", Kip::Asenkron, a_nesne_var_mi, Enjekte::Uygulama, "bool", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.secimli_metin("owner");
       const auto ad = b.arg.metin("ad");
       auto r =
           sema::nesne_var_mi_gorevi(b.app.durum<sidecar::SidecarDurum>(), baglanti, owner, ad, b.arg.metin("tip"));
       if (!r) return hata(std::move(r.error()));
       return std::string(*r ? "true" : "false");
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> sema_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
