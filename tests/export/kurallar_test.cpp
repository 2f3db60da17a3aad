// The DDL rewrite of one job: OR REPLACE, length semantics, sequence start, storage clauses
// outside quotes, the tablespace mapping, the schema prefix, the user's rules with their "$"
// references and their errors, and the DROP statement of each kind of object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/kurallar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib::export_;

KosuIsi is_(std::string tip, std::string obje = "EMPLOYEES", std::string sema = "HR", IsTuru tur = IsTuru::Ddl) {
  return {std::move(sema), std::move(obje), std::move(tip), 3, tur};
}

std::string uygula(std::string_view ddl, const KosuIsi& is, const DdlAyar& a) {
  std::vector<std::string> uyarilar;
  auto s = ddl_kurallari_uygula(ddl, is, a, uyarilar);
  EXPECT_TRUE(uyarilar.empty()) << uyarilar.front();
  return s;
}

struct Durum {
  const char* ne;
  const char* tip;
  void (*ayarla)(DdlAyar&);
  const char* girdi;
  const char* beklenen;
};

TEST(DdlKurallari, YerlesikAdimlar) {
  const Durum tablo[] = {
      {"OR REPLACE off, any case and blanks", "VIEW", [](DdlAyar& a) { a.orReplace = false; },
       "create   or\nreplace  view \"HR\".\"V\" AS select 1 from dual", "CREATE view \"HR\".\"V\" AS select 1 from dual\n"},
      {"OR REPLACE kept", "VIEW", [](DdlAyar&) {}, "CREATE OR REPLACE VIEW V", "CREATE OR REPLACE VIEW V\n"},
      {"char semantics", "TABLE", [](DdlAyar& a) { a.uzunlukSemantigi = "char"; },
       "A VARCHAR2 ( 30 BYTE ), B NUMBER(10), C RAW(16), D nchar(2)",
       "A VARCHAR2(30 CHAR), B NUMBER(10), C RAW(16), D nchar(2 CHAR)\n"},
      {"byte semantics", "TABLE", [](DdlAyar& a) { a.uzunlukSemantigi = "byte"; }, "varchar2(20), CHAR(1 CHAR)",
       "varchar2(20 BYTE), CHAR(1 BYTE)\n"},
      {"no qualifier", "TABLE", [](DdlAyar& a) { a.uzunlukSemantigi = "yok"; }, "X VARCHAR2(20 BYTE)", "X VARCHAR2(20)\n"},
      {"a view is never touched by length semantics", "VIEW", [](DdlAyar& a) { a.uzunlukSemantigi = "char"; },
       "CAST(X AS VARCHAR2(20))", "CAST(X AS VARCHAR2(20))\n"},
      {"sequence from its minimum", "SEQUENCE", [](DdlAyar& a) { a.sequenceBaslangic = "tanim"; },
       "INCREMENT BY 1 START WITH 1041 CACHE 20", "INCREMENT BY 1 CACHE 20\n"},
      {"sequence from one", "SEQUENCE", [](DdlAyar& a) { a.sequenceBaslangic = "bir"; },
       "INCREMENT BY 1 START WITH 1041 CACHE 20", "INCREMENT BY 1 START WITH 1 CACHE 20\n"},
      {"sequence current", "SEQUENCE", [](DdlAyar&) {}, "START WITH 1041", "START WITH 1041\n"},
      {"storage outside quotes only", "TABLE", [](DdlAyar&) {},
       "CREATE TABLE \"HR\".\"T\"\n(\"LOGGING\" VARCHAR2(9) DEFAULT 'NOLOGGING'\n)  PCTFREE 10 PCTUSED 40 INITRANS 1 "
       "MAXTRANS 255\n NOCOMPRESS LOGGING\n  TABLESPACE \"USERS\"",
       "CREATE TABLE \"HR\".\"T\"\n(\"LOGGING\" VARCHAR2(9) DEFAULT 'NOLOGGING'\n)\n  TABLESPACE \"USERS\"\n"},
      {"key compression kept, basic removed", "MATERIALIZED VIEW", [](DdlAyar&) {},
       "X COMPRESS 2 TABLESPACE T\nY COMPRESS BASIC TABLESPACE T", "X COMPRESS 2 TABLESPACE T\nY TABLESPACE T\n"},
      {"CR LF becomes LF, no trailing blanks", "TABLE", [](DdlAyar&) {}, "A\r\nB NOLOGGING\r\nC",
       "A\nB\nC\n"},
      {"storage on: untouched", "TABLE", [](DdlAyar& a) { a.storage = true; }, "X PCTFREE 10", "X PCTFREE 10\n"},
      {"segment on: untouched", "TABLE", [](DdlAyar& a) { a.segment = true; }, "X PCTFREE 10", "X PCTFREE 10\n"},
      {"a package is not a table", "PACKAGE", [](DdlAyar&) {}, "X PCTFREE 10", "X PCTFREE 10\n"},
      {"schema removed", "TABLE", [](DdlAyar& a) { a.semaAdi = "yok"; },
       "CREATE TABLE \"HR\".\"T\" -- HR.T\n REFERENCES \"HR\".\"D\"", "CREATE TABLE \"T\" -- HR.T\n REFERENCES \"D\"\n"},
      {"schema renamed, trimmed and upper-cased", "VIEW",
       [](DdlAyar& a) {
         a.semaAdi = "yeniden";
         a.hedefSema = "  hr_test ";
       },
       "CREATE VIEW \"HR\".\"V\" AS SELECT * FROM HR.EMPLOYEES", "CREATE VIEW \"HR_TEST\".\"V\" AS SELECT * FROM HR.EMPLOYEES\n"},
      {"schema renamed to nothing: no change", "VIEW",
       [](DdlAyar& a) {
         a.semaAdi = "yeniden";
         a.hedefSema = "  ";
       },
       "CREATE VIEW \"HR\".\"V\"", "CREATE VIEW \"HR\".\"V\"\n"},
      {"a target holding $ is written as it stands", "VIEW",
       [](DdlAyar& a) {
         a.semaAdi = "yeniden";
         a.hedefSema = "a$1";
       },
       "\"HR\".\"V\"", "\"A$1\".\"V\"\n"},
      {"empty text", "VIEW", [](DdlAyar&) {}, "  \n ", "\n"},
  };
  for (const auto& d : tablo) {
    DdlAyar a;
    d.ayarla(a);
    EXPECT_EQ(uygula(d.girdi, is_(d.tip), a), d.beklenen) << d.ne;
  }
}

