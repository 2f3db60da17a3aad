// The repository settings the git command line would apply and this program leaves alone:
// signing, hooks and clean filters are found where git finds them, said in the commit's answer,
// and never run.
#include <gtest/gtest.h>
#include <git2.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/komut_yaniti.hpp"
#include "git/ayar_notlari.hpp"
#include "git/calisma.hpp"
#include "git/depo.hpp"
#include "git/proje_deposu.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
namespace fs = std::filesystem;

void yaz(const fs::path& p, std::string_view s, fs::perms izin = fs::perms::owner_read | fs::perms::owner_write) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
  fs::permissions(p, izin);
}
constexpr auto CALISIR = fs::perms::owner_all;

// A hook that would leave a mark if anything ran it.
std::string iz_birakan(const fs::path& iz) { return "#!/bin/sh\ntouch '" + iz.string() + "'\n"; }

// Public: the table's arrangements are functions of the fixture.
class GitAyarNotlari : public ::testing::Test {
 public:
  GitAyarNotlari() {
    DIL_TURKCE = false;
    // The user's attributes file is the temporary home's.
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) eski_xdg_ = x;
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    libgit2_baslat();
    const auto ev = ev_.kok().string();
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_GLOBAL, ev.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_XDG, ev.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_SYSTEM, ev.c_str());
    d_ = (ev_.kok() / "depo").string();
    EXPECT_TRUE(git_depo_hazirla(d_, true));
    EXPECT_TRUE(kimlik_yaz(d_, "Ad", "ad@e.example"));
    GitProje p;
    p.ad = "p";
    p.baglanti = "HR";
    p.klasor_yolu = d_;
    p.surum = 2;
    EXPECT_TRUE(git_projeleri_yaz(app(), {p}));
  }
  ~GitAyarNotlari() override {
    DIL_TURKCE = eski_dil_;
    if (eski_xdg_) ::setenv("XDG_CONFIG_HOME", eski_xdg_->c_str(), 1);
  }
  const cerceve::Uygulama& app() { return u_.uygulama; }
  fs::path dp(std::string_view y) const { return fs::path(d_) / std::string(y); }
  std::string cli(const std::string& arg) {
    const std::string komut = "HOME='" + ev_.kok().string() + "' git -C '" + d_ + "' " + arg + " 2>/dev/null";
    std::string c;
    if (FILE* f = ::popen(komut.c_str(), "r")) {
      char tampon[512];
      while (std::fgets(tampon, sizeof tampon, f)) c += tampon;
      ::pclose(f);
    }
    while (!c.empty() && c.back() == '\n') c.pop_back();
    return c;
  }
  std::vector<GitAyarNotu> notlar() {
    auto r = ayar_notlari(d_);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    return r.value_or(std::vector<GitAyarNotu>{});
  }

  const bool eski_dil_ = DIL_TURKCE.load();
  std::optional<std::string> eski_xdg_;
  GeciciEv ev_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  std::string d_;
};

