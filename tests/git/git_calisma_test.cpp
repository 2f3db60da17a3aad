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

#include "cekirdek/ad_yazimi.hpp"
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
      {"bozuk.sql", "x\uFFFD\n", ""},       {"klasor", "", ""},           {"degisen.sql/", "bir\n", "bir iki\n"},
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
  yaz(fs::path(d_) / "ic/x.sql", "x");
  fs::create_directory_symlink(disari, fs::path(d_) / "bag");
  // A link to a folder of the project itself: git tracks nothing beyond it either.
  fs::create_directory_symlink(fs::path(d_) / "ic", fs::path(d_) / "icbag");
  using namespace std::string_literals;
  const std::string kotu[] = {"../x", "a/../../x", "C:x", ".git/config", "a/.git", "\\x", "./a", "bag/gizli.txt",
                              "a\\..\\..\\x", "/etc/hostname", "/degisen.sql", "//degisen.sql", "degisen.sql\0x"s,
                              "\0"s, "icbag/x.sql"};
  for (const auto& y : kotu) {
    SCOPED_TRACE(y);
    const std::vector<std::string> l{y};
    const std::string beklenen = "invalid path: " + satir_ici_ad(y);
    for (auto r : {yollari_stage_et(d_, l), yollari_unstage_et(d_, l), dosya_geri_al(d_, y)}) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), beklenen);
    }
    auto c = commit_olustur(d_, l, "m");
    ASSERT_FALSE(c);
    EXPECT_EQ(c.error(), beklenen);
    auto f = dosya_farki(d_, y);
    ASSERT_FALSE(f);
    EXPECT_EQ(f.error(), beklenen);
  }
  EXPECT_EQ(oku(disari / "gizli.txt"), "g") << "nothing read or deleted outside";
  EXPECT_EQ(oku(fs::path(d_) / "ic/x.sql"), "x") << "nor through a link inside";
  EXPECT_EQ(cli("diff --cached --name-only"), "");
  EXPECT_EQ(cli("rev-list --count HEAD"), "1");
  // Slashes alone name the project folder, and slashes at the end are dropped.
  EXPECT_EQ(*proje_klasor_yolu(d_, "///"), fs::path(d_));
  EXPECT_EQ(*proje_klasor_yolu(d_, "ic/x.sql//"), fs::path(d_) / "ic/x.sql");
  EXPECT_TRUE(proje_klasor_yolu(d_, ".gitignore"));
  EXPECT_TRUE(proje_klasor_yolu(d_, "a/./b"));
}

// A committed link is compared as git compares it: the target's text on both sides, never the
// file it points at, wherever that lies.
TEST_F(GitCalisma, FarkBaglantiMetni) {
  const fs::path disari = kok_ / "disari";
  yaz(disari / "gizli.txt", "gizli içerik\n");
  yaz(fs::path(d_) / "ic/x.sql", "x\n");
  fs::create_symlink(disari / "gizli.txt", fs::path(d_) / "bag.sql");
  fs::create_symlink("ic/x.sql", fs::path(d_) / "icbag.sql");
  fs::create_symlink("yok/hedef", fs::path(d_) / "kopuk.sql");
  cli("add -A");
  cli("commit -qm baglar");
  ASSERT_EQ(cli("ls-files -s bag.sql").substr(0, 6), "120000") << "git holds it as a link";
  const std::string disari_hedef = (disari / "gizli.txt").string();
  struct {
    const char* yol;
    std::string eski, yeni;
  } const durumlar[] = {
      {"bag.sql", disari_hedef, disari_hedef},
      {"icbag.sql", "ic/x.sql", "ic/x.sql"},
      {"kopuk.sql", "yok/hedef", "yok/hedef"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.yol);
    auto r = dosya_farki(d_, d.yol);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->eski, cli(std::string("cat-file -p HEAD:") + d.yol));
    EXPECT_EQ(r->eski, d.eski);
    EXPECT_EQ(r->yeni, d.yeni);
  }
  // Pointed elsewhere, and replaced by a file: the working side follows what is there now.
  fs::remove(fs::path(d_) / "bag.sql");
  fs::create_symlink("ic", fs::path(d_) / "bag.sql");
  EXPECT_EQ(dosya_farki(d_, "bag.sql")->yeni, "ic");
  fs::remove(fs::path(d_) / "icbag.sql");
  yaz(fs::path(d_) / "icbag.sql", "dosya\n");
  EXPECT_EQ(dosya_farki(d_, "icbag.sql")->yeni, "dosya\n");
  // Staged and committed, a link stays a link.
  ASSERT_TRUE(yollari_stage_et(d_, std::vector<std::string>{"bag.sql"}));
  EXPECT_EQ(cli("ls-files -s bag.sql").substr(0, 6), "120000");
  fs::remove(fs::path(d_) / "kopuk.sql");
  fs::create_symlink("baska/yok", fs::path(d_) / "kopuk.sql");
  ASSERT_TRUE(kimlik_yaz(d_, "Ad", "ad@e.example"));
  ASSERT_TRUE(commit_olustur(d_, std::vector<std::string>{"kopuk.sql"}, "kopuk"));
  EXPECT_EQ(cli("cat-file -p HEAD:kopuk.sql"), "baska/yok") << "a dangling link is committed as itself";
  EXPECT_EQ(oku(disari / "gizli.txt"), "gizli içerik\n");
}

// A project whose folder was removed: the answer names the folder, not the file asked for.
TEST_F(GitCalisma, KlasoruSilinmisProje) {
  ilk_commit();
  fs::remove_all(d_);
  const std::string beklenen = std::string(KLASOR_YOK) + d_;
  const std::vector<std::string> l{"degisen.sql"};
  for (auto r : {yollari_stage_et(d_, l), yollari_unstage_et(d_, l), dosya_geri_al(d_, "degisen.sql")}) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), beklenen);
  }
  for (const auto& yollar : {l, std::vector<std::string>{}}) {
    auto c = commit_olustur(d_, yollar, "m");
    ASSERT_FALSE(c);
    EXPECT_EQ(c.error(), beklenen);
  }
  auto f = dosya_farki(d_, "degisen.sql");
  ASSERT_FALSE(f);
  EXPECT_EQ(f.error(), beklenen);
  EXPECT_FALSE(fs::exists(d_)) << "nothing is made again";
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
