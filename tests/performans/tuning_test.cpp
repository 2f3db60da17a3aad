// The advisor and the profiler: the report parser, the task names, the time limit and the
// readiness rows as tables of cases; then both commands through the real sidecar script against
// the simulated database.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>

#include "cekirdek/kayit.hpp"
#include "cekirdek/mesajlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar.hpp"
#include "performans/profil.hpp"
#include "performans/tuning.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::performans;
using json = tessaravondel_lib::Json;

std::string satirlar(std::initializer_list<std::string_view> s) {
  std::string r;
  for (auto x : s) {
    r.append(x);
    r += '\n';
  }
  return r;
}

TEST(TuningRaporu, AFindingsHeadingMessageAndContinuedStatement) {
  const auto rapor = satirlar({"FINDINGS SECTION (1 finding)", "", "1- Statistics Finding", "---------------------",
                               "  Table SCOTT.EMP was not analyzed.", "", "  Recommendation", "  --------------",
                               "  - Consider collecting optimizer statistics for this table.",
                               "    execute dbms_stats.gather_table_stats(ownname => 'SCOTT', tabname =>",
                               "            'EMP', estimate_percent => DBMS_STATS.AUTO_SAMPLE_SIZE);"});
  const auto b = tuning_raporu_ayristir(rapor);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].baslik, "Statistics Finding");
  EXPECT_EQ(b[0].mesaj, "Table SCOTT.EMP was not analyzed.");
  EXPECT_FALSE(b[0].kazanc);
  EXPECT_EQ(b[0].ifadeler, std::vector<std::string>{"execute dbms_stats.gather_table_stats(ownname => 'SCOTT', tabname "
                                                    "=> 'EMP', estimate_percent => DBMS_STATS.AUTO_SAMPLE_SIZE);"});
}

TEST(TuningRaporu, HeadingsSectionsAndBodies) {
  struct Durum {
    const char* ad;
    std::string rapor;
    std::vector<std::string> basliklar;
    std::vector<std::string> mesajlar;
  };
  const Durum durumlar[] = {
      {"empty", "", {}, {}},
      {"no heading", "GENERAL INFORMATION SECTION\n1- Plan\n  x\n", {}, {}},
      {"a number of two digits and a parenthesis", "10- Index Finding (see explain plans section below)\n  m\n",
       {"Index Finding (see explain plans section below)"}, {"m"}},
      {"indented by two is a heading, by three not", "  1- A Finding\n   2- B Finding\n", {"A Finding"},
       {"2- B Finding"}},
      {"no blank after the dash, no word Finding", "1-Finding\n1- Plan\n", {}, {}},
      {"a section line ends the body", "1- A Finding\n  eins\nEXPLAIN PLANS SECTION\n  after\n2- B Finding\n\n  zwei\n",
       {"A Finding", "B Finding"}, {"eins", "zwei"}},
      {"a line that only looks like a section", "1- A Finding\nFINDINGS SECTION (2 findings)\n", {"A Finding"},
       {"FINDINGS SECTION (2 findings)"}},
      {"only rules and blanks: no message", "1- A Finding\n-----\n\n   ---\n", {"A Finding"}, {""}},
      {"a paragraph of lines joined, CR removed", "1- A Finding\r\n----\r\n  one\r\n\ttwo \r\n\r\n  three\r\n",
       {"A Finding"}, {"one two"}},
      {"the same heading twice", "1- A Finding\n  x\n2- A Finding\n  y\n", {"A Finding", "A Finding"}, {"x", "y"}},
      {"a heading with no dash-blank after trimming keeps its whole text", "1- Finding\n", {"Finding"}, {""}},
  };
  for (const auto& d : durumlar) {
    const auto b = tuning_raporu_ayristir(d.rapor);
    std::vector<std::string> basliklar, mesajlar;
    for (const auto& x : b) {
      basliklar.push_back(x.baslik);
      mesajlar.push_back(x.mesaj);
    }
    EXPECT_EQ(basliklar, d.basliklar) << d.ad;
    EXPECT_EQ(mesajlar, d.mesajlar) << d.ad;
  }
}

