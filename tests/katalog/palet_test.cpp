// The lookups that answer from the local catalogue alone, on small fixture catalogues: the
// palette's match classes, order, cap and copy life; the source search's cleaning of what is
// typed; go-to-definition's ranking and synonym following.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cekirdek/derleme_ayarlari.hpp"
#include "katalog/arama_metni.hpp"
#include "katalog/indeks.hpp"
#include "katalog/kaynak_arama.hpp"
#include "katalog/katalog_testi.hpp"
#include "katalog/palet.hpp"
#include "katalog/sentetik.hpp"
#include "katalog/tanim.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::katalog;

class Arama : public KatalogTesti {
 protected:
  Palet& pc() { return app().durum<Palet>(); }
  // Objects as (owner, name, type) in insertion order, which is the stored order.
  void objeler(std::string_view ad, const std::vector<std::array<std::string, 3>>& v) {
    std::string betik = "INSERT INTO objects (owner, name, type) VALUES ";
    for (std::size_t i = 0; i < v.size(); ++i)
      betik += (i ? ",('" : "('") + v[i][0] + "','" + v[i][1] + "','" + v[i][2] + "')";
    katalog(ad, betik + ";");
  }
  std::vector<std::string> palet(std::string_view aranan, std::optional<std::string_view> tip = std::nullopt,
                                 std::string_view baglanti = "T") {
    auto r = palet_ara(app(), app(), ix(), pc(), baglanti, aranan, tip);
    EXPECT_TRUE(r) << r.error();
    std::vector<std::string> a;
    if (r)
      for (const auto& s : *r) a.push_back(s.owner + "." + s.ad + ":" + std::to_string(s.skor));
    return a;
  }
  std::vector<std::string> tanim(std::string_view kelime) {
    auto r = tanim_bul(ix(), "T", kelime);
    EXPECT_TRUE(r) << r.error();
    std::vector<std::string> a;
    if (r)
      for (const auto& t : *r) a.push_back(t.owner + "." + t.ad + " " + t.tip);
    return a;
  }
  // The catalogue's shared connection, opened as the catalogue commands open it.
  sqlite::Baglanti& ortak_db(std::string_view ad = "T") {
    auto k = indeks_baglantisi(app(), ix(), ad);
    EXPECT_TRUE(k) << k.error();
    return ix().baglantilar.at(*k)->db;
  }
};

TEST(PaletSinifi, TekVeCokKelime) {
  const struct {
    const char* ad;
    std::vector<std::string> kelimeler;
    std::optional<std::int32_t> sinif;
  } durumlar[] = {
      {"ORDERS", {"ORD"}, 0},
      {"ORD_LINE", {"ORD"}, 0},
      {"SALES_ORDER", {"ORD"}, 1},
      {"X__ORDINAL", {"ORD"}, 1},  // after an empty part
      {"RECORD_TYPE", {"ORD"}, 3},
      {"OTHER_RD_TAB", {"ORD"}, 3},
      {"TAB_LINES", {"ORD"}, std::nullopt},
      {"", {"ORD"}, std::nullopt},
      {"INVOICE_LINE_PKG", {"INV", "LINE"}, 2},
      {"LINE_INV", {"INV", "LINE"}, 2},  // the order of the words does not matter
      {"INVOICELINE", {"INV", "LINE"}, std::nullopt},
      {"INV_X", {"INV", "LINE"}, std::nullopt},  // the first word alone is not enough
      {"INV_X", {"INV", "IN"}, 2},               // two words may start the same part
      {"ORD", {"ORD", "ORD"}, 2},                // several words never give 0, 1 or 3
      {"emp_2024", {"2024"}, 1},                 // digits match lower-case names, bytes compared
      {"emp_2024", {"EMP"}, std::nullopt},
  };
  for (const auto& d : durumlar) EXPECT_EQ(palet_sinifi(d.ad, d.kelimeler), d.sinif) << d.ad;
}

