// The pure parts of compiling: the session statements of the compile settings, the ALTER ...
// COMPILE builder and the types it may be given, the first line of an error text, and the head of
// a statement that tells which unit it compiled.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "derle/ayarlar.hpp"
#include "derle/toplu.hpp"
#include "derle/ws_derleme.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using derle::DerlemeAyarlari;

// derleme_oturum_ayarlari returns its statements at fixed positions: warnings, optimize level,
// PL/Scope, debug. The level is held within 0 to 3, so 7 gives 3 and -5 gives 0, but debug
// information overrides it: with debug on, both 3 and 0 come out as 1. The warning and PL/Scope
// texts are put in single quotes; the level and TRUE or FALSE are written bare.
TEST(DerlemeOturumAyarlari, FourStatementsFromTheSettings) {
  const struct {
    DerlemeAyarlari a;
    const char* uyarilar;
    const char* seviye;
    const char* plscope;
    const char* debug;
  } durumlar[] = {
      {{}, "'ENABLE:ALL'", "2", "'IDENTIFIERS:NONE'", "FALSE"},
      {{"DISABLE:ALL", 7, "IDENTIFIERS:ALL", false}, "'DISABLE:ALL'", "3", "'IDENTIFIERS:ALL'", "FALSE"},
      {{"ENABLE:SEVERE", -5, "IDENTIFIERS:NONE", false}, "'ENABLE:SEVERE'", "0", "'IDENTIFIERS:NONE'", "FALSE"},
      {{"ENABLE:ALL", 3, "IDENTIFIERS:NONE", true}, "'ENABLE:ALL'", "1", "'IDENTIFIERS:NONE'", "TRUE"},
      {{"ENABLE:ALL", 0, "IDENTIFIERS:NONE", true}, "'ENABLE:ALL'", "1", "'IDENTIFIERS:NONE'", "TRUE"},
      // An apostrophe is doubled: the statement keeps exactly one quoted literal.
      {{"ENABLE:'ALL", 2, "a'b' ", false}, "'ENABLE:''ALL'", "2", "'a''b'' '", "FALSE"},
  };
  for (const auto& d : durumlar) {
    const auto s = derle::derleme_oturum_ayarlari(d.a);
    EXPECT_EQ(s[0], std::string("ALTER SESSION SET PLSQL_WARNINGS = ") + d.uyarilar);
    // The requested level is printed on failure because the expected text shows only the level
    // after clamping and the debug override.
    EXPECT_EQ(s[1], std::string("ALTER SESSION SET PLSQL_OPTIMIZE_LEVEL = ") + d.seviye) << d.a.optimizasyon;
    EXPECT_EQ(s[2], std::string("ALTER SESSION SET PLSCOPE_SETTINGS = ") + d.plscope);
    EXPECT_EQ(s[3], std::string("ALTER SESSION SET PLSQL_DEBUG = ") + d.debug);
  }
}

// Two different settings are stored one after the other, so a field that survived the second call
// would show up as a difference from a default-constructed DerlemeAyarlari.
TEST(DerlemeAyarlari, TheStoreHoldsTheDefaultsUntilSetAndIsReplacedWhole) {
  // The store is process-wide: whatever an earlier test left is replaced first.
  ASSERT_TRUE(derle::derleme_ayarla({"DISABLE:ALL", 0, "IDENTIFIERS:ALL", true}));
  auto a = derle::derleme_ayarlari_al();
  EXPECT_EQ(a.uyarilar, "DISABLE:ALL");
  EXPECT_TRUE(a.debug_bilgisi);
  ASSERT_TRUE(derle::derleme_ayarla({}));
  a = derle::derleme_ayarlari_al();
  // Settings are compared through the statements they produce, which covers the fields that reach
  // the database without needing equality on the struct.
  EXPECT_EQ(derle::derleme_oturum_ayarlari(a), derle::derleme_oturum_ayarlari(DerlemeAyarlari{}));
}

