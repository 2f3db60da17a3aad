// What the benchmarks that read rows through the program share: a home of their own, the real
// sidecar script against the simulated database, connection "B" open as HR, and the table
// olcum_satirlari (n number, ad varchar2) filled with the given number of rows.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "destek/basliksiz.hpp"
#include "destek/bellek_deposu.hpp"
#include "destek/gecici_ev.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar.hpp"
#include "uygulama/calistir.hpp"

namespace tsvdl_bench {

// Ends the process through abort, which runs no destructors: after a failure in a benchmark
// neither ~OlcumOrtami nor the members' own cleanup takes place.
[[noreturn]] inline void dur(const char* ne, const std::string& hata) {
  std::fprintf(stderr, "%s: %s\n", ne, hata.c_str());
  std::abort();
}

// Construction does the whole setup in order and stops the process at the first failing step, so a
// benchmark that holds an object of this type can use connection "B" and the table straight away.
struct OlcumOrtami {
  // Declared before u, so it is built first and destroyed last: the application never exists
  // without its home.
  tessaravondel_test::GeciciEv ev;
  tessaravondel_test::KaydedenUygulama u{tessaravondel_lib::uygulama_kurucusu().al(),
                                         tessaravondel_lib::uygulama_yapilandirmasi()};

  // The environment is changed before anything starts the sidecar, because a child process takes
  // its copy of the environment when it is launched.
  explicit OlcumOrtami(int satir) {
    using namespace tessaravondel_lib;
    using json = tessaravondel_lib::Json;
    namespace fs = std::filesystem;
    ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
    ::setenv("TSVDL_BENZETIM_DIZIN", (ev.kok() / "db").c_str(), 1);
    auto& app = u.uygulama;
    app.durum<baglantilar::BaglantilarDurum>().kimlik_ayarla(std::make_shared<tessaravondel_test::BellekDeposu>());
    // Has to be set before the first call that needs the sidecar; canonical throws if the script
    // does not exist under the source folder.
    app.durum<sidecar::SidecarDurum>().komut_ezme = {
        "node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
    BaglantiTanim t{.ad = "B", .host = "localhost", .port = 1521, .servis = "TSVDL", .kullanici = "hr", .tip = "dev",
                    .rol = "normal", .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
    if (auto r = baglantilar::baglanti_kaydet(app, t, "hr", std::nullopt); !r) dur("baglanti_kaydet", r.error());
    if (auto r = baglanti_komutlari::baglanti_ac(app, "B", std::nullopt); !r) dur("baglanti_ac", r.error());
    auto& sc = app.durum<sidecar::SidecarDurum>();
    if (auto r = sidecar::sidecar_cagir(sc, "sorgula", {{"ad", "B"}, {"sql", "create table olcum_satirlari (n number(10), ad varchar2(40))"}}); !r)
      dur("create", r.error());
    // In batches, so that a million rows never sit in one request.
    constexpr int PARTI = 100'000;
    // Row numbers start at 1. With satir = 250,000 the batches start at 1, 100,001 and 200,001,
    // and the last holds 50,000 rows. With satir = 0 the loop is skipped and the table stays
    // empty.
    for (int bas = 1; bas <= satir; bas += PARTI) {
      json satirlar = json::array();
      for (int i = bas; i < bas + PARTI && i <= satir; ++i)
        satirlar.push_back(json::array({std::to_string(i), "satır " + std::to_string(i)}));
      if (auto r = sidecar::sidecar_cagir(sc, "topluEkle",
                                          {{"ad", "B"}, {"sql", "insert into olcum_satirlari values (:1, :2)"}, {"satirlar", satirlar}},
                                          std::nullopt);
          !r)
        dur("topluEkle", r.error());
    }
    // Sent once, after the last batch, and also when no row was inserted.
    if (auto r = sidecar::sidecar_cagir(sc, "tamamla", {{"ad", "B"}}); !r) dur("tamamla", r.error());
  }
  // A destructor's body runs before its members are destroyed, so the sidecar is closed while u
  // still holds its state.
  ~OlcumOrtami() { tessaravondel_lib::sidecar::sidecar_kapat(u.uygulama.durum<tessaravondel_lib::sidecar::SidecarDurum>()); }
  // A copy would close the same kind of shared process a second time; deleting the copies also
  // leaves the type without moves.
  OlcumOrtami(const OlcumOrtami&) = delete;
  OlcumOrtami& operator=(const OlcumOrtami&) = delete;
};

}  // namespace tsvdl_bench