TEST(DdlKurallari, SemaAdiKatalogdakiGibi) {
  // Names are matched as the catalogue holds them: a mixed-case owner's prefix goes too.
  DdlAyar a;
  a.semaAdi = "yok";
  EXPECT_EQ(uygula("CREATE TABLE \"Karma\".\"T\" (\"HR\".X)", is_("TABLE", "T", "Karma"), a), "CREATE TABLE \"T\" (\"HR\".X)\n");
  // A schema holding a pattern's special characters matches itself only.
  EXPECT_EQ(uygula("\"A.B\".\"T\" \"AxB\".\"T\"", is_("TABLE", "T", "A.B"), a), "\"T\" \"AxB\".\"T\"\n");
}

struct KuralDurumu {
  const char* ne;
  std::vector<Kural> kurallar;
  const char* tip;
  const char* girdi;
  const char* beklenen;
  std::size_t uyari;
};

TEST(DdlKurallari, KullaniciKurallari) {
  const KuralDurumu tablo[] = {
      {"regex with a group", {{"", "re:VARCHAR2\\((\\d+)\\)", "VARCHAR2($1 CHAR)", ""}}, "TABLE", "A VARCHAR2(10), B VARCHAR2(2)",
       "A VARCHAR2(10 CHAR), B VARCHAR2(2 CHAR)\n", 0},
      {"braces before a letter, $$ and a missing group", {{"hepsi", "re:(\\d+)", "${1}x$$ $9|$1a|", ""}}, "VIEW", "v 42",
       "v 42x$ ||\n", 0},
      {"named group", {{"", "re:(?P<ad>[A-Z]+)_OLD", "${ad}_NEW $ad", ""}}, "VIEW", "EMP_OLD", "EMP_NEW EMP\n", 0},
      {"plain text matches itself only", {{"", "a.b", "[$$]", ""}}, "VIEW", "a.b axb", "[$] axb\n", 0},
      {"multi-line anchors", {{"", "re:^  ", "", ""}}, "VIEW", "A\n  B\n  C", "A\nB\nC\n", 0},
      {"case-insensitive by the pattern", {{"", "re:(?i)tablespace \\w+", "", ""}}, "TABLE", "X Tablespace USERS;",
       "X ;\n", 0},
      {"type VIEW leaves a table alone", {{"VIEW", "X", "Y", ""}}, "TABLE", "X", "X\n", 0},
      {"hepsi reaches a table", {{"hepsi", "X", "Y", ""}}, "TABLE", "X", "Y\n", 0},
      {"an empty bul is no rule", {{"", "", "Y", ""}}, "TABLE", "X", "X\n", 0},
      {"an empty match does not loop", {{"", "re:x*", "-", ""}}, "VIEW", "abxc", "-a-b-c-\n", 0},
      {"a broken rule is skipped, the next applies",
       {{"", "re:(", "Z", ""}, {"", "X", "Y", ""}}, "VIEW", "X(", "Y(\n", 1},
      {"look-around and back-references do not compile",
       {{"", "re:X(?=Y)", "", ""}, {"", "re:(a)\\1", "", ""}}, "VIEW", "XY aa", "XY aa\n", 2},
  };
  for (const auto& d : tablo) {
    DdlAyar a;
    a.kurallar = d.kurallar;
    std::vector<std::string> uyarilar;
    EXPECT_EQ(ddl_kurallari_uygula(d.girdi, is_(d.tip), a, uyarilar), d.beklenen) << d.ne;
    EXPECT_EQ(uyarilar.size(), d.uyari) << d.ne;
  }
  DdlAyar a;
  a.kurallar = {{"", "re:(", "Z", ""}};
  std::vector<std::string> uyarilar;
  ddl_kurallari_uygula("X", is_("VIEW"), a, uyarilar);
  ASSERT_EQ(uyarilar.size(), 1u);
  EXPECT_EQ(uyarilar[0], "rule 're:(': missing ): (");
}

