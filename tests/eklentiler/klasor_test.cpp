// The plug-ins folder, the safe sub-path rule, manifests and the listing of installed plug-ins.
#include "eklentiler/klasor.hpp"

#include <gtest/gtest.h>

#include "eklentiler/gecici_klasor.hpp"
#include "cekirdek/mesajlar.hpp"
#include "eklentiler/metinler.hpp"
#include "eklentiler/model.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
using tsvdl_test::GeciciKlasor;

const std::string GECERSIZ = ceviri_bicimle("eklenti.gecersiz-kimlik", {});

TEST(GuvenliAltYol, RefusesEveryNameThatCouldLeaveTheFolder) {
  GeciciKlasor k;
  fs::create_directories(k.kok() / "var");
  const fs::path disari = k.kok().parent_path() / ("disarisi-" + k.kok().filename().string());
  fs::create_directories(disari);
  fs::create_directory_symlink(disari, k.kok() / "baglanti");
  fs::create_directory_symlink(k.kok() / "var", k.kok() / "icerde");
  struct Durum {
    const char* ad;
    bool kabul;
  };
  const Durum durumlar[] = {
      {"", false},      {"..", false},       {"a..b", false}, {"a/b", false}, {"/", false},        {"\\", false},
      {"a\\b", false},  {":", false},        {"c:x", false},  {".", false},   {"baglanti", false},  // a link inside
                                                                                                    // that leads out
      {"var", true},    {"yeni.gguf", true},                                                        // not there yet
      {"icerde", true},  // a link that stays inside
      {".gizli", true},
  };
  for (const auto& d : durumlar) {
    auto r = guvenli_alt_yol(k.kok(), d.ad);
    if (d.kabul) {
      ASSERT_TRUE(r) << d.ad << ": " << r.error();
      EXPECT_EQ(*r, k.kok() / d.ad) << d.ad;  // the unresolved join
    } else {
      ASSERT_FALSE(r) << d.ad;
      EXPECT_EQ(r.error(), GECERSIZ) << d.ad;
    }
  }
  fs::remove_all(disari);
}

TEST(EklentilerDizini, IsMadeWithItsParentsOnFirstUse) {
  GeciciKlasor k;
  auto d = eklentiler_dizini(k.kok() / "veri" / "alt");
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(*d, k.kok() / "veri" / "alt" / "eklentiler");
  EXPECT_TRUE(fs::is_directory(*d));
  GeciciKlasor::yaz(k.kok() / "dosya", "x");
  auto f = eklentiler_dizini(k.kok() / "dosya");
  ASSERT_FALSE(f);
  EXPECT_NE(f.error().find("(os error "), std::string::npos) << f.error();
}

TEST(ProgramYolu, PrefersTheFileInThePluginFolder) {
  GeciciKlasor k;
  GeciciKlasor::yaz(k.kok() / "calistir.sh", "#!/bin/sh\n");
  EXPECT_EQ(program_yolu(k.kok(), "calistir.sh"), k.kok() / "calistir.sh");
  EXPECT_EQ(program_yolu(k.kok(), "python3"), fs::path("python3"));
}

struct ManifestDurumu {
  const char* ad;
  std::string metin;
  // empty: reads; else a part of the error text
  std::string hata;
};

