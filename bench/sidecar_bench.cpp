// The sidecar client's own cost: small requests per second through sidecar_cagir from 1 and from
// 8 threads, and rows per second of a 200,000-row streamed query, against the real script and
// the simulated database. Run from the build folder: bench/sidecar_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "oracle/sidecar.hpp"

namespace {

using namespace tessaravondel_lib;
using sidecar::Json;
namespace fs = std::filesystem;

constexpr int SATIR = 200'000;

// The simulated database's folder, removed when the run ends.
const fs::path& veri_dizini() {
  static const fs::path dizin = fs::temp_directory_path() / ("tsvdl-bench-" + std::to_string(::getpid()));
  return dizin;
}

sidecar::SidecarDurum& durum() {
  static sidecar::SidecarDurum* d = [] {
    auto* d = new sidecar::SidecarDurum;
    const fs::path& dizin = veri_dizini();
    ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
    ::setenv("TSVDL_BENZETIM_DIZIN", dizin.c_str(), 1);
    d->komut_ezme = {"node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
    const Json hr{{"kullanici", "hr"}, {"sifre", "hr"}, {"baglantiDizesi", "localhost:1521/TSVDL"}};
    for (int i = 0; i < 8; ++i) {
      Json p = hr;
      p["ad"] = "B" + std::to_string(i);
      if (auto r = sidecar::sidecar_cagir(*d, "baglan", p); !r) {
        std::fprintf(stderr, "baglan: %s\n", r.error().c_str());
        std::abort();
      }
    }
    if (!sidecar::sidecar_cagir(*d, "sorgula", {{"ad", "B0"}, {"sql", "create table olcum_satirlari (n number(10))"}}))
      std::abort();
    Json satirlar = Json::array();
    for (int i = 1; i <= SATIR; ++i) satirlar.push_back(Json::array({std::to_string(i)}));
    if (auto r = sidecar::sidecar_cagir(*d, "topluEkle",
                                        {{"ad", "B0"}, {"sql", "insert into olcum_satirlari values (:1)"}, {"satirlar", satirlar}},
                                        std::nullopt);
        !r) {
      std::fprintf(stderr, "topluEkle: %s\n", r.error().c_str());
      std::abort();
    }
    return d;
  }();
  return *d;
}

void KucukIstek(benchmark::State& s) {
  auto& d = durum();
  const std::string ad = "B" + std::to_string(s.thread_index());
  for (auto _ : s) {
    auto r = sidecar::sidecar_cagir(d, "sorgula", {{"ad", ad}, {"sql", "select 1 as n from dual"}});
    if (!r) s.SkipWithError(r.error().c_str());
  }
  s.SetItemsProcessed(s.iterations());
}

void AkisliSorgu(benchmark::State& s) {
  auto& d = durum();
  std::int64_t satir = 0;
  for (auto _ : s) {
    auto r = sidecar::sidecar_cagir(d, "sorgulaAkisli", {{"ad", "B0"}, {"sql", "select n from olcum_satirlari"}, {"ilk", 5000}});
    if (!r) s.SkipWithError(r.error().c_str());
    satir += static_cast<std::int64_t>((*r)["satirlar"].size());
    bool bitti = (*r)["bitti"].get<bool>();
    while (!bitti) {
      auto d2 = sidecar::sidecar_cagir(d, "devamOku", {{"ad", "B0"}, {"adet", 5000}});
      if (!d2) {
        s.SkipWithError(d2.error().c_str());
        break;
      }
      satir += static_cast<std::int64_t>((*d2)["satirlar"].size());
      bitti = (*d2)["bitti"].get<bool>();
    }
  }
  s.SetItemsProcessed(satir);
}

BENCHMARK(KucukIstek)->UseRealTime();
BENCHMARK(KucukIstek)->UseRealTime()->Threads(8);
BENCHMARK(AkisliSorgu)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(veri_dizini(), ec);
  return 0;
}
