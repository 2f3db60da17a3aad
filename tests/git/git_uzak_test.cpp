// A project's remote against real servers on loopback: git http-backend behind Basic auth (which
// counts the authentication attempts), an https server with a self-signed certificate, bare
// repositories; the credentials from the real keyring, the results checked with the git command
// line.
#include <gtest/gtest.h>
#include <git2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/komut_yaniti.hpp"
#include "destek/miras_isareti.hpp"
#include "destek/git_sunucusu.hpp"
#include "destek/ssh_sunucusu.hpp"
#include "destek/test_anahtarligi.hpp"
#include "git/dal.hpp"
#include "git/depo.hpp"
#include "git/metinler.hpp"
#include "git/proje_deposu.hpp"
#include "git/proje_komutlari.hpp"
#include "git/uzak.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglantilar.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
namespace fs = std::filesystem;
using tsvdl_test::GitSunucusu;
using tsvdl_test::SshAjani;
using tsvdl_test::SshSunucusu;

void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}
std::string oku(const fs::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::ostringstream s;
  s << g.rdbuf();
  return s.str();
}
std::string kabuk(const std::string& komut) {
  std::string c;
  if (FILE* f = ::popen((komut + " 2>&1").c_str(), "r")) {
    char tampon[512];
    while (std::fgets(tampon, sizeof tampon, f)) c += tampon;
    ::pclose(f);
  }
  while (!c.empty() && c.back() == '\n') c.pop_back();
  return c;
}

class GitUzak : public ::testing::Test {
 protected:
  GitUzak() {
    app().durum<baglantilar::BaglantilarDurum>().kimlik_ayarla(anahtarlik_);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    libgit2_baslat();
    const std::string ev = ev_.kok().string();
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_GLOBAL, ev.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_XDG, ev.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_SYSTEM, ev.c_str());
    sunucu_kok_ = ev_.kok() / "sunucu";
    fs::create_directories(sunucu_kok_);
    calisma_ = (ev_.kok() / "calisma").string();
    EXPECT_TRUE(git_depo_hazirla(calisma_, true));
  }

  const cerceve::Uygulama& app() { return u_.uygulama; }
  std::string git(const std::string& klasor, const std::string& arg) {
    return kabuk("git -c user.name=t -c user.email=t@e -C '" + klasor + "' " + arg);
  }
  // A bare repository served under the server root as <ad>.git.
  std::string bos_depo(const std::string& ad) {
    const auto yol = (sunucu_kok_ / (ad + ".git")).string();
    kabuk("git init -q --bare -b main '" + yol + "'");
    return yol;
  }
  void commit(const std::string& klasor, const std::string& dosya, const std::string& icerik) {
    yaz(fs::path(klasor) / dosya, icerik);
    git(klasor, "add -A");
    git(klasor, "commit -qm '" + dosya + "'");
  }
  // A second clone of the bare repository that pushes one more commit.
  void baska_yerden_push(const std::string& bare, const std::string& dosya) {
    const auto ikinci = (ev_.kok() / ("ikinci-" + dosya)).string();
    kabuk("git clone -q '" + bare + "' '" + ikinci + "'");
    commit(ikinci, dosya, "uzak\n");
    git(ikinci, "push -q origin HEAD:main");
  }
  UzakKimlik kimlik(GitAuthYontemi auth, std::string ad = "crm") {
    return UzakKimlik{std::move(auth), std::move(ad), sir_okuyucu(app())};
  }
  UzakKimlik anonim() { return kimlik(CredentialHelper{}); }
  void sir_kaydet(const std::string& ad, std::string sir) {
    ASSERT_TRUE(git_auth_sifre_kaydet(app(), ad, Gizli(std::move(sir))));
  }

  GeciciEv ev_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  std::shared_ptr<TestAnahtarligi> anahtarlik_ = std::make_shared<TestAnahtarligi>();
  fs::path sunucu_kok_;
  std::string calisma_;
};

TEST(GitUzakUrl, Duzeltme) {
  const std::pair<std::string_view, std::string_view> durumlar[] = {
      {"https://h/takim/depo/", "https://h/takim/depo.git"},
      {"https://h/takim/depo.git/", "https://h/takim/depo.git"},
      {"http://h/d.git", "http://h/d.git"},
      {"ssh://git@h/d.git/", "ssh://git@h/d.git"},
      {"git@h:takim/d///", "git@h:takim/d"},
      {"HTTPS://h/d", "HTTPS://h/d"},
      {"/srv/depo/", "/srv/depo"},
      {"", ""},
  };
  for (auto [girdi, beklenen] : durumlar) EXPECT_EQ(uzak_url_duzelt(girdi), beklenen) << girdi;
}

