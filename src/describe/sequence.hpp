#pragma once
// A sequence's attributes from the data dictionary, for the dialog that changes it.
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::describe {

// The query, owner and name bound as :o and :n; they are used as given, so a name in the wrong
// case finds nothing.
inline constexpr std::string_view SEQUENCE_SORGUSU =
    "SELECT min_value, max_value, increment_by, cycle_flag, order_flag, cache_size, last_number\n"
    "               FROM all_sequences WHERE sequence_owner = :o AND sequence_name = :n";

// The first row (MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE,
// LAST_NUMBER as the sidecar delivers them), null when no such sequence is visible, or the
// query's error text. Blocking: runs on a worker, on the connection's own session.
Sonuc<Json> sequence_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view baglanti,
                            std::string_view owner, std::string_view ad);

}  // namespace tessaravondel_lib::describe
