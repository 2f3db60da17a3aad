#include "hata_raporu/hata_raporu_komutlari.hpp"

#include "cekirdek/json.hpp"
#include "ipc/komut.hpp"
#include "hata_raporu/ekran_goruntusu.hpp"
#include "kabuk/gunluk.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_hata_raporu_gonder[] = {{"form", ArgTuru::Kayit, "Form"}, {"parcalar", ArgTuru::KayitListesi, "Parca"}};
constexpr ArgTanimi a_hata_raporu_kaydet[] = {{"form", ArgTuru::Kayit, "Form"}, {"parcalar", ArgTuru::KayitListesi, "Parca"}};
constexpr ArgTanimi a_hata_raporu_topla[] = {{"girdi", ArgTuru::Kayit, "ToplaGirdi"}};
constexpr ArgTanimi a_log_oku[] = {{"satirSayisi", ArgTuru::SecimliUsize}};
constexpr ArgTanimi a_olcum_kaydet[] = {{"olay", ArgTuru::Metin}, {"sureMs", ArgTuru::F64}, {"detay", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"ekran_goruntusu", Kip::Asenkron, ARGSIZ, Enjekte::WebGorunum, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return dize(ekran_goruntusu(b.app, b.pencere_etiketi)); }},
    {"hata_raporu_gonder", Kip::Asenkron, a_hata_raporu_gonder, Enjekte::Uygulama, "`GonderimSonucu`"},
    {"hata_raporu_kaydet", Kip::Asenkron, a_hata_raporu_kaydet, Enjekte::Uygulama, "text or null"},
    {"hata_raporu_topla", Kip::Asenkron, a_hata_raporu_topla, Enjekte::Uygulama, "list of `Parca`"},
    {"log_oku", Kip::Esz, a_log_oku, Enjekte::Uygulama, "object of `yol`, `satirlar`", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) {
       const auto n = b.arg.secimli_u64("satirSayisi");
       return deger(log_oku(b.app, n ? std::optional<std::size_t>(static_cast<std::size_t>(*n)) : std::nullopt));
     }},
    {"olcum_kaydet", Kip::Esz, a_olcum_kaydet, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) {
       const auto olay = b.arg.metin("olay");
       const double sure = b.arg.f64("sureMs");
       return deger(olcum_kaydet(b.app, olay, sure, b.arg.metin("detay")));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> hata_raporu_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
