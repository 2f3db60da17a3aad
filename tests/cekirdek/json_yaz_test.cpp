#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"

using namespace tessaravondel_lib;

namespace {

std::string dize(std::string_view m) {
  std::string c;
  json_dize_yaz(c, m);
  return c;
}

std::string sayi(double d) {
  std::string c;
  json_sayi_yaz(c, d);
  return c;
}

TEST(JsonYaz, DizeKacislari) {
  struct Durum {
    std::string girdi, beklenen;
  };
  const std::vector<Durum> durumlar = {
      {"\"\\\t\x01\xC3\xA9", R"("\"\\\t\u0001é")"},
      {"a/b\x7F", "\"a/b\x7F\""},
      {std::string("\b\f\n\r\x1F\0", 6), R"("\b\f\n\r\u001f\u0000")"},
      {"", R"("")"},
      // Long enough for the eight-byte fast path, with a byte to escape past it and non-ASCII
      // bytes inside the blocks.
      {"abcdefghijklmnop\"qrstuvwxyz\xE2\x82\xAC" "0123456\n",
       "\"abcdefghijklmnop\\\"qrstuvwxyz\xE2\x82\xAC" "0123456\\n\""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(dize(d.girdi), d.beklenen) << d.beklenen;
}

TEST(JsonYaz, KayanSayiDuzeni) {
  struct Durum {
    double d;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {1.0, "1.0"},
      {0.1, "0.1"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.5e16, "1.5e+16"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {2.5e-7, "2.5e-7"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {100.0, "100.0"},
      {0.5, "0.5"},
      {123456.789, "123456.789"},
      {-1.25, "-1.25"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {123456789012345.6, "123456789012345.6"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sayi(d.d), d.beklenen) << d.beklenen;
}

TEST(JsonYaz, Tamsayilar) {
  std::string c;
  json_sayi_yaz(c, std::numeric_limits<std::uint64_t>::max());
  c += ' ';
  json_sayi_yaz(c, std::numeric_limits<std::int64_t>::min());
  c += ' ';
  json_sayi_yaz(c, static_cast<std::uint16_t>(0));
  c += ' ';
  json_sayi_yaz(c, -7);
  EXPECT_EQ(c, "18446744073709551615 -9223372036854775808 0 -7");
}

TEST(JsonYaz, DegerinSikisikVeGuzelMetni) {
  Json d = Json::object();
  d["z"] = Json::array({1, -2, 0.5, nullptr, true, "a\"b"});
  d["a"] = Json::object();
  d["m"] = Json::array();
  d["b"] = Json::object({{"y", 1}, {"x", Json::array({Json::object()})}});
  std::string c;
  json_deger_yaz(c, d);
  EXPECT_EQ(c, R"({"a":{},"b":{"x":[{}],"y":1},"m":[],"z":[1,-2,0.5,null,true,"a\"b"]})");

  std::string g;
  JsonGuzelYazici y(g);
  json_guzel_deger_yaz(y, d);
  EXPECT_EQ(g,
            "{\n"
            "  \"a\": {},\n"
            "  \"b\": {\n"
            "    \"x\": [\n"
            "      {}\n"
            "    ],\n"
            "    \"y\": 1\n"
            "  },\n"
            "  \"m\": [],\n"
            "  \"z\": [\n"
            "    1,\n"
            "    -2,\n"
            "    0.5,\n"
            "    null,\n"
            "    true,\n"
            "    \"a\\\"b\"\n"
            "  ]\n"
            "}");
  EXPECT_EQ(y.seviye(), 0);
}

TEST(JsonYaz, GuzelYaziciParcalari) {
  // What the hand-written pretty writers of other files build from the pieces: an object closed
  // with and without members, and a list of free values inside it.
  std::string g;
  JsonGuzelYazici y(g);
  y.dizi_ac();
  y.oge_baslat(true);
  y.nesne_ac();
  json_guzel_nesne_kapat(y, false);
  y.oge_baslat(false);
  y.nesne_ac();
  y.uye_baslat(true, "liste");
  const std::vector<Json> degerler = {Json("x"), Json::array({1})};
  json_guzel_deger_listesi_yaz(y, degerler);
  json_guzel_nesne_kapat(y, true);
  y.dizi_kapat(true);
  EXPECT_EQ(g,
            "[\n"
            "  {},\n"
            "  {\n"
            "    \"liste\": [\n"
            "      \"x\",\n"
            "      [\n"
            "        1\n"
            "      ]\n"
            "    ]\n"
            "  }\n"
            "]");
}

TEST(JsonYaz, GovdeVeListeler) {
  const auto govde = json_deger_govdesi(std::nullopt);
  EXPECT_EQ(govde, "null");
  EXPECT_GE(govde.capacity(), 128u);
  EXPECT_EQ(json_deger_govdesi(Json::object({{"b", 2.0}, {"a", Json::array()}})), R"({"a":[],"b":2.0})");
  // A float that is not finite cannot be held as a number: the value writer makes it null.
  EXPECT_EQ(json_deger_govdesi(Json::array({json_kayan_degeri(INFINITY), json_kayan_degeri(1.0)})), "[null,1.0]");

  std::string c;
  const std::vector<std::string> metinler = {"a", "b\"", ""};
  json_metin_listesi_yaz(c, metinler);
  json_metin_listesi_yaz(c, {});
  EXPECT_EQ(c, R"(["a","b\"",""][])");
}

TEST(JsonYaz, DegerAlanlariYerineKoyar) {
  Json n;  // null: becomes an object
  json_alan_yaz_mantiksal(n, "b", true);
  json_deger_alani_yaz(n, "a", 7);
  json_alan_yaz_mantiksal(n, "b", false);  // replaces
  EXPECT_EQ(json_deger_govdesi(n), R"({"a":7,"b":false})");
  EXPECT_TRUE(n["a"].is_number_unsigned());
}

// Declared in the order tip, ad, owner: the compact writer keeps it, the value writer sorts.
struct UcAlan {
  std::string tip, ad, owner;
};
constexpr auto kayit_tanimi(std::type_identity<UcAlan>) {
  return kayit<UcAlan>("UcAlan", alan("tip", &UcAlan::tip), alan("ad", &UcAlan::ad), alan("owner", &UcAlan::owner));
}

TEST(JsonYaz, DegerYazicisiAdSirasinaKoyar) {
  const UcAlan k{"T", "A", "O"};
  EXPECT_EQ(json_metni(k), R"({"tip":"T","ad":"A","owner":"O"})");
  EXPECT_EQ(json_deger_govdesi(json_degere(k)), R"({"ad":"A","owner":"O","tip":"T"})");
}

// Files: an empty list stays on its member's line; a list of one record puts the record's "{" on
// a line of its own, one level deeper.
struct Kap {
  std::string ad;
  std::vector<UcAlan> ogeler;
  std::vector<std::string> bos;
};
constexpr auto kayit_tanimi(std::type_identity<Kap>) {
  return kayit<Kap>("Kap", alan("ad", &Kap::ad), alan("ogeler", &Kap::ogeler), alan("bos", &Kap::bos));
}

TEST(JsonYaz, DosyaDuzeni) {
  const std::vector<Kap> liste = {{"k", {{"T", "A", "O"}}, {}}};
  EXPECT_EQ(json_guzel_metni(liste),
            "[\n"
            "  {\n"
            "    \"ad\": \"k\",\n"
            "    \"ogeler\": [\n"
            "      {\n"
            "        \"tip\": \"T\",\n"
            "        \"ad\": \"A\",\n"
            "        \"owner\": \"O\"\n"
            "      }\n"
            "    ],\n"
            "    \"bos\": []\n"
            "  }\n"
            "]");
  EXPECT_EQ(json_guzel_metni(std::vector<Kap>{}), "[]");
  EXPECT_EQ(json_metni(liste), R"([{"ad":"k","ogeler":[{"tip":"T","ad":"A","owner":"O"}],"bos":[]}])");
}

}  // namespace
