// Compiling's own cost: a batch compile of 500 invalid objects in 20 owners through the command's
// worker, against the real sidecar script and the simulated database, beside the sidecar's rate
// of small requests on the same child (the batch is one small request per object and owner); the
// one-statement check of a 3 MB package body; and the head parse of a 3 MB statement, which reads
// 16 tokens, not the text. Run from the build folder: bench/derle_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "derle/toplu.hpp"
#include "derle/ws_derleme.hpp"
#include "destek/basliksiz.hpp"
#include "destek/bellek_deposu.hpp"
#include "destek/gecici_ev.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar.hpp"
#include "sema/denetim.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;

constexpr int OBJE = 500;
constexpr int SAHIP = 20;

[[noreturn]] void dur(const char* ne, const std::string& hata) {
  std::fprintf(stderr, "%s: %s\n", ne, hata.c_str());
  std::abort();
}

struct Ortam {
  tessaravondel_test::GeciciEv ev;
  tessaravondel_test::KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  json objeler = json::array();

  Ortam() {
    ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
    ::setenv("TSVDL_BENZETIM_DIZIN", (ev.kok() / "db").c_str(), 1);
    auto& app = u.uygulama;
    app.durum<baglantilar::BaglantilarDurum>().kimlik_ayarla(std::make_shared<tessaravondel_test::BellekDeposu>());
    app.durum<sidecar::SidecarDurum>().komut_ezme = {"node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
    BaglantiTanim t{.ad = "B", .host = "localhost", .port = 1521, .servis = "TSVDL", .kullanici = "system", .tip = "dev",
                    .rol = "normal", .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
    if (auto r = baglantilar::baglanti_kaydet(app, t, "manager", std::nullopt); !r) dur("baglanti_kaydet", r.error());
    if (auto r = baglanti_komutlari::baglanti_ac(app, "B", std::nullopt); !r) dur("baglanti_ac", r.error());
    tohumla();
    for (int i = 0; i < OBJE; ++i) {
      char sahip[16];
      std::snprintf(sahip, sizeof sahip, "SAHIP%02d", (i % SAHIP) + 1);
      objeler.push_back({{"owner", sahip}, {"ad", "DRL_" + std::to_string(i)}, {"tip", "PROCEDURE"}});
    }
  }
  // Every object INVALID again (the instance is opened by the script on its own).
  void tohumla() {
    const auto komut = "node '" + (fs::path(TSVDL_KAYNAK) / "bench/derle_tohum.mjs").string() + "' TSVDL " +
                       std::to_string(OBJE) + " " + std::to_string(SAHIP);
    if (std::system(komut.c_str()) != 0) dur("derle_tohum", komut);
  }
  sidecar::SidecarDurum& sc() { return u.uygulama.durum<sidecar::SidecarDurum>(); }
};

Ortam& ortam() {
  static Ortam* o = new Ortam;
  return *o;
}

void toplu_derle(benchmark::State& s, bool tazele) {
  auto& o = ortam();
  double cagri = 0;
  for (auto _ : s) {
    if (tazele) {
      s.PauseTiming();
      o.tohumla();
      s.ResumeTiming();
    }
    auto r = derle::toplu_derle_gorevi(o.u.uygulama, o.u.uygulama.durum<sidecar::SidecarDurum>(), "B", o.objeler);
    if (!r) {
      s.SkipWithError(r.error().c_str());
      break;
    }
    if ((*r)["basarili"] != OBJE) s.SkipWithError(("not every object compiled: " + r->dump()).c_str());
    // one compile per object, one read-back per owner, no first-error lookups
    cagri += OBJE + SAHIP;
  }
  s.counters["cagri_hizi"] = benchmark::Counter(cagri, benchmark::Counter::kIsRate);
}

// Every batch on 500 INVALID objects, made so again (untimed) before each.
void TopluDerle(benchmark::State& s) { toplu_derle(s, true); }
// The objects as the last batch left them (VALID): compiling alone, without the seeding script
// touching the instance between batches.
void TopluDerleGecerli(benchmark::State& s) { toplu_derle(s, false); }

void KucukIstek(benchmark::State& s) {
  auto& o = ortam();
  for (auto _ : s) {
    auto r = sidecar::sidecar_cagir(o.sc(), "sorgula", {{"ad", "B"}, {"sql", "select 1 as n from dual"}});
    if (!r) s.SkipWithError(r.error().c_str());
  }
  s.counters["cagri_hizi"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}

// A package body of about 3 MB, one unit of many procedures.
std::string buyuk_govde() {
  std::string g = "CREATE OR REPLACE PACKAGE BODY buyuk_pkg AS\n";
  for (int i = 0; g.size() < 3'000'000; ++i)
    g += "  PROCEDURE p" + std::to_string(i) + " IS\n    v VARCHAR2(100) := 'a;b -- c';\n  BEGIN\n    NULL; -- " +
         std::to_string(i) + "\n  END;\n";
  return g + "END buyuk_pkg;\n/\n";
}

void TekIfadeDenetimi(benchmark::State& s) {
  const auto g = buyuk_govde();
  for (auto _ : s) {
    auto r = sema::tek_ifade_denetimi(g);
    if (!r) s.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(r);
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations() * g.size()));
}

void DerlemeBasi(benchmark::State& s) {
  const auto g = buyuk_govde();
  for (auto _ : s) {
    auto b = derle::derleme_basi(g);
    if (!b) s.SkipWithError("not recognised");
    benchmark::DoNotOptimize(b);
  }
}

BENCHMARK(KucukIstek)->UseRealTime();
BENCHMARK(TopluDerle)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TopluDerleGecerli)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(KucukIstek)->UseRealTime()->Name("KucukIstek/sonra");
BENCHMARK(TekIfadeDenetimi)->Unit(benchmark::kMillisecond);
BENCHMARK(DerlemeBasi)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
