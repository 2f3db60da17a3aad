// The data job over one table of N rows (1,000,000 unless the first argument says otherwise) ×
// 10 columns (numbers, texts, DATE, TIMESTAMP) in the simulated database, once per format, each
// right after a bare fetch of the same SELECT by the sidecar (sorgulaAkisli and devamOku, same
// block size, rows dropped), so that the two of a pair run under the same load. Bars: at most
// 1.3× for CSV, JSON and SQL*Loader, 1.5× for INSERT and XLSX; the XLSX writer alone beside
// openpyxl's write-only mode writing the same rows (bar: at least 10× faster). Beside the wall
// clock each pair shows the CPU of the sidecar and of this process, which the machine's load
// does not stretch. Run from the build folder: bench/export_veri_bench [rows [--yalniz-tohum]];
// the seeded table is kept in .export_veri_bench/ there (or where TSVDL_BENCH_TOHUM says), and
// "--yalniz-tohum" only seeds it.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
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
// Changes with the seeded table or its rows: a kept seed of another version is seeded again.
constexpr const char* TOHUM_SURUMU = "tohum1";

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

double ms_since(Saat::time_point t) { return std::chrono::duration<double, std::milli>(Saat::now() - t).count(); }

// CPU seconds (user and system) a process has used, from /proc/<pid>/stat; 0 when unreadable.
double islemci_sn(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  const std::string s{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  const auto p = s.rfind(')');
  if (p == std::string::npos) return 0;
  std::istringstream alanlar(s.substr(p + 1));
  std::string x;
  for (int i = 3; i < 14; ++i) alanlar >> x;  // state … cmajflt
  long long kullanici = 0, sistem = 0;
  alanlar >> kullanici >> sistem;
  return static_cast<double>(kullanici + sistem) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The sidecar: this process's child running node.
pid_t sidecar_pid() {
  std::error_code ec;
  for (const auto& g : fs::directory_iterator("/proc", ec)) {
    const std::string ad = g.path().filename().string();
    if (ad.empty() || ad.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream f(g.path() / "stat");
    const std::string s{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const auto a = s.find('('), b = s.rfind(')');
    if (a == std::string::npos || b == std::string::npos || s.substr(a + 1, b - a - 1) != "node") continue;
    std::istringstream alanlar(s.substr(b + 1));
    std::string durum;
    long ebeveyn = 0;
    alanlar >> durum >> ebeveyn;
    if (ebeveyn == ::getpid()) return static_cast<pid_t>(std::stol(ad));
  }
  return 0;
}

// The machine's load average over the last minute, as /proc/loadavg gives it.
std::string yuk() {
  std::ifstream f("/proc/loadavg");
  std::string bir;
  f >> bir;
  return bir;
}

double kendi_islemci_sn() {
  rusage r{};
  ::getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// What one timed part took: the wall clock, and the CPU of the sidecar and of this process (its
// writer and its reading of the replies), which the machine's load does not stretch.
struct Olcum {
  double ms = 0, sidecar_sn = 0, kendi_sn = 0;
};
template <class F>
Olcum olc(F&& f) {
  const pid_t sc = sidecar_pid();
  const double sc0 = islemci_sn(sc), k0 = kendi_islemci_sn();
  const auto bas = Saat::now();
  f();
  return {ms_since(bas), islemci_sn(sc) - sc0, kendi_islemci_sn() - k0};
}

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
  // Options already given (a profiler's, say) stay.
  const char* node_secenekleri = std::getenv("NODE_OPTIONS");
  ::setenv("NODE_OPTIONS",
           ((node_secenekleri ? std::string(node_secenekleri) + " " : std::string()) + "--conditions=benzetim").c_str(),
           1);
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
  auto cagir = [&](const char* metod, Json p) {
    auto r = sidecar::sidecar_cagir(sc, metod, std::move(p));
    if (!r) dur(metod, r.error());
    return std::move(*r);
  };

  // Seeding a million rows through the simulation takes minutes: the seeded instance folder is
  // kept beside the build (TSVDL_BENCH_TOHUM names another place) and each run works on a copy.
  const char* tohum_ezme = std::getenv("TSVDL_BENCH_TOHUM");
  const fs::path tohum =
      (tohum_ezme && *tohum_ezme ? fs::path(tohum_ezme) : fs::current_path() / ".export_veri_bench") /
      (std::string(TOHUM_SURUMU) + "-" + std::to_string(N));
  std::error_code ec;
  const auto bas_t = Saat::now();
  bool tohumlandi = false;
  if (!fs::exists(tohum / "tamam", ec)) {
    fs::remove_all(tohum, ec);
    fs::create_directories(tohum / "db", ec);
    if (ec) dur("tohum", tohum.string() + ": " + ec.message());
    ::setenv("TSVDL_BENZETIM_DIZIN", (tohum / "db").c_str(), 1);
    oturum("DEV");
    cagir("sorgula", {{"ad", "DEV"},
                      {"sql",
                       "CREATE TABLE BENCH (N1 NUMBER(10) PRIMARY KEY, N2 NUMBER(12,2), N3 NUMBER, "
                       "T1 VARCHAR2(40), T2 VARCHAR2(40), T3 VARCHAR2(100), D1 DATE, D2 DATE, "
                       "Z1 TIMESTAMP(6), Z2 TIMESTAMP(6))"}});
    for (long i = 0; i < N;) {
      Json satirlar = Json::array();
      for (long k = 0; k < 5000 && i < N; ++k, ++i) satirlar.push_back(satir(i));
      cagir("topluEkle", {{"ad", "DEV"},
                          {"sql",
                           "INSERT INTO BENCH VALUES (:1, :2, :3, :4, :5, :6, TO_DATE(:7,'YYYY-MM-DD HH24:MI:SS'), "
                           "TO_DATE(:8,'YYYY-MM-DD HH24:MI:SS'), TO_TIMESTAMP(:9,'YYYY-MM-DD HH24:MI:SS.FF6'), "
                           "TO_TIMESTAMP(:10,'YYYY-MM-DD HH24:MI:SS.FF6'))"},
                          {"satirlar", std::move(satirlar)}});
    }
    cagir("tamamla", {{"ad", "DEV"}});
    cagir("kapat", {{"ad", "DEV"}});
    sidecar::sidecar_kapat(sc);
    if (std::FILE* f = std::fopen((tohum / "tamam").c_str(), "w")) std::fclose(f);
    tohumlandi = true;
  }
  if (argc > 2 && std::string_view(argv[2]) == "--yalniz-tohum") {
    std::printf("export_veri_bench: %ld rows %s in %.1f s: %s\n", N, tohumlandi ? "seeded" : "already seeded",
                ms_since(bas_t) / 1000, tohum.c_str());
    return 0;
  }
  fs::copy(tohum / "db", ev.kok() / "db", fs::copy_options::recursive, ec);
  if (ec) dur("tohum", ec.message());
  ::setenv("TSVDL_BENZETIM_DIZIN", (ev.kok() / "db").c_str(), 1);
  oturum("DEV");
  std::printf("export_veri_bench: %ld rows x 10 columns (%s in %.1f s: %s), blocks of %lld\n", N,
              tohumlandi ? "seeded" : "seed copied", ms_since(bas_t) / 1000, tohum.c_str(),
              static_cast<long long>(BLOK));
  std::fflush(stdout);

  // The job's own statement, fetched bare: rows dropped as they come.
  const std::string sql =
      "SELECT \"N1\", \"N2\", \"N3\", \"T1\", \"T2\", \"T3\", TO_CHAR(\"D1\",'YYYY-MM-DD HH24:MI:SS') \"D1\", "
      "TO_CHAR(\"D2\",'YYYY-MM-DD HH24:MI:SS') \"D2\", TO_CHAR(\"Z1\",'YYYY-MM-DD HH24:MI:SS.FF6') \"Z1\", "
      "TO_CHAR(\"Z2\",'YYYY-MM-DD HH24:MI:SS.FF6') \"Z2\" FROM \"HR\".\"BENCH\" ORDER BY \"N1\"";
  // Rows dropped as they come; run beside every format, so that each ratio is of two runs made
  // under the same load.
  auto yalin_getir = [&] {
    std::uint64_t okunan = 0;
    const Olcum o = olc([&] {
      Json y = cagir("sorgulaAkisli",
                     {{"ad", "DEV"}, {"sql", sql}, {"degiskenler", Json::object()}, {"ilk", BLOK}, {"tampon", BLOK}});
      while (true) {
        okunan += y["satirlar"].size();
        if (y.value("bitti", true)) break;
        y = cagir("devamOku", {{"ad", "DEV"}, {"adet", BLOK}});
      }
    });
    if (okunan != static_cast<std::uint64_t>(N)) dur("fetch", std::to_string(okunan) + " rows");
    return o;
  };
  // Once before the first pair: the simulation's first pass over the table reads it from disk.
  std::printf("  bare fetch (warm-up)       %10.1f ms\n", yalin_getir().ms);
  std::fflush(stdout);

  bool hepsi = true;
  double xlsx_ms = 0;
  int kosulan = 0;
  fs::path xlsx_yolu;
  // TSVDL_BENCH_BICIMLER="json,xlsx" runs only the formats it names.
  const char* secilen = std::getenv("TSVDL_BENCH_BICIMLER");
  for (const char* bicim : {"csv", "json", "sqlldr", "insert", "xlsx"}) {
    if (secilen && *secilen) {
      const std::string liste = "," + std::string(secilen) + ",";
      if (liste.find("," + std::string(bicim) + ",") == std::string::npos) continue;
    }
    ExportAyarlari a;
    a.ddl.dahil = false;
    a.veri.bicimler = {bicim};
    a.cikti.tampon = BLOK;
    a.cikti.paralel = 1;
    const std::vector<KosuIsi> isler{{"HR", "BENCH", "TABLE", 13, IsTuru::Veri}};
    const KosuBaglami b{"DEV", a, isler, ev.kok() / bicim, {}};
    auto kosu = kosu_olustur(isler.size(), b.dizin);
    ++kosulan;
    const Olcum yalin = yalin_getir();
    Sonuc<KosuGunlugu> r = hata("koşmadı");
    const Olcum is = olc([&] {
      r = kosu_surucusu(export_cagri_islevi(sc), b, kosu, [&](std::uint32_t no) -> Sonuc<std::string> {
        const std::string ad = "DEV::export" + std::to_string(no);
        oturum(ad);
        return ad;
      });
    });
    const double sure = is.ms;
    if (!r) dur(bicim, r.error());
    const auto o = kosu_ozeti_al(*kosu);
    if (o.hatali != 0 || o.satir != static_cast<std::uint64_t>(N))
      dur(bicim, "hatali=" + std::to_string(o.hatali) + " satir=" + std::to_string(o.satir) +
                     (o.satirlar.empty() ? "" : " " + o.satirlar[0].not_));
    const double bar = std::string_view(bicim) == "insert" || std::string_view(bicim) == "xlsx" ? 1.5 : 1.3;
    std::printf("  %-8s %10.1f ms beside the bare fetch's %10.1f ms: ratio %.2f (bar %.1f), %llu bytes, load %s\n",
                bicim, sure, yalin.ms, sure / yalin.ms, bar, static_cast<unsigned long long>(o.bayt), yuk().c_str());
    std::printf(
        "           CPU: sidecar %.1f s beside %.1f s, this process %.1f s beside %.1f s: ratio of the sums %.2f\n",
        is.sidecar_sn, yalin.sidecar_sn, is.kendi_sn, yalin.kendi_sn,
        (is.sidecar_sn + is.kendi_sn) / std::max(1e-9, yalin.sidecar_sn + yalin.kendi_sn));
    std::fflush(stdout);
    hepsi = hepsi && sure / yalin.ms <= bar;
    if (std::string_view(bicim) == "xlsx") {
      xlsx_ms = sure;
      xlsx_yolu = b.dizin / "13_data" / "HR.BENCH.xlsx";
    }
  }

  // Every job sent the bare fetch's statement, to the letter: the shared pool counts one
  // statement run by both (the warm-up, then a bare fetch and a job per format).
  {
    Json p{{"ad", "DEV::sistem"},
           {"kullanici", "system"},
           {"sifre", "manager"},
           {"baglantiDizesi", "localhost:1521/TSVDL"}};
    if (auto r = sidecar::sidecar_cagir(sc, "baglan", p); !r) dur("baglan", r.error());
    const Json y = cagir("sorgula", {{"ad", "DEV::sistem"},
                                     {"sql", "SELECT executions FROM v$sql WHERE sql_text = :s"},
                                     {"degiskenler", Json{{"s", sql}}},
                                     {"maxSatir", 10}});
    const auto& s = y["satirlar"];
    const Json n = s.size() == 1 ? s[0].value("EXECUTIONS", Json()) : Json();
    if (!n.is_number_integer() || n.get<long>() != 1 + 2 * kosulan)
      dur("the job's SELECT", "not the bare fetch's statement (v$sql: " + s.dump() + ")");
  }

  if (xlsx_ms == 0) return hepsi ? 0 : 1;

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
  const std::string komut =
      "/usr/bin/python3 " + py.string() + " " + std::to_string(N) + " " + (ev.kok() / "py.xlsx").string();
  double py_ms = 0;
  if (std::FILE* f = ::popen(komut.c_str(), "r")) {
    char t[64] = {};
    if (std::fgets(t, sizeof t, f)) py_ms = std::atof(t);
    ::pclose(f);
  }
  // The XLSX writer alone over the same rows, as the job hands them (objects of texts), for the
  // part of the job's time that is its own rather than the database's.
  // The rows are made a block at a time, outside the timed calls: a million of them at once
  // would hold a gigabyte.
  const std::vector<std::string> adlar{"N1", "N2", "N3", "T1", "T2", "T3", "D1", "D2", "Z1", "Z2"};
  double yazici_ms = 0;
  auto bas_y = Saat::now();
  auto yz = disa_aktar::xlsx_yazici_ac(ev.kok() / "yalniz.xlsx", adlar);
  if (!yz) dur("xlsx", yz.error());
  disa_aktar::xlsx_kolon_tipleri_ayarla(**yz, {"NUMBER", "NUMBER", "NUMBER", "VARCHAR2", "VARCHAR2", "VARCHAR2", "DATE",
                                               "DATE", "TIMESTAMP(6)", "TIMESTAMP(6)"});
  yazici_ms += ms_since(bas_y);
  std::vector<Json> nesneler;
  for (long i = 0; i < N;) {
    nesneler.clear();
    for (long k = 0; k < BLOK && i < N; ++k, ++i) {
      const Json s = satir(i);
      Json o = Json::object();
      for (std::size_t c = 0; c < adlar.size(); ++c) o[adlar[c]] = s[c].is_string() ? s[c] : Json(s[c].dump());
      nesneler.push_back(std::move(o));
    }
    bas_y = Saat::now();
    if (auto r = disa_aktar::xlsx_satir_yaz(**yz, nesneler); !r) dur("xlsx", r.error());
    yazici_ms += ms_since(bas_y);
  }
  bas_y = Saat::now();
  if (auto r = disa_aktar::xlsx_yazici_bitir(std::move(*yz)); !r) dur("xlsx", r.error());
  yazici_ms += ms_since(bas_y);
  std::printf("  XLSX writer alone          %10.1f ms\n", yazici_ms);
  if (py_ms > 0) {
    // The bar is the writer's: the job's time is mostly the database's fetch.
    std::printf(
        "  openpyxl write-only        %10.1f ms  (the writer alone %.1fx faster, bar 10x; the whole XLSX job %.1fx)\n",
        py_ms, py_ms / yazici_ms, py_ms / xlsx_ms);
    hepsi = hepsi && py_ms / yazici_ms >= 10;
  } else {
    std::printf("  openpyxl write-only        not run\n");
  }
  return hepsi ? 0 : 1;
}
