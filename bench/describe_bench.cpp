// The table description at size, against the real sidecar script and the simulated database:
// describe_getir's worker on a table of 500 columns, 60 constraints, 40 indexes and 2,000
// partitions, beside the same nine statements sent through sidecar_cagir alone (the floor: what
// the sidecar and the dictionary cost without the description's own work).
// Run from the build folder: bench/describe_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "describe/describe_gorevi.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/sidecar.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_test;
using sidecar::Json;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

// 39 indexes of our own and the key's: 40
constexpr int KOLON = 500, NOT_NULL = 59, INDEKS = 39, BOLUM = 2000, TUR = 15;

double ms_since(Saat::time_point bas) { return std::chrono::duration<double, std::milli>(Saat::now() - bas).count(); }

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

void sql(sidecar::SidecarDurum& sc, const std::string& metin) {
  if (auto r = sidecar::sidecar_cagir(sc, "sorgula", {{"ad", "DEV"}, {"sql", metin}, {"maxSatir", 1}}); !r)
    dur("sorgula", r.error());
}

double ortanca(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  GeciciEv ev;
  ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
  ::setenv("TSVDL_BENZETIM_DIZIN", (ev.kok() / "db").c_str(), 1);
  KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  const auto& app = u.uygulama;
  auto& sc = app.durum<sidecar::SidecarDurum>();
  sc.komut_ezme = {"node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
  if (auto r = sidecar::sidecar_cagir(sc, "baglan",
                                      {{"ad", "DEV"}, {"kullanici", "hr"}, {"sifre", "hr"},
                                       {"baglantiDizesi", "localhost:1521/TSVDL"}});
      !r)
    dur("baglan", r.error());

  // 500 columns: a key, 59 NOT NULL columns (each a system check), the rest nullable.
  std::string tablo = "CREATE TABLE GENIS (C1 NUMBER(10) CONSTRAINT GENIS_PK PRIMARY KEY";
  for (int i = 2; i <= KOLON; ++i) {
    tablo += ", C" + std::to_string(i) + (i % 3 ? " VARCHAR2(40)" : " NUMBER(12,2)");
    if (i <= NOT_NULL + 1) tablo += " NOT NULL";
  }
  sql(sc, tablo + ")");
  for (int i = 1; i <= INDEKS; ++i)
    sql(sc, "CREATE INDEX GENIS_IX" + std::to_string(i) + " ON GENIS (C" + std::to_string(i + 1) + ", C" +
                std::to_string(i + 100) + ")");
  const auto betik = fs::path(TSVDL_KAYNAK) / "sidecar/benzetim/bolumle.mjs";
  const auto komut = "node '" + betik.string() + "' TSVDL HR GENIS C1 " + std::to_string(BOLUM) + " 0";
  if (std::system(komut.c_str()) != 0) dur("bolumle", komut);

  const std::string_view sorgular[] = {describe::KOLON_SQL,      describe::KISIT_SQL,   describe::INDEKS_SQL,
                                       describe::TRIGGER_SQL,    describe::GRANT_SQL,   describe::ISTATISTIK_SQL,
                                       describe::SEGMENT_SQL,    describe::PARTITION_OZET_SQL, describe::PARTITION_SQL};
  Json sayilar;
  std::vector<double> describe_ms, yalin_ms;
  for (int tur = 0; tur < TUR; ++tur) {
    auto bas = Saat::now();
    auto r = describe::describe_gorevi(app, sc, "DEV", "HR", "GENIS");
    describe_ms.push_back(ms_since(bas));
    if (!r) dur("describe", r.error());
    sayilar = {{"kolon", (*r)["kolonlar"].size()}, {"kisit", (*r)["kisitlar"].size()},
               {"indeks", (*r)["indeksler"].size()}, {"bolum", (*r)["partitionlar"].size()}};

    bas = Saat::now();
    for (auto s : sorgular) {
      auto y = sidecar::sidecar_cagir(sc, "sorgula",
                                      {{"ad", "DEV"}, {"sql", s}, {"degiskenler", {{"o", "HR"}, {"n", "GENIS"}}},
                                       {"maxSatir", 2000}, {"tampon", 1000}});
      if (!y) dur("sorgula", y.error());
    }
    yalin_ms.push_back(ms_since(bas));
  }
  const double d = ortanca(describe_ms), y = ortanca(yalin_ms);
  std::printf("describe_getir of HR.GENIS (%s): median %.0f ms of %d runs (bar 1000)\n", sayilar.dump().c_str(), d, TUR);
  std::printf("  the nine statements through sidecar_cagir alone: median %.0f ms\n", y);
  std::printf("  ratio describe / statements alone: %.2f\n", d / y);
  sidecar::sidecar_kapat(sc);
  return 0;
}
