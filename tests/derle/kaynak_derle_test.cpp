// The compile of an edited source against the real sidecar script and the simulated database:
// errors reported as a warning or as ORA-24344, warnings only, what reaches the local catalogue,
// the log line and the hand-off to the git projects, and what a refused run leaves behind.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "derle/ayarlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/komut_yaniti.hpp"
#include "katalog/indeks.hpp"
#include "katalog/senkron.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

// The objects handed to the git projects, as the hook receives them on its own thread.
struct Teslimler {
  // Guards the fields below, which the hook writes on its own thread while the test reads them.
  std::mutex kilit;
  std::vector<std::vector<std::string>> gelen;
  // Fulfilled by the first hand-off, so a test can wait for it instead of polling.
  std::promise<void> ilk;
  // True until the first hand-off arrives. A promise can be fulfilled only once, and a second
  // set_value would throw.
  bool bekleniyor = true;
};
// One shared instance, because the hook is a plain function and has no way to reach the running
// test's fixture.
Teslimler& teslimler() {
  static Teslimler t;
  return t;
}
// Stores connection, owner, type and name in that order. The entry is added before the promise is
// fulfilled, so whoever waits on ilk finds gelen filled.
void teslim_al(cerceve::Uygulama, std::string baglanti, std::string owner, std::string tip, std::string ad) {
  auto& t = teslimler();
  std::lock_guard g(t.kilit);
  t.gelen.push_back({baglanti, owner, tip, ad});
  if (std::exchange(t.bekleniyor, false)) t.ilk.set_value();
}

// Resets the shared hand-off record, installs the hook and restores the default compile settings,
// because these outlive a single test. The helpers compile through the command and then look at
// the result in the database and in the local catalogue.
class KaynakDerle : public BenzetimTesti {
 protected:
  KaynakDerle() {
    kaydet("DEV", "hr", "hr");
    auto& t = teslimler();
    std::lock_guard g(t.kilit);
    t.gelen.clear();
    // A new promise for each test, since get_future may be called only once on the same one.
    t.ilk = {};
    t.bekleniyor = true;
    katalog::obje_teslimi_ayarla(teslim_al);
    EXPECT_TRUE(derle::derleme_ayarla({}));
  }
  // Removes the hook so that later tests in the same process do not deliver into this record.
  ~KaynakDerle() override { katalog::obje_teslimi_ayarla(nullptr); }

  // The order matters: the connection has to be open for the sync, and the index is prepared last.
  // katalogda reads that index and needs the DEV entry in it.
  void baglan_ve_katalogla() {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
    auto s = katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
    ASSERT_TRUE(s) << s.error();
    auto h = katalog::indeks_hazirla(app(), app(), app().durum<Indeks>(), "DEV");
    ASSERT_TRUE(h) << h.error();
  }
  KomutYaniti derle(std::string owner, std::string tip, std::string obje, std::string kaynak) {
    return komut_yaniti(app(), "kaynak_derle",
                        {{"baglanti", "DEV"}, {"owner", owner}, {"tip", tip}, {"obje", obje}, {"kaynak", kaynak}});
  }
  std::string db(const std::string& oturum, const std::string& sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", oturum}, {"sql", sql}, {"degiskenler", json::object()}});
    EXPECT_TRUE(r) << r.error();
    return r && !(*r)["satirlar"].empty() ? sidecar::deger_metni(*(*r)["satirlar"][0].begin()) : "<none>";
  }
  // Status and cached text of the object in the local catalogue ("" for no cached text).
  std::pair<std::string, std::string> katalogda(const std::string& ad, const std::string& tip) {
    auto& ix = app().durum<Indeks>();
    // Held until the function returns, so the index stays locked while the statement is stepped
    // and its columns are read.
    auto t = ix.kilit.al();
    EXPECT_TRUE(t);
    auto& c = ix.baglantilar.at("DEV")->db;
    auto d = c.hazirla("SELECT o.status, k.icerik FROM objects o LEFT JOIN kaynaklar k ON k.obj_id = o.id "
                       "WHERE o.owner = 'HR' AND o.name = ?1 AND o.type = ?2");
    EXPECT_TRUE(d);
    if (!d) return {};
    EXPECT_TRUE(d->hepsini_bagla(ad, tip));
    auto a = d->adim();
    // "<no row>" keeps an object the catalogue does not know apart from one that is known but has
    // no cached text.
    if (!a || !*a) return {"<no row>", ""};
    return {std::string(d->metin(0)), d->null_mu(1) ? "" : std::string(d->metin(1))};
  }
  // Writes one fault for HR.P. istisna makes the compile raise an exception instead of reporting a
  // warning, and uyari marks the row as a compiler warning. Both keys are added only when asked
  // for.
  void hata_arizasi(bool istisna = false, bool uyari = false) {
    json satir = {{"satir", 3}, {"sutun", 3}, {"metin", uyari ? "PLW-06009: procedure \"P\" OTHERS handler does not end in RAISE" : "PLS-00201: identifier 'X' must be declared"}};
    if (uyari) satir["uyari"] = true;
    json k = {{"id", "d"}, {"tur", "derleme"}, {"nesne", "HR.P"}, {"hatalar", json::array({satir})}};
    if (istisna) k["istisna"] = true;
    ariza_yaz(json::array({k}));
  }
};