// The mapping of the DDL settings, read once: which pieces are used and what is said of the rest.
TEST(DdlKurallari, TablespaceEslemesiOkunur) {
  const struct {
    const char* esleme;
    std::vector<std::pair<std::string, std::string>> ciftler;
    std::vector<std::string> uyarilar;
  } tablo[] = {
      {" users = 'data_ts' , temp, a=b=c", {{"USERS", "DATA_TS"}, {"A", "B=C"}},
       {"the tablespace mapping's piece temp was not used: it must read SOURCE=TARGET, with no double quote or control character"}},
      {"x\");DROP TABLE T;--=ı, =Y, Z=, ,", {},
       {"the tablespace mapping's piece x\");DROP TABLE T;--=ı was not used: it must read SOURCE=TARGET, with no double quote or "
        "control character",
        "the tablespace mapping's piece =Y was not used: it must read SOURCE=TARGET, with no double quote or control character",
        "the tablespace mapping's piece Z= was not used: it must read SOURCE=TARGET, with no double quote or control character"}},
      {"a=b\nc", {}, {"the tablespace mapping's piece a=b\nc was not used: it must read SOURCE=TARGET, with no double quote or control character"}},
      {"ıx=ğy,users=İç", {{"IX", "ĞY"}, {"USERS", "İÇ"}}, {}},
      {"", {}, {}},
  };
  for (const auto& d : tablo) {
    DdlAyar a;
    a.tablespace = "esle";
    a.tablespaceEsleme = d.esleme;
    std::vector<std::string> uyarilar;
    EXPECT_EQ(tablespace_eslemesi(a, &uyarilar), d.ciftler) << d.esleme;
    EXPECT_EQ(uyarilar, d.uyarilar) << d.esleme;
    a.tablespace = "kaynak";
    uyarilar.clear();
    EXPECT_TRUE(tablespace_eslemesi(a, &uyarilar).empty()) << "only with Map: " << d.esleme;
    EXPECT_TRUE(uyarilar.empty());
  }
}