TEST_F(Arama, PaletSiralamasi) {
  objeler("T", {{"HR", "TAB_LINES", "TABLE"},
                {"HR", "OTHER_RD_TAB", "TABLE"},
                {"HR", "RECORD_TYPE", "TYPE"},
                {"HR", "SALES_ORDER", "TABLE"},
                {"HR", "X__ORDINAL", "VIEW"},
                {"HR", "ORD_LINE", "TABLE"},
                {"HR", "ORDERS", "TABLE"},
                {"SCOTT", "ORDERS", "TABLE"},
                {"APP", "ORDERS", "TABLE"},
                {"HR", "INVOICE_LINE_PKG", "PACKAGE"},
                {"HR", "LINE_INV", "PACKAGE"},
                {"HR", "INVOICELINE", "PACKAGE"},
                {"HR", "emp_2024", "TABLE"},
                {"HR", "2024_X", "TABLE"}});
  const struct {
    const char* aranan;
    std::optional<std::string_view> tip;
    std::vector<std::string> beklenen;
  } durumlar[] = {
      // Same name of three owners: the stored order, not the owner's name.
      {"ord",
       std::nullopt,
       {"HR.ORDERS:0", "SCOTT.ORDERS:0", "APP.ORDERS:0", "HR.ORD_LINE:0", "HR.X__ORDINAL:1", "HR.SALES_ORDER:1",
        "HR.RECORD_TYPE:3", "HR.OTHER_RD_TAB:3"}},
      {"  Ord\t", std::nullopt, {"HR.ORDERS:0", "SCOTT.ORDERS:0", "APP.ORDERS:0", "HR.ORD_LINE:0", "HR.X__ORDINAL:1",
                                 "HR.SALES_ORDER:1", "HR.RECORD_TYPE:3", "HR.OTHER_RD_TAB:3"}},
      {"ord", "VIEW", {"HR.X__ORDINAL:1"}},
      {"ord", "view", {}},   // types compare exactly
      {"ord", "", {}},
      {"inv line", std::nullopt, {"HR.LINE_INV:2", "HR.INVOICE_LINE_PKG:2"}},
      {"2024", std::nullopt, {"HR.2024_X:0", "HR.emp_2024:1"}},
      {"emp", std::nullopt, {}},  // a lower-case name is not found by letters
      {"   ", std::nullopt, {}},
  };
  for (const auto& d : durumlar) EXPECT_EQ(palet(d.aranan, d.tip), d.beklenen) << d.aranan;
  auto r = palet_ara(app(), app(), ix(), pc(), "T", "orders", std::nullopt);
  ASSERT_TRUE(r);
  EXPECT_EQ(json_metni(r->at(0)),
            R"({"id":7,"owner":"HR","tip":"TABLE","ad":"ORDERS","durum":"VALID","skor":0})");
}