TEST(GitUzakUrl, SifreMetindenSilinir) {
  const std::pair<std::string_view, std::string_view> durumlar[] = {
      {"failed for https://ali:gizli@h/d.git: 401", "failed for https://ali@h/d.git: 401"},
      {"'http://a:b@h:8080/x' and ssh://c:d@e/f", "'http://a@h:8080/x' and ssh://c@e/f"},
      {"https://ali@h/d.git", "https://ali@h/d.git"},
      {"no url: a:b@c", "no url: a:b@c"},
      {"https://h:443/d", "https://h:443/d"},
      {"https://u:p:q@h", "https://u@h"},
      // Marks a password may hold as they are, and a quote around a URL without a path.
      {"'https://ali:pa'ss@h/d.git' failed", "'https://ali@h/d.git' failed"},
      {"'https://ali:'gizli'@h' failed", "'https://ali@h' failed"},
      {"(https://u:!$&()*+,;=@h)", "(https://u@h)"},
      {"https://u:p@ss@h/x", "https://u@h/x"},
      // A NUL byte is no end of the URL (the fuzz target's finding).
      {std::string_view("https://u\0:p@h/x", 16), std::string_view("https://u\0@h/x", 14)},
  };
  for (auto [girdi, beklenen] : durumlar) EXPECT_EQ(url_sifresini_sil(girdi), beklenen) << girdi;

  const std::pair<std::string_view, bool> acik[] = {
      {"http://127.0.0.1:9/x", false}, {"http://localhost/x", false}, {"http://[::1]:80/x", false},
      {"http://LOCALHOST/x", false},   {"http://127.0.0.2/x", true},  {"HTTP://h/x", true},
      {"http://u@127.0.0.1.evil/x", true}, {"https://h/x", false},    {"ssh://h/x", false},
  };
  for (auto [url, beklenen] : acik) EXPECT_EQ(acik_http_uzak_mi(url), beklenen) << url;
}

// Every credential path against the counting server: what the operation answers and how many
// authentication attempts reached the server.
TEST_F(GitUzak, KimlikBilgileri) {
  bos_depo("d");
  GitSunucusu s({{"kok", sunucu_kok_.string()}, {"kullanici", "ali"}, {"sifre", "dogru"}});
  const std::string url = s.adres("/d.git");
  fs::create_directories(ev_.kok() / "klasor-anahtar");

  struct Durum {
    const char* ad;
    GitAuthYontemi auth;
    std::optional<std::string> sir;
    std::string beklenen;  // the whole text, or its beginning when it ends in "*"
    int deneme;
  };
  const std::string yok_anahtar = (ev_.kok() / "yok/id_ed25519").string();
  const std::string klasor_anahtar = (ev_.kok() / "klasor-anahtar").string();
  const Durum durumlar[] = {
      {"sirsiz", HttpsKullaniciSifre{"ali"}, std::nullopt, "git-e-sir-yok:no password/token stored for user 'ali'", 0},
      {"bos-sir", HttpsKullaniciSifre{"ali"}, "", "git-e-sir-yok:no password/token stored for user 'ali'", 0},
      {"yanlis", HttpsKullaniciSifre{"ali"}, "yanlis", "git-e-kimlik:the server rejected the credentials for " + url, 1},
      {"dogru", HttpsKullaniciSifre{"ali"}, "dogru", "", 1},
      {"anahtar-yok", SshAnahtarDosyasi{"git", yok_anahtar, std::nullopt}, std::nullopt, "git-e-anahtar-yok:" + yok_anahtar, 0},
      {"anahtar-klasor", SshAnahtarDosyasi{"git", klasor_anahtar, std::nullopt}, "p", "git-e-anahtar-yok:" + klasor_anahtar, 0},
      {"helper-yok", CredentialHelper{}, std::nullopt, "git-e-kimlik:failed to acquire username/password from local configuration*", 0},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::string ad = std::string("p-") + d.ad;
    if (d.sir) sir_kaydet(ad, *d.sir);
    s.sifirla();
    auto r = baglanti_dene(url, kimlik(d.auth, ad));
    if (d.beklenen.empty()) {
      EXPECT_TRUE(r) << r.error();
    } else {
      ASSERT_FALSE(r);
      if (d.beklenen.ends_with('*'))
        EXPECT_TRUE(r.error().starts_with(d.beklenen.substr(0, d.beklenen.size() - 1))) << r.error();
      else
        EXPECT_EQ(r.error(), d.beklenen);
    }
    EXPECT_EQ(s.sayac(), d.deneme);
  }

  // A password written into the URL never reaches the text that names the URL.
  {
    sir_kaydet("p-url", "yanlis");
    const std::string sifreli = "http://ali:urlsifresi@127.0.0.1:" + std::to_string(s.port()) + "/d.git";
    auto r = baglanti_dene(sifreli, kimlik(HttpsKullaniciSifre{"ali"}, "p-url"));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("git-e-kimlik:")) << r.error();
    EXPECT_EQ(r.error().find("urlsifresi"), std::string::npos) << r.error();
  }

  // A helper named in the user's git configuration answers as command-line git would ask it.
  yaz(ev_.kok() / ".gitconfig", "[credential]\n\thelper = store\n");
  yaz(ev_.kok() / ".git-credentials", "http://ali:dogru@127.0.0.1:" + std::to_string(s.port()) + "\n");
  s.sifirla();
  auto h = baglanti_dene(url, anonim());
  EXPECT_TRUE(h) << h.error();
  EXPECT_EQ(s.sayac(), 1);
  yaz(ev_.kok() / ".git-credentials", "http://ali:eski@127.0.0.1:" + std::to_string(s.port()) + "\n");
  h = baglanti_dene(url, anonim());
  ASSERT_FALSE(h);
  EXPECT_EQ(h.error(), "git-e-kimlik:the server rejected the credentials for " + url);
}

