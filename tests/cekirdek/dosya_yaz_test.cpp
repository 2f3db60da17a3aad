// Atomic writes and the temporary files a killed writer leaves behind.
#include "cekirdek/dosya_yaz.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

extern char** environ;

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
namespace fs = std::filesystem;

// The id of a process that has run and been reaped: no process has it now.
pid_t bitmis_surec() {
  pid_t pid = 0;
  char ad[] = "true";
  char* argv[] = {ad, nullptr};
  if (posix_spawnp(&pid, "true", nullptr, nullptr, argv, environ) != 0) std::abort();
  int d = 0;
  ::waitpid(pid, &d, 0);
  return pid;
}

class DosyaYaz : public ::testing::Test {
 protected:
  DosyaYaz() {
    std::string s = (fs::temp_directory_path() / "tsvdl-dosya-yaz-XXXXXX").string();
    if (!::mkdtemp(s.data())) std::abort();
    dizin_ = s;
  }
  ~DosyaYaz() override {
    std::error_code ec;
    fs::remove_all(dizin_, ec);
  }
  void yaz(const std::string& ad) { std::ofstream(dizin_ / ad) << "yarım"; }
  std::vector<std::string> icerik() {
    std::vector<std::string> c;
    for (const auto& g : fs::directory_iterator(dizin_)) c.push_back(g.path().filename().string());
    std::sort(c.begin(), c.end());
    return c;
  }
  fs::path dizin_;
};

TEST_F(DosyaYaz, YerineKoyarGeciciBirakmaz) {
  ASSERT_TRUE(dosya_yaz_atomik(dizin_ / "a.json", "bir"));
  ASSERT_TRUE(dosya_yaz_atomik(dizin_ / "a.json", "iki"));
  std::ifstream g(dizin_ / "a.json");
  std::ostringstream s;
  s << g.rdbuf();
  EXPECT_EQ(s.str(), "iki");
  EXPECT_EQ(icerik(), std::vector<std::string>{"a.json"});
  const auto r = dosya_yaz_atomik(dizin_ / "yok" / "a.json", "x");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("No such file or directory"), std::string::npos) << r.error();
}

TEST_F(DosyaYaz, OlmusYazicininGecicileriSilinir) {
  const pid_t olu = bitmis_surec();
  const pid_t ben = ::getpid();
  const pid_t ust = ::getppid();  // running
  struct Durum {
    std::string ad;
    bool silinir;
  };
  const Durum durumlar[] = {
      {fmt::format(".baglantilar.json.{}.0.tmp", olu), true},
      {fmt::format(".baglantilar.bekleyen.json.{}.177.tmp", olu), true},
      {fmt::format(".a.b.c.{}.12.tmp", olu), true},
      {fmt::format(".baglantilar.json.{}.3.tmp", ben), false},
      {fmt::format(".baglantilar.json.{}.3.tmp", ust), false},
      {fmt::format("baglantilar.json.{}.0.tmp", olu), false},   // not hidden: not one of ours
      {fmt::format(".baglantilar.json.{}.tmp", olu), false},    // no counter
      {fmt::format(".baglantilar.json.{}.x.tmp", olu), false},
      {fmt::format(".baglantilar.json.{}.0.tmp.bak", olu), false},
      {".baglantilar.json.0.0.tmp", false},                     // no process has id 0
      {".99999999999.0.tmp", false},
      {"gecmis.db", false},
  };
  std::vector<std::string> kalmali;
  for (const auto& d : durumlar) {
    yaz(d.ad);
    if (!d.silinir) kalmali.push_back(d.ad);
  }
  fs::create_directory(dizin_ / fmt::format(".klasor.{}.0.tmp", olu));
  kalmali.push_back(fmt::format(".klasor.{}.0.tmp", olu));  // only files are removed
  std::sort(kalmali.begin(), kalmali.end());

  const auto silinen = eski_gecicileri_sil(dizin_);
  EXPECT_EQ(icerik(), kalmali);
  std::size_t beklenen = 0;
  for (const auto& d : durumlar) beklenen += d.silinir;
  EXPECT_EQ(silinen.size(), beklenen);
  EXPECT_TRUE(eski_gecicileri_sil(dizin_ / "yok").empty()) << "a missing folder is nothing to clean";
}

}  // namespace
}  // namespace tessaravondel_test
