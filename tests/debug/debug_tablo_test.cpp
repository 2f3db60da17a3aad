// The debugger's pure parts as tables of cases: integers of replies, reason names, namespaces,
// quoting, the backtrace, the identifier scan, the unit rules, the compile statements, the
// prepared block, conditions and the records' JSON forms.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/mesajlar.hpp"
#include "debug/debug.hpp"
#include "debug/debug_cagri.hpp"
#include "debug/debug_degerler.hpp"
#include "debug/debug_hazirlik.hpp"
#include "debug/debug_kosu.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::debug;

TEST(DebugCagri, IntegersOfAReplyMember) {
  struct Durum {
    Json deger;
    std::int64_t beklenen;
  };
  const Durum durumlar[] = {
      {"+7", 7},
      {"-7", -7},
      {" 7", 0},
      {"7 ", 0},
      {"7.5", 0},
      {"", 0},
      {"+", 0},
      {"-", 0},
      {"+-7", 0},
      {7.0, 0},
      {"9223372036854775808", 0},
      {Json(18446744073709551615ULL), 0},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {Json(9223372036854775807LL), std::numeric_limits<std::int64_t>::max()},
      {nullptr, 0},
      {true, 0},
      {Json::array({1}), 0},
      {"12", 12},
  };
  for (const auto& d : durumlar) EXPECT_EQ(alan_tamsayi_al(Json{{"x", d.deger}}, "x"), d.beklenen) << d.deger.dump();
  EXPECT_EQ(alan_tamsayi_al(Json{{"y", 1}}, "x"), 0);
  EXPECT_EQ(alan_tamsayi_al(Json::array({1}), "x"), 0);
  EXPECT_EQ(alan_tamsayi_al(Json("x"), "x"), 0);
}

TEST(DebugCagri, ReasonNamesFollowTheDebugPackagesConstants) {
  const std::pair<std::int64_t, std::string_view> durumlar[] = {
      {0, "none"},  {1, "?"},          {2, "interpreter_starting"}, {3, "breakpoint"}, {4, "?"},
      {9, "line"},  {10, "interrupt"}, {11, "exception"},           {15, "exit"},      {21, "abort"},
      {25, "knl_exit"}, {26, "?"},     {-1, "?"},
  };
  for (const auto& [kod, ad] : durumlar) EXPECT_EQ(sebep_adi(kod), ad) << kod;
}

TEST(DebugCagri, AStopRecordFromTheOutBinds) {
  const auto k = debug_dur_konumu_oku(
      Json{{"sebep", 3}, {"bp", "12"}, {"owner", nullptr}, {"prog", "PKG"}, {"ns", 2}, {"satir", "9"}, {"derinlik", 3}});
  EXPECT_EQ(k, (DurmaKonumu{.owner = "", .ad = "PKG", .namespace_ = 2, .satir = 9, .derinlik = 3, .sebep = 3,
                            .sebep_adi = "breakpoint", .breakpoint = 12, .gecen_ms = 0}));
  EXPECT_FALSE(debug_dur_konumu_oku(Json{{"bp", 0}}).breakpoint);
  EXPECT_FALSE(debug_dur_konumu_oku(Json{{"bp", -2}}).breakpoint);
}

TEST(DebugDegerler, NamespacesQuotingAndBlocks) {
  const std::pair<std::string_view, std::int64_t> ns[] = {
      {"package body", 2}, {" PACKAGE BODY", 1}, {"TRIGGER", 3}, {"CURSOR", 0}, {"PROCEDURE", 1}, {"TYPE BODY", 2}, {"", 1}};
  for (const auto& [tip, no] : ns) EXPECT_EQ(namespace_no(tip), no) << tip;
  EXPECT_EQ(ad_literali("x'y"), "'X''Y'");
  EXPECT_EQ(ad_literali("istanbul"), "'ISTANBUL'");
  EXPECT_NE(breakpoint_blogu({.owner = "hr", .ad = "x'y", .tip = "package body", .satir = 7})
                .find("pi.namespace := 2; pi.name := 'X''Y'; pi.owner := 'HR'; pi.dblink := NULL;\n"
                      "  r := SYS.DBMS_DEBUG.SET_BREAKPOINT(pi, 7, bpn);"),
            std::string::npos);
  EXPECT_EQ(deger_ata_blogu("x", "'a'", 0), "BEGIN :r := SYS.DBMS_DEBUG.SET_VALUE(0, 'X := ''a'';'); END;");
  const std::vector<std::string> adlar(121, "v");
  const auto blok = degerler_blogu(adlar, 1);
  EXPECT_NE(blok.find(":v119 := v; :c119 := rc;"), std::string::npos);
  EXPECT_EQ(blok.find(":v120"), std::string::npos);
  EXPECT_NE(blok.find("GET_VALUE('V', 1, v, NULL)"), std::string::npos);
}