// The helpers command-line git asks for a URL: what they answer, whose URL they serve, and a
// helper that never answers ended with its git.
TEST_F(GitUzak, HelperKimligi) {
  yaz(ev_.kok() / ".gitconfig",
      "[credential \"https://a.example\"]\n\thelper = \"!f() { echo username=ayse; echo password=a-sifre; }; f\"\n"
      "[credential \"https://yarim.example\"]\n\thelper = \"!f() { echo username=yarim; }; f\"\n"
      "[credential \"https://bekleyen.example\"]\n\thelper = \"!f() { exec sleep 600; }; f\"\n"
      // A password of 100 KB: git's answer passes the bound, and a password cut at it is no answer.
      "[credential \"https://uzun.example\"]\n\thelper = \"!f() { echo username=uzun; printf password=; head -c 102400 /dev/zero | tr -c x x; echo; }; f\"\n");
  struct Durum {
    const char* url;
    const char* url_kullanici;
    std::optional<std::pair<std::string, std::string>> beklenen;
    std::chrono::milliseconds sure = HELPER_SURESI;
  };
  const Durum durumlar[] = {
      {"https://a.example/takim/d.git", nullptr, std::pair{"ayse", "a-sifre"}},
      {"https://b.example/takim/d.git", nullptr, std::nullopt},  // no helper serves this host
      {"https://yarim.example/d.git", nullptr, std::nullopt},    // a user without a password
      {"https://a.example/d\nhost=b.example", nullptr, std::nullopt},
      {"https\nusername=eve\npassword=p\nprotocol=https://b.example/d.git", nullptr, std::nullopt},
      {"https://a.example/d.git", "x\nhost=b.example", std::pair{"ayse", "a-sifre"}},  // the odd user is not sent
      {"https://bekleyen.example/d.git", nullptr, std::nullopt, std::chrono::milliseconds(1500)},
      {"https://uzun.example/d.git", nullptr, std::nullopt},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.url);
    auto h = helper_kimligi_al(d.url, d.url_kullanici, d.sure);
    ASSERT_EQ(h.has_value(), d.beklenen.has_value());
    if (h) {
      EXPECT_EQ(h->kullanici, d.beklenen->first);
      EXPECT_EQ(h->sifre.ac(), d.beklenen->second);
    }
  }
}

// git, and so the helper it runs, has only its three streams of the program's descriptors: the
// helper answers with the count of its own that lead to a file the program holds open.
TEST_F(GitUzak, HelperProgramTanimlayicilariniAlmaz) {
  MirasIsareti isaret;
  ASSERT_EQ(isaret.kendi_gordugu(), isaret.yol().string());
  const fs::path helper = ev_.kok() / "sayan-helper";
  yaz(helper, "#!/bin/sh\n" + isaret.sayan_kabuk() + "echo username=fd; echo password=$n\n");
  fs::permissions(helper, fs::perms::owner_all);
  yaz(ev_.kok() / ".gitconfig", "[credential \"https://fd.example\"]\n\thelper = \"!" + helper.string() + "\"\n");
  auto h = helper_kimligi_al("https://fd.example/d.git", nullptr, HELPER_SURESI);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->sifre.ac(), "0");
}

TEST_F(GitUzak, AcikHttpSifreGondermez) {
  bos_depo("d");
  // 127.0.0.2 is this machine, but not one of the names the rule lets through.
  GitSunucusu s({{"kok", sunucu_kok_.string()}, {"kullanici", "ali"}, {"sifre", "dogru"}, {"dinle", "127.0.0.2"}});
  sir_kaydet("crm", "dogru");
  for (GitAuthYontemi auth : {GitAuthYontemi{HttpsKullaniciSifre{"ali"}}, GitAuthYontemi{CredentialHelper{}}}) {
    yaz(ev_.kok() / ".gitconfig", "[credential]\n\thelper = store\n");
    yaz(ev_.kok() / ".git-credentials", "http://ali:dogru@127.0.0.2:" + std::to_string(s.port()) + "\n");
    auto r = baglanti_dene(s.adres("/d.git"), kimlik(auth));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), std::string(HTTP_SIFRE_YASAK) + s.adres("/d.git"));
    EXPECT_EQ(s.sayac(), 0);
  }
}

