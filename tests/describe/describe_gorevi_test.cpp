// The table description against the real sidecar script and the simulated database: what each
// list holds for a table with keys, checks, an index, triggers and grants, the order the nine
// queries go out in, which failure ends the description and which does not, and the edges
// (another schema's segment, names in lower case, a partitioned table).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "describe/describe_gorevi.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

class Describe : public BenzetimTesti {
 protected:
  Describe() {
    kaydet("DEV", "hr", "hr");
    kaydet("SYS1", "system", "manager");
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  void sql(std::string_view baglanti, std::string_view metin) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula",
                                    {{"ad", baglanti}, {"sql", metin}, {"degiskenler", json::object()}, {"maxSatir", 1}});
    ASSERT_TRUE(r) << metin << "\n" << r.error();
  }
  Sonuc<json> tanim(std::string_view baglanti, std::string_view owner, std::string_view ad) {
    return describe::describe_gorevi(app(), sc(), baglanti, owner, ad);
  }
  // Lays out RANGE partitions of a table through the simulation's seeding step.
  void bolumle(std::string_view tablo, int bolum, int alt) {
    const auto betik = std::filesystem::path(TSVDL_TEST_KAYNAK) / "../sidecar/benzetim/bolumle.mjs";
    const auto komut = "node '" + betik.string() + "' TSVDL HR " + std::string(tablo) + " N " + std::to_string(bolum) +
                       " " + std::to_string(alt);
    ASSERT_EQ(std::system(komut.c_str()), 0) << komut;
  }
  static std::vector<std::string> uyeler(const json& liste, const char* ad) {
    std::vector<std::string> v;
    for (const auto& s : liste) v.push_back(s.value(ad, std::string("<null>")));
    return v;
  }
};

TEST_F(Describe, ATableWithKeysChecksIndexesTriggersAndGrants) {
  baglan("DEV");
  sql("DEV", "CREATE TRIGGER EMP_MAAS_TRG BEFORE UPDATE OF SALARY ON EMPLOYEES FOR EACH ROW BEGIN NULL; END;");
  sql("DEV", "GRANT UPDATE, SELECT ON EMPLOYEES TO SCOTT");
  auto r = tanim("DEV", "HR", "EMPLOYEES");
  ASSERT_TRUE(r) << r.error();
  const json& t = *r;

  EXPECT_EQ(t.size(), 9u) << t;

  EXPECT_EQ(uyeler(t["kolonlar"], "COLUMN_NAME"),
            (std::vector<std::string>{"EMPLOYEE_ID", "FIRST_NAME", "LAST_NAME", "EMAIL", "HIRE_DATE", "SALARY",
                                      "COMMISSION_PCT", "DEPARTMENT_ID"}));
  // keys first, then foreign keys, then checks
  const auto& k = t["kisitlar"];
  ASSERT_GE(k.size(), 4u) << k;
  EXPECT_EQ(uyeler(json::array({k[0], k[1], k[2]}), "CONSTRAINT_NAME"),
            (std::vector<std::string>{"EMP_EMP_ID_PK", "EMP_EMAIL_UK", "EMP_DEPT_FK"}));
  EXPECT_EQ(k[2]["R_TABLO"], "DEPARTMENTS");
  EXPECT_EQ(k[2]["R_KOLONLAR"], "DEPARTMENT_ID");
  EXPECT_EQ(k[2]["KOLONLAR"], "DEPARTMENT_ID");
  for (std::size_t i = 3; i < k.size(); ++i) {
    EXPECT_EQ(k[i]["CONSTRAINT_TYPE"], "C") << k[i];
    EXPECT_EQ(k[i]["GENERATED"], "GENERATED NAME") << k[i];
  }
  EXPECT_EQ(uyeler(t["indeksler"], "INDEX_NAME"),
            (std::vector<std::string>{"EMP_DEPARTMENT_IX", "EMP_EMAIL_UK", "EMP_EMP_ID_PK"}));
  ASSERT_EQ(t["triggerlar"].size(), 1u);
  EXPECT_EQ(t["triggerlar"][0]["TRIGGER_TYPE"], "BEFORE EACH ROW");
  EXPECT_EQ(t["triggerlar"][0]["TRIGGERING_EVENT"], "UPDATE");
  EXPECT_EQ(t["grantlar"], json::parse(R"([{"GRANTEE":"SCOTT","YETKILER":"SELECT, UPDATE"}])"));
  // never analysed: a row of nulls; the user's own table has its segment
  ASSERT_TRUE(t["istatistik"].is_object()) << t["istatistik"];
  EXPECT_TRUE(t["istatistik"]["NUM_ROWS"].is_null());
  ASSERT_TRUE(t["segment"].is_object()) << t["segment"];
  EXPECT_TRUE(t["partitionOzet"].is_null());
  EXPECT_EQ(t["partitionlar"], json::array());

  const auto satirlar = log_satirlari("| describe |");
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_TRUE(satirlar[0].ends_with("| HR.EMPLOYEES")) << satirlar[0];
}

