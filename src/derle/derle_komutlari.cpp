#include "derle/derle_komutlari.hpp"

#include "derle/ayarlar.hpp"
#include "derle/kaynak_derle.hpp"
#include "derle/toplu.hpp"
#include "ipc/komut.hpp"
#include "katalog/indeks.hpp"
#include "katalog/senkron.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

sidecar::SidecarDurum& sidecar_durumu(KomutBaglami& b) { return b.app.durum<sidecar::SidecarDurum>(); }

constexpr ArgTanimi a_derleme_ayarla[] = {{"uyarilar", ArgTuru::Metin}, {"optimizasyon", ArgTuru::I64}, {"plscope", ArgTuru::Metin}, {"debugBilgisi", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_invalid_listesi[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_kaynak_derle[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}, {"kaynak", ArgTuru::Metin}};
constexpr ArgTanimi a_toplu_derle[] = {{"baglanti", ArgTuru::Metin}, {"objeler", ArgTuru::JsonListesi}};

constexpr KomutTanimi SATIRLAR[] = {
    {"derleme_ayarla", Kip::Esz, a_derleme_ayarla, Enjekte::Hic, "null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) {
       derle::DerlemeAyarlari a;
       a.uyarilar = b.arg.metin("uyarilar");
       a.optimizasyon = b.arg.i64("optimizasyon");
       a.plscope = b.arg.metin("plscope");
       a.debug_bilgisi = b.arg.secimli_mantiksal("debugBilgisi").value_or(false);
       return bos(derle::derleme_ayarla(std::move(a)));
     }},
    {"invalid_listesi", Kip::Asenkron, a_invalid_listesi, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(derle::invalid_listesi_gorevi(b.app, sidecar_durumu(b), baglanti, b.arg.secimli_metin("owner")));
     }},
    {"kaynak_derle", Kip::Asenkron, a_kaynak_derle, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       const auto tip = b.arg.metin("tip");
       const auto obje = b.arg.metin("obje");
       auto r = derle::kaynak_derle_gorevi(b.app, sidecar_durumu(b), b.app.durum<Indeks>(), baglanti, owner, tip, obje,
                                           b.arg.metin("kaynak"));
       // The git projects that track the object are brought up to date behind the answer.
       // A quoted name goes on as the dictionary's name, without its quotes.
       const auto tirnaksiz = [](std::string_view a) {
         return std::string(a.size() >= 2 && a.front() == '"' && a.back() == '"' ? a.substr(1, a.size() - 2) : a);
       };
       if (r) katalog::obje_teslim_et(b.app, std::string(baglanti), tirnaksiz(owner), std::string(tip), tirnaksiz(obje));
       return deger(std::move(r));
     }},
    {"toplu_derle", Kip::Asenkron, a_toplu_derle, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto objeler = b.arg.json_listesi("objeler");
       return deger(derle::toplu_derle_gorevi(b.app, sidecar_durumu(b), baglanti, Json(objeler)));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> derle_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
