#pragma once
// A made-up universe of objects and package bodies for measuring the tree, the palette and the
// source search at realistic sizes without a database. Deterministic in its seed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cekirdek/sqlite.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/veri_dizini.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"

namespace tessaravondel_lib::katalog {

// xorshift64*; a zero seed would stay zero for ever and is replaced.
class Rastgele {
 public:
  static constexpr std::uint64_t SIFIR_YERINE = 0x9E3779B97F4A7C15ULL;
  explicit Rastgele(std::uint64_t tohum) : x_(tohum == 0 ? SIFIR_YERINE : tohum) {}
  // One step; the raw state.
  std::uint64_t adim() {
    x_ ^= x_ >> 12;
    x_ ^= x_ << 25;
    x_ ^= x_ >> 27;
    return x_;
  }
  std::uint64_t cek() { return adim() * 0x2545F4914F6CDD1DULL; }
  std::uint64_t cek(std::uint64_t n) { return cek() % n; }

 private:
  std::uint64_t x_;
};

inline constexpr std::string_view ANA_OWNER = "MERKEZ";
inline constexpr std::string_view ESLIK_OWNER = "MERKEZY";
extern const std::array<std::string_view, 28> DIGER_OWNERLAR;
extern const std::array<std::string_view, 89> AD_PARCALARI;

struct SentetikSonuc {
  std::uint64_t kaynakli_paket = 0;
  std::uint64_t dev_paket = 0;
};
// Adds `obje` objects and `kaynakli_paket` package bodies to an open catalogue (not emptied
// first), then rebuilds both full-text indexes.
Sonuc<SentetikSonuc> sentetik_evren_uret(sqlite::Baglanti& db, std::uint64_t tohum, std::uint64_t obje,
                                          std::uint64_t kaynakli_paket);

// The sizes it builds at most: past them the work and the file grow beyond any measurement's need.
inline constexpr std::uint64_t SENTETIK_EN_COK_OBJE = 1'000'000;
inline constexpr std::uint64_t SENTETIK_EN_COK_KAYNAK = 20'000;
// The environment variable that lets a page build it (benchmarks and tests); without it
// indeks_olustur is refused to pages, since it replaces indeks.db.
inline constexpr const char* SENTETIK_AYARI = "TSVDL_TEST_SENTETIK_KATALOG";
bool sentetik_sayfaya_acik();

// Rebuilds indeks.db from nothing and answers its sizes as compact JSON text; sizes past the
// bounds above (or more packages than objects) are refused before anything is touched.
// The shared connection and palette copy of indeks.db are dropped first.
Sonuc<std::string> indeks_olustur(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix, Palet& pc,
                                  std::uint64_t tohum, std::uint64_t obje, std::uint64_t kaynakli_paket);

}  // namespace tessaravondel_lib::katalog
