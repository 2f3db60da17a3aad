// The run record: its snapshot and its JSON form, the progress entries (newest first, at most 200,
// an update keeping its place), the bytes of running jobs, the counters, cancel and pause.
#include <gtest/gtest.h>

#include <string>

#include "cekirdek/kayit.hpp"
#include "export/kosu.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;

IsDurumu kosan(std::string is) { return {.is = std::move(is), .obje = "HR.T", .asama = "Veri", .durum = "kosuyor", .oturum = 1}; }

TEST(KosuKaydi, OzetinJsonBicimi) {
  auto k = kosu_olustur(3, "/tmp/kosu");
  is_durumu_yaz(*k, {.is = "HR.T.TABLE.Ddl", .obje = "HR.T", .asama = "Ddl", .durum = "tamam", .bayt = 10, .sureMs = 4,
                     .oturum = 2, .not_ = "bos"});
  is_bitti_say(*k, false, false, 10, 1);
  not_ekle(*k, "sozluk: ORA-00942");
  cikti_ata(*k, "/tmp/kosu.zip");
  kosu_bitir(*k, std::nullopt, 1234);
  EXPECT_EQ(json_metni(kosu_ozeti_al(*k)),
            R"({"toplam":3,"biten":1,"hatali":0,"atlanan":0,"satir":0,"bayt":10,"sureMs":1234,"bitti":true,)"
            R"("iptal":false,"dizin":"/tmp/kosu","hata":null,"satirlar":[{"is":"HR.T.TABLE.Ddl","obje":"HR.T",)"
            R"("asama":"Ddl","durum":"tamam","satir":0,"bayt":10,"sureMs":4,"oturum":2,"not":"bos","tahmini":0}],)"
            R"("dosyaSayisi":1,"notlar":["sozluk: ORA-00942"],"duraklatildi":false,"cikti":"/tmp/kosu.zip"})");
}

TEST(KosuKaydi, SatirlarEnYeniOnde) {
  auto k = kosu_olustur(300, "d");
  for (int i = 0; i < 201; ++i) is_durumu_yaz(*k, kosan("J" + std::to_string(i)));
  auto o = kosu_ozeti_al(*k);
  ASSERT_EQ(o.satirlar.size(), 200u);
  EXPECT_EQ(o.satirlar.front().is, "J200");
  EXPECT_EQ(o.satirlar.back().is, "J1") << "the oldest entry is pushed out";
  // An update keeps the entry where it stands.
  auto d = kosan("J100");
  d.durum = "tamam";
  is_durumu_yaz(*k, d);
  o = kosu_ozeti_al(*k);
  EXPECT_EQ(o.satirlar.size(), 200u);
  EXPECT_EQ(o.satirlar[100].is, "J100");
  EXPECT_EQ(o.satirlar[100].durum, "tamam");
}

TEST(KosuKaydi, SurenBaytlar) {
  auto k = kosu_olustur(2, "d");
  is_durumu_yaz(*k, kosan("A"));
  is_ilerleme_yaz(*k, "A", 10, 500, 40);
  EXPECT_EQ(kosu_ozeti_al(*k).bayt, 500u);
  // Fewer bytes than shown: bytes stay, rows and the estimate move.
  is_ilerleme_yaz(*k, "A", 12, 300, 50);
  auto o = kosu_ozeti_al(*k);
  EXPECT_EQ(o.bayt, 500u);
  EXPECT_EQ(o.satirlar[0].satir, 12u);
  EXPECT_EQ(o.satirlar[0].tahmini, 50u);
  EXPECT_EQ(o.satirlar[0].bayt, 500u);
  // A key that is not running is passed over.
  is_ilerleme_yaz(*k, "B", 1, 999, 1);
  EXPECT_EQ(kosu_ozeti_al(*k).bayt, 500u);
  // Leaving the running state: out of the running bytes, into the finished ones once counted.
  is_bayti_dusur(*k, "A");
  EXPECT_EQ(kosu_ozeti_al(*k).bayt, 0u);
  is_bitti_say(*k, false, false, 500, 1);
  EXPECT_EQ(kosu_ozeti_al(*k).bayt, 500u);
  // Never below zero.
  is_durumu_yaz(*k, kosan("C"));
  is_ilerleme_yaz(*k, "C", 1, 100, 0);
  k->suren_bayt = 30;
  is_bayti_dusur(*k, "C");
  EXPECT_EQ(k->suren_bayt.load(), 0u);
}

TEST(KosuKaydi, SayaclarVeBayraklar) {
  auto k = kosu_olustur(4, "d");
  is_bitti_say(*k, true, false, 0, 0);
  is_bitti_say(*k, false, true, 0, 0);
  is_bitti_say(*k, false, false, 7, 2);
  auto o = kosu_ozeti_al(*k);
  EXPECT_EQ(o.biten, 3u);
  EXPECT_EQ(o.hatali, 1u);
  EXPECT_EQ(o.atlanan, 1u);
  EXPECT_EQ(o.dosyaSayisi, 2u);
  dosya_sayisi_ata(*k, 5);
  EXPECT_EQ(kosu_ozeti_al(*k).dosyaSayisi, 5u);

  kosu_duraklat(*k, true);
  EXPECT_TRUE(kosu_ozeti_al(*k).duraklatildi);
  kosu_iptal_et(*k);
  o = kosu_ozeti_al(*k);
  EXPECT_TRUE(o.iptal);
  EXPECT_FALSE(o.duraklatildi) << "a cancel ends the pause";
  duraklamayi_bekle(*k);  // returns: nothing is paused any more

  EXPECT_FALSE(bitmesini_bekle(*k, std::chrono::milliseconds(0)));
  kosu_hata_bitir(*k, "ORA-01017");
  o = kosu_ozeti_al(*k);
  EXPECT_TRUE(o.bitti);
  EXPECT_EQ(o.hata, "ORA-01017");
  EXPECT_EQ(kosu_ozeti_al(*k).sureMs, o.sureMs) << "an ended run's time stands";
  EXPECT_TRUE(bitmesini_bekle(*k, std::chrono::milliseconds(0)));
}

TEST(KosuKaydi, IsAnahtari) {
  EXPECT_EQ(is_anahtari({"HR", "EMPLOYEES", "TABLE", 13, IsTuru::Veri}), "HR.EMPLOYEES.TABLE.Veri");
  EXPECT_EQ(is_anahtari({"SCOTT", "X", "DB LINK", 2, IsTuru::Ddl}), "SCOTT.X.DB LINK.Ddl");
}

}  // namespace
}  // namespace tessaravondel_test
