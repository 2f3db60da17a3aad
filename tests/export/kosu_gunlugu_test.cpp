// The run log: the settings digest (which members count), the file's text, the strict reader and
// the write through "_kosu.json.part".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "destek/gecici_ev.hpp"
#include "export/kosu_gunlugu.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;

TEST(AyarOzeti, HangiUyelerSayilir) {
  const ExportAyarlari v;
  const std::string taban = ayar_ozeti_hesapla(v);
  // Pinned (worked out apart from the code, over the defaults' JSON text): logs on disk carry it,
  // so the digest of the defaults may never drift.
  EXPECT_EQ(taban, "b882b1ae91074283");
  EXPECT_EQ(taban.size(), 16u);
  struct Durum {
    const char* ad;
    std::function<void(ExportAyarlari&)> degistir;
    bool ayni;
  };
  const Durum durumlar[] = {
      {"dizin", [](auto& a) { a.cikti.dizin = "/x"; }, true},
      {"altKlasor", [](auto& a) { a.cikti.altKlasor = "y"; }, true},
      {"bitince", [](auto& a) { a.cikti.bitince = "yok"; }, true},
      {"paralel", [](auto& a) { a.cikti.paralel = 8; }, true},
      {"tampon", [](auto& a) { a.cikti.tampon = 100; }, true},
      {"kodlama", [](auto& a) { a.cikti.kodlama = "UTF-8-BOM"; }, false},
      {"hataOlursa", [](auto& a) { a.cikti.hataOlursa = "dur"; }, false},
      {"ddl", [](auto& a) { a.ddl.pretty = false; }, false},
      {"kapsam", [](auto& a) { a.kapsam.semalar = {"HR"}; }, false},
      {"veri", [](auto& a) { a.veri.satirLimiti = 1; }, false},
  };
  for (const auto& d : durumlar) {
    ExportAyarlari a;
    d.degistir(a);
    EXPECT_EQ(ayar_ozeti_hesapla(a) == taban, d.ayni) << d.ad;
  }
}

KosuGunlugu ornek() {
  KosuGunlugu g;
  g.ayarOzeti = "0123456789abcdef";
  g.baglanti = "DEV";
  g.baslangic = "2026-03-05 14:07:09";
  g.toplam = 2;
  g.biten = {"HR.T.TABLE.Ddl"};
  g.hatalar = {{"HR.V.VIEW.Ddl", "ORA-00942: \"x\""}};
  g.ayarlar = Json{{"veri", {{"dahil", false}}}, {"cikti", {{"zip", true}, {"adKalibi", "a"}}}};
  return g;
}

TEST(KosuGunlugu, DosyaMetni) {
  EXPECT_EQ(kosu_gunlugu_metni(ornek()),
            "{\n"
            "  \"ayarOzeti\": \"0123456789abcdef\",\n"
            "  \"baglanti\": \"DEV\",\n"
            "  \"baslangic\": \"2026-03-05 14:07:09\",\n"
            "  \"bitis\": null,\n"
            "  \"toplam\": 2,\n"
            "  \"biten\": [\n"
            "    \"HR.T.TABLE.Ddl\"\n"
            "  ],\n"
            "  \"hatalar\": [\n"
            "    {\n"
            "      \"is\": \"HR.V.VIEW.Ddl\",\n"
            "      \"hata\": \"ORA-00942: \\\"x\\\"\"\n"
            "    }\n"
            "  ],\n"
            "  \"dosyalar\": [],\n"
            "  \"ayarlar\": {\n"
            "    \"cikti\": {\n"
            "      \"adKalibi\": \"a\",\n"
            "      \"zip\": true\n"
            "    },\n"
            "    \"veri\": {\n"
            "      \"dahil\": false\n"
            "    }\n"
            "  }\n"
            "}");
}

TEST(KosuGunlugu, YazVeOku) {
  GeciciEv ev;
  const fs::path d = ev.kok();
  EXPECT_FALSE(kosu_gunlugu_oku(d)) << "no file";
  ASSERT_TRUE(kosu_gunlugu_yaz(d, ornek()));
  EXPECT_FALSE(fs::exists(d / "_kosu.json.part"));
  auto g = kosu_gunlugu_oku(d);
  ASSERT_TRUE(g);
  EXPECT_EQ(*g, ornek());
  // A folder that is not there: the write fails with the system's text and leaves nothing.
  EXPECT_FALSE(kosu_gunlugu_yaz(d / "yok", ornek()));
}

TEST(KosuGunlugu, OkuyucuKatidir) {
  GeciciEv ev;
  const fs::path d = ev.kok();
  struct Durum {
    const char* metin;
    bool okunur;
  };
  const Durum durumlar[] = {
      {R"({"biten":["HR.T.TABLE.Ddl"]})", true},
      {"  {\"toplam\": 3, \"bilinmeyen\": [1, {\"a\": 2}]}\n", true},
      {R"({"biten":["a"],"biten":["b"]})", false},
      {R"({"biten":["a"],})", false},
      {R"({"biten":["a"]} x)", false},
      {R"({"toplam":"3"})", false},
      {R"({"bitis":3})", false},
      {R"([1])", false},
      // A log and its failed jobs are objects: the array form of either is no log, nor is a
      // failed job without its key or its text.
      {R"(["0123456789abcdef","DEV","2026-03-05 14:07:09",null,2,[],[],[],{}])", false},
      {R"({"hatalar":[["HR.T.TABLE.Ddl","ORA-00942"]]})", false},
      {R"({"hatalar":[{"is":"HR.T.TABLE.Ddl"}]})", false},
      {R"({"hatalar":[{"hata":"ORA-00942"}]})", false},
      {R"({"hatalar":[{"is":"HR.T.TABLE.Ddl","hata":null}]})", false},
      {R"({"hatalar":[{"is":"HR.T.TABLE.Ddl","hata":"ORA-00942","not":1}]})", true},
      {"{\"baglanti\":\"\xff\"}", false},
      {"", false},
  };
  for (const auto& c : durumlar) {
    std::ofstream(d / "_kosu.json", std::ios::binary | std::ios::trunc) << c.metin;
    EXPECT_EQ(kosu_gunlugu_oku(d).has_value(), c.okunur) << c.metin;
  }
  std::ofstream(d / "_kosu.json", std::ios::binary | std::ios::trunc) << R"({"biten":["HR.T.TABLE.Ddl"]})";
  auto g = kosu_gunlugu_oku(d);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->biten, std::vector<std::string>{"HR.T.TABLE.Ddl"});
  EXPECT_EQ(g->toplam, 0u);
  EXPECT_FALSE(g->bitis);
  EXPECT_TRUE(g->ayarlar.is_null());
}

}  // namespace
}  // namespace tessaravondel_test
