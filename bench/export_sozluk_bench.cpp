// The comments and grants dictionary of 5,000 objects of one owner, against the real sidecar
// script and the simulated database: sozluk_yukle beside the very statements it sends (recorded
// on a first load), sent again through sidecar::sorgula alone. Medians of five, interleaved.
// Bar: at most 1.2 times the plain statements. Run from the build folder: bench/export_sozluk_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "export/metadata.hpp"
#include "export/sozluk.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
using namespace tessaravondel_test;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

constexpr int OBJE = 5000;
constexpr int TEKRAR = 5;

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

double orta(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  GeciciEv ev;
  ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
  ::setenv("TSVDL_BENZETIM_DIZIN", (ev.kok() / "db").c_str(), 1);
  KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  auto& sc = u.uygulama.durum<sidecar::SidecarDurum>();
  sc.komut_ezme = {"node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
  if (auto r = sidecar::sidecar_cagir(sc, "baglan",
                                      {{"ad", "DEV"}, {"kullanici", "hr"}, {"sifre", "hr"},
                                       {"baglantiDizesi", "localhost:1521/TSVDL"}});
      !r)
    dur("baglan", r.error());

  std::vector<std::pair<std::string, std::string>> objeler;
  for (int i = 0; i < OBJE; ++i) objeler.emplace_back("HR", "T" + std::to_string(i));
  objeler[0].second = "EMPLOYEES";
  objeler[1].second = "DEPARTMENTS";

  // A first load records the statements the dictionary sends.
  std::vector<Json> deyimler;
  auto gercek = export_cagri_islevi(sc);
  auto kaydeden = std::make_shared<const CagriIslevi>([&](std::string_view metod, Json p) {
    if (metod == "sorgula") deyimler.push_back(p);
    return (*gercek)(metod, std::move(p));
  });
  // Whose grants the session reads as an export worker asks it: HR's own, from ALL_TAB_PRIVS.
  const IsciOturumu o{"DEV", gercek};
  auto erisim = metadata_erisimi_oku(o);
  if (!erisim) dur("metadata_erisimi_oku", erisim.error());
  if (auto s = sozluk_yukle({"DEV", kaydeden}, objeler, true, true, *erisim); !s) dur("sozluk_yukle", s.error());

  std::vector<double> yalin, yukle;
  for (int i = 0; i < TEKRAR; ++i) {
    const auto a = Saat::now();
    for (const auto& p : deyimler) {
      auto istek = json_degerden_oku<sidecar::SorgulaIstegi>(p);
      if (!istek) dur("istek", istek.error());
      if (auto r = sidecar::sorgula(sc, *istek); !r) dur("sorgula", r.error().metin);
    }
    const auto b = Saat::now();
    if (auto s = sozluk_yukle(o, objeler, true, true, *erisim); !s) dur("sozluk_yukle", s.error());
    const auto c = Saat::now();
    yalin.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    yukle.push_back(std::chrono::duration<double, std::milli>(c - b).count());
  }
  const double y = orta(yalin), s = orta(yukle);
  std::printf("export_sozluk_bench: %d objects of one owner, %zu statements, median of %d\n", OBJE, deyimler.size(), TEKRAR);
  std::printf("  the statements through sorgula  %8.1f ms\n", y);
  std::printf("  sozluk_yukle                    %8.1f ms  (ratio %.2f, bar 1.20)\n", s, s / y);
  return s / y <= 1.2 ? 0 : 1;
}
