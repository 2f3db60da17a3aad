// The streamed XLSX export.
//   XlsxYazici: the writer alone, rows of 10 columns (numbers, texts, a date text) in batches of
//   5000, rows per second (the bar: 500,000).
//   TumSatirlarXlsx / AyniSatirlarWsDevam: 1,000,000 rows of the simulated database exported
//   through the seven commands' functions in the export dialog's order, and the same rows read
//   the way a worksheet pages through them with ws_devam (blocks of 5000 both); the export should
//   take at most 1.5 times the reading.
// Run from the build folder: bench/disa_aktar_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "olcum_ortami.hpp"
#include "destek/basliksiz.hpp"
#include "destek/bellek_deposu.hpp"
#include "destek/gecici_ev.hpp"
#include "export/disa_aktar.hpp"
#include "export/xlsx_yazici.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "uygulama/calistir.hpp"
#include "worksheet/worksheet.hpp"

namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;

using tsvdl_bench::dur;

std::vector<json> on_kolonlu_parti(int bas, int adet) {
  std::vector<json> p;
  p.reserve(static_cast<std::size_t>(adet));
  for (int i = bas; i < bas + adet; ++i) {
    p.push_back(json{{"ID", i},
                     {"AD", "Müşteri " + std::to_string(i)},
                     {"SEHIR", i % 3 ? "İstanbul" : "Ankara"},
                     {"TUTAR", std::to_string(i % 1000) + ".25"},
                     {"ADET", i % 97},
                     {"TARIH", "2026-12-15 10:00:00"},
                     {"DURUM", "AKTIF"},
                     {"ORAN", "0.125"},
                     {"KOD", "K" + std::to_string(i % 5000)},
                     {"NOT", nullptr}});
  }
  return p;
}

void XlsxYazici(benchmark::State& s) {
  tessaravondel_test::GeciciEv ev;
  const std::vector<std::string> kolonlar = {"ID", "AD", "SEHIR", "TUTAR", "ADET", "TARIH", "DURUM", "ORAN", "KOD", "NOT"};
  const std::vector<std::string> tipler = {"NUMBER", "VARCHAR2", "VARCHAR2", "NUMBER", "NUMBER", "DATE", "VARCHAR2",
                                           "NUMBER", "VARCHAR2", "VARCHAR2"};
  std::vector<std::vector<json>> partiler;
  constexpr int PARTI = 5000, PARTI_SAYISI = 40;  // 200,000 rows per iteration
  for (int i = 0; i < PARTI_SAYISI; ++i) partiler.push_back(on_kolonlu_parti(i * PARTI + 1, PARTI));
  std::int64_t satir = 0;
  std::uintmax_t boyut = 0;
  for (auto _ : s) {
    auto y = disa_aktar::xlsx_yazici_ac(ev.kok() / "b.xlsx", kolonlar);
    if (!y) dur("ac", y.error());
    disa_aktar::xlsx_kolon_tipleri_ayarla(**y, tipler);
    for (const auto& p : partiler)
      if (auto r = disa_aktar::xlsx_satir_yaz(**y, p); !r) dur("yaz", r.error());
    auto b = disa_aktar::xlsx_yazici_bitir(std::move(*y));
    if (!b) dur("bitir", b.error());
    satir += static_cast<std::int64_t>(b->satir_sayisi);
    boyut = fs::file_size(ev.kok() / "b.xlsx");
  }
  s.SetItemsProcessed(satir);
  s.counters["dosya_bayt"] = static_cast<double>(boyut);
}
BENCHMARK(XlsxYazici)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

constexpr int SATIR = 1'000'000;
constexpr std::int64_t BLOK = 5000;
const char* const SQL = "select n, ad from olcum_satirlari";

struct Ortam : tsvdl_bench::OlcumOrtami {
  Ortam() : OlcumOrtami(SATIR) {}
};

std::unique_ptr<Ortam> g_ortam;
Ortam& ortam() {
  if (!g_ortam) g_ortam = std::make_unique<Ortam>();
  return *g_ortam;
}

void TumSatirlarXlsx(benchmark::State& s) {
  auto& app = ortam().u.uygulama;
  auto& sc = app.durum<sidecar::SidecarDurum>();
  disa_aktar::DisaAktarimDurum durum;
  const fs::path yol = ortam().ev.kok() / "tum.xlsx";
  std::int64_t toplam = 0;
  for (auto _ : s) {
    auto ilk = disa_aktar::disa_aktar_sorgu_baslat(app, sc, durum, "B", SQL, std::nullopt, std::nullopt);
    if (!ilk) dur("sorgu_baslat", ilk.error());
    // Only a path the save dialog gave for this export is written.
    ortam().u.ic->diyalog_yaniti_ekle(yol);
    if (auto r = dosya::dosya_yolu_sor(app, yol.filename().string()); !r) dur("dosya_yolu_sor", r.error());
    if (auto r = disa_aktar::disa_aktar_baslat(durum, app, yol.string(), (*ilk)["kolonlar"].get<std::vector<std::string>>(),
                                               (*ilk)["tipler"].get<std::vector<std::string>>());
        !r)
      dur("baslat", r.error());
    json blok = std::move(*ilk);
    while (true) {
      const auto& satirlar = blok["satirlar"].get_ref<const json::array_t&>();
      if (!satirlar.empty())
        if (auto r = disa_aktar::disa_aktar_parca(durum, satirlar); !r) dur("parca", r.error());
      if (blok["bitti"] == true) break;
      auto d = disa_aktar::disa_aktar_sorgu_devam(sc, "B", std::nullopt);
      if (!d) dur("sorgu_devam", d.error());
      blok = std::move(*d);
    }
    auto b = disa_aktar::disa_aktar_bitir(durum);
    if (!b) dur("bitir", b.error());
    disa_aktar::disa_aktar_sorgu_kapat(sc, "B", std::nullopt);
    if (b->satir_sayisi != SATIR) dur("satir", std::to_string(b->satir_sayisi));
    toplam += static_cast<std::int64_t>(b->satir_sayisi);
  }
  s.SetItemsProcessed(toplam);
}

void AyniSatirlarWsDevam(benchmark::State& s) {
  auto& app = ortam().u.uygulama;
  auto& sc = app.durum<sidecar::SidecarDurum>();
  worksheet::WsCalistirIstegi ist;
  ist.baglanti = "B";
  ist.ws = 1;
  ist.sql = SQL;
  ist.degiskenler = json::object();
  ist.ilk = BLOK;
  ist.tampon = BLOK;
  std::int64_t toplam = 0;
  for (auto _ : s) {
    auto r = worksheet::ws_calistir(app, sc, ist);
    if (!r) dur("ws_calistir", r.error());
    std::size_t n = (*r)["satirlar"].size();
    bool bitti = (*r)["bitti"] == true;
    while (!bitti) {
      auto d = worksheet::ws_devam(sc, "B", 1, BLOK);
      if (!d) dur("ws_devam", d.error());
      n += (*d)["satirlar"].size();
      bitti = (*d)["bitti"] == true;
    }
    if (n != SATIR) dur("satir", std::to_string(n));
    toplam += static_cast<std::int64_t>(n);
  }
  s.SetItemsProcessed(toplam);
}
BENCHMARK(AyniSatirlarWsDevam)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(TumSatirlarXlsx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_ortam.reset();
  return 0;
}
