// The wizards' statement channel through the real command layer, against the real sidecar script
// and the simulated database: which requests a run sends (the sidecar's input is recorded as it
// goes in), what a refusal and a failure leave behind, the log line, and the existence test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "destek/benzetim_testi.hpp"
#include "destek/istek_kaydi.hpp"
#include "destek/komut_yaniti.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

class IfadeKanali : public BenzetimTesti {
 protected:
  IfadeKanali() {
    kaydet("PROD", "hr", "hr");
    kaydet("YON", "system", "manager");
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  KomutYaniti komut(std::string ad, const json& arg) { return komut_yaniti(app(), std::move(ad), arg); }
  // The methods sent since the last call, in order.
  std::vector<std::string> gonderilenler() {
    auto m = kayit_.metodlar();
    kayit_.temizle();
    return m;
  }
  std::vector<json> sorgular() { return kayit_.sorgular(); }
  std::string tek_deger(std::string_view baglanti, std::string sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", baglanti}, {"sql", sql}, {"degiskenler", json::object()}});
    EXPECT_TRUE(r) << r.error();
    return r && !(*r)["satirlar"].empty() ? (*r)["satirlar"][0].begin()->dump() : std::string();
  }
  IstekKaydi kayit_{sc(), ev_.kok() / "istekler.jsonl", BETIK};
};

using Metodlar = std::vector<std::string>;

TEST_F(IfadeKanali, TheFirstRunOpensTheDdlSessionAndLaterRunsReuseIt) {
  baglan("PROD");
  (void)gonderilenler();
  const auto r = komut("ddl_calistir", {{"baglanti", "PROD"}, {"sql", "create table hr.kanal_t (a number);"}});
  ASSERT_TRUE(r.basarili) << r.govde;
  EXPECT_TRUE(r.govde.get<std::string>().starts_with("CREATE TABLE HR.KANAL_T executed (")) << r.govde;
  // The session preparation closes whatever may be left under the name before it logs on.
  EXPECT_EQ(gonderilenler(), (Metodlar{"durum", "kapat", "baglan", "nlsAyarla", "sorgula"}));

  const auto r2 = komut("ddl_calistir", {{"baglanti", "PROD"}, {"sql", "drop table hr.kanal_t;"}});
  ASSERT_TRUE(r2.basarili) << r2.govde;
  const auto s = sorgular();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0], (json{{"ad", "PROD::ddl"}, {"sql", "drop table hr.kanal_t"}, {"degiskenler", json::object()},
                        {"maxSatir", 1}, {"tampon", 1}}))
      << "the checked text, not the one sent, without its semicolon";
  EXPECT_EQ(gonderilenler(), (Metodlar{"durum", "sorgula"}));

  const auto satirlar = log_satirlari("| ddl_calistir |");
  ASSERT_EQ(satirlar.size(), 2u);
  EXPECT_TRUE(satirlar[1].ends_with("| PROD DROP TABLE HR.KANAL_T")) << satirlar[1];
  EXPECT_EQ(tek_deger("PROD", "SELECT COUNT(*) FROM all_tables WHERE owner = 'HR' AND table_name = 'KANAL_T'"), "0");
}

TEST_F(IfadeKanali, TheNewSessionGetsTheProgramsDateFormat) {
  baglan("PROD");
  ASSERT_TRUE(komut("ddl_calistir", {{"baglanti", "PROD"}, {"sql", "COMMENT ON TABLE hr.employees IS 'x'"}}).basarili);
  EXPECT_EQ(tek_deger("PROD::ddl", "SELECT value FROM v$parameter WHERE name = 'nls_date_format'"),
            "\"YYYY-MM-DD HH24:MI:SS\"");
}

