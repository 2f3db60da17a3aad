// The SQLite owner: binds of every kind read back as bound, failures carry SQLite's own text,
// statements and transactions end when their objects do.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cekirdek/sqlite.hpp"
#include "destek/gecici_ev.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::sqlite;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Sqlite : public ::testing::Test {
 protected:
  Baglanti ac(std::chrono::milliseconds bekleme = VARSAYILAN_BEKLEME) {
    auto b = Baglanti::ac(yol_, OKUMA_YAZMA_OLUSTUR, bekleme);
    if (!b) ADD_FAILURE() << b.error();
    return std::move(*b);
  }
  std::int64_t sayi(Baglanti& b, std::string_view sql) {
    auto d = b.hazirla(sql);
    if (!d) {
      ADD_FAILURE() << d.error();
      return -1;
    }
    auto r = d->adim();
    if (!r || !*r) {
      ADD_FAILURE() << "no row: " << sql;
      return -1;
    }
    return d->tamsayi(0);
  }

  GeciciEv ev_;
  fs::path yol_ = ev_.kok() / "deneme.db";
};

TEST_F(Sqlite, BaglananDegerlerAyniTurdeVeDegerdeOkunur) {
  auto db = ac();
  ASSERT_TRUE(db.calistir("CREATE TABLE t (a, b, c, d, e, f, g, h, i, j)"));
  auto d = db.hazirla("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?10, ?9)");
  ASSERT_TRUE(d) << d.error();
  {
    // The texts die before the statement runs: binds must have copied them.
    std::string gecici = "geçici metin";
    const std::string nul_icinde("a\0b", 3);
    ASSERT_TRUE(d->hepsini_bagla(42, std::int64_t{-9'000'000'000'000'000'000}, 2.5, gecici, std::string_view(nul_icinde),
                                 std::string_view(), std::optional<std::string>{}, nullptr, std::optional<std::string>("var"), true));
    gecici.assign("değişti");
  }
  ASSERT_TRUE(d->calistir());
  EXPECT_EQ(db.son_eklenen_id(), 1);
  EXPECT_EQ(db.degisen_satir_sayisi(), 1);

  auto s = db.hazirla("SELECT a, b, c, d, e, f, g, h, i, j FROM t");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->adim(), Sonuc<bool>(true));
  ASSERT_EQ(s->sutun_sayisi(), 10);
  EXPECT_EQ(s->sutun_adi(3), "d");
  EXPECT_EQ(s->sutun_turu(0), SutunTuru::tamsayi);
  EXPECT_EQ(s->tamsayi(0), 42);
  EXPECT_EQ(s->tamsayi(1), -9'000'000'000'000'000'000);
  EXPECT_EQ(s->sutun_turu(2), SutunTuru::kayan);
  EXPECT_EQ(s->kayan(2), 2.5);
  EXPECT_EQ(s->sutun_turu(3), SutunTuru::metin);
  EXPECT_EQ(s->metin(3), "geçici metin");
  EXPECT_EQ(s->metin(4), std::string_view("a\0b", 3)) << "texts are bound by length, not up to a NUL";
  EXPECT_EQ(s->sutun_turu(5), SutunTuru::metin) << "an empty text is a text, not NULL";
  EXPECT_EQ(s->metin(5), "");
  EXPECT_TRUE(s->null_mu(6));
  EXPECT_TRUE(s->null_mu(7));
  EXPECT_EQ(s->tamsayi(8), 1) << "?10 took the bool";
  EXPECT_EQ(s->metin(9), "var") << "?9 took the optional";
  EXPECT_TRUE(s->null_mu(10)) << "outside the row reads as NULL";
  EXPECT_EQ(s->adim(), Sonuc<bool>(false));
}

