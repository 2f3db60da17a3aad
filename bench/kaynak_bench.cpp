// The source fetch on a package body of 50,001 lines, against the real sidecar script and the
// simulated database: kaynak_getir from the database beside the same rows read through
// sidecar_cagir alone (the text is unchanged, as in the quiet check after a cached open, so its
// cache write finds nothing to rewrite), from the catalogue's cache, and the cache write of a
// changed text by itself. Medians of seven runs, the first two interleaved. Run from the build folder: bench/kaynak_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "kabuk/yapilandirma.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_getir.hpp"
#include "kaynak/kaynak_onbellek.hpp"
#include "oracle/sidecar.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_test;
using sidecar::Json;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

constexpr int SATIR = 50'001;
constexpr int TEKRAR = 7;

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

double sure(const std::function<void()>& is) {
  const auto bas = Saat::now();
  is();
  return std::chrono::duration<double, std::milli>(Saat::now() - bas).count();
}

double orta(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double ortanca(const std::function<void()>& is) {
  std::vector<double> v;
  for (int i = 0; i < TEKRAR; ++i) v.push_back(sure(is));
  return orta(std::move(v));
}

}  // namespace

int main() {
  GeciciEv ev;
  ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
  ::setenv("TSVDL_BENZETIM_DIZIN", (ev.kok() / "db").c_str(), 1);
  const auto betik = fs::path(TSVDL_KAYNAK) / "sidecar/benzetim/kaynak_tohumu.mjs";
  const auto komut = "node '" + betik.string() + "' TSVDL " + std::to_string(SATIR);
  if (std::system(komut.c_str()) != 0) dur("kaynak_tohumu", komut);

  KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  const auto& app = u.uygulama;
  auto& sc = app.durum<sidecar::SidecarDurum>();
  sc.komut_ezme = {"node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
  if (auto r = sidecar::sidecar_cagir(sc, "baglan",
                                      {{"ad", "DEV"}, {"kullanici", "hr"}, {"sifre", "hr"},
                                       {"baglantiDizesi", "localhost:1521/TSVDL"}});
      !r)
    dur("baglan", r.error());

  auto yol = katalog::indeks_yolu(app, "DEV");
  if (!yol) dur("indeks_yolu", yol.error());
  auto db = katalog::indeks_ac(*yol);
  if (!db) dur("indeks_ac", db.error());
  if (auto r = db->calistir("INSERT INTO objects (id, owner, name, type) VALUES (1, 'HR', 'PKG_BUYUK', 'PACKAGE BODY')"); !r)
    dur("objects", r.error());
  auto baglanti = std::make_shared<IndeksBaglantisi>(IndeksBaglantisi{std::move(*db)});
  auto& ix = app.durum<Indeks>();
  ix.baglantilar["DEV"] = baglanti;

  const kaynak::KaynakIstegi taze{.baglanti = "DEV", .owner = "HR", .tip = "PACKAGE BODY", .obje = "PKG_BUYUK", .taze = true};
  kaynak::KaynakIstegi onbellek = taze;
  onbellek.taze = false;

  // Warm: the sidecar's first query and SQLite's first write are not the steady state.
  auto ilk = kaynak::kaynak_getir_gorevi(app, sc, ix, taze);
  if (!ilk) dur("kaynak_getir", ilk.error());
  std::size_t satir = std::count(ilk->icerik.begin(), ilk->icerik.end(), '\n') + 1;

  const Json ham{{"ad", "DEV"},
                 {"sql", "SELECT text FROM all_source WHERE owner = :o AND name = :n AND type = :t ORDER BY line"},
                 {"degiskenler", {{"o", "HR"}, {"n", "PKG_BUYUK"}, {"t", "PACKAGE BODY"}}},
                 {"maxSatir", 200000},
                 {"tampon", 5000}};
  // The plain read and the fetch alternate, so that a busy machine weighs on both alike.
  std::vector<double> yalin, db_yolu;
  for (int i = 0; i < TEKRAR; ++i) {
    yalin.push_back(sure([&] {
      if (auto r = sidecar::sidecar_cagir(sc, "sorgula", ham); !r) dur("sorgula", r.error());
    }));
    db_yolu.push_back(sure([&] {
      if (auto r = kaynak::kaynak_getir_gorevi(app, sc, ix, taze); !r || r->nereden != "db")
        dur("kaynak_getir db", r ? r->nereden : r.error());
    }));
  }
  const double yalin_ms = orta(yalin);
  const double db_ms = orta(db_yolu);
  const double cache_ms = ortanca([&] {
    if (auto r = kaynak::kaynak_getir_gorevi(app, sc, ix, onbellek); !r || r->nereden != "cache")
      dur("kaynak_getir cache", r ? r->nereden : r.error());
  });
  // Two texts in turn: an identical text is not written again, a changed one is.
  const std::string degisik = ilk->icerik + "\n-- changed";
  int n = 0;
  const double yazma_ms = ortanca([&] {
    if (!kaynak::kaynak_onbellege_yaz(baglanti->db, "HR", "PACKAGE BODY", "PKG_BUYUK", (n++ % 2) ? ilk->icerik : degisik))
      dur("yaz", "false");
  });

  std::printf("kaynak_bench: %zu lines, %zu bytes, median of %d\n", satir, ilk->icerik.size(), TEKRAR);
  std::printf("  sidecar_cagir alone        %8.1f ms\n", yalin_ms);
  std::printf("  kaynak_getir from db       %8.1f ms  (limit 1000 ms; ratio %.2f, limit 1.30)\n", db_ms, db_ms / yalin_ms);
  std::printf("  kaynak_getir from cache    %8.1f ms  (limit 30 ms)\n", cache_ms);
  std::printf("  cache write                %8.1f ms  (limit 300 ms)\n", yazma_ms);
  return 0;
}
