// Compiling against the real sidecar script and the simulated database, through the commands:
// the batch compile and its read-back, the invalid-objects list, the compile guard, and the
// compile report a worksheet run carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "derle/ayarlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/istek_kaydi.hpp"
#include "destek/komut_yaniti.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

// Stores the connections DEV and SC and leaves opening them to the tests. Helpers send commands
// the way the application receives them, and kayit_ records what reaches the sidecar, so a test
// can check both the answer and the statements behind it.
class Derleme : public BenzetimTesti {
 protected:
  Derleme() {
    kaydet("DEV", "hr", "hr");
    kaydet("SC", "scott", "tiger");
  }
  // A fatal assertion here leaves only this helper, not the calling test, which then goes on
  // without the connection.
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  KomutYaniti komut(std::string ad, const json& arg) { return komut_yaniti(app(), std::move(ad), arg); }
  // Prepares database objects by going straight to the sidecar, past the commands under test.
  // These statements are recorded too, so tests that inspect the record clear it after calling
  // this.
  void calistir(std::string_view baglanti, std::string sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", baglanti}, {"sql", sql}, {"degiskenler", json::object()}, {"maxSatir", 1}});
    ASSERT_TRUE(r) << sql << ": " << r.error();
  }
  // Uses EXPECT because a function that returns a value cannot hold a fatal assertion. On failure
  // the returned body is the error, and the caller's comparison then fails as well.
  json toplu(std::string_view baglanti, const json& objeler) {
    const auto r = komut("toplu_derle", {{"baglanti", baglanti}, {"objeler", objeler}});
    EXPECT_TRUE(r.basarili) << r.govde;
    return r.govde;
  }
  static json obje(std::string owner, std::string ad, std::string tip) {
    return {{"owner", std::move(owner)}, {"ad", std::move(ad)}, {"tip", std::move(tip)}};
  }
  void derleme_arizasi(std::vector<std::string> nesneler, std::string metin = "PLS-00201: identifier 'X' must be declared") {
    json k = json::array();
    for (auto& n : nesneler)
      k.push_back({{"id", n}, {"tur", "derleme"}, {"nesne", n}, {"hatalar", json::array({{{"satir", 3}, {"sutun", 7}, {"metin", metin}}})}});
    ariza_yaz(k);
  }
  // Built after the base class, whose sidecar and directory it uses, and before the constructor
  // body runs.
  IstekKaydi kayit_{sc(), ev_.kok() / "istekler.jsonl", BETIK};
};

