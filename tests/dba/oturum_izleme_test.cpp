// The session lookups of the DDL dialogs and the dependencies tab, against the real sidecar and
// the simulated database: the SID behind a sidecar session name, the long operations of a
// session, and what a privilege fault becomes.
#include <gtest/gtest.h>

#include "cekirdek/mesajlar.hpp"
#include "dba/dba_sorgu.hpp"
#include "dba/oturum_izleme.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

TEST(SidDegeri, TextWithOneSignOrAJsonIntegerIsASid) {
  struct Durum {
    json deger;
    std::optional<std::int64_t> beklenen;
  };
  const Durum durumlar[] = {
      {"57", 57},
      {"+57", 57},
      {"-3", -3},
      {57, 57},
      {json(std::int64_t{-2}), -2},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {json(std::uint64_t{9223372036854775808ULL}), std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"+-5", std::nullopt},
      {"++5", std::nullopt},
      {" 57", std::nullopt},
      {"57 ", std::nullopt},
      {"5x", std::nullopt},
      {57.5, std::nullopt},
      {nullptr, std::nullopt},
      {json::array({57}), std::nullopt},
  };
  for (const auto& d : durumlar) EXPECT_EQ(dba::sid_degeri(d.deger), d.beklenen) << d.deger.dump();
}

class OturumIzleme : public BenzetimTesti {
 protected:
  OturumIzleme() {
    kaydet("SC", "scott", "tiger");
    kaydet("SYS1", "system", "manager");
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
};

TEST_F(OturumIzleme, FindsTheSidOfASessionByItsNameAndNothingForANameNoSessionCarries) {
  baglan("SYS1");
  // The DBA session is the one the lookup itself runs in: its SID is known from inside.
  auto kendi = dba::dba_sorgula(app(), sc(), "SYS1", "deneme", "SELECT sys_context('userenv','sid') sid FROM dual",
                                json::object());
  ASSERT_TRUE(kendi) << kendi.error();
  const auto beklenen = dba::sid_degeri((*kendi)[0]["SID"]);
  ASSERT_TRUE(beklenen);

  auto sid = dba::oturum_sid_bul(app(), sc(), "SYS1", "SYS1::dba");
  ASSERT_TRUE(sid) << sid.error();
  EXPECT_EQ(*sid, beklenen);

  auto yok = dba::oturum_sid_bul(app(), sc(), "SYS1", "SYS1::ws99");
  ASSERT_TRUE(yok) << yok.error();
  EXPECT_EQ(*yok, std::nullopt);
}

TEST_F(OturumIzleme, ASidLookupFailurePassesUnchanged) {
  baglan("SC");
  auto r = dba::oturum_sid_bul(app(), sc(), "SC", "SC::ddl");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("ORA-00942"), std::string::npos) << r.error();
}

TEST_F(OturumIzleme, LongOperationsOfAQuietSessionAreAnEmptyList) {
  baglan("SYS1");
  for (std::int64_t sid : {0, 1, 99999}) {
    auto r = dba::dba_longops(app(), sc(), "SYS1", sid);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, json::array()) << sid;
  }
}

TEST_F(OturumIzleme, AUserWhoMayNotReadTheLongOperationsGetsTheProgressBarsPrivilegeText) {
  baglan("SC");
  auto r = dba::dba_longops(app(), sc(), "SC", 0);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ceviri("dba.longops-yetkisiz", false));
}

}  // namespace
}  // namespace tessaravondel_test
