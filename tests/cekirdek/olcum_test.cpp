// The diagnostics log: the line, rotation and the removal of old generations, concurrent
// writers, and reading the end of the log.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <latch>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "cekirdek/mesajlar.hpp"
#include "destek/gecici_ev.hpp"
#include "cekirdek/olcum.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tessaravondel_lib::OlcumGunlugu;

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
void yaz(const fs::path& p, std::string_view s) {
  std::ofstream(p, std::ios::binary) << s;
}
std::vector<std::string> satirlar(const std::string& s) {
  std::vector<std::string> v;
  std::size_t bas = 0;
  for (std::size_t lf; (lf = s.find('\n', bas)) != std::string::npos; bas = lf + 1) v.push_back(s.substr(bas, lf - bas));
  EXPECT_EQ(bas, s.size()) << "the file ends inside a line";
  return v;
}

// A local wall-clock time, as the user's clock shows it.
std::chrono::system_clock::time_point yerel_an(int yil, int ay, int gun, int sa, int dk, int sn, int ms) {
  std::tm t{};
  t.tm_year = yil - 1900;
  t.tm_mon = ay - 1;
  t.tm_mday = gun;
  t.tm_hour = sa;
  t.tm_min = dk;
  t.tm_sec = sn;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

class Olcum : public ::testing::Test {
 protected:
  Olcum() {
    std::string sablon = (fs::temp_directory_path() / "tsvdl-olcum-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    kok_ = sablon;
    klasor_ = kok_ / "logs";
  }
  ~Olcum() override {
    std::error_code ec;
    fs::remove_all(kok_, ec);
  }

  // A writer on this test's folder and clock, as a fresh run of the program would have.
  OlcumGunlugu gunluk() {
    return OlcumGunlugu([this]() -> tessaravondel_lib::Sonuc<fs::path> { return klasor_; }, [this] { return an_; },
                        [this](std::string_view s) {
                          std::lock_guard k(yanki_kilidi_);
                          yankilar_.emplace_back(s);
                        });
  }
  fs::path guncel() const { return klasor_ / "olcum.log"; }
  fs::path nesil(int n) const { return klasor_ / fmt::format("olcum.{}.log", n); }
  void dosya_zamani(const fs::path& p, std::chrono::system_clock::time_point t) {
    fs::last_write_time(p, std::chrono::file_clock::from_sys(t));
  }

  fs::path kok_, klasor_;
  std::chrono::system_clock::time_point an_ = yerel_an(2026, 12, 14, 4, 45, 46, 123);
  std::mutex yanki_kilidi_;
  std::vector<std::string> yankilar_;
};

// --- the line ------------------------------------------------------------------------------------

TEST_F(Olcum, SatirinBicimi) {
  auto g = gunluk();
  g.yaz("ws_sorgu", 12.345, "oturum-1");
  an_ = yerel_an(2027, 1, 2, 23, 5, 9, 7);
  g.yaz("kosullar_kabul", 0, "");
  g.yaz("js_hata", 1.5, "TypeError | ilk\nikinci");
  EXPECT_EQ(oku(guncel()),
            "2026-12-14 04:45:46.123 | ws_sorgu | 12.3 | oturum-1\n"
            "2027-01-02 23:05:09.007 | kosullar_kabul | 0.0 | \n"
            "2027-01-02 23:05:09.007 | js_hata | 1.5 | TypeError | ilk\nikinci\n");
  ASSERT_EQ(yankilar_.size(), 3u);
  EXPECT_EQ(yankilar_[0], "[olcum] 2026-12-14 04:45:46.123 | ws_sorgu | 12.3 | oturum-1\n");
}

TEST(OlcumSuresi, BirOndalikEnYakinCiftteYuvarlanir) {
  const std::pair<double, const char*> durumlar[] = {
      {12.345, "12.3"}, {0.0, "0.0"},  {0.25, "0.2"},  // an exact tie goes to the even digit
      {0.75, "0.8"},    {0.35, "0.3"},                  // 0.35 is a little below its decimal text
      {0.05, "0.1"},    {2.0, "2.0"},  {1234567.89, "1234567.9"}, {-3.25, "-3.2"}, {99.96, "100.0"},
  };
  const auto an = yerel_an(2026, 3, 1, 0, 0, 0, 0);
  for (const auto& [ms, metin] : durumlar) {
    SCOPED_TRACE(ms);
    EXPECT_EQ(tessaravondel_lib::olcum_satiri(an, "x", ms, "d"), fmt::format("2026-03-01 00:00:00.000 | x | {} | d", metin));
  }
}

TEST_F(Olcum, SatirBastanSonaMaskelenir) {
  auto g = gunluk();
  g.yaz("ddl_calistir", 3, "PROD ALTER USER app IDENTIFIED BY \"Gizli 1\"");
  g.yaz("pwd=etiket", 0, "scott/tiger@orcl");
  const auto v = satirlar(oku(guncel()));
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], "2026-12-14 04:45:46.123 | ddl_calistir | 3.0 | PROD ALTER USER app IDENTIFIED BY ***");
  EXPECT_EQ(v[1], "2026-12-14 04:45:46.123 | pwd=*** | 0.0 | scott/***@orcl");
  EXPECT_EQ(yankilar_[1], "[olcum] " + v[1] + "\n");
}

