// The history commands as the page calls them.
#include <gtest/gtest.h>

#include "cerceve/varliklar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"
#include "worksheet/gecmis.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

TEST(GecmisKomutlari, ListeAramaTemizle) {
  GeciciEv ev;
  BasliksizUygulama u(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  gecmis::gecmis_ekle(u.uygulama(), "HR", "select 1 from dual", 1.5, "basarili", std::nullopt);
  gecmis::gecmis_kaydet(u.uygulama(), "HR", "select 100% from x", 0, "ORA-00942: yok\nikinci");
  gecmis::gecmis_ekle(u.uygulama(), "SCOTT", "select 2 from dual", 2, "basarili", std::nullopt);

  auto y = u.cagir("main", "gecmis_listesi", {{"baglanti", "HR"}, {"aranan", "100%"}});
  ASSERT_TRUE(y.basarili) << y.govde;
  ASSERT_EQ(y.govde.size(), 1u) << y.govde;
  EXPECT_EQ(y.govde[0]["sql_metin"], "select 100% from x");
  EXPECT_EQ(y.govde[0]["durum"], "hata");
  EXPECT_EQ(y.govde[0]["hata"], "ORA-00942: yok");
  EXPECT_EQ(u.cagir("main", "gecmis_listesi", {{"baglanti", "HR"}}).govde.size(), 2u) << "aranan may be left out";

  ASSERT_TRUE(u.cagir("main", "gecmis_temizle", {{"baglanti", "HR"}}).basarili);
  EXPECT_EQ(u.cagir("main", "gecmis_listesi", {{"baglanti", "HR"}, {"aranan", nullptr}}).govde, Json::array());
  EXPECT_EQ(u.cagir("main", "gecmis_listesi", {{"baglanti", "SCOTT"}}).govde.size(), 1u) << "other connections stay";
}

}  // namespace
}  // namespace tessaravondel_test
