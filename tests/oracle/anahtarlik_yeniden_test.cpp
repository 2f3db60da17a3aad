// The keyring daemon under a running program: stopped (SIGSTOP), the windows keep answering while
// a save waits for it; killed, a rename or a delete fails whole; started again, passwords are read
// without restarting the program. Runs only in the ctest entry that gives it a private session bus
// (tests/CMakeLists.txt): it stops the daemon it started, which other tests must not meet.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

#include <fmt/format.h>

#include "cekirdek/kimlik_deposu.hpp"
#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "cerceve/varliklar.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglantilar.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
namespace bg = tessaravondel_lib::baglantilar;
namespace fs = std::filesystem;

std::string komut_ciktisi(const std::string& komut) {
  std::string c;
  FILE* f = ::popen(komut.c_str(), "r");
  if (!f) return c;
  char parca[256];
  for (std::size_t n; (n = std::fread(parca, 1, sizeof parca, f)) > 0;) c.append(parca, n);
  ::pclose(f);
  return c;
}

// A keyring daemon of this test: its files in a folder of its own, so that a daemon started
// again finds the entries the one before it stored.
class Daemon {
 public:
  Daemon() {
    std::string sablon = (fs::temp_directory_path() / "tsvdl-daemon-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    dizin_ = sablon;
    fs::create_directories(dizin_ / "veri");
    fs::create_directories(dizin_ / "calisma");
    fs::permissions(dizin_ / "calisma", fs::perms::owner_all, fs::perm_options::replace);
  }
  ~Daemon() {
    // Gone before the next test starts its own: a daemon still dying would still own the bus
    // name that the next one waits for, and take the next test's calls down with it.
    if (pid_ > 0) {
      const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
      ::kill(pid_, SIGKILL);
      if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        (void)::poll(&p, 1, -1);
        ::close(pidfd);
      }
    }
    std::error_code ec;
    fs::remove_all(dizin_, ec);
  }

  // Returns once the daemon owns the Secret Service's bus name.
  void baslat() {
    const int r = std::system(fmt::format("printf parola | XDG_DATA_HOME='{}' XDG_RUNTIME_DIR='{}' "
                                          "gnome-keyring-daemon --unlock --components=secrets >/dev/null",
                                          (dizin_ / "veri").string(), (dizin_ / "calisma").string())
                                  .c_str());
    ASSERT_EQ(r, 0);
    // The daemon takes the Secret Service's name a moment after its starter returns.
    ASSERT_EQ(std::system("gdbus wait --session --timeout 60 org.freedesktop.secrets"), 0);
    const auto yanit = komut_ciktisi(
        "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets");
    const auto yer = yanit.find("uint32 ");
    ASSERT_NE(yer, std::string::npos) << yanit;
    pid_ = std::stoi(yanit.substr(yer + 7));
  }
  // SIGKILL, and back once the process is gone (its bus name with it).
  void oldur() {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    ASSERT_GE(pidfd, 0);
    ASSERT_EQ(::kill(pid_, SIGKILL), 0);
    pollfd p{pidfd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, -1), 1);
    ::close(pidfd);
    pid_ = -1;
  }
  void durdur() { ASSERT_EQ(::kill(pid_, SIGSTOP), 0); }
  void surdur() { ASSERT_EQ(::kill(pid_, SIGCONT), 0); }

 private:
  fs::path dizin_;
  pid_t pid_ = -1;
};

std::optional<std::string> dosya_metni(const fs::path& p) {
  std::ifstream g(p, std::ios::binary);
  if (!g) return std::nullopt;
  std::ostringstream s;
  s << g.rdbuf();
  return s.str();
}

class AnahtarlikYeniden : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("TSVDL_ANAHTARLIK_OZEL")) GTEST_SKIP() << "needs the private session bus of its ctest entry";
    DIL_TURKCE = false;
    daemon_.baslat();
    u_.emplace(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
    app().durum<bg::BaglantilarDurum>().kimlik_ayarla(gizli_servis_deposu(servis_));
  }
  const cerceve::Uygulama& app() { return u_->uygulama(); }
  fs::path dosya() { return ev_.yeni_veri() / "baglantilar.json"; }

  const std::string servis_ = fmt::format("com.orvantel.tessaravondel.yeniden-{}", ::getpid());
  Daemon daemon_;
  GeciciEv ev_;
  std::optional<BasliksizUygulama> u_;
};

const tessaravondel_lib::Json TANIM = {{"ad", "HR"},        {"host", "db"}, {"port", 1521}, {"servis", "ORCL"},
                              {"kullanici", "hr"}, {"tip", "dev"}};