// A detail can carry what a connection or a worksheet held: a key, a quoted password, a
// password changed with PASSWORD, an API key. None of them reaches the file or the echo.
TEST_F(Olcum, DetaydakiSirlarMaskelenir) {
  auto g = gunluk();
  g.yaz("cuzdan", 1, "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkq\nhkiG9w0BAQEF\n-----END PRIVATE KEY-----");
  g.yaz("baglan", 2, "scott/\"ti ger\"@orcl");
  g.yaz("ws_calistir", 3, "password scott Yeni_Sifre1");
  g.yaz("istek", 4, R"({"api_key": "sk9Xq2", "ad": "x"})");
  const std::string icerik = oku(guncel());
  for (const char* sir : {"MIIEvQ", "hkiG9w0", "ti ger", "Yeni_Sifre1", "sk9Xq2"}) {
    EXPECT_EQ(icerik.find(sir), std::string::npos) << sir << " in\n" << icerik;
    for (const auto& y : yankilar_) EXPECT_EQ(y.find(sir), std::string::npos) << sir << " in " << y;
  }
  const auto v = satirlar(icerik);
  // The key's lines go with its body: one line of the log each.
  ASSERT_EQ(v.size(), 4u) << icerik;
  EXPECT_EQ(v[0], "2026-12-14 04:45:46.123 | cuzdan | 1.0 | -----BEGIN PRIVATE KEY-----***-----END PRIVATE KEY-----");
  EXPECT_EQ(v[1], "2026-12-14 04:45:46.123 | baglan | 2.0 | scott/***@orcl");
  EXPECT_EQ(v[2], "2026-12-14 04:45:46.123 | ws_calistir | 3.0 | password scott ***");
  EXPECT_EQ(v[3], R"(2026-12-14 04:45:46.123 | istek | 4.0 | {"api_key": "***", "ad": "x"})");
}

TEST_F(Olcum, KlasorYoksaYalnizcaYankilanir) {
  auto g = gunluk();
  g.yaz([]() -> tessaravondel_lib::Sonuc<fs::path> { return tessaravondel_lib::hata("yok"); }, "a", 1, "b");
  EXPECT_EQ(yankilar_.size(), 1u);
  EXPECT_FALSE(fs::exists(klasor_));

  // A folder that cannot be made (a file stands in its way): nothing written, nothing thrown.
  fs::create_directories(kok_);
  yaz(kok_ / "dosya", "x");
  g.yaz([this]() -> tessaravondel_lib::Sonuc<fs::path> { return kok_ / "dosya" / "logs"; }, "a", 1, "b");
  EXPECT_EQ(yankilar_.size(), 2u);
  EXPECT_EQ(oku(kok_ / "dosya"), "x");

  // The folder and the file come into being with the first entry that can be written.
  g.yaz("a", 1, "b");
  EXPECT_EQ(satirlar(oku(guncel())).size(), 1u);
}

// --- rotation ------------------------------------------------------------------------------------

TEST_F(Olcum, BesMibBirEksikDondurulmez) {
  fs::create_directories(klasor_);
  const std::string eski(5'242'879, 'x');
  yaz(guncel(), eski);
  auto g = gunluk();
  g.yaz("a", 1, "b");
  EXPECT_FALSE(fs::exists(nesil(1)));
  EXPECT_EQ(oku(guncel()), eski + "2026-12-14 04:45:46.123 | a | 1.0 | b\n");
}

TEST_F(Olcum, BesMibteDondurulur) {
  fs::create_directories(klasor_);
  const std::string eski(5'242'880, 'x');
  yaz(guncel(), eski);
  auto g = gunluk();
  g.yaz("a", 1, "b");
  EXPECT_EQ(oku(nesil(1)), eski);
  EXPECT_EQ(oku(guncel()), "2026-12-14 04:45:46.123 | a | 1.0 | b\n");
  EXPECT_FALSE(fs::exists(nesil(2)));
}