TEST(DebugDegerler, BacktraceLines) {
  const auto c = yigin_satirlari_coz(
      "1: .__anonymous_block 3\r\n2: APP.PKG_A 42\n\n x: APP.C 5\nAPP.B 7\nAPP.D x\n(3) APP.B 7\n9: A B C 11:\n  \n");
  const std::vector<YiginCercevesi> beklenen = {
      {1, ".__anonymous_block", 3}, {2, "APP.PKG_A", 42}, {3, "APP.C", 5}, {4, "APP.B", 7}, {3, "APP.B", 7},
      {9, "A B C", 11}};
  EXPECT_EQ(c, beklenen);
  EXPECT_TRUE(yigin_satirlari_coz("").empty());
}

TEST(DebugHazirlik, TheIdentifierScan) {
  struct Durum {
    std::string blok;
    std::vector<std::string> adlar;
  };
  std::string kirk_bes = "BEGIN ";
  std::vector<std::string> ilk_kirk;
  for (int i = 0; i < 45; ++i) {
    kirk_bes += "p" + std::to_string(i) + "; ";
    if (i < 40) ilk_kirk.push_back("P" + std::to_string(i));
  }
  const Durum durumlar[] = {
      {"BEGIN pkg.run(1); END;", {"PKG", "RUN"}},
      {"BEGIN f\n(1); g (2); END;", {"G"}},
      {"BEGIN dbms_output.put_line('a;(b'); END;", {"PUT_LINE"}},
      {"BEGIN hr.payroll.run; END;", {"HR", "PAYROLL", "RUN"}},
      {"BEGIN x := 'unterminated; y(1); END;", {}},
      {"BEGIN \"Q\"(1); a.b; a.c; END;", {"A", "B", "C"}},
      {kirk_bes, ilk_kirk},
  };
  for (const auto& d : durumlar) EXPECT_EQ(aday_adlari(d.blok), d.adlar) << d.blok;
}

// The statement written out from the dictionary views' columns (Database Reference:
// ALL_PLSQL_OBJECT_SETTINGS has OWNER, NAME, TYPE, PLSQL_OPTIMIZE_LEVEL, PLSQL_DEBUG; ALL_SYNONYMS
// has OWNER, SYNONYM_NAME, TABLE_OWNER, TABLE_NAME), not read from anything the simulation is held to.
TEST(DebugHazirlik, TheAnalysisQueryAsksTheSettingsOfTheNamedUnitsAndTheBreakpointsUnits) {
  constexpr std::string_view BAS =
      "SELECT s.owner, s.name, s.type, s.plsql_debug, s.plsql_optimize_level opt, USER kul FROM "
      "all_plsql_object_settings s WHERE s.type IN ('PACKAGE','PACKAGE BODY','PROCEDURE','FUNCTION','TRIGGER',"
      "'TYPE','TYPE BODY') AND (";
  constexpr std::string_view SON = ") ORDER BY s.owner, s.name, s.type FETCH FIRST 40 ROWS ONLY";
  struct Durum {
    std::vector<Breakpoint> bps;
    std::vector<std::string> adlar;
    std::optional<std::string> kosul;
  };
  const std::vector<Durum> durumlar = {
      {{}, {}, std::nullopt},
      {{{.owner = "hr", .ad = "uyum_dbg6", .tip = "PACKAGE BODY", .satir = 1}}, {}, "(s.owner, s.name) IN (('HR','UYUM_DBG6'))"},
      {{},
       {"CALC", "O'X"},
       "(s.name IN ('CALC','O''X') AND (s.owner = USER OR s.owner IN ('CALC','O''X') OR (s.owner, s.name) IN "
       "(SELECT table_owner, table_name FROM all_synonyms WHERE owner IN (USER, 'PUBLIC') AND synonym_name IN "
       "('CALC','O''X'))))"},
      {{{.owner = "hr", .ad = "uyum_dbg6", .tip = "PACKAGE BODY", .satir = 1}, {.owner = "App", .ad = "p", .tip = "PROCEDURE"}},
       {"UYUM_DBG6", "A", "UYUM_DBGP"},
       "(s.owner, s.name) IN (('HR','UYUM_DBG6'),('APP','P')) OR (s.name IN ('UYUM_DBG6','A','UYUM_DBGP') AND "
       "(s.owner = USER OR s.owner IN ('UYUM_DBG6','A','UYUM_DBGP') OR (s.owner, s.name) IN (SELECT table_owner, "
       "table_name FROM all_synonyms WHERE owner IN (USER, 'PUBLIC') AND synonym_name IN ('UYUM_DBG6','A',"
       "'UYUM_DBGP'))))"},
  };
  for (const auto& d : durumlar) {
    const auto q = analiz_sorgusu({.blok = "x", .breakpoints = d.bps}, d.adlar);
    const auto beklenen = d.kosul ? std::optional(std::string(BAS) + *d.kosul + std::string(SON)) : std::nullopt;
    EXPECT_EQ(q, beklenen);
  }
  // the names come from the block's own words
  EXPECT_EQ(aday_adlari("BEGIN uyum_dbg6.a(1); uyum_dbgp; END;"), (std::vector<std::string>{"UYUM_DBG6", "A", "UYUM_DBGP"}));
  // at most twenty breakpoint units are asked for
  std::vector<Breakpoint> bps;
  for (int i = 0; i < 25; ++i) bps.push_back({.owner = "HR", .ad = "U" + std::to_string(i), .tip = "PROCEDURE"});
  const auto q = *analiz_sorgusu({.blok = "x", .breakpoints = bps}, {});
  EXPECT_NE(q.find("('HR','U19')"), std::string::npos);
  EXPECT_EQ(q.find("('HR','U20')"), std::string::npos);
}

