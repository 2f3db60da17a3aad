// The project file: four projects with 20,000 tracked objects (some 7 MB), read whole, and one
// locked save (read, one digest changed, written back), each against parsing and pretty-writing
// the same text with the JSON library alone. Every poll save rewrites this file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;

struct Ortam {
  tessaravondel_test::GeciciEv ev;
  tessaravondel_test::KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  std::string metin;
  Ortam() {
    std::vector<GitProje> liste;
    for (int p = 0; p < 4; ++p) {
      GitProje g;
      g.ad = "proje" + std::to_string(p);
      g.baglanti = "HR";
      g.klasor_yolu = "/srv/depolar/" + g.ad;
      g.owner_listesi = {"HR", "SCOTT"};
      g.surum = 2;
      for (int i = 0; i < 5000; ++i) {
        GitTrackedObject o;
        o.owner = i % 2 ? "HR" : "SCOTT";
        o.tip = "PACKAGE BODY";
        o.ad = "PAKET_" + std::to_string(i);
        o.repo_yolu = g.klasor_yolu + "/" + o.owner + "/" + o.tip + "/" + o.ad + ".sql";
        o.son_bilinen_db_hash = icerik_ozeti(o.ad);
        o.son_bilinen_git_hash = icerik_ozeti(o.ad + "g");
        o.last_ddl_time = "2024-05-01T10:00:00";
        g.tracked_objects.push_back(std::move(o));
      }
      liste.push_back(std::move(g));
    }
    if (!git_projeleri_yaz(u.uygulama, liste)) std::abort();
    metin = git_projeleri_metni(liste);
  }
};

Ortam& ortam() {
  static Ortam o;
  return o;
}

void BM_ProjeleriOku(benchmark::State& s) {
  auto& o = ortam();
  for (auto _ : s) {
    auto r = git_projeleri_oku(o.u.uygulama);
    if (!r) s.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(r);
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations() * o.metin.size()));
}
BENCHMARK(BM_ProjeleriOku)->Unit(benchmark::kMillisecond);

void BM_KilitliKayit(benchmark::State& s) {
  auto& o = ortam();
  int n = 0;
  for (auto _ : s) {
    std::lock_guard k(git_projeler_kilidi());
    auto r = git_projeleri_oku(o.u.uygulama);
    if (!r) s.SkipWithError(r.error().c_str());
    (*r)[1].tracked_objects[2500].son_bilinen_db_hash = icerik_ozeti(std::to_string(++n));
    if (!git_projeleri_yaz(o.u.uygulama, *r)) s.SkipWithError("write");
  }
}
BENCHMARK(BM_KilitliKayit)->Unit(benchmark::kMillisecond);

// The reference: the JSON library reads the same file and writes it pretty (two spaces).
void BM_JsonKutuphanesi(benchmark::State& s) {
  auto& o = ortam();
  for (auto _ : s) {
    std::ifstream f(o.ev.yeni_veri() / "git_projeler.json", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    auto j = nlohmann::json::parse(ss.str());
    auto c = j.dump(2);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_JsonKutuphanesi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
