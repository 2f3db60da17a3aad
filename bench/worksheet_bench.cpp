// A 100,000-row query read the way a worksheet reads it: ws_calistir for the first 500 rows, then
// ws_devam in pages of 500 until the end, against the real sidecar script and the simulated
// database. Rows per second; compare with SidecarAkis of sidecar_bench, the sidecar alone.
// Run from the build folder: bench/worksheet_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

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
using nlohmann::json;
namespace fs = std::filesystem;

constexpr int SATIR = 100'000;
constexpr int SAYFA = 500;

void dur(const char* ne, const std::string& hata) {
  std::fprintf(stderr, "%s: %s\n", ne, hata.c_str());
  std::abort();
}

struct Ortam {
  tessaravondel_test::GeciciEv ev;
  tessaravondel_test::KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};

  Ortam() {
    ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
    ::setenv("TSVDL_BENZETIM_DIZIN", (ev.kok() / "db").c_str(), 1);
    auto& app = u.uygulama;
    app.durum<baglantilar::BaglantilarDurum>().kimlik_ayarla(std::make_shared<tessaravondel_test::BellekDeposu>());
    app.durum<sidecar::SidecarDurum>().komut_ezme = {
        "node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
    BaglantiTanim t{.ad = "B", .host = "localhost", .port = 1521, .servis = "TSVDL", .kullanici = "hr", .tip = "dev",
                    .rol = "normal", .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
    if (auto r = baglantilar::baglanti_kaydet(app, t, "hr", std::nullopt); !r) dur("baglanti_kaydet", r.error());
    if (auto r = baglanti_komutlari::baglanti_ac(app, "B", std::nullopt); !r) dur("baglanti_ac", r.error());
    auto& sc = app.durum<sidecar::SidecarDurum>();
    if (auto r = sidecar::sidecar_cagir(sc, "sorgula", {{"ad", "B"}, {"sql", "create table olcum_satirlari (n number(10), ad varchar2(40))"}}); !r)
      dur("create", r.error());
    json satirlar = json::array();
    for (int i = 1; i <= SATIR; ++i) satirlar.push_back(json::array({std::to_string(i), "satır " + std::to_string(i)}));
    if (auto r = sidecar::sidecar_cagir(sc, "topluEkle",
                                        {{"ad", "B"}, {"sql", "insert into olcum_satirlari values (:1, :2)"}, {"satirlar", satirlar}},
                                        std::nullopt);
        !r)
      dur("topluEkle", r.error());
    if (auto r = sidecar::sidecar_cagir(sc, "tamamla", {{"ad", "B"}}); !r) dur("tamamla", r.error());
  }
  ~Ortam() { sidecar::sidecar_kapat(u.uygulama.durum<sidecar::SidecarDurum>()); }
};

// Made at the first benchmark's start, ended after the run: its home goes with it.
std::unique_ptr<Ortam> g_ortam;
Ortam& ortam() {
  if (!g_ortam) g_ortam = std::make_unique<Ortam>();
  return *g_ortam;
}

void WorksheetSayfalama(benchmark::State& s) {
  auto& app = ortam().u.uygulama;
  worksheet::WsCalistirIstegi ist;
  ist.baglanti = "B";
  ist.ws = 1;
  ist.sql = "select n, ad from olcum_satirlari";
  ist.degiskenler = json::object();
  ist.ilk = SAYFA;
  ist.onayli = false;
  std::size_t okunan = 0;
  for (auto _ : s) {
    auto r = worksheet::ws_calistir(app, ist);
    if (!r) {
      s.SkipWithError(r.error().c_str());
      return;
    }
    std::size_t n = (*r)["satirlar"].size();
    bool bitti = !r->contains("bitti") || (*r)["bitti"] == true;
    while (!bitti) {
      auto d = worksheet::ws_devam(app.durum<sidecar::SidecarDurum>(), "B", 1, SAYFA);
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
