// The page's kept values in the data folder: the commands that write and read them, what they
// refuse, and the writer's order, coalescing and atomic replacement.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/komut_yaniti.hpp"
#include "kabuk/kalici.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> oku(const fs::path& yol) {
  std::ifstream f(yol, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void yaz(const fs::path& yol, std::string_view icerik) {
  fs::create_directories(yol.parent_path());
  std::ofstream(yol, std::ios::binary) << icerik;
}

class KaliciKomutlari : public ::testing::Test {
 protected:
  KomutYaniti cagir(std::string ad, const Json& arg) { return komut_yaniti(app_.uygulama(), std::move(ad), arg); }
  fs::path dosya(std::string_view ad) const { return ev_.yeni_veri() / (std::string(ad) + ".json"); }
  // Every name in the data folder, to show that a refused call wrote nothing anywhere.
  std::vector<std::string> veri_icerigi() const {
    std::vector<std::string> adlar;
    std::error_code ec;
    for (const auto& g : fs::recursive_directory_iterator(ev_.kok(), ec)) adlar.push_back(g.path().string());
    std::sort(adlar.begin(), adlar.end());
    return adlar;
  }

  GeciciEv ev_;
  BasliksizUygulama app_{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};
};

TEST_F(KaliciKomutlari, YazilanDegerVeriKlasorundekiDosyadanGeriOkunur) {
  const Json liste = Json::parse(R"([{"tur":"worksheet","baslik":"Çalışma","icerik":"select 'ğüş' from dual\n","wsId":3},{"tur":"dba","baslik":"DBA"}])");
  const Json taslaklar = Json::parse(R"({"HR::HR.PACKAGE.P":{"metin":"x","zaman":1700000000000}})");
  const struct {
    std::string_view ad;
    Json deger;
  } durumlar[] = {{"acik-worksheetler", liste}, {"kaynak-taslaklar", taslaklar}};
  for (const auto& d : durumlar) {
    SCOPED_TRACE(std::string(d.ad));
    const auto bos = cagir("kalici_oku", {{"ad", d.ad}});
    ASSERT_TRUE(bos.basarili) << bos.govde;
    EXPECT_TRUE(bos.govde.is_null()) << "nothing kept yet";

    const auto y = cagir("kalici_yaz", {{"ad", d.ad}, {"deger", d.deger}});
    ASSERT_TRUE(y.basarili) << y.govde;
    // Answered once the value is on the disk: the file holds it already.
    const auto disk = oku(dosya(d.ad));
    ASSERT_TRUE(disk);
    EXPECT_EQ(Json::parse(*disk), d.deger);

    const auto o = cagir("kalici_oku", {{"ad", d.ad}});
    ASSERT_TRUE(o.basarili) << o.govde;
    ASSERT_TRUE(o.govde.is_string());
    EXPECT_EQ(Json::parse(o.govde.get<std::string>()), d.deger);
  }
}

TEST_F(KaliciKomutlari, DosyaYerindeDegistirilmezYenisiYerineKonur) {
  ASSERT_TRUE(cagir("kalici_yaz", {{"ad", "acik-worksheetler"}, {"deger", Json::parse(R"([{"baslik":"eski"}])")}}).basarili);
  // A link to the file as it was: a write in place would change what it shows too.
  const fs::path bag = ev_.kok() / "onceki.json";
  fs::create_hard_link(dosya("acik-worksheetler"), bag);
  ASSERT_TRUE(cagir("kalici_yaz", {{"ad", "acik-worksheetler"}, {"deger", Json::parse(R"([{"baslik":"yeni"}])")}}).basarili);
  EXPECT_EQ(Json::parse(*oku(bag)), Json::parse(R"([{"baslik":"eski"}])"));
  EXPECT_EQ(Json::parse(*oku(dosya("acik-worksheetler"))), Json::parse(R"([{"baslik":"yeni"}])"));
  // No temporary file is left beside it.
  for (const auto& g : fs::directory_iterator(ev_.yeni_veri()))
    EXPECT_FALSE(g.path().filename().string().ends_with(".tmp")) << g.path();
}

TEST_F(KaliciKomutlari, BilinmeyenAdlarVeYanlisTurlerReddedilirHicbirSeyYazilmaz) {
  // Only the two names are files of their own; nothing a page names reaches another path.
  const struct {
    Json ad;
    Json deger;
  } durumlar[] = {
      {"baglantilar", Json::object()},
      {"../baglantilar", Json::array()},
      {"acik-worksheetler/../baglantilar", Json::array()},
      {"acik-worksheetler.json", Json::array()},
      {"/tmp/acik-worksheetler", Json::array()},
      {"ACIK-WORKSHEETLER", Json::array()},
      {"", Json::array()},
      {std::string("acik-worksheetler\0x", 19), Json::array()},
      {"acik-worksheetler", Json::object()},
      {"acik-worksheetler", "[]"},
      {"acik-worksheetler", nullptr},
      {"kaynak-taslaklar", Json::array()},
      {"kaynak-taslaklar", 5},
      {5, Json::array()},
  };
  const auto once = veri_icerigi();
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad.dump() + " " + d.deger.dump());
    const auto y = cagir("kalici_yaz", {{"ad", d.ad}, {"deger", d.deger}});
    EXPECT_FALSE(y.basarili);
    ASSERT_TRUE(y.govde.is_string());
    EXPECT_FALSE(y.govde.get<std::string>().empty());
    if (d.ad.is_string() && d.ad != "acik-worksheetler" && d.ad != "kaynak-taslaklar") {
      EXPECT_FALSE(cagir("kalici_oku", {{"ad", d.ad}}).basarili);
    }
  }
  EXPECT_EQ(veri_icerigi(), once);
}

