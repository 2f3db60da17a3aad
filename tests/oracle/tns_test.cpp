// TNS aliases: the file search, the parser and the listing.
#include <gtest/gtest.h>

#include <fstream>

#include "cekirdek/mesajlar.hpp"
#include "destek/gecici_ev.hpp"
#include "oracle/tns.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
namespace fs = std::filesystem;

constexpr std::string_view ORNEK = R"(# a comment with ALIAS_IN_COMMENT = (ADDRESS=(HOST=x))
dev, Dev2 =
  (DESCRIPTION =
    (ADDRESS = (PROTOCOL = TCP)(HOST = db.example)(PORT = 1521))
    (CONNECT_DATA = (SERVICE_NAME = devpdb))
  )
PROD = (ADDRESS=(PROTOCOL=TCP)(HOST=prod-db)(PORT=1522))
       (CONNECT_DATA=(SID=ORCL))   # tail comment PROD2 = (x)
IFILE = /etc/oracle/baska.ora
ifile = (DESCRIPTION=(ADDRESS=(HOST=yok)))
NAMES.DIRECTORY_PATH = TNSNAMES
ldap = (DESCRIPTION=(ADDRESS=(PROTOCOL=IPC)(KEY=x)))
dev = (DESCRIPTION=(ADDRESS=(HOST=ikinci)(PORT=1)))
yarim = (DESCRIPTION=(ADDRESS=(HOST=h)
)";

TEST(Tns, Ayristirici) {
  const auto g = tns::tns_girdileri(ORNEK);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0].adlar, (std::vector<std::string>{"DEV", "DEV2"}));
  EXPECT_EQ(g[0].tanim,
            "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db.example)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=devpdb)))");
  EXPECT_EQ(g[1].adlar, std::vector<std::string>{"PROD"});
  EXPECT_EQ(g[1].tanim, "(ADDRESS=(PROTOCOL=TCP)(HOST=prod-db)(PORT=1522))(CONNECT_DATA=(SID=ORCL))")
      << "two groups form one value";
  EXPECT_EQ(g[2].adlar, std::vector<std::string>{"LDAP"});
  EXPECT_EQ(g[4].adlar, std::vector<std::string>{"YARIM"});
  EXPECT_EQ(g[4].tanim, "(DESCRIPTION=(ADDRESS=(HOST=h)") << "an unbalanced last entry takes the rest";
  EXPECT_EQ(tns::tns_alanlari(g[0].tanim), "db.example:1521/devpdb");
  EXPECT_EQ(tns::tns_alanlari(g[1].tanim), "prod-db:1522/ORCL");
  EXPECT_EQ(tns::tns_alanlari(g[2].tanim), "");
}

class TnsDosya : public ::testing::Test {
 protected:
  void SetUp() override {
    DIL_TURKCE = false;
    for (const char* d : {"TNS_ADMIN", "ORACLE_HOME"}) ::unsetenv(d);
  }
  void yaz(const fs::path& p, std::string_view s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << s;
  }
  GeciciEv ev_;
};

TEST_F(TnsDosya, CozVeListele) {
  const fs::path dosya = ev_.kok() / "ag/tnsnames.ora";
  yaz(dosya, ORNEK);
  for (std::string_view ad : {"dev", "DEV", " Dev2 "})
    EXPECT_EQ(*tns::tns_takma_ad_coz(dosya.string(), ad),
              "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db.example)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=devpdb)))")
        << ad << " resolves to the first definition";
  EXPECT_TRUE(tns::tns_takma_ad_coz((ev_.kok() / "ag").string(), "ldap")) << "a folder holding the file";
  const auto yok = tns::tns_takma_ad_coz(dosya.string(), "prod2");
  ASSERT_FALSE(yok);
  EXPECT_EQ(yok.error(), "alias 'prod2' is not in " + dosya.string());

  const auto liste = tns::tns_takma_adlar(dosya.string());
  ASSERT_TRUE(liste) << liste.error();
  EXPECT_EQ((*liste)["dosya"], dosya.string());
  std::vector<std::pair<std::string, std::string>> satirlar;
  for (const auto& r : (*liste)["girdiler"]) satirlar.emplace_back(r["ad"], r["ozet"]);
  EXPECT_EQ(satirlar, (std::vector<std::pair<std::string, std::string>>{{"DEV", "db.example:1521/devpdb"},
                                                                        {"DEV2", "db.example:1521/devpdb"},
                                                                        {"LDAP", ""},
                                                                        {"PROD", "prod-db:1522/ORCL"},
                                                                        {"YARIM", "h:/"}}));
  EXPECT_EQ(liste->dump().find("\"dosya\""), 1u) << "dosya first, then girdiler";
}

