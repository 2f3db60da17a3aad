// The object tree's catalogue reads on a small fixture catalogue: owners, types, pages with
// favourites, the capped name search and its count, and their failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "katalog/agac.hpp"
#include "katalog/indeks.hpp"
#include "katalog/katalog_testi.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::katalog;

class AgacKomutlari : public KatalogTesti {
 protected:
  std::vector<std::string> adlar(const std::vector<AgacObjesi>& v) {
    std::vector<std::string> a;
    for (const auto& o : v) a.push_back(o.ad);
    return a;
  }
  std::vector<std::string> sayfa(std::string_view owner, std::string_view tip, std::int64_t offset,
                                 std::int64_t limit, std::vector<std::string> fav = {}) {
    auto r = agac_objeler(app(), ix(), "T", {owner, tip, offset, limit, fav});
    EXPECT_TRUE(r) << r.error();
    return r ? adlar(*r) : std::vector<std::string>{"<hata>"};
  }
};

constexpr std::string_view KUCUK =
    "INSERT INTO objects (owner, name, type, status) VALUES"
    " ('HR','C','TABLE','VALID'),('HR','A','TABLE','INVALID'),('HR','B','TABLE','VALID'),"
    " ('HR','V1','VIEW','VALID'),('HR','PKG_MAIN','PACKAGE','VALID'),('HR','PKG_MAIN','PACKAGE BODY','INVALID'),"
    " ('Hr','X','TABLE','VALID'),('APP','MY_PKG','PACKAGE','VALID'),('APP','xpkgx','TABLE','VALID'),"
    " ('APP','AXB','TABLE','VALID'),('APP','A_B','TABLE','VALID'),('APP','ÇAY','TABLE','VALID');";

TEST(AgacSqlMetni, FavoriBicimiYerTutucuSayisiIle) {
  EXPECT_EQ(agac_objeler_sql(0),
            "SELECT id, name, status FROM objects WHERE owner = ?1 AND type = ?2\n"
            "                 ORDER BY name, id LIMIT ?3 OFFSET ?4");
  EXPECT_EQ(agac_objeler_sql(3),
            "SELECT id, name, status FROM objects WHERE owner = ? AND type = ?\n"
            "             ORDER BY CASE WHEN name IN (?,?,?) THEN 1 ELSE 0 END, name, id LIMIT ? OFFSET ?");
}