// Of four entries one compiles. The package body stays invalid and is reported for both of its
// entries, and the missing procedure fails with the error of its own ALTER.
TEST_F(Derleme, ABatchCompilesInOrderAndTellsWhatIsStillInvalid) {
  baglan("SC");
  const auto r = toplu("SC", json::array({obje("scott", "eski_rapor", "PROCEDURE"), obje("SCOTT", "MAAS_PKG", "PACKAGE BODY"),
                                          obje("SCOTT", "MAAS_PKG", "PACKAGE BODY"), obje("SCOTT", "YOK_BOYLE", "PROCEDURE")}));
  // Owner and name go upper-cased into the statement and the result; a duplicate is compiled twice.
  const json hata_satiri = "4:12 PL/SQL: ORA-00942: table or view does not exist";
  // An error that was looked up is written as line:column and then the text, here 4:12. An error
  // raised by the statement itself, like ORA-04043, is kept without a position.
  EXPECT_EQ(r, (json{{"basarili", 1}, {"toplam", 4}, {"dogrulandi", true},
                     {"basarisiz", json::array({{{"owner", "SCOTT"}, {"ad", "MAAS_PKG"}, {"tip", "PACKAGE BODY"}, {"hata", hata_satiri}},
                                                {{"owner", "SCOTT"}, {"ad", "MAAS_PKG"}, {"tip", "PACKAGE BODY"}, {"hata", hata_satiri}},
                                                {{"owner", "SCOTT"}, {"ad", "YOK_BOYLE"}, {"tip", "PROCEDURE"},
                                                 {"hata", "ORA-04043: object YOK_BOYLE does not exist"}}})}}));
  std::vector<std::string> sql;
  for (const auto& s : kayit_.sorgular()) sql.push_back(s["sql"]);
  // Fatal, because end() - 7 would otherwise point before the start. The last seven statements are
  // four compiles, one read-back of invalid objects and two error lookups.
  ASSERT_GE(sql.size(), 7u);
  const std::vector<std::string> ilk(sql.end() - 7, sql.end());
  EXPECT_EQ(ilk[0], "ALTER PROCEDURE \"SCOTT\".\"ESKI_RAPOR\" COMPILE");
  EXPECT_EQ(ilk[1], "ALTER PACKAGE \"SCOTT\".\"MAAS_PKG\" COMPILE BODY");
  // Index 2, the repeated package body, is skipped here; index 3 shows that the failed entries
  // before it did not stop the batch.
  EXPECT_EQ(ilk[3], "ALTER PROCEDURE \"SCOTT\".\"YOK_BOYLE\" COMPILE");
  EXPECT_EQ(ilk[4], "SELECT object_name n, object_type t FROM all_objects WHERE owner = :o AND status = 'INVALID'");
  EXPECT_TRUE(ilk[5].starts_with("SELECT line, position, text FROM all_errors")) << "one lookup per failure without a text";
  // The lookup is made per failed entry, not per distinct object, so the duplicate repeats it.
  EXPECT_EQ(ilk[5], ilk[6]);
  const auto satirlar = log_satirlari("| toplu_derle |");
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_TRUE(satirlar[0].ends_with("| 1/4 başarılı")) << satirlar[0];
}

// With no objects there is nothing to read back, yet dogrulandi is still true and a log line is
// still written.
TEST_F(Derleme, AnEmptyListStillPassesTheGuardAndSendsNothingElse) {
  baglan("DEV");
  // Drops the calls made while connecting, so that the method list below holds only what the batch
  // sent.
  kayit_.temizle();
  EXPECT_EQ(toplu("DEV", json::array()), (json{{"basarili", 0}, {"toplam", 0}, {"basarisiz", json::array()}, {"dogrulandi", true}}));
  EXPECT_EQ(kayit_.metodlar(), (std::vector<std::string>{"durum", "kapat", "baglan"})) << "the compile session is opened";
  EXPECT_EQ(log_satirlari("| toplu_derle |").size(), 1u);
}

// The type is checked entry by entry, so a refused type becomes a failed entry and the batch as a
// whole still succeeds. Lower-case "table" is refused because TABLE is not on the list, not
// because of its case.
TEST_F(Derleme, ATypeAlterCompileDoesNotTakeIsRefusedWithoutBeingSent) {
  baglan("DEV");
  const json objeler = json::array({obje("HR", "EMPLOYEES", "TABLE"), obje("HR", "X", "USER HR IDENTIFIED BY y --"),
                                    obje("HR", "P", "table"), obje("HR", "P", "")});
  const auto r = toplu("DEV", objeler);
  ASSERT_EQ(r["basarisiz"].size(), 4u);
  for (const auto& b : r["basarisiz"])
    EXPECT_EQ(b["hata"], "'" + b["tip"].get<std::string>() + "' is not an object type ALTER … COMPILE takes; it was not sent");
  // Looks for the ALTER prefix instead of expecting an empty record, because opening the
  // connection may have been recorded as well.
  for (const auto& s : kayit_.sorgular()) EXPECT_FALSE(s["sql"].get<std::string>().starts_with("ALTER")) << s["sql"];
}

