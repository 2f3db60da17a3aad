// Finding the data folder and moving an earlier version's data to its new place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/veri_dizini.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

class VeriDizini : public ::testing::Test {
 protected:
  // Runs the setup step and gives what went to standard error.
  std::string hazirla() {
    BasliksizUygulama app(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
    ::testing::internal::CaptureStderr();
    veri_dizini_hazirla(app.uygulama());
    return ::testing::internal::GetCapturedStderr();
  }
  GeciciEv ev_;
};

TEST_F(VeriDizini, IlkBaslangictaKopyalanir) {
  yaz(ev_.eski_veri() / "baglantilar.json", "[]");
  yaz(ev_.eski_veri() / "alt/gecmis.db", "db");
  const std::string err = hazirla();
  EXPECT_EQ(VERI_DIZINI(), ev_.yeni_veri());
  EXPECT_EQ(oku(ev_.yeni_veri() / "baglantilar.json"), "[]");
  EXPECT_EQ(oku(ev_.yeni_veri() / "alt/gecmis.db"), "db");
  EXPECT_TRUE(fs::exists(ev_.eski_veri() / "baglantilar.json")) << "the old folder stays as a backup";
  EXPECT_FALSE(fs::exists(ev_.kok() / ".local/share/Tessaravondel.tasiniyor"));
  const std::string not_ = oku(ev_.eski_veri() / "TASINDI.txt");
  EXPECT_EQ(not_, "Bu klasörün içeriği Tessaravondel v0.18.8 ile " + ev_.yeni_veri().string() +
                      " klasörüne KOPYALANDI.\r\n"
                      "Yeni sürüm artık orayı kullanıyor. Bu klasör yedek olarak bırakıldı;\r\n"
                      "eski sürüme dönülürse eski sürüm bu klasörü kullanmaya devam eder.\r\n"
                      "Yeni sürümden memnunsanız bu klasörü silebilirsiniz.\r\n");
  EXPECT_EQ(err, "[veri-dizini] " + ev_.eski_veri().string() + " → " + ev_.yeni_veri().string() + " kopyalandı\n");

  // Second start: the new folder exists, nothing is copied or said.
  dizin_hucrelerini_sifirla_test();
  yaz(ev_.eski_veri() / "sonradan.txt", "x");
  EXPECT_EQ(hazirla(), "");
  EXPECT_FALSE(fs::exists(ev_.yeni_veri() / "sonradan.txt"));
  EXPECT_EQ(VERI_DIZINI(), ev_.yeni_veri());
}

TEST_F(VeriDizini, YeniKurulumdaHicbirSeyYapilmaz) {
  EXPECT_EQ(hazirla(), "");
  EXPECT_EQ(VERI_DIZINI(), ev_.yeni_veri());
  EXPECT_FALSE(fs::exists(ev_.yeni_veri())) << "created by whoever first writes into it";
}

TEST_F(VeriDizini, YarimKalanTasimaTemizlenir) {
  yaz(ev_.eski_veri() / "a.json", "1");
  const fs::path gecici = ev_.kok() / ".local/share/Tessaravondel.tasiniyor";
  yaz(gecici / "eski-artik.txt", "artik");
  hazirla();
  EXPECT_FALSE(fs::exists(gecici));
  EXPECT_FALSE(fs::exists(ev_.yeni_veri() / "eski-artik.txt"));
  EXPECT_EQ(oku(ev_.yeni_veri() / "a.json"), "1");
}

TEST_F(VeriDizini, KopyalamaHatasindaEskiKlasorKullanilir) {
  yaz(ev_.eski_veri() / "a.json", "1");
  yaz(ev_.eski_veri() / "okunmaz.db", "x");
  const auto kopyala = [](const fs::path& k, const fs::path& h) -> Sonuc<void> {
    if (k.filename() == "okunmaz.db") return hata("okunamadı: " + k.string());
    return platform_dosya_kopyala(k, h);
  };
  for (int deneme = 1; deneme <= 2; ++deneme) {
    ::testing::internal::CaptureStderr();
    const fs::path kullanilan = veri_klasoru_tasi(ev_.eski_veri(), ev_.yeni_veri(), kopyala);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(kullanilan, ev_.eski_veri());
    EXPECT_FALSE(fs::exists(ev_.yeni_veri()));
    EXPECT_FALSE(fs::exists(ev_.kok() / ".local/share/Tessaravondel.tasiniyor"));
    EXPECT_FALSE(fs::exists(ev_.eski_veri() / "TASINDI.txt"));
    const std::string log = oku(ev_.eski_veri() / "veri-klasoru-tasima.log");
    // One CR LF-ended line per failed attempt: "<seconds> kopyalama başarısız (<old> → <new>): <error>; ..."
    std::vector<std::string> satirlar;
    for (std::size_t b = 0, s; (s = log.find("\r\n", b)) != std::string::npos; b = s + 2) satirlar.push_back(log.substr(b, s - b));
    ASSERT_EQ(satirlar.size(), static_cast<std::size_t>(deneme));
    const std::string& son = satirlar.back();
    const std::string beklenen = " kopyalama başarısız (" + ev_.eski_veri().string() + " → " + ev_.yeni_veri().string() +
                                 "): okunamadı: " + (ev_.eski_veri() / "okunmaz.db").string() + "; eski klasör kullanılıyor";
    ASSERT_GT(son.size(), beklenen.size());
    EXPECT_EQ(son.substr(son.size() - beklenen.size()), beklenen);
    EXPECT_GT(std::stoll(son.substr(0, son.size() - beklenen.size())), 1'700'000'000);
    EXPECT_EQ(err, "[veri-dizini] " + son + "\n");
  }
}

TEST_F(VeriDizini, Baglantilar) {
  const fs::path disari = ev_.kok() / "disarida";
  yaz(disari / "gizli.txt", "dis");
  yaz(ev_.kok() / "hedef.sql", "select 1");
  yaz(ev_.eski_veri() / "a.json", "1");
  fs::create_directory_symlink(disari, ev_.eski_veri() / "klasor-baglantisi");
  fs::create_symlink(ev_.kok() / "hedef.sql", ev_.eski_veri() / "dosya-baglantisi.sql");
  fs::create_symlink(ev_.kok() / "yok", ev_.eski_veri() / "kirik");
  const std::string err = hazirla();
  EXPECT_EQ(VERI_DIZINI(), ev_.yeni_veri());
  EXPECT_FALSE(fs::exists(fs::symlink_status(ev_.yeni_veri() / "klasor-baglantisi")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(ev_.yeni_veri() / "kirik")));
  const fs::path kopya = ev_.yeni_veri() / "dosya-baglantisi.sql";
  EXPECT_FALSE(fs::is_symlink(kopya)) << "a link to a file arrives as a plain file";
  EXPECT_EQ(oku(kopya), "select 1");
  for (const char* ad : {"klasor-baglantisi", "kirik"})
    EXPECT_NE(err.find("[veri-dizini] atlandı (klasör bağlantısı): " + (ev_.eski_veri() / ad).string() + "\n"),
              std::string::npos)
        << err;
}

TEST_F(VeriDizini, YeniKlasorDosyaIseOlduguGibiAlinir) {
  yaz(ev_.eski_veri() / "a.json", "1");
  yaz(ev_.yeni_veri(), "ben bir dosyayım");
  EXPECT_EQ(hazirla(), "");
  EXPECT_EQ(VERI_DIZINI(), ev_.yeni_veri());
  EXPECT_FALSE(fs::exists(ev_.eski_veri() / "TASINDI.txt"));
}

TEST(VeriDiziniYeri, TanimlayiciyaGore) {
  EXPECT_EQ(yeni_veri_dizini("/h/.local/share/com.orvantel.tessaravondel", "com.orvantel.tessaravondel"),
            fs::path("/h/.local/share/Tessaravondel"));
  EXPECT_EQ(yeni_veri_dizini("/h/.local/share/com.baska", "com.baska"), fs::path("/h/.local/share/com.baska"));
  EXPECT_EQ(yeni_veri_dizini("/", "com.orvantel.tessaravondel"), fs::path("/"));
  // Another identifier: no move at all.
  GeciciEv ev;
  yaz(ev.eski_veri() / "a.json", "1");
  EXPECT_EQ(veri_klasoru_tasi(ev.eski_veri(), ev.eski_veri(), platform_dosya_kopyala), ev.eski_veri());
  EXPECT_FALSE(fs::exists(ev.eski_veri() / "TASINDI.txt"));
}

TEST(VeriDiziniYeri, XdgDegiskenleri) {
  GeciciEv ev;
  ::setenv("XDG_DATA_HOME", (ev.kok() / "veri").c_str(), 1);
  ::setenv("XDG_STATE_HOME", "goreli/yol", 1);  // not absolute: ignored
  BasliksizUygulama app(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  EXPECT_EQ(*veri_dizini(app.uygulama()), ev.kok() / "veri/Tessaravondel");
  EXPECT_EQ(*app.uygulama().uygulama_log_dizini(), ev.log());
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace tessaravondel_test