TEST_F(Sqlite, BlobVeSayiSiniri) {
  auto db = ac();
  ASSERT_TRUE(db.calistir("CREATE TABLE t (a); INSERT INTO t VALUES (X'00FF10')"));
  auto s = db.hazirla("SELECT a FROM t");
  ASSERT_TRUE(s && s->adim().value_or(false));
  EXPECT_EQ(s->sutun_turu(0), SutunTuru::blob);
  const auto b = s->blob(0);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[2], 0x10);

  auto d = db.hazirla("SELECT ?1");
  ASSERT_TRUE(d);
  auto r = d->bagla(1, std::uint64_t{1} << 63);
  ASSERT_FALSE(r) << "a value SQLite would read back as a negative number is refused";
  EXPECT_EQ(r.error(), "integer 9223372036854775808 does not fit a signed 64-bit SQLite integer");
  ASSERT_TRUE(d->bagla(1, std::uint64_t{9'223'372'036'854'775'807u}));
  ASSERT_TRUE(d->adim().value_or(false));
  EXPECT_EQ(d->tamsayi(0), 9'223'372'036'854'775'807);
}

TEST_F(Sqlite, HatalarSqliteninMetniniTasir) {
  auto db = ac();
  ASSERT_TRUE(db.calistir("CREATE TABLE t (a TEXT NOT NULL)"));

  auto sozdizimi = db.hazirla("SELEC 1");
  ASSERT_FALSE(sozdizimi);
  EXPECT_EQ(sozdizimi.error(), "near \"SELEC\": syntax error");

  auto tablo = db.calistir("INSERT INTO yok VALUES (1)");
  ASSERT_FALSE(tablo);
  EXPECT_EQ(tablo.error(), "no such table: yok");

  auto iki = db.hazirla("SELECT 1; DELETE FROM t");
  ASSERT_FALSE(iki) << "the DELETE would otherwise never run, silently";
  EXPECT_EQ(iki.error(), "more than one SQL statement in one prepare: DELETE FROM t");
  EXPECT_TRUE(db.hazirla("SELECT 1; -- yorum\n /* bir daha */ ")) << "blanks and comments after it are fine";
  EXPECT_FALSE(db.hazirla("  -- yalnız yorum"));

  auto d = db.hazirla("INSERT INTO t VALUES (?1)");
  ASSERT_TRUE(d);
  auto aralik = d->bagla(2, "x");
  ASSERT_FALSE(aralik);
  EXPECT_EQ(aralik.error(), "column index out of range");

  ASSERT_TRUE(d->bagla(1, nullptr));
  auto kisit = d->calistir();
  ASSERT_FALSE(kisit);
  EXPECT_EQ(kisit.error(), "NOT NULL constraint failed: t.a");
  EXPECT_EQ(db.son_hata_kodu(), SQLITE_CONSTRAINT_NOTNULL);
  // The failed statement runs again with a new bind.
  ASSERT_TRUE(d->bagla(1, "tamam"));
  ASSERT_TRUE(d->calistir());
  ASSERT_TRUE(d->calistir()) << "and once more after finishing";
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM t WHERE a = 'tamam'"), 2);

  const fs::path klasorsuz = ev_.kok() / "yok" / "x.db";
  auto acilmaz = Baglanti::ac(klasorsuz);
  ASSERT_FALSE(acilmaz);
  EXPECT_EQ(acilmaz.error(), "unable to open database file: " + klasorsuz.string());
  EXPECT_FALSE(Baglanti::ac(ev_.kok() / "yeni.db", SQLITE_OPEN_READONLY)) << "read-only does not create";
  EXPECT_FALSE(fs::exists(ev_.kok() / "yeni.db"));
}

