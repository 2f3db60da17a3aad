// The output file writer: parts cut only after a statement end, one part under the plain name, a
// statement longer than a part, the byte order mark, the Turkish code pages, CRLF, an empty
// output, abandoning, and the names of numbered parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "destek/gecici_ev.hpp"
#include "export/bolmeli_yazici.hpp"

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

std::vector<std::string> dosyalar(const fs::path& d) {
  std::vector<std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(d))
    if (e.is_regular_file()) r.push_back(e.path().lexically_relative(d).string());
  std::sort(r.begin(), r.end());
  return r;
}

class BolmeliYaziciTest : public ::testing::Test {
 protected:
  GeciciEv ev_;
  fs::path yol_ = ev_.kok() / "out" / "HR.T.sql";

  BolmeliSonuc yaz(const CiktiAyar& c, bool bolunebilir, const std::vector<std::string>& parcalar) {
    auto y = bolmeli_yazici_ac(yol_, c, bolunebilir);
    EXPECT_TRUE(y) << y.error();
    for (const auto& p : parcalar) EXPECT_TRUE(bolmeli_yaz(*y, p));
    auto r = bolmeli_bitir(std::move(*y));
    EXPECT_TRUE(r) << r.error();
    return r ? *r : BolmeliSonuc{};
  }
};

// About `mib` MiB of INSERT statements of 100 bytes each.
std::vector<std::string> insertler(std::size_t mib) {
  const std::string deyim = "INSERT INTO T VALUES ('" + std::string(74, 'x') + "');\n";
  std::vector<std::string> bloklar;
  std::string blok;
  for (std::size_t i = 0; i < mib * 1048576 / deyim.size(); ++i) {
    blok += deyim;
    if (blok.size() > 60000) bloklar.push_back(std::move(blok)), blok.clear();
  }
  if (!blok.empty()) bloklar.push_back(blok);
  return bloklar;
}

TEST_F(BolmeliYaziciTest, UcParcayaBolunur) {
  CiktiAyar c;
  c.bolmeMb = 10;
  auto r = yaz(c, true, insertler(25));
  EXPECT_EQ(dosyalar(ev_.kok() / "out"), (std::vector<std::string>{"HR.T_001.sql", "HR.T_002.sql", "HR.T_003.sql"}));
  ASSERT_EQ(r.yollar.size(), 3u);
  std::uint64_t toplam = 0;
  for (const auto& p : r.yollar) {
    const auto m = oku(p);
    toplam += m.size();
    EXPECT_LE(m.size(), 10u * 1048576) << p;
    EXPECT_TRUE(m.ends_with(");\n")) << "a part ends after a whole statement";
  }
  EXPECT_EQ(toplam, r.bayt);
  EXPECT_GT(fs::file_size(r.yollar[0]), 10u * 1048576 - 200);
}

TEST_F(BolmeliYaziciTest, TekParcaDuzAdTasir) {
  CiktiAyar c;
  c.bolmeMb = 10;
  auto r = yaz(c, true, insertler(3));
  EXPECT_EQ(dosyalar(ev_.kok() / "out"), std::vector<std::string>{"HR.T.sql"});
  EXPECT_EQ(r.yollar, std::vector<fs::path>{yol_});
  // Not split at all: written as it comes, under the plain name.
  c.bolmeMb = 0;
  r = yaz(c, true, {"a;\nb;\n"});
  EXPECT_EQ(oku(yol_), "a;\nb;\n");
}

TEST_F(BolmeliYaziciTest, UzunDeyimKendiParcasinda) {
  CiktiAyar c;
  c.bolmeMb = 10;
  const std::string buyuk = "INSERT INTO T VALUES ('" + std::string(12 * 1048576, 'y') + "');\n";
  auto r = yaz(c, true, {"a;\n", buyuk, "b;\n"});
  ASSERT_EQ(r.yollar.size(), 3u);
  EXPECT_EQ(oku(r.yollar[0]), "a;\n");
  EXPECT_EQ(oku(r.yollar[1]), buyuk);
  EXPECT_EQ(oku(r.yollar[2]), "b;\n");
}

TEST_F(BolmeliYaziciTest, DeyimSonuSatirlari) {
  // With a 1-byte limit every statement end opens a new part: the parts show where ends fall.
  CiktiAyar c;
  c.bolmeMb = 0;
  struct Durum {
    std::string metin;
    std::vector<std::string> parcalar;
  };
  const Durum durumlar[] = {
      {"BEGIN\n  x;\n  /\nEND;\n", {"BEGIN\n  x;\n", "  /\nEND;\n"}},
      {"p\n/  \nq;  \n", {"p\n/  \n", "q;  \n"}},
      {"-- not;\nx;\n", {"-- not;\n", "x;\n"}},
      {"a;", {"a;"}},
  };
  for (const auto& d : durumlar) {
    fs::remove_all(ev_.kok() / "out");
    auto y = bolmeli_yazici_ac(yol_, c, true);
    ASSERT_TRUE(y);
    y->parca_siniri = 1;
    ASSERT_TRUE(bolmeli_yaz(*y, d.metin));
    auto r = bolmeli_bitir(std::move(*y));
    ASSERT_TRUE(r);
    std::vector<std::string> metinler;
    for (const auto& p : r->yollar) metinler.push_back(oku(p));
    EXPECT_EQ(metinler, d.parcalar) << d.metin;
  }
  // A statement end without its line feed waits for it.
  auto y = bolmeli_yazici_ac(yol_, c, true);
  y->parca_siniri = 1;
  ASSERT_TRUE(bolmeli_yaz(*y, "a;"));
  EXPECT_EQ(y->bekleyen, "a;");
  ASSERT_TRUE(bolmeli_yaz(*y, "\nb"));
  EXPECT_EQ(y->bekleyen, "b");
  bolmeli_birak(std::move(*y));
}

