// Names written into text other programs read: one line of a comment or message, an SQL
// identifier, a file name. Each by a table of the classes that matter, then a property over names
// made of every character class: the line stays one line, the identifier reads back as the name,
// the file name holds no control character and reads back as the name.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/utf8.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

// "%HH" read back as its byte, as anyone who meets the file name would decode it.
std::string dosya_adi_coz(std::string_view s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string c;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      c += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      c += s[i];
    }
  }
  return c;
}

// An identifier read as the database reads it: bare upper-case text, or the text between quotes
// with each doubled quote one.
std::string tanimlayici_oku(std::string_view s) {
  if (s.empty() || s.front() != '"') return std::string(s);
  std::string c;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    c += s[i];
    if (s[i] == '"') ++i;
  }
  return c;
}

bool satir_kirar(std::string_view s) {
  return s.find_first_of("\n\r\v\f") != std::string_view::npos || s.find("\xC2\x85") != std::string_view::npos ||
         s.find("\xE2\x80\xA8") != std::string_view::npos || s.find("\xE2\x80\xA9") != std::string_view::npos;
}

bool kontrol_var(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return s.find("\xC2\x80") != std::string_view::npos || s.find("\xC2\x85") != std::string_view::npos ||
         s.find("\xC2\x9F") != std::string_view::npos || s.find("\xE2\x80\xA8") != std::string_view::npos ||
         s.find("\xE2\x80\xA9") != std::string_view::npos;
}

// The same names and file names as the page's own table (ui/src/api/gitYolu.test.ts).
TEST(AdYazimi, DosyaAdlari) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"P1", "P1"},
      {"PACKAGE BODY", "PACKAGE BODY"},
      {"Çalışan_İş", "Çalışan_İş"},
      {"Z\nHOST touch x\n--", "Z%0AHOST touch x%0A--"},
      {"a\r\tb\x7F", "a%0D%09b%7F"},
      {"c1\u0085\u2028\u2029", "c1%C2%85%E2%80%A8%E2%80%A9"},
      {"100%", "100%"},
      {"%zz", "%zz"},
      {"%41", "%2541"},
      {"CON", "%43ON"},
      {"con.txt", "%63on.txt"},
      {"Lpt9", "%4Cpt9"},
      {"COM¹", "%43OM¹"},
      {"CONSOLE", "CONSOLE"},
      {"NUL ", "%4EUL%20"},
      {"A.", "A%2E"},
      {"...", "%2E%2E%2E"},
      {std::string("N\0L", 3), "N%00L"},
      {"bad\xFFutf", "bad%FFutf"},
      {"A/B", "A%2FB"},
      {"/..\\", "%2F..%5C"},
  };
  for (const auto& [ad, dosya] : durumlar) {
    EXPECT_EQ(dosya_adi_parcasi(ad), dosya) << ad;
    EXPECT_EQ(dosya_adi_coz(dosya), ad) << dosya;
  }
}

TEST(AdYazimi, SatirIci) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"HR.EMP", "HR.EMP"},
      {"Z\nHOST touch x\n--", "Z\\nHOST touch x\\n--"},
      {"a\r\n\tb", "a\\r\\n\\tb"},
      {"x\x01\x1F\x7Fy", "x\\x01\\x1F\\x7Fy"},
      {"nel\u0085ls\u2028ps\u2029", "nel\\u0085ls\\u2028ps\\u2029"},
      {"Çalışan \"q\" 'a'", "Çalışan \"q\" 'a'"},
      {std::string("n\0l", 3), "n\\x00l"},
      {"kötü\xC3", "kötü\uFFFD"},
  };
  for (const auto& [ad, satir] : durumlar) EXPECT_EQ(satir_ici_ad(ad), satir) << ad;
}

TEST(AdYazimi, SqlTanimlayici) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"EMP", "EMP"},
      {"EMP_1$#", "EMP_1$#"},
      {"MixedCase", "\"MixedCase\""},
      {"lower", "\"lower\""},
      {"ÇALIŞAN", "\"ÇALIŞAN\""},
      {"1ABC", "\"1ABC\""},
      {"_X", "\"_X\""},
      {"A B", "\"A B\""},
      {"SELECT", "\"SELECT\""},
      {"TABLE", "\"TABLE\""},
      {"Z\nHOST touch x\n--", "\"Z\nHOST touch x\n--\""},
      {"A\"B", "\"A\"\"B\""},
      {"", "\"\""},
      {std::string(128, 'A'), std::string(128, 'A')},
      {std::string(129, 'A'), "\"" + std::string(129, 'A') + "\""},
  };
  for (const auto& [ad, yazim] : durumlar) {
    EXPECT_EQ(sql_tanimlayici(ad), yazim) << ad;
    EXPECT_EQ(tanimlayici_oku(yazim), ad) << yazim;
  }
}

// Names of every character class, several thousand of them from a fixed seed.
TEST(AdYazimi, HerSinifinAdlari) {
  const std::vector<std::string> siniflar[] = {
      {"A", "Z", "Q"},          {"a", "z"},          {"0", "9"},     {"_", "$", "#"},
      {" ", "\t"},              {"\n", "\r", "\r\n"}, {"\x01", "\x1F", "\x7F", std::string(1, '\0')},
      {"\u0085", "\u009F"},     {"\u2028", "\u2029"}, {"'", "\"", "`"}, {";", "/", "\\", ":", "*", "?", "<", ">", "|"},
      {"%", "%4", "%41", "%0a"}, {".", ".."},        {"-", "--", "/*", "*/"}, {"Ç", "İ", "ş", "ı"},
      {"日本", "😀"},             {"CON", "nul", "Com1", "LPT¹"}, {"@", "@@", "&", "!"},
  };
  std::mt19937 rasgele(20240611);
  std::set<std::string> adlar, dosyalar;
  for (int n = 0; n < 4000; ++n) {
    std::string ad;
    const int uzunluk = 1 + static_cast<int>(rasgele() % 6);
    for (int i = 0; i < uzunluk; ++i) {
      const auto& s = siniflar[rasgele() % std::size(siniflar)];
      ad += s[rasgele() % s.size()];
    }
    SCOPED_TRACE(ad);
    const auto satir = satir_ici_ad(ad);
    EXPECT_FALSE(satir_kirar(satir));
    EXPECT_TRUE(utf8_gecerli(satir));
    EXPECT_EQ(tanimlayici_oku(sql_tanimlayici(ad)), ad);
    const auto dosya = dosya_adi_parcasi(ad);
    EXPECT_FALSE(kontrol_var(dosya));
    EXPECT_TRUE(utf8_gecerli(dosya));
    EXPECT_EQ(dosya_adi_coz(dosya), ad);
    EXPECT_FALSE(dosya.ends_with('.') || dosya.ends_with(' '));
    EXPECT_EQ(dosya.find_first_of("/\\"), std::string::npos);
    if (adlar.insert(ad).second) EXPECT_TRUE(dosyalar.insert(dosya).second) << "two names share " << dosya;
  }
}

}  // namespace
}  // namespace tessaravondel_test
