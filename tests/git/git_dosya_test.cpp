// The git panel's file commands on real folders and repositories of the test's own: paths kept
// inside the project (links included), listings and their order, the full file list and its
// limit, create, rename, delete, read, reveal, the file states and a file's history, checked
// against the git command line.
#include <gtest/gtest.h>
#include <git2.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/sira.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/komut_yaniti.hpp"
#include "git/calisma.hpp"
#include "git/depo.hpp"
#include "git/git_dosya.hpp"
#include "git/kayit.hpp"
#include "git/proje_deposu.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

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

class GitDosya : public ::testing::Test {
 protected:
  GitDosya() {
    DIL_TURKCE = false;
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    libgit2_baslat();
    const auto ev = ev_.kok().string();
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_GLOBAL, ev.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_XDG, ev.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_SYSTEM, ev.c_str());
    d_ = (ev_.kok() / "depo").string();
    EXPECT_TRUE(git_depo_hazirla(d_, true));
    GitProje p;
    p.ad = "p";
    p.baglanti = "HR";
    p.klasor_yolu = d_;
    p.surum = 2;
    EXPECT_TRUE(git_projeleri_yaz(app(), {p}));
  }
  ~GitDosya() override { DIL_TURKCE = eski_dil_; }
  const cerceve::Uygulama& app() { return u_.uygulama; }
  fs::path dp(std::string_view y) const { return fs::path(d_) / std::string(y); }
  // The git command line in the repository, with a fixed identity and any environment prefix.
  std::string cli(const std::string& arg, const std::string& ortam = "") {
    std::string komut = ortam + " git -c user.name=Ayşe -c user.email=a@e -C '" + d_ + "' " + arg + " 2>/dev/null";
    std::string c;
    if (FILE* f = ::popen(komut.c_str(), "r")) {
      char tampon[512];
      while (std::fgets(tampon, sizeof tampon, f)) c += tampon;
      ::pclose(f);
    }
    while (!c.empty() && c.back() == '\n') c.pop_back();
    return c;
  }
  void commit(const std::string& mesaj, const std::string& tarih = "") {
    cli("add -A");
    cli("commit -qm '" + mesaj + "'", tarih.empty() ? "" : "GIT_COMMITTER_DATE='" + tarih + "' GIT_AUTHOR_DATE='" + tarih + "'");
  }
  std::vector<std::string> gecmis_ozetleri(std::string_view yol) {
    auto r = dosya_gecmisi_oku(d_, yol);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    std::vector<std::string> c;
    for (const auto& g : r.value_or(std::vector<GitCommitGirdisi>{})) c.push_back(g.ozet);
    return c;
  }

  const bool eski_dil_ = DIL_TURKCE.load();
  GeciciEv ev_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  std::string d_;
};

std::string gecersiz(std::string_view y) { return "invalid path: " + satir_ici_ad(y); }

