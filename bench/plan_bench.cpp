// Plans: the cursor patterns of a 1 MB statement, and one plan request (explain, read, delete,
// commit: what plan_al does once its session is confirmed) against the real script and the
// simulated database, beside the sidecar's smallest request in the same run.
// Run from the build folder: bench/plan_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "oracle/sidecar.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "performans/plan.hpp"

namespace {

using namespace tessaravondel_lib;
namespace fs = std::filesystem;

sidecar::SidecarDurum& durum() {
  static sidecar::SidecarDurum* d = [] {
    auto* d = new sidecar::SidecarDurum;
    const fs::path dizin = fs::temp_directory_path() / ("tsvdl-plan-bench-" + std::to_string(::getpid()));
    ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
    ::setenv("TSVDL_BENZETIM_DIZIN", dizin.c_str(), 1);
    d->komut_ezme = {"node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
    const Json hr{{"ad", "P::plan"}, {"kullanici", "hr"}, {"sifre", "hr"}, {"baglantiDizesi", "localhost:1521/TSVDL"}};
    if (auto r = sidecar::sidecar_cagir(*d, "baglan", hr); !r) {
      std::fprintf(stderr, "baglan: %s\n", r.error().c_str());
      std::abort();
    }
    return d;
  }();
  return *d;
}

void BuyukIfadeninDeseni(benchmark::State& s) {
  std::string sql = "select ";
  while (sql.size() < (1u << 20)) sql += "kolon_adi_1 ,\n\t'100%' || ğüş, ";
  sql += "1 from dual";
  for (auto _ : s) {
    auto d = performans::imlec_deseni(sql);
    benchmark::DoNotOptimize(d);
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations() * sql.size()));
}

void PlanIstegi(benchmark::State& s) {
  auto& d = durum();
  for (auto _ : s) {
    auto r = performans::explain_plan_al(
        d, "P::plan",
        "select e.last_name, d.department_name from employees e join departments d on d.department_id = e.department_id");
    (void)sidecar::tamamla(d, {.ad = "P::plan"});
    if (!r) s.SkipWithError(r.error().c_str());
  }
}

void KucukIstek(benchmark::State& s) {
  auto& d = durum();
  for (auto _ : s) {
    auto r = sidecar::sidecar_cagir(d, "sorgula", {{"ad", "P::plan"}, {"sql", "select 1 as n from dual"}});
    if (!r) s.SkipWithError(r.error().c_str());
  }
}

BENCHMARK(BuyukIfadeninDeseni)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanIstegi)->Unit(benchmark::kMillisecond);
BENCHMARK(KucukIstek)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
