// The object tree's catalogue reads at size: a 100,000-object synthetic catalogue plus one owner
// with 50,000 tables. Each command is timed beside the same statement run directly on SQLite
// over its own connection, and the ratio of the two is printed with its bar.
// Run from the build folder: bench/agac_bench
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "kabuk/yapilandirma.hpp"
#include "katalog/agac.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"
#include "katalog/sentetik.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_test;
using Saat = std::chrono::steady_clock;

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

// The medians of several runs of two functions, in milliseconds. The runs alternate, so that
// the page cache and the machine's load treat both alike.
std::pair<double, double> olc(int kez, const std::function<void()>& f, const std::function<void()>& g) {
  f();  // warm the page cache
  g();
  std::vector<double> a, b;
  const auto sure = [](const std::function<void()>& h) {
    const auto bas = Saat::now();
    h();
    return std::chrono::duration<double, std::milli>(Saat::now() - bas).count();
  };
  for (int i = 0; i < kez; ++i) {
    a.push_back(sure(f));
    b.push_back(sure(g));
  }
  std::ranges::sort(a);
  std::ranges::sort(b);
  return {a[a.size() / 2], b[b.size() / 2]};
}

// The statement straight through the SQLite C API: prepare, bind, step every row, read every
// column into values the way a caller would keep them.
struct Dogrudan {
  sqlite3* db = nullptr;
  std::size_t calistir(std::string_view sql, const std::vector<std::string>& metinler,
                       const std::vector<std::int64_t>& sayilar) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
      dur("prepare", sqlite3_errmsg(db));
    int i = 1;
    for (const auto& m : metinler) sqlite3_bind_text(st, i++, m.data(), static_cast<int>(m.size()), SQLITE_TRANSIENT);
    for (auto n : sayilar) sqlite3_bind_int64(st, i++, n);
    std::vector<std::string> tut;
    std::size_t satir = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++satir;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_INTEGER) (void)sqlite3_column_int64(st, c);
        else tut.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                              static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
      }
    }
    sqlite3_finalize(st);
    return satir;
  }
};

void satir(const char* ad, double komut, double dogrudan, double bar_ms) {
  std::printf("%-40s %8.2f ms (bar %.0f)  direct SQLite %8.2f ms  ratio %.2f (bar 1.2)\n", ad, komut, bar_ms,
              dogrudan, komut / dogrudan);
}

}  // namespace

int main() {
  constexpr int BUYUK = 50'000, ESLESEN = 30'000;
  GeciciEv ev;
  KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  const auto& app = u.uygulama;
  auto& ix = app.durum<Indeks>();
  if (auto o = katalog::indeks_olustur(app, app, ix, app.durum<Palet>(), 2026, 100'000, 0); !o)
    dur("indeks_olustur", o.error());
  const auto yol = katalog::indeks_yolu(app, "");
  {
    // One owner with 50,000 tables; "QZ" is in the names of 30,000 of them and nowhere else in
    // the synthetic catalogue, so that text matches a fifth of all objects.
    auto db = katalog::indeks_ac(*yol);
    if (!db) dur("indeks_ac", db.error());
    std::string sql = "BEGIN; INSERT INTO objects (owner, name, type, status) VALUES ";
    for (int i = 0; i < BUYUK; ++i) {
      char ad[32];
      std::snprintf(ad, sizeof ad, i < ESLESEN ? "T_QZ_%05d" : "T_%05d", i);
      sql += (i ? ",('BUYUK','" : "('BUYUK','") + std::string(ad) + "','TABLE','VALID')";
    }
    sql += "; COMMIT;";
    if (auto r = db->calistir(sql); !r) dur("tohum", r.error());
  }
  Dogrudan d;
  if (sqlite3_open_v2(yol->c_str(), &d.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) dur("open", "direct");

  const auto [ow, ow_d] = olc(
      50, [&] { if (auto r = katalog::agac_ownerlar(app, ix, ""); !r) dur("agac_ownerlar", r.error()); },
      [&] { d.calistir(katalog::AGAC_OWNERLAR_SQL, {}, {}); });
  satir("agac_ownerlar", ow, ow_d, 10);

  const auto [ob, ob_d] = olc(
      30,
      [&] {
        auto r = katalog::agac_objeler(app, ix, "", {"BUYUK", "TABLE", 49'800, 200, {}});
        if (!r || r->size() != 200) dur("agac_objeler", r ? "short page" : r.error());
      },
      [&] { d.calistir(katalog::AGAC_OBJELER_SQL, {"BUYUK", "TABLE"}, {200, 49'800}); });
  satir("agac_objeler offset 49800 of 50000", ob, ob_d, 50);

  std::int64_t toplam = 0;
  const auto [ar, ar_d] = olc(
      15,
      [&] {
        auto r = katalog::agac_ara(app, ix, "", "qz");
        auto t = katalog::agac_ara_toplam(app, ix, "", "qz");
        if (!r || !t) dur("agac_ara", r ? t.error() : r.error());
        toplam = *t;
      },
      [&] {
        d.calistir(katalog::AGAC_ARA_SQL, {"%QZ%"}, {});
        d.calistir(katalog::AGAC_ARA_TOPLAM_SQL, {"%QZ%"}, {});
      });
  satir("agac_ara + agac_ara_toplam \"qz\"", ar, ar_d, 100);
  std::printf("  \"qz\" matches %lld of %d objects\n", static_cast<long long>(toplam), 100'000 + BUYUK);
  sqlite3_close(d.db);
  return 0;
}
