// The statements the new-object wizard builds, kind by kind, sent through the real commands it
// uses (ddl_calistir, and dba_eylem for the scheduler block) to the real sidecar script and the
// simulated database, and then found in the dictionary view that lists each kind.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "cerceve/cerceve.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "uygulama/komutlar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

struct Cevap {
  bool basarili;
  json govde;
};

class YeniObje : public BenzetimTesti {
 protected:
  YeniObje() {
    kaydet("GEL", "hr", "hr");
    kaydet("YON", "system", "manager");
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  Cevap komut(std::string ad, const json& arg) {
    auto p = std::make_shared<std::promise<Cevap>>();
    auto f = p->get_future();
    cerceve::komut_cagir(komut_isleyici, app(), "main", std::move(ad), arg.dump(),
                         cerceve::Yanitlayici([p](bool b, std::string g) { p->set_value({b, json::parse(g)}); }));
    return f.get();
  }
  // As the wizard runs them: a block through dba_eylem, the rest through ddl_calistir, one by
  // one until the first failure. Answers the failure's text, empty when all ran.
  std::string calistir(std::string_view baglanti, const std::vector<std::string>& ifadeler) {
    for (const auto& s : ifadeler) {
      const auto blok = s.starts_with("BEGIN");
      const auto r = komut(blok ? "dba_eylem" : "ddl_calistir", {{"baglanti", baglanti}, {"sql", s}});
      if (!r.basarili) return r.govde.get<std::string>();
    }
    return {};
  }
  // The column V of each row: the queries join what they check into that one text.
  std::vector<std::string> satirlar(std::string_view baglanti, std::string sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", baglanti}, {"sql", sql}, {"degiskenler", json::object()}});
    EXPECT_TRUE(r) << r.error();
    std::vector<std::string> v;
    if (r)
      for (const auto& s : (*r)["satirlar"]) v.push_back(s.value("V", std::string("<yok>")));
    return v;
  }
};

TEST_F(YeniObje, EveryKindsStatementsRunAndTheObjectIsInItsView) {
  baglan("GEL");
  baglan("YON");
  const struct {
    const char* tur;
    const char* baglanti;
    std::vector<std::string> ifadeler;
    const char* sorgu;
    std::vector<std::string> beklenen;
  } durumlar[] = {
      {"view", "GEL", {"CREATE OR REPLACE VIEW \"HR\".\"YO_GORUNUM\" AS\nSELECT employee_id FROM employees"},
       "SELECT view_name V FROM all_views WHERE owner = 'HR' AND view_name = 'YO_GORUNUM'", {"YO_GORUNUM"}},
      {"mview", "GEL",
       {"CREATE MATERIALIZED VIEW \"HR\".\"YO_MV\"\n   BUILD IMMEDIATE\n   REFRESH FORCE ON DEMAND\nAS\nSELECT 1 AS n FROM dual"},
       "SELECT refresh_method || ' ON ' || refresh_mode V FROM all_mviews WHERE owner = 'HR' AND mview_name = 'YO_MV'",
       {"FORCE ON DEMAND"}},
      {"synonym", "GEL", {"CREATE OR REPLACE SYNONYM \"HR\".\"YO_ES\" FOR \"HR\".\"EMPLOYEES\""},
       "SELECT table_owner || '.' || table_name V FROM all_synonyms WHERE owner = 'HR' AND synonym_name = 'YO_ES'",
       {"HR.EMPLOYEES"}},
      {"public synonym", "YON", {"CREATE OR REPLACE PUBLIC SYNONYM \"YO_GENEL\" FOR \"HR\".\"EMPLOYEES\""},
       "SELECT owner V FROM all_synonyms WHERE synonym_name = 'YO_GENEL'", {"PUBLIC"}},
      {"procedure", "GEL", {"CREATE OR REPLACE PROCEDURE \"HR\".\"YO_P\" AS\nBEGIN\n   NULL;\nEND;"},
       "SELECT object_type || ' ' || status V FROM all_objects WHERE owner = 'HR' AND object_name = 'YO_P'", {"PROCEDURE VALID"}},
      {"function", "GEL", {"CREATE OR REPLACE FUNCTION \"HR\".\"YO_F\" RETURN VARCHAR2 AS\nBEGIN\n   RETURN NULL;\nEND;"},
       "SELECT object_type V FROM all_objects WHERE owner = 'HR' AND object_name = 'YO_F'", {"FUNCTION"}},
      {"package", "GEL",
       {"CREATE OR REPLACE PACKAGE \"HR\".\"YO_PKG\" IS\n\n   PROCEDURE ornek;\n\nEND;",
        "CREATE OR REPLACE PACKAGE BODY \"HR\".\"YO_PKG\" IS\n\n   PROCEDURE ornek IS\n   BEGIN\n      NULL;\n   END;\n\nEND;"},
       "SELECT object_type V FROM all_objects WHERE owner = 'HR' AND object_name = 'YO_PKG' ORDER BY object_type",
       {"PACKAGE", "PACKAGE BODY"}},
      {"object type", "GEL", {"CREATE OR REPLACE TYPE \"HR\".\"YO_NESNE\" AS OBJECT (\n   \"AD\" VARCHAR2(40)\n) NOT FINAL;\n/"},
       "SELECT object_type V FROM all_objects WHERE owner = 'HR' AND object_name = 'YO_NESNE'", {"TYPE"}},
      {"varray type", "GEL", {"CREATE OR REPLACE TYPE \"HR\".\"YO_DIZI\" AS VARRAY(100) OF VARCHAR2(4000);\n/"},
       "SELECT object_type V FROM all_objects WHERE owner = 'HR' AND object_name = 'YO_DIZI'", {"TYPE"}},
      {"nested table type", "GEL", {"CREATE OR REPLACE TYPE \"HR\".\"YO_LISTE\" AS TABLE OF VARCHAR2(4000);\n/"},
       "SELECT object_type V FROM all_objects WHERE owner = 'HR' AND object_name = 'YO_LISTE'", {"TYPE"}},
      {"database link", "GEL",
       {"CREATE DATABASE LINK \"YO_UZAK\"\n  CONNECT TO \"SCOTT\" IDENTIFIED BY \"LinkSifre_7\"\n  USING 'uzak:1521/X'"},
       "SELECT owner || ' ' || username || ' ' || host V FROM dba_db_links WHERE db_link = 'YO_UZAK'", {"HR SCOTT uzak:1521/X"}},
      {"job", "GEL",
       {"BEGIN\n  DBMS_SCHEDULER.CREATE_JOB(\n    job_name        => '\"HR\".\"YO_IS\"',\n    job_type        => 'PLSQL_BLOCK',\n"
        "    job_action      => 'BEGIN NULL; END;',\n    start_date      => SYSTIMESTAMP,\n    enabled         => TRUE,\n"
        "    comments        => 'gece');\nEND;"},
       "SELECT job_type || ' ' || enabled || ' ' || comments V FROM all_scheduler_jobs WHERE owner = 'HR' AND job_name = 'YO_IS'",
       {"PLSQL_BLOCK TRUE gece"}},
      {"directory", "YON",
       {"CREATE OR REPLACE DIRECTORY \"YO_DIZIN\" AS '/u01/dosyalar'", "GRANT WRITE ON DIRECTORY \"YO_DIZIN\" TO \"HR\""},
       "SELECT d.directory_path || ' ' || p.privilege V FROM all_directories d JOIN dba_tab_privs p ON p.table_name = d.directory_name "
       "WHERE d.directory_name = 'YO_DIZIN' AND p.grantee = 'HR'",
       {"/u01/dosyalar WRITE"}},
      {"user", "YON",
       {"CREATE USER \"YO_KUL\" IDENTIFIED BY \"KulSifre_7\"\n  DEFAULT TABLESPACE \"USERS\"\n  QUOTA 500M ON \"USERS\"\n  ACCOUNT LOCK",
        "GRANT CONNECT, CREATE SESSION TO \"YO_KUL\""},
       "SELECT u.account_status || ' ' || q.max_bytes || ' ' || (SELECT COUNT(*) FROM dba_sys_privs WHERE grantee = u.username) "
       "|| ' ' || (SELECT COUNT(*) FROM dba_role_privs WHERE grantee = u.username) V FROM dba_users u JOIN dba_ts_quotas q "
       "ON q.username = u.username WHERE u.username = 'YO_KUL'",
       {"LOCKED 524288000 1 1"}},
      {"role", "YON",
       {"CREATE ROLE \"YO_ROL\" IDENTIFIED BY \"RolSifre_7\"", "GRANT CREATE VIEW, SELECT ANY TABLE TO \"YO_ROL\"",
        "GRANT \"YO_ROL\" TO \"YO_KUL\""},
       "SELECT r.password_required || ' ' || (SELECT COUNT(*) FROM dba_sys_privs WHERE grantee = r.role) || ' ' "
       "|| (SELECT COUNT(*) FROM dba_role_privs WHERE granted_role = r.role AND grantee = 'YO_KUL') V FROM dba_roles r "
       "WHERE r.role = 'YO_ROL'",
       {"YES 2 1"}},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(calistir(d.baglanti, d.ifadeler), "") << d.tur;
    EXPECT_EQ(satirlar("YON", d.sorgu), d.beklenen) << d.tur;
  }
  // no password given above reaches the diagnostics log
  std::ifstream g(ev_.log() / "olcum.log");
  const std::string log((std::istreambuf_iterator<char>(g)), {});
  EXPECT_NE(log.find("YON CREATE USER"), std::string::npos) << log;
  for (const auto* sifre : {"LinkSifre_7", "KulSifre_7", "RolSifre_7"}) EXPECT_EQ(log.find(sifre), std::string::npos) << sifre;
}

TEST_F(YeniObje, APackageWhoseSpecificationFailsGetsNoBody) {
  baglan("GEL");
  // EMPLOYEES is a table: the specification cannot take its name, and the run stops there
  const auto hata = calistir("GEL", {"CREATE OR REPLACE PACKAGE \"HR\".\"EMPLOYEES\" IS\n\n   PROCEDURE ornek;\n\nEND;",
                                     "CREATE OR REPLACE PACKAGE BODY \"HR\".\"EMPLOYEES\" IS\n\n   PROCEDURE ornek IS\n   BEGIN\n"
                                     "      NULL;\n   END;\n\nEND;"});
  EXPECT_TRUE(hata.starts_with("ORA-00955")) << hata;
  EXPECT_EQ(satirlar("GEL", "SELECT object_type V FROM all_objects WHERE owner = 'HR' AND object_name = 'EMPLOYEES'"),
            std::vector<std::string>{"TABLE"});
}

TEST_F(YeniObje, TheGrantsOfTheUserAndRoleFormsPassTheCheckAndNoOtherGrantWithoutOn) {
  baglan("YON");
  ASSERT_EQ(calistir("YON", {"CREATE USER \"YO_K2\" IDENTIFIED BY \"x\""}), "");
  const struct {
    const char* sql;
    bool gecer;
  } durumlar[] = {
      {"GRANT RESOURCE, CREATE TABLE TO \"YO_K2\"", true},
      {"GRANT \"CONNECT\" TO \"YO_K2\"", true},
      {"GRANT CREATE ANY TABLE TO \"YO_K2\"", false},
      {"GRANT DBA TO \"YO_K2\" WITH ADMIN OPTION", false},
      {"REVOKE RESOURCE FROM \"YO_K2\"", false},
  };
  for (const auto& d : durumlar) {
    const auto r = komut("ddl_calistir", {{"baglanti", "YON"}, {"sql", d.sql}});
    EXPECT_EQ(r.basarili, d.gecer) << d.sql << " " << r.govde;
    if (!d.gecer) EXPECT_NE(r.govde.get<std::string>().find("cannot run through the schema wizard channel"), std::string::npos) << r.govde;
  }
  EXPECT_EQ(satirlar("YON", "SELECT granted_role V FROM dba_role_privs WHERE grantee = 'YO_K2' ORDER BY 1"),
            (std::vector<std::string>{"CONNECT", "RESOURCE"}));
}

}  // namespace
}  // namespace tessaravondel_test