// The clause rewritten in the text, since DBMS_METADATA maps nothing on the session transform.
TEST(DdlKurallari, TablespaceEslemesiMetinde) {
  const struct {
    const char* ne;
    const char* tip;
    const char* girdi;
    const char* beklenen;
  } tablo[] = {
      {"a table, its LOB and an index of its key", "TABLE",
       "CREATE TABLE \"HR\".\"T\" (\"C\" CLOB, CONSTRAINT \"PK\" PRIMARY KEY (\"ID\") USING INDEX TABLESPACE \"USERS\")\n"
       "  TABLESPACE \"USERS\"\n LOB (\"C\") STORE AS SECUREFILE (TABLESPACE \"USERS\")",
       "CREATE TABLE \"HR\".\"T\" (\"C\" CLOB, CONSTRAINT \"PK\" PRIMARY KEY (\"ID\") USING INDEX TABLESPACE \"DATA_TS\")\n"
       "  TABLESPACE \"DATA_TS\"\n LOB (\"C\") STORE AS SECUREFILE (TABLESPACE \"DATA_TS\")\n"},
      {"partitions each mapped, an unmapped one kept", "TABLE",
       "PARTITION BY RANGE (\"D\") (PARTITION \"P1\" VALUES LESS THAN (1) TABLESPACE \"USERS\", PARTITION \"P2\" VALUES LESS "
       "THAN (2) TABLESPACE \"ARSIV\")",
       "PARTITION BY RANGE (\"D\") (PARTITION \"P1\" VALUES LESS THAN (1) TABLESPACE \"DATA_TS\", PARTITION \"P2\" VALUES LESS "
       "THAN (2) TABLESPACE \"ARSIV\")\n"},
      {"unquoted name and keyword in any case", "INDEX", "CREATE INDEX I ON T (A) tablespace users", "CREATE INDEX I ON T (A) tablespace \"DATA_TS\"\n"},
      {"a mapping to the name of another source is not mapped again", "TABLE", "TABLESPACE \"TEMP\" TABLESPACE \"USERS\"",
       "TABLESPACE \"T2\" TABLESPACE \"DATA_TS\"\n"},
      {"literals and quoted identifiers are no clause", "VIEW",
       "CREATE VIEW V AS SELECT 'TABLESPACE \"USERS\"' a, q'[x TABLESPACE \"USERS\"]' b, \"TABLESPACE\" \"USERS\" FROM dual",
       "CREATE VIEW V AS SELECT 'TABLESPACE \"USERS\"' a, q'[x TABLESPACE \"USERS\"]' b, \"TABLESPACE\" \"USERS\" FROM dual\n"},
      {"a word that only ends in TABLESPACE", "TABLE", "DEFAULT_TABLESPACE \"USERS\" XTABLESPACE USERS", "DEFAULT_TABLESPACE \"USERS\" XTABLESPACE USERS\n"},
      {"a clause cut off at the end", "TABLE", "X TABLESPACE \"USERS", "X TABLESPACE \"USERS\n"},
      {"a mixed-case tablespace is not the upper-case source", "TABLE", "TABLESPACE \"Users\"", "TABLESPACE \"Users\"\n"},
  };
  for (const auto& d : tablo) {
    DdlAyar a;
    a.tablespace = "esle";
    a.tablespaceEsleme = "users=data_ts, temp=t2, t2=users";
    EXPECT_EQ(uygula(d.girdi, is_(d.tip), a), d.beklenen) << d.ne;
    a.tablespace = "kaynak";
    EXPECT_EQ(uygula(d.girdi, is_(d.tip), a), std::string(d.girdi) + "\n") << "Source keeps the text: " << d.ne;
  }
}

