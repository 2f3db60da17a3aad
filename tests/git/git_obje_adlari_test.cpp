// Database names with line breaks, quotes, device names and every other character class on their
// way into a git project: the object's source text built from the dictionary, its file in the
// working tree, the automatic commit. The file a name gives lies inside the project and reads back
// as the name; the file's text, read as SQL*Plus reads a script, holds exactly the statement meant,
// naming exactly that object; the commit's message keeps to its one line.
#include <gtest/gtest.h>
#include <git2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/sql_betigi.hpp"
#include "git/depo.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/otomatik.hpp"
#include "git/proje_deposu.hpp"
#include "kabuk/yapilandirma.hpp"
#include "kaynak/kaynak_getir.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
namespace fs = std::filesystem;
using json = tessaravondel_lib::Json;

std::string oku(const fs::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::ostringstream s;
  s << g.rdbuf();
  return s.str();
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

constexpr const char* KOTU = "Z\nHOST touch x\n--";

class GitObjeAdlari : public ::testing::Test {
 protected:
  GitObjeAdlari() {
    DIL_TURKCE = false;
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    libgit2_baslat();
    k_ = ev_.kok() / "depo";
    fs::create_directories(k_);
    git("init -q -b main");
    git("config user.name Oto");
    git("config user.email oto@e");
  }
  ~GitObjeAdlari() override { DIL_TURKCE = eski_dil_; }
  std::string git(const std::string& arg) { return kabuk("git -C '" + k_.string() + "' " + arg); }
  const cerceve::Uygulama& app() { return u_.uygulama; }

  // The object's text as the source fetch builds it from one dictionary row, written as its file;
  // the file's path, or none when the name can be no file.
  std::optional<fs::path> yaz(const std::string& owner, const std::string& tip, const std::string& ad, const json& satir) {
    kaynak::KaynakIstegi i{.baglanti = "HR", .owner = owner, .tip = tip, .obje = ad};
    auto metin = kaynak::kaynak_metni_kur(i, {{"satirlar", {satir}}});
    EXPECT_TRUE(metin) << (metin ? "" : metin.error());
    GitTrackedObject o;
    o.owner = owner;
    o.tip = tip;
    o.ad = ad;
    if (!obje_dosyasi_yaz(k_.string(), o, metin.value_or(""))) return std::nullopt;
    return obje_dosya_yolu(k_.string(), owner, tip, ad).value();
  }

  const bool eski_dil_ = DIL_TURKCE.load();
  GeciciEv ev_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  fs::path k_;
};

const json GORUNUM = {{"TEXT", "SELECT 1 x FROM dual"}};
const json DIZI = {{"LAST_NUMBER", 1}, {"INCREMENT_BY", 1}, {"MIN_VALUE", 1}, {"MAX_VALUE", 9}, {"CACHE_SIZE", 20},
                   {"CYCLE_FLAG", "N"}, {"ORDER_FLAG", "N"}};

// The one statement of a file and what it names: the words after its leading keywords.
struct Okunan {
  std::vector<BetikOgesi> ogeler;
  std::vector<std::string> sozcukler;
};
Okunan okunan(const fs::path& p) {
  Okunan c{betigi_oku(oku(p)), {}};
  if (c.ogeler.size() == 1) c.sozcukler = sql_sozcukleri(c.ogeler[0].metin);
  return c;
}

TEST_F(GitObjeAdlari, KaynakMetniTekDeyim) {
  const struct {
    const char* ne;
    std::string owner, tip, ad;
    json satir;
    std::vector<std::string> bas;  // the statement's first words, names included
  } durumlar[] = {
      {"a view with a line break", "HR", "VIEW", KOTU, GORUNUM, {"CREATE", "OR", "REPLACE", "VIEW", "HR", ".", KOTU, "AS"}},
      {"a mixed-case view", "HR", "VIEW", "MixedCase", GORUNUM, {"CREATE", "OR", "REPLACE", "VIEW", "HR", ".", "MixedCase", "AS"}},
      {"a view of a lower-case owner named like a keyword", "app'x", "VIEW", "SELECT", GORUNUM,
       {"CREATE", "OR", "REPLACE", "VIEW", "app'x", ".", "SELECT", "AS"}},
      {"a sequence with a line break", "HR", "SEQUENCE", KOTU, DIZI, {"CREATE", "SEQUENCE", "HR", ".", KOTU, "START"}},
      {"a materialized view with a line break and a break in its staleness", "HR", "MATERIALIZED VIEW", KOTU,
       {{"QUERY", "SELECT 1 FROM dual"}, {"REFRESH_MODE", "DEMAND"}, {"REFRESH_METHOD", "FORCE"}, {"BUILD_MODE", "IMMEDIATE"},
        {"LAST_REFRESH_TYPE", "COMPLETE"}, {"LAST_REFRESH_DATE", "2024-01-01"}, {"STALENESS", "FRESH\nHOST touch y"}},
       {"CREATE", "MATERIALIZED", "VIEW", "HR", ".", KOTU, "BUILD"}},
      {"a link whose connect string closes its quote and whose user has a line break", "HR", "DATABASE LINK", "UZAK",
       {{"OWNER", "HR"}, {"DB_LINK", "UZAK.DUNYA"}, {"USERNAME", "u\nHOST touch z"}, {"HOST", "db';\nHOST touch w\n--"},
        {"CREATED", "2024-01-01"}},
       {"CREATE", "DATABASE", "LINK", "UZAK", ".", "DUNYA", "CONNECT", "TO", "u\nHOST touch z", "IDENTIFIED", "BY"}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    const auto yol = yaz(d.owner, d.tip, d.ad, d.satir);
    ASSERT_TRUE(yol);
    const auto o = okunan(*yol);
    ASSERT_EQ(o.ogeler.size(), 1u) << oku(*yol);
    EXPECT_EQ(o.ogeler[0].tur, BetikOgesi::Sql) << oku(*yol);
    ASSERT_GE(o.sozcukler.size(), d.bas.size()) << oku(*yol);
    EXPECT_EQ(std::vector<std::string>(o.sozcukler.begin(), o.sozcukler.begin() + static_cast<long>(d.bas.size())), d.bas);
    if (d.tip == "DATABASE LINK") EXPECT_EQ(o.sozcukler.at(o.sozcukler.size() - 1), "'db';\nHOST touch w\n--");
  }
}

// Names of every character class as views: a name that can be a file is written inside the
// project under a name of its own, and its file's one statement names it; one that cannot is
// refused, and nothing is written anywhere.
TEST_F(GitObjeAdlari, HerSinifinAdlari) {
  const std::vector<std::string> siniflar[] = {
      {"A", "Q"}, {"a", "z"}, {"0", "9"}, {"_", "$", "#"}, {" "}, {"\n", "\r\n", "\r"}, {"\t", "\x01", "\x7F"},
      {"\u0085", "\u2028"}, {"'", "`"}, {";", ":", "*", "?", "<", ">", "|", "&", "@", "!"}, {"/", "\\"},
      {"%", "%41", "%0A"}, {".", ".."}, {"-", "--", "/*"}, {"Ç", "ı"}, {"😀"}, {"CON", "nul", "Com1"},
  };
  std::mt19937 rasgele(91);
  std::map<fs::path, std::string> dosyalar;
  int yazilan = 0;
  for (int n = 0; n < 400; ++n) {
    std::string ad;
    const int uzunluk = 1 + static_cast<int>(rasgele() % 5);
    for (int i = 0; i < uzunluk; ++i) {
      const auto& s = siniflar[rasgele() % std::size(siniflar)];
      ad += s[rasgele() % s.size()];
    }
    SCOPED_TRACE(ad);
    const auto yol = yaz("HR", "VIEW", ad, GORUNUM);
    if (!yol) {
      EXPECT_FALSE(obje_dosya_yolu(k_.string(), "HR", "VIEW", ad));
      continue;
    }
    ++yazilan;
    const auto goreli = fs::relative(*yol, k_);
    EXPECT_EQ(goreli.string(), obje_goreli_yolu("HR", "VIEW", ad));
    EXPECT_EQ(*goreli.begin(), "HR");
    for (const auto& parca : goreli)
      for (unsigned char ch : parca.string()) EXPECT_GE(ch, 0x20) << goreli;
    const auto [onceki, yeni] = dosyalar.emplace(*yol, ad);
    EXPECT_TRUE(yeni || onceki->second == ad) << "two names share " << goreli;
    const auto o = okunan(*yol);
    ASSERT_EQ(o.ogeler.size(), 1u) << oku(*yol);
    ASSERT_GE(o.sozcukler.size(), 7u);
    EXPECT_EQ(o.sozcukler[6], ad) << oku(*yol);
  }
  EXPECT_GT(yazilan, 200);
  // No object file anywhere but inside the project folder.
  for (const auto& g : fs::recursive_directory_iterator(ev_.kok()))
    if (g.path().extension() == ".sql") {
      EXPECT_EQ(fs::relative(g.path(), k_).begin()->string(), "HR") << g.path();
    }
}

// A name with a line break through the automatic steps: its file is found among the changes and
// committed, and the commit's message is one line naming it escaped.
TEST_F(GitObjeAdlari, OtomatikCommitTekSatir) {
  GitProje p;
  p.ad = "crm";
  p.baglanti = "HR";
  p.klasor_yolu = k_.string();
  p.surum = 2;
  p.otomatik_stage = true;
  p.otomatik_commit = true;
  const std::vector<IzlenenAnahtar> anahtarlar = {{"HR", "VIEW", KOTU}};
  GitTrackedObject o;
  o.owner = "HR";
  o.tip = "VIEW";
  o.ad = KOTU;
  o.repo_yolu = obje_dosya_yolu(k_.string(), o.owner, o.tip, o.ad).value().string();
  p.tracked_objects.push_back(o);
  ASSERT_TRUE(git_projeleri_yaz(app(), {p}));
  ASSERT_TRUE(yaz("HR", "VIEW", KOTU, GORUNUM));

  const auto mesaj = otomatik_commit_mesaji(anahtarlar);
  EXPECT_EQ(mesaj, "Tessaravondel: HR.Z\\nHOST touch x\\n-- synced from the database");
  auto s = otomatik_adimlar(app(), p, anahtarlar, nullptr);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->hata) << *s->hata;
  ASSERT_TRUE(s->commit);
  EXPECT_EQ(s->stage_edilen, std::vector<std::string>{"HR/VIEW/Z%0AHOST touch x%0A--.sql"});
  EXPECT_EQ(git("log -1 --format=%B"), mesaj);
  EXPECT_EQ(git("log -1 '--format=%(trailers)'"), "");
  EXPECT_EQ(git("ls-tree -r --name-only HEAD"), "HR/VIEW/Z%0AHOST touch x%0A--.sql");
}

}  // namespace
}  // namespace tessaravondel_test