// Every command refuses what leaves the project folder, by its text or through a link, and
// nothing outside is read, made, moved or removed.
TEST_F(GitDosya, YolSinirlari) {
  const fs::path disari = ev_.kok() / "disari";
  yaz(disari / "gizli.txt", "g");
  yaz(dp("a.sql"), "a");
  yaz(dp("ic/x.sql"), "x");
  fs::create_directory_symlink(disari, dp("bag"));
  fs::create_symlink(disari / "gizli.txt", dp("dosyabag"));
  fs::create_directory_symlink(dp("ic"), dp("icbag"));

  using Komut = std::function<Sonuc<void>(std::string_view)>;
  auto bosa = [](auto r) -> Sonuc<void> {
    if (!r) return hata(r.error());
    return {};
  };
  const std::vector<std::pair<const char*, Komut>> komutlar = {
      {"listele", [&](std::string_view y) { return bosa(klasor_listele(d_, y)); }},
      {"oku", [&](std::string_view y) { return bosa(proje_dosyasi_oku(d_, y)); }},
      {"olustur", [&](std::string_view y) { return proje_dosyasi_olustur(d_, y, false); }},
      {"klasor olustur", [&](std::string_view y) { return proje_dosyasi_olustur(d_, y, true); }},
      {"adlandir eski", [&](std::string_view y) { return proje_dosyasi_adlandir(d_, y, "yeni.sql"); }},
      {"adlandir yeni", [&](std::string_view y) { return proje_dosyasi_adlandir(d_, "a.sql", y); }},
      {"sil", [&](std::string_view y) { return proje_dosyasi_sil(d_, y); }},
      {"goster", [&](std::string_view y) { return proje_dosyasi_goster(app(), d_, y); }},
      {"gecmis", [&](std::string_view y) { return bosa(dosya_gecmisi_oku(d_, y)); }},
  };
  // A NUL would end the path for the system, and a path from the root names a file outside.
  using namespace std::string_literals;
  const std::string kotu[] = {"a/../b", "..", "./a", ".", "C:/x", "C:x", "\\x", "\\\\srv\\share\\x", ".git", ".git/config",
                              "src/.git", "../disari/gizli.txt", "bag/gizli.txt", "bag/yeni/y.sql", "/etc/hostname",
                              "/a.sql", "//ic/x.sql", "a.sql\0x"s, "ic\0/x.sql"s};
  for (const auto& [ad, f] : komutlar)
    for (const auto& y : kotu) {
      SCOPED_TRACE(std::string(ad) + " " + y);
      auto r = f(y);
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), gecersiz(y));
    }
  // Through a link as the last part: a listing or a read would leave the folder.
  EXPECT_EQ(klasor_listele(d_, "bag").error(), gecersiz("bag"));
  EXPECT_EQ(proje_dosyasi_oku(d_, "dosyabag").error(), gecersiz("dosyabag"));
  // A link inside the project is still never walked through by a delete.
  EXPECT_EQ(proje_dosyasi_sil(d_, "icbag/x.sql").error(), gecersiz("icbag/x.sql"));
  EXPECT_EQ(oku(dp("ic/x.sql")), "x");
  // A link named itself is removed as a link.
  ASSERT_TRUE(proje_dosyasi_sil(d_, "bag"));
  ASSERT_TRUE(proje_dosyasi_sil(d_, "dosyabag"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dp("bag"))));
  EXPECT_EQ(oku(disari / "gizli.txt"), "g");
  EXPECT_EQ(std::distance(fs::directory_iterator(disari), fs::directory_iterator()), 1);
  EXPECT_EQ(oku(dp("a.sql")), "a");

  // Accepted forms, and where they land.
  const std::pair<const char*, const char*> iyi[] = {{"a/./b", "a/./b"}, {"a//b", "a//b"}, {".gitignore", ".gitignore"}, {"a/b/", "a/b"}};
  for (const auto& [y, beklenen] : iyi) {
    SCOPED_TRACE(y);
    auto r = proje_klasor_yolu(d_, y);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, dp(beklenen));
  }
}

// The project's folder was deleted: every command that takes a path says so, with the folder,
// instead of calling the path invalid.
TEST_F(GitDosya, KlasoruSilinmisProje) {
  yaz(dp("a.sql"), "a");
  commit("ilk");
  fs::remove_all(d_);
  const Json yol = {{"projeAd", "p"}, {"yol", "a.sql"}};
  const std::pair<const char*, Json> komutlar[] = {
      {"git_diff", {{"projeAd", "p"}, {"dosyaYolu", "a.sql"}}},
      {"git_commit", {{"projeAd", "p"}, {"dosyaListesi", {"a.sql"}}, {"mesaj", "m"}}},
      {"git_stage", {{"projeAd", "p"}, {"yollar", {"a.sql"}}}},
      {"git_dosya_oku", yol},
      {"git_dosya_gecmisi", yol},
      {"git_klasor_listele", yol},
  };
  for (const auto& [ad, arg] : komutlar) {
    SCOPED_TRACE(ad);
    auto r = komut_yaniti(app(), ad, arg);
    ASSERT_FALSE(r.basarili);
    EXPECT_EQ(r.govde, "git-klasor-yok:" + d_);
  }
  EXPECT_FALSE(fs::exists(d_));
}

