// The source fetch type by type, its cache in the connection's catalogue, and the metadata
// session's readers, through the real sidecar against the simulated database.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "destek/benzetim_testi.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_getir.hpp"
#include "kaynak/meta.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

// The text built from one reply, for the shapes the dictionary queries can take.
TEST(KaynakMetni, YanitSekillerindenMetin) {
  const auto istek = [](std::string tip, std::string obje = "X") {
    return kaynak::KaynakIstegi{.baglanti = "DEV", .owner = "HR", .tip = std::move(tip), .obje = std::move(obje)};
  };
  const struct {
    const char* ad;
    kaynak::KaynakIstegi istek;
    json yanit;
    const char* beklenen;  // nullptr: the error below
    const char* hata = nullptr;
  } durumlar[] = {
      {"lines joined as they came, a non-text line adds nothing", istek("PROCEDURE", "P"),
       {{"satirlar", {{{"TEXT", "PROCEDURE p IS\n"}}, {{"TEXT", nullptr}}, {{"TEXT", "BEGIN NULL; END;\n"}}}}},
       "CREATE OR REPLACE PROCEDURE p IS\nBEGIN NULL; END;\n"},
      {"no rows", istek("PACKAGE BODY", "P"), {{"satirlar", json::array()}}, nullptr,
       "no source found for HR.P (PACKAGE BODY) — it may be wrapped"},
      {"no rows member at all", istek("VIEW", "V"), json::object(), nullptr, "no source found for HR.V (VIEW) — it may be wrapped"},
      {"a view without text", istek("VIEW", "V"), {{"satirlar", {{{"TEXT", nullptr}}}}}, "CREATE OR REPLACE VIEW HR.V AS\n"},
      {"an index whose DDL is only white space", istek("INDEX", "IX"), {{"satirlar", {{{"DDL", " \n\t "}}}}}, nullptr,
       "no source found for HR.IX (INDEX) — it may be wrapped"},
      {"an index DDL keeps its leading white space, loses the trailing", istek("INDEX", "IX"),
       {{"satirlar", {{{"DDL", "\n  CREATE INDEX IX ON T (A);\n\n"}}}}},
       "-- INDEX DDL (DBMS_METADATA · read-only)\n\n  CREATE INDEX IX ON T (A);"},
      // The sidecar sends a NUMBER as a JSON number when its text reads back exactly.
      {"sequence numbers arriving as JSON numbers", istek("SEQUENCE", "S"),
       {{"satirlar",
         {{{"MIN_VALUE", 1}, {"MAX_VALUE", "9999999999999999999999999999"}, {"INCREMENT_BY", 1}, {"CYCLE_FLAG", "N"},
           {"ORDER_FLAG", "Y"}, {"CACHE_SIZE", 0}, {"LAST_NUMBER", 41}}}}},
       "-- SEQUENCE definition (live values from all_sequences · next value: 41)\nCREATE SEQUENCE HR.S\n"
       "   START WITH 41\n   INCREMENT BY 1\n   MINVALUE 1\n   MAXVALUE 9999999999999999999999999999\n"
       "   NOCACHE\n   NOCYCLE ORDER;"},
      {"a sequence column that is neither text nor number", istek("SEQUENCE", "S"),
       {{"satirlar", {{{"CYCLE_FLAG", "Y"}, {"CACHE_SIZE", "20"}, {"LAST_NUMBER", nullptr}}}}},
       "-- SEQUENCE definition (live values from all_sequences · next value: ?)\nCREATE SEQUENCE HR.S\n"
       "   START WITH ?\n   INCREMENT BY ?\n   MINVALUE ?\n   MAXVALUE ?\n   CACHE 20\n   CYCLE;"},
      {"no such sequence", istek("SEQUENCE", "S"), {{"satirlar", json::array()}}, nullptr, "sequence HR.S not found"},
      {"materialized view never refreshed", istek("MATERIALIZED VIEW", "M"),
       {{"satirlar", {{{"QUERY", "SELECT 1 FROM dual"}, {"REFRESH_MODE", "DEMAND"}, {"REFRESH_METHOD", "FORCE"},
                       {"BUILD_MODE", "DEFERRED"}, {"LAST_REFRESH_TYPE", nullptr}, {"LAST_REFRESH_DATE", nullptr},
                       {"STALENESS", "UNUSABLE"}}}}},
       "-- MATERIALIZED VIEW definition (all_mviews · last refresh: ? ? · staleness: UNUSABLE)\n"
       "CREATE MATERIALIZED VIEW HR.M\n   BUILD DEFERRED\n   REFRESH FORCE ON DEMAND\nAS\nSELECT 1 FROM dual"},
      {"no such materialized view", istek("MATERIALIZED VIEW", "M"), json::object(), nullptr,
       "materialized view HR.M not found"},
      {"no such link names the link alone", istek("DATABASE LINK", "L.W"), {{"satirlar", json::array()}}, nullptr,
       "database link L.W not found"},
  };
  for (const auto& d : durumlar) {
    auto r = kaynak::kaynak_metni_kur(d.istek, d.yanit);
    if (d.beklenen) {
      ASSERT_TRUE(r) << d.ad << ": " << r.error();
      EXPECT_EQ(*r, d.beklenen) << d.ad;
    } else {
      ASSERT_FALSE(r) << d.ad << ": " << *r;
      EXPECT_EQ(r.error(), d.hata) << d.ad;
    }
  }
}

