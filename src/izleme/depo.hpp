#pragma once
// telemetri.db: the local store of monitoring samples. One row per stored sample, its sampled
// sessions and its name/value metrics; all monitored connections share the file. Every user
// opens its own connection (the samplers for their whole life, the readers per call).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cekirdek/sqlite.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::izleme {

// One metric of a sample: name and value.
using Metrik = std::pair<std::string, double>;

inline constexpr std::string_view TELEMETRI_DOSYASI = "telemetri.db";

// The data folder (created with its missing parents) and telemetri.db in it.
Sonuc<std::filesystem::path> telemetri_yolu(const VeriDizini& dizin);
// Opens or creates the store: WAL, synchronous NORMAL, a 5 s busy wait and the schema.
Sonuc<sqlite::Baglanti> telemetri_depo_ac(const std::filesystem::path& yol);

// Stores one sample whole or not at all; the new sample's id.
Sonuc<std::int64_t> izleme_ornek_yaz(sqlite::Baglanti& db, std::string_view baglanti, std::int64_t zaman,
                                     std::span<const Json> satirlar, double sure_ms, std::span<const Metrik> metrikler);

// Deletes every connection's samples older than the retention (at least one day); the number
// of samples deleted.
Sonuc<std::int64_t> izleme_buda(sqlite::Baglanti& db, std::int64_t saklama_gun, std::int64_t simdi);

// A member as stored text: a number as the JSON writer prints it, a non-empty string itself,
// anything else none.
std::optional<std::string> json_alan_metni(const Json& d);
// A member as a stored integer: a JSON integer within the signed range; a string read as a
// decimal number and truncated (saturating, NaN as 0); anything else none.
std::optional<std::int64_t> json_alan_tamsayi(const Json& d);

}  // namespace tessaravondel_lib::izleme