TEST_F(BolmeliYaziciTest, KodlamaVeSatirSonu) {
  struct Durum {
    const char* kodlama;
    const char* satir_sonu;
    std::string metin;
    std::string bayt;
  };
  const Durum durumlar[] = {
      {"UTF-8", "LF", "Şişli €\n", "Şişli €\n"},
      {"UTF-8-BOM", "LF", "a", "\xEF\xBB\xBF" "a"},
      {"Windows-1254", "LF", "Şişli €", "\xDE\x69\xFE\x6C\x69\x20\x80"},
      {"Windows-1254", "LF", "ĞİŞğış", "\xD0\xDD\xDE\xF0\xFD\xFE"},
      {"ISO-8859-9", "LF", "Şişli €", "\xDE\x69\xFE\x6C\x69\x20?"},
      {"ISO-8859-9", "LF", "ĞİŞğış日", "\xD0\xDD\xDE\xF0\xFD\xFE?"},
      {"UTF-8", "CRLF", "a\nb", "a\r\nb"},
      {"UTF-8", "CRLF", "a\r\nb\n", "a\r\nb\r\n"},
  };
  for (const auto& d : durumlar) {
    CiktiAyar c;
    c.kodlama = d.kodlama;
    c.satirSonu = d.satir_sonu;
    auto r = yaz(c, false, {d.metin});
    EXPECT_EQ(oku(yol_), d.bayt) << d.kodlama << " " << d.satir_sonu;
    EXPECT_EQ(r.bayt, d.bayt.size() - (std::string(d.kodlama) == "UTF-8-BOM" ? 3 : 0)) << "the mark is not counted";
  }
  // CR and LF handed in apart stay one line end.
  CiktiAyar c;
  c.satirSonu = "CRLF";
  yaz(c, false, {"a\r", "\nb"});
  EXPECT_EQ(oku(yol_), "a\r\nb");
}

TEST_F(BolmeliYaziciTest, BosCiktiVeBirakma) {
  CiktiAyar c;
  yaz(c, true, {});
  EXPECT_EQ(oku(yol_), "");
  c.kodlama = "UTF-8-BOM";
  yaz(c, true, {});
  EXPECT_EQ(oku(yol_), "\xEF\xBB\xBF");
  fs::remove(yol_);

  // Two finished parts and an open one: all three go, the plain name never appears.
  c.bolmeMb = 0;
  auto y = bolmeli_yazici_ac(yol_, c, true);
  y->parca_siniri = 1;
  ASSERT_TRUE(bolmeli_yaz(*y, "a;\nb;\nc;\n"));
  EXPECT_EQ(y->parcalar.size(), 2u);
  bolmeli_birak(std::move(*y));
  EXPECT_TRUE(dosyalar(ev_.kok() / "out").empty());

  // Dropped without either (a job that failed half way): the finished parts and the open one's
  // ".part" go too, so a failed job leaves nothing of a file that was never completed.
  {
    auto z = bolmeli_yazici_ac(yol_, c, true);
    z->parca_siniri = 1;
    ASSERT_TRUE(bolmeli_yaz(*z, "a;\nb;\n"));
    EXPECT_EQ(dosyalar(ev_.kok() / "out"), (std::vector<std::string>{"HR.T_001.sql", "HR.T_002.sql.part"}));
  }
  EXPECT_TRUE(dosyalar(ev_.kok() / "out").empty());
}

TEST(NumaraliAd, Tablo) {
  struct Durum {
    const char* ad;
    const char* verilen;
    bool parca;
  };
  const Durum durumlar[] = {
      {"HR.EMPLOYEES_001.sql", "HR.EMPLOYEES.sql", true},  {"HR.EMPLOYEES_999.sql", "HR.EMPLOYEES.sql", true},
      {"HR.EMPLOYEES_1000.sql", "HR.EMPLOYEES.sql", true}, {"HR.EMPLOYEES_12345.sql", "HR.EMPLOYEES.sql", true},
      {"HR.EMPLOYEES_01.sql", "HR.EMPLOYEES.sql", false},  {"HR.EMPLOYEES_0001.sql", "HR.EMPLOYEES.sql", false},
      {"HR.EMPLOYEES.sql", "HR.EMPLOYEES.sql", false},     {"HR.EMPLOYEES_00a.sql", "HR.EMPLOYEES.sql", false},
      {"HR.EMPLOYEES_001.csv", "HR.EMPLOYEES.sql", false}, {"data_001.", "data", true},
      {"data_001", "data", false},                          {"data_001.x", "data", false},
  };
  for (const auto& d : durumlar) EXPECT_EQ(numarali_ad_mi(d.ad, d.verilen), d.parca) << d.ad << " / " << d.verilen;
  EXPECT_EQ(parca_yolu("d/HR.T.sql", 7), fs::path("d/HR.T_007.sql"));
  EXPECT_EQ(parca_yolu("d/veri", 1000), fs::path("d/veri_1000"));
}

}  // namespace
}  // namespace tessaravondel_test