TEST(ManifestOku, ReadsDefaultsAndRefusesWhatIsNotAManifest) {
  const std::string temel = R"("id":"a","ad":"A","surum":"1.0","giris_noktasi":"p")";
  const std::string llm = R"("binary":"s","model_dosyasi":"m.gguf")";
  const ManifestDurumu durumlar[] = {
      {"the four required members", "{" + temel + "}", ""},
      {"an array of four texts", R"(["a","A","1.0","p"])", ""},
      {"surum and giris_noktasi missing: surum first", R"({"id":"a","ad":"A"})", "missing field `surum`"},
      {"giris_noktasi missing", R"({"id":"a","ad":"A","surum":"1"})", "missing field `giris_noktasi`"},
      {"an array of three", R"(["a","A","1.0"])", "struct EklentiManifest with 11 elements"},
      {"an array of twelve", R"(["a","A","1","p","j",[],[],null,null,null,null,1])", "trailing"},
      {"protokol null", "{" + temel + R"(,"protokol":null})", "invalid type"},
      {"izinler null", "{" + temel + R"(,"izinler":null})", "invalid type"},
      {"args with a null", "{" + temel + R"(,"args":["x",null]})", "invalid type"},
      {"a member twice", "{" + temel + R"(,"id":"b"})", "duplicate field `id`"},
      {"llm_sunucu empty", "{" + temel + R"(,"llm_sunucu":{}})", "missing field `binary`"},
      {"llm_sunucu a text", "{" + temel + R"(,"llm_sunucu":"x"})", "struct LlmSunucuTanimi"},
      {"llm_sunucu array of one", "{" + temel + R"(,"llm_sunucu":["s"]})", "struct LlmSunucuTanimi with 6 elements"},
      {"port 65535", "{" + temel + R"(,"llm_sunucu":{)" + llm + R"(,"port":65535}})", ""},
      {"port 0", "{" + temel + R"(,"llm_sunucu":{)" + llm + R"(,"port":0}})", ""},
      {"port 65536", "{" + temel + R"(,"llm_sunucu":{)" + llm + R"(,"port":65536}})", "u16"},
      {"port -1", "{" + temel + R"(,"llm_sunucu":{)" + llm + R"(,"port":-1}})", "u16"},
      {"port 8080.0", "{" + temel + R"(,"llm_sunucu":{)" + llm + R"(,"port":8080.0}})", "u16"},
      {"port as text", "{" + temel + R"(,"llm_sunucu":{)" + llm + R"(,"port":"8080"}})", "u16"},
      {"a byte-order mark", "\xEF\xBB\xBF{" + temel + "}", "line 1 column 1"},
      {"text after the object", "{" + temel + "} x", "trailing characters"},
      {"trailing whitespace", "{" + temel + "}\r\n\n  ", ""},
      {"sekme 200 deep", "{" + temel + R"(,"sekme":)" + std::string(200, '[') + std::string(200, ']') + "}",
       "recursion limit"},
      {"empty file", "", "EOF while parsing"},
  };
  GeciciKlasor k;
  for (const auto& d : durumlar) {
    GeciciKlasor::yaz(k.kok() / "eklenti.json", d.metin);
    auto m = manifest_oku(k.kok());
    if (d.hata.empty()) {
      ASSERT_TRUE(m) << d.ad << ": " << m.error();
    } else {
      ASSERT_FALSE(m) << d.ad;
      EXPECT_TRUE(m.error().starts_with(metin::MANIFEST_GECERSIZ)) << d.ad << ": " << m.error();
      EXPECT_NE(m.error().find(d.hata), std::string::npos) << d.ad << ": " << m.error();
    }
  }
}

TEST(ManifestOku, AnUnreadableFileSaysSo) {
  GeciciKlasor k;
  auto m = manifest_oku(k.kok());
  ASSERT_FALSE(m);
  EXPECT_TRUE(m.error().starts_with(metin::MANIFEST_OKUNAMADI)) << m.error();
  EXPECT_NE(m.error().find("(os error 2)"), std::string::npos) << m.error();
  GeciciKlasor::yaz(k.kok() / "eklenti.json", "{\"id\":\"\xFF\"}");
  m = manifest_oku(k.kok());
  ASSERT_FALSE(m);
  EXPECT_TRUE(m.error().starts_with(metin::MANIFEST_OKUNAMADI)) << m.error();
}

TEST(ManifestDegeri, HoldsAllElevenMembersInNameOrder) {
  GeciciKlasor k;
  GeciciKlasor::yaz(k.kok() / "eklenti.json",
                    R"({"id":"a","ad":"A","surum":"1","giris_noktasi":"p","bilinmeyen":{"x":[1,2]},
                        "sekme":{"z":1,"a":{"y":true,"b":null}},
                        "geribildirim_basliklar":{"B":"2","A":"1","B":"3"},
                        "llm_sunucu":{"binary":"s","port":8080,"model_dosyasi":"m","fazla":1}})");
  auto m = manifest_oku(k.kok());
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->protokol, "json-lines-v1");
  EXPECT_EQ(json_degere(*m).dump(),
            R"({"ad":"A","args":[],"geribildirim_basliklar":{"A":"1","B":"3"},"geribildirim_url":null,)"
            R"("giris_noktasi":"p","id":"a","izinler":[],"llm_sunucu":{"args":[],"binary":"s","model_dosyasi":"m",)"
            R"("model_url":null,"model_url_basliklar":null,"port":8080},"protokol":"json-lines-v1",)"
            R"("sekme":{"a":{"b":null,"y":true},"z":1},"surum":"1"})");
  GeciciKlasor::yaz(k.kok() / "eklenti.json", R"(["a","A","1","p"])");
  m = manifest_oku(k.kok());
  ASSERT_TRUE(m);
  const Json j = json_degere(*m);
  EXPECT_EQ(j.size(), 11u);
  for (const char* bos : {"sekme", "llm_sunucu", "geribildirim_url", "geribildirim_basliklar"})
    EXPECT_TRUE(j.at(bos).is_null()) << bos;
}