TEST(KaynakMetni, OnbellekIfadesi) {
  const struct {
    const char* cache_size;
    const char* ifade;
  } durumlar[] = {
      {"0", "NOCACHE"},      {"1", "NOCACHE"},         {"20", "CACHE 20"},   {"+5", "CACHE 5"},
      {" 7 ", "CACHE 7"},    {"-3", "NOCACHE"},        {"abc", "CACHE abc"}, {"", "CACHE "},
      {"+", "CACHE +"},      {"-", "CACHE -"},         {"+-3", "CACHE +-3"}, {"?", "CACHE ?"},
      {"1e3", "CACHE 1e3"},  {"99999999999999999999", "CACHE 99999999999999999999"},  // past 64 bits: no number
  };
  for (const auto& d : durumlar) EXPECT_EQ(kaynak::onbellek_ifadesi(d.cache_size), d.ifade) << '"' << d.cache_size << '"';
}

class KaynakGetir : public BenzetimTesti {
 protected:
  KaynakGetir() {
    kaydet("DEV", "hr", "hr");
    const auto betik = std::filesystem::path(TSVDL_TEST_KAYNAK) / "../sidecar/benzetim/kaynak_tohumu.mjs";
    const auto komut = "node '" + betik.string() + "' TSVDL 200";
    EXPECT_EQ(std::system(komut.c_str()), 0) << komut;
  }
  void baglan() {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  void calistir(const std::string& sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", sql}});
    ASSERT_TRUE(r) << sql << ": " << r.error();
  }
  // The connection's catalogue, open in Indeks under its key, with these objects.
  sqlite::Baglanti& katalog_ac(const std::string& anahtar, const std::string& nesneler) {
    auto y = katalog::indeks_yolu(app(), anahtar.empty() ? "" : anahtar);
    EXPECT_TRUE(y) << y.error();
    auto db = katalog::indeks_ac(*y);
    EXPECT_TRUE(db) << db.error();
    EXPECT_TRUE(db->calistir(nesneler));
    auto b = std::make_shared<IndeksBaglantisi>(IndeksBaglantisi{std::move(*db)});
    app().durum<Indeks>().baglantilar[anahtar] = b;
    return b->db;
  }
  Sonuc<kaynak::KaynakSonucu> getir(std::optional<std::string> baglanti, std::string tip, std::string obje,
                                     bool taze = false, std::string owner = "HR") {
    return kaynak::kaynak_oku(app(), sc(), app().durum<Indeks>(),
                              {.baglanti = std::move(baglanti), .owner = std::move(owner), .tip = std::move(tip),
                               .obje = std::move(obje), .taze = taze});
  }
  static std::vector<std::string> metinler(sqlite::Baglanti& db, const std::string& sql) {
    std::vector<std::string> v;
    auto d = db.hazirla(sql);
    EXPECT_TRUE(d) << d.error();
    while (d) {
      auto a = d->adim();
      if (!a || !*a) break;
      v.emplace_back(d->metin(0));
    }
    return v;
  }
  static void butunluk(sqlite::Baglanti& db) {
    auto r = db.calistir("INSERT INTO kaynak_fts(kaynak_fts, rank) VALUES('integrity-check', 1)");
    EXPECT_TRUE(r) << r.error();
  }
};

TEST_F(KaynakGetir, TurTurMetin) {
  baglan();
  calistir("CREATE OR REPLACE VIEW v_bolum AS SELECT department_id FROM departments");
  calistir("CREATE SEQUENCE s_sifir START WITH 3 NOCACHE");
  calistir("CREATE SEQUENCE s_yirmi START WITH 7 CACHE 20");
  const struct {
    const char* tip;
    const char* obje;
    const char* owner;
    const char* beklenen;  // the whole text, or nullptr with the start and the error below
    const char* bas = nullptr;
    const char* hata = nullptr;
  } durumlar[] = {
      {"PROCEDURE", "P_IKI", "HR", "CREATE OR REPLACE PROCEDURE p_iki IS\nBEGIN NULL; END;\n"},
      {"VIEW", "V_BOLUM", "HR", "CREATE OR REPLACE VIEW HR.V_BOLUM AS\nSELECT department_id FROM departments"},
      // The JSON numbers of the sidecar read as their decimal text, never as "?".
      {"SEQUENCE", "S_SIFIR", "HR",
       "-- SEQUENCE definition (live values from all_sequences · next value: 3)\nCREATE SEQUENCE HR.S_SIFIR\n"
       "   START WITH 3\n   INCREMENT BY 1\n   MINVALUE 1\n   MAXVALUE 9999999999999999999999999999\n   NOCACHE\n"
       "   NOCYCLE;"},
      {"SEQUENCE", "S_YIRMI", "HR", nullptr, "-- SEQUENCE definition (live values from all_sequences · next value: 7)"},
      {"MATERIALIZED VIEW", "MV_BOS", "HR",
       "-- MATERIALIZED VIEW definition (all_mviews · last refresh: ? ? · staleness: UNUSABLE)\n"
       "CREATE MATERIALIZED VIEW HR.MV_BOS\n   BUILD DEFERRED\n   REFRESH FORCE ON DEMAND\nAS\n"
       "SELECT employee_id FROM employees"},
      {"MATERIALIZED VIEW", "MV_BOLUM_OZET", "HR", nullptr,
       "-- MATERIALIZED VIEW definition (all_mviews · last refresh: COMPLETE 2026-03-01"},
      // The schema's own link wins over the public one of the same name; the password never shows.
      {"DATABASE LINK", "UZAK.DUNYA", "HR", nullptr, "-- DATABASE LINK definition (all_db_links · created: 2025-11-02"},
      {"DATABASE LINK", "ORTAK.DUNYA", "HR", nullptr, "-- DATABASE LINK definition (all_db_links · created: 2024-02-20"},
      {"INDEX", "EMP_DEPARTMENT_IX", "HR",
       "-- INDEX DDL (DBMS_METADATA · read-only)\n\n  CREATE INDEX \"HR\".\"EMP_DEPARTMENT_IX\" ON \"HR\".\"EMPLOYEES\" "
       "(\"DEPARTMENT_ID\") \n  PCTFREE 10 INITRANS 2 MAXTRANS 255 COMPUTE STATISTICS\n  STORAGE(INITIAL 65536 NEXT "
       "1048576 MINEXTENTS 1 MAXEXTENTS 2147483645\n  PCTINCREASE 0 FREELISTS 1 FREELIST GROUPS 1\n  BUFFER_POOL "
       "DEFAULT FLASH_CACHE DEFAULT CELL_FLASH_CACHE DEFAULT)\n  TABLESPACE \"USERS\""},
      {"SYNONYM", "DUAL", "PUBLIC", "-- SYNONYM DDL (DBMS_METADATA · read-only)\n\n  CREATE OR REPLACE PUBLIC SYNONYM \"DUAL\" FOR \"SYS\".\"DUAL\""},
      // "view" is no VIEW: it goes to the source query and finds nothing.
      {"view", "V_BOLUM", "HR", nullptr, nullptr, "no source found for HR.V_BOLUM (view) — it may be wrapped"},
      // A wrapped unit's source is its wrapped text, as the dictionary keeps it.
      {"PROCEDURE", "P_SARILI", "HR", nullptr, "CREATE OR REPLACE PROCEDURE p_sarili wrapped \na000000\n369\nabcd\n"},
      {"SEQUENCE", "YOK", "HR", nullptr, nullptr, "sequence HR.YOK not found"},
  };
  for (const auto& d : durumlar) {
    auto r = getir("DEV", d.tip, d.obje, false, d.owner);
    const std::string ad = std::string(d.tip) + " " + d.obje;
    if (d.hata) {
      ASSERT_FALSE(r) << ad << ": " << r->icerik;
      EXPECT_EQ(r.error(), d.hata) << ad;
      continue;
    }
    ASSERT_TRUE(r) << ad << ": " << r.error();
    EXPECT_EQ(r->nereden, "db") << ad;
    if (d.beklenen) EXPECT_EQ(r->icerik, d.beklenen) << ad;
    else EXPECT_TRUE(r->icerik.starts_with(d.bas)) << ad << ":\n" << r->icerik;
  }
  auto yirmi = getir("DEV", "SEQUENCE", "S_YIRMI");
  EXPECT_NE(yirmi->icerik.find("\n   START WITH 7\n"), std::string::npos) << yirmi->icerik;
  EXPECT_NE(yirmi->icerik.find("\n   CACHE 20\n"), std::string::npos) << yirmi->icerik;
  auto ozel = getir("DEV", "DATABASE LINK", "UZAK.DUNYA");
  EXPECT_TRUE(ozel->icerik.ends_with(
      "\nCREATE DATABASE LINK UZAK.DUNYA\n   CONNECT TO RAPOR IDENTIFIED BY \"<hidden>\"\n   USING 'uzak-db:1521/RAPOR';"))
      << ozel->icerik;
  auto genel = getir("DEV", "DATABASE LINK", "ORTAK.DUNYA");
  EXPECT_TRUE(genel->icerik.ends_with(
      "\nCREATE PUBLIC DATABASE LINK ORTAK.DUNYA\n   CONNECT TO ORTAK IDENTIFIED BY \"<hidden>\"\n   USING "
      "'ortak-db:1521/ORTAK';"))
      << genel->icerik;
  EXPECT_EQ(log_satirlari("| kaynak_db |").size(), 14u);
}

TEST_F(KaynakGetir, VeritabaniOnbellekTazeOnbellegiYeniler) {
  baglan();
  auto& db = katalog_ac("DEV",
                        "INSERT INTO objects (id, owner, name, type) VALUES (1,'HR','PKG_CALISAN','PACKAGE BODY'),"
                        "(2,'HR','EMP_DEPARTMENT_IX','INDEX');");
  auto ilk = getir("DEV", "PACKAGE BODY", "PKG_CALISAN");
  ASSERT_TRUE(ilk) << ilk.error();
  EXPECT_EQ(ilk->nereden, "db");
  EXPECT_TRUE(ilk->icerik.starts_with("CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n")) << ilk->icerik;
  auto ikinci = getir("DEV", "PACKAGE BODY", "PKG_CALISAN");
  ASSERT_TRUE(ikinci) << ikinci.error();
  EXPECT_EQ(ikinci->nereden, "cache");
  EXPECT_EQ(ikinci->icerik, ilk->icerik);
  EXPECT_EQ(log_satirlari("| kaynak_cache |").size(), 1u);

  // Changed in the database: the cache still answers until a fresh fetch rewrites it.
  calistir("CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n  PROCEDURE yenikelime IS BEGIN NULL; END;\nEND pkg_calisan;");
  EXPECT_EQ(getir("DEV", "PACKAGE BODY", "PKG_CALISAN")->icerik, ilk->icerik);
  auto taze = getir("DEV", "PACKAGE BODY", "PKG_CALISAN", true);
  ASSERT_TRUE(taze) << taze.error();
  EXPECT_EQ(taze->nereden, "db");
  EXPECT_NE(taze->icerik.find("yenikelime"), std::string::npos);
  auto sonra = getir("DEV", "PACKAGE BODY", "PKG_CALISAN");
  EXPECT_EQ(sonra->nereden, "cache");
  EXPECT_EQ(sonra->icerik, taze->icerik);
  EXPECT_EQ(metinler(db, "SELECT CAST(rowid AS TEXT) FROM kaynak_fts WHERE kaynak_fts MATCH 'yenikelime'"),
            std::vector<std::string>{"1"});
  EXPECT_TRUE(metinler(db, "SELECT rowid FROM kaynak_fts WHERE kaynak_fts MATCH 'maas_getir'").empty());
  butunluk(db);

  // An index's DDL is never cached.
  auto ix = getir("DEV", "INDEX", "EMP_DEPARTMENT_IX");
  ASSERT_TRUE(ix) << ix.error();
  EXPECT_EQ(getir("DEV", "INDEX", "EMP_DEPARTMENT_IX")->nereden, "db");
  EXPECT_EQ(metinler(db, "SELECT count(*) FROM kaynaklar"), std::vector<std::string>{"1"});
}

TEST_F(KaynakGetir, YazmaKilidiTutulurkenGetirmeSurerEskiMetinKalir) {
  baglan();
  auto& db = katalog_ac("DEV",
                        "INSERT INTO objects (id, owner, name, type) VALUES (1,'HR','P_IKI','PROCEDURE');"
                        "INSERT INTO kaynaklar VALUES (1, 'eskikelime');"
                        "INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');");
  db.bekleme_ayarla(std::chrono::milliseconds(0));
  auto ikinci = sqlite::Baglanti::ac(*katalog::indeks_yolu(app(), "DEV"));
  ASSERT_TRUE(ikinci);
  ASSERT_TRUE(ikinci->calistir("BEGIN IMMEDIATE"));
  auto r = getir("DEV", "PROCEDURE", "P_IKI", true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->nereden, "db");
  EXPECT_EQ(r->icerik, "CREATE OR REPLACE PROCEDURE p_iki IS\nBEGIN NULL; END;\n");
  ASSERT_TRUE(ikinci->calistir("ROLLBACK"));
  EXPECT_EQ(metinler(db, "SELECT icerik FROM kaynaklar"), std::vector<std::string>{"eskikelime"});
  EXPECT_EQ(metinler(db, "SELECT CAST(rowid AS TEXT) FROM kaynak_fts WHERE kaynak_fts MATCH 'eskikelime'"),
            std::vector<std::string>{"1"});
  butunluk(db);
}

TEST_F(KaynakGetir, BaglantisizYalnizOnbellek) {
  // The catalogue open under the empty key answers without a connection.
  katalog_ac("",
             "INSERT INTO objects (id, owner, name, type) VALUES (1,'HR','BOS','PACKAGE'),(2,'HR','YOK','PACKAGE');"
             "INSERT INTO kaynaklar VALUES (1, '');");
  auto bos = getir(std::nullopt, "PACKAGE", "BOS");
  ASSERT_TRUE(bos) << bos.error();
  EXPECT_EQ(bos->icerik, "");
  EXPECT_EQ(bos->nereden, "cache");
  const std::string yok = "no connection — the source could only be read from cache";
  EXPECT_EQ(getir(std::nullopt, "PACKAGE", "YOK").error(), yok);
  EXPECT_EQ(getir(std::nullopt, "PACKAGE", "BOS", true).error(), yok);
}

TEST_F(KaynakGetir, KatalogAcikDegilkenVeritabanindanYazmadan) {
  baglan();
  auto r = getir("DEV", "PROCEDURE", "P_IKI");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->nereden, "db");
  EXPECT_EQ(getir("DEV", "PROCEDURE", "P_IKI")->nereden, "db");
  // Nothing opened or created a catalogue file.
  EXPECT_FALSE(std::filesystem::exists(*katalog::indeks_yolu(app(), "DEV")));
  // A sidecar failure passes on unchanged: no session of that name.
  auto h = getir("BASKA", "PROCEDURE", "P_IKI");
  ASSERT_FALSE(h);
  EXPECT_FALSE(h.error().empty());
}