TEST_F(KaliciKomutlari, SiniriAsanDegerReddedilirVarOlanDosyaKalir) {
  ASSERT_TRUE(cagir("kalici_yaz", {{"ad", "acik-worksheetler"}, {"deger", Json::parse(R"([{"icerik":"kalan"}])")}}).basarili);
  const auto once = oku(dosya("acik-worksheetler"));
  // One worksheet whose text alone takes the bound: with its record around it the list is past it.
  const Json buyuk = Json::array({Json{{"icerik", std::string(kalici::SINIR, 'a')}}});
  const auto y = cagir("kalici_yaz", {{"ad", "acik-worksheetler"}, {"deger", buyuk}});
  EXPECT_FALSE(y.basarili);
  EXPECT_NE(y.govde.get<std::string>().find(std::to_string(kalici::SINIR)), std::string::npos) << y.govde;
  EXPECT_EQ(oku(dosya("acik-worksheetler")), once);
  // Just inside the bound it is written.
  const Json sinirda = Json::array({Json{{"icerik", std::string(kalici::SINIR - 20, 'a')}}});
  EXPECT_TRUE(cagir("kalici_yaz", {{"ad", "acik-worksheetler"}, {"deger", sinirda}}).basarili);
}

TEST_F(KaliciKomutlari, SiniriAsanVeyaDosyaOlmayanKayitOkunmaz) {
  // A file past the bound (sparse: it takes no room) is refused without being read.
  fs::create_directories(ev_.yeni_veri());
  {
    std::ofstream(dosya("acik-worksheetler")) << "[";
  }
  fs::resize_file(dosya("acik-worksheetler"), kalici::SINIR + 1);
  const auto o = cagir("kalici_oku", {{"ad", "acik-worksheetler"}});
  EXPECT_FALSE(o.basarili);
  EXPECT_NE(o.govde.get<std::string>().find(std::to_string(kalici::SINIR)), std::string::npos) << o.govde;
  // A folder in the file's place is no value either.
  fs::create_directories(dosya("kaynak-taslaklar"));
  EXPECT_FALSE(cagir("kalici_oku", {{"ad", "kaynak-taslaklar"}}).basarili);
  // A file of a few crafted bytes comes back as it is, for the page's reader to judge.
  yaz(dosya("acik-worksheetler"), "[{\"tur\":");
  const auto kirik = cagir("kalici_oku", {{"ad", "acik-worksheetler"}});
  ASSERT_TRUE(kirik.basarili);
  EXPECT_EQ(kirik.govde, "[{\"tur\":");
}