const std::string KAYNAK = "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  x := 1;\nEND;";

// The same compile is run twice, once for each way the driver can report errors, and both must
// give the same answer. Errors in the source are a successful command with durum INVALID.
TEST_F(KaynakDerle, ErrorsReportedEitherWayGiveInvalidTheRowsAndOneHandOff) {
  baglan_ve_katalogla();
  for (const bool istisna : {false, true}) {
    SCOPED_TRACE(istisna ? "ORA-24344" : "warning");
    hata_arizasi(istisna);
    const auto r = derle("hr", "PROCEDURE", "p", KAYNAK);
    ASSERT_TRUE(r.basarili) << r.govde;
    EXPECT_EQ(r.govde, (json{{"durum", "INVALID"},
                             {"hatalar", json::array({{{"LINE", 3}, {"POSITION", 3}, {"ATTRIBUTE", "ERROR"},
                                                       {"TEXT", "PLS-00201: identifier 'X' must be declared"}}})}}));
    // The first round has already taken the future of the promise, so the second round skips the
    // wait.
    if (istisna) continue;
    // The hand-off happens on another thread and may come after the command has answered.
    teslimler().ilk.get_future().wait();
    // The catalogue did not know the new procedure: no status row to change, nothing cached.
    EXPECT_EQ(katalogda("P", "PROCEDURE").first, "<no row>");
  }
  EXPECT_EQ(db("DEV", "SELECT status FROM all_objects WHERE owner = 'HR' AND object_name = 'P'"), "INVALID");
  const auto satirlar = log_satirlari("| kaynak_derle |");
  ASSERT_EQ(satirlar.size(), 2u);
  EXPECT_TRUE(satirlar[0].ends_with("| hr.p INVALID")) << "owner and name as received: " << satirlar[0];
  // Only the first hand-off was waited for, so its content is checked and the number of entries is
  // not.
  std::lock_guard g(teslimler().kilit);
  ASSERT_FALSE(teslimler().gelen.empty());
  EXPECT_EQ(teslimler().gelen[0], (std::vector<std::string>{"DEV", "hr", "PROCEDURE", "p"}));
}

