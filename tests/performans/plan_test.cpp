// Plans: the explain text, the cursor patterns and the statement id as tables of cases; then the
// commands against the real sidecar script and the simulated database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "cekirdek/mesajlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"
#include "oracle/sozluk_yetkisi.hpp"
#include "performans/plan.hpp"
#include "worksheet/worksheet.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::performans;
using json = tessaravondel_lib::Json;

TEST(PlanMetni, TheStatementIsExplainedWithItsBindsAsWritten) {
  struct Durum {
    const char* sql;
    const char* govde;
  };
  const Durum durumlar[] = {
      {"select * from t where a = :x and b = ':y';;", "select * from t where a = :x and b = ':y'"},
      {"begin :=; x := 1; end", "begin :=; x := 1; end"},
      {"select a:b from t", "select a:b from t"},
      {"select 'ğüş', \"Çİ:x\" from t where c = :ç", "select 'ğüş', \"Çİ:x\" from t where c = :ç"},
      {"  select 1 from dual ;", "select 1 from dual "},
      {"   ", ""},
      {"\u00a0select 1\u3000;", "select 1\u3000"},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(explain_metni(d.sql, "tsvdl_1"), std::string("EXPLAIN PLAN SET STATEMENT_ID = 'tsvdl_1' FOR ") + d.govde)
        << d.sql;
  }
}

TEST(PlanMetni, EveryPlaceholderIsBoundToNullAndNothingElse) {
  struct Durum {
    const char* sql;
    json baglar;
  };
  const Durum durumlar[] = {
      {"select * from employees where employee_id = :id", {{"ID", nullptr}}},
      {"select * from t where a = :x and b = :X or c = :\"y\"", {{"X", nullptr}, {"\"y\"", nullptr}}},
      {"select :1 from t where a = ':no' -- :no\n and b = q'[:no]'", {{"1", nullptr}}},
      {"begin x := 1; end;", json::object()},
      {"", json::object()},
  };
  for (const auto& d : durumlar) EXPECT_EQ(explain_degiskenleri(d.sql), d.baglar) << d.sql;
}

TEST(PlanMetni, TheStatementIdIsTheProcesssAndTheCreateHasTheDocumentedLayout) {
  EXPECT_EQ(deyim_kimligi(), "tsvdl_" + std::to_string(::getpid()));
  EXPECT_EQ(deyim_kimligi(), deyim_kimligi());
  // The columns of PLAN_TABLE in the Database Reference (19c): owner, object and query block
  // names are VARCHAR2(128), as every name may be since 12.2.
  EXPECT_EQ(PLAN_TABLOSU_OLUSTUR,
            "CREATE TABLE plan_table ( statement_id VARCHAR2(30), plan_id NUMBER, timestamp DATE, remarks "
            "VARCHAR2(4000), operation VARCHAR2(30), options VARCHAR2(255), object_node VARCHAR2(128), object_owner "
            "VARCHAR2(128), object_name VARCHAR2(128), object_alias VARCHAR2(261), object_instance NUMBER(38), "
            "object_type VARCHAR2(30), optimizer VARCHAR2(255), search_columns NUMBER, id NUMBER(38), parent_id "
            "NUMBER(38), depth NUMBER(38), position NUMBER(38), cost NUMBER(38), cardinality NUMBER(38), bytes "
            "NUMBER(38), other_tag VARCHAR2(255), partition_start VARCHAR2(255), partition_stop VARCHAR2(255), "
            "partition_id NUMBER(38), other LONG, other_xml CLOB, distribution VARCHAR2(30), cpu_cost NUMBER(38), "
            "io_cost NUMBER(38), temp_space NUMBER(38), access_predicates VARCHAR2(4000), filter_predicates "
            "VARCHAR2(4000), projection VARCHAR2(4000), time NUMBER(38), qblock_name VARCHAR2(128) )");
}

