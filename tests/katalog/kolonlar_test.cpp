// The lookups that ask the database, through the real sidecar against the simulated one: the
// column lists with their cache in the catalogue, and the database source search with its
// cancel of an earlier search. Also the commands as the page calls them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cerceve/varliklar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/gecici_ev.hpp"
#include "katalog/indeks.hpp"
#include "katalog/kaynak_arama.hpp"
#include "katalog/kolonlar.hpp"
#include "katalog/palet.hpp"
#include "katalog/senkron.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::katalog;
using json = tessaravondel_lib::Json;

class VeritabaniArama : public BenzetimTesti {
 protected:
  VeritabaniArama() { kaydet("T", "hr", "hr"); }
  void baglan() {
    auto r = baglanti_komutlari::baglanti_ac(app(), "T", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  Indeks& ix() { return app().durum<Indeks>(); }
  // The connection's catalogue, filled by the statements and opened as the catalogue commands do.
  sqlite::Baglanti& katalog(std::string_view betik) {
    auto db = indeks_ac(*indeks_yolu(app(), "T"));
    EXPECT_TRUE(db) << db.error();
    EXPECT_TRUE(db->calistir(betik));
    auto k = indeks_baglantisi(app(), ix(), "T");
    EXPECT_TRUE(k) << k.error();
    return ix().baglantilar.at("T")->db;
  }
  Sonuc<json> kolonlar(std::optional<std::string_view> owner, std::string_view tablo) {
    return kolonlar_gorevi(app(), sc(), ix(), "T", owner, tablo);
  }
  std::vector<std::string> kolon_adlari(const Sonuc<json>& r) {
    std::vector<std::string> v;
    EXPECT_TRUE(r) << r.error();
    if (r && r->is_object())
      for (const auto& k : (*r)["kolonlar"]) v.push_back(k.value("COLUMN_NAME", "?"));
    return v;
  }
  std::string onbellek_zamani(sqlite::Baglanti& db, std::string_view owner, std::string_view tablo) {
    auto d = db.hazirla("SELECT ddl_zamani FROM kolon_cache WHERE owner = ?1 AND tablo = ?2");
    EXPECT_TRUE(d && d->hepsini_bagla(owner, tablo));
    auto a = d->adim();
    return a && *a ? std::string(d->metin(0)) : "<yok>";
  }
  // Every column query fails from now on: a list that still comes is served from the cache.
  void kolon_sorgusu_bozuk() {
    ariza_yaz(json::array({{{"id", "kolon"}, {"tur", "hata"}, {"sql", "all_tab_columns"},
                            {"hata", "ORA-00942: table or view does not exist"}, {"kez", 0}}}));
  }
  json calistir(std::string_view sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "T"}, {"sql", sql}});
    EXPECT_TRUE(r) << sql << ": " << r.error();
    return r ? *r : json();
  }
};

const std::vector<std::string> CALISAN_KOLONLARI = {"EMPLOYEE_ID", "FIRST_NAME", "LAST_NAME",      "EMAIL",
                                                    "HIRE_DATE",   "SALARY",     "COMMISSION_PCT", "DEPARTMENT_ID"};

