#pragma once
// The few sidecar methods the UI calls directly, without a session or logic of the back end's
// own: the driver check, the query time-out and whole binary values by token.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::gecis {

inline constexpr std::string_view IZINLI_METODLAR[] = {"zamanAsimi", "ikiliTamOku", "ping"};

// The query time-out the UI set, in milliseconds; 0 = none.
std::uint64_t sorgu_zaman_asimi_ms() noexcept;

// The refusal of a method that is not allowed, or none when it is.
std::optional<std::string> metod_reddi(std::string_view metod);

// The body of oracle_rpc, on a worker thread: the sidecar's result as it is.
Sonuc<Json> oracle_rpc(sidecar::SidecarDurum& durum, const Gunluk& gunluk, std::string_view metod,
                                 Json params);

}  // namespace tessaravondel_lib::gecis
