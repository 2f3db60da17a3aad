#pragma once
// The body of a monitor's worker thread: a session sample every interval, the metric query on
// every n-th sample, each stored in telemetri.db, old history pruned. Both the interval and the
// metric period stretch when sampling gets expensive and shrink back when it is cheap again, so
// monitoring never becomes the load it measures.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "izleme/depo.hpp"
#include "izleme/izleme.hpp"

namespace tessaravondel_lib::izleme {

// The stop flag is looked at after every step of this length while the loop waits.
inline constexpr std::uint64_t BEKLEME_ADIMI_MS = 200;
inline constexpr std::uint64_t EN_UZUN_ARALIK_MS = 300000;
inline constexpr std::uint64_t EN_BUYUK_METRIK_HER = 6;
inline constexpr std::uint64_t BUDAMA_HER = 60;

// Time as the loop sees it: a monotonic clock in milliseconds, the wall clock in epoch seconds,
// and one wait step. The program passes the real clocks; tests pass their own.
struct DonguSaati {
  std::function<double()> monoton_ms;
  std::function<std::int64_t()> epoch_sn;
  std::function<void(std::chrono::milliseconds)> bekle;
};
DonguSaati gercek_saat();

struct DonguCagrilari {
  std::function<Sonuc<std::vector<Json>>()> ornek_al;
  std::function<void(std::string_view etiket, double sure_ms, std::string_view detay)> log;
  // None when no metric group was available at the start.
  std::function<Sonuc<std::vector<Metrik>>()> metrik;
  // Called once when the loop ends on its own because it could not open the store.
  std::function<void()> kendiliginden_bitti;
};

// The interval after a cycle, from the current and the base interval.
std::uint64_t aralik_ikiye_katla(std::uint64_t aralik_ms, std::uint64_t temel_ms) noexcept;
std::uint64_t aralik_yarila(std::uint64_t aralik_ms, std::uint64_t temel_ms) noexcept;

// Runs until the stop flag is raised (or the store cannot be opened), then marks the counters
// as ended.
void izleme_dongusu(const std::string& baglanti, const std::filesystem::path& depo_yolu,
                    const std::shared_ptr<IzlemeSayaclari>& sayaclar, const std::shared_ptr<std::atomic<bool>>& dur,
                    const DonguCagrilari& cagrilar, const DonguSaati& saat);

}  // namespace tessaravondel_lib::izleme