TEST_F(Arama, PaletEnIyiElli) {
  std::vector<std::array<std::string, 3>> v;
  // 80 names of the same class; the shortest and then the byte-smallest come first.
  for (int i = 79; i >= 0; --i) v.push_back({"O", "AB" + std::string(static_cast<std::size_t>(i % 3), 'Z') + std::to_string(i), "TABLE"});
  objeler("T", v);
  auto r = palet_ara(app(), app(), ix(), pc(), "T", "ab", std::nullopt);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), PALET_SINIRI);
  std::vector<std::string> beklenen;
  for (const auto& o : v) beklenen.push_back(o[1]);
  std::ranges::sort(beklenen, [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  beklenen.resize(PALET_SINIRI);
  std::vector<std::string> gelen;
  for (const auto& s : *r) gelen.push_back(s.ad);
  EXPECT_EQ(gelen, beklenen);
}

// The index answers what reading every object answers, on a generated catalogue: names of the
// synthetic parts joined by "_" (repeated, empty and trailing parts among them), Turkish and
// lower-case names, the same name under several owners and types.
TEST(PaletDizini, TaramaIleAyni) {
  PaletGirdisi g;
  std::uint64_t x = 2026;
  const auto rastgele = [&x](std::uint64_t n) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((x >> 33) % n);
  };
  // A name longer than 65,535 bytes: its length no longer fits the sort's two-byte digit.
  const std::array<std::string, 15> ozel{"ŞİRKET_ÖDEME", "IŞIK_ĞÜÇ", "ıi_küçük", "İNDİRİM", "A__B", "_X", "X_",
                                         "ORD_ORD_ORD", "a_b", "ORD", "ŞŞ", "Z9$#", "X_Q", "OTHER_RD_TAB",
                                         std::string(70000, 'Q') + "_ORD"};
  const std::array<std::string_view, 5> tipler{"TABLE", "VIEW", "PACKAGE", "SYNONYM", "TYPE"};
  std::int64_t id = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string ad;
    if (rastgele(40) == 0) {
      ad = ozel[rastgele(ozel.size())];
    } else {
      const std::size_t parca = 1 + rastgele(4);
      for (std::size_t k = 0; k < parca; ++k) {
        if (k) ad += rastgele(30) == 0 ? "__" : "_";
        ad += katalog::AD_PARCALARI[rastgele(katalog::AD_PARCALARI.size())];
      }
      if (rastgele(50) == 0) ad += "_";
    }
    g.objeler.push_back({++id, rastgele(3) == 0 ? "SCOTT" : "HR", ad, std::string(tipler[rastgele(tipler.size())]), "VALID"});
  }
  g.hazirla();

  const std::vector<std::string> sorgular{
      "", "   ", "a", "i", "ı", "ş", "ö", "_", "z", "inv", "İnv", "cust ord", "ord cust", "c o", "ord", "ord ord",
      "xq", "x_q", "a_b", "şirket", "öde", "ığ", "küçük", "ört", "zzzq", "api", "9$", "q", "customer_order",
      "tab", "rd", "x _"};
  const std::array<std::optional<std::string_view>, 3> tip_secimi{std::nullopt, "VIEW", "JOB"};
  std::set<std::int32_t> siniflar;
  std::size_t dolu = 0, bos = 0;
  for (const auto& sorgu : sorgular) {
    std::vector<std::string> kelime_listesi;
    const std::string ust = buyuk_harf(sorgu);
    for (auto k : kelimeler(ust)) kelime_listesi.emplace_back(k);
    for (const auto& tip : tip_secimi) {
      const auto beklenen = palet_tara(g, kelime_listesi, tip);
      const auto gelen = palet_dizinden(g, kelime_listesi, tip);
      ASSERT_EQ(gelen.size(), beklenen.size()) << sorgu << " " << tip.value_or("*");
      for (std::size_t i = 0; i < gelen.size(); ++i) {
        EXPECT_EQ(gelen[i].id, beklenen[i].id) << sorgu << " " << tip.value_or("*") << " at " << i;
        EXPECT_EQ(gelen[i].skor, beklenen[i].skor) << sorgu << " " << tip.value_or("*") << " at " << i;
      }
      for (const auto& r : beklenen) siniflar.insert(r.skor);
      dolu += beklenen.size() == PALET_SINIRI;
      bos += beklenen.empty();
    }
  }
  // The table reaches every class, full lists, and answers with nothing.
  EXPECT_EQ(siniflar, (std::set<std::int32_t>{0, 1, 2, 3}));
  EXPECT_GT(dolu, 10u);
  EXPECT_GT(bos, 3u);
}

