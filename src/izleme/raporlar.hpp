#pragma once
// The readers of telemetri.db: status and clearing, the summary, the series and the top lists.
// They ask the database nothing; each call opens its own store connection, and a missing file
// gets a fixed empty answer without being created.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cekirdek/sqlite.hpp"
#include "izleme/izleme.hpp"

namespace tessaravondel_lib::izleme {

// The window of a summary or series: absent gives 60 minutes, else 1..43200.
std::int64_t pencere_dakika(std::optional<std::int64_t> dakika) noexcept;
// Bucket width in seconds: ceil(minutes * 60 / 300), at least 1.
std::int64_t kova_sn(std::int64_t dakika) noexcept;
// round(x * 10^d) / 10^d, halves away from zero.
double yuvarla(double x, int basamak) noexcept;

std::int64_t simdi_epoch_sn();

// izleme_durum: running monitors (of one connection or all), store figures, the licence switch.
Json izleme_durum(IzlemeDurum& durum, const std::filesystem::path& yol, const std::optional<std::string>& baglanti);
Sonuc<std::int64_t> izleme_temizle(const std::filesystem::path& yol, const std::optional<std::string>& baglanti);
Sonuc<Json> izleme_ozet(const std::filesystem::path& yol, std::string_view baglanti, std::optional<std::int64_t> dakika,
                        std::int64_t simdi);
Sonuc<Json> izleme_seri(const std::filesystem::path& yol, std::string_view baglanti, std::optional<std::int64_t> dakika,
                        std::int64_t simdi);
Sonuc<Json> izleme_instance_raporu(sqlite::Baglanti& db, std::string_view baglanti, std::int64_t dakika,
                                   std::int64_t simdi);
Sonuc<Json> izleme_top(const std::filesystem::path& yol, std::string_view baglanti, std::int64_t bas, std::int64_t son);

}  // namespace tessaravondel_lib::izleme
