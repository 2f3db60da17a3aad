// The diagnostics log as the application sees it: the command bodies, and the folder found through
// the application until the start sequence records it.
#include "kabuk/gunluk.hpp"

#include <gtest/gtest.h>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;

TEST(OlcumKomutlari, KaydetVeOku) {
  GeciciEv ev;
  BasliksizUygulama app(cerceve::Kurucu{}.al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));

  // Before the setup hook has recorded the folder, the application's path service gives it.
  ::testing::internal::CaptureStdout();
  auto r = olcum_kaydet(app.uygulama(), "kosullar_kabul", 0, "r3 | 2026-01-01T00:00:00Z");
  const std::string cikti = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, tessaravondel_lib::Json(nullptr));
  EXPECT_TRUE(cikti.starts_with("[olcum] ")) << cikti;
  EXPECT_TRUE(cikti.ends_with(" | kosullar_kabul | 0.0 | r3 | 2026-01-01T00:00:00Z\n")) << cikti;

  auto okunan = log_oku(app.uygulama(), std::nullopt);
  ASSERT_TRUE(okunan) << okunan.error();
  EXPECT_EQ((*okunan)["yol"], (ev.log() / "olcum.log").string());
  ASSERT_EQ((*okunan)["satirlar"].size(), 1u);
  EXPECT_EQ("[olcum] " + (*okunan)["satirlar"][0].get<std::string>() + "\n", cikti);

  // Once recorded, the cell decides, for the forms with and without the handle.
  const fs::path baska = ev.kok() / "baska";
  ASSERT_TRUE(LOG_DIZINI_ayarla(baska));
  ::testing::internal::CaptureStdout();
  olcum_yaz("ws_iptal", 2, "pwd=x");
  olcum_yaz(app.uygulama(), "db_ping", 3, "kayit=1");
  ::testing::internal::GetCapturedStdout();
  auto son = log_oku(app.uygulama(), 5);
  ASSERT_TRUE(son);
  EXPECT_EQ((*son)["yol"], (baska / "olcum.log").string());
  ASSERT_EQ((*son)["satirlar"].size(), 2u);
  EXPECT_TRUE((*son)["satirlar"][0].get<std::string>().ends_with(" | ws_iptal | 2.0 | pwd=***"));
  EXPECT_TRUE((*son)["satirlar"][1].get<std::string>().ends_with(" | db_ping | 3.0 | kayit=1"));
}

}  // namespace
}  // namespace tessaravondel_test
