// The system's JSON reader and writer against nlohmann's parse and dump on the same text: a list
// of connection definitions with long texts, about 10 MB, as a data-folder file or a large reply
// would be; the readers also against simdjson's DOM parser (its parser kept between reads, as it
// is meant to be used). Prints each of ours as a ratio to its counterpart at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <simdjson.h>

#include "cekirdek/json.hpp"
#include "oracle/baglanti_tanim.hpp"

using namespace tessaravondel_lib;

namespace {

std::string uzun_metin(std::mt19937& r, std::size_t uzunluk) {
  static const char* const parcalar[] = {"SELECT ", "owner", "_tablo ", "Müşteri ", "İstanbul ", "\"tırnak\" ",
                                         "\\yol\\", "\t", "şğüöçı ", "(DESCRIPTION=(ADDRESS=", "1521", ") "};
  std::string m;
  while (m.size() < uzunluk) m += parcalar[r() % std::size(parcalar)];
  return m;
}

const std::vector<BaglantiTanim>& liste() {
  static const std::vector<BaglantiTanim> l = [] {
    std::mt19937 r(7);
    std::vector<BaglantiTanim> v;
    std::size_t toplam = 0;
    while (toplam < 10'000'000) {
      BaglantiTanim t{"baglanti " + std::to_string(v.size()),
                      "db" + std::to_string(r() % 100) + ".ornek.local",
                      static_cast<std::uint16_t>(1521 + r() % 10),
                      uzun_metin(r, 200 + r() % 400),
                      "kullanici_" + std::to_string(r() % 1000),
                      r() % 2 ? "prod" : "test",
                      "normal",
                      "ozel",
                      r() % 2 ? std::optional<std::string>(uzun_metin(r, 60)) : std::nullopt,
                      r() % 3 ? std::optional<std::string>("Grup " + std::to_string(r() % 20)) : std::nullopt};
      toplam += t.servis.size() + 200;
      v.push_back(std::move(t));
    }
    return v;
  }();
  return l;
}

const std::string& metin() {
  static const std::string m = baglanti_tanimlari_guzel_yaz(liste());
  return m;
}

void OkuSistem(benchmark::State& s) {
  for (auto _ : s) {
    auto l = baglanti_tanimlari_oku(metin());
    if (!l) s.SkipWithError(l.error().c_str());
    benchmark::DoNotOptimize(l);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void OkuNlohmann(benchmark::State& s) {
  for (auto _ : s) {
    auto j = Json::parse(metin());
    benchmark::DoNotOptimize(j);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
// nlohmann's own parser building objects as flat member vectors (its ordered form) instead of a
// map: the value type's share of a parse with the parser kept the same.
void OkuNlohmannDuz(benchmark::State& s) {
  for (auto _ : s) {
    auto j = nlohmann::ordered_json::parse(metin());
    benchmark::DoNotOptimize(j);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
// Ours building a free value (no records), for comparison with the same work of nlohmann.
void DegerOkuSistem(benchmark::State& s) {
  for (auto _ : s) {
    auto j = json_deger_oku(metin());
    benchmark::DoNotOptimize(j);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
// The value type's own share of DegerOkuSistem: the same tree made again by copying (every
// object's map nodes, every string, no text read), and dropped.
void DegerKopyala(benchmark::State& s) {
  static const Json j = *json_deger_oku(metin());
  for (auto _ : s) {
    Json k = j;
    benchmark::DoNotOptimize(k);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
// The same copy with objects held as one flat vector of members each (nlohmann's ordered form),
// the layout a sorted flat value type would have: what DegerKopyala would cost without a map node
// per member.
void DegerKopyalaDuz(benchmark::State& s) {
  static const nlohmann::ordered_json j = nlohmann::ordered_json::parse(metin());
  for (auto _ : s) {
    nlohmann::ordered_json k = j;
    benchmark::DoNotOptimize(k);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void OkuSimdjsonDom(benchmark::State& s) {
  const simdjson::padded_string m(metin());
  simdjson::dom::parser p;
  for (auto _ : s) {
    simdjson::dom::element e;
    if (p.parse(m).get(e) != simdjson::SUCCESS) s.SkipWithError("simdjson");
    benchmark::DoNotOptimize(e);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void YazSistem(benchmark::State& s) {
  for (auto _ : s) {
    auto m = baglanti_tanimlari_yaz(liste());
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void YazNlohmann(benchmark::State& s) {
  static const Json j = Json::parse(metin());
  for (auto _ : s) {
    auto m = j.dump();
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void GuzelYazSistem(benchmark::State& s) {
  for (auto _ : s) {
    auto m = baglanti_tanimlari_guzel_yaz(liste());
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void GuzelYazNlohmann(benchmark::State& s) {
  static const Json j = Json::parse(metin());
  for (auto _ : s) {
    auto m = j.dump(2);
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}

BENCHMARK(OkuSistem)->Unit(benchmark::kMillisecond);
BENCHMARK(OkuNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(OkuNlohmannDuz)->Unit(benchmark::kMillisecond);
BENCHMARK(DegerOkuSistem)->Unit(benchmark::kMillisecond);
BENCHMARK(DegerKopyala)->Unit(benchmark::kMillisecond);
BENCHMARK(DegerKopyalaDuz)->Unit(benchmark::kMillisecond);
BENCHMARK(OkuSimdjsonDom)->Unit(benchmark::kMillisecond);
BENCHMARK(YazSistem)->Unit(benchmark::kMillisecond);
BENCHMARK(YazNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(GuzelYazSistem)->Unit(benchmark::kMillisecond);
BENCHMARK(GuzelYazNlohmann)->Unit(benchmark::kMillisecond);

// Keeps each run's CPU time per iteration so the ratios can be printed after the table: every
// reader runs on one thread, and on a shared machine the wall clock also counts the waits for a
// core.
class OranRaporcusu : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) sure_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void oranlari_yaz() const {
    std::printf("\ntext: %.1f MB, %zu definitions\n", static_cast<double>(metin().size()) / 1e6, liste().size());
    const std::pair<const char*, const char*> ciftler[] = {{"OkuSistem", "OkuNlohmann"},
                                                           {"DegerOkuSistem", "OkuNlohmann"},
                                                           {"OkuSistem", "OkuSimdjsonDom"},
                                                           {"DegerOkuSistem", "OkuSimdjsonDom"},
                                                           {"DegerKopyala", "DegerOkuSistem"},
                                                           {"DegerKopyalaDuz", "DegerKopyala"},
                                                           {"OkuNlohmannDuz", "OkuNlohmann"},
                                                           {"YazSistem", "YazNlohmann"},
                                                           {"GuzelYazSistem", "GuzelYazNlohmann"}};
    for (const auto& [biz, o] : ciftler) {
      const auto a = sure_.find(biz), b = sure_.find(o);
      if (a == sure_.end() || b == sure_.end()) continue;
      std::printf("%-16s / %-16s = %.2f (ours takes %.0f%% of its time)\n", biz, o, a->second / b->second,
                  100.0 * a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> sure_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  OranRaporcusu raporcu;
  benchmark::RunSpecifiedBenchmarks(&raporcu);
  raporcu.oranlari_yaz();
  benchmark::Shutdown();
  return 0;
}
