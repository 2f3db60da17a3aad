#include "izleme/izleme_komutlari.hpp"

#include "cekirdek/json.hpp"
#include "ipc/komut.hpp"
#include "izleme/izleme.hpp"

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

constexpr KomutTanimi SATIRLAR[] = {
    {"izleme_baslat", Kip::Asenkron, a_izleme_baslat, Enjekte::Uygulama, "JSON value (the monitor status object)"},
    {"izleme_durdur", Kip::Asenkron, a_izleme_durdur, Enjekte::Uygulama, "object of `baglanti`, `kaydediyor`"},
    {"izleme_durum", Kip::Esz, a_izleme_durum, Enjekte::Uygulama, "object of `aktifler`, `kaydediyor`, `depo` (object of `ornek`, `satir`, `ilk`, `son`, `boyutBayt`), `lisans`, `butceMs`", d_iz},
    // The permission flag for the diagnostics views: stored and answered back, nothing else.
    {"izleme_lisans", Kip::Esz, a_izleme_lisans, Enjekte::Hic, "bool", d_iz, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const bool acik = b.arg.mantiksal("acik");
       b.app.durum<izleme::IzlemeDurum>().tani_paketi_izinli.store(acik);
       return std::string(acik ? "true" : "false");
     }},
    {"izleme_lisansli_sorgu", Kip::Asenkron, a_izleme_lisansli_sorgu, Enjekte::Uygulama, "JSON value"},
    {"izleme_ozet", Kip::Esz, a_izleme_ozet, Enjekte::Uygulama, "object of `ornek`, `dakika`, `aktifOrt`, `aktifTepe`, `sureOrtMs`, `siniflar`, `sqller`, `seri`, `siniflarSeri`, `oturumlar`, `canli`"},
    {"izleme_seri", Kip::Esz, a_izleme_seri, Enjekte::Uygulama, "object of `zaman`, `kovaSn`, `siniflar`, `aktif`, `bloklu`, `metrik`, `anlik`"},
    {"izleme_sql_metni", Kip::Asenkron, a_izleme_sql_metni, Enjekte::Uygulama, "JSON value"},
    {"izleme_temizle", Kip::Esz, a_izleme_temizle, Enjekte::Uygulama, "integer (deleted samples)"},
    {"izleme_top", Kip::Esz, a_izleme_top, Enjekte::Uygulama, "object of `ornek`, `bas`, `son`, `sqller`, `oturumlar`"},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> izleme_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