TEST(DdlKurallari, DropSatiri) {
  struct D {
    const char* ne;
    KosuIsi is;
    const char* drop;
    const char* semaAdi;
    const char* hedef;
    const char* beklenen;
  };
  const D tablo[] = {
      {"table", is_("TABLE"), "drop-if-exists", "kaynak", "",
       "DROP TABLE IF EXISTS \"HR\".\"EMPLOYEES\" CASCADE CONSTRAINTS;\n"},
      {"package body", is_("PACKAGE BODY", "PKG"), "drop-if-exists", "kaynak", "", "DROP PACKAGE BODY IF EXISTS \"HR\".\"PKG\";\n"},
      {"no schema", is_("VIEW", "V"), "drop", "yok", "", "DROP VIEW \"V\";\n"},
      {"target schema", is_("VIEW", "V"), "drop", "yeniden", " hr_test ", "DROP VIEW \"HR_TEST\".\"V\";\n"},
      {"mixed-case name", is_("TABLE", "Karisik"), "drop", "kaynak", "", "DROP TABLE \"HR\".\"Karisik\" CASCADE CONSTRAINTS;\n"},
      {"private link", is_("DB LINK", "UZAK.ORNEK"), "drop", "kaynak", "", "DROP DATABASE LINK \"UZAK.ORNEK\";\n"},
      {"public link", is_("DB LINK", "L", "PUBLIC"), "drop-if-exists", "kaynak", "", "DROP PUBLIC DATABASE LINK IF EXISTS \"L\";\n"},
      {"job", is_("JOB", "GECE'IS"), "drop", "kaynak", "",
       "BEGIN\n  DBMS_SCHEDULER.DROP_JOB(job_name => '\"HR\".\"GECE''IS\"');\nEND;\n/\n"},
      {"job if it exists", is_("JOB", "J"), "drop-if-exists", "yok", "",
       "BEGIN\n  DBMS_SCHEDULER.DROP_JOB(job_name => '\"J\"');\nEXCEPTION\n  WHEN OTHERS THEN\n    IF SQLCODE != -27475 THEN "
       "RAISE; END IF;\nEND;\n/\n"},
      {"constraints job: none", is_("TABLE", "EMPLOYEES", "HR", IsTuru::Constraint), "drop", "kaynak", "", ""},
      {"index job: none", is_("TABLE", "EMPLOYEES", "HR", IsTuru::Index), "drop", "kaynak", "", ""},
      {"foreign keys job: none", is_("TABLE", "EMPLOYEES", "HR", IsTuru::RefConstraint), "drop", "kaynak", "", ""},
      {"off", is_("TABLE"), "yok", "kaynak", "", ""},
  };
  for (const auto& d : tablo) {
    DdlAyar a;
    a.drop = d.drop;
    a.semaAdi = d.semaAdi;
    a.hedefSema = d.hedef;
    EXPECT_EQ(drop_satiri(d.is, a), d.beklenen) << d.ne;
    std::vector<std::string> uyarilar;
    EXPECT_EQ(ddl_kurallari_uygula("", d.is, a, uyarilar), std::string(d.beklenen) + "\n") << d.ne;
  }
}

TEST(DdlKurallari, BuyukMetinDogrusalKalir) {
  // A pattern that backtracks exponentially elsewhere stays linear here.
  DdlAyar a;
  a.kurallar = {{"", "re:(a+)+$", "x", ""}};
  std::string metin(20000, 'a');
  metin += "b";
  std::vector<std::string> uyarilar;
  EXPECT_EQ(ddl_kurallari_uygula(metin, is_("VIEW"), a, uyarilar), metin + "\n");
  EXPECT_TRUE(uyarilar.empty());
}

}  // namespace
}  // namespace tessaravondel_test