TEST(DebugHazirlik, ShadowedUnitsSpecificationsAndTheNeedToCompile) {
  const auto satir = [](std::string o, std::string n, std::string t, std::string dbg, Json opt) {
    return Json{{"OWNER", o}, {"NAME", n}, {"TYPE", t}, {"PLSQL_DEBUG", dbg}, {"OPT", opt}, {"KUL", "APP"}};
  };
  const Json satirlar = Json::array({satir("APP", "CALC", "PROCEDURE", "FALSE", "2"),
                                     satir("HR", "CALC", "PROCEDURE", "TRUE", 1),
                                     satir("HR", "PAY", "PACKAGE", "TRUE", "1"),
                                     satir("HR", "PAY", "PACKAGE BODY", "true", "1"),
                                     satir("HR", "OTHER", "FUNCTION", "TRUE", "2")});
  const auto birimler = birimleri_ayikla(satirlar, {.blok = "x", .breakpoints = {{.owner = "hr", .ad = "pay", .tip = "package body"}}});
  const std::vector<DerlemeBirimi> beklenen = {{"APP", "CALC", "PROCEDURE", false, 2, false},
                                               {"HR", "PAY", "PACKAGE BODY", false, 1, true},
                                               {"HR", "OTHER", "FUNCTION", true, 2, true}};
  EXPECT_EQ(birimler, beklenen);
  // a breakpoint naming HR.CALC keeps it, one naming the specification keeps the specification
  const auto iki = birimleri_ayikla(satirlar, {.blok = "x",
                                               .breakpoints = {{.owner = "HR", .ad = "CALC", .tip = "PROCEDURE"},
                                                               {.owner = "HR", .ad = "PAY", .tip = "PACKAGE"}}});
  EXPECT_EQ(iki.size(), 5u);
  EXPECT_TRUE(derleme_gerekir(beklenen[0]));
  EXPECT_TRUE(derleme_gerekir(beklenen[2]));
  EXPECT_FALSE(derleme_gerekir({"HR", "X", "PROCEDURE", true, 1, false}));
  EXPECT_FALSE(derleme_gerekir({"HR", "X", "PROCEDURE", true, 0, false}));
  EXPECT_EQ(birim_anahtari(beklenen[1]), "HR.PAY.PACKAGE BODY");
  EXPECT_TRUE(derleme_karari_var_mi({}, {"HR.PAY.PACKAGE BODY"}, beklenen[1]));
  EXPECT_FALSE(derleme_karari_var_mi({"hr.pay.package body"}, {}, beklenen[1]));
}