TEST_F(GitDosya, KlasorListesi) {
  yaz(dp("b.sql"), "");
  yaz(dp("A.sql"), "");
  fs::create_directories(dp("z"));
  yaz(dp("B/ic.sql"), "");
  yaz(dp(".gizli"), "");
  fs::create_directory_symlink(dp("z"), dp("zbag"));
  auto metin = [](const std::vector<GitKlasorGirdisi>& l) {
    std::vector<std::string> c;
    for (const auto& g : l) c.push_back(g.ad + "|" + g.yol + (g.klasor ? "|k" : ""));
    return c;
  };
  const std::vector<std::string> kok = {"B|B|k", "z|z|k", ".gizli|.gizli", "A.sql|A.sql", "b.sql|b.sql", "zbag|zbag"};
  for (const char* y : {"", "/"}) {
    SCOPED_TRACE(y);
    auto l = klasor_listele(d_, y);
    ASSERT_TRUE(l) << l.error();
    EXPECT_EQ(metin(*l), kok) << "folders first, then by lower case; a link is a file; .git never listed";
  }
  EXPECT_EQ(metin(*klasor_listele(d_, "B/")), std::vector<std::string>{"ic.sql|B/ic.sql"});
  auto yok = klasor_listele(d_, "yok");
  ASSERT_FALSE(yok);
  EXPECT_NE(yok.error().find("(os error 2)"), std::string::npos) << yok.error();
  auto dosya = klasor_listele(d_, "b.sql");
  ASSERT_FALSE(dosya);
  EXPECT_NE(dosya.error().find("(os error 20)"), std::string::npos) << dosya.error();
  // Through the command layer: the project's lookup and the reply's form.
  auto r = komut_yaniti(app(), "git_klasor_listele", {{"projeAd", "p"}, {"yol", "B"}});
  ASSERT_TRUE(r.basarili) << r.govde.dump();
  EXPECT_EQ(r.govde.dump(), R"([{"ad":"ic.sql","klasor":false,"yol":"B/ic.sql"}])");
  auto q = komut_yaniti(app(), "git_klasor_listele", {{"projeAd", "q"}, {"yol", ""}});
  ASSERT_FALSE(q.basarili);
  EXPECT_EQ(q.govde, "git projesi bulunamadı: q");
}

TEST_F(GitDosya, TumDosyalar) {
  yaz(dp("b/Z.sql"), "");
  yaz(dp("a.sql"), "");
  yaz(dp("B.txt"), "");
  yaz(dp("alt/.git/HEAD"), "ref");     // a nested repository's files
  yaz(dp("alt/ic.sql"), "");
  yaz(dp("mod/.git"), "gitdir: x");   // a submodule's .git file
  fs::create_directories(dp("bos/bos2"));
  fs::create_symlink(dp("a.sql"), dp("dbag"));
  fs::create_directory_symlink(dp("b"), dp("kbag"));
  EXPECT_EQ(tum_dosyalar(d_), (std::vector<std::string>{"a.sql", "alt/ic.sql", "B.txt", "b/Z.sql"}));
  EXPECT_EQ(tum_dosyalar((ev_.kok() / "yok").string()), std::vector<std::string>{});
  auto r = komut_yaniti(app(), "git_tum_dosyalar", {{"projeAd", "p"}});
  ASSERT_TRUE(r.basarili);
  EXPECT_EQ(r.govde.dump(), R"(["a.sql","alt/ic.sql","B.txt","b/Z.sql"])");
}

TEST_F(GitDosya, TumDosyalarSiniri) {
  // 200,001 files in 201 folders: the walk stops at 200,000.
  for (int k = 0; k <= 200; ++k) {
    const fs::path kl = dp("k" + std::to_string(k));
    fs::create_directories(kl);
    const int n = k == 200 ? 1 : 1000;
    for (int i = 0; i < n; ++i) {
      const auto p = (kl / std::to_string(i)).string();
      const int fd = ::creat(p.c_str(), 0644);
      ASSERT_GE(fd, 0);
      ::close(fd);
    }
  }
  const auto l = tum_dosyalar(d_);
  EXPECT_EQ(l.size(), TUM_DOSYA_SINIRI);
  EXPECT_TRUE(std::is_sorted(l.begin(), l.end(), [](const auto& a, const auto& b) { return kucuk_harf_bicimi(a) < kucuk_harf_bicimi(b); }));
}

