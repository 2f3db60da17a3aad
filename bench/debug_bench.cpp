// The debugger's own cost against the real sidecar script and the simulated database: 500
// step-overs through a 500-line procedure (per step: median and p99), beside the sidecar's small
// request measured in the same run; 100,000 polls of a run's state while a CONTINUE is
// outstanding (p99); 120 names read in one value request. Run from the build folder:
// bench/debug_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "debug/debug.hpp"
#include "debug/debug_cagri.hpp"
#include "debug/debug_degerler.hpp"
#include "debug/debug_kosu.hpp"
#include "oracle/sidecar.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::debug;
namespace fs = std::filesystem;
using Saatler = std::vector<double>;  // microseconds

[[noreturn]] void dur(const char* ne, const std::string& hata) {
  std::fprintf(stderr, "%s: %s\n", ne, hata.c_str());
  std::exit(1);
}

double yuzdelik(Saatler s, double p) {
  std::sort(s.begin(), s.end());
  return s[std::min(s.size() - 1, static_cast<std::size_t>(p * static_cast<double>(s.size())))];
}

template <class F>
double olc(F&& f) {
  const auto bas = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - bas).count();
}

void sorgu(sidecar::SidecarDurum& d, const std::string& sql) {
  if (auto r = sidecar::sidecar_cagir(d, "sorgula", {{"ad", "B"}, {"sql", sql}}); !r) dur("sorgula", r.error());
}

}  // namespace

int main() {
  const fs::path dizin = fs::temp_directory_path() / ("tsvdl-debug-bench-" + std::to_string(::getpid()));
  ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
  ::setenv("TSVDL_BENZETIM_DIZIN", dizin.c_str(), 1);
  auto* d = new sidecar::SidecarDurum;
  d->komut_ezme = {"node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
  for (const auto* ad : {"B", "B::dbg", "B::dbgHedef"})
    if (auto r = sidecar::sidecar_cagir(*d, "baglan", {{"ad", ad}, {"kullanici", "hr"}, {"sifre", "hr"},
                                                       {"baglantiDizesi", "localhost:1521/TSVDL"}});
        !r)
      dur("baglan", r.error());
  std::string govde = "CREATE OR REPLACE PROCEDURE p_uzun IS\n  n NUMBER := 0;\nBEGIN\n";
  for (int i = 0; i < 500; ++i) govde += "  n := n + 1;\n";
  govde += "  DBMS_SESSION.SLEEP(30);\nEND;";
  sorgu(*d, govde);
  sorgu(*d, "ALTER PROCEDURE p_uzun COMPILE PLSQL_OPTIMIZE_LEVEL=1 PLSQL_DEBUG=TRUE REUSE SETTINGS");

  // the small request of the sidecar, for the ratio
  Saatler kucuk;
  for (int i = 0; i < 500; ++i)
    kucuk.push_back(olc([&] { (void)sidecar::sidecar_cagir(*d, "durum", Json::object()); }));

  std::vector<DerlemeBirimi> derlenen;
  auto o = debug_oturumu_kur(sidecar_cagirici_olustur(*d), "B::dbg", "B::dbgHedef",
                             {.blok = "BEGIN p_uzun; END;", .ilk_satirda_dur = true}, {}, derlenen);
  if (!o) dur("kur", o.error());
  if (auto r = debug_adim_at(**o, GIR_BAYRAKLARI); !r) dur("gir", r.error());
  Saatler adimlar;
  for (int i = 0; i < 500; ++i)
    adimlar.push_back(olc([&] {
      if (auto r = debug_adim_at(**o, "SYS.DBMS_DEBUG.BREAK_NEXT_LINE"); !r) dur("atla", r.error());
    }));

  std::vector<std::string> adlar(120, "n");
  Saatler degerler;
  for (int i = 0; i < 20; ++i)
    degerler.push_back(olc([&] {
      if (auto r = debug_degerleri_oku(**o, adlar, 0); !r || r->size() != 120) dur("degerler", r ? "size" : r.error());
    }));

  // the polls while the program sleeps under an outstanding CONTINUE
  DebugDurum dd;
  dd.oturumlar.emplace("B", *o);
  auto devam = std::async(std::launch::async, [&] { return debug_adim_at(**o, "0"); });
  while (!std::holds_alternative<Kosuyor>(debug_durum_oku(**o))) {
  }
  Saatler yoklama;
  yoklama.reserve(100'000);
  for (int i = 0; i < 100'000; ++i) yoklama.push_back(olc([&] { (void)debug_durum(dd, "B"); }));
  debug_durdur_oturum(**o);
  (void)devam.get();
  (void)debug_iplikleri_bekle(std::chrono::seconds(30));

  std::printf("sidecar small request: median %.0f us\n", yuzdelik(kucuk, 0.5));
  std::printf("step-over (500 of a 500-line unit): median %.2f ms, p99 %.2f ms (median %.1fx the small request)\n",
              yuzdelik(adimlar, 0.5) / 1000, yuzdelik(adimlar, 0.99) / 1000,
              yuzdelik(adimlar, 0.5) / yuzdelik(kucuk, 0.5));
  std::printf("debug_durum during a CONTINUE (100,000 polls): median %.2f us, p99 %.2f us\n", yuzdelik(yoklama, 0.5),
              yuzdelik(yoklama, 0.99));
  std::printf("debug_degerler of 120 names: median %.2f ms, max %.2f ms\n", yuzdelik(degerler, 0.5) / 1000,
              yuzdelik(degerler, 1.0) / 1000);
  sidecar::sidecar_kapat(*d);
  fs::remove_all(dizin);
  return 0;
}
