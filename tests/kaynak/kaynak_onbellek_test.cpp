// The cached sources of a catalogue: the one writer keeps the source table and its full-text
// index together, also when a write fails half-way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "destek/gecici_ev.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_onbellek.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
namespace fs = std::filesystem;

class KaynakOnbellek : public ::testing::Test {
 protected:
  void SetUp() override {
    yol_ = ev_.kok() / "indeks-T.db";
    auto db = katalog::indeks_ac(yol_);
    ASSERT_TRUE(db) << db.error();
    db_ = std::make_unique<sqlite::Baglanti>(std::move(*db));
    // No busy wait: a held lock must fail the write at once, not after the catalogue's wait.
    db_->bekleme_ayarla(std::chrono::milliseconds(0));
    ASSERT_TRUE(db_->calistir(
        "INSERT INTO objects (id, owner, name, type) VALUES (1,'HR','PKG','PACKAGE BODY'),(2,'HR','V','VIEW');"
        "INSERT INTO kaynaklar VALUES (1, 'PACKAGE BODY pkg IS eskikelime END;');"
        "INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');"));
  }
  sqlite::Baglanti& db() { return *db_; }

  std::vector<std::string> metinler(const std::string& sql) {
    std::vector<std::string> v;
    auto d = db().hazirla(sql);
    EXPECT_TRUE(d) << d.error();
    while (d) {
      auto a = d->adim();
      EXPECT_TRUE(a) << a.error();
      if (!a || !*a) break;
      v.emplace_back(d->metin(0));
    }
    return v;
  }
  // The rowids whose indexed words match the query.
  std::vector<std::string> eslesen(const std::string& kelime) {
    return metinler("SELECT CAST(rowid AS TEXT) FROM kaynak_fts WHERE kaynak_fts MATCH '" + kelime + "' ORDER BY rowid");
  }
  // FTS5's check that the index holds exactly the words of the content table (rank 1 compares
  // them), the check that reports a drifted pair as "database disk image is malformed".
  void butunluk() {
    auto r = db().calistir("INSERT INTO kaynak_fts(kaynak_fts, rank) VALUES('integrity-check', 1)");
    EXPECT_TRUE(r) << r.error();
  }

  GeciciEv ev_;
  fs::path yol_;
  std::unique_ptr<sqlite::Baglanti> db_;
};

TEST_F(KaynakOnbellek, YazilanMetinOkunurVeIndeksYalnizYeniKelimeleriTutar) {
  EXPECT_TRUE(kaynak::kaynak_onbellege_yaz(db(), "HR", "PACKAGE BODY", "PKG", "PACKAGE BODY pkg IS birinci END;"));
  // A second fetch of the same object: the later text wins.
  EXPECT_TRUE(kaynak::kaynak_onbellege_yaz(db(), "HR", "PACKAGE BODY", "PKG", "PACKAGE BODY pkg IS ikinci END;"));
  EXPECT_EQ(*kaynak::kaynak_onbellekten_oku(db(), 1), "PACKAGE BODY pkg IS ikinci END;");
  EXPECT_EQ(eslesen("ikinci"), std::vector<std::string>{"1"});
  EXPECT_TRUE(eslesen("eskikelime").empty());
  EXPECT_TRUE(eslesen("birinci").empty());
  // An object without an earlier text gets its first one; an empty text is a text too.
  EXPECT_TRUE(kaynak::kaynak_onbellege_yaz(db(), "HR", "VIEW", "V", ""));
  EXPECT_EQ(*kaynak::kaynak_onbellekten_oku(db(), 2), "");
  butunluk();
}

