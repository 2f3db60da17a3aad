// The administration views' query runner and the table size, against the real sidecar script and
// the simulated database: when the DBA session is opened and when it is reused, what a failure
// leaves behind, and the statistics fallback of a user who may not read the segment dictionary.
#include <gtest/gtest.h>

#include <algorithm>

#include "cekirdek/mesajlar.hpp"
#include "dba/dba_sorgu.hpp"
#include "dba/tablo_olcu.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

constexpr double MB = 1048576;

class DbaSorgu : public BenzetimTesti {
 protected:
  DbaSorgu() {
    kaydet("DEV", "hr", "hr");
    kaydet("SC", "scott", "tiger");
    kaydet("SYS1", "system", "manager");
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  Sonuc<json> cagir(std::string metod, json params) { return sidecar::sidecar_cagir(sc(), metod, std::move(params)); }
  bool acik_mi(std::string_view oturum) {
    auto d = cagir("durum", json::object());
    EXPECT_TRUE(d) << d.error();
    if (!d) return false;
    const auto a = (*d)["baglantilar"].get<std::vector<std::string>>();
    return std::find(a.begin(), a.end(), oturum) != a.end();
  }
  Sonuc<json> dba(std::string_view baglanti, std::string_view sql, std::string_view etiket = "dba_deneme") {
    return dba::dba_sorgula(app(), sc(), baglanti, etiket, sql, json::object());
  }
  std::string tek(std::string_view baglanti, std::string_view sql, const char* kolon) {
    auto r = dba(baglanti, sql);
    EXPECT_TRUE(r) << r.error();
    return r && r->is_array() && !r->empty() ? (*r)[0][kolon].get<std::string>() : std::string{};
  }
  void yonet(std::string_view sql) {
    auto r = cagir("sorgula", {{"ad", "SYS1"}, {"sql", sql}, {"degiskenler", json::object()}, {"maxSatir", 1}});
    ASSERT_TRUE(r) << r.error();
  }
};

// A server session is told apart by its SID and serial number: a closed session's SID is given out again.
constexpr std::string_view SID_SQL =
    "SELECT s.sid || ',' || s.serial# AS sid FROM v$session s WHERE s.sid = sys_context('userenv','sid')";
constexpr std::string_view TARIH_SQL = "SELECT value FROM v$parameter WHERE name = 'nls_date_format'";

TEST_F(DbaSorgu, OpensTheSessionOnceWithTheDateFormatsAndReusesItAsItIs) {
  baglan("DEV");
  EXPECT_FALSE(acik_mi("DEV::dba"));
  const auto sid = tek("DEV", SID_SQL, "SID");
  EXPECT_TRUE(acik_mi("DEV::dba"));
  EXPECT_EQ(tek("DEV", TARIH_SQL, "VALUE"), "YYYY-MM-DD HH24:MI:SS") << "a new session gets the program's formats";

  // An open session is not prepared again: the same server session, and a format the session
  // was given meanwhile is not overwritten.
  ASSERT_TRUE(dba("DEV", "ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY'"));
  EXPECT_EQ(tek("DEV", SID_SQL, "SID"), sid);
  EXPECT_EQ(tek("DEV", TARIH_SQL, "VALUE"), "DD.MM.YYYY");

  // A session the sidecar no longer holds is opened again, formats included.
  ASSERT_TRUE(cagir("kapat", {{"ad", "DEV::dba"}}));
  EXPECT_NE(tek("DEV", SID_SQL, "SID"), sid);
  EXPECT_EQ(tek("DEV", TARIH_SQL, "VALUE"), "YYYY-MM-DD HH24:MI:SS");
}

TEST_F(DbaSorgu, AFailedDateFormatDoesNotFailTheQuery) {
  baglan("DEV");
  ariza_yaz(json::array({{{"id", "n"}, {"tur", "hata"}, {"sql", "^ALTER SESSION SET NLS_DATE_FORMAT"}, {"kez", 0},
                          {"hata", "ORA-12705: Cannot access NLS data files or invalid environment specified"}}}));
  auto r = dba("DEV", "SELECT 1 AS bir FROM dual");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(dba::olcu_sayisi((*r)[0]["BIR"]), 1);
  const auto r2 = dba("DEV", TARIH_SQL);
  ASSERT_TRUE(r2) << r2.error();
  EXPECT_NE((*r2)[0]["VALUE"], "YYYY-MM-DD HH24:MI:SS") << "the session kept the database's own format";
}

TEST_F(DbaSorgu, MeasuresSuccessfulQueriesOnly) {
  baglan("DEV");
  auto r = dba("DEV", "BEGIN NULL; END;", "dba_blok");
  ASSERT_TRUE(r) << r.error();
  const auto satirlar = log_satirlari("| dba_blok |");
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_NE(satirlar[0].find("DEV"), std::string::npos) << satirlar[0];

  auto h = dba("DEV", "SELECT * FROM yok_boyle", "dba_hatali");
  ASSERT_FALSE(h);
  EXPECT_TRUE(h.error().starts_with("ORA-00942")) << h.error();
  EXPECT_TRUE(log_satirlari("| dba_hatali |").empty());
}

TEST_F(DbaSorgu, ASidecarThatCannotStartFailsBeforeAnythingElse) {
  sc().komut_ezme = {"/nonexistent/tsvdl-sidecar"};
  auto r = dba("DEV", "SELECT 1 FROM dual", "dba_baslamadi");
  ASSERT_FALSE(r);
  EXPECT_FALSE(r.error().empty());
  EXPECT_TRUE(log_satirlari("dba_baslamadi").empty());
}

TEST_F(DbaSorgu, AConnectionNeverOpenedIsRefusedWithoutASession) {
  auto r = dba("DEV", "SELECT 1 FROM dual");
  ASSERT_FALSE(r);
  EXPECT_FALSE(acik_mi("DEV::dba"));
}

TEST(DbaYetkiHatasi, OnlyTheExactCodesBecomeTheViewsText) {
  const bool eski = DIL_TURKCE.load();
  DIL_TURKCE = false;
  const std::string yetkisiz(ceviri("dba.redo-undo-temp-yetkisiz", false));
  const struct {
    const char* hata;
    bool degisir;
  } durumlar[] = {
      {"ORA-01031: insufficient privileges", true},
      {"ORA-06550: line 1, column 7:\nPL/SQL: ORA-00942: table or view does not exist\x1f" "12", true},
      {"ora-00942: table or view does not exist", false},
      {"ORA-942: table or view does not exist", false},
      {"ORA-01013: user requested cancel of current operation", false},
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(dba::dba_yetki_hatasi(d.hata, "dba.redo-undo-temp-yetkisiz"), d.degisir ? yetkisiz : std::string(d.hata))
        << d.hata;
  DIL_TURKCE = eski;
}

TEST(SatirMetinAl, FallsBackToTheOtherCasesAndTakesNumbersAsTheirText) {
  const json satir = {{"SID", "42"}, {"serial", "7"}, {"SAYI", 5}, {"Karma", "k"}};
  EXPECT_EQ(dba::satir_metin_al(satir, "sid"), "42");
  EXPECT_EQ(dba::satir_metin_al(satir, "SERIAL"), "7");
  EXPECT_EQ(dba::satir_metin_al(satir, "Karma"), "k");
  EXPECT_EQ(dba::satir_metin_al(satir, "karma"), "");
  EXPECT_EQ(dba::satir_metin_al(satir, "sayi"), "5") << "an exact NUMBER arrives as a JSON number";
  EXPECT_EQ(dba::satir_metin_al(json{{"B", 12.5}}, "b"), "12.5");
  EXPECT_EQ(dba::satir_metin_al(json{{"B", true}}, "b"), "") << "a bool is no value of a row";
  EXPECT_EQ(dba::satir_metin_al(json{{"B", nullptr}}, "b"), "");
  EXPECT_EQ(dba::satir_metin_al(json::array(), "sid"), "");
}

TEST(OlcuSayisi, ReadsDecimalTextAndNumbersOnly) {
  const struct {
    json deger;
    double beklenen;
  } durumlar[] = {{"2048", 2048}, {2048, 2048}, {"12.5", 12.5}, {"12abc", 0}, {"", 0}, {nullptr, 0}, {true, 0}};
  for (const auto& d : durumlar) EXPECT_EQ(dba::olcu_sayisi(d.deger), d.beklenen) << d.deger.dump();
}

// ---- table size ------------------------------------------------------------------------------

TEST_F(DbaSorgu, TableSizeAddsTheSegmentsOfTheOwnersTableOrOfEveryOwner) {
  baglan("DEV");
  baglan("SYS1");
  yonet("CREATE TABLE hr.ikiz (a NUMBER)");
  yonet("CREATE TABLE scott.ikiz (a NUMBER)");
  yonet("INSERT INTO scott.ikiz VALUES (1)");
  yonet("COMMIT");
  yonet("BEGIN DBMS_STATS.GATHER_TABLE_STATS(ownname => 'SCOTT', tabname => 'IKIZ'); END;");
  ariza_yaz(json::array({{{"id", "a"}, {"tur", "segment"}, {"nesne", "HR.IKIZ"}, {"bayt", 600 * MB}},
                         {{"id", "b"}, {"tur", "segment"}, {"nesne", "SCOTT.IKIZ"}, {"bayt", 500 * MB}}}));
  const struct {
    const char* owner;
    const char* tablo;
    json beklenen;
  } durumlar[] = {
      {"", "IKIZ", {{"mb", 1100.0}, {"satir", 1.0}}},
      {"scott", "ikiz", {{"mb", 500.0}, {"satir", 1.0}}},
      {"HR", "IKIZ", {{"mb", 600.0}, {"satir", 0.0}}},
      {"HR", "YOK_BOYLE", {{"mb", 0.0}, {"satir", 0.0}}},
  };
  for (const auto& d : durumlar) {
    auto r = dba::tablo_olcu(app(), sc(), "DEV", d.owner, d.tablo);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, d.beklenen) << d.owner << "." << d.tablo;
  }
  EXPECT_EQ(log_satirlari("| tablo_olcu |").size(), std::size(durumlar));
}

TEST_F(DbaSorgu, TableSizeFallsBackToTheStatisticsWithOneLineOnStandardError) {
  baglan("SC");
  ariza_yaz(json::array({{{"id", "a"}, {"tur", "segment"}, {"nesne", "SCOTT.DEPT"}, {"bayt", 4096 * MB}}}));
  testing::internal::CaptureStderr();
  auto r = dba::tablo_olcu(app(), sc(), "SC", "", "dept");
  const std::string hata_akisi = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, json({{"mb", 0.0}, {"satir", 0.0}})) << "never analysed: no statistics, and the segments unseen";
  EXPECT_NE(hata_akisi.find("[tablo_olcu] dba_segments okunamadı (ORA-00942: table or view does not exist"),
            std::string::npos)
      << hata_akisi;
  EXPECT_NE(hata_akisi.find("); istatistik tahminine düşülüyor\n"), std::string::npos) << hata_akisi;

  ASSERT_TRUE(cagir("sorgula", {{"ad", "SC"},
                                {"sql", "BEGIN DBMS_STATS.GATHER_TABLE_STATS(ownname => 'SCOTT', tabname => 'DEPT'); END;"},
                                {"degiskenler", json::object()},
                                {"maxSatir", 1}}));
  auto s = dba::tablo_olcu(app(), sc(), "SC", "SCOTT", "DEPT");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ((*s)["satir"], 2.0);
  EXPECT_EQ((*s)["mb"], 0.0);
}

TEST_F(DbaSorgu, TableSizeFailsWithTheSecondErrorUnchangedWhenBothFail) {
  baglan("SC");
  ariza_yaz(json::array({{{"id", "a"}, {"tur", "hata"}, {"sql", "avg_row_len"}, {"kez", 0},
                          {"hata", "ORA-01031: insufficient privileges"}}}));
  testing::internal::CaptureStderr();
  auto r = dba::tablo_olcu(app(), sc(), "SC", "SCOTT", "DEPT");
  (void)testing::internal::GetCapturedStderr();
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("ORA-01031: insufficient privileges")) << "no view text in its place: " << r.error();
}

}  // namespace
}  // namespace tessaravondel_test