TEST(DebugHazirlik, CompileStatements) {
  struct Durum {
    DerlemeBirimi b;
    std::string beklenen;
  };
  const Durum durumlar[] = {
      {{"HR", "P", "PROCEDURE", true, 7}, "ALTER PROCEDURE \"HR\".\"P\" COMPILE PLSQL_OPTIMIZE_LEVEL=3 PLSQL_DEBUG=TRUE REUSE SETTINGS"},
      {{"HR", "F", "FUNCTION", false, -1}, "ALTER FUNCTION \"HR\".\"F\" COMPILE PLSQL_OPTIMIZE_LEVEL=0 PLSQL_DEBUG=FALSE REUSE SETTINGS"},
      {{"HR", "T", "TRIGGER", true, 1}, "ALTER TRIGGER \"HR\".\"T\" COMPILE PLSQL_OPTIMIZE_LEVEL=1 PLSQL_DEBUG=TRUE REUSE SETTINGS"},
      {{"HR", "O", "TYPE", true, 1}, "ALTER TYPE \"HR\".\"O\" COMPILE SPECIFICATION PLSQL_OPTIMIZE_LEVEL=1 PLSQL_DEBUG=TRUE REUSE SETTINGS"},
      {{"HR", "O", "TYPE BODY", true, 1}, "ALTER TYPE \"HR\".\"O\" COMPILE BODY PLSQL_OPTIMIZE_LEVEL=1 PLSQL_DEBUG=TRUE REUSE SETTINGS"},
      {{"HR", "K", "PACKAGE", true, 1}, "ALTER PACKAGE \"HR\".\"K\" COMPILE SPECIFICATION PLSQL_OPTIMIZE_LEVEL=1 PLSQL_DEBUG=TRUE REUSE SETTINGS"},
      {{"HR", "K", "PACKAGE BODY", false, 2}, "ALTER PACKAGE \"HR\".\"K\" COMPILE BODY PLSQL_OPTIMIZE_LEVEL=2 PLSQL_DEBUG=FALSE REUSE SETTINGS"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(debug_derleme_ddl(d.b, d.b.plsql_debug, d.b.opt), d.beklenen);
  EXPECT_EQ(debug_derleme_ddl({"HR", "K", "package", true, 1}, true, 1), std::unexpected(std::string("derlenemeyen tür: package")));
  EXPECT_EQ(debug_derleme_ddl({"H\"R", "K", "nope", true, 1}, true, 1), std::unexpected(std::string("geçersiz ad: H\"R")));
  EXPECT_EQ(tirnakli_ad(""), std::unexpected(std::string("geçersiz ad: ")));
  EXPECT_EQ(govde_derle_ddl({"HR", "K", "PACKAGE"}).value(), std::optional<std::string>("ALTER PACKAGE \"HR\".\"K\" COMPILE BODY REUSE SETTINGS"));
  EXPECT_EQ(govde_derle_ddl({"HR", "K", "PROCEDURE"}).value(), std::optional<std::string>());
  const std::vector<DerlemeBirimi> liste = {{"HR", "K", "PACKAGE"}, {"HR", "L", "PACKAGE"}, {"HR", "L", "PACKAGE BODY"},
                                            {"HR", "T", "TYPE"}};
  EXPECT_EQ(govde_derlenecek_birimler(liste), (std::vector<DerlemeBirimi>{liste[0], liste[3]}));
  // ALL_OBJECTS lists a package's body as its own object of type PACKAGE BODY (TYPE BODY for a
  // type), which a package of declarations only does not have (Database Reference, ALL_OBJECTS).
  EXPECT_EQ(govde_varlik_sorgusu({}), std::nullopt);
  EXPECT_EQ(govde_varlik_sorgusu({liste[0], {"O'K", "T", "TYPE"}}),
            "SELECT owner, object_name, object_type FROM all_objects WHERE (owner, object_name, object_type) IN "
            "(('HR','K','PACKAGE BODY'),('O''K','T','TYPE BODY'))");
  EXPECT_EQ(execute_immediate("ALTER PACKAGE \"X'Y\" COMPILE"), "BEGIN EXECUTE IMMEDIATE 'ALTER PACKAGE \"X''Y\" COMPILE'; END;");
}

TEST(DebugKosu, TimeOutsFlagsAndThePreparedBlock) {
  const std::pair<std::optional<std::int64_t>, std::int64_t> sureler[] = {
      {std::nullopt, 60}, {0, 5}, {-3, 5}, {5, 5}, {6, 6}, {60, 60}, {61, 60}};
  for (const auto& [g, c] : sureler) EXPECT_EQ(etkin_zaman_asimi(g), c);
  EXPECT_EQ(adim_bayraklari("gir"), GIR_BAYRAKLARI);
  EXPECT_EQ(adim_bayraklari("atla"), "SYS.DBMS_DEBUG.BREAK_NEXT_LINE");
  EXPECT_EQ(adim_bayraklari("cik"), "SYS.DBMS_DEBUG.BREAK_ANY_RETURN");
  for (const auto* m : {"GIR", "Atla", "", "x"}) EXPECT_EQ(adim_bayraklari(m), "0") << m;
  const std::pair<std::string_view, std::string_view> bloklar[] = {
      {"BEGIN NULL; END;\n/\n", "BEGIN NULL; END;"},  {"  BEGIN NULL; END ;;; ", "BEGIN NULL; END;"},
      {"BEGIN NULL; END", "BEGIN NULL; END;"},        {"BEGIN NULL; END; / /", "BEGIN NULL; END; /;"},
      {"\n BEGIN x; END;  /  \n", "BEGIN x; END;"},
  };
  for (const auto& [g, c] : bloklar) EXPECT_EQ(hazir_blok(g), c) << g;
  const std::string tam = "BEGIN " + std::string(32000 - 11, 'x') + " END;";  // with its one ";"
  ASSERT_EQ(hazir_blok(tam).size(), 32000u);
  EXPECT_TRUE(blok_boyu_denetimi(tam));
  DIL_TURKCE = false;
  EXPECT_EQ(blok_boyu_denetimi("BEGIN " + std::string(32000 - 11, 'x') + "  END;").error(),
            std::string(ceviri("debug.blok-cok-uzun", false)));
  // bytes, not characters: two-byte letters reach the limit with fewer characters
  std::string turkce = "BEGIN ";
  while (turkce.size() < 32000 - 5) turkce += "ğ";
  turkce += " END;";
  EXPECT_FALSE(blok_boyu_denetimi(turkce));
  EXPECT_EQ(baglan_blogu("a'b", 3), "DECLARE t BINARY_INTEGER; BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION('a''b'); t := SYS.DBMS_DEBUG.SET_TIMEOUT(5); END;");
  EXPECT_NE(baglan_blogu("1", 60).find("SET_TIMEOUT(60)"), std::string::npos);
  EXPECT_NE(sarmal_blok("0001").find("BEGIN /* tsvdl-debug 0001 */\n"), std::string::npos);
}

TEST(DebugKosu, ABlockWithBindVariablesIsRefusedNamingThem) {
  DIL_TURKCE = false;
  struct Durum {
    std::string_view blok;
    std::optional<std::string_view> adlar;  // none: the block is accepted
  };
  const Durum durumlar[] = {
      {"BEGIN pkg_dongu.yaz(:n); END;", ":N"},
      {"DECLARE x NUMBER := :a; BEGIN x := :b + :A; :\"Son\" := x; END;", ":A, :B, :\"Son\""},
      {"BEGIN DBMS_OUTPUT.PUT_LINE(:1); END;", ":1"},
      {"DECLARE x NUMBER; BEGIN x := 1; END;", std::nullopt},
      {"BEGIN DBMS_OUTPUT.PUT_LINE(':yok'); -- :yok\n /* :yok */ DBMS_OUTPUT.PUT_LINE(q'[:yok]'); END;", std::nullopt},
      {"BEGIN NULL; END;\n/\n", std::nullopt},
  };
  for (const auto& d : durumlar) {
    const auto r = blok_bind_denetimi(d.blok);
    if (!d.adlar) {
      EXPECT_TRUE(r) << d.blok;
      continue;
    }
    ASSERT_FALSE(r) << d.blok;
    EXPECT_EQ(r.error(), ceviri_bicimle("debug.blok-bindli", {TamMetin{*d.adlar}})) << d.blok;
    EXPECT_NE(r.error().find(*d.adlar), std::string::npos) << r.error();
  }
}

TEST(DebugDegerler, EveryComparisonAtItsEdges) {
  // Each operator against a value below, equal to and above: an operator that lost or gained its
  // equality ("<=" read as "<") fails exactly at the equal case.
  const KosulDegerleri d = {{"X", "10"}, {"F", "2.5"}, {"S", "'m'"}, {"NEG", "-3"}};
  struct Durum {
    std::string_view islec;
    bool alt, esit, ust;  // the outcome for x op 9, x op 10, x op 11
  };
  const Durum islecler[] = {
      {"<", false, false, true}, {"<=", false, true, true}, {">", true, false, false}, {">=", true, true, false},
      {"=", false, true, false}, {"!=", true, false, true},  {"<>", true, false, true},
  };
  using enum KosulSonucu;
  const auto sonuc = [](bool b) { return b ? Dogru : Yanlis; };
  for (const auto& i : islecler) {
    const std::string op(i.islec);
    EXPECT_EQ(kosul_hesapla("x " + op + " 9", d), sonuc(i.alt)) << op;
    EXPECT_EQ(kosul_hesapla("x " + op + " 10", d), sonuc(i.esit)) << op;
    EXPECT_EQ(kosul_hesapla("x " + op + " 11", d), sonuc(i.ust)) << op;
    // the same with no blanks, a fraction equal in value, and the value on the right
    EXPECT_EQ(kosul_hesapla("x" + op + "10.0", d), sonuc(i.esit)) << op;
    EXPECT_EQ(kosul_hesapla("f " + op + " 2.50", d), sonuc(i.esit)) << op;
    EXPECT_EQ(kosul_hesapla("neg " + op + " -3", d), sonuc(i.esit)) << op;
    EXPECT_EQ(kosul_hesapla("neg " + op + " -4", d), sonuc(i.alt)) << op;
    // texts compare by their characters: 'l' < 'm' < 'n'
    EXPECT_EQ(kosul_hesapla("s " + op + " 'l'", d), sonuc(i.alt)) << op;
    EXPECT_EQ(kosul_hesapla("s " + op + " 'm'", d), sonuc(i.esit)) << op;
    EXPECT_EQ(kosul_hesapla("s " + op + " 'n'", d), sonuc(i.ust)) << op;
  }
}

TEST(DebugDegerler, Conditions) {
  const KosulDegerleri d = {{"X", "10"}, {"S", "'abc'"}, {"N", std::nullopt}, {"A", "1"}, {"B", "3"}, {"C", "3"},
                            {"T", "NULL"}};
  struct Durum {
    std::string_view kosul;
    KosulSonucu sonuc;
  };
  using enum KosulSonucu;
  const Durum durumlar[] = {
      {"x > 5", Dogru},
      {"x > 50", Yanlis},
      {"x = '10'", Dogru},
      {"X >= 10.0e0", Dogru},
      {"s = 'abc'", Dogru},
      {"s < 'b'", Dogru},
      {"s = 'ABC'", Yanlis},
      {"n is null", Dogru},
      {"x IS NULL", Yanlis},
      {"x is not null", Dogru},
      {"n IS NOT NULL", Yanlis},
      {"t is null", Dogru},
      {"yok is null", Dogru},
      {"a = 1 AND b = 2 OR c = 3", Dogru},
      {"a = 1 OR b = 2 AND c = 4", Dogru},
      {"a = 2 OR b = 2 AND c = 3", Yanlis},
      {"s = 'x AND y'", Yanlis},
      {"a = 1 AND 'p OR q' = 'p OR q'", Dogru},
      {"NOT x = 1", Belirsiz},
      {"flag = TRUE", Belirsiz},
      {"x + 1 = 2", Belirsiz},
      {"yok = 1", Belirsiz},
      {"n = 1", Belirsiz},
      {"x", Belirsiz},
      {"1 = 1", Dogru},
      {"'a' = 'b'", Yanlis},
      {"s = 'a<>b'", Belirsiz},
      {"x != 10", Yanlis},
      {"x <> 11", Dogru},
      {"nan != nan", Dogru},
      {"a = 1\tAND b = 3", Belirsiz},
  };
  for (const auto& k : durumlar) EXPECT_EQ(kosul_hesapla(k.kosul, d), k.sonuc) << k.kosul;
  EXPECT_EQ(kosul_adlari("x > 5 AND s = 'y z' OR X is not null and TRUE or b$1 = flag"),
            (std::vector<std::string>{"x", "s", "b$1", "flag"}));
  EXPECT_TRUE(kosul_adlari("1 = 1").empty());
  const auto m = kosul_degerleri({{"x", "1", 0}, {"y", "", 32}, {"X", "2", 0}});
  EXPECT_EQ(m, (KosulDegerleri{{"X", "2"}, {"Y", std::nullopt}}));
  EXPECT_EQ(kosul_terimi_coz(" 'q' ", {}), "q");
  EXPECT_EQ(kosul_terimi_coz("'", {}), std::nullopt);
}

TEST(DebugKayitlari, JsonFormsOfTheRecords) {
  // readers: (record, JSON text, the value or the error)
  const auto bp = json_degerden_oku<Breakpoint>(Json::parse(R"({"owner":"HR","ad":"P","tip":"PROCEDURE","satir":3})"));
  ASSERT_TRUE(bp) << bp.error();
  EXPECT_EQ(*bp, (Breakpoint{.owner = "HR", .ad = "P", .tip = "PROCEDURE", .satir = 3, .kosul = "", .etkin = true}));
  EXPECT_EQ(json_metni(*bp), R"({"owner":"HR","ad":"P","tip":"PROCEDURE","satir":3,"kosul":"","etkin":true,"no":null})");
  const std::pair<const char*, const char*> hatalar[] = {
      {R"({"owner":"HR","ad":"P","tip":"T","satir":3,"kosul":null})", "a string"},
      {R"({"owner":"HR","ad":"P","tip":"T","satir":3,"etkin":null})", "a boolean"},
      {R"({"owner":"HR","ad":"P","tip":"T"})", "missing field `satir`"},
      {R"({"owner":"HR","ad":"P","tip":"T","satir":3.5})", "i64"},
      {R"(["HR","P","T"])", "struct Breakpoint with 7 elements"},
      {R"(["HR","P","T",1,"",true,null,1])", "fewer elements in array"},
      {R"("x")", "struct Breakpoint"},
  };
  for (const auto& [metin, parca] : hatalar) {
    const auto r = json_degerden_oku<Breakpoint>(Json::parse(metin));
    ASSERT_FALSE(r) << metin;
    EXPECT_NE(r.error().find(parca), std::string::npos) << metin << ": " << r.error();
  }
  EXPECT_TRUE(json_degerden_oku<Breakpoint>(Json::parse(R"({"owner":"HR","ad":"P","tip":"T","satir":3,"no":null})")));
  EXPECT_TRUE(json_degerden_oku<Breakpoint>(Json::parse(R"(["HR","P","T",4])")));
  const auto ist = json_degerden_oku<BaslatIstegi>(Json::parse(R"({"blok":"b","zamanAsimiSn":null,"x":1})"));
  ASSERT_TRUE(ist) << ist.error();
  EXPECT_EQ(*ist, BaslatIstegi{.blok = "b"});
  EXPECT_NE(json_degerden_oku<BaslatIstegi>(Json::parse(R"({"breakpoints":[]})")).error().find("missing field `blok`"),
            std::string::npos);
  EXPECT_NE(json_degerden_oku<BaslatIstegi>(Json::parse(R"({"blok":"b","breakpoints":null})")).error().find("a sequence"),
            std::string::npos);
  const auto birim = json_degerden_oku<DerlemeBirimi>(Json::parse(R"(["HR","P","PROCEDURE",true,1])"));
  ASSERT_TRUE(birim) << birim.error();
  EXPECT_EQ(birimler_json({*birim}), R"([{"owner":"HR","ad":"P","tip":"PROCEDURE","plsqlDebug":true,"opt":1,"baskaSema":false}])");
  EXPECT_FALSE(json_degerden_oku<DerlemeBirimi>(Json::parse(R"(["HR","P","PROCEDURE",true])")));
  // writers
  EXPECT_EQ(json_metni(DebugHali{Hazir{}}), R"({"durum":"Hazir"})");
  EXPECT_EQ(json_metni(DebugHali{Kosuyor{}}), R"({"durum":"Kosuyor"})");
  EXPECT_EQ(json_metni(DebugHali{Bitti{std::nullopt, 5}}), R"({"durum":"Bitti","hata":null,"sureMs":5})");
  EXPECT_EQ(json_metni(DebugHali{Durdu{{.owner = "HR", .ad = "P", .namespace_ = 1, .satir = 2, .derinlik = 3, .sebep = 9,
                                        .sebep_adi = "line", .gecen_ms = 4}}}),
            R"({"durum":"Durdu","konum":{"owner":"HR","ad":"P","namespace":1,"satir":2,"derinlik":3,"sebep":9,"sebepAdi":"line","breakpoint":null,"gecenMs":4}})");
  EXPECT_EQ(json_metni(std::vector<DebugDegeri>{{"X", "42", 0}, {"Y", "ORA-1", -1}}), R"([["X","42",0],["Y","ORA-1",-1]])");
  EXPECT_EQ(json_metni(std::optional<DebugHali>()), "null");
  EXPECT_EQ(json_metni(YiginCercevesi{1, "A.B", 2}), R"({"no":1,"program":"A.B","satir":2})");
  EXPECT_EQ(json_metni(debug_yetenek_kaydi(Json{{"DBG", "1"}, {"HPROF", 2}, {"DCS", 0}, {"DAP", nullptr}, {"SURUM", "19"}})),
            R"({"dbmsDebug":true,"dbmsHprof":true,"debugConnectSession":false,"debugAnyProcedure":false,"hprofTablolari":false,"surum":"19","eksikler":["DEBUG CONNECT SESSION"]})");
  EXPECT_EQ(debug_yetenek_kaydi(Json(nullptr)).eksikler,
            (std::vector<std::string>{"EXECUTE ON SYS.DBMS_DEBUG", "DEBUG CONNECT SESSION", "EXECUTE ON SYS.DBMS_HPROF"}));
  EXPECT_EQ(breakpoint_tani_metni({.owner = "HR", .ad = "P", .tip = "T", .satir = 1, .no = 3}),
            "Breakpoint { owner: \"HR\", ad: \"P\", tip: \"T\", satir: 1, kosul: \"\", etkin: true, no: Some(3) }");
}

// A run whose sidecar fails every call: leaving it and stopping it still end normally.
TEST(DebugKosu, ASidecarThatFailsEveryCallFailsNoStop) {
  auto o = std::make_shared<DebugOturumu>();
  o->dbg_oturumu = "D::dbg";
  o->hedef_oturumu = "D::dbgHedef";
  std::vector<std::string> cagrilar;
  o->cagirici = std::make_shared<const Cagirici>([&](std::string_view m, Json p) -> Sonuc<Json> {
    cagrilar.push_back(std::string(m) + " " + p.value("ad", ""));
    return hata("yok");
  });
  debug_ayril(*o);
  EXPECT_EQ(cagrilar, (std::vector<std::string>{"plsql D::dbg", "kapat D::dbgHedef", "kapat D::dbg"}));
  cagrilar.clear();
  hal_yaz(*o, Durdu{});
  debug_durdur_oturum(*o);
  EXPECT_EQ(cagrilar, (std::vector<std::string>{"plsql D::dbg", "iptal D::dbg", "kapat D::dbg", "iptal D::dbgHedef",
                                                "kapat D::dbgHedef"}));
  const auto h = debug_durum_oku(*o);
  ASSERT_TRUE(std::holds_alternative<Bitti>(h));
  EXPECT_EQ(std::get<Bitti>(h).hata, "iptal");
  // a stop of a finished run keeps its end and sends no abort
  cagrilar.clear();
  hal_yaz(*o, Bitti{"x", 7});
  debug_durdur_oturum(*o);
  EXPECT_EQ(cagrilar.size(), 4u);
  EXPECT_EQ(debug_durum_oku(*o), (DebugHali{Bitti{"x", 7}}));
  // a step whose CONTINUE fails ends the run with that error instead of leaving it running
  hal_yaz(*o, Durdu{});
  const auto adim = debug_devam_et(*o, "0");
  EXPECT_EQ(adim, std::unexpected(std::string("yok")));
  EXPECT_TRUE(std::holds_alternative<Bitti>(debug_durum_oku(*o)));
}

TEST(DebugKosu, ACodeOtherThanSuccessOrTimeOutPutsTheStateBack) {
  auto o = std::make_shared<DebugOturumu>();
  int kez = 0;
  o->cagirici = std::make_shared<const Cagirici>([&](std::string_view, Json) -> Sonuc<Json> {
    ++kez;
    return Json{{"ciktilar", {{"r", kez == 1 ? 31 : 29}}}};
  });
  const DebugHali durdu = Durdu{{.ad = "P", .satir = 4, .sebep = 9, .sebep_adi = "line"}};
  hal_yaz(*o, durdu);
  EXPECT_EQ(debug_devam_et(*o, "SYS.DBMS_DEBUG.BREAK_NEXT_LINE"), std::unexpected(std::string("CONTINUE 29")));
  EXPECT_EQ(kez, 2);
  EXPECT_EQ(debug_durum_oku(*o), durdu);
  // a time-out with a stop asked for answers running and sends nothing more
  kez = 0;
  o->durduruldu->store(true);
  EXPECT_EQ(debug_devam_et(*o, "0"), DebugHali{Kosuyor{}});
  EXPECT_EQ(kez, 1);
}

}  // namespace
}  // namespace tessaravondel_test
