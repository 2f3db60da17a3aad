// The export settings records as the export window sends them: defaults of missing members,
// strict member types, unknown and wrongly cased keys skipped, the compact written form in
// declaration order, and the two record arguments of the commands.
#include <gtest/gtest.h>

#include <string>

#include "export/ayarlar.hpp"
#include "ipc/argumanlar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;

Json J(const char* s) { return Json::parse(s); }

struct Hatali {
  const char* ad;
  const char* ayarlar;
  const char* beklenen;  // a piece of the error text
};

class AyarHatasi : public ::testing::TestWithParam<Hatali> {};

TEST_P(AyarHatasi, OkumaHatasiUyeyiVeBeklenenTuruSoyler) {
  const auto r = export_ayarlari_coz(J(GetParam().ayarlar));
  ASSERT_FALSE(r) << GetParam().ad;
  EXPECT_NE(r.error().find(GetParam().beklenen), std::string::npos) << r.error();
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, AyarHatasi,
    ::testing::Values(Hatali{"null", "null", "expected struct ExportAyarlari"},
                      Hatali{"dizi_degil_sayi", "5", "invalid type: "},
                      Hatali{"kapsam_null", R"({"kapsam":null})", "expected struct Kapsam"},
                      Hatali{"ddl_metin", R"({"ddl":"x"})", "expected struct DdlAyar"},
                      Hatali{"veri_null", R"({"veri":null})", "expected struct VeriAyar"},
                      Hatali{"cikti_dizi_fazla", R"({"cikti":[)"
                                                 R"("","","",false,"","",true,true,true,"","",1,1,1,"",true,"",7]})",
                             "invalid length 18"},
                      Hatali{"kayan_tampon", R"({"cikti":{"tampon":5000.0}})", "expected u64"},
                      Hatali{"metin_tampon", R"({"cikti":{"tampon":"5000"}})", "expected u64"},
                      Hatali{"null_tampon", R"({"cikti":{"tampon":null}})", "expected u64"},
                      Hatali{"eksi_paralel", R"({"cikti":{"paralel":-1}})", "invalid value: "},
                      Hatali{"iki_uzeri_64", R"({"veri":{"satirLimiti":18446744073709551616}})", "expected u64"},
                      Hatali{"metin_bool", R"({"ddl":{"storage":"true"}})", "expected a boolean"},
                      Hatali{"bicimler_metin", R"({"veri":{"bicimler":"insert"}})", "expected a sequence"},
                      Hatali{"bicim_sayi", R"({"veri":{"bicimler":[1]}})", "expected a string"},
                      Hatali{"kural_metin", R"({"ddl":{"kurallar":["x"]}})", "expected struct Kural"},
                      Hatali{"secili_tipsiz", R"({"kapsam":{"seciliObjeler":[{"owner":"HR","ad":"T"}]}})",
                             "missing field `tip`"}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST(ExportAyarlari, BosNesneVarsayilanKayittir) {
  const auto r = export_ayarlari_coz(Json::object());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, ExportAyarlari{});
  EXPECT_TRUE(r->kapsam.tipler.empty());
  EXPECT_FALSE(r->kapsam.sistemHaric);
  EXPECT_EQ(r->veri.bicimler, std::vector<std::string>{"insert"});
}

// The golden compact text: every member, in declaration order, numbers as decimal integers.
TEST(ExportAyarlari, VarsayilanKayitYazimi) {
  EXPECT_EQ(
      json_metni(ExportAyarlari{}),
      R"({"kapsam":{"semalar":[],"tipler":[],"dahil":"","haric":"","sistemHaric":false,"yalnizValid":false,)"
      R"("seciliObjeler":[]},"ddl":{"dahil":true,"drop":"yok","orReplace":true,"sonlandirici":";","pretty":true,)"
      R"("semaAdi":"kaynak","hedefSema":"","uzunlukSemantigi":"kaynak","varsayilanlar":true,"gorunmezSutunlar":true,)"
      R"("storage":false,"tablespace":"kaynak","tablespaceEsleme":"","segment":false,"bolumleme":true,)"
      R"("constraintler":"ayri","fkSona":true,"indexler":"ayri","triggerlar":true,"grantlar":true,"yorumlar":true,)"
      R"("sequenceBaslangic":"guncel","istatistik":false,"kurallar":[],"dosyaBasi":"","dosyaSonu":""},)"
      R"("veri":{"dahil":true,"bicimler":["insert"],"insertTuru":"all","commitSikligi":1000,"satirLimiti":0,)"
      R"("siralama":"pk","whereFiltresi":"","tarihBicimi":"to_date","nullGosterimi":"bos","ondalik":".",)"
      R"("lob":"satir-ici","lobSinirKb":32,"csvAyirici":",","csvBaslik":true,"csvTirnak":false,"csvBom":true,)"
      R"("xlsxDuzen":"obje-basina","xlsxTipli":true,"jsonBicimi":"dizi"},)"
      R"("cikti":{"dizin":"","altKlasor":"{baglanti}_{tarih}","mevcutDosya":"sor","zip":false,)"
      R"("duzen":"tip-klasorleri","adKalibi":"{sema}.{obje}.sql","bagimlilikSirasi":true,"anaBetik":true,)"
      R"("baslikYorumu":true,"kodlama":"UTF-8","satirSonu":"LF","bolmeMb":10,"paralel":4,"tampon":5000,)"
      R"("hataOlursa":"devam","devamEt":true,"bitince":"klasor"}})");
}

TEST(ExportAyarlari, EksikUyelerBolumunVarsayilaniniAlir) {
  const auto r = export_ayarlari_coz(
      J(R"({"ddl":{"drop":"drop","Storage":true,"kurallar":[{"bul":"X"}]},"cikti":{"paralel":0,"tampon":1},)"
        R"("veri":{"bicimler":[],"commitSikligi":0,"satirLimiti":18446744073709551615},)"
        R"("kapsam":{"bagimlilar":true,"semalar":["HR"],"seciliObjeler":[{"tip":"TABLE","ad":"T","owner":"HR","x":1}]}})"));
  ASSERT_TRUE(r) << r.error();
  DdlAyar ddl;
  ddl.drop = "drop";  // "Storage" differs in case: skipped, storage stays off
  ddl.kurallar = {Kural{"", "X", "", ""}};
  EXPECT_EQ(r->ddl, ddl);
  EXPECT_EQ(r->cikti.paralel, 0u);  // read as given: the run clamps, not the reader
  EXPECT_EQ(r->cikti.tampon, 1u);
  EXPECT_TRUE(r->veri.bicimler.empty());
  EXPECT_EQ(r->veri.commitSikligi, 0u);
  EXPECT_EQ(r->veri.satirLimiti, 18446744073709551615u);
  EXPECT_EQ(r->kapsam.semalar, std::vector<std::string>{"HR"});
  EXPECT_EQ(r->kapsam.seciliObjeler, (std::vector<SeciliObje>{{"HR", "T", "TABLE"}}));
  EXPECT_EQ(r->veri.jsonBicimi, "dizi");
}

// Members in any order read to the same record, which writes back in declaration order.
TEST(ExportAyarlari, UyeSirasiOkumayiDegistirmez) {
  const auto a = export_ayarlari_coz(J(R"({"cikti":{"zip":true,"dizin":"/x"},"kapsam":{"haric":"B","dahil":"A"}})"));
  const auto b = export_ayarlari_coz(J(R"({"kapsam":{"dahil":"A","haric":"B"},"cikti":{"dizin":"/x","zip":true}})"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  const auto metin = json_metni(*a);
  EXPECT_LT(metin.find(R"("dahil":"A")"), metin.find(R"("haric":"B")"));
  EXPECT_LT(metin.find(R"("dizin":"/x")"), metin.find(R"("zip":true)"));
  const auto geri = json_metinden_oku<ExportAyarlari>(metin);
  ASSERT_TRUE(geri) << geri.error();
  EXPECT_EQ(*geri, *a);
}

// The record arguments: the command layer names the key and the command in front of the reader's
// text; `ayarlar` of a profile is any value, null included, kept as it came.
TEST(ExportKayitArgumani, KapsamVeProfil) {
  const ipc::Yuk iyi = J(R"({"kapsam":{"semalar":["HR"],"tipler":["TABLE"]}})");
  const auto k = ipc::komut_arg_kayit<Kapsam>("export_sayim", "kapsam", iyi);
  ASSERT_TRUE(k) << k.error();
  EXPECT_EQ(k->tipler, std::vector<std::string>{"TABLE"});

  const ipc::Yuk kotu = J(R"({"kapsam":null})");
  const auto h = ipc::komut_arg_kayit<Kapsam>("export_sayim", "kapsam", kotu);
  ASSERT_FALSE(h);
  EXPECT_NE(h.error().find("export_sayim"), std::string::npos) << h.error();
  EXPECT_NE(h.error().find("struct Kapsam"), std::string::npos) << h.error();

  const ipc::Yuk p = J(R"({"profil":{"ad":"A","baglanti":null,"ayarlar":null}})");
  const auto pr = ipc::komut_arg_kayit<Profil>("export_profil_kaydet", "profil", p);
  ASSERT_TRUE(pr) << pr.error();
  EXPECT_FALSE(pr->baglanti);
  EXPECT_EQ(pr->sonKullanim, "");
  EXPECT_TRUE(pr->ayarlar.is_null());

  const ipc::Yuk ayarsiz = J(R"({"profil":{"ad":"A"}})");
  const auto pa = ipc::komut_arg_kayit<Profil>("export_profil_kaydet", "profil", ayarsiz);
  ASSERT_FALSE(pa);
  EXPECT_NE(pa.error().find("missing field `ayarlar`"), std::string::npos) << pa.error();
}

}  // namespace
}  // namespace tessaravondel_test