TEST(AgacSqlMetni, DesenTamUnicodeBuyukHarfKacissiz) {
  const struct {
    const char* aranan;
    const char* desen;
  } durumlar[] = {
      {"pkg", "%PKG%"},    {"ıi", "%II%"},  {"straße", "%STRASSE%"}, {" a_b% ", "% A_B% %"},
      {"", "%%"},          {"çay", "%ÇAY%"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(arama_deseni(d.aranan), d.desen) << d.aranan;
}

TEST_F(AgacKomutlari, OwnerlarVeTipler) {
  katalog("T", KUCUK);
  auto o = agac_ownerlar(app(), ix(), "T");
  ASSERT_TRUE(o) << o.error();
  // Byte order: upper-case owners before "Hr".
  EXPECT_EQ(json_metni(*o), R"([{"owner":"APP","sayi":5},{"owner":"HR","sayi":6},{"owner":"Hr","sayi":1}])");
  auto t = agac_tipler(app(), ix(), "T", "HR");
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ(json_metni(*t),
            R"([{"tip":"PACKAGE","sayi":1},{"tip":"PACKAGE BODY","sayi":1},{"tip":"TABLE","sayi":3},{"tip":"VIEW","sayi":1}])");
  for (const char* owner : {"hr", "NOBODY", ""}) {
    auto y = agac_tipler(app(), ix(), "T", owner);
    ASSERT_TRUE(y) << y.error();
    EXPECT_TRUE(y->empty()) << owner;
  }
}

TEST_F(AgacKomutlari, SayfalarVeFavorilerSonda) {
  katalog("T", KUCUK);
  auto ilk = agac_objeler(app(), ix(), "T", {"HR", "TABLE", 0, 200, {}});
  ASSERT_TRUE(ilk) << ilk.error();
  // Members in declaration order; C was inserted first, so A is row 2.
  EXPECT_EQ(json_metni(ilk->front()), R"({"id":2,"ad":"A","durum":"INVALID"})");
  const struct {
    std::int64_t offset, limit;
    std::vector<std::string> fav, beklenen;
  } durumlar[] = {
      {0, 200, {}, {"A", "B", "C"}},
      {0, 200, {"A"}, {"B", "C", "A"}},
      {0, 200, {"A", "A", "YOK"}, {"B", "C", "A"}},  // repeats and unknown names change nothing
      {0, 200, {"C", "A"}, {"B", "A", "C"}},         // the listed group keeps name order
      {1, 1, {"A"}, {"C"}},
      {3, 200, {}, {}},                              // past the end
      {1, -1, {}, {"B", "C"}},                       // a negative limit: every row from the offset on
      {-5, 2, {}, {"A", "B"}},                       // a negative offset counts as 0
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(sayfa("HR", "TABLE", d.offset, d.limit, d.fav), d.beklenen) << d.offset << " " << d.limit;
  EXPECT_EQ(sayfa("hr", "TABLE", 0, 200), std::vector<std::string>{});
  EXPECT_EQ(sayfa("Hr", "TABLE", 0, 200), std::vector<std::string>{"X"});
}

TEST_F(AgacKomutlari, AramaVeToplam) {
  katalog("T", KUCUK);
  const struct {
    const char* aranan;
    std::vector<std::string> beklenen;  // owner.name in result order
    std::int64_t toplam;
  } durumlar[] = {
      // LIKE ignores the case of ASCII letters only: the lower-case name is found.
      {"pkg", {"APP.MY_PKG", "HR.PKG_MAIN", "HR.PKG_MAIN", "APP.xpkgx"}, 4},
      // "_" is a wildcard: AXB and A_B alike.
      {"a_b", {"APP.AXB", "APP.A_B"}, 2},
      // Upper-cased to ÇAY, which the stored upper-case name matches; lower-case typing of
      // non-ASCII letters only finds them because the pattern is upper-cased first.
      {"çay", {"APP.ÇAY"}, 1},
      {"zzz", {}, 0},
  };
  for (const auto& d : durumlar) {
    auto r = agac_ara(app(), ix(), "T", d.aranan);
    ASSERT_TRUE(r) << r.error();
    std::vector<std::string> a;
    for (const auto& s : *r) a.push_back(s.owner + "." + s.ad);
    EXPECT_EQ(a, d.beklenen) << d.aranan;
    auto t = agac_ara_toplam(app(), ix(), "T", d.aranan);
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(*t, d.toplam) << d.aranan;
  }
  auto r = agac_ara(app(), ix(), "T", "pkg_main");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  // Ordered by type; members in declaration order.
  EXPECT_EQ(r->at(0).tip, "PACKAGE");
  EXPECT_EQ(json_metni(r->at(1)).substr(json_metni(r->at(1)).find(",\"owner\"")),
            R"(,"owner":"HR","tip":"PACKAGE BODY","ad":"PKG_MAIN","durum":"INVALID"})");
}

TEST_F(AgacKomutlari, TurBasinaYuzVeToplamTavansiz) {
  // 150 matching tables of mixed lengths, 10 matching views and one object that does not match.
  std::string betik = "INSERT INTO objects (owner, name, type) VALUES ('O','Q','TABLE')";
  std::vector<std::string> tablolar;
  for (int i = 0; i < 150; ++i) {
    tablolar.push_back("TX" + std::string(static_cast<std::size_t>(i % 7), 'Y') + std::to_string(i));
    betik += ",('O','" + tablolar.back() + "','TABLE')";
  }
  for (int i = 0; i < 10; ++i) betik += ",('O','VX" + std::to_string(i) + "','VIEW')";
  katalog("T", betik + ";");
  std::ranges::sort(tablolar, [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  tablolar.resize(100);
  auto r = agac_ara(app(), ix(), "T", "x");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 110u);
  std::vector<std::string> gelen;
  for (std::size_t i = 0; i < 100; ++i) gelen.push_back(r->at(i).tip + " " + r->at(i).ad);
  std::vector<std::string> beklenen;
  for (const auto& t : tablolar) beklenen.push_back("TABLE " + t);
  EXPECT_EQ(gelen, beklenen);
  for (std::size_t i = 100; i < 110; ++i) EXPECT_EQ(r->at(i).ad, "VX" + std::to_string(i - 100));
  EXPECT_EQ(*agac_ara_toplam(app(), ix(), "T", "x"), 160);
  // The empty text is "%%": every object counts, and each type is capped at 100.
  EXPECT_EQ(*agac_ara_toplam(app(), ix(), "T", ""), 161);
  EXPECT_EQ(agac_ara(app(), ix(), "T", "")->size(), 110u);
}

TEST_F(AgacKomutlari, BosKatalogVeBaglantiAdlari) {
  katalog("", "");
  for (std::optional<std::string_view> ad : {std::optional<std::string_view>{}, std::optional<std::string_view>{""},
                                             std::optional<std::string_view>{"   "}}) {
    auto o = agac_ownerlar(app(), ix(), ad);
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(json_metni(*o), "[]");
    EXPECT_EQ(json_metni(*agac_tipler(app(), ix(), ad, "HR")), "[]");
    EXPECT_EQ(json_metni(*agac_objeler(app(), ix(), ad, {"HR", "TABLE", 0, 200, {}})), "[]");
    EXPECT_EQ(json_metni(*agac_ara(app(), ix(), ad, "")), "[]");
    EXPECT_EQ(*agac_ara_toplam(app(), ix(), ad, ""), 0);
  }
  EXPECT_EQ(ix().baglantilar.size(), 1u);  // all of them read the empty name's catalogue
}

TEST_F(AgacKomutlari, Hatalar) {
  // No catalogue file yet: every command answers the lookup's text and creates nothing.
  EXPECT_EQ(agac_ownerlar(app(), ix(), "YOK").error(), "indeks-yok");
  EXPECT_EQ(agac_tipler(app(), ix(), "YOK", "HR").error(), "indeks-yok");
  EXPECT_EQ(agac_objeler(app(), ix(), "YOK", {"HR", "TABLE", 0, 1, {}}).error(), "indeks-yok");
  EXPECT_EQ(agac_ara(app(), ix(), "YOK", "ab").error(), "indeks-yok");
  EXPECT_EQ(agac_ara_toplam(app(), ix(), "YOK", "ab").error(), "indeks-yok");
  EXPECT_FALSE(std::filesystem::exists(*indeks_yolu(app(), "YOK")));

  // A row of the wrong storage class ends the command; nothing partial comes back.
  katalog("T", "INSERT INTO objects (owner, name, type) VALUES ('A','N1','TABLE'),('A',X'00','TABLE');");
  auto bozuk = agac_objeler(app(), ix(), "T", {"A", "TABLE", 0, 10, {}});
  ASSERT_FALSE(bozuk);
  EXPECT_EQ(bozuk.error(), "Invalid column type Blob at index: 1, name: name");

  // A poisoned lock refuses with its fixed text.
  EXPECT_THROW(
      {
        auto k = ix().kilit.al();
        ASSERT_TRUE(k);
        throw std::runtime_error("gorev coktu");
      },
      std::runtime_error);
  EXPECT_EQ(agac_ownerlar(app(), ix(), "T").error(), "poisoned lock: another task failed inside");
}

}  // namespace
}  // namespace tessaravondel_test