TEST_F(Arama, PaletKopyasininOmru) {
  objeler("T", {{"HR", "EMPLOYEES", "TABLE"}});
  // A blank text answers nothing but still builds and logs the copy.
  EXPECT_EQ(palet("  "), std::vector<std::string>{});
  ASSERT_EQ(log_satirlari("palet_onbellek").size(), 1u);
  EXPECT_NE(log_satirlari("palet_onbellek")[0].find("kayit=1 baglanti=T"), std::string::npos)
      << log_satirlari("palet_onbellek")[0];
  // The key is the trimmed name: the same copy.
  EXPECT_EQ(palet("emp", std::nullopt, " T "), std::vector<std::string>{"HR.EMPLOYEES:0"});
  // A write that is neither a sync nor a refresh is not seen, and the catalogue is not read.
  ASSERT_TRUE(ortak_db().calistir("UPDATE objects SET status = 'INVALID';"
                                  "INSERT INTO objects (owner, name, type) VALUES ('HR', 'EMP_NEW', 'TABLE');"));
  auto r = palet_ara(app(), app(), ix(), pc(), "T", "emp", std::nullopt);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ(r->at(0).durum, "VALID");
  EXPECT_EQ(log_satirlari("palet_onbellek").size(), 1u);
  // Dropping the entry, as a sync or an object refresh does, reads the catalogue again.
  {
    auto k = pc().kilit.al();
    ASSERT_TRUE(k);
    onbellek_girdisini_sil(pc().girdiler, "T");
  }
  EXPECT_EQ(palet("emp"), (std::vector<std::string>{"HR.EMP_NEW:0", "HR.EMPLOYEES:0"}));
  EXPECT_EQ(log_satirlari("palet_onbellek").size(), 2u);
}

TEST_F(Arama, PaletHatalari) {
  // No catalogue: the lookup's text, nothing stored, so a later call tries again.
  auto yok = palet_ara(app(), app(), ix(), pc(), "T", "x", std::nullopt);
  ASSERT_FALSE(yok);
  EXPECT_EQ(yok.error(), "indeks-yok");
  EXPECT_TRUE(pc().girdiler.empty());
  objeler("T", {{"HR", "X", "TABLE"}});
  EXPECT_EQ(palet("x"), std::vector<std::string>{"HR.X:0"});

  // A damaged row fails the build and stores nothing.
  katalog("B", "INSERT INTO objects (owner, name, type) VALUES ('A', X'00', 'TABLE');");
  auto bozuk = palet_ara(app(), app(), ix(), pc(), "B", "x", std::nullopt);
  ASSERT_FALSE(bozuk);
  EXPECT_EQ(bozuk.error(), "Invalid column type Blob at index: 2, name: name");
  EXPECT_FALSE(pc().girdiler.contains("B"));

  EXPECT_THROW(
      {
        auto k = pc().kilit.al();
        ASSERT_TRUE(k);
        throw std::runtime_error("gorev coktu");
      },
      std::runtime_error);
  EXPECT_EQ(palet_ara(app(), app(), ix(), pc(), "T", "x", std::nullopt).error(),
            "poisoned lock: another task failed inside");
}

