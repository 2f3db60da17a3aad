// The export's file writers when the disk refuses to take more (a file size limit stands in for
// a full disk: the write fails with EFBIG as it would with ENOSPC): each gives back the failure
// and leaves neither its ".part" nor a part of a file it did not complete, nor a changed file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "destek/gecici_ev.hpp"
#include "export/bolmeli_yazici.hpp"
#include "export/kosu_gunlugu.hpp"
#include "export/kosu_sonu.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> dosyalar(const fs::path& d) {
  std::vector<std::string> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(d, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (!it->is_directory()) r.push_back(it->path().lexically_relative(d).generic_string());
  std::sort(r.begin(), r.end());
  return r;
}

// Files of this process grow to at most `bayt` while the test runs; SIGXFSZ is ignored so that
// the write fails instead of the process.
class KosuArtiklari : public ::testing::Test {
 protected:
  void SetUp() override {
    ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &eski_), 0);
  }
  void TearDown() override { ::setrlimit(RLIMIT_FSIZE, &eski_); }
  void sinirla(rlim_t bayt) {
    rlimit r = eski_;
    r.rlim_cur = bayt;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &r), 0);
  }
  void sinirsiz() { ::setrlimit(RLIMIT_FSIZE, &eski_); }

  GeciciEv ev_;
  fs::path dizin_ = ev_.kok() / "kosu";
  rlimit eski_{};
};

// INSERT statements of 100 bytes each, `adet` of them in one text.
std::string insertler(std::size_t adet) {
  const std::string deyim = "INSERT INTO T VALUES ('" + std::string(74, 'x') + "');\n";
  std::string m;
  m.reserve(adet * deyim.size());
  for (std::size_t i = 0; i < adet; ++i) m += deyim;
  return m;
}

TEST_F(KosuArtiklari, BolmeliYaziciYarimBirakmaz) {
  struct Durum {
    const char* ad;
    bool bolunebilir;
    std::vector<std::string> parcalar;
  };
  const std::string mib = insertler(1048576 / 100);
  // A statement longer than a part goes into a part of its own, past the limit.
  const std::string uzun = "INSERT INTO T VALUES ('" + std::string(3 * 1048576, 'y') + "');\n";
  const Durum durumlar[] = {
      {"one file past the limit", false, {mib, mib, mib}},
      {"a few bytes past the limit", false, {insertler(20972), insertler(1)}},
      {"the first part completed, the second past the limit", true, {mib, insertler(5000), uzun}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    fs::remove_all(dizin_);
    CiktiAyar c;
    c.bolmeMb = 1;
    sinirla(2 * 1048576 + 100);
    auto y = bolmeli_yazici_ac(dizin_ / "HR.T.sql", c, d.bolunebilir);
    ASSERT_TRUE(y) << y.error();
    bool hata = false;
    for (const auto& p : d.parcalar)
      if (!bolmeli_yaz(*y, p)) {
        hata = true;
        break;
      }
    if (hata) {
      // The job gives up: the writer is dropped on the way out.
      { auto birakilan = std::move(*y); }
    } else {
      auto r = bolmeli_bitir(std::move(*y));
      EXPECT_FALSE(r) << "the last bytes did not fit";
    }
    sinirsiz();
    EXPECT_EQ(dosyalar(dizin_), std::vector<std::string>{}) << "nothing of the file, no part of it";
  }
}

TEST_F(KosuArtiklari, GunlukVeYuklemeBetigiYazilamazsa) {
  fs::create_directories(dizin_);
  KosuGunlugu eski;
  eski.baglanti = "DEV";
  eski.baslangic = "2026-01-02 03:04:05";
  eski.toplam = 3;
  eski.ayarlar = Json::object();
  ASSERT_TRUE(kosu_gunlugu_yaz(dizin_, eski));
  const std::string eski_gunluk = oku(dizin_ / "_kosu.json");
  std::ofstream(dizin_ / YUKLEME_BETIGI) << "-- eski\n";

  // A log and a load script past the limit: each fails and leaves the earlier file as it was.
  KosuGunlugu buyuk = eski;
  YuklemeGrubu grup{3, {}};
  for (int i = 0; i < 20000; ++i) {
    buyuk.dosyalar.push_back("03_tables/HR.TABLO_" + std::to_string(i) + ".sql");
    grup.dosyalar.push_back(buyuk.dosyalar.back());
  }
  sinirla(64 * 1024);
  EXPECT_FALSE(kosu_gunlugu_yaz(dizin_, buyuk));
  EXPECT_FALSE(yukleme_betigi_yaz(dizin_, {grup}, std::nullopt));
  sinirsiz();
  EXPECT_EQ(dosyalar(dizin_), (std::vector<std::string>{"_kosu.json", "_yukle.sql"}));
  EXPECT_EQ(oku(dizin_ / "_kosu.json"), eski_gunluk);
  EXPECT_EQ(oku(dizin_ / YUKLEME_BETIGI), "-- eski\n");
}

}  // namespace
}  // namespace tessaravondel_test