TEST_F(VeritabaniArama, KolonlarOnbellektenVeDdlZamaniyla) {
  baglan();
  auto& db = katalog(
      "INSERT INTO objects (owner, name, type, last_ddl_time) VALUES"
      " ('SCOTT', 'EMPLOYEES', 'TABLE', '2025-01-01 00:00:00'), ('HR', 'EMPLOYEES', 'VIEW', '2025-01-01 00:00:00'),"
      " ('HR', 'EMPLOYEES', 'TABLE', '2025-01-01 00:00:00');"
      "INSERT INTO synonyms VALUES ('PUBLIC', 'EMPS', 'HR', 'EMPLOYEES'), ('PUBLIC', 'NOWHERE', 'HR', 'NOT_THERE');");

  // Two owners: the alphabetically first one, its table rather than its view.
  auto ilk = kolonlar(std::nullopt, "EMPLOYEES");
  ASSERT_TRUE(ilk) << ilk.error();
  EXPECT_EQ((*ilk)["owner"], "HR");
  EXPECT_EQ((*ilk)["tablo"], "EMPLOYEES");
  EXPECT_EQ(kolon_adlari(ilk), CALISAN_KOLONLARI);
  EXPECT_EQ((*ilk)["kolonlar"][6],
            (json{{"COLUMN_NAME", "COMMISSION_PCT"}, {"DATA_TYPE", "NUMBER"}, {"CHAR_LENGTH", 0}, {"CHAR_USED", nullptr},
                  {"DATA_PRECISION", 2}, {"DATA_SCALE", 2}, {"NULLABLE", "Y"}}))
      << (*ilk)["kolonlar"][6].dump();
  EXPECT_EQ(onbellek_zamani(db, "HR", "EMPLOYEES"), "2025-01-01 00:00:00");

  kolon_sorgusu_bozuk();
  // Served from the cache: by name, and through the public synonym.
  EXPECT_EQ(*kolonlar(std::nullopt, "EMPLOYEES"), *ilk);
  EXPECT_EQ(*kolonlar(std::nullopt, "EMPS"), *ilk);
  EXPECT_EQ(*kolonlar("HR", "EMPLOYEES"), *ilk);
  // Unknown names, and a synonym whose target the catalogue lacks: null, and the database is
  // not asked (its column query would fail).
  EXPECT_EQ(*kolonlar(std::nullopt, "NOT_THERE"), json(nullptr));
  EXPECT_EQ(*kolonlar(std::nullopt, "NOWHERE"), json(nullptr));

  // A new DDL time misses the cache: the database is asked again (and fails here), the row stays.
  ASSERT_TRUE(db.calistir("UPDATE objects SET last_ddl_time = '2026-02-02 00:00:00' WHERE owner = 'HR';"));
  auto bozuk = kolonlar(std::nullopt, "EMPLOYEES");
  ASSERT_FALSE(bozuk);
  EXPECT_NE(bozuk.error().find("ORA-00942"), std::string::npos) << bozuk.error();
  EXPECT_EQ(onbellek_zamani(db, "HR", "EMPLOYEES"), "2025-01-01 00:00:00");
  ariza_yaz(json::array());
  EXPECT_EQ(kolon_adlari(kolonlar(std::nullopt, "EMPLOYEES")), CALISAN_KOLONLARI);
  EXPECT_EQ(onbellek_zamani(db, "HR", "EMPLOYEES"), "2026-02-02 00:00:00");
}

TEST_F(VeritabaniArama, KolonlarKatalogDisindaVeBozukOnbellek) {
  baglan();
  auto& db = katalog("INSERT INTO objects (owner, name, type) VALUES ('HR', 'X', 'TABLE');");
  // An owner given, the object not catalogued: asked of the database, stored with no DDL time.
  EXPECT_EQ(kolon_adlari(kolonlar("HR", "DEPARTMENTS")),
            (std::vector<std::string>{"DEPARTMENT_ID", "DEPARTMENT_NAME", "LOCATION"}));
  EXPECT_EQ(onbellek_zamani(db, "HR", "DEPARTMENTS"), "");
  // Dropped meanwhile: an empty list, stored as well.
  auto bos = kolonlar("HR", "YOK_BOYLE");
  ASSERT_TRUE(bos) << bos.error();
  EXPECT_EQ(*bos, (json{{"owner", "HR"}, {"tablo", "YOK_BOYLE"}, {"kolonlar", json::array()}}));
  EXPECT_EQ(onbellek_zamani(db, "HR", "YOK_BOYLE"), "");

  kolon_sorgusu_bozuk();
  EXPECT_EQ(kolon_adlari(kolonlar("HR", "DEPARTMENTS")).size(), 3u);
  ASSERT_TRUE(db.calistir("UPDATE kolon_cache SET veri = '[{\"COLUMN_NAME\":' WHERE tablo = 'DEPARTMENTS';"));
  auto r = kolonlar("HR", "DEPARTMENTS");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["kolonlar"], json::array());

  // Not opened in this run: the plain text, whatever the name.
  EXPECT_EQ(kolonlar_gorevi(app(), sc(), ix(), "BASKA", "HR", "X").error(), "indeks yok");
}

