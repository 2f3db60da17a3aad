// The Secret Service client: the real keyring daemon of the test session, and the clear failure
// when no keyring answers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/test_anahtarligi.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglantilar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

TEST(GizliServis, YazOkuDegistirSil) {
  TestAnahtarligi d;
  auto baska = gizli_servis_deposu(d.servis() + "-baska");
  const std::string hesap = "HR@dev ünicode";
  ASSERT_EQ(d.oku(hesap).value(), std::optional<std::string>{}) << "nothing stored yet";
  ASSERT_TRUE(d.yaz(hesap, "ilk şifre"));
  EXPECT_EQ(d.oku(hesap).value(), std::optional<std::string>("ilk şifre"));
  ASSERT_TRUE(d.yaz(hesap, "ikinci"));
  EXPECT_EQ(d.oku(hesap).value(), std::optional<std::string>("ikinci")) << "a second write replaces, never duplicates";
  EXPECT_EQ(baska->oku(hesap).value(), std::optional<std::string>{}) << "entries are kept apart by service";
  EXPECT_EQ(d.oku("HR@dev").value(), std::optional<std::string>{}) << "accounts match exactly";
  ASSERT_TRUE(d.sil(hesap));
  EXPECT_EQ(d.oku(hesap).value(), std::optional<std::string>{});
  EXPECT_TRUE(d.sil(hesap)) << "removing a missing entry is no error";
}

// Runs only in the ctest entry that starts it without a session bus (see tests/CMakeLists.txt).
TEST(AnahtarlikYok, AcikHataVeDosyaDokunulmaz) {
  if (!std::getenv("TSVDL_ANAHTARLIK_YOK")) GTEST_SKIP() << "needs a process without a session bus";
  GeciciEv ev;
  DIL_TURKCE = false;
  KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  const auto& app = u.uygulama;

  auto oku = baglantilar::sifre_oku(app, "HR");
  ASSERT_FALSE(oku);
  EXPECT_TRUE(oku.error().starts_with("system credential store (Secret Service) did not answer: ")) << oku.error();

  BaglantiTanim t{.ad = "HR", .host = "h", .port = 1521, .servis = "s", .kullanici = "hr", .tip = "dev",
                  .rol = "normal", .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
  auto r = baglantilar::baglanti_kaydet(app, t, "gizli", std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with(
      "Could not write to system credential store: system credential store (Secret Service) did not answer: "))
      << r.error();
  EXPECT_FALSE(std::filesystem::exists(ev.yeni_veri() / "baglantilar.json")) << "no definition without its password";
  EXPECT_TRUE(baglantilar::baglanti_kaydet(app, t, std::nullopt, std::nullopt))
      << "a save that touches no password needs no keyring";
}

}  // namespace
}  // namespace tessaravondel_test