// Every query gets a scripted failure of its own, used once; the description is run until it
// succeeds. The failures come back in query order, the constraint query's is swallowed, and a
// failure leaves no log line.
TEST_F(Describe, QueriesGoOutInOrderAndOnlyAConstraintFailureIsSurvived) {
  baglan("DEV");
  const std::vector<std::pair<std::string, std::string>> sorgular = {
      {"1", "FROM all_tab_columns"}, {"2", "FROM all_constraints c"}, {"3", "FROM all_indexes i"},
      {"4", "FROM all_triggers"},    {"5", "FROM all_tab_privs"},     {"6", "FROM all_tab_statistics"},
      {"7", "FROM user_segments"},   {"8", "FROM all_part_tables"},   {"9", "FROM all_tab_partitions"}};
  json kurallar = json::array();
  for (const auto& [no, parca] : sorgular)
    kurallar.push_back({{"id", "q" + no}, {"tur", "hata"}, {"oturum", "DEV"}, {"sql", parca},
                        {"hata", "ORA-01031: insufficient privileges (q" + no + ")"}});
  ariza_yaz(kurallar);

  std::vector<std::string> gorulen;
  Sonuc<json> r = hata(std::string());
  for (int i = 0; i < 12 && !(r = tanim("DEV", "HR", "EMPLOYEES")); ++i) gorulen.push_back(r.error());
  ASSERT_TRUE(r) << r.error();
  std::vector<std::string> beklenen;
  for (const char* no : {"1", "3", "4", "5", "6", "7", "8"})
    beklenen.push_back(std::string("ORA-01031: insufficient privileges (q") + no + ")");
  ASSERT_EQ(gorulen.size(), beklenen.size());
  for (std::size_t i = 0; i < beklenen.size(); ++i)
    EXPECT_TRUE(gorulen[i].starts_with(beklenen[i])) << gorulen[i] << " / " << beklenen[i];
  // the run that met the constraint failure went on and stopped at the index query
  EXPECT_EQ(log_satirlari("| describe |").size(), 1u) << "only the successful run logs";
  EXPECT_FALSE(r->at("kisitlar").empty()) << "the constraint failure was used up by an earlier run";
}

TEST_F(Describe, AFailedConstraintQueryStillGivesADescription) {
  baglan("DEV");
  ariza_yaz(json::array({{{"tur", "hata"}, {"sql", "FROM all_constraints c"}, {"kez", 0},
                          {"hata", "ORA-00904: \"C\".\"SEARCH_CONDITION_VC\": invalid identifier"}}}));
  auto r = tanim("DEV", "HR", "EMPLOYEES");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["kisitlar"], json::array());
  EXPECT_EQ((*r)["kolonlar"].size(), 8u);
  EXPECT_EQ((*r)["indeksler"].size(), 3u);
}

TEST_F(Describe, ThePartitionListIsAskedForOnlyForAPartitionedTable) {
  baglan("DEV");
  // a partition query that always fails shows whether it was sent
  ariza_yaz(json::array({{{"tur", "hata"}, {"sql", "FROM all_tab_partitions"}, {"kez", 0},
                          {"hata", "ORA-01031: insufficient privileges"}}}));
  auto duz = tanim("DEV", "HR", "SAYILAR");
  ASSERT_TRUE(duz) << duz.error();
  EXPECT_TRUE((*duz)["partitionOzet"].is_null());

  bolumle("SAYILAR", 3, 2);
  auto bolumlu = tanim("DEV", "HR", "SAYILAR");
  ASSERT_FALSE(bolumlu);
  EXPECT_TRUE(bolumlu.error().starts_with("ORA-01031")) << bolumlu.error();

  ariza_yaz(json::array());
  bolumlu = tanim("DEV", "HR", "SAYILAR");
  ASSERT_TRUE(bolumlu) << bolumlu.error();
  const auto& o = (*bolumlu)["partitionOzet"];
  EXPECT_EQ(o["PARTITIONING_TYPE"], "RANGE");
  EXPECT_EQ(o["ANAHTAR"], "N");
  EXPECT_EQ(uyeler((*bolumlu)["partitionlar"], "PARTITION_NAME"), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ((*bolumlu)["partitionlar"][2]["HIGH_VALUE"], "MAXVALUE");
}

TEST_F(Describe, NamesAreUsedAsGivenAndAnotherSchemasSegmentIsNotShown) {
  baglan("DEV");
  baglan("SYS1");
  struct Durum {
    const char* baglanti;
    const char* owner;
    const char* ad;
    bool bos;
    bool segment;
  };
  for (const auto& d : {Durum{"DEV", "HR", "DEPARTMENTS", false, true}, Durum{"SYS1", "HR", "DEPARTMENTS", false, false},
                        Durum{"DEV", "hr", "departments", true, false}, Durum{"DEV", "HR", "YOK_BOYLE", true, false}}) {
    auto r = tanim(d.baglanti, d.owner, d.ad);
    ASSERT_TRUE(r) << r.error();
    const auto ne = std::string(d.baglanti) + " " + d.owner + "." + d.ad;
    EXPECT_EQ((*r)["kolonlar"].empty(), d.bos) << ne;
    EXPECT_EQ((*r)["kisitlar"].empty(), d.bos) << ne;
    EXPECT_EQ((*r)["segment"].is_object(), d.segment) << ne;
    if (d.bos) {
      EXPECT_TRUE((*r)["istatistik"].is_null()) << ne;
      EXPECT_EQ((*r)["indeksler"], json::array()) << ne;
    }
  }
}

}  // namespace
}  // namespace tessaravondel_test