// The writer alone, with a runner that keeps the jobs until the test runs them.
class KaliciYazici : public ::testing::Test {
 protected:
  kalici::Calistirici tutucu() {
    return [this](std::function<void()> f) {
      ++verilen_;
      isler_.push_back(std::move(f));
    };
  }
  void calistir() {
    while (!isler_.empty()) {
      auto f = std::move(isler_.front());
      isler_.erase(isler_.begin());
      f();
    }
  }
  GeciciEv ev_;
  fs::path yol_ = ev_.kok() / "veri" / "acik-worksheetler.json";
  kalici::KaliciDurum durum_;
  std::vector<std::function<void()>> isler_;
  int verilen_ = 0;
};

TEST_F(KaliciYazici, BeklerkenGelenDegerlerdenYalnizSonuncusuYazilirHepsiYanitlanir) {
  std::vector<std::string> yanitlar;
  const auto bitti = [&](std::string ad) {
    return [&yanitlar, ad](Sonuc<void> r) { yanitlar.push_back(ad + (r ? ":tamam" : ":hata")); };
  };
  durum_.yaz(yol_, "[1]", bitti("a"), tutucu());
  durum_.yaz(yol_, "[2]", bitti("b"), tutucu());
  durum_.yaz(yol_, "[3]", bitti("c"), tutucu());
  EXPECT_EQ(isler_.size(), 1u) << "one worker per file at a time";
  EXPECT_FALSE(fs::exists(yol_));
  // A read before the disk has it sees the latest value handed over.
  EXPECT_EQ(durum_.oku(yol_).value(), "[3]");
  EXPECT_FALSE(durum_.bosalt(std::chrono::milliseconds(0)));
  calistir();
  EXPECT_EQ(oku(yol_), "[3]");
  EXPECT_EQ(yanitlar, (std::vector<std::string>{"a:tamam", "b:tamam", "c:tamam"}));
  EXPECT_TRUE(durum_.bosalt(std::chrono::milliseconds(0)));
  // After the write the file is what a read gives.
  yaz(yol_, "[4]");
  EXPECT_EQ(durum_.oku(yol_).value(), "[4]");
}

TEST_F(KaliciYazici, YazilirkenGelenDegerArdindanYazilir) {
  std::vector<std::string> diskte;
  bool ikinci = false;
  // While the worker answers for [1] (it is on the disk), [2] arrives.
  durum_.yaz(
      yol_, "[1]",
      [&](Sonuc<void>) {
        diskte.push_back(*oku(yol_));
        if (ikinci) return;
        ikinci = true;
        durum_.yaz(yol_, "[2]", [&](Sonuc<void>) { diskte.push_back(*oku(yol_)); }, tutucu());
      },
      tutucu());
  calistir();
  EXPECT_EQ(verilen_, 1) << "the running worker takes the newer value itself";
  EXPECT_EQ(diskte, (std::vector<std::string>{"[1]", "[2]"}));
  // Once it has gone idle, the next value starts a worker again.
  durum_.yaz(yol_, "[3]", [](Sonuc<void>) {}, tutucu());
  EXPECT_EQ(verilen_, 2);
  calistir();
  EXPECT_EQ(oku(yol_), "[3]");
}

TEST_F(KaliciYazici, YazilamayanDegerHataylaYanitlanirIsParcacigiYoksaYerindeYazilir) {
  // The folder's place is taken by a file: the value cannot be written there.
  yaz(ev_.kok() / "veri", "bir dosya");
  std::optional<Sonuc<void>> sonuc;
  durum_.yaz(yol_, "[1]", [&](Sonuc<void> r) { sonuc = std::move(r); }, tutucu());
  calistir();
  ASSERT_TRUE(sonuc);
  EXPECT_FALSE(*sonuc);
  EXPECT_TRUE(durum_.bosalt(std::chrono::milliseconds(0)));

  const fs::path yol = ev_.kok() / "baska" / "kaynak-taslaklar.json";
  sonuc.reset();
  durum_.yaz(yol, "{}", [&](Sonuc<void> r) { sonuc = std::move(r); }, [](std::function<void()>) { throw std::runtime_error("iş parçacığı yok"); });
  ASSERT_TRUE(sonuc);
  EXPECT_TRUE(*sonuc);
  EXPECT_EQ(oku(yol), "{}");
}

}  // namespace
}  // namespace tessaravondel_test
