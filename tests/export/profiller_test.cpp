// Saved export profiles in the data folder: trimmed names, replace by name, byte order, the
// automatic profiles' refusal, the free settings value kept (in name order), and a file that does
// not read kept aside before a save replaces it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "export/profiller.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;

class Profiller : public ::testing::Test {
 protected:
  GeciciEv ev;
  BasliksizUygulama app{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};

  fs::path dosya() { return *profil_dosyasi_yolu(app.uygulama()); }
  std::string metin() {
    std::ifstream f(dosya(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static Profil profil(std::string ad, Json ayarlar = Json::object(), std::optional<std::string> baglanti = {}) {
    return Profil{std::move(ad), std::move(baglanti), "", std::move(ayarlar)};
  }
  std::vector<std::string> adlar(const std::vector<Profil>& l) {
    std::vector<std::string> c;
    for (const auto& p : l) c.push_back(p.ad);
    return c;
  }
};

TEST_F(Profiller, KaydetDegistirSiralaSil) {
  EXPECT_TRUE(export_profiller(app.uygulama())->empty());
  EXPECT_FALSE(fs::exists(dosya()));

  auto l = export_profil_kaydet(app.uygulama(), profil("  Nightly \t", Json::parse(R"({"z":1,"a":{"y":2,"b":3}})")),
                                "2026-09-19 18:42");
  ASSERT_TRUE(l) << l.error();
  ASSERT_EQ(l->size(), 1u);
  EXPECT_EQ((*l)[0].ad, "Nightly");
  EXPECT_EQ((*l)[0].sonKullanim, "2026-09-19 18:42");
  // Indented, members of the free value in name order, no line feed at the end.
  EXPECT_EQ(metin(),
            "[\n  {\n    \"ad\": \"Nightly\",\n    \"baglanti\": null,\n    \"sonKullanim\": \"2026-09-19 18:42\",\n"
            "    \"ayarlar\": {\n      \"a\": {\n        \"b\": 3,\n        \"y\": 2\n      },\n      \"z\": 1\n    }\n  }\n]");

  for (auto ad : {"b", "B", "Ä", "a", "__son@DEV"}) ASSERT_TRUE(export_profil_kaydet(app.uygulama(), profil(ad), "t"));
  auto p = profil("b", Json::parse(R"({"yeni":true})"), "DEV");
  p.sonKullanim = "eski";
  l = export_profil_kaydet(app.uygulama(), p, "t");
  ASSERT_TRUE(l);
  EXPECT_EQ(adlar(*l), (std::vector<std::string>{"B", "Nightly", "__son@DEV", "a", "b", "Ä"}));
  EXPECT_EQ(l->back().ad, "Ä");
  EXPECT_EQ((*l)[4].sonKullanim, "eski");  // a given stamp stays
  EXPECT_EQ((*l)[4].baglanti, "DEV");
  EXPECT_EQ(*export_profiller(app.uygulama()), *l);

  for (auto ad : {"__son", "__son@DEV", "__sonra"}) {
    const auto h = export_profil_sil(app.uygulama(), ad);
    ASSERT_FALSE(h) << ad;
    EXPECT_EQ(h.error(), "otomatik profil silinemez");
  }
  const auto k = export_profil_kaydet(app.uygulama(), profil(" \u00a0 "), "t");
  ASSERT_FALSE(k);
  EXPECT_EQ(k.error(), "profil adı boş");

  l = export_profil_sil(app.uygulama(), " b");  // not trimmed: nothing goes
  ASSERT_TRUE(l);
  EXPECT_EQ(l->size(), 6u);
  l = export_profil_sil(app.uygulama(), "b");
  ASSERT_TRUE(l);
  EXPECT_EQ(adlar(*l), (std::vector<std::string>{"B", "Nightly", "__son@DEV", "a", "Ä"}));
  EXPECT_FALSE(fs::exists(dosya().string() + ".part"));
}

// One bad entry makes the file unreadable: it lists as empty, and the next save keeps the old
// text aside instead of losing it.
TEST_F(Profiller, BozukDosyaKenaraAlinir) {
  const std::string bozuk = R"([{"ad":"A","ayarlar":{}},{"ad":"B"}])";
  {
    std::ofstream f(dosya(), std::ios::binary);
    f << bozuk;
  }
  EXPECT_TRUE(export_profiller(app.uygulama())->empty());
  const auto l = export_profil_kaydet(app.uygulama(), profil("C"), "t");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->size(), 1u);
  int kenar = 0;
  for (const auto& e : fs::directory_iterator(dosya().parent_path())) {
    const auto ad = e.path().filename().string();
    if (!ad.starts_with("export-profilleri.json.bozuk-")) continue;
    ++kenar;
    std::ifstream f(e.path(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), bozuk);
  }
  EXPECT_EQ(kenar, 1);

  // A repeated member, a text that is no JSON, a few bytes: all list as empty.
  for (const char* m : {R"([{"ad":"A","ad":"B","ayarlar":1}])", "[{", "\xff\xfe", R"({"ad":"A","ayarlar":1})"}) {
    std::ofstream f(dosya(), std::ios::binary | std::ios::trunc);
    f << m;
    f.close();
    EXPECT_TRUE(export_profiller(app.uygulama())->empty()) << m;
  }
}

}  // namespace
}  // namespace tessaravondel_test
