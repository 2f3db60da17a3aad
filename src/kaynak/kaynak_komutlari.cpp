#include "kaynak/kaynak_komutlari.hpp"

#include "ipc/komut.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_getir.hpp"
#include "kaynak/meta.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_aq_kuyruklar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_ddl_al[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_getir[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_getir_taze[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}};
constexpr ArgTanimi a_parametreler[] = {{"baglanti", ArgTuru::Metin}};

sidecar::SidecarDurum& sidecar_durumu(KomutBaglami& b) { return b.app.durum<sidecar::SidecarDurum>(); }

constexpr DurumGereksinimi d_sc[] = {durum_gerekir<sidecar::SidecarDurum>("sc")};
constexpr DurumGereksinimi d_ix_sc[] = {durum_gerekir<Indeks>("ix"), durum_gerekir<sidecar::SidecarDurum>("sc")};

Sonuc<std::string> kaynak_komutu(KomutBaglami& b, bool taze) {
  kaynak::KaynakIstegi i{.baglanti = b.arg.secimli_metin("baglanti"),
                         .owner = b.arg.metin("owner"),
                         .tip = b.arg.metin("tip"),
                         .obje = b.arg.metin("obje"),
                         .taze = taze};
  // The body already runs on the worker pool: the work runs here rather than on one more thread.
  auto r = kaynak::kaynak_getir_gorevi(b.app, sidecar_durumu(b), b.app.durum<Indeks>(), i);
  if (!r) return hata(std::move(r.error()));
  return json_metni(*r);
}

constexpr KomutTanimi SATIRLAR[] = {
    {"aq_kuyruklar", Kip::Asenkron, a_aq_kuyruklar, Enjekte::Uygulama, "JSON value", d_sc, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(kaynak::aq_kuyruklar_gorevi(b.app, sidecar_durumu(b), b.arg.metin("baglanti")));
     }},
    {"ddl_al", Kip::Asenkron, a_ddl_al, Enjekte::Uygulama, "JSON value", d_sc, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       const auto tip = b.arg.metin("tip");
       return deger(kaynak::ddl_al_gorevi(b.app, sidecar_durumu(b), baglanti, owner, tip, b.arg.metin("obje")));
     }},
    {"kaynak_getir", Kip::Asenkron, a_kaynak_getir, Enjekte::Uygulama, "`KaynakSonucu`", d_ix_sc, Yer::Havuzda,
     [](KomutBaglami& b) { return kaynak_komutu(b, false); }},
    {"kaynak_getir_taze", Kip::Asenkron, a_kaynak_getir_taze, Enjekte::Uygulama, "`KaynakSonucu`", d_ix_sc, Yer::Havuzda,
     [](KomutBaglami& b) { return kaynak_komutu(b, true); }},
    {"parametreler", Kip::Asenkron, a_parametreler, Enjekte::Uygulama, "JSON value", d_sc, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(kaynak::parametreler_gorevi(b.app, sidecar_durumu(b), b.arg.metin("baglanti")));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> kaynak_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
