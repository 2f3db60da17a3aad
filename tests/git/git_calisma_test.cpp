// The git tab's working-tree operations on throw-away repositories, checked with the git
// command line: the status list, stage and unstage, the commit, the two sides of a file, the
// restore, and the confinement of every path the page sends.
#include <gtest/gtest.h>
#include <git2.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "git/calisma.hpp"
#include "git/dal.hpp"
#include "git/depo.hpp"
#include "git/metinler.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
namespace fs = std::filesystem;

std::string oku(const fs::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::ostringstream s;
  s << g.rdbuf();
  return s.str();
}
void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// A repository of its own under a temporary HOME without any git identity.
class GitCalisma : public ::testing::Test {
 protected:
  GitCalisma() {
    char t[] = "/tmp/tsvdl-git-XXXXXX";
    kok_ = ::mkdtemp(t);
    eski_ev_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", kok_.c_str(), 1);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    libgit2_baslat();
    // libgit2 reads the global configuration from the HOME it found first.
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_GLOBAL, kok_.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_XDG, kok_.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_SYSTEM, kok_.c_str());
    d_ = (kok_ / "depo").string();
    EXPECT_TRUE(git_depo_hazirla(d_, true));
  }
  ~GitCalisma() override {
    ::setenv("HOME", eski_ev_.c_str(), 1);
    fs::remove_all(kok_);
  }
  // The git command line's answer, with a test identity where it commits.
  std::string cli(const std::string& arg) {
    std::string komut = "git -c user.name=t -c user.email=t@e -C '" + d_ + "' " + arg + " 2>&1";
    std::string c;
    if (FILE* f = ::popen(komut.c_str(), "r")) {
      char tampon[512];
      while (std::fgets(tampon, sizeof tampon, f)) c += tampon;
      ::pclose(f);
    }
    while (!c.empty() && c.back() == '\n') c.pop_back();
    return c;
  }
  void ilk_commit() {
    yaz(fs::path(d_) / "degisen.sql", "bir\n");
    yaz(fs::path(d_) / "silinen.sql", "iki\n");
    yaz(fs::path(d_) / "ayni.sql", "üç\n");
    yaz(fs::path(d_) / "bozuk.sql", "x\xff\n");
    cli("add -A");
    cli("commit -qm ilk");
  }
  std::vector<std::string> durumlar() {
    auto l = calisma_agaci_durumu(d_);
    EXPECT_TRUE(l) << (l ? "" : l.error());
    std::vector<std::string> c;
    for (const auto& g : l.value_or(std::vector<GitDurumGirdisi>{})) c.push_back(g.yol + " " + g.durum + (g.staged ? " staged" : ""));
    std::sort(c.begin(), c.end());
    return c;
  }
  fs::path kok_;
  std::string eski_ev_;
  std::string d_;
};

TEST_F(GitCalisma, DurumListesi) {
  ilk_commit();
  yaz(fs::path(d_) / "degisen.sql", "bir iki\n");
  fs::remove(fs::path(d_) / "silinen.sql");
  yaz(fs::path(d_) / "yeni/klasor/a.sql", "a");
  yaz(fs::path(d_) / ".gitignore", "*.log\n");
  yaz(fs::path(d_) / "cikti.log", "yok sayılır");
  yaz(fs::path(d_) / "hazir.sql", "h");
  cli("add hazir.sql");
  yaz(fs::path(d_) / "ikisi.sql", "1");
  cli("add ikisi.sql");
  yaz(fs::path(d_) / "ikisi.sql", "2");
  EXPECT_EQ(durumlar(), (std::vector<std::string>{".gitignore yeni", "degisen.sql degisti", "hazir.sql yeni staged",
                                                  "ikisi.sql yeni", "silinen.sql silindi", "yeni/klasor/a.sql yeni"}));
  EXPECT_FALSE(calisma_agaci_durumu((kok_ / "yok").string()));
}