// A name in double quotes loses the quotes and keeps its case. "Mixed Pkg" arrives without quotes
// and keeps its case too, unlike eski_rapor in the batch test, which is upper-cased.
TEST_F(Derleme, TypesCompareWithoutCaseAndQuotedNamesKeepTheirs) {
  baglan("DEV");
  calistir("DEV", "CREATE OR REPLACE PROCEDURE \"lowerp\" IS BEGIN NULL; END;");
  calistir("DEV", "CREATE OR REPLACE PACKAGE \"Mixed Pkg\" IS PROCEDURE x; END;");
  // The body reads a table that does not exist, so it stays invalid after the compile and its
  // error has to be looked up.
  calistir("DEV", "CREATE OR REPLACE PACKAGE BODY \"Mixed Pkg\" IS PROCEDURE x IS n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM yok_tablo; END; END;");
  kayit_.temizle();
  const auto r = toplu("DEV", json::array({obje("hr", "\"lowerp\"", "procedure"), obje("HR", "Mixed Pkg", "Package Body")}));
  EXPECT_EQ(r["toplam"], 2);
  EXPECT_EQ(r["basarili"], 1) << r;
  ASSERT_EQ(r["basarisiz"].size(), 1u) << r;
  EXPECT_EQ(r["basarisiz"][0]["ad"], "Mixed Pkg");
  // The result repeats the type as the caller sent it, although the statement was built from its
  // upper-case form.
  EXPECT_EQ(r["basarisiz"][0]["tip"], "Package Body");
  EXPECT_NE(r["basarisiz"][0]["hata"].get<std::string>().find("ORA-00942"), std::string::npos) << r;
  std::vector<std::string> alter;
  for (const auto& s : kayit_.sorgular())
    if (s["sql"].get<std::string>().starts_with("ALTER")) alter.push_back(s["sql"]);
  EXPECT_EQ(alter, (std::vector<std::string>{"ALTER PROCEDURE \"HR\".\"lowerp\" COMPILE",
                                             "ALTER PACKAGE \"HR\".\"Mixed Pkg\" COMPILE BODY"}));
}

// Lookups stop after fifty, and the entries beyond that are still reported as failed, only with an
// empty text. Entry 49 is the last with a text and entry 50 the first without.
TEST_F(Derleme, SixtyFailuresWithoutATextGetFiftyLookups) {
  baglan("DEV");
  std::vector<std::string> adlar;
  for (int i = 0; i < 60; ++i) adlar.push_back("HR.P" + std::to_string(i));
  // Written before the procedures are created, so that they already fail at creation. The 3:7
  // expected below comes from this fault, not from where x stands in the source.
  derleme_arizasi(adlar);
  json objeler = json::array();
  for (int i = 0; i < 60; ++i) {
    calistir("DEV", "CREATE OR REPLACE PROCEDURE p" + std::to_string(i) + " IS\nBEGIN\n  x := 1;\nEND;");
    objeler.push_back(obje("HR", "P" + std::to_string(i), "PROCEDURE"));
  }
  kayit_.temizle();
  const auto r = toplu("DEV", objeler);
  ASSERT_EQ(r["basarisiz"].size(), 60u);
  for (int i = 0; i < 60; ++i)
    EXPECT_EQ(r["basarisiz"][i]["hata"], i < 50 ? "3:7 PLS-00201: identifier 'X' must be declared" : "") << i;
  int aramalar = 0;
  // The bool adds 1 for each lookup statement and 0 for the others.
  for (const auto& s : kayit_.sorgular()) aramalar += s["sql"].get<std::string>().starts_with("SELECT line, position, text");
  EXPECT_EQ(aramalar, 50);
}