// A file that is not UTF-8 is a read error for listing and resolving alike, not a list of
// names with replacement characters in them.
TEST_F(TnsDosya, Utf8OlmayanDosyaOkunamaz) {
  const fs::path dosya = ev_.kok() / "tnsnames.ora";
  yaz(dosya, "GEC\xC3(ERSIZ=(DESCRIPTION=(ADDRESS=(HOST=h)(PORT=1)))\n");
  const std::string beklenen = dosya.string() + " okunamadı: stream did not contain valid UTF-8";
  const auto liste = tns::tns_takma_adlar(dosya.string());
  ASSERT_FALSE(liste);
  EXPECT_EQ(liste.error(), beklenen);
  const auto coz = tns::tns_takma_ad_coz(dosya.string(), "x");
  ASSERT_FALSE(coz);
  EXPECT_EQ(coz.error(), beklenen);
}

TEST_F(TnsDosya, Arama) {
  const auto bulunamadi = tns::tns_dosyasi_bul((ev_.kok() / "bos").string() + "/");
  ASSERT_FALSE(bulunamadi);
  const auto hepsi = tns::tns_dosyasi_bul(std::nullopt);
  ASSERT_FALSE(hepsi);
  EXPECT_EQ(hepsi.error(), std::string(ceviri("tns.aranan-yerlerde-yok", false)));

  fs::create_directories(ev_.kok() / "bos");
  const auto klasor = tns::tns_dosyasi_bul((ev_.kok() / "bos").string());
  ASSERT_FALSE(klasor);
  EXPECT_EQ(klasor.error(), "tnsnames.ora not found: " + (ev_.kok() / "bos/tnsnames.ora").string());

  yaz(ev_.kok() / ".tnsnames.ora", "A=(X=1)");
  EXPECT_EQ(*tns::tns_dosyasi_bul(std::nullopt), ev_.kok() / ".tnsnames.ora");
  yaz(ev_.kok() / "tnsnames.ora", "A=(X=1)");
  EXPECT_EQ(*tns::tns_dosyasi_bul(std::nullopt), ev_.kok() / "tnsnames.ora");
  yaz(ev_.kok() / "oh/network/admin/tnsnames.ora", "A=(X=1)");
  ::setenv("ORACLE_HOME", (ev_.kok() / "oh").c_str(), 1);
  EXPECT_EQ(*tns::tns_dosyasi_bul(std::nullopt), ev_.kok() / "oh/network/admin/tnsnames.ora");
  yaz(ev_.kok() / "ta/tnsnames.ora", "A=(X=1)");
  ::setenv("TNS_ADMIN", (ev_.kok() / "ta").c_str(), 1);
  EXPECT_EQ(*tns::tns_dosyasi_bul(std::nullopt), ev_.kok() / "ta/tnsnames.ora");
  EXPECT_EQ(*tns::tns_dosyasi_bul("~/tnsnames.ora"), ev_.kok() / "tnsnames.ora") << "a given path is used alone";
  EXPECT_EQ(*tns::tns_dosyasi_bul("   "), ev_.kok() / "ta/tnsnames.ora") << "a blank path means the search";
  for (const char* d : {"TNS_ADMIN", "ORACLE_HOME"}) ::unsetenv(d);
}

}  // namespace
}  // namespace tessaravondel_test