TEST_F(GitUzak, AgVeSertifikaHatalari) {
  // A port nobody listens on: the server is closed at once and its port refused.
  int kapali = 0;
  {
    GitSunucusu s(sunucu_kok_.string());
    kapali = s.port();
  }
  auto r = baglanti_dene("http://ali:gizli@127.0.0.1:" + std::to_string(kapali) + "/d.git", anonim());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-ag:")) << r.error();
  EXPECT_EQ(r.error().find("gizli"), std::string::npos) << r.error();

  // A self-signed certificate is no certificate authority of the system bundle.
  const auto sert = ev_.kok() / "sert.pem";
  const auto anahtar = ev_.kok() / "anahtar.pem";
  kabuk("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        anahtar.string() + "' -out '" + sert.string() + "'");
  bos_depo("d");
  GitSunucusu https({{"kok", sunucu_kok_.string()}, {"sertifika", sert.string()}, {"anahtar", anahtar.string()}});
  r = baglanti_dene(https.adres("/d.git"), anonim());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-host-anahtari:")) << r.error();

  // The same server once its certificate is the bundle libgit2 is pointed at, made out to a name
  // (the TLS library of this libgit2 matches names, not addresses): trust comes only from the
  // locations the program sets, as the library brings no bundle of its own.
  const auto ad_sert = ev_.kok() / "ad-sert.pem";
  const auto ad_anahtar = ev_.kok() / "ad-anahtar.pem";
  kabuk("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout '" +
        ad_anahtar.string() + "' -out '" + ad_sert.string() + "'");
  {
    GitSunucusu adli({{"kok", sunucu_kok_.string()}, {"sertifika", ad_sert.string()}, {"anahtar", ad_anahtar.string()}});
    const std::string url = "https://localhost:" + std::to_string(adli.port()) + "/d.git";
    r = baglanti_dene(url, anonim());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("git-e-host-anahtari:")) << r.error();
    ASSERT_EQ(git_libgit2_opts(GIT_OPT_SET_SSL_CERT_LOCATIONS, ad_sert.c_str(), nullptr), 0);
    r = baglanti_dene(url, anonim());
    git_libgit2_opts(GIT_OPT_SET_SSL_CERT_LOCATIONS, "/etc/ssl/certs/ca-certificates.crt", nullptr);
    EXPECT_TRUE(r) << r.error();
  }

  // A remote that is no repository.
  GitSunucusu s(sunucu_kok_.string());
  r = baglanti_dene(s.adres("/yok.git"), anonim());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-uzak-depo-yok:")) << r.error();
}

// The ssh methods against sshd on loopback: the host key checked against known_hosts, a key file
// with and without passphrase (the passphrase from the keyring), the agent.
TEST_F(GitUzak, Ssh) {
  const auto bare = bos_depo("d");
  SshSunucusu s(ev_.kok() / "sshd");
  const std::string url = s.adres(bare);
  const std::string kul = SshSunucusu::kullanici();
  const auto bilinen = ev_.kok() / ".ssh/known_hosts";
  const std::string anahtar = s.anahtar().string();
  const std::string parolali = s.parolali_anahtar().string();

  // No known_hosts, then a line of another key for the address: refused before any credential.
  const std::string baska_anahtar = oku(s.anahtar().string() + ".pub");
  const std::string satirlar[] = {"", "127.0.0.1 " + baska_anahtar + "[127.0.0.1]:" + std::to_string(s.port()) + " " + baska_anahtar};
  for (const auto& satir : satirlar) {
    SCOPED_TRACE(satir);
    if (!satir.empty()) yaz(bilinen, satir);
    auto r = baglanti_dene(url, kimlik(SshAnahtarDosyasi{kul, anahtar, std::nullopt}));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("git-e-host-anahtari:")) << r.error();
  }
  yaz(bilinen, s.bilinen_sunucu_satirlari());

  struct Durum {
    const char* ad;
    GitAuthYontemi auth;
    std::optional<std::string> sir;
    std::string url;
    std::string onek;  // the beginning of the error, empty for success
  };
  const Durum durumlar[] = {
      {"anahtar", SshAnahtarDosyasi{kul, anahtar, std::nullopt}, std::nullopt, url, ""},
      {"anahtar-genel", SshAnahtarDosyasi{kul, anahtar, anahtar + ".pub"}, std::nullopt, url, ""},
      {"parolali", SshAnahtarDosyasi{kul, parolali, std::nullopt}, SshSunucusu::PAROLA, url, ""},
      {"parolasiz", SshAnahtarDosyasi{kul, parolali, std::nullopt}, std::nullopt, url, "git-e-"},
      {"yanlis-parola", SshAnahtarDosyasi{kul, parolali, std::nullopt}, "yanlis", url, "git-e-"},
      // The name from the URL answers the user-name request when the project names nobody, and
      // the key goes out under it.
      {"anahtar-url-kullanici", SshAnahtarDosyasi{"", anahtar, std::nullopt}, std::nullopt, url, ""},
      {"yetkisiz-kullanici", SshAnahtarDosyasi{"baskasi", anahtar, std::nullopt}, std::nullopt, s.adres(bare, ""), "git-e-kimlik:"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::string ad = std::string("s-") + d.ad;
    if (d.sir) sir_kaydet(ad, *d.sir);
    auto r = baglanti_dene(d.url, kimlik(d.auth, ad));
    if (d.onek.empty()) {
      EXPECT_TRUE(r) << r.error();
    } else {
      ASSERT_FALSE(r);
      EXPECT_TRUE(r.error().starts_with(d.onek)) << r.error();
      EXPECT_EQ(r.error().find(SshSunucusu::PAROLA), std::string::npos) << r.error();
    }
  }

  // The agent: refused while it is not running, then the key it holds.
  {
    ::unsetenv("SSH_AUTH_SOCK");
    auto r = baglanti_dene(url, kimlik(SshAgent{kul}));
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("; class=Ssh (23)"), std::string::npos) << r.error();
    SshAjani ajan(ev_.kok() / "ajan.sock", s.anahtar());
    for (const std::string& ajan_kullanici : {kul, std::string()}) {
      r = baglanti_dene(url, kimlik(SshAgent{ajan_kullanici}));
      EXPECT_TRUE(r) << ajan_kullanici << ": " << r.error();
    }

    // A push and a pull over the same road, the passphrase key's secret from the keyring.
    git(calisma_, "checkout -q -b main");
    commit(calisma_, "a.sql", "a\n");
    ASSERT_TRUE(dali_push_et(calisma_, url, kimlik(SshAgent{kul})));
    EXPECT_EQ(git(bare, "rev-parse main"), git(calisma_, "rev-parse HEAD"));
  }
  baska_yerden_push(bare, "u.sql");
  sir_kaydet("s-pull", SshSunucusu::PAROLA);
  auto p = hizli_ileri_pull(calisma_, url, kimlik(SshAnahtarDosyasi{kul, parolali, std::nullopt}, "s-pull"));
  ASSERT_TRUE(p) << p.error();
  EXPECT_TRUE(p->degisti);
  EXPECT_EQ(git(calisma_, "rev-parse HEAD"), git(bare, "rev-parse main"));
}

