// The local catalogue at size, against the real sidecar script and the simulated database:
// a full sync of 100,000 objects and 20,000 synonyms, or of the size given and a fifth as many
// synonyms (sidecar page time, SQLite write and rebuild time, and its ratio to the same page
// queries sent through sidecar_cagir alone); in the default run also one object refresh in that
// catalogue and the synthetic catalogue of 200,000 objects and 20,000 sources.
// Run from the build folder: bench/katalog_bench [objects].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "kabuk/yapilandirma.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"
#include "katalog/senkron.hpp"
#include "katalog/sentetik.hpp"
#include "oracle/sidecar.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_test;
using sidecar::Json;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

double ms_since(Saat::time_point bas) { return std::chrono::duration<double, std::milli>(Saat::now() - bas).count(); }

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

std::int64_t sayi(sidecar::SidecarDurum& d, const char* sql) {
  auto r = sidecar::sidecar_cagir(d, "sorgula", {{"ad", "DEV"}, {"sql", sql}});
  if (!r) dur("sorgula", r.error());
  return sidecar::json_tamsayi((*r)["satirlar"][0]["N"]);
}

}  // namespace

int main(int argc, char** argv) {
  // The catalogue's size: 100,000 objects unless given, a fifth as many synonyms.
  const std::int64_t OBJE = argc > 1 ? std::atoll(argv[1]) : 100'000;
  const std::int64_t SINONIM = OBJE / 5;
  if (OBJE <= 0) dur("size", argv[1]);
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
  const std::int64_t taban = sayi(sc, "SELECT count(*) N FROM all_objects");
  const std::int64_t taban_sin = sayi(sc, "SELECT count(*) N FROM all_synonyms");
  const auto betik = fs::path(TSVDL_KAYNAK) / "sidecar/benzetim/tohumla.mjs";
  const auto komut = "node '" + betik.string() + "' TSVDL " + std::to_string(OBJE - taban) + " " +
                     std::to_string(SINONIM - taban_sin) + " 0 >/dev/null";
  if (std::system(komut.c_str()) != 0) dur("tohumla", komut);

  // The dictionary reads alone: the count, the five keyset pages and the synonyms.
  auto bas = Saat::now();
  (void)sayi(sc, "SELECT count(*) N FROM all_objects");
  std::int64_t son = 0;
  double sayfa_ms = 0;
  for (int sayfa = 0;; ++sayfa) {
    const auto s0 = Saat::now();
    auto r = sidecar::sidecar_cagir(sc, "sorgula",
                                    {{"ad", "DEV"}, {"sql", katalog::SAYFA_SQL}, {"degiskenler", {{"son", son}}},
                                     {"maxSatir", katalog::SAYFA_BOYU}, {"tampon", 5000}});
    sayfa_ms += ms_since(s0);
    if (!r) dur("sayfa", r.error());
    const auto& satirlar = (*r)["satirlar"];
    if (satirlar.empty()) break;
    for (const auto& s : satirlar) son = std::max(son, sidecar::json_tamsayi(s["OBJECT_ID"]));
  }
  if (auto r = sidecar::sidecar_cagir(sc, "sorgula",
                                      {{"ad", "DEV"}, {"sql", katalog::SINONIM_SQL}, {"maxSatir", 300000}, {"tampon", 5000}});
      !r)
    dur("sinonim", r.error());
  const double okuma_ms = ms_since(bas);

  bas = Saat::now();
  auto r = katalog::senkron_gorevi(app, app.durum<sidecar::SidecarDurum>(), app.durum<Indeks>(), app.durum<Palet>(),
                                   "DEV");
  const double senkron_ms = ms_since(bas);
  if (!r) dur("senkron", r.error());
  std::printf("full sync: %lld objects, %lld synonyms in %.0f ms (bar 4000)\n", static_cast<long long>(OBJE),
              static_cast<long long>(SINONIM), senkron_ms);
  std::printf("  sidecar reads alone: %.0f ms, of which the five page queries %.0f ms\n", okuma_ms, sayfa_ms);
  std::printf("  SQLite write and rebuild (sync minus reads): %.0f ms\n", senkron_ms - okuma_ms);
  std::printf("  ratio to the page queries alone: %.2f (bar 1.6)\n", senkron_ms / sayfa_ms);
  std::printf("  writes beside the page queries ((sync - reads) / pages): %.2f (bar 0.6)\n",
              (senkron_ms - okuma_ms) / sayfa_ms);

  // The refresh and the synthetic catalogue belong to the default run only.
  if (argc > 1) {
    sidecar::sidecar_kapat(sc);
    return 0;
  }
  constexpr int TAZELE = 50;
  bas = Saat::now();
  for (int i = 0; i < TAZELE; ++i)
    if (auto t = katalog::indeks_obje_tazele_gorevi(app, "DEV", "HR", "EMPLOYEES"); !t) dur("tazele", t.error());
  std::printf("object refresh in a %lld-object catalogue: %.2f ms each (bar 5)\n", static_cast<long long>(OBJE),
              ms_since(bas) / TAZELE);

  bas = Saat::now();
  auto o = katalog::indeks_olustur(app, app, app.durum<Indeks>(), app.durum<Palet>(), 2026, 200'000, 20'000);
  const double olustur_ms = ms_since(bas);
  if (!o) dur("indeks_olustur", o.error());
  auto db = katalog::indeks_ac(*katalog::indeks_yolu(app, ""));
  auto d = db->hazirla("SELECT coalesce(sum(length(CAST(icerik AS BLOB))), 0) FROM kaynaklar");
  (void)d->adim();
  const double mb = static_cast<double>(d->tamsayi(0)) / 1e6;
  std::printf("indeks_olustur seed 2026, 200000 objects, 20000 sources: %.0f ms (bar 15000)\n", olustur_ms);
  std::printf("  %.0f objects/s, %.1f source MB/s (%.1f MB of source)\n", 200'000 / (olustur_ms / 1000),
              mb / (olustur_ms / 1000), mb);
  std::printf("  %s\n", o->c_str());
  sidecar::sidecar_kapat(sc);
  return 0;
}