TEST_F(Olcum, UcNesilKayar) {
  fs::create_directories(klasor_);
  const std::string g0 = "g0" + std::string(5'242'880, '0');
  yaz(guncel(), g0);
  yaz(nesil(1), "g1");
  yaz(nesil(2), "g2");
  yaz(nesil(3), "g3");
  auto g = gunluk();
  g.yaz("a", 1, "b");
  EXPECT_EQ(oku(nesil(1)), g0);
  EXPECT_EQ(oku(nesil(2)), "g1");
  EXPECT_EQ(oku(nesil(3)), "g2");
  EXPECT_FALSE(fs::exists(klasor_ / "olcum.4.log"));
  EXPECT_EQ(satirlar(oku(guncel())).size(), 1u);
}

// --- old generations -------------------------------------------------------------------------

TEST_F(Olcum, DoksanGunlukTemizlikCalismaBasinaBirKez) {
  fs::create_directories(klasor_);
  for (int n = 1; n <= 3; ++n) yaz(nesil(n), "g");
  dosya_zamani(nesil(1), an_ - 91 * 24h);
  dosya_zamani(nesil(2), an_ - 7'776'000s);  // exactly the limit: kept
  dosya_zamani(nesil(3), an_ + 24h);         // in the future: kept

  auto g = gunluk();
  // An entry that cannot find its folder does not use up the clean-up of this run.
  g.yaz([]() -> tessaravondel_lib::Sonuc<fs::path> { return tessaravondel_lib::hata("yok"); }, "a", 0, "");
  EXPECT_TRUE(fs::exists(nesil(1)));

  g.yaz("a", 0, "");
  EXPECT_FALSE(fs::exists(nesil(1)));
  EXPECT_TRUE(fs::exists(nesil(2)));
  EXPECT_TRUE(fs::exists(nesil(3)));

  // Later entries of the same run leave generations alone, however old they have become.
  dosya_zamani(nesil(2), an_ - 91 * 24h);
  g.yaz("a", 0, "");
  EXPECT_TRUE(fs::exists(nesil(2)));

  // The next run removes it at its first entry.
  auto sonraki = gunluk();
  sonraki.yaz("a", 0, "");
  EXPECT_FALSE(fs::exists(nesil(2)));
  EXPECT_TRUE(fs::exists(nesil(3)));
}

// --- concurrent writers --------------------------------------------------------------------------

TEST_F(Olcum, OnAltiIsParcacigiYalnizcaButunSatirlarYazar) {
  constexpr int IS = 16, SATIR = 100;  // long lines, but under the rotation limit in all
  auto g = gunluk();
  std::vector<std::thread> isler;
  for (int i = 0; i < IS; ++i)
    isler.emplace_back([&g, i] {
      for (int j = 0; j < SATIR; ++j) g.yaz(fmt::format("is_{}", i), j, fmt::format("{}:{}:{}", i, j, std::string(2000, 'a' + i)));
    });
  for (auto& t : isler) t.join();

  std::set<std::pair<int, int>> gorulen;
  for (const auto& s : satirlar(oku(guncel()))) {
    int i = -1, j = -1;
    const auto ayrac = s.rfind(" | ");
    ASSERT_NE(ayrac, std::string::npos) << s.substr(0, 80);
    ASSERT_EQ(std::sscanf(s.c_str() + ayrac + 3, "%d:%d:", &i, &j), 2) << s.substr(0, 80);
    ASSERT_TRUE(i >= 0 && i < IS);
    EXPECT_EQ(s, fmt::format("2026-12-14 04:45:46.123 | is_{} | {}.0 | {}:{}:{}", i, j, i, j, std::string(2000, 'a' + i)));
    EXPECT_TRUE(gorulen.emplace(i, j).second);
  }
  EXPECT_EQ(gorulen.size(), static_cast<std::size_t>(IS * SATIR));
}

