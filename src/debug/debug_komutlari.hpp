#pragma once
// The commands of the PL/SQL debugger.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> debug_komutlari() noexcept;

}  // namespace tessaravondel_lib
