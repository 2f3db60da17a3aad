// The data job over one table of N rows (1,000,000 unless the first argument says otherwise) ×
// 10 columns (numbers, texts, DATE, TIMESTAMP) in the simulated database, once per format,
// beside the sidecar's bare fetch of the same SELECT (sorgulaAkisli and devamOku, same block
// size, rows dropped). Bars: at most 1.3× for CSV, JSON and SQL*Loader, 1.5× for INSERT and
// XLSX; the XLSX road also beside openpyxl's write-only mode writing the same rows (bar: at
// least 10× faster). Run from the build folder: bench/export_veri_bench [rows]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <span>
#include <vector>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "export/kosu_surucusu.hpp"
#include "export/xlsx_yazici.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
using namespace tessaravondel_test;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

constexpr std::int64_t BLOK = 5000;

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

double ms_since(Saat::time_point t) { return std::chrono::duration<double, std::milli>(Saat::now() - t).count(); }

// The row i as the table holds it, and as the bench's Python writer builds it.
std::string iki(long v) { return (v < 10 ? "0" : "") + std::to_string(v); }
Json satir(long i) {
  const std::string gun = "2024-" + iki(1 + i % 12) + "-" + iki(1 + i % 28);
  const std::string saat = iki(i % 24) + ":" + iki(i % 60) + ":" + iki((i / 60) % 60);
  return Json::array({i, std::to_string(i % 100000) + "." + iki(i % 100), i * 7 % 1000003, "ad " + std::to_string(i),
                      "soyad-" + std::to_string(i % 977), "açıklama satırı " + std::to_string(i) + " ğüşiöç",
                      gun + " " + saat, gun + " 00:00:00", gun + " " + saat + "." + std::to_string(100000 + i % 900000),
                      gun + " 12:00:00.000000"});
}

}  // namespace