TEST_F(KaynakDerle, ACompiledSourceIsWrittenBackWhenItNamesThisObject) {
  baglan_ve_katalogla();
  // Creates P and refreshes its entry, so that the catalogue has a row to update. The previous
  // test shows the case without one.
  ASSERT_TRUE(derle("HR", "PROCEDURE", "P", "CREATE OR REPLACE PROCEDURE p IS BEGIN NULL; END;").basarili);
  ASSERT_TRUE(katalog::indeks_obje_tazele_gorevi(app(), "DEV", "HR", "P"));
  hata_arizasi();
  const auto r = derle("HR", "PROCEDURE", "P", KAYNAK);
  ASSERT_TRUE(r.basarili) << r.govde;
  EXPECT_EQ(katalogda("P", "PROCEDURE"), (std::pair<std::string, std::string>{"INVALID", KAYNAK}))
      << "the user's text is the cached source even though it has errors";

  // A text whose CREATE makes another unit: the status is written, the text is not this one's source.
  ariza_yaz(json::array());
  const auto baska = derle("HR", "PROCEDURE", "P", "CREATE OR REPLACE PROCEDURE q IS BEGIN NULL; END;");
  ASSERT_TRUE(baska.basarili) << baska.govde;
  // durum is read for the object the command was called with, not for the unit the text creates,
  // so P still shows the errors of its earlier compile.
  EXPECT_EQ(baska.govde["durum"], "INVALID") << "P itself was not compiled again";
  EXPECT_EQ(katalogda("P", "PROCEDURE").second, KAYNAK);
}

// A quoted name loses its quotes and keeps its case, and a'b keeps its form even without them,
// while plain lowerp is looked up as LOWERP. The first and last cases are therefore two different
// procedures.
TEST_F(KaynakDerle, NamesThatAreNotUpperCaseAreLookedUpAsTheDictionaryHoldsThem) {
  baglan_ve_katalogla();
  const struct {
    const char* obje;
    const char* ad;
    const char* kaynak;
  } durumlar[] = {
      {"\"lowerp\"", "lowerp", "CREATE OR REPLACE PROCEDURE \"lowerp\" IS BEGIN NULL; END;"},
      {"\"MixedCase\"", "MixedCase", "CREATE OR REPLACE PROCEDURE \"MixedCase\" IS BEGIN NULL; END;"},
      {"a'b", "a'b", "CREATE OR REPLACE PROCEDURE \"a'b\" IS BEGIN NULL; END;"},
      {"lowerp", "LOWERP", "CREATE OR REPLACE PROCEDURE lowerp IS BEGIN NULL; END;"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.obje);
    const auto r = derle("hr", "PROCEDURE", d.obje, d.kaynak);
    ASSERT_TRUE(r.basarili) << r.govde;
    EXPECT_EQ(r.govde["durum"], "VALID");
  }
  // The errors of a quoted unit are read under its own name.
  const auto r = derle("HR", "PROCEDURE", "\"lowerp\"",
                       "CREATE OR REPLACE PROCEDURE \"lowerp\" IS n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM yok_tablo; END;");
  ASSERT_TRUE(r.basarili) << r.govde;
  EXPECT_EQ(r.govde["durum"], "INVALID");
  ASSERT_FALSE(r.govde["hatalar"].empty()) << r.govde;
  EXPECT_NE(r.govde["hatalar"].dump().find("ORA-00942"), std::string::npos) << r.govde;
  teslimler().ilk.get_future().wait();
  std::lock_guard g(teslimler().kilit);
  // This is the hand-off of the first case in the loop, recognisable by its lower-case owner; the
  // compile after the loop passes HR.
  EXPECT_EQ(teslimler().gelen[0], (std::vector<std::string>{"DEV", "hr", "PROCEDURE", "lowerp"})) << "handed on without quotes";
}

// The row is returned although the unit is valid, so a non-empty hatalar does not mean failure;
// ATTRIBUTE tells warnings from errors.
TEST_F(KaynakDerle, WarningsOnlyLeaveTheUnitValid) {
  baglan_ve_katalogla();
  hata_arizasi(false, true);
  const auto r = derle("HR", "PROCEDURE", "P", KAYNAK);
  ASSERT_TRUE(r.basarili) << r.govde;
  EXPECT_EQ(r.govde["durum"], "VALID");
  ASSERT_EQ(r.govde["hatalar"].size(), 1u);
  EXPECT_EQ(r.govde["hatalar"][0]["ATTRIBUTE"], "WARNING");
}