TEST_F(GitCalisma, StageUnstageVeCommit) {
  // Unstage in a repository without commits takes the paths out of the index.
  yaz(fs::path(d_) / "a.sql", "a");
  ASSERT_TRUE(yollari_stage_et(d_, std::vector<std::string>{"a.sql"}));
  EXPECT_EQ(cli("diff --cached --name-only"), "a.sql");
  ASSERT_TRUE(yollari_unstage_et(d_, std::vector<std::string>{"a.sql"}));
  EXPECT_EQ(cli("diff --cached --name-only"), "");

  // No identity anywhere: the fixed text, and the paths stay staged.
  auto r = commit_olustur(d_, std::vector<std::string>{"a.sql"}, "m");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), KIMLIK_AYARSIZ);
  EXPECT_EQ(cli("diff --cached --name-only"), "a.sql");
  ASSERT_TRUE(kimlik_yaz(d_, "Ad", "ad@e.example"));
  auto ilk = commit_olustur(d_, std::vector<std::string>{"a.sql"}, "");
  ASSERT_TRUE(ilk) << ilk.error();
  EXPECT_EQ(cli("rev-parse HEAD"), *ilk) << "the root commit made the branch";
  EXPECT_EQ(cli("log -1 '--format=%an|%ae|%B'"), "Ad|ad@e.example|");

  // A and B committed with C staged earlier: all three are in the commit.
  yaz(fs::path(d_) / "b.sql", "b");
  yaz(fs::path(d_) / "c.sql", "c");
  yaz(fs::path(d_) / "a.sql", "a2");
  ASSERT_TRUE(yollari_stage_et(d_, std::vector<std::string>{"c.sql"}));
  auto ikinci = commit_olustur(d_, std::vector<std::string>{"a.sql", "b.sql"}, "ikinci");
  ASSERT_TRUE(ikinci) << ikinci.error();
  EXPECT_EQ(cli("show --name-only --format= HEAD"), "a.sql\nb.sql\nc.sql");
  EXPECT_EQ(cli("rev-parse HEAD^"), *ilk);

  // A deleted file staged is its deletion; unstage with commits brings HEAD's entry back.
  fs::remove(fs::path(d_) / "b.sql");
  ASSERT_TRUE(yollari_stage_et(d_, std::vector<std::string>{"b.sql", "hic-yok.sql"}));
  EXPECT_EQ(cli("diff --cached --name-status"), "D\tb.sql");
  ASSERT_TRUE(yollari_unstage_et(d_, std::vector<std::string>{"b.sql"}));
  EXPECT_EQ(cli("diff --cached --name-status"), "");
  EXPECT_FALSE(fs::exists(fs::path(d_) / "b.sql")) << "the working tree stays as it is";

  // Of three paths the second fails: the index file stays byte for byte.
  yaz(fs::path(d_) / "x.sql", "x");
  fs::create_directories(fs::path(d_) / "klasor");
  yaz(fs::path(d_) / "klasor/ic.sql", "i");
  const std::string once = oku(fs::path(d_) / ".git/index");
  EXPECT_FALSE(yollari_stage_et(d_, std::vector<std::string>{"x.sql", "klasor", "c.sql"}));
  EXPECT_EQ(oku(fs::path(d_) / ".git/index"), once);

  // A second index writer at once.
  yaz(fs::path(d_) / ".git/index.lock", "");
  auto kilitli = yollari_stage_et(d_, std::vector<std::string>{"x.sql"});
  ASSERT_FALSE(kilitli);
  EXPECT_TRUE(kilitli.error().starts_with(E_KILITLI)) << kilitli.error();
  auto un = yollari_unstage_et(d_, std::vector<std::string>{"a.sql"});
  ASSERT_FALSE(un);
  EXPECT_FALSE(un.error().starts_with("git-e-")) << un.error();
  fs::remove(fs::path(d_) / ".git/index.lock");
}

TEST_F(GitCalisma, FarkVeGeriAlma) {
  // Without commits: no HEAD side, and a restore deletes the file.
  yaz(fs::path(d_) / "yeni.sql", "y");
  EXPECT_EQ(dosya_farki(d_, "yeni.sql")->eski, "");
  ASSERT_TRUE(dosya_geri_al(d_, "yeni.sql"));
  EXPECT_FALSE(fs::exists(fs::path(d_) / "yeni.sql"));

  ilk_commit();
  yaz(fs::path(d_) / "degisen.sql", "bir iki\n");
  fs::remove(fs::path(d_) / "silinen.sql");
  yaz(fs::path(d_) / "yeni.sql", "yeni\n");
  fs::create_directories(fs::path(d_) / "klasor");
  struct {
    const char* yol;
    const char* eski;
    const char* yeni;
  } farklar[] = {
      {"degisen.sql", "bir\n", "bir iki\n"}, {"silinen.sql", "iki\n", ""}, {"yeni.sql", "", "yeni\n"},
      {"bozuk.sql", "x\uFFFD\n", ""},       {"klasor", "", ""},           {"/degisen.sql/", "bir\n", "bir iki\n"},
  };
  for (const auto& f : farklar) {
    auto r = dosya_farki(d_, f.yol);
    ASSERT_TRUE(r) << f.yol << ": " << r.error();
    EXPECT_EQ(r->eski, f.eski) << f.yol;
    EXPECT_EQ(r->yeni, f.yeni) << f.yol;
  }
  yaz(fs::path(d_) / "degisen.sql", "bir iki\n");
  cli("add degisen.sql");
  ASSERT_TRUE(dosya_geri_al(d_, "degisen.sql"));
  EXPECT_EQ(oku(fs::path(d_) / "degisen.sql"), "bir\n");
  ASSERT_TRUE(dosya_geri_al(d_, "silinen.sql"));
  EXPECT_EQ(oku(fs::path(d_) / "silinen.sql"), "iki\n");
  ASSERT_TRUE(dosya_geri_al(d_, "yeni.sql"));
  EXPECT_FALSE(fs::exists(fs::path(d_) / "yeni.sql"));
  ASSERT_TRUE(dosya_geri_al(d_, "yeni.sql")) << "twice: nothing there any more";
  EXPECT_EQ(cli("status --porcelain"), "");
}