TEST_F(IfadeKanali, ARefusedTextSendsNothingAndOpensNoSession) {
  baglan("PROD");
  (void)gonderilenler();
  const struct {
    const char* komut;
    const char* sql;
    const char* hata_basi;
  } durumlar[] = {
      {"ddl_calistir", "SELECT 1 FROM dual", "'SELECT' cannot run through the schema wizard channel"},
      {"ddl_calistir", "DROP TABLE a; DROP TABLE b", "One confirmation runs one statement"},
      {"dba_eylem", "BEGIN EXECUTE IMMEDIATE 'DROP TABLE t'; END;", "'BEGIN EXECUTE IMMEDIATE' cannot run"},
  };
  for (const auto& d : durumlar) {
    const auto r = komut(d.komut, {{"baglanti", "PROD"}, {"sql", d.sql}});
    ASSERT_FALSE(r.basarili) << d.sql;
    EXPECT_TRUE(r.govde.get<std::string>().starts_with(d.hata_basi)) << r.govde;
  }
  EXPECT_EQ(gonderilenler(), Metodlar{});
  EXPECT_TRUE(log_satirlari("| ddl_calistir |").empty());
}

TEST_F(IfadeKanali, ADatabaseErrorComesBackAsItIsAndIsNotLogged) {
  baglan("PROD");
  const auto r = komut("ddl_calistir", {{"baglanti", "PROD"}, {"sql", "DROP TABLE hr.yok_boyle"}});
  ASSERT_FALSE(r.basarili);
  EXPECT_TRUE(r.govde.get<std::string>().starts_with("ORA-00942")) << r.govde;
  EXPECT_TRUE(log_satirlari("| ddl_calistir |").empty());
  // The session opened for it stays open for the next statement.
  (void)gonderilenler();
  ASSERT_TRUE(komut("ddl_calistir", {{"baglanti", "PROD"}, {"sql", "COMMENT ON TABLE hr.employees IS 'x'"}}).basarili);
  EXPECT_EQ(gonderilenler(), (Metodlar{"durum", "sorgula"}));
}

TEST_F(IfadeKanali, AFailedDateFormatDoesNotStopTheStatement) {
  baglan("PROD");
  ariza_yaz(json::array({{{"id", "n"}, {"tur", "hata"}, {"sql", "^ALTER SESSION SET NLS_DATE_FORMAT"}, {"kez", 0},
                          {"hata", "ORA-12705: Cannot access NLS data files or invalid environment specified"}}}));
  const auto r = komut("ddl_calistir", {{"baglanti", "PROD"}, {"sql", "COMMENT ON TABLE hr.employees IS 'x'"}});
  EXPECT_TRUE(r.basarili) << r.govde;
}

TEST_F(IfadeKanali, AConnectionWithoutADefinitionFailsInThePreparation) {
  const auto r = komut("ddl_calistir", {{"baglanti", "YOK"}, {"sql", "DROP TABLE t"}});
  ASSERT_FALSE(r.basarili);
  EXPECT_FALSE(r.govde.get<std::string>().empty());
  EXPECT_TRUE(log_satirlari("| ddl_calistir |").empty());
}

TEST_F(IfadeKanali, DbaCallsRunInTheSameSessionUnderTheirOwnLabel) {
  baglan("PROD");
  ASSERT_TRUE(komut("ddl_calistir", {{"baglanti", "PROD"}, {"sql", "COMMENT ON TABLE hr.employees IS 'x'"}}).basarili);
  (void)gonderilenler();
  const auto r = komut("dba_eylem", {{"baglanti", "PROD"}, {"sql", "begin dbms_stats.gather_table_stats('HR','EMPLOYEES'); end;\n/"}});
  ASSERT_TRUE(r.basarili) << r.govde;
  EXPECT_EQ(gonderilenler(), (Metodlar{"durum", "sorgula"}));
  const auto satirlar = log_satirlari("| dba_eylem |");
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_TRUE(satirlar[0].ends_with("| PROD BEGIN DBMS_STATS.GATHER_TABLE_STATS('HR','EMPLOYEES'); END;")) << satirlar[0];
  EXPECT_NE(tek_deger("PROD", "SELECT last_analyzed FROM all_tables WHERE owner = 'HR' AND table_name = 'EMPLOYEES'"),
            "null");
}

