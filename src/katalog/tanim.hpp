#pragma once
// Go-to-definition from the local catalogue alone: the objects a word may name, best first, a
// synonym followed to its target. Never opens a catalogue and never asks the database.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "cekirdek/sqlite.hpp"
#include "katalog/indeks.hpp"

namespace tessaravondel_lib {

struct TanimAdayi {
  std::string owner;
  std::string tip;
  std::string ad;
};
constexpr auto kayit_tanimi(std::type_identity<TanimAdayi>) {
  using K = TanimAdayi;
  return kayit<K>("TanimAdayi", alan("owner", &K::owner), alan("tip", &K::tip), alan("ad", &K::ad));
}

}  // namespace tessaravondel_lib

namespace tessaravondel_lib::katalog {

// The plain text of go-to-definition and the column lists when the catalogue is not open.
inline constexpr std::string_view INDEKS_YOK_METNI = "indeks yok";

// Packages, bodies, views, tables, procedures, functions, then the rest; within a rank the
// application schema first, then owners in byte order; at most five; synonyms never.
std::string tanim_adaylari_sql();
inline constexpr std::string_view SINONIM_COZ_SQL =
    "SELECT hedef_owner, hedef_ad FROM synonyms WHERE name = ?1\n"
    "         ORDER BY CASE owner WHEN 'PUBLIC' THEN 1 ELSE 0 END LIMIT 1";

Sonuc<std::vector<TanimAdayi>> tanim_adaylari(sqlite::Baglanti& db, std::string_view ad);
// A schema's own synonym wins over a public one: (hedef_owner, hedef_ad), or none.
std::optional<std::pair<std::string, std::string>> sinonim_coz(sqlite::Baglanti& db, std::string_view ad);

Sonuc<std::vector<TanimAdayi>> tanim_bul(Indeks& ix, std::optional<std::string_view> baglanti, std::string_view kelime);

}  // namespace tessaravondel_lib::katalog
