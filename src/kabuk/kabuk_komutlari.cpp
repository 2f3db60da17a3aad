#include "kabuk/kabuk_komutlari.hpp"

#include "cekirdek/json.hpp"
#include "ipc/komut.hpp"
#include "kabuk/dil.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/ek_pencere.hpp"
#include "kabuk/kalici.hpp"
#include "kabuk/veri_dizini.hpp"
#include "kabuk/menu.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_dil_ayarla[] = {{"dil", ArgTuru::Metin}};
constexpr ArgTanimi a_dosya_kaydet[] = {{"icerik", ArgTuru::Metin}, {"yol", ArgTuru::SecimliMetin}, {"onerilenAd", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_dosya_kaydet_ikili[] = {{"icerikB64", ArgTuru::Metin}, {"onerilenAd", ArgTuru::Metin}};
constexpr ArgTanimi a_dosya_parcali_ac[] = {{"onerilenAd", ArgTuru::Metin}};
constexpr ArgTanimi a_dosya_parcali_no[] = {{"no", ArgTuru::I64}};
constexpr ArgTanimi a_dosya_parcali_yaz[] = {{"no", ArgTuru::I64}, {"parcaB64", ArgTuru::Metin}};
constexpr ArgTanimi a_dosya_yolu_sor[] = {{"onerilenAd", ArgTuru::Metin}};
constexpr ArgTanimi a_ek_pencere_ac[] = {{"etiket", ArgTuru::Metin}, {"istek", ArgTuru::Json}};
constexpr ArgTanimi a_kalici_oku[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_kalici_yaz[] = {{"ad", ArgTuru::Metin}, {"deger", ArgTuru::Json}};
constexpr ArgTanimi a_menu_madde_etkin[] = {{"id", ArgTuru::Metin}, {"etkin", ArgTuru::Bool}};
constexpr ArgTanimi a_native_kisayollari_guncelle[] = {{"harita", ArgTuru::MetinHaritasi}};
constexpr ArgTanimi a_panel_menu_isaretle[] = {{"id", ArgTuru::Metin}, {"acik", ArgTuru::Bool}};
constexpr ArgTanimi a_ws_pencere_ac[] = {{"wsId", ArgTuru::I64}, {"baslik", ArgTuru::Metin}, {"istek", ArgTuru::Json}};

constexpr DurumGereksinimi d_durum[] = {durum_gerekir<dosya::BekleyenDosyalar>("durum")};
constexpr DurumGereksinimi d_kalici[] = {durum_gerekir<kalici::KaliciDurum>("kalici")};

// Hands the value to the writer; the call is answered once the value is on the disk. Without a
// call to answer later (a body called directly) the value is written before this returns.
Sonuc<std::string> kalici_yaz(KomutBaglami& b) {
  const auto ad = b.arg.metin("ad");
  auto yol = kalici::dosya_yolu(b.app, ad);
  if (!yol) return hata(std::move(yol.error()));
  auto metin = kalici::kalici_metni(ad, b.arg.json("deger"));
  if (!metin) return hata(std::move(metin.error()));
  auto& durum = b.app.durum<kalici::KaliciDurum>();
  if (!b.yanit) {
    Sonuc<void> sonuc;
    durum.yaz(*yol, std::move(*metin), [&sonuc](Sonuc<void> r) { sonuc = std::move(r); }, [](std::function<void()> f) { f(); });
    return bos(std::move(sonuc));
  }
  auto yanit = std::make_shared<cerceve::Yanitlayici>(std::move(*b.yanit));
  durum.yaz(
      *yol, std::move(*metin),
      [yanit](Sonuc<void> r) {
        if (r) yanit->basari(std::string(NULL_METNI));
        else yanit->hata(r.error());
      },
      [app = b.app](std::function<void()> f) { app.engelleyen_is(std::move(f)); });
  // Answered by the writer; what is returned here is not sent.
  return std::string(NULL_METNI);
}

constexpr KomutTanimi SATIRLAR[] = {
    {"ana_pencereyi_one_getir", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) { return bos(ek_pencere::ana_pencereyi_one_getir(b.app)); }},
    {"baglanti_ice_aktar_dosyasi_ac", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `ad`, `icerik` or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(dosya::baglanti_ice_aktar_dosyasi_ac(b.app)); }},
    {"bekleyen_dosyalari_al", Kip::Esz, ARGSIZ, Enjekte::Hic, "list of objects, each of `yol`, `ad`, `icerik` or of `yol`, `ad`, `hata`", d_durum, Yer::Sirada,
     [](KomutBaglami& b) {
       return deger_json_metni(dosya::bekleyen_dosyalari_al(b.app.durum<dosya::BekleyenDosyalar>()));
     }},
    {"dil_ayarla", Kip::Esz, a_dil_ayarla, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) { return bos(dil_ayarla(b.app, b.arg.metin("dil"))); }},
    {"dosya_ac", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `ad`, `icerik` or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(dosya::dosya_ac(b.app)); }},
    {"dosya_kaydet", Kip::Asenkron, a_dosya_kaydet, Enjekte::Uygulama, "object of `yol`, `ad` or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto icerik = b.arg.metin("icerik");
       const auto yol = b.arg.secimli_metin("yol");
       const auto ad = b.arg.secimli_metin("onerilenAd");
       return deger(dosya::dosya_kaydet(b.app, icerik, yol, ad));
     }},
    {"dosya_kaydet_ikili", Kip::Asenkron, a_dosya_kaydet_ikili, Enjekte::Uygulama, "object of `yol`, `ad` or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto icerik = b.arg.metin("icerikB64");
       const auto ad = b.arg.metin("onerilenAd");
       return deger(dosya::dosya_kaydet_ikili(b.app, icerik, ad));
     }},
    {"dosya_parcali_ac", Kip::Asenkron, a_dosya_parcali_ac, Enjekte::Uygulama, "object of `no`, `yol`, `ad` or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(dosya::dosya_parcali_ac(b.app, b.arg.metin("onerilenAd"))); }},
    {"dosya_parcali_bitir", Kip::Asenkron, a_dosya_parcali_no, Enjekte::Hic, "object of `yol`, `ad`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(dosya::dosya_parcali_bitir(b.arg.i64("no"))); }},
    {"dosya_parcali_iptal", Kip::Asenkron, a_dosya_parcali_no, Enjekte::Hic, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       dosya::dosya_parcali_iptal(b.arg.i64("no"));
       return bos({});
     }},
    {"dosya_parcali_yaz", Kip::Asenkron, a_dosya_parcali_yaz, Enjekte::Hic, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto no = b.arg.i64("no");
       return bos(dosya::dosya_parcali_yaz(no, b.arg.metin("parcaB64")));
     }},
    {"dosya_yolu_sor", Kip::Asenkron, a_dosya_yolu_sor, Enjekte::Uygulama, "text or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(dosya::dosya_yolu_sor(b.app, b.arg.metin("onerilenAd"))); }},
    {"ek_pencere_ac", Kip::Esz, a_ek_pencere_ac, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) {
       const auto etiket = b.arg.metin("etiket");
       return bos(ek_pencere::ek_pencere_ac(b.app, etiket, b.arg.json("istek")));
     }},
    {"ek_pencere_baslangic", Kip::Esz, ARGSIZ, Enjekte::Uygulama | Enjekte::Pencere, "JSON value (the stored request) or null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) { return deger(ek_pencere::ek_pencere_baslangic(b.app, b.pencere_etiketi)); }},
    {"kalici_oku", Kip::Esz, a_kalici_oku, Enjekte::Uygulama, "text or null", d_kalici, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto yol = kalici::dosya_yolu(b.app, b.arg.metin("ad"));
       if (!yol) return hata(std::move(yol.error()));
       auto r = b.app.durum<kalici::KaliciDurum>().oku(*yol);
       if (!r) return hata(std::move(r.error()));
       if (!*r) return std::string(NULL_METNI);
       return dize(std::move(**r));
     }},
    {"kalici_yaz", Kip::Esz, a_kalici_yaz, Enjekte::Uygulama, "null", d_kalici, Yer::Sirada, kalici_yaz},
    {"menu_madde_etkin", Kip::Esz, a_menu_madde_etkin, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) {
       const auto id = b.arg.metin("id");
       return bos(menu::menu_madde_etkin(b.app, id, b.arg.mantiksal("etkin")));
     }},
    {"native_kisayollari_guncelle", Kip::Isleyicide, a_native_kisayollari_guncelle, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) { return bos(menu::native_kisayollari_guncelle(b.app, b.arg.metin_haritasi("harita"))); }},
    {"panel_menu_isaretle", Kip::Esz, a_panel_menu_isaretle, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) {
       const auto id = b.arg.metin("id");
       return bos(menu::panel_menu_isaretle(b.app, id, b.arg.mantiksal("acik")));
     }},
    {"rapor_ice_aktar_dosyasi_ac", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `ad`, `icerik` or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(dosya::rapor_ice_aktar_dosyasi_ac(b.app)); }},
    {"veri_dosyasi_ac", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `ad`, `icerikB64` or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(dosya::veri_dosyasi_ac(b.app)); }},
    {"ws_pencere_ac", Kip::Esz, a_ws_pencere_ac, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) {
       const auto ws = b.arg.i64("wsId");
       const auto baslik = b.arg.metin("baslik");
       return bos(ek_pencere::ws_pencere_ac(b.app, ws, baslik, b.arg.json("istek")));
     }},
    {"ws_pencereleri_kapat", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) { return bos(ek_pencere::ws_pencereleri_kapat(b.app)); }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> kabuk_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
