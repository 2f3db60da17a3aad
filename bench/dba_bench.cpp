// The tablespace history at size: one history pass of `dba_tablespace` over 100 tablespaces whose
// catalogue holds a year of hourly samples each (876,000 rows), with the index over
// (ts_adi, zaman) and on the same store without it. Each figure is the median of the rounds; a
// round at 30 minutes past the newest samples only reads, one two hours later also writes a
// sample per tablespace. The database's own query is not part of it (its cost does not depend
// on the history); run by hand from the build folder: bench/dba_bench [rounds].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cekirdek/sqlite.hpp"
#include "dba/depolama.hpp"
#include "destek/gecici_ev.hpp"
#include "katalog/indeks.hpp"

namespace {

using namespace tessaravondel_lib;
using Saat = std::chrono::steady_clock;

constexpr int TS = 100;
constexpr int SAAT = 24 * 365;
constexpr std::int64_t BAS = 1'750'000'000;  // the first sample; the year runs from there

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

std::string ad(int i) { return "TS_" + std::to_string(i); }

void doldur(sqlite::Baglanti& db) {
  if (auto r = db.calistir("CREATE TABLE ts_gecmis (\n                    ts_adi TEXT NOT NULL, kullanilan_mb REAL NOT NULL, zaman REAL NOT NULL)"); !r)
    dur("create", r.error());
  if (auto r = db.calistir("BEGIN"); !r) dur("begin", r.error());
  auto d = db.hazirla("INSERT INTO ts_gecmis VALUES (?1, ?2, ?3)");
  if (!d) dur("prepare", d.error());
  // hour by hour, all tablespaces in each hour, as the samples accrue
  for (int h = 0; h < SAAT; ++h)
    for (int t = 0; t < TS; ++t) {
      d->sifirla();
      if (!d->bagla_metin(1, ad(t)) || !d->bagla_kayan(2, 100.0 + t + h * 0.01) ||
          !d->bagla_kayan(3, static_cast<double>(BAS + h * 3600) / 86400.0))
        dur("bind", "");
      if (auto r = d->calistir(); !r) dur("insert", r.error());
    }
  if (auto r = db.calistir("COMMIT"); !r) dur("commit", r.error());
}

Json satirlar() {
  Json s = Json::array();
  for (int t = 0; t < TS; ++t) s.push_back({{"TABLESPACE_NAME", ad(t)}, {"KULLANILAN_MB", std::to_string(200 + t)}});
  return s;
}

double medyan(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Sonuc {
  double okuma_ms, yazma_ms;
};

Sonuc olc(const std::filesystem::path& yol, bool dizin, int tur) {
  auto db = sqlite::Baglanti::ac(yol);
  if (!db) dur("open", db.error());
  Indeks ix;
  ix.baglantilar["DEV"] = std::make_shared<IndeksBaglantisi>(IndeksBaglantisi{std::move(*db)});
  std::int64_t simdi = BAS + (SAAT - 1) * 3600 + 1800;
  const dba::UtcSaniye saat = [&simdi] { return simdi; };
  std::vector<double> okuma, yazma;
  for (int i = 0; i < tur; ++i) {
    Json s = satirlar();
    auto bas = Saat::now();
    dba::ts_gecmis_isle(ix, "DEV", s, saat, {.dizin = dizin});
    okuma.push_back(std::chrono::duration<double, std::milli>(Saat::now() - bas).count());
    if (!s[0].contains("TREND_MB_GUN")) dur("trend", s[0].dump());
    simdi += 2 * 3600;
    s = satirlar();
    bas = Saat::now();
    dba::ts_gecmis_isle(ix, "DEV", s, saat, {.dizin = dizin});
    yazma.push_back(std::chrono::duration<double, std::milli>(Saat::now() - bas).count());
    simdi += 1800;  // back to half an hour past the newest sample
  }
  return {medyan(okuma), medyan(yazma)};
}

}  // namespace

int main(int argc, char** argv) {
  const int tur = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  tessaravondel_test::GeciciEv ev;
  const auto yol_dizinli = ev.kok() / "dizinli.db";
  const auto yol_dizinsiz = ev.kok() / "dizinsiz.db";
  for (const auto& y : {yol_dizinli, yol_dizinsiz}) {
    auto db = sqlite::Baglanti::ac(y);
    if (!db) dur("open", db.error());
    doldur(*db);
  }
  std::printf("rows per store: %d (%d tablespaces x %d hourly samples)\n", TS * SAAT, TS, SAAT);
  // the first pass over the indexed store builds the index; it is timed apart
  {
    auto db = sqlite::Baglanti::ac(yol_dizinli);
    auto bas = Saat::now();
    if (auto r = db->calistir("CREATE INDEX IF NOT EXISTS ix_ts_gecmis ON ts_gecmis (ts_adi, zaman)"); !r) dur("index", r.error());
    std::printf("building the index once: %.1f ms\n", std::chrono::duration<double, std::milli>(Saat::now() - bas).count());
  }
  const auto d = olc(yol_dizinli, true, tur);
  const auto n = olc(yol_dizinsiz, false, tur);
  std::printf("history pass, reading only:   with index %8.2f ms   without %9.2f ms   ratio %.1f\n", d.okuma_ms, n.okuma_ms,
              n.okuma_ms / d.okuma_ms);
  std::printf("history pass, with a sample:  with index %8.2f ms   without %9.2f ms   ratio %.1f\n", d.yazma_ms, n.yazma_ms,
              n.yazma_ms / d.yazma_ms);
  std::printf("bar: 200 ms with index -> %.3f of the bar\n", std::max(d.okuma_ms, d.yazma_ms) / 200.0);
  return 0;
}
