// Every command of the table, through the real command layer, the real sidecar and the simulated
// database, with a megabyte of text in each of its arguments in turn: whatever path a failure
// takes, its text quotes the input short, so the page never gets back what it sent.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/komut_yaniti.hpp"
#include "destek/ornek_arguman.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "uygulama/komutlar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

// The longest failure text a command may answer. A failure holds one message of the table (the
// longest is under 600 bytes), the inputs it names quoted at ALINTI_BAYT bytes each (no message
// names more than four), and the text a system call, git, the driver or the database gave, which
// is a line or a few. 8 KiB is several times all of that together, and a hundredth of the input.
constexpr std::size_t HATA_SINIRI = 8 * 1024;

// One byte, then words of two-byte characters: a cut at ALINTI_BAYT bytes falls inside one, and
// the spaces make the input look like text, so only quoting it where it is used keeps it short.
std::string uzun_metin() {
  std::string s = "a";
  while (s.size() < (1u << 20)) s += "şşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşş ";
  return s;
}

class UzunArguman : public BenzetimTesti {
 protected:
  UzunArguman() { kaydet("DEV", "hr", "hr"); }

  // The command's answer as the page would get it; work the command posts to the GUI thread
  // runs here while it is awaited.
  KomutYaniti cagir(std::string ad, const Json& arg) {
    auto p = std::make_shared<std::promise<KomutYaniti>>();
    auto f = p->get_future();
    cerceve::komut_cagir(komut_isleyici, app(), "main", std::move(ad), arg.dump(),
                         cerceve::Yanitlayici([p](bool b, std::string g) { p->set_value({b, Json::parse(g)}); }));
    while (f.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
      u_.ic->bekle_ve_calistir(std::chrono::milliseconds(20));
    return f.get();
  }
};

TEST_F(UzunArguman, HerKomutunHatasiGirdiyiKisaAlintilar) {
  ASSERT_TRUE(baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt));
  const std::string uzun = uzun_metin();
  const std::string metin = (ev_.kok() / "ornek.txt").string();
  struct Bulgu {
    std::string komut, arguman;
    std::size_t boyut;
    std::string bas;
  };
  std::vector<Bulgu> bulgular;
  const std::string alinti = alintila(uzun);
  bool alinti_goruldu = false;
  for (const auto& satir : uygulama_komutlari().satirlar()) {
    if (!satir.govde) continue;
    Json temel = Json::object();
    for (const auto& a : satir.argumanlar) temel[std::string(a.anahtar)] = ornek_deger(a, metin);
    // A connection that is open, so that the failures past the connection's lookup are reached.
    if (temel.contains("baglanti") && temel["baglanti"].is_string()) temel["baglanti"] = "DEV";
    for (const auto& a : satir.argumanlar) {
      for (const auto& deger : uzun_degerler(a, metin, uzun)) {
        Json yuk = temel;
        yuk[std::string(a.anahtar)] = deger;
        // Printed first: if the command hangs or ends the process, the last line names it.
        std::cerr << "[uzun] " << satir.ad << ' ' << a.anahtar << std::endl;
        const auto y = cagir(std::string(satir.ad), yuk);
        if (y.basarili) continue;
        const std::string govde = y.govde.is_string() ? y.govde.get<std::string>() : y.govde.dump();
        EXPECT_TRUE(utf8_gecerli(govde)) << satir.ad << ' ' << a.anahtar;
        alinti_goruldu = alinti_goruldu || govde.find(alinti) != std::string::npos;
        // No more of the input than a quote holds.
        if (govde.find(uzun.substr(0, ALINTI_BAYT + 1)) != std::string::npos)
          bulgular.push_back({std::string(satir.ad), std::string(a.anahtar), govde.size(), govde.substr(0, 120)});
        else if (govde.size() > HATA_SINIRI)
          bulgular.push_back({std::string(satir.ad), std::string(a.anahtar), govde.size(), govde.substr(0, 120)});
      }
    }
  }
  // The long text reached the failures, quoted as alintila quotes it.
  EXPECT_TRUE(alinti_goruldu);
  for (const auto& b : bulgular)
    ADD_FAILURE() << b.komut << " (" << b.arguman << "): " << b.boyut << " bytes: " << b.bas;
}

}  // namespace
}  // namespace tessaravondel_test
