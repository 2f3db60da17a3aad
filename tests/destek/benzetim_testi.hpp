#pragma once
// The base of the tests that talk to a database: a real application on the headless platform in
// a temporary HOME, its sidecar the real script against the simulated database (a folder of the
// test's own), passwords in the test session's keyring, faults scripted through a file.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/test_anahtarligi.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {

class BenzetimTesti : public ::testing::Test {
 protected:
  BenzetimTesti() {
    tessaravondel_lib::DIL_TURKCE = false;
    ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
    ::setenv("TSVDL_BENZETIM_DIZIN", (ev_.kok() / "db").c_str(), 1);
    ::setenv("TSVDL_BENZETIM_ARIZA", ariza_.c_str(), 1);
    app().durum<tessaravondel_lib::baglantilar::BaglantilarDurum>().kimlik_ayarla(anahtarlik_);
    sc().komut_ezme = {"node", std::filesystem::canonical(BETIK).string()};
  }
  ~BenzetimTesti() override {
    tessaravondel_lib::sidecar::sidecar_kapat(sc());
    for (const char* d : {"NODE_OPTIONS", "TSVDL_BENZETIM_DIZIN", "TSVDL_BENZETIM_ARIZA"}) ::unsetenv(d);
    tessaravondel_lib::DIL_TURKCE = eski_dil_;
  }

  inline static const std::filesystem::path BETIK = std::filesystem::path(TSVDL_TEST_KAYNAK) / "../sidecar/index.mjs";

  const tessaravondel_lib::cerceve::Uygulama& app() { return u_.uygulama; }
  tessaravondel_lib::sidecar::SidecarDurum& sc() { return app().durum<tessaravondel_lib::sidecar::SidecarDurum>(); }

  static tessaravondel_lib::BaglantiTanim tanim(std::string ad, std::string kullanici, std::string tip = "dev",
                                                std::string servis = "TSVDL") {
    return {.ad = std::move(ad), .host = "localhost", .port = 1521, .servis = std::move(servis),
            .kullanici = std::move(kullanici), .tip = std::move(tip), .rol = "normal", .baglanti_turu = "servis",
            .tns_yol = {}, .grup = {}};
  }
  // Saves a connection of the simulated database with its password.
  void kaydet(std::string ad, std::string kullanici, std::string sifre, std::string tip = "dev") {
    auto r = tessaravondel_lib::baglantilar::baglanti_kaydet(app(), tanim(std::move(ad), std::move(kullanici),
                                                                            std::move(tip)),
                                                             std::move(sifre), std::nullopt);
    EXPECT_TRUE(r) << r.error();
  }
  // Replaces the fault rules; the simulation reads the file again when it changes.
  void ariza_yaz(const tessaravondel_lib::Json& kurallar) {
    const std::filesystem::path gecici = ariza_.string() + ".yeni";
    std::ofstream(gecici) << tessaravondel_lib::Json{{"kurallar", kurallar}}.dump();
    std::filesystem::rename(gecici, ariza_);
  }
  // The lines of the diagnostics log that hold this text.
  std::vector<std::string> log_satirlari(std::string_view parca) {
    std::vector<std::string> s;
    std::ifstream g(ev_.log() / "olcum.log");
    for (std::string l; std::getline(g, l);)
      if (l.find(parca) != std::string::npos) s.push_back(l);
    return s;
  }

  // Kills this process's sidecar child with SIGKILL and waits until it has ended (not reaped: the
  // client must find out by itself).
  static void sidecar_cocugunu_oldur() {
    pid_t cocuk = 0;
    for (const auto& g : std::filesystem::directory_iterator("/proc")) {
      const auto ad = g.path().filename().string();
      if (ad.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(g.path() / "stat");
      std::string satir;
      std::getline(stat, satir);
      const auto p = satir.rfind(')');
      if (p == std::string::npos) continue;
      std::istringstream kalan(satir.substr(p + 2));
      char hal = 0;
      pid_t ebeveyn = 0;
      kalan >> hal >> ebeveyn;
      if (ebeveyn != ::getpid() || hal == 'Z') continue;
      std::ifstream komut(g.path() / "cmdline");
      const std::string k((std::istreambuf_iterator<char>(komut)), {});
      if (k.find("index.mjs") != std::string::npos) cocuk = std::stoi(ad);
    }
    ASSERT_NE(cocuk, 0) << "the sidecar child is running";
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, cocuk, 0));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::kill(cocuk, SIGKILL), 0);
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, -1), 1);
    ::close(fd);
  }

  const bool eski_dil_ = tessaravondel_lib::DIL_TURKCE.load();
  GeciciEv ev_;
  std::filesystem::path ariza_ = ev_.kok() / "ariza.json";
  KaydedenUygulama u_{tessaravondel_lib::uygulama_kurucusu().al(), tessaravondel_lib::uygulama_yapilandirmasi()};
  std::shared_ptr<TestAnahtarligi> anahtarlik_ = std::make_shared<TestAnahtarligi>();
};

}  // namespace tessaravondel_test