TEST_F(GitDosya, OlusturAdlandirSil) {
  ASSERT_TRUE(proje_dosyasi_olustur(d_, "a/b/c.sql", false));
  EXPECT_TRUE(fs::is_regular_file(dp("a/b/c.sql")));
  EXPECT_EQ(fs::file_size(dp("a/b/c.sql")), 0u);
  EXPECT_EQ(proje_dosyasi_olustur(d_, "a/b/c.sql", false).error(), "already exists: a/b/c.sql");
  EXPECT_EQ(proje_dosyasi_olustur(d_, "a/b", true).error(), "already exists: a/b");
  ASSERT_TRUE(proje_dosyasi_olustur(d_, "k/l", true));
  EXPECT_TRUE(fs::is_directory(dp("k/l")));
  for (const char* y : {"/", ""}) {
    EXPECT_EQ(proje_dosyasi_olustur(d_, y, false).error(), gecersiz(y));
    EXPECT_EQ(proje_dosyasi_sil(d_, y).error(), gecersiz(y));
  }
  EXPECT_TRUE(fs::is_directory(d_)) << "the project folder is never removed";

  // Renames: a change of case alone, the same with a second file present, another existing name.
  yaz(dp("x.sql"), "kucuk");
  ASSERT_TRUE(proje_dosyasi_adlandir(d_, "x.sql", "X.SQL"));
  EXPECT_EQ(oku(dp("X.SQL")), "kucuk");
  EXPECT_FALSE(fs::exists(dp("x.sql")));
  yaz(dp("x.sql"), "ikinci");
  EXPECT_EQ(proje_dosyasi_adlandir(d_, "x.sql", "X.SQL").error(), "already exists: X.SQL");
  EXPECT_EQ(oku(dp("x.sql")), "ikinci");
  EXPECT_EQ(oku(dp("X.SQL")), "kucuk") << "neither file is replaced";
  EXPECT_EQ(proje_dosyasi_adlandir(d_, "x.sql", "a/b/c.sql").error(), "already exists: a/b/c.sql");
  EXPECT_EQ(proje_dosyasi_adlandir(d_, "", "y.sql").error(), gecersiz("y.sql"));
  EXPECT_EQ(proje_dosyasi_adlandir(d_, "x.sql", "/").error(), gecersiz("/"));
  auto yok = proje_dosyasi_adlandir(d_, "yok.sql", "var.sql");
  ASSERT_FALSE(yok);
  EXPECT_NE(yok.error().find("(os error 2)"), std::string::npos);
  EXPECT_FALSE(proje_dosyasi_adlandir(d_, "x.sql", "yeni/klasor/x.sql")) << "folders above the new name are not made";
  ASSERT_TRUE(proje_dosyasi_adlandir(d_, "a", "a2"));
  EXPECT_EQ(oku(dp("a2/b/c.sql")), "");

  // Deletes: a folder with its content, a file, a missing path.
  ASSERT_TRUE(proje_dosyasi_sil(d_, "a2"));
  EXPECT_FALSE(fs::exists(dp("a2")));
  ASSERT_TRUE(proje_dosyasi_sil(d_, "x.sql/"));
  EXPECT_FALSE(fs::exists(dp("x.sql")));
  auto sil_yok = proje_dosyasi_sil(d_, "x.sql");
  ASSERT_FALSE(sil_yok);
  EXPECT_NE(sil_yok.error().find("(os error 2)"), std::string::npos);
}