// The palette reads the catalogue again only after the connection's sync or an object refresh;
// the refresh also drops the object's cached column list.
TEST_F(VeritabaniArama, PaletKopyasiSenkronVeTazelemeyleYenilenir) {
  baglan();
  ASSERT_TRUE(katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "T"));
  auto& pc = app().durum<Palet>();
  const auto ara = [&](std::string_view aranan) {
    auto r = palet_ara(app(), app(), ix(), pc, "T", aranan, std::nullopt);
    EXPECT_TRUE(r) << r.error();
    std::vector<std::string> v;
    if (r)
      for (const auto& s : *r) v.push_back(s.owner + "." + s.ad + " " + s.tip + " " + s.durum);
    return v;
  };
  const auto kopyalar = [&] { return log_satirlari("| palet_onbellek |").size(); };
  EXPECT_EQ(ara("staff"), std::vector<std::string>{"PUBLIC.STAFF SYNONYM VALID"});
  EXPECT_EQ(kopyalar(), 1u);
  auto& db = ix().baglantilar.at("T")->db;
  // A status written by something else (a compile) is not seen, and nothing is read again.
  ASSERT_TRUE(db.calistir("UPDATE objects SET status = 'INVALID' WHERE name = 'EMP_DETAILS_VIEW';"));
  EXPECT_EQ(ara("emp_details"), std::vector<std::string>{"HR.EMP_DETAILS_VIEW VIEW VALID"});
  EXPECT_EQ(kopyalar(), 1u);
  EXPECT_EQ(kolon_adlari(kolonlar(std::nullopt, "EMPLOYEES")), CALISAN_KOLONLARI);

  // The refresh of one object: a new copy, and its column list must come from the database again.
  calistir("CREATE TABLE palet_yeni (n NUMBER)");
  ASSERT_TRUE(indeks_obje_tazele_gorevi(app(), "T", "HR", "PALET_YENI"));
  ASSERT_TRUE(indeks_obje_tazele_gorevi(app(), "T", "HR", "EMPLOYEES"));
  EXPECT_EQ(ara("palet_yeni"), std::vector<std::string>{"HR.PALET_YENI TABLE VALID"});
  EXPECT_EQ(kopyalar(), 2u);
  EXPECT_EQ(ara("emp_details"), std::vector<std::string>{"HR.EMP_DETAILS_VIEW VIEW INVALID"});
  kolon_sorgusu_bozuk();
  EXPECT_FALSE(kolonlar(std::nullopt, "EMPLOYEES"));
  ariza_yaz(json::array());

  // A full sync: the catalogue's current content, the status above put right by the dictionary.
  ASSERT_TRUE(katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "T"));
  EXPECT_EQ(ara("emp_details"), std::vector<std::string>{"HR.EMP_DETAILS_VIEW VIEW VALID"});
  EXPECT_EQ(kopyalar(), 3u);
}

