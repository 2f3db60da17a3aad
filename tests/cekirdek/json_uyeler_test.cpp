// The object members as a sorted vector: the texts the writers make, lookups, insertion and
// removal, against nlohmann's own map-based json (the layout the value type had before) as the
// model wherever both can do the same thing.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cekirdek/json.hpp"

using namespace tessaravondel_lib;

namespace {

using Harita = nlohmann::json;  // members in a std::map

std::string sikisik(const Json& j) { return json_deger_govdesi(j); }

// Member names that sort differently by bytes than by letters: case, a prefix, the empty name,
// Turkish letters (two bytes each, after every ASCII byte; "İ" C4 B0 before "ı" C4 B1).
TEST(JsonUyeler, YanitMetniAdlarinBaytSirasinda) {
  struct Durum {
    const char* girdi;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {R"({"b":1,"İ":{"z":true,"Z":false,"ı":null},"a":[{"y":1,"x":2}],"B":"büyük","":0,)"
       R"("ab":{"b":{"d":1,"c":2}},"ç":1.5,"A":-1,"b":2})",
       R"({"":0,"A":-1,"B":"büyük","a":[{"x":2,"y":1}],"ab":{"b":{"c":2,"d":1}},"b":2,"ç":1.5,)"
       R"("İ":{"Z":false,"z":true,"ı":null}})"},
      // Already in order: kept as it is.
      {R"({"A":1,"B":2,"a":3})", R"({"A":1,"B":2,"a":3})"},
      // One name many times: the last one stays, wherever the others were.
      {R"({"x":1,"a":0,"x":2,"b":0,"x":3})", R"({"a":0,"b":0,"x":3})"},
      {R"({"k":{"a":1},"k":{"b":2}})", R"({"k":{"b":2}})"},
      {R"({})", R"({})"},
      {R"([{"b":[],"a":{}},{"ı":1,"i":2,"I":3,"İ":4}])", R"([{"a":{},"b":[]},{"I":3,"i":2,"İ":4,"ı":1}])"},
  };
  for (const auto& d : durumlar) {
    const auto j = json_deger_oku(d.girdi);
    ASSERT_TRUE(j) << d.girdi << ": " << j.error();
    EXPECT_EQ(sikisik(*j), d.beklenen) << d.girdi;
    EXPECT_EQ(j->dump(), d.beklenen) << d.girdi;
    // The map-based value writes the same bytes.
    EXPECT_EQ(Harita::parse(d.girdi).dump(), d.beklenen) << d.girdi;
  }

  // The same value built through the value type in another order, by each way of putting a member.
  Json j;
  j["İ"] = Json::object();
  j["İ"]["ı"] = nullptr;
  j["İ"].emplace("z", true);
  j["İ"].get_ref<Json::object_t&>().insert_or_assign("Z", false);
  j["b"] = 1;
  j.get_ref<Json::object_t&>().insert_or_assign("b", 2);
  j["ç"] = 1.5;
  j["ab"] = {{"b", {{"d", 1}, {"c", 2}}}};
  j["a"] = Json::array({{{"y", 1}, {"x", 2}}});
  j.emplace("B", "büyük");
  j.emplace("A", -1);
  j.emplace("A", -2);  // a name already there keeps its value
  j[""] = 0;
  EXPECT_EQ(sikisik(j), durumlar[0].beklenen);

  // Files: the pretty layout walks the members in the same order.
  std::string guzel;
  JsonGuzelYazici y(guzel);
  json_guzel_deger_yaz(y, *json_deger_oku(R"({"b":{"y":1,"X":[]},"a":2})"));
  EXPECT_EQ(guzel, "{\n  \"a\": 2,\n  \"b\": {\n    \"X\": [],\n    \"y\": 1\n  }\n}");
}

TEST(JsonUyeler, AramaVeSilme) {
  const auto j = *json_deger_oku(R"({"ab":1,"a":2,"B":3,"abc":4,"":5,"ç":6})");
  const auto& n = j.get_ref<const Json::object_t&>();
  struct Durum {
    std::string_view ad;
    const char* deger;  // null when there is no such member
  };
  const Durum durumlar[] = {
      {"a", "2"},    {"ab", "1"},   {"abc", "4"}, {"", "5"},        {"B", "3"},  {"ç", "6"},
      {"b", nullptr}, {"A", nullptr}, {"abcd", nullptr}, {"\xC3", nullptr}, {"zz", nullptr}, {"0", nullptr},
  };
  for (const auto& d : durumlar) {
    const auto it = n.find(d.ad);
    EXPECT_EQ(it != n.end(), d.deger != nullptr) << d.ad;
    EXPECT_EQ(n.contains(d.ad), d.deger != nullptr) << d.ad;
    EXPECT_EQ(j.contains(std::string(d.ad)), d.deger != nullptr) << d.ad;
    EXPECT_EQ(sikisik(json_uye(j, d.ad)), d.deger ? d.deger : "null") << d.ad;
    if (d.deger) {
      EXPECT_EQ(it->first, d.ad);
      EXPECT_EQ(sikisik(n.at(d.ad)), d.deger);
      EXPECT_EQ(sikisik(j.at(std::string(d.ad))), d.deger);
    } else {
      EXPECT_THROW((void)n.at(d.ad), std::out_of_range) << d.ad;
    }
  }

  auto k = j;
  auto& m = k.get_ref<Json::object_t&>();
  EXPECT_EQ(m.erase(std::string_view("ab")), 1u);
  EXPECT_EQ(m.erase(std::string_view("ab")), 0u);
  EXPECT_EQ(k.erase("B"), 1u);
  const auto sonraki = m.erase(m.find(std::string_view("")));
  EXPECT_EQ(sonraki->first, "a");
  EXPECT_EQ(sikisik(k), R"({"a":2,"abc":4,"ç":6})");
  EXPECT_NE(k, j);
  k.clear();
  EXPECT_EQ(sikisik(k), "{}");
}

// Random objects and random edits on both layouts: the same lookups, the same texts, the same
// equality and order between values. Names come from a small set, so that duplicates, prefixes and
// names differing by case meet often.
TEST(JsonUyeler, HaritaIleAyniDavranir) {
  const char* const adlar[] = {"a", "A", "ab", "aB", "b", "", "ç", "Ç", "ı", "İ", "i", "zz", "z", "a\x7F"};
  std::mt19937 r(19);
  const auto ad = [&] { return std::string(adlar[r() % std::size(adlar)]); };
  const auto rastgele_metin = [&](int uye) {
    std::string m = "{";
    for (int i = 0; i < uye; ++i) {
      if (i) m += ',';
      json_dize_yaz(m, ad() + (r() % 4 == 0 ? ad() : ""));
      m += ':';
      if (r() % 5 == 0)
        m += R"({"y":1,"x":[2]})";
      else
        m += std::to_string(r() % 3);
    }
    return m + "}";
  };

  std::vector<Json> bizim;
  std::vector<Harita> model;
  for (int tur = 0; tur < 300; ++tur) {
    // Small objects, and now and then one past the sizes that are sorted by insertion.
    const auto metin = rastgele_metin(tur % 50 == 0 ? 400 : static_cast<int>(r() % 12));
    auto j = *json_deger_oku(metin);
    auto h = Harita::parse(metin);
    ASSERT_EQ(j.dump(), h.dump()) << metin;

    for (int adim = 0; adim < 6; ++adim) {
      const auto a = ad();
      switch (r() % 5) {
        case 0:
          j[a] = tur;
          h[a] = tur;
          break;
        case 1:
          EXPECT_EQ(j.emplace(a, adim).second, h.emplace(a, adim).second) << a;
          break;
        case 2:
          EXPECT_EQ(j.erase(a), h.erase(a)) << a;
          break;
        case 3: {
          const auto bj = j.find(a);
          const auto bh = h.find(a);
          ASSERT_EQ(bj == j.end(), bh == h.end()) << a;
          if (bj != j.end()) {
            EXPECT_EQ(bj->dump(), bh->dump());
          }
          EXPECT_EQ(j.count(a), h.count(a));
          break;
        }
        case 4: {
          const auto ek = rastgele_metin(3);
          j.update(*json_deger_oku(ek));
          h.update(Harita::parse(ek));
          break;
        }
      }
      ASSERT_EQ(j.dump(), h.dump()) << metin;
    }
    std::string anahtarlar_j, anahtarlar_h;
    for (const auto& [k, v] : j.items()) anahtarlar_j += k + '|';
    for (const auto& [k, v] : h.items()) anahtarlar_h += k + '|';
    EXPECT_EQ(anahtarlar_j, anahtarlar_h);
    bizim.push_back(std::move(j));
    model.push_back(std::move(h));
  }
  for (std::size_t i = 0; i + 1 < bizim.size(); ++i) {
    EXPECT_EQ(bizim[i] == bizim[i + 1], model[i] == model[i + 1]) << i;
    EXPECT_EQ(bizim[i] < bizim[i + 1], model[i] < model[i + 1]) << bizim[i].dump() << " < " << bizim[i + 1].dump();
  }
}

// Conversions from other containers of pairs go through the range constructor: of several members
// with one name the first stays, as a map's insertion keeps it.
TEST(JsonUyeler, KaptanCevirme) {
  const std::multimap<std::string, int> cift = {{"b", 1}, {"a", 2}, {"b", 3}};
  EXPECT_EQ(sikisik(Json(cift)), R"({"a":2,"b":1})");
  EXPECT_EQ(Json(cift).dump(), Harita(cift).dump());
  const std::map<std::string, std::vector<int>> harita = {{"z", {1}}, {"A", {}}};
  EXPECT_EQ(sikisik(Json(harita)), R"({"A":[],"z":[1]})");
  EXPECT_EQ((Json(harita).get<std::map<std::string, std::vector<int>>>()), harita);
}

}  // namespace
