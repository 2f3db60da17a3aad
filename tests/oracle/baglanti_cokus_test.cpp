// Saved connections across a crash: a driver process (this test program, started again) saves,
// renames and deletes connections against the real keyring and is killed with SIGKILL while it
// works; the next start must find the file and the keyring agreeing, with every change the driver
// acknowledged kept.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "cekirdek/kimlik_deposu.hpp"
#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "kabuk/veri_dizini.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglantilar.hpp"
#include "uygulama/calistir.hpp"

extern char** environ;

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
namespace bg = tessaravondel_lib::baglantilar;
namespace fs = std::filesystem;

// The connections by name with their passwords, and the one the cycle of operations works on.
struct Model {
  std::map<std::string, std::string> sifreler;
  std::string son;
};

struct Islem {
  bool sil = false;
  std::string ad;
  std::optional<std::string> eski, sifre;
  bool yeni = false;
};

// Operation i of the driver, from the state before it: create with a password, change the
// password, rename keeping it, rename with a new one, then delete or edit without the keyring.
Islem islem(const Model& m, int i) {
  switch (i % 5) {
    case 0: return {.ad = fmt::format("N{}", i), .sifre = fmt::format("p{}", i), .yeni = true};
    case 1: return {.ad = m.son, .sifre = fmt::format("p{}", i)};
    case 2: return {.ad = fmt::format("R{}", i), .eski = m.son};
    case 3: return {.ad = fmt::format("S{}", i), .eski = m.son, .sifre = fmt::format("p{}", i)};
    default: return (i / 5) % 2 == 0 ? Islem{.sil = true, .ad = m.son} : Islem{.ad = m.son};
  }
}

void uygula(Model& m, const Islem& is) {
  if (is.sil) {
    m.sifreler.erase(is.ad);
    return;
  }
  if (is.eski) {
    const auto eski = m.sifreler.at(*is.eski);
    m.sifreler.erase(*is.eski);
    m.sifreler[is.ad] = eski;
  }
  if (is.sifre) m.sifreler[is.ad] = *is.sifre;
  m.son = is.ad;
}