TEST(PlanMetni, TheDetailFetchesTheWholeTextAsTheClobItIs) {
  // V$SQL.SQL_FULLTEXT is a CLOB (Database Reference); DBMS_LOB.SUBSTR called in SQL returns a
  // VARCHAR2 bounded by the SQL type's 4000 bytes (PL/SQL Packages and Types Reference, DBMS_LOB),
  // so the text is fetched whole instead; all child cursors of one SQL_ID share it.
  EXPECT_EQ(SQL_DETAY_SORGUSU,
            "SELECT s.sql_id, MAX(s.plan_hash_value) KEEP (DENSE_RANK LAST ORDER BY s.last_active_time) "
            "plan_hash_value, MAX(s.parsing_schema_name) KEEP (DENSE_RANK LAST ORDER BY s.last_active_time) "
            "parsing_schema_name, TO_CHAR(MAX(s.last_active_time),'YYYY-MM-DD HH24:MI:SS') last_active_time, "
            "SUM(s.executions) executions, SUM(s.buffer_gets) buffer_gets, SUM(s.disk_reads) disk_reads, "
            "ROUND(SUM(s.elapsed_time)/1000) elapsed_ms, (SELECT f.sql_fulltext FROM v$sql f WHERE f.sql_id = "
            "s.sql_id AND ROWNUM = 1) sql_fulltext FROM v$sql s WHERE s.sql_id = :id GROUP BY s.sql_id");
}