// Bare repositories named by their path: the same push, pull and test without any server.
TEST_F(GitUzak, YolUzak) {
  const auto bare = bos_depo("d");
  git(calisma_, "checkout -q -b main");
  commit(calisma_, "a.sql", "a\n");
  ASSERT_TRUE(baglanti_dene(bare, anonim()));
  // A folder that holds no repository.
  fs::create_directories(ev_.kok() / "bos.git");
  auto yok = baglanti_dene((ev_.kok() / "bos.git").string(), anonim());
  ASSERT_FALSE(yok);
  EXPECT_TRUE(yok.error().starts_with("git-e-uzak-depo-yok:")) << yok.error();

  ASSERT_TRUE(dali_push_et(calisma_, bare + "/", anonim()));
  EXPECT_EQ(git(calisma_, "remote get-url origin"), bare);
  EXPECT_EQ(git(bare, "rev-parse main"), git(calisma_, "rev-parse HEAD"));
  baska_yerden_push(bare, "u.sql");
  auto r = hizli_ileri_pull(calisma_, bare, anonim());
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->degisti);
  EXPECT_EQ(oku(fs::path(calisma_) / "u.sql"), "uzak\n");
}

TEST_F(GitUzak, Push) {
  const auto bare = bos_depo("d");
  GitSunucusu s(sunucu_kok_.string());
  const std::string url = s.adres("/d.git");

  // No commit yet: the unborn branch's library text.
  auto r = dali_push_et(calisma_, url, anonim());
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("UnbornBranch"), std::string::npos) << r.error();

  // origin is created with the normalised URL, then re-pointed when it differs.
  git(calisma_, "checkout -q -b main");
  commit(calisma_, "a.sql", "a\n");
  r = dali_push_et(calisma_, s.adres("/d/"), anonim());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(git(calisma_, "remote get-url origin"), url);
  EXPECT_EQ(git(bare, "rev-parse main"), git(calisma_, "rev-parse HEAD"));
  git(calisma_, "remote set-url origin /baska/yer");
  commit(calisma_, "b.sql", "b\n");
  ASSERT_TRUE(dali_push_et(calisma_, url, anonim()));
  EXPECT_EQ(git(calisma_, "remote get-url origin"), url);
  EXPECT_EQ(git(bare, "rev-parse main"), git(calisma_, "rev-parse HEAD"));
  // Nothing to send is a success.
  EXPECT_TRUE(dali_push_et(calisma_, url, anonim()));

  // The remote has a commit this clone never saw, then one it fetched but lacks on its branch.
  baska_yerden_push(bare, "u1.sql");
  commit(calisma_, "c.sql", "c\n");
  r = dali_push_et(calisma_, url, anonim());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-push-geride:")) << r.error();
  git(calisma_, "fetch -q origin");
  r = dali_push_et(calisma_, url, anonim());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-push-geride:")) << r.error();

  // A hook that refuses every push: the server's reason for the reference.
  const auto bare2 = bos_depo("kancali");
  yaz(fs::path(bare2) / "hooks/pre-receive", "#!/bin/sh\necho reddedildi >&2\nexit 1\n");
  fs::permissions(fs::path(bare2) / "hooks/pre-receive", fs::perms::owner_all);
  r = dali_push_et(calisma_, s.adres("/kancali.git"), anonim());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "git-e-push-red:refs/heads/main: pre-receive hook declined");
  EXPECT_EQ(git(bare2, "rev-parse --verify -q main"), "");
}

