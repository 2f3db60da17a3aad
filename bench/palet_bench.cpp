// The lookups at size. On a 100,000-object synthetic catalogue with 50,000 cached sources of
// about 40 lines: the palette's copy build and its later searches beside a LIKE-prefix query
// for the same word, the local source search beside the raw MATCH of the same expression (no
// join, no snippet), go-to-definition and a column-list cache hit. Then the database source
// search on the simulated database seeded with 50,000 units (2,100,000 lines of ALL_SOURCE),
// beside the same statement sent through sidecar_cagir alone.
// Run from the build folder: bench/palet_bench; bench/palet_bench palet for the palette alone at
// 10,000 to 1,000,000 objects.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "katalog/arama_metni.hpp"
#include "katalog/indeks.hpp"
#include "katalog/kaynak_arama.hpp"
#include "katalog/kolonlar.hpp"
#include "katalog/palet.hpp"
#include "katalog/sentetik.hpp"
#include "katalog/tanim.hpp"
#include "olcum_ortami.hpp"

namespace {

using namespace tessaravondel_lib;
using tsvdl_bench::dur;
using Saat = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Wall time of one call in fractional milliseconds. The steady clock cannot jump when the system
// time is adjusted in the middle of a run.
double sure(const std::function<void()>& f) {
  const auto bas = Saat::now();
  f();
  return std::chrono::duration<double, std::milli>(Saat::now() - bas).count();
}

// Takes its own copy to sort. For an even count it returns the upper of the two middle values: of
// 30 samples, index 15, the sixteenth smallest. The vector must not be empty.
double medyan(std::vector<double> v) {
  std::ranges::sort(v);
  return v[v.size() / 2];
}

// Medians of alternating runs of two functions, after one warming run of each.
std::pair<double, double> olc(int kez, const std::function<void()>& f, const std::function<void()>& g) {
  // The warming runs are not timed, so one-time costs such as cold caches stay out of both
  // medians.
  f();
  g();
  std::vector<double> a, b;
  // The two sides take turns, so a slow spell of the machine falls on both and the ratio suffers
  // less than it would with two separate blocks. kez must be at least 1, as medyan needs a sample.
  for (int i = 0; i < kez; ++i) {
    a.push_back(sure(f));
    b.push_back(sure(g));
  }
  return {medyan(a), medyan(b)};
}

// The statement straight through the SQLite C API, every column of every row read.
std::size_t dogrudan(sqlite3* db, std::string_view sql, const std::string& bag) {
  sqlite3_stmt* st = nullptr;
  // The length is passed explicitly, so the string_view does not have to end in a null character.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
    dur("prepare", sqlite3_errmsg(db));
  // An empty bag means that nothing is bound, as for PALET_SQL; otherwise it becomes the first
  // parameter.
  if (!bag.empty()) sqlite3_bind_text(st, 1, bag.data(), static_cast<int>(bag.size()), SQLITE_TRANSIENT);
  // Text values are copied into strings, so the reference also pays for taking its results out of
  // SQLite, whose column pointers do not outlive the next step.
  std::vector<std::string> tut;
  std::size_t n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++n;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      if (sqlite3_column_type(st, c) == SQLITE_TEXT)
        tut.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                         static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
  }
  // Needed for the closing of the connection in main: sqlite3_close refuses while a statement is
  // still open.
  sqlite3_finalize(st);
  return n;
}

// A ratio below 1 means the measured call was faster than its reference. The bar is only printed
// beside the time; exceeding it does not fail the run.
void yaz(const char* ad, double ms, double bar, const char* ref_ad, double ref) {
  std::printf("%-44s %9.3f ms (bar %.0f)  %s %9.3f ms  ratio %.2f\n", ad, ms, bar, ref_ad, ref, ms / ref);
}

