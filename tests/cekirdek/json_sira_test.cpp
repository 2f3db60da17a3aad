#include "cekirdek/sira.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessaravondel_lib;

namespace {

struct Girdi {
  std::string ad;
  bool klasor = false;
};

std::vector<std::string> adlar(const std::vector<Girdi>& g) {
  std::vector<std::string> a;
  for (const auto& x : g) a.push_back(x.ad + (x.klasor ? "/" : ""));
  return a;
}

TEST(JsonSira, KucukHarfSirasi) {
  struct Durum {
    std::string a, b;
    bool once;
  };
  const std::vector<Durum> durumlar = {
      {"a.sql", "B.sql", true},
      {"B.sql", "a.sql", false},
      {"abc", "ABC", false},  // equal lower-case forms: equal
      {"ABC", "abc", false},
      {"ab", "abc", true},    // a common beginning: the shorter first
      {"Z", "\xC3\xA7", true},  // "ç" (U+00E7) sorts after every ASCII letter, byte by byte
      {"\xC3\x87", "d", false},  // "Ç" lower-cases to "ç", so it is not before "d"
      {"\xC4\xB0", "i\xCC\x87", false},  // "İ" has the full lower-case form "i" + U+0307
      {"i\xCC\x87", "\xC4\xB0", false},
      {"\xC4\xB0x", "ia", false},  // "i̇x" > "ia" on the second byte (0xCC > 'a')
      {"\xCE\xA3", "\xCF\x83", false},  // Greek capital and small sigma are equal
  };
  for (const auto& d : durumlar) EXPECT_EQ(kucuk_harf_sirasi(d.a, d.b), d.once) << d.a << " < " << d.b;

  std::vector<std::string> yollar = {"b/X.sql", "B/a.sql", "a.sql", "A.SQL", "\xC3\x87.sql", "c.sql"};
  kucuk_harf_sirala(yollar);
  EXPECT_EQ(yollar, (std::vector<std::string>{"a.sql", "A.SQL", "B/a.sql", "b/X.sql", "c.sql", "\xC3\x87.sql"}));
}

TEST(JsonSira, KlasorGirdisiSirasi) {
  std::vector<Girdi> g = {{"A", false}, {"b", true}, {"B.sql", false}, {"a.sql", false},
                          {"x.SQL", false}, {"X.sql", false}, {"A", true}};
  EXPECT_TRUE(klasor_girdisi_sirasi(Girdi{"b", true}, Girdi{"A", false}));
  EXPECT_FALSE(klasor_girdisi_sirasi(Girdi{"A", false}, Girdi{"b", true}));
  klasor_girdilerini_sirala(g);
  // Folders first; names that differ only in case keep the walk's order.
  EXPECT_EQ(adlar(g), (std::vector<std::string>{"A/", "b/", "A", "a.sql", "B.sql", "x.SQL", "X.sql"}));
}

}  // namespace