TEST(ImlecDeseni, LikePatternsOfStatements) {
  struct Durum {
    const char* sql;
    std::optional<std::size_t> n;
    const char* desen;
  };
  const Durum durumlar[] = {
      {"select a ,  b from t_1\n;", std::nullopt, "select%a%,%b%from%t\\_1%"},
      {"", std::nullopt, "%"},
      {" \t\n ", std::nullopt, "%"},
      {"a\\b 50% x_y", std::nullopt, "a\\\\b%50\\%%x\\_y%"},
      // tab, no-break space, an ideographic space and a next line are all white space
      {"a\t\u00a0b\u3000c\u0085d", std::nullopt, "a%b%c%d%"},
      {"select 1;;; ", std::nullopt, "select%1%"},
      // Unicode white space at both ends is trimmed, also around the semicolons
      {"\u3000\u00a0select 1\u2003;\u0085", std::nullopt, "select%1%"},
      {"çğüşöı abc", 3, "çğü%"},
      {"ab  cd", 3, "ab%%"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(like_deseni(d.sql, d.n), d.desen) << d.sql;
}

TEST(ImlecDeseni, TheShortPatternHoldsSixtyCharactersTheWholeOneAtMost3900Bytes) {
  const std::string uzun = std::string(70, 'a') + " " + std::string(10, 'b');
  const auto d = imlec_deseni(uzun);
  EXPECT_EQ(d.desen, std::string(60, 'a') + "%");
  EXPECT_EQ(d.tam, std::string(70, 'a') + "%" + std::string(10, 'b') + "%");

  struct Kesim {
    std::string sql;
    std::string beklenen;
  };
  const std::string a3898(3898, 'a');
  const Kesim kesimler[] = {
      // exactly 3900 bytes with its "%": used as it is
      {std::string(3899, 'a'), std::string(3899, 'a') + "%"},
      // one more: cut to 3899 bytes, then "%"
      {std::string(3900, 'a'), std::string(3899, 'a') + "%"},
      // an escape cut in half loses its lone backslash
      {a3898 + "_x", a3898 + "%"},
      // an escaped backslash cut whole stays
      {std::string(3897, 'a') + "\\x", std::string(3897, 'a') + "\\\\%"},
      // a two-byte letter that would straddle the cut is left out whole
      {a3898 + "ç" + "yy", a3898 + "%"},
  };
  for (const auto& k : kesimler) {
    const auto t = imlec_deseni(k.sql).tam;
    EXPECT_EQ(t, k.beklenen) << k.sql.substr(3890);
    EXPECT_LE(t.size(), TAM_DESEN_SINIRI);
  }
  EXPECT_EQ(desen_degiskenleri({.desen = "a%", .tam = "b%"}), (json{{"desen", "a%"}, {"tam", "b%"}}));
}

TEST(PlanMetni, TheRuntimePlanNamesTheLastStatementsCursorWhenItIsKnown) {
  // DBMS_XPLAN.DISPLAY_CURSOR(sql_id, cursor_child_no, format): NULL for both is the session's
  // last cursor; a NULL child number is every child of the SQL_ID (PL/SQL Packages and Types
  // Reference, DBMS_XPLAN).
  const std::string onu = "SELECT plan_table_output FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR(";
  const std::string sonu = ", 'ALLSTATS LAST'))";
  const std::string metinden =
      "(SELECT sql_id FROM v$sql WHERE parsing_schema_name = USER AND sql_text LIKE :desen ESCAPE '\\' AND "
      "sql_fulltext LIKE :tam ESCAPE '\\' ORDER BY last_active_time DESC FETCH FIRST 1 ROW ONLY)";
  const json desen = {{"desen", "select%1%from%dual%"}, {"tam", "select%1%from%dual%"}};
  json desen_ve_imlec = desen;
  desen_ve_imlec["sqlid"] = "abcdfghjkmnpq";
  struct Durum {
    std::optional<std::string_view> sql;
    std::optional<sidecar::Imlec> son;
    std::string beklenen;
    json baglar;
  };
  const Durum durumlar[] = {
      {std::nullopt, std::nullopt, onu + "NULL, NULL" + sonu, json::object()},
      {std::nullopt, sidecar::Imlec{"abcdfghjkmnpq", 2}, onu + ":sqlid, :cocuk" + sonu,
       {{"sqlid", "abcdfghjkmnpq"}, {"cocuk", 2}}},
      {std::nullopt, sidecar::Imlec{"abcdfghjkmnpq", std::nullopt}, onu + ":sqlid, :cocuk" + sonu,
       {{"sqlid", "abcdfghjkmnpq"}, {"cocuk", nullptr}}},
      {"select 1 from dual", std::nullopt, onu + metinden + ", NULL" + sonu, desen},
      {"select 1 from dual", sidecar::Imlec{"abcdfghjkmnpq", 0}, onu + "NVL(" + metinden + ", :sqlid), NULL" + sonu,
       desen_ve_imlec},
  };
  for (const auto& d : durumlar) {
    const auto [sql, baglar] = calisma_plani_sorgusu(d.sql, d.son);
    EXPECT_EQ(sql, d.beklenen) << d.sql.value_or("-");
    EXPECT_EQ(baglar, d.baglar) << d.sql.value_or("-");
  }
}

class Planlar : public BenzetimTesti {
 protected:
  Planlar() {
    kaydet("DEV", "hr", "hr");
    kaydet("SC", "scott", "tiger");
    kaydet("SYS1", "system", "manager");
    auto r = baglantilar::baglanti_kaydet(app(), tanim("T2", "hr", "dev", "TSVDL2"), "hr", std::nullopt);
    EXPECT_TRUE(r) << r.error();
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  // A statement run in a worksheet's own session, as the worksheet runs it.
  void ws_kos(std::string_view baglanti, int ws, std::string_view sql) {
    const auto oturum = std::string(baglanti) + "::ws" + std::to_string(ws);
    auto d = sidecar::sidecar_cagir(sc(), "durum", json::object());
    ASSERT_TRUE(d) << d.error();
    const auto acik = (*d)["baglantilar"].get<std::vector<std::string>>();
    if (std::find(acik.begin(), acik.end(), oturum) == acik.end()) {
      auto h = oturum::oturum_hazirla(app(), sc(), baglanti, oturum, false);
      ASSERT_TRUE(h) << h.error();
    }
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", oturum}, {"sql", sql}, {"maxSatir", 1000}});
    ASSERT_TRUE(r) << r.error();
  }
  json sorgu(std::string_view ad, std::string_view sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", ad}, {"sql", sql}, {"maxSatir", 1000}});
    EXPECT_TRUE(r) << r.error();
    return r ? (*r)["satirlar"] : json::array();
  }
  static std::string metin(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }
};

TEST_F(Planlar, AJoinIsExplainedAsATreeReadInIdOrderAndTheTableIsLeftEmpty) {
  baglan("DEV");
  auto r = plan_al(app(), sc(), "DEV",
                   "select e.last_name, d.department_name from employees e join departments d on d.department_id = "
                   "e.department_id where e.salary > 5000;;");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 5u) << r->dump();
  const std::vector<std::string> islemler = {"SELECT STATEMENT", " NESTED LOOPS", "  TABLE ACCESS", "  TABLE ACCESS",
                                             "   INDEX"};
  for (std::size_t i = 0; i < islemler.size(); ++i) {
    EXPECT_EQ(metin((*r)[i]["ID"]), std::to_string(i));
    EXPECT_EQ(metin((*r)[i]["OPERATION"]), islemler[i]);
  }
  EXPECT_TRUE((*r)[0]["PARENT_ID"].is_null());
  EXPECT_EQ(metin((*r)[2]["OPTIONS"]), "FULL");
  EXPECT_EQ(metin((*r)[4]["OBJECT_NAME"]), "DEPT_ID_PK");
  EXPECT_EQ(metin((*r)[2]["FILTER_PREDICATES"]), "\"E\".\"SALARY\">5000") << r->dump();
  EXPECT_EQ(sorgu("DEV::plan", "SELECT COUNT(*) AS n FROM plan_table")[0]["N"], 0) << "deleted and committed";
  EXPECT_EQ(log_satirlari("| plan_al |").size(), 1u);
}

TEST_F(Planlar, WithoutASharedPlanTableTheOldLayoutIsCreatedOnceThenUsed) {
  baglan("T2");
  auto r = plan_al(app(), sc(), "T2", "select * from employees where employee_id = 100");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 3u) << r->dump();
  EXPECT_EQ(metin((*r)[2]["OPTIONS"]), "UNIQUE SCAN");
  EXPECT_EQ(sorgu("T2::plan", "SELECT COUNT(*) AS n FROM user_tables WHERE table_name = 'PLAN_TABLE'")[0]["N"], 1);
  auto ikinci = plan_al(app(), sc(), "T2", "select count(*) from employees");
  ASSERT_TRUE(ikinci) << ikinci.error();
  EXPECT_EQ(metin((*ikinci)[1]["OPERATION"]), " SORT");
}

TEST_F(Planlar, AStatementWithBindsIsExplainedAsItIsRunWithItsIndexAccess) {
  baglan("DEV");
  struct Durum {
    const char* sql;
    const char* islem;
    const char* nesne;
    const char* erisim;
  };
  const Durum durumlar[] = {
      {"select * from employees where employee_id = :id", "UNIQUE SCAN", "EMP_EMP_ID_PK",
       "\"EMPLOYEE_ID\"=TO_NUMBER(:ID)"},
      {"select last_name from employees where department_id = :bolum and salary > 1000", "RANGE SCAN",
       "EMP_DEPARTMENT_IX", "\"DEPARTMENT_ID\"=TO_NUMBER(:BOLUM)"},
  };
  for (const auto& d : durumlar) {
    auto r = plan_al(app(), sc(), "DEV", d.sql);
    ASSERT_TRUE(r) << d.sql << ": " << r.error();
    ASSERT_EQ(r->size(), 3u) << r->dump();
    EXPECT_EQ(metin((*r)[2]["OPERATION"]), "  INDEX") << d.sql;
    EXPECT_EQ(metin((*r)[2]["OPTIONS"]), d.islem) << d.sql;
    EXPECT_EQ(metin((*r)[2]["OBJECT_NAME"]), d.nesne) << d.sql;
    EXPECT_EQ(metin((*r)[2]["ACCESS_PREDICATES"]), d.erisim) << d.sql;
  }
}

TEST_F(Planlar, ThePlanTableMadeForASchemaWithoutOneHoldsALongName) {
  baglan("T2");
  auto t = sidecar::sidecar_cagir(sc(), "sorgula",
                                  {{"ad", "T2::plan"}, {"sql", "CREATE TABLE olcum_kayitlari_aylik_ozet_gecmisi (x NUMBER)"},
                                   {"maxSatir", 1}});
  if (!t) {
    auto h = plan_al(app(), sc(), "T2", "select 1 from dual");
    ASSERT_TRUE(h) << h.error();
    t = sidecar::sidecar_cagir(sc(), "sorgula",
                               {{"ad", "T2::plan"}, {"sql", "CREATE TABLE olcum_kayitlari_aylik_ozet_gecmisi (x NUMBER)"},
                                {"maxSatir", 1}});
  }
  ASSERT_TRUE(t) << t.error();
  auto r = plan_al(app(), sc(), "T2", "select * from olcum_kayitlari_aylik_ozet_gecmisi");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 2u) << r->dump();
  EXPECT_EQ(metin((*r)[1]["OBJECT_NAME"]), "OLCUM_KAYITLARI_AYLIK_OZET_GECMISI");
}