TEST_F(KaynakDerle, TheSettingsReachTheSessionBeforeTheSource) {
  baglan_ve_katalogla();
  ASSERT_TRUE(derle::derleme_ayarla({"ENABLE:SEVERE", 3, "IDENTIFIERS:ALL", true}));
  ASSERT_TRUE(derle("HR", "PROCEDURE", "P", "CREATE OR REPLACE PROCEDURE p IS BEGIN NULL; END;").basarili);
  // Reads the settings the database kept for the unit, which shows what was in force when it
  // compiled. The requested level 3 comes back as 1 because debug information is on.
  EXPECT_EQ(db("DEV", "SELECT plsql_optimize_level || ' ' || plsql_debug || ' ' || plsql_warnings || ' ' || plscope_settings "
                      "FROM all_plsql_object_settings WHERE owner = 'HR' AND name = 'P'"),
            "1 TRUE ENABLE:SEVERE IDENTIFIERS:ALL");
}

// The connection belongs to system and the owner is hr, so the compile has to change the current
// schema and must change it back when the statement fails. Unlike compile errors, such a failure
// fails the command.
TEST_F(KaynakDerle, AnotherFailureSwitchesTheSchemaBackAndWritesNothing) {
  kaydet("YON", "system", "manager");
  auto r0 = baglanti_komutlari::baglanti_ac(app(), "YON", std::nullopt);
  ASSERT_TRUE(r0) << r0.error();
  ariza_yaz(json::array({{{"id", "h"}, {"tur", "hata"}, {"sql", "^CREATE OR REPLACE PROCEDURE"}, {"kez", 0},
                          {"hata", "ORA-01031: insufficient privileges"}}}));
  const auto r = komut_yaniti(app(), "kaynak_derle", {{"baglanti", "YON"}, {"owner", "hr"}, {"tip", "PROCEDURE"}, {"obje", "P"}, {"kaynak", KAYNAK}});
  ASSERT_FALSE(r.basarili);
  EXPECT_TRUE(r.govde.get<std::string>().starts_with("ORA-01031")) << r.govde;
  // The current schema belongs to a session, so it has to be asked in the compile session
  // YON::derle; the main session would not show a schema left switched.
  EXPECT_EQ(db("YON::derle", "SELECT SYS_CONTEXT('USERENV','CURRENT_SCHEMA') FROM dual"), "SYSTEM");
  EXPECT_TRUE(log_satirlari("| kaynak_derle |").empty());
  std::lock_guard g(teslimler().kilit);
  EXPECT_TRUE(teslimler().gelen.empty());
}

// kaynak_derle uses the same guard as the batch compile. The permit lives to the end of the test,
// so the refusal comes while it is held.
TEST_F(KaynakDerle, ASecondCompileOfTheConnectionIsRefused) {
  baglan_ve_katalogla();
  auto izin = derle::derleme_suruyor_mu(app(), sc(), "DEV");
  ASSERT_TRUE(izin) << izin.error();
  const auto r = derle("HR", "PROCEDURE", "P", KAYNAK);
  ASSERT_FALSE(r.basarili);
  EXPECT_EQ(r.govde, std::string(ceviri("kaynak.derleme-suruyor", false)));
  // Asked in the main session, which the guard does not block. A count of 0 shows that the refusal
  // came before the CREATE was sent.
  EXPECT_EQ(db("DEV", "SELECT COUNT(*) FROM all_objects WHERE owner = 'HR' AND object_name = 'P'"), "0")
      << "nothing was sent";
}

}  // namespace
}  // namespace tessaravondel_test