TEST_F(GitUzak, Pull) {
  const auto bare = bos_depo("d");
  GitSunucusu s(sunucu_kok_.string());
  const std::string url = s.adres("/d.git");
  git(calisma_, "checkout -q -b main");
  commit(calisma_, "a.sql", "a\n");

  // The remote has no branch of that name yet.
  auto r = hizli_ileri_pull(calisma_, url, anonim());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "remote'ta 'main' dalı bulunamadı — henüz push edilmemiş olabilir");

  ASSERT_TRUE(dali_push_et(calisma_, url, anonim()));
  r = hizli_ileri_pull(calisma_, url, anonim());
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r->degisti);
  EXPECT_EQ(r->mesaj, ZATEN_GUNCEL);
  // Ahead of the remote: nothing to take.
  commit(calisma_, "b.sql", "b\n");
  ASSERT_TRUE(dali_push_et(calisma_, url, anonim()));
  commit(calisma_, "yerel.sql", "y\n");
  r = hizli_ileri_pull(calisma_, url, anonim());
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->degisti);
  git(calisma_, "reset -q --hard HEAD~1");

  // The remote moved on: fast-forward, an untracked file and an unrelated edit kept.
  baska_yerden_push(bare, "u1.sql");
  yaz(fs::path(calisma_) / "izsiz.txt", "kalir");
  yaz(fs::path(calisma_) / "a.sql", "yerel degisiklik\n");
  r = hizli_ileri_pull(calisma_, url, anonim());
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->degisti);
  EXPECT_EQ(r->mesaj, FF_TAMAM);
  EXPECT_EQ(git(calisma_, "rev-parse HEAD"), git(bare, "rev-parse main"));
  EXPECT_EQ(oku(fs::path(calisma_) / "u1.sql"), "uzak\n");
  EXPECT_EQ(oku(fs::path(calisma_) / "izsiz.txt"), "kalir");
  EXPECT_EQ(oku(fs::path(calisma_) / "a.sql"), "yerel degisiklik\n");
  EXPECT_EQ(git(calisma_, "reflog -1 --format=%gs main"), PULL_REFLOG);
  git(calisma_, "checkout -q -- a.sql");

  // An incoming change to a file with uncommitted edits: refused, nothing moved.
  {
    const auto ikinci = (ev_.kok() / "ikinci-cakisma").string();
    kabuk("git clone -q '" + bare + "' '" + ikinci + "'");
    commit(ikinci, "a.sql", "uzakta degisti\n");
    git(ikinci, "push -q origin HEAD:main");
  }
  yaz(fs::path(calisma_) / "a.sql", "burada da degisti\n");
  const auto once = git(calisma_, "rev-parse HEAD");
  r = hizli_ileri_pull(calisma_, url, anonim());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-cakisma:")) << r.error();
  EXPECT_EQ(git(calisma_, "rev-parse HEAD"), once);
  EXPECT_EQ(oku(fs::path(calisma_) / "a.sql"), "burada da degisti\n");
  EXPECT_EQ(git(calisma_, "diff --cached --name-only"), "");

  // Both sides moved: diverged, the local branch stays.
  git(calisma_, "checkout -q -- a.sql");
  commit(calisma_, "yerel2.sql", "y\n");
  const auto yerel = git(calisma_, "rev-parse HEAD");
  r = hizli_ileri_pull(calisma_, url, anonim());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), AYRISTI);
  EXPECT_EQ(git(calisma_, "rev-parse HEAD"), yerel);
}

TEST_F(GitUzak, DurumOzeti) {
  const auto bare = bos_depo("d");
  GitSunucusu s(sunucu_kok_.string());
  GitProje p;
  p.ad = "crm";
  p.klasor_yolu = calisma_;
  auto sir = sir_okuyucu(app());
  auto metin = [&] { return json_metni(durum_ozeti_hesapla(p, sir)); };

  yaz(fs::path(calisma_) / "yeni.sql", "x");
  EXPECT_EQ(metin(), R"({"degisen_sayisi":1,"ileride":null,"geride":null,"fetch_hata":null})");
  p.remote_url = s.adres("/d/");
  git(calisma_, "checkout -q -b main");
  EXPECT_EQ(metin(), R"({"degisen_sayisi":1,"ileride":null,"geride":null,"fetch_hata":"git-dal-bos:main"})");

  fs::remove(fs::path(calisma_) / "yeni.sql");
  for (int i = 0; i < 3; ++i) commit(calisma_, "c" + std::to_string(i) + ".sql", "c");
  git(calisma_, "remote add origin " + s.adres("/d"));
  EXPECT_EQ(metin(), R"({"degisen_sayisi":0,"ileride":3,"geride":0,"fetch_hata":null})");
  // origin was re-pointed at the normalised URL.
  EXPECT_EQ(git(calisma_, "remote get-url origin"), s.adres("/d.git"));

  ASSERT_TRUE(dali_push_et(calisma_, *p.remote_url, anonim()));
  baska_yerden_push(bare, "u.sql");
  commit(calisma_, "yerel.sql", "y");
  EXPECT_EQ(metin(), R"({"degisen_sayisi":0,"ileride":1,"geride":1,"fetch_hata":null})");

  // The fetch refused: its coded text, no counts.
  GitSunucusu kilitli({{"kok", sunucu_kok_.string()}, {"kullanici", "ali"}, {"sifre", "x"}});
  p.remote_url = kilitli.adres("/d.git");
  p.auth = HttpsKullaniciSifre{"ali"};
  EXPECT_EQ(metin(), R"({"degisen_sayisi":0,"ileride":null,"geride":null,"fetch_hata":"git-e-sir-yok:no password/token stored for user 'ali'"})");

  // No repository: the count is 0 and the reason comes with the remote.
  p.klasor_yolu = (ev_.kok() / "yok").string();
  auto oz = durum_ozeti_hesapla(p, sir);
  EXPECT_EQ(oz.degisen_sayisi, 0u);
  EXPECT_FALSE(oz.ileride);
  EXPECT_TRUE(oz.fetch_hata);
}