TEST_F(GitCalisma, YolSiniri) {
  ilk_commit();
  const fs::path disari = kok_ / "disari";
  fs::create_directories(disari);
  yaz(disari / "gizli.txt", "g");
  fs::create_directory_symlink(disari, fs::path(d_) / "bag");
  const char* kotu[] = {"../x", "a/../../x", "C:x", ".git/config", "a/.git", "\\x", "./a", "bag/gizli.txt", "a\\..\\..\\x"};
  for (const char* y : kotu) {
    SCOPED_TRACE(y);
    const std::vector<std::string> l{y};
    const std::string beklenen = "invalid path: " + std::string(y);
    auto r = proje_klasor_yolu(d_, y);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(y), std::string::npos) << r.error();
    EXPECT_FALSE(yollari_stage_et(d_, l));
    EXPECT_FALSE(yollari_unstage_et(d_, l));
    EXPECT_FALSE(commit_olustur(d_, l, "m"));
    EXPECT_FALSE(dosya_farki(d_, y));
    EXPECT_FALSE(dosya_geri_al(d_, y));
  }
  EXPECT_EQ(oku(disari / "gizli.txt"), "g") << "nothing read or deleted outside";
  EXPECT_EQ(cli("diff --cached --name-only"), "");
  // A root is dropped and the rest stays inside the project folder.
  auto r = proje_klasor_yolu(d_, "/etc/x");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, fs::path(d_) / "etc/x");
  EXPECT_EQ(*proje_klasor_yolu(d_, "///"), fs::path(d_));
  EXPECT_TRUE(proje_klasor_yolu(d_, ".gitignore"));
  EXPECT_TRUE(proje_klasor_yolu(d_, "a/./b"));
}

// The branch list: none before the first commit, byte order, a detached HEAD, and the
// remote-tracking names without a local branch, once each whatever the remote.
TEST_F(GitCalisma, DalBilgisi) {
  auto bos = dal_bilgisi_oku(d_);
  ASSERT_TRUE(bos) << bos.error();
  EXPECT_EQ(bos->aktif, "");
  EXPECT_TRUE(bos->dallar.empty());
  EXPECT_FALSE(bos->fetch_hata);

  ilk_commit();
  const std::string ana = cli("symbolic-ref --short HEAD");
  cli("branch b");
  cli("branch A");
  cli("branch a");
  for (const char* r : {"refs/remotes/origin/HEAD", "refs/remotes/origin/feature/x", "refs/remotes/yedek/feature/x",
                        "refs/remotes/origin/b", "refs/remotes/yedek/z"})
    cli(std::string("update-ref ") + r + " HEAD");
  auto b = dal_bilgisi_oku(d_);
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->aktif, ana);
  std::vector<std::string> yerel{"A", "a", "b", ana};
  std::sort(yerel.begin(), yerel.end());
  EXPECT_EQ(b->dallar, yerel);
  EXPECT_EQ(b->yalniz_uzak_dallar, (std::vector<std::string>{"feature/x", "z"}));
  EXPECT_EQ(json_metni(*b).substr(0, 10), R"({"aktif":")");
  EXPECT_NE(json_metni(*b).find(R"("fetch_hata":null)"), std::string::npos);

  cli("checkout -q --detach");
  EXPECT_EQ(dal_bilgisi_oku(d_)->aktif, "HEAD");

  auto yok = dal_bilgisi_oku((kok_ / "yok").string());
  ASSERT_FALSE(yok);
  EXPECT_NE(yok.error().find("class="), std::string::npos) << yok.error();
}

}  // namespace
}  // namespace tessaravondel_test