TEST(KaynakIfadesi, YazilanSozdizimiOlmaz) {
  const struct {
    const char* aranan;
    const char* ifade;
  } durumlar[] = {
      {"foo bar", R"("foo"* "bar"*)"},
      {"  foo\u3000bar  ", R"("foo"* "bar"*)"},  // ideographic space separates words too
      {R"("x" (y))", R"("x"* "y"*)"},
      {"a AND b OR NOT c", R"("a"* "AND"* "b"* "OR"* "NOT"* "c"*)"},
      {"pre* NEAR(a b)", R"("pre"* "NEAR a"* "b"*)"},
      // a character between two pieces splits them as the index's tokenizer does
      {"dbms_output.put_line", R"("dbms_output put_line"*)"},
      {"v1.2 ²x e\u0301x", "\"v1 2\"* \"²x\"* \"e\u0301x\"*"},
      // code points the tokenizer's tables do not know (unassigned U+0590, U+1F914 of a later
      // Unicode) stay inside the word, as the tokenizer keeps them
      {"\u0590\u07DDar x\U0001F914y", "\"\u0590\u07DDar\"* \"x\U0001F914y\"*"},
      {"--", R"(""*)"},
      {"çay_2", R"("çay_2"*)"},
      {"", ""},
      {" \t\n", ""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(kaynak_ifadesi(d.aranan), d.ifade) << d.aranan;
}

TEST_F(Arama, KaynakAramasi) {
  std::string betik =
      "INSERT INTO objects (id, owner, name, type) VALUES (1, 'HR', 'LOGGER', 'PACKAGE BODY'),"
      " (2, 'HR', 'QUOTER', 'PACKAGE BODY'), (3, 'HR', 'NEVER', 'PACKAGE BODY');"
      "INSERT INTO kaynaklar VALUES (1, 'begin dbms_output.put_line(''hello''); end;'),"
      " (2, 'x := ''\"AND\" OR NOT''; -- star*');";
  // 60 more sources holding the word "common".
  for (int i = 0; i < 60; ++i) {
    betik += "INSERT INTO objects (id, owner, name, type) VALUES (" + std::to_string(100 + i) + ", 'B', 'P" +
             std::to_string(i) + "', 'PACKAGE BODY');";
    betik += "INSERT INTO kaynaklar VALUES (" + std::to_string(100 + i) + ", 'common line');";
  }
  katalog("T", betik + "INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');");
  const auto adlar = [&](std::string_view aranan) {
    auto r = kaynak_ara(app(), ix(), "T", aranan);
    EXPECT_TRUE(r) << aranan << ": " << r.error();
    std::vector<std::string> a;
    if (r)
      for (const auto& e : *r) a.push_back(e.ad);
    std::ranges::sort(a);
    return a;
  };
  using V = std::vector<std::string>;
  const struct {
    const char* aranan;
    V beklenen;
  } durumlar[] = {
      {"dbms_output put_line", {"LOGGER"}},
      {"dbms_output.put_line", {"LOGGER"}},  // typed as the source has it
      {"DBMS_OUT", {"LOGGER"}},      // any case; the last token a prefix
      {"hel", {"LOGGER"}},
      {"\"and\" or not", {"QUOTER"}},
      {"AND", {"QUOTER"}},
      {"star*", {"QUOTER"}},
      {"(hello)", {"LOGGER"}},
      {"--", {}},              // alone the empty term finds nothing
      {"-- hello", {"LOGGER"}},  // beside others it is ignored
      {"never", {}},             // a source never fetched is never found
      {"", {}},
      {"  ", {}},
  };
  for (const auto& d : durumlar) EXPECT_EQ(adlar(d.aranan), d.beklenen) << d.aranan;

  auto r = kaynak_ara(app(), ix(), "T", "hello");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ(json_metni(r->at(0)), R"({"id":1,"owner":"HR","ad":"LOGGER","parca":"begin dbms_output.put_line('«hello»'); end;"})");
  EXPECT_EQ(kaynak_ara(app(), ix(), "T", "common")->size(), 50u);
  EXPECT_EQ(kaynak_ara(app(), ix(), "YOK", "x").error(), "indeks-yok");
}

TEST_F(Arama, TanimSiralamasi) {
  const std::string ts(derleme::TERCIHLI_SEMA);
  objeler("T", {{"ZED", "PKG_UTIL", "PACKAGE BODY"},
                {"AAA", "PKG_UTIL", "PACKAGE"},
                {"ZED", "PKG_UTIL", "PACKAGE"},
                {ts, "PKG_UTIL", "PACKAGE BODY"},
                {ts, "PKG_UTIL", "PACKAGE"},
                {"ZED", "PKG_UTIL", "SYNONYM"},
                {"B", "SEVEN", "FUNCTION"},
                {"A", "SEVEN", "PROCEDURE"},
                {"C", "SEVEN", "TABLE"},
                {"D", "SEVEN", "TRIGGER"},
                {"E", "SEVEN", "VIEW"},
                {"F", "SEVEN", "PACKAGE BODY"},
                {"G", "SEVEN", "INDEX"},
                {"HR", "EMP_API", "PACKAGE"},
                {"APP", "EMP_API", "PACKAGE"},
                {"HR", "EMP_API", "PACKAGE BODY"},
                {"X", "TWO", "TABLE"},
                {"Y", "TWO", "TABLE"}});
  ASSERT_TRUE(ortak_db().calistir(
      "INSERT INTO synonyms VALUES ('SCOTT', 'EAPI', 'HR', 'EMP_API'), ('PUBLIC', 'NOBODYS', 'NOBODY', 'EMP_API'),"
      " ('PUBLIC', 'TWOS', 'X', 'TWO'), ('SCOTT', 'TWOS', 'Y', 'TWO'), ('PUBLIC', 'GONE', 'HR', 'DROPPED');"));
  const struct {
    const char* kelime;
    std::vector<std::string> beklenen;
  } durumlar[] = {
      {"  \"pkg_util\"  ",
       {ts + ".PKG_UTIL PACKAGE", "AAA.PKG_UTIL PACKAGE", "ZED.PKG_UTIL PACKAGE", ts + ".PKG_UTIL PACKAGE BODY",
        "ZED.PKG_UTIL PACKAGE BODY"}},
      {"seven",
       {"F.SEVEN PACKAGE BODY", "E.SEVEN VIEW", "C.SEVEN TABLE", "A.SEVEN PROCEDURE", "B.SEVEN FUNCTION"}},
      {"eapi", {"HR.EMP_API PACKAGE", "HR.EMP_API PACKAGE BODY"}},   // only the target owner's
      {"nobodys", {"APP.EMP_API PACKAGE", "HR.EMP_API PACKAGE", "HR.EMP_API PACKAGE BODY"}},  // none of it: all
      {"twos", {"Y.TWO TABLE"}},  // the private synonym wins over the public one
      {"gone", {}},
      {"unknown", {}},
      {" \"\" ", {}},
  };
  for (const auto& d : durumlar) EXPECT_EQ(tanim(d.kelime), d.beklenen) << d.kelime;
}

TEST_F(Arama, TanimHatalari) {
  // The catalogue file exists but no command opened it in this run: go-to-definition never
  // opens one itself.
  objeler("T", {{"HR", "X", "TABLE"}});
  EXPECT_EQ(tanim_bul(ix(), "T", "x").error(), "indeks yok");
  EXPECT_TRUE(ix().baglantilar.empty());
  EXPECT_EQ(tanim_bul(ix(), "T", "  ")->size(), 0u);  // a blank word never looks
  (void)ortak_db(" T ");
  EXPECT_EQ(tanim(" x "), std::vector<std::string>{"HR.X TABLE"});
  ASSERT_TRUE(ortak_db().calistir("DROP TABLE objects;"));
  EXPECT_EQ(tanim_bul(ix(), "T", "x").error(), "no such table: objects");
}

TEST(AramaMetni, KacisVeNormallestirme) {
  EXPECT_EQ(arama_kelimesi_kacis(" a_b  50%\\x straße "), (std::vector<std::string>{"A\\_B", "50\\%\\\\X", "STRASSE"}));
  EXPECT_EQ(kaynak_deseni("foo bar_x"), "%FOO%BAR\\_X%");
  EXPECT_EQ(kaynak_deseni(" \t "), "%%");
  const struct {
    const char* ad;
    const char* normal;
  } adlar[] = {{"  \"emp\"  ", "EMP"}, {"\"\"", ""}, {"\"a \"\" b\"", "A \"\" B"}, {"ıi", "II"}, {" \" x", " X"}};
  for (const auto& a : adlar) EXPECT_EQ(ad_normallestir(a.ad), a.normal) << a.ad;
  EXPECT_EQ(ilk_karakterler("çağ", 2), "ça");
  EXPECT_EQ(ilk_karakterler("ab", 5), "ab");
}

}  // namespace
}  // namespace tessaravondel_test
