// The DDL preview against the real sidecar script and the simulated database, with the requests
// the sidecar received: the session's transforms first, the table in its sections, names as the
// catalogue holds them, the side session always closed, an empty scope asking nothing, a closed
// connection, a failing dictionary query, and two previews of one connection at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "destek/benzetim_testi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "destek/istek_kaydi.hpp"
#include "export/onizleme.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"
#include "katalog/senkron.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
using json = tessaravondel_lib::Json;

class DdlOnizleme : public BenzetimTesti {
 protected:
  DdlOnizleme() { kaydet("DEV", "hr", "hr"); }

  void SetUp() override {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  void sql(const std::string& s) { ASSERT_TRUE(sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", s}})) << s; }
  void senkron() {
    auto r = katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
    ASSERT_TRUE(r) << r.error();
  }
  static ExportAyarlari hr_tablolari() {
    ExportAyarlari a;
    a.kapsam.semalar = {"HR"};
    a.kapsam.tipler = {"TABLE"};
    a.kapsam.sistemHaric = true;
    return a;
  }
  Sonuc<json> onizle(const ExportAyarlari& a) { return export_ddl_onizleme(app(), sc(), app(), "DEV", a); }
  // The requests of the preview's session, as "sql" or the method's name.
  std::vector<std::string> onizleme_istekleri() const {
    std::vector<std::string> r;
    for (const auto& i : kayit_.istekler()) {
      const auto& p = i["params"];
      if (!p.is_object() || p.value("ad", "") != "DEV::expOnizle") continue;
      r.push_back(i["metod"] == "sorgula" ? p["sql"].get<std::string>() : i["metod"].get<std::string>());
    }
    return r;
  }

  IstekKaydi kayit_{sc(), ev_.kok() / "istekler.jsonl", BETIK};
};

TEST_F(DdlOnizleme, TabloBolumleriVeOturumSirasi) {
  senkron();
  kayit_.temizle();
  auto r = onizle(hr_tablolari());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["obje"], (json{{"owner", "HR"}, {"ad", "DEPARTMENTS"}, {"tip", "TABLE"}}));
  const auto ddl = (*r)["ddl"].get<std::string>();
  EXPECT_EQ(ddl.rfind("-- 03_tables · 03_tables/HR.DEPARTMENTS.sql\nCREATE TABLE \"HR\".\"DEPARTMENTS\"", 0), 0u) << ddl;
  EXPECT_NE(ddl.find("\n\n-- 04_constraints · 04_constraints/HR.DEPARTMENTS.constraints.sql\n"), std::string::npos) << ddl;
  EXPECT_EQ(ddl.find("05_indexes"), std::string::npos) << "no index of its own";
  EXPECT_EQ(ddl.find("12_ref_constraints"), std::string::npos) << "no foreign keys";
  EXPECT_EQ(ddl.find("PCTFREE"), std::string::npos) << "storage off: the clauses removed";
  EXPECT_NE(ddl.find("ADD CONSTRAINT \"DEPT_ID_PK\" PRIMARY KEY (\"DEPARTMENT_ID\")"), std::string::npos) << ddl;

  // The session is prepared (closed and logged on again), then its eleven transforms and formats.
  const auto istekler = onizleme_istekleri();
  const auto ilk = std::find_if(istekler.begin(), istekler.end(), [](const std::string& s) { return s.starts_with("BEGIN"); });
  ASSERT_GE(istekler.end() - ilk, 13);
  EXPECT_EQ(std::find(istekler.begin(), ilk, "baglan") != ilk, true) << "logged on before the transforms";
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(ilk[i].rfind("BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'", 0), 0u) << ilk[i];
  EXPECT_EQ(ilk[11], "nlsAyarla");
  EXPECT_EQ(istekler.back(), "kapat");
  // Triggers asked (none: ORA-31608 adds nothing), the constraints, no remap statement.
  const auto say = [&](std::string_view parca) {
    return std::count_if(istekler.begin(), istekler.end(), [&](const std::string& s) { return s.find(parca) != std::string::npos; });
  };
  EXPECT_EQ(say("set_remap_param"), 0);
  EXPECT_EQ(say("get_dependent_ddl"), 3);  // TRIGGER, CONSTRAINT, REF_CONSTRAINT
  EXPECT_EQ(say("all_tab_privs"), 1);
}

TEST_F(DdlOnizleme, KatalogdakiAdlarVeTirnak) {
  sql("CREATE TABLE \"Karisik\" (a NUMBER(3))");
  sql("CREATE TABLE \"O'NE\" (b NUMBER(3))");
  senkron();
  for (const char* ad : {"Karisik", "O'NE"}) {
    ExportAyarlari a = hr_tablolari();
    a.kapsam.tipler.clear();
    a.kapsam.seciliObjeler = {{"HR", ad, "TABLE"}};
    a.ddl.drop = "drop";
    kayit_.temizle();
    auto r = onizle(a);
    ASSERT_TRUE(r) << ad << ": " << r.error();
    const auto ddl = (*r)["ddl"].get<std::string>();
    EXPECT_NE(ddl.find("DROP TABLE \"HR\".\"" + std::string(ad) + "\" CASCADE CONSTRAINTS;\nCREATE TABLE \"HR\".\"" + ad + "\""),
              std::string::npos)
        << ddl;
  }
  // The quote went into the grants query doubled.
  const auto istekler = onizleme_istekleri();
  EXPECT_TRUE(std::any_of(istekler.begin(), istekler.end(), [](const std::string& s) {
    return s.find("all_tab_privs") != std::string::npos && s.find("IN ('O''NE')") != std::string::npos;
  }));
}

TEST_F(DdlOnizleme, BosKapsamOturumAcmaz) {
  senkron();
  kayit_.temizle();
  ExportAyarlari a = hr_tablolari();
  a.kapsam.dahil = "YOK_BOYLE_BIR_AD%";
  auto r = onizle(a);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (json{{"ddl", ""}, {"obje", nullptr}}));
  EXPECT_TRUE(onizleme_istekleri().empty());
}

TEST_F(DdlOnizleme, HatalarVeKapat) {
  // No catalogue yet.
  auto yok = onizle(hr_tablolari());
  ASSERT_FALSE(yok);
  EXPECT_EQ(yok.error(), "indeks-yok");
  senkron();
  // A failing grants query ends the preview; the session is closed all the same.
  ariza_yaz(json::array({{{"id", "g"}, {"tur", "hata"}, {"sql", "all_tab_privs"}, {"hata", "ORA-00942: table or view does not exist"}}}));
  kayit_.temizle();
  auto r = onizle(hr_tablolari());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().rfind("ORA-00942: table or view does not exist", 0), 0u) << r.error();
  const auto istekler = onizleme_istekleri();
  ASSERT_FALSE(istekler.empty());
  EXPECT_EQ(istekler.back(), "kapat");
  EXPECT_EQ(std::count_if(istekler.begin(), istekler.end(), [](const std::string& s) { return s.find("all_tab_comments") != std::string::npos; }), 0);
  // A closed connection.
  baglanti_komutlari::baglanti_kapat(app(), "DEV");
  auto kapali = onizle(hr_tablolari());
  ASSERT_FALSE(kapali);
  const std::string_view dev = "DEV";
  EXPECT_EQ(kapali.error(), ceviri_bicimle("ws.baglanti-kapali", {dev}));
}