// About 40 lines of package body that differ from unit to unit in their words and numbers.
std::string kaynak_metni(std::uint64_t i) {
  const auto& p = katalog::AD_PARCALARI;
  // The three words change at different speeds: a with every i, b every 7 and c every 49. For i =
  // 50 the indexes before wrapping are 50, 7 and 1, so neighbouring units share some words but
  // seldom all of them.
  const auto a = p[i % p.size()], b = p[(i / 7) % p.size()], c = p[(i / 49) % p.size()];
  std::string s = fmt::format("PACKAGE BODY {}_{}_API IS\n", a, b);
  // Six procedures of six lines plus the first and last line make 38 lines. The number in each is
  // (i * 31 + k) % 10007: unit 1 gets 31 to 36, unit 2 gets 62 to 67.
  for (int k = 0; k < 6; ++k) {
    s += fmt::format("  PROCEDURE {}_{}_{} (attr_ IN OUT VARCHAR2) IS\n", c, a, k);
    s += fmt::format("    n_ NUMBER := {};\n", (i * 31 + static_cast<std::uint64_t>(k)) % 10007);
    s += "  BEGIN\n";
    s += fmt::format("    SELECT count(*) INTO n_ FROM {}_tab WHERE {}_id = n_;\n", b, c);
    s += "    Client_SYS.Add_To_Attr('N', n_, attr_);\n";
    s += fmt::format("  END {}_{}_{};\n", c, a, k);
  }
  s += fmt::format("END {}_{}_API;\n", a, b);
  return s;
}

// The palette at 10,000, 100,000 and 1,000,000 objects, in memory: names of the synthetic parts
// as the catalogue's generator joins them. The index build beside the copy's name layout, and
// each keystroke answered from the index beside the scan of every object it replaced.
void palet_boyutlari() {
  for (const std::size_t n : {std::size_t{10'000}, std::size_t{100'000}, std::size_t{1'000'000}}) {
    PaletGirdisi g;
    g.objeler.reserve(n);
    // The generator restarts from the same value for each size, so names repeat from run to run
    // and a larger list begins with the very objects of the smaller one.
    std::uint64_t x = 2026;
    const auto rastgele = [&x](std::uint64_t m) {
      // A linear congruential step; unsigned overflow wraps by definition. The shift drops the low
      // bits, which repeat with short periods in such a generator, and leaves 31 bits for the
      // remainder.
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<std::size_t>((x >> 33) % m);
    };
    constexpr std::array<const char*, 5> tipler{"TABLE", "VIEW", "PACKAGE", "PACKAGE BODY", "SYNONYM"};
    const auto& p = katalog::AD_PARCALARI;
    for (std::size_t i = 0; i < n; ++i) {
      std::string ad = std::string(p[rastgele(p.size())]);
      // Adds none to three further parts, so a name has one to four; about one in three then gets
      // a number from 0 to 999 at its end.
      for (std::size_t k = rastgele(4); k > 0; --k) ad += "_" + std::string(p[rastgele(p.size())]);
      if (rastgele(3) == 0) ad += fmt::format("_{}", rastgele(1000));
      g.objeler.push_back({static_cast<std::int64_t>(i + 1), rastgele(4) ? "IFSAPP" : "HR", std::move(ad),
                           tipler[rastgele(tipler.size())], "VALID"});
    }
    // Has to follow the filling loop and precede the searches, which read what it lays out. It is
    // timed once, as a single sample rather than a median.
    const double kur = sure([&] { g.hazirla(); });
    std::printf("palette at %zu objects: names and index laid out in %.1f ms\n", n, kur);
    double en_kotu = 0;
    for (const char* aranan : {"c", "cu", "cus", "cust", "inv", "cust ord", "xq", "zzzq", "9", "api_1"}) {
      std::vector<std::string> kelime_listesi;
      // Upper-casing and splitting happen before the timing, so both sides measure the search
      // alone on the same word list.
      const auto ust = katalog::buyuk_harf(aranan);
      for (auto k : katalog::kelimeler(ust)) kelime_listesi.emplace_back(k);
      std::size_t adet = 0;
      // Fewer runs at a million objects, where each scan is long. Both counts are odd, so the
      // median is the true middle sample.
      const int kez = n >= 1'000'000 ? 9 : 31;
      const auto [dizinden, tarama] = olc(
          kez,
          [&] {
            auto r = katalog::palet_dizinden(g, kelime_listesi, std::nullopt);
            adet = r.size();
          },
          [&] { (void)katalog::palet_tara(g, kelime_listesi, std::nullopt); });
      // Keeps the slowest of the medians, not the slowest single run.
      en_kotu = std::max(en_kotu, dizinden);
      std::printf("  \"%s\" (%zu rows): index %8.3f ms (bar 5), scan %8.3f ms, index/scan %.3f\n", aranan, adet,
                  dizinden, tarama, dizinden / tarama);
    }
    // Divided by the 5 ms bar: a slowest median of 4 ms prints as 0.80.
    std::printf("  slowest keystroke from the index: %.3f ms, %.2f of the bar\n", en_kotu, en_kotu / 5);
  }
}

}  // namespace

