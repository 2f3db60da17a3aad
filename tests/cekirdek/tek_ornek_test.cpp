// One instance per user: a second start hands over to the first through a private socket.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <latch>
#include <thread>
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
  EXPECT_EQ(*r, TekOrnekDurumu::Dinliyor) << "the first start listens";
  ASSERT_TRUE(ilk);
  struct stat st {};
  ASSERT_EQ(::stat(klasor.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::unique_ptr<TekOrnek> ikinci;
  const IkinciBaslangic devir{{"tessaravondel", "-x", "göreli/sorgu.sql", "\"tırnak\""}, "/başka/klasör"};
  auto d = TekOrnek::devret_ya_da_dinle(klasor, devir, nullptr, ikinci);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(*d, TekOrnekDurumu::Devredildi) << "the second start hands over and ends";
  EXPECT_FALSE(ikinci);
  ASSERT_TRUE(alinan.bekle(1));
  EXPECT_EQ(alinan.v[0].argumanlar, devir.argumanlar);
  EXPECT_EQ(alinan.v[0].calisma_dizini, devir.calisma_dizini);

  // When the first ends, the next start becomes the instance.
  ilk.reset();
  std::unique_ptr<TekOrnek> sonraki;
  auto s = TekOrnek::devret_ya_da_dinle(klasor, devir, nullptr, sonraki);
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, TekOrnekDurumu::Dinliyor);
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
  EXPECT_EQ(*r, TekOrnekDurumu::Dinliyor);
}

// Many starts at the same moment, each over the real code with its own lock file handle (as
// separate processes have): exactly one becomes the instance, and every other one hands over.
TEST(TekOrnek, EszamanliBaslangiclardanYalnizBiriDinler) {
  GeciciEv ev;
  const fs::path klasor = ev.kok() / "durum";
  constexpr int N = 20;
  Alinanlar alinan;
  std::vector<std::unique_ptr<TekOrnek>> dinleyenler(N);
  std::vector<Sonuc<TekOrnekDurumu>> sonuclar(N, hata(std::string("çalışmadı")));
  std::latch basla(N);
  std::vector<std::thread> t;
  for (int i = 0; i < N; ++i)
    t.emplace_back([&, i] {
      basla.arrive_and_wait();
      sonuclar[i] = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel", std::to_string(i)}, "/"},
                                                 [&](IkinciBaslangic b) { alinan.ekle(std::move(b)); }, dinleyenler[i]);
    });
  for (auto& x : t) x.join();
  int dinleyen = 0, devreden = 0;
  for (int i = 0; i < N; ++i) {
    ASSERT_TRUE(sonuclar[i]) << sonuclar[i].error();
    if (*sonuclar[i] == TekOrnekDurumu::Dinliyor) ++dinleyen;
    if (*sonuclar[i] == TekOrnekDurumu::Devredildi) ++devreden;
  }
  EXPECT_EQ(dinleyen, 1);
  EXPECT_EQ(devreden, N - 1);
  ASSERT_TRUE(alinan.bekle(N - 1));
}

// A connection that says nothing holds only itself: a later start still hands over, well within
// its own wait, while the silent ones stay connected.
TEST(TekOrnek, SessizBaglantiSonrakiniEngellemez) {
  GeciciEv ev;
  const fs::path klasor = ev.kok() / "durum";
  Alinanlar alinan;
  std::unique_ptr<TekOrnek> ilk;
  ASSERT_TRUE(TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, [&](IkinciBaslangic b) { alinan.ekle(std::move(b)); }, ilk));
  ASSERT_TRUE(ilk);
  std::vector<int> sessizler;
  for (int i = 0; i < 5; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string yol = ilk->yol().string();
    std::memcpy(a.sun_path, yol.c_str(), yol.size() + 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    sessizler.push_back(fd);
  }
  // Each silent connection would hold a one-at-a-time listener for its whole read limit; the
  // later start waits for less than one such limit.
  std::unique_ptr<TekOrnek> sonraki;
  auto r = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel", "sonraki"}, "/"}, nullptr, sonraki,
                                        std::chrono::milliseconds(2000));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, TekOrnekDurumu::Devredildi);
  ASSERT_TRUE(alinan.bekle(1));
  EXPECT_EQ(alinan.v[0].argumanlar.back(), "sonraki");
  for (int fd : sessizler) ::close(fd);
}

// An instance that holds the lock but never takes a hand-over: the start says so and does not
// become a second instance.
TEST(TekOrnek, YanitsizSahipVarsaIkinciOrnekOlunmaz) {
  GeciciEv ev;
  const fs::path klasor = ev.kok() / "durum";
  fs::create_directories(klasor);
  const int kilit = ::open((klasor / "tek-ornek.kilit").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(kilit, 0);
  ASSERT_EQ(::flock(kilit, LOCK_EX), 0);
  std::unique_ptr<TekOrnek> ikinci;
  auto r = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, nullptr, ikinci, std::chrono::milliseconds(300));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, TekOrnekDurumu::CalisanYanitsiz);
  EXPECT_FALSE(ikinci);
  // Once the holder is gone (its lock released, as the system does at any exit), the next start
  // is the instance.
  ::close(kilit);
  auto s = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, nullptr, ikinci);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(*s, TekOrnekDurumu::Dinliyor);
}

