#pragma once
// The commands of connections and sessions: saved connections, opening and closing, the driver settings, the pass-through call.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> oracle_komutlari() noexcept;

}  // namespace tessaravondel_lib