TEST_F(GitUzak, Dallar) {
  const auto bare = bos_depo("d");
  GitSunucusu s(sunucu_kok_.string());
  const std::string url = s.adres("/d.git");
  auto r = yeni_dal_ac(calisma_, "yeni");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), COMMIT_YOK);

  git(calisma_, "checkout -q -b main");
  commit(calisma_, "a.sql", "a\n");
  ASSERT_TRUE(dali_push_et(calisma_, url, anonim()));
  // Two branches on the remote that this clone has never seen, one of them taken over later.
  {
    const auto ikinci = (ev_.kok() / "ikinci").string();
    kabuk("git clone -q '" + bare + "' '" + ikinci + "'");
    git(ikinci, "checkout -q -b ozellik/x");
    commit(ikinci, "x.sql", "x\n");
    git(ikinci, "push -q origin ozellik/x");
    git(ikinci, "checkout -q -b yarisan main");
    commit(ikinci, "y.sql", "uzak\n");
    git(ikinci, "push -q origin yarisan");
  }
  ASSERT_TRUE(origin_getir(calisma_, url, anonim()));
  auto b = dal_bilgisi_oku(calisma_);
  ASSERT_TRUE(b);
  EXPECT_EQ(json_metni(*b), R"({"aktif":"main","dallar":["main"],"yalniz_uzak_dallar":["ozellik/x","yarisan"],"fetch_hata":null})");

  // New branch: created at HEAD and made active; an existing name is coded.
  ASSERT_TRUE(yeni_dal_ac(calisma_, "yeni"));
  EXPECT_EQ(git(calisma_, "symbolic-ref --short HEAD"), "yeni");
  r = yeni_dal_ac(calisma_, "main");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-dal-var:")) << r.error();
  r = yeni_dal_ac(calisma_, "kötü..ad");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-dal-adi:")) << r.error();
  EXPECT_EQ(git(calisma_, "symbolic-ref --short HEAD"), "yeni");

  // Switch: unknown, padded, and blocked by an edit the switch would overwrite.
  r = dala_gec(calisma_, " main");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "dal bulunamadı:  main");
  commit(calisma_, "a.sql", "yeni dalda\n");
  yaz(fs::path(calisma_) / "a.sql", "kaydedilmemis\n");
  r = dala_gec(calisma_, "main");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("git-e-cakisma:")) << r.error();
  EXPECT_EQ(git(calisma_, "symbolic-ref --short HEAD"), "yeni");
  EXPECT_EQ(oku(fs::path(calisma_) / "a.sql"), "kaydedilmemis\n");
  git(calisma_, "checkout -q -- a.sql");
  ASSERT_TRUE(dala_gec(calisma_, "main"));
  EXPECT_EQ(oku(fs::path(calisma_) / "a.sql"), "a\n");

  // Taking over a remote-only branch: local, tracking origin, active, and off the remote list.
  r = uzak_dali_yerele_al(calisma_, "yok");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "uzak dal bulunamadı: yok");
  ASSERT_TRUE(uzak_dali_yerele_al(calisma_, "ozellik/x"));
  EXPECT_EQ(git(calisma_, "symbolic-ref --short HEAD"), "ozellik/x");
  EXPECT_EQ(git(calisma_, "rev-parse --abbrev-ref ozellik/x@{upstream}"), "origin/ozellik/x");
  EXPECT_EQ(oku(fs::path(calisma_) / "x.sql"), "x\n");
  b = dal_bilgisi_oku(calisma_);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->yalniz_uzak_dallar, std::vector<std::string>{"yarisan"});

  // A local branch of the name appeared since the list was read: the switch goes to its own
  // commit and leaves nothing of the remote's as uncommitted changes.
  git(calisma_, "branch yarisan main");
  ASSERT_TRUE(uzak_dali_yerele_al(calisma_, "yarisan"));
  EXPECT_EQ(git(calisma_, "symbolic-ref --short HEAD"), "yarisan");
  EXPECT_EQ(git(calisma_, "rev-parse HEAD"), git(calisma_, "rev-parse main"));
  EXPECT_EQ(git(calisma_, "status --porcelain"), "");
  EXPECT_FALSE(fs::exists(fs::path(calisma_) / "y.sql"));
}