TEST_F(Planlar, AnUnseenTableGivesTheHintAndCreatesNothing) {
  baglan("DEV");
  DIL_TURKCE.store(false);
  auto r = plan_al(app(), sc(), "DEV", "select * from system.gizli_tablo");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("ORA-00942: table or view does not exist")) << r.error();
  EXPECT_NE(r.error().find("this SQL may reference an object owned by a different schema"), std::string::npos)
      << r.error();
  EXPECT_EQ(sorgu("DEV::plan", "SELECT COUNT(*) AS n FROM user_tables WHERE table_name = 'PLAN_TABLE'")[0]["N"], 0);
  // any other error of the explain passes as it is
  auto b = plan_al(app(), sc(), "DEV", "select from");
  ASSERT_FALSE(b);
  EXPECT_TRUE(b.error().starts_with("ORA-")) << b.error();
  EXPECT_EQ(b.error().find("different schema"), std::string::npos);
}

TEST_F(Planlar, TheActualPlanHasRowCountsOnlyForAStatementRunWithTheHint) {
  baglan("DEV");
  const std::string duz = "select last_name from employees where salary > 5000";
  auto yok = gercek_plan(app(), sc(), "DEV", duz);
  ASSERT_TRUE(yok) << yok.error();
  EXPECT_EQ(*yok, json::array()) << "never run";

  ws_kos("DEV", 1, duz);
  auto r = gercek_plan(app(), sc(), "DEV", "select   last_name\nfrom employees where salary > 5000;");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 2u) << r->dump();
  EXPECT_EQ(metin((*r)[1]["OPERATION"]), "TABLE ACCESS");
  EXPECT_TRUE((*r)[1]["GERCEK_SATIR"].is_null());
  EXPECT_TRUE((*r)[1]["GERCEK_MS"].is_null());

  const std::string ipuclu = "select /*+ gather_plan_statistics */ last_name from employees where salary > 5000";
  ws_kos("DEV", 1, ipuclu);
  auto g = gercek_plan(app(), sc(), "DEV", ipuclu);
  ASSERT_TRUE(g) << g.error();
  ASSERT_EQ(g->size(), 2u) << g->dump();
  EXPECT_EQ(metin((*g)[1]["GERCEK_SATIR"]), metin((*g)[1]["CARDINALITY"]));
  EXPECT_FALSE((*g)[1]["GERCEK_MS"].is_null());
  EXPECT_EQ(metin((*g)[0]["SQL_ID"]).size(), 13u);
}

