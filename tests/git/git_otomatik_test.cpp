// The automatic stage, commit and push after a change notice, on real repositories and a bare
// remote by path, checked with the git command line; the saved digests in the project file.
#include <gtest/gtest.h>
#include <git2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "git/depo.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/otomatik.hpp"
#include "git/proje_deposu.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
namespace fs = std::filesystem;

void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}
std::string kabuk(const std::string& komut) {
  std::string c;
  if (FILE* f = ::popen((komut + " 2>&1").c_str(), "r")) {
    char t[512];
    while (std::fgets(t, sizeof t, f)) c += t;
    ::pclose(f);
  }
  while (!c.empty() && c.back() == '\n') c.pop_back();
  return c;
}

class GitOtomatik : public ::testing::Test {
 protected:
  GitOtomatik() {
    DIL_TURKCE = false;
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    libgit2_baslat();
    d_ = (ev_.kok() / "depo").string();
    kabuk("git init -q -b main '" + d_ + "'");
    git("config user.name Oto");
    git("config user.email oto@e");
    yaz(fs::path(d_) / "HR/PACKAGE/P1.sql", "eski\n");
    yaz(fs::path(d_) / "HR/VIEW/V1.sql", "eski\n");
    yaz(fs::path(d_) / "BASKA.txt", "b\n");
    git("add -A");
    git("commit -qm ilk");
    p_.ad = "crm";
    p_.baglanti = "HR";
    p_.klasor_yolu = d_;
    p_.surum = 2;
    p_.otomatik_stage = true;
    for (auto [t, a] : {std::pair{"PACKAGE", "P1"}, std::pair{"VIEW", "V1"}}) {
      GitTrackedObject o;
      o.owner = "HR";
      o.tip = t;
      o.ad = a;
      o.repo_yolu = obje_repo_yolu(o);
      o.son_bilinen_git_hash = icerik_ozeti("eski\n");
      p_.tracked_objects.push_back(o);
    }
    kaydet();
  }
  ~GitOtomatik() override { DIL_TURKCE = eski_dil_; }
  std::string git(const std::string& arg) { return kabuk("git -C '" + d_ + "' " + arg); }
  void kaydet() { ASSERT_TRUE(git_projeleri_yaz(app(), {p_})); }
  const cerceve::Uygulama& app() { return u_.uygulama; }
  std::optional<GitOtomatikSonuc> calistir(std::vector<IzlenenAnahtar> a) { return otomatik_adimlar(app(), p_, a, nullptr); }
  static std::vector<IzlenenAnahtar> iki() { return {{"HR", "PACKAGE", "P1"}, {"HR", "VIEW", "V1"}}; }
  void degistir() {
    yaz(fs::path(d_) / "HR/PACKAGE/P1.sql", "yeni P1\n");
    yaz(fs::path(d_) / "HR/VIEW/V1.sql", "yeni V1\n");
  }

  const bool eski_dil_ = DIL_TURKCE.load();
  GeciciEv ev_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  std::string d_;
  GitProje p_;
};

TEST_F(GitOtomatik, AdimlarHicbirSeyYapmadiginda) {
  // Nothing staged automatically: nothing happens, whatever commit says.
  degistir();
  p_.otomatik_stage = false;
  p_.otomatik_commit = true;
  EXPECT_FALSE(calistir(iki()));
  EXPECT_EQ(git("diff --cached --name-only"), "");
  // The files carry no change: no result either.
  p_.otomatik_stage = true;
  git("checkout -q -- .");
  EXPECT_FALSE(calistir(iki()));
}

TEST_F(GitOtomatik, StageCommitVePush) {
  degistir();
  // Stage alone: the objects' files, in the order announced, nothing committed.
  auto r = calistir({{"HR", "VIEW", "V1"}, {"HR", "PACKAGE", "P1"}, {"HR", "VIEW", "V1"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(json_metni(*r), R"({"stage_edilen":["HR/VIEW/V1.sql","HR/PACKAGE/P1.sql"],"commit":null,"push_edildi":false,"hata_asama":null,"hata":null})");
  EXPECT_EQ(git("diff --cached --name-only"), "HR/PACKAGE/P1.sql\nHR/VIEW/V1.sql");

  // A file staged by hand stops the commit; the objects stay staged.
  p_.otomatik_commit = true;
  yaz(fs::path(d_) / "BASKA.txt", "elle\n");
  git("add BASKA.txt");
  r = calistir(iki());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->hata_asama, "commit");
  EXPECT_EQ(r->hata, "baska-staged:1");
  EXPECT_EQ(r->stage_edilen.size(), 2u);
  EXPECT_FALSE(r->commit);
  EXPECT_EQ(git("log --oneline | wc -l"), "1");
  git("reset -q BASKA.txt");

  // A commit, then a remote of blanks: the commit stays, the push is skipped as remote-yok.
  p_.otomatik_push = true;
  p_.remote_url = "   ";
  r = calistir(iki());
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->commit);
  EXPECT_EQ(*r->commit, git("rev-parse HEAD"));
  EXPECT_EQ(r->hata_asama, "push");
  EXPECT_EQ(r->hata, "remote-yok");
  EXPECT_FALSE(r->push_edildi);
  EXPECT_EQ(git("log -1 --format=%s"), "Tessaravondel: 2 objects synced from the database");
  // The committed digests were saved for the project.
  auto kayitli = git_proje_bul(app(), "crm");
  ASSERT_TRUE(kayitli);
  EXPECT_EQ(kayitli->tracked_objects[0].son_bilinen_git_hash, icerik_ozeti("yeni P1\n"));
  EXPECT_EQ(kayitli->tracked_objects[1].son_bilinen_git_hash, icerik_ozeti("yeni V1\n"));

  // A bare remote by path: pushed; one object in Turkish names it.
  const std::string bare = (ev_.kok() / "uzak.git").string();
  kabuk("git init -q --bare '" + bare + "'");
  p_.remote_url = bare;
  DIL_TURKCE = true;
  yaz(fs::path(d_) / "HR/PACKAGE/P1.sql", "daha yeni\n");
  r = calistir({{"HR", "PACKAGE", "P1"}});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->push_edildi);
  EXPECT_FALSE(r->hata);
  EXPECT_EQ(git("log -1 --format=%s"), "Tessaravondel: HR.P1 DB'den senkronlandı");
  EXPECT_EQ(kabuk("git -C '" + bare + "' rev-parse main"), git("rev-parse HEAD"));
}

TEST_F(GitOtomatik, CommitMesajlari) {
  const std::vector<IzlenenAnahtar> bir{{"HR", "PACKAGE", "P1"}};
  const std::vector<IzlenenAnahtar> uc{{"HR", "PACKAGE", "A"}, {"HR", "VIEW", "B"}, {"SCOTT", "VIEW", "C"}};
  EXPECT_EQ(otomatik_commit_mesaji(bir), "Tessaravondel: HR.P1 synced from the database");
  EXPECT_EQ(otomatik_commit_mesaji(uc), "Tessaravondel: 3 objects synced from the database");
  DIL_TURKCE = true;
  EXPECT_EQ(otomatik_commit_mesaji(uc), "Tessaravondel: 3 obje DB'den senkronlandı");
}

}  // namespace
}  // namespace tessaravondel_test