TEST_F(AnahtarlikYeniden, DurdurulmusAnahtarlikPencereleriDondurmaz) {
  auto& u = *u_;
  // The save waits for the stopped daemon on a worker; meanwhile another window's command is
  // answered at once on the GUI thread.
  daemon_.durdur();
  auto kayit = std::make_shared<std::promise<std::pair<bool, std::string>>>();
  auto kayit_sonucu = kayit->get_future();
  cerceve::komut_cagir(u.icerik().komut_isleyici, app(), "baglantilar", "baglanti_kaydet",
                       tessaravondel_lib::Json{{"tanim", TANIM}, {"sifre", "gizli"}, {"eskiAd", nullptr}}.dump(),
                       cerceve::Yanitlayici([kayit](bool b, std::string g) { kayit->set_value({b, std::move(g)}); }));
  const auto liste = u.cagir("main", "baglanti_listesi");
  EXPECT_TRUE(liste.basarili) << liste.govde;
  EXPECT_EQ(liste.govde, tessaravondel_lib::Json::array());
  EXPECT_EQ(kayit_sonucu.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the save cannot have finished: the daemon is stopped";
  EXPECT_TRUE(u.cagir("main", "dil_ayarla", {{"dil", "en"}}).basarili);

  daemon_.surdur();
  const auto [basarili, govde] = kayit_sonucu.get();
  EXPECT_TRUE(basarili) << govde;
  EXPECT_EQ(gizli_servis_deposu(servis_)->oku("HR").value(), std::optional<std::string>("gizli"));
}

TEST_F(AnahtarlikYeniden, OlmusAnahtarlikDegisikligiButunReddeder) {
  BaglantiTanim t{.ad = "HR", .host = "db", .port = 1521, .servis = "ORCL", .kullanici = "hr", .tip = "dev",
                  .rol = "normal", .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
  ASSERT_TRUE(bg::baglanti_kaydet(app(), t, Gizli(std::string("eski")), std::nullopt));
  ASSERT_EQ(gizli_servis_hesaplari(servis_).value(), std::vector<std::string>{"HR"});
  const auto once = dosya_metni(dosya());
  ASSERT_TRUE(once);

  daemon_.oldur();
  BaglantiTanim yeni_ad = t;
  yeni_ad.ad = "HR2";
  const struct {
    const char* ne;
    std::function<Sonuc<std::vector<BaglantiTanim>>()> islem;
  } durumlar[] = {
      {"rename", [&] { return bg::baglanti_kaydet(app(), yeni_ad, std::nullopt, std::string("HR")); }},
      {"rename with a password", [&] { return bg::baglanti_kaydet(app(), yeni_ad, Gizli(std::string("y")), "HR"); }},
      {"new password", [&] { return bg::baglanti_kaydet(app(), t, Gizli(std::string("y")), std::nullopt); }},
      {"delete", [&] { return bg::baglanti_sil(app(), "HR"); }},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    const auto r = d.islem();
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("system credential store (Secret Service) did not answer"), std::string::npos)
        << r.error();
    EXPECT_EQ(dosya_metni(dosya()), once) << "the file stays as it was";
    EXPECT_FALSE(fs::exists(ev_.yeni_veri() / "baglantilar.bekleyen.json"));
  }
  EXPECT_FALSE(bg::sifre_oku(app(), "HR"));

  // Started again: the same program reads the password, and nothing of the refused changes is in
  // the keyring.
  daemon_.baslat();
  const auto s = bg::sifre_oku(app(), "HR");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->ac(), "eski");
  EXPECT_EQ(gizli_servis_hesaplari(servis_).value(), std::vector<std::string>{"HR"});

  // And changes go through again.
  ASSERT_TRUE(bg::baglanti_kaydet(app(), yeni_ad, std::nullopt, std::string("HR")));
  EXPECT_EQ(bg::sifre_oku(app(), "HR2").value().ac(), "eski");
  ASSERT_TRUE(bg::baglanti_sil(app(), "HR2"));
  EXPECT_EQ(gizli_servis_hesaplari(servis_).value(), std::vector<std::string>{});
}

// The real keyring, killed right after one chosen call has gone through: the calls after it fail
// as they would when the daemon dies between two steps of a change.
class OldurenDepo : public KimlikDeposu {
 public:
  OldurenDepo(std::shared_ptr<KimlikDeposu> ic, Daemon& daemon, std::string cagri)
      : ic_(std::move(ic)), daemon_(daemon), cagri_(std::move(cagri)) {}
  Sonuc<std::optional<std::string>> oku(std::string_view h) override { return ic_->oku(h); }
  Sonuc<void> yaz(std::string_view h, std::string_view s) override { return sonra(ic_->yaz(h, s), "yaz", h); }
  Sonuc<void> sil(std::string_view h) override { return sonra(ic_->sil(h), "sil", h); }
  bool oldu() const { return oldu_; }