// Writers that all find the file at the limit at once: one rotates, the rest append to the new
// file; no generation is lost and none is made of a single line. Several rounds, each with all
// writers released together, so that writers without a common lock would be caught.
TEST_F(Olcum, EsZamanliDondurmeNesilKaybetmez) {
  constexpr int IS = 16;
  fs::create_directories(klasor_);
  for (int tur = 0; tur < 30; ++tur) {
    SCOPED_TRACE(tur);
    for (int n = 1; n <= 3; ++n) fs::remove(nesil(n));
    yaz(guncel(), "");
    fs::resize_file(guncel(), 5'242'880);
    yaz(nesil(1), "g1");
    auto g = gunluk();
    std::latch basla(IS);
    std::vector<std::thread> isler;
    for (int i = 0; i < IS; ++i)
      isler.emplace_back([&] {
        basla.arrive_and_wait();
        g.yaz("e", 0, "d");
      });
    for (auto& t : isler) t.join();
    ASSERT_EQ(fs::file_size(nesil(1)), 5'242'880u);
    ASSERT_EQ(oku(nesil(2)), "g1");
    ASSERT_FALSE(fs::exists(nesil(3)));
    ASSERT_EQ(satirlar(oku(guncel())).size(), static_cast<std::size_t>(IS));
  }
}

// --- reading the end of the log ------------------------------------------------------------------

class LogOku : public Olcum {
 protected:
  ~LogOku() override { tessaravondel_lib::DIL_TURKCE = false; }
  tessaravondel_lib::Sonuc<tessaravondel_lib::Json> oku_(std::optional<std::size_t> n) {
    return tessaravondel_lib::log_satirlari_oku(klasor_, n);
  }
};

TEST_F(LogOku, DosyaYoksaTekSatirIleti) {
  auto r = oku_(std::nullopt);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (tessaravondel_lib::Json{{"yol", guncel().string()}, {"satirlar", {"(no log file yet)"}}}));
  tessaravondel_lib::DIL_TURKCE = true;
  EXPECT_EQ((*oku_(0))["satirlar"], tessaravondel_lib::Json({"(log dosyası henüz yok)"}));
}

TEST_F(LogOku, UcMibDosyadaSonIkiMibOkunurIlkKesikSatirAtilir) {
  fs::create_directories(klasor_);
  // 100-byte lines; the file is 3 MiB and a bit, so the 2 MiB window starts inside a line.
  constexpr std::size_t SATIR = 31458;
  std::string icerik;
  auto satir = [](std::size_t i) { return fmt::format("{:07} {}", i, std::string(91, 'y')); };
  for (std::size_t i = 0; i < SATIR; ++i) icerik += satir(i) + "\n";
  ASSERT_EQ(icerik.size(), 3'145'800u);
  yaz(guncel(), icerik);
  // Window start: 3,145,800 - 2,097,152 = 1,048,648, inside line 10486 (which begins at 1,048,600).

  auto hepsi = oku_(1'000'000);
  ASSERT_TRUE(hepsi) << hepsi.error();
  const auto& v = (*hepsi)["satirlar"];
  ASSERT_EQ(v.size(), SATIR - 10487);
  EXPECT_EQ(v.front(), satir(10487));
  EXPECT_EQ(v.back(), satir(SATIR - 1));

  auto varsayilan = oku_(std::nullopt);
  ASSERT_EQ((*varsayilan)["satirlar"].size(), 500u);
  EXPECT_EQ((*varsayilan)["satirlar"].front(), satir(SATIR - 500));
  EXPECT_EQ((*varsayilan)["yol"], guncel().string());

  EXPECT_EQ((*oku_(0))["satirlar"], tessaravondel_lib::Json::array());
  EXPECT_EQ((*oku_(2))["satirlar"], tessaravondel_lib::Json({satir(SATIR - 2), satir(SATIR - 1)}));
}

TEST_F(LogOku, KucukDosyaBastanOkunurSatirSonlariVeGecersizUtf8) {
  fs::create_directories(klasor_);
  yaz(guncel(), "ilk\r\nb\xff" "c\n\nson\xe2\x82");
  auto r = oku_(std::nullopt);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["satirlar"], tessaravondel_lib::Json({"ilk", "b\uFFFDc", "", "son\uFFFD"}));
  yaz(guncel(), "a\nb\n");
  EXPECT_EQ((*oku_(std::nullopt))["satirlar"], tessaravondel_lib::Json({"a", "b"}));
  yaz(guncel(), "");
  EXPECT_EQ((*oku_(std::nullopt))["satirlar"], tessaravondel_lib::Json::array());
}

TEST_F(LogOku, OkunamayanDosyaSistemHatasiVerir) {
  // A folder in the file's place opens but cannot be read.
  fs::create_directories(guncel());
  auto r = oku_(std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Is a directory (os error 21)");
}

}  // namespace
}  // namespace tessaravondel_test