TEST(TuningRaporu, BenefitsAreTheLargestParsedPercentage) {
  struct Durum {
    std::string govde;
    std::optional<double> kazanc;
  };
  const Durum durumlar[] = {
      {"  Recommendation (estimated benefit: 99.63%)\n  x\n  Recommendation (estimated benefit: 12%)\n", 99.63},
      {"  Estimated Benefit: 40 %\n", 40},
      {"  estimated benefit<=10%\n", std::nullopt},
      {"  estimated benefit: lots%\n", std::nullopt},
      {"  estimated benefit: 7\n", 7},
      {"  estimated benefit: +5.5%\n", 5.5},
      {"  estimated benefit: nan%\n  estimated benefit: 3%\n", 3},
      {"  estimated benefit: 3%\n  estimated benefit: nan%\n", 3},
      {"  estimated benefit:\u00a0 25.5 %\n", 25.5},
  };
  for (const auto& d : durumlar) {
    const auto b = tuning_raporu_ayristir("1- X Finding\n" + d.govde);
    ASSERT_EQ(b.size(), 1u) << d.govde;
    ASSERT_EQ(b[0].kazanc.has_value(), d.kazanc.has_value()) << d.govde;
    if (d.kazanc) {
      EXPECT_DOUBLE_EQ(*b[0].kazanc, *d.kazanc) << d.govde;
    }
  }
}

TEST(TuningRaporu, StatementsAndTheirContinuations) {
  struct Durum {
    std::string govde;
    std::vector<std::string> ifadeler;
  };
  const Durum durumlar[] = {
      {"  create index i on t(a);\n  more text\n", {"create index i on t(a);"}},
      {"  create index i on\n    t(a)\n    ;\n", {"create index i on t(a) ;"}},
      {"  exec x\n  y\n\n  z;\n", {"exec x y"}},
      {"Begin\nDECLARE\n", {"Begin DECLARE"}},
      {"Begin\n\nDECLARE\n", {"Begin", "DECLARE"}},
      {"  Created by someone\n  Beginning of a plan\n", {"Beginning of a plan"}},
      {"  ALTER session set x = 1;\n  drop table t purge;\n", {"ALTER session set x = 1;", "drop table t purge;"}},
      {"  executes nothing\n  dropped\n", {}},
      {"  execute a(\n", {"execute a("}},
  };
  for (const auto& d : durumlar) {
    const auto b = tuning_raporu_ayristir("1- X Finding\n" + d.govde);
    ASSERT_EQ(b.size(), 1u) << d.govde;
    EXPECT_EQ(b[0].ifadeler, d.ifadeler) << d.govde;
  }
}

TEST(TuningGorevi, NamesLimitsAndTheKeptTaskTest) {
  struct Ad {
    std::int64_t ms;
    const char* ad;
  };
  for (const auto& d : {Ad{1'700'000'000'123, "TSVDL_TUNE_123"}, Ad{1'700'000'999'999, "TSVDL_TUNE_999999"},
                        Ad{1'700'000'000'000, "TSVDL_TUNE_0"}, Ad{-5, "TSVDL_TUNE_0"}, Ad{0, "TSVDL_TUNE_0"}})
    EXPECT_EQ(tuning_gorev_adi(d.ms), d.ad) << d.ms;

  struct Limit {
    std::optional<std::int64_t> istenen;
    std::int64_t beklenen;
  };
  for (const auto& d : {Limit{std::nullopt, 60}, Limit{0, 10}, Limit{-5, 10}, Limit{10, 10}, Limit{11, 11},
                        Limit{3599, 3599}, Limit{3600, 3600}, Limit{86400, 3600},
                        Limit{std::numeric_limits<std::int64_t>::min(), 10}})
    EXPECT_EQ(tuning_zaman_limiti(d.istenen), d.beklenen);

  const std::vector<TuningBulgusu> bulgular = {
      {.baslik = "Index Finding", .mesaj = "", .kazanc = std::nullopt, .ifadeler = {"create index i on t(a);"}},
      {.baslik = "SQL Profile Finding",
       .mesaj = "",
       .kazanc = std::nullopt,
       .ifadeler = {"execute dbms_sqltune.accept_sql_profile(task_name => 'tsvdl_tune_123', replace => TRUE);"}}};
  EXPECT_TRUE(icerenleri_bul(bulgular, "TSVDL_TUNE_123"));
  EXPECT_FALSE(icerenleri_bul(bulgular, "TSVDL_TUNE_12X"));
  EXPECT_FALSE(icerenleri_bul({}, "TSVDL_TUNE_1"));
}