TEST_F(GitDosya, OkumaVeKaydetmeIzni) {
  fs::create_directories(dp("klasor"));
  auto k = proje_dosyasi_oku(d_, "klasor");
  ASSERT_FALSE(k);
  EXPECT_EQ(k.error().rfind("could not read: ", 0), 0u) << k.error();
  // UTF-16 LE with its mark: "Ağ\n".
  yaz(dp("alt/u16.sql"), std::string("\xFF\xFE" "A\0\x1F\x01\n\0", 8));
  ASSERT_FALSE(dosya::kaydetme_izni_var_mi(app(), dp("alt/u16.sql")));
  auto r = proje_dosyasi_oku(d_, "alt/u16.sql");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["icerik"], "Ağ\n");
  EXPECT_EQ((*r)["ad"], "u16.sql");
  EXPECT_EQ((*r)["yol"], dp("alt/u16.sql").string());
  EXPECT_TRUE(dosya::kaydetme_izni_var_mi(app(), dp("alt/u16.sql"))) << "the read file is saved back without a dialog";
  ::mkfifo(dp("boru").c_str(), 0600);
  EXPECT_FALSE(proje_dosyasi_oku(d_, "boru")) << "a pipe is refused, not waited on";
  auto c = komut_yaniti(app(), "git_dosya_oku", {{"projeAd", "p"}, {"yol", "yok.sql"}});
  ASSERT_FALSE(c.basarili);
  EXPECT_EQ(c.govde.get<std::string>().rfind("could not read: ", 0), 0u);
}

// With a file manager that selects: the file itself (the project folder for the root); without
// one, the folder that holds it, through the system's opener.
TEST_F(GitDosya, GosterAcici) {
  yaz(dp("alt/x.sql"), "");
  BasliksizUygulama secen(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  ASSERT_TRUE(proje_dosyasi_goster(secen.uygulama(), d_, "alt/x.sql"));
  ASSERT_TRUE(proje_dosyasi_goster(secen.uygulama(), d_, "alt/"));
  ASSERT_TRUE(proje_dosyasi_goster(secen.uygulama(), d_, ""));
  EXPECT_EQ(secen.platform().gosterilenler(), (std::vector<fs::path>{dp("alt/x.sql"), dp("alt"), fs::path(d_)}));
  EXPECT_EQ(secen.platform().acilanlar(), std::vector<std::string>{});

  ASSERT_TRUE(proje_dosyasi_goster(app(), d_, "alt/x.sql"));
  EXPECT_EQ(u_.ic->acilanlar().back(), dp("alt").string());
  ASSERT_TRUE(proje_dosyasi_goster(app(), d_, ""));
  EXPECT_EQ(u_.ic->acilanlar().back(), ev_.kok().string()) << "the project folder within its parent";
}

TEST_F(GitDosya, Durumlar) {
  auto durumlar = [&] {
    auto r = dosya_durumlarini_al(d_);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    std::vector<std::string> c;
    for (const auto& g : r.value_or(std::vector<GitDosyaDurumu>{})) c.push_back(g.yol + " " + g.durum);
    std::sort(c.begin(), c.end());
    return c;
  };
  yaz(dp("degisen.sql"), "1\n");
  yaz(dp("silinen.sql"), "s\n");
  yaz(dp("catisan.sql"), "ana\n");
  yaz(dp(".gitignore"), "build/\n");
  commit("ilk");
  EXPECT_EQ(durumlar(), std::vector<std::string>{}) << "a clean tree";
  // A conflict: the same line changed on two branches.
  cli("checkout -qb yan");
  yaz(dp("catisan.sql"), "yan\n");
  commit("yan");
  cli("checkout -q -");
  yaz(dp("catisan.sql"), "asil\n");
  commit("asil");
  cli("merge yan");
  yaz(dp("catisan.sql"), "elle\n");  // changed after the conflict too
  yaz(dp("degisen.sql"), "2\n");
  fs::remove(dp("silinen.sql"));
  for (int i = 0; i < 50; ++i) yaz(dp("build/c" + std::to_string(i) + ".o"), "o");
  yaz(dp("yeni/a.sql"), "a");
  cli("add yeni/a.sql");
  yaz(dp("yeni/a.sql"), "a2");
  EXPECT_EQ(durumlar(), (std::vector<std::string>{"build yoksayilan", "catisan.sql catisma", "degisen.sql degisti",
                                                  "silinen.sql silindi", "yeni/a.sql yeni"}));
  EXPECT_FALSE(dosya_durumlarini_al((ev_.kok() / "yok").string()));
}

TEST_F(GitDosya, Gecmis) {
  EXPECT_EQ(gecmis_ozetleri("a.sql"), std::vector<std::string>{}) << "no commit yet";
  yaz(dp("sub/file.sql"), "1");
  yaz(dp("diger.sql"), "d");
  commit("kok", "2024-01-01T12:00:00+03:00");
  yaz(dp("diger.sql"), "d2");
  commit("dokunmaz", "2024-01-02T12:00:00+03:00");
  yaz(dp("sub/file.sql"), "2");
  commit("iki", "2024-01-03T12:00:00+03:00");
  yaz(dp("sub/file.sql"), "3");
  commit("uc\n\nuzun  gövde", "2024-01-04T12:00:00+03:00");
  EXPECT_EQ(gecmis_ozetleri("sub/file.sql"), (std::vector<std::string>{"uc", "iki", "kok"}));
  EXPECT_EQ(gecmis_ozetleri("sub\\file.sql"), (std::vector<std::string>{"uc", "iki", "kok"}));
  EXPECT_EQ(gecmis_ozetleri("sub/"), (std::vector<std::string>{"uc", "iki", "kok"})) << "a folder counts its content";
  EXPECT_EQ(gecmis_ozetleri(""), std::vector<std::string>{});
  EXPECT_EQ(gecmis_ozetleri("hic.sql"), std::vector<std::string>{});
  auto r = dosya_gecmisi_oku(d_, "sub/file.sql");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->back().zaman, 1704099600);
  EXPECT_EQ(r->back().yazar, "Ayşe");
  EXPECT_EQ(r->front().oid, cli("rev-parse HEAD"));
  fs::remove(dp("sub/file.sql"));
  commit("sil", "2024-01-05T12:00:00+03:00");
  EXPECT_EQ(gecmis_ozetleri("sub/file.sql"), (std::vector<std::string>{"sil", "uc", "iki", "kok"}));
  auto c = komut_yaniti(app(), "git_dosya_gecmisi", {{"projeAd", "p"}, {"yol", "diger.sql"}});
  ASSERT_TRUE(c.basarili);
  ASSERT_EQ(c.govde.size(), 2u);
  EXPECT_EQ(c.govde[1].dump(), R"({"oid":")" + cli("rev-list --max-parents=0 HEAD") +
                                   R"(","ozet":"kok","yazar":"Ayşe","zaman":1704099600})");
}