TEST_F(Sqlite, DeyimNesnesiBitinceSonlanir) {
  auto db = ac();
  ASSERT_TRUE(db.calistir("CREATE TABLE t (a); INSERT INTO t VALUES (1), (2), (3)"));
  {
    auto s = db.hazirla("SELECT a FROM t ORDER BY a");
    ASSERT_TRUE(s && s->adim().value_or(false));
    // A statement in the middle of its rows holds the table.
    auto kilitli = db.calistir("DROP TABLE t");
    ASSERT_FALSE(kilitli);
    EXPECT_EQ(kilitli.error(), "database table is locked");

    Deyim tasinan = std::move(*s);
    EXPECT_EQ(s->tutamac(), nullptr);
    EXPECT_EQ(tasinan.tamsayi(0), 1);
    ASSERT_TRUE(tasinan.adim().value_or(false)) << "the moved statement goes on where it was";
    EXPECT_EQ(tasinan.tamsayi(0), 2);

    // Giving a statement object a new statement ends the old one.
    auto yeni = db.hazirla("SELECT 1");
    ASSERT_TRUE(yeni);
    tasinan = std::move(*yeni);
    EXPECT_EQ(sqlite3_next_stmt(db.tutamac(), nullptr), tasinan.tutamac()) << "only the new statement is left";
  }
  EXPECT_EQ(sqlite3_next_stmt(db.tutamac(), nullptr), nullptr);
  EXPECT_TRUE(db.calistir("DROP TABLE t"));
}

TEST_F(Sqlite, TasinanBaglantiAcikKalir) {
  auto ilk = ac();
  ASSERT_TRUE(ilk.calistir("CREATE TABLE t (a); INSERT INTO t VALUES (7)"));
  auto s = ilk.hazirla("SELECT a FROM t");
  ASSERT_TRUE(s);
  Baglanti ikinci = std::move(ilk);
  EXPECT_EQ(ilk.tutamac(), nullptr);
  ASSERT_TRUE(s->adim().value_or(false)) << "moving the connection object does not close it";
  EXPECT_EQ(s->tamsayi(0), 7);
  EXPECT_FALSE(ilk.calistir("SELECT 1")) << "the moved-from object refuses work";
}

TEST_F(Sqlite, IslemOnaysizBitinceGeriAlinir) {
  auto db = ac();
  ASSERT_TRUE(db.calistir("CREATE TABLE t (a)"));
  {
    auto i = Islem::baslat(db);
    ASSERT_TRUE(i);
    ASSERT_TRUE(db.calistir("INSERT INTO t VALUES (1)"));
    EXPECT_TRUE(db.islemde());
  }
  EXPECT_FALSE(db.islemde());
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM t"), 0);
  {
    auto i = Islem::baslat(db, IslemTuru::hemen);
    ASSERT_TRUE(i);
    ASSERT_TRUE(db.calistir("INSERT INTO t VALUES (2)"));
    ASSERT_TRUE(i->onayla());
    EXPECT_FALSE(i->onayla()) << "a transaction commits once";
  }
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM t"), 1);
  auto ic_ice = Islem::baslat(db);
  ASSERT_TRUE(ic_ice);
  auto ikinci = Islem::baslat(db);
  ASSERT_FALSE(ikinci);
  EXPECT_EQ(ikinci.error(), "cannot start a transaction within a transaction");
}

TEST_F(Sqlite, OnaylanamayanIslemAcikKalmaz) {
  auto yazan = ac(0ms);
  ASSERT_TRUE(yazan.calistir("CREATE TABLE t (a); INSERT INTO t VALUES (1)"));
  auto okuyan = ac(0ms);
  {
    auto i = Islem::baslat(yazan, IslemTuru::hemen);
    ASSERT_TRUE(i);
    ASSERT_TRUE(yazan.calistir("INSERT INTO t VALUES (2)"));
    {
      // A reader in the middle of its rows keeps the writer from committing.
      auto s = okuyan.hazirla("SELECT a FROM t");
      ASSERT_TRUE(s && s->adim().value_or(false));
      auto r = i->onayla();
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), "database is locked");
      EXPECT_EQ(yazan.son_hata_kodu() & 0xFF, SQLITE_BUSY);
    }
    EXPECT_TRUE(yazan.islemde()) << "a commit refused on a lock leaves the transaction open...";
  }
  EXPECT_FALSE(yazan.islemde()) << "...until its object ends and rolls it back";
  EXPECT_EQ(sayi(okuyan, "SELECT count(*) FROM t"), 1);
  EXPECT_TRUE(yazan.calistir("INSERT INTO t VALUES (3)")) << "the writer is free again";
  EXPECT_EQ(sayi(okuyan, "SELECT count(*) FROM t"), 2);
}

}  // namespace
}  // namespace tessaravondel_test
