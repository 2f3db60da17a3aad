// The checks of the wizards' statement channel: what each accepts and the exact text it hands on,
// and which refusal (with which argument) each other text gets, in both interface languages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cekirdek/mesajlar.hpp"
#include "sema/denetim.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

// Either the text that goes to the database, or a refusal key with its argument (none for the
// keys that take no argument).
struct Beklenen {
  std::optional<std::string> metin;
  std::string_view anahtar = {};
  std::optional<std::string> arguman = std::nullopt;
};
Beklenen gecer(std::string m) { return {std::move(m)}; }
Beklenen ret(std::string_view anahtar, std::optional<std::string> arg = std::nullopt) {
  return {std::nullopt, anahtar, std::move(arg)};
}

struct Durum {
  std::string girdi;
  Beklenen beklenen;
};

std::string ret_metni(const Beklenen& b, bool turkce) {
  DIL_TURKCE = turkce;
  if (!b.arguman) return std::string(ceviri(b.anahtar, turkce));
  return ceviri_bicimle(b.anahtar, {*b.arguman});
}

void denetle(Sonuc<std::string> (*denetim)(std::string_view), const std::vector<Durum>& durumlar) {
  const bool eski = DIL_TURKCE.load();
  for (const bool turkce : {false, true}) {
    for (const auto& d : durumlar) {
      const auto beklenen = d.beklenen.metin ? std::string() : ret_metni(d.beklenen, turkce);
      DIL_TURKCE = turkce;
      const auto r = denetim(d.girdi);
      if (d.beklenen.metin) {
        ASSERT_TRUE(r) << d.girdi << " -> " << r.error();
        EXPECT_EQ(*r, *d.beklenen.metin) << d.girdi;
      } else {
        ASSERT_FALSE(r) << d.girdi << " was accepted as: " << *r;
        EXPECT_EQ(r.error(), beklenen) << d.girdi << (turkce ? " (tr)" : " (en)");
      }
    }
  }
  DIL_TURKCE = eski;
}

const std::string GOVDE =
    "CREATE OR REPLACE PACKAGE BODY p IS\n  PROCEDURE x IS BEGIN NULL; END;\nEND p;";