TEST_F(Planlar, TheRuntimePlanNeedsARunOfTheWorksheetFirst) {
  baglan("DEV");
  DIL_TURKCE.store(false);
  auto once = ws_calisma_plani(app(), sc(), "DEV", 2, std::nullopt);
  ASSERT_FALSE(once);
  EXPECT_EQ(once.error(), "Run the query in this worksheet first");
  EXPECT_TRUE(log_satirlari("| ws_calisma_plani |").empty());

  ws_kos("DEV", 2, "select /*+ gather_plan_statistics */ count(*) from departments");
  auto son = ws_calisma_plani(app(), sc(), "DEV", 2, "   ");
  ASSERT_TRUE(son) << son.error();
  EXPECT_TRUE(son->starts_with("SQL_ID  ")) << *son;
  EXPECT_NE(son->find("| A-Rows |"), std::string::npos) << *son;
  EXPECT_NE(son->find("SORT AGGREGATE"), std::string::npos) << *son;
  // DISPLAY_CURSOR's last row is an empty line; the join adds no line feed after it.
  EXPECT_TRUE(son->ends_with("\n")) << *son;
  EXPECT_FALSE(son->ends_with("\n\n")) << *son;

  auto metinle = ws_calisma_plani(app(), sc(), "DEV", 2, "select /*+ gather_plan_statistics */ count(*)  from departments");
  ASSERT_TRUE(metinle) << metinle.error();
  EXPECT_EQ(*metinle, *son) << "found by its text";
  EXPECT_EQ(log_satirlari("| ws_calisma_plani |").size(), 2u);
}

