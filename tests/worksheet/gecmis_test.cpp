// The query history in gecmis.db of a temporary data folder: what a run leaves, how the list
// finds it, the per-connection cap, clearing, masking of passwords, and what a broken file does
// to the writers (nothing) and to the commands (their error).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/sqlite.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/veri_dizini.hpp"
#include "kabuk/yapilandirma.hpp"
#include "worksheet/gecmis.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::gecmis;
namespace fs = std::filesystem;

class Gecmis : public ::testing::Test {
 protected:
  const cerceve::Uygulama& app() { return u_.uygulama; }
  fs::path dizin() { return veri_dizini(app()).value(); }
  fs::path dosya() { return dizin() / "gecmis.db"; }

  std::vector<GecmisKaydi> liste(std::string_view baglanti, std::optional<std::string_view> aranan = std::nullopt) {
    auto r = gecmis_kayitlari(app(), baglanti, aranan);
    if (!r) {
      ADD_FAILURE() << r.error();
      return {};
    }
    return std::move(*r);
  }
  std::vector<std::string> sqller(std::string_view baglanti, std::optional<std::string_view> aranan = std::nullopt) {
    std::vector<std::string> s;
    for (auto& k : liste(baglanti, aranan)) s.push_back(k.sql_metin);
    return s;
  }
  sqlite::Baglanti db() {
    auto b = sqlite::Baglanti::ac(dosya());
    if (!b) ADD_FAILURE() << b.error();
    return std::move(*b);
  }
  std::int64_t sayi(std::string_view sql) {
    auto b = db();
    auto d = b.hazirla(sql);
    if (!d || !d->adim().value_or(false)) {
      ADD_FAILURE() << sql;
      return -1;
    }
    return d->tamsayi(0);
  }
  // Rows of a connection written straight into the file in one transaction, the way the
  // history would have grown over many runs ("<onek>1" ... "<onek>n").
  void doldur(std::string_view baglanti, int n, std::string_view onek) {
    ASSERT_TRUE(gecmis_temizle(app(), "\x01yok"));  // the file and its table come into being
    auto b = db();
    auto i = sqlite::Islem::baslat(b);
    ASSERT_TRUE(i);
    auto d = b.hazirla("INSERT INTO gecmis (baglanti, sql_metin, sure_ms) VALUES (?1, ?2, 1)");
    ASSERT_TRUE(d);
    for (int k = 1; k <= n; ++k) {
      ASSERT_TRUE(d->hepsini_bagla(baglanti, std::string(onek) + std::to_string(k)));
      ASSERT_TRUE(d->calistir());
    }
    ASSERT_TRUE(i->onayla());
  }

  GeciciEv ev_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
};

