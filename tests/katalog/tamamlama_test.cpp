// The editor's prefix lookup on small fixture catalogues: which names a prefix finds, their
// order and cap, the owner filter, and that it agrees with the palette's own prefix matches.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "katalog/katalog_testi.hpp"
#include "katalog/palet.hpp"
#include "katalog/tamamlama.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::katalog;

class Tamamlama : public KatalogTesti {
 protected:
  void objeler(const std::vector<std::array<std::string, 3>>& v) {
    std::string betik = "INSERT INTO objects (owner, name, type) VALUES ";
    for (std::size_t i = 0; i < v.size(); ++i)
      betik += (i ? ",('" : "('") + v[i][0] + "','" + v[i][1] + "','" + v[i][2] + "')";
    katalog("T", betik + ";");
  }
  std::vector<std::string> ara(std::string_view onek, std::optional<std::string_view> owner = std::nullopt) {
    auto r = tamamlama_ara(app(), ix(), "T", onek, owner);
    EXPECT_TRUE(r) << r.error();
    std::vector<std::string> a;
    if (r)
      for (const auto& s : *r) a.push_back(s.owner + "." + s.ad);
    return a;
  }
};

TEST(OnekUstSiniri, SonBaytArtar) {
  EXPECT_EQ(onek_ust_siniri("AB"), "AC");
  EXPECT_EQ(onek_ust_siniri("A\xFF"), "B");
  EXPECT_EQ(onek_ust_siniri("\xFF\xFF"), std::nullopt);
  EXPECT_EQ(onek_ust_siniri(""), std::nullopt);
}

TEST_F(Tamamlama, OnekleBulunanlar) {
  objeler({{"HR", "ORDERS", "TABLE"},
           {"SCOTT", "ORDERS", "TABLE"},
           {"HR", "ORD", "VIEW"},
           {"HR", "ORD_LINE", "TABLE"},
           {"HR", "ORE", "TABLE"},
           {"HR", "OR", "SYNONYM"},
           {"HR", "SALES_ORDER", "TABLE"},
           {"HR", "ord_lower", "TABLE"},
           {"HR", "ORD\xC3\x9C", "TABLE"},  // ORDÜ: two bytes longer than ORD
           {"APP", "ORDERS", "PACKAGE"}});
  const struct {
    const char* onek;
    std::optional<std::string_view> owner;
    std::vector<std::string> beklenen;
  } durumlar[] = {
      // Shortest first by bytes, then by bytes, then in the stored order.
      {"ord", std::nullopt, {"HR.ORD", "HR.ORD\xC3\x9C", "HR.ORDERS", "SCOTT.ORDERS", "APP.ORDERS", "HR.ORD_LINE"}},
      {"ORDE", std::nullopt, {"HR.ORDERS", "SCOTT.ORDERS", "APP.ORDERS"}},
      {"ord", "SCOTT", {"SCOTT.ORDERS"}},
      {"ord", "scott", {}},  // an owner compares exactly
      {"or", "HR", {"HR.OR", "HR.ORD", "HR.ORE", "HR.ORD\xC3\x9C", "HR.ORDERS", "HR.ORD_LINE"}},
      {"orders", std::nullopt, {"HR.ORDERS", "SCOTT.ORDERS", "APP.ORDERS"}},
      {"ordersx", std::nullopt, {}},
      {"ord_", std::nullopt, {"HR.ORD_LINE"}},  // "_" is a character, not a wildcard
      {"sales", std::nullopt, {"HR.SALES_ORDER"}},
      {"order", std::nullopt, {"HR.ORDERS", "SCOTT.ORDERS", "APP.ORDERS"}},  // not the middle of a name
      {"", std::nullopt, {}},
      {"  ", std::nullopt, {}},
  };
  for (const auto& d : durumlar) EXPECT_EQ(ara(d.onek, d.owner), d.beklenen) << d.onek;
  auto r = tamamlama_ara(app(), ix(), "T", "ore", std::nullopt);
  ASSERT_TRUE(r);
  EXPECT_EQ(json_metni(r->at(0)), R"({"id":5,"owner":"HR","tip":"TABLE","ad":"ORE","durum":"VALID","skor":0})");
}

TEST_F(Tamamlama, PaletinOnekEslesmeleriyleAyni) {
  // Names of many lengths and shared beginnings, in a scrambled stored order.
  std::vector<std::array<std::string, 3>> v;
  const char* kokler[] = {"AB", "ABC", "ABD", "AC", "B", "BA"};
  for (int i = 0; i < 150; ++i) {
    const std::string ad = std::string(kokler[(i * 7) % 6]) + std::string(static_cast<std::size_t>((i * 5) % 4), 'X') +
                           std::to_string((i * 37) % 100);
    v.push_back({i % 2 ? "HR" : "APP", ad, i % 3 ? "TABLE" : "VIEW"});
  }
  objeler(v);
  for (const char* onek : {"A", "AB", "ABC", "ABX", "B", "BA", "BAX1", "C"}) {
    auto p = palet_ara(app(), ix(), app().durum<Palet>(), "T", onek, std::nullopt);
    ASSERT_TRUE(p) << p.error();
    std::vector<std::string> beklenen;
    for (const auto& s : *p)
      if (s.skor == 0 && beklenen.size() < static_cast<std::size_t>(TAMAMLAMA_SINIRI))
        beklenen.push_back(s.owner + "." + s.ad);
    EXPECT_EQ(ara(onek), beklenen) << onek;
  }
  EXPECT_EQ(ara("A").size(), static_cast<std::size_t>(TAMAMLAMA_SINIRI));
}

TEST_F(Tamamlama, KatalogYok) {
  auto r = tamamlama_ara(app(), ix(), "T", "x", std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "indeks-yok");
}

}  // namespace
}  // namespace tessaravondel_test
