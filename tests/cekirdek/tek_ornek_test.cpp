// One instance per user: a second start hands over to the first through a private socket.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "cekirdek/tek_ornek.hpp"
#include "destek/gecici_ev.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
namespace fs = std::filesystem;

struct Alinanlar {
  std::mutex m;
  std::condition_variable cv;
  std::vector<IkinciBaslangic> v;
  void ekle(IkinciBaslangic b) {
    std::lock_guard k(m);
    v.push_back(std::move(b));
    cv.notify_all();
  }
  bool bekle(std::size_t n) {
    std::unique_lock k(m);
    return cv.wait_for(k, std::chrono::seconds(10), [&] { return v.size() >= n; });
  }
};

TEST(TekOrnek, IkinciBaslangicDevredilir) {
  GeciciEv ev;
  const fs::path klasor = ev.kok() / "durum";
  Alinanlar alinan;
  std::unique_ptr<TekOrnek> ilk;
  auto r = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/a"}, [&](IkinciBaslangic b) { alinan.ekle(std::move(b)); }, ilk);
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(*r) << "the first start listens";
  ASSERT_TRUE(ilk);
  struct stat st {};
  ASSERT_EQ(::stat(klasor.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::unique_ptr<TekOrnek> ikinci;
  const IkinciBaslangic devir{{"tessaravondel", "-x", "göreli/sorgu.sql", "\"tırnak\""}, "/başka/klasör"};
  auto d = TekOrnek::devret_ya_da_dinle(klasor, devir, nullptr, ikinci);
  ASSERT_TRUE(d) << d.error();
  EXPECT_TRUE(*d) << "the second start hands over and ends";
  EXPECT_FALSE(ikinci);
  ASSERT_TRUE(alinan.bekle(1));
  EXPECT_EQ(alinan.v[0].argumanlar, devir.argumanlar);
  EXPECT_EQ(alinan.v[0].calisma_dizini, devir.calisma_dizini);

  // When the first ends, the next start becomes the instance.
  ilk.reset();
  std::unique_ptr<TekOrnek> sonraki;
  auto s = TekOrnek::devret_ya_da_dinle(klasor, devir, nullptr, sonraki);
  ASSERT_TRUE(s);
  EXPECT_FALSE(*s);
}

TEST(TekOrnek, OluSoketDosyasiEngelOlmaz) {
  GeciciEv ev;
  const fs::path klasor = ev.kok() / "durum";
  fs::create_directories(klasor);
  // A socket file left by a crashed instance: bound once, never listened on, then abandoned.
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string yol = (klasor / "tek-ornek.soket").string();
    std::memcpy(a.sun_path, yol.c_str(), yol.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::close(fd);
  }
  std::unique_ptr<TekOrnek> ilk;
  auto r = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, nullptr, ilk);
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(*r);
}

TEST(TekOrnek, BaskasininKlasoruReddedilir) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
  GeciciEv ev;
  const fs::path klasor = ev.kok() / "baskasinin";
  fs::create_directories(klasor);
  ASSERT_EQ(::chown(klasor.c_str(), 65534, 65534), 0);
  std::unique_ptr<TekOrnek> ilk;
  auto r = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, nullptr, ilk);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("bu kullanıcının değil"), std::string::npos) << r.error();
}

TEST(TekOrnek, DevirSatiri) {
  const IkinciBaslangic b{{"p", "a b", "ç\n"}, "/x"};
  auto o = ikinci_baslangic_oku(ikinci_baslangic_yaz(b));
  ASSERT_TRUE(o);
  EXPECT_EQ(o->argumanlar, b.argumanlar);
  EXPECT_FALSE(ikinci_baslangic_oku("{\"argumanlar\":5}"));
  EXPECT_FALSE(ikinci_baslangic_oku("çöp"));
}

}  // namespace
}  // namespace tessaravondel_test