TEST_F(Planlar, TheLastStatementsRuntimePlanIsTheWorksheetsStatementNotTheProgramsOutputRead) {
  baglan("DEV");
  DIL_TURKCE.store(false);
  const auto kos = [&](std::string sql) {
    auto r = worksheet::ws_calistir(app(), sc(), {.baglanti = "DEV", .ws = 5, .sql = std::move(sql), .degiskenler = json::object()});
    ASSERT_TRUE(r) << r.error();
  };
  // a script: output written, then a query last
  kos("BEGIN DBMS_OUTPUT.PUT_LINE('başladı'); END;");
  const std::string sorgu_metni = "select /*+ gather_plan_statistics */ count(*) from departments where department_id > 10";
  kos(sorgu_metni);
  for (const std::optional<std::string_view> istenen :
       {std::optional<std::string_view>{}, std::optional<std::string_view>("select 'never run' from dual")}) {
    auto r = ws_calisma_plani(app(), sc(), "DEV", 5, istenen);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->starts_with("SQL_ID  ")) << *r;
    EXPECT_NE(r->find("\n" + sorgu_metni + "\n"), std::string::npos) << *r;
    EXPECT_NE(r->find("SORT AGGREGATE"), std::string::npos) << *r;
    EXPECT_EQ(r->find("DBMS_OUTPUT"), std::string::npos) << *r;
  }
  // a block run last is the last statement, and has no plan
  kos("BEGIN NULL; END;");
  auto blok = ws_calisma_plani(app(), sc(), "DEV", 5, std::nullopt);
  ASSERT_TRUE(blok) << blok.error();
  EXPECT_NE(blok->find("\nBEGIN NULL; END;\n"), std::string::npos) << *blok;
  EXPECT_NE(blok->find("NOTE: cannot fetch plan for SQL_ID"), std::string::npos) << *blok;
  EXPECT_EQ(blok->find("GET_LINES"), std::string::npos) << *blok;
}

TEST_F(Planlar, TheSharedPoolIsSearchedInPagesOf200) {
  baglan("DEV");
  for (int i = 0; i < 205; ++i) ws_kos("DEV", 3, "select " + std::to_string(i) + " as havuz_sayfa from dual");
  auto ilk = sql_havuzda_ara(app(), sc(), "DEV", "  as havuz_sayfa ", 0);
  ASSERT_TRUE(ilk) << ilk.error();
  ASSERT_EQ(ilk->size(), 200u);
  auto ikinci = sql_havuzda_ara(app(), sc(), "DEV", "as havuz_sayfa", 200);
  ASSERT_TRUE(ikinci) << ikinci.error();
  ASSERT_EQ(ikinci->size(), 5u);
  std::vector<std::string> kimlikler;
  for (const auto* sayfa : {&*ilk, &*ikinci})
    for (const auto& s : *sayfa) kimlikler.push_back(metin(s["SQL_ID"]));
  std::sort(kimlikler.begin(), kimlikler.end());
  EXPECT_EQ(std::unique(kimlikler.begin(), kimlikler.end()), kimlikler.end()) << "no statement on both pages";
  EXPECT_EQ(metin((*ikinci)[0]["PARSING_SCHEMA_NAME"]), "HR");
  EXPECT_EQ(metin((*ikinci)[0]["LAST_ACTIVE_TIME"]).size(), 19u);
  auto buyuk = sql_havuzda_ara(app(), sc(), "DEV", "AS HAVUZ_SAYFA", 0);
  ASSERT_TRUE(buyuk) << buyuk.error();
  EXPECT_EQ(*buyuk, json::array()) << "matched with case";
}

TEST_F(Planlar, TheTotalsOfAStatementAddUpItsChildren) {
  baglan("DEV");
  baglan("SC");
  baglan("SYS1");
  const std::string sql = "select count(*) as uc_cocuk from dual";
  ws_kos("DEV", 1, sql);
  ws_kos("DEV", 1, sql);
  ws_kos("SC", 1, sql);
  ws_kos("SYS1", 1, sql);
  const auto satir = sorgu("SYS1::ws1", "select sql_id from v$sql where sql_text = 'select count(*) as uc_cocuk from dual' and child_number = 0");
  ASSERT_EQ(satir.size(), 1u);
  const auto id = metin(satir[0]["SQL_ID"]);
  auto r = sql_detay(app(), sc(), "SYS1", id);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u) << r->dump();
  const auto& t = (*r)[0];
  EXPECT_EQ(metin(t["EXECUTIONS"]), "4");
  EXPECT_EQ(metin(t["PARSING_SCHEMA_NAME"]), "SYSTEM") << "the child that ran last";
  EXPECT_EQ(metin(t["SQL_FULLTEXT"]), sql);
  EXPECT_EQ(metin(t["DISK_READS"]), "0");
  auto yok = sql_detay(app(), sc(), "SYS1", "0000000000000");
  ASSERT_TRUE(yok) << yok.error();
  EXPECT_EQ(*yok, json::array());
}