TEST_F(Gecmis, EklenenlerEnYenisiOndeListelenir) {
  EXPECT_FALSE(fs::exists(dizin())) << "nothing exists before the first run";
  gecmis_ekle(app(), "DEV", "SELECT 1 FROM dual", 12.5, "basarili", std::nullopt);
  gecmis_ekle(app(), "TEST", "SELECT 2 FROM dual", 3, "basarili", std::nullopt);
  gecmis_kaydet(app(), "DEV", "SELECT * FROM yok", 0, "ORA-00942: table or view does not exist");
  ASSERT_TRUE(fs::is_regular_file(dosya())) << "the folder and the file are made on demand";

  const auto k = liste("DEV");
  ASSERT_EQ(k.size(), 2u) << "only the connection's own rows";
  EXPECT_EQ(k[0].sql_metin, "SELECT * FROM yok");
  EXPECT_EQ(k[0].durum, "hata");
  EXPECT_EQ(k[0].hata, std::optional<std::string>("ORA-00942: table or view does not exist"));
  EXPECT_EQ(k[0].sure_ms, 0.0);
  EXPECT_EQ(k[1].sql_metin, "SELECT 1 FROM dual");
  EXPECT_EQ(k[1].durum, "basarili");
  EXPECT_EQ(k[1].hata, std::nullopt);
  EXPECT_EQ(k[1].sure_ms, 12.5);
  EXPECT_GT(k[0].id, k[1].id);
  const std::regex zaman(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  for (auto& g : k) EXPECT_TRUE(std::regex_match(g.zaman, zaman)) << g.zaman;

  // The reply: members in the record's order, compact.
  auto metin = gecmis_listesi_metni(app(), "DEV", std::nullopt);
  ASSERT_TRUE(metin) << metin.error();
  EXPECT_EQ(*metin, "[{\"id\":" + std::to_string(k[0].id) +
                        ",\"sql_metin\":\"SELECT * FROM yok\",\"sure_ms\":0.0,\"zaman\":\"" + k[0].zaman +
                        "\",\"durum\":\"hata\",\"hata\":\"ORA-00942: table or view does not exist\"},{\"id\":" +
                        std::to_string(k[1].id) + ",\"sql_metin\":\"SELECT 1 FROM dual\",\"sure_ms\":12.5,\"zaman\":\"" +
                        k[1].zaman + "\",\"durum\":\"basarili\",\"hata\":null}]");
  auto deger = gecmis_listesi(app(), "DEV", std::nullopt);
  ASSERT_TRUE(deger);
  EXPECT_EQ(*deger, tessaravondel_lib::Json::parse(*metin));
  EXPECT_EQ(gecmis_listesi_metni(app(), "YOK", std::nullopt), Sonuc<std::string>("[]"));
}

TEST_F(Gecmis, AramaMetniHarfiyenAranir) {
  for (const char* s : {"SELECT 50% FROM t", "select 50 from t", "a_b", "axb", "yol\\dosya", "yoldosya", "İzmir",
                        "izmir", "Izmir"})
    gecmis_ekle(app(), "DEV", s, 1, "basarili", std::nullopt);
  gecmis_ekle(app(), "TEST", "SELECT 50% FROM baska", 1, "basarili", std::nullopt);

  struct Durum {
    std::optional<std::string_view> aranan;
    std::set<std::string> bulunan;
  };
  const std::set<std::string> hepsi{"SELECT 50% FROM t", "select 50 from t", "a_b", "axb", "yol\\dosya",
                                    "yoldosya", "İzmir", "izmir", "Izmir"};
  const Durum durumlar[] = {
      {"50%", {"SELECT 50% FROM t"}},
      {"%", {"SELECT 50% FROM t"}},
      {"a_b", {"a_b"}},
      {"_", {"a_b"}},
      {"\\", {"yol\\dosya"}},
      {"l\\d", {"yol\\dosya"}},
      {"SELECT", {"SELECT 50% FROM t", "select 50 from t"}},
      {"İ", {"İzmir"}},  // only ASCII letters fold
      {"iZMİR", {}},
      {"zmir", {"İzmir", "izmir", "Izmir"}},
      {std::nullopt, hepsi},
      {"", hepsi},
  };
  for (const auto& d : durumlar) {
    const auto s = sqller("DEV", d.aranan);
    EXPECT_EQ(std::set<std::string>(s.begin(), s.end()), d.bulunan) << (d.aranan ? *d.aranan : "<none>");
  }
}

TEST_F(Gecmis, ListeEnYeni200Satir) {
  doldur("DEV", 205, "q");
  const auto s = sqller("DEV");
  ASSERT_EQ(s.size(), 200u);
  EXPECT_EQ(s.front(), "q205");
  EXPECT_EQ(s.back(), "q6");
}

TEST_F(Gecmis, BaglantiBasinaEnYeni1000SatirKalir) {
  doldur("DEV", 1000, "q");
  doldur("TEST", 1200, "t");
  gecmis_ekle(app(), "DEV", "son", 1, "basarili", std::nullopt);  // the 1001st
  EXPECT_EQ(sayi("SELECT count(*) FROM gecmis WHERE baglanti = 'DEV'"), 1000);
  EXPECT_EQ(sayi("SELECT count(*) FROM gecmis WHERE baglanti = 'DEV' AND sql_metin = 'q1'"), 0) << "the oldest went";
  EXPECT_EQ(sayi("SELECT count(*) FROM gecmis WHERE baglanti = 'DEV' AND sql_metin = 'q2'"), 1);
  EXPECT_EQ(sqller("DEV").front(), "son");
  EXPECT_EQ(sayi("SELECT count(*) FROM gecmis WHERE baglanti = 'TEST'"), 1200) << "other connections are untouched";

  gecmis_kaydet(app(), "DEV", "bir daha", 0, "ORA-00900: invalid SQL statement");
  EXPECT_EQ(sayi("SELECT count(*) FROM gecmis WHERE baglanti = 'DEV'"), 1000);
  EXPECT_EQ(sayi("SELECT count(*) FROM gecmis WHERE baglanti = 'DEV' AND sql_metin = 'q2'"), 0);
}

TEST_F(Gecmis, TemizleYalnizBaglantininSatirlariniSiler) {
  gecmis_ekle(app(), "DEV", "a", 1, "basarili", std::nullopt);
  gecmis_ekle(app(), "DEV", "b", 1, "basarili", std::nullopt);
  gecmis_ekle(app(), "TEST", "c", 1, "basarili", std::nullopt);
  ASSERT_TRUE(gecmis_temizle(app(), "DEV"));
  EXPECT_TRUE(liste("DEV").empty());
  EXPECT_EQ(sqller("TEST"), std::vector<std::string>{"c"});
  EXPECT_TRUE(gecmis_temizle(app(), "DEV")) << "clearing a connection without rows succeeds";
  EXPECT_TRUE(gecmis_temizle(app(), "HIC")) << "also one never seen";
}

TEST_F(Gecmis, BasarisizCalismaninDurumuVeHataSatiri) {
  const std::string uzun(600, 'x');
  std::string uzun_harf;
  for (int i = 0; i < 600; ++i) uzun_harf += "ş";
  std::string harf_500;
  for (int i = 0; i < 500; ++i) harf_500 += "ş";
  struct Durum {
    std::string hata, durum, saklanan;
  };
  const Durum durumlar[] = {
      {"ORA-01013: user requested cancel of current operation", "iptal",
       "ORA-01013: user requested cancel of current operation"},
      {"ORA-00942: table or view does not exist\nHelp: https://docs.oracle.com/error-help/db/ora-00942/", "hata",
       "ORA-00942: table or view does not exist"},
      {"ORA-00001: unique constraint violated\r\nikinci satır", "hata", "ORA-00001: unique constraint violated"},
      {"ORA-03113: end-of-file\nORA-01013: user requested cancel", "iptal", "ORA-03113: end-of-file"},
      {"ORA-00904: \"X\": invalid identifier\x1f" "7", "hata", "ORA-00904: \"X\": invalid identifier\x1f" "7"},
      {"satır sonu\r", "hata", "satır sonu\r"},
      {"", "hata", ""},
      {uzun, "hata", std::string(500, 'x')},
      {uzun_harf, "hata", harf_500},  // characters, not bytes
      {"ORA-01935: CREATE USER u IDENTIFIED BY gizli: hata", "hata", "ORA-01935: CREATE USER u IDENTIFIED BY '***' hata"},
  };
  for (const auto& d : durumlar) {
    ASSERT_TRUE(gecmis_temizle(app(), "DEV"));
    gecmis_kaydet(app(), "DEV", "SELECT 1", 0, d.hata);
    const auto k = liste("DEV");
    ASSERT_EQ(k.size(), 1u) << d.hata;
    EXPECT_EQ(k[0].durum, d.durum) << d.hata;
    EXPECT_EQ(k[0].hata, std::optional<std::string>(d.saklanan)) << d.hata;
    EXPECT_EQ(k[0].sure_ms, 0.0);
  }
}

TEST_F(Gecmis, SifreMaskelenir) {
  struct Durum {
    std::string_view girdi, beklenen;
  };
  const Durum durumlar[] = {
      {"CREATE USER u IDENTIFIED BY secret", "CREATE USER u IDENTIFIED BY '***'"},
      {"Create User u Identified By Pw Default Tablespace users",
       "Create User u Identified By '***' Default Tablespace users"},
      {"create user u identified by \"pa ss\" default tablespace users",
       "create user u identified by '***' default tablespace users"},
      {"alter user u identified by 'pa ss';", "alter user u identified by '***';"},
      {"ALTER USER u IDENTIFIED BY pw;", "ALTER USER u IDENTIFIED BY '***';"},
      {"GRANT CONNECT TO a IDENTIFIED BY p1, b IDENTIFIED BY p2", "GRANT CONNECT TO a IDENTIFIED BY '***', b IDENTIFIED BY '***'"},
      {"x(identified by pw)y", "x(identified by '***')y"},
      // White space of any kind and amount between the words and after them.
      {"IDENTIFIED  BY pw", "IDENTIFIED  BY '***'"},
      {"CREATE USER u IDENTIFIED\n\tBY\r\n  pw\nDEFAULT TABLESPACE t", "CREATE USER u IDENTIFIED\n\tBY\r\n  '***'\nDEFAULT TABLESPACE t"},
      {"identified by\u00a0pw\u3000sonra", "identified by\u00a0'***'\u3000sonra"},
      {"identified\u2003by pw", "identified\u2003by '***'"},
      // Nothing to mask.
      {"identified by", "identified by"},
      {"identified by   ", "identified by   "},
      {"identified by;", "identified by;"},
      {"f(identified by )", "f(identified by )"},
      {"identifiedby pw", "identifiedby pw"},
      {"ALTER USER u IDENTIFIED EXTERNALLY", "ALTER USER u IDENTIFIED EXTERNALLY"},
      {"SELECT 'identified' FROM dual", "SELECT 'identified' FROM dual"},
      // Quotes that never close hide everything after them.
      {"identified by 'abc def", "identified by '***'"},
      {"identified by \"abc\ndef;", "identified by '***'"},
      // The stored hash form, and a password that is the word itself.
      {"CREATE USER u IDENTIFIED BY VALUES 'S:1234;T:5678'", "CREATE USER u IDENTIFIED BY VALUES '***'"},
      {"create user u identified by values\n'S:12'", "create user u identified by values\n'***'"},
      {"create user u identified by values", "create user u identified by '***'"},
      {"create user u identified by values account lock", "create user u identified by '***' account lock"},
      // The old password of a change.
      {"ALTER USER x IDENTIFIED BY yeni REPLACE eski", "ALTER USER x IDENTIFIED BY '***' REPLACE '***'"},
      {"alter user x identified by \"y n\"\nreplace \"e s\";", "alter user x identified by '***'\nreplace '***';"},
      {"alter user x identified by \"y\"replace'e'", "alter user x identified by '***'replace'***'"},
      {"alter user x identified by y replace", "alter user x identified by '***' replace"},
      {"alter user x identified by y replacement", "alter user x identified by '***' replacement"},
      // The keywords are whole words: an identifier character on either side makes a name of
      // them, and other letters are left as they are.
      {"xidentified by pw", "xidentified by pw"},
      {"a_identified by pw; ğidentified by pw2", "a_identified by pw; ğidentified by pw2"},
      {"identified bypw", "identified bypw"},
      {"identified by_x 'y'", "identified by_x 'y'"},
      {"(identified by pw)", "(identified by '***')"},
      {"CREATE USER u IDENTIFIED BY VALUESxyz", "CREATE USER u IDENTIFIED BY '***'"},
      {"create user u identified by valuesx 'S:12'", "create user u identified by '***' 'S:12'"},
      {"create user u identified by values'S:12'", "create user u identified by values'***'"},
      {"alter user x identified by y replace_x 'z'", "alter user x identified by '***' replace_x 'z'"},
      // A quote left open in one statement and closed by a quote of a later one: the later
      // statement's password is masked too, whichever way the quotes pair.
      {"alter user a identified by 'p1;\nalter user b identified by 'p2';",
       "alter user a identified by '***';"},
      {"alter user a identified by \"p1;\nselect 1 from dual;\nalter user b identified by \"p2\" account lock",
       "alter user a identified by '***' account lock"},
      {"alter user a identified by \"x;y\" replace 'o;\nalter user b identified by 'p2'",
       "alter user a identified by '***' replace '***'"},
      // A quoted password may hold a ";" of its own; what follows its closing quote stays.
      {"alter user a identified by \"p;q\"; select 'z' from dual", "alter user a identified by '***'; select 'z' from dual"},
      {"CREATE USER ğ IDENTIFIED BY şifre_ğ DEFAULT", "CREATE USER ğ IDENTIFIED BY '***' DEFAULT"},
      {"CREATE DATABASE LINK l CONNECT TO u IDENTIFIED BY \"p\" USING 'uzak'",
       "CREATE DATABASE LINK l CONNECT TO u IDENTIFIED BY '***' USING 'uzak'"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(gecmis_sifre_maskele(d.girdi), d.beklenen) << d.girdi;

  // What reaches the file is masked, statement and error alike.
  gecmis_ekle(app(), "DEV", "ALTER USER x IDENTIFIED BY yeni REPLACE eski", 2, "hata",
              "ORA-28007: IDENTIFIED BY yeni cannot be reused");
  auto b = db();
  auto s = b.hazirla("SELECT sql_metin || '|' || hata FROM gecmis");
  ASSERT_TRUE(s && s->adim().value_or(false));
  EXPECT_EQ(s->metin(0), "ALTER USER x IDENTIFIED BY '***' REPLACE '***'|ORA-28007: IDENTIFIED BY '***' cannot be reused");
}

// Credentials typed into a worksheet in connect or URL form never reach the file in clear, and
// the IDENTIFIED BY form keeps its own output.
TEST_F(Gecmis, BaglantiVeUrlParolalariMaskelenir) {
  const struct {
    const char* girdi;
    const char* beklenen;
  } durumlar[] = {
      {"CONNECT scott/tiger@orcl", "CONNECT scott/***@orcl"},
      {"-- hr/Gizli_1@//db:1521/svc\nSELECT 1 FROM dual", "-- hr/***@//db:1521/svc\nSELECT 1 FROM dual"},
      {"SELECT httpuritype('https://ali:s3cr3t@ornek.com/a').getclob() FROM dual",
       "SELECT httpuritype('https://***@ornek.com/a').getclob() FROM dual"},
      {"ALTER USER x IDENTIFIED BY yeni", "ALTER USER x IDENTIFIED BY '***'"},
      {"SELECT a/b FROM t", "SELECT a/b FROM t"},
  };
  for (const auto& d : durumlar) gecmis_ekle(app(), "DEV", d.girdi, 1, "basarili", std::nullopt);
  gecmis_ekle(app(), "DEV", "SELECT 1", 1, "hata", "ORA-12154: u/p4ss@yok could not be resolved");
  auto b = db();
  auto s = b.hazirla("SELECT sql_metin, hata FROM gecmis ORDER BY id");
  ASSERT_TRUE(s);
  for (const auto& d : durumlar) {
    ASSERT_TRUE(s->adim().value_or(false));
    EXPECT_EQ(s->metin(0), d.beklenen) << d.girdi;
  }
  ASSERT_TRUE(s->adim().value_or(false));
  EXPECT_EQ(s->metin(1), "ORA-12154: u/***@yok could not be resolved");
}

TEST_F(Gecmis, EskiTabloGocEder) {
  fs::create_directories(dizin());
  {
    auto b = db();
    ASSERT_TRUE(b.calistir(
        "CREATE TABLE gecmis (id INTEGER PRIMARY KEY AUTOINCREMENT, baglanti TEXT NOT NULL, sql_metin TEXT NOT NULL,"
        " sure_ms REAL NOT NULL, zaman TEXT NOT NULL DEFAULT (datetime('now', 'localtime')));"
        "INSERT INTO gecmis (baglanti, sql_metin, sure_ms, zaman) VALUES ('DEV', 'eski', 4, '2020-01-02 03:04:05')"));
  }
  const auto k = liste("DEV");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0], (GecmisKaydi{.id = 1, .sql_metin = "eski", .sure_ms = 4.0, .zaman = "2020-01-02 03:04:05",
                               .durum = "basarili", .hata = std::nullopt}));
  gecmis_kaydet(app(), "DEV", "yeni", 0, "ORA-01013: iptal");
  const auto s = liste("DEV");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].durum, "iptal");
  EXPECT_EQ(s[1].sql_metin, "eski");
}

