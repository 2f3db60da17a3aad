// Runs and the links around them, each case on a tree of its own made of real folders, files and
// symbolic links: deleting a run takes nothing outside its folder, a run folder is made in the
// output folder in fact, the archive holds the run's own files and replaces nothing, and a folder
// whose log does not read is no run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "destek/gecici_ev.hpp"
#include "export/kosu_gecmisi.hpp"
#include "export/kosu_sonu.hpp"
#include "export/kosu_surucusu.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void yaz(const fs::path& p, std::string_view m) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << m;
}

// Every entry below a folder, links as themselves, "/" between components.
std::vector<std::string> agac(const fs::path& d) {
  std::vector<std::string> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(d, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    r.push_back(it->path().lexically_relative(d).generic_string() + (it->is_symlink() ? "@" : ""));
  std::sort(r.begin(), r.end());
  return r;
}

KosuGunlugu gunluk(std::vector<std::string> dosyalar) {
  KosuGunlugu g;
  g.ayarOzeti = "0000000000000001";
  g.baglanti = "DEV";
  g.baslangic = "2024-01-01 10:00:00";
  g.toplam = 1;
  g.dosyalar = std::move(dosyalar);
  g.ayarlar = Json::object();
  return g;
}

class KosuBaglari : public ::testing::Test {
 protected:
  GeciciEv ev_;
  fs::path kosu_ = ev_.kok() / "cikti" / "kosu";
  fs::path dis_ = ev_.kok() / "dis";
};

// A folder of one of the log's paths is a link: the file at its end is outside the run and stays.
TEST_F(KosuBaglari, SilmeBaglarinOtesineGecmez) {
  struct Durum {
    const char* ne;
    std::function<void(const fs::path& kosu, const fs::path& dis)> kur;
    std::vector<std::string> dosyalar;
    std::vector<std::string> planli;
    std::vector<std::string> kalan;      // below the run folder afterwards
    std::vector<std::string> dis_kalan;  // below the outside folder afterwards
  };
  const Durum durumlar[] = {
      {"a folder of the path is a link to another folder",
       [](auto& k, auto& d) {
         yaz(d / "kurban.txt", "kurban");
         fs::create_directories(k);
         fs::create_directory_symlink(d, k / "alt");
       },
       {"alt/kurban.txt"}, {}, {"alt@"}, {"kurban.txt"}},
      {"a folder deeper down is a link",
       [](auto& k, auto& d) {
         yaz(d / "c/kurban.txt", "kurban");
         fs::create_directories(k / "a");
         fs::create_directory_symlink(d, k / "a/b");
       },
       {"a/b/c/kurban.txt", "a/x.sql"}, {}, {"a", "a/b@"}, {"c", "c/kurban.txt"}},
      {"a type folder is a link, with a writer's leftover beyond it",
       [](auto& k, auto& d) {
         yaz(d / "HR.A.sql", "kurban");
         yaz(d / "HR.B.sql.part", "kurban");
         fs::create_directories(k);
         fs::create_directory_symlink(d, k / "03_tables");
       },
       {"03_tables/HR.A.sql"}, {"03_tables/HR.B.sql"}, {"03_tables@"}, {"HR.A.sql", "HR.B.sql.part"}},
      {"the last component is a link: the link goes, its target stays",
       [](auto& k, auto& d) {
         yaz(d / "hedef.sql", "hedef");
         fs::create_directories(k);
         fs::create_symlink(d / "hedef.sql", k / "bag.sql");
       },
       {"bag.sql"}, {}, {}, {"hedef.sql"}},
      {"paths that name a folder: the files of those names stay",
       [](auto& k, auto&) {
         yaz(k / "u1", "benim");
         yaz(k / "u2", "benim");
       },
       {"u1/", "u2/."}, {}, {"u1", "u2"}, {}},
      {"paths that leave the folder in their text",
       [](auto& k, auto& d) {
         yaz(d / "kurban.txt", "kurban");
         fs::create_directories(k / "a");
       },
       {"../../dis/kurban.txt", (fs::path("/") / "x").string(), "a/../../../dis/kurban.txt", "a"}, {}, {"a"},
       {"kurban.txt"}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    fs::remove_all(kosu_.parent_path());
    fs::remove_all(dis_);
    fs::create_directories(dis_);
    d.kur(kosu_, dis_);
    for (const auto& f : d.dosyalar)
      if (f.find("..") == std::string::npos && !f.starts_with("/") && !fs::exists(fs::symlink_status(kosu_ / f)) &&
          fs::is_directory(fs::symlink_status((kosu_ / f).parent_path())))
        yaz(kosu_ / f, "kosunun");
    ASSERT_TRUE(kosu_gunlugu_yaz(kosu_, gunluk(d.dosyalar)));
    if (d.planli.empty()) {
      ExportDurum durum;
      ASSERT_TRUE(export_kosu_sil(durum, kosu_.string()));
    } else {
      ASSERT_TRUE(kosu_dosyalarini_sil(kosu_, gunluk(d.dosyalar), d.planli));
    }
    EXPECT_EQ(agac(kosu_), d.kalan);
    EXPECT_EQ(agac(dis_), d.dis_kalan);
    for (const auto& f : d.dis_kalan) {
      if (!fs::is_directory(dis_ / f)) {
        EXPECT_EQ(oku(dis_ / f), f == "hedef.sql" ? "hedef" : "kurban") << f;
      }
    }
  }
}

// The run folder lies in the output folder in fact: a link below the output folder is refused
// before anything is written, wherever it stands; the output folder's own path is the user's.
TEST_F(KosuBaglari, KosuDiziniBaglanmaz) {
  const fs::path cikti = ev_.kok() / "cikti";
  struct Durum {
    const char* ne;
    std::function<void()> kur;
    fs::path dizin;
    bool olur;
  };
  const Durum durumlar[] = {
      {"a new run folder", [] {}, cikti / "kosu", true},
      {"nested, made with its parents", [] {}, cikti / "a/b/kosu", true},
      {"the output folder itself", [] {}, cikti, true},
      {"the run folder is a link", [&] { fs::create_directory_symlink(dis_, cikti / "bag"); }, cikti / "bag", false},
      {"a folder on the way is a link", [&] { fs::create_directory_symlink(dis_, cikti / "a"); }, cikti / "a/kosu", false},
      {"a file where a folder should be", [&] { yaz(cikti / "a", "x"); }, cikti / "a/kosu", false},
      {"outside in its text", [] {}, cikti / "../disari", false},
      {"the output folder is reached through a link of the user's",
       [&] {
         fs::remove_all(cikti);
         fs::create_directories(ev_.kok() / "gercek");
         fs::create_directory_symlink(ev_.kok() / "gercek", cikti);
       },
       cikti / "kosu", true},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    fs::remove_all(cikti);
    fs::remove_all(ev_.kok() / "gercek");
    fs::remove_all(ev_.kok() / "disari");
    fs::remove_all(dis_);
    fs::create_directories(cikti);
    fs::create_directories(dis_);
    d.kur();
    auto r = kosu_dizinini_hazirla(cikti, d.dizin);
    EXPECT_EQ(r.has_value(), d.olur) << (r ? "" : r.error());
    if (d.olur) {
      EXPECT_TRUE(fs::is_directory(d.dizin));
    }
    EXPECT_EQ(agac(dis_), std::vector<std::string>{}) << "nothing made outside";
    EXPECT_FALSE(fs::exists(ev_.kok() / "disari"));
  }
}

// Python's zipfile reads the archive: its names, in order.
std::string zip_adlari(const fs::path& arsiv) {
  const fs::path cikti = arsiv.parent_path() / "adlar.txt";
  const std::string py = "python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                         "assert z.testzip() is None; print(','.join(z.namelist()))\" '" + arsiv.string() + "' > '" +
                         cikti.string() + "'";
  if (std::system(py.c_str()) != 0) return "okunamadı";
  std::string s = oku(cikti);
  fs::remove(cikti);
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

TEST_F(KosuBaglari, ArsivYalnizKosununDosyalari) {
  const fs::path cikti = kosu_.parent_path();
  yaz(kosu_ / "03_tables/HR.A.sql", "a");
  yaz(kosu_ / "_kosu.json", "{}");
  yaz(kosu_ / "maas.xlsx", "kullanıcının");
  yaz(dis_ / "sifreler.txt", "gizli");
  fs::create_symlink(dis_ / "sifreler.txt", kosu_ / "bag.sql");

  // Only the files named, whatever else the folder holds.
  auto r = kosu_arsivle(kosu_, {"_kosu.json", "03_tables\\HR.A.sql"}, cikti / "kosu.zip");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, cikti / "kosu.zip");
  EXPECT_EQ(zip_adlari(*r), "03_tables/HR.A.sql,_kosu.json");

  // A name that is taken is not replaced: the next free one is used.
  yaz(cikti / "kosu (2).zip", "kullanıcının arşivi");
  r = kosu_arsivle(kosu_, {"_kosu.json"}, cikti / "kosu.zip");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, cikti / "kosu (3).zip");
  EXPECT_EQ(oku(cikti / "kosu (2).zip"), "kullanıcının arşivi");
  EXPECT_EQ(zip_adlari(cikti / "kosu.zip"), "03_tables/HR.A.sql,_kosu.json");

  // A listed file that is a link, or below a folder that is one, fails the archive; nothing of
  // it is left.
  fs::create_directory_symlink(dis_, kosu_ / "alt");
  for (const char* ad : {"bag.sql", "alt/sifreler.txt", "../dis/sifreler.txt"}) {
    SCOPED_TRACE(ad);
    const auto once = agac(cikti);
    EXPECT_FALSE(kosu_arsivle(kosu_, {"_kosu.json", ad}, cikti / "yeni.zip"));
    EXPECT_EQ(agac(cikti), once);
  }
}

// Folders whose log does not read are not runs: not listed, not offered, not deleted.
TEST_F(KosuBaglari, OkunmayanGunlukKosuDegil) {
  const fs::path cikti = kosu_.parent_path();
  ExportAyarlari a;
  a.cikti.dizin = cikti.string();
  const std::string ozet = ayar_ozeti_hesapla(a);
  const std::string uyeler = "\"ayarOzeti\":\"" + ozet +
                             "\",\"baglanti\":\"DEV\",\"baslangic\":\"2024-05-01 10:00:00\",\"bitis\":null,"
                             "\"toplam\":4,\"biten\":[\"HR.A.TABLE.Ddl\"],";
  // How the log lies in the folder: a file of this text, a FIFO (a reader would wait on it
  // forever), a link to a log that reads elsewhere.
  enum class Tur { dosya, fifo, bag };
  const std::string gecerli = "{" + uyeler + R"("hatalar":[],"dosyalar":["03_tables/HR.A.sql"],"ayarlar":{}})";
  const std::tuple<const char*, Tur, std::string> durumlar[] = {
      {"a failed job without its text", Tur::dosya,
       "{" + uyeler + R"("hatalar":[{"is":"HR.B.TABLE.Ddl"}],"dosyalar":["03_tables/HR.A.sql"],"ayarlar":{}})"},
      {"a failed job as an array", Tur::dosya,
       "{" + uyeler + R"("hatalar":[["HR.B.TABLE.Ddl","ORA-00942"]],"dosyalar":["03_tables/HR.A.sql"],"ayarlar":{}})"},
      {"the log as an array", Tur::dosya,
       "[\"" + ozet + R"(","DEV","2024-05-01 10:00:00",null,4,["HR.A.TABLE.Ddl"],[],["03_tables/HR.A.sql"],{}])"},
      {"a FIFO", Tur::fifo, ""},
      {"a link to a log", Tur::bag, gecerli},
  };
  for (const auto& [ne, tur, metin] : durumlar) {
    SCOPED_TRACE(ne);
    fs::remove_all(cikti);
    yaz(kosu_ / "03_tables/HR.A.sql", "a");
    if (tur == Tur::dosya) {
      yaz(kosu_ / "_kosu.json", metin);
    } else if (tur == Tur::fifo) {
      ASSERT_EQ(::mkfifo((kosu_ / "_kosu.json").c_str(), 0600), 0);
    } else {
      yaz(ev_.kok() / "baska.json", metin);
      fs::create_symlink(ev_.kok() / "baska.json", kosu_ / "_kosu.json");
    }
    auto liste = export_kosular(cikti.string());
    ASSERT_TRUE(liste) << liste.error();
    EXPECT_EQ(liste->size(), 0u);
    EXPECT_FALSE(export_devam_bilgisi("DEV", a));
    ExportDurum durum;
    auto s = export_kosu_sil(durum, kosu_.string());
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), "kosu-degil");
    EXPECT_EQ(agac(kosu_), (std::vector<std::string>{"03_tables", "03_tables/HR.A.sql",
                                                     tur == Tur::bag ? "_kosu.json@" : "_kosu.json"}));
  }
  // The same log as a file of its own is a run.
  fs::remove(kosu_ / "_kosu.json");
  yaz(kosu_ / "_kosu.json", gecerli);
  auto liste = export_kosular(cikti.string());
  ASSERT_TRUE(liste);
  EXPECT_EQ(liste->size(), 1u);
}

}  // namespace
}  // namespace tessaravondel_test
