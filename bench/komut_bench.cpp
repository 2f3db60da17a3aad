// Round trips through the command layer with trivial bodies, no UI: what the dispatcher itself
// costs per call, to be set beside a sidecar round trip (milliseconds).
#include <benchmark/benchmark.h>

#include <future>

#include "destek/basliksiz.hpp"
#include "ipc/komut.hpp"
#include "uygulama/calistir.hpp"
#include "uygulama/komutlar.hpp"
#include "kabuk/yapilandirma.hpp"

namespace {

using namespace tessaravondel_lib;

Sonuc<std::string> bos(ipc::KomutBaglami& b) { return std::to_string(b.arg.i64("ws")); }

// A synchronous and an asynchronous name of the table, each with a trivial body.
Sonuc<std::string> esz(ipc::KomutBaglami& b) { return std::to_string(b.arg.i64("wsId")); }
constexpr ipc::GovdeBagi ESZ[] = {{"ws_pencere_ac", esz}};
constexpr ipc::GovdeBagi ASENKRON[] = {{"ws_kapat", bos}};

tessaravondel_test::BasliksizUygulama& uygulama() {
  static tessaravondel_test::BasliksizUygulama app(uygulama_kurucusu().al(),
                                                   uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  return app;
}

void Esz(benchmark::State& s) {
  auto& app = uygulama();
  static const ipc::KomutKumesi esz_komutlari = uygulama_komutlari().yalniz(ESZ);
  const cerceve::Json arg{{"wsId", 3}, {"baslik", "Sorgu 3"}, {"istek", nullptr}};
  std::size_t yanit = 0;
  for (auto _ : s) {
    cerceve::Cagri c{"ws_pencere_ac", arg, "main", app.uygulama(),
                     cerceve::Yanitlayici([&](bool, std::string g) { yanit += g.size(); })};
    ipc::komut_isle(c, esz_komutlari);
  }
  benchmark::DoNotOptimize(yanit);
  s.SetItemsProcessed(s.iterations());
}

void Asenkron(benchmark::State& s) {
  auto& app = uygulama();
  static const ipc::KomutKumesi asenkron_komutlari = uygulama_komutlari().yalniz(ASENKRON);
  const cerceve::Json arg{{"baglanti", "DEV"}, {"ws", 3}};
  for (auto _ : s) {
    std::promise<void> p;
    auto f = p.get_future();
    cerceve::Cagri c{"ws_kapat", arg, "main", app.uygulama(),
                     cerceve::Yanitlayici([&](bool, std::string) { p.set_value(); })};
    ipc::komut_isle(c, asenkron_komutlari);
    f.wait();
  }
  s.SetItemsProcessed(s.iterations());
}

BENCHMARK(Esz);
BENCHMARK(Asenkron)->UseRealTime();
BENCHMARK(Asenkron)->UseRealTime()->Threads(8);

}  // namespace

BENCHMARK_MAIN();