class MetaOturum : public KaynakGetir {
 protected:
  json ddl(const std::string& tip, const std::string& obje, const std::string& owner = "hr") {
    auto r = kaynak::ddl_al_gorevi(app(), sc(), "DEV", owner, tip, obje);
    EXPECT_TRUE(r) << r.error();
    return r ? *r : json();
  }
};

TEST_F(MetaOturum, DdlTurlerVeEkler) {
  baglan();
  auto govde = ddl("PACKAGE BODY", "pkg_calisan");
  EXPECT_TRUE(govde["ddl"].get<std::string>().starts_with(
      "\n  CREATE OR REPLACE EDITIONABLE PACKAGE BODY \"HR\".\"PKG_CALISAN\" AS\n"))
      << govde["ddl"];
  EXPECT_TRUE(govde["ddl"].get<std::string>().ends_with("END pkg_calisan;\n/")) << govde["ddl"];
  EXPECT_EQ(govde["ek"], "");
  EXPECT_TRUE(govde["hata"].is_null());

  // Only "TABLE" gets its indexes; the session's transforms leave out segments and storage.
  auto tablo = ddl("TABLE", "employees");
  EXPECT_EQ(tablo["ddl"].get<std::string>().find("TABLESPACE"), std::string::npos) << tablo["ddl"];
  EXPECT_TRUE(tablo["ddl"].get<std::string>().ends_with(") ;")) << tablo["ddl"];
  EXPECT_NE(tablo["ek"].get<std::string>().find("CREATE INDEX \"HR\".\"EMP_DEPARTMENT_IX\""), std::string::npos);
  EXPECT_EQ(tablo["grantlar"], json::parse(R"([{"GRANTABLE":"NO","GRANTEE":"SCOTT","PRIVILEGE":"SELECT"},
                                               {"GRANTABLE":"YES","GRANTEE":"SCOTT","PRIVILEGE":"UPDATE"}])"));
  auto kucuk = ddl("table", "employees");
  EXPECT_EQ(kucuk["ek"], "");
  ASSERT_TRUE(kucuk["hata"].is_string());
  EXPECT_TRUE(kucuk["hata"].get<std::string>().starts_with(
      "ORA-31600: invalid input value table for parameter OBJECT_TYPE in function GET_DDL\n"))
      << kucuk["hata"];
  EXPECT_EQ(kucuk["ddl"], "-- Could not fetch DDL: " + kucuk["hata"].get<std::string>());
  EXPECT_EQ(kucuk["grantlar"].size(), 2u);

  // A missing object: the failure cut before its offset, the call itself a success.
  auto yok = ddl("PACKAGE", "yok_boyle");
  ASSERT_TRUE(yok["hata"].is_string());
  EXPECT_TRUE(yok["hata"].get<std::string>().starts_with(
      "ORA-31603: object \"YOK_BOYLE\" of type PACKAGE not found in schema \"HR\"\n"))
      << yok["hata"];
  EXPECT_EQ(yok["hata"].get<std::string>().find('\x1f'), std::string::npos);
  EXPECT_EQ(yok["ddl"], "-- Could not fetch DDL: " + yok["hata"].get<std::string>());
  EXPECT_EQ(yok["grantlar"], json::array());
  EXPECT_EQ(log_satirlari("| ddl_al |").size(), 4u);
}

