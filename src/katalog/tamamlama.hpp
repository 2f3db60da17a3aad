#pragma once
// The editor's object completion: the catalogue objects whose name starts with what is typed,
// shortest names first. One range read of the name index, so that the key that opens the list
// costs what a handful of rows cost, however large the catalogue.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"

namespace tessaravondel_lib::katalog {

// The most rows one answer holds; a shorter answer is every match, which lets the editor refine
// it for longer prefixes without asking again.
inline constexpr std::int64_t TAMAMLAMA_SINIRI = 20;

// ?1 the prefix, ?2 the first text past every name that starts with it, ?3 an owner or null,
// ?4 the limit. The inner select reads the name index alone; only the chosen rows are fetched.
// Ties go by bytes, then by the stored order, as the palette orders its matches.
inline constexpr std::string_view TAMAMLAMA_SQL =
    "SELECT id, owner, name, type, status FROM objects WHERE id IN (\n"
    "  SELECT id FROM objects WHERE name >= ?1 AND name < ?2 AND (?3 IS NULL OR owner = ?3)\n"
    "   ORDER BY length(CAST(name AS BLOB)), name, id LIMIT ?4)\n"
    " ORDER BY length(CAST(name AS BLOB)), name, id";

// The smallest text greater than every text that starts with the prefix, or none when no such
// text exists (the prefix is all 0xFF bytes).
std::optional<std::string> onek_ust_siniri(std::string_view onek);

// Objects of the connection whose name starts with the upper-cased prefix (compared by bytes,
// as the catalogue stores Oracle's names), optionally of one owner, at most TAMAMLAMA_SINIRI.
// A blank prefix gives none. The skor of every row is 0: each one starts with the prefix.
Sonuc<std::vector<PaletSonucu>> tamamlama_ara(const cerceve::Uygulama& app, Indeks& ix,
                                              std::optional<std::string_view> baglanti, std::string_view onek,
                                              std::optional<std::string_view> owner);

}  // namespace tessaravondel_lib::katalog