// The BODY of a type moves behind COMPILE, so PACKAGE BODY becomes ALTER PACKAGE … COMPILE BODY.
// Matching is by exact case: lower-case "package body" passes through unsplit, and only an
// upper-case PUBLIC owner turns a synonym into ALTER PUBLIC SYNONYM without an owner part. A
// double quote inside a name is dropped, not doubled, so O"W is written as "OW" and the quoting
// cannot be closed early.
TEST(DerlemeTipAnahtari, BuildsTheCompileStatementOfOneObject) {
  const struct {
    const char *owner, *ad, *tip, *sql;
  } durumlar[] = {
      {"OWNER", "NAME", "PACKAGE BODY", "ALTER PACKAGE \"OWNER\".\"NAME\" COMPILE BODY"},
      {"OWNER", "NAME", "TYPE BODY", "ALTER TYPE \"OWNER\".\"NAME\" COMPILE BODY"},
      {"OWNER", "NAME", "PACKAGE", "ALTER PACKAGE \"OWNER\".\"NAME\" COMPILE"},
      {"OWNER", "NAME", "VIEW", "ALTER VIEW \"OWNER\".\"NAME\" COMPILE"},
      {"PUBLIC", "NAME", "SYNONYM", "ALTER PUBLIC SYNONYM \"NAME\" COMPILE"},
      {"OWNER", "NAME", "SYNONYM", "ALTER SYNONYM \"OWNER\".\"NAME\" COMPILE"},
      {"public", "NAME", "SYNONYM", "ALTER SYNONYM \"public\".\"NAME\" COMPILE"},
      {"OWNER", "NAME", "package body", "ALTER package body \"OWNER\".\"NAME\" COMPILE"},
      {"O\"W", "A\"B", "PROCEDURE", "ALTER PROCEDURE \"OW\".\"AB\" COMPILE"},
      {"OWNER", "Karışık ad", "MATERIALIZED VIEW", "ALTER MATERIALIZED VIEW \"OWNER\".\"Karışık ad\" COMPILE"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(derle::derleme_tip_anahtari(d.owner, d.ad, d.tip), d.sql) << d.tip;
}

// The type goes into the statement unquoted, so it is compared as a whole, with no trimming and no
// change of case. "PACKAGE " with a trailing space and lower-case "package" are both refused; a
// caller that accepts other spellings has to upper-case the type first.
TEST(DerlenebilirTip, OnlyTheTypesAlterCompileTakes) {
  for (const char* t : {"PACKAGE", "PACKAGE BODY", "PROCEDURE", "FUNCTION", "TRIGGER", "VIEW", "MATERIALIZED VIEW",
                        "TYPE", "TYPE BODY", "SYNONYM", "LIBRARY", "JAVA SOURCE", "DIMENSION"})
    EXPECT_TRUE(derle::derlenebilir_tip_mi(t)) << t;
  // A crafted type would make another ALTER statement out of the compile.
  for (const char* t : {"", "TABLE", "package", "PACKAGE ", "USER HR IDENTIFIED BY x --", "SYSTEM SET x = 1 --",
                        "INDEX", "SEQUENCE", "VIEW\"", "PACKAGE\nBODY"})
    EXPECT_FALSE(derle::derlenebilir_tip_mi(t)) << t;
}

// The text is cut at whichever comes first: the \x1f that precedes a position, a carriage return
// or a line feed. An input that starts with a line feed therefore gives an empty text. The
// literals are split after \x1f because a hex escape takes in every hex digit that follows, so
// "\x1f12" would not be the separator followed by 12.
TEST(IlkSatir, TheTextBeforeThePositionAndTheFirstLineEnd) {
  const struct {
    const char *girdi, *satir;
  } durumlar[] = {
      {"ORA-04043: object X does not exist", "ORA-04043: object X does not exist"},
      {"ORA-06550: line 1, column 7:\r\nPLS-00201: identifier\x1f" "12", "ORA-06550: line 1, column 7:"},
      {"ORA-00942: table or view does not exist\x1f" "7\nmore", "ORA-00942: table or view does not exist"},
      {"\nsecond", ""},
      {"", ""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(derle::ilk_satir(d.girdi), d.satir) << d.girdi;
}

// The number 12 and the string "12" give the same text, so the type of a value cannot be told from
// the result. Null becomes the word null, and object keys come out sorted: b before a in the input
// is a before b in the text.
TEST(DegerMetni, TextsWithoutQuotesAnythingElseAsCompactJson) {
  const auto j = tessaravondel_lib::Json::parse(R"([12, "12", null, [1, "a"], true, {"b": 1, "a": [ 2 ]}, 1.5])");
  EXPECT_EQ(sidecar::deger_metinleri(j),
            (std::vector<std::string>{"12", "12", "null", "[1,\"a\"]", "true", "{\"a\":[2],\"b\":1}", "1.5"}));
}

struct Bas {
  const char* sql;
  const char* kip;
  const char* tip;
  // An unqualified name gives nullopt, not an empty string, so callers can tell that the statement
  // named no owner.
  std::optional<std::string> owner;
  const char* ad;
  // These are the units the statement compiles, which can be more than tip: ALTER PACKAGE …
  // COMPILE covers specification and body unless BODY or SPECIFICATION follows.
  std::vector<std::string> tipler;
};

// Comments, OR REPLACE, EDITIONABLE, NO FORCE and IF NOT EXISTS are passed over on the way to the
// type and name. Unquoted words are upper-cased without Turkish rules: both i and ı become I, so
// çizelge_ı gives ÇIZELGE_I. A quoted "BODY" after COMPILE is a name, not the keyword, and does
// not narrow the units.
TEST(DerlemeBasi, TheUnitAStatementCreatesOrCompiles) {
  const Bas durumlar[] = {
      {"create or replace package body hr.emp_pkg as", "create", "PACKAGE BODY", "HR", "EMP_PKG", {"PACKAGE BODY"}},
      {"CREATE OR REPLACE EDITIONABLE PACKAGE pkg AS", "create", "PACKAGE", std::nullopt, "PKG", {"PACKAGE"}},
      {"CREATE OR REPLACE NO FORCE VIEW v AS", "create", "VIEW", std::nullopt, "V", {"VIEW"}},
      {"CREATE OR REPLACE NONEDITIONABLE TRIGGER trg", "create", "TRIGGER", std::nullopt, "TRG", {"TRIGGER"}},
      {"CREATE PROCEDURE IF NOT EXISTS p", "create", "PROCEDURE", std::nullopt, "P", {"PROCEDURE"}},
      {"/* head */ -- line\nCREATE FUNCTION f", "create", "FUNCTION", std::nullopt, "F", {"FUNCTION"}},
      {"CREATE OR REPLACE TYPE BODY t AS", "create", "TYPE BODY", std::nullopt, "T", {"TYPE BODY"}},
      {"ALTER PACKAGE hr.pkg COMPILE", "alter", "PACKAGE", "HR", "PKG", {"PACKAGE", "PACKAGE BODY"}},
      {"ALTER PACKAGE pkg COMPILE BODY", "alter", "PACKAGE BODY", std::nullopt, "PKG", {"PACKAGE BODY"}},
      {"ALTER PACKAGE pkg COMPILE SPECIFICATION", "alter", "PACKAGE", std::nullopt, "PKG", {"PACKAGE"}},
      {"ALTER PACKAGE pkg COMPILE DEBUG", "alter", "PACKAGE", std::nullopt, "PKG", {"PACKAGE", "PACKAGE BODY"}},
      {"ALTER TYPE BODY t COMPILE", "alter", "TYPE BODY", std::nullopt, "T", {"TYPE BODY"}},
      {"ALTER VIEW v COMPILE", "alter", "VIEW", std::nullopt, "V", {"VIEW"}},
      // Quoted names keep their case, spaces and dots; Unicode words are upper-cased.
      {"CREATE VIEW \"Sema\".\"a.b \"\"c\"\" \" AS", "create", "VIEW", "Sema", "a.b \"c\" ", {"VIEW"}},
      {"create procedure çizelge_ı", "create", "PROCEDURE", std::nullopt, "ÇIZELGE_I", {"PROCEDURE"}},
      {"ALTER PACKAGE p COMPILE \"BODY\"", "alter", "PACKAGE", std::nullopt, "P", {"PACKAGE", "PACKAGE BODY"}},
  };
  for (const auto& d : durumlar) {
    const auto b = derle::derleme_basi(d.sql);
    // This must be a fatal check, because the lines below dereference the result.
    ASSERT_TRUE(b) << d.sql;
    EXPECT_EQ(b->kip, d.kip) << d.sql;
    EXPECT_EQ(b->tip, d.tip) << d.sql;
    EXPECT_EQ(b->owner, d.owner) << d.sql;
    EXPECT_EQ(b->ad, d.ad) << d.sql;
    EXPECT_EQ(b->tipler, d.tipler) << d.sql;
  }
  // No result is given for types outside the supported heads, an ALTER without COMPILE, a broken
  // OR clause, or a name that is missing or starts with a digit. A quoted "CREATE" is not the
  // keyword, and a leading semicolon is not skipped to reach the statement behind it.
  for (const char* sql : {"CREATE OR XYZ PACKAGE pkg", "CREATE TABLE t (a NUMBER)", "CREATE MATERIALIZED VIEW mv AS",
                          "CREATE OR REPLACE LIBRARY l AS", "CREATE OR REPLACE JAVA SOURCE NAMED j AS",
                          "ALTER TRIGGER trg ENABLE", "CREATE VIEW hr.(x) AS", "\"CREATE\" VIEW v AS", "; CREATE VIEW v",
                          "ALTER PACKAGE p", "CREATE VIEW 1v AS", "", "   ", "SELECT 1 FROM dual"})
    EXPECT_FALSE(derle::derleme_basi(sql)) << sql;
}

// The limit is on the number of tokens, not on their length. The long statement has ten: seven up
// to AS, the run of x characters, END and the semicolon.
TEST(Belirtecler, ReadsNoMoreThanSixteenTokens) {
  const std::string uzun = "CREATE OR REPLACE PACKAGE BODY p AS " + std::string(100000, 'x') + " END;";
  const auto t = derle::belirtecler(uzun);
  // Fatal, since t[7] below is read without a bounds check.
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[7].metin.size(), 100000u);
  std::string cok;
  for (int i = 0; i < 40; ++i) cok += "a ";
  // Forty words go in and sixteen tokens come out; the rest of the text is dropped without an
  // error.
  EXPECT_EQ(derle::belirtecler(cok).size(), 16u);
  const auto semboller = derle::belirtecler("a.-b/c\"d\"\"e\"-- x\n/* y */;");
  std::vector<std::string> metinler;
  // The star marks quoted tokens, so the comparison also checks tirnakli: d"e keeps its lower case
  // because it was quoted, while c becomes C.
  for (const auto& b : semboller) metinler.push_back(b.metin + (b.tirnakli ? "*" : ""));
  EXPECT_EQ(metinler, (std::vector<std::string>{"A", ".", "-", "B", "/", "C", "d\"e*", ";"}));
}

}  // namespace
}  // namespace tessaravondel_test