TEST_F(Gecmis, OkunamayanSatirAtlanir) {
  doldur("DEV", 1, "iyi");
  {
    auto b = db();
    ASSERT_TRUE(b.calistir(
        "INSERT INTO gecmis (baglanti, sql_metin, sure_ms) VALUES ('DEV', X'414243', 1);"
        "INSERT INTO gecmis (baglanti, sql_metin, sure_ms) VALUES ('DEV', 'sure metin', 'uzun');"
        "INSERT INTO gecmis (baglanti, sql_metin, sure_ms) VALUES ('DEV', CAST(X'C328' AS TEXT), 1);"
        "INSERT INTO gecmis (baglanti, sql_metin, sure_ms, hata) VALUES ('DEV', 'hata blob', 1, X'00');"
        "INSERT INTO gecmis (baglanti, sql_metin, sure_ms) VALUES ('DEV', 'tamsayi sure', 7)"));
  }
  const auto k = liste("DEV");
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0].sql_metin, "tamsayi sure");
  EXPECT_EQ(k[0].sure_ms, 7.0);
  EXPECT_EQ(k[1].sql_metin, "iyi1");
}

TEST_F(Gecmis, AcilamayanDosya) {
  fs::create_directories(dosya());  // a folder where the file belongs
  gecmis_ekle(app(), "DEV", "SELECT 1", 1, "basarili", std::nullopt);
  gecmis_kaydet(app(), "DEV", "SELECT 1", 0, "ORA-00942");
  EXPECT_TRUE(fs::is_directory(dosya())) << "the writers return quietly and leave it alone";
  const std::string beklenen = "unable to open database file: " + dosya().string();
  auto l = gecmis_listesi(app(), "DEV", std::nullopt);
  ASSERT_FALSE(l);
  EXPECT_EQ(l.error(), beklenen);
  auto t = gecmis_temizle(app(), "DEV");
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error(), beklenen);
}

