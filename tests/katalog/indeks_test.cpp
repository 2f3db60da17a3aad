// The catalogue file: its name, its migrations, the replacement of one name, the statistics, the
// execute helper and the shared access with its lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

#include "destek/benzetim_testi.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::katalog;
namespace fs = std::filesystem;

std::int64_t sayi(sqlite::Baglanti& db, const std::string& sql) {
  auto d = db.hazirla(sql);
  EXPECT_TRUE(d) << d.error();
  auto a = d->adim();
  EXPECT_TRUE(a && *a) << sql;
  return d->tamsayi(0);
}

std::vector<std::string> metinler(sqlite::Baglanti& db, const std::string& sql) {
  std::vector<std::string> v;
  auto d = db.hazirla(sql);
  EXPECT_TRUE(d) << d.error();
  while (true) {
    auto a = d->adim();
    EXPECT_TRUE(a) << a.error();
    if (!a || !*a) break;
    v.emplace_back(d->metin(0));
  }
  return v;
}

TEST(IndeksDosyaAdi, KirpilirVeKarakterBasinaEslenir) {
  const struct {
    const char* ad;
    const char* dosya;
  } durumlar[] = {
      {"", "indeks.db"},
      {"   ", "indeks.db"},
      {"\u3000\u00a0", "indeks.db"},  // ideographic and no-break spaces are White_Space too
      {" PROD DB ", "indeks-PROD_DB.db"},
      {"test.db/1", "indeks-test_db_1.db"},
      {"a_b-c", "indeks-a_b-c.db"},
      {"Üretim²", "indeks-Üretim².db"},
      {"x:y", "indeks-x_y.db"},
      {"Ⅻ٣", "indeks-Ⅻ٣.db"},  // a letter number and an Arabic-Indic digit
      {"a\\b*c", "indeks-a_b_c.db"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(indeks_dosya_adi(d.ad), d.dosya) << d.ad;
  EXPECT_EQ(dosya_adi_temizle("a b\tc\x01"), "a_b_c_");
}

class IndeksDosyasi : public BenzetimTesti {
 protected:
  fs::path yol(std::string_view ad = "T") {
    auto y = indeks_yolu(app(), ad);
    EXPECT_TRUE(y) << y.error();
    return *y;
  }
  sqlite::Baglanti ac(std::string_view ad = "T") {
    auto db = indeks_ac(yol(ad));
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }
  // A file made by hand at an older version, with one row that must survive the migration.
  void eski_dosya(std::string_view ad, std::string_view betik) {
    auto db = sqlite::Baglanti::ac(yol(ad));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->calistir(betik));
  }
};

TEST_F(IndeksDosyasi, YeniDosyaDorduncuSurumdeTumSemayla) {
  auto db = ac();
  EXPECT_EQ(*indeks_surum_oku(db), 4);
  EXPECT_EQ(metinler(db, "SELECT name FROM sqlite_master WHERE type IN ('table','index') AND name NOT LIKE '%fts_%' "
                         "AND name NOT LIKE 'sqlite_%' ORDER BY name"),
            (std::vector<std::string>{"ad_fts", "ix_objects_name", "ix_objects_obj_id", "ix_objects_owner_type",
                                      "ix_synonyms_name", "kaynak_fts", "kaynaklar", "kolon_cache", "objects",
                                      "synonyms"}));
  EXPECT_EQ(metinler(db, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(sayi(db, "PRAGMA foreign_keys"), 1);
  EXPECT_EQ(sayi(db, "PRAGMA synchronous"), 1);  // NORMAL
}

TEST_F(IndeksDosyasi, EskiSurumlerYalnizEksikAdimlari) {
  // Version 2: objects with obj_id exist; steps 3 and 4 follow and the row stays.
  eski_dosya("V2",
             "CREATE TABLE objects (id INTEGER PRIMARY KEY, owner TEXT NOT NULL, name TEXT NOT NULL, type TEXT NOT "
             "NULL, status TEXT NOT NULL DEFAULT 'VALID', last_ddl_time TEXT, UNIQUE(owner, name, type));"
             "ALTER TABLE objects ADD COLUMN obj_id INTEGER;"
             "CREATE TABLE kaynaklar (obj_id INTEGER PRIMARY KEY REFERENCES objects(id), icerik TEXT NOT NULL);"
             "INSERT INTO objects (owner, name, type, obj_id) VALUES ('APP','T1','TABLE', 77);"
             "PRAGMA user_version = 2;");
  {
    auto db = ac("V2");
    EXPECT_EQ(*indeks_surum_oku(db), 4);
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('synonyms','kolon_cache','ix_synonyms_name')"), 3);
    EXPECT_EQ(sayi(db, "SELECT obj_id FROM objects WHERE name = 'T1'"), 77);
    // Step 2 did not run again: its index is absent.
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM sqlite_master WHERE name = 'ix_objects_obj_id'"), 0);
  }
  // Version 4 and above: nothing runs, the version stays.
  for (const auto& [ad, surum] : {std::pair{"V4", 4}, std::pair{"V7", 7}}) {
    eski_dosya(ad, "CREATE TABLE isaret (x); PRAGMA user_version = " + std::to_string(surum) + ";");
    auto db = ac(ad);
    EXPECT_EQ(*indeks_surum_oku(db), surum) << ad;
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM sqlite_master WHERE name = 'objects'"), 0) << ad;
  }
  // Version 0 with a foreign table named objects: step 1 fails and the file stays at 0.
  eski_dosya("V0", "CREATE TABLE objects (x);");
  EXPECT_FALSE(indeks_ac(yol("V0")));
  auto db = sqlite::Baglanti::ac(yol("V0"));
  EXPECT_EQ(sayi(*db, "PRAGMA user_version"), 0);
  EXPECT_EQ(sayi(*db, "SELECT count(*) FROM sqlite_master WHERE name = 'ad_fts'"), 0);
}

// The tree and the first sync open a connection's new file at the same moment: each opener must
// get a migrated file, none may fail on tables another one has just made.
TEST_F(IndeksDosyasi, AyniAndaAcilanYeniDosyaHerkeseHazir) {
  constexpr int TUR = 20;
  constexpr int ACAN = 4;
  for (int tur = 0; tur < TUR; ++tur) {
    const fs::path y = yol("E" + std::to_string(tur));
    std::latch basla(ACAN);
    std::vector<std::string> hatalar(ACAN);
    std::vector<std::thread> acanlar;
    for (int i = 0; i < ACAN; ++i)
      acanlar.emplace_back([&, i] {
        basla.arrive_and_wait();
        auto db = indeks_ac(y);
        if (!db) hatalar[i] = db.error();
        else if (auto v = indeks_surum_oku(*db); !v || *v != 4) hatalar[i] = "version not 4";
      });
    for (auto& t : acanlar) t.join();
    for (int i = 0; i < ACAN; ++i) ASSERT_EQ(hatalar[i], "") << "round " << tur << ", opener " << i;
  }
}

class IndeksDegistir : public IndeksDosyasi {
 protected:
  void SetUp() override {
    db_ = std::make_unique<sqlite::Baglanti>(ac());
    ASSERT_TRUE(db_->calistir(
        "INSERT INTO objects (id, owner, name, type, obj_id) VALUES (1,'APP','PKG','PACKAGE',10),"
        "(2,'APP','PKG','PACKAGE BODY',11),(3,'APP','DIGER','TABLE',12);"
        "INSERT INTO kaynaklar VALUES (2, 'PACKAGE BODY pkg IS eskikelime END;');"
        "INSERT INTO kolon_cache (owner, tablo, veri) VALUES ('APP','PKG','[]'),('APP','DIGER','[]');"
        "INSERT INTO ad_fts(ad_fts) VALUES('rebuild'); INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');"));
  }
  sqlite::Baglanti& db() { return *db_; }
  void butunluk() {
    for (const char* t : {"ad_fts", "kaynak_fts"})
      EXPECT_TRUE(db().calistir(std::string("INSERT INTO ") + t + "(" + t + ", rank) VALUES('integrity-check', 1)"))
          << t;
  }
  std::unique_ptr<sqlite::Baglanti> db_;
};

TEST_F(IndeksDegistir, PaketVeGovdesiKaynagiylaDegisir) {
  const ObjeSatiri yeni[] = {{"PACKAGE", "VALID", "2026-01-02 03:04:05", 20},
                             {"PACKAGE BODY", "INVALID", "2026-01-02 03:04:06", 21}};
  ASSERT_TRUE(indeks_objeyi_degistir(db(), "APP", "PKG", yeni));
  EXPECT_EQ(metinler(db(), "SELECT type || '/' || status || '/' || obj_id FROM objects WHERE name='PKG' ORDER BY type"),
            (std::vector<std::string>{"PACKAGE/VALID/20", "PACKAGE BODY/INVALID/21"}));
  EXPECT_EQ(sayi(db(), "SELECT min(id) FROM objects WHERE name='PKG'"), 4);  // new local ids
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM kaynaklar"), 0);
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM kaynak_fts WHERE kaynak_fts MATCH 'eskikelime'"), 0);
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM ad_fts WHERE ad_fts MATCH 'pkg'"), 2);
  EXPECT_EQ(metinler(db(), "SELECT tablo FROM kolon_cache"), std::vector<std::string>{"DIGER"});
  butunluk();
}

TEST_F(IndeksDegistir, BosListeAdiSiler) {
  ASSERT_TRUE(indeks_objeyi_degistir(db(), "APP", "PKG", {}));
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM objects WHERE name='PKG'"), 0);
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM ad_fts WHERE ad_fts MATCH 'pkg'"), 0);
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM objects"), 1);
  butunluk();
}

TEST_F(IndeksDegistir, YeniSatirdaHataEskiyiBirakir) {
  ASSERT_TRUE(db().calistir("CREATE TEMP TRIGGER boz BEFORE INSERT ON objects WHEN NEW.type = 'PACKAGE BODY' "
                            "BEGIN SELECT RAISE(ABORT, 'yazilamadi'); END;"));
  const ObjeSatiri yeni[] = {{"PACKAGE", "VALID", "", 20}, {"PACKAGE BODY", "VALID", "", 21}};
  auto r = indeks_objeyi_degistir(db(), "APP", "PKG", yeni);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("yazilamadi"), std::string::npos);
  EXPECT_FALSE(db().islemde());
  EXPECT_EQ(metinler(db(), "SELECT id FROM objects WHERE name='PKG' ORDER BY id"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM kaynak_fts WHERE kaynak_fts MATCH 'eskikelime'"), 1);
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM ad_fts WHERE ad_fts MATCH 'pkg'"), 2);
  EXPECT_EQ(sayi(db(), "SELECT count(*) FROM kolon_cache"), 2);
  butunluk();
}

TEST_F(IndeksDegistir, KaynagiDuranObjeSilinemez) {
  auto r = db().calistir("DELETE FROM objects WHERE id = 2");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("FOREIGN KEY"), std::string::npos) << r.error();
}

TEST_F(IndeksDosyasi, IstatistikVeYurutmeYardimcisi) {
  auto db = ac();
  auto s = indeks_istatistigi(db);
  ASSERT_TRUE(s);
  EXPECT_EQ(std::tuple(s->obje, s->kaynakli_paket, s->kaynak_satiri), std::tuple(0, 0, 0));
  ASSERT_TRUE(db.calistir("INSERT INTO objects (id, owner, name, type) VALUES (1,'A','P','PACKAGE'),(2,'A','Q','PACKAGE');"
                          "INSERT INTO kaynaklar VALUES (1, 'a' || char(10) || 'b' || char(10) || 'c'),"
                          "(2, 'a' || char(10) || 'b' || char(10) || 'c' || char(10));"));
  s = indeks_istatistigi(db);
  EXPECT_EQ(std::tuple(s->obje, s->kaynakli_paket, s->kaynak_satiri), std::tuple(2, 2, 7));  // 3 + 4 lines

  const struct {
    const char* sql;
    std::vector<ParametreDegeri> degerler;
    std::optional<std::int64_t> sonuc;  // none: must fail
  } durumlar[] = {
      {"INSERT INTO synonyms VALUES (?1, ?2, ?3, 'x')", {std::string("A"), std::string("S")}, std::nullopt},
      {"INSERT INTO synonyms VALUES (?1, ?2, ?3, 'x')", {std::string("A"), std::string("S"), std::string("B")}, 1},
      {"SELECT name FROM objects WHERE id = ?1", {std::int64_t{1}}, std::nullopt},
      {"SELECT name FROM objects WHERE id = ?1", {std::int64_t{99}}, 0},
      {"UPDATE objects SET status = ?1", {std::string("INVALID")}, 2},
      {"DELETE FROM synonyms; DELETE FROM objects", {}, std::nullopt},
  };
  for (const auto& d : durumlar) {
    auto r = sqlite_calistir_parametreli(db, d.sql, d.degerler);
    if (d.sonuc) {
      ASSERT_TRUE(r) << d.sql << ": " << r.error();
      EXPECT_EQ(*r, *d.sonuc) << d.sql;
    } else {
      EXPECT_FALSE(r) << d.sql;
    }
  }
  // The refused two-value call changed nothing; the three-value one added one row.
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM synonyms"), 1);
}

TEST_F(IndeksDosyasi, PaylasilanBaglantiBirKezAcilir) {
  auto& ix = app().durum<Indeks>();
  auto yok = indeks_baglantisi(app(), ix, "PROD");
  ASSERT_FALSE(yok);
  EXPECT_EQ(yok.error(), "indeks-yok");
  EXPECT_FALSE(fs::exists(yol("PROD")));
  { auto db = ac("PROD"); }
  auto a = indeks_baglantisi(app(), ix, " PROD ");
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(*a, "PROD");
  const auto ilk = ix.baglantilar.at("PROD");
  auto b = indeks_baglantisi(app(), ix, "PROD");
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, "PROD");
  EXPECT_EQ(ix.baglantilar.at("PROD"), ilk);
  EXPECT_EQ(ix.baglantilar.size(), 1u);
}

TEST_F(IndeksDosyasi, IstatistikVeHazirlaKomutlari) {
  auto& ix = app().durum<Indeks>();
  EXPECT_EQ(*indeks_istatistik(app(), "YOK"), R"({"obje":0})");
  EXPECT_EQ(*indeks_hazirla(app(), app(), ix, "YOK"), R"({"obje":0})");
  EXPECT_FALSE(fs::exists(yol("YOK")));
  {
    auto db = ac("VAR");
    ASSERT_TRUE(db.calistir("INSERT INTO objects (owner, name, type) VALUES ('A','X','TABLE'),('A','Y','TABLE');"
                            "INSERT INTO kaynaklar SELECT id, 'x' FROM objects WHERE name = 'X';"));
  }
  EXPECT_EQ(*indeks_istatistik(app(), " VAR "), R"({"obje":2,"kaynakliPaket":1})");
  EXPECT_FALSE(ix.baglantilar.contains("VAR"));
  EXPECT_EQ(*indeks_hazirla(app(), app(), ix, "VAR"), R"({"obje":2})");
  EXPECT_TRUE(ix.baglantilar.contains("VAR"));
}

TEST_F(IndeksDosyasi, ZehirliKilitSonrakileriReddeder) {
  auto& ix = app().durum<Indeks>();
  EXPECT_THROW(
      {
        auto k = ix.kilit.al();
        ASSERT_TRUE(k);
        throw std::runtime_error("gorev coktu");
      },
      std::runtime_error);
  for (auto r : {indeks_baglantisi(app(), ix, "PROD"), indeks_hazirla(app(), app(), ix, "PROD")}) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "poisoned lock: another task failed inside");
  }
  EXPECT_EQ(*indeks_istatistik(app(), "PROD"), R"({"obje":0})");  // takes no lock
  // A holder that leaves normally does not poison.
  auto& pc = app().durum<Palet>();
  { auto k = pc.kilit.al(); }
  EXPECT_TRUE(pc.kilit.al());
}

}  // namespace
}  // namespace tessaravondel_test
