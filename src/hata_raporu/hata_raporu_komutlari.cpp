#include "hata_raporu/hata_raporu_komutlari.hpp"

#include "cekirdek/json.hpp"
#include "ipc/komut.hpp"
#include "hata_raporu/ekran_goruntusu.hpp"
#include "hata_raporu/rapor_gonder.hpp"
#include "hata_raporu/rapor_kayitlari.hpp"
#include "hata_raporu/rapor_paketi.hpp"
#include "hata_raporu/rapor_parcalari.hpp"
#include "kabuk/gunluk.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_hata_raporu_gonder[] = {kayit_argumani<Form>("form", "Form"), kayit_listesi_argumani<Parca>("parcalar", "Parca")};
constexpr ArgTanimi a_hata_raporu_kaydet[] = {kayit_argumani<Form>("form", "Form"), kayit_listesi_argumani<Parca>("parcalar", "Parca")};
constexpr ArgTanimi a_hata_raporu_topla[] = {kayit_argumani<ToplaGirdi>("girdi", "ToplaGirdi")};
constexpr ArgTanimi a_log_oku[] = {{"satirSayisi", ArgTuru::SecimliUsize}};
constexpr ArgTanimi a_olcum_kaydet[] = {{"olay", ArgTuru::Metin}, {"sureMs", ArgTuru::F64}, {"detay", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"ekran_goruntusu", Kip::Asenkron, ARGSIZ, Enjekte::WebGorunum, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return dize(ekran_goruntusu(b.app, b.pencere_etiketi)); }},
    {"hata_raporu_gonder", Kip::Asenkron, a_hata_raporu_gonder, Enjekte::Uygulama, "`GonderimSonucu`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto form = b.arg.kayit<Form>("form");
       const auto parcalar = b.arg.kayit<std::vector<Parca>>("parcalar");
       auto s = hata_raporu_gonder(b.app, form, parcalar, rapor_sunucusu());
       if (!s) return hata(rapor_hata_metni(s.error()));
       return yanit_gonderim_sonucu(s->id, s->boyut);
     }},
    {"hata_raporu_kaydet", Kip::Asenkron, a_hata_raporu_kaydet, Enjekte::Uygulama, "text or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto form = b.arg.kayit<Form>("form");
       const auto parcalar = b.arg.kayit<std::vector<Parca>>("parcalar");
       auto yol = hata_raporu_kaydet(b.app, form, parcalar);
       if (!yol) return hata(rapor_hata_metni(yol.error()));
       if (!*yol) return std::string(NULL_METNI);
       return dize(std::move(**yol));
     }},
    {"hata_raporu_topla", Kip::Asenkron, a_hata_raporu_topla, Enjekte::Uygulama, "list of `Parca`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto girdi = b.arg.kayit<ToplaGirdi>("girdi");
       auto klasor = Gunluk(b.app).klasor();
       const auto parcalar = rapor_parcalarini_topla(klasor ? std::optional(*klasor) : std::nullopt, sistem_bilgisi(),
                                                     std::move(girdi));
       std::string c;
       c.reserve(128);
       json_parca_listesi_yaz(c, parcalar);
       return c;
     }},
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
