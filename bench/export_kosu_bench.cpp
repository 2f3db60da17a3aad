// A DDL export of 5,000 objects (procedures, packages, synonyms of HR in the simulated database)
// with four workers, against the real sidecar script: the whole run (sessions, transforms,
// dictionaries, files, run log) beside the same 5,000 GET_DDL statements sent one after another
// through sidecar::sorgula on one session. Bars: under 12 s, at most 1.5 times the plain
// statements. Run from the build folder: bench/export_kosu_bench
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "export/kosu_surucusu.hpp"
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

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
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
  const Json baglan{{"kullanici", "hr"}, {"sifre", "hr"}, {"baglantiDizesi", "localhost:1521/TSVDL"}};
  auto oturum = [&](const std::string& ad) {
    Json p = baglan;
    p["ad"] = ad;
    if (auto r = sidecar::sidecar_cagir(sc, "baglan", p); !r) dur("baglan", r.error());
  };
  oturum("DEV");
  auto calistir = [&](const std::string& sql) {
    if (auto r = sidecar::sidecar_cagir(sc, "sorgula", {{"ad", "DEV"}, {"sql", sql}}); !r) dur(sql.c_str(), r.error());
  };

  std::vector<KosuIsi> isler;
  for (int i = 0; i < OBJE; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 3) {
      case 0:
        calistir("CREATE OR REPLACE PROCEDURE P" + n + " AS BEGIN NULL; END;");
        isler.push_back({"HR", "P" + n, "PROCEDURE", 9, IsTuru::Ddl});
        break;
      case 1:
        calistir("CREATE OR REPLACE PACKAGE K" + n + " AS PROCEDURE a; END;");
        isler.push_back({"HR", "K" + n, "PACKAGE", 9, IsTuru::Ddl});
        break;
      default:
        calistir("CREATE OR REPLACE SYNONYM S" + n + " FOR EMPLOYEES");
        isler.push_back({"HR", "S" + n, "SYNONYM", 8, IsTuru::Ddl});
        break;
    }
  }

  ExportAyarlari a;
  a.veri.dahil = false;
  a.cikti.paralel = 4;
  // The plain statements: one GET_DDL per object on one session.
  const auto bas0 = Saat::now();
  for (const auto& is : isler) {
    auto r = sidecar::sorgula(sc, {.ad = "DEV", .sql = "SELECT dbms_metadata.get_ddl(:t, :n, :o) ddl FROM dual",
                                   .degiskenler = Json{{"t", metadata_tipi(is.tip)}, {"n", is.obje}, {"o", is.sema}},
                                   .max_satir = 1, .tampon = 200});
    if (!r) dur("get_ddl", r.error().metin);
  }
  const double yalin = std::chrono::duration<double, std::milli>(Saat::now() - bas0).count();

  // The run, its workers on sessions of their own.
  const KosuBaglami b{"DEV", a, isler, ev.kok() / "kosu", {}};
  auto kosu = kosu_olustur(isler.size(), b.dizin);
  const auto bas1 = Saat::now();
  auto r = kosu_surucusu(export_cagri_islevi(sc), b, kosu, [&](std::uint32_t no) -> Sonuc<std::string> {
    const std::string ad = "DEV::export" + std::to_string(no);
    oturum(ad);
    return ad;
  });
  const double kosu_ms = std::chrono::duration<double, std::milli>(Saat::now() - bas1).count();
  if (!r) dur("kosu", r.error());
  const auto o = kosu_ozeti_al(*kosu);
  if (o.hatali != 0 || o.biten != isler.size()) dur("kosu", "hatali=" + std::to_string(o.hatali) + " biten=" + std::to_string(o.biten));

  std::printf("export_kosu_bench: %d objects, 4 workers, %llu files\n", OBJE, static_cast<unsigned long long>(o.dosyaSayisi));
  std::printf("  GET_DDL through sorgula alone  %9.1f ms\n", yalin);
  std::printf("  the export run                 %9.1f ms  (bar 12000 ms; ratio %.2f, bar 1.50)\n", kosu_ms, kosu_ms / yalin);
  return kosu_ms < 12000 && kosu_ms / yalin <= 1.5 ? 0 : 1;
}
