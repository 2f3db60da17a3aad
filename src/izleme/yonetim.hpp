#pragma once
// Starting and stopping a connection's monitor.
#include <cstdint>
#include <optional>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "izleme/dongu.hpp"

namespace tessaravondel_lib::izleme {

// The interval in milliseconds (2..3600 s, 10 s when absent) and the retention in days
// (1..365, 7 when absent).
std::uint64_t aralik_ms_sinirla(std::optional<std::uint64_t> aralik_sn) noexcept;
std::int64_t saklama_gun_sinirla(std::optional<std::int64_t> saklama_gun) noexcept;

// Takes the first sample, probes the metric groups, stores the sample and starts the worker;
// answers the monitor's status. A running monitor is answered as it is.
Sonuc<Json> izleme_baslat(const cerceve::Uygulama& app, std::string_view baglanti,
                          std::optional<std::uint64_t> aralik_sn, std::optional<std::int64_t> saklama_gun,
                          const DonguSaati& saat = gercek_saat());

// Removes the entry, raises the running monitor's stop flag and closes the monitoring session.
Json izleme_durdur(const cerceve::Uygulama& app, std::string_view baglanti);

}  // namespace tessaravondel_lib::izleme