TEST(DbSatirlari, KaynakEslesmesineCevrilir) {
  const auto uzun = std::string(150, 'x');
  const json satirlar = json::array({
      {{"OWNER", "HR"}, {"NAME", "P1"}, {"TYPE", "PACKAGE"}, {"LINE", "12"}, {"TEXT", "   c_1 := 1;\n"}},
      {{"OWNER", "HR"}, {"NAME", "P2"}, {"TYPE", "PROCEDURE"}, {"LINE", 7}},
      {{"OWNER", "HR"}, {"NAME", "P3"}, {"TYPE", "FUNCTION"}, {"LINE", -3}, {"TEXT", "ç" + uzun}},
      {{"OWNER", 5}, {"LINE", 1.5}, {"TEXT", nullptr}},
      "not a row",
  });
  const auto v = db_satirlarini_cevir(satirlar);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(json_metni(v[0]), R"({"id":-1,"owner":"HR","ad":"P1","parca":"PACKAGE · 12: c_1 := 1;"})");
  EXPECT_EQ(v[1].parca, "PROCEDURE · 7: ");
  // 140 characters, not bytes: the two-byte letter counts once.
  EXPECT_EQ(v[2].parca, "FUNCTION · -3: ç" + std::string(139, 'x'));
  EXPECT_EQ(v[3].id, -4);
  EXPECT_EQ(v[3].parca, " · : ");
  EXPECT_EQ(v[3].owner, "");
  EXPECT_EQ(v[4].id, -5);
  EXPECT_TRUE(db_satirlarini_cevir(json::object()).empty());
}

TEST_F(VeritabaniArama, KaynakAramasiVeritabaninda) {
  baglan();
  calistir("CREATE OR REPLACE PROCEDURE P_ALT IS BEGIN NULL; -- a_b here\nEND;");
  calistir("CREATE OR REPLACE PROCEDURE P_AXB IS BEGIN NULL; -- axb here\nEND;");
  calistir("CREATE OR REPLACE PACKAGE P_PAK AS c_ax CONSTANT NUMBER := 1; c_ab NUMBER; END;");
  calistir("CREATE OR REPLACE PACKAGE BODY P_PAK AS x_ab NUMBER; END;");

  auto r = kaynak_ara_db(app(), sc(), "T", "a_b");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);  // the underscore is literal: not AXB
  EXPECT_EQ(json_metni(r->at(0)),
            R"({"id":-1,"owner":"HR","ad":"P_ALT","parca":"PROCEDURE · 1: PROCEDURE P_ALT IS BEGIN NULL; -- a_b here"})");

  // One row per object, its first line by type: the package before its body.
  auto pak = kaynak_ara_db(app(), sc(), "T", "  c_a  ");
  ASSERT_TRUE(pak) << pak.error();
  ASSERT_EQ(pak->size(), 1u);
  EXPECT_TRUE(pak->at(0).parca.starts_with("PACKAGE · 1: PACKAGE P_PAK")) << pak->at(0).parca;

  // White space only: every object's first line, numbered from -1 down in reply order; HR's
  // seeded package, type and trigger count too.
  auto hepsi = kaynak_ara_db(app(), sc(), "T", " ");
  ASSERT_TRUE(hepsi) << hepsi.error();
  ASSERT_EQ(hepsi->size(), 6u);
  for (std::size_t i = 0; i < hepsi->size(); ++i) EXPECT_EQ(hepsi->at(i).id, -static_cast<std::int64_t>(i) - 1);
  EXPECT_EQ(log_satirlari("kaynak_ara_db").size(), 3u);
}

TEST_F(VeritabaniArama, YeniAramaEskisiniKeser) {
  baglan();
  calistir("CREATE OR REPLACE PROCEDURE P_ALT IS BEGIN NULL; -- a_b here\nEND;");
  // Only the first search's statement is slow; the search session's preparation is not.
  ariza_yaz(json::array(
      {{{"id", "yavas"}, {"tur", "gecikme"}, {"oturum", "T::ara"}, {"sql", "all_source"}, {"ms", 60000}}}));
  Sonuc<std::vector<KaynakEslesmesi>> ilk = hata(std::string("baslamadi"));
  std::thread t([&] { ilk = kaynak_ara_db(app(), sc(), "T", "a_b"); });
  // The second search starts once the first is running on the server.
  for (;;) {
    auto s = calistir("select count(*) n from v$session where client_identifier = 'T::ara' and status = 'ACTIVE'");
    if (sidecar::json_tamsayi(s["satirlar"][0]["N"]) > 0) break;
  }
  auto ikinci = kaynak_ara_db(app(), sc(), "T", "a_b");
  t.join();
  ASSERT_FALSE(ilk);
  EXPECT_EQ(ilk.error(), "kaynak-ara-zaman-asimi:30");
  ASSERT_TRUE(ikinci) << ikinci.error();
  ASSERT_EQ(ikinci->size(), 1u);
  EXPECT_EQ(ikinci->at(0).ad, "P_ALT");
  EXPECT_EQ(log_satirlari("kaynak_ara_db").size(), 1u);  // a failed search writes none
}