// The stages build on one another: the catalogue is generated, its sources are filled in, the
// local searches run over it, and only then is the simulated database seeded for the last search.
// Any failing step ends the process through dur.
int main(int argc, char** argv) {
  // "palet": the palette at size only, without the SQLite catalogue and the simulated database.
  if (argc > 1 && std::string_view(argv[1]) == "palet") {
    palet_boyutlari();
    return 0;
  }
  // BIRIM times BIRIM_SATIRI gives the 2,100,000 source lines of the last part. KAYNAK may be at
  // most half of OBJE, because the sources go to every second object id.
  constexpr std::uint64_t OBJE = 100'000, KAYNAK = 50'000, BIRIM = 50'000, BIRIM_SATIRI = 42;
  // No measurement here reads olcum_satirlari, so it is left empty; the sidecar and connection "B"
  // are what is needed.
  tsvdl_bench::OlcumOrtami o(0);
  const auto& app = o.u.uygulama;
  auto& ix = app.durum<Indeks>();
  auto& pc = app.durum<Palet>();
  if (auto r = katalog::indeks_olustur(app, app, ix, pc, 2026, OBJE, 0); !r) dur("indeks_olustur", r.error());
  const auto yol = katalog::indeks_yolu(app, "");
  {
    auto db = katalog::indeks_ac(*yol);
    if (!db) dur("indeks_ac", db.error());
    // One transaction for all the inserts; otherwise SQLite would commit each of the 50,000 rows
    // separately.
    if (auto r = db->calistir("BEGIN"); !r) dur("begin", r.error());
    // Selecting from objects ties each source to an existing object: an id that is not there
    // inserts no row instead of an orphan.
    auto ekle = db->hazirla("INSERT INTO kaynaklar (obj_id, icerik) SELECT id, ?2 FROM objects WHERE id = ?1");
    if (!ekle) dur("hazirla", ekle.error());
    for (std::uint64_t i = 1; i <= KAYNAK; ++i) {
      // The one prepared statement serves every row, and SQLite does not accept new bindings on a
      // statement that has been stepped and not reset.
      ekle->sifirla();
      // Uses the even ids 2 to 100,000, which spreads the sources over the whole catalogue.
      if (auto r = ekle->hepsini_bagla(static_cast<std::int64_t>(i * 2), kaynak_metni(i)); !r) dur("bagla", r.error());
      if (auto r = ekle->adim(); !r) dur("kaynak", r.error());
    }
    // The rebuild command makes the full-text index read its content table again in one pass,
    // after all rows are committed.
    if (auto r = db->calistir("COMMIT; INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');"); !r) dur("rebuild", r.error());
  }
  sqlite3* d = nullptr;
  // A separate read-only connection for the reference statements, opened once the writing
  // connection above has gone out of scope.
  if (sqlite3_open_v2(yol->c_str(), &d, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) dur("open", "direct");
  std::printf("catalogue: %llu objects, %llu cached sources\n", static_cast<unsigned long long>(OBJE),
              static_cast<unsigned long long>(KAYNAK));

  // The copy build: the entry dropped as a sync drops it, then a blank search.
  std::vector<double> kurulum;
  for (int i = 0; i < 7; ++i) {
    {
      // The inner block releases the lock before the timed palet_ara call, which works on the same
      // Palet.
      auto k = pc.kilit.al();
      katalog::onbellek_girdisini_sil(pc.girdiler, "");
    }
    kurulum.push_back(sure([&] {
      if (auto r = katalog::palet_ara(app, app, ix, pc, std::nullopt, "", std::nullopt); !r)
        dur("palet_ara", r.error());
    }));
  }
  const double kur = medyan(kurulum);
  const double tum_satirlar = medyan({sure([&] { dogrudan(d, katalog::PALET_SQL, ""); }),
                                      sure([&] { dogrudan(d, katalog::PALET_SQL, ""); }),
                                      sure([&] { dogrudan(d, katalog::PALET_SQL, ""); })});
  yaz("palet_ara, first call (copy build)", kur, 150, "the same SELECT on SQLite", tum_satirlar);

  for (const char* kelime : {"inv", "cust ord", "xq"}) {
    std::size_t n = 0;
    const auto [ms, ref] = olc(
        30,
        [&] {
          auto r = katalog::palet_ara(app, app, ix, pc, std::nullopt, kelime, std::nullopt);
          if (!r) dur("palet_ara", r.error());
          n = r->size();
        },
        [&] {
          // The reference looks for the first word only: "cust ord" becomes the pattern CUST%. It
          // therefore answers a simpler question than the palette does.
          const std::string desen = katalog::buyuk_harf(katalog::kelimeler(kelime).front()) + "%";
          dogrudan(d, "SELECT id, owner, name, type, status FROM objects WHERE name LIKE ?1 LIMIT 50", desen);
        });
    yaz(fmt::format("palet_ara \"{}\" ({} rows)", kelime, n).c_str(), ms, 5, "LIKE prefix on SQLite", ref);
  }

  for (const char* aranan : {"warehouse client_sys", "invoice", "zzzq"}) {
    std::size_t n = 0;
    // Made once outside the timing, so the reference pays for the MATCH query and not for building
    // its expression.
    const auto ifade = katalog::kaynak_ifadesi(aranan);
    const auto [ms, ref] = olc(
        30,
        [&] {
          auto r = katalog::kaynak_ara(app, ix, std::nullopt, aranan);
          if (!r) dur("kaynak_ara", r.error());
          n = r->size();
        },
        [&] { dogrudan(d, "SELECT rowid FROM kaynak_fts WHERE kaynak_fts MATCH ?1 LIMIT 50", ifade); });
    yaz(fmt::format("kaynak_ara \"{}\" ({} rows)", aranan, n).c_str(), ms, 20, "raw MATCH", ref);
  }

  // A package name of the catalogue, and a cached column list of one of its tables.
  std::string paket, tablo_owner, tablo, ldt;
  {
    auto db = katalog::indeks_ac(*yol);
    auto s = db->hazirla("SELECT name FROM objects WHERE type = 'PACKAGE' LIMIT 1 OFFSET 500");
    if (!s || !*s->adim()) dur("paket", "none");
    // Copied into strings declared outside the block, since the statement and its connection end
    // with it.
    paket = std::string(s->metin(0));
    // A missing DDL time is read as an empty string; the value is stored with the cached column
    // list below.
    auto t = db->hazirla("SELECT owner, name, COALESCE(last_ddl_time, '') FROM objects WHERE type = 'TABLE' LIMIT 1 OFFSET 700");
    if (!t || !*t->adim()) dur("tablo", "none");
    tablo_owner = std::string(t->metin(0));
    tablo = std::string(t->metin(1));
    ldt = std::string(t->metin(2));
  }
  {
    // The connection belongs to the shared Indeks, so it is used under its lock, and the block
    // ends before the timed calls that take the same ix.
    auto k = ix.kilit.al();
    auto& db = ix.baglantilar.at("")->db;
    const std::string veri = R"([{"COLUMN_NAME":"ID","DATA_TYPE":"NUMBER"},{"COLUMN_NAME":"AD","DATA_TYPE":"VARCHAR2"}])";
    if (auto r = katalog::kolon_onbellegine_yaz(db, {tablo_owner, tablo, ldt}, veri); !r) dur("kolon", r.error());
  }
  auto& sc = app.durum<sidecar::SidecarDurum>();
  // Both sides are measured calls here, neither is a reference, so no ratio is printed.
  const auto [tb, kb] = olc(
      200,
      [&] {
        auto r = katalog::tanim_bul(ix, std::nullopt, paket);
        // An empty answer also stops the run, as the time of a lookup that finds nothing would be
        // misleading.
        if (!r || r->empty()) dur("tanim_bul", r ? "empty" : r.error());
      },
      [&] {
        auto r = katalog::kolonlar_gorevi(app, sc, ix, "", std::nullopt, tablo);
        // Exactly the two columns written above must come back; another count would mean that the
        // cached list was not what got timed.
        if (!r || !r->is_object() || (*r)["kolonlar"].size() != 2) dur("kolonlar", r ? r->dump() : r.error());
      });
  std::printf("%-44s %9.3f ms (bar 2)\n", "tanim_bul", tb);
  std::printf("%-44s %9.3f ms (bar 2)\n", "kolonlar_getir, cache hit", kb);
  // The last reference on SQLite is done and dogrudan has finalized its statements, so the
  // connection can close.
  sqlite3_close(d);

  // ---- the database source search on 2,100,000 source lines
  const auto betik = fs::path(TSVDL_KAYNAK) / "sidecar/benzetim/tohumla.mjs";
  // The script inherits the environment set by OlcumOrtami, including TSVDL_BENZETIM_DIZIN. The
  // quotes keep a path with spaces in one piece, and the script's output is discarded.
  const auto komut = fmt::format("node '{}' TSVDL {} 0 {} {} >/dev/null", betik.string(), BIRIM, BIRIM, BIRIM_SATIRI);
  const double tohum = sure([&] {
    if (std::system(komut.c_str()) != 0) dur("tohumla", komut);
  });
  std::printf("simulated database: %llu units of %llu lines seeded in %.0f ms\n", static_cast<unsigned long long>(BIRIM),
              static_cast<unsigned long long>(BIRIM_SATIRI), tohum);
  for (const char* aranan : {"c_17 constant", "tpk_99999", "end"}) {
    std::size_t n = 0;
    // Only three timed pairs, because each call may take seconds; the median is the second of the
    // three.
    const auto [ms, ref] = olc(
        3,
        [&] {
          auto r = katalog::kaynak_ara_db(app, sc, "B", aranan);
          if (!r) dur("kaynak_ara_db", r.error());
          n = r->size();
        },
        [&] {
          // Sends the same statement and pattern as a bare request, so the ratio shows what
          // kaynak_ara_db adds around the sidecar call.
          auto r = sidecar::sidecar_cagir(sc, "sorgula",
                                          {{"ad", "B::ara"},
                                           {"sql", katalog::KAYNAK_ARA_DB_SQL},
                                           {"degiskenler", {{"desen", katalog::kaynak_deseni(aranan)}}},
                                           {"maxSatir", 50},
                                           {"zamanAsimiMs", katalog::KAYNAK_ARA_DB_ZAMAN_ASIMI_MS}});
          if (!r) dur("sidecar_cagir", r.error());
        });
    yaz(fmt::format("kaynak_ara_db \"{}\" ({} rows)", aranan, n).c_str(), ms, 2000, "sidecar_cagir alone", ref);
  }
  return 0;
}
