// The client against the real sidecar script and the simulated database.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "destek/gecici_ev.hpp"
#include "oracle/sidecar.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using sidecar::Json;
namespace fs = std::filesystem;

const fs::path BETIK = fs::path(TSVDL_TEST_KAYNAK) / "../sidecar/index.mjs";

class SidecarBenzetim : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
    ::setenv("TSVDL_BENZETIM_DIZIN", (ev_.kok() / "db").c_str(), 1);
    ariza_ = ev_.kok() / "ariza.json";
    ::setenv("TSVDL_BENZETIM_ARIZA", ariza_.c_str(), 1);
    durum_.komut_ezme = {"node", fs::canonical(BETIK).string()};
  }
  void TearDown() override {
    sidecar::sidecar_kapat(durum_);
    for (const char* d : {"NODE_OPTIONS", "TSVDL_BENZETIM_DIZIN", "TSVDL_BENZETIM_ARIZA"}) ::unsetenv(d);
  }
  Sonuc<Json> cagir(std::string metod, Json params) {
    return sidecar::sidecar_cagir(durum_, metod, std::move(params), std::chrono::seconds(60));
  }
  void baglan(std::string ad) {
    auto r = cagir("baglan", {{"ad", ad}, {"kullanici", "hr"}, {"sifre", "hr"}, {"baglantiDizesi", "localhost:1521/TSVDL"}});
    ASSERT_TRUE(r) << r.error();
  }
  void ariza_yaz(const Json& kurallar) {
    const fs::path gecici = ariza_.string() + ".yeni";
    std::ofstream(gecici) << Json{{"kurallar", kurallar}}.dump();
    fs::rename(gecici, ariza_);
  }
  GeciciEv ev_;
  fs::path ariza_;
  sidecar::SidecarDurum durum_;
};

TEST_F(SidecarBenzetim, BaglanSorgulaAkisVeDevam) {
  auto b = cagir("baglan", {{"ad", "DEV"}, {"kullanici", "hr"}, {"sifre", "hr"}, {"baglantiDizesi", "localhost:1521/TSVDL"}});
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ((*b)["db"]["KUL"], "HR");
  auto yanlis = cagir("baglan", {{"ad", "X"}, {"kullanici", "hr"}, {"sifre", "yanlis"}, {"baglantiDizesi", "localhost:1521/TSVDL"}});
  ASSERT_FALSE(yanlis);
  EXPECT_NE(yanlis.error().find("ORA-01017"), std::string::npos) << yanlis.error();

  auto s = cagir("sorgula", {{"ad", "DEV"}, {"sql", "select 1 + 1 as iki from dual"}});
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ((*s)["satirlar"][0]["IKI"], 2) << s->dump();

  auto yok = cagir("sorgula", {{"ad", "DEV"}, {"sql", "select * from yok_boyle"}});
  ASSERT_FALSE(yok);
  EXPECT_NE(yok.error().find("ORA-00942"), std::string::npos);
  EXPECT_NE(yok.error().find('\x1f'), std::string::npos) << "the error carries its offset";

  auto a = cagir("sorgulaAkisli", {{"ad", "DEV"}, {"sql", "select * from employees"}, {"ilk", 2}});
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ((*a)["satirlar"].size(), 2u);
  EXPECT_FALSE((*a)["bitti"]);
  auto d = cagir("devamOku", {{"ad", "DEV"}, {"adet", 100000}});
  ASSERT_TRUE(d) << d.error();
  EXPECT_TRUE((*d)["bitti"]);
  EXPECT_GT((*d)["satirlar"].size(), 0u);
}

TEST_F(SidecarBenzetim, KopmaKodlariIkiTaraftaTekListe) {
  // The built-in list is the file the sidecar reads (a stale one means the build was not
  // configured again after the file changed).
  std::ifstream f(fs::path(TSVDL_TEST_KAYNAK) / "../sidecar/kopma_kodlari.json");
  const auto dosya = Json::parse(f).get<std::vector<std::string>>();
  const std::vector<std::string> gomulu(std::begin(sidecar::KOPMA_KODLARI), std::end(sidecar::KOPMA_KODLARI));
  EXPECT_EQ(dosya, gomulu);

  // Each code, as the link breaking under a call, comes back as a lost link by the sidecar's
  // kind and by the back end's predicate alike.
  for (const auto& kod : dosya) {
    SCOPED_TRACE(kod);
    baglan("K");
    ariza_yaz(Json::array({{{"id", kod}, {"tur", "kopma"}, {"sql", "deneme"}, {"hata", kod + ": link test"}}}));
    auto r = sidecar::cagir(durum_, "sorgula", {{"ad", "K"}, {"sql", "select 1 as deneme from dual"}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().tur, HataTuru::Kopma) << r.error().metin;
    EXPECT_TRUE(sidecar::baglanti_koptu(r.error())) << r.error().metin;
    ASSERT_TRUE(cagir("kapat", {{"ad", "K"}, {"kopuk", true}}));
  }
  baglan("K");
  auto yok = sidecar::cagir(durum_, "sorgula", {{"ad", "K"}, {"sql", "select * from yok_boyle"}});
  ASSERT_FALSE(yok);
  EXPECT_EQ(yok.error().tur, HataTuru::Diger) << yok.error().metin;
  EXPECT_FALSE(sidecar::baglanti_koptu(yok.error())) << yok.error().metin;
}

TEST_F(SidecarBenzetim, IptalBaskaIsParcacigindan) {
  baglan("DEV");
  ariza_yaz(Json::array({{{"id", "yavas"}, {"tur", "gecikme"}, {"sql", "from dual"}, {"ms", 60000}}}));
  Sonuc<Json> yavas = Json();
  std::thread t([&] { yavas = cagir("sorgula", {{"ad", "DEV"}, {"sql", "select 1 from dual"}}); });
  // Cancel until the slow call has really started and been broken.
  for (;;) {
    auto i = cagir("iptal", {{"ad", "DEV"}});
    ASSERT_TRUE(i) << i.error();
    if ((*i)["durum"] == "kesildi") break;
  }
  t.join();
  ASSERT_FALSE(yavas);
  EXPECT_NE(yavas.error().find("ORA-01013"), std::string::npos) << yavas.error();
  EXPECT_TRUE(sidecar::zaman_asimi_mi(yavas.error()));
}

TEST_F(SidecarBenzetim, CommitVeRollbackIkinciOturumdan) {
  baglan("A");
  baglan("B");
  const auto sayi = [&](std::string ad) {
    auto r = cagir("sorgula", {{"ad", ad}, {"sql", "select count(*) as n from departments where department_name = 'E2E'"}});
    EXPECT_TRUE(r) << r.error();
    return r ? (*r)["satirlar"][0]["N"].get<int>() : -1;
  };
  const std::string ekle = "insert into departments (department_id, department_name) values (991, 'E2E')";
  ASSERT_TRUE(cagir("sorgula", {{"ad", "A"}, {"sql", ekle}}));
  EXPECT_EQ(sayi("A"), 1);
  EXPECT_EQ(sayi("B"), 0) << "uncommitted work is not seen by another session";
  ASSERT_TRUE(cagir("gerial", {{"ad", "A"}}));
  EXPECT_EQ(sayi("A"), 0);
  ASSERT_TRUE(cagir("sorgula", {{"ad", "A"}, {"sql", ekle}}));
  ASSERT_TRUE(cagir("tamamla", {{"ad", "A"}}));
  EXPECT_EQ(sayi("B"), 1);
}

}  // namespace
}  // namespace tessaravondel_test