 private:
  Sonuc<void> sonra(Sonuc<void> r, std::string_view ne, std::string_view hesap) {
    if (!oldu_ && r && fmt::format("{} {}", ne, hesap) == cagri_) {
      daemon_.oldur();
      oldu_ = true;
    }
    return r;
  }
  std::shared_ptr<KimlikDeposu> ic_;
  Daemon& daemon_;
  std::string cagri_;
  bool oldu_ = false;
};

// A keyring that dies after a password was copied to its new entry but before the old one was
// removed: the change fails, the file stays, and once the keyring is back the next read finishes
// the undo, so the copy does not stay behind as an entry no connection names.
TEST_F(AnahtarlikYeniden, YarimKalanTasimaYetimBirakmaz) {
  BaglantiTanim t{.ad = "HR", .host = "db", .port = 1521, .servis = "ORCL", .kullanici = "hr", .tip = "dev",
                  .rol = "normal", .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
  BaglantiTanim yeni_ad = t;
  yeni_ad.ad = "HR2";
  const struct {
    const char* ne;
    const char* oldugu_cagri;  // the last call the keyring answers
    std::optional<std::string> sifre;
  } durumlar[] = {
      {"rename, killed after the copy", "yaz HR2", std::nullopt},
      {"rename with a password, killed after the copy", "yaz HR2", "yeni"},
      {"rename with a password, killed after the staging entry went", "sil ::bekleyen::HR2", "yeni"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    ASSERT_TRUE(bg::baglanti_kaydet(app(), t, Gizli(std::string("eski")), std::nullopt));
    const auto once = dosya_metni(dosya());
    auto depo = std::make_shared<OldurenDepo>(gizli_servis_deposu(servis_), daemon_, d.oldugu_cagri);
    app().durum<bg::BaglantilarDurum>().kimlik_ayarla(depo);

    const auto r = bg::baglanti_kaydet(app(), yeni_ad, d.sifre ? std::optional<Gizli>(Gizli(*d.sifre)) : std::nullopt,
                                       std::string("HR"));
    ASSERT_TRUE(depo->oldu()) << "the change never made the chosen call";
    ASSERT_FALSE(r);
    EXPECT_EQ(dosya_metni(dosya()), once) << "the file stays as it was";

    daemon_.baslat();
    app().durum<bg::BaglantilarDurum>().kimlik_ayarla(gizli_servis_deposu(servis_));
    const auto s = bg::sifre_oku(app(), "HR");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->ac(), "eski");
    EXPECT_EQ(gizli_servis_hesaplari(servis_).value(), std::vector<std::string>{"HR"});
    EXPECT_FALSE(fs::exists(ev_.yeni_veri() / "baglantilar.bekleyen.json"));

    ASSERT_TRUE(bg::baglanti_sil(app(), "HR"));
    ASSERT_EQ(gizli_servis_hesaplari(servis_).value(), std::vector<std::string>{});
  }
}

// A password changed in place, the keyring dying right after the new one replaced the old: going
// back would leave a password nobody has, so the change stands and the next read tidies up.
TEST_F(AnahtarlikYeniden, YerindeDegisenSifreKaybolmaz) {
  BaglantiTanim t{.ad = "HR", .host = "db", .port = 1521, .servis = "ORCL", .kullanici = "hr", .tip = "dev",
                  .rol = "normal", .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
  BaglantiTanim degisen = t;
  degisen.host = "db2";
  ASSERT_TRUE(bg::baglanti_kaydet(app(), t, Gizli(std::string("eski")), std::nullopt));
  auto depo = std::make_shared<OldurenDepo>(gizli_servis_deposu(servis_), daemon_, "yaz HR");
  app().durum<bg::BaglantilarDurum>().kimlik_ayarla(depo);

  const auto r = bg::baglanti_kaydet(app(), degisen, Gizli(std::string("yeni")), std::string("HR"));
  ASSERT_TRUE(depo->oldu()) << "the change never made the chosen call";
  ASSERT_TRUE(r) << r.error();
  EXPECT_NE(dosya_metni(dosya()).value_or("").find("db2"), std::string::npos) << "the file holds the change";

  daemon_.baslat();
  app().durum<bg::BaglantilarDurum>().kimlik_ayarla(gizli_servis_deposu(servis_));
  const auto s = bg::sifre_oku(app(), "HR");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->ac(), "yeni");
  EXPECT_EQ(gizli_servis_hesaplari(servis_).value(), std::vector<std::string>{"HR"});
  EXPECT_FALSE(fs::exists(ev_.yeni_veri() / "baglantilar.bekleyen.json"));
}

}  // namespace
}  // namespace tessaravondel_test