// Each arrangement on a fresh repository, and what is said of it.
TEST_F(GitAyarNotlari, GitinBulduguYerde) {
  struct Durum {
    const char* ad;
    std::function<void(GitAyarNotlari&)> kur;
    std::vector<GitAyarNotu> beklenen;
  };
  const fs::path iz = ev_.kok() / "iz";
  const std::vector<Durum> durumlar = {
      {"nothing set", [](GitAyarNotlari&) {}, {}},
      {"signing in the repository", [](GitAyarNotlari& t) { t.cli("config commit.gpgsign true"); }, {{"imza", "commit.gpgsign"}}},
      {"signing in the user's file", [](GitAyarNotlari& t) { t.cli("config --global commit.gpgsign yes"); },
       {{"imza", "commit.gpgsign"}}},
      {"signing turned off again",
       [](GitAyarNotlari& t) {
         t.cli("config --global commit.gpgsign true");
         t.cli("config commit.gpgsign false");
       },
       {}},
      {"hooks in .git/hooks",
       [&](GitAyarNotlari& t) {
         yaz(t.dp(".git/hooks/pre-commit"), iz_birakan(iz), CALISIR);
         yaz(t.dp(".git/hooks/pre-push"), iz_birakan(iz), CALISIR);
         yaz(t.dp(".git/hooks/commit-msg"), iz_birakan(iz));  // not executable: git skips it
         yaz(t.dp(".git/hooks/pre-rebase"), iz_birakan(iz), CALISIR);  // nothing here rebases
         yaz(t.dp(".git/hooks/post-commit.sample"), iz_birakan(iz), CALISIR);
       },
       {{"kanca", "pre-commit"}, {"kanca", "pre-push"}}},
      {"a hook that is a link to a script",
       [&](GitAyarNotlari& t) {
         yaz(t.ev_.kok() / "betik", iz_birakan(iz), CALISIR);
         fs::create_directories(t.dp(".git/hooks"));
         fs::create_symlink(t.ev_.kok() / "betik", t.dp(".git/hooks/commit-msg"));
       },
       {{"kanca", "commit-msg"}}},
      {"core.hooksPath relative to the working tree, the default folder then unused",
       [&](GitAyarNotlari& t) {
         yaz(t.dp(".git/hooks/pre-commit"), iz_birakan(iz), CALISIR);
         yaz(t.dp("kancalar/post-commit"), iz_birakan(iz), CALISIR);
         t.cli("config core.hooksPath kancalar");
       },
       {{"kanca", "post-commit"}}},
      {"core.hooksPath absolute, from the user's file",
       [&](GitAyarNotlari& t) {
         yaz(t.ev_.kok() / "ortak-kancalar/prepare-commit-msg", iz_birakan(iz), CALISIR);
         t.cli("config --global core.hooksPath '" + (t.ev_.kok() / "ortak-kancalar").string() + "'");
       },
       {{"kanca", "prepare-commit-msg"}}},
      {"a clean filter the attributes name",
       [](GitAyarNotlari& t) {
         t.cli("config filter.buyut.clean 'tr a-z A-Z'");
         yaz(t.dp(".gitattributes"), "# notes\n*.sql   text filter=buyut\n");
       },
       {{"suzgec", "buyut"}}},
      {"a process filter named in a committed attributes file below the top",
       [](GitAyarNotlari& t) {
         t.cli("config filter.Surec.process 'surec-suzgeci'");
         yaz(t.dp("alt/.gitattributes"), "*.pkb filter=Surec\n");
         t.cli("add alt/.gitattributes");
       },
       {{"suzgec", "Surec"}}},
      {"in info/attributes",
       [](GitAyarNotlari& t) {
         t.cli("config filter.ic.clean 'cat'");
         yaz(t.dp(".git/info/attributes"), "* filter=ic\n");
       },
       {{"suzgec", "ic"}}},
      {"in the user's attributes file",
       [](GitAyarNotlari& t) {
         t.cli("config filter.kullanici.clean 'cat'");
         yaz(t.ev_.kok() / ".config/git/attributes", "*.sql filter=kullanici\n");
       },
       {{"suzgec", "kullanici"}}},
      {"filters that do nothing on commit, or that nothing names",
       [](GitAyarNotlari& t) {
         t.cli("config filter.yalniz.smudge 'cat'");
         t.cli("config filter.adsiz.clean 'cat'");
         t.cli("config filter.bos.clean ''");
         yaz(t.dp(".gitattributes"), "*.sql filter=yalniz\n*.x filter=bos\n# *.y filter=adsiz\nfilter=adsiz\n");
       },
       {}},
      {"everything, in its order",
       [&](GitAyarNotlari& t) {
         t.cli("config filter.b.clean cat");
         t.cli("config filter.a.clean cat");
         yaz(t.dp(".gitattributes"), "* filter=b\n*.sql filter=a\n");
         yaz(t.dp(".git/hooks/post-merge"), iz_birakan(iz), CALISIR);
         yaz(t.dp(".git/hooks/pre-commit"), iz_birakan(iz), CALISIR);
         t.cli("config commit.gpgsign true");
       },
       {{"imza", "commit.gpgsign"}, {"kanca", "pre-commit"}, {"kanca", "post-merge"}, {"suzgec", "a"}, {"suzgec", "b"}}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    fs::remove_all(d_);
    fs::remove_all(ev_.kok() / ".config");
    std::error_code ec;
    fs::remove(ev_.kok() / ".gitconfig", ec);
    ASSERT_TRUE(git_depo_hazirla(d_, true));
    d.kur(*this);
    EXPECT_EQ(notlar(), d.beklenen);
  }
  EXPECT_FALSE(fs::exists(iz)) << "reading the settings runs nothing";
}

// A commit in a repository that relies on all three: made as always, unsigned and unfiltered,
// no hook run, and its answer says why.
TEST_F(GitAyarNotlari, CommitSoylerAmaCalistirmaz) {
  const fs::path iz = ev_.kok() / "iz";
  for (const char* k : ILGILI_KANCALAR) yaz(dp(".git/hooks/" + std::string(k)), iz_birakan(iz), CALISIR);
  cli("config commit.gpgsign true");
  cli("config gpg.program '" + (ev_.kok() / "imzaci").string() + "'");
  yaz(ev_.kok() / "imzaci", iz_birakan(iz), CALISIR);
  cli("config filter.buyut.clean 'tr a-z A-Z'");
  yaz(dp(".gitattributes"), "*.sql filter=buyut\n");
  yaz(dp("a.sql"), "select 1 from dual;\n");

  auto r = komut_yaniti(app(), "git_commit", {{"projeAd", "p"}, {"dosyaListesi", {"a.sql", ".gitattributes"}}, {"mesaj", "ilk"}});
  ASSERT_TRUE(r.basarili) << r.govde.dump();
  ASSERT_TRUE(r.govde.is_object()) << r.govde.dump();
  EXPECT_EQ(r.govde["oid"], cli("rev-parse HEAD"));
  Json beklenen = Json::array({{{"tur", "imza"}, {"ad", "commit.gpgsign"}}});
  for (const char* k : ILGILI_KANCALAR) beklenen.push_back({{"tur", "kanca"}, {"ad", k}});
  beklenen.push_back({{"tur", "suzgec"}, {"ad", "buyut"}});
  EXPECT_EQ(r.govde["ayar_notlari"], beklenen);

  EXPECT_FALSE(fs::exists(iz)) << "no hook and no signing program ran";
  EXPECT_EQ(cli("cat-file -p HEAD").find("gpgsig"), std::string::npos);
  EXPECT_EQ(cli("cat-file -p HEAD:a.sql"), "select 1 from dual;") << "the clean filter was not applied";

  auto n = komut_yaniti(app(), "git_ayar_notlari", {{"projeAd", "p"}});
  ASSERT_TRUE(n.basarili) << n.govde.dump();
  EXPECT_EQ(n.govde, beklenen);
  EXPECT_FALSE(fs::exists(iz));

  // Nothing of the kind: the answer still has its form, with an empty list.
  fs::remove_all(dp(".git/hooks"));
  cli("config --unset commit.gpgsign");
  fs::remove(dp(".gitattributes"));
  yaz(dp("a.sql"), "select 2 from dual;\n");
  auto s = komut_yaniti(app(), "git_commit", {{"projeAd", "p"}, {"dosyaListesi", {"a.sql", ".gitattributes"}}, {"mesaj", "iki"}});
  ASSERT_TRUE(s.basarili) << s.govde.dump();
  EXPECT_EQ(s.govde["ayar_notlari"], Json::array());
  EXPECT_EQ(s.govde["oid"], cli("rev-parse HEAD"));
}

}  // namespace
}  // namespace tessaravondel_test