TEST(TekIfadeDenetimi, AcceptsOneStatementOfAnAllowedVerbAndRefusesTheRest) {
  const std::vector<Durum> durumlar = {
      // Nothing to run.
      {"", ret("sema.bos")},
      {" \t\r\n ", ret("sema.bos")},
      {";", ret("sema.bos")},
      {"/", ret("sema.bos")},
      {";\n/", ret("sema.bos")},
      // Trailing semicolons, closing "/" and outer white space (Unicode too) go; case stays.
      {"DROP TABLE t;", gecer("DROP TABLE t")},
      {"DROP TABLE t;;", gecer("DROP TABLE t")},
      {"DROP TABLE t;\n/\n", gecer("DROP TABLE t")},
      {"drop table t", gecer("drop table t")},
      {"\u00a0\u3000DROP TABLE t\u2029", gecer("DROP TABLE t")},
      // Only the semicolons standing last are removed: a blank stops the removal.
      {"DROP TABLE t; ;", ret("sema.tek-ifade")},
      {"DROP TABLE a; DROP TABLE b", ret("sema.tek-ifade")},
      {"COMMENT ON TABLE t IS 'a;b'", gecer("COMMENT ON TABLE t IS 'a;b'")},
      {"COMMENT ON TABLE t IS 'it''s;b'", gecer("COMMENT ON TABLE t IS 'it''s;b'")},
      // Semicolons inside comments, q-quoted literals and quoted names end nothing; an apostrophe
      // inside a quoted name opens no literal.
      {"DROP TABLE t -- a;b", gecer("DROP TABLE t -- a;b")},
      {"DROP TABLE t /* a;b */ PURGE", gecer("DROP TABLE t /* a;b */ PURGE")},
      {"COMMENT ON TABLE t IS q'[it's;]'", gecer("COMMENT ON TABLE t IS q'[it's;]'")},
      {"DROP TABLE \"HR\".\"T;X\" PURGE", gecer("DROP TABLE \"HR\".\"T;X\" PURGE")},
      {"ALTER TABLE \"T;X\" DROP COLUMN \"c;d\"", gecer("ALTER TABLE \"T;X\" DROP COLUMN \"c;d\"")},
      {"COMMENT ON TABLE \"a'b\" IS 'it''s; fine'", gecer("COMMENT ON TABLE \"a'b\" IS 'it''s; fine'")},
      {"COMMENT ON COLUMN \"a'b\".\"--c\" IS 'x';", gecer("COMMENT ON COLUMN \"a'b\".\"--c\" IS 'x'")},
      // ... while a second statement after any of them is still a second statement.
      {"COMMENT ON TABLE t IS q'[']'; DROP TABLE u; --'", ret("sema.tek-ifade")},
      {"COMMENT ON TABLE \"a'b\" IS 'x'; DROP TABLE u", ret("sema.tek-ifade")},
      {"DROP TABLE \"T;X\"; DROP TABLE \"U\"", ret("sema.tek-ifade")},
      {"DROP TABLE t /* x */; DROP TABLE u", ret("sema.tek-ifade")},
      {"DROP TABLE t -- x\n; DROP TABLE u", ret("sema.tek-ifade")},
      {"COMMENT ON TABLE t IS 'a' ; 'b'", ret("sema.tek-ifade")},
      // A PL/SQL unit keeps every semicolon; the "/" line after it goes.
      {GOVDE + "\n/\n", gecer(GOVDE)},
      {"create or replace editionable function f return number is begin return 1; end;",
       gecer("create or replace editionable function f return number is begin return 1; end;")},
      {"CREATE TRIGGER tr BEFORE INSERT ON t BEGIN NULL; END;", gecer("CREATE TRIGGER tr BEFORE INSERT ON t BEGIN NULL; END;")},
      {"CREATE OR REPLACE VIEW v AS SELECT 1 FROM dual;", gecer("CREATE OR REPLACE VIEW v AS SELECT 1 FROM dual")},
      {"/* x */ CREATE OR REPLACE PROCEDURE p IS BEGIN NULL; END;", ret("sema.tek-ifade")},
      {"CREATE OR REPLACE", gecer("CREATE OR REPLACE")},
      // The verb is read from the text with its comments and literals blanked.
      {"-- note\nDROP TABLE t", gecer("-- note\nDROP TABLE t")},
      {"/* DROP */ SELECT 1 FROM dual", ret("sema.fiil-yok", "SELECT")},
      {"SELECT * FROM t", ret("sema.fiil-yok", "SELECT")},
      {"-- only a comment", ret("sema.fiil-yok", "")},
      {"'DROP' TABLE t", ret("sema.fiil-yok", "TABLE")},
      {"q'{DROP}' TABLE t", ret("sema.fiil-yok", "TABLE")},
      {"BEGIN NULL; END;", ret("sema.tek-ifade")},
      {"BEGIN NULL", ret("sema.fiil-yok", "BEGIN")},
      {"ALTER TABLE t ADD c NUMBER", gecer("ALTER TABLE t ADD c NUMBER")},
      {"ALTER SYSTEM SET x = 1", ret("sema.fiil-yok", "ALTER SYSTEM")},
      {"alter session set y = 2", ret("sema.fiil-yok", "ALTER SESSION")},
      {"ALTER DATABASE OPEN", ret("sema.fiil-yok", "ALTER DATABASE")},
      {"ALTER /* SYSTEM */ TABLE t ENABLE ROW MOVEMENT", gecer("ALTER /* SYSTEM */ TABLE t ENABLE ROW MOVEMENT")},
      {"TRUNCATE TABLE t", gecer("TRUNCATE TABLE t")},
      {"TRUNCATE CLUSTER c", ret("sema.fiil-yok", "TRUNCATE CLUSTER")},
      {"TRUNCATE", ret("sema.fiil-yok", "TRUNCATE ")},
      {"GRANT SELECT ON hr.t TO u", gecer("GRANT SELECT ON hr.t TO u")},
      {"REVOKE SELECT On hr.t FROM u", gecer("REVOKE SELECT On hr.t FROM u")},
      {"GRANT DBA TO u", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT CREATE SESSION TO u -- on", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"revoke dba from u", ret("sema.fiil-yok", "REVOKE (obje yetkisi disi)")},
      // the wizard's grants: its listed privileges or one quoted role, to quoted grantees only
      {"GRANT CONNECT, RESOURCE, CREATE SESSION TO \"ALI\"", gecer("GRANT CONNECT, RESOURCE, CREATE SESSION TO \"ALI\"")},
      {"grant select  any\ntable,unlimited tablespace to \"A\" , \"B\";", gecer("grant select  any\ntable,unlimited tablespace to \"A\" , \"B\"")},
      {"GRANT \"OKUR\" TO \"ALI\", \"VELI\"", gecer("GRANT \"OKUR\" TO \"ALI\", \"VELI\"")},
      {"GRANT /* x */ DBA TO \"ALI\" -- y", gecer("GRANT /* x */ DBA TO \"ALI\" -- y")},
      {"GRANT DBA TO \"A\" WITH ADMIN OPTION", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT GRANT ANY PRIVILEGE TO \"A\"", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT CREATE SESSION, SYSDBA TO \"A\"", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT CREATE SESSION TO \"A\", u", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT CREATE SESSION TO \"A\",", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT CREATE SESSION, TO \"A\"", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT TO \"A\"", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT \"R1\", \"R2\" TO \"A\"", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT \"R1\" TO \"A", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT \"\" TO \"A\"", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT DBA TO \"A\" IDENTIFIED BY x", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"GRANT CREATE SESSION TO 'A'", ret("sema.fiil-yok", "GRANT (obje yetkisi disi)")},
      {"REVOKE CONNECT FROM \"A\"", ret("sema.fiil-yok", "REVOKE (obje yetkisi disi)")},
  };
  denetle(sema::tek_ifade_denetimi, durumlar);
}

TEST(DbaEylemDenetimi, AcceptsOneAllowListedCallInABareBlock) {
  const std::vector<Durum> durumlar = {
      {"BEGIN DBMS_STATS.GATHER_TABLE_STATS('HR','EMP'); END;", gecer("BEGIN DBMS_STATS.GATHER_TABLE_STATS('HR','EMP'); END;")},
      {"begin dbms_stats.gather_table_stats('HR','EMP'); end;\n/\n", gecer("begin dbms_stats.gather_table_stats('HR','EMP'); end;")},
      {"BEGIN DBMS_MVIEW.REFRESH ('HR.MV'); END;", gecer("BEGIN DBMS_MVIEW.REFRESH ('HR.MV'); END;")},
      {"BEGIN\n  DBMS_SCHEDULER.RUN_JOB('J');\nEND;", gecer("BEGIN\n  DBMS_SCHEDULER.RUN_JOB('J');\nEND;")},
      {"BEGIN DBMS_SCHEDULER.CREATE_JOB(job_name => 'J', job_action => 'BEGIN NULL; END;'); END;",
       gecer("BEGIN DBMS_SCHEDULER.CREATE_JOB(job_name => 'J', job_action => 'BEGIN NULL; END;'); END;")},
      // One call and its semicolon, exactly.
      {"BEGIN DBMS_MVIEW.REFRESH('A'); DBMS_MVIEW.REFRESH('B'); END;", ret("sema.tek-ifade")},
      {"BEGIN DBMS_MVIEW.REFRESH('A') END;", ret("sema.tek-ifade")},
      // The call's one semicolon counted by the masking rules: not one inside a quoted name or a
      // q-quoted literal, and a q-quoted apostrophe hides no second call.
      {"BEGIN DBMS_STATS.GATHER_TABLE_STATS('HR', \"T;X\"); END;", gecer("BEGIN DBMS_STATS.GATHER_TABLE_STATS('HR', \"T;X\"); END;")},
      {"BEGIN DBMS_MVIEW.REFRESH(q'[a';b]'); END;", gecer("BEGIN DBMS_MVIEW.REFRESH(q'[a';b]'); END;")},
      {"BEGIN DBMS_MVIEW.REFRESH(q'[']'); DBMS_MVIEW.REFRESH('B'); END;", ret("sema.tek-ifade")},
      {"BEGIN DBMS_MVIEW.REFRESH(\"a'b\"); DBMS_MVIEW.REFRESH('B'); END;", ret("sema.tek-ifade")},
      {"BEGIN DBMS_MVIEW.REFRESH('A'); -- END;", ret("sema.tek-ifade")},
      {"BEGIN DBMS_MVIEW.REFRESH('A'); /* END;", ret("sema.tek-ifade")},
      {"BEGIN DBMS_MVIEW.REFRESH('A'); 'END;", ret("sema.tek-ifade")},
      {"BEGIN END;", ret("sema.tek-ifade")},
      // The frame, then the call's name.
      {"BEGIN", ret("sema.dba-izinsiz", "BEGIN")},
      {"BEGINDBMS_STATS.GATHER_TABLE_STATS('HR','EMP'); END;",
       ret("sema.dba-izinsiz", "BEGINDBMS_STATS.GATHER_TABLE_STATS('HR','EMP'); END;")},
      {"DECLARE n NUMBER; BEGIN DBMS_MVIEW.REFRESH('A'); END;", ret("sema.dba-izinsiz", "DECLARE N NUMBER;")},
      {"BEGIN DBMS_MVIEW.REFRESH('A'); END", ret("sema.dba-izinsiz", "BEGIN DBMS_MVIEW.REFRESH('A'); END")},
      {"BEGIN DBMS_MVIEW.REFRESH('A'); END ;", ret("sema.dba-izinsiz", "BEGIN DBMS_MVIEW.REFRESH('A'); END")},
      {"BEGIN DBMS_MVIEW.REFRESH('A'); END; -- x", ret("sema.dba-izinsiz", "BEGIN DBMS_MVIEW.REFRESH('A'); END;")},
      {"BEGIN x; y; END", ret("sema.dba-izinsiz", "BEGIN X; Y;")},
      {"BEGIN SYS.DBMS_STATS.GATHER_TABLE_STATS('HR','EMP'); END;",
       ret("sema.dba-izinsiz", "BEGIN SYS.DBMS_STATS.GATHER_TABLE_STATS('HR','EMP'); END;")},
      {"BEGIN DBMS_MVIEW.REFRESH_ALL_MVIEWS(n); END;", ret("sema.dba-izinsiz", "BEGIN DBMS_MVIEW.REFRESH_ALL_MVIEWS(N); END;")},
      {"BEGIN DBMS_STATS.GATHER_TABLE_STATS; END;", ret("sema.dba-izinsiz", "BEGIN DBMS_STATS.GATHER_TABLE_STATS; END;")},
      {"BEGIN EXECUTE IMMEDIATE 'DROP TABLE t'; END;", ret("sema.dba-izinsiz", "BEGIN EXECUTE IMMEDIATE")},
  };
  denetle(sema::dba_eylem_denetimi, durumlar);
}

TEST(DenetimMetinleri, RefusalsReadAsTheUserSeesThem) {
  const bool eski = DIL_TURKCE.load();
  DIL_TURKCE = false;
  EXPECT_EQ(sema::tek_ifade_denetimi("-- c").error(),
            "'' cannot run through the schema wizard channel (only CREATE / ALTER / DROP / COMMENT); use a worksheet for that");
  DIL_TURKCE = true;
  EXPECT_EQ(sema::tek_ifade_denetimi("GRANT DBA TO u").error(),
            "'GRANT (obje yetkisi disi)' şema sihirbazı kanalından çalıştırılamaz (yalnız CREATE / ALTER / DROP / "
            "COMMENT); bunun yeri worksheet'tir");
  EXPECT_EQ(sema::dba_eylem_denetimi("BEGIN END;").error(),
            "Tek onayla tek ifade çalıştırılır — metinde birden çok ifade var");
  DIL_TURKCE = eski;
}

TEST(IfadeOzeti, FirstThreeMaskedWordsUpperCased) {
  const struct {
    const char* girdi;
    const char* ozet;
  } durumlar[] = {
      {"drop table hr.emp purge", "DROP TABLE HR.EMP"},
      {"BEGIN DBMS_MVIEW.REFRESH('HR.MV'); END;", "BEGIN DBMS_MVIEW.REFRESH('HR.MV'); END;"},
      {"  alter\n\tuser  ", "ALTER USER"},
      {"", ""},
      {"identified by geheim x", "IDENTIFIED BY ***"},
      {"create table çizelge (a number)", "CREATE TABLE ÇIZELGE"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sema::ifade_ozeti(d.girdi), d.ozet) << d.girdi;
}

}  // namespace
}  // namespace tessaravondel_test