// The commands as the page calls them: the project looked up first, the remote required, the
// branch name trimmed and checked before the lookup, a failed fetch reported inside the lists.
TEST_F(GitUzak, Komutlar) {
  const auto bare = bos_depo("d");
  int kapali = 0;
  {
    GitSunucusu s(sunucu_kok_.string());
    kapali = s.port();
  }
  git(calisma_, "checkout -q -b main");
  commit(calisma_, "a.sql", "a\n");
  GitProje yerel;
  yerel.ad = "yerel";
  yerel.klasor_yolu = calisma_;
  GitProje uzak = yerel;
  uzak.ad = "uzak";
  uzak.remote_url = bare;
  GitProje ulasilmaz = yerel;
  ulasilmaz.ad = "ulasilmaz";
  ulasilmaz.remote_url = "http://127.0.0.1:" + std::to_string(kapali) + "/d.git";
  ASSERT_TRUE(git_projeleri_yaz(app(), {yerel, uzak, ulasilmaz}));

  struct Durum {
    const char* komut;
    Json arg;
    bool basarili;
    const char* beklenen;  // the answer's JSON; a text (an error or fetch_hata) ending in "*" is a beginning
  };
  const Durum durumlar[] = {
      {"git_push", {{"projeAd", "yok"}}, false, R"("git projesi bulunamadı: yok")"},
      {"git_pull", {{"projeAd", "yok"}}, false, R"("git projesi bulunamadı: yok")"},
      {"git_baglanti_testi", {{"projeAd", "yok"}}, false, R"("git projesi bulunamadı: yok")"},
      {"git_durum_ozet", {{"projeAd", "yok"}}, false, R"("git projesi bulunamadı: yok")"},
      {"git_push", {{"projeAd", "yerel"}}, false, R"("proje için remote_url tanımlı değil")"},
      {"git_pull", {{"projeAd", "yerel"}}, false, R"("proje için remote_url tanımlı değil")"},
      {"git_baglanti_testi", {{"projeAd", "yerel"}}, false, R"("proje için remote_url tanımlı değil")"},
      {"git_durum_ozet", {{"projeAd", "yerel"}}, true, R"({"degisen_sayisi":0,"ileride":null,"geride":null,"fetch_hata":null})"},
      {"git_dal_bilgisi_yenile", {{"projeAd", "yerel"}}, true, R"({"aktif":"main","dallar":["main"],"yalniz_uzak_dallar":[],"fetch_hata":null})"},
      {"git_dal_bilgisi_yenile", {{"projeAd", "ulasilmaz"}}, true, R"({"aktif":"main","dallar":["main"],"yalniz_uzak_dallar":[],"fetch_hata":"git-e-ag:*"})"},
      {"git_durum_ozet", {{"projeAd", "ulasilmaz"}}, true, R"({"degisen_sayisi":0,"ileride":null,"geride":null,"fetch_hata":"git-e-ag:*"})"},
      {"git_baglanti_testi", {{"projeAd", "ulasilmaz"}}, false, R"("git-e-ag:*")"},
      {"git_baglanti_testi", {{"projeAd", "uzak"}}, true, "null"},
      {"git_push", {{"projeAd", "uzak"}}, true, "null"},
      {"git_pull", {{"projeAd", "uzak"}}, true, R"({"degisti":false,"mesaj":"zaten güncel"})"},
      {"git_durum_ozet", {{"projeAd", "uzak"}}, true, R"({"degisen_sayisi":0,"ileride":0,"geride":0,"fetch_hata":null})"},
      {"git_dal_olustur", {{"projeAd", "yok"}, {"dal", " \t\u00a0"}}, false, R"("dal adı boş olamaz")"},
      {"git_dal_olustur", {{"projeAd", "uzak"}, {"dal", "\u3000 yeni \n"}}, true, "null"},
      {"git_dal_degistir", {{"projeAd", "uzak"}, {"dal", " main"}}, false, R"("dal bulunamadı:  main")"},
      {"git_dal_degistir", {{"projeAd", "uzak"}, {"dal", "main"}}, true, "null"},
      {"git_dal_uzaktan_getir", {{"projeAd", "uzak"}, {"dal", "yok"}}, false, R"("uzak dal bulunamadı: yok")"},
      {"git_dal_bilgisi", {{"projeAd", "uzak"}}, true, R"({"aktif":"main","dallar":["main","yeni"],"yalniz_uzak_dallar":[],"fetch_hata":null})"},
  };
  // A text ending in "*" stands for every text that begins with it.
  auto esit = [](const Json& gelen, const Json& beklenen) {
    if (beklenen.is_string() && gelen.is_string()) {
      const auto b = beklenen.get<std::string>();
      if (b.ends_with('*')) return gelen.get<std::string>().starts_with(b.substr(0, b.size() - 1));
    }
    return gelen == beklenen;
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(std::string(d.komut) + " " + d.arg.dump());
    const auto y = komut_yaniti(app(), d.komut, d.arg);
    EXPECT_EQ(y.basarili, d.basarili) << y.govde.dump();
    const Json beklenen = Json::parse(d.beklenen);
    bool tutar = esit(y.govde, beklenen);
    if (beklenen.is_object() && y.govde.is_object() && beklenen.size() == y.govde.size()) {
      tutar = true;
      for (auto& [k, v] : beklenen.items()) tutar = tutar && y.govde.contains(k) && esit(y.govde[k], v);
    }
    EXPECT_TRUE(tutar) << y.govde.dump();
  }
  EXPECT_EQ(git(calisma_, "rev-parse --verify -q yeni"), git(calisma_, "rev-parse main"));
  EXPECT_EQ(git(bare, "rev-parse main"), git(calisma_, "rev-parse main"));
}

}  // namespace
}  // namespace tessaravondel_test
