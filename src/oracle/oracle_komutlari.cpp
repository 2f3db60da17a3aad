#include "oracle/oracle_komutlari.hpp"

#include "cekirdek/json.hpp"
#include "ipc/komut.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglanti_pencere.hpp"
#include "oracle/baglanti_tanim.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/gecis.hpp"
#include "oracle/surucu.hpp"
#include "oracle/tns.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

Sonuc<std::string> liste(Sonuc<std::vector<BaglantiTanim>> r) {
  if (!r) return hata(std::move(r.error()));
  return baglanti_tanimlari_yaz(*r);
}

constexpr ArgTanimi a_baglanti_ac[] = {{"ad", ArgTuru::Metin}, {"yeniSifre", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_baglanti_kapat[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_baglanti_kaydet[] = {kayit_argumani<BaglantiTanim>("tanim", "BaglantiTanim"), {"sifre", ArgTuru::SecimliMetin}, {"eskiAd", ArgTuru::SecimliMetin}, {"yeni", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_baglanti_pencere_ac[] = {{"istek", ArgTuru::Json}};
constexpr ArgTanimi a_baglanti_sifre_degistir[] = {{"ad", ArgTuru::Metin}, {"eskiSifre", ArgTuru::Metin}, {"yeniSifre", ArgTuru::Metin}};
constexpr ArgTanimi a_baglanti_sil[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_baglanti_test_et[] = {kayit_argumani<BaglantiTanim>("tanim", "BaglantiTanim"), {"sifre", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_nls_ayarla[] = {{"tarih", ArgTuru::Metin}, {"zaman", ArgTuru::Metin}};
constexpr ArgTanimi a_oracle_rpc[] = {{"metod", ArgTuru::Metin}, {"params", ArgTuru::Json}};
constexpr ArgTanimi a_surucu_ayarla[] = {{"modu", ArgTuru::Metin}, {"dizin", ArgTuru::Metin}};
constexpr ArgTanimi a_tns_takma_adlar[] = {{"yol", ArgTuru::SecimliMetin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"baglanti_ac", Kip::Asenkron, a_baglanti_ac, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("ad");
       return deger(baglanti_komutlari::baglanti_ac(b.app, ad, b.arg.secimli_gizli("yeniSifre")));
     }},
    {"baglanti_kapat", Kip::Asenkron, a_baglanti_kapat, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       baglanti_komutlari::baglanti_kapat(b.app, b.arg.metin("ad"));
       return std::string(NULL_METNI);
     }},
    // The credential store may wait on a locked keyring's prompt: on the pool, contract unchanged.
    {"baglanti_kaydet", Kip::Esz, a_baglanti_kaydet, Enjekte::Uygulama, "list of `BaglantiTanim`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       auto tanim = b.arg.kayit<BaglantiTanim>("tanim");
       auto sifre = b.arg.secimli_gizli("sifre");
       auto eski = b.arg.secimli_metin("eskiAd");
       const bool yeni = b.arg.secimli_mantiksal("yeni").value_or(false);
       return liste(baglantilar::baglanti_kaydet(b.app, std::move(tanim), std::move(sifre), std::move(eski), yeni));
     }},
    {"baglanti_listesi", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "list of `BaglantiTanim`", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) { return liste(baglantilar::baglanti_listesi(b.app)); }},
    {"baglanti_pencere_ac", Kip::Esz, a_baglanti_pencere_ac, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) { return bos(baglanti_pencere::baglanti_pencere_ac(b.app, b.arg.json("istek"))); }},
    {"baglanti_pencere_baslangic", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "JSON value (the stored request) or null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) { return deger(baglanti_pencere::baglanti_pencere_baslangic(b.app)); }},
    {"baglanti_sifre_degistir", Kip::Asenkron, a_baglanti_sifre_degistir, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("ad");
       auto eski = b.arg.gizli("eskiSifre");
       return bos(baglanti_komutlari::baglanti_sifre_degistir(b.app, ad, std::move(eski), b.arg.gizli("yeniSifre")));
     }},
    {"baglanti_sil", Kip::Esz, a_baglanti_sil, Enjekte::Uygulama, "list of `BaglantiTanim`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return liste(baglantilar::baglanti_sil(b.app, b.arg.metin("ad"))); }},
    {"baglanti_test_et", Kip::Asenkron, a_baglanti_test_et, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       auto tanim = b.arg.kayit<BaglantiTanim>("tanim");
       return deger(baglanti_komutlari::baglanti_test_et(b.app, std::move(tanim), b.arg.secimli_gizli("sifre")));
     }},
    {"nls_ayarla", Kip::Esz, a_nls_ayarla, Enjekte::Hic, "null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto tarih = b.arg.metin("tarih");
       nls_ayarla(std::move(tarih), b.arg.metin("zaman"));
       return std::string(NULL_METNI);
     }},
    {"oracle_rpc", Kip::Asenkron, a_oracle_rpc, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto metod = b.arg.metin("metod");
       return deger(gecis::oracle_rpc(b.app.durum<sidecar::SidecarDurum>(), Gunluk(b.app), metod, b.arg.json("params")));
     }},
    {"surucu_ayarla", Kip::Esz, a_surucu_ayarla, Enjekte::Hic, "null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto modu = b.arg.metin("modu");
       if (auto r = surucu_ayarla(modu, b.arg.metin("dizin")); !r) return hata(std::move(r.error()));
       return std::string(NULL_METNI);
     }},
    {"tns_takma_adlar", Kip::Asenkron, a_tns_takma_adlar, Enjekte::Hic, "object of `dosya`, `girdiler`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(tns::tns_takma_adlar(b.arg.secimli_metin("yol"))); }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> oracle_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