int main(int argc, char** argv) {
  const long N = argc > 1 ? std::atol(argv[1]) : 1'000'000;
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
  auto cagir = [&](const char* metod, Json p) {
    auto r = sidecar::sidecar_cagir(sc, metod, std::move(p));
    if (!r) dur(metod, r.error());
    return std::move(*r);
  };
  cagir("sorgula", {{"ad", "DEV"}, {"sql", "CREATE TABLE BENCH (N1 NUMBER(10) PRIMARY KEY, N2 NUMBER(12,2), N3 NUMBER, "
                                           "T1 VARCHAR2(40), T2 VARCHAR2(40), T3 VARCHAR2(100), D1 DATE, D2 DATE, "
                                           "Z1 TIMESTAMP(6), Z2 TIMESTAMP(6))"}});
  const auto bas_t = Saat::now();
  for (long i = 0; i < N;) {
    Json satirlar = Json::array();
    for (long k = 0; k < 5000 && i < N; ++k, ++i) satirlar.push_back(satir(i));
    cagir("topluEkle",
          {{"ad", "DEV"},
           {"sql", "INSERT INTO BENCH VALUES (:1, :2, :3, :4, :5, :6, TO_DATE(:7,'YYYY-MM-DD HH24:MI:SS'), "
                   "TO_DATE(:8,'YYYY-MM-DD HH24:MI:SS'), TO_TIMESTAMP(:9,'YYYY-MM-DD HH24:MI:SS.FF6'), "
                   "TO_TIMESTAMP(:10,'YYYY-MM-DD HH24:MI:SS.FF6'))"},
           {"satirlar", std::move(satirlar)}});
  }
  cagir("tamamla", {{"ad", "DEV"}});
  std::printf("export_veri_bench: %ld rows x 10 columns (seeded in %.1f s), blocks of %lld\n", N, ms_since(bas_t) / 1000,
              static_cast<long long>(BLOK));

  // The job's own statement, fetched bare: rows dropped as they come.
  const std::string sql =
      "SELECT \"N1\", \"N2\", \"N3\", \"T1\", \"T2\", \"T3\", TO_CHAR(\"D1\",'YYYY-MM-DD HH24:MI:SS') \"D1\", "
      "TO_CHAR(\"D2\",'YYYY-MM-DD HH24:MI:SS') \"D2\", TO_CHAR(\"Z1\",'YYYY-MM-DD HH24:MI:SS.FF6') \"Z1\", "
      "TO_CHAR(\"Z2\",'YYYY-MM-DD HH24:MI:SS.FF6') \"Z2\" FROM \"HR\".\"BENCH\" ORDER BY \"N1\"";
  const auto bas0 = Saat::now();
  std::uint64_t okunan = 0;
  Json y = cagir("sorgulaAkisli", {{"ad", "DEV"}, {"sql", sql}, {"degiskenler", Json::object()}, {"ilk", BLOK}, {"tampon", BLOK}});
  while (true) {
    okunan += y["satirlar"].size();
    if (y.value("bitti", true)) break;
    y = cagir("devamOku", {{"ad", "DEV"}, {"adet", BLOK}});
  }
  const double yalin = ms_since(bas0);
  if (okunan != static_cast<std::uint64_t>(N)) dur("fetch", std::to_string(okunan) + " rows");
  std::printf("  bare fetch                 %10.1f ms\n", yalin);

  bool hepsi = true;
  double xlsx_ms = 0;
  fs::path xlsx_yolu;
  for (const char* bicim : {"csv", "json", "sqlldr", "insert", "xlsx"}) {
    ExportAyarlari a;
    a.ddl.dahil = false;
    a.veri.bicimler = {bicim};
    a.cikti.tampon = BLOK;
    a.cikti.paralel = 1;
    const std::vector<KosuIsi> isler{{"HR", "BENCH", "TABLE", 13, IsTuru::Veri}};
    const KosuBaglami b{"DEV", a, isler, ev.kok() / bicim, {}};
    auto kosu = kosu_olustur(isler.size(), b.dizin);
    const auto bas = Saat::now();
    auto r = kosu_surucusu(export_cagri_islevi(sc), b, kosu, [&](std::uint32_t no) -> Sonuc<std::string> {
      const std::string ad = "DEV::export" + std::to_string(no);
      oturum(ad);
      return ad;
    });
    const double sure = ms_since(bas);
    if (!r) dur(bicim, r.error());
    const auto o = kosu_ozeti_al(*kosu);
    if (o.hatali != 0 || o.satir != static_cast<std::uint64_t>(N))
      dur(bicim, "hatali=" + std::to_string(o.hatali) + " satir=" + std::to_string(o.satir) +
                     (o.satirlar.empty() ? "" : " " + o.satirlar[0].not_));
    const double bar = std::string_view(bicim) == "insert" || std::string_view(bicim) == "xlsx" ? 1.5 : 1.3;
    std::printf("  %-8s                   %10.1f ms  ratio %.2f (bar %.1f), %llu bytes\n", bicim, sure, sure / yalin, bar,
                static_cast<unsigned long long>(o.bayt));
    hepsi = hepsi && sure / yalin <= bar;
    if (std::string_view(bicim) == "xlsx") {
      xlsx_ms = sure;
      xlsx_yolu = b.dizin / "13_data" / "HR.BENCH.xlsx";
    }
  }

  // openpyxl's write-only mode, writing the same rows (only its writing is timed).
  const std::string betik = R"(
import sys, time, openpyxl
n = int(sys.argv[1])
def iki(v): return ('0' if v < 10 else '') + str(v)
satirlar = []
for i in range(n):
    gun = '2024-' + iki(1 + i % 12) + '-' + iki(1 + i % 28)
    saat = iki(i % 24) + ':' + iki(i % 60) + ':' + iki((i // 60) % 60)
    satirlar.append([i, str(i % 100000) + '.' + iki(i % 100), i * 7 % 1000003, 'ad ' + str(i), 'soyad-' + str(i % 977),
                     'açıklama satırı ' + str(i) + ' ğüşiöç', gun + ' ' + saat, gun + ' 00:00:00',
                     gun + ' ' + saat + '.' + str(100000 + i % 900000), gun + ' 12:00:00.000000'])
t = time.monotonic()
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet()
ws.append(['N1', 'N2', 'N3', 'T1', 'T2', 'T3', 'D1', 'D2', 'Z1', 'Z2'])
for s in satirlar: ws.append(s)
wb.save(sys.argv[2])
print((time.monotonic() - t) * 1000)
)";
  const fs::path py = ev.kok() / "openpyxl_yaz.py";
  if (std::FILE* f = std::fopen(py.c_str(), "w")) {
    std::fputs(betik.c_str(), f);
    std::fclose(f);
  }
  const std::string komut = "/usr/bin/python3 " + py.string() + " " + std::to_string(N) + " " + (ev.kok() / "py.xlsx").string();
  double py_ms = 0;
  if (std::FILE* f = ::popen(komut.c_str(), "r")) {
    char t[64] = {};
    if (std::fgets(t, sizeof t, f)) py_ms = std::atof(t);
    ::pclose(f);
  }
  // The XLSX writer alone over the same rows, as the job hands them (objects of texts), for the
  // part of the job's time that is its own rather than the database's.
  const std::vector<std::string> adlar{"N1", "N2", "N3", "T1", "T2", "T3", "D1", "D2", "Z1", "Z2"};
  std::vector<Json> nesneler;
  nesneler.reserve(static_cast<std::size_t>(N));
  for (long i = 0; i < N; ++i) {
    const Json s = satir(i);
    Json o = Json::object();
    for (std::size_t k = 0; k < adlar.size(); ++k) o[adlar[k]] = s[k].is_string() ? s[k] : Json(s[k].dump());
    nesneler.push_back(std::move(o));
  }
  const auto bas_y = Saat::now();
  auto yz = disa_aktar::xlsx_yazici_ac(ev.kok() / "yalniz.xlsx", adlar);
  if (!yz) dur("xlsx", yz.error());
  disa_aktar::xlsx_kolon_tipleri_ayarla(**yz, {"NUMBER", "NUMBER", "NUMBER", "VARCHAR2", "VARCHAR2", "VARCHAR2", "DATE", "DATE",
                                               "TIMESTAMP(6)", "TIMESTAMP(6)"});
  for (std::size_t i = 0; i < nesneler.size(); i += BLOK) {
    const std::size_t n = std::min<std::size_t>(BLOK, nesneler.size() - i);
    if (auto r = disa_aktar::xlsx_satir_yaz(**yz, std::span<const Json>(nesneler.data() + i, n)); !r) dur("xlsx", r.error());
  }
  if (auto r = disa_aktar::xlsx_yazici_bitir(std::move(*yz)); !r) dur("xlsx", r.error());
  const double yazici_ms = ms_since(bas_y);
  std::printf("  XLSX writer alone          %10.1f ms\n", yazici_ms);
  if (py_ms > 0) {
    std::printf("  openpyxl write-only        %10.1f ms  (the XLSX job %.1fx, the writer alone %.1fx faster; bar 10x)\n", py_ms,
                py_ms / xlsx_ms, py_ms / yazici_ms);
    hepsi = hepsi && py_ms / xlsx_ms >= 10;
  } else {
    std::printf("  openpyxl write-only        not run\n");
  }
  return hepsi ? 0 : 1;
}
