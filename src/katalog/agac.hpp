#pragma once
// The object tree's reads of the local catalogue: owners, the types of one owner, one page of
// objects and the capped name search with its uncapped count. Each runs one statement under
// the Indeks lock and answers whole lists or an error, never part of a list.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "kabuk/veri_dizini.hpp"
#include "katalog/indeks.hpp"

namespace tessaravondel_lib::katalog {

struct OwnerSayisi {
  std::string owner;
  std::int64_t sayi = 0;
};
constexpr auto kayit_tanimi(std::type_identity<OwnerSayisi>) {
  return kayit<OwnerSayisi>("OwnerSayisi", alan("owner", &OwnerSayisi::owner), alan("sayi", &OwnerSayisi::sayi));
}

struct TipSayisi {
  std::string tip;
  std::int64_t sayi = 0;
};
constexpr auto kayit_tanimi(std::type_identity<TipSayisi>) {
  return kayit<TipSayisi>("TipSayisi", alan("tip", &TipSayisi::tip), alan("sayi", &TipSayisi::sayi));
}

struct AgacObjesi {
  std::int64_t id = 0;
  std::string ad;
  std::string durum;
};
constexpr auto kayit_tanimi(std::type_identity<AgacObjesi>) {
  return kayit<AgacObjesi>("AgacObjesi", alan("id", &AgacObjesi::id), alan("ad", &AgacObjesi::ad),
                           alan("durum", &AgacObjesi::durum));
}

struct AramaSonucu {
  std::int64_t id = 0;
  std::string owner;
  std::string tip;
  std::string ad;
  std::string durum;
};
constexpr auto kayit_tanimi(std::type_identity<AramaSonucu>) {
  return kayit<AramaSonucu>("AramaSonucu", alan("id", &AramaSonucu::id), alan("owner", &AramaSonucu::owner),
                            alan("tip", &AramaSonucu::tip), alan("ad", &AramaSonucu::ad),
                            alan("durum", &AramaSonucu::durum));
}

// The statements, byte for byte what runs; the favourites form is built by agac_objeler_sql.
inline constexpr std::string_view AGAC_OWNERLAR_SQL = "SELECT owner, count(*) FROM objects GROUP BY owner ORDER BY owner";
inline constexpr std::string_view AGAC_TIPLER_SQL =
    "SELECT type, count(*) FROM objects WHERE owner = ?1 GROUP BY type ORDER BY type";
inline constexpr std::string_view AGAC_OBJELER_SQL =
    "SELECT id, name, status FROM objects WHERE owner = ?1 AND type = ?2\n"
    "                 ORDER BY name, id LIMIT ?3 OFFSET ?4";
inline constexpr std::string_view AGAC_ARA_SQL =
    "SELECT id, owner, type, name, status FROM (\n"
    "               SELECT id, owner, type, name, status,\n"
    "                      ROW_NUMBER() OVER (PARTITION BY type ORDER BY length(name), name) rn\n"
    "                 FROM objects WHERE name LIKE ?1)\n"
    "             WHERE rn <= 100 ORDER BY type, length(name), name LIMIT 500";
inline constexpr std::string_view AGAC_ARA_TOPLAM_SQL = "SELECT count(*) FROM objects WHERE name LIKE ?1";

// The page statement: the plain one without favourites, else K placeholders sorting the listed
// names after all others.
std::string agac_objeler_sql(std::size_t favori_sayisi);
// "%" + the text upper-cased by the full Unicode mapping + "%"; "%" and "_" stay wildcards.
std::string arama_deseni(std::string_view aranan);

using BaglantiAdi = std::optional<std::string_view>;

Sonuc<std::vector<OwnerSayisi>> agac_ownerlar(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti);
Sonuc<std::vector<TipSayisi>> agac_tipler(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti,
                                          std::string_view owner);
struct SayfaIstegi {
  std::string_view owner;
  std::string_view tip;
  std::int64_t offset = 0;
  std::int64_t limit = 0;
  std::span<const std::string> favoriler;
};
Sonuc<std::vector<AgacObjesi>> agac_objeler(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti,
                                            const SayfaIstegi& istek);
Sonuc<std::vector<AramaSonucu>> agac_ara(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti,
                                         std::string_view aranan);
Sonuc<std::int64_t> agac_ara_toplam(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti,
                                    std::string_view aranan);

}  // namespace tessaravondel_lib::katalog