BaglantiTanim tanim(const std::string& ad, int i) {
  return {.ad = ad, .host = fmt::format("h{}", i), .port = 1521, .servis = "ORCL", .kullanici = "HR", .tip = "dev",
          .rol = "normal", .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
}

constexpr int ISLEM_SAYISI = 200;

// The driver: runs only when started by the test below, and writes the number of every operation
// that returned success to the descriptor it was given.
TEST(BaglantiCokus, Surucu) {
  const char* servis = std::getenv("TSVDL_COKUS_SERVIS");
  if (!servis) GTEST_SKIP() << "started by BaglantiCokus.KillDokuzSonrasiTutarli";
  const int fd = std::atoi(std::getenv("TSVDL_COKUS_FD"));
  KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  const auto& app = u.uygulama;
  app.durum<bg::BaglantilarDurum>().kimlik_ayarla(gizli_servis_deposu(servis));
  Model m;
  for (int i = 0; i < ISLEM_SAYISI; ++i) {
    const Islem is = islem(m, i);
    const auto r = is.sil ? bg::baglanti_sil(app, is.ad)
                          : bg::baglanti_kaydet(app, tanim(is.ad, i),
                                                is.sifre ? std::optional<Gizli>(Gizli(*is.sifre)) : std::nullopt,
                                                is.eski, is.yeni);
    ASSERT_TRUE(r) << i << ": " << r.error();
    uygula(m, is);
    const std::string satir = fmt::format("{}\n", i);
    ASSERT_EQ(::write(fd, satir.data(), satir.size()), static_cast<ssize_t>(satir.size()));
  }
}

// The keyring's picture of one service: account → secret.
std::map<std::string, std::string> anahtarlik_icerigi(const std::string& servis) {
  std::map<std::string, std::string> c;
  auto d = gizli_servis_deposu(servis);
  const auto hesaplar = gizli_servis_hesaplari(servis).value();
  for (const auto& h : hesaplar) c[h] = d->oku(h).value().value_or("<yok>");
  return c;
}

TEST(BaglantiCokus, KillDokuzSonrasiTutarli) {
  if (std::getenv("TSVDL_COKUS_SERVIS")) GTEST_SKIP() << "inside the driver";
  DIL_TURKCE = false;
  for (int tur = 0; tur < 20; ++tur) {
    SCOPED_TRACE(fmt::format("run {}", tur));
    GeciciEv ev;
    const std::string servis = fmt::format("com.orvantel.tessaravondel.cokus-{}-{}", ::getpid(), tur);

    // The driver, killed right after the acknowledgement of operation `son_onay`: it is then
    // somewhere in the next one, a different place each run.
    const int son_onay = 2 + tur * 9;
    int boru[2];
    ASSERT_EQ(::pipe2(boru, O_CLOEXEC), 0);
    posix_spawn_file_actions_t eylem;
    posix_spawn_file_actions_init(&eylem);
    posix_spawn_file_actions_adddup2(&eylem, boru[1], 3);
    posix_spawn_file_actions_addopen(&eylem, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> ortam_metni = {"TSVDL_COKUS_SERVIS=" + servis, "TSVDL_COKUS_FD=3"};
    for (char** e = environ; *e; ++e) ortam_metni.emplace_back(*e);
    std::vector<char*> ortam;
    for (auto& e : ortam_metni) ortam.push_back(e.data());
    ortam.push_back(nullptr);
    std::string program = fs::read_symlink("/proc/self/exe").string();
    std::string suzgec = "--gtest_filter=BaglantiCokus.Surucu";
    char* argv[] = {program.data(), suzgec.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &eylem, nullptr, argv, ortam.data()), 0);
    posix_spawn_file_actions_destroy(&eylem);
    ::close(boru[1]);

    Model m;
    int onaylanan = -1;
    std::string tampon;
    char parca[256];
    while (onaylanan < son_onay) {
      const ssize_t n = ::read(boru[0], parca, sizeof parca);
      if (n <= 0) break;
      tampon.append(parca, static_cast<std::size_t>(n));
      for (std::size_t s; (s = tampon.find('\n')) != std::string::npos; tampon.erase(0, s + 1)) {
        const int i = std::stoi(tampon.substr(0, s));
        ASSERT_EQ(i, onaylanan + 1);
        uygula(m, islem(m, i));
        onaylanan = i;
      }
    }
    ::kill(pid, SIGKILL);
    // What the pipe still holds was acknowledged before the kill.
    for (ssize_t n; (n = ::read(boru[0], parca, sizeof parca)) > 0;) tampon.append(parca, static_cast<std::size_t>(n));
    for (std::size_t s; (s = tampon.find('\n')) != std::string::npos; tampon.erase(0, s + 1)) {
      const int i = std::stoi(tampon.substr(0, s));
      uygula(m, islem(m, i));
      onaylanan = i;
    }
    ::close(boru[0]);
    int durum = 0;
    ASSERT_EQ(::waitpid(pid, &durum, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(durum)) << "the driver ended before it was killed: " << durum;
    ASSERT_GE(onaylanan, son_onay);

    // The next start.
    {
      KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
      const auto& app = u.uygulama;
      app.durum<bg::BaglantilarDurum>().kimlik_ayarla(gizli_servis_deposu(servis));
      veri_dizini_hazirla(app);
      ASSERT_TRUE(bg::bekleyen_adimi_tamamla(app));

      std::map<std::string, std::string> bulunan;
      const auto liste = bg::baglanti_listesi(app);
      ASSERT_TRUE(liste) << liste.error();
      const auto anahtarlik = anahtarlik_icerigi(servis);
      for (const auto& t : *liste) {
        const auto s = anahtarlik.find(t.ad);
        bulunan[t.ad] = s == anahtarlik.end() ? "<şifresiz>" : s->second;
      }
      for (const auto& [hesap, sir] : anahtarlik)
        if (!bulunan.contains(hesap)) bulunan["<yetim> " + hesap] = sir;

      // Acknowledged changes are all there; the operation the kill interrupted happened whole or
      // not at all.
      Model sonraki = m;
      uygula(sonraki, islem(m, onaylanan + 1));
      EXPECT_TRUE(bulunan == m.sifreler || bulunan == sonraki.sifreler)
          << "found " << tessaravondel_lib::Json(bulunan) << "\nacknowledged " << tessaravondel_lib::Json(m.sifreler) << "\nor "
          << tessaravondel_lib::Json(sonraki.sifreler);

      std::vector<std::string> kalan;
      for (const auto& g : fs::directory_iterator(ev.yeni_veri()))
        if (g.path().filename() != "baglantilar.json") kalan.push_back(g.path().filename().string());
      EXPECT_EQ(kalan, std::vector<std::string>{}) << "no temporary file, no note of a pending step";

      for (const auto& [hesap, _] : anahtarlik) (void)gizli_servis_deposu(servis)->sil(hesap);
    }
  }
}

}  // namespace
}  // namespace tessaravondel_test
