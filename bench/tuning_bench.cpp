// The advisor's report parser over a 2 MB text report (findings with benefits and wrapped
// statements, sections between them), beside a plain count of the same text's lines: the floor
// any pass over the lines costs. The budget is 20 ms for the whole report.
// Run from the build folder: bench/tuning_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "performans/tuning.hpp"

namespace {

using namespace tessaravondel_lib;

const std::string& rapor() {
  static const std::string r = [] {
    std::string s = "GENERAL INFORMATION SECTION\n" + std::string(79, '-') + "\nTuning Task Name   : TSVDL_TUNE_1\n\n";
    s += "FINDINGS SECTION (many findings)\n" + std::string(79, '-') + "\n\n";
    for (int i = 1; s.size() < (2u << 20); ++i) {
      const auto n = std::to_string(i);
      s += n + "- Index Finding (see explain plans section below)\n" + std::string(50, '-') + "\n";
      s += "  The execution plan of this statement can be improved by creating one or more\n  indices.\n\n";
      s += "  Recommendation (estimated benefit: " + std::to_string(i % 100) + ".25%)\n  " + std::string(40, '-') + "\n";
      s += "  - Consider running the Access Advisor to improve the physical schema design\n    or creating the "
           "recommended index.\n";
      s += "    create index HR.IDX$$_" + n + "0001 on HR.EMPLOYEES(\"SALARY\",\n            \"DEPARTMENT_ID\");\n\n";
      s += "  Rationale\n  ---------\n    Creating the recommended indices significantly improves the execution plan\n"
           "    of this statement. Ünicode çğüşöı text stays as it is.\n\n";
      if (i % 50 == 0) s += "EXPLAIN PLANS SECTION\n" + std::string(79, '-') + "\n\n1- Original\n-----------\n";
    }
    return s;
  }();
  return r;
}

void RaporAyristir(benchmark::State& st) {
  const auto& r = rapor();
  std::size_t bulgu = 0;
  for (auto _ : st) {
    auto b = performans::tuning_raporu_ayristir(r);
    bulgu = b.size();
    benchmark::DoNotOptimize(b);
  }
  st.counters["bulgu"] = static_cast<double>(bulgu);
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * r.size()));
}

void SatirSay(benchmark::State& st) {
  const auto& r = rapor();
  for (auto _ : st) {
    auto n = std::count(r.begin(), r.end(), '\n');
    benchmark::DoNotOptimize(n);
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * r.size()));
}

BENCHMARK(RaporAyristir)->Unit(benchmark::kMillisecond);
BENCHMARK(SatirSay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