// Long histories made at once with fast-import: 150 changes answer the 100 newest; a file changed
// only in the oldest of 20,001 commits is past the budget.
TEST_F(GitDosya, GecmisSinirlari) {
  const fs::path akis = ev_.kok() / "akis";
  {
    std::ofstream o(akis, std::ios::binary);
    auto blob = [&](const std::string& s) { o << "data " << s.size() << "\n" << s << "\n"; };
    for (int i = 1; i <= 20'001; ++i) {
      o << "commit refs/heads/master\ncommitter T <t@e> " << 1'600'000'000 + i << " +0000\n";
      const std::string m = "c" + std::to_string(i);
      o << "data " << m.size() << "\n" << m << "\n";
      if (i == 1) {
        o << "M 100644 inline eski.sql\n";
        blob("e");
      }
      if (i <= 150) {
        o << "M 100644 inline sik.sql\n";
        blob(std::to_string(i));
      } else {
        o << "M 100644 inline diger.sql\n";
        blob(std::to_string(i));
      }
    }
  }
  // fast-import grows its heap in small steps, which some machines make very slow: one large pad.
  cli("fast-import --quiet < '" + akis.string() + "'", "GLIBC_TUNABLES=glibc.malloc.top_pad=268435456");
  cli("symbolic-ref HEAD refs/heads/master");
  ASSERT_EQ(cli("rev-list --count HEAD"), "20001");
  const auto sik = gecmis_ozetleri("sik.sql");
  ASSERT_EQ(sik.size(), GECMIS_SINIRI);
  EXPECT_EQ(sik.front(), "c150");
  EXPECT_EQ(sik.back(), "c51");
  EXPECT_EQ(gecmis_ozetleri("eski.sql"), std::vector<std::string>{});
  auto butceli = dosya_gecmisi_oku(d_, "eski.sql", GECMIS_SINIRI, 20'001);
  ASSERT_TRUE(butceli);
  ASSERT_EQ(butceli->size(), 1u);
  EXPECT_EQ(butceli->front().ozet, "c1");
}

}  // namespace
}  // namespace tessaravondel_test