// Keystrokes come faster than a session opens: searches that start together before the search
// session exists end with hits or as cancelled, never with a failed connect.
TEST_F(VeritabaniArama, EszamanliAramalarOturumuBirKezAcar) {
  baglan();
  calistir("CREATE OR REPLACE PROCEDURE P_ALT IS BEGIN NULL; -- a_b here\nEND;");
  std::vector<Sonuc<std::vector<KaynakEslesmesi>>> sonuclar(6, hata(std::string("baslamadi")));
  std::vector<std::thread> isler;
  for (std::size_t i = 0; i < sonuclar.size(); ++i)
    isler.emplace_back([&, i] { sonuclar[i] = kaynak_ara_db(app(), sc(), "T", "a_b"); });
  for (auto& t : isler) t.join();
  std::size_t bulan = 0;
  for (const auto& r : sonuclar) {
    if (r) {
      ASSERT_EQ(r->size(), 1u);
      ++bulan;
    } else {
      EXPECT_EQ(r.error(), "kaynak-ara-zaman-asimi:30");
    }
  }
  EXPECT_GE(bulan, 1u);
  auto sonra = kaynak_ara_db(app(), sc(), "T", "a_b");
  ASSERT_TRUE(sonra) << sonra.error();
  EXPECT_EQ(sonra->size(), 1u);
}

TEST_F(VeritabaniArama, KaynakAramasiHatalari) {
  // No saved definition: the session preparation's text, no query.
  auto tanimsiz = kaynak_ara_db(app(), sc(), "YOK", "x");
  ASSERT_FALSE(tanimsiz);
  EXPECT_FALSE(tanimsiz.error().empty());
  baglan();
  ariza_yaz(json::array({{{"id", "h"}, {"tur", "hata"}, {"sql", "all_source"}, {"hata", "ORA-00942: table or view does not exist"}}}));
  auto h = kaynak_ara_db(app(), sc(), "T", "x");
  ASSERT_FALSE(h);
  EXPECT_TRUE(h.error().starts_with("ORA-00942")) << h.error();
}

TEST(PaletKomutlari, SayfaninCagirdigiGibi) {
  GeciciEv ev;
  BasliksizUygulama u(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  // A blank or quote-only table name answers null without any lookup; another name reaches the
  // catalogue, which is not open.
  for (const char* tablo : {"   ", "\"\"", " \"\" "}) {
    auto y = u.cagir("main", "kolonlar_getir", {{"baglanti", "T"}, {"tablo", tablo}});
    ASSERT_TRUE(y.basarili) << tablo << ": " << y.govde.dump();
    EXPECT_EQ(y.govde, json(nullptr)) << tablo;
  }
  auto y = u.cagir("main", "kolonlar_getir", {{"baglanti", "T"}, {"owner", ""}, {"tablo", "\"emp\""}});
  EXPECT_FALSE(y.basarili);
  EXPECT_EQ(y.govde, "indeks yok");
  EXPECT_EQ(u.cagir("main", "tanim_bul", {{"kelime", "x"}}).govde, "indeks yok");
  EXPECT_EQ(u.cagir("main", "tanim_bul", {{"kelime", " \"\" "}}).govde, json::array());
  EXPECT_EQ(u.cagir("main", "palet_ara", {{"aranan", ""}}).govde, "indeks-yok");
  EXPECT_EQ(u.cagir("main", "kaynak_ara", {{"baglanti", nullptr}, {"aranan", "x"}}).govde, "indeks-yok");
}

}  // namespace
}  // namespace tessaravondel_test
