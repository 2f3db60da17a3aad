// Error reports: the ZIP stage of the package with one 50 MB log part (deflate, CRC, records),
// beside Python's zipfile writing the same bytes at level 6; the whole package of that part; the
// report masking of 50 MB of log text with and without the rules' candidate scans; collecting the
// parts with both logs over 3 MiB and 20 worksheets, alone and with the package; and the send of
// a 10 MiB package to the loopback report service (Base64 and body included, packing excluded)
// beside curl posting the same body.
//
//   build/bench/rapor_bench
//
// The Python and curl figures are measured once, before the runs, and printed as their own
// lines; the ratios are this benchmark's times over them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <fmt/format.h>

#include "cekirdek/maskeleme.hpp"
#include "destek/http_sunucusu.hpp"
#include "hata_raporu/rapor_gonder.hpp"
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

// The report rules over 50 MB of log text: as the program runs them, and trying every position.
void RaporMaskele50MB(benchmark::State& st) {
  static const auto tam = MaskeListesi::derle(rapor_maske_tanimlari(), true, false);
  const MaskeListesi& liste = st.range(0) ? rapor_maske_kurallari() : *tam;
  for (auto _ : st) benchmark::DoNotOptimize(liste.maskele(elli_mb()));
  st.SetLabel(st.range(0) ? "candidate scans" : "every position");
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * elli_mb().size()));
}
BENCHMARK(RaporMaskele50MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    if (st.range(0)) {
      auto z = rapor_paketi_olustur(Form{"t"}, p, zip::dos_zamani(2026, 12, 14, 7, 34, 5));
      if (!z) st.SkipWithError(z.error().c_str());
      benchmark::DoNotOptimize(z);
    }
    benchmark::DoNotOptimize(p);
  }
  st.SetLabel(st.range(0) ? "collect and package" : "collect");
  fs::remove_all(klasor);
}
BENCHMARK(HataRaporuTopla)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 10 MiB package of incompressible bytes: its Base64 and the body are made in the loop.
const std::string& on_mib_paket() {
  static const std::string p = tsvdl_test::HttpSunucusu::dosya(RAPOR_PAKET_SINIRI, 3);
  return p;
}

tsvdl_test::HttpSunucusu* SERVIS = nullptr;
double CURL_MS = 0;

// curl posting the same body to the same service, the best of five, in ms (its start included).
double curl_ms() {
  const auto yol = fs::temp_directory_path() / fmt::format("rapor_bench_govde_{}.json", ::getpid());
  std::ofstream(yol, std::ios::binary) << rapor_govdesi(Form{"t"}, on_mib_paket(), sistem_bilgisi());
  SERVIS->ayarla("/api/hata/gonder", Json::array({{{"govde", R"({"id":1})"}}}));
  const std::string komut = fmt::format(
      "curl -s -o /dev/null -w '%{{time_total}}' -H 'Content-Type: application/json' --data-binary '@{}' '{}'",
      yol.string(), SERVIS->adres("/api/hata/gonder"));
  double en_iyi = 0;
  for (int i = 0; i < 5; ++i) {
    SERVIS->sifirla();
    SERVIS->ayarla("/api/hata/gonder", Json::array({{{"govde", R"({"id":1})"}}}));
    const auto t0 = std::chrono::steady_clock::now();
    if (std::FILE* f = ::popen(komut.c_str(), "r")) {
      char c[64];
      while (std::fread(c, 1, sizeof c, f) > 0) {
      }
      ::pclose(f);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (i == 0 || ms < en_iyi) en_iyi = ms;
  }
  fs::remove(yol);
  return en_iyi;
}

void Gonder10MiB(benchmark::State& st) {
  const Json sistem = sistem_bilgisi();
  const std::string taban = SERVIS->adres("/api/hata");
  for (auto _ : st) {
    st.PauseTiming();
    SERVIS->sifirla();
    SERVIS->ayarla("/api/hata/gonder", Json::array({{{"govde", R"({"id":1})"}}}));
    st.ResumeTiming();
    auto id = rapor_gonder_istek(taban, rapor_govdesi(Form{"t"}, on_mib_paket(), sistem));
    if (!id) st.SkipWithError(id.error().c_str());
  }
  st.counters["curl_ms"] = CURL_MS;
}
BENCHMARK(Gonder10MiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PYTHON_MS = python_zip_ms();
  std::printf("python zipfile, 50 MB at level 6: %.1f ms\n", PYTHON_MS);
  tsvdl_test::HttpSunucusu servis;
  SERVIS = &servis;
  CURL_MS = curl_ms();
  std::printf("curl --data-binary, the 10 MiB report body to the loopback service: %.1f ms\n", CURL_MS);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
