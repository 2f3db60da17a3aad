// The bodies bound to the command table: one line per command, each a thin adapter from the
// arguments the table read to the body of the module that owns the command, and from its result
// to the reply text. A command of the table without a line here is answered as unknown.
#include <algorithm>

#include "cekirdek/json.hpp"
#include "hata_raporu/ekran_goruntusu.hpp"
#include "ipc/komut.hpp"
#include "izleme/izleme.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/dil.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/ek_pencere.hpp"
#include "kabuk/menu.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglanti_pencere.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/gecis.hpp"
#include "oracle/surucu.hpp"
#include "oracle/tns.hpp"
#include "worksheet/gecmis.hpp"
#include "worksheet/uzun_is.hpp"
#include "worksheet/veri.hpp"
#include "worksheet/worksheet.hpp"

namespace tessaravondel_lib::ipc {

namespace {

Sonuc<std::string> bos(Sonuc<void> r) {
  if (!r) return hata(std::move(r.error()));
  return std::string(NULL_METNI);
}

Sonuc<std::string> dize(Sonuc<std::string> r) {
  if (!r) return r;
  std::string s;
  json_dize_yaz(s, *r);
  return s;
}

Sonuc<std::string> deger(Sonuc<Json> r) {
  if (!r) return hata(std::move(r.error()));
  return deger_json_metni(*r);
}

Sonuc<std::string> liste(Sonuc<std::vector<BaglantiTanim>> r) {
  if (!r) return hata(std::move(r.error()));
  return baglanti_tanimlari_yaz(*r);
}

constexpr GovdeBagi GOVDELER[] = {
    {"ana_pencereyi_one_getir", [](KomutBaglami& b) { return bos(ek_pencere::ana_pencereyi_one_getir(b.app)); }},
    {"baglanti_ac",
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("ad");
       return deger(baglanti_komutlari::baglanti_ac(b.app, ad, b.arg.secimli_metin("yeniSifre")));
     }},
    {"baglanti_ice_aktar_dosyasi_ac", [](KomutBaglami& b) { return deger(dosya::baglanti_ice_aktar_dosyasi_ac(b.app)); }},
    {"baglanti_kapat",
     [](KomutBaglami& b) -> Sonuc<std::string> {
       baglanti_komutlari::baglanti_kapat(b.app, b.arg.metin("ad"));
       return std::string(NULL_METNI);
     }},
    {"baglanti_kaydet",
     [](KomutBaglami& b) {
       auto tanim = b.arg.kayit<BaglantiTanim>("tanim");
       auto sifre = b.arg.secimli_metin("sifre");
       auto eski = b.arg.secimli_metin("eskiAd");
       const bool yeni = b.arg.secimli_mantiksal("yeni").value_or(false);
       return liste(baglantilar::baglanti_kaydet(b.app, std::move(tanim), std::move(sifre), std::move(eski), yeni));
     }},
    {"baglanti_listesi", [](KomutBaglami& b) { return liste(baglantilar::baglanti_listesi(b.app)); }},
    {"baglanti_pencere_ac",
     [](KomutBaglami& b) { return bos(baglanti_pencere::baglanti_pencere_ac(b.app, b.arg.json("istek"))); }},
    {"baglanti_pencere_baslangic",
     [](KomutBaglami& b) { return deger(baglanti_pencere::baglanti_pencere_baslangic(b.app)); }},
    {"baglanti_sifre_degistir",
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("ad");
       auto eski = b.arg.metin("eskiSifre");
       return bos(baglanti_komutlari::baglanti_sifre_degistir(b.app, ad, std::move(eski), b.arg.metin("yeniSifre")));
     }},
    {"baglanti_sil", [](KomutBaglami& b) { return liste(baglantilar::baglanti_sil(b.app, b.arg.metin("ad"))); }},
    {"baglanti_test_et",
     [](KomutBaglami& b) {
       auto tanim = b.arg.kayit<BaglantiTanim>("tanim");
       return deger(baglanti_komutlari::baglanti_test_et(b.app, std::move(tanim), b.arg.secimli_metin("sifre")));
     }},
    {"bekleyen_dosyalari_al",
     [](KomutBaglami& b) {
       return deger_json_metni(dosya::bekleyen_dosyalari_al(b.app.durum<dosya::BekleyenDosyalar>()));
     }},
    {"dil_ayarla", [](KomutBaglami& b) { return bos(dil_ayarla(b.app, b.arg.metin("dil"))); }},
    {"dosya_ac", [](KomutBaglami& b) { return deger(dosya::dosya_ac(b.app)); }},
    {"dosya_kaydet",
     [](KomutBaglami& b) {
       const auto icerik = b.arg.metin("icerik");
       const auto yol = b.arg.secimli_metin("yol");
       const auto ad = b.arg.secimli_metin("onerilenAd");
       return deger(dosya::dosya_kaydet(b.app, icerik, yol, ad));
     }},
    {"dosya_kaydet_ikili",
     [](KomutBaglami& b) {
       const auto icerik = b.arg.metin("icerikB64");
       const auto ad = b.arg.metin("onerilenAd");
       return deger(dosya::dosya_kaydet_ikili(b.app, icerik, ad));
     }},
    {"dosya_yolu_sor", [](KomutBaglami& b) { return deger(dosya::dosya_yolu_sor(b.app, b.arg.metin("onerilenAd"))); }},
    {"ek_pencere_ac",
     [](KomutBaglami& b) {
       const auto etiket = b.arg.metin("etiket");
       return bos(ek_pencere::ek_pencere_ac(b.app, etiket, b.arg.json("istek")));
     }},
    {"ek_pencere_baslangic", [](KomutBaglami& b) { return deger(ek_pencere::ek_pencere_baslangic(b.app, b.pencere_etiketi)); }},
    {"ekran_goruntusu", [](KomutBaglami& b) { return dize(ekran_goruntusu(b.app, b.pencere_etiketi)); }},
    // The permission flag for the diagnostics views: stored and answered back, nothing else.
    {"gecmis_listesi",
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto aranan = b.arg.secimli_metin("aranan");
       return gecmis::gecmis_listesi_metni(b.app, baglanti,
                                           aranan ? std::optional<std::string_view>(*aranan) : std::nullopt);
     }},
    {"gecmis_temizle", [](KomutBaglami& b) { return bos(gecmis::gecmis_temizle(b.app, b.arg.metin("baglanti"))); }},
    {"islemli_oturumlar", [](KomutBaglami& b) { return deger(worksheet::islemli_oturumlar(b.app, b.arg.metin("onek"))); }},
    {"izleme_lisans",
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const bool acik = b.arg.mantiksal("acik");
       b.app.durum<izleme::IzlemeDurum>().tani_paketi_izinli.store(acik);
       return std::string(acik ? "true" : "false");
     }},
    {"log_oku",
     [](KomutBaglami& b) {
       const auto n = b.arg.secimli_u64("satirSayisi");
       return deger(log_oku(b.app, n ? std::optional<std::size_t>(static_cast<std::size_t>(*n)) : std::nullopt));
     }},
    {"menu_madde_etkin",
     [](KomutBaglami& b) {
       const auto id = b.arg.metin("id");
       return bos(menu::menu_madde_etkin(b.app, id, b.arg.mantiksal("etkin")));
     }},
    {"native_kisayollari_guncelle",
     [](KomutBaglami& b) { return bos(menu::native_kisayollari_guncelle(b.app, b.arg.metin_haritasi("harita"))); }},
    {"nls_ayarla",
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto tarih = b.arg.metin("tarih");
       nls_ayarla(std::move(tarih), b.arg.metin("zaman"));
       return std::string(NULL_METNI);
     }},
    {"olcum_kaydet",
     [](KomutBaglami& b) {
       const auto olay = b.arg.metin("olay");
       const double sure = b.arg.f64("sureMs");
       return deger(olcum_kaydet(b.app, olay, sure, b.arg.metin("detay")));
     }},
    {"oracle_rpc",
     [](KomutBaglami& b) {
       const auto metod = b.arg.metin("metod");
       return deger(gecis::oracle_rpc(b.app, metod, b.arg.json("params")));
     }},
    {"panel_menu_isaretle",
     [](KomutBaglami& b) {
       const auto id = b.arg.metin("id");
       return bos(menu::panel_menu_isaretle(b.app, id, b.arg.mantiksal("acik")));
     }},
    {"rapor_ice_aktar_dosyasi_ac", [](KomutBaglami& b) { return deger(dosya::rapor_ice_aktar_dosyasi_ac(b.app)); }},
    {"surucu_ayarla",
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto modu = b.arg.metin("modu");
       surucu_ayarla(modu, b.arg.metin("dizin"));
       return std::string(NULL_METNI);
     }},
    {"tns_takma_adlar", [](KomutBaglami& b) { return deger(tns::tns_takma_adlar(b.arg.secimli_metin("yol"))); }},
    {"uzun_is_baslat",
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       auto id = uzun_is::uzun_is_baslat(b.app, baglanti, b.arg.metin("sql"));
       if (!id) return hata(std::move(id.error()));
       return std::to_string(*id);
     }},
    {"uzun_is_denetle", [](KomutBaglami& b) { return dize(uzun_is::uzun_is_denetle(b.app, b.arg.i64("id"))); }},
    {"uzun_is_iptal", [](KomutBaglami& b) { return bos(uzun_is::uzun_is_iptal(b.app, b.arg.i64("id"))); }},
    {"uzun_is_sil", [](KomutBaglami& b) { return bos(uzun_is::uzun_is_sil(b.app, b.arg.i64("id"))); }},
    {"uzun_is_sonuc",
     [](KomutBaglami& b) { return deger_json_metni(uzun_is::uzun_is_sonuc(b.app, b.arg.i64("id"))); }},
    {"uzun_isler", [](KomutBaglami& b) -> Sonuc<std::string> { return json_metni(uzun_is::uzun_isler(b.app)); }},
    {"veri_dosyasi_ac", [](KomutBaglami& b) { return deger(dosya::veri_dosyasi_ac(b.app)); }},
    {"veri_ice_aktar",
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto sql = b.arg.metin("sql");
       return deger(veri::veri_ice_aktar(b.app, baglanti, sql, b.arg.json("satirlar")));
     }},
    {"ws_calistir",
     [](KomutBaglami& b) {
       worksheet::WsCalistirIstegi ist;
       ist.baglanti = b.arg.metin("baglanti");
       ist.ws = b.arg.i64("ws");
       ist.sql = b.arg.metin("sql");
       ist.degiskenler = b.arg.json("degiskenler");
       ist.ilk = b.arg.secimli_i64("ilk");
       ist.tampon = b.arg.secimli_i64("tampon");
       ist.onayli = b.arg.secimli_mantiksal("onayli").value_or(false);
       return deger(worksheet::ws_calistir(b.app, ist));
     }},
    {"ws_commit", [](KomutBaglami& b) { return bos(worksheet::ws_commit(b.app, b.arg.metin("baglanti"), b.arg.i64("ws"))); }},
    {"ws_devam",
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto ws = b.arg.i64("ws");
       return deger(worksheet::ws_devam(b.app, baglanti, ws, b.arg.i64("adet")));
     }},
    {"ws_iptal", [](KomutBaglami& b) { return deger(worksheet::ws_iptal(b.app, b.arg.metin("baglanti"), b.arg.i64("ws"))); }},
    {"ws_kapat",
     [](KomutBaglami& b) -> Sonuc<std::string> {
       worksheet::ws_kapat(b.app, b.arg.metin("baglanti"), b.arg.i64("ws"));
       return std::string(NULL_METNI);
     }},
    {"ws_pencere_ac",
     [](KomutBaglami& b) {
       const auto ws = b.arg.i64("wsId");
       const auto baslik = b.arg.metin("baslik");
       return bos(ek_pencere::ws_pencere_ac(b.app, ws, baslik, b.arg.json("istek")));
     }},
    {"ws_pencereleri_kapat", [](KomutBaglami& b) { return bos(ek_pencere::ws_pencereleri_kapat(b.app)); }},
    {"ws_rollback",
     [](KomutBaglami& b) { return bos(worksheet::ws_rollback(b.app, b.arg.metin("baglanti"), b.arg.i64("ws"))); }},
};

constexpr bool sirali() {
  for (std::size_t i = 1; i < std::size(GOVDELER); ++i)
    if (!(GOVDELER[i - 1].ad < GOVDELER[i].ad)) return false;
  return true;
}
static_assert(sirali(), "bodies must stay sorted by command name");

}  // namespace

std::span<const GovdeBagi> govde_baglari() noexcept { return GOVDELER; }

}  // namespace tessaravondel_lib::ipc