TEST_F(MetaOturum, QuotedAndNonPlainNamesAreAskedForAsTheyStand) {
  baglan();
  for (const char* ad : {"a'b", "MixedCase", "çalışan_İş"}) calistir(std::string("CREATE TABLE \"") + ad + "\" (n NUMBER)");
  const struct {
    const char* obje;
    const char* ad;
  } durumlar[] = {
      {"\"a'b\"", "a'b"},
      {"a'b", "a'b"},
      {"\"MixedCase\"", "MixedCase"},
      {"\"çalışan_İş\"", "çalışan_İş"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.obje);
    const auto t = ddl("TABLE", d.obje, "\"HR\"");
    EXPECT_TRUE(t["hata"].is_null()) << t["hata"];
    EXPECT_NE(t["ddl"].get<std::string>().find(std::string("CREATE TABLE \"HR\".\"") + d.ad + "\""), std::string::npos) << t["ddl"];
  }
  // A plain name is still upper-cased: "mixedcase" is MIXEDCASE, which does not exist.
  const auto yok = ddl("TABLE", "mixedcase");
  ASSERT_TRUE(yok["hata"].is_string());
  EXPECT_TRUE(yok["hata"].get<std::string>().starts_with("ORA-31603: object \"MIXEDCASE\"")) << yok["hata"];
}