TEST(EklentiListesi, ListsPluginFoldersWithReadableManifestsOnly) {
  GeciciKlasor k;
  auto bos = eklentileri_listele(k.kok(), nullptr);
  ASSERT_TRUE(bos) << bos.error();
  EXPECT_EQ(bos->dump(), "[]");

  GeciciKlasor::yaz(k.kok() / "bir" / "eklenti.json", R"({"id":"bir","ad":"Bir","surum":"1","giris_noktasi":"p"})");
  GeciciKlasor::yaz(k.kok() / "iki" / "eklenti.json",
                    R"({"id":"baska","ad":"Iki","surum":"2","giris_noktasi":"p",
                        "llm_sunucu":{"binary":"s","port":1,"model_dosyasi":"m.gguf"}})");
  GeciciKlasor::yaz(k.kok() / "bozuk" / "eklenti.json", R"({"id":"bozuk","ad":"B","surum":"1"})");
  fs::create_directories(k.kok() / "manifestsiz");
  GeciciKlasor::yaz(k.kok() / "duz-dosya", "{}");
  auto l = eklentileri_listele(k.kok(), [](const std::string& id) { return id == "bir"; });
  ASSERT_TRUE(l) << l.error();
  ASSERT_EQ(l->size(), 2u);
  std::map<std::string, Json> kimle;
  for (const auto& g : *l) kimle[g.at("ad").get<std::string>()] = g;
  EXPECT_EQ(kimle.at("Bir").at("calisiyor"), true);
  EXPECT_FALSE(kimle.at("Bir").contains("model_hazir"));
  const Json& iki = kimle.at("Iki");
  EXPECT_EQ(iki.at("id"), "baska");  // listed, though the commands look for a folder of that name
  EXPECT_EQ(iki.at("calisiyor"), false);
  EXPECT_EQ(iki.at("model_hazir"), false);
  EXPECT_EQ(iki.at("model_indiriliyor"), false);
  EXPECT_EQ(iki.at("model_duraklatilmis"), false);

  GeciciKlasor::yaz(k.kok() / "iki" / "m.gguf", "model");
  l = eklentileri_listele(k.kok(), nullptr);
  for (const auto& g : *l)
    if (g.at("ad") == "Iki") {
      EXPECT_EQ(g.at("model_hazir"), true);
    }
  // The id of a manifest names no folder: the commands that take it find nothing there.
  auto m = manifest_oku(*guvenli_alt_yol(k.kok(), "baska"));
  ASSERT_FALSE(m);
  EXPECT_TRUE(m.error().starts_with(metin::MANIFEST_OKUNAMADI));
}

TEST(EklentiKaldir, DeletesTheFolderAndOnlyIt) {
  GeciciKlasor k;
  GeciciKlasor::yaz(k.kok() / "bir" / "eklenti.json", "{}");
  GeciciKlasor::yaz(k.kok() / "bir" / "alt" / "m.gguf", "x");
  GeciciKlasor::yaz(k.kok() / "iki" / "eklenti.json", "{}");
  ASSERT_TRUE(eklenti_klasorunu_sil(k.kok(), "bir"));
  EXPECT_FALSE(fs::exists(k.kok() / "bir"));
  EXPECT_TRUE(fs::exists(k.kok() / "iki" / "eklenti.json"));
  EXPECT_TRUE(eklenti_klasorunu_sil(k.kok(), "hic-olmayan"));  // not an error
  auto r = eklenti_klasorunu_sil(k.kok(), "..");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), GECERSIZ);
  EXPECT_TRUE(fs::exists(k.kok()));
}

}  // namespace
