// Error reports: the ZIP stage of the package with one 50 MB log part (deflate, CRC, records),
// beside Python's zipfile writing the same bytes at level 6; and collecting the parts with both
// logs over 3 MiB and 20 worksheets.
//
//   build/bench/rapor_bench
//
// The Python figure is measured once, before the runs, and printed as its own line; the ratio is
// this benchmark's time over it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <fmt/format.h>

#include "hata_raporu/rapor_paketi.hpp"
#include "hata_raporu/rapor_parcalari.hpp"

namespace {

using namespace tessaravondel_lib;
namespace fs = std::filesystem;

// Log-like text: timestamped lines of a few labels, numbers and words, as olcum.log holds.
std::string log_metni(std::size_t boyut, unsigned tohum) {
  std::mt19937 r(tohum);
  static constexpr const char* ETIKETLER[] = {"ws_calistir", "ws_devam", "indeks_senkron", "kaynak_getir", "js_hata", "baglan"};
  static constexpr const char* KELIMELER[] = {"select", "from", "dual", "satir=", "HR", "PROD", "tamam", "bayt", "ms", "ORA-00942"};
  std::string s;
  s.reserve(boyut + 200);
  while (s.size() < boyut) {
    s += fmt::format("2026-12-14T07:{:02}:{:02}.{:03}+03:00 | {} | {}.{} | ", r() % 60, r() % 60, r() % 1000,
                     ETIKETLER[r() % 6], r() % 5000, r() % 1000);
    for (int i = 0, n = 3 + static_cast<int>(r() % 8); i < n; ++i) {
      s += KELIMELER[r() % 10];
      s += ' ';
    }
    s += '\n';
  }
  s.resize(boyut);
  return s;
}

const std::string& elli_mb() {
  static const std::string s = log_metni(50u * 1000 * 1000, 7);
  return s;
}

// Python's zipfile writing the same bytes into memory at level 6, the best of three, in ms.
double python_zip_ms() {
  const auto yol = fs::temp_directory_path() / fmt::format("rapor_bench_{}.log", ::getpid());
  std::ofstream(yol, std::ios::binary) << elli_mb();
  const std::string komut = fmt::format(
      "python3 -c \"import io,time,zipfile\n"
      "v=open('{}','rb').read()\nb=[]\n"
      "for _ in range(3):\n"
      " t=time.perf_counter();o=io.BytesIO()\n"
      " with zipfile.ZipFile(o,'w',zipfile.ZIP_DEFLATED,compresslevel=6) as z: z.writestr('loglar/olcum.log',v)\n"
      " b.append((time.perf_counter()-t)*1000)\n"
      "print(min(b))\"",
      yol.string());
  std::FILE* f = ::popen(komut.c_str(), "r");
  double ms = 0;
  if (f) {
    if (std::fscanf(f, "%lf", &ms) != 1) ms = 0;
    ::pclose(f);
  }
  fs::remove(yol);
  return ms;
}

double PYTHON_MS = 0;

void ZipAsamasi50MB(benchmark::State& st) {
  const std::vector<ArsivGirdisi> girdiler{{"rapor.json", "{}"}, {"loglar/olcum.log", elli_mb()}};
  std::size_t boyut = 0;
  for (auto _ : st) {
    auto z = zip_arsivi_olustur(girdiler, zip::dos_zamani(2026, 12, 14, 7, 34, 5));
    if (!z) st.SkipWithError(z.error().c_str());
    boyut = z->size();
    benchmark::DoNotOptimize(z);
  }
  st.counters["paket_MB"] = static_cast<double>(boyut) / 1e6;
  st.counters["python_ms"] = PYTHON_MS;
}
BENCHMARK(ZipAsamasi50MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void PaketTamami50MB(benchmark::State& st) {
  const std::vector<Parca> parcalar{{"olcum-log", "loglar/olcum.log", "metin", elli_mb(), elli_mb().size()}};
  for (auto _ : st) {
    auto z = rapor_paketi_olustur(Form{"t"}, parcalar, zip::dos_zamani(2026, 12, 14, 7, 34, 5));
    if (!z) st.SkipWithError(z.error().c_str());
    benchmark::DoNotOptimize(z);
  }
}
BENCHMARK(PaketTamami50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void HataRaporuTopla(benchmark::State& st) {
  const auto klasor = fs::temp_directory_path() / fmt::format("rapor_bench_loglar_{}", ::getpid());
  fs::create_directories(klasor);
  std::ofstream(klasor / "olcum.log", std::ios::binary) << log_metni(5u * 1024 * 1024, 1);
  std::ofstream(klasor / "sidecar.log", std::ios::binary) << log_metni(4u * 1024 * 1024, 2);
  ToplaGirdi g;
  for (int i = 0; i < 20; ++i) g.worksheetler.push_back({fmt::format("Sorgu {}", i), log_metni(2000, 10 + i), "HR"});
  for (int i = 0; i < 200; ++i) g.mesajlar.push_back(fmt::format("ORA-00942: table or view does not exist ({})", i));
  for (auto _ : st) {
    auto p = rapor_parcalarini_topla(klasor, sistem_bilgisi(), g);
    benchmark::DoNotOptimize(p);
  }
  fs::remove_all(klasor);
}
BENCHMARK(HataRaporuTopla)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PYTHON_MS = python_zip_ms();
  std::printf("python zipfile, 50 MB at level 6: %.1f ms\n", PYTHON_MS);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