TEST_F(MetaOturum, DonusumlerOturumBasinaBirKezVeYenidenBaslayincaYine) {
  baglan();
  const auto sonlu = [&] { return ddl("TABLE", "sayilar")["ddl"].get<std::string>().ends_with(";"); };
  EXPECT_TRUE(sonlu());
  // Turned off behind the system's back: a session found open is used as it is.
  auto r = sidecar::sidecar_cagir(
      sc(), "sorgula",
      {{"ad", "DEV::meta"},
       {"sql", "BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'SQLTERMINATOR',FALSE); END;"}});
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(sonlu());
  // A new sidecar holds no metadata session: it is opened and set up again.
  sidecar::sidecar_kapat(sc());
  baglan();
  EXPECT_TRUE(sonlu());
}

TEST_F(MetaOturum, ParametrelerVeKuyruklar) {
  baglan();
  auto p = kaynak::parametreler_gorevi(app(), sc(), "DEV");
  ASSERT_TRUE(p) << p.error();
  ASSERT_EQ(p->size(), 1000u);
  EXPECT_EQ((*p)[0]["ISDEFAULT"], "FALSE");
  EXPECT_EQ((*p)[999]["ISDEFAULT"], "TRUE");
  const auto p_log = log_satirlari("| parametreler |");
  ASSERT_EQ(p_log.size(), 1u);
  EXPECT_TRUE(p_log[0].ends_with("| DEV")) << p_log[0];

  auto q = kaynak::aq_kuyruklar_gorevi(app(), sc(), "DEV");
  ASSERT_TRUE(q) << q.error();
  std::vector<std::string> adlar;
  for (const auto& s : *q) adlar.push_back(s["KUYRUK"].get<std::string>() + ":" + sidecar::json_metin(s["HAZIR"]));
  // The exception queue without ready messages is left out; the one with three is listed.
  EXPECT_EQ(adlar, (std::vector<std::string>{"Q_SIPARIS:7", "AQ$_QT_FATURA_E:3", "Q_BOS:0"}));
  const auto q_log = log_satirlari("| aq_kuyruklar |");
  ASSERT_EQ(q_log.size(), 1u);
  EXPECT_TRUE(q_log[0].ends_with("| DEV")) << q_log[0];
}

TEST_F(MetaOturum, YetkisizKullaniciHatayiLogsuzAlir) {
  kaydet("SC", "scott", "tiger");
  ASSERT_TRUE(baglanti_komutlari::baglanti_ac(app(), "SC", std::nullopt));
  for (auto* gorev : {&kaynak::parametreler_gorevi, &kaynak::aq_kuyruklar_gorevi}) {
    auto r = gorev(app(), sc(), "SC");
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("ORA-00942: table or view does not exist")) << r.error();
  }
  EXPECT_TRUE(log_satirlari("| parametreler |").empty());
  EXPECT_TRUE(log_satirlari("| aq_kuyruklar |").empty());
}

}  // namespace
}  // namespace tessaravondel_test