TEST_F(IfadeKanali, APasswordNeverReachesTheLog) {
  baglan("YON");
  const auto r = komut("ddl_calistir", {{"baglanti", "YON"}, {"sql", "ALTER USER scott IDENTIFIED BY Gizli_42"}});
  ASSERT_TRUE(r.basarili) << r.govde;
  EXPECT_EQ(r.govde.get<std::string>().find("Gizli_42"), std::string::npos);
  std::ifstream g(ev_.log() / "olcum.log");
  const std::string hepsi((std::istreambuf_iterator<char>(g)), {});
  EXPECT_NE(hepsi.find("| YON ALTER USER SCOTT"), std::string::npos) << hepsi;
  EXPECT_EQ(hepsi.find("Gizli_42"), std::string::npos);
}

TEST_F(IfadeKanali, TheExistenceTest) {
  baglan("PROD");
  const struct {
    json owner;
    const char* ad;
    const char* tip;
    bool var;
  } durumlar[] = {
      {"HR", "EMPLOYEES", "TABLE", true},
      {"HR", "EMPLOYEES", "table", true},
      {"HR", "employees", "TABLE", false},
      {"hr", "EMPLOYEES", "TABLE", false},
      {nullptr, "EMPLOYEES", "TABLE", false},
      {"HR", "EMP_DEPARTMENT_IX", "INDEX", true},
      {"HR", "EMPLOYEES", "VIEW", false},
  };
  for (const auto& d : durumlar) {
    json arg = {{"baglanti", "PROD"}, {"ad", d.ad}, {"tip", d.tip}};
    if (!d.owner.is_null()) arg["owner"] = d.owner;
    const auto r = komut("nesne_var_mi", arg);
    ASSERT_TRUE(r.basarili) << arg << r.govde;
    EXPECT_EQ(r.govde, d.var) << arg;
  }
  // A directory is found by its name alone, whatever owner was given, and the type with "package
  // body" is bound upper-cased.
  (void)gonderilenler();
  (void)komut("nesne_var_mi", {{"baglanti", "PROD"}, {"owner", "HR"}, {"ad", "VERI"}, {"tip", "Directory"}});
  (void)komut("nesne_var_mi", {{"baglanti", "PROD"}, {"owner", nullptr}, {"ad", "P"}, {"tip", "package body"}});
  const auto s = sorgular();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]["sql"], "SELECT 1 X FROM all_directories WHERE directory_name = :a");
  EXPECT_EQ(s[0]["degiskenler"], (json{{"a", "VERI"}}));
  EXPECT_EQ(s[0]["ad"], "PROD");
  EXPECT_EQ(s[1]["degiskenler"], (json{{"o", ""}, {"a", "P"}, {"t", "PACKAGE BODY"}}));
}

TEST_F(IfadeKanali, ADirectoryIsFoundByItsNameWhereTheUserMaySeeIt) {
  baglan("PROD");
  baglan("YON");
  const auto dizin = [&](const char* baglanti, const char* ad) {
    const auto r = komut("nesne_var_mi", {{"baglanti", baglanti}, {"owner", nullptr}, {"ad", ad}, {"tip", "directory"}});
    EXPECT_TRUE(r.basarili) << r.govde;
    return r.govde;
  };
  EXPECT_EQ(dizin("YON", "DATA_PUMP_DIR"), true);
  EXPECT_EQ(dizin("YON", "data_pump_dir"), false) << "the name is compared as given";
  EXPECT_EQ(dizin("PROD", "DATA_PUMP_DIR"), false) << "a user without the DBA role sees no directory";
}

TEST_F(IfadeKanali, TheExistenceTestOnAClosedConnectionIsAnErrorNotFalse) {
  const auto r = komut("nesne_var_mi", {{"baglanti", "PROD"}, {"owner", "HR"}, {"ad", "EMPLOYEES"}, {"tip", "TABLE"}});
  ASSERT_FALSE(r.basarili) << r.govde;
  EXPECT_FALSE(r.govde.get<std::string>().empty());
}

}  // namespace
}  // namespace tessaravondel_test