// Asked before a run, on the preview's session: whose DDL the connection can read. HR holds no
// catalogue role; the session is closed after the one query.
TEST_F(DdlOnizleme, ErisimSorusu) {
  kayit_.temizle();
  auto r = export_erisim(app(), sc(), "DEV");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (json{{"kullanici", "HR"}, {"tumSemalar", false}}));
  const auto istekler = onizleme_istekleri();
  EXPECT_EQ(std::count(istekler.begin(), istekler.end(), std::string(ERISIM_SQL)), 1);
  ASSERT_FALSE(istekler.empty());
  EXPECT_EQ(istekler.back(), "kapat");
  baglanti_komutlari::baglanti_kapat(app(), "DEV");
  auto kapali = export_erisim(app(), sc(), "DEV");
  ASSERT_FALSE(kapali);
  const std::string_view dev = "DEV";
  EXPECT_EQ(kapali.error(), ceviri_bicimle("ws.baglanti-kapali", {dev}));
}

TEST_F(DdlOnizleme, IkiOnizlemeBirden) {
  senkron();
  auto a = std::async(std::launch::async, [&] { return onizle(hr_tablolari()); });
  auto b = std::async(std::launch::async, [&] { return onizle(hr_tablolari()); });
  auto ra = a.get();
  auto rb = b.get();
  ASSERT_TRUE(ra) << ra.error();
  ASSERT_TRUE(rb) << rb.error();
  EXPECT_EQ(*ra, *rb);
}

}  // namespace
}  // namespace tessaravondel_test