// A folder whose socket path is exactly `uzunluk` bytes long, made of components the system
// accepts.
fs::path soket_yolu_uzunlugunda(const fs::path& kok, std::size_t uzunluk) {
  const std::size_t sabit = (kok / "tek-ornek.soket").string().size();
  std::size_t kalan = uzunluk - sabit;
  fs::path klasor = kok;
  // Each component costs its name and one separator; none is left one byte short.
  while (kalan > 0) {
    std::size_t ad = std::min<std::size_t>(kalan - 1, 200);
    if (kalan - 1 - ad == 1) --ad;
    klasor /= std::string(ad, 'd');
    kalan -= ad + 1;
  }
  return klasor;
}

// The address of a local socket holds at most 107 bytes of path: deeper state folders (a long
// home, a long XDG_STATE_HOME) still give one instance, and the socket stays in the private folder.
TEST(TekOrnek, UzunKlasordeIkinciBaslangicDevredilir) {
  for (const std::size_t uzunluk : {std::size_t{0}, std::size_t{107}, std::size_t{108}, std::size_t{109}, std::size_t{300}}) {
    GeciciEv ev;
    const fs::path kok = ev.kok() / "durum";
    const fs::path klasor = uzunluk == 0 ? kok : soket_yolu_uzunlugunda(kok, uzunluk);
    SCOPED_TRACE((klasor / "tek-ornek.soket").string().size());
    if (uzunluk != 0) {
      ASSERT_EQ((klasor / "tek-ornek.soket").string().size(), uzunluk);
    }
    Alinanlar alinan;
    std::unique_ptr<TekOrnek> ilk;
    auto r = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, [&](IkinciBaslangic b) { alinan.ekle(std::move(b)); }, ilk);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, TekOrnekDurumu::Dinliyor);
    struct stat st {};
    ASSERT_EQ(::lstat((klasor / "tek-ornek.soket").c_str(), &st), 0) << "the socket lives in the private folder";
    EXPECT_TRUE(S_ISSOCK(st.st_mode));

    std::unique_ptr<TekOrnek> ikinci;
    auto d = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel", "uzun.sql"}, "/b"}, nullptr, ikinci,
                                          std::chrono::milliseconds(3000));
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(*d, TekOrnekDurumu::Devredildi);
    EXPECT_FALSE(ikinci);
    ASSERT_TRUE(alinan.bekle(1));
    EXPECT_EQ(alinan.v[0].argumanlar.back(), "uzun.sql");

    // The socket goes with the instance; the next start takes its place.
    ilk.reset();
    EXPECT_NE(::lstat((klasor / "tek-ornek.soket").c_str(), &st), 0);
    std::unique_ptr<TekOrnek> sonraki;
    auto s = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, nullptr, sonraki);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(*s, TekOrnekDurumu::Dinliyor);
  }
}

// A start that holds the lock but cannot listen (here a folder stands where the socket goes)
// is still the instance: a later start does not become a second one beside it.
TEST(TekOrnek, DinleyemeyenSahipKilidiTutar) {
  GeciciEv ev;
  const fs::path klasor = ev.kok() / "durum";
  fs::create_directories(klasor / "tek-ornek.soket" / "engel");
  std::unique_ptr<TekOrnek> ilk;
  auto r = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, nullptr, ilk);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, TekOrnekDurumu::Dinliyor);
  ASSERT_TRUE(ilk);
  std::unique_ptr<TekOrnek> ikinci;
  auto d = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, nullptr, ikinci, std::chrono::milliseconds(300));
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(*d, TekOrnekDurumu::CalisanYanitsiz);
  EXPECT_FALSE(ikinci);
  EXPECT_TRUE(fs::is_directory(klasor / "tek-ornek.soket" / "engel")) << "what stood there is left alone";
  ilk.reset();
  auto s = TekOrnek::devret_ya_da_dinle(klasor, {{"tessaravondel"}, "/"}, nullptr, ikinci, std::chrono::milliseconds(300));
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(*s, TekOrnekDurumu::Dinliyor);
}

TEST(TekOrnek, BaskasininKlasoruReddedilir) {
  GeciciEv ev;
  // Root gives a folder of its own to another user; any other user meets one that root owns.
  fs::path klasor = "/";
  if (::getuid() == 0) {
    klasor = ev.kok() / "baskasinin";
    fs::create_directories(klasor);
    ASSERT_EQ(::chown(klasor.c_str(), 65534, 65534), 0);
  }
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
