#include "izleme/izleme_komutlari.hpp"

#include "cekirdek/json.hpp"
#include "ipc/komut.hpp"
#include "izleme/depo.hpp"
#include "izleme/izleme.hpp"
#include "izleme/paket.hpp"
#include "izleme/raporlar.hpp"
#include "izleme/yonetim.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_izleme_baslat[] = {{"baglanti", ArgTuru::Metin}, {"aralikSn", ArgTuru::SecimliU64}, {"saklamaGun", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_izleme_durdur[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_izleme_durum[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_izleme_lisans[] = {{"acik", ArgTuru::Bool}};
constexpr ArgTanimi a_izleme_lisansli_sorgu[] = {{"baglanti", ArgTuru::Metin}, {"tur", ArgTuru::Metin}};
constexpr ArgTanimi a_izleme_ozet[] = {{"baglanti", ArgTuru::Metin}, {"dakika", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_izleme_seri[] = {{"baglanti", ArgTuru::Metin}, {"dakika", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_izleme_sql_metni[] = {{"baglanti", ArgTuru::Metin}, {"sqlIdler", ArgTuru::MetinListesi}};
constexpr ArgTanimi a_izleme_temizle[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_izleme_top[] = {{"baglanti", ArgTuru::Metin}, {"bas", ArgTuru::I64}, {"son", ArgTuru::I64}};

constexpr DurumGereksinimi d_iz[] = {durum_gerekir<izleme::IzlemeDurum>("iz")};
constexpr DurumGereksinimi d_iz_sc[] = {durum_gerekir<izleme::IzlemeDurum>("iz"),
                                        durum_gerekir<sidecar::SidecarDurum>("sidecar")};

Sonuc<std::filesystem::path> depo_yolu(KomutBaglami& b) { return izleme::telemetri_yolu(VeriDizini(b.app)); }

// The five readers of the store run on the pool: a week-long series reads millions of rows, and
// no other synchronous call should wait behind it on the serial worker. They keep their mode and
// their contract.
constexpr KomutTanimi SATIRLAR[] = {
    {"izleme_baslat", Kip::Asenkron, a_izleme_baslat, Enjekte::Uygulama, "JSON value (the monitor status object)", d_iz_sc,
     Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto aralik = b.arg.secimli_u64("aralikSn");
       return deger(izleme::izleme_baslat(b.app, baglanti, aralik, b.arg.secimli_i64("saklamaGun")));
     }},
    {"izleme_durdur", Kip::Asenkron, a_izleme_durdur, Enjekte::Uygulama, "object of `baglanti`, `kaydediyor`", d_iz_sc,
     Yer::Havuzda,
     [](KomutBaglami& b) { return deger(Sonuc<Json>(izleme::izleme_durdur(b.app, b.arg.metin("baglanti")))); }},
    {"izleme_durum", Kip::Esz, a_izleme_durum, Enjekte::Uygulama, "object of `aktifler`, `kaydediyor`, `depo` (object of `ornek`, `satir`, `ilk`, `son`, `boyutBayt`), `lisans`, `butceMs`", d_iz,
     Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.secimli_metin("baglanti");
       auto yol = depo_yolu(b);
       if (!yol) return hata(std::move(yol.error()));
       return deger(Sonuc<Json>(izleme::izleme_durum(b.app.durum<izleme::IzlemeDurum>(), *yol, baglanti)));
     }},
    // The switch for the licensed diagnostics views: stored and answered back, nothing else.
    {"izleme_lisans", Kip::Esz, a_izleme_lisans, Enjekte::Hic, "bool", d_iz, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const bool acik = b.arg.mantiksal("acik");
       b.app.durum<izleme::IzlemeDurum>().lisans.store(acik);
       return std::string(acik ? "true" : "false");
     }},
    {"izleme_lisansli_sorgu", Kip::Asenkron, a_izleme_lisansli_sorgu, Enjekte::Uygulama, "JSON value", d_iz_sc,
     Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto tur = b.arg.metin("tur");
       const bool lisans = b.app.durum<izleme::IzlemeDurum>().lisans.load();
       return deger(izleme::izleme_lisansli_sorgu(b.app, b.app.durum<sidecar::SidecarDurum>(), lisans, baglanti, tur));
     }},
    {"izleme_ozet", Kip::Esz, a_izleme_ozet, Enjekte::Uygulama, "object of `ornek`, `dakika`, `aktifOrt`, `aktifTepe`, `sureOrtMs`, `siniflar`, `sqller`, `seri`, `siniflarSeri`, `oturumlar`, `canli`",
     DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       const auto dakika = b.arg.secimli_i64("dakika");
       auto yol = depo_yolu(b);
       if (!yol) return hata(std::move(yol.error()));
       return deger(izleme::izleme_ozet(*yol, baglanti, dakika, izleme::simdi_epoch_sn()));
     }},
    {"izleme_seri", Kip::Esz, a_izleme_seri, Enjekte::Uygulama, "object of `zaman`, `kovaSn`, `siniflar`, `aktif`, `bloklu`, `metrik`, `anlik`",
     DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       const auto dakika = b.arg.secimli_i64("dakika");
       auto yol = depo_yolu(b);
       if (!yol) return hata(std::move(yol.error()));
       return deger(izleme::izleme_seri(*yol, baglanti, dakika, izleme::simdi_epoch_sn()));
     }},
    {"izleme_sql_metni", Kip::Asenkron, a_izleme_sql_metni, Enjekte::Uygulama, "JSON value", d_iz_sc, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto idler = b.arg.metin_listesi("sqlIdler");
       return deger(izleme::izleme_sql_metni(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, idler));
     }},
    {"izleme_temizle", Kip::Esz, a_izleme_temizle, Enjekte::Uygulama, "integer (deleted samples)", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.secimli_metin("baglanti");
       auto yol = depo_yolu(b);
       if (!yol) return hata(std::move(yol.error()));
       auto n = izleme::izleme_temizle(*yol, baglanti);
       if (!n) return hata(std::move(n.error()));
       return std::to_string(*n);
     }},
    {"izleme_top", Kip::Esz, a_izleme_top, Enjekte::Uygulama, "object of `ornek`, `bas`, `son`, `sqller`, `oturumlar`",
     DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       const auto bas = b.arg.i64("bas");
       const auto son = b.arg.i64("son");
       auto yol = depo_yolu(b);
       if (!yol) return hata(std::move(yol.error()));
       return deger(izleme::izleme_top(*yol, baglanti, bas, son));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> izleme_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
