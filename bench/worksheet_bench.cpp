// A 100,000-row query read the way a worksheet reads it: ws_calistir for the first 500 rows, then
// ws_devam in pages of 500 until the end, against the real sidecar script and the simulated
// database. Rows per second; compare with SidecarAkis of sidecar_bench, the sidecar alone.
// Run from the build folder: bench/worksheet_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "olcum_ortami.hpp"
#include "destek/basliksiz.hpp"
#include "destek/bellek_deposu.hpp"
#include "destek/gecici_ev.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "worksheet/worksheet.hpp"

namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;

constexpr int SATIR = 100'000;
constexpr int SAYFA = 500;

using tsvdl_bench::dur;

struct Ortam : tsvdl_bench::OlcumOrtami {
  Ortam() : OlcumOrtami(SATIR) {}
};

// Made at the first benchmark's start, ended after the run: its home goes with it.
std::unique_ptr<Ortam> g_ortam;
Ortam& ortam() {
  if (!g_ortam) g_ortam = std::make_unique<Ortam>();
  return *g_ortam;
}

void WorksheetSayfalama(benchmark::State& s) {
  auto& app = ortam().u.uygulama;
  auto& sc = app.durum<sidecar::SidecarDurum>();
  worksheet::WsCalistirIstegi ist;
  ist.baglanti = "B";
  ist.ws = 1;
  ist.sql = "select n, ad from olcum_satirlari";
  ist.degiskenler = json::object();
  ist.ilk = SAYFA;
  ist.onayli = false;
  std::size_t okunan = 0;
  for (auto _ : s) {
    auto r = worksheet::ws_calistir(app, sc, ist);
    if (!r) {
      s.SkipWithError(r.error().c_str());
      return;
    }
    std::size_t n = (*r)["satirlar"].size();
    bool bitti = !r->contains("bitti") || (*r)["bitti"] == true;
    while (!bitti) {
      auto d = worksheet::ws_devam(sc, "B", 1, SAYFA);
      if (!d) {
        s.SkipWithError(d.error().c_str());
        return;
      }
      n += (*d)["satirlar"].size();
      bitti = (*d)["bitti"] == true;
    }
    if (n != SATIR) {
      s.SkipWithError("wrong row count");
      return;
    }
    okunan += n;
  }
  s.SetItemsProcessed(static_cast<std::int64_t>(okunan));
}
BENCHMARK(WorksheetSayfalama)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_ortam.reset();
  return 0;
}