TEST_F(Gecmis, VeriKlasoruYoksaHataKomutlara) {
  // A file where the data folder belongs.
  fs::create_directories(dizin().parent_path());
  std::ofstream(dizin()) << "dosya";
  gecmis_ekle(app(), "DEV", "SELECT 1", 1, "basarili", std::nullopt);
  auto l = gecmis_listesi_metni(app(), "DEV", std::nullopt);
  ASSERT_FALSE(l);
  EXPECT_TRUE(l.error().starts_with(dizin().string() + ": ")) << l.error();
  fs::remove(dizin());

  // No data folder at all from the platform: its message.
  u_.ic->veri_dizini_hatasi = "yok";
  const auto beklenen = veri_dizini(app());
  ASSERT_FALSE(beklenen);
  gecmis_kaydet(app(), "DEV", "SELECT 1", 0, "ORA-00942");
  auto t = gecmis_temizle(app(), "DEV");
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error(), beklenen.error());
  u_.ic->veri_dizini_hatasi.reset();
  EXPECT_TRUE(liste("DEV").empty()) << "nothing was written meanwhile";
}

TEST_F(Gecmis, EsZamanliYazanlarSatirKaybetmez) {
  constexpr int IS_PARCACIGI = 4, SATIR = 25;
  std::vector<std::thread> t;
  for (int p = 0; p < IS_PARCACIGI; ++p)
    t.emplace_back([&, p] {
      for (int i = 0; i < SATIR; ++i)
        gecmis_ekle(app(), "DEV", fmt::format("{}-{}", p, i), 1, "basarili", std::nullopt);
    });
  for (auto& x : t) x.join();
  EXPECT_EQ(sayi("SELECT count(*) FROM gecmis WHERE baglanti = 'DEV'"), IS_PARCACIGI * SATIR)
      << "writers that overlap wait for each other's lock instead of dropping rows";
}

}  // namespace
}  // namespace tessaravondel_test