TEST_F(Planlar, TheDetailOfALongMultibyteStatementIsItsWholeText) {
  baglan("DEV");
  // 2,000 two-byte letters: past 4000 bytes in 4000 characters and less
  std::string harfler;
  for (int i = 0; i < 1000; ++i) harfler += "ğü";
  const std::string sql = "select '" + harfler + "' as cok_baytli from dual";
  ws_kos("DEV", 1, sql);
  const auto satir = sorgu("DEV::ws1", "select sql_id from v$sql where sql_text like 'select ''ğü%' and child_number = 0");
  ASSERT_EQ(satir.size(), 1u);
  auto r = sql_detay(app(), sc(), "DEV", metin(satir[0]["SQL_ID"]));
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u) << r->dump();
  EXPECT_EQ(metin((*r)[0]["SQL_FULLTEXT"]), sql);
}

TEST_F(Planlar, AUserWhoMayNotReadTheSharedSqlAreaIsToldWhichPrivilegeIsMissing) {
  // V$SQL, V$SQL_PLAN and the like are read with SELECT on them, SELECT ANY DICTIONARY or
  // SELECT_CATALOG_ROLE (Database Reference); DBMS_XPLAN.DISPLAY_CURSOR needs SELECT on
  // V$SQL_PLAN, V$SESSION and V$SQL_PLAN_STATISTICS_ALL (PL/SQL Packages and Types Reference)
  baglan("T2");
  DIL_TURKCE.store(false);
  const std::string ora = "ORA-00942: table or view does not exist";
  auto g = gercek_plan(app(), sc(), "T2", "select 1 from dual");
  ASSERT_FALSE(g);
  EXPECT_EQ(g.error(), sozluk_yetkisi_metni(ora, "V$SQL, V$SQL_PLAN, V$SQL_PLAN_STATISTICS_ALL"));
  EXPECT_EQ(g.error(), "This needs SELECT on V$SQL, V$SQL_PLAN, V$SQL_PLAN_STATISTICS_ALL, or SELECT_CATALOG_ROLE (" +
                           ora + ")");
  auto h = sql_havuzda_ara(app(), sc(), "T2", "select", 0);
  ASSERT_FALSE(h);
  EXPECT_EQ(h.error(), sozluk_yetkisi_metni(ora, "V$SQL"));
  auto d = sql_detay(app(), sc(), "T2", "0000000000000");
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), sozluk_yetkisi_metni(ora, "V$SQL"));
  ws_kos("T2", 1, "select 1 from dual");
  auto w = ws_calisma_plani(app(), sc(), "T2", 1, "select 1 from dual");
  ASSERT_FALSE(w);
  EXPECT_EQ(w.error(), sozluk_yetkisi_metni(ora, "V$SQL, V$SQL_PLAN, V$SQL_PLAN_STATISTICS_ALL, V$SESSION"));
}

TEST_F(Planlar, TwoPlansOfOneConnectionAtOnceEachGetTheirOwnRows) {
  baglan("DEV");
  Sonuc<json> a = hata(std::string());
  Sonuc<json> b = hata(std::string());
  for (int tur = 0; tur < 5; ++tur) {
    std::thread x([&] { a = plan_al(app(), sc(), "DEV", "select * from departments"); });
    std::thread y([&] { b = plan_al(app(), sc(), "DEV", "select * from employees where employee_id = 101"); });
    x.join();
    y.join();
    ASSERT_TRUE(a) << a.error();
    ASSERT_TRUE(b) << b.error();
    ASSERT_EQ(a->size(), 2u) << a->dump();
    ASSERT_EQ(b->size(), 3u) << b->dump();
    EXPECT_EQ(metin((*a)[1]["OBJECT_NAME"]), "DEPARTMENTS");
    EXPECT_EQ(metin((*b)[2]["OBJECT_NAME"]), "EMP_EMP_ID_PK");
  }
}

TEST_F(Planlar, AConnectionNeverOpenedIsRefusedWithoutAPlanSession) {
  auto r = plan_al(app(), sc(), "DEV", "select 1 from dual");
  ASSERT_FALSE(r);
  EXPECT_TRUE(log_satirlari("| plan_al |").empty());
}

}  // namespace
}  // namespace tessaravondel_test