// When the query for invalid objects fails, the command still succeeds. It sets dogrulandi to
// false and judges each object by what its own compile reported.
TEST_F(Derleme, AFailedReadBackDecidesFromTheCompileResultsAlone) {
  baglan("DEV");
  calistir("DEV", "CREATE OR REPLACE PROCEDURE saglam IS BEGIN NULL; END;");
  derleme_arizasi({"HR.BOZUK"});
  calistir("DEV", "CREATE OR REPLACE PROCEDURE bozuk IS\nBEGIN\n  x := 1;\nEND;");
  // Names the compile fault of BOZUK again next to the one for the read-back, so that both are in
  // force during the batch.
  ariza_yaz(json::array({{{"id", "d"}, {"tur", "derleme"}, {"nesne", "HR.BOZUK"}, {"hatalar", json::array({{{"satir", 3}, {"sutun", 7}, {"metin", "PLS-00201: identifier 'X' must be declared"}}})}},
                         {{"id", "g"}, {"tur", "hata"}, {"sql", "status = 'INVALID'"}, {"kez", 0}, {"hata", "ORA-01013: user requested cancel of current operation"}}}));
  const auto r = toplu("DEV", json::array({obje("HR", "SAGLAM", "PROCEDURE"), obje("HR", "BOZUK", "PROCEDURE")}));
  EXPECT_EQ(r["dogrulandi"], false);
  ASSERT_EQ(r["basarisiz"].size(), 1u);
  EXPECT_EQ(r["basarisiz"][0]["ad"], "BOZUK") << "marked by the compile's own warning";
}

// The first line is kept as it is, even when it holds only the position and the cause stands on
// the second line.
TEST_F(Derleme, AnErrorOfTwoLinesWithAPositionKeepsItsFirstLine) {
  baglan("DEV");
  ariza_yaz(json::array({{{"id", "h"}, {"tur", "hata"}, {"sql", "^ALTER PROCEDURE"}, {"kez", 0},
                          {"hata", "ORA-06550: line 1, column 7:\nPLS-00905: object HR.Q is invalid"}}}));
  const auto r = toplu("DEV", json::array({obje("HR", "Q", "PROCEDURE")}));
  ASSERT_EQ(r["basarisiz"].size(), 1u);
  EXPECT_EQ(r["basarisiz"][0]["hata"], "ORA-06550: line 1, column 7:");
}

// A null owner lists every schema's invalid objects that the query finds, which here are the same
// two as for SCOTT. An owner without invalid objects gives an empty array, not an error.
TEST_F(Derleme, TheInvalidListWithAndWithoutAnOwner) {
  baglan("SC");
  const auto hepsi = komut("invalid_listesi", {{"baglanti", "SC"}, {"owner", nullptr}});
  ASSERT_TRUE(hepsi.basarili) << hepsi.govde;
  ASSERT_EQ(hepsi.govde.size(), 2u);
  EXPECT_EQ(hepsi.govde[0]["OBJECT_NAME"], "MAAS_PKG");
  EXPECT_EQ(hepsi.govde[1]["OBJECT_TYPE"], "PROCEDURE");
  const auto bir = komut("invalid_listesi", {{"baglanti", "SC"}, {"owner", "scott"}});
  ASSERT_TRUE(bir.basarili) << bir.govde;
  EXPECT_EQ(bir.govde, hepsi.govde) << "the owner is upper-cased";
  const auto baska = komut("invalid_listesi", {{"baglanti", "SC"}, {"owner", "HR"}});
  EXPECT_EQ(baska.govde, json::array());
  const auto s = kayit_.sorgular();
  // The list is read in the connection's compile session, not its main one, and the owner travels
  // as the bind o instead of being written into the SQL.
  EXPECT_EQ(s.back()["ad"], "SC::derle");
  EXPECT_EQ(s.back()["degiskenler"], (json{{"o", "HR"}}));
}

// derleme_suruyor_mu hands back a permit that holds the guard for as long as it lives. While it
// does, both commands are refused with the translated message, even a batch with an empty list and
// the listing that compiles nothing.
TEST_F(Derleme, ASecondCompileOfTheConnectionIsRefusedWhileOneHoldsTheGuard) {
  baglan("DEV");
  auto izin = derle::derleme_suruyor_mu(app(), sc(), "DEV");
  ASSERT_TRUE(izin) << izin.error();
  EXPECT_EQ(izin->oturum(), "DEV::derle");
  const std::string suruyor(ceviri("kaynak.derleme-suruyor", false));
  for (const auto& [ad, arg] : {std::pair<std::string, json>{"toplu_derle", {{"baglanti", "DEV"}, {"objeler", json::array()}}},
                                {"invalid_listesi", {{"baglanti", "DEV"}, {"owner", nullptr}}}}) {
    const auto r = komut(ad, arg);
    ASSERT_FALSE(r.basarili) << ad;
    EXPECT_EQ(r.govde, suruyor) << ad;
  }
  // Another connection is not held up, and the guard is free again once the compile ends.
  baglan("SC");
  EXPECT_TRUE(komut("invalid_listesi", {{"baglanti", "SC"}, {"owner", nullptr}}).basarili);
  { auto birak = std::move(*izin); }
  // The block above moved the permit into a local that ended at the closing brace, which freed the
  // guard although izin itself is still in scope.
  EXPECT_TRUE(komut("invalid_listesi", {{"baglanti", "DEV"}, {"owner", nullptr}}).basarili);
}

