// The export scope count at size: kapsam_objeleri on a 200,000-object synthetic catalogue (30
// owners) for 5 owners and the window's 10 types, with include "%A%,re:_[0-9]+$" and exclude
// "%_TMP", beside the bare scope query stepped through on the same file. Bars: under 150 ms, and
// at most 1.5 times the bare query.
// Run from the build folder: bench/export_kapsam_bench
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "export/kapsam.hpp"
#include "katalog/indeks.hpp"
#include "katalog/sentetik.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_test;
using Saat = std::chrono::steady_clock;

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

double sure(const std::function<void()>& f) {
  const auto bas = Saat::now();
  f();
  return std::chrono::duration<double, std::milli>(Saat::now() - bas).count();
}

}  // namespace

int main() {
  GeciciEv ev;
  BasliksizUygulama app(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  auto yol = katalog::indeks_yolu(app.uygulama(), "BENCH");
  if (!yol) dur("indeks_yolu", yol.error());
  {
    auto db = katalog::indeks_ac(*yol);
    if (!db) dur("indeks_ac", db.error());
    auto s = katalog::sentetik_evren_uret(*db, 42, 200'000, 0);
    if (!s) dur("sentetik", s.error());
  }
  auto db = export_::export_indeks_ac(app.uygulama(), "BENCH");
  if (!db) dur("export_indeks_ac", db.error());

  export_::Kapsam k;
  k.semalar = {std::string(katalog::ANA_OWNER), std::string(katalog::ESLIK_OWNER)};
  for (int i = 0; i < 3; ++i) k.semalar.emplace_back(katalog::DIGER_OWNERLAR[i]);
  k.tipler = {"TABLE", "VIEW", "MATERIALIZED VIEW", "SEQUENCE", "PACKAGE", "PROCEDURE", "FUNCTION", "TRIGGER", "TYPE", "SYNONYM"};
  k.dahil = "%A%,re:_[0-9]+$";
  k.haric = "%_TMP";
  k.sistemHaric = true;

  // The same statement the resolver prepares, stepped with every column read, nothing matched.
  std::string sql = "SELECT owner, name, type, status FROM objects WHERE owner IN (?,?,?,?,?) AND type IN (";
  for (std::size_t i = 0; i < k.tipler.size(); ++i) sql += i ? ",?" : "?";
  sql += ") ORDER BY owner, type, name";
  sqlite3* ham = nullptr;
  if (sqlite3_open_v2(yol->c_str(), &ham, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) dur("sqlite3_open", "");
  std::size_t ham_satir = 0;
  volatile std::size_t ham_bayt = 0;
  const auto yalin = [&] {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(ham, sql.c_str(), -1, &s, nullptr);
    int n = 1;
    for (const auto& o : k.semalar) sqlite3_bind_text(s, n++, o.c_str(), -1, SQLITE_TRANSIENT);
    for (const auto& t : k.tipler) sqlite3_bind_text(s, n++, t.c_str(), -1, SQLITE_TRANSIENT);
    std::size_t satir = 0, bayt = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < 4; ++c) bayt += static_cast<std::size_t>(sqlite3_column_bytes(s, c));
      (void)sqlite3_column_text(s, 1);
      ++satir;
    }
    sqlite3_finalize(s);
    ham_satir = satir;
    ham_bayt = bayt;
  };
  std::uint64_t toplam = 0;
  const auto kapsam = [&] {
    auto r = export_::kapsam_objeleri(*db, k, export_::ORNEK_SINIRI);
    if (!r) dur("kapsam_objeleri", r.error());
    toplam = r->toplam;
  };

  kapsam();
  yalin();
  std::vector<double> a, b;
  for (int i = 0; i < 9; ++i) {
    a.push_back(sure(kapsam));
    b.push_back(sure(yalin));
  }
  std::ranges::sort(a);
  std::ranges::sort(b);
  const double ka = a[a.size() / 2], ya = b[b.size() / 2];
  std::printf("kapsam_objeleri: %.1f ms (toplam %llu of %zu rows read)  bare query: %.1f ms  ratio %.2fx  bars: < 150 ms, <= 1.5x\n",
              ka, static_cast<unsigned long long>(toplam), ham_satir, ya, ka / ya);
  sqlite3_close(ham);
  return ka < 150 && ka <= 1.5 * ya ? 0 : 1;
}
