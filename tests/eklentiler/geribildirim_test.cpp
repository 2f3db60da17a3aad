// A plug-in's feedback post against the loopback server: no address means no request at all,
// the body and headers that go out, the answers that count as sent, and the refusals.
#include "eklentiler/geribildirim.hpp"

#include <gtest/gtest.h>

#include "destek/http_sunucusu.hpp"
#include "eklentiler/gecici_klasor.hpp"
#include "cekirdek/mesajlar.hpp"
#include "eklentiler/metinler.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
using tsvdl_test::GeciciKlasor;
using tsvdl_test::HttpSunucusu;

class Geribildirim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sunucu_ = new HttpSunucusu(); }
  static void TearDownTestSuite() {
    delete sunucu_;
    sunucu_ = nullptr;
  }
  void SetUp() override { sunucu_->sifirla(); }
  void manifest(std::optional<std::string> url, Json basliklar = nullptr) {
    Json m = {{"id", "a"}, {"ad", "A"}, {"surum", "1"}, {"giris_noktasi", "p"}};
    if (url) m["geribildirim_url"] = *url;
    if (!basliklar.is_null()) m["geribildirim_basliklar"] = basliklar;
    GeciciKlasor::yaz(k_.kok() / "a" / "eklenti.json", m.dump());
  }
  static HttpSunucusu& s() { return *sunucu_; }
  static inline HttpSunucusu* sunucu_ = nullptr;
  GeciciKlasor k_;
  const Json govde_ = {{"type", "feedback"}, {"data", {{"vote", "up"}, {"analysis_id", 3}}}};
};

TEST_F(Geribildirim, AdresYoksaHicIstekYok) {
  manifest(std::nullopt);
  auto r = geribildirim_gonder(k_.kok(), "a", govde_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), std::string(metin::GERIBILDIRIM_YOK) + "a");
  EXPECT_TRUE(s().kayitlar("/gb").empty());
  r = geribildirim_gonder(k_.kok(), "../a", govde_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
}

// The plug-in's headers are its keys to its own endpoint: a redirect to another origin (another
// port of this machine) gets none of them.
TEST_F(Geribildirim, BasliklarBaskaKokeneGitmez) {
  HttpSunucusu baska;
  manifest(s().adres("/gb"), Json{{"X-Anahtar", "k1"}});
  s().ayarla("/gb", Json::array({{{"yonlendir", baska.adres("/gb")}}}));
  baska.ayarla("/gb", Json::array({Json{{"durum", 204}}}));
  ASSERT_TRUE(geribildirim_gonder(k_.kok(), "a", govde_));
  EXPECT_EQ(s().kayitlar("/gb")[0]["basliklar"]["x-anahtar"], "k1");
  const Json k = baska.kayitlar("/gb");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_FALSE(k[0]["basliklar"].contains("x-anahtar"));
}

TEST_F(Geribildirim, GovdeVeBasliklarGider) {
  manifest(s().adres("/gb"), Json{{"X-Anahtar", "k1"}});
  s().ayarla("/gb", Json::array({Json{{"durum", 204}}}));
  ASSERT_TRUE(geribildirim_gonder(k_.kok(), "a", govde_));
  auto k = s().kayitlar("/gb");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0]["yontem"], "POST");
  EXPECT_EQ(k[0]["basliklar"]["content-type"], "application/json");
  EXPECT_EQ(k[0]["basliklar"]["x-anahtar"], "k1");
  EXPECT_EQ(k[0]["govde"], R"({"data":{"analysis_id":3,"vote":"up"},"type":"feedback"})");
}

TEST_F(Geribildirim, Yanitlar) {
  struct Durum {
    Json kural;
    std::optional<std::string> hata;
  } durumlar[] = {
      {Json{{"durum", 200}}, std::nullopt},
      {Json{{"durum", 299}}, std::nullopt},
      {Json{{"durum", 404}}, "gönderim reddedildi: HTTP 404"},
      {Json{{"durum", 500}}, "gönderim reddedildi: HTTP 500"},
      {Json{{"yonlendir", "/gb2"}}, std::nullopt},
  };
  s().ayarla("/gb2", Json::array({Json{{"durum", 201}}}));
  manifest(s().adres("/gb"));
  for (const auto& d : durumlar) {
    s().ayarla("/gb", Json::array({d.kural}));
    auto r = geribildirim_gonder(k_.kok(), "a", govde_);
    if (d.hata) {
      ASSERT_FALSE(r) << d.kural.dump();
      EXPECT_EQ(r.error(), *d.hata);
    } else {
      EXPECT_TRUE(r) << d.kural.dump() << ": " << r.error();
    }
  }
}

TEST_F(Geribildirim, SessizSunucuVeIzinsizAdres) {
  manifest(s().adres("/gb"));
  s().ayarla("/gb", Json::array({Json{{"bekle", true}}}));
  auto a = geribildirim_ayarlari();
  a.yanit_basi_suresi_ms = 300;
  a.toplam_suresi_ms = 300;
  auto r = geribildirim_gonder(k_.kok(), "a", govde_, a);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with(metin::GONDERIM_BASARISIZ)) << r.error();

  // plain http to another host is refused before any connection
  manifest("http://example.invalid/gb");
  r = geribildirim_gonder(k_.kok(), "a", govde_);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with(metin::GONDERIM_BASARISIZ)) << r.error();
  EXPECT_NE(r.error().find("http"), std::string::npos) << r.error();
}

}  // namespace