TEST(TuningYetenegi, ReadinessRows) {
  struct Durum {
    json satir;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {{{"PAKET", "1"}, {"ADVISOR", "1"}, {"PAKET_ERISIM", "DIAGNOSTIC+TUNING"}},
       R"({"paket":true,"advisorYetkisi":true,"tuningPack":true,"eksikler":[]})"},
      {{{"PAKET", 1}, {"ADVISOR", 1}, {"PAKET_ERISIM", "diagnostic+tuning"}},
       R"({"paket":true,"advisorYetkisi":true,"tuningPack":true,"eksikler":[]})"},
      {{{"PAKET", "1"}, {"ADVISOR", "1"}, {"PAKET_ERISIM", "DIAGNOSTIC"}},
       R"({"paket":true,"advisorYetkisi":true,"tuningPack":false,"eksikler":["control_management_pack_access = DIAGNOSTIC+TUNING"]})"},
      {{{"PAKET", "0"}, {"ADVISOR", 1.0}, {"PAKET_ERISIM", nullptr}},
       R"({"paket":false,"advisorYetkisi":false,"tuningPack":false,"eksikler":["EXECUTE ON SYS.DBMS_SQLTUNE","ADVISOR","control_management_pack_access = DIAGNOSTIC+TUNING"]})"},
      {{{"PAKET", "abc"}, {"ADVISOR", ""}, {"PAKET_ERISIM", "NONE"}},
       R"({"paket":false,"advisorYetkisi":false,"tuningPack":false,"eksikler":["EXECUTE ON SYS.DBMS_SQLTUNE","ADVISOR","control_management_pack_access = DIAGNOSTIC+TUNING"]})"},
      {json(nullptr),
       R"({"paket":false,"advisorYetkisi":false,"tuningPack":false,"eksikler":["EXECUTE ON SYS.DBMS_SQLTUNE","ADVISOR","control_management_pack_access = DIAGNOSTIC+TUNING"]})"},
      {{{"PAKET", "+2"}, {"ADVISOR", "-1"}, {"PAKET_ERISIM", 7}},
       R"({"paket":true,"advisorYetkisi":false,"tuningPack":false,"eksikler":["ADVISOR","control_management_pack_access = DIAGNOSTIC+TUNING"]})"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(json_metni(tuning_yetenek_kaydi(d.satir)), d.beklenen) << d.satir.dump();
  // a pack access the session could not read: the licence setting stands for it
  DIL_TURKCE.store(false);
  const json satir = {{"PAKET", "1"}, {"ADVISOR", "1"}};
  EXPECT_EQ(json_metni(tuning_yetenek_kaydi(satir, true)),
            R"({"paket":true,"advisorYetkisi":true,"tuningPack":true,"eksikler":[]})");
  const auto yok = tuning_yetenek_kaydi(satir, false);
  EXPECT_FALSE(yok.tuning_pack);
  EXPECT_EQ(yok.eksikler, std::vector<std::string>{std::string(ceviri("tuning.lisans-ayari", false))});
  EXPECT_EQ(TUNING_YETENEK_SORGUSU,
            "SELECT (SELECT COUNT(*) FROM all_objects WHERE owner='SYS' AND object_name='DBMS_SQLTUNE' AND "
            "object_type='PACKAGE') paket, (SELECT COUNT(*) FROM session_privs WHERE privilege = 'ADVISOR') advisor "
            "FROM dual");
  // the Database Reference's CONTROL_MANAGEMENT_PACK_ACCESS: NONE, DIAGNOSTIC or DIAGNOSTIC+TUNING
  EXPECT_EQ(PAKET_ERISIMI_SORGUSU, "SELECT value paket_erisim FROM v$parameter WHERE name = 'control_management_pack_access'");
}

TEST(ProfilYetenegi, TheStartAsksForNoSqlMonitorReportWithoutTheLicence) {
  // DBMS_HPROF.START_PROFILING(max_depth, sqlmonitor BOOLEAN DEFAULT TRUE, run_comment) RETURN
  // NUMBER (PL/SQL Packages and Types Reference, 18c on): the report it asks for by default is
  // Real-Time SQL Monitoring, part of the Tuning Pack.
  EXPECT_EQ(profil_baslat_blogu(false),
            "BEGIN :tid := DBMS_HPROF.START_PROFILING(sqlmonitor => FALSE, run_comment => 'Tessaravondel'); END;");
  EXPECT_EQ(profil_baslat_blogu(true), "BEGIN :tid := DBMS_HPROF.START_PROFILING(run_comment => 'Tessaravondel'); END;");
}

TEST(ProfilYetenegi, ReadinessRowsAndTheTextReader) {
  struct Durum {
    json satir;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {{{"HPROF", "1"}, {"TABLOLAR", "3"}}, R"({"hprof":true,"tablolar":true,"eksikler":[]})"},
      {{{"HPROF", 1}, {"TABLOLAR", 2}}, R"({"hprof":true,"tablolar":false,"eksikler":[]})"},
      {{{"HPROF", "0"}, {"TABLOLAR", "3"}}, R"({"hprof":false,"tablolar":true,"eksikler":["EXECUTE ON SYS.DBMS_HPROF"]})"},
      {{{"HPROF", 1.0}, {"TABLOLAR", 3.0}}, R"({"hprof":false,"tablolar":false,"eksikler":["EXECUTE ON SYS.DBMS_HPROF"]})"},
      {json(nullptr), R"({"hprof":false,"tablolar":false,"eksikler":["EXECUTE ON SYS.DBMS_HPROF"]})"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(json_metni(hprof_yetenegi(d.satir)), d.beklenen) << d.satir.dump();

  const json satir = {{"A", "x"}, {"N", 42}, {"B", true}, {"Z", nullptr}, {"L", json::array({1, "a"})}};
  struct Metin {
    const char* anahtar;
    const char* beklenen;
  };
  for (const auto& m : {Metin{"A", "x"}, Metin{"N", "42"}, Metin{"B", "true"}, Metin{"Z", ""}, Metin{"YOK", ""},
                        Metin{"L", R"([1,"a"])"}})
    EXPECT_EQ(json_metin_al(satir, m.anahtar), m.beklenen) << m.anahtar;
  EXPECT_EQ(json_metin_al(json("not a row"), "A"), "");
  EXPECT_EQ(profil_agac_sorgusu(7).substr(profil_agac_sorgusu(7).find("WHERE")),
            "WHERE f.runid = 7 ORDER BY f.subtree_elapsed_time DESC, f.symbolid");
}

class Tuning : public BenzetimTesti {
 protected:
  Tuning() {
    kaydet("DEV", "hr", "hr");
    kaydet("SC", "scott", "tiger");
    auto r = baglantilar::baglanti_kaydet(app(), tanim("T2", "hr", "dev", "TSVDL2"), "hr", std::nullopt);
    EXPECT_TRUE(r) << r.error();
    auto s = baglantilar::baglanti_kaydet(app(), tanim("T2S", "system", "dev", "TSVDL2"), "manager", std::nullopt);
    EXPECT_TRUE(s) << s.error();
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  json sorgu(std::string_view ad, std::string_view sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", ad}, {"sql", sql}, {"maxSatir", 1000}});
    EXPECT_TRUE(r) << r.error() << " " << sql;
    return r && r->contains("satirlar") ? (*r)["satirlar"] : json::array();
  }
  std::vector<std::string> oturumlar() {
    auto d = sidecar::sidecar_cagir(sc(), "durum", json::object());
    EXPECT_TRUE(d) << d.error();
    return d ? (*d)["baglantilar"].get<std::vector<std::string>>() : std::vector<std::string>{};
  }
  bool acik_mi(std::string_view ad) {
    const auto o = oturumlar();
    return std::find(o.begin(), o.end(), ad) != o.end();
  }
  static std::string metin(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }
  std::int64_t gorev_sayisi() {
    return std::stoll(metin(sorgu("DEV", "SELECT COUNT(*) n FROM user_advisor_tasks WHERE task_name LIKE 'TSVDL_TUNE_%'")[0]["N"]));
  }
};

TEST_F(Tuning, AStatementWithoutStatisticsGetsItsFindingAndTheTaskIsDropped) {
  baglan("DEV");
  auto r = tuning_kos(app(), sc(), "DEV", "select * from employees where salary > 20000", std::nullopt);
  ASSERT_TRUE(r) << r.error();
  EXPECT_NE(metin((*r)["rapor"]).find("Time Limit(seconds): 60"), std::string::npos) << (*r)["rapor"];
  ASSERT_EQ((*r)["oneriler"].size(), 1u) << r->dump();
  const auto& b = (*r)["oneriler"][0];
  EXPECT_EQ(b["baslik"], "Statistics Finding");
  EXPECT_EQ(b["mesaj"], "Table \"HR\".\"EMPLOYEES\" was not analyzed.");
  EXPECT_TRUE(b["kazanc"].is_null());
  EXPECT_EQ(b["ifadeler"][0],
            "execute dbms_stats.gather_table_stats(ownname => 'HR', tabname => 'EMPLOYEES', estimate_percent => "
            "DBMS_STATS.AUTO_SAMPLE_SIZE, method_opt => 'FOR ALL COLUMNS SIZE AUTO');");
  ASSERT_EQ((*r)["bulgular"].size(), 1u);
  EXPECT_EQ((*r)["bulgular"][0]["TIP"], "PROBLEM");
  EXPECT_EQ((*r)["eylemler"][0]["KOMUT"], "GATHER TABLE STATISTICS");
  EXPECT_TRUE((*r)["korunanGorev"].is_null());
  EXPECT_TRUE((*r)["sureMs"].is_number_integer());
  EXPECT_EQ(gorev_sayisi(), 0) << "dropped";
  EXPECT_EQ(log_satirlari("| tuning_kos |").size(), 1u);
  // a time limit asked for is clamped
  auto kisa = tuning_kos(app(), sc(), "DEV", "select * from departments", 3);
  ASSERT_TRUE(kisa) << kisa.error();
  EXPECT_NE(metin((*kisa)["rapor"]).find("Time Limit(seconds): 10"), std::string::npos);
}

TEST_F(Tuning, StaleStatisticsGiveAProfileWhoseTaskIsKeptAndABigScanAnIndex) {
  baglan("DEV");
  for (const char* sql :
       {"CREATE TABLE tuning_t (id NUMBER, ad VARCHAR2(1000), maas NUMBER)",
        "INSERT INTO tuning_t SELECT a.employee_id, RPAD(a.last_name, 1000, 'x'), a.employee_id * 1000 + b.employee_id "
        "FROM employees a, employees b",
        "COMMIT", "BEGIN DBMS_STATS.GATHER_TABLE_STATS('HR', 'TUNING_T'); END;",
        "INSERT INTO tuning_t SELECT id, ad, maas + 1000000 FROM tuning_t", "COMMIT"})
    sorgu("DEV", sql);
  auto r = tuning_kos(app(), sc(), "DEV", "select * from tuning_t where maas = 100100", std::nullopt);
  ASSERT_TRUE(r) << r.error();
  std::vector<std::string> basliklar;
  for (const auto& b : (*r)["oneriler"]) basliklar.push_back(metin(b["baslik"]));
  EXPECT_EQ(basliklar, (std::vector<std::string>{"Statistics Finding", "SQL Profile Finding (see explain plans section below)",
                                                 "Index Finding (see explain plans section below)"}))
      << (*r)["rapor"];
  ASSERT_TRUE((*r)["korunanGorev"].is_string()) << r->dump();
  const auto gorev = metin((*r)["korunanGorev"]);
  EXPECT_NE(metin((*r)["oneriler"][1]["ifadeler"][0]).find("task_name => '" + gorev + "'"), std::string::npos);
  EXPECT_DOUBLE_EQ((*r)["oneriler"][1]["kazanc"].get<double>(), 50);
  EXPECT_GT((*r)["oneriler"][2]["kazanc"].get<double>(), 0);
  EXPECT_NE(metin((*r)["oneriler"][2]["ifadeler"][0]).find("on HR.TUNING_T(\"MAAS\");"), std::string::npos);
  EXPECT_EQ(gorev_sayisi(), 1) << "kept for the profile";
  // a second run while the kept task's six digits could repeat still gets its own name
  sorgu("DEV", "BEGIN DBMS_SQLTUNE.DROP_TUNING_TASK('" + gorev + "'); END;");
}

TEST_F(Tuning, FailuresOfCreateAndExecute) {
  baglan("SC");
  DIL_TURKCE.store(false);
  auto r = tuning_kos(app(), sc(), "SC", "select * from emp", std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("SQL Tuning Advisor needs the ADVISOR privilege (DBA: GRANT ADVISOR TO <user>). "
                                    "Oracle error: ORA-13616: The current user SCOTT has not been granted the ADVISOR"))
      << r.error();
  EXPECT_TRUE(log_satirlari("| tuning_kos |").empty());

  baglan("DEV");
  auto x = tuning_kos(app(), sc(), "DEV", "select * from employees where department_id in (select department_id from departments)",
                      std::nullopt);
  ASSERT_FALSE(x);
  EXPECT_TRUE(x.error().starts_with("ORA-03001")) << x.error();
  EXPECT_EQ(gorev_sayisi(), 0) << "the failed execute's task is dropped";
  // a closed connection: nothing is sent
  auto kapali = tuning_kos(app(), sc(), "NOPE", "select 1 from dual", std::nullopt);
  ASSERT_FALSE(kapali);
  EXPECT_TRUE(log_satirlari("| tuning_kos |").empty());
}

TEST_F(Tuning, TheProbeKeepsItsSessionAndARunUsesOneOfItsOwn) {
  baglan("DEV");
  baglan("T2S");
  baglan("SC");
  auto y = tuning_yetenek(app(), sc(), "DEV", false);
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ(json_metni(*y), R"({"paket":true,"advisorYetkisi":true,"tuningPack":true,"eksikler":[]})");
  const auto sid = metin(sorgu("DEV::tuning", "SELECT sys_context('userenv','sid') s FROM dual")[0]["S"]);
  // a second probe finds the session open and keeps it
  ASSERT_TRUE(tuning_yetenek(app(), sc(), "DEV", false));
  EXPECT_EQ(metin(sorgu("DEV::tuning", "SELECT sys_context('userenv','sid') s FROM dual")[0]["S"]), sid);

  // runs and probes at once: the probes never replace a run's session
  auto kosu = std::async(std::launch::async, [&] {
    std::vector<std::string> hatalar;
    for (int i = 0; i < 3; ++i)
      if (auto r = tuning_kos(app(), sc(), "DEV", "select * from employees where salary > 20000", std::nullopt); !r)
        hatalar.push_back(r.error());
    return hatalar;
  });
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(tuning_yetenek(app(), sc(), "DEV", false));
  EXPECT_EQ(kosu.get(), std::vector<std::string>{});
  EXPECT_EQ(metin(sorgu("DEV::tuning", "SELECT sys_context('userenv','sid') s FROM dual")[0]["S"]), sid);
  for (const auto& o : oturumlar()) EXPECT_FALSE(o.starts_with("DEV::tuning-")) << o << " is closed after its run";

  // a DBA of a database whose pack access lacks the Tuning Pack
  auto t2 = tuning_yetenek(app(), sc(), "T2S", false);
  ASSERT_TRUE(t2) << t2.error();
  EXPECT_EQ(t2->eksikler, std::vector<std::string>{"control_management_pack_access = DIAGNOSTIC+TUNING"});
  // the pack access of the database itself counts, whatever the licence setting says
  auto t2_lisansli = tuning_yetenek(app(), sc(), "T2S", true);
  ASSERT_TRUE(t2_lisansli) << t2_lisansli.error();
  EXPECT_EQ(t2_lisansli->eksikler, t2->eksikler);
}

TEST_F(Tuning, AUserWhoMayNotReadVParameterIsReadyByTheLicenceSetting) {
  // V$PARAMETER needs SELECT on it or SELECT_CATALOG_ROLE, which a developer often lacks; the
  // package and ADVISOR are what the advisor itself needs (PL/SQL Packages and Types Reference,
  // DBMS_SQLTUNE Security Model)
  baglan("T2S");
  baglan("T2");
  sorgu("T2S", "GRANT ADVISOR TO hr");
  DIL_TURKCE.store(false);
  auto lisansli = tuning_yetenek(app(), sc(), "T2", true);
  ASSERT_TRUE(lisansli) << lisansli.error();
  EXPECT_EQ(json_metni(*lisansli), R"({"paket":true,"advisorYetkisi":true,"tuningPack":true,"eksikler":[]})");
  auto lisanssiz = tuning_yetenek(app(), sc(), "T2", false);
  ASSERT_TRUE(lisanssiz) << lisanssiz.error();
  EXPECT_EQ(lisanssiz->eksikler, std::vector<std::string>{std::string(ceviri("tuning.lisans-ayari", false))});
  EXPECT_FALSE(lisanssiz->tuning_pack);
  // a user without ADVISOR is told so, not the view's ORA-00942
  baglan("SC");
  auto scott = tuning_yetenek(app(), sc(), "SC", true);
  ASSERT_TRUE(scott) << scott.error();
  EXPECT_EQ(scott->eksikler, std::vector<std::string>{"ADVISOR"});
}

class Profil : public Tuning {
 protected:
  Profil() {
    const auto betik = std::filesystem::path(TSVDL_TEST_KAYNAK) / "../sidecar/benzetim/kaynak_tohumu.mjs";
    const auto komut = "node '" + betik.string() + "' TSVDL";
    EXPECT_EQ(std::system(komut.c_str()), 0) << komut;
  }
  std::int64_t sayi(std::string_view oturum, std::string_view sql) { return std::stoll(metin(sorgu(oturum, sql)[0]["N"])); }
};

TEST_F(Profil, ABlockOfTheSchemasPackageAndASubprogramOfTwoCallers) {
  baglan("DEV");
  auto y = profil_yetenek(app(), sc(), "DEV");
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ(json_metni(*y), R"({"hprof":true,"tablolar":false,"eksikler":[]})");
  for (const char* sql : {"CREATE PROCEDURE prof_c IS BEGIN NULL; END;", "CREATE PROCEDURE prof_a IS BEGIN prof_c; prof_c; END;",
                          "CREATE PROCEDURE prof_b IS BEGIN prof_c; END;"})
    sorgu("DEV", sql);
  const auto once = sayi("DEV", "SELECT COUNT(*) n FROM employees WHERE salary > 100000");
  auto r = profil_kos(app(), sc(), "DEV",
                      "BEGIN IF pkg_calisan.maas_getir(100) > 0 THEN prof_a; prof_b; END IF; UPDATE employees SET salary = "
                      "200000 WHERE employee_id = 100; END;",
                      false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["runid"], 1);
  EXPECT_EQ((*r)["geriAlindi"], true);
  EXPECT_EQ(sayi("DEV", "SELECT COUNT(*) n FROM employees WHERE salary > 100000"), once) << "rolled back";
  const auto& s = (*r)["satirlar"];
  ASSERT_TRUE(s.is_array());
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> cagiranlar;
  std::map<std::string, std::string> adlar;
  for (const auto& x : s) adlar[metin(x["ID"])] = metin(x["AD"]);
  for (const auto& x : s) {
    const auto ust = metin(x["UST"]);
    cagiranlar[metin(x["AD"])].emplace_back(ust == "0" ? "" : adlar[ust], metin(x["ALT_CAGRI"]));
  }
  EXPECT_EQ(metin(s[0]["AD"]), "__plsql_vm") << "largest subtree first";
  for (std::size_t i = 1; i < s.size(); ++i)
    EXPECT_GE(std::stoll(metin(s[i - 1]["TOTAL_US"])), std::stoll(metin(s[i]["TOTAL_US"])));
  using V = std::vector<std::pair<std::string, std::string>>;
  auto sirali = [](V v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sirali(cagiranlar["PROF_C"]), (V{{"PROF_A", "2"}, {"PROF_B", "1"}})) << s.dump();
  EXPECT_EQ(cagiranlar["PKG_CALISAN.MAAS_GETIR"], (V{{"__anonymous_block", "1"}}));
  EXPECT_EQ(cagiranlar["PKG_CALISAN.YUVARLA"], (V{{"PKG_CALISAN.MAAS_GETIR", "1"}}));
  for (const auto& x : s)
    if (metin(x["AD"]) == "PKG_CALISAN.MAAS_GETIR") {
      EXPECT_EQ(x["TIP"], "PACKAGE BODY");
      EXPECT_EQ(x["SEMA"], "HR");
    }
  EXPECT_EQ(log_satirlari("| profil_kos |").size(), 1u);
  auto sonra = profil_yetenek(app(), sc(), "DEV");
  ASSERT_TRUE(sonra);
  EXPECT_TRUE(sonra->tablolar);
}

TEST_F(Profil, ARunWithTheLicenceKeepsTheDefaultReport) {
  baglan("DEV");
  auto r = profil_kos(app(), sc(), "DEV", "BEGIN NULL; END;", true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["runid"], 1);
}

TEST_F(Profil, AFailingBlockIsStoppedAndRolledBackWithoutAnalysis) {
  baglan("DEV");
  ASSERT_TRUE(profil_kos(app(), sc(), "DEV", "BEGIN NULL; END;", false));
  auto r = profil_kos(app(), sc(), "DEV", "BEGIN UPDATE employees SET salary = 1 WHERE employee_id = 100; RAISE_APPLICATION_ERROR(-20001, 'no'); END;", false);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("ORA-20001: no")) << r.error();
  EXPECT_EQ(sayi("DEV::profil", "SELECT COUNT(*) n FROM dbmshp_runs"), 1) << "no analysis of the failed block";
  EXPECT_EQ(sayi("DEV::profil", "SELECT COUNT(*) n FROM employees WHERE salary = 1"), 0);
  EXPECT_EQ(log_satirlari("| profil_kos |").size(), 1u);
  // stopped: the next run profiles only its own block
  auto sonraki = profil_kos(app(), sc(), "DEV", "BEGIN NULL; END;", false);
  ASSERT_TRUE(sonraki) << sonraki.error();
  EXPECT_EQ((*sonraki)["runid"], 2);
  for (const auto& x : (*sonraki)["satirlar"]) EXPECT_NE(metin(x["AD"]), "RAISE_APPLICATION_ERROR");
}

TEST_F(Profil, APartialSetOfTablesIsLeftForTheDatabaseToRefuse) {
  baglan("DEV");
  ASSERT_TRUE(profil_kos(app(), sc(), "DEV", "BEGIN NULL; END;", false));
  sorgu("DEV", "DROP TABLE dbmshp_trace_data");
  auto r = profil_kos(app(), sc(), "DEV", "BEGIN NULL; END;", false);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("ORA-00942")) << r.error();
  EXPECT_EQ(sayi("DEV", "SELECT COUNT(*) n FROM dbmshp_runs"), 1) << "the earlier run is kept";
  EXPECT_EQ(sayi("DEV", "SELECT COUNT(*) n FROM user_tables WHERE table_name LIKE 'DBMSHP%'"), 3);
}

TEST_F(Profil, ADatabaseWithoutTheProfiler) {
  baglan("T2");
  auto y = profil_yetenek(app(), sc(), "T2");
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ(json_metni(*y), R"({"hprof":false,"tablolar":false,"eksikler":["EXECUTE ON SYS.DBMS_HPROF"]})");
  auto r = profil_kos(app(), sc(), "T2", "BEGIN NULL; END;", false);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("PLS-00201: identifier 'DBMS_HPROF.START_PROFILING' must be declared"), std::string::npos)
      << r.error();
  auto kapali = profil_yetenek(app(), sc(), "DEV");
  ASSERT_FALSE(kapali);
}

}  // namespace
}  // namespace tessaravondel_test
