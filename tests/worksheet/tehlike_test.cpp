// The danger check over the shared table of statements (the UI's classifier reads the same file):
// each case names the statement, whether the connection is production, and whether the statement
// needs the user's confirmation ("onay").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cekirdek/json.hpp"

#include "worksheet/tehlike.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
namespace fs = std::filesystem;

tessaravondel_lib::Json durumlar() {
  std::ifstream g(fs::path(TSVDL_TEST_KAYNAK) / "ortak/tehlike_durumlari.json", std::ios::binary);
  std::stringstream s;
  s << g.rdbuf();
  return tessaravondel_lib::Json::parse(s.str());
}

TEST(Tehlike, OrtakDurumTablosu) {
  const auto liste = durumlar();
  ASSERT_TRUE(liste.is_array());
  ASSERT_FALSE(liste.empty());
  for (const auto& d : liste) {
    const auto sql = d.at("sql").get<std::string>();
    const bool uretim = d.at("uretim").get<bool>();
    const bool onay = d.at("onay").get<bool>();
    EXPECT_EQ(tehlike::tehlike_sinifla(sql, uretim), !onay)
        << d.value("aciklama", "") << ": [" << sql << "] uretim=" << uretim;
  }
}

TEST(Tehlike, ParantezDisi) {
  struct Durum {
    const char* girdi;
    const char* beklenen;
  };
  const Durum tablo[] = {
      {"a(b)c", "a   c"},
      {"f(a(b)c)d", "f       d"},
      {"x)y(z", "x y  "},
      {"))a", "  a"},
      {"(unclosed", "         "},
      // characters, not bytes: each two-byte letter inside becomes one space
      {"\xC5\x9F(\xC4\x9F\xC3\xBC)\xC3\xA7", "\xC5\x9F    \xC3\xA7"},
      {"", ""},
  };
  for (const auto& d : tablo) EXPECT_EQ(tehlike::parantez_disi(d.girdi), d.beklenen) << d.girdi;
}

TEST(Tehlike, TamSozcuk) {
  struct Durum {
    const char* metin;
    const char* sozcuk;
    bool var;
  };
  const Durum tablo[] = {
      {"a where b", "where", true},
      {"(where)", "where", true},
      {"where", "where", true},
      {"x=1\nwhere\ty", "where", true},
      {"somewhere", "where", false},
      {"where_x", "where", false},
      {"x#where", "where", false},
      {"$where", "where", false},
      {"where1", "where", false},
      {"\xC3\xA7where", "where", false},
      {"WHERE", "where", false},
      {"a.where.b", "where", true},
      {"", "where", false},
  };
  for (const auto& d : tablo) EXPECT_EQ(tehlike::tam_sozcuk_var_mi(d.metin, d.sozcuk), d.var) << d.metin;
}

}  // namespace
}  // namespace tessaravondel_test
