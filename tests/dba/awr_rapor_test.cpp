// The workload repository views and the user's report queries against the real sidecar script
// and the simulated database: a pluggable database whose snapshots live in the container root,
// non-container instances with and without snapshots, a user who may read neither place, the
// ADDM task's statements and its clean-up, and reports run read-only in a session of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "cekirdek/mesajlar.hpp"
#include "dba/awr.hpp"
#include "dba/dba_sorgu.hpp"
#include "dba/raporlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

class AwrRapor : public BenzetimTesti {
 protected:
  AwrRapor() {
    kaydet("SYS1", "system", "manager");
    kaydet("SC", "scott", "tiger");
    kaydet_servis("PDB", "system", "manager", "TSVDLPDB");
    kaydet_servis("PDBHR", "hr", "hr", "TSVDLPDB");
    kaydet_servis("IKI", "system", "manager", "TSVDL2");
  }
  void kaydet_servis(std::string ad, std::string kullanici, std::string sifre, std::string servis) {
    auto r = baglantilar::baglanti_kaydet(app(), tanim(std::move(ad), std::move(kullanici), "dev", std::move(servis)),
                                          std::move(sifre), std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  // The labels of the measurement log, in the order they were written.
  std::vector<std::string> etiketler() {
    std::vector<std::string> s;
    static const std::regex desen(R"(^[^|]*\| ([a-z_]+) \|)");
    for (const auto& l : log_satirlari(" | ")) {
      std::smatch m;
      if (std::regex_search(l, m, desen) && m[1].str().starts_with("dba_")) s.push_back(m[1]);
    }
    return s;
  }
  std::vector<std::string> etiketler_sonra(std::size_t n) {
    auto e = etiketler();
    return {e.begin() + static_cast<std::ptrdiff_t>(std::min(n, e.size())), e.end()};
  }
  std::int64_t snap(const json& satir) {
    const auto& v = satir.at("SNAP_ID");
    return v.is_string() ? std::stoll(v.get<std::string>()) : v.get<std::int64_t>();
  }
  std::string yetkisiz() { return std::string(ceviri("dba.awr-yetkisiz", false)); }
};

TEST(AwrKurallari, OnlyTheExactWordMetinChoosesTheTextReport) {
  const struct {
    std::optional<std::string> bicim;
    const char* islev;
  } durumlar[] = {{std::nullopt, "AWR_REPORT_HTML"}, {"metin", "AWR_REPORT_TEXT"}, {"METIN", "AWR_REPORT_HTML"},
                  {"Metin", "AWR_REPORT_HTML"},      {"", "AWR_REPORT_HTML"},       {"text", "AWR_REPORT_HTML"},
                  {"html", "AWR_REPORT_HTML"},       {"metin ", "AWR_REPORT_HTML"}};
  for (const auto& d : durumlar) EXPECT_EQ(dba::awr_islevi(d.bicim), d.islev) << d.bicim.value_or("(none)");
  EXPECT_EQ(dba::awr_rapor_sql("AWR_REPORT_TEXT"),
            "SELECT DBMS_WORKLOAD_REPOSITORY.AWR_REPORT_TEXT(:dbid, :inst, :b, :e) rapor FROM dual");
}

TEST(AwrKurallari, IdentityMembersAreTextOrTheDecimalTextOfANumber) {
  const struct {
    json satir;
    const char* beklenen;
  } durumlar[] = {{{{"DBID", "1462201177"}}, "1462201177"},
                  {{{"DBID", 1462201177}}, "1462201177"},
                  {{{"DBID", json(std::uint64_t{3051238707})}}, "3051238707"},
                  {{{"DBID", nullptr}}, ""},
                  {{{"DBID", 1.5}}, ""},
                  {{{"dbid", "7"}}, ""},
                  {json::array(), ""},
                  {nullptr, ""}};
  for (const auto& d : durumlar) EXPECT_EQ(dba::kimlik_metni(d.satir, "DBID"), d.beklenen) << d.satir.dump();
}

// The repository's key is (DBID, INSTANCE_NUMBER, SNAP_ID) (DBA_HIST_SNAPSHOT in the Database
// Reference): a snapshot id alone may name the snapshots of every instance of a cluster and of
// every imported database. The connected database is V$DATABASE.DBID, the connected instance
// V$INSTANCE.INSTANCE_NUMBER; ADDM's task parameters DB_ID and INSTANCE name what it analyses.
TEST(AwrKurallari, EachStatementNamesTheDatabaseAndInstanceOfItsSnapshots) {
  EXPECT_EQ(dba::AWR_SNAPSHOT_SQL,
            "SELECT s.snap_id, s.dbid, s.instance_number, to_char(s.begin_interval_time,'YYYY-MM-DD HH24:MI') baslangic, "
            "to_char(s.end_interval_time,'YYYY-MM-DD HH24:MI') bitis, "
            "ROUND((CAST(s.end_interval_time AS DATE) - CAST(s.begin_interval_time AS DATE)) * 1440) dakika, "
            "CASE WHEN s.dbid = d.dbid AND s.instance_number = i.instance_number THEN 1 ELSE 0 END guncel "
            "FROM dba_hist_snapshot s CROSS JOIN v$database d CROSS JOIN v$instance i "
            "ORDER BY s.snap_id DESC, s.dbid, s.instance_number FETCH FIRST 200 ROWS ONLY");
  const struct {
    std::optional<dba::AwrOrnegi> ornek;
    const char* sql;
    json baglar;
  } durumlar[] = {
      {std::nullopt,
       "SELECT s.dbid, s.instance_number FROM dba_hist_snapshot s, v$database d, v$instance i "
       "WHERE s.snap_id = :b AND s.dbid = d.dbid AND s.instance_number = i.instance_number",
       {{"b", 140}}},
      {dba::AwrOrnegi{3917265810, 2},
       "SELECT dbid, instance_number FROM dba_hist_snapshot WHERE snap_id = :b AND dbid = :dbid AND instance_number = :inst",
       {{"b", 140}, {"dbid", 3917265810}, {"inst", 2}}},
  };
  for (const auto& d : durumlar) {
    const auto [sql, baglar] = dba::awr_kimlik_sorgusu(140, d.ornek);
    EXPECT_EQ(sql, d.sql);
    EXPECT_EQ(baglar, d.baglar);
    EXPECT_EQ(sql.find("ROWNUM"), std::string_view::npos) << "no first row of whichever instance";
  }
  EXPECT_EQ(dba::ADDM_BLOGU,
            "DECLARE v_task_id NUMBER; v_task_name VARCHAR2(30) := :tname; BEGIN DBMS_ADVISOR.CREATE_TASK(advisor_name => "
            "'ADDM', task_id => v_task_id, task_name => v_task_name, task_desc => 'tessaravondel'); "
            "DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'DB_ID', value => :dbid); "
            "DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'INSTANCE', value => :inst); "
            "DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'START_SNAPSHOT', value => :b); "
            "DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'END_SNAPSHOT', value => :e); "
            "DBMS_ADVISOR.EXECUTE_TASK(task_name => v_task_name); END;");
  // a choice is both members or none
  EXPECT_FALSE(dba::awr_ornegi(3917265810, std::nullopt));
  EXPECT_FALSE(dba::awr_ornegi(std::nullopt, 2));
  const auto o = dba::awr_ornegi(3917265810, 2);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->dbid, 3917265810);
  EXPECT_EQ(o->instance, 2);
}

TEST(AwrKurallari, TheTaskNameKeepsSignsAndOrder) {
  EXPECT_EQ(dba::addm_gorev_adi(7, 12), "TSVDL_ADDM_7_12");
  EXPECT_EQ(dba::addm_gorev_adi(12, 7), "TSVDL_ADDM_12_7");
  EXPECT_EQ(dba::addm_gorev_adi(-3, 0), "TSVDL_ADDM_-3_0");
}

TEST(RaporKurallari, OneSelectOrWithQueryAsWrittenWithoutTrailingSemicolons) {
  const struct {
    const char* sql;
    std::optional<std::string> beklenen;
  } durumlar[] = {
      {"SELECT 1 FROM dual", "SELECT 1 FROM dual"},
      {"  select 1 from dual;;  ", "select 1 from dual"},
      {"SELECT 1 FROM dual; ;", "SELECT 1 FROM dual;"},
      {"\u00a0\twith a AS (SELECT 1 x FROM dual) SELECT x FROM a\n", "with a AS (SELECT 1 x FROM dual) SELECT x FROM a"},
      {"SELECTED", "SELECTED"},
      {"EXPLAIN PLAN FOR SELECT 1 FROM dual", std::nullopt},
      {"(SELECT 1 FROM dual)", std::nullopt},
      {"UPDATE t SET a = 1", std::nullopt},
      {";;;", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& d : durumlar) EXPECT_EQ(dba::rapor_sorgusu(d.sql), d.beklenen) << d.sql;
}

TEST_F(AwrRapor, APluggableDatabaseReadsItsSnapshotsAndReportsInTheRootWithoutASecondSwitch) {
  baglan("PDB");
  auto liste = dba::dba_awr_snapshotlar(app(), sc(), "PDB");
  ASSERT_TRUE(liste) << liste.error();
  ASSERT_TRUE(liste->is_array());
  ASSERT_EQ(liste->size(), 24u);
  EXPECT_EQ(snap((*liste)[0]), 124) << "newest first";
  for (const char* k : {"SNAP_ID", "BASLANGIC", "BITIS", "DAKIKA"}) EXPECT_TRUE((*liste)[0].contains(k)) << k;
  EXPECT_EQ(dba::satir_metin_al((*liste)[0], "DAKIKA"), "60");
  EXPECT_TRUE(std::regex_match(dba::satir_metin_al((*liste)[0], "BITIS"), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)")));
  EXPECT_EQ(etiketler(), (std::vector<std::string>{"dba_awr_snapshotlar", "dba_awr_kok_gecis", "dba_awr_snapshotlar_kok"}));

  const auto n = etiketler().size();
  auto rapor = dba::dba_awr_rapor(app(), sc(), "PDB", 120, 123, dba::awr_islevi("metin"));
  ASSERT_TRUE(rapor) << rapor.error();
  EXPECT_NE(rapor->find("Begin Snap:       120"), std::string::npos) << *rapor;
  EXPECT_NE(rapor->find("TSVDLCDB"), std::string::npos) << "the root's database id was bound";
  EXPECT_NE(rapor->find("\n"), std::string::npos) << "the lines joined by line feeds";
  EXPECT_EQ(etiketler_sonra(n),
            (std::vector<std::string>{"dba_awr_kimlik", "dba_awr_kok_gecis", "dba_awr_kimlik_kok", "dba_awr_rapor"}));

  const auto m = etiketler().size();
  auto addm = dba::dba_addm_rapor(app(), sc(), "PDB", 120, 123);
  ASSERT_TRUE(addm) << addm.error();
  EXPECT_NE(addm->find("ADDM Report for Task 'TSVDL_ADDM_120_123'"), std::string::npos) << *addm;
  EXPECT_EQ(etiketler_sonra(m), (std::vector<std::string>{"dba_awr_kimlik", "dba_awr_kok_gecis", "dba_awr_kimlik_kok",
                                                          "dba_addm_calistir", "dba_addm_rapor", "dba_addm_temizlik"}));
  // the task went: the same pair runs again
  EXPECT_TRUE(dba::dba_addm_rapor(app(), sc(), "PDB", 120, 123));
}

TEST_F(AwrRapor, ANonContainerInstanceWithoutSnapshotsGivesAnEmptyListAndAUserWhoMayReadNeitherPlaceTheViewsText) {
  baglan("IKI");
  baglan("SC");
  baglan("PDBHR");
  auto bos = dba::dba_awr_snapshotlar(app(), sc(), "IKI");
  ASSERT_TRUE(bos) << bos.error();
  EXPECT_EQ(*bos, json::array());

  auto reddedilen = dba::dba_awr_snapshotlar(app(), sc(), "SC");
  ASSERT_FALSE(reddedilen);
  EXPECT_EQ(reddedilen.error(), yetkisiz());
  auto rapor = dba::dba_awr_rapor(app(), sc(), "SC", 101, 102, "AWR_REPORT_HTML");
  ASSERT_FALSE(rapor);
  EXPECT_EQ(rapor.error(), yetkisiz());

  // a local user of the pluggable database may not switch to the root: its empty list stands
  auto yerel = dba::dba_awr_snapshotlar(app(), sc(), "PDBHR");
  ASSERT_TRUE(yerel) << yerel.error();
  EXPECT_EQ(*yerel, json::array());
}

TEST_F(AwrRapor, ANonContainerInstanceReportsWithTheIdsTheSidecarSendsAsNumbers) {
  baglan("SYS1");
  auto liste = dba::dba_awr_snapshotlar(app(), sc(), "SYS1");
  ASSERT_TRUE(liste) << liste.error();
  ASSERT_EQ(liste->size(), 48u);
  const auto e = snap((*liste)[0]);
  const auto b = snap((*liste)[3]);
  EXPECT_EQ(etiketler(), std::vector<std::string>{"dba_awr_snapshotlar"}) << "no root query when the list has rows";

  auto html = dba::dba_awr_rapor(app(), sc(), "SYS1", b, e, dba::awr_islevi(std::nullopt));
  ASSERT_TRUE(html) << html.error();
  EXPECT_TRUE(html->starts_with("<html")) << *html;
  EXPECT_NE(html->find("Snaps: " + std::to_string(b) + "-" + std::to_string(e)), std::string::npos);
  EXPECT_NE(html->find("href=\"#summary\""), std::string::npos);

  // the database's refusal of a pair passes unchanged (not a privilege error)
  auto ters = dba::dba_awr_rapor(app(), sc(), "SYS1", e, b, "AWR_REPORT_TEXT");
  ASSERT_FALSE(ters);
  EXPECT_TRUE(ters.error().starts_with("ORA-20200: End Snapshot Id")) << ters.error();
  // a begin snapshot found nowhere still runs the report, with empty ids
  auto yok = dba::dba_awr_rapor(app(), sc(), "SYS1", 5, 9, "AWR_REPORT_TEXT");
  ASSERT_FALSE(yok);
  EXPECT_TRUE(yok.error().starts_with("ORA-20200: Database/Instance /")) << yok.error();
}

// Snapshots imported from another database, under the ids of the connected one's and read
// before them: the reports take the connected database's unless the user picks the other.
TEST_F(AwrRapor, ImportedSnapshotsUnderTheSameIdsAreTheirsOnlyWhenChosen) {
  json ithal = json::array();
  for (int i = 0; i < 4; i++)
    ithal.push_back({{"SNAP_ID", 140 + i},
                     {"DBID", 3917265810},
                     {"INSTANCE_NUMBER", 2},
                     {"STARTUP_TIME", "2030-01-01 00:00:00"},
                     {"BEGIN_INTERVAL_TIME", "2030-01-01 1" + std::to_string(i) + ":00:00"},
                     {"END_INTERVAL_TIME", "2030-01-01 1" + std::to_string(i + 1) + ":00:00"}});
  ariza_yaz(json::array({{{"id", "ithal"}, {"tur", "gorunum"}, {"gorunum", "DBA_HIST_SNAPSHOT"}, {"kez", 0}, {"satirlar", ithal}}}));
  baglan("SYS1");

  auto liste = dba::dba_awr_snapshotlar(app(), sc(), "SYS1");
  ASSERT_TRUE(liste) << liste.error();
  ASSERT_EQ(liste->size(), 52u);
  std::vector<std::string> kirkbir;
  for (const auto& r : *liste)
    if (snap(r) == 141)
      kirkbir.push_back(dba::satir_metin_al(r, "DBID") + "/" + dba::satir_metin_al(r, "INSTANCE_NUMBER") + "/" +
                        dba::satir_metin_al(r, "GUNCEL"));
  EXPECT_EQ(kirkbir, (std::vector<std::string>{"1462201177/1/1", "3917265810/2/0"})) << "both, the connected one marked";

  auto kendi = dba::dba_awr_rapor(app(), sc(), "SYS1", 140, 142, "AWR_REPORT_TEXT");
  ASSERT_TRUE(kendi) << kendi.error();
  EXPECT_NE(kendi->find(" 1462201177 "), std::string::npos) << *kendi;
  EXPECT_EQ(kendi->find("3917265810"), std::string::npos) << *kendi;
  auto secilen = dba::dba_awr_rapor(app(), sc(), "SYS1", 140, 142, "AWR_REPORT_TEXT", dba::AwrOrnegi{3917265810, 2});
  ASSERT_TRUE(secilen) << secilen.error();
  EXPECT_NE(secilen->find(" 3917265810 "), std::string::npos) << *secilen;
  EXPECT_NE(secilen->find("Begin Snap:       140 2030-01-01 11:00:00"), std::string::npos) << *secilen;

  auto addm = dba::dba_addm_rapor(app(), sc(), "SYS1", 140, 142, dba::AwrOrnegi{3917265810, 2});
  ASSERT_TRUE(addm) << addm.error();
  EXPECT_NE(addm->find("with DB ID 3917265810."), std::string::npos) << *addm;
  EXPECT_NE(addm->find("numbered 2 and"), std::string::npos) << *addm;
  auto addm_kendi = dba::dba_addm_rapor(app(), sc(), "SYS1", 140, 142);
  ASSERT_TRUE(addm_kendi) << addm_kendi.error();
  EXPECT_NE(addm_kendi->find("with DB ID 1462201177."), std::string::npos) << *addm_kendi;

  // a pair the chosen database does not have is refused as Oracle refuses it
  auto yok = dba::dba_awr_rapor(app(), sc(), "SYS1", 101, 102, "AWR_REPORT_TEXT", dba::AwrOrnegi{3917265810, 2});
  ASSERT_FALSE(yok);
  EXPECT_TRUE(yok.error().starts_with("ORA-20200: Database/Instance /")) << yok.error();
}

TEST_F(AwrRapor, AFailedAdvisorBlockOrReportIsFollowedByTheDeleteSoThePairStaysUsable) {
  baglan("SYS1");
  auto liste = dba::dba_awr_snapshotlar(app(), sc(), "SYS1");
  ASSERT_TRUE(liste) << liste.error();
  const auto e = snap((*liste)[0]);
  const auto b = snap((*liste)[2]);

  // the block creates the task, then its execution refuses the reversed pair
  for (int kez = 0; kez < 2; kez++) {
    const auto n = etiketler().size();
    auto r = dba::dba_addm_rapor(app(), sc(), "SYS1", e, b);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("ORA-13703:")) << "never ORA-13607 (name in use): " << r.error();
    EXPECT_EQ(etiketler_sonra(n), (std::vector<std::string>{"dba_awr_kimlik", "dba_addm_temizlik"}))
        << "the failed block writes no entry; the delete after it does";
  }

  // the report statement fails: the delete is still sent, and the error is the report's
  ariza_yaz(json::array({{{"tur", "hata"}, {"sql", "GET_TASK_REPORT"}, {"hata", "ORA-13605: kaput"}}}));
  const auto n = etiketler().size();
  auto r = dba::dba_addm_rapor(app(), sc(), "SYS1", b, e);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().substr(0, 16), "ORA-13605: kaput");
  EXPECT_EQ(etiketler_sonra(n), (std::vector<std::string>{"dba_awr_kimlik", "dba_addm_calistir", "dba_addm_temizlik"}));
  ariza_yaz(json::array());
  auto tekrar = dba::dba_addm_rapor(app(), sc(), "SYS1", b, e);
  ASSERT_TRUE(tekrar) << tekrar.error();
  EXPECT_NE(tekrar->find("AWR snapshot range from " + std::to_string(b) + " to " + std::to_string(e)), std::string::npos);
}

TEST_F(AwrRapor, ReportsRunReadOnlyInTheirOwnSessionAndLeaveNoLock) {
  baglan("SYS1");
  baglan("SC");
  auto r = dba::dba_rapor_calistir(app(), sc(), "SYS1", " select last_name, employee_id from hr.employees where employee_id = 100;; ");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ(dba::satir_metin_al((*r)[0], "EMPLOYEE_ID"), "100");

  const struct {
    const char* sql;
    const char* hata;
  } reddedilen[] = {
      {"SELECT * FROM hr.employees WHERE employee_id = 100 FOR UPDATE", "ORA-01456"},
      {"SELECT 1 FROM dual; DELETE FROM hr.employees", "ORA-"},
      {"EXPLAIN PLAN FOR SELECT 1 FROM dual", "A report query must be a single SELECT"},
      {"(SELECT 1 FROM dual)", "A report query must be a single SELECT"},
  };
  for (const auto& d : reddedilen) {
    auto x = dba::dba_rapor_calistir(app(), sc(), "SYS1", d.sql);
    ASSERT_FALSE(x) << d.sql;
    EXPECT_NE(x.error().find(d.hata), std::string::npos) << d.sql << " → " << x.error();
  }
  // nothing was locked: another session changes the row at once, and no DML lock is listed
  auto kilit = dba::dba_sorgula(app(), sc(), "SYS1", "deneme",
                                "SELECT count(*) n FROM v$locked_object WHERE session_id IN "
                                "(SELECT sid FROM v$session WHERE username = 'SYSTEM')",
                                json::object());
  ASSERT_TRUE(kilit) << kilit.error();
  EXPECT_EQ(dba::satir_metin_al((*kilit)[0], "N"), "0");
  EXPECT_TRUE(dba::dba_sorgu_calistir(app(), sc(), "SYS1", "SYS1::baska", "deneme",
                                      "UPDATE hr.employees SET salary = salary WHERE employee_id = 100", json::object()));
  // a refused report leaves its session able to run the next one
  EXPECT_TRUE(dba::dba_rapor_calistir(app(), sc(), "SYS1", "SELECT 1 x FROM dual"));

  auto yetkisiz = dba::dba_rapor_calistir(app(), sc(), "SC", "SELECT * FROM dba_users");
  ASSERT_FALSE(yetkisiz);
  EXPECT_EQ(yetkisiz.error(), ceviri("dba.rapor-calistir-yetkisiz", false));
}

TEST_F(AwrRapor, TwoReportsStartedTogetherBothAnswer) {
  baglan("SYS1");
  auto a = std::async(std::launch::async, [&] { return dba::dba_rapor_calistir(app(), sc(), "SYS1", "SELECT 1 a FROM dual"); });
  auto b = std::async(std::launch::async, [&] { return dba::dba_rapor_calistir(app(), sc(), "SYS1", "SELECT 2 b FROM dual"); });
  auto ra = a.get();
  auto rb = b.get();
  ASSERT_TRUE(ra) << ra.error();
  ASSERT_TRUE(rb) << rb.error();
  EXPECT_EQ(dba::satir_metin_al((*ra)[0], "A"), "1");
  EXPECT_EQ(dba::satir_metin_al((*rb)[0], "B"), "2");
}

}  // namespace
}  // namespace tessaravondel_test
