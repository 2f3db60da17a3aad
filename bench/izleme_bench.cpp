// The monitoring store at size: seven days at 10 s for one connection (60,480 samples of 20
// sessions and 40 metrics), and the readers over it (summary, series of 60 and 1,440 minutes,
// top lists, status) and the store of one sample of 200 sessions and 60 metrics, each beside its
// bare statements run on the same file through the same SQLite layer (prepare, bind, step every
// row, no JSON). Median of the repetitions; run by hand from the build folder:
// bench/izleme_bench [repetitions].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "destek/gecici_ev.hpp"
#include "izleme/depo.hpp"
#include "izleme/izleme.hpp"
#include "izleme/raporlar.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::izleme;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

// Never returns, which is what lets al dereference its result right after the check.
[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

// Takes the result by value and moves the payload out, so a type that can only be moved, such as a
// connection or a statement, can be unwrapped too. An error ends the whole run, so no failed call
// is timed as if it had worked.
template <class T>
T al(Sonuc<T> r, const char* ne) {
  if (!r) dur(ne, r.error());
  return std::move(*r);
}

// Sorts the times and takes the element at size / 2: index 7 of 15 runs, and the upper of the two
// middle ones for an even count (index 2 of 4). tekrar has to be at least 1, since an empty vector
// has no element to return; the callers clamp it with std::max.
double medyan(int tekrar, const std::function<void()>& is) {
  std::vector<double> s;
  for (int i = 0; i < tekrar; ++i) {
    const auto bas = Saat::now();
    is();
    s.push_back(std::chrono::duration<double, std::milli>(Saat::now() - bas).count());
  }
  std::sort(s.begin(), s.end());
  return s[s.size() / 2];
}

// 60,480 samples × 10 s = 604,800 s, seven days.
constexpr std::int64_t ORNEK = 60'480;
constexpr std::int64_t BAS = 1'700'000'000;
// Time of the last sample, not the end of its interval: BAS + 604,790 = 1,700,604,790.
constexpr std::int64_t SON = BAS + (ORNEK - 1) * 10;
// "ON CPU" has to stay first: doldur recognises it by its place in this array.
constexpr const char* SINIFLAR[] = {"ON CPU", "User I/O", "Application", "Concurrency", "Commit", "Other"};
// Fourteen names, matching the k < 14 tests in doldur; adding or removing one means changing those
// bounds as well.
constexpr const char* SAYACLAR[] = {"exec",       "parse",     "hard_parse", "commit", "rollback", "logons", "phys_read",
                                    "redo_bytes", "user_calls", "db_time",   "cpu_time", "os_busy", "os_idle", "phys_read_bytes"};

// Writes 60,480 × (1 + 20 + 40) = 3,689,280 rows through three statements prepared once. The
// values come from i and k by arithmetic alone, with no random source, so each run reads the same
// data.
void doldur(const fs::path& yol) {
  auto db = al(telemetri_depo_ac(yol), "open");
  // One transaction around the whole fill; without it SQLite would commit each of the millions of
  // inserts separately.
  auto islem = al(sqlite::Islem::baslat(db), "begin");
  // The literal 20 is the active session count and has to agree with the 20 session rows written
  // per sample below.
  auto o = al(db.hazirla("INSERT INTO telemetri_ornek (baglanti, zaman, aktif, bloklu, sure_ms) VALUES (?1, ?2, 20, ?3, ?4)"),
              "prepare");
  auto s = al(db.hazirla("INSERT INTO telemetri_oturum (ornek_id, sid, serial_no, kullanici, makine, program, modul, sql_id, "
                         "sinif, olay, bloklayan, bekleme_sn) VALUES (?1, ?2, ?3, ?4, 'app01', 'JDBC Thin Client', 'svc', ?5, "
                         "?6, ?7, ?8, ?9)"),
              "prepare");
  auto m = al(db.hazirla("INSERT INTO telemetri_metrik (ornek_id, ad, deger) VALUES (?1, ?2, ?3)"), "prepare");
  for (std::int64_t i = 0; i < ORNEK; ++i) {
    (void)o.hepsini_bagla("DEV", BAS + i * 10, i % 3, 2.0 + static_cast<double>(i % 7));
    if (auto r = o.calistir(); !r) dur("insert", r.error());
    // Read before the session and metric inserts, which move the connection's last row id on; both
    // kinds of child row need the sample's id.
    const auto id = db.son_eklenen_id();
    // The statement ids slide slowly: i / 30 grows by one every 30 samples (five minutes), so a
    // sample holds 20 consecutive ids out of 50, wrapping at q49. The first session alone gets a
    // blocker, and only when i % 3 is not 0.
    for (int k = 0; k < 20; ++k) {
      // Yields 1 to 200. Since 13 and 200 share no factor, the 20 sessions of one sample get
      // different sids; i = 1, k = 2 gives (7 + 26) % 200 + 1 = 34.
      const auto sid = (i * 7 + k * 13) % 200 + 1;
      const char* sinif = SINIFLAR[(i + k) % 6];
      // Compares pointers, not text, which holds because sinif was taken from this same array.
      // Sessions on CPU get a null wait event, the others "wait 0" to "wait 4".
      const bool cpu = sinif == SINIFLAR[0];
      (void)s.hepsini_bagla(id, sid, sid * 3, k % 4 ? "HR" : "SCOTT", "q" + std::to_string((i / 30 + k) % 50),
                            std::string(sinif), cpu ? std::optional<std::string>() : std::optional<std::string>("wait " + std::to_string(k % 5)),
                            k == 0 && i % 3 ? std::optional<std::int64_t>(sid + 1) : std::nullopt, k % 9);
      if (auto r = s.calistir(); !r) dur("insert", r.error());
    }
    // The first 14 metrics are counters that grow with every sample: hard_parse (k = 2) gains 30
    // per sample, 3 a second. The other 26 are levels that swing in a band of 50, so g_14 runs
    // from 1400 to 1449.
    for (int k = 0; k < 40; ++k) {
      const std::string ad = k < 14 ? SAYACLAR[k] : "g_" + std::to_string(k);
      (void)m.hepsini_bagla(id, ad, k < 14 ? static_cast<double>(i * (k + 1) * 10) : static_cast<double>(k * 100 + i % 50));
      if (auto r = m.calistir(); !r) dur("insert", r.error());
    }
  }
  if (auto r = islem.onayla(); !r) dur("commit", r.error());
}

// The statements alone: prepared, bound (?1 the connection, ?2 and ?3 as given) and stepped to
// their end on one open connection.
void yalin(const fs::path& yol, const std::vector<std::string>& deyimler, std::int64_t p2, std::int64_t p3) {
  // Opened anew on every call, so the open and the prepares are part of the bare time.
  auto db = al(sqlite::Baglanti::ac(yol), "open");
  for (const auto& sql : deyimler) {
    auto d = al(db.hazirla(sql), "prepare");
    // Binds only what the statement declares, as SQLite rejects an index beyond its highest
    // parameter. One list can therefore mix statements with one, two and three parameters.
    const int n = sqlite3_bind_parameter_count(d.tutamac());
    if (n >= 1) (void)d.bagla(1, std::string("DEV"));
    if (n >= 2) (void)d.bagla(2, p2);
    if (n >= 3) (void)d.bagla(3, p3);
    for (;;) {
      auto a = d.adim();
      // Leaves the loop on an error as well as after the last row.
      if (!a || !*a) break;
    }
  }
}

// Has to stay above the lists that use it: globals of one source file are initialised in the order
// of their definitions, and J is copied into their strings at that time.
const std::string J = "FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id ";
// Here ?2 is the start of the window and ?3 the bucket width in seconds. (zaman / ?3) * ?3 is
// integer division, which rounds down to the bucket's start: with a width of 60, 1,700,604,795
// becomes 1,700,604,780.
const std::vector<std::string> OZET = {
    "SELECT count(*), coalesce(avg(aktif),0), coalesce(max(aktif),0), coalesce(avg(sure_ms),0) FROM telemetri_ornek WHERE "
    "baglanti = ?1 AND zaman >= ?2",
    "SELECT coalesce(o.sinif,'?') sinif, count(*) adet " + J + "WHERE e.baglanti = ?1 AND e.zaman >= ?2 GROUP BY 1 ORDER BY 2 DESC LIMIT 10",
    "SELECT o.sql_id, count(*) adet, count(DISTINCT o.sid) oturum, coalesce(max(o.kullanici),'') kullanici " + J +
        "WHERE e.baglanti = ?1 AND e.zaman >= ?2 AND o.sql_id IS NOT NULL GROUP BY o.sql_id ORDER BY 2 DESC LIMIT 10",
    "SELECT (zaman / ?3) * ?3 k, avg(aktif), max(aktif), avg(sure_ms) FROM telemetri_ornek WHERE baglanti = ?1 AND zaman >= ?2 "
    "GROUP BY 1 ORDER BY 1",
    "SELECT max(id) FROM telemetri_ornek WHERE baglanti = ?1 AND zaman >= ?2",
    "SELECT o.sid, o.kullanici FROM telemetri_oturum o WHERE o.ornek_id = (SELECT max(id) FROM telemetri_ornek WHERE "
    "baglanti = ?1 AND zaman >= ?2) ORDER BY o.sid",
    "SELECT (zaman / ?3) * ?3 k, count(*) FROM telemetri_ornek WHERE baglanti = ?1 AND zaman >= ?2 GROUP BY 1",
    "SELECT (e.zaman / ?3) * ?3 k, coalesce(o.sinif,'?') sinif, count(*) adet " + J +
        "WHERE e.baglanti = ?1 AND e.zaman >= ?2 GROUP BY 1, 2 ORDER BY 1",
    "SELECT o.sid, coalesce(max(o.kullanici),''), coalesce(max(o.program),''), coalesce(max(o.makine),''), count(*) adet " + J +
        "WHERE e.baglanti = ?1 AND e.zaman >= ?2 AND o.sid IS NOT NULL GROUP BY o.sid ORDER BY 5 DESC LIMIT 10",
};
// Parameters as in OZET. The metric statement starts 3,600 s before the window, so a 60 minute
// series steps over two hours of metrics: 720 samples × 40 = 28,800 rows. The last statement picks
// each metric's newest row by its highest rowid.
const std::vector<std::string> SERI = {
    "SELECT (zaman / ?3) * ?3 k, count(*), avg(aktif), avg(bloklu) FROM telemetri_ornek WHERE baglanti = ?1 AND zaman >= ?2 "
    "GROUP BY 1 ORDER BY 1",
    "SELECT (e.zaman / ?3) * ?3 k, coalesce(o.sinif,'?'), count(*) " + J + "WHERE e.baglanti = ?1 AND e.zaman >= ?2 GROUP BY 1, 2",
    "SELECT m.ad, e.zaman, m.deger FROM telemetri_metrik m JOIN telemetri_ornek e ON e.id = m.ornek_id WHERE e.baglanti = ?1 "
    "AND e.zaman >= ?2 - 3600 ORDER BY m.ad, e.zaman, e.id",
    "SELECT id, zaman, aktif, bloklu FROM telemetri_ornek WHERE baglanti = ?1 ORDER BY id DESC LIMIT 1",
    "SELECT m.ad, m.deger FROM telemetri_metrik m WHERE m.rowid IN (SELECT max(m2.rowid) FROM telemetri_metrik m2 JOIN "
    "telemetri_ornek e ON e.id = m2.ornek_id WHERE e.baglanti = ?1 AND e.zaman >= ?2 GROUP BY m2.ad)",
};
// Here ?3 is the end of the window, not a bucket width, and BETWEEN includes both ends.
const std::vector<std::string> TOP = {
    "SELECT count(*) FROM telemetri_ornek WHERE baglanti = ?1 AND zaman BETWEEN ?2 AND ?3",
    "SELECT o.sql_id, count(*) adet, count(DISTINCT o.sid) oturum, coalesce(max(o.kullanici),'') kullanici, sum(CASE WHEN "
    "o.sinif = 'ON CPU' THEN 1 ELSE 0 END) cpu, sum(CASE WHEN o.sinif IN ('User I/O','System I/O') THEN 1 ELSE 0 END) io " +
        J + "WHERE e.baglanti = ?1 AND e.zaman BETWEEN ?2 AND ?3 AND o.sql_id IS NOT NULL GROUP BY o.sql_id ORDER BY 2 DESC LIMIT 15",
    "SELECT o.sid, coalesce(max(o.kullanici),''), coalesce(max(o.program),''), coalesce(max(o.modul),''), count(*) adet, "
    "sum(CASE WHEN o.sinif = 'ON CPU' THEN 1 ELSE 0 END) cpu " +
        J + "WHERE e.baglanti = ?1 AND e.zaman BETWEEN ?2 AND ?3 AND o.sid IS NOT NULL GROUP BY o.sid ORDER BY 5 DESC LIMIT 15",
};
// No time bound: both statements count over all the connection's history, 60,480 samples and
// 1,209,600 sessions.
const std::vector<std::string> DURUM = {
    "SELECT count(*), min(zaman), max(zaman) FROM telemetri_ornek WHERE baglanti = ?1",
    "SELECT count(*) FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id WHERE e.baglanti = ?1",
};

// The verdict weighs only the command's time against the limit. The ratio is for reading, and
// "OVER" does not change the exit status.
void satir(const char* ad, double komut, double yalin_ms, double sinir) {
  std::printf("%-28s %9.2f ms  bare %9.2f ms  ratio %5.2f  limit %6.0f ms  %s\n", ad, komut, yalin_ms, komut / yalin_ms, sinir,
              komut < sinir ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0 from atoi, which max raises to 1 so that medyan has a run to
  // return.
  const int TEKRAR = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  tessaravondel_test::GeciciEv ev;
  const fs::path yol = ev.kok() / "telemetri.db";
  const auto dolum = Saat::now();
  doldur(yol);
  std::printf("store: %lld samples, %.1f MiB, filled in %.1f s\n", static_cast<long long>(ORNEK),
              static_cast<double>(fs::file_size(yol)) / 1048576.0,
              std::chrono::duration<double>(Saat::now() - dolum).count());
  // Five seconds past the last sample, so window starts fall between two samples: 3,600 s holds
  // exactly 360 of them, 86,400 s exactly 8,640.
  const std::int64_t simdi = SON + 5;

  // one warm-up of each, so that every figure reads the file from the page cache
  (void)izleme_seri(yol, "DEV", 1440, simdi);

  const auto ozet = medyan(TEKRAR, [&] { (void)al(izleme_ozet(yol, "DEV", 60, simdi), "ozet"); });
  const auto ozet_y = medyan(TEKRAR, [&] { yalin(yol, OZET, simdi - 3600, kova_sn(60)); });
  satir("izleme_ozet 60 min", ozet, ozet_y, 30);

  const auto seri60 = medyan(TEKRAR, [&] { (void)al(izleme_seri(yol, "DEV", 60, simdi), "seri"); });
  const auto seri60_y = medyan(TEKRAR, [&] { yalin(yol, SERI, simdi - 3600, kova_sn(60)); });
  satir("izleme_seri 60 min", seri60, seri60_y, 60);

  // A third of the repetitions for the heavy window, but at least 3: 5 by default.
  const auto seri1440 = medyan(std::max(3, TEKRAR / 3), [&] { (void)al(izleme_seri(yol, "DEV", 1440, simdi), "seri"); });
  const auto seri1440_y = medyan(std::max(3, TEKRAR / 3), [&] { yalin(yol, SERI, simdi - 86400, kova_sn(1440)); });
  satir("izleme_seri 1440 min", seri1440, seri1440_y, 800);

  const auto top = medyan(TEKRAR, [&] { (void)al(izleme_top(yol, "DEV", simdi - 3600, simdi), "top"); });
  const auto top_y = medyan(TEKRAR, [&] { yalin(yol, TOP, simdi - 3600, simdi); });
  satir("izleme_top 60 min", top, top_y, 30);

  IzlemeDurum durum;
  const auto dur_ms = medyan(TEKRAR, [&] { (void)izleme_durum(durum, yol, std::string("DEV")); });
  // The zeros are never bound, as DURUM uses ?1 alone.
  const auto dur_y = medyan(TEKRAR, [&] { yalin(yol, DURUM, 0, 0); });
  satir("izleme_durum DEV", dur_ms, dur_y, 100);

  // a tick of the Instance Viewer: its four store reads at the same time, each on its own
  // connection to the file, against the same four one after another; the bar is the 1 s refresh
  for (const int dk : {60, 360}) {
    const auto dort = [&](bool paralel) {
      std::vector<std::function<void()>> okumalar = {
          [&] { (void)al(izleme_seri(yol, "DEV", dk, simdi), "seri"); },
          [&] { (void)al(izleme_ozet(yol, "DEV", dk, simdi), "ozet"); },
          [&] { (void)izleme_durum(durum, yol, std::string("DEV")); },
          [&] { (void)al(izleme_top(yol, "DEV", simdi - dk * 60, simdi), "top"); },
      };
      if (!paralel) {
        for (auto& f : okumalar) f();
        return;
      }
      // Declared after okumalar, and its destructor joins the threads. The lambda therefore
      // returns only when the slowest read is done, which makes medyan time the whole tick.
      std::vector<std::jthread> isler;
      for (auto& f : okumalar) isler.emplace_back(f);
    };
    const auto paralel = medyan(std::max(3, TEKRAR / 3), [&] { dort(true); });
    const auto sirayla = medyan(std::max(3, TEKRAR / 3), [&] { dort(false); });
    std::printf("tick's four reads %4d min %9.2f ms  one by one %9.2f ms  ratio to 1 s %5.2f  %s\n", dk, paralel, sirayla,
                paralel / 1000.0, paralel < 1000 ? "ok" : "OVER");
  }

  // one sample of 200 sessions and 60 metrics, on a connection kept open as the sampler keeps it
  std::vector<Json> oturumlar;
  for (int k = 0; k < 200; ++k)
    oturumlar.push_back(Json{{"SID", k + 1}, {"SERIAL_NO", k * 3}, {"USERNAME", "HR"}, {"MACHINE", "app01"},
                             {"PROGRAM", "JDBC Thin Client"}, {"MODUL", "svc"}, {"SQL_ID", "q" + std::to_string(k % 50)},
                             {"SINIF", SINIFLAR[k % 6]}, {"OLAY", "wait"}, {"BLOKLAYAN", nullptr}, {"BEKLEME_SN", k % 9}});
  std::vector<Metrik> metrikler;
  for (int k = 0; k < 60; ++k) metrikler.emplace_back("m_" + std::to_string(k), k * 1.5);
  // Opened outside the measured part and shared by both writers, so neither time includes an open.
  auto db = al(telemetri_depo_ac(yol), "open");
  // Shared by both measurements and raised before each write, so every stored sample has its own
  // time. The rows go under "YAZ", apart from those of "DEV".
  std::int64_t z = simdi;
  const auto yaz = medyan(TEKRAR * 4, [&] { (void)al(izleme_ornek_yaz(db, "YAZ", ++z, oturumlar, 1.0, metrikler), "yaz"); });
  // Same steps by hand: one transaction per sample, with the three statements prepared again in
  // each repetition, so their preparation is timed too.
  const auto yaz_y = medyan(TEKRAR * 4, [&] {
    auto i = al(sqlite::Islem::baslat(db), "begin");
    auto o = al(db.hazirla("INSERT INTO telemetri_ornek (baglanti, zaman, aktif, bloklu, sure_ms) VALUES (?1, ?2, ?3, ?4, ?5)"), "p");
    (void)o.hepsini_bagla("YAZ", ++z, 200, 0, 1.0);
    (void)o.calistir();
    const auto id = db.son_eklenen_id();
    auto s = al(db.hazirla("INSERT INTO telemetri_oturum (ornek_id, sid, serial_no, kullanici, makine, program, modul, sql_id, "
                           "sinif, olay, bloklayan, bekleme_sn) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"),
                "p");
    for (int k = 0; k < 200; ++k) {
      (void)s.hepsini_bagla(id, k + 1, k * 3, "HR", "app01", "JDBC Thin Client", "svc", "q" + std::to_string(k % 50),
                            SINIFLAR[k % 6], "wait", nullptr, k % 9);
      (void)s.calistir();
    }
    auto m = al(db.hazirla("INSERT INTO telemetri_metrik (ornek_id, ad, deger) VALUES (?1, ?2, ?3)"), "p");
    for (const auto& [ad, deger] : metrikler) {
      (void)m.hepsini_bagla(id, ad, deger);
      (void)m.calistir();
    }
    (void)i.onayla();
  });
  satir("one sample stored", yaz, yaz_y, 5);
  return 0;
}