TEST_F(Derleme, TheGuardFindsAnOpenSessionByItsExactNameSpacesIncluded) {
  baglan("DEV");
  // Opened directly through the sidecar under a name with spaces around DEV. If the guard trimmed
  // the name, it would look for DEV::derle instead.
  const json kimlik = {{"ad", " DEV ::derle"}, {"kullanici", "hr"}, {"sifre", "hr"}, {"baglantiDizesi", "localhost:1521/TSVDL"}, {"rol", "normal"}};
  ASSERT_TRUE(sidecar::sidecar_cagir(sc(), "baglan", kimlik));
  kayit_.temizle();
  auto izin = derle::derleme_suruyor_mu(app(), sc(), " DEV ");
  ASSERT_TRUE(izin) << izin.error();
  EXPECT_EQ(izin->oturum(), " DEV ::derle");
  // Only the status is asked. Compare the empty batch, where no compile session was open and kapat
  // and baglan followed.
  EXPECT_EQ(kayit_.metodlar(), (std::vector<std::string>{"durum"})) << "an open session is used as it is";
}

// Compile errors do not make the run fail: the command succeeds and the errors travel in the
// derleme field. A clean compile and a plain query leave that field out altogether.
TEST_F(Derleme, AWorksheetRunCarriesACompileReportOnlyWhenTheStatementCompiledWithErrors) {
  baglan("DEV");
  // The fault names only WS_BOZUK, so the procedure ws_iyi compiles without errors.
  derleme_arizasi({"HR.WS_BOZUK"});
  const auto ws = [&](std::string sql) {
    return komut("ws_calistir", {{"baglanti", "DEV"}, {"ws", 1}, {"sql", std::move(sql)}, {"degiskenler", json::object()},
                                 {"maxSatir", 100}, {"ilk", 50}, {"tampon", 50}, {"onayli", true}});
  };
  const auto temiz = ws("CREATE OR REPLACE PROCEDURE ws_iyi IS\nBEGIN\n  NULL;\nEND;");
  ASSERT_TRUE(temiz.basarili) << temiz.govde;
  EXPECT_FALSE(temiz.govde.contains("derleme")) << temiz.govde;
  const auto sorgu = ws("SELECT 1 FROM dual");
  EXPECT_FALSE(sorgu.govde.contains("derleme"));

  const auto kotu = ws("create or replace procedure ws_bozuk is\nbegin\n  x := 1;\nend;");
  ASSERT_TRUE(kotu.basarili) << kotu.govde;
  // The statement names no owner and writes the name in lower case; the report fills in HR and
  // gives the dictionary form. Each row carries a TYPE here, which the rows of kaynak_derle do not
  // have.
  EXPECT_EQ(kotu.govde["derleme"],
            (json{{"tip", "PROCEDURE"}, {"owner", "HR"}, {"ad", "WS_BOZUK"}, {"kip", "create"}, {"durum", "INVALID"}, {"hataVar", true},
                  {"hatalar", json::array({{{"TYPE", "PROCEDURE"}, {"LINE", 3}, {"POSITION", 7}, {"ATTRIBUTE", "ERROR"},
                                            {"TEXT", "PLS-00201: identifier 'X' must be declared"}}})}}));
}

}  // namespace
}  // namespace tessaravondel_test
