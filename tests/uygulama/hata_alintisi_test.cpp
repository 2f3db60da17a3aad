// An argument a page makes megabytes long comes back in an error only as a short quote, whichever
// command and whichever path of it the error takes: through the real command layer, the real
// sidecar and the simulated database.
#include <gtest/gtest.h>

#include <string>

#include "cekirdek/utf8.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/komut_yaniti.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

class HataAlintisi : public BenzetimTesti {
 protected:
  HataAlintisi() { kaydet("DEV", "hr", "hr"); }
};

// Puts the long text wherever the arguments hold the marker.
json doldur(json j, const std::string& uzun) {
  if (j.is_string() && j.get_ref<const std::string&>() == "<UZUN>") return uzun;
  if (j.is_object() || j.is_array())
    for (auto& e : j) e = doldur(e, uzun);
  return j;
}

TEST_F(HataAlintisi, MegabaytlikArgumanKisaAlintilanir) {
  ASSERT_TRUE(baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt));
  // One byte, then two-byte characters: a cut at 200 bytes falls inside one.
  const std::string uzun = "a" + [] {
    std::string s;
    for (int i = 0; i < 512 * 1024; ++i) s += "ş";
    return s;
  }();
  struct Durum {
    const char* komut;
    json arg;
  } durumlar[] = {
      {"baglanti_ac", {{"ad", "<UZUN>"}}},
      {"ws_calistir", {{"baglanti", "<UZUN>"}, {"ws", 1}, {"sql", "select 1 from dual"}, {"degiskenler", json::object()}}},
      {"ws_commit", {{"baglanti", "<UZUN>"}, {"ws", 1}}},
      {"ws_rollback", {{"baglanti", "<UZUN>"}, {"ws", 1}}},
      {"indeks_obje_tazele", {{"baglanti", "<UZUN>"}, {"owner", "HR"}, {"ad", "EMPLOYEES"}}},
      {"describe_getir", {{"baglanti", "<UZUN>"}, {"owner", "HR"}, {"ad", "EMPLOYEES"}}},
      {"ddl_al", {{"baglanti", "<UZUN>"}, {"owner", "HR"}, {"tip", "TABLE"}, {"obje", "EMPLOYEES"}}},
      {"disa_aktar_baslat", {{"yol", "<UZUN>"}, {"kolonlar", json::array({"A"})}, {"tipler", nullptr}}},
      {"disa_aktar_sorgu_baslat", {{"baglanti", "<UZUN>"}, {"sql", "select 1 from dual"}, {"oturum", nullptr}}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.komut);
    const auto y = komut_yaniti(app(), d.komut, doldur(d.arg, uzun));
    ASSERT_FALSE(y.basarili) << y.govde.dump().substr(0, 300);
    ASSERT_TRUE(y.govde.is_string()) << y.govde.dump().substr(0, 300);
    const auto& metin = y.govde.get_ref<const std::string&>();
    EXPECT_LE(metin.size(), 1000u) << metin.substr(0, 300);
    // The quote is the text's start up to a whole character, marked where it was cut.
    EXPECT_NE(metin.find(uzun.substr(0, 199) + "…"), std::string::npos) << metin.substr(0, 300);
    EXPECT_TRUE(utf8_gecerli(metin));
  }
}

}  // namespace
}  // namespace tessaravondel_test