TEST_F(KaynakOnbellek, KatalogdaOlmayanObjeYazilmaz) {
  for (const auto& [owner, tip, ad] : {std::tuple{"HR", "PACKAGE", "PKG"}, std::tuple{"hr", "PACKAGE BODY", "PKG"},
                                      std::tuple{"HR", "PACKAGE BODY", "YOK"}}) {
    EXPECT_FALSE(kaynak::kaynak_onbellege_yaz(db(), owner, tip, ad, "x")) << owner << " " << tip << " " << ad;
  }
  EXPECT_EQ(metinler("SELECT count(*) FROM objects"), std::vector<std::string>{"2"});
  EXPECT_EQ(metinler("SELECT count(*) FROM kaynaklar"), std::vector<std::string>{"1"});
  EXPECT_FALSE(kaynak::kaynak_onbellekten_oku(db(), 2));
  EXPECT_EQ(kaynak::obje_id_getir(db(), "HR", "VIEW", "V"), 2);
  EXPECT_EQ(kaynak::obje_id_getir(db(), "HR", "view", "V"), std::nullopt);
}

TEST_F(KaynakOnbellek, IkinciBaglantiYazmaKilidiniTutarkenEskiMetinKalir) {
  auto ikinci = sqlite::Baglanti::ac(yol_);
  ASSERT_TRUE(ikinci) << ikinci.error();
  ASSERT_TRUE(ikinci->calistir("BEGIN IMMEDIATE"));
  EXPECT_FALSE(kaynak::kaynak_onbellege_yaz(db(), "HR", "PACKAGE BODY", "PKG", "PACKAGE BODY pkg IS yeni END;"));
  ASSERT_TRUE(ikinci->calistir("ROLLBACK"));
  EXPECT_EQ(*kaynak::kaynak_onbellekten_oku(db(), 1), "PACKAGE BODY pkg IS eskikelime END;");
  EXPECT_EQ(eslesen("eskikelime"), std::vector<std::string>{"1"});
  EXPECT_TRUE(eslesen("yeni").empty());
  EXPECT_FALSE(db().islemde());
  butunluk();
}

// The failure that matters most: after the old text's full-text entry was deleted. Run one by
// one, the statements would leave the index without the words of the text still stored.
TEST_F(KaynakOnbellek, SilmedenSonraBozulanYazmaHepsiniGeriAlir) {
  ASSERT_TRUE(db().calistir("CREATE TEMP TRIGGER bozuk BEFORE INSERT ON main.kaynaklar BEGIN SELECT RAISE(ABORT, 'bozuk'); END;"));
  EXPECT_FALSE(kaynak::kaynak_onbellege_yaz(db(), "HR", "PACKAGE BODY", "PKG", "PACKAGE BODY pkg IS yeni END;"));
  EXPECT_EQ(*kaynak::kaynak_onbellekten_oku(db(), 1), "PACKAGE BODY pkg IS eskikelime END;");
  EXPECT_EQ(eslesen("eskikelime"), std::vector<std::string>{"1"});
  butunluk();

  // Inside a transaction of the caller only this write is undone; the caller's own change stays.
  ASSERT_TRUE(db().calistir("BEGIN; UPDATE objects SET status = 'INVALID' WHERE id = 2"));
  EXPECT_FALSE(kaynak::kaynak_onbellege_yaz(db(), "HR", "PACKAGE BODY", "PKG", "PACKAGE BODY pkg IS yeni END;"));
  EXPECT_TRUE(db().islemde());
  ASSERT_TRUE(db().calistir("DROP TRIGGER bozuk"));
  EXPECT_TRUE(kaynak::kaynak_onbellege_yaz(db(), "HR", "PACKAGE BODY", "PKG", "PACKAGE BODY pkg IS yeni END;"));
  ASSERT_TRUE(db().calistir("COMMIT"));
  EXPECT_EQ(metinler("SELECT status FROM objects WHERE id = 2"), std::vector<std::string>{"INVALID"});
  EXPECT_EQ(eslesen("yeni"), std::vector<std::string>{"1"});
  EXPECT_TRUE(eslesen("eskikelime").empty());
  butunluk();
}

}  // namespace
}  // namespace tessaravondel_test
